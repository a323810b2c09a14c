// The record object's Roman numerals and series numbering patterns.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "rules/numbering_patterns.h"
#include "rules/roman_numerals.h"

namespace marc {

std::int32_t Utf8MarcRecordClass::RomanNumberValue(
    std::string_view sNormalizedPutativeRomanNumeral) const {
  return rules::RomanNumberValue(sNormalizedPutativeRomanNumeral);
}

bool Utf8MarcRecordClass::IsThisARomanNumeral(std::string_view sPotentialRomanNumeral) const {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::IsThisARomanNumeral(OutputPath(judge), sPotentialRomanNumeral);
}

// The comparison form is taken under the scheme "V" whatever the record's
// scheme, which stays as it was.
std::string Utf8MarcRecordClass::ReduceSeriesNumberingToPattern1(
    std::string_view sSeriesNumbering) const {
  recordstore::CharPropsJudge judge('V');
  return rules::ReduceSeriesNumberingToPattern1(OutputPath(judge), sSeriesNumbering);
}

std::string Utf8MarcRecordClass::ReduceSeriesNumberingToPattern2(
    std::string_view sSeriesNumbering) const {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::ReduceSeriesNumberingToPattern2(OutputPath(judge), sSeriesNumbering);
}

}  // namespace marc
