/*
 * Checks what a record reports about former headings, suppressed references and RDA cataloging.
 * The first two come from character positions in $w of the current field, so the cursor must be on
 * a field before the call; RdaRecord finds the 040 by itself. Records are built and read afresh
 * for each case. The tests also hold the calls to two common rules: deleted subfields do not
 * count, and the cursors stay where they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc {
namespace {

using testing::BuildRecord;

constexpr const char* kAuthLeader = "00000cz  a2200000n  4500";
constexpr const char* kBibLeader = "00000cam a2200000 a 4500";
// The two 008 texts differ only at position 10, counted from 0: 'c' here and 'z' in the other.
// That character decides the result for an authority record.
constexpr const char* kAuth008 = "000327n| acannaabn          |a ana      ";
constexpr const char* kAuth008Rda = "000327n| azannaabn          |a ana      ";

class ReferenceTests : public ::testing::Test {
 protected:
  // Reading replaces the record held before, so one fixture object serves a whole table. The check
  // for errors keeps a badly built record from looking like a false answer.
  void Read(const char* leader, std::vector<testing::TestField> fields) {
    record_.SetMarcRecordIn(BuildRecord(leader, fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
  }
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(ReferenceTests, ControlSubfieldWPositions) {
  struct Case {
    const char* name;
    const char* leader;
    const char* tag;
    const char* body;
    bool former;     // FldFormerHeading
    bool is_former;  // FldIsFormerHeading
    bool suppressed;
  };
  // Positions in $w count from 0: position 2 marks a former heading and position 3 a suppressed
  // reference. So "nnaa" sets both, "nnna" only the second, and a position past the end reads as
  // 'n'. FldFormerHeading looks at $w under any tag of an authority record, as 750 shows, while
  // the other two also want a 4XX or 5XX field.
  const Case kCases[] = {
      {"450 nnaa", kAuthLeader, "450", "  \x1Fwnnaa\x1F" "aX", true, true, true},
      {"450 nna", kAuthLeader, "450", "  \x1Fwnna\x1F" "aX", true, true, false},
      {"450 ab reads n past its end", kAuthLeader, "450", "  \x1Fwab\x1F" "aX", false, false, false},
      {"550 nnna", kAuthLeader, "550", "  \x1Fwnnna\x1F" "aX", false, false, true},
      {"750 outside 4XX and 5XX", kAuthLeader, "750", "  \x1Fwnna\x1F" "aX", true, false, false},
      {"no $w", kAuthLeader, "450", "  \x1F" "aX", false, false, false},
      {"capital W is not $w", kAuthLeader, "450", "  \x1FWnna\x1F" "aX", false, false, false},
      {"bibliographic record", kBibLeader, "450", "  \x1Fwnnaa\x1F" "aX", false, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Read(c.leader, {{"001", "x"}, {c.tag, c.body}});
    ASSERT_TRUE(record_.FldFindFirst(c.tag, ""));
    // Puts the subfield cursor on a known place, so the comparison at the end can show that the
    // search for $w did not move it.
    ASSERT_TRUE(record_.SfdMoveFirst());
    const int subfield = record_.SfdPointer();
    EXPECT_EQ(record_.FldFormerHeading(), c.former);
    EXPECT_EQ(record_.FldIsFormerHeading(), c.is_former);
    EXPECT_EQ(record_.FldIsSuppressedReference(), c.suppressed);
    EXPECT_EQ(record_.SfdPointer(), subfield);
  }
}

TEST_F(ReferenceTests, DeletedWIsPassedOverAndNoFieldGivesFalse) {
  Read(kAuthLeader, {{"001", "x"}, {"450", "  \x1Fwnnnn\x1Fwnnaa\x1F" "aX"}});
  ASSERT_TRUE(record_.FldFindFirst("450", ""));
  ASSERT_TRUE(record_.SfdFindFirst("w", ""));
  // The first $w, "nnnn", would answer false to all three. With it deleted, the second one,
  // "nnaa", must be read instead.
  record_.SfdDelete(false);
  EXPECT_TRUE(record_.FldFormerHeading());
  EXPECT_TRUE(record_.FldIsFormerHeading());
  EXPECT_TRUE(record_.FldIsSuppressedReference());
  // A pointer of -1 means that there is no current field; the calls must answer false and leave
  // the pointer as it is.
  record_.SetFldPointer(-1);
  EXPECT_FALSE(record_.FldFormerHeading());
  EXPECT_FALSE(record_.FldIsFormerHeading());
  EXPECT_FALSE(record_.FldIsSuppressedReference());
  EXPECT_EQ(record_.FldPointer(), -1);
}

TEST_F(ReferenceTests, RdaRecordReadsTheFirst040) {
  struct Case {
    const char* name;
    const char* leader;
    std::vector<testing::TestField> fields;
    bool want;
  };
  // The search for $e starts after the first subfield, so an 040 with nothing but $e rda gives
  // false. Later $e subfields are all tried, and "Rda." matches in spite of its capital and full
  // stop. In an authority record 'z' in 008/10 is needed as well as the $e.
  const Case kCases[] = {
      {"bibliographic with $e rda", kBibLeader,
       {{"001", "x"}, {"040", "  \x1F" "aDLC\x1F" "erda\x1F" "cDLC"}}, true},
      {"$e only in a second 040", kBibLeader,
       {{"001", "x"}, {"040", "  \x1F" "aDLC"}, {"040", "  \x1F" "aDLC\x1F" "erda"}}, false},
      {"$e first is not examined", kBibLeader, {{"001", "x"}, {"040", "  \x1F" "erda"}}, false},
      {"second $e found", kBibLeader,
       {{"001", "x"}, {"040", "  \x1F" "aDLC\x1F" "edcrmb\x1F" "eRda."}}, true},
      {"authority, 008/10 c", kAuthLeader,
       {{"001", "x"}, {"008", kAuth008}, {"040", "  \x1F" "aDLC\x1F" "erda"}}, false},
      {"authority, 008/10 z", kAuthLeader,
       {{"001", "x"}, {"008", kAuth008Rda}, {"040", "  \x1F" "aDLC\x1F" "erda"}}, true},
      {"no 040", kBibLeader, {{"001", "x"}, {"245", "10\x1F" "aX"}}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Read(c.leader, c.fields);
    // The cursor is set away from the 040, so a call that left it on the field it examined would
    // be noticed.
    ASSERT_TRUE(record_.FldFindFirst("001", ""));
    const int field = record_.FldPointer();
    const int subfield = record_.SfdPointer();
    EXPECT_EQ(record_.RdaRecord(), c.want);
    EXPECT_EQ(record_.FldPointer(), field);
    EXPECT_EQ(record_.SfdPointer(), subfield);
  }
}

// A deleted subfield has left the 040: the first live subfield is the one
// the search passes over, as the first subfield of a field never edited.
TEST_F(ReferenceTests, RdaRecordReadsOnlyLiveSubfields) {
  struct Case {
    const char* name;
    const char* field;
    const char* deleted;  // codes of the subfields deleted, each the first live one
    bool want;
  };
  // In the second case $e $a $e becomes $a $e: the live $a is now the one passed over, and the
  // remaining $e is found. In the first case the deletion makes $e the first subfield, so it is no
  // longer examined.
  const Case kCases[] = {
      {"deleted $a leaves $e first", "  \x1F" "aDLC\x1F" "erda", "a", false},
      {"deleted $e first leaves $a first", "  \x1F" "erda\x1F" "aDLC\x1F" "erda", "e", true},
      {"deleted $e rda", "  \x1F" "aDLC\x1F" "erda\x1F" "edcrmb", "e", false},
      {"every subfield deleted", "  \x1F" "aDLC\x1F" "erda", "ae", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Read(kBibLeader, {{"001", "x"}, {"040", c.field}});
    ASSERT_TRUE(record_.FldFindFirst("040", ""));
    // Each letter deletes one subfield, so "ae" leaves the 040 without any live subfield.
    for (const char* code = c.deleted; *code != '\0'; ++code) {
      ASSERT_TRUE(record_.SfdFindFirst(std::string(1, *code), ""));
      record_.SfdDelete(false);
    }
    EXPECT_EQ(record_.RdaRecord(), c.want);
  }
}

}  // namespace
}  // namespace marc
