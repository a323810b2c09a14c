#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "charobject/char_codec.h"

// Row types, the strict UTF-8 reader and the table lookups shared by the
// files of this folder.
namespace marc::decompose {

// One code point and the text it gives.
struct CodePointRow {
  char32_t code_point;
  std::string_view text;
};

// One key (the UTF-8 octets of a character read as one big-endian number)
// and the text it gives.
struct KeyRow {
  std::uint32_t key;
  std::string_view text;
};

// The high bit of each octet of a word of eight: an octet outside ASCII.
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The position of the first octet from `at` on that is not ASCII, or the
// size. Most catalogue text is ASCII: it is stepped over eight octets at a
// time, and the first high bit of a word tells its octet at once. The last
// octets of a text of eight octets or more are read as the text's last word,
// with the octets before `at` shifted out of it.
inline std::size_t NextNonAscii(std::string_view text, std::size_t at) {
  const std::size_t size = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t word = 0;
    while (at + 8 <= size) {
      std::memcpy(&word, text.data() + at, sizeof word);
      const std::uint64_t high = word & kHighBits;
      if (high != 0) return at + static_cast<std::size_t>(std::countr_zero(high)) / 8;
      at += 8;
    }
    if (at >= size) return at;
    if (size >= 8) {
      std::memcpy(&word, text.data() + size - 8, sizeof word);
      const std::uint64_t high = (word >> (8 * (8 - (size - at)))) & kHighBits;
      return high != 0 ? at + static_cast<std::size_t>(std::countr_zero(high)) / 8 : size;
    }
  }
  while (at < size && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

constexpr bool strictly_ascending(std::span<const CodePointRow> table) {
  for (std::size_t i = 1; i < table.size(); ++i)
    if (table[i - 1].code_point >= table[i].code_point) return false;
  return true;
}

constexpr bool strictly_ascending(std::span<const KeyRow> table) {
  for (std::size_t i = 1; i < table.size(); ++i)
    if (table[i - 1].key >= table[i].key) return false;
  return true;
}

// No replacement may bring in a MARC structural character.
constexpr bool free_of_structural_characters(std::span<const CodePointRow> table) {
  for (const auto& row : table)
    for (char octet : row.text)
      if (octet == '\x1D' || octet == '\x1E' || octet == '\x1F') return false;
  return true;
}

constexpr std::optional<std::string_view> find_text(std::span<const CodePointRow> table,
                                                    char32_t code_point) {
  auto it = std::ranges::lower_bound(table, code_point, {}, &CodePointRow::code_point);
  if (it == table.end() || it->code_point != code_point) return std::nullopt;
  return it->text;
}

constexpr std::optional<std::string_view> find_text(std::span<const KeyRow> table,
                                                    std::uint32_t key) {
  auto it = std::ranges::lower_bound(table, key, {}, &KeyRow::key);
  if (it == table.end() || it->key != key) return std::nullopt;
  return it->text;
}

// One character read from well-formed UTF-8 (shared with the character-set
// conversion).
using charobject::is_continuation;
using charobject::read_utf8;
using charobject::Utf8Character;

// No replacement in the one-character table is longer than this many times
// the octets of the character it replaces.
inline constexpr std::size_t kReplacementGrowth = 3;

// The room DecomposeInto may write for a text of `size` octets: the longest
// result, and sixteen octets more that whole words written at its end take.
constexpr std::size_t DecompositionRoom(std::size_t size) { return size * kReplacementGrowth + 16; }

// What DecomposeInto gives for a text in which nothing is replaced.
inline constexpr std::size_t kNothingReplaced = static_cast<std::size_t>(-1);

// The plain-letter substitute of one code point.
std::optional<std::string_view> plain_letter(char32_t code_point);

}  // namespace marc::decompose
