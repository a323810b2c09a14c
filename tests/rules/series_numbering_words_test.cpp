/*
 * Checks the steps that turn the numbering of a series statement into a key of upper-case codes
 * and eight-digit numbers: ordinal endings are cut, words are classified and shortened, numbers
 * are widened. The key is a string passed by reference that grows from call to call, while the
 * number or token handed over comes back empty. Flags passed the same way carry a dropped series
 * word or an East Asian prefix onward. Tables of cases try the functions alone, and the one for
 * TokenizeSeriesNumber shows codes and numbers combined from a whole part.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/series_numbering_key.h"
#include "rules_test_support.h"

namespace marc::rules {
namespace {

using testing::SeriesUtf8;

// The number is filled with zeros on the left to eight octets and put at the end of the key, after
// a blank if the key already holds text. Zeros already there count toward the width, so "0007"
// gains only four; an empty number still adds eight zeros.
TEST(PadNumberToEightDigits, WidensAndAppends) {
  struct Case {
    const char* key;
    const char* number;
    const char* want;
  };
  const Case kCases[] = {
      {"", "7", "00000007"},
      {"", "0007", "00000007"},
      {"", "123456789", "123456789"},
      {"", "00000000012", "00000000012"},  // eight octets or more: as it is
      {"SER", "2", "SER 00000002"},
      {"", "", "00000000"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.number);
    std::string key = c.key;
    std::string number = c.number;
    PadNumberToEightDigits(key, number);
    EXPECT_EQ(key, c.want);
    // The number must come back empty, so that a caller gathering digits in the same string starts
    // the next number afresh.
    EXPECT_EQ(number, "");
  }
}

// The English endings ST, ND, RD and TH go even when no word stands beside the number, while A, E
// and EME need a series or session word next to it. In "NOUV SER 2E" that word is SER, so the E
// goes; "2EME" alone stays whole.
TEST(RemoveOrdinalSuffixes, EndingsByDigitAndContext) {
  struct Case {
    const char* part;
    bool last;
    const char* want;
  };
  const Case kCases[] = {
      {"1ST SERIES", true, "1 SERIES"},
      {"1ST", true, "1"},
      {"21ST", false, "21"},
      {"2ND", false, "2"},
      {"3RD", false, "3"},
      {"4TH", false, "4"},
      {"11TH", false, "11"},
      {"1A SERIE", true, "1A SERIE"},    // strict: the last part ends in words
      {"1A SERIE", false, "1 SERIE"},
      {"1A SERIE 2", true, "1 SERIE 2"},  // a number after it: not strict
      {"5E SESSION", false, "5 SESSION"},
      {"2EME CONG", true, "2 CONG"},     // ME and EME beside a congress, even strict
      {"2EME", false, "2EME"},           // no series or session word
      {"1ERE SERIE", false, "1 SERIE"},
      {"3D SER", false, "3 SER"},
      {"NOUV SER 2E", false, "NOUV SER 2"},  // the word before counts too
      {"1RE", false, "1RE"},
      {"12B", false, "12B"},
      {"A1ST", false, "A1ST"},
      {"1st", false, "1st"},             // letter case counts
      {"1ST  2ND", false, "1  2"},
      {"5 ", false, "5"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.part);
    // Blanks count in the comparison: two between words stay two, but one at the end of the part
    // is cut.
    EXPECT_EQ(RemoveOrdinalSuffixes(c.part, c.last), c.want);
  }
}

// The arguments are the text before and the text after a number, and either one is enough. Only
// the nearest word counts: in "SERIE X" that is X, so the SERIE farther off does not help.
TEST(IsSeriesOrSessionWord, LastWordBeforeOrFirstAfter) {
  EXPECT_TRUE(IsSeriesOrSessionWord("", "SERIE 2"));
  EXPECT_TRUE(IsSeriesOrSessionWord("NOUV SER ", ""));
  EXPECT_TRUE(IsSeriesOrSessionWord("", " CONGRESS"));
  EXPECT_TRUE(IsSeriesOrSessionWord("AN", ""));
  EXPECT_FALSE(IsSeriesOrSessionWord("S", "F"));  // one character does not count
  EXPECT_FALSE(IsSeriesOrSessionWord("SERIE X", "BD"));
  EXPECT_FALSE(IsSeriesOrSessionWord("", ""));
}

// What a token adds depends on the word that ends the key as well as on its own words: "SERIE"
// after GANZE stays whole, while "H X" after HORS becomes "SER X". A caption such as HEFT, or the
// \x1F marker, adds nothing.
TEST(ClassifySeriesNumberWord, WordsToCodes) {
  struct Case {
    const char* name;
    const char* key;
    const char* token;
    // After a slash a word keeps its full form: CONGRESS stays as it is, where it would otherwise
    // become CONG.
    bool slash;
    // While this is false, a series word goes in front of the number that ends the key, so
    // "00000001 00000002" and "SERIE" give "00000001 SER 00000002". If the key ends in a word, SER
    // is appended instead.
    bool number_seen;
    bool final_token;
    const char* want;
    // Reports that a series word was left out of the key, as when "SERIE X" after a number adds
    // only X.
    bool dropped;
  };
  const Case kCases[] = {
      {"final word abbreviated", "00000001", "SUPPLEMENT", false, true, true, "00000001 SUP",
       false},
      {"final after a slash: the form only", "", "SUPPLEMENT", true, false, true, "SUPPLEMENT",
       false},
      {"series before a lone number", "00000002", "SERIES", false, false, false, "SER 00000002",
       false},
      {"series before the last number", "00000001 00000002", "SERIE", false, false, false,
       "00000001 SER 00000002", false},
      {"series after a word", "00000001 A", "SERIE", false, false, false, "00000001 A SER", false},
      {"number caption", "00000001", "\x1F", false, true, false, "00000001", false},
      {"new and series", "", "NEUE FOLGE", false, true, false, "NEW SER", false},
      {"new series abbreviation drops the rest", "", "NS X Y", false, true, false, "NEW SER",
       false},
      {"one letter for new", "", "N", false, true, false, "N", false},
      {"a series word alone is dropped", "", "SER", false, true, false, "", true},
      {"hors and series", "", "H SERIE", false, true, false, "HORS SER", false},
      {"caption word", "00000001", "HEFT", false, true, false, "00000001", false},
      {"congress", "", "CONGRESS", false, true, false, "CONG", false},
      {"congress after a slash", "", "CONGRESS", true, true, false, "CONGRESS", false},
      {"series word between words", "X", "SERIES A", false, true, false, "X SERIES A", false},
      {"a whole series", "GANZE", "SERIE", false, true, false, "GANZE SERIE", false},
      {"series after a number", "00000001", "SERIE X", false, true, false, "00000001 X", true},
      {"hors after hors", "00000001 HORS", "H X", false, true, false, "00000001 HORS SER X", false},
      {"other word", "00000001", "-A-", false, true, false, "00000001 A", false},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string key = c.key;
    std::string token = c.token;
    bool dropped = false;
    bool east_asian = false;
    ClassifySeriesNumberWord(utf8.text, key, token, c.slash, c.number_seen, c.final_token,
                             dropped, east_asian);
    EXPECT_EQ(key, c.want);
    EXPECT_EQ(token, "");
    EXPECT_EQ(dropped, c.dropped);
  }
}

TEST(ClassifySeriesNumberWord, EastAsianOrdinalAndCounter) {
  SeriesUtf8 utf8;
  std::string key = "00000003";
  bool dropped = false;
  bool east_asian = false;
  // The key and both flags are captured by reference, so each call starts from the state the last
  // one left; only the token is new.
  const auto classify = [&](const char* word) {
    std::string token = word;
    ClassifySeriesNumberWord(utf8.text, key, token, false, true, false, dropped, east_asian);
  };
  classify("DAI");  // an ordinal prefix: the counter after the number goes
  EXPECT_TRUE(east_asian);
  classify("-HEN");
  EXPECT_EQ(key, "00000003");
  EXPECT_FALSE(east_asian);
  classify("-HEN");  // without the prefix the counter stays
  EXPECT_EQ(key, "00000003 HEN");
  // DI sets the flag again and SHU uses it up, so neither reaches the key, and X is then added as
  // an ordinary word without its hyphen.
  classify("DI");
  classify("-SHU");
  classify("-X");
  EXPECT_EQ(key, "00000003 HEN X");
}

// Digits and letters are split even without a blank, so "3A5" gives three pieces. A series word
// that follows its number still ends up before it: "2 SER" becomes "SER 00000002".
TEST(TokenizeSeriesNumber, PartsIntoTheKey) {
  struct Case {
    const char* name;
    const char* key;
    const char* part;
    // The two SUPPLEMENT rows differ only in this character and the previous one: slashes keep the
    // word whole, commas let it shrink to SUP.
    char separator;
    char previous;
    bool last;
    const char* want;
  };
  const Case kCases[] = {
      {"a number", "", "12", ' ', ' ', true, "00000012"},
      {"letter and number", "", "3A5", ' ', ' ', true, "00000003 A 00000005"},
      {"series after the number", "", "2 SER", ' ', ' ', true, "SER 00000002"},
      {"ordinal letter and series", "", "2A SERIE", ' ', ' ', true, "SER 00000002"},
      {"after a slash, not last", "00001998", "SUPPLEMENT", '/', '/', false,
       "00001998 SUPPLEMENT"},
      {"after commas, not last", "00001998", "SUPPLEMENT", ',', ',', false, "00001998 SUP"},
      {"dropped series comes back", "", "SER 3", ',', ' ', false, "SER 00000003"},
      {"dropped series after a key", "00000001", "SER 3", ',', ',', false,
       "00000001 SER 00000003"},
      {"two numbers", "", "12 15", ' ', ' ', true, "00000012 00000015"},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string key = c.key;
    TokenizeSeriesNumber(utf8.text, key, c.part, c.separator, c.previous, c.last);
    EXPECT_EQ(key, c.want);
  }
}

// A word for "new" and a series word give "NEW SER" in either order. A word before the series word
// may also match by its beginning: ABC shares its A with a word for "new" and turns into NEW,
// while X matches none and stays.
TEST(AbbreviateSeriesCaptions, CodesAndAbbreviations) {
  struct Case {
    const char* text;
    // When true, the text is only put in its key form, upper case here, and no abbreviation is
    // applied.
    bool form_only;
    const char* want;
  };
  const Case kCases[] = {
      {"Neue Folge", false, "NEW SER"},
      {"Folge, neue", false, "NEW SER"},
      {"Ny", false, "NY"},
      {"A Folge", false, "A F"},
      {"Nova X Serie", false, "NOVA X SER"},
      {"Nova Abc Serie", false, "NOVA NEW SER"},  // a last word beginning with A
      {"N Serie", false, "NEW SER"},
      {"Chapter 5 intro", false, "5 INTRO"},
      {"Heft", false, "HFT"},
      {"NS", false, "NEW SER"},
      {"Supplement", false, "SUP"},
      {"Supplement", true, "SUPPLEMENT"},
      {"", false, ""},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AbbreviateSeriesCaptions(utf8.path, c.text, c.form_only), c.want);
  }
}

}  // namespace
}  // namespace marc::rules
