// The last MODS sections: identifiers (856, then the 0XX fields), locations
// (the first 852, then the 856 addresses), access conditions (506, then
// 540) and the one recordInfo element.

#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

// The address of the handle service that completes a local object's handle:
// the resolver, this site's handle naming authority and its repository word.
constexpr std::string_view kLocalHandlePrefix = "https://hdl.handle.net/20.500.12345/repository-";

// The identifier type of a 028 by its first indicator; "" for none.
std::string_view PublisherNumberType(std::string_view ind1) {
  if (ind1 == "0") return "issue number";
  if (ind1 == "1") return "matrix number";
  if (ind1 == "2") return "music publisher";
  if (ind1 == "3") return "music plate";
  if (ind1 == "4") return "videorecording identifier";
  return {};
}

}  // namespace

void Utf8MarcRecordClass::XmlModsIdentifiers(std::string& document) {
  const auto identifier = [&document](std::string_view type, std::string_view escaped_text,
                                      bool invalid = false) {
    document.append(xmlout::kCrLfTabTab).append("<identifier type=\"").append(type).append("\"");
    if (invalid) document.append(" invalid=\"yes\"");
    document.append(">").append(escaped_text).append("</identifier>");
  };

  for (const int field : XmlFieldsTagged("856")) {
    XmlGoToField(field);
    if (SfdFindFirst("u", "")) {
      const std::string url = XmlTextInUtf8(SfdText());
      std::string_view type;
      std::size_t prefix = 0;
      if (xmlout::IdentifierPrefix(url, type, prefix)) {
        identifier(type, xmlout::XmlEscaped(std::string_view(url).substr(prefix)));
      }
    } else if (SfdFindFirst("9", "")) {
      const std::string id = XmlText(SfdText());
      document.append(xmlout::kCrLfTabTab)
          .append("<identifier displayLabel=\"Object ID\" type=\"local\">")
          .append(id)
          .append("</identifier>");
      document.append(xmlout::kCrLfTabTab)
          .append("<identifier displayLabel=\"Handle\" type=\"hdl\">")
          .append(kLocalHandlePrefix)
          .append(id)
          .append("</identifier>");
    }
  }

  for (const int field : XmlFieldsTagged("0")) {
    XmlGoToField(field);
    const std::string tag = FldTag();
    const std::string ind1 = FldInd1();
    std::string_view type;
    if (tag == "010") type = "lccn";
    if (tag == "020") type = "isbn";
    if (tag == "022") type = "issn";
    if (!type.empty()) {
      // The valid number, then a cancelled or invalid one.
      if (SfdFindFirst("a", "")) identifier(type, XmlText(SfdText()));
      if (SfdFindFirst("z", "")) identifier(type, XmlText(SfdText()), true);
      continue;
    }
    if (tag == "024") {
      if (ind1 == "0" || ind1 == "2") {
        if (SfdFindFirst("a", "")) identifier(ind1 == "0" ? "isrc" : "ismn", XmlText(SfdText()));
      }
      continue;
    }
    if (tag == "028") type = PublisherNumberType(ind1);
    if (tag == "037") type = "stock number";
    if (type.empty()) continue;
    if (SfdFindFirst("a", "") || SfdFindFirst("b", "")) identifier(type, XmlModsElement("", "ab"));
  }
}

void Utf8MarcRecordClass::XmlModsLocationsAndAccess(std::string& document, bool form5_profile) {
  if (XmlFindField("852")) {
    std::string label;
    if (SfdFindFirst("3", "")) label = " displayLabel=" + AddQuotes(XmlText(SfdText()));
    SfdMoveTop();
    // The line is begun even when the location comes out empty.
    document.append(xmlout::kCrLfTabTab)
        .append(XmlModsElement("location><physicalLocation" + label + ">", "abje"));
  }

  // In the profile the record's first 856 is the primary display, whether
  // or not it has an address.
  bool first_url = form5_profile;
  for (const int field : XmlFieldsTagged("856")) {
    XmlGoToField(field);
    const std::string label_text = XmlModsElement("", "y3");
    std::string attributes;
    if (!label_text.empty()) attributes = " displayLabel=" + AddQuotes(label_text);
    if (first_url) {
      first_url = false;
      attributes += " usage=\"primary display\"";
    }
    if (SfdFindFirst("u", "")) {
      document.append(xmlout::kCrLfTabTab).append("<location><url").append(attributes).append(">");
      document.append(XmlUri(SfdText())).append("</url></location>");
    }
  }

  // The line is begun even for an empty condition.
  const auto conditions = [&](std::string_view tag, std::string_view type) {
    for (const int field : XmlFieldsTagged(tag)) {
      XmlGoToField(field);
      document.append(xmlout::kCrLfTabTab)
          .append(XmlModsElement("accessCondition type=" + AddQuotes(type) + ">", "abcd35"));
    }
  };
  conditions("506", "restrictionOnAccess");
  conditions("540", "useAndReproduction");
}

// MADS writes the same record information, without the profile.
void Utf8MarcRecordClass::XmlModsRecordInfo(std::string& document, bool form5_profile) {
  // The first child begins with three Tabs, the others with a line break.
  std::string children;
  if (XmlFindField("040") && SfdFindFirst("a", "")) {
    children.append(xmlout::kTabTabTab).append("<recordContentSource authority=\"marcorg\">");
    children.append(XmlText(SfdText())).append("</recordContentSource>");
  }
  children.append(children.empty() ? xmlout::kTabTabTab : xmlout::kCrLfTabTabTab);
  children.append("<recordCreationDate encoding=\"marc\">").append(XmlText(Get008Value(0, 6)));
  children.append("</recordCreationDate>");
  if (XmlFindField("005")) {
    children.append(xmlout::kCrLfTabTabTab).append("<recordChangeDate encoding=\"iso8601\">");
    children.append(XmlText(FldText())).append("</recordChangeDate>");
  }
  std::string source;
  if (XmlFindField("003")) source = " source=" + AddQuotes(XmlText(FldText()));
  if (XmlFindField("001")) {
    children.append(xmlout::kCrLfTabTabTab).append("<recordIdentifier").append(source).append(">");
    children.append(XmlText(FldText())).append("</recordIdentifier>");
  }
  bool language_written = false;
  const auto language = [&](std::string_view escaped_code) {
    children.append(xmlout::kCrLfTabTabTab);
    children.append("<languageOfCataloging><languageTerm authority=\"iso639-2b\">");
    children.append(escaped_code).append("</languageTerm></languageOfCataloging>");
    language_written = true;
  };
  if (XmlFindField("040") && SfdFindFirst("b", "")) language(XmlText(SfdText()));
  if (form5_profile && !language_written) language("eng");

  document.append(xmlout::kCrLfTabTab).append("<recordInfo>").append(xmlout::kCrLf).append(children);
  document.append(xmlout::kCrLfTabTab).append("</recordInfo>");
}

}  // namespace marc
