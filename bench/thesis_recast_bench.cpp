// The cost of recasting dissertation notes on output: MarcRecordOut of every
// record of a generated file (a tenth of them with a 502 written as running
// text), with the recast on and with it off, each record both ways in the
// same pass, the least of three tries each. Only MarcRecordOut is timed; each
// record is read afresh before it, since the recast changes the record it
// writes. Prints the ratio
// on/off as min/median/max over the passes, the time per record, and the
// time per record of the records without a 502. Exits non-zero when the
// median ratio is above 1.10.
//
// Usage: thesis_recast_bench [FILE] [PASSES]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_records.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

bool recast_on = true;

}  // namespace

// MarcRecordOut calls the recast through this wrapper (linked with
// --wrap), which switches it.
extern "C" void __real__ZN4marc19Utf8MarcRecordClass20RecastAllThesisNotesEv(
    marc::Utf8MarcRecordClass* record);
extern "C" void __wrap__ZN4marc19Utf8MarcRecordClass20RecastAllThesisNotesEv(
    marc::Utf8MarcRecordClass* record) {
  if (recast_on) __real__ZN4marc19Utf8MarcRecordClass20RecastAllThesisNotesEv(record);
}

namespace {

struct Times {
  double all = 0;           // seconds in MarcRecordOut, every record
  double without_note = 0;  // of it, the records without a 502
  std::size_t written = 0;
};

// One MarcRecordOut of a record read afresh, timed alone.
double time_out(marc::Utf8MarcRecordClass& record, const std::string& raw, std::size_t& written) {
  record.SetMarcRecordIn(raw);
  const auto start = Clock::now();
  const std::string out = record.MarcRecordOut();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  benchmark::DoNotOptimize(out.data());
  written += out.size();
  return seconds;
}

// Every record written with the recast on and with it off, three times each
// in turns, keeping the least time of each: the load of a shared machine
// falls on both alike, and its spikes drop out.
void pass(marc::Utf8MarcRecordClass& record, const std::vector<std::string>& records,
          const std::vector<bool>& has_note, Times& on, Times& off) {
  constexpr int kTries = 3;
  for (std::size_t i = 0; i < records.size(); ++i) {
    double least[2] = {1e9, 1e9};
    std::size_t written[2] = {0, 0};
    // Which way goes first changes from record to record, so that what the
    // first write of a record meets (the record before it) falls on both.
    for (int turn = 0; turn < 2 * kTries; ++turn) {
      const std::size_t way = (static_cast<std::size_t>(turn) + i) % 2;
      recast_on = way == 0;
      std::size_t octets = 0;
      const double seconds = time_out(record, records[i], octets);
      least[way] = std::min(least[way], seconds);
      written[way] = octets;
    }
    on.all += least[0];
    off.all += least[1];
    if (!has_note[i]) {
      on.without_note += least[0];
      off.without_note += least[1];
    }
    on.written += written[0];
    off.written += written[1];
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : MARC_BENCH_RECORDS;
  const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const auto records = marc::bench::ReadRecords(path);
  if (records.empty()) {
    std::cerr << "no records in " << path << "\n";
    return 2;
  }
  std::vector<bool> has_note;
  std::size_t notes = 0;
  for (const auto& raw : records) {
    // A directory entry of a 502 begins a 12-octet entry at an offset of 24
    // plus a multiple of 12.
    bool found = false;
    const std::size_t base = std::strtoul(raw.substr(12, 5).c_str(), nullptr, 10);
    for (std::size_t p = 24; p + 12 <= base && raw[p] != '\x1E'; p += 12) {
      found = found || raw.compare(p, 3, "502") == 0;
    }
    has_note.push_back(found);
    notes += found ? 1 : 0;
  }
  // The record objects keep their settings out of the user's folder and
  // measure the default options, not what another program left in /tmp.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  marc::Utf8MarcRecordClass record;

  std::vector<double> ratios;
  std::vector<double> on_times;
  std::vector<double> off_times;
  std::vector<double> on_plain;
  std::vector<double> off_plain;
  std::size_t written_on = 0;
  std::size_t written_off = 0;
  {
    Times on;
    Times off;
    pass(record, records, has_note, on, off);  // warm-up
  }
  for (int i = 0; i < passes; ++i) {
    Times on;
    Times off;
    pass(record, records, has_note, on, off);
    ratios.push_back(on.all / off.all);
    on_times.push_back(on.all);
    off_times.push_back(off.all);
    on_plain.push_back(on.without_note);
    off_plain.push_back(off.without_note);
    written_on = on.written;
    written_off = off.written;
  }
  const double n = static_cast<double>(records.size());
  const double plain = static_cast<double>(records.size() - notes);
  std::printf("%zu records, %zu with a 502; written %zu octets (recast on), %zu (off)\n",
              records.size(), notes, written_on, written_off);
  std::printf("MarcRecordOut ns per record: on %.0f, off %.0f (medians of %d passes)\n",
              median(on_times) / n * 1e9, median(off_times) / n * 1e9, passes);
  std::printf("records without a 502, ns per record: on %.1f, off %.1f\n",
              median(on_plain) / plain * 1e9, median(off_plain) / plain * 1e9);
  std::printf("records with a 502, ns per record: on %.0f, off %.0f\n",
              (median(on_times) - median(on_plain)) / static_cast<double>(notes) * 1e9,
              (median(off_times) - median(off_plain)) / static_cast<double>(notes) * 1e9);
  std::sort(ratios.begin(), ratios.end());
  std::printf("ratio on/off: min %.3f  median %.3f  max %.3f\n", ratios.front(), median(ratios),
              ratios.back());
  return marc::bench::ReportGoalAtMost("median ratio MarcRecordOut recast on/off", median(ratios), 1.10) ? 0 : 1;
}
