/*
 * Checks that a record object returns its named characters in the encoding of its current output
 * set. A new record gives UTF-8; SetCharacterSetOut switches later calls to MARC-8 forms or back.
 * Structural characters ignore the setting, and a refused setting leaves the former one in force.
 */
#include <gtest/gtest.h>

#include <string>

#include "charobject/Utf8CharClass.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc {
namespace {

class RecordNamedCharacters : public ::testing::Test {
 protected:
  // Declared before record_, so it is constructed first and destroyed last and exists for the
  // record's whole life.
  marc::testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(RecordNamedCharacters, Utf8FormsForANewObject) {
  EXPECT_EQ(record_.MarcUmlaut(), "\xCC\x88");
  EXPECT_EQ(record_.MarcRightToLeftMarker(), "\xE2\x80\x8F");
  EXPECT_EQ(record_.MarcSuperscript2(), "\xC2\xB2");
  EXPECT_EQ(record_.MarcTverdiiZnak(), Utf8CharClass::Utf8TvyerdiZnak());
  EXPECT_EQ(record_.MarcJoinerZeroWidth(), "\xE2\x80\x8D");
}

TEST_F(RecordNamedCharacters, Marc8FormsFollowTheOutputLetter) {
  struct Case {
    const char* output_set;
    const char* umlaut;
    const char* superscript2;
    const char* l_script;
  };
  const Case kCases[] = {
      {"M", "\xE8", "\x1B" "p2\x1B" "s", "\xC1"},
      {"Y", "\xE8", "\x1B" "p2\x1B" "s", "\xC1"},
      {"V", "\xE8", "\xC2", "\xA0"},
      {"O", "\xE8", "\x1B" "p2\x1B" "s", "\xBE"},
      {"L", "\xE8", "\x1B" "p2\x1B" "s", "\xC1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.output_set);
    // One record serves all rows, so each setting must fully replace the one before it.
    record_.SetCharacterSetOut(c.output_set);
    EXPECT_EQ(record_.MarcUmlaut(), c.umlaut);
    EXPECT_EQ(record_.MarcSuperscript2(), c.superscript2);
    EXPECT_EQ(record_.MarcLScript(), c.l_script);
    EXPECT_EQ(record_.MarcTverdiiZnak(), Utf8CharClass::Marc8TvyerdiZnak());
    // Directional marks have no MARC-8 form here, so the record returns empty text for all seven.
    for (const std::string& mark :
         {record_.MarcRightToLeftMarker(), record_.MarcLeftToRightMarker(),
          record_.MarcLeftToRightEmbedding(), record_.MarcPopDirectionalFormatting(),
          record_.MarcRightToLeftEmbedding(), record_.MarcLeftToRightOverride(),
          record_.MarcRightToLeftOverride()}) {
      EXPECT_EQ(mark, "");
    }
  }
}

TEST_F(RecordNamedCharacters, EveryUtf8SpellingSelectsUtf8) {
  for (const char* value : {"ULC", "u", "  U"}) {
    // Leaves UTF-8 first; otherwise the default could satisfy the check below.
    record_.SetCharacterSetOut("M");
    record_.SetCharacterSetOut(value);
    EXPECT_EQ(record_.MarcUmlaut(), "\xCC\x88") << value;
  }
}

TEST_F(RecordNamedCharacters, RefusedOutputSetChangesNothing) {
  record_.SetCharacterSetOut("M");
  EXPECT_THROW(record_.SetCharacterSetOut("x"), MarcError);
  // E8 shows that M survived the exception.
  EXPECT_EQ(record_.MarcUmlaut(), "\xE8");
}

TEST_F(RecordNamedCharacters, StructuralCharactersInEverySet) {
  for (const char* value : {"U", "M"}) {
    record_.SetCharacterSetOut(value);
    EXPECT_EQ(record_.MarcDelimiter(), "\x1F");
    EXPECT_EQ(record_.MarcEndOfField(), "\x1E");
    EXPECT_EQ(record_.MarcEndOfRecord(), "\x1D");
    EXPECT_EQ(record_.MarcFill(), "|");
    EXPECT_EQ(record_.MarcEscape(), "\x1B");
    // Stays the single octet 88 even under U, where the UTF-8 constant would be C2 98.
    EXPECT_EQ(record_.MarcNonSortBegin(), "\x88");
    EXPECT_EQ(record_.MarcNonSortEnd(), "\x89");
  }
}

TEST_F(RecordNamedCharacters, LeavesTheHeldCharacterAlone) {
  Utf8CharClass helper;
  helper.SetUtf8Char("\xE2\x82\xAC");
  (void)record_.MarcUmlaut();
  // helper is a separate object, so the record's call must leave its three-octet character in
  // place.
  EXPECT_EQ(helper.Utf8CharOctets(""), 3);
}

}  // namespace
}  // namespace marc
