#include "recordstore/delimited_text.h"

#include <gtest/gtest.h>

#include <string>

#include "util/marc_error.h"

namespace marc::recordstore {
namespace {

// "$" stands for the delimiter in the cases below.
std::string marc_form(std::string text) {
  for (char& c : text)
    if (c == '$') c = '\x1F';
  return text;
}

TEST(AddSpacesAroundDelimiters, BlankBeforeEachDelimiterAndAfterEachCode) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case kCases[] = {
      {"$aA$bB", "$a A $b B"},
      {"$a A $b B", "$a  A  $b  B"},  // added whether or not blanks are there
      {"$aA$", "$a A$"},              // a final delimiter is left alone
      {"x$aA", "x $a A"},
      {"$a", "$a "},
      {"$", "$"},
      {"", ""},
      // A delimiter taken as the code of the one before it: the blank meant
      // for behind that code goes in front of it, as the walk from the end
      // inserts it.
      {"$$aA", "$  $a A"},
      {"x$$$", "x $  $$ "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AddSpacesAroundDelimiters(marc_form(c.text)), marc_form(c.want));
  }
}

TEST(RemoveSpacesAroundDelimiters, RemovesBlanksAroundDelimitersAndCodes) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case kCases[] = {
      {"$a A $b B ", "$aA$bB"},
      {"  $a  A  $b  B", "$aA$bB"},
      {"  x$a A", "  x$aA"},  // no blank before the first delimiter: the start stays
      {"x   $aA", "x$aA"},
      {"a    $", "a$"},
      {"$aA$bB", "$aA$bB"},
      {"no delimiter  ", "no delimiter  "},
      {"", ""},
      // Blanks gone in front of a delimiter bring the one after it back
      // under the walk; its code, now "b", loses the blank behind it.
      {"a  $$ b c", "a$$bc"},
      {"   $$  ", "$$"},
      {" $a  $b $c ", "$a$b$c"},
      {"$ $ $ ", "$$$"},  // each delimiter takes the next as its code
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RemoveSpacesAroundDelimiters(marc_form(c.text)), marc_form(c.want));
  }
  EXPECT_EQ(RemoveSpacesAroundDelimiters(AddSpacesAroundDelimiters(marc_form(" $a A$bB "))),
            marc_form("$aA$bB"));
}

TEST(RemoveSpacesAroundDelimiters, SixteenBitLimits) {
  EXPECT_EQ(RemoveSpacesAroundDelimiters(std::string(32767, 'x')).size(), 32767u);
  const std::string late = std::string(32765, 'x') + "\x1F" "a";
  const std::string too_long = std::string(32768, 'x');
  for (const std::string& text : {late, too_long}) {
    try {
      RemoveSpacesAroundDelimiters(text);
      ADD_FAILURE() << "no error for " << text.size();
    } catch (const MarcError& e) {
      EXPECT_EQ(e.number(), 6);
    }
  }
  EXPECT_EQ(RemoveSpacesAroundDelimiters(std::string(32764, 'x') + "\x1F" "a").size(), 32766u);
}

TEST(RemoveSpaces, OnlyBlanks) {
  EXPECT_EQ(RemoveSpaces(" a b\tc\xC2\xA0" "d "), "ab\tc\xC2\xA0" "d");
  EXPECT_EQ(RemoveSpaces(""), "");
  EXPECT_EQ(RemoveSpaces(std::string(32767, ' ')), "");
  try {
    RemoveSpaces(std::string(32767, 'x') + " ");
    FAIL() << "no error";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), 6);
  }
  EXPECT_EQ(RemoveSpaces(std::string(32768, 'x')).size(), 32768u);
}

TEST(RemoveDelimiters, CodesStayOrGoByTheReplacement) {
  struct Case {
    const char* text;
    const char* replacement;
    const char* want;
  };
  const Case kCases[] = {
      {"$aAAA$bBBB", "", " AAA BBB"},
      {"$aAAA$bBBB", " ", " AAA BBB"},
      {"$aAAA$bBBB", "|", "|aAAA|bBBB"},
      {"$aAAA$bBBB", "$", "$aAAA$bBBB"},  // the delimiter itself is written as "$"
      {"AAA$", "", "AAA "},
      {"$$a", "", " a"},
      {"$aA", "--", "--aA"},
      {"", "|", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.replacement);
    const std::string replacement = std::string(c.replacement) == "$" ? "\x1F" : c.replacement;
    EXPECT_EQ(RemoveDelimiters(marc_form(c.text), replacement), c.want);
  }
}

TEST(RemoveDelimiters, ReplacementHoldingTheDelimiterIsNotSearchedAgain) {
  EXPECT_EQ(RemoveDelimiters(marc_form("$aA$bB"), marc_form("<$>")), marc_form("<$>aA<$>bB"));
}

TEST(ExtractSubfield, FindsTextAndPosition) {
  struct Case {
    const char* field;
    const char* code;
    int start;
    int want;
    const char* text;
  };
  const Case kCases[] = {
      {"$aAAA$b BBB $cC", "b", 1, 8, "BBB"},
      {"$aAAA$b BBB $cC", "$b", 1, 8, "BBB"},  // delimiter and code together
      {"$aAAA$b BBB $cC", "c", 1, 15, "C"},
      {"$aAAA$b BBB $cC", "z", 1, 0, ""},
      {"$aAAA$b BBB $cC", "", 1, 0, ""},
      {"$aX$aY", "a", 3, 6, "Y"},              // the next occurrence from a later start
      {"$aX$aY", "a", 99, 0, ""},
      {"$aX$aY", "a", 7, 0, ""},
      {"$a", "a", 1, 3, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.code);
    std::string text = "old";
    EXPECT_EQ(ExtractSubfield(marc_form(c.field), marc_form(c.code), text, c.start), c.want);
    EXPECT_EQ(text, c.text);
  }
}

TEST(ExtractSubfield, StartBelowOneIsAnInvalidCall) {
  std::string text;
  try {
    ExtractSubfield("\x1F" "aX", "a", text, 0);
    FAIL() << "no error";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), 5);
  }
}

}  // namespace
}  // namespace marc::recordstore
