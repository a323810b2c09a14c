// The cost of the series-numbering sort keys: the full key (mode 4) of
// 100,000 generated numberings in the captions of several languages, and
// the simple keys (modes 2 and 3) of the same; then the full key of texts
// made of 10, 100 and 1,000 numberings joined by ", ", the same number of
// octets in each pass, to show that a ten times longer text costs about
// ten times as much. Prints min/median/max over the passes of the time per
// key, and of the ratio of the time per text of each length to the one ten
// times shorter.
//
// Then the cost per octet of the two numbering patterns for texts of 1 KB
// to 100 KB: numberings joined by ", ", "1990-" over and over (every
// number joined to the next), and capitals of two octets (each replaced),
// in UTF-8 and, up to the 30 KB that an 8-bit comparison form allows, in
// MARC-8. Each length is timed over the same number of octets per pass;
// min/median/max of the nanoseconds per octet over the passes, and the
// median at the longest length over the median at 1 KB. The patterns are
// timed twice: as the allocator comes, and with it told to keep the memory
// it is given back. With the longest texts glibc hands the blocks a call
// frees back to the kernel and maps them again on the next call; on this
// virtual machine those page faults cost as much per octet as the
// patterns' own work or more. The second run shows that work alone.
//
// Exits non-zero when a median ratio of the keys is above 15, or when, with
// the allocator keeping its memory, a pattern's median cost per octet at
// the longest length is more than four times the one at 1 KB; a cost
// growing with the square of the length would pass both by far.
//
// Usage: series_numbering_bench [PASSES]

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/generated_texts.h"

namespace {

using marc::bench::Spread;
using marc::bench::SpreadOf;
using marc::testing::RepeatedWithin;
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
  return marc::bench::SecondsSince(start);
}

// --- Numbering patterns ---

// Generated numberings joined by ", " up to `length` octets.
std::string joined_numberings(std::size_t length) {
  Numbers random;
  std::string text = numbering(random);
  for (std::string next = numbering(random); text.size() + 2 + next.size() <= length;
       next = numbering(random)) {
    text += ", " + next;
  }
  return text;
}

struct PatternText {
  const char* name;
  std::function<std::string(std::size_t)> make;
};

using Pattern = std::string (marc::Utf8MarcRecordClass::*)(std::string_view) const;

// Nanoseconds per octet of `pattern` on `text`, called as often as makes
// about 4 MB in each pass; min/median/max over the passes.
Spread pattern_cost(const marc::Utf8MarcRecordClass& record, Pattern pattern,
                    const std::string& text, int passes) {
  const std::size_t calls = std::max<std::size_t>(1, (4u << 20) / text.size());
  std::vector<double> per_octet;
  for (int pass = 0; pass < passes; ++pass) {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < calls; ++i) {
      std::string result = (record.*pattern)(text);
      benchmark::DoNotOptimize(result.data());
    }
    const double seconds = marc::bench::SecondsSince(start);
    per_octet.push_back(seconds * 1e9 / static_cast<double>(calls * text.size()));
  }
  return SpreadOf(per_octet);
}

// Prints the cost per octet of both patterns at each length, in UTF-8 and
// in MARC-8; false when a median grows more than four times from 1 KB to
// the longest length.
bool time_patterns(int passes) {
  const PatternText kTexts[] = {
      {"numberings joined", joined_numberings},
      {"\"1990-\" repeated", [](std::size_t n) { return RepeatedWithin("1990-", n); }},
      {"capitals of two octets", [](std::size_t n) { return RepeatedWithin("\xC3\x89", n); }},
  };
  const std::size_t kLengths[] = {1'000, 3'000, 10'000, 30'000, 100'000};
  struct Set {
    const char* letter;
    std::size_t longest;  // an 8-bit comparison form holds 32,767 octets
  };
  const Set kSets[] = {{"U", 100'000}, {"M", 30'000}};
  const std::pair<const char*, Pattern> kPatterns[] = {
      {"pattern 1", &marc::Utf8MarcRecordClass::ReduceSeriesNumberingToPattern1},
      {"pattern 2", &marc::Utf8MarcRecordClass::ReduceSeriesNumberingToPattern2},
  };
  bool flat = true;
  for (const Set& set : kSets) {
    marc::Utf8MarcRecordClass record;
    record.SetCharacterSetOut(set.letter);
    for (const auto& [pattern_name, pattern] : kPatterns) {
      for (const PatternText& shape : kTexts) {
        std::printf("%s, output set %s, %s: ns per octet min/median/max\n", pattern_name,
                    set.letter, shape.name);
        double first = 0;
        double last = 0;
        for (const std::size_t length : kLengths) {
          if (length > set.longest) continue;
          const std::string text = shape.make(length);
          const Spread s = pattern_cost(record, pattern, text, passes);
          std::printf("  %6zu octets: %7.2f %7.2f %7.2f\n", text.size(), s.min, s.median, s.max);
          if (first == 0) first = s.median;
          last = s.median;
        }
        std::printf("  longest / 1 KB: %.2f\n", last / first);
        if (last > 4 * first) flat = false;
      }
    }
  }
  return flat;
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
    const Spread s = SpreadOf(per_key);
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
    const Spread s = SpreadOf(per_text[i]);
    std::printf("%4zu numberings joined (%zu octets): ns per text min %.0f median %.0f max %.0f\n",
                kJoined[i], length / long_texts[i].size(), s.min, s.median, s.max);
    if (i == 0) continue;
    std::vector<double> ratios;
    for (int pass = 0; pass < passes; ++pass) {
      ratios.push_back(per_text[i][static_cast<std::size_t>(pass)] /
                       per_text[i - 1][static_cast<std::size_t>(pass)]);
    }
    const Spread r = SpreadOf(ratios);
    std::printf("     ten times longer: cost ratio min %.2f median %.2f max %.2f\n", r.min,
                r.median, r.max);
    linear &= marc::bench::ReportGoalAtMost(
        "median cost ratio, " + std::to_string(kJoined[i]) + " numberings joined against " +
            std::to_string(kJoined[i - 1]),
        r.median, 15);
  }

  std::printf("\nNumbering patterns, the allocator as it comes:\n");
  time_patterns(passes);
  // Freed memory stays with the process, and no block is taken by mmap.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  std::printf("\nNumbering patterns, the allocator keeping its memory:\n");
  const bool flat_kept = time_patterns(passes);
  return linear && flat_kept ? 0 : 1;
}
