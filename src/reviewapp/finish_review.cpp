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

// The pass over the pairs, with the three files it opens at their first need.
class ReviewWriter {
 public:
  ReviewWriter(std::string_view bna_path, std::string_view bna_file_name,
               const ReviewSettings& settings)
      : bna_path_(bna_path), bna_file_name_(bna_file_name), settings_(settings) {}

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
        if (!remainder_.IsOpen() && !open_remainder()) return false;
        if (!remainder_.Line(pair.BeforeRtf, error_) || !remainder_.Line(pair.AfterRtf, error_))
          return false;
        ++outputs.unrated;
      }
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
    return true;
  }

  const std::string& Error() const { return error_; }

  // The files created so far, for removal after a failure.
  std::vector<std::string> Created() const {
    std::vector<std::string> created;
    for (const OutputFile* file : {&report_, &review_, &remainder_})
      if (file->IsOpen()) created.push_back(file->Path());
    return created;
  }

 private:
  bool open_report(bool with_successes) {
    MakeReviewFileNames(!EmailConfigured(settings_), settings_, names_);
    if (!report_.CreateNew(names_.report, error_)) return false;
    if (!report_.Line("REVIEW OF: " + bna_file_name_, error_)) return false;
    if (!with_successes) return true;
    return report_.Line("", error_) && report_.Line("The following were identified as successes", error_);
  }

  bool open_review() {
    MakeReviewFileNames(!EmailConfigured(settings_), settings_, names_);
    return review_.CreateNew(names_.review, error_);
  }

  bool open_remainder() {
    const std::string name = RemainderFileName(bna_path_);
    const mode_t mode = file_mode(bna_path_);
    // Never write into the opened file itself: it must stay whole until the
    // remaining pairs are safely on disk.
    if (name == bna_path_) return remainder_.CreateTemporaryBeside(bna_path_, mode, error_);
    return remainder_.Replace(name, mode, error_);
  }

  std::string bna_path_;
  std::string bna_file_name_;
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

std::string RemainderFileName(std::string_view bna_path) {
  return std::string(bna_path.substr(0, bna_path.size() - std::min<std::size_t>(3, bna_path.size()))) +
         "$$$";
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

std::string WriteReviewFiles(std::vector<ReviewPair>& pairs, std::string_view bna_path,
                             std::string_view bna_file_name, const ReviewSettings& settings,
                             ReviewOutputs& outputs, const FinishProgress& progress) {
  outputs = ReviewOutputs{};
  ReviewWriter writer(bna_path, bna_file_name, settings);
  if (writer.Write(pairs, outputs, progress)) return "";
  for (const std::string& path : writer.Created()) ::unlink(path.c_str());
  outputs = ReviewOutputs{};
  return writer.Error();
}

std::string ReplaceOpenedFile(std::string_view bna_path, const ReviewOutputs& outputs) {
  const std::string opened(bna_path);
  if (!outputs.remainder.empty()) {
    util::YieldToEvents();
    // One step: the opened file has either all its pairs or the remaining ones.
    if (::rename(outputs.remainder.c_str(), opened.c_str()) != 0) {
      std::string error = FileFailure("cannot replace", opened);
      ::unlink(outputs.remainder.c_str());
      return error;
    }
  } else if (::unlink(opened.c_str()) != 0 && errno != ENOENT) {
    return FileFailure("cannot delete", opened);
  }
  sync_folder(opened);
  return "";
}

void DiscardReviewFiles(const ReviewOutputs& outputs) {
  for (const std::string* path : {&outputs.report, &outputs.review, &outputs.remainder})
    if (!path->empty()) ::unlink(path->c_str());
}

}  // namespace marc::reviewapp
