/*
 * Checks how review settings travel between an INI profile and a ReviewSettings value, and how
 * typed text is tidied on the way. LoadSettings takes no path, so the tests that load or save
 * first create a TempSettingsFolder, put the profile inside it and keep it alive until the last
 * call. The save test goes full circle: it compares the exact bytes written, loads them back, then
 * saves again with the same counter. The tests of EmailConfigured, ReportsFolder and SettingLine
 * need no file, since these work on their argument alone.
 */
#include "reviewapp/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_support.h"

namespace marc::reviewapp {
namespace {

using marc::testing::ReadFileBytes;
using marc::testing::TempSettingsFolder;
using marc::testing::WriteFileBytes;

// With no profile, text values are empty and the numbers take their defaults, so a fresh setup
// does not count as configured for mail.
TEST(LoadSettings, DefaultsWithoutFile) {
  TempSettingsFolder folder;
  const ReviewSettings s = LoadSettings();
  EXPECT_EQ(s.SmtpServer, "");
  EXPECT_EQ(s.PortNumber, "");
  EXPECT_EQ(s.UserName, "");
  EXPECT_EQ(s.Password, "");
  EXPECT_EQ(s.SenderAddress, "");
  EXPECT_EQ(s.DisplayName, "");
  EXPECT_EQ(s.ScratchFolder, "");
  EXPECT_EQ(s.Recipients, "");
  EXPECT_EQ(s.Reports, "");
  EXPECT_EQ(s.BeforeAndAfterView, 1);
  EXPECT_FALSE(s.AskedAboutConfiguration);
  EXPECT_EQ(s.FontSize, 20);
  EXPECT_EQ(s.IntervalSize, 1);
  EXPECT_FALSE(EmailConfigured(s));
}

TEST(LoadSettings, NumbersAndTheirRanges) {
  struct Case {
    const char* key;
    const char* value;
    int want;
  };
  // FontSize accepts 8 to 36 and IntervalSize 1 to 1000; a value outside goes back to the default
  // (20 or 1) and is not clamped, so 37 gives 20. Halves round to the even neighbour: 24.5 gives
  // 24, 25.5 gives 26. Leading digits are enough, as in "10 records". BeforeAndAfterView differs:
  // it is 1 when the key is absent, but a present value other than 1, even "abc", gives 0.
  const Case kCases[] = {
      {"FontSize", "7", 20},           {"FontSize", "8", 8},
      {"FontSize", "36", 36},          {"FontSize", "37", 20},
      {"FontSize", "24.5", 24},        {"FontSize", "25.5", 26},
      {"FontSize", "abc", 20},         {"FontSize", "99999", 20},
      {"IntervalSize", "0", 1},        {"IntervalSize", "1000", 1000},
      {"IntervalSize", "1001", 1},     {"IntervalSize", "10 records", 10},
      {"IntervalSize", "-5", 1},       {"IntervalSize", "70000", 1},
      {"BeforeAndAfterView", "1", 1},  {"BeforeAndAfterView", "0", 0},
      {"BeforeAndAfterView", "2", 0},  {"BeforeAndAfterView", "abc", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    TempSettingsFolder folder;
    WriteFileBytes(folder.path() / "Tallyglass.INI",
                   std::string("[General]\r\n") + c.key + "=" + c.value + "\r\n");
    const ReviewSettings s = LoadSettings();
    // The last branch takes whatever key is left, so rows for a fourth key need a branch of their
    // own here.
    const int got = std::string(c.key) == "FontSize"       ? s.FontSize
                    : std::string(c.key) == "IntervalSize" ? s.IntervalSize
                                                           : s.BeforeAndAfterView;
    EXPECT_EQ(got, c.want);
  }
}

TEST(LoadSettings, AskedAboutConfiguration) {
  struct Case {
    const char* value;
    bool want;
  };
  // Case does not matter, and -1 counts as true; an empty value reads as false, like a missing
  // key.
  const Case kCases[] = {{"True", true}, {"yes", true}, {"YES", true}, {"-1", true},
                         {"False", false}, {"", false}, {"no", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    TempSettingsFolder folder;
    WriteFileBytes(folder.path() / "Tallyglass.INI",
                   std::string("[General]\r\nAskedAboutConfiguration=") + c.value + "\r\n");
    EXPECT_EQ(LoadSettings().AskedAboutConfiguration, c.want);
  }
}

TEST(LoadSettings, EmailValuesAndClearPassword) {
  TempSettingsFolder folder;
  // The file name is in small letters and the lines end in a bare line feed, unlike the other
  // profiles here; both forms must load.
  WriteFileBytes(folder.path() / "tallyglass.ini",
                 "[EMail]\nSmtpServer=smtp.example.org\nPortNumber=587\nUserName=cat\n"
                 "Password=hunter2\nSenderAddress=   \nDisplayName=Ann Cataloguer\n"
                 "ScratchFolder=/tmp/scratch/\nRecipients=a@example.org; b@example.org\n"
                 "[Folders]\nReports=/home/ann/reports/\n");
  const ReviewSettings s = LoadSettings();
  EXPECT_EQ(s.SmtpServer, "smtp.example.org");
  EXPECT_EQ(s.PortNumber, "587");
  EXPECT_EQ(s.UserName, "cat");
  EXPECT_EQ(s.Password, "hunter2");  // typed in clear, used as it is
  EXPECT_EQ(s.DisplayName, "Ann Cataloguer");
  EXPECT_EQ(s.Recipients, "a@example.org; b@example.org");
  EXPECT_EQ(s.Reports, "/home/ann/reports/");
  // The profile reader trims values, so a sender of blanks reads as empty.
  EXPECT_EQ(s.SenderAddress, "");
}

// Port and user name may be empty. A sender of one blank passes because only emptiness is tested
// here.
TEST(EmailConfigured, NeedsFiveValuesBlanksCount) {
  ReviewSettings s;
  s.SmtpServer = "smtp.example.org";
  s.SenderAddress = " ";
  s.DisplayName = "Ann";
  s.ScratchFolder = "/tmp/";
  s.Recipients = "a@example.org";
  EXPECT_TRUE(EmailConfigured(s));
  s.PortNumber = "";
  s.UserName = "";
  EXPECT_TRUE(EmailConfigured(s));
  // Each round empties one member of a fresh copy, so the other four stay filled and the result
  // hangs on that member alone.
  for (std::string ReviewSettings::*member :
       {&ReviewSettings::SmtpServer, &ReviewSettings::SenderAddress, &ReviewSettings::DisplayName,
        &ReviewSettings::ScratchFolder, &ReviewSettings::Recipients}) {
    ReviewSettings missing = s;
    missing.*member = "";
    EXPECT_FALSE(EmailConfigured(missing));
  }
}

TEST(SaveSettings, WritesTwelveKeysWithScrambledPasswordOwnerOnly) {
  TempSettingsFolder folder;
  // These two lines are not among the twelve saved keys and must survive the save, in their old
  // place.
  WriteFileBytes(folder.path() / "Tallyglass.INI",
                 "[General]\r\nAskedAboutConfiguration=True\r\nWindowState=MAX\r\n");
  ::chmod((folder.path() / "Tallyglass.INI").c_str(), 0644);
  ReviewSettings s;
  s.SmtpServer = "smtp.example.org";
  s.PortNumber = "587";
  s.UserName = "cat";
  s.Password = "secret";
  s.SenderAddress = "ann@example.org";
  s.DisplayName = "Ann";
  s.ScratchFolder = "/tmp/scratch/";
  s.Recipients = "a@example.org;b@example.org";
  s.Reports = "/home/ann/reports/";
  s.BeforeAndAfterView = 0;
  s.FontSize = 24;
  s.IntervalSize = 10;
  // The counter picks the password's key and goes up by one per save; starting at 0 makes the
  // expected bytes below repeatable.
  int counter = 0;
  SaveSettings(s, counter);
  EXPECT_EQ(counter, 1);
  // Missing keys are added at the end of their section, and missing sections follow after an empty
  // line.
  EXPECT_EQ(ReadFileBytes(folder.path() / "Tallyglass.INI"),
            "[General]\r\n"
            "AskedAboutConfiguration=True\r\n"
            "WindowState=MAX\r\n"
            "BeforeAndAfterView=0\r\n"
            "FontSize=24\r\n"
            "IntervalSize=10\r\n"
            "\r\n"
            "[EMail]\r\n"
            "SmtpServer=smtp.example.org\r\n"
            "PortNumber=587\r\n"
            "UserName=cat\r\n"
            "Password=105 46 43 72 76 110 106 94 119 96 121\r\n"
            "SenderAddress=ann@example.org\r\n"
            "DisplayName=Ann\r\n"
            "ScratchFolder=/tmp/scratch/\r\n"
            "Recipients=a@example.org;b@example.org\r\n"
            "\r\n"
            "[Folders]\r\n"
            "Reports=/home/ann/reports/\r\n");
  // The profile already existed with mode 0644, so the save has to narrow an existing file's
  // permissions, not just create new ones tightly. The mask leaves out the file type bits.
  struct stat status {};
  ASSERT_EQ(::stat((folder.path() / "Tallyglass.INI").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  const ReviewSettings back = LoadSettings();
  EXPECT_EQ(back.Password, "secret");
  EXPECT_EQ(back.FontSize, 24);
  EXPECT_EQ(back.IntervalSize, 10);
  EXPECT_EQ(back.BeforeAndAfterView, 0);
  EXPECT_TRUE(back.AskedAboutConfiguration);

  // The second save takes the next key: the stored text changes.
  SaveSettings(s, counter);
  EXPECT_EQ(counter, 2);
  // Only the first four numbers differ from the first save. The line end in the search makes sure
  // that nothing follows the last number.
  EXPECT_NE(ReadFileBytes(folder.path() / "Tallyglass.INI")
                .find("Password=119 30 47 67 76 110 106 94 119 96 121\r\n"),
            std::string::npos);
  // LoadSettings is given no counter, so the stored text alone must be enough to recover the
  // password.
  EXPECT_EQ(LoadSettings().Password, "secret");
}

TEST(ReportsFolder, TrimmedWithAFinalSlash) {
  struct Case {
    const char* typed;
    const char* want;
  };
  // Empty or blank input stays empty: adding a slash would turn it into the root folder.
  const Case kCases[] = {
      {"/data", "/data/"}, {"/data/", "/data/"}, {" /my data ", "/my data/"},
      {"", ""},            {"  ", ""},          {"\t/data", "\t/data/"},  // only blanks are trimmed
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ReportsFolder(c.typed), c.want);
  }
}

TEST(SettingLine, LineBreaksBecomeBlanks) {
  struct Case {
    const char* typed;
    const char* want;
  };
  // A carriage return with its line feed counts as one break, so two such pairs give two blanks.
  // Blanks at the ends stay, unlike in ReportsFolder. A break left inside a value would split it
  // over two profile lines.
  const Case kCases[] = {
      {"", ""},
      {" a@b ", " a@b "},
      {"a@b;\r\nc@d", "a@b; c@d"},
      {"a@b;\nc@d;\re@f", "a@b; c@d; e@f"},
      {"a\r\n\r\nb", "a  b"},
      {"\r", " "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(SettingLine(c.typed), c.want);
  }
}

}  // namespace
}  // namespace marc::reviewapp
