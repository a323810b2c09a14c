// Reading records like for like: our record_walk program and yaz-marcdump,
// each a whole process (start-up and file reading included) on the same
// file, in alternating runs, ratios of wall times ours / yaz as min / median
// / max:
//   1. read + walk, default options (incoming UTF-8 decomposed), against
//      `yaz-marcdump -n -i marc FILE`;
//   2. read + walk with the decomposition off, against the same;
//   3. read + walk + write, default options, against
//      `yaz-marcdump -i marc -o marc FILE`;
//   4. read + walk + write with the decomposition off, against the same;
// on the 100,000 generated records and on the real records of the tests
// (the fixture files of tests/recordstore/data one after another, repeated
// to a file of at least 100,000 records). Then the memory that reading and
// walking one record of 98,000 octets in 14,000 subfields takes, above what
// the object held before, as a multiple of the record's size.
//
// Prints each goal beside its figure, met or not, and the load average
// around each comparison (the wall times of a loaded machine vary; the
// instructions per record under callgrind do not). Exits 0 when everything
// ran, whether or not the goals were met; 2 when a side could not run.
//
// Usage: record_process_bench [--rounds N] [GENERATED_FILE]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "bench_records.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

namespace {

namespace fs = std::filesystem;
using marc::bench::AlternateRuns;
using marc::bench::Median;
using marc::bench::PrintRatio;
using marc::bench::ReportGoal;
using marc::bench::ReportGoalAtMost;
using marc::bench::RunTimes;

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// What our program's one line on standard error says for `options` on
// `file`; "" when it did not run.
std::string walk_counts(const std::string& options, const std::string& file) {
  const std::string command = quoted(MARC_RECORD_WALK) + options + " " + quoted(file) + " 2>&1 >/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string said;
  char piece[256];
  while (std::fgets(piece, sizeof piece, pipe) != nullptr) said += piece;
  if (pclose(pipe) != 0) return "";
  if (!said.empty() && said.back() == '\n') said.pop_back();
  return said;
}

struct Comparison {
  const char* what;     // the work, in the goal's words
  const char* options;  // our program's options
  const char* peer;     // yaz-marcdump's options before the file
  double goal;          // 0 for a figure without a goal
  double aim;           // 0 for none
};

constexpr Comparison kComparisons[] = {
    {"read + walk, default options", "", "-n -i marc", 1.0, 0.7},
    {"read + walk, decomposition off", " --no-decomposition", "-n -i marc", 0.8, 0},
    {"read + walk + write, default options", " --write", "-i marc -o marc", 0.5, 0.3},
    {"read + walk + write, decomposition off", " --write --no-decomposition", "-i marc -o marc", 0, 0},
};

// Runs every comparison on `file`; false when a side failed to run.
bool compare_on(const std::string& set_name, const std::string& file, int rounds) {
  for (const Comparison& c : kComparisons) {
    const std::string counts = walk_counts(c.options, file);
    if (counts.empty()) {
      std::printf("record_walk%s failed on %s\n", c.options, file.c_str());
      return false;
    }
    const std::string peer_name = std::string("yaz-marcdump ") + c.peer;
    std::printf("== %s: %s, against %s\n", set_name.c_str(), c.what, peer_name.c_str());
    std::printf("record_walk: %s\n", counts.c_str());
    const std::string ours = quoted(MARC_RECORD_WALK) + c.options + " " + quoted(file) + " > /dev/null 2>&1";
    const std::string peer = peer_name + " " + quoted(file) + " > /dev/null 2>&1";
    bool ours_failed = false;
    RunTimes times;
    std::printf("load average before: %s\n", load_average().c_str());
    const bool ran = AlternateRuns(rounds, [&] { ours_failed |= std::system(ours.c_str()) != 0; }, peer, times);
    std::printf("load average after: %s\n", load_average().c_str());
    if (!ran || ours_failed) {
      std::printf("%s failed\n", ran ? "record_walk" : peer_name.c_str());
      return false;
    }
    std::size_t records = 0;
    std::sscanf(counts.c_str(), "records %zu", &records);
    PrintRatio(peer_name.c_str(), times, static_cast<double>(std::max<std::size_t>(records, 1)));
    if (c.goal > 0) {
      std::string what = set_name + ", " + c.what + ": median ratio ours/" + peer_name;
      if (c.aim > 0) {
        char aim[32];
        std::snprintf(aim, sizeof aim, " (aim %.1f)", c.aim);
        what += aim;
      }
      ReportGoalAtMost(what, Median(times.ratios), c.goal);
    }
  }
  return true;
}

// The fixture records one after another, repeated until the file holds at
// least `at_least` records; "" when the fixtures cannot be read.
std::string write_real_records(const fs::path& to, std::size_t at_least, std::size_t& records) {
  std::vector<fs::path> fixtures;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(MARC_BENCH_FIXTURES, error)) {
    if (entry.path().extension() == ".mrc") fixtures.push_back(entry.path());
  }
  std::sort(fixtures.begin(), fixtures.end());
  std::string once;
  for (const auto& f : fixtures) once += marc::bench::ReadWholeFile(f.string());
  const auto per_copy = static_cast<std::size_t>(std::count(once.begin(), once.end(), '\x1D'));
  if (per_copy == 0) return "";
  const std::size_t copies = (at_least + per_copy - 1) / per_copy;
  std::ofstream out(to, std::ios::binary);
  for (std::size_t i = 0; i < copies; ++i) out.write(once.data(), static_cast<std::streamsize>(once.size()));
  out.close();
  if (!out) return "";
  records = copies * per_copy;
  return to.string();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  std::string generated = MARC_BENCH_RECORDS;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (!arg.starts_with("--")) {
      generated = arg;
    } else {
      std::fputs("usage: record_process_bench [--rounds N] [GENERATED_FILE]\n", stderr);
      return 2;
    }
  }
  // One settings folder for this program and every record_walk it starts,
  // which finds it in the environment: the defaults are measured.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  std::printf("%d rounds per comparison; %ld processors\n", rounds, sysconf(_SC_NPROCESSORS_ONLN));

  if (!compare_on("generated records", generated, rounds)) return 2;

  std::error_code error;
  const fs::path real_path =
      fs::temp_directory_path(error) / ("record_process_bench_real." + std::to_string(getpid()) + ".mrc");
  std::size_t real_records = 0;
  const std::string real = write_real_records(real_path, 100000, real_records);
  if (real.empty()) {
    std::printf("the fixture records in %s could not be read or written to %s\n", MARC_BENCH_FIXTURES,
                real_path.c_str());
    return 2;
  }
  std::printf("real records: the fixtures of %s repeated, %zu records\n", MARC_BENCH_FIXTURES, real_records);
  const bool real_ran = compare_on("real records", real, rounds);
  fs::remove(real_path, error);
  if (!real_ran) return 2;

  const std::string large = marc::bench::AlternatingRecord(10, 1400, 5);
  std::printf("== memory: read + walk of one record of %zu octets, 10 fields of 1,400 subfields\n", large.size());
  for (const bool decompose : {true, false}) {
    std::size_t subfields = 0;
    const std::size_t growth = marc::bench::ReadWalkGrowth(large, decompose, subfields);
    if (subfields != 14000) {
      std::printf("the large record was not read whole (%zu subfields walked)\n", subfields);
      return 2;
    }
    const double times = static_cast<double>(growth) / static_cast<double>(large.size());
    char figure[64];
    std::snprintf(figure, sizeof figure, "%.2f x the record (%zu octets)", times, growth);
    const std::string what = std::string("memory growth of read + walk, ") +
                             (decompose ? "default options" : "decomposition off");
    if (decompose) {
      ReportGoal(what, figure, "at most 3 x the record", times <= 3.0);
    } else {
      std::printf("%s: %s\n", what.c_str(), figure);
    }
  }
  return 0;
}
