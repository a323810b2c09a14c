#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "decompose/decompose_internal.h"

// The one-character table (precomposed letters into base letter and combining
// marks, a few typographic characters into plain text) and its rows laid out
// by code point, for the files of this folder that replace characters.
namespace marc::decompose {

#include "decompose/decomposition_table.inc"

// Typographic and special characters with a plain replacement, by code point.
// U+01C2 (the alveolar click) has none: as a letter it is data, and the
// subfield delimiter in its place would split the subfield.
inline constexpr CodePointRow kSubstitutionTable[] = {
    {0x0096, "-"},                 // start of guarded area (a dash in code page 1252)
    {0x0097, "--"},                // end of guarded area (an em dash in code page 1252)
    {0x0099, "[TM]"},              // single graphic character introducer (a trade mark in 1252)
    {0x00A0, " "},                 // no-break space
    {0x00AD, ""},                  // soft hyphen: removed
    {0x00DF, "ss"},                // sharp s
    {0x0132, "IJ"},                // ligature IJ
    {0x0133, "ij"},                // ligature ij
    {0x013F, "L\xC2\xB7"},         // L with middle dot: L, U+00B7
    {0x0140, "l\xC2\xB7"},         // l with middle dot: l, U+00B7
    {0x0149, "'n"},                // n preceded by apostrophe
    {0x1E9A, "a\xCA\xBC"},         // a with right half ring: a, U+02BC
    {0x2010, "-"},                 // hyphen
    {0x2011, "-"},                 // non-breaking hyphen
    {0x2012, "-"},                 // figure dash
    {0x2013, "-"},                 // en dash
    {0x2014, "--"},                // em dash
    {0x2015, "--"},                // horizontal bar
    {0x2018, "'"},                 // left single quotation mark
    {0x2019, "'"},                 // right single quotation mark
    {0x201A, "'"},                 // single low-9 quotation mark
    {0x201B, "'"},                 // single high-reversed-9 quotation mark
    {0x201C, "\""},                // left double quotation mark
    {0x201D, "\""},                // right double quotation mark
    {0x201E, "\""},                // double low-9 quotation mark
    {0x201F, "\""},                // double high-reversed-9 quotation mark
    {0x2022, "*"},                 // bullet: an asterisk stands for one in plain text
    {0x2026, "..."},               // horizontal ellipsis
};

static_assert(std::size(kDecompositionTable) == 495);
static_assert(std::size(kSubstitutionTable) == 28);
static_assert(strictly_ascending(kDecompositionTable));
static_assert(strictly_ascending(kSubstitutionTable));

// Both tables as one, in code-point order.
inline constexpr auto kOneCharacterTable = [] {
  std::array<CodePointRow, std::size(kDecompositionTable) + std::size(kSubstitutionTable)> all{};
  std::size_t d = 0;
  std::size_t s = 0;
  for (auto& row : all) {
    const bool take_decomposition =
        s == std::size(kSubstitutionTable) ||
        (d < std::size(kDecompositionTable) &&
         kDecompositionTable[d].code_point < kSubstitutionTable[s].code_point);
    row = take_decomposition ? kDecompositionTable[d++] : kSubstitutionTable[s++];
  }
  return all;
}();

// A code point in both tables would show up as two equal neighbours here.
static_assert(strictly_ascending(kOneCharacterTable));
static_assert(free_of_structural_characters(kOneCharacterTable));
static_assert(kOneCharacterTable.front().code_point == 0x0096);
static_assert(kOneCharacterTable.back().code_point == 0x2026);
static_assert([] {
  for (const auto& row : kOneCharacterTable) {
    const std::size_t octets = row.code_point < 0x800 ? 2 : 3;
    if (row.text.size() > octets * kReplacementGrowth) return false;
  }
  return true;
}());

// The rows by code point, for a lookup without a search. Three stretches hold
// every row: U+0080 to U+07FF (every character of two octets), U+1E00 to
// U+1EFF and U+2000 to U+203F. A place holds 0 for a code point without a
// row, else where its replacement begins in `octets` times eight plus its
// length plus one (so that the empty replacement is a row too).
//
// The replacements stand back to back in `octets`, with eight octets of room
// after the last: a replacement (six octets at most) may be copied as eight
// octets at once, and the octets past its length are written over or cut.
inline constexpr std::size_t kTwoOctetRows = 0x800 - 0x80;
inline constexpr std::size_t kLatinAdditionalRows = 0x100;
inline constexpr std::size_t kPunctuationRows = 0x40;
inline constexpr std::size_t kReplacementCopyWidth = 8;

inline constexpr std::size_t kReplacementOctetCount = [] {
  std::size_t octets = 0;
  for (const auto& row : kOneCharacterTable) octets += row.text.size();
  return octets;
}();

using DirectRow = std::uint16_t;

struct DirectRows {
  std::array<DirectRow, kTwoOctetRows + kLatinAdditionalRows + kPunctuationRows> rows;
  std::array<char, kReplacementOctetCount + kReplacementCopyWidth> octets;
};

// The place of a code point among the rows, or the number of rows when it
// has none.
constexpr std::size_t direct_place(char32_t code_point) {
  if (code_point - 0x80u < kTwoOctetRows) return code_point - 0x80u;
  if (code_point - 0x1E00u < kLatinAdditionalRows) return kTwoOctetRows + (code_point - 0x1E00u);
  if (code_point - 0x2000u < kPunctuationRows) {
    return kTwoOctetRows + kLatinAdditionalRows + (code_point - 0x2000u);
  }
  return kTwoOctetRows + kLatinAdditionalRows + kPunctuationRows;
}

inline constexpr DirectRows kDirectRows = [] {
  DirectRows direct{};
  std::size_t at = 0;
  for (const auto& row : kOneCharacterTable) {
    direct.rows[direct_place(row.code_point)] = static_cast<DirectRow>(at << 3 | (row.text.size() + 1));
    for (char octet : row.text) direct.octets[at++] = octet;
  }
  return direct;
}();

// Every row has a place, and the places give back the table's whole mapping.
// A length takes three bits and a replacement is copied as eight octets.
static_assert(kReplacementOctetCount + kReplacementCopyWidth < (std::size_t{1} << 13));
static_assert([] {
  for (const auto& row : kOneCharacterTable)
    if (row.text.size() > 6) return false;
  return true;
}());
static_assert([] {
  std::size_t rows = 0;
  for (DirectRow row : kDirectRows.rows) rows += row != 0 ? 1 : 0;
  if (rows != kOneCharacterTable.size()) return false;
  for (const auto& row : kOneCharacterTable) {
    const std::size_t place = direct_place(row.code_point);
    if (place >= kDirectRows.rows.size()) return false;
    const DirectRow direct = kDirectRows.rows[place];
    const std::string_view text(kDirectRows.octets.data() + (direct >> 3), (direct & 7u) - 1u);
    if (text != row.text) return false;
  }
  return true;
}());

// The row of a character of two octets: `lead` from C2 to DF, `second` a
// continuation octet. The same as the row of its code point.
constexpr DirectRow two_octet_row(unsigned lead, unsigned second) {
  return kDirectRows.rows[(lead - 0xC2u) << 6 | (second & 0x3Fu)];
}

// The row of a code point; 0 when it has none.
constexpr DirectRow direct_row(char32_t code_point) {
  const std::size_t place = direct_place(code_point);
  return place < kDirectRows.rows.size() ? kDirectRows.rows[place] : DirectRow{0};
}

static_assert([] {
  for (unsigned lead = 0xC2; lead <= 0xDF; ++lead)
    for (unsigned second = 0x80; second <= 0xBF; ++second)
      if (two_octet_row(lead, second) != direct_row((lead & 0x1Fu) << 6 | (second & 0x3Fu))) return false;
  return true;
}());

// The octets of a row's replacement (which may be copied as
// kReplacementCopyWidth octets), and its length.
inline const char* replacement_octets(DirectRow row) { return kDirectRows.octets.data() + (row >> 3); }
constexpr std::size_t replacement_length(DirectRow row) { return (row & 7u) - 1u; }

// Every pair of a lead octet from C0 to DF and a continuation octet, by the
// pair read as a little-endian number with the bits of neither octet's
// prefix (kTwoOctetPairBits: the lead's low five bits, the continuation's
// low six at bit 8), as one word to write whole: its replacement, or
// the pair itself where it has none, in the low octets, kTwoOctetReplaced
// where it has one, and the length in the top octet. C0 and C1 begin no
// character; their pairs, like those without a row, are copied as they
// stand, as copying them octet by octet would. The words are laid out for
// a little-endian machine, whose word written whole gives its low octet
// first.
inline constexpr std::uint64_t kTwoOctetReplaced = std::uint64_t{1} << 48;
inline constexpr unsigned kTwoOctetPairBits = 0x3F1F;
inline constexpr std::size_t kTwoOctetWordCount = kTwoOctetPairBits + 1;

// The place of the word of a lead octet from C0 to DF and a continuation
// octet: a pair read is masked to it, with no shift.
constexpr std::size_t two_octet_place(unsigned lead, unsigned second) {
  return (second & 0x3Fu) << 8 | (lead & 0x1Fu);
}

inline constexpr std::array<std::uint64_t, kTwoOctetWordCount> kTwoOctetWords = [] {
  std::array<std::uint64_t, kTwoOctetWordCount> words{};
  for (std::size_t code_point = 0; code_point < 0x800; ++code_point) {
    const DirectRow row = code_point < 0x80 ? DirectRow{0} : direct_row(static_cast<char32_t>(code_point));
    std::uint64_t word = 0;
    if (row == 0) {
      word = (0xC0u | code_point >> 6) | (0x80u | (code_point & 0x3Fu)) << 8 | std::uint64_t{2} << 56;
    } else {
      const std::size_t length = replacement_length(row);
      for (std::size_t i = 0; i < length; ++i) {
        word |= std::uint64_t{static_cast<unsigned char>(kDirectRows.octets[(row >> 3) + i])} << (8 * i);
      }
      word |= kTwoOctetReplaced | std::uint64_t{length} << 56;
    }
    words[two_octet_place(static_cast<unsigned>(code_point >> 6), static_cast<unsigned>(code_point))] = word;
  }
  return words;
}();

// The word of a lead octet from C0 to DF and a continuation octet.
constexpr std::uint64_t two_octet_word(unsigned lead, unsigned second) {
  return kTwoOctetWords[two_octet_place(lead, second)];
}

// Each word gives back the replacement of its code point, or the pair.
static_assert([] {
  for (unsigned lead = 0xC0; lead <= 0xDF; ++lead) {
    for (unsigned second = 0x80; second <= 0xBF; ++second) {
      const std::uint64_t word = two_octet_word(lead, second);
      const auto length = static_cast<std::size_t>(word >> 56);
      const char32_t code_point = (lead & 0x1Fu) << 6 | (second & 0x3Fu);
      const DirectRow row = lead < 0xC2 ? DirectRow{0} : two_octet_row(lead, second);
      const bool replaced = (word & kTwoOctetReplaced) != 0;
      if (replaced != (row != 0) || (word >> 49 & 0x7F) != 0) return false;
      if (row == 0) {
        if (length != 2 || (word & 0xFF) != lead || (word >> 8 & 0xFF) != second || (word >> 16 & 0xFFFFFFFF) != 0) {
          return false;
        }
        continue;
      }
      const std::optional<std::string_view> text = find_text(kOneCharacterTable, code_point);
      if (!text || text->size() != length || length > 6) return false;
      for (std::size_t i = 0; i < 6; ++i) {
        const unsigned want = i < length ? static_cast<unsigned char>((*text)[i]) : 0u;
        if ((word >> (8 * i) & 0xFF) != want) return false;
      }
    }
  }
  return true;
}());

// The replacement of one code point under the one-character table.
inline std::optional<std::string_view> one_character_replacement(char32_t code_point) {
  const DirectRow row = direct_row(code_point);
  if (row == 0) return std::nullopt;
  return std::string_view(replacement_octets(row), replacement_length(row));
}

}  // namespace marc::decompose
