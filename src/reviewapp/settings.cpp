/*
 * Moves the review program's settings between the INI file and a ReviewSettings in memory, and
 * tidies text typed for them. Loading reads texts through a buffer one octet larger than the
 * longest value that may be kept, and passes numbers through a range check that falls back to a
 * default. Saving writes values as they stand, so line breaks must be taken out and lengths
 * checked before it is called. The password is in clear in memory only: it is unscrambled on
 * loading and scrambled again both for the length check and for saving.
 */
#include "reviewapp/settings.h"

#include <sys/stat.h>

#include <utility>

#include "recordstore/comparison_form.h"
#include "reviewapp/password_scrambling.h"
#include "reviewapp/reviewapp_internal.h"
#include "util/ini.h"
#include "util/profile.h"

namespace marc::reviewapp {
namespace {

constexpr std::string_view kEmail = "EMail";
constexpr std::string_view kFolders = "Folders";
constexpr std::string_view kGeneral = "General";

// Every text setting reads back whole: whatever the options dialog stores fits.
constexpr int kTextBuffer = static_cast<int>(kLongestSetting) + 1;

constexpr std::int64_t kSmallestInt16 = -32768;
constexpr std::int64_t kLargestInt16 = 32767;

std::string email_value(std::string_view key, int buffer) {
  return ReadIniStringOrEmpty(kSettingsFile, kEmail, key, buffer);
}

void write(std::string_view section, std::string_view key, std::string_view value) {
  WriteIniString(kSettingsFile, section, key, value);
}

}  // namespace

// Port number, user name and password are not asked for, so leaving them empty still counts as
// configured.
bool EmailConfigured(const ReviewSettings& settings) {
  return !settings.SmtpServer.empty() && !settings.SenderAddress.empty() &&
         !settings.DisplayName.empty() && !settings.ScratchFolder.empty() &&
         !settings.Recipients.empty();
}

// A number out of range is replaced, not moved to the nearest limit: with the font size limits 8
// to 36 and fallback 20, "40" gives 20, not 36. With both limits 1 and fallback 0, as for
// BeforeAndAfterView, "1" gives 1 and "2" gives 0.
int SettingNumber(std::string_view text, int minimum, int maximum, int fallback) {
  const auto value = RoundToWhole(LeadingNumber(text), kSmallestInt16, kLargestInt16);
  if (!value || *value < minimum || *value > maximum) return fallback;
  return static_cast<int>(*value);
}

ReviewSettings LoadSettings() {
  ReviewSettings settings;
  settings.SmtpServer = email_value("SmtpServer", kTextBuffer);
  settings.PortNumber = email_value("PortNumber", kTextBuffer);
  settings.UserName = email_value("UserName", kTextBuffer);
  settings.Password = UnscramblePassword(email_value("Password", kTextBuffer));
  settings.SenderAddress = email_value("SenderAddress", kTextBuffer);
  settings.DisplayName = email_value("DisplayName", kTextBuffer);
  settings.ScratchFolder = email_value("ScratchFolder", kTextBuffer);
  settings.Recipients = email_value("Recipients", kTextBuffer);
  settings.Reports = ReadIniStringOrEmpty(kSettingsFile, kFolders, "Reports", kTextBuffer);

  // Any number but 1 means one pane above the other.
  settings.BeforeAndAfterView =
      SettingNumber(ReadIniString(kSettingsFile, kGeneral, "BeforeAndAfterView", "1", 10), 1, 1, 0);
  // SaveSettings does not write this key, so a change to the field in memory does not reach the
  // file through it.
  settings.AskedAboutConfiguration = recordstore::IsTrue(
      ReadIniString(kSettingsFile, kGeneral, "AskedAboutConfiguration", "False", 15));
  settings.FontSize =
      SettingNumber(ReadIniString(kSettingsFile, kGeneral, "FontSize", "20", 10), kSmallestFontSize,
                    kLargestFontSize, kDefaultFontSize);
  settings.IntervalSize = SettingNumber(ReadIniString(kSettingsFile, kGeneral, "IntervalSize", "1", 15),
                                        1, kLargestIntervalSize, 1);
  return settings;
}

std::string SettingTooLongToKeep(const ReviewSettings& settings, int scramble_counter) {
  // The order of the rows decides which caption is returned when several values are too long. The
  // password is measured in its scrambled form because that is what the file has to hold.
  const std::pair<const char*, std::string> kStored[] = {
      {"Folder for reports", settings.Reports},
      {"SMTP server", settings.SmtpServer},
      {"Port number", settings.PortNumber},
      {"Signon", settings.UserName},
      {"Password", ScramblePassword(settings.Password, scramble_counter)},
      {"Your complete e-mail address", settings.SenderAddress},
      {"Your display name", settings.DisplayName},
      {"Local folder for program to use for scratch files", settings.ScratchFolder},
      {"Recipient(s) of e-mail reports", settings.Recipients},
  };
  // A value of exactly 32767 octets passes; one of 32768 would no longer fit the reading buffer
  // together with its end mark.
  for (const auto& [caption, value] : kStored)
    if (value.size() > kLongestSetting) return caption;
  return "";
}

// The counter is the caller's own, unlike the copy in SettingTooLongToKeep, so a change made to it
// while scrambling lasts beyond this call.
void SaveSettings(const ReviewSettings& settings, int& scramble_counter) {
  write(kEmail, "SmtpServer", settings.SmtpServer);
  write(kEmail, "PortNumber", settings.PortNumber);
  write(kEmail, "UserName", settings.UserName);
  write(kEmail, "Password", ScramblePassword(settings.Password, scramble_counter));
  write(kEmail, "SenderAddress", settings.SenderAddress);
  write(kEmail, "DisplayName", settings.DisplayName);
  write(kEmail, "ScratchFolder", settings.ScratchFolder);
  write(kEmail, "Recipients", settings.Recipients);
  write(kFolders, "Reports", settings.Reports);
  write(kGeneral, "BeforeAndAfterView", std::to_string(settings.BeforeAndAfterView));
  write(kGeneral, "FontSize", std::to_string(settings.FontSize));
  write(kGeneral, "IntervalSize", std::to_string(settings.IntervalSize));
  // The file holds the mail password: nobody else may read it, whatever mode
  // it was given by hand.
  ::chmod(util::ProfileFilePath(kSettingsFile).c_str(), S_IRUSR | S_IWUSR);
}

}  // namespace marc::reviewapp

namespace marc::reviewapp {

// " /tmp/out " becomes "/tmp/out/", ready to have a file name put straight after it.
std::string ReportsFolder(std::string_view typed) {
  std::string folder(TrimBlanks(typed));
  // An empty box means the current folder; "/" would send the reports to the
  // root of the file system, where they cannot be written.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string SettingLine(std::string_view typed) {
  std::string line;
  line.reserve(typed.size());
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == '\r' || typed[i] == '\n') {
      // Steps over the LF of a CR LF pair so that the pair gives one blank: "a\r\nb" becomes "a
      // b", while "a\n\nb" keeps two blanks.
      if (typed[i] == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') ++i;
      line += ' ';
    } else {
      line += typed[i];
    }
  }
  return line;
}

}  // namespace marc::reviewapp
