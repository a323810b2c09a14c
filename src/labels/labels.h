#pragma once

// Characters to labels and labels to characters, over plain text. The record
// object's members hand in its output set.

#include <string>
#include <string_view>

namespace marc::labels {

// How the record writes its text: UTF-8, or the 8-bit set of `set_letter`
// ("M", "O", "V", "L").
struct LabelSetting {
  bool utf8_output = true;
  std::string_view set_letter = "U";
};

// Every character of `text` that has a label, as its label. In UTF-8 every
// entry of the table counts, and a character is only what a well-formed
// UTF-8 sequence holds: an octet of an ill-formed one stays as it is. In an
// 8-bit set only the spacing marks and the special characters and
// diacritics count, each one octet, and only where the octet is read in the
// Latin sets: escape sequences and runs of other scripts stay as they are.
std::string CharactersToLabels(std::string_view text, const LabelSetting& setting);

// Every label of `text` as its character in the output set, walking from the
// end: each "<-" with the first "->" after it (the "-" of "<-" counts), when
// what stands between is a name of the table. The text between is compared
// exactly; a candidate longer than the longest label is none.
std::string LabelsToCharacters(std::string_view text, const LabelSetting& setting);

// The label of a Hebrew (U+0590 to U+05FF) or an Arabic (U+0600 to U+06FF)
// character given by its upper-case hexadecimal UCS text; "" when the code
// point is outside the block or has no name there.
std::string HebrewLabel(std::string_view ucs_hex);
std::string ArabicLabel(std::string_view ucs_hex);

}  // namespace marc::labels
