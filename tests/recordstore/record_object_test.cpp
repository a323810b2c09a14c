/*
 * Checks the options of a newly made Utf8MarcRecordClass and how they pass to and from
 * MarcRecordClass.INI. Each test first makes its own settings folder and then the record, so
 * values saved by one test do not reach the next. Some setters write the file at once, others
 * change only the object, and several tidy the value they are given.
 */
#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "util/ini.h"

namespace marc {
namespace {

using marc::testing::TempSettingsFolder;

TEST(RecordObject, DefaultsWithoutSettingsFile) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  EXPECT_TRUE(record.RemoveDuplicative035Fields());
  EXPECT_FALSE(record.RemoveDuplicateOclcNumbers());
  EXPECT_FALSE(record.RemoveOclcAlphabeticPrefix());
  EXPECT_FALSE(record.OclcNumbersHaveLeadingZeroes());
  EXPECT_FALSE(record.RdaReCast502Fields());
  EXPECT_TRUE(record.ForceInvalidIndicatorValues());
  EXPECT_FALSE(record.DisableUtf8Decomposition());
  EXPECT_FALSE(record.PreserveLeadingNumericSubfields());
  EXPECT_FALSE(record.CharactersDecomposed());
  EXPECT_EQ(record.SortingIndicatorFor653Field(), "9");
  EXPECT_EQ(record.CharacterSetIn(), "U");
  EXPECT_EQ(record.CharacterSetOut(), "U");
  EXPECT_EQ(record.NormalizationScheme(), "V");
  EXPECT_EQ(record.MarcRecordFormat(), "B");
  EXPECT_EQ(record.CharacterEncodingScheme(), "");
  // -1 means no current field or subfield; 0 and above are positions.
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_EQ(record.SfdPointer(), -1);
  EXPECT_EQ(record.MarcRecordOut(), "");
  EXPECT_EQ(record.CountWithStack(), 0);
  record.DisplayWithStack();
  EXPECT_EQ(record.CountWithStack(), 0);
}

TEST(RecordObject, ReadsOptionsThroughIsTrue) {
  TempSettingsFolder settings;
  WriteIniString("MarcRecordClass.INI", "Booleans", "RdaReCast502fields", "yes");
  // This option defaults to true, so only a "no" really read from the file can make it false.
  WriteIniString("MarcRecordClass.INI", "Booleans", "RemoveDuplicate035Fields", "no");
  WriteIniString("MarcRecordClass.INI", "Booleans", "RemoveOclcAlphabeticPrefix", "-1");
  Utf8MarcRecordClass record;
  EXPECT_TRUE(record.RdaReCast502Fields());
  EXPECT_FALSE(record.RemoveDuplicative035Fields());
  EXPECT_TRUE(record.RemoveOclcAlphabeticPrefix());
  EXPECT_FALSE(record.OclcNumbersHaveLeadingZeroes());
}

TEST(RecordObject, SavedOptionsAreWrittenAtEverySet) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  record.SetOclcNumbersHaveLeadingZeroes(true);
  // The file is read while the object is still alive, so a save put off until destruction would
  // fail here.
  EXPECT_EQ(ReadIniString("MarcRecordClass.INI", "Booleans", "OclcNumbersHaveLeadingZeroes",
                          "none", 15),
            "True");
  record.SetOclcNumbersHaveLeadingZeroes(false);
  EXPECT_EQ(ReadIniString("MarcRecordClass.INI", "Booleans", "OclcNumbersHaveLeadingZeroes",
                          "none", 15),
            "False");
  record.SetRdaReCast502Fields(true);
  EXPECT_EQ(ReadIniString("MarcRecordClass.INI", "Booleans", "RdaReCast502fields", "none", 15),
            "True");
  // The first object still exists, so the second depends on what the setters have already saved.
  // True is not the default for RdaReCast502Fields, which shows that it was loaded.
  Utf8MarcRecordClass second;
  EXPECT_TRUE(second.RdaReCast502Fields());
  EXPECT_FALSE(second.OclcNumbersHaveLeadingZeroes());
}

TEST(RecordObject, UnsavedOptionsLeaveTheFileAlone) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  record.SetRemoveDuplicative035Fields(false);
  record.SetForceInvalidIndicatorValues(false);
  // Both options default to true and were changed, yet neither making the object nor these setters
  // may create the file.
  EXPECT_FALSE(std::filesystem::exists(settings.path() / "MarcRecordClass.INI"));
  EXPECT_FALSE(record.RemoveDuplicative035Fields());
  EXPECT_FALSE(record.ForceInvalidIndicatorValues());
}

TEST(RecordObject, SortingIndicatorIsOneDigit) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  struct Case {
    const char* value;
    const char* want;
  };
  // One object takes all the cases in turn. "12" leaves "1", then "x" gives "9", so a value
  // without a digit restores the default instead of keeping the last one. "0" counts as a digit,
  // not as empty.
  const Case kCases[] = {{" 7 ", "7"}, {"12", "1"}, {"x", "9"}, {"", "9"}, {"0", "0"}};
  for (const auto& c : kCases) {
    record.SetSortingIndicatorFor653Field(c.value);
    EXPECT_EQ(record.SortingIndicatorFor653Field(), c.want) << c.value;
  }
}

TEST(RecordObject, NationalAuthorityInstitutionsHeldInComparisonForm) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.NationalAuthorityInstitutions(), "DLC DNLM CMalG-V");
  // Setting replaces the whole list, raises it to capitals, trims the ends and reduces the double
  // space to one.
  record.SetNationalAuthorityInstitutions(" dlc  ukmgb ");
  EXPECT_EQ(record.NationalAuthorityInstitutions(), "DLC UKMGB");
}

TEST(RecordObject, IsTrueIsTheSameInEveryOutputSet) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  EXPECT_TRUE(record.IsTrue(" Yes. "));
  // The same text is asked again, since the answer must not depend on the output set.
  record.SetCharacterSetOut("M");
  EXPECT_TRUE(record.IsTrue(" Yes. "));
  EXPECT_FALSE(record.IsTrue("on"));
}

}  // namespace
}  // namespace marc
