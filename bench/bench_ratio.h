#pragma once

// Our side beside a peer's command in alternating runs, after one warm-up of
// each, and the line that gives the ratio of the wall times, ours / peer, as
// min / median / max, for the benchmarks measured against an outside tool;
// and the timing and the min / median / max every benchmark shares.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace marc::bench {

struct RunTimes {
  std::vector<double> ours;
  std::vector<double> peer;
  std::vector<double> ratios;
};

// The least, the median and the greatest of a set of figures; all 0 when
// there are none. The median of an even count is the mean of the middle two.
struct Spread {
  double min = 0, median = 0, max = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  return {values.front(), median, values.back()};
}

inline double Median(std::vector<double> values) { return SpreadOf(std::move(values)).median; }

// The seconds from `start` to now.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The seconds `run` takes.
template <typename Run>
double SecondsOf(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return SecondsSince(start);
}

// Runs `ours` and the shell command `peer` alternately, `runs` times after a
// warm-up of each; false when the peer's command fails.
template <typename Ours>
bool AlternateRuns(int runs, Ours&& ours, const std::string& peer, RunTimes& times) {
  ours();
  if (std::system(peer.c_str()) != 0) return false;
  for (int run = 0; run < runs; ++run) {
    times.ours.push_back(SecondsOf(ours));
    bool failed = false;
    times.peer.push_back(SecondsOf([&] { failed = std::system(peer.c_str()) != 0; }));
    if (failed) return false;
    times.ratios.push_back(times.ours.back() / times.peer.back());
  }
  return true;
}

// Prints a goal beside its figure on a line of its own,
//   goal: WHAT FIGURE (goal: GOAL): met      (or "not met")
// which `make bench` gathers into its summary; gives whether it was met.
inline bool ReportGoal(const std::string& what, const std::string& figure, const std::string& goal, bool met) {
  std::printf("goal: %s %s (goal: %s): %s\n", what.c_str(), figure.c_str(), goal.c_str(), met ? "met" : "not met");
  std::fflush(stdout);
  return met;
}

// The common goal: a figure, most often a median ratio, at most `most`.
inline bool ReportGoalAtMost(const std::string& what, double figure, double most) {
  char figure_text[32];
  char goal_text[32];
  std::snprintf(figure_text, sizeof figure_text, "%.3f", figure);
  std::snprintf(goal_text, sizeof goal_text, "at most %.2f", most);
  return ReportGoal(what, figure_text, goal_text, figure <= most);
}

// Prints each side's median time and time per item, and the ratio.
inline void PrintRatio(const char* peer_name, const RunTimes& times, double items) {
  std::printf("ours: median %.3f s, %.0f ns per record\n", Median(times.ours), Median(times.ours) / items * 1e9);
  std::printf("%s: median %.3f s, %.0f ns per record\n", peer_name, Median(times.peer),
              Median(times.peer) / items * 1e9);
  const Spread ratio = SpreadOf(times.ratios);
  std::printf("ratio ours/peer: min %.4f  median %.4f  max %.4f  (%zu runs)\n", ratio.min, ratio.median, ratio.max,
              times.ratios.size());
}

}  // namespace marc::bench
