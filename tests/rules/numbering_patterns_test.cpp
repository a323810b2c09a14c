#include "rules/numbering_patterns.h"

#include <gtest/gtest.h>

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
