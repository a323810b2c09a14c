// MODS of a file of records: each record read and written as MODS (form 1),
// beside LC's MARC21slim2MODS3-7.xsl run by xsltproc on the MARCXML of the
// same records, one document per record, in alternating runs. Prints the
// ratio of the wall times, ours / xsltproc, as min / median / max, and our
// records per second over the whole file; exits non-zero when we are slower
// than xsltproc by the median.
//
// xsltproc takes some 3 ms a record, so the runs beside it take the first
// COUNT records of the file (10,000 unless given); our rate is also measured
// over every record of the file.
//
// Usage: xmlout_mods_bench [FILE] [COUNT] [RUNS]   (default: the generated 100,000 records)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "bench_records.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

namespace {

// Reads each record and writes its MODS document to `out`; the octets written.
std::size_t write_mods(marc::Utf8MarcRecordClass& record, std::span<const std::string> records, FILE* out) {
  std::size_t octets = 0;
  for (const std::string& raw : records) {
    record.SetMarcRecordIn(raw);
    const std::string document = record.XMLRecordOut(1);
    std::fwrite(document.data(), 1, document.size(), out);
    octets += document.size();
  }
  return octets;
}

// LC's stylesheets unpacked into `dir`, the helper found beside the main
// one; false when they are not installed.
bool unpack_stylesheets(const std::filesystem::path& dir) {
  const std::string source = "/usr/share/doc/idzebra-2.0/examples/marcxml/";
  for (const char* name : {"MARC21slimUtils.xsl", "MARC21slim2MODS3-7.xsl"}) {
    const std::string command =
        "gzip -dc '" + source + name + ".gz' > '" + (dir / name).string() + "' 2> /dev/null";
    if (std::system(command.c_str()) != 0) return false;
  }
  const std::string local = "sed -i -E 's#href=\"[^\"]*MARC21slimUtils.xsl\"#href=\"MARC21slimUtils.xsl\"#' '" +
                            (dir / "MARC21slim2MODS3-7.xsl").string() + "'";
  return std::system(local.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The record objects keep their settings out of the user's folder and
  // measure the default options, not what another program left in /tmp.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  const std::string path = argc > 1 ? argv[1] : MARC_BENCH_RECORDS;
  const std::vector<std::string> all = marc::bench::ReadRecords(path);
  const std::size_t count = std::min<std::size_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10000, all.size());
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  if (all.empty() || count == 0 || runs < 1) {
    std::cerr << "no records in " << path << "\n";
    return 2;
  }
  const std::span<const std::string> records(all.data(), count);

  // The peer's input: our MARCXML of each record, a document to a file.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("xmlout_mods_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "marcxml");
  if (!unpack_stylesheets(dir)) {
    std::cerr << "LC's MARC21slim2MODS3-7.xsl is not installed (idzebra-2.0-examples)\n";
    std::filesystem::remove_all(dir);
    return 2;
  }
  marc::Utf8MarcRecordClass record;
  for (std::size_t i = 0; i < count; ++i) {
    record.SetMarcRecordIn(records[i]);
    char name[32];
    std::snprintf(name, sizeof name, "r%07zu.xml", i);
    std::ofstream(dir / "marcxml" / name, std::ios::binary) << record.XMLRecordOut(0);
  }
  const std::string xsltproc = "find '" + (dir / "marcxml").string() +
                               "' -name 'r*.xml' | sort | xargs xsltproc '" +
                               (dir / "MARC21slim2MODS3-7.xsl").string() + "' > /dev/null";

  FILE* sink = std::fopen("/dev/null", "wb");
  marc::bench::RunTimes times;
  const bool ran = marc::bench::AlternateRuns(
      runs, [&] { benchmark::DoNotOptimize(write_mods(record, records, sink)); }, xsltproc, times);
  std::filesystem::remove_all(dir);
  if (!ran) {
    std::cerr << "xsltproc failed\n";
    std::fclose(sink);
    return 2;
  }
  // Our rate over the whole file.
  std::vector<double> whole;
  for (int run = 0; run < 3; ++run) {
    whole.push_back(marc::bench::SecondsOf([&] { benchmark::DoNotOptimize(write_mods(record, all, sink)); }));
  }
  std::fclose(sink);

  std::printf("records beside xsltproc: %zu (one MARCXML document each)\n", count);
  marc::bench::PrintRatio("xsltproc MARC21slim2MODS3-7.xsl", times, static_cast<double>(count));
  const double seconds = marc::bench::Median(whole);
  const double total = static_cast<double>(all.size());
  std::printf("ours over all %zu records: median %.3f s, %.0f records per second, %.0f ns per record\n",
              all.size(), seconds, total / seconds, seconds / total * 1e9);
  return marc::bench::ReportGoalAtMost("median ratio ours/xsltproc MARC21slim2MODS3-7.xsl",
                                       marc::bench::Median(times.ratios), 1.0)
             ? 0
             : 1;
}
