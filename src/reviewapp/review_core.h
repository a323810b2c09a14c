#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reviewapp/finish_review.h"
#include "reviewapp/mailing.h"
#include "reviewapp/pair_table.h"
#include "reviewapp/review_view.h"
#include "reviewapp/search.h"
#include "reviewapp/settings.h"

namespace marc::reviewapp {

// What a call of FinishReview came to.
enum class FinishResult {
  kNothingToDo,  // no vote since the file was read
  kFinished,
  kFailed,  // the user was told; every pair and vote is still held
  kBusy,    // another finish is under way; this call did nothing
};

// The review program: one before-and-after file at a time, its pairs, the
// votes, and the end of its review. The window calls the commands below and
// shows what the core tells it through ReviewView.
class ReviewCore {
  // Contents
  //   Start and end            Start, Exit, Ended
  //   Files                    FileOpen, OpenFile, FinishReview
  //   Navigation and display   NextPair, PreviousPair, JumpToPair, ShowCurrentPair
  //   Votes and comments       VoteOk, VoteNotOk, CommentChanged
  //   Search                   SearchWithinFile, LastSearch
  //   Window and options       WindowResized, Options, OptionsShown, OptionsOk, OptionsCancel,
  //                            SaveSettings, UpdateNavigationCaptions
  //   Shared state             the pair table, the settings
 public:
  // `mail_sender` sends the results when e-mail is configured; without one a
  // configured finish fails and says so.
  explicit ReviewCore(ReviewView& view, MailSender mail_sender = {});

  // --- Start and end ---
  // The main window's start: settings, menu captions, empty panes, pair
  // commands off, the options dialog, a maximized window when it was so.
  void Start();
  // Saves the window state, finishes the review, and ends the program. When
  // the finish fails the user is asked whether to end all the same. True when
  // the program ends. Closing the window is the same command.
  bool Exit();
  // True once the program has been told to end; later commands do nothing.
  bool Ended() const { return ended_; }

  // --- Files ---
  // File, Open: the configuration question once, the finish of the open
  // review, then a file chosen by the user.
  void FileOpen();
  // Finishes the open review and reads the file at `path` (a search result).
  // False when the finish failed or the file could not be read.
  bool OpenFile(std::string_view path);
  // Ends the review of the open file: report, review file, remaining pairs,
  // mail. Nothing when no vote was cast since the file was read.
  FinishResult FinishReview();

  // --- Navigation and display ---
  void NextPair();
  void PreviousPair();
  void JumpToPair();
  // Shows the pair at CurrentPairIndex (1 to PairCount).
  void ShowCurrentPair();

  // --- Votes and comments ---
  void VoteOk();
  void VoteNotOk();
  // The user changed the comment box to `text`. The current pair holds the
  // text at once as a Not OK vote (in the stored form of one), so moving on
  // without a vote loses nothing; a box that is empty, or holds only blanks
  // and line breaks, gives the pair back the vote it held before its comment
  // was first edited. The status box shows what the pair holds.
  void CommentChanged(std::string_view text);

  // --- Search ---
  // Search within file: asks for the search, copies the matching pairs of
  // the open file (as it is on disk) into a new file in the last folder, and
  // offers to open it, which first finishes the open review.
  void SearchWithinFile();
  // The values of the last valid search, offered again by the next one.
  const SearchTerms& LastSearch() const { return last_search_; }

  // --- Window and options ---
  // The window's outer size changed, in twips.
  void WindowResized(int width, int height);
  // The comment box's height in twips (the designed one line until this is
  // called); the panes give up what it takes beyond that.
  void SetCommentHeight(int twips);
  // Options: shows the options dialog from the menu.
  void Options();
  // What the options dialog shows when it opens: the settings, with the font
  // size and the interval within the dialog's ranges.
  OptionsValues OptionsShown() const;
  // The options dialog's OK: stores and saves `values` (the folder for
  // reports without blanks at its ends and with a final "/", line breaks in
  // the e-mail values made blanks, numbers out of range brought into it), sets the Next and Previous captions, shows
  // the current pair again when the font size changed, and closes the dialog.
  void OptionsOk(const OptionsValues& values);
  // The options dialog's Cancel: closes it and changes nothing.
  void OptionsCancel();
  // Writes the settings (after the options dialog's OK).
  void SaveSettings();
  // Gives Next and Previous their captions from the interval.
  void UpdateNavigationCaptions();

  // --- Shared state ---
  ReviewSettings& Settings() { return settings_; }
  const ReviewSettings& Settings() const { return settings_; }
  int PairCount() const { return static_cast<int>(pairs_.size()); }
  int CurrentPairIndex() const { return current_; }
  // The pair `index` (1 to PairCount).
  const ReviewPair& Pair(int index) const { return pairs_.at(static_cast<std::size_t>(index - 1)); }
  const std::string& BnaPath() const { return bna_path_; }
  const std::string& BnaFileName() const { return bna_file_name_; }
  bool ReviewDirty() const { return review_dirty_; }
  void SetMailSender(MailSender sender) { mail_sender_ = std::move(sender); }

 private:
  // Reads a file into the table (the chosen one when `path` is empty) and
  // shows its first pair, having removed the temporary files a cut-off finish
  // of that file left beside it. False when nothing was read.
  bool LoadBeforeAndAfterFile(std::string_view path);
  // The commands that need pairs, on or off by the pair count.
  void EnablePairCommands();
  // Empty panes, comment and status and the program's own caption: what the
  // window shows while no file is open.
  void ShowNoFile();
  // The caption of the pair shown, or the program's own without one.
  void RestoreCaption();
  // Lays the window out again for its last size.
  void LayOut();
  void EndProgram();
  ReviewPair* CurrentPair();
  // Stores a vote for the current pair and moves on.
  void Vote(int verdict, std::string comment, std::string_view status);

  ReviewView& view_;
  MailSender mail_sender_;
  ReviewSettings settings_;
  int scramble_counter_ = 0;
  std::vector<ReviewPair> pairs_;
  int current_ = 0;
  std::string bna_path_;
  std::string bna_file_;  // the file read: bna_path_ with its links followed
  std::string bna_link_;  // bna_path_ when it is a link to bna_file_, else ""
  std::string bna_file_name_;
  std::optional<FileIdentity> bna_identity_;  // the opened file as it was read
  std::optional<std::string> unpaired_line_;  // its last line, when it has no partner
  bool review_dirty_ = false;
  bool finish_busy_ = false;
  bool laying_out_ = false;
  bool searching_ = false;
  SearchTerms last_search_;
  bool ended_ = false;
  std::string comment_;  // the text of the comment box
  // The vote a pair held before the reviewer edited its comment, kept for
  // every pair (by index) whose comment was edited since its last vote: an
  // edit that empties the box gives it back.
  struct VoteBeforeEdit {
    int verdict = kVerdictNone;
    std::string comment;
  };
  std::unordered_map<int, VoteBeforeEdit> votes_before_edit_;
  bool votes_cast_ = false;  // since the file was read
  WindowLayout layout_;
  int window_width_ = -1;  // the last outer size, in twips; -1 before the first
  int window_height_ = -1;
  int comment_height_ = kDesignCommentHeight;
};

}  // namespace marc::reviewapp
