// The structural and named characters: each member is one look-up in the
// named-character table.
#include "charobject/Utf8CharClass.h"

#include "charobject/named_characters.h"

namespace marc {
namespace {

using charobject::NamedChar;

// Finds the table entry for id and copies its utf8 text into a new std::string, so the caller owns
// the result and can append to it or change it without touching the table. There is no check on id
// or on the text found: an entry with empty utf8 text would give an empty string. Every Utf8
// member of the class defined below is this one call with a fixed enumerator.
std::string utf8_of(NamedChar id) { return std::string(charobject::named_character(id).utf8); }

// Asks for the MARC-8 form of id, a request that, unlike the UTF-8 one, also names a character
// set. The set defaults to an empty view, so a member that leaves it out and a member that is
// handed an empty set make the same request. For example, marc8_of(NamedChar::kUmlaut) reaches
// marc8_form with kUmlaut and an empty set. How a set affects the form is decided in marc8_form;
// this helper adds no rule of its own.
std::string marc8_of(NamedChar id, std::string_view character_set = {}) {
  // The explicit std::string gives the returned text its own storage, so it does not refer to the
  // table or to the buffer behind character_set. That buffer has to stay alive while the call
  // runs.
  return std::string(charobject::marc8_form(id, character_set));
}

}  // namespace

// The name has no 8 in it, yet the text comes from marc8_of, as it does for the four members that
// follow. The record class also has a MarcDelimiter, but that one follows the record's output
// setting, so the same name in the two classes can give different forms.
std::string Utf8CharClass::MarcDelimiter() { return marc8_of(NamedChar::kDelimiter); }
std::string Utf8CharClass::MarcEndOfRecord() { return marc8_of(NamedChar::kEndOfRecord); }
// In MARC a field and a record end with different characters, so closing the last field of a
// record takes both calls: MarcEndOfField first, then MarcEndOfRecord.
std::string Utf8CharClass::MarcEndOfField() { return marc8_of(NamedChar::kEndOfField); }
std::string Utf8CharClass::MarcFill() { return marc8_of(NamedChar::kFill); }
// Gives the table's escape entry and takes no character set. In MARC-8 an escape opens a sequence
// that switches sets, so a caller building such a sequence has to add the bytes that name the new
// set after it.
std::string Utf8CharClass::MarcEscape() { return marc8_of(NamedChar::kEscape); }
// Begin and end are separate entries, so a caller that brackets text has to make both calls. The
// MARC-8 counterparts, MarcNonSortEnd and MarcNonSortBegin, stand far apart in this list; a change
// to how the pair is handled has to reach all four members.
std::string Utf8CharClass::Utf8NonSortBegin() { return utf8_of(NamedChar::kNonSortBegin); }
std::string Utf8CharClass::Utf8NonSortEnd() { return utf8_of(NamedChar::kNonSortEnd); }
// The separators exist in both families. Code that builds or splits a record should take all its
// separators from the same family, because nothing in these members ensures that the two forms are
// equal.
std::string Utf8CharClass::Utf8Delimiter() { return utf8_of(NamedChar::kDelimiter); }
std::string Utf8CharClass::Utf8EndOfField() { return utf8_of(NamedChar::kEndOfField); }
std::string Utf8CharClass::Utf8EndOfRecord() { return utf8_of(NamedChar::kEndOfRecord); }
std::string Utf8CharClass::Utf8Escape() { return utf8_of(NamedChar::kEscape); }
std::string Utf8CharClass::Utf8Fill() { return utf8_of(NamedChar::kFill); }
// A MARC-8 form under a name without the 8, like MarcDelimiter. It sits beside the Utf8 members
// but does not share their helper.
std::string Utf8CharClass::MarcNonSortEnd() { return marc8_of(NamedChar::kNonSortEnd); }

// Marc8Umlaut and Utf8Umlaut share one enumerator, and that is what makes them two forms of the
// same character. The other Marc8 and Utf8 pairs down the list are built the same way. If the
// enumerator were changed on one line of a pair, text converted with the two members would turn
// into another character.
std::string Utf8CharClass::Marc8Umlaut() { return marc8_of(NamedChar::kUmlaut); }
std::string Utf8CharClass::Utf8Umlaut() { return utf8_of(NamedChar::kUmlaut); }
// MARC-8 writes a combining mark before its letter, while Unicode writes it after. Replacing the
// Marc8 text of a mark with its Utf8 text is therefore not a full conversion: mark then letter has
// to become letter then mark. These members return the mark and leave its placing to the caller.
std::string Utf8CharClass::Marc8Circumflex() { return marc8_of(NamedChar::kCircumflex); }
std::string Utf8CharClass::Utf8Circumflex() { return utf8_of(NamedChar::kCircumflex); }
std::string Utf8CharClass::Marc8Hacek() { return marc8_of(NamedChar::kHacek); }
std::string Utf8CharClass::Utf8Hacek() { return utf8_of(NamedChar::kHacek); }
// Upper and lower case are separate entries, here kOEUpper and further down kOELower. No member
// derives one case from the other, so a new cased letter needs two enumerators and, for both
// encodings, four members.
std::string Utf8CharClass::Marc8OEUpper() { return marc8_of(NamedChar::kOEUpper); }
std::string Utf8CharClass::Utf8OEUpper() { return utf8_of(NamedChar::kOEUpper); }
std::string Utf8CharClass::Marc8AEUpper() { return marc8_of(NamedChar::kAEUpper); }
std::string Utf8CharClass::Utf8AEUpper() { return utf8_of(NamedChar::kAEUpper); }
std::string Utf8CharClass::Marc8Grave() { return marc8_of(NamedChar::kGrave); }
std::string Utf8CharClass::Utf8Grave() { return utf8_of(NamedChar::kGrave); }
// This character has one enumerator with no upper or lower variant, so the result cannot follow
// the case of the letters around it.
std::string Utf8CharClass::Marc8MiagkiiZnak() { return marc8_of(NamedChar::kMiagkiiZnak); }
std::string Utf8CharClass::Utf8MiagkiiZnak() { return utf8_of(NamedChar::kMiagkiiZnak); }
std::string Utf8CharClass::Marc8Tilde() { return marc8_of(NamedChar::kTilde); }
std::string Utf8CharClass::Utf8Tilde() { return utf8_of(NamedChar::kTilde); }
std::string Utf8CharClass::Marc8OELower() { return marc8_of(NamedChar::kOELower); }
std::string Utf8CharClass::Utf8OELower() { return utf8_of(NamedChar::kOELower); }
std::string Utf8CharClass::Marc8AELower() { return marc8_of(NamedChar::kAELower); }
std::string Utf8CharClass::Utf8AELower() { return utf8_of(NamedChar::kAELower); }
// The caller's set goes to the look-up unchanged, so the result may differ from one set to another
// and should not be cached without the set it was asked for. The Utf8 partner needs no such
// argument, because a code point has just one encoding in UTF-8.
std::string Utf8CharClass::Marc8ExclamationInverted(std::string_view sCharacterSet) { return marc8_of(NamedChar::kExclamationInverted, sCharacterSet); }
std::string Utf8CharClass::Utf8ExclamationInverted() { return utf8_of(NamedChar::kExclamationInverted); }
// To ask without a set, pass an empty view or an empty literal. A null char pointer will not do,
// since building a std::string_view from one is undefined behaviour in C++.
std::string Utf8CharClass::Marc8QuestionInverted(std::string_view sCharacterSet) { return marc8_of(NamedChar::kQuestionInverted, sCharacterSet); }
std::string Utf8CharClass::Utf8QuestionInverted() { return utf8_of(NamedChar::kQuestionInverted); }
std::string Utf8CharClass::Marc8Macron() { return marc8_of(NamedChar::kMacron); }
std::string Utf8CharClass::Utf8Macron() { return utf8_of(NamedChar::kMacron); }
std::string Utf8CharClass::Marc8Breve() { return marc8_of(NamedChar::kBreve); }
std::string Utf8CharClass::Utf8Breve() { return utf8_of(NamedChar::kBreve); }
std::string Utf8CharClass::Marc8DotAbove() { return marc8_of(NamedChar::kDotAbove); }
std::string Utf8CharClass::Utf8DotAbove() { return utf8_of(NamedChar::kDotAbove); }
// The ligature is held as two halves with separate enumerators. Marking a pair of letters takes
// both this member and Marc8LigatureRight; neither call adds the other half.
std::string Utf8CharClass::Marc8LigatureLeft() { return marc8_of(NamedChar::kLigatureLeft); }
std::string Utf8CharClass::Utf8LigatureLeft() { return utf8_of(NamedChar::kLigatureLeft); }
std::string Utf8CharClass::Marc8LigatureRight() { return marc8_of(NamedChar::kLigatureRight); }
std::string Utf8CharClass::Utf8LigatureRight() { return utf8_of(NamedChar::kLigatureRight); }
// Easy to mix up with Marc8CommaHighCentered near the end of the marks. The two look up different
// enumerators, kCommaHighOffCenter and kCommaHighCentered.
std::string Utf8CharClass::Marc8CommaHighOffCenter() { return marc8_of(NamedChar::kCommaHighOffCenter); }
std::string Utf8CharClass::Utf8CommaHighOffCenter() { return utf8_of(NamedChar::kCommaHighOffCenter); }
// The double acute is an entry in its own right. Calling Marc8Acute twice asks for kAcute two
// times and never reaches kAcuteDouble.
std::string Utf8CharClass::Marc8AcuteDouble() { return marc8_of(NamedChar::kAcuteDouble); }
std::string Utf8CharClass::Utf8AcuteDouble() { return utf8_of(NamedChar::kAcuteDouble); }
std::string Utf8CharClass::Marc8Candrabindu() { return marc8_of(NamedChar::kCandrabindu); }
std::string Utf8CharClass::Utf8Candrabindu() { return utf8_of(NamedChar::kCandrabindu); }
std::string Utf8CharClass::Marc8HookRight() { return marc8_of(NamedChar::kHookRight); }
std::string Utf8CharClass::Utf8HookRight() { return utf8_of(NamedChar::kHookRight); }
std::string Utf8CharClass::Marc8BritishPound() { return marc8_of(NamedChar::kBritishPound); }
// Characters beyond ASCII take two to four bytes in UTF-8. The pound sign, U+00A3, is encoded as
// the two bytes C2 A3, for example. Code that steps over such text should move by the size() of
// the returned string and not by one.
std::string Utf8CharClass::Utf8BritishPound() { return utf8_of(NamedChar::kBritishPound); }
std::string Utf8CharClass::Marc8DSlashUpper() { return marc8_of(NamedChar::kDSlashUpper); }
std::string Utf8CharClass::Utf8DSlashUpper() { return utf8_of(NamedChar::kDSlashUpper); }
std::string Utf8CharClass::Marc8ThornUpper() { return marc8_of(NamedChar::kThornUpper); }
std::string Utf8CharClass::Utf8ThornUpper() { return utf8_of(NamedChar::kThornUpper); }
// Takes a character set, while its neighbour Marc8Registered does not. The signatures of the Marc8
// members therefore differ, and code that wants to treat them alike, for instance through one list
// of function pointers, has to allow for both shapes.
std::string Utf8CharClass::Marc8Copyright(std::string_view sCharacterSet) { return marc8_of(NamedChar::kCopyright, sCharacterSet); }
std::string Utf8CharClass::Utf8Copyright() { return utf8_of(NamedChar::kCopyright); }
std::string Utf8CharClass::Marc8Registered() { return marc8_of(NamedChar::kRegistered); }
std::string Utf8CharClass::Utf8Registered() { return utf8_of(NamedChar::kRegistered); }
std::string Utf8CharClass::Marc8OSlashUpper() { return marc8_of(NamedChar::kOSlashUpper); }
std::string Utf8CharClass::Utf8OSlashUpper() { return utf8_of(NamedChar::kOSlashUpper); }
std::string Utf8CharClass::Marc8OSlashLower() { return marc8_of(NamedChar::kOSlashLower); }
std::string Utf8CharClass::Utf8OSlashLower() { return utf8_of(NamedChar::kOSlashLower); }
std::string Utf8CharClass::Marc8Eth() { return marc8_of(NamedChar::kEth); }
std::string Utf8CharClass::Utf8Eth() { return utf8_of(NamedChar::kEth); }
std::string Utf8CharClass::Marc8ThornLower() { return marc8_of(NamedChar::kThornLower); }
std::string Utf8CharClass::Utf8ThornLower() { return utf8_of(NamedChar::kThornLower); }
// Marc8Degree with an empty set reaches marc8_form with kDegree and an empty view, which is the
// same kind of request that Marc8PlusMinus, without a parameter, makes for kPlusMinus.
std::string Utf8CharClass::Marc8Degree(std::string_view sCharacterSet) { return marc8_of(NamedChar::kDegree, sCharacterSet); }
std::string Utf8CharClass::Utf8Degree() { return utf8_of(NamedChar::kDegree); }
std::string Utf8CharClass::Marc8PlusMinus() { return marc8_of(NamedChar::kPlusMinus); }
std::string Utf8CharClass::Utf8PlusMinus() { return utf8_of(NamedChar::kPlusMinus); }
std::string Utf8CharClass::Marc8Acute() { return marc8_of(NamedChar::kAcute); }
std::string Utf8CharClass::Utf8Acute() { return utf8_of(NamedChar::kAcute); }
std::string Utf8CharClass::Marc8Angstrom() { return marc8_of(NamedChar::kAngstrom); }
std::string Utf8CharClass::Utf8Angstrom() { return utf8_of(NamedChar::kAngstrom); }
std::string Utf8CharClass::Marc8Cedilla() { return marc8_of(NamedChar::kCedilla); }
std::string Utf8CharClass::Utf8Cedilla() { return utf8_of(NamedChar::kCedilla); }
std::string Utf8CharClass::Marc8LSlashUpper() { return marc8_of(NamedChar::kLSlashUpper); }
std::string Utf8CharClass::Utf8LSlashUpper() { return utf8_of(NamedChar::kLSlashUpper); }
std::string Utf8CharClass::Marc8LSlashLower() { return marc8_of(NamedChar::kLSlashLower); }
std::string Utf8CharClass::Utf8LSlashLower() { return utf8_of(NamedChar::kLSlashLower); }
std::string Utf8CharClass::Marc8Flat() { return marc8_of(NamedChar::kFlat); }
std::string Utf8CharClass::Utf8Flat() { return utf8_of(NamedChar::kFlat); }
// The position of a dot is part of its identity: kDotAbove, kDotMiddle, kDotBelow and
// kDotBelowDouble are four enumerators, and no member works out one from another.
std::string Utf8CharClass::Marc8DotMiddle() { return marc8_of(NamedChar::kDotMiddle); }
std::string Utf8CharClass::Utf8DotMiddle() { return utf8_of(NamedChar::kDotMiddle); }
std::string Utf8CharClass::Marc8OHookUpper() { return marc8_of(NamedChar::kOHookUpper); }
std::string Utf8CharClass::Utf8OHookUpper() { return utf8_of(NamedChar::kOHookUpper); }
std::string Utf8CharClass::Marc8OHookLower() { return marc8_of(NamedChar::kOHookLower); }
std::string Utf8CharClass::Utf8OHookLower() { return utf8_of(NamedChar::kOHookLower); }
// The U pair runs lower then upper, the reverse of the O pair above. Order has no effect, since
// each line names its own enumerator, but a line copied from one pair to the other needs its case
// checked.
std::string Utf8CharClass::Marc8UHookLower() { return marc8_of(NamedChar::kUHookLower); }
std::string Utf8CharClass::Utf8UHookLower() { return utf8_of(NamedChar::kUHookLower); }
std::string Utf8CharClass::Marc8UHookUpper() { return marc8_of(NamedChar::kUHookUpper); }
std::string Utf8CharClass::Utf8UHookUpper() { return utf8_of(NamedChar::kUHookUpper); }
std::string Utf8CharClass::Marc8Alif() { return marc8_of(NamedChar::kAlif); }
std::string Utf8CharClass::Utf8Alif() { return utf8_of(NamedChar::kAlif); }
std::string Utf8CharClass::Marc8Ayn() { return marc8_of(NamedChar::kAyn); }
std::string Utf8CharClass::Utf8Ayn() { return utf8_of(NamedChar::kAyn); }
std::string Utf8CharClass::Marc8IDotless() { return marc8_of(NamedChar::kIDotless); }
std::string Utf8CharClass::Utf8IDotless() { return utf8_of(NamedChar::kIDotless); }
// This member, Marc8Pressing and Marc8Sharp pass on the caller's set. Marc8Flat, although it is
// the musical partner of the sharp, has no parameter and sends the empty set.
std::string Utf8CharClass::Marc8LScript(std::string_view sCharacterSet) { return marc8_of(NamedChar::kLScript, sCharacterSet); }
std::string Utf8CharClass::Utf8LScript() { return utf8_of(NamedChar::kLScript); }
std::string Utf8CharClass::Marc8Pressing(std::string_view sCharacterSet) { return marc8_of(NamedChar::kPressing, sCharacterSet); }
std::string Utf8CharClass::Utf8Pressing() { return utf8_of(NamedChar::kPressing); }
std::string Utf8CharClass::Marc8Sharp(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSharp, sCharacterSet); }
std::string Utf8CharClass::Utf8Sharp() { return utf8_of(NamedChar::kSharp); }
// Looks up kQuestionPseudo, not kQuestionInverted, and takes no set, whereas Marc8QuestionInverted
// does.
std::string Utf8CharClass::Marc8QuestionPseudo() { return marc8_of(NamedChar::kQuestionPseudo); }
std::string Utf8CharClass::Utf8QuestionPseudo() { return utf8_of(NamedChar::kQuestionPseudo); }
std::string Utf8CharClass::Marc8DotBelow() { return marc8_of(NamedChar::kDotBelow); }
std::string Utf8CharClass::Utf8DotBelow() { return utf8_of(NamedChar::kDotBelow); }
std::string Utf8CharClass::Marc8DotBelowDouble() { return marc8_of(NamedChar::kDotBelowDouble); }
std::string Utf8CharClass::Utf8DotBelowDouble() { return utf8_of(NamedChar::kDotBelowDouble); }
std::string Utf8CharClass::Marc8CircleBelow() { return marc8_of(NamedChar::kCircleBelow); }
std::string Utf8CharClass::Utf8CircleBelow() { return utf8_of(NamedChar::kCircleBelow); }
std::string Utf8CharClass::Marc8UnderscoreDouble() { return marc8_of(NamedChar::kUnderscoreDouble); }
std::string Utf8CharClass::Utf8UnderscoreDouble() { return utf8_of(NamedChar::kUnderscoreDouble); }
// Not the same entry as Marc8SpacingUnderscore, which looks up kSpacingUnderscore, nor as the
// double form on the lines above. A caller has to choose among three enumerators.
std::string Utf8CharClass::Marc8Underscore() { return marc8_of(NamedChar::kUnderscore); }
std::string Utf8CharClass::Utf8Underscore() { return utf8_of(NamedChar::kUnderscore); }
std::string Utf8CharClass::Marc8HookLeft() { return marc8_of(NamedChar::kHookLeft); }
std::string Utf8CharClass::Utf8HookLeft() { return utf8_of(NamedChar::kHookLeft); }
std::string Utf8CharClass::Marc8CedillaRight() { return marc8_of(NamedChar::kCedillaRight); }
std::string Utf8CharClass::Utf8CedillaRight() { return utf8_of(NamedChar::kCedillaRight); }
std::string Utf8CharClass::Marc8Upadhmaniya() { return marc8_of(NamedChar::kUpadhmaniya); }
std::string Utf8CharClass::Utf8Upadhmaniya() { return utf8_of(NamedChar::kUpadhmaniya); }
// Another mark kept as two halves. A caller has to place the left and right parts on their letters
// itself, and kTilde is a separate entry from both.
std::string Utf8CharClass::Marc8TildeDoubleLeft() { return marc8_of(NamedChar::kTildeDoubleLeft); }
std::string Utf8CharClass::Utf8TildeDoubleLeft() { return utf8_of(NamedChar::kTildeDoubleLeft); }
std::string Utf8CharClass::Marc8TildeDoubleRight() { return marc8_of(NamedChar::kTildeDoubleRight); }
std::string Utf8CharClass::Utf8TildeDoubleRight() { return utf8_of(NamedChar::kTildeDoubleRight); }
std::string Utf8CharClass::Marc8CommaHighCentered() { return marc8_of(NamedChar::kCommaHighCentered); }
std::string Utf8CharClass::Utf8CommaHighCentered() { return utf8_of(NamedChar::kCommaHighCentered); }
std::string Utf8CharClass::MarcNonSortBegin() { return marc8_of(NamedChar::kNonSortBegin); }
// Uses kJoinerZeroWidth, while Utf8ZeroWidthJoiner further down uses kZeroWidthJoiner. The word
// order is the sole visible difference in the names, so an edit to one table entry should be
// checked against the other. The non-joiner has the same two spellings.
std::string Utf8CharClass::Marc8JoinerZeroWidth() { return marc8_of(NamedChar::kJoinerZeroWidth); }
std::string Utf8CharClass::Utf8JoinerZeroWidth() { return utf8_of(NamedChar::kJoinerZeroWidth); }
std::string Utf8CharClass::Marc8NonJoinerZeroWidth() { return marc8_of(NamedChar::kNonJoinerZeroWidth); }
std::string Utf8CharClass::Utf8NonJoinerZeroWidth() { return utf8_of(NamedChar::kNonJoinerZeroWidth); }
std::string Utf8CharClass::Marc8DSlashLower() { return marc8_of(NamedChar::kDSlashLower); }
std::string Utf8CharClass::Utf8DSlashLower() { return utf8_of(NamedChar::kDSlashLower); }
// MARC-8 keeps its three Greek symbols in a small set of their own, reached through an escape
// sequence, so the set in use matters to how the letter is written. Alpha, beta and gamma all pass
// it on for that look-up.
std::string Utf8CharClass::Marc8Alpha(std::string_view sCharacterSet) { return marc8_of(NamedChar::kAlpha, sCharacterSet); }
std::string Utf8CharClass::Utf8Alpha() { return utf8_of(NamedChar::kAlpha); }
std::string Utf8CharClass::Marc8Beta(std::string_view sCharacterSet) { return marc8_of(NamedChar::kBeta, sCharacterSet); }
std::string Utf8CharClass::Utf8Beta() { return utf8_of(NamedChar::kBeta); }
std::string Utf8CharClass::Marc8Gamma(std::string_view sCharacterSet) { return marc8_of(NamedChar::kGamma, sCharacterSet); }
std::string Utf8CharClass::Utf8Gamma() { return utf8_of(NamedChar::kGamma); }
// Superscripts also have their own MARC-8 set, and all fourteen Marc8 superscript members, for ten
// digits, two signs and two parentheses, take the set as an argument.
std::string Utf8CharClass::Marc8Superscript0(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscript0, sCharacterSet); }
std::string Utf8CharClass::Utf8Superscript0() { return utf8_of(NamedChar::kSuperscript0); }
std::string Utf8CharClass::Marc8Superscript1(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscript1, sCharacterSet); }
// The members cover single digits, so a longer number is put together from several calls: a
// superscript 12 in UTF-8 is Utf8Superscript1() followed by Utf8Superscript2(). A digit held in a
// variable has to be mapped to a member by the caller.
std::string Utf8CharClass::Utf8Superscript1() { return utf8_of(NamedChar::kSuperscript1); }
std::string Utf8CharClass::Marc8Superscript2(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscript2, sCharacterSet); }
std::string Utf8CharClass::Utf8Superscript2() { return utf8_of(NamedChar::kSuperscript2); }
std::string Utf8CharClass::Marc8Superscript3(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscript3, sCharacterSet); }
std::string Utf8CharClass::Utf8Superscript3() { return utf8_of(NamedChar::kSuperscript3); }
std::string Utf8CharClass::Marc8Superscript4(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscript4, sCharacterSet); }
std::string Utf8CharClass::Utf8Superscript4() { return utf8_of(NamedChar::kSuperscript4); }
std::string Utf8CharClass::Marc8Superscript5(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscript5, sCharacterSet); }
std::string Utf8CharClass::Utf8Superscript5() { return utf8_of(NamedChar::kSuperscript5); }
std::string Utf8CharClass::Marc8Superscript6(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscript6, sCharacterSet); }
std::string Utf8CharClass::Utf8Superscript6() { return utf8_of(NamedChar::kSuperscript6); }
std::string Utf8CharClass::Marc8Superscript7(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscript7, sCharacterSet); }
std::string Utf8CharClass::Utf8Superscript7() { return utf8_of(NamedChar::kSuperscript7); }
std::string Utf8CharClass::Marc8Superscript8(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscript8, sCharacterSet); }
std::string Utf8CharClass::Utf8Superscript8() { return utf8_of(NamedChar::kSuperscript8); }
std::string Utf8CharClass::Marc8Superscript9(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscript9, sCharacterSet); }
std::string Utf8CharClass::Utf8Superscript9() { return utf8_of(NamedChar::kSuperscript9); }
std::string Utf8CharClass::Marc8SuperscriptPlus(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscriptPlus, sCharacterSet); }
std::string Utf8CharClass::Utf8SuperscriptPlus() { return utf8_of(NamedChar::kSuperscriptPlus); }
std::string Utf8CharClass::Marc8SuperscriptMinus(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscriptMinus, sCharacterSet); }
std::string Utf8CharClass::Utf8SuperscriptMinus() { return utf8_of(NamedChar::kSuperscriptMinus); }
// The two parentheses are independent entries, and nothing checks that an opening one is later
// closed.
std::string Utf8CharClass::Marc8SuperscriptParensLeft(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscriptParensLeft, sCharacterSet); }
std::string Utf8CharClass::Utf8SuperscriptParensLeft() { return utf8_of(NamedChar::kSuperscriptParensLeft); }
std::string Utf8CharClass::Marc8SuperscriptParensRight(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSuperscriptParensRight, sCharacterSet); }
std::string Utf8CharClass::Utf8SuperscriptParensRight() { return utf8_of(NamedChar::kSuperscriptParensRight); }
// The subscripts repeat the fourteen superscript entries one for one, with the same signatures. An
// entry added to one group probably calls for a look at the other, and the two names differ in
// little more than the prefix, so a wrong enumerator would still compile.
std::string Utf8CharClass::Marc8Subscript0(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscript0, sCharacterSet); }
std::string Utf8CharClass::Utf8Subscript0() { return utf8_of(NamedChar::kSubscript0); }
std::string Utf8CharClass::Marc8Subscript1(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscript1, sCharacterSet); }
std::string Utf8CharClass::Utf8Subscript1() { return utf8_of(NamedChar::kSubscript1); }
std::string Utf8CharClass::Marc8Subscript2(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscript2, sCharacterSet); }
std::string Utf8CharClass::Utf8Subscript2() { return utf8_of(NamedChar::kSubscript2); }
std::string Utf8CharClass::Marc8Subscript3(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscript3, sCharacterSet); }
std::string Utf8CharClass::Utf8Subscript3() { return utf8_of(NamedChar::kSubscript3); }
std::string Utf8CharClass::Marc8Subscript4(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscript4, sCharacterSet); }
std::string Utf8CharClass::Utf8Subscript4() { return utf8_of(NamedChar::kSubscript4); }
std::string Utf8CharClass::Marc8Subscript5(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscript5, sCharacterSet); }
std::string Utf8CharClass::Utf8Subscript5() { return utf8_of(NamedChar::kSubscript5); }
std::string Utf8CharClass::Marc8Subscript6(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscript6, sCharacterSet); }
std::string Utf8CharClass::Utf8Subscript6() { return utf8_of(NamedChar::kSubscript6); }
std::string Utf8CharClass::Marc8Subscript7(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscript7, sCharacterSet); }
std::string Utf8CharClass::Utf8Subscript7() { return utf8_of(NamedChar::kSubscript7); }
std::string Utf8CharClass::Marc8Subscript8(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscript8, sCharacterSet); }
std::string Utf8CharClass::Utf8Subscript8() { return utf8_of(NamedChar::kSubscript8); }
std::string Utf8CharClass::Marc8Subscript9(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscript9, sCharacterSet); }
std::string Utf8CharClass::Utf8Subscript9() { return utf8_of(NamedChar::kSubscript9); }
std::string Utf8CharClass::Marc8SubscriptPlus(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscriptPlus, sCharacterSet); }
std::string Utf8CharClass::Utf8SubscriptPlus() { return utf8_of(NamedChar::kSubscriptPlus); }
std::string Utf8CharClass::Marc8SubscriptMinus(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscriptMinus, sCharacterSet); }
std::string Utf8CharClass::Utf8SubscriptMinus() { return utf8_of(NamedChar::kSubscriptMinus); }
std::string Utf8CharClass::Marc8SubscriptParensLeft(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscriptParensLeft, sCharacterSet); }
std::string Utf8CharClass::Utf8SubscriptParensLeft() { return utf8_of(NamedChar::kSubscriptParensLeft); }
std::string Utf8CharClass::Marc8SubscriptParensRight(std::string_view sCharacterSet) { return marc8_of(NamedChar::kSubscriptParensRight, sCharacterSet); }
std::string Utf8CharClass::Utf8SubscriptParensRight() { return utf8_of(NamedChar::kSubscriptParensRight); }
// The set parameter ends with the subscripts: this member, like Marc8MiagkiiZnak, sends the empty
// set.
std::string Utf8CharClass::Marc8TvyerdiZnak() { return marc8_of(NamedChar::kTvyerdiZnak); }
std::string Utf8CharClass::Utf8TvyerdiZnak() { return utf8_of(NamedChar::kTvyerdiZnak); }
// From here to Utf8RightToLeftOverride the list has UTF-8 forms without a Marc8 partner beside
// them. These characters are invisible and steer the direction or joining of the text around them,
// so they show up in byte lengths and comparisons but not on screen.
std::string Utf8CharClass::Utf8RightToLeftMarker() { return utf8_of(NamedChar::kRightToLeftMarker); }
std::string Utf8CharClass::Utf8LeftToRightMarker() { return utf8_of(NamedChar::kLeftToRightMarker); }
// In Unicode an embedding stays in force until it is closed or the paragraph ends, so the caller
// should follow the embedded text with Utf8PopDirectionalFormatting. The two plain markers need no
// closing.
std::string Utf8CharClass::Utf8LeftToRightEmbedding() { return utf8_of(NamedChar::kLeftToRightEmbedding); }
std::string Utf8CharClass::Utf8PopDirectionalFormatting() { return utf8_of(NamedChar::kPopDirectionalFormatting); }
std::string Utf8CharClass::Utf8ZeroWidthJoiner() { return utf8_of(NamedChar::kZeroWidthJoiner); }
std::string Utf8CharClass::Utf8ZeroWidthNonJoiner() { return utf8_of(NamedChar::kZeroWidthNonJoiner); }
std::string Utf8CharClass::Utf8RightToLeftEmbedding() { return utf8_of(NamedChar::kRightToLeftEmbedding); }
// An override forces the direction of the characters inside it, while an embedding lets them keep
// their own. It is closed by the same pop character, one pop for each level opened.
std::string Utf8CharClass::Utf8LeftToRightOverride() { return utf8_of(NamedChar::kLeftToRightOverride); }
std::string Utf8CharClass::Utf8RightToLeftOverride() { return utf8_of(NamedChar::kRightToLeftOverride); }
std::string Utf8CharClass::Utf8SpacingUnderscore() { return utf8_of(NamedChar::kSpacingUnderscore); }
std::string Utf8CharClass::Marc8SpacingUnderscore() { return marc8_of(NamedChar::kSpacingUnderscore); }
// This member and the two after it offer UTF-8 forms alone. kCircumflexBelow and kTildeBelow are
// separate from kCircumflex and kTilde, so the forms above and below a letter cannot be swapped by
// a setting.
std::string Utf8CharClass::Utf8CircumflexBelow() { return utf8_of(NamedChar::kCircumflexBelow); }
std::string Utf8CharClass::Utf8TildeBelow() { return utf8_of(NamedChar::kTildeBelow); }
std::string Utf8CharClass::Utf8SLong() { return utf8_of(NamedChar::kSLong); }

}  // namespace marc
