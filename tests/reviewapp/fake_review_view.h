#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "reviewapp/review_view.h"

namespace marc::reviewapp::testing {

// A main window without a screen: it records what the core tells it and
// answers the core's questions from scripts the test sets up beforehand.
// A question without a scripted answer fails the test.
class FakeReviewView : public ReviewView {
 public:
  // --- Scripts ---
  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> texts;  // answers of the input box
  std::deque<std::optional<std::string>> files;  // answers of the open dialog
  std::deque<std::optional<SearchRequest>> searches;  // answers of the search dialog
  bool maximized = false;
  std::optional<std::string> stop_mail_at;  // the progress text at which to press Stop
  std::chrono::milliseconds stop_mail_after{0};  // once that text has shown this long
  std::function<bool()> stop_mail_when;  // and, when set, once this holds

  // --- What was shown ---
  std::vector<std::string> captions;
  std::vector<std::string> messages;   // message boxes, "title|text" when titled
  std::vector<std::string> questions;  // questions asked
  std::vector<std::string> start_folders;
  std::vector<OptionsOpening> options;
  int options_closed = 0;
  std::vector<SearchRequest> search_dialogs;  // what each search dialog showed
  std::string status;
  std::string comment;
  std::string before_rtf;
  std::string after_rtf;
  int pairs_shown = 0;
  std::optional<bool> pair_commands_enabled;
  std::string next_caption;
  std::string previous_caption;
  std::vector<WindowLayout> layouts;
  int show_maximized_calls = 0;
  bool ended = false;
  std::vector<Buttons> question_buttons;  // beside `questions`
  std::vector<std::string> mail_progress;  // each text the mail's progress showed
  std::atomic<std::size_t> mail_texts_seen{0};  // mail_progress.size(), for the mail's thread
  std::optional<std::chrono::steady_clock::time_point> mail_stopped_at;  // when Stop was pressed

  std::string Caption() const { return captions.empty() ? "" : captions.back(); }

  void ShowMessage(std::string_view message, std::string_view title) override {
    messages.push_back(title.empty() ? std::string(message)
                                     : std::string(title) + "|" + std::string(message));
  }
  Answer Ask(std::string_view question, Buttons buttons, std::string_view) override {
    questions.emplace_back(question);
    question_buttons.push_back(buttons);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << question;
      return Answer::kCancel;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::optional<std::string> AskForText(std::string_view title, std::string_view prompt,
                                        std::string_view) override {
    questions.push_back(std::string(title) + "|" + std::string(prompt));
    if (texts.empty()) {
      ADD_FAILURE() << "unexpected input box: " << prompt;
      return std::nullopt;
    }
    auto text = texts.front();
    texts.pop_front();
    return text;
  }
  std::optional<std::string> ChooseFileToOpen(std::string_view filter_name,
                                              std::string_view filter_pattern,
                                              std::string_view start_folder) override {
    EXPECT_EQ(filter_name, "*.bna files");
    EXPECT_EQ(filter_pattern, "*.bna");
    start_folders.emplace_back(start_folder);
    if (files.empty()) {
      ADD_FAILURE() << "unexpected open dialog";
      return std::nullopt;
    }
    auto file = files.front();
    files.pop_front();
    return file;
  }
  void ShowOptions(OptionsOpening opening) override { options.push_back(opening); }
  void CloseOptions() override { ++options_closed; }
  std::optional<SearchRequest> AskSearch(const SearchRequest& shown) override {
    search_dialogs.push_back(shown);
    if (searches.empty()) {
      ADD_FAILURE() << "unexpected search dialog";
      return std::nullopt;
    }
    auto request = searches.front();
    searches.pop_front();
    return request;
  }
  void WaitForMail(MailProgress& progress) override {
    bool stopped = false;
    auto shown_since = std::chrono::steady_clock::now();
    for (;;) {
      const bool done = progress.Done();  // before the text: the last text is seen too
      const std::string text = progress.Text();
      const bool new_text = mail_progress.empty() || mail_progress.back() != text;
      if (new_text) {
        mail_progress.push_back(text);
        shown_since = std::chrono::steady_clock::now();
      }
      if (!stopped && stop_mail_at == text &&
          std::chrono::steady_clock::now() - shown_since >= stop_mail_after &&
          (!stop_mail_when || stop_mail_when())) {
        progress.Stop();
        mail_stopped_at = std::chrono::steady_clock::now();
        stopped = true;
      }
      // The mail's thread learns that a text was seen once the window has
      // done what it does at it, Stop pressed at once among that.
      if (new_text) mail_texts_seen.store(mail_progress.size());
      if (done) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void SetCaption(std::string_view caption) override { captions.emplace_back(caption); }
  void SetStatus(std::string_view text) override { status = text; }
  void SetComment(std::string_view text) override { comment = text; }
  void ShowPair(std::string_view before, std::string_view after) override {
    before_rtf = before;
    after_rtf = after;
    ++pairs_shown;
  }
  void ClearPanes() override {
    before_rtf.clear();
    after_rtf.clear();
  }
  void SetPairCommandsEnabled(bool enabled) override { pair_commands_enabled = enabled; }
  void SetNavigationCaptions(std::string_view next, std::string_view previous) override {
    next_caption = next;
    previous_caption = previous;
  }
  void PlaceControls(const WindowLayout& layout) override { layouts.push_back(layout); }
  void ShowMaximized() override {
    ++show_maximized_calls;
    maximized = true;
  }
  bool IsMaximized() const override { return maximized; }
  void EndProgram() override { ended = true; }
};

}  // namespace marc::reviewapp::testing
