// Every observable of a small set of records, read, walked, edited and
// written under several order set-ups, held against the dump committed in
// data/record_observables.txt. A change of the inside workings of reading,
// filing or ordering must leave it as it is; a change of behaviour makes a new
// one with `record_observables_dump --small`.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "recordstore/record_observables.h"

namespace marc {
namespace {

using namespace marc::testing;

TEST(RecordObservables, SmallSetUnchangedUnderEverySetUp) {
  const std::string data = std::getenv("MARC_TEST_DATA");
  const std::string expected = ObservableFileText(data + "/record_observables.txt");
  ASSERT_FALSE(expected.empty());
  const auto records = SmallObservableRecords(data);
  std::string actual;
  const auto set_ups = ObservableSetUps(data + "/order");
  for (std::size_t i = 0; i < kSmallSetUps; ++i) actual += DumpRecordsUnderSetUp(set_ups[i], records);
  if (actual == expected) return;
  // The first line that differs, and the whole dump for a diff.
  std::size_t line = 1;
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
    if (actual[at] == '\n') ++line;
    ++at;
  }
  const std::string path = std::filesystem::temp_directory_path() / "record_observables.actual.txt";
  std::ofstream(path, std::ios::binary) << actual;
  const auto line_at = [](const std::string& text, std::size_t p) {
    const std::size_t start = text.rfind('\n', p == 0 ? 0 : p - 1);
    const std::size_t b = start == std::string::npos ? 0 : start + 1;
    return text.substr(b, text.find('\n', b) - b);
  };
  ADD_FAILURE() << "dump differs from line " << line << "\nexpected: " << line_at(expected, at)
                << "\nactual:   " << line_at(actual, at) << "\nwhole dump in " << path;
}

}  // namespace
}  // namespace marc
