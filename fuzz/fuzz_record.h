#pragma once

// The one record object a fuzz target reuses from input to input, and the
// records the targets build from their input.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

// Unless a settings folder is named, each fuzz process takes a new one of
// its own: targets run side by side in one folder would otherwise change
// each other's objects as they are made.
inline void UseOwnSettingsFolder() { marc::testing::UseOwnSettingsFolder("tallyglass-fuzz"); }

inline marc::Utf8MarcRecordClass& FuzzRecord() {
  static marc::Utf8MarcRecordClass* record = [] {
    UseOwnSettingsFolder();
    return new marc::Utf8MarcRecordClass();
  }();
  return *record;
}

// An ISO 2709 record of the fields in `input`, separated by 1E, each a
// three-octet tag and its body (indicators and subfields, or a control
// field's text); leader/06 and /07 as given, leader/09 "a" unless `marc8`.
// "" when the record would be too long for ISO 2709.
inline std::string BuildFuzzRecord(std::string_view input, char type, char level, bool marc8) {
  const auto digits = [](std::size_t value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*zu", width, value);
    return std::string(buffer);
  };
  std::string directory;
  std::string data;
  while (!input.empty()) {
    const std::size_t end = input.find('\x1E');
    std::string_view field = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (field.size() < 3) continue;
    const std::string_view body = field.substr(3);
    if (body.size() + 1 > 9999 || data.size() > 90000) break;
    directory += std::string(field.substr(0, 3)) + digits(body.size() + 1, 4) + digits(data.size(), 5);
    data += std::string(body) + "\x1E";
  }
  std::string leader = "00000nam a2200000 a 4500";
  leader[6] = type;
  leader[7] = level;
  leader[9] = marc8 ? ' ' : 'a';
  const std::size_t base = 24 + directory.size() + 1;
  std::string record = leader + directory + "\x1E" + data + "\x1D";
  if (record.size() > 99999) return {};
  record.replace(0, 5, digits(record.size(), 5));
  record.replace(12, 5, digits(base, 5));
  return record;
}

// Every observable of the stored fields.
inline std::string FuzzRecordSnapshot(marc::Utf8MarcRecordClass& record) {
  std::string all = record.Leader() + record.CharacterSetOut();
  for (bool f = record.FldMoveTop() && record.FldMoveNext(false); f; f = record.FldMoveNext(false)) {
    all += record.FldTag() + record.FldInd() + (record.FldDeleted() ? "D" : "L") + record.FldText() + "\n";
  }
  return all;
}

// Prints `what` and each text, octets below 20 and from 7F on in hex, then
// stops the run as a finding.
[[noreturn]] inline void FailWithRecords(const char* what,
                                         std::initializer_list<std::string_view> texts) {
  std::fprintf(stderr, "%s\n", what);
  for (const std::string_view text : texts) {
    for (const char c : text) {
      const auto octet = static_cast<unsigned char>(c);
      if (octet < 0x20 || octet >= 0x7F) {
        std::fprintf(stderr, "<%02X>", octet);
      } else {
        std::fputc(octet, stderr);
      }
    }
    std::fputc('\n', stderr);
  }
  __builtin_trap();
}
