// The decomposition of a whole text, character by character.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "decompose/decompose.h"
#include "decompose/decompose_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace marc::decompose {
namespace {

// The position of the first octet from `at` on that is not ASCII, or the size.
std::size_t next_non_ascii(std::string_view text, std::size_t at) {
  // Most catalogue text is ASCII: step over it eight octets at a time.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  while (at + 8 <= text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & kHighBits) != 0) break;
    at += 8;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

}  // namespace

// A forward walk gives what a walk from the end would give: a replacement
// never begins with a continuation octet, so it never completes a sequence
// left open in front of it, and the characters it brings in are not looked at.
bool DecomposeText(std::string_view text, std::string& out) {
  bool changed = false;
  std::size_t copied = 0;  // octets of `text` already in `out`
  for (std::size_t at = next_non_ascii(text, 0); at < text.size();
       at = next_non_ascii(text, at)) {
    const Utf8Character c = read_utf8(text, at);
    if (c.length == 0) {  // an ill-formed octet stays as it is
      ++at;
      continue;
    }
    if (const auto replacement = one_character_replacement(c.code_point)) {
      if (!changed) {
        out.clear();
        out.reserve(text.size() + text.size() / 4);
        changed = true;
      }
      out.append(text.substr(copied, at - copied));
      out.append(*replacement);
      copied = at + c.length;
    }
    at += c.length;
  }
  if (changed) out.append(text.substr(copied));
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
