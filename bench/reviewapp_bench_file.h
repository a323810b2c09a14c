#pragma once

// The before-and-after files the review benchmarks work on (20,000 and
// 100,000 pairs of about 2.8 KB, as conversions of real batches come), a
// window that shows nothing, and the yardstick every figure is measured
// against: a warm `cat file > /dev/null` run in the same iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_ratio.h"
#include "reviewapp/review_view.h"

namespace marc::bench {

// A window that shows nothing: opens `file`, answers questions with `answer`
// and the search dialog with `search`. Benchmarks override what they watch.
class SilentView : public reviewapp::ReviewView {
 public:
  std::string file;
  std::optional<reviewapp::SearchRequest> search;
  reviewapp::Answer answer = reviewapp::Answer::kYes;
  void ShowMessage(std::string_view, std::string_view) override {}
  reviewapp::Answer Ask(std::string_view, reviewapp::Buttons, std::string_view) override {
    return answer;
  }
  std::optional<std::string> AskForText(std::string_view, std::string_view, std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseFileToOpen(std::string_view, std::string_view, std::string_view) override {
    return file;
  }
  void ShowOptions(reviewapp::OptionsOpening) override {}
  void CloseOptions() override {}
  std::optional<reviewapp::SearchRequest> AskSearch(const reviewapp::SearchRequest&) override {
    return search;
  }
  void WaitForMail(reviewapp::MailProgress& progress) override {
    while (!progress.Done()) std::this_thread::yield();
  }
  void SetCaption(std::string_view) override {}
  void SetStatus(std::string_view) override {}
  void SetComment(std::string_view) override {}
  void ShowPair(std::string_view, std::string_view) override {}
  void ClearPanes() override {}
  void SetPairCommandsEnabled(bool) override {}
  void SetNavigationCaptions(std::string_view, std::string_view) override {}
  void PlaceControls(const reviewapp::WindowLayout&) override {}
  void ShowMaximized() override {}
  bool IsMaximized() const override { return false; }
  void EndProgram() override {}
};

// A fresh folder under the temporary folder for one benchmark program, with
// a "data" folder in it and the settings folder pointed at it; removed at the
// end of the program.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / name) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "data");
    ::setenv("TALLYGLASS_CONFIG_DIR", path_.c_str(), 1);
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The file of `pairs` pairs, made once in the data folder.
  const std::string& file(int pairs) const;

 private:
  std::filesystem::path path_;
};

// The file sizes the figures are given for.
inline constexpr int kSmallFile = 20000;
inline constexpr int kLargeFile = 100000;

// One display line of a record: a header and `fields` field lines.
inline std::string record_line(int number, bool after, int fields) {
  std::string line =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial Unicode MS;}{\\f1\\fmodern Courier New;}}"
      "\\pard\\plain\\f0\\fs20 \\f1\\fs20 LDR \\f0 00000cam a2200000 a 4500\\par Type:     a  ELvl: "
      "   Srce: c  Desc: ";
  line += after ? "i" : "a";
  line += "\\f0\\par  \\f1 001 \\f0 " + std::to_string(100000000 + number);
  line += "\\par  \\f1 010:  : \\f0 \\u8225?a   20" + std::to_string(10000000 + number) + " ";
  for (int f = 0; f < fields; ++f) {
    line += "\\par  \\f1 5" + std::to_string(10 + f % 80) + ":  : \\f0 \\u8225?a Dvo\\u345?\\u225?k, "
            "Anton\\u237?n, Symfonie \\u269?. 9 e moll, Z nov\\u233?ho sv\\u283?ta\\u8225?d 1893";
    if (after) line += "\\u8225?e composer.";
  }
  return line + "\\par }";
}

// Writes a file of `pairs` pairs (the same on every run) and returns its path.
inline std::string make_file(const std::filesystem::path& path, int pairs) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> fields(4, 14);
  for (int i = 0; i < pairs; ++i) {
    const int n = fields(random);
    out << record_line(i, false, n) << "\r\n" << record_line(i, true, n) << "\r\n";
  }
  return path.string();
}

// The files of every size asked for so far, made once in `folder`.
inline const std::string& file_of(const std::filesystem::path& folder, int pairs) {
  static std::map<int, std::string> files;
  auto it = files.find(pairs);
  if (it == files.end())
    it = files.emplace(pairs, make_file(folder / ("master" + std::to_string(pairs) + ".bna"), pairs)).first;
  return it->second;
}

inline const std::string& BenchFolder::file(int pairs) const { return file_of(path_ / "data", pairs); }

// Seconds a warm `cat file > /dev/null` takes.
inline double cat_seconds(const std::string& file) {
  const std::string command = "cat '" + file + "' > /dev/null";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return 0;
  return SecondsSince(start);
}

// The ratios of one benchmark's iterations, reported as min, median and max.
class Ratios {
 public:
  void Add(double ours, double yardstick) {
    if (yardstick > 0) ratios_.push_back(ours / yardstick);
  }
  void Report(benchmark::State& state, const std::string& name) {
    if (ratios_.empty()) return;
    std::sort(ratios_.begin(), ratios_.end());
    state.counters[name + "_min"] = ratios_.front();
    state.counters[name + "_med"] = ratios_[(ratios_.size() - 1) / 2];
    state.counters[name + "_max"] = ratios_.back();
  }

 private:
  std::vector<double> ratios_;
};

}  // namespace marc::bench
