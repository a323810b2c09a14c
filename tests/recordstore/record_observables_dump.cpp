// Writes every observable of many records, one file per set-up, so that a
// change of the record store's inside workings can be compared before and
// after with diff.
//
// Usage: record_observables_dump OUTPUT_FOLDER DATA_FOLDER [BUILT COUNT] [FILE...]
//        record_observables_dump --small DATA_FOLDER   (the test's set, to stdout)
// DATA_FOLDER holds the record fixtures and the folder "order" of instruction
// files; BUILT records with subfields in many orders are added, then COUNT
// mutated copies of all records.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "recordstore/record_observables.h"

int main(int argc, char** argv) {
  using namespace marc::testing;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER DATA_FOLDER [BUILT COUNT] [FILE...]\n", argv[0]);
    return 2;
  }
  const std::string data = argv[2];
  const auto set_ups = ObservableSetUps(data + "/order");
  if (std::string(argv[1]) == "--small") {
    const auto records = SmallObservableRecords(data);
    for (std::size_t i = 0; i < kSmallSetUps; ++i) {
      const auto& set_up = set_ups[i];
      const std::string dump = DumpRecordsUnderSetUp(set_up, records);
      std::fwrite(dump.data(), 1, dump.size(), stdout);
    }
    return 0;
  }
  const std::size_t built = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 2000;
  const std::size_t mutated = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 2000;
  std::vector<std::string> records;
  for (const char* name : {"lc_sandburg_bibliographic.mrc", "lc_name_authorities.mrc",
                           "lc_subject_authorities.mrc", "lc_classification.mrc",
                           "zebra_marc8_sample.mrc"}) {
    for (auto& r : SplitRecords(ObservableFileText(data + "/" + name))) records.push_back(std::move(r));
  }
  for (int i = 5; i < argc; ++i) {
    for (auto& r : SplitRecords(ObservableFileText(argv[i]))) records.push_back(std::move(r));
  }
  for (auto& r : SubfieldOrderRecords(built, 1)) records.push_back(std::move(r));
  const auto copies = MutatedRecords(records, mutated, 2);
  records.insert(records.end(), copies.begin(), copies.end());
  std::fprintf(stderr, "%zu records\n", records.size());
  // In pieces, so that a large set never needs its whole dump in memory.
  const bool written = WriteDumpPerSetUp(
      argv[1], set_ups, [&](marc::Utf8MarcRecordClass& r, const ObservableSetUp&, std::FILE* out) {
        for (std::size_t i = 0; i < records.size(); ++i) {
          std::string dump = "== record " + std::to_string(i) + "\n";
          DumpReadAndEdit(r, records[i], static_cast<std::uint32_t>(i + 1), dump);
          std::fwrite(dump.data(), 1, dump.size(), out);
        }
      });
  return written ? 0 : 2;
}
