#include "reviewapp/review_core.h"

#include <algorithm>
#include <utility>

#include "recordstore/octet_string.h"
#include "reviewapp/finish_review.h"
#include "reviewapp/main_window_logic.h"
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

std::string read_failed_message(std::string_view path, std::string_view error) {
  return "The file " + std::string(path) + " could not be read (" + std::string(error) +
         "). No record pairs were loaded.";
}

}  // namespace

ReviewCore::ReviewCore(ReviewView& view, MailSender mail_sender)
    : view_(view), mail_sender_(std::move(mail_sender)), layout_(kDesignLayout) {}

// --- Start and end ---

void ReviewCore::Start() {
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

bool ReviewCore::Exit() {
  if (ended_) return true;
  if (finish_busy_) return false;
  SetBusyPointer(true);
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
  ended_ = true;
  view_.EndProgram();
}

// --- Files ---

void ReviewCore::FileOpen() {
  if (ended_ || finish_busy_) return;
  if (!settings_.AskedAboutConfiguration) {
    settings_.AskedAboutConfiguration = true;
    WriteIniString(kSettingsFile, kGeneral, "AskedAboutConfiguration", "True");
    if (!EmailConfigured(settings_) &&
        view_.Ask(kConfigureQuestion, Buttons::kYesNoCancel, "") != Answer::kNo)
      return;
  }
  if (PairCount() > 0) {
    const FinishResult finish = FinishReview();
    if (finish == FinishResult::kFailed || finish == FinishResult::kBusy) return;
  }
  LoadBeforeAndAfterFile("");
  if (!ended_) EnablePairCommands();
}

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
  const auto slash = static_cast<std::size_t>(recordstore::Rat(chosen, "/"));
  WriteIniString(kSettingsFile, kBeforeAndAfter, "LastFolder", chosen.substr(0, slash));

  std::vector<ReviewPair> pairs;
  std::string error;
  ProgressPacer pacer;
  const bool read = ReadBnaFile(chosen, pairs, error, [this, &pacer](int count) {
    if (!pacer.Due()) return;
    util::YieldToEvents();
    view_.SetCaption("Read " + std::to_string(count) + " record pairs");
  });
  review_dirty_ = false;
  SetBusyPointer(false);
  if (!read) {
    ShowNoFile();
    view_.ShowMessage(read_failed_message(chosen, error), "");
    return false;
  }
  if (pairs.empty()) {
    view_.ShowMessage(kNothingToReview, "");
    EndProgram();
    return false;
  }
  pairs_ = std::move(pairs);
  bna_path_ = std::move(chosen);
  bna_file_name_ = bna_path_.substr(slash);
  current_ = 0;
  NextPair();
  return true;
}

FinishResult ReviewCore::FinishReview() {
  if (finish_busy_) return FinishResult::kBusy;
  if (!review_dirty_) return FinishResult::kNothingToDo;
  finish_busy_ = true;
  SetBusyPointer(true);

  const std::string count = std::to_string(PairCount());
  ReviewOutputs outputs;
  ProgressPacer pacer;
  std::string error =
      WriteReviewFiles(pairs_, bna_path_, bna_file_name_, settings_, outputs, [&](int number) {
        if (!pacer.Due()) return;
        util::YieldToEvents();
        view_.SetCaption("Inspecting " + std::to_string(number) + " of " + count);
      });
  if (error.empty()) {
    util::YieldToEvents();
    if (EmailConfigured(settings_) &&
        !MailResults(settings_, bna_file_name_, outputs.report, outputs.review, mail_sender_, view_)) {
      DiscardReviewFiles(outputs);
      error = "the results could not be e-mailed (no e-mail sender is available)";
    }
  }
  if (error.empty()) error = ReplaceOpenedFile(bna_path_, outputs);

  SetBusyPointer(false);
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
  view_.ShowPair(ApplyFontSize(pair->BeforeRtf, settings_.FontSize),
                 ApplyFontSize(pair->AfterRtf, settings_.FontSize));
  comment_ = pair->ReviewerComment;
  view_.SetComment(comment_);
  view_.SetStatus(VerdictStatus(pair->Verdict));
}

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
  if (TrimBlanks(comment_).empty()) {
    view_.ShowMessage(kNoReasonMessage, "");
    return;
  }
  Vote(kVerdictNotOk, StoredComment(comment_), "NOT OK");
}

void ReviewCore::Vote(int verdict, std::string comment, std::string_view status) {
  ReviewPair& pair = *CurrentPair();
  view_.SetStatus(status);
  pair.ReviewerComment = std::move(comment);
  pair.Verdict = verdict;
  review_dirty_ = true;
  NextPair();
}

void ReviewCore::CommentChanged(std::string_view text) {
  comment_ = text;
  if (ended_ || PairCount() == 0) return;
  view_.SetStatus(text.empty() ? "Not yet rated" : "NOT OK");
}

// --- Search ---

void ReviewCore::SearchWithinFile() {
  if (ended_ || finish_busy_ || searching_ || PairCount() == 0) return;
  SearchRequest shown = SearchRequestOf(last_search_);
  for (;;) {
    const std::optional<SearchRequest> request = view_.AskSearch(shown);
    if (!request) return;
    const std::string refusal = ValidateSearchInput(*request, last_search_);
    if (refusal.empty()) break;
    view_.ShowMessage(refusal, kSearchTitle);
    shown = *request;  // the dialog stays with the input as typed
  }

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
  if (view_.Ask(FoundQuestion(outcome.hits, outcome.result_path), Buttons::kYesNo, kSearchTitle) ==
      Answer::kYes)
    OpenFile(outcome.result_path);
}

// --- Window and options ---

void ReviewCore::WindowResized(int width, int height) {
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
  if (laying_out_ || window_width_ < 0) return;
  laying_out_ = true;
  layout_ = ComputeLayout(window_width_, window_height_, settings_.BeforeAndAfterView != 0, layout_,
                          comment_height_);
  view_.PlaceControls(layout_);
  laying_out_ = false;
}

void ReviewCore::Options() {
  if (ended_) return;
  view_.ShowOptions(OptionsOpening::kFromMenu);
}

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
  const int old_font_size = settings_.FontSize;
  const int old_view = settings_.BeforeAndAfterView;
  settings_.Reports = ReportsFolder(values.Reports);
  settings_.BeforeAndAfterView = values.BeforeAndAfterView == 1 ? 1 : 0;
  settings_.SmtpServer = SettingLine(values.SmtpServer);
  settings_.PortNumber = SettingLine(values.PortNumber);
  settings_.UserName = SettingLine(values.UserName);
  settings_.Password = SettingLine(values.Password);
  settings_.SenderAddress = SettingLine(values.SenderAddress);
  settings_.DisplayName = SettingLine(values.DisplayName);
  settings_.ScratchFolder = SettingLine(values.ScratchFolder);
  settings_.Recipients = SettingLine(values.Recipients);
  settings_.FontSize = std::clamp(values.FontSize, kSmallestFontSize, kLargestFontSize);
  settings_.IntervalSize = std::clamp(values.IntervalSize, 1, kLargestIntervalSize);
  SaveSettings();
  UpdateNavigationCaptions();
  if (settings_.FontSize != old_font_size && PairCount() > 0 && current_ > 0) ShowCurrentPair();
  // The reviewer sees the chosen arrangement at once, not at the next resize.
  if (settings_.BeforeAndAfterView != old_view) LayOut();
  view_.CloseOptions();
}

void ReviewCore::OptionsCancel() { view_.CloseOptions(); }

void ReviewCore::SaveSettings() { reviewapp::SaveSettings(settings_, scramble_counter_); }

void ReviewCore::UpdateNavigationCaptions() {
  view_.SetNavigationCaptions(NextCaption(settings_.IntervalSize),
                              PreviousCaption(settings_.IntervalSize));
}

void ReviewCore::EnablePairCommands() { view_.SetPairCommandsEnabled(PairCount() > 0); }

void ReviewCore::ShowNoFile() {
  view_.ClearPanes();
  comment_.clear();
  view_.SetComment("");
  view_.SetStatus("");
  view_.SetCaption(kMainCaption);
}

void ReviewCore::RestoreCaption() {
  view_.SetCaption(CurrentPair() != nullptr ? ViewingCaption(current_, PairCount(), bna_file_name_)
                                            : std::string(kMainCaption));
}

}  // namespace marc::reviewapp
