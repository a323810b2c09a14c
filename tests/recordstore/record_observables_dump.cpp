// Writes every observable of many records, one file per set-up, so that a
// change of the record store's inside workings can be compared before and
// after with diff -r.
//
// Usage: record_observables_dump [--built N] [--mutated N] [--data FOLDER] OUTPUT_FOLDER [FILE...]
//        record_observables_dump --small [--data FOLDER]   (the test's set, to standard output)
// FOLDER holds the record fixtures and the folder "order" of instruction
// files (by default the checkout's tests/recordstore/data). The records are
// those of the fixtures and of each FILE, then N built records with
// subfields in many orders (2,000 unless --built says), then N mutated
// copies of all of them (2,000 unless --mutated says). OUTPUT_FOLDER is made
// when it does not exist.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "recordstore/record_observables.h"
#include "support/generated_texts.h"

namespace {

namespace fs = std::filesystem;
using namespace marc::testing;

constexpr const char* kUsage =
    "usage: record_observables_dump [--built N] [--mutated N] [--data FOLDER] OUTPUT_FOLDER [FILE...]\n"
    "       record_observables_dump --small [--data FOLDER]\n"
    "Writes one file per order set-up into OUTPUT_FOLDER (made when missing) with every observable of\n"
    "the fixture records in FOLDER (default " MARC_OBSERVABLES_DATA "), the records of each FILE,\n"
    "N built records (--built, default 2000) and N mutated copies (--mutated, default 2000).\n"
    "--small writes the set the unit test holds to standard output.\n";

struct Options {
  bool small = false;
  std::size_t built = 2000;
  std::size_t mutated = 2000;
  std::string data = MARC_OBSERVABLES_DATA;
  std::string output;
  std::vector<std::string> files;
};

// A whole number written in decimal digits only; false for anything else.
bool read_count(std::string_view text, std::size_t& count) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size();
}

// False, with the message written, when the command line is not one the
// program takes.
bool read_options(int argc, char** argv, Options& options) {
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && (arg == "--built" || arg == "--mutated" || arg == "--data")) {
      if (i + 1 == argc) {
        std::fprintf(stderr, "record_observables_dump: %s needs a value\n", argv[i]);
        return false;
      }
      const std::string_view value = argv[++i];
      if (arg == "--data") {
        options.data = value;
      } else if (!read_count(value, arg == "--built" ? options.built : options.mutated)) {
        std::fprintf(stderr, "record_observables_dump: %s takes a whole number, not '%s'\n", argv[i - 1],
                     argv[i]);
        return false;
      }
    } else if (!options_end && arg == "--small") {
      options.small = true;
    } else if (!options_end && arg.starts_with("-") && arg.size() > 1) {
      std::fprintf(stderr, "record_observables_dump: unknown option %s\n", argv[i]);
      return false;
    } else if (options.output.empty() && !options.small) {
      options.output = arg;
    } else {
      options.files.emplace_back(arg);
    }
  }
  if (options.small && !options.files.empty()) {
    std::fprintf(stderr, "record_observables_dump: --small takes no folder or file\n");
    return false;
  }
  if (!options.small && options.output.empty()) {
    std::fprintf(stderr, "record_observables_dump: no output folder given\n");
    return false;
  }
  return true;
}

// The records of a file of ISO 2709 records; false, with the message
// written, when it cannot be read or holds no record.
bool read_records(const std::string& path, std::vector<std::string>& records) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    std::fprintf(stderr, "record_observables_dump: cannot read %s: it is a folder\n", path.c_str());
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "record_observables_dump: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  std::fclose(file);
  const auto found = SplitRecords(ObservableFileText(path));
  if (found.empty()) {
    std::fprintf(stderr, "record_observables_dump: %s holds no record (no record terminator)\n", path.c_str());
    return false;
  }
  records.insert(records.end(), found.begin(), found.end());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!read_options(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::error_code error;
  if (!fs::is_directory(options.data + "/order", error)) {
    std::fprintf(stderr, "record_observables_dump: %s is not a data folder (it has no folder \"order\")\n",
                 options.data.c_str());
    return 2;
  }
  const auto set_ups = ObservableSetUps(options.data + "/order");
  if (options.small) {
    const auto records = SmallObservableRecords(options.data);
    for (std::size_t i = 0; i < kSmallSetUps; ++i) {
      const std::string dump = DumpRecordsUnderSetUp(set_ups[i], records);
      std::fwrite(dump.data(), 1, dump.size(), stdout);
    }
    return 0;
  }

  std::vector<std::string> records;
  for (const char* name : kRecordFixtureFiles) {
    if (!read_records(options.data + "/" + name, records)) return 2;
  }
  for (const std::string& file : options.files) {
    if (!read_records(file, records)) return 2;
  }
  fs::create_directories(options.output, error);
  if (error || !fs::is_directory(options.output)) {
    std::fprintf(stderr, "record_observables_dump: cannot make the folder %s: %s\n", options.output.c_str(),
                 error ? error.message().c_str() : "a file of that name is in the way");
    return 2;
  }
  for (auto& r : SubfieldOrderRecords(options.built, 1)) records.push_back(std::move(r));
  const auto copies = MutatedRecords(records, options.mutated, 2);
  records.insert(records.end(), copies.begin(), copies.end());
  std::fprintf(stderr, "%zu records, %zu set-ups, into %s\n", records.size(), set_ups.size(),
               options.output.c_str());
  // In pieces, so that a large set never needs its whole dump in memory.
  const bool written = WriteDumpPerSetUp(
      options.output, set_ups, [&](marc::Utf8MarcRecordClass& r, const ObservableSetUp&, std::FILE* out) {
        for (std::size_t i = 0; i < records.size(); ++i) {
          std::string dump = "== record " + std::to_string(i) + "\n";
          DumpReadAndEdit(r, records[i], static_cast<std::uint32_t>(i + 1), dump);
          std::fwrite(dump.data(), 1, dump.size(), out);
        }
      });
  return written ? 0 : 2;
}
