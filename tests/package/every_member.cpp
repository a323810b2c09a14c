// every_member: calls every public member of the record object and of the
// character object, as a program outside the tree does, and checks what a
// few of them give. tools/check_package.sh builds it against the installed
// library, static and shared, with CMake and with pkg-config, and runs it, so
// that each member is proven to link and run from outside the library;
// tools/check_public_members.py fails when the headers declare a public
// member that this program does not call.
//
//   every_member RECORD.mrc
//
// RECORD.mrc holds a bibliographic record with a 100 and a 245 as its first
// record (tests/recordstore/data/lc_sandburg_bibliographic.mrc). Some setters
// write the record object's settings file, so the program runs only with
// TALLYGLASS_CONFIG_DIR naming a folder of its own. Exits 0 when every check
// holds, 1 when one fails, 2 for a wrong command line.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include <tallyglass/charobject/Utf8CharClass.h>
#include <tallyglass/recordstore/Utf8MarcRecordClass.h>
#include <tallyglass/util/marc_error.h>

namespace {

using Char = marc::Utf8CharClass;
using Record = marc::Utf8MarcRecordClass;

// Tallies shared by every check in the program. Both rise only in check, at most by one each per
// call, so failures never exceeds checks; main prints their difference as the number that hold and
// takes the exit status from failures alone.
int failures = 0;
int checks = 0;

// A failed check is counted and reported but does not stop the run, so the calls after it go on
// from whatever state the object is then in. The text in what goes to standard error, so it should
// be enough to find the check.
void check(bool holds, std::string_view what) {
  ++checks;
  if (!holds) {
    ++failures;
    std::cerr << "every_member: failed: " << what << "\n";
  }
}

// Runs `call`, which must throw MarcError with `number`: the library's error
// type is caught here, outside the library, as its users catch it.
template <class Call>
void check_throws(int number, std::string_view what, Call&& call) {
  // Exactly one check is counted whichever way the call goes: a return without a throw counts as a
  // failure, and a MarcError counts as a pass only when its number matches. An exception of
  // another type is not caught here and leaves the function.
  try {
    call();
    check(false, what);
  } catch (const marc::MarcError& error) {
    check(error.number() == number, what);
  }
}

// The octet that opens each subfield in the field texts built below. It is a string_view, so it is
// wrapped in std::string before the subfield code and text are joined to it with +.
constexpr std::string_view kDelimiter = "\x1F";

// --- The character object ---

constexpr std::string (*kCharNamed[])() = {
    &Char::MarcDelimiter, &Char::MarcEndOfRecord, &Char::MarcEndOfField, &Char::MarcFill,
    &Char::MarcEscape, &Char::Utf8NonSortBegin, &Char::Utf8NonSortEnd, &Char::Utf8Delimiter,
    &Char::Utf8EndOfField, &Char::Utf8EndOfRecord, &Char::Utf8Escape, &Char::Utf8Fill,
    &Char::MarcNonSortEnd, &Char::Marc8Umlaut, &Char::Utf8Umlaut, &Char::Marc8Circumflex,
    &Char::Utf8Circumflex, &Char::Marc8Hacek, &Char::Utf8Hacek, &Char::Marc8OEUpper,
    &Char::Utf8OEUpper, &Char::Marc8AEUpper, &Char::Utf8AEUpper, &Char::Marc8Grave,
    &Char::Utf8Grave, &Char::Marc8MiagkiiZnak, &Char::Utf8MiagkiiZnak, &Char::Marc8Tilde,
    &Char::Utf8Tilde, &Char::Marc8OELower, &Char::Utf8OELower, &Char::Marc8AELower,
    &Char::Utf8AELower, &Char::Utf8ExclamationInverted, &Char::Utf8QuestionInverted,
    &Char::Marc8Macron, &Char::Utf8Macron, &Char::Marc8Breve, &Char::Utf8Breve,
    &Char::Marc8DotAbove, &Char::Utf8DotAbove, &Char::Marc8LigatureLeft, &Char::Utf8LigatureLeft,
    &Char::Marc8LigatureRight, &Char::Utf8LigatureRight, &Char::Marc8CommaHighOffCenter,
    &Char::Utf8CommaHighOffCenter, &Char::Marc8AcuteDouble, &Char::Utf8AcuteDouble,
    &Char::Marc8Candrabindu, &Char::Utf8Candrabindu, &Char::Marc8HookRight, &Char::Utf8HookRight,
    &Char::Marc8BritishPound, &Char::Utf8BritishPound, &Char::Marc8DSlashUpper,
    &Char::Utf8DSlashUpper, &Char::Marc8ThornUpper, &Char::Utf8ThornUpper, &Char::Utf8Copyright,
    &Char::Marc8Registered, &Char::Utf8Registered, &Char::Marc8OSlashUpper, &Char::Utf8OSlashUpper,
    &Char::Marc8OSlashLower, &Char::Utf8OSlashLower, &Char::Marc8Eth, &Char::Utf8Eth,
    &Char::Marc8ThornLower, &Char::Utf8ThornLower, &Char::Utf8Degree, &Char::Marc8PlusMinus,
    &Char::Utf8PlusMinus, &Char::Marc8Acute, &Char::Utf8Acute, &Char::Marc8Angstrom,
    &Char::Utf8Angstrom, &Char::Marc8Cedilla, &Char::Utf8Cedilla, &Char::Marc8LSlashUpper,
    &Char::Utf8LSlashUpper, &Char::Marc8LSlashLower, &Char::Utf8LSlashLower, &Char::Marc8Flat,
    &Char::Utf8Flat, &Char::Marc8DotMiddle, &Char::Utf8DotMiddle, &Char::Marc8OHookUpper,
    &Char::Utf8OHookUpper, &Char::Marc8OHookLower, &Char::Utf8OHookLower, &Char::Marc8UHookLower,
    &Char::Utf8UHookLower, &Char::Marc8UHookUpper, &Char::Utf8UHookUpper, &Char::Marc8Alif,
    &Char::Utf8Alif, &Char::Marc8Ayn, &Char::Utf8Ayn, &Char::Marc8IDotless, &Char::Utf8IDotless,
    &Char::Utf8LScript, &Char::Utf8Pressing, &Char::Utf8Sharp, &Char::Marc8QuestionPseudo,
    &Char::Utf8QuestionPseudo, &Char::Marc8DotBelow, &Char::Utf8DotBelow,
    &Char::Marc8DotBelowDouble, &Char::Utf8DotBelowDouble, &Char::Marc8CircleBelow,
    &Char::Utf8CircleBelow, &Char::Marc8UnderscoreDouble, &Char::Utf8UnderscoreDouble,
    &Char::Marc8Underscore, &Char::Utf8Underscore, &Char::Marc8HookLeft, &Char::Utf8HookLeft,
    &Char::Marc8CedillaRight, &Char::Utf8CedillaRight, &Char::Marc8Upadhmaniya,
    &Char::Utf8Upadhmaniya, &Char::Marc8TildeDoubleLeft, &Char::Utf8TildeDoubleLeft,
    &Char::Marc8TildeDoubleRight, &Char::Utf8TildeDoubleRight, &Char::Marc8CommaHighCentered,
    &Char::Utf8CommaHighCentered, &Char::MarcNonSortBegin, &Char::Marc8JoinerZeroWidth,
    &Char::Utf8JoinerZeroWidth, &Char::Marc8NonJoinerZeroWidth, &Char::Utf8NonJoinerZeroWidth,
    &Char::Marc8DSlashLower, &Char::Utf8DSlashLower, &Char::Utf8Alpha, &Char::Utf8Beta,
    &Char::Utf8Gamma, &Char::Utf8Superscript0, &Char::Utf8Superscript1, &Char::Utf8Superscript2,
    &Char::Utf8Superscript3, &Char::Utf8Superscript4, &Char::Utf8Superscript5,
    &Char::Utf8Superscript6, &Char::Utf8Superscript7, &Char::Utf8Superscript8,
    &Char::Utf8Superscript9, &Char::Utf8SuperscriptPlus, &Char::Utf8SuperscriptMinus,
    &Char::Utf8SuperscriptParensLeft, &Char::Utf8SuperscriptParensRight, &Char::Utf8Subscript0,
    &Char::Utf8Subscript1, &Char::Utf8Subscript2, &Char::Utf8Subscript3, &Char::Utf8Subscript4,
    &Char::Utf8Subscript5, &Char::Utf8Subscript6, &Char::Utf8Subscript7, &Char::Utf8Subscript8,
    &Char::Utf8Subscript9, &Char::Utf8SubscriptPlus, &Char::Utf8SubscriptMinus,
    &Char::Utf8SubscriptParensLeft, &Char::Utf8SubscriptParensRight, &Char::Marc8TvyerdiZnak,
    &Char::Utf8TvyerdiZnak, &Char::Utf8RightToLeftMarker, &Char::Utf8LeftToRightMarker,
    &Char::Utf8LeftToRightEmbedding, &Char::Utf8PopDirectionalFormatting,
    &Char::Utf8ZeroWidthJoiner, &Char::Utf8ZeroWidthNonJoiner, &Char::Utf8RightToLeftEmbedding,
    &Char::Utf8LeftToRightOverride, &Char::Utf8RightToLeftOverride, &Char::Utf8SpacingUnderscore,
    &Char::Marc8SpacingUnderscore, &Char::Utf8CircumflexBelow, &Char::Utf8TildeBelow,
    &Char::Utf8SLong
};

// Those that take the 8-bit set the MARC-8 form is asked for.
constexpr std::string (*kCharNamedInSet[])(std::string_view) = {
    &Char::Marc8ExclamationInverted, &Char::Marc8QuestionInverted, &Char::Marc8Copyright,
    &Char::Marc8Degree, &Char::Marc8LScript, &Char::Marc8Pressing, &Char::Marc8Sharp,
    &Char::Marc8Alpha, &Char::Marc8Beta, &Char::Marc8Gamma, &Char::Marc8Superscript0,
    &Char::Marc8Superscript1, &Char::Marc8Superscript2, &Char::Marc8Superscript3,
    &Char::Marc8Superscript4, &Char::Marc8Superscript5, &Char::Marc8Superscript6,
    &Char::Marc8Superscript7, &Char::Marc8Superscript8, &Char::Marc8Superscript9,
    &Char::Marc8SuperscriptPlus, &Char::Marc8SuperscriptMinus, &Char::Marc8SuperscriptParensLeft,
    &Char::Marc8SuperscriptParensRight, &Char::Marc8Subscript0, &Char::Marc8Subscript1,
    &Char::Marc8Subscript2, &Char::Marc8Subscript3, &Char::Marc8Subscript4, &Char::Marc8Subscript5,
    &Char::Marc8Subscript6, &Char::Marc8Subscript7, &Char::Marc8Subscript8, &Char::Marc8Subscript9,
    &Char::Marc8SubscriptPlus, &Char::Marc8SubscriptMinus, &Char::Marc8SubscriptParensLeft,
    &Char::Marc8SubscriptParensRight
};

// One object is loaded again and again through its different setters, and the getters always
// answer for the character loaded last. A check moved past the next setter would therefore be
// asked about another character. The static members, which need no object, follow in the second
// half.
void character_object() {
  Char ch;
  check(ch.Utf8Char().empty(), "a new character object holds nothing");
  // Five characters are passed but only the first is held: the two octets C3 A9 stay and the rest
  // is dropped. The hex escape ends by itself before the t, which is not a hex digit.
  ch.SetUtf8Char("\xC3\xA9tude");
  check(ch.Utf8Char() == "\xC3\xA9", "Utf8Char holds the first character");
  // The UCS form is two octets with the high one first, here 00 E9. The length is given to
  // std::string because the first octet is zero, and a plain literal would end there and give an
  // empty string.
  check(ch.UcsChar() == std::string("\x00\xE9", 2), "UcsChar of U+00E9");
  check(ch.UcsHex() == "00E9", "UcsHex of U+00E9");
  // The UTF-8 octets are read as one big-endian number, not as the code point: C3 A9 gives 0xC3A9,
  // which is 50089, while the code point is 0xE9.
  check(ch.Utf8CharAsc() == 0xC3A9, "Utf8CharAsc of U+00E9");
  check(ch.Utf8CharOctets("") == 2, "Utf8CharOctets of the held character");
  check(ch.Utf8CharHex() == "C3A9", "Utf8CharHex of U+00E9");
  check(!ch.Utf8CharNonRoman(), "U+00E9 is Roman");
  check(ch.Utf8CharCategory() == "Ll", "Utf8CharCategory of U+00E9");
  check(ch.Utf8CharUCase() == "\xC3\x89", "Utf8CharUCase of U+00E9");
  check(ch.Utf8CharLCase() == "\xC3\xA9", "Utf8CharLCase of U+00E9");
  // MARC-8 has no precomposed letters.
  check(ch.Utf8CharCategoryMarc8() == "?", "U+00E9 is not of MARC-8");
  // A plain letter replaces the accented one, so that the MARC-8 category can be seen to change
  // from ? to 1.
  ch.SetUtf8Char("e");
  check(ch.Utf8CharNorm("V") == "E", "Utf8CharNorm of e");
  check(ch.Utf8CharCategoryMarc8() == "1", "e is of MARC-8 Latin");
  // The bits of U+03B1 split into 01110 and 110001, which give the UTF-8 octets CE and B1. Each
  // setter in this group takes another form of a character, and each result is read back through
  // Utf8Char.
  ch.SetUcsChar(std::string("\x03\xB1", 2));
  check(ch.Utf8Char() == "\xCE\xB1", "SetUcsChar sets Utf8Char");
  check(ch.Utf8CharNonRoman(), "U+03B1 is not Roman");
  ch.SetUcsHex("05D0");
  check(ch.Utf8Char() == "\xD7\x90", "SetUcsHex sets Utf8Char");
  ch.SetUtf8CharAsc(0x41);
  check(ch.Utf8Char() == "A", "SetUtf8CharAsc sets Utf8Char");
  check_throws(marc::kErrInvalidPropertyValue, "SetUtf8CharAsc refuses a negative value",
               [&] { ch.SetUtf8CharAsc(-1); });
  ch.SetNormalizationScheme("P");
  check(ch.NormalizationScheme() == "P", "SetNormalizationScheme P");
  // An unknown scheme is not refused but becomes V, unlike the negative number above, which
  // throws. P is set first, so that V can only come from this call.
  ch.SetNormalizationScheme("X");
  check(ch.NormalizationScheme() == "V", "SetNormalizationScheme turns X into V");
  check(ch.Utf8CharVal("7") == 7, "Utf8CharVal of 7");
  std::string replacement;
  // The return value tells that a substitution was made, and the new text comes back through the
  // second argument: the letter e followed by the combining acute, octets CC 81.
  check(ch.SubstituteUtf8Char("\xC3\xA9", replacement) && replacement == "e\xCC\x81",
        "SubstituteUtf8Char splits U+00E9");
  ch.SetMarc8Char("A");
  check(ch.Utf8Char() == "A", "SetMarc8Char of A");

  check(Char::Ucs2Utf8(std::string("\x00\xE9", 2)) == "\xC3\xA9", "Ucs2Utf8");
  check(Char::Utf82Ucs("\xC3\xA9") == std::string("\x00\xE9", 2), "Utf82Ucs");
  check(Char::Utf8Asc("\xC3\xA9") == 0xC3A9, "Utf8Asc");
  // Two hex digits are enough here, while UcsHex above gives the same character back as four,
  // 00E9.
  check(Char::UcsHex2Utf8("E9") == "\xC3\xA9", "UcsHex2Utf8");
  check(Char::UcsNumericToUtf8(0xE9) == "\xC3\xA9", "UcsNumericToUtf8");
  check(Char::Char2Hex("A") == "41", "Char2Hex");
  check(Char::Hex2Char("41") == "A", "Hex2Char");
  // Positions are counted in octets from 1. In this text a is 1, C3 is 2 and A9 is 3, so a start
  // at 3, inside the character, goes back to 2, where the character begins.
  check(Char::Utf8CharFindFirstOctet("a\xC3\xA9", 3) == 2, "Utf8CharFindFirstOctet");
  // MARC-8 writes a combining mark before its letter and Unicode writes it after, so E2 e turns
  // into e CC 81. The literal is in two pieces because e is a hex digit and would otherwise be
  // taken into the escape.
  check(Char::Marc82Utf8("\xE2" "e", "M") == "e\xCC\x81", "Marc82Utf8 puts the mark behind its letter");
  std::string utf8;
  bool changed = false;
  bool error = false;
  Char::TranslateMarc2Utf8OneCharacter("M", "1", "A", utf8, changed, error);
  check(utf8 == "A" && !error, "TranslateMarc2Utf8OneCharacter of A");
  std::string table;
  std::string marc8;
  // Both flags are cleared again before the second call, so that the check on error below answers
  // for that call and not for the one above.
  changed = false;
  error = false;
  // The way back from the Marc82Utf8 check above: the combining acute CC 81 becomes the single
  // octet E2. The result arrives in marc8, which is empty beforehand, so a match must come from
  // this call.
  Char::TranslateUtf82MarcOneCharacter("M", table, "\xCC\x81", marc8, changed, error);
  check(marc8 == "\xE2" && !error, "TranslateUtf82MarcOneCharacter of the acute");

  // Two of the named characters are compared with their exact octets. The loops below only ask
  // that each one gives something.
  check(Char::Utf8Umlaut() == "\xCC\x88", "Utf8Umlaut");
  check(Char::Marc8Copyright("V") == "\x93", "Marc8Copyright in V");
  for (const auto named : kCharNamed) check(!named().empty(), "a named character");
  // Each entry is asked for in two sets but counts as one check. The second call is made only when
  // the first gave a text.
  for (const auto named : kCharNamedInSet) {
    check(!named("").empty() && !named("V").empty(), "a named character in a set");
  }
}

// --- The record object ---

struct Switch {
  // Used as the message when a check on this option fails.
  std::string_view name;
  // The getter and the setter of a row must belong to the same option, since options writes
  // through one and reads through the other.
  bool (Record::*get)() const;
  void (Record::*set)(bool);
};
// The on/off options of the record object. A row added here is tested by options without further
// code.
constexpr Switch kSwitches[] = {
    {"RemoveDuplicateOclcNumbers", &Record::RemoveDuplicateOclcNumbers, &Record::SetRemoveDuplicateOclcNumbers},
    {"RemoveOclcAlphabeticPrefix", &Record::RemoveOclcAlphabeticPrefix, &Record::SetRemoveOclcAlphabeticPrefix},
    {"OclcNumbersHaveLeadingZeroes", &Record::OclcNumbersHaveLeadingZeroes,
     &Record::SetOclcNumbersHaveLeadingZeroes},
    {"RdaReCast502Fields", &Record::RdaReCast502Fields, &Record::SetRdaReCast502Fields},
    {"RemoveDuplicative035Fields", &Record::RemoveDuplicative035Fields, &Record::SetRemoveDuplicative035Fields},
    {"ForceInvalidIndicatorValues", &Record::ForceInvalidIndicatorValues, &Record::SetForceInvalidIndicatorValues},
    {"DisableUtf8Decomposition", &Record::DisableUtf8Decomposition, &Record::SetDisableUtf8Decomposition},
    {"PreserveLeadingNumericSubfields", &Record::PreserveLeadingNumericSubfields,
     &Record::SetPreserveLeadingNumericSubfields},
    {"AustralianSubdivisionPractice", &Record::AustralianSubdivisionPractice,
     &Record::SetAustralianSubdivisionPractice},
    {"IgnoreSfdOrder", &Record::IgnoreSfdOrder, &Record::SetIgnoreSfdOrder},
    {"TestFieldOrder", &Record::TestFieldOrder, &Record::SetTestFieldOrder},
    {"TestSubfieldOrder", &Record::TestSubfieldOrder, &Record::SetTestSubfieldOrder},
    {"MakeNoChange", &Record::MakeNoChange, &Record::SetMakeNoChange},
};

// The named characters in the output set.
constexpr std::string (Record::*kRecordNamed[])() const = {
    &Record::MarcUmlaut, &Record::MarcCircumflex, &Record::MarcHacek, &Record::MarcOEUpper,
    &Record::MarcAEUpper, &Record::MarcGrave, &Record::MarcMiagkiiZnak, &Record::MarcTverdiiZnak,
    &Record::MarcTilde, &Record::MarcOELower, &Record::MarcAELower,
    &Record::MarcExclamationInverted, &Record::MarcQuestionInverted, &Record::MarcBritishPound,
    &Record::MarcDSlashUpper, &Record::MarcThornUpper, &Record::MarcCopyright,
    &Record::MarcRegistered, &Record::MarcOSlashUpper, &Record::MarcBeta, &Record::MarcEth,
    &Record::MarcOSlashLower, &Record::MarcThornLower, &Record::MarcDegree, &Record::MarcPlusMinus,
    &Record::MarcSuperscript2, &Record::MarcSuperscript1, &Record::MarcSuperscript3,
    &Record::MarcSuperscript0, &Record::MarcAcute, &Record::MarcAngstrom, &Record::MarcCedilla,
    &Record::MarcLSlashUpper, &Record::MarcLSlashLower, &Record::MarcFlat, &Record::MarcDotMiddle,
    &Record::MarcOHookUpper, &Record::MarcUHookUpper, &Record::MarcUHookLower,
    &Record::MarcOHookLower, &Record::MarcAlif, &Record::MarcAyn, &Record::MarcIDotless,
    &Record::MarcLScript, &Record::MarcPressing, &Record::MarcSharp, &Record::MarcQuestionPseudo,
    &Record::MarcMacron, &Record::MarcBreve, &Record::MarcDotAbove, &Record::MarcLigatureLeft,
    &Record::MarcLigatureRight, &Record::MarcCommaHighOffCenter, &Record::MarcAcuteDouble,
    &Record::MarcCandrabindu, &Record::MarcHookRight, &Record::MarcDotBelow,
    &Record::MarcDotBelowDouble, &Record::MarcCircleBelow, &Record::MarcUnderscoreDouble,
    &Record::MarcUnderscore, &Record::MarcHookLeft, &Record::MarcCedillaRight,
    &Record::MarcUpadhmaniya, &Record::MarcTildeDoubleLeft, &Record::MarcTildeDoubleRight,
    &Record::MarcCommaHighCentered, &Record::MarcSuperscript4, &Record::MarcSuperscript5,
    &Record::MarcSuperscript6, &Record::MarcSuperscript7, &Record::MarcSuperscript8,
    &Record::MarcSuperscript9, &Record::MarcSuperscriptPlus, &Record::MarcSuperscriptMinus,
    &Record::MarcSuperscriptParensLeft, &Record::MarcSuperscriptParensRight,
    &Record::MarcSubscript0, &Record::MarcSubscript1, &Record::MarcSubscript2,
    &Record::MarcSubscript3, &Record::MarcSubscript4, &Record::MarcSubscript5,
    &Record::MarcSubscript6, &Record::MarcSubscript7, &Record::MarcSubscript8,
    &Record::MarcSubscript9, &Record::MarcSubscriptPlus, &Record::MarcSubscriptMinus,
    &Record::MarcSubscriptParensLeft, &Record::MarcSubscriptParensRight, &Record::MarcNonSortBegin,
    &Record::MarcNonSortEnd, &Record::MarcJoinerZeroWidth, &Record::MarcNonJoinerZeroWidth,
    &Record::MarcDSlashLower, &Record::MarcAlpha, &Record::MarcGamma, &Record::MarcEscape,
    &Record::MarcDelimiter, &Record::MarcEndOfField, &Record::MarcEndOfRecord, &Record::MarcFill,
    &Record::MarcRightToLeftMarker, &Record::MarcLeftToRightMarker,
    &Record::MarcLeftToRightEmbedding, &Record::MarcPopDirectionalFormatting,
    &Record::MarcRightToLeftEmbedding, &Record::MarcLeftToRightOverride,
    &Record::MarcRightToLeftOverride, &Record::MarcSpacingUnderscore
};

// The series treatment policies and numbering patterns of a series record.
constexpr std::string (Record::*kSeriesPolicies[])(std::int32_t&) = {
    &Record::SeriesAnalysisPolicyDlc,       &Record::SeriesClassificationPolicyDlc,
    &Record::SeriesTracingPolicyDlc,        &Record::SeriesAnalysisPolicyLocal,
    &Record::SeriesClassificationPolicyLocal, &Record::SeriesTracingPolicyLocal,
    &Record::SeriesAnalysisPolicyDpcc,      &Record::SeriesClassificationPolicyDpcc,
    &Record::SeriesTracingPolicyDpcc,       &Record::SeriesNumberingPatternDlc,
    &Record::SeriesNumberingPatternDpcc,    &Record::SeriesNumberingPatternLocal,
};

// Must run first on a new record: it asks for the state before any read and changes the order
// tables while no fields are held. What it leaves behind, above all the character sets U and U and
// the scheme V, stays in force for the functions that main calls next on the same object.
void options(Record& record) {
  for (const Switch& option : kSwitches) {
    // The starting value is remembered, not assumed. An option that is off is set on and read as
    // on, then set off and read as off; one that is on goes the other way round. Both directions
    // are tested, and later functions find the option as it was. The inner parentheses are needed
    // because a call binds tighter than the member pointer operator.
    const bool was = (record.*option.get)();
    (record.*option.set)(!was);
    check((record.*option.get)() == !was, option.name);
    (record.*option.set)(was);
    check((record.*option.get)() == was, option.name);
  }
  // 5 is set only to be read back; the 9 set two lines below is the value that stays for the rest
  // of the run.
  record.SetSortingIndicatorFor653Field("5");
  check(record.SortingIndicatorFor653Field() == "5", "SortingIndicatorFor653Field");
  record.SetSortingIndicatorFor653Field("9");
  // Given in small letters and read back in capitals: the setter or the getter puts the text into
  // the comparison form, so callers must not expect their own spelling back.
  record.SetNationalAuthorityInstitutions("dlc");
  check(record.NationalAuthorityInstitutions() == "DLC", "NationalAuthorityInstitutions in comparison form");
  record.SetNationalAuthorityInstitutions("");
  // Has to be asked before SetMarcRecordIn is first called on this object, which happens in
  // read_and_walk.
  check(!record.CharactersDecomposed(), "nothing decomposed before a read");
  record.DisplayWithStack();
  check(record.CountWithStack() == 0, "CountWithStack counts nothing");
  record.SetFieldsToTestForEmptySubfieldsAuth("*");
  record.SetFieldsToTestForEmptySubfieldsBib("*");
  record.SetFieldsToTestForEmptySubfieldsHold("*");
  check(record.FieldsToTestForEmptySubfieldsAuth() == "*" && record.FieldsToTestForEmptySubfieldsBib() == "*" &&
            record.FieldsToTestForEmptySubfieldsHold() == "*",
        "FieldsToTestForEmptySubfields");
  record.SetNuc("DLC");
  check(record.Nuc() == "DLC", "Nuc");
  record.SetFldOrderFolder("");
  check(record.FldOrderFolder().empty(), "the built-in orders");
  // Asked before the B table is cleared below, while there are still orders to summarize.
  check(!record.SummarizeFieldOrderInstructions("B").empty(), "SummarizeFieldOrderInstructions B");
  // The order tables change while the object holds no fields.
  record.ClearFldOrder("B");
  // One range covering 001 to 999 is put into the table just cleared. The default tables are
  // loaded after it, and since nothing later in the program sets them, they are the ones in force
  // when read_and_walk asks whether fields are out of order.
  record.SetFldOrder("B", "001", "999", 1);
  record.SetDefaultFldOrderBib();
  record.SetDefaultFldOrderAuth();
  record.SetDefaultFldOrderHold();
  record.ClearSfdOrder("B");
  record.SetSfdOrder("B", "100", "a,d");
  record.SetSfdOrder("B", "100", "");
  // No field is held at this point, so the check only rules out a negative answer.
  check(record.SfdMax() >= 0, "SfdMax");
  record.SetNormalizationScheme("P");
  check(record.NormalizationScheme() == "P", "SetNormalizationScheme P");
  // Put back to V after the test of P, so that the functions run later on this object do not work
  // under P.
  record.SetNormalizationScheme("V");
  // Unlike an unknown normalization scheme, an unknown character set is refused with an exception.
  // The two valid calls follow it, so the object ends with U for input and output whatever the
  // refused call did.
  check_throws(marc::kErrInvalidPropertyValue, "SetCharacterSetIn refuses X",
               [&] { record.SetCharacterSetIn("X"); });
  record.SetCharacterSetIn("U");
  record.SetCharacterSetOut("U");
  check(record.CharacterSetIn() == "U" && record.CharacterSetOut() == "U", "the character sets");
}

// Mostly helpers that work on the text they are given, so no record has to be read first. Several
// change a caller's string in place or answer through reference arguments, which is why named
// strings appear among the literals. The UTF-8 results at the end rely on the output set that
// options chose.
void texts(Record& record) {
  // Where the exact text is not compared, as here and at many calls below, the check only asks for
  // a result that is not empty.
  check(!record.SafeStuff("abcdef", 2, 2, "XY").empty(), "SafeStuff");
  // Positions count from 1 and the last match wins: b stands at 2 and at 5, so the answer is 5.
  check(record.Rat("abcabc", "b") == 5, "Rat finds the last");
  check(record.RatExtended("abcabc", "B", 1) >= 0, "RatExtended");
  // Start and length are counted in characters, so the second character comes back whole as C3 A9.
  // Counted in octets, one octet from position 2 would be C3 alone, which is not valid UTF-8.
  check(record.SafeMid("a\xC3\xA9z", 2, 1, true) == "\xC3\xA9", "SafeMid counts characters");
  check(record.SafeRight("abc", 2) == "bc", "SafeRight");
  check(record.SafeLen("a\xC3\xA9") == 2, "SafeLen counts characters");
  check(record.LengthInCharacters("a\xC3\xA9") == 2, "LengthInCharacters");
  check(record.CLCL("abc", "abd") >= 0, "CLCL");
  // Zero stands for no value and never wins against a number: 0 and 5 give 5, while 3 and 5 give
  // 3.
  check(record.LesserNonZero(0, 5) == 5 && record.LesserNonZero(3, 5) == 3, "LesserNonZero");
  check(record.ReplaceCharacters("a-b", "-", " ", false) == "a b", "ReplaceCharacters");
  check(record.RemoveRepeatedCharacters("a  b", " ") == "a b", "RemoveRepeatedCharacters");
  check(!record.RemoveLeadingCharacter("xab", "x").starts_with("x"), "RemoveLeadingCharacter");
  check(!record.RemoveTrailingCharacter("abx", "x").ends_with("x"), "RemoveTrailingCharacter");
  check(record.LeftPad("7", 3, "0") == "007", "LeftPad");
  check(record.LeftPadNumber(7, 3, "0") == "007", "LeftPadNumber");
  (void)record.FindDateInString("published 1993");
  // Three changes show in one result: letters go to capitals, the two spaces shrink to one, and
  // the exclamation mark is dropped without leaving a space at the end.
  check(record.NormString("The  cat!", true, "V") == "THE CAT", "NormString");
  check(record.IsTrue("yes") && !record.IsTrue("no"), "IsTrue");
  // The text is shortened in place. The match ignores case here, as the cat matches The cat, and
  // the space behind it goes too, which leaves sat and not a leading space.
  std::string text = "The cat sat";
  check(record.RemoveTextFromFront("the cat", text, false) && text == "sat", "RemoveTextFromFront");
  // A field of two subfields, a with One and b with Two, shared by the checks that follow.
  const std::string field = std::string(kDelimiter) + "aOne" + std::string(kDelimiter) + "bTwo";
  check(record.AddSpacesAroundDelimiters(field) != field, "AddSpacesAroundDelimiters");
  // Checked as a round trip: taking the spaces out again must give the original field exactly.
  check(record.RemoveSpacesAroundDelimiters(record.AddSpacesAroundDelimiters(field)) == field,
        "RemoveSpacesAroundDelimiters");
  check(record.RemoveSpaces("a b c") == "abc", "RemoveSpaces");
  // Each delimiter goes together with its subfield code and is replaced by the given text. The
  // first subfield is treated like the rest, hence the space in front of One.
  check(record.RemoveDelimiters(field, " ") == " One Two", "RemoveDelimiters");
  std::string subfield;
  // The text comes back through the third argument. The position is compared first, so subfield is
  // looked at only after the call has filled it.
  check(record.ExtractSubfield(field, "b", subfield, 1) > 0 && subfield == "Two", "ExtractSubfield");
  std::string tag;
  std::string sequence;
  std::string suffix;
  // The linking value is cut into three: 245 before the hyphen, 01 after it, and the rest from the
  // slash on. The slash stays with the suffix.
  record.IdentifySubfield6Pieces("245-01/(N", tag, sequence, suffix);
  check(tag == "245" && sequence == "01" && suffix == "/(N", "IdentifySubfield6Pieces");
  check(record.SfdDelim("a") == std::string(kDelimiter) + "a", "SfdDelim");
  // The code is given with a space in front, and the result shows that SfdMake drops it:
  // delimiter, a, Text.
  std::string code = " a";
  std::string value = "Text";
  check(record.SfdMake(code, value) == std::string(kDelimiter) + "aText", "SfdMake");
  check(record.CharCategory("A") == "Lu", "CharCategory");
  int digit = 0;
  check(record.CharIsNumeric("7", digit) && digit == 7, "CharIsNumeric");
  check(record.CharIsAlpha("a") && record.CharIsUpper("A") && record.CharIsLower("a"), "CharIsAlpha, -Upper, -Lower");
  check(record.StringIsNumeric("1993", "") && !record.StringIsNumeric("19a3", ""), "StringIsNumeric");
  // The last character is the combining acute, so the search steps back over it and gives the e,
  // not the mark and not the a before it.
  check(record.LastNondiacriticCharacter("ae\xCC\x81") == "e", "LastNondiacriticCharacter");
  check(record.SafeUCase("abc") == "ABC" && record.SafeLCase("ABC") == "abc", "SafeUCase, SafeLCase");
  check(!record.UCaseFirstWord("abc def", false).empty(), "UCaseFirstWord");
  check(!record.LCaseFirstWord("ABC DEF").empty(), "LCaseFirstWord");
  // The second indicator, 4, is the number of characters to skip: The and its space. They are cut
  // from behind the subfield code, and since nothing is left to skip, the indicator is set to 0 in
  // the caller's string, turning 04 into 00.
  std::string indicators = "04";
  check(record.RemoveNonfilingCharacters("B", "245", indicators, std::string(kDelimiter) + "aThe title", false) ==
                std::string(kDelimiter) + "atitle" &&
            indicators == "00",
        "RemoveNonfilingCharacters");
  // C2 98 and C2 9C are the UTF-8 control characters that open and close the part not used in
  // filing. The string is changed in place, so the check looks for The in zone itself.
  std::string zone = "\xC2\x98The \xC2\x9Ctitle";
  check(record.RemoveNonfilingZone(zone) && zone.find("The") == std::string::npos, "RemoveNonfilingZone");
  bool changed = false;
  check(record.DecomposeUnicodeCharactersInString("\xC3\xA9", changed) == "e\xCC\x81" && changed,
        "DecomposeUnicodeCharactersInString");
  // U+014B has no decomposition into a letter and a mark, so it needs a replacement of its own,
  // while RemoveDiacritics below only has to drop the mark behind the e.
  check(record.SubstituteRegularCharacters("\xC5\x8B") == "n", "SubstituteRegularCharacters");
  check(record.RemoveDiacritics("e\xCC\x81") == "e", "RemoveDiacritics");
  check(record.Hex2CharString("4142") == "AB", "Hex2CharString");
  check(record.Utf8TextContainsOnlyMarc8Characters("abc"), "Utf8TextContainsOnlyMarc8Characters");
  check(!record.MsoftAscii2Marc("caf\xE9").empty(), "MsoftAscii2Marc");
  check(record.TranslateUtf82MarcShortCodeToLong("6") == "(N", "TranslateUtf82MarcShortCodeToLong");
  std::string scripts;
  check(record.VernacularDataCharacterize("\xCE\xB1", scripts) && !scripts.empty(), "VernacularDataCharacterize");
  check(record.VernacularDataPresent("\xCE\xB1") && !record.VernacularDataPresent("abc"), "VernacularDataPresent");
  check(record.ContainsRightToLeftCharacters("\xD7\x90"), "ContainsRightToLeftCharacters");
  check(!record.NormalizeCallNumber("QA76.73 .C15", "0").empty(), "NormalizeCallNumber");
  check(record.RomanNumberValue("XIV") == 14 && record.IsThisARomanNumeral("XIV"), "Roman numerals");
  check(!record.ReduceSeriesNumberingToPattern1("v. 3").empty(), "ReduceSeriesNumberingToPattern1");
  check(!record.ReduceSeriesNumberingToPattern2("v. 3").empty(), "ReduceSeriesNumberingToPattern2");
  check(!record.NormalizeStandardNumber("020", "0-306-40615-2").empty(), "NormalizeStandardNumber");
  // An ISBN-10 is valid when its digits, weighted 10 down to 1, sum to a multiple of 11. The first
  // number gives 132, which is 12 times 11; with 3 as its last digit the sum is 133 and the number
  // is refused.
  check(record.CheckISXN("0306406152") && !record.CheckISXN("0306406153"), "CheckISXN");
  // The old check digit 2 is dropped, 978 goes in front, and a new digit is worked out with the
  // weights 1 and 3 in turn: the sum is 93, so 7 is needed to reach 100. The way back below has to
  // restore the 2.
  check(record.ConvertISBN10To13("0306406152") == "9780306406157", "ConvertISBN10To13");
  check(record.ConvertISBN13To10("9780306406157") == "0306406152", "ConvertISBN13To10");
  check(!record.NormalizeSeriesNumberForSorting(2, "", "", "v. 3").empty(), "NormalizeSeriesNumberForSorting");
  check(!record.SfdSortingFormD("1878-1967").empty(), "SfdSortingFormD");
  (void)record.SfdSortingFormDExtension("Jan. 5");
  check(!record.SfdSortingFormY("1990-1999").empty(), "SfdSortingFormY");
  check(!record.Convert533Sfd7To539("s1993    nyun a").empty(), "Convert533Sfd7To539");
  // The result has fixed positions and is padded to 15 characters, although the two subfields hold
  // only five characters of data between them. The input of the check above has the same length.
  check(record.Convert539To533Sfd7(std::string(kDelimiter) + "as" + std::string(kDelimiter) + "b1993").size() == 15,
        "Convert539To533Sfd7");
  check(!record.GenerateNacoFormFromRaw("100", std::string(kDelimiter) + "aSandburg, Carl").empty(),
        "GenerateNacoFormFromRaw");
  // Every verdict from FullStopIntegral to FullStopUndecided passes. The check relies on those two
  // constants being the lower and the upper end of the range.
  const std::int16_t judgement = record.IsTheFullStopAtTheEndProbablyIntegral("Jr.");
  check(judgement >= Record::FullStopIntegral && judgement <= Record::FullStopUndecided,
        "IsTheFullStopAtTheEndProbablyIntegral");
  std::string larger = "Calif.";
  std::string place_field = std::string(kDelimiter) + "zCalif." + std::string(kDelimiter) + "zSan Diego";
  record.ExpandPlaceAbbreviation(larger, place_field, place_field);
  check(!record.IndirectSubdivisionForm("San Diego (Calif.)").empty(), "IndirectSubdivisionForm");
  (void)record.IndirectSubdivisionFormIsJurisdiction("San Diego (Calif.)");
  check(!record.AbbreviatePlaceName("California", false).empty(), "AbbreviatePlaceName");
  check(record.SafeTitleCase("the old man", "of*the") != "", "SafeTitleCase");
  // A capital is kept at the start of the text and after the full stop, and the other letters
  // become small.
  check(record.SafeSentenceCase("THE OLD MAN. A TALE") == "The old man. A tale", "SafeSentenceCase");
  std::string degree;
  std::string institution;
  std::string date;
  std::string miscellaneous;
  // The note is taken apart into the four strings passed by reference. The return value is
  // compared first, so degree and institution are tested only after the call has filled them.
  check(record.ParseThesisNote(std::string(kDelimiter) + "aThesis (Ph. D.)--Harvard University, 1990.", "1990", degree,
                               institution, date, miscellaneous, false) == 1 &&
            !degree.empty() && !institution.empty(),
        "ParseThesisNote");
  // The literal is in two pieces because b is a hex digit and would otherwise become part of the
  // escape.
  check(!record.Marc2HexDisplay("a\x1F" "b").empty(), "Marc2HexDisplay");
  check(record.HexDisplay2Marc(record.Marc2HexDisplay("abc")) == "abc", "HexDisplay2Marc");
  check(!record.TranslateMarc2RTF("abc", true, 10).empty(), "TranslateMarc2RTF");
  check(record.TranslateRTF2Marc("abc", 0) == "abc", "TranslateRTF2Marc");
  check(!record.Marc2SacoProposal("abc").empty(), "Marc2SacoProposal");
  check(record.Marc2PlainText("abc") == "abc", "Marc2PlainText");
  check(record.Marc2MsoftAscii("abc", 1) == "abc", "Marc2MsoftAscii");
  check(!record.BreakLongLinesForPrinter("abc").empty(), "BreakLongLinesForPrinter");
  // Kept in a variable so that the next check can turn the labels back and compare with the
  // starting text. The first check makes sure that something was changed at all; without it, two
  // calls that did nothing would pass.
  const std::string labelled = record.TranslateDiacriticsIntoLabels("e\xCC\x81");
  check(labelled != "e\xCC\x81", "TranslateDiacriticsIntoLabels");
  check(record.TranslateLabelsIntoDiacritics(labelled) == "e\xCC\x81", "TranslateLabelsIntoDiacritics");
  // These two translators take a character object and not a string, so each letter is loaded into
  // one first: alef, D7 90, and alif, D8 A7.
  Char hebrew;
  hebrew.SetUtf8Char("\xD7\x90");
  check(!record.TranslateDiacriticsIntoLabels_OneHebrewCharacter(hebrew).empty(), "the label of a Hebrew character");
  Char arabic;
  arabic.SetUtf8Char("\xD8\xA7");
  check(!record.TranslateDiacriticsIntoLabels_OneArabicCharacter(arabic).empty(), "the label of an Arabic character");
  // The ampersand of the text is escaped once, and those that the replacements bring in are left
  // alone: the result has &lt; and not &amp;lt;.
  check(record.XmlConditionText("<a&b>") == "&lt;a&amp;b&gt;", "XmlConditionText");
  check(record.AddQuotes("x") == "\"x\"", "AddQuotes");
  check(record.XmlTags("b", "T") == "<b>T</b>", "XmlTags");
  check(record.XmlUnconditionText("a&amp;b", false) == "a&b", "XmlUnconditionText");
  // Only called, not checked: the results are dropped, unlike those of the character object's
  // tables, which must not be empty.
  for (const auto named : kRecordNamed) (void)(record.*named)();
  // Holds because options set the output set to U. With M the same member gives the single octet
  // E8, as edit shows at its end.
  check(record.MarcUmlaut() == "\xCC\x88", "MarcUmlaut in UTF-8");
  check(record.MarcDelimiter() == kDelimiter, "MarcDelimiter");
}

// Conversions of MARC-8 text, with the single-octet tables set up.
void conversions(Record& record) {
  // Comes before the conversions below, which need the tables it sets up.
  record.SetUpTranslation(0);
  std::string piece = "abc";
  bool changed = false;
  bool error = false;
  record.Translate880FieldTranslateThePiece(piece, changed);
  std::string indicators = "10";
  // MARC-8 text with the acute, E2, in front of its letter. After the conversion the letter comes
  // first and the mark follows as CC 81, so the field grows by one octet. The literal is split
  // before the e for the same reason as in character_object.
  std::string field = std::string(kDelimiter) + "a\xE2" "etude";
  record.TranslateMarc2Utf8OneField("B", "245", indicators, field, changed, error);
  check(field == std::string(kDelimiter) + "ae\xCC\x81tude" && changed && !error, "TranslateMarc2Utf8OneField");
  std::string next_set;
  // The text opens with an escape sequence, the octet 1B and then (N, followed by ABC. Both this
  // string and next_set are used again further down, in the state in which this call leaves them.
  std::string work = "\x1B(NABC";
  record.TranslateMarc2Utf8OneFieldFindBreakAdjustCode(next_set, 1, work);
  std::string g0 = "s";
  std::string g1 = "s";
  std::string text = "\xE2" "e";
  // The field converted above left changed set to true. Without this reset the check on changed
  // below would pass even if the call did nothing.
  changed = false;
  error = false;
  record.TranslateMarc2Utf8Text(g0, g1, "245", text, changed, error);
  check(text == "e\xCC\x81" && changed, "TranslateMarc2Utf8Text");
  // A copy of the field already converted to UTF-8. The call works on the copy, so field stays as
  // the text to compare with.
  std::string saved = field;
  record.TranslateMarc2Utf8OneField_Save("B", "245", indicators, saved, changed, error);
  check(saved == field, "TranslateMarc2Utf8OneField_Save changes nothing");
  std::string piece_out;
  std::string set;
  record.TranslateMarc2Utf8OneFieldFindBreak_Save(work, piece_out, set, next_set);
  check(record.TranslateMarc2Utf8OneFieldLcPattern("245", "abc") == "abc", "TranslateMarc2Utf8OneFieldLcPattern");
  std::string sets;
  // The same word as above in UTF-8, for the opposite direction: e CC 81 has to come back as E2 e.
  // The flags are cleared again below, so that changed speaks for this call only.
  std::string utf8 = std::string(kDelimiter) + "ae\xCC\x81tude";
  changed = false;
  error = false;
  record.TranslateUtf82MarcOneField(sets, "245", utf8, changed, error);
  check(utf8 == std::string(kDelimiter) + "a\xE2" "etude" && changed && !error, "TranslateUtf82MarcOneField");
  // The check is on the input, which has to stay as it was. What arrives in out is not looked at.
  std::string in = "abc";
  std::string out;
  record.TranslateUtf8Text2Marc(in, out);
  check(in == "abc", "TranslateUtf8Text2Marc changes nothing");
  check(record.OclcScreenFont2Marc(record.Marc2OclcScreenFont("abc")) == "abc", "the OCLC screen font and back");
}

// The walk of a program reading a record: every field, every subfield.
int walk(Record& record) {
  // Counts subfields of data fields only, as control fields are passed over. The caller uses the
  // count to see that the walk went through the record.
  int subfields = 0;
  // The top is the place before the first field, so the first FldMoveNext lands on that field and
  // the loop misses none. When either call fails at the start, the body does not run at all.
  for (bool field = record.FldMoveTop() && record.FldMoveNext(true); field; field = record.FldMoveNext(true)) {
    if (record.FldIsControl()) {
      // A control field has text but neither indicators nor subfields. It is left here because the
      // checks below, which ask for two indicators, would fail on it.
      check(!record.FldText().empty() && record.FldInd().empty(), "a control field");
      continue;
    }
    check(record.FldInd().size() == 2, "the indicators of a data field");
    // The subfield cursor belongs to the current field, so it is sent to its top again for each
    // field before stepping through the subfields.
    for (bool sub = record.SfdMoveTop() && record.SfdMoveNext(); sub; sub = record.SfdMoveNext()) {
      ++subfields;
      check(record.SfdCode().size() == 1, "a subfield code");
    }
  }
  return subfields;
}

// The expected tags, texts and codes are those of the one record named at the top of the program,
// so another record fails here even when the library is right. The steps depend on one another:
// most calls answer for the field or subfield on which the line before left the cursor.
void read_and_walk(Record& record, const std::string& raw) {
  // Replaces what the object held. Everything below works on this record, and the check on the
  // next line shows that it was read without an error.
  record.SetMarcRecordIn(raw);
  check(record.IsMarcErrorText().empty(), "the record reads");
  check(record.MarcRecordInLosses().empty(), "MarcRecordInLosses");
  // The text comes back octet for octet as it was given, not as a record written anew.
  check(record.MarcRecordIn() == raw, "MarcRecordIn");
  check(record.IsMarc(raw), "IsMarc");
  check(!record.Directory().empty(), "Directory");
  check(!record.IsAuthority() && !record.MarcRecordFormat().empty(), "a bibliographic record");
  check(!record.MarcRecordTranslated(), "MarcRecordTranslated");
  check(!record.CharacterEncodingScheme().empty(), "CharacterEncodingScheme");
  check(record.Fld008Length() == 40, "Fld008Length");
  check(!record.CharacterizeCharacterSet(raw).empty(), "CharacterizeCharacterSet");
  check(record.SetFormatCode(record.Leader()) == record.MarcRecordFormat(), "SetFormatCode");
  check(!record.SerialBibliographicRecord(record.Leader()), "SerialBibliographicRecord");
  std::string authority_number;
  check(!record.NationalAuthorityRecord(authority_number), "NationalAuthorityRecord");
  // A lower limit and not the exact count: it catches a walk that stops early or passes over data
  // fields.
  check(walk(record) > 20, "the walk visits the subfields");
  check(!record.FldsOutOfOrder() && !record.SubfieldsOutOfOrder() && record.FldsWithSfdsOutOfOrder().empty(),
        "the record is in order");
  // Asked after the full walk, so it also shows that moving the cursors does not mark the record
  // as modified. The same question has the opposite answer at the end of edit.
  check(!record.MarcRecordModified() && !record.FldOrderChanged() && !record.SfdOrderChanged(), "nothing changed");

  // The field cursor.
  check(record.FldMoveFirst(true) && record.FldTag() == "001", "FldMoveFirst");
  // The 700 is the last field and a 650 stands directly before it, which the step back below
  // confirms.
  check(record.FldMoveLast(true) && record.FldTag() == "700", "FldMoveLast");
  check(record.FldMovePrev(true) && record.FldTag() == "650", "FldMovePrev");
  check(record.FldMoveBottom() && !record.FldMoveNext(true), "FldMoveBottom");
  // Pointers count from 0, so 0 is the first field, the 001.
  record.SetFldPointer(0);
  check(record.FldPointer() == 0 && record.FldTag() == "001", "SetFldPointer");
  // X stands for any character: 2XX matches 245 over the three positions compared.
  check(record.TagCompare("2XX", "245", 3), "TagCompare");
  check(record.FldFindFirst("650", "") && record.FldWasFound(), "FldFindFirst");
  // Goes on with the search begun above, without naming the tag again. It must land on another
  // 650, so the record has to hold at least two.
  check(record.FldFindNext("", "") && record.FldTag() == "650", "FldFindNext");
  check(record.FldFindLast("6XX", "") && record.FldFindPrev("", ""), "FldFindLast, FldFindPrev");
  check(record.FldTestFirst("245") && record.FldTestLast("700"), "FldTestFirst, FldTestLast");
  // These answer from where the last search left the cursor, on a 6XX field: a 650 is still to
  // come, and the 245 lies before it.
  check(record.FldTestNext("650") && record.FldTestPrev("245"), "FldTestNext, FldTestPrev");
  check(!record.FldNextTag().empty() && !record.FldPrevTag().empty(), "FldNextTag, FldPrevTag");

  // The subfield cursor, on the 245.
  check(record.FldFindFirst("245", ""), "the 245");
  check(!record.FldDirectory().empty(), "FldDirectory");
  check(record.FldInd1() == "1" && record.FldInd2() == "0", "FldInd1, FldInd2");
  check(record.FldTagTrue() == "245", "FldTagTrue");
  check(record.SfdMoveFirst() && record.SfdCode() == "a" && record.SfdText() == "Arithmetic /", "SfdMoveFirst");
  check(record.SfdMoveLast() && record.SfdCode() == "c", "SfdMoveLast");
  // One step back from the last subfield, c, is already a.
  check(record.SfdMovePrev() && record.SfdCode() == "a", "SfdMovePrev");
  check(record.SfdMoveBottom() && !record.SfdMoveNext(), "SfdMoveBottom");
  record.SetSfdPointer(0);
  check(record.SfdPointer() == 0 && record.SfdCode() == "a", "SetSfdPointer");
  check(record.SfdFindFirst("c", "") && record.SfdWasFound(), "SfdFindFirst");
  // The calls run from left to right and each moves or tests from where the one before stopped.
  // There is only one c, so no next one is found; then the cursor goes to a, and looking backward
  // from there finds no c, because it stands behind a.
  check(!record.SfdFindNext("c", "") && record.SfdFindLast("a", "") && !record.Sfdfindprev("c", ""),
        "SfdFindNext, SfdFindLast, Sfdfindprev");
  // The cursor is brought back to c first, since the line above left it elsewhere, and the three
  // tests answer for c: it is the first of its code, none follows, and an a comes before it.
  check(record.SfdFindFirst("c", "") && record.SfdTestFirst("c") && !record.SfdTestNext("c") &&
            record.SfdTestPrev("a"),
        "the subfield tests");
  // The chosen subfield comes with its delimiter and code, and c is left out. The closing slash is
  // part of the text of a and stays.
  check(record.FldTextWithOnlyCertainSubfields("a", "") == std::string(kDelimiter) + "aArithmetic /",
        "FldTextWithOnlyCertainSubfields");
  std::string tag;
  std::string indicators;
  std::string text;
  record.FldGetInfo(tag, indicators, text);
  check(tag == "245" && indicators == "10" && text == record.FldText(), "FldGetInfo");
  record.FldLoadInfo(tag, indicators, text);
  check(tag == "245", "FldLoadInfo");
  record.FldLoadInfoNormalizable(tag, indicators, text);
  check(!record.FldTextNormalizable().empty(), "FldTextNormalizable");
  check(!record.FldNorm().empty() && !record.FldNormNaco().empty() && !record.FldNormNacoAlmost().empty(),
        "the comparison forms of the 245");
  std::string not_normalized;
  check(!record.NormalizeWholeField("V", "B", "245", "10", record.FldText(), not_normalized).empty(),
        "NormalizeWholeField");
  check(!record.ListSubfieldsForNormalization("B", "245").empty(), "ListSubfieldsForNormalization");
  check(!record.NormStringNaco("Sandburg, Carl", true, "P", "B", "100", "a").empty(), "NormStringNaco");
  check(!record.FldSortingForm(false).empty(), "FldSortingForm");
  // SfdSortingForm, SfdNorm and SfdNormNaco answer for the current subfield, so the cursor is set
  // on the first one, wherever the calls above left it. The same is done again below before
  // SfdTextFormatted.
  record.SfdMoveFirst();
  check(!record.SfdSortingForm(false).empty(), "SfdSortingForm");
  check(!record.SfdNorm().empty() && !record.SfdNormNaco().empty(), "SfdNorm, SfdNormNaco");
  check(!record.FldTextFormatted(0, false, 10, "", "").empty(), "FldTextFormatted");
  record.SfdMoveFirst();
  check(!record.SfdTextFormatted(0).empty(), "SfdTextFormatted");
  check(!record.FldContainsVernacularData() && !record.SfdContainsVernacularData(), "no vernacular data");
  std::string scripts;
  check(!record.FldCharacterizeVernacularData(scripts), "FldCharacterizeVernacularData");
  record.DumpArray("245", true);

  // Leader, 008 and the fixed-field positions.
  check(record.GetLeaderValue(6, 2) == "am", "GetLeaderValue");
  check(record.Get008Value(35, 3) == "eng", "Get008Value");
  // GetFixedField reads the current field, so the 008 has to be found first. Get008Value above
  // finds it without help and gives the same three characters from position 35, the language code.
  check(record.FldFindFirst("008", "") && record.GetFixedField(35, 3) == "eng", "GetFixedField");
  check(record.Default008("B", "930521").size() == 40, "Default008");

  // Texts of the whole record.
  check(record.XMLRecordOut(0).find("<marc:record>") != std::string::npos, "XMLRecordOut MARCXML");
  check(record.XMLRecordOut(1).find("<mods") != std::string::npos, "XMLRecordOut MODS");
  check(record.TextRaw().find("Arithmetic") != std::string::npos, "TextRaw");
  check(record.TextFormatted(0, 0, "245", false, 10).find("Arithmetic") != std::string::npos, "TextFormatted");
  std::string messages;
  // In this and the next two calls false means that no such fault was found in the record.
  check(!record.TestRecordForEmptySubfields(messages), "TestRecordForEmptySubfields");
  check(!record.TestRecordForLeadingSubfield(messages), "TestRecordForLeadingSubfield");
  check(!record.TestRecordForBlankSubfieldCodes(messages), "TestRecordForBlankSubfieldCodes");
  check(!record.RdaRecord(), "RdaRecord");
  // The first text has the shape of a call number and is accepted; the second holds words in the
  // same subfield and is refused.
  check(record.TestForCallNumber("0 ", std::string(kDelimiter) + "hPS3537.A618", "") &&
            !record.TestForCallNumber("  ", std::string(kDelimiter) + "hON ORDER", "TGLDB"),
        "TestForCallNumber");

  // MODS pieces of the 100.
  check(record.FldFindFirst("100", ""), "the 100");
  std::string mods;
  record.XmlModsAssembleNamePersonal(mods, "", "personal", "\r\n\t\t", "");
  check(mods.find("Sandburg") != std::string::npos, "XmlModsAssembleNamePersonal");
  record.XmlModsAssembleNameCorporate(mods, "", "corporate", "\r\n\t\t", "");
  record.XmlModsAssembleNameConference(mods, "", "conference", "\r\n\t\t", "");
  std::string generic;
  record.XmlModsAssembleNameGeneric(generic, "<namePart>x</namePart>", "personal", "", "\r\n\t\t", "");
  check(!generic.empty(), "XmlModsAssembleNameGeneric");
  std::string genre;
  (void)record.XmlRecordOutGenreSection(genre, "\r\n\t\t");
}

// Reads the record anew, so it starts from the file's text and not from what read_and_walk left.
// The edits run from one subfield to a field, then to the leader and the 008, and end with writing
// the record and reading it back.
void edit(Record& record, const std::string& raw) {
  record.SetMarcRecordIn(raw);
  const std::string note = std::string(kDelimiter) + "aA note.";
  // The new field becomes the current one, so the subfield edits that follow work on this note.
  record.FldAdd("500", "  ", note, false);
  check(record.FldTag() == "500" && record.FldText() == note, "FldAdd");
  // The insertions are placed relative to the current subfield, so one has to be chosen first.
  record.SfdMoveFirst();
  record.SfdInsertAfter("a", "After.");
  record.SfdInsertBefore("a", "Before.");
  record.SfdAdd("a", "Added.");
  check(record.SfdMax() >= 0, "SfdMax");
  // After the insertions the cursor goes back to the first subfield, whose code and text are then
  // replaced in one call. The two setters below do the same one part at a time.
  record.SfdMoveFirst();
  record.SfdChange("b", "Changed.");
  check(record.SfdCode() == "b" && record.SfdText() == "Changed.", "SfdChange");
  record.SetSfdCode("a");
  record.SetSfdText("Set.");
  check(record.SfdCode() == "a" && record.SfdText() == "Set.", "SetSfdCode, SetSfdText");
  record.SetSfdBoolean1(true);
  record.SetSfdboolean2(true);
  check(record.SfdBoolean1() && record.Sfdboolean2(), "the subfield flags");
  record.SfdShiftRight();
  record.SfdShiftLeft();
  // Deleting only marks the subfield: its code can still be read, and SfdUndelete brings it back.
  record.SfdDelete(false);
  check(record.SfdDeleted(), "SfdDelete");
  check(record.SfdCode() == "a", "SfdCode of a deleted subfield");
  record.SfdUndelete();
  check(!record.SfdDeleted(), "SfdUndelete");
  // Replaces the whole text of the field, so the subfield edits above do not last beyond this
  // line.
  record.SetFldText(note);
  // Both indicators are set together to values other than the final ones. The 00 checked below can
  // then only come from the two single setters, each changing its own position.
  record.SetFldInd(" 1");
  record.SetFldInd1("0");
  record.SetFldInd2("0");
  check(record.FldInd() == "00", "the indicators set");
  record.SetFldTag("501");
  check(record.FldTag() == "501", "SetFldTag");
  record.SetFldChanged(true);
  record.SetFldBoolean1(true);
  record.SetFldBoolean2(true);
  check(record.FldChanged() && record.FldBoolean1() && record.FldBoolean2(), "the field flags");
  // Clears the changed marks of the whole record, while the current field's mark is the one
  // checked. It runs after SetFldChanged has set that mark, as otherwise there would be nothing to
  // clear.
  record.FldChangedClearAll();
  check(!record.FldChanged(), "FldChangedClearAll");
  record.FldInsertAfter("500", "  ", note);
  record.FldInsertBefore("500", "  ", note);
  record.FldAddGeneric("599", "  ", note, 3);
  record.FldShiftUp();
  record.FldShiftDown();
  // Works like the deletion of a subfield: the field is marked, remains the current one, and can
  // be restored.
  record.FldDelete();
  check(record.FldDeleted(), "FldDelete");
  record.FldUndelete();
  check(!record.FldDeleted(), "FldUndelete");
  record.FldChange("500", "  ", note);
  record.FldReset("500", "  ", note);
  // The calls above added and moved fields, so the 245 is looked up again. FldInsertSubfieldH
  // works on the current field.
  check(record.FldFindFirst("245", ""), "the 245 to edit");
  record.FldInsertSubfieldH("[sound recording]");
  check(record.FldText().find("[sound recording]") != std::string::npos, "FldInsertSubfieldH");
  record.ChangeLeaderValue(17, "7");
  check(record.GetLeaderValue(17, 1) == "7", "ChangeLeaderValue");
  // No length is given, and the three characters of the value replace positions 35 to 37, where
  // the record had eng.
  record.Change008Value(35, "fre");
  check(record.Get008Value(35, 3) == "fre", "Change008Value");
  check(record.FldFindFirst("008", ""), "the 008 to edit");
  // A third language code is used, so that the check cannot pass on the fre left by
  // Change008Value. Like GetFixedField, this call needs the 008 as the current field.
  record.ChangeFixedField(35, 3, "ger");
  check(record.GetFixedField(35, 3) == "ger", "ChangeFixedField");
  // The leader is changed as a copy and put back whole. Position 5 is the record status, where c
  // means corrected or revised.
  std::string leader = record.Leader();
  leader[5] = 'c';
  record.SetLeader(leader);
  check(record.GetLeaderValue(5, 1) == "c", "SetLeader");
  check(record.MarcRecordModified(), "MarcRecordModified");

  // What the record writes reads back as it was written, in MARC-8 as well.
  const std::string written = record.MarcRecordOut();
  Record again;
  again.SetMarcRecordIn(written);
  check(again.IsMarcErrorText().empty() && again.MarcRecordOut() == written, "the written record reads back");
  // Changing the output set shows at once, before anything is written: leader position 9 turns
  // blank, the MARC 21 sign for MARC-8, and the umlaut becomes the single octet E8 in place of CC
  // 88.
  again.SetCharacterSetOut("M");
  check(again.CharacterSetOut() == "M" && again.GetLeaderValue(9, 1) == " ", "the record in MARC-8");
  check(again.MarcUmlaut() == "\xE8", "MarcUmlaut in MARC-8");
}

// A new authority record, written and read, for the members that answer for
// authority records read.
void authority_record() {
  // An object of its own, so nothing set in options and nothing left by the bibliographic record
  // plays a part here.
  Record record;
  record.NewRecord("z", " ");
  check(record.MarcRecordFormat() == "A", "NewRecord z");
  record.FldAdd("130", " 0", std::string(kDelimiter) + "aTallyglass series", false);
  // The fourth subfield character string, nnaa, is what the checks below rest on: in a MARC 21
  // tracing the third position of w marks an earlier form of the heading, and a in the fourth
  // suppresses the reference.
  record.FldAdd("410", "2 ", std::string(kDelimiter) + "aTallyglass" + std::string(kDelimiter) + "wnnaa", false);
  // MarcRecordOut finishes and gives its text before SetMarcRecordIn starts, so the object can
  // read its own output.
  record.SetMarcRecordIn(record.MarcRecordOut());
  check(record.IsAuthority(), "the authority record read");
  // The three heading and reference members below answer for the current field, so the 410 has to
  // be current.
  check(record.FldFindFirst("410", ""), "the 410");
  check(record.FldFormerHeading() && record.FldIsFormerHeading(), "FldFormerHeading, FldIsFormerHeading");
  check(record.FldIsSuppressedReference(), "FldIsSuppressedReference");
  for (const auto policy : kSeriesPolicies) {
    // Set anew for each call, so no policy starts from the pointer that another one left. Neither
    // the pointer nor the returned text is checked, as the record has no fields besides its
    // heading and one tracing that were added here.
    std::int32_t pointer = -1;
    (void)(record.*policy)(pointer);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: every_member RECORD.mrc\n";
    return 2;
  }
  // Tested before the first Record is made, so a run without the variable ends before any setter
  // can write settings.
  if (std::getenv("TALLYGLASS_CONFIG_DIR") == nullptr) {
    std::cerr << "every_member: set TALLYGLASS_CONFIG_DIR to a folder of its own: it writes the settings file\n";
    return 2;
  }
  // Binary mode keeps the octets as they are, which matters because a MARC record states its
  // lengths in octets. A file that cannot be opened gives an empty string, which the size test
  // below turns into exit status 2.
  std::ifstream in(argv[1], std::ios::binary);
  std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Keeps the first record with its end mark, 1D: a mark at offset 99 leaves 100 octets. Without
  // any mark, find gives npos, adding 1 wraps round to 0, and the string becomes empty, so the
  // size test below ends the run.
  raw = raw.substr(0, raw.find('\x1D') + 1);
  // A MARC leader alone takes 24 octets, so anything shorter cannot be a record.
  if (raw.size() < 24) {
    std::cerr << "every_member: no record in " << argv[1] << "\n";
    return 2;
  }
  character_object();
  {
    // One object goes through all five functions, and their order matters: options needs it new
    // and sets the character sets that the others count on, and only read_and_walk and edit load
    // the record. The block ends its life before authority_record makes another.
    Record record;
    options(record);
    texts(record);
    conversions(record);
    read_and_walk(record, raw);
    edit(record, raw);
  }
  authority_record();
  // Printed on every run that gets this far, failures or not; the single failures have already
  // gone to standard error.
  std::cout << "every_member: " << checks - failures << " of " << checks << " checks hold" << std::endl;
  return failures == 0 ? 0 : 1;
}
