/*
 * Compares title case and sentence case with exact expected octets, row by row. The two fixture
 * tests call the methods of a record object; the last test calls the sentence rule directly, with
 * a text path built around a judge whose capitals differ in length from their small letters. Rows
 * with field text show that subfield codes keep their case while the letters behind them change.
 */
#include "rules/case_changes.h"

#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "recordstore/fake_judge.h"
#include "support/test_support.h"

namespace marc {
namespace {

class CaseChanges : public ::testing::Test {
 protected:
  // Declared ahead of record_, so it is constructed first and destroyed last, and the record lives
  // wholly within its lifetime.
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(CaseChanges, TitleCase) {
  struct Case {
    const char* name;
    const char* text;
    // The exempt words in capitals, with a star before, between and behind them: "*OF*THE*" puts
    // both words in small letters, even at the start of the text. An empty list or a lone star
    // switches the change off, so rows that need no exemption pass a word their text lacks.
    const char* list;
    const char* want;
  };
  // Literals are split after \x1F where a hex digit follows, because the escape would take that
  // letter in too: \x1F and "a" in one literal would read as 0x1FA.
  const Case kCases[] = {
      {"empty list leaves the text", "the CAT sat", "", "the CAT sat"},
      {"one-character list leaves the text", "the CAT sat", "*", "the CAT sat"},
      {"capitals inside words lost", "the NASA story", "*OF*", "The Nasa Story"},
      {"exempt words stay small, first word too", "THE cat OF the hat", "*OF*THE*",
       "the Cat of the Hat"},
      {"apostrophe as second character", "d'artagnan rides", "*X*", "D'Artagnan Rides"},
      {"exempt first part", "d'artagnan rides", "*D*", "d'Artagnan Rides"},
      {"possessive is one word", "john's book", "*X*", "John's Book"},
      {"blanks kept", "  a  b ", "*X*", "  A  B "},
      {"field text", "\x1F" "aTHE history\x1FxUNITED states", "*THE*",
       "\x1F" "athe History\x1FxUnited States"},
      {"accented first letter", "\xC3\xA9" "cole normale", "*X*", "\xC3\x89" "cole Normale"},
      {"decomposed first letter", "e\xCC\x81" "cole", "*X*", "E\xCC\x81" "cole"},
      {"Greek letters", "\xCE\xB1\xCE\xBB\xCF\x86\xCE\xB1 x", "*Q*",
       "\xCE\x91\xCE\xBB\xCF\x86\xCE\xB1 X"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record_.SafeTitleCase(c.text, c.list), c.want);
  }
}

TEST_F(CaseChanges, SentenceCase) {
  struct Case {
    const char* name;
    const char* text;
    const char* want;
  };
  // A digit met before any letter ends the search that a full stop starts: in "v. 12, v. 12, v."
  // the opening letter is raised and the later ones stay small.
  const Case kCases[] = {
      {"two sentences", "THE CAT SAT. THE DOG RAN.", "The cat sat. The dog ran."},
      {"blanks after a full stop shrink", "one.   two", "One. Two"},
      {"blanks at the ends shrink to one", "   the end.   ", " The end. "},
      {"full stop not followed by a blank", "e.g.x y. z", "E.g.x y. Z"},
      {"question and exclamation marks start nothing", "really? yes! no", "Really? yes! no"},
      {"final full stop", "end.", "End."},
      {"accented letters", "\xC3\x89T\xC3\x89. \xC3\x89T\xC3\x89",
       "\xC3\x89t\xC3\xA9. \xC3\x89t\xC3\xA9"},
      {"empty", "", ""},
      {"full stops before the first letter", "x. . . . a", "X. . . . A"},
      {"a number after the full stop", "v. 12, v. 12, v.", "V. 12, v. 12, v."},
      {"a capital shorter than its small letter", "x. \xC4\xB1x. \xC4\xB1", "X. Ix. I"},
      {"a linkage subfield after the full stop", "a. \x1F" "6880-01\x1F" "ab", "A. \x1F" "6880-01\x1F" "aB"},
      {"field text", "\x1F" "aONE. \x1F" "bTWO", "\x1F" "aOne. \x1F" "bTwo"},
      // A four-octet lead that is no character is passed over with the
      // three octets behind it, ". x" among them: the search from the first
      // full stop goes on behind them, the one from the second starts
      // within them and finds the "x".
      {"a full stop within a false lead's octets, a digit behind", "a. \xF0. x1z", "A. \xF0. X1z"},
      {"a full stop within a false lead's octets, a letter behind", "a. \xF0. xyz", "A. \xF0. XYz"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record_.SafeSentenceCase(c.text), c.want);
  }
}

// A judge whose capital of "q" is six octets long and of "k" none at all:
// the text in front of a raised letter moves, the text behind it stays.
class ResizingJudge : public recordstore::testing::FakeJudge {
 public:
  std::string UCase(std::string_view ch) override {
    if (ch == "q") return "QQQQQQ";
    if (ch == "k") return "";
    return FakeJudge::UCase(ch);
  }
};

TEST(SafeSentenceCase, CapitalsOfAnotherLength) {
  struct Case {
    const char* name;
    const char* text;
    const char* want;
  };
  // Each replacement shifts the rest of the text: "a. q. q" grows from 7 octets to 17, "a. k. k"
  // shrinks from 7 to 5. A position noted before a replacement would miss the next letter.
  const Case kCases[] = {
      {"longer", "a. q. q", "A. QQQQQQ. QQQQQQ"},
      {"longer after full stops", "a. . . . q", "A. . . . QQQQQQ"},
      {"none", "a. k. k", "A. . "},
      {"both", "k. q. k. q", ". QQQQQQ. . QQQQQQ"},
      {"longer ones in a row", "a. q. q. q. q. q. q. q. q", "A. QQQQQQ. QQQQQQ. QQQQQQ. QQQQQQ. QQQQQQ. QQQQQQ. "
                                                              "QQQQQQ. QQQQQQ"},
  };
  ResizingJudge judge;
  // The path holds a pointer to the judge, so the judge has to outlive it.
  const recordstore::TextPath path{true, 'U', 'U', &judge};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rules::SafeSentenceCase(path, c.text), c.want);
  }
}

}  // namespace
}  // namespace marc
