// XMLRecordOut as a whole: the choice of form, the state it gives back, the
// layout every form shares, and well-formed documents for every record.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "xml_schemas.h"
#include "xml_test_support.h"

namespace marc {
namespace {

using testing::BuildXmlTestRecord;
using testing::FixtureRecords;
using testing::HostileRecords;
using testing::IsWellFormed;
using testing::kAuthLeader;
using testing::kBibLeader;
using testing::MarcXmlSchema;
using testing::ValidatesAgainst;
using testing::ValidatesAgainstNamedSchema;
using testing::XmlFormTest;
using testing::XmlTestField;

constexpr int kForms[] = {0, 1, 2, 3, 4, 5};

const std::vector<XmlTestField> kSmallBib = {
    {"001", "12345"},
    {"008", "920219s1993    caua   j      000 0 eng  "},
    {"100", "1 $aSandburg, Carl,$d1878-1967."},
    {"245", "10$aArithmetic /$cCarl Sandburg."},
    {"650", " 0$aArithmetic$vJuvenile poetry."},
};

const std::vector<XmlTestField> kSmallAuth = {
    {"001", "n  00015403"},
    {"008", "000906n| acannaabn          |n aba      "},
    {"100", "1 $aWatson, George"},
    {"400", "1 $aWatson, G."},
};

using XmlRecordOut = XmlFormTest;

TEST_F(XmlRecordOut, FormsOutsideZeroToFiveGiveNothing) {
  Load(kBibLeader, kSmallBib);
  record_.FldFindFirst("245", "");
  record_.SfdFindFirst("c", "");
  for (const int form : {6, -1, 100, -2147483647}) {
    SCOPED_TRACE(form);
    EXPECT_EQ(record_.XMLRecordOut(form), "");
    EXPECT_EQ(record_.FldTag(), "245");
    EXPECT_EQ(record_.SfdCode(), "c");
    EXPECT_EQ(record_.CharacterSetOut(), "U");
  }
}

TEST_F(XmlRecordOut, FormsRefuseRecordFormatsTheyDoNotTake) {
  struct Case {
    const char* name;
    const char* leader;
    std::vector<int> empty_forms;
  };
  const Case kCases[] = {
      {"holdings", "00000nx  a2200000n  4500", {1, 2, 3, 4, 5}},
      {"community information", "00000nq  a2200000n  4500", {1, 2, 3, 4, 5}},
      {"classification", "00000nw  a2200000n  4500", {1, 2, 3, 4, 5}},
      {"authority", kAuthLeader, {2, 4}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Load(c.leader, {{"001", "1"}, {"852", "  $aDLC"}});
    for (const int form : c.empty_forms) EXPECT_EQ(record_.XMLRecordOut(form), "") << form;
    EXPECT_NE(record_.XMLRecordOut(0), "");
  }
}

// An object that holds no record writes no document, as it writes no ISO
// 2709 record: one of the leader alone would stand for a record that is not
// there, and a refused text's leader is one the schema refuses. An object
// that holds a record, one made by NewRecord or of fields added to a fresh
// object, writes it; its MARCXML is valid where it has a leader.
TEST(XmlRecordOutOfNoRecord, EveryFormIsEmpty) {
  testing::TempSettingsFolder settings;
  const std::string bibliographic = BuildXmlTestRecord(kBibLeader, kSmallBib);
  struct Case {
    const char* name;
    std::function<void(Utf8MarcRecordClass&)> make;
    bool holds_a_record;
    bool has_a_leader;  // of a record held
  };
  const Case kCases[] = {
      {"a fresh object", [](Utf8MarcRecordClass&) {}, false, false},
      {"a text too short to be a record", [](Utf8MarcRecordClass& r) { r.SetMarcRecordIn("00010nam"); }, false,
       false},
      {"a refused read after a record",
       [&](Utf8MarcRecordClass& r) {
         r.SetMarcRecordIn(bibliographic);
         r.SetMarcRecordIn(bibliographic.substr(0, bibliographic.size() - 1) + "x");
       },
       false, false},
      {"an empty read after a record",
       [&](Utf8MarcRecordClass& r) {
         r.SetMarcRecordIn(bibliographic);
         r.SetMarcRecordIn("");
       },
       false, false},
      {"a new record", [](Utf8MarcRecordClass& r) { r.NewRecord("a", "m"); }, true, true},
      {"fields added to a fresh object",
       [](Utf8MarcRecordClass& r) { r.FldAdd("245", "10", "\x1F" "aTitle", false); }, true, false},
      {"a record read", [&](Utf8MarcRecordClass& r) { r.SetMarcRecordIn(bibliographic); }, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    c.make(record);
    // Fields added to a fresh object have no leader to be written with.
    if (!c.holds_a_record || c.has_a_leader) {
      EXPECT_EQ(record.MarcRecordOut().empty(), !c.holds_a_record);
    }
    for (const int form : kForms) {
      SCOPED_TRACE(form);
      const std::string document = record.XMLRecordOut(form);
      if (!c.holds_a_record) {
        EXPECT_EQ(document, "");
        continue;
      }
      EXPECT_NE(document, "");
      std::string error;
      EXPECT_TRUE(IsWellFormed(document, &error)) << error;
      if (form == 0 && c.has_a_leader) {
        EXPECT_TRUE(ValidatesAgainst(document, MarcXmlSchema(), error)) << error;
      }
    }
  }
}

TEST_F(XmlRecordOut, FormThreeIsFormOneAndFiveIsOneForAuthorities) {
  for (const auto& [file, raw] : FixtureRecords()) {
    record_.SetMarcRecordIn(raw);
    SCOPED_TRACE(file);
    EXPECT_EQ(record_.XMLRecordOut(3), record_.XMLRecordOut(1));
    if (record_.MarcRecordFormat() == "A") {
      EXPECT_EQ(record_.XMLRecordOut(5), record_.XMLRecordOut(1));
    }
  }
}

TEST_F(XmlRecordOut, CursorsComeBackWhole) {
  Load(kBibLeader, kSmallBib);
  for (const int form : kForms) {
    SCOPED_TRACE(form);
    ASSERT_TRUE(record_.FldFindFirst("245 650", ""));
    ASSERT_TRUE(record_.SfdFindFirst("c", ""));
    const int field = record_.FldPointer();
    const int subfield = record_.SfdPointer();
    record_.XMLRecordOut(form);
    EXPECT_EQ(record_.FldPointer(), field);
    EXPECT_EQ(record_.SfdPointer(), subfield);
    EXPECT_EQ(record_.SfdText(), "Carl Sandburg.");
    // The find goes on with the caller's tag list, not one a form used.
    EXPECT_TRUE(record_.FldFindNext("", ""));
    EXPECT_EQ(record_.FldTag(), "650");

    // A walk begun with FldMoveTop still starts at the first field, and a
    // subfield walk begun with SfdMoveTop at the first subfield.
    record_.FldMoveTop();
    record_.XMLRecordOut(form);
    ASSERT_TRUE(record_.FldMoveNext(true));
    EXPECT_EQ(record_.FldTag(), "001");
    record_.FldFindFirst("100", "");
    record_.SfdMoveTop();
    record_.XMLRecordOut(form);
    EXPECT_EQ(record_.SfdCode(), "");
    ASSERT_TRUE(record_.SfdMoveNext());
    EXPECT_EQ(record_.SfdCode(), "a");
  }
}

TEST_F(XmlRecordOut, EveryDocumentBeginsWithTheDeclarationAndEndsWithItsRootTag) {
  const std::pair<const char*, const std::vector<XmlTestField>*> kRecords[] = {
      {kBibLeader, &kSmallBib}, {kAuthLeader, &kSmallAuth}};
  const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n";
  for (const auto& [leader, fields] : kRecords) {
    Load(leader, *fields);
    for (const int form : kForms) {
      const std::string document = record_.XMLRecordOut(form);
      if (document.empty()) continue;  // MODS, or a form the format does not take
      SCOPED_TRACE(document);
      EXPECT_EQ(document.substr(0, kDeclaration.size()), kDeclaration);
      EXPECT_EQ(document.back(), '>');
      // Every line break is a CR LF that begins a line.
      for (std::size_t p = document.find('\n'); p != std::string::npos; p = document.find('\n', p + 1)) {
        EXPECT_EQ(document[p - 1], '\r') << p;
      }
      EXPECT_TRUE(IsWellFormed(document));
    }
  }
}

TEST_F(XmlRecordOut, SuperscriptZeroBecomesTheDegreeSignInTheDisplayForms) {
  Load(kBibLeader, {{"001", "1"},
                    {"245", "10$a20\xE2\x81\xB0 below"},
                    {"650", " 0$aCold\xE2\x81\xB0"},
                    {"500", "  $a5\xE2\x81\xB0"}});
  for (const int form : {1, 2, 4, 5}) {
    const std::string document = record_.XMLRecordOut(form);
    EXPECT_EQ(document.find("\xE2\x81\xB0"), std::string::npos) << form;
    EXPECT_NE(document.find("20\xC2\xB0 below"), std::string::npos) << form;
  }
  Load(kAuthLeader, {{"001", "1"}, {"150", " 0$aCold\xE2\x81\xB0"}});
  const std::string mads = record_.XMLRecordOut(1);
  EXPECT_NE(mads.find("<topic>Cold\xC2\xB0</topic>"), std::string::npos) << mads;
  // The field keeps its character.
  record_.FldFindFirst("150", "");
  EXPECT_EQ(record_.FldText(), "\x1F" "aCold\xE2\x81\xB0");
}

// MARCXML is the record itself, which other tools read back into MARC: a
// superscript zero stays one.
TEST_F(XmlRecordOut, MarcXmlKeepsSuperscriptZeroAsStored) {
  Load(kBibLeader, {{"001", "1"}, {"245", "10$a20\xE2\x81\xB0 below"}, {"500", "  $a5\xE2\x81\xB0"}});
  const std::string document = record_.XMLRecordOut(0);
  EXPECT_NE(document.find("<marc:subfield code=\"a\">20\xE2\x81\xB0 below</marc:subfield>"), std::string::npos)
      << document;
  EXPECT_NE(document.find("<marc:subfield code=\"a\">5\xE2\x81\xB0</marc:subfield>"), std::string::npos);
  EXPECT_EQ(document.find("\xC2\xB0"), std::string::npos);
}

// A record held in UTF-8 may hold octets that are not UTF-8, which no XML
// document can: every form writes each in its place as "[MARC+", its
// hexadecimal digits and "]", and stays valid against its schema; the
// record keeps them, and the characters XML does not allow are left out.
TEST_F(XmlRecordOut, EveryFormMarksOctetsThatAreNotUtf8) {
  Load(kBibLeader, {{"001", "1\xFF"},
                    {"008", "920219s1993    caua   j      000 0 eng  "},
                    {"245", "10$aA\xFF" "B\xC3(C\xED\xA0\x80" "D\xEF\xBF\xBE" "E\x01" "F"},
                    {"500", "  $aNote\xE2\x82."}});
  const std::string title = "A[MARC+FF]B[MARC+C3](C[MARC+ED][MARC+A0][MARC+80]DEF";
  const std::string marcxml = record_.XMLRecordOut(0);
  EXPECT_NE(marcxml.find("<marc:controlfield tag=\"001\">1[MARC+FF]</marc:controlfield>"), std::string::npos)
      << marcxml;
  EXPECT_NE(marcxml.find("<marc:subfield code=\"a\">" + title + "</marc:subfield>"), std::string::npos);
  EXPECT_NE(marcxml.find("<marc:subfield code=\"a\">Note[MARC+E2][MARC+82].</marc:subfield>"), std::string::npos);
  const std::string mods = record_.XMLRecordOut(1);
  EXPECT_NE(mods.find("<title>" + title + "</title>"), std::string::npos) << mods;
  EXPECT_NE(mods.find("<note>Note[MARC+E2][MARC+82].</note>"), std::string::npos) << mods;
  for (const int form : {2, 4}) {
    const std::string dc = record_.XMLRecordOut(form);
    EXPECT_NE(dc.find("<dc:title>" + title + "</dc:title>"), std::string::npos) << dc;
  }
  for (const int form : {0, 1, 4}) {
    std::string error;
    EXPECT_TRUE(ValidatesAgainstNamedSchema(record_.XMLRecordOut(form), error)) << form << ": " << error;
  }
  EXPECT_NE(record_.MarcRecordOut().find("A\xFF" "B\xC3(C\xED\xA0\x80" "D\xEF\xBF\xBE" "E\x01" "F"),
            std::string::npos);

  Load(kAuthLeader, {{"001", "1"}, {"100", "1 $aWatson,\xFF George"}});
  const std::string mads = record_.XMLRecordOut(1);
  EXPECT_NE(mads.find("Watson,[MARC+FF] George"), std::string::npos) << mads;
  std::string error;
  EXPECT_TRUE(ValidatesAgainstNamedSchema(mads, error)) << error;
}

TEST_F(XmlRecordOut, EveryFormIsWellFormedForHostileRecords) {
  for (const auto& [leader, fields] : HostileRecords()) {
    Load(leader, fields);
    for (const int form : kForms) {
      SCOPED_TRACE(form);
      const std::string document = record_.XMLRecordOut(form);
      std::string error;
      EXPECT_TRUE(document.empty() || IsWellFormed(document, &error)) << error << "\n" << document;
    }
  }
}

TEST_F(XmlRecordOut, EveryFormIsWellFormedForEveryFixtureRecord) {
  int documents = 0;
  for (const auto& [file, raw] : FixtureRecords()) {
    record_.SetMarcRecordIn(raw);
    ASSERT_EQ(record_.IsMarcErrorText(), "") << file;
    for (const int form : kForms) {
      const std::string document = record_.XMLRecordOut(form);
      if (document.empty()) continue;
      std::string error;
      EXPECT_TRUE(IsWellFormed(document, &error)) << file << " form " << form << ": " << error;
      ++documents;
    }
  }
  EXPECT_GT(documents, 200);
}

// A MARC-8 record held in its own set (output set "M").
class EightBitRecord : public XmlFormTest {
 protected:
  void LoadMarc8(const std::vector<XmlTestField>& fields) {
    record_.SetCharacterSetOut("M");
    record_.SetMarcRecordIn(BuildXmlTestRecord("00000nam  2200000 a 4500", fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
  }
  // Every observable of the stored record.
  std::string Snapshot() {
    std::string all = record_.Leader() + "|" + record_.CharacterSetOut() + "|" +
                      record_.CharacterSetIn() + "|";
    for (bool f = record_.FldMoveTop() && record_.FldMoveNext(false); f; f = record_.FldMoveNext(false)) {
      all += record_.FldTag() + record_.FldInd() + (record_.FldDeleted() ? "D" : "L") + record_.FldText() + "\n";
    }
    return all;
  }
};

const std::vector<XmlTestField> kMarc8Fields = {
    {"001", "m8"},
    {"008", "910710s1991    nju           00010 eng  "},
    {"100", "1 $aM\xE8uller, J\xE2ose\xB2"},
    {"245", "10$a\xE2" "Ecole & \xA5ge <\x1B" "b2\x1Bs>$c\xC3 1991\x90\x80"},
    {"650", " 0$aCaf\xE2" "e$xHistory"},
    {"880", "10$6245-01/(N$a\x1B(N\x77\x6F\x6A\x6E\x61\x1B(B"},
};

TEST_F(EightBitRecord, EveryFormIsWellFormed) {
  LoadMarc8(kMarc8Fields);
  for (const int form : kForms) {
    const std::string document = record_.XMLRecordOut(form);
    std::string error;
    EXPECT_TRUE(document.empty() || IsWellFormed(document, &error)) << form << error;
    EXPECT_EQ(record_.CharacterSetOut(), "M");
  }
}

TEST_F(EightBitRecord, MarcXmlLeavesTheStoredFieldsOctetForOctet) {
  LoadMarc8(kMarc8Fields);
  record_.FldFindFirst("650", "");
  record_.FldDelete();
  const std::string before = Snapshot();
  ASSERT_NE(record_.XMLRecordOut(0), "");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(record_.CharacterSetOut(), "M");
}

// Form 0 is written from the record's UTF-8 translation; the other forms
// take each text of the record through the in-place translation of the
// 8-bit set's octets to UTF-8.
TEST_F(EightBitRecord, TextsComeOutInUtf8) {
  LoadMarc8(kMarc8Fields);
  // "\xE2" "E" is E with acute in MARC-8: E followed by U+0301 in UTF-8.
  const std::string marcxml = record_.XMLRecordOut(0);
  EXPECT_NE(marcxml.find("E\xCC\x81" "cole &amp; \xC3\x86" "ge &lt;\xE2\x82\x82&gt;"), std::string::npos)
      << marcxml;
  EXPECT_NE(marcxml.find("Mu\xCC\x88ller, Jo\xCC\x81" "se\xC3\xB8"), std::string::npos) << marcxml;
  const std::string dc = record_.XMLRecordOut(4);
  EXPECT_NE(dc.find("<dc:title>E\xCC\x81" "cole &amp; \xC3\x86" "ge &lt;\xE2\x82\x82&gt;"), std::string::npos)
      << dc;
  EXPECT_NE(dc.find("<dc:subject>Cafe\xCC\x81 -- History</dc:subject>"), std::string::npos) << dc;
  // What the in-place translation leaves of the set's octets is MARC-8,
  // not UTF-8 gone wrong: it is left out, not marked.
  EXPECT_EQ(dc.find("[MARC+"), std::string::npos) << dc;
}

}  // namespace
}  // namespace marc
