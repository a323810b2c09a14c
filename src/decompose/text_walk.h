#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "decompose/decompose_internal.h"
#include "decompose/one_character_table.h"

// The walk of a text character by character that the decomposition makes,
// for the files of this folder: DecomposeText's, and DecomposeInto's, made
// part of the fields' decomposition that calls it for each text.
namespace marc::decompose {

using Octet = unsigned char;

static_assert(DecompositionRoom(0) >= kReplacementCopyWidth);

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

#if defined(__SSE2__)
// Copies the sixteen octets at `at` to `to`, stepping both past the ASCII
// ones among them up to the first that is not; true when all are ASCII.
inline bool copy_sixteen(const Octet*& at, char*& to) {
  const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), octets);
  const auto high = static_cast<unsigned>(_mm_movemask_epi8(octets));
  const std::size_t ascii = high != 0 ? static_cast<std::size_t>(std::countr_zero(high)) : 16;
  at += ascii;
  to += ascii;
  return high == 0;
}
#endif

// Copies the ASCII octets from `at` on to `to`, stepping both past them.
// Sixteen octets, then eight, are read and written at once: the octets
// written past the ASCII ones are written over later or cut, and `to` has
// room for them (see write_decomposed). The last octets of a text of eight octets or more are
// read as the text's last word, with the octets before `at` shifted out of it.
inline void copy_ascii(const Octet*& at, const Octet* first, const Octet* end, char*& to) {
#if defined(__SSE2__)
  while (end - at >= 16) {
    if (!copy_sixteen(at, to)) return;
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

// copy_ascii of a text read ahead: sixteen octets may be read from any of
// its octets on, and from its end. Sixteen octets are read and written at
// a time, which the room allows for (DecompositionRoom); a run that goes on
// past the text's end is cut back to it. `at` may stand on an octet that is
// not ASCII, which is then passed by as it stands, or at the end; whether
// the text has ended.
inline bool copy_ascii_ahead(const Octet*& at, const Octet* end, char*& to) {
#if defined(__SSE2__)
  while (copy_sixteen(at, to) && at < end) {
  }
  if (at >= end) {
    to -= at - end;
    at = end;
    return true;
  }
  return false;
#else
  if (at != end && *at < 0x80) copy_ascii(at, at, end, to);
  return at == end;
#endif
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

// copy_octets of octets read ahead (see copy_ascii_ahead), sixteen at a
// time.
inline void copy_octets_ahead(char* to, const Octet* from, std::size_t size) {
#if defined(__SSE2__)
  for (std::size_t at = 0; at < size; at += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)));
  }
#else
  copy_octets(to, from, size);
#endif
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

// The pair of octets at `at`, the low octet first. Where one octet remains
// the pair is 0, unless `kLeadEndsNoText`: the text's last octet is then no
// lead octet from C0 to DF, and the octet after it, which may be read, is
// taken in, the pair never being one of kTwoOctetWords.
template <bool kLeadEndsNoText>
inline std::uint16_t pair_at(const Octet* at, const Octet* end) {
  std::uint16_t pair = 0;
  if (kLeadEndsNoText || at + 1 != end) std::memcpy(&pair, at, sizeof pair);
  return pair;
}

// Whether `pair` is a lead octet from C0 to DF and a continuation octet,
// which kTwoOctetWords gives as one word.
constexpr bool is_two_octet_pair(std::uint16_t pair) { return (pair & 0xC0E0u) == 0x80C0u; }

constexpr std::uint64_t word_of_pair(std::uint16_t pair) { return kTwoOctetWords[pair & kTwoOctetPairBits]; }
static_assert([] {
  for (unsigned lead = 0xC0; lead <= 0xDF; ++lead)
    for (unsigned second = 0x80; second <= 0xBF; ++second)
      if (word_of_pair(static_cast<std::uint16_t>(lead | second << 8)) != two_octet_word(lead, second)) return false;
  return true;
}());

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
//
// With `kReadAhead`, sixteen octets may be read from any octet of the text
// on, and ASCII is copied sixteen octets at a time up to the text's end.
template <bool kLeadEndsNoText, bool kReadAhead>
inline char* write_decomposed_words(const Octet* at, const Octet* first, const Octet* end, char* to) {
  if constexpr (kReadAhead) {
    copy_octets_ahead(to, first, static_cast<std::size_t>(at - first));
  } else {
    copy_octets(to, first, static_cast<std::size_t>(at - first));
  }
  to += at - first;
  std::uint64_t replaced = 0;
  for (;;) {
    const std::uint16_t pair = pair_at<kLeadEndsNoText>(at, end);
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
    if constexpr (kReadAhead) {
      // A character that is not ASCII followed by another, as in a word of
      // Cyrillic or Greek, goes on to it at once: the sixteen octets read
      // to find it would make the next step wait on their reading.
      if (at < end && *at >= 0x80) continue;
      // Most characters not ASCII stand alone: the ASCII after one is copied
      // with no test of whether any, or any octet at all, is there.
      if (copy_ascii_ahead(at, end, to)) break;
    } else {
      if (at == end) break;
      if (*at < 0x80) {
        copy_ascii(at, first, end, to);
        if (at == end) break;
      }
    }
  }
  return (replaced & kTwoOctetReplaced) != 0 ? to : nullptr;
}

// DecomposeText of `text`, whose first octet that is not ASCII stands at
// `from`, written to `room` (DecompositionRoom(text.size()) octets): the
// length of the result, or kNothingReplaced, the room then holding nothing
// of use. `text` must not overlap the room, and the octet after it is read
// (a text in a std::string, or in longer octets, has one); with
// `read_ahead`, so are the sixteen octets after it. The text is read as
// DecomposeText reads it, with the characters of two octets written by
// their words.
// NextNonAscii(text, 0) of a text read ahead (see DecomposeInto), sixteen
// octets at a time.
inline std::size_t NextNonAsciiAhead(std::string_view text) {
#if defined(__SSE2__)
  std::size_t at = 0;
  for (;;) {
    const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(octets));
    if (high != 0) return std::min(at + static_cast<std::size_t>(std::countr_zero(high)), text.size());
    at += 16;
    if (at >= text.size()) return text.size();
  }
#else
  return NextNonAscii(text, 0);
#endif
}

[[gnu::always_inline]] inline std::size_t DecomposeInto(std::string_view text, std::size_t from, char* room,
                                                        bool read_ahead = false) {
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
  // The last octet is not ASCII here, or ASCII stands behind `at`.
  const bool lead_ends_text = (end[-1] & 0xE0u) == 0xC0u;
  const char* written = nullptr;
  if (read_ahead) {
    written = lead_ends_text ? write_decomposed_words<false, true>(at, first, end, room)
                             : write_decomposed_words<true, true>(at, first, end, room);
  } else {
    written = lead_ends_text ? write_decomposed_words<false, false>(at, first, end, room)
                             : write_decomposed_words<true, false>(at, first, end, room);
  }
  return written != nullptr ? static_cast<std::size_t>(written - room) : kNothingReplaced;
}

}  // namespace marc::decompose
