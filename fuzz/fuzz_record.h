#pragma once

// The one record object a fuzz target reuses from input to input.
#include <cstdlib>

#include "recordstore/Utf8MarcRecordClass.h"

inline marc::Utf8MarcRecordClass& FuzzRecord() {
  static marc::Utf8MarcRecordClass* record = [] {
    // The record object reads its options from the settings folder.
    setenv("TALLYGLASS_CONFIG_DIR", "/tmp", 0);
    return new marc::Utf8MarcRecordClass();
  }();
  return *record;
}
