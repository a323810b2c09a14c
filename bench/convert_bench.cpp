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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_records.h"
#include "charobject/Utf8CharClass.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

namespace {

// Reads every record of the file in MARC-8 into UTF-8 and writes it to `out`.
// Returns the number of records.
std::size_t convert_file(const std::string& path, std::FILE* out) {
  marc::Utf8MarcRecordClass record;
  record.SetCharacterSetIn("M");
  return marc::bench::ReadAndWriteRecords(record, path, out);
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
  // The record objects keep their settings out of the user's folder and
  // measure the default options, not what another program left in /tmp.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  if (argc == 3 && std::strcmp(argv[1], "--convert") == 0) {
    convert_file(argv[2], stdout);
    return 0;
  }
  const std::string path = argc > 1 && argv[1][0] != '-' ? argv[1] : MARC_BENCH_MARC8_RECORDS;
  const int status = marc::bench::CompareFileWithYaz(
      [&](std::FILE* out) { return convert_file(path, out); }, path, "MARC-8", "UTF-8",
      "MARC-8 records, read into UTF-8 and written");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return status;
}
