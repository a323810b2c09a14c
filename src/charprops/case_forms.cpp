/*
 * Maps a character to its lower or upper case by a binary search for its key in a sorted table; a
 * character without a row comes back as it was.
 */
#include <iterator>

#include "charprops/char_properties.h"
#include "charprops/charprops_internal.h"

namespace marc::charprops {
namespace {

#include "charprops/case_tables.inc"

static_assert(std::size(kLowerCaseTable) == 696);
static_assert(std::size(kUpperCaseTable) == 706);
// find_text searches by halves, so a row out of order could hide others from it.
static_assert(strictly_ascending(kLowerCaseTable));
static_assert(strictly_ascending(kUpperCaseTable));

std::string case_form(std::span<const MappingRow> table, std::int64_t key, std::string_view utf8) {
  const auto k = table_key(key);
  if (!k) return std::string(utf8);
  const auto mapped = find_text(table, *k);
  return std::string(mapped ? *mapped : utf8);
}

}  // namespace

std::string lower_case_form(std::int64_t key, std::string_view utf8) {
  return case_form(kLowerCaseTable, key, utf8);
}

std::string upper_case_form(std::int64_t key, std::string_view utf8) {
  return case_form(kUpperCaseTable, key, utf8);
}

}  // namespace marc::charprops
