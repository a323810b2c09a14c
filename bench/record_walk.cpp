// record_walk: reads a file of ISO 2709 records into one record object and
// visits every field and subfield of each, as a program reading a whole
// file does; with --write it also writes each record to standard output as
// MarcRecordOut gives it. record_process_bench times this program as a
// whole process beside yaz-marcdump.
//
// Usage: record_walk [--write] [--no-decomposition] FILE
//
// The options are the record object's defaults (incoming UTF-8 decomposed);
// --no-decomposition reads UTF-8 records as they are. At the end one line
// on standard error counts the records, those refused, the fields and the
// subfields visited. Exits 2 when the command line is wrong or the file
// cannot be read.

#include <cstdio>
#include <string>
#include <string_view>

#include "bench_records.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

int main(int argc, char** argv) {
  bool write = false;
  bool decompose = true;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--write") {
      write = true;
    } else if (arg == "--no-decomposition") {
      decompose = false;
    } else if (path.empty() && !arg.starts_with("--")) {
      path = arg;
    } else {
      path.clear();
      break;
    }
  }
  if (path.empty()) {
    std::fputs("usage: record_walk [--write] [--no-decomposition] FILE\n", stderr);
    return 2;
  }
  if (std::FILE* probe = std::fopen(path.c_str(), "rb")) {
    std::fclose(probe);
  } else {
    std::fprintf(stderr, "record_walk: cannot read %s\n", path.c_str());
    return 2;
  }
  // The defaults, not the options another program kept in the user's folder.
  marc::testing::UseOwnSettingsFolder("tallyglass-record-walk");
  marc::Utf8MarcRecordClass record;
  record.SetDisableUtf8Decomposition(!decompose);
  marc::bench::WalkCounts counts;
  std::size_t refused = 0;
  const std::size_t records = marc::bench::ForEachRecord(path, [&](std::string_view raw) {
    record.SetMarcRecordIn(raw);
    if (!record.IsMarcErrorText().empty()) {
      ++refused;
      return;
    }
    marc::bench::WalkRecord(record, counts);
    if (write) {
      const std::string written = record.MarcRecordOut();
      std::fwrite(written.data(), 1, written.size(), stdout);
    }
  });
  std::fprintf(stderr, "records %zu, refused %zu, fields %zu, subfields %zu, octets visited %zu\n", records,
               refused, counts.fields, counts.subfields, counts.octets);
  return 0;
}
