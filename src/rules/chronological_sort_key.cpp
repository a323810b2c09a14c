// The chronological sort key of a subject heading's $y.

#include <array>

#include "recordstore/character_tests.h"
#include "recordstore/octet_string.h"
#include "rules/date_sort_keys.h"
#include "rules/rule_text.h"

namespace marc::rules {

namespace {

constexpr auto npos = std::string_view::npos;

bool begins_with_digit(std::string_view text) { return !text.empty() && IsDigit(text.front()); }
bool begins_with_non_zero_digit(std::string_view text) {
  return !text.empty() && IsNonZeroDigit(text.front());
}

std::string four(std::int64_t number) { return LastOfZeroFilled(NumberText(number), 4); }

// 1-based position of the first " TO ", 0 when there is none.
std::size_t first_to(std::string_view text) {
  const auto p = text.find(" TO ");
  return p == npos ? 0 : p + 1;
}

std::string first_word(std::string_view text) {
  return std::string(text.substr(0, text.find(' ')));
}

// The first word of `text` that begins with a digit 1-9, "" when none does.
std::string first_numbered_word(std::string_view text) {
  std::size_t p = 0;
  while (p < text.size()) {
    const auto end = text.find(' ', p);
    const std::string_view word = text.substr(p, end == npos ? npos : end - p);
    if (begins_with_non_zero_digit(word)) return std::string(word);
    if (end == npos) break;
    p = end + 1;
  }
  return {};
}

// One century n as a range of years: the 20th gives "1900-1999"; under
// B.C. the 5th gives "0500-0401", its first and last year.
std::string century_years(std::int64_t n, const EraFlags& flags) {
  if (flags.bc) return four(n * 100) + "-" + four((n - 1) * 100 + 1);
  if (n == 1) return "0001-0099";
  return LastOfZeroFilled(NumberText(n - 1) + "00", 4) + "-" + four((n - 1) * 100 + 99);
}

// The finished key of a range of centuries, first and second being the
// century numbers less one: "16TH-18TH" gives "1500D8200".
std::string century_range_key(std::int64_t first, std::int64_t second, const EraFlags& flags) {
  if (flags.bc) {
    // The range starts in the first year of its first century B.C.; it ends
    // in the last year of its second century, of the common era when the
    // text marks one.
    const std::string start = "0000" + four(9999 - std::max<std::int64_t>(first + 1, 0) * 100);
    if (flags.ad) return start + "C" + four(9999 - (std::max<std::int64_t>(second, 0) * 100 + 99));
    return start + "D0000" + four(std::max<std::int64_t>(second, 0) * 100 + 1);
  }
  const std::string start = first == 0 ? std::string("0001")
                                       : LastOfZeroFilled(NumberText(first) + "00", 4);
  return start + "D" + four(9999 - (second * 100 + 99));
}

// The range "A-B" keyed as centuries, blanks around its last "-" dropped.
std::string century_range(std::string_view t, const EraFlags& flags) {
  const auto hyphen = t.rfind('-');
  return century_range_key(LeadingValue(Trim(t.substr(0, hyphen))) - 1,
                           LeadingValue(Trim(t.substr(hyphen + 1))) - 1, flags);
}

// `t` with the last `joint` replaced by "-", both sides trimmed.
bool join_at_last(std::string& t, std::string_view joint) {
  const auto p = t.rfind(joint);
  if (p == npos) return false;
  t = Trimmed(std::string_view(t).substr(0, p)) + "-" + Trimmed(Tail(t, p + joint.size()));
  return true;
}

}  // namespace

bool SortingFormDigitFollows(std::string_view text, std::size_t position) {
  if (position < 1) return false;
  const std::size_t at = position + 4;  // 1-based
  return at > text.size() || IsNonZeroDigit(text[at - 1]);
}

bool SortingFormMonthNumber(const recordstore::TextPath& path, std::string_view text,
                            std::string& month) {
  struct Month {
    std::string_view letters;
    std::string_view full;
    std::string_view tail;
    std::string_view number;
  };
  constexpr std::array<Month, 12> kMonths = {{
      {"JAN", "JANUARY ", "UARY", "01"},   {"FEB", "FEBRUARY ", "RUARY", "02"},
      {"MAR", "MARCH ", "CH", "03"},       {"APR", "APRIL ", "IL", "04"},
      {"MAY", "MAY ", "", "05"},           {"JUN", "JUNE ", "E", "06"},
      {"JUL", "JULY ", "Y", "07"},         {"AUG", "AUGUST ", "UST", "08"},
      {"SEP", "SEPTEMBER ", "TEMBER", "09"}, {"OCT", "OCTOBER ", "OBER", "10"},
      {"NOV", "NOVEMBER ", "EMBER", "11"}, {"DEC", "DECEMBER ", "EMBER", "12"},
  }};
  month.clear();
  const Month* found = nullptr;
  for (const Month& m : kMonths) {
    if (text.substr(0, 3) == m.letters) found = &m;
  }
  if (found == nullptr) return false;
  month = std::string(found->number);
  // Only the front of the form is held against the month's name, to a few
  // octets past it: the form of a long text behind the letters is never
  // made.
  const std::string n = NormFront(path, text, found->full.size() + 8);
  if (n + " " == found->full) return true;
  const std::string x = n + std::string(found->tail) + " ";
  const int c = recordstore::CLCL(found->full, x, path.utf8);
  if (c == 0 || x[static_cast<std::size_t>(c) - 1] == ' ') return true;
  month.clear();
  return false;
}

CenturyPhraseMode SortingFormCenturyPhrase(const recordstore::TextPath& path, std::string& t,
                                           std::size_t last_blank, EraFlags& flags) {
  using Mode = CenturyPhraseMode;
  const std::string last_word(Tail(t, last_blank));
  if (Norm(path, std::string_view(last_word).substr(0, 4)) == "CENT") {
    const bool plural = last_word.starts_with("CENTURIES") || t.find(" AND ") != npos;
    t = Trimmed(std::string_view(t).substr(0, last_blank > 0 ? last_blank - 1 : 0));
    std::int64_t n = 0;
    if (!plural) {
      if (const auto d = t.rfind('-'); d != npos) {
        const std::string_view before = std::string_view(t).substr(0, d);
        const std::string word = first_numbered_word(before);
        if (!word.empty()) {
          t = word + t.substr(d);
        } else if (before.find(' ') != npos) {
          t = first_word(before) + t.substr(d + 1);
        }
      }
      const auto l = t.rfind(' ');
      const std::size_t after_blank = l == npos ? 0 : l + 1;
      if (t.find('-', after_blank) != npos) {
        t = century_range(t, flags);
        return Mode::kFinishedKey;
      }
      const std::string_view tail = Tail(t, after_blank);
      n = LeadingValue(begins_with_non_zero_digit(tail) ? tail : std::string_view(t));
    } else {
      if (!join_at_last(t, " AND ") && !join_at_last(t, " & ")) {
        const auto to = t.rfind(" TO ");
        if (to != npos && SortingFormDigitFollows(t, to + 1)) {
          join_at_last(t, " TO ");
        } else if (const auto hyphen = t.rfind('-'); hyphen != npos) {
          t = Trimmed(std::string_view(t).substr(0, hyphen)) + "-" + Trimmed(Tail(t, hyphen + 1));
        }
      }
      if (const auto blank = t.rfind(' '); blank != npos) t = t.substr(blank + 1);
      if (t.find('-') != npos) {
        t = century_range(t, flags);
        return Mode::kFinishedKey;
      }
      if (!t.empty() && !begins_with_non_zero_digit(t)) return Mode::kFinishedKey;
      n = LeadingValue(t);
    }
    // A century without a number has no years to key it by.
    if (n < 1) return Mode::kNotAPhrase;
    t = century_years(n, flags);
    return Mode::kGoOn;
  }

  // Open starts: the period runs from the earliest time to the year given.
  std::string year;
  const std::size_t to = first_to(t);
  if (t.starts_with("EARLY ")) {
    if (!SortingFormDigitFollows(t, to)) return Mode::kNotAPhrase;
    year = Trimmed(Tail(t, to + 3));
  } else if (t.starts_with("ANCIENT TO ")) {
    year = Trimmed(Tail(t, 11));
  } else if (t.starts_with("BEFORE ")) {
    year = Trimmed(Tail(t, 7));
  } else if (t.starts_with("TO ") && t.size() > 3 && IsNonZeroDigit(t[3])) {
    year = Trimmed(Tail(t, 3));
  } else if (SortingFormDigitFollows(t, to)) {
    if (HasDigit(std::string_view(t).substr(0, to - 1))) return Mode::kNotAPhrase;
    year = first_word(Trim(Tail(t, to + 3)));
  } else {
    return Mode::kNotAPhrase;
  }
  t = "9999-" + year;
  if (!flags.bc) flags.ad = true;
  flags.bc = true;
  return Mode::kGoOn;
}

std::string SfdSortingFormY(const recordstore::TextPath& path, std::string_view text) {
  std::string s = recordstore::SafeUCase(path, text);
  EraFlags flags = SortingFormEraFlags(s);
  std::string month_part;

  // A final parenthesis that is not a year may name a month and day.
  if (s.ends_with(")")) {
    if (const auto open = s.rfind(" ("); open != npos) {
      const std::string q = Norm(path, Tail(s, open + 2));
      if (!begins_with_digit(q)) {
        if (SortingFormMonthNumber(path, q, month_part)) {
          if (const auto blank = q.find(' '); blank != npos) {
            const std::string_view after = Tail(q, blank + 1);
            month_part += LastOfZeroFilled(NumberText(LeadingValue(after.substr(0, after.find(' ')))), 2);
          }
        }
        s.resize(open);
      }
    }
  }
  if (const auto open = s.rfind('('); open != npos) {
    if (open + 1 == s.size() || IsNonZeroDigit(s[open + 1])) {
      s = Trimmed(std::string_view(s).substr(0, open)) + ", " + Trimmed(Tail(s, open + 1));
    }
  }
  const std::string stripped = SortingFormStripQualifiers(s);
  std::string t = stripped;

  bool to_range = false;
  if (const auto blank = t.rfind(' '); blank != npos) {
    const CenturyPhraseMode mode = SortingFormCenturyPhrase(path, t, blank + 1, flags);
    if (mode == CenturyPhraseMode::kFinishedKey) return t;
    if (mode == CenturyPhraseMode::kGoOn) {
      to_range = true;
    } else {
      t = stripped;
      if (begins_with_digit(t)) to_range = true;
      // A year after a comma: "Revolution, 1775-1783"; a month there may
      // bring a day with it.
      for (auto comma = t.rfind(','); !to_range && comma != npos;
           comma = comma == 0 ? npos : t.rfind(',', comma - 1)) {
        // A view: the part behind each comma is looked at, not copied.
        const std::string_view after = Trim(Tail(t, comma + 1));
        if (begins_with_digit(after)) {
          t = Trimmed(Tail(t, comma + 2));
          to_range = true;
        } else if (SortingFormMonthNumber(path, after, month_part)) {
          to_range = true;
          const auto blank_in_q = after.find(' ');
          if (blank_in_q == npos) break;
          const std::string rest = Trimmed(Tail(after, blank_in_q + 1));
          const auto blank_in_rest = rest.find(' ');
          if (blank_in_rest == npos) {
            t = rest;
            break;
          }
          month_part += LastOfZeroFilled(NumberText(LeadingValue(rest.substr(0, blank_in_rest))), 2);
          const std::string later = Trimmed(Tail(rest, blank_in_rest + 1));
          t = begins_with_non_zero_digit(later) ? later : rest;
        }
      }
      for (const std::string_view joint : {std::string_view(" OF "), std::string_view(" DE ")}) {
        if (to_range) break;
        if (const auto p = t.rfind(joint); p != npos) {
          const std::string after = Trimmed(Tail(t, p + joint.size()));
          if (begins_with_digit(after)) {
            t = after;
            to_range = true;
          }
        }
      }
      if (!to_range) {
        if (SortingFormMonthNumber(path, t, month_part) && t.find(' ') != npos) {
          t = t.substr(t.find(' ') + 1);
          if (t.size() > 3 && IsNonZeroDigit(t[0]) && AllDigits(std::string_view(t).substr(1, 3))) {
            to_range = true;
          }
        }
        if (!to_range) month_part.clear();
      }
      if (!to_range) {
        const std::size_t to = first_to(t);
        if (SortingFormDigitFollows(t, to)) {
          t = Trimmed(Tail(t, to + 3));
          to_range = true;
        }
      }
      if (!to_range) return Norm(path, stripped);
    }
  } else if (!t.empty() && t.front() == '-') {
    if (!flags.bc) flags.ad = true;
    flags.bc = true;
    t = "0000" + t;
  } else if (!begins_with_digit(t)) {
    return Norm(path, s);
  }

  // The range, and a month (and day) after the start year.
  std::string start;
  std::string end;
  if (const auto hyphen = t.find('-'); hyphen == npos) {
    start = end = Norm(path, t);
  } else {
    start = Norm(path, std::string_view(t).substr(0, hyphen));
    end = Norm(path, Tail(t, hyphen + 1));
    if (end.empty()) end = "9999";
  }
  if (const auto blank = start.find(' '); blank != npos) {
    const std::string after(Tail(start, blank + 1));
    if (SortingFormMonthNumber(path, after, month_part)) {
      const std::string month_day = Trimmed(after);
      start.resize(blank);
      if (const auto b = month_day.find(' '); b != npos) {
        month_part += LastOfZeroFilled(NumberText(LeadingValue(Trim(Tail(month_day, b + 1)))), 2);
      }
    }
  }
  start = KeepIn(start, "0123456789");
  end = KeepIn(end, "0123456789");
  if (start.size() < 4) start = LastOfZeroFilled(start, 4);
  end = end.size() > 4 ? end.substr(0, 4) : LastOfZeroFilled(end, 4);

  char letter = 'D';
  if (flags.bc) {
    start = "0000" + four(9999 - LeadingValue(start));
    if (flags.ad) {
      end = four(9999 - LeadingValue(end));
      letter = 'C';
    } else {
      end = "0000" + end;
    }
  } else {
    end = four(9999 - LeadingValue(end));
  }
  std::string key = start;
  if (!month_part.empty()) key += "E" + month_part;
  key += letter;
  key += end;
  return key;
}

}  // namespace marc::rules
