#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reviewapp/pair_table.h"
#include "reviewapp/settings.h"

// The end of a review: the report of the pairs found correct, the review file
// of the pairs found wrong with their comments, and the pairs not yet rated,
// which take the place of the opened file.
namespace marc::reviewapp {

// The names of the report and the review file of one finish.
struct ReviewFileNames {
  std::string folder;
  std::string stamp;
  std::string report;
  std::string review;
};

// Makes the names when `names.folder` is empty, else leaves them. Without
// e-mail (`not_configured`): in the Reports folder,
// "RdaBeforeAndAfter.<stamp>.Report.txt" and "...Review.bna"; with e-mail: in
// the scratch folder, "Successes.$$$" and "Attachment.<stamp>.bna". The stamp
// is the clock's "yyyymmdd.hhnnss". The folder is a prefix, joined as it is.
void MakeReviewFileNames(bool not_configured, const ReviewSettings& settings,
                         ReviewFileNames& names);

// `bna_path` with its last three characters replaced by "$$$".
std::string RemainderFileName(std::string_view bna_path);

// `name`, or when a file of that name exists the first free name with "-2",
// "-3" and so on put before the extension ("A.Report-2.txt").
std::string FreeFileName(std::string_view name);

// `before_rtf` with "\par\b1 REVIEWER COMMENT: ", the comment escaped for RTF,
// and "\b0" put in front of the first "\f0\par  \f1"; unchanged without it.
std::string ReviewFileBeforeLine(std::string_view before_rtf, std::string_view comment);

// The report's line for a pair voted OK: record kind, LCCN and control
// number joined by TABs, an empty one left out with its TAB; "" when both
// numbers are empty.
std::string ReportPairLine(const ReviewPair& pair);

// What a finish wrote.
struct ReviewOutputs {
  std::string report;     // the report's name
  std::string review;     // the review file's name; "" when no pair is Not OK
  std::string remainder;  // the unrated pairs, not yet in place; "" when every pair is rated
  int ok = 0;
  int not_ok = 0;
  int unrated = 0;
};

// Called before each pair of the pass, with its number.
using FinishProgress = std::function<void(int)>;

// Writes the report, the review file and the remaining pairs of `pairs`, each
// flushed to disk, every line as it was read (the font-size setting only ever
// changes the copy shown in the panes). "" on success, else what failed; then
// nothing this call created is left on disk.
std::string WriteReviewFiles(std::vector<ReviewPair>& pairs, std::string_view bna_path,
                             std::string_view bna_file_name, const ReviewSettings& settings,
                             ReviewOutputs& outputs, const FinishProgress& progress);

// Puts the remaining pairs in place of the opened file in one step (a rename
// over it), or deletes the opened file when every pair was rated. "" on
// success, else what failed; the opened file is then as it was.
std::string ReplaceOpenedFile(std::string_view bna_path, const ReviewOutputs& outputs);

// Removes the files a finish wrote, when it cannot complete.
void DiscardReviewFiles(const ReviewOutputs& outputs);

}  // namespace marc::reviewapp
