// UTF-8 records read with the output set "M" (so written in MARC-8 as they
// are read) and written out, beside yaz-marcdump converting the same file from
// UTF-8 to MARC-8 (ISO 2709 in and out), both writing to /dev/null, in
// alternating rounds: prints the ratio ours/yaz as min, median and max, and
// exits non-zero when the median is above 1. The file is first decomposed (as
// the record object holds UTF-8 records), so both convert the same text. Then
// one field's translation, in ns per octet.
//
// Usage: utf8_to_marc8_bench [FILE]          measure (default: the generated file)
//        utf8_to_marc8_bench --convert FILE  convert FILE to MARC-8 on standard output

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <iostream>
#include <string>
#include <vector>

#include "bench_records.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads every UTF-8 record of the file into MARC-8 and writes it to `out`.
// Returns the number of records.
std::size_t convert_file(const std::string& path, std::FILE* out) {
  const std::string file = marc::bench::ReadWholeFile(path);
  marc::Utf8MarcRecordClass record;
  record.SetCharacterSetOut("M");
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

// The records of `in` as the record object holds them: decomposed.
std::string decomposed_file(const std::string& in) {
  const std::string out = "/tmp/utf8_to_marc8_bench_decomposed." + std::to_string(getpid()) + ".mrc";
  std::FILE* file = std::fopen(out.c_str(), "wb");
  marc::Utf8MarcRecordClass record;
  for (const std::string& raw : marc::bench::ReadRecords(in)) {
    record.SetMarcRecordIn(raw);
    const std::string written = record.MarcRecordOut();
    std::fwrite(written.data(), 1, written.size(), file);
  }
  std::fclose(file);
  return out;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

int compare_with_yaz(const std::string& path) {
  std::FILE* null = std::fopen("/dev/null", "wb");
  const std::string yaz = "yaz-marcdump -f UTF-8 -t MARC-8 -i marc -o marc '" + path + "' > /dev/null";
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
  std::printf("records: %zu decomposed UTF-8 records, read into MARC-8 and written\n", records);
  std::printf("library: median %.3f s (%.0f records/s); yaz-marcdump -f UTF-8 -t MARC-8: median %.3f s\n",
              median(ours), static_cast<double>(records) / median(ours), median(theirs));
  std::printf("ratio library/yaz: min %.3f  median %.3f  max %.3f  (%d rounds)\n", ratios.front(),
              median(ratios), ratios.back(), kRounds);
  return median(ratios) <= 1.0 ? 0 : 1;
}

// A field as catalogue text holds it, decomposed: letters with marks after
// them, special letters, a superscript and a Greek letter.
std::string latin_utf8(std::size_t repeats) {
  std::string text;
  for (std::size_t i = 0; i < repeats; ++i) {
    text += "Cafe\xCC\x81 Mu\xCC\x88ller, \xC3\x98stergaard ; Dvor\xCC\x8C" "a\xCC\x81k, 1841-1904. "
            "H\xE2\x82\x82O and \xCE\xB1-rays \xC2\xA3 12.50 ";
  }
  return text;
}

void BM_TranslateField(benchmark::State& state) {
  static marc::Utf8MarcRecordClass* record = new marc::Utf8MarcRecordClass();
  record->SetCharacterSetOut("M");
  const std::string field = "\x1F" "a" + latin_utf8(4);
  for (auto _ : state) {
    std::string codes;
    std::string text = field;
    bool changed = false;
    bool error = false;
    record->TranslateUtf82MarcOneField(codes, "245", text, changed, error);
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
  const std::string source = argc > 1 && argv[1][0] != '-' ? argv[1] : MARC_BENCH_UTF8_RECORDS;
  const std::string path = decomposed_file(source);
  const int status = compare_with_yaz(path);
  std::remove(path.c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return status;
}
