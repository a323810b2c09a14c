/*
 * Checks the functions that supply, read and change the fixed-position text of a MARC leader and
 * 008 field. The tests share no state: each passes literal text in and compares what comes back,
 * and the larger ones loop over a table of cases. Positions count octets from 0, and a range is
 * given as a start and a length. Much of the checking sits at the edges, where a range ends
 * exactly on the last octet, runs one past it, or starts before the text.
 */
#include "recordstore/leader_008.h"

#include <gtest/gtest.h>

#include <string>

#include "util/marc_error.h"

namespace marc::recordstore {
namespace {

// The first six octets are zeros that hold the place of the date. The last four cases fix the
// lookup: a lower-case letter, an unlisted letter, no letter and two letters all give empty text,
// not some default template.
TEST(Default008Template, EveryTemplateAsWrittenOut) {
  struct Case {
    const char* letter;
    const char* want;
  };
  const Case kCases[] = {
      {"A", "000000n| aaannaabn          |n ana     d"},
      {"B", "000000n                      000 0     d"},
      {"D", "000000n                   |   000 0    d"},
      {"F", "000000n           |||            |     d"},
      {"H", "0000000u    8   1001uu   0000000"},
      {"M", "000000n           |||                  d"},
      {"P", "000000n                  |     0       d"},
      {"Q", "000000uuuuuuunk"},
      {"S", "000000n            |         0         d"},
      {"U", "0000000u    0   1001aa   0000000"},
      {"W", "000000aaaaaaaa"},
      {"b", ""},
      {"X", ""},
      {"", ""},
      {"AB", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.letter);
    EXPECT_EQ(Default008Template(c.letter), c.want);
  }
}

// Catches a blank lost or gained in the long runs of blanks, which is hard to see in the full
// strings. The lengths depend on the letter: 40 in general, 32 for H and U, 15 for Q and 14 for W.
TEST(Default008Template, PositionsAndLengths) {
  struct Case {
    const char* letter;
    std::size_t length;
    int position;
    char want;
  };
  const Case kCases[] = {
      {"A", 40, 7, '|'},  {"A", 40, 28, '|'}, {"A", 40, 16, 'b'}, {"A", 40, 33, 'a'},
      {"B", 40, 29, '0'}, {"B", 40, 33, '0'}, {"D", 40, 26, '|'}, {"D", 40, 34, '0'},
      {"F", 40, 20, '|'}, {"F", 40, 33, '|'}, {"H", 32, 12, '8'}, {"H", 32, 21, 'u'},
      {"M", 40, 18, '|'}, {"P", 40, 25, '|'}, {"P", 40, 31, '0'}, {"S", 40, 19, '|'},
      {"S", 40, 29, '0'}, {"U", 32, 12, '0'}, {"U", 32, 20, 'a'}, {"Q", 15, 14, 'k'},
      {"W", 14, 6, 'a'},  {"W", 14, 13, 'a'}, {"B", 40, 39, 'd'},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.letter) + std::to_string(c.position));
    // The view is read after the call has returned, so the template must live in storage that
    // outlasts the call.
    const std::string_view t = Default008Template(c.letter);
    EXPECT_EQ(t.size(), c.length);
    EXPECT_EQ(t[static_cast<std::size_t>(c.position)], c.want);
  }
}

// The second argument is the date wanted and the third the one to fall back on. The date replaces
// the six zeros, so the length stays that of the template: for Q, 6 octets of date and 9 of
// template make 15.
TEST(Default008, DateInFrontOfTheTemplate) {
  EXPECT_EQ(Default008("B", "991231", "260101"), "991231n                      000 0     d");
  EXPECT_EQ(Default008("B", "", "260101"), "260101n                      000 0     d");
  // A date of four digits is neither padded nor used in part; the whole fallback date takes its
  // place.
  EXPECT_EQ(Default008("B", "1999", "260101").substr(0, 6), "260101");
  EXPECT_EQ(Default008("Q", "991231", "260101"), "991231uuuuuuunk");
  EXPECT_EQ(Default008("W", "991231", "260101"), "991231aaaaaaaa");
  // Without a template the result is empty, not a date standing alone.
  EXPECT_EQ(Default008("b", "991231", "260101"), "");
  EXPECT_EQ(Default008("X", "991231", "260101"), "");
}

// Each part is padded with zeros to its width, so March becomes 03. The input stops at seconds, so
// the tenths are 0.
TEST(TransactionStamp, SecondsAndTenths) {
  EXPECT_EQ(TransactionStamp({2026, 3, 4, 5, 6, 7}), "20260304050607.0");
}

// The result where no level applies is one blank, not empty text, so it still fills its one octet
// in the leader.
TEST(NewRecordBibliographicLevel, BlankForTypesWithoutLevel) {
  EXPECT_EQ(NewRecordBibliographicLevel("a", "m"), "m");
  EXPECT_EQ(NewRecordBibliographicLevel("z", "n"), " ");
  EXPECT_EQ(NewRecordBibliographicLevel("u", "m"), " ");
  EXPECT_EQ(NewRecordBibliographicLevel("w", "m"), " ");
  EXPECT_EQ(NewRecordBibliographicLevel("", "m"), " ");
}

// The range is measured against the 24 positions of a leader, not against the text given. So 23
// with length 2 ends at 25 and gives nothing, while 2 with length 5 fits and returns the two
// octets that a four-octet text has there.
TEST(LeaderValue, PositionsOfTheLeader) {
  const std::string leader = "01234nam a2200289 a 4500";
  EXPECT_EQ(LeaderValue(leader, 0, 5), "01234");
  EXPECT_EQ(LeaderValue(leader, 23, 1), "0");
  EXPECT_EQ(LeaderValue(leader, 23, 2), "");
  EXPECT_EQ(LeaderValue(leader, 24, 1), "");
  EXPECT_EQ(LeaderValue(leader, 5, 0), "");
  EXPECT_EQ(LeaderValue("", 0, 1), "");
  EXPECT_EQ(LeaderValue("0123", 2, 5), "23");
  // A negative start and a negative length are tried separately, since each alone must raise the
  // error; a length of 0 does not.
  for (const auto& [pos, len] : {std::pair{-1, 1}, std::pair{0, -1}}) {
    try {
      LeaderValue(leader, pos, len);
      ADD_FAILURE() << "no error";
    } catch (const MarcError& e) {
      EXPECT_EQ(e.number(), 5);
    }
  }
}

// Position 6 may change only to a type of the same group: 'a' to 'm' or 'u' to 'x'. Equal values
// are not enough, as 'z' over 'z' is refused, while a blank type accepts 'z'. A longer value is
// judged by the octet that lands on 6: "cam" at 5 puts 'a' there. The value must also end within
// 24 octets, so "xy" fits at 22 but not at 23.
TEST(LeaderChangeAccepted, TypeOfRecordStaysInItsGroup) {
  struct Case {
    char type;
    int position;
    const char* value;
    bool want;
  };
  const Case kCases[] = {
      {'a', 6, "m", true},  {'a', 6, "u", false}, {'a', 6, "z", false}, {'u', 6, "x", true},
      {'u', 6, "a", false}, {'z', 6, "z", false}, {'q', 6, "a", false}, {' ', 6, "z", true},
      {'a', 5, "cam", true}, {'a', 23, "xy", false}, {'a', 24, "a", false}, {'a', -1, "a", false},
      {'a', 5, "", false},  {'a', 22, "xy", true},
  };
  for (const auto& c : kCases) {
    std::string leader = "00000n    2200000n  4500";
    leader[6] = c.type;
    SCOPED_TRACE(std::string(1, c.type) + " " + std::to_string(c.position) + " " + c.value);
    EXPECT_EQ(LeaderChangeAccepted(leader, c.position, c.value), c.want);
  }
  // A leader of 12 octets is refused even though position 5 lies inside it.
  EXPECT_FALSE(LeaderChangeAccepted("00000nam a22", 5, "c"));
}

// A negative start gives empty text here, where LeaderValue raises an error. The limit is 40
// positions: 38 with length 3 would end at 41 and gives nothing, while a short 008 yields what it
// has within the range.
TEST(Fixed008Value, PositionsOfThe008) {
  const std::string f008 = "991231s1999    nyu           000 0 eng d";
  EXPECT_EQ(Fixed008Value(f008, 7, 4), "1999");
  EXPECT_EQ(Fixed008Value(f008, 39, 1), "d");
  EXPECT_EQ(Fixed008Value(f008, 38, 3), "");
  EXPECT_EQ(Fixed008Value(f008, -1, 2), "");
  EXPECT_EQ(Fixed008Value(f008, 0, 0), "");
  EXPECT_EQ(Fixed008Value("0123", 2, 5), "23");
  EXPECT_EQ(Fixed008Value("0123", 5, 5), "");
}

// With no length passed, the limit is 40 octets. A refused change comes back as no value, which
// callers can tell apart from changed text.
TEST(Changed008Text, OverwritesAndPadsUpToThePosition) {
  const std::string f008 = "991231s1999    nyu           000 0 eng d";
  EXPECT_EQ(Changed008Text(f008, 35, "fre").value(), "991231s1999    nyu           000 0 fre d");
  EXPECT_FALSE(Changed008Text(f008, 38, "eng").has_value());
  EXPECT_FALSE(Changed008Text(f008, 40, "a").has_value());
  EXPECT_FALSE(Changed008Text(f008, -1, "a").has_value());
  EXPECT_FALSE(Changed008Text(f008, 3, "").has_value());
  const std::string holdings = "0000000u    8   1001uu   0000000";
  // A short 008 is padded with blanks so that the value lands at 35.
  EXPECT_EQ(Changed008Text(holdings, 35, "a").value(), holdings + "   a");
  // The value overwrites positions 30 and 31 and adds one octet, so the 32 octets become 33.
  EXPECT_EQ(Changed008Text(holdings, 30, "abc").value(), "0000000u    8   1001uu   00000abc");
}

// The last argument replaces the limit of 40. With 14, two octets at 12 end exactly on the limit
// and three go one past it. Position 35 is refused rather than reached by padding.
TEST(Changed008Text, RefusedPastTheLengthOfThe008) {
  const std::string classification = "910215acaaaaaa";
  EXPECT_EQ(Changed008Text(classification, 12, "bc", false, 14).value(), "910215acaaaabc");
  EXPECT_FALSE(Changed008Text(classification, 12, "bcd", false, 14).has_value());
  EXPECT_FALSE(Changed008Text(classification, 35, "fre", false, 14).has_value());
  // A shorter 008 is still reached through blanks inside the length.
  EXPECT_EQ(Changed008Text("9102", 10, "a", false, 14).value(), "9102      a");
}

// Every length of 008, in every format, and the edges of a range.
TEST(Fixed008RangeProblem, SaysWhichPositionsLiePastTheLength) {
  struct Case {
    int position;
    std::size_t octets;
    const char* format;
    const char* want;
  };
  // The last position is start plus length minus one, so 35 with 3 octets is reported as 35 to 37.
  // The message names the whole range asked for, including any part that fits, as 31 does for H. A
  // single position takes the singular wording, and A and B add no kind of record.
  const Case kCases[] = {
      {35, 3, "W", "Field 008 positions 35 to 37 lie past the 14 octets of an 008 in a classification record"},
      {12, 2, "W", ""},
      {14, 1, "W", "Field 008 position 14 lies past the 14 octets of an 008 in a classification record"},
      {13, 2, "Q", ""},
      {14, 2, "Q", "Field 008 positions 14 to 15 lie past the 15 octets of an 008 in a community-information record"},
      {31, 1, "H", ""},
      {31, 2, "H", "Field 008 positions 31 to 32 lie past the 32 octets of an 008 in a holdings record"},
      {37, 3, "B", ""},
      {38, 3, "B", "Field 008 positions 38 to 40 lie past the 40 octets of an 008"},
      {40, 1, "A", "Field 008 position 40 lies past the 40 octets of an 008"},
      {-1, 1, "W", ""},  // refused without a word
      {20, 0, "W", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.position));
    EXPECT_EQ(Fixed008RangeProblem(c.position, c.octets, c.format), c.want);
  }
}

// Blanks in front of the lost text are kept and those after it dropped, so a cut that removes only
// blanks counts as no loss.
TEST(Cut008Loss, TheTextCutUpToItsLastOctetThatIsNotABlank) {
  EXPECT_EQ(Cut008Loss("910215acaaaaaa  xx  ", 14), "  xx");
  EXPECT_EQ(Cut008Loss("910215acaaaaaa      ", 14), "");
  EXPECT_EQ(Cut008Loss("910215acaaaaaa", 14), "");
  EXPECT_EQ(Cut008Loss("9102", 14), "");
  EXPECT_EQ(Cut008Loss("910215acaaaaaaz", 14), "z");
}

// Each leftover octet of a partly overwritten character becomes one blank, so the text stays valid
// UTF-8 and later positions do not move. The two-octet character lies at 2 to 3 and the
// three-octet one at 5 to 7: writing at 6 leaves 5 and 7 to be blanked.
TEST(Changed008Text, BlanksTheCharactersItOverwritesInPartInUtf8) {
  // "s1" then a character of two octets (U+01FE) and one of three (U+20AC).
  const std::string text = "s1\xC7\xBE" "5\xE2\x82\xAC" "6";
  struct Case {
    int position;
    const char* value;
    std::string want;
  };
  // Literals are split after an escape such as \xBE because a following 5 would otherwise be read
  // as another hex digit of it.
  const Case cases[] = {
      {0, "xyz", "xyz\x20" "5\xE2\x82\xAC" "6"},           // ends inside the first
      {3, "x", "s1\x20x5\xE2\x82\xAC" "6"},                // begins inside it
      {6, "x", "s1\xC7\xBE" "5\x20x\x20" "6"},             // inside the second
      {2, "ab", "s1ab5\xE2\x82\xAC" "6"},                   // over the first whole
      {5, "\xC3\xA9", "s1\xC7\xBE" "5\xC3\xA9\x20" "6"},  // a character over part of one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(Changed008Text(text, c.position, c.value, true).value(), c.want);
  }
  // Counted in octets as before, and left as they are outside UTF-8.
  EXPECT_EQ(Changed008Text(text, 0, "xyz").value(), "xyz\xBE" "5\xE2\x82\xAC" "6");
}

}  // namespace
}  // namespace marc::recordstore
