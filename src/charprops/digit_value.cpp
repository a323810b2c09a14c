#include <array>

#include "charprops/char_properties.h"
#include "charprops/charprops_internal.h"

namespace marc::charprops {
namespace {

// The keys of one script's digits and the key of its zero. Within each range
// the last octet runs without a carry, so key minus zero key is the value.
struct DigitRow {
  std::uint32_t first;
  std::uint32_t last;
  std::uint32_t zero;
};

inline constexpr DigitRow kDigitTable[] = {
    {0x30, 0x39, 0x30},                  // ASCII
    {0xD9A0, 0xD9A9, 0xD9A0},            // Arabic-Indic
    {0xDBB0, 0xDBB9, 0xDBB0},            // Extended Arabic-Indic
    {0xE0A5A6, 0xE0A5AF, 0xE0A5A6},      // Devanagari
    {0xE0A7A6, 0xE0A7AF, 0xE0A7A6},      // Bengali
    {0xE0A9A6, 0xE0A9AF, 0xE0A9A6},      // Gurmukhi
    {0xE0ABA6, 0xE0ABAF, 0xE0ABA6},      // Gujarati
    {0xE0ADA6, 0xE0ADAF, 0xE0ADA6},      // Oriya
    {0xE0AFA6, 0xE0AFAF, 0xE0AFA6},      // Tamil
    {0xE0B1A6, 0xE0B1AF, 0xE0B1A6},      // Telugu
    {0xE0B3A6, 0xE0B3AF, 0xE0B3A6},      // Kannada
    {0xE0B5A6, 0xE0B5AF, 0xE0B5A6},      // Malayalam
    {0xE0B990, 0xE0B999, 0xE0B990},      // Thai
    {0xE0BB90, 0xE0BB99, 0xE0BB90},      // Lao
    {0xE0BCA0, 0xE0BCA9, 0xE0BCA0},      // Tibetan
    {0xE18180, 0xE18189, 0xE18180},      // Myanmar
    {0xE18DA9, 0xE18DB1, 0xE18DA8},      // Ethiopic: one to nine, zero is U+1368
    {0xE19FA0, 0xE19FA9, 0xE19FA0},      // Khmer
    {0xE1A090, 0xE1A099, 0xE1A090},      // Mongolian
};

constexpr bool digit_rows_sound() {
  std::uint32_t previous_last = 0;
  for (const auto& row : kDigitTable) {
    if (row.first > row.last || row.first < row.zero || row.last - row.zero > 9) return false;
    if (row.first <= previous_last && previous_last != 0) return false;
    previous_last = row.last;
  }
  return true;
}
static_assert(digit_rows_sound());

}  // namespace

int digit_value(std::string_view category, std::int64_t key) {
  if (category != "Nd") return 0;
  const auto k = table_key(key);
  if (!k) return 0;
  for (const auto& row : kDigitTable)
    if (*k >= row.first && *k <= row.last) return static_cast<int>(*k - row.zero);
  return 0;
}

}  // namespace marc::charprops
