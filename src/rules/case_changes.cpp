#include "rules/case_changes.h"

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
  std::string t =
      recordstore::UCaseFirstWord(path, recordstore::SafeLCase(path, Trim(text)), false);
  for (std::size_t p = t.find(". "); p != std::string::npos; p = t.find(". ", p + 2)) {
    const std::string rest(Trim(std::string_view(t).substr(p + 2)));
    t = t.substr(0, p + 2) + recordstore::UCaseFirstWord(path, rest, false);
  }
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
