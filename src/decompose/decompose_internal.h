#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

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

// The replacement of one code point under the one-character table.
std::optional<std::string_view> one_character_replacement(char32_t code_point);

// The plain-letter substitute of one code point.
std::optional<std::string_view> plain_letter(char32_t code_point);

}  // namespace marc::decompose
