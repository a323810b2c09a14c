#include "reviewapp/review_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "fake_review_view.h"
#include "reviewapp/reviewapp_internal.h"
#include "reviewapp/rtf_reader.h"
#include "support/test_support.h"
#include "util/ini.h"
#include "util/window_services.h"
#include "util/yield.h"

namespace marc::reviewapp {
namespace {

namespace fs = std::filesystem;
using marc::testing::FixedClock;
using marc::testing::ReadFileBytes;
using marc::testing::SteppingClock;
using marc::testing::TempDir;
using marc::testing::TempSettingsFolder;
using marc::testing::TestDataDir;
using marc::testing::WriteFileBytes;
using testing::FakeReviewView;

constexpr util::LocalTime kStamp{2024, 3, 7, 9, 5, 3};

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

std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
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

  void write_settings(const std::string& extra = "") {
    WriteFileBytes(settings_folder.path() / "Tallyglass.INI",
                   "[General]\r\nAskedAboutConfiguration=True\r\n" + extra + "[Folders]\r\nReports=" +
                       reports_folder() + "\r\n");
  }

  std::string setting(const char* section, const char* key) {
    return ReadIniString("Tallyglass.INI", section, key, "(none)", 1000);
  }

  void start_and_open(const std::string& path) {
    core.Start();
    view.files.push_back(path);
    core.FileOpen();
  }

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
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"four_pairs.bna", "reports"}));
}

TEST_F(ReviewFlow, EveryPairOkDeletesTheOpenedFile) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  for (int i = 0; i < 4; ++i) core.VoteOk();
  EXPECT_TRUE(core.Exit());
  EXPECT_FALSE(fs::exists(opened));
  EXPECT_EQ(files_in(reports()),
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
  EXPECT_TRUE(files_in(reports()).empty());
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
  EXPECT_EQ(files_in(reports()).size(), 1u);
  EXPECT_TRUE(core.Exit());  // nothing more to write
  EXPECT_EQ(files_in(reports()).size(), 1u);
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

TEST_F(ReviewFlow, RemainderThatCannotBeWrittenKeepsEveryPair) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.VoteOk();
  core.CommentChanged("bad 100");
  core.VoteNotOk();
  fs::create_directory(dir.path() / "four_pairs.$$$");  // blocks the remainder

  core.FileOpen();  // the finish fails: no dialog, the pairs stay
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0],
            "The review of four_pairs.bna could not be finished: cannot create " +
                (dir.path() / "four_pairs.$$$").string() +
                " (Is a directory).\n\nThe opened file is unchanged and every vote is still held. "
                "Correct the problem and finish again with File, Open or Exit.");
  EXPECT_EQ(view.start_folders.size(), 1u);
  EXPECT_EQ(core.PairCount(), 4);
  EXPECT_TRUE(core.ReviewDirty());
  EXPECT_EQ(core.Pair(2).Verdict, kVerdictNotOk);
  EXPECT_EQ(ReadFileBytes(opened), ReadFileBytes(TestDataDir() / "four_pairs.bna"));
  EXPECT_TRUE(files_in(reports()).empty());

  view.answers.push_back(Answer::kNo);  // Exit anyway? No.
  EXPECT_FALSE(core.Exit());
  EXPECT_FALSE(view.ended);
  EXPECT_EQ(view.questions.back(),
            "The votes on four_pairs.bna have not been saved. Exit anyway and lose them?");
  EXPECT_EQ(view.question_buttons.back(), Buttons::kYesNoDefaultNo);  // Enter keeps the votes

  fs::remove(dir.path() / "four_pairs.$$$");
  EXPECT_TRUE(core.Exit());
  EXPECT_EQ(lines_of(ReadFileBytes(opened)),
            (std::vector<std::string>{fixture_lines[4], fixture_lines[5], fixture_lines[6],
                                      fixture_lines[7]}));
  EXPECT_EQ(files_in(reports()),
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
  EXPECT_FALSE(fs::exists(dir.path() / "four_pairs.$$$"));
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
  EXPECT_EQ(files_in(reports()),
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
  EXPECT_EQ(core.Pair(1).Verdict, kVerdictNone);
  EXPECT_FALSE(core.ReviewDirty());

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
  core.VoteNotOk();
  EXPECT_EQ(view.messages,
            std::vector<std::string>{"You cannot mark something 'Not OK' unless you provide a reason."});
  EXPECT_EQ(core.CurrentPairIndex(), 1);
  EXPECT_FALSE(core.ReviewDirty());
}

TEST_F(ReviewFlow, TypingChangesOnlyTheStatus) {
  write_settings();
  start_and_open(copy_fixture("four_pairs.bna"));
  core.VoteOk();
  core.PreviousPair();
  EXPECT_EQ(view.status, "OK");
  core.CommentChanged("x");
  EXPECT_EQ(view.status, "NOT OK");
  EXPECT_EQ(core.Pair(1).Verdict, kVerdictOk);
  core.CommentChanged("");
  EXPECT_EQ(view.status, "Not yet rated");
  EXPECT_EQ(core.Pair(1).Verdict, kVerdictOk);
  core.NextPair();
  core.PreviousPair();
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
  EXPECT_EQ(sent[1].arguments[0], ">chief@example.org");  // the sender drops the ">"
  EXPECT_EQ(view.messages,
            std::vector<std::string>{"Error sending an e-mail message.  Error code: 42"});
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
  EXPECT_TRUE(files_in(scratch).empty());
  EXPECT_EQ(ReadFileBytes(opened), ReadFileBytes(TestDataDir() / "four_pairs.bna"));
}

TEST_F(ReviewFlow, CommandsDuringAFinishDoNothing) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  start_and_open(opened);
  core.VoteOk();
  int inside = 0;
  bool exit_result = true;
  auto previous = util::SetYieldHook([&] {
    if (inside++ == 3) {
      exit_result = core.Exit();
      core.FileOpen();
      core.VoteOk();
      EXPECT_EQ(core.FinishReview(), FinishResult::kBusy);
    }
  });
  EXPECT_EQ(core.FinishReview(), FinishResult::kFinished);
  util::SetYieldHook(std::move(previous));
  EXPECT_FALSE(exit_result);
  EXPECT_FALSE(view.ended);
  EXPECT_EQ(files_in(reports()).size(), 1u);
  EXPECT_EQ(core.Pair(2).Verdict, kVerdictNone);
}

TEST_F(ReviewFlow, OpeningAFileByPathFinishesTheReviewFirst) {
  write_settings();
  const std::string opened = copy_fixture("four_pairs.bna");
  const std::string result = copy_fixture("BnaSearch.20240307.090503.bna");
  start_and_open(opened);
  core.VoteOk();
  EXPECT_TRUE(core.OpenFile(result));
  EXPECT_EQ(files_in(reports()).size(), 1u);
  EXPECT_EQ(lines_of(ReadFileBytes(opened)).size(), 6u);
  EXPECT_EQ(core.BnaFileName(), "BnaSearch.20240307.090503.bna");
  EXPECT_EQ(core.PairCount(), 4);
  EXPECT_FALSE(core.ReviewDirty());
  EXPECT_EQ(view.start_folders.size(), 1u);  // no dialog for a path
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
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"four_pairs.bna", "reports"}));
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
  EXPECT_TRUE(files_in(reports()).empty());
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
  EXPECT_EQ(files_in(reports()),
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
  fs::create_directory(dir.path() / "four_pairs.$$$");  // blocks the remaining pairs
  view.searches.push_back(SearchRequest{"245", "c", "smetana"});
  view.answers.push_back(Answer::kYes);
  core.SearchWithinFile();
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
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"four_pairs.bna", "reports"}));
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
  EXPECT_EQ(files_in(dir.path() / "elsewhere"),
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
  EXPECT_EQ(files_in(reports()).size(), 1u);  // the review was finished first
}

TEST_F(ReviewFlow, FailedFinishKeepsTheCaptionOfThePairShown) {
  write_settings();
  start_and_open(copy_fixture("four_pairs.bna"));
  core.VoteOk();
  fs::create_directory(dir.path() / "four_pairs.$$$");  // blocks the remainder
  core.FileOpen();
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.Caption(), "Viewing 2 of 4 RDA conversions from four_pairs.bna");
  view.answers.push_back(Answer::kNo);  // Exit anyway? No.
  EXPECT_FALSE(core.Exit());
  EXPECT_EQ(view.Caption(), "Viewing 2 of 4 RDA conversions from four_pairs.bna");
  EXPECT_EQ(view.before_rtf, fixture_lines[2]);
  fs::remove(dir.path() / "four_pairs.$$$");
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
