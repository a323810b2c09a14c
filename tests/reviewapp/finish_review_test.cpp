#include "reviewapp/finish_review.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "file_faults.h"
#include "reviewapp/output_file.h"
#include "reviewapp/rtf_reader.h"
#include "support/test_support.h"

namespace marc::reviewapp {
namespace {

using marc::testing::FileNamesIn;
using marc::testing::FixedClock;
using marc::testing::ReadFileBytes;
using marc::testing::ScopedYieldHook;
using marc::testing::SteppingClock;
using marc::testing::TempDir;
using marc::testing::WriteFileBytes;

constexpr util::LocalTime kNoon{2024, 3, 7, 9, 5, 3};

TEST(MakeReviewFileNames, WithoutAndWithEmail) {
  FixedClock clock(kNoon);
  ReviewSettings settings;
  settings.Reports = "/home/ann/reports/";
  settings.ScratchFolder = "/tmp/scratch";

  ReviewFileNames plain;
  MakeReviewFileNames(true, settings, plain);
  EXPECT_EQ(plain.folder, "/home/ann/reports/");
  EXPECT_EQ(plain.stamp, "20240307.090503");
  EXPECT_EQ(plain.report, "/home/ann/reports/RdaBeforeAndAfter.20240307.090503.Report.txt");
  EXPECT_EQ(plain.review, "/home/ann/reports/RdaBeforeAndAfter.20240307.090503.Review.bna");

  ReviewFileNames mailed;
  MakeReviewFileNames(false, settings, mailed);
  EXPECT_EQ(mailed.folder, "/tmp/scratch");
  EXPECT_EQ(mailed.report, "/tmp/scratchSuccesses.$$$");  // the folder is a prefix only
  EXPECT_EQ(mailed.review, "/tmp/scratchAttachment.20240307.090503.bna");

  // Made once: a later call with a folder in place changes nothing.
  clock.Set({2024, 3, 7, 9, 5, 4});
  MakeReviewFileNames(true, settings, plain);
  EXPECT_EQ(plain.stamp, "20240307.090503");

  // An empty Reports folder means the current folder, names made afresh.
  settings.Reports = "";
  ReviewFileNames here;
  MakeReviewFileNames(true, settings, here);
  EXPECT_EQ(here.report, "RdaBeforeAndAfter.20240307.090504.Report.txt");
  clock.Set({2024, 3, 7, 9, 5, 5});
  MakeReviewFileNames(true, settings, here);
  EXPECT_EQ(here.review, "RdaBeforeAndAfter.20240307.090505.Review.bna");
}

TEST(RemainingPairsName, StemRemainingStampBna) {
  struct Case {
    const char* folder;
    const char* name;
    const char* want;
  };
  const Case kCases[] = {
      {"/data/", "Batch 12.bna", "/data/Batch 12.Remaining.20240307.090503.bna"},
      {"/data/", "ab", "/data/ab.Remaining.20240307.090503.bna"},
      {"", "x.BNA", "x.BNA.Remaining.20240307.090503.bna"},
      {"/r/", ".bna", "/r/.bna.Remaining.20240307.090503.bna"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RemainingPairsName(c.folder, c.name, "20240307.090503"), c.want);
  }
}

TEST(FreeFileName, SuffixBeforeTheExtension) {
  TempDir dir;
  const std::string report = (dir.path() / "R.20240307.090503.Report.txt").string();
  EXPECT_EQ(FreeFileName(report), report);
  WriteFileBytes(report, "x");
  EXPECT_EQ(FreeFileName(report), (dir.path() / "R.20240307.090503.Report-2.txt").string());
  WriteFileBytes(dir.path() / "R.20240307.090503.Report-2.txt", "x");
  EXPECT_EQ(FreeFileName(report), (dir.path() / "R.20240307.090503.Report-3.txt").string());
  const std::string successes = (dir.path() / "Successes.$$$").string();
  WriteFileBytes(successes, "x");
  EXPECT_EQ(FreeFileName(successes), (dir.path() / "Successes-2.$$$").string());
}

TEST(ReviewFileBeforeLine, CommentGoesBeforeTheFirstFieldEscaped) {
  EXPECT_EQ(ReviewFileBeforeLine(R"(x\par Type: a\f0\par  \f1 001 \f0 1\f0\par  \f1 2)", "Wrong 264"),
            R"(x\par Type: a\par\b1 REVIEWER COMMENT: Wrong 264\b0\f0\par  \f1 001 \f0 1\f0\par  \f1 2)");
  // Backslash, braces and letters beyond ASCII in the record RTF vocabulary.
  EXPECT_EQ(ReviewFileBeforeLine(R"(a\f0\par  \f1 b)", "C:\\x {ok} M\xC3\xBCller \xE5\xB7\x9D"),
            R"(a\par\b1 REVIEWER COMMENT: C:\u92?x \u123?ok\u125? M\u252?ller \u24029?\b0\f0\par  \f1 b)");
  EXPECT_EQ(ReviewFileBeforeLine(R"(no place\par  \f1 b)", "lost"), R"(no place\par  \f1 b)");
}

TEST(ReportPairLine, NumbersJoinedByTabs) {
  ReviewPair pair;
  pair.RecordKind = "A";
  EXPECT_EQ(ReportPairLine(pair), "");
  pair.Lccn = "n  79021234 ";
  EXPECT_EQ(ReportPairLine(pair), "A\tn  79021234 ");
  pair.ControlNumber = "n  79021234";
  EXPECT_EQ(ReportPairLine(pair), "A\tn  79021234 \tn  79021234");
  pair.Lccn = "";
  EXPECT_EQ(ReportPairLine(pair), "A\tn  79021234");
}

ReviewPair pair_of(const char* before, const char* after, int verdict) {
  ReviewPair pair = MakeReviewPair(before, after);
  pair.Verdict = verdict;
  return pair;
}

OpenedFile opened_file(const std::string& path, const char* name) {
  return OpenedFile{path, name, IdentifyFile(path), std::nullopt, ""};
}

TEST(WriteReviewFiles, DyingBeforeTheRenameLeavesTheOpenedFileWhole) {
  TempDir dir;
  FixedClock clock(kNoon);
  const std::string opened = (dir.path() / "batch.bna").string();
  const std::string original = "b1\r\na1\r\nb2\r\na2\r\nb3\r\na3\r\n";
  WriteFileBytes(opened, original);
  std::vector<ReviewPair> pairs{pair_of("b1", "a1", kVerdictOk), pair_of("b2", "a2", kVerdictNone),
                                pair_of("b3", "a3", kVerdictNone)};
  ReviewSettings settings;
  settings.Reports = dir.path().string() + "/";
  ReviewOutputs outputs;
  const OpenedFile file = opened_file(opened, "batch.bna");
  ASSERT_EQ(WriteReviewFiles(pairs, file, settings, outputs, {}), "");
  EXPECT_TRUE(outputs.remainder_beside);
  EXPECT_EQ(std::filesystem::path(outputs.remainder).parent_path(), dir.path());
  EXPECT_NE(outputs.remainder, opened);
  // The program dies here: the opened file still holds every pair.
  EXPECT_EQ(ReadFileBytes(opened), original);
  EXPECT_EQ(ReadFileBytes(outputs.remainder), "b2\r\na2\r\nb3\r\na3\r\n");

  const Placement placement = PlaceRemainingPairs(file, outputs);
  EXPECT_EQ(placement.error, "");
  EXPECT_EQ(placement.notice, "");
  EXPECT_EQ(ReadFileBytes(opened), "b2\r\na2\r\nb3\r\na3\r\n");
  EXPECT_EQ(FileNamesIn(dir.path()),
            (std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt", "batch.bna"}));
}

TEST(WriteReviewFiles, OpenedFileNamedLikeItsRemainder) {
  TempDir dir;
  const std::string opened = (dir.path() / "left.$$$").string();
  WriteFileBytes(opened, "b1\r\na1\r\nb2\r\na2\r\n");
  std::vector<ReviewPair> pairs{pair_of("b1", "a1", kVerdictOk), pair_of("b2", "a2", kVerdictNone)};
  ReviewSettings settings;
  settings.Reports = dir.path().string() + "/";
  ReviewOutputs outputs;
  const OpenedFile file = opened_file(opened, "left.$$$");
  ASSERT_EQ(WriteReviewFiles(pairs, file, settings, outputs, {}), "");
  EXPECT_NE(outputs.remainder, opened);
  EXPECT_EQ(ReadFileBytes(opened), "b1\r\na1\r\nb2\r\na2\r\n");
  EXPECT_EQ(PlaceRemainingPairs(file, outputs).error, "");
  EXPECT_EQ(ReadFileBytes(opened), "b2\r\na2\r\n");
}

// "batch.bna" in `dir` with three pairs, the first voted OK and the other two
// `rest`, and its review files, written to `dir`; the opened file.
OpenedFile batch_review_written(const TempDir& dir, int rest, ReviewOutputs& outputs) {
  const std::string opened = (dir.path() / "batch.bna").string();
  WriteFileBytes(opened, "b1\r\na1\r\nb2\r\na2\r\nb3\r\na3\r\n");
  std::vector<ReviewPair> pairs{pair_of("b1", "a1", kVerdictOk), pair_of("b2", "a2", rest),
                                pair_of("b3", "a3", rest)};
  ReviewSettings settings;
  settings.Reports = dir.path().string() + "/";
  OpenedFile file = opened_file(opened, "batch.bna");
  EXPECT_EQ(WriteReviewFiles(pairs, file, settings, outputs, {}), "");
  return file;
}

// What the finish says of batch.bna found changed, its two pairs not rated
// written to `remaining`.
std::string batch_changed_notice(const std::string& remaining) {
  return "The file batch.bna was changed or removed by another program while it was open, so it "
         "was left as it is. The 2 record pairs not yet rated were written to " + remaining + ".";
}

// Another run of the program holds the opened file locked while it puts its
// own remaining pairs in the file's place: the finish waits for it, finds the
// file changed, and keeps its remaining pairs beside it.
TEST(PlaceRemainingPairs, WaitsForAnotherRunReplacingTheFile) {
  TempDir dir;
  FixedClock clock(kNoon);
  ReviewOutputs outputs;
  const OpenedFile file = batch_review_written(dir, kVerdictNone, outputs);
  const std::string& opened = file.path;
  const int other_run = ::open(opened.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other_run, 0);
  ASSERT_EQ(::flock(other_run, LOCK_EX), 0);
  std::thread replace([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    WriteFileBytes(dir.path() / "other run", "b1\r\na1\r\nb3\r\na3\r\n");
    std::filesystem::rename(dir.path() / "other run", opened);
    ::close(other_run);
  });
  const Placement placement = PlaceRemainingPairs(file, outputs);
  replace.join();
  const std::string remaining = (dir.path() / "batch.Remaining.20240307.090503.bna").string();
  EXPECT_EQ(placement.error, "");
  EXPECT_EQ(placement.notice, batch_changed_notice(remaining));
  EXPECT_EQ(ReadFileBytes(opened), "b1\r\na1\r\nb3\r\na3\r\n");
  ASSERT_TRUE(std::filesystem::exists(remaining));
  EXPECT_EQ(ReadFileBytes(remaining), "b2\r\na2\r\nb3\r\na3\r\n");
  EXPECT_EQ(FileNamesIn(dir.path()),
            (std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt",
                                      "batch.Remaining.20240307.090503.bna", "batch.bna"}));
}

// Another program removes the opened file while the finish lets the window's
// events through, just before the replacement: the file stays removed, and
// the remaining pairs keep a name of their own beside it.
TEST(PlaceRemainingPairs, FileRemovedJustBeforeTheReplacementStaysRemoved) {
  TempDir dir;
  FixedClock clock(kNoon);
  ReviewOutputs outputs;
  const OpenedFile file = batch_review_written(dir, kVerdictNone, outputs);
  Placement placement;
  {
    const ScopedYieldHook another_program([&] { std::filesystem::remove(file.path); });
    placement = PlaceRemainingPairs(file, outputs);
  }
  const std::string remaining = (dir.path() / "batch.Remaining.20240307.090503.bna").string();
  EXPECT_EQ(placement.error, "");
  EXPECT_EQ(placement.notice, batch_changed_notice(remaining));
  EXPECT_EQ(FileNamesIn(dir.path()),
            (std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt",
                                      "batch.Remaining.20240307.090503.bna"}));
  EXPECT_EQ(ReadFileBytes(remaining), "b2\r\na2\r\nb3\r\na3\r\n");
}

// Another program keeps the opened file locked: after a while the finish
// leaves it as it is, and says that another program is using it. (The wait
// is counted by a clock that moves a quarter of a second at each reading.)
TEST(PlaceRemainingPairs, FileKeptLockedIsLeftAsItIs) {
  struct Case {
    const char* name;
    int verdict;  // of the second and third pair
    const char* notice;  // after the path of the opened file
    std::vector<std::string> left;
  };
  const Case kCases[] = {
      {"pairs remain", kVerdictNone,
       " (another program is using the file)), so it was left as it is. The 2 record pairs not "
       "yet rated were written to ",
       {"RdaBeforeAndAfter.20240307.090503.Report.txt", "batch.Remaining.20240307.090503.bna",
        "batch.bna"}},
      {"every pair rated", kVerdictOk,
       " (another program is using the file)); it still holds every pair and may be deleted by "
       "hand.",
       {"RdaBeforeAndAfter.20240307.090503.Report.txt", "batch.bna"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FixedClock clock(kNoon);
    const SteppingClock quarter_seconds(std::chrono::milliseconds(250));
    ReviewOutputs outputs;
    const OpenedFile file = batch_review_written(dir, c.verdict, outputs);
    const std::string& opened = file.path;

    const int other_program = ::open(opened.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other_program, 0);
    ASSERT_EQ(::flock(other_program, LOCK_EX), 0);
    const Placement placement = PlaceRemainingPairs(file, outputs);
    ::close(other_program);
    const std::string remaining = (dir.path() / "batch.Remaining.20240307.090503.bna").string();
    EXPECT_EQ(placement.error, "");
    EXPECT_EQ(placement.notice,
              c.verdict == kVerdictNone
                  ? "The file batch.bna could not be replaced (cannot replace " + opened +
                        c.notice + remaining + "."
                  : "Every record pair of batch.bna was rated, but the file could not be deleted "
                    "(cannot delete " + opened + c.notice);
    EXPECT_EQ(ReadFileBytes(opened), "b1\r\na1\r\nb2\r\na2\r\nb3\r\na3\r\n");
    EXPECT_EQ(FileNamesIn(dir.path()), c.left);
  }
}

// Puts `source` in place of the steady clock for the lifetime of the object.
class ScopedMonotonicSource {
 public:
  explicit ScopedMonotonicSource(util::MonotonicSource source)
      : previous_(util::SetMonotonicSource(std::move(source))) {}
  ~ScopedMonotonicSource() { util::SetMonotonicSource(std::move(previous_)); }
  ScopedMonotonicSource(const ScopedMonotonicSource&) = delete;
  ScopedMonotonicSource& operator=(const ScopedMonotonicSource&) = delete;

 private:
  util::MonotonicSource previous_;
};

// PlaceRemainingPairs for `file` while another program keeps it locked, by
// a clock that moves 100 ms at each reading, until the clock shows
// `let_go_at` since the first refusal. At each reading `meanwhile`, when
// set, is called with the time the clock shows since then.
Placement place_while_locked(const OpenedFile& file, const ReviewOutputs& outputs,
                             std::chrono::milliseconds let_go_at,
                             const std::function<void(std::chrono::milliseconds)>& meanwhile = {}) {
  int other_program = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(other_program, 0);
  EXPECT_EQ(::flock(other_program, LOCK_EX), 0);
  std::optional<util::MonotonicTime> first;
  util::MonotonicTime now{};
  Placement placement;
  {
    const ScopedMonotonicSource tenths([&] {
      now += std::chrono::milliseconds(100);
      if (!first) first = now;
      const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now - *first);
      if (meanwhile) meanwhile(since);
      if (other_program >= 0 && since >= let_go_at) {
        ::close(other_program);
        other_program = -1;
      }
      return now;
    });
    placement = PlaceRemainingPairs(file, outputs);
  }
  if (other_program >= 0) ::close(other_program);
  return placement;
}

// The finish waits one second by the steady clock for another program to
// let go of the opened file, however many tries that takes: a lock let go
// of when the clock shows 0.9 s since the first refusal is waited for, one
// kept until it shows 1 s is not. The clock moves 100 ms at each reading.
TEST(PlaceRemainingPairs, WaitsOneSecondByTheClockForALockedFile) {
  struct Case {
    const char* name;
    int let_go_at_ms;  // by the clock, after the first refusal
    bool replaced;
  };
  const Case kCases[] = {
      {"let go of at 0.9 s", 900, true},
      {"kept for 1 s", 1000, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FixedClock clock(kNoon);
    ReviewOutputs outputs;
    const OpenedFile file = batch_review_written(dir, kVerdictNone, outputs);
    const Placement placement =
        place_while_locked(file, outputs, std::chrono::milliseconds(c.let_go_at_ms));
    EXPECT_EQ(placement.error, "");
    if (c.replaced) {
      EXPECT_EQ(placement.notice, "");
      EXPECT_EQ(ReadFileBytes(file.path), "b2\r\na2\r\nb3\r\na3\r\n");
      EXPECT_EQ(FileNamesIn(dir.path()),
                (std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt",
                                          "batch.bna"}));
    } else {
      EXPECT_EQ(placement.notice,
                "The file batch.bna could not be replaced (cannot replace " + file.path +
                    " (another program is using the file)), so it was left as it is. The 2 "
                    "record pairs not yet rated were written to " +
                    (dir.path() / "batch.Remaining.20240307.090503.bna").string() + ".");
      EXPECT_EQ(ReadFileBytes(file.path), "b1\r\na1\r\nb2\r\na2\r\nb3\r\na3\r\n");
    }
  }
}

// Every pair rated through open/today.bna, a link to batches/batch.bna, while
// another program keeps that file locked for 0.9 s by the clock (which moves
// 100 ms at each reading): the link is made to lead elsewhere, or back to
// the file, 0.3 s into the wait. Whether it goes is decided once the file is
// deleted: a link that leads elsewhere by then stays, one that leads where
// the file was goes.
TEST(PlaceRemainingPairs, LinkIsJudgedOnceTheFileItLedToIsDeleted) {
  struct Case {
    const char* name;
    const char* at_start;     // where the link leads as the finish begins
    const char* during_wait;  // where it is made to lead; null: left as it is
    const char* left;         // where it leads at the end; null: it is gone
  };
  const Case kCases[] = {
      {"made to lead elsewhere", "../batches/batch.bna", "../batches/other.bna",
       "../batches/other.bna"},
      {"made to lead to the file again", "../batches/other.bna", "../batches/batch.bna", nullptr},
      {"left as it is", "../batches/batch.bna", nullptr, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FixedClock clock(kNoon);
    const std::filesystem::path batches = dir.path() / "batches";
    std::filesystem::create_directories(batches);
    std::filesystem::create_directories(dir.path() / "open");
    WriteFileBytes(batches / "batch.bna", "b1\r\na1\r\nb2\r\na2\r\n");
    WriteFileBytes(batches / "other.bna", "other\r\n");
    const std::string link = (dir.path() / "open" / "today.bna").string();
    const auto lead_to = [&](const char* text) {
      std::filesystem::remove(link);
      std::filesystem::create_symlink(text, link);
    };
    lead_to("../batches/batch.bna");
    const std::string path = FollowLinks(link);
    const OpenedFile file{path, "today.bna", IdentifyFile(path), std::nullopt, link};
    std::vector<ReviewPair> pairs{pair_of("b1", "a1", kVerdictOk), pair_of("b2", "a2", kVerdictOk)};
    ReviewSettings settings;
    settings.Reports = dir.path().string() + "/";
    ReviewOutputs outputs;
    ASSERT_EQ(WriteReviewFiles(pairs, file, settings, outputs, {}), "");
    lead_to(c.at_start);
    const Placement placement = place_while_locked(
        file, outputs, std::chrono::milliseconds(900), [&](std::chrono::milliseconds since) {
          if (c.during_wait && since == std::chrono::milliseconds(300)) lead_to(c.during_wait);
        });
    EXPECT_EQ(placement.error, "");
    EXPECT_EQ(placement.notice, "");
    EXPECT_EQ(FileNamesIn(batches), std::vector<std::string>{"other.bna"});
    EXPECT_EQ(ReadFileBytes(batches / "other.bna"), "other\r\n");
    if (c.left) {
      EXPECT_TRUE(std::filesystem::is_symlink(link));
      if (std::filesystem::is_symlink(link)) {
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), c.left);
      }
    } else {
      EXPECT_EQ(FileNamesIn(dir.path() / "open"), std::vector<std::string>{});
    }
  }
}

// By the system's own steady clock, a finish gives up on a file kept locked
// after one second and at most one step of its retries.
TEST(PlaceRemainingPairs, GivesUpOnAFileKeptLockedAfterOneSecond) {
  TempDir dir;
  FixedClock clock(kNoon);
  ReviewOutputs outputs;
  const OpenedFile file = batch_review_written(dir, kVerdictOk, outputs);
  const int other_program = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other_program, 0);
  ASSERT_EQ(::flock(other_program, LOCK_EX), 0);
  const auto start = std::chrono::steady_clock::now();
  const Placement placement = PlaceRemainingPairs(file, outputs);
  const auto took = std::chrono::steady_clock::now() - start;
  ::close(other_program);
  EXPECT_EQ(placement.notice,
            "Every record pair of batch.bna was rated, but the file could not be deleted (cannot "
            "delete " + file.path + " (another program is using the file)); it still holds every "
            "pair and may be deleted by hand.");
  EXPECT_GE(took, std::chrono::milliseconds(1000));
  EXPECT_LT(took, std::chrono::milliseconds(1200));
}

// A disk that fills up while the remaining pairs are written: nothing the
// finish wrote is left, and the opened file is as it was. A file that another
// program put under the name of the remaining pairs' temporary file in the
// meantime is that program's, and stays.
TEST(WriteReviewFiles, FailureRemovesWhatItWrote) {
  struct Case {
    const char* name;
    bool replaced_by_another_program;
  };
  const Case kCases[] = {{"alone", false}, {"temporary file replaced", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FixedClock clock(kNoon);
    const std::string opened = (dir.path() / "batch.bna").string();
    const std::string long_line(10000, 'x');
    const std::string original = "b1\r\na1\r\n" + long_line + "\r\na2\r\nb3\r\na3\r\n";
    WriteFileBytes(opened, original);
    std::vector<ReviewPair> pairs{pair_of("b1", "a1", kVerdictOk),
                                  pair_of(long_line.c_str(), "a2", kVerdictNone),
                                  pair_of("b3", "a3", kVerdictNone)};
    ReviewSettings settings;
    settings.Reports = dir.path().string() + "/";
    ReviewOutputs outputs;
    std::string replaced;
    const FinishProgress replace_the_remainder = [&](int pair) {
      // The temporary file was made for the second pair.
      if (!c.replaced_by_another_program || pair != 3) return;
      for (const std::string& name : FileNamesIn(dir.path()))
        if (IsTemporaryNameOf(name, "batch.bna")) replaced = (dir.path() / name).string();
      ASSERT_FALSE(replaced.empty());
      WriteFileBytes(dir.path() / "other.txt", "another program's\r\n");
      std::filesystem::rename(dir.path() / "other.txt", replaced);
    };
    std::string error;
    {
      const testing::FileSizeLimit full_disk(4096);
      error = WriteReviewFiles(pairs, opened_file(opened, "batch.bna"), settings, outputs,
                               replace_the_remainder);
    }
    EXPECT_EQ(error.rfind("cannot write " + opened + ".", 0), 0u) << error;
    EXPECT_NE(error.find(" (File too large)"), std::string::npos) << error;
    EXPECT_EQ(outputs.report, "");
    std::vector<std::string> left{"batch.bna"};
    if (c.replaced_by_another_program) {
      ASSERT_FALSE(replaced.empty());
      left.push_back(std::filesystem::path(replaced).filename().string());
      EXPECT_EQ(ReadFileBytes(replaced), "another program's\r\n");
    }
    EXPECT_EQ(FileNamesIn(dir.path()), left);
    EXPECT_EQ(ReadFileBytes(opened), original);
  }
}

}  // namespace
}  // namespace marc::reviewapp
