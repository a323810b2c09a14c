// The MODS abstracts (520), tables of contents (505), target audiences (521
// and 008/22), the notes of the other 5XX fields and the statement of
// responsibility (245 $c).

#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

// The target audience of 008/22; "" for none.
std::string_view TargetAudience(std::string_view code) {
  if (code == "a") return "preschool";
  if (code == "b" || code == "c" || code == "j") return "juvenile";
  if (code == "d") return "adolescent";
  if (code == "e") return "adult";
  if (code == "f") return "specialized";
  if (code == "g") return "general";
  return {};
}

// Tags of 5XX fields that give no note: they have elements of their own.
constexpr std::string_view kTagsWithoutNote = "505 506 510 540 520 521 539";

// Every subfield code but $u, $6 and $8.
constexpr std::string_view kNoteCodes = "abcdefghijklmnopqrstvwxyz01234579";

}  // namespace

void Utf8MarcRecordClass::XmlModsNotes(std::string& document, bool form5_profile) {
  // The line is begun even for an element that comes out empty.
  const auto line = [&document](std::string_view element) {
    document.append(xmlout::kCrLfTabTab).append(element);
  };
  // The link of the field's first $u as an attribute; "" without one.
  const auto link = [this] {
    return SfdFindFirst("u", "") ? " xlink:href=" + AddQuotes(XmlUri(SfdText())) : std::string();
  };

  const auto linked_summary = [&](std::string_view tag, std::string_view element, std::string_view take) {
    for (const int field : XmlFieldsTagged(tag)) {
      XmlGoToField(field);
      const std::string attribute = link();
      SfdMoveTop();
      line(XmlModsElement(std::string(element) + attribute, take));
    }
  };
  linked_summary("520", "abstract", "ab");
  linked_summary("505", "tableOfContents", "agrt");

  for (const int field : XmlFieldsTagged("521")) {
    XmlGoToField(field);
    line(XmlModsElement("targetAudience", "ab"));
  }

  const std::string format = MarcRecordFormat();
  if (format == "B" || format == "D" || format == "F" || format == "M") {
    const std::string_view audience = TargetAudience(Get008Value(22, 1));
    if (!audience.empty()) line(xmlout::Tagged("targetAudience authority=\"marctarget\"", audience));
  }

  for (const int field : XmlFieldsTagged("5")) {
    XmlGoToField(field);
    const std::string tag = FldTag();
    if (xmlout::TagInList(tag, kTagsWithoutNote)) continue;
    if (form5_profile && FldNorm().starts_with("ALSO AVAILABLE AS")) continue;
    if (tag == "500") {
      // The label comes from the first subfield, whatever its code.
      const std::string first = XmlFirstLiveSubfieldText();
      const auto tab = first.find('\t');
      const std::string label =
          tab == std::string::npos
              ? std::string()
              : " displayLabel=" + AddQuotes(XmlText(std::string_view(first).substr(tab + 1)));
      line(XmlElementFromSubfields("note" + label, 0, "a", "", " ", form5_profile, true));
      continue;
    }
    std::string attributes = link();
    SfdMoveTop();
    if (tag == "511") attributes += " type=\"performers\"";
    if (tag == "518") attributes += " type=\"venue\"";
    line(XmlModsElement("note" + attributes, kNoteCodes));
  }

  if (XmlFindField("245") && SfdFindFirst("c", "")) {
    const std::string c(SfdText());
    const auto tab = c.find('\t');
    std::string label;
    if (tab != std::string::npos) {
      label = " displayLabel=" + AddQuotes(XmlText(std::string_view(c).substr(tab + 1)));
    }
    line("<note type=\"statement of responsibility\"" + label + ">" +
         XmlText(std::string_view(c).substr(0, tab)) + "</note>");
  }
}

}  // namespace marc
