#pragma once

// Record objects read their kept options from the settings folder when made,
// and their setters write them there. A program that runs beside others (a
// fuzz target, a benchmark) takes a new, empty folder of its own unless one
// is named: in a shared folder it would meet the options another program
// left there, and measure or check those in place of the defaults.

#include <cstdlib>
#include <string>

namespace marc::testing {

// Points TALLYGLASS_CONFIG_DIR at a new folder "/tmp/<prefix>.XXXXXX",
// unless it names one already; "/tmp" when no folder can be made.
inline void UseOwnSettingsFolder(const char* prefix) {
  if (std::getenv("TALLYGLASS_CONFIG_DIR") != nullptr) return;
  std::string folder = std::string("/tmp/") + prefix + ".XXXXXX";
  setenv("TALLYGLASS_CONFIG_DIR", mkdtemp(folder.data()) != nullptr ? folder.c_str() : "/tmp", 1);
}

}  // namespace marc::testing
