// Every observable of a small set of records, read, walked, edited and
// written under several order set-ups, held against the dump committed in
// data/record_observables.txt. A change of the inside workings of reading,
// filing or ordering must leave it as it is; a change of behaviour makes a new
// one with `record_observables_dump --small`.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "recordstore/record_observables.h"
#include "support/test_support.h"

namespace marc {
namespace {

using namespace marc::testing;

TEST(RecordObservables, SmallSetUnchangedUnderEverySetUp) {
  const std::string data = std::getenv("MARC_TEST_DATA");
  const auto records = SmallObservableRecords(data);
  std::string actual;
  const auto set_ups = ObservableSetUps(data + "/order");
  for (std::size_t i = 0; i < kSmallSetUps; ++i) actual += DumpRecordsUnderSetUp(set_ups[i], records);
  ExpectSameAsCommittedDump(actual, data + "/record_observables.txt");
}

}  // namespace
}  // namespace marc
