// The MARC-8 repertoire of a character, and whether a text is MARC-8 Latin.

#include <gtest/gtest.h>

#include <string>

#include "charobject/Utf8CharClass.h"
#include "convert/convert_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc {
namespace {

// One object takes the rows in turn, so a class left over from the row before would show up
// wherever the two differ. The class is that of the single code point held, with no decomposition:
// U+00E9 gives "?", while the combining acute U+0301 gives "1".
TEST(Marc8Repertoire, ClassOfTheHeldCharacter) {
  struct Case {
    const char* name;
    std::string utf8;
    const char* want;
  };
  // The last three rows are broken UTF-8. A lone A9 is classed as U+00A9, hence "1", and a lone 80
  // as U+0080, hence "?"; C3 opens a two-octet character that never ends and gives "?" too.
  const Case kCases[] = {
      {"A", "A", "1"},
      {"tab", "\x09", "1"},
      {"nothing held", "", "1"},
      {"precomposed e acute", "\xC3\xA9", "?"},
      {"combining acute", "\xCC\x81", "1"},
      {"right half ring", "\xCA\xBE", "1"},
      {"IPA", "\xC9\xBA", "3"},
      {"turned a", "\xC9\x90", "?"},
      {"superscript two", "\xC2\xB2", "1"},
      {"superscript four", "\xE2\x81\xB4", "?"},
      {"non-sort begin", "\xC2\x98", "?"},
      {"sharp s", "\xC3\x9F", "?"},
      {"euro", "\xE2\x82\xAC", "?"},
      {"alpha", "\xCE\xB1", "8"},
      {"zeta", "\xCE\xB6", "8"},
      {"reversed comma above", "\xCC\x94", "?"},
      {"Cyrillic KHA", "\xD0\xA5", "6"},
      {"Ukrainian ghe", "\xD2\x91", "6"},
      {"alef", "\xD7\x90", "5"},
      {"Judeo-Spanish varika", "\xEF\xAC\x9E", "5"},
      {"Arabic waw with two dots", "\xDB\x8A", "7"},
      {"Arabic ve", "\xDB\x8B", "7"},
      {"Arabic comma", "\xD8\x8C", "?"},
      {"CJK ideograph", "\xE4\xB8\x80", "?"},
      {"beyond U+FFFF", "\xF0\x9F\x98\x80", "?"},
      {"script small l", "\xE2\x84\x93", "1"},
      {"ligature half", "\xEF\xB8\xA1", "1"},
      {"lone continuation octet counted as U+00A9", "\xA9", "1"},
      {"lone continuation octet counted as U+0080", "\x80", "?"},
      {"text ending inside a character", "\xC3", "?"},
  };
  Utf8CharClass ch;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ch.SetUtf8Char(c.utf8);
    // The empty row stands for an object that was never given a character, so a fresh one replaces
    // whatever the call above left behind.
    if (c.utf8.empty()) ch = Utf8CharClass();
    EXPECT_EQ(ch.Utf8CharCategoryMarc8(), c.want);
  }
}

TEST(Marc8Repertoire, ListsByCodePoint) {
  struct Case {
    char32_t cp;
    char want;
  };
  // Many rows sit on either side of a boundary: U+007F is in and U+0080 out, U+0313 in and U+0314
  // out. U+02BD is a gap between U+02B9 and U+02BE, so a plain range test would fail here.
  const Case kCases[] = {
      {0x0000, '1'}, {0x007F, '1'}, {0x0080, '?'}, {0x00A1, '1'}, {0x00FE, '1'}, {0x00FF, '?'},
      {0x0270, '3'}, {0x0271, '?'}, {0x028E, '3'}, {0x02B9, '1'}, {0x02BD, '?'}, {0x02BE, '1'},
      {0x0305, '?'}, {0x0313, '1'}, {0x0314, '?'}, {0x0342, '8'}, {0x0343, '?'}, {0x03A2, '?'},
      {0x03E1, '8'}, {0x040D, '?'}, {0x0450, '?'}, {0x0491, '6'}, {0x05BA, '?'}, {0x05F4, '5'},
      {0x0620, '?'}, {0x06C0, '7'}, {0x06C1, '?'}, {0x06FD, '7'}, {0x2113, '1'}, {0xFE23, '1'},
      {0xFE24, '?'}, {0x10000, '?'},
  };
  for (const Case& c : kCases) {
    // The cast makes the trace show the code point as a decimal number: 0x0491 appears as 1169.
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    EXPECT_EQ(convert::RepertoireClassOf(c.cp), c.want);
  }
}

TEST(Marc8Repertoire, TextOfLatinCharactersOnly) {
  // Declared ahead of the record, the folder is there before the record is built and outlives it.
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  struct Case {
    std::string text;
    bool want;
  };
  // One character outside the repertoire fails the whole text, and so does an unfinished one at
  // its end; an empty text passes. U+0283 passes as well, so true does not mean ASCII and marks
  // alone. Its literal is split because the c behind it would be read as a further hexadecimal
  // digit.
  const Case kCases[] = {
      {"abc", true},
      {"", true},
      {"a\xCC\x81", true},
      {"\xC3\xA9", false},
      {"ab\xCA\x83" "c", true},
      {"abc\xD7\x90", false},
      {"abc\xC3", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.Utf8TextContainsOnlyMarc8Characters(c.text), c.want);
  }
}

}  // namespace
}  // namespace marc
