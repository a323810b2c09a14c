#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "convert/convert.h"
#include "convert/convert_internal.h"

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

// Where the data's characters, blanks and escape sequences stand: an octet
// 20 is a blank where it is a character of its own (in a set that has no
// blank too, but not in one that reads it as a letter), three octets 20 are
// one in the East Asian set (one or two are where they are left over), and
// the octets 20 of an East Asian character or of an escape sequence are none.
// 21 30 34 is U+4E2D, 21 23 20 U+3000.
TEST(Marc8DataBeginnings, TellsCharactersFromBlanksAndEscapeSequences) {
  struct Case {
    const char* name;
    std::string data;
    std::size_t first_character;
    std::size_t opening_blank;  // the last blank in front of it
    std::size_t opening_blank_end;
    std::size_t last_character_end;
    std::size_t closing_blank;  // the first blank behind it
    std::size_t escapes;
    const char* set = "M";
  };
  const Case kCases[] = {
      {"empty", "", 0, kNone, kNone, 0, kNone, 0},
      {"blanks alone", "  ", 2, 1, 2, 0, 0, 0},
      {"Basic Latin", " x ", 1, 0, 1, 2, 2, 0},
      {"ideographic space ending the data", "\x1B$1!04!# ", 3, kNone, kNone, 9, kNone, 1},
      {"ideographic space behind a reference", "\x1B$1&#x0041;!# ", 3, kNone, kNone, 14, kNone, 1},
      {"three octets 20 behind the last character", "\x1B$1!04   ", 3, kNone, kNone, 6, 6, 1},
      {"two octets 20 left over", "\x1B$1!04  ", 3, kNone, kNone, 6, 6, 1},
      {"three octets 20 in front of the first character", "\x1B$1   !04", 6, 3, 6, 9, kNone, 1},
      {"an escape that takes two blanks", "x\x1B(Ny\x1B  ", 0, kNone, kNone, 5, kNone, 2},
      {"Greek with blanks at both edges", "  \x1B(S  ab  \x1B(B  ", 7, 6, 7, 9, 9, 2},
      {"blanks in the superscripts", "\x1Bp  1", 4, 3, 4, 5, kNone, 1},
      {"octets 20 of Extended Latin read into G0", "x\x1B(!E  ", 0, kNone, kNone, 1, 5, 1},
      {"octets 20 it reads as letters in the variant V", "x\x1B(!E  ", 0, kNone, kNone, 7, kNone, 1, "V"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Marc8DataBeginnings data(c.data, c.set);
    EXPECT_EQ(data.FirstCharacterStart(), c.first_character);
    std::size_t end = 0;
    EXPECT_EQ(data.LastOpeningBlank(end), c.opening_blank);
    EXPECT_EQ(end, c.opening_blank_end);
    EXPECT_EQ(data.LastCharacterEnd(), c.last_character_end);
    EXPECT_EQ(data.FirstClosingBlank(), c.closing_blank);
    EXPECT_EQ(data.EscapeSequences().size(), c.escapes);
  }
}

// Each escape sequence as the reader reads it, whether the sets it leaves
// in force are other than the default ones, and whether it brings Basic
// Latin back whatever was in force in front of it (an escape octet the
// reader reads no designation behind leaves the sets as they were).
TEST(Marc8DataBeginnings, ReadsEachEscapeSequence) {
  const Marc8DataBeginnings data("x\x1B(S\x1B(B\x1B  \x1B\x1Bs\x1B", "M");
  const std::span<const Marc8DataBeginnings::EscapeSequence> escapes = data.EscapeSequences();
  struct Want {
    std::size_t start;
    std::size_t end;
    bool other_sets;
    bool to_basic_latin;
  };
  const Want kWant[] = {{1, 4, true, false},   {4, 7, false, true},   {7, 10, true, false},
                        {10, 11, true, false}, {11, 13, false, true}, {13, 14, false, false}};
  ASSERT_EQ(escapes.size(), std::size(kWant));
  for (std::size_t i = 0; i < escapes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(escapes[i].start, kWant[i].start);
    EXPECT_EQ(escapes[i].end, kWant[i].end);
    EXPECT_EQ(escapes[i].other_sets, kWant[i].other_sets);
    EXPECT_EQ(escapes[i].to_basic_latin, kWant[i].to_basic_latin);
  }
}

// What the reader gives from a place on, in the sets in force there.
TEST(Marc8DataBeginnings, ReadsFromAPlaceInTheSetsInForceThere) {
  const Marc8DataBeginnings data("\x1B(S a\x1B(B b", "M");
  EXPECT_EQ(data.Utf8From(3), " \xCE\xB1 b");
  EXPECT_EQ(data.Utf8From(4), "\xCE\xB1 b");
  EXPECT_EQ(data.Utf8From(8), " b");
  EXPECT_EQ(data.Utf8From(0), " \xCE\xB1 b");
}

TEST(Marc8OpeningEscapesEnd, EndsBehindTheEscapeSequencesThatOpenTheData) {
  struct Case {
    const char* name;
    std::string data;
    std::size_t want;
  };
  const Case kCases[] = {
      {"none", "x\x1B(S", 0},
      {"empty", "", 0},
      {"one", "\x1B(S x", 3},
      {"two in a row", "\x1B(S\x1B" "b x", 5},
      {"one that takes two blanks", "\x1B  x", 3},
      {"an escape octet alone", "\x1B", 1},
      {"the East Asian set", "\x1B$1!04", 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Marc8OpeningEscapesEnd(c.data), c.want);
  }
}


TEST(Marc8DesignationLength, TakesTheGraphicOctetsOfOneDesignation) {
  struct Case {
    std::string after;
    std::size_t want;
  };
  const Case kCases[] = {
      {"", 0},        {"\x1F" "a", 0}, {"\x7F", 0},     {"\xE6", 0},      {"s", 1},      {"sx", 1},
      {"g(", 1},      {"b", 1},       {"p1", 1},        {"(B", 2},         {"(Bx", 2},    {"(", 1},
      {"(\x1F", 1},   {")E", 2},      {"(!E", 3},       {")!Ex", 3},       {"(!", 2},     {"$1", 2},
      {"$1!", 2},     {"$,1", 3},     {"$)1", 3},       {"$-1", 3},        {"$,", 2},     {"$", 1},
      {"$\x1B", 1},   {"  x", 2},     {"\x1B(B", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.after));
    EXPECT_EQ(Marc8DesignationLength(c.after), c.want);
    Marc8Codes codes;
    EXPECT_EQ(ReadDesignation(c.after, codes), c.want);
  }
}

TEST(Marc8EdgesHoldNoBlank, ToldFromTheEscapeSequencesAndTheOctetsBesideThem) {
  struct Case {
    const char* name;
    std::string data;
    bool want;
  };
  const Case kCases[] = {
      {"Greek between escapes", "\x1B(Sab\x1B(B", true},
      {"a blank behind the opening escape", "\x1B(S ab\x1B(B", false},
      {"a blank in front of the closing escape", "\x1B(Sab \x1B(B", false},
      {"an East Asian space in front of the closing escape", "\x1B$1!04!# \x1B(B", true},
      {"an East Asian space behind the opening escape", "\x1B$1!# !04\x1B(B", true},
      {"three octets 20 in the East Asian set", "\x1B$1!04   \x1B(B", false},
      {"the East Asian set left by a designation into G1", "\x1B$1\x1B)!E!04!# \x1B(B", true},
      {"the East Asian set replaced in G0", "\x1B$1!04\x1B(Sa \x1B(B", false},
      {"a reference among East Asian characters", "\x1B$1&#x41;!# \x1B(B", false},
      {"escape sequences alone", "\x1B(S\x1B(B", true},
      {"no escape, letters at both ends", "abc", true},
      {"an escape sequence that takes a blank", "\x1B  x", true},
      {"a delimiter in the data", "\x1B(Sa\x1F" "bc\x1B(B", false},
      {"a closing escape without blanks", "x\x1B(S", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Marc8EdgesHoldNoBlank(c.data), c.want);
  }
}

TEST(Marc8EdgesHoldNoBlank, NeverSaysSoWhereTheReadingFindsABlankAtAnEdge) {
  // Every row of up to four pieces: escape sequences, blanks, East Asian
  // characters and spaces, letters, references. Where the escape sequences
  // tell that no edge holds a blank, the data read finds none there.
  const std::string pieces[] = {"\x1B(S", "\x1B$1", "\x1B(B", "\x1Bs", "\x1B)!E", "\x1B$)1", "\x1B", " ",
                                "  ",      "   ",     "!04",    "!# ",   "a",        "&#x41;", "\xE6"};
  std::size_t told = 0;
  const auto check = [&told](const std::string& data) {
    if (!Marc8EdgesHoldNoBlank(data)) return;
    ++told;
    const Marc8DataBeginnings beginnings(data, "M");
    std::size_t end = 0;
    EXPECT_EQ(beginnings.LastOpeningBlank(end), kNone) << ::testing::PrintToString(data);
    EXPECT_EQ(beginnings.FirstClosingBlank(), kNone) << ::testing::PrintToString(data);
  };
  for (const std::string& a : pieces) {
    check(a);
    for (const std::string& b : pieces) {
      check(a + b);
      for (const std::string& c : pieces) {
        check(a + b + c);
        for (const std::string& d : pieces) check(a + b + c + d);
      }
    }
  }
  EXPECT_GT(told, 10000u);
}

}  // namespace
}  // namespace marc::convert
