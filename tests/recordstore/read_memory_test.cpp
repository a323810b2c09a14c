// The memory a read and a walk of a large record take, counted as the
// benchmarks count it: this program links bench/held_octets.cpp, which
// replaces its global operator new and delete. A record read is held once;
// what the read measures of a record near the most a record holds takes no
// copy of it.

#include <gtest/gtest.h>

#include <string>

#include "bench_records.h"
#include "support/test_support.h"

namespace marc {
namespace {

TEST(ReadMemory, ALargeRecordReadAndWalkedTakesAtMostThreeTimesItsSize) {
  // Ten fields of `per_field` subfields of five octets, alternating 650 $x $a
  // and 040 $e $c; 1,426 a field make 99,996 octets, which the read measures
  // whether or not it decomposes.
  struct Case {
    const char* name;
    int per_field;
    bool decompose;
    std::size_t octets;
    std::size_t subfields;
  };
  const Case kCases[] = {
      {"98,176 octets decomposed", 1400, true, 98176, 14000},
      {"98,176 octets not decomposed", 1400, false, 98176, 14000},
      {"99,996 octets decomposed", 1426, true, 99996, 14260},
      {"99,996 octets not decomposed", 1426, false, 99996, 14260},
  };
  testing::TempSettingsFolder settings;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string record = bench::AlternatingRecord(10, c.per_field, 5);
    ASSERT_EQ(record.size(), c.octets);
    std::size_t subfields = 0;
    const std::size_t growth = bench::ReadWalkGrowth(record, c.decompose, subfields);
    EXPECT_EQ(subfields, c.subfields);
    // The read keeps the record's octets: a growth below that says the
    // allocator counted nothing.
    EXPECT_GE(growth, c.octets);
    EXPECT_LE(growth, 3 * c.octets);
  }
}

}  // namespace
}  // namespace marc
