/*
 * Checks the reading and writing of INI-style settings files, from the choice of folder to the
 * exact bytes a write leaves behind. Apart from the folder test, each test puts up its own
 * TempSettingsFolder before any profile call, so bare file names resolve inside it. A test then
 * lays down a file with chosen bytes, calls the read or write function under a name that may
 * differ in letter case, and compares the returned text or the raw bytes on disk. Raw bytes matter
 * because writes must leave untouched lines as they were, mixed line ends included.
 */
#include "util/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace marc::util {
namespace {

using marc::testing::ReadFileBytes;
using marc::testing::ScopedEnv;
using marc::testing::TempDir;
using marc::testing::TempSettingsFolder;
using marc::testing::WriteFileBytes;

// The order of choice is TALLYGLASS_CONFIG_DIR as it stands, then XDG_CONFIG_HOME with
// "/tallyglass" added, then HOME with "/.config/tallyglass" added. Each block sets or clears the
// variables that rank above the one it expects to win, so the machine's own environment cannot
// decide the result.
TEST(SettingsFolder, ChosenFromTheEnvironment) {
  {
    ScopedEnv config("TALLYGLASS_CONFIG_DIR", "/tmp/tg-settings");
    ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg");
    EXPECT_EQ(SettingsFolder(), "/tmp/tg-settings");
  }
  {
    ScopedEnv config("TALLYGLASS_CONFIG_DIR", nullptr);
    ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg");
    EXPECT_EQ(SettingsFolder(), "/tmp/xdg/tallyglass");
  }
  {
    ScopedEnv config("TALLYGLASS_CONFIG_DIR", "");  // empty counts as not set
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", "/home/reviewer");
    EXPECT_EQ(SettingsFolder(), "/home/reviewer/.config/tallyglass");
  }
  // A relative XDG_CONFIG_HOME is passed over, as if it were not set.
  for (const char* relative : {"xdg", "./xdg", "config/xdg", "~/xdg"}) {
    // "~/xdg" belongs here because a tilde in a variable's value is an ordinary character; the
    // path does not begin with "/".
    SCOPED_TRACE(relative);
    ScopedEnv config("TALLYGLASS_CONFIG_DIR", nullptr);
    ScopedEnv xdg("XDG_CONFIG_HOME", relative);
    ScopedEnv home("HOME", "/home/reviewer");
    EXPECT_EQ(SettingsFolder(), "/home/reviewer/.config/tallyglass");
  }
}

// An exact name wins, then a match in any letter case, then the name as given for a file still to
// be created. "both.ini" matches two files, and "BOTH.INI" is the smaller because "O" sorts before
// "o". A name with a folder in it is not matched at all. The two spellings need a file system that
// tells letter case apart.
TEST(ProfileFilePath, BareNamesMatchExistingFilesInAnyLetterCase) {
  TempSettingsFolder settings;
  WriteFileBytes(settings.path() / "tallyglass.ini", "");
  WriteFileBytes(settings.path() / "Both.ini", "");
  WriteFileBytes(settings.path() / "BOTH.INI", "");
  EXPECT_EQ(ProfileFilePath("Tallyglass.INI"), settings.path() / "tallyglass.ini");
  EXPECT_EQ(ProfileFilePath("both.ini"), settings.path() / "BOTH.INI");  // smallest of two
  EXPECT_EQ(ProfileFilePath("Both.ini"), settings.path() / "Both.ini");  // exact first
  EXPECT_EQ(ProfileFilePath("New.INI"), settings.path() / "New.INI");
  EXPECT_EQ(ProfileFilePath("/elsewhere/Tallyglass.INI"), "/elsewhere/Tallyglass.INI");
  EXPECT_EQ(ProfileFilePath("sub/x.ini"), "sub/x.ini");
}

// The value of Long has 20 characters, which the size cases below count on. The second smtpserver
// line and the second [email] section hold values that a lookup must not reach.
constexpr const char* kSample =
    "; settings\r\n"
    "top=before any section\r\n"
    "[EMail]\r\n"
    "  SmtpServer =  mail.example.org  \r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "\tTabbed\t=\tx\t\r\n"
    "smtpserver=second\r\n"
    "Long=abcdefghijklmnopqrst\r\n"
    "Inner=a = b\r\n"
    "[ Folders ]\r\n"
    "Reports=/home/r/reports\r\n"
    "[email]\r\n"
    "Later=only in the second EMail section\r\n";

// The size counts one place more than the text it lets through: Long comes back whole at 21, loses
// its last letter at 20, and is empty at both 1 and 0.
TEST(ReadProfileString, FindsValuesByTheFileRules) {
  TempSettingsFolder settings;
  WriteFileBytes(settings.path() / "Sample.ini", kSample);
  struct Case { const char* section; const char* key; std::size_t size; const char* want; };
  const Case kCases[] = {
      {"EMail", "SmtpServer", 100, "mail.example.org"},  // trimmed; the first of two
      {"EMAIL", "SMTPSERVER", 100, "mail.example.org"},  // any letter case
      {" EMail ", " SmtpServer ", 100, "mail.example.org"},
      {"EMail", "Empty", 100, ""},
      {"EMail", "Tabbed", 100, "x"},
      {"EMail", "Inner", 100, "a = b"},                 // the first "=" divides
      {"EMail", "NoEquals", 100, "dflt"},               // not a key line
      {"EMail", "Later", 100, "dflt"},                  // only the first section counts
      {"EMail", "top", 100, "dflt"},
      {"Folders", "Reports", 100, "/home/r/reports"},   // blanks inside brackets
      {"Nowhere", "Reports", 100, "dflt"},
      {"EMail", "Missing", 100, "dflt"},
      {"EMail", "Long", 10, "abcdefghi"},               // cut to size less one
      {"EMail", "Long", 21, "abcdefghijklmnopqrst"},
      {"EMail", "Long", 20, "abcdefghijklmnopqrs"},
      {"EMail", "Long", 1, ""},
      {"EMail", "Long", 0, ""},
      {"EMail", "Missing", 3, "df"},                    // the default is cut too
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key + " size " + std::to_string(c.size));
    // The file on disk is "Sample.ini", so each case also passes through the match by letter case.
    EXPECT_EQ(ReadProfileString("sample.INI", c.section, c.key, "dflt", c.size), c.want);
  }
}

// No file, no folder and an empty name all end the same way: the default comes back and no error
// reaches the caller.
TEST(ReadProfileString, MissingFileGivesTheDefault) {
  TempSettingsFolder settings;
  EXPECT_EQ(ReadProfileString("Nothing.ini", "S", "k", "dflt", 100), "dflt");
  EXPECT_EQ(ReadProfileString((settings.path() / "no" / "x.ini").string(), "S", "k", "d", 100), "d");
  EXPECT_EQ(ReadProfileString("", "S", "k", "d", 100), "d");  // the folder itself
}

// In cr.ini a reader that split at "\n" alone would see one long line and find no key. The default
// is empty, so a miss cannot pass for "1" or "2".
TEST(ReadProfileString, ReadsEveryKindOfLineEnd) {
  TempSettingsFolder settings;
  const std::pair<const char*, const char*> kFiles[] = {
      {"crlf.ini", "[S]\r\na=1\r\nb=2\r\n"},
      {"lf.ini", "[S]\na=1\nb=2\n"},
      {"cr.ini", "[S]\ra=1\rb=2\r"},
      {"mixed.ini", "[S]\ra=1\r\nb=2"},  // no line end at the end of the file
  };
  for (const auto& [name, text] : kFiles) {
    SCOPED_TRACE(name);
    WriteFileBytes(settings.path() / name, text);
    EXPECT_EQ(ReadProfileString(name, "S", "a", "", 10), "1");
    EXPECT_EQ(ReadProfileString(name, "S", "b", "", 10), "2");
  }
}

// Matching by letter case is for bare names only. "ORDER.CFG" with a folder finds nothing and
// gives "d", while the bare name finds Order.cfg in the settings folder.
TEST(ReadProfileString, NameWithAFolderIsUsedAsItStands) {
  TempSettingsFolder settings;
  TempDir elsewhere;
  WriteFileBytes(elsewhere.path() / "Order.cfg", "[S]\r\nk=there\r\n");
  WriteFileBytes(settings.path() / "Order.cfg", "[S]\r\nk=here\r\n");
  EXPECT_EQ(ReadProfileString((elsewhere.path() / "Order.cfg").string(), "S", "k", "", 50), "there");
  EXPECT_EQ(ReadProfileString((elsewhere.path() / "ORDER.CFG").string(), "S", "k", "d", 50), "d");
  EXPECT_EQ(ReadProfileString("ORDER.CFG", "S", "k", "", 50), "here");
}

// One write and its outcome: a null before means that no file exists yet, and after is the whole
// file expected.
struct WriteCase {
  const char* name;
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

class WriteProfileStringTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteProfileStringTest, KeepsEveryOtherLineByteForByte) {
  const auto& c = GetParam();
  TempSettingsFolder settings;
  if (c.before != nullptr) WriteFileBytes(settings.path() / "Target.ini", c.before);
  EXPECT_TRUE(WriteProfileString("target.INI", c.section, c.key, c.value));
  // In the NewFile case the file is created as "target.INI", so its path has to be looked up in
  // any letter case here too.
  EXPECT_EQ(ReadFileBytes(ProfileFilePath("Target.ini")), c.after);
}

// A line that is written ends in CRLF even in a file of bare "\n", while its neighbours keep their
// own ends. Replacing keeps the file's spelling of the key but drops the blanks around it: "
// smtpserver = old  " becomes "smtpserver=mail.example.org". A new key goes after the section's
// last line that is not blank, so New=v lands below "; note" and above the two blank lines. A new
// section gets one blank line before it, unless the file is empty or already ends with one.
const WriteCase kWriteCases[] = {
    {"NewFile", nullptr, "General", "Interval", "5", "[General]\r\nInterval=5\r\n"},
    {"EmptyFile", "", "General", "Interval", "5", "[General]\r\nInterval=5\r\n"},
    {"ReplaceInPlace",
     "; comment line\r\n\r\n[EMail]\r\n  smtpserver = old  \r\nPort=25\r\n\r\n[Folders]\r\nx=1\r\n",
     "EMAIL", "SmtpServer", "mail.example.org",
     "; comment line\r\n\r\n[EMail]\r\nsmtpserver=mail.example.org\r\nPort=25\r\n\r\n[Folders]\r\nx=1\r\n"},
    {"ReplaceOnlyTheFirstOfTwo", "[S]\nk=1\nk=2\n", "s", "K", "3", "[S]\nk=3\r\nk=2\n"},
    {"ReplaceInTheFirstSectionOfTwo", "[S]\nk=1\n[T]\n[S]\nk=2\n", "S", "k", "",
     "[S]\nk=\r\n[T]\n[S]\nk=2\n"},
    {"ReplaceTheLastLineWithoutLineEnd", "[S]\rk=1", "S", "k", "22", "[S]\rk=22\r\n"},
    {"AddKeyAfterTheSectionsLastLine",
     "[A]\r\na=1\r\n; note\r\n\r\n\r\n[B]\r\nb=2\r\n", "A", "New", "v",
     "[A]\r\na=1\r\n; note\r\nNew=v\r\n\r\n\r\n[B]\r\nb=2\r\n"},
    {"AddKeyToAnEmptySection", "[A]\n\n[B]\n", "a", "k", "v", "[A]\nk=v\r\n\n[B]\n"},
    {"AddKeyToTheLastSectionWithoutLineEnd", "[A]\na=1", "A", "k", "v", "[A]\na=1\r\nk=v\r\n"},
    {"AddSection", "[A]\r\na=1\r\n", "B", "k", "v", "[A]\r\na=1\r\n\r\n[B]\r\nk=v\r\n"},
    {"AddSectionAfterABlankLine", "[A]\na=1\n\n", "B", "k", "v", "[A]\na=1\n\n[B]\r\nk=v\r\n"},
    {"AddSectionAfterALineWithoutEnd", "; only a comment", "B", "k", "v",
     "; only a comment\r\n\r\n[B]\r\nk=v\r\n"},
    {"ValueKeptAsGiven", "", "S", "k", " padded ", "[S]\r\nk= padded \r\n"},
};

// The name field becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(All, WriteProfileStringTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Each refused entry would read back as something else. Key "a=b" with value "v" would give the
// line "a=b=v", which reads as key "a" with value "b=v", and a line end inside a value would start
// a new line.
TEST(WriteProfileString, RefusesEntriesThatWouldBreakTheFile) {
  TempSettingsFolder settings;
  const std::string before = "[S]\r\nk=1\r\n";
  WriteFileBytes(settings.path() / "t.ini", before);
  struct Case { const char* section; const char* key; const char* value; };
  const Case kCases[] = {
      {"S", "k", "two\r\nlines"}, {"S", "k", "cr\ronly"}, {"S", "a=b", "v"}, {"S", "[x]", "v"},
      {"S\n", "k", "v"},          {"", "k", "v"},         {"S", " ", "v"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key + "=" + c.value);
    EXPECT_FALSE(WriteProfileString("t.ini", c.section, c.key, c.value));
  }
  EXPECT_FALSE(WriteProfileString("", "S", "k", "v"));
  // Checked once after all the refusals, so none of them may have touched the file.
  EXPECT_EQ(ReadFileBytes(settings.path() / "t.ini"), before);
}

// A directory under the file's name exists but cannot be read as a file. It must not be treated
// like a missing file, for which a write starts afresh.
TEST(WriteProfileString, NeverReplacesWhatItCannotRead) {
  TempSettingsFolder settings;
  std::filesystem::create_directory(settings.path() / "Folder.ini");
  WriteFileBytes(settings.path() / "Folder.ini" / "inside", "kept");
  EXPECT_FALSE(WriteProfileString("Folder.ini", "S", "k", "v"));
  EXPECT_EQ(ReadFileBytes(settings.path() / "Folder.ini" / "inside"), "kept");
}

// Both missing levels of the settings folder are created, and the new file takes the spelling
// given. When "tallyglass.ini" already exists, the write goes there and no second file appears.
TEST(WriteProfileString, CreatesTheSettingsFolderAndWritesTheMatchingFile) {
  TempSettingsFolder settings;
  {
    ScopedEnv env("TALLYGLASS_CONFIG_DIR", (settings.path() / "a" / "b").c_str());
    EXPECT_TRUE(WriteProfileString("Tallyglass.INI", "General", "k", "v"));
    EXPECT_EQ(ReadFileBytes(settings.path() / "a" / "b" / "Tallyglass.INI"), "[General]\r\nk=v\r\n");
  }
  WriteFileBytes(settings.path() / "tallyglass.ini", "[General]\r\nk=1\r\n");
  EXPECT_TRUE(WriteProfileString("Tallyglass.INI", "General", "k", "2"));
  EXPECT_EQ(ReadFileBytes(settings.path() / "tallyglass.ini"), "[General]\r\nk=2\r\n");
  EXPECT_FALSE(std::filesystem::exists(settings.path() / "Tallyglass.INI"));
}

// Only the settings folder is created on demand; a folder named by the caller must already exist.
TEST(WriteProfileString, NameWithAFolderNeedsThatFolder) {
  TempSettingsFolder settings;
  EXPECT_FALSE(WriteProfileString((settings.path() / "no" / "x.ini").string(), "S", "k", "v"));
  EXPECT_FALSE(std::filesystem::exists(settings.path() / "no"));
  EXPECT_TRUE(WriteProfileString((settings.path() / "x.ini").string(), "S", "k", "v"));
  EXPECT_EQ(ReadFileBytes(settings.path() / "x.ini"), "[S]\r\nk=v\r\n");
}

TEST(WriteProfileString, LeavesNoTemporaryFileAndKeepsPermissions) {
  TempSettingsFolder settings;
  ASSERT_TRUE(WriteProfileString("New.ini", "S", "k", "v"));
  struct stat info {};
  ASSERT_EQ(::stat((settings.path() / "New.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // a new file is its owner's alone

  WriteFileBytes(settings.path() / "Shared.ini", "[S]\r\n");
  // The mode is set outright because that of a newly made file depends on the process's umask.
  ASSERT_EQ(::chmod((settings.path() / "Shared.ini").c_str(), 0644), 0);
  ASSERT_TRUE(WriteProfileString("Shared.ini", "S", "k", "v"));
  ASSERT_EQ(::stat((settings.path() / "Shared.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(settings.path()))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted first. A temporary file left
  // behind would show up as a third name.
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"New.ini", "Shared.ini"}));
}

// Putting a new file in the link's place would leave real.ini at k=1 and turn the link into a
// plain file, so both the link and its target are checked.
TEST(WriteProfileString, WritesThroughALinkToItsTarget) {
  TempSettingsFolder settings;
  TempDir elsewhere;
  WriteFileBytes(elsewhere.path() / "real.ini", "[S]\nk=1\n");
  std::filesystem::create_symlink(elsewhere.path() / "real.ini", settings.path() / "Link.ini");
  ASSERT_TRUE(WriteProfileString("Link.ini", "S", "k", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(settings.path() / "Link.ini"));
  EXPECT_EQ(ReadFileBytes(elsewhere.path() / "real.ini"), "[S]\nk=2\r\n");
}

// The third write differs in letter case in file, section and key, yet replaces the first line in
// place, with its spelling and position kept.
TEST(WriteProfileString, ThenReadGivesTheValueBack) {
  TempSettingsFolder settings;
  ASSERT_TRUE(WriteProfileString("RoundTrip.ini", "EMail", "Recipients", "a@x.org;b@y.org"));
  ASSERT_TRUE(WriteProfileString("RoundTrip.ini", "EMail", "SmtpServer", "mail"));
  ASSERT_TRUE(WriteProfileString("ROUNDTRIP.INI", "email", "RECIPIENTS", "c@z.org"));
  EXPECT_EQ(ReadProfileString("RoundTrip.ini", "EMail", "Recipients", "", 500), "c@z.org");
  EXPECT_EQ(ReadProfileString("RoundTrip.ini", "EMail", "SmtpServer", "", 500), "mail");
  EXPECT_EQ(ReadFileBytes(settings.path() / "RoundTrip.ini"),
            "[EMail]\r\nRecipients=c@z.org\r\nSmtpServer=mail\r\n");
}

// Comments and lines without "=" are kept, blank lines are dropped, and blanks around the first
// "=" go: "  001 = 1  " gives "001=1", while "245=2=3" stays whole. The list ends at the next
// header, and a later section of the same name adds nothing. A missing section and a missing file
// both give an empty list.
TEST(ReadProfileSection, GivesTheLinesOfTheFirstMatchingSection) {
  TempSettingsFolder settings;
  WriteFileBytes(settings.path() / "bibsup.cfg",
                 "; field order\r\n"
                 "[FieldOrder]\r\n"
                 "; comment kept\r\n"
                 "  001 = 1  \r\n"
                 "\r\n"
                 "   \r\n"
                 "245=2=3\r\n"
                 "bare line\n"
                 "[Other]\r\n"
                 "x=1\r\n"
                 "[fieldorder]\r\n"
                 "002=9\r\n");
  EXPECT_EQ(ReadProfileSection("BIBSUP.CFG", "FIELDORDER"),
            (std::vector<std::string>{"; comment kept", "001=1", "245=2=3", "bare line"}));
  EXPECT_EQ(ReadProfileSection("bibsup.cfg", "Other"), (std::vector<std::string>{"x=1"}));
  EXPECT_TRUE(ReadProfileSection("bibsup.cfg", "Missing").empty());
  EXPECT_TRUE(ReadProfileSection("holdsup.cfg", "FieldOrder").empty());
}

}  // namespace
}  // namespace marc::util
