#pragma once

// How the character operations of the record store read a text: whole UTF-8
// characters judged by the record object's character object, or octets of an
// 8-bit MARC set judged by fixed maps. The record object builds a TextPath
// from its output set and hands it to the free functions that do the work.

#include <cstddef>
#include <string>
#include <string_view>

#include "record_types.h"

namespace marc::recordstore {

// What the record store asks about one UTF-8 character. The record object
// answers through its one character object; tests answer with a small table.
class CharacterJudge {
 public:
  virtual ~CharacterJudge() = default;
  // Two-letter general category; "ZZ" or "" as the character tables give it.
  virtual std::string Category(std::string_view ch) = 0;
  virtual std::string UCase(std::string_view ch) = 0;
  virtual std::string LCase(std::string_view ch) = 0;
  // Decimal digit value 0-9 of a character of category "Nd"; 0 otherwise.
  virtual int DigitValue(std::string_view ch) = 0;
  // Per-character comparison form. Whether a subfield delimiter survives is
  // the judge's own state (its normalization scheme), not `scheme`.
  virtual std::string Norm(std::string_view ch, std::string_view scheme) = 0;
};

struct TextPath {
  // True when the output set is UTF-8: walk by characters through `judge`.
  bool utf8 = true;
  // Output set letter: "U", or "M", "O", "V", "L" for the 8-bit sets.
  char set_letter = 'U';
  // The input set as CharacterSetIn reads it; only the octets 0xC0-0xC6 of
  // the 8-bit category test depend on it.
  char input_letter = 'U';
  CharacterJudge* judge = nullptr;  // required when `utf8`
};

// Octets in the UTF-8 character that `lead` begins, decided by that octet
// alone: 1 for ASCII and stray continuation octets, then 2, 3, 4.
constexpr std::size_t Utf8LeadLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// The character starting at `pos` (cut at the end of the text).
inline std::string_view Utf8CharAt(std::string_view text, std::size_t pos) {
  return text.substr(pos, Utf8LeadLength(static_cast<unsigned char>(text[pos])));
}

}  // namespace marc::recordstore
