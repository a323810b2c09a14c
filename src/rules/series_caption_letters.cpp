// Number signs and caption letters in a series numbering: "N° 5", "v. 3",
// "t. 2", "H. 4" name the number that follows and become the number marker,
// which the key later drops; letters that belong to something else (an
// initial, a Roman numeral, the "F" of "N.F.", the "S" of "n.s.") stay.
//
// Tests of one character against a written-out set ("one of ':,.])>'") find
// the empty text past the end of the work text, as a search of the set for
// it does; "a digit" and "a letter" are never the empty text.

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "rules/rule_text.h"
#include "rules/series_numbering_key.h"

namespace marc::rules {

namespace {

// Puts the number marker in place of number signs and caption letters through three separate
// passes over the text: one for a given sign, one for V and v, one for a given set of letters.
// Each pass edits its own copy from right to left, so a replacement leaves the positions still to
// be visited where they were. What happens to a letter depends on the octets beside it, on whether
// a digit follows, and on neighbouring words, which a SeriesFormReader supplies and the word lists
// classify. Upper-case letters go first under stricter tests, and lower-case ones are then judged
// in the text that leaves.
constexpr auto npos = std::string::npos;

// The octet at 0-based `at` as a one-octet text, "" past the end.
std::string_view octet_at(std::string_view text, std::size_t at) {
  return at < text.size() ? text.substr(at, 1) : std::string_view();
}

// An empty octet counts as a member, so a caller that needs a real character there has to test for
// it separately.
bool one_of(std::string_view set, std::string_view octet) {
  return octet.empty() || set.find(octet.front()) != std::string_view::npos;
}
bool is_digit(std::string_view octet) { return !octet.empty() && IsDigit(octet.front()); }
// ASCII letters only. An octet of a longer UTF-8 character is 0x80 or above and is neither letter
// nor digit here.
bool is_letter(std::string_view octet) {
  return !octet.empty() && (IsAsciiUpper(octet.front()) || IsAsciiLower(octet.front()));
}
char upper(char c) { return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
// Expects an upper-cased letter; a lower-case one gives false.
bool is_folge_letter(char c) { return c == 'F' || c == 'P' || c == 'S'; }

// Looks at the letters alone, not at their order: "IIX" passes, and so does an empty word.
bool all_roman_letters(std::string_view word) {
  for (const char c : word) {
    if (std::string_view("IVXLCDMivxlcdm").find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Words equal to "V" are passed over, since that V may be the caption letter itself; the first
// other word decides. "V. XII" is therefore Roman and "V. 3" is not. A text with no word other
// than "V" keeps the initial true.
bool starts_with_roman_numeral(const SeriesFormReader& reader, std::string_view text) {
  bool roman = true;
  reader.ForEachWord(text, 0, [&roman](std::string_view word) {
    if (word == "V") return true;
    roman = all_roman_letters(word);
    return false;
  });
  return roman;
}

// The text before 0-based `end`, trimmed, ends with `c`.
bool trimmed_head_ends_with(std::string_view text, std::size_t end, char c) {
  const std::string_view head = TrimRight(text.substr(0, end));
  return !head.empty() && head.back() == c;
}

// `position` is the 1-based place of the letter. In "N.F. 2" the F is at index 2, so position is
// 3: the word after is read from index 4, past the full stop, and the word before from the text
// ahead of index 2. True when exactly one of the two neighbours qualifies; two qualifying
// neighbours cancel out.
bool is_list_word_at(const SeriesFormReader& reader, std::size_t position, std::string_view work,
                     SeriesWordList first, SeriesWordList second) {
  const std::string after = reader.FirstWord(work, position + 1);
  const bool f1 = !after.empty() && InSeriesWordList(first, after);
  bool f2 = false;
  // A comma right before the letter cuts it off from the preceding word, which then does not
  // count.
  if (position >= 2 && !trimmed_head_ends_with(work, position - 1, ',')) {
    const SeriesFormReader::WordBefore before = reader.LastWord(work, position - 1);
    if (before.more) {
      f2 = InSeriesWordList(first, before.last);
    } else if (!before.last.empty()) {
      // A preceding word that stands alone must also be absent from the second list; with more
      // words ahead of it, the first list is enough.
      f2 = InSeriesWordList(first, before.last) && !InSeriesWordList(second, before.last);
    }
  }
  return f1 != f2;
}

}  // namespace

// A sign behind N or n, with or without a full stop or colon between, becomes the marker together
// with that letter: in "N.° 5" everything before the blank is replaced. Elsewhere the sign
// generally gives way to its comparison form.
std::string NormalizeNumberSign(const SeriesKeyText& text, std::string_view work,
                                std::string_view sign) {
  std::string t(work);
  // Also guards the loop: an empty sign would match at every position, and a sign longer than the
  // text would make the start position wrap around.
  if (sign.empty() || sign.size() > t.size() || t.find(sign) == npos) return t;
  const bool superscript_zero = sign == text.signs.superscript_zero;
  const std::string form = NormOfAnyLength(text.path, sign);
  const std::string& marker = text.lists.number_marker;
  const std::size_t g = sign.size();
  // From the last position to the first; a change at a position leaves
  // every earlier one as it was.
  for (std::size_t start = t.size() - g;;) {
    const std::size_t a = t.rfind(sign, start);
    if (a == npos) break;
    const char before = a > 0 ? t[a - 1] : '\0';
    if (a == 0) {
      t.replace(a, g, form);
    } else if (before == 'N' || before == 'n') {
      t.replace(a - 1, g + 1, marker);
    } else if (before == '.' || before == ':') {
      if (a >= 2 && (t[a - 2] == 'n' || t[a - 2] == 'N')) {
        t.replace(a - 2, g + 2, marker);
      } else {
        t.replace(a, g, form);
      }
    } else if (before == '8' && superscript_zero) {
      t.erase(a, g);  // 8⁰, the octavo format
    } else if (!superscript_zero) {
      // A superscript zero behind any other character stays as it is; only the other signs are
      // turned into their form here.
      t.replace(a, g, form);
    }
    if (a == 0) break;
    start = a - 1;
  }
  return t;
}

bool StartsWithRomanNumeral(const recordstore::TextPath& path, std::string_view text) {
  return starts_with_roman_numeral(SeriesFormReader(path, text), text);
}

// Takes the same 1-based position as the helper, and builds a reader for this one question.
bool IsListWordAtPosition(const recordstore::TextPath& path, std::size_t position,
                          std::string_view work, SeriesWordList first, SeriesWordList second) {
  return is_list_word_at(SeriesFormReader(path, work), position, work, first, second);
}

// Handles the letter V alone, "V" before "v" when upper_case_first is set and only "v" otherwise.
// The lower-case pass accepts more: "v3" and "-v. 3" can be marked, "V3" and "-V. 3" cannot.
std::string RemoveSeriesCaptionWords(const SeriesKeyText& text, std::string_view work,
                                     bool upper_case_first) {
  std::string w(work);
  const SeriesFormReader reader(text.path, work);
  const std::string& marker = text.lists.number_marker;
  // Whether the text begins with a Roman numeral, asked again only after a
  // change.
  std::uint64_t version = 0;
  // The largest value differs from version 0, so the first call computes the answer.
  std::uint64_t roman_version = std::numeric_limits<std::uint64_t>::max();
  bool roman = false;
  const auto begins_roman = [&] {
    if (roman_version != version) {
      roman = starts_with_roman_numeral(reader, w);
      roman_version = version;
    }
    return roman;
  };
  std::string letters = upper_case_first ? "Vv" : "v";
  for (const char letter : letters) {
    const bool v_pass = letter == 'v';
    if (w.find_first_of("Vv") == npos || w.size() <= 1 || (w.size() == 2 && w[1] == '.')) continue;
    const std::size_t n = w.size();
    std::size_t last_digit = w.find_last_of("0123456789");
    // n stays the length at the start of the pass. This holds even if the marker changes the
    // length, because only indexes below the last replacement are still read as candidates.
    for (std::size_t c = n; c-- > 0;) {
      // A letter at the very end has nothing to caption and is left.
      if (w[c] != letter || c + 1 == n) continue;
      if (c > 0) {
        const char p = w[c - 1];
        if (std::string_view(";.,({<[ ").find(p) != std::string_view::npos) {
          // "3 V 5": a volume letter between two numbers is left alone.
          if (!v_pass && c >= 2 && IsDigit(w[c - 2]) && octet_at(w, c + 1) == " " &&
              is_digit(octet_at(w, c + 2))) {
            continue;
          }
        } else if (!(p == '-' && v_pass)) {
          continue;
        }
      }
      const std::string_view x1 = octet_at(w, c + 1);
      const std::string_view x2 = octet_at(w, c + 2);
      const std::string_view x3 = octet_at(w, c + 3);
      const std::string_view x4 = octet_at(w, c + 4);
      // kMark and kReplace both put the marker in; only kMark also demands a digit somewhere after
      // the letter.
      enum class Outcome { kLeave, kMark, kReplace } outcome = Outcome::kLeave;
      if (v_pass && is_digit(x1)) {
        outcome = Outcome::kMark;
      } else if (x1 == " ") {
        if (v_pass &&
            (is_digit(x2) || (x2 == "." && ((x3 == " " && is_digit(x4)) || is_digit(x3))))) {
          outcome = Outcome::kMark;
        } else if (!one_of("0123456789.", x2)) {
          // x2 is neither a digit, a full stop nor the end of the text here, so a word follows; a
          // caption word there makes the letter redundant even without a later digit.
          if (InSeriesWordList(SeriesWordList::kSeriesCaptionWords, reader.FirstWord(w, c + 2))) {
            outcome = Outcome::kReplace;
          }
        } else {
          outcome = Outcome::kMark;
        }
      } else if (x1 == ".") {
        if (v_pass) {
          const SeriesFormReader::WordBefore before = reader.LastWord(w, c);
          // Words come in upper-case form, hence the test for 'V' even in the lower-case pass. A
          // lone caption word with V in front of "v." keeps the letter.
          const bool caption = !before.more && !before.last.empty() && before.last.front() == 'V' &&
                               InSeriesWordList(SeriesWordList::kSeriesCaptionWords, before.last);
          outcome = caption ? Outcome::kLeave : Outcome::kMark;
        } else if (begins_roman() || (c > 0 && w[c - 1] == '.')) {
          outcome = Outcome::kLeave;
        } else if (is_letter(x2) && x3 != ".") {
          outcome = Outcome::kMark;
        } else {
          const bool caption_after =
              InSeriesWordList(SeriesWordList::kSeriesCaptionWords, reader.FirstWord(w, c + 2));
          // At the start of the text nothing precedes the letter, so only a caption word after it
          // can confirm the marker.
          if (c == 0) {
            outcome = caption_after ? Outcome::kMark : Outcome::kLeave;
          } else if (InSeriesWordList(SeriesWordList::kSeriesCaptionWords,
                                      reader.LastWord(w, c).last)) {
            outcome = Outcome::kLeave;
          } else {
            // "2. V. 3": a number with a full stop before the letter.
            const std::string_view b = Trim(std::string_view(w).substr(0, c));
            const std::string_view a = Trim(Tail(w, c + 2));
            const bool numbered = b.size() >= 2 && b.back() == '.' && IsDigit(b[b.size() - 2]) &&
                                  !a.empty() && IsDigit(a.front());
            outcome = numbered ? Outcome::kLeave : Outcome::kMark;
          }
        }
      }
      if (outcome == Outcome::kLeave) continue;
      // A mark with no digit after it ends the pass for this letter, so occurrences further left
      // stay too.
      if (outcome == Outcome::kMark && (last_digit == npos || last_digit < c)) break;
      w.replace(c, 1, marker);
      ++version;
      // Keeps last_digit on the same digit: a marker of three octets moves it from 5 to 7. With an
      // empty marker the unsigned sum wraps round to one less, which is right as well.
      if (last_digit != npos && last_digit > c) last_digit += marker.size() - 1;
      if (w.empty()) break;
    }
  }
  return Trimmed(w);
}

// `letters` may be given in either case; both spellings are derived from it. With upper_case_first
// unset, upper-case letters in the text are never candidates.
std::string ResolveCaptionLetters(const SeriesKeyText& text, std::string_view letters,
                                  std::string_view work, bool upper_case_first) {
  std::string w(work);
  const SeriesFormReader reader(text.path, work);
  const std::string& marker = text.lists.number_marker;
  std::string upper_letters(letters);
  std::string lower_letters(letters);
  for (char& c : upper_letters) c = upper(c);
  for (char& c : lower_letters) c = IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;

  // A scan for one letter depends only on the text and the pass: one that
  // changed nothing need not run again until the text changes.
  std::uint64_t version = 0;
  std::array<std::uint64_t, 256> unchanged_at{};

  // At the start a caption word must follow the letter; anywhere else the word before it must not
  // be a caption word.
  const auto context_mark = [&](std::size_t a) {
    if (a == 0) {
      // The caption letters are among the caption words.
      return InSeriesWordList(SeriesWordList::kSeriesCaptionWords, reader.FirstWord(w, a + 2));
    }
    return !InSeriesWordList(SeriesWordList::kSeriesCaptionWords, reader.LastWord(w, a).last);
  };
  const auto begins_with_digit = [](const std::string& word) {
    return !word.empty() && IsDigit(word.front());
  };

  // Treats every occurrence of one letter, from the right. digit_seen makes sure a letter is
  // considered only when a digit stands somewhere after it.
  const auto scan = [&](char c, bool first_pass) {
    const std::size_t n = w.size();
    if (n < 3) return;
    const char cu = upper(c);
    bool digit_seen = false;
    for (std::size_t a = n; a-- > 0;) {
      if (IsDigit(w[a])) {
        digit_seen = true;
        continue;
      }
      if (!digit_seen || w[a] != c) continue;
      const std::size_t position = a + 1;
      // A letter tied to a neighbouring word of these lists belongs to a series designation and
      // stays. S is asked twice, against the new-series and the hors-series words.
      if (is_folge_letter(cu) &&
          is_list_word_at(reader, position, w, SeriesWordList::kNewSeriesWords,
                          SeriesWordList::kSeriesWords)) {
        continue;
      }
      if (cu == 'S' && is_list_word_at(reader, position, w, SeriesWordList::kHorsSeriesWords,
                                       SeriesWordList::kSeriesWords)) {
        continue;
      }
      if (cu == 'H' && is_list_word_at(reader, position, w, SeriesWordList::kSeriesWords,
                                       SeriesWordList::kHorsSeriesWords)) {
        continue;
      }
      if (cu == 'N' && is_list_word_at(reader, position, w, SeriesWordList::kSeriesWords,
                                       SeriesWordList::kNewSeriesWords)) {
        continue;
      }
      const std::string_view before = a > 0 ? octet_at(w, a - 1) : std::string_view();
      const std::string_view x = octet_at(w, a + 1);
      // Behind an opening bracket the letter must also be followed by one of the listed signs or
      // the end of the text. A letter behind a hyphen or another letter is not examined.
      const bool examined = a == 0 ||
                            (!before.empty() && std::string_view("[({<").find(before) != npos &&
                             one_of(":,.])>", x)) ||
                            before == "." || before == "," || before == ":" || before == " ";
      if (!examined) continue;
      enum class Outcome { kLeave, kMark, kSeries } outcome = Outcome::kLeave;
      const std::string_view b = Trim(std::string_view(w).substr(0, a));
      // "T 5" stays in the upper-case pass, whereas "t 5" is marked in the lower-case one.
      if (x == " ") {
        outcome = first_pass ? Outcome::kLeave : Outcome::kMark;
      } else if (is_letter(x)) {
        outcome = Outcome::kLeave;
      } else if (x == ":" || x == ",") {
        if (!first_pass) {
          outcome = begins_with_digit(reader.FirstWord(w, a + 2)) || context_mark(a)
                        ? Outcome::kMark
                        : Outcome::kLeave;
        }
      } else if (x == ".") {
        if (begins_with_digit(reader.FirstWord(w, a + 2))) {
          // With "T. 5" nothing precedes the letter and it is marked. For the D of "J. D. 5", b is
          // "J.", long enough to be an initial with its full stop, so the next test decides.
          if (position <= 2 || b.size() <= 1 || b.back() != '.') {
            outcome = Outcome::kMark;
          } else {
            // "J. D. 5": an initial before the letter.
            outcome = is_letter(b.substr(b.size() - 2, 1)) ? Outcome::kLeave : Outcome::kMark;
          }
        } else if (!first_pass) {
          outcome = Outcome::kMark;
        } else {
          const std::string_view r2 = Trim(Tail(w, a + 2));
          const std::string_view r2_first = octet_at(r2, 0);
          const std::string_view r2_second = octet_at(r2, 1);
          if (is_letter(r2_first)) {
            // "A. B. 3" looks like a row of initials, so the A stays; a longer word after the full
            // stop lets the letter be marked.
            outcome = r2_second == "." ? Outcome::kLeave : Outcome::kMark;
          } else if (is_digit(r2_first) && r2_second == "." && is_folge_letter(cu)) {
            outcome = Outcome::kSeries;  // "F. 2." of a Folge
          } else if (a > 0 && b.size() > 1 && b.back() == '.' &&
                     is_letter(b.substr(b.size() - 2, 1))) {
            outcome = Outcome::kLeave;
          } else if (a > 0 && b.size() > 1 && b.back() == '.' && IsDigit(b[b.size() - 2]) &&
                     is_folge_letter(cu)) {
            outcome = Outcome::kSeries;
          } else {
            outcome = context_mark(a) ? Outcome::kMark : Outcome::kLeave;
          }
        }
      }
      if (outcome == Outcome::kLeave) continue;
      ++version;
      if (outcome == Outcome::kSeries) {
        // Takes the letter and its full stop together; kSeries is chosen only when x is ".", so
        // both octets exist. The blanks keep SER a word of its own.
        w.replace(a, 2, " SER ");
        continue;
      }
      w.replace(a, 1, marker);
      if (a == 0 || w.empty()) return;
    }
  };

  const auto run_pass = [&](const std::string& pass_letters, bool first_pass) {
    // Results of an earlier pass do not hold for this one, so all slots are reset to a value no
    // version reaches.
    unchanged_at.fill(std::numeric_limits<std::uint64_t>::max());
    const std::size_t n = w.size();
    // Bounded by the starting length as well as the current one, so a text that grows under
    // replacement cannot prolong the walk. The order in which letters first occur sets the order
    // of the scans.
    for (std::size_t i = 0; i < n && i < w.size(); ++i) {
      const char c = w[i];
      if (pass_letters.find(c) == npos) continue;
      const auto slot = static_cast<unsigned char>(c);
      if (unchanged_at[slot] == version) continue;
      const std::uint64_t before = version;
      scan(c, first_pass);
      // If a scan for "t" at version 0 changes nothing, later "t"s are skipped until another
      // letter's replacement raises the version to 1.
      if (version == before) unchanged_at[slot] = version;
    }
  };

  if (upper_case_first) {
    run_pass(upper_letters, true);
    run_pass(lower_letters, false);
  } else {
    run_pass(lower_letters, false);
  }
  return Trimmed(w);
}

}  // namespace marc::rules
