#pragma once

// Builds ISO 2709 records for tests, independently of the record store:
// leader with computed length and base address, directory, fields.

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marc::testing {

struct TestField {
  std::string tag;
  std::string body;  // indicators and subfields, or a control field's text; no terminator
};

inline std::string Digits(std::size_t value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*zu", width, value);
  return buffer;
}

// `leader` is 24 octets; its length and base address are filled in.
inline std::string BuildRecord(std::string leader, const std::vector<TestField>& fields) {
  std::string directory;
  std::string data;
  for (const auto& field : fields) {
    directory += field.tag + Digits(field.body.size() + 1, 4) + Digits(data.size(), 5);
    data += field.body + "\x1E";
  }
  const std::size_t base = 24 + directory.size() + 1;
  std::string record = leader + directory + "\x1E" + data + "\x1D";
  record.replace(0, 5, Digits(record.size(), 5));
  record.replace(12, 5, Digits(base, 5));
  return record;
}

// Every record of an ISO 2709 file, split at the record terminator.
inline std::vector<std::string> SplitRecords(std::string_view file) {
  std::vector<std::string> records;
  std::size_t start = 0;
  for (std::size_t p = file.find('\x1D'); p != std::string_view::npos;
       p = file.find('\x1D', start)) {
    records.emplace_back(file.substr(start, p + 1 - start));
    start = p + 1;
  }
  return records;
}

}  // namespace marc::testing
