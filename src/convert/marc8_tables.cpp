// The MARC-8 code tables: the generated rows, the octet-indexed tables made
// from them at compile time, and the look-ups.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "convert/convert_internal.h"

namespace marc::convert {

namespace {

#include "convert/marc8_tables.inc"

// Strict order also rules out a repeated octet, which octet_table would otherwise settle silently
// by letting the later row overwrite the earlier. Empty and one-row lists pass.
constexpr bool ascending_by_octet(std::span<const Marc8Row> rows) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i - 1].octet >= rows[i].octet) return false;
  }
  return true;
}

// LookupEacc finds a code by binary search, so a row out of order could make codes that are
// present look missing. Equal codes fail too, which leaves one character for each code.
constexpr bool ascending_by_code(std::span<const EaccRow> rows) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i - 1].code >= rows[i].code) return false;
  }
  return true;
}

// The exact sizes stop the build when the included rows lose or gain an entry, which the order
// check alone would let through. Rows changed on purpose need their count changed here as well.
static_assert(ascending_by_octet(kLatinRows) && std::size(kLatinRows) == 190);
static_assert(ascending_by_octet(kLatinVariantVRows) && std::size(kLatinVariantVRows) == 17);
static_assert(ascending_by_octet(kGreekSymbolRows) && std::size(kGreekSymbolRows) == 3);
static_assert(ascending_by_octet(kSubscriptRows) && std::size(kSubscriptRows) == 14);
static_assert(ascending_by_octet(kSuperscriptRows) && std::size(kSuperscriptRows) == 14);
static_assert(ascending_by_octet(kBasicHebrewRows) && std::size(kBasicHebrewRows) == 79);
static_assert(ascending_by_octet(kBasicCyrillicRows) && std::size(kBasicCyrillicRows) == 95);
static_assert(ascending_by_octet(kExtendedCyrillicRows) && std::size(kExtendedCyrillicRows) == 43);
static_assert(ascending_by_octet(kBasicArabicRows) && std::size(kBasicArabicRows) == 85);
static_assert(ascending_by_octet(kExtendedArabicRows) && std::size(kExtendedArabicRows) == 93);
static_assert(ascending_by_octet(kBasicGreekRows) && std::size(kBasicGreekRows) == 74);
static_assert(ascending_by_code(kEaccRows) && std::size(kEaccRows) == 15739);

// Every EACC code is three octets from 0x21 to 0x7E, but for the ideographic
// space 0x212320; a look-up of any other three octets finds nothing.
constexpr bool eacc_codes_in_range() {
  // A code is split into its three octets, first octet highest: 0x212320 gives a = 0x21, b = 0x23,
  // c = 0x20. That is why c alone may go down to 0x20, and the second test then refuses that value
  // in any other code.
  for (const EaccRow& row : kEaccRows) {
    const std::uint32_t a = row.code >> 16;
    const std::uint32_t b = (row.code >> 8) & 0xFF;
    const std::uint32_t c = row.code & 0xFF;
    const bool inside = a >= 0x21 && a <= 0x7E && b >= 0x21 && b <= 0x7E && c >= 0x20 && c <= 0x7E;
    if (!inside || (c == 0x20 && row.code != 0x212320)) return false;
  }
  return true;
}
static_assert(eacc_codes_in_range());

// The UTF-8 form is chosen by the size of the code point. U+05D0 takes the two-octet branch: 0x5D0
// >> 6 is 0x17, giving 0xD7, and the low six bits 0x10 give 0x90. The combining class travels with
// the octets because TranslatePieceTo holds back a result whose class is not 0 until its base
// character is out.
constexpr Utf8Octets encode(char32_t cp, std::uint8_t combining_class) {
  Utf8Octets out;
  out.combining_class = combining_class;
  if (cp < 0x80) {
    out.size = 1;
    out.octets[0] = static_cast<char>(cp);
  } else if (cp < 0x800) {
    out.size = 2;
    out.octets[0] = static_cast<char>(0xC0 | (cp >> 6));
    out.octets[1] = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out.size = 3;
    out.octets[0] = static_cast<char>(0xE0 | (cp >> 12));
    out.octets[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out.octets[2] = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out.size = 4;
    out.octets[0] = static_cast<char>(0xF0 | (cp >> 18));
    out.octets[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out.octets[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out.octets[3] = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

using OctetTable = std::array<Utf8Octets, 256>;

// Positions without a row keep their value-initialised entry, which counts as empty;
// TranslatePieceTo reports such an octet as untranslatable.
constexpr OctetTable octet_table(std::span<const Marc8Row> rows) {
  OctetTable table{};
  for (const Marc8Row& row : rows) table[row.octet] = encode(row.ucs, row.combining_class);
  return table;
}

// The variant's rows are laid over a full Latin table, so they must come second to win where both
// name an octet. They are encoded with class 0 and so are never held back as marks.
constexpr OctetTable latin_variant_v_table() {
  OctetTable table = octet_table(kLatinRows);
  for (const Marc8Row& row : kLatinVariantVRows) table[row.octet] = encode(row.ucs, 0);
  return table;
}

// Indexed by Marc8Table; kNone and kEacc are all empty.
constexpr std::array<OctetTable, 12> kOctetTables = {
    OctetTable{},
    octet_table(kLatinRows),
    octet_table(kGreekSymbolRows),
    octet_table(kSubscriptRows),
    octet_table(kSuperscriptRows),
    octet_table(kBasicHebrewRows),
    octet_table(kBasicCyrillicRows),
    octet_table(kExtendedCyrillicRows),
    octet_table(kBasicArabicRows),
    octet_table(kExtendedArabicRows),
    octet_table(kBasicGreekRows),
    OctetTable{},
};
constexpr OctetTable kLatinVariantV = latin_variant_v_table();

// Every row of a table lands in its own position: no octet was given twice.
constexpr std::size_t used_positions(const OctetTable& table) {
  // Compared with the number of rows, this shows that none was overwritten. For V, 17 rows less
  // the 10 that replace Latin ones (BE and C0 to C8) leave the 7 added positions.
  std::size_t used = 0;
  for (const Utf8Octets& entry : table) used += entry.empty() ? 0u : 1u;
  return used;
}
static_assert(used_positions(kOctetTables[1]) == std::size(kLatinRows));
// V adds 90, 92 to 96 and A0, and reads BE and C0 to C8 otherwise.
static_assert(used_positions(kLatinVariantV) == std::size(kLatinRows) + 7);

// `code` is the designation without its escape octet. The selector's shift is added to an octet
// before the look-up, so one table serves both G0 and G1: under ")2" the octet 0xE0 is looked up
// as 0x60, under "(!E" 0x41 as 0xC1.
struct SelectorRow {
  std::string_view code;
  Selector selector;
};

// The designations of the sets; the one-character names are in SelectorFor.
constexpr SelectorRow kSelectors[] = {
    {"(B", {Marc8Table::kLatin, 0}},          {")!E", {Marc8Table::kLatin, 0}},
    {"(!E", {Marc8Table::kLatin, 0x80}},      {"(2", {Marc8Table::kBasicHebrew, 0}},
    {")2", {Marc8Table::kBasicHebrew, -0x80}}, {"(N", {Marc8Table::kBasicCyrillic, 0}},
    {")N", {Marc8Table::kBasicCyrillic, -0x80}}, {")Q", {Marc8Table::kExtendedCyrillic, 0}},
    {"(Q", {Marc8Table::kExtendedCyrillic, 0x80}}, {"(3", {Marc8Table::kBasicArabic, 0}},
    {")3", {Marc8Table::kBasicArabic, -0x80}}, {")4", {Marc8Table::kExtendedArabic, 0}},
    {"(4", {Marc8Table::kExtendedArabic, 0x80}}, {"(S", {Marc8Table::kBasicGreek, 0}},
    {")S", {Marc8Table::kBasicGreek, -0x80}}, {"$1", {Marc8Table::kEacc, 0}},
};

}  // namespace

// EACC rows have a type of their own and come from EaccRows, so kEacc gives an empty span here, as
// kNone does.
std::span<const Marc8Row> Marc8Rows(Marc8Table table) {
  switch (table) {
    case Marc8Table::kLatin: return kLatinRows;
    case Marc8Table::kGreekSymbols: return kGreekSymbolRows;
    case Marc8Table::kSubscripts: return kSubscriptRows;
    case Marc8Table::kSuperscripts: return kSuperscriptRows;
    case Marc8Table::kBasicHebrew: return kBasicHebrewRows;
    case Marc8Table::kBasicCyrillic: return kBasicCyrillicRows;
    case Marc8Table::kExtendedCyrillic: return kExtendedCyrillicRows;
    case Marc8Table::kBasicArabic: return kBasicArabicRows;
    case Marc8Table::kExtendedArabic: return kExtendedArabicRows;
    case Marc8Table::kBasicGreek: return kBasicGreekRows;
    case Marc8Table::kNone:
    case Marc8Table::kEacc: break;
  }
  return {};
}

std::span<const Marc8Row> LatinVariantVRows() { return kLatinVariantVRows; }

std::span<const EaccRow> EaccRows() { return kEaccRows; }

std::string_view Marc8CodeTablesVersion() { return kMarc8CodeTablesVersion; }

// The result points to 256 entries with static lifetime, one for each octet value. The enumerator
// is the index, so kOctetTables must keep the order of Marc8Table. The variant matters for Latin
// only.
const Utf8Octets* OctetTable(Marc8Table table, bool variant_v) {
  if (variant_v && table == Marc8Table::kLatin) return kLatinVariantV.data();
  return kOctetTables[static_cast<std::size_t>(table)].data();
}

Utf8Octets LookupEacc(std::uint32_t code) {
  const auto it = std::ranges::lower_bound(kEaccRows, code, {}, &EaccRow::code);
  // lower_bound stops at the first code not below the one sought, so a missing code lands on its
  // neighbour or the end; both give an empty result.
  if (it == std::end(kEaccRows) || it->code != code) return {};
  return encode(it->ucs, 0);
}

// An unknown or empty code gives a default Selector, not an error.
Selector SelectorFor(std::string_view set_code) {
  // The one-character codes, which every field uses, without a search.
  if (set_code.size() == 1) {
    switch (set_code.front()) {
      case '1': case 's': return {Marc8Table::kLatin, 0};
      case '2': case 'g': return {Marc8Table::kGreekSymbols, 0};
      case '3': case 'b': return {Marc8Table::kSubscripts, 0};
      case '4': case 'p': return {Marc8Table::kSuperscripts, 0};
      case '5': return {Marc8Table::kBasicHebrew, 0};
      case '6': return {Marc8Table::kBasicCyrillic, 0};
      case ':': return {Marc8Table::kExtendedCyrillic, 0};
      case '7': return {Marc8Table::kBasicArabic, 0};
      case ';': return {Marc8Table::kExtendedArabic, 0};
      case '8': return {Marc8Table::kBasicGreek, 0};
      case '9': return {Marc8Table::kEacc, 0};
      default: return {};
    }
  }
  // The final octet tells most rows apart without a comparison of the whole.
  for (const SelectorRow& row : kSelectors) {
    // The whole comparison is still needed: "(2" and ")2" agree in length and last octet but
    // differ in shift.
    if (row.code.size() == set_code.size() && row.code.back() == set_code.back() && row.code == set_code) {
      return row.selector;
    }
  }
  return {};
}

}  // namespace marc::convert
