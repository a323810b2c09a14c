#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reviewapp/review_view.h"
#include "reviewapp/settings.h"

namespace marc::reviewapp {

// Sends one message: the body read from `body_file`, to one recipient, with
// `attachment` attached when it is not empty. 0 when it was sent, else an
// error code to show. The desktop program installs the real sender. It is
// called on a thread of its own, one call at a time.
using MailSender = std::function<int(
    std::string_view recipient, std::string_view body_file, std::string_view server,
    std::string_view port, std::string_view user_name, std::string_view password,
    std::string_view sender_address, std::string_view display_name, std::string_view subject,
    std::string_view attachment)>;

inline constexpr std::string_view kMailCaption = "E-mail results";

// The recipients of a ";"-separated list in order: the list is cut at each
// ";", the rest losing its blanks at the ends before the next cut, so a list
// ending with ";" gives no empty last recipient while an empty piece between
// two ";" is one. Each recipient comes without the blanks around it and the
// ">" characters before it (see BareRecipient).
std::vector<std::string> MailRecipients(std::string_view list);

// A recipient whose mail did not go out.
struct MailFailure {
  std::string recipient;
  int status = 0;      // the sender's code
  std::string reason;  // the code in words
};

// How the mailing of one review went, for each recipient.
struct MailOutcome {
  std::vector<std::string> sent;
  std::vector<MailFailure> failures;
  // The mailing stopped while the server was confirming their mail: it may
  // have arrived.
  std::vector<std::string> unconfirmed;
  std::vector<std::string> not_reached;  // the mailing stopped before them
  bool AllSent() const { return failures.empty() && unconfirmed.empty() && not_reached.empty(); }
};

// Mails the report `report_name` to every recipient of `settings`, one call
// of `sender` per recipient, with the review file `review_name` attached when
// it is not empty. The calls run on a thread of their own while `view` waits
// for them (ReviewView::WaitForMail) and may stop them; a failed recipient
// does not stop the others.
MailOutcome MailResults(const ReviewSettings& settings, std::string_view bna_file_name,
                        std::string_view report_name, std::string_view review_name,
                        const MailSender& sender, ReviewView& view);

// The one message for a mailing that did not reach everyone, saying what
// became of each recipient: per failed one "Error sending an e-mail message.
// Error code: " with the code, the address and the reason; those it was sent
// to; the one whose mail the stop came upon while the server was confirming
// it; those the stop left out; and where the report and the review file were
// kept.
std::string MailOutcomeMessage(const MailOutcome& outcome, std::string_view report_name,
                               std::string_view review_name);

}  // namespace marc::reviewapp
