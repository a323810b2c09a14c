// MARCXML of a file of records: each record read and written as MARCXML
// (form 0), beside `yaz-marcdump -i marc -o marcxml` on the same file, in
// alternating runs. Both sides stream the file record by record and write
// to /dev/null. Prints the ratio of the wall times, ours / yaz, as
// min / median / max, and our time per record; exits non-zero when we are
// slower than yaz by the median.
//
// Usage: xmlout_bench [FILE] [RUNS]   (default: the generated 100,000 records)
//        xmlout_bench --write FILE    (our side alone: MARCXML to stdout)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "bench_ratio.h"
#include "bench_records.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

namespace {

// Reads the file record by record, writing each one's MARCXML to `out`.
// Returns the number of records.
std::size_t write_marcxml(marc::Utf8MarcRecordClass& record, const std::string& path, FILE* out) {
  return marc::bench::ForEachRecord(path, [&](std::string_view raw) {
    record.SetMarcRecordIn(raw);
    const std::string document = record.XMLRecordOut(0);
    std::fwrite(document.data(), 1, document.size(), out);
  });
}

}  // namespace

int main(int argc, char** argv) {
  // The record objects keep their settings out of the user's folder and
  // measure the default options, not what another program left in /tmp.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  marc::Utf8MarcRecordClass record;
  if (argc == 3 && std::string(argv[1]) == "--write") {
    write_marcxml(record, argv[2], stdout);
    return 0;
  }
  const std::string path = argc > 1 ? argv[1] : MARC_BENCH_RECORDS;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  const std::string yaz = "yaz-marcdump -i marc -o marcxml '" + path + "' > /dev/null";

  FILE* sink = std::fopen("/dev/null", "wb");
  std::size_t records = 0;
  marc::bench::RunTimes times;
  const bool ran = marc::bench::AlternateRuns(
      runs, [&] { records = write_marcxml(record, path, sink); }, yaz, times);
  std::fclose(sink);
  if (!ran) {
    std::cerr << "yaz-marcdump failed\n";
    return 2;
  }
  benchmark::DoNotOptimize(records);

  std::printf("records: %zu\n", records);
  marc::bench::PrintRatio("yaz-marcdump -o marcxml", times, static_cast<double>(records));
  return marc::bench::ReportGoalAtMost("median ratio ours/yaz-marcdump -o marcxml", marc::bench::Median(times.ratios),
                                       1.0)
             ? 0
             : 1;
}
