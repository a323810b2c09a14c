#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Row types and lookups shared by the property tables of this folder.
namespace marc::charprops {

// Keys from `first` to `last`, both included, give `code`. A single key is a
// row whose ends are equal.
struct CategoryRow {
  std::uint32_t first;
  std::uint32_t last;
  std::string_view code;
};

// One key and the text it maps to.
struct MappingRow {
  std::uint32_t key;
  std::string_view text;
};

constexpr bool ascending_and_disjoint(std::span<const CategoryRow> table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].first > table[i].last) return false;
    if (i > 0 && table[i - 1].last >= table[i].first) return false;
  }
  return true;
}

constexpr bool strictly_ascending(std::span<const MappingRow> table) {
  for (std::size_t i = 1; i < table.size(); ++i)
    if (table[i - 1].key >= table[i].key) return false;
  return true;
}

// The code of the row that holds `key`, or "" when none does.
constexpr std::string_view find_code(std::span<const CategoryRow> table, std::uint32_t key) {
  // The first row starting after the key; the one before it is the only candidate.
  auto it = std::ranges::upper_bound(table, key, {}, &CategoryRow::first);
  if (it == table.begin()) return {};
  --it;
  return key <= it->last ? it->code : std::string_view{};
}

// The text of the row whose key equals `key`, or nothing.
constexpr std::optional<std::string_view> find_text(std::span<const MappingRow> table,
                                                    std::uint32_t key) {
  auto it = std::ranges::lower_bound(table, key, {}, &MappingRow::key);
  if (it == table.end() || it->key != key) return std::nullopt;
  return it->text;
}

// Keys are never negative and never above 0xFFFFFFFF; anything else matches no row.
constexpr std::optional<std::uint32_t> table_key(std::int64_t key) {
  if (key < 0 || key > 0xFFFFFFFF) return std::nullopt;
  return static_cast<std::uint32_t>(key);
}

}  // namespace marc::charprops
