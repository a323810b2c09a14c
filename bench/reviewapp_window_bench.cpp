// The desktop program's start on a file of 20,000 and 100,000 pairs, as the
// program does it when a file is named on its command line: the window's
// load step (settings, the options dialog), the file read with the caption
// counting, the window shown and painted with the first pair. Timed against
// the core's own load of the same file (SilentView, no events) and a warm
// `cat file > /dev/null`, each in the same iteration (ratios min/median/max).
// Runs on Qt's offscreen platform unless another is named.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextEdit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "reviewapp/qt/desktop_services.h"
#include "reviewapp/qt/main_window.h"
#include "reviewapp/qt/options_dialog.h"
#include "reviewapp/review_core.h"
#include "reviewapp_bench_file.h"

namespace {

namespace fs = std::filesystem;
using marc::bench::cat_seconds;
using marc::bench::Ratios;
using marc::bench::SecondsSince;

marc::bench::BenchFolder& folder() {
  static marc::bench::BenchFolder f("tallyglass-window-bench");
  return f;
}

double core_load_seconds(const std::string& file) {
  marc::bench::SilentView view;
  view.file = file;
  marc::reviewapp::ReviewCore core(view);
  core.Settings().AskedAboutConfiguration = true;
  const auto start = std::chrono::steady_clock::now();
  core.FileOpen();
  return SecondsSince(start);
}

// From the window's construction to its first pair painted.
double first_pair_seconds(const std::string& file, int pairs, benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  auto window = std::make_unique<marc::reviewapp::qt::MainWindow>();
  window->Start();
  window->Core().OpenFile(file);
  window->show();
  QApplication::processEvents();
  window->repaint();
  const double seconds = SecondsSince(start);
  if (window->Core().PairCount() != pairs) state.SkipWithError("the file was not loaded");
  // Leave without finishing a review: no vote was cast.
  window->OptionsWindow().hide();
  window.reset();
  QApplication::processEvents();
  return seconds;
}

void BM_FirstPairShown(benchmark::State& state) {
  const int pairs = static_cast<int>(state.range(0));
  const std::string& file = folder().file(pairs);
  Ratios to_core;
  Ratios to_cat;
  bool window_first = false;
  for (auto _ : state) {
    // Every other iteration the window goes first, so neither always meets
    // the memory the other has just given back.
    const double cat = cat_seconds(file);
    const double early_window = window_first ? first_pair_seconds(file, pairs, state) : 0;
    const double core = core_load_seconds(file);
    const double window = window_first ? early_window : first_pair_seconds(file, pairs, state);
    window_first = !window_first;
    state.SetIterationTime(window);
    to_core.Add(window, core);
    to_cat.Add(window, cat);
  }
  to_core.Report(state, "window/core");
  to_cat.Report(state, "window/cat");
}
BENCHMARK(BM_FirstPairShown)->Arg(marc::bench::kSmallFile)->Arg(marc::bench::kLargeFile)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  const marc::reviewapp::qt::DesktopServices services;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
