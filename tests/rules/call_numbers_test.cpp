#include "rules/call_numbers.h"

#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "support/test_support.h"

namespace marc::rules {
namespace {

std::string Key(std::string_view call, std::string_view scheme, bool utf8 = true) {
  recordstore::CharPropsJudge judge;
  const recordstore::TextPath path{utf8, utf8 ? 'U' : 'M', 'U', &judge};
  return NormalizeCallNumber(path, call, scheme);
}

struct KeyCase {
  const char* name;
  const char* call;
  const char* scheme;
  const char* want;
};

void ExpectKeys(const KeyCase* begin, const KeyCase* end) {
  for (const KeyCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    EXPECT_EQ(Key(c->call, c->scheme), c->want);
  }
}

TEST(DeweyKey, LettersApartClassNumberThreeDigits) {
  const KeyCase kCases[] = {
      {"cutter split from its digits", "813.54 H123", "1", "813.54 H 123"},
      {"D is Dewey as well", "813.54 h123", "D", "813.54 H 123"},
      {"one digit filled", "5 B", "D", "005 B"},
      {"decimal filled", "5.2", "D", "005.2"},
      // Measured to the first blank or full stop, whichever comes first.
      {"decimal then cutter filled", "5.2 B", "D", "005.2 B"},
      {"two digits then full stop", "52.1 B", "D", "052.1 B"},
      // Only a blank or a full stop after the class number ends it; where
      // nothing follows, the key stays as it is.
      {"class number alone unchanged", "5", "D", "5"},
      {"two-digit class number alone unchanged", "52", "D", "52"},
      {"letter and class number alone unchanged", "B5", "D", "B 5"},
      {"fraction alone unchanged", ".5", "D", ".5"},
      {"three digits untouched", "813", "D", "813"},
      {"final full stop dropped", "813.", "D", "813"},
      {"letter prefix stays in front", "R 813.54", "D", "R 813.54"},
      {"prefix and short number unchanged", "R 5", "D", "R 5"},
      {"prefix and short number before a cutter", "R 5 B", "D", "R 005 B"},
      {"marks spaced", "813/.54-dc22", "D", "813 / .54 - DC 22"},
      {"decomposed accented letter as its plain capital", "813 e\xCC\x81" "123", "D", "813 E 123"},
      {"other characters dropped", "813#54", "D", "81354"},
      {"no digit", "FIC SMITH", "D", "FIC SMITH"},
      {"empty", "", "1", ""},
  };
  ExpectKeys(std::begin(kCases), std::end(kCases));
}

TEST(DeweyKey, YieldsOncePerCharacter) {
  testing::YieldCounter yields;
  EXPECT_EQ(Key("813.54 \xC3\x98" "1", "D"), "813.54 O 1");
  EXPECT_EQ(yields.count(), 9);
}

TEST(SudocKey, StemNumbersFourWideSuffixAfterDelimiter) {
  const KeyCase kCases[] = {
      {"full number", "Y 4.W 36:103-45", "S",
       "Y    4  W   36  \x1F  103   45"},
      {"3 is the same scheme", "Y 4.W 36:103-45", "3",
       "Y    4  W   36  \x1F  103   45"},
      {"no colon, empty suffix", "Y 4.W 36", "S", "Y    4  W   36  \x1F "},
      {"blank before the number makes no difference", "Y 4.W36:", "S", "Y    4  W   36  \x1F "},
      {"long run keeps its last four digits", "A 123456:", "S", "A 3456  \x1F "},
      {"suffix letters and digits apart", "I 19.79:EC 7/2", "S",
       "I   19    79  \x1F EC 7 2"},
      {"slash before a letter in state digit", "HE 20.3152:98/A", "S",
       "HE   20  3152  \x1F 98A"},
      {"full stop in the suffix", "C 3.186:P-60/990", "S", "C    3   186  \x1F P   60 990"},
      {"blanks between digits closed", "Y 1.1/8:105 1 2", "S", "Y    1     1     8  \x1F 10512"},
      {"dashes in the stem", "1-2-3", "S", "1     2     3  \x1F "},
      {"dashes in the suffix", "Y 4:1-2-3", "S", "Y    4  \x1F    1       2    3"},
      {"slashes in the suffix", "Y 4:1/2/3", "S", "Y    4  \x1F 1 2 3"},
      {"full stops in the suffix", "Y 4:1. 2.A", "S", "Y    4  \x1F 1 .2 .A"},
  };
  ExpectKeys(std::begin(kCases), std::end(kCases));
}

TEST(OtherSchemeKey, UpperCasedBlanksFolded) {
  const KeyCase kCases[] = {
      {"unknown code", "  ab   c12 ", "9", "AB C12"},
      {"empty code", "x  y", "", "X Y"},
      {"accented letter in upper case", "caf\xC3\xA9", "X", "CAF\xC3\x89"},
  };
  ExpectKeys(std::begin(kCases), std::end(kCases));
}

TEST(LcKey, ClassPartCuttersDates) {
  const KeyCase kCases[] = {
      {"class part of 19 characters", "QA76.9 .C66 1990", "L",
       "QA   769           C 66   1990"},
      {"0 2 and N are the same scheme", "QA76.9 .C66 1990", "N",
       "QA   769           C 66   1990"},
      {"full stops at the end go", "QA76.9 .C66 1990...", "L", "QA   769           C 66   1990"},
      {"full stops and blanks at the end go", "QA76.9 .C66 1990. . .", "L", "QA   769           C 66   1990"},
      {"class number alone", "QA76", "0", "QA   76"},
      {"decimal sorts after it", "QA76.9", "2", "QA   769"},
      {"larger integer after both", "QA769", "L", "QA  769"},
      {"no class letters: 20 characters", "76.9 .C66", "L", "  769               C 66"},
      {"final full stops removed first", "QA76.9.C66 1990..", "L",
       "QA   769           C 66   1990"},
      {"two cutters joined", "QA76.9.C66B47", "L", "QA   769           C 66 B 47"},
      {"second cutter after a blank", "QA76.9.C66 B47", "L", "QA   769           C 66   B 47"},
      {"date range", "KF27.A3 1990-1991", "L", "KF   27            A 3   1990 1991"},
      {"short range end right-aligned", "KF27.A3 1990-91", "L",
       "KF   27            A 3   1990   91"},
      {"volume", "QA76.9.C66 v.2", "L", "QA   769           C 66   V .2"},
      // The digit past the tenth goes to the end of the class part.
      {"more than ten characters of class number", "QA12345678901.C6", "L",
       "QA 1234567890    1 C 6"},
  };
  ExpectKeys(std::begin(kCases), std::end(kCases));
}

TEST(LcKey, ArithmeticLimitGivesEmptyKey) {
  // Five digits after the first dash leave no room in four positions.
  EXPECT_EQ(Key("KF27.A3 1990-19911", "L"), "");
  // Class digits past the class part's width cannot be placed.
  EXPECT_EQ(Key("QA123456789012345678901234567890", "L"), "");
  EXPECT_EQ(Key("QA1234567890123", "L"), "QA 1234567890  123");
}

// Orders in which the key differs from Library::CallNumber::LC, each because
// the key reads every call number by the same few rules: no captions, a
// blank is a strong separator, and numbers after the class part are compared
// digit by digit unless they follow the first dash.
TEST(LcKey, DifferencesFromLibraryCallNumberLc) {
  struct Case {
    const char* name;
    const char* first;   // first in our order
    const char* second;  // first in Library::CallNumber::LC's order
  };
  const Case kCases[] = {
      // Volume numbers are not aligned: ".10" before ".2".
      {"volume numbers digit by digit", "QA76.9.C66 v.10", "QA76.9.C66 v.2"},
      // A letter right after the class number is a cutter: "c." is no caption.
      {"copy without a cutter reads as a cutter", "F166.A24", "F166 c.9"},
      // A blank between cutters sorts before a cutter joined to the first.
      {"spaced second cutter before a joined one", "QA76.9.C66 B5", "QA76.9.C66B47"},
      // Five digits after a dash give the empty key, which sorts first.
      {"empty key first", "KF27.A3 1990-19911", "KF27.A3 1990-1991"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_LT(Key(c.first, "L"), Key(c.second, "L"));
  }
}

TEST(CallNumberKeys, WholeUtf8CharactersNeverCut) {
  // A letter outside ASCII is a class letter and a cutter letter.
  EXPECT_EQ(Key("\xC3\x98" "A12.\xC3\x98" "3", "L"),
            "\xC3\x98" "A   12            O 3");
  // The Superintendent of Documents key drops such a character whole.
  EXPECT_EQ(Key("A 1.\xC3\xA9" "2:", "S"), "A    1     2  \x1F ");
  // In an 8-bit set its octets are dropped one by one.
  EXPECT_EQ(Key("A 1.\xE2" "e2:", "S", false), "A    1  E    2  \x1F ");
}

TEST(CallNumberKeys, MemberReadsTheRecordsOutputSet) {
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.NormalizeCallNumber("QA76.9 .C66 1990", "L"),
            "QA   769           C 66   1990");
  EXPECT_EQ(record.NormalizeCallNumber("5.2 b", "D"), "005.2 B");
  EXPECT_EQ(record.NormalizeCallNumber("Y 4.W 36:103-45", "S"),
            "Y    4  W   36  \x1F  103   45");
  EXPECT_EQ(record.NormalizeCallNumber("KF27.A3 1990-19911", "L"), "");
}

TEST(TestForCallNumber, PlaceholdersOfTheCatalogue) {
  struct Case {
    const char* name;
    const char* indicators;
    const char* field;
    const char* catalogue;
    bool want;
  };
  const Case kCases[] = {
      {"item part decides", "8 ", "\x1F" "hIn process\x1F" "ic.1", "TGLDB", true},
      {"item part of punctuation does not", "8 ", "\x1F" "hIn process\x1F" "i..", "TGLDB", false},
      {"neither part", "0 ", "\x1F" "bMAIN", "TGLDB", false},
      {"class part of punctuation", "0 ", "\x1F" "h--", "TGLDB", false},
      {"placeholder, indicator 8", "8 ", "\x1F" "hIn process", "TGLDB", false},
      {"placeholder, blank indicator", "  ", "\x1F" "hOn order", "tgldb", false},
      {"placeholder, no indicators", "", "\x1F" "hINQUIRE", "TGLDB", false},
      {"placeholder, indicator 0", "0 ", "\x1F" "hIn process", "TGLDB", true},
      {"placeholder, other catalogue", "8 ", "\x1F" "hIn process", "OTHER", true},
      {"inside a longer word", "8 ", "\x1F" "hApproval plan", "TGLDB", false},
      {"yankee", "8 ", "\x1F" "hYankee", "TGLDB", false},
      {"language material", "8 ", "\x1F" "hLanguage materials", "TGLDB", false},
      {"a real class part", "8 ", "\x1F" "hQA76.9 .C66", "TGLDB", true},
      {"first $h only", "8 ", "\x1F" "hQA76\x1F" "hIn process", "TGLDB", true},
      {"hyphen rule for qdlim is not applied", "8 ", "\x1F" "bqdlim\x1F" "h12-3456", "TGLDB", true},
  };
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record.TestForCallNumber(c.indicators, c.field, c.catalogue), c.want);
  }
}

}  // namespace
}  // namespace marc::rules
