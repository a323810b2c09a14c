// Character tests, case changes, nonfiling characters and the NACO form of a
// subfield, in the record's output set.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "recordstore/character_tests.h"
#include "recordstore/naco_form.h"
#include "recordstore/nonfiling.h"

namespace marc {

// Builds the path that tells the free functions how to read text: the letter 'U' selects UTF-8
// handling, any other letter the octet tables. The path keeps only the judge's address, so the
// judge must outlive it; the callers here hold it as a local until their call returns.
recordstore::TextPath Utf8MarcRecordClass::PathFor(recordstore::CharacterJudge& judge,
                                                   char set_letter) const {
  const std::string input = CharacterSetIn();
  // An unset input set counts as 'U', which also keeps front() off an empty string.
  return {set_letter == 'U', set_letter, input.empty() ? 'U' : input.front(), &judge};
}

// The UTF-8 output flag wins over the named output set. With the flag off, the set name must not
// be empty, since its first letter is read.
recordstore::TextPath Utf8MarcRecordClass::OutputPath(recordstore::CharacterJudge& judge) const {
  return PathFor(judge, state_.charset.utf8_output ? 'U' : state_.charset.character_set_out.front());
}

// --- NACO comparison form of a subfield ---

std::string Utf8MarcRecordClass::NormStringNaco(std::string_view sCharacterString, bool bTrim,
                                                std::string_view sScheme,
                                                std::string_view sRecordFormat,
                                                std::string_view sTag, std::string_view sSfdCode) {
  // Two schemes are in play: the record's own goes into the judge, while sScheme is passed to the
  // form itself. The record's scheme must hold at least one letter.
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return recordstore::NormStringNaco(OutputPath(judge), sCharacterString, bTrim, sScheme,
                                     sRecordFormat, sTag, sSfdCode);
}

// Does the same work with the set letter and the judge's scheme given by the caller instead of
// taken from the record's state. The input set still comes from the record, through PathFor.
std::string Utf8MarcRecordClass::NormStringNacoIn(std::string_view text, bool trim,
                                                  std::string_view scheme,
                                                  std::string_view format_letter,
                                                  std::string_view tag, std::string_view code,
                                                  char set_letter, char char_scheme) const {
  recordstore::CharPropsJudge judge(char_scheme);
  return recordstore::NormStringNaco(PathFor(judge, set_letter), text, trim, scheme,
                                     format_letter, tag, code);
}

// --- Character tests and case ---

std::string Utf8MarcRecordClass::CharCategory(std::string_view sChar) const {
  // The judge's default scheme does no harm here, because only its Norm reads the scheme.
  recordstore::CharPropsJudge judge;
  return recordstore::CharCategory(OutputPath(judge), sChar);
}

// iReturnValue is read as well as written: a caller that passes kNoDigitValue gets the test alone,
// and a false result leaves the value as it was.
bool Utf8MarcRecordClass::CharIsNumeric(std::string_view sInChar, int& iReturnValue) const {
  recordstore::CharPropsJudge judge;
  return recordstore::CharIsNumeric(OutputPath(judge), sInChar, iReturnValue);
}

bool Utf8MarcRecordClass::CharIsAlpha(std::string_view sInChar) const {
  recordstore::CharPropsJudge judge;
  return recordstore::CharIsAlpha(OutputPath(judge), sInChar);
}

bool Utf8MarcRecordClass::CharIsUpper(std::string_view sInChar) const {
  recordstore::CharPropsJudge judge;
  return recordstore::CharIsUpper(OutputPath(judge), sInChar);
}

bool Utf8MarcRecordClass::CharIsLower(std::string_view sInChar) const {
  recordstore::CharPropsJudge judge;
  return recordstore::CharIsLower(OutputPath(judge), sInChar);
}

// An empty string passes. With "-" as the additional characters, "12-3" passes too.
bool Utf8MarcRecordClass::StringIsNumeric(std::string_view sInString,
                                          std::string_view sAdditionalAllowedCharacters) const {
  recordstore::CharPropsJudge judge;
  return recordstore::StringIsNumeric(OutputPath(judge), sInString, sAdditionalAllowedCharacters);
}

std::string Utf8MarcRecordClass::LastNondiacriticCharacter(std::string_view sMarcString) const {
  recordstore::CharPropsJudge judge;
  return recordstore::LastNondiacriticCharacter(OutputPath(judge), sMarcString);
}

// Outside UTF-8 this is not the reverse of SafeLCase: lower-casing turns 0xA1 into 0xB1, but
// upper-casing leaves 0xB1 alone.
std::string Utf8MarcRecordClass::SafeUCase(std::string_view sSourceString) const {
  recordstore::CharPropsJudge judge;
  return recordstore::SafeUCase(OutputPath(judge), sSourceString);
}

std::string Utf8MarcRecordClass::SafeLCase(std::string_view sSourceString) const {
  recordstore::CharPropsJudge judge;
  return recordstore::SafeLCase(OutputPath(judge), sSourceString);
}

// bUppercaseAtHyphens has an effect only when the output is UTF-8.
std::string Utf8MarcRecordClass::UCaseFirstWord(std::string_view sString,
                                                bool bUppercaseAtHyphens) const {
  recordstore::CharPropsJudge judge;
  return recordstore::UCaseFirstWord(OutputPath(judge), sString, bUppercaseAtHyphens);
}

std::string Utf8MarcRecordClass::LCaseFirstWord(std::string_view sString) const {
  recordstore::CharPropsJudge judge;
  return recordstore::LCaseFirstWord(OutputPath(judge), sString);
}

// --- Nonfiling characters ---

std::string Utf8MarcRecordClass::RemoveNonfilingCharacters(std::string_view sRecordType,
                                                           std::string_view sTag,
                                                           std::string& sIndicators,
                                                           std::string_view sField,
                                                           bool bUppercaseFirstWord) const {
  recordstore::CharPropsJudge judge;
  return recordstore::RemoveNonfilingCharacters(OutputPath(judge), sRecordType, sTag, sIndicators,
                                                sField, bUppercaseFirstWord);
}

// The text is handed on by non-const reference, so the caller's string can change although the
// method itself is const.
bool Utf8MarcRecordClass::RemoveNonfilingZone(std::string& sTextIn) const {
  recordstore::CharPropsJudge judge;
  return recordstore::RemoveNonfilingZone(OutputPath(judge), sTextIn);
}

}  // namespace marc
