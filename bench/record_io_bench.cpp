// Records per second for reading a record, walking every field and subfield
// and writing it back, beside yaz-marcdump copying the same file from ISO 2709
// to ISO 2709. Prints both figures and their ratio; exits non-zero when the
// library is slower.
//
// Usage: record_io_bench [FILE] (default: the generated benchmark file)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_records.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace {

using Clock = std::chrono::steady_clock;

// One pass over every record: read, walk, write. Returns octets written.
std::size_t library_pass(marc::Utf8MarcRecordClass& record,
                         const std::vector<std::string>& records) {
  std::size_t written = 0;
  for (const auto& raw : records) {
    record.SetMarcRecordIn(raw);
    for (bool field = record.FldMoveTop() && record.FldMoveNext(true); field;
         field = record.FldMoveNext(true)) {
      for (bool sub = record.SfdMoveTop() && record.SfdMoveNext(); sub; sub = record.SfdMoveNext()) {
        benchmark::DoNotOptimize(record.SfdCode());
        benchmark::DoNotOptimize(record.SfdText());
      }
    }
    written += record.MarcRecordOut().size();
  }
  return written;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : MARC_BENCH_RECORDS;
  const auto records = marc::bench::ReadRecords(path);
  if (records.empty()) {
    std::cerr << "no records in " << path << "\n";
    return 2;
  }
  // The settings of the record object stay out of the user's own folder.
  setenv("TALLYGLASS_CONFIG_DIR", "/tmp", 0);
  marc::Utf8MarcRecordClass record;
  // yaz copies the octets as they are; the decomposition of the precomposed
  // letters on read has a benchmark of its own (decompose_records_bench).
  record.SetDisableUtf8Decomposition(true);

  constexpr int kPasses = 5;
  double library_best = 1e9;
  std::size_t written = 0;
  for (int pass = 0; pass < kPasses; ++pass) {
    const auto start = Clock::now();
    written = library_pass(record, records);
    library_best = std::min(library_best, seconds_since(start));
  }

  const std::string command = "yaz-marcdump -i marc -o marc '" + path + "' > /dev/null";
  double yaz_best = 1e9;
  for (int pass = 0; pass < kPasses; ++pass) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
      std::cerr << "yaz-marcdump failed\n";
      return 2;
    }
    yaz_best = std::min(yaz_best, seconds_since(start));
  }

  const double n = static_cast<double>(records.size());
  const double library_rate = n / library_best;
  const double yaz_rate = n / yaz_best;
  std::printf("records: %zu (%zu octets written per pass)\n", records.size(), written);
  std::printf("library read+walk+write: %.3f s, %.0f records/s\n", library_best, library_rate);
  std::printf("yaz-marcdump marc->marc: %.3f s, %.0f records/s\n", yaz_best, yaz_rate);
  std::printf("ratio library/yaz: %.2f\n", library_rate / yaz_rate);
  return library_rate >= yaz_rate ? 0 : 1;
}
