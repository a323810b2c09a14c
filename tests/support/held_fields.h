#pragma once

// The live fields a record object holds, as tag, indicators and text, and
// all a refused change must leave as it was, for tests that compare what a
// record holds before and after a change.

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"

namespace marc::testing {

struct HeldField {
  std::string tag;
  std::string indicators;
  std::string text;
  bool operator==(const HeldField&) const = default;
};

// A long text is shown by its start and its length.
inline void PrintTo(const HeldField& f, std::ostream* os) {
  constexpr std::size_t kShown = 200;
  *os << f.tag << " [" << f.indicators << "] ";
  if (f.text.size() <= kShown) {
    *os << ::testing::PrintToString(f.text);
  } else {
    *os << ::testing::PrintToString(f.text.substr(0, kShown)) << "... (" << f.text.size() << " octets)";
  }
}

// The live fields in record order; the field cursor is put back.
inline std::vector<HeldField> Fields(Utf8MarcRecordClass& record) {
  std::vector<HeldField> fields;
  const int pointer = record.FldPointer();
  for (bool more = record.FldMoveTop() && record.FldMoveNext(true); more; more = record.FldMoveNext(true)) {
    fields.push_back({record.FldTag(), record.FldInd(), record.FldText()});
  }
  record.SetFldPointer(pointer);
  return fields;
}

// Reads `raw` into an object that held nothing, with `letter` as both its
// input and its output set; the read must be taken in that set.
inline void HoldRecord(Utf8MarcRecordClass& record, const char* letter, const std::string& raw) {
  // Nothing held, so that the letters change no record.
  record.SetMarcRecordIn("");
  record.SetCharacterSetIn(letter);
  record.SetCharacterSetOut(letter);
  record.SetMarcRecordIn(raw);
  ASSERT_EQ(record.IsMarcErrorText(), "");
  ASSERT_EQ(record.CharacterSetOut(), letter);
}

// A data field of a record in MARC-8 or one of its 8-bit variants: as read
// (the indicators two blanks), as held in the set it was read in, and as
// held in UTF-8.
struct Marc8FieldRead {
  const char* name;
  std::string field;
  std::string held;
  std::string utf8;
};

// A record of an 008 and a 500 for each of `reads`, read in the 8-bit set
// `set`, holds them as they say: held in `set` (also by an object that makes
// no change, which files a field's subfields one by one), written in it and
// read back, and read into UTF-8.
inline void ExpectMarc8FieldsRead(std::span<const Marc8FieldRead> reads, const char* set) {
  const std::string k008 = "000101s2000    xx            000 0 eng d";
  std::vector<TestField> fields = {{"008", k008}};
  std::vector<HeldField> held = {{"008", "", k008}};
  std::vector<HeldField> utf8 = {{"008", "", k008}};
  for (const Marc8FieldRead& r : reads) {
    fields.push_back({"500", "  " + r.field});
    held.push_back({"500", "  ", r.held});
    utf8.push_back({"500", "  ", r.utf8});
  }
  const std::string raw = BuildRecord("00000nam  2200000   4500", fields);
  SCOPED_TRACE(set);
  Utf8MarcRecordClass record;
  HoldRecord(record, set, raw);
  EXPECT_EQ(Fields(record), held);
  const std::string written = record.MarcRecordOut();
  HoldRecord(record, set, written);
  EXPECT_EQ(Fields(record), held);
  Utf8MarcRecordClass as_came;
  as_came.SetMakeNoChange(true);
  HoldRecord(as_came, set, raw);
  EXPECT_EQ(Fields(as_came), held);

  record.SetMarcRecordIn("");
  record.SetCharacterSetIn(set);
  record.SetCharacterSetOut("U");
  record.SetMarcRecordIn(raw);
  ASSERT_EQ(record.IsMarcErrorText(), "");
  EXPECT_EQ(Fields(record), utf8);
}

// What a refused change leaves as it was.
struct HeldRecordSnapshot {
  std::string set;
  std::string leader;
  int pointer;
  std::string written;
  std::vector<HeldField> fields;
  bool translated;
};

// The record as held now; it is written, as a change of set writes it first.
inline HeldRecordSnapshot TakeSnapshot(Utf8MarcRecordClass& record) {
  HeldRecordSnapshot held;
  held.set = record.CharacterSetOut();
  held.leader = record.Leader();
  held.pointer = record.FldPointer();
  held.written = record.MarcRecordOut();
  held.fields = Fields(record);
  held.translated = record.MarcRecordTranslated();
  return held;
}

inline void ExpectAsSnapshot(Utf8MarcRecordClass& record, const HeldRecordSnapshot& held) {
  EXPECT_EQ(record.CharacterSetOut(), held.set);
  EXPECT_EQ(record.Leader(), held.leader);
  EXPECT_EQ(Fields(record), held.fields);
  EXPECT_EQ(record.MarcRecordTranslated(), held.translated);
  EXPECT_EQ(record.FldPointer(), held.pointer);
  // Compared as a whole: a long record is not printed.
  const std::string written = record.MarcRecordOut();
  EXPECT_TRUE(written == held.written) << "written as " << written.size() << " octets, held as "
                                       << held.written.size();
}

}  // namespace marc::testing
