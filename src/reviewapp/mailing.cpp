#include "reviewapp/mailing.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>

#include "reviewapp/blat_mailer.h"
#include "reviewapp/reviewapp_internal.h"
#include "util/text_utils.h"

namespace marc::reviewapp {
namespace {

// The sender's status when it gives up on a stop.
constexpr int kStoppedStatus = 42;

// One mailing on a thread of its own, as the window sees it.
class MailJob : public MailProgress {
 public:
  MailJob(std::vector<std::string> recipients, std::function<int(const std::string&)> send)
      : recipients_(std::move(recipients)),
        send_(std::move(send)),
        statuses_(recipients_.size(), 0),
        reasons_(recipients_.size()) {}

  std::string Text() const override {
    const std::size_t at = std::min(current_.load() + 1, recipients_.size());
    return "Mailing " + std::to_string(at) + " of " + std::to_string(recipients_.size());
  }
  bool Done() const override { return done_.load(); }
  void Stop() override { stop_.store(true); }

  // The sends, one recipient after the other until the end or a stop.
  void Run() {
    const MailStopSignal signal(stop_);
    for (std::size_t i = 0; i < recipients_.size() && !stop_.load(); ++i) {
      current_.store(i);
      try {
        statuses_[i] = send_(recipients_[i]);
        reasons_[i] = MailStatusText(statuses_[i]);
      } catch (const std::exception& error) {
        statuses_[i] = -1;
        reasons_[i] = error.what();
      } catch (...) {
        statuses_[i] = -1;
        reasons_[i] = "the mailer failed";
      }
      // A send the stop cut short did not fail. It did not reach its
      // recipient either, unless the server had the whole message by then.
      if (stop_.load() && statuses_[i] == kStoppedStatus) {
        stopped_while_confirming_ = signal.StoppedWhileConfirming();
        break;
      }
      tried_ = i + 1;
    }
    done_.store(true);
  }

  // Read once the thread has ended.
  MailOutcome Outcome() const {
    MailOutcome outcome;
    for (std::size_t i = 0; i < tried_; ++i) {
      if (statuses_[i] == 0)
        outcome.sent.push_back(recipients_[i]);
      else
        outcome.failures.push_back({recipients_[i], statuses_[i], reasons_[i]});
    }
    std::size_t untried = tried_;
    if (stopped_while_confirming_) outcome.unconfirmed.push_back(recipients_[untried++]);
    outcome.not_reached.assign(recipients_.begin() + static_cast<std::ptrdiff_t>(untried),
                               recipients_.end());
    return outcome;
  }

 private:
  const std::vector<std::string> recipients_;
  const std::function<int(const std::string&)> send_;
  std::vector<int> statuses_;
  std::vector<std::string> reasons_;
  std::size_t tried_ = 0;  // the recipients with a status of their own
  bool stopped_while_confirming_ = false;  // that of the next one
  std::atomic<std::size_t> current_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> stop_{false};
};

std::string shown_address(std::string_view address) {
  return address.empty() ? "(no address)" : std::string(address);
}

// "a@x, b@y".
std::string shown_addresses(const std::vector<std::string>& addresses) {
  std::string shown;
  for (std::size_t i = 0; i < addresses.size(); ++i)
    shown += (i > 0 ? ", " : "") + shown_address(addresses[i]);
  return shown;
}

}  // namespace

std::vector<std::string> MailRecipients(std::string_view list) {
  std::vector<std::string> recipients;
  std::string rest(list);
  std::string recipient;
  while (!rest.empty()) {
    SplitAtDelimiter(rest, recipient, ";");
    rest = std::string(TrimBlanks(rest));
    recipients.emplace_back(BareRecipient(recipient));
  }
  return recipients;
}

MailOutcome MailResults(const ReviewSettings& settings, std::string_view bna_file_name,
                        std::string_view report_name, std::string_view review_name,
                        const MailSender& sender, ReviewView& view) {
  view.SetCaption(kMailCaption);
  std::vector<std::string> recipients = MailRecipients(settings.Recipients);
  if (!sender) {
    MailOutcome outcome;
    outcome.not_reached = std::move(recipients);
    return outcome;
  }
  const std::string subject = "RDA conversion: " + std::string(bna_file_name);
  const std::string report(report_name);
  const std::string review(review_name);
  // The thread works on copies: nothing it reads changes while it runs.
  MailJob job(std::move(recipients), [=, &sender](const std::string& recipient) {
    // The display name is left empty: the sender's address stands for it.
    return sender(recipient, report, settings.SmtpServer, settings.PortNumber, settings.UserName,
                  settings.Password, settings.SenderAddress, "", subject, review);
  });
  std::thread thread;
  try {
    thread = std::thread([&job] { job.Run(); });
  } catch (const std::system_error&) {
    job.Run();  // no thread to be had: the mail goes out here, the window waiting
  }
  if (thread.joinable()) {
    view.WaitForMail(job);
    job.Stop();  // nothing once done; a view that returned early gives up the rest
    thread.join();
  }
  return job.Outcome();
}

std::string MailOutcomeMessage(const MailOutcome& outcome, std::string_view report_name,
                               std::string_view review_name) {
  std::string message;
  for (const MailFailure& failure : outcome.failures)
    message += "Error sending an e-mail message.  Error code: " + std::to_string(failure.status) +
               " (to " + shown_address(failure.recipient) + ": " + failure.reason + ")\n";
  if (!outcome.sent.empty())
    message += "The mail was sent to " + shown_addresses(outcome.sent) + ".\n";
  if (!outcome.unconfirmed.empty())
    message += "The mailing was stopped while the server was confirming the mail to " +
               shown_addresses(outcome.unconfirmed) + ": it may have arrived.\n";
  if (!outcome.not_reached.empty())
    message += "The mailing was stopped before it reached " + shown_addresses(outcome.not_reached) +
               ".\n";
  message += "\n";
  if (review_name.empty())
    message += "The report stays in the scratch folder: " + std::string(report_name) + ".";
  else
    message += "The report and the review file stay in the scratch folder: " +
               std::string(report_name) + " and " + std::string(review_name) + ".";
  return message;
}

}  // namespace marc::reviewapp
