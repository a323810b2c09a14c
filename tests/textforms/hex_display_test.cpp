/*
 * Checks the text display of MARC octets and the way back from it. Marc2HexDisplay turns octets
 * that a display cannot show into "\&H" and two hex digits, and the subfield delimiter 1F into a
 * bar; HexDisplay2Marc undoes both. The free functions are tested with tables of rows, then joined
 * in round trips. The last tests go through Utf8MarcRecordClass, where the output set, not an
 * argument, decides between the UTF-8 and the 8-bit reading.
 */
#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "textforms/textforms_internal.h"

namespace marc::textforms {
namespace {

// In the 8-bit reading each octet is judged alone: controls and octets from 80 up are escaped, 1F
// becomes a bar. In UTF-8 a lead octet decides for its whole character, so C3 before "AB"
// announces two octets and takes the "A" along as "\&H41", while "B" stays.
TEST(Marc2HexDisplay, EscapesWhatADisplayCannotShow) {
  struct Case {
    const char* name;
    std::string field;
    bool utf8;
    std::string want;
  };
  // Literals are split after some hex escapes because C++ reads every hex digit that follows:
  // "\x1F" joined to "a" would be the single escape 1FA.
  const Case kCases[] = {
      {"empty", "", true, ""},
      {"empty 8-bit", "", false, ""},
      {"MARC-8 acute before e", "\x1F" "aCaf\xE2" "e", false, "|aCaf\\&HE2e"},
      {"UTF-8 e acute", "Caf\xC3\xA9", true, "Caf\\&HC3\\&HA9"},
      {"UTF-8 keeps one-octet controls", "ab\x1E", true, "ab\x1E"},
      {"8-bit escapes controls", "ab\x1E", false, "ab\\&H1E"},
      {"8-bit keeps the delimiter as a bar", "\x1F" "b\x1F" "c", false, "|b|c"},
      {"8-bit 1F is no control, 7F is no 8-bit octet", "\x1F\x7F\x80", false, "|\x7F\\&H80"},
      {"UTF-8 three octets", "\xE2\x80\xA1", true, "\\&HE2\\&H80\\&HA1"},
      {"UTF-8 four octets", "\xF0\x9D\x84\x9E", true, "\\&HF0\\&H9D\\&H84\\&H9E"},
      {"UTF-8 cut short at the end", "x\xE2", true, "x\\&HE2"},
      {"UTF-8 four octets cut short", "\xF0\x9D", true, "\\&HF0\\&H9D"},
      {"UTF-8 stray continuation stays", "x\xA9y", true, "x\xA9y"},
      {"UTF-8 lead takes the octets it announces", "\xC3" "AB", true, "\\&HC3\\&H41B"},
      {"fill character is a bar already", "a|b", false, "a|b"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Marc2HexDisplay(c.field, c.utf8), c.want);
  }
}

// Each digit is read by itself, and a character that is no hex digit counts as 15: "Z1" gives 15 *
// 16 + 1 = 241, octet F1.
TEST(HexDisplay2Marc, ReadsEscapesAndBars) {
  struct Case {
    const char* name;
    std::string shown;
    std::string want;
  };
  const Case kCases[] = {
      {"empty", "", ""},
      {"bar and escape", "|aCaf\\&HE2e", "\x1F" "aCaf\xE2" "e"},
      {"lower-case h is no escape", "\\&hc3", "\\&hc3"},
      {"lower-case digits read as their values", "\\&Hc3\\&Ha9", "\xC3\xA9"},
      {"mixed case digits", "\\&HaF", "\xAF"},
      {"a non-digit reads as 15", "\\&HZ1", "\xF1"},
      {"one digit at the end", "x\\&H4", "x\x04"},
      {"introducer alone at the end reads as nothing", "x\\&H", "x"},
      {"fill character becomes a delimiter", "a|b", "a\x1F" "b"},
      {"an escaped bar stays a bar", "\\&H7C", "|"},
      {"an escaped backslash starts no second escape", "\\&H5C&H41", "\\&H41"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HexDisplay2Marc(c.shown), c.want);
  }
}

// The display and back gives every octet again, alone and between letters,
// in both readings: all but the fill character "|", which the display shows
// as the bar it shows the delimiter with.
TEST(HexDisplay2Marc, RoundTripsEveryOctetValue) {
  for (const bool utf8 : {true, false}) {
    for (int value = 0; value < 256; ++value) {
      if (value == '|') continue;
      SCOPED_TRACE(::testing::Message() << "utf8 " << utf8 << " octet " << value);
      const std::string alone(1, static_cast<char>(value));
      EXPECT_EQ(HexDisplay2Marc(Marc2HexDisplay(alone, utf8)), alone);
      // A letter after the octet matters in UTF-8: a lead such as C3 takes the "b" with it as
      // "\&H62", and reading back must still give "b".
      const std::string between = "a" + alone + "b";
      EXPECT_EQ(HexDisplay2Marc(Marc2HexDisplay(between, utf8)), between);
    }
  }
  const std::string fill = "a|b";
  EXPECT_EQ(HexDisplay2Marc(Marc2HexDisplay(fill, false)), "a\x1F" "b");
}

TEST(HexDisplay2Marc, RoundTripsWellFormedUtf8) {
  const std::string text = "\x1F" "aCaf\xC3\xA9 \xE2\x80\xA1 \xF0\x9D\x84\x9E \xD7\x90\x1E";
  EXPECT_EQ(HexDisplay2Marc(Marc2HexDisplay(text, true)), text);
}

TEST(Marc2HexDisplayMember, FollowsTheOutputSet) {
  // Declared before the record, so it is set up first and destroyed last.
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.Marc2HexDisplay("ab\x1E\xC3\xA9"), "ab\x1E\\&HC3\\&HA9");
  // Only the control 1E tells the two readings apart here; C3 A9 is escaped the same way in both.
  record.SetCharacterSetOut("M");
  EXPECT_EQ(record.Marc2HexDisplay("ab\x1E\xC3\xA9"), "ab\\&H1E\\&HC3\\&HA9");
  EXPECT_EQ(record.HexDisplay2Marc("|a\\&HE2e"), "\x1F" "a\xE2" "e");
}

// Octets read from escapes are final: an escaped bar is the fill character,
// not a delimiter, and an escaped backslash begins no escape with what
// follows it. Only so can a display line give the fill character, or a
// backslash followed by "&H", as data.
TEST(HexDisplay2MarcMember, OctetsReadFromEscapesAreFinal) {
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.HexDisplay2Marc("\\&H7C"), "|");
  EXPECT_EQ(record.HexDisplay2Marc("\\&H5C&H41"), "\\&H41");
  EXPECT_EQ(record.HexDisplay2Marc("|a1234\\&H7C|bx"), "\x1F" "a1234|\x1F" "bx");
  record.SetCharacterSetOut("M");
  // Three steps: "\&H7C" gives the bar, "\&H5C" gives a backslash, and the remaining "&H7C" is
  // copied as text.
  EXPECT_EQ(record.HexDisplay2Marc("\\&H7C\\&H5C&H7C"), "|\\&H7C");
}

}  // namespace
}  // namespace marc::textforms
