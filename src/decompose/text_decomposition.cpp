// The decomposition of a whole text, character by character.

#include <cstddef>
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
bool DecomposeText(std::string_view text, std::string& out, bool (*keep)(std::string_view character)) {
  const auto octet = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const std::size_t size = text.size();
  bool changed = false;
  std::size_t copied = 0;  // octets of `text` already in `out`
  for (std::size_t at = NextNonAscii(text, 0); at < size; at = NextNonAscii(text, at)) {
    const unsigned char lead = octet(at);
    std::size_t length = 1;
    std::optional<std::string_view> replacement;
    if (lead >= 0xC2 && lead <= 0xD0) {
      if (at + 1 < size && is_continuation(octet(at + 1))) {
        length = 2;
        replacement = one_character_replacement(static_cast<char32_t>(
            (lead & 0x1Fu) << 6 | (octet(at + 1) & 0x3Fu)));
      }
    } else if (lead == 0xE1 || lead == 0xE2) {
      if (at + 2 < size && is_continuation(octet(at + 1)) && is_continuation(octet(at + 2))) {
        length = 3;
        replacement = one_character_replacement(static_cast<char32_t>(
            (lead & 0x0Fu) << 12 | (octet(at + 1) & 0x3Fu) << 6 | (octet(at + 2) & 0x3Fu)));
      }
    }
    if (replacement && keep != nullptr && keep(text.substr(at, length))) replacement.reset();
    if (replacement) {
      if (!changed) {
        out.clear();
        out.reserve(size + size / 4);
        changed = true;
      }
      out.append(text, copied, at - copied);
      out.append(*replacement);
      copied = at + length;
    }
    at += length;
  }
  if (changed) out.append(text, copied);
  return changed;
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
