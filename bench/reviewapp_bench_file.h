#pragma once

// The before-and-after file the review benchmarks work on: 20,000 pairs whose
// lines are a few kilobytes of record RTF each.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>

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

inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline constexpr int kPairs = 20000;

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

inline std::string make_file(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> fields(15, 35);
  for (int i = 0; i < kPairs; ++i) {
    const int n = fields(random);
    out << record_line(i, false, n) << "\r\n" << record_line(i, true, n) << "\r\n";
  }
  return path.string();
}

}  // namespace marc::bench
