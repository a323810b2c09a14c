/*
 * Checks the sort key of a whole heading field and the forms of its single subfields. Most tests
 * read a small record, move to a field and subfield and ask the record object for the key; the
 * last three call the rules directly. Date subfields appear in the form that the date key rules
 * give them, so a change there shows up here too.
 */
#include "rules/heading_sort_keys.h"

#include <gtest/gtest.h>

#include "rules_test_support.h"
#include "support/test_support.h"

namespace marc::rules {
namespace {

using testing::ReadRecord;
using testing::Utf8Text;

struct FieldCase {
  const char* name;
  const char* tag;
  // Two indicators come first, then the subfields, each opened by \x1F and its code.
  const char* body;
  bool include_redundant_c;
  const char* want;
};

TEST(FldSortingForm, HeadingFields) {
  // The blanks are part of the key. A blank sorts before "$", so "$aSMITH, JOHN" with two blanks
  // and $t comes ahead of the same name with one blank and $d. In the 100 rows with a date, $q
  // moves behind $d; without one it stays in place and gets two blanks. The 110 row leaves $c
  // where it stands.
  const FieldCase kCases[] = {
      {"q and c held after d", "100",
       "1 \x1F" "aSmith, John,\x1F" "q(John Paul),\x1F" "d1900-1980.\x1F" "cSir\x1F" "tWorks.", true,
       "$aSMITH, JOHN $d190000D801900 $qJOHN PAUL  $tWORKS"},
      {"q and c before d", "100",
       "1 \x1F" "aSmith, John,\x1F" "cSir\x1F" "q(John Paul),\x1F" "d1900-1980.\x1F" "tWorks.", true,
       "$aSMITH, JOHN $d190000D801900 $qJOHN PAUL $cSIR  $tWORKS"},
      {"redundant c left out", "100",
       "1 \x1F" "aSmith, John,\x1F" "cSir\x1F" "q(John Paul),\x1F" "d1900-1980.\x1F" "tWorks.", false,
       "$aSMITH, JOHN $d190000D801900 $qJOHN PAUL  $tWORKS"},
      {"no d: q and c where they stand", "700",
       "1 \x1F" "aSmith, John,\x1F" "q(John Paul),\x1F" "cSir.", true,
       "$aSMITH, JOHN  $qJOHN PAUL  $cSIR"},
      {"surname closed up", "100", "1 \x1F" "aDe la Cruz, Juana Ine\xCC\x81s,\x1F" "d1651-1695.",
       false, "$aDELACRUZ, JUANA INES $d165100D830400"},
      {"corporate name", "110",
       "2 \x1F" "aUnited States.\x1F" "bCongress\x1F" "d(1999)\x1F" "cWashington", true,
       "$aUNITED STATES $bCONGRESS $d199900D800000  $cWASHINGTON"},
      {"k after a title", "100", "1 \x1F" "aSmith, John.\x1F" "tWorks.\x1F" "kSelections.", false,
       "$aSMITH, JOHN  $tWORKS $kSELECTIONS"},
      {"k after a name", "110", "2 \x1F" "aUnesco.\x1F" "kSelections.", false,
       "$aUNESCO  $kSELECTIONS"},
      {"chronological subdivision", "650", " 0\x1F" "aMusic\x1F" "zFrance\x1F" "y20th century.",
       false, "$aMUSIC $zFRANCE $y1900D8000"},
      {"codes outside the list passed over", "650", " 0\x1F" "aMusic\x1F" "2lcsh\x1F" "eauthor.",
       false, "$aMUSIC"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Settings and record are new for each row, so no position or change carries over from the row
    // before.
    marc::testing::TempSettingsFolder settings;
    Utf8MarcRecordClass record;
    ReadRecord(record, {{"245", "10\x1F" "aA title."}, {c.tag, c.body}});
    ASSERT_TRUE(record.FldFindFirst(c.tag, ""));
    ASSERT_TRUE(record.SfdFindFirst("a", ""));
    EXPECT_EQ(record.FldSortingForm(c.include_redundant_c), c.want);
    // Building the key must leave the current subfield as it was, here $a, so that a caller can go
    // on from there.
    EXPECT_EQ(record.SfdCode(), "a");
  }
}

// A deleted subfield has left the field: the key is the one of the field
// as its text now reads.
TEST(FldSortingForm, DeletedSubfieldsLeftOut) {
  struct Case {
    const char* name;
    const char* body;
    const char* deleted;  // the codes of the subfields deleted, each its first live one
    const char* want;
  };
  const Case kCases[] = {
      {"date deleted", "1 \x1F" "aSmith, John\x1F" "d1900-1980\x1F" "tWorks", "d",
       "$aSMITH, JOHN  $tWORKS"},
      {"date deleted: q written where it stands", "1 \x1F" "aSmith, John,\x1F" "q(John Paul),\x1F" "d1900-1980.",
       "d", "$aSMITH, JOHN  $qJOHN PAUL"},
      {"first subfield deleted", "1 \x1F" "aSmith, John\x1F" "aJones, Ann\x1F" "tWorks", "a",
       "$aJONES, ANN  $tWORKS"},
      {"last subfield deleted", "1 \x1F" "aSmith, John\x1F" "tWorks", "t", "$aSMITH, JOHN"},
      {"every subfield deleted", "1 \x1F" "aSmith, John\x1F" "tWorks", "at", "$"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    marc::testing::TempSettingsFolder settings;
    Utf8MarcRecordClass record;
    ReadRecord(record, {{"245", "10\x1F" "aA title."}, {"100", c.body}});
    ASSERT_TRUE(record.FldFindFirst("100", ""));
    // Each character is one deletion, and the search starts again from the front: "at" removes $a
    // and then $t. With two $a subfields, a single "a" removes Smith and leaves Jones.
    for (const char* code = c.deleted; *code != '\0'; ++code) {
      ASSERT_TRUE(record.SfdFindFirst(std::string(1, *code), ""));
      record.SfdDelete(false);
    }
    EXPECT_EQ(record.FldSortingForm(true), c.want);
  }
  // Emptying the field's text deletes every subfield.
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  ReadRecord(record, {{"245", "10\x1F" "aA title."},
                      {"100", "1 \x1F" "aSmith, John\x1F" "d1900-1980\x1F" "tWorks"}});
  ASSERT_TRUE(record.FldFindFirst("100", ""));
  record.SetFldText("");
  ASSERT_EQ(record.FldText(), "");
  // The record gives "$" although the field text is now empty, whereas FieldSortingForm with no
  // subfields and an empty text gives an empty key.
  EXPECT_EQ(record.FldSortingForm(true), "$");
}

TEST(SfdSortingForm, CurrentSubfield) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  ReadRecord(record, {{"100", "1 \x1F" "aVan der Berg, John,\x1F" "d1900-1980."}});
  ASSERT_TRUE(record.FldFindFirst("100", ""));
  ASSERT_TRUE(record.SfdFindFirst("a", ""));
  // The flag closes up the parts of the surname before the comma. It makes no such change to $d,
  // which gives its date key.
  EXPECT_EQ(record.SfdSortingForm(true), "VANDERBERG, JOHN");
  EXPECT_EQ(record.SfdSortingForm(false), "VAN DER BERG, JOHN");
  ASSERT_TRUE(record.SfdFindFirst("d", ""));
  EXPECT_EQ(record.SfdSortingForm(true), "190000D801900");
  // With -1 there is no current subfield, and further down no current field; both give an empty
  // form and no error.
  record.SetSfdPointer(-1);
  EXPECT_EQ(record.SfdSortingForm(true), "");
  record.SetFldPointer(-1);
  EXPECT_EQ(record.SfdSortingForm(true), "");
}

TEST(SubfieldSortingForm, QualifierIsNormalizedApart) {
  Utf8Text text;
  // Both normalized forms passed in lack the parenthesis, yet the result keeps the opening one, so
  // the qualifier is worked out from the raw text. The closing one is dropped.
  EXPECT_EQ(SubfieldSortingForm(text.path, {"a", "Paris (France)", "PARIS FRANCE", "PARIS FRANCE"},
                                false),
            "PARIS (FRANCE");
  EXPECT_EQ(SubfieldSortingForm(text.path, {"x", "History", "HISTORY", "HISTORY"}, true), "HISTORY");
}

TEST(FieldSortingForm, FieldWithoutSubfields) {
  Utf8Text text;
  EXPECT_EQ(FieldSortingForm(text.path, {}, "abcd", true, true), "$");
  EXPECT_EQ(FieldSortingForm(text.path, {}, "", true, true), "");
}

TEST(IsPersonalNameTag, EndsInDoubleZero) {
  EXPECT_TRUE(IsPersonalNameTag("100"));
  EXPECT_TRUE(IsPersonalNameTag("800"));
  EXPECT_FALSE(IsPersonalNameTag("110"));
  // An empty tag must be refused before its last two characters are looked at.
  EXPECT_FALSE(IsPersonalNameTag(""));
}

}  // namespace
}  // namespace marc::rules
