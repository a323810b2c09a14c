// The record object's named characters: each gives the form of its
// character for the record's output set, from the one table of named
// characters.

#include <string>

#include "charobject/named_characters.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace marc {

using charobject::NamedChar;

// Joins the record's output settings to a table look-up, and is the route taken by every named
// member below except MarcEscape. It reads the settings at each call and stores nothing, so a
// change to the charset state shows in the next call, while strings handed out earlier keep the
// form they had. Text gathered across such a change could mix two encodings.
std::string Utf8MarcRecordClass::NamedInOutputSet(charobject::NamedChar id) const {
  // The UTF-8 flag and the output set travel together, and record_output_form decides which form
  // they lead to. The result becomes a std::string of its own, so it stays valid if the record's
  // state changes later.
  return std::string(charobject::record_output_form(id, state_.charset.utf8_output,
                                                    state_.charset.character_set_out));
}

// A fixed one-byte string, hex 1B, that depends neither on the table nor on the output settings.
// The count comes first in this constructor: with the arguments swapped, the code would still
// compile but give 27 characters of value 1. Utf8CharClass::MarcEscape, by contrast, goes through
// the table.
std::string Utf8MarcRecordClass::MarcEscape() const { return std::string(1, '\x1B'); }

// Gives the mark without its letter. Because MARC-8 puts a combining mark before the letter and
// Unicode puts it after, a caller that writes marks has to choose the order from the record's
// output encoding; picking the right bytes is not enough.
std::string Utf8MarcRecordClass::MarcUmlaut() const { return NamedInOutputSet(NamedChar::kUmlaut); }
std::string Utf8MarcRecordClass::MarcCircumflex() const { return NamedInOutputSet(NamedChar::kCircumflex); }
std::string Utf8MarcRecordClass::MarcHacek() const { return NamedInOutputSet(NamedChar::kHacek); }
std::string Utf8MarcRecordClass::MarcOEUpper() const { return NamedInOutputSet(NamedChar::kOEUpper); }
std::string Utf8MarcRecordClass::MarcAEUpper() const { return NamedInOutputSet(NamedChar::kAEUpper); }
std::string Utf8MarcRecordClass::MarcGrave() const { return NamedInOutputSet(NamedChar::kGrave); }
std::string Utf8MarcRecordClass::MarcMiagkiiZnak() const { return NamedInOutputSet(NamedChar::kMiagkiiZnak); }
// Spelled Tverdii here, but Tvyerdi in the enumerator and in Utf8CharClass. All of them lead to
// kTvyerdiZnak, so a text search for one spelling misses the other.
std::string Utf8MarcRecordClass::MarcTverdiiZnak() const { return NamedInOutputSet(NamedChar::kTvyerdiZnak); }
std::string Utf8MarcRecordClass::MarcTilde() const { return NamedInOutputSet(NamedChar::kTilde); }
std::string Utf8MarcRecordClass::MarcOELower() const { return NamedInOutputSet(NamedChar::kOELower); }
std::string Utf8MarcRecordClass::MarcAELower() const { return NamedInOutputSet(NamedChar::kAELower); }
// Utf8CharClass asks its caller for a character set for this character. Here the set comes from
// state_.charset.character_set_out, which lets all the record's members go without parameters.
std::string Utf8MarcRecordClass::MarcExclamationInverted() const { return NamedInOutputSet(NamedChar::kExclamationInverted); }
std::string Utf8MarcRecordClass::MarcQuestionInverted() const { return NamedInOutputSet(NamedChar::kQuestionInverted); }
std::string Utf8MarcRecordClass::MarcBritishPound() const { return NamedInOutputSet(NamedChar::kBritishPound); }
std::string Utf8MarcRecordClass::MarcDSlashUpper() const { return NamedInOutputSet(NamedChar::kDSlashUpper); }
std::string Utf8MarcRecordClass::MarcThornUpper() const { return NamedInOutputSet(NamedChar::kThornUpper); }
std::string Utf8MarcRecordClass::MarcCopyright() const { return NamedInOutputSet(NamedChar::kCopyright); }
std::string Utf8MarcRecordClass::MarcRegistered() const { return NamedInOutputSet(NamedChar::kRegistered); }
std::string Utf8MarcRecordClass::MarcOSlashUpper() const { return NamedInOutputSet(NamedChar::kOSlashUpper); }
// Beta stands here among the Latin letters, away from MarcAlpha and MarcGamma near the end. It
// still looks up kBeta, the same Greek entry that Utf8CharClass uses.
std::string Utf8MarcRecordClass::MarcBeta() const { return NamedInOutputSet(NamedChar::kBeta); }
std::string Utf8MarcRecordClass::MarcEth() const { return NamedInOutputSet(NamedChar::kEth); }
std::string Utf8MarcRecordClass::MarcOSlashLower() const { return NamedInOutputSet(NamedChar::kOSlashLower); }
std::string Utf8MarcRecordClass::MarcThornLower() const { return NamedInOutputSet(NamedChar::kThornLower); }
std::string Utf8MarcRecordClass::MarcDegree() const { return NamedInOutputSet(NamedChar::kDegree); }
std::string Utf8MarcRecordClass::MarcPlusMinus() const { return NamedInOutputSet(NamedChar::kPlusMinus); }
// The first four superscripts run 2, 1, 3, 0, and the digits 4 to 9 follow much later. The
// sequence carries no meaning, as each member names its own enumerator; do not derive a digit from
// a member's position.
std::string Utf8MarcRecordClass::MarcSuperscript2() const { return NamedInOutputSet(NamedChar::kSuperscript2); }
std::string Utf8MarcRecordClass::MarcSuperscript1() const { return NamedInOutputSet(NamedChar::kSuperscript1); }
std::string Utf8MarcRecordClass::MarcSuperscript3() const { return NamedInOutputSet(NamedChar::kSuperscript3); }
std::string Utf8MarcRecordClass::MarcSuperscript0() const { return NamedInOutputSet(NamedChar::kSuperscript0); }
std::string Utf8MarcRecordClass::MarcAcute() const { return NamedInOutputSet(NamedChar::kAcute); }
std::string Utf8MarcRecordClass::MarcAngstrom() const { return NamedInOutputSet(NamedChar::kAngstrom); }
std::string Utf8MarcRecordClass::MarcCedilla() const { return NamedInOutputSet(NamedChar::kCedilla); }
std::string Utf8MarcRecordClass::MarcLSlashUpper() const { return NamedInOutputSet(NamedChar::kLSlashUpper); }
std::string Utf8MarcRecordClass::MarcLSlashLower() const { return NamedInOutputSet(NamedChar::kLSlashLower); }
std::string Utf8MarcRecordClass::MarcFlat() const { return NamedInOutputSet(NamedChar::kFlat); }
std::string Utf8MarcRecordClass::MarcDotMiddle() const { return NamedInOutputSet(NamedChar::kDotMiddle); }
std::string Utf8MarcRecordClass::MarcOHookUpper() const { return NamedInOutputSet(NamedChar::kOHookUpper); }
// The hook letters run O upper, U upper, U lower, O lower, which is not the order used in
// Utf8CharClass, so compare the two lists by name and not line by line.
std::string Utf8MarcRecordClass::MarcUHookUpper() const { return NamedInOutputSet(NamedChar::kUHookUpper); }
std::string Utf8MarcRecordClass::MarcUHookLower() const { return NamedInOutputSet(NamedChar::kUHookLower); }
std::string Utf8MarcRecordClass::MarcOHookLower() const { return NamedInOutputSet(NamedChar::kOHookLower); }
std::string Utf8MarcRecordClass::MarcAlif() const { return NamedInOutputSet(NamedChar::kAlif); }
std::string Utf8MarcRecordClass::MarcAyn() const { return NamedInOutputSet(NamedChar::kAyn); }
std::string Utf8MarcRecordClass::MarcIDotless() const { return NamedInOutputSet(NamedChar::kIDotless); }
std::string Utf8MarcRecordClass::MarcLScript() const { return NamedInOutputSet(NamedChar::kLScript); }
std::string Utf8MarcRecordClass::MarcPressing() const { return NamedInOutputSet(NamedChar::kPressing); }
std::string Utf8MarcRecordClass::MarcSharp() const { return NamedInOutputSet(NamedChar::kSharp); }
std::string Utf8MarcRecordClass::MarcQuestionPseudo() const { return NamedInOutputSet(NamedChar::kQuestionPseudo); }
std::string Utf8MarcRecordClass::MarcMacron() const { return NamedInOutputSet(NamedChar::kMacron); }
std::string Utf8MarcRecordClass::MarcBreve() const { return NamedInOutputSet(NamedChar::kBreve); }
std::string Utf8MarcRecordClass::MarcDotAbove() const { return NamedInOutputSet(NamedChar::kDotAbove); }
// Both halves of the ligature should be fetched under the same output settings; a change between
// this call and MarcLigatureRight could leave the halves in different encodings.
std::string Utf8MarcRecordClass::MarcLigatureLeft() const { return NamedInOutputSet(NamedChar::kLigatureLeft); }
std::string Utf8MarcRecordClass::MarcLigatureRight() const { return NamedInOutputSet(NamedChar::kLigatureRight); }
std::string Utf8MarcRecordClass::MarcCommaHighOffCenter() const { return NamedInOutputSet(NamedChar::kCommaHighOffCenter); }
std::string Utf8MarcRecordClass::MarcAcuteDouble() const { return NamedInOutputSet(NamedChar::kAcuteDouble); }
std::string Utf8MarcRecordClass::MarcCandrabindu() const { return NamedInOutputSet(NamedChar::kCandrabindu); }
std::string Utf8MarcRecordClass::MarcHookRight() const { return NamedInOutputSet(NamedChar::kHookRight); }
std::string Utf8MarcRecordClass::MarcDotBelow() const { return NamedInOutputSet(NamedChar::kDotBelow); }
std::string Utf8MarcRecordClass::MarcDotBelowDouble() const { return NamedInOutputSet(NamedChar::kDotBelowDouble); }
std::string Utf8MarcRecordClass::MarcCircleBelow() const { return NamedInOutputSet(NamedChar::kCircleBelow); }
std::string Utf8MarcRecordClass::MarcUnderscoreDouble() const { return NamedInOutputSet(NamedChar::kUnderscoreDouble); }
std::string Utf8MarcRecordClass::MarcUnderscore() const { return NamedInOutputSet(NamedChar::kUnderscore); }
std::string Utf8MarcRecordClass::MarcHookLeft() const { return NamedInOutputSet(NamedChar::kHookLeft); }
std::string Utf8MarcRecordClass::MarcCedillaRight() const { return NamedInOutputSet(NamedChar::kCedillaRight); }
std::string Utf8MarcRecordClass::MarcUpadhmaniya() const { return NamedInOutputSet(NamedChar::kUpadhmaniya); }
std::string Utf8MarcRecordClass::MarcTildeDoubleLeft() const { return NamedInOutputSet(NamedChar::kTildeDoubleLeft); }
std::string Utf8MarcRecordClass::MarcTildeDoubleRight() const { return NamedInOutputSet(NamedChar::kTildeDoubleRight); }
std::string Utf8MarcRecordClass::MarcCommaHighCentered() const { return NamedInOutputSet(NamedChar::kCommaHighCentered); }
// Picks up the digits left off after MarcSuperscript0. As these are single characters, a
// superscript 45 takes MarcSuperscript4 and then MarcSuperscript5.
std::string Utf8MarcRecordClass::MarcSuperscript4() const { return NamedInOutputSet(NamedChar::kSuperscript4); }
std::string Utf8MarcRecordClass::MarcSuperscript5() const { return NamedInOutputSet(NamedChar::kSuperscript5); }
std::string Utf8MarcRecordClass::MarcSuperscript6() const { return NamedInOutputSet(NamedChar::kSuperscript6); }
std::string Utf8MarcRecordClass::MarcSuperscript7() const { return NamedInOutputSet(NamedChar::kSuperscript7); }
std::string Utf8MarcRecordClass::MarcSuperscript8() const { return NamedInOutputSet(NamedChar::kSuperscript8); }
std::string Utf8MarcRecordClass::MarcSuperscript9() const { return NamedInOutputSet(NamedChar::kSuperscript9); }
std::string Utf8MarcRecordClass::MarcSuperscriptPlus() const { return NamedInOutputSet(NamedChar::kSuperscriptPlus); }
std::string Utf8MarcRecordClass::MarcSuperscriptMinus() const { return NamedInOutputSet(NamedChar::kSuperscriptMinus); }
std::string Utf8MarcRecordClass::MarcSuperscriptParensLeft() const { return NamedInOutputSet(NamedChar::kSuperscriptParensLeft); }
std::string Utf8MarcRecordClass::MarcSuperscriptParensRight() const { return NamedInOutputSet(NamedChar::kSuperscriptParensRight); }
// The subscripts run in plain order from 0 to 9, then the signs and parentheses. All of them use
// the output set in the record's state, where the Marc8 versions need it passed in.
std::string Utf8MarcRecordClass::MarcSubscript0() const { return NamedInOutputSet(NamedChar::kSubscript0); }
std::string Utf8MarcRecordClass::MarcSubscript1() const { return NamedInOutputSet(NamedChar::kSubscript1); }
std::string Utf8MarcRecordClass::MarcSubscript2() const { return NamedInOutputSet(NamedChar::kSubscript2); }
std::string Utf8MarcRecordClass::MarcSubscript3() const { return NamedInOutputSet(NamedChar::kSubscript3); }
std::string Utf8MarcRecordClass::MarcSubscript4() const { return NamedInOutputSet(NamedChar::kSubscript4); }
std::string Utf8MarcRecordClass::MarcSubscript5() const { return NamedInOutputSet(NamedChar::kSubscript5); }
std::string Utf8MarcRecordClass::MarcSubscript6() const { return NamedInOutputSet(NamedChar::kSubscript6); }
std::string Utf8MarcRecordClass::MarcSubscript7() const { return NamedInOutputSet(NamedChar::kSubscript7); }
std::string Utf8MarcRecordClass::MarcSubscript8() const { return NamedInOutputSet(NamedChar::kSubscript8); }
std::string Utf8MarcRecordClass::MarcSubscript9() const { return NamedInOutputSet(NamedChar::kSubscript9); }
std::string Utf8MarcRecordClass::MarcSubscriptPlus() const { return NamedInOutputSet(NamedChar::kSubscriptPlus); }
std::string Utf8MarcRecordClass::MarcSubscriptMinus() const { return NamedInOutputSet(NamedChar::kSubscriptMinus); }
std::string Utf8MarcRecordClass::MarcSubscriptParensLeft() const { return NamedInOutputSet(NamedChar::kSubscriptParensLeft); }
std::string Utf8MarcRecordClass::MarcSubscriptParensRight() const { return NamedInOutputSet(NamedChar::kSubscriptParensRight); }
// Shares its name with a member of Utf8CharClass that gives the MARC-8 form whatever the record's
// settings are. Text meant for this record should take both begin and end from here so that the
// two marks agree.
std::string Utf8MarcRecordClass::MarcNonSortBegin() const { return NamedInOutputSet(NamedChar::kNonSortBegin); }
std::string Utf8MarcRecordClass::MarcNonSortEnd() const { return NamedInOutputSet(NamedChar::kNonSortEnd); }
// Uses the kJoinerZeroWidth spelling. The record members below have no counterpart for
// kZeroWidthJoiner, which Utf8CharClass looks up separately.
std::string Utf8MarcRecordClass::MarcJoinerZeroWidth() const { return NamedInOutputSet(NamedChar::kJoinerZeroWidth); }
std::string Utf8MarcRecordClass::MarcNonJoinerZeroWidth() const { return NamedInOutputSet(NamedChar::kNonJoinerZeroWidth); }
std::string Utf8MarcRecordClass::MarcDSlashLower() const { return NamedInOutputSet(NamedChar::kDSlashLower); }
std::string Utf8MarcRecordClass::MarcAlpha() const { return NamedInOutputSet(NamedChar::kAlpha); }
std::string Utf8MarcRecordClass::MarcGamma() const { return NamedInOutputSet(NamedChar::kGamma); }
// The separators go through the output settings like any letter, unlike MarcEscape. Code that
// scans for them should ask for them under the settings that were in force when the text was
// written.
std::string Utf8MarcRecordClass::MarcDelimiter() const { return NamedInOutputSet(NamedChar::kDelimiter); }
std::string Utf8MarcRecordClass::MarcEndOfField() const { return NamedInOutputSet(NamedChar::kEndOfField); }
std::string Utf8MarcRecordClass::MarcEndOfRecord() const { return NamedInOutputSet(NamedChar::kEndOfRecord); }
std::string Utf8MarcRecordClass::MarcFill() const { return NamedInOutputSet(NamedChar::kFill); }
// Utf8CharClass offers the direction controls as UTF-8 text alone. Here they are requested for
// whichever output is set, so for a record that does not write UTF-8 the result depends on what
// record_output_form gives, and a caller should be ready for a form that differs from the UTF-8
// one.
std::string Utf8MarcRecordClass::MarcRightToLeftMarker() const { return NamedInOutputSet(NamedChar::kRightToLeftMarker); }
std::string Utf8MarcRecordClass::MarcLeftToRightMarker() const { return NamedInOutputSet(NamedChar::kLeftToRightMarker); }
std::string Utf8MarcRecordClass::MarcLeftToRightEmbedding() const { return NamedInOutputSet(NamedChar::kLeftToRightEmbedding); }
// Closes the most recent embedding or override, so the number of these should match the number of
// those opened. Nothing in the record members keeps that count.
std::string Utf8MarcRecordClass::MarcPopDirectionalFormatting() const { return NamedInOutputSet(NamedChar::kPopDirectionalFormatting); }
std::string Utf8MarcRecordClass::MarcRightToLeftEmbedding() const { return NamedInOutputSet(NamedChar::kRightToLeftEmbedding); }
std::string Utf8MarcRecordClass::MarcLeftToRightOverride() const { return NamedInOutputSet(NamedChar::kLeftToRightOverride); }
std::string Utf8MarcRecordClass::MarcRightToLeftOverride() const { return NamedInOutputSet(NamedChar::kRightToLeftOverride); }
// Asks for kSpacingUnderscore, where MarcUnderscore asks for kUnderscore; the two are not
// interchangeable.
std::string Utf8MarcRecordClass::MarcSpacingUnderscore() const { return NamedInOutputSet(NamedChar::kSpacingUnderscore); }

}  // namespace marc
