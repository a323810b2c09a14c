// Form 0, MARCXML: the document line by line, what it leaves out, and the
// outside checks: MARC21slim.xsd and yaz-marcdump's MARCXML of the same
// record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml_test_support.h"

namespace marc {
namespace {

using testing::FixtureRecords;
using testing::kBibLeader;
using testing::XmlFormTest;
using testing::XmlNode;
using testing::XmlTestField;

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
    "<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/slim\"\r\n"
    "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "     xsi:schemaLocation=\"http://www.loc.gov/MARC21/slim "
    "http://www.loc.gov/standards/marcxml/schema/MARC21slim.xsd\">\r\n"
    "\t<marc:record>";
const std::string kTail = "\r\n\t</marc:record>\r\n</marc:collection>";

using MarcXmlForm = XmlFormTest;

TEST_F(MarcXmlForm, WholeDocumentOfASmallRecord) {
  Load(kBibLeader, {{"001", "12345"},
                    {"008", "920219s1993    caua   j      000 0 eng  "},
                    {"100", "1 $aSandburg, Carl,$d1878-1967."},
                    {"245", "10$aArithmetic & <poems> /$c\"Carl\" Sandburg's."}});
  EXPECT_EQ(record_.XMLRecordOut(0),
            kHead +
                "\r\n\t\t<marc:leader>00200nam a2200073 a 4500</marc:leader>"
                "\r\n\t\t<marc:controlfield tag=\"001\">12345</marc:controlfield>"
                "\r\n\t\t<marc:controlfield tag=\"008\">920219s1993    caua   j      000 0 eng  "
                "</marc:controlfield>"
                "\r\n\t\t<marc:datafield tag=\"100\" ind1=\"1\" ind2=\" \">"
                "\r\n\t\t\t<marc:subfield code=\"a\">Sandburg, Carl,</marc:subfield>"
                "\r\n\t\t\t<marc:subfield code=\"d\">1878-1967.</marc:subfield></marc:datafield>"
                "\r\n\t\t<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\">"
                "\r\n\t\t\t<marc:subfield code=\"a\">Arithmetic &amp; &lt;poems&gt; /</marc:subfield>"
                "\r\n\t\t\t<marc:subfield code=\"c\">&quot;Carl&quot; Sandburg&apos;s.</marc:subfield>"
                "</marc:datafield>" +
                kTail);
}

// An object that holds no record writes none, as MarcRecordOut writes none.
TEST_F(MarcXmlForm, EmptyRecordObject) {
  EXPECT_EQ(record_.MarcRecordOut(), "");
  EXPECT_EQ(record_.XMLRecordOut(0), "");
}

TEST_F(MarcXmlForm, LeftOut) {
  struct Case {
    const char* name;
    std::vector<XmlTestField> fields;
    const char* deleted_tag;  // "" for none
    const char* leader;       // as read: length and base address of the record built
    const char* want;
  };
  const Case kCases[] = {
      {"data field without subfields", {{"001", "1"}, {"500", "  "}}, "", "00055nam a2200049 a 4500",
       "\r\n\t\t<marc:controlfield tag=\"001\">1</marc:controlfield>"},
      {"deleted field", {{"001", "1"}, {"500", "  $aNote"}}, "500", "00061nam a2200049 a 4500",
       "\r\n\t\t<marc:controlfield tag=\"001\">1</marc:controlfield>"},
      {"deleted control field", {{"001", "1"}, {"003", "DLC"}}, "003", "00056nam a2200049 a 4500",
       "\r\n\t\t<marc:controlfield tag=\"001\">1</marc:controlfield>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Load(kBibLeader, c.fields);
    if (*c.deleted_tag != '\0') {
      ASSERT_TRUE(record_.FldFindFirst(c.deleted_tag, ""));
      record_.FldDelete();
    }
    EXPECT_EQ(record_.XMLRecordOut(0),
              kHead + "\r\n\t\t<marc:leader>" + c.leader + "</marc:leader>" + c.want + kTail);
  }
}

TEST_F(MarcXmlForm, FieldWhoseSubfieldsAreAllDeletedIsLeftOut) {
  Load(kBibLeader, {{"001", "1"}, {"500", "  $aOne$bTwo"}, {"504", "  $aKept"}});
  record_.FldFindFirst("500", "");
  record_.SfdFindFirst("a", "");
  record_.SfdDelete(false);
  record_.SfdFindFirst("b", "");
  record_.SfdDelete(false);
  const std::string document = record_.XMLRecordOut(0);
  EXPECT_EQ(document.find("tag=\"500\""), std::string::npos) << document;
  EXPECT_NE(document.find("tag=\"504\""), std::string::npos) << document;
  // One deleted subfield of several: only that one goes.
  Load(kBibLeader, {{"001", "1"}, {"500", "  $aOne$bTwo"}});
  record_.FldFindFirst("500", "");
  record_.SfdFindFirst("a", "");
  record_.SfdDelete(false);
  EXPECT_NE(record_.XMLRecordOut(0).find(
                "<marc:datafield tag=\"500\" ind1=\" \" ind2=\" \">\r\n\t\t\t"
                "<marc:subfield code=\"b\">Two</marc:subfield></marc:datafield>"),
            std::string::npos);
}

TEST_F(MarcXmlForm, EmptySubfieldKeepsItsField) {
  Load(kBibLeader, {{"001", "1"}, {"500", "  $aNote"}});
  record_.FldFindFirst("500", "");
  record_.SfdAdd("b", "");
  record_.SfdFindFirst("a", "");
  record_.SfdDelete(false);
  const std::string document = record_.XMLRecordOut(0);
  if (record_.FldFindFirst("500", "") && record_.SfdFindFirst("b", "")) {
    EXPECT_NE(document.find("<marc:subfield code=\"b\"></marc:subfield></marc:datafield>"),
              std::string::npos)
        << document;
  }
}

TEST_F(MarcXmlForm, LeaderAlwaysEndsInTheEntryMap) {
  Load(kBibLeader, {{"001", "1"}, {"245", "00$aTitle"}});
  record_.SetLeader("01234nam a2200049 a 9999");
  ASSERT_EQ(record_.Leader(), "01234nam a2200049 a 9999");
  EXPECT_NE(record_.XMLRecordOut(0).find("<marc:leader>01234nam a2200049 a 4500</marc:leader>"),
            std::string::npos);
}

TEST_F(MarcXmlForm, EscapedWhereTheRecordCouldBreakMarkup) {
  // Control field texts, tags, indicators and codes are escaped, and what XML
  // cannot hold is dropped.
  record_.SetForceInvalidIndicatorValues(false);
  Load(kBibLeader, {{"001", "<1&2>\x01"}, {"500", "\"&$<a<b$&&$\x02x"}});
  const std::string document = record_.XMLRecordOut(0);
  EXPECT_NE(document.find("<marc:controlfield tag=\"001\">&lt;1&amp;2&gt;</marc:controlfield>"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("<marc:datafield tag=\"500\" ind1=\"&quot;\" ind2=\"&amp;\">"
                          "\r\n\t\t\t<marc:subfield code=\"&lt;\">a&lt;b</marc:subfield>"
                          "\r\n\t\t\t<marc:subfield code=\"&amp;\">&amp;</marc:subfield>"
                          "\r\n\t\t\t<marc:subfield code=\"\">x</marc:subfield></marc:datafield>"),
            std::string::npos)
      << document;
}

// A delimiter followed straight by a character of several octets: the store
// keeps the character's first octet as the code and the rest as the start
// of the text. The whole character is written as the code, the text as the
// rest, as yaz writes it; nothing is lost.
TEST_F(MarcXmlForm, CodeThatBeginsACharacterOfSeveralOctetsIsWrittenWhole) {
  struct Case {
    const char* name;
    const char* field;
    const char* want;
  };
  const Case kCases[] = {
      {"Greek eta, two octets", "00$\xCE\xB7 x$bmore",
       "<marc:subfield code=\"\xCE\xB7\"> x</marc:subfield>"},
      {"nothing after it", "00$\xCE\xB7$bmore", "<marc:subfield code=\"\xCE\xB7\"></marc:subfield>"},
      {"three octets", "00$\xE2\x82\xACuro", "<marc:subfield code=\"\xE2\x82\xAC\">uro</marc:subfield>"},
      {"four octets", "00$\xF0\x9D\x84\x9E clef", "<marc:subfield code=\"\xF0\x9D\x84\x9E\"> clef</marc:subfield>"},
      {"a first octet the text does not complete: no code, the octet dropped", "00$\xCEx",
       "<marc:subfield code=\"\">x</marc:subfield>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Load(kBibLeader, {{"001", "1"}, {"245", "00$aTitle"}, {"500", c.field}});
    const std::string document = record_.XMLRecordOut(0);
    EXPECT_NE(document.find(c.want), std::string::npos) << document;
    EXPECT_TRUE(testing::IsWellFormed(document));
  }
}

TEST_F(MarcXmlForm, ValidatesAgainstTheSchemaForEveryFixtureRecord) {
  for (const auto& [file, raw] : FixtureRecords()) {
    record_.SetMarcRecordIn(raw);
    std::string error;
    EXPECT_TRUE(testing::ValidatesAgainst(record_.XMLRecordOut(0), testing::MarcXmlSchema(), error))
        << file << ": " << error;
  }
}

// The leader, control fields, tags, indicators, codes and texts of a parsed
// MARCXML record, one line each, whatever the prefix or layout.
std::vector<std::string> Contents(const XmlNode& root) {
  std::vector<std::string> lines;
  const XmlNode* record = &root;
  while (record->name != "record" && !record->children.empty()) record = &record->children.front();
  for (const XmlNode& n : record->children) {
    if (n.name == "leader") {
      lines.push_back("leader " + n.text);
    } else if (n.name == "controlfield") {
      lines.push_back(n.attributes.at("tag") + " " + n.text);
    } else if (n.name == "datafield") {
      std::string line = n.attributes.at("tag") + " [" + n.attributes.at("ind1") +
                         n.attributes.at("ind2") + "]";
      for (const XmlNode& s : n.children) line += " $" + s.attributes.at("code") + s.text;
      lines.push_back(line);
    }
  }
  return lines;
}

// Contents of yaz-marcdump's MARCXML of the ISO 2709 record `raw`; nothing,
// with a failure, when it cannot be parsed.
std::vector<std::string> YazContents(const std::string& raw) {
  const testing::TempDir dir;
  const auto path = dir.path() / "record.mrc";
  testing::WriteFileBytes(path, raw);
  const std::string yaz = testing::RunCommand("yaz-marcdump -i marc -o marcxml '" + path.string() + "'");
  XmlNode theirs;
  std::string error;
  EXPECT_TRUE(testing::ParseXml(yaz, theirs, error)) << error << yaz;
  return Contents(theirs);
}

TEST_F(MarcXmlForm, HoldsWhatYazWritesForTheSameRecord) {
  if (!testing::HaveCommand("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump not installed";
  int compared = 0;
  for (const auto& [file, raw] : FixtureRecords()) {
    // UTF-8 records here; the MARC-8 ones wait for the conversion below.
    if (raw.size() < 10 || raw[9] != 'a') continue;
    record_.SetMarcRecordIn(raw);
    // The record as the record object holds it (subfield texts trimmed, a
    // duplicative 035 dropped), written out and given to yaz.
    std::vector<std::string> want = YazContents(record_.MarcRecordOut());
    XmlNode ours;
    std::string error;
    ASSERT_TRUE(testing::ParseXml(record_.XMLRecordOut(0), ours, error)) << error;
    // Our leader is the record's as read; yaz's is the one just written, whose
    // length and base address were computed again for the trimmed texts.
    std::vector<std::string> got = Contents(ours);
    ASSERT_FALSE(want.empty()) << file;
    for (auto* contents : {&got, &want}) {
      ASSERT_GE(contents->front().size(), 7u + 24u);
      contents->front().replace(7, 5, "*****").replace(7 + 12, 5, "*****");
    }
    EXPECT_EQ(got, want) << file;
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

// Subfield texts without the blanks at their end, which the record store
// keeps for some subfields only.
void TrimSubfieldTexts(XmlNode& node) {
  if (node.name == "subfield") {
    const std::size_t last = node.text.find_last_not_of(' ');
    node.text.resize(last == std::string::npos ? 0 : last + 1);
  }
  for (XmlNode& child : node.children) TrimSubfieldTexts(child);
}

// yaz writes a code that begins a character of several octets as the whole
// character, as we do.
TEST_F(MarcXmlForm, CodeOfSeveralOctetsAsYazWritesIt) {
  if (!testing::HaveCommand("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump not installed";
  record_.SetIgnoreSfdOrder(true);
  const std::string raw = testing::BuildXmlTestRecord(
      kBibLeader, {{"001", "1"}, {"245", "10$aTitle"}, {"500", "  $aNote$\xCE\xB7 x$\xE2\x82\xACuro$bmore"}});
  Load(kBibLeader, {{"001", "1"}, {"245", "10$aTitle"}, {"500", "  $aNote$\xCE\xB7 x$\xE2\x82\xACuro$bmore"}});
  XmlNode ours;
  std::string error;
  ASSERT_TRUE(testing::ParseXml(record_.XMLRecordOut(0), ours, error)) << error;
  const std::vector<std::string> want = {"leader " + raw.substr(0, 24), "001 1", "245 [10] $aTitle",
                                         "500 [  ] $aNote $\xCE\xB7 x $\xE2\x82\xACuro $bmore"};
  EXPECT_EQ(YazContents(raw), want);
  EXPECT_EQ(Contents(ours), want);
}

// The MARCXML of a record held in MARC-8 is made from its UTF-8 translation,
// and the record keeps what it held: the fields and subfields as read, which
// the walk and the written record give as before.
TEST_F(MarcXmlForm, RecordHeldInMarc8KeepsItsFieldsAfterItsMarcXml) {
  record_.SetCharacterSetOut("M");
  Load(kBibLeader, {{"001", "1"},
                    {"245", "10$aThe cat in the hat /$cby someone who writes long titles."},
                    {"500", "  $aA note long enough to hold its text apart."}});
  const std::string before = record_.MarcRecordOut();
  EXPECT_NE(record_.XMLRecordOut(0).find("by someone who writes long titles."), std::string::npos);
  EXPECT_EQ(record_.MarcRecordOut(), before);
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  ASSERT_TRUE(record_.SfdFindFirst("c", ""));
  EXPECT_EQ(record_.SfdText(), "by someone who writes long titles.");
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  ASSERT_TRUE(record_.SfdFindFirst("a", ""));
  EXPECT_EQ(record_.SfdText(), "A note long enough to hold its text apart.");
}

// Contents of a MARCXML document with the record length and base address
// of its leader as zeros; nothing, with a failure, when it cannot be parsed.
std::vector<std::string> ContentsWithoutLengths(const std::string& document) {
  XmlNode root;
  std::string error;
  EXPECT_TRUE(testing::ParseXml(document, root, error)) << error;
  std::vector<std::string> lines = Contents(root);
  if (!lines.empty() && lines.front().size() >= 7 + 24) {
    lines.front().replace(7, 5, "00000").replace(7 + 12, 5, "00000");
  }
  return lines;
}

// The schema takes every control field before the first data field. In the
// order of fields as read or added, a control field added to a record read
// stands behind its data fields, and so does one that the record's
// directory lists behind a data field: the record and its ISO 2709 form
// keep that order, and MARCXML writes the control fields first, each group
// in the record's order.
TEST_F(MarcXmlForm, ControlFieldsBeforeDataFieldsWhateverTheRecordOrder) {
  struct Case {
    const char* name;
    const char* set;                    // the output set the record is held in
    const char* leader;
    std::vector<XmlTestField> read;
    std::vector<XmlTestField> added;    // control fields added with FldAdd, in order
    std::vector<XmlTestField> written;  // the ISO 2709 record's fields, in order
    std::vector<std::string> want;      // the MARCXML document's contents
  };
  const Case kCases[] = {
      {"an 005 added to a record read",
       "U",
       kBibLeader,
       {{"001", "1"}, {"008", "920219s1993    cau           000 0 eng  "}, {"100", "1 $aSandburg, Carl"},
        {"245", "10$aArithmetic"}},
       {{"005", "20240101120000.0"}},
       {{"001", "1"}, {"008", "920219s1993    cau           000 0 eng  "}, {"100", "1 $aSandburg, Carl"},
        {"245", "10$aArithmetic"}, {"005", "20240101120000.0"}},
       {"leader 00000nam a2200000 a 4500", "001 1", "008 920219s1993    cau           000 0 eng  ",
        "005 20240101120000.0", "100 [1 ] $aSandburg, Carl", "245 [10] $aArithmetic"}},
      {"a letter control field and an 005 added late, a letter data field read",
       "U",
       kBibLeader,
       {{"001", "1"}, {"245", "10$aTitle"}, {"CAT", "  $aLOAD"}},
       {{"00A", "abc"}, {"005", "20240101120000.0"}},
       {{"001", "1"}, {"245", "10$aTitle"}, {"00A", "abc"}, {"005", "20240101120000.0"}, {"CAT", "  $aLOAD"}},
       {"leader 00000nam a2200000 a 4500", "001 1", "00A abc", "005 20240101120000.0", "245 [10] $aTitle",
        "CAT [  ] $aLOAD"}},
      {"control fields read behind a data field",
       "U",
       kBibLeader,
       {{"001", "1"}, {"245", "10$aTitle"}, {"005", "20240101120000.0"}, {"00A", "abc"}, {"003", "DLC"},
        {"500", "  $aNote"}},
       {},
       {{"001", "1"}, {"245", "10$aTitle"}, {"005", "20240101120000.0"}, {"00A", "abc"}, {"003", "DLC"},
        {"500", "  $aNote"}},
       {"leader 00000nam a2200000 a 4500", "001 1", "005 20240101120000.0", "00A abc", "003 DLC",
        "245 [10] $aTitle", "500 [  ] $aNote"}},
      {"an 005 added to a record held in MARC-8",
       "M",
       "00000nam  2200000 a 4500",
       {{"001", "1"}, {"245", "10$aCaf\xE2" "e"}},
       {{"005", "20240101120000.0"}},
       {{"001", "1"}, {"245", "10$aCaf\xE2" "e"}, {"005", "20240101120000.0"}},
       {"leader 00000nam a2200000 a 4500", "001 1", "005 20240101120000.0", "245 [10] $aCafe\xCC\x81"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetCharacterSetOut(c.set);
    Load(c.leader, c.read);
    for (const auto& field : c.added) {
      record_.FldAdd(field.tag, "", field.body, false);
      ASSERT_EQ(record_.IsMarcErrorText(), "");
    }
    const std::string document = record_.XMLRecordOut(0);
    EXPECT_EQ(ContentsWithoutLengths(document), c.want);
    std::string error;
    EXPECT_TRUE(testing::ValidatesAgainst(document, testing::MarcXmlSchema(), error)) << error;
    EXPECT_EQ(record_.MarcRecordOut(), testing::BuildXmlTestRecord(c.leader, c.written));
  }
}

// A field whose UTF-8 would be longer than a record's field can hold
// (3,400 acute accents, one octet each in MARC-8, two in UTF-8) keeps the
// record from changing its set to UTF-8; its MARCXML is written in UTF-8
// all the same, that field included, without the 066 that names MARC-8
// sets, and the record is left as it was.
TEST_F(MarcXmlForm, RecordHeldInMarc8WithAFieldTooLongForUtf8) {
  record_.SetCharacterSetOut("M");
  std::string contents_note = "0 $a";
  for (int i = 0; i < 3400; ++i) contents_note.append("\xE2" "e");
  Load("00000nam  2200000 a 4500",
       {{"001", "1"}, {"066", "  $c)2"}, {"245", "10$aCaf\xE2" "e /$cby Jos\xE2" "e."}, {"505", contents_note}});
  const std::string before = record_.MarcRecordOut();
  ASSERT_EQ(record_.CharacterSetOut(), "M");

  std::string utf8_note = "505 [0 ] $a";
  for (int i = 0; i < 3400; ++i) utf8_note.append("e\xCC\x81");
  EXPECT_EQ(ContentsWithoutLengths(record_.XMLRecordOut(0)),
            (std::vector<std::string>{"leader 00000nam a2200000 a 4500", "001 1",
                                      "245 [10] $aCafe\xCC\x81 / $cby Jose\xCC\x81.", utf8_note}));

  EXPECT_EQ(record_.CharacterSetOut(), "M");
  EXPECT_EQ(record_.MarcRecordOut(), before);
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  ASSERT_TRUE(record_.SfdFindFirst("a", ""));
  EXPECT_EQ(record_.SfdText(), "Caf\xE2" "e /");
}

// A record held in code page 1252 is written in UTF-8 the same way, as the
// change of its set to UTF-8 writes it (accents as combining marks).
TEST_F(MarcXmlForm, RecordHeldInCodePage1252IsWrittenInUtf8) {
  record_.SetCharacterSetIn("L");
  record_.SetCharacterSetOut("L");
  Load("00000nam  2200000 a 4500", {{"001", "1"}, {"245", "10$aCaf\xE9 /$cby Jos\xE9."}});
  ASSERT_EQ(record_.CharacterSetOut(), "L");
  const std::string before = record_.MarcRecordOut();
  EXPECT_EQ(ContentsWithoutLengths(record_.XMLRecordOut(0)),
            (std::vector<std::string>{"leader 00000nam a2200000 a 4500", "001 1",
                                      "245 [10] $aCafe\xCC\x81 / $cby Jose\xCC\x81."}));
  EXPECT_EQ(record_.CharacterSetOut(), "L");
  EXPECT_EQ(record_.MarcRecordOut(), before);
}

// A record held in MARC-8 gives the MARCXML it gives when read into UTF-8.
TEST_F(MarcXmlForm, RecordHeldInMarc8AsWhenHeldInUtf8) {
  int compared = 0;
  for (const auto& [file, raw] : FixtureRecords()) {
    if (raw.size() < 10 || raw[9] == 'a') continue;
    record_.SetCharacterSetOut("U");
    record_.SetMarcRecordIn(raw);
    const std::string in_utf8 = record_.XMLRecordOut(0);
    record_.SetCharacterSetOut("M");
    record_.SetMarcRecordIn(raw);
    ASSERT_EQ(record_.CharacterSetOut(), "M") << file;
    EXPECT_EQ(record_.XMLRecordOut(0), in_utf8) << file;
    ++compared;
  }
  EXPECT_EQ(compared, 10);
}

// A mark where a code belongs moves behind the blank that follows it in
// UTF-8, and a blank code is stored as "9": the MARCXML of the record held in
// MARC-8 writes the code the record read into UTF-8 holds.
TEST_F(MarcXmlForm, RecordHeldInMarc8WithAMarkForACode) {
  record_.SetCharacterSetOut("M");
  Load("00000nam  2200000 a 4500", {{"001", "1"}, {"010", "  $\xE1   99159298 "}, {"245", "10$aT"}});
  const std::string raw = record_.MarcRecordOut();
  const std::string held_in_marc8 = record_.XMLRecordOut(0);
  record_.SetCharacterSetIn("M");
  record_.SetCharacterSetOut("U");
  record_.SetMarcRecordIn(raw);
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(held_in_marc8, record_.XMLRecordOut(0));
  EXPECT_NE(held_in_marc8.find("<marc:subfield code=\"9\">\xCC\x80"), std::string::npos) << held_in_marc8;
}

// A MARC-8 record read with the output set "U" is held in UTF-8, so its
// MARCXML holds what yaz makes of the record with -f MARC-8 -t UTF-8, but for
// blanks at the end of subfield texts, which the record store trims in most
// subfields (and keeps in some, such as 010 $a).
TEST_F(MarcXmlForm, Marc8RecordsAsYazTranslatesThem) {
  if (!testing::HaveCommand("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump not installed";
  int compared = 0;
  for (const auto& [file, raw] : FixtureRecords()) {
    if (raw.size() < 10 || raw[9] == 'a') continue;
    record_.SetMarcRecordIn(raw);
    const testing::TempDir dir;
    const auto path = dir.path() / "record.mrc";
    testing::WriteFileBytes(path, raw);
    const std::string yaz = testing::RunCommand("yaz-marcdump -f MARC-8 -t UTF-8 -i marc -o marcxml '" +
                                                path.string() + "'");
    XmlNode ours;
    XmlNode theirs;
    std::string error;
    ASSERT_TRUE(testing::ParseXml(record_.XMLRecordOut(0), ours, error)) << error;
    ASSERT_TRUE(testing::ParseXml(yaz, theirs, error)) << error << yaz;
    TrimSubfieldTexts(ours);
    TrimSubfieldTexts(theirs);
    EXPECT_EQ(Contents(ours), Contents(theirs)) << file;
    ++compared;
  }
  EXPECT_EQ(compared, 10);
}

}  // namespace
}  // namespace marc
