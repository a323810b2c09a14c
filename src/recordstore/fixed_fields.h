#pragma once

// Positions of the fixed-length control fields 006, 007 and 008, addressed
// in the current field, and the default content an empty one receives.

#include <optional>
#include <string>
#include <string_view>

namespace marc::recordstore {

// True for the tags "006", "007" and "008".
bool IsFixedFieldTag(std::string_view tag);

// What an empty 006, 007 or 008 receives before its first change. An 007 is
// chosen by the whole of `new_value` (its category of material when the
// first change writes 007/00); an 008 by the record's format letter, with the
// date entered on file `today_yymmdd` in front. "" for any other tag.
std::string FixedFieldDefault(std::string_view tag, std::string_view new_value,
                              std::string_view format_letter, std::string_view today_yymmdd);

// The octets of a fixed field from `position`: fewer at the end, "" beyond it.
// Throws error 5 for a negative position or length.
std::string FixedFieldValue(std::string_view text, int position, int length);

// The field text with the `length` octets from `position` overwritten by
// `value`, fitted to exactly `length` octets (cut, or padded with blanks) so
// that the field keeps its length and the positions after it keep their
// meaning. Nothing when the range does not lie inside the text. In `utf8`
// text the value is cut before a character it cannot hold whole, and a
// character of the text it overwrites only in part is blanked whole.
std::optional<std::string> ChangedFixedFieldText(std::string_view text, int position, int length,
                                                 std::string_view value, bool utf8 = false);

}  // namespace marc::recordstore
