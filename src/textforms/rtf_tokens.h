#pragma once

// The one tokenizer of the record RTF vocabulary. Every reader of record RTF
// (the text read back from RTF here, the panes and the search of the review
// program) takes its tokens, or the pieces they are made of, from this header,
// so that all of them agree on what a control word, an escape or a stand-in
// character is. What a token means is each reader's own business.
//
// The grammar: "{" and "}" open and close a group; "\" and letters form a
// control word, with an optional parameter (digits after an optional "-", or
// for "\u" after an optional sign of either kind) and an optional blank that
// ends it and belongs to it; "\'" and two hexadecimal
// digits are an octet of the document's code page; "\" and any other octet is
// a control symbol; every other octet is text. "\uN" is the control word "u"
// with the parameter N, followed (unless a blank ended it) by stand-in
// characters for readers that do not know it. No input makes these functions
// read outside the text.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace marc::textforms {

// The largest parameter a control word keeps; a longer run of digits stays at it.
inline constexpr std::int64_t kRtfMaxParameter = 0x7FFFFFFF;

constexpr bool IsRtfLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsRtfDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit in either letter case; -1 for any other octet.
constexpr int RtfHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Printable 7-bit octets that are text wherever text is read: everything from
// blank to "~" but "\", "{" and "}".
inline constexpr std::array<bool, 256> kRtfPlainOctets = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<std::size_t>(c)] = c != '\\' && c != '{' && c != '}';
  return plain;
}();

inline bool IsRtfPlainOctet(char c) { return kRtfPlainOctets[static_cast<unsigned char>(c)]; }

// --- Eight octets at a time ---

inline constexpr std::uint64_t kRtfEveryOctet = 0x0101010101010101;
inline constexpr std::uint64_t kRtfHighBits = 0x8080808080808080;

// The high bit of each octet of `word` that is 00.
constexpr std::uint64_t RtfZeroOctets(std::uint64_t word) {
  return (word - kRtfEveryOctet) & ~word & kRtfHighBits;
}

// Whether any of the eight octets of `word` is markup: "\", "{" or "}".
constexpr bool HasRtfMarkupOctet(std::uint64_t word) {
  return (RtfZeroOctets(word ^ (kRtfEveryOctet * '\\')) | RtfZeroOctets(word ^ (kRtfEveryOctet * '{')) |
          RtfZeroOctets(word ^ (kRtfEveryOctet * '}'))) != 0;
}

// Whether any of the eight octets of `word` is no plain octet: a control
// character, DEL, an octet from 0x80 up, "\", "{" or "}".
constexpr bool HasRtfNonPlainOctet(std::uint64_t word) {
  return ((word & kRtfHighBits) | ((word - kRtfEveryOctet * 0x20) & ~word & kRtfHighBits) |
          RtfZeroOctets(word ^ (kRtfEveryOctet * 0x7F))) != 0 ||
         HasRtfMarkupOctet(word);
}

static_assert(!HasRtfNonPlainOctet(kRtfEveryOctet * 'a') && !HasRtfNonPlainOctet(kRtfEveryOctet * ' ') &&
              !HasRtfNonPlainOctet(kRtfEveryOctet * '~'));
static_assert(HasRtfNonPlainOctet(kRtfEveryOctet * 'a' - ('a' - '\\')) &&   // one "\"
              HasRtfNonPlainOctet((kRtfEveryOctet * 'a') ^ (0x1Aull << 56)) &&  // one "{"
              HasRtfNonPlainOctet(kRtfEveryOctet * 0x1F) && HasRtfNonPlainOctet(kRtfEveryOctet * 0x7F) &&
              HasRtfNonPlainOctet(kRtfEveryOctet * 0x80) && HasRtfNonPlainOctet(kRtfEveryOctet * '}'));
static_assert(HasRtfMarkupOctet(kRtfEveryOctet * 'a' - ('a' - '\\')) &&
              !HasRtfMarkupOctet(kRtfEveryOctet * 0x80) && !HasRtfMarkupOctet(kRtfEveryOctet * 0x1F));

// The eight octets of `text` from `at`, as they lie in memory.
inline std::uint64_t LoadRtfWord(std::string_view text, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// The position of the first "\", "{" or "}" at or after `from`; the size of
// `text` when there is none.
inline std::size_t FindRtfMarkup(std::string_view text, std::size_t from) {
  while (text.size() - from >= 8 && !HasRtfMarkupOctet(LoadRtfWord(text, from))) from += 8;
  while (from < text.size() && text[from] != '\\' && text[from] != '{' && text[from] != '}') ++from;
  return from;
}

// --- Control words and escapes ---

struct RtfControlWord {
  std::string_view word;                 // the letters
  std::optional<std::int64_t> parameter;  // held at kRtfMaxParameter and its negative
  bool ended_by_blank = false;
};

// The control word whose letters begin at `pos` (just after its "\"): the
// letters, a parameter and the blank that may end it. `pos` moves past all of it.
inline RtfControlWord ReadRtfControlWord(std::string_view line, std::size_t& pos) {
  RtfControlWord control;
  const std::size_t word_start = pos;
  while (pos < line.size() && IsRtfLetter(line[pos])) ++pos;
  control.word = line.substr(word_start, pos - word_start);
  // The number of "\u" may carry a plus sign as well.
  const bool signed_number = pos + 1 < line.size() && IsRtfDigit(line[pos + 1]) &&
                             (line[pos] == '-' || (line[pos] == '+' && control.word == "u"));
  const bool negative = signed_number && line[pos] == '-';
  if (signed_number) ++pos;
  if (pos < line.size() && IsRtfDigit(line[pos])) {
    std::int64_t value = 0;
    while (pos < line.size() && IsRtfDigit(line[pos])) {
      value = std::min(value * 10 + (line[pos] - '0'), kRtfMaxParameter);
      ++pos;
    }
    control.parameter = negative ? -value : value;
  }
  if (pos < line.size() && line[pos] == ' ') {
    ++pos;
    control.ended_by_blank = true;
  }
  return control;
}

// The escape most record RTF is full of: "\u" at `at` (the backslash) with a
// character up to U+FFFF, no half of a surrogate pair, in up to five decimal
// digits, and its one stand-in "?". The character, with `end` just after the
// "?"; nothing for any other form, which the general steps read (to the same
// character when the document's stand-in count is 1).
[[gnu::always_inline]] inline std::optional<char32_t> CommonRtfUnicodeEscapeAt(std::string_view line,
                                                                              std::size_t at,
                                                                              std::size_t& end) {
  ++at;
  if (at + 1 >= line.size() || line[at] != 'u' || !IsRtfDigit(line[at + 1])) return std::nullopt;
  ++at;
  char32_t value = 0;
  for (int digits = 0; at < line.size() && IsRtfDigit(line[at]); ++at) {
    if (++digits > 5) return std::nullopt;
    value = value * 10 + static_cast<char32_t>(line[at] - '0');
  }
  if (at >= line.size() || line[at] != '?' || value > 0xFFFF || (value >= 0xD800 && value <= 0xDFFF))
    return std::nullopt;
  end = at + 1;
  return value;
}

// The octet of "\'hh" whose first digit stands at `pos` (just after the
// "\'"), with `pos` moved past the digits. An escape cut short gives nothing
// and moves `pos` past the one digit it has, if any, so that what follows is
// read as it stands.
inline std::optional<unsigned char> ReadRtfHexEscape(std::string_view line, std::size_t& pos) {
  const int high = pos < line.size() ? RtfHexValue(line[pos]) : -1;
  if (high < 0) return std::nullopt;
  ++pos;
  const int low = pos < line.size() ? RtfHexValue(line[pos]) : -1;
  if (low < 0) return std::nullopt;
  ++pos;
  return static_cast<unsigned char>(high * 16 + low);
}

// After a "\uN" that no blank ended: passes over up to `count` stand-in
// characters, where a "\'hh" counts as one; a brace or any other control
// word ends the stand-in early, so a writer that left it out loses no markup.
inline void SkipRtfFallback(std::string_view line, std::size_t& pos, int count) {
  for (int left = count; left > 0 && pos < line.size(); --left) {
    const char c = line[pos];
    if (c == '{' || c == '}') return;
    if (c == '\\') {
      if (pos + 1 >= line.size() || line[pos + 1] != '\'') return;
      pos += 2;
      for (int digits = 0; digits < 2 && pos < line.size() && RtfHexValue(line[pos]) >= 0; ++digits) ++pos;
    } else {
      ++pos;
    }
  }
}

// After "\binN": passes over the N octets of binary data, or what is left of them.
inline void SkipRtfBinary(std::string_view text, std::size_t& pos, std::int64_t count) {
  pos += std::min(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), text.size() - pos);
}

// --- UTF-16 units of "\uN" ---

inline constexpr char32_t kRtfReplacementCharacter = 0xFFFD;

// The UTF-16 unit that "\uN" carries: N as it stands up to 65535, a
// negative N (as writers that keep to signed 16 bits write units from
// 0x8000 up) counted from 65536; nothing below -32768 or above 65535.
constexpr std::optional<char16_t> RtfUnicodeUnit(std::int64_t n) {
  if (n < -0x8000 || n > 0xFFFF) return std::nullopt;
  return static_cast<char16_t>(n < 0 ? n + 0x10000 : n);
}

// Joins the UTF-16 units of "\uN" escapes into characters: a character
// beyond U+FFFF comes as two escapes, high surrogate first. A high surrogate
// waits for its partner; a half without its partner gives U+FFFD.
class RtfUnitJoiner {
 public:
  // Hands `put` what `unit` completes: nothing for a high surrogate, which
  // waits; otherwise the character (U+FFFD for a lone low surrogate), after
  // U+FFFD for a high surrogate still waiting in vain.
  template <typename Put>
  void Add(char16_t unit, Put&& put) {
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      Flush(put);
      high_surrogate_ = unit;
      return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (high_surrogate_ == 0) {
        put(kRtfReplacementCharacter);
        return;
      }
      const char32_t c = 0x10000 + ((high_surrogate_ - 0xD800u) << 10) + (unit - 0xDC00u);
      high_surrogate_ = 0;
      put(c);
      return;
    }
    Flush(put);
    put(unit);
  }

  // Before anything other than a unit: a high surrogate waiting gives U+FFFD.
  template <typename Put>
  void Flush(Put&& put) {
    if (high_surrogate_ == 0) return;
    high_surrogate_ = 0;
    put(kRtfReplacementCharacter);
  }

  bool waiting() const { return high_surrogate_ != 0; }

 private:
  char32_t high_surrogate_ = 0;
};

// --- Tokens ---

enum class RtfTokenKind : std::uint8_t {
  kEnd,            // nothing is left
  kText,           // a run of octets that are no markup
  kGroupStart,     // "{"
  kGroupEnd,       // "}"
  kControlWord,    // "\" and letters: `control`
  kHexEscape,      // "\'" and up to two digits: `octet`, or none when cut short
  kControlSymbol,  // "\" and one other octet: `symbol`; a "\" at the very end has none
};

struct RtfToken {
  RtfTokenKind kind = RtfTokenKind::kEnd;
  std::size_t begin = 0;  // the token's octets in the text: [begin, end)
  std::size_t end = 0;
  RtfControlWord control;
  std::optional<unsigned char> octet;
  std::optional<char> symbol;
};

// The token that begins at `pos` of `text`, with `pos` moved past it; a
// token of kind kEnd at the end of the text.
inline RtfToken ReadRtfToken(std::string_view text, std::size_t& pos) {
  RtfToken token;
  token.begin = pos;
  if (pos >= text.size()) {
    token.end = pos;
    return token;
  }
  const char c = text[pos];
  if (c == '{' || c == '}') {
    token.kind = c == '{' ? RtfTokenKind::kGroupStart : RtfTokenKind::kGroupEnd;
    ++pos;
  } else if (c != '\\') {
    token.kind = RtfTokenKind::kText;
    pos = FindRtfMarkup(text, pos + 1);
  } else if (++pos >= text.size()) {
    token.kind = RtfTokenKind::kControlSymbol;
  } else if (IsRtfLetter(text[pos])) {
    token.kind = RtfTokenKind::kControlWord;
    token.control = ReadRtfControlWord(text, pos);
  } else if (text[pos] == '\'') {
    token.kind = RtfTokenKind::kHexEscape;
    ++pos;
    token.octet = ReadRtfHexEscape(text, pos);
  } else {
    token.kind = RtfTokenKind::kControlSymbol;
    token.symbol = text[pos++];
  }
  token.end = pos;
  return token;
}

// Reads a text token by token. Tokens cover the text without gaps, in order.
class RtfTokenizer {
 public:
  explicit RtfTokenizer(std::string_view text, std::size_t from = 0)
      : text_(text), pos_(std::min(from, text.size())) {}

  RtfToken Next() { return ReadRtfToken(text_, pos_); }

  // Where the next token begins.
  std::size_t position() const { return pos_; }

  // After "\uN": passes over its stand-in characters (see SkipRtfFallback).
  void SkipFallback(int count) { SkipRtfFallback(text_, pos_, count); }

  // After "\binN": passes over its binary data (see SkipRtfBinary).
  void SkipBinary(std::int64_t count) { SkipRtfBinary(text_, pos_, count); }

 private:
  std::string_view text_;
  std::size_t pos_;
};

}  // namespace marc::textforms
