// The record object's standard-number members.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "rules/standard_numbers.h"

namespace marc {

// The judge is a named local so that it lives until the rule has returned; the text path is built
// on it.
std::string Utf8MarcRecordClass::NormalizeStandardNumber(
    std::string_view sStandardNumberTag, std::string_view sStandardNumberText) const {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::NormalizeStandardNumber(OutputPath(judge), sStandardNumberTag,
                                        sStandardNumberText);
}

// The judge is needed because the rule brings the number to upper case before testing it, so a
// final "x" counts as "X".
bool Utf8MarcRecordClass::CheckISXN(std::string_view sIsbnOrIssn) const {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::CheckISXN(OutputPath(judge), sIsbnOrIssn);
}

// The two conversions change no letter case, so they need neither judge nor text path and do not
// depend on the record's state.
std::string Utf8MarcRecordClass::ConvertISBN13To10(std::string_view s13CharacterISBN) const {
  return rules::ConvertISBN13To10(s13CharacterISBN);
}

std::string Utf8MarcRecordClass::ConvertISBN10To13(std::string_view s10CharacterISBN) const {
  return rules::ConvertISBN10To13(s10CharacterISBN);
}

}  // namespace marc
