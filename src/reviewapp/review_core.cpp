/*
 * Carries out the review commands and holds their state: the loaded pairs, the number of the
 * current one, the votes and the settings. LoadBeforeAndAfterFile fills pairs_, NextPair and
 * ShowCurrentPair put one pair on the view, Vote and CommentChanged write into it, and
 * FinishReview writes the results out before another file is opened or the program exits. Loading,
 * finishing and searching yield to the event loop, so other calls can arrive midway; the flags
 * ended_, finish_busy_, searching_ and laying_out_ turn away those that would do harm.
 */
#include "reviewapp/review_core.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "recordstore/octet_string.h"
#include "reviewapp/bna_format.h"
#include "reviewapp/finish_review.h"
#include "reviewapp/main_window_logic.h"
#include "reviewapp/output_file.h"
#include "reviewapp/reviewapp_internal.h"
#include "reviewapp/rtf_reader.h"
#include "util/ini.h"
#include "util/window_services.h"
#include "util/yield.h"

namespace marc::reviewapp {
namespace {

constexpr std::string_view kConfigureQuestion =
    "You have not yet configured this program to send an e-mail report of your work. Do you "
    "wish to make this configuration before you begin review of files?";
constexpr std::string_view kNothingToReview = "Nothing to review";
constexpr std::string_view kOkWithCommentQuestion =
    "You are voting 'OK' but you have left a comment. The only way you can leave a comment is to "
    "vote 'Not OK.'\n\n'Yes' = vote 'OK', ignore comment\n'No' = vote 'Not OK', include comment";
constexpr std::string_view kNoReasonMessage =
    "You cannot mark something 'Not OK' unless you provide a reason.";
constexpr std::string_view kJumpTitle = "Jump to another record";
constexpr std::string_view kNotFound = "Cannot find your search term in this BNA file.";

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kBeforeAndAfter = "BeforeAndAfter";
constexpr int kFolderBuffer = 1000;
constexpr int kWindowStateBuffer = 10;

// The design places of the comment box and the panes.
constexpr WindowLayout kDesignLayout{10095, {120, 1320, 4935, 7215}, {5280, 1320, 4935, 7215}};

std::string finish_failed_message(std::string_view file_name, std::string_view error) {
  return "The review of " + std::string(file_name) + " could not be finished: " +
         std::string(error) +
         ".\n\nThe opened file is unchanged and every vote is still held. Correct the problem "
         "and finish again with File, Open or Exit.";
}

std::string exit_anyway_question(std::string_view file_name) {
  return "The votes on " + std::string(file_name) +
         " have not been saved. Exit anyway and lose them?";
}

std::string search_failed_message(std::string_view error) {
  return "The search could not be completed: " + std::string(error) +
         ". No search result was kept.";
}

std::string not_a_bna_message(std::string_view path, std::string_view why) {
  return "The file " + std::string(path) + " is not a before-and-after file (" + std::string(why) +
         "). No record pairs were loaded, and the file was not changed.";
}

std::string unpaired_line_message(std::string_view file_name, int pair_count) {
  return "The last line of " + std::string(file_name) + " (line " +
         std::to_string(2 * pair_count + 1) +
         ") has no partner, so it is not shown; it stays in the file.";
}

std::string setting_too_long_message(std::string_view caption) {
  // Built by appending: "'" + a temporary gives GCC 12 a false restrict warning.
  std::string message = "'";
  message.append(caption);
  return message + "' is too long to be kept in the settings file (at most " +
         std::to_string(kLongestSetting) + " characters as stored). Nothing was saved.";
}

// Expects at least one path, which its caller checks. A single file gets a sentence of its own;
// several are listed one to a line.
std::string leftovers_kept_message(const std::vector<std::string>& paths) {
  if (paths.size() == 1)
    return "The file " + paths.front() +
           " was left as it is: a review cut off before its end may have left it, and it may hold "
           "record pairs found nowhere else. Open it to review them, or delete it once you no "
           "longer need it.";
  std::string message =
      "These files were left as they are: a review cut off before its end may have left them, "
      "and they may hold record pairs found nowhere else. Open each to review its pairs, or "
      "delete it once you no longer need it.\n";
  for (const std::string& path : paths) message += "\n" + path;
  return message;
}

std::string read_failed_message(std::string_view path, std::string_view error) {
  return "The file " + std::string(path) + " could not be read (" + std::string(error) +
         "). No record pairs were loaded.";
}

}  // namespace

// The view is held by reference and must live as long as the core. The mail sender may be empty:
// that matters only once e-mail is configured, and FinishReview then fails before it writes a
// file. The layout starts from the design places because ComputeLayout works from an earlier
// layout.
ReviewCore::ReviewCore(ReviewView& view, MailSender mail_sender)
    : view_(view), mail_sender_(std::move(mail_sender)), layout_(kDesignLayout) {}

// --- Start and end ---

void ReviewCore::Start() {
  // Loaded first because the steps below read the settings; the navigation captions, for one,
  // contain the interval.
  settings_ = LoadSettings();
  view_.ShowOptions(OptionsOpening::kAtStart);
  UpdateNavigationCaptions();
  view_.SetStatus("");
  view_.ClearPanes();
  view_.SetComment("");
  comment_.clear();
  view_.SetPairCommandsEnabled(false);
  if (ReadIniString(kSettingsFile, kGeneral, "WindowState", "NORMAL", kWindowStateBuffer) == "MAX")
    view_.ShowMaximized();
}

// Returns true when the program has ended, now or earlier, and false when it goes on running. A
// finish that fails does not end the program by itself: the reviewer must answer Yes to losing the
// votes, and No is the default.
bool ReviewCore::Exit() {
  if (ended_) return true;
  // A finish yields to the event loop, so a request to exit can arrive in the middle of one. It is
  // refused, and the finish runs to its end.
  if (finish_busy_) return false;
  SetBusyPointer(true);
  // Written before the finish, so the window state is kept even if the reviewer then decides to
  // stay.
  WriteIniString(kSettingsFile, kGeneral, "WindowState", view_.IsMaximized() ? "MAX" : "NORMAL");
  if (PairCount() > 0 && FinishReview() == FinishResult::kFailed) {
    SetBusyPointer(false);
    if (view_.Ask(exit_anyway_question(bna_file_name_), Buttons::kYesNoDefaultNo, "") != Answer::kYes)
      return false;
  }
  EndProgram();
  return true;
}

void ReviewCore::EndProgram() {
  // Set before the view is told, so that a command the view might send while closing is already
  // turned away.
  ended_ = true;
  view_.EndProgram();
}

// --- Files ---

void ReviewCore::FileOpen() {
  if (ended_ || finish_busy_) return;
  // The question comes at most once: the flag is set and stored before it is asked, whatever the
  // answer. Only No goes on to open a file; Yes and Cancel both end the command here.
  if (!settings_.AskedAboutConfiguration) {
    settings_.AskedAboutConfiguration = true;
    WriteIniString(kSettingsFile, kGeneral, "AskedAboutConfiguration", "True");
    if (!EmailConfigured(settings_) &&
        view_.Ask(kConfigureQuestion, Buttons::kYesNoCancel, "") != Answer::kNo)
      return;
  }
  if (PairCount() > 0) {
    // This has to come before loading, which begins by clearing pairs_ and with it the votes. A
    // finish with nothing to do is no obstacle; a failed one keeps the present file open.
    const FinishResult finish = FinishReview();
    if (finish == FinishResult::kFailed || finish == FinishResult::kBusy) return;
  }
  // The empty path makes the loader ask the reviewer for a file.
  LoadBeforeAndAfterFile("");
  // Loading a file without pairs ends the program, and the view is then left alone. Otherwise the
  // commands follow the pair count, so they are disabled after a cancelled or refused load.
  if (!ended_) EnablePairCommands();
}

// Opens a file whose path is already known, without the question about e-mail; the search uses it
// for its result file. False can also mean that the votes on the present file could not be
// finished, and that file then stays open.
bool ReviewCore::OpenFile(std::string_view path) {
  if (ended_ || finish_busy_) return false;
  if (PairCount() > 0) {
    const FinishResult finish = FinishReview();
    if (finish == FinishResult::kFailed || finish == FinishResult::kBusy) return false;
  }
  const bool loaded = LoadBeforeAndAfterFile(path);
  if (!ended_) EnablePairCommands();
  return loaded;
}

// Returns true only when a file with at least one pair is open. The new pairs are read into local
// variables and reach the members after the last check, so a refused file never becomes the open
// one. The old pairs are cleared at the very start, so after a false return no pairs are loaded.
bool ReviewCore::LoadBeforeAndAfterFile(std::string_view path) {
  pairs_.clear();
  SetBusyPointer(true);
  const std::string last_folder =
      ReadIniString(kSettingsFile, kBeforeAndAfter, "LastFolder", settings_.Reports, kFolderBuffer);
  std::string chosen(path);
  if (chosen.empty()) {
    auto answer = view_.ChooseFileToOpen("*.bna files", "*.bna", last_folder);
    if (!answer || answer->empty()) {
      SetBusyPointer(false);
      ShowNoFile();
      return false;
    }
    chosen = std::move(*answer);
  }
  // One cut serves twice: the part before it is remembered as the folder for the next choice, and
  // the part after it becomes the file name once the file is accepted. The folder is stored even
  // if the file is refused later.
  const auto slash = static_cast<std::size_t>(recordstore::Rat(chosen, "/"));
  WriteIniString(kSettingsFile, kBeforeAndAfter, "LastFolder", chosen.substr(0, slash));
  // What a finish cut off left in the folder goes when it holds no pair
  // found nowhere else; of what stays the reviewer is told.
  if (const std::vector<std::string> kept = RemoveTemporariesBeside(chosen); !kept.empty())
    view_.ShowMessage(leftovers_kept_message(kept), "");

  std::vector<ReviewPair> pairs;
  std::optional<std::string> unpaired_line;
  std::string error;
  // A file chosen through a symbolic link is read, and at the finish
  // replaced, where the link leads: the link itself stays a link.
  std::string file = FollowLinks(chosen);
  // Taken before reading: a change made while the file is read shows at the finish.
  std::optional<FileIdentity> identity = IdentifyFile(file);
  ProgressPacer pacer;
  std::string not_a_bna;  // why the first line that cannot be one is not
  const bool read = ReadBnaFile(
      file, pairs, error,
      [this, &pacer, &pairs, &not_a_bna](int count) {
        // Each pair is tested as it comes, its lines still in the cache.
        const auto number = static_cast<std::size_t>(count);
        if (not_a_bna.empty()) not_a_bna = BnaLineProblem(2 * number - 1, pairs[number - 1].BeforeRtf);
        if (not_a_bna.empty()) not_a_bna = BnaLineProblem(2 * number, pairs[number - 1].AfterRtf);
        // Each pair is tested, but the caption and the yield wait until the pacer says they are
        // due, so a long file is not slowed by them.
        if (!pacer.Due()) return;
        util::YieldToEvents();
        view_.SetCaption("Read " + std::to_string(count) + " record pairs");
      },
      &unpaired_line);
  // The votes belonged to the pairs cleared above, so this happens whether or not the read worked.
  // Entries left in votes_before_edit_, which goes by pair number, would give old votes to pairs
  // of the new file.
  review_dirty_ = false;
  votes_cast_ = false;
  votes_before_edit_.clear();
  SetBusyPointer(false);
  if (!read) {
    ShowNoFile();
    view_.ShowMessage(read_failed_message(chosen, error), "");
    return false;
  }
  // A vote would rewrite the file: refuse what is plainly no before-and-after file.
  if (not_a_bna.empty() && unpaired_line)
    not_a_bna = BnaLineProblem(2 * pairs.size() + 1, *unpaired_line);
  if (!not_a_bna.empty()) {
    // The window is emptied before the message, so no pair of the earlier file stands behind it.
    ShowNoFile();
    view_.ShowMessage(not_a_bna_message(chosen, not_a_bna), "");
    return false;
  }
  // Reached only by a file that was read and passed the line test, including one whose single line
  // has no partner. It ends the program instead of returning to an empty window.
  if (pairs.empty()) {
    view_.ShowMessage(kNothingToReview, "");
    EndProgram();
    return false;
  }
  pairs_ = std::move(pairs);
  // The comparison has to come before the moves below, which empty both strings. bna_link_ is
  // empty unless a link was followed; bna_file_ is where the data lies, and bna_path_ is the path
  // as chosen.
  bna_link_ = file != chosen ? chosen : "";
  bna_file_ = std::move(file);
  bna_path_ = std::move(chosen);
  bna_file_name_ = bna_path_.substr(slash);
  bna_identity_ = identity;
  unpaired_line_ = std::move(unpaired_line);
  // With 0 no pair is current yet, as CurrentPair accepts only 1 up to the pair count. NextPair
  // picks the first one and shows it.
  current_ = 0;
  NextPair();
  if (unpaired_line_) view_.ShowMessage(unpaired_line_message(bna_file_name_, PairCount()), "");
  return true;
}

// Works in a fixed order: write the review files, put the remaining pairs in place, then mail. The
// first failure is kept in error, and the later steps run only while it is empty. After a failure
// review_dirty_ is still set, so the next Open or Exit tries the whole finish again.
FinishResult ReviewCore::FinishReview() {
  if (finish_busy_) return FinishResult::kBusy;
  if (!review_dirty_) return FinishResult::kNothingToDo;
  // Set before the first yield below; navigation, votes, opening and exit check it and do nothing
  // meanwhile, so the pairs are not replaced while they are being written.
  finish_busy_ = true;
  SetBusyPointer(true);

  const OpenedFile opened{bna_file_, bna_file_name_, bna_identity_, unpaired_line_, bna_link_};
  const std::string count = std::to_string(PairCount());
  ReviewOutputs outputs;
  Placement placement;
  std::string error;
  // Found out before any file is written, so this failure leaves nothing to take back.
  if (EmailConfigured(settings_) && !mail_sender_)
    error = "the results could not be e-mailed (no e-mail sender is available)";
  ProgressPacer pacer;
  if (error.empty())
    error = WriteReviewFiles(pairs_, opened, settings_, outputs, [&](int number) {
      if (!pacer.Due()) return;
      util::YieldToEvents();
      view_.SetCaption("Inspecting " + std::to_string(number) + " of " + count);
    });
  if (error.empty()) {
    util::YieldToEvents();
    placement = PlaceRemainingPairs(opened, outputs);
    error = placement.error;
    // The review files were written but the remaining pairs found no place, so the outputs are
    // discarded and a later finish starts afresh.
    if (!error.empty()) DiscardReviewFiles(outputs);
  }
  outputs.remainder_hold.reset();  // its file has its place, or is gone
  if (error.empty()) {
    if (!placement.notice.empty()) view_.ShowMessage(placement.notice, "");
    // Last, once every file is safe: a failure can no longer follow a mail,
    // so no report is ever mailed twice.
    if (EmailConfigured(settings_)) {
      const MailOutcome mail = MailResults(settings_, bna_file_name_, outputs.report,
                                           outputs.review, mail_sender_, view_);
      // Either path can be empty when there is no such file, and then nothing is removed. Without
      // e-mail configured this step is not reached, and both files stay.
      if (mail.AllSent()) {
        // Scratch files: their content is in every recipient's mail now.
        for (const std::string* scratch : {&outputs.report, &outputs.review})
          if (!scratch->empty()) ::unlink(scratch->c_str());
      } else {
        // A mail that could not be sent does not make the finish fail, because the pairs already
        // have their place. The two files are kept, and the reviewer is told.
        view_.ShowMessage(MailOutcomeMessage(mail, outputs.report, outputs.review), "");
      }
    }
  }

  SetBusyPointer(false);
  // Reached after success and failure alike. If it stayed set, the commands that check it would be
  // refused from then on.
  finish_busy_ = false;
  if (!error.empty()) {
    // The pair is still shown, and every vote on it still held.
    RestoreCaption();
    view_.ShowMessage(finish_failed_message(bna_file_name_, error), "");
    return FinishResult::kFailed;
  }
  view_.SetCaption(kMainCaption);
  return FinishResult::kFinished;
}

// --- Navigation and display ---

void ReviewCore::NextPair() {
  if (ended_ || finish_busy_) return;
  const auto next = NextPairIndex(current_, PairCount(), settings_.IntervalSize);
  // Without a next pair the display stays as it is, which is why Vote sets the status itself
  // before it calls this method.
  if (!next) return;
  current_ = *next;
  ShowCurrentPair();
}

void ReviewCore::PreviousPair() {
  if (ended_ || finish_busy_ || PairCount() == 0) return;
  const auto previous = PreviousPairIndex(current_, settings_.IntervalSize);
  if (!previous) return;
  current_ = *previous;
  ShowCurrentPair();
}

void ReviewCore::JumpToPair() {
  if (ended_ || finish_busy_ || PairCount() == 0) return;
  const auto answer = view_.AskForText(kJumpTitle, JumpPrompt(PairCount()), "");
  // Cancelling the prompt ends the command silently. An answer that gives no target is explained
  // if JumpRefusal has something to say, and otherwise ignored; in both cases the current pair
  // stays.
  if (!answer) return;
  const auto target = JumpTargetIndex(*answer, current_, PairCount());
  if (!target) {
    if (const std::string refusal = JumpRefusal(*answer, PairCount()); !refusal.empty())
      view_.ShowMessage(refusal, kJumpTitle);
    return;
  }
  current_ = *target;
  ShowCurrentPair();
}

void ReviewCore::ShowCurrentPair() {
  const ReviewPair* pair = CurrentPair();
  if (pair == nullptr) return;
  view_.SetCaption(ViewingCaption(current_, PairCount(), bna_file_name_));
  // The font size goes only into the text handed to the view. The pair is const here, so its own
  // RTF stays as it was read.
  view_.ShowPair(ApplyFontSize(pair->BeforeRtf, settings_.FontSize),
                 ApplyFontSize(pair->AfterRtf, settings_.FontSize));
  // comment_ mirrors the comment box; the votes take the comment from it and do not ask the view.
  comment_ = pair->ReviewerComment;
  view_.SetComment(comment_);
  view_.SetStatus(VerdictStatus(pair->Verdict));
}

// Pair numbers count from 1 and the vector from 0, so pair 1 is pairs_[0]. Returns null when no
// pair is current. The pointer is good only until pairs_ is cleared or replaced.
ReviewPair* ReviewCore::CurrentPair() {
  if (current_ < 1 || current_ > PairCount()) return nullptr;
  return &pairs_[static_cast<std::size_t>(current_ - 1)];
}

// --- Votes and comments ---

void ReviewCore::VoteOk() {
  if (ended_ || finish_busy_ || CurrentPair() == nullptr) return;
  if (comment_.empty()) {
    Vote(kVerdictOk, "", "OK");
    return;
  }
  switch (view_.Ask(kOkWithCommentQuestion, Buttons::kYesNoCancel, "")) {
    case Answer::kYes:
      Vote(kVerdictOk, "", "OK");
      break;
    case Answer::kNo:
      Vote(kVerdictNotOk, StoredComment(comment_), "NOT OK");
      break;
    case Answer::kCancel:
      break;
  }
}

void ReviewCore::VoteNotOk() {
  if (ended_ || finish_busy_ || CurrentPair() == nullptr) return;
  // Blanks alone are no reason: a comment of three spaces trims to nothing and is refused.
  if (TrimBlanks(comment_).empty()) {
    view_.ShowMessage(kNoReasonMessage, "");
    return;
  }
  Vote(kVerdictNotOk, StoredComment(comment_), "NOT OK");
}

// Needs a current pair: the pointer is used unchecked, and VoteOk and VoteNotOk both test it
// first.
void ReviewCore::Vote(int verdict, std::string comment, std::string_view status) {
  ReviewPair& pair = *CurrentPair();
  view_.SetStatus(status);
  pair.ReviewerComment = std::move(comment);
  pair.Verdict = verdict;
  votes_before_edit_.erase(current_);  // a later edit starts from this vote
  // Once set, this keeps review_dirty_ true, so emptying a comment box later cannot make
  // CommentChanged forget that there are votes to finish.
  votes_cast_ = true;
  review_dirty_ = true;
  // Last, because it changes current_: the steps above must still act on the pair that was voted
  // on.
  NextPair();
}

void ReviewCore::CommentChanged(std::string_view text) {
  // Taken over even when the rest is skipped, so that the votes see what the box holds.
  comment_ = text;
  ReviewPair* pair = CurrentPair();
  if (ended_ || finish_busy_ || pair == nullptr) return;
  // Typing a comment counts as a Not OK vote, so the vote from before the edit is set aside here.
  // try_emplace leaves an existing entry alone: on a pair voted OK, the first letter stores OK,
  // the following letters do not replace it, and deleting them all brings OK back.
  const auto earlier =
      votes_before_edit_.try_emplace(current_, VoteBeforeEdit{pair->Verdict, pair->ReviewerComment})
          .first;
  std::string stored = StoredComment(text);
  if (stored.empty()) {
    // A Not OK vote needs a reason: without one the pair keeps its own vote.
    pair->Verdict = earlier->second.verdict;
    pair->ReviewerComment = std::move(earlier->second.comment);
    // Erased only after both values have been taken out of it; the next edit then sets aside the
    // restored vote.
    votes_before_edit_.erase(earlier);
    view_.SetStatus(pair->Verdict == kVerdictNone ? "Not yet rated" : VerdictStatus(pair->Verdict));
  } else {
    pair->Verdict = kVerdictNotOk;
    pair->ReviewerComment = std::move(stored);
    view_.SetStatus("NOT OK");
  }
  // If a comment was typed and deleted again and no vote was cast, the map is empty and there is
  // nothing left to finish.
  review_dirty_ = votes_cast_ || !votes_before_edit_.empty();
}

// --- Search ---

void ReviewCore::SearchWithinFile() {
  if (ended_ || finish_busy_ || searching_ || PairCount() == 0) return;
  SearchRequest shown = SearchRequestOf(last_search_);
  for (;;) {
    const std::optional<SearchRequest> request = view_.AskSearch(shown);
    if (!request) return;
    // The search below runs on last_search_ and not on the request, so this check is also what
    // passes accepted entries on. After a refusal the loop asks again until the input passes or
    // the reviewer cancels.
    const std::string refusal = ValidateSearchInput(*request, last_search_);
    if (refusal.empty()) break;
    view_.ShowMessage(refusal, kSearchTitle);
    shown = *request;  // the dialog stays with the input as typed
  }

  // The progress callback yields, so a second search could be started during this one; the flag
  // turns it away.
  searching_ = true;
  SetBusyPointer(true);
  const std::string folder =
      ReadIniString(kSettingsFile, kBeforeAndAfter, "LastFolder", settings_.Reports, kFolderBuffer);
  const std::string count = std::to_string(PairCount());
  ProgressPacer pacer;
  const SearchOutcome outcome =
      SearchBnaFile(bna_path_, last_search_, folder, [&](int pairs_read, int hits) {
        if (!pacer.Due()) return;
        util::YieldToEvents();
        if (pairs_read > 0)
          view_.SetCaption("Read " + std::to_string(pairs_read) + " of " + count + " and found " +
                           std::to_string(hits));
      });
  SetBusyPointer(false);
  // The progress captions have replaced the usual one, so it is put back before any message about
  // the outcome.
  RestoreCaption();
  searching_ = false;

  if (!outcome.error.empty()) {
    view_.ShowMessage(search_failed_message(outcome.error), kSearchTitle);
    return;
  }
  if (outcome.hits == 0) {
    view_.ShowMessage(kNotFound, kSearchTitle);
    return;
  }
  util::YieldToEvents();
  // Yes makes the result the open file. OpenFile first finishes the votes on the present file, and
  // if that fails the present file stays open.
  if (view_.Ask(FoundQuestion(outcome.hits, outcome.result_path), Buttons::kYesNo, kSearchTitle) ==
      Answer::kYes)
    OpenFile(outcome.result_path);
}

// --- Window and options ---

void ReviewCore::WindowResized(int width, int height) {
  // Placing the controls can itself cause a resize, which would come back here; it is ignored so
  // that the layout does not start over from within.
  if (laying_out_) return;
  window_width_ = width;
  window_height_ = height;
  LayOut();
}

void ReviewCore::SetCommentHeight(int twips) {
  comment_height_ = twips;
  LayOut();
}

void ReviewCore::LayOut() {
  // A negative width is no size to lay out for. A comment height that arrives then is only stored,
  // and counts at the next layout.
  if (laying_out_ || window_width_ < 0) return;
  laying_out_ = true;
  // layout_ goes in as the earlier layout and comes back as the new one, so each layout builds on
  // the one before.
  layout_ = ComputeLayout(window_width_, window_height_, settings_.BeforeAndAfterView != 0, layout_,
                          comment_height_);
  view_.PlaceControls(layout_);
  laying_out_ = false;
}

void ReviewCore::Options() {
  if (ended_) return;
  view_.ShowOptions(OptionsOpening::kFromMenu);
}

// The stored numbers may lie outside what the dialog can show, so they are brought into range: an
// interval of 0 appears as 1. settings_ itself is not changed here; the corrected number reaches
// it only through OK.
OptionsValues ReviewCore::OptionsShown() const {
  OptionsValues values;
  values.Reports = settings_.Reports;
  values.FontSize = std::clamp(settings_.FontSize, kSmallestFontSize, kLargestFontSize);
  values.IntervalSize = std::clamp(settings_.IntervalSize, 1, kLargestIntervalSize);
  values.BeforeAndAfterView = settings_.BeforeAndAfterView == 1 ? 1 : 0;
  values.SmtpServer = settings_.SmtpServer;
  values.PortNumber = settings_.PortNumber;
  values.UserName = settings_.UserName;
  values.Password = settings_.Password;
  values.SenderAddress = settings_.SenderAddress;
  values.DisplayName = settings_.DisplayName;
  values.ScratchFolder = settings_.ScratchFolder;
  values.Recipients = settings_.Recipients;
  return values;
}

void ReviewCore::OptionsOk(const OptionsValues& values) {
  // Kept because settings_ is replaced below, and only a real change of font size or arrangement
  // redraws the window.
  const int old_font_size = settings_.FontSize;
  const int old_view = settings_.BeforeAndAfterView;
  // All entries go into a copy, so a refusal leaves the settings in use untouched. Starting from
  // settings_ keeps the values that have no box in the dialog, such as AskedAboutConfiguration.
  ReviewSettings chosen = settings_;
  chosen.Reports = ReportsFolder(values.Reports);
  chosen.BeforeAndAfterView = values.BeforeAndAfterView == 1 ? 1 : 0;
  chosen.SmtpServer = SettingLine(values.SmtpServer);
  chosen.PortNumber = SettingLine(values.PortNumber);
  chosen.UserName = SettingLine(values.UserName);
  chosen.Password = SettingLine(values.Password);
  chosen.SenderAddress = SettingLine(values.SenderAddress);
  chosen.DisplayName = SettingLine(values.DisplayName);
  chosen.ScratchFolder = SettingLine(values.ScratchFolder);
  chosen.Recipients = SettingLine(values.Recipients);
  chosen.FontSize = std::clamp(values.FontSize, kSmallestFontSize, kLargestFontSize);
  chosen.IntervalSize = std::clamp(values.IntervalSize, 1, kLargestIntervalSize);
  // What the file cannot hold whole would come back cut at the next start:
  // the dialog stays open for the reviewer to shorten it.
  if (const std::string caption = SettingTooLongToKeep(chosen, scramble_counter_); !caption.empty()) {
    view_.ShowMessage(setting_too_long_message(caption), "");
    return;
  }
  // Must come before the steps below: saving, captions, pair display and layout all read
  // settings_.
  settings_ = std::move(chosen);
  SaveSettings();
  UpdateNavigationCaptions();
  if (settings_.FontSize != old_font_size && PairCount() > 0 && current_ > 0) ShowCurrentPair();
  // The reviewer sees the chosen arrangement at once, not at the next resize.
  if (settings_.BeforeAndAfterView != old_view) LayOut();
  view_.CloseOptions();
}

// There is nothing to undo, because the entries live only in the dialog until OptionsOk takes
// them.
void ReviewCore::OptionsCancel() { view_.CloseOptions(); }

// The namespace is needed: inside the class the plain name finds this method, which hides the free
// function.
void ReviewCore::SaveSettings() { reviewapp::SaveSettings(settings_, scramble_counter_); }

// Needed at the start and after each accepted change of options, because the captions depend on
// the interval.
void ReviewCore::UpdateNavigationCaptions() {
  view_.SetNavigationCaptions(NextCaption(settings_.IntervalSize),
                              PreviousCaption(settings_.IntervalSize));
}

void ReviewCore::EnablePairCommands() { view_.SetPairCommandsEnabled(PairCount() > 0); }

// Empties only what is shown, after a cancelled choice or a refused file; the loader has already
// cleared the pairs.
void ReviewCore::ShowNoFile() {
  view_.ClearPanes();
  comment_.clear();
  view_.SetComment("");
  view_.SetStatus("");
  view_.SetCaption(kMainCaption);
}

// Used after a failed finish or a search, when a progress text may be in the caption. The pair on
// show decides which caption returns.
void ReviewCore::RestoreCaption() {
  view_.SetCaption(CurrentPair() != nullptr ? ViewingCaption(current_, PairCount(), bna_file_name_)
                                            : std::string(kMainCaption));
}

}  // namespace marc::reviewapp
