/*
 * Drives the whole main window the way a reviewer would: menu actions, typed keys and dialogs,
 * with real files in a working folder. A test writes the settings first, then starts the window,
 * then opens a file, because the window takes its settings at the start. Dialogs are answered from
 * queues filled beforehand and recorded in shown_ in the order they appear. Results are read from
 * the widgets, from the core's pairs and from the files on disk. Two tests near the end put the
 * real modal loop back.
 */
#include "reviewapp/qt/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "reviewapp/qt/options_dialog.h"
#include "reviewapp/smtp_sink.h"
#include "util/window_services.h"
#include "window_fixture.h"

namespace marc::reviewapp::qt::testing {
namespace {

using MainWindowTest = WindowFixture;

// Keeps the ampersands of the mnemonics, so the expected lists fix the shortcut letters as well as
// the words.
std::vector<std::string> Captions(const QList<QAction*>& actions) {
  std::vector<std::string> captions;
  for (const QAction* action : actions) captions.push_back(ToUtf8(action->text()));
  return captions;
}

// Commands that need a pair start disabled, and no modal dialog has appeared by the end. The
// options dialog is visible but not modal, which is why shown_ stays empty.
TEST_F(MainWindowTest, StartsEmptyWithOnlyFileAndOptionsUsable) {
  WriteSettings();
  StartWindow();
  EXPECT_EQ(Caption(), "Review before-and-after file");
  EXPECT_EQ(Captions(window_->menuBar()->actions()),
            (std::vector<std::string>{"&File", "&Search within file", "&Previous", "&Next",
                                      "&Jump to ...", "&OK", "No&t OK", "Opt&ions"}));
  const QMenu* file = window_->findChild<QMenu*>(QStringLiteral("mnuFile"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Captions(file->actions()), (std::vector<std::string>{"&Open", "E&xit"}));

  struct Case {
    const char* action;
    bool enabled;
  };
  const Case kCases[] = {
      {"mnuFileOpen", true}, {"mnuExit", true},   {"mnuSearchWithinFile", false},
      {"mnuPrevious", false}, {"mnuNext", false}, {"mnuJumpTo", false},
      {"mnuOK", false},      {"mnuNotOK", false}, {"mnuOptions", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(Action(c.action)->isEnabled(), c.enabled);
  }
  EXPECT_EQ(Find<QLineEdit>("txtResults")->text(), QString());
  EXPECT_TRUE(Find<QPlainTextEdit>("txtComment")->toPlainText().isEmpty());
  EXPECT_TRUE(Find<QTextEdit>("txtBefore")->toPlainText().isEmpty());
  EXPECT_TRUE(Find<QTextEdit>("txtAfter")->toPlainText().isEmpty());
  // The options dialog shows at every start, beside the window.
  EXPECT_TRUE(window_->OptionsWindow().isVisible());
  EXPECT_TRUE(shown_.empty());
}

TEST_F(MainWindowTest, OptionsDialogAtStartCoversLittleOfThePanes) {
  WriteSettings();
  StartWindow();
  // One turn of the event loop lets pending show, move and layout events arrive before geometry is
  // read.
  QTest::qWait(1);
  const QDialog& options = window_->OptionsWindow();
  ASSERT_TRUE(options.isVisible());
  const QRect screen = window_->screen()->availableGeometry();
  const QRect dialog = options.frameGeometry();
  EXPECT_TRUE(screen.contains(dialog)) << "the dialog leaves the screen";
  // The window fills most of the offscreen screen: no room beside it, so the
  // dialog goes against an edge, covering far less of the panes than it
  // would centred over the window.
  EXPECT_TRUE(dialog.left() == screen.left() || dialog.right() == screen.right() ||
              dialog.top() == screen.top() || dialog.bottom() == screen.bottom());
  // The same dialog rectangle, moved to the middle of the window, serves as the yardstick for the
  // placement.
  QRect centred = dialog;
  centred.moveCenter(window_->frameGeometry().center());
  // Adds up the screen area that a rectangle shares with the two panes. Pane positions are mapped
  // to global coordinates because the dialog's frame is in those; rectangles that do not meet add
  // 0.
  const auto covered = [this](const QRect& place) {
    int area = 0;
    for (const char* name : {"txtBefore", "txtAfter"}) {
      const QTextEdit* pane = Find<QTextEdit>(name);
      const QRect shared = place.intersected(QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()));
      area += shared.width() * shared.height();
    }
    return area;
  };
  // The chosen place must hide less than three quarters of what the centred one would: if that
  // were 100000 pixels, fewer than 75000.
  EXPECT_LT(covered(dialog), covered(centred) * 3 / 4);
}

TEST_F(MainWindowTest, IntervalGivesTheNextAndPreviousCaptions) {
  WriteSettings("[General]\r\nIntervalSize=5\r\n");
  StartWindow();
  EXPECT_EQ(ToUtf8(Action("mnuNext")->text()), "&Next (+5)");
  EXPECT_EQ(ToUtf8(Action("mnuPrevious")->text()), "&Previous (-5)");
}

// Follows the first File, Open with e-mail not configured: one question, then the file dialog,
// starting in the reports folder. Afterwards the settings remember that the question was asked and
// which folder the file came from.
TEST_F(MainWindowTest, OpenAsksTheConfigurationQuestionAndShowsTheFirstPair) {
  WriteSettings();
  StartWindow();
  OpenTestFile();

  // The order counts: the question must come before the file dialog.
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].kind, "question");
  EXPECT_EQ(shown_[0].title, "Tallyglass");
  EXPECT_EQ(shown_[0].text,
            "You have not yet configured this program to send an e-mail report of your work. Do "
            "you wish to make this configuration before you begin review of files?");
  EXPECT_EQ(shown_[1].kind, "open");
  EXPECT_EQ(shown_[1].text, "*.bna files (*.bna)");
  EXPECT_EQ(open_folder_, (work_ / "reports").string());

  EXPECT_EQ(Caption(), "Viewing 1 of 3 RDA conversions from three_pairs.bna");
  EXPECT_EQ(ToUtf8(Find<QLineEdit>("txtResults")->text()), "No decision yet");
  for (const char* name : {"mnuSearchWithinFile", "mnuPrevious", "mnuNext", "mnuJumpTo", "mnuOK",
                           "mnuNotOK"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Action(name)->isEnabled());
  }
  const std::string before = ToUtf8(Find<QTextEdit>("txtBefore")->toPlainText());
  const std::string after = ToUtf8(Find<QTextEdit>("txtAfter")->toPlainText());
  // The literal is split after \xA1 because a hex escape takes in every hex digit that follows,
  // and the next letter is an 'a'. The 'f' in the check for field 046 is split off for the same
  // reason.
  EXPECT_NE(before.find("100:1 : \xE2\x80\xA1" "a Dvo\xC5\x99\xC3\xA1k, Anton\xC3\xADn,"), std::string::npos)
      << before;
  // Field 046 is expected in the changed record alone, so this pair of checks would catch swapped
  // panes.
  EXPECT_EQ(before.find("046:"), std::string::npos);
  EXPECT_NE(after.find("046:  : \xE2\x80\xA1" "f 1841"), std::string::npos) << after;
  EXPECT_NE(Settings().find("AskedAboutConfiguration=True"), std::string::npos);
  // LastFolder is stored with a closing slash; the next test sees it given to the file dialog
  // without one.
  EXPECT_NE(Settings().find("LastFolder=" + work_.string() + "/"), std::string::npos);
}

// The second open starts in the folder of the first file. Cancelling does not return to the
// earlier pair: the pair commands are disabled.
TEST_F(MainWindowTest, SecondOpenDoesNotAskAgainAndCancelDisablesThePairCommands) {
  WriteSettings();
  StartWindow();
  OpenTestFile();
  shown_.clear();
  // No file is queued for this call, which the fixture's file dialog treats as a cancel.
  Trigger("mnuFileOpen");  // the dialog is cancelled
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, "open");
  EXPECT_EQ(open_folder_, work_.string());
  EXPECT_FALSE(Action("mnuNext")->isEnabled());
  EXPECT_FALSE(Action("mnuSearchWithinFile")->isEnabled());
}

// One pair of each kind runs through to the output: pair 1 OK, pair 2 Not OK with a comment, pair
// 3 without a vote. Exit must put them in three places: the report, the review file and the opened
// file, which keeps only what is still to be reviewed.
TEST_F(MainWindowTest, VotesThroughTheMenusAndExitWritesTheThreeFiles) {
  WriteSettings();
  StartWindow();
  OpenTestFile();
  shown_.clear();

  Trigger("mnuOK");
  EXPECT_EQ(Caption(), "Viewing 2 of 3 RDA conversions from three_pairs.bna");
  EXPECT_EQ(ToUtf8(Find<QLineEdit>("txtResults")->text()), "No decision yet");
  EXPECT_NE(ToUtf8(Find<QTextEdit>("txtBefore")->toPlainText()).find("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
            std::string::npos);  // the Hebrew title

  auto* comment = Find<QPlainTextEdit>("txtComment");
  // Key events are sent to the widget itself; focus makes it behave as it does for a person
  // typing.
  comment->setFocus();
  QTest::keyClicks(comment, QString::fromUtf8("  Date in 264"));
  // Typing alone already turns the status to NOT OK, before any vote is given.
  EXPECT_EQ(ToUtf8(Find<QLineEdit>("txtResults")->text()), "NOT OK");
  // The comment runs over two lines and has uneven blanks, while a record takes one line in the
  // file. The expected first line of the review file shows the form in which it is stored.
  QTest::keyClick(comment, Qt::Key_Return);
  QTest::keyClicks(comment, QStringLiteral("   should be 1990 "));
  comment->insertPlainText(QString::fromUtf8("\xE2\x80\x94"));  // no key for it: pasted
  QTest::keyClicks(comment, QStringLiteral(" see 880 "));
  Trigger("mnuNotOK");
  EXPECT_EQ(Caption(), "Viewing 3 of 3 RDA conversions from three_pairs.bna");
  // The next pair has no comment of its own, so the box must not carry the last one over.
  EXPECT_TRUE(comment->toPlainText().isEmpty());
  EXPECT_NE(ToUtf8(Find<QTextEdit>("txtAfter")->toPlainText()).find("\xE4\xB8\xAD\xE5\x9B\xBD"),
            std::string::npos);  // the Chinese title

  Trigger("mnuExit");
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(window_->Core().Ended());
  EXPECT_FALSE(window_->isVisible());

  // The three counts add up to the number of pairs opened: 1 + 1 + 1 = 3. The success list names
  // pair 1 alone.
  EXPECT_EQ(ReadWholeFile(work_ / "reports" / "RdaBeforeAndAfter.20240305.140709.Report.txt"),
            "REVIEW OF: three_pairs.bna\r\n"
            "\r\n"
            "The following were identified as successes\r\n"
            "A\tn  79021234 \tn  79021234\r\n"
            "\r\n"
            "Statistical report of review:\r\n"
            "\r\n"
            "         1 declared successful conversions\r\n"
            "         1 reported as unsuccessful conversions\r\n"
            "         1 remain to be reviewed\r\n");
  // The comment goes into the original record; the changed record is written as it was read.
  EXPECT_EQ(ReadWholeFile(work_ / "reports" / "RdaBeforeAndAfter.20240305.140709.Review.bna"),
            std::string(kPair2BeforeReviewed) + "\r\n" + std::string(kPair2After) + "\r\n");
  // The opened file is rewritten in place with the unrated pair, so opening it again continues the
  // review.
  EXPECT_EQ(ReadWholeFile(bna_), std::string(kPair3Before) + "\r\n" + std::string(kPair3After) + "\r\n");
  // No working file of this name may be left beside the opened one.
  EXPECT_FALSE(std::filesystem::exists(work_ / "three_pairs.$$$"));
  EXPECT_NE(Settings().find("WindowState=NORMAL"), std::string::npos);
}

// The mail goes out on its own thread while a small window shows whom it is
// mailing; the main window keeps repainting, and Stop gives up a server that
// has hung without waiting for it.
TEST_F(MainWindowTest, MailShowsProgressAndStops) {
  // Must exist before the settings are written, because they contain its port.
  reviewapp::testing::SilentServer hung;
  std::filesystem::create_directory(work_ / "scratch");
  WriteSettings("[General]\r\nAskedAboutConfiguration=True\r\n[EMail]\r\nSmtpServer=127.0.0.1\r\n"
                "PortNumber=" + hung.port() + "\r\nSenderAddress=cat@example.test\r\n"
                "DisplayName=Cat\r\nScratchFolder=" + (work_ / "scratch").string() +
                "/\r\nRecipients=a@example.test; b@example.test\r\n");
  StartWindow();
  OpenTestFile();
  // A leftover answer for the configuration question would be taken by the next question box.
  buttons_.clear();  // no configuration question with e-mail configured
  shown_.clear();
  Trigger("mnuOK");

  std::vector<std::string> progress;
  int repaints = 0;
  QTimer watch;
  QElapsedTimer since;
  since.start();
  // Trigger of mnuExit does not return until the mailing is over, so the test can only look and
  // click from a timer. The ticks also prove the point: they arrive only while the main thread
  // keeps handling events.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = window_->findChild<QDialog*>(QStringLiteral("MailProgress"));
    // Ticks before the progress window appears or after it has gone are not counted.
    if (dialog == nullptr || !dialog->isVisible()) return;
    progress.push_back(ToUtf8(dialog->findChild<QLabel*>(QStringLiteral("lblMailProgress"))->text()));
    ++repaints;
    // Waiting 1.5 seconds leaves time for about fifteen ticks; the check below asks for at least
    // six, so a slow machine still passes.
    if (since.elapsed() > 1500) dialog->findChild<QPushButton*>(QStringLiteral("cmdStopMail"))->click();
  });
  watch.start(100);
  // Restarted here so that only the exit is timed, both for the click on Stop and for the limit
  // below.
  since.restart();
  Trigger("mnuExit");
  watch.stop();

  EXPECT_LT(since.elapsed(), 20000);  // the server would hold each recipient a minute
  EXPECT_GT(repaints, 5);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), "Mailing 1 of 2");
  ASSERT_EQ(shown_.size(), 1u);
  // Both recipients are named, since neither had been reached. The report is kept and its place is
  // given, so the work can still be sent by hand.
  EXPECT_EQ(shown_[0].text, "The mailing was stopped before it reached a@example.test, "
                            "b@example.test.\n\nThe report stays in the scratch folder: " +
                                (work_ / "scratch").string() + "/Successes.$$$.");
  // A stopped mailing does not hold the program back from ending.
  EXPECT_TRUE(window_->Core().Ended());
}

// A line with megabytes of text without a break: the pane shows a bounded
// part of it at once and says what was left out.
TEST_F(MainWindowTest, HugeLineShowsAtOnce) {
  WriteSettings("[General]\r\nAskedAboutConfiguration=True\r\n");
  const std::string run(3'000'000, 'x');
  WriteWholeFile(bna_, std::string(kPair1Before) + "\r\n{\\rtf1\\pard\\plain\\f0\\fs20 " + run +
                           "\\par}\r\n");
  StartWindow();
  // The clock starts before the open command, so reading, converting, layout and painting all
  // count towards the limit.
  QElapsedTimer shown;
  shown.start();
  file_to_choose_ = bna_.string();
  Trigger("mnuFileOpen");
  auto* after = Find<QTextEdit>("txtAfter");
  after->document()->size();  // lays the whole pane out
  after->repaint();
  EXPECT_LT(shown.elapsed(), 20000);  // minutes when the whole run is laid out
  const std::string text = ToUtf8(after->toPlainText());
  // The closing note is 39 characters long, all ASCII, so bytes and characters agree. It must be
  // the last thing in the pane.
  EXPECT_EQ(text.substr(text.size() - 39), "[... 2800000 more characters not shown]");
  EXPECT_EQ(Caption(), "Viewing 1 of 1 RDA conversions from three_pairs.bna");
}

// Counts CR LF pairs, so a last line without an ending is not counted: "a\r\nb" gives 1. The
// search resumes two characters on, past the pair just found.
int CountLines(const std::string& text) {
  int lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++lines;
  return lines;
}

TEST_F(MainWindowTest, ReviewsTheShippedSample) {
  WriteSettings("[General]\r\nAskedAboutConfiguration=True\r\n");
  const std::filesystem::path sample = work_ / "sample.bna";
  // The review works on a copy because exit rewrites the file that was opened.
  std::filesystem::copy_file(MARC_SAMPLE_BNA, sample);
  StartWindow();
  file_to_choose_ = sample.string();
  Trigger("mnuFileOpen");
  EXPECT_EQ(Caption(), "Viewing 1 of 40 RDA conversions from sample.bna");
  EXPECT_FALSE(Find<QTextEdit>("txtBefore")->toPlainText().isEmpty());
  EXPECT_FALSE(Find<QTextEdit>("txtAfter")->toPlainText().isEmpty());

  QTest::keyClicks(Find<QPlainTextEdit>("txtComment"), QStringLiteral("046 dates unsure"));
  Trigger("mnuNotOK");
  Trigger("mnuOK");
  EXPECT_EQ(Caption(), "Viewing 3 of 40 RDA conversions from sample.bna");
  Trigger("mnuExit");

  const std::string report =
      ReadWholeFile(work_ / "reports" / "RdaBeforeAndAfter.20240305.140709.Report.txt");
  EXPECT_NE(report.find("REVIEW OF: sample.bna\r\n"), std::string::npos);
  // Two votes out of 40 pairs leave 38. The numbers are right-aligned, so 38 has one blank fewer
  // in front than 1.
  EXPECT_NE(report.find("         1 declared successful conversions\r\n"
                        "         1 reported as unsuccessful conversions\r\n"
                        "        38 remain to be reviewed\r\n"),
            std::string::npos)
      << report;
  const std::string review =
      ReadWholeFile(work_ / "reports" / "RdaBeforeAndAfter.20240305.140709.Review.bna");
  // A pair takes two lines. One Not OK vote gives 2 lines here, and the 38 pairs left over give 76
  // in the opened file.
  EXPECT_EQ(CountLines(review), 2);
  EXPECT_NE(review.find("REVIEWER COMMENT: 046 dates unsure"), std::string::npos);
  EXPECT_EQ(CountLines(ReadWholeFile(sample)), 76);
  // The shipped sample itself is never touched.
  EXPECT_EQ(CountLines(ReadWholeFile(MARC_SAMPLE_BNA)), 80);
}

// The largest font and a low window make both records overflow their panes. Both must then offer
// scrolling and start at the top, although filling a text widget can leave it scrolled to the end.
TEST_F(MainWindowTest, BothPanesScrollWhenARecordIsLongerThanThePane) {
  WriteSettings("[General]\r\nAskedAboutConfiguration=True\r\nFontSize=36\r\n");
  StartWindow();
  window_->resize(701, 398 + window_->menuBar()->height());
  file_to_choose_ = bna_.string();
  Trigger("mnuFileOpen");
  QTest::qWait(1);
  for (const char* name : {"txtBefore", "txtAfter"}) {
    SCOPED_TRACE(name);
    auto* pane = Find<QTextEdit>(name);
    EXPECT_GT(pane->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(pane->verticalScrollBar()->value(), 0);  // shown from the top
  }
}

// The close box must finish the review as the menu command does, not just hide the window. Rating
// all three pairs also covers the case where nothing is left to write back.
TEST_F(MainWindowTest, ClosingTheWindowDoesWhatExitDoes) {
  WriteSettings();
  StartWindow();
  OpenTestFile();
  Trigger("mnuOK");
  Trigger("mnuOK");
  Trigger("mnuOK");
  // close() returns true only if the close event was accepted, so no vote or setting may block it
  // here.
  EXPECT_TRUE(window_->close());
  EXPECT_TRUE(window_->Core().Ended());
  EXPECT_TRUE(std::filesystem::exists(work_ / "reports" / "RdaBeforeAndAfter.20240305.140709.Report.txt"));
  // Every pair rated: the opened file is gone.
  EXPECT_FALSE(std::filesystem::exists(bna_));
  EXPECT_NE(Settings().find("WindowState=NORMAL"), std::string::npos);
}

// Blanks do not count as a reason. The refusal keeps the pair on screen so that the reviewer can
// add one.
TEST_F(MainWindowTest, NotOkWithoutACommentIsRefused) {
  WriteSettings();
  StartWindow();
  OpenTestFile();
  shown_.clear();
  QTest::keyClicks(Find<QPlainTextEdit>("txtComment"), QStringLiteral("   "));
  Trigger("mnuNotOK");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, "message");
  EXPECT_EQ(shown_[0].title, "Tallyglass");
  EXPECT_EQ(shown_[0].text, "You cannot mark something 'Not OK' unless you provide a reason.");
  EXPECT_EQ(Caption(), "Viewing 1 of 3 RDA conversions from three_pairs.bna");
}

// An OK vote and a comment contradict each other, so the program asks. Cancel leaves everything as
// it stood, and No turns the vote into Not OK with the comment and moves on.
TEST_F(MainWindowTest, OkWithACommentAsksAndCancelKeepsThePair) {
  WriteSettings();
  StartWindow();
  OpenTestFile();
  shown_.clear();
  QTest::keyClicks(Find<QPlainTextEdit>("txtComment"), QStringLiteral("odd"));
  buttons_.push_back(QMessageBox::Cancel);
  Trigger("mnuOK");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, "question");
  EXPECT_EQ(shown_[0].text,
            "You are voting 'OK' but you have left a comment. The only way you can leave a comment "
            "is to vote 'Not OK.'\n\n'Yes' = vote 'OK', ignore comment\n'No' = vote 'Not OK', "
            "include comment");
  EXPECT_EQ(Caption(), "Viewing 1 of 3 RDA conversions from three_pairs.bna");
  // What was typed is held by the pair as a Not OK vote, as the status says.
  EXPECT_EQ(ToUtf8(Find<QLineEdit>("txtResults")->text()), "NOT OK");
  // Verdict 2 is Not OK, and 1, seen further down, is OK.
  EXPECT_EQ(window_->Core().Pair(1).Verdict, 2);
  EXPECT_EQ(window_->Core().Pair(1).ReviewerComment, "odd");

  // The comment was not typed again: the second OK asks because the text is still in the box.
  buttons_.push_back(QMessageBox::No);
  Trigger("mnuOK");
  EXPECT_EQ(window_->Core().Pair(1).Verdict, 2);
  EXPECT_EQ(window_->Core().Pair(1).ReviewerComment, "odd");
  EXPECT_EQ(Caption(), "Viewing 2 of 3 RDA conversions from three_pairs.bna");
}

// Going back to a pair fills the comment box from the program, and that change must not be
// mistaken for typing. If it were, the remembered vote would be replaced by one made from the
// filling itself.
TEST_F(MainWindowTest, FillingTheCommentBoxIsNoEdit) {
  WriteSettings();
  StartWindow();
  OpenTestFile();
  QTest::keyClicks(Find<QPlainTextEdit>("txtComment"), QStringLiteral("wrong 100"));
  Trigger("mnuNotOK");
  Trigger("mnuPrevious");
  EXPECT_EQ(ToUtf8(Find<QPlainTextEdit>("txtComment")->toPlainText()), "wrong 100");
  EXPECT_EQ(ToUtf8(Find<QLineEdit>("txtResults")->text()), "NOT OK");
  EXPECT_EQ(window_->Core().Pair(1).Verdict, 2);
  // Emptying the box gives the pair back its vote from before the edit.
  QTest::keyClick(Find<QPlainTextEdit>("txtComment"), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Find<QPlainTextEdit>("txtComment"), Qt::Key_Delete);
  EXPECT_EQ(ToUtf8(Find<QLineEdit>("txtResults")->text()), "NOT OK");
  EXPECT_EQ(window_->Core().Pair(1).Verdict, 2);
  // The earlier vote returns with its comment, although the box on screen is empty.
  EXPECT_EQ(window_->Core().Pair(1).ReviewerComment, "wrong 100");
}

// An edit takes effect without a vote, and the vote it displaced is remembered. Here that is OK,
// which must come back even though the reviewer left the pair and returned between typing and
// deleting.
TEST_F(MainWindowTest, TypedCommentIsKeptWhenMovingOnWithoutAVote) {
  WriteSettings();
  StartWindow();
  OpenTestFile();
  Trigger("mnuOK");  // pair 1 OK
  Trigger("mnuPrevious");
  auto* comment = Find<QPlainTextEdit>("txtComment");
  QTest::keyClicks(comment, QStringLiteral("no 336"));
  EXPECT_EQ(ToUtf8(Find<QLineEdit>("txtResults")->text()), "NOT OK");
  Trigger("mnuNext");
  // Pair 2 shows its own empty comment; the text typed for pair 1 has been put away with pair 1.
  EXPECT_EQ(ToUtf8(comment->toPlainText()), "");
  Trigger("mnuPrevious");
  EXPECT_EQ(ToUtf8(comment->toPlainText()), "no 336");
  EXPECT_EQ(ToUtf8(Find<QLineEdit>("txtResults")->text()), "NOT OK");
  // Taking the text away again: the pair is OK once more.
  QTest::keyClick(comment, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(comment, Qt::Key_Delete);
  EXPECT_EQ(ToUtf8(Find<QLineEdit>("txtResults")->text()), "OK");
  // The difference from the test above: there the vote before the edit was Not OK, here it was OK,
  // so emptying the box leads to different verdicts.
  EXPECT_EQ(window_->Core().Pair(1).Verdict, 1);
}

// The valid range in the prompt follows the number of pairs. A fraction is accepted and lands on a
// whole pair, here 2.5 on pair 2, and a cancelled prompt stays where it is.
TEST_F(MainWindowTest, JumpToAsksForANumber) {
  WriteSettings();
  StartWindow();
  OpenTestFile();
  shown_.clear();
  typed_answers_.push_back("2.5");
  Trigger("mnuJumpTo");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, "input");
  EXPECT_EQ(shown_[0].title, "Jump to another record");
  EXPECT_EQ(shown_[0].text, "Move to which item? (Give a number between 1 and 3)");
  EXPECT_EQ(Caption(), "Viewing 2 of 3 RDA conversions from three_pairs.bna");
  Trigger("mnuJumpTo");  // cancelled
  EXPECT_EQ(Caption(), "Viewing 2 of 3 RDA conversions from three_pairs.bna");
  Trigger("mnuNext");
  // One step past the end: Next on the last pair stays at 3 of 3.
  Trigger("mnuNext");
  EXPECT_EQ(Caption(), "Viewing 3 of 3 RDA conversions from three_pairs.bna");
  Trigger("mnuPrevious");
  EXPECT_EQ(Caption(), "Viewing 2 of 3 RDA conversions from three_pairs.bna");
}

// The setting counts in half points, as RTF font sizes do, so 24 gives 12 points on screen.
TEST_F(MainWindowTest, PanesShowTagsInMonospaceAndTheFontSizeSetting) {
  WriteSettings("[General]\r\nFontSize=24\r\n");
  StartWindow();
  OpenTestFile();
  QTextDocument* document = Find<QTextEdit>("txtAfter")->document();
  // The cursor found has the match selected, so its format is that of the tag and not of the text
  // around it.
  const QTextCursor tag = document->find(QStringLiteral("001"));
  ASSERT_FALSE(tag.isNull());
  const QStringList tag_families = tag.charFormat().fontFamilies().toStringList();
  ASSERT_FALSE(tag_families.isEmpty());
  // The list may go on with fallback fonts; only the first choice is fixed here.
  EXPECT_EQ(ToUtf8(tag_families.first()), "DejaVu Sans Mono");
  EXPECT_DOUBLE_EQ(tag.charFormat().fontPointSize(), 12.0);

  const QTextCursor text = document->find(QStringLiteral("Composers"));
  ASSERT_FALSE(text.isNull());
  const QStringList text_families = text.charFormat().fontFamilies().toStringList();
  ASSERT_FALSE(text_families.isEmpty());
  EXPECT_EQ(ToUtf8(text_families.first()), "Noto Sans");
  EXPECT_DOUBLE_EQ(text.charFormat().fontPointSize(), 12.0);
  // The line in the table keeps its own size.
  EXPECT_EQ(window_->Core().Pair(1).AfterRtf, kPair1After);
}

// The numbers fit together: 8 + 335 = 343, a gap of 15 leads to 358, and 358 + 335 = 693 leaves
// the margin of 8 in a width of 701. Below, 118 + 470 = 588 leaves 10 of 598.
TEST_F(MainWindowTest, PanesStandSideBySideAsTheLayoutSays) {
  WriteSettings();
  StartWindow();
  // The expected pixels hold for 96 dpi only, so another resolution stops the test here instead of
  // failing at each rectangle.
  ASSERT_EQ(window_->logicalDpiX(), 96);
  ASSERT_EQ(window_->logicalDpiY(), 96);
  QWidget* area = window_->centralWidget();
  // The menu bar takes its height from the window, so it is added to give the central area exactly
  // 598.
  window_->resize(701, 598 + window_->menuBar()->height());
  QTest::qWait(1);
  ASSERT_EQ(area->size(), QSize(701, 598));
  EXPECT_EQ(Find<QLineEdit>("txtResults")->geometry(), QRect(8, 8, 121, 25));
  // The comment box is three lines high; the panes start that much lower.
  EXPECT_EQ(Find<QPlainTextEdit>("txtComment")->geometry(), QRect(8, 40, 685, 63));
  EXPECT_EQ(Find<QTextEdit>("txtBefore")->geometry(), QRect(8, 118, 335, 470));
  EXPECT_EQ(Find<QTextEdit>("txtAfter")->geometry(), QRect(358, 118, 335, 470));
}

// Stacked panes share the height that one pane has side by side: 227 + 16 + 227 = 470. Each takes
// the full width of 685.
TEST_F(MainWindowTest, PanesStandOneAboveTheOther) {
  WriteSettings("[General]\r\nBeforeAndAfterView=0\r\n");
  StartWindow();
  ASSERT_EQ(window_->logicalDpiY(), 96);
  window_->resize(701, 598 + window_->menuBar()->height());
  QTest::qWait(1);
  ASSERT_EQ(window_->centralWidget()->size(), QSize(701, 598));
  EXPECT_EQ(Find<QTextEdit>("txtBefore")->geometry(), QRect(8, 118, 685, 227));
  EXPECT_EQ(Find<QTextEdit>("txtAfter")->geometry(), QRect(8, 361, 685, 227));
}

TEST_F(MainWindowTest, CommentBoxShowsThreeLinesWhole) {
  WriteSettings();
  StartWindow();
  OpenTestFile();
  auto* comment = Find<QPlainTextEdit>("txtComment");
  comment->setPlainText(QStringLiteral("Date in 264 should be 1990\nsee the 880\nand the 245"));
  QTest::qWait(1);
  // With all lines in view there is nothing to scroll, so the maximum is 0. The fourth line
  // further down makes it positive, which shows that the box is no taller than needed.
  EXPECT_EQ(comment->verticalScrollBar()->maximum(), 0) << "a line is out of sight";
  EXPECT_GE(comment->viewport()->height(), 3 * comment->fontMetrics().lineSpacing());
  // The box must end above the panes; growing it without moving them would cover their top lines.
  EXPECT_LT(comment->geometry().bottom(), Find<QTextEdit>("txtBefore")->geometry().top());
  comment->appendPlainText(QStringLiteral("a fourth line"));
  EXPECT_GT(comment->verticalScrollBar()->maximum(), 0);
}

TEST_F(MainWindowTest, OptionsOkLaysThePanesOutAtOnce) {
  WriteSettings();
  StartWindow();
  window_->resize(701, 598 + window_->menuBar()->height());
  QTest::qWait(1);
  ASSERT_EQ(window_->centralWidget()->size(), QSize(701, 598));
  // Fixes the side-by-side starting point, so the rectangles after OK are known to come from the
  // changed option.
  ASSERT_EQ(Find<QTextEdit>("txtAfter")->geometry(), QRect(358, 118, 335, 470));
  Trigger("mnuOptions");
  OptionsDialog& options = window_->OptionsWindow();
  auto* above = options.findChild<QRadioButton*>(QStringLiteral("optBeforeAndAfter_0"));
  ASSERT_NE(above, nullptr);
  above->setChecked(true);
  options.findChild<QPushButton*>(QStringLiteral("Command1_0"))->click();
  // Read with no turn of the event loop in between, so the new layout must be in place when the
  // click returns.
  EXPECT_EQ(Find<QTextEdit>("txtBefore")->geometry(), QRect(8, 118, 685, 227));
  EXPECT_EQ(Find<QTextEdit>("txtAfter")->geometry(), QRect(8, 361, 685, 227));
}

// Only a window that is maximized at exit is stored as MAX. A minimized one is stored as NORMAL,
// whatever it was before, so the program does not start out of sight.
TEST_F(MainWindowTest, MaximizedWindowIsKept) {
  struct Case {
    const char* name;
    const char* stored;  // WindowState at the start
    bool minimize;       // the window is minimized before Exit
    const char* want;
  };
  const Case kCases[] = {
      {"maximized", "MAX", false, "WindowState=MAX"},
      {"minimized from maximized", "MAX", true, "WindowState=NORMAL"},
      {"normal", "NORMAL", false, "WindowState=NORMAL"},
      {"minimized from normal", "NORMAL", true, "WindowState=NORMAL"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case writes its own settings and starts a new window, because the state is taken over
    // at the start and the case ends with Exit.
    WriteSettings(std::string("[General]\r\nWindowState=") + c.stored + "\r\n");
    StartWindow();
    EXPECT_EQ(window_->isMaximized(), std::string(c.stored) == "MAX");
    if (c.minimize) window_->showMinimized();
    Trigger("mnuExit");
    EXPECT_NE(Settings().find(c.want), std::string::npos) << Settings();
  }
}

// A dialog shown while a command holds the hourglass (the open dialog of
// File, Open, a mail error during a finish) shows the arrow; the hourglass
// comes back when it closes.
TEST_F(MainWindowTest, DialogsShowTheArrowWhileTheProgramIsBusy) {
  WriteSettings("[General]\r\nAskedAboutConfiguration=True\r\n");
  StartWindow();
  std::vector<int> pointers;  // the override cursor at each dialog, -1 for none
  // Wraps the fixture's own runner: it notes the pointer at the moment a dialog would run and then
  // answers as usual. With -1 for no override, a missing cursor cannot pass for the arrow, whose
  // value is 0.
  window_->SetModalRunner([this, &pointers](QDialog& dialog) {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    pointers.push_back(cursor != nullptr ? static_cast<int>(cursor->shape()) : -1);
    return AnswerDialog(dialog);
  });
  file_to_choose_ = bna_.string();
  Trigger("mnuFileOpen");
  EXPECT_EQ(Caption(), "Viewing 1 of 3 RDA conversions from three_pairs.bna");
  // The open command has ended, so both the hourglass and the arrow laid over it must be gone.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // Stands for a command at work, since the message is shown directly and not from within one.
  marc::SetBusyPointer(true);
  window_->ShowMessage("Error sending an e-mail message.  Error code: 7", "");
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // A single release must clear everything; an arrow left behind by the dialog would still be
  // found on the next line.
  marc::SetBusyPointer(false);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // One entry for the file dialog and one for the message.
  EXPECT_EQ(pointers, (std::vector<int>{Qt::ArrowCursor, Qt::ArrowCursor}));
}

// At the start the dialog stands beside the window, but from the menu it takes the window's place.
// Closing it has to bring the window back, or nothing of the program would be left on screen.
TEST_F(MainWindowTest, OptionsFromTheMenuHideTheWindowUntilClosed) {
  WriteSettings();
  StartWindow();
  // Puts away the dialog from the start, so that the check after the menu command sees a fresh
  // showing.
  window_->OptionsWindow().reject();
  EXPECT_FALSE(window_->OptionsWindow().isVisible());
  Trigger("mnuOptions");
  EXPECT_TRUE(window_->OptionsWindow().isVisible());
  EXPECT_FALSE(window_->isVisible());
  window_->OptionsWindow().reject();
  EXPECT_TRUE(window_->isVisible());
}

// OK does three things at once: it stores the settings, renames the step commands and redraws the
// open pair. The file is opened first because the redraw needs a pair on screen.
TEST_F(MainWindowTest, OptionsOkStoresTheSettingsAndRedrawsInTheNewSize) {
  WriteSettings("[General]\r\nAskedAboutConfiguration=True\r\n");
  StartWindow();
  window_->OptionsWindow().reject();
  file_to_choose_ = bna_.string();
  Trigger("mnuFileOpen");
  Trigger("mnuOptions");
  OptionsDialog& options = window_->OptionsWindow();
  ASSERT_TRUE(options.isVisible());
  options.findChild<QSpinBox*>(QStringLiteral("UpDown1_0"))->setValue(28);
  options.findChild<QSpinBox*>(QStringLiteral("UpDown1_1"))->setValue(10);
  // Typed with leading blanks and without a closing slash. The stored folder has the blanks
  // removed and the slash added.
  options.findChild<QLineEdit*>(QStringLiteral("txtFolderForReports"))
      ->setText(QString::fromStdString("  " + work_.string()));
  options.findChild<QPushButton*>(QStringLiteral("Command1_0"))->click();

  EXPECT_FALSE(options.isVisible());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(ToUtf8(Action("mnuNext")->text()), "&Next (+10)");
  EXPECT_EQ(ToUtf8(Action("mnuPrevious")->text()), "&Previous (-10)");
  const std::string settings = Settings();
  EXPECT_NE(settings.find("FontSize=28"), std::string::npos) << settings;
  EXPECT_NE(settings.find("IntervalSize=10"), std::string::npos);
  EXPECT_NE(settings.find("Reports=" + work_.string() + "/\r\n"), std::string::npos);
  const QTextCursor tag = Find<QTextEdit>("txtBefore")->document()->find(QStringLiteral("001"));
  ASSERT_FALSE(tag.isNull());
  // 28 half points are 14 points.
  EXPECT_DOUBLE_EQ(tag.charFormat().fontPointSize(), 14.0);
}

// What the settings file cannot keep whole is refused: a message, and the
// dialog stays open with what was typed.
TEST_F(MainWindowTest, OptionsRefuseWhatCannotBeKept) {
  WriteSettings("[General]\r\nAskedAboutConfiguration=True\r\n");
  StartWindow();
  window_->OptionsWindow().reject();
  Trigger("mnuOptions");
  OptionsDialog& options = window_->OptionsWindow();
  auto* recipients = options.findChild<QPlainTextEdit*>(QStringLiteral("txtEMailRecipient"));
  ASSERT_NE(recipients, nullptr);
  // 40000 characters exceed the 32767 that the message gives as the limit.
  recipients->setPlainText(QString(40000, QLatin1Char('r')));
  shown_.clear();
  options.findChild<QPushButton*>(QStringLiteral("Command1_0"))->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text,
            "'Recipient(s) of e-mail reports' is too long to be kept in the settings file (at "
            "most 32767 characters as stored). Nothing was saved.");
  EXPECT_TRUE(options.isVisible());
  EXPECT_EQ(recipients->toPlainText().size(), 40000);
  // Refusing one value must hold back the whole set, so no Recipients entry appears in the file,
  // not even a shortened one.
  EXPECT_EQ(Settings().find("Recipients"), std::string::npos);
}

// Cancel must leave both the menu captions and the settings file as they were. The file is
// compared as a whole, so an entry merely rewritten in another form would show up too.
TEST_F(MainWindowTest, OptionsCancelChangesNothing) {
  WriteSettings();
  StartWindow();
  const std::string before = Settings();
  OptionsDialog& options = window_->OptionsWindow();
  options.findChild<QSpinBox*>(QStringLiteral("UpDown1_1"))->setValue(7);
  options.findChild<QPushButton*>(QStringLiteral("Command1_1"))->click();
  EXPECT_FALSE(options.isVisible());
  EXPECT_EQ(ToUtf8(Action("mnuNext")->text()), "&Next");
  EXPECT_EQ(Settings(), before);
}

// The queues are used in order: the first search is refused, the second finds pair 2, and Yes
// opens the result. Opening it counts as leaving the current file, so the vote already given must
// reach the report first.
TEST_F(MainWindowTest, SearchWritesTheHitsAndOpensThemOnYes) {
  WriteSettings();
  StartWindow();
  OpenTestFile();
  Trigger("mnuOK");  // finished into the report before the result is opened
  shown_.clear();
  searches_.push_back({"2X5", "", "shalom"});  // refused: names the tag
  searches_.push_back({"245", "a", "shalom"});
  buttons_.push_back(QMessageBox::Yes);
  Trigger("mnuSearchWithinFile");

  ASSERT_EQ(shown_.size(), 4u);
  EXPECT_EQ(shown_[0].kind, "search");
  EXPECT_EQ(shown_[0].title, "Search within BNA file");
  // A search is recorded as tags, subfield code and text joined by bars; two bars alone mean that
  // the dialog opened empty.
  EXPECT_EQ(shown_[0].text, "||");
  EXPECT_EQ(shown_[1].kind, "message");
  EXPECT_EQ(shown_[1].title, "Search BNA file");
  EXPECT_EQ(shown_[1].text, "Third character of tag containing 'X' ('2X5') must also be 'X'.");
  EXPECT_EQ(shown_[2].text, "2X5||shalom");  // offered again as typed
  const std::string result = (work_ / "BnaSearch.20240305.140709.bna").string();
  EXPECT_EQ(shown_[3].kind, "question");
  EXPECT_EQ(shown_[3].title, "Search BNA file");
  EXPECT_EQ(shown_[3].text, "Found 1 record pair with your search term.\n\nContained in file: " +
                                result + "\n\nDo you wish to open this file now?");
  // From here on the result file is the one under review, with a single pair of its own.
  EXPECT_EQ(Caption(), "Viewing 1 of 1 RDA conversions from BnaSearch.20240305.140709.bna");
  EXPECT_TRUE(std::filesystem::exists(work_ / "reports" / "RdaBeforeAndAfter.20240305.140709.Report.txt"));
  // Pair 2 is copied in its original form, without a reviewer comment.
  EXPECT_EQ(ReadWholeFile(result), std::string(kPair2Before) + "\r\n" + std::string(kPair2After) + "\r\n");
}

// A single record has no partner and so makes no pair. The program then ends after its message
// instead of showing an empty window.
TEST_F(MainWindowTest, AFileWithoutPairsEndsTheProgram) {
  WriteSettings("[General]\r\nAskedAboutConfiguration=True\r\n");
  WriteWholeFile(bna_, std::string(kPair1Before) + "\r\n");
  StartWindow();
  file_to_choose_ = bna_.string();
  Trigger("mnuFileOpen");
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].kind, "message");
  EXPECT_EQ(shown_[1].text, "Nothing to review");
  EXPECT_TRUE(window_->Core().Ended());
  EXPECT_FALSE(window_->isVisible());
}

// The real message box, run modally and answered by a click, gives the
// button pressed; Escape counts as the last button.
TEST_F(MainWindowTest, RealQuestionBoxAnswersByItsButtons) {
  WriteSettings();
  StartWindow();
  // An empty runner restores the real modal loop, so Ask blocks until the box is answered.
  window_->SetModalRunner({});
  struct Case {
    Buttons buttons;
    QMessageBox::StandardButton click;  // NoButton: Escape
    reviewapp::Answer want;
  };
  const Case kCases[] = {
      {Buttons::kYesNo, QMessageBox::Yes, Answer::kYes},
      {Buttons::kYesNo, QMessageBox::No, Answer::kNo},
      {Buttons::kYesNo, QMessageBox::NoButton, Answer::kNo},
      {Buttons::kYesNoCancel, QMessageBox::No, Answer::kNo},
      {Buttons::kYesNoCancel, QMessageBox::Cancel, Answer::kCancel},
      {Buttons::kYesNoCancel, QMessageBox::NoButton, Answer::kCancel},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.click));
    // Queued before Ask is called: the timer fires inside the box's own event loop, when the box
    // is the active modal widget. A click placed after Ask would come too late.
    QTimer::singleShot(0, [&c] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      // NoButton marks the rows that press Escape. The answer then depends on the button set: No
      // where there is no Cancel, Cancel where there is one.
      if (c.click == QMessageBox::NoButton)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->button(c.click)->click();
    });
    EXPECT_EQ(window_->Ask("Go on?", c.buttons, "Search BNA file"), c.want);
  }
}

// Enter chooses the default button: Yes, except where Yes gives up work.
TEST_F(MainWindowTest, EnterChoosesTheDefaultButton) {
  WriteSettings();
  StartWindow();
  window_->SetModalRunner({});
  struct Case {
    Buttons buttons;
    reviewapp::Answer want;
  };
  const Case kCases[] = {
      {Buttons::kYesNo, Answer::kYes},
      {Buttons::kYesNoCancel, Answer::kYes},
      {Buttons::kYesNoDefaultNo, Answer::kNo},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(window_->Ask("Go on?", c.buttons, ""), c.want);
  }
}

}  // namespace
}  // namespace marc::reviewapp::qt::testing
