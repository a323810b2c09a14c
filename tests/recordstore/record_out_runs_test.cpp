// MarcRecordOut copies the subfields of a field read that still stand in
// the record as they are written -- delimiter, code and text, each right
// behind the one before -- as one run of octets. Every subfield that does
// not (a code or text changed, a text trimmed on read, a subfield left out
// between two) must end the run and be written by itself, at any place in
// the field: first, in the middle, last.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_builder.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc {
namespace {

using marc::testing::BuildRecord;
using marc::testing::TempSettingsFolder;

constexpr const char* kLeader = "00000nam a2200000 a 4500";

// Field 245 of four subfields and a 500 behind it, so that no text of the
// 245 ends at the end of the record.
const char* const k245 = "10\x1F" "aTitle\x1F" "bsub\x1F" "cby me\x1F" "dlast";

// The record every test reads: an 001, a 245 of `body`, a 500.
std::string RecordWith245(const char* body) {
  return BuildRecord(kLeader, {{"001", "x"}, {"245", body}, {"500", "  \x1F" "aNote."}});
}

class RecordOutRuns : public ::testing::Test {
 protected:
  // Records come back octet for octet only while UTF-8 input is not
  // decomposed.
  RecordOutRuns() { record_.SetDisableUtf8Decomposition(true); }
  void Read245(const char* body) {
    record_.SetMarcRecordIn(RecordWith245(body));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
  }
  // Puts the cursor on the subfield of the 245 coded `code`.
  void At245(const char* code) {
    ASSERT_TRUE(record_.FldFindFirst("245", ""));
    ASSERT_TRUE(record_.SfdFindFirst(code, ""));
  }

  TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(RecordOutRuns, ACodeChangedAnywhereEndsTheRun) {
  struct Case {
    const char* name;
    const char* code;  // of the subfield changed
    const char* written;
  };
  const Case kCases[] = {
      {"first", "a", "10\x1F" "kTitle\x1F" "bsub\x1F" "cby me\x1F" "dlast"},
      {"second", "b", "10\x1F" "aTitle\x1F" "ksub\x1F" "cby me\x1F" "dlast"},
      {"third", "c", "10\x1F" "aTitle\x1F" "bsub\x1F" "kby me\x1F" "dlast"},
      {"last", "d", "10\x1F" "aTitle\x1F" "bsub\x1F" "cby me\x1F" "klast"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Read245(k245);
    At245(c.code);
    record_.SetSfdCode("k");
    EXPECT_EQ(record_.MarcRecordOut(), RecordWith245(c.written));
  }
}

TEST_F(RecordOutRuns, ASubfieldNotAsTheRecordHoldsItEndsTheRun) {
  // Each body is read as it is given and written as `written`: the read
  // trims the blanks around a text and leaves out a later subfield without
  // text, so the subfield behind stands apart from the run in the record;
  // or it files a code other than the octet the record holds.
  struct Case {
    const char* name;
    const char* body;
    const char* written;
  };
  const Case kCases[] = {
      {"blanks behind the second text", "10\x1F" "aTitle\x1F" "bsub  \x1F" "cby me\x1F" "dlast",
       "10\x1F" "aTitle\x1F" "bsub\x1F" "cby me\x1F" "dlast"},
      {"blanks before the last text", "10\x1F" "aTitle\x1F" "bsub\x1F" "cby me\x1F" "d  last",
       "10\x1F" "aTitle\x1F" "bsub\x1F" "cby me\x1F" "dlast"},
      {"second subfield without text", "10\x1F" "aTitle\x1F" "b\x1F" "cby me\x1F" "dlast",
       "10\x1F" "aTitle\x1F" "cby me\x1F" "dlast"},
      {"third subfield without text", "10\x1F" "aTitle\x1F" "bsub\x1F" "c\x1F" "dlast",
       "10\x1F" "aTitle\x1F" "bsub\x1F" "dlast"},
      {"two subfields without text in a row", "10\x1F" "aTitle\x1F" "b\x1F" "c\x1F" "dlast",
       "10\x1F" "aTitle\x1F" "dlast"},
      // A blank code is filed as "9": the text stays where it stands in the
      // record, behind a code that is not the one filed.
      {"blank code of the third", "10\x1F" "aTitle\x1F" "bsub\x1F" " by me\x1F" "dlast",
       "10\x1F" "aTitle\x1F" "bsub\x1F" "9by me\x1F" "dlast"},
      {"blank code of the last", "10\x1F" "aTitle\x1F" "bsub\x1F" "cby me\x1F" " last",
       "10\x1F" "aTitle\x1F" "bsub\x1F" "cby me\x1F" "9last"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Read245(c.body);
    EXPECT_EQ(record_.MarcRecordOut(), RecordWith245(c.written));
  }
}

TEST_F(RecordOutRuns, ATextChangedInTheMiddleIsWrittenAndTheRestCopied) {
  // A text set anew lies outside the record read; the subfields behind it
  // still lie there and are written as they stand.
  struct Case {
    const char* name;
    const char* code;
    const char* text;
    const char* written;
  };
  const Case kCases[] = {
      {"first made longer", "a", "Title and more", "10\x1F" "aTitle and more\x1F" "bsub\x1F" "cby me\x1F" "dlast"},
      {"second made shorter", "b", "s", "10\x1F" "aTitle\x1F" "bs\x1F" "cby me\x1F" "dlast"},
      {"third set to the last's", "c", "last", "10\x1F" "aTitle\x1F" "bsub\x1F" "clast\x1F" "dlast"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Read245(k245);
    At245(c.code);
    record_.SetSfdText(c.text);
    EXPECT_EQ(record_.MarcRecordOut(), RecordWith245(c.written));
    // Written a second time, the record is the same.
    EXPECT_EQ(record_.MarcRecordOut(), RecordWith245(c.written));
  }
}

TEST_F(RecordOutRuns, FieldsOfEveryNumberOfSubfieldsComeBackAsTheyCame) {
  // Whatever room for elements a field's array has left, up to none, its
  // last subfield is written: fields of 1 to 24 subfields, each read into a
  // fresh object and into one that held the longer fields before.
  Utf8MarcRecordClass reused;
  reused.SetDisableUtf8Decomposition(true);
  for (int round = 0; round < 2; ++round) {
    for (int count = 1; count <= 24; ++count) {
      SCOPED_TRACE(std::to_string(count) + " subfields, round " + std::to_string(round));
      std::string body = "  ";
      for (int s = 0; s < count; ++s) body += std::string("\x1F") + "a" + std::to_string(s);
      const std::string raw = BuildRecord(kLeader, {{"001", "x"}, {"500", body}});
      Utf8MarcRecordClass fresh;
      fresh.SetDisableUtf8Decomposition(true);
      for (Utf8MarcRecordClass* record : {&fresh, &reused}) {
        record->SetMarcRecordIn(raw);
        ASSERT_EQ(record->IsMarcErrorText(), "");
        EXPECT_EQ(record->MarcRecordOut(), raw);
      }
    }
  }
}

}  // namespace
}  // namespace marc
