#include "reviewapp/blat_mailer.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/false_warnings.h"
#include "util/yield.h"

namespace marc::reviewapp {
namespace {

constexpr long kStandardSmtpPort = 25;
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kServerResponseTimeoutSeconds = 60;
// A transfer slower than one octet a second for a minute has stalled; a whole
// send that still runs after ten minutes has stalled too.
constexpr long kLowSpeedLimit = 1;
constexpr long kLowSpeedTimeSeconds = 60;
constexpr long kTotalTimeoutSeconds = 600;

// Longest header text sent as it stands; longer texts are folded as encoded words.
constexpr std::size_t kLongestPlainHeaderText = 900;
// 45 octets make 60 base64 characters: with "=?UTF-8?B?" and "?=" an encoded
// word stays within its limit of 75.
constexpr std::size_t kEncodedWordOctets = 45;

// Values lose spaces at both ends, nothing else.
std::string_view trim_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool is_printable_ascii(std::string_view text) {
  for (const char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// Controls would break the SMTP commands and headers the address goes into;
// angle brackets would end the address early.
bool is_usable_address(std::string_view address) {
  if (address.empty()) return false;
  for (const char c : address) {
    const auto octet = static_cast<unsigned char>(c);
    if (octet < 0x20 || octet == 0x7F || c == '<' || c == '>') return false;
  }
  return true;
}

bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string base64(std::string_view octets) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((octets.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < octets.size(); i += 3) {
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(octets[i])) << 16;
    if (i + 1 < octets.size())
      group |= static_cast<std::uint32_t>(static_cast<unsigned char>(octets[i + 1])) << 8;
    if (i + 2 < octets.size()) group |= static_cast<unsigned char>(octets[i + 2]);
    out += kDigits[(group >> 18) & 0x3F];
    out += kDigits[(group >> 12) & 0x3F];
    out += i + 1 < octets.size() ? kDigits[(group >> 6) & 0x3F] : '=';
    out += i + 2 < octets.size() ? kDigits[group & 0x3F] : '=';
  }
  return out;
}

// `text` between double quotes, with quotes and backslashes escaped.
std::string quoted_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool needs_encoded_words(std::string_view text) {
  return !is_printable_ascii(text) || text.size() > kLongestPlainHeaderText ||
         text.find("=?") != std::string_view::npos;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& file) {
  // A folder opens as a stream and reads as empty; it is no file to send.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return content;
}

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
template <typename T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

// Appends `line` to `list`; false when memory ran out (the list is kept).
bool append(CurlPtr<curl_slist>& list, const std::string& line) {
  curl_slist* longer = curl_slist_append(list.get(), line.c_str());
  if (longer == nullptr) return false;
  list.release();
  list.reset(longer);
  return true;
}

// The stop of the mailing this thread does, when one was given, and where a
// send notes how it ended.
struct StopLink {
  const std::atomic<bool>* stop = nullptr;
  bool* stopped_while_confirming = nullptr;
};
thread_local StopLink stop_link;

bool stop_requested() { return stop_link.stop != nullptr && stop_link.stop->load(); }

void note_stopped_while_confirming(bool stopped_while_confirming) {
  if (stop_link.stopped_while_confirming != nullptr)
    *stop_link.stopped_while_confirming = stopped_while_confirming;
}

// A socket libcurl opened for a send, told apart from a later file that gets
// the same number once libcurl has closed it.
struct OpenSocket {
  curl_socket_t socket;
  dev_t device;
  ino_t inode;
};

// What one send learns from libcurl while it runs.
struct SendWatch {
  std::vector<OpenSocket> sockets;
  // Set once libcurl has read the last octet of the message: from then on
  // the server may get it whole, and only its answer says whether it took it.
  bool message_handed_over = false;
  bool end_answered = false;     // the server has answered the end of the message
  bool message_accepted = false;  // with a 2xx: the mail is on its way
  bool gave_up = false;
};

// libcurl hands over every line the server answers with. The first last line
// of an answer after the whole message went out answers its end.
std::size_t note_answer(char* line, std::size_t size, std::size_t count, void* watch) {
  auto& send = *static_cast<SendWatch*>(watch);
  const std::size_t length = size * count;
  // The last line of an answer has no "-" after its three digits.
  const bool last_line = length >= 3 && (length == 3 || line[3] != '-');
  if (send.message_handed_over && !send.end_answered && last_line) {
    send.end_answered = true;
    send.message_accepted = line[0] == '2';
  }
  return length;
}

int note_socket(void* watch, curl_socket_t socket, curlsocktype) {
  struct stat status {};
  if (::fstat(socket, &status) != 0) return CURL_SOCKOPT_OK;
  try {
    static_cast<SendWatch*>(watch)->sockets.push_back({socket, status.st_dev, status.st_ino});
  } catch (...) {
    // Without the note the stop still works, only more slowly at its end.
  }
  return CURL_SOCKOPT_OK;
}

// Ends both directions of every connection of the send. After a stop libcurl
// still says goodbye (QUIT) and waits for the answer, as long as the response
// timeout, from a server that may have hung; on a connection cut it cannot.
void cut_connections(const SendWatch& watch) {
  for (const OpenSocket& open : watch.sockets) {
    struct stat status {};
    if (::fstat(open.socket, &status) == 0 && S_ISSOCK(status.st_mode) &&
        status.st_dev == open.device && status.st_ino == open.inode)
      ::shutdown(open.socket, SHUT_RDWR);
  }
}

// libcurl calls this about once a second whatever it waits for: the
// connection, the server's answers, room to send, the server's answer to the
// end of the message, and its answer to the goodbye (QUIT).
int give_up_when_stopped(void* watch, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  if (!stop_requested()) return 0;
  auto& send = *static_cast<SendWatch*>(watch);
  send.gave_up = true;
  cut_connections(send);
  return 1;
}

// The content of one part of the message, handed to libcurl as it reads it.
struct PartSource {
  std::string_view content;
  std::size_t offset = 0;
  SendWatch* last_part_of = nullptr;  // the send whose message ends with this part
};

std::size_t read_part(char* buffer, std::size_t size, std::size_t count, void* source) {
  auto& part = *static_cast<PartSource*>(source);
  const std::size_t length = std::min(size * count, part.content.size() - part.offset);
  if (length > 0) std::memcpy(buffer, part.content.data() + part.offset, length);
  part.offset += length;
  if (length == 0 && part.last_part_of != nullptr) part.last_part_of->message_handed_over = true;
  return length;
}

int seek_part(void* source, curl_off_t offset, int origin) {
  auto& part = *static_cast<PartSource*>(source);
  if (origin != SEEK_SET || offset < 0 || static_cast<std::uint64_t>(offset) > part.content.size())
    return CURL_SEEKFUNC_CANTSEEK;
  part.offset = static_cast<std::size_t>(offset);
  return CURL_SEEKFUNC_OK;
}

// The part reads from `source`. Its size is left unknown, so that libcurl
// reads the last part to its end even when it is empty.
CURLcode set_part_data(curl_mimepart* part, PartSource& source) {
  return curl_mime_data_cb(part, -1, &read_part, &seek_part, nullptr, &source);
}

CURLcode global_init_once() {
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  return result;
}

// The values of one mail, trimmed, with the rules on empty values applied.
struct MailOrder {
  std::string recipient;
  std::string body_file;
  std::string server;
  std::optional<std::string> port;       // absent: the standard port
  std::optional<std::string> user_name;  // absent: no sign-on
  std::optional<std::string> password;
  std::string sender_address;
  std::string from_display;
  std::optional<std::string> subject;
  std::optional<std::string> attachment;
};

CURLcode add_body(curl_mime* mime, PartSource& body) {
  curl_mimepart* part = curl_mime_addpart(mime);
  if (part == nullptr) return CURLE_OUT_OF_MEMORY;
  CURLcode result = set_part_data(part, body);
  if (result == CURLE_OK) result = curl_mime_type(part, "text/plain; charset=utf-8");
  // Quoted-printable keeps the report readable and its octets exact.
  if (result == CURLE_OK) result = curl_mime_encoder(part, "quoted-printable");
  return result;
}

CURLcode add_attachment(curl_mime* mime, PartSource& content, std::string_view file_name) {
  curl_mimepart* part = curl_mime_addpart(mime);
  if (part == nullptr) return CURLE_OUT_OF_MEMORY;
  CurlPtr<curl_slist> headers;
  if (!append(headers, "Content-Disposition: " + AttachmentDisposition(file_name)))
    return CURLE_OUT_OF_MEMORY;
  CURLcode result = set_part_data(part, content);
  if (result == CURLE_OK) result = curl_mime_type(part, "application/octet-stream");
  if (result == CURLE_OK) result = curl_mime_encoder(part, "base64");
  if (result == CURLE_OK) result = curl_mime_headers(part, headers.get(), 1);
  if (result == CURLE_OK) headers.release();
  return result;
}

CURLcode send_mail(const MailOrder& order) {
  note_stopped_while_confirming(false);
  if (stop_requested()) return CURLE_ABORTED_BY_CALLBACK;
  // Both files are read before any connection, so a missing one costs no traffic.
  const std::optional<std::string> body = read_whole_file(order.body_file);
  if (!body) return CURLE_READ_ERROR;
  std::optional<std::string> attachment;
  if (order.attachment) {
    attachment = read_whole_file(*order.attachment);
    if (!attachment) return CURLE_READ_ERROR;
  }
  if (!is_usable_address(order.sender_address) || !is_usable_address(order.recipient))
    return CURLE_BAD_FUNCTION_ARGUMENT;

  if (const CURLcode init = global_init_once(); init != CURLE_OK) return init;
  const std::string url = MailServerUrl(order.server, order.port.value_or(""));
  if (url.empty()) return CURLE_URL_MALFORMAT;

  // Declared before the handle, so that the handle is cleaned up first.
  SendWatch watch;
  PartSource body_source{*body};
  PartSource attachment_source{attachment ? std::string_view(*attachment) : std::string_view()};
  (attachment ? attachment_source : body_source).last_part_of = &watch;
  CurlPtr<curl_slist> recipients;
  CurlPtr<curl_slist> headers;
  CurlPtr<curl_mime> mime;
  CurlPtr<CURL> curl(curl_easy_init());
  if (!curl) return CURLE_FAILED_INIT;
  CURL* handle = curl.get();

  const std::string envelope_sender = "<" + order.sender_address + ">";
  if (!append(recipients, "<" + order.recipient + ">") ||
      !append(headers, "Date: " + MailDate(std::time(nullptr))) ||
      !append(headers,
              "From: " + FromHeaderValue(order.from_display, order.sender_address)) ||
      !append(headers, "To: <" + order.recipient + ">") ||
      (order.subject && !append(headers, "Subject: " + EncodeHeaderText(*order.subject))))
    return CURLE_OUT_OF_MEMORY;

  mime.reset(curl_mime_init(handle));
  if (!mime) return CURLE_OUT_OF_MEMORY;
  CURLcode result = add_body(mime.get(), body_source);
  if (result == CURLE_OK && attachment)
    result = add_attachment(mime.get(), attachment_source,
                            std::filesystem::path(*order.attachment).filename().native());
  if (result != CURLE_OK) return result;

  const auto set = [&](CURLoption option, auto value) {
    if (result == CURLE_OK) result = curl_easy_setopt(handle, option, value);
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "smtp");
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_VERBOSE, 0L);
  set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  set(CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  set(CURLOPT_SERVER_RESPONSE_TIMEOUT, kServerResponseTimeoutSeconds);
  set(CURLOPT_LOW_SPEED_LIMIT, kLowSpeedLimit);
  set(CURLOPT_LOW_SPEED_TIME, kLowSpeedTimeSeconds);
  set(CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, &give_up_when_stopped);
  set(CURLOPT_XFERINFODATA, static_cast<void*>(&watch));
  set(CURLOPT_SOCKOPTFUNCTION, &note_socket);
  set(CURLOPT_SOCKOPTDATA, static_cast<void*>(&watch));
  set(CURLOPT_HEADERFUNCTION, &note_answer);
  set(CURLOPT_HEADERDATA, static_cast<void*>(&watch));
  // A connection kept for reuse says goodbye when the handle is cleaned up,
  // outside the transfer, where nothing sees a stop: a server that withholds
  // its answer to QUIT would hold the mailing up to the response timeout. The
  // goodbye of a connection closed at once belongs to the transfer.
  set(CURLOPT_FORBID_REUSE, 1L);
  if (order.user_name) {
    set(CURLOPT_USERNAME, order.user_name->c_str());
    if (order.password) set(CURLOPT_PASSWORD, order.password->c_str());
  }
  set(CURLOPT_MAIL_FROM, envelope_sender.c_str());
  set(CURLOPT_MAIL_RCPT, recipients.get());
  set(CURLOPT_HTTPHEADER, headers.get());
  set(CURLOPT_MIMEPOST, mime.get());
  if (result != CURLE_OK) return result;
  result = curl_easy_perform(handle);
  if (watch.message_accepted) {
    // The server took the mail; a stop during the goodbye does not undo that.
    result = CURLE_OK;
  } else if (watch.gave_up) {
    // Once a stop has cut the connection, any failure that follows is the stop's.
    result = CURLE_ABORTED_BY_CALLBACK;
    note_stopped_while_confirming(watch.message_handed_over);
  }
  return result;
}

constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string two_digits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

int SendMailThroughBlat(std::string_view recipient, std::string_view body_file,
                        std::string_view server, std::string_view port,
                        std::string_view user_name, std::string_view password,
                        std::string_view sender_address, std::string_view display_name,
                        std::string_view subject, std::string_view attachment) {
  recipient = BareRecipient(recipient);

  // Whether a value counts as given is decided on the value as passed, before
  // its blanks go: a port of blanks only is given, and empty once trimmed.
  MailOrder order;
  order.recipient = recipient;
  order.body_file = trim_blanks(body_file);
  order.server = trim_blanks(server);
  if (!port.empty()) order.port = trim_blanks(port);
  if (!user_name.empty()) {
    order.user_name = trim_blanks(user_name);
    if (!password.empty()) order.password = trim_blanks(password);
  }
  order.sender_address = trim_blanks(sender_address);
  order.from_display =
      display_name.empty() ? order.sender_address : std::string(trim_blanks(display_name));
  if (!trim_blanks(subject).empty()) order.subject = trim_blanks(subject);
  if (!attachment.empty()) order.attachment = trim_blanks(attachment);
  return static_cast<int>(send_mail(order));
}

std::string_view BareRecipient(std::string_view recipient) {
  recipient = trim_blanks(recipient);
  while (!recipient.empty() && recipient.front() == '>') {
    recipient = trim_blanks(recipient.substr(1));
    util::YieldToEvents();
  }
  return recipient;
}

std::string MailStatusText(int status) { return curl_easy_strerror(static_cast<CURLcode>(status)); }

MailStopSignal::MailStopSignal(const std::atomic<bool>& stop)
    : previous_stop_(stop_link.stop), previous_note_(stop_link.stopped_while_confirming) {
  stop_link = {&stop, &stopped_while_confirming_};
}

MailStopSignal::~MailStopSignal() { stop_link = {previous_stop_, previous_note_}; }

std::string MailServerUrl(std::string_view server, std::string_view port) {
  if (global_init_once() != CURLE_OK) return {};
  // Built part by part, so that no value can change the scheme or add a path.
  CurlPtr<CURLU> parts(curl_url());
  if (!parts) return {};
  const std::string host(server);
  const std::string port_text =
      port.empty() ? std::to_string(kStandardSmtpPort) : std::string(port);
  if (curl_url_set(parts.get(), CURLUPART_SCHEME, "smtp", 0) != CURLUE_OK ||
      curl_url_set(parts.get(), CURLUPART_HOST, host.c_str(), 0) != CURLUE_OK ||
      curl_url_set(parts.get(), CURLUPART_PORT, port_text.c_str(), 0) != CURLUE_OK)
    return {};
  char* text = nullptr;
  if (curl_url_get(parts.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return {};
  std::string url = text;
  curl_free(text);
  return url;
}

std::string EncodeHeaderText(std::string_view text) {
  if (!needs_encoded_words(text)) return std::string(text);
  std::string out;
  while (!text.empty()) {
    std::size_t take = std::min(text.size(), kEncodedWordOctets);
    // Step back to the start of a character cut in two; a run of stray
    // continuation octets longer than a word is cut where it falls.
    std::size_t whole = take;
    while (whole > 0 && whole < text.size() && is_utf8_continuation(text[whole])) --whole;
    if (whole > 0) take = whole;
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + base64(text.substr(0, take)) + "?=";
    text.remove_prefix(take);
  }
  return out;
}

std::string FromHeaderValue(std::string_view display, std::string_view address) {
  // GCC 12 warns falsely of the string copy it inlines here (see util/false_warnings.h).
  MARC_FALSE_WARNING_OFF("-Wrestrict")
  const std::string angle_address = "<" + std::string(address) + ">";
  MARC_FALSE_WARNING_ON
  if (display.empty()) return angle_address;
  if (needs_encoded_words(display)) return EncodeHeaderText(display) + " " + angle_address;
  return quoted_string(display) + " " + angle_address;
}

std::string AttachmentDisposition(std::string_view file_name) {
  if (is_printable_ascii(file_name)) return "attachment; filename=" + quoted_string(file_name);
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  static constexpr std::string_view kAttributeSymbols = "!#$&+-.^_`|~";
  std::string out = "attachment; filename*=UTF-8''";
  for (const char c : file_name) {
    const auto octet = static_cast<unsigned char>(c);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       (c >= '0' && c <= '9') ||
                       kAttributeSymbols.find(c) != std::string_view::npos;
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHexDigits[octet >> 4];
      out += kHexDigits[octet & 0x0F];
    }
  }
  return out;
}

std::string MailDate(std::time_t when) {
  std::tm utc{};
  if (gmtime_r(&when, &utc) == nullptr) return {};
  const auto day = static_cast<std::size_t>(utc.tm_wday);
  const auto month = static_cast<std::size_t>(utc.tm_mon);
  return std::string(kDayNames.at(day)) + ", " + two_digits(utc.tm_mday) + " " +
         std::string(kMonthNames.at(month)) + " " + std::to_string(utc.tm_year + 1900) + " " +
         two_digits(utc.tm_hour) + ":" + two_digits(utc.tm_min) + ":" + two_digits(utc.tm_sec) +
         " +0000";
}

}  // namespace marc::reviewapp
