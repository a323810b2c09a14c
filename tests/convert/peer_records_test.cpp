// Whole MARC-8 records read with the output set "U", field by field against
// two independent converters on the same records: yaz-marcdump's MARC-8 to
// UTF-8 and Perl's MARC::Charset (marc8_to_utf8). Every difference is listed
// below with its reason; any other fails.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc {
namespace {

using testing::ReadFileBytes;
using testing::RunCommand;
using testing::SplitRecords;

struct RawField {
  std::string tag;
  std::string body;  // indicators and subfields, or a control field's text
};

std::vector<RawField> IsoFields(const std::string& raw) {
  std::vector<RawField> fields;
  const std::size_t base = std::stoul(raw.substr(12, 5));
  for (std::size_t d = 24; d + 12 <= base - 1; d += 12) {
    const std::size_t length = std::stoul(raw.substr(d + 3, 4));
    const std::size_t start = std::stoul(raw.substr(d + 7, 5));
    fields.push_back({raw.substr(d, 3), raw.substr(base + start, length - 1)});
  }
  return fields;
}

bool IsControlTag(const std::string& tag) { return tag < "010"; }

// Subfields as (code, text), the text without blanks at its ends, which the
// record store does not keep; a control field is one part with code "".
std::vector<std::pair<std::string, std::string>> Parts(const std::string& tag,
                                                       const std::string& text) {
  if (IsControlTag(tag)) return {{"", text}};
  std::vector<std::pair<std::string, std::string>> parts;
  for (std::size_t p = text.find('\x1F'); p != std::string::npos;) {
    const std::size_t next = text.find('\x1F', p + 1);
    std::string sub = text.substr(p + 2, next == std::string::npos ? std::string::npos : next - p - 2);
    const std::size_t first = sub.find_first_not_of(' ');
    sub = first == std::string::npos ? "" : sub.substr(first, sub.find_last_not_of(' ') - first + 1);
    parts.emplace_back(text.substr(p + 1, 1), sub);
    p = next;
  }
  return parts;
}

bool HaveMarcCharset() { return std::system("perl -MMARC::Charset -e 1 > /dev/null 2>&1") == 0; }

std::string Hex(const std::string& octets) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : octets) {
    hex.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    hex.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
  }
  return hex;
}

std::string Unhex(const std::string& hex) {
  std::string octets;
  for (std::size_t p = 0; p + 1 < hex.size(); p += 2) {
    octets.push_back(static_cast<char>(std::stoi(hex.substr(p, 2), nullptr, 16)));
  }
  return octets;
}

// One subfield in which the record object and a peer differ.
struct Difference {
  std::string peer;
  int record;
  std::string tag;
  std::string code;
  std::string ours;
  std::string theirs;
  bool operator==(const Difference& o) const {
    return peer == o.peer && record == o.record && tag == o.tag && code == o.code &&
           ours == o.ours && theirs == o.theirs;
  }
};

void PrintTo(const Difference& d, std::ostream* os) {
  *os << d.peer << " record " << d.record << " " << d.tag << " $" << d.code << "\n      ours:   "
      << ::testing::PrintToString(d.ours) << "\n      theirs: " << ::testing::PrintToString(d.theirs);
}

// Our fields of each record: the record read in MARC-8 with the output "U".
std::vector<std::vector<RawField>> OurRecords(const std::vector<std::string>& raws) {
  Utf8MarcRecordClass record;
  record.SetCharacterSetIn("M");
  std::vector<std::vector<RawField>> out;
  for (const std::string& raw : raws) {
    record.SetMarcRecordIn(raw);
    EXPECT_EQ(record.IsMarcErrorText(), "");
    std::vector<RawField> fields;
    for (bool more = record.FldMoveTop() && record.FldMoveNext(true); more;
         more = record.FldMoveNext(true)) {
      fields.push_back({record.FldTag(), record.FldInd() + record.FldText()});
    }
    out.push_back(fields);
  }
  return out;
}

// Compares field by field; the peer's 066 fields are left out (the record
// object deletes them) and so are fields the record store does not keep.
void Compare(const std::string& peer, const std::vector<std::vector<RawField>>& ours,
             const std::vector<std::vector<RawField>>& theirs, std::vector<Difference>& out) {
  ASSERT_EQ(ours.size(), theirs.size());
  for (std::size_t r = 0; r < ours.size(); ++r) {
    std::size_t o = 0;
    for (const RawField& field : theirs[r]) {
      if (field.tag == "066") continue;
      while (o < ours[r].size() && ours[r][o].tag != field.tag) ++o;
      if (o == ours[r].size()) {
        ADD_FAILURE() << peer << " record " << r << ": no field " << field.tag;
        break;
      }
      const auto mine = Parts(field.tag, ours[r][o].body.substr(IsControlTag(field.tag) ? 0 : 2));
      const auto other = Parts(field.tag, field.body.substr(IsControlTag(field.tag) ? 0 : 2));
      EXPECT_EQ(mine.size(), other.size()) << peer << " record " << r << " " << field.tag;
      for (std::size_t s = 0; s < mine.size() && s < other.size(); ++s) {
        if (mine[s] != other[s]) {
          out.push_back({peer, static_cast<int>(r), field.tag, other[s].first, mine[s].second,
                         other[s].second});
        }
      }
      ++o;
    }
  }
}

std::vector<std::vector<RawField>> YazRecords(const std::string& path) {
  std::vector<std::vector<RawField>> out;
  const std::string converted =
      RunCommand("yaz-marcdump -f MARC-8 -t UTF-8 -i marc -o marc '" + path + "' 2>/dev/null");
  for (const std::string& raw : SplitRecords(converted)) out.push_back(IsoFields(raw));
  return out;
}

std::vector<std::vector<RawField>> MarcCharsetRecords(const std::vector<std::string>& raws) {
  testing::TempDir dir;
  std::string lines;
  for (const std::string& raw : raws) {
    for (const RawField& field : IsoFields(raw)) lines += Hex(field.body) + "\n";
  }
  const auto input = dir.path() / "fields.hex";
  testing::WriteFileBytes(input, lines);
  const std::string output =
      RunCommand("perl '" MARC8_TO_UTF8_PERL "' < '" + input.string() + "' 2>/dev/null");
  std::vector<std::vector<RawField>> out;
  std::size_t at = 0;
  for (const std::string& raw : raws) {
    std::vector<RawField> fields;
    for (RawField field : IsoFields(raw)) {
      const std::size_t end = output.find('\n', at);
      if (end == std::string::npos) return out;
      field.body = Unhex(output.substr(at, end - at));
      at = end + 1;
      fields.push_back(field);
    }
    out.push_back(fields);
  }
  return out;
}

// The subfields in which the record object reads these records otherwise than
// both peers, and why. Fields 066 are not compared: the record object deletes
// them, as the record is no longer MARC-8.
struct ExpectedDifference {
  int record;
  const char* tag;
  const char* code;
  const char* ours;
  const char* theirs;
  int fields;  // how many fields of the record differ so
  const char* reason;
};

const ExpectedDifference kExpected[] = {
    // The halves of the ligature (EB, EC) stay half marks, U+FE20 and
    // U+FE21, as the record object's combining-mark classes list them; the
    // peers write one U+0361 over both letters and drop the second half.
    {2, "028", "b", "Aprelevskii\xCC\x86 zavod pami\xEF\xB8\xA0" "a\xEF\xB8\xA1ti 1905 g.",
     "Aprelevskii\xCC\x86 zavod pami\xCD\xA1" "ati 1905 g.", 4, "ligature halves"},
    {2, "050", "a", "Aprelevskii\xCC\x86 zavod pami\xEF\xB8\xA0" "a\xEF\xB8\xA1ti 1905 g. 9162V--9163V",
     "Aprelevskii\xCC\x86 zavod pami\xCD\xA1" "ati 1905 g. 9162V--9163V", 1, "ligature halves"},
    {2, "245", "a", "Arii\xEF\xB8\xA0" "a\xEF\xB8\xA1 Orfei\xEF\xB8\xA0" "a\xEF\xB8\xA1",
     "Arii\xCD\xA1" "a Orfei\xCD\xA1" "a", 1, "ligature halves"},
    {2, "245", "b", "iz 3 akta op. Orfei\xCC\x86 : muz. Kh. Gli\xEF\xB8\xA0u\xEF\xB8\xA1ka.",
     "iz 3 akta op. Orfei\xCC\x86 : muz. Kh. Gli\xCD\xA1uka.", 1, "ligature halves"},
    {2, "260", "b", "Aprelevskii\xCC\x86 zavod pami\xEF\xB8\xA0" "a\xEF\xB8\xA1ti 1905 g.,",
     "Aprelevskii\xCC\x86 zavod pami\xCD\xA1" "ati 1905 g.,", 1, "ligature halves"},
    {2, "500", "a",
     "Aprelevskii\xCC\x86 zavod pami\xEF\xB8\xA0" "a\xEF\xB8\xA1ti 1905 g.: 9162V (matrix G-2665) "
     "(1st side), 9163V (matrix G-2666) (2nd side).",
     "Aprelevskii\xCC\x86 zavod pami\xCD\xA1" "ati 1905 g.: 9162V (matrix G-2665) (1st side), 9163V "
     "(matrix G-2666) (2nd side).",
     1, "ligature halves"},
    {2, "710", "a",
     "Moskovskai\xEF\xB8\xA0" "a\xEF\xB8\xA1 gosudarstvennai\xEF\xB8\xA0" "a\xEF\xB8\xA1 filarmonii\xEF\xB8\xA0"
     "a\xEF\xB8\xA1.",
     "Moskovskai\xCD\xA1" "a gosudarstvennai\xCD\xA1" "a filarmonii\xCD\xA1" "a.", 1, "ligature halves"},
    {2, "991", "h", "Aprelevskii\xCC\x86 zavod pami\xEF\xB8\xA0" "a\xEF\xB8\xA1ti 1905 g. 9162V--9163V",
     "Aprelevskii\xCC\x86 zavod pami\xCD\xA1" "ati 1905 g. 9162V--9163V", 1, "ligature halves"},
    // Two marks above one letter: MARC-8 lists them from the top down,
    // Unicode from the base up, so the record object reverses them (yaz wrote
    // them in Unicode's order, and both peers keep the order they find).
    // Marks below come before marks above in either.
    {4, "546", "a",
     "Pinyin: lu\xCC\x81\xCC\x88, nu\xCC\x8C\xCC\x88. Tie\xCC\x81\xCC\x82ng Vie\xCC\xA3\xCC\x82t.",
     "Pinyin: lu\xCC\x88\xCC\x81, nu\xCC\x88\xCC\x8C. Tie\xCC\x82\xCC\x81ng Vie\xCC\xA3\xCC\x82t.", 1,
     "stacked marks above"},
};

std::vector<Difference> ExpectedFor(const std::string& peer) {
  std::vector<Difference> want;
  for (const ExpectedDifference& e : kExpected) {
    for (int i = 0; i < e.fields; ++i) want.push_back({peer, e.record, e.tag, e.code, e.ours, e.theirs});
  }
  return want;
}

class PeerRecords : public ::testing::Test {
 protected:
  testing::TempSettingsFolder settings_;
};

TEST_F(PeerRecords, LcSamplesWithOtherScriptsAgreeWithYaz) {
  if (!testing::HaveCommand("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump not installed";
  const auto path = testing::TestDataDir() / "lc_marc8_records.mrc";
  const auto raws = SplitRecords(ReadFileBytes(path));
  ASSERT_EQ(raws.size(), 7u);
  std::vector<Difference> differences;
  Compare("yaz", OurRecords(raws), YazRecords(path.string()), differences);
  EXPECT_EQ(differences, ExpectedFor("yaz"));
}

TEST_F(PeerRecords, LcSamplesWithOtherScriptsAgreeWithMarcCharset) {
  if (!HaveMarcCharset()) GTEST_SKIP() << "MARC::Charset not installed";
  const auto raws = SplitRecords(ReadFileBytes(testing::TestDataDir() / "lc_marc8_records.mrc"));
  std::vector<Difference> differences;
  Compare("MARC::Charset", OurRecords(raws), MarcCharsetRecords(raws), differences);
  EXPECT_EQ(differences, ExpectedFor("MARC::Charset"));
}

TEST_F(PeerRecords, ZebraSampleAgreesWithBothPeers) {
  if (!testing::HaveCommand("yaz-marcdump") || !HaveMarcCharset()) {
    GTEST_SKIP() << "yaz-marcdump or MARC::Charset not installed";
  }
  const auto path = testing::RecordFixturesDir() / "zebra_marc8_sample.mrc";
  const auto raws = SplitRecords(ReadFileBytes(path));
  std::vector<Difference> differences;
  Compare("yaz", OurRecords(raws), YazRecords(path.string()), differences);
  Compare("MARC::Charset", OurRecords(raws), MarcCharsetRecords(raws), differences);
  EXPECT_EQ(differences, std::vector<Difference>());
}

// Under "ULC" the Hebrew and Arabic 880 fields of the same records carry
// the right-to-left marks, and the date of the 880 linked to the 260 reads
// left to right; the text between the marks is what the peers give.
TEST_F(PeerRecords, UnderUlcTheRightToLeftFieldsGetTheirMarks) {
  const auto raws = SplitRecords(ReadFileBytes(testing::TestDataDir() / "lc_marc8_records.mrc"));
  Utf8MarcRecordClass record;
  record.SetCharacterSetIn("M");
  record.SetCharacterSetOut("ULC");
  record.SetMarcRecordIn(raws[3]);
  ASSERT_EQ(record.IsMarcErrorText(), "");
  std::vector<std::string> fields;
  for (bool more = record.FldFindFirst("880", ""); more; more = record.FldFindNext("880", "")) {
    fields.push_back(record.FldText());
  }
  const std::string rlm = "\xE2\x80\x8F";
  const std::string lre = "\xE2\x80\xAA";
  const std::string pdf = "\xE2\x80\xAC";
  const std::vector<std::string> want = {
      "\x1F" "6245-01/(2/r" + rlm + "\x1F" "a" + rlm + "אוסף נמירובסקי /" + rlm + "\x1F" "c" + rlm +
          "עריכה: מריה אליס מיליה.",
      "\x1F" "6260-02/(2/r" + rlm + "\x1F" "a" + rlm + "סאו פאולו :" + rlm + "\x1F" "b" + rlm +
          "מוזיאון לאמנות מודרנית," + rlm + "\x1F" "c" + rlm + lre + "2003" + pdf + ".",
      "\x1F" "6546-03/(3/r" + rlm + "\x1F" "a" + rlm + "البرتغالية والانجليزية.",
      "\x1F" "6500-00/(2/r" + rlm + "\x1F" "a" + rlm + "סֵפֶר הַזֹּהַר",
      "\x1F" "6500-00/(3/r" + rlm + "\x1F" "a" + rlm + "كِتَاب پژوهش، ١٩٩٠؛ گزارش",
  };
  EXPECT_EQ(fields, want);
}

}  // namespace
}  // namespace marc
