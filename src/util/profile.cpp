#include "util/profile.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace marc::util {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

fs::path home_folder() {
  if (auto home = environment("HOME")) return *home;
  if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
    return user->pw_dir;
  return ".";
}

bool has_folder(std::string_view file_name) { return file_name.find('/') != std::string_view::npos; }

// --- Reading the file into lines ---

// One line of the file: its text is [begin, end), its line end [end, next).
struct Line {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

std::vector<Line> split_lines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find_first_of(kLineEnd, begin);
    if (end == std::string_view::npos) {
      lines.push_back({begin, text.size(), text.size()});
      break;
    }
    const std::size_t next = text.compare(end, 2, kLineEnd) == 0 ? end + 2 : end + 1;
    lines.push_back({begin, end, next});
    begin = next;
  }
  return lines;
}

// A profile file held in memory with its lines.
struct Profile {
  std::string text;
  std::vector<Line> lines;

  std::string_view line_text(std::size_t i) const {
    return std::string_view(text).substr(lines[i].begin, lines[i].end - lines[i].begin);
  }
};

// The name of a section header line "[name]", or nothing for any other line.
std::optional<std::string_view> section_name(std::string_view line) {
  line = trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(line.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> key_line(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{trim(line.substr(0, equals)), trim(line.substr(equals + 1))};
}

// The lines of a section: its header and the lines up to the next header.
struct SectionSpan {
  std::size_t header;
  std::size_t end;  // one past its last line
};

std::optional<SectionSpan> find_section(const Profile& profile, std::string_view section) {
  for (std::size_t i = 0; i < profile.lines.size(); ++i) {
    const auto name = section_name(profile.line_text(i));
    if (!name || !same_name(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < profile.lines.size() && !section_name(profile.line_text(end))) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> find_key(const Profile& profile, const SectionSpan& span,
                                    std::string_view key) {
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    const auto line = key_line(profile.line_text(i));
    if (line && same_name(line->key, key)) return i;
  }
  return std::nullopt;
}

enum class ReadResult { kRead, kMissing, kFailed };

ReadResult read_file(const fs::path& path, std::string& text) {
  std::error_code error;
  if (!fs::exists(path, error)) return error ? ReadResult::kFailed : ReadResult::kMissing;
  if (fs::is_directory(path, error)) return ReadResult::kFailed;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadResult::kFailed;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return ReadResult::kFailed;
  text = std::move(content).str();
  return ReadResult::kRead;
}

std::optional<Profile> load(std::string_view file_name) {
  Profile profile;
  if (read_file(ProfileFilePath(file_name), profile.text) != ReadResult::kRead) return std::nullopt;
  profile.lines = split_lines(profile.text);
  return profile;
}

// --- Writing ---

bool write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Replaces `path` by a file holding `bytes`: a temporary file beside it is
// written, flushed to disk and renamed over it. A new file is readable by its
// owner only; an existing one keeps its permissions.
bool replace_file(const fs::path& path, std::string_view bytes) {
  std::string temporary = path.string() + ".XXXXXX";
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return false;
  struct stat existing {};
  bool ok = write_all(descriptor, bytes);
  if (ok && ::stat(path.c_str(), &existing) == 0) ok = ::fchmod(descriptor, existing.st_mode & 07777) == 0;
  ok = ::fsync(descriptor) == 0 && ok;
  ok = ::close(descriptor) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool has_line_break(std::string_view text) { return text.find_first_of(kLineEnd) != std::string_view::npos; }

bool is_writable_entry(std::string_view section, std::string_view key, std::string_view value) {
  return !section.empty() && !key.empty() && key.find('=') == std::string_view::npos &&
         key.front() != '[' && !has_line_break(section) && !has_line_break(key) &&
         !has_line_break(value);
}

// The file's text with `key` set to `value` in `section`.
std::string with_entry(const Profile& profile, std::string_view section, std::string_view key,
                       std::string_view value) {
  std::string text = profile.text;
  const auto span = find_section(profile, section);
  if (!span) {
    const bool ends_open = !text.empty() && text.back() != '\r' && text.back() != '\n';
    if (ends_open) text += kLineEnd;
    if (!profile.lines.empty() && !trim(profile.line_text(profile.lines.size() - 1)).empty())
      text += kLineEnd;  // a blank line before the new section
    return text.append("[").append(section).append("]").append(kLineEnd).append(key).append("=")
        .append(value).append(kLineEnd);
  }
  if (const auto at = find_key(profile, *span, key)) {
    // The key keeps its spelling in the file; only its line is rewritten.
    const Line& line = profile.lines[*at];
    std::string replacement(key_line(profile.line_text(*at))->key);
    replacement.append("=").append(value).append(kLineEnd);
    return text.replace(line.begin, line.next - line.begin, replacement);
  }
  // After the section's last non-blank line, so blank lines before the next
  // section stay where they are.
  std::size_t last = span->header;
  for (std::size_t i = span->header + 1; i < span->end; ++i)
    if (!trim(profile.line_text(i)).empty()) last = i;
  const Line& line = profile.lines[last];
  std::string insertion = line.end == line.next ? std::string(kLineEnd) : std::string();
  insertion.append(key).append("=").append(value).append(kLineEnd);
  return text.insert(line.next, insertion);
}

}  // namespace

fs::path SettingsFolder() {
  if (auto folder = environment("TALLYGLASS_CONFIG_DIR")) return *folder;
  // A relative XDG_CONFIG_HOME is no folder of settings: it would name
  // another folder in every folder a program is started in.
  if (auto config = environment("XDG_CONFIG_HOME"); config && fs::path(*config).is_absolute()) {
    return fs::path(*config) / "tallyglass";
  }
  return home_folder() / ".config" / "tallyglass";
}

fs::path ProfileFilePath(std::string_view file_name) {
  if (has_folder(file_name)) return fs::path(file_name);
  const fs::path folder = SettingsFolder();
  fs::path exact = folder / file_name;
  std::error_code error;
  if (file_name.empty() || fs::exists(exact, error)) return exact;
  // Among several names that differ only in case, the smallest, so the choice
  // does not depend on the order of the folder listing.
  std::optional<std::string> match;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (same_name(name, file_name) && (!match || name < *match)) match = std::move(name);
  }
  return match ? folder / *match : exact;
}

std::string ReadProfileString(std::string_view file_name, std::string_view section,
                              std::string_view key, std::string_view default_value,
                              std::size_t buffer_size) {
  std::string_view value = default_value;
  const auto profile = load(file_name);
  std::optional<SectionSpan> span;
  if (profile) span = find_section(*profile, trim(section));
  std::optional<std::size_t> at;
  if (span) at = find_key(*profile, *span, trim(key));
  if (at) value = key_line(profile->line_text(*at))->value;
  return std::string(value.substr(0, buffer_size == 0 ? 0 : buffer_size - 1));
}

bool WriteProfileString(std::string_view file_name, std::string_view section, std::string_view key,
                        std::string_view value) {
  section = trim(section);
  key = trim(key);
  if (file_name.empty() || !is_writable_entry(section, key, value)) return false;
  const fs::path path = ProfileFilePath(file_name);
  if (!has_folder(file_name)) {
    std::error_code error;
    fs::create_directories(SettingsFolder(), error);
    if (error) return false;
  }
  Profile profile;
  // A file that exists but cannot be read is never overwritten.
  if (read_file(path, profile.text) == ReadResult::kFailed) return false;
  profile.lines = split_lines(profile.text);
  // Through the link's target, so a settings file kept elsewhere stays a link.
  fs::path target = path;
  std::error_code error;
  if (fs::symlink_status(path, error).type() == fs::file_type::symlink) {
    target = fs::canonical(path, error);
    if (error) return false;
  }
  return replace_file(target, with_entry(profile, section, key, value));
}

std::vector<std::string> ReadProfileSection(std::string_view file_name, std::string_view section) {
  std::vector<std::string> result;
  const auto profile = load(file_name);
  if (!profile) return result;
  const auto span = find_section(*profile, trim(section));
  if (!span) return result;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    const std::string_view line = trim(profile->line_text(i));
    if (line.empty()) continue;
    if (const auto entry = key_line(line))
      result.push_back(std::string(entry->key).append("=").append(entry->value));
    else
      result.emplace_back(line);
  }
  return result;
}

}  // namespace marc::util
