/*
 * Hands out small numbers for output streams kept in one process-wide map, where writing and
 * closing look them up.
 */
#include "util/trace_file.h"

#include <fstream>
#include <map>

namespace marc::util {
namespace {

std::map<int, std::ofstream>& open_files() {
  static std::map<int, std::ofstream> files;
  return files;
}

}  // namespace

int OpenTraceFile(const std::filesystem::path& path) {
  auto& files = open_files();
  int number = 1;
  for (const auto& entry : files) {  // in ascending order: the first gap
    if (entry.first != number) break;
    ++number;
  }
  // Opened before it enters the map, so a failed open uses up no number.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return 0;
  files.emplace(number, std::move(out));
  return number;
}

bool WriteTraceLine(int number, std::string_view line) {
  auto& files = open_files();
  const auto it = files.find(number);
  if (it == files.end()) return false;
  it->second.write(line.data(), static_cast<std::streamsize>(line.size()));
  it->second.write("\r\n", 2);
  // Flushing each line lets the result below also reflect a failure to pass on buffered text.
  it->second.flush();
  return it->second.good();
}

void CloseTraceFile(int number) { open_files().erase(number); }

}  // namespace marc::util
