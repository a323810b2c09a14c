// Loading a before-and-after file of 20,000 and 100,000 pairs, and finishing
// a review with half the pairs voted, each against a warm `cat file >
// /dev/null` in the same iteration (ratios min/median/max). Also prints the
// table's memory against the file size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "reviewapp/review_core.h"
#include "reviewapp_bench_file.h"

namespace {

namespace fs = std::filesystem;
using marc::bench::cat_seconds;
using marc::bench::Ratios;
using marc::bench::SecondsSince;
using marc::reviewapp::ReviewCore;

// Reports messages, so a failing load or finish shows in the output.
class QuietView : public marc::bench::SilentView {
 public:
  void ShowMessage(std::string_view m, std::string_view) override {
    std::fprintf(stderr, "message: %.*s\n", static_cast<int>(m.size()), m.data());
  }
};

// Memory taken from the allocator: its heap, and the blocks it maps apart
// (a file's text is one of those).
std::size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

marc::bench::BenchFolder& folder() {
  static marc::bench::BenchFolder f("tallyglass-bench");
  return f;
}

// A fresh copy of the file of `pairs` pairs in a work folder with a report folder.
std::string fresh_copy(int pairs) {
  const fs::path work = folder().path() / "work";
  fs::remove_all(work);
  fs::create_directories(work / "reports");
  const fs::path opened = work / "batch.bna";
  fs::copy_file(folder().file(pairs), opened);
  return opened.string();
}

void configure(ReviewCore& core) {
  core.Settings().AskedAboutConfiguration = true;
  core.Settings().Reports = (folder().path() / "work" / "reports").string() + "/";
}

// File, Open of the whole file, the first pair shown.
void BM_Load(benchmark::State& state) {
  const int pairs = static_cast<int>(state.range(0));
  const std::string file = folder().file(pairs);
  Ratios ratios;
  double table_bytes = 0;
  for (auto _ : state) {
    const double cat = cat_seconds(file);
    QuietView view;
    view.file = file;
    ReviewCore core(view);
    configure(core);
    const std::size_t heap_before = heap_in_use();
    const auto start = std::chrono::steady_clock::now();
    core.FileOpen();
    const double load = SecondsSince(start);
    state.SetIterationTime(load);
    table_bytes = static_cast<double>(heap_in_use() - heap_before);
    if (core.PairCount() != pairs) state.SkipWithError("the file was not loaded");
    ratios.Add(load, cat);
  }
  ratios.Report(state, "load/cat");
  state.counters["table/file"] = table_bytes / static_cast<double>(fs::file_size(file));
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}
BENCHMARK(BM_Load)->Arg(marc::bench::kSmallFile)->Arg(marc::bench::kLargeFile)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// Every other pair voted (one vote in five Not OK with a comment), then the
// finish: report, review file and the remaining pairs replacing the file.
void BM_FinishHalfVoted(benchmark::State& state) {
  const int pairs = static_cast<int>(state.range(0));
  Ratios ratios;
  for (auto _ : state) {
    const std::string opened = fresh_copy(pairs);
    QuietView view;
    view.file = opened;
    ReviewCore core(view);
    configure(core);
    core.FileOpen();
    for (int i = 1; i <= pairs; ++i) {
      if (i % 2 == 0) {
        core.NextPair();
      } else if (i % 5 == 0) {
        core.CommentChanged("Wrong relator term {e} in 100");
        core.VoteNotOk();
      } else {
        core.CommentChanged("");
        core.VoteOk();
      }
    }
    const double cat = cat_seconds(folder().file(pairs));
    const auto start = std::chrono::steady_clock::now();
    if (core.FinishReview() != marc::reviewapp::FinishResult::kFinished)
      state.SkipWithError("the finish failed");
    const double finish = SecondsSince(start);
    state.SetIterationTime(finish);
    ratios.Add(finish, cat);
  }
  ratios.Report(state, "finish/cat");
}
BENCHMARK(BM_FinishHalfVoted)->Arg(marc::bench::kSmallFile)->Arg(marc::bench::kLargeFile)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
