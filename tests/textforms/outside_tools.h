#pragma once

// Runs an outside program for a test and gives back what it wrote. Tests
// that need one skip only when the program is truly absent.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace marc::testing {

struct CommandRun {
  int status = -1;  // the exit status, -1 when it could not be run
  std::string output;
};

// `command` through the shell; its standard output.
inline CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Whether `program` is on the search path.
inline bool ProgramPresent(const std::string& program) {
  return RunCommand("command -v '" + program + "' >/dev/null 2>&1").status == 0;
}

}  // namespace marc::testing
