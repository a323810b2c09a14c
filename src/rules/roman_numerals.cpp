/*
 * Converts Roman numerals to numbers and back, and combines the two to decide whether a text is a
 * Roman numeral. RomanNumberValue reads leniently, so its result alone proves little.
 * IsThisARomanNumeral therefore rebuilds the spellings of that value from the decade functions and
 * accepts only an exact match. "IC" reads as 99 but is refused, because 99 is rebuilt as XCIX,
 * XCVIIII, LXXXXIX or LXXXXVIIII.
 */
#include "rules/roman_numerals.h"

#include <array>
#include <limits>

#include "rules/rule_text.h"

namespace marc::rules {

namespace {

int letter_value(char c) {
  switch (c) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
  }
}

// Digit d written with the letters of its decade: one, five and ten.
std::string subtractive(int d, char one, char five, char ten) {
  if (d == 4) return {one, five};
  if (d == 9) return {one, ten};
  std::string letters;
  if (d >= 5) letters.push_back(five);
  letters.append(static_cast<std::size_t>(d % 5), one);
  return letters;
}

// Nothing is subtracted here, so 4 gives IIII and 9 gives VIIII; for other digits the result
// equals that of subtractive.
std::string additive(int d, char one, char five) {
  std::string letters;
  if (d >= 5) letters.push_back(five);
  letters.append(static_cast<std::size_t>(d % 5), one);
  return letters;
}

int digit(std::int32_t value, std::int32_t unit) {
  if (value < 0) return 0;
  return static_cast<int>((value / unit) % 10);
}

}  // namespace

// Reads from the right, subtracting a letter smaller than the largest seen so far: XIV goes 5, 4,
// 14. Blanks are skipped, and any other unknown character makes the whole result 0. The result can
// be negative, as for IIIIIIV, which gives -1.
std::int32_t RomanNumberValue(std::string_view text) {
  std::int64_t total = 0;
  int largest = 0;
  for (std::size_t p = text.size(); p-- > 0;) {
    if (text[p] == ' ') continue;
    const int value = letter_value(text[p]);
    if (value == 0) return 0;
    if (value < largest) {
      total -= value;
    } else {
      total += value;
      largest = value;
    }
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(total > kMax ? kMax : total);
}

std::string RomanThousands(std::int32_t value) {
  return value < 1000 ? std::string() : std::string(static_cast<std::size_t>(value / 1000), 'M');
}
std::string RomanHundreds(std::int32_t value) { return subtractive(digit(value, 100), 'C', 'D', 'M'); }
std::string RomanHundredsAdditive(std::int32_t value) { return additive(digit(value, 100), 'C', 'D'); }
std::string RomanTens(std::int32_t value) { return subtractive(digit(value, 10), 'X', 'L', 'C'); }
std::string RomanTensAdditive(std::int32_t value) { return additive(digit(value, 10), 'X', 'L'); }
std::string RomanUnits(std::int32_t value) { return subtractive(digit(value, 1), 'I', 'V', 'X'); }
std::string RomanUnitsAdditive(std::int32_t value) { return additive(digit(value, 1), 'I', 'V'); }

bool IsThisARomanNumeral(const recordstore::TextPath& path, std::string_view text) {
  const std::string form = Norm(path, text);
  const std::int32_t v = RomanNumberValue(form);
  // Stops empty texts, texts with a foreign character and sums that fall to zero or below.
  if (v < 1) return false;
  const std::string thousands = RomanThousands(v);
  // A numeral is at least as long as its thousands; a longer text cannot match.
  if (thousands.size() > form.size()) return false;
  const std::array<std::string, 2> hundreds = {RomanHundreds(v), RomanHundredsAdditive(v)};
  const std::array<std::string, 2> tens = {RomanTens(v), RomanTensAdditive(v)};
  const std::array<std::string, 2> units = {RomanUnits(v), RomanUnitsAdditive(v)};
  // Each decade chooses its style separately, so a mixed form such as XCVIIII is accepted too.
  for (const std::string& h : hundreds) {
    for (const std::string& x : tens) {
      for (const std::string& u : units) {
        if (form == thousands + h + x + u) return true;
      }
    }
  }
  return false;
}

}  // namespace marc::rules
