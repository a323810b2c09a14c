/*
 * Turns UTF-8 text into ASCII-only RTF text in one pass. Each character from 128 up is decoded,
 * checked and written as one or two decimal escapes, while malformed input becomes replacement
 * characters instead of stopping the pass.
 */
#include "reviewapp/comment_rtf.h"

#include <cstdint>

namespace marc::reviewapp {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// The code point of the UTF-8 character at `at`, and its length in `length`;
// U+FFFD with a length of 1 for an octet that starts no valid character.
std::uint32_t decode(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = 1;
  std::size_t count = 0;
  std::uint32_t code = 0;
  std::uint32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 1, code = lead & 0x1Fu, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 2, code = lead & 0x0Fu, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 3, code = lead & 0x07u, smallest = 0x10000;
  } else {
    return kReplacement;
  }
  // The last octet needed is at `at + count`, so that index must lie inside the text.
  if (at + count >= text.size()) return kReplacement;  // cut off at the end
  for (std::size_t i = 1; i <= count; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0u) != 0x80u) return kReplacement;
    code = (code << 6) | (next & 0x3Fu);
  }
  // `smallest` refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
  length = count + 1;
  return code;
}

void append_unicode(std::string& out, std::uint32_t code) {
  out += "\\u" + std::to_string(code) + "?";
}

}  // namespace

std::string EscapeCommentForRtf(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const char c = utf8[at];
    if (static_cast<unsigned char>(c) < 0x80) {
      if (c == '\\')
        out += "\\u92?";
      else if (c == '{')
        out += "\\u123 ";
      else if (c == '}')
        out += "\\u125 ";
      else
        out.push_back(c);
      ++at;
      continue;
    }
    std::size_t length = 1;
    const std::uint32_t code = decode(utf8, at, length);
    // A failed decode advances by one octet, so E2 82 41 gives two replacement characters and then
    // "A".
    at += length;
    if (code > 0xFFFF) {
      const std::uint32_t offset = code - 0x10000;
      append_unicode(out, 0xD800 + (offset >> 10));
      append_unicode(out, 0xDC00 + (offset & 0x3FF));
    } else {
      append_unicode(out, code);
    }
  }
  return out;
}

}  // namespace marc::reviewapp
