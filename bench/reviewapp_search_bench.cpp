// Searching a before-and-after file of 20,000 pairs (lines of a few
// kilobytes) through the review core, against reading the file's bytes once
// in the same iteration. Prints both times and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "reviewapp/review_core.h"
#include "reviewapp_bench_file.h"

namespace {

namespace fs = std::filesystem;
using marc::reviewapp::Answer;
using marc::reviewapp::ReviewCore;
using marc::reviewapp::SearchRequest;

// Answers the search dialog with one search and the found-count question
// with No, so that the search alone is timed.
class SearchView : public marc::bench::SilentView {
 public:
  std::string last_message;
  std::string last_question;
  SearchView() { answer = Answer::kNo; }
  void ShowMessage(std::string_view m, std::string_view) override { last_message = m; }
  Answer Ask(std::string_view q, marc::reviewapp::Buttons, std::string_view) override {
    last_question = q;
    return answer;
  }
};

using marc::bench::seconds_since;

struct Setup {
  fs::path folder = fs::temp_directory_path() / "tallyglass-search-bench";
  fs::path master;
  Setup() {
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    ::setenv("TALLYGLASS_CONFIG_DIR", folder.c_str(), 1);
    master = marc::bench::make_file(folder / "data" / "master.bna");
  }
  ~Setup() { fs::remove_all(folder); }
};

Setup& setup() {
  static Setup s;
  return s;
}

void remove_results() {
  for (const auto& entry : fs::directory_iterator(setup().folder / "data"))
    if (entry.path().filename().string().starts_with("BnaSearch.")) fs::remove(entry.path());
}

// The search of `request` on the loaded file, timed against one reading of
// the file's bytes in the same iteration.
void run_search(benchmark::State& state, const SearchRequest& request) {
  SearchView view;
  view.file = setup().master.string();
  view.search = request;
  ReviewCore core(view);
  core.Settings().AskedAboutConfiguration = true;
  core.FileOpen();
  if (core.PairCount() != marc::bench::kPairs) state.SkipWithError("the file was not loaded");

  double read_total = 0;
  double search_total = 0;
  double worst_ratio = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      std::ifstream in(setup().master, std::ios::binary);
      std::string bytes(fs::file_size(setup().master), '\0');
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      benchmark::DoNotOptimize(bytes.data());
    }
    const double read = seconds_since(start);

    start = std::chrono::steady_clock::now();
    core.SearchWithinFile();
    const double search = seconds_since(start);
    state.SetIterationTime(search);
    read_total += read;
    search_total += search;
    worst_ratio = std::max(worst_ratio, search / read);
    remove_results();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["read_ms"] = read_total / n * 1e3;
  state.counters["search_ms"] = search_total / n * 1e3;
  state.counters["search/read"] = search_total / read_total;
  state.counters["worst_ratio"] = worst_ratio;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(setup().master)) / 1e6;
  const std::string found = view.last_question.substr(0, view.last_question.find('\n'));
  state.SetLabel(found.empty() ? view.last_message : found);
}

// Text anywhere, letter case forgiven: one pair has this LCCN.
void BM_SearchText(benchmark::State& state) { run_search(state, {"", "", "2010012345"}); }
// Upper case of a name with diacritics, found in no pair as typed.
void BM_SearchTextNoHit(benchmark::State& state) { run_search(state, {"", "", "DVO\xC5\x98\xC3\x81K, ANTON\xC3\x8DN, SYMFONIE 10"}); }
// A tag group and a subfield code.
void BM_SearchTagsAndCode(benchmark::State& state) { run_search(state, {"5xx 100", "d", "1894"}); }
// A subfield code that only after lines carry, found in every pair: the
// result holds the whole file again.
void BM_SearchEveryPair(benchmark::State& state) { run_search(state, {"", "e", "COMPOSER."}); }

BENCHMARK(BM_SearchText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchTextNoHit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchTagsAndCode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchEveryPair)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
