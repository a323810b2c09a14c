// The date sort key of a heading's $d, and the era marks and qualifiers
// that the chronological key of a $y shares with it.

#include "rules/date_sort_keys.h"

#include <array>

#include "recordstore/character_tests.h"
#include "recordstore/octet_string.h"
#include "rules/rule_text.h"
#include "util/false_warnings.h"

namespace marc::rules {

namespace {

constexpr auto npos = std::string_view::npos;

// When `text` holds `mark`: a comma straight before ", " + mark is removed,
// else one straight before the mark is blanked; true when the mark occurs.
bool take_mark(std::string& text, std::string_view mark) {
  // The mark itself stays in the text for SortingFormStripQualifiers to take out; only the comma
  // changes, so "500, B.C." becomes "500 B.C.".
  if (text.find(mark) == npos) return false;
  const std::string spaced = ", " + std::string(mark);
  // GCC 12 warns falsely of the string copy it inlines here (see util/false_warnings.h).
  MARC_FALSE_WARNING_OFF("-Wrestrict")
  if (const auto p = text.find(spaced); p != npos) {
    text.erase(p, 1);
  } else if (const auto q = text.find("," + std::string(mark)); q != npos) {
    text[q] = ' ';
  }
  MARC_FALSE_WARNING_ON
  return true;
}

// Looser than the test in SortingFormEraFlags, which wants a blank before "BC": here "44BC" counts
// as well.
bool holds_bc_mark(std::string_view text) {
  return text.find("B.C.") != npos || text.find("B. C.") != npos || text.find("BC") != npos;
}

// Drops leading characters up to the first digit, trimming as it goes;
// nothing left gives "0000".
void skip_to_digit(std::string& part) {
  // `rest` is a view into `part`, so `part` is assigned only at the end and from a fresh string.
  // An empty `part` stays empty here and is filled to "0000" later.
  std::string_view rest = part;
  while (!rest.empty() && !IsDigit(rest.front())) {
    rest = Trim(rest.substr(1));
    if (rest.empty()) {
      part = "0000";
      return;
    }
  }
  if (rest.size() != part.size()) part = std::string(rest);
}

// Cuts a part longer than four characters to four and gives the month-day
// piece of the rest, "00" otherwise.
std::string split_month_day(const recordstore::TextPath& path, std::string& part) {
  // The length of the piece varies: "1900" gives two digits, "00", while "1900 JAN 5" gives four,
  // "0105".
  if (part.size() <= 4) return "00";
  const std::string_view rest = Trim(std::string_view(part).substr(4));
  std::string piece = rest.empty() ? std::string("00") : SfdSortingFormDExtension(path, rest);
  // Cut only after the piece is made, because `rest` looks into `part`.
  part.resize(4);
  return piece;
}

std::string digits_of(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (IsDigit(c)) digits.push_back(c);
  }
  return digits;
}

// The century phrase of a $d: "20TH CENT" becomes "1900-1999".
void expand_centuries(const recordstore::TextPath& path, std::string& t) {
  const auto blank = t.rfind(' ');
  if (blank == npos) return;
  const std::string last = Norm(path, std::string_view(t).substr(blank + 1));
  if (last != "CENT" && last != "CENTURY" && last != "CENTURIES") return;
  const std::string head(Trim(std::string_view(t).substr(0, blank)));
  std::int64_t first = 0;
  std::int64_t second = 0;
  if (const auto hyphen = head.find('-'); hyphen != npos) {
    // The Nth century begins at year (N-1)*100, hence the one less: "16TH-18TH CENTURIES" gives 15
    // and 17, and from them "1500-1799".
    first = LeadingValue(std::string_view(head).substr(0, hyphen)) - 1;
    second = LeadingValue(Trim(std::string_view(head).substr(hyphen + 1))) - 1;
  } else {
    first = second = LeadingValue(head) - 1;
  }
  t = LastOfZeroFilled(NumberText(first) + "00", 4) + "-" +
      LastOfZeroFilled(NumberText(second) + "99", 4);
}

}  // namespace

EraFlags SortingFormEraFlags(std::string& text) {
  EraFlags flags;
  flags.bc = take_mark(text, "B.C.") || take_mark(text, "B. C.");
  // The blank in front keeps the end of a word such as "ABC" from counting as a mark.
  if (!flags.bc && text.find(" BC") != npos) {
    flags.bc = true;
    if (const auto p = text.find(", BC"); p != npos) text.erase(p, 1);
  }
  constexpr std::array<std::string_view, 4> kCommonEra = {"C.E.", "C. E.", "A.D.", "A. D."};
  for (const std::string_view mark : kCommonEra) {
    if (take_mark(text, mark)) {
      flags.ad = true;
      break;
    }
  }
  if (flags.bc && !flags.ad) {
    // A mark that stands only after the hyphen covers both years: "500-400 B.C." leaves `ad`
    // false.
    if (const auto hyphen = text.find('-'); hyphen != npos) {
      const std::string_view view(text);
      flags.ad = !holds_bc_mark(view.substr(hyphen + 1)) && holds_bc_mark(view.substr(0, hyphen));
    }
  }
  return flags;
}

std::string SortingFormStripQualifiers(std::string_view text) {
  std::string t(text);
  // Longer marks stand before the ones they contain: were "B.C." taken out of "B.C.E." first, "E."
  // would be left behind. A blank replaces each mark so that its neighbours do not run together.
  constexpr std::array<std::string_view, 10> kEraMarks = {
      "B.C.E.", "B. C. E.", "BCE", "B.C.", "B. C.", "C.E.", "C. E.", "A.D.", "A. D.", " AD"};
  for (const std::string_view mark : kEraMarks) {
    if (t.find(mark) != npos) t = recordstore::ReplaceCharacters(t, mark, " ");
  }
  // The list below wants a blank on one side of "CA.", so "CA.1850" at the very start is caught
  // only here.
  if (t.starts_with("CA.")) t = std::string(Trim(std::string_view(t).substr(3)));
  constexpr std::array<std::string_view, 7> kQualifiers = {
      " CA.", "CA. ", " APPROXIMATELY", " ACTIVE", "ACTIVE ", " FL.", "FL. "};
  for (const std::string_view qualifier : kQualifiers) {
    if (t.find(qualifier) != npos) t = recordstore::ReplaceCharacters(t, qualifier, " ");
  }
  t = RemoveIn(t, "()[]{}");
  if (!t.empty() && (t.back() == ',' || t.back() == '.')) {
    t.pop_back();
    t = std::string(Trim(t));
  }
  return std::string(Trim(recordstore::RemoveRepeatedCharacters(t, " ")));
}

std::string SfdSortingFormDExtension(const recordstore::TextPath& path,
                                     std::string_view month_and_day) {
  if (month_and_day.empty()) return {};
  std::string_view word = month_and_day;
  std::string_view day = "00";
  if (const auto blank = month_and_day.find(' '); blank != npos) {
    word = month_and_day.substr(0, blank);
    day = month_and_day.substr(blank + 1);
  }
  constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // Three letters decide, so "JAN" and "JANUARY" both give "01"; a word that matches no month
  // leaves "00".
  const std::string letters = Norm(path, word).substr(0, 3);
  std::string month = "00";
  for (std::size_t m = 0; m < kMonths.size(); ++m) {
    if (letters == kMonths[m]) month = LastOfZeroFilled(NumberText(static_cast<int>(m) + 1), 2);
  }
  return month + LastOfZeroFilled(NumberText(LeadingValue(day)), 2);
}

std::string SfdSortingFormD(const recordstore::TextPath& path, std::string_view text) {
  std::string s = recordstore::SafeUCase(path, text);
  // The flags must be read before the qualifiers go, because stripping removes the marks they rest
  // on. Centuries are expanded after it, when "20TH CENT." has lost its full stop and ends in the
  // word looked for.
  const EraFlags flags = SortingFormEraFlags(s);
  std::string t = SortingFormStripQualifiers(s);
  expand_centuries(path, t);

  std::string start;
  std::string end;
  if (const auto hyphen = t.find('-'); hyphen != npos) {
    start = Norm(path, std::string_view(t).substr(0, hyphen));
    end = Norm(path, std::string_view(t).substr(hyphen + 1));
  } else {
    start = Norm(path, t);
    // A single date serves as both start and end, so "1900" gives "190000D809900".
    end = t;
  }
  // An open start takes the end year: "-1980" is keyed as if it began in 1980.
  if (start.empty()) start = end;
  // Both parts must begin with their year before split_month_day, which takes the first four
  // characters as the year.
  skip_to_digit(start);
  skip_to_digit(end);
  const std::string start_month_day = split_month_day(path, start);
  const std::string end_month_day = split_month_day(path, end);
  // Both parts are four characters at most by now.
  start = LastOfZeroFilled(digits_of(start), 4);
  end = LastOfZeroFilled(digits_of(end), 4);

  std::string start_piece;
  std::string end_piece;
  char letter = 'D';
  if (flags.bc) {
    const std::int64_t v = LeadingValue(start);
    // Subtracting makes the larger B.C. year file first: 500 gives "000099499", 44 gives
    // "000099955". Year 0 shares the value of 1 B.C., the last B.C. start.
    start_piece = v == 0 ? std::string("000099998") : "0000" + LastOfZeroFilled(NumberText(99999 - v), 5);
    // "C" files before "D", so of two ranges with the same B.C. start the one ending in the common
    // era, the later end, comes first. "44 B.C.-14" gives "00009995500C998500".
    if (flags.ad) {
      end_piece = LastOfZeroFilled(NumberText(9999 - LeadingValue(end)), 4);
      letter = 'C';
    } else {
      // No subtraction is needed, since a smaller B.C. year is already the later one.
      end_piece = LastOfZeroFilled(end, 8);
    }
  } else {
    // "0000" is the prefix of B.C. starts, so a common-era start of zero, as from "1ST CENT", is
    // raised to "0001" to file after them.
    start_piece = start == "0000" ? std::string("0001") : start;
    // The later end gets the smaller number: 1980 gives "8019", 1950 gives "8049". The open end of
    // "1900-" counts as zero, gives "9999" and files after both.
    end_piece = LastOfZeroFilled(NumberText(9999 - LeadingValue(end)), 4);
  }
  return start_piece + start_month_day + letter + end_piece + end_month_day;
}

}  // namespace marc::rules
