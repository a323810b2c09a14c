#include "reviewapp/mailing.h"

#include <exception>

#include "reviewapp/reviewapp_internal.h"
#include "util/text_utils.h"
#include "util/yield.h"

namespace marc::reviewapp {

bool MailResults(const ReviewSettings& settings, std::string_view bna_file_name,
                 std::string_view report_name, std::string_view review_name,
                 const MailSender& sender, ReviewView& view) {
  view.SetCaption(kMailCaption);
  if (!sender) return false;
  const std::string subject = "RDA conversion: " + std::string(bna_file_name);
  std::string rest = settings.Recipients;
  std::string recipient;
  while (!rest.empty()) {
    SplitAtDelimiter(rest, recipient, ";");
    rest = std::string(TrimBlanks(rest));
    util::YieldToEvents();
    int status = 0;
    try {
      // The display name is left empty: the sender's address stands for it.
      status = sender(recipient, report_name, settings.SmtpServer, settings.PortNumber,
                      settings.UserName, settings.Password, settings.SenderAddress, "", subject,
                      review_name);
    } catch (const std::exception&) {
      return false;
    }
    if (status != 0)
      view.ShowMessage("Error sending an e-mail message.  Error code: " + std::to_string(status), "");
  }
  return true;
}

}  // namespace marc::reviewapp
