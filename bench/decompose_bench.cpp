// Decomposition of a large catalogue-like UTF-8 text, beside ICU's uconv
// decomposing the same file to normalization form D, and the cost per
// character of the other operations of the folder.
//
// Usage: decompose_bench [FILE]            Google Benchmark cases, then the
//                                          ratio to uconv (default: the
//                                          generated catalogue text)
//        decompose_bench --decompose FILE  writes FILE decomposed to stdout
//
// The ratio runs this program's --decompose and uconv alternately, each as a
// process of its own on the same file, and prints ours / uconv as min, median
// and max. Exits non-zero when the median ratio is above 1.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench_records.h"
#include "decompose/decompose.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string& text() {
  static std::string text;
  return text;
}

// The characters of the text, one string each, for the one-character cases.
const std::vector<std::string>& characters() {
  static const std::vector<std::string> chars = [] {
    std::vector<std::string> out;
    const std::string& t = text();
    for (std::size_t i = 0; i < t.size() && out.size() < 100000;) {
      std::size_t n = 1;
      while (i + n < t.size() && (static_cast<unsigned char>(t[i + n]) & 0xC0) == 0x80) ++n;
      out.push_back(t.substr(i, n));
      i += n;
    }
    return out;
  }();
  return chars;
}

void BM_DecomposeText(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(marc::decompose::DecomposeText(text(), out));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text().size()));
}
BENCHMARK(BM_DecomposeText)->Unit(benchmark::kMillisecond);

void BM_DecomposedCharacter(benchmark::State& state) {
  const auto& chars = characters();
  for (auto _ : state) {
    for (const auto& c : chars) benchmark::DoNotOptimize(marc::decompose::DecomposedCharacter(c));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(chars.size()));
}
BENCHMARK(BM_DecomposedCharacter);

void BM_SubstitutePlainLetters(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(marc::decompose::SubstitutePlainLetters(text()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text().size()));
}
BENCHMARK(BM_SubstitutePlainLetters)->Unit(benchmark::kMillisecond);

void BM_RemoveNonspacingMarks(benchmark::State& state) {
  std::string decomposed;
  marc::decompose::DecomposeText(text(), decomposed);
  for (auto _ : state) benchmark::DoNotOptimize(marc::decompose::RemoveNonspacingMarks(decomposed));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(decomposed.size()));
}
BENCHMARK(BM_RemoveNonspacingMarks)->Unit(benchmark::kMillisecond);

void BM_CompatibilityDecomposition(benchmark::State& state) {
  const auto& chars = characters();
  for (auto _ : state) {
    for (const auto& c : chars) {
      benchmark::DoNotOptimize(marc::decompose::CompatibilityDecomposition(c));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(chars.size()));
}
BENCHMARK(BM_CompatibilityDecomposition);

int decompose_to_stdout(const std::string& path) {
  const std::string input = marc::bench::ReadWholeFile(path);
  std::string out;
  const std::string& result = marc::decompose::DecomposeText(input, out) ? out : input;
  return std::fwrite(result.data(), 1, result.size(), stdout) == result.size() ? 0 : 1;
}

double run_seconds(const std::string& command) {
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) {
    std::cerr << "failed: " << command << "\n";
    std::exit(2);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--decompose") return decompose_to_stdout(argv[2]);
  benchmark::Initialize(&argc, argv);
  const std::string path = argc > 1 ? argv[1] : MARC_BENCH_CATALOGUE_TEXT;
  text() = marc::bench::ReadWholeFile(path);
  if (text().empty()) {
    std::cerr << "no text in " << path << "\n";
    return 2;
  }
  benchmark::RunSpecifiedBenchmarks();

  if (std::system("command -v uconv > /dev/null 2>&1") != 0) {
    std::cerr << "uconv (icu-devtools) not installed: no ratio\n";
    return 2;
  }
  const std::string quoted_path = "'" + path + "'";
  std::string ours = "'";
  ours.append(argv[0]).append("' --decompose ").append(quoted_path).append(" > /dev/null");
  std::string peer = "uconv -f utf-8 -t utf-8 -x any-nfd ";
  peer.append(quoted_path).append(" > /dev/null");
  run_seconds(ours);
  run_seconds(peer);
  constexpr int kRuns = 7;
  std::vector<double> ratios;
  std::vector<double> our_times;
  std::vector<double> peer_times;
  for (int run = 0; run < kRuns; ++run) {
    our_times.push_back(run_seconds(ours));
    peer_times.push_back(run_seconds(peer));
    ratios.push_back(our_times.back() / peer_times.back());
  }
  std::sort(ratios.begin(), ratios.end());
  std::sort(our_times.begin(), our_times.end());
  std::sort(peer_times.begin(), peer_times.end());
  std::printf("text: %zu octets\n", text().size());
  std::printf("decompose --decompose: median %.3f s; uconv any-nfd: median %.3f s\n",
              our_times[kRuns / 2], peer_times[kRuns / 2]);
  std::printf("ratio ours/uconv: min %.3f  median %.3f  max %.3f\n", ratios.front(),
              ratios[kRuns / 2], ratios.back());
  return marc::bench::ReportGoalAtMost("median ratio ours/uconv any-nfd", ratios[kRuns / 2], 1.0) ? 0 : 1;
}
