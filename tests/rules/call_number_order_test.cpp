// Call-number keys checked against outside orders: Library of Congress
// numbers against Perl's Library::CallNumber::LC, Dewey numbers against the
// order of their class numbers read as decimals, then their cutters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "recordstore/char_props_judge.h"
#include "rules/call_numbers.h"
#include "support/test_support.h"

namespace marc::rules {
namespace {

std::string Key(std::string_view call, std::string_view scheme) {
  recordstore::CharPropsJudge judge;
  const recordstore::TextPath path{true, 'U', 'U', &judge};
  return NormalizeCallNumber(path, call, scheme);
}

bool PerlModuleThere() {
  return std::system("perl -MLibrary::CallNumber::LC -e 1 >/dev/null 2>&1") == 0;
}

// Each call number's normalized form from Library::CallNumber::LC, "" where
// it reads none.
std::vector<std::string> PerlKeys(const std::vector<std::string>& calls) {
  testing::TempDir dir;
  const auto in = dir.path() / "calls.txt";
  std::string lines;
  for (const auto& c : calls) lines += c + "\n";
  testing::WriteFileBytes(in, lines);
  const std::string command =
      "perl -MLibrary::CallNumber::LC -ne 'chomp; my $n = "
      "Library::CallNumber::LC->new($_)->normalize; print((defined $n ? $n : \"\"), \"\\n\")' < " +
      in.string();
  std::vector<std::string> keys;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return keys;
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      keys.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  pclose(pipe);
  return keys;
}

// Real-looking LC call numbers: class letters, a class number with or
// without decimals, a first cutter joined by its full stop (with or without
// a blank before it), sometimes a second cutter, a date, a volume or copy.
std::vector<std::string> LcCallNumbers(std::size_t count) {
  static const char* const kClasses[] = {"B",  "BF", "BX", "D",  "DA",  "E",  "F",  "HD", "HF",
                                         "HQ", "JK", "KF", "KFN", "LB", "N",  "ND", "PN", "PQ",
                                         "PR", "PS", "QA", "QC", "QH", "R",  "RC", "TK", "Z"};
  std::mt19937 random(19);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const auto cutter = [&] {
    std::string c(1, static_cast<char>('A' + pick(0, 25)));
    const int digits = pick(1, 3);
    for (int i = 0; i < digits; ++i) c += static_cast<char>('0' + pick(i + 1 == digits ? 1 : 0, 9));
    return c;
  };
  std::vector<std::string> calls;
  while (calls.size() < count) {
    std::string call = kClasses[pick(0, std::size(kClasses) - 1)];
    call += std::to_string(pick(1, pick(0, 3) == 0 ? 9999 : 999));
    if (pick(0, 2) == 0) {
      const int decimals = pick(1, 3);
      call += '.';
      for (int i = 0; i < decimals; ++i)
        call += static_cast<char>('0' + pick(i + 1 == decimals ? 1 : 0, 9));
    }
    const bool has_cutter = pick(0, 5) > 0;
    if (has_cutter) {
      call += pick(0, 3) == 0 ? " ." : ".";
      call += cutter();
      if (pick(0, 2) == 0) call += " " + cutter();
    }
    if (pick(0, 1) == 0) {
      call += " " + std::to_string(pick(1800, 2023));
      if (pick(0, 9) == 0) call += static_cast<char>('a' + pick(0, 3));
    }
    // A volume or copy number right after the class number would read as a
    // cutter (see the differences below).
    const int tail = has_cutter ? pick(0, 5) : 5;
    if (tail == 0) call += " v." + std::to_string(pick(1, 9));
    if (tail == 1) call += " c." + std::to_string(pick(2, 9));
    calls.push_back(call);
  }
  return calls;
}

int Sign(int c) { return (c > 0) - (c < 0); }

TEST(LcCallNumberOrder, AgreesWithLibraryCallNumberLc) {
  if (!PerlModuleThere()) GTEST_SKIP() << "Perl's Library::CallNumber::LC is not installed";
  const std::vector<std::string> calls = LcCallNumbers(4000);
  const std::vector<std::string> perl = PerlKeys(calls);
  ASSERT_EQ(perl.size(), calls.size());
  std::vector<std::size_t> order;
  std::vector<std::string> ours;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    ours.push_back(Key(calls[i], "L"));
    ASSERT_FALSE(perl[i].empty()) << calls[i];
    ASSERT_FALSE(ours[i].empty()) << calls[i];
    order.push_back(i);
  }
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ours[a] < ours[b]; });
  int differences = 0;
  for (std::size_t k = 0; k + 1 < order.size(); ++k) {
    const std::size_t a = order[k];
    const std::size_t b = order[k + 1];
    if (Sign(ours[a].compare(ours[b])) != Sign(perl[a].compare(perl[b]))) {
      if (++differences <= 40) {
        ADD_FAILURE() << "'" << calls[a] << "' ['" << ours[a] << "' / '" << perl[a] << "'] then '"
                      << calls[b] << "' ['" << ours[b] << "' / '" << perl[b] << "']";
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// Dewey numbers: a class number of one to three digits with up to four
// decimals (none ending in 0), sometimes with a cutter letter and digits.
// Shelf order: the class number as a decimal, then the cutter, its digits
// read as a decimal fraction; a number without a cutter first.
TEST(DeweyCallNumberOrder, ClassNumberAsDecimalThenCutter) {
  struct Dewey {
    std::string call;
    long long class_millionths = 0;  // class number times 10,000
    std::string cutter;              // letter and digits, "" for none
  };
  std::mt19937 random(103);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<Dewey> numbers;
  for (int i = 0; i < 3000; ++i) {
    Dewey d;
    const int integer = pick(0, 2) == 0 ? pick(1, 99) : pick(100, 999);
    d.call = std::to_string(integer);
    d.class_millionths = integer * 10000LL;
    if (pick(0, 1) == 0) {
      const int decimals = pick(1, 4);
      d.call += '.';
      long long scale = 1000;
      for (int k = 0; k < decimals; ++k, scale /= 10) {
        const int digit = pick(k + 1 == decimals ? 1 : 0, 9);
        d.call += static_cast<char>('0' + digit);
        d.class_millionths += digit * scale;
      }
    }
    if (pick(0, 3) > 0) {
      d.cutter = std::string(1, static_cast<char>('A' + pick(0, 25)));
      const int digits = pick(1, 3);
      for (int k = 0; k < digits; ++k) d.cutter += static_cast<char>('0' + pick(k + 1 == digits ? 1 : 0, 9));
      d.call += " " + d.cutter;
    }
    // A class number of one or two digits with nothing after it keeps its
    // key unfilled, so it has no place among the filled ones.
    if (d.call.size() < 3) continue;
    numbers.push_back(d);
  }
  std::vector<std::size_t> by_key(numbers.size());
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    by_key[i] = i;
    keys.push_back(Key(numbers[i].call, "D"));
  }
  std::stable_sort(by_key.begin(), by_key.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  for (std::size_t k = 0; k + 1 < by_key.size(); ++k) {
    const Dewey& a = numbers[by_key[k]];
    const Dewey& b = numbers[by_key[k + 1]];
    const bool in_order = a.class_millionths < b.class_millionths ||
                          (a.class_millionths == b.class_millionths && a.cutter <= b.cutter);
    ASSERT_TRUE(in_order) << "'" << a.call << "' ['" << keys[by_key[k]] << "'] before '" << b.call
                          << "' ['" << keys[by_key[k + 1]] << "']";
  }
}

}  // namespace
}  // namespace marc::rules
