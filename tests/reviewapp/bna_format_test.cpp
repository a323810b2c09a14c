/*
 * Checks how NotBeforeAndAfterReason names the first line that cannot belong to a file of RTF
 * pairs, with "" when there is none. Pairs are built with MakeReviewPair and an optional last line
 * without a partner follows them.
 */
#include "reviewapp/bna_format.h"

#include <gtest/gtest.h>

#include <string>

namespace marc::reviewapp {
namespace {

TEST(NotBeforeAndAfterReason, FirstLineThatIsNeitherEmptyNorAnRtfDocument) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
    std::optional<std::string> unpaired;
    const char* want;
  };
  // The explicit lengths 10 and 2 keep the NUL, at which a plain literal would end. A NUL is
  // reported even on a line otherwise blank, and ahead of the RTF check.
  const Case kCases[] = {
      {"RTF lines", "{\\rtf1 a}", "{\\rtf1\\ansi b}", std::nullopt, ""},
      {"lines without markers", "{\\rtf}", "{\\rtf1}", std::string("{\\rtf1 c}"), ""},
      {"empty and blank lines", "", "  \t", std::string(""), ""},
      {"blanks before the document", "  {\\rtf1 a}", "\t{\\rtf1 b}", std::nullopt, ""},
      {"text before line", "REVIEW OF: a.bna", "{\\rtf1 b}", std::nullopt,
       "line 1 is not an RTF document"},
      {"text after line", "{\\rtf1 a}", "rtf1", std::nullopt, "line 2 is not an RTF document"},
      {"brace alone", "{", "{\\rtf1 b}", std::nullopt, "line 1 is not an RTF document"},
      {"upper-case control word", "{\\RTF1 a}", "{\\rtf1 b}", std::nullopt,
       "line 1 is not an RTF document"},
      {"NUL inside RTF", "{\\rtf1 a}", std::string("{\\rtf1 \0b}", 10), std::nullopt,
       "line 2 holds a NUL octet"},
      {"NUL on a blank line", std::string(" \0", 2), "{\\rtf1 b}", std::nullopt,
       "line 1 holds a NUL octet"},
      {"unpaired last line", "{\\rtf1 a}", "{\\rtf1 b}", std::string("PK\x03\x04"),
       "line 3 is not an RTF document"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NotBeforeAndAfterReason({MakeReviewPair(c.before, c.after)}, c.unpaired), c.want);
  }
}

TEST(NotBeforeAndAfterReason, LinesCountAcrossPairs) {
  const std::vector<ReviewPair> pairs{MakeReviewPair("{\\rtf1 a}", "{\\rtf1 b}"),
                                      MakeReviewPair("{\\rtf1 c}", "d")};
  EXPECT_EQ(NotBeforeAndAfterReason(pairs, std::nullopt), "line 4 is not an RTF document");
  EXPECT_EQ(NotBeforeAndAfterReason({}, std::string("x")), "line 1 is not an RTF document");
}

}  // namespace
}  // namespace marc::reviewapp
