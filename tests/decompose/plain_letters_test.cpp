// Plain-letter substitutes and the removal of diacritics.

#include <gtest/gtest.h>

#include <string>

#include "decompose/decompose.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc {
namespace {

// Checks two operations of Utf8MarcRecordClass that turn text into plain letters:
// SubstituteRegularCharacters, which puts plain letters in place of special ones, and
// RemoveDiacritics, which drops combining marks. Both must pass ill-formed octets through without
// losing what follows them. The first must also yield a set number of times for a given text. The
// last test chains decomposition and removal, the order that turns accented letters into plain
// ones.
struct Case {
  const char* name;
  std::string input;
  std::string want;
};

TEST(SubstituteRegularCharacters, Table) {
  // Results do not always keep the case of the input: capital schwa gives a small e, and turned h
  // a capital H. In the row with C6 C6 80, the first lead octet has no continuation and stays
  // alone, and the search resumes at the very next octet, so C6 80 still gives b.
  const Case kCases[] = {
      {"empty", "", ""},
      {"four characters", "a\xC6\x80" "c\xC5\x8A", "abcN"},
      {"bar l", "\xC6\x9A", "l"},
      {"DZ caron", "\xC7\x84", "Dz"},
      {"ts digraph", "\xCA\xA6", "ts"},
      {"hv", "\xC6\x95", "hv"},
      {"eng small", "\xC5\x8B", "n"},
      {"capital schwa gives small e", "\xC6\x8F", "e"},
      {"capital turned m gives small m", "\xC6\x9C", "m"},
      {"U diaeresis macron gives small u", "\xC7\x95", "u"},
      {"turned h gives capital H", "\xC9\xA5", "H"},
      {"closed reversed open e gives E", "\xCA\x9A", "E"},
      {"q hook gives Q", "\xCA\xA0", "Q"},
      {"small capital G", "\xC9\xA2", "G"},
      {"small capital L", "\xCA\x9F", "L"},
      {"ezh", "\xC6\xB7", "J"},
      {"ezh caron small", "\xC7\xAF", "j"},
      {"dental click", "\xC7\x80", "c"},
      {"lateral click", "\xC7\x81", "x"},
      {"retroflex click", "\xC7\x83", "q"},
      {"alveolar click has no row", "\xC7\x82", "\xC7\x82"},
      {"two with stroke", "\xC6\xBB", "2"},
      {"O horn", "\xC6\xA0", "O"},
      {"last row", "\xCA\xAF", "h"},
      {"first after the table", "\xCA\xB0", "\xCA\xB0"},
      {"gap inside the table", "\xC6\x84", "\xC6\x84"},
      {"Latin-1 letter stays", "\xC3\xA9", "\xC3\xA9"},
      {"Latin Extended-A letter stays", "\xC4\x81", "\xC4\x81"},
      {"Latin Extended Additional stays", "\xE1\xB8\x80", "\xE1\xB8\x80"},
      {"in a text", "\x1F" "aN\xC7\x83" "amib\xC9\x99", "\x1F" "aNqamibe"},
      // Ill-formed octets stay, and do not swallow what follows.
      {"lead octet before ASCII", "\xC6" "A", "\xC6" "A"},
      {"stray continuation after a letter", "\xC6\x80\x80", "b\x80"},
      {"lead octet before a letter", "\xC6\xC6\x80", "\xC6" "b"},
      {"beyond U+FFFF", "\xF0\x9D\x90\x80", "\xF0\x9D\x90\x80"},
  };
  Utf8MarcRecordClass record;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record.SubstituteRegularCharacters(c.input), c.want);
  }
}

TEST(SubstituteRegularCharacters, YieldsOncePerCharacterAndOnceMore) {
  struct YieldCase {
    const char* name;
    std::string input;
    int yields;
  };
  // Stray continuation octets count with the character before them: a, 80, 80, b makes two steps
  // and the one extra, 3 in all. At the start of a text there is no character to join, so 80 is a
  // step of its own and 80, a gives 3 as well.
  const YieldCase kCases[] = {
      {"empty", "", 1},
      {"three ASCII", "abc", 4},
      {"two letters of two octets", "\xC6\x80\xC3\xA9", 3},
      {"three octets", "\xE2\x80\x94", 2},
      {"stray continuation inside", "a\x80\x80" "b", 3},
      {"stray continuation first", "\x80" "a", 3},
  };
  Utf8MarcRecordClass record;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new counter for each row, made before the call, keeps the counts of different rows apart.
    marc::testing::YieldCounter counter;
    record.SubstituteRegularCharacters(c.input);
    EXPECT_EQ(counter.count(), c.yields);
  }
}

TEST(RemoveDiacritics, Table) {
  // Marks of category Mn go, while those of Mc and Me stay. A precomposed letter holds no separate
  // mark and stays too. In E0 CC 81 the lead octet is cut short and kept, and the acute behind it
  // is still recognized and removed.
  const Case kCases[] = {
      {"empty", "", ""},
      {"e and acute", "e\xCC\x81", "e"},
      {"precomposed stays", "\xC3\xA9", "\xC3\xA9"},
      {"several marks", "a\xCC\x88\xCC\x84" "b\xCC\xB2", "ab"},
      {"Hebrew point", "\xD7\xA9\xD6\xB0", "\xD7\xA9"},
      {"Devanagari vowel sign, Mc, stays", "\xE0\xA4\x95\xE0\xA4\xBF", "\xE0\xA4\x95\xE0\xA4\xBF"},
      {"enclosing circle, Me, stays", "A\xE2\x83\x9D", "A\xE2\x83\x9D"},
      {"ligature half mark", "t\xEF\xB8\xA0s\xEF\xB8\xA1", "ts"},
      {"ideographic tone mark", "\xE3\x80\xAA", ""},
      {"no category stays", "\xC8\xA0", "\xC8\xA0"},  // U+0220, later than Unicode 3.0
      {"beyond U+FFFF stays", "\xF0\x9D\x85\xA7", "\xF0\x9D\x85\xA7"},
      // Ill-formed octets stay one by one and swallow nothing.
      {"lead octet before ASCII", "\xCD" "A", "\xCD" "A"},
      {"lead octet before a mark", "\xE0\xCC\x81", "\xE0"},
      {"stray continuation", "a\x81", "a\x81"},
      {"lone lead octet at the end", "e\xCC", "e\xCC"},
  };
  Utf8MarcRecordClass record;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record.RemoveDiacritics(c.input), c.want);
  }
}

TEST(RemoveDiacritics, AfterDecompositionGivesPlainLetters) {
  Utf8MarcRecordClass record;
  // Starts as false so that the true expected below can come only from the call.
  bool changed = false;
  const std::string decomposed =
      record.DecomposeUnicodeCharactersInString("Dvo\xC5\x99\xC3\xA1k, Anton\xC3\xADn", changed);
  EXPECT_TRUE(changed);
  // Decomposition has to come first: RemoveDiacritics alone would leave the three precomposed
  // letters as they are. Once C3 A1 has become a, CC 81, the mark can be dropped and the a
  // remains.
  EXPECT_EQ(record.RemoveDiacritics(decomposed), "Dvorak, Antonin");
}

}  // namespace
}  // namespace marc
