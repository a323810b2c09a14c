#pragma once

// Place names of headings: abbreviated qualifiers expanded to the names
// used in headings, place headings turned into their indirect geographic
// subdivision form, and full names abbreviated. Keys are matched against
// the comparison form of the text.

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::rules {

struct PlaceNameSetting {
  recordstore::TextPath path;
  // The Australian states and territories expand to their own names, not
  // to "Australia".
  bool australian_practice = false;
  // The combining acute accent in the record's output set (MarcAcute).
  std::string acute;
};

// `place` in, its heading form out; see the record object's member.
void ExpandPlaceAbbreviation(const PlaceNameSetting& setting, std::string& place,
                             std::string_view old_field, std::string& field);

std::string IndirectSubdivisionForm(const PlaceNameSetting& setting, std::string_view heading);

// True when the comparison form `form` holds "KINGDOM", "EXTINCT" or "DUCHY",
// or is "LAKE", "TOWN", "TOWNSHIP", "REGION", "STATE" or
// "DEMOCRATIC REPUBLIC".
bool IsJurisdictionWord(std::string_view form);

std::string AbbreviatePlaceName(const PlaceNameSetting& setting, std::string_view name,
                                bool only_abbreviations);

}  // namespace marc::rules
