// MARCXML of a file of records: each record read and written as MARCXML
// (form 0), beside `yaz-marcdump -i marc -o marcxml` on the same file, in
// alternating runs. Prints the ratio of the wall times, ours / yaz, as
// min / median / max, and our time per record; exits non-zero when we are
// slower than yaz by the median.
//
// Usage: xmlout_bench [FILE] [RUNS]   (default: the generated 100,000 records)
//        xmlout_bench --write FILE    (our side alone: MARCXML to stdout)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads the file, then each record, writing its MARCXML to `out`. Returns
// the number of records.
std::size_t write_marcxml(marc::Utf8MarcRecordClass& record, const std::string& path, FILE* out) {
  std::string file;
  if (FILE* in = std::fopen(path.c_str(), "rb")) {
    char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) file.append(chunk, n);
    std::fclose(in);
  }
  std::size_t count = 0;
  std::size_t start = 0;
  for (std::size_t end = file.find('\x1D'); end != std::string::npos;
       end = file.find('\x1D', start)) {
    record.SetMarcRecordIn(std::string_view(file).substr(start, end + 1 - start));
    const std::string document = record.XMLRecordOut(0);
    std::fwrite(document.data(), 1, document.size(), out);
    start = end + 1;
    ++count;
  }
  return count;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // The settings of the record object stay out of the user's own folder.
  setenv("TALLYGLASS_CONFIG_DIR", "/tmp", 0);
  marc::Utf8MarcRecordClass record;
  if (argc == 3 && std::string(argv[1]) == "--write") {
    write_marcxml(record, argv[2], stdout);
    return 0;
  }
  const std::string path = argc > 1 ? argv[1] : MARC_BENCH_RECORDS;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  const std::string yaz = "yaz-marcdump -i marc -o marcxml '" + path + "' > /dev/null";

  FILE* sink = std::fopen("/dev/null", "wb");
  // One warm-up of each.
  std::size_t records = write_marcxml(record, path, sink);
  if (std::system(yaz.c_str()) != 0) {
    std::cerr << "yaz-marcdump failed\n";
    return 2;
  }
  std::vector<double> ours;
  std::vector<double> peer;
  std::vector<double> ratios;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    records = write_marcxml(record, path, sink);
    ours.push_back(seconds_since(start));
    start = Clock::now();
    if (std::system(yaz.c_str()) != 0) return 2;
    peer.push_back(seconds_since(start));
    ratios.push_back(ours.back() / peer.back());
  }
  std::fclose(sink);
  benchmark::DoNotOptimize(records);

  const double n = static_cast<double>(records);
  std::printf("records: %zu\n", records);
  std::printf("ours: median %.3f s, %.0f ns per record\n", median(ours), median(ours) / n * 1e9);
  std::printf("yaz-marcdump -o marcxml: median %.3f s, %.0f ns per record\n", median(peer),
              median(peer) / n * 1e9);
  std::printf("ratio ours/yaz: min %.3f  median %.3f  max %.3f  (%d runs)\n",
              *std::min_element(ratios.begin(), ratios.end()), median(ratios),
              *std::max_element(ratios.begin(), ratios.end()), runs);
  return median(ratios) <= 1.0 ? 0 : 1;
}
