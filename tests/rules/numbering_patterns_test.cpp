#include "rules/numbering_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "rules_test_support.h"
#include "support/test_support.h"

namespace marc::rules {
namespace {

using testing::Marc8Text;
using testing::Utf8Text;

struct PatternCase {
  const char* text;
  const char* want;
};

TEST(ReduceSeriesNumberingToPattern1, ComparisonForm) {
  const PatternCase kCases[] = {
      {"N.F. 12, 13", "0"},
      {"XIV", "R"},
      {"xiv.", "R"},
      {"v. 1 etc. etc.", "V 0"},
      {"Bd. 12", "BD 0"},
      {"new ser., v. 3", "V 0"},
      {"Nouv. se\xCC\x81r. 5", "0"},  // decomposed, as records are read
      {"N F new ser. 5", "NEW SER 0"},
      {"v. 1-3", "V 0"},
      {"v. xii", "V XII"},
      {"", ""},
      {"   ", ""},
  };
  Utf8Text utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReduceSeriesNumberingToPattern1(utf8.path, c.text), c.want);
  }
}

TEST(ReduceSeriesNumberingToPattern2, EightBitSets) {
  const PatternCase kCases[] = {
      {"Bd. 12", "Bd. 0"},
      {"T. 2-3", "A. 0"},
      {"v. 3, pt. 2", "v. 0, pt. 0"},
      {"Heft B", "Heft A"},
      {"Heft B.", "Heft A"},
      {"A-B", "A-A"},
      {"AB", "A"},
      {"no. 5, etc.", "no. 0"},
      {"C", "R"},
      {"V", "R"},
      {"B", "A"},
      {"xii", "R"},
      {"N.F. 3", "0"},
      {"New ser. 12", "0"},
      {"Nouv. ser. T. 4", "A. 0"},
      {"1-2, 3", "0"},
      {"3.2", "0"},
      {"Vol. 2.", "Vol. 0"},
      {"B\xB1", "B\xB1"},      // the letter after the first counts by its category
      {"x B\xB1", "x A\xB1"},  // elsewhere only a-z count as small letters
      {"", ""},
      {"   ", "   "},
  };
  Marc8Text marc8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReduceSeriesNumberingToPattern2(marc8.path, c.text), c.want);
  }
}

TEST(ReduceSeriesNumberingToPattern2, Utf8ByCategory) {
  const PatternCase kCases[] = {
      {"\xC3\x89", "A"},                          // É alone
      {"Tome \xC3\x89", "Tome A"},
      {"\xC3\x89" "2", "A0"},                     // the character after a replaced one
      {"\xC3\x89" "B", "A"},
      {"Bd. \xD9\xA1\xD9\xA2", "Bd. 0"},          // Arabic-Indic digits
      {"Heft \xE2\x9D\xB6", "Heft 0"},            // dingbat digit one (No)
      {"\xC3\x89t\xC3\xA9 B", "\xC3\x89t\xC3\xA9 A"},
      {"T. 2-3", "A. 0"},
      {"v. 3, pt. 2", "v. 0, pt. 0"},
  };
  Utf8Text utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReduceSeriesNumberingToPattern2(utf8.path, c.text), c.want);
  }
}

// Joined numbers fold from the front, pattern by pattern, each as long as
// it occurs, leaving one "0" where a run of them stood.
TEST(ReduceSeriesNumberingToPattern2, JoinedNumbersFoldFromTheFront) {
  const PatternCase kCases[] = {
      {"1 2-3,4, 5.6", "0"},
      {"12 3", "0"},               // "00 0": the run of zeros before folds after
      {"1 -2", "0 -0"},            // no pattern across two separators
      {"1,,2", "0,,0"},
      {"1, 2, x 3-4", "0, x 0"},
      {"1. 2", "0. 0"},
      {"1--2-3", "0--0"},
  };
  Utf8Text utf8;
  Marc8Text marc8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReduceSeriesNumberingToPattern2(utf8.path, c.text), c.want);
    EXPECT_EQ(ReduceSeriesNumberingToPattern2(marc8.path, c.text), c.want);
  }
}

// A long numbering reduces as a short one of the same kind: every number
// joined to the next folds to one "0", every capital of two octets becomes
// the one octet "A", and a list keeps one pattern for each of its items.
TEST(NumberingPatterns, LongNumberingsReduceAsShortOnes) {
  const auto repeated = [](std::string_view unit, std::size_t length) {
    std::string text;
    while (text.size() < length) text += unit;
    return text;
  };
  const std::string years = repeated("1990-", 70000);
  const std::string capitals = repeated("\xC3\x89", 70000);
  const std::string volumes = repeated("v. 12, ", 30000);
  const std::string volume_pattern = repeated("v. 0, ", volumes.size() / 7 * 6);
  Utf8Text utf8;
  Marc8Text marc8;
  EXPECT_EQ(ReduceSeriesNumberingToPattern1(utf8.path, years), "0");
  EXPECT_EQ(ReduceSeriesNumberingToPattern2(utf8.path, years), "0-");
  EXPECT_EQ(ReduceSeriesNumberingToPattern2(utf8.path, capitals), "A");
  // Compared whole, so that a failure does not print 25,000 octets.
  EXPECT_TRUE(ReduceSeriesNumberingToPattern2(utf8.path, volumes) == volume_pattern);
  EXPECT_TRUE(ReduceSeriesNumberingToPattern2(marc8.path, volumes) == volume_pattern);
  const std::string marc8_years = years.substr(0, 30000);
  EXPECT_EQ(ReduceSeriesNumberingToPattern1(marc8.path, marc8_years), "0");
  EXPECT_EQ(ReduceSeriesNumberingToPattern2(marc8.path, marc8_years), "0-");
}

TEST(RecordObjectNumberingPatterns, FirstPatternKeepsTheRecordsScheme) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  record.SetNormalizationScheme("P");
  EXPECT_EQ(record.ReduceSeriesNumberingToPattern1("v. 12"), "V 0");
  EXPECT_EQ(record.NormalizationScheme(), "P");
  EXPECT_EQ(record.ReduceSeriesNumberingToPattern2("Bd. 12"), "Bd. 0");
}

}  // namespace
}  // namespace marc::rules
