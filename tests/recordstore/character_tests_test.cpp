/*
 * Tests of the character classes and case changes the record store makes on its two text paths. An
 * eight-bit path is built from set letters, while a UTF-8 path asks a judge object for character
 * properties; the judge here is FakeJudge, so the UTF-8 answers rest on what that fake knows.
 * Tables with a utf8 flag pick the path row by row, and the U or M in the trace tells which path a
 * failing row took.
 */
#include "recordstore/character_tests.h"

#include <gtest/gtest.h>

#include <string>

#include "recordstore/fake_judge.h"

namespace marc::recordstore {
namespace {

using testing::EightBitPath;
using testing::FakeJudge;
using testing::Utf8Path;

// The input letter can change an octet's class: C3 is Po under M and Nd under V, though the first
// argument of the path stays M. Empty text answers Cc, not an empty string.
TEST(CharCategory, EightBitOctets) {
  struct Case {
    std::string ch;
    char input_letter;
    const char* want;
  };
  const Case kCases[] = {
      {"", 'M', "Cc"},      {":", 'M', "Po"},     {";", 'M', "Po"},     {"\xE1", 'M', "Mn"},
      {"\xD5", 'M', "Nd"},  {"\xC3", 'M', "Po"},  {"\xC3", 'V', "Nd"},  {"\xC8", 'M', "Nd"},
      {"\x1F", 'M', "Cc"},  {" ", 'M', "Zs"},     {"\"", 'M', "Pi"},    {"(", 'M', "Ps"},
      {"}", 'M', "Pe"},     {"-", 'M', "Pd"},     {"7", 'M', "Nd"},     {"Q", 'M', "Lu"},
      {"\xAD", 'M', "Lu"},  {"q", 'M', "Ll"},     {"\xBC", 'M', "Ll"},  {"\xA0", 'M', "Ll"},
      {"\xAE", 'M', "Po"},  {"\xCA", 'M', "Po"},  {"ab", 'M', "Ll"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.ch);
    EXPECT_EQ(CharCategory(EightBitPath('M', c.input_letter), c.ch), c.want);
  }
}

// The last row, U+4E00, gets an empty category from the fake judge, so a caller can meet a
// category that is not a two-letter code.
TEST(CharCategory, Utf8CharactersFromTheJudge) {
  FakeJudge judge;
  EXPECT_EQ(CharCategory(Utf8Path(judge), "\xC3\xA9te"), "Ll");
  EXPECT_EQ(CharCategory(Utf8Path(judge), "\xCC\x81"), "Mn");
  EXPECT_EQ(CharCategory(Utf8Path(judge), ""), "Cc");
  EXPECT_EQ(CharCategory(Utf8Path(judge), "\xE4\xB8\x80"), "");
}

// In these rows a digit returns true and stores its value, and anything else returns false and
// leaves value as it was. On the eight-bit path 1B, p and a digit count together as that digit, so
// 1B p 5 gives 5, while 1B p with no digit after it is not numeric.
TEST(CharIsNumeric, BothPaths) {
  FakeJudge judge;
  struct Case {
    bool utf8;
    std::string ch;
    bool want;
    int value;  // -1: left alone
  };
  const Case kCases[] = {
      {false, "7", true, 7},          {false, "\xD3", true, 3},     {false, "\xDA", false, -1},
      {false, "\x1Bp5", true, 5},     {false, "\x1Bp\x1B", false, -1}, {false, "\x1Bp", false, -1},
      {false, "\xC3", false, -1},     {false, "a", false, -1},      {false, "", false, -1},
      {true, "7", true, 7},           {true, "\xD9\xA3", true, 3},  {true, "a", false, -1},
      {true, "\xC3\xA9", false, -1},  {true, "", false, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.utf8 ? "U " : "M ") + c.ch);
    const TextPath path = c.utf8 ? Utf8Path(judge) : EightBitPath('M');
    int value = -1;
    EXPECT_EQ(CharIsNumeric(path, c.ch, value), c.want);
    EXPECT_EQ(value, c.value);
    // kNoDigitValue also works as an input: a caller that passes it in gets it back even for a
    // digit, so 7 replaces -1 but not kNoDigitValue.
    int untouched = kNoDigitValue;
    CharIsNumeric(path, c.ch, untouched);
    EXPECT_EQ(untouched, kNoDigitValue);
  }
}

// Upper and lower are not the two halves of alpha: Hebrew alef (D7 90) is alphabetic with neither
// case, and the titlecase letter U+01C5 (C7 85) counts as upper.
TEST(CharIsAlphaUpperLower, BothPaths) {
  FakeJudge judge;
  struct Case {
    bool utf8;
    std::string ch;
    bool alpha;
    bool upper;
    bool lower;
  };
  const Case kCases[] = {
      {false, "A", true, true, false},     {false, "z", true, false, true},
      {false, "\xA2", true, true, false},  {false, "\xB2", true, false, true},
      {false, "1", false, false, false},   {false, "\xE1", false, false, false},
      {false, "", false, false, false},    {true, "\xC3\x89", true, true, false},
      {true, "\xC3\xA9", true, false, true}, {true, "\xD7\x90", true, false, false},
      {true, "\xC7\x85", true, true, false}, {true, "\xE4\xB8\x80", false, false, false},
      {true, "5", false, false, false},    {true, "", false, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.utf8 ? "U " : "M ") + c.ch);
    const TextPath path = c.utf8 ? Utf8Path(judge) : EightBitPath('M');
    EXPECT_EQ(CharIsAlpha(path, c.ch), c.alpha);
    EXPECT_EQ(CharIsUpper(path, c.ch), c.upper);
    EXPECT_EQ(CharIsLower(path, c.ch), c.lower);
  }
}

// Characters in allowed are accepted beside digits. Empty text is numeric, so a caller that needs
// at least one digit must check for that itself.
TEST(StringIsNumeric, BothPaths) {
  FakeJudge judge;
  struct Case {
    const char* text;
    const char* allowed;
    bool want;
  };
  const Case kCases[] = {
      {"12-3", "-", true}, {"12-3", "", false}, {"1.5", ".", true}, {"", "", true},
      {"123", "", true},   {"12a", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringIsNumeric(Utf8Path(judge), c.text, c.allowed), c.want);
    EXPECT_EQ(StringIsNumeric(EightBitPath('M'), c.text, c.allowed), c.want);
  }
  EXPECT_TRUE(StringIsNumeric(Utf8Path(judge), "1\xD9\xA3", ""));
  EXPECT_TRUE(StringIsNumeric(EightBitPath('M'), "1\xD3", ""));
}

// In UTF-8 the marks follow their letter, so the search goes back over CC 88 and CC 81 to reach e,
// and marks alone give an empty string. In the eight-bit set the mark comes first, so the letter
// already stands last.
TEST(LastNondiacriticCharacter, BothPaths) {
  FakeJudge judge;
  EXPECT_EQ(LastNondiacriticCharacter(Utf8Path(judge), "ae\xCC\x81\xCC\x88"), "e");
  EXPECT_EQ(LastNondiacriticCharacter(Utf8Path(judge), "\xCC\x81\xCC\x88"), "");
  EXPECT_EQ(LastNondiacriticCharacter(Utf8Path(judge), "x\xC3\xA9"), "\xC3\xA9");
  EXPECT_EQ(LastNondiacriticCharacter(Utf8Path(judge), ""), "");
  EXPECT_EQ(LastNondiacriticCharacter(EightBitPath('M'), "a\xE2" "e"), "e");
  EXPECT_EQ(LastNondiacriticCharacter(EightBitPath('M'), ""), "");
}

TEST(SafeCase, BothPathsKeepDelimiterAndCode) {
  FakeJudge judge;
  struct Case {
    bool utf8;
    bool upper;
    std::string text;
    std::string want;
  };
  // The literals are split after 1F because a hex escape takes every hex digit that follows it: in
  // one piece, the subfield code a would become part of the escape.
  const Case kCases[] = {
      {true, true, "\x1F" "asmith", "\x1F" "aSMITH"},
      {true, true, "caf\xC3\xA9", "CAF\xC3\x89"},
      {true, false, "\x1F" "ACAF\xC3\x89", "\x1F" "Acaf\xC3\xA9"},
      {true, true, "", ""},
      {false, true, "\x1F" "asmith", "\x1F" "aSMITH"},
      {false, true, "\xB2" "x", "\xB2" "X"},          // the special small letters stay
      {false, false, "\x1F" "AO\xA2", "\x1F" "Ao\xB2"},  // capital O with stroke lowered
      {false, false, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.utf8 ? "U " : "M ") + c.text);
    const TextPath path = c.utf8 ? Utf8Path(judge) : EightBitPath('M');
    EXPECT_EQ(c.upper ? SafeUCase(path, c.text) : SafeLCase(path, c.text), c.want);
  }
}

// Leading punctuation, delimiters with their codes and a whole $6 subfield are passed over, and so
// is alef, a letter without case; a digit ends the search with nothing changed. With at_hyphens
// the UTF-8 path also raises the letter after each hyphen up to the next delimiter, but the flag
// has no effect on the eight-bit path, as Jean-paul shows.
TEST(UCaseFirstWord, BothPaths) {
  FakeJudge judge;
  struct Case {
    bool utf8;
    std::string text;
    bool at_hyphens;
    std::string want;
  };
  const Case kCases[] = {
      {true, "...the cat", false, "...The cat"},
      {true, "3 cats", false, "3 cats"},
      {true, "The cat", false, "The cat"},
      {true, "$5 off", false, "$5 off"},
      {true, "\x1F" "6880-01\x1F" "athe", false, "\x1F" "6880-01\x1F" "aThe"},
      {true, "\x1F" "athe", false, "\x1F" "aThe"},
      // A later delimiter and its code are passed over, never changed.
      {true, ". \x1F" "bxyz", false, ". \x1F" "bXyz"},
      {true, "\xC3\xA9t\xC3\xA9", false, "\xC3\x89t\xC3\xA9"},
      {true, "\xD7\x90" "abc", false, "\xD7\x90" "Abc"},
      {true, "jean-paul sartre-x\x1F" "bfoo-bar", true, "Jean-Paul sartre-X\x1F" "bfoo-bar"},
      {true, "", false, ""},
      {false, "...the cat", false, "...The cat"},
      {false, "3 cats", false, "3 cats"},
      {false, "\xE1" "ecole", false, "\xE1" "Ecole"},
      {false, "\xB2" "st", false, "\xA2" "st"},
      {false, "\x1F" "6880-01\x1F" "athe", false, "\x1F" "6880-01\x1F" "aThe"},
      {false, ". \x1F" "bxyz", false, ". \x1F" "bXyz"},
      {false, "+x", false, "+x"},
      {false, "jean-paul", true, "Jean-paul"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.utf8 ? "U " : "M ") + c.text);
    const TextPath path = c.utf8 ? Utf8Path(judge) : EightBitPath('M');
    EXPECT_EQ(UCaseFirstWord(path, c.text, c.at_hyphens), c.want);
  }
}

// The search ends at the first letter even if it is already small, so "the Cat" keeps its C. A
// capital subfield code is not taken for that letter: after code B it is X that becomes x.
TEST(LCaseFirstWord, BothPaths) {
  FakeJudge judge;
  struct Case {
    bool utf8;
    std::string text;
    std::string want;
  };
  const Case kCases[] = {
      {true, "\x1F" "aThe cat", "\x1F" "athe cat"},
      {true, "the Cat", "the Cat"},
      {true, "1 The", "1 The"},
      {true, "\xC3\x89T\xC3\x89", "\xC3\xA9T\xC3\x89"},
      {true, ". \x1F" "BXyz", ". \x1F" "Bxyz"},
      {true, "", ""},
      {false, "\x1F" "aThe cat", "\x1F" "athe cat"},
      {false, "\xA2" "ster", "\xB2" "ster"},
      {false, "= X", "= X"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.utf8 ? "U " : "M ") + c.text);
    const TextPath path = c.utf8 ? Utf8Path(judge) : EightBitPath('M');
    EXPECT_EQ(LCaseFirstWord(path, c.text), c.want);
  }
}

}  // namespace
}  // namespace marc::recordstore
