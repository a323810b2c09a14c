#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The review program's settings and the file that keeps them.
namespace marc::reviewapp {

inline constexpr std::string_view kSettingsFile = "Tallyglass.INI";

inline constexpr int kDefaultFontSize = 20;
inline constexpr int kSmallestFontSize = 8;
inline constexpr int kLargestFontSize = 36;
inline constexpr int kLargestIntervalSize = 1000;
// The longest text setting that the settings file keeps and reads back whole,
// in octets as stored (the password scrambled).
inline constexpr std::size_t kLongestSetting = 32767;

// The settings in memory, one for the whole run.
struct ReviewSettings {
  std::string SmtpServer;
  std::string PortNumber;     // optional
  std::string UserName;       // optional
  std::string Password;       // in clear; scrambled in the file
  std::string SenderAddress;
  std::string DisplayName;
  std::string ScratchFolder;  // a prefix of the mailed files' names
  std::string Recipients;     // separated by ";"
  std::string Reports;        // folder of the report and review files without e-mail
  int BeforeAndAfterView = 1;  // 1 side by side, 0 one above the other
  bool AskedAboutConfiguration = false;
  int FontSize = kDefaultFontSize;  // half-points, 8 to 36
  int IntervalSize = 1;             // step of Next and Previous, 1 to 1000
};

// True when the server, sender address, display name, scratch folder and
// recipients are all filled in (blanks count as filled in).
bool EmailConfigured(const ReviewSettings& settings);

// The settings from the settings file; a missing file or key gives the
// defaults, a number out of range its default.
ReviewSettings LoadSettings();

// Writes the twelve settings that the options dialog edits, the password
// scrambled with `scramble_counter` (see ScramblePassword). The file is kept
// readable and writable by its owner only.
void SaveSettings(const ReviewSettings& settings, int& scramble_counter);

// The caption of the first of the nine text settings that is too long to be
// kept (see kLongestSetting) as `settings` hold them, the password scrambled
// with a copy of `scramble_counter`; "" when every one can be kept.
std::string SettingTooLongToKeep(const ReviewSettings& settings, int scramble_counter);

// The folder for reports as the options dialog stores it: `typed` without
// blanks at its ends, with "/" added unless it ends with one; an empty box stays empty (the
// current folder).
std::string ReportsFolder(std::string_view typed);

// `typed` as one line of the settings file: every line break (CR LF, a lone
// CR or a lone LF) made one blank. A value with a line break could not be
// written, and a recipient list typed over several lines still reads as one.
std::string SettingLine(std::string_view typed);

// The value of a numeric setting: the number `text` begins with, rounded to
// a whole 16-bit number, then limited to [minimum, maximum]; `fallback` for a
// number out of range or too large for 16 bits.
int SettingNumber(std::string_view text, int minimum, int maximum, int fallback);

}  // namespace marc::reviewapp
