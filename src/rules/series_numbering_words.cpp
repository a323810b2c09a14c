// Numbers and words of the full series-numbering key. Each part of the
// cleaned numbering is cut into runs of digits and of other characters:
// digits become numbers of eight digits; words are reduced to what matters
// for filing. Captions of plain numbers (volume, part, issue) vanish,
// captions of separate sequences stay as abbreviations, and every way of
// writing series, new series or hors série becomes "SER", "NEW SER" or
// "HORS SER".

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "recordstore/octet_string.h"
#include "rules/rule_text.h"
#include "rules/series_numbering_key.h"

namespace marc::rules {

namespace {

constexpr auto npos = std::string::npos;

// The words of a text split at each blank, as a split that takes the text
// before the first blank until nothing is left gives them: "a  b" has an
// empty word between "a" and "b"; a blank at the end gives no word after it.
std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t blank = text.find(' ', p);
    if (blank == std::string_view::npos) {
      words.push_back(text.substr(p));
      break;
    }
    words.push_back(text.substr(p, blank - p));
    p = blank + 1;
  }
  return words;
}

// key, blank, text, trimmed; in place, as the key grows by many tokens.
void append_trimmed(std::string& key, std::string_view text) {
  key.push_back(' ');
  key.append(text);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  key.erase(0, std::min(key.find_first_not_of(' '), key.size()));
}

// The key while a part of the numbering adds to it. A part may change the
// end of what the parts before it made (a word for hors série replaces the
// word it follows, "SER" goes in before the last number) and may then be
// undone as a whole. The octets it changes below its own start are kept,
// reversed, as they were: undoing costs what the part changed, not a copy
// of the whole key for every part.
class PartKey {
 public:
  explicit PartKey(std::string& key) : key_(key), kept_from_(key.size()) {}

  const std::string& text() const { return key_; }

  // Call before anything of the key from `at` on changes.
  void WillChange(std::size_t at) {
    if (at >= kept_from_) return;
    const auto end = key_.rbegin() + static_cast<std::ptrdiff_t>(key_.size() - at);
    kept_.append(key_.rbegin() + static_cast<std::ptrdiff_t>(key_.size() - kept_from_), end);
    kept_from_ = at;
  }

  // The key as it was when the part began.
  void Undo() {
    key_.resize(kept_from_);
    key_.append(kept_.rbegin(), kept_.rend());
    kept_.clear();
    kept_from_ = key_.size();
  }

  // append_trimmed on the key: the trimming reaches into the key before the
  // text at its end when the text is blank, and at its front when the key
  // begins with a blank.
  void Append(std::string_view text) {
    if (text.find_first_not_of(' ') == npos) {
      WillChange(std::min(key_.find_last_not_of(' ') + 1, key_.size()));
    }
    if (!key_.empty() && key_.front() == ' ') WillChange(0);
    append_trimmed(key_, text);
  }

  // Text at the end leaves everything before it as it was.
  void Extend(std::string_view text) { key_.append(text); }

  void Insert(std::size_t at, std::string_view text) {
    WillChange(at);
    key_.insert(at, text);
  }

  void EraseFrom(std::size_t at) {
    WillChange(at);
    key_.erase(at);
  }

 private:
  std::string& key_;
  std::size_t kept_from_;  // key_[0..kept_from_) is as it was
  std::string kept_;       // what was at key_[kept_from_..) then, reversed
};

std::string_view last_word(std::string_view text) {
  const std::size_t blank = text.rfind(' ');
  return blank == std::string_view::npos ? text : text.substr(blank + 1);
}

std::string_view first_word(std::string_view text) {
  return text.substr(0, std::min(text.find(' '), text.size()));
}

bool in_list(SeriesWordList list, std::string_view word) { return InSeriesWordList(list, word); }

// Removes the last word of `key` (and the blank before it).
void drop_last_word(PartKey& key) {
  const std::size_t blank = key.text().rfind(' ');
  key.EraseFrom(blank == npos ? 0 : blank);
}

// "HORS SER" when the last word of the key is a word for hors série, which
// it then replaces; otherwise `word`.
std::string hors_or(PartKey& key, std::string_view word) {
  if (!key.text().empty() && in_list(SeriesWordList::kHorsSeriesWords, last_word(key.text()))) {
    drop_last_word(key);
    return "HORS SER";
  }
  return std::string(word);
}

bool ends_with_digit(std::string_view text) { return !text.empty() && IsDigit(text.back()); }
bool begins_with_digit(std::string_view text) { return !text.empty() && IsDigit(text.front()); }

// A padded number: a token that begins with a digit and has "0" third.
bool is_padded_number(std::string_view token) {
  return begins_with_digit(token) && token.size() >= 3 && token[2] == '0';
}

// The ordinal endings removed after the last digit of a number: always,
// beside a series or session word, and there unless the last part ends in
// words without numbers.
struct OrdinalEndings {
  std::span<const std::string_view> always;
  std::span<const std::string_view> in_context;
  std::span<const std::string_view> loose;
};

OrdinalEndings endings_after(char digit) {
  static constexpr std::string_view kFirst[] = {"ST", "TH"};
  static constexpr std::string_view kSecond[] = {"ND", "TH"};
  static constexpr std::string_view kThird[] = {"RD", "TH"};
  static constexpr std::string_view kOther[] = {"TH"};
  static constexpr std::string_view kFirstContext[] = {"RE", "ERE"};
  static constexpr std::string_view kSecondContext[] = {"ME", "EME", "D"};
  static constexpr std::string_view kOtherContext[] = {"ME", "EME"};
  static constexpr std::string_view kLoose[] = {"A", "E", "O"};
  switch (digit) {
    case '1': return {kFirst, kFirstContext, kLoose};
    case '2': return {kSecond, kSecondContext, kLoose};
    case '3': return {kThird, kSecondContext, kLoose};
    default: return {kOther, kOtherContext, kLoose};
  }
}

bool one_of(std::span<const std::string_view> endings, std::string_view ending) {
  return std::ranges::find(endings, ending) != endings.end();
}

void pad_number(PartKey& key, std::string& number) {
  key.Append(number.size() < 8 ? LastOfZeroFilled(number, 8) : number);
  number.clear();
}

}  // namespace

void PadNumberToEightDigits(std::string& key, std::string& number) {
  PartKey part_key(key);
  pad_number(part_key, number);
}

bool IsSeriesOrSessionWord(std::string_view before, std::string_view after) {
  const auto counts = [](std::string_view word) {
    return word.size() >= 2 && (in_list(SeriesWordList::kSeriesWords, word) ||
                                in_list(SeriesWordList::kSessionWords, word));
  };
  return counts(last_word(Trim(before))) || counts(first_word(Trim(after)));
}

std::string RemoveOrdinalSuffixes(std::string_view part, bool last_part) {
  const std::size_t last_digit = part.find_last_of("0123456789");
  std::string rebuilt;
  std::size_t p = 0;
  bool first = true;
  while (p < part.size()) {
    const std::size_t blank = std::min(part.find(' ', p), part.size());
    std::string_view word = part.substr(p, blank - p);
    p = blank < part.size() ? blank + 1 : blank;
    // What is not yet split: the text after the blank that ends the word.
    const std::string_view after = Tail(part, p);
    const std::size_t j = word.find_first_not_of("0123456789");
    if (!word.empty() && IsDigit(word.front()) && j != std::string_view::npos) {
      const std::string_view ending = Trim(word.substr(j));
      const OrdinalEndings endings = endings_after(word[j - 1]);
      bool remove = one_of(endings.always, ending);
      if (!remove && (one_of(endings.in_context, ending) || one_of(endings.loose, ending))) {
        const bool context = IsSeriesOrSessionWord(rebuilt, after);
        const bool strict = last_part && !after.empty() &&
                            (last_digit == std::string_view::npos || last_digit < p);
        remove = context && (one_of(endings.in_context, ending) ||
                             (!strict && one_of(endings.loose, ending)));
      }
      if (remove) word = word.substr(0, j);
    }
    if (!first) rebuilt.push_back(' ');
    rebuilt.append(word);
    first = false;
  }
  return Trimmed(rebuilt);
}

std::string AbbreviateSeriesCaptions(const recordstore::TextPath& path, std::string_view text,
                                     bool form_only) {
  const std::string form = NormOfAnyLength(path, text);
  if (form_only) return form;
  const std::vector<std::string_view> words = split_words(form);
  std::string result;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view w = words[i];
    if (in_list(SeriesWordList::kNewSeriesAbbreviations, w)) {
      append_trimmed(result, "NEW SER");
      continue;
    }
    const bool new_word = in_list(SeriesWordList::kNewSeriesWords, w);
    if (new_word || in_list(SeriesWordList::kSeriesWords, w)) {
      const SeriesWordList partner =
          new_word ? SeriesWordList::kSeriesWords : SeriesWordList::kNewSeriesWords;
      if (i + 1 < words.size() && in_list(partner, words[i + 1])) {
        ++i;
        append_trimmed(result, "NEW SER");
        continue;
      }
      // A partner word just before: the two are one code. Of several words
      // the last counts by its first character alone.
      const std::size_t blank = result.rfind(' ');
      const bool partner_before =
          blank == npos ? !result.empty() && in_list(partner, result)
                        : SeriesWordListHasPrefix(partner, CharAt(result, blank + 1, path.utf8));
      if (partner_before) {
        result.erase(blank == npos ? 0 : blank);
        append_trimmed(result, "NEW SER");
        continue;
      }
    } else if (in_list(SeriesWordList::kChapterCaptionWords, w)) {
      continue;
    }
    const std::string_view abbreviation =
        SeriesAbbreviation(SeriesAbbreviationList::kSeriesCaptions, w);
    append_trimmed(result, abbreviation.empty() ? w : abbreviation);
  }
  return Trimmed(recordstore::RemoveRepeatedCharacters(result, " "));
}

namespace {

void classify_word(const SeriesKeyText& text, PartKey& key, std::string& token, bool slash,
                   bool number_seen, bool final_token, bool& series_dropped,
                   bool& east_asian_prefix_pending) {
  const std::string w = Trimmed(token);
  token.clear();
  if (final_token) {
    key.Append(AbbreviateSeriesCaptions(text.path, w, slash));
    return;
  }
  if (w.find(' ') == npos && !number_seen && w.size() > 3 &&
      in_list(SeriesWordList::kSeriesWords, w)) {
    const std::size_t blank = key.text().rfind(' ');
    if (blank == npos) {
      key.Insert(0, "SER ");
    } else if (begins_with_digit(std::string_view(key.text()).substr(blank + 1))) {
      key.Insert(blank + 1, "SER ");
    } else {
      key.Extend(" SER");
    }
    series_dropped = false;
    return;
  }
  const std::vector<std::string_view> words = split_words(w);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    const bool rest_empty = i + 1 >= words.size();
    std::string added;
    bool add = false;
    // The words for new series, hors série and series look for a partner
    // word after them.
    const char* code = nullptr;
    SeriesWordList partner = SeriesWordList::kSeriesWords;
    bool series_pending = false;
    bool hors_pending = false;
    if (word.size() == 1 && word.front() == '\x1F') {
      continue;  // a number caption
    } else if (in_list(SeriesWordList::kNewSeriesWords, word)) {
      code = "NEW SER";
    } else if (in_list(SeriesWordList::kHorsSeriesWords, word)) {
      code = "HORS SER";
      hors_pending = true;
    } else if (in_list(SeriesWordList::kNewSeriesAbbreviations, word)) {
      key.Append("NEW SER");
      break;
    } else if (in_list(SeriesWordList::kSeriesWords, word)) {
      code = "NEW SER";
      partner = SeriesWordList::kNewSeriesWords;
      series_pending = true;
      const std::string_view last = last_word(key.text());
      const bool whole_series =
          !key.text().empty() && (last.starts_with("GANZ") || last.starts_with("WHOL"));
      if (whole_series ||
          (!rest_empty && !ends_with_digit(key.text()) && !begins_with_digit(words[i + 1]))) {
        key.Append(word);
        continue;
      }
    } else if (in_list(SeriesWordList::kSeriesCaptionWords, word)) {
      if (in_list(SeriesWordList::kEastAsianOrdinalPrefixes, word) && rest_empty) {
        east_asian_prefix_pending = true;
      }
      continue;
    } else if (in_list(SeriesWordList::kEastAsianOrdinalPrefixes, word) && rest_empty) {
      east_asian_prefix_pending = true;
      continue;
    } else {
      if (east_asian_prefix_pending) {
        east_asian_prefix_pending = false;
        const std::string form = NormOfAnyLength(text.path, word);
        if (in_list(SeriesWordList::kEastAsianCounterWords, form)) continue;
      }
      const std::string_view abbreviation =
          slash ? std::string_view()
                : SeriesAbbreviation(SeriesAbbreviationList::kCongressSupplement, word);
      key.Append(abbreviation.empty() ? NormOfAnyLength(text.path, word)
                                      : std::string(abbreviation));
      continue;
    }
    // The partner test.
    if (rest_empty) {
      if (word.size() == 1) {
        added = std::string(word);
        add = true;
      } else if (series_pending && !in_list(partner, word)) {
        series_dropped = true;
      }
    } else if (in_list(partner, words[i + 1])) {
      ++i;
      added = code;
      add = true;
    } else if (series_pending) {
      added = hors_or(key, word);
      if (added.size() == 1) {
        add = true;
      } else {
        series_dropped = true;
      }
    } else if (hors_pending) {
      added = hors_or(key, word);
      add = true;
    } else {
      added = std::string(word);
      add = true;
    }
    if (add) key.Append(added);
  }
}

}  // namespace

void ClassifySeriesNumberWord(const SeriesKeyText& text, std::string& key, std::string& token,
                              bool slash, bool number_seen, bool final_token,
                              bool& series_dropped, bool& east_asian_prefix_pending) {
  PartKey part_key(key);
  classify_word(text, part_key, token, slash, number_seen, final_token, series_dropped,
                east_asian_prefix_pending);
}

void TokenizeSeriesNumber(const SeriesKeyText& text, std::string& key, std::string_view part,
                          char separator, char previous_separator, bool last_part) {
  PartKey part_key(key);
  const std::size_t k0 = key.size();
  const bool slash = separator == '/' || previous_separator == '/';
  const std::size_t n = part.size();
  bool in_number = !part.empty() && IsDigit(part.front());
  const std::string p = RemoveOrdinalSuffixes(part, last_part);

  bool number_seen = false;
  bool word_seen = false;
  bool series_dropped = false;
  bool east_asian_prefix_pending = false;
  bool series_wanted = false;
  std::string token;
  const auto classify = [&](bool final_token) {
    classify_word(text, part_key, token, slash, number_seen, final_token, series_dropped,
                  east_asian_prefix_pending);
    if (series_dropped && !word_seen) series_wanted = true;
  };

  // Positions past the end of the shortened part give nothing.
  for (std::size_t i = 0; i < n && i < p.size(); ++i) {
    const char c = p[i];
    if (c == ' ') {
      if (in_number) {
        pad_number(part_key, token);
        number_seen = true;
        if (i + 1 >= n) break;
        in_number = i + 1 < p.size() && IsDigit(p[i + 1]);
      } else {
        token.push_back(c);
      }
    } else if (in_number && IsDigit(c)) {
      token.push_back(c);
    } else if (in_number) {
      pad_number(part_key, token);
      number_seen = true;
      token = {'-', c};
      in_number = false;
    } else if (IsDigit(c)) {
      number_seen = true;
      if (!token.empty() && (IsAsciiUpper(token.back()) || IsAsciiLower(token.back()))) {
        token.push_back('-');
      }
      classify(false);
      word_seen = true;
      token = std::string(1, c);
      in_number = true;
    } else {
      token.push_back(c);
    }
  }
  if (!token.empty()) {
    if (in_number) {
      pad_number(part_key, token);
    } else {
      classify(last_part || (separator == '/' && previous_separator == '/' && !number_seen));
    }
  }

  if (series_wanted && key.find("SER", k0) == npos) {
    if (k0 > 0 && key.size() > k0) {
      part_key.Insert(k0 + 1, "SER ");
    } else if (k0 > 0) {
      part_key.Extend(" SER");
    } else {
      part_key.Insert(0, "SER ");
      key = Trimmed(key);
    }
  }

  // A series code after the number it belongs to moves in front of it:
  // "2 ser." and "2a serie" file as series 2.
  const std::string added = Trimmed(Tail(key, k0));
  if (!added.ends_with(" SER")) return;
  const std::string_view rest = Trim(std::string_view(added).substr(0, added.size() - 4));
  const std::vector<std::string_view> tokens = split_words(rest);
  const bool number_then_series = tokens.size() == 1 && is_padded_number(tokens[0]);
  const bool ordinal_letter = tokens.size() == 2 && is_padded_number(tokens[0]) &&
                              (tokens[1] == "A" || tokens[1] == "D" || tokens[1] == "E");
  if (number_then_series || ordinal_letter) {
    const std::string number(tokens[0]);
    part_key.Undo();
    append_trimmed(key, "SER");
    append_trimmed(key, number);
  }
}

}  // namespace marc::rules
