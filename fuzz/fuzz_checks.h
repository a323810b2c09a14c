#pragma once

// Checks the fuzz targets share on what they get back: well-formed UTF-8,
// no structural character that did not go in, and a written record read as
// ISO 2709 apart from the library's own reader.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"

// Well-formed UTF-8: no stray or missing continuation octets, no overlong
// forms, no surrogates, nothing past U+10FFFF.
inline bool IsUtf8(std::string_view text) {
  for (std::size_t p = 0; p < text.size();) {
    const auto lead = static_cast<unsigned char>(text[p]);
    std::size_t length = 0;
    std::uint32_t cp = 0;
    if (lead < 0x80) {
      length = 1;
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
    } else {
      return false;
    }
    if (p + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[p + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = cp << 6 | (next & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += length;
  }
  return true;
}

inline void ExpectNoNewStructure(std::string_view in, std::string_view out) {
  for (const char structural : {'\x1D', '\x1E', '\x1F'}) {
    if (std::count(out.begin(), out.end(), structural) > std::count(in.begin(), in.end(), structural)) {
      __builtin_trap();
    }
  }
}

// The `width` decimal digits at `at` of `text`; false where one is missing.
inline bool ReadDigits(std::string_view text, std::size_t at, std::size_t width, std::size_t& value) {
  if (at + width > text.size()) return false;
  value = 0;
  for (const char c : text.substr(at, width)) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

// Whether `record` is an ISO 2709 record as MARC 21 writes it, read here
// apart from the library's own reader: a leader whose length is the
// record's and whose base address ends the directory, entries of a tag, four
// digits of length and five of start, each field inside the data and ended
// by 1E, the record ended by 1D, at most 99,999 octets in all.
inline bool IsWellFormedIso2709(std::string_view record) {
  std::size_t length = 0;
  std::size_t base = 0;
  if (record.size() > 99999 || !ReadDigits(record, 0, 5, length) || length != record.size() ||
      !ReadDigits(record, 12, 5, base) || base < 25 || base > record.size() || record.back() != '\x1D' ||
      record[base - 1] != '\x1E' || (base - 25) % 12 != 0) {
    return false;
  }
  const std::size_t data = record.size() - 1 - base;
  for (std::size_t at = 24; at + 12 < base; at += 12) {
    std::size_t field = 0;
    std::size_t start = 0;
    if (!ReadDigits(record, at + 3, 4, field) || !ReadDigits(record, at + 7, 5, start) || field == 0 ||
        start + field > data || record[base + start + field - 1] != '\x1E') {
      return false;
    }
  }
  return true;
}

// `written` is what MarcRecordOut gave for the record a read or a change of
// set left without a message in IsMarcErrorText: a record held must come out
// as a well-formed ISO 2709 record. One the format cannot hold, written as
// nothing, fails; an object that holds no record (an empty text read) passes.
// The check takes the octets already written, as writing again would change
// what the target goes on to observe (the write recasts notes of
// dissertations and sets leader positions).
inline void ExpectWellFormedWrite(const marc::Utf8MarcRecordClass& record, std::string_view written,
                                  const char* after) {
  if (record.MarcRecordIn().empty() || IsWellFormedIso2709(written)) return;
  std::fprintf(stderr, "after %s, no message and the record written as %zu octets: %s\n", after, written.size(),
               std::string(written.substr(0, 24)).c_str());
  __builtin_trap();
}
