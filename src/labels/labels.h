#pragma once

// Characters to labels and labels to characters, over plain text. The record
// object's members hand in its output set.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace marc::labels {

// A character in MARC-8: its octets and the designation of the set they are
// read in, as it follows the escape octet ("(2" Hebrew and "(3" Basic
// Arabic in G0, ")4" Extended Arabic in G1, "(B" for ASCII text such as a
// numeric reference).
struct Marc8Form {
  std::string octets;
  std::string designation;
};

// How the record writes its text: UTF-8, or the 8-bit set of `set_letter`
// ("M", "O", "V", "L").
struct LabelSetting {
  LabelSetting(bool utf8, std::string_view letter, std::function<Marc8Form(std::string_view)> form = {})
      : utf8_output(utf8), set_letter(letter), marc8_form(std::move(form)) {}

  bool utf8_output = true;
  std::string_view set_letter = "U";
  // In an 8-bit set, the MARC-8 form of a Hebrew or Arabic character given
  // in UTF-8. Without it such a label becomes the character's UTF-8 octets.
  std::function<Marc8Form(std::string_view utf8)> marc8_form;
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
// exactly; a candidate longer than the longest label is none. In an 8-bit
// set a Hebrew or Arabic character is written in its MARC-8 form: within
// the escape to its set and the escape back to the set in force there,
// unless that set is its own.
std::string LabelsToCharacters(std::string_view text, const LabelSetting& setting);

// The label of a Hebrew (U+0590 to U+05FF) or an Arabic (U+0600 to U+06FF)
// character given by its upper-case hexadecimal UCS text; "" when the code
// point is outside the block or has no name there.
std::string HebrewLabel(std::string_view ucs_hex);
std::string ArabicLabel(std::string_view ucs_hex);

}  // namespace marc::labels
