// The MODS name builders: one per kind of name field, and the one that wraps
// the name parts in a name element. The main and added names and the names
// of related items share them.

#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

// A relator code ($4) is a role whose term is a code.
constexpr std::string_view kRoleCode = "role><roleTerm type=\"code\"";

}  // namespace

void Utf8MarcRecordClass::XmlModsAssembleNamePersonal(std::string& sOut, std::string_view sRole,
                                                      std::string_view sType,
                                                      std::string_view sCrlfTabTab,
                                                      const std::string& sAuthority) {
  if (!SfdFindFirst("a", "")) return;
  std::string parts = XmlModsElement("namePart", "aq");
  if (SfdFindFirst("d", "")) parts += XmlModsElement("namePart type=\"date\"", "d");
  if (SfdFindFirst("b", "") || SfdFindFirst("c", "")) {
    parts += XmlModsElement("namePart type=\"termsOfAddress\"", "bc");
  }
  std::string role(sRole);
  if (role.empty() && SfdFindFirst("e", "")) role = SfdText();
  if (SfdFindFirst("4", "")) parts += XmlModsElement(kRoleCode, "4");
  if (SfdFindFirst("u", "")) parts += XmlModsElement("affiliation", "u");
  if (SfdFindFirst("9", "")) parts += XmlModsElement("displayForm", "9");
  XmlModsAssembleNameGeneric(sOut, parts, sType, role, std::string(sCrlfTabTab), sAuthority);
}

void Utf8MarcRecordClass::XmlModsAssembleNameCorporate(std::string& sOut, std::string_view sRole,
                                                       std::string_view sType,
                                                       std::string_view sCrlfTabTab,
                                                       const std::string& sAuthority) {
  if (!SfdFindFirst("a", "")) return;
  std::string parts = XmlModsElement("namePart", "a");
  // Each $b is a name part of its own; the run from one stops before the next.
  for (bool b = SfdFindFirst("b", ""); b; b = SfdFindNext("b", "")) {
    parts += XmlModsElement("namePart", "b", "b");
  }
  // One part joins every $c, $d and $n from the first of them on, whatever
  // their order: a meeting's number and date stand before its place.
  if (SfdFindFirst("cdn", "")) parts += XmlModsElement("namePart", "cdn");
  if (SfdFindFirst("e", "")) parts += XmlModsElement("namePart", "e");
  if (SfdFindFirst("4", "")) parts += XmlModsElement(kRoleCode, "4");
  XmlModsAssembleNameGeneric(sOut, parts, sType, sRole, std::string(sCrlfTabTab), sAuthority);
}

void Utf8MarcRecordClass::XmlModsAssembleNameConference(std::string& sOut, std::string_view sRole,
                                                        std::string_view sType,
                                                        std::string_view sCrlfTabTab,
                                                        const std::string& sAuthority) {
  if (!SfdFindFirst("a", "")) return;
  std::string parts = XmlModsElement("namePart", "acdenq");
  if (SfdFindFirst("4", "")) parts += XmlModsElement(kRoleCode, "4");
  XmlModsAssembleNameGeneric(sOut, parts, sType, sRole, std::string(sCrlfTabTab), sAuthority);
}

void Utf8MarcRecordClass::XmlModsAssembleNameGeneric(std::string& sOut, std::string_view sField,
                                                     std::string_view sType, std::string_view sRole,
                                                     const std::string& sCrlfTabTab,
                                                     const std::string& sAuthority) {
  std::string attributes;
  if (!sType.empty()) attributes = "type=" + AddQuotes(xmlout::XmlEscaped(sType));
  if (!sAuthority.empty()) {
    // A value with a double quote is a ready attribute text of the caller's.
    if (sAuthority.find('"') == std::string::npos) {
      attributes += " authority=" + AddQuotes(xmlout::XmlEscaped(sAuthority));
    } else {
      attributes += sAuthority;
    }
  }
  const auto first = attributes.find_first_not_of(' ');
  attributes = first == std::string::npos
                   ? std::string()
                   : attributes.substr(first, attributes.find_last_not_of(' ') - first + 1);
  if (sField.empty()) return;

  // The start tag keeps the blank after the name even without attributes.
  std::string content;
  if (!sRole.empty()) {
    content = xmlout::Tagged("role", xmlout::Tagged("roleTerm type=\"text\"", XmlText(sRole)));
  }
  content.append(sField);
  sOut.append(sCrlfTabTab).append(xmlout::Tagged("name " + attributes, content));
}

}  // namespace marc
