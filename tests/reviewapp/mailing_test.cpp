/*
 * Checks how review results are mailed: how the recipient text is split, how each piece reaches a
 * sender, and how the outcome is put into words. The senders here are lambdas that record
 * arguments and return a status, so no mail leaves the machine. A run goes from the settings
 * through MailResults to the sender and comes back as a MailOutcome, the type that
 * MailOutcomeMessage turns into text. The lambdas fill local vectors without a lock, so the test
 * bodies read them only after MailResults has returned.
 */
#include "reviewapp/mailing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fake_review_view.h"

namespace marc::reviewapp {
namespace {

// The recipient list is cut at each ";", the rest losing its blanks at the
// ends; each piece is one call, an empty piece between two ";" included,
// without the blanks and ">" around the address.
TEST(MailResults, OneCallPerRecipient) {
  using Recipients = std::vector<std::string>;
  struct Case {
    const char* list;
    Recipients want;
  };
  // After the cut in "a@x; " the rest is one blank, which trims to nothing and ends the list, so
  // there is no second call. In ";" the empty piece stands before the cut and counts once. In
  // "a@x;;b@y" the rest is ";b@y", whose first piece is empty, giving three calls.
  const Case kCases[] = {
      {"a@x", {"a@x"}},
      {"a@x; b@y", {"a@x", "b@y"}},
      {"a@x;b@y", {"a@x", "b@y"}},
      {"a@x;", {"a@x"}},
      {"a@x; ", {"a@x"}},
      {"a@x;;b@y", {"a@x", "", "b@y"}},
      {" a@x ; >b@y ", {"a@x", "b@y"}},
      {"> > a@x", {"a@x"}},
      {";", {""}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.list);
    ReviewSettings settings;
    settings.Recipients = c.list;
    testing::FakeReviewView view;
    Recipients called;
    const MailSender sender = [&](std::string_view recipient, std::string_view, std::string_view,
                                  std::string_view, std::string_view, std::string_view,
                                  std::string_view, std::string_view, std::string_view,
                                  std::string_view) {
      // Copied into a string, since the view need not outlive the call.
      called.emplace_back(recipient);
      return 0;
    };
    // The splitter and the calls really made are held to the same list, so the two cannot drift
    // apart unnoticed.
    EXPECT_EQ(MailRecipients(c.list), c.want);
    // Status 0 alone makes a recipient count as sent, so even the empty address passes here.
    EXPECT_TRUE(MailResults(settings, "a.bna", "Successes.$$$", "", sender, view).AllSent());
    EXPECT_EQ(called, c.want);
    EXPECT_TRUE(view.messages.empty());
  }
}

// The calls run on a thread of their own while the window shows which
// recipient is being mailed; a failure does not stop the others.
TEST(MailResults, SendsOnAThreadOfItsOwnWhileTheWindowShowsProgress) {
  ReviewSettings settings;
  settings.Recipients = "a@x; b@y; c@z";
  settings.SmtpServer = "mail.example.test";
  testing::FakeReviewView view;
  std::vector<std::thread::id> threads;
  std::vector<std::string> bodies;
  const MailSender sender = [&](std::string_view recipient, std::string_view body,
                                std::string_view server, std::string_view, std::string_view,
                                std::string_view, std::string_view, std::string_view,
                                std::string_view subject, std::string_view attachment) {
    // Recorded before the wait below, so that the size of the vector is the number of this
    // recipient, counted from 1. The loop compares the texts shown with that number.
    threads.push_back(std::this_thread::get_id());
    bodies.push_back(std::string(body) + "|" + std::string(server) + "|" + std::string(subject) +
                     "|" + std::string(attachment));
    // Until the window has shown this recipient.
    while (view.mail_texts_seen.load() < threads.size())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The failure is put in the middle, so that c@z proves the run goes on after it.
    return recipient == "b@y" ? 7 : 0;
  };
  const MailOutcome outcome =
      MailResults(settings, "a.bna", "/s/Successes.$$$", "/s/Attachment.1.bna", sender, view);
  // A hard stop, because bodies[0] below would be read out of range if no call had been made.
  ASSERT_EQ(threads.size(), 3u);
  for (const auto& id : threads) EXPECT_NE(id, std::this_thread::get_id());
  // The body argument is the path of the report, not its text, and the subject is built from the
  // file name given to MailResults.
  EXPECT_EQ(bodies[0], "/s/Successes.$$$|mail.example.test|RDA conversion: a.bna|/s/Attachment.1.bna");
  EXPECT_EQ(view.mail_progress,
            (std::vector<std::string>{"Mailing 1 of 3", "Mailing 2 of 3", "Mailing 3 of 3"}));
  EXPECT_EQ(view.Caption(), "E-mail results");
  EXPECT_EQ(outcome.sent, (std::vector<std::string>{"a@x", "c@z"}));
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_EQ(outcome.failures[0].recipient, "b@y");
  EXPECT_EQ(outcome.failures[0].status, 7);
  EXPECT_EQ(outcome.failures[0].reason, "Couldn't connect to server");
  EXPECT_TRUE(outcome.not_reached.empty());
}

// Stop lets the call under way end and prevents the later ones: pressed at the second of four, it
// leaves two sent and two not reached.
TEST(MailResults, StopLeavesTheRestUntried) {
  ReviewSettings settings;
  settings.Recipients = "a@x; b@y; c@z; d@w";
  testing::FakeReviewView view;
  // The text includes the total, so it has to change along with the number of recipients above.
  view.stop_mail_at = "Mailing 2 of 4";
  std::vector<std::string> called;
  const MailSender sender = [&](std::string_view recipient, std::string_view, std::string_view,
                                std::string_view, std::string_view, std::string_view,
                                std::string_view, std::string_view, std::string_view,
                                std::string_view) {
    called.emplace_back(recipient);
    // Until the window has shown this recipient, and pressed Stop at the second.
    while (view.mail_texts_seen.load() < called.size())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The second call still reports success after Stop, which is why b@y is expected among the
    // sent and not among the unconfirmed.
    return 0;
  };
  const MailOutcome outcome = MailResults(settings, "a.bna", "r", "", sender, view);
  EXPECT_EQ(called, (std::vector<std::string>{"a@x", "b@y"}));
  EXPECT_EQ(outcome.sent, (std::vector<std::string>{"a@x", "b@y"}));
  EXPECT_TRUE(outcome.failures.empty());
  EXPECT_TRUE(outcome.unconfirmed.empty());
  EXPECT_EQ(outcome.not_reached, (std::vector<std::string>{"c@z", "d@w"}));
  // No call failed, yet recipients not reached are enough to make the mailing incomplete.
  EXPECT_FALSE(outcome.AllSent());
}

TEST(MailOutcomeMessage, FailuresStopAndWhereTheFilesStay) {
  MailOutcome outcome;
  // The second failure has an empty address, as a list with ";;" can produce; the message writes
  // "(no address)" in its place.
  outcome.failures = {{"a@x", 7, "Couldn't connect to server"},
                      {"", 43, "A libcurl function was given a bad argument"}};
  EXPECT_EQ(MailOutcomeMessage(outcome, "/s/Successes.$$$", "/s/Attachment.1.bna"),
            "Error sending an e-mail message.  Error code: 7 (to a@x: Couldn't connect to server)\n"
            "Error sending an e-mail message.  Error code: 43 (to (no address): A libcurl function "
            "was given a bad argument)\n\n"
            "The report and the review file stay in the scratch folder: /s/Successes.$$$ and "
            "/s/Attachment.1.bna.");
  // The same outcome goes on with its failures cleared, so no error line may remain. With an empty
  // attachment path the closing sentence names the report alone and turns singular.
  outcome.failures.clear();
  outcome.not_reached = {"c@z", "d@w"};
  EXPECT_EQ(MailOutcomeMessage(outcome, "/s/Successes.$$$", ""),
            "The mailing was stopped before it reached c@z, d@w.\n\n"
            "The report stays in the scratch folder: /s/Successes.$$$.");
}

// Each recipient is named with what became of the mail: sent, failed, stopped
// while the server was confirming it, or stopped before it was sent.
TEST(MailOutcomeMessage, SaysWhatBecameOfEachRecipient) {
  MailOutcome outcome;
  outcome.sent = {"a@x", "b@y"};
  outcome.failures = {{"c@z", 7, "Couldn't connect to server"}};
  outcome.unconfirmed = {"d@w"};
  outcome.not_reached = {"e@v"};
  EXPECT_FALSE(outcome.AllSent());
  // The order of the lines is fixed by the message: failures come first, then sent, unconfirmed
  // and not reached. A blank line sets off where the files stay.
  EXPECT_EQ(MailOutcomeMessage(outcome, "/s/Successes.$$$", "/s/Attachment.1.bna"),
            "Error sending an e-mail message.  Error code: 7 (to c@z: Couldn't connect to server)\n"
            "The mail was sent to a@x, b@y.\n"
            "The mailing was stopped while the server was confirming the mail to d@w: it may "
            "have arrived.\n"
            "The mailing was stopped before it reached e@v.\n\n"
            "The report and the review file stay in the scratch folder: /s/Successes.$$$ and "
            "/s/Attachment.1.bna.");
  // A fresh outcome drops all four lists, so the checks below start from a single sent recipient.
  outcome = MailOutcome{};
  outcome.sent = {"a@x"};
  EXPECT_TRUE(outcome.AllSent());
  outcome.unconfirmed = {"d@w"};
  // An unconfirmed mail may have arrived, but it does not count as sent.
  EXPECT_FALSE(outcome.AllSent());
  EXPECT_EQ(MailOutcomeMessage(outcome, "/s/Successes.$$$", ""),
            "The mail was sent to a@x.\n"
            "The mailing was stopped while the server was confirming the mail to d@w: it may "
            "have arrived.\n\n"
            "The report stays in the scratch folder: /s/Successes.$$$.");
}

}  // namespace
}  // namespace marc::reviewapp
