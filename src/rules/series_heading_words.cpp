// Words of the series heading at the front of a series-numbering key.
// Numberings often repeat the series title before the number, in full,
// shortened or as initials ("JAMA 12" in the Journal of the American
// Medical Association, "Bull. 3" in a Bulletin); such words would file
// those issues apart from the rest of the series, so they go.

#include <string>
#include <vector>

#include "recordstore/delimited_text.h"
#include "rules/rule_text.h"
#include "rules/series_numbering_key.h"

namespace marc::rules {

namespace {

constexpr auto npos = std::string_view::npos;

// The words of a text split at single blanks, as a split word by word gives
// them; empty words (two blanks in a row) included.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t p = 0; p < text.size();) {
    const std::size_t blank = std::min(text.find(' ', p), text.size());
    words.push_back(text.substr(p, blank - p));
    p = blank + 1;
  }
  return words;
}

// The initials of the words of `text` that are not in `skipped`.
std::string initials_without(std::string_view text, bool utf8, SeriesWordList skipped) {
  std::string initials;
  for (const std::string_view word : words_of(text)) {
    if (!InSeriesWordList(skipped, word)) initials.append(CharAt(word, 0, utf8));
  }
  return initials;
}

bool all_roman_letters(std::string_view word) {
  return word.find_first_not_of("IVXLCDMivxlcdm") == npos;
}

// The words at the front of a key up to the first that begins with a digit,
// and the rest of the key from that word on.
struct LeadingWords {
  std::vector<std::string_view> words;
  std::string_view rest;

  std::string Joined(std::string_view between) const {
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (i > 0) joined.append(between);
      joined.append(words[i]);
    }
    return joined;
  }
};

LeadingWords leading_words(std::string_view key) {
  LeadingWords leading;
  std::string_view text = key;
  while (!text.empty() && !IsDigit(text.front())) {
    const std::size_t blank = text.find(' ');
    leading.words.push_back(text.substr(0, blank));
    text = blank == npos ? std::string_view() : text.substr(blank + 1);
  }
  leading.rest = text;
  return leading;
}

bool begins_with_digit(std::string_view text) { return !text.empty() && IsDigit(text.front()); }

bool found_in(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != npos;
}

}  // namespace

std::string SeriesInitials(std::string_view text, bool utf8) {
  std::string initials;
  for (const std::string_view word : words_of(text)) initials.append(CharAt(word, 0, utf8));
  return initials;
}

void RemoveSeriesInitialsFromNumber(const recordstore::TextPath& path,
                                    std::string_view original_heading, std::string_view heading,
                                    std::string& key) {
  if (key.empty() || begins_with_digit(key)) return;
  const std::string_view first_four = std::string_view(key).substr(0, 4);
  if (first_four == "NEW " || first_four == "SER " || first_four == "SUP " ||
      key.starts_with("HORS ")) {
    return;
  }
  const bool utf8 = path.utf8;
  const std::size_t first_blank = key.find(' ');
  const bool roman =
      first_blank != npos && all_roman_letters(std::string_view(key).substr(0, first_blank));

  // Initials of the heading, and of the words of the heading that carry
  // meaning; of the record form too when it holds hyphens, which the
  // comparison form turns into blanks.
  std::string all_initials = SeriesInitials(heading, utf8);
  std::string content_initials =
      initials_without(heading, utf8, SeriesWordList::kHeadingStopWords);
  std::string original_all;
  std::string original_content;
  if (original_heading.find('-') != npos) {
    const std::string form = NormOfAnyLength(path, original_heading);
    original_all = SeriesInitials(form, utf8);
    original_content = initials_without(form, utf8, SeriesWordList::kHeadingStopWords);
  }
  // "Longer than one character" counts whole characters in UTF-8.
  const auto longer_than_one = [utf8](std::string_view word) { return CharCount(word, utf8) > 1; };
  const auto acronym_found = [&](const std::string& acronym) {
    return longer_than_one(acronym) && acronym != "SER" &&
           (found_in(all_initials, acronym) || found_in(content_initials, acronym) ||
            found_in(original_all, acronym) || found_in(original_content, acronym));
  };
  {
    const LeadingWords leading = leading_words(key);
    const std::string acronym = leading.Joined("");
    bool found = acronym_found(acronym);
    const std::size_t bracket = original_heading.find('(');
    if (!found && bracket != npos) {
      // "Mémoires (Société géologique de France)": the qualifier first.
      std::string turned(original_heading.substr(bracket));
      turned.push_back(' ');
      turned.append(original_heading.substr(0, bracket));
      const std::string form = NormOfAnyLength(path, recordstore::RemoveDelimiters(turned, ""));
      all_initials = SeriesInitials(form, utf8);
      content_initials = initials_without(form, utf8, SeriesWordList::kHeadingStopWords);
      found = acronym_found(acronym);
    }
    if (found) key = std::string(leading.rest);
  }

  const std::vector<std::string_view> heading_words = words_of(heading);
  std::string article_initials;
  bool heading_has_article = false;
  for (const std::string_view word : heading_words) {
    if (InSeriesWordList(SeriesWordList::kHeadingArticles, word)) {
      heading_has_article = true;
    } else {
      article_initials.append(CharAt(word, 0, utf8));
    }
  }
  const auto cut_first_word = [&key](std::size_t blank) {
    key = Trimmed(std::string_view(key).substr(blank + 1));
  };

  // Leading words that stand in the heading as a phrase.
  if (key.empty() || begins_with_digit(key)) return;
  {
    const LeadingWords leading = leading_words(key);
    const std::string phrase = Trimmed(leading.Joined(" "));
    if (phrase.find(' ') != npos && found_in(heading, phrase)) key = std::string(leading.rest);
  }

  // The first word, where the heading begins with it or holds it as a word.
  if (key.empty() || begins_with_digit(key)) return;
  {
    const std::size_t blank = key.find(' ');
    if (blank != npos && longer_than_one(std::string_view(key).substr(0, blank))) {
      const std::string first(std::string_view(key).substr(0, blank));
      if (first != "SER") {
        if (heading.find(first) == 0 ||
            (!roman && found_in(heading, std::string(" ").append(first)))) {
          cut_first_word(blank);
        }
      }
    }
  }

  // The first word of the heading followed by the initials of the others.
  if (key.empty() || begins_with_digit(key)) return;
  if (heading.find(' ') != npos) {
    std::string first_and_initials(heading.substr(0, heading.find(' ')));
    first_and_initials += SeriesInitials(heading.substr(heading.find(' ') + 1), utf8);
    const std::size_t blank = key.find(' ');
    if (blank != npos && longer_than_one(std::string_view(key).substr(0, blank)) &&
        first_and_initials.find(std::string_view(key).substr(0, blank)) == 0) {
      cut_first_word(blank);
    }
  }

  // Initials of the heading without its articles.
  if (key.empty() || begins_with_digit(key)) return;
  {
    const LeadingWords leading = leading_words(key);
    const std::string acronym = leading.Joined("");
    if (heading_has_article && longer_than_one(acronym) && acronym != "SER" &&
        found_in(article_initials, acronym)) {
      key = std::string(leading.rest);
    }
  }

  // Word by word: each leading word that the heading accounts for goes,
  // up to the first that it does not.
  if (key.empty() || begins_with_digit(key) || roman) return;
  const std::string heading_form = NormOfAnyLength(path, original_heading);
  const LeadingWords leading = leading_words(key);
  for (std::size_t i = 0; i < leading.words.size(); ++i) {
    const std::string_view word = leading.words[i];
    if (all_roman_letters(word)) return;
    const bool matched = word != "SER" && word != "NEW" && word != "HORS" &&
                         longer_than_one(word) &&
                         (std::string_view(heading_form).starts_with(word) ||
                          found_in(content_initials, word) || found_in(article_initials, word));
    if (matched) {
      if (i + 1 == leading.words.size()) {
        key = std::string(leading.rest);
        return;
      }
      continue;
    }
    std::string kept(word);
    for (std::size_t j = i + 1; j < leading.words.size(); ++j) {
      kept.push_back(' ');
      kept.append(leading.words[j]);
    }
    kept.push_back(' ');
    kept.append(leading.rest);
    // A key of words alone would end in a blank.
    key = Trimmed(kept);
    return;
  }
}

}  // namespace marc::rules
