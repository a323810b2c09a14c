#include "rules/thesis_note.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "recordstore/character_tests.h"
#include "recordstore/octet_string.h"
#include "rules/rule_text.h"
#include "util/yield.h"

namespace marc::rules {

namespace {

constexpr char kDelimiter = '\x1F';
constexpr auto npos = std::string_view::npos;

// Captions (comparison form of the text before "(") that name a thesis.
constexpr std::array<std::string_view, 19> kThesisWords = {
    "THESIS",          "DISSERTATION",     "INAUGURAL DISSERTATION", "DOCTORAL PROJECT",
    "DISS",            "THESE",            "THE AUTHORS THESIS",     "TESIS",
    "PROEFSKRIFT",     "THESE COMPLEMENTAIRE", "THESISE",            "THESE DE DOCTORAT DETAT",
    "INAUG DISS",      "PROEFSCHRIFT",     "HONORS THESIS",          "SENIOR THESIS",
    "THE TRANSLATORS THESIS", "THE EDITORS THESIS", "PROEFSKRIF"};

// Searched for in an upper-cased copy of the note, so in any letter case.
constexpr std::array<std::string_view, 14> kExcludedPhrases = {
    "ABSTRACT OF",  "BASED ON",         "ISSUED ALSO",  "ORIGINALLY",  "PRAESES",
    "RESPONDENT",   "REVISION OF",      "SUBMITTED TO", "THESIS STATEMENT",
    "TRANSLATION OF", "THE AUTHOR'S",   "UNDER THE TITLE", "UNDER TITLE", "WITH TITLE"};
// Each phrase begins with two capital letters: the search below looks
// phrases up by them.
static_assert(std::ranges::all_of(kExcludedPhrases, [](std::string_view phrase) {
  return phrase.size() >= 2 && phrase[0] >= 'A' && phrase[0] <= 'Z' && phrase[1] >= 'A' &&
         phrase[1] <= 'Z';
}));

constexpr std::array<std::string_view, 4> kCampusWords = {"COLUMBIA", "LINCOLN", "MADISON",
                                                          "ROLLA"};

constexpr std::array<std::string_view, 5> kSpacedCapitalDegrees = {"PH D", "M MUSIC", "D MUSIC",
                                                                   "ED D", "D MUS"};

// Month and season words accepted in front of a year.
constexpr std::array<std::string_view, 29> kWordsBeforeYear = {
    "JANUARY", "JAN",  "FEBRUARY",  "FEB",  "MARCH",   "MAR",    "APRIL",  "APR",
    "MAY",     "JUNE", "JE",        "JULY", "JY",      "AUGUST", "AUG",    "SEPTEMBER",
    "SEPT",    "SEP",  "OCTOBER",   "OCT",  "NOVEMBER", "NOV",   "DECEMBER", "DEC",
    "SPRING",  "SUMMER", "FALL",    "AUTUMN", "WINTER"};

struct MonthName {
  std::string_view word;
  std::string_view name;
  bool season;
};
constexpr std::array<MonthName, 31> kMonthNames = {{
    {"JAN", "January", false},     {"JANUARY", "January", false},
    {"FEB", "February", false},    {"FEBRUARY", "February", false},
    {"MAR", "March", false},       {"MARCH", "March", false},
    {"APR", "April", false},       {"APRIL", "April", false},
    {"MY", "May", false},          {"MAY", "May", false},
    {"JN", "June", false},         {"JUN", "June", false},
    {"JUNE", "June", false},       {"JL", "July", false},
    {"JUL", "July", false},        {"JULY", "July", false},
    {"AUG", "August", false},      {"AUGUST", "August", false},
    {"SEP", "September", false},   {"SEPT", "September", false},
    {"SEPTEMBER", "September", false}, {"OCT", "October", false},
    {"OCTOBER", "October", false}, {"NOV", "November", false},
    {"NOVEMBER", "November", false}, {"DEC", "December", false},
    {"DECEMBER", "December", false}, {"SPRING", "Spring", true},
    {"SUMMER", "Summer", true},    {"FALL", "Fall", true},
    {"AUTUMN", "Autumn", true},
}};
constexpr MonthName kWinter = {"WINTER", "Winter", true};

template <std::size_t N>
bool one_of(std::string_view word, const std::array<std::string_view, N>& words) {
  for (const std::string_view w : words) {
    if (w == word) return true;
  }
  return false;
}

const MonthName* month_name(std::string_view word) {
  for (const MonthName& m : kMonthNames) {
    if (m.word == word) return &m;
  }
  return word == kWinter.word ? &kWinter : nullptr;
}

bool ends_with(std::string_view text, char c) { return !text.empty() && text.back() == c; }

// Drops one final `c`, then trims.
std::string_view less_final(std::string_view text, char c) {
  if (ends_with(text, c)) text.remove_suffix(1);
  return Trim(text);
}

// The last occurrence of `word` in `text`, any letter case, found by
// searching on from each hit; yields once per search.
std::size_t last_occurrence(std::string_view text, std::string_view word) {
  std::size_t found = npos;
  for (std::size_t p = FindNoCase(text, word); p != npos; p = FindNoCase(text, word, p + 1)) {
    util::YieldToEvents();
    found = p;
  }
  return found;
}

// Position (0-based) of the last "--", or npos.
std::size_t last_dash_pair(std::string_view s) {
  util::YieldToEvents();
  return s.rfind("--");
}

bool first_char_in(std::string_view text, std::string_view set) {
  return !text.empty() && set.find(text.front()) != npos;
}

// The degree and miscellaneous part of the essay captions, from 0-based
// `start` of the degree part.
void essay_rule(const recordstore::TextPath& path, std::string_view degree_part, std::size_t start,
                bool prize, std::string& degree, std::string& miscellaneous) {
  const std::string_view t = less_final(Trim(Tail(degree_part, start)), ')');
  std::size_t split = t.find('-');
  if (split == npos) split = t.find(',');
  degree = t;
  if (split != npos) {
    std::string_view rest = Trim(Tail(t, split + 1));
    if (!rest.empty() && rest.front() == '-') rest = Trim(Tail(rest, 1));
    miscellaneous = recordstore::UCaseFirstWord(path, rest, false);
    degree = Trim(t.substr(0, split));
  }
  if (degree == "BA") degree = "B.A.";
  else if (degree == "BS") degree = "B.S.";
  else if (degree == "MA") degree = "M.A.";
  else if (degree == "PhB") degree = "Ph.B.";
  else if (degree == "PhD") degree = "Ph.D.";
  else if (prize && degree == "BL") degree = "B.L.";
}

// A year: four characters, "1" or "2" then three digits.
bool is_year(std::string_view text) {
  return text.size() == 4 && first_char_in(text, "12") && AllDigits(text.substr(1));
}

bool date_passes(const recordstore::TextPath& path, std::string_view date) {
  if (date.size() == 4) return is_year(date);
  const std::string form = Norm(path, date);
  if (form.size() == 4) return is_year(form);
  const std::size_t blank = form.rfind(' ');
  if (form.empty() || blank == npos) return false;
  const std::string_view view(form);
  if (one_of(view.substr(0, blank), kWordsBeforeYear)) {
    const std::string_view year = view.substr(blank + 1);
    return first_char_in(year, "12") && AllDigits(year.substr(1));
  }
  if (blank != 4) return false;
  if (!first_char_in(view, "12")) return true;
  return AllDigits(view.substr(1, 3)) && AllDigits(view.substr(5));
}

// A month name, alone or with a day after it, that ends the institution
// goes to the front of the date: "University of X, June 15" and "1990" give
// "University of X" and "June 15, 1990". Seasons count only without a day.
// The comparison form of the last three words of the text at least (all of
// it when it has fewer). In UTF-8 each character has its form on its own and
// a blank stays a blank, so the form of the text after a blank is the tail of
// the text's form; only that tail is taken.
std::string norm_of_last_words(const recordstore::TextPath& path, std::string_view text) {
  if (!path.utf8) return Norm(path, text);
  std::size_t from = text.size();
  for (int blanks = 0; blanks < 3; ++blanks) {
    const auto blank = from == 0 ? npos : text.rfind(' ', from - 1);
    if (blank == npos) return Norm(path, text);
    from = blank;
  }
  std::string form = Norm(path, text.substr(from));
  if (std::count(form.begin(), form.end(), ' ') >= 2) return form;
  return Norm(path, text);
}

void move_month_into_date(const recordstore::TextPath& path, std::string_view& institution,
                          std::string& date) {
  // Most institutions end in a word of ASCII letters after a blank; in
  // UTF-8 that word's form is the last word of the form of the whole, and
  // unless it names a month, nothing moves.
  if (path.utf8) {
    std::size_t run = institution.size();
    while (run > 0 && (IsAsciiUpper(institution[run - 1]) || IsAsciiLower(institution[run - 1]))) --run;
    if (run > 0 && run < institution.size() && institution[run - 1] == ' ' &&
        month_name(Norm(path, institution.substr(run))) == nullptr) {
      return;
    }
  }
  // Only the last two words and whether there is a third count here.
  const std::string form = norm_of_last_words(path, institution);
  std::string_view remaining(form);
  std::size_t blank = remaining.rfind(' ');
  if (blank == npos) return;
  std::string_view word = remaining.substr(blank + 1);
  std::string_view day;
  const std::int64_t value = LeadingValue(word);
  if (value > 0 && value < 32) {
    day = word;
    remaining = remaining.substr(0, blank);
    blank = remaining.rfind(' ');
    if (blank == npos) return;
    word = remaining.substr(blank + 1);
  }
  const MonthName* month = month_name(word);
  if (month == nullptr || (month->season && !day.empty())) return;
  const std::size_t at = last_occurrence(institution, word);
  if (at == npos) return;
  institution = Trim(institution.substr(0, at));
  if (!day.empty()) {
    if (const std::size_t d = last_occurrence(institution, day); d != npos) {
      institution = Trim(institution.substr(0, d));
    }
  }
  if (!institution.empty() && std::string_view(",;:").find(institution.back()) != npos) {
    institution = less_final(institution, institution.back());
  }
  std::string dated;
  dated.reserve(month->name.size() + day.size() + 3 + date.size());
  dated += month->name;
  dated += ' ';
  if (!day.empty()) {
    dated += day;
    dated += ", ";
  }
  dated += date;
  date = std::move(dated);
}

// The excluded-phrase test, ASCII letters in any case; the phrases are
// written in capitals.
bool has_excluded_phrase(std::string_view text) {
  // Only where two letters begin some phrase are the phrases beginning with
  // them compared; most notes hold no such pair at all. Index 26 stands for
  // every octet that is not a letter, and begins no phrase.
  constexpr std::size_t kNotALetter = 26;
  static constexpr std::array<std::uint8_t, 256> kLetterIndex = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t c = 0; c < 256; ++c) {
      table[c] = c >= 'A' && c <= 'Z'   ? static_cast<std::uint8_t>(c - 'A')
                 : c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a')
                                        : static_cast<std::uint8_t>(kNotALetter);
    }
    return table;
  }();
  using PairTable = std::array<std::array<std::uint16_t, kNotALetter + 1>, kNotALetter + 1>;
  static constexpr PairTable kPhrasesByPair = [] {
    PairTable table{};
    for (std::size_t i = 0; i < kExcludedPhrases.size(); ++i) {
      const std::string_view phrase = kExcludedPhrases[i];
      table[static_cast<std::size_t>(phrase[0] - 'A')][static_cast<std::size_t>(phrase[1] - 'A')] |=
          static_cast<std::uint16_t>(1u << i);
    }
    return table;
  }();
  const auto index_of = [](char c) { return kLetterIndex[static_cast<unsigned char>(c)]; };
  std::size_t next = text.empty() ? kNotALetter : index_of(text[0]);
  for (std::size_t p = 0; p + 1 < text.size(); ++p) {
    const std::size_t first = next;
    next = index_of(text[p + 1]);
    const std::string_view tail = text.substr(p);
    for (unsigned candidates = kPhrasesByPair[first][next]; candidates != 0;
         candidates &= candidates - 1) {
      const std::string_view phrase =
          kExcludedPhrases[static_cast<std::size_t>(std::countr_zero(candidates))];
      if (tail.size() < phrase.size()) continue;
      std::size_t k = 2;
      while (k < phrase.size() && (IsAsciiLower(tail[k]) ? static_cast<char>(tail[k] - 'a' + 'A') : tail[k]) == phrase[k]) ++k;
      if (k == phrase.size()) return true;
    }
  }
  return false;
}

}  // namespace

bool ThesisNoteHasExcludedPhrase(std::string_view note) {
  return has_excluded_phrase(note);
}

bool ThesisDegreeIsSpacedCapitals(std::string_view text) {
  if (text.empty()) return false;
  if (one_of(text, kSpacedCapitalDegrees)) return true;
  if (text.size() % 2 == 0) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i % 2 == 0 ? !IsAsciiUpper(text[i]) : text[i] != ' ') return false;
  }
  return true;
}

std::string ThesisNoteFieldText(const ThesisNoteParts& parts) {
  std::string text;
  const auto add = [&text](char code, const std::string& value) {
    if (value.empty()) return;
    text += kDelimiter;
    text += code;
    text += value;
  };
  add('b', parts.degree);
  add('g', parts.miscellaneous);
  add('c', parts.institution);
  add('d', parts.date);
  return text;
}

int ParseThesisNote(const recordstore::TextPath& path, std::string_view note,
                    std::string_view date_from_008, bool uppercase_degree, ThesisNoteParts& parts) {
  parts = {};
  // The note is read where it lies; a step that changes it writes the
  // changed note to `changed`, and `s` then looks at that. Every part taken
  // below is a view of `s` until it is returned.
  std::string changed;
  const auto change_to = [&changed](std::string&& text) {
    changed = std::move(text);
    return std::string_view(changed);
  };
  // Clean-up.
  std::string_view s = Trim(note);
  if (ends_with(s, ',')) s = less_final(s, ',');
  if (s.find("---") != npos) s = change_to(recordstore::ReplaceCharacters(s, "---", "--"));
  if (const auto bracket = s.rfind('['); bracket != npos) {
    const std::string_view t = Trim(Tail(s, bracket + 1));
    const auto date_like = [](char c) { return IsDigit(c) || c == '?' || c == ']' || c == 'u' || c == '.' || c == ','; };
    if (std::all_of(t.begin(), t.end(), date_like)) {
      std::string before = Trimmed(s.substr(0, bracket));
      before += ends_with(before, ',') ? " " : ", ";
      before += t;
      s = change_to(std::move(before));
    }
  }
  // Brackets become blanks, and every run of blanks folds to one, whether
  // or not the note held a bracket.
  const auto is_bracket = [](char c) { return c == '[' || c == ']'; };
  if (std::any_of(s.begin(), s.end(), is_bracket)) {
    std::string blanked(s);
    std::replace_if(blanked.begin(), blanked.end(), is_bracket, ' ');
    s = change_to(recordstore::RemoveRepeatedCharacters(blanked, " "));
  } else if (s.find("  ") != npos) {
    s = change_to(recordstore::RemoveRepeatedCharacters(s, " "));
  }

  // Refusals.
  for (std::size_t p = s.find(kDelimiter); p != npos; p = s.find(kDelimiter, p + 1)) {
    if (p + 1 < s.size() && (s[p + 1] == 'd' || s[p + 1] == 'c' || s[p + 1] == 'b')) {
      return kThesisAlreadyRecast;
    }
  }
  if (!s.empty() && s.front() == kDelimiter) {
    if (s.size() < 2 || s[1] != 'a') return kThesisBadFirstSubfield;
    s.remove_prefix(2);
  }
  // The code dropped above cannot be part of the name sought here.
  const bool home = FindNoCase(s, "BRINDLEMARK UNIV") != npos;
  for (std::size_t p = s.find(kDelimiter); p != npos; p = s.find(kDelimiter, p + 1)) {
    if (p + 1 == s.size() || std::string_view("bcdg").find(s[p + 1]) != npos) {
      return kThesisBadInnerSubfield;
    }
  }
  if (has_excluded_phrase(s)) return kThesisExcludedPhrase;

  // Split into the degree part and the rest at 0-based `split`; the rest
  // begins two characters after it.
  std::string_view degree_part;
  std::string_view rest;
  const std::size_t last_dashes = last_dash_pair(s);
  std::size_t split = npos;
  if (last_dashes != npos && s.find("--") != last_dashes) {
    const std::string_view after = Trim(Tail(s, last_dashes + 2));
    const std::size_t comma = after.find(", ");
    const std::size_t university = FindNoCase(s, "--university");
    if (comma == npos || !one_of(std::string_view(Norm(path, after.substr(0, comma))), kCampusWords) ||
        university == npos) {
      return kThesisTooManyDashes;
    }
    split = university;
  } else if (last_dashes != npos) {
    split = last_dashes;
  } else if (!home) {
    split = s.rfind(" - ");
    if (split == npos) return kThesisNoSplitPoint;
  } else if (const auto brindlem = s.find("), Brindlem"); brindlem != npos) {
    split = brindlem + 1;
  } else if (const auto spaced = s.rfind(" - "); spaced != npos) {
    split = spaced;
  } else if (const auto closing = s.rfind(")- "); closing != npos) {
    std::string spread(s);
    spread.insert(closing + 1, " ");
    s = change_to(std::move(spread));
    split = closing + 1;
  } else if (StartsWithNoCase(s, "Thesis (MBA), Brind")) {
    std::string dashed(s);
    dashed.replace(12, 2, " -- ");
    s = change_to(std::move(dashed));
    degree_part = s.substr(0, 12);
    rest = Trim(Tail(s, 15));
  } else {
    return kThesisNoSplitPoint;
  }
  if (split != npos) {
    degree_part = Trim(s.substr(0, split));
    rest = Trim(Tail(s, split + 2));
  }
  if (rest.empty()) return kThesisNothingAfterSplit;

  // The degree.
  std::string degree;
  for (int round = 0;; ++round) {
    const std::size_t open = degree_part.find('(');
    if (open == npos) {
      if (!home || !ThesisDegreeIsSpacedCapitals(Norm(path, degree_part))) {
        return kThesisNoParentheses;
      }
      degree = degree_part;
      break;
    }
    const std::size_t close = degree_part.find(')');
    if (close == npos) {
      if (!home || round > 0) return kThesisNoParentheses;
      const std::size_t end = FindNoCase(s, "), Brindlema");
      if (end == npos) return kThesisNoParentheses;
      degree_part = s.substr(0, end + 1);
      rest = Tail(s, end + 2);
      continue;
    }
    if (close < open + 2) return kThesisNoParentheses;
    const std::string caption = Norm(path, degree_part.substr(0, open));
    if (caption.size() < 2) return kThesisShortCaption;
    const std::string_view inner = degree_part.substr(open + 1, close - open - 1);
    if (one_of(std::string_view(caption), kThesisWords)) {
      degree = inner;
      break;
    }
    if (!home) return kThesisCaptionRefused;
    // Captions of the home institution. Character positions in the rules
    // below count from 1, as the caption's length puts the "(" there.
    const auto paren_at = [&degree_part](std::size_t position) {
      return degree_part.size() >= position && degree_part[position - 1] == '(';
    };
    if (caption == "PROJECT" || caption == "MEMOIRE") {
      if (!paren_at(9)) return kThesisCaptionRefused;
      const std::string_view within = less_final(Trim(Tail(degree_part, 9)), ')');
      degree = within;
      if (const auto comma = within.find(','); comma != npos) {
        parts.miscellaneous = Trim(Tail(within, comma + 1));
        degree = Trim(within.substr(0, comma));
      }
    } else if (caption == "RES PROJ" || caption == "RESEARCH PROJECT") {
      degree = inner;
      if (const auto hyphen = inner.find('-'); hyphen != npos) {
        std::string_view misc = Trim(Tail(inner, hyphen + 1));
        if (!misc.empty() && misc.front() == '-') misc.remove_prefix(1);
        parts.miscellaneous = misc;
        degree = Trim(inner.substr(0, hyphen));
      }
      if (!ThesisDegreeIsSpacedCapitals(Norm(path, degree))) return kThesisCaptionRefused;
    } else if (caption == "FELLOWSHIP ESSAY") {
      if (!paren_at(18)) return kThesisCaptionRefused;
      essay_rule(path, degree_part, 18, false, degree, parts.miscellaneous);
    } else if (caption == "PRIZE ESSAY") {
      if (!paren_at(13)) return kThesisCaptionRefused;
      essay_rule(path, degree_part, 13, true, degree, parts.miscellaneous);
    } else if (caption == "ESSAY") {
      if (!paren_at(7)) return kThesisCaptionRefused;
      essay_rule(path, degree_part, 7, false, degree, parts.miscellaneous);
    } else if (caption == "RES PROJ D MUS" || caption == "RES PROJ D MUSIC" ||
               caption == "RES PROJ D") {
      degree = "D. Mus.";
    } else {
      if (!ThesisDegreeIsSpacedCapitals(caption)) return kThesisCaptionRefused;
      degree = Trim(degree_part.substr(0, open));
      std::string misc = recordstore::ReplaceCharacters(Tail(degree_part, open + 1), ")", "");
      misc = Trimmed(misc);
      if (Norm(path, misc).empty()) misc.clear();
      parts.miscellaneous = misc;
    }
    break;
  }
  if (!degree.empty() && degree.front() == '(') degree = Trimmed(Tail(degree, 1));
  if (degree.empty() || IsDigit(degree.front()) || degree.starts_with("III")) {
    return kThesisBadDegree;
  }

  // Institution and date.
  std::string_view institution;
  std::string_view date_text;
  if (const auto comma = rest.rfind(','); comma != npos) {
    institution = Trim(rest.substr(0, comma));
    date_text = Trim(Tail(rest, comma + 1));
    if (!HasDigit(date_text)) {
      institution = Trim(rest);
      date_text = date_from_008;
    }
  } else {
    const std::string_view t = less_final(rest, '.');
    const std::size_t n = t.size();
    if (n > 7 && first_char_in(t.substr(n - 4), "12") && AllDigits(t.substr(n - 3)) &&
        (t[n - 5] == '.' || t[n - 5] == ' ')) {
      date_text = t.substr(n - 4);
      institution = Trim(t.substr(0, n - 4));
    } else if (!HasDigit(t)) {
      institution = t;
      date_text = date_from_008;
    } else {
      return kThesisNoInstitutionOrDate;
    }
  }
  constexpr std::string_view kBlankOrDigit = " 0123456789";
  if (date_text.size() > 2 && date_text.ends_with("..") &&
      kBlankOrDigit.find(date_text[date_text.size() - 3]) != npos) {
    date_text = Trim(date_text.substr(0, date_text.size() - 2));
  }
  if (date_text.size() > 1 && date_text.back() == '.' &&
      kBlankOrDigit.find(date_text[date_text.size() - 2]) != npos) {
    date_text = Trim(date_text.substr(0, date_text.size() - 1));
  }
  if (!date_passes(path, date_text)) return kThesisBadDate;

  if (home) {
    if (const auto stop = degree.find("., "); stop != npos) {
      std::string misc = Trimmed(Tail(degree, stop + 3));
      if (Norm(path, misc).empty()) misc.clear();
      parts.miscellaneous = misc;
      degree.resize(stop + 1);
    }
  }

  // A month (and day) at the end of the institution moves into the date.
  std::string date(date_text);
  if (!institution.empty()) move_month_into_date(path, institution, date);
  if (const auto blank = date.find(' '); blank != npos) {
    if (const MonthName* month = month_name(Norm(path, std::string_view(date).substr(0, blank)))) {
      date.replace(0, blank, month->name);
    }
  }

  parts.degree = uppercase_degree ? recordstore::UCaseFirstWord(path, degree, false) : std::move(degree);
  parts.institution = institution;
  parts.date = std::move(date);
  return kThesisParsed;
}

}  // namespace marc::rules
