// Forms 1, 3 and 5 of an authority record: one MADS element with the main
// heading, the related headings, the variants, electronic locations,
// identifiers and record information.

#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

// The authority of the main heading by 008/11; "" for another value.
std::string_view AuthorityFrom008(std::string_view code) {
  if (code == "a") return "lcsh";
  if (code == "b") return "lcshac";
  if (code == "c") return "mesh";
  if (code == "d") return "nal";
  if (code == "k") return "csh";
  if (code == "s") return "sears";
  if (code == "v") return "rvm";
  return {};
}

// The relation of a related heading by the first character of its $w.
std::string_view RelationFrom(std::string_view w) {
  const char c = w.empty() ? 'n' : w.front();
  switch (c) {
    case 'a': return "earlier";
    case 'b': return "later";
    case 'g': return "broader";
    case 'h': return "narrower";
    case 'n': return "equivalent";
    default: return "other";
  }
}

// The empty element of the heading kind of a tag (by its last two
// characters), for a heading that gives nothing; an empty topic for a tag
// of no kind.
std::string_view EmptyHeading(std::string_view tag) {
  const std::string_view group = tag.size() >= 3 ? tag.substr(1, 2) : std::string_view();
  if (group == "00") return "<name type=\"personal\"><namePart></namePart></name>";
  if (group == "10") return "<name type=\"corporate\"><namePart></namePart></name>";
  if (group == "11") return "<name type=\"conference\"><namePart></namePart></name>";
  if (group == "30") return "<titleInfo></titleInfo>";
  if (group == "48" || group == "82") return "<temporal></temporal>";
  if (group == "51" || group == "81") return "<geographic></geographic>";
  if (group == "55" || group == "85") return "<genre></genre>";
  return "<topic></topic>";
}

bool IsSubdivisionTag(std::string_view tag) { return tag == "180" || tag == "181" || tag == "182" || tag == "185"; }

// The element name with its authority attribute when there is one.
std::string WithAuthority(std::string_view name, const std::string& escaped_authority) {
  std::string out(name);
  if (!escaped_authority.empty()) out.append(" authority=\"").append(escaped_authority).append("\"");
  return out;
}

}  // namespace

void Utf8MarcRecordClass::XmlMadsBody(std::string& document) {
  document.append(xmlout::kCrLf).append("<madsCollection xmlns:xlink=\"");
  document.append(xmlout::kXlinkNamespace).append("\"");
  document.append(xmlout::kNamespaceLine).append("xmlns=\"").append(xmlout::kMadsNamespace).append("\"");
  document.append(xmlout::kNamespaceLine).append("xmlns:xsi=\"").append(xmlout::kXsiNamespace).append("\"");
  document.append(xmlout::kNamespaceLine).append("xsi:schemaLocation=\"");
  document.append(xmlout::kMadsNamespace).append(" ").append(xmlout::kMadsSchema).append("\">");
  document.append(xmlout::kCrLfTab).append("<mads>");

  // The main heading. "naf" (the LC name authority file) is chosen for a
  // heading of LC's own file (008/11 "a") that carries no subdivision, in a
  // record without topical or genre/form headings; otherwise 008/11 decides,
  // and for a code without an authority the 040 $f does.
  const bool topical_or_genre =
      FldFindFirst("150", "") || FldFindFirst("155", "") || FldFindFirst("550", "");
  const std::string code_008_11 = Get008Value(11, 1);
  std::string authority;
  if (FldFindFirst("1", "") && !topical_or_genre && code_008_11 == "a" &&
      !SfdFindFirst("v", "") && !SfdFindFirst("x", "") && !SfdFindFirst("y", "") &&
      !SfdFindFirst("z", "")) {
    authority = "naf";
  } else {
    authority = AuthorityFrom008(code_008_11);
    if (authority.empty() && FldFindFirst("040", "") && SfdFindFirst("f", "")) {
      authority = XmlText(SfdText());
    }
  }
  // A MADS record has an authority element, which holds one element at
  // least: a heading that gives nothing is written as the empty element of
  // its kind, and a record without a heading of a kind as an empty topic.
  std::string heading;
  std::string_view empty_heading = "<topic></topic>";
  if (FldFindFirst("1", "")) {
    const std::string tag = FldTag();
    heading = XmlMadsAssembleHeading(authority);
    // A subdivision record (180 to 185) has no heading element: its
    // subdivisions are the heading.
    if (heading.empty() && IsSubdivisionTag(tag)) heading = XmlMadsSubdivisions();
    empty_heading = EmptyHeading(tag);
  }
  document.append(xmlout::kCrLfTabTab).append("<authority>").append(xmlout::kCrLf);
  document.append(heading.empty() ? empty_heading : heading);
  document.append(xmlout::kCrLfTabTab).append("</authority>");

  // Related headings, 5XX then the linking 7XX.
  FldMoveTop();
  while (FldFindNext("5", "")) {
    const std::string_view relation =
        SfdFindFirst("w", "") ? RelationFrom(SfdText()) : std::string_view("other");
    SfdMoveTop();
    const std::string content = XmlMadsAssembleHeading("");
    if (content.empty()) continue;
    document.append(xmlout::kCrLfTabTab).append("<related type=\"").append(relation).append("\">");
    document.append(xmlout::kCrLf).append(content);
    document.append(xmlout::kCrLfTabTab).append("</related>");
  }
  FldMoveTop();
  while (FldFindNext("7", "")) {
    const std::string tag = FldTag();
    if (tag != "700" && tag != "710" && tag != "711" && tag != "730" && tag != "750" &&
        tag != "751" && tag != "755") {
      continue;
    }
    const std::string indicators = FldInd();
    const std::string indicator = indicators.size() >= 2 ? indicators.substr(1, 1) : std::string();
    std::string link_authority(xmlout::ThesaurusOfIndicator(indicator));
    if (indicator == "7") {
      if (SfdFindFirst("2", "")) link_authority = XmlText(SfdText());
      SfdMoveTop();
    }
    if (link_authority.empty()) continue;
    const std::string content = XmlMadsAssembleHeading(link_authority);
    if (content.empty()) continue;
    document.append(xmlout::kCrLfTabTab).append("<related >").append(xmlout::kCrLf).append(content);
    document.append(xmlout::kCrLfTabTab).append("</related>");
  }

  // Variants.
  FldMoveTop();
  while (FldFindNext("4", "")) {
    const bool acronym = SfdFindFirst("w", "") && SfdText().starts_with('d');
    SfdMoveTop();
    const std::string content = XmlMadsAssembleHeading("");
    if (content.empty()) continue;
    document.append(xmlout::kCrLfTabTab).append("<variant type=\"");
    document.append(acronym ? "acronym" : "other").append("\">");
    document.append(xmlout::kCrLf).append(content);
    document.append(xmlout::kCrLfTabTab).append("</variant>");
  }

  // Electronic locations: each on the line of the element before it.
  FldMoveTop();
  while (FldFindNext("856", "")) {
    std::string label;
    if (SfdFindFirst("z", "") || SfdFindFirst("3", "")) label = XmlText(SfdText());
    if (!SfdFindFirst("u", "")) continue;
    document.append(xmlout::kTabTabTab);
    if (label.empty()) {
      document.append("<url>");
    } else {
      document.append("<url displayLabel=\"").append(label).append("\">");
    }
    document.append(XmlUri(SfdText())).append("</url>");
  }

  // Identifiers: the LCCN or else the first NLM number, then ISBNs and ISSNs.
  const auto identifier = [&document](std::string_view type, const std::string& escaped_text) {
    document.append(xmlout::kCrLfTabTabTab).append("<identifier type=\"").append(type).append("\">");
    document.append(escaped_text).append("</identifier>");
  };
  if (FldFindFirst("010", "")) {
    if (SfdFindFirst("a", "")) identifier("lccn", XmlText(SfdText()));
  } else if (FldFindFirst("035", "")) {
    do {
      const std::string text = XmlFirstLiveSubfieldText();
      if (text.find("(DNLM)") != std::string::npos) {
        identifier("dnlm", XmlText(text));
        break;
      }
    } while (FldFindNext("035", ""));
  }
  FldMoveTop();
  while (FldFindNext("02", "")) {
    const std::string tag = FldTag();
    if ((tag == "020" || tag == "022") && SfdFindFirst("a", "")) {
      identifier(tag == "020" ? "isbn" : "issn", XmlText(SfdText()));
    }
  }

  XmlModsRecordInfo(document, false);

  document.append(xmlout::kCrLfTab).append("</mads>");
  document.append(xmlout::kCrLf).append("</madsCollection>");
}

// `sHeadingAuthority` comes escaped, ready to stand in an attribute.
std::string Utf8MarcRecordClass::XmlMadsAssembleHeading(std::string_view sHeadingAuthority) {
  const std::string tag = FldTag();
  const std::string group = tag.size() >= 3 ? tag.substr(1, 2) : std::string();
  const std::string authority(sHeadingAuthority);
  const bool is_name = group == "00" || group == "10" || group == "11";
  // A name element holds one name part at least.
  const auto name_element = [&authority](std::string_view type, const std::string& parts) {
    return "<name type=\"" + std::string(type) + "\"" + WithAuthority("", authority) + ">" +
           (parts.empty() ? std::string("<namePart></namePart>") : parts) + "</name>";
  };

  std::string heading;
  std::string title_part;
  if (group == "00") {
    const std::string ind1 = FldInd().substr(0, 1);
    std::string parts = XmlModsElement(ind1 == "0"   ? "namePart type=\"given\""
                              : ind1 == "3" ? "namePart type=\"family\""
                                            : "namePart",
                              "aq", "");
    SfdMoveTop();
    parts += XmlModsElement("namePart type=\"termsOfAddress\"", "bc", "");
    if (SfdFindFirst("d", "")) parts += XmlModsElement("namePart type=\"date\"", "d", "");
    heading = name_element("personal", parts);
  } else if (group == "10") {
    std::string parts = XmlModsElement("namePart", "a", "");
    SfdMoveTop();
    while (SfdFindNext("b", "")) parts += XmlModsElement("namePart", "b", "b");
    SfdMoveTop();
    parts += XmlModsElement("namePart", "cdnp", "");
    heading = name_element("corporate", parts);
  } else if (group == "11") {
    const std::string parts = XmlModsElement("namePart", "ancdeqp", "");
    heading = name_element("conference", parts);
  } else if (group == "30") {
    title_part = XmlModsElement("title", "adfhklor", "np");
  } else if (group == "48" || group == "50") {
    heading = XmlModsElement(WithAuthority(group == "48" ? "temporal" : "topic", authority),
                    group == "48" ? "a" : "abcd", "");
  } else if (group == "51" || group == "55") {
    const std::string_view name = group == "51" ? "geographic" : "genre";
    if (SfdFindFirst("a", "")) {
      if (!authority.empty()) {
        heading = XmlModsElement(WithAuthority(name, authority), "a", "");
      } else {
        heading = xmlout::Tagged(name, XmlText(SfdText()));
      }
    }
  } else {
    return {};
  }

  if (is_name && SfdFindFirst("t", "")) {
    title_part = XmlModsElement("title", "tfgklmors", "np");
  }
  if (is_name || group == "30") {
    // Each $n or $p starts a part that runs to the next $n or $p.
    SfdMoveTop();
    while (SfdMoveNext()) {
      if (SfdDeleted()) continue;
      const std::string code = SfdCode();
      if (code == "n") {
        title_part += XmlModsElement("partNumber", "ndfhklmor", "np");
      } else if (code == "p") {
        title_part += XmlModsElement("partName", "pdfhklmor", "np");
      }
    }
  }

  // A title and its parts stand in a title information element, which
  // carries the authority of a uniform title heading.
  std::string result = heading;
  if (!title_part.empty()) {
    result +=
        "<" + WithAuthority("titleInfo", group == "30" ? authority : std::string()) + ">" + title_part + "</titleInfo>";
  }
  return result + XmlMadsSubdivisions();
}

std::string Utf8MarcRecordClass::XmlMadsSubdivisions() {
  // Grouped by code whatever their order in the field.
  std::string result;
  const auto each_with_code = [this](std::string_view code, const auto& write) {
    SfdMoveTop();
    while (SfdMoveNext()) {
      if (!SfdDeleted() && SfdCode() == code) write();
    }
  };
  each_with_code("v", [&] { result += XmlModsElement("genre", "v", "v"); });
  each_with_code("x", [&] { result += XmlModsElement("topic", "x", "x"); });
  SfdMoveTop();
  while (SfdFindNext("y", "")) result += xmlout::Tagged("temporal", XmlText(SfdText()));
  SfdMoveTop();
  while (SfdFindNext("z", "")) result += xmlout::Tagged("geographic", XmlText(SfdText()));
  return result;
}

}  // namespace marc
