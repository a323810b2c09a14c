#pragma once

#include <atomic>
#include <ctime>
#include <string>
#include <string_view>

// Mailing one finished review to one recipient through an SMTP server.
namespace marc::reviewapp {

// Sends the content of `body_file` to `recipient` through `server` and
// returns 0 when the server accepted the message; otherwise a libcurl error
// code (CURLcode, never 0), such as 26 when the body or attachment file cannot
// be read, 43 for an empty sender or recipient or one holding control
// characters or angle brackets, 3 for a server or port that makes no URL,
// 7 when nothing answers, 28 after a timeout, 55 when the server refuses the
// sender or a recipient, 8 when it refuses the message itself, 67 when it
// refuses the sign-on, 60 when its TLS certificate cannot be verified.
//
// Every value is used without the blanks around it. Leading ">" characters of
// the recipient are dropped, with one yield to the event queue for each.
// `port` is used when it is not empty; a port of blanks only means the
// standard port 25. The sign-on takes place when `user_name` is not empty,
// with `password` when that is not empty too; the connection switches to TLS
// first whenever the server offers it. The From header shows `display_name`,
// or `sender_address` when `display_name` is empty. A `subject` of blanks
// only gives no Subject header. A non-empty `attachment` names a file that
// goes along under its own file name.
//
// The password goes to libcurl as an option and nowhere else: no command
// line, no log.
int SendMailThroughBlat(std::string_view recipient, std::string_view body_file,
                        std::string_view server, std::string_view port,
                        std::string_view user_name, std::string_view password,
                        std::string_view sender_address, std::string_view display_name,
                        std::string_view subject, std::string_view attachment);

// `recipient` without the blanks around it and without the ">" characters
// before it, with one yield to the event queue for each ">" dropped.
std::string_view BareRecipient(std::string_view recipient);

// What a status of SendMailThroughBlat means, in words: libcurl's text for
// the code ("Couldn't connect to server" for 7).
std::string MailStatusText(int status);

// While an object lives, SendMailThroughBlat on the thread that made it
// gives up as soon as `stop` is set: a send under way ends within about a
// second, whatever it is waiting for, and none starts. A send given up ends
// with status 42 (CURLE_ABORTED_BY_CALLBACK), unless the server had accepted
// the message by then (it was waiting for the goodbye): that one ends with 0.
class MailStopSignal {
 public:
  explicit MailStopSignal(const std::atomic<bool>& stop);
  ~MailStopSignal();
  MailStopSignal(const MailStopSignal&) = delete;
  MailStopSignal& operator=(const MailStopSignal&) = delete;

  // True when the last send on this thread gave up on the stop after it had
  // handed the whole message over: the server was confirming it, and may
  // have kept it. False after any other end of a send.
  bool StoppedWhileConfirming() const { return stopped_while_confirming_; }

 private:
  const std::atomic<bool>* previous_stop_;
  bool* previous_note_;
  bool stopped_while_confirming_ = false;
};

// --- Pieces of the mail, exposed for their tests ---

// The URL of the mail server `server` at `port`, port 25 when `port` is
// empty; "" when the two make no URL (an empty server, one with a path or
// user part, a port that is not a number from 1 to 65535).
std::string MailServerUrl(std::string_view server, std::string_view port);

// `text` as a header value: unchanged when it is printable ASCII of at most
// 900 octets with no "=?"; otherwise RFC 2047 encoded words (UTF-8, base64),
// never cut inside a UTF-8 character, folded onto lines of their own. "" gives "".
std::string EncodeHeaderText(std::string_view text);

// The From header value: `display` as a quoted string (or as encoded words
// when it is not printable ASCII), then the address in angle brackets.
std::string FromHeaderValue(std::string_view display, std::string_view address);

// The Content-Disposition header of an attachment named `file_name`: a quoted
// file name when it is printable ASCII, the RFC 2231 form otherwise.
std::string AttachmentDisposition(std::string_view file_name);

// `when` as an RFC 5322 date in UTC: "Thu, 01 Jan 1970 00:00:00 +0000".
std::string MailDate(std::time_t when);

}  // namespace marc::reviewapp
