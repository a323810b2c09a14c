#include "rules/numbering_patterns.h"

#include <algorithm>
#include <array>

#include "charobject/char_codec.h"
#include "recordstore/character_tests.h"
#include "recordstore/octet_string.h"
#include "rules/roman_numerals.h"
#include "rules/rule_text.h"

namespace marc::rules {

namespace {

constexpr auto npos = std::string_view::npos;

// Removes the first `drop` octets of each occurrence of `pattern`, from the
// front, for as long as one is left: "0 0 0" becomes "0". The pattern is a
// "0", a separator without a "0", and a "0"; `drop` covers the first "0"
// and the separator. The "0" a removal leaves where the occurrence began is
// an octet that was there before, so no occurrence can begin in front of
// it: one pass that skips the dropped octets and reads on from that "0"
// gives what removing occurrence after occurrence from the front gives, in
// time linear in the text. The text kept moves down over the dropped
// octets, never over text still to be searched.
void fold(std::string& w, std::string_view pattern, std::size_t drop) {
  std::size_t at = w.find(pattern);
  if (at == npos) return;
  std::size_t kept = at;         // w[0, kept) is the text folded so far
  std::size_t from = at + drop;  // w[from, end) is the text still to read
  for (at = w.find(pattern, from); at != npos; at = w.find(pattern, from)) {
    std::copy(w.data() + from, w.data() + at, w.data() + kept);
    kept += at - from;
    from = at + drop;
  }
  std::copy(w.data() + from, w.data() + w.size(), w.data() + kept);
  w.resize(kept + w.size() - from);
}

bool is_upper_category(std::string_view category) { return category == "Lu" || category == "Lt"; }
bool is_digit_category(std::string_view category) {
  return category == "Nd" || category == "Nl" || category == "No";
}

// UTF-8: every character visited once from the first, a replaced one
// becoming the single octet "0" or "A". The text as changed so far is
// `changed` followed by the rest of `w` from the character visited, so a
// replacement costs no move of what follows it.
void replace_characters_utf8(const recordstore::TextPath& path, std::string& w) {
  recordstore::CharacterJudge& judge = *path.judge;
  const std::string_view text(w);
  std::string changed;
  changed.reserve(w.size());
  // Whether the character before the one at `p` is a small letter. It
  // begins at the last octet of `changed` that is no continuation octet and
  // is as long as that octet says, so in ill-formed text it may reach into
  // the text not yet visited.
  const auto lower_before = [&](std::size_t p) {
    if (changed.empty()) return false;
    std::size_t before = changed.size() - 1;
    while (before > 0 && charobject::is_continuation(static_cast<unsigned char>(changed[before]))) {
      --before;
    }
    const std::size_t length = recordstore::Utf8LeadLength(static_cast<unsigned char>(changed[before]));
    if (before + length <= changed.size()) {
      return judge.Category(std::string_view(changed).substr(before, length)) == "Ll";
    }
    std::string ch = changed.substr(before);
    ch.append(text.substr(p, length - ch.size()));
    return judge.Category(ch) == "Ll";
  };
  for (std::size_t p = 0; p < text.size();) {
    const std::string_view ch = recordstore::Utf8CharAt(text, p);
    const std::size_t length = ch.size();
    const std::string category = judge.Category(ch);
    char replacement = 0;
    if (is_digit_category(category)) {
      replacement = '0';
    } else if (is_upper_category(category)) {
      const bool lower_after =
          p + length < text.size() && judge.Category(recordstore::Utf8CharAt(text, p + length)) == "Ll";
      if (!lower_after && !lower_before(p)) replacement = 'A';
    }
    if (replacement != 0) changed += replacement;
    else changed += ch;
    p += length;
  }
  w = std::move(changed);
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
