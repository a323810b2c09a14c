// The whole-record texts of real records against outside readers:
// LibreOffice reads the RTF document as word processors do, and yaz lists
// the same records as lines of tag, indicators and subfields.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/libreoffice.h"
#include "support/test_support.h"

namespace marc {
namespace {

namespace fs = std::filesystem;

struct Subfield {
  std::string code;
  std::string text;
  bool operator==(const Subfield&) const = default;
};

// One field as data: a control field has its text and no subfields.
struct FieldData {
  std::string tag;
  std::string indicators;
  std::string text;
  std::vector<Subfield> subfields;
  bool operator==(const FieldData&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FieldData& f) {
  out << "[" << f.tag << "|" << f.indicators << "|" << f.text;
  for (const Subfield& s : f.subfields) out << " <" << s.code << ">" << s.text;
  return out << "]";
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Splits `text` at each `mark` that stands at the start or after a blank
// and is followed by a code; each piece is the code and its trimmed text.
std::vector<Subfield> split_subfields(std::string_view text, std::string_view mark) {
  std::vector<std::size_t> starts;
  for (std::size_t p = text.find(mark); p != std::string_view::npos; p = text.find(mark, p + 1)) {
    const std::size_t code = p + mark.size();
    if ((p == 0 || text[p - 1] == ' ') && code < text.size() && (code + 1 == text.size() || text[code + 1] == ' '))
      starts.push_back(p);
  }
  std::vector<Subfield> subfields;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t code = starts[i] + mark.size();
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    subfields.push_back({std::string(1, text[code]), trimmed(text.substr(code + 1, end - code - 1))});
  }
  return subfields;
}

std::vector<std::string> lines_of(std::string_view text, std::string_view line_end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find(line_end); end != std::string_view::npos; end = text.find(line_end, start)) {
    lines.emplace_back(text.substr(start, end - start));
    start = end + line_end.size();
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

fs::path tests_dir() { return testing::RecordFixturesDir().parent_path().parent_path(); }

// The real records: the LC samples (UTF-8, names, subjects, classification,
// books, scores and sound recordings with diacritics), and the MARC-8 LC
// records with 880 fields in Greek, Cyrillic, Hebrew, Arabic and CJK.
std::vector<fs::path> utf8_files() {
  return {testing::RecordFixturesDir() / "lc_name_authorities.mrc",
          testing::RecordFixturesDir() / "lc_subject_authorities.mrc",
          testing::RecordFixturesDir() / "lc_classification.mrc",
          testing::RecordFixturesDir() / "lc_sandburg_bibliographic.mrc",
          tests_dir() / "xmlout" / "data" / "lc_opera_bibliographic.mrc",
          tests_dir() / "xmlout" / "data" / "lc_collection2_bibliographic.mrc"};
}

// The live fields of the record as the record store holds them.
std::vector<FieldData> stored_fields(Utf8MarcRecordClass& record) {
  std::vector<FieldData> fields;
  if (!record.FldMoveTop()) return fields;
  while (record.FldMoveNext(true)) {
    FieldData field{record.FldTag(), record.FldInd(), {}, {}};
    if (field.tag < "010") {
      field.text = record.FldText();
    } else {
      for (bool more = record.SfdMoveFirst() && record.SfdPointer() != -1; more; more = record.SfdMoveNext())
        field.subfields.push_back({record.SfdCode(), trimmed(record.SfdText())});
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

// The field lines of the text LibreOffice read from a document: two blanks
// (one before the font switch, one for the unchanged marker), the tag, and
// then five blanks and the hexadecimal display, or ":", the indicators, ": "
// and the subfields, each delimiter shown as the double dagger.
std::vector<FieldData> fields_read(const std::string& text) {
  std::vector<FieldData> fields;
  for (std::string line : lines_of(text, "\n")) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = testing::LibreOfficeBlanksAsRead(line);
    if (line.size() < 10 || !line.starts_with("  ") || line[2] == ' ') continue;
    const std::string tag = line.substr(2, 3);
    if (line.substr(5, 5) == "     ") {
      fields.push_back({tag, "", line.substr(10), {}});
    } else if (line.size() >= 11 && line[5] == ':' && line.substr(8, 2) == ": ") {
      fields.push_back({tag, line.substr(6, 2), "", split_subfields(std::string_view(line).substr(10), "\xE2\x80\xA1")});
    }
  }
  return fields;
}

// What the RTF document of a record must show: control fields in their
// hexadecimal display (the 008 has no line), data fields as stored.
std::vector<FieldData> fields_shown(Utf8MarcRecordClass& record) {
  std::vector<FieldData> shown;
  for (FieldData field : stored_fields(record)) {
    if (field.tag == "008") continue;
    if (field.tag < "010") field.text = record.Marc2HexDisplay(field.text);
    shown.push_back(std::move(field));
  }
  return shown;
}

TEST(RecordTextOracle, LibreOfficeReadsEveryFieldLineOfTheRtfDocument) {
  if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  std::vector<std::string> raws;
  std::vector<fs::path> files = utf8_files();
  files.push_back(tests_dir() / "convert" / "data" / "lc_marc8_records.mrc");
  for (const fs::path& file : files)
    for (std::string& raw : testing::SplitRecords(testing::ReadFileBytes(file))) raws.push_back(std::move(raw));
  // Text that RTF would read as markup, in every place a record puts text.
  raws.push_back(testing::BuildRecord(
      "00000cam a2200000 a 4500",
      {{"001", "a\\b{c}d"},
       {"007", "Caf\xC3\xA9 \\&H41"},
       {"008", "920219s1993    caua   j      000 0 eng  "},
       {"245", "1{\x1F" "a{x}\\y \\par z\x1F" "b\xE2\x80\xA2 \xF0\x9D\x84\x9E"},
       {"500", "}\\\x1F" "aNote."}}));
  ASSERT_GT(raws.size(), 100u);

  testing::TempDir dir;
  const fs::path in = dir.path() / "in";
  const fs::path out = dir.path() / "out";
  std::vector<std::vector<FieldData>> wanted;
  constexpr std::size_t kBatch = 100;
  for (std::size_t first = 0; first < raws.size(); first += kBatch) {
    fs::remove_all(in);
    fs::create_directories(in);
    for (std::size_t i = first; i < std::min(raws.size(), first + kBatch); ++i) {
      record.SetMarcRecordIn(raws[i]);
      ASSERT_TRUE(record.FldMoveTop()) << "record " << i;
      char name[32];
      std::snprintf(name, sizeof name, "r%04zu.rtf", i);
      // Every tenth record with the labelled header, to see it does not
      // pass for a field line.
      testing::WriteFileBytes(in / name, record.TextFormatted(10, i % 10 == 0 ? 2 : 0, "", true, 10));
      wanted.push_back(fields_shown(record));
    }
    const std::string command = testing::LibreOfficeToTextCommand(dir.path(), "in/*.rtf", out);
    int status = -1;
    testing::RunCommand(command, &status);
    ASSERT_EQ(status, 0) << testing::ReadFileBytes(dir.path() / "convert.log");
  }
  RecordProperty("records", static_cast<int>(raws.size()));
  std::size_t lines = 0;
  for (std::size_t i = 0; i < raws.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "r%04zu.txt", i);
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(out / name));
    std::string text = testing::ReadFileBytes(out / name);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    const std::vector<FieldData> read = fields_read(text);
    EXPECT_EQ(read, wanted[i]) << text;
    lines += read.size();
  }
  RecordProperty("field_lines", static_cast<int>(lines));
  EXPECT_GT(lines, 1500u);
}

// The records as `yaz-marcdump -o line` lists them: the leader, then per
// field the tag, a blank and the text of a control field, or the tag, a
// blank, the indicators and " $", code, blank and text per subfield.
std::vector<std::pair<std::string, std::vector<FieldData>>> yaz_listing(const fs::path& file) {
  int status = -1;
  const std::string listing = testing::RunCommand("yaz-marcdump -o line '" + file.string() + "'", &status);
  std::vector<std::pair<std::string, std::vector<FieldData>>> records;
  bool in_record = false;
  for (const std::string& line : lines_of(listing, "\n")) {
    if (line.empty()) {
      in_record = false;
      continue;
    }
    if (!in_record) {
      records.push_back({line, {}});
      in_record = true;
      continue;
    }
    const std::string tag = line.substr(0, 3);
    if (tag < "010") {
      records.back().second.push_back({tag, "", line.size() > 4 ? line.substr(4) : "", {}});
    } else {
      records.back().second.push_back(
          {tag, line.substr(4, 2), "", split_subfields(std::string_view(line).substr(6), "$")});
    }
  }
  return records;
}

// The raw listing of the record read back as data: the leader line, then
// control fields after five blanks (ASCII shows as itself in the
// hexadecimal display) and data fields as "|", code and text.
std::pair<std::string, std::vector<FieldData>> raw_listing(const std::string& text) {
  std::pair<std::string, std::vector<FieldData>> data;
  for (const std::string& line : lines_of(text, "\r\n")) {
    if (line.starts_with(" 000     ")) {
      data.first = line.substr(9);
      continue;
    }
    const std::string tag = line.substr(1, 3);
    if (line.substr(4, 5) == "     ") {
      data.second.push_back({tag, "", line.substr(9), {}});
    } else {
      data.second.push_back({tag, line.substr(5, 2), "", split_subfields(std::string_view(line).substr(9), "|")});
    }
  }
  return data;
}

TEST(RecordTextOracle, RawListingHoldsWhatYazLists) {
  if (!testing::HaveCommand("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump is not installed";
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // The characters as the file holds them, as yaz shows them.
  record.SetDisableUtf8Decomposition(true);
  std::size_t records = 0;
  std::size_t fields = 0;
  for (const fs::path& file : utf8_files()) {
    SCOPED_TRACE(file.filename().string());
    const auto listed = yaz_listing(file);
    const auto raws = testing::SplitRecords(testing::ReadFileBytes(file));
    ASSERT_EQ(listed.size(), raws.size());
    for (std::size_t i = 0; i < raws.size(); ++i) {
      SCOPED_TRACE(i);
      record.SetMarcRecordIn(raws[i]);
      const std::string text = record.TextRaw();
      auto ours = raw_listing(text);
      auto theirs = listed[i];
      // The record store keeps an 008 at its 40 positions, padding a short
      // one with blanks: its trailing blanks are no data.
      for (auto* listing : {&ours.second, &theirs.second})
        for (FieldData& field : *listing)
          if (field.tag == "008") field.text.erase(field.text.find_last_not_of(' ') + 1);
      EXPECT_EQ(ours.first, theirs.first);
      ASSERT_EQ(ours.second.size(), theirs.second.size()) << text;
      for (std::size_t f = 0; f < ours.second.size(); ++f) EXPECT_EQ(ours.second[f], theirs.second[f]) << text;
      ++records;
      fields += ours.second.size();
    }
  }
  RecordProperty("records", static_cast<int>(records));
  RecordProperty("fields", static_cast<int>(fields));
  EXPECT_GT(records, 100u);
  EXPECT_GT(fields, 1900u);
}

}  // namespace
}  // namespace marc
