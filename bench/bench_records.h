#pragma once

// The records of an ISO 2709 file, split at the record terminator, for the
// benchmarks that read a generated file.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "bench_ratio.h"

#include "recordstore/Utf8MarcRecordClass.h"

namespace marc::bench {

// The octets of a file, read at once; "" when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string file(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
  in.seekg(0);
  in.read(file.data(), static_cast<std::streamsize>(file.size()));
  file.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return file;
}

inline std::vector<std::string> ReadRecords(const std::string& path) {
  const std::string file = ReadWholeFile(path);
  std::vector<std::string> records;
  std::size_t start = 0;
  for (std::size_t end = file.find('\x1D'); end != std::string::npos;
       end = file.find('\x1D', start)) {
    records.push_back(file.substr(start, end + 1 - start));
    start = end + 1;
  }
  return records;
}

// Calls `visit` with each record of the file, split at the record
// terminator, reading the file a block at a time as a stream (as yaz reads
// it) rather than whole. Returns the number of records.
template <typename Visit>
std::size_t ForEachRecordOfFile(const std::string& path, Visit&& visit) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return 0;
  std::size_t records = 0;
  std::string buffer;
  std::vector<char> block(1 << 20);
  for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), in)) > 0;) {
    buffer.append(block.data(), n);
    std::size_t start = 0;
    for (std::size_t end = buffer.find('\x1D'); end != std::string::npos; end = buffer.find('\x1D', start)) {
      visit(std::string_view(buffer).substr(start, end + 1 - start));
      start = end + 1;
      ++records;
    }
    buffer.erase(0, start);
  }
  std::fclose(in);
  return records;
}

// Reads every record of the file into `record`, whose character sets the
// caller has set, and writes each to `out` as MarcRecordOut gives it.
// Returns the number of records.
inline std::size_t ReadAndWriteRecords(Utf8MarcRecordClass& record, const std::string& path, std::FILE* out) {
  const std::string file = ReadWholeFile(path);
  std::size_t records = 0;
  std::size_t start = 0;
  for (std::size_t end = file.find('\x1D'); end != std::string::npos; end = file.find('\x1D', start)) {
    record.SetMarcRecordIn(std::string_view(file).substr(start, end + 1 - start));
    const std::string written = record.MarcRecordOut();
    std::fwrite(written.data(), 1, written.size(), out);
    start = end + 1;
    ++records;
  }
  return records;
}

// Converts the file with `convert` (records to a FILE*, their count back)
// beside yaz-marcdump converting it from the set `from` to `to`, both
// writing to /dev/null, in alternating runs; prints what the records are and
// the ratio. Returns 0 when the median ratio is at most 1, 1 when it is
// above, 2 when yaz fails.
inline int CompareFileWithYaz(const std::function<std::size_t(std::FILE*)>& convert, const std::string& path,
                              const std::string& from, const std::string& to, const std::string& what) {
  std::FILE* null = std::fopen("/dev/null", "wb");
  const std::string yaz = "yaz-marcdump -f " + from + " -t " + to + " -i marc -o marc '" + path + "' > /dev/null";
  std::size_t records = 0;
  RunTimes times;
  const bool ran = AlternateRuns(7, [&] { records = convert(null); }, yaz, times);
  std::fclose(null);
  if (!ran) {
    std::cerr << "yaz-marcdump failed\n";
    return 2;
  }
  std::printf("records: %zu %s\n", records, what.c_str());
  PrintRatio(("yaz-marcdump -f " + from + " -t " + to).c_str(), times, static_cast<double>(records));
  return Median(times.ratios) <= 1.0 ? 0 : 1;
}

}  // namespace marc::bench
