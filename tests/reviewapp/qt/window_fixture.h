/*
 * Runs a real MainWindow against temporary folders and answers its modal dialogs from queues, so
 * window tests need no person at the screen. SetUp writes a six-line file but makes no window; a
 * test writes its settings if it needs them, calls StartWindow, queues its answers and then
 * triggers actions by object name. The modal runner hands dialogs to AnswerDialog, which records
 * the kinds it knows in shown_ and takes the next answer from the queue for that kind. Answers
 * must therefore be queued before the action that opens the dialog.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "reviewapp/qt/desktop_services.h"
#include "reviewapp/qt/main_window.h"
#include "reviewapp/qt/qt_text.h"
#include "reviewapp/qt/search_dialog.h"
#include "support/test_support.h"

namespace marc::reviewapp::qt::testing {

// The test file: three pairs, an authority record with Czech letters, a book
// with a Hebrew title and a book with a Chinese title, each line ended by CR LF.
inline constexpr std::string_view kPair1Before =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil Arial Unicode MS;}{\f1\fmodern Courier New;}}\pard\plain\f0\fs20 \f1\fs20 LDR \f0 00000cz  a2200000n  4500\par Type:     z  Upd status: a  Enc lvl: n  Source: c  Rules: c\f0\par  \f1 001 \f0 n  79021234\par  \f1 003 \f0 DLC\par  \f1 010:  : \f0 \u8225?a n  79021234 \par  \f1 100:1 : \f0 \u8225?a Dvo\u345?\u225?k, Anton\u237?n,\u8225?d 1841-1904\par  \f1 670:  : \f0 \u8225?a His Works, 1841\par })";
inline constexpr std::string_view kPair1After =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil Arial Unicode MS;}{\f1\fmodern Courier New;}}\pard\plain\f0\fs20 \f1\fs20 LDR \f0 00000cz  a2200000n  4500\par Type:     z  Upd status: a  Enc lvl: n  Source: c  Rules: z\f0\par  \f1 001 \f0 n  79021234\par  \f1 003 \f0 DLC\par  \f1 010:  : \f0 \u8225?a n  79021234 \par  \f1 040:  : \f0 \u8225?a DLC\u8225?b eng\u8225?e rda\u8225?c DLC\par  \f1 046:  : \f0 \u8225?f 1841\u8225?g 1904\u8225?2 edtf\par  \f1 100:1 : \f0 \u8225?a Dvo\u345?\u225?k, Anton\u237?n,\u8225?d 1841-1904\par  \f1 374:  : \f0 \u8225?a Composers\u8225?2 lcsh\par  \f1 670:  : \f0 \u8225?a His Works, 1841\par })";
inline constexpr std::string_view kPair2Before =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil Arial Unicode MS;}{\f1\fmodern Courier New;}}\pard\plain\f0\fs20 \f1\fs20 LDR \f0 00000cam a2200000 a 4500\par Type: a  ELvl:    Srce: d  Lang: heb  Ctry: is \f0\par  \f1 001 \f0 ocm21554430\par  \f1 010:  : \f0 \u8225?a    90123456 \par  \f1 245:10: \f0 \u8225?6 880-01\u8225?a Shalom /\u8225?c Amos Oz.\par  \f1 260:  : \f0 \u8225?a Tel Aviv :\u8225?b Am Oved,\u8225?c 1990.\par  \f1 880:10: \f0 \u8225?6 245-01/(2/r\u8225?a \u1513?\u1500?\u1493?\u1501? /\u8225?c \u1506?\u1502?\u1493?\u1505? \u1506?\u1493?\u1494?.\par })";
inline constexpr std::string_view kPair2After =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil Arial Unicode MS;}{\f1\fmodern Courier New;}}\pard\plain\f0\fs20 \f1\fs20 LDR \f0 00000cam a2200000 i 4500\par Type: a  ELvl:    Srce: d  Lang: heb  Ctry: is \f0\par  \f1 001 \f0 ocm21554430\par  \f1 010:  : \f0 \u8225?a    90123456 \par  \f1 245:10: \f0 \u8225?6 880-01\u8225?a Shalom /\u8225?c Amos Oz.\par  \f1 264: 1: \f0 \u8225?a Tel Aviv :\u8225?b Am Oved,\u8225?c 1990.\par  \f1 336:  : \f0 \u8225?a text\u8225?b txt\u8225?2 rdacontent\par  \f1 880:10: \f0 \u8225?6 245-01/(2/r\u8225?a \u1513?\u1500?\u1493?\u1501? /\u8225?c \u1506?\u1502?\u1493?\u1505? \u1506?\u1493?\u1494?.\par })";
inline constexpr std::string_view kPair3Before =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil Arial Unicode MS;}{\f1\fmodern Courier New;}}\pard\plain\f0\fs20 \f1\fs20 LDR \f0 00000cam a2200000 a 4500\par Type: a  ELvl:    Srce: c  Lang: chi  Ctry: cc \f0\par  \f1 001 \f0 ocn123456789\par  \f1 245:00: \f0 \u8225?6 880-01\u8225?a Zhongguo li shi.\par  \f1 880:00: \f0 \u8225?6 245-01/$1\u8225?a \u20013?\u22269?\u27511?\u21490?.\par })";
inline constexpr std::string_view kPair3After =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil Arial Unicode MS;}{\f1\fmodern Courier New;}}\pard\plain\f0\fs20 \f1\fs20 LDR \f0 00000cam a2200000 i 4500\par Type: a  ELvl:    Srce: c  Lang: chi  Ctry: cc \f0\par  \f1 001 \f0 ocn123456789\par  \f1 245:00: \f0 \u8225?6 880-01\u8225?a Zhongguo li shi.\par  \f1 336:  : \f0 \u8225?a text\u8225?b txt\u8225?2 rdacontent\par  \f1 880:00: \f0 \u8225?6 245-01/$1\u8225?a \u20013?\u22269?\u27511?\u21490?.\par })";
// The before line of pair 2 as the review file holds it, with the comment.
inline constexpr std::string_view kPair2BeforeReviewed =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil Arial Unicode MS;}{\f1\fmodern Courier New;}}\pard\plain\f0\fs20 \f1\fs20 LDR \f0 00000cam a2200000 a 4500\par Type: a  ELvl:    Srce: d  Lang: heb  Ctry: is \par\b1 REVIEWER COMMENT: Date in 264 should be 1990 \u8212? see 880\b0\f0\par  \f1 001 \f0 ocm21554430\par  \f1 010:  : \f0 \u8225?a    90123456 \par  \f1 245:10: \f0 \u8225?6 880-01\u8225?a Shalom /\u8225?c Amos Oz.\par  \f1 260:  : \f0 \u8225?a Tel Aviv :\u8225?b Am Oved,\u8225?c 1990.\par  \f1 880:10: \f0 \u8225?6 245-01/(2/r\u8225?a \u1513?\u1500?\u1493?\u1501? /\u8225?c \u1506?\u1502?\u1493?\u1505? \u1506?\u1493?\u1494?.\par })";


// One dialog the window showed, as the user saw it.
struct ShownDialog {
  std::string kind;  // "message", "question", "input", "open"
  std::string title;
  // For "open" the name filters joined by semicolons, for "input" the label, and for a
  // SearchDialog, recorded as "search", its entries joined by bars.
  std::string text;
};

// Binary mode keeps each CR LF as it stands. A file that cannot be opened gives an empty string,
// just as an empty file does.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A main window with its settings folder, a work folder holding a copy of
// the test file, a fixed clock, the desktop services, and a stand-in user
// who answers every modal dialog from a script.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = work_dir_.path();
    std::filesystem::create_directories(work_ / "reports");
    bna_ = work_ / "three_pairs.bna";
    WriteWholeFile(bna_, std::string(kPair1Before) + "\r\n" + std::string(kPair1After) + "\r\n" +
                             std::string(kPair2Before) + "\r\n" + std::string(kPair2After) + "\r\n" +
                             std::string(kPair3Before) + "\r\n" + std::string(kPair3After) + "\r\n");
  }

  // The runner captures this fixture, so it is taken out before the window goes. The window is
  // destroyed here and not left to the fixture's destructor, because the answer queues are
  // declared after window_ and would be gone before it. window_ is null when a test never called
  // StartWindow.
  void TearDown() override {
    if (window_) window_->SetModalRunner({});
    window_.reset();
  }

  // The settings file before the start; the report folder is always set.
  void WriteSettings(const std::string& more = "") {
    // Replaces the whole file. `more` follows directly on the Reports line, so keys at its start
    // belong to [Folders]; keys of another section need their own header, as in
    // "[General]\r\nFontSize=24\r\n".
    WriteWholeFile(settings_.path() / "Tallyglass.INI",
                   "[Folders]\r\nReports=" + (work_ / "reports").string() + "/\r\n" + more);
  }

  std::string Settings() const { return ReadWholeFile(settings_.path() / "Tallyglass.INI"); }

  void StartWindow() {
    window_ = std::make_unique<MainWindow>();
    // Set before Start, so that a dialog opened while starting is answered too and does not wait
    // for a person.
    window_->SetModalRunner([this](QDialog& dialog) { return AnswerDialog(dialog); });
    window_->Start();
    window_->show();
  }

  // File, Open with the test file chosen; the configuration question, asked
  // at the first open, is answered No.
  void OpenTestFile() {
    file_to_choose_ = bna_.string();
    // If the question is not asked, this No stays at the front of the queue and answers the next
    // question box instead.
    buttons_.push_back(QMessageBox::No);
    Trigger("mnuFileOpen");
  }

  void Trigger(const char* action_name) {
    QAction* action = Action(action_name);
    ASSERT_NE(action, nullptr) << action_name;
    action->trigger();
  }

  QAction* Action(const char* name) const {
    return window_->findChild<QAction*>(QString::fromUtf8(name));
  }

  template <typename Widget>
  Widget* Find(const char* name) const {
    return window_->findChild<Widget*>(QString::fromUtf8(name));
  }

  std::string Caption() const { return ToUtf8(window_->windowTitle()); }

  int AnswerDialog(QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) return AnswerBox(*box);
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
      shown_.push_back({"open", ToUtf8(files->windowTitle()), ToUtf8(files->nameFilters().join(';'))});
      // Read before selectFile, which can move the dialog to the folder of the path it is given.
      open_folder_ = ToUtf8(files->directory().absolutePath());
      if (!file_to_choose_) return QDialog::Rejected;
      files->selectFile(ToQString(*file_to_choose_));
      // One path serves one dialog: the next file dialog is cancelled unless the test sets a path
      // again.
      file_to_choose_.reset();
      return QDialog::Accepted;
    }
    if (auto* search = qobject_cast<SearchDialog*>(&dialog)) {
      // Taken before Fill, so shown_ holds what the window offered and not the scripted entries.
      // Tags 245, code a and text Shalom are recorded as "245|a|Shalom", a blank dialog as "||".
      const SearchRequest shown = search->Entries();
      shown_.push_back({"search", ToUtf8(search->windowTitle()),
                        shown.tags + "|" + shown.subfield_code + "|" + shown.text});
      if (searches_.empty()) return QDialog::Rejected;
      search->Fill(searches_.front());
      searches_.pop_front();
      return QDialog::Accepted;
    }
    if (auto* input = qobject_cast<QInputDialog*>(&dialog)) {
      shown_.push_back({"input", ToUtf8(input->windowTitle()), ToUtf8(input->labelText())});
      // No typed answer left means Cancel, as with files and searches, whereas a question box
      // without a planned answer fails the test.
      if (typed_answers_.empty()) return QDialog::Rejected;
      input->setTextValue(ToQString(typed_answers_.front()));
      typed_answers_.pop_front();
      return QDialog::Accepted;
    }
    // A dialog class not handled above fails the test, yet is answered as cancelled so that the
    // run goes on.
    ADD_FAILURE() << "unexpected dialog " << ToUtf8(dialog.metaObject()->className());
    return QDialog::Rejected;
  }

  int AnswerBox(QMessageBox& box) {
    // A Yes button is what marks a question. A plain message gets Ok and uses up no answer: with
    // No queued, a message followed by a question yields Ok, then No.
    const bool question = box.button(QMessageBox::Yes) != nullptr;
    shown_.push_back({question ? "question" : "message", ToUtf8(box.windowTitle()), ToUtf8(box.text())});
    QMessageBox::StandardButton pressed = QMessageBox::Ok;
    if (question) {
      if (buttons_.empty()) {
        ADD_FAILURE() << "no answer planned for: " << ToUtf8(box.text());
        return QMessageBox::Cancel;
      }
      pressed = buttons_.front();
      buttons_.pop_front();
    }
    QAbstractButton* button = box.button(pressed);
    EXPECT_NE(button, nullptr) << "the box has no such button";
    // A real click lets the box set its own result and clicked button, which a bare return value
    // would leave unset.
    if (button != nullptr) button->click();
    return box.result();
  }

  marc::testing::TempSettingsFolder settings_;
  marc::testing::TempDir work_dir_;
  // Makes time stamps in file names predictable: 14:07:09 on 5 March 2024 is written as
  // 20240305.140709.
  marc::testing::FixedClock clock_{util::LocalTime{2024, 3, 5, 14, 7, 9}};
  DesktopServices services_;
  std::filesystem::path work_;
  std::filesystem::path bna_;
  // Null until StartWindow; Action, Find, Caption and Trigger dereference it, so they may be
  // called only after that.
  std::unique_ptr<MainWindow> window_;

  // The stand-in user's script and what it saw.
  std::deque<QMessageBox::StandardButton> buttons_;
  std::deque<std::string> typed_answers_;
  std::deque<SearchRequest> searches_;
  std::optional<std::string> file_to_choose_;
  std::string open_folder_;
  // In the order shown, cancelled dialogs included, since each is recorded before its answer is
  // chosen.
  std::vector<ShownDialog> shown_;
};

}  // namespace marc::reviewapp::qt::testing
