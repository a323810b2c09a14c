/*
 * Tests the reading and writing of settings files, the trace of writes, and the function that
 * tells key lines. The fixture gives each of its tests a fresh file in a temporary settings
 * folder, and the calls name file, section and key in varying letter case to show that case
 * doesn't matter. Trace files are known by small numbers that are given out again once closed, so
 * each test closes what it opens; others expect to get number 1.
 */
#include "util/ini.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "util/marc_error.h"
#include "util/trace_file.h"

namespace marc {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::TempSettingsFolder;
using testing::WriteFileBytes;
using testing::YieldCounter;

// The value of Marker is the string that ReadIniStringOrEmpty takes as a sign for a missing key.
constexpr const char* kSettings =
    "[General]\r\n"
    "Twenty=abcdefghijklmnopqrst\r\n"
    "Empty=\r\n"
    "Marker=NO9!9!9!9NE\r\n";

class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The line with the NUL needs its length, 11 octets, spelled out; a string made from the bare
    // literal would end at "Nul=ab".
    WriteFileBytes(settings_.path() / "tallyglass.ini",
                   std::string(kSettings) +
                       std::string("Nul=ab\0cd\r\n", 11));
  }
  TempSettingsFolder settings_;
};

TEST_F(IniFile, ReadIniStringGivesTheValueOrTheDefault) {
  struct Case { const char* file; const char* section; const char* key; int size; const char* want; };
  // The size counts a closing NUL as a C buffer does, so 10 gives nine letters and 1 gives none.
  // The default stands in only for a missing file, section or key; an empty value or a size of 0
  // or less gives an empty string.
  const Case kCases[] = {
      {"Tallyglass.INI", "General", "Twenty", 500, "abcdefghijklmnopqrst"},
      {"Tallyglass.INI", "GENERAL", "twenty", 10, "abcdefghi"},
      {"Tallyglass.INI", "General", "Twenty", 1, ""},
      {"Tallyglass.INI", "General", "Twenty", 0, ""},
      {"Tallyglass.INI", "General", "Twenty", -5, ""},
      {"Tallyglass.INI", "General", "Empty", 500, ""},
      {"Tallyglass.INI", "General", "Missing", 500, "the default"},
      {"Tallyglass.INI", "Missing", "Twenty", 500, "the default"},
      {"Missing.INI", "General", "Twenty", 500, "the default"},
      {"Tallyglass.INI", "General", "Nul", 500, "ab"},  // cut before a NUL
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.section + "/" + c.key + " " + std::to_string(c.size));
    EXPECT_EQ(ReadIniString(c.file, c.section, c.key, "the default", c.size), c.want);
  }
}

TEST_F(IniFile, ReadIniStringOrEmptyTellsNoKeyAsEmpty) {
  struct Case { const char* file; const char* key; int size; const char* want; };
  // A small size is raised to 14, so asking for 5 still gives 13 letters, while 15 gives 14. The
  // marker has 11 octets and fits even when the caller asks for 1, so a missing key is still
  // recognised.
  const Case kCases[] = {
      {"Tallyglass.INI", "Twenty", 500, "abcdefghijklmnopqrst"},
      {"Tallyglass.INI", "Twenty", 5, "abcdefghijklm"},  // read with a buffer of 14
      {"Tallyglass.INI", "Twenty", 15, "abcdefghijklmn"},
      {"Tallyglass.INI", "Missing", 500, ""},
      {"Tallyglass.INI", "Missing", 1, ""},
      {"Tallyglass.INI", "Empty", 500, ""},
      {"Tallyglass.INI", "Marker", 500, ""},  // the marker itself reads as no key
      {"Missing.INI", "Twenty", 500, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.key + " " + std::to_string(c.size));
    EXPECT_EQ(ReadIniStringOrEmpty(c.file, "General", c.key, c.size), c.want);
  }
}

TEST_F(IniFile, ReadsYieldBeforeAndAfterWritesNever) {
  YieldCounter yields;
  (void)ReadIniString("Tallyglass.INI", "General", "Twenty", "", 500);
  // Each read yields twice, and the count grows by the same two below, where the key is missing.
  EXPECT_EQ(yields.count(), 2);
  (void)ReadIniStringOrEmpty("Tallyglass.INI", "General", "Missing", 500);
  EXPECT_EQ(yields.count(), 4);
  WriteIniString("Tallyglass.INI", "General", "Twenty", "x");
  EXPECT_EQ(yields.count(), 4);
}

TEST_F(IniFile, WriteIniStringReplacesTheValueInPlace) {
  WriteIniString("TALLYGLASS.ini", "general", "EMPTY", "now set");
  WriteIniString("Tallyglass.INI", "BeforeAndAfter", "LastFolder", "/home/r/bna");
  // The file keeps its own spelling, "Empty" and not "EMPTY", and the line with the NUL comes
  // through the rewrite whole. A new section goes to the end after a blank line.
  EXPECT_EQ(ReadFileBytes(settings_.path() / "tallyglass.ini"),
            std::string("[General]\r\n"
                        "Twenty=abcdefghijklmnopqrst\r\n"
                        "Empty=now set\r\n"
                        "Marker=NO9!9!9!9NE\r\n") +
                std::string("Nul=ab\0cd\r\n", 11) +
                "\r\n"
                "[BeforeAndAfter]\r\n"
                "LastFolder=/home/r/bna\r\n");
}

TEST(WriteIniString, TracesTheCallAndItsResult) {
  TempSettingsFolder settings;
  TempDir traces;
  const int number = util::OpenTraceFile(traces.path() / "trace.txt");
  ASSERT_EQ(number, 1);
  // The number selects the trace file. The two Quiet writes, one without a number and one with 0,
  // are carried out but leave no trace.
  WriteIniString("Tallyglass.INI", "EMail", "Port", "25", number);
  WriteIniString("Tallyglass.INI", "EMail", "Bad", "two\nlines", number);  // refused
  WriteIniString("Tallyglass.INI", "EMail", "Quiet", "1");
  WriteIniString("Tallyglass.INI", "EMail", "Quiet", "2", 0);
  util::CloseTraceFile(number);
  EXPECT_EQ(ReadFileBytes(traces.path() / "trace.txt"),
            "File: Tallyglass.INI\r\n"
            "   [EMail]\r\n"
            "   Port=25\r\n"
            "   Returns:  1\r\n"
            "File: Tallyglass.INI\r\n"
            "   [EMail]\r\n"
            "   Bad=two\nlines\r\n"
            "   Returns:  0\r\n");
  // The refused value, which holds a line break, was traced with result 0 and never reached the
  // settings file.
  EXPECT_EQ(ReadFileBytes(settings.path() / "Tallyglass.INI"), "[EMail]\r\nPort=25\r\nQuiet=2\r\n");
  // A number that is not open is not written to.
  WriteIniString("Tallyglass.INI", "EMail", "Port", "26", number);
  EXPECT_EQ(ReadIniString("Tallyglass.INI", "EMail", "Port", "", 10), "26");
}

TEST(TraceFile, NumbersAreTheSmallestFreeOnes) {
  TempDir traces;
  const int first = util::OpenTraceFile(traces.path() / "a.txt");
  const int second = util::OpenTraceFile(traces.path() / "b.txt");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  util::CloseTraceFile(first);
  // Number 2 is still open, yet 1 is free again and is given out first.
  EXPECT_EQ(util::OpenTraceFile(traces.path() / "c.txt"), 1);
  // The folder "no" doesn't exist, so the opening fails; 0 stands for no trace file.
  EXPECT_EQ(util::OpenTraceFile(traces.path() / "no" / "d.txt"), 0);
  EXPECT_TRUE(util::WriteTraceLine(second, "x"));
  EXPECT_FALSE(util::WriteTraceLine(7, "x"));
  util::CloseTraceFile(1);
  util::CloseTraceFile(second);
  // Closing a number that isn't open has no effect.
  util::CloseTraceFile(7);
  EXPECT_EQ(ReadFileBytes(traces.path() / "b.txt"), "x\r\n");
}

TEST(IsIniKeyLine, TellsKeyLinesFromOthers) {
  struct Case { const char* line; bool want; int position; };
  // No real position is negative, so this value tells a position left alone from one set to 0.
  constexpr int kUntouched = -7;
  // Positions count from 1 and point at the first "=": "abc=1" gives 4 and "a==" gives 2. The
  // first octet decides whether the position is written at all.
  const Case kCases[] = {
      {"abc=1", true, 4},
      {"_x=", true, 3},
      {"|a=b", true, 3},
      {"Zeta=", true, 5},
      {"9=nine", true, 2},
      {"a==", true, 2},
      {"abc", false, 0},                // a key character first, no "=": 0 written
      {"[Booleans]", false, kUntouched},
      {";x=1", false, kUntouched},
      {" a=1", false, kUntouched},
      {"=1", false, kUntouched},
      {"-a=1", false, kUntouched},
      {"\xC3\xA9=1", false, kUntouched},
      {"", false, kUntouched},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    int position = kUntouched;
    EXPECT_EQ(IsIniKeyLine(c.line, position), c.want);
    EXPECT_EQ(position, c.position);
  }
}

// The position must fit a signed 16-bit number, whose largest value is 32767.
TEST(IsIniKeyLine, EqualsBeyondPosition32767IsAnOverflow) {
  int position = 0;
  std::string line(32766, 'a');
  line += "=";  // position 32767
  EXPECT_TRUE(IsIniKeyLine(line, position));
  EXPECT_EQ(position, 32767);

  line.insert(0, "b");  // position 32768
  position = -1;
  try {
    IsIniKeyLine(line, position);
    ADD_FAILURE() << "no error";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), kErrOverflow);
  }
  // The error is raised before the position is written, so the caller's value stays.
  EXPECT_EQ(position, -1);

  // The length of the line alone is no overflow; only an "=" too far along is.
  const std::string long_without_equals(40000, 'a');
  EXPECT_FALSE(IsIniKeyLine(long_without_equals, position));
  EXPECT_EQ(position, 0);
}

}  // namespace
}  // namespace marc
