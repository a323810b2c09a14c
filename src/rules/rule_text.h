#pragma once

// Small text steps the cataloguing rules share: trimming, the leading
// number of a text, searches that ignore the case of ASCII letters, and the
// comparison form along the record's text path. Positions are 0-based here;
// std::string_view::npos means "absent".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::rules {

// The text without blanks at either end (blanks only), or at one end.
std::string_view Trim(std::string_view text);
inline std::string_view TrimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}
inline std::string_view TrimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}
inline bool EndsWithBlank(std::string_view text) { return !text.empty() && text.back() == ' '; }
// Trim in place: the blanks at the end cost only themselves, so a text that
// grows and is trimmed again and again costs what it grows by.
void TrimInPlace(std::string& text);
inline std::string Trimmed(std::string_view text) { return std::string(Trim(text)); }

// The text from 0-based `from` on; empty past the end.
inline std::string_view Tail(std::string_view text, std::size_t from) {
  return from < text.size() ? text.substr(from) : std::string_view();
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNonZeroDigit(char c) { return c >= '1' && c <= '9'; }
inline bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }

bool HasDigit(std::string_view text);
bool AllDigits(std::string_view text);  // true for ""

// The leading decimal number of a text: leading blanks skipped, then the
// digits up to the first character that is neither a digit nor a blank
// (blanks between digits are passed over). 0 when the text does not begin
// with a digit. Values of more than twelve digits are held at
// kLargestValue, so that the key arithmetic built on them stays exact.
inline constexpr std::int64_t kLargestValue = 999'999'999'999;
std::int64_t LeadingValue(std::string_view text);

// Decimal digits, "-" in front when negative.
std::string NumberText(std::int64_t number);

// The last `count` octets of `count` zeros followed by `text`: for count 4,
// "7" gives "0007", "12345" gives "2345" and "-1" gives "00-1".
std::string LastOfZeroFilled(std::string_view text, std::size_t count);

// ASCII letters compared without regard to case; every other octet exactly.
std::size_t FindNoCase(std::string_view haystack, std::string_view needle,
                       std::size_t from = 0);
std::size_t RFindNoCase(std::string_view haystack, std::string_view needle);
// The text with the ASCII letters a-z upper-cased, every other octet kept.
std::string AsciiUpper(std::string_view text);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
inline bool ContainsNoCase(std::string_view haystack, std::string_view needle) {
  return FindNoCase(haystack, needle) != std::string_view::npos;
}

// The comparison form (scheme "V", trimmed) along `path`: upper case, no
// diacritics, punctuation blanked or dropped, blanks folded. Throws error 6
// for an 8-bit text longer than 32,767 octets.
std::string Norm(const recordstore::TextPath& path, std::string_view text);
// The same form made only as far as its first `count` octets ask: the whole
// form when it holds no more; otherwise one that begins as the whole form
// does and holds more than `count` octets. An 8-bit text over 32,767
// octets is refused as Norm refuses it.
std::string NormFront(const recordstore::TextPath& path, std::string_view text, std::size_t count);
// The same form for a text of any length: for texts a rule makes from one
// it was given, which may grow past the limit the given text kept to.
std::string NormOfAnyLength(const recordstore::TextPath& path, std::string_view text);

// The comparison form of one character before blanks are folded: " " for
// a character the form turns into a blank, "" for one it drops. In an 8-bit
// set `ch` is one octet taken alone (a delimiter gives a blank; an escape
// and what it introduces are not seen as such).
std::string CharacterForm(const recordstore::TextPath& path, std::string_view ch);

// Every octet of `text` that occurs in `set` removed (RemoveIn) or kept
// (KeepIn); any length of text.
std::string RemoveIn(std::string_view text, std::string_view set);
std::string KeepIn(std::string_view text, std::string_view set);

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
