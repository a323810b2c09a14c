#pragma once

// Small text steps of the call-number, place-name, case and record rules:
// trimming blanks, ASCII classes, and walking a text one character at a
// time along the record's text path (whole UTF-8 characters, or octets of
// an 8-bit set).

#include <cstddef>
#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::rules {

inline std::string_view TrimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

inline std::string_view TrimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// Blanks (0x20 only) off both ends.
inline std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

inline bool EndsWithBlank(std::string_view text) { return !text.empty() && text.back() == ' '; }

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The character at octet `pos`: a whole UTF-8 character when `utf8`, one
// octet otherwise; "" at or past the end.
inline std::string_view CharAt(std::string_view text, std::size_t pos, bool utf8) {
  if (pos >= text.size()) return {};
  return utf8 ? recordstore::Utf8CharAt(text, pos) : text.substr(pos, 1);
}

// Characters in `text` along the path (octets in an 8-bit set).
inline std::size_t CharCount(std::string_view text, bool utf8) {
  std::size_t count = 0;
  for (std::size_t p = 0; p < text.size(); p += CharAt(text, p, utf8).size()) ++count;
  return count;
}

// The octet length of the first `count` characters of `text` (all of it
// when it has fewer).
inline std::size_t OctetsOfChars(std::string_view text, std::size_t count, bool utf8) {
  std::size_t p = 0;
  for (; p < text.size() && count > 0; --count) p += CharAt(text, p, utf8).size();
  return p;
}

}  // namespace marc::rules
