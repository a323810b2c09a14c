#pragma once

// What the fuzz targets share: one record object for the whole run, and a
// check of the texts they get back.

#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"

namespace marc::fuzzing {

// Well-formed UTF-8: no stray continuation octet, no overlong two-octet
// form, no lead octet past F4, no character cut short.
inline bool ValidUtf8(std::string_view text) {
  for (std::size_t p = 0; p < text.size();) {
    const auto lead = static_cast<unsigned char>(text[p]);
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                    : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (n == 0 || p + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[p + k]) & 0xC0) != 0x80) return false;
    }
    p += n;
  }
  return true;
}

// One record object for every input of a run, made on first use with its
// settings read from /tmp unless the run names a settings folder.
inline Utf8MarcRecordClass& SharedRecord() {
  static Utf8MarcRecordClass* record = [] {
    setenv("TALLYGLASS_CONFIG_DIR", "/tmp", 0);
    return new Utf8MarcRecordClass();
  }();
  return *record;
}

}  // namespace marc::fuzzing
