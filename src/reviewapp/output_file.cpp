#include "reviewapp/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "reviewapp/finish_review.h"

namespace marc::reviewapp {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kWriteChunk = std::size_t{1} << 20;

// What a temporary file adds to the name of the file it is beside, before
// the letters and digits that make it unique. The program's name keeps it
// apart from any name a user would give a copy ("records.bna.backup").
constexpr std::string_view kTemporaryMark = ".tallyglass-";
constexpr std::string_view kUniqueTemplate = "XXXXXX";  // filled in by mkostemp

bool is_ascii_letter_or_digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string FileFailure(std::string_view what, std::string_view path) {
  return std::string(what) + " " + std::string(path) + " (" + std::strerror(errno) + ")";
}

bool IsTemporaryNameOf(std::string_view name, std::string_view file_name) {
  if (name.size() != file_name.size() + kTemporaryMark.size() + kUniqueTemplate.size() ||
      !name.starts_with(file_name) ||
      name.substr(file_name.size(), kTemporaryMark.size()) != kTemporaryMark)
    return false;
  return std::ranges::all_of(name.substr(name.size() - kUniqueTemplate.size()),
                             is_ascii_letter_or_digit);
}

void RemoveTemporariesBeside(std::string_view path) {
  namespace fs = std::filesystem;
  const fs::path opened(path);
  const std::string file_name = opened.filename().string();
  if (file_name.empty()) return;
  const fs::path folder = opened.has_parent_path() ? opened.parent_path() : fs::path(".");
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!IsTemporaryNameOf(entry->path().filename().string(), file_name)) continue;
    // Only a file as the program makes it: no folder, and no link, whatever it points to.
    std::error_code type_error;
    if (entry->symlink_status(type_error).type() != fs::file_type::regular) continue;
    ::unlink(entry->path().c_str());
  }
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool OutputFile::CreateNew(std::string_view name, std::string& error) {
  std::string candidate(name);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    candidate = FreeFileName(candidate);
    descriptor_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor_ >= 0) {
      path_ = candidate;
      return true;
    }
    if (errno != EEXIST) break;  // another program took the name just now: try the next
  }
  error = FileFailure("cannot create", candidate);
  return false;
}

bool OutputFile::CreateTemporaryBeside(std::string_view path, mode_t mode, std::string& error) {
  std::string name = std::string(path);
  name.append(kTemporaryMark).append(kUniqueTemplate);
  descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor_ >= 0 && ::fchmod(descriptor_, mode) != 0) {
    const int reason = errno;
    ::close(descriptor_);
    ::unlink(name.c_str());
    descriptor_ = -1;
    errno = reason;
  }
  if (descriptor_ < 0) {
    error = FileFailure("cannot create a file beside", path);
    return false;
  }
  path_ = name;
  return true;
}

bool OutputFile::Line(std::string_view text, std::string& error) {
  buffer_.append(text).append(kLineEnd);
  return buffer_.size() < kWriteChunk || flush(error);
}

bool OutputFile::Close(std::string& error, bool sync) {
  if (descriptor_ < 0) return true;
  bool ok = flush(error);
  if (ok && sync && ::fsync(descriptor_) != 0) {
    error = FileFailure("cannot write", path_);
    ok = false;
  }
  if (::close(descriptor_) != 0 && ok) {
    error = FileFailure("cannot write", path_);
    ok = false;
  }
  descriptor_ = -1;
  closed_ = true;
  return ok;
}

bool OutputFile::flush(std::string& error) {
  std::string_view rest = buffer_;
  while (!rest.empty()) {
    const ssize_t written = ::write(descriptor_, rest.data(), rest.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error = FileFailure("cannot write", path_);
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  buffer_.clear();
  return true;
}

}  // namespace marc::reviewapp
