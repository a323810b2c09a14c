/*
 * Checks the reading, recognition and writing of Roman numerals. The value function is lenient and
 * adds up whatever order the letters come in, while the recognizer accepts only certain forms, and
 * the builders each write one decimal digit. Fixed tables cover the odd forms, and an outside
 * Python module confirms the ordinary ones from 1 to 3999. A short last test goes through the
 * record object.
 */
#include "rules/roman_numerals.h"

#include <gtest/gtest.h>

#include <sstream>

#include "oracle.h"
#include "rules_test_support.h"
#include "support/test_support.h"

namespace marc::rules {
namespace {

using testing::Marc8Text;
using testing::Utf8Text;

TEST(RomanNumberValue, ReadsFromTheEnd) {
  struct Case {
    const char* text;
    std::int32_t want;
  };
  // Working from the end, a letter smaller than what follows is subtracted: IIX is 10 - 1 - 1 = 8
  // and IC is 100 - 1 = 99. Blanks are passed over, but a small letter or one that is no numeral
  // makes the whole result 0.
  const Case kCases[] = {
      {"", 0},     {"   ", 0},  {"ABC", 0},      {"xiv", 0},  {"XIV", 14}, {"X IV", 14},
      {"MCMXCIX", 1999},       {"IIII", 4},     {"IIX", 8},  {"IC", 99},  {"MMMM", 4000},
      {"XIVa", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RomanNumberValue(c.text), c.want);
  }
}

TEST(IsThisARomanNumeral, AcceptedForms) {
  struct Case {
    const char* text;
    bool want;
  };
  // IIX and IC have a value above but are refused here. Additive forms with four equal letters
  // pass and five do not. Case may be mixed and punctuation is ignored, but a blank inside is not.
  const Case kCases[] = {
      {"", false},         {"XIV", true},        {"xiv", true},       {"xIv", true},
      {"IIII", true},      {"VIIII", true},      {"MCCCCXCIIII", true}, {"LXXXX", true},
      {"DCCCC", true},     {"MMMM", true},       {"C", true},         {"V", true},
      {"I", true},         {"B", false},         {"IIX", false},      {"IC", false},
      {"VX", false},       {"X IV", false},      {"XIV.", true},      {"(XIV)", true},
      {"IIIII", false},    {"XM", false},
  };
  Utf8Text utf8;
  Marc8Text marc8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsThisARomanNumeral(utf8.path, c.text), c.want);
    EXPECT_EQ(IsThisARomanNumeral(marc8.path, c.text), c.want);
  }
}

// Each builder looks at its own decimal digit and ignores the rest, so 4321 gives CCC for the
// hundreds and a digit of 0 gives an empty string. The additive forms write 900 as DCCCC instead
// of CM.
TEST(RomanBuilders, OneDigitEach) {
  EXPECT_EQ(RomanThousands(4321), "MMMM");
  EXPECT_EQ(RomanThousands(999), "");
  EXPECT_EQ(RomanHundreds(4321), "CCC");
  EXPECT_EQ(RomanHundreds(400), "CD");
  EXPECT_EQ(RomanHundreds(900), "CM");
  EXPECT_EQ(RomanHundredsAdditive(900), "DCCCC");
  EXPECT_EQ(RomanHundredsAdditive(400), "CCCC");
  EXPECT_EQ(RomanTens(90), "XC");
  EXPECT_EQ(RomanTensAdditive(40), "XXXX");
  EXPECT_EQ(RomanUnits(8), "VIII");
  EXPECT_EQ(RomanUnits(4), "IV");
  EXPECT_EQ(RomanUnitsAdditive(9), "VIIII");
  EXPECT_EQ(RomanUnits(10), "");
}

// Every value 1 to 3999 both ways against python3-roman: its numeral has
// that value and is accepted (in either case), and the subtractive builders
// write that numeral.
TEST(RomanNumerals, AgreeWithPythonRoman) {
  const auto run = testing::RunOracle("roman_oracle.py", "");
  if (run.absent) GTEST_SKIP() << "python3-roman is not installed";
  // Must come before the loop: with no output lines the loop would check nothing and the test
  // would pass.
  ASSERT_EQ(run.lines.size(), 3999u);
  Utf8Text text;
  for (const std::string& line : run.lines) {
    std::istringstream fields(line);
    std::int32_t value = 0;
    std::string numeral;
    fields >> value >> numeral;
    SCOPED_TRACE(line);
    EXPECT_EQ(RomanNumberValue(numeral), value);
    EXPECT_TRUE(IsThisARomanNumeral(text.path, numeral));
    std::string lower = numeral;
    // The fixed shift from 'A' to 'a' is enough because the oracle's numerals consist of capital
    // letters only.
    for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
    EXPECT_TRUE(IsThisARomanNumeral(text.path, lower));
    // Joining the four digits from the highest down gives the full numeral: 1999 is M + CM + XC +
    // IX.
    EXPECT_EQ(RomanThousands(value) + RomanHundreds(value) + RomanTens(value) + RomanUnits(value),
              numeral);
  }
}

TEST(RecordObjectRomanNumerals, Members) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.RomanNumberValue("MCMXCIX"), 1999);
  EXPECT_TRUE(record.IsThisARomanNumeral("mcmxcix"));
  // Recognition must work the same after the output set changes, as the member has to read its
  // text in that set.
  record.SetCharacterSetOut("M");
  EXPECT_TRUE(record.IsThisARomanNumeral("xiv"));
}

}  // namespace
}  // namespace marc::rules
