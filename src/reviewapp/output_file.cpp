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
#include <initializer_list>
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
// What a file tested and found to be the one read is given instead, just
// before it is deleted.
constexpr std::string_view kTestedMark = ".tallyglass-tested-";
constexpr std::string_view kUniqueTemplate = "XXXXXX";  // filled in by mkostemp

// What the six letters and digits of each mark are made from, besides the
// file's own inode, so that the two never match each other's.
enum class MarkKind : std::uint64_t { kBesideFile = 1, kTestedInFolder = 2 };

bool unnamed_temporary_files = true;  // see SetUnnamedTemporaryFiles

bool is_ascii_letter_or_digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Six letters and digits made from `values`. Each value is mixed in by
// splitmix64's finalizer, so that neighbouring inodes or sizes differ in
// every character. They tell a file the program made from one that merely
// has a name of that form: a user's own, or a copy, has an inode of its own.
std::string mark_of(std::initializer_list<std::uint64_t> values) {
  static constexpr std::string_view kDigits =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::uint64_t mixed = 0;
  for (const std::uint64_t value : values) {
    mixed += value + 0x9E3779B97F4A7C15u;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9u;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBu;
    mixed ^= mixed >> 31;
  }
  std::string mark;
  for (std::size_t i = 0; i < kUniqueTemplate.size(); ++i) {
    mark += kDigits[mixed % kDigits.size()];
    mixed /= kDigits.size();
  }
  return mark;
}

// The mark of a temporary file of inode `inode` beside a file as `read`
// describes it.
std::string beside_file_mark(std::uint64_t inode, const FileIdentity& read) {
  return mark_of({static_cast<std::uint64_t>(MarkKind::kBesideFile), inode, read.device,
                  read.inode, static_cast<std::uint64_t>(read.size),
                  static_cast<std::uint64_t>(read.modified_ns)});
}

// The mark of a tested file of inode `inode` in the folder `folder` describes.
std::string tested_mark(std::uint64_t inode, const struct stat& folder) {
  return mark_of({static_cast<std::uint64_t>(MarkKind::kTestedInFolder), inode,
                  static_cast<std::uint64_t>(folder.st_dev),
                  static_cast<std::uint64_t>(folder.st_ino)});
}

// The parts of a name of the form IsTemporaryNameOf tests.
struct TemporaryName {
  std::string_view file_name;  // the name of the file it is beside
  bool tested = false;         // named with kTestedMark
  std::string_view mark;       // the six letters or digits
};

// The parts of `name`; nothing when it does not have the form.
std::optional<TemporaryName> temporary_name(std::string_view name) {
  if (name.size() < kUniqueTemplate.size()) return std::nullopt;
  const std::string_view mark = name.substr(name.size() - kUniqueTemplate.size());
  if (!std::ranges::all_of(mark, is_ascii_letter_or_digit)) return std::nullopt;
  const std::string_view rest = name.substr(0, name.size() - mark.size());
  if (rest.ends_with(kTestedMark))
    return TemporaryName{rest.substr(0, rest.size() - kTestedMark.size()), true, mark};
  if (rest.ends_with(kTemporaryMark))
    return TemporaryName{rest.substr(0, rest.size() - kTemporaryMark.size()), false, mark};
  return std::nullopt;
}

// The folder part of `path`, "." for a bare name.
std::filesystem::path folder_of(std::string_view path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// Locks the file of `descriptor` for the program that writes it. A file
// system that cannot lock leaves it unlocked; RemoveTemporariesBeside then
// cannot lock it either, and leaves it alone.
void lock_for_writing(int descriptor) { ::flock(descriptor, LOCK_EX | LOCK_NB); }

// The name of the temporary file of `descriptor` beside `path`; "" when the
// file cannot be looked at.
std::string name_with_mark(std::string_view path, const FileIdentity& read, int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return "";
  return TemporaryNameBeside(path, static_cast<std::uint64_t>(status.st_ino), read);
}

// Creates a file beside `path` under its temporary name (see
// TemporaryNameBeside), locked; its descriptor, with the name in `name`, or
// -1 with errno set.
int create_marked_file(std::string_view path, const FileIdentity& read, std::string& name) {
  // At first without a name: nothing can be seen of it until it is locked
  // and named with its mark, and a program killed before that leaves nothing.
  const std::filesystem::path folder = folder_of(path);
  int descriptor =
      unnamed_temporary_files ? ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1;
  if (descriptor >= 0) {
    lock_for_writing(descriptor);
    name = name_with_mark(path, read, descriptor);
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
  const std::string marked = name_with_mark(path, read, descriptor);
  if (!marked.empty() &&
      ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, marked.c_str(), RENAME_NOREPLACE) == 0)
    name = marked;
  // Otherwise (the name taken, or no such rename) the file is written under
  // the first name, unmarked: a leftover of it stays, nothing else changes.
  return descriptor;
}

// Whether the file `status` describes, named `name` in `folder`, holds no
// pair found nowhere else, as its mark shows (see RemoveTemporariesBeside).
bool is_removable(const std::filesystem::path& folder, const struct stat& folder_status,
                  const TemporaryName& name, const struct stat& status) {
  const auto inode = static_cast<std::uint64_t>(status.st_ino);
  if (name.tested) return name.mark == tested_mark(inode, folder_status);
  const std::optional<FileIdentity> beside =
      IdentifyFile(FollowLinks((folder / name.file_name).string()));
  return beside && name.mark == beside_file_mark(inode, *beside);
}

// Looks at the entry `path` of `folder`, named `name`: removes it when it
// is removable, and adds it to `kept` when it is a regular file that no
// program holds, other than the file `opened` describes, and stays.
void remove_if_leftover(const std::filesystem::path& folder, const struct stat& folder_status,
                        const std::filesystem::path& path, const TemporaryName& name,
                        const std::optional<struct stat>& opened, std::vector<std::string>& kept) {
  // The entry may have become a link or a pipe since it was looked at:
  // neither is followed or waited for, and the file opened is tested again.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat status {};
  struct stat named {};
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
      !(opened && opened->st_dev == status.st_dev && opened->st_ino == status.st_ino) &&
      ::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
    // The name still leads to the file tested, and the lock keeps any
    // program that would make it a file of its own away until it is gone.
    const bool removed = is_removable(folder, folder_status, name, status) &&
                         ::lstat(path.c_str(), &named) == 0 && named.st_dev == status.st_dev &&
                         named.st_ino == status.st_ino && ::unlink(path.c_str()) == 0;
    if (!removed) kept.push_back(path.string());
  }
  ::close(descriptor);
}

// RemoveTemporariesBeside in the folder of `path`, a link or a file, unless
// it is one of `done` (by device and inode), which it then joins.
void remove_temporaries_in_folder_of(std::string_view path, const std::optional<struct stat>& opened,
                                     std::vector<std::pair<dev_t, ino_t>>& done,
                                     std::vector<std::string>& kept) {
  namespace fs = std::filesystem;
  if (fs::path(path).filename().empty()) return;
  const fs::path folder = folder_of(path);
  struct stat folder_status {};
  if (::stat(folder.c_str(), &folder_status) != 0) return;
  const std::pair<dev_t, ino_t> id{folder_status.st_dev, folder_status.st_ino};
  if (std::ranges::find(done, id) != done.end()) return;
  done.push_back(id);
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    const std::optional<TemporaryName> parts = temporary_name(name);
    if (!parts || parts->file_name.empty()) continue;
    // Only a file as the program makes it is ever opened: no folder, no
    // link, whatever it points to, and no pipe or device, whose opening may
    // wait or act.
    std::error_code type_error;
    if (entry->symlink_status(type_error).type() != fs::file_type::regular) continue;
    remove_if_leftover(folder, folder_status, entry->path(), *parts, opened, kept);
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

std::string TemporaryNameBeside(std::string_view path, std::uint64_t inode,
                                const FileIdentity& read) {
  return std::string(path).append(kTemporaryMark).append(beside_file_mark(inode, read));
}

std::string TestedNameBeside(std::string_view path, std::uint64_t inode) {
  struct stat folder {};
  if (::stat(folder_of(path).c_str(), &folder) != 0) return "";
  return std::string(path).append(kTestedMark).append(tested_mark(inode, folder));
}

bool IsTemporaryNameOf(std::string_view name, std::string_view file_name) {
  const std::optional<TemporaryName> parts = temporary_name(name);
  return parts && parts->file_name == file_name;
}

std::vector<std::string> RemoveTemporariesBeside(std::string_view path) {
  // The file opened, at the end of any links: never removed, whatever its name.
  struct stat opened_status {};
  std::optional<struct stat> opened;
  if (::stat(std::string(path).c_str(), &opened_status) == 0) opened = opened_status;
  // In the folder of `path` as given, as for any file, and in the folder of
  // the file a link leads to, where a finish writes the file that replaces it.
  std::vector<std::pair<dev_t, ino_t>> done;
  std::vector<std::string> kept;
  remove_temporaries_in_folder_of(path, opened, done, kept);
  if (const std::string file = FollowLinks(path); file != path)
    remove_temporaries_in_folder_of(file, opened, done, kept);
  std::ranges::sort(kept);
  return kept;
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

bool OutputFile::CreateTemporaryBeside(std::string_view path, const FileIdentity& read, mode_t mode,
                                       std::string& error) {
  std::string name;
  descriptor_ = create_marked_file(path, read, name);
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
