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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bench_records.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

namespace {

// Reads every UTF-8 record of the file into MARC-8 and writes it to `out`.
// Returns the number of records.
std::size_t convert_file(const std::string& path, std::FILE* out) {
  marc::Utf8MarcRecordClass record;
  record.SetCharacterSetOut("M");
  return marc::bench::ReadAndWriteRecords(record, path, out);
}

// The records of `in` as the record object holds them: decomposed, in a
// file of the temporary folder; "" when it cannot be written.
std::string decomposed_file(const std::string& in) {
  const std::string out = (std::filesystem::temp_directory_path() /
                           ("utf8_to_marc8_bench_decomposed." + std::to_string(getpid()) + ".mrc"))
                              .string();
  std::FILE* file = std::fopen(out.c_str(), "wb");
  if (file == nullptr) return "";
  marc::Utf8MarcRecordClass record;
  for (const std::string& raw : marc::bench::ReadRecords(in)) {
    record.SetMarcRecordIn(raw);
    const std::string written = record.MarcRecordOut();
    std::fwrite(written.data(), 1, written.size(), file);
  }
  std::fclose(file);
  return out;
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
  // The record objects keep their settings out of the user's folder and
  // measure the default options, not what another program left in /tmp.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  if (argc == 3 && std::strcmp(argv[1], "--convert") == 0) {
    convert_file(argv[2], stdout);
    return 0;
  }
  const std::string source = argc > 1 && argv[1][0] != '-' ? argv[1] : MARC_BENCH_UTF8_RECORDS;
  const std::string path = decomposed_file(source);
  if (path.empty()) {
    std::fprintf(stderr, "cannot write the decomposed records to the temporary folder\n");
    return 2;
  }
  const int status = marc::bench::CompareFileWithYaz(
      [&](std::FILE* out) { return convert_file(path, out); }, path, "UTF-8", "MARC-8",
      "decomposed UTF-8 records, read into MARC-8 and written");
  std::remove(path.c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return status;
}
