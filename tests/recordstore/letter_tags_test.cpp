// Fields whose tags hold letters, as union catalogues and library systems
// export them (the local fields CAT, LOW and SID, lower-case tags, letters
// with digits, the control field 00A): read, found, edited, placed among the
// others and written back in ISO 2709 and MARCXML, in UTF-8 and in MARC-8,
// as yaz-marcdump reads the same records; a tag the record cannot hold is
// still dropped.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
const std::string k008 = "240101s2024    xx            000 0 eng d";

// The record's fields as `yaz-marcdump -o line` lists them: a control
// field's tag, a blank and its text; a data field's tag, a blank, its
// indicators, then a blank, "$", its code, a blank and its text for each
// subfield. The cursor is left on no field.
std::vector<std::string> Lines(Utf8MarcRecordClass& record) {
  std::vector<std::string> lines;
  for (bool more = record.FldMoveFirst(true); more; more = record.FldMoveNext(true)) {
    std::string line = record.FldTag() + " ";
    if (record.FldIsControl()) {
      line += record.FldText();
    } else {
      line += record.FldInd();
      for (bool sub = record.SfdMoveFirst(); sub; sub = record.SfdMoveNext()) {
        line += " $" + record.SfdCode() + " " + std::string(record.SfdText());
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// Tags of the undeleted fields in record order; the cursor stays.
std::string TagsOf(Utf8MarcRecordClass& record) {
  const int pointer = record.FldPointer();
  std::string tags;
  for (bool more = record.FldMoveFirst(true); more; more = record.FldMoveNext(true)) {
    tags += (tags.empty() ? "" : " ") + record.FldTag();
  }
  record.SetFldPointer(pointer);
  return tags;
}

// The field lines of yaz-marcdump's listing of the ISO 2709 record `raw`,
// read as MARC-8 and listed in UTF-8 when `marc8` is set.
std::vector<std::string> YazLines(const std::string& raw, bool marc8) {
  const testing::TempDir dir;
  const auto path = dir.path() / "record.mrc";
  testing::WriteFileBytes(path, raw);
  const std::string listing = testing::RunCommand(
      std::string("yaz-marcdump ") + (marc8 ? "-f MARC-8 -t UTF-8 " : "") + "-o line '" + path.string() + "'");
  std::vector<std::string> lines;
  bool leader = true;
  for (std::size_t at = 0, end; (end = listing.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = listing.substr(at, end - at);
    if (leader) {
      leader = false;
    } else if (!line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

// libxml2's verdict on `document` against the MARCXML schema: "" when it
// validates, else its messages.
std::string SchemaErrors(const std::string& document) {
  std::string error;
  return testing::ValidatesAgainst(document, testing::MarcXmlSchema(), error) ? std::string() : error;
}

class LetterTags : public ::testing::Test {
 protected:
  void Read(const std::string& leader, const std::vector<TestField>& fields) {
    record_.SetMarcRecordIn(BuildRecord(leader, fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
  }
  std::string Tags() { return TagsOf(record_); }

  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

// A record of each set with every kind of tag, its fields in the order the
// record keeps them, written in the set it came in and in the other. Each
// field reads as yaz-marcdump reads it from the record given and from every
// record written, the written record reads back to the same octets, and its
// MARCXML is valid.
TEST_F(LetterTags, ReadAndWrittenAsYazReadsThem) {
  struct Case {
    const char* name;
    const char* leader;
    const char* set;  // CharacterSetIn, and the set held and written first
    std::vector<TestField> fields;
    std::vector<std::string> want;  // in UTF-8
  };
  const Case kCases[] = {
      {"UTF-8", kUtf8Leader, "U",
       {{"001", "ocm00000001"},
        {"005", "20240101120000.0"},
        {"008", k008},
        {"00A", "control with a letter"},
        {"245", "10\x1F" "aCamus /\x1F" "cMu\xCC\x88ller."},
        {"500", "  \x1F" "aNote."},
        {"999", "  \x1F" "aLast of the digits"},
        {"9XY", "  \x1F" "bnine"},
        {"CAT", "  \x1F" "aSMITH\x1F" "c20240101\x1F" "l50\x1F" "h1200"},
        {"LOW", "  \x1F" "aDLC"},
        {"SID", "  \x1F" "aunion\x1F" "bcatalogue"},
        {"X10", "01\x1F" "aten"},
        {"a1b", "  \x1F" "alower with a digit"},
        {"abc", "1 \x1F" "xlower\x1F" "yMu\xCC\x88"}},
       {"001 ocm00000001", "005 20240101120000.0", "008 " + k008, "00A control with a letter",
        "245 10 $a Camus / $c Mu\xCC\x88ller.", "500    $a Note.", "999    $a Last of the digits",
        "9XY    $b nine", "CAT    $a SMITH $c 20240101 $l 50 $h 1200", "LOW    $a DLC",
        "SID    $a union $b catalogue", "X10 01 $a ten", "a1b    $a lower with a digit",
        "abc 1  $x lower $y Mu\xCC\x88"}},
      {"MARC-8", kMarc8Leader, "M",
       {{"001", "ocm00000002"},
        {"008", k008},
        {"00A", "ctl"},
        {"245", "10\x1F" "aM\xE8uller"},
        {"CAT", "  \x1F" "aJ\xE2" "os\xE2" "e\x1F" "c20240101"},
        {"LOW", "  \x1F" "aK\xE8oln"},
        {"abc", "  \x1F" "a\xE2" "e"}},
       {"001 ocm00000002", "008 " + k008, "00A ctl", "245 10 $a Mu\xCC\x88ller",
        "CAT    $a Jo\xCC\x81se\xCC\x81 $c 20240101", "LOW    $a Ko\xCC\x88ln", "abc    $a e\xCC\x81"}},
  };
  const bool yaz = testing::HaveCommand("yaz-marcdump");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const bool marc8 = std::string(c.set) == "M";
    const std::string raw = BuildRecord(c.leader, c.fields);
    if (yaz) {
      EXPECT_EQ(YazLines(raw, marc8), c.want);
    }

    // Held in the set it came in: written as it came.
    Utf8MarcRecordClass& r = record_;
    r.SetCharacterSetIn(c.set);
    r.SetCharacterSetOut(c.set);
    r.SetMarcRecordIn(raw);
    ASSERT_EQ(r.IsMarcErrorText(), "");
    if (!marc8) {
      EXPECT_EQ(Lines(r), c.want);
    }
    const std::string as_read = r.MarcRecordOut();
    EXPECT_EQ(as_read, raw);
    EXPECT_EQ(SchemaErrors(r.XMLRecordOut(0)), "");

    // Written in the other set, and that record read again.
    const char* other = marc8 ? "U" : "M";
    r.SetCharacterSetOut(other);
    EXPECT_EQ(r.IsMarcErrorText(), "");
    const std::string converted = r.MarcRecordOut();
    ASSERT_FALSE(converted.empty());
    if (yaz) {
      EXPECT_EQ(YazLines(converted, !marc8), c.want);
    }
    r.SetCharacterSetIn(other);
    r.SetCharacterSetOut(other);
    r.SetMarcRecordIn(converted);
    ASSERT_EQ(r.IsMarcErrorText(), "");
    EXPECT_EQ(r.MarcRecordOut(), converted);
    if (marc8) {
      EXPECT_EQ(Lines(r), c.want);
    }
    EXPECT_EQ(SchemaErrors(r.XMLRecordOut(0)), "");
    r.SetCharacterSetIn("U");
    r.SetCharacterSetOut("U");
  }
}

// The field order keeps every field of a tag of digits where it was and puts
// the data fields with letters after them, in the order of their tags'
// octets, unless a rule names such a tag; a control field with a letter
// goes among the control fields, as the rule of 009 places it.
TEST_F(LetterTags, PlacedAfterTheTagsOfDigitsUnlessARuleNamesThem) {
  const testing::TempDir folder;
  testing::WriteFileBytes(folder.path() / "bibsup.cfg",
                          "[ExtendedFieldOrder]\r\n1=001-009 TAG\r\n2=CAT TAG\r\n3=010-999 TAG\r\n");
  struct Case {
    const char* name;
    std::function<void(Utf8MarcRecordClass&)> set_up;
    const char* want;
  };
  const Case kCases[] = {
      {"as added", [](Utf8MarcRecordClass&) {},
       "001 008 00A 500 245 100 999 9XY CAT LOW SID X10 abc"},
      {"built-in bibliographic", [](Utf8MarcRecordClass& r) { r.SetDefaultFldOrderBib(); },
       "001 008 00A 100 245 500 999 9XY CAT LOW SID X10 abc"},
      {"instruction file naming CAT",
       [&folder](Utf8MarcRecordClass& r) { r.SetFldOrderFolder(folder.path().string()); },
       "001 008 00A CAT 100 245 500 999 9XY LOW SID X10 abc"},
      {"rule naming CAT and abc first",
       [](Utf8MarcRecordClass& r) {
         r.ClearFldOrder("B");
         r.SetFldOrder("B", "CAT", "abc", 6);
         r.SetFldOrder("B", "001", "999", 6);
       },
       "CAT LOW SID X10 abc 001 008 00A 100 245 500 999 9XY"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    c.set_up(record);
    record.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "ocm00000003"},
                                                     {"abc", "  \x1F" "alower"},
                                                     {"008", k008},
                                                     {"00A", "ctl"},
                                                     {"CAT", "  \x1F" "aSMITH"},
                                                     {"500", "  \x1F" "aNote."},
                                                     {"X10", "  \x1F" "aten"},
                                                     {"245", "10\x1F" "aTitle"},
                                                     {"SID", "  \x1F" "asid"},
                                                     {"9XY", "  \x1F" "anine"},
                                                     {"LOW", "  \x1F" "aDLC"},
                                                     {"100", "1 \x1F" "aName"},
                                                     {"999", "  \x1F" "alast"}}));
    ASSERT_EQ(record.IsMarcErrorText(), "");
    EXPECT_EQ(TagsOf(record), c.want);
    // The record written reads back in the same order.
    const std::string written = record.MarcRecordOut();
    record.SetMarcRecordIn(written);
    EXPECT_EQ(record.MarcRecordOut(), written);
  }
}

// Under an order that pairs 880 fields with their partners, an 880 linked
// to a field with letters in its tag stands right after it, as one linked to
// a field of digits does.
TEST_F(LetterTags, An880StandsRightAfterItsPartner) {
  record_.SetDefaultFldOrderBib();
  Read(kUtf8Leader, {{"001", "ocm00000010"},
                     {"880", "  \x1F" "6CAT-02/(N\x1F" "aSMITH in Cyrillic"},
                     {"880", "10\x1F" "6245-01/(N\x1F" "aTitle in Cyrillic"},
                     {"LOW", "  \x1F" "aDLC"},
                     {"CAT", "  \x1F" "6880-02\x1F" "aSMITH"},
                     {"245", "10\x1F" "6880-01\x1F" "aTitle"},
                     {"500", "  \x1F" "aNote."}});
  std::vector<std::string> want = {"001 ocm00000010",
                                   "245 10 $6 880-01 $a Title",
                                   "880 10 $6 245-01/(N $a Title in Cyrillic",
                                   "500    $a Note.",
                                   "CAT    $6 880-02 $a SMITH",
                                   "880    $6 CAT-02/(N $a SMITH in Cyrillic",
                                   "LOW    $a DLC"};
  EXPECT_EQ(Lines(record_), want);
  // A field whose link names its own tag is the 880 of that tag.
  record_.FldAdd("SID", "  ", "\x1F" "6SID-03\x1F" "aunion", false);
  EXPECT_EQ(record_.FldTag(), "880");
}

// Fields added with a letter in their tag go after every field of a tag of
// digits, in the order of their tags; a field of digits added later goes
// before them; a control field with a letter is a control field.
TEST_F(LetterTags, AddedByEveryMemberThatTakesATag) {
  Read(kUtf8Leader, {{"001", "ocm00000004"}, {"245", "10\x1F" "aTitle"}, {"999", "  \x1F" "alast"}});
  record_.FldAdd("LOW", "  ", "\x1F" "aDLC", false);
  EXPECT_EQ(record_.FldTag(), "LOW");
  record_.FldAdd("CAT", "1x", "SMITH", false);
  EXPECT_EQ(record_.FldInd(), "1 ");
  EXPECT_EQ(record_.FldText(), "\x1F" "aSMITH");
  record_.FldAddGeneric("abc", "", "\x1F" "xlower", 3);
  record_.FldAdd("500", "  ", "\x1F" "aNote.", false);
  EXPECT_EQ(Tags(), "001 245 999 500 CAT LOW abc");

  // Inserted next to the current field where the order allows it.
  ASSERT_TRUE(record_.FldFindFirst("LOW", ""));
  record_.FldInsertAfter("SID", "  ", "\x1F" "aunion");
  EXPECT_EQ(record_.FldTag(), "SID");
  record_.FldInsertBefore("9XY", "  ", "\x1F" "anine");
  EXPECT_EQ(Tags(), "001 245 999 500 9XY CAT LOW SID abc");

  // Added under the as-added order, it goes where an added 005 would go.
  record_.FldAdd("00A", "12", "\x1F" "bctl", false);
  EXPECT_EQ(record_.FldTag(), "00A");
  EXPECT_TRUE(record_.FldIsControl());
  EXPECT_EQ(record_.FldInd(), "");
  EXPECT_EQ(record_.FldText(), "ctl");
  EXPECT_EQ(Tags(), "001 245 999 500 00A 9XY CAT LOW SID abc");
  const std::string written = record_.MarcRecordOut();
  EXPECT_NE(written.find("00A0004"), std::string::npos) << written;
  EXPECT_NE(written.find("\x1E" "ctl\x1E"), std::string::npos) << written;
}

// A UTF-8 record's data fields with letters in their tags are decomposed as
// the others are; a control field's text stays as it came.
TEST_F(LetterTags, DecomposedAsAnyDataField) {
  Read(kUtf8Leader, {{"001", "ocm00000009"},
                     {"00A", "\xC3\xBC"},
                     {"245", "10\x1F" "aM\xC3\xBCller"},
                     {"CAT", "  \x1F" "aM\xC3\xBCller"}});
  EXPECT_EQ(Lines(record_), (std::vector<std::string>{"001 ocm00000009", "00A \xC3\xBC",
                                                      "245 10 $a Mu\xCC\x88ller", "CAT    $a Mu\xCC\x88ller"}));
}

// A field retagged with letters keeps its indicators and text and goes
// where its new tag goes; FldChange and FldReset the same; a tag the record
// cannot hold is refused and the field stays.
TEST_F(LetterTags, RetaggedWithLetters) {
  Read(kUtf8Leader, {{"001", "ocm00000005"},
                     {"245", "10\x1F" "aTitle"},
                     {"500", "  \x1F" "aNote."},
                     {"650", " 0\x1F" "aTopic"}});
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.SetFldTag("LOW");
  EXPECT_EQ(record_.FldTag(), "LOW");
  EXPECT_EQ(record_.FldText(), "\x1F" "aNote.");
  EXPECT_EQ(Tags(), "001 245 650 LOW");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.FldChange("CAT", "12", "\x1F" "aSMITH");
  EXPECT_EQ(Tags(), "001 650 CAT LOW");
  EXPECT_EQ(record_.FldInd(), "12");
  ASSERT_TRUE(record_.FldFindFirst("650", ""));
  record_.FldReset("abc", " 0", "\x1F" "aTopic");
  EXPECT_EQ(Tags(), "001 CAT LOW abc");
  for (const char* tag : {"A B", "A-B", "A\x01" "B", "A\xC3\x89"}) {
    SCOPED_TRACE(testing::WithShownDelimiters(tag));
    ASSERT_TRUE(record_.FldFindFirst("LOW", ""));
    record_.SetFldTag(tag);
    EXPECT_EQ(Tags(), "001 CAT LOW abc");
  }
  // And back to digits: the field goes among them again.
  ASSERT_TRUE(record_.FldFindFirst("CAT", ""));
  record_.SetFldTag("245");
  EXPECT_EQ(Tags(), "001 245 LOW abc");
}

// The finds take a tag with letters as any other, in either case of its
// letters as the tag lists are taken; the X of a field's tag is a letter
// of its own, not a character that stands for any.
TEST_F(LetterTags, FoundByTheFinds) {
  Read(kUtf8Leader, {{"001", "ocm00000006"},
                     {"100", "1 \x1F" "aName"},
                     {"510", "  \x1F" "aDigits"},
                     {"CAT", "  \x1F" "aSMITH"},
                     {"CAT", "  \x1F" "aJONES"},
                     {"X10", "  \x1F" "aten"},
                     {"XYZ", "  \x1F" "axyz"},
                     {"abc", "  \x1F" "alower"}});
  ASSERT_TRUE(record_.FldFindFirst("CAT", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "aSMITH");
  ASSERT_TRUE(record_.FldFindNext("", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "aJONES");
  EXPECT_FALSE(record_.FldFindNext("", ""));
  ASSERT_TRUE(record_.FldFindLast("CAT", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "aJONES");
  ASSERT_TRUE(record_.FldFindFirst("CAT", "jones"));
  EXPECT_EQ(record_.FldText(), "\x1F" "aJONES");
  EXPECT_TRUE(record_.FldTestFirst("cat"));
  ASSERT_TRUE(record_.FldFindFirst("abc", ""));
  EXPECT_EQ(record_.FldTag(), "abc");
  ASSERT_TRUE(record_.FldFindFirst("X10", ""));
  EXPECT_EQ(record_.FldTag(), "510");
  ASSERT_TRUE(record_.FldFindNext("", ""));
  EXPECT_EQ(record_.FldTag(), "X10");

  // Lists of digits find no field of a tag with letters.
  struct Case {
    const char* tags;
    const char* want;
  };
  const Case kCases[] = {
      {"510", "510"}, {"1", "100"}, {"1XX", "100"}, {"X10", "510 X10"},
      {"5 XY", "510 XYZ"}, {"CAT ABC", "CAT CAT abc"}, {"0", "001"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tags);
    std::string found;
    for (bool more = record_.FldMoveTop() && record_.FldFindNext(c.tags, ""); more;
         more = record_.FldFindNext("", "")) {
      found += (found.empty() ? "" : " ") + record_.FldTag();
    }
    EXPECT_EQ(found, c.want);
  }
}

// Written in MARC-8, a data field with letters in its tag is translated as
// any other, and a control field with a letter is left as the control
// fields of digits are.
TEST_F(LetterTags, TranslatedAsTheFieldsOfTheirKind) {
  Read(kUtf8Leader, {{"001", "\xC3\xA9"},
                     {"00A", "\xC3\xA9"},
                     {"245", "10\x1F" "ae\xCC\x81"},
                     {"CAT", "  \x1F" "ae\xCC\x81"}});
  record_.SetCharacterSetOut("M");
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(Lines(record_), (std::vector<std::string>{"001 \xC3\xA9", "00A \xC3\xA9", "245 10 $a \xE2" "e",
                                                      "CAT    $a \xE2" "e"}));
}

// A field with letters in its tag shows in the display forms as any other.
TEST_F(LetterTags, ShownInTheDisplayForms) {
  Read(kUtf8Leader, {{"001", "ocm00000007"},
                     {"00A", "ctl"},
                     {"245", "10\x1F" "aTitle"},
                     {"CAT", "  \x1F" "aSMITH\x1F" "c20240101"},
                     {"abc", "1 \x1F" "xlower"}});
  const std::string raw = record_.TextRaw();
  for (const char* line : {"\r\n 00A     ctl\r\n", "\r\n CAT:  : |a SMITH |c 20240101\r\n",
                           "\r\n abc:1 : |x lower"}) {
    EXPECT_NE(raw.find(line), std::string::npos) << testing::WithShownDelimiters(line) << "\n" << raw;
  }
  ASSERT_TRUE(record_.FldFindFirst("CAT", ""));
  EXPECT_EQ(record_.FldTextFormatted(0, false, 10, "", ""), "|a SMITH |c 20240101");
  const std::string listed = record_.TextFormatted(0, 0, "CAT", false, 10);
  EXPECT_NE(listed.find("CAT"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("245"), std::string::npos) << listed;
  EXPECT_NE(record_.TextFormatted(10, 0, "", true, 10).find("CAT"), std::string::npos);
}

// An entry whose tag the record cannot hold (a blank, punctuation, a
// control octet, an octet past ASCII) is dropped as the record is read, and
// nothing says so; the fields around it are read.
TEST_F(LetterTags, OtherTagsStillDroppedOnRead) {
  for (const char* tag : {"CA ", " AT", "C-T", "C.T", "C\x01T", "C\x7F" "T", "C\xC3\x89", "\xFF" "AT"}) {
    SCOPED_TRACE(testing::WithShownDelimiters(tag));
    Read(kUtf8Leader, {{"001", "ocm00000008"},
                       {"245", "10\x1F" "aTitle"},
                       {tag, "  \x1F" "adropped"},
                       {"CAT", "  \x1F" "akept"}});
    EXPECT_EQ(Tags(), "001 245 CAT");
  }
}

}  // namespace
}  // namespace marc
