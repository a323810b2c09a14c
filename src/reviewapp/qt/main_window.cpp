/*
 * Shows the record pairs in a Qt window and carries out what the review core asks of it. A menu
 * action goes through RunCommand into core_, which was given this window and can call back to show
 * texts, ask questions or place controls. Sizes pass between the two in twips: a resize of the
 * central area reaches the core through LayOut, and PlaceControls turns a layout back into pixels.
 * The flags for a running command, an ended program and a hidden window decide how close and show
 * events are treated, so they must be set before the calls that trigger such events.
 */
#include "reviewapp/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "reviewapp/blat_mailer.h"
#include "reviewapp/mailing.h"
#include "reviewapp/main_window_logic.h"
#include "reviewapp/qt/desktop_services.h"
#include "reviewapp/qt/options_dialog.h"
#include "reviewapp/qt/qt_text.h"
#include "reviewapp/qt/search_dialog.h"
#include "reviewapp/rtf_reader.h"
#include "util/yield.h"

namespace marc::reviewapp::qt {
namespace {

// The title of message boxes that have none of their own.
constexpr const char* kProgramTitle = "Tallyglass";

// The design places of the controls that the layout does not move, in twips.
constexpr int kMargin = 120;
constexpr int kStatusWidth = 1815;
constexpr int kStatusHeight = 375;
constexpr int kCommentTop = 600;
// A comment of two or three lines shows whole; a longer one scrolls.
constexpr int kCommentLines = 3;

// The layout works on the window's outer size, frame, caption and menu bar
// included. The area under our menu bar is that size less what the designed
// window gave them, so the panes keep their designed margins whatever the
// window manager draws around them.
constexpr int kOuterWidthBeyondArea = 120;
constexpr int kOuterHeightBeyondArea = 690;

// The area under the menu bar as designed, in twips.
constexpr int kDesignAreaWidth = 10335;
constexpr int kDesignAreaHeight = 8685;

// The largest start size in pixels: beyond it lines grow too long to read.
constexpr int kLargestStartWidth = 1500;
constexpr int kLargestStartHeight = 1000;

// A caption "a[*].bna" is passed on as "a[*][*].bna", which Qt displays as "a[*].bna".
QString escaped_title(std::string_view caption) {
  // "[*]" would be taken as the window-modified mark.
  return ToQString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString title_or_program(std::string_view title) {
  return title.empty() ? QString::fromUtf8(kProgramTitle) : ToQString(title);
}

// A dialog waits for the user: the hourglass of a running command (the file
// loader's, a finish's) would make it look stuck. While one is open the
// pointer is the arrow; the hourglass comes back after it.
class ArrowWhileBusy {
 public:
  // Whether a cursor was pushed is remembered, so the destructor pops exactly that one and leaves
  // the stack alone if no command was busy.
  ArrowWhileBusy() : busy_(QGuiApplication::overrideCursor() != nullptr) {
    if (busy_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~ArrowWhileBusy() {
    if (busy_) QGuiApplication::restoreOverrideCursor();
  }
  // A copy would pop the cursor a second time and take the running command's hourglass with it.
  ArrowWhileBusy(const ArrowWhileBusy&) = delete;
  ArrowWhileBusy& operator=(const ArrowWhileBusy&) = delete;

 private:
  bool busy_;
};

// The mail of the results on its way: which recipient, and a Stop button.
// Escape and the close box stop it too; the dialog closes once the mailing
// has ended.
class MailProgressDialog : public QDialog {
 public:
  // Holds `progress` by reference, so it must outlive the dialog. The dialog learns of the mailing
  // only by polling: the timer below reads the text and notices the end.
  MailProgressDialog(MailProgress& progress, QWidget* parent)
      : QDialog(parent), progress_(progress) {
    setObjectName(QStringLiteral("MailProgress"));
    setWindowTitle(ToQString(kMailCaption));
    text_ = new QLabel(ToQString(progress_.Text()), this);
    text_->setObjectName(QStringLiteral("lblMailProgress"));
    text_->setMinimumWidth(300);
    stop_ = new QPushButton(QStringLiteral("&Stop"), this);
    stop_->setObjectName(QStringLiteral("cmdStopMail"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(stop_, 0, Qt::AlignRight);
    connect(stop_, &QPushButton::clicked, this, [this] { StopMail(); });
    connect(&poll_, &QTimer::timeout, this, [this] {
      // Once Stop is pressed the button is disabled, and that also keeps this timer from
      // overwriting the "Stopping" text.
      if (progress_.Done())
        accept();
      else if (stop_->isEnabled())
        text_->setText(ToQString(progress_.Text()));
    });
    poll_.start(50);
  }

  // Does not call QDialog::reject(), so Escape and the close box leave the dialog open until the
  // timer finds the mailing done.
  void reject() override { StopMail(); }

 private:
  // Can run more than once: Escape still arrives here after the button has been disabled.
  void StopMail() {
    progress_.Stop();
    stop_->setEnabled(false);
    text_->setText(QStringLiteral("Stopping the mailing ..."));
  }

  MailProgress& progress_;
  QLabel* text_ = nullptr;
  QPushButton* stop_ = nullptr;
  QTimer poll_;
};

// The pane has no parent yet; the caller must give it one, which then owns it. Tab moves the focus
// on instead of staying in the text, so the tab order set in BuildControls works.
QTextEdit* make_pane(const char* name) {
  auto* pane = new QTextEdit;
  pane->setObjectName(QString::fromUtf8(name));
  pane->setReadOnly(true);
  pane->setUndoRedoEnabled(false);
  pane->setTabChangesFocus(true);
  pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  pane->setLineWrapMode(QTextEdit::WidgetWidth);
  pane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return pane;
}

}  // namespace

// The core receives *this before any control exists; the controls are made in the body. The resize
// comes last because StartSize measures the menu bar, which needs its entries, and because the
// event filter is in place by then to lay out the panes.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), core_(*this, SendMailThroughBlat) {
  setObjectName(QStringLiteral("frmViewResults"));
  setWindowTitle(ToQString(kMainCaption));
  options_ = new OptionsDialog(this);
  search_ = new SearchDialog(this);
  // The options dialog is not modal, so its buttons come back as signals and run as commands of
  // their own, with the same exception handling and close protection as the menu.
  connect(options_, &OptionsDialog::okPressed, this,
          [this] { RunCommand([this] { core_.OptionsOk(options_->Entries()); }); });
  connect(options_, &OptionsDialog::cancelPressed, this,
          [this] { RunCommand([this] { core_.OptionsCancel(); }); });
  BuildControls();
  BuildMenus();

  resize(StartSize());
}

// At 96 dots per inch the design is 689 by 579 pixels. With 1920 by 1040 available, 4/5 of the
// width is 1536, cut to 1500, and 17/20 of the height is 884, so the area becomes 1500 by 884.
QSize MainWindow::StartSize() const {
  // The designed size leaves most of a modern screen unused and records long
  // enough to wrap: take most of the screen, but never less than designed.
  const QRect design = ToPixels(0, 0, kDesignAreaWidth, kDesignAreaHeight);
  QSize area = design.size();
  if (const QScreen* screen = this->screen()) {
    const QSize room = screen->availableGeometry().size();
    area = area.expandedTo(QSize(std::min(room.width() * 4 / 5, kLargestStartWidth),
                                 std::min(room.height() * 17 / 20, kLargestStartHeight)));
  }
  // The window's size includes the menu bar but the area's does not, so its height is added.
  return {area.width(), area.height() + menuBar()->sizeHint().height()};
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
  area_ = new QWidget;
  area_->setObjectName(QStringLiteral("area"));
  setCentralWidget(area_);

  status_ = new QLineEdit(area_);
  status_->setObjectName(QStringLiteral("txtResults"));
  status_->setReadOnly(true);
  status_->setGeometry(ToPixels(kMargin, kMargin, kStatusWidth, kStatusHeight));

  comment_ = new QPlainTextEdit(area_);
  comment_->setObjectName(QStringLiteral("txtComment"));
  comment_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  comment_->setTabChangesFocus(true);
  comment_->setGeometry(
      ToPixels(kMargin, kCommentTop, kDesignAreaWidth - 2 * kMargin, kDesignCommentHeight));
  // Every edit by the user is reported at once; SetComment blocks this signal for texts that come
  // from the core.
  connect(comment_, &QPlainTextEdit::textChanged, this,
          [this] { core_.CommentChanged(ToUtf8(comment_->toPlainText())); });

  before_ = make_pane("txtBefore");
  before_->setParent(area_);
  after_ = make_pane("txtAfter");
  after_->setParent(area_);

  // Told to the core before the event filter is installed, so the first layout already reckons
  // with the height the font needs.
  core_.SetCommentHeight(CommentHeightTwips());

  setTabOrder(before_, after_);
  setTabOrder(after_, comment_);
  setTabOrder(comment_, status_);
  // The area is watched rather than the window, because its size is what remains for the panes
  // once the menu bar has taken its share.
  area_->installEventFilter(this);
}

// Routes the action through RunCommand, so a new menu entry should be made here and not connected
// directly. With a null bar the action is only created, and the caller adds it to a menu.
QAction* MainWindow::AddCommand(QMenuBar* bar, const char* name, const char* caption,
                                std::function<void()> command) {
  auto* action = new QAction(QString::fromUtf8(caption), this);
  action->setObjectName(QString::fromUtf8(name));
  connect(action, &QAction::triggered, this,
          [this, command = std::move(command)] { RunCommand(command); });
  if (bar != nullptr) bar->addAction(action);
  return action;
}

void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  open_ = AddCommand(nullptr, "mnuFileOpen", "&Open", [this] { core_.FileOpen(); });
  exit_ = AddCommand(nullptr, "mnuExit", "E&xit", [this] { core_.Exit(); });
  file->addAction(open_);
  file->addAction(exit_);
  search_command_ = AddCommand(bar, "mnuSearchWithinFile", "&Search within file",
                               [this] { core_.SearchWithinFile(); });
  previous_ = AddCommand(bar, "mnuPrevious", "&Previous", [this] { core_.PreviousPair(); });
  next_ = AddCommand(bar, "mnuNext", "&Next", [this] { core_.NextPair(); });
  jump_to_ = AddCommand(bar, "mnuJumpTo", "&Jump to ...", [this] { core_.JumpToPair(); });
  ok_ = AddCommand(bar, "mnuOK", "&OK", [this] { core_.VoteOk(); });
  not_ok_ = AddCommand(bar, "mnuNotOK", "No&t OK", [this] { core_.VoteNotOk(); });
  options_command_ = AddCommand(bar, "mnuOptions", "Opt&ions", [this] { core_.Options(); });
  // The commands that need a pair stay off until SetPairCommandsEnabled(true) is called.
  SetPairCommandsEnabled(false);
}

void MainWindow::Start() {
  RunCommand([this] { core_.Start(); });
}

// A runner set here takes the place of exec() for dialogs that go through RunModal; an empty one
// restores exec().
void MainWindow::SetModalRunner(ModalRunner runner) { modal_runner_ = std::move(runner); }

// Counts instead of setting a flag, because a dialog or a yield inside one command can let another
// start. The count covers the error message too, so the window cannot be closed beneath it.
void MainWindow::RunCommand(const std::function<void()>& command) {
  ++running_commands_;
  try {
    command();
  } catch (const std::exception& error) {
    // Nothing may leave a Qt event handler by an exception; say what went wrong.
    ShowMessage(error.what(), "");
  }
  --running_commands_;
}

int MainWindow::RunModal(QDialog& dialog) {
  const ArrowWhileBusy arrow;
  if (modal_runner_) return modal_runner_(dialog);
  return dialog.exec();
}

// --- Dialogs ---

void MainWindow::ShowMessage(std::string_view message, std::string_view title) {
  QMessageBox box(QMessageBox::NoIcon, title_or_program(title), ToQString(message),
                  QMessageBox::Ok, this);
  // Without this Qt might take a text with tags in it for rich text and not show it literally.
  box.setTextFormat(Qt::PlainText);
  RunModal(box);
}

// Maps the pressed button to an Answer; closing the box gives kCancel if there is a Cancel button
// and kNo otherwise. Yes is the default except for kYesNoDefaultNo.
Answer MainWindow::Ask(std::string_view question, Buttons buttons, std::string_view title) {
  const bool with_cancel = buttons == Buttons::kYesNoCancel;
  QMessageBox::StandardButtons standard = QMessageBox::Yes | QMessageBox::No;
  if (with_cancel) standard |= QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Question, title_or_program(title), ToQString(question), standard,
                  this);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(buttons == Buttons::kYesNoDefaultNo ? QMessageBox::No : QMessageBox::Yes);
  // Escape and the close box count as the last button.
  const QMessageBox::StandardButton last = with_cancel ? QMessageBox::Cancel : QMessageBox::No;
  box.setEscapeButton(last);
  RunModal(box);
  QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
  // No button was clicked, which can happen when a modal runner returns without pressing one; it
  // counts like Escape.
  if (pressed == QMessageBox::NoButton) pressed = last;
  if (pressed == QMessageBox::Yes) return Answer::kYes;
  if (pressed == QMessageBox::No) return Answer::kNo;
  return Answer::kCancel;
}

// Nothing means the dialog was cancelled; OK on an empty field gives an empty string, so callers
// can tell the two apart.
std::optional<std::string> MainWindow::AskForText(std::string_view title, std::string_view prompt,
                                                  std::string_view default_answer) {
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("InputBox"));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(title_or_program(title));
  dialog.setLabelText(ToQString(prompt));
  dialog.setTextValue(ToQString(default_answer));
  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  return ToUtf8(dialog.textValue());
}

std::optional<std::string> MainWindow::ChooseFileToOpen(std::string_view filter_name,
                                                         std::string_view filter_pattern,
                                                         std::string_view start_folder) {
  QFileDialog dialog(this, QStringLiteral("Open"));
  dialog.setObjectName(QStringLiteral("CommonDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Builds Qt's filter form, the name followed by the pattern in parentheses, from which Qt takes
  // the pattern.
  dialog.setNameFilter(ToQString(filter_name) + QStringLiteral(" (") + ToQString(filter_pattern) +
                       QStringLiteral(")"));
  if (!start_folder.empty()) dialog.setDirectory(ToQString(start_folder));
  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return ToUtf8(chosen.first());
}

// At the start the dialog stays open beside the main window, and showEvent moves it into place
// once the window's position is known. Later it is centered and replaces the main window, which
// CloseOptions brings back.
void MainWindow::ShowOptions(OptionsOpening opening) {
  options_->Fill(core_.OptionsShown());
  options_->show();
  if (opening == OptionsOpening::kAtStart) {
    options_beside_window_ = true;
    return;
  }
  WidgetWindow dialog(*options_);
  CenterForm(dialog);
  options_->raise();
  options_->activateWindow();
  hidden_for_options_ = true;
  // The dialog is already up at this point, so the program is not left without a window on the
  // screen.
  hide();
}

void MainWindow::CloseOptions() {
  // Cleared first, so that the show() below does not make showEvent position a dialog that has
  // been closed.
  options_beside_window_ = false;
  options_->hide();
  // After EndProgram the main window must stay hidden.
  if (ended_) return;
  // The second condition covers a dialog closed at the start, before the main window was ever
  // shown.
  if (hidden_for_options_ || !isVisible()) {
    hidden_for_options_ = false;
    show();
  }
  util::YieldToEvents();
  util::YieldToEvents();
  activateWindow();
}

std::optional<SearchRequest> MainWindow::AskSearch(const SearchRequest& shown) {
  search_->Fill(shown);
  // The size has to be settled before centering, which works from the width and height.
  search_->adjustSize();
  WidgetWindow dialog(*search_);
  CenterForm(dialog);
  if (RunModal(*search_) != QDialog::Accepted) return std::nullopt;
  return search_->Entries();
}

// Returns at once if the mailing is over, so no dialog flashes up. Otherwise exec() keeps events
// going, which the dialog's timer needs. It is called directly, so a modal runner is not used
// here.
void MainWindow::WaitForMail(MailProgress& progress) {
  if (progress.Done()) return;
  const ArrowWhileBusy arrow;
  MailProgressDialog dialog(progress, this);
  dialog.exec();
}

// --- The main window ---

void MainWindow::SetCaption(std::string_view caption) { setWindowTitle(escaped_title(caption)); }

void MainWindow::SetStatus(std::string_view status) { status_->setText(ToQString(status)); }

void MainWindow::SetComment(std::string_view comment) {
  // setPlainText() would emit textChanged, and the core would take its own text for an edit by the
  // user.
  const QSignalBlocker quiet(comment_);
  comment_->setPlainText(ToQString(comment));
}

// Both panes go back to the top, so a new pair is not shown at some leftover position. The focus
// is moved only in a visible window.
void MainWindow::ShowPair(std::string_view before_rtf, std::string_view after_rtf) {
  before_->setHtml(ToQString(RtfToHtml(before_rtf)));
  after_->setHtml(ToQString(RtfToHtml(after_rtf)));
  before_->moveCursor(QTextCursor::Start);
  after_->moveCursor(QTextCursor::Start);
  if (isVisible()) before_->setFocus();
}

void MainWindow::ClearPanes() {
  before_->clear();
  after_->clear();
}

void MainWindow::SetPairCommandsEnabled(bool enabled) {
  // Open, Exit and Options are left out on purpose of the list: they work without a pair.
  for (QAction* action : {search_command_, previous_, next_, jump_to_, ok_, not_ok_})
    action->setEnabled(enabled);
}

void MainWindow::SetNavigationCaptions(std::string_view next_caption,
                                       std::string_view previous_caption) {
  next_->setText(ToQString(next_caption));
  previous_->setText(ToQString(previous_caption));
}

// Converts each axis with its own resolution. Each value is rounded separately; at 96 dots per
// inch 15 twips make a pixel, so a margin of 120 becomes 8.
QRect MainWindow::ToPixels(int left, int top, int width, int height) const {
  const double dpi_x = logicalDpiX();
  const double dpi_y = logicalDpiY();
  return {TwipsToPixels(left, dpi_x), TwipsToPixels(top, dpi_y), TwipsToPixels(width, dpi_x),
          TwipsToPixels(height, dpi_y)};
}

int MainWindow::CommentHeightTwips() const {
  // The lines, the document's margins above and below, and the frame.
  const int lines = comment_->fontMetrics().lineSpacing() * kCommentLines;
  const auto margins = static_cast<int>(std::ceil(2 * comment_->document()->documentMargin()));
  const int pixels = lines + margins + 2 * comment_->frameWidth() + comment_->contentsMargins().top() +
                     comment_->contentsMargins().bottom();
  // The designed height is the lower limit. The extra twip leans the later conversion back to
  // pixels upward, so the last line is not cut.
  return std::max(kDesignCommentHeight, PixelsToTwips(pixels, logicalDpiY()) + 1);
}

// Only these three controls follow the window; the status field keeps the place BuildControls gave
// it.
void MainWindow::PlaceControls(const WindowLayout& layout) {
  comment_->setGeometry(
      ToPixels(kMargin, kCommentTop, layout.comment_width, layout.comment_height));
  before_->setGeometry(
      ToPixels(layout.before.left, layout.before.top, layout.before.width, layout.before.height));
  after_->setGeometry(
      ToPixels(layout.after.left, layout.after.top, layout.after.width, layout.after.height));
}

// An area of 689 by 579 pixels at 96 dots per inch is 10335 by 8685 twips, reported as an outer
// size of 10455 by 9375.
void MainWindow::LayOut() {
  const int width = PixelsToTwips(area_->width(), logicalDpiX()) + kOuterWidthBeyondArea;
  const int height = PixelsToTwips(area_->height(), logicalDpiY()) + kOuterHeightBeyondArea;
  core_.WindowResized(width, height);
}

// The window is shown at its normal size and pending events are handled before it is maximized.
void MainWindow::ShowMaximized() {
  show();
  util::YieldToEvents();
  showMaximized();
}

// A window minimized from the maximized state keeps Qt's maximized flag; it
// counts as not maximized, as every minimized window does.
bool MainWindow::IsMaximized() const { return isMaximized() && !isMinimized(); }

void MainWindow::EndProgram() {
  // Set before anything else: closeEvent then accepts without asking the core again, and
  // CloseOptions does not show the window.
  ended_ = true;
  options_->hide();
  search_->hide();
  hide();
  // Leaves the event loop once the running command returns; before the loop
  // runs it does nothing, and the caller checks ReviewCore::Ended.
  QCoreApplication::quit();
}

// --- Events ---

void MainWindow::closeEvent(QCloseEvent* event) {
  if (ended_) {
    event->accept();
    return;
  }
  // A close that arrives while a command yields waits for the user to try again.
  if (running_commands_ > 0) {
    event->ignore();
    return;
  }
  // Stays false if Exit throws, so after the error message the window remains open.
  bool ends = false;
  RunCommand([this, &ends] { ends = core_.Exit(); });
  if (ends)
    event->accept();
  else
    event->ignore();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Positions the options dialog only on the first show after it was opened at the start; later
  // shows leave it where the user put it.
  if (!options_beside_window_ || !options_->isVisible()) return;
  options_beside_window_ = false;
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  const auto rect = [](const QRect& r) { return PaneRect{r.left(), r.top(), r.width(), r.height()}; };
  // The panes know their place only relative to the area, so their corners are mapped to the
  // screen coordinates the other rectangles use.
  const auto on_screen = [&](const QWidget* pane) {
    return rect(QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()));
  };
  const PaneRect place =
      PlaceBesideWindow(rect(screen->availableGeometry()), rect(frameGeometry()),
                        rect(options_->frameGeometry()), on_screen(before_), on_screen(after_));
  options_->move(place.left, place.top);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The area already has its new size when the event arrives. The event is passed on afterwards,
  // so the area still handles it itself.
  if (watched == area_ && event->type() == QEvent::Resize) LayOut();
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace marc::reviewapp::qt
