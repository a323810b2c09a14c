// The decomposition of one character, through the character object and the
// free function other folders use.

#include <gtest/gtest.h>

#include <string>

#include "charobject/Utf8CharClass.h"
#include "decompose/decompose.h"

namespace marc {
namespace {

// Runs one shared table of single characters through both ways of decomposing them: the member
// SubstituteUtf8Char, which reports a change and writes to an output string, and the free function
// DecomposedCharacter, which returns an optional. A new row is thereby checked against both. Two
// further tests cover what the table can't show: which character the object holds after a call,
// and a call whose output is its own input.
struct Case {
  const char* name;
  std::string input;
  std::string want;  // the replacement; the input itself when none applies
  bool changed;
};

// The replacement stands for the first character alone: for e acute then x, the x is not in the
// result. Where nothing applies, the whole input comes back, as with the two ASCII letters. Marks
// are compared octet for octet, so their order matters: U+1E08 must give C, acute, cedilla, with
// the mark above first, while U+01EC gives O, ogonek, macron.
const Case kCases[] = {
    {"e acute", "\xC3\xA9", "e\xCC\x81", true},
    {"e acute then x", "\xC3\xA9x", "e\xCC\x81", true},  // only the first character counts
    {"A ring", "\xC3\x85", "A\xCC\x8A", true},
    {"first of Latin-1 letters", "\xC3\x80", "A\xCC\x80", true},
    {"y diaeresis, last", "\xC3\xBF", "y\xCC\x88", true},
    {"multiplication sign", "\xC3\x97", "\xC3\x97", false},
    {"U diaeresis macron, full", "\xC7\x95", "U\xCC\x88\xCC\x84", true},
    {"C cedilla acute, above first", "\xE1\xB8\x88", "C\xCC\x81\xCC\xA7", true},
    {"L dot below macron", "\xE1\xB8\xB8", "L\xCC\x84\xCC\xA3", true},
    {"A circumflex dot below", "\xE1\xBA\xAC", "A\xCC\x82\xCC\xA3", true},
    {"B line below", "\xE1\xB8\x86", "B\xCC\xB2", true},
    {"h line below", "\xE1\xBA\x96", "h\xCC\xB2", true},
    {"O horn acute: the letter with horn stays", "\xE1\xBB\x9A", "\xC6\xA0\xCC\x81", true},
    {"u horn dot below", "\xE1\xBB\xB1", "\xC6\xB0\xCC\xA3", true},
    {"O ogonek macron, canonical order", "\xC7\xAC", "O\xCC\xA8\xCC\x84", true},
    {"O horn dot below", "\xE1\xBB\xA2", "\xC6\xA0\xCC\xA3", true},
    {"O horn stays", "\xC6\xA0", "\xC6\xA0", false},
    {"u horn stays", "\xC6\xB0", "\xC6\xB0", false},
    {"hwair, no decomposition", "\xC7\xB6", "\xC7\xB6", false},
    {"AE macron", "\xC7\xA2", "\xC3\x86\xCC\x84", true},
    {"o slash acute", "\xC7\xBF", "\xC3\xB8\xCC\x81", true},
    {"long s dot above", "\xE1\xBA\x9B", "\xC5\xBF\xCC\x87", true},
    {"ezh caron", "\xC7\xAE", "\xC6\xB7\xCC\x8C", true},
    {"s comma below", "\xC8\x99", "s\xCC\xA6", true},
    {"i inverted breve", "\xC8\x8B", "i\xCC\x91", true},
    {"A double grave", "\xC8\x80", "A\xCC\x8F", true},
    {"short i capital", "\xD0\x99", "\xD0\x98\xCC\x86", true},
    {"short i small", "\xD0\xB9", "\xD0\xB8\xCC\x86", true},
    {"io has no row", "\xD0\x81", "\xD0\x81", false},
    {"Greek alpha tonos has no row", "\xCE\x86", "\xCE\x86", false},
    {"en quad has no row", "\xE2\x80\x80", "\xE2\x80\x80", false},
    {"Hangul syllable has no row", "\xEA\xB0\x80", "\xEA\xB0\x80", false},
    {"y hook above, last of its block", "\xE1\xBB\xB7", "y\xCC\x89", true},
    {"a right half ring", "\xE1\xBA\x9A", "a\xCA\xBC", true},
    {"soft hyphen removed", "\xC2\xAD", "", true},
    {"no-break space", "\xC2\xA0", " ", true},
    {"sharp s", "\xC3\x9F", "ss", true},
    {"ligature IJ", "\xC4\xB2", "IJ", true},
    {"L middle dot", "\xC4\xBF", "L\xC2\xB7", true},
    {"n apostrophe", "\xC5\x89", "'n", true},
    {"C1 0x96", "\xC2\x96", "-", true},
    {"C1 0x97", "\xC2\x97", "--", true},
    {"C1 0x99", "\xC2\x99", "[TM]", true},
    {"en dash", "\xE2\x80\x93", "-", true},
    {"horizontal bar", "\xE2\x80\x95", "--", true},
    {"low single quote", "\xE2\x80\x9A", "'", true},
    {"right double quote", "\xE2\x80\x9D", "\"", true},
    {"ellipsis", "\xE2\x80\xA6", "...", true},
    {"trade mark sign unchanged", "\xE2\x84\xA2", "\xE2\x84\xA2", false},
    // Mends: the bullet reads as a bullet; the alveolar click stays a letter.
    {"bullet", "\xE2\x80\xA2", "*", true},
    {"alveolar click stays", "\xC7\x82", "\xC7\x82", false},
    // Beyond U+FFFF, ill-formed and short inputs: nothing applies.
    {"four octets", "\xF0\x9D\x90\x80", "\xF0\x9D\x90\x80", false},
    {"ASCII", "A", "A", false},
    {"two ASCII", "ab", "ab", false},
    {"empty", "", "", false},
    {"lone lead octet", "\xC3", "\xC3", false},
    {"lead octet and ASCII", "\xC3" "A", "\xC3" "A", false},  // would read as U+00C1
    {"overlong e acute", "\xE0\x83\xA9", "\xE0\x83\xA9", false},
    {"truncated three octets", "\xE1\xB8", "\xE1\xB8", false},
    {"stray continuation", "\xA9\xC3\xA9", "\xA9\xC3\xA9", false},
};

TEST(SubstituteUtf8Char, Table) {
  // One object serves all rows, so a character held from an earlier row must not affect a later
  // one.
  Utf8CharClass ch;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand to prove that the output is written even when the call returns false: the
    // empty input must leave an empty string here, not this text.
    std::string got = "left over";
    EXPECT_EQ(ch.SubstituteUtf8Char(c.input, got), c.changed);
    EXPECT_EQ(got, c.want);
  }
}

TEST(DecomposedCharacter, AgreesWithTheMember) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto got = decompose::DecomposedCharacter(c.input);
    // An empty optional and an empty string mean different things. The soft hyphen must give a
    // value that is empty, for a removal, while a character without a row gives no value at all.
    EXPECT_EQ(got.has_value(), c.changed);
    // A failed EXPECT_EQ does not end the test, so the optional is checked again before it is
    // dereferenced.
    if (got) {
      EXPECT_EQ(*got, c.want);
    }
  }
}

TEST(SubstituteUtf8Char, HoldsTheFirstCharacterOfTwoOctetsOrMore) {
  Utf8CharClass ch;
  ch.SetUtf8Char("\xC3\xB1");
  std::string out;
  EXPECT_FALSE(ch.SubstituteUtf8Char("A", out));
  EXPECT_EQ(ch.Utf8Char(), "\xC3\xB1");  // one octet: the held character stays

  EXPECT_TRUE(ch.SubstituteUtf8Char("\xC3\xA9x", out));
  EXPECT_EQ(ch.Utf8Char(), "\xC3\xA9");
  // The held character is the first one only, without the x. Its octets C3 A9 carry the bits 3 and
  // 29 hexadecimal, which make 3 * 40 + 29 = E9, padded to four digits.
  EXPECT_EQ(ch.UcsHex(), "00E9");

  // No replacement applies to the O with horn, yet it becomes the held character: holding depends
  // on the input's length, not on the returned value.
  EXPECT_FALSE(ch.SubstituteUtf8Char("\xC6\xA0", out));
  EXPECT_EQ(ch.UcsHex(), "01A0");
}

TEST(SubstituteUtf8Char, ResultMayAliasTheInput) {
  Utf8CharClass ch;
  std::string text = "\xC3\xBC";
  // The same string is input and output, and the result grows from two octets to three. The member
  // must therefore be done with the input before it writes the output.
  EXPECT_TRUE(ch.SubstituteUtf8Char(text, text));
  EXPECT_EQ(text, "u\xCC\x88");
}

}  // namespace
}  // namespace marc
