#pragma once

// The record objects of the targets that hold records to the comparison of
// observables' order set-ups. A target that includes this defines
// MARC_FUZZ_ORDER_FOLDER, the folder of the instruction files.
#include <vector>

#include "fuzz_record.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_observables.h"

// Under each set-up, an object that reads (or edits) and one of the same
// set-up that reads again without decomposing (see ReadWrittenAgain), or,
// for a target that compares two objects alike, decomposing as the first;
// and a twin of the first, which goes through the same calls with other
// arguments. Made once, all of them before a set-up stores an option in the
// settings, which an object made later would read.
struct SetUpReaders {
  marc::Utf8MarcRecordClass first;
  marc::Utf8MarcRecordClass again;
  marc::Utf8MarcRecordClass twin;
};

inline std::vector<SetUpReaders>* NewSetUpReaders(bool again_decomposes) {
  FuzzRecord();  // the settings folder
  const auto set_ups = marc::testing::ObservableSetUps(MARC_FUZZ_ORDER_FOLDER);
  auto* all = new std::vector<SetUpReaders>(set_ups.size());
  for (std::size_t i = 0; i < set_ups.size(); ++i) {
    set_ups[i].apply((*all)[i].first);
    set_ups[i].apply((*all)[i].again);
    set_ups[i].apply((*all)[i].twin);
    if (!again_decomposes) (*all)[i].again.SetDisableUtf8Decomposition(true);
  }
  return all;
}

inline std::vector<SetUpReaders>& FuzzSetUpReaders() {
  static std::vector<SetUpReaders>* const readers = NewSetUpReaders(false);
  return *readers;
}
