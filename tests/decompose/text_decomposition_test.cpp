// The decomposition of a whole text, and every character of the decomposed
// blocks against Python's normalization form D of Unicode 3.2.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "decompose/decompose.h"
#include "decompose/decompose_internal.h"
#include "decompose/one_character_table.h"
#include "decompose/text_walk.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "python_oracle.h"

namespace marc {
namespace {

using marc::testing::Utf8Of;

struct Case {
  const char* name;
  std::string input;
  std::string want;
  bool changed;
};

TEST(DecomposeUnicodeCharactersInString, Table) {
  const Case kCases[] = {
      {"empty", "", "", false},
      {"ASCII only", "\x1F" "aPlain text, 1999.", "\x1F" "aPlain text, 1999.", false},
      {"A ring in a subfield", "\x1F" "a\xC3\x85ngstr\xC3\xB6m", "\x1F" "aA\xCC\x8Angstro\xCC\x88m",
       true},
      {"two adjacent letters", "ab\xC3\xA9\xC3\xA8", "abe\xCC\x81" "e\xCC\x80", true},
      {"soft hyphen removed", "co\xC2\xAD" "operate", "cooperate", true},
      {"three octets and two", "\xE1\xBA\xA0\xC3\xA0", "A\xCC\xA3" "a\xCC\x80", true},
      {"already decomposed", "e\xCC\x81", "e\xCC\x81", false},
      {"Greek and CJK stay", "\xCE\xAC \xE6\x9D\xB1", "\xCE\xAC \xE6\x9D\xB1", false},
      // Mend: the alveolar click stays a letter; no delimiter comes in.
      {"alveolar click", "\x1F" "a!X\xC7\x82" "oo", "\x1F" "a!X\xC7\x82" "oo", false},
      // Ill-formed octets and characters beyond U+FFFF pass as they are.
      {"lone lead octet at the end", "abc\xC3", "abc\xC3", false},
      {"lead octet before ASCII", "\xC3" "Abc", "\xC3" "Abc", false},
      {"stray continuation after a letter", "\xC3\xA9\xA9", "e\xCC\x81\xA9", true},
      {"truncated before a letter", "\xE1\xB8\xC3\xA9", "\xE1\xB8" "e\xCC\x81", true},
      {"overlong form", "\xC1\xA9\xE0\x83\xA9", "\xC1\xA9\xE0\x83\xA9", false},
      {"encoded surrogate", "\xED\xA0\x80", "\xED\xA0\x80", false},
      {"beyond U+FFFF", "\xF0\x9D\x90\x80\xC3\xA9", "\xF0\x9D\x90\x80" "e\xCC\x81", true},
      // A soft hyphen removed between a lead octet and continuation octets
      // does not make them one character.
      {"a removal joins nothing up", "\xE1\xC2\xAD\xB8\x80", "\xE1\xB8\x80", true},
  };
  Utf8MarcRecordClass record;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    bool changed = !c.changed;
    EXPECT_EQ(record.DecomposeUnicodeCharactersInString(c.input, changed), c.want);
    EXPECT_EQ(changed, c.changed);
  }
}

TEST(DecomposeText, LeavesTheOutputAloneWhenNothingChanges) {
  std::string out = "untouched";
  EXPECT_FALSE(decompose::DecomposeText("plain", out));
  EXPECT_EQ(out, "untouched");
  EXPECT_TRUE(decompose::DecomposeText("\xC3\xBC" "ber", out));
  EXPECT_EQ(out, "u\xCC\x88" "ber");
}

// A caller may hold on to some characters: they stay, octet for octet, and
// the rest is replaced as ever.
TEST(DecomposeText, KeepsWhatTheCallerHoldsOnTo) {
  const auto keep_eszett = [](std::string_view character) { return character == "\xC3\x9F"; };
  std::string out = "untouched";
  EXPECT_FALSE(decompose::DecomposeText("Stra\xC3\x9F" "e", out, keep_eszett));
  EXPECT_EQ(out, "untouched");
  EXPECT_TRUE(decompose::DecomposeText("\xC3\x9F\xC3\xA9\xE2\x80\x93\xC3\x9F", out, keep_eszett));
  EXPECT_EQ(out, "\xC3\x9F" "e\xCC\x81-\xC3\x9F");
  EXPECT_TRUE(decompose::DecomposeText("Stra\xC3\x9F" "e", out));
  EXPECT_EQ(out, "Strasse");
}

// Texts are read sixteen and eight octets at a time, the last octets of a
// text as its last eight, and a short text octet by octet: a replaced
// character at every place of ASCII texts of every length up to past two
// sixteens, and the ASCII around it, come out whole.
const std::string kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::size_t kLongestText = 40;

TEST(DecomposeText, ALetterAtEveryPlaceOfTextsOfEveryLength) {
  const std::string& letters = kLetters;
  std::string out;
  for (std::size_t size = 0; size <= kLongestText; ++size) {
    for (std::size_t place = 0; place <= size; ++place) {
      SCOPED_TRACE(std::to_string(size) + " " + std::to_string(place));
      const std::string front = letters.substr(0, place);
      const std::string back = letters.substr(place, size - place);
      ASSERT_TRUE(decompose::DecomposeText(front + "\xC3\xA9" + back, out));
      EXPECT_EQ(out, front + "e\xCC\x81" + back);
      // Behind a character without a row, which is copied as it stands.
      ASSERT_TRUE(decompose::DecomposeText(front + "\xCE\xB1\xC5\x9F" + back, out));
      EXPECT_EQ(out, front + "\xCE\xB1s\xCC\xA7" + back);
      // Ahead of one: the ASCII in between and the character itself stay.
      ASSERT_TRUE(decompose::DecomposeText("\xE1\xBB\x87" + front + "\xE6\x9D\xB1" + back, out));
      EXPECT_EQ(out, "e\xCC\x82\xCC\xA3" + front + "\xE6\x9D\xB1" + back);
      // Behind another replaced letter and the ASCII between them.
      ASSERT_TRUE(decompose::DecomposeText("\xC3\xBC" + front + "\xC3\xA9" + back, out));
      EXPECT_EQ(out, "u\xCC\x88" + front + "e\xCC\x81" + back);
      out = "untouched";
      EXPECT_FALSE(decompose::DecomposeText(front + "\xCE\xB1" + back, out));
      EXPECT_EQ(out, "untouched");
    }
  }
}

// DecomposeInto of `text` into room of exactly the size it may write, on
// the heap so that a write past it is caught; nothing when no character is
// replaced. Read ahead, the text must be followed by sixteen octets.
std::optional<std::string> DecomposedInto(std::string_view text, bool read_ahead = false) {
  const std::size_t from = decompose::NextNonAscii(text, 0);
  if (from == text.size()) return std::nullopt;
  std::vector<char> room(decompose::DecompositionRoom(text.size()));
  const std::size_t length = decompose::DecomposeInto(text, from, room.data(), read_ahead);
  if (length == decompose::kNothingReplaced) return std::nullopt;
  EXPECT_LE(length, text.size() * decompose::kReplacementGrowth);
  return std::string(room.data(), length);
}

const Case kTextCases[] = {
      {"every character replaced", "\xC3\xA9\xC3\xA8\xC3\xBC\xC3\xA7", "e\xCC\x81" "e\xCC\x80" "u\xCC\x88" "c\xCC\xA7",
       true},
      // Five octets for two, the most the table gives, many times over.
      {"longest replacements", "\xC7\xAC\xC7\xAC\xC7\xAC\xC7\xAC\xC7\xAC",
       "O\xCC\xA8\xCC\x84" "O\xCC\xA8\xCC\x84" "O\xCC\xA8\xCC\x84" "O\xCC\xA8\xCC\x84" "O\xCC\xA8\xCC\x84", true},
      {"removals only", "\xC2\xAD\xC2\xAD\xC2\xAD", "", true},
      {"trade mark and ellipsis", "a\xC2\x99\xE2\x80\xA6", "a[TM]...", true},
      {"Greek run then a letter", "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5 \xC3\xA9", "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5 e\xCC\x81",
       true},
      {"letter then a CJK run", "\xC3\xA9\xE6\x9D\xB1\xE4\xBA\xAC\xE5\xA4\xA7", "e\xCC\x81\xE6\x9D\xB1\xE4\xBA\xAC\xE5\xA4\xA7", true},
      {"letter then a character of four octets at the end", "\xC3\xA9\xF0\x9D\x90\x80", "e\xCC\x81\xF0\x9D\x90\x80", true},
      {"letter then a cut character at the end", "\xC3\xA9\xE6\x9D", "e\xCC\x81\xE6\x9D", true},
      {"letter then a lone lead octet at the end", "\xC3\xA9\xC3", "e\xCC\x81\xC3", true},
      {"Latin letter of three octets cut short", "\xC3\xA9\xE1\xBB", "e\xCC\x81\xE1\xBB", true},
      {"dash cut short", "\xE2\x80", "\xE2\x80", false},
      {"characters of three octets without a row", "\xE1\xB4\x80\xE2\x81\x80\xE1\xBC\x80", "\xE1\xB4\x80\xE2\x81\x80\xE1\xBC\x80", false},
      {"last punctuation with a row and the next", "\xE2\x80\xA6\xE2\x80\xA7", "...\xE2\x80\xA7", true},
      {"continuation octets alone", "\x80\xBF\xA9" "abc", "\x80\xBF\xA9" "abc", false},
      {"letters to replace only past the first high octets", "\xCE\xB1\xCE\xB2 abc \xC3\xBC",
       "\xCE\xB1\xCE\xB2 abc u\xCC\x88", true},
      {"soft hyphen at the end of a long text", "abcdefghijklmnop\xC2\xAD", "abcdefghijklmnop", true},
};

TEST(DecomposeText, Table) {
  for (const auto& c : kTextCases) {
    SCOPED_TRACE(c.name);
    // An output holding a longer earlier result is cut to this one.
    std::string out(100, '#');
    EXPECT_EQ(decompose::DecomposeText(c.input, out), c.changed);
    EXPECT_EQ(out, c.changed ? c.want : std::string(100, '#'));
  }
}

TEST(DecomposeInto, Table) {
  for (const auto& c : kTextCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecomposedInto(c.input), c.changed ? std::optional<std::string>(c.want) : std::nullopt);
  }
}

// DecomposedInto of `text` read ahead, followed by ASCII octets that a run
// read past its end would take in.
std::optional<std::string> DecomposedReadAhead(const std::string& text) {
  const std::string ahead = text + std::string(16, 'x');
  return DecomposedInto(std::string_view(ahead.data(), text.size()), true);
}

// A replaced letter at every place of ASCII texts of every length, written
// into room of exactly the size it may take, read to the text's end and
// read ahead.
TEST(DecomposeInto, ALetterAtEveryPlaceOfTextsOfEveryLength) {
  const std::string& letters = kLetters;
  for (const bool read_ahead : {false, true}) {
    const auto decomposed_into = [read_ahead](const std::string& text) {
      return read_ahead ? DecomposedReadAhead(text) : DecomposedInto(text);
    };
    for (std::size_t size = 0; size <= kLongestText; ++size) {
      for (std::size_t place = 0; place <= size; ++place) {
        SCOPED_TRACE(std::to_string(size) + " " + std::to_string(place) + (read_ahead ? " read ahead" : ""));
        const std::string front = letters.substr(0, place);
        const std::string back = letters.substr(place, size - place);
        EXPECT_EQ(decomposed_into(front + "\xC3\xA9" + back), front + "e\xCC\x81" + back);
        EXPECT_EQ(decomposed_into(front + "\xCE\xB1\xC5\x9F" + back), front + "\xCE\xB1s\xCC\xA7" + back);
        EXPECT_EQ(decomposed_into("\xE1\xBB\x87" + front + "\xE6\x9D\xB1" + back),
                  "e\xCC\x82\xCC\xA3" + front + "\xE6\x9D\xB1" + back);
        EXPECT_EQ(decomposed_into("\xC3\xBC" + front + "\xC3\xA9" + back), "u\xCC\x88" + front + "e\xCC\x81" + back);
        // A run of letters, replaced or not, of two octets and of three,
        // whose octets not ASCII follow each other across sixteen-octet steps.
        EXPECT_EQ(decomposed_into(front + "\xD0\x9C\xC3\xA9\xD0\xBE\xE1\xBB\x87\xD1\x81\xC3\xBC\xCE\xB1" + back),
                  front + "\xD0\x9C" "e\xCC\x81" "\xD0\xBE" "e\xCC\x82\xCC\xA3" "\xD1\x81" "u\xCC\x88" "\xCE\xB1" + back);
        EXPECT_EQ(decomposed_into(front + "\xCE\xB1" + back), std::nullopt);
        // Letters of five octets replaced for two, the most room a text takes.
        std::string longest;
        std::string longest_want;
        for (std::size_t i = 0; i < size; ++i) {
          longest += "\xC7\xAC";
          longest_want += "O\xCC\xA8\xCC\x84";
        }
        EXPECT_EQ(decomposed_into(longest + front), size == 0 ? std::nullopt : std::optional(longest_want + front));
      }
    }
  }
}

// DecomposeText's walk, character by character, and what DecomposeInto
// gives of the same text, which writes a character of two octets whole
// from a table of its own: both the same, or both nothing replaced.
std::optional<std::string> DecomposedByTheWalk(std::string_view text) {
  std::string out;
  if (!decompose::DecomposeText(text, out)) return std::nullopt;
  return out;
}

// The places a character stands in a text: alone, behind ASCII of every
// length up to past two sixteens, ahead of ASCII, between replaced
// letters, behind a character without a row, and cut at the text's end.
std::vector<std::string> TextsAround(const std::string& character) {
  std::vector<std::string> texts = {
      character,
      character + character,
      character + "abc",
      "\xC3\xA9" + character + "\xC3\xA9",
      "\xCE\xB1" + character + "\xCE\xB1",
      "\xE1\xBB\x87" + character + "x\xE2\x80\x94",
      character.substr(0, 1),
      "abcdefghij" + character.substr(0, 1),
      character.substr(0, 1) + "\xC3\xA9",
  };
  for (std::size_t size = 0; size <= kLongestText; ++size) {
    texts.push_back(kLetters.substr(0, size) + character);
    texts.push_back(kLetters.substr(0, size) + character + kLetters.substr(0, 3));
  }
  return texts;
}

// What may follow a text read ahead: octets that a character or a run of
// ASCII read past the text's end would take in, and letters to replace
// that a walk going on at the end would replace.
const std::string kOctetsAfter[] = {
    std::string(16, '\xA9'),
    std::string(16, 'x'),
    "xyz\xC3\xA9" + std::string(11, 'x'),
    "\xA9" + std::string(15, 'x'),
    "\xC3\xA9" + std::string(14, 'x'),
    "\xE1\xB8\x80" + std::string(13, 'x'),
};

// Each text is read from a longer one that goes on with a continuation
// octet, which a character read past the text's end would take in, and
// read ahead followed by each of kOctetsAfter.
void ExpectTheWalkOf(const std::string& character) {
  for (const std::string& whole : TextsAround(character)) {
    const std::string longer = whole + "\xA9\xA9";
    const std::string_view text(longer.data(), whole.size());
    const std::optional<std::string> want = DecomposedByTheWalk(text);
    const auto expect = [&](const std::optional<std::string>& got, const char* how) {
      if (got == want) return true;
      ADD_FAILURE() << "text " << ::testing::PrintToString(whole) << " gives "
                    << ::testing::PrintToString(got) << " " << how << ", the walk "
                    << ::testing::PrintToString(want);
      return false;
    };
    if (!expect(DecomposedInto(text), "read to its end")) return;
    for (const std::string& after : kOctetsAfter) {
      const std::string ahead = whole + after;
      if (!expect(DecomposedInto(std::string_view(ahead.data(), whole.size()), true), "read ahead")) return;
    }
  }
}

// Every lead octet of two from C0 to DF with every second octet, the
// continuation octets (which make the characters of two octets, or pairs
// that begin none from C0 and C1) and the others (which end the lead octet
// alone), and every other high octet before a continuation octet.
TEST(DecomposeInto, EveryPairOfOctetsAsTheWalkGivesIt) {
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    for (unsigned second = 0x00; second <= 0xFF; ++second) {
      if ((lead < 0xC0 || lead > 0xDF) && (second < 0x80 || second > 0xBF)) continue;
      SCOPED_TRACE(::testing::Message() << std::hex << lead << " " << second);
      ExpectTheWalkOf(std::string{static_cast<char>(lead), static_cast<char>(second)});
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// Every character of three octets led by E1 or E2, the only ones that
// may have a row, and one of each other lead of three.
TEST(DecomposeInto, EveryCharacterOfThreeOctetsWithRowsAsTheWalkGivesIt) {
  std::vector<std::string> characters;
  for (unsigned lead = 0xE1; lead <= 0xE2; ++lead) {
    for (unsigned second = 0x80; second <= 0xBF; ++second) {
      for (unsigned third = 0x80; third <= 0xBF; ++third) {
        characters.push_back({static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third)});
      }
    }
  }
  for (unsigned lead = 0xE0; lead <= 0xEF; ++lead) characters.push_back({static_cast<char>(lead), '\x80', '\x80'});
  for (const std::string& character : characters) {
    SCOPED_TRACE(::testing::PrintToString(character));
    ExpectTheWalkOf(character);
    if (::testing::Test::HasFailure()) return;
  }
}

// Every replaced character of two octets gives its row's replacement.
TEST(DecomposeInto, EveryCharacterOfTwoOctetsGivesItsReplacement) {
  for (char32_t code_point = 0x80; code_point < 0x800; ++code_point) {
    const std::string character{static_cast<char>(0xC0 | code_point >> 6),
                                static_cast<char>(0x80 | (code_point & 0x3F))};
    const std::optional<std::string_view> row = decompose::one_character_replacement(code_point);
    SCOPED_TRACE(::testing::Message() << std::hex << static_cast<unsigned>(code_point));
    EXPECT_EQ(DecomposedInto("ab" + character + "c"),
              row ? std::optional<std::string>("ab" + std::string(*row) + "c") : std::nullopt);
  }
}

TEST(NextNonAscii, Table) {
  struct NextCase {
    std::string text;
    std::size_t from;
    std::size_t want;
  };
  const NextCase kCases[] = {
      {"", 0, 0},
      {"a", 0, 1},
      {"\xC3\xA9", 0, 0},
      {"abc\xC3\xA9", 0, 3},
      {"abc\xC3\xA9", 4, 4},    // a continuation octet is not ASCII either
      {"abc\xC3\xA9", 5, 5},    // from the end
      {"abcdefg\xC3", 0, 7},     // the last octet of eight
      {"abcdefgh\xC3", 0, 8},    // the first octet of the second word
      {"abcdefgh\xC3", 1, 8},    // the last word read from the end
      {"\xC3" "bcdefghij", 1, 10},  // the octet shifted out is not looked at
      {"\xC3" "bcdefghi\xC3", 1, 9},
      {"abcdefghijklmnopq", 3, 17},
      {"abcdefghijklmnop\xE1", 9, 16},
      {"\xC3\xA9" "abcdefghijklmn", 2, 16},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text + " from " + std::to_string(c.from));
    EXPECT_EQ(decompose::NextNonAscii(c.text, c.from), c.want);
  }
}

// Read ahead, sixteen octets at a time, the first octet not ASCII is where
// NextNonAscii finds it: at every place of texts of every length, or none,
// whatever follows the text.
TEST(NextNonAscii, ReadAheadAsReadToTheEnd) {
  for (std::size_t size = 0; size <= kLongestText; ++size) {
    for (std::size_t place = 0; place <= size; ++place) {
      std::string whole = kLetters.substr(0, size);
      if (place < size) whole[place] = '\xC3';
      for (const std::string& after : kOctetsAfter) {
        SCOPED_TRACE(::testing::PrintToString(whole) + " then " + ::testing::PrintToString(after));
        const std::string ahead = whole + after;
        const std::string_view text(ahead.data(), whole.size());
        EXPECT_EQ(decompose::NextNonAsciiAhead(text), decompose::NextNonAscii(text, 0));
      }
    }
  }
}

// --- Against Python's unicodedata.ucd_3_2_0 ---

// What we give instead of the normalization form D, and why.
const std::map<unsigned, std::string> kExpectedDifferences = {
    // The letters with horn stay whole: MARC-8 has them as letters.
    {0x01A0, "\xC6\xA0"}, {0x01A1, "\xC6\xA1"}, {0x01AF, "\xC6\xAF"}, {0x01B0, "\xC6\xB0"},
    // The line below is the combining low line, not the macron below.
    {0x1E06, "B\xCC\xB2"}, {0x1E07, "b\xCC\xB2"}, {0x1E0E, "D\xCC\xB2"}, {0x1E0F, "d\xCC\xB2"},
    {0x1E34, "K\xCC\xB2"}, {0x1E35, "k\xCC\xB2"}, {0x1E3A, "L\xCC\xB2"}, {0x1E3B, "l\xCC\xB2"},
    {0x1E48, "N\xCC\xB2"}, {0x1E49, "n\xCC\xB2"}, {0x1E5E, "R\xCC\xB2"}, {0x1E5F, "r\xCC\xB2"},
    {0x1E6E, "T\xCC\xB2"}, {0x1E6F, "t\xCC\xB2"}, {0x1E94, "Z\xCC\xB2"}, {0x1E95, "z\xCC\xB2"},
    {0x1E96, "h\xCC\xB2"},
    // A letter with horn and a second mark is the letter with horn, which
    // stays whole, and the mark.
    {0x1EDA, "\xC6\xA0\xCC\x81"}, {0x1EDB, "\xC6\xA1\xCC\x81"}, {0x1EDC, "\xC6\xA0\xCC\x80"},
    {0x1EDD, "\xC6\xA1\xCC\x80"}, {0x1EDE, "\xC6\xA0\xCC\x89"}, {0x1EDF, "\xC6\xA1\xCC\x89"},
    {0x1EE0, "\xC6\xA0\xCC\x83"}, {0x1EE1, "\xC6\xA1\xCC\x83"}, {0x1EE2, "\xC6\xA0\xCC\xA3"},
    {0x1EE3, "\xC6\xA1\xCC\xA3"}, {0x1EE8, "\xC6\xAF\xCC\x81"}, {0x1EE9, "\xC6\xB0\xCC\x81"},
    {0x1EEA, "\xC6\xAF\xCC\x80"}, {0x1EEB, "\xC6\xB0\xCC\x80"}, {0x1EEC, "\xC6\xAF\xCC\x89"},
    {0x1EED, "\xC6\xB0\xCC\x89"}, {0x1EEE, "\xC6\xAF\xCC\x83"}, {0x1EEF, "\xC6\xB0\xCC\x83"},
    {0x1EF0, "\xC6\xAF\xCC\xA3"}, {0x1EF1, "\xC6\xB0\xCC\xA3"},
    // A mark above comes before a cedilla or dot below.
    {0x1E08, "C\xCC\x81\xCC\xA7"}, {0x1E09, "c\xCC\x81\xCC\xA7"}, {0x1E1C, "E\xCC\x86\xCC\xA7"},
    {0x1E1D, "e\xCC\x86\xCC\xA7"}, {0x1E38, "L\xCC\x84\xCC\xA3"}, {0x1E39, "l\xCC\x84\xCC\xA3"},
    {0x1E5C, "R\xCC\x84\xCC\xA3"}, {0x1E5D, "r\xCC\x84\xCC\xA3"}, {0x1E68, "S\xCC\x87\xCC\xA3"},
    {0x1E69, "s\xCC\x87\xCC\xA3"}, {0x1EAC, "A\xCC\x82\xCC\xA3"}, {0x1EAD, "a\xCC\x82\xCC\xA3"},
    {0x1EB6, "A\xCC\x86\xCC\xA3"}, {0x1EB7, "a\xCC\x86\xCC\xA3"}, {0x1EC6, "E\xCC\x82\xCC\xA3"},
    {0x1EC7, "e\xCC\x82\xCC\xA3"}, {0x1ED8, "O\xCC\x82\xCC\xA3"}, {0x1ED9, "o\xCC\x82\xCC\xA3"},
    // Letters that Unicode decomposes only by compatibility, or not at all,
    // get a plain form.
    {0x00DF, "ss"}, {0x0132, "IJ"}, {0x0133, "ij"}, {0x013F, "L\xC2\xB7"}, {0x0140, "l\xC2\xB7"},
    {0x0149, "'n"}, {0x1E9A, "a\xCA\xBC"},
};

struct BlockRange {
  unsigned first;
  unsigned last;
};
constexpr BlockRange kDecomposedBlocks[] = {
    {0x00C0, 0x024F}, {0x0400, 0x045F}, {0x1E00, 0x1EFF}};

// The normalization form D of every code point of the blocks.
std::map<unsigned, std::string> PythonNfd() {
  std::ostringstream script;
  script << "import unicodedata\n"
            "d = unicodedata.ucd_3_2_0\n"
            "for lo, hi in [";
  for (const auto& b : kDecomposedBlocks) script << "(" << b.first << "," << b.last << "),";
  script << "]:\n"
            "  for c in range(lo, hi + 1):\n"
            "    print('%X %s' % (c, d.normalize('NFD', chr(c)).encode('utf-8').hex()))\n";
  return marc::testing::RunPythonOracle(script.str());
}

TEST(DecomposeUnicodeCharactersInString, EveryCharacterOfTheBlocksAgainstPythonNfd) {
#ifndef MARC_PYTHON3
  GTEST_SKIP() << "no Python interpreter";
#else
  const auto nfd = PythonNfd();
  ASSERT_FALSE(nfd.empty()) << "Python gave nothing";
  Utf8MarcRecordClass record;
  int decomposed = 0;
  for (const auto& b : kDecomposedBlocks) {
    for (unsigned cp = b.first; cp <= b.last; ++cp) {
      SCOPED_TRACE(cp);
      ASSERT_TRUE(nfd.contains(cp));
      // In a text, between ASCII, so the octets around it must stay too.
      const std::string text = "x" + Utf8Of(cp) + "y";
      bool changed = false;
      const std::string got = record.DecomposeUnicodeCharactersInString(text, changed);
      const auto difference = kExpectedDifferences.find(cp);
      std::string want = difference != kExpectedDifferences.end() ? difference->second : nfd.at(cp);
      // Cyrillic: only the short i is decomposed.
      if (cp >= 0x0400 && cp <= 0x045F && cp != 0x0419 && cp != 0x0439) want = Utf8Of(cp);
      EXPECT_EQ(got, "x" + want + "y");
      EXPECT_EQ(changed, want != Utf8Of(cp));
      if (changed && difference == kExpectedDifferences.end()) ++decomposed;
    }
  }
  // The rows that follow the normalization form D exactly.
  EXPECT_EQ(decomposed, 495 - 17 - 20 - 18);
#endif
}

}  // namespace
}  // namespace marc
