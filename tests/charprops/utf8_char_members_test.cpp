/*
 * Drives a Utf8CharClass object through its setters and checks what it then reports: category,
 * case forms, comparison form and digit value. Each setter replaces the held character, and the
 * category is cached between reads, so the tests change the character and read again to catch a
 * stale answer. The normalization scheme is separate state that a change of character leaves
 * alone. Utf8CharVal differs from the other readers: it makes its argument the held character.
 */
#include "charobject/Utf8CharClass.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "charprops_test_support.h"

namespace marc {
namespace {

using charprops::testing::hex_of;

TEST(Utf8CharCategory, KnownCharacters) {
  struct Case {
    const char* utf8;
    const char* want;
  };
  const Case kCases[] = {
      {"A", "Lu"},
      {"Abc", "Lu"},                 // only the first character counts
      {"_", "Pc"},
      {"\xCC\x81", "Mn"},            // U+0301 combining acute
      {"\xC8\xA0", ""},              // U+0220: assigned after Unicode 3.0
      {"\xC8\xB7", "Ll"},            // U+0237: inside a range row of small letters
      {"\xDF\x80", "Mn"},            // U+07C0
      {"\xE3\x90\xC0", "Lo"},        // no UTF-8 character, inside the ideographs' row
      {"\xE1\x8D\xA9", "Nd"},        // U+1369
      {"\xF0\x9D\x84\x9E", ""},      // four octets: no table
      {"\x80", ""},
  };
  // One object serves all rows, so a category left from the row before, such as "Lu" when "_" is
  // set, fails the next comparison.
  Utf8CharClass ch;
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex_of(c.utf8));
    ch.SetUtf8Char(c.utf8);
    EXPECT_EQ(ch.Utf8CharCategory(), c.want);
  }
}

TEST(Utf8CharCategory, ANewObjectHoldsNothingAndGivesCc) {
  Utf8CharClass ch;
  EXPECT_EQ(ch.Utf8CharCategory(), "Cc");
}

TEST(Utf8CharCategory, EverySetOfTheHeldCharacterFreshensTheCache) {
  Utf8CharClass ch;
  ch.SetUtf8Char("A");
  EXPECT_EQ(ch.Utf8CharCategory(), "Lu");
  EXPECT_EQ(ch.Utf8CharCategory(), "Lu");
  ch.SetUtf8Char("a");
  EXPECT_EQ(ch.Utf8CharCategory(), "Ll");
  ch.SetUcsHex("0660");
  EXPECT_EQ(ch.Utf8CharCategory(), "Nd");
  // The length is given because the text starts with a zero octet, at which a plain literal would
  // end; the two octets are U+0020, high octet first.
  ch.SetUcsChar(std::string("\x00\x20", 2));
  EXPECT_EQ(ch.Utf8CharCategory(), "Zs");
  // The number is the three UTF-8 octets packed together, not a code point: E2 BC 80 carries the
  // bits of 0x2F00.
  ch.SetUtf8CharAsc(0xE2BC80);  // U+2F00
  EXPECT_EQ(ch.Utf8CharCategory(), "ZZ");
  ch.SetUtf8Char("");
  EXPECT_EQ(ch.Utf8CharCategory(), "Cc");
}

TEST(Utf8CharCategory, TheComparisonFormFillsTheSameCache) {
  Utf8CharClass ch;
  ch.SetUtf8Char("\xC3\xA9");  // U+00E9
  // Here the comparison form is read before the category, and for "(" the other way round, so
  // either reader may be the first to look the category up.
  EXPECT_EQ(ch.Utf8CharNorm("V"), "");
  EXPECT_EQ(ch.Utf8CharCategory(), "Ll");
  ch.SetUtf8Char("(");
  EXPECT_EQ(ch.Utf8CharCategory(), "Ps");
  EXPECT_EQ(ch.Utf8CharNorm("V"), " ");
  EXPECT_EQ(ch.Utf8CharNorm("V"), " ");
}

TEST(Utf8CharCaseForms, KnownCharacters) {
  struct Case {
    const char* utf8;
    const char* lower;
    const char* upper;
  };
  const Case kCases[] = {
      {"A", "a", "A"},
      {"a", "a", "A"},
      {"\xC4\xB0", "i", "\xC4\xB0"},                  // U+0130
      {"\xE2\x84\xAA", "k", "\xE2\x84\xAA"},          // U+212A
      {"\xE2\x84\xA6", "\xCF\x89", "\xE2\x84\xA6"},   // U+2126
      {"\xC7\x85", "\xC7\x86", "\xC7\x84"},           // U+01C5
      {"\xC7\x86", "\xC7\x86", "\xC7\x84"},           // U+01C6
      {"\xC3\x9F", "\xC3\x9F", "\xC3\x9F"},           // U+00DF
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\x80", "\xF0\x90\x90\x80"},  // U+10400
      {"\xC3", "\xC3", "\xC3"},                       // cut short
      {"", "", ""},
  };
  Utf8CharClass ch;
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex_of(c.utf8));
    ch.SetUtf8Char(c.utf8);
    EXPECT_EQ(hex_of(ch.Utf8CharLCase()), hex_of(c.lower));
    EXPECT_EQ(hex_of(ch.Utf8CharUCase()), hex_of(c.upper));
  }
}

TEST(Utf8CharCaseForms, ReadingThemChangesNothing) {
  Utf8CharClass ch;
  // The literal is split because the "a" of "and" is a hex digit and would join the escape \xB0.
  ch.SetUtf8Char("\xC4\xB0" "and more");
  EXPECT_EQ(ch.Utf8CharCategory(), "Lu");
  EXPECT_EQ(ch.Utf8CharLCase(), "i");
  EXPECT_EQ(ch.Utf8CharUCase(), "\xC4\xB0");
  EXPECT_EQ(ch.Utf8Char(), "\xC4\xB0");
  EXPECT_EQ(ch.Utf8CharAsc(), 0xC4B0);
  // An empty argument asks about the held character, C4 B0, and does not replace it, as the reads
  // below show.
  EXPECT_EQ(ch.Utf8CharOctets(""), 2);
  EXPECT_EQ(ch.UcsHex(), "0130");
  EXPECT_EQ(ch.Utf8CharCategory(), "Lu");
}

TEST(Utf8CharNorm, WalkingATextCharacterByCharacter) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case kCases[] = {
      {"e\xCC\x81", "E"},                 // decomposed: the base letter stays
      {"\xC3\xA9", ""},                   // precomposed: dropped
      {"Dvo\xC5\x99\xC3\xA1k", "DVOK"},
      {"\xD0\x81\xD1\x91", "\xD0\x95\xD0\x95"},  // U+0401 U+0451 -> U+0415 U+0415
      {"O'Brien, J.", "OBRIEN  J "},
      {"\xC2\xA0" "1\xC2\xB2", "12"},     // no-break space dropped, superscript two
      {"a\xE3\x80\x80" "b", "AB"},        // U+3000 dropped
  };
  Utf8CharClass ch;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    std::string form;
    // Each step hands over the rest of the text, of which the object holds the first character,
    // and moves on by that character's octets. In "O'Brien, J." the apostrophe adds nothing, while
    // comma, space and full stop add a blank each, hence two blanks before "J" and one after. The
    // loop ends only if each held character counts at least one octet.
    for (std::size_t at = 0; at < text.size();) {
      ch.SetUtf8Char(std::string_view(text).substr(at));
      form += ch.Utf8CharNorm("V");
      at += static_cast<std::size_t>(ch.Utf8CharOctets(""));
    }
    EXPECT_EQ(hex_of(form), hex_of(c.want));
  }
}

TEST(Utf8CharNorm, DelimiterFollowsThePropertyAndCommercialAtTheArgument) {
  Utf8CharClass ch;
  EXPECT_EQ(ch.NormalizationScheme(), "V");
  ch.SetUtf8Char("\x1F");
  EXPECT_EQ(ch.Utf8CharNorm("V"), "");
  EXPECT_EQ(ch.Utf8CharNorm("P"), "");  // the argument does not keep it
  ch.SetUtf8Char("@");
  EXPECT_EQ(ch.Utf8CharNorm("P"), "@");
  EXPECT_EQ(ch.Utf8CharNorm("V"), " ");
  // The argument is compared as it stands, so "p" is not "P"; the property's setter does fold
  // case.
  EXPECT_EQ(ch.Utf8CharNorm("p"), " ");

  ch.SetNormalizationScheme("P");
  ch.SetUtf8Char("\x1F");
  EXPECT_EQ(ch.Utf8CharNorm("V"), "\x1F");
  EXPECT_EQ(ch.Utf8CharNorm("P"), "\x1F");
  ch.SetUtf8Char("@");
  EXPECT_EQ(ch.Utf8CharNorm("V"), " ");  // the property does not keep "@"
}

TEST(Utf8CharNorm, NothingHeldGivesTheEmptyText) {
  Utf8CharClass ch;
  EXPECT_EQ(ch.Utf8CharNorm("V"), "");
  EXPECT_EQ(ch.Utf8CharNorm("P"), "");
}

TEST(NormalizationScheme, SetterKeepsPOrVAndTurnsAllElseIntoV) {
  struct Case {
    const char* value;
    const char* want;
  };
  const Case kCases[] = {
      {"P", "P"}, {" v ", "V"}, {"Pq", "P"}, {"Q", "V"}, {"", "V"}, {" p", "P"}, {"ULC", "V"},
  };
  Utf8CharClass ch;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    // Starting from "P" shows that a value wanting "V" really sets it; a setter that ignored "Q"
    // would leave "P".
    ch.SetNormalizationScheme("P");
    ch.SetNormalizationScheme(c.value);
    EXPECT_EQ(ch.NormalizationScheme(), c.want);
  }
}

TEST(NormalizationScheme, StaysWhileTheHeldCharacterChanges) {
  Utf8CharClass ch;
  ch.SetNormalizationScheme("p");
  ch.SetUtf8Char("x");
  ch.SetUtf8Char("");
  EXPECT_EQ(ch.NormalizationScheme(), "P");
}

TEST(Utf8CharVal, GivesTheDigitValueAndHoldsTheArgument) {
  struct Case {
    const char* utf8;
    int want;
  };
  // Zero is also the answer for what is not a decimal digit, ZZ characters included. The Ethiopic
  // digits have no zero: U+1369 is 1, so U+1371, eight places on, is 9.
  const Case kCases[] = {
      {"7", 7},
      {"0", 0},
      {"a", 0},
      {" ", 0},
      {"-", 0},
      {"\xD9\xA9", 9},        // U+0669
      {"\xE0\xA5\xA6", 0},    // U+0966
      {"\xE0\xB9\x95", 5},    // U+0E55
      {"\xE0\xA7\xA7", 1},    // U+09E7
      {"\xE0\xB1\xAF", 9},    // U+0C6F
      {"\xE1\x8D\xA9", 1},    // U+1369
      {"\xE1\x8D\xB1", 9},    // U+1371
      {"\xC2\xB2", 0},        // U+00B2 is ZZ
      {"\xEF\xBC\x95", 0},    // U+FF15 is ZZ
      {"42", 4},              // only the first character counts
  };
  Utf8CharClass ch;
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex_of(c.utf8));
    EXPECT_EQ(ch.Utf8CharVal(c.utf8), c.want);
    EXPECT_EQ(ch.Utf8Char(), std::string(c.utf8).substr(0, ch.Utf8Char().size()));
  }
}

TEST(Utf8CharVal, TheNewCharacterStaysHeldForTheOtherProperties) {
  Utf8CharClass ch;
  ch.SetUtf8Char("A");
  EXPECT_EQ(ch.Utf8CharCategory(), "Lu");
  EXPECT_EQ(ch.Utf8CharVal("\xD9\xA3"), 3);  // U+0663
  EXPECT_EQ(ch.Utf8Char(), "\xD9\xA3");
  EXPECT_EQ(ch.Utf8CharCategory(), "Nd");
  EXPECT_EQ(ch.Utf8CharNorm("V"), "\xD9\xA3");

  EXPECT_EQ(ch.Utf8CharVal("\xD9\xA3"), 3);  // the held one again
  EXPECT_EQ(ch.Utf8CharCategory(), "Nd");

  // Unlike with Utf8CharOctets, an empty argument is taken as the new held text here.
  EXPECT_EQ(ch.Utf8CharVal(""), 0);          // the empty text is held too
  EXPECT_EQ(ch.Utf8Char(), "");
  EXPECT_EQ(ch.Utf8CharAsc(), 0);
  EXPECT_EQ(ch.Utf8CharCategory(), "Cc");
}

}  // namespace
}  // namespace marc
