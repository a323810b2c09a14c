/*
 * Checks the fixed word lists and signs used for series numbering: whether a word is in a list,
 * whether a list has a word with a given beginning, which abbreviation a word has, and which
 * octets may lead a text. The last test covers the digits and signs whose octets depend on the
 * output character set. The lookups keep no state between calls, and callers must pass words in
 * upper case, since lower-case forms are not found.
 */
#include "rules/series_vocabulary.h"

#include <gtest/gtest.h>

#include <string>

namespace marc::rules {
namespace {

// A word must match a whole entry: "SERI" is found because it is listed itself, not as a beginning
// of SERIE. The lists overlap and are asked separately, so SERIES is in two of them, and V is a
// caption word but not a caption letter. The empty word is in neither list tried.
TEST(SeriesWordLists, Membership) {
  struct Case {
    SeriesWordList list;
    const char* word;
    bool in;
  };
  const Case kCases[] = {
      {SeriesWordList::kSeriesWords, "SER", true},
      {SeriesWordList::kSeriesWords, "SERIES", true},
      {SeriesWordList::kSeriesCaptionWords, "SERIES", true},
      {SeriesWordList::kSeriesWords, "ser", false},  // letter case counts
      {SeriesWordList::kSeriesWords, "SERI", true},
      {SeriesWordList::kSeriesWords, "SERIE S", false},
      {SeriesWordList::kSeriesWords, "", false},
      {SeriesWordList::kSeriesCaptionWords, "", false},
      {SeriesWordList::kSeriesCaptionWords, "V", true},
      {SeriesWordList::kSeriesCaptionWords, "T", true},
      {SeriesWordList::kSeriesCaptionWords, "AARSSKRIFT", true},  // first word
      {SeriesWordList::kSeriesCaptionWords, "ZV", true},          // last word
      {SeriesWordList::kSeriesCaptionWords, "GUIDE-BOOK", true},
      {SeriesWordList::kSeriesCaptionWords, "GUIDE", true},
      {SeriesWordList::kSeriesCaptionWords, "PT", true},  // written twice, found once
      {SeriesWordList::kSeriesCaptionWords, "B", false},
      {SeriesWordList::kNewSeriesWords, "N", true},
      {SeriesWordList::kNewSeriesWords, "NEUE", true},
      {SeriesWordList::kNewSeriesWords, "NUEVO", false},
      {SeriesWordList::kHorsSeriesWords, "H", true},
      {SeriesWordList::kHorsSeriesWords, "HORS", true},
      {SeriesWordList::kNewSeriesAbbreviations, "NS", true},
      {SeriesWordList::kChapterCaptionWords, "KAP", true},
      {SeriesWordList::kChapterCaptionWords, "CH", false},
      {SeriesWordList::kHeadingStopWords, "&", true},
      {SeriesWordList::kHeadingStopWords, "OF", true},
      {SeriesWordList::kHeadingArticles, "A", true},
      {SeriesWordList::kHeadingArticles, "OF", false},
      {SeriesWordList::kEastAsianOrdinalPrefixes, "DAI", true},
      {SeriesWordList::kEastAsianCounterWords, "SATSU", true},
      {SeriesWordList::kCaptionLetters, "J", true},
      {SeriesWordList::kCaptionLetters, "V", false},
      {SeriesWordList::kSessionWords, "CONGRES", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(InSeriesWordList(c.list, c.word), c.in);
  }
}

// Here the argument need only begin an entry, so it can be true for text that is no word of the
// list, such as "A". The \xC3\x89 case is a whole UTF-8 letter, É, which begins no entry.
TEST(SeriesWordLists, WordsBeginningWith) {
  EXPECT_TRUE(SeriesWordListHasPrefix(SeriesWordList::kNewSeriesWords, "A"));  // ALTER
  EXPECT_TRUE(SeriesWordListHasPrefix(SeriesWordList::kNewSeriesWords, "N"));
  EXPECT_TRUE(SeriesWordListHasPrefix(SeriesWordList::kNewSeriesWords, "NOUVE"));
  EXPECT_FALSE(SeriesWordListHasPrefix(SeriesWordList::kNewSeriesWords, "B"));
  EXPECT_FALSE(SeriesWordListHasPrefix(SeriesWordList::kNewSeriesWords, "\xC3\x89"));
  EXPECT_TRUE(SeriesWordListHasPrefix(SeriesWordList::kSeriesWords, "SK"));
  EXPECT_FALSE(SeriesWordListHasPrefix(SeriesWordList::kSeriesWords, "Z"));
}

// Words of one group share an abbreviation, so HEFT and HAFT both give HFT. An empty answer stands
// both for an unlisted word and for one that is already the abbreviation, so a caller cannot tell
// the two apart.
TEST(SeriesAbbreviation, GroupsAndFirstOccurrence) {
  struct Case {
    // The two lists differ: COMMAND gives CD in the congress and supplement list but nothing among
    // the captions.
    SeriesAbbreviationList list;
    const char* word;
    const char* abbreviation;
  };
  const Case kCases[] = {
      {SeriesAbbreviationList::kSeriesCaptions, "HEFT", "HFT"},
      {SeriesAbbreviationList::kSeriesCaptions, "HAFT", "HFT"},
      {SeriesAbbreviationList::kSeriesCaptions, "HFT", ""},  // an abbreviation itself
      {SeriesAbbreviationList::kSeriesCaptions, "hft", ""},
      {SeriesAbbreviationList::kSeriesCaptions, "VOL", "V"},  // the last group
      {SeriesAbbreviationList::kSeriesCaptions, "AASTAKAIK", "AASTAK"},  // the first
      {SeriesAbbreviationList::kSeriesCaptions, "REEKS", "REEK"},
      {SeriesAbbreviationList::kSeriesCaptions, "CONGRESS", "CONG"},
      {SeriesAbbreviationList::kSeriesCaptions, "ZESZ", "SESS"},
      {SeriesAbbreviationList::kSeriesCaptions, "SUPPLEMENT", "SUP"},
      {SeriesAbbreviationList::kSeriesCaptions, "ERGANZUNGSHEFT", "SUP"},
      {SeriesAbbreviationList::kSeriesCaptions, "JAHR", "JHRG"},
      {SeriesAbbreviationList::kSeriesCaptions, "DEL", "D"},
      {SeriesAbbreviationList::kSeriesCaptions, "MAPS", "MAP"},
      {SeriesAbbreviationList::kSeriesCaptions, "COMMAND", ""},
      {SeriesAbbreviationList::kSeriesCaptions, "", ""},
      {SeriesAbbreviationList::kCongressSupplement, "COMMAND", "CD"},
      {SeriesAbbreviationList::kCongressSupplement, "CMD", "CD"},
      {SeriesAbbreviationList::kCongressSupplement, "COLLOQUE", "CONG"},
      {SeriesAbbreviationList::kCongressSupplement, "BOOKS", "BOOK"},
      {SeriesAbbreviationList::kCongressSupplement, "SUPPLEMENTUM", "SUP"},
      {SeriesAbbreviationList::kCongressSupplement, "CONG", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(SeriesAbbreviation(c.list, c.word), c.abbreviation);
  }
}

TEST(SeriesLeadingOctets, BracketsAndPunctuation) {
  const std::string leading =
      "[](){}<>=:\"!#$%&'*+-.:;?@\\^_`|~\xA7\xA8\xA9\xC5\xAB\xAE\xB0\xB7\xB8\xB9\xC0\xC2\xC4\xC6";
  for (const char c : leading) {
    // The cast through unsigned char makes an octet such as \xA7 appear as 167 in the trace; where
    // char is signed it would otherwise be negative.
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
    EXPECT_TRUE(IsSeriesLeadingOctet(c));
  }
  int count = 0;
  // The loop above proved 44 different octets, so a total of 44 over all 256 values leaves room
  // for no other.
  for (int c = 0; c < 256; ++c) count += IsSeriesLeadingOctet(static_cast<char>(c)) ? 1 : 0;
  EXPECT_EQ(count, 44);  // 10 brackets and 35 signs, ":" in both
  // The last three octets lie close to accepted ones: \xC0, \xC2 and \xC4 pass, but \xC1 and \xC3
  // do not.
  for (const char c : std::string("AZaz09 ,/\x1F\xC3\xC1\xE2"))
    EXPECT_FALSE(IsSeriesLeadingOctet(c));
}

TEST(SeriesNumberingLists, FollowTheOutputSet) {
  const SeriesNumberingLists utf8 = MakeSeriesNumberingLists(true, "U");
  // The blanks on both sides make the marker a word of its own when the text is split.
  EXPECT_EQ(utf8.number_marker, " \x1F ");
  // The digits differ in length: 1, 2 and 3 take two octets and the others three. Digit 4 thus
  // begins at offset 3 + 2 + 2 + 2 = 9, and a position cannot be found by multiplying.
  EXPECT_EQ(utf8.superscript_digits,
            "\xE2\x81\xB0\xC2\xB9\xC2\xB2\xC2\xB3\xE2\x81\xB4\xE2\x81\xB5\xE2\x81\xB6"
            "\xE2\x81\xB7\xE2\x81\xB8\xE2\x81\xB9");
  EXPECT_EQ(utf8.subscript_digits.substr(0, 6), "\xE2\x82\x80\xE2\x82\x81");
  const SeriesNumberingLists marc8 = MakeSeriesNumberingLists(false, "M");
  // In MARC-8 a digit takes five octets: an escape into superscript, the digit, and an escape
  // back. Ten octets therefore cover 0 and 1.
  EXPECT_EQ(marc8.superscript_digits.substr(0, 10), "\x1Bp0\x1Bs\x1Bp1\x1Bs");
  // The literal is split because "b" is a hex digit and would be drawn into the escape; the "p"
  // above is not.
  EXPECT_EQ(marc8.subscript_digits.substr(0, 5), "\x1B" "b0\x1Bs");
  const SeriesNumberingLists variant = MakeSeriesNumberingLists(false, "V");
  // In this set a digit is one octet, \xC0 plus its value, so 7 is \xC7; subscripts start from
  // \xD0 in the same way.
  EXPECT_EQ(variant.superscript_digits, "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9");
  EXPECT_EQ(variant.subscript_digits, "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9");

  const SeriesNumberSigns signs = MakeSeriesNumberSigns(true, "U");
  EXPECT_EQ(signs.superscript_zero, "\xE2\x81\xB0");
  EXPECT_EQ(signs.soft_sign, "\xCA\xB9");
  EXPECT_EQ(signs.ring_above, "\xCC\x8A");
  EXPECT_EQ(signs.degree, "\xC2\xB0");
  const SeriesNumberSigns marc8_signs = MakeSeriesNumberSigns(false, "M");
  // The octet \xC0 is the degree sign here but the superscript zero in set "V", so text can only
  // be read with the set it was made for.
  EXPECT_EQ(marc8_signs.degree, "\xC0");
  EXPECT_EQ(marc8_signs.soft_sign, "\xA7");
  EXPECT_EQ(MakeSeriesNumberSigns(false, "V").degree, "\x90");
}

}  // namespace
}  // namespace marc::rules
