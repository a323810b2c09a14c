// The record RTF against outside readers: LibreOffice reads the one-field
// documents as word processors do, and Python's codecs say what the Windows
// code pages hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/libreoffice.h"
#include "support/test_support.h"
#include "textforms/record_rtf.h"

namespace marc::textforms {
namespace {

namespace fs = std::filesystem;

// Every data field of the LC samples, and fields made to hold every kind of
// escape and script.
std::vector<std::string> fields_to_read(Utf8MarcRecordClass& record) {
  std::vector<std::string> fields = {
      "\x1F" "ax{y}z \\ \x1F{b\x1F}c\x1F\\d",
      "\x1F" "6880-01\x1F" "a\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\x90\xD6\xB8",
      "\x1F" "a\xD8\xA7\xD9\x84\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8 \xDB\x92\xDB\xB8",
      "\x1F" "a\xE4\xB8\xAD\xE6\x96\x87 \xE9\xBE\x8D \xCE\xB1\xCE\xB2\xCE\xB3 \xD0\x94\xD0\xB0",
      "\x1F" "a\xF0\x9D\x84\x9E \xF0\xA0\x80\x80 music",
      "\x1F" "aCafe\xCC\x81 \xC3\xA9t\xC3\xA9 \xE2\x84\x93 \xE2\x99\xAD \xC2\xB2",
      "\x1F" "a?x\x1F?y",
  };
  const std::string files[] = {"lc_sandburg_bibliographic.mrc", "lc_name_authorities.mrc",
                               "lc_subject_authorities.mrc"};
  for (const std::string& file : files) {
    const std::string data = testing::ReadFileBytes(testing::RecordFixturesDir() / file);
    for (const std::string& raw : testing::SplitRecords(data)) {
      record.SetMarcRecordIn(raw);
      if (!record.FldMoveTop()) continue;
      while (record.FldMoveNext(true)) {
        const std::string text = record.FldText();
        if (text.find('\x1F') != std::string::npos) fields.push_back(text);
      }
    }
  }
  return fields;
}

TEST(RecordRtfOracle, LibreOfficeReadsEachFieldExactly) {
  if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  const std::vector<std::string> fields = fields_to_read(record);
  ASSERT_GT(fields.size(), 400u);
  RecordProperty("fields", static_cast<int>(fields.size()));
  testing::TempDir dir;
  const fs::path in = dir.path() / "in";
  const fs::path out = dir.path() / "out";
  // One LibreOffice run takes a batch of documents; a run of several
  // hundred stops early without a word.
  constexpr std::size_t kBatch = 200;
  for (std::size_t first = 0; first < fields.size(); first += kBatch) {
    fs::remove_all(in);
    fs::create_directories(in);
    for (std::size_t i = first; i < std::min(fields.size(), first + kBatch); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "f%04zu.rtf", i);
      testing::WriteFileBytes(in / name, record.TranslateMarc2RTF(fields[i], true, 10));
    }
    const std::string command = testing::LibreOfficeToTextCommand(dir.path(), "in/*.rtf", out);
    int status = -1;
    testing::RunCommand(command, &status);
    ASSERT_EQ(status, 0) << testing::ReadFileBytes(dir.path() / "convert.log");
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%04zu.txt", i);
    SCOPED_TRACE(fields[i]);
    ASSERT_TRUE(fs::exists(out / name)) << name;
    std::string text = testing::ReadFileBytes(out / name);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    EXPECT_EQ(testing::LibreOfficeBlanksAsRead(text), testing::WithShownDelimiters(fields[i]));
  }
}

// LibreOffice drops the character after "\u123 ", as every reader that
// follows the stand-in count does: the reason the writer closes every
// escape with "?". Shown here once, so that a change of the reader shows.
TEST(RecordRtfOracle, LibreOfficeDropsTheCharacterAfterABlankClosedEscape) {
  if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  testing::TempDir dir;
  testing::WriteFileBytes(dir.path() / "old.rtf", OneFieldRtfDocument("x\\u123 y\\u125 z", 10));
  const std::string command = testing::LibreOfficeToTextCommand(dir.path(), "old.rtf", dir.path());
  int status = -1;
  testing::RunCommand(command, &status);
  ASSERT_EQ(status, 0);
  std::string text = testing::ReadFileBytes(dir.path() / "old.txt");
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  EXPECT_EQ(text, "x{}");
  // Our own reader takes both forms.
  EXPECT_EQ(RecordRtfToText("x\\u123 y\\u125 z", 0, true), "x{y}z");
}

// "\'hh" in a Hebrew or Arabic font gives what code page 1255 or 1256 holds
// at hh, and in any other font what code page 1252 holds; where the code
// page holds nothing, the octet's Latin-1 character.
TEST(RecordRtfOracle, CodePageEscapesFollowPythonsCodecs) {
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "Python is not installed";
  int status = -1;
  const std::string output = testing::RunCommand(
      "/usr/bin/python3 -c \""
      "import sys\n"
      "for name in ('cp1252', 'cp1255', 'cp1256'):\n"
      "    for octet in range(256):\n"
      "        try:\n"
      "            text = bytes([octet]).decode(name)\n"
      "        except UnicodeDecodeError:\n"
      "            text = chr(octet)\n"
      "        sys.stdout.write(text.encode('utf-8').hex() + chr(10))\n"
      "\"",
      &status);
  ASSERT_EQ(status, 0);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < output.size();) {
    const std::size_t end = output.find('\n', start);
    lines.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 3u * 256);
  const int char_sets[] = {0, kHebrewCharSet, kArabicCharSet};
  for (int page = 0; page < 3; ++page) {
    for (int octet = 0; octet < 256; ++octet) {
      // NUL and the structural octets never come from an escape.
      if (octet == 0 || (octet >= 0x1D && octet <= 0x1F)) continue;
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\'%02x", octet);
      SCOPED_TRACE(std::string(escape) + " in " + std::to_string(char_sets[page]));
      const std::string text = RecordRtfToText(escape, char_sets[page], true);
      char hex[3];
      std::string text_hex;
      for (const char c : text) {
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
        text_hex += hex;
      }
      EXPECT_EQ(text_hex, lines[static_cast<std::size_t>(page * 256 + octet)]);
    }
  }
}

}  // namespace
}  // namespace marc::textforms
