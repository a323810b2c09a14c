#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/convert.h"

namespace marc::convert {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// U+0306 breve (MARC-8 E6); Hebrew point 0x40 of the Basic Hebrew set.
TEST(Marc8ClosingBlankCarriesMarks, MarksTheReaderGivesTheLastBlank) {
  struct Case {
    const char* name;
    std::string data;
    bool want;
  };
  const Case kCases[] = {
      {"breve in front of the blank", "x\xE6 ", true},
      {"no mark", "x ", false},
      {"the breve's blank and a plain one", "x\xE6  ", false},
      {"no blank at the end", "x\xE6", false},
      {"empty", "", false},
      {"an escape sequence takes the blank", "x\xE6\x1B( ", false},
      {"breve carried over an escape into Greek", "x\xE6\x1B(S ", true},
      {"Hebrew point", "x\x1B(2\x40 ", true},
      {"East Asian: the blank is no character", "x\x1B$1 ", false},
      {"reference to a mark in front of the blank", "x&#x0301; ", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Marc8ClosingBlankCarriesMarks(c.data, "M"), c.want);
  }
}

// Each beginning of the data answers as that text alone does, read from its
// start: the escape sequence that ends it (cut short too) and whether its
// last blank carries marks, those carried over an escape sequence among them.
TEST(Marc8DataBeginnings, ABeginningAnswersAsThatTextAlone) {
  struct Case {
    const char* name;
    std::string data;
    const char* set;
    std::size_t length;
    std::size_t escape;
    bool other_sets;
    bool marks;
  };
  const std::string greek_twice = "x\x1B(S  \x1B(S  ";
  const std::string breve_then_greek = "x\xE6\x1B(S  \x1B(S ";
  const std::string hebrew_point = "x\x1B(2\x40 \x1B(B  ";
  const Case kCases[] = {
      {"none of the data", greek_twice, "M", 0, kNone, false, false},
      {"to the first escape", greek_twice, "M", 4, 1, true, false},
      {"to the blank behind it", greek_twice, "M", 5, kNone, false, false},
      {"to the second escape octet", greek_twice, "M", 7, 6, true, false},
      {"into the second designation", greek_twice, "M", 8, 6, true, false},
      {"to the second escape", greek_twice, "M", 9, 6, true, false},
      {"to the blank behind the second", greek_twice, "M", 10, kNone, false, false},
      {"all of it", greek_twice, "M", 11, kNone, false, false},
      {"breve carried to the blank behind the escape", breve_then_greek, "M", 6, kNone, false, true},
      {"breve carried, in the variant V", breve_then_greek, "V", 6, kNone, false, true},
      {"breve carried to the blank before the last", breve_then_greek, "M", 7, kNone, false, false},
      {"to the escape behind the breve's blank", breve_then_greek, "M", 10, 7, true, false},
      {"the last blank behind two escapes", breve_then_greek, "M", 11, kNone, false, false},
      {"Hebrew point on the blank", hebrew_point, "O", 6, kNone, false, true},
      {"into the escape back", hebrew_point, "O", 8, 6, true, false},
      {"to the escape back", hebrew_point, "O", 9, 6, false, false},
      {"behind the escape back", hebrew_point, "O", 11, kNone, false, false},
      {"East Asian escape", "\x1B$1 ", "M", 3, 0, true, false},
      {"East Asian blank", "\x1B$1 ", "M", 4, kNone, false, false},
      {"Greek ends with its subfield", "\x1B(S \x1F" "b\xE6 ", "M", 8, kNone, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Marc8DataBeginnings beginnings(c.data, c.set);
    bool other_sets = !c.other_sets;
    EXPECT_EQ(beginnings.ClosingEscapeStart(c.length, other_sets), c.escape);
    EXPECT_EQ(other_sets, c.other_sets);
    EXPECT_EQ(beginnings.ClosingBlankCarriesMarks(c.length), c.marks);
    // The text alone, read whole.
    const std::string alone = c.data.substr(0, c.length);
    bool alone_other_sets = !c.other_sets;
    EXPECT_EQ(Marc8ClosingEscapeStart(alone, alone_other_sets), c.escape);
    EXPECT_EQ(alone_other_sets, c.other_sets);
    EXPECT_EQ(Marc8ClosingBlankCarriesMarks(alone, c.set), c.marks);
  }
}

}  // namespace
}  // namespace marc::convert
