#pragma once

// The live fields a record object holds, as tag, indicators and text, and
// all a refused change must leave as it was, for tests that compare what a
// record holds before and after a change.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"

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
