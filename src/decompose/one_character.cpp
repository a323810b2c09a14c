// The decomposition of one character: precomposed letters into base letter and
// combining marks, a few typographic characters into plain text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "charobject/Utf8CharClass.h"
#include "decompose/decompose.h"
#include "decompose/decompose_internal.h"

namespace marc::decompose {
namespace {

#include "decompose/decomposition_table.inc"

// Typographic and special characters with a plain replacement, by code point.
// U+01C2 (the alveolar click) has none: as a letter it is data, and the
// subfield delimiter in its place would split the subfield.
constexpr CodePointRow kSubstitutionTable[] = {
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
constexpr auto kOneCharacterTable = [] {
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

// The rows by code point, for a lookup without a search: each page holds,
// for every code point it covers, 1 + the row's place in the table, or 0.
struct Page {
  char32_t first;
  std::array<std::uint16_t, 0x1D0> rows;
};

constexpr Page make_page(char32_t first) {
  Page page{first, {}};
  for (std::size_t i = 0; i < kOneCharacterTable.size(); ++i) {
    const char32_t c = kOneCharacterTable[i].code_point;
    if (c >= first && c - first < page.rows.size()) page.rows[c - first] = static_cast<std::uint16_t>(i + 1);
  }
  return page;
}

// U+0080 to U+024F; U+0400 to U+05CF; U+1E00 to U+1FCF, with U+2000 to
// U+2026 in a page of their own.
constexpr Page kPages[] = {make_page(0x0080), make_page(0x0400), make_page(0x1E00),
                           make_page(0x2000)};

// Every row is on a page, so the pages give the table's whole mapping.
static_assert([] {
  std::size_t on_pages = 0;
  for (const Page& page : kPages)
    for (std::uint16_t row : page.rows) on_pages += row != 0 ? 1 : 0;
  return on_pages == kOneCharacterTable.size();
}());

}  // namespace

std::optional<std::string_view> one_character_replacement(char32_t code_point) {
  for (const Page& page : kPages) {
    if (code_point < page.first) break;
    if (code_point - page.first < page.rows.size()) {
      const std::uint16_t row = page.rows[code_point - page.first];
      if (row == 0) break;
      return kOneCharacterTable[row - 1u].text;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> DecomposedCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const Utf8Character c = read_utf8(text, 0);
  if (c.length < 2) return std::nullopt;
  return one_character_replacement(c.code_point);
}

}  // namespace marc::decompose

namespace marc {

bool Utf8CharClass::SubstituteUtf8Char(std::string_view sInputChar, std::string& sReturnChar) {
  // The input may be a view of the result's own octets.
  const std::string input(sInputChar);
  sReturnChar = input;
  if (input.size() < 2) return false;
  SetUtf8Char(input);
  const auto replacement = decompose::DecomposedCharacter(input);
  if (!replacement) return false;
  sReturnChar.assign(*replacement);
  return sReturnChar != input;
}

}  // namespace marc
