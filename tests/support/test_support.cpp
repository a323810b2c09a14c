/*
 * Gives tests controlled surroundings and the helpers that compare their results with files and
 * outside programs. The scoped objects change process-wide state (environment, clocks) when made
 * and put the earlier value back when destroyed, so overlapping ones of a kind must end in reverse
 * order. The file helpers read and write in binary mode, which lets dumps be compared octet for
 * octet. A script run chains several helpers: it looks for the interpreter, fills a temporary
 * folder, then collects the command's output through a pipe.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace marc::testing {

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("tallyglass-test-" + std::to_string(rd()) + std::to_string(rd()));
    // False means a folder of that name is already there, so another name is drawn. The path is
    // kept only for a folder made here, because the destructor removes it with all it holds.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // Copied before the change, since setenv may invalidate the pointer from getenv. An unset
  // variable leaves `previous_` empty, which the destructor tells apart from one set to "".
  if (const char* old = std::getenv(name)) previous_ = old;
  if (value != nullptr)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (previous_)
    ::setenv(name_.c_str(), previous_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

FixedClock::FixedClock(util::LocalTime t) : now_(std::make_shared<util::LocalTime>(t)) {
  // The source shares `now_` with the object, so a later Set shows in the next reading.
  previous_ = util::SetClockSource([now = now_] { return *now; });
}

FixedClock::~FixedClock() { util::SetClockSource(std::move(previous_)); }

SteppingClock::SteppingClock(std::chrono::milliseconds step) {
  auto now = std::make_shared<util::MonotonicTime>();
  // The step is added before the value is returned: with 5 ms, the readings are 5, 10 and 15 ms
  // past the start.
  previous_ = util::SetMonotonicSource([now, step] { return *now += step; });
}

SteppingClock::~SteppingClock() { util::SetMonotonicSource(std::move(previous_)); }

std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void ExpectSameAsCommittedDump(const std::string& actual, const std::filesystem::path& expected_file) {
  // A dump that cannot be read throws, which fails the test with its name.
  const std::string expected = ReadFileBytes(expected_file);
  ASSERT_FALSE(expected.empty()) << expected_file << " is empty";
  if (actual == expected) return;
  std::size_t line = 1;
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
    if (actual[at] == '\n') ++line;
    ++at;
  }
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (expected_file.stem().string() + ".actual.txt");
  WriteFileBytes(path, actual);
  const auto line_at = [](const std::string& text, std::size_t p) {
    // Searching from before `p` keeps a difference that falls on a newline with the line it ends.
    const std::size_t start = text.rfind('\n', p == 0 ? 0 : p - 1);
    const std::size_t b = start == std::string::npos ? 0 : start + 1;
    return text.substr(b, text.find('\n', b) - b);
  };
  ADD_FAILURE() << "dump differs from line " << line << "\nexpected: " << line_at(expected, at)
                << "\nactual:   " << line_at(actual, at) << "\nwhole dump in " << path;
}

std::string RunCommand(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status != nullptr) *status = -1;
    return output;
  }
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  // This is a wait status, not the bare exit code: on Linux, exit 1 arrives as 256.
  const int result = pclose(pipe);
  if (status != nullptr) *status = result;
  return output;
}

bool HaveCommand(const std::string& name) {
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

std::optional<std::string> RunPythonScript(const std::string& script, std::string_view input,
                                           const std::string& python) {
  if (!HaveCommand(python)) return std::nullopt;
  const TempDir dir;
  const auto script_file = dir.path() / "script.py";
  const auto input_file = dir.path() / "input.txt";
  WriteFileBytes(script_file, script);
  WriteFileBytes(input_file, input);
  // RunCommand returns only after the script ends, so `dir` outlives its use of the files.
  return RunCommand("'" + python + "' '" + script_file.string() + "' '" + input_file.string() + "'");
}

void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

std::filesystem::path TestDataDir() {
  if (const char* dir = std::getenv("MARC_TEST_DATA")) return dir;
  return TestsSourceDir() / "data";
}

std::filesystem::path TestsSourceDir() { return MARC_TESTS_SOURCE_DIR; }

std::filesystem::path RecordFixturesDir() {
  // Unlike TestDataDir, this ignores MARC_TEST_DATA.
  return TestsSourceDir() / "recordstore" / "data";
}

}  // namespace marc::testing
