/*
 * Locates an instruction file in a folder, tolerating differences in letter case, and reads one
 * section of it up to a fixed room. The path the first step yields is what the second is meant to
 * be given. When nothing matches, the path comes back as asked for.
 */
#include "recordstore/order_groups.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "util/profile.h"

namespace marc::recordstore {
namespace {

namespace fs = std::filesystem;

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

}  // namespace

std::string InstructionFilePath(std::string_view folder, std::string_view file_name) {
  std::string exact = std::string(folder).append(file_name);
  std::error_code error;
  // Without a folder there is nothing to list, so the bare name is returned as it is.
  if (folder.empty() || fs::exists(exact, error)) return exact;
  // Among names that differ only in case, the smallest, so the choice does not
  // depend on the order of the folder listing.
  std::optional<std::string> match;
  for (fs::directory_iterator it(fs::path(folder), error), end; !error && it != end;
       it.increment(error)) {
    std::string name = it->path().filename().string();
    if (same_name(name, file_name) && (!match || name < *match)) match = std::move(name);
  }
  return match ? std::string(folder).append(*match) : exact;
}

std::vector<std::string> ReadInstructionSection(std::string_view path, std::string_view section) {
  std::vector<std::string> lines = util::ReadProfileSection(path, section);
  std::size_t used = 0;
  std::size_t kept = 0;
  for (; kept < lines.size(); ++kept) {
    // The 1 stands for the separator: a single line of 31999 octets fills the room of 32000
    // exactly and is kept.
    used += lines[kept].size() + 1;
    if (used > kInstructionSectionRoom) break;
  }
  lines.resize(kept);
  return lines;
}

}  // namespace marc::recordstore
