#pragma once

#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "reviewapp/review_core.h"
#include "reviewapp/review_view.h"

class QAction;
class QDialog;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QTextEdit;

namespace marc::reviewapp::qt {

class OptionsDialog;
class SearchDialog;

// Runs one modal dialog and returns its result code. The program runs the
// dialog with exec(); tests answer it in place, without an event loop.
using ModalRunner = std::function<int(QDialog&)>;

// The main window: menus, the status and comment boxes and the two panes.
// Every command goes to the review core, which tells the window what to show
// through ReviewView. The window decides only how things look.
class MainWindow : public QMainWindow, public ReviewView {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  ReviewCore& Core() { return core_; }
  // The window's load step: settings, captions, empty panes, the options
  // dialog. Call once, before the window is first shown.
  void Start();
  // Replaces the way modal dialogs are run (see ModalRunner); an empty
  // function restores exec().
  void SetModalRunner(ModalRunner runner);

  OptionsDialog& OptionsWindow() { return *options_; }
  SearchDialog& SearchWindow() { return *search_; }

  // --- ReviewView ---
  void ShowMessage(std::string_view message, std::string_view title) override;
  Answer Ask(std::string_view question, Buttons buttons, std::string_view title) override;
  std::optional<std::string> AskForText(std::string_view title, std::string_view prompt,
                                        std::string_view default_answer) override;
  std::optional<std::string> ChooseFileToOpen(std::string_view filter_name,
                                               std::string_view filter_pattern,
                                               std::string_view start_folder) override;
  void ShowOptions(OptionsOpening opening) override;
  void CloseOptions() override;
  std::optional<SearchRequest> AskSearch(const SearchRequest& shown) override;
  void WaitForMail(MailProgress& progress) override;
  void SetCaption(std::string_view caption) override;
  void SetStatus(std::string_view status) override;
  void SetComment(std::string_view comment) override;
  void ShowPair(std::string_view before_rtf, std::string_view after_rtf) override;
  void ClearPanes() override;
  void SetPairCommandsEnabled(bool enabled) override;
  void SetNavigationCaptions(std::string_view next_caption,
                             std::string_view previous_caption) override;
  void PlaceControls(const WindowLayout& layout) override;
  void ShowMaximized() override;
  bool IsMaximized() const override;
  void EndProgram() override;

 protected:
  // Closing the window is the Exit command.
  void closeEvent(QCloseEvent* event) override;
  // Puts the options dialog of the start beside the window when it first shows.
  void showEvent(QShowEvent* event) override;
  // Lays the controls out again when the area under the menu bar changes size.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  QAction* AddCommand(QMenuBar* bar, const char* name, const char* caption,
                      std::function<void()> command);
  // Runs one user command; a command started while another is still running
  // (from within a yield) is not possible, and closing the window then waits.
  void RunCommand(const std::function<void()>& command);
  int RunModal(QDialog& dialog);
  void LayOut();
  QSize StartSize() const;
  // The comment box's height for a few lines of its font, in twips.
  int CommentHeightTwips() const;
  QRect ToPixels(int left, int top, int width, int height) const;

  ReviewCore core_;
  ModalRunner modal_runner_;
  int running_commands_ = 0;
  bool ended_ = false;
  bool hidden_for_options_ = false;
  bool options_beside_window_ = false;

  QWidget* area_ = nullptr;  // everything under the menu bar
  QLineEdit* status_ = nullptr;
  QPlainTextEdit* comment_ = nullptr;
  QTextEdit* before_ = nullptr;
  QTextEdit* after_ = nullptr;
  QAction* open_ = nullptr;
  QAction* exit_ = nullptr;
  QAction* search_command_ = nullptr;
  QAction* previous_ = nullptr;
  QAction* next_ = nullptr;
  QAction* jump_to_ = nullptr;
  QAction* ok_ = nullptr;
  QAction* not_ok_ = nullptr;
  QAction* options_command_ = nullptr;
  OptionsDialog* options_ = nullptr;
  SearchDialog* search_ = nullptr;
};

}  // namespace marc::reviewapp::qt
