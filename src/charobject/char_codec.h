#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The conversions between the forms of one character: UTF-8 octets, UCS
// octets (UTF-16 code units, high octet first), hexadecimal text and the
// numeric key. None of them fails: every length and octet value has a result,
// and neither UTF-8 marker bits nor surrogate ranges are validated.
namespace marc::charobject {

// The UTF-8 length that a lead octet announces: 1 below 0xC0 (a continuation
// octet met on its own counts as one), 2 up to 0xDF, 3 up to 0xEF, 4 above.
int utf8_length_of_lead(unsigned char lead);

// UCS octets to UTF-8. Two octets give 1 to 3 UTF-8 octets (a lone surrogate
// is encoded like any other value); four octets are read as a surrogate pair
// from the low ten bits of each half. Any other length gives the first two
// octets unchanged ("" for "").
std::string ucs_to_utf8(std::string_view ucs);

// UTF-8 octets to UCS octets, by the length of `utf8`: "" for "", 00 b for one
// octet, two octets for two or three, a surrogate pair for four, and the first
// octet alone for five or more.
std::string utf8_to_ucs(std::string_view utf8);

// The last four octets (at most) read as one big-endian number; 0 for "" and
// for a text longer than 32767 octets.
std::uint32_t utf8_key(std::string_view utf8);

// The octets of `key`, high octet first, without leading zero octets: 0 gives
// the one octet 00, 0x10041 gives 01 00 41.
std::string key_to_octets(std::uint32_t key);

// The UTF-8 form of a code point up to U+10FFFF (1 to 4 octets).
std::string code_point_to_utf8(std::uint32_t code_point);

// Hexadecimal UCS text to UTF-8. Up to four digits are one code point (read
// as if padded with leading zeros); five or six digits are a code point up to
// U+10FFFF; eight digits are a surrogate pair. Any other length, and five or
// six digits beyond U+10FFFF, use the first four digits only. Pairs are read
// as `HexPairsToText` reads them, so a pair starting with a non-digit is 0.
std::string ucs_hex_to_utf8(std::string_view hex);

// A number to UTF-8: 0 to 0x10FFFF is that code point; any other value (a
// negative one in two's complement) keeps its last four hexadecimal digits,
// so -1 gives U+FFFF.
std::string numeric_to_utf8(std::int32_t value);

// The first octet of `text` as two upper-case hexadecimal digits; "" for "".
std::string octet_to_hex(std::string_view text);

// The placeholder of octets that stand for no character: "[MARC+", each
// octet as two upper-case hexadecimal digits, and "]" ("[MARC+FD]").
std::string untranslatable_marker(std::string_view octets);

// The last two characters of `hex` (one character reads as "0" + it) as one
// octet. 0-9, A-F and a-f are digits; any other character reads as 15.
// "" gives "". Throws error 6 when `hex` is longer than 32767.
std::string hex_to_octet(std::string_view hex);

// The 1-based position of the lead octet of the character covering 1-based
// `position` in `text`: 0 for an empty text, 1 for a position of 0 or 1, a
// negative position unchanged; a position past the end counts from the last
// octet.
int utf8_first_octet_position(std::string_view text, int position);

// One character read from well-formed UTF-8; a length of 0 means that the
// octets at that place are no well-formed character.
struct Utf8Character {
  char32_t code_point = 0;
  std::size_t length = 0;
};

constexpr bool is_continuation(unsigned char octet) { return (octet & 0xC0) == 0x80; }

// The character that begins at `at` (inside `text`), by the well-formed
// sequences of Unicode: no overlong form, no surrogate, nothing past
// U+10FFFF, no octet read beyond the text.
constexpr Utf8Character read_utf8(std::string_view text, std::size_t at) {
  const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const std::size_t left = text.size() - at;
  const unsigned char lead = octet(0);
  if (lead < 0x80) return {lead, 1};
  if (lead < 0xC2) return {};
  if (lead < 0xE0) {
    if (left < 2 || !is_continuation(octet(1))) return {};
    return {static_cast<char32_t>((lead & 0x1Fu) << 6 | (octet(1) & 0x3Fu)), 2};
  }
  if (lead < 0xF0) {
    if (left < 3 || !is_continuation(octet(1)) || !is_continuation(octet(2))) return {};
    if (lead == 0xE0 && octet(1) < 0xA0) return {};   // overlong
    if (lead == 0xED && octet(1) >= 0xA0) return {};  // surrogate
    return {static_cast<char32_t>((lead & 0x0Fu) << 12 | (octet(1) & 0x3Fu) << 6 |
                                  (octet(2) & 0x3Fu)),
            3};
  }
  if (lead > 0xF4 || left < 4 || !is_continuation(octet(1)) || !is_continuation(octet(2)) ||
      !is_continuation(octet(3))) {
    return {};
  }
  if (lead == 0xF0 && octet(1) < 0x90) return {};  // overlong
  if (lead == 0xF4 && octet(1) >= 0x90) return {};  // beyond U+10FFFF
  return {static_cast<char32_t>((lead & 0x07u) << 18 | (octet(1) & 0x3Fu) << 12 |
                                (octet(2) & 0x3Fu) << 6 | (octet(3) & 0x3Fu)),
          4};
}

// How the octets of a text stand as UTF-8.
enum class Utf8Form {
  kAscii,       // no octet above ASCII ("" too)
  kWellFormed,  // every character a well-formed sequence (read_utf8), one at least of several octets
  kIllFormed,   // an octet that begins no well-formed sequence
};

// The form of `text`. The walk passes over runs of ASCII many octets at a
// time and ends at the first octet that begins no well-formed sequence, so
// a text of an 8-bit set is usually given up on at its first octet above
// ASCII.
Utf8Form utf8_form(std::string_view text);

// True for keys from U+0370 up, except the superscripts and subscripts
// (U+2070 to U+209F) and the combining half marks U+FE20 to U+FE23.
bool is_non_roman_key(std::uint32_t key);

// The octets at the start of `text` that complete a UTF-8 character whose
// first octet is the one-octet `code`: the store keeps a subfield code as
// one octet, so a delimiter followed straight by a character of several
// octets holds that character's first octet as the code and the rest at the
// start of the text. 0 when `code` is no such octet or `text` does not
// complete a well-formed character with it.
constexpr std::size_t subfield_code_tail(std::string_view code, std::string_view text) {
  if (code.size() != 1 || static_cast<unsigned char>(code[0]) < 0xC2 || text.empty()) return 0;
  const char character[4] = {code[0], text[0], text.size() > 1 ? text[1] : '\0', text.size() > 2 ? text[2] : '\0'};
  const std::size_t length =
      read_utf8(std::string_view(character, std::min<std::size_t>(4, text.size() + 1)), 0).length;
  return length > 1 ? length - 1 : 0;
}

}  // namespace marc::charobject
