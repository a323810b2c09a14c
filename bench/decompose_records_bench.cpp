// What the automatic decomposition costs when records are read: 100,000
// generated UTF-8 records with precomposed letters, read with the
// decomposition on, beside the same records already decomposed, read the same
// way. Both copies are written by the record store itself, so they differ only
// in their letters. Prints the ratio as min, median and max over nine passes;
// exits non-zero when the median is above 1.25.
//
// Usage: decompose_records_bench [FILE] (default: the generated records)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench_records.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads every record; returns how many were decomposed, so nothing is
// optimized away.
std::size_t read_all(marc::Utf8MarcRecordClass& record, const std::vector<std::string>& records) {
  std::size_t decomposed = 0;
  for (const auto& raw : records) {
    record.SetMarcRecordIn(raw);
    if (record.CharactersDecomposed()) ++decomposed;
  }
  return decomposed;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : MARC_BENCH_DECOMPOSE_RECORDS;
  // The record objects keep their settings out of the user's folder and
  // measure the default options, not what another program left in /tmp.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  std::vector<std::string> precomposed;
  std::vector<std::string> decomposed;
  {
    auto raw = marc::bench::ReadRecords(path);
    marc::Utf8MarcRecordClass as_read;
    as_read.SetDisableUtf8Decomposition(true);
    marc::Utf8MarcRecordClass decomposing;
    for (auto& r : raw) {
      as_read.SetMarcRecordIn(r);
      precomposed.push_back(as_read.MarcRecordOut());
      decomposing.SetMarcRecordIn(r);
      decomposed.push_back(decomposing.MarcRecordOut());
      std::string().swap(r);
    }
  }
  if (precomposed.empty()) {
    std::cerr << "no records in " << path << "\n";
    return 2;
  }

  marc::Utf8MarcRecordClass record;
  const std::size_t changed = read_all(record, precomposed);
  const std::size_t changed_again = read_all(record, decomposed);
  std::size_t octets_before = 0;
  std::size_t octets_after = 0;
  for (const auto& r : precomposed) octets_before += r.size();
  for (const auto& r : decomposed) octets_after += r.size();

  // The two sets are read in alternate slices of 5,000 records, so that
  // both see the same load of a shared machine.
  constexpr int kPasses = 9;
  constexpr std::size_t kSlice = 5000;
  std::vector<double> ratios;
  std::vector<double> precomposed_times;
  std::vector<double> decomposed_times;
  for (int pass = 0; pass < kPasses; ++pass) {
    double precomposed_seconds = 0;
    double decomposed_seconds = 0;
    for (std::size_t first = 0; first < precomposed.size(); first += kSlice) {
      const std::size_t last = std::min(first + kSlice, precomposed.size());
      auto start = Clock::now();
      for (std::size_t i = first; i < last; ++i) record.SetMarcRecordIn(precomposed[i]);
      precomposed_seconds += marc::bench::SecondsSince(start);
      start = Clock::now();
      for (std::size_t i = first; i < last; ++i) record.SetMarcRecordIn(decomposed[i]);
      decomposed_seconds += marc::bench::SecondsSince(start);
    }
    precomposed_times.push_back(precomposed_seconds);
    decomposed_times.push_back(decomposed_seconds);
    ratios.push_back(precomposed_seconds / decomposed_seconds);
  }
  std::sort(ratios.begin(), ratios.end());
  std::sort(precomposed_times.begin(), precomposed_times.end());
  std::sort(decomposed_times.begin(), decomposed_times.end());
  const double n = static_cast<double>(precomposed.size());
  std::printf("records: %zu; decomposed on read: %zu of them (then %zu); %zu octets, %zu decomposed\n",
              precomposed.size(), changed, changed_again, octets_before, octets_after);
  std::printf("read precomposed: median %.3f s, %.0f ns per record\n",
              precomposed_times[kPasses / 2], precomposed_times[kPasses / 2] / n * 1e9);
  std::printf("read decomposed:  median %.3f s, %.0f ns per record\n",
              decomposed_times[kPasses / 2], decomposed_times[kPasses / 2] / n * 1e9);
  std::printf("ratio precomposed/decomposed: min %.3f  median %.3f  max %.3f\n", ratios.front(),
              ratios[kPasses / 2], ratios.back());
  const bool fast = marc::bench::ReportGoalAtMost("median ratio precomposed/decomposed", ratios[kPasses / 2], 1.25);
  const bool once = marc::bench::ReportGoal("records decomposed again on a second read", std::to_string(changed_again),
                                            "none", changed_again == 0);
  return fast && once ? 0 : 1;
}
