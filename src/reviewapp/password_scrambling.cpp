/*
 * Turns a password into a row of numbers and back. Both directions walk the row in the same
 * rhythm: the shift changes sign at each character and starts afresh after the marker, so a change
 * to one loop must be matched in the other. Undoing the filling needs no key, because the marker
 * holds the true length and the password stands at the end of the coded characters.
 */
#include "reviewapp/password_scrambling.h"

#include <array>
#include <optional>
#include <vector>

#include "reviewapp/reviewapp_internal.h"
#include "util/text_utils.h"

namespace marc::reviewapp {
namespace {

constexpr int kShift = 5;
constexpr int kMarkerBase = 70;
constexpr std::size_t kCodedLength = 10;
constexpr std::size_t kMarkerPosition = 4;  // the marker stands before the fifth character
constexpr std::string_view kLongMark = " FC";
constexpr int kLastCounter = 8;

constexpr std::array<std::string_view, 6> kKeyStrings = {
    "5142k7pd3&M", "&r#*Hgpw47+", "mj52q,Y84%!", "7?4kWnbuE35", "t8%27kF'/?%", "uB3Q61?pWD&",
};

// Counters 1 to 5 take rows 0 to 4, and those from 6 up share the last row. A counter of 0 would
// index outside the table, so the caller steps it first.
std::string key_for(int counter) {
  const std::size_t row = counter >= 6 ? 5 : static_cast<std::size_t>(counter - 1);
  std::string key(kKeyStrings[row]);
  // For an even counter the key starts at its sixth character.
  if (counter % 2 == 0) key = key.substr(5) + key.substr(0, 5);
  return key;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number of the stored row: an optional minus and digits, nothing else.
std::optional<int> read_number(std::string_view text) {
  std::size_t i = text.size() > 0 && text.front() == '-' ? 1 : 0;
  // Refuses an empty text and a lone minus; at most six digits keep the value well within an int.
  if (i == text.size() || text.size() - i > 6) return std::nullopt;
  int value = 0;
  for (; i < text.size(); ++i) {
    if (!is_digit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return text.front() == '-' ? -value : value;
}

}  // namespace

std::string ScramblePassword(std::string_view password, int& counter) {
  if (password.empty()) return "";
  ++counter;
  const std::string key = key_for(counter);
  if (counter > kLastCounter) counter = 0;

  const std::string_view trimmed = TrimBlanks(password);
  const std::size_t length = trimmed.size();
  std::string coded(trimmed);
  if (length < kCodedLength) {
    const std::string filled = key + coded;
    // With an 11-character key, "abc" gives 14 characters; the last 10 are 7 of the key and then
    // "abc".
    coded = filled.substr(filled.size() - kCodedLength);
  }

  std::string stored;
  bool subtract = false;
  for (std::size_t i = 0; i < coded.size(); ++i) {
    if (i == kMarkerPosition) {
      stored += std::to_string(kMarkerBase + static_cast<int>(length)) + " ";
      // The fourth character was lowered, and the fifth is lowered too: the marker breaks the
      // alternation.
      subtract = true;
    }
    // Through unsigned char a byte above 127 counts as 128 to 255, not as a negative number.
    const int code = static_cast<unsigned char>(coded[i]);
    stored += std::to_string(subtract ? code - kShift : code + kShift);
    stored += ' ';
    subtract = !subtract;
  }
  stored.pop_back();
  if (length > kCodedLength) stored += kLongMark;
  return stored;
}

std::string UnscramblePassword(std::string_view stored) {
  std::string_view row = TrimBlanks(stored);
  if (row.size() >= kLongMark.size() && row.substr(row.size() - kLongMark.size()) == kLongMark)
    row = TrimBlanks(row.substr(0, row.size() - kLongMark.size()));
  if (row.empty() || !is_digit(row.front()) || !is_digit(row.back()) ||
      row.find(' ') == std::string_view::npos)
    return std::string(stored);

  std::string rest(row);
  std::string number;
  std::string characters;
  int length = 0;
  bool add = false;
  for (int index = 1; !rest.empty(); ++index) {
    SplitAtDelimiter(rest, number, " ");
    const auto value = read_number(number);
    if (!value) return std::string(stored);
    if (index == static_cast<int>(kMarkerPosition) + 1) {
      length = *value - kMarkerBase;
      if (length < 0) return std::string(stored);
      add = true;
      continue;
    }
    const int code = add ? *value + kShift : *value - kShift;
    if (code < 0 || code > 255) return std::string(stored);
    characters.push_back(static_cast<char>(code));
    add = !add;
  }
  const auto wanted = static_cast<std::size_t>(length);
  // A marker of 73 means length 3, so the last 3 of 10 characters are the password. From 10 up
  // nothing was filled in.
  if (wanted >= kCodedLength || wanted >= characters.size()) return characters;
  return characters.substr(characters.size() - wanted);
}

}  // namespace marc::reviewapp
