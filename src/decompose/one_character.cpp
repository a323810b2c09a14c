// The decomposition of one character: precomposed letters into base letter and
// combining marks, a few typographic characters into plain text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "charobject/Utf8CharClass.h"
#include "decompose/decompose.h"
#include "decompose/decompose_internal.h"
#include "decompose/one_character_table.h"

namespace marc::decompose {

std::optional<std::string_view> DecomposedCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const Utf8Character c = read_utf8(text, 0);
  if (c.length < 2) return std::nullopt;
  return one_character_replacement(c.code_point);
}

}  // namespace marc::decompose

namespace marc {

bool Utf8CharClass::SubstituteUtf8Char(std::string_view sInputChar, std::string& sReturnChar) {
  // The input may be a view of the result's own octets.
  const std::string input(sInputChar);
  sReturnChar = input;
  if (input.size() < 2) return false;
  SetUtf8Char(input);
  const auto replacement = decompose::DecomposedCharacter(input);
  if (!replacement) return false;
  sReturnChar.assign(*replacement);
  return sReturnChar != input;
}

}  // namespace marc
