#include "reviewapp/review_core.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <sstream>
#include <utility>
#include <vector>

#include "fake_review_view.h"
#include "file_faults.h"
#include "left_over_file.h"
#include "reviewapp/blat_mailer.h"
#include "smtp_sink.h"
#include "reviewapp/main_window_logic.h"
#include "reviewapp/output_file.h"
#include "reviewapp/reviewapp_internal.h"
#include "reviewapp/rtf_reader.h"
#include "support/test_support.h"
#include "util/ini.h"
#include "util/window_services.h"
#include "util/yield.h"

namespace marc::reviewapp {
namespace {

namespace fs = std::filesystem;
using marc::testing::FileNamesIn;
using marc::testing::FixedClock;
using marc::testing::ReadFileBytes;
using marc::testing::ScopedYieldHook;
using marc::testing::SteppingClock;
using marc::testing::TempDir;
using marc::testing::TempSettingsFolder;
using marc::testing::TestDataDir;
using marc::testing::WriteFileBytes;
using testing::FakeReviewView;

constexpr util::LocalTime kStamp{2024, 3, 7, 9, 5, 3};

// What a finish says of four_pairs.bna found changed by another program:
// the file was left as it is, and `then` what became of the pairs read.
std::string four_pairs_changed(const std::string& then) {
  return "The file four_pairs.bna was changed or removed by another program while it was open, so "
         "it was left as it is. " + then;
}
const std::string kEveryPairRated = "Every record pair read from it was rated.";
// The three pairs not rated of four_pairs.bna, written to `remaining`.
std::string three_pairs_written_to(const std::filesystem::path& remaining) {
  return "The 3 record pairs not yet rated were written to " + remaining.string() + ".";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find("\r\n", begin);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
  return lines;
}

// Starts `program`, whose window is `window`, and opens `path` with File, Open.
void start_and_open_in(FakeReviewView& window, ReviewCore& program, const std::string& path) {
  program.Start();
  window.files.push_back(path);
  program.FileOpen();
}

class ReviewFlow : public ::testing::Test {
 protected:
  ReviewFlow() {
    fs::create_directory(reports());
    fixture_lines = lines_of(ReadFileBytes(TestDataDir() / "four_pairs.bna"));
  }

  fs::path reports() const { return dir.path() / "reports"; }
  std::string reports_folder() const { return reports().string() + "/"; }

  // A copy of the four-pair fixture under `name`.
  std::string copy_fixture(const std::string& name) {
    const fs::path path = dir.path() / name;
    fs::copy_file(TestDataDir() / "four_pairs.bna", path);
    return path.string();
  }

  // A new round of a test that finishes dir/four_pairs.bna again and again:
  // an empty reports folder, nothing beside the file, and a fresh copy of
  // the fixture, whose path it returns.
  std::string fresh_four_pairs() {
    fs::remove_all(reports());
    fs::create_directory(reports());
    for (const std::string& name : FileNamesIn(dir.path()))
      if (name != "reports") fs::remove(dir.path() / name);
    return copy_fixture("four_pairs.bna");
  }

  // A copy of the four-pair fixture in the new folder `folder` under dir.
  fs::path copy_fixture_into(const std::string& folder) {
    fs::create_directory(dir.path() / folder);
    const fs::path path = dir.path() / folder / "four_pairs.bna";
    fs::copy_file(TestDataDir() / "four_pairs.bna", path);
    return path;
  }

  // E-mail through a server on 127.0.0.1 at `port`, the scratch folder
  // dir/scratch (returned); the core mails with SendMailThroughBlat.
  fs::path configure_mail(const std::string& port, const std::string& recipients) {
    const fs::path scratch = dir.path() / "scratch";
    fs::create_directories(scratch);
    WriteFileBytes(settings_folder.path() / "Tallyglass.INI",
                   "[General]\r\nAskedAboutConfiguration=True\r\n[EMail]\r\nSmtpServer=127.0.0.1\r\n"
                   "PortNumber=" + port + "\r\nSenderAddress=cataloguer@example.test\r\n"
                   "DisplayName=Cat\r\nScratchFolder=" + scratch.string() + "/\r\nRecipients=" +
                       recipients + "\r\n");
    core.SetMailSender(SendMailThroughBlat);
    return scratch;
  }

  void write_settings(const std::string& extra = "") {
    WriteFileBytes(settings_folder.path() / "Tallyglass.INI",
                   "[General]\r\nAskedAboutConfiguration=True\r\n" + extra + "[Folders]\r\nReports=" +
                       reports_folder() + "\r\n");
  }

  std::string setting(const char* section, const char* key) {
    return ReadIniString("Tallyglass.INI", section, key, "(none)", 1000);
  }

  void start_and_open(const std::string& path) { start_and_open_in(view, core, path); }

  std::string report_text(const std::string& name = "RdaBeforeAndAfter.20240307.090503.Report.txt") {
    return ReadFileBytes(reports() / name);
  }

  TempSettingsFolder settings_folder;
  TempDir dir;
  FixedClock clock{kStamp};
  // Every progress step is shown when each one takes the pacing interval.
  SteppingClock ticks{kProgressInterval};
  FakeReviewView view;
  ReviewCore core{view};
  std::vector<std::string> fixture_lines;  // before 1, after 1, before 2, ...
};

TEST_F(ReviewFlow, StartPreparesAnEmptyWindow) {
  write_settings("IntervalSize=10\r\n");
  core.Start();
  EXPECT_EQ(view.options, std::vector<OptionsOpening>{OptionsOpening::kAtStart});
  EXPECT_EQ(view.next_caption, "&Next (+10)");
  EXPECT_EQ(view.previous_caption, "&Previous (-10)");
  EXPECT_EQ(view.status, "");
  EXPECT_EQ(view.comment, "");
  EXPECT_EQ(view.pair_commands_enabled, false);
  EXPECT_EQ(view.show_maximized_calls, 0);
  EXPECT_EQ(core.PairCount(), 0);
}

TEST_F(ReviewFlow, WindowStateMaxOnlyInUpperCase) {
  for (const char* state : {"MAX", "max", "Max", "NORMAL"}) {
    SCOPED_TRACE(state);
    write_settings(std::string("WindowState=") + state + "\r\n");
    FakeReviewView window;
    ReviewCore program(window);
    program.Start();
    EXPECT_EQ(window.show_maximized_calls, std::string(state) == "MAX" ? 1 : 0);
  }
}

TEST_F(ReviewFlow, OpenReadVoteAndExit) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);

  EXPECT_EQ(view.start_folders, std::vector<std::string>{reports_folder()});
  EXPECT_EQ(setting("BeforeAndAfter", "LastFolder"), dir.path().string() + "/");
  EXPECT_EQ(view.captions, (std::vector<std::string>{
                               "Read 1 record pairs", "Read 2 record pairs", "Read 3 record pairs",
                               "Read 4 record pairs",
                               "Viewing 1 of 4 RDA conversions from four_pairs.bna"}));
  EXPECT_EQ(view.pair_commands_enabled, true);
  EXPECT_EQ(view.before_rtf, fixture_lines[0]);
  EXPECT_EQ(view.after_rtf, fixture_lines[1]);
  EXPECT_EQ(view.status, "No decision yet");

  core.VoteOk();  // pair 1
  EXPECT_EQ(view.Caption(), "Viewing 2 of 4 RDA conversions from four_pairs.bna");
  core.CommentChanged("M\xC3\xBCller {264} C:\\dir \xE5\xB7\x9D\r\n   second line");
  EXPECT_EQ(view.status, "NOT OK");
  core.VoteNotOk();  // pair 2
  EXPECT_EQ(core.Pair(2).ReviewerComment, "M\xC3\xBCller {264} C:\\dir \xE5\xB7\x9D second line");
  EXPECT_EQ(view.comment, "");
  core.NextPair();  // pair 3 stays unrated
  core.VoteOk();    // pair 4, the last: it stays shown
  EXPECT_EQ(core.CurrentPairIndex(), 4);
  EXPECT_EQ(view.status, "OK");
  EXPECT_TRUE(core.ReviewDirty());

  view.captions.clear();
  EXPECT_TRUE(core.Exit());
  EXPECT_TRUE(view.ended);
  EXPECT_EQ(setting("General", "WindowState"), "NORMAL");
  EXPECT_EQ(view.captions,
            (std::vector<std::string>{"Inspecting 1 of 4", "Inspecting 2 of 4", "Inspecting 3 of 4",
                                      "Inspecting 4 of 4", "Review before-and-after file"}));
  EXPECT_EQ(util::CurrentWindowServices().Pointer(), util::PointerShape::kArrow);

  EXPECT_EQ(lines_of(report_text()),
            (std::vector<std::string>{"REVIEW OF: four_pairs.bna", "",
                                      "The following were identified as successes",
                                      "A\tn  79021234 \tn  79021234", "B\t2009345678\t000128486", "",
                                      "Statistical report of review:", "",
                                      "         2 declared successful conversions",
                                      "         1 reported as unsuccessful conversions",
                                      "         1 remain to be reviewed"}));
  // The comment goes in front of the first field line, escaped for RTF, and
  // reads back as typed.
  std::string before_with_comment = fixture_lines[2];
  before_with_comment.insert(
      before_with_comment.find("\\f0\\par  \\f1"),
      "\\par\\b1 REVIEWER COMMENT: M\\u252?ller \\u123?264\\u125? C:\\u92?dir \\u24029? second "
      "line\\b0");
  const auto review =
      lines_of(ReadFileBytes(reports() / "RdaBeforeAndAfter.20240307.090503.Review.bna"));
  EXPECT_EQ(review, (std::vector<std::string>{before_with_comment, fixture_lines[3]}));
  ASSERT_FALSE(review.empty());
  EXPECT_NE(RtfToPlainText(review[0]).find(
                "REVIEWER COMMENT: M\xC3\xBCller {264} C:\\dir \xE5\xB7\x9D second line"),
            std::string::npos);
  EXPECT_EQ(lines_of(ReadFileBytes(opened)),
            (std::vector<std::string>{fixture_lines[4], fixture_lines[5]}));
  EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"four_pairs.bna", "reports"}));
}

TEST_F(ReviewFlow, EveryPairOkDeletesTheOpenedFile) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  for (int i = 0; i < 4; ++i) core.VoteOk();
  EXPECT_TRUE(core.Exit());
  EXPECT_FALSE(fs::exists(opened));
  EXPECT_EQ(FileNamesIn(reports()),
            std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt"});
  EXPECT_EQ(lines_of(report_text()),
            (std::vector<std::string>{"REVIEW OF: four_pairs.bna", "",
                                      "The following were identified as successes",
                                      "A\tn  79021234 \tn  79021234", "B\t2004012345\t000112648",
                                      "A\tn  80036674 \tn  80036674", "B\t2009345678\t000128486", "",
                                      "Statistical report of review:", "",
                                      "         4 declared successful conversions",
                                      "         0 reported as unsuccessful conversions",
                                      "         0 remain to be reviewed"}));
}

TEST_F(ReviewFlow, NoPairOkGivesTheShortReport) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.CommentChanged("wrong");
  core.VoteNotOk();
  EXPECT_TRUE(core.Exit());
  EXPECT_EQ(lines_of(report_text()),
            (std::vector<std::string>{"REVIEW OF: four_pairs.bna", "", "Statistical report of review:",
                                      "", "         0 declared successful conversions",
                                      "         1 reported as unsuccessful conversions",
                                      "         3 remain to be reviewed"}));
}

TEST_F(ReviewFlow, NoVoteWritesNothing) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.NextPair();
  view.captions.clear();
  EXPECT_TRUE(core.Exit());
  EXPECT_TRUE(view.captions.empty());
  EXPECT_TRUE(FileNamesIn(reports()).empty());
  EXPECT_EQ(ReadFileBytes(opened), ReadFileBytes(TestDataDir() / "four_pairs.bna"));
  EXPECT_EQ(setting("General", "WindowState"), "NORMAL");
}

TEST_F(ReviewFlow, ExitWithoutFileSavesMaximizedState) {
  write_settings();
  core.Start();
  view.maximized = true;
  EXPECT_TRUE(core.Exit());
  EXPECT_EQ(setting("General", "WindowState"), "MAX");
}

TEST_F(ReviewFlow, ConfigureQuestionOnlyOnce) {
  WriteFileBytes(settings_folder.path() / "Tallyglass.INI",
                 "[Folders]\r\nReports=" + reports_folder() + "\r\n");
  core.Start();
  view.answers.push_back(Answer::kYes);
  core.FileOpen();  // Yes: nothing opened, no dialog
  EXPECT_EQ(view.questions,
            std::vector<std::string>{
                "You have not yet configured this program to send an e-mail report of your work. "
                "Do you wish to make this configuration before you begin review of files?"});
  EXPECT_TRUE(view.start_folders.empty());
  EXPECT_EQ(setting("General", "AskedAboutConfiguration"), "True");

  view.files.push_back(std::nullopt);  // the second time: no question, the dialog, Cancel
  core.FileOpen();
  EXPECT_EQ(view.questions.size(), 1u);
  EXPECT_EQ(view.start_folders.size(), 1u);
  EXPECT_EQ(view.pair_commands_enabled, false);
  EXPECT_TRUE(view.messages.empty());
}

TEST_F(ReviewFlow, ConfigureQuestionNoGoesOn) {
  WriteFileBytes(settings_folder.path() / "Tallyglass.INI",
                 "[Folders]\r\nReports=" + reports_folder() + "\r\n");
  const std::string opened = copy_fixture("four_pairs.bna");
  core.Start();
  view.answers.push_back(Answer::kNo);
  view.files.push_back(opened);
  core.FileOpen();
  EXPECT_EQ(core.PairCount(), 4);
}

TEST_F(ReviewFlow, CancelAfterAReviewFinishesItFirst) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.VoteOk();
  view.files.push_back(std::nullopt);
  core.FileOpen();
  EXPECT_EQ(core.PairCount(), 0);
  EXPECT_EQ(view.pair_commands_enabled, false);
  EXPECT_EQ(lines_of(ReadFileBytes(opened)).size(), 6u);
  EXPECT_EQ(FileNamesIn(reports()).size(), 1u);
  EXPECT_TRUE(core.Exit());  // nothing more to write
  EXPECT_EQ(FileNamesIn(reports()).size(), 1u);
}

TEST_F(ReviewFlow, NothingToReviewEndsTheProgram) {
  write_settings();
  const fs::path one_line = dir.path() / "one.bna";
  WriteFileBytes(one_line, fixture_lines[0] + "\r\n");
  start_and_open(one_line.string());
  EXPECT_EQ(view.messages, std::vector<std::string>{"Nothing to review"});
  EXPECT_TRUE(view.ended);
  EXPECT_TRUE(core.Ended());
  core.NextPair();
  core.FileOpen();  // ignored: no dialog is asked for
  EXPECT_EQ(view.start_folders.size(), 1u);
}

TEST_F(ReviewFlow, ThreeLinesGiveOnePairAndAnyLineEnds) {
  write_settings();
  const fs::path file = dir.path() / "mixed.bna";
  WriteFileBytes(file, fixture_lines[0] + "\n" + fixture_lines[1] + "\r" + fixture_lines[2]);
  start_and_open(file.string());
  EXPECT_EQ(core.PairCount(), 1);
  EXPECT_EQ(core.Pair(1).AfterRtf, fixture_lines[1]);
}

TEST_F(ReviewFlow, UnreadableFileGivesAMessageAndNoPairs) {
  write_settings();
  const fs::path folder = dir.path() / "folder.bna";
  fs::create_directory(folder);
  start_and_open(folder.string());
  EXPECT_EQ(view.messages, std::vector<std::string>{"The file " + folder.string() +
                                                    " could not be read (it is a folder). No "
                                                    "record pairs were loaded."});
  EXPECT_EQ(core.PairCount(), 0);
  EXPECT_EQ(view.pair_commands_enabled, false);
  EXPECT_FALSE(view.ended);
}

// Unless told in time that a reader is done, opens the pipe `path` for
// writing and closes it again, which lets a reader waiting in its open of
// the pipe go on (to find it empty).
class PipeWatchdog {
 public:
  explicit PipeWatchdog(const fs::path& path)
      : thread_([this, path] {
          std::unique_lock lock(mutex_);
          if (done_changed_.wait_for(lock, std::chrono::seconds(2), [this] { return done_; }))
            return;
          const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (writer >= 0) ::close(writer);
        }) {}
  ~PipeWatchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_changed_.notify_one();
    thread_.join();
  }
  PipeWatchdog(const PipeWatchdog&) = delete;
  PipeWatchdog& operator=(const PipeWatchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  std::thread thread_;
};

// A file that is a pipe, by its own name or behind a link, is refused at
// once with a message, as a folder is: opened for reading, a pipe without a
// writer keeps the window from answering for ever.
TEST_F(ReviewFlow, FileThatIsNotARegularFileIsRefusedAtOnce) {
  struct Case {
    const char* name;
    const char* chosen;
  };
  const Case kCases[] = {{"a pipe", "pipe.bna"}, {"a link to a pipe", "link.bna"}};
  write_settings();
  const fs::path pipe = dir.path() / "pipe.bna";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  fs::create_symlink("pipe.bna", dir.path() / "link.bna");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string chosen = (dir.path() / c.chosen).string();
    FakeReviewView window;
    ReviewCore program(window);
    const auto start = std::chrono::steady_clock::now();
    {
      const PipeWatchdog watchdog(pipe);
      start_and_open_in(window, program, chosen);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(window.messages,
              std::vector<std::string>{"The file " + chosen +
                                       " could not be read (it is not a regular file). No record "
                                       "pairs were loaded."});
    EXPECT_EQ(program.PairCount(), 0);
    EXPECT_EQ(window.pair_commands_enabled, false);
    EXPECT_FALSE(window.ended);
  }
  EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"link.bna", "pipe.bna", "reports"}));
}

TEST_F(ReviewFlow, DiskFullWhileWritingKeepsEveryPair) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.VoteOk();
  core.CommentChanged("bad 100");
  core.VoteNotOk();
  // The disk fills up while the remaining pairs are written.
  auto full_disk = std::make_unique<testing::FileSizeLimit>(2500);
  core.FileOpen();  // the finish fails: no dialog, the pairs stay
  ASSERT_EQ(view.messages.size(), 1u);
  const std::string& message = view.messages[0];
  const std::string head = "The review of four_pairs.bna could not be finished: cannot write " +
                           opened + ".";
  const std::string tail =
      " (File too large).\n\nThe opened file is unchanged and every vote is still held. "
      "Correct the problem and finish again with File, Open or Exit.";
  EXPECT_EQ(message.substr(0, head.size()), head) << message;
  EXPECT_EQ(message.substr(message.size() - std::min(message.size(), tail.size())), tail) << message;
  EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"four_pairs.bna", "reports"}));
  EXPECT_EQ(view.start_folders.size(), 1u);
  EXPECT_EQ(core.PairCount(), 4);
  EXPECT_TRUE(core.ReviewDirty());
  EXPECT_EQ(core.Pair(2).Verdict, kVerdictNotOk);
  EXPECT_EQ(ReadFileBytes(opened), ReadFileBytes(TestDataDir() / "four_pairs.bna"));
  EXPECT_TRUE(FileNamesIn(reports()).empty());

  view.answers.push_back(Answer::kNo);  // Exit anyway? No.
  EXPECT_FALSE(core.Exit());
  EXPECT_FALSE(view.ended);
  EXPECT_EQ(view.questions.back(),
            "The votes on four_pairs.bna have not been saved. Exit anyway and lose them?");
  EXPECT_EQ(view.question_buttons.back(), Buttons::kYesNoDefaultNo);  // Enter keeps the votes

  full_disk.reset();  // room again
  EXPECT_TRUE(core.Exit());
  EXPECT_EQ(lines_of(ReadFileBytes(opened)),
            (std::vector<std::string>{fixture_lines[4], fixture_lines[5], fixture_lines[6],
                                      fixture_lines[7]}));
  EXPECT_EQ(FileNamesIn(reports()),
            (std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt",
                                      "RdaBeforeAndAfter.20240307.090503.Review.bna"}));
}

TEST_F(ReviewFlow, ReportFolderMissingKeepsThePairs) {
  write_settings();
  fs::remove(reports());
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.VoteOk();
  view.answers.push_back(Answer::kYes);  // Exit anyway
  EXPECT_TRUE(core.Exit());
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_NE(view.messages[0].find("cannot create " + reports_folder() +
                                  "RdaBeforeAndAfter.20240307.090503.Report.txt (No such file or "
                                  "directory)"),
            std::string::npos);
  EXPECT_EQ(ReadFileBytes(opened), ReadFileBytes(TestDataDir() / "four_pairs.bna"));
  EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"four_pairs.bna"}));
}

// The remaining pairs wait in a file of a name no other file has, in the
// opened file's own folder: no other file is ever written over, however short
// the opened file's name.
TEST_F(ReviewFlow, RemainingPairsTouchNoOtherFile) {
  struct Case {
    const char* name;
    const char* opened;   // under dir/d
    const char* foreign;  // a file of someone else's, under dir
  };
  const Case kCases[] = {
      {"short name", "ab", "d$$$"},
      {"usual name", "x.bna", "d/x.$$$"},
      {"three letters", "abc", "d/$$$"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    write_settings();
    fs::remove_all(dir.path() / "d");
    fs::create_directory(dir.path() / "d");
    const fs::path opened = dir.path() / "d" / c.opened;
    fs::copy_file(TestDataDir() / "four_pairs.bna", opened);
    WriteFileBytes(dir.path() / c.foreign, "someone else's\r\n");
    FakeReviewView window;
    ReviewCore program(window);
    program.Start();
    window.files.push_back(opened.string());
    program.FileOpen();
    program.VoteOk();
    EXPECT_TRUE(program.Exit());
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(ReadFileBytes(dir.path() / c.foreign), "someone else's\r\n");
    EXPECT_EQ(lines_of(ReadFileBytes(opened)),
              (std::vector<std::string>(fixture_lines.begin() + 2, fixture_lines.end())));
    fs::remove(dir.path() / c.foreign);
    std::vector<std::string> left = FileNamesIn(dir.path() / "d");
    EXPECT_EQ(left, std::vector<std::string>{c.opened});
  }
}

// Another program changed the opened file, or put a new one in its place,
// while it was open: the finish leaves it alone and writes the remaining
// pairs to a new file beside it.
TEST_F(ReviewFlow, FileChangedWhileOpenIsLeftAlone) {
  struct Case {
    const char* name;
    bool replace;  // a new file put in its place, else pairs appended
    bool rate_all;
  };
  const Case kCases[] = {
      {"pairs appended", false, false},
      {"new file in its place", true, false},
      {"pairs appended, every pair rated", false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    write_settings();
    fs::remove_all(reports());
    fs::create_directory(reports());
    fs::remove(dir.path() / "four_pairs.bna");
    const std::string opened = copy_fixture("four_pairs.bna");
    FakeReviewView window;
    ReviewCore program(window);
    program.Start();
    window.files.push_back(opened);
    program.FileOpen();
    program.VoteOk();
    if (c.rate_all)
      for (int i = 0; i < 3; ++i) program.VoteOk();

    const std::string changed = c.replace ? fixture_lines[6] + "\r\n" + fixture_lines[7] + "\r\n"
                                          : ReadFileBytes(opened) + "new before\r\nnew after\r\n";
    const fs::path next_to = dir.path() / "new.bna";
    WriteFileBytes(next_to, changed);
    if (c.replace)
      fs::rename(next_to, opened);
    else
      fs::copy_file(next_to, opened, fs::copy_options::overwrite_existing);
    fs::remove(next_to);

    EXPECT_TRUE(program.Exit());
    EXPECT_EQ(ReadFileBytes(opened), changed);
    const fs::path remaining = dir.path() / "four_pairs.Remaining.20240307.090503.bna";
    if (c.rate_all) {
      EXPECT_FALSE(fs::exists(remaining));
      EXPECT_EQ(window.messages,
                std::vector<std::string>{four_pairs_changed(kEveryPairRated)});
    } else {
      EXPECT_EQ(lines_of(ReadFileBytes(remaining)),
                (std::vector<std::string>(fixture_lines.begin() + 2, fixture_lines.end())));
      EXPECT_EQ(window.messages,
                std::vector<std::string>{four_pairs_changed(three_pairs_written_to(remaining))});
    }
    EXPECT_EQ(FileNamesIn(reports()),
              std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt"});
    fs::remove(remaining);
    EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"four_pairs.bna", "reports"}));
  }
}

// Appends `text` to `file`, as another program adds pairs to it.
void append_to(const std::string& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << text;
}

// Another program appends a pair to the opened file while the finish runs, at
// each point at which the finish lets the window's events through. Up to the
// last one before the file is replaced or deleted, the file is left as that
// program left it, and the finish says where the remaining pairs went; after
// it, the pair is added to the pairs left. It is never lost. Both ways of
// replacing the file are taken: in one step that takes it out of its place,
// and, as on file systems that cannot, the test right before a rename.
TEST_F(ReviewFlow, PairAppendedAtAnyYieldOfTheFinishSurvives) {
  struct Case {
    const char* name;
    bool rate_all;
    bool swap;
    // The finish yields twice as the pointer turns to the hourglass, once a
    // pair, once after the report, once before a replacement (none before a
    // deletion), and twice as the pointer turns back.
    int yields_before;  // before the file is replaced or deleted
    int yields;
  };
  const Case kCases[] = {
      {"one pair rated", false, true, 8, 10},
      {"one pair rated, no swap", false, false, 8, 10},
      {"every pair rated", true, true, 7, 9},
      {"every pair rated, no swap", true, false, 7, 9},
  };
  const std::string appended = "{\\rtf1 appended before}\r\n{\\rtf1 appended after}\r\n";
  const std::string unrated = fixture_lines[2] + "\r\n" + fixture_lines[3] + "\r\n" +
                              fixture_lines[4] + "\r\n" + fixture_lines[5] + "\r\n" +
                              fixture_lines[6] + "\r\n" + fixture_lines[7] + "\r\n";
  const fs::path remaining = dir.path() / "four_pairs.Remaining.20240307.090503.bna";
  write_settings();
  for (const Case& c : kCases) {
    const bool swapping = SetSwappingReplacement(c.swap);
    for (int at = 0;; ++at) {
      SCOPED_TRACE(std::string(c.name) + ", yield " + std::to_string(at));
      const std::string opened = fresh_four_pairs();
      const std::string original = ReadFileBytes(opened);
      FakeReviewView window;
      ReviewCore program(window);
      program.Start();
      window.files.push_back(opened);
      program.FileOpen();
      for (int i = 0; i < (c.rate_all ? 4 : 1); ++i) program.VoteOk();

      int yields = 0;
      {
        const ScopedYieldHook another_program([&] {
          if (yields++ == at) append_to(opened, appended);
        });
        EXPECT_EQ(program.FinishReview(), FinishResult::kFinished);
      }
      if (at >= yields) {  // past the last yield: nothing was appended
        EXPECT_EQ(at, c.yields);
        break;
      }
      if (at >= c.yields_before) {  // appended to what the finish left
        EXPECT_EQ(window.messages, std::vector<std::string>{});
        EXPECT_EQ(ReadFileBytes(opened), (c.rate_all ? "" : unrated) + appended);
        EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"four_pairs.bna", "reports"}));
        continue;
      }
      EXPECT_EQ(ReadFileBytes(opened), original + appended);
      if (c.rate_all) {
        EXPECT_EQ(window.messages,
                  std::vector<std::string>{four_pairs_changed(kEveryPairRated)});
        EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"four_pairs.bna", "reports"}));
      } else {
        EXPECT_EQ(window.messages,
                  std::vector<std::string>{four_pairs_changed(three_pairs_written_to(remaining))});
        ASSERT_TRUE(fs::exists(remaining));
        EXPECT_EQ(ReadFileBytes(remaining), unrated);
        EXPECT_EQ(FileNamesIn(dir.path()),
                  (std::vector<std::string>{"four_pairs.Remaining.20240307.090503.bna",
                                            "four_pairs.bna", "reports"}));
      }
    }
    SetSwappingReplacement(swapping);
  }
}

// What two runs that finished dir/four_pairs.bna at once leave, the first
// having rated the first pair and the second the second, when the run
// `beside` found the file replaced by the other: the file holds the pairs
// the other run left, and the file beside it those `beside` left.
void expect_the_pairs_of_both_runs(const fs::path& dir, const std::vector<std::string>& fixture_lines,
                                   int beside) {
  const auto left_by = [&](int run) {
    std::vector<std::string> left = fixture_lines;
    left.erase(left.begin() + 2 * run, left.begin() + 2 * run + 2);
    return left;
  };
  const fs::path remaining = dir / "four_pairs.Remaining.20240307.090503.bna";
  EXPECT_EQ(lines_of(ReadFileBytes(dir / "four_pairs.bna")), left_by(1 - beside));
  ASSERT_TRUE(fs::exists(remaining));
  EXPECT_EQ(lines_of(ReadFileBytes(remaining)), left_by(beside));
  EXPECT_EQ(FileNamesIn(dir), (std::vector<std::string>{"four_pairs.Remaining.20240307.090503.bna",
                                                        "four_pairs.bna", "reports"}));
  EXPECT_EQ(FileNamesIn(dir / "reports"),
            (std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report-2.txt",
                                      "RdaBeforeAndAfter.20240307.090503.Report.txt"}));
}

// Two runs of the program finish the same file at once: the second finishes
// whole while the first lets the window's events through, at each point at
// which it does. No pair is lost: the file holds the pairs left by the run
// that replaced it first, and the other run, finding the file changed, keeps
// its own beside it and says so. The second run comes first unless the first
// has already replaced the file (its last two yields).
TEST_F(ReviewFlow, TwoRunsFinishingOneFileLoseNoPair) {
  constexpr int kYieldsBeforeTheReplacement = 8;
  constexpr int kYields = 10;
  const fs::path remaining = dir.path() / "four_pairs.Remaining.20240307.090503.bna";
  write_settings();
  for (int at = 0;; ++at) {
    SCOPED_TRACE("yield " + std::to_string(at));
    const std::string opened = fresh_four_pairs();
    FakeReviewView windows[2];
    ReviewCore first(windows[0]);
    ReviewCore second(windows[1]);
    ReviewCore* const runs[2] = {&first, &second};
    for (int run = 0; run < 2; ++run) {
      runs[run]->Start();
      windows[run].files.push_back(opened);
      runs[run]->FileOpen();
    }
    first.VoteOk();
    second.NextPair();
    second.VoteOk();

    int yields = 0;
    bool second_running = false;
    bool second_finished = false;
    {
      const ScopedYieldHook second_run([&] {
        if (second_running || yields++ != at) return;  // the second run's own yields pass
        second_running = true;
        EXPECT_EQ(second.FinishReview(), FinishResult::kFinished);
        second_running = false;
        second_finished = true;
      });
      EXPECT_EQ(first.FinishReview(), FinishResult::kFinished);
    }
    if (!second_finished) {  // past the first run's last yield
      EXPECT_EQ(at, kYields);
      break;
    }
    const int beside = at < kYieldsBeforeTheReplacement ? 0 : 1;
    EXPECT_EQ(windows[1 - beside].messages, std::vector<std::string>{});
    EXPECT_EQ(windows[beside].messages,
              std::vector<std::string>{four_pairs_changed(three_pairs_written_to(remaining))});
    expect_the_pairs_of_both_runs(dir.path(), fixture_lines, beside);
  }
}

// Two runs of the program, each a process of its own, finish the same file
// at the same moment, every pass of theirs through the window's events slow.
// No pair is lost: the file holds the pairs one run left, and the other run
// keeps its own beside it and says so.
TEST_F(ReviewFlow, TwoProcessesFinishingOneFileLoseNoPair) {
  constexpr int kRounds = 6;
  const fs::path remaining = dir.path() / "four_pairs.Remaining.20240307.090503.bna";
  const TempDir told;  // what each run's window was told
  write_settings();
  int beside_counts[2] = {0, 0};
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const std::string opened = fresh_four_pairs();
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t runs[2];
    for (int run = 0; run < 2; ++run) {
      runs[run] = ::fork();
      ASSERT_GE(runs[run], 0);
      if (runs[run] != 0) continue;
      ::close(ready[0]);
      ::close(go[1]);
      // Each run waits for the other's lock on the file by the system's
      // clock, as the program does, not by the test's quick one.
      util::SetMonotonicSource({});
      FakeReviewView window;
      ReviewCore program(window);
      program.Start();
      window.files.push_back(opened);
      program.FileOpen();
      if (run == 1) program.NextPair();
      program.VoteOk();
      const ScopedYieldHook slow([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
      char byte = 'r';
      if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(3);
      const FinishResult result = program.FinishReview();
      std::string messages;
      for (const std::string& message : window.messages) messages += message + "\n";
      WriteFileBytes(told.path() / std::to_string(run), messages);
      ::_exit(result == FinishResult::kFinished ? 0 : 2);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char bytes[2] = {'g', 'g'};
    for (int run = 0; run < 2; ++run) ASSERT_EQ(::read(ready[0], bytes, 1), 1);
    ASSERT_EQ(::write(go[1], bytes, 2), 2);  // both at once
    ::close(ready[0]);
    ::close(go[1]);
    for (const pid_t run : runs) {
      int status = 0;
      ASSERT_EQ(::waitpid(run, &status, 0), run);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    const std::string messages[2] = {ReadFileBytes(told.path() / "0"),
                                     ReadFileBytes(told.path() / "1")};
    const int beside = messages[0].empty() ? 1 : 0;
    ++beside_counts[beside];
    EXPECT_EQ(messages[1 - beside], "");
    EXPECT_EQ(messages[beside],
              four_pairs_changed(three_pairs_written_to(remaining)) + "\n");
    expect_the_pairs_of_both_runs(dir.path(), fixture_lines, beside);
  }
  std::cout << "the first run kept its pairs beside the file " << beside_counts[0]
            << " times, the second " << beside_counts[1] << " times\n";
}

// The opened file's folder cannot be written: the report and the review file
// stay, the remaining pairs go to the reports folder, and the opened file
// stays as it was.
TEST_F(ReviewFlow, UnwritableFolderKeepsTheReportsAndTheRemainingPairs) {
  write_settings();
  const fs::path opened = copy_fixture_into("in");
  const fs::path in = opened.parent_path();
  start_and_open(opened.string());
  core.VoteOk();
  core.CommentChanged("wrong");
  core.VoteNotOk();
  {
    testing::UnwritableFolder locked(in);
    EXPECT_TRUE(core.Exit());
  }
  EXPECT_TRUE(view.ended);
  const std::string remaining = reports_folder() + "four_pairs.Remaining.20240307.090503.bna";
  EXPECT_EQ(view.messages,
            std::vector<std::string>{
                "The folder of four_pairs.bna cannot be written (cannot create a file beside " +
                opened.string() +
                " (Permission denied)), so the file was left as it is. The 2 record pairs not "
                "yet rated were written to " + remaining + "."});
  EXPECT_EQ(ReadFileBytes(opened), ReadFileBytes(TestDataDir() / "four_pairs.bna"));
  EXPECT_EQ(FileNamesIn(reports()),
            (std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt",
                                      "RdaBeforeAndAfter.20240307.090503.Review.bna",
                                      "four_pairs.Remaining.20240307.090503.bna"}));
  EXPECT_EQ(lines_of(ReadFileBytes(remaining)),
            (std::vector<std::string>(fixture_lines.begin() + 4, fixture_lines.end())));
  EXPECT_EQ(FileNamesIn(in), std::vector<std::string>{"four_pairs.bna"});
}

TEST_F(ReviewFlow, UnwritableFolderWithEveryPairRatedFinishes) {
  write_settings();
  const fs::path opened = copy_fixture_into("in");
  const fs::path in = opened.parent_path();
  start_and_open(opened.string());
  for (int i = 0; i < 4; ++i) core.VoteOk();
  {
    testing::UnwritableFolder locked(in);
    EXPECT_TRUE(core.Exit());
  }
  EXPECT_EQ(view.messages,
            std::vector<std::string>{
                "Every record pair of four_pairs.bna was rated, but the file could not be deleted "
                "(cannot delete " + opened.string() +
                " (Permission denied)); it still holds every pair and may be deleted by hand."});
  EXPECT_EQ(FileNamesIn(reports()),
            std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt"});
  EXPECT_EQ(ReadFileBytes(opened), ReadFileBytes(TestDataDir() / "four_pairs.bna"));
}

// A file of an odd number of lines: the last line has no partner. The
// reviewer is told at once, and the line stays in the file.
TEST_F(ReviewFlow, UnpairedLastLineIsKept) {
  struct Case {
    const char* name;
    int votes;  // OK votes from the first pair on
    std::vector<int> want_lines;  // of the fixture, then the extra line
  };
  const Case kCases[] = {
      {"every pair rated", 4, {}},
      {"two pairs rated", 2, {4, 5, 6, 7}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    write_settings();
    const fs::path file = dir.path() / "odd.bna";
    WriteFileBytes(file, ReadFileBytes(TestDataDir() / "four_pairs.bna") + "{\\rtf1 lone}\r\n");
    FakeReviewView window;
    ReviewCore program(window);
    program.Start();
    window.files.push_back(file.string());
    program.FileOpen();
    EXPECT_EQ(program.PairCount(), 4);
    EXPECT_EQ(window.messages,
              std::vector<std::string>{"The last line of odd.bna (line 9) has no partner, so it "
                                       "is not shown; it stays in the file."});
    EXPECT_EQ(window.Caption(), "Viewing 1 of 4 RDA conversions from odd.bna");
    for (int i = 0; i < c.votes; ++i) program.VoteOk();
    EXPECT_TRUE(program.Exit());
    std::vector<std::string> want;
    for (int line : c.want_lines) want.push_back(fixture_lines[static_cast<std::size_t>(line)]);
    want.push_back("{\\rtf1 lone}");
    EXPECT_EQ(lines_of(ReadFileBytes(file)), want);
    fs::remove_all(reports());
    fs::create_directory(reports());
  }
}

// A file that is plainly no before-and-after file is refused, and nothing
// is changed; lines that are RTF documents without the markers still read.
TEST_F(ReviewFlow, FileThatIsNoBeforeAndAfterFileIsRefused) {
  struct Case {
    const char* name;
    std::string content;
    const char* why;  // "" when the file is read
  };
  const Case kCases[] = {
      {"binary junk", std::string("{\\rtf1 a}\r\n{\\rtf1 b}\r\nPK\x03\x04\x00\x00\x08\x00\r\nx\r\n", 32),
       "line 3 holds a NUL octet"},
      {"plain text", "Dear reviewer,\r\nhere are the records.\r\n", "line 1 is not an RTF document"},
      {"one text line among RTF", "{\\rtf1 a}\r\n{\\rtf1 b}\r\n{\\rtf1 c}\r\nnotes\r\n",
       "line 4 is not an RTF document"},
      {"RTF without markers", "{\\rtf1 a}\r\n{\\rtf1 b}\r\n\r\n{\\rtf1 d}\r\n", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    write_settings();
    const fs::path file = dir.path() / "input.bna";
    WriteFileBytes(file, c.content);
    FakeReviewView window;
    ReviewCore program(window);
    program.Start();
    window.files.push_back(file.string());
    program.FileOpen();
    if (std::string(c.why).empty()) {
      EXPECT_EQ(program.PairCount(), 2);
      EXPECT_TRUE(window.messages.empty());
      continue;
    }
    EXPECT_EQ(window.messages,
              std::vector<std::string>{"The file " + file.string() +
                                       " is not a before-and-after file (" + c.why +
                                       "). No record pairs were loaded, and the file was not "
                                       "changed."});
    EXPECT_EQ(program.PairCount(), 0);
    EXPECT_EQ(window.pair_commands_enabled, false);
    EXPECT_FALSE(window.ended);
    EXPECT_TRUE(program.Exit());
    EXPECT_EQ(ReadFileBytes(file), c.content);
  }
}

TEST_F(ReviewFlow, TwoReviewsInTheSameSecondKeepBothReports) {
  write_settings();
  const std::string first = copy_fixture("a.bna");
  const std::string second = copy_fixture("b.bna");
  start_and_open(first);
  core.VoteOk();
  core.CommentChanged("x");
  core.VoteNotOk();
  view.files.push_back(second);
  core.FileOpen();
  EXPECT_EQ(core.BnaFileName(), "b.bna");
  core.VoteOk();
  core.CommentChanged("y");
  core.VoteNotOk();
  EXPECT_TRUE(core.Exit());
  EXPECT_EQ(FileNamesIn(reports()),
            (std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report-2.txt",
                                      "RdaBeforeAndAfter.20240307.090503.Report.txt",
                                      "RdaBeforeAndAfter.20240307.090503.Review-2.bna",
                                      "RdaBeforeAndAfter.20240307.090503.Review.bna"}));
  EXPECT_EQ(lines_of(report_text())[0], "REVIEW OF: a.bna");
  EXPECT_EQ(lines_of(report_text("RdaBeforeAndAfter.20240307.090503.Report-2.txt"))[0],
            "REVIEW OF: b.bna");
}

TEST_F(ReviewFlow, FontSizeShowsInThePanesNotInTheFiles) {
  write_settings("FontSize=24\r\n");
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  EXPECT_NE(view.before_rtf.find("\\pard\\plain\\f0\\fs24 \\f1\\fs24 LDR"), std::string::npos);
  EXPECT_EQ(view.before_rtf.find("fs20"), std::string::npos);
  EXPECT_EQ(core.Pair(1).BeforeRtf, fixture_lines[0]);
  core.VoteOk();
  EXPECT_TRUE(core.Exit());
  EXPECT_EQ(lines_of(ReadFileBytes(opened)),
            (std::vector<std::string>(fixture_lines.begin() + 2, fixture_lines.end())));
}

// A line whose own size equals the setting goes back to the file as it was read:
// the size setting only ever touched the copy shown in the panes.
TEST_F(ReviewFlow, LinesAreWrittenBackAsRead) {
  write_settings("FontSize=24\r\n");
  const std::string opened = (dir.path() / "sized.bna").string();
  std::string sized = fixture_lines[2];
  const std::size_t at = sized.find("\\f0\\fs20");
  ASSERT_NE(at, std::string::npos);
  sized.replace(at, 8, "\\f0\\fs24");
  WriteFileBytes(opened, fixture_lines[0] + "\r\n" + fixture_lines[1] + "\r\n" + sized + "\r\n" +
                             fixture_lines[3] + "\r\n");
  start_and_open(opened);
  core.VoteOk();
  EXPECT_TRUE(core.Exit());
  EXPECT_EQ(lines_of(ReadFileBytes(opened)), (std::vector<std::string>{sized, fixture_lines[3]}));
}

TEST_F(ReviewFlow, OkWithACommentAsksFirst) {
  write_settings();
  start_and_open(copy_fixture("four_pairs.bna"));
  const std::string question =
      "You are voting 'OK' but you have left a comment. The only way you can leave a comment is "
      "to vote 'Not OK.'\n\n'Yes' = vote 'OK', ignore comment\n'No' = vote 'Not OK', include "
      "comment";

  core.CommentChanged("  a note  ");
  view.answers.push_back(Answer::kCancel);
  core.VoteOk();
  EXPECT_EQ(view.questions, std::vector<std::string>{question});
  EXPECT_EQ(core.CurrentPairIndex(), 1);
  // Cancel changes nothing: the pair keeps what was typed, as a Not OK vote.
  EXPECT_EQ(core.Pair(1).Verdict, kVerdictNotOk);
  EXPECT_EQ(core.Pair(1).ReviewerComment, "a note");
  EXPECT_EQ(view.status, "NOT OK");

  view.answers.push_back(Answer::kYes);
  core.VoteOk();
  EXPECT_EQ(core.Pair(1).Verdict, kVerdictOk);
  EXPECT_EQ(core.Pair(1).ReviewerComment, "");
  EXPECT_TRUE(core.ReviewDirty());

  core.CommentChanged("  a note  ");
  view.answers.push_back(Answer::kNo);
  core.VoteOk();
  EXPECT_EQ(core.Pair(2).Verdict, kVerdictNotOk);
  EXPECT_EQ(core.Pair(2).ReviewerComment, "a note");

  core.PreviousPair();  // back to pair 2: its comment and status come back
  EXPECT_EQ(view.comment, "a note");
  EXPECT_EQ(view.status, "NOT OK");
}

TEST_F(ReviewFlow, NotOkNeedsAReason) {
  write_settings();
  start_and_open(copy_fixture("four_pairs.bna"));
  core.CommentChanged("    ");
  // Blanks are no reason: the pair keeps its own vote, and the status says so.
  EXPECT_EQ(view.status, "Not yet rated");
  EXPECT_EQ(core.Pair(1).Verdict, kVerdictNone);
  core.VoteNotOk();
  EXPECT_EQ(view.messages,
            std::vector<std::string>{"You cannot mark something 'Not OK' unless you provide a reason."});
  EXPECT_EQ(core.CurrentPairIndex(), 1);
  EXPECT_FALSE(core.ReviewDirty());
}

// What the reviewer types is kept with the pair as a Not OK vote at once:
// moving on without a vote loses nothing, and the status box says what the
// pair holds.
TEST_F(ReviewFlow, TypedCommentStaysWithThePairWhenMovingOn) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.CommentChanged("date in 264\r\n  is wrong");
  EXPECT_EQ(view.status, "NOT OK");
  EXPECT_EQ(core.Pair(1).Verdict, kVerdictNotOk);
  EXPECT_EQ(core.Pair(1).ReviewerComment, "date in 264 is wrong");
  EXPECT_TRUE(core.ReviewDirty());

  core.NextPair();  // moves on without a vote
  core.CommentChanged("x");
  view.texts.push_back(std::string("4"));
  core.JumpToPair();  // and again
  core.PreviousPair();
  core.PreviousPair();
  core.PreviousPair();
  EXPECT_EQ(core.CurrentPairIndex(), 1);
  EXPECT_EQ(view.comment, "date in 264 is wrong");
  EXPECT_EQ(view.status, "NOT OK");
  core.NextPair();
  EXPECT_EQ(view.comment, "x");
  EXPECT_EQ(view.status, "NOT OK");

  EXPECT_TRUE(core.Exit());
  const auto review =
      lines_of(ReadFileBytes(reports() / "RdaBeforeAndAfter.20240307.090503.Review.bna"));
  ASSERT_EQ(review.size(), 4u);
  EXPECT_NE(review[0].find("REVIEWER COMMENT: date in 264 is wrong\\b0"), std::string::npos);
  EXPECT_NE(review[2].find("REVIEWER COMMENT: x\\b0"), std::string::npos);
  EXPECT_EQ(lines_of(ReadFileBytes(opened)),
            (std::vector<std::string>(fixture_lines.begin() + 4, fixture_lines.end())));
}

// Emptying the box gives the pair back the vote it held before the edit
// began, and the status box shows that vote.
TEST_F(ReviewFlow, EmptyingTheCommentGivesBackTheEarlierVote) {
  struct Case {
    const char* name;
    int earlier;  // the vote cast before the edit
    const char* want_status;
    const char* want_comment;
    bool want_dirty;
  };
  const Case kCases[] = {
      {"unrated", kVerdictNone, "Not yet rated", "", false},
      {"voted OK", kVerdictOk, "OK", "", true},
      {"voted Not OK", kVerdictNotOk, "NOT OK", "earlier reason", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    write_settings();
    fs::remove(dir.path() / "four_pairs.bna");
    FakeReviewView window;
    ReviewCore program(window);
    program.Start();
    window.files.push_back(copy_fixture("four_pairs.bna"));
    program.FileOpen();
    if (c.earlier == kVerdictOk) program.VoteOk();
    if (c.earlier == kVerdictNotOk) {
      program.CommentChanged("earlier reason");
      program.VoteNotOk();
    }
    if (c.earlier != kVerdictNone) program.PreviousPair();
    ASSERT_EQ(program.CurrentPairIndex(), 1);

    program.CommentChanged("new");
    program.CommentChanged("new text");
    EXPECT_EQ(window.status, "NOT OK");
    EXPECT_EQ(program.Pair(1).Verdict, kVerdictNotOk);
    EXPECT_EQ(program.Pair(1).ReviewerComment, "new text");
    program.CommentChanged("");
    EXPECT_EQ(window.status, c.want_status);
    EXPECT_EQ(program.Pair(1).Verdict, c.earlier);
    EXPECT_EQ(program.Pair(1).ReviewerComment, c.want_comment);
    EXPECT_EQ(program.ReviewDirty(), c.want_dirty);
    program.NextPair();
    program.PreviousPair();
    EXPECT_EQ(window.comment, c.want_comment);
    EXPECT_EQ(window.status, VerdictStatus(c.earlier));
  }
}

// A vote on the last pair stays on it; an edit after it starts from that vote.
TEST_F(ReviewFlow, EditAfterAVoteOnTheLastPairStartsFromThatVote) {
  write_settings();
  start_and_open(copy_fixture("four_pairs.bna"));
  view.texts.push_back(std::string("4"));
  core.JumpToPair();
  core.VoteOk();
  EXPECT_EQ(core.CurrentPairIndex(), 4);
  core.CommentChanged("y");
  EXPECT_EQ(core.Pair(4).Verdict, kVerdictNotOk);
  core.CommentChanged("");
  EXPECT_EQ(core.Pair(4).Verdict, kVerdictOk);
  EXPECT_EQ(view.status, "OK");
}

TEST_F(ReviewFlow, NavigationByIntervalAndJump) {
  write_settings("IntervalSize=10\r\n");
  std::string text;
  for (int i = 0; i < 25; ++i) text += fixture_lines[0] + "\r\n" + fixture_lines[1] + "\r\n";
  const fs::path file = dir.path() / "many.bna";
  WriteFileBytes(file, text);
  start_and_open(file.string());
  std::vector<int> shown{core.CurrentPairIndex()};
  for (int i = 0; i < 4; ++i) {
    core.NextPair();
    shown.push_back(core.CurrentPairIndex());
  }
  for (int i = 0; i < 4; ++i) {
    core.PreviousPair();
    shown.push_back(core.CurrentPairIndex());
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 10, 20, 25, 25, 15, 5, 1, 1}));

  view.texts = {std::string("3.5"), std::string("2.5"), std::string("26"), std::nullopt,
                std::string("2")};
  std::vector<int> jumps;
  for (int i = 0; i < 5; ++i) {
    core.JumpToPair();
    jumps.push_back(core.CurrentPairIndex());
  }
  EXPECT_EQ(jumps, (std::vector<int>{4, 2, 2, 2, 2}));
  EXPECT_EQ(view.questions[0],
            "Jump to another record|Move to which item? (Give a number between 1 and 25)");
  EXPECT_EQ(view.Caption(), "Viewing 2 of 25 RDA conversions from many.bna");
}

TEST_F(ReviewFlow, ResizePlacesThePanes) {
  write_settings("BeforeAndAfterView=0\r\n");
  core.Start();
  core.WindowResized(10455, 9375);
  ASSERT_EQ(view.layouts.size(), 1u);
  EXPECT_EQ(view.layouts[0], (WindowLayout{10095, {120, 1320, 10095, 3495}, {120, 5040, 10095, 3495}}));
  core.Settings().BeforeAndAfterView = 1;
  core.WindowResized(10455, 9375);
  EXPECT_EQ(view.layouts[1], (WindowLayout{10095, {120, 1320, 4935, 7215}, {5280, 1320, 4935, 7215}}));
  core.Options();
  EXPECT_EQ(view.options.back(), OptionsOpening::kFromMenu);
}

struct SentMail {
  std::vector<std::string> arguments;
};

TEST_F(ReviewFlow, MailsTheResultsToEveryRecipient) {
  const fs::path scratch = dir.path() / "scratch";
  fs::create_directory(scratch);
  WriteFileBytes(settings_folder.path() / "Tallyglass.INI",
                 "[General]\r\nAskedAboutConfiguration=True\r\n[EMail]\r\nSmtpServer=smtp.example.org\r\n"
                 "PortNumber=587\r\nUserName=ann\r\nPassword=secret\r\nSenderAddress=ann@example.org\r\n"
                 "DisplayName=Ann\r\nScratchFolder=" + scratch.string() + "/\r\n"
                 "Recipients=lead@example.org; >chief@example.org;\r\n");
  std::vector<SentMail> sent;
  core.SetMailSender([&](std::string_view recipient, std::string_view body, std::string_view server,
                         std::string_view port, std::string_view user, std::string_view password,
                         std::string_view from, std::string_view display, std::string_view subject,
                         std::string_view attachment) {
    sent.push_back({{std::string(recipient), std::string(body), std::string(server), std::string(port),
                     std::string(user), std::string(password), std::string(from),
                     std::string(display), std::string(subject), std::string(attachment)}});
    return sent.size() == 2 ? 42 : 0;
  });
  start_and_open(copy_fixture("four_pairs.bna"));
  core.VoteOk();
  core.CommentChanged("wrong");
  core.VoteNotOk();
  EXPECT_TRUE(core.Exit());

  const std::string report = scratch.string() + "/Successes.$$$";
  const std::string review = scratch.string() + "/Attachment.20240307.090503.bna";
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].arguments,
            (std::vector<std::string>{"lead@example.org", report, "smtp.example.org", "587", "ann",
                                      "secret", "ann@example.org", "", "RDA conversion: four_pairs.bna",
                                      review}));
  EXPECT_EQ(sent[1].arguments[0], "chief@example.org");  // without its ">"
  EXPECT_EQ(view.messages,
            std::vector<std::string>{
                "Error sending an e-mail message.  Error code: 42 (to chief@example.org: Operation "
                "was aborted by an application callback)\n"
                "The mail was sent to lead@example.org.\n\n"
                "The report and the review file stay in the scratch folder: " + report + " and " +
                review + "."});
  EXPECT_NE(std::find(view.captions.begin(), view.captions.end(), "E-mail results"),
            view.captions.end());
  EXPECT_EQ(lines_of(ReadFileBytes(report))[0], "REVIEW OF: four_pairs.bna");
  EXPECT_TRUE(fs::exists(review));
}

TEST_F(ReviewFlow, MailWithoutAttachmentWhenNothingIsNotOk) {
  const fs::path scratch = dir.path() / "scratch";
  fs::create_directory(scratch);
  WriteFileBytes(settings_folder.path() / "Tallyglass.INI",
                 "[General]\r\nAskedAboutConfiguration=True\r\n[EMail]\r\nSmtpServer=s\r\n"
                 "SenderAddress=a@b\r\nDisplayName=A\r\nScratchFolder=" + scratch.string() +
                     "/\r\nRecipients=x@y\r\n");
  std::vector<std::string> attachments;
  core.SetMailSender([&](std::string_view, std::string_view, std::string_view, std::string_view,
                         std::string_view, std::string_view, std::string_view, std::string_view,
                         std::string_view, std::string_view attachment) {
    attachments.emplace_back(attachment);
    return 0;
  });
  start_and_open(copy_fixture("four_pairs.bna"));
  core.VoteOk();
  EXPECT_TRUE(core.Exit());
  EXPECT_EQ(attachments, std::vector<std::string>{""});
}

TEST_F(ReviewFlow, MailWithoutASenderFailsAndKeepsThePairs) {
  const fs::path scratch = dir.path() / "scratch";
  fs::create_directory(scratch);
  WriteFileBytes(settings_folder.path() / "Tallyglass.INI",
                 "[General]\r\nAskedAboutConfiguration=True\r\n[EMail]\r\nSmtpServer=s\r\n"
                 "SenderAddress=a@b\r\nDisplayName=A\r\nScratchFolder=" + scratch.string() +
                     "/\r\nRecipients=x@y\r\n");
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.VoteOk();
  view.answers.push_back(Answer::kNo);
  EXPECT_FALSE(core.Exit());
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_NE(view.messages[0].find("the results could not be e-mailed"), std::string::npos);
  EXPECT_TRUE(FileNamesIn(scratch).empty());
  EXPECT_EQ(ReadFileBytes(opened), ReadFileBytes(TestDataDir() / "four_pairs.bna"));
}

// Every file is safe on disk before the first mail goes out: the mail is
// the last step of a finish.
TEST_F(ReviewFlow, MailGoesOutOnceEveryFileIsSafe) {
  testing::SmtpSink sink;
  const fs::path scratch = configure_mail(sink.port(), "lead@example.test; chief@example.test");
  const std::string opened = copy_fixture("four_pairs.bna");
  std::vector<std::vector<std::string>> opened_when_mailed;
  core.SetMailSender([&](std::string_view recipient, std::string_view body, std::string_view server,
                         std::string_view port, std::string_view user, std::string_view password,
                         std::string_view from, std::string_view display, std::string_view subject,
                         std::string_view attachment) {
    opened_when_mailed.push_back(lines_of(ReadFileBytes(opened)));
    return SendMailThroughBlat(recipient, body, server, port, user, password, from, display,
                               subject, attachment);
  });
  start_and_open(opened);
  core.VoteOk();
  core.CommentChanged("wrong");
  core.VoteNotOk();
  EXPECT_TRUE(core.Exit());

  const std::vector<std::string> remaining(fixture_lines.begin() + 4, fixture_lines.end());
  EXPECT_EQ(opened_when_mailed, (std::vector<std::vector<std::string>>{remaining, remaining}));
  ASSERT_EQ(sink.message_count(), 2);
  EXPECT_EQ(sink.piece(1, "rcpt_to"), "lead@example.test\n");
  EXPECT_EQ(sink.piece(2, "rcpt_to"), "chief@example.test\n");
  EXPECT_EQ(sink.piece(1, "subject"), "RDA conversion: four_pairs.bna");
  EXPECT_EQ(lines_of(sink.piece(1, "part-1.data").value_or("")),
            (std::vector<std::string>{"REVIEW OF: four_pairs.bna", "",
                                      "The following were identified as successes",
                                      "A\tn  79021234 \tn  79021234", "",
                                      "Statistical report of review:", "",
                                      "         1 declared successful conversions",
                                      "         1 reported as unsuccessful conversions",
                                      "         2 remain to be reviewed"}));
  EXPECT_EQ(sink.piece(1, "part-2.name"), "Attachment.20240307.090503.bna");
  EXPECT_TRUE(view.messages.empty());
  EXPECT_TRUE(FileNamesIn(scratch).empty());
}

// A finish that cannot delete the opened file has sent no mail yet, and a
// finish whose files are safe does not fail after its mail: no report goes
// out twice.
TEST_F(ReviewFlow, NoReportIsMailedTwice) {
  testing::SmtpSink sink;
  const fs::path scratch = configure_mail(sink.port(), "lead@example.test");
  const fs::path opened = copy_fixture_into("in");
  const fs::path in = opened.parent_path();
  start_and_open(opened.string());
  for (int i = 0; i < 4; ++i) core.VoteOk();
  view.answers.push_back(Answer::kNo);  // should the program ask whether to exit anyway
  bool ended = false;
  {
    testing::UnwritableFolder locked(in);
    ended = core.Exit();
  }
  if (!ended) {
    EXPECT_TRUE(core.Exit());  // the reviewer tries again
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(sink.message_count(), 1);
  for (const std::string& message : view.messages)
    EXPECT_EQ(message.find("every vote is still held"), std::string::npos) << message;
}

// With e-mail configured, the report and the attachment are scratch files:
// gone once mailed, kept (and named) when a mail fails.
TEST_F(ReviewFlow, ScratchFilesGoOnceMailedAndStayWhenAMailFails) {
  fs::path scratch;
  {
    testing::SmtpSink sink;
    scratch = configure_mail(sink.port(), "lead@example.test");
    start_and_open(copy_fixture("a.bna"));
    core.VoteOk();
    core.CommentChanged("wrong");
    core.VoteNotOk();
    view.files.push_back(copy_fixture("b.bna"));
    core.FileOpen();
    core.CommentChanged("wrong too");
    core.VoteNotOk();
    EXPECT_TRUE(core.Exit());
    EXPECT_EQ(sink.message_count(), 2);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(FileNamesIn(scratch), std::vector<std::string>{});
  }

  testing::SmtpSink refusing({"--refuse", "rcpt"});
  FakeReviewView window;
  ReviewCore program(window, SendMailThroughBlat);
  configure_mail(refusing.port(), "lead@example.test; chief@example.test");
  program.Start();
  window.files.push_back(copy_fixture("c.bna"));
  program.FileOpen();
  program.VoteOk();
  program.CommentChanged("wrong");
  program.VoteNotOk();
  EXPECT_TRUE(program.Exit());
  EXPECT_EQ(FileNamesIn(scratch),
            (std::vector<std::string>{"Attachment.20240307.090503.bna", "Successes.$$$"}));
  EXPECT_EQ(window.messages,
            std::vector<std::string>{
                "Error sending an e-mail message.  Error code: 55 (to lead@example.test: Failed "
                "sending data to the peer)\n"
                "Error sending an e-mail message.  Error code: 55 (to chief@example.test: Failed "
                "sending data to the peer)\n\n"
                "The report and the review file stay in the scratch folder: " +
                scratch.string() + "/Successes.$$$ and " + scratch.string() +
                "/Attachment.20240307.090503.bna."});
}

// A server that never answers: the window shows the progress, and Stop
// gives up the recipient being mailed at once and tries no other.
TEST_F(ReviewFlow, StopGivesUpAHungServer) {
  testing::SilentServer hung;
  const fs::path scratch =
      configure_mail(hung.port(), "a@example.test; b@example.test; c@example.test");
  start_and_open(copy_fixture("four_pairs.bna"));
  core.VoteOk();
  view.stop_mail_at = "Mailing 1 of 3";
  view.stop_mail_after = std::chrono::milliseconds(1500);  // waiting for the greeting by now
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(core.Exit());
  // The server would keep the sender waiting a minute for its greeting.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(view.mail_progress, std::vector<std::string>{"Mailing 1 of 3"});
  EXPECT_EQ(view.messages,
            std::vector<std::string>{
                "The mailing was stopped before it reached a@example.test, b@example.test, "
                "c@example.test.\n\nThe report stays in the scratch folder: " + scratch.string() +
                "/Successes.$$$."});
  EXPECT_EQ(FileNamesIn(scratch), std::vector<std::string>{"Successes.$$$"});
}

// A server that is slow to answer while the second of three recipients is
// mailed: where it stalls, and how long the window waits before Stop.
struct LateAnswerCase {
  const char* name;
  const char* stall;     // the sink's --stall point
  bool wait_for_stall;   // Stop only once the sink says it hangs
  std::chrono::milliseconds stop_after;
  const char* messages;  // what is said before the report's place
};

const LateAnswerCase kLateAnswerCases[] = {
    // The server has taken the whole message and takes 30 seconds to confirm
    // it: the mail may have arrived, beside the one sent before and the one
    // never tried.
    {"WhileConfirming", "end", false, std::chrono::seconds(2),
     "The mail was sent to lead@example.test.\n"
     "The mailing was stopped while the server was confirming the mail to "
     "first@example.test: it may have arrived.\n"
     "The mailing was stopped before it reached second@example.test.\n\n"},
    // The server has accepted the mail and withholds its answer to the
    // goodbye (QUIT) for 30 seconds: that mail was sent.
    {"WhileWithholdingItsGoodbye", "quit", true, std::chrono::milliseconds(300),
     "The mail was sent to lead@example.test, first@example.test.\n"
     "The mailing was stopped before it reached second@example.test.\n\n"},
};

void PrintTo(const LateAnswerCase& c, std::ostream* os) { *os << c.name; }

class ReviewFlowLateServer : public ReviewFlow,
                             public ::testing::WithParamInterface<LateAnswerCase> {};

// Stop ends the wait within about a second, and the message says what became
// of the mail being sent.
TEST_P(ReviewFlowLateServer, StopSaysWhatBecameOfTheMailBeingSent) {
  const LateAnswerCase& c = GetParam();
  testing::SmtpSink slow({"--stall", c.stall, "--stall-after", "1"});
  const fs::path scratch = configure_mail(
      slow.port(), "lead@example.test; first@example.test; second@example.test");
  start_and_open(copy_fixture("four_pairs.bna"));
  core.VoteOk();
  view.stop_mail_at = "Mailing 2 of 3";
  if (c.wait_for_stall) view.stop_mail_when = [&slow] { return slow.stalled(); };
  view.stop_mail_after = c.stop_after;
  EXPECT_TRUE(core.Exit());
  const auto ended = std::chrono::steady_clock::now();
  ASSERT_TRUE(view.mail_stopped_at.has_value());
  const auto stop_to_return =
      std::chrono::duration_cast<std::chrono::milliseconds>(ended - *view.mail_stopped_at);
  EXPECT_LT(stop_to_return, std::chrono::seconds(2));
  EXPECT_EQ(slow.message_count(), 2);  // the server has the mail to first@
  EXPECT_EQ(slow.piece(2, "rcpt_to"), "first@example.test\n");
  EXPECT_EQ(view.messages,
            std::vector<std::string>{std::string(c.messages) +
                                     "The report stays in the scratch folder: " +
                                     scratch.string() + "/Successes.$$$."});
  EXPECT_EQ(FileNamesIn(scratch), std::vector<std::string>{"Successes.$$$"});
}

INSTANTIATE_TEST_SUITE_P(All, ReviewFlowLateServer, ::testing::ValuesIn(kLateAnswerCases),
                         [](const auto& p) { return std::string(p.param.name); });

// No server at all: one message at the end names every recipient and why.
TEST_F(ReviewFlow, UnreachableServerGivesOneMessage) {
  const fs::path scratch =
      configure_mail(std::to_string(testing::closed_port()), "a@example.test;; >b@example.test");
  start_and_open(copy_fixture("four_pairs.bna"));
  core.VoteOk();
  EXPECT_TRUE(core.Exit());
  EXPECT_EQ(view.mail_progress.back(), "Mailing 3 of 3");
  EXPECT_EQ(view.messages,
            std::vector<std::string>{
                "Error sending an e-mail message.  Error code: 7 (to a@example.test: Couldn't "
                "connect to server)\n"
                "Error sending an e-mail message.  Error code: 43 (to (no address): A libcurl "
                "function was given a bad argument)\n"
                "Error sending an e-mail message.  Error code: 7 (to b@example.test: Couldn't "
                "connect to server)\n\n"
                "The report stays in the scratch folder: " + scratch.string() + "/Successes.$$$."});
}

TEST_F(ReviewFlow, CommandsDuringAFinishDoNothing) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.VoteOk();
  int inside = 0;
  bool exit_result = true;
  std::optional<ScopedYieldHook> hook;
  hook.emplace([&] {
    if (inside++ == 3) {
      exit_result = core.Exit();
      core.FileOpen();
      core.VoteOk();
      EXPECT_EQ(core.FinishReview(), FinishResult::kBusy);
    }
  });
  EXPECT_EQ(core.FinishReview(), FinishResult::kFinished);
  hook.reset();
  EXPECT_FALSE(exit_result);
  EXPECT_FALSE(view.ended);
  EXPECT_EQ(FileNamesIn(reports()).size(), 1u);
  EXPECT_EQ(core.Pair(2).Verdict, kVerdictNone);
}

TEST_F(ReviewFlow, OpeningAFileByPathFinishesTheReviewFirst) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  const std::string result = copy_fixture("BnaSearch.20240307.090503.bna");
  start_and_open(opened);
  core.VoteOk();
  EXPECT_TRUE(core.OpenFile(result));
  EXPECT_EQ(FileNamesIn(reports()).size(), 1u);
  EXPECT_EQ(lines_of(ReadFileBytes(opened)).size(), 6u);
  EXPECT_EQ(core.BnaFileName(), "BnaSearch.20240307.090503.bna");
  EXPECT_EQ(core.PairCount(), 4);
  EXPECT_FALSE(core.ReviewDirty());
  EXPECT_EQ(view.start_folders.size(), 1u);  // no dialog for a path
}

// What an open says of the file `path`, which it left in the folder.
std::string one_file_kept(const std::string& path) {
  return "The file " + path +
         " was left as it is: a review cut off before its end may have left it, and it may hold "
         "record pairs found nowhere else. Open it to review them, or delete it once you no "
         "longer need it.";
}
// What it says of several such files, before a line with the path of each.
const std::string kFilesKept =
    "These files were left as they are: a review cut off before its end may have left them, and "
    "they may hold record pairs found nowhere else. Open each to review its pairs, or delete it "
    "once you no longer need it.\n";

// The names of the temporary files beside `opened`.
std::vector<std::string> temporaries_beside(const std::string& opened) {
  std::vector<std::string> found;
  const std::string file_name = fs::path(opened).filename().string();
  for (const std::string& name : FileNamesIn(fs::path(opened).parent_path()))
    if (IsTemporaryNameOf(name, file_name)) found.push_back(name);
  return found;
}

// A finish killed at any moment loses no pair: either the opened file still
// holds every pair, or it holds the pairs not yet rated and the report and
// the review file are complete.
TEST(ReviewKilled, NoPairIsLostWhereverTheFinishIsKilled) {
  constexpr int kPairs = 2000;
  constexpr int kKills = 30;
  TempSettingsFolder settings_folder;
  TempDir dir;
  FixedClock clock{kStamp};
  const fs::path reports = dir.path() / "reports";
  const fs::path opened = dir.path() / "big.bna";
  std::string original;
  std::vector<std::string> unrated;
  for (int i = 1; i <= kPairs; ++i) {
    const std::string number = std::to_string(i);
    const std::string before =
        "{\\rtf1\\pard\\plain\\f0\\fs20 before " + number + "\\f0\\par  \\f1 245 x}";
    const std::string after = "{\\rtf1\\pard\\plain\\f0\\fs20 \\f1 001 \\f0 " + number + "\\par }";
    original += before + "\r\n" + after + "\r\n";
    if (i % 3 == 2) {
      unrated.push_back(before);
      unrated.push_back(after);
    }
  }
  // Opens the file and votes: a third OK, a third Not OK, a third left.
  const auto open_and_vote = [&](FakeReviewView& view, ReviewCore& core) {
    core.Start();
    view.files.push_back(opened.string());
    core.FileOpen();
    for (int i = 1; i <= kPairs; ++i) {
      if (i % 3 == 1) core.VoteOk();
      if (i % 3 == 0) {
        core.CommentChanged("wrong " + std::to_string(i));
        core.VoteNotOk();
      }
      if (i % 3 == 2) core.NextPair();
    }
  };
  const auto prepare = [&] {
    fs::remove_all(reports);
    fs::create_directory(reports);
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path() != reports) fs::remove(entry.path());
    WriteFileBytes(opened, original);
    WriteFileBytes(settings_folder.path() / "Tallyglass.INI",
                   "[General]\r\nAskedAboutConfiguration=True\r\n[Folders]\r\nReports=" +
                       reports.string() + "/\r\n");
  };

  // How long a finish takes here, to spread the kills over it.
  prepare();
  std::chrono::steady_clock::duration took{};
  {
    FakeReviewView view;
    ReviewCore core(view);
    open_and_vote(view, core);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(core.FinishReview(), FinishResult::kFinished);
    took = std::chrono::steady_clock::now() - start;
  }
  ASSERT_EQ(lines_of(ReadFileBytes(opened)), unrated);

  std::mt19937 random(20240307);
  int finished = 0;
  int untouched = 0;
  int leftovers = 0;  // kills that left the remaining pairs beside the file
  int untested = 0;   // kills that left the file taken out of its place, not yet tested
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    prepare();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      FakeReviewView view;
      ReviewCore core(view);
      open_and_vote(view, core);
      const char signal_ready = 'r';
      if (::write(ready[1], &signal_ready, 1) != 1) ::_exit(3);
      ::_exit(core.FinishReview() == FinishResult::kFinished ? 0 : 2);
    }
    ::close(ready[1]);
    char signal_byte = 0;
    ASSERT_EQ(::read(ready[0], &signal_byte, 1), 1);
    ::close(ready[0]);
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(took).count() * 6 / 5);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (FileNamesIn(dir.path()).size() > 2) ++leftovers;

    // The next open of the file removes what the killed finish left beside
    // it, but for the file it took out of its place and had not yet tested:
    // that stays, and is named.
    std::vector<std::string> messages;
    {
      FakeReviewView view;
      ReviewCore core(view);
      core.Start();
      view.files.push_back(opened.string());
      core.FileOpen();
      messages = view.messages;
    }
    const std::vector<std::string> taken_out = temporaries_beside(opened.string());
    if (taken_out.empty()) {
      EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"big.bna", "reports"}));
      EXPECT_EQ(messages, std::vector<std::string>{});
    } else {
      ++untested;
      ASSERT_EQ(taken_out.size(), 1u);
      EXPECT_EQ(FileNamesIn(dir.path()),
                (std::vector<std::string>{"big.bna", taken_out.front(), "reports"}));
      EXPECT_EQ(ReadFileBytes(dir.path() / taken_out.front()), original);
      EXPECT_EQ(messages,
                std::vector<std::string>{one_file_kept((dir.path() / taken_out.front()).string())});
    }

    const std::vector<std::string> left = lines_of(ReadFileBytes(opened));
    if (left.size() == 2 * static_cast<std::size_t>(kPairs)) {
      EXPECT_EQ(ReadFileBytes(opened), original);
      EXPECT_TRUE(taken_out.empty());
      ++untouched;
      continue;
    }
    ++finished;
    EXPECT_EQ(left, unrated);
    const std::string report =
        ReadFileBytes(reports / "RdaBeforeAndAfter.20240307.090503.Report.txt");
    EXPECT_NE(report.find("       667 declared successful conversions\r\n"
                          "       666 reported as unsuccessful conversions\r\n"
                          "       667 remain to be reviewed\r\n"),
              std::string::npos);
    const std::vector<std::string> review =
        lines_of(ReadFileBytes(reports / "RdaBeforeAndAfter.20240307.090503.Review.bna"));
    ASSERT_EQ(review.size(), 2u * 666);
    EXPECT_NE(review.back().find("\\f1 001 \\f0 1998\\par"), std::string::npos);
    EXPECT_NE(review[review.size() - 2].find("REVIEWER COMMENT: wrong 1998"), std::string::npos);
  }
  // The kills fell both before and after the step that replaces the file.
  std::cout << "finish " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
            << " ms; killed with the opened file whole " << untouched << " times, after it was "
            << "replaced " << finished << " times; " << leftovers
            << " kills left a temporary file beside it, " << untested
            << " the file taken out of its place before it was tested\n";
  EXPECT_EQ(untouched + finished, kKills);
}


// Opening a file removes the temporary files a finish of it cut off has
// left beside it, and no other file: not one that merely has a name of that
// form, nor a copy of a leftover. The files of such names that stay are
// named.
TEST_F(ReviewFlow, OpeningAFileRemovesTheLeftoversOfACutOffFinish) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  const std::vector<std::string> others = {
      "four_pairs.bna.a1B2c3",                // a name a user may give a copy
      "four_pairs.bna.backup",
      "four_pairs.bna.tallyglass-backup",     // a name of the form, not made by the program
      "four_pairs.bna.tallyglass-a1B2c3",
      "four_pairs.bna.tallyglass-a1B2c",      // five
      "four_pairs.bna.tallyglass-a1B2c3.bak",
      "other.bna.tallyglass-a1B2c3",          // another file's
  };
  for (const std::string& name : others) WriteFileBytes(dir.path() / name, "kept\r\n");
  const std::string leftover = testing::LeftOverFileBeside(opened, fixture_lines[2]);
  const std::string second_leftover = testing::LeftOverFileBeside(opened, "");
  ASSERT_TRUE(fs::exists(dir.path() / second_leftover));
  // A copy of a leftover under another name of the form is the user's.
  std::vector<std::string> kept = others;
  std::string copy = leftover;
  copy.back() = copy.back() == 'x' ? 'y' : 'x';
  fs::copy_file(dir.path() / leftover, dir.path() / copy);
  kept.push_back(copy);
  start_and_open(opened);
  EXPECT_EQ(core.PairCount(), 4);
  std::vector<std::string> want = kept;
  want.insert(want.end(), {"four_pairs.bna", "reports"});
  std::sort(want.begin(), want.end());
  EXPECT_EQ(FileNamesIn(dir.path()), want);
  for (const std::string& name : others) EXPECT_EQ(ReadFileBytes(dir.path() / name), "kept\r\n");
  EXPECT_EQ(ReadFileBytes(dir.path() / copy), fixture_lines[2] + "\r\n");
  // In the order of their names, among which the copy's falls where its
  // letters put it.
  std::vector<std::string> named{copy, "four_pairs.bna.tallyglass-a1B2c3",
                                 "four_pairs.bna.tallyglass-backup", "other.bna.tallyglass-a1B2c3"};
  std::ranges::sort(named);
  std::string message = kFilesKept;
  for (const std::string& name : named) message += "\n" + (dir.path() / name).string();
  EXPECT_EQ(view.messages, std::vector<std::string>{message});
}

// A second run of the program opens the file while the first one finishes
// it, at each point of the finish at which the remaining pairs are in their
// temporary file: it leaves that file alone, and the first finish completes
// as it would alone.
TEST_F(ReviewFlow, ASecondRunOpeningTheFileDuringAFinishLeavesItsTemporaryFile) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.VoteOk();
  FakeReviewView second_view;
  ReviewCore second(second_view);
  second.Start();
  int opens = 0;
  bool inside = false;
  std::optional<ScopedYieldHook> hook;
  hook.emplace([&] {
    if (inside || temporaries_beside(opened).empty()) return;
    inside = true;
    second_view.files.push_back(opened);
    EXPECT_TRUE(second.OpenFile(opened));
    EXPECT_EQ(second.PairCount(), 4);
    EXPECT_EQ(temporaries_beside(opened).size(), 1u);
    ++opens;
    inside = false;
  });
  EXPECT_EQ(core.FinishReview(), FinishResult::kFinished);
  hook.reset();
  EXPECT_GE(opens, 3);  // while the pairs are written, once they are, before the rename
  EXPECT_EQ(view.messages, std::vector<std::string>{});
  EXPECT_EQ(lines_of(ReadFileBytes(opened)),
            (std::vector<std::string>(fixture_lines.begin() + 2, fixture_lines.end())));
  EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"four_pairs.bna", "reports"}));
  EXPECT_EQ(FileNamesIn(reports()),
            std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt"});
  EXPECT_EQ(second_view.messages, std::vector<std::string>{});
}

// Another program removes the temporary file while the finish runs: the
// finish cannot complete, and says why.
TEST_F(ReviewFlow, AFinishWhoseTemporaryFileIsTakenAwaySaysSo) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.VoteOk();
  std::string removed;
  std::optional<ScopedYieldHook> hook;
  hook.emplace([&] {
    const std::vector<std::string> temporaries = temporaries_beside(opened);
    if (!removed.empty() || temporaries.empty()) return;
    removed = (dir.path() / temporaries.front()).string();
    fs::remove(removed);
  });
  EXPECT_EQ(core.FinishReview(), FinishResult::kFailed);
  hook.reset();
  ASSERT_FALSE(removed.empty());
  EXPECT_EQ(view.messages,
            std::vector<std::string>{
                "The review of four_pairs.bna could not be finished: the temporary file " +
                removed + ", which held the remaining pairs, was removed or replaced by another "
                "program before it could take the place of four_pairs.bna.\n\nThe opened file is "
                "unchanged and every vote is still held. Correct the problem and finish again "
                "with File, Open or Exit."});
  EXPECT_EQ(lines_of(ReadFileBytes(opened)), fixture_lines);
  EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"four_pairs.bna", "reports"}));
  EXPECT_TRUE(FileNamesIn(reports()).empty());
  EXPECT_TRUE(core.ReviewDirty());
  EXPECT_EQ(core.Pair(1).Verdict, kVerdictOk);
}

// --- A file opened through a symbolic link ---

// How a test reaches dir/batches/four_pairs.bna through symbolic links: each
// link a path under dir and what it holds, the first the one opened. A text
// that begins with "@" stands for the absolute path of what follows under dir.
struct LinkWay {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;
};

const LinkWay kLinkWays[] = {
    {"relative link", {{"open/today.bna", "../batches/four_pairs.bna"}}},
    {"link to a link",
     {{"open/today.bna", "chain.bna"}, {"open/chain.bna", "@batches/four_pairs.bna"}}},
    {"link beside the file", {{"batches/today.bna", "four_pairs.bna"}}},
};

// What `link` holds, as made under `dir`.
std::string link_text(const fs::path& dir, const std::string& link) {
  return link.starts_with("@") ? (dir / link.substr(1)).string() : link;
}

// The names in `folder`, none when it does not exist.
std::vector<std::string> names_in(const fs::path& folder) {
  return fs::exists(folder) ? FileNamesIn(folder) : std::vector<std::string>{};
}

// A fresh copy of the fixture in dir/batches and the links of `way` to it,
// with nothing else in dir but an empty reports folder; the link opened, or
// the file when `way` has no link.
std::string linked_four_pairs(const fs::path& dir, const LinkWay& way) {
  for (const std::string& name : FileNamesIn(dir)) fs::remove_all(dir / name);
  fs::create_directory(dir / "reports");
  fs::create_directory(dir / "batches");
  const fs::path file = dir / "batches" / "four_pairs.bna";
  fs::copy_file(TestDataDir() / "four_pairs.bna", file);
  for (const auto& [link, text] : way.links) {
    fs::create_directories((dir / link).parent_path());
    fs::create_symlink(link_text(dir, text), dir / link);
  }
  return way.links.empty() ? file.string() : (dir / way.links.front().first).string();
}

// A run of the program that opens the four-pair file `opened`, votes its
// first `ok` pairs OK, lets `meanwhile` happen, and exits; what it told the
// reviewer.
std::vector<std::string> review_and_exit(const std::string& opened, int ok,
                                         const std::function<void()>& meanwhile = {}) {
  FakeReviewView window;
  ReviewCore program(window);
  start_and_open_in(window, program, opened);
  EXPECT_EQ(program.PairCount(), 4);
  for (int i = 0; i < ok; ++i) program.VoteOk();
  if (meanwhile) meanwhile();
  EXPECT_TRUE(program.Exit());
  return window.messages;
}

// A file opened through a link, a relative one or a link to another link:
// the file it leads to takes the remaining pairs, in its own folder, and
// every link stays as it was. The report names the file as it was opened.
TEST_F(ReviewFlow, FileOpenedThroughALinkIsReplacedWhereTheLinkLeads) {
  write_settings();
  for (const LinkWay& way : kLinkWays) {
    SCOPED_TRACE(way.name);
    EXPECT_EQ(review_and_exit(linked_four_pairs(dir.path(), way), 1), std::vector<std::string>{});
    const fs::path file = dir.path() / "batches" / "four_pairs.bna";
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(lines_of(ReadFileBytes(file)),
              (std::vector<std::string>(fixture_lines.begin() + 2, fixture_lines.end())));
    std::vector<std::string> in_batches{"four_pairs.bna"};
    std::vector<std::string> in_open;
    for (const auto& [link, text] : way.links) {
      ASSERT_TRUE(fs::is_symlink(dir.path() / link)) << link;
      EXPECT_EQ(fs::read_symlink(dir.path() / link).string(), link_text(dir.path(), text));
      const fs::path in = fs::path(link).parent_path();
      (in == "batches" ? in_batches : in_open).push_back(fs::path(link).filename().string());
    }
    std::ranges::sort(in_batches);
    std::ranges::sort(in_open);
    EXPECT_EQ(names_in(dir.path() / "batches"), in_batches);
    EXPECT_EQ(names_in(dir.path() / "open"), in_open);
    EXPECT_EQ(lines_of(report_text()).front(), "REVIEW OF: today.bna");
  }
}

// Every pair rated through a link: the file it leads to is deleted, and so
// is the link opened, which would lead nowhere. A link between the two, which
// was not opened, stays.
TEST_F(ReviewFlow, EveryPairRatedThroughALinkDeletesTheFileAndTheLink) {
  write_settings();
  for (const LinkWay& way : kLinkWays) {
    SCOPED_TRACE(way.name);
    EXPECT_EQ(review_and_exit(linked_four_pairs(dir.path(), way), 4), std::vector<std::string>{});
    EXPECT_EQ(names_in(dir.path() / "batches"), std::vector<std::string>{});
    const std::vector<std::string> in_open =
        way.links.size() > 1 ? std::vector<std::string>{"chain.bna"} : std::vector<std::string>{};
    EXPECT_EQ(names_in(dir.path() / "open"), in_open);
    EXPECT_EQ(FileNamesIn(reports()),
              std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt"});
  }
}

// Every pair rated through a link whose folder cannot be written: the file
// it leads to is deleted, and the reviewer is told that the link, which
// leads nowhere now, stays.
TEST_F(ReviewFlow, LinkThatCannotBeDeletedIsNamed) {
  write_settings();
  const std::string opened = linked_four_pairs(dir.path(), kLinkWays[0]);
  start_and_open(opened);
  for (int i = 0; i < 4; ++i) core.VoteOk();
  {
    testing::UnwritableFolder locked(dir.path() / "open");
    EXPECT_TRUE(core.Exit());
  }
  EXPECT_EQ(view.messages,
            std::vector<std::string>{
                "Every record pair of today.bna was rated and the file it leads to, " +
                (fs::canonical(dir.path()) / "batches" / "four_pairs.bna").string() +
                ", was deleted, but the link could not be deleted (cannot delete " + opened +
                " (Permission denied)); it leads nowhere now and may be deleted by hand."});
  EXPECT_EQ(FileNamesIn(dir.path() / "batches"), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_symlink(opened));
}

// The link is made to lead to another file while the review is open: the
// file that was read takes the remaining pairs, or is deleted when every
// pair was rated, and the link, and the file it leads to now, stay as they are.
TEST_F(ReviewFlow, LinkMadeToLeadElsewhereDuringTheReviewStays) {
  write_settings();
  for (const bool rate_all : {false, true}) {
    SCOPED_TRACE(rate_all ? "every pair rated" : "one pair rated");
    const std::string opened = linked_four_pairs(dir.path(), kLinkWays[0]);
    const auto lead_elsewhere = [&] {
      WriteFileBytes(dir.path() / "batches" / "other.bna", "other before\r\nother after\r\n");
      fs::remove(opened);
      fs::create_symlink("../batches/other.bna", opened);
    };
    EXPECT_EQ(review_and_exit(opened, rate_all ? 4 : 1, lead_elsewhere),
              std::vector<std::string>{});
    EXPECT_EQ(fs::read_symlink(opened).string(), "../batches/other.bna");
    EXPECT_EQ(ReadFileBytes(dir.path() / "batches" / "other.bna"),
              "other before\r\nother after\r\n");
    if (rate_all) {
      EXPECT_EQ(FileNamesIn(dir.path() / "batches"), std::vector<std::string>{"other.bna"});
    } else {
      EXPECT_EQ(lines_of(ReadFileBytes(dir.path() / "batches" / "four_pairs.bna")),
                (std::vector<std::string>(fixture_lines.begin() + 2, fixture_lines.end())));
      EXPECT_EQ(FileNamesIn(dir.path() / "batches"),
                (std::vector<std::string>{"four_pairs.bna", "other.bna"}));
    }
    EXPECT_EQ(FileNamesIn(dir.path() / "open"), std::vector<std::string>{"today.bna"});
  }
}

// Another program changes or removes the file a link leads to while it is
// open: the file is left as that program left it, and so is the link, which
// may lead nowhere now; the remaining pairs keep a name of their own, made
// from the name opened, beside the file the link led to.
TEST_F(ReviewFlow, FileALinkLeadsToChangedOrRemovedWhileOpenIsLeftAlone) {
  struct Case {
    const char* name;
    bool remove;  // else a pair appended
    bool rate_all;
  };
  const Case kCases[] = {
      {"pairs appended", false, false},
      {"removed", true, false},
      {"removed, every pair rated", true, true},
  };
  write_settings();
  // Named as the finish names it: by its path free of links.
  const fs::path batches = fs::canonical(dir.path()) / "batches";
  const fs::path file = batches / "four_pairs.bna";
  const fs::path remaining = batches / "today.Remaining.20240307.090503.bna";
  const std::string appended = "{\\rtf1 appended before}\r\n{\\rtf1 appended after}\r\n";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string opened = linked_four_pairs(dir.path(), kLinkWays[0]);
    const std::string original = ReadFileBytes(file);
    const std::vector<std::string> messages = review_and_exit(opened, c.rate_all ? 4 : 1, [&] {
      if (c.remove)
        fs::remove(file);
      else
        append_to(file.string(), appended);
    });
    const std::string changed =
        "The file today.bna was changed or removed by another program while it was open, so it "
        "was left as it is. ";
    if (c.rate_all) {
      EXPECT_EQ(messages, std::vector<std::string>{changed + kEveryPairRated});
      EXPECT_EQ(names_in(batches), std::vector<std::string>{});
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{changed + three_pairs_written_to(remaining)});
      EXPECT_EQ(lines_of(ReadFileBytes(remaining)),
                (std::vector<std::string>(fixture_lines.begin() + 2, fixture_lines.end())));
      std::vector<std::string> in_batches{"today.Remaining.20240307.090503.bna"};
      if (!c.remove) {
        in_batches.insert(in_batches.begin(), "four_pairs.bna");
        EXPECT_EQ(ReadFileBytes(file), original + appended);
      }
      EXPECT_EQ(names_in(batches), in_batches);
    }
    EXPECT_TRUE(fs::is_symlink(opened));
    EXPECT_EQ(fs::read_symlink(opened).string(), "../batches/four_pairs.bna");
    EXPECT_EQ(FileNamesIn(dir.path() / "open"), std::vector<std::string>{"today.bna"});
  }
}

// Opening a file through a link removes what a cut-off finish left beside
// the file it leads to, where a finish writes, and beside the link.
TEST_F(ReviewFlow, OpeningThroughALinkRemovesTheLeftoversBesideTheFile) {
  write_settings();
  const std::string opened = linked_four_pairs(dir.path(), kLinkWays[0]);
  const fs::path file = dir.path() / "batches" / "four_pairs.bna";
  testing::LeftOverFileBeside(file, fixture_lines[2]);
  testing::LeftOverFileBeside(opened, fixture_lines[2]);
  WriteFileBytes(dir.path() / "batches" / "four_pairs.bna.tallyglass-backup", "kept\r\n");
  ASSERT_EQ(FileNamesIn(dir.path() / "batches").size(), 3u);
  ASSERT_EQ(FileNamesIn(dir.path() / "open").size(), 2u);
  start_and_open(opened);
  EXPECT_EQ(core.PairCount(), 4);
  EXPECT_EQ(FileNamesIn(dir.path() / "batches"),
            (std::vector<std::string>{"four_pairs.bna", "four_pairs.bna.tallyglass-backup"}));
  EXPECT_EQ(FileNamesIn(dir.path() / "open"), std::vector<std::string>{"today.bna"});
}

// The folder of the file a link leads to cannot be written, while the
// folder of the link can: the message names the folder of that file, by
// that file's name, and the remaining pairs go to the reports folder.
TEST_F(ReviewFlow, UnwritableFolderOfTheFileALinkLeadsToIsNamed) {
  write_settings();
  const fs::path batches = fs::canonical(dir.path()) / "batches";
  for (const LinkWay& way : kLinkWays) {
    SCOPED_TRACE(way.name);
    const std::string opened = linked_four_pairs(dir.path(), way);
    std::optional<testing::UnwritableFolder> locked;
    const std::vector<std::string> messages =
        review_and_exit(opened, 1, [&] { locked.emplace(batches); });
    locked.reset();
    const std::string remaining = reports_folder() + "today.Remaining.20240307.090503.bna";
    EXPECT_EQ(messages,
              std::vector<std::string>{
                  "The folder of four_pairs.bna, the file today.bna leads to, cannot be written "
                  "(cannot create a file beside " + (batches / "four_pairs.bna").string() +
                  " (Permission denied)), so the file was left as it is. " +
                  three_pairs_written_to(remaining)});
    EXPECT_EQ(ReadFileBytes(batches / "four_pairs.bna"), ReadFileBytes(TestDataDir() / "four_pairs.bna"));
    EXPECT_EQ(lines_of(ReadFileBytes(remaining)),
              (std::vector<std::string>(fixture_lines.begin() + 2, fixture_lines.end())));
    EXPECT_TRUE(fs::is_symlink(opened));
  }
}

// A finish of a file whose every pair was rated, killed right at the
// deletion of the file it moved aside and tested (by its own name or through
// a link), leaves that file, which holds every pair, under the name that
// says it was tested. The next open of a file in its folder, directly or
// through a link, removes it, and no other file: not a file of the form the
// program did not make, nor a copy of the leftover, which it names.
TEST_F(ReviewFlow, OpeningAFileRemovesWhatAFinishKilledWhileDeletingLeft) {
  struct Case {
    const char* name;
    LinkWay way;            // how the file was opened
    const char* next_link;  // a link in dir/open to batches/other.bna, opened next; null: that file
  };
  const Case kCases[] = {
      {"by its own name", {"no link", {}}, nullptr},
      {"through a link", kLinkWays[0], "../batches/other.bna"},
      {"through a link, the file opened next by its own name", kLinkWays[0], nullptr},
  };
  write_settings();
  const fs::path batches = dir.path() / "batches";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string opened = linked_four_pairs(dir.path(), c.way);
    fs::create_directories(dir.path() / "open");
    fs::copy_file(TestDataDir() / "four_pairs.bna", batches / "other.bna");
    WriteFileBytes(batches / "four_pairs.bna.tallyglass-backup", "kept\r\n");
    std::string next = (batches / "other.bna").string();
    if (c.next_link) {
      next = (dir.path() / "open" / "later.bna").string();
      fs::create_symlink(c.next_link, next);
    }

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FakeReviewView window;
      ReviewCore program(window);
      start_and_open_in(window, program, opened);
      for (int i = 0; i < 4; ++i) program.VoteOk();
      if (!testing::KillAtTheNextDeletion()) ::_exit(3);
      program.FinishReview();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
      GTEST_SKIP() << "the system does not kill a process at a deletion on request";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << status;

    // Moved aside under a name of the form, the name it had free.
    const std::vector<std::string> aside = temporaries_beside((batches / "four_pairs.bna").string());
    ASSERT_EQ(aside.size(), 2u);  // with the file of that form that was there
    const std::string leftover =
        aside[0] == "four_pairs.bna.tallyglass-backup" ? aside[1] : aside[0];
    EXPECT_EQ(ReadFileBytes(batches / leftover), ReadFileBytes(TestDataDir() / "four_pairs.bna"));
    EXPECT_EQ(FileNamesIn(reports()),
              std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt"});
    std::string copy = leftover;
    copy.back() = copy.back() == 'x' ? 'y' : 'x';
    fs::copy_file(batches / leftover, batches / copy);

    FakeReviewView window;
    ReviewCore program(window);
    start_and_open_in(window, program, next);
    EXPECT_EQ(program.PairCount(), 4);
    std::vector<std::string> kept{copy, "four_pairs.bna.tallyglass-backup", "other.bna"};
    std::ranges::sort(kept);
    EXPECT_EQ(FileNamesIn(batches), kept);
    // The copy's mark is of the name the program gives a tested file.
    EXPECT_EQ(window.messages,
              std::vector<std::string>{
                  kFilesKept + "\n" +
                  (fs::canonical(batches) / "four_pairs.bna.tallyglass-backup").string() + "\n" +
                  (fs::canonical(batches) / copy).string()});
  }
}

// A finish killed at the step it was in: `opened` is read, the first `ok`
// pairs voted OK, the rest left, and `meanwhile` happens before the finish;
// the system kills the program at the call `arm` arms, armed once a
// temporary file of the finish is beside `opened` (or, with `at_once`, at
// the start of the finish). False when the system cannot kill it so.
bool finish_killed(const std::string& opened, int ok, const std::function<void()>& meanwhile,
                   bool (*arm)(), bool at_once) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    FakeReviewView window;
    ReviewCore program(window);
    start_and_open_in(window, program, opened);
    for (int i = 0; i < 4; ++i) {
      if (i < ok)
        program.VoteOk();
      else
        program.NextPair();
    }
    if (meanwhile) meanwhile();
    bool armed = false;
    const auto arm_once = [&] {
      if (armed) return;
      armed = true;
      if (!arm()) ::_exit(3);
    };
    if (at_once) arm_once();
    const ScopedYieldHook hook([&] {
      if (!temporaries_beside(opened).empty()) arm_once();
    });
    program.FinishReview();
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return false;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << status;
  return true;
}

// Another program deletes or replaces the file while it is open, and the
// finish, which writes the pair not yet rated to its temporary file beside
// it, is killed before it gives that file a name of its own. That file is
// now the only one that holds the pair: the next open of a file in that
// folder, or of the new file under the old name, leaves it, and names it.
TEST_F(ReviewFlow, AnOpenLeavesTheRemainingPairsOfAFileGoneOrReplaced) {
  struct Case {
    const char* name;
    bool replaced;  // else deleted
  };
  const Case kCases[] = {{"deleted", false}, {"replaced", true}};
  write_settings();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string opened = fresh_four_pairs();
    const std::string other = copy_fixture("other.bna");
    // The pairs of the new file: only the first of the old one.
    const std::string first_pair = fixture_lines[0] + "\r\n" + fixture_lines[1] + "\r\n";
    const auto another_program = [&] {
      fs::remove(opened);
      if (!c.replaced) return;
      WriteFileBytes(dir.path() / "new", first_pair);
      fs::rename(dir.path() / "new", opened);
    };
    // Pair 1 is rated; once the file is gone, pairs 2 to 4 are only in the
    // temporary file.
    if (!finish_killed(opened, 1, another_program, testing::KillAtTheNextRename, false))
      GTEST_SKIP() << "the system does not kill a process at a rename on request";
    const std::vector<std::string> left = temporaries_beside(opened);
    ASSERT_EQ(left.size(), 1u);
    const fs::path remainder = dir.path() / left.front();
    const std::string remaining_pairs =
        ReadFileBytes(TestDataDir() / "four_pairs.bna").substr(first_pair.size());
    ASSERT_EQ(ReadFileBytes(remainder), remaining_pairs);

    FakeReviewView window;
    ReviewCore program(window);
    start_and_open_in(window, program, c.replaced ? opened : other);
    EXPECT_EQ(program.PairCount(), c.replaced ? 1 : 4);
    EXPECT_EQ(window.messages, std::vector<std::string>{one_file_kept(remainder.string())});
    EXPECT_TRUE(fs::exists(remainder));
    if (fs::exists(remainder)) {
      EXPECT_EQ(ReadFileBytes(remainder), remaining_pairs);
    }
  }
}

// A finish of a file whose every pair was rated, killed right at the
// deletion of the file it moved aside and tested: that file, opened by its
// own name or through a link, is read, and stays; moved by the reviewer
// (its name kept) into another folder, it stays there when a file of that
// folder is opened, and is named.
TEST_F(ReviewFlow, TheFileAFinishKilledWhileDeletingLeftIsReadWhenOpenedAndKeptElsewhere) {
  struct Case {
    const char* name;
    const char* open;  // "it", "link" (look.bna beside it, leading to it) or "rescued"
  };
  const Case kCases[] = {{"by its name", "it"}, {"through a link", "link"},
                         {"moved into another folder", "rescued"}};
  write_settings();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.path() / "rescued");
    const std::string opened = fresh_four_pairs();
    if (!finish_killed(opened, 4, {}, testing::KillAtTheNextDeletion, true))
      GTEST_SKIP() << "the system does not kill a process at a deletion on request";
    const std::vector<std::string> left = temporaries_beside(opened);
    ASSERT_EQ(left.size(), 1u);
    fs::path leftover = dir.path() / left.front();
    const std::string every_pair = ReadFileBytes(TestDataDir() / "four_pairs.bna");
    ASSERT_EQ(ReadFileBytes(leftover), every_pair);

    std::string open = leftover.string();
    const std::string what = c.open;
    if (what == "link") {
      open = (dir.path() / "look.bna").string();
      fs::create_symlink(leftover.filename(), open);
    }
    if (what == "rescued") {
      fs::create_directory(dir.path() / "rescued");
      fs::rename(leftover, dir.path() / "rescued" / leftover.filename());
      leftover = dir.path() / "rescued" / leftover.filename();
      open = (dir.path() / "rescued" / "other.bna").string();
      fs::copy_file(TestDataDir() / "four_pairs.bna", open);
    }
    FakeReviewView window;
    ReviewCore program(window);
    start_and_open_in(window, program, open);
    EXPECT_EQ(program.PairCount(), 4);
    EXPECT_EQ(window.messages, what == "rescued"
                                   ? std::vector<std::string>{one_file_kept(leftover.string())}
                                   : std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(leftover));
    if (fs::exists(leftover)) {
      EXPECT_EQ(ReadFileBytes(leftover), every_pair);
    }
  }
}

// A finish killed once it took the opened file out of its place, before it
// tested it there and named it so: moved aside for its deletion, or swapped
// with the remaining pairs. Another program may have added pairs to it up
// to that step: the next open of a file in that folder, or of the file now
// under its old name, leaves it, and names it.
TEST_F(ReviewFlow, AFileTakenOutOfItsPlaceButNotYetTestedStays) {
  struct Case {
    const char* name;
    bool swapped;  // else moved aside, every pair rated
    bool added;    // another program added a pair to it
  };
  const Case kCases[] = {
      {"moved aside", false, false},
      {"moved aside, a pair added", false, true},
      {"swapped with the remaining pairs", true, false},
      {"swapped with the remaining pairs, a pair added", true, true},
  };
  write_settings();
  const std::string added = "{\\rtf1 added before}\r\n{\\rtf1 added after}\r\n";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string opened = fresh_four_pairs();
    const std::string other = copy_fixture("other.bna");
    const std::optional<FileIdentity> read = IdentifyFile(opened);
    ASSERT_TRUE(read);
    // As the finish leaves them, named by their inodes and the file read.
    fs::path taken_out;
    if (c.swapped) {
      const fs::path remaining = dir.path() / "reports" / "remaining";
      std::string pairs_left;
      for (std::size_t i = 2; i < fixture_lines.size(); ++i) pairs_left += fixture_lines[i] + "\r\n";
      WriteFileBytes(remaining, pairs_left);
      struct stat status {};
      ASSERT_EQ(::stat(remaining.c_str(), &status), 0);
      taken_out = TemporaryNameBeside(opened, status.st_ino, *read);
      fs::rename(opened, taken_out);
      fs::rename(remaining, opened);
    } else {
      taken_out = TemporaryNameBeside(opened, read->inode, *read);
      fs::rename(opened, taken_out);
    }
    std::string content = ReadFileBytes(TestDataDir() / "four_pairs.bna");
    if (c.added) {
      std::ofstream(taken_out, std::ios::binary | std::ios::app) << added;
      content += added;
    }

    FakeReviewView window;
    ReviewCore program(window);
    start_and_open_in(window, program, c.swapped ? opened : other);
    EXPECT_EQ(program.PairCount(), c.swapped ? 3 : 4);
    EXPECT_EQ(window.messages, std::vector<std::string>{one_file_kept(taken_out.string())});
    EXPECT_TRUE(fs::exists(taken_out));
    if (fs::exists(taken_out)) {
      EXPECT_EQ(ReadFileBytes(taken_out), content);
    }
  }
}

// --- Search within file ---

TEST_F(ReviewFlow, SearchWithoutAHit) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  view.captions.clear();
  view.searches.push_back(SearchRequest{"", "", "Sibelius"});
  core.SearchWithinFile();
  EXPECT_EQ(view.search_dialogs, std::vector<SearchRequest>{SearchRequest{}});
  EXPECT_EQ(view.messages,
            std::vector<std::string>{"Search BNA file|Cannot find your search term in this BNA file."});
  EXPECT_EQ(view.captions, (std::vector<std::string>{
                               "Read 1 of 4 and found 0", "Read 2 of 4 and found 0",
                               "Read 3 of 4 and found 0",
                               "Viewing 1 of 4 RDA conversions from four_pairs.bna"}));
  EXPECT_TRUE(view.questions.empty());
  EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"four_pairs.bna", "reports"}));
  EXPECT_EQ(util::CurrentWindowServices().Pointer(), util::PointerShape::kArrow);
}

TEST_F(ReviewFlow, SearchAnsweredNoKeepsTheResultAndTheReview) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.VoteOk();
  view.searches.push_back(SearchRequest{"x00", "", "  GARC\xC3\x8D" "A  "});
  view.answers.push_back(Answer::kNo);
  core.SearchWithinFile();
  const std::string result = dir.path().string() + "/BnaSearch.20240307.090503.bna";
  EXPECT_EQ(view.questions,
            std::vector<std::string>{"Found 2 record pairs with your search term.\n\nContained in file: " +
                                     result + "\n\nDo you wish to open this file now?"});
  EXPECT_EQ(lines_of(ReadFileBytes(result)),
            (std::vector<std::string>(fixture_lines.begin() + 4, fixture_lines.end())));
  EXPECT_EQ(core.BnaFileName(), "four_pairs.bna");
  EXPECT_EQ(core.Pair(1).Verdict, kVerdictOk);
  EXPECT_TRUE(core.ReviewDirty());
  EXPECT_TRUE(FileNamesIn(reports()).empty());
  EXPECT_EQ(view.Caption(), "Viewing 2 of 4 RDA conversions from four_pairs.bna");

  // The next search offers the values of this one, as they were stored.
  view.searches.push_back(std::nullopt);
  core.SearchWithinFile();
  EXPECT_EQ(view.search_dialogs.back(), (SearchRequest{"X00", "", "GARC\xC3\x8D" "A"}));
  EXPECT_EQ(view.questions.size(), 1u);
}

TEST_F(ReviewFlow, SearchAnsweredYesFinishesTheReviewAndOpensTheResult) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.VoteOk();  // pair 1
  core.CommentChanged("wrong");
  core.VoteNotOk();  // pair 2
  view.searches.push_back(SearchRequest{"", "", "DVO\xC5\x98\xC3\x81K"});
  view.answers.push_back(Answer::kYes);
  core.SearchWithinFile();

  EXPECT_EQ(view.questions[0].substr(0, 43), "Found 1 record pair with your search term.\n");
  // The review of four_pairs.bna was finished first.
  EXPECT_EQ(FileNamesIn(reports()),
            (std::vector<std::string>{"RdaBeforeAndAfter.20240307.090503.Report.txt",
                                      "RdaBeforeAndAfter.20240307.090503.Review.bna"}));
  EXPECT_EQ(lines_of(ReadFileBytes(opened)),
            (std::vector<std::string>(fixture_lines.begin() + 4, fixture_lines.end())));
  // The result is the open file now.
  EXPECT_EQ(core.BnaFileName(), "BnaSearch.20240307.090503.bna");
  EXPECT_EQ(core.BnaPath(), dir.path().string() + "/BnaSearch.20240307.090503.bna");
  EXPECT_EQ(core.PairCount(), 1);
  EXPECT_FALSE(core.ReviewDirty());
  EXPECT_EQ(view.Caption(), "Viewing 1 of 1 RDA conversions from BnaSearch.20240307.090503.bna");
  EXPECT_EQ(view.before_rtf, fixture_lines[0]);
  EXPECT_EQ(setting("BeforeAndAfter", "LastFolder"), dir.path().string() + "/");
}

TEST_F(ReviewFlow, SearchResultIsNotOpenedWhenTheFinishFails) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.VoteOk();
  view.searches.push_back(SearchRequest{"245", "c", "smetana"});
  view.answers.push_back(Answer::kYes);
  {
    // The result fits; the remaining pairs do not.
    const testing::FileSizeLimit full_disk(2500);
    core.SearchWithinFile();
  }
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_NE(view.messages[0].find("could not be finished"), std::string::npos);
  EXPECT_EQ(core.BnaFileName(), "four_pairs.bna");
  EXPECT_EQ(core.PairCount(), 4);
  EXPECT_TRUE(core.ReviewDirty());
  EXPECT_EQ(ReadFileBytes(opened), ReadFileBytes(TestDataDir() / "four_pairs.bna"));
  EXPECT_TRUE(fs::exists(dir.path() / "BnaSearch.20240307.090503.bna"));
}

TEST_F(ReviewFlow, RefusedSearchInputIsShownAgainAsTyped) {
  write_settings();
  start_and_open(copy_fixture("four_pairs.bna"));
  view.searches.push_back(SearchRequest{"245 2X5", "a", "vlast"});
  view.searches.push_back(SearchRequest{"245", "A", "vlast"});
  view.searches.push_back(std::nullopt);  // then Cancel
  core.SearchWithinFile();
  EXPECT_EQ(view.messages,
            (std::vector<std::string>{
                "Search BNA file|Third character of tag containing 'X' ('2X5') must also be 'X'.",
                "Search BNA file|Subfield code 'A' must be a-z or 0-9."}));
  EXPECT_EQ(view.search_dialogs,
            (std::vector<SearchRequest>{SearchRequest{}, SearchRequest{"245 2X5", "a", "vlast"},
                                        SearchRequest{"245", "A", "vlast"}}));
  EXPECT_EQ(core.LastSearch().text, "");
  EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"four_pairs.bna", "reports"}));
}

TEST_F(ReviewFlow, SearchReadsTheFileOnDiskAndWritesToTheLastFolder) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  fs::create_directory(dir.path() / "elsewhere");
  WriteIniString("Tallyglass.INI", "BeforeAndAfter", "LastFolder", dir.path().string() + "/elsewhere/");
  view.searches.push_back(SearchRequest{"", "e", "author"});
  view.answers.push_back(Answer::kNo);
  core.SearchWithinFile();
  EXPECT_EQ(FileNamesIn(dir.path() / "elsewhere"),
            std::vector<std::string>{"BnaSearch.20240307.090503.bna"});

  fs::remove(opened);  // the file is gone from disk
  view.searches.push_back(SearchRequest{"", "", "x"});
  core.SearchWithinFile();
  EXPECT_EQ(view.messages.back(), "Search BNA file|The search could not be completed: cannot read " +
                                      opened +
                                      " (No such file or directory). No search result was kept.");
}

TEST_F(ReviewFlow, SearchNeedsPairs) {
  write_settings();
  core.Start();
  core.SearchWithinFile();  // no file open: no dialog
  EXPECT_TRUE(view.search_dialogs.empty());
}

// --- Options ---

TEST_F(ReviewFlow, OptionsShowTheSettings) {
  write_settings(
      "FontSize=24\r\nIntervalSize=10\r\nBeforeAndAfterView=0\r\n[EMail]\r\nSmtpServer=smtp.example.org\r\n"
      "PortNumber=587\r\nUserName=ann\r\nPassword=\r\nSenderAddress=ann@example.org\r\n"
      "DisplayName=Ann\r\nScratchFolder=/tmp/scratch/\r\nRecipients=a@b; c@d\r\n");
  core.Start();
  OptionsValues want;
  want.Reports = reports_folder();
  want.FontSize = 24;
  want.IntervalSize = 10;
  want.BeforeAndAfterView = 0;
  want.SmtpServer = "smtp.example.org";
  want.PortNumber = "587";
  want.UserName = "ann";
  want.SenderAddress = "ann@example.org";
  want.DisplayName = "Ann";
  want.ScratchFolder = "/tmp/scratch/";
  want.Recipients = "a@b; c@d";
  EXPECT_EQ(core.OptionsShown(), want);
}

TEST_F(ReviewFlow, OptionsOkStoresAndSavesEverything) {
  write_settings();
  core.Start();
  EXPECT_EQ(view.options, std::vector<OptionsOpening>{OptionsOpening::kAtStart});
  OptionsValues values = core.OptionsShown();
  values.Reports = "  /data/reports  ";
  values.FontSize = 24;
  values.IntervalSize = 10;
  values.BeforeAndAfterView = 0;
  values.SmtpServer = " smtp.example.org ";
  values.PortNumber = "587";
  values.UserName = "ann";
  values.Password = "p w";
  values.SenderAddress = "ann@example.org";
  values.DisplayName = "Ann Smith";
  values.ScratchFolder = "/tmp/scratch";
  values.Recipients = "a@example.org;\r\nb@example.org;\nc@example.org";
  core.OptionsOk(values);

  EXPECT_EQ(view.options_closed, 1);
  EXPECT_EQ(view.next_caption, "&Next (+10)");
  EXPECT_EQ(view.previous_caption, "&Previous (-10)");
  EXPECT_EQ(view.pairs_shown, 0);  // no pair to show again
  const ReviewSettings& s = core.Settings();
  EXPECT_EQ(s.Reports, "/data/reports/");
  EXPECT_EQ(s.FontSize, 24);
  EXPECT_EQ(s.IntervalSize, 10);
  EXPECT_EQ(s.BeforeAndAfterView, 0);
  EXPECT_EQ(s.SmtpServer, " smtp.example.org ");  // e-mail values keep their blanks
  EXPECT_EQ(s.Password, "p w");
  EXPECT_EQ(s.Recipients, "a@example.org; b@example.org; c@example.org");

  struct Key {
    const char* section;
    const char* key;
    const char* want;
  };
  const Key kKeys[] = {
      {"Folders", "Reports", "/data/reports/"},
      {"General", "FontSize", "24"},
      {"General", "IntervalSize", "10"},
      {"General", "BeforeAndAfterView", "0"},
      {"EMail", "SmtpServer", "smtp.example.org"},  // the file keeps no blanks at the ends
      {"EMail", "PortNumber", "587"},
      {"EMail", "UserName", "ann"},
      {"EMail", "SenderAddress", "ann@example.org"},
      {"EMail", "DisplayName", "Ann Smith"},
      {"EMail", "ScratchFolder", "/tmp/scratch"},
      {"EMail", "Recipients", "a@example.org; b@example.org; c@example.org"},
  };
  for (const Key& k : kKeys) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(setting(k.section, k.key), k.want);
  }
  EXPECT_NE(setting("EMail", "Password"), "p w");  // scrambled
  EXPECT_EQ(LoadSettings().Password, "p w");
  EXPECT_EQ(LoadSettings().Recipients, "a@example.org; b@example.org; c@example.org");
}

// Whatever the options dialog accepts reads back whole at the next start.
TEST_F(ReviewFlow, LongSettingsReadBackWhole) {
  write_settings();
  core.Start();
  OptionsValues values = core.OptionsShown();
  std::string recipients;
  for (int i = 1; i <= 50; ++i)
    recipients += "cataloguer.number" + std::to_string(i) + "@library.example.org; ";
  values.Recipients = recipients.substr(0, recipients.size() - 2);
  values.Password = std::string(300, 'p') + "!";
  values.SmtpServer = std::string(600, 'm') + ".example.org";
  values.PortNumber = std::string(600, '5');
  values.UserName = std::string(600, 'u');
  values.SenderAddress = std::string(600, 's') + "@example.org";
  values.DisplayName = std::string(600, 'd');
  values.ScratchFolder = "/" + std::string(1200, 't') + "/";
  values.Reports = "/" + std::string(1200, 'r') + "/";
  core.OptionsOk(values);
  EXPECT_EQ(view.options_closed, 1);
  EXPECT_TRUE(view.messages.empty());

  const ReviewSettings back = LoadSettings();
  EXPECT_EQ(back.Recipients.size(), 2039u);
  EXPECT_EQ(back.Recipients, values.Recipients);
  EXPECT_EQ(back.Password, values.Password);
  EXPECT_EQ(back.SmtpServer, values.SmtpServer);
  EXPECT_EQ(back.PortNumber, values.PortNumber);
  EXPECT_EQ(back.UserName, values.UserName);
  EXPECT_EQ(back.SenderAddress, values.SenderAddress);
  EXPECT_EQ(back.DisplayName, values.DisplayName);
  EXPECT_EQ(back.ScratchFolder, values.ScratchFolder);
  EXPECT_EQ(back.Reports, values.Reports);
}

// What the settings file cannot hold is refused in the dialog, with a
// message; nothing is stored and the dialog stays open.
TEST_F(ReviewFlow, SettingTooLongToKeepIsRefused) {
  struct Case {
    const char* name;
    std::string OptionsValues::*member;
    std::size_t length;
    const char* caption;
  };
  const Case kCases[] = {
      {"recipients", &OptionsValues::Recipients, 32768, "Recipient(s) of e-mail reports"},
      {"reports", &OptionsValues::Reports, 40000, "Folder for reports"},
      {"password", &OptionsValues::Password, 10000, "Password"},  // stored scrambled: 35,000
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    write_settings();
    const std::string before = ReadFileBytes(settings_folder.path() / "Tallyglass.INI");
    FakeReviewView window;
    ReviewCore program(window);
    program.Start();
    OptionsValues values = program.OptionsShown();
    values.*(c.member) = std::string(c.length, 'a');
    values.IntervalSize = 10;
    program.OptionsOk(values);
    EXPECT_EQ(window.messages,
              std::vector<std::string>{std::string("'") + c.caption +
                                       "' is too long to be kept in the settings file (at most "
                                       "32767 characters as stored). Nothing was saved."});
    EXPECT_EQ(window.options_closed, 0);
    EXPECT_EQ(program.Settings().IntervalSize, 1);
    EXPECT_EQ(ReadFileBytes(settings_folder.path() / "Tallyglass.INI"), before);
  }
  // The longest value that can be kept is kept.
  write_settings();
  FakeReviewView window;
  ReviewCore program(window);
  program.Start();
  OptionsValues values = program.OptionsShown();
  values.Recipients = std::string(32767, 'a');
  program.OptionsOk(values);
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(LoadSettings().Recipients, values.Recipients);
}

TEST_F(ReviewFlow, OptionsOkFolderForms) {
  struct Case {
    const char* typed;
    const char* want;
  };
  const Case kCases[] = {
      {"/data/reports", "/data/reports/"},
      {"/data/reports/", "/data/reports/"},
      {"  /data/my reports  ", "/data/my reports/"},
      {"", ""},  // the current folder, not the root of the file system
      {"   ", ""},
  };
  write_settings();
  core.Start();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    OptionsValues values = core.OptionsShown();
    values.Reports = c.typed;
    core.OptionsOk(values);
    EXPECT_EQ(core.Settings().Reports, c.want);
    EXPECT_EQ(setting("Folders", "Reports"), c.want);
  }
}

TEST_F(ReviewFlow, OptionsOkKeepsNumbersInRange) {
  struct Case {
    int font_size;
    int interval;
    int view;
    int want_font_size;
    int want_interval;
    int want_view;
    const char* want_next;
  };
  const Case kCases[] = {
      {8, 1, 1, 8, 1, 1, "&Next"},
      {36, 1000, 0, 36, 1000, 0, "&Next (+1000)"},
      {7, 0, 2, 8, 1, 0, "&Next"},
      {37, 1001, -1, 36, 1000, 0, "&Next (+1000)"},
  };
  write_settings();
  core.Start();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.font_size);
    OptionsValues values = core.OptionsShown();
    values.FontSize = c.font_size;
    values.IntervalSize = c.interval;
    values.BeforeAndAfterView = c.view;
    core.OptionsOk(values);
    EXPECT_EQ(core.Settings().FontSize, c.want_font_size);
    EXPECT_EQ(core.Settings().IntervalSize, c.want_interval);
    EXPECT_EQ(core.Settings().BeforeAndAfterView, c.want_view);
    EXPECT_EQ(view.next_caption, c.want_next);
  }
}

TEST_F(ReviewFlow, OptionsFontSizeRedrawsTheShownPair) {
  write_settings();
  start_and_open(copy_fixture("four_pairs.bna"));
  core.NextPair();
  const int shown = view.pairs_shown;

  OptionsValues values = core.OptionsShown();
  core.OptionsOk(values);  // nothing changed: no redraw
  EXPECT_EQ(view.pairs_shown, shown);

  values.FontSize = 28;
  core.OptionsOk(values);
  EXPECT_EQ(view.pairs_shown, shown + 1);
  EXPECT_EQ(core.CurrentPairIndex(), 2);
  EXPECT_NE(view.before_rtf.find("\\f0\\fs28 \\f1\\fs28 LDR"), std::string::npos);
  EXPECT_EQ(view.Caption(), "Viewing 2 of 4 RDA conversions from four_pairs.bna");

  values.IntervalSize = 5;  // the interval alone: captions, no redraw
  core.OptionsOk(values);
  EXPECT_EQ(view.pairs_shown, shown + 1);
  EXPECT_EQ(view.next_caption, "&Next (+5)");
  EXPECT_EQ(view.previous_caption, "&Previous (-5)");
  values.IntervalSize = 1;
  core.OptionsOk(values);
  EXPECT_EQ(view.next_caption, "&Next");
  EXPECT_EQ(view.previous_caption, "&Previous");
}

TEST_F(ReviewFlow, OptionsCancelChangesNothing) {
  write_settings("FontSize=24\r\n");
  const std::string before = ReadFileBytes(settings_folder.path() / "Tallyglass.INI");
  start_and_open(copy_fixture("four_pairs.bna"));
  const std::string caption = view.next_caption;
  const int shown = view.pairs_shown;
  core.Options();
  EXPECT_EQ(view.options.back(), OptionsOpening::kFromMenu);
  core.OptionsCancel();
  EXPECT_EQ(view.options_closed, 1);
  EXPECT_EQ(core.Settings().FontSize, 24);
  EXPECT_EQ(view.pairs_shown, shown);
  EXPECT_EQ(view.next_caption, caption);
  // Only the loader's LastFolder was written since the start.
  std::string after = ReadFileBytes(settings_folder.path() / "Tallyglass.INI");
  EXPECT_NE(after.find("FontSize=24"), std::string::npos);
  EXPECT_EQ(after.find("SmtpServer"), std::string::npos);
  EXPECT_EQ(after.find("IntervalSize"), std::string::npos);
  EXPECT_NE(before, after);  // LastFolder
}

}  // namespace
}  // namespace marc::reviewapp

namespace marc::reviewapp {
namespace {

// --- What a new reviewer meets ---

TEST_F(ReviewFlow, ProgressShowsAtMostOnceEveryFiftyMilliseconds) {
  write_settings();
  std::string text;
  for (int i = 0; i < 12; ++i) text += fixture_lines[0] + "\r\n" + fixture_lines[1] + "\r\n";
  const fs::path file = dir.path() / "twelve.bna";
  WriteFileBytes(file, text);
  core.Start();
  view.files = {file.string(), file.string()};
  int yields_every_pair = 0;
  {
    const marc::testing::YieldCounter yields;
    core.FileOpen();  // 50 ms a pair: every pair is shown
    yields_every_pair = yields.count();
  }
  view.captions.clear();
  const SteppingClock ten_ms_a_step{std::chrono::milliseconds(10)};
  {
    const marc::testing::YieldCounter yields;
    core.FileOpen();
    // The same file (and settings) read again: 3 yields with captions in place of 12.
    EXPECT_EQ(yields_every_pair - yields.count(), 9);
  }
  EXPECT_EQ(view.captions, (std::vector<std::string>{
                               "Read 1 record pairs", "Read 6 record pairs", "Read 11 record pairs",
                               "Viewing 1 of 12 RDA conversions from twelve.bna"}));

  view.captions.clear();
  view.searches.push_back(SearchRequest{"", "", "Sibelius"});
  core.SearchWithinFile();
  // The first step of a search comes before any pair is read: no caption.
  EXPECT_EQ(view.captions, (std::vector<std::string>{
                               "Read 5 of 12 and found 0", "Read 10 of 12 and found 0",
                               "Viewing 1 of 12 RDA conversions from twelve.bna"}));

  for (int i = 0; i < 12; ++i) core.VoteOk();
  view.captions.clear();
  EXPECT_EQ(core.FinishReview(), FinishResult::kFinished);
  EXPECT_EQ(view.captions,
            (std::vector<std::string>{"Inspecting 1 of 12", "Inspecting 6 of 12",
                                      "Inspecting 11 of 12", "Review before-and-after file"}));
}

TEST_F(ReviewFlow, JumpToAnswerThatIsNoPairSaysWhichNumbersAreValid) {
  write_settings();
  start_and_open(copy_fixture("four_pairs.bna"));
  view.texts = {std::string("abc"), std::string("0"), std::string("99999"), std::string(" -2 "),
                std::string("4.6"), std::string("  "), std::string("1"), std::nullopt,
                std::string("3")};
  for (std::size_t i = 0; i < 9; ++i) core.JumpToPair();
  EXPECT_EQ(view.messages,
            (std::vector<std::string>{
                "Jump to another record|'abc' is not the number of a pair. Give a whole number "
                "from 1 to 4.",
                "Jump to another record|'0' is not the number of a pair. Give a whole number from "
                "1 to 4.",
                "Jump to another record|'99999' is not the number of a pair. Give a whole number "
                "from 1 to 4.",
                "Jump to another record|'-2' is not the number of a pair. Give a whole number from "
                "1 to 4.",
                "Jump to another record|'4.6' is not the number of a pair. Give a whole number "
                "from 1 to 4."}));
  // An empty answer, the pair shown and Cancel move nowhere, without a word.
  EXPECT_EQ(core.CurrentPairIndex(), 3);
}

TEST_F(ReviewFlow, CancelledOpenShowsThatNoFileIsOpen) {
  write_settings();
  start_and_open(copy_fixture("four_pairs.bna"));
  core.VoteOk();
  core.CommentChanged("bad 100");
  ASSERT_EQ(view.Caption(), "Viewing 2 of 4 RDA conversions from four_pairs.bna");
  view.files.push_back(std::nullopt);
  core.FileOpen();
  EXPECT_EQ(core.PairCount(), 0);
  EXPECT_EQ(view.pair_commands_enabled, false);
  EXPECT_EQ(view.Caption(), "Review before-and-after file");
  EXPECT_EQ(view.before_rtf, "");
  EXPECT_EQ(view.after_rtf, "");
  EXPECT_EQ(view.comment, "");
  EXPECT_EQ(view.status, "");
  // The review was finished first: the report, and the review file with the
  // comment typed for pair 2.
  EXPECT_EQ(FileNamesIn(reports()).size(), 2u);
}

TEST_F(ReviewFlow, FailedFinishKeepsTheCaptionOfThePairShown) {
  write_settings();
  fs::remove(reports());  // the report cannot be written
  start_and_open(copy_fixture("four_pairs.bna"));
  core.VoteOk();
  core.FileOpen();
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.Caption(), "Viewing 2 of 4 RDA conversions from four_pairs.bna");
  view.answers.push_back(Answer::kNo);  // Exit anyway? No.
  EXPECT_FALSE(core.Exit());
  EXPECT_EQ(view.Caption(), "Viewing 2 of 4 RDA conversions from four_pairs.bna");
  EXPECT_EQ(view.before_rtf, fixture_lines[2]);
}

TEST_F(ReviewFlow, OptionsOkLaysOutANewArrangementAtOnce) {
  write_settings();
  core.Start();
  core.WindowResized(10455, 9375);
  ASSERT_EQ(view.layouts.size(), 1u);
  OptionsValues values = core.OptionsShown();
  ASSERT_EQ(values.BeforeAndAfterView, 1);
  core.OptionsOk(values);  // the same arrangement: nothing to lay out
  EXPECT_EQ(view.layouts.size(), 1u);
  values.BeforeAndAfterView = 0;
  core.OptionsOk(values);
  ASSERT_EQ(view.layouts.size(), 2u);
  EXPECT_EQ(view.layouts[1], (WindowLayout{10095, {120, 1320, 10095, 3495}, {120, 5040, 10095, 3495}}));
}

TEST_F(ReviewFlow, TallerCommentBoxTakesItsRoomFromThePanes) {
  write_settings();
  core.Start();
  core.SetCommentHeight(915);  // no size yet: nothing to lay out
  EXPECT_TRUE(view.layouts.empty());
  core.WindowResized(10455, 9375);
  ASSERT_EQ(view.layouts.size(), 1u);
  EXPECT_EQ(view.layouts[0],
            (WindowLayout{10095, {120, 1740, 4935, 6795}, {5280, 1740, 4935, 6795}, 915}));
}

}  // namespace
}  // namespace marc::reviewapp
