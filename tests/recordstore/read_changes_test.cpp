// The README's table of what a read changes in a record ("What a read
// changes"), held to the library. Each row of the table is written out here
// word for word beside its check, which reads a record with the row's case,
// writes it, and checks the change the row names and each setting the row
// says turns it off, or that the change stays under every setting where the
// row says "always". A row added to the table or changed without its check
// here fails, and so does a check whose row is gone. The README's code of the
// most faithful round trip is held alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "record_builder.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "xmlout/xml_schemas.h"

namespace marc {
namespace {

using marc::testing::BuildRecord;
using marc::testing::TestField;

constexpr const char* kUtf8Leader = "00000nam a2200000 a 4500";
constexpr const char* kMarc8Leader = "00000nam  2200000 a 4500";
constexpr const char* kHoldingsLeader = "00000nx  a2200000 a 4500";
const std::string k008 = "240101s2024    xx            000 0 eng d";

// The README's lines from its heading `heading` up to the next heading (a
// "#" in a block of code, as of "#include", is none).
std::vector<std::string> ReadmeSection(const std::string& heading) {
  std::istringstream readme(testing::ReadFileBytes(testing::TestsSourceDir().parent_path() / "README.md"));
  std::vector<std::string> lines;
  bool inside = false;
  bool in_code = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("```")) in_code = !in_code;
    if (!in_code && line.starts_with("#")) inside = line == heading;
    if (inside) lines.push_back(line);
  }
  return lines;
}

// The rows of the section's table, its heading row and the rule under it
// left out.
std::vector<std::string> ReadmeTableRows() {
  std::vector<std::string> rows;
  for (const std::string& line : ReadmeSection("### What a read changes")) {
    if (line.starts_with("|")) rows.push_back(line);
  }
  if (rows.size() >= 2) rows.erase(rows.begin(), rows.begin() + 2);
  return rows;
}

// The fields of an ISO 2709 record, found by its directory alone: a control
// field as its tag, a blank and its text; a data field as its tag, a blank,
// its two indicators and its subfields, each delimiter shown as "$".
std::vector<std::string> WrittenFields(const std::string& record) {
  std::vector<std::string> fields;
  if (record.size() < 24) return fields;
  const std::size_t base = std::stoul(record.substr(12, 5));
  for (std::size_t entry = 24; entry + 12 < base; entry += 12) {
    const std::size_t length = std::stoul(record.substr(entry + 3, 4));
    const std::size_t start = std::stoul(record.substr(entry + 7, 5));
    std::string text = record.substr(base + start, length - 1);
    std::replace(text.begin(), text.end(), '\x1F', '$');
    fields.push_back(record.substr(entry, 3) + " " + text);
  }
  return fields;
}

using SetUp = std::function<void(Utf8MarcRecordClass&)>;

// What a read of `record` under `set_up` gives when written again.
struct Read {
  std::string error;                // IsMarcErrorText after the read
  std::string written;              // MarcRecordOut
  std::vector<std::string> fields;  // WrittenFields of it
  std::string marcxml;              // XMLRecordOut(0)
};

Read ReadUnder(const std::string& record, const SetUp& set_up = {}) {
  Utf8MarcRecordClass object;
  if (set_up) set_up(object);
  object.SetMarcRecordIn(record);
  Read read;
  read.error = object.IsMarcErrorText();
  read.written = object.MarcRecordOut();
  read.fields = WrittenFields(read.written);
  read.marcxml = object.XMLRecordOut(0);
  return read;
}

// The calls of the README's faithful round trip, in its order, each as the
// README writes it (`set` the set the record is in) with what it does here.
struct FaithfulCall {
  const char* call;
  std::function<void(Utf8MarcRecordClass&, const char* set)> make;
};
const std::vector<FaithfulCall> kFaithfulCalls = {
    {"SetMakeNoChange(true)", [](Utf8MarcRecordClass& r, const char*) { r.SetMakeNoChange(true); }},
    {"SetForceInvalidIndicatorValues(false)",
     [](Utf8MarcRecordClass& r, const char*) { r.SetForceInvalidIndicatorValues(false); }},
    {"SetDisableUtf8Decomposition(true)",
     [](Utf8MarcRecordClass& r, const char*) { r.SetDisableUtf8Decomposition(true); }},
    {"SetRemoveDuplicative035Fields(false)",
     [](Utf8MarcRecordClass& r, const char*) { r.SetRemoveDuplicative035Fields(false); }},
    {"SetCharacterSetIn(set)", [](Utf8MarcRecordClass& r, const char* set) { r.SetCharacterSetIn(set); }},
    {"SetCharacterSetOut(set)", [](Utf8MarcRecordClass& r, const char* set) { r.SetCharacterSetOut(set); }},
};

// The faithful round trip's settings, for a record in `set`.
SetUp Faithful(const char* set) {
  return [set](Utf8MarcRecordClass& record) {
    for (const FaithfulCall& c : kFaithfulCalls) c.make(record, set);
  };
}

// What "always" means: the change is made with the defaults and under every
// setting the table names at once.
void ExpectAlways(const std::string& record, const char* set, const std::vector<std::string>& want) {
  EXPECT_EQ(ReadUnder(record).fields, want) << "with the defaults";
  EXPECT_EQ(ReadUnder(record, Faithful(set)).fields, want) << "under the faithful round trip's settings";
}

void WriteSettingsFile(const testing::TempSettingsFolder& settings, const char* file, const char* lines) {
  testing::WriteFileBytes(settings.path() / file, lines);
}

// The written fields of `record` read while the sibling tool's settings
// switch the decomposition off.
std::vector<std::string> FieldsWithDecompositionBypassed(const std::string& record) {
  testing::TempSettingsFolder settings;
  WriteSettingsFile(settings, "Quillbeck.INI", "[Preferences]\r\nBypassAutoDecompose=TRUE\r\n");
  return ReadUnder(record).fields;
}

// --- The checks of the rows ---

void SubfieldOrder() {
  const std::string record = BuildRecord(
      kUtf8Leader, {{"001", "ocm1"},
                    {"040", "  \x1F" "aDLC\x1F" "beng\x1F" "erda\x1F" "cDLC\x1F" "dOCLC"},
                    {"650", " 0\x1F" "aTopic\x1F" "0http://id.loc.gov/x\x1F" "2fast"},
                    {"830", " 0\x1F" "aSeries\x1F" "x1234-5678\x1F" "v1"}});
  const std::vector<std::string> as_they_came = {"001 ocm1", "040   $aDLC$beng$erda$cDLC$dOCLC",
                                                 "650  0$aTopic$0http://id.loc.gov/x$2fast",
                                                 "830  0$aSeries$x1234-5678$v1"};
  EXPECT_EQ(ReadUnder(record).fields,
            (std::vector<std::string>{"001 ocm1", "040   $aDLC$beng$cDLC$erda$dOCLC",
                                      "650  0$aTopic$2fast$0http://id.loc.gov/x",
                                      "830  0$aSeries$v1$x1234-5678"}));
  EXPECT_EQ(ReadUnder(record, [](Utf8MarcRecordClass& r) { r.SetTestSubfieldOrder(false); }).fields,
            as_they_came)
      << "SetTestSubfieldOrder(false)";
  EXPECT_EQ(ReadUnder(record, [](Utf8MarcRecordClass& r) { r.SetIgnoreSfdOrder(true); }).fields, as_they_came)
      << "SetIgnoreSfdOrder(true)";
  EXPECT_EQ(ReadUnder(record, [](Utf8MarcRecordClass& r) { r.SetMakeNoChange(true); }).fields, as_they_came)
      << "SetMakeNoChange(true)";
}

void LetterTagsLast() {
  const std::string record = BuildRecord(kUtf8Leader, {{"001", "ocm1"},
                                                       {"CAT", "  \x1F" "aLOAD"},
                                                       {"245", "10\x1F" "aTitle"},
                                                       {"100", "1 \x1F" "aName"}});
  EXPECT_EQ(ReadUnder(record).fields,
            (std::vector<std::string>{"001 ocm1", "245 10$aTitle", "100 1 $aName", "CAT   $aLOAD"}));
  const std::vector<std::string> as_they_came = {"001 ocm1", "CAT   $aLOAD", "245 10$aTitle", "100 1 $aName"};
  EXPECT_EQ(ReadUnder(record, [](Utf8MarcRecordClass& r) { r.SetTestFieldOrder(false); }).fields, as_they_came)
      << "SetTestFieldOrder(false)";
  EXPECT_EQ(ReadUnder(record, [](Utf8MarcRecordClass& r) { r.SetMakeNoChange(true); }).fields, as_they_came)
      << "SetMakeNoChange(true)";
}

void InvalidIndicators() {
  const std::string record =
      BuildRecord(kUtf8Leader, {{"001", "ocm1"}, {"019", "x \x1F" "a123"}, {"856", "4o\x1F" "uhttp://x.org"}});
  EXPECT_EQ(ReadUnder(record).fields,
            (std::vector<std::string>{"001 ocm1", "019   $a123", "856 4 $uhttp://x.org"}));
  EXPECT_EQ(ReadUnder(record, [](Utf8MarcRecordClass& r) { r.SetForceInvalidIndicatorValues(false); }).fields,
            (std::vector<std::string>{"001 ocm1", "019 x $a123", "856 4o$uhttp://x.org"}));
}

void EmptySubfields() {
  const std::string record = BuildRecord(
      kUtf8Leader,
      {{"001", "ocm1"},
       {"500", "  \x1F" "a\x1F" "bfirst empty"},
       {"CAT", "  \x1F" "aLOAD\x1F" "b\x1F" "c2024"}});
  ExpectAlways(record, "U", {"001 ocm1", "500   $a$bfirst empty", "CAT   $aLOAD$c2024"});
}

void BlanksTrimmed() {
  // The blank before U+0306 is the breve's base: a spacing breve.
  const std::string record = BuildRecord(kUtf8Leader, {{"001", "   11224466 "},
                                                       {"010", "  \x1F" "a   85000001 "},
                                                       {"500", "  \x1F" "a  Note.  "},
                                                       {"500", "  \x1F" "a  \xCC\x86" "x  "}});
  ExpectAlways(record, "U",
               {"001    11224466 ", "010   $a   85000001 ", "500   $aNote.", "500   $a \xCC\x86" "x"});
}

void Utf8Leader09() {
  std::string leader = kUtf8Leader;
  leader[9] = ' ';
  const std::string record =
      BuildRecord(leader, {{"001", "ocm1"}, {"245", "10\x1F" "aM\xC3\xA4kel\xC3\xA4"}});
  const Read read = ReadUnder(record);
  EXPECT_EQ(read.fields, (std::vector<std::string>{"001 ocm1", "245 10$aMa\xCC\x88kela\xCC\x88"}));
  EXPECT_EQ(read.written.substr(9, 1), "a");
  const Read faithful = ReadUnder(record, Faithful("U"));
  EXPECT_EQ(faithful.fields, (std::vector<std::string>{"001 ocm1", "245 10$aM\xC3\xA4kel\xC3\xA4"}))
      << "under the faithful round trip's settings";
  EXPECT_EQ(faithful.written.substr(9, 1), "a") << "under the faithful round trip's settings";
}

void Decomposition() {
  const std::string record = BuildRecord(
      kUtf8Leader,
      {{"001", "ocm1"},
       {"245", "10\x1F" "aM\xC3\xA4kel\xC3\xA4 Stra\xC3\x9F" "e \xE2\x80\x9C" "1\xE2\x80\x9D"}});
  EXPECT_EQ(ReadUnder(record).fields,
            (std::vector<std::string>{"001 ocm1", "245 10$aMa\xCC\x88kela\xCC\x88 Strasse \"1\""}));
  const std::vector<std::string> as_it_came = {
      "001 ocm1", "245 10$aM\xC3\xA4kel\xC3\xA4 Stra\xC3\x9F" "e \xE2\x80\x9C" "1\xE2\x80\x9D"};
  EXPECT_EQ(ReadUnder(record, [](Utf8MarcRecordClass& r) { r.SetDisableUtf8Decomposition(true); }).fields,
            as_it_came)
      << "SetDisableUtf8Decomposition(true)";
  EXPECT_EQ(FieldsWithDecompositionBypassed(record), as_it_came) << "BypassAutoDecompose=TRUE";
}

void RightHalfRing() {
  const std::string record = BuildRecord(kUtf8Leader, {{"001", "ocm1"}, {"245", "10\x1F" "aAlif (\xCA\xBE)"}});
  const std::vector<std::string> want = {"001 ocm1", "245 10$aAlif (\xCA\xBC)"};
  ExpectAlways(record, "U", want);
  EXPECT_EQ(FieldsWithDecompositionBypassed(record), want) << "BypassAutoDecompose=TRUE";
}

void Duplicate035() {
  const std::string record = BuildRecord(
      kUtf8Leader, {{"001", "ocm1"}, {"035", "  \x1F" "aocm1"}, {"035", "  \x1F" "a(OCoLC)1"}});
  EXPECT_EQ(ReadUnder(record).fields, (std::vector<std::string>{"001 ocm1", "035   $a(OCoLC)1"}));
  const std::vector<std::string> every_035 = {"001 ocm1", "035   $aocm1", "035   $a(OCoLC)1"};
  EXPECT_EQ(ReadUnder(record, [](Utf8MarcRecordClass& r) { r.SetRemoveDuplicative035Fields(false); }).fields,
            every_035)
      << "SetRemoveDuplicative035Fields(false)";
  testing::TempSettingsFolder settings;
  WriteSettingsFile(settings, "MarcRecordClass.INI", "[Booleans]\r\nRemoveDuplicate035Fields=False\r\n");
  EXPECT_EQ(ReadUnder(record).fields, every_035) << "RemoveDuplicate035Fields=False";
}

// "Mir" in MARC-8's basic Cyrillic, which the 066 names, and "Müller".
const std::string kMarc8With066 = BuildRecord(
    kMarc8Leader, {{"001", "ocm2"},
                   {"066", "  \x1F" "c(N"},
                   {"245", "10\x1F" "a\x1B(NmIR\x1B(B /\x1F" "cM\xE8uller."}});

void Marc8066() {
  const Read utf8 = ReadUnder(kMarc8With066);
  EXPECT_EQ(utf8.fields, (std::vector<std::string>{
                             "001 ocm2", "245 10$a\xD0\x9C\xD0\xB8\xD1\x80 /$cMu\xCC\x88ller."}));
  EXPECT_EQ(utf8.written.substr(9, 1), "a");
  const Read marc8 = ReadUnder(kMarc8With066, [](Utf8MarcRecordClass& r) { r.SetCharacterSetOut("M"); });
  EXPECT_EQ(marc8.fields, (std::vector<std::string>{"001 ocm2", "066   $c(N",
                                                    "245 10$a\x1B(NmIR\x1B(B /$cM\xE8uller."}))
      << "SetCharacterSetOut(\"M\")";
  EXPECT_EQ(marc8.written.substr(9, 1), " ");
  // MARCXML is written in UTF-8, without the 066, from either.
  for (const Read& read : {utf8, marc8}) {
    EXPECT_EQ(read.marcxml.find("tag=\"066\""), std::string::npos);
    EXPECT_NE(read.marcxml.find("<marc:subfield code=\"a\">\xD0\x9C\xD0\xB8\xD1\x80 /</marc:subfield>"),
              std::string::npos);
  }
}

void FieldPastTheLimit() {
  std::string title = "10\x1F" "a";
  for (int letter = 0; letter < 3400; ++letter) title += "\xE2" "e";  // e with an acute, MARC-8
  const std::string record = BuildRecord(kMarc8Leader, {{"001", "ocm3"}, {"245", title}});
  const Read utf8 = ReadUnder(record);
  EXPECT_EQ(utf8.error,
            "Record could not be read: Field 245 would be 10205 octets long in character set U; "
            "a field holds at most 9999");
  EXPECT_EQ(utf8.written, "");
  const Read marc8 = ReadUnder(record, [](Utf8MarcRecordClass& r) { r.SetCharacterSetOut("M"); });
  EXPECT_EQ(marc8.error, "") << "SetCharacterSetOut(\"M\")";
  std::string kept = "245 10$a";
  for (int letter = 0; letter < 3400; ++letter) kept += "\xE2" "e";
  EXPECT_EQ(marc8.fields, (std::vector<std::string>{"001 ocm3", kept}));
}

void Fixed008Length() {
  ExpectAlways(BuildRecord(kUtf8Leader, {{"001", "ocm1"}, {"008", "240101s2024    xx"}}), "U",
               {"001 ocm1", "008 240101s2024    xx                       "});
  ExpectAlways(BuildRecord(kUtf8Leader, {{"001", "ocm1"}, {"008", k008 + "12345"}}), "U",
               {"001 ocm1", "008 " + k008});
  ExpectAlways(BuildRecord(kHoldingsLeader, {{"001", "ocm1"}, {"008", "2401010u    8   4001uu   0"}}), "U",
               {"001 ocm1", "008 2401010u    8   4001uu   0      "});
  ExpectAlways(BuildRecord("00000nw  a2200000n  4500", {{"001", "ocm1"}, {"008", "910215acaaaaaa"}}), "U",
               {"001 ocm1", "008 910215acaaaaaa"});
  ExpectAlways(BuildRecord("00000nq  a2200000n  4500", {{"001", "ocm1"}, {"008", "240101s2024    xx"}}), "U",
               {"001 ocm1", "008 240101s2024    "});
}

void MixedCaseTag() {
  const std::vector<TestField> fields = {
      {"001", "ocm1"}, {"245", "10\x1F" "aTitle"}, {"Cat", "  \x1F" "amixed"}};
  ExpectAlways(BuildRecord(kUtf8Leader, fields), "U", {"001 ocm1", "245 10$aTitle", "Cat   $amixed"});
  std::string error;
  const Read mixed = ReadUnder(BuildRecord(kUtf8Leader, fields));
  EXPECT_NE(mixed.marcxml.find("<marc:datafield tag=\"Cat\" ind1=\" \" ind2=\" \">"), std::string::npos);
  EXPECT_FALSE(testing::ValidatesAgainst(mixed.marcxml, testing::MarcXmlSchema(), error));
  // The same tag in one letter case is one the schema takes.
  const Read upper = ReadUnder(BuildRecord(kUtf8Leader, {fields[0], fields[1], {"CAT", "  \x1F" "amixed"}}));
  EXPECT_TRUE(testing::ValidatesAgainst(upper.marcxml, testing::MarcXmlSchema(), error)) << error;
}

// --- The table ---

struct Row {
  const char* name;
  std::string text;  // the README's row, word for word
  void (*check)();
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const std::vector<Row> kRows = {
    {"SubfieldOrder",
     "| Subfields are put in the built-in subfield order | 040 `$a$b$e$c$d` -> `$a$b$c$e$d`; 650 `$a$0$2` -> "
     "`$a$2$0`; 830 `$a$x$v` -> `$a$v$x` | `SetTestSubfieldOrder(false)`, `SetIgnoreSfdOrder(true)` or "
     "`SetMakeNoChange(true)` |",
     SubfieldOrder},
    {"LetterTagsLast",
     "| Fields tagged with letters file after the numeric tags, which stay as they came | `001 CAT 245` -> "
     "`001 245 CAT` | `SetTestFieldOrder(false)` or `SetMakeNoChange(true)` |",
     LetterTagsLast},
    {"InvalidIndicators",
     "| An indicator that is not a digit or a blank becomes a blank | 019 `x ` -> two blanks; 856 `4o` -> `4 ` "
     "| `SetForceInvalidIndicatorValues(false)` |",
     InvalidIndicators},
    {"EmptySubfields",
     "| An empty subfield after the first is not kept | CAT `$aLOAD$b$c2024` -> `$aLOAD$c2024` | always (the "
     "record rules ask for it) |",
     EmptySubfields},
    {"BlanksTrimmed",
     "| Blanks at both ends of a subfield are trimmed, except in the control fields and the 010 and a blank "
     "that carries a combining mark; no escape sequence of MARC-8 is left at a subfield's end to govern the next "
     "| 500 `$a  Note.  ` -> `$aNote.`; 500 `$a  `, U+0306, `x` -> `$a `, U+0306, `x` | always (the record rules "
     "ask for it) |",
     BlanksTrimmed},
    {"Utf8Leader09",
     "| A record whose leader/09 is blank but whose octets are well-formed UTF-8, with a character of several "
     "octets, is read as UTF-8, and every record held in UTF-8 is written with leader/09 `a` | `M\xC3\xA4kel\xC3\xA4`, "
     "leader/09 blank -> the same, leader/09 `a` | always (the record rules ask for it) |",
     Utf8Leader09},
    {"Decomposition",
     "| The precomposed letters of a UTF-8 record are split into letter and marks, and a few special "
     "characters get plain forms | `M\xC3\xA4kel\xC3\xA4` -> `Ma`, U+0308, `kela`, U+0308; `Stra\xC3\x9F" "e "
     "\xE2\x80\x9C" "1\xE2\x80\x9D` -> `Strasse \"1\"` | `SetDisableUtf8Decomposition(true)`, or "
     "`BypassAutoDecompose=TRUE` (see \"Settings files\") |",
     Decomposition},
    {"RightHalfRing",
     "| U+02BE becomes U+02BC in every record read as UTF-8, the decomposition on or off | `Alif (\xCA\xBE)` -> "
     "`Alif (\xCA\xBC)` | always (the record rules ask for it) |",
     RightHalfRing},
    {"Duplicate035",
     "| An 035 whose text is that of the 001 is removed | 001 `ocm1` with 035 `$aocm1` -> no such 035 | "
     "`SetRemoveDuplicative035Fields(false)`, or `RemoveDuplicate035Fields=False` (see \"Settings files\") |",
     Duplicate035},
    {"Marc8066",
     "| A MARC-8 record becomes UTF-8, and its 066 goes | 066 `$c(N` -> no 066 | `SetCharacterSetOut(\"M\")`: "
     "the record stays MARC-8 (`marc_convert --to marc8`, `marc_show --out M --form text`); MARCXML, always "
     "UTF-8, has no 066 |",
     Marc8066},
    {"FieldPastTheLimit",
     "| A MARC-8 record that UTF-8 would give a field past 9,999 octets is refused | a 245 of 3,400 letters "
     "with a mark: 10,205 octets in UTF-8, the reason in `IsMarcErrorText` | `SetCharacterSetOut(\"M\")`, as "
     "above |",
     FieldPastTheLimit},
    {"Fixed008Length",
     "| The 008 is cut or filled with blanks to the length of its record's format: 40 octets, 32 in a holdings "
     "record, 15 in a community-information record, 14 in a classification record | `240101s2024    xx` (17 "
     "octets) -> the same and 23 blanks; a classification record's `910215acaaaaaa` stays 14 octets | always "
     "(the record rules ask for it) |",
     Fixed008Length},
    {"MixedCaseTag",
     "| A tag mixing upper and lower case is kept, and the MARCXML schema refuses it | `Cat` stays `Cat`; "
     "`XMLRecordOut(0)` writes `tag=\"Cat\"` | always (the record rules ask for it) |",
     MixedCaseTag},
};

TEST(ReadChangesTable, EveryRowOfTheReadmeHasItsCheckAndEveryCheckItsRow) {
  const std::vector<std::string> readme = ReadmeTableRows();
  ASSERT_FALSE(readme.empty()) << "the README has no table under \"### What a read changes\"";
  for (const std::string& line : readme) {
    EXPECT_TRUE(std::ranges::any_of(kRows, [&line](const Row& row) { return row.text == line; }))
        << "a row of the README without its check here:\n" << line;
  }
  for (const Row& row : kRows) {
    EXPECT_TRUE(std::ranges::find(readme, row.text) != readme.end())
        << "a check whose row the README lacks (" << row.name << "):\n" << row.text;
  }
}

class ReadChanges : public ::testing::TestWithParam<Row> {
 protected:
  testing::TempSettingsFolder settings_;
};

TEST_P(ReadChanges, AsTheReadmeTableSays) { GetParam().check(); }

INSTANTIATE_TEST_SUITE_P(All, ReadChanges, ::testing::ValuesIn(kRows),
                         [](const auto& p) { return std::string(p.param.name); });

// The calls of the README's faithful round trip are those the checks above
// make, and a record with every case comes back as it came but for the
// changes the table says are made always.
TEST(ReadChangesTable, FaithfulRoundTripOfTheReadmeKeepsAllElse) {
  std::vector<std::string> readme_calls;
  bool inside = false;
  const std::regex call(R"(^\s*record\.(Set\w+\(\w*\));)");
  for (const std::string& line : ReadmeSection("### What a read changes")) {
    if (line.starts_with("// faithful_round_trip.cpp")) inside = true;
    if (inside && line.starts_with("```")) break;
    std::smatch match;
    if (!inside || !std::regex_search(line, match, call)) continue;
    if (match[1].str().starts_with("SetMarcRecordIn")) break;  // the settings come before the read
    readme_calls.push_back(match[1]);
  }
  std::vector<std::string> calls;
  for (const FaithfulCall& c : kFaithfulCalls) calls.emplace_back(c.call);
  EXPECT_EQ(readme_calls, calls);

  testing::TempSettingsFolder settings;
  const std::string utf8 = BuildRecord(
      kUtf8Leader, {{"001", "ocm1"},
                    {"008", k008},
                    {"035", "  \x1F" "aocm1"},
                    {"040", "  \x1F" "aDLC\x1F" "beng\x1F" "erda\x1F" "cDLC\x1F" "dOCLC"},
                    {"CAT", "  \x1F" "aLOAD\x1F" "b\x1F" "c2024"},
                    {"019", "x \x1F" "a123"},
                    {"245", "10\x1F" "aM\xC3\xA4kel\xC3\xA4 Stra\xC3\x9F" "e \xE2\x80\x9C" "1\xE2\x80\x9D :"
                            "\x1F" "bAlif (\xCA\xBE)"},
                    {"100", "1 \x1F" "aName "}});
  const std::string utf8_back = BuildRecord(
      kUtf8Leader, {{"001", "ocm1"},
                    {"008", k008},
                    {"035", "  \x1F" "aocm1"},
                    {"040", "  \x1F" "aDLC\x1F" "beng\x1F" "erda\x1F" "cDLC\x1F" "dOCLC"},
                    {"CAT", "  \x1F" "aLOAD\x1F" "c2024"},
                    {"019", "x \x1F" "a123"},
                    {"245", "10\x1F" "aM\xC3\xA4kel\xC3\xA4 Stra\xC3\x9F" "e \xE2\x80\x9C" "1\xE2\x80\x9D :"
                            "\x1F" "bAlif (\xCA\xBC)"},
                    {"100", "1 \x1F" "aName"}});
  const Read read = ReadUnder(utf8, Faithful("U"));
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.written, utf8_back);
  const Read marc8 = ReadUnder(kMarc8With066, Faithful("M"));
  EXPECT_EQ(marc8.error, "");
  EXPECT_EQ(marc8.written, kMarc8With066);
}

}  // namespace
}  // namespace marc
