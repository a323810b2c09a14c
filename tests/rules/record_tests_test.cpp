/*
 * Checks three tests for faulty records: subfields whose text normalizes to nothing, fields that
 * begin with an unexpected subfield, and subfields whose code is a blank. Input is either a real
 * record damaged in place or a small one put together by BuildRecord. It goes as raw text to the
 * rule functions, or is read into a record object whose members return true when they have
 * something to report. The empty-subfield test follows deletions made after reading, while the
 * leading-subfield test judges the record as it was read.
 */
#include "rules/record_tests.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc::rules {
namespace {

using testing::BuildRecord;
using testing::TestField;

// Position 6 is what tells the two leaders apart: 'a' here and 'z' in the authority leader. A test
// below picks the format code from it.
constexpr const char* kBibLeader = "00000cam a2200000 a 4500";
constexpr const char* kAuthLeader = "00000cz  a2200000n  4500";

// The fixture must hold at least one record; at(0) throws on an empty list, which fails the test
// at once.
std::string FirstRecordOf(const char* file) {
  const std::string bytes = testing::ReadFileBytes(testing::RecordFixturesDir() / file);
  return testing::SplitRecords(bytes).at(0);
}

// The 0-based offset in `record` of the data of the first field tagged `tag`.
std::size_t FieldOffset(const std::string& record, std::string_view tag) {
  // Leader positions 12 to 16 hold the base address of the data. Each directory entry takes 12
  // octets: tag (3), length (4) and start (5), so the start is read at p + 7. With one field the
  // base is 24 + 12 + 1 = 37, and a start of 00000 gives offset 37.
  const std::size_t base = std::stoul(record.substr(12, 5));
  // The bound keeps the directory's own terminator from being read as an entry: with a base of 37,
  // p = 24 passes and p = 36 does not.
  for (std::size_t p = 24; p + 12 <= base; p += 12) {
    if (record.compare(p, 3, tag) == 0) return base + std::stoul(record.substr(p + 7, 5));
  }
  // ADD_FAILURE marks the test as failed but does not stop it, so a value must still be returned.
  ADD_FAILURE() << "no field " << tag;
  return 0;
}

// Replaces the code of the first `code` subfield of field `tag`.
void ChangeCode(std::string& record, std::string_view tag, char code, char new_code) {
  std::size_t p = FieldOffset(record, tag);
  for (; record[p] != '\x1E'; ++p) {
    if (record[p] == '\x1F' && record[p + 1] == code) {
      // One octet replaces another, so the record length and the directory stay right and the
      // damaged record can still be read.
      record[p + 1] = new_code;
      return;
    }
  }
  ADD_FAILURE() << "no $" << code << " in " << tag;
}

// Turns the text of the first `code` subfield of field `tag` into full stops.
void Blank(std::string& record, std::string_view tag, char code) {
  std::size_t p = FieldOffset(record, tag);
  for (; record[p] != '\x1E'; ++p) {
    if (record[p] == '\x1F' && record[p + 1] == code) break;
  }
  // Starts past the delimiter and the code and stops at the next delimiter or the field's end.
  // Writing one full stop for each octet leaves all lengths as they were, and text of punctuation
  // alone normalizes to nothing.
  for (p += 2; record[p] != '\x1E' && record[p] != '\x1F'; ++p) record[p] = '.';
}

// The messages of the three tests on one record; an empty string means that the test found
// nothing.
struct Findings {
  std::string empty;
  std::string leading;
  std::string blank;
};

Findings RunAll(Utf8MarcRecordClass& record) {
  Findings f;
  const bool empty = record.TestRecordForEmptySubfields(f.empty);
  const bool leading = record.TestRecordForLeadingSubfield(f.leading);
  const bool blank = record.TestRecordForBlankSubfieldCodes(f.blank);
  // The return value and the message text must agree: true exactly when there is a message.
  EXPECT_EQ(empty, !f.empty.empty());
  EXPECT_EQ(leading, !f.leading.empty());
  EXPECT_EQ(blank, !f.blank.empty());
  return f;
}

// The damage is a plain function pointer, so the lambdas in the tables cannot capture anything.
struct DamageCase {
  const char* name;
  void (*damage)(std::string&);
  Findings want;
};

// Gives the tests one record object, into which each case reads its own record. Later cases
// therefore also show that nothing is carried over from the record before.
class RecordTests : public ::testing::Test {
 protected:
  // Each case damages its own copy of `raw`, reads it and runs the tests.
  void ExpectFindings(const std::string& raw, std::span<const DamageCase> cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      std::string damaged = raw;
      c.damage(damaged);
      record_.SetMarcRecordIn(damaged);
      // The damage must leave a record that still reads without error, or the findings would say
      // nothing about the rules. ASSERT_EQ can be used because the function returns void.
      ASSERT_EQ(record_.IsMarcErrorText(), "");
      const Findings got = RunAll(record_);
      EXPECT_EQ(got.empty, c.want.empty);
      EXPECT_EQ(got.leading, c.want.leading);
      EXPECT_EQ(got.blank, c.want.blank);
    }
  }
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

// Each kind of damage must show up in one test and leave the other two silent, so all three
// messages are compared in every case.
TEST_F(RecordTests, RealBibliographicRecordDamagedOneWayAtATime) {
  const std::string sandburg = FirstRecordOf("lc_sandburg_bibliographic.mrc");
  const DamageCase kCases[] = {
      {"undamaged", [](std::string&) {}, {}},
      {"245 begins with $x",
       [](std::string& r) { ChangeCode(r, "245", 'a', 'x'); },
       {"", "245 began with unexpected subfield $x", ""}},
      {"650 $x coded blank",
       [](std::string& r) { ChangeCode(r, "650", 'x', ' '); },
       {"", "", "650 has 'blank' subfield"}},
      {"245 $c of punctuation only",
       [](std::string& r) { Blank(r, "245", 'c'); },
       {"245 $c normalizes to nothing", "", ""}},
      {"650 begins with $x before its $a",
       [](std::string& r) {
         // Exchanges $a and $x by way of a spare code. Changing $a straight to $x would make it
         // the first $x in the field, and the next call would only change it back.
         ChangeCode(r, "650", 'a', 'v');
         ChangeCode(r, "650", 'x', 'a');
         ChangeCode(r, "650", 'v', 'x');
       },
       {"", "650 began with unexpected subfield $x", ""}},
  };
  ExpectFindings(sandburg, kCases);
}

// 670 is examined for empty subfields, although the table of leading subfields below shows that
// its first code is not judged in an authority record.
TEST_F(RecordTests, RealAuthorityRecordDamagedOneWayAtATime) {
  const std::string watson = FirstRecordOf("lc_name_authorities.mrc");
  const DamageCase kCases[] = {
      {"undamaged", [](std::string&) {}, {}},
      {"100 begins with $x",
       [](std::string& r) { ChangeCode(r, "100", 'a', 'x'); },
       {"", "100 began with unexpected subfield $x", ""}},
      {"040 $b coded blank",
       [](std::string& r) { ChangeCode(r, "040", 'b', ' '); },
       {"", "", "040 has 'blank' subfield"}},
      {"670 $a of punctuation only",
       [](std::string& r) { Blank(r, "670", 'a'); },
       {"670 $a normalizes to nothing", "", ""}},
  };
  ExpectFindings(watson, kCases);
}

TEST(LeadingSubfieldFindings, BibliographicAndAuthorityRules) {
  struct Case {
    const char* name;
    const char* leader;
    const char* tag;
    const char* body;
    const char* want;
  };
  // When the field has an $a, a $6 before it is passed over and the next code is named: $6 $x $a
  // reports $x. Without an $a the first code is named, even if it is $6. What may stand before $a
  // depends on the tag: $i passes in 700 but not in 100, and $w passes in authority 450 but not in
  // 150. A field of indicators only gives no finding.
  const Case kCases[] = {
      {"650 $6 $x $a names $x", kBibLeader, "650", " 0\x1F" "6880-01\x1FxA\x1F" "aB", "650 began with unexpected subfield $x"},
      {"650 $6 $a passes", kBibLeader, "650", " 0\x1F" "6880-01\x1F" "aB", ""},
      {"700 $i $a passes", kBibLeader, "700", "1 \x1FiContainer of:\x1F" "aB", ""},
      {"100 $i $a names $i", kBibLeader, "100", "1 \x1FiX\x1F" "aB", "100 began with unexpected subfield $i"},
      {"245 without $a names its first code", kBibLeader, "245", "10\x1F" "6880-02\x1F" "bX", "245 began with unexpected subfield $6"},
      {"500 is not tested", kBibLeader, "500", "  \x1F" "bX", ""},
      {"655 is tested", kBibLeader, "655", " 7\x1F" "2lcgft\x1F" "aX", "655 began with unexpected subfield $2"},
      {"830 is tested", kBibLeader, "830", " 0\x1FvX", "830 began with unexpected subfield $v"},
      {"authority 180 with $x passes", kAuthLeader, "180", "  \x1FxHistory", ""},
      {"authority 185 expects $v", kAuthLeader, "185", "  \x1FxHistory", "185 began with unexpected subfield $x"},
      {"authority 450 $w $a passes", kAuthLeader, "450", "  \x1Fwnnaa\x1F" "aB", ""},
      {"authority 150 with $x", kAuthLeader, "150", "  \x1FxB", "150 began with unexpected subfield $x"},
      {"authority 150 with $w before $a", kAuthLeader, "150", "  \x1FwX\x1F" "aB", "150 began with unexpected subfield $w"},
      {"authority 670 is not tested", kAuthLeader, "670", "  \x1F" "bX", ""},
      {"field of indicators only", kBibLeader, "245", "10", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string raw = BuildRecord(c.leader, {{"001", "x"}, {c.tag, c.body}});
    // The format argument has to match the leader, because the same tag follows other rules in the
    // two formats.
    EXPECT_EQ(LeadingSubfieldFindings(raw, c.leader[6] == 'z' ? "A" : "B"), c.want);
  }
}

TEST(LeadingSubfieldFindings, OnlyAuthorityAndBibliographicFormats) {
  const std::string raw = BuildRecord(kBibLeader, {{"245", "10\x1F" "bX"}});
  // Format "M" is judged by the bibliographic rules, although the leader is the same one that
  // gives nothing under "H" and "Q".
  EXPECT_EQ(LeadingSubfieldFindings(raw, "M"), "245 began with unexpected subfield $b");
  EXPECT_EQ(LeadingSubfieldFindings(raw, "H"), "");
  EXPECT_EQ(LeadingSubfieldFindings(raw, "Q"), "");
  EXPECT_EQ(LeadingSubfieldFindings("", "B"), "");
}

TEST(FindingLists, JoinedByCrLfWithNoneAtTheEnd) {
  // The blank code in 245 comes after a good $b, so a finding there shows that the search goes
  // beyond the first subfield. The line break stands between messages only and not after the last.
  const std::string raw = BuildRecord(
      kBibLeader, {{"001", "x"}, {"100", "1 \x1F xA"}, {"245", "10\x1F" "bX\x1F bY"}, {"650", " 0\x1F aZ"}});
  EXPECT_EQ(BlankSubfieldCodeFindings(raw),
            "100 has 'blank' subfield\r\n245 has 'blank' subfield\r\n650 has 'blank' subfield");
  EXPECT_EQ(BlankSubfieldCodeFindings(""), "");
}

TEST(ParseRawRecord, TrustsTheDirectoryButStaysInsideTheRecord) {
  // A directory entry pointing past the data gives an empty text.
  std::string raw = BuildRecord(kBibLeader, {{"245", "10\x1F" "aX"}});
  // The start position is the last five digits of the first entry, at 24 + 7. The changed value
  // points far beyond the data, and the field must keep its tag and lose only its text.
  raw.replace(24 + 7, 5, "09999");
  const auto fields = ParseRawRecord(raw);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].tag, "245");
  EXPECT_EQ(fields[0].subfield_text, "");
  // A base address past the end, or a record cut short.
  EXPECT_TRUE(ParseRawRecord("0010").empty());
  // Thirty octets leave the leader and half of the first entry: the tag and three digits of the
  // length. That is enough for the tag to be reported, with empty text.
  const std::string short_record = raw.substr(0, 30);
  const auto cut = ParseRawRecord(short_record);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].tag, "245");
  EXPECT_EQ(cut[0].subfield_text, "");
}

TEST_F(RecordTests, EmptySubfieldListsByFormatGroup) {
  EXPECT_EQ(record_.FieldsToTestForEmptySubfieldsBib(), "*");
  record_.SetFieldsToTestForEmptySubfieldsBib("*");
  EXPECT_EQ(record_.FieldsToTestForEmptySubfieldsBib(), "*");
  // An empty list does not switch the test off; it puts back "*", which is also the value before
  // any list is set.
  record_.SetFieldsToTestForEmptySubfieldsBib("");
  EXPECT_EQ(record_.FieldsToTestForEmptySubfieldsBib(), "*");
  record_.SetFieldsToTestForEmptySubfieldsAuth("10");
  EXPECT_EQ(record_.FieldsToTestForEmptySubfieldsAuth(), "10");

  // The 001 holds only a full stop but is never reported, as a control field has no subfields.
  const std::string raw = BuildRecord(
      kBibLeader, {{"001", "."}, {"245", "10\x1F" "aTitle\x1F" "c..."}, {"650", " 0\x1F" "a--"}});
  record_.SetMarcRecordIn(raw);
  // The string is not cleared between cases, so the exact comparison also shows that each call
  // replaces the old text.
  std::string messages;
  struct Case {
    const char* list;
    const char* want;
  };
  // "10" gives the same findings as "*", so it is not taken as the beginning of a tag. Tags in a
  // list may be separated by commas or by blanks, and "100 700" finds nothing because the record
  // has neither field.
  const Case kCases[] = {
      {"*", "245 $c normalizes to nothing\r\n650 $a normalizes to nothing"},
      {"10", "245 $c normalizes to nothing\r\n650 $a normalizes to nothing"},
      {"650,700", "650 $a normalizes to nothing"},
      {"100 700", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.list);
    record_.SetFieldsToTestForEmptySubfieldsBib(c.list);
    EXPECT_EQ(record_.TestRecordForEmptySubfields(messages), *c.want != '\0');
    EXPECT_EQ(messages, c.want);
  }
  // The holdings list is not the bibliographic one.
  record_.SetFieldsToTestForEmptySubfieldsHold("100");
  // Neither the holdings list nor the bibliographic list names 852 at first. Only the holdings
  // list is changed before the second call, so the finding must come from it.
  record_.SetFieldsToTestForEmptySubfieldsBib("650");
  record_.SetMarcRecordIn(BuildRecord("00000cx  a2200000 a 4500", {{"001", "x"}, {"852", "0 \x1F" "h--"}}));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(record_.MarcRecordFormat(), "H");
  EXPECT_FALSE(record_.TestRecordForEmptySubfields(messages));
  record_.SetFieldsToTestForEmptySubfieldsHold("852");
  EXPECT_TRUE(record_.TestRecordForEmptySubfields(messages));
  EXPECT_EQ(messages, "852 $h normalizes to nothing");
}

TEST_F(RecordTests, EmptySubfieldTestKeepsCursorsAndPassesDeletedFields) {
  record_.SetMarcRecordIn(BuildRecord(
      kBibLeader, {{"245", "10\x1F" "aTitle\x1F" "c..."}, {"650", " 0\x1F" "a--\x1FxB"}}));
  // The deleted 650 has an $a that would be reported if it were still live. Its absence from the
  // messages shows that deleted fields are passed over.
  ASSERT_TRUE(record_.FldFindFirst("650", ""));
  record_.FldDelete();
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  ASSERT_TRUE(record_.SfdFindFirst("c", ""));
  // The cursors are placed on a field and subfield that the test itself visits, then compared
  // afterwards: a caller in the middle of a loop must not lose its place.
  const int field = record_.FldPointer();
  const int subfield = record_.SfdPointer();
  std::string messages = "old";
  EXPECT_TRUE(record_.TestRecordForEmptySubfields(messages));
  EXPECT_EQ(messages, "245 $c normalizes to nothing");
  EXPECT_EQ(record_.FldPointer(), field);
  EXPECT_EQ(record_.SfdPointer(), subfield);
  // The raw-record tests read the record as it was read.
  EXPECT_TRUE(record_.TestRecordForLeadingSubfield(messages) || messages.empty());
}

TEST_F(RecordTests, EmptySubfieldTestPassesDeletedSubfields) {
  // Of the three subfields made of punctuation, the first $c and the $b are deleted. One message
  // must remain, for the last $c, so deletion counts by subfield and not by code.
  record_.SetMarcRecordIn(BuildRecord(
      kBibLeader, {{"245", "10\x1F" "c...\x1F" "aTitle\x1F" "b--\x1F" "c..."}}));
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  ASSERT_TRUE(record_.SfdFindFirst("c", ""));
  record_.SfdDelete(false);
  ASSERT_TRUE(record_.SfdFindFirst("b", ""));
  record_.SfdDelete(false);
  std::string messages;
  EXPECT_TRUE(record_.TestRecordForEmptySubfields(messages));
  EXPECT_EQ(messages, "245 $c normalizes to nothing");
}

TEST_F(RecordTests, NoRecordNoFindings) {
  // The old text must be cleared even when there is no record, or a caller could take earlier
  // messages for new ones.
  std::string messages = "old";
  EXPECT_FALSE(record_.TestRecordForLeadingSubfield(messages));
  EXPECT_EQ(messages, "");
  messages = "old";
  EXPECT_FALSE(record_.TestRecordForBlankSubfieldCodes(messages));
  EXPECT_EQ(messages, "");
  EXPECT_FALSE(record_.TestRecordForEmptySubfields(messages));
}

TEST_F(RecordTests, FieldEditedAfterReadingIsJudgedAsRead) {
  record_.SetMarcRecordIn(BuildRecord(kBibLeader, {{"001", "x"}, {"245", "10\x1F" "bX"}}));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  // The edit gives 245 a proper $a, yet the message still names $b, because this test works on the
  // raw record kept from reading.
  record_.SetFldText("\x1F" "aTitle");
  std::string messages;
  EXPECT_TRUE(record_.TestRecordForLeadingSubfield(messages));
  EXPECT_EQ(messages, "245 began with unexpected subfield $b");
}

}  // namespace
}  // namespace marc::rules
