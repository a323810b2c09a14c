/*
 * Pins down the edge cases of the string helpers, which work on octets or, where a flag asks for
 * it, on UTF-8 characters. Positions count from 1, and the searches use 0 for not found. Bad or
 * overlong arguments must raise a MarcError, in places with a given number, and a YieldCounter
 * shows how often a search yields while it runs.
 */
#include "recordstore/octet_string.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc::recordstore {
namespace {

// The result is the text before start, the replacement, then what follows the removed octets:
// start 3 and length 2 drop "cd" from "abcdef" and give "abXYef". Length 0 only inserts.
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

// The result is where the last match begins, so "abc" in "abcabc" gives 4. An empty search text,
// one longer than the text and one in another case all give 0.
TEST(Rat, FindsLastExactOccurrence) {
  EXPECT_EQ(Rat("a.b.c", "."), 4);
  EXPECT_EQ(Rat("a.b.c", ""), 0);
  EXPECT_EQ(Rat("", "."), 0);
  EXPECT_EQ(Rat("ab", "abc"), 0);
  EXPECT_EQ(Rat("ABC", "b"), 0);
  EXPECT_EQ(Rat("abcabc", "abc"), 4);
  EXPECT_EQ(Rat("abc", "abc"), 1);
}

// The search tries positions from the end. In "xxxxa" the first try succeeds, one yield; in
// "axxxx" it takes five tries, and as the counter is not reset the total is 6.
TEST(Rat, YieldsOncePerPositionTried) {
  marc::testing::YieldCounter yields;
  EXPECT_EQ(Rat("xxxxa", "a"), 5);
  EXPECT_EQ(yields.count(), 1);
  EXPECT_EQ(Rat("axxxx", "a"), 1);
  EXPECT_EQ(yields.count(), 6);
}

// Text joined by a replacement can match again further left: "aab" with "ab" made "b" becomes
// "ab", then "b". A replacement that holds the search text is still not replaced again in place,
// so "abab" with "ab" made "aab" ends as "aabaab".
TEST(ReplaceCharacters, ScansFromTheEnd) {
  struct Case {
    const char* in;
    const char* remove;
    const char* replacement;
    // Folding also swallows blanks that already stood beside the replaced place: "a  -b" gives "a
    // b".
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
      {"aaab", "ab", "b", false, "b"},
      {"abab", "ab", "aab", false, "aabaab"},  // a replacement that holds the start of a match
      {"xabcab", "abc", "a", false, "xaab"},
      {"CA. CA. 1900", "CA. ", " ", false, "  1900"},
      {"ab", "abc", "x", false, "ab"},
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
  // Only the text to fold is limited in length, as the overflow test shows; the text searched may
  // be much longer.
  EXPECT_EQ(RemoveRepeatedCharacters(std::string(100000, ' ') + "x"), " x");
}

// A search text of 32768 octets is one more than a signed 16-bit integer holds, and it is refused
// even when the text searched has three octets.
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

// The octets behind the lead are not looked at. Continuation octets count as 1 and 0xFF as 4,
// though neither begins a valid sequence, so a walk by these lengths moves on by at least one
// octet.
TEST(Utf8SequenceLength, DecidedByTheLeadOctet) {
  struct Case {
    char lead;
    int want;
  };
  const Case kCases[] = {{'\x00', 1}, {'A', 1},      {'\x7F', 1}, {'\x80', 1}, {'\xBF', 1},
                         {'\xC0', 2}, {'\xDF', 2},   {'\xE0', 3}, {'\xEF', 3}, {'\xF0', 4},
                         {'\xFF', 4}};
  // The octet is printed as a number, since many of these have no readable form as a character.
  for (const auto& c : kCases) EXPECT_EQ(Utf8SequenceLength(c.lead), c.want) << int(c.lead);
}

// A start below 1 is taken as 1, a negative length means the rest of the text, and a start past
// the end gives an empty text.
TEST(SafeMid, OctetsAndCharacters) {
  struct Case {
    const char* source;
    int start;
    int length;
    // This flag decides only how start is counted; the length counts characters whenever utf8 is
    // set.
    bool in_characters;
    bool utf8;
    const char* want;
  };
  const Case kCases[] = {
      {"abcdef", 0, 2, false, false, "ab"},
      {"abcdef", -3, 2, false, false, "ab"},
      {"abcdef", 3, 0, false, false, ""},
      {"abcdef", 3, -1, false, false, "cdef"},
      {"abcdef", 5, 9, false, false, "ef"},
      {"abcdef", 7, 1, false, false, ""},
      {"\xC3\xA9\xC3\xA9" "a", 1, 2, false, false, "\xC3\xA9"},
      {"\xC3\xA9\xC3\xA9" "a", 1, 2, false, true, "\xC3\xA9\xC3\xA9"},
      {"\xC3\xA9" "1\xC3\xA9", 3, 1, true, true, "\xC3\xA9"},   // third character begins at octet 4
      {"\xC3\xA9" "1\xC3\xA9", 4, 1, true, true, ""},
      {"\xC3\xA9" "1\xC3\xA9", 2, 1, false, true, "\xA9"},      // an octet start inside a character
      {"a\xE2\x82", 2, 1, false, true, "\xE2\x82"},             // cut at the end of the text
      {"\xC3\xA9" "abc", 1, -1, false, true, "\xC3\xA9" "abc"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.source) + " @" + std::to_string(c.start));
    EXPECT_EQ(SafeMid(c.source, c.start, c.length, c.in_characters, c.utf8), c.want);
  }
}

// In characters, a count of 0 still gives the last character, while in octets it gives nothing. A
// count beyond the text gives all of it, and a negative one raises error 5.
TEST(SafeRight, CountsCharacterStartsFromTheEnd) {
  EXPECT_EQ(SafeRight("a\xC3\xA9", 1, true), "\xC3\xA9");
  EXPECT_EQ(SafeRight("a\xC3\xA9", 5, true), "a\xC3\xA9");
  EXPECT_EQ(SafeRight("a\xC3\xA9", 0, true), "\xC3\xA9");
  EXPECT_EQ(SafeRight("", 2, true), "");
  EXPECT_EQ(SafeRight("a\xC3\xA9", 1, false), "\xA9");
  EXPECT_EQ(SafeRight("abc", 0, false), "");
  EXPECT_EQ(SafeRight("abc", 9, false), "abc");
  try {
    SafeRight("abc", -1, false);
    FAIL() << "no error";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), 5);
  }
}

TEST(SafeLen, OctetsOrCharacters) {
  EXPECT_EQ(SafeLen("\xC3\xA9" "a", false), 3);
  EXPECT_EQ(SafeLen("\xC3\xA9" "a", true), 2);
  EXPECT_EQ(SafeLen("ab\xC3", true), 3);  // a lone lead octet counts as a character
  EXPECT_EQ(SafeLen("", true), 0);
  EXPECT_EQ(SafeLen("\xF0\x9D\x84\x9E", true), 1);
}

// A result of 0 does not prove the texts equal: it also comes when the first is the beginning of
// the second, as "ab" is of "abc". The other way round the end counts as a difference, so "abc"
// against "" gives 1.
TEST(CLCL, FirstDifference) {
  struct Case {
    const char* first;
    const char* second;
    bool utf8;
    int want;
  };
  const Case kCases[] = {
      {"abc", "abd", false, 3},
      {"ab", "abc", false, 0},
      {"", "abc", false, 0},
      {"abc", "", false, 1},
      {"", "", false, 0},
      {"\xC3\xA9" "a", "\xC3\xA8" "a", false, 2},
      {"\xC3\xA9" "a", "\xC3\xA8" "a", true, 1},   // position of the character, not the octet
      {"x\xC3\xA9", "x\xC3\xA9", true, 0},
      {"xa", "x\xC3\xA9", true, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.first) + "|" + c.second);
    EXPECT_EQ(CLCL(c.first, c.second, c.utf8), c.want);
  }
}

// Only 0 is passed over in favour of the other value; a negative number is compared like any
// other, so -1 and 3 give -1.
TEST(LesserNonZero, ZeroMeansNotFound) {
  EXPECT_EQ(LesserNonZero(0, 0), 0);
  EXPECT_EQ(LesserNonZero(0, 7), 7);
  EXPECT_EQ(LesserNonZero(5, 0), 5);
  EXPECT_EQ(LesserNonZero(5, 3), 3);
  EXPECT_EQ(LesserNonZero(-1, 3), -1);
  EXPECT_EQ(LesserNonZero(4, 4), 4);
}

// Whole copies are cut until none is left at that end, so "ababc" without "ab" is "c".
TEST(RemoveLeadingAndTrailingCharacter, CutRepetitions) {
  EXPECT_EQ(RemoveLeadingCharacter("...abc", "."), "abc");
  EXPECT_EQ(RemoveTrailingCharacter("abc...", "."), "abc");
  EXPECT_EQ(RemoveLeadingCharacter("...", "."), "");
  EXPECT_EQ(RemoveTrailingCharacter("...", "."), "");
  EXPECT_EQ(RemoveLeadingCharacter("abc", "."), "abc");
  EXPECT_EQ(RemoveTrailingCharacter("abc", "."), "abc");
  EXPECT_EQ(RemoveLeadingCharacter("ababc", "ab"), "c");
  EXPECT_EQ(RemoveTrailingCharacter("cabab", "ab"), "c");
  EXPECT_EQ(RemoveTrailingCharacter("a", "abc"), "a");
  EXPECT_EQ(RemoveLeadingCharacter("abc", ""), "abc");  // an empty text to cut ends at once
  EXPECT_EQ(RemoveTrailingCharacter("abc", ""), "abc");
}

// The result has exactly the width asked for, so a longer text loses its front: "12345" at width 3
// is "345". Only the first octet of a longer padding text is used, giving "xxab" and not "xyab".
TEST(LeftPad, PadsOrKeepsTheLastOctets) {
  EXPECT_EQ(LeftPad("7", 3), "007");
  EXPECT_EQ(LeftPad("12345", 3), "345");
  EXPECT_EQ(LeftPad("ab", 4, "xy"), "xxab");
  EXPECT_EQ(LeftPad("ab", 0), "");
  EXPECT_EQ(LeftPadNumber(7, 3), "007");
  EXPECT_EQ(LeftPadNumber(12345, 3), "345");
  EXPECT_EQ(LeftPadNumber(-5, 4, " "), "  -5");
  EXPECT_THROW(LeftPad("7", -1), MarcError);
  EXPECT_THROW(LeftPad("7", 3, ""), MarcError);
  EXPECT_THROW(LeftPadNumber(7, -1), MarcError);
}

// The text is edited in place. The length limit holds even where nothing would be dropped, as with
// 32768 times A.
TEST(KeepOnlyCharacters, DropsOctetsOutsideTheSet) {
  std::string text = "AB-12 x";
  KeepOnlyCharacters(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789- ");
  EXPECT_EQ(text, "AB-12 ");
  std::string long_text(32768, 'A');
  EXPECT_THROW(KeepOnlyCharacters(long_text, "A"), MarcError);
}

// The result runs from the first four digits in a row to the end of the text, so what follows the
// year stays. Without such a run the whole text comes back.
TEST(FindDateInString, FromTheFirstYear) {
  EXPECT_EQ(FindDateInString("c1999."), "1999.");
  EXPECT_EQ(FindDateInString("1999"), "1999");
  EXPECT_EQ(FindDateInString("p. 0123"), "p. 0123");  // a run never starts with 0
  EXPECT_EQ(FindDateInString("199"), "199");
  EXPECT_EQ(FindDateInString(""), "");
  EXPECT_EQ(FindDateInString("ab 10234"), "10234");
  // In 32771 octets the last place where four digits could begin is 32768, past the signed 16-bit
  // limit.
  EXPECT_THROW(FindDateInString(std::string(32771, 'x')), MarcError);
}

// The third argument, 0 or 1, does not change the result. Unlike Rat it does not yield, even
// though it passes the final "a" before it finds "x" at 4.
TEST(RatExtended, SameAsRat) {
  EXPECT_EQ(RatExtended("a.b.c", ".", 1), 4);
  EXPECT_EQ(RatExtended("a.b.c", ".", 0), 4);
  EXPECT_EQ(RatExtended("abc", "", 1), 0);
  marc::testing::YieldCounter yields;
  EXPECT_EQ(RatExtended("xxxxa", "x", 1), 4);
  EXPECT_EQ(yields.count(), 0);
}

}  // namespace
}  // namespace marc::recordstore
