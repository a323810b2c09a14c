#include "recordstore/octet_string.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc::recordstore {
namespace {

TEST(SafeStuff, ReplacesInsertsAndAppends) {
  struct Case {
    const char* original;
    std::int64_t start;
    int length;
    const char* replacement;
    const char* want;
  };
  const Case kCases[] = {
      {"abcdef", 3, 2, "XY", "abXYef"},
      {"abcdef", 3, 0, "XY", "abXYcdef"},
      {"abcdef", 1, 2, "", "cdef"},
      {"abcdef", 0, 2, "XY", "XYabcdef"},   // before the text: nothing removed
      {"abcdef", 7, 2, "XY", "abcdefXY"},   // past the end: appended
      {"abcdef", 99, 0, "XY", "abcdefXY"},
      {"abcdef", 5, 9, "", "abcd"},         // removal cut at the end
      {"", 5, 3, "XY", "XY"},
      {"abcdef", 1, 0, "XY", "XYabcdef"},
      {"abcdef", -4, 0, "XY", "XYabcdef"},
      {"abcdef", 6, 1, "Z", "abcdeZ"},
      {"abcdef", 6, 0, "Z", "abcdeZf"},
      // A removal reaching the 16-bit limit removes the whole text instead of
      // losing the replacement as well.
      {"abcdef", 1, 32767, "XY", "XY"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.original) + " @" + std::to_string(c.start));
    EXPECT_EQ(SafeStuff(c.original, c.start, c.length, c.replacement), c.want);
  }
}

TEST(Rat, FindsLastExactOccurrence) {
  EXPECT_EQ(Rat("a.b.c", "."), 4);
  EXPECT_EQ(Rat("a.b.c", ""), 0);
  EXPECT_EQ(Rat("", "."), 0);
  EXPECT_EQ(Rat("ab", "abc"), 0);
  EXPECT_EQ(Rat("ABC", "b"), 0);
  EXPECT_EQ(Rat("abcabc", "abc"), 4);
  EXPECT_EQ(Rat("abc", "abc"), 1);
}

TEST(Rat, YieldsOncePerPositionTried) {
  marc::testing::YieldCounter yields;
  EXPECT_EQ(Rat("xxxxa", "a"), 5);
  EXPECT_EQ(yields.count(), 1);
  EXPECT_EQ(Rat("axxxx", "a"), 1);
  EXPECT_EQ(yields.count(), 6);
}

TEST(ReplaceCharacters, ScansFromTheEnd) {
  struct Case {
    const char* in;
    const char* remove;
    const char* replacement;
    bool fold;
    const char* want;
  };
  const Case kCases[] = {
      {"a--b", "-", " ", true, "a b"},
      {"a--b", "-", " ", false, "a  b"},
      {"aab", "ab", "b", false, "b"},  // the replaced text is looked at again
      {"a-b", "-", "-", false, "a-b"},
      {"a-b", "", "x", false, "a-b"},
      {"a-b-c", "-", "", false, "abc"},
      {"a  -b", "-", " ", true, "a b"},
      {"a  -b", "-", "_", true, "a  _b"},  // folding only for a blank replacement
      {"", "-", " ", true, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ReplaceCharacters(c.in, c.remove, c.replacement, c.fold), c.want);
  }
  EXPECT_EQ(ReplaceCharacters("x.y.z", "."), "xyz");
}

TEST(RemoveRepeatedCharacters, FoldsRuns) {
  EXPECT_EQ(RemoveRepeatedCharacters("a   b  c"), "a b c");
  EXPECT_EQ(RemoveRepeatedCharacters("x--y---z", "-"), "x-y-z");
  EXPECT_EQ(RemoveRepeatedCharacters("abababx", "ab"), "abx");
  EXPECT_EQ(RemoveRepeatedCharacters("aaaaa", "aa"), "aaa");  // "aaaa" folds once, leaving "aaa"
  EXPECT_EQ(RemoveRepeatedCharacters("abc", ""), "abc");
  EXPECT_EQ(RemoveRepeatedCharacters("", " "), "");
  EXPECT_EQ(RemoveRepeatedCharacters(std::string(100000, ' ') + "x"), " x");
}

TEST(OctetString, LongArgumentsOverflow) {
  const std::string long_text(32768, '-');
  try {
    ReplaceCharacters("abc", long_text, "x");
    FAIL() << "no error";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), 6);
  }
  EXPECT_THROW(RemoveRepeatedCharacters("abc", long_text), MarcError);
}

}  // namespace
}  // namespace marc::recordstore
