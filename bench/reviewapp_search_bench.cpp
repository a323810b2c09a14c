// Searching a before-and-after file of 20,000 and 100,000 pairs through the
// review core, against a warm `cat file > /dev/null` in the same iteration
// (ratios min/median/max).
#include <benchmark/benchmark.h>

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

marc::bench::BenchFolder& folder() {
  static marc::bench::BenchFolder f("tallyglass-search-bench");
  return f;
}

void remove_results() {
  for (const auto& entry : fs::directory_iterator(folder().path() / "data"))
    if (entry.path().filename().string().starts_with("BnaSearch.")) fs::remove(entry.path());
}

// The search of `request` on the loaded file, timed against a warm cat of
// the file in the same iteration.
void run_search(benchmark::State& state, const SearchRequest& request) {
  const int pairs = static_cast<int>(state.range(0));
  const std::string& file = folder().file(pairs);
  SearchView view;
  view.file = file;
  view.search = request;
  ReviewCore core(view);
  core.Settings().AskedAboutConfiguration = true;
  core.FileOpen();
  if (core.PairCount() != pairs) state.SkipWithError("the file was not loaded");

  Ratios ratios;
  for (auto _ : state) {
    const double cat = cat_seconds(file);
    const auto start = std::chrono::steady_clock::now();
    core.SearchWithinFile();
    const double search = SecondsSince(start);
    state.SetIterationTime(search);
    ratios.Add(search, cat);
    remove_results();
  }
  ratios.Report(state, "search/cat");
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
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

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(marc::bench::kSmallFile)->Arg(marc::bench::kLargeFile)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SearchText)->Apply(sizes)->Iterations(7);
BENCHMARK(BM_SearchTextNoHit)->Apply(sizes)->Iterations(7);
BENCHMARK(BM_SearchTagsAndCode)->Apply(sizes)->Iterations(7);
BENCHMARK(BM_SearchEveryPair)->Apply(sizes)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
