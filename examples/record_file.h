#pragma once

// What the example programs share: a file of ISO 2709 records cut into its
// records, and the report of the records a program had to skip.

#include <cstddef>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace examples {

// One record of a file: its number (the first is 1), the offset of its first
// octet in the file, and its octets.
struct RecordInFile {
  std::size_t number = 0;
  std::size_t offset = 0;
  std::string_view octets;
};

// The whole file in `contents`; false when it cannot be read.
inline bool ReadWholeFile(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Every record ends with the record terminator (1D). Cutting there rather
// than by the length in each leader keeps the records after a damaged one. A
// piece after the last terminator is handed on as a record (the library then
// says what is wrong with it) unless it holds only blanks and line ends.
inline std::vector<RecordInFile> SplitRecords(std::string_view file) {
  std::vector<RecordInFile> records;
  std::size_t start = 0;
  while (start < file.size()) {
    const std::size_t terminator = file.find('\x1D', start);
    const std::size_t end = terminator == std::string_view::npos ? file.size() : terminator + 1;
    const std::string_view octets = file.substr(start, end - start);
    if (terminator != std::string_view::npos ||
        octets.find_first_not_of(" \r\n") != std::string_view::npos) {
      records.push_back({records.size() + 1, start, octets});
    }
    start = end;
  }
  return records;
}

// Names each skipped record on the standard error with its number, its
// offset and the reason, and gives the exit status at the end: 0 when every
// record came through, 1 when any was skipped.
class SkipReport {
 public:
  SkipReport(std::string_view program, std::string_view file) : program_(program), file_(file) {}

  void Skip(const RecordInFile& record, std::string_view reason) {
    ++skipped_;
    std::cerr << program_ << ": " << file_ << ": record " << record.number << " (octet offset "
              << record.offset << ") skipped: " << reason << "\n";
  }

  int Finish(std::size_t records) const {
    if (skipped_ == 0) return 0;
    std::cerr << program_ << ": " << file_ << ": " << skipped_ << " of " << records
              << " records skipped\n";
    return 1;
  }

 private:
  std::string program_;
  std::string file_;
  std::size_t skipped_ = 0;
};

}  // namespace examples
