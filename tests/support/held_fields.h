#pragma once

// The live fields a record object holds, as tag, indicators and text, for
// tests that compare what a record holds before and after a change.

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

}  // namespace marc::testing
