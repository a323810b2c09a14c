// Whole-record display texts of a file of records. First each record read
// and listed as plain text (the raw listing), beside `yaz-marcdump -i marc
// -o line` on the same file, in alternating runs: prints the ratio of the
// wall times, ours / yaz, as min / median / max; then the records read
// alone beside the same listing, the same way. yaz lists the octets as they
// are, so these two leave the record's letters as they came, as
// record_io_bench does; the same two follow with the decomposition of
// precomposed letters on read that a record object does by default (it has
// a benchmark of its own, decompose_records_bench). Then the whole-record
// RTF document of each record (read and written) in microseconds per record,
// min / median / max over the runs. Exits non-zero when the plain text,
// letters as they came, is slower than yaz by the median.
//
// Usage: record_text_bench [FILE] [RUNS]   (default: the generated 100,000 records)
//        record_text_bench --write FILE    (our side alone: the plain text to stdout)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_records.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

namespace {

// Reads each record of the file at `path` and writes `text` of it to
// `out`, one text a line. Returns the number of records.
template <typename Text>
std::size_t write_texts(marc::Utf8MarcRecordClass& record, const std::string& path, std::FILE* out, Text&& text) {
  return marc::bench::ForEachRecord(path, [&](std::string_view raw) {
    record.SetMarcRecordIn(raw);
    const std::string shown = text(record);
    std::fwrite(shown.data(), 1, shown.size(), out);
    std::fputs("\r\n", out);
  });
}

std::string plain_text(marc::Utf8MarcRecordClass& record) { return record.TextRaw(); }
std::string nothing(marc::Utf8MarcRecordClass&) { return {}; }
std::string rtf_document(marc::Utf8MarcRecordClass& record) { return record.TextFormatted(10, 0, "", true, 10); }

}  // namespace

int main(int argc, char** argv) {
  // The record objects keep their settings out of the user's folder and
  // measure the default options, not what another program left in /tmp.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  marc::Utf8MarcRecordClass record;
  if (argc == 3 && std::string(argv[1]) == "--write") {
    write_texts(record, argv[2], stdout, plain_text);
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--read") {
    std::size_t records = 0;
    const double seconds = marc::bench::SecondsOf([&] { records = write_texts(record, argv[2], stdout, nothing); });
    std::fprintf(stderr, "records read alone: %.0f ns per record\n", seconds / static_cast<double>(records) * 1e9);
    return 0;
  }
  const std::string path = argc > 1 ? argv[1] : MARC_BENCH_RECORDS;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  const std::string yaz = "yaz-marcdump -i marc -o line '" + path + "' > /dev/null";

  std::FILE* sink = std::fopen("/dev/null", "wb");
  std::size_t records = 0;
  // The plain text and the reading alone beside the listing; false when yaz
  // failed. Gives the plain text's ratios in `times`.
  const auto compare = [&](marc::Utf8MarcRecordClass& reader, const char* letters,
                           marc::bench::RunTimes& times) {
    // Our side reads the file, a block at a time as yaz does, within the
    // time measured.
    if (!marc::bench::AlternateRuns(
            runs, [&] { records = write_texts(reader, path, sink, plain_text); }, yaz, times)) {
      return false;
    }
    benchmark::DoNotOptimize(records);
    std::printf("records: %zu, whole-record plain text (raw listing), %s\n", records, letters);
    marc::bench::PrintRatio("yaz-marcdump -o line", times, static_cast<double>(records));
    // Reading alone, beside the same listing: how much of the text's time
    // the reading takes, and how much is left for the text.
    marc::bench::RunTimes read_times;
    if (!marc::bench::AlternateRuns(
            runs,
            [&] {
              records = marc::bench::ForEachRecord(path, [&](std::string_view raw) { reader.SetMarcRecordIn(raw); });
            },
            yaz, read_times)) {
      return false;
    }
    std::printf("records read alone, no text, beside the same listing, %s\n", letters);
    marc::bench::PrintRatio("yaz-marcdump -o line", read_times, static_cast<double>(records));
    return true;
  };

  marc::Utf8MarcRecordClass as_they_came;
  as_they_came.SetDisableUtf8Decomposition(true);
  marc::bench::RunTimes times;
  marc::bench::RunTimes decomposed_times;
  if (!compare(as_they_came, "letters as they came (as yaz lists them)", times) ||
      !compare(record, "precomposed letters decomposed on read (the default)", decomposed_times)) {
    std::cerr << "yaz-marcdump failed\n";
    return 2;
  }

  std::vector<double> micros;
  for (int run = 0; run < runs; ++run) {
    const double seconds = marc::bench::SecondsOf([&] { records = write_texts(record, path, sink, rtf_document); });
    micros.push_back(seconds / static_cast<double>(records) * 1e6);
  }
  std::fclose(sink);
  const marc::bench::Spread per_record = marc::bench::SpreadOf(micros);
  std::printf("whole-record RTF document, read and written: min %.2f  median %.2f  max %.2f  us per record\n",
              per_record.min, per_record.median, per_record.max);
  return marc::bench::ReportGoalAtMost("median ratio ours/yaz-marcdump -o line, plain text, letters as they came",
                                       marc::bench::Median(times.ratios), 1.0)
             ? 0
             : 1;
}
