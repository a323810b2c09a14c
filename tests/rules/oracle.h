#pragma once

// Runs one of the outside oracles in tools/ with Debian's Python and gives
// back its output lines. An oracle exits 3 when its Python module is absent.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace marc::rules::testing {

struct OracleRun {
  bool absent = false;  // Python or the oracle's module is not installed
  std::vector<std::string> lines;
};

// Feeds `input` (lines joined by "\n") to tools/<script> and reads its output.
inline OracleRun RunOracle(const std::string& script, const std::string& input) {
  OracleRun run;
  if (!std::filesystem::exists("/usr/bin/python3")) {
    run.absent = true;
    return run;
  }
  marc::testing::TempDir dir;
  const auto in = dir.path() / "in.txt";
  marc::testing::WriteFileBytes(in, input);
  const std::string command = "/usr/bin/python3 '" MARC_RULES_TEST_TOOLS "/" + script + "' < '" +
                              in.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    run.absent = true;
    return run;
  }
  std::string line;
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
    if (c == '\n') {
      run.lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  const int status = pclose(pipe);
  run.absent = WIFEXITED(status) && WEXITSTATUS(status) == 3;
  return run;
}

}  // namespace marc::rules::testing
