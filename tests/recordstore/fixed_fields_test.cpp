/*
 * Checks the functions that supply, read and overwrite the octets of fields 006, 007 and 008 by
 * position. Most tests walk a table and call the function under test once per row, so rows don't
 * depend on each other and a new case is a new row. Positions count from 0 and lengths are in
 * octets. Bad input is reported in different ways: reading throws for a negative position, while
 * overwriting gives back no value.
 */
#include "recordstore/fixed_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "util/marc_error.h"

namespace marc::recordstore {
namespace {

TEST(FixedFieldDefault, ContentOfAnEmptyField) {
  struct Case {
    const char* tag;
    const char* value;
    const char* format;
    std::string want;
  };
  // An 007 gets its length from the category: "c" and "cr" both give 14, as does the unlisted "x".
  // An 008 gets the six-octet date plus blanks up to the length of its format: 6 + 34 = 40 for B
  // and A, 32 for H, 15 for Q and 14 for W. Other tags, such as 245, give an empty text.
  const Case kCases[] = {
      {"006", "a", "B", std::string(18, ' ')},
      {"007", "a", "B", std::string(8, ' ')},
      {"007", "c", "B", std::string(14, ' ')},
      {"007", "d", "B", std::string(6, ' ')},
      {"007", "f", "B", std::string(10, ' ')},
      {"007", "g", "B", std::string(9, ' ')},
      {"007", "h", "B", std::string(13, ' ')},
      {"007", "k", "B", std::string(6, ' ')},
      {"007", "m", "B", std::string(17, ' ') + "||||||"},
      {"007", "o", "B", "  "},
      {"007", "q", "B", "  "},
      {"007", "r", "B", std::string(9, ' ') + "||"},
      {"007", "s", "B", std::string(14, ' ')},
      {"007", "t", "B", "  "},
      {"007", "v", "B", std::string(9, ' ')},
      {"007", "z", "B", "  "},
      {"007", "cr", "B", std::string(14, ' ')},
      {"007", "x", "B", std::string(14, ' ')},
      {"008", "eng", "B", "260304" + std::string(34, ' ')},
      {"008", "eng", "H", "260304" + std::string(26, ' ')},
      {"008", "eng", "Q", "260304" + std::string(9, ' ')},
      {"008", "eng", "W", "260304" + std::string(8, ' ')},
      {"008", "eng", "A", "260304" + std::string(34, ' ')},
      {"245", "a", "B", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.value + " " + c.format);
    EXPECT_EQ(FixedFieldDefault(c.tag, c.value, c.format, "260304"), c.want);
  }
}

TEST(FixedFieldValue, PositionsOfTheText) {
  const std::string f007 = "cr una---uuuuu";
  EXPECT_EQ(FixedFieldValue(f007, 0, 1), "c");
  // The text is 14 octets long, so a request for ten from position 10 gives only the four that
  // remain.
  EXPECT_EQ(FixedFieldValue(f007, 10, 10), "uuuu");
  EXPECT_EQ(FixedFieldValue(f007, 20, 1), "");
  EXPECT_EQ(FixedFieldValue(f007, 3, 0), "");
  try {
    FixedFieldValue(f007, -1, 1);
    // Reached only if the call above returns, so a missing throw fails the test instead of passing
    // silently.
    FAIL() << "no error";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), 5);
  }
}

TEST(ChangedFixedFieldText, OverwritesKeepingTheLength) {
  const std::string f008 = "991231s1999    nyu           000 0 eng d";
  struct Case {
    const char* name;
    int position;
    int length;
    const char* value;
    std::optional<std::string> want;
  };
  // The field must stay 40 octets long, so a value is fitted to the length asked for: "19" over
  // four octets is padded with two blanks, and "engl" over three is cut to "eng". A range must end
  // inside the text: 39 + 1 = 40 fits, 38 + 3 = 41 doesn't.
  const Case kCases[] = {
      {"date 1", 7, 4, "2001", "991231s2001    nyu           000 0 eng d"},
      {"short value padded", 7, 4, "19", "991231s19      nyu           000 0 eng d"},
      {"long value cut", 35, 3, "engl", "991231s1999    nyu           000 0 eng d"},
      {"past the end", 38, 3, "abc", std::nullopt},
      {"no length", 3, 0, "a", std::nullopt},
      {"negative position", -1, 1, "a", std::nullopt},
      {"last position", 39, 1, "|", "991231s1999    nyu           000 0 eng |"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChangedFixedFieldText(f008, c.position, c.length, c.value), c.want);
  }
  EXPECT_EQ(ChangedFixedFieldText(std::string(14, ' '), 0, 2, "cr").value(), "cr" + std::string(12, ' '));
  EXPECT_FALSE(ChangedFixedFieldText(std::string(14, ' '), 20, 1, "x").has_value());
}

TEST(ChangedFixedFieldText, KeepsCharactersWholeInUtf8) {
  // "s1", a character of two octets (U+01FE), "5", one of three (U+20AC), "6".
  const std::string text = "s1\xC7\xBE" "5\xE2\x82\xAC" "6";
  struct Case {
    int position;
    int length;
    const char* value;
    std::string want;
  };
  // The text is nine octets: the first character takes 2 and 3, the second 5 to 7. An octet left
  // over from a half-overwritten character becomes a blank, so "xyz" over 0 to 2 also blanks octet
  // 3, and the length stays nine.
  const Case kCases[] = {
      {0, 3, "xyz", "xyz\x20" "5\xE2\x82\xAC" "6"},                  // ends inside the first
      {3, 1, "x", "s1\x20x5\xE2\x82\xAC" "6"},                       // begins inside it
      {5, 2, "\xC3\xA9", "s1\xC7\xBE" "5\xC3\xA9\x20" "6"},         // over part of the second
      {0, 3, "ab\xE2\x82\xAC", "ab\x20\x20" "5\xE2\x82\xAC" "6"},   // a value cut before a character
      {2, 2, "\xC3\xA9", "s1\xC3\xA9" "5\xE2\x82\xAC" "6"},         // one character over another
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(ChangedFixedFieldText(text, c.position, c.length, c.value, true).value(), c.want);
  }
  // Counted in octets as before, and left as they are outside UTF-8.
  EXPECT_EQ(ChangedFixedFieldText(text, 0, 3, "xyz").value(), "xyz\xBE" "5\xE2\x82\xAC" "6");
}

TEST(IsFixedFieldTag, OnlyTheThreeTags) {
  EXPECT_TRUE(IsFixedFieldTag("006"));
  EXPECT_TRUE(IsFixedFieldTag("007"));
  EXPECT_TRUE(IsFixedFieldTag("008"));
  EXPECT_FALSE(IsFixedFieldTag("245"));
  EXPECT_FALSE(IsFixedFieldTag("005"));
  // The blank in third place shows that all three octets are compared.
  EXPECT_FALSE(IsFixedFieldTag("07 "));
}

}  // namespace
}  // namespace marc::recordstore
