#include "reviewapp/finish_review.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "recordstore/octet_string.h"
#include "reviewapp/output_file.h"
#include "reviewapp/reviewapp_internal.h"
#include "reviewapp/rtf_reader.h"
#include "util/clock.h"
#include "util/yield.h"

namespace marc::reviewapp {
namespace {

constexpr std::string_view kCommentPlace = "\\f0\\par  \\f1";

// How long a finish waits for another program to let go of the opened file
// before it leaves the file as it is, by the steady clock, and how often it
// tries again meanwhile. A run of this program holds it for the few system
// calls of a replacement.
constexpr std::chrono::seconds kLockWait{1};
constexpr std::chrono::milliseconds kLockRetry{1};

// Why a file kept locked past that wait was left as it is.
constexpr std::string_view kFileInUse = "another program is using the file";

bool swapping_replacement = true;  // see SetSwappingReplacement

mode_t file_mode(std::string_view path) {
  struct stat status {};
  if (::stat(std::string(path).c_str(), &status) == 0) return status.st_mode & 07777;
  return 0644;
}

// Makes the renames and deletions in `path`'s folder last through a crash.
void sync_folder(std::string_view path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

std::string count_line(int count, std::string_view text) {
  return RightAligned10(count) + std::string(text);
}

// "The 3 record pairs not yet rated were", as the subject of a notice.
std::string remaining_pairs_subject(const ReviewOutputs& outputs) {
  std::string subject;
  if (outputs.unrated == 1) subject = "The record pair not yet rated";
  if (outputs.unrated > 1)
    subject = "The " + std::to_string(outputs.unrated) + " record pairs not yet rated";
  if (outputs.unpaired_line)
    subject += subject.empty() ? "The unpaired last line" : " and the unpaired last line";
  const bool one = outputs.unrated + (outputs.unpaired_line ? 1 : 0) == 1;
  return subject + (one ? " was" : " were");
}

// The folder part of `path` with its final "/"; "" for a bare name.
std::string folder_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? "" : std::string(path.substr(0, slash + 1));
}

std::string stamp_now() { return util::FormatTime(util::Now(), "yyyymmdd.hhnnss"); }

// Whether the remaining pairs are still under the name they were written to.
bool remainder_still_there(const ReviewOutputs& outputs) {
  if (outputs.remainder_hold) return outputs.remainder_hold->Names(outputs.remainder);
  struct stat status {};
  return ::stat(outputs.remainder.c_str(), &status) == 0;
}

// Renames `from` to `to` unless a file is there already.
bool rename_without_replacing(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// Renames `from` to `wanted`, or to the first free name after it (see
// FreeFileName), never over an existing file. "" on success, with the name
// taken in `taken`.
std::string rename_to_free_name(const std::string& from, std::string_view wanted,
                                std::string& taken) {
  std::string candidate(wanted);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    candidate = FreeFileName(candidate);
    if (rename_without_replacing(from, candidate)) {
      taken = candidate;
      return "";
    }
    // A file system that cannot rename without replacing can still link.
    if ((errno == EINVAL || errno == ENOSYS) && ::link(from.c_str(), candidate.c_str()) == 0) {
      ::unlink(from.c_str());
      taken = candidate;
      return "";
    }
    if (errno != EEXIST) break;  // another program took the name just now: try the next
  }
  return FileFailure("cannot create", candidate);
}

// A lock on the file that a path names, held from the last test of the
// opened file to its replacement or removal. Every finish of this program
// takes it there, so two runs finishing one file take turns, and each tests
// what the other left. A file system without locks leaves the file unlocked.
class OpenedFileLock {
 public:
  explicit OpenedFileLock(const std::string& path) {
    // The clock is read only once the lock has to be waited for.
    std::optional<util::MonotonicTime> first_retry;
    for (;;) {
      // Only a file is opened: no pipe or device, whose opening may wait or act.
      std::string refusal;
      descriptor_ = OpenRegularFile(path, refusal);
      if (descriptor_ < 0) return;
      const bool locked = ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0;
      if (!locked && errno != EWOULDBLOCK) return;  // no locks here: the file stays open, unlocked
      if (locked) {
        // The name may have been given another file while this one was locked.
        struct stat locked_file {};
        struct stat named {};
        if (::fstat(descriptor_, &locked_file) == 0 && ::stat(path.c_str(), &named) == 0 &&
            locked_file.st_dev == named.st_dev && locked_file.st_ino == named.st_ino)
          return;
      }
      ::close(descriptor_);
      descriptor_ = -1;
      const util::MonotonicTime now = util::MonotonicNow();
      if (!first_retry) first_retry = now;
      if (now - *first_retry >= kLockWait) break;
      if (!locked) std::this_thread::sleep_for(kLockRetry);
    }
    busy_ = true;
  }
  ~OpenedFileLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  OpenedFileLock(const OpenedFileLock&) = delete;
  OpenedFileLock& operator=(const OpenedFileLock&) = delete;

  // Whether another program kept the file locked all the while.
  bool Busy() const { return busy_; }

 private:
  int descriptor_ = -1;
  bool busy_ = false;
};

// What became of a replacement or a removal of the opened file.
enum class Outcome { kDone, kChanged, kFailed };

// kChanged when `path` no longer names the file `identity` describes, else
// kFailed with "<what> <path> (<reason>)" in `failure`.
Outcome changed_or_failed(std::string_view what, const std::string& path,
                          const FileIdentity& identity, std::string_view reason,
                          std::string& failure) {
  if (IdentifyFile(path) != identity) return Outcome::kChanged;
  failure = FileFailure(what, path, reason);
  return Outcome::kFailed;
}

// Swaps the files that `first` and `second` name, in one step.
bool swap_files(const std::string& first, const std::string& second) {
  return ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0;
}

// Whether a one-step rename that failed with `reason` gives way to the last
// test right before a plain rename or deletion: the file system lacks such
// renames, or the name they need is taken.
bool one_step_unavailable(int reason) {
  return reason == EINVAL || reason == ENOSYS || reason == EEXIST;
}

// Deletes `taken`, the file taken out of the place of `path`, once it was
// tested and found to be the file that was read (its inode `inode`). It is
// first given the name that says so: a program killed at the deletion
// leaves it under that name, for the next open of a file in its folder to
// remove (see RemoveTemporariesBeside). Under the name it had until the
// test, it would stay: it may hold what another program changed.
void delete_tested(const std::string& taken, const std::string& path, std::uint64_t inode) {
  const std::string tested = TestedNameBeside(path, inode);
  if (!tested.empty() && rename_without_replacing(taken, tested)) {
    ::unlink(tested.c_str());
    return;
  }
  ::unlink(taken.c_str());
}

// Puts the file `from` in place of the file `path` names, when that is still
// the file `identity` describes; `from` goes. The two files are swapped in
// one step, and the file taken out of `path` is tested after it: a change
// made up to that step cannot pass unseen. A changed file is swapped back,
// and `from` keeps the file it had. The reason of a failure in `failure`.
Outcome replace_if_unchanged(const std::string& from, const std::string& path,
                             const FileIdentity& identity, std::string& failure) {
  const OpenedFileLock lock(path);
  if (lock.Busy()) return changed_or_failed("cannot replace", path, identity, kFileInUse, failure);
  int reason = EINVAL;
  if (swapping_replacement) {
    // Killed from here until the file taken out is tested and named so, the
    // program leaves it under the temporary name of the remaining pairs,
    // which the next open leaves alone.
    if (swap_files(from, path)) {
      if (IdentifyFile(from) == identity) {
        delete_tested(from, path, identity.inode);
        return Outcome::kDone;
      }
      // Back, or, when another program took the name away meanwhile, to it.
      if (!swap_files(from, path) && !rename_without_replacing(from, path)) {
        failure = FileFailure("cannot put back", path);
        return Outcome::kFailed;
      }
      return Outcome::kChanged;
    }
    reason = errno;
  }
  if (one_step_unavailable(reason)) {
    if (IdentifyFile(path) != identity) return Outcome::kChanged;
    if (::rename(from.c_str(), path.c_str()) == 0) return Outcome::kDone;
    reason = errno;
  }
  return changed_or_failed("cannot replace", path, identity, std::strerror(reason), failure);
}

// Deletes the file `path` names, when that is still the file `identity`
// describes. It is moved aside in one step and tested there: a changed file
// is put back. A file already gone counts as deleted.
Outcome delete_if_unchanged(const std::string& path, const FileIdentity& identity,
                            std::string& failure) {
  const OpenedFileLock lock(path);
  if (lock.Busy()) return changed_or_failed("cannot delete", path, identity, kFileInUse, failure);
  // Named as a temporary file of its own: a program killed before it is
  // tested leaves it there, the name it was beside free, and the next open
  // leaves it alone (another program may have added pairs to it). The lock
  // keeps other runs from taking it for a leftover meanwhile.
  const std::string aside = TemporaryNameBeside(path, identity.inode, identity);
  int reason = EINVAL;
  if (swapping_replacement) {
    if (rename_without_replacing(path, aside)) {
      if (IdentifyFile(aside) == identity) {
        delete_tested(aside, path, identity.inode);
        return Outcome::kDone;
      }
      if (rename_without_replacing(aside, path)) return Outcome::kChanged;
      failure = FileFailure("cannot put back", path);
      return Outcome::kFailed;
    }
    reason = errno;
  }
  if (one_step_unavailable(reason)) {
    const std::optional<FileIdentity> now = IdentifyFile(path);
    if (!now && !NamesAnything(path)) return Outcome::kDone;
    if (now != identity) return Outcome::kChanged;
    if (::unlink(path.c_str()) == 0) return Outcome::kDone;
    reason = errno;
  }
  if (reason == ENOENT) return Outcome::kDone;
  return changed_or_failed("cannot delete", path, identity, std::strerror(reason), failure);
}

// The most symbolic links a chain may hold, as the system follows them.
constexpr int kMostLinksFollowed = 40;

// Whether the chain of symbolic links that begins at `link` ends at `file`,
// an absolute path free of links, while nothing is under that name: the
// chain leads nowhere, where the file was. False when `link` is no link.
bool leads_to_the_gone_file(const std::string& link, const std::string& file) {
  namespace fs = std::filesystem;
  if (NamesAnything(file)) return false;
  fs::path at(link);
  for (int step = 0; step < kMostLinksFollowed; ++step) {
    std::error_code error;
    const fs::path target = fs::read_symlink(at, error);
    if (error) return false;
    at = target.is_absolute() ? target : at.parent_path() / target;
    const fs::file_type type = fs::symlink_status(at, error).type();
    if (type == fs::file_type::symlink) continue;
    if (type != fs::file_type::not_found) return false;
    // The end of the chain names nothing: where it would be, free of links.
    const fs::path folder = fs::canonical(at.has_parent_path() ? at.parent_path() : ".", error);
    return !error && (folder / at.filename()).string() == file;
  }
  return false;
}

// Removes the symbolic link the opened file was opened through, once every
// pair was rated and the file is deleted, when it still leads to where that
// file was; "" when it is gone or stays, else what the reviewer must be told.
std::string remove_link(const OpenedFile& opened) {
  // Decided only now that the file is gone, after any wait for its lock: a
  // link made to lead elsewhere by then, or a file another program put under
  // its name, stays.
  if (!leads_to_the_gone_file(opened.link, opened.path)) return "";
  if (::unlink(opened.link.c_str()) == 0) {
    sync_folder(opened.link);
    return "";
  }
  const std::string failure = FileFailure("cannot delete", opened.link);
  return "Every record pair of " + opened.name + " was rated and the file it leads to, " +
         opened.path + ", was deleted, but the link could not be deleted (" + failure +
         "); it leads nowhere now and may be deleted by hand.";
}

// The pass over the pairs, with the three files it opens at their first need.
class ReviewWriter {
 public:
  ReviewWriter(const OpenedFile& opened, const ReviewSettings& settings)
      : opened_(opened), settings_(settings) {}

  bool Write(std::vector<ReviewPair>& pairs, ReviewOutputs& outputs, const FinishProgress& progress) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      if (progress) progress(static_cast<int>(i + 1));
      ReviewPair& pair = pairs[i];
      if (pair.Verdict == kVerdictOk) {
        if (!report_.IsOpen() && !open_report(true)) return false;
        if (const std::string line = ReportPairLine(pair); !line.empty() && !report_.Line(line, error_))
          return false;
        ++outputs.ok;
      } else if (pair.Verdict == kVerdictNotOk) {
        if (!review_.IsOpen() && !open_review()) return false;
        if (!review_.Line(ReviewFileBeforeLine(pair.BeforeRtf, pair.ReviewerComment), error_) ||
            !review_.Line(pair.AfterRtf, error_))
          return false;
        ++outputs.not_ok;
      } else if (pair.Verdict == kVerdictNone) {
        if (!remainder_.IsOpen() && !open_remainder(outputs)) return false;
        if (!remainder_.Line(pair.BeforeRtf, error_) || !remainder_.Line(pair.AfterRtf, error_))
          return false;
        ++outputs.unrated;
      }
    }
    // A last line without a partner stays the last line of the file.
    if (opened_.unpaired_line) {
      if (!remainder_.IsOpen() && !open_remainder(outputs)) return false;
      if (!remainder_.Line(*opened_.unpaired_line, error_)) return false;
      outputs.unpaired_line = true;
    }
    if (!report_.IsOpen() && !open_report(false)) return false;
    if (!report_.Line("", error_) || !report_.Line("Statistical report of review:", error_) ||
        !report_.Line("", error_) ||
        !report_.Line(count_line(outputs.ok, " declared successful conversions"), error_) ||
        !report_.Line(count_line(outputs.not_ok, " reported as unsuccessful conversions"), error_) ||
        !report_.Line(count_line(outputs.unrated, " remain to be reviewed"), error_))
      return false;
    if (!report_.Close(error_) || !review_.Close(error_) || !remainder_.Close(error_)) return false;
    outputs.report = report_.Path();
    outputs.review = review_.Path();
    outputs.remainder = remainder_.Path();
    outputs.remainder_hold = remainder_.Hold();
    return true;
  }

  const std::string& Error() const { return error_; }

  // Removes the files created so far, after a failure.
  void RemoveCreated() const {
    for (const OutputFile* file : {&report_, &review_, &remainder_}) file->Remove();
  }

 private:
  bool open_report(bool with_successes) {
    MakeReviewFileNames(!EmailConfigured(settings_), settings_, names_);
    if (!report_.CreateNew(names_.report, error_)) return false;
    if (!report_.Line("REVIEW OF: " + opened_.name, error_)) return false;
    if (!with_successes) return true;
    return report_.Line("", error_) && report_.Line("The following were identified as successes", error_);
  }

  bool open_review() {
    MakeReviewFileNames(!EmailConfigured(settings_), settings_, names_);
    return review_.CreateNew(names_.review, error_);
  }

  bool open_remainder(ReviewOutputs& outputs) {
    // Never into the opened file, nor over any other file: a file of its own
    // beside the opened one, which takes its place in one step once written.
    if (remainder_.CreateTemporaryBeside(opened_.path, opened_.identity.value_or(FileIdentity{}),
                                         file_mode(opened_.path), error_)) {
      outputs.remainder_beside = true;
      return true;
    }
    // Nothing can be written beside it: the opened file stays as it is, and
    // the remaining pairs go to the reports folder.
    outputs.beside_failure = std::exchange(error_, "");
    const std::string stamp = names_.stamp.empty() ? stamp_now() : names_.stamp;
    return remainder_.CreateNew(RemainingPairsName(settings_.Reports, opened_.name, stamp), error_);
  }

  const OpenedFile& opened_;
  const ReviewSettings& settings_;
  ReviewFileNames names_;
  OutputFile report_;
  OutputFile review_;
  OutputFile remainder_;
  std::string error_;
};

}  // namespace

bool SetSwappingReplacement(bool swap_first) {
  return std::exchange(swapping_replacement, swap_first);
}

void MakeReviewFileNames(bool not_configured, const ReviewSettings& settings,
                         ReviewFileNames& names) {
  if (!names.folder.empty()) return;
  names.stamp = util::FormatTime(util::Now(), "yyyymmdd.hhnnss");
  if (not_configured) {
    names.folder = settings.Reports;
    names.report = names.folder + "RdaBeforeAndAfter." + names.stamp + ".Report.txt";
    names.review = names.folder + "RdaBeforeAndAfter." + names.stamp + ".Review.bna";
  } else {
    names.folder = settings.ScratchFolder;
    names.report = names.folder + "Successes.$$$";
    names.review = names.folder + "Attachment." + names.stamp + ".bna";
  }
}

std::string RemainingPairsName(std::string_view folder, std::string_view bna_file_name,
                               std::string_view stamp) {
  std::string_view stem = bna_file_name;
  if (stem.size() > 4 && stem.substr(stem.size() - 4) == ".bna") stem.remove_suffix(4);
  return std::string(folder) + std::string(stem) + ".Remaining." + std::string(stamp) + ".bna";
}

std::optional<FileIdentity> IdentifyFile(std::string_view path) {
  struct stat status {};
  if (::lstat(std::string(path).c_str(), &status) != 0 || S_ISLNK(status.st_mode))
    return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino),
                      static_cast<std::int64_t>(status.st_size),
                      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                          static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

std::string FollowLinks(std::string_view path) {
  std::error_code error;
  if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::symlink)
    return std::string(path);
  std::filesystem::path file = std::filesystem::canonical(path, error);
  return error ? std::string(path) : file.string();
}

std::string FreeFileName(std::string_view name) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::path(name), error) && !error) return std::string(name);
  const std::size_t slash = name.rfind('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < start) dot = name.size();
  for (int number = 2;; ++number) {
    std::string candidate = std::string(name.substr(0, dot)) + "-" + std::to_string(number) +
                            std::string(name.substr(dot));
    if (!std::filesystem::exists(std::filesystem::path(candidate), error)) return candidate;
  }
}

std::string ReviewFileBeforeLine(std::string_view before_rtf, std::string_view comment) {
  const std::size_t at = FindText(before_rtf, kCommentPlace);
  if (at == std::string_view::npos) return std::string(before_rtf);
  return recordstore::SafeStuff(
      before_rtf, static_cast<std::int64_t>(at + 1), 0,
      "\\par\\b1 REVIEWER COMMENT: " + RtfEscape(comment) + "\\b0");
}

std::string ReportPairLine(const ReviewPair& pair) {
  if (pair.Lccn.empty() && pair.ControlNumber.empty()) return "";
  std::string line = pair.RecordKind;
  if (!pair.Lccn.empty()) line += "\t" + pair.Lccn;
  if (!pair.ControlNumber.empty()) line += "\t" + pair.ControlNumber;
  return line;
}

std::string WriteReviewFiles(std::vector<ReviewPair>& pairs, const OpenedFile& opened,
                             const ReviewSettings& settings, ReviewOutputs& outputs,
                             const FinishProgress& progress) {
  outputs = ReviewOutputs{};
  ReviewWriter writer(opened, settings);
  if (writer.Write(pairs, outputs, progress)) return "";
  writer.RemoveCreated();
  outputs = ReviewOutputs{};
  return writer.Error();
}

Placement PlaceRemainingPairs(const OpenedFile& opened, const ReviewOutputs& outputs) {
  // Only the file that was read may be replaced or deleted: pairs another
  // program added to it, or a file it put in its place, must survive.
  const bool same_file = opened.identity && IdentifyFile(opened.path) == opened.identity;
  const std::string changed = "The file " + opened.name +
                              " was changed or removed by another program while it was open, so "
                              "it was left as it is.";
  std::string failure;
  if (outputs.remainder.empty()) {
    const Outcome deleted =
        same_file ? delete_if_unchanged(opened.path, *opened.identity, failure) : Outcome::kChanged;
    if (deleted == Outcome::kChanged)
      return {"", changed + " Every record pair read from it was rated."};
    if (deleted == Outcome::kFailed)
      return {"", "Every record pair of " + opened.name + " was rated, but the file could not be "
                  "deleted (" + failure + "); it still holds every pair and may be deleted by hand."};
    sync_folder(opened.path);
    // A link the file was opened through would lead nowhere now, and goes with it.
    if (!opened.link.empty()) return {"", remove_link(opened)};
    return {};
  }
  const std::string subject = remaining_pairs_subject(outputs);
  if (!outputs.remainder_beside) {
    // The folder of the file that was read, which a link opened may not share.
    const std::string whose =
        opened.link.empty() ? opened.name
                            : std::filesystem::path(opened.path).filename().string() +
                                  ", the file " + opened.name + " leads to,";
    return {"", "The folder of " + whose + " cannot be written (" + outputs.beside_failure +
                    "), so the file was left as it is. " + subject + " written to " +
                    std::filesystem::absolute(outputs.remainder).string() + "."};
  }

  std::string why = changed;
  if (same_file) {
    util::YieldToEvents();
    // Nothing runs from here until the opened file holds the remaining pairs
    // or is found changed: the window's events were let through before.
    const Outcome replaced =
        remainder_still_there(outputs)
            ? replace_if_unchanged(outputs.remainder, opened.path, *opened.identity, failure)
            : Outcome::kFailed;  // said below
    if (replaced == Outcome::kDone) {
      sync_folder(opened.path);
      return {};
    }
    if (replaced == Outcome::kFailed)
      why = "The file " + opened.name + " could not be replaced (" + failure +
            "), so it was left as it is.";
  }
  // The program's own runs leave a held file alone; another program need not.
  if (!remainder_still_there(outputs))
    return {"the temporary file " + outputs.remainder + ", which held the remaining pairs, was "
            "removed or replaced by another program before it could take the place of " +
                opened.name,
            ""};
  // The remaining pairs stay beside the opened file, under a name of their own.
  std::string kept;
  const std::string error = rename_to_free_name(
      outputs.remainder, RemainingPairsName(folder_of(opened.path), opened.name, stamp_now()), kept);
  if (!error.empty()) {
    RemoveOutputFile(outputs.remainder, outputs.remainder_hold.get());
    return {error, ""};
  }
  sync_folder(kept);
  return {"", why + " " + subject + " written to " + std::filesystem::absolute(kept).string() + "."};
}

void DiscardReviewFiles(const ReviewOutputs& outputs) {
  for (const std::string* path : {&outputs.report, &outputs.review})
    if (!path->empty()) RemoveOutputFile(*path, nullptr);
  if (!outputs.remainder.empty())
    RemoveOutputFile(outputs.remainder, outputs.remainder_hold.get());
}

}  // namespace marc::reviewapp
