// Loading a before-and-after file of 20,000 pairs (lines of a few kilobytes),
// voting on every pair and finishing the review, against reading the file's
// bytes once. Prints the figures and the table's memory against the file size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "reviewapp/review_core.h"
#include "reviewapp_bench_file.h"

namespace {

namespace fs = std::filesystem;
using marc::reviewapp::ReviewCore;

using marc::bench::kPairs;
using marc::bench::make_file;

// Reports messages, so a failing load or finish shows in the output.
class QuietView : public marc::bench::SilentView {
 public:
  void ShowMessage(std::string_view m, std::string_view) override {
    std::fprintf(stderr, "message: %.*s\n", static_cast<int>(m.size()), m.data());
  }
};

using marc::bench::seconds_since;

std::size_t heap_in_use() { return mallinfo2().uordblks; }

struct Figures {
  double read = 0;
  double load = 0;
  double finish = 0;
  std::size_t table_bytes = 0;
};

// One whole review of a fresh copy of `master`: load, vote on every pair (one
// in five Not OK with a comment), finish.
Figures one_review(const fs::path& master, const fs::path& work, int unrated_every = 0) {
  Figures figures;
  fs::remove_all(work);
  fs::create_directories(work / "reports");
  const fs::path opened = work / "batch.bna";
  fs::copy_file(master, opened);

  auto start = std::chrono::steady_clock::now();
  {
    std::ifstream in(opened, std::ios::binary);
    std::string bytes(fs::file_size(opened), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
  figures.read = seconds_since(start);

  QuietView view;
  view.file = opened.string();
  ReviewCore core(view);
  core.Settings().AskedAboutConfiguration = true;
  core.Settings().Reports = (work / "reports").string() + "/";
  const std::size_t heap_before = heap_in_use();
  start = std::chrono::steady_clock::now();
  core.FileOpen();
  figures.load = seconds_since(start);
  figures.table_bytes = heap_in_use() - heap_before;

  for (int i = 1; i <= kPairs; ++i) {
    if (unrated_every > 0 && i % unrated_every == 0) {
      core.NextPair();
    } else if (i % 5 == 0) {
      core.CommentChanged("Wrong relator term {e} in 100");
      core.VoteNotOk();
    } else {
      core.CommentChanged("");
      core.VoteOk();
    }
  }
  start = std::chrono::steady_clock::now();
  if (core.FinishReview() != marc::reviewapp::FinishResult::kFinished) std::fprintf(stderr, "finish failed\n");
  figures.finish = seconds_since(start);
  return figures;
}

struct Setup {
  fs::path folder = fs::temp_directory_path() / "tallyglass-bench";
  fs::path master;
  Setup() {
    fs::remove_all(folder);
    fs::create_directories(folder);
    ::setenv("TALLYGLASS_CONFIG_DIR", folder.c_str(), 1);
    master = make_file(folder / "master.bna");
  }
  ~Setup() { fs::remove_all(folder); }
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_ReadFileBytes(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(setup().master, std::ios::binary);
    std::string bytes(fs::file_size(setup().master), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(setup().master)));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

void BM_LoadVoteFinish(benchmark::State& state) {
  Figures total;
  for (auto _ : state) {
    const Figures f = one_review(setup().master, setup().folder / "work", static_cast<int>(state.range(0)));
    state.SetIterationTime(f.load + f.finish);
    total.read += f.read;
    total.load += f.load;
    total.finish += f.finish;
    total.table_bytes = f.table_bytes;
  }
  const double n = static_cast<double>(state.iterations());
  const auto file_size = static_cast<double>(fs::file_size(setup().master));
  state.counters["read_ms"] = total.read / n * 1e3;
  state.counters["load_ms"] = total.load / n * 1e3;
  state.counters["finish_ms"] = total.finish / n * 1e3;
  state.counters["load/read"] = total.load / total.read;
  state.counters["finish/read"] = total.finish / total.read;
  state.counters["table/file"] = static_cast<double>(total.table_bytes) / file_size;
  state.counters["file_MB"] = file_size / 1e6;
}
// 0: every pair voted; 2: every other pair left unrated (the opened file is replaced).
BENCHMARK(BM_LoadVoteFinish)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
