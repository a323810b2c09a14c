#pragma once

// What the example programs share: a file of ISO 2709 records cut into its
// records, and the report of the records a program had to skip and of what
// the library could not keep of the records it took.

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <tallyglass/recordstore/Utf8MarcRecordClass.h>

namespace examples {

// One record of a file: its number (the first is 1), the offset of its first
// octet in the file, and its octets.
struct RecordInFile {
  std::size_t number = 0;
  std::size_t offset = 0;
  std::string_view octets;
};

// The exit status of a program that could not start: a wrong command line,
// or a file it cannot read or write.
inline constexpr int kCannotStart = 2;

// Says on the standard error that a file cannot be used, and why.
inline void ReportFileError(std::string_view program, std::string_view what,
                            const std::string& path) {
  std::cerr << program << ": cannot " << what << " " << path << ": " << std::strerror(errno) << "\n";
}

// The whole file in `contents`; false, and a message, when it cannot be read.
inline bool ReadWholeFile(std::string_view program, const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (in) contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    ReportFileError(program, "read", path);
    return false;
  }
  return true;
}

// `out` opened for the records to be written; false, and a message, when the
// file cannot be written.
inline bool OpenForWriting(std::string_view program, const std::string& path, std::ofstream& out) {
  out.open(path, std::ios::binary | std::ios::trunc);
  if (!out) ReportFileError(program, "write", path);
  return static_cast<bool>(out);
}

// Closes `out`; false, and a message, when what was written did not all reach
// the file.
inline bool FinishWriting(std::string_view program, const std::string& path, std::ofstream& out) {
  out.close();
  if (!out) ReportFileError(program, "write", path);
  return static_cast<bool>(out);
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
// record came through, 1 when any was skipped. What a read could not keep of
// a record it took is named the same way, a line each; the record goes on,
// and so it does not change the exit status.
class SkipReport {
 public:
  SkipReport(std::string_view program, std::string_view file) : program_(program), file_(file) {}

  void Skip(const RecordInFile& record, std::string_view reason) {
    ++skipped_;
    std::cerr << program_ << ": " << file_ << ": record " << record.number << " (octet offset "
              << record.offset << ") skipped: " << reason << "\n";
  }

  // `losses` as MarcRecordInLosses gives them: lines joined by CR LF.
  void NotKept(const RecordInFile& record, std::string_view losses) {
    while (!losses.empty()) {
      const std::size_t end = losses.find("\r\n");
      std::cerr << program_ << ": " << file_ << ": record " << record.number << " (octet offset "
                << record.offset << "): " << losses.substr(0, end) << "\n";
      losses.remove_prefix(end == std::string_view::npos ? losses.size() : end + 2);
    }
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

// Reads `in` into the record object; false, and the record named as skipped
// with the reason the library gives, when it cannot be read (the object is
// then empty). A record read is true, and what the read could not keep of it
// (a field dropped, an 008 replaced) is named on the standard error.
inline bool ReadRecord(marc::Utf8MarcRecordClass& record, const RecordInFile& in,
                       SkipReport& report) {
  record.SetMarcRecordIn(in.octets);
  if (record.IsMarcErrorText().empty()) {
    report.NotKept(in, record.MarcRecordInLosses());
    return true;
  }
  report.Skip(in, record.IsMarcErrorText());
  return false;
}

// Writes the record held in ISO 2709 to `out`; false, and `in` named as
// skipped, when it cannot be written.
inline bool WriteRecord(marc::Utf8MarcRecordClass& record, const RecordInFile& in,
                        SkipReport& report, std::ofstream& out) {
  const std::string written = record.MarcRecordOut();
  if (written.empty()) {
    // A record that edits took past what ISO 2709 holds comes with its reason.
    const std::string reason = record.IsMarcErrorText();
    report.Skip(in, reason.empty() ? "it has no fields to write" : reason);
    return false;
  }
  out << written;
  return true;
}

}  // namespace examples
