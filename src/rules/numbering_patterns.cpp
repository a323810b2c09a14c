#include "rules/numbering_patterns.h"

#include <array>

#include "recordstore/character_tests.h"
#include "recordstore/octet_string.h"
#include "rules/roman_numerals.h"
#include "rules/rule_text.h"

namespace marc::rules {

namespace {

constexpr auto npos = std::string_view::npos;

// Removes the first `drop` octets of each occurrence of `pattern` for as
// long as one is left.
void fold(std::string& w, std::string_view pattern, std::size_t drop) {
  for (auto p = w.find(pattern); p != npos; p = w.find(pattern)) w.erase(p, drop);
}

bool is_upper_category(std::string_view category) { return category == "Lu" || category == "Lt"; }
bool is_digit_category(std::string_view category) {
  return category == "Nd" || category == "Nl" || category == "No";
}

// UTF-8: every character visited once from the first, a replaced one
// becoming the single octet "0" or "A".
void replace_characters_utf8(const recordstore::TextPath& path, std::string& w) {
  recordstore::CharacterJudge& judge = *path.judge;
  const auto is_lower_at = [&](std::size_t at, std::size_t end) {
    return at < end && judge.Category(recordstore::Utf8CharAt(w, at)) == "Ll";
  };
  for (std::size_t p = 0; p < w.size();) {
    const std::string_view ch = recordstore::Utf8CharAt(w, p);
    const std::size_t length = ch.size();
    const std::string category = judge.Category(ch);
    char replacement = 0;
    if (is_digit_category(category)) {
      replacement = '0';
    } else if (is_upper_category(category)) {
      bool lower_before = false;
      if (p > 0) {
        // The character whose first octet stands at or before p - 1.
        std::size_t before = p - 1;
        while (before > 0 && (static_cast<unsigned char>(w[before]) & 0xC0) == 0x80) --before;
        lower_before = is_lower_at(before, w.size());
      }
      if (!lower_before && !is_lower_at(p + length, w.size())) replacement = 'A';
    }
    if (replacement != 0) {
      w.replace(p, length, 1, replacement);
      p += 1;
    } else {
      p += length;
    }
  }
}

// 8-bit sets: ASCII letters from the last to the first, then digits.
void replace_characters_8bit(const recordstore::TextPath& path, std::string& w) {
  for (std::size_t p = w.size(); p-- > 0;) {
    if (!IsAsciiUpper(w[p])) continue;
    const bool lower_before = p > 0 && IsAsciiLower(w[p - 1]);
    bool lower_after = false;
    if (p + 1 < w.size()) {
      lower_after = p == 0 ? recordstore::CharCategory(path, std::string_view(w).substr(1)) == "Ll"
                           : IsAsciiLower(w[p + 1]);
    }
    if (!lower_before && !lower_after) w[p] = 'A';
  }
  for (char& c : w) {
    if (IsDigit(c)) c = '0';
  }
}

}  // namespace

std::string ReduceSeriesNumberingToPattern1(const recordstore::TextPath& path,
                                            std::string_view numbering) {
  std::string w = Norm(path, numbering);
  if (w.empty()) return {};
  constexpr std::array<std::pair<std::string_view, std::size_t>, 3> kNewSeries = {
      {{"N F ", 4}, {"NEW SER ", 8}, {"NOUV SER ", 9}}};
  for (const auto& [prefix, from] : kNewSeries) {
    if (w.starts_with(prefix)) {
      w = Trimmed(Tail(w, from));
      break;
    }
  }
  if (w.ends_with(" ETC")) w = Trimmed(std::string_view(w).substr(0, w.size() - 4));
  for (char& c : w) {
    if (IsDigit(c)) c = '0';
  }
  fold(w, "0 0", 2);
  w = recordstore::RemoveRepeatedCharacters(w, "0");
  if (w.size() > 4 && w.ends_with(" ETC")) w.resize(w.size() - 4);
  if (IsThisARomanNumeral(path, w)) return "R";
  return w;
}

std::string ReduceSeriesNumberingToPattern2(const recordstore::TextPath& path,
                                            std::string_view numbering) {
  std::string w(numbering);
  const std::string u = recordstore::SafeUCase(path, w);
  if (u.ends_with(" ETC.")) {
    w = Trimmed(std::string_view(w).substr(0, w.size() >= 4 ? w.size() - 4 : 0));
    if (w.ends_with(",")) w = Trimmed(std::string_view(w).substr(0, w.size() - 1));
  }
  constexpr std::array<std::pair<std::string_view, std::size_t>, 7> kNewSeries = {{
      {"N.F.", 4},
      {"N. F.", 5},
      {"NEW SER.", 8},
      {"NEW SER ", 8},
      {"NOUV.SER.", 9},
      {"NOUV SER ", 9},
      {"NOUV. SER.", 10},
  }};
  for (const auto& [prefix, from] : kNewSeries) {
    if (u.starts_with(prefix)) {
      w = Trimmed(Tail(w, from));
      break;
    }
  }
  if (IsThisARomanNumeral(path, w)) return "R";
  if (path.utf8) replace_characters_utf8(path, w);
  else replace_characters_8bit(path, w);
  fold(w, "0 0", 2);
  fold(w, "0-0", 2);
  fold(w, "0,0", 2);
  fold(w, "0, 0", 3);
  fold(w, "0.0", 2);
  w = recordstore::RemoveRepeatedCharacters(w, "0");
  w = recordstore::RemoveRepeatedCharacters(w, "A");
  if (w.ends_with("A.")) w = Trimmed(std::string_view(w).substr(0, w.size() - 1));
  if (w.ends_with("0.")) w = Trimmed(std::string_view(w).substr(0, w.size() - 1));
  return w;
}

}  // namespace marc::rules
