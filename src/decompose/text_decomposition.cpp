// The decomposition of a whole text, character by character.

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "decompose/decompose.h"
#include "decompose/decompose_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace marc::decompose {

// A forward walk gives what a walk from the end would give: a replacement
// never begins with a continuation octet, so it never completes a sequence
// left open in front of it, and the characters it brings in are not looked at.
//
// Only characters of two octets from U+0080 to U+043F and of three octets
// from U+1000 to U+2FFF can have a row. Every other octet is stepped over one
// at a time: a continuation octet is never the first octet of a character,
// so no character with a row is missed, and an ill-formed octet stays.
//
// The result is written through a pointer into room made once for the
// longest result the text can give, and cut to its length at the end: a text
// of many replaced characters costs no check for room at each of them.
bool DecomposeText(std::string_view text, std::string& out, bool (*keep)(std::string_view character)) {
  const std::size_t size = text.size();
  std::size_t at = NextNonAscii(text, 0);
  if (at == size) return false;
  const auto* const octets = reinterpret_cast<const unsigned char*>(text.data());
  char* to = nullptr;      // where the next octet of `out` goes, once anything is replaced
  std::size_t copied = 0;  // octets of `text` already in `out`
  const auto copy = [&to](const void* from, std::size_t count) {
    std::memcpy(to, from, count);
    to += count;
  };
  while (at < size) {
    const unsigned char lead = octets[at];
    std::size_t length = 1;
    std::optional<std::string_view> replacement;
    if (lead >= 0xC2 && lead <= 0xD0) {
      if (at + 1 < size && is_continuation(octets[at + 1])) {
        length = 2;
        replacement = one_character_replacement(static_cast<char32_t>(
            (lead & 0x1Fu) << 6 | (octets[at + 1] & 0x3Fu)));
      }
    } else if (lead == 0xE1 || lead == 0xE2) {
      if (at + 2 < size && is_continuation(octets[at + 1]) && is_continuation(octets[at + 2])) {
        length = 3;
        replacement = one_character_replacement(static_cast<char32_t>(
            (lead & 0x0Fu) << 12 | (octets[at + 1] & 0x3Fu) << 6 | (octets[at + 2] & 0x3Fu)));
      }
    }
    if (replacement && keep != nullptr && keep(text.substr(at, length))) replacement.reset();
    if (replacement) {
      if (to == nullptr) {
        out.resize(size * kReplacementGrowth);
        to = out.data();
      }
      copy(octets + copied, at - copied);
      copy(replacement->data(), replacement->size());
      copied = at + length;
    }
    at = NextNonAscii(text, at + length);
  }
  if (to == nullptr) return false;
  copy(octets + copied, size - copied);
  out.resize(static_cast<std::size_t>(to - out.data()));
  return true;
}

}  // namespace marc::decompose

namespace marc {

std::string Utf8MarcRecordClass::DecomposeUnicodeCharactersInString(std::string_view sField,
                                                                    bool& bChanged) const {
  std::string decomposed;
  bChanged = decompose::DecomposeText(sField, decomposed);
  return bChanged ? decomposed : std::string(sField);
}

}  // namespace marc
