/*
 * Checks the character constants of Utf8CharClass octet by octet: the UTF-8 forms, the MARC-8
 * forms with one fixed value, and the MARC-8 forms whose value depends on a character-set letter.
 * Tables pair a label with a pointer to a static member and its expected octets, and a loop calls
 * the pointer and compares. Smaller tests then pin down how the letters are matched, which names
 * share an octet, and how the record structure characters are encoded. The last test sets a
 * character in an object and confirms that calls to the static constants leave it unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "charobject/Utf8CharClass.h"

namespace marc {
namespace {

// Expected octets are the UTF-8 encodings of the code points (noted with
// each row's name in the class) and the MARC-8 octets of the MARC 21 code
// tables, written out by hand.

using NoArgument = std::string (*)();
using WithCharacterSet = std::string (*)(std::string_view);

// One table row for a member that takes no argument. The pointer type fits static members only, so
// turning one of the listed functions into an instance method, or giving it a parameter, stops the
// table from compiling.
struct Fixed {
  // Used only as trace text, so that a failure inside the loop names its row.
  const char* name;
  NoArgument member;
  // A view of a string literal, which lives for the whole program, so nothing dangles. Its length
  // is taken up to the first zero octet, so a row that expects a zero octet would need an explicit
  // length; no row here does.
  std::string_view want;
};

// Walks the UTF-8 names. Diacritics are expected as combining code points, not as spacing
// characters: CC 88 gives (0C << 6) | 08 = U+0308 for Umlaut. Three-octet rows work alike: EF B8
// A0 gives (F << 12) | (38 << 6) | 20 = U+FE20 for LigatureLeft.
TEST(NamedCharacters, EveryUtf8Form) {
  // The superscript digits do not form one run. 1, 2 and 3 are the Latin-1 characters U+00B9,
  // U+00B2 and U+00B3 in two octets, while 0 and 4 to 9 are U+2070 and U+2074 to U+2079 in three.
  // The parentheses follow plus and minus after a gap of one, BD after BB, because U+207C is the
  // superscript equals sign. Deriving these values from a base plus the digit would therefore give
  // wrong characters.
  const Fixed kCases[] = {
      {"Umlaut", &Utf8CharClass::Utf8Umlaut, "\xCC\x88"},
      {"Circumflex", &Utf8CharClass::Utf8Circumflex, "\xCC\x82"},
      {"Hacek", &Utf8CharClass::Utf8Hacek, "\xCC\x8C"},
      {"OEUpper", &Utf8CharClass::Utf8OEUpper, "\xC5\x92"},
      {"AEUpper", &Utf8CharClass::Utf8AEUpper, "\xC3\x86"},
      {"Grave", &Utf8CharClass::Utf8Grave, "\xCC\x80"},
      {"MiagkiiZnak", &Utf8CharClass::Utf8MiagkiiZnak, "\xCA\xB9"},
      {"Tilde", &Utf8CharClass::Utf8Tilde, "\xCC\x83"},
      {"OELower", &Utf8CharClass::Utf8OELower, "\xC5\x93"},
      {"AELower", &Utf8CharClass::Utf8AELower, "\xC3\xA6"},
      {"ExclamationInverted", &Utf8CharClass::Utf8ExclamationInverted, "\xC2\xA1"},
      {"QuestionInverted", &Utf8CharClass::Utf8QuestionInverted, "\xC2\xBF"},
      {"Macron", &Utf8CharClass::Utf8Macron, "\xCC\x84"},
      {"Breve", &Utf8CharClass::Utf8Breve, "\xCC\x86"},
      {"DotAbove", &Utf8CharClass::Utf8DotAbove, "\xCC\x87"},
      {"LigatureLeft", &Utf8CharClass::Utf8LigatureLeft, "\xEF\xB8\xA0"},
      {"LigatureRight", &Utf8CharClass::Utf8LigatureRight, "\xEF\xB8\xA1"},
      {"CommaHighOffCenter", &Utf8CharClass::Utf8CommaHighOffCenter, "\xCC\x95"},
      {"AcuteDouble", &Utf8CharClass::Utf8AcuteDouble, "\xCC\x8B"},
      {"Candrabindu", &Utf8CharClass::Utf8Candrabindu, "\xCC\x90"},
      {"HookRight", &Utf8CharClass::Utf8HookRight, "\xCC\xA8"},
      {"BritishPound", &Utf8CharClass::Utf8BritishPound, "\xC2\xA3"},
      {"DSlashUpper", &Utf8CharClass::Utf8DSlashUpper, "\xC4\x90"},
      {"ThornUpper", &Utf8CharClass::Utf8ThornUpper, "\xC3\x9E"},
      {"Copyright", &Utf8CharClass::Utf8Copyright, "\xC2\xA9"},
      {"Registered", &Utf8CharClass::Utf8Registered, "\xC2\xAE"},
      {"OSlashUpper", &Utf8CharClass::Utf8OSlashUpper, "\xC3\x98"},
      {"OSlashLower", &Utf8CharClass::Utf8OSlashLower, "\xC3\xB8"},
      {"Eth", &Utf8CharClass::Utf8Eth, "\xC3\xB0"},
      {"ThornLower", &Utf8CharClass::Utf8ThornLower, "\xC3\xBE"},
      {"Degree", &Utf8CharClass::Utf8Degree, "\xC2\xB0"},
      {"PlusMinus", &Utf8CharClass::Utf8PlusMinus, "\xC2\xB1"},
      {"Acute", &Utf8CharClass::Utf8Acute, "\xCC\x81"},
      {"Angstrom", &Utf8CharClass::Utf8Angstrom, "\xCC\x8A"},
      {"Cedilla", &Utf8CharClass::Utf8Cedilla, "\xCC\xA7"},
      {"LSlashUpper", &Utf8CharClass::Utf8LSlashUpper, "\xC5\x81"},
      {"LSlashLower", &Utf8CharClass::Utf8LSlashLower, "\xC5\x82"},
      {"Flat", &Utf8CharClass::Utf8Flat, "\xE2\x99\xAD"},
      {"DotMiddle", &Utf8CharClass::Utf8DotMiddle, "\xC2\xB7"},
      {"OHookUpper", &Utf8CharClass::Utf8OHookUpper, "\xC6\xA0"},
      {"OHookLower", &Utf8CharClass::Utf8OHookLower, "\xC6\xA1"},
      {"UHookLower", &Utf8CharClass::Utf8UHookLower, "\xC6\xB0"},
      {"UHookUpper", &Utf8CharClass::Utf8UHookUpper, "\xC6\xAF"},
      {"Alif", &Utf8CharClass::Utf8Alif, "\xCA\xBC"},
      {"Ayn", &Utf8CharClass::Utf8Ayn, "\xCA\xBB"},
      {"IDotless", &Utf8CharClass::Utf8IDotless, "\xC4\xB1"},
      {"LScript", &Utf8CharClass::Utf8LScript, "\xE2\x84\x93"},
      {"Pressing", &Utf8CharClass::Utf8Pressing, "\xE2\x84\x97"},
      {"Sharp", &Utf8CharClass::Utf8Sharp, "\xE2\x99\xAF"},
      {"QuestionPseudo", &Utf8CharClass::Utf8QuestionPseudo, "\xCC\x89"},
      {"DotBelow", &Utf8CharClass::Utf8DotBelow, "\xCC\xA3"},
      {"DotBelowDouble", &Utf8CharClass::Utf8DotBelowDouble, "\xCC\xA4"},
      {"CircleBelow", &Utf8CharClass::Utf8CircleBelow, "\xCC\xA5"},
      {"UnderscoreDouble", &Utf8CharClass::Utf8UnderscoreDouble, "\xCC\xB3"},
      {"Underscore", &Utf8CharClass::Utf8Underscore, "\xCC\xB2"},
      {"HookLeft", &Utf8CharClass::Utf8HookLeft, "\xCC\xA6"},
      {"CedillaRight", &Utf8CharClass::Utf8CedillaRight, "\xCC\x9C"},
      {"Upadhmaniya", &Utf8CharClass::Utf8Upadhmaniya, "\xCC\xAE"},
      {"TildeDoubleLeft", &Utf8CharClass::Utf8TildeDoubleLeft, "\xEF\xB8\xA2"},
      {"TildeDoubleRight", &Utf8CharClass::Utf8TildeDoubleRight, "\xEF\xB8\xA3"},
      {"CommaHighCentered", &Utf8CharClass::Utf8CommaHighCentered, "\xCC\x93"},
      {"JoinerZeroWidth", &Utf8CharClass::Utf8JoinerZeroWidth, "\xE2\x80\x8D"},
      {"NonJoinerZeroWidth", &Utf8CharClass::Utf8NonJoinerZeroWidth, "\xE2\x80\x8C"},
      {"DSlashLower", &Utf8CharClass::Utf8DSlashLower, "\xC4\x91"},
      {"Alpha", &Utf8CharClass::Utf8Alpha, "\xCE\xB1"},
      {"Beta", &Utf8CharClass::Utf8Beta, "\xCE\xB2"},
      {"Gamma", &Utf8CharClass::Utf8Gamma, "\xCE\xB3"},
      {"Superscript0", &Utf8CharClass::Utf8Superscript0, "\xE2\x81\xB0"},
      {"Superscript1", &Utf8CharClass::Utf8Superscript1, "\xC2\xB9"},
      {"Superscript2", &Utf8CharClass::Utf8Superscript2, "\xC2\xB2"},
      {"Superscript3", &Utf8CharClass::Utf8Superscript3, "\xC2\xB3"},
      {"Superscript4", &Utf8CharClass::Utf8Superscript4, "\xE2\x81\xB4"},
      {"Superscript5", &Utf8CharClass::Utf8Superscript5, "\xE2\x81\xB5"},
      {"Superscript6", &Utf8CharClass::Utf8Superscript6, "\xE2\x81\xB6"},
      {"Superscript7", &Utf8CharClass::Utf8Superscript7, "\xE2\x81\xB7"},
      {"Superscript8", &Utf8CharClass::Utf8Superscript8, "\xE2\x81\xB8"},
      {"Superscript9", &Utf8CharClass::Utf8Superscript9, "\xE2\x81\xB9"},
      {"SuperscriptPlus", &Utf8CharClass::Utf8SuperscriptPlus, "\xE2\x81\xBA"},
      {"SuperscriptMinus", &Utf8CharClass::Utf8SuperscriptMinus, "\xE2\x81\xBB"},
      {"SuperscriptParensLeft", &Utf8CharClass::Utf8SuperscriptParensLeft, "\xE2\x81\xBD"},
      {"SuperscriptParensRight", &Utf8CharClass::Utf8SuperscriptParensRight, "\xE2\x81\xBE"},
      {"Subscript0", &Utf8CharClass::Utf8Subscript0, "\xE2\x82\x80"},
      {"Subscript1", &Utf8CharClass::Utf8Subscript1, "\xE2\x82\x81"},
      {"Subscript2", &Utf8CharClass::Utf8Subscript2, "\xE2\x82\x82"},
      {"Subscript3", &Utf8CharClass::Utf8Subscript3, "\xE2\x82\x83"},
      {"Subscript4", &Utf8CharClass::Utf8Subscript4, "\xE2\x82\x84"},
      {"Subscript5", &Utf8CharClass::Utf8Subscript5, "\xE2\x82\x85"},
      {"Subscript6", &Utf8CharClass::Utf8Subscript6, "\xE2\x82\x86"},
      {"Subscript7", &Utf8CharClass::Utf8Subscript7, "\xE2\x82\x87"},
      {"Subscript8", &Utf8CharClass::Utf8Subscript8, "\xE2\x82\x88"},
      {"Subscript9", &Utf8CharClass::Utf8Subscript9, "\xE2\x82\x89"},
      {"SubscriptPlus", &Utf8CharClass::Utf8SubscriptPlus, "\xE2\x82\x8A"},
      {"SubscriptMinus", &Utf8CharClass::Utf8SubscriptMinus, "\xE2\x82\x8B"},
      {"SubscriptParensLeft", &Utf8CharClass::Utf8SubscriptParensLeft, "\xE2\x82\x8D"},
      {"SubscriptParensRight", &Utf8CharClass::Utf8SubscriptParensRight, "\xE2\x82\x8E"},
      {"TvyerdiZnak", &Utf8CharClass::Utf8TvyerdiZnak, "\xCA\xBA"},
      {"RightToLeftMarker", &Utf8CharClass::Utf8RightToLeftMarker, "\xE2\x80\x8F"},
      {"LeftToRightMarker", &Utf8CharClass::Utf8LeftToRightMarker, "\xE2\x80\x8E"},
      {"LeftToRightEmbedding", &Utf8CharClass::Utf8LeftToRightEmbedding, "\xE2\x80\xAA"},
      {"PopDirectionalFormatting", &Utf8CharClass::Utf8PopDirectionalFormatting, "\xE2\x80\xAC"},
      {"ZeroWidthJoiner", &Utf8CharClass::Utf8ZeroWidthJoiner, "\xE2\x80\x8D"},
      {"ZeroWidthNonJoiner", &Utf8CharClass::Utf8ZeroWidthNonJoiner, "\xE2\x80\x8C"},
      {"RightToLeftEmbedding", &Utf8CharClass::Utf8RightToLeftEmbedding, "\xE2\x80\xAB"},
      {"LeftToRightOverride", &Utf8CharClass::Utf8LeftToRightOverride, "\xE2\x80\xAD"},
      {"RightToLeftOverride", &Utf8CharClass::Utf8RightToLeftOverride, "\xE2\x80\xAE"},
      {"SpacingUnderscore", &Utf8CharClass::Utf8SpacingUnderscore, "\x5F"},
      {"CircumflexBelow", &Utf8CharClass::Utf8CircumflexBelow, "\xCC\xAD"},
      {"TildeBelow", &Utf8CharClass::Utf8TildeBelow, "\xCC\xB0"},
      {"SLong", &Utf8CharClass::Utf8SLong, "\xC5\xBF"},
  };
  // Catches a row dropped or added by accident; a new constant needs both its row and a new count
  // here. The check is non-fatal, so the rows are still compared when the count is off.
  EXPECT_EQ(std::size(kCases), 109U);
  for (const auto& c : kCases) {
    // The trace lasts for one pass of the loop, so a failure message carries the label of its own
    // row only.
    SCOPED_TRACE(c.name);
    // The member returns a string by value, and the comparison covers length as well as content,
    // so a stray extra octet fails too.
    EXPECT_EQ(c.member(), c.want);
  }
}

// These members take no character-set letter because their octet is the same whichever MARC-8 set
// is in use. Each expected value is a single octet. The combining marks lie in E0 to FE and the
// spacing letters and signs mostly in A1 to BD, with the controls for joining and non-sorting
// below A0.
TEST(NamedCharacters, EveryMarc8FormWithoutVariants) {
  // NonSortBegin is the one row here without a partner in the UTF-8 table above; its UTF-8 form is
  // checked with the structural characters.
  const Fixed kCases[] = {
      {"Umlaut", &Utf8CharClass::Marc8Umlaut, "\xE8"},
      {"Circumflex", &Utf8CharClass::Marc8Circumflex, "\xE3"},
      {"Hacek", &Utf8CharClass::Marc8Hacek, "\xE9"},
      {"OEUpper", &Utf8CharClass::Marc8OEUpper, "\xA6"},
      {"AEUpper", &Utf8CharClass::Marc8AEUpper, "\xA5"},
      {"Grave", &Utf8CharClass::Marc8Grave, "\xE1"},
      {"MiagkiiZnak", &Utf8CharClass::Marc8MiagkiiZnak, "\xA7"},
      {"Tilde", &Utf8CharClass::Marc8Tilde, "\xE4"},
      {"OELower", &Utf8CharClass::Marc8OELower, "\xB6"},
      {"AELower", &Utf8CharClass::Marc8AELower, "\xB5"},
      {"Macron", &Utf8CharClass::Marc8Macron, "\xE5"},
      {"Breve", &Utf8CharClass::Marc8Breve, "\xE6"},
      {"DotAbove", &Utf8CharClass::Marc8DotAbove, "\xE7"},
      {"LigatureLeft", &Utf8CharClass::Marc8LigatureLeft, "\xEB"},
      {"LigatureRight", &Utf8CharClass::Marc8LigatureRight, "\xEC"},
      {"CommaHighOffCenter", &Utf8CharClass::Marc8CommaHighOffCenter, "\xED"},
      {"AcuteDouble", &Utf8CharClass::Marc8AcuteDouble, "\xEE"},
      {"Candrabindu", &Utf8CharClass::Marc8Candrabindu, "\xEF"},
      {"HookRight", &Utf8CharClass::Marc8HookRight, "\xF1"},
      {"BritishPound", &Utf8CharClass::Marc8BritishPound, "\xB9"},
      {"DSlashUpper", &Utf8CharClass::Marc8DSlashUpper, "\xA3"},
      {"ThornUpper", &Utf8CharClass::Marc8ThornUpper, "\xA4"},
      {"Registered", &Utf8CharClass::Marc8Registered, "\xAA"},
      {"OSlashUpper", &Utf8CharClass::Marc8OSlashUpper, "\xA2"},
      {"OSlashLower", &Utf8CharClass::Marc8OSlashLower, "\xB2"},
      {"Eth", &Utf8CharClass::Marc8Eth, "\xBA"},
      {"ThornLower", &Utf8CharClass::Marc8ThornLower, "\xB4"},
      {"PlusMinus", &Utf8CharClass::Marc8PlusMinus, "\xAB"},
      {"Acute", &Utf8CharClass::Marc8Acute, "\xE2"},
      {"Angstrom", &Utf8CharClass::Marc8Angstrom, "\xEA"},
      {"Cedilla", &Utf8CharClass::Marc8Cedilla, "\xF0"},
      {"LSlashUpper", &Utf8CharClass::Marc8LSlashUpper, "\xA1"},
      {"LSlashLower", &Utf8CharClass::Marc8LSlashLower, "\xB1"},
      {"Flat", &Utf8CharClass::Marc8Flat, "\xA9"},
      {"DotMiddle", &Utf8CharClass::Marc8DotMiddle, "\xA8"},
      {"OHookUpper", &Utf8CharClass::Marc8OHookUpper, "\xAC"},
      {"OHookLower", &Utf8CharClass::Marc8OHookLower, "\xBC"},
      {"UHookLower", &Utf8CharClass::Marc8UHookLower, "\xBD"},
      {"UHookUpper", &Utf8CharClass::Marc8UHookUpper, "\xAD"},
      {"Alif", &Utf8CharClass::Marc8Alif, "\xAE"},
      {"Ayn", &Utf8CharClass::Marc8Ayn, "\xB0"},
      {"IDotless", &Utf8CharClass::Marc8IDotless, "\xB8"},
      {"QuestionPseudo", &Utf8CharClass::Marc8QuestionPseudo, "\xE0"},
      {"DotBelow", &Utf8CharClass::Marc8DotBelow, "\xF2"},
      {"DotBelowDouble", &Utf8CharClass::Marc8DotBelowDouble, "\xF3"},
      {"CircleBelow", &Utf8CharClass::Marc8CircleBelow, "\xF4"},
      {"UnderscoreDouble", &Utf8CharClass::Marc8UnderscoreDouble, "\xF5"},
      {"Underscore", &Utf8CharClass::Marc8Underscore, "\xF6"},
      {"HookLeft", &Utf8CharClass::Marc8HookLeft, "\xF7"},
      {"CedillaRight", &Utf8CharClass::Marc8CedillaRight, "\xF8"},
      {"Upadhmaniya", &Utf8CharClass::Marc8Upadhmaniya, "\xF9"},
      {"TildeDoubleLeft", &Utf8CharClass::Marc8TildeDoubleLeft, "\xFA"},
      {"TildeDoubleRight", &Utf8CharClass::Marc8TildeDoubleRight, "\xFB"},
      {"CommaHighCentered", &Utf8CharClass::Marc8CommaHighCentered, "\xFE"},
      {"NonSortBegin", &Utf8CharClass::MarcNonSortBegin, "\x88"},
      {"JoinerZeroWidth", &Utf8CharClass::Marc8JoinerZeroWidth, "\x8D"},
      {"NonJoinerZeroWidth", &Utf8CharClass::Marc8NonJoinerZeroWidth, "\x8E"},
      {"DSlashLower", &Utf8CharClass::Marc8DSlashLower, "\xB3"},
      {"TvyerdiZnak", &Utf8CharClass::Marc8TvyerdiZnak, "\xB7"},
      {"SpacingUnderscore", &Utf8CharClass::Marc8SpacingUnderscore, "\x5F"},
  };
  // Together with the 38 rows of the next test this makes 98: NonSortBegin plus 97 of the 109
  // UTF-8 names. The other twelve have no MARC-8 row: the seven directional marks, the
  // ZeroWidthJoiner and ZeroWidthNonJoiner names, CircumflexBelow, TildeBelow and SLong.
  EXPECT_EQ(std::size(kCases), 60U);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Octets above 7F are negative where char is signed, but both sides hold char, so they compare
    // equal without a cast.
    EXPECT_EQ(c.member(), c.want);
  }
}

// Covers the members that choose their octets by a character-set letter. Letter V gives one octet
// in every row. Without it, the first seven rows give a different single octet, and the Greek
// letters, superscripts and subscripts give a five-octet escape sequence.
TEST(NamedCharacters, EveryMarc8FormWithAVariant) {
  struct Case {
    const char* name;
    // The letter is passed on each call, so the result depends on the argument and not on a set
    // chosen earlier.
    WithCharacterSet member;
    // For Greek, superscript and subscript rows this is escape, set letter, character, escape, s.
    // Alpha is 1B 67 61 1B 73: ESC g selects the Greek symbols, a is the character, and ESC s
    // returns to ASCII, so text that follows is not read in the special set.
    std::string_view standard;
    // Under V the superscripts take C0 to CD and the subscripts D0 to DD, with the digit in the
    // low half of the octet: superscript 7 is C7 and subscript 7 is D7. Plus, minus and the two
    // parentheses follow as A to D.
    std::string_view under_v;
  };
  // The literals are split after 1B because a hexadecimal escape takes in as many digits as follow
  // it. Joined up, the b and the digit of a subscript row would become part of the escape; written
  // apart, the pieces are concatenated after the escapes have been read.
  const Case kCases[] = {
      {"ExclamationInverted", &Utf8CharClass::Marc8ExclamationInverted, "\xC6", "\x96"},
      {"QuestionInverted", &Utf8CharClass::Marc8QuestionInverted, "\xC5", "\x95"},
      {"Copyright", &Utf8CharClass::Marc8Copyright, "\xC3", "\x93"},
      {"Degree", &Utf8CharClass::Marc8Degree, "\xC0", "\x90"},
      {"LScript", &Utf8CharClass::Marc8LScript, "\xC1", "\xA0"},
      {"Pressing", &Utf8CharClass::Marc8Pressing, "\xC2", "\x92"},
      {"Sharp", &Utf8CharClass::Marc8Sharp, "\xC4", "\x94"},
      {"Alpha", &Utf8CharClass::Marc8Alpha, "\x1B" "ga" "\x1B" "s", "\xAF"},
      {"Beta", &Utf8CharClass::Marc8Beta, "\x1B" "gb" "\x1B" "s", "\xBE"},
      {"Gamma", &Utf8CharClass::Marc8Gamma, "\x1B" "gc" "\x1B" "s", "\xBF"},
      {"Superscript0", &Utf8CharClass::Marc8Superscript0, "\x1B" "p0" "\x1B" "s", "\xC0"},
      {"Superscript1", &Utf8CharClass::Marc8Superscript1, "\x1B" "p1" "\x1B" "s", "\xC1"},
      {"Superscript2", &Utf8CharClass::Marc8Superscript2, "\x1B" "p2" "\x1B" "s", "\xC2"},
      {"Superscript3", &Utf8CharClass::Marc8Superscript3, "\x1B" "p3" "\x1B" "s", "\xC3"},
      {"Superscript4", &Utf8CharClass::Marc8Superscript4, "\x1B" "p4" "\x1B" "s", "\xC4"},
      {"Superscript5", &Utf8CharClass::Marc8Superscript5, "\x1B" "p5" "\x1B" "s", "\xC5"},
      {"Superscript6", &Utf8CharClass::Marc8Superscript6, "\x1B" "p6" "\x1B" "s", "\xC6"},
      {"Superscript7", &Utf8CharClass::Marc8Superscript7, "\x1B" "p7" "\x1B" "s", "\xC7"},
      {"Superscript8", &Utf8CharClass::Marc8Superscript8, "\x1B" "p8" "\x1B" "s", "\xC8"},
      {"Superscript9", &Utf8CharClass::Marc8Superscript9, "\x1B" "p9" "\x1B" "s", "\xC9"},
      {"SuperscriptPlus", &Utf8CharClass::Marc8SuperscriptPlus, "\x1B" "p+" "\x1B" "s", "\xCA"},
      {"SuperscriptMinus", &Utf8CharClass::Marc8SuperscriptMinus, "\x1B" "p-" "\x1B" "s", "\xCB"},
      {"SuperscriptParensLeft", &Utf8CharClass::Marc8SuperscriptParensLeft, "\x1B" "p(" "\x1B" "s", "\xCC"},
      {"SuperscriptParensRight", &Utf8CharClass::Marc8SuperscriptParensRight, "\x1B" "p)" "\x1B" "s", "\xCD"},
      {"Subscript0", &Utf8CharClass::Marc8Subscript0, "\x1B" "b0" "\x1B" "s", "\xD0"},
      {"Subscript1", &Utf8CharClass::Marc8Subscript1, "\x1B" "b1" "\x1B" "s", "\xD1"},
      {"Subscript2", &Utf8CharClass::Marc8Subscript2, "\x1B" "b2" "\x1B" "s", "\xD2"},
      {"Subscript3", &Utf8CharClass::Marc8Subscript3, "\x1B" "b3" "\x1B" "s", "\xD3"},
      {"Subscript4", &Utf8CharClass::Marc8Subscript4, "\x1B" "b4" "\x1B" "s", "\xD4"},
      {"Subscript5", &Utf8CharClass::Marc8Subscript5, "\x1B" "b5" "\x1B" "s", "\xD5"},
      {"Subscript6", &Utf8CharClass::Marc8Subscript6, "\x1B" "b6" "\x1B" "s", "\xD6"},
      {"Subscript7", &Utf8CharClass::Marc8Subscript7, "\x1B" "b7" "\x1B" "s", "\xD7"},
      {"Subscript8", &Utf8CharClass::Marc8Subscript8, "\x1B" "b8" "\x1B" "s", "\xD8"},
      {"Subscript9", &Utf8CharClass::Marc8Subscript9, "\x1B" "b9" "\x1B" "s", "\xD9"},
      {"SubscriptPlus", &Utf8CharClass::Marc8SubscriptPlus, "\x1B" "b+" "\x1B" "s", "\xDA"},
      {"SubscriptMinus", &Utf8CharClass::Marc8SubscriptMinus, "\x1B" "b-" "\x1B" "s", "\xDB"},
      {"SubscriptParensLeft", &Utf8CharClass::Marc8SubscriptParensLeft, "\x1B" "b(" "\x1B" "s", "\xDC"},
      {"SubscriptParensRight", &Utf8CharClass::Marc8SubscriptParensRight, "\x1B" "b)" "\x1B" "s", "\xDD"},
  };
  // Guards the table against a lost row, as in the tests above.
  EXPECT_EQ(std::size(kCases), 38U);
  // Only the exact letter "V" selects the variant; LScript's "O" is checked below.
  const char* const kStandardLetters[] = {"M", "L", "U", "ULC", "Y", "v", " V", "VV", "V ", ""};
  // Calls each member with V, then with ten texts that must not select the variant, and finally
  // with O where the standard form is expected.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // V comes first and the other letters after it on the same member, so a choice remembered from
    // one call to the next would show up below.
    EXPECT_EQ(c.member("V"), c.under_v);
    // The near misses rule out looser matching: v would pass if case were ignored, a V with a
    // space on either side if the text were trimmed, and VV if only the first letter were read.
    // The empty text gives the standard form as well.
    for (const char* letter : kStandardLetters) {
      // Nested inside the row's trace, so a failure shows both the character and the letter that
      // was passed.
      SCOPED_TRACE(letter);
      EXPECT_EQ(c.member(letter), c.standard);
    }
    // The comparison goes through a string_view because comparing two const char pointers would
    // compare addresses, not text. LScript is left out since O gives it BE and not its standard
    // C1.
    if (std::string_view(c.name) != "LScript") {
      EXPECT_EQ(c.member("O"), c.standard);
    }
  }
}

// Script l is the character with three MARC-8 values: A0 under V, BE under O and C1 otherwise. A
// lower-case o and the two-letter OV fall back to C1, so O is matched as exactly as V is.
TEST(NamedCharacters, LScriptHasAFormUnderEachVariant) {
  struct Case { const char* letter; std::string_view want; };
  // The OV row names both variants at once and must select neither, which rules out a search for
  // the letter within the text.
  const Case kCases[] = {
      {"V", "\xA0"}, {"O", "\xBE"}, {"M", "\xC1"}, {"L", "\xC1"}, {"", "\xC1"}, {"o", "\xC1"}, {"OV", "\xC1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.letter);
    // Called directly and not through a pointer, since one member serves for all rows.
    EXPECT_EQ(Utf8CharClass::Marc8LScript(c.letter), c.want);
  }
}

// Samples one member from each escape group to show that O leaves the five-octet sequence in
// place. Under V the same three calls give AF, C2 and DB.
TEST(NamedCharacters, VariantOHasNoSingleOctetForGreekSuperscriptsOrSubscripts) {
  EXPECT_EQ(Utf8CharClass::Marc8Alpha("O"), "\x1B" "ga" "\x1B" "s");
  // The digit stays an ASCII 2 between the escapes; the p before it is what makes it a
  // superscript.
  EXPECT_EQ(Utf8CharClass::Marc8Superscript2("O"), "\x1B" "p2" "\x1B" "s");
  EXPECT_EQ(Utf8CharClass::Marc8SubscriptMinus("O"), "\x1B" "b-" "\x1B" "s");
}

// An octet does not identify a character by itself, so a reader of MARC-8 data must know which set
// wrote it. The pairs below compare members with each other, so a change to one value has to be
// weighed against its partner.
TEST(NamedCharacters, SameOctetUnderDifferentNames) {
  // Read with the standard set, a superscript 1 written under V would come out as script l.
  EXPECT_EQ(Utf8CharClass::Marc8Superscript1("V"), Utf8CharClass::Marc8LScript("M"));  // C1
  EXPECT_EQ(Utf8CharClass::Marc8Beta("V"), Utf8CharClass::Marc8LScript("O"));          // BE
  // The two joiner names stand for one code point, U+200D, and the two non-joiner names for
  // U+200C. Changing one name of a pair alone breaks this test.
  EXPECT_EQ(Utf8CharClass::Utf8JoinerZeroWidth(), Utf8CharClass::Utf8ZeroWidthJoiner());
  EXPECT_EQ(Utf8CharClass::Utf8NonJoinerZeroWidth(), Utf8CharClass::Utf8ZeroWidthNonJoiner());
  // The spacing underscore is ASCII 5F, which UTF-8 and MARC-8 encode alike.
  EXPECT_EQ(Utf8CharClass::Utf8SpacingUnderscore(), Utf8CharClass::Marc8SpacingUnderscore());
}

// Delimiter, end of field, end of record, fill and escape are ASCII, so their Marc and Utf8
// members return the same octet. The non-sort marks differ: MARC-8 uses the single octets 88 and
// 89, while UTF-8 encodes U+0098 as C2 98 and U+009C as C2 9C.
TEST(StructuralCharacters, SameOctetInMarc8AndUtf8) {
  // The MARC-8 begin mark, 88, is checked in the table of forms without variants, so only its end
  // mark, 89, appears here.
  const Fixed kCases[] = {
      {"MarcDelimiter", &Utf8CharClass::MarcDelimiter, "\x1F"},
      {"MarcEndOfRecord", &Utf8CharClass::MarcEndOfRecord, "\x1D"},
      {"MarcEndOfField", &Utf8CharClass::MarcEndOfField, "\x1E"},
      {"MarcFill", &Utf8CharClass::MarcFill, "|"},
      {"MarcEscape", &Utf8CharClass::MarcEscape, "\x1B"},
      {"Utf8NonSortBegin", &Utf8CharClass::Utf8NonSortBegin, "\xC2\x98"},
      {"Utf8NonSortEnd", &Utf8CharClass::Utf8NonSortEnd, "\xC2\x9C"},
      {"Utf8Delimiter", &Utf8CharClass::Utf8Delimiter, "\x1F"},
      {"Utf8EndOfField", &Utf8CharClass::Utf8EndOfField, "\x1E"},
      {"Utf8EndOfRecord", &Utf8CharClass::Utf8EndOfRecord, "\x1D"},
      {"Utf8Escape", &Utf8CharClass::Utf8Escape, "\x1B"},
      {"Utf8Fill", &Utf8CharClass::Utf8Fill, "|"},
      {"MarcNonSortEnd", &Utf8CharClass::MarcNonSortEnd, "\x89"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.member(), c.want);
  }
}

// The constants are static and so have no object to write to. The test would catch a change that
// routed them through shared state also used by an instance.
TEST(NamedCharacters, LeaveTheHeldCharacterAlone) {
  Utf8CharClass ch;
  // The trailing z is not held: only the first character is kept, here the two octets of U+00E9.
  // The calls below discard their results, since only a side effect on ch would matter.
  ch.SetUtf8Char("\xC3\xA9z");
  (void)Utf8CharClass::Utf8Umlaut();
  (void)Utf8CharClass::Marc8Degree("V");
  (void)Utf8CharClass::MarcNonSortBegin();
  (void)Utf8CharClass::Utf8NonSortEnd();
  // The held value is read back in four forms, so a change to only one of them would be noticed.
  EXPECT_EQ(ch.Utf8Char(), "\xC3\xA9");
  EXPECT_EQ(ch.UcsHex(), "00E9");
  // The key is the UTF-8 octets read as one big-endian number: C3 * 256 + A9 = C3A9, not the code
  // point E9.
  EXPECT_EQ(ch.Utf8CharAsc(), 0xC3A9);
  // An empty argument asks for the count of the held character; other text would be measured in
  // its place.
  EXPECT_EQ(ch.Utf8CharOctets(""), 2);
}

}  // namespace
}  // namespace marc
