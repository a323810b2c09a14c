// Decomposition of a large catalogue-like UTF-8 text, beside ICU's uconv
// decomposing the same file to normalization form D, the cost per octet of
// decomposing the subfield texts a read of generated records decomposes,
// and the cost per character of the other operations of the folder.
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
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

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

// The subfield texts that reading the first 20,000 generated records hands
// to the decomposition: those of the data fields holding an octet outside
// ASCII, as read with the decomposition off.
const std::vector<std::string>& record_texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    marc::Utf8MarcRecordClass record;
    record.SetDisableUtf8Decomposition(true);
    const auto raw = marc::bench::ReadRecords(MARC_BENCH_DECOMPOSE_RECORDS);
    for (std::size_t r = 0; r < raw.size() && r < 20000; ++r) {
      record.SetMarcRecordIn(raw[r]);
      for (bool field = record.FldMoveTop() && record.FldMoveNext(true); field; field = record.FldMoveNext(true)) {
        if (record.FldIsControl()) continue;
        std::vector<std::string> subfields;
        bool non_ascii = false;
        for (bool sub = record.SfdMoveTop() && record.SfdMoveNext(); sub; sub = record.SfdMoveNext()) {
          subfields.emplace_back(record.SfdText());
          for (char c : subfields.back()) non_ascii = non_ascii || static_cast<unsigned char>(c) >= 0x80;
        }
        if (non_ascii) out.insert(out.end(), subfields.begin(), subfields.end());
      }
    }
    return out;
  }();
  return texts;
}

// The time per octet of input, beside the throughput.
void count_octets(benchmark::State& state, std::size_t octets_per_iteration) {
  const auto octets = static_cast<double>(octets_per_iteration);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(octets_per_iteration));
  state.counters["per_octet"] =
      benchmark::Counter(octets, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Repeated runs report their minimum and maximum beside the mean and median.
void with_extremes(benchmark::internal::Benchmark* case_) {
  case_->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
  case_->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

void BM_DecomposeText(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(marc::decompose::DecomposeText(text(), out));
    benchmark::DoNotOptimize(out.data());
  }
  count_octets(state, text().size());
}
BENCHMARK(BM_DecomposeText)->Unit(benchmark::kMillisecond)->Apply(with_extremes);

// One text at a time, each into the output string of its place, as the read
// decomposes the subfields of a field.
void BM_DecomposeRecordTexts(benchmark::State& state) {
  const auto& texts = record_texts();
  std::vector<std::string> outs(texts.size());
  std::size_t octets = 0;
  for (const auto& t : texts) octets += t.size();
  for (auto _ : state) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      benchmark::DoNotOptimize(marc::decompose::DecomposeText(texts[i], outs[i]));
    }
    benchmark::ClobberMemory();
  }
  count_octets(state, octets);
  state.counters["texts"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_DecomposeRecordTexts)->Unit(benchmark::kMillisecond)->Apply(with_extremes);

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
  // The record objects keep their settings out of the user's folder.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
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
