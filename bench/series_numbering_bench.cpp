// The cost of the series-numbering sort keys: the full key (mode 4) of
// 100,000 generated numberings in the captions of several languages, and
// the simple keys (modes 2 and 3) of the same; then the full key of texts
// made of 10, 100 and 1,000 numberings joined by ", ", the same number of
// octets in each pass, to show that a ten times longer text costs about
// ten times as much. Prints min/median/max over the passes of the time per
// key, and of the ratio of the time per text of each length to the one ten
// times shorter. Exits non-zero when a median ratio is above 15, which a
// cost growing with the square of the length would pass.
//
// Usage: series_numbering_bench [PASSES]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace {

using Clock = std::chrono::steady_clock;

// A small linear congruential generator: the same numberings every run.
class Numbers {
 public:
  std::uint32_t Next(std::uint32_t below) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33) % below;
  }

 private:
  std::uint64_t state_ = 20;
};

std::string numbering(Numbers& random) {
  static const char* const kCaptions[] = {
      "v. ", "vol. ", "Bd. ", "Heft ", "t. ", "tome ", "no. ", "Nr. ", "pt. ", "fasc. ",
      "T. ", "H. ", "N\xC2\xB0 ", "nu\xCC\x81m. ", "Lfg. ", "Jahrg. ", "Teil ", "livr. "};
  static const char* const kRoman[] = {"I", "II", "IV", "IX", "XIV", "XXIII", "XLII", "MCMXC"};
  const auto caption = [&] { return std::string(kCaptions[random.Next(std::size(kCaptions))]); };
  const auto number = [&] {
    return std::to_string(1 + random.Next(random.Next(4) == 0 ? 2000 : 120));
  };
  switch (random.Next(10)) {
    case 0:
    case 1:
    case 2:
      return caption() + number();
    case 3:
      return caption() + number() + ", " + caption() + number();
    case 4: {
      const std::uint32_t year = 1900 + random.Next(120);
      return std::to_string(year) + "/" + std::to_string((year + 1) % 100);
    }
    case 5:
      return caption() + number() + static_cast<char>('a' + random.Next(4));
    case 6:
      return "t. " + std::string(kRoman[random.Next(std::size(kRoman))]);
    case 7: {
      static const char* const kSeries[] = {"n.s., v. ", "Neue Folge, Bd. ", "2. ser., t. ",
                                            "nouv. se\xCC\x81r., t. ", "3rd series, no. "};
      return kSeries[random.Next(std::size(kSeries))] + number();
    }
    case 8:
      return caption() + number() + "-" + number();
    default:
      return "pt. " + number() + ", sect. " + static_cast<char>('A' + random.Next(6));
  }
}

std::vector<std::string> numberings(std::size_t count, std::size_t joined) {
  Numbers random;
  std::vector<std::string> texts;
  texts.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string text = numbering(random);
    for (std::size_t k = 1; k < joined; ++k) text += ", " + numbering(random);
    texts.push_back(std::move(text));
  }
  return texts;
}

// Seconds for the keys of every text in `mode`.
double time_keys(marc::Utf8MarcRecordClass& record, const std::vector<std::string>& texts,
                 std::int32_t mode) {
  const auto start = Clock::now();
  for (const std::string& text : texts) {
    std::string key = record.NormalizeSeriesNumberForSorting(mode, "Bulletin", "BULLETIN", text);
    benchmark::DoNotOptimize(key.data());
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Spread {
  double min, median, max;
};

Spread spread(std::vector<double> values) {
  std::ranges::sort(values);
  return {values.front(), values[values.size() / 2], values.back()};
}

}  // namespace

int main(int argc, char** argv) {
  const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  marc::Utf8MarcRecordClass record;

  const std::vector<std::string> texts = numberings(100'000, 1);
  std::size_t octets = 0;
  for (const std::string& text : texts) octets += text.size();
  std::printf("%zu numberings, %.1f octets each on average\n", texts.size(),
              static_cast<double>(octets) / static_cast<double>(texts.size()));
  for (const std::int32_t mode : {4, 3, 2}) {
    std::vector<double> per_key;
    for (int pass = 0; pass < passes; ++pass) {
      per_key.push_back(time_keys(record, texts, mode) * 1e9 / static_cast<double>(texts.size()));
    }
    const Spread s = spread(per_key);
    std::printf("mode %d: ns per key min %.0f median %.0f max %.0f\n", mode, s.min, s.median,
                s.max);
  }

  // Texts of 10, 100 and 1,000 numberings, each pass the same octets.
  const std::size_t kJoined[] = {10, 100, 1000};
  std::vector<std::vector<std::string>> long_texts;
  for (const std::size_t joined : kJoined) {
    long_texts.push_back(numberings(10'000 / joined, joined));
  }
  std::vector<std::vector<double>> per_text(std::size(kJoined));
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < std::size(kJoined); ++i) {
      per_text[i].push_back(time_keys(record, long_texts[i], 4) * 1e9 /
                            static_cast<double>(long_texts[i].size()));
    }
  }
  bool linear = true;
  for (std::size_t i = 0; i < std::size(kJoined); ++i) {
    std::size_t length = 0;
    for (const std::string& text : long_texts[i]) length += text.size();
    const Spread s = spread(per_text[i]);
    std::printf("%4zu numberings joined (%zu octets): ns per text min %.0f median %.0f max %.0f\n",
                kJoined[i], length / long_texts[i].size(), s.min, s.median, s.max);
    if (i == 0) continue;
    std::vector<double> ratios;
    for (int pass = 0; pass < passes; ++pass) {
      ratios.push_back(per_text[i][static_cast<std::size_t>(pass)] /
                       per_text[i - 1][static_cast<std::size_t>(pass)]);
    }
    const Spread r = spread(ratios);
    std::printf("     ten times longer: cost ratio min %.2f median %.2f max %.2f\n", r.min,
                r.median, r.max);
    linear &= marc::bench::ReportGoalAtMost(
        "median cost ratio, " + std::to_string(kJoined[i]) + " numberings joined against " +
            std::to_string(kJoined[i - 1]),
        r.median, 15);
  }
  return linear ? 0 : 1;
}
