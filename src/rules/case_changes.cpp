#include "rules/case_changes.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "recordstore/character_tests.h"
#include "recordstore/comparison_8bit.h"
#include "recordstore/delimited_text.h"
#include "recordstore/record_types.h"
#include "rules/rule_text.h"

namespace marc::rules {

namespace {

using recordstore::TextPath;

std::string raised(const TextPath& path, std::string_view part, std::string_view exempt_words) {
  const std::string form = recordstore::NormStringOnPath(path, part, true, "V");
  if (exempt_words.find("*" + form + "*") != std::string_view::npos) return std::string(part);
  return recordstore::UCaseFirstWord(path, part, false);
}

std::string title_case_word(const TextPath& path, std::string_view word,
                            std::string_view exempt_words) {
  if (word.front() == recordstore::kSubfieldDelimiter) return std::string(word);
  const std::size_t first = CharAt(word, 0, path.utf8).size();
  if (word.front() != '\'' && CharAt(word, first, path.utf8) == "'") {
    const std::size_t split = first + 1;
    return raised(path, word.substr(0, split), exempt_words) +
           raised(path, word.substr(split), exempt_words);
  }
  return raised(path, word, exempt_words);
}

// The text with its rest, at each ". " from the start, trimmed and its first
// word's first letter raised (UCaseFirstWord), the search for the next ". "
// going on behind it. Each step changes the text only from its ". " on, so
// what lies in front of it goes out as it is; the rest is held in `text_`
// from `at_` to `end_`. Blanks trimmed at its front move `at_`, and a letter
// raised to a longer or shorter form moves the part between `at_` and the
// letter, never the part behind it. Where a run of ". " sends the search for
// a first letter over the same stretch again and again, the octets a search
// passed remember where it stopped, until the rest changes.
class SentenceStarts {
 public:
  explicit SentenceStarts(const TextPath& path) : path_(path) {}

  std::string Raised(std::string text) {
    text_ = std::move(text);
    end_ = text_.size();
    std::string out;
    out.reserve(text_.size());
    for (std::size_t p = live().find(". ", at_); p != std::string::npos; p = live().find(". ", at_)) {
      out.append(text_, at_, p + 2 - at_);
      at_ = p + 2;
      if (!trim_rest()) break;
      raise_first_letter();
    }
    out.append(text_, at_, end_ - at_);
    return out;
  }

 private:
  using Step = recordstore::FirstWordStep;
  static constexpr std::size_t npos = std::string::npos;

  std::string_view live() const { return std::string_view(text_).substr(0, end_); }

  // False when nothing but blanks is left.
  bool trim_rest() {
    while (at_ < end_ && text_[at_] == ' ') ++at_;
    if (at_ == end_) return false;
    std::size_t end = end_;
    while (text_[end - 1] == ' ') --end;
    if (end != end_) {
      end_ = end;
      forget_stops();
    }
    return true;
  }

  void raise_first_letter() {
    const std::size_t start = at_ + recordstore::FirstWordFront(live().substr(at_), true);
    const std::size_t letter = stop_from(start);
    if (letter >= end_) return;
    const Step step = recordstore::FirstWordStepAt(path_, live(), letter);
    if (step.kind != Step::Kind::kLower) return;
    const std::string upper = recordstore::UpperOfLetter(path_, live().substr(letter, step.length));
    if (upper.size() <= step.length) {
      // The part in front of the letter moves up behind the shorter capital.
      const std::size_t shift = step.length - upper.size();
      std::copy_backward(text_.begin() + diff(at_), text_.begin() + diff(letter),
                         text_.begin() + diff(letter + shift));
      std::copy(upper.begin(), upper.end(), text_.begin() + diff(letter + shift));
      at_ += shift;
    } else {
      // It moves back in front of the longer one, into room made in front
      // of the rest where the octets already gone out leave too little.
      const std::size_t shift = upper.size() - step.length;
      std::size_t at_letter = letter;
      if (at_ < shift) {
        const std::size_t room = shift + (end_ - at_) / 2 + 16;
        text_.insert(0, room, ' ');
        at_ += room;
        end_ += room;
        at_letter += room;
      }
      std::copy(text_.begin() + diff(at_), text_.begin() + diff(at_letter), text_.begin() + diff(at_ - shift));
      std::copy(upper.begin(), upper.end(), text_.begin() + diff(at_letter - shift));
      at_ -= shift;
    }
    forget_stops();
  }

  // Where the search for a first letter from `start` stops: the octet of the
  // letter, digit or sign that ends it, or end_ or beyond for none.
  std::size_t stop_from(std::size_t start) {
    if (stops_.size() < text_.size()) stops_.resize(text_.size(), npos);
    std::size_t q = start;
    const std::size_t walked = remembered_.size();
    while (q < end_ && stops_[q] == npos) {
      const Step step = recordstore::FirstWordStepAt(path_, live(), q);
      if (step.kind != Step::Kind::kPass) break;
      remembered_.push_back(q);
      q += step.length;
    }
    if (q < end_ && stops_[q] != npos) q = stops_[q];
    for (std::size_t i = walked; i < remembered_.size(); ++i) stops_[remembered_[i]] = q;
    if (q < end_) {
      stops_[q] = q;
      remembered_.push_back(q);
    }
    return q;
  }

  void forget_stops() {
    for (const std::size_t q : remembered_) stops_[q] = npos;
    remembered_.clear();
  }

  static std::ptrdiff_t diff(std::size_t n) { return static_cast<std::ptrdiff_t>(n); }

  const TextPath& path_;
  std::string text_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  std::vector<std::size_t> stops_;       // per octet of text_: where a search from it stopped, or npos
  std::vector<std::size_t> remembered_;  // the octets stops_ holds a place for
};

}  // namespace

std::string SafeTitleCase(const TextPath& path, std::string_view text,
                          std::string_view exempt_words) {
  if (exempt_words.size() < 2) return std::string(text);
  std::string spaced = recordstore::AddSpacesAroundDelimiters(text);
  const bool delimiters_spaced = spaced != text;
  std::string t = recordstore::SafeLCase(path, spaced);
  const bool blank_in_front = t.empty() || t.front() != ' ';
  if (blank_in_front) t.insert(0, 1, ' ');
  const bool blank_behind = t.back() != ' ';
  if (blank_behind) t += ' ';

  std::string out;
  for (std::size_t p = 0; p < t.size();) {
    if (t[p] == ' ') {
      out += ' ';
      ++p;
      continue;
    }
    std::size_t end = t.find(' ', p);
    if (end == std::string::npos) end = t.size();
    out += title_case_word(path, std::string_view(t).substr(p, end - p), exempt_words);
    p = end;
  }
  if (blank_in_front) out.erase(0, 1);
  if (blank_behind) out.pop_back();
  return delimiters_spaced ? recordstore::RemoveSpacesAroundDelimiters(out) : out;
}

std::string SafeSentenceCase(const TextPath& path, std::string_view text) {
  const bool blank_in_front = !text.empty() && text.front() == ' ';
  const bool blank_behind = !text.empty() && text.back() == ' ';
  std::string t = SentenceStarts(path).Raised(
      recordstore::UCaseFirstWord(path, recordstore::SafeLCase(path, Trim(text)), false));
  if (blank_in_front && (t.empty() || t.front() != ' ')) t.insert(0, 1, ' ');
  if (blank_behind && (t.empty() || t.back() != ' ')) t += ' ';
  return t;
}

}  // namespace marc::rules

namespace marc {

std::string Utf8MarcRecordClass::SafeTitleCase(std::string_view sSourceString,
                                               std::string_view sWordsNotToBeUppercased) {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::SafeTitleCase(OutputPath(judge), sSourceString, sWordsNotToBeUppercased);
}

std::string Utf8MarcRecordClass::SafeSentenceCase(std::string_view sSourceString) {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::SafeSentenceCase(OutputPath(judge), sSourceString);
}

}  // namespace marc
