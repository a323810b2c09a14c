/*
 * Builds the starting text of a 006, 007 or 008 and reads or replaces octet ranges in such a text.
 * The functions keep no state between calls and hand back new strings. A change never lengthens
 * the text, so an empty field needs its default first: on an empty text every change gives
 * nothing.
 */
#include "recordstore/fixed_fields.h"

#include <algorithm>
#include <span>

#include "recordstore/leader_008.h"
#include "recordstore/octet_string.h"
#include "util/marc_error.h"

namespace marc::recordstore {

namespace {

struct Default007 {
  char category;  // 007/00, category of material
  int blanks;
  int fills;      // fill characters after the blanks
};

// Sorted by category. Motion pictures and remote-sensing images end in
// positions that are filled rather than left blank.
constexpr Default007 kDefaults007[] = {
    {'a', 8, 0},  {'c', 14, 0}, {'d', 6, 0},  {'f', 10, 0}, {'g', 9, 0},
    {'h', 13, 0}, {'k', 6, 0},  {'m', 17, 6}, {'o', 2, 0},  {'q', 2, 0},
    {'r', 9, 2},  {'s', 14, 0}, {'t', 2, 0},  {'v', 9, 0},  {'z', 2, 0},
};
constexpr int kOther007Blanks = 14;

// The comparison is strict, so a category entered twice fails as well as one out of order; the
// binary search in default_007 relies on this order.
constexpr bool sorted_by_category(std::span<const Default007> t) {
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (t[i - 1].category >= t[i].category) return false;
  }
  return true;
}
static_assert(sorted_by_category(kDefaults007));

std::string default_007(std::string_view new_value) {
  if (new_value.size() == 1) {
    const auto it =
        std::ranges::lower_bound(kDefaults007, new_value[0], {}, &Default007::category);
    if (it != std::end(kDefaults007) && it->category == new_value[0]) {
      // The category's own position is among the blanks: 'm' gives 17 blanks and 6 fills, 23
      // octets in all, with 007/00 still blank.
      return std::string(static_cast<std::size_t>(it->blanks), ' ')
          .append(static_cast<std::size_t>(it->fills), '|');
    }
  }
  return std::string(kOther007Blanks, ' ');
}

}  // namespace

bool IsFixedFieldTag(std::string_view tag) {
  return tag == "006" || tag == "007" || tag == "008";
}

std::string FixedFieldDefault(std::string_view tag, std::string_view new_value,
                              std::string_view format_letter, std::string_view today_yymmdd) {
  if (tag == "006") return std::string(18, ' ');
  if (tag == "007") return default_007(new_value);
  if (tag == "008") {
    // The six-digit date, then blanks to the 008's length.
    return std::string(today_yymmdd).append(Fixed008Length(format_letter) - 6, ' ');
  }
  return {};
}

std::string FixedFieldValue(std::string_view text, int position, int length) {
  if (position < 0 || length < 0)
    throw MarcError(kErrInvalidProcedureCall, "GetFixedField", "Invalid procedure call or argument");
  const auto start = static_cast<std::size_t>(position);
  // Tested before substr, which throws for a start past the end. A length running over is merely
  // cut: position 6, length 5 in 8 octets gives 2.
  if (start >= text.size()) return {};
  return std::string(text.substr(start, static_cast<std::size_t>(length)));
}

std::optional<std::string> ChangedFixedFieldText(std::string_view text, int position, int length,
                                                 std::string_view value, bool utf8) {
  if (position < 0 || length < 1) return std::nullopt;
  const auto start = static_cast<std::size_t>(position);
  const auto count = static_cast<std::size_t>(length);
  if (start + count > text.size()) return std::nullopt;
  std::string fitted(CutWhole(value, count, utf8));
  // CutWhole may give fewer than `count` octets; the blanks ensure that the whole range is
  // overwritten.
  fitted.resize(count, ' ');
  std::string changed(text);
  Overwrite(changed, start, fitted, utf8);
  return changed;
}

}  // namespace marc::recordstore
