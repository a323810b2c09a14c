/*
 * Cuts delimited lists, converts between octets and hexadecimal digits, and rewrites OCLC control
 * numbers, all octet by octet and without regard to the locale. The functions share no state. The
 * two hexadecimal converters and the number normalizer check the input's length first, so an
 * overlong input throws before any output is built.
 */
#include "util/text_utils.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>

#include "util/overflow.h"

namespace marc {
namespace {

constexpr const char* kErrorSource = "UtliMiscNonUtf8";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

std::optional<unsigned> hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return std::nullopt;
}

// Reads `pair` as a hexadecimal number up to its first non-digit.
unsigned hex_pair_value(std::string_view pair) {
  unsigned value = 0;
  for (char c : pair) {
    const auto digit = hex_digit_value(c);
    if (!digit) break;
    value = value * 16 + *digit;
  }
  return value;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Both names are searched for because "OCOLC" does not contain "OCLC". A longer prefix that holds
// either name passes too.
bool names_oclc(std::string_view prefix) {
  std::string upper(prefix);
  std::ranges::transform(upper, upper.begin(), ascii_upper);
  return upper.find("OCLC") != std::string::npos || upper.find("OCOLC") != std::string::npos;
}

}  // namespace

void SplitAtDelimiter(std::string& sText, std::string& sHead, std::string_view sDelimiter) {
  // Searching for an empty delimiter would match at 0 and remove nothing, so a splitting loop
  // would never end; it counts as not found instead.
  const std::size_t at = sDelimiter.empty() ? std::string::npos : sText.find(sDelimiter);
  if (at == std::string::npos) {
    // Through a temporary, so that one string passed for both ends up as the head.
    std::string head = std::move(sText);
    sText.clear();
    sHead = std::move(head);
    return;
  }
  std::string head = sText.substr(0, at);
  sText.erase(0, at + sDelimiter.size());
  sHead = std::move(head);
}

std::string HexPairsToText(std::string_view sHex) {
  util::CheckInt16(sHex.size(), kErrorSource);
  std::string text;
  // Rounded up because an odd last digit makes an octet of its own: 3 digits give 2 octets.
  text.reserve((sHex.size() + 1) / 2);
  for (std::size_t i = 0; i < sHex.size(); i += 2)
    text.push_back(static_cast<char>(hex_pair_value(sHex.substr(i, 2))));
  return text;
}

std::string TextToHex(std::string_view sText) {
  util::CheckInt16(sText.size(), kErrorSource);
  std::string hex;
  hex.reserve(sText.size() * 2);
  for (char c : sText) {
    // Where char is signed, an octet above 7F would otherwise give a negative index into the digit
    // table.
    const auto octet = static_cast<unsigned char>(c);
    hex.push_back(kHexDigits[octet >> 4]);
    hex.push_back(kHexDigits[octet & 0x0F]);
  }
  return hex;
}

std::string NormalizeOclcNumber(std::string_view sNumber, bool bLeadingZeroes,
                                bool bAlphabeticPrefix, bool bOcolcPrefix) {
  util::CheckInt16(sNumber.size(), kErrorSource);
  std::string_view rest = sNumber;
  // A ")" at position 0 leaves no prefix to test and is accepted. Without any ")" the name test is
  // skipped, and letters such as "ocm" simply drop out with the other non-digits.
  if (const std::size_t paren = rest.find(')'); paren != std::string_view::npos) {
    if (paren > 0 && !names_oclc(rest.substr(0, paren))) return std::string(sNumber);
    rest.remove_prefix(paren + 1);
  }

  std::string digits;
  std::ranges::copy_if(rest, std::back_inserter(digits), is_digit);
  // The number is kept as digits: its size decides the prefix, so a number of
  // any length is handled without converting it.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  // For zeros only, the search above finds nothing and the minimum becomes the full size, so
  // everything was erased.
  if (digits.empty()) return std::string(sNumber);

  constexpr std::size_t kShortDigits = 8;   // up to 99999999: "ocm"
  constexpr std::size_t kMiddleDigits = 9;  // up to 999999999: "ocn"
  if (bLeadingZeroes && digits.size() < kShortDigits) digits.insert(0, kShortDigits - digits.size(), '0');

  std::string result = bOcolcPrefix ? "(OCoLC)" : "";
  if (bAlphabeticPrefix) {
    // Padding stops at 8 digits, so it cannot change the prefix. With all three options on,
    // "(OCoLC)12345" becomes "(OCoLC)ocm00012345".
    if (digits.size() <= kShortDigits)
      result += "ocm";
    else if (digits.size() == kMiddleDigits)
      result += "ocn";
    else
      result += "on";
  }
  return result + digits;
}

}  // namespace marc
