/*
 * Normalizes standard numbers by field tag, tests check digits and converts ISBNs between ten and
 * thirteen digits. The check and the conversions first remove hyphens, and the conversions then
 * take the leading run of number characters. One helper computes the ISBN-13 check digit for both
 * the test and the conversion to thirteen digits. The conversions do not verify the old check
 * digit; they drop it and compute a new one.
 */
#include "rules/standard_numbers.h"

#include "recordstore/character_tests.h"
#include "recordstore/octet_string.h"
#include "rules/rule_text.h"

namespace marc::rules {

namespace {

constexpr std::string_view kNumberCharacters = "0123456789X-";

int value_of(char c) { return IsDigit(c) ? c - '0' : 0; }

// The text up to its first character that is not a digit, "X" or "-".
std::string_view number_part(std::string_view text) {
  return text.substr(0, std::min(text.size(), text.find_first_not_of(kNumberCharacters)));
}

std::string without_hyphens(std::string_view text) { return RemoveIn(text, "-"); }

// Used after characters have been filtered out, which can leave blanks side by side or at the
// ends: "12 - 34" becomes "12  34" and then "12 34".
std::string folded_trimmed(std::string_view text) {
  return std::string(Trim(recordstore::RemoveRepeatedCharacters(text, " ")));
}

// The check digit of the first twelve digits of an ISBN-13.
char isbn13_check(std::string_view body) {
  int sum = 0;
  for (std::size_t i = 0; i < 12; ++i) sum += value_of(body[i]) * (i % 2 == 0 ? 1 : 3);
  // The outer remainder turns 10 into 0 when the sum is a multiple of ten. For 978030640615 the
  // sum is 93, so the digit is 7.
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

}  // namespace

std::string NormalizeStandardNumber(const recordstore::TextPath& path, std::string_view tag,
                                    std::string_view text) {
  constexpr std::string_view kLettersDigitsBlank = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
  if (tag == "010" || tag == "020") {
    const std::string upper = recordstore::SafeUCase(path, text);
    return folded_trimmed(KeepIn(Trim(upper), kLettersDigitsBlank));
  }
  if (tag == "022") {
    const std::string upper = recordstore::SafeUCase(path, text);
    std::string kept = KeepIn(Trim(upper), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789- ");
    for (char& c : kept) {
      // The hyphen becomes a blank instead of vanishing, so "0317-8471" gives "0317 8471".
      if (c == '-') c = ' ';
    }
    return folded_trimmed(kept);
  }
  if (tag == "035") {
    const std::string upper = recordstore::SafeUCase(path, text);
    std::string_view number = Trim(upper);
    if (number.starts_with("(")) {
      // Only a closed prefix is dropped: "(ABC)123" gives "123", while "(ABC123" stays whole.
      if (const auto close = number.find(')'); close != std::string_view::npos) {
        number = Trim(number.substr(close + 1));
      }
    }
    return std::string(number);
  }
  return std::string(Trim(text));
}

bool CheckISXN(const recordstore::TextPath& path, std::string_view number) {
  const std::string s = without_hyphens(recordstore::SafeUCase(path, number));
  const std::size_t n = s.size();
  if (n != 8 && n != 10 && n != 13) return false;
  if (s.front() == 'M') {
    // Digits only after the M, as before an ISBN's check character: a letter
    // O where a 0 belongs is no valid number.
    if (!AllDigits(std::string_view(s).substr(1))) return false;
    // The letter M counts 3, weighted 3.
    int sum = 9;
    // The weights go on as 1, 3, 1 after the M: M230671187 sums to 80 and passes.
    for (std::size_t i = 1; i < 10 && i < n; ++i) sum += value_of(s[i]) * (i % 2 == 1 ? 1 : 3);
    return sum % 10 == 0;
  }
  const char check = s.back();
  if (check != 'X' && !IsDigit(check)) return false;
  // A check character stands only after digits.
  if (!AllDigits(std::string_view(s).substr(0, n - 1))) return false;
  if (n == 13) return check == isbn13_check(s);
  int sum = check == 'X' ? 10 : value_of(check);
  // Weights fall from n to 2, and the check character counts once: 03178471 gives 120 + 1 = 121, a
  // multiple of 11.
  for (std::size_t i = 0; i + 1 < n; ++i) sum += value_of(s[i]) * static_cast<int>(n - i);
  return sum % 11 == 0;
}

std::string ConvertISBN13To10(std::string_view isbn13) {
  const std::string s(number_part(without_hyphens(isbn13)));
  // Only numbers under 978 have a ten-digit form; other input comes back unchanged, hyphens
  // included.
  if (s.size() < 13 || !s.starts_with("978")) return std::string(isbn13);
  const std::string body = s.substr(3, 9);
  int sum = 0;
  for (std::size_t j = 0; j < 9; ++j) sum += value_of(body[j]) * static_cast<int>(10 - j);
  const int c = 11 - sum % 11;
  // The value runs from 1 to 11. For body 030640615 the sum is 130, the remainder 9 and the digit
  // 2.
  const char check = c == 10 ? 'X' : c == 11 ? '0' : static_cast<char>('0' + c);
  return body + check;
}

std::string ConvertISBN10To13(std::string_view isbn10) {
  const std::string whole = without_hyphens(isbn10);
  const std::string_view s = number_part(whole);
  // Text after the number, such as a qualifier, is kept and put back after the new check digit.
  const std::string_view tail = std::string_view(whole).substr(s.size());
  std::string body;
  if (s.size() == 10) body = "978" + std::string(s.substr(0, 9));
  else if (s.size() == 9) body = "9780" + std::string(s.substr(0, 8));
  else return whole;
  body += isbn13_check(body);
  return body + std::string(tail);
}

}  // namespace marc::rules
