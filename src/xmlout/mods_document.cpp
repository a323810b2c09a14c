// The MODS document of a bibliographic record (forms 1, 3 and 5): the
// collection frame, the order of its sections, the title information and the
// main and added names.

#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

// The titleInfo type and the non-sort count of a title field; false for a
// field that writes no title here (a 730 or 740 with second indicator "2"
// is a related item).
bool TitleKind(std::string_view tag, std::string_view ind2, std::string_view& type, int& non_sort) {
  type = {};
  non_sort = 0;
  if (tag == "130" || tag == "240" || (tag == "730" && ind2 != "2")) {
    type = "uniform";
  } else if (tag == "210") {
    type = "abbreviated";
  } else if (tag == "242") {
    type = "translated";
  } else if (tag == "245") {
    if (ind2.size() == 1 && ind2[0] >= '0' && ind2[0] <= '9') non_sort = ind2[0] - '0';
  } else if (tag == "246") {
    type = ind2 == "1" ? "translated" : "alternative";
  } else if (tag == "740" && ind2 != "2") {
    type = "alternative";
  } else {
    return false;
  }
  return true;
}

}  // namespace

void Utf8MarcRecordClass::XmlModsBody(std::string& document, bool form5_profile) {
  document.append(xmlout::kCrLf).append("<modsCollection xmlns:xlink=\"");
  document.append(xmlout::kXlinkNamespace).append("\"");
  document.append(xmlout::kNamespaceLine).append("xmlns:xsi=\"").append(xmlout::kXsiNamespace).append("\"");
  document.append(xmlout::kNamespaceLine).append("xmlns=\"").append(xmlout::kModsNamespace).append("\"");
  document.append(xmlout::kNamespaceLine).append("xsi:schemaLocation=\"");
  document.append(xmlout::kModsNamespace).append(" ").append(xmlout::kMods32Schema).append("\">");
  document.append(xmlout::kCrLfTab).append("<mods>");

  XmlModsTitles(document, form5_profile);
  XmlModsNames(document, form5_profile);
  XmlModsTypeOfResourceAndGenre(document);
  XmlModsOriginInfo(document, form5_profile);
  XmlModsLanguage(document);
  XmlModsPhysicalDescription(document, form5_profile);
  XmlModsNotes(document, form5_profile);
  XmlModsSubjects(document);
  XmlModsClassification(document);
  XmlModsRelatedItems(document);
  XmlModsIdentifiers(document);
  XmlModsLocationsAndAccess(document, form5_profile);
  XmlModsRecordInfo(document, form5_profile);

  document.append(xmlout::kCrLfTab).append("</mods>");
  document.append(xmlout::kCrLf).append("</modsCollection>");
}

void Utf8MarcRecordClass::XmlModsTitles(std::string& document, bool form5_profile) {
  for (const int field : XmlFieldsTagged("")) {
    XmlGoToField(field);
    std::string_view type;
    int non_sort = 0;
    const std::string tag = FldTag();
    if (!TitleKind(tag, FldInd2(), type, non_sort)) continue;

    std::string label;
    std::string content;
    if (SfdFindFirst("a", "")) {
      // The title runs over $a and the subfields that belong to it up to the
      // first part number or name; a Tab in $a ends the title there, and
      // what follows it labels the whole titleInfo.
      content += XmlElementFromSubfields("title", non_sort, "adhklmor", "np", " ", form5_profile, true);
      SfdFindFirst("a", "");
      const std::string a(SfdText());
      const auto tab = a.find('\t');
      if (tab != std::string::npos) {
        label = " displayLabel=" + AddQuotes(XmlText(std::string_view(a).substr(tab + 1)));
      }
    }
    if (SfdFindFirst("b", "")) {
      content += XmlElementFromSubfields("subTitle", 0, "bhk", "", " ", form5_profile, false);
    }
    if (SfdFindFirst("i", "")) label = " displayLabel=" + AddQuotes(XmlText(SfdText()));
    // Each $n and each $p begins a part of its own, which runs to the next.
    SfdMoveTop();
    while (SfdMoveNext()) {
      if (SfdDeleted()) continue;
      const std::string code = SfdCode();
      if (code == "n") {
        content += XmlElementFromSubfields("partNumber", 0, "ndhklmor", "np", " ", form5_profile, false);
      } else if (code == "p") {
        content += XmlElementFromSubfields("partName", 0, "pdhklmor", "np", " ", form5_profile, false);
      }
    }
    if (content.empty()) continue;
    const std::string start_tag =
        type.empty() ? "titleInfo" + label : "titleInfo type=" + AddQuotes(type) + label;
    document.append(xmlout::kCrLfTabTab).append(xmlout::Tagged(start_tag, content));
  }
}

void Utf8MarcRecordClass::XmlModsNames(std::string& document, bool form5_profile) {
  const std::string authority = form5_profile ? "naf" : "";
  const std::string added_role = form5_profile ? "Contributor" : "";
  for (const int field : XmlFieldsTagged("")) {
    XmlGoToField(field);
    const std::string tag = FldTag();
    std::string role;
    std::string_view type;
    if (tag == "100" || tag == "110" || tag == "111") {
      role = "Creator";
    } else if (tag == "700" || tag == "710" || tag == "711") {
      // A name with a title is a constituent work, written as a related item.
      if (SfdFindFirst("t", "")) continue;
      role = added_role;
    } else if (tag == "720") {
      role = added_role;
      if (FldInd1() == "1") type = "personal";
    } else {
      continue;
    }
    if (SfdFindFirst("8", "")) role = SfdText();
    if (tag == "100" || tag == "700") {
      XmlModsAssembleNamePersonal(document, role, "personal", xmlout::kCrLfTabTab, authority);
    } else if (tag == "110" || tag == "710") {
      XmlModsAssembleNameCorporate(document, role, "corporate", xmlout::kCrLfTabTab, authority);
    } else if (tag == "111" || tag == "711") {
      XmlModsAssembleNameConference(document, role, "conference", xmlout::kCrLfTabTab, authority);
    } else {
      XmlModsAssembleNamePersonal(document, role, type, xmlout::kCrLfTabTab, authority);
    }
  }
}

}  // namespace marc
