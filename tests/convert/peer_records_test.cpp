// Whole MARC-8 records read with the output set "U", field by field against
// two independent converters on the same records: yaz-marcdump's MARC-8 to
// UTF-8 and Perl's MARC::Charset (marc8_to_utf8). Every difference is listed
// below with its reason; any other fails.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "peers.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc {
namespace {

using testing::HaveMarcCharset;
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

// What a MARC::Charset script (one of the two beside this file) makes of
// every field of the records, field by field.
std::vector<std::vector<RawField>> MarcCharsetFields(const std::vector<std::vector<RawField>>& records,
                                                     const std::string& script) {
  std::vector<std::string> bodies;
  for (const auto& fields : records) {
    for (const RawField& field : fields) bodies.push_back(field.body);
  }
  const std::vector<std::string> converted = testing::MarcCharsetTexts(bodies, script);
  std::vector<std::vector<RawField>> out;
  std::size_t at = 0;
  for (const auto& fields : records) {
    std::vector<RawField> record;
    for (RawField field : fields) {
      if (at == converted.size()) return out;
      field.body = converted[at++];
      record.push_back(field);
    }
    out.push_back(record);
  }
  return out;
}

std::vector<std::vector<RawField>> FieldsOf(const std::vector<std::string>& raws) {
  std::vector<std::vector<RawField>> out;
  for (const std::string& raw : raws) out.push_back(IsoFields(raw));
  return out;
}

std::vector<std::vector<RawField>> MarcCharsetRecords(const std::vector<std::string>& raws) {
  return MarcCharsetFields(FieldsOf(raws), MARC8_TO_UTF8_PERL);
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
};

std::vector<Difference> ExpectedFor(const std::string& peer,
                                    std::span<const ExpectedDifference> expected = kExpected) {
  std::vector<Difference> want;
  for (const ExpectedDifference& e : expected) {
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


// The other direction: UTF-8 records written in MARC-8.

// UTF-8 records as the record object holds them (decomposed, subfield texts
// trimmed), written out: the LC samples in UTF-8, and the MARC-8 fixture
// (with its other scripts) as yaz reads it into UTF-8.
std::vector<std::string> HeldUtf8Records() {
  std::vector<std::string> raws;
  for (const char* file : {"lc_name_authorities.mrc", "lc_subject_authorities.mrc", "lc_classification.mrc",
                           "lc_sandburg_bibliographic.mrc"}) {
    for (std::string& raw : SplitRecords(ReadFileBytes(testing::RecordFixturesDir() / file))) {
      raws.push_back(std::move(raw));
    }
  }
  const std::string fixture = (testing::TestDataDir() / "lc_marc8_records.mrc").string();
  for (std::string& raw : SplitRecords(RunCommand("yaz-marcdump -f MARC-8 -t UTF-8 -l 9=97 -i marc -o marc '" +
                                                  fixture + "' 2>/dev/null"))) {
    raws.push_back(std::move(raw));
  }
  Utf8MarcRecordClass record;
  std::vector<std::string> held;
  for (const std::string& raw : raws) {
    record.SetMarcRecordIn(raw);
    EXPECT_EQ(record.IsMarcErrorText(), "");
    held.push_back(record.MarcRecordOut());
  }
  return held;
}

// Our fields of each record: the record read in UTF-8 with the output "M".
std::vector<std::vector<RawField>> OurMarc8Records(const std::vector<std::string>& raws) {
  Utf8MarcRecordClass record;
  record.SetCharacterSetOut("M");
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

std::string WriteRecords(const testing::TempDir& dir, const std::vector<std::string>& raws) {
  std::string all;
  for (const std::string& raw : raws) all += raw;
  const auto path = dir.path() / "records.mrc";
  testing::WriteFileBytes(path, all);
  return path.string();
}

// The subfields in which the record object writes the UTF-8 records in MARC-8
// otherwise than yaz, and why:
// - "no MARC-8 form": h with stroke (U+0127, U+0126) and the modifier letter
//   left half ring (U+02BF) have no MARC-8 character; the record object writes
//   their numeric references, which read back as the characters, where the
//   peers drop them.
// - "880 runs": in 880 fields, blanks, digits and punctuation between words
//   of Hebrew, Cyrillic and Arabic stay in the script's run, whose set holds
//   them; yaz switches to Basic Latin for each.
// Both write the combining double inverted breve (U+0361) as the ligature
// halves EB and EC in front of its two letters, and two marks above one letter
// in the order they stand.
const ExpectedDifference kExpectedInMarc8[] = {
    {2, "100", "a", "\xE5" "Arm\xE5in, Mu&#x0127;sin",
     "\xE5" "Arm\xE5in, Musin", 1, "no MARC-8 form"},
    {2, "670", "b", "t.p. (Mu&#x0127;sin \xE5" "Arm\xE5in) p. 4 of cover (Mohsen Armin [in rom.])",
     "t.p. (Musin \xE5" "Arm\xE5in) p. 4 of cover (Mohsen Armin [in rom.])", 1, "no MARC-8 form"},
    {3, "100", "a", "Razz\xE5" "aq\xE5i, &#x0126;ujjat",
     "Razz\xE5" "aq\xE5i, ujjat", 1, "no MARC-8 form"},
    {3, "670", "b", "t.p. (&#x0126;ujjat Razz\xE5" "aq\xE5i) p. 4 of cover (Hojjat Razzaghi [in rom.])",
     "t.p. (ujjat Razz\xE5" "aq\xE5i) p. 4 of cover (Hojjat Razzaghi [in rom.])", 1, "no MARC-8 form"},
    {12, "430", "a", "Nung t&#x02bf;ien chi pen chien she ts&#x02bf;ung shu",
     "Nung tien chi pen chien she tsung shu", 1, "no MARC-8 form"},
    {28, "450", "a", "Concertos (Yang ch&#x02bf;in)",
     "Concertos (Yang chin)", 1, "no MARC-8 form"},
    {28, "450", "a", "Concertos (Yang ch&#x02bf;in with orchestra)",
     "Concertos (Yang chin with orchestra)", 1, "no MARC-8 form"},
    {36, "450", "a", "Erh hu and yang ch&#x02bf;in music",
     "Erh hu and yang chin music", 1, "no MARC-8 form"},
    {63, "880", "a", "\x1B(NaRIQ oRFEQ\x1B(B",
     "\x1B(NaRIQ\x1B(B \x1B(NoRFEQ\x1B(B", 1, "880 runs"},
    {63, "880", "b", "\x1B(NIZ 3 AKTA OP. oRFE\x1B(B\xE6\x1B(NI / MUZ. h. gL@KA.\x1B(B",
     "\x1B(NIZ\x1B(B 3 \x1B(NAKTA\x1B(B \x1B(NOP\x1B(B. \x1B(NoRFE\x1B(B\xE6\x1B(NI\x1B(B / \x1B(NMUZ\x1B(B. \x1B(Nh\x1B(B. \x1B(NgL@KA\x1B(B.", 1, "880 runs"},
    {63, "880", "b", "\x1B(NaPRELEWSKI\x1B(B\xE6\x1B(NI ZAWOD PAMQTI 1905 G.,\x1B(B",
     "\x1B(NaPRELEWSKI\x1B(B\xE6\x1B(NI\x1B(B \x1B(NZAWOD\x1B(B \x1B(NPAMQTI\x1B(B 1905 \x1B(NG\x1B(B.,", 1, "880 runs"},
    {63, "880", "a", "\x1B(NkOZLOWSXKI\x1B(B\xE6\x1B(NI\x1B(B, \x1B(Qf\x1B(NWAN sEMENOWI^,\x1B(B",
     "\x1B(NkOZLOWSXKI\x1B(B\xE6\x1B(NI\x1B(B, \x1B(Qf\x1B(NWAN\x1B(B \x1B(NsEMENOWI^\x1B(B,", 1, "880 runs"},
    {64, "880", "a", "\x1B(2`eqs pnixeaqwi /\x1B(B",
     "\x1B(2`eqs\x1B(B \x1B(2pnixeaqwi\x1B(B /", 1, "880 runs"},
    {64, "880", "c", "\x1B(2rxikd: nxid `liq nilid.\x1B(B",
     "\x1B(2rxikd\x1B(B: \x1B(2nxid\x1B(B \x1B(2`liq\x1B(B \x1B(2nilid\x1B(B.", 1, "880 runs"},
    {64, "880", "a", "\x1B(2q`e t`ele :\x1B(B",
     "\x1B(2q`e\x1B(B \x1B(2t`ele\x1B(B :", 1, "880 runs"},
    {64, "880", "b", "\x1B(2nefi`eo l`npez necxpiz,\x1B(B",
     "\x1B(2nefi`eo\x1B(B \x1B(2l`npez\x1B(B \x1B(2necxpiz\x1B(B,", 1, "880 runs"},
    {64, "880", "a", "\x1B(3GdHQJZGdjI hGdGfLdjRjI.\x1B(B",
     "\x1B(3GdHQJZGdjI\x1B(B \x1B(3hGdGfLdjRjI\x1B(B.", 1, "880 runs"},
    {64, "880", "a", "\x1B(2CqBtx @dEKf@dx\x1B(B",
     "\x1B(2CqBtx\x1B(B \x1B(2@dEKf@dx\x1B(B", 1, "880 runs"},
    {64, "880", "a", "\x1B(3pcnJGH\x1B(B \x1B(4)D\x1B(3hgT, 1990;\x1B(B \x1B(4^\x1B(3RGQT\x1B(B",
     "\x1B(3pcnJGH\x1B(B \x1B(4)D\x1B(3hgT,\x1B(B \x1B(31990;\x1B(B \x1B(4^\x1B(3RGQT\x1B(B", 1, "880 runs"},
};

// Compared as MARC::Charset reads both back, the same reasons, and one of its
// own: "Hangul", MARC::Charset has no EACC codes for the Hangul syllables and
// drops them.
const ExpectedDifference kExpectedMarcCharsetText[] = {
    {2, "100", "a", "A\xCC\x84rmi\xCC\x84n, Mu&#x0127;sin",
     "A\xCC\x84rmi\xCC\x84n, Musin", 1, "no MARC-8 form"},
    {2, "670", "b", "t.p. (Mu&#x0127;sin A\xCC\x84rmi\xCC\x84n) p. 4 of cover (Mohsen Armin [in rom.])",
     "t.p. (Musin A\xCC\x84rmi\xCC\x84n) p. 4 of cover (Mohsen Armin [in rom.])", 1, "no MARC-8 form"},
    {3, "100", "a", "Razza\xCC\x84qi\xCC\x84, &#x0126;ujjat",
     "Razza\xCC\x84qi\xCC\x84, ujjat", 1, "no MARC-8 form"},
    {3, "670", "b", "t.p. (&#x0126;ujjat Razza\xCC\x84qi\xCC\x84) p. 4 of cover (Hojjat Razzaghi [in rom.])",
     "t.p. (ujjat Razza\xCC\x84qi\xCC\x84) p. 4 of cover (Hojjat Razzaghi [in rom.])", 1, "no MARC-8 form"},
    {12, "430", "a", "Nung t&#x02bf;ien chi pen chien she ts&#x02bf;ung shu",
     "Nung tien chi pen chien she tsung shu", 1, "no MARC-8 form"},
    {28, "450", "a", "Concertos (Yang ch&#x02bf;in)",
     "Concertos (Yang chin)", 1, "no MARC-8 form"},
    {28, "450", "a", "Concertos (Yang ch&#x02bf;in with orchestra)",
     "Concertos (Yang chin with orchestra)", 1, "no MARC-8 form"},
    {36, "450", "a", "Erh hu and yang ch&#x02bf;in music",
     "Erh hu and yang chin music", 1, "no MARC-8 form"},
    {65, "880", "a", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xEB\xB2\x88\xEC\x97\xAD. \xE4\xB8\xAD\xE8\x8F\xAF\xE4\xBA\xBA\xE6\xB0\x91\xE5\x85\xB1\xE5\x92\x8C\xE5\x9C\x8B\xE3\x80\x82\xE3\x82\xAB\xE3\x82\xBF\xE3\x82\xAB\xE3\x83\x8A\xEF\xBC\x88\xE5\x85\xA8\xEF\xBC\x89",
     ". \xE4\xB8\xAD\xE8\x8F\xAF\xE4\xBA\xBA\xE6\xB0\x91\xE5\x85\xB1\xE5\x92\x8C\xE5\x9C\x8B\xE3\x80\x82\xE3\x82\xAB\xE3\x82\xBF\xE3\x82\xAB\xE3\x83\x8A\xEF\xBC\x88\xE5\x85\xA8\xEF\xBC\x89", 1, "Hangul"},
};

// yaz's MARC-8 read back by the record object: what yaz dropped, and the
// ligature halves it writes for the double breve, which the record object
// reads as the half marks U+FE20 and U+FE21.
const ExpectedDifference kExpectedReadBack[] = {
    {2, "100", "a", "A\xCC\x84rmi\xCC\x84n, Musin",
     "A\xCC\x84rmi\xCC\x84n, Mu\xC4\xA7sin", 1, "no MARC-8 form"},
    {2, "670", "b", "t.p. (Musin A\xCC\x84rmi\xCC\x84n) p. 4 of cover (Mohsen Armin [in rom.])",
     "t.p. (Mu\xC4\xA7sin A\xCC\x84rmi\xCC\x84n) p. 4 of cover (Mohsen Armin [in rom.])", 1, "no MARC-8 form"},
    {3, "100", "a", "Razza\xCC\x84qi\xCC\x84, ujjat",
     "Razza\xCC\x84qi\xCC\x84, \xC4\xA6ujjat", 1, "no MARC-8 form"},
    {3, "670", "b", "t.p. (ujjat Razza\xCC\x84qi\xCC\x84) p. 4 of cover (Hojjat Razzaghi [in rom.])",
     "t.p. (\xC4\xA6ujjat Razza\xCC\x84qi\xCC\x84) p. 4 of cover (Hojjat Razzaghi [in rom.])", 1, "no MARC-8 form"},
    {12, "430", "a", "Nung tien chi pen chien she tsung shu",
     "Nung t\xCA\xBFien chi pen chien she ts\xCA\xBFung shu", 1, "no MARC-8 form"},
    {28, "450", "a", "Concertos (Yang chin)",
     "Concertos (Yang ch\xCA\xBFin)", 1, "no MARC-8 form"},
    {28, "450", "a", "Concertos (Yang chin with orchestra)",
     "Concertos (Yang ch\xCA\xBFin with orchestra)", 1, "no MARC-8 form"},
    {36, "450", "a", "Erh hu and yang chin music",
     "Erh hu and yang ch\xCA\xBFin music", 1, "no MARC-8 form"},
    {63, "028", "b", "Aprelevskii\xCC\x86 zavod pami\xEF\xB8\xA0" "a\xEF\xB8\xA1ti 1905 g.",
     "Aprelevskii\xCC\x86 zavod pami\xCD\xA1" "ati 1905 g.", 4, "double breve"},
    {63, "050", "a", "Aprelevskii\xCC\x86 zavod pami\xEF\xB8\xA0" "a\xEF\xB8\xA1ti 1905 g. 9162V--9163V",
     "Aprelevskii\xCC\x86 zavod pami\xCD\xA1" "ati 1905 g. 9162V--9163V", 1, "double breve"},
    {63, "245", "a", "Arii\xEF\xB8\xA0" "a\xEF\xB8\xA1 Orfei\xEF\xB8\xA0" "a\xEF\xB8\xA1",
     "Arii\xCD\xA1" "a Orfei\xCD\xA1" "a", 1, "double breve"},
    {63, "245", "b", "iz 3 akta op. Orfei\xCC\x86 : muz. Kh. Gli\xEF\xB8\xA0u\xEF\xB8\xA1ka.",
     "iz 3 akta op. Orfei\xCC\x86 : muz. Kh. Gli\xCD\xA1uka.", 1, "double breve"},
    {63, "260", "b", "Aprelevskii\xCC\x86 zavod pami\xEF\xB8\xA0" "a\xEF\xB8\xA1ti 1905 g.,",
     "Aprelevskii\xCC\x86 zavod pami\xCD\xA1" "ati 1905 g.,", 1, "double breve"},
    {63, "500", "a", "Aprelevskii\xCC\x86 zavod pami\xEF\xB8\xA0" "a\xEF\xB8\xA1ti 1905 g.: 9162V (matrix G-2665) (1st side), 9163V (matrix G-2666) (2nd side).",
     "Aprelevskii\xCC\x86 zavod pami\xCD\xA1" "ati 1905 g.: 9162V (matrix G-2665) (1st side), 9163V (matrix G-2666) (2nd side).", 1, "double breve"},
    {63, "710", "a", "Moskovskai\xEF\xB8\xA0" "a\xEF\xB8\xA1 gosudarstvennai\xEF\xB8\xA0" "a\xEF\xB8\xA1 filarmonii\xEF\xB8\xA0" "a\xEF\xB8\xA1.",
     "Moskovskai\xCD\xA1" "a gosudarstvennai\xCD\xA1" "a filarmonii\xCD\xA1" "a.", 1, "double breve"},
    {63, "991", "h", "Aprelevskii\xCC\x86 zavod pami\xEF\xB8\xA0" "a\xEF\xB8\xA1ti 1905 g. 9162V--9163V",
     "Aprelevskii\xCC\x86 zavod pami\xCD\xA1" "ati 1905 g. 9162V--9163V", 1, "double breve"},
};

TEST_F(PeerRecords, Utf8RecordsInMarc8AgreeWithYaz) {
  if (!testing::HaveCommand("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump not installed";
  const testing::TempDir dir;
  const auto held = HeldUtf8Records();
  const std::string path = WriteRecords(dir, held);
  const auto theirs = SplitRecords(
      RunCommand("yaz-marcdump -f UTF-8 -t MARC-8 -l 9=32 -i marc -o marc '" + path + "' 2>/dev/null"));
  std::vector<Difference> differences;
  Compare("yaz", OurMarc8Records(held), FieldsOf(theirs), differences);
  EXPECT_EQ(differences, ExpectedFor("yaz", kExpectedInMarc8));
}

TEST_F(PeerRecords, Utf8RecordsInMarc8AgreeWithMarcCharset) {
  if (!testing::HaveCommand("yaz-marcdump") || !HaveMarcCharset()) GTEST_SKIP() << "yaz or MARC::Charset missing";
  // MARC::Charset chooses its escapes otherwise (it keeps a script's set over
  // blanks and digits, writes extended Cyrillic into G1, writes alpha as a
  // Greek symbol), so both MARC-8 texts are compared as MARC::Charset reads
  // them back.
  const auto held = HeldUtf8Records();
  const auto theirs = MarcCharsetFields(FieldsOf(held), UTF8_TO_MARC8_PERL);
  std::vector<Difference> differences;
  Compare("MARC::Charset", MarcCharsetFields(OurMarc8Records(held), MARC8_TO_UTF8_PERL),
          MarcCharsetFields(theirs, MARC8_TO_UTF8_PERL), differences);
  EXPECT_EQ(differences, ExpectedFor("MARC::Charset", kExpectedMarcCharsetText));
}

TEST_F(PeerRecords, YazMarc8ReadsBackAsTheOriginalText) {
  if (!testing::HaveCommand("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump not installed";
  const testing::TempDir dir;
  const auto held = HeldUtf8Records();
  const std::string path = WriteRecords(dir, held);
  const auto theirs = SplitRecords(
      RunCommand("yaz-marcdump -f UTF-8 -t MARC-8 -l 9=32 -i marc -o marc '" + path + "' 2>/dev/null"));
  std::vector<Difference> differences;
  Compare("yaz read back", OurRecords(theirs), FieldsOf(held), differences);
  EXPECT_EQ(differences, ExpectedFor("yaz read back", kExpectedReadBack));
}


// The double inverted breve over two letters, as MARC-8 holds it and the
// record object reads it back: the first half mark behind the first letter,
// the second behind the second (here always an ASCII letter).
std::string WithLigatureHalves(const std::string& text) {
  std::string out;
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (text.compare(p, 2, "\xCD\xA1") == 0 && p + 2 < text.size()) {
      out += "\xEF\xB8\xA0";
      out += text[p + 2];
      out += "\xEF\xB8\xA1";
      p += 2;
    } else {
      out += text[p];
    }
  }
  return out;
}

// Our own MARC-8 read back by the record object gives every record as it was,
// but for the double inverted breve, which comes back as its two halves.
TEST_F(PeerRecords, Utf8RecordsGoToMarc8AndBackUnchanged) {
  if (!testing::HaveCommand("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump not installed";
  Utf8MarcRecordClass record;
  int records = 0;
  for (const std::string& raw : HeldUtf8Records()) {
    record.SetCharacterSetOut("U");
    record.SetMarcRecordIn(raw);
    const std::string before = record.MarcRecordOut();
    record.SetCharacterSetOut("M");
    EXPECT_EQ(record.Leader().substr(9, 1), " ");
    record.SetCharacterSetOut("U");
    std::vector<std::string> want;
    std::vector<std::string> got;
    for (const RawField& field : IsoFields(before)) {
      if (field.tag != "066") want.push_back(field.tag + WithLigatureHalves(field.body));
    }
    for (const RawField& field : IsoFields(record.MarcRecordOut())) got.push_back(field.tag + field.body);
    EXPECT_EQ(got, want) << "record " << records;
    ++records;
  }
  EXPECT_EQ(records, 68);
}


// Single texts, in a field other than 880, through the record object and the
// two peers.

std::string OursInUtf8(const std::string& marc8) {
  Utf8MarcRecordClass record;
  return testing::OursInUtf8(record, marc8);
}

std::string OursInMarc8(const std::string& utf8) {
  Utf8MarcRecordClass record;
  return testing::OursInMarc8(record, utf8);
}

// The combining marks of the other scripts' sets, read outside 880 fields:
// each behind the letter it stands in front of.
const std::vector<std::string> kMarksOfOtherSets = {
    "\x1B(S\x22" "a\x1B(B",      // Greek acute, alpha
    "\x1B(S&\x22" "a\x1B(B",     // Greek rough breathing and acute, alpha
    "\x1B(2Cq\x1B(B",            // Hebrew tsere, samekh
    "\x1B(3pc\x1B(B",            // Arabic kasra, kaf
    "x\xE2\x1B(Sa\x1B(B",        // a Latin acute in front of the escape into Greek
};

TEST_F(PeerRecords, MarksOfEverySetFollowTheirLetterAsYazReadsThem) {
  if (!testing::HaveCommand("yaz-iconv")) GTEST_SKIP() << "yaz-iconv not installed";
  const auto theirs = testing::YazIconvTexts(kMarksOfOtherSets, "marc8", "utf8");
  ASSERT_EQ(theirs.size(), kMarksOfOtherSets.size());
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(OursInUtf8(kMarksOfOtherSets[i]), theirs[i]);
  }
}

TEST_F(PeerRecords, MarksOfEverySetFollowTheirLetterAsMarcCharsetReadsThem) {
  if (!HaveMarcCharset()) GTEST_SKIP() << "MARC::Charset not installed";
  const auto theirs = testing::MarcCharsetTexts(kMarksOfOtherSets, MARC8_TO_UTF8_PERL);
  ASSERT_EQ(theirs.size(), kMarksOfOtherSets.size());
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(OursInUtf8(kMarksOfOtherSets[i]), theirs[i]);
  }
}

// Characters with a MARC-8 form other than one position of a set: the marks
// over two letters, written as their halves, and the Greek letters with tonos
// or dialytika, written decomposed. yaz is given the decomposed forms, which
// it alone writes.
struct WrittenText {
  std::string ours;
  std::string yaz;
};

const std::vector<WrittenText> kMarc8Forms = {
    {"pami\xCD\xA1" "ati", "pami\xCD\xA1" "ati"},
    {"i\xCD\xA1" "a\xCC\x81", "i\xCD\xA1" "a\xCC\x81"},
    {"i\xCC\x81\xCD\xA1" "a", "i\xCC\x81\xCD\xA1" "a"},
    {"i\xCD\xA1\xD0\xB1", "i\xCD\xA1\xD0\xB1"},
    {"t\xCD\xA0s", "t\xCD\xA0s"},
    {"\xCE\x86\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1", "\xCE\x91\xCC\x81\xCE\xB8\xCE\xB7\xCC\x81\xCE\xBD\xCE\xB1"},
    {"\xCE\x90 \xCE\xB0 \xCF\x8A \xCE\xAB", "\xCE\xB9\xCC\x88\xCC\x81 \xCF\x85\xCC\x88\xCC\x81 \xCE\xB9\xCC\x88 \xCE\xA5\xCC\x88"},
    {"\xCE\x88\xCE\x89\xCE\x8A\xCE\x8C\xCE\x8E\xCE\x8F",
     "\xCE\x95\xCC\x81\xCE\x97\xCC\x81\xCE\x99\xCC\x81\xCE\x9F\xCC\x81\xCE\xA5\xCC\x81\xCE\xA9\xCC\x81"},
    {"\xCE\xAA \xCE\xAD\xCE\xAF\xCF\x8C\xCF\x8D\xCF\x8E \xCF\x8B",
     "\xCE\x99\xCC\x88 \xCE\xB5\xCC\x81\xCE\xB9\xCC\x81\xCE\xBF\xCC\x81\xCF\x85\xCC\x81\xCF\x89\xCC\x81 \xCF\x85\xCC\x88"},
};

TEST_F(PeerRecords, CharactersWithAMarc8FormAsYazWritesThem) {
  if (!testing::HaveCommand("yaz-iconv")) GTEST_SKIP() << "yaz-iconv not installed";
  std::vector<std::string> texts;
  for (const WrittenText& text : kMarc8Forms) texts.push_back(text.yaz);
  const auto theirs = testing::YazIconvTexts(texts, "utf8", "marc8");
  ASSERT_EQ(theirs.size(), kMarc8Forms.size());
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(OursInMarc8(kMarc8Forms[i].ours), theirs[i]);
  }
}

// MARC::Charset writes Greek with other escapes; both MARC-8 texts read back
// alike by it, as the text itself (it reads the ligature halves as the mark
// over both letters).
TEST_F(PeerRecords, CharactersWithAMarc8FormReadBackByMarcCharset) {
  if (!HaveMarcCharset()) GTEST_SKIP() << "MARC::Charset not installed";
  std::vector<std::string> ours;
  std::vector<std::string> decomposed;
  for (const WrittenText& text : kMarc8Forms) {
    ours.push_back(OursInMarc8(text.ours));
    decomposed.push_back(text.yaz);
  }
  const auto theirs = testing::MarcCharsetTexts(decomposed, UTF8_TO_MARC8_PERL);
  const auto ours_read = testing::MarcCharsetTexts(ours, MARC8_TO_UTF8_PERL);
  const auto theirs_read = testing::MarcCharsetTexts(theirs, MARC8_TO_UTF8_PERL);
  ASSERT_EQ(ours_read.size(), kMarc8Forms.size());
  ASSERT_EQ(theirs_read.size(), kMarc8Forms.size());
  for (std::size_t i = 0; i < kMarc8Forms.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ours_read[i], theirs_read[i]);
    EXPECT_EQ(ours_read[i], decomposed[i]);
  }
}

// A stray escape in UTF-8 data goes to MARC-8 as its reference: the peers
// read the text after it as Basic Latin, and the record object reads the
// escape back.
TEST_F(PeerRecords, AStrayEscapeLeavesTheSetAsItIs) {
  const std::string utf8 = "a\x1B(Nb";
  const std::string marc8 = OursInMarc8(utf8);
  EXPECT_EQ(marc8, "a&#x001b;(Nb");
  EXPECT_EQ(OursInUtf8(marc8), utf8);
  if (testing::HaveCommand("yaz-iconv")) {
    EXPECT_EQ(testing::YazIconvTexts({marc8}, "marc8", "utf8"), std::vector<std::string>{marc8});
  }
  if (HaveMarcCharset()) {
    EXPECT_EQ(testing::MarcCharsetTexts({marc8}, MARC8_TO_UTF8_PERL), std::vector<std::string>{marc8});
  }
}

}  // namespace
}  // namespace marc
