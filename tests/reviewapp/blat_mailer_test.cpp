#include "reviewapp/blat_mailer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "smtp_sink.h"
#include "support/test_support.h"

namespace marc::reviewapp {
namespace {

namespace fs = std::filesystem;
using marc::testing::ReadFileBytes;
using marc::testing::TempDir;
using marc::testing::WriteFileBytes;
using marc::testing::YieldCounter;
using testing::closed_port;
using testing::SmtpSink;

// The files one mail is made of, in a folder of their own.
class MailFiles {
 public:
  // The attachment is written only when it has a name. Without one attachment_file_ stays empty,
  // so attachment_file() returns "", which the send takes as no attachment.
  MailFiles(std::string_view body, std::string_view attachment_name = "",
            std::string_view attachment = "") {
    WriteFileBytes(body_file(), body);
    if (!attachment_name.empty()) {
      attachment_file_ = folder_.path() / attachment_name;
      WriteFileBytes(attachment_file_, attachment);
    }
  }
  std::string body_file() const { return (folder_.path() / "Successes.$$$").string(); }
  std::string attachment_file() const { return attachment_file_.string(); }
  // A path that nothing here creates, in a folder that does exist, so that opening it fails
  // because of the file and not the folder.
  std::string missing_file() const { return (folder_.path() / "missing.txt").string(); }
  std::string folder() const { return folder_.path().string(); }

 private:
  TempDir folder_;
  fs::path attachment_file_;
};

std::string all_octets() {
  std::string octets;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end. The result runs from NUL to 0xFF, so an attachment made of it shows damage to
  // octets that text would not contain.
  for (int i = 0; i < 256; ++i) octets += static_cast<char>(i);
  return octets;
}

// A report as the review writes it, with what a mail transfer could damage:
// CR LF and lone LF line ends, a line of a full stop, a line starting with
// one, a line too long for a mail line, and UTF-8 letters.
const std::string kReport =
    "REVIEW OF: Caf\xC3\xA9 records.bna\r\n"
    "\r\n"
    ".\r\n"
    ".starts with a full stop\r\n"
    "a line of a hundred and twenty characters "
    "....................................................................................\r\n"
    "tab\there and a lone line feed\n"
    "trailing blanks   \r\n"
    "no line end at the end";

TEST(SendMailThroughBlat, DeliversSenderRecipientSubjectBodyAndAttachment) {
  SmtpSink sink;
  const MailFiles files(kReport, "Attachment.20261212.135421.bna", all_octets());
  // The arguments are recipient, body file, server, port, user name, password, sender, sender's
  // display name, subject and attachment file. All are strings, so two swapped ones would still
  // compile.
  EXPECT_EQ(SendMailThroughBlat("reviewer@example.test", files.body_file(), "127.0.0.1",
                                sink.port(), "", "", "cataloger@example.test", "",
                                "RDA conversion: records.bna", files.attachment_file()),
            0);
  // An assertion, not an expectation: without exactly one message the pieces read below would mean
  // nothing.
  ASSERT_EQ(sink.message_count(), 1);
  EXPECT_EQ(sink.piece(1, "mail_from"), "cataloger@example.test");
  // The sink ends a recipient with a line feed, so comparing the whole string also shows that
  // there was no second one.
  EXPECT_EQ(sink.piece(1, "rcpt_to"), "reviewer@example.test\n");
  EXPECT_EQ(sink.piece(1, "login"), std::nullopt);
  EXPECT_EQ(sink.piece(1, "subject"), "RDA conversion: records.bna");
  // The display name passed was empty, and the sender's address stands in for it.
  EXPECT_EQ(sink.piece(1, "from"), "\"cataloger@example.test\" <cataloger@example.test>");
  EXPECT_EQ(sink.piece(1, "to"), "reviewer@example.test");
  EXPECT_EQ(sink.piece(1, "parts"), "2");
  EXPECT_EQ(sink.piece(1, "part-1.type"), "text/plain");
  EXPECT_EQ(sink.piece(1, "part-1.name"), std::nullopt);
  // The body has to come back octet for octet, with its lone line feed, its trailing blanks and no
  // line end added.
  EXPECT_EQ(sink.piece(1, "part-1.data"), kReport);
  EXPECT_EQ(sink.piece(1, "part-2.type"), "application/octet-stream");
  EXPECT_EQ(sink.piece(1, "part-2.name"), "Attachment.20261212.135421.bna");
  EXPECT_EQ(sink.piece(1, "part-2.data"), all_octets());
}

// Blanks around a value are dropped, even around the two file paths, while those inside the
// subject and the display name stay.
TEST(SendMailThroughBlat, UsesEachValueWithoutItsBlanks) {
  SmtpSink sink;
  const MailFiles files("Statistical report of review:\r\n", "Attachment.1.bna", "pair\r\n");
  EXPECT_EQ(SendMailThroughBlat("  reviewer@example.test  ", "  " + files.body_file() + " ",
                                " 127.0.0.1 ", " " + sink.port() + "  ", "", "",
                                "  cataloger@example.test ", "  Jane Cataloger  ",
                                "   RDA conversion: a.bna   ",
                                " " + files.attachment_file() + "  "),
            0);
  ASSERT_EQ(sink.message_count(), 1);
  EXPECT_EQ(sink.piece(1, "mail_from"), "cataloger@example.test");
  EXPECT_EQ(sink.piece(1, "rcpt_to"), "reviewer@example.test\n");
  EXPECT_EQ(sink.piece(1, "subject"), "RDA conversion: a.bna");
  // FromHeaderValue puts a name like this in quotes, yet none are expected here: the sink gives
  // the header as it understood it, not as it was sent.
  EXPECT_EQ(sink.piece(1, "from"), "Jane Cataloger <cataloger@example.test>");
  EXPECT_EQ(sink.piece(1, "part-1.data"), "Statistical report of review:\r\n");
  EXPECT_EQ(sink.piece(1, "part-2.name"), "Attachment.1.bna");
  EXPECT_EQ(sink.piece(1, "part-2.data"), "pair\r\n");
}

TEST(SendMailThroughBlat, DropsLeadingAngleBracketsOfTheRecipientYieldingOnceForEach) {
  struct Case {
    const char* recipient;
    int yields;
  };
  // In the last case three brackets stand among blanks, as "> >>". Blanks between brackets must
  // not end the stripping, and they add no yield of their own: three brackets, three yields.
  const Case kCases[] = {
      {"reviewer@example.test", 0},
      {">reviewer@example.test", 1},
      {"  > >>  reviewer@example.test ", 3},
  };
  SmtpSink sink;
  const MailFiles files("report\r\n");
  int sent = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.recipient);
    // Made anew for each case, before the send, so that the count holds the yields of this one
    // call.
    const YieldCounter yields;
    EXPECT_EQ(SendMailThroughBlat(c.recipient, files.body_file(), "127.0.0.1", sink.port(), "",
                                  "", "cataloger@example.test", "", "RDA conversion: a.bna", ""),
              0);
    EXPECT_EQ(yields.count(), c.yields);
    // One sink serves all the cases and numbers its messages from 1, so the count before this case
    // plus one is both the expected total and the number of the new message.
    ASSERT_EQ(sink.message_count(), ++sent);
    EXPECT_EQ(sink.piece(sent, "rcpt_to"), "reviewer@example.test\n");
    EXPECT_EQ(sink.piece(sent, "to"), "reviewer@example.test");
  }
}

TEST(SendMailThroughBlat, SubjectAndAttachmentOnlyWhenGiven) {
  struct Case {
    const char* name;
    const char* subject;
    bool attach;
    // With nullopt the message must have no Subject header at all, which is not the same as an
    // empty one.
    std::optional<std::string> want_subject;
    const char* want_parts;
  };
  // The literals are split before "ber" and "e.bna" because \x takes in all hex digits that
  // follow, and b and e are hex digits. The long subject has 77 octets: 16 of ASCII, 15 letters of
  // two, 9 of three and 4 of ASCII. Words hold 45 octets, and octet 45 is the first half of the
  // fifteenth two-octet letter, so that letter must move whole to the next word.
  const Case kCases[] = {
      {"no attachment", "RDA conversion: a.bna", false, "RDA conversion: a.bna", "1"},
      {"blank subject", "    ", true, std::nullopt, "2"},
      {"empty subject", "", false, std::nullopt, "1"},
      {"non-ASCII subject", "RDA conversion: \xC3\x9C" "ber Stra\xC3\x9F" "e.bna", false,
       "RDA conversion: \xC3\x9C" "ber Stra\xC3\x9F" "e.bna", "1"},
      // Long enough for several encoded words; none may split a letter.
      {"long non-ASCII subject",
       "RDA conversion: \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
       "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC.bna",
       false,
       "RDA conversion: \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
       "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC.bna",
       "1"},
  };
  SmtpSink sink;
  const MailFiles files("report\r\n", "Attachment.1.bna", "pair\r\n");
  int sent = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SendMailThroughBlat("reviewer@example.test", files.body_file(), "127.0.0.1",
                                  sink.port(), "", "", "cataloger@example.test", "", c.subject,
                                  c.attach ? files.attachment_file() : ""),
              0);
    ASSERT_EQ(sink.message_count(), ++sent);
    EXPECT_EQ(sink.piece(sent, "subject"), c.want_subject);
    EXPECT_EQ(sink.piece(sent, "parts"), c.want_parts);
    EXPECT_EQ(sink.piece(sent, "part-1.data"), "report\r\n");
    EXPECT_EQ(sink.piece(sent, "part-2.name"),
              c.attach ? std::optional<std::string>("Attachment.1.bna") : std::nullopt);
  }
}

// The sink's subject piece is already decoded, so only the raw message can show that the header
// went out as ASCII. The 25 octets of this subject become 36 base64 characters and fit in one
// word.
TEST(SendMailThroughBlat, NonAsciiSubjectTravelsAsEncodedWords) {
  SmtpSink sink;
  const MailFiles files("report\r\n");
  EXPECT_EQ(SendMailThroughBlat("reviewer@example.test", files.body_file(), "127.0.0.1",
                                sink.port(), "", "", "cataloger@example.test", "",
                                "RDA conversion: caf\xC3\xA9.bna", ""),
            0);
  ASSERT_EQ(sink.message_count(), 1);
  // If the sink has no raw text the search runs on an empty string and fails as an ordinary
  // expectation, instead of reading an empty optional.
  const std::string raw = sink.piece(1, "raw").value_or("");
  EXPECT_NE(raw.find("\r\nSubject: =?UTF-8?B?UkRBIGNvbnZlcnNpb246IGNhZsOpLmJuYQ==?=\r\n"),
            std::string::npos)
      << raw;
}

TEST(SendMailThroughBlat, SignsOnWhenAUserNameIsGiven) {
  struct Case {
    const char* name;
    const char* user_name;
    const char* password;
    int want_status;
    std::optional<std::string> want_login;
  };
  // The user name decides whether the send signs on. A password without a user name is ignored, so
  // the sink refuses the sender (55), while a user name without a password still tries to sign on
  // and is denied (67). The blank inside the password belongs to it and must survive the trimming.
  const Case kCases[] = {
      {"user and password", "bob", "s3cret pw", 0, "bob"},
      {"blanks around both", "  bob ", " s3cret pw  ", 0, "bob"},
      {"wrong password", "bob", "guess", 67, std::nullopt},          // login denied
      {"no user name", "", "s3cret pw", 55, std::nullopt},           // MAIL refused
      {"user name without password", "bob", "", 67, std::nullopt},  // login denied
  };
  SmtpSink sink({"--login", "bob:s3cret pw"});
  const MailFiles files("report\r\n");
  int sent = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SendMailThroughBlat("reviewer@example.test", files.body_file(), "127.0.0.1",
                                  sink.port(), c.user_name, c.password, "cataloger@example.test",
                                  "", "RDA conversion: a.bna", ""),
              c.want_status);
    // A failed case leaves no message behind, so the number to expect goes up only on success, and
    // only then is there a login piece to read.
    if (c.want_status == 0) ++sent;
    ASSERT_EQ(sink.message_count(), sent);
    if (c.want_status == 0) {
      EXPECT_EQ(sink.piece(sent, "login"), c.want_login);
    }
  }
}

TEST(SendMailThroughBlat, RefusedMailGivesTheCurlCode) {
  struct Case {
    const char* refuse;
    int want_status;
  };
  const Case kCases[] = {
      {"rcpt", 55},  // send error
      {"data", 8},   // weird server reply
  };
  const MailFiles files("report\r\n", "Attachment.1.bna", "pair\r\n");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.refuse);
    // What to refuse is fixed when the sink starts, so each case needs a sink of its own.
    SmtpSink sink({"--refuse", c.refuse});
    EXPECT_EQ(SendMailThroughBlat("reviewer@example.test", files.body_file(), "127.0.0.1",
                                  sink.port(), "", "", "cataloger@example.test", "",
                                  "RDA conversion: a.bna", files.attachment_file()),
              c.want_status);
    EXPECT_EQ(sink.message_count(), 0);
  }
}

TEST(SendMailThroughBlat, FailsWithoutSendingWhenAValueCannotBeUsed) {
  struct Case {
    const char* name;
    const char* recipient;
    const char* body;  // "missing", "folder" or "report" (the usual file)
    const char* server;
    const char* port;  // nullptr: the sink's port
    const char* sender;
    const char* attachment;  // likewise
    int want_status;
  };
  // Status 26 is for files that cannot be read, 43 for addresses and 3 for a server and port that
  // make no URL. A recipient of brackets and blanks is empty once stripped and counts as such. A
  // line break in an address would end the SMTP command early and turn the rest into another
  // command, so it is refused with 43.
  const Case kCases[] = {
      {"missing body file", "r@example.test", "missing", "127.0.0.1", nullptr, "c@example.test",
       "report", 26},  // read error
      {"body file a folder", "r@example.test", "folder", "127.0.0.1", nullptr, "c@example.test",
       "report", 26},
      {"missing attachment", "r@example.test", "report", "127.0.0.1", nullptr, "c@example.test",
       "missing", 26},
      {"attachment a folder", "r@example.test", "report", "127.0.0.1", nullptr,
       "c@example.test", "folder", 26},
      {"empty recipient", "  ", "report", "127.0.0.1", nullptr, "c@example.test", "report",
       43},  // bad function argument
      {"only angle brackets", " > > ", "report", "127.0.0.1", nullptr, "c@example.test",
       "report", 43},
      {"empty sender", "r@example.test", "report", "127.0.0.1", nullptr, "   ", "report", 43},
      {"line break in recipient", "r@example.test\r\nRCPT TO:<x@example.test>", "report",
       "127.0.0.1", nullptr, "c@example.test", "report", 43},
      {"line break in sender", "r@example.test", "report", "127.0.0.1", nullptr,
       "c@example.test>\r\nRSET", "report", 43},
      {"empty server", "r@example.test", "report", "", nullptr, "c@example.test", "report",
       3},  // malformed URL
      {"server with a path", "r@example.test", "report", "127.0.0.1/x", nullptr,
       "c@example.test", "report", 3},
      {"port not a number", "r@example.test", "report", "127.0.0.1", "smtp", "c@example.test",
       "report", 3},
  };
  SmtpSink sink;
  const MailFiles files("report\r\n", "Attachment.1.bna", "pair\r\n");
  // Turns the word in a case into a path. Any word other than "missing" and "folder" gives the
  // usual file, which lets body and attachment share the function.
  const auto pick = [&](std::string_view which, const std::string& file) {
    if (which == "missing") return files.missing_file();
    if (which == "folder") return files.folder();
    return file;
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The sink's port is known only once it runs, so the table cannot hold it and uses nullptr
    // instead.
    const std::string port = c.port != nullptr ? c.port : sink.port();
    EXPECT_EQ(SendMailThroughBlat(c.recipient, pick(c.body, files.body_file()), c.server, port, "",
                                  "", c.sender, "", "RDA conversion: a.bna",
                                  pick(c.attachment, files.attachment_file())),
              c.want_status);
  }
  // Checked once for all the cases, since a message from one of them would stay in the count.
  EXPECT_EQ(sink.message_count(), 0);
}

TEST(SendMailThroughBlat, NoServerListeningGivesCouldNotConnect) {
  const MailFiles files("report\r\n");
  // A refused connection has to give 7 promptly enough to be told from a server that accepts and
  // then hangs, which the next tests cover.
  EXPECT_EQ(SendMailThroughBlat("reviewer@example.test", files.body_file(), "127.0.0.1",
                                std::to_string(closed_port()), "", "", "cataloger@example.test",
                                "", "RDA conversion: a.bna", ""),
            7);
}

// A stop gives up a send waiting on a server that has hung, and starts none.
TEST(SendMailThroughBlat, StopSignalGivesUpAtOnce) {
  testing::SilentServer hung;
  const MailFiles files("report\r\n");
  std::atomic<bool> stop{false};
  // The signal is not passed to the call. It is enough that it exists, tied to the flag, while the
  // send runs.
  const MailStopSignal signal(stop);
  std::thread stopper([&stop] {
    // Gives the send time to connect and settle into waiting for the greeting before the flag is
    // set.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    stop = true;
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendMailThroughBlat("reviewer@example.test", files.body_file(), "127.0.0.1",
                                hung.port(), "", "", "cataloger@example.test", "",
                                "RDA conversion: a.bna", ""),
            42);  // aborted by callback
  // Destroying a std::thread that was not joined ends the program, and the thread still refers to
  // stop.
  stopper.join();
  // The server would have kept it a minute waiting for its greeting.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

  // The flag is still true and the signal still exists, so even a server that works must get
  // nothing and the call returns 42 again.
  SmtpSink sink;
  EXPECT_EQ(SendMailThroughBlat("reviewer@example.test", files.body_file(), "127.0.0.1",
                                sink.port(), "", "", "cataloger@example.test", "",
                                "RDA conversion: a.bna", ""),
            42);
  EXPECT_EQ(sink.message_count(), 0);
}

// Where a send can be waiting when the reviewer presses Stop, and a server
// that hangs there.
struct StopCase {
  const char* name;
  const char* server;  // "full" (no connection), "silent" (no greeting), else the sink's --stall
  // Gives the sink a login and the send a user name and password; without them the send would skip
  // the AUTH step where this case hangs.
  bool signs_on;
  bool big_attachment;  // more than the connection holds unread
  // What the server had of the message when the stop came.
  enum { kNothing, kUnconfirmed, kAccepted } message;
};

// The rows follow the order of an SMTP session. The names become part of the test names, so they
// must be unique and hold only letters and digits.
const StopCase kStopCases[] = {
    {"Connecting", "full", false, false, StopCase::kNothing},
    {"WaitingForTheGreeting", "silent", false, false, StopCase::kNothing},
    {"SayingHello", "ehlo", false, false, StopCase::kNothing},
    {"AskingForTls", "starttls", false, false, StopCase::kNothing},
    {"StartingTls", "tls", false, false, StopCase::kNothing},
    {"SigningOn", "auth", true, false, StopCase::kNothing},
    {"GivingTheSender", "mail", false, false, StopCase::kNothing},
    {"GivingTheRecipient", "rcpt", false, false, StopCase::kNothing},
    {"StartingTheMessage", "data", false, false, StopCase::kNothing},
    {"SendingTheMessage", "body", false, true, StopCase::kNothing},
    {"WaitingForTheServerToConfirm", "end", false, false, StopCase::kUnconfirmed},
    {"SayingGoodbye", "quit", false, false, StopCase::kAccepted},
    // The server answers QUIT and keeps the connection open.
    {"Closing", "close", false, false, StopCase::kAccepted},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StopCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopDuringASend : public ::testing::TestWithParam<StopCase> {};

// Whatever the send waits for, a stop gives it up within about a second, and
// says whether the server had the whole message by then; once the server has
// accepted the message, the send counts as done whatever comes after.
TEST_P(StopDuringASend, GivesUpWithinAboutASecond) {
  const StopCase& c = GetParam();
  // One of the three is filled, depending on the case. They are declared out here so that the
  // chosen server outlives the branch that starts it and still runs during the send.
  std::optional<testing::FullServer> full;
  std::optional<testing::SilentServer> silent;
  std::optional<SmtpSink> sink;
  std::string port;
  if (std::string_view(c.server) == "full") {
    port = full.emplace().port();
  } else if (std::string_view(c.server) == "silent") {
    port = silent.emplace().port();
  } else {
    std::vector<std::string> options = {"--stall", c.server};
    if (c.signs_on) options.insert(options.end(), {"--login", "bob:pw"});
    port = sink.emplace(options).port();
  }
  // The big attachment is 8 << 20, or 8388608, octets. A small one would fit into the connection's
  // buffers, and the send would go on to the next step instead of blocking in the body.
  const MailFiles files("report\r\n", "Attachment.1.bna",
                        c.big_attachment ? std::string(std::size_t{8} << 20, 'x') : "pair\r\n");

  std::atomic<bool> stop{false};
  // Not atomic, and need not be: the second thread writes it and this one reads it only after
  // join(), which orders the two.
  std::chrono::steady_clock::time_point stopped_at;
  std::thread stopper([&] {
    // The sink says when it hangs; the others hang from the start.
    if (sink) {
      // An expectation rather than a return, so that the flag is set even if the sink never stalls
      // and the send is not left waiting.
      EXPECT_TRUE(sink->wait_until_stalled(std::chrono::seconds(10)));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Taken before the flag is set, so a send that ends because of the stop cannot show a negative
    // time.
    stopped_at = std::chrono::steady_clock::now();
    stop = true;
  });
  const MailStopSignal signal(stop);
  const int status = SendMailThroughBlat("reviewer@example.test", files.body_file(), "127.0.0.1",
                                         port, c.signs_on ? "bob" : "", c.signs_on ? "pw" : "",
                                         "cataloger@example.test", "", "RDA conversion: a.bna",
                                         files.attachment_file());
  // Read before join(), so that waiting for the other thread does not count as time the send took
  // to give up.
  const auto ended = std::chrono::steady_clock::now();
  stopper.join();
  EXPECT_EQ(status, c.message == StopCase::kAccepted ? 0 : 42);  // 42: aborted by callback
  // The server would have kept it waiting 30 seconds or more. (A send that
  // ended before the stop shows a time below 0.)
  const auto stop_to_return =
      std::chrono::duration_cast<std::chrono::milliseconds>(ended - stopped_at);
  EXPECT_LT(stop_to_return, std::chrono::seconds(2));
  // True only for the "end" case, where the whole message was handed over but no answer came. A
  // caller needs this because 42 alone does not tell whether the mail may have arrived.
  EXPECT_EQ(signal.StoppedWhileConfirming(), c.message == StopCase::kUnconfirmed);
  if (sink) {
    // In the unconfirmed case the sink does hold the message although the send reports 42, so
    // trying again could deliver it twice.
    EXPECT_EQ(sink->message_count(), c.message == StopCase::kNothing ? 0 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(All, StopDuringASend, ::testing::ValuesIn(kStopCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MailStatusText, LibcurlsWords) {
  // Three of the codes the send tests expect, in the words libcurl has for them.
  EXPECT_EQ(MailStatusText(0), "No error");
  EXPECT_EQ(MailStatusText(7), "Couldn't connect to server");
  EXPECT_EQ(MailStatusText(55), "Failed sending data to the peer");
}

TEST(MailServerUrl, HostAndPortOrNothing) {
  struct Case {
    const char* server;
    const char* port;
    const char* want;
  };
  // An empty port means 25, and 65536 is one above the highest port there is. A slash, an @ or a
  // colon outside brackets would change how the URL is split, so such a server gives "", which the
  // send reports as 3.
  const Case kCases[] = {
      {"mail.example.test", "587", "smtp://mail.example.test:587/"},
      {"mail.example.test", "", "smtp://mail.example.test:25/"},  // a port of blanks ends here
      {"127.0.0.1", "2525", "smtp://127.0.0.1:2525/"},
      {"[::1]", "25", "smtp://[::1]:25/"},
      {"", "25", ""},
      {"mail.example.test/relay", "25", ""},
      {"user@mail.example.test", "25", ""},
      {"mail.example.test:587", "", ""},
      {"mail.example.test", "smtp", ""},
      {"mail.example.test", "65536", ""},
      {"mail.example.test", "-1", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.server) + " " + c.port);
    EXPECT_EQ(MailServerUrl(c.server, c.port), c.want);
  }
}

TEST(EncodeHeaderText, PlainAsciiStaysAndAnythingElseBecomesEncodedWords) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  // Printable ASCII stays as it is unless it looks like an encoded word, which a reader would
  // decode. Encoding a line break keeps "Bcc:" from becoming a header of its own. A full word is
  // 45 octets, or 60 base64 characters, plus 12 around them: 72, within the 75 allowed. The stray
  // case has 47 octets and no letter start to go back to, so it is cut at 45 and two remain.
  const Case kCases[] = {
      {"empty", "", ""},
      {"plain", "RDA conversion: a b.bna", "RDA conversion: a b.bna"},
      {"quotes stay", "RDA conversion: \"x\".bna", "RDA conversion: \"x\".bna"},
      {"one accent", "caf\xC3\xA9", "=?UTF-8?B?Y2Fmw6k=?="},
      {"line break", "a\r\nBcc: x@example.test", "=?UTF-8?B?YQ0KQmNjOiB4QGV4YW1wbGUudGVzdA==?="},
      {"encoded-word lookalike", "=?x?=", "=?UTF-8?B?PT94Pz0=?="},
      {"900 plain octets stay", std::string(900, 'a'), std::string(900, 'a')},
      // 44 ASCII octets then a two-octet letter: the letter moves to the next word whole.
      {"letter not cut", std::string(44, 'x') + "\xC3\xA9",
       "=?UTF-8?B?eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHg=?=\r\n"
       " =?UTF-8?B?w6k=?="},
      // Stray continuation octets are cut where the word is full.
      {"stray continuations", "\xC3" + std::string(46, '\x80'),
       "=?UTF-8?B?w4CAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICA?=\r\n"
       " =?UTF-8?B?gIA=?="},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodeHeaderText(c.text), c.want);
  }
}

TEST(EncodeHeaderText, OverlongPlainTextIsFoldedIntoWordsOf45Octets) {
  // One octet more than the longest plain text that stays. It is encoded for its length alone,
  // since the folds between encoded words vanish on decoding while a fold in plain text could
  // alter it.
  const std::string encoded = EncodeHeaderText(std::string(901, 'a'));
  // 20 full words of 45 octets ("YWFh" is "aaa") and one of the last octet.
  std::string want;
  for (int i = 0; i < 20; ++i)
    want += "=?UTF-8?B?YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh?=\r\n ";
  want += "=?UTF-8?B?YQ==?=";
  EXPECT_EQ(encoded, want);
}

TEST(FromHeaderValue, DisplayInQuotesOrEncodedThenTheAddress) {
  struct Case {
    const char* display;
    const char* want;
  };
  // Inside quotes a quote or backslash gets a backslash before it. An encoded name stands without
  // quotes, because encoded words are not decoded inside a quoted string.
  const Case kCases[] = {
      {"", "<c@example.test>"},
      {"Jane Cataloger", "\"Jane Cataloger\" <c@example.test>"},
      {"c@example.test", "\"c@example.test\" <c@example.test>"},
      {"Jane \"JC\" Cat\\", "\"Jane \\\"JC\\\" Cat\\\\\" <c@example.test>"},
      {"Ren\xC3\xA9", "=?UTF-8?B?UmVuw6k=?= <c@example.test>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(FromHeaderValue(c.display, "c@example.test"), c.want);
  }
}

TEST(AttachmentDisposition, QuotedAsciiNameOrPercentEncodedUtf8) {
  struct Case {
    const char* file_name;
    const char* want;
  };
  // The plain form escapes quotes with a backslash. The other names its character set and
  // percent-encodes the octets, so the two-octet letter becomes %C3%A9 and the blank %20.
  const Case kCases[] = {
      {"Attachment.20261212.135421.bna", "attachment; filename=\"Attachment.20261212.135421.bna\""},
      {"a \"b\" c.bna", "attachment; filename=\"a \\\"b\\\" c.bna\""},
      {"caf\xC3\xA9 1.bna", "attachment; filename*=UTF-8''caf%C3%A9%201.bna"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file_name);
    EXPECT_EQ(AttachmentDisposition(c.file_name), c.want);
  }
}

TEST(MailDate, DayMonthYearTimeInUtc) {
  struct Case {
    std::time_t when;
    const char* want;
  };
  // The zone is fixed at +0000, so the result must not vary with the local time zone. 951782400 is
  // exactly 11016 days, the leap day of 2000, a century year that has one.
  const Case kCases[] = {
      {0, "Thu, 01 Jan 1970 00:00:00 +0000"},
      {951782400, "Tue, 29 Feb 2000 00:00:00 +0000"},
      {1797083661, "Sat, 12 Dec 2026 13:54:21 +0000"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(MailDate(c.when), c.want);
  }
}

}  // namespace
}  // namespace marc::reviewapp
