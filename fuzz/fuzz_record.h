#pragma once

// The one record object a fuzz target reuses from input to input, and the
// records the targets build from their input.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_checks.h"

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

// The live data fields of the record held, as tag and text, in record order.
inline std::vector<std::pair<std::string, std::string>> FuzzDataFields(marc::Utf8MarcRecordClass& record) {
  std::vector<std::pair<std::string, std::string>> fields;
  for (bool f = record.FldMoveTop() && record.FldMoveNext(true); f; f = record.FldMoveNext(true)) {
    if (!record.FldIsControl()) fields.emplace_back(record.FldTag(), record.FldText());
  }
  return fields;
}

// The data of every subfield of the record's data fields, in record order;
// with `with_codes` each behind its code and "|".
inline std::vector<std::string> FuzzSubfieldData(marc::Utf8MarcRecordClass& record, bool with_codes) {
  std::vector<std::string> data;
  for (bool field = record.FldMoveTop() && record.FldMoveNext(true); field; field = record.FldMoveNext(true)) {
    if (record.FldIsControl()) continue;
    for (bool subfield = record.SfdMoveTop() && record.SfdMoveNext(); subfield; subfield = record.SfdMoveNext()) {
      data.emplace_back(with_codes ? std::string(record.SfdCode()) + "|" + std::string(record.SfdText())
                                   : std::string(record.SfdText()));
    }
  }
  return data;
}

// Reads `raw` with its own set `held` as the output set, then changes the
// output set to `letter`; after each, the record can be written or the
// object says why (ExpectWellFormedWrite). Either the record is then
// wholly in the set its leader names (leader/09 "a" exactly for UTF-8; from
// an 8-bit set every data field well-formed UTF-8; from UTF-8 no data field
// that held more than ASCII left as it was), or the change is refused with a
// message and nothing of the record changed: its set, leader, fields and
// written form.
inline void ExpectChangeOfSetWholeOrRefused(marc::Utf8MarcRecordClass& record, std::string_view raw,
                                            const char* held, const char* letter) {
  // BuildFuzzRecord gives no record where its fields would pass 99,999
  // octets; an empty read clears the object without a message.
  if (raw.empty()) return;
  record.SetMarcRecordIn("");
  record.SetCharacterSetIn(held);
  record.SetCharacterSetOut(held);
  record.SetMarcRecordIn(raw);
  if (!record.IsMarcErrorText().empty()) return;
  // Every change of set writes the record first (which recasts its notes of
  // dissertations): so does this, before the record is taken down.
  const std::string written = record.MarcRecordOut();
  ExpectWellFormedWrite(record, written, "a read");
  if (record.CharacterSetOut() != held) return;
  const std::string before = FuzzRecordSnapshot(record);
  const auto fields = FuzzDataFields(record);
  record.SetCharacterSetOut(letter);
  const std::string message = record.IsMarcErrorText();
  if (record.CharacterSetOut() != letter) {
    // A field or the whole record would be longer than the format holds.
    if (message.rfind("Record could not be translated: Field ", 0) != 0 &&
        message.rfind("Record could not be translated: the record would be ", 0) != 0) {
      FailWithRecords("a change of set refused without its reason", {raw, message});
    }
    if (FuzzRecordSnapshot(record) != before || record.MarcRecordOut() != written) {
      FailWithRecords("a refused change of set changed the record", {raw, written, record.MarcRecordOut()});
    }
    return;
  }
  if (!message.empty()) FailWithRecords("a change of set made with a reason to refuse it", {raw, message});
  const bool utf8 = std::string_view(letter) == "U";
  if ((record.Leader().substr(9, 1) == "a") != utf8) {
    FailWithRecords("leader/09 names another set than the record's", {raw, record.MarcRecordOut()});
  }
  const auto after = FuzzDataFields(record);
  if (utf8) {
    for (const auto& field : after) {
      if (!IsUtf8(field.second)) FailWithRecords("a field left in its 8-bit set under UTF-8", {raw, field.second});
    }
  } else if (std::string_view(held) == "U") {
    for (const auto& field : fields) {
      const bool ascii = std::all_of(field.second.begin(), field.second.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      if (!ascii && std::find(after.begin(), after.end(), field) != after.end()) {
        FailWithRecords("a field left in UTF-8 under an 8-bit set", {raw, field.second});
      }
    }
  }
  // Written last, as the write changes the record the checks above look at.
  ExpectWellFormedWrite(record, record.MarcRecordOut(), "a change of set");
}

