// The record object's octet-string members: each hands its arguments, and
// whether the output set is UTF-8, to the free function of the same name.

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/octet_string.h"

namespace marc {

namespace rs = recordstore;

// The start is an int here and widens to 64 bits in the call, so no position a caller can pass is
// lost.
std::string Utf8MarcRecordClass::SafeStuff(std::string_view sOriginalText,
                                           int lStartingPositionInOctets,
                                           int iLengthToRemoveInOctets,
                                           std::string_view sReplacementText) const {
  return rs::SafeStuff(sOriginalText, lStartingPositionInOctets, iLengthToRemoveInOctets,
                       sReplacementText);
}

// Events are handled while this search runs. A caller that cannot have that uses RatExtended with
// a comparison type of 1.
int Utf8MarcRecordClass::Rat(std::string_view sSourceString, std::string_view sStringToFind) const {
  return rs::Rat(sSourceString, sStringToFind);
}

int Utf8MarcRecordClass::RatExtended(std::string_view sSourceString,
                                     std::string_view sStringToFind, int ComparisonType) const {
  return rs::RatExtended(sSourceString, sStringToFind, ComparisonType);
}

// The output set decides how characters are measured, so the text has to be in that set already.
// With an 8-bit output set, C3 A9 counts as two.
std::string Utf8MarcRecordClass::SafeMid(std::string_view sSourceString, int lStart,
                                         int lLengthInCharacters,
                                         bool bStartIsGivenInUtf8CharactersNotOctets) const {
  return rs::SafeMid(sSourceString, lStart, lLengthInCharacters,
                     bStartIsGivenInUtf8CharactersNotOctets, state_.charset.utf8_output);
}

// What a negative length does depends on the output set: an error in octet mode, the last
// character in UTF-8 mode.
std::string Utf8MarcRecordClass::SafeRight(std::string_view sSourceString,
                                           int lLengthInCharacters) const {
  return rs::SafeRight(sSourceString, lLengthInCharacters, state_.charset.utf8_output);
}

int Utf8MarcRecordClass::SafeLen(std::string_view sString) const {
  return rs::SafeLen(sString, state_.charset.utf8_output);
}

// A second name for SafeLen; the two have to give the same count.
int Utf8MarcRecordClass::LengthInCharacters(std::string_view sString) const {
  return rs::SafeLen(sString, state_.charset.utf8_output);
}

// The position is in octets in both modes, so it can serve as the start for SafeStuff, or for
// SafeMid when its start is not given in characters.
int Utf8MarcRecordClass::CLCL(std::string_view sString1, std::string_view sString2) const {
  return rs::CLCL(sString1, sString2, state_.charset.utf8_output);
}

int Utf8MarcRecordClass::LesserNonZero(int lNumeral1, int lNumeral2) const {
  return rs::LesserNonZero(lNumeral1, lNumeral2);
}

// Despite the parameter names, both texts may be of several octets and are matched whole.
std::string Utf8MarcRecordClass::ReplaceCharacters(std::string_view sIn,
                                                   std::string_view sCharacterToRemove,
                                                   std::string_view sReplacementCharacter,
                                                   bool bReplaceMultipleSpacesWithSingle) const {
  return rs::ReplaceCharacters(sIn, sCharacterToRemove, sReplacementCharacter,
                               bReplaceMultipleSpacesWithSingle);
}

std::string Utf8MarcRecordClass::RemoveRepeatedCharacters(
    std::string_view sOriginalString, std::string_view sSingleCharToRemoveIfMultiple) const {
  return rs::RemoveRepeatedCharacters(sOriginalString, sSingleCharToRemoveIfMultiple);
}

std::string Utf8MarcRecordClass::RemoveLeadingCharacter(std::string_view sOriginalString,
                                                        std::string_view sCharacterToRemove) const {
  return rs::RemoveLeadingCharacter(sOriginalString, sCharacterToRemove);
}

// Cuts whole copies of the text given: "a, , " without ", " is "a".
std::string Utf8MarcRecordClass::RemoveTrailingCharacter(
    std::string_view sOriginalString, std::string_view sCharacterToRemove) const {
  return rs::RemoveTrailingCharacter(sOriginalString, sCharacterToRemove);
}

// The width is in octets whatever the output set, and only the first octet of the pad is used, so
// the pad should be a one-octet character.
std::string Utf8MarcRecordClass::LeftPad(std::string_view sIn, int iFinishedLengthInOctets,
                                         std::string_view sPaddingCharacter) const {
  return rs::LeftPad(sIn, iFinishedLengthInOctets, sPaddingCharacter);
}

std::string Utf8MarcRecordClass::LeftPadNumber(int lIn, int iFinishedLengthInOctets,
                                               std::string_view sPaddingCharacter) const {
  return rs::LeftPadNumber(lIn, iFinishedLengthInOctets, sPaddingCharacter);
}

std::string Utf8MarcRecordClass::FindDateInString(std::string_view sText) const {
  return rs::FindDateInString(sText);
}

// Changes the caller's text in place, unlike its neighbours that return a new one. Octets are kept
// one by one, so a UTF-8 character in `keep` admits each of its octets separately.
void Utf8MarcRecordClass::KeepOnlyCharacters(std::string& text, std::string_view keep) const {
  rs::KeepOnlyCharacters(text, keep);
}

}  // namespace marc
