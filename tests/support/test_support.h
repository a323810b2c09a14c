#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "util/clock.h"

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

// Points the settings folder (TALLYGLASS_CONFIG_DIR) at a fresh temporary
// folder for the lifetime of the object, then puts the variable back.
class TempSettingsFolder {
 public:
  TempSettingsFolder();
  ~TempSettingsFolder();
  TempSettingsFolder(const TempSettingsFolder&) = delete;
  TempSettingsFolder& operator=(const TempSettingsFolder&) = delete;
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::optional<std::string> previous_;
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

std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

// The folder of committed test fixtures (tests/data).
std::filesystem::path TestDataDir();

}  // namespace marc::testing
