/*
 * Converts single characters between UTF-8 octets, UCS octets (UTF-16, high octet first),
 * hexadecimal text and plain numbers, and checks whole texts for well-formed UTF-8. The functions
 * keep no state and work on their arguments alone, so they need no order of calls. Hexadecimal and
 * numeric input ends in code_point_to_utf8, mostly by way of ucs_to_utf8, while utf8_to_ucs goes
 * the other way. Apart from utf8_form the converters do not validate: the length of the input
 * picks the branch, and odd input gives a defined fallback value.
 */
#include "charobject/char_codec.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "util/overflow.h"
#include "util/text_utils.h"

namespace marc::charobject {
namespace {

constexpr const char* kErrorSource = "Utf8CharClass";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

// The cast to unsigned char matters where char is signed: octet C3 would otherwise widen to a
// negative value and spoil the shifts and comparisons built on it.
unsigned octet_at(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// Masking here lets callers pass a shifted value with higher bits still set, as ucs_unit and
// key_to_octets do.
void append_octet(std::string& out, std::uint32_t value) { out.push_back(static_cast<char>(value & 0xFF)); }

// Two UCS octets, high first.
std::string ucs_unit(std::uint32_t unit) {
  std::string out;
  append_octet(out, unit >> 8);
  append_octet(out, unit);
  return out;
}

unsigned hex_digit_or_15(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return 15;
}

// The octets of `hex` padded on the left with zeros to `digits` digits.
std::string padded_hex_octets(std::string_view hex, std::size_t digits) {
  // `hex` must not be longer than `digits`, or the unsigned subtraction wraps to a huge length.
  // ucs_hex_to_utf8 checks the size before each call.
  std::string padded(digits - hex.size(), '0');
  padded += hex;
  return HexPairsToText(padded);
}

// The offset of the first octet of `text` from `at` on that lies above
// ASCII; the length of the text when there is none. Most of a record is
// ASCII: where the processor can, sixteen octets are looked at at once,
// and past a first block (the runs between characters of several octets
// are mostly short) sixty-four; eight elsewhere.
[[gnu::always_inline]] inline std::size_t first_above_ascii(std::string_view text, std::size_t at) {
  // `at` must not lie past the end, since the remaining length is an unsigned difference.
  const char* const data = text.data();
#if defined(__SSE2__)
  const auto high_bits = [data](std::size_t from) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from))));
  };
  if (text.size() - at >= 16) {
    if (const unsigned high = high_bits(at); high != 0) {
      // Bit i of the mask is the top bit of octet i, so the count of trailing zeros is the
      // distance to the first hit: mask 0x0008 gives at + 3.
      return at + static_cast<std::size_t>(std::countr_zero(high));
    }
    at += 16;
  }
  for (; text.size() - at >= 64; at += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 48));
    // The combined test only tells that one of the 64 octets is above ASCII. `at` stays at the
    // start of the block and the next loop finds the exact place.
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) break;
  }
  for (; text.size() - at >= 16; at += 16) {
    if (const unsigned high = high_bits(at); high != 0) {
      return at + static_cast<std::size_t>(std::countr_zero(high));
    }
  }
#endif
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  for (; text.size() - at >= sizeof(std::uint64_t); at += sizeof(std::uint64_t)) {
    std::uint64_t octets = 0;
    // Copying avoids an unaligned read. A hit only ends the loop, and the octet loop below locates
    // it, so the result does not depend on byte order.
    std::memcpy(&octets, data + at, sizeof octets);
    if ((octets & kHighBits) != 0) break;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(data[at]) >= 0x80) return at;
  }
  return text.size();
}

}  // namespace

// The result is never 0, so a walk that steps by it moves on even over a stray continuation octet.
int utf8_length_of_lead(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// Surrogate values are encoded like others, in three octets. Example: U+00E9 gives 0xC0 + 3 and
// 0x80 + 0x29, the octets C3 A9.
std::string code_point_to_utf8(std::uint32_t code_point) {
  std::string out;
  if (code_point < 0x80) {
    append_octet(out, code_point);
  } else if (code_point < 0x800) {
    append_octet(out, 0xC0 + (code_point >> 6));
    append_octet(out, 0x80 + (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    append_octet(out, 0xE0 + (code_point >> 12));
    append_octet(out, 0x80 + ((code_point >> 6) & 0x3F));
    append_octet(out, 0x80 + (code_point & 0x3F));
  } else {
    append_octet(out, 0xF0 + ((code_point >> 18) & 0x07));
    append_octet(out, 0x80 + ((code_point >> 12) & 0x3F));
    append_octet(out, 0x80 + ((code_point >> 6) & 0x3F));
    append_octet(out, 0x80 + (code_point & 0x3F));
  }
  return out;
}

std::string ucs_to_utf8(std::string_view ucs) {
  if (ucs.size() == 2) return code_point_to_utf8(octet_at(ucs, 0) << 8 | octet_at(ucs, 1));
  if (ucs.size() == 4) {
    // Only the low ten bits of each half count, and the surrogate ranges are not checked. D83D
    // DE00 gives 0x3D and 0x200, so 0x10000 + 0xF400 + 0x200 = U+1F600.
    const std::uint32_t high = (octet_at(ucs, 0) << 8 | octet_at(ucs, 1)) & 0x3FF;
    const std::uint32_t low = (octet_at(ucs, 2) << 8 | octet_at(ucs, 3)) & 0x3FF;
    return code_point_to_utf8(0x10000 + (high << 10) + low);
  }
  return std::string(ucs.substr(0, 2));
}

// The size alone chooses the layout; lead and continuation marks are masked off unchecked. E2 99
// AF gives 0x2000 + 0x640 + 0x2F, the octets 26 6F.
std::string utf8_to_ucs(std::string_view utf8) {
  switch (utf8.size()) {
    case 0:
      return {};
    case 1:
      return ucs_unit(octet_at(utf8, 0));
    case 2:
      return ucs_unit((octet_at(utf8, 0) & 0x1F) << 6 | (octet_at(utf8, 1) & 0x3F));
    case 3:
      return ucs_unit((octet_at(utf8, 0) & 0x0F) << 12 | (octet_at(utf8, 1) & 0x3F) << 6 |
                      (octet_at(utf8, 2) & 0x3F));
    case 4: {
      const std::uint32_t code_point = (octet_at(utf8, 0) & 0x07) << 18 | (octet_at(utf8, 1) & 0x3F) << 12 |
                                       (octet_at(utf8, 2) & 0x3F) << 6 | (octet_at(utf8, 3) & 0x3F);
      // A four-octet form of a value below U+10000 (overlong) wraps round
      // instead of going negative, so the pair is always two surrogates.
      const std::uint32_t offset = (code_point + 0x100000 - 0x10000) % 0x100000;
      // The remainder is below 0x100000, so each half gets ten bits. U+1F600 has offset 0xF600,
      // which gives D83D DE00.
      return ucs_unit(0xD800 + (offset >> 10)) + ucs_unit(0xDC00 + (offset & 0x3FF));
    }
    default:
      return std::string(utf8.substr(0, 1));
  }
}

std::uint32_t utf8_key(std::string_view utf8) {
  if (utf8.size() > util::kMaxInt16) return 0;
  std::uint32_t key = 0;
  // Starting at most four octets before the end keeps the shifts from pushing octets out of the
  // 32-bit key.
  for (std::size_t i = utf8.size() - std::min<std::size_t>(utf8.size(), 4); i < utf8.size(); ++i)
    key = key << 8 | octet_at(utf8, i);
  return key;
}

std::string key_to_octets(std::uint32_t key) {
  std::string out;
  // Testing the whole shifted key, not the single octet, drops leading zeros but keeps inner ones:
  // 0x410042 gives 41 00 42. The last octet is written outside the loop, so key 0 still gives one
  // octet.
  for (int shift = 24; shift > 0; shift -= 8)
    if (key >> shift != 0) append_octet(out, key >> shift);
  append_octet(out, key);
  return out;
}

std::string ucs_hex_to_utf8(std::string_view hex) {
  if (hex.empty()) return {};
  if (hex.size() <= 4) return ucs_to_utf8(padded_hex_octets(hex, 4));
  if (hex.size() == 8) return ucs_to_utf8(HexPairsToText(hex));
  if (hex.size() <= 6) {
    const std::string octets = padded_hex_octets(hex, 6);
    const std::uint32_t code_point = octet_at(octets, 0) << 16 | octet_at(octets, 1) << 8 | octet_at(octets, 2);
    if (code_point <= kLastCodePoint) return code_point_to_utf8(code_point);
  }
  // Reached with seven digits, more than eight, or a value past the last code point: "110000" is
  // read as "1100", U+1100.
  return ucs_to_utf8(HexPairsToText(hex.substr(0, 4)));
}

std::string numeric_to_utf8(std::int32_t value) {
  if (value >= 0 && static_cast<std::uint32_t>(value) <= kLastCodePoint)
    return code_point_to_utf8(static_cast<std::uint32_t>(value));
  // 0x110041 keeps 0x0041 and gives "A".
  return code_point_to_utf8(static_cast<std::uint32_t>(value) & 0xFFFF);
}

std::string octet_to_hex(std::string_view text) {
  if (text.empty()) return {};
  const unsigned octet = octet_at(text, 0);
  return {kHexDigits[octet >> 4], kHexDigits[octet & 0x0F]};
}

// C3 A9 gives "[MARC+C3A9]"; an empty text gives "[MARC+]".
std::string untranslatable_marker(std::string_view octets) {
  std::string marker = "[MARC+";
  marker.reserve(marker.size() + 2 * octets.size() + 1);
  for (std::size_t i = 0; i < octets.size(); ++i) {
    const unsigned octet = octet_at(octets, i);
    marker.push_back(kHexDigits[octet >> 4]);
    marker.push_back(kHexDigits[octet & 0x0F]);
  }
  marker.push_back(']');
  return marker;
}

std::string hex_to_octet(std::string_view hex) {
  util::CheckInt16(hex.size(), kErrorSource);
  if (hex.empty()) return {};
  // Digits are taken from the end, so "ABC" reads as BC.
  const char high = hex.size() == 1 ? '0' : hex[hex.size() - 2];
  const char low = hex.back();
  return std::string(1, static_cast<char>(hex_digit_or_15(high) * 16 + hex_digit_or_15(low)));
}

int utf8_first_octet_position(std::string_view text, int position) {
  if (text.empty()) return 0;
  if (position < 0) return position;
  if (position <= 1) return 1;
  // `p` is 1-based, hence the p - 1 below. In 61 C3 A9, position 3 is a continuation octet, so the
  // walk steps back to 2. It stops at 1 even if no lead octet was found.
  std::size_t p = std::min(static_cast<std::size_t>(position), text.size());
  while (p > 1) {
    const unsigned octet = octet_at(text, p - 1);
    if (octet < 0x80 || octet >= 0xC0) break;
    --p;
  }
  return static_cast<int>(p);
}

Utf8Form utf8_form(std::string_view text) {
  bool several_octets = false;
  std::size_t at = first_above_ascii(text, 0);
  while (at < text.size()) {
    const std::size_t length = read_utf8(text, at).length;
    // Leaving at length 0 also keeps the loop from standing still.
    if (length == 0) return Utf8Form::kIllFormed;
    several_octets = true;
    at += length;
    // Characters of several octets often follow each other: a word of a
    // script other than Latin.
    if (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) at = first_above_ascii(text, at);
  }
  return several_octets ? Utf8Form::kWellFormed : Utf8Form::kAscii;
}

// Keys can be compared in place of code points because longer UTF-8 forms have higher lead octets,
// so both sort alike. Key 0, with nothing held, falls below the first limit and gives false.
bool is_non_roman_key(std::uint32_t key) {
  constexpr std::uint32_t kFirstNonRoman = 0xCDB0;                                // U+0370
  constexpr std::uint32_t kSuperSubFirst = 0xE281B0, kSuperSubLast = 0xE2829F;    // U+2070..U+209F
  constexpr std::uint32_t kHalfMarkFirst = 0xEFB8A0, kHalfMarkLast = 0xEFB8A3;    // U+FE20..U+FE23
  if (key < kFirstNonRoman) return false;
  if (key >= kSuperSubFirst && key <= kSuperSubLast) return false;
  if (key >= kHalfMarkFirst && key <= kHalfMarkLast) return false;
  return true;
}

}  // namespace marc::charobject
