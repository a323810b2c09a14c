// The character walk that every text operation of the library makes: set
// Utf8Char at the current position, read the key, step on by the octet count.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "charobject/Utf8CharClass.h"

namespace {

// Latin with diacritics, Greek, CJK and a character beyond U+FFFF.
std::string mixed_text(std::size_t repeats) {
  std::string text;
  for (std::size_t i = 0; i < repeats; ++i)
    text += "Cafe\xCC\x81 \xCE\xA9mega \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9D\x84\x9E end. ";
  return text;
}

void BM_WalkText(benchmark::State& state) {
  const std::string text = mixed_text(1000);
  marc::Utf8CharClass ch;
  std::size_t characters = 0;
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < text.size();) {
      ch.SetUtf8Char(std::string_view(text).substr(at));
      sum += static_cast<std::uint64_t>(ch.Utf8CharAsc());
      at += static_cast<std::size_t>(ch.Utf8CharOctets(""));
      ++characters;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(characters));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_WalkText);

void BM_UcsHex2Utf8(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(marc::Utf8CharClass::UcsHex2Utf8("00E9"));
    benchmark::DoNotOptimize(marc::Utf8CharClass::UcsHex2Utf8("1F600"));
  }
}
BENCHMARK(BM_UcsHex2Utf8);

}  // namespace

BENCHMARK_MAIN();
