#include "reviewapp/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "reviewapp/finish_review.h"
#include "reviewapp/reviewapp_internal.h"

namespace marc::reviewapp {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kWriteChunk = std::size_t{1} << 20;

// What a temporary file adds to the name of the file it is beside, before
// the letters and digits that make it unique. The program's name keeps it
// apart from any name a user would give a copy ("records.bna.backup").
constexpr std::string_view kTemporaryMark = ".tallyglass-";
constexpr std::string_view kUniqueTemplate = "XXXXXX";  // filled in by mkostemp

bool unnamed_temporary_files = true;  // see SetUnnamedTemporaryFiles

bool is_ascii_letter_or_digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The six letters and digits that end the name of the temporary file whose
// inode is `inode`. They tell a file the program made from one that merely
// has a name of that form: a user's own, or a copy, has an inode of its own.
std::string inode_mark(std::uint64_t inode) {
  static constexpr std::string_view kDigits =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Mixed (splitmix64's finalizer), so that neighbouring inodes differ in
  // every character.
  std::uint64_t mixed = inode + 0x9E3779B97F4A7C15u;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9u;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBu;
  mixed ^= mixed >> 31;
  std::string mark;
  for (std::size_t i = 0; i < kUniqueTemplate.size(); ++i) {
    mark += kDigits[mixed % kDigits.size()];
    mixed /= kDigits.size();
  }
  return mark;
}

// The name of the file that a temporary file named `name` is beside: `name`
// without ".tallyglass-" and the six ASCII letters or digits that end it;
// nothing when `name` does not end so.
std::optional<std::string_view> file_beside(std::string_view name) {
  const std::size_t ending = kTemporaryMark.size() + kUniqueTemplate.size();
  if (name.size() < ending ||
      name.substr(name.size() - ending, kTemporaryMark.size()) != kTemporaryMark ||
      !std::ranges::all_of(name.substr(name.size() - kUniqueTemplate.size()),
                           is_ascii_letter_or_digit))
    return std::nullopt;
  return name.substr(0, name.size() - ending);
}

// Locks the file of `descriptor` for the program that writes it. A file
// system that cannot lock leaves it unlocked; RemoveTemporariesBeside then
// cannot lock it either, and leaves it alone.
void lock_for_writing(int descriptor) { ::flock(descriptor, LOCK_EX | LOCK_NB); }

// The name of the temporary file of `descriptor` beside `path`; "" when the
// file cannot be looked at.
std::string name_with_mark(std::string_view path, int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return "";
  return TemporaryNameBeside(path, static_cast<std::uint64_t>(status.st_ino));
}

// Creates a file beside `path` under its temporary name (see
// TemporaryNameBeside), locked; its descriptor, with the name in `name`, or
// -1 with errno set.
int create_marked_file(std::string_view path, std::string& name) {
  // At first without a name: nothing can be seen of it until it is locked
  // and named with its mark, and a program killed before that leaves nothing.
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  int descriptor =
      unnamed_temporary_files ? ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1;
  if (descriptor >= 0) {
    lock_for_writing(descriptor);
    name = name_with_mark(path, descriptor);
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    if (!name.empty() &&
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return descriptor;
    ::close(descriptor);
  }
  // A file system without unnamed files: a new file under a name of its own,
  // locked, then given its mark. Killed in between, the program leaves an
  // empty file without the mark, which stays.
  name = std::string(path).append(kTemporaryMark).append(kUniqueTemplate);
  descriptor = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) return -1;
  lock_for_writing(descriptor);
  const std::string marked = name_with_mark(path, descriptor);
  if (!marked.empty() &&
      ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, marked.c_str(), RENAME_NOREPLACE) == 0)
    name = marked;
  // Otherwise (the name taken, or no such rename) the file is written under
  // the first name, unmarked: a leftover of it stays, nothing else changes.
  return descriptor;
}

// Removes `path`, named `name`, when it is a leftover: a regular file that
// carries the mark of its own inode, or `opened_mark`, and that no program
// holds.
void remove_if_leftover(const std::filesystem::path& path, std::string_view name,
                        std::string_view opened_mark) {
  // The entry may have become a link or a pipe since it was looked at:
  // neither is followed or waited for, and the file opened is tested again.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat opened {};
  struct stat named {};
  if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
      (name.ends_with(inode_mark(static_cast<std::uint64_t>(opened.st_ino))) ||
       (!opened_mark.empty() && name.ends_with(opened_mark))) &&
      ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
      // The name still leads to the file tested, and the lock keeps any
      // program that would make it a file of its own away until it is gone.
      ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
      named.st_ino == opened.st_ino)
    ::unlink(path.c_str());
  ::close(descriptor);
}

// RemoveTemporariesBeside for `path` itself, a link or a file.
void remove_temporaries_beside(std::string_view path) {
  namespace fs = std::filesystem;
  const fs::path opened(path);
  const std::string file_name = opened.filename().string();
  if (file_name.empty()) return;
  const fs::path folder = opened.has_parent_path() ? opened.parent_path() : fs::path(".");
  // The end of a review gives the remaining pairs the mark of the opened
  // file's inode just before they take its place: cut off then, it leaves
  // them under that mark beside a file that still holds every pair.
  struct stat opened_status {};
  const std::string opened_mark =
      ::stat(opened.c_str(), &opened_status) == 0
          ? inode_mark(static_cast<std::uint64_t>(opened_status.st_ino))
          : "";
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    const std::optional<std::string_view> beside = file_beside(name);
    if (!beside) continue;
    // Beside another file only when nothing is under its name: an end of a
    // review that deletes a file moves it aside first, under the mark of
    // its own inode, and a program cut off there leaves it in the folder.
    // A leftover beside a file that is there waits for that file's open.
    const bool of_opened = *beside == file_name;
    if (!of_opened && (beside->empty() || NamesAnything((folder / *beside).string()))) continue;
    // Only a file as the program makes it is ever opened: no folder, no
    // link, whatever it points to, and no pipe or device, whose opening may
    // wait or act.
    std::error_code type_error;
    if (entry->symlink_status(type_error).type() != fs::file_type::regular) continue;
    remove_if_leftover(entry->path(), name, of_opened ? opened_mark : "");
  }
}

}  // namespace

bool SetUnnamedTemporaryFiles(bool unnamed_first) {
  return std::exchange(unnamed_temporary_files, unnamed_first);
}

std::string FileFailure(std::string_view what, std::string_view path) {
  return FileFailure(what, path, std::strerror(errno));
}

std::string FileFailure(std::string_view what, std::string_view path, std::string_view reason) {
  return std::string(what) + " " + std::string(path) + " (" + std::string(reason) + ")";
}

std::string TemporaryNameBeside(std::string_view path, std::uint64_t inode) {
  return std::string(path).append(kTemporaryMark).append(inode_mark(inode));
}

bool IsTemporaryNameOf(std::string_view name, std::string_view file_name) {
  return file_beside(name) == file_name;
}

void RemoveTemporariesBeside(std::string_view path) {
  // Beside `path` as given, as for any file, and beside the file a link
  // leads to: a finish writes the file that replaces it in that file's folder.
  remove_temporaries_beside(path);
  if (const std::string file = FollowLinks(path); file != path) remove_temporaries_beside(file);
}

TemporaryHold::~TemporaryHold() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool TemporaryHold::Names(std::string_view path) const {
  struct stat held {};
  struct stat named {};
  // A symbolic link to the held file does not name it: renaming the link
  // would move no pairs.
  return ::fstat(descriptor_, &held) == 0 && ::lstat(std::string(path).c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void RemoveOutputFile(std::string_view path, const TemporaryHold* hold) {
  if (!hold || hold->Names(path)) ::unlink(std::string(path).c_str());
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0 && !hold_) ::close(descriptor_);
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
  std::string name;
  descriptor_ = create_marked_file(path, name);
  if (descriptor_ >= 0 && ::fchmod(descriptor_, mode) != 0) {
    const int reason = errno;
    ::unlink(name.c_str());
    ::close(descriptor_);
    descriptor_ = -1;
    errno = reason;
  }
  if (descriptor_ < 0) {
    error = FileFailure("cannot create a file beside", path);
    return false;
  }
  path_ = name;
  hold_ = std::make_shared<const TemporaryHold>(descriptor_);
  return true;
}

void OutputFile::Remove() const {
  if (IsOpen()) RemoveOutputFile(path_, hold_.get());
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
  // A held file stays open, and locked, until its hold goes.
  if (!hold_ && ::close(descriptor_) != 0 && ok) {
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
