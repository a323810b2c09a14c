// Forms 2 and 4: a flat Dublin Core description of a bibliographic record,
// in RDF with qualified subjects (2) or as OAI Dublin Core (4). Both take the
// same sources in the same order; elements stand one to a line.

#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

constexpr std::string_view kAllLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kSubjectSeparators = "v -- x -- y -- z -- ";

// The qualifier of a subject field in RDF; "" for a 6XX that gives none.
std::string_view SubjectQualifier(std::string_view tag) {
  if (tag == "600") return "namePersonal";
  if (tag == "610") return "nameCorporate";
  if (tag == "611") return "nameConference";
  if (tag == "630") return "titleUniform";
  if (tag == "650") return "topical";
  if (tag == "651") return "geographic";
  return {};
}

// The ISBN of a 020's normalized $a: the whole text when it is 10 or 13
// characters long, else the characters before a first blank at position 11
// or 14; "" otherwise.
std::string_view IsbnOf(std::string_view normalized) {
  if (normalized.size() == 10 || normalized.size() == 13) return normalized;
  const auto blank = normalized.find(' ');
  if (blank == 10 || blank == 13) return normalized.substr(0, blank);
  return {};
}

}  // namespace

void Utf8MarcRecordClass::XmlDublinCoreBody(std::string& document, bool oai) {
  const auto line = [&document](std::string_view element) {
    document.append(xmlout::kCrLf).append(element);
  };
  // Every lettered subfield from the field's first one on, joined by blanks
  // (or by the subject separators), labels on.
  const auto all_lettered = [this](std::string_view name, std::string_view separators = " ") {
    return XmlElementFromSubfields(name, 0, kAllLetters, "", separators, false, false);
  };
  // The builder over one code, from the first subfield with it; false when
  // the field has none.
  const auto from_first = [this](std::string_view name, std::string_view code, std::string& out) {
    if (!SfdFindFirst(code, "")) return false;
    out = XmlElementFromSubfields(name, 0, code, "", " ", false, false);
    return true;
  };
  // The escaped text of the field's first subfield with `code`, in
  // `element`; nothing when there is none.
  const auto first_text = [this, &line](std::string_view element, std::string_view code) {
    if (SfdFindFirst(code, "")) line(xmlout::Tagged(element, XmlText(SfdText())));
  };
  const auto each_field_in = [this](std::string_view tags, const auto& write) {
    if (!FldMoveTop()) return;
    while (FldMoveNext(true)) {
      if (xmlout::TagInList(FldTag(), tags)) write();
    }
  };
  const auto each_field_matching = [this](std::string_view pattern, const auto& write) {
    FldMoveTop();
    while (FldFindNext(pattern, "")) write();
  };
  // A classification or subject value: qualified in RDF, plain in OAI.
  const auto subject = [&](std::string_view qualifier, std::string_view separators) {
    if (oai) {
      line(all_lettered("dc:subject", separators));
    } else {
      const std::string value = all_lettered("rdf:value", separators);
      line(xmlout::Tagged(
          "dc:subject", xmlout::Tagged("rdf:Description", xmlout::Tagged("dcq:subjectQualifier", qualifier) + value)));
    }
  };

  if (oai) {
    line(std::string("<oai_dc:dc xmlns:dc=\"").append(xmlout::kDcElementsNamespace).append("\""));
    document.append(xmlout::kNamespaceLine).append("xmlns:oai_dc=\"");
    document.append(xmlout::kOaiDcNamespace).append("\"");
    document.append(xmlout::kNamespaceLine).append("xmlns:xsi=\"").append(xmlout::kXsiNamespace);
    document.append("\"").append(xmlout::kNamespaceLine).append("xsi:schemaLocation=\"");
    document.append(xmlout::kOaiDcNamespace).append(" ").append(xmlout::kOaiDcSchema).append("\">");
  } else {
    line(std::string("<!DOCTYPE rdf:RDF PUBLIC \"-//DUBLIN CORE//DCMES DTD 2001 11 28//EN\" \"")
             .append(xmlout::kDublinCoreDtd)
             .append("\">"));
    line(std::string("<rdf:RDF xmlns:rdf=\"").append(xmlout::kRdfNamespace).append("\""));
    document.append(xmlout::kNamespaceLine).append("xmlns:dc=\"");
    document.append(xmlout::kDcElementsNamespace).append("\"");
    document.append(xmlout::kNamespaceLine).append("xmlns:dcq=\"");
    document.append(xmlout::kDcQualifiersNamespace).append("\">");
  }

  // Titles, creators, contributors.
  if (FldFindFirst("245", "")) line(all_lettered("dc:title"));
  each_field_in("130 210 240 242 246 730 740", [&] { line(all_lettered("dc:title")); });
  each_field_in("100 110 111", [&] { line(all_lettered("dc:creator")); });
  each_field_in("700 710 711 720", [&] { line(all_lettered("dc:contributor")); });
  if (oai && FldFindFirst("001", "")) line(xmlout::Tagged("dc:identifier", XmlText(FldText())));

  // Standard numbers and classification.
  each_field_matching("0", [&] {
    const std::string tag = FldTag();
    if (tag == "050" || tag == "082" || tag == "080") {
      subject("class", " ");
    } else if (tag == "020" && oai && SfdFindFirst("a", "")) {
      const std::string isbn(IsbnOf(SfdNorm()));
      if (!isbn.empty()) line(xmlout::Tagged("dc:identifier", "URN:ISBN:" + XmlText(isbn)));
    }
  });
  each_field_matching("6", [&] {
    const std::string_view qualifier = SubjectQualifier(FldTag());
    if (!qualifier.empty()) subject(qualifier, kSubjectSeparators);
  });
  if (oai) each_field_matching("540", [&] { line(all_lettered("dc:rights")); });
  each_field_matching("5", [&] {
    if (!xmlout::TagInList(FldTag(), oai ? "506 530 546" : "506 530 540 546")) {
      line(all_lettered("dc:description"));
    }
  });

  // Publisher and dates.
  bool date_from_260 = false;
  if (FldFindFirst("260", "")) {
    std::string element = XmlElementFromSubfields("dc:publisher", 0, "a", "", " ", false, false);
    if (!element.empty()) line(element);
    if (from_first("dc:publisher", "b", element) && !element.empty()) line(element);
    if (from_first("dc:date", "g", element)) line(element);
    if (from_first("dc:date", "c", element)) {
      line(element);
      date_from_260 = true;
    }
  }
  std::string reproduction_extent;
  if (FldFindFirst("533", "")) {
    std::string element;
    if (from_first("dc:date", "d", element)) line(element);
    if (SfdFindFirst("e", "")) reproduction_extent = XmlText(SfdText());
  }
  if (!oai || !date_from_260) line(xmlout::Tagged("dc:date", XmlText(Get008Value(7, 4))));

  // Type from the leader.
  const std::string type = GetLeaderValue(6, 1);
  if (type == "a" || type == "c" || type == "d" || type == "t") {
    line(xmlout::Tagged("dc:type", "Text data"));
  } else if (type == "e" || type == "f" || type == "g" || type == "k") {
    line("<dc:type>image</dc:type>");
  } else if (type == "i" || type == "j") {
    line("<dc:type>sound</dc:type>");
  }
  const std::string level = GetLeaderValue(7, 1);
  if (level == "c" || level == "s" || level == "p") line(xmlout::Tagged("dc:type", "collection"));

  // Formats, electronic locations, sources.
  each_field_matching("856", [&] {
    first_text("dc:format", "q");
    first_text("dc:identifier", "u");
  });
  if (!reproduction_extent.empty()) {
    line(xmlout::Tagged("dc:format", reproduction_extent));
  } else if (FldFindFirst("300", "")) {
    first_text("dc:format", "a");
  }
  each_field_matching("340", [&] { first_text("dc:format", "a"); });
  each_field_matching("786", [&] {
    line(XmlElementFromSubfields("dc:source", 0, "ot", "", " ", false, false));
  });

  // Languages.
  each_field_matching("546", [&] {
    if (SfdFindFirst("a", "") || SfdFindFirst("b", "")) {
      line(XmlElementFromSubfields("dc:language", 0, "ab", "", " ", false, false));
    }
  });
  if (FldFindFirst("041", "")) {
    // Codes run together three by three; each subfield gives at least one
    // element, and a rest of one or two characters is dropped. The text is
    // cut before it is escaped.
    SfdMoveTop();
    while (SfdMoveNext()) {
      if (SfdDeleted()) continue;
      const std::string text = XmlTextInUtf8(SfdText());
      std::string_view codes = text;
      do {
        const std::size_t piece = xmlout::Utf8PrefixOctets(codes, 3);
        line(xmlout::Tagged("dc:language", xmlout::XmlEscaped(codes.substr(0, piece))));
        codes.remove_prefix(piece);
        // Two characters that do not reach the end mean at least three remain.
      } while (xmlout::Utf8PrefixOctets(codes, 2) < codes.size());
    }
  }
  line(xmlout::Tagged("dc:language", XmlText(Get008Value(35, 3))));

  line(oai ? "</oai_dc:dc>" : "</rdf:RDF>");
}

}  // namespace marc
