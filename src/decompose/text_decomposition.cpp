// The decomposition of a whole text, character by character.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "decompose/decompose.h"
#include "decompose/decompose_internal.h"
#include "decompose/one_character_table.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace marc::decompose {
namespace {

using Octet = unsigned char;

static_assert(DecompositionRoom(0) == kReplacementCopyWidth);

// The length of the character that begins with the octet at `at`, which is
// not ASCII, and in `row` its row (0 for none). Only characters of two octets
// and characters of three octets led by E1 or E2 can have a row. An octet that
// begins no such sequence is one octet long: a continuation octet is never the
// first octet of a character, so stepping over it misses no character with a
// row, and an ill-formed octet stays as it is.
inline std::size_t read_character(const Octet* at, const Octet* end, DirectRow& row) {
  const unsigned lead = at[0];
  row = 0;
  if (lead - 0xC2u < 0x1Eu) {
    if (end - at < 2 || !is_continuation(at[1])) return 1;
    row = two_octet_row(lead, at[1]);
    return 2;
  }
  if (lead - 0xE0u < 0x10u) {
    if (end - at < 3 || !is_continuation(at[1]) || !is_continuation(at[2])) return 1;
    if (lead - 0xE1u < 2u) {
      row = direct_row(static_cast<char32_t>((lead & 0x0Fu) << 12 | (at[1] & 0x3Fu) << 6 | (at[2] & 0x3Fu)));
    }
    return 3;
  }
  return 1;
}

// Whether the caller holds on to the character of `length` octets at `at`.
inline bool kept(bool (*keep)(std::string_view character), const Octet* at, std::size_t length) {
  return keep != nullptr && keep(std::string_view(reinterpret_cast<const char*>(at), length));
}

// Copies the ASCII octets from `at` on to `to`, stepping both past them.
// Sixteen octets, then eight, are read and written at once: the octets
// written past the ASCII ones are written over later or cut, and `to` has
// room for them (see write_decomposed). The last octets of a text of eight octets or more are
// read as the text's last word, with the octets before `at` shifted out of it.
inline void copy_ascii(const Octet*& at, const Octet* first, const Octet* end, char*& to) {
#if defined(__SSE2__)
  while (end - at >= 16) {
    const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), octets);
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(octets));
    if (high != 0) {
      const auto ascii = static_cast<std::size_t>(std::countr_zero(high));
      at += ascii;
      to += ascii;
      return;
    }
    at += 16;
    to += 16;
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t word = 0;
    while (end - at >= 8) {
      std::memcpy(&word, at, sizeof word);
      std::memcpy(to, &word, sizeof word);
      const std::uint64_t high = word & kHighBits;
      if (high != 0) {
        const auto ascii = static_cast<std::size_t>(std::countr_zero(high)) / 8;
        at += ascii;
        to += ascii;
        return;
      }
      at += 8;
      to += 8;
    }
    if (at == end) return;
    if (end - first >= 8) {
      const auto left = static_cast<std::size_t>(end - at);
      std::memcpy(&word, end - 8, sizeof word);
      word >>= 8 * (8 - left);
      std::memcpy(to, &word, sizeof word);
      const std::uint64_t high = word & kHighBits;
      const std::size_t ascii = high != 0 ? static_cast<std::size_t>(std::countr_zero(high)) / 8 : left;
      at += ascii;
      to += ascii;
      return;
    }
  }
  while (at != end && *at < 0x80) *to++ = static_cast<char>(*at++);
}

// Copies `size` octets, as few words as cover them: the texts before a
// first replacement are short.
inline void copy_octets(char* to, const Octet* from, std::size_t size) {
  std::uint64_t word = 0;
  if (size >= 8) {
    for (std::size_t at = 0; at + 8 < size; at += 8) {
      std::memcpy(&word, from + at, sizeof word);
      std::memcpy(to + at, &word, sizeof word);
    }
    std::memcpy(&word, from + size - 8, sizeof word);
    std::memcpy(to + size - 8, &word, sizeof word);
    return;
  }
  std::uint32_t half = 0;
  if (size >= 4) {
    std::memcpy(&half, from, sizeof half);
    std::memcpy(to, &half, sizeof half);
    std::memcpy(&half, from + size - 4, sizeof half);
    std::memcpy(to + size - 4, &half, sizeof half);
    return;
  }
  for (std::size_t i = 0; i < size; ++i) to[i] = static_cast<char>(from[i]);
}

// Writes the replacement of `row` to `to`, stepping past it.
inline void write_replacement(DirectRow row, char*& to) {
  std::memcpy(to, replacement_octets(row), kReplacementCopyWidth);
  to += replacement_length(row);
}

// Copies the character of `length` octets at `at` to `to` as it stands,
// stepping past it: as four octets where four remain to be read.
inline void copy_character(const Octet* at, const Octet* end, std::size_t length, char*& to) {
  if (end - at >= 4) {
    std::memcpy(to, at, 4);
  } else {
    for (std::size_t i = 0; i < length; ++i) to[i] = static_cast<char>(at[i]);
  }
  to += length;
}

// The first character from `from` on, where the text's first octet that is
// not ASCII stands, that is replaced, with its row and length; null when
// none is. Nothing is written while it is looked for.
inline const Octet* first_replaced(std::string_view text, std::size_t from,
                                   bool (*keep)(std::string_view character), DirectRow& row,
                                   std::size_t& length) {
  const auto* const first = reinterpret_cast<const Octet*>(text.data());
  const Octet* const end = first + text.size();
  const Octet* at = first + from;
  for (;;) {
    length = read_character(at, end, row);
    if (row != 0 && !kept(keep, at, length)) return at;
    at += length;
    if (at == end) return nullptr;
    // Characters that are not ASCII come in runs: the next one is read at once.
    if (*at < 0x80) {
      at = first + NextNonAscii(text, static_cast<std::size_t>(at - first));
      if (at == end) return nullptr;
    }
  }
}

// Writes the decomposition of `text` to `to`: its octets up to `at`, the
// first character replaced (of `row` and `length`), and the rest; the end
// of what was written. No character gives more than kReplacementGrowth
// times its octets, so up to any point of the walk the result is at most
// that many times the octets read; eight octets of room more let every
// write be a whole word (ASCII and a replacement eight octets at a time, a
// character kept four). ASCII is written sixteen octets at a time only
// where sixteen remain to be read, which the growth allowed for them covers.
inline char* write_decomposed(std::string_view text, const Octet* at, DirectRow row, std::size_t length,
                              char* to, bool (*keep)(std::string_view character)) {
  const auto* const first = reinterpret_cast<const Octet*>(text.data());
  const Octet* const end = first + text.size();
  copy_octets(to, first, static_cast<std::size_t>(at - first));
  to += at - first;
  for (;;) {
    write_replacement(row, to);
    at += length;
    for (;;) {
      if (at != end && *at < 0x80) copy_ascii(at, first, end, to);
      if (at == end) return to;
      length = read_character(at, end, row);
      if (row != 0 && !kept(keep, at, length)) break;
      copy_character(at, end, length, to);
      at += length;
    }
  }
}

// The decomposition of `text` from `from` on into `out`, made as large as
// the longest result the text can give once a character to replace is found,
// and cut to its length at the end; false when nothing is replaced.
//
// Kept out of line, so that DecomposeText passing over a text all ASCII
// makes none of the walk's set-up.
[[gnu::noinline]] bool decompose_from(std::string_view text, std::size_t from, std::string& out,
                                      bool (*keep)(std::string_view character)) {
  DirectRow row = 0;
  std::size_t length = 0;
  const Octet* const at = first_replaced(text, from, keep, row, length);
  if (at == nullptr) return false;
  out.resize(DecompositionRoom(text.size()));
  char* const start = out.data();
  out.resize(static_cast<std::size_t>(write_decomposed(text, at, row, length, start, keep) - start));
  return true;
}

// The pair of octets at `at`, the low octet first, read when two remain;
// 0 when one does.
inline std::uint16_t pair_at(const Octet* at, const Octet* end) {
  std::uint16_t pair = 0;
  if (at + 1 != end) std::memcpy(&pair, at, sizeof pair);
  return pair;
}

// Whether `pair` is a lead octet from C0 to DF and a continuation octet,
// which kTwoOctetWords gives as one word.
constexpr bool is_two_octet_pair(std::uint16_t pair) { return (pair & 0xC0E0u) == 0x80C0u; }

constexpr std::uint64_t word_of_pair(std::uint16_t pair) {
  return two_octet_word(pair & 0xFFu, static_cast<unsigned>(pair >> 8));
}

// The walk of write_decomposed without a caller's characters to keep,
// from the first octet not ASCII at `at` on, writing as it goes and told
// at the end whether anything was replaced: a text holding a character to
// replace, as most given here do, is read once. A character of two octets,
// nearly every one of a catalogue's letters that are not ASCII, is written
// as its word (kTwoOctetWords) with no test of whether it is replaced; any
// other goes the way write_decomposed takes. A word is written as eight
// octets, as a replacement is, and the walk steps past its length only:
// the room write_decomposed is given covers this walk too. The end of what
// was written, or null when nothing was replaced.
inline char* write_decomposed_words(const Octet* at, const Octet* first, const Octet* end, char* to) {
  copy_octets(to, first, static_cast<std::size_t>(at - first));
  to += at - first;
  std::uint64_t replaced = 0;
  for (;;) {
    const std::uint16_t pair = pair_at(at, end);
    if (is_two_octet_pair(pair)) {
      const std::uint64_t word = word_of_pair(pair);
      std::memcpy(to, &word, sizeof word);
      to += word >> 56;
      replaced |= word;
      at += 2;
    } else {
      DirectRow row = 0;
      const std::size_t length = read_character(at, end, row);
      if (row != 0) {
        write_replacement(row, to);
        replaced |= kTwoOctetReplaced;
      } else {
        copy_character(at, end, length, to);
      }
      at += length;
    }
    if (at == end) break;
    if (*at < 0x80) {
      copy_ascii(at, first, end, to);
      if (at == end) break;
    }
  }
  return (replaced & kTwoOctetReplaced) != 0 ? to : nullptr;
}

}  // namespace

// A forward walk gives what a walk from the end would give: a replacement
// never begins with a continuation octet, so it never completes a sequence
// left open in front of it, and the characters it brings in are not looked at.
//
// A text all ASCII, as many are, is passed over before anything is set up.
bool DecomposeText(std::string_view text, std::string& out, bool (*keep)(std::string_view character)) {
  const std::size_t at = NextNonAscii(text, 0);
  if (at == text.size()) return false;
  return decompose_from(text, at, out, keep);
}

// The text is read as DecomposeText reads it, with the characters of two
// octets written by their words.
std::size_t DecomposeInto(std::string_view text, std::size_t from, char* room) {
  const auto* const first = reinterpret_cast<const Octet*>(text.data());
  const Octet* const end = first + text.size();
  if constexpr (std::endian::native != std::endian::little) {
    DirectRow row = 0;
    std::size_t length = 0;
    const Octet* const at = first_replaced(text, from, nullptr, row, length);
    if (at == nullptr) return kNothingReplaced;
    return static_cast<std::size_t>(write_decomposed(text, at, row, length, room, nullptr) - room);
  }
  const Octet* at = first + from;
  if (at != end && *at < 0x80) at = first + NextNonAscii(text, from);
  if (at == end) return kNothingReplaced;
  const char* const written = write_decomposed_words(at, first, end, room);
  return written != nullptr ? static_cast<std::size_t>(written - room) : kNothingReplaced;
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
