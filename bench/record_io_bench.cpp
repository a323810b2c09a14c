// Reading records, walking every field and subfield, and writing them back,
// beside yaz-marcdump on the same input in the same run (alternating runs,
// ratios of wall times ours / yaz as min / median / max):
//   1. read + walk of the generated file against `yaz-marcdump -n -i marc`;
//   2. read + walk + write against `yaz-marcdump -i marc -o marc`;
//   3. a record of 10 fields of 1,400 subfields with alternating codes
//      (each new one belongs before the ones just read), the same way;
// then the cost per subfield of such fields from 100 to 8,000 subfields, read
// and added one by one, and the peak of memory held while reading, walking
// and writing the largest record, counted by the allocator.
// Prints each goal beside its figure, met or not; exits 1 when a median
// ratio is above its goal, when reading and walking the largest record holds
// 2 x the record or more beside the object's tables and its field table, or
// when the write holds more than its result; 2 when it cannot run.
//
// Usage: record_io_bench [FILE] (default: the generated benchmark file)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_records.h"
#include "held_octets.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_types.h"
#include "support/own_settings_folder.h"

namespace {

using marc::bench::AlternateRuns;
using marc::bench::Median;
using marc::bench::PrintRatio;
using marc::bench::ReportGoal;
using marc::bench::ReportGoalAtMost;
using marc::bench::RunTimes;

// Visits every field and subfield of the record held; gives the number of
// subfields.
std::size_t walk(marc::Utf8MarcRecordClass& record) {
  marc::bench::WalkCounts counts;
  marc::bench::WalkRecord(record, counts);
  benchmark::DoNotOptimize(counts.octets);
  return counts.subfields;
}

std::size_t read_and_walk(marc::Utf8MarcRecordClass& record, const std::vector<std::string>& records) {
  std::size_t subfields = 0;
  for (const auto& raw : records) {
    record.SetMarcRecordIn(raw);
    subfields += walk(record);
  }
  return subfields;
}

std::size_t read_walk_write(marc::Utf8MarcRecordClass& record, const std::vector<std::string>& records) {
  std::size_t written = 0;
  for (const auto& raw : records) {
    record.SetMarcRecordIn(raw);
    walk(record);
    written += record.MarcRecordOut().size();
  }
  return written;
}

// Prints the ratio line of one comparison; false when its median is above
// `goal` or the peer failed.
bool compare(const char* what, const char* peer_name, const std::string& peer, double items,
             double goal, const std::function<void()>& ours) {
  RunTimes times;
  std::printf("== %s (goal: median ratio at most %.1f)\n", what, goal);
  if (!AlternateRuns(7, ours, peer, times)) {
    std::printf("%s failed\n", peer_name);
    return false;
  }
  PrintRatio(peer_name, times, items);
  return ReportGoalAtMost(std::string("median ratio ours/") + peer_name + ", " + what, Median(times.ratios), goal);
}

bool write_file(const std::string& path, const std::string& octets) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(octets.data(), 1, octets.size(), f) == octets.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : MARC_BENCH_RECORDS;
  const auto records = marc::bench::ReadRecords(path);
  if (records.empty()) {
    std::cerr << "no records in " << path << "\n";
    return 2;
  }
  // The record objects keep their settings out of the user's folder and
  // measure the default options, not what another program left in /tmp.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  marc::Utf8MarcRecordClass record;
  // yaz copies the octets as they are; the decomposition of the precomposed
  // letters on read has a benchmark of its own (decompose_records_bench).
  record.SetDisableUtf8Decomposition(true);
  bool within = true;
  const double n = static_cast<double>(records.size());
  std::size_t octets = 0;
  for (const auto& r : records) octets += r.size();
  std::printf("%zu records, %zu octets\n", records.size(), octets);

  within &= compare("read + walk", "yaz-marcdump -n -i marc", "yaz-marcdump -n -i marc '" + path + "' > /dev/null",
                    n, 1.0, [&] { benchmark::DoNotOptimize(read_and_walk(record, records)); });
  within &= compare("read + walk + write", "yaz-marcdump -i marc -o marc",
                    "yaz-marcdump -i marc -o marc '" + path + "' > /dev/null", n, 0.5,
                    [&] { benchmark::DoNotOptimize(read_walk_write(record, records)); });

  // The large record, 100 times over, read, walked and written.
  const std::string large = marc::bench::AlternatingRecord(10, 1400, 5);
  const std::vector<std::string> large_copies(100, large);
  std::string large_file;
  for (const auto& r : large_copies) large_file += r;
  const std::string large_path =
      (std::filesystem::temp_directory_path() / ("record_io_bench_large." + std::to_string(getpid()) + ".mrc"))
          .string();
  if (!write_file(large_path, large_file)) return 2;
  record.SetMarcRecordIn(large);
  if (!record.IsMarcErrorText().empty() || walk(record) != 14000) {
    std::cerr << "the large record is not read whole: " << record.IsMarcErrorText() << "\n";
    std::remove(large_path.c_str());
    return 2;
  }
  std::printf("large record: %zu octets, 10 fields of 1,400 subfields\n", large.size());
  within &= compare("large record, read + walk + write", "yaz-marcdump -i marc -o marc",
                    "yaz-marcdump -i marc -o marc '" + large_path + "' > /dev/null", 100.0, 2.0,
                    [&] { benchmark::DoNotOptimize(read_walk_write(record, large_copies)); });
  std::remove(large_path.c_str());

  // The cost per subfield as a field grows: read (fields of at most 3,300
  // subfields of one octet, the most a field holds) and added one by one
  // through SfdAdd into one field.
  std::printf("== cost per subfield, alternating codes (must stay flat)\n");
  for (const int count : {100, 400, 1600, 8000}) {
    const int fields = (count + 3299) / 3300;
    const std::string one = marc::bench::AlternatingRecord(fields, count / fields, 1);
    const int reps = std::max(1, 400000 / count);
    const double read_seconds = marc::bench::SecondsOf([&] {
      for (int i = 0; i < reps; ++i) {
        record.SetMarcRecordIn(one);
        benchmark::DoNotOptimize(walk(record));
      }
    });
    const double add_seconds = marc::bench::SecondsOf([&] {
      for (int i = 0; i < reps; ++i) {
        record.NewRecord("a", "m");
        record.FldAdd("650", " 0", "\x1F" "xw", false);
        for (int s = 1; s < count; ++s) record.SfdAdd(s % 2 == 0 ? "x" : "a", "w");
      }
    });
    const double per = static_cast<double>(reps) * count;
    std::printf("%5d subfields: read + walk %.1f ns per subfield; SfdAdd %.1f ns per subfield\n",
                count, read_seconds / per * 1e9, add_seconds / per * 1e9);
  }

  // Memory held while the largest record is read, walked and written, above
  // what the object holds with its tables and an empty record.
  std::size_t largest = 0;
  for (const auto& r : records) largest = std::max(largest, r.size());
  largest = std::max(largest, large.size());
  const std::string& biggest = large.size() >= largest ? large : *std::max_element(
      records.begin(), records.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  {
    // Everything the object holds is counted: it is made while counting,
    // its order tables readied by a first record, and what it then holds
    // with an empty record is the base.
    marc::bench::StartCounting();
    marc::Utf8MarcRecordClass fresh;
    fresh.SetDisableUtf8Decomposition(true);
    fresh.SetMarcRecordIn(records.front());
    fresh.SetMarcRecordIn("");
    const std::size_t tables = marc::bench::HeldOctets();
    marc::bench::ResetPeak();
    fresh.SetMarcRecordIn(biggest);
    const std::size_t subfields = walk(fresh);
    const std::size_t read_peak = marc::bench::PeakOctets() - tables;
    // The write, above what the object holds once the record is read and
    // walked: its result, and whatever else it takes while it writes.
    const std::size_t read_held = marc::bench::HeldOctets();
    marc::bench::ResetPeak();
    const std::string written = fresh.MarcRecordOut();
    const std::size_t write_peak = marc::bench::PeakOctets() - read_held;
    const std::size_t peak = std::max(read_peak, read_held - tables + write_peak);
    const double record_size = static_cast<double>(biggest.size());
    const auto times = [record_size](std::size_t held) {
      return static_cast<double>(held) / record_size;
    };
    // The field table holds one element for each subfield, as every
    // subfield read is filed; it is counted with the tables.
    const std::size_t elements = subfields * sizeof(marc::recordstore::SubfieldElement);
    const std::size_t rest = read_peak - std::min(read_peak, elements);
    std::printf("== peak memory above the object with its tables (goal: under 2 x the record, "
                "the field table counted with the tables)\n");
    std::printf("record %zu octets, %zu subfields\n", biggest.size(), subfields);
    std::printf("read + walk: peak %zu octets (%.2f x the record), of which %zu subfield elements "
                "of %zu octets: %zu (%.2f x); the rest %zu (%.2f x)\n",
                read_peak, times(read_peak), subfields, sizeof(marc::recordstore::SubfieldElement),
                elements, times(elements), rest, times(rest));
    // The result's room is what the writer sized it at, a little over its
    // length; the allocator counts its terminator too.
    const std::size_t result_room = written.capacity() + 1;
    std::printf("write: peak %zu octets above what the object held (%.2f x the record), its "
                "result %zu octets in room of %zu\n",
                write_peak, times(write_peak), written.size(), result_room);
    std::printf("read + walk + write: peak %zu octets (%.2f x the record; written record "
                "included), %.2f x without the subfield elements\n",
                peak, times(peak), times(peak - std::min(peak, elements)));
    char figure[64];
    std::snprintf(figure, sizeof figure, "%.2f x the record", times(rest));
    within &= ReportGoal("peak memory of read + walk beside the tables and the field table", figure,
                         "under 2 x the record", rest < 2 * biggest.size());
    std::snprintf(figure, sizeof figure, "%zu octets, its result's room %zu", write_peak, result_room);
    within &= ReportGoal("peak memory of the write", figure, "at most its result's room",
                         write_peak <= result_room);

    // The same object reading the record again, as it does reading a file
    // whose records are as large: its field table has the room already.
    const std::size_t held = marc::bench::HeldOctets();
    marc::bench::ResetPeak();
    fresh.SetMarcRecordIn(biggest);
    walk(fresh);
    const std::string again = fresh.MarcRecordOut();
    const std::size_t peak_again = marc::bench::PeakOctets() - held;
    std::printf("read again by the same object: peak %zu octets above what it held (%.2f x the record; "
                "written record included)\n",
                peak_again, static_cast<double>(peak_again) / record_size);
    marc::bench::StopCounting();
  }
  return within ? 0 : 1;
}
