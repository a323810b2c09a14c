// MARC-8 records read with the output set "U" (so translated to UTF-8) and
// written back, beside yaz-marcdump converting the same file from MARC-8 to
// UTF-8 (ISO 2709 in and out), both reading the file and writing to
// /dev/null, in alternating rounds: prints the ratio ours/yaz as min, median
// and max, and exits non-zero when the median is above 1. Then the
// whole-string conversion of the character object, in ns per character.
//
// Usage: convert_bench [FILE]          measure (default: the generated file)
//        convert_bench --convert FILE  convert FILE to UTF-8 on standard output

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "bench_records.h"
#include "charobject/Utf8CharClass.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads every record of the file in MARC-8 into UTF-8 and writes it to `out`.
// Returns the number of records.
std::size_t convert_file(const std::string& path, std::FILE* out) {
  const std::string file = marc::bench::ReadWholeFile(path);
  marc::Utf8MarcRecordClass record;
  record.SetCharacterSetIn("M");
  std::size_t records = 0;
  std::size_t start = 0;
  for (std::size_t end = file.find('\x1D'); end != std::string::npos;
       end = file.find('\x1D', start)) {
    record.SetMarcRecordIn(std::string_view(file).substr(start, end + 1 - start));
    const std::string written = record.MarcRecordOut();
    std::fwrite(written.data(), 1, written.size(), out);
    start = end + 1;
    ++records;
  }
  return records;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

int compare_with_yaz(const std::string& path) {
  std::FILE* null = std::fopen("/dev/null", "wb");
  const std::string yaz = "yaz-marcdump -f MARC-8 -t UTF-8 -i marc -o marc '" + path + "' > /dev/null";
  // One round each to warm the file cache.
  std::size_t records = convert_file(path, null);
  if (std::system(yaz.c_str()) != 0) {
    std::cerr << "yaz-marcdump failed\n";
    return 2;
  }
  constexpr int kRounds = 7;
  std::vector<double> ours;
  std::vector<double> theirs;
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) {
    auto start = Clock::now();
    records = convert_file(path, null);
    ours.push_back(seconds_since(start));
    start = Clock::now();
    if (std::system(yaz.c_str()) != 0) return 2;
    theirs.push_back(seconds_since(start));
    ratios.push_back(ours.back() / theirs.back());
  }
  std::fclose(null);
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::sort(ratios.begin(), ratios.end());
  std::printf("records: %zu MARC-8 records, read into UTF-8 and written\n", records);
  std::printf("library: median %.3f s (%.0f records/s); yaz-marcdump -f MARC-8 -t UTF-8: median %.3f s\n",
              median(ours), static_cast<double>(records) / median(ours), median(theirs));
  std::printf("ratio library/yaz: min %.3f  median %.3f  max %.3f  (%d rounds)\n", ratios.front(),
              median(ratios), ratios.back(), kRounds);
  return median(ratios) <= 1.0 ? 0 : 1;
}

// Latin MARC-8 as catalogue text holds it: letters, marks before their
// letters, special letters, and superscript and Greek symbol escapes.
std::string latin_marc8(std::size_t repeats) {
  std::string text;
  for (std::size_t i = 0; i < repeats; ++i) {
    text += "Caf\xE2" "e M\xE8" "uller, \xA2" "stergaard ; Dvo\xE9" "r\xE1" "ak, 1841-1904. "
            "H\x1Bp2\x1BsO and \x1Bg" "a\x1Bs-rays \xB9 12.50 ";
  }
  return text;
}

void BM_Marc82Utf8(benchmark::State& state) {
  const std::string text = latin_marc8(100);
  for (auto _ : state) benchmark::DoNotOptimize(marc::Utf8CharClass::Marc82Utf8(text, "M"));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Marc82Utf8);

void BM_TranslateField(benchmark::State& state) {
  static marc::Utf8MarcRecordClass* record = new marc::Utf8MarcRecordClass();
  record->SetCharacterSetIn("M");
  const std::string field = "\x1F" "a" + latin_marc8(4);
  for (auto _ : state) {
    std::string indicators = "10";
    std::string text = field;
    bool changed = false;
    bool error = false;
    record->TranslateMarc2Utf8OneField("B", "245", indicators, text, changed, error);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(field.size()));
}
BENCHMARK(BM_TranslateField);

}  // namespace

int main(int argc, char** argv) {
  // The settings of the record object stay out of the user's own folder.
  setenv("TALLYGLASS_CONFIG_DIR", "/tmp", 0);
  if (argc == 3 && std::strcmp(argv[1], "--convert") == 0) {
    convert_file(argv[2], stdout);
    return 0;
  }
  const std::string path = argc > 1 && argv[1][0] != '-' ? argv[1] : MARC_BENCH_MARC8_RECORDS;
  const int status = compare_with_yaz(path);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return status;
}
