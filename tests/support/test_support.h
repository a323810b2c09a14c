#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/clock.h"
#include "util/yield.h"

// A few tests walk large generated inputs. Under the sanitizers every step
// costs many times more, so there they take a part, still large enough for
// every case they count; large_input_tests, built with MARC_LARGE_INPUTS=1
// in an optimized tree (`make test` builds it in the fuzz tree), runs them
// on the whole.
#ifndef MARC_LARGE_INPUTS
#define MARC_LARGE_INPUTS 0
#endif

namespace marc::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Sets (or, with nullptr, removes) one environment variable for the lifetime
// of the object, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Points the settings folder (TALLYGLASS_CONFIG_DIR) at a fresh temporary
// folder for the lifetime of the object.
class TempSettingsFolder {
 public:
  TempSettingsFolder() : env_("TALLYGLASS_CONFIG_DIR", dir_.path().c_str()) {}
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  ScopedEnv env_;
};

// Counts the yields to the event queue for the lifetime of the object.
// Installs a yield hook for the lifetime of the object and puts the earlier
// one back when it ends, also when a failed assertion leaves the test early.
class ScopedYieldHook {
 public:
  explicit ScopedYieldHook(util::YieldHook hook) : previous_(util::SetYieldHook(std::move(hook))) {}
  ~ScopedYieldHook() { util::SetYieldHook(std::move(previous_)); }
  ScopedYieldHook(const ScopedYieldHook&) = delete;
  ScopedYieldHook& operator=(const ScopedYieldHook&) = delete;

 private:
  util::YieldHook previous_;
};

// Counts the yields made while the object lives.
class YieldCounter {
 public:
  YieldCounter() : hook_([this] { ++count_; }) {}
  int count() const { return count_; }

 private:
  int count_ = 0;
  ScopedYieldHook hook_;
};

// Fixes the clock for the lifetime of the object.
class FixedClock {
 public:
  explicit FixedClock(util::LocalTime t);
  ~FixedClock();
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
  void Set(util::LocalTime t) { *now_ = t; }

 private:
  std::shared_ptr<util::LocalTime> now_;
  util::ClockSource previous_;
};

// Replaces the steady clock for the lifetime of the object: every reading
// moves it on by `step`, so a loop that paces itself by the clock sees that
// much time pass between two of its steps.
class SteppingClock {
 public:
  explicit SteppingClock(std::chrono::milliseconds step);
  ~SteppingClock();
  SteppingClock(const SteppingClock&) = delete;
  SteppingClock& operator=(const SteppingClock&) = delete;

 private:
  util::MonotonicSource previous_;
};

std::string ReadFileBytes(const std::filesystem::path& file);
// What a shell command writes to its standard output ("" when it cannot
// run); its exit status in `status` when given.
std::string RunCommand(const std::string& command, int* status = nullptr);
// Whether a command of that name is installed.
bool HaveCommand(const std::string& name);
// What `script` prints to its standard output when `python` runs it with the
// name of a file holding `input` as its one argument (sys.argv[1]); nothing
// when that interpreter is not installed. Debian's own by default, for
// Debian's Python packages.
std::optional<std::string> RunPythonScript(const std::string& script, std::string_view input = {},
                                           const std::string& python = "/usr/bin/python3");
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);
// The names of what `folder` holds, sorted.
std::vector<std::string> FileNamesIn(const std::filesystem::path& folder);

// Field text as a reader of its record RTF sees it: each subfield delimiter
// shown as the double dagger U+2021.
inline std::string WithShownDelimiters(std::string_view field) {
  std::string shown;
  for (const char c : field) {
    if (c == '\x1F') {
      shown += "\xE2\x80\xA1";
    } else {
      shown += c;
    }
  }
  return shown;
}

// Fails the current test, naming the first line where they part, when
// `actual` differs from the committed dump `expected_file`; the whole of
// `actual` is then written beside the temporary files for a diff.
void ExpectSameAsCommittedDump(const std::string& actual, const std::filesystem::path& expected_file);

// The folder of committed test fixtures (tests/data).
std::filesystem::path TestDataDir();

// The real records every subsystem's tests share: the LC samples and the
// MARC-8 sample (tests/recordstore/data; see its README).
std::filesystem::path RecordFixturesDir();

// The tests/ folder of the source tree, wherever the build tree and the
// compiler's idea of __FILE__ lie.
std::filesystem::path TestsSourceDir();

}  // namespace marc::testing
