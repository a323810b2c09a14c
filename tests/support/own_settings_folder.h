#pragma once

// Record objects read their kept options from the settings folder when made,
// and their setters write them there. A program that runs beside others (a
// fuzz target, a benchmark) takes a new, empty folder of its own unless one
// is named: in a shared folder it would meet the options another program
// left there, and measure or check those in place of the defaults.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace marc::testing {

// Points TALLYGLASS_CONFIG_DIR at a new folder "<prefix>.XXXXXX" in the
// system's temporary folder (TMPDIR, else /tmp), unless it names one
// already; at that temporary folder itself when no folder can be made. A
// folder made here is removed when the program ends normally.
inline void UseOwnSettingsFolder(const char* prefix) {
  if (std::getenv("TALLYGLASS_CONFIG_DIR") != nullptr) return;
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  static std::string folder;
  folder = ((error ? std::filesystem::path("/tmp") : temporary) / (std::string(prefix) + ".XXXXXX")).string();
  if (mkdtemp(folder.data()) == nullptr) {
    setenv("TALLYGLASS_CONFIG_DIR", error ? "/tmp" : temporary.c_str(), 1);
    return;
  }
  setenv("TALLYGLASS_CONFIG_DIR", folder.c_str(), 1);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
}

}  // namespace marc::testing
