#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the review core asks of the main window and its dialogs. The core
// decides every text and every step; the desktop program only shows them and
// hands the user's commands back to the core. No Qt in here.
namespace marc::reviewapp {

// The buttons of a question. Yes is the default button, except for a
// question whose Yes gives up work: there Enter must not choose it.
enum class Buttons { kYesNo, kYesNoCancel, kYesNoDefaultNo };

// The button the user pressed; closing a question without a button counts as
// its last button (No, or Cancel).
enum class Answer { kYes, kNo, kCancel };

// A rectangle of the main window, in twips.
struct PaneRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PaneRect&, const PaneRect&) = default;
};

// The comment box's height as designed, in twips: one line.
inline constexpr int kDesignCommentHeight = 495;

// Where the comment box and the two panes go, in twips. The status box keeps
// its place, and the comment box its top.
struct WindowLayout {
  int comment_width = 0;
  PaneRect before;
  PaneRect after;
  int comment_height = kDesignCommentHeight;
  friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};

// Why the options dialog is shown: at start it stands beside the main window
// at its own place; from the menu it is centred and the main window is hidden
// until the dialog closes.
enum class OptionsOpening { kAtStart, kFromMenu };

// The three fields of the search dialog, as the user typed them.
struct SearchRequest {
  std::string tags;           // "Tag, tags or tag group (optional; separate with spaces)"
  std::string subfield_code;  // "Subfield code (optional)"
  std::string text;           // "Text to find (match will forgive upper/lowercase but cannot forgive punctuation)"
  friend bool operator==(const SearchRequest&, const SearchRequest&) = default;
};

// What the options dialog shows and hands back on OK (see
// ReviewCore::OptionsShown and ReviewCore::OptionsOk).
struct OptionsValues {
  // Tab "General"
  std::string Reports;         // "Folder for reports:"
  int FontSize = 20;           // "Font size for text display:", 8 to 36
  int IntervalSize = 1;        // "Number of records to skip with the 'Next' menu item:", 1 to 1000
  int BeforeAndAfterView = 1;  // 0 "Original record above, changed record below",
                               // 1 "Original record on left, changed record on right"
  // Tab "E-mail", each as typed
  std::string SmtpServer;
  std::string PortNumber;
  std::string UserName;  // "Signon (optional):"
  std::string Password;  // shown as "*"
  std::string SenderAddress;
  std::string DisplayName;
  std::string ScratchFolder;
  std::string Recipients;  // several lines
  friend bool operator==(const OptionsValues&, const OptionsValues&) = default;
};

// The mail of the results while it goes out on a thread of its own; the
// window shows it and offers to stop it.
class MailProgress {
 public:
  virtual ~MailProgress() = default;
  // "Mailing 2 of 5": the recipient being mailed, of how many.
  virtual std::string Text() const = 0;
  // True once every recipient was tried, or the mailing stopped.
  virtual bool Done() const = 0;
  // The reviewer stops the mailing: the recipient being mailed is given up
  // within about a second, and no further one is tried.
  virtual void Stop() = 0;
};

class ReviewView {
 public:
  virtual ~ReviewView() = default;

  // --- Dialogs (all modal) ---
  // A message with an OK button. An empty title means the program's own.
  virtual void ShowMessage(std::string_view message, std::string_view title) = 0;
  // A question with the given buttons. An empty title means the program's own.
  virtual Answer Ask(std::string_view question, Buttons buttons, std::string_view title) = 0;
  // An input box; nothing when it was cancelled.
  virtual std::optional<std::string> AskForText(std::string_view title, std::string_view prompt,
                                                std::string_view default_answer) = 0;
  // The open-file dialog, showing files that match `filter_pattern` (described
  // as `filter_name`) and starting in `start_folder` ("" for the current
  // folder); the chosen file's full path, or nothing when it was cancelled.
  virtual std::optional<std::string> ChooseFileToOpen(std::string_view filter_name,
                                                      std::string_view filter_pattern,
                                                      std::string_view start_folder) = 0;
  // Shows the options dialog (not modal), filled from ReviewCore::OptionsShown.
  // Its OK calls ReviewCore::OptionsOk with the values shown, its Cancel (and
  // closing it any other way) ReviewCore::OptionsCancel.
  virtual void ShowOptions(OptionsOpening opening) = 0;
  // Hides the options dialog and makes the main window visible again with the
  // focus (it was hidden while the dialog was open from the menu).
  virtual void CloseOptions() = 0;
  // The search dialog, centred, its fields filled from `shown`: the fields as
  // typed when the user pressed OK, nothing when the dialog was cancelled or
  // closed. After a refused input the core shows why and asks again.
  virtual std::optional<SearchRequest> AskSearch(const SearchRequest& shown) = 0;

  // Shows `progress` (its text, changing as the mail goes out, and a Stop
  // button that calls MailProgress::Stop) until it is done, then returns.
  // The window takes no command meanwhile but keeps repainting.
  virtual void WaitForMail(MailProgress& progress) = 0;

  // --- The main window ---
  virtual void SetCaption(std::string_view caption) = 0;
  // The status box above the panes.
  virtual void SetStatus(std::string_view status) = 0;
  // Fills the comment box. This is not an edit by the user: the window must
  // not report it back through ReviewCore::CommentChanged.
  virtual void SetComment(std::string_view comment) = 0;
  // Shows one pair: each text is a whole RTF document for its pane. The caret
  // of both panes goes to the start, and the before pane takes the focus when
  // the window is visible.
  virtual void ShowPair(std::string_view before_rtf, std::string_view after_rtf) = 0;
  // Empties both panes.
  virtual void ClearPanes() = 0;
  // Search within file, Previous, Next, Jump to, OK and Not OK, all together.
  virtual void SetPairCommandsEnabled(bool enabled) = 0;
  // The captions of the Next and Previous menu items, access key marked "&".
  virtual void SetNavigationCaptions(std::string_view next_caption,
                                     std::string_view previous_caption) = 0;
  // Puts the comment box and the panes where `layout` says.
  virtual void PlaceControls(const WindowLayout& layout) = 0;
  // Shows the window, yields to the event queue once, and maximizes it.
  virtual void ShowMaximized() = 0;
  virtual bool IsMaximized() const = 0;
  // Ends the program once the current command has returned.
  virtual void EndProgram() = 0;
};

}  // namespace marc::reviewapp
