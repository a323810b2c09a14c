#include "reviewapp/finish_review.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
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

// Renames `from` to `wanted`, or to the first free name after it (see
// FreeFileName), never over an existing file. "" on success, with the name
// taken in `taken`.
std::string rename_to_free_name(const std::string& from, std::string_view wanted,
                                std::string& taken) {
  std::string candidate(wanted);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    candidate = FreeFileName(candidate);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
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
    if (remainder_.CreateTemporaryBeside(opened_.path, file_mode(opened_.path), error_)) {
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
  if (::stat(std::string(path).c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino),
                      static_cast<std::int64_t>(status.st_size),
                      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                          static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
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
  if (outputs.remainder.empty()) {
    if (!same_file) return {"", changed + " Every record pair read from it was rated."};
    if (::unlink(opened.path.c_str()) != 0 && errno != ENOENT)
      return {"", "Every record pair of " + opened.name + " was rated, but the file could not be "
                  "deleted (" + FileFailure("cannot delete", opened.path) +
                  "); it still holds every pair and may be deleted by hand."};
    sync_folder(opened.path);
    return {};
  }
  const std::string subject = remaining_pairs_subject(outputs);
  if (!outputs.remainder_beside)
    return {"", "The folder of " + opened.name + " cannot be written (" + outputs.beside_failure +
                    "), so the file was left as it is. " + subject + " written to " +
                    std::filesystem::absolute(outputs.remainder).string() + "."};

  std::string why = changed;
  if (same_file) {
    util::YieldToEvents();
    // One step: the opened file has either all its pairs or the remaining ones.
    if (remainder_still_there(outputs) &&
        ::rename(outputs.remainder.c_str(), opened.path.c_str()) == 0) {
      sync_folder(opened.path);
      return {};
    }
    why = "The file " + opened.name + " could not be replaced (" +
          FileFailure("cannot replace", opened.path) + "), so it was left as it is.";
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
