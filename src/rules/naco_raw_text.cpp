/*
 * Turns a heading's raw field text into its comparison form subfield by subfield, and judges
 * whether a final full stop belongs to the data. The judgement has two stages: the text alone is
 * tried first, and only when it yields a bare word are the record's fields searched for that word
 * before other punctuation. The free functions work on a text path and hold no state; the record
 * members build that path and, for the search, move the record's cursors and put them back.
 */
#include "rules/naco_raw_text.h"

#include <array>

#include "charobject/Utf8CharClass.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "recordstore/character_tests.h"
#include "recordstore/comparison_8bit.h"
#include "recordstore/naco_form.h"
#include "recordstore/octet_string.h"
#include "recordstore/record_types.h"
#include "rules/rule_text.h"

namespace marc::rules {

namespace {

using recordstore::kSubfieldDelimiter;
using recordstore::TextPath;

// The record member passes these on unchanged and otherwise answers with FullStopUndecided or
// FullStopNotIntegral, so the two sets of values must agree. 0 is kept free for "search the
// record".
constexpr std::int16_t kIntegral = 1;
constexpr std::int16_t kNotIntegral = 2;
constexpr std::int16_t kUndecided = 3;

// Upper-cased words whose full stop is part of the abbreviation.
constexpr std::array<std::string_view, 21> kAbbreviations = {
    "A.D.", "ARR.", "B.C.",  "BRO.", "BROS.", "CENT.", "CIE.", "CO.",  "DEPT.", "DR.",  "ESQ.",
    "ETC.", "GOVT.", "INC.", "JR.",  "LTD.",  "MS.",   "MSS.", "REV.", "SR.",   "SUPPL."};

std::string norm(const TextPath& path, std::string_view text) {
  return recordstore::NormStringOnPath(path, text, true, "V");
}

}  // namespace

// Cuts the field at each delimiter and appends each subfield's form, starting as $a when the text
// does not open with a delimiter.
std::string GenerateNacoFormFromRaw(const TextPath& path, std::string_view tag,
                                    std::string_view field) {
  std::string form;
  char code = 'a';
  std::size_t text_start = 0;
  if (!field.empty() && field.front() == kSubfieldDelimiter) {
    // A delimiter and code without text give an empty form; the check also makes the read of the
    // code safe.
    if (field.size() < 3) return form;
    code = field[1];
    text_start = 2;
  }
  for (;;) {
    const std::size_t end = field.find(kSubfieldDelimiter, text_start);
    const std::string_view text = field.substr(
        text_start, end == std::string_view::npos ? std::string_view::npos : end - text_start);
    if (code == 'a') {
      const std::string_view trimmed = Trim(text);
      const std::size_t comma = trimmed.find(',');
      form += kSubfieldDelimiter;
      form += 'a';
      // The two sides are normalized apart so that the comma survives: "Smith" and " John" are
      // joined again by ", ". With nothing after the comma, the whole text is normalized at once.
      if (comma != std::string_view::npos && comma + 1 < trimmed.size()) {
        form += norm(path, trimmed.substr(0, comma)) + ", " + norm(path, trimmed.substr(comma + 1));
      } else {
        form += norm(path, trimmed);
      }
    } else if (std::string_view("0123456789w").find(code) == std::string_view::npos) {
      form += kSubfieldDelimiter;
      form += code;
      form += recordstore::NormStringNaco(path, text, true, "P", "A", tag, std::string(1, code));
    }
    // Stops at a last delimiter that has no text behind its code, which also keeps the read of the
    // next code inside the field.
    if (end == std::string_view::npos || end + 2 >= field.size()) break;
    code = field[end + 1];
    text_start = end + 2;
  }
  return form;
}

FullStopEvidence JudgeFinalFullStop(const TextPath& path, std::string_view text) {
  // Closing quotation marks are passed over, so a full stop inside them is still found.
  std::string_view t = text;
  while (!t.empty() && t.back() != '.' && (t.back() == '"' || t.back() == '\'')) t.remove_suffix(1);
  // Without a final full stop there is nothing to take off, and the answer is the same as for one
  // that must stay.
  if (t.empty() || t.back() != '.') return {kIntegral, {}};
  const std::size_t delimiter = t.rfind(kSubfieldDelimiter);
  if (delimiter != std::string_view::npos) {
    t = Trim(t.substr(std::min(delimiter + 2, t.size())));
  }
  // One octet and a full stop are too little to judge by; past this point at least two octets
  // precede the full stop, which the 8-bit branch relies on.
  if (t.size() <= 2) return {kUndecided, {}};

  // The character before the full stop.
  const std::size_t stop = t.size() - 1;
  if (path.utf8) {
    // The octet before the full stop has the 1-based position `stop`; the result is turned back
    // into an offset from 0.
    const std::size_t first = static_cast<std::size_t>(
        Utf8CharClass::Utf8CharFindFirstOctet(t, static_cast<int>(stop)) - 1);
    // The character its first octet announces, as the character object
    // holds it (a run of stray continuation octets is not one character).
    const std::string_view ch = recordstore::Utf8CharAt(t, first);
    const std::string category = path.judge->Category(ch);
    if (category == "Nd") return {kNotIntegral, {}};
    if (category == "Lu" || category == "Lt") {
      // A lone capital is an initial, as in "Smith, J." or "J.R.", and keeps its full stop.
      const std::string before = recordstore::SafeRight(t.substr(0, first), 1, true);
      if (first == 0 || before == " " || before == ".") return {kIntegral, {}};
    }
  } else {
    const char c = t[stop - 1];
    if (IsDigit(c)) return {kNotIntegral, {}};
    if (IsAsciiUpper(c) && (t[stop - 2] == ' ' || t[stop - 2] == '.')) return {kIntegral, {}};
  }

  const std::size_t blank = t.rfind(' ');
  const std::string last_word =
      recordstore::SafeUCase(path, blank == std::string_view::npos ? t : t.substr(blank + 1));
  // Compared with the full stop still on, as the table holds it: "Smith Bros." ends in "BROS.".
  for (const std::string_view abbreviation : kAbbreviations) {
    if (last_word == abbreviation) return {kIntegral, {}};
  }
  std::string_view word(last_word);
  // Only the full stop is left when a blank stood before it; that gives an empty word and no
  // evidence.
  word.remove_suffix(1);
  word = Trim(word);
  if (word.empty()) return {kUndecided, {}};
  return {0, std::string(word)};
}

bool WordFollowedByPunctuation(std::string_view field_text, std::string_view word) {
  static constexpr std::string_view kFollowers = "])/:;,- ";
  const std::size_t at = field_text.find(word);
  // An empty word would be found at the start of any text, so it must not count.
  if (at == std::string_view::npos || word.empty()) return false;
  const std::size_t after = at + word.size();
  return after + 1 < field_text.size() && kFollowers.find(field_text[after]) != std::string_view::npos;
}

}  // namespace marc::rules

namespace marc {

std::string Utf8MarcRecordClass::GenerateNacoFormFromRaw(std::string_view sTag,
                                                         std::string_view sField) {
  // The scheme string must not be empty, since its first character selects the judge.
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::GenerateNacoFormFromRaw(OutputPath(judge), sTag, sField);
}

std::int16_t Utf8MarcRecordClass::IsTheFullStopAtTheEndProbablyIntegral(
    std::string_view sHeadingOrWordToTest) {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  const rules::FullStopEvidence evidence =
      rules::JudgeFinalFullStop(OutputPath(judge), sHeadingOrWordToTest);
  if (evidence.judgement != 0) return evidence.judgement;
  // The search below moves the field cursor, so both positions are kept for the caller.
  const int saved_field = FldPointer();
  const int saved_subfield = SfdPointer();
  std::int16_t answer = FullStopUndecided;
  for (bool field = FldMoveTop() && FldMoveNext(true); field; field = FldMoveNext(true)) {
    if (rules::WordFollowedByPunctuation(FldText(), evidence.word)) {
      answer = FullStopNotIntegral;
      // Leaves the loop instead of returning, so that the cursors are still restored.
      break;
    }
  }
  // The field goes first, because the subfield cursor is a position within the current field.
  SetFldPointer(saved_field);
  SetSfdPointer(saved_subfield);
  return answer;
}

}  // namespace marc
