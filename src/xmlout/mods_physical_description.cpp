// The MODS language elements (041, or 008/35-37 without one) and the one
// physicalDescription element: forms, extents, media types, digital origin,
// reformatting quality and the notes of the first 300.

#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "util/text_utils.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

// The form of item a form-of-item code names; "" for none.
std::string_view FormOfItem(std::string_view code) {
  if (code == " " || code == "r") return "print";
  if (code == "a") return "microfilm";
  if (code == "b") return "microfiche";
  if (code == "f") return "braille";
  if (code == "s") return "electronic";
  return {};
}

// The reformatting quality of an electronic resource's 007/13; "" for none.
std::string_view ReformattingQuality(std::string_view code) {
  if (code == "a") return "access";
  if (code == "p") return "preservation";
  if (code == "r") return "replacement";
  return {};
}

constexpr std::string_view kMarcFormTag = "form authority=\"marcform\"";

}  // namespace

void Utf8MarcRecordClass::XmlModsLanguage(std::string& document) {
  const auto language = [&](std::string_view authority, std::string_view escaped_code) {
    document.append(xmlout::kCrLfTabTab)
        .append(xmlout::Tagged(
            "language", xmlout::Tagged("languageTerm type=\"code\" authority=" + AddQuotes(authority), escaped_code)));
  };
  if (!XmlFindField("041")) {
    const std::string code = Get008Value(35, 3);
    if (code != "   " && code.find(MarcFill()) == std::string::npos) language("iso639-2b", XmlText(code));
    return;
  }
  for (const int field : XmlFieldsTagged("041")) {
    XmlGoToField(field);
    std::string authority = "iso639-2b";
    if (SfdFindFirst("2", "")) {
      if (SfdText() != "rfc3066") continue;
      authority = "rfc3066";
    }
    SfdMoveTop();
    while (SfdMoveNext()) {
      const std::string code = SfdCode();
      if (SfdDeleted() || (code != "a" && code != "d" && code != "e")) continue;
      // Codes run together are cut every three characters before they are
      // escaped. The first three always give an element, however short the
      // text; after them a rest of one or two characters is dropped.
      const std::string text = XmlTextInUtf8(SfdText());
      std::string_view rest = text;
      const auto has_three = [](std::string_view r) { return xmlout::Utf8PrefixOctets(r, 2) < r.size(); };
      do {
        const std::size_t cut = xmlout::Utf8PrefixOctets(rest, 3);
        language(authority, xmlout::XmlEscaped(rest.substr(0, cut)));
        rest.remove_prefix(cut);
      } while (has_three(rest));
    }
  }
}

void Utf8MarcRecordClass::XmlModsPhysicalDescription(std::string& document, bool form5_profile) {
  // Each child stands on a line of its own at three Tabs.
  std::string described;
  const auto child = [&described](std::string_view element) {
    described.append(xmlout::kCrLfTabTabTab).append(element);
  };
  const auto form_term = [&](std::string_view term) {
    if (!term.empty()) child(xmlout::Tagged(kMarcFormTag, term));
  };

  const std::string format = MarcRecordFormat();
  if (format == "B" || format == "P" || format == "F") {
    form_term(FormOfItem(Get008Value(format == "B" ? 23 : 29, 1)));
  } else if (format == "M") {
    // A blank or "r" means print only for notated music.
    const std::string code = Get008Value(23, 1);
    const std::string type = GetLeaderValue(6, 1);
    if ((code != " " && code != "r") || type == "c" || type == "d") form_term(FormOfItem(code));
  } else if (format == "D") {
    for (const int field : XmlFieldsTagged("007")) {
      XmlGoToField(field);
      const std::string text = FldText();
      if (text.size() > 11 && text[0] == 'c' && (text[11] == 'a' || text[11] == 'b')) {
        child(xmlout::Tagged("digitalOrigin", "reformatted digital"));
        break;
      }
    }
    form_term(FormOfItem(Get008Value(23, 1)));
    form_term("electronic");
  }

  // The general material designation of the title fields.
  for (const int field : XmlFieldsTagged("24")) {
    XmlGoToField(field);
    if (xmlout::TagInList(FldTag(), "242 245 246") && SfdFindFirst("h", "")) {
      child(xmlout::Tagged("form authority=\"gmd\"", XmlText(SfdText())));
    }
  }

  if (form5_profile) {
    child(xmlout::Tagged("internetMediaType", "image"));
    child(xmlout::Tagged("digitalOrigin", "reformatted digital"));
  }

  if (XmlFindField("256") && SfdFindFirst("a", "")) child(xmlout::Tagged("form", XmlText(SfdText())));

  for (const int field : XmlFieldsTagged("300")) {
    XmlGoToField(field);
    if (SfdFindFirst("a", "") || SfdFindFirst("b", "") || SfdFindFirst("c", "") ||
        SfdFindFirst("e", "")) {
      const std::string extent = XmlElementFromSubfields("extent", 0, "abce", "", " ", false, true);
      if (!extent.empty()) child(extent);
    }
  }

  for (const int field : XmlFieldsTagged("856")) {
    XmlGoToField(field);
    if (SfdFindFirst("q", "")) child(xmlout::Tagged("internetMediaType", XmlText(SfdText())));
  }

  for (const int field : XmlFieldsTagged("007")) {
    XmlGoToField(field);
    const std::string text = FldText();
    if (text.empty() || text[0] != 'c') continue;
    const std::string_view quality = ReformattingQuality(xmlout::CharAt(text, 13));
    if (!quality.empty()) child(xmlout::Tagged("reformattingQuality", quality));
  }

  if (XmlFindField("300")) {
    if (SfdFindFirst("n", "")) {
      // "type//text"; both halves needed.
      std::string text = XmlTextInUtf8(SfdText());
      std::string type;
      SplitAtDelimiter(text, type, "//");
      if (!type.empty() && !text.empty()) {
        child(xmlout::Tagged("note type=" + AddQuotes(xmlout::XmlEscaped(type)), xmlout::XmlEscaped(text)));
      }
    }
    if (SfdFindFirst("d", "")) {
      child(xmlout::Tagged("note displayLabel=\"Physical facets\"", XmlText(SfdText())));
    }
  }

  if (!described.empty()) {
    document.append(xmlout::kCrLfTabTab)
        .append(xmlout::Tagged("physicalDescription", described + std::string(xmlout::kCrLfTabTab)));
  }
}

}  // namespace marc
