#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reviewapp/pair_table.h"
#include "reviewapp/settings.h"

// The end of a review: the report of the pairs found correct, the review file
// of the pairs found wrong with their comments, and the pairs not yet rated,
// which take the place of the opened file.
namespace marc::reviewapp {

class TemporaryHold;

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

// The name of a file that keeps the remaining pairs when they cannot take
// the opened file's place: `folder` (a prefix, joined as it is), the opened
// file's name without a final ".bna", ".Remaining.", `stamp` and ".bna".
std::string RemainingPairsName(std::string_view folder, std::string_view bna_file_name,
                               std::string_view stamp);

// What identifies the opened file as it was read. Pairs appended to it, a
// rewrite, or another file put in its place give another identity.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file at `path` itself; nothing when there is none, or
// when `path` names a symbolic link: a link is never the file that was read,
// whatever it leads to.
std::optional<FileIdentity> IdentifyFile(std::string_view path);

// The file `path` leads to: `path` itself unless it names a symbolic link;
// for a link, the absolute path, free of links, of the file at the end of
// its chain of links; `path` itself when that chain leads nowhere (a link
// to nothing, or a loop of links).
std::string FollowLinks(std::string_view path);

// The before-and-after file whose review ends.
struct OpenedFile {
  // The file that was read: the path chosen with its links followed (see
  // FollowLinks). That file, never a link to it, takes the remaining pairs.
  std::string path;
  std::string name;                           // the part of the path chosen after its last "/"
  std::optional<FileIdentity> identity;       // as it was when it was read
  std::optional<std::string> unpaired_line;   // a last line without a partner
  // The path chosen, when it is a symbolic link to `path`; "" otherwise. The
  // link stays when the remaining pairs take the file's place, and goes
  // with the file when every pair was rated, unless it leads elsewhere, or
  // something is under the file's name again, once the file is deleted.
  std::string link;
};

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
  // The pairs not yet rated and an unpaired last line; "" when there are none.
  std::string remainder;
  // The remainder is a temporary file beside the opened file, to take its
  // place; otherwise the opened file's folder cannot be written, and the
  // remainder is in the reports folder under a name of its own.
  bool remainder_beside = false;
  // The finish's hold on that temporary file, kept until it has taken the
  // opened file's place: no other run of the program takes it for a leftover.
  std::shared_ptr<const TemporaryHold> remainder_hold;
  std::string beside_failure;  // why no file could be made beside the opened file
  int ok = 0;
  int not_ok = 0;
  int unrated = 0;
  bool unpaired_line = false;
};

// Called before each pair of the pass, with its number.
using FinishProgress = std::function<void(int)>;

// Writes the report, the review file and the remaining pairs of `pairs` (with
// the opened file's unpaired last line, when it has one), each flushed to
// disk, every line as it was read (the font-size setting only ever changes the
// copy shown in the panes). "" on success, else what failed; then nothing this
// call created is left on disk.
std::string WriteReviewFiles(std::vector<ReviewPair>& pairs, const OpenedFile& opened,
                             const ReviewSettings& settings, ReviewOutputs& outputs,
                             const FinishProgress& progress);

// How the end of a review left the opened file.
struct Placement {
  // "" unless the remaining pairs could not be kept anywhere; the opened file
  // is then as it was, and the remainder is gone.
  std::string error;
  // What the reviewer must be told: that the opened file was left as it is,
  // why, and where the remaining pairs went. "" when all went as usual.
  std::string notice;
};

// Puts the remaining pairs in place of the opened file in one step (their
// file and the opened one swap names), or deletes the opened file when every
// pair was rated. When the opened file is no longer the one that was read,
// it is left alone, and the remaining pairs keep a name of their own beside
// it. The last test of the opened file comes once that step has taken it out
// of its place, so no change made until then passes unseen; a changed file
// is put back. Every run of the program locks the file for that step, so two
// runs finishing one file take turns; a file that another program keeps
// locked for a second (by the steady clock, see util::MonotonicNow) is left
// as it is, and the notice says that another program is using it. When
// another program took their temporary file away meanwhile, the error says
// so.
Placement PlaceRemainingPairs(const OpenedFile& opened, const ReviewOutputs& outputs);

// Removes the files a finish wrote, when it cannot complete; a temporary
// file that another program took away is not looked for under its name.
void DiscardReviewFiles(const ReviewOutputs& outputs);

}  // namespace marc::reviewapp
