#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "reviewapp/review_view.h"
#include "reviewapp/settings.h"

namespace marc::reviewapp {

// Sends one message: the body read from `body_file`, to one recipient, with
// `attachment` attached when it is not empty. 0 when it was sent, else an
// error code to show. The desktop program installs the real sender.
using MailSender = std::function<int(
    std::string_view recipient, std::string_view body_file, std::string_view server,
    std::string_view port, std::string_view user_name, std::string_view password,
    std::string_view sender_address, std::string_view display_name, std::string_view subject,
    std::string_view attachment)>;

inline constexpr std::string_view kMailCaption = "E-mail results";

// Mails the report `report_name` to every recipient of the ";"-separated
// list in `settings`, one call of `sender` per recipient, with the review
// file `review_name` attached when it is not empty; a status other than 0 is
// shown and the next recipient is tried. False when the mail cannot be sent
// at all (no sender installed, or the sender failed with an exception); the
// remaining recipients are then not tried.
bool MailResults(const ReviewSettings& settings, std::string_view bna_file_name,
                 std::string_view report_name, std::string_view review_name,
                 const MailSender& sender, ReviewView& view);

}  // namespace marc::reviewapp
