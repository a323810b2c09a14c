/*
 * Checks how the words at the front of a series key are dropped when the series heading already
 * accounts for them, and how a heading's initials are formed. Each table row pairs a heading, in
 * its record form and its comparison form, with a key, and the key is edited in place. Series and
 * supplement codes, Roman numerals and numbers must survive, since they carry the order on the
 * shelf.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/series_numbering_key.h"
#include "rules_test_support.h"

namespace marc::rules {
namespace {

using testing::SeriesUtf8;

TEST(RemoveSeriesInitialsFromNumber, WordsTheHeadingAccountsFor) {
  struct Case {
    const char* name;
    // Keeps the hyphens and the qualifier in parentheses that the comparison form lacks: BSJS
    // matches only when Sino-Japanese counts as two words, and SGF comes wholly from the
    // qualifier.
    const char* original_heading;
    const char* heading;
    const char* key;
    const char* want;
  };
  // Words can go one after another: in "STU SE 00000003" STU begins STUDIES, then SE is the
  // initials of Studies and Economics without "in".
  const Case kCases[] = {
      {"initials of the words that carry meaning", "Journal of the American Medical Association",
       "JOURNAL OF THE AMERICAN MEDICAL ASSOCIATION", "JAMA 00000012", "00000012"},
      {"the heading begins with the word", "Bulletin", "BULLETIN", "BULL 00000003", "00000003"},
      {"series code", "Bulletin", "BULLETIN", "SER 00000002", "SER 00000002"},
      {"new series code", "Neue Folge", "NEUE FOLGE", "NEW SER 00000001", "NEW SER 00000001"},
      {"hors serie code", "Hors", "HORS", "HORS SER 00000001", "HORS SER 00000001"},
      {"supplement code", "Supplement", "SUPPLEMENT", "SUP 00000001", "SUP 00000001"},
      {"a number first", "Bulletin", "BULLETIN", "00000005 BD", "00000005 BD"},
      {"a Roman numeral first", "Proceedings IV", "PROCEEDINGS IV", "IV 00000002", "IV 00000002"},
      {"the qualifier's initials",
       "Me\xCC\x81moires (Socie\xCC\x81te\xCC\x81 ge\xCC\x81ologique de France)", "MEMOIRES",
       "SGF 00000004", "00000004"},
      {"hyphenated words of the record form", "Bulletin of the Sino-Japanese Society",
       "BULLETIN OF THE SINOJAPANESE SOCIETY", "BSJS 00000002", "00000002"},
      {"leading words as a phrase", "Acta Universitatis Stockholmiensis",
       "ACTA UNIVERSITATIS STOCKHOLMIENSIS", "ACTA UNIVERSITATIS 00000003", "00000003"},
      {"first word and initials", "Acta Universitatis Upsaliensis",
       "ACTA UNIVERSITATIS UPSALIENSIS", "ACTAUU 00000004", "00000004"},
      {"initials without the articles", "A Journal of the Society", "A JOURNAL OF THE SOCIETY",
       "JOS 00000001", "00000001"},
      {"word by word", "Studies in Economics", "STUDIES IN ECONOMICS", "STU SE 00000003",
       "00000003"},
      {"a word the heading does not hold stays", "Bulletin", "BULLETIN", "BULL ZOOL 00000003",
       "ZOOL 00000003"},
      {"a Roman numeral stops the word test", "Library", "LIBRARY", "LIB IV 00000003",
       "IV 00000003"},
      {"a key without numbers ends in no blank", "X", "X", "ABC DEF", "ABC DEF"},
      {"nothing to remove", "", "", "JUZ 00000002", "JUZ 00000002"},
      {"one letter is no acronym", "Xylophone", "XYLOPHONE", "X 00000001", "X 00000001"},
      {"empty key", "Bulletin", "BULLETIN", "", ""},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each row, because the call changes the string it is given.
    std::string key = c.key;
    RemoveSeriesInitialsFromNumber(utf8.path, c.original_heading, c.heading, key);
    EXPECT_EQ(key, c.want);
  }
}

TEST(SeriesInitials, WholeCharacters) {
  EXPECT_EQ(SeriesInitials("JOURNAL OF THE AMERICAN", true), "JOTA");
  EXPECT_EQ(SeriesInitials("  A  B ", true), "AB");
  EXPECT_EQ(SeriesInitials("\xD0\x96URNAL \xC5\x81ODZ", true), "\xD0\x96\xC5\x81");
  // With false each octet counts as a character, so D0 96 gives only its lead octet D0.
  EXPECT_EQ(SeriesInitials("\xD0\x96URNAL \xC5\x81ODZ", false), "\xD0\xC5");
  EXPECT_EQ(SeriesInitials("", true), "");
}

}  // namespace
}  // namespace marc::rules
