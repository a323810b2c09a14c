#pragma once

// Sort keys of headings: for each subfield that takes part in the heading's
// comparison key, a marker (" $a", "  $t", ...) and the subfield's own key.
// Names sort by their NACO form, the same name by the chronological order of
// its dates ($d) and chronological subdivisions ($y).

#include <span>
#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::rules {

// One undeleted subfield of the heading, with the forms the record keeps
// for it.
struct HeadingSubfield {
  std::string_view code;
  std::string_view text;
  std::string_view norm;  // comparison form, scheme "V"
  std::string_view naco;  // NACO form, scheme "P"
};

// A personal-name field: its tag ends in "00".
bool IsPersonalNameTag(std::string_view tag);

// The sort key of one subfield: $a by its NACO form (a personal surname
// closed up, a parenthetical qualifier normalized apart), $d and $y by their
// date keys, every other code by its NACO form.
std::string SubfieldSortingForm(const recordstore::TextPath& path, const HeadingSubfield& subfield,
                                bool personal_name);

// The sort key of a heading field whose undeleted subfields, in order, are
// `subfields`; `code_list` names the codes that take part. A field without
// subfields is visited once with an empty code, which takes part whenever
// the list is not empty. In a personal name a $q or $c before a $d is held
// and written after it ($c only with `include_redundant_c`).
std::string FieldSortingForm(const recordstore::TextPath& path,
                             std::span<const HeadingSubfield> subfields, std::string_view code_list,
                             bool personal_name, bool include_redundant_c);

}  // namespace marc::rules
