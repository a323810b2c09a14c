// The cost per octet of the proposal notation and the code page 1252 text
// for texts from 1 KB to 1 MB: catalogue-like field text with delimiters,
// brackets, digits, combining marks, precomposed and special letters, in a
// UTF-8 record and (as MARC-8 octets) in a MARC-8 record. Each size runs
// several times; prints, per case and size, the nanoseconds per octet as
// min / median / max over the repetitions, then for each case the largest
// median over the smallest. Exits non-zero when that ratio is above 3 for
// any case: a cost that grows with the length of the text goes far past it
// from 1 KB to 1 MB.
//
// Usage: textforms_bench [Google Benchmark options]

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

namespace {

// One subfield's worth of text, repeated up to the size.
constexpr std::string_view kUtf8Unit =
    "\x1F" "aCafe\xCC\x81 (1841-1904) M\xC3\xBCller, Stra\xC3\x9F" "e \xC3\xB0 \xE2\x82\xAC 12\xE2\x81\xB0 "
    "\xC3\x98stergaard \xC5\x81\xC3\xB3" "d\xC5\xBA \xC2\xA9 \xCE\xB1-rays H\xE2\x82\x82O \xD0\x96 "
    "a\xCC\x81\xCC\x82 \x1Fx History \xE2\x80\x94 20th century.";
constexpr std::string_view kMarc8Unit =
    "\x1F" "aCaf\xE2" "e (1841-1904) M\xE8uller, \xA5 \xB9 5 \xC0 12\xA7 \xA2stergaard \xA1\xE2od\xE2z \xC3 "
    "\xE2\xE3" "a \x1Fx History -- 20th century.";

std::string text_of_size(std::string_view unit, std::size_t size) {
  std::string text;
  text.reserve(size + unit.size());
  while (text.size() < size) text += unit;
  // Cut at a blank, so that no character is cut in two.
  const std::size_t cut = text.rfind(' ', size);
  text.resize(cut == std::string::npos ? size : cut);
  return text;
}

enum class Form { kProposal, kCodePage1252 };

// arg 0: the size in octets; arg 1: 0 for a UTF-8 record, 1 for MARC-8;
// arg 2: the flavour of the code page 1252 text.
template <Form form>
void BM_TextForm(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const bool marc8 = state.range(1) != 0;
  const auto flavor = static_cast<int>(state.range(2));
  marc::Utf8MarcRecordClass record;
  if (marc8) record.SetCharacterSetOut("M");
  const std::string text = text_of_size(marc8 ? kMarc8Unit : kUtf8Unit, size);
  for (auto _ : state) {
    std::string shown = form == Form::kProposal ? record.Marc2SacoProposal(text) : record.Marc2MsoftAscii(text, flavor);
    benchmark::DoNotOptimize(shown.data());
  }
  // Seconds per octet, shown with its SI prefix.
  state.counters["per_octet"] = benchmark::Counter(
      static_cast<double>(text.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void sizes(benchmark::internal::Benchmark* b, std::int64_t marc8, std::int64_t flavor) {
  for (std::int64_t size = 1 << 10; size <= 1 << 20; size *= 4) b->Args({size, marc8, flavor});
  b->Unit(benchmark::kMillisecond)
      ->MinTime(0.2)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::ranges::min_element(v); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::ranges::max_element(v); });
}

BENCHMARK(BM_TextForm<Form::kProposal>)->Name("SacoProposal/utf8")->Apply([](auto* b) { sizes(b, 0, 0); });
BENCHMARK(BM_TextForm<Form::kProposal>)->Name("SacoProposal/marc8")->Apply([](auto* b) { sizes(b, 1, 0); });
BENCHMARK(BM_TextForm<Form::kCodePage1252>)->Name("MsoftAscii1/utf8")->Apply([](auto* b) { sizes(b, 0, 1); });
BENCHMARK(BM_TextForm<Form::kCodePage1252>)->Name("MsoftAscii2/utf8")->Apply([](auto* b) { sizes(b, 0, 2); });
BENCHMARK(BM_TextForm<Form::kCodePage1252>)->Name("MsoftAscii9/utf8")->Apply([](auto* b) { sizes(b, 0, 9); });
BENCHMARK(BM_TextForm<Form::kCodePage1252>)->Name("MsoftAscii1/marc8")->Apply([](auto* b) { sizes(b, 1, 1); });

// Keeps the min, median and max of the cost per octet of each case and size.
class SpreadReporter : public benchmark::ConsoleReporter {
 public:
  struct Spread {
    double min = 0, median = 0, max = 0;
  };
  // case name -> size -> spread
  std::map<std::string, std::map<std::int64_t, Spread>> spreads;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto counter = run.counters.find("per_octet");
      if (run.run_type != Run::RT_Aggregate || counter == run.counters.end()) continue;
      // "SacoProposal/utf8/1024/0/0" -> the case and the size.
      const std::string name = run.run_name.function_name;
      const std::string args = run.run_name.args;
      const std::int64_t size = std::stoll(args.substr(0, args.find('/')));
      Spread& s = spreads[name][size];
      const double value = counter->second.value * 1e9;
      if (run.aggregate_name == "min") s.min = value;
      if (run.aggregate_name == "median") s.median = value;
      if (run.aggregate_name == "max") s.max = value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The record objects keep their settings out of the user's folder and
  // measure the default options, not what another program left in /tmp.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  // Texts of a megabyte are allocated from the heap and kept there between
  // calls, as the small ones are: by default the allocator maps each such
  // text from the system afresh and hands it back when freed, and on a
  // loaded virtual machine the page faults of the fresh pages cost more
  // than the work, per octet, a cost the text forms have no say in.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  benchmark::Initialize(&argc, argv);
  SpreadReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bool flat = true;
  std::printf("\nns per octet, min / median / max over the repetitions\n");
  for (const auto& [name, by_size] : reporter.spreads) {
    double lowest = 0, highest = 0;
    for (const auto& [size, s] : by_size) {
      std::printf("%-20s %8lld octets: %8.2f %8.2f %8.2f\n", name.c_str(), static_cast<long long>(size), s.min,
                  s.median, s.max);
      lowest = lowest == 0 ? s.median : std::min(lowest, s.median);
      highest = std::max(highest, s.median);
    }
    const double ratio = lowest > 0 ? highest / lowest : 0;
    std::printf("%-20s largest median / smallest: %.2f\n", name.c_str(), ratio);
    if (ratio > 3) flat = false;
  }
  return flat ? 0 : 1;
}
