#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "charobject/char_codec.h"
#include "charprops/char_properties.h"
#include "charprops/charprops_internal.h"

namespace marc::charprops {
namespace {

#include "charprops/category_tables.inc"
#include "charprops/later_mark_tables.inc"

static_assert(ascending_and_disjoint(kCategoryTable0000));
static_assert(ascending_and_disjoint(kCategoryTable0080));
static_assert(ascending_and_disjoint(kCategoryTable0200));
static_assert(ascending_and_disjoint(kCategoryTable0903));
static_assert(ascending_and_disjoint(kCategoryTable1E00));
static_assert(ascending_and_disjoint(kCategoryTable2000));
static_assert(ascending_and_disjoint(kCategoryTable2F00));
static_assert(ascending_and_disjoint(kCategoryTable3280));
static_assert(ascending_and_disjoint(kCategoryTableA3B3));
static_assert(ascending_and_disjoint(kCategoryTableFD00));
static_assert(ascending_and_disjoint(kCategoryTableFF01));
static_assert(ascending_and_disjoint(kLaterMarkTable));

// Each table takes the keys from its first key up to the next table's. Runs of
// one category never cross these bounds, so the tables are searched apart.
struct CategoryTable {
  std::uint32_t first_key;
  std::span<const CategoryRow> rows;
};

constexpr std::array kCategoryTables = {
    CategoryTable{0x00, kCategoryTable0000},
    CategoryTable{0x80, kCategoryTable0080},      // 0x80-0xC27F: no character, no row
    CategoryTable{0xC880, kCategoryTable0200},    // U+0200
    CategoryTable{0xE0A483, kCategoryTable0903},  // U+0903
    CategoryTable{0xE1B880, kCategoryTable1E00},  // U+1E00
    CategoryTable{0xE28080, kCategoryTable2000},  // U+2000
    CategoryTable{0xE2BC80, kCategoryTable2F00},  // U+2F00
    CategoryTable{0xE38A80, kCategoryTable3280},  // U+3280
    CategoryTable{0xEA8EB3, kCategoryTableA3B3},  // U+A3B3
    CategoryTable{0xEFB480, kCategoryTableFD00},  // U+FD00
    CategoryTable{0xEFBC81, kCategoryTableFF01},  // U+FF01 and every four-octet key
};

constexpr bool rows_inside_their_tables() {
  for (std::size_t i = 0; i < kCategoryTables.size(); ++i) {
    const auto& table = kCategoryTables[i];
    if (table.rows.empty() || table.rows.front().first < table.first_key) return false;
    if (i + 1 < kCategoryTables.size() &&
        table.rows.back().last >= kCategoryTables[i + 1].first_key)
      return false;
  }
  return true;
}
static_assert(rows_inside_their_tables());

}  // namespace

std::string_view CategoryDataVersion() { return kCategoryDataVersion; }

std::string_view general_category(std::int64_t key) {
  const auto k = table_key(key);
  if (!k) return {};
  auto next = std::ranges::upper_bound(kCategoryTables, *k, {}, &CategoryTable::first_key);
  // The first table starts at key 0, so some table always takes the key.
  --next;
  return find_code(next->rows, *k);
}

bool is_nonspacing_mark(std::string_view utf8) { return general_category(charobject::utf8_key(utf8)) == "Mn"; }

bool begins_with_combining_mark(std::string_view utf8) {
  if (utf8.empty()) return false;
  const std::size_t length = charobject::read_utf8(utf8, 0).length;
  if (length == 0) return false;
  const std::uint32_t key = charobject::utf8_key(utf8.substr(0, length));
  std::string_view category = general_category(key);
  // A mark that Unicode added later is no less a mark.
  if (category.empty()) category = find_code(kLaterMarkTable, key);
  return category == "Mn" || category == "Mc" || category == "Me";
}

}  // namespace marc::charprops
