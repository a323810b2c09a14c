// Sorting keys of Dewey, Superintendent of Documents and unclassed call
// numbers, the scheme dispatch, and the placeholder test of a holdings
// call-number field. The Library of Congress key is in lc_call_number.cpp.

#include "rules/call_numbers.h"

#include <array>
#include <optional>

#include "charobject/Utf8CharClass.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "recordstore/character_tests.h"
#include "recordstore/comparison_8bit.h"
#include "recordstore/delimited_text.h"
#include "recordstore/octet_string.h"
#include "rules/rule_text.h"
#include "util/false_warnings.h"
#include "util/yield.h"

namespace marc::rules {

namespace {

using recordstore::CharacterJudge;
using recordstore::TextPath;

bool is_digit_char(CharacterJudge& judge, std::string_view ch) {
  return !ch.empty() && judge.Category(ch) == "Nd";
}

// --- Dewey ---

// Pads the class number, from the first digit of the key up to the first
// blank or full stop after it, to three digits with zeros. A class number
// that nothing follows stays as it is (".5" would otherwise read ".005").
void zero_fill_class_number(std::string& key) {
  const std::size_t first = key.find_first_of("0123456789");
  if (first == std::string::npos) return;
  const std::size_t end = key.find_first_of(" .", first);
  if (end == std::string::npos) return;
  const std::size_t length = end - first;
  if (length == 1 || length == 2) key.insert(first, 3 - length, '0');
}

std::string dewey_key(const TextPath& path, const CallNumberReaders& readers,
                      std::string_view call_number) {
  static constexpr std::string_view kSpacedMarks = "-/;,:[(])";
  const std::string work = recordstore::SafeUCase(path, call_number);
  std::string key;
  // The previous character, or a stand-in that counts as the same kind:
  // "0" a digit, "A" a letter.
  std::string previous(CharAt(work, 0, true));
  for (std::size_t p = 0; p < work.size();) {
    util::YieldToEvents();
    const std::string_view ch = CharAt(work, p, true);
    p += ch.size();
    const std::string category = readers.current->Category(ch);
    if (category == "Nd") {
      if (!is_digit_char(*readers.previous, previous)) key += ' ';
      key += ch;
      previous = ch;
    } else if (category == "Lu") {
      if (is_digit_char(*readers.previous, previous)) key += ' ';
      key += readers.current->Norm(ch, "V");
      previous = ch;
    } else if (ch == " ") {
      if (!EndsWithBlank(key)) key += ' ';
      // GCC 12 warns falsely of the string copy it inlines here (see util/false_warnings.h).
      MARC_FALSE_WARNING_OFF("-Wrestrict")
      previous = " ";
      MARC_FALSE_WARNING_ON
    } else if (ch.size() == 1 && kSpacedMarks.find(ch.front()) != std::string_view::npos) {
      key += ' ';
      key += ch;
      key += ' ';
      // GCC 12 warns falsely of the string copy it inlines here (see util/false_warnings.h).
      MARC_FALSE_WARNING_OFF("-Wrestrict")
      previous = " ";
      MARC_FALSE_WARNING_ON
    } else if (ch == ".") {
      if (!is_digit_char(*readers.next, CharAt(work, p, true))) {
        key += ' ';
        // GCC 12 warns falsely of the string copy it inlines here (see util/false_warnings.h).
        MARC_FALSE_WARNING_OFF("-Wrestrict")
        previous = "A";
        MARC_FALSE_WARNING_ON
      } else {
        key += is_digit_char(*readers.previous, previous) ? "." : " .";
        // GCC 12 warns falsely of the string copy it inlines here (see util/false_warnings.h).
        MARC_FALSE_WARNING_OFF("-Wrestrict")
        previous = "0";
        MARC_FALSE_WARNING_ON
      }
    } else if (key.empty()) {
      previous.clear();
    }
  }
  if (!key.empty() && key.back() == '.') key.pop_back();
  key = recordstore::FoldBlanks(key, true);
  zero_fill_class_number(key);
  return key;
}

// --- Superintendent of Documents ---

enum class SudocState { kBlank, kLetter, kDigit };

// A run of digits right-aligned in four positions; a longer run keeps its
// last four digits.
std::string four_wide(std::string_view digits) {
  if (digits.size() >= 4) return std::string(digits.substr(digits.size() - 4));
  return std::string(4 - digits.size(), ' ') + std::string(digits);
}

// A letter goes behind a blank after a digit; a blank goes in only where
// the key does not end in one.
void append_letter(std::string& key, SudocState& state, char letter) {
  if (state == SudocState::kDigit) key += ' ';
  key += letter;
  state = SudocState::kLetter;
}

void append_blank(std::string& key, SudocState& state) {
  if (!EndsWithBlank(key)) key += ' ';
  state = SudocState::kBlank;
}

std::size_t digit_run(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - from;
}

// The stem's key: letters and numbers apart, each number four wide.
std::string sudoc_stem(std::string_view stem, bool utf8) {
  std::string key;
  SudocState state = SudocState::kBlank;
  for (std::size_t p = 0; p < stem.size();) {
    const std::string_view ch = CharAt(stem, p, utf8);
    const char c = ch.size() == 1 ? ch.front() : '\0';
    if (IsAsciiUpper(c)) {
      append_letter(key, state, c);
    } else if (IsDigit(c)) {
      if (state == SudocState::kLetter) key += ' ';
      const std::size_t run = digit_run(stem, p);
      key += four_wide(stem.substr(p, run));
      state = SudocState::kDigit;
      p += run;
      continue;
    } else if (c == ' ') {
      append_blank(key, state);
    } else if (c == '.' || c == '/' || c == '-') {
      TrimInPlace(key);
      key += "  ";
      state = SudocState::kBlank;
    }
    p += ch.size();
  }
  return key;
}

// Blanks folded, and every blank between two digits removed.
std::string close_digit_gaps(std::string_view suffix) {
  const std::string folded = recordstore::FoldBlanks(suffix, true);
  std::string out;
  for (std::size_t p = 0; p < folded.size(); ++p) {
    if (folded[p] == ' ' && p > 0 && p + 1 < folded.size() && IsDigit(folded[p - 1]) &&
        IsDigit(folded[p + 1])) {
      continue;
    }
    out += folded[p];
  }
  return out;
}

// The text after the key's last blank, when shorter than five characters,
// right-aligned in four positions.
void align_last_word(std::string& key) {
  const std::size_t blank = key.rfind(' ');
  const std::size_t start = blank == std::string::npos ? 0 : blank + 1;
  const std::size_t length = key.size() - start;
  if (length < 4) key.insert(start, 4 - length, ' ');
}

void sudoc_suffix(std::string& key, std::string_view suffix, bool utf8) {
  SudocState state = SudocState::kBlank;
  // What is left to read: trimming after a "/" or a "." takes blanks off
  // its front, never rebuilding it.
  std::string_view rest = suffix;
  while (!rest.empty()) {
    const std::string_view ch = CharAt(rest, 0, utf8);
    const char c = ch.size() == 1 ? ch.front() : '\0';
    rest.remove_prefix(ch.size());
    const char next = rest.empty() ? '\0' : rest.front();
    if (IsAsciiUpper(c)) {
      append_letter(key, state, c);
    } else if (IsDigit(c)) {
      if (state == SudocState::kLetter) key += ' ';
      key += c;
      state = SudocState::kDigit;
    } else if (c == ' ') {
      append_blank(key, state);
    } else if (c == '/') {
      if (next == '\0' || next == ' ') continue;
      if (state == SudocState::kDigit) {
        rest = Trim(rest);
        if (!rest.empty() && IsAsciiUpper(rest.front())) {
          state = SudocState::kLetter;
        } else {
          key += ' ';
          state = SudocState::kBlank;
        }
      } else if (state == SudocState::kLetter && IsDigit(next)) {
        key += ' ';
        state = SudocState::kBlank;
      }
    } else if (c == '.') {
      key += " .";
      rest = TrimLeft(rest);
      if (!rest.empty()) state = IsAsciiUpper(rest.front()) ? SudocState::kLetter : SudocState::kBlank;
    } else if (c == '-') {
      if (state == SudocState::kDigit) align_last_word(key);
      TrimInPlace(key);
      key += ' ';
      const std::size_t run = digit_run(rest, 0);
      if (run > 0) key += four_wide(rest.substr(0, run));
      state = run > 0 ? SudocState::kDigit : SudocState::kBlank;
      rest.remove_prefix(run);
    }
  }
}

std::string sudoc_key(const TextPath& path, std::string_view call_number) {
  std::string work = recordstore::SafeUCase(path, call_number);
  if (work.find(':') == std::string::npos) work += ':';
  const std::size_t colon = work.find(':');
  const std::string_view whole(work);
  std::string key = sudoc_stem(Trim(whole.substr(0, colon)), path.utf8);
  TrimInPlace(key);
  key += "  \x1F ";
  sudoc_suffix(key, close_digit_gaps(Trim(whole.substr(colon + 1))), path.utf8);
  return key;
}

}  // namespace

std::string NormalizeCallNumber(const TextPath& path, const CallNumberReaders& readers,
                                std::string_view call_number, std::string_view scheme) {
  if (scheme == "1" || scheme == "D") return dewey_key(path, readers, call_number);
  if (scheme == "0" || scheme == "2" || scheme == "L" || scheme == "N") {
    return LcCallNumberKey(path, readers, call_number);
  }
  if (scheme == "3" || scheme == "S") return sudoc_key(path, call_number);
  return recordstore::FoldBlanks(recordstore::SafeUCase(path, call_number), true);
}

std::string NormalizeCallNumber(const TextPath& path, std::string_view call_number,
                                std::string_view scheme) {
  return NormalizeCallNumber(path, {path.judge, path.judge, path.judge}, call_number, scheme);
}

bool TestForCallNumber(const TextPath& path, std::string_view indicators, std::string_view field,
                       std::string_view catalogue) {
  static constexpr std::array<std::string_view, 6> kPlaceholders = {
      "INQUIRE", "IN PROCESS", "LANGUAGE MAT", "ON ORDER", "APPRO", "YANK"};
  const auto norm = [&](std::string_view text) {
    return recordstore::NormStringOnPath(path, text, true, "V");
  };
  std::string item;
  if (recordstore::ExtractSubfield(field, "i", item, 1) > 0 && !norm(item).empty()) return true;
  std::string classification;
  if (recordstore::ExtractSubfield(field, "h", classification, 1) == 0) return false;
  const std::string class_form = norm(classification);
  if (class_form.empty()) return false;
  const char first_indicator = indicators.empty() ? ' ' : indicators.front();
  if (first_indicator != '8' && first_indicator != ' ') return true;
  if (norm(catalogue) != "TGLDB") return true;
  for (const std::string_view word : kPlaceholders) {
    if (class_form.find(word) != std::string::npos) return false;
  }
  return true;
}

}  // namespace marc::rules

namespace marc {

namespace {

// Answers for one character object of the record: each question holds the
// character in it first, as the character work of the record does.
class CharObjectJudge : public recordstore::CharacterJudge {
 public:
  explicit CharObjectJudge(Utf8CharClass& object) : object_(object) {}
  std::string Category(std::string_view ch) override {
    object_.SetUtf8Char(ch);
    return object_.Utf8CharCategory();
  }
  std::string UCase(std::string_view ch) override {
    object_.SetUtf8Char(ch);
    return object_.Utf8CharUCase();
  }
  std::string LCase(std::string_view ch) override {
    object_.SetUtf8Char(ch);
    return object_.Utf8CharLCase();
  }
  int DigitValue(std::string_view ch) override { return object_.Utf8CharVal(ch); }
  std::string Norm(std::string_view ch, std::string_view scheme) override {
    object_.SetUtf8Char(ch);
    return object_.Utf8CharNorm(scheme);
  }

 private:
  Utf8CharClass& object_;
};

}  // namespace

std::string Utf8MarcRecordClass::NormalizeCallNumber(std::string_view sCallNumber,
                                                     std::string_view sCallNumbertype) {
  if (!call_number_previous_char_) call_number_previous_char_.emplace();
  if (!call_number_next_char_) call_number_next_char_.emplace();
  CharObjectJudge current(char_helper_);
  CharObjectJudge previous(*call_number_previous_char_);
  CharObjectJudge next(*call_number_next_char_);
  return rules::NormalizeCallNumber(OutputPath(current), {&current, &previous, &next},
                                    sCallNumber, sCallNumbertype);
}

bool Utf8MarcRecordClass::TestForCallNumber(std::string_view sIndicators, std::string_view sField,
                                            std::string_view sTnp) {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::TestForCallNumber(OutputPath(judge), sIndicators, sField, sTnp);
}

}  // namespace marc
