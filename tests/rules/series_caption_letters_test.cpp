#include <gtest/gtest.h>

#include <string>

#include "rules/rule_text.h"
#include "rules/series_numbering_key.h"
#include "rules_test_support.h"

namespace marc::rules {
namespace {

using testing::SeriesMarc8;
using testing::SeriesUtf8;

struct TextCase {
  const char* text;
  const char* want;  // "$" stands for the delimiter of the number marker
};

std::string shown(std::string text) {
  for (char& c : text) {
    if (c == '\x1F') c = '$';
  }
  return text;
}

TEST(NormalizeNumberSign, Utf8Signs) {
  struct Case {
    const char* text;
    const char* sign;
    const char* want;
  };
  const char* kDegree = "\xC2\xB0";
  const char* kSuperscriptZero = "\xE2\x81\xB0";
  const Case kCases[] = {
      {"N\xC2\xB0 5", kDegree, " $  5"},
      {"n\xC2\xB0 5", kDegree, " $  5"},
      {"N.\xC2\xB0 5", kDegree, " $  5"},
      {"Bd. 2, n:\xC2\xB0 5", kDegree, "Bd. 2,  $  5"},
      {"8\xC2\xB0", kDegree, "80"},                    // the form of the degree sign is 0
      {"\xC2\xB0 5", kDegree, "0 5"},                  // first position: its form
      {"x.\xC2\xB0 5", kDegree, "x.0 5"},
      {"8\xE2\x81\xB0", kSuperscriptZero, "8"},        // octavo
      {"x\xE2\x81\xB0 2", kSuperscriptZero, "x\xE2\x81\xB0 2"},  // stays elsewhere
      {"N\xE2\x81\xB0 2", kSuperscriptZero, " $  2"},
      {"v. 3", kDegree, "v. 3"},
      {"v. 3", "", "v. 3"},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shown(NormalizeNumberSign(utf8.text, c.text, c.sign)), c.want);
  }
}

TEST(NormalizeNumberSign, Marc8Signs) {
  SeriesMarc8 marc8;
  EXPECT_EQ(shown(NormalizeNumberSign(marc8.text, "N\xC0 5", "\xC0")), " $  5");
  EXPECT_EQ(shown(NormalizeNumberSign(marc8.text, "8\x1Bp0\x1Bs", "\x1Bp0\x1Bs")), "8");
  EXPECT_EQ(shown(NormalizeNumberSign(marc8.text, "no\xA7 5", "\xA7")), "no 5");  // soft sign
}

TEST(StartsWithRomanNumeral, FirstWordOtherThanV) {
  struct Case {
    const char* text;
    bool want;
  };
  const Case kCases[] = {
      {"IV. V. 2", true},  {"V V XII 3", true}, {"V", true},      {"", true},
      {"xiv", true},       {"Bd. 3", false},    {"V 3", false},   {"MCMXCIX. 2", true},
      {"VI-2", true},      {"XIVa 2", false},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StartsWithRomanNumeral(utf8.path, c.text), c.want);
  }
}

TEST(RemoveSeriesCaptionWords, VolumeLetter) {
  const TextCase kCases[] = {
      {"v. 12", "$ . 12"},          // the small letter is marked in its pass
      {"V. 12", "V. 12"},           // at the start before a word that is no caption word
      {"XV. 3", "XV. 3"},           // no separator before it
      {"IV. V. 2", "IV. V. 2"},     // the text begins with a Roman numeral
      {"Bd. 3-v. 4", "Bd. 3- $ . 4"},
      {"v. A", "v. A"},             // no digit after it: the pass ends
      {"3 V 5", "3 V 5"},           // between two numbers
      {"Bd. 3 v 5", "Bd. 3  $  5"},
      {"vol. 3", "vol. 3"},
      {"Tome v. 3", "Tome  $ . 3"},
      {"Vol. v. 3", "Vol. v. 3"},   // a caption word before it
      {"V 3", "$  3"},
      {"V Heft 3", "$  Heft 3"},    // a caption word after it: no digit needed
      {"v", "v"},
      {"v.", "v."},
      {"v3", "$ 3"},
      {"2. V. 3", "2. V. 3"},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shown(RemoveSeriesCaptionWords(utf8.text, c.text, true)), c.want);
  }
  // Without the capital pass only the small letter is looked at.
  EXPECT_EQ(shown(RemoveSeriesCaptionWords(utf8.text, "V 3", false)), "V 3");
  EXPECT_EQ(shown(RemoveSeriesCaptionWords(utf8.text, "v 3", false)), "$  3");
}

TEST(ResolveCaptionLetters, CaptionsInitialsAndSeries) {
  const TextCase kCases[] = {
      {"t. 2", "$ . 2"},
      {"H. 4", "$ . 4"},
      {"t, 3", "$ , 3"},
      {"J. D. 5", "J. D. 5"},    // D after an initial, J before a letter and a full stop
      {"N.F. 3", "N.F. 3"},      // N before F (a series word), F after N (a word for new)
      {"D5", "D5"},              // two characters
      {"Bd. 2, T. 3", "Bd. 2,  $ . 3"},
      {"Heft 3", "Heft 3"},
      {"partie 7", "partie 7"},
      {"h.s. 3", "h.s. 3"},      // hors série
      {"p 3", "$  3"},           // a blank after it: marked in the small-letter pass
      {"Bd. d 3", "Bd.  $  3"},
      {"n.s., v. 3", "n.s., v. 3"},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shown(ResolveCaptionLetters(utf8.text, "dfhjnprst", c.text, true)), c.want);
  }
}

TEST(ResolveCaptionLetters, FolgeNumberBecomesSeries) {
  // A kept sign between the full stop and the number: the "F" of a Folge
  // after a numbered part becomes the series code.
  SeriesMarc8 marc8;
  EXPECT_EQ(shown(ResolveCaptionLetters(marc8.text, "dfhjnprst", "2. F. #3", true)),
            "2.  SER  #3");
}

TEST(IsListWordAtPosition, WordAfterOrBefore) {
  struct Case {
    std::size_t position;
    const char* text;
    SeriesWordList first;
    SeriesWordList second;
    bool want;
  };
  const Case kCases[] = {
      // The N of N.F.: F, a series word, after it.
      {1, "N.F. 3", SeriesWordList::kSeriesWords, SeriesWordList::kNewSeriesWords, true},
      // The F of N.F.: N, a word for new and no series word, before it.
      {3, "N.F. 3", SeriesWordList::kNewSeriesWords, SeriesWordList::kSeriesWords, true},
      // Both: no.
      {5, "NEW F NEW 3", SeriesWordList::kNewSeriesWords, SeriesWordList::kSeriesWords, false},
      // A comma before the letter hides the word before it.
      {6, "NEW, F 3", SeriesWordList::kNewSeriesWords, SeriesWordList::kSeriesWords, false},
      // A lone word before that is in both lists does not count.
      {4, "FOL F 3", SeriesWordList::kSeriesWords, SeriesWordList::kSeriesWords, false},
      // Of several words before it, the last counts.
      {10, "Bd. 3 NY F 3", SeriesWordList::kNewSeriesWords, SeriesWordList::kSeriesWords, true},
      {1, "F", SeriesWordList::kNewSeriesWords, SeriesWordList::kSeriesWords, false},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsListWordAtPosition(utf8.path, c.position, c.text, c.first, c.second), c.want);
  }
}

// The words of the comparison form near a position, read without forming
// the comparison form of the whole text, are those of the whole form.
TEST(SeriesFormReader, AgreesWithTheWholeForm) {
  const char* kTexts[] = {
      "v. 12, pt. 3",
      "Bd.3-v.4",
      "  Tome   XIV.  ",
      "\xC5\x81o\xCC\x81" "dz\xCC\x81 (Pol.) v. 2",
      "N.F. 3 \x1F n:o",
      "\xE2\x81\xB0\xC2\xB2" "5 '' x",
      "\xC3(v",  // a lead octet without its continuation
      // Escapes and delimiters read with the octet after them; Greek-symbol
      // zones of MARC-8 read to the next escape or delimiter.
      "Bd. 2\x1Bp2\x1Bs5 v. 3",
      "x\x1F" "ab c\x1F\x1F d \x1F",
      "\x1B\x1Bg a v. 2",
      "A \x1Bgab c\x1Bs d \x1Bgc\x1F" "e f",
      "q \x1Bg a b. c",
      "\x1Bg",
      "z \x1B",
  };
  SeriesUtf8 utf8;
  SeriesMarc8 marc8;
  recordstore::CharPropsJudge judge('V');
  const recordstore::TextPath variant{false, 'V', 'V', &judge};
  const recordstore::TextPath cp1252{false, 'L', 'L', &judge};
  const recordstore::TextPath* const kPaths[] = {&utf8.path, &marc8.path, &variant, &cp1252};
  for (const recordstore::TextPath* path : kPaths) {
    for (const char* raw : kTexts) {
      const std::string text = raw;
      SCOPED_TRACE(text);
      const SeriesFormReader reader(*path, text);
      for (std::size_t p = 0; p <= text.size(); ++p) {
        SCOPED_TRACE(p);
        const std::string before = Norm(*path, std::string_view(text).substr(0, p));
        const std::size_t blank = before.rfind(' ');
        const SeriesFormReader::WordBefore last = reader.LastWord(text, p);
        EXPECT_EQ(last.last, blank == std::string::npos ? before : before.substr(blank + 1));
        EXPECT_EQ(last.more, blank != std::string::npos);
        const std::string after = Norm(*path, std::string_view(text).substr(p));
        EXPECT_EQ(reader.FirstWord(text, p), after.substr(0, after.find(' ')));
      }
    }
  }
}

}  // namespace
}  // namespace marc::rules
