/*
 * Checks the helpers that take the ending punctuation off a text, put a designation in brackets
 * and join designation and punctuation into one text.
 */
#include "recordstore/subfield_h.h"

#include <gtest/gtest.h>

namespace marc::recordstore {
namespace {

TEST(SplitEndingPunctuation, KeepsTheOrderOfThePunctuation) {
  struct Case {
    const char* text;
    const char* stripped;
    const char* punctuation;
  };
  // Blanks around the marks go with the punctuation, so the two parts joined give the input back:
  // "A = " splits into "A" and " = ", and "..." leaves an empty text.
  const Case kCases[] = {
      {"Title :", "Title", " :"}, {"Title /", "Title", " /"}, {"Title", "Title", ""},
      {"Title.", "Title", "."},   {"A = ", "A", " = "},       {"...", "", "..."},
      {"", "", ""},               {"Title ;,", "Title", " ;,"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const EndingPunctuation split = SplitEndingPunctuation(c.text);
    EXPECT_EQ(split.text, c.stripped);
    EXPECT_EQ(split.punctuation, c.punctuation);
  }
}

TEST(BracketDesignation, AddsOnlyMissingBrackets) {
  EXPECT_EQ(BracketDesignation("videorecording"), "[videorecording]");
  EXPECT_EQ(BracketDesignation("[videorecording]"), "[videorecording]");
  EXPECT_EQ(BracketDesignation("videorecording]"), "[videorecording]");
  EXPECT_EQ(BracketDesignation("[videorecording"), "[videorecording]");
  // A closing bracket inside the text is enough: this one ends in ")" and still gets none added.
  EXPECT_EQ(BracketDesignation("[sound] (disc)"), "[sound] (disc)");
}

TEST(SubfieldHText, PunctuationFollowsTheLastBracket) {
  EXPECT_EQ(SubfieldHText("[videorecording]", " :"), "[videorecording] :");
  EXPECT_EQ(SubfieldHText("[videorecording]", ""), "[videorecording]");
  // Punctuation displaces what stands behind the last bracket, here " (disc)"; with empty
  // punctuation the text stays whole.
  EXPECT_EQ(SubfieldHText("[sound] (disc)", "."), "[sound].");
  EXPECT_EQ(SubfieldHText("[sound] (disc)", ""), "[sound] (disc)");
}

}  // namespace
}  // namespace marc::recordstore
