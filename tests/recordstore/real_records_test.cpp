// Real and generated records read and written back, and an edited record
// read back by yaz-marcdump.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "record_builder.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc {
namespace {

using marc::testing::BuildRecord;
using marc::testing::ReadFileBytes;
using marc::testing::RunCommand;
using marc::testing::SplitRecords;
using marc::testing::TestField;

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What the record store writes for a record it has read, worked out from the
// rules it follows on purpose: leader/22-23 "00"; the 008 fitted to 40
// octets (32 in holdings records, 15 in community-information records, 14 in
// classification records); subfield texts of fields from 011 on
// without blanks at their ends; no 035 that only repeats the 001; U+02BE read
// as U+02BC in UTF-8 records; leader/09 "a".
std::string ExpectedAfterRoundTrip(const std::string& raw) {
  std::string leader = raw.substr(0, 24);
  leader.replace(22, 2, "00");
  // A record in an 8-bit set is read into the output set "U": held and
  // written in UTF-8, marked so at leader/09.
  leader[9] = 'a';
  const std::size_t base = std::stoul(raw.substr(12, 5));
  const std::string directory = raw.substr(24, base - 25);
  const std::string data = raw.substr(base, raw.size() - 1 - base);
  const bool utf8 = raw[9] == 'a';
  std::vector<TestField> fields;
  std::string first_001;
  bool have_001 = false;
  for (std::size_t d = 0; d + 12 <= directory.size(); d += 12) {
    const std::string tag = directory.substr(d, 3);
    const std::size_t length = std::stoul(directory.substr(d + 3, 4));
    const std::size_t start = std::stoul(directory.substr(d + 7, 5));
    std::string body = data.substr(start, length - 1);
    if (utf8) {
      for (auto p = body.find("\xCA\xBE"); p != std::string::npos; p = body.find("\xCA\xBE", p)) {
        body.replace(p, 2, "\xCA\xBC");
      }
    }
    if (tag == "001" && !have_001) {
      first_001 = body;
      have_001 = true;
    }
    if (tag == "035" && body.size() > 4 && body.substr(4) == first_001) continue;
    if (tag == "008") {
      const std::size_t fixed = std::string("uvxy").find(raw[6]) != std::string::npos ? 32
                                : raw[6] == 'q'                                   ? 15
                                : raw[6] == 'w'                                   ? 14
                                                                                  : 40;
      body.resize(fixed, ' ');
    }
    if (tag >= "011") {
      std::string rebuilt = body.substr(0, 2);
      std::size_t p = body.find('\x1F');
      while (p != std::string::npos) {
        const std::size_t next = body.find('\x1F', p + 1);
        const std::string sub = body.substr(p + 2, next == std::string::npos ? std::string::npos
                                                                             : next - p - 2);
        rebuilt += body.substr(p, 2) + Trimmed(sub);
        p = next;
      }
      body = rebuilt;
    }
    fields.push_back({tag, body});
  }
  return BuildRecord(leader, fields);
}

class RealRecords : public ::testing::TestWithParam<const char*> {
 protected:
  marc::testing::TempSettingsFolder settings_;
};

TEST_P(RealRecords, ReadAndWrittenBack) {
  const std::string file = ReadFileBytes(marc::testing::TestDataDir() / GetParam());
  const auto records = SplitRecords(file);
  ASSERT_FALSE(records.empty());
  Utf8MarcRecordClass record;
  // Octet for octet only without the decomposition of UTF-8 input, which
  // tests/decompose covers on the same files.
  record.SetDisableUtf8Decomposition(true);
  int unchanged = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    record.SetMarcRecordIn(records[i]);
    ASSERT_EQ(record.IsMarcErrorText(), "");
    const std::string written = record.MarcRecordOut();
    EXPECT_EQ(written, ExpectedAfterRoundTrip(records[i]));
    if (written == records[i]) ++unchanged;
  }
  RecordProperty("unchanged", unchanged);
}

INSTANTIATE_TEST_SUITE_P(Files, RealRecords,
                         ::testing::Values("lc_name_authorities.mrc", "lc_subject_authorities.mrc",
                                           "lc_classification.mrc",
                                           "lc_sandburg_bibliographic.mrc",
                                           "zebra_marc8_sample.mrc"),
                         [](const auto& p) {
                           std::string name = p.param;
                           return name.substr(0, name.find('.'));
                         });

TEST(RealRecordKinds, FormatsAndSets) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  const auto names = SplitRecords(ReadFileBytes(marc::testing::TestDataDir() / "lc_name_authorities.mrc"));
  record.SetMarcRecordIn(names.front());
  EXPECT_EQ(record.MarcRecordFormat(), "A");
  EXPECT_TRUE(record.IsAuthority());
  EXPECT_EQ(record.CharacterSetIn(), "U");
  std::string number;
  EXPECT_TRUE(record.NationalAuthorityRecord(number));
  EXPECT_EQ(number, "010: \x1F" "an  00015403 ");
  const auto marc8 = SplitRecords(ReadFileBytes(marc::testing::TestDataDir() / "zebra_marc8_sample.mrc"));
  record.SetMarcRecordIn(marc8.front());
  EXPECT_EQ(record.MarcRecordFormat(), "B");
  EXPECT_EQ(record.CharacterEncodingScheme(), " ");
  EXPECT_EQ(record.CharacterSetIn(), "M");
  EXPECT_EQ(record.CharacterSetOut(), "U");
}

bool HaveYaz() { return std::system("command -v yaz-marcdump > /dev/null 2>&1") == 0; }

TEST(GeneratedRecords, EveryRecordComesBackUnchanged) {
  marc::testing::TempSettingsFolder settings;
  marc::testing::TempDir dir;
  const auto script =
      marc::testing::TestDataDir() / ".." / ".." / ".." / "tools" / "gen_bench_records.py";
  const auto path = dir.path() / "generated.mrc";
  // The whole in large_input_tests; a part under the sanitizers.
  constexpr std::size_t kCount = MARC_LARGE_INPUTS ? 10000 : 2000;
  ASSERT_EQ(std::system(("python3 '" + script.string() + "' '" + path.string() + "' --count " +
                         std::to_string(kCount) + " > /dev/null")
                            .c_str()),
            0);
  const auto records = SplitRecords(ReadFileBytes(path));
  ASSERT_EQ(records.size(), kCount);
  Utf8MarcRecordClass record;
  // The generator writes 040 $e before $c, as many records do; the built-in
  // subfield order would move it behind, so it is set aside here.
  record.SetIgnoreSfdOrder(true);
  // Its precomposed letters would come back decomposed.
  record.SetDisableUtf8Decomposition(true);
  std::size_t differing = 0;
  for (const auto& raw : records) {
    record.SetMarcRecordIn(raw);
    if (record.MarcRecordOut() != raw) ++differing;
  }
  EXPECT_EQ(differing, 0u);
}

TEST(EditedRecord, ReadBackByYaz) {
  if (!HaveYaz()) GTEST_SKIP() << "yaz-marcdump not installed";
  marc::testing::TempSettingsFolder settings;
  marc::testing::TempDir dir;
  const auto records =
      SplitRecords(ReadFileBytes(marc::testing::TestDataDir() / "lc_sandburg_bibliographic.mrc"));
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(records.front());
  ASSERT_TRUE(record.FldFindFirst("245", ""));
  ASSERT_TRUE(record.SfdFindFirst("a", ""));
  record.SfdChange("a", "Arithmetic, revised \xC3\xA9" "dition /");
  ASSERT_TRUE(record.FldFindFirst("650", ""));
  record.FldDelete();
  record.FldMoveBottom();
  record.FldAdd("500", "  ", "\x1F" "aAdded note \xE2\x80\x94 with a dash.", false);
  const auto path = dir.path() / "edited.mrc";
  marc::testing::WriteFileBytes(path, record.MarcRecordOut());
  const std::string lines = RunCommand("yaz-marcdump '" + path.string() + "' 2>&1");
  EXPECT_NE(lines.find("245 10 $a Arithmetic, revised \xC3\xA9" "dition /"), std::string::npos)
      << lines;
  EXPECT_NE(lines.find("500    $a Added note \xE2\x80\x94 with a dash."), std::string::npos) << lines;
  EXPECT_EQ(lines.find("650  0 $a Arithmetic $x Juvenile poetry."), std::string::npos) << lines;
  EXPECT_NE(lines.find("650  0 $a Children's poetry, American."), std::string::npos) << lines;
  EXPECT_EQ(lines.find("Warning"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("rror"), std::string::npos) << lines;
  // yaz writes the record back octet for octet.
  const std::string copied = RunCommand("yaz-marcdump -i marc -o marc '" + path.string() + "'");
  EXPECT_EQ(copied, ReadFileBytes(path));
}

}  // namespace
}  // namespace marc
