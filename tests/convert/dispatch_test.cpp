// A held record translated when its output set changes: MARC-8 read with the
// output "U" or "ULC", and the passes between "M", "O" and "V".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc {
namespace {

using testing::BuildRecord;
using testing::TestField;

const std::string kMarc8Leader = "00000nam  2200000   4500";
const std::string k008 = "000101s2000    xx            000 0 eng d";

struct HeldField {
  std::string tag;
  std::string indicators;
  std::string text;
  bool operator==(const HeldField&) const = default;
};

void PrintTo(const HeldField& f, std::ostream* os) {
  *os << f.tag << " [" << f.indicators << "] " << ::testing::PrintToString(f.text);
}

std::vector<HeldField> Fields(Utf8MarcRecordClass& record) {
  std::vector<HeldField> fields;
  const int pointer = record.FldPointer();
  for (bool more = record.FldMoveTop() && record.FldMoveNext(true); more;
       more = record.FldMoveNext(true)) {
    fields.push_back({record.FldTag(), record.FldInd(), record.FldText()});
  }
  record.SetFldPointer(pointer);
  return fields;
}

class RecordTranslation : public ::testing::Test {
 protected:
  void Read(const std::vector<TestField>& fields, const char* set_in, const char* set_out) {
    record_.SetCharacterSetIn(set_in);
    record_.SetCharacterSetOut(set_out);
    record_.SetMarcRecordIn(BuildRecord(kMarc8Leader, fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
  }

  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

// The road of a MARC-8 record read with the output set "U".
TEST_F(RecordTranslation, Marc8RecordReadAsUtf8) {
  Read({{"001", "ocm\xE2" "1"},
        {"005", "20000101120000.0"},
        {"008", k008},
        {"066", "  \x1F" "c(N"},
        {"245", "13\x1F" "aL'\xE2" "Ecole /\x1F" "cby Zo\xE8" "e."},
        {"880", "13\x1F" "6245-01/(N\x1F" "a\x1B(Nwoj\x1B(B"},
        {"500", "  \x1F" "aPlain."}},
       "M", "U");
  EXPECT_EQ(record_.CharacterSetIn(), "M");
  EXPECT_EQ(record_.CharacterSetOut(), "U");
  EXPECT_TRUE(record_.MarcRecordTranslated());
  EXPECT_EQ(record_.Leader().substr(9, 1), "a");
  EXPECT_EQ(record_.FldTag(), "001");
  const std::vector<HeldField> want = {
      {"001", "", "ocm1\xCC\x81"},
      {"005", "", "20000101120000.0"},
      {"008", "", k008},
      {"245", "12", "\x1F" "aL'E\xCC\x81" "cole /\x1F" "cby Zoe\xCC\x88."},
      {"880", "13", "\x1F" "6245-01/(N\x1F" "a\xD0\x92\xD0\x9E\xD0\x99"},
      {"500", "  ", "\x1F" "aPlain."},
  };
  EXPECT_EQ(Fields(record_), want);
  const std::string out = record_.MarcRecordOut();
  EXPECT_EQ(out.substr(9, 1), "a");
  EXPECT_NE(out.find("L'E\xCC\x81" "cole"), std::string::npos);
  EXPECT_EQ(out.find("066"), std::string::npos);
}

TEST_F(RecordTranslation, LcPatternAppliesTo880FieldsUnderUlc) {
  Read({{"008", k008},
        {"245", "10\x1F" "6880-01\x1F" "aTitle"},
        {"880", "10\x1F" "6245-01/(2/r\x1F" "a\x1B(2`a\x1B(B"}},
       "M", "ULC");
  EXPECT_EQ(record_.CharacterSetOut(), "U");
  const std::string rlm = "\xE2\x80\x8F";
  const std::vector<HeldField> want = {
      {"008", "", k008},
      {"245", "10", "\x1F" "6880-01\x1F" "aTitle"},
      {"880", "10", "\x1F" "6245-01/(2/r" + rlm + "\x1F" "a" + rlm + "\xD7\x90\xD7\x91"},
  };
  EXPECT_EQ(Fields(record_), want);
}

TEST_F(RecordTranslation, ChangingTheOutputOfAHeldRecordKeepsTheCursor) {
  Read({{"008", k008}, {"100", "1 \x1F" "aZo\xE8" "e"}, {"245", "10\x1F" "a\xC1"}}, "M", "M");
  EXPECT_EQ(Fields(record_)[1].text, "\x1F" "aZo\xE8" "e");
  record_.SetFldPointer(2);
  record_.SetCharacterSetOut("U");
  EXPECT_EQ(record_.FldPointer(), 2);
  EXPECT_TRUE(record_.MarcRecordTranslated());
  EXPECT_EQ(Fields(record_)[1].text, "\x1F" "aZoe\xCC\x88");
  EXPECT_EQ(Fields(record_)[2].text, "\x1F" "a\xE2\x84\x93");
}

TEST_F(RecordTranslation, BetweenTheEightBitSets) {
  Read({{"001", "\xC1"}, {"008", k008}, {"245", "10\x1F" "a\xC1\xC0"}}, "M", "M");
  struct Step {
    const char* letter;
    std::string want_001;
    std::string want_245;
    bool translated;
  };
  // Control fields are never translated by the passes between the 8-bit
  // sets. Code page 1252 holds its own octets, never MARC-8 ones: script
  // small l, which it lacks, becomes its reference, and the degree sign its
  // octet; 001 is translated like any other field on that way.
  const Step kSteps[] = {
      {"O", "\xC1", "\x1F" "a\xBE\xC0", true},
      {"M", "\xC1", "\x1F" "a\xC1\xC0", true},
      {"V", "\xC1", "\x1F" "a\xA0\x90", true},
      {"O", "\xC1", "\x1F" "a\xBE\xC0", true},
      {"V", "\xC1", "\x1F" "a\xA0\x90", true},
      {"M", "\xC1", "\x1F" "a\xC1\xC0", true},
      {"L", "&#x2113;", "\x1F" "a&#x2113;\xB0", true},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.letter);
    record_.SetCharacterSetOut(step.letter);
    EXPECT_EQ(Fields(record_)[2].text, step.want_245);
    EXPECT_EQ(record_.MarcRecordTranslated(), step.translated);
    EXPECT_EQ(Fields(record_)[0].text, step.want_001);
  }
}

TEST_F(RecordTranslation, ANewRecordInVGoesToOButNotToM) {
  record_.SetCharacterSetOut("V");
  record_.NewRecord("a", "m");
  record_.FldAdd("245", "10", "\x1F" "a\xC2", false);
  Utf8MarcRecordClass other;
  other.SetCharacterSetOut("V");
  other.NewRecord("a", "m");
  other.FldAdd("245", "10", "\x1F" "a\xC2", false);

  record_.SetCharacterSetOut("M");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "a\xC2");
  EXPECT_FALSE(record_.MarcRecordTranslated());

  other.SetCharacterSetOut("O");
  ASSERT_TRUE(other.FldFindFirst("245", ""));
  EXPECT_EQ(other.FldText(), "\x1F" "a\x1Bp2\x1Bs");
  EXPECT_TRUE(other.MarcRecordTranslated());
}

// A UTF-8 record whose output set becomes 8-bit: MARC-8 for "M", code page
// 1252 for "L"; the 066 fields go (none is needed without 880 fields) and
// leader/09 becomes a blank.
TEST_F(RecordTranslation, FromUtf8ToMarc8AndCodePage1252) {
  struct Case {
    const char* letter;
    std::string want_245;
  };
  const Case kCases[] = {
      {"M", "\x1F" "aZo\xE8" "e \xA5\x1F" "b\xE2" "e \x1Bp2\x1Bs"},
      {"V", "\x1F" "aZo\xE8" "e \xA5\x1F" "b\xE2" "e \xC2"},
      {"L", "\x1F" "aZo\xEB \xC6\x1F" "b\xE9 \xB2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.letter);
    record_.SetCharacterSetOut("U");
    record_.SetMarcRecordIn(BuildRecord("00000nam a2200000   4500",
                                        {{"008", k008},
                                         {"066", "  \x1F" "c(N"},
                                         {"245", "10\x1F" "aZo\xC3\xAB \xC3\x86\x1F" "b\xC3\xA9 \xC2\xB2"},
                                         {"500", "  \x1F" "aPlain."}}));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    record_.SetCharacterSetOut(c.letter);
    EXPECT_TRUE(record_.MarcRecordTranslated());
    EXPECT_EQ(record_.Leader().substr(9, 1), " ");
    const std::vector<HeldField> want = {
        {"008", "", k008},
        {"245", "10", c.want_245},
        {"500", "  ", "\x1F" "aPlain."},
    };
    EXPECT_EQ(Fields(record_), want);
  }
}

TEST_F(RecordTranslation, RealMarc8SampleBecomesValidUtf8) {
  const auto records = testing::SplitRecords(
      testing::ReadFileBytes(testing::RecordFixturesDir() / "zebra_marc8_sample.mrc"));
  ASSERT_EQ(records.size(), 10u);
  record_.SetCharacterSetIn("M");
  for (const std::string& raw : records) {
    record_.SetMarcRecordIn(raw);
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    EXPECT_EQ(record_.Leader().substr(9, 1), "a");
    for (const HeldField& field : Fields(record_)) {
      SCOPED_TRACE(field.tag + " " + field.text);
      EXPECT_EQ(field.text.find("[MARC+"), std::string::npos);
      EXPECT_EQ(field.tag == "066", false);
      // Every octet from 0x80 belongs to a well-formed UTF-8 sequence.
      for (std::size_t p = 0; p < field.text.size();) {
        const auto lead = static_cast<unsigned char>(field.text[p]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        ASSERT_NE(length, 0u);
        ASSERT_LE(p + length, field.text.size());
        for (std::size_t k = 1; k < length; ++k) {
          ASSERT_EQ(static_cast<unsigned char>(field.text[p + k]) & 0xC0, 0x80);
        }
        p += length;
      }
    }
  }
}

}  // namespace
}  // namespace marc
