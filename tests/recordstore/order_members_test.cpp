// Field and subfield order kept by the record object: records read under the
// built-in orders and under the instruction files of a folder, subfields
// inserted and shifted, and the switches and results of the order checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "record_builder.h"
#include "record_observables.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc {
namespace {

using marc::testing::BuildRecord;
using marc::testing::TestField;

constexpr const char* kBibliographic = "00000nam a2200000 a 4500";
constexpr const char* kHoldings = "00000nx  a2200000   4500";
constexpr const char* kAuthority = "00000nz  a2200000n  4500";
constexpr const char* kCommunity = "00000nq  a2200000   4500";
// Long enough that a record of it alone passes the length test.
constexpr const char* kId = "ocm0000000000000000001";

std::string order_folder() { return (marc::testing::TestDataDir() / "order").string(); }

class OrderedRecord : public ::testing::Test {
 protected:
  void Read(const char* leader, const std::vector<TestField>& fields) {
    record_.SetMarcRecordIn(BuildRecord(leader, fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
  }
  // Tags of the undeleted fields in record order.
  std::string Tags() {
    std::string tags;
    for (bool more = record_.FldMoveTop() && record_.FldMoveNext(true); more;
         more = record_.FldMoveNext(true))
      tags += (tags.empty() ? "" : " ") + record_.FldTag();
    return tags;
  }
  // The text of the first field tagged `tag`, "$" for each delimiter.
  std::string Text(const char* tag) {
    EXPECT_TRUE(record_.FldFindFirst(tag, "")) << tag;
    std::string text = record_.FldText();
    for (char& c : text)
      if (c == '\x1F') c = '$';
    return text;
  }
  // Every field's tag and text in record order, "$" for each delimiter.
  std::vector<std::string> Fields() {
    std::vector<std::string> fields;
    for (bool more = record_.FldMoveTop() && record_.FldMoveNext(true); more;
         more = record_.FldMoveNext(true)) {
      std::string field = record_.FldTag() + " " + record_.FldText();
      for (char& c : field)
        if (c == '\x1F') c = '$';
      fields.push_back(field);
    }
    return fields;
  }
  // Puts the subfield cursor on the first subfield coded `code` of the
  // first field tagged `tag`.
  void On(const char* tag, const char* code) {
    ASSERT_TRUE(record_.FldFindFirst(tag, ""));
    ASSERT_TRUE(record_.SfdFindFirst(code, ""));
  }

  marc::testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

// --- Instruction files ---

TEST_F(OrderedRecord, BibliographicRecordUnderBibsup) {
  record_.SetFldOrderFolder(order_folder());
  Read(kBibliographic, {
                           {"700", "1 \x1F" "aName, Other\x1F" "d1950-"},
                           {"500", "  \x1F" "aNote."},
                           {"650", " 7\x1F" "2fast\x1F" "aCats\x1F" "xHistory"},
                           {"245", "10\x1F" "cby X.\x1F" "6880-01\x1F" "aTitle :\x1F" "bsub /"},
                           {"100", "1 \x1F" "d1900-\x1F" "aName\x1F" "e author"},
                           {"001", kId},
                           {"650", " 0\x1F" "aDogs"},
                           {"880", "10\x1F" "6245-01/$1\x1F" "aTitle in script"},
                           {"246", "3 \x1F" "aOther title"},
                       });
  // 001-099 by tag, 100-199 generic, 245, 200-299 by tag, 600-655 by second
  // indicator, 700-711 by $t, then everything else generic; 880 fields paired.
  EXPECT_EQ(Tags(), "001 100 245 880 246 650 650 700 500");
  EXPECT_EQ(Text("245"), "$6880-01$aTitle :$cby X.$bsub /");
  EXPECT_EQ(Text("100"), "$aName$d1900-$eauthor");
  EXPECT_EQ(Text("650"), "$aDogs");
  ASSERT_TRUE(record_.FldFindNext("650", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "aCats\x1F" "xHistory\x1F" "2fast");
  EXPECT_EQ(Text("700"), "$aName, Other$d1950-");  // no pattern in the file
  EXPECT_TRUE(record_.MarcRecordModified());
  EXPECT_TRUE(record_.SfdOrderChanged());
  EXPECT_FALSE(record_.FldsOutOfOrder());
  EXPECT_FALSE(record_.SubfieldsOutOfOrder());
  EXPECT_EQ(record_.FldsWithSfdsOutOfOrder(), "650 245 100");  // in the order read
}

TEST_F(OrderedRecord, HoldingsRecordUnderHoldsup) {
  record_.SetFldOrderFolder(order_folder());
  Read(kHoldings, {
                      {"001", kId},
                      {"852", "  \x1F" "zNote\x1F" "bMain\x1F" "hQA76\x1F" "iB3"},
                      {"866", " 0\x1F" "80\x1F" "av.1-10"},
                      {"853", "  \x1F" "81\x1F" "avol."},
                      {"863", "  \x1F" "81.1\x1F" "a5"},
                      {"004", "ocm1"},
                  });
  // 0XX by tag, 8XX by the link number of $8, then the tag.
  EXPECT_EQ(Tags(), "001 004 852 866 853 863");
  EXPECT_EQ(Text("852"), "$bMain$hQA76$iB3$zNote");
  EXPECT_EQ(record_.SummarizeFieldOrderInstructions("H"),
            "001-009 by tag\r\n010-099 by tag\r\n800-899 in generic order\r\n"
            "900-999 in generic order\r\n001-999 in generic order");
}

TEST_F(OrderedRecord, AuthorityRecordUnderAuthsup) {
  record_.SetFldOrderFolder(order_folder());
  Read(kAuthority, {
                       {"670", "  \x1F" "aSource"},
                       {"100", "1 \x1F" "d1900-\x1F" "aName\x1F" "qFull"},
                       {"400", "1 \x1F" "aOther"},
                       {"001", kId},
                       {"040", "  \x1F" "aDLC"},
                   });
  // No field order in the file: the catch-all rule orders by hundreds.
  EXPECT_EQ(Tags(), "001 040 100 400 670");
  EXPECT_EQ(Text("100"), "$aName$d1900-$qFull");
  EXPECT_EQ(record_.SummarizeFieldOrderInstructions("A"), "001-999 in generic order");
}

TEST_F(OrderedRecord, FolderProperty) {
  EXPECT_EQ(record_.FldOrderFolder(), "");
  record_.SetFldOrderFolder(order_folder());
  EXPECT_EQ(record_.FldOrderFolder(), order_folder() + "/");
  record_.SetFldOrder("B", "900", "999", 6);
  record_.SetFldOrderFolder(order_folder() + "/");  // the same folder: nothing is read
  EXPECT_TRUE(record_.SummarizeFieldOrderInstructions("B").ends_with("900-999 by tag"));

  Read(kBibliographic, {{"001", kId}});
  record_.SetFldOrderFolder("");  // ignored while the record holds fields
  EXPECT_EQ(record_.FldOrderFolder(), order_folder() + "/");

  record_.SetMarcRecordIn("");
  record_.SetFldOrderFolder("");
  EXPECT_EQ(record_.FldOrderFolder(), "");
  EXPECT_EQ(record_.SummarizeFieldOrderInstructions("H"),
            "001-852 by tag\r\n853-869 in generic order\r\n870-999 by tag");
  // The subfield orders read from the folder stay.
  Read(kBibliographic, {{"001", kId}, {"650", " 0\x1F" "2x\x1F" "aCats\x1F" "vForm"}});
  EXPECT_EQ(Text("650"), "$aCats$vForm$2x");
}

TEST_F(OrderedRecord, FolderWithoutTheFilesLeavesCatchAllRules) {
  marc::testing::TempDir empty;
  record_.SetFldOrderFolder(empty.path().string());
  for (const char* group : {"A", "B", "H"}) {
    SCOPED_TRACE(group);
    EXPECT_EQ(record_.SummarizeFieldOrderInstructions(group), "001-999 in generic order");
  }
  // Empty subfield-order tables take the built-in patterns at the next read.
  Read(kBibliographic, {{"001", kId}, {"245", "10\x1F" "cC\x1F" "aA"}, {"100", "1 \x1F" "aN"}});
  EXPECT_EQ(Tags(), "001 100 245");
  EXPECT_EQ(Text("245"), "$aA$cC");
}

// --- Built-in orders ---

TEST_F(OrderedRecord, FieldsKeepTheirOrderUntilAFieldOrderIsSet) {
  EXPECT_EQ(record_.SummarizeFieldOrderInstructions("B"), "000-999 in generic order");
  EXPECT_EQ(record_.SfdMax(), 168);
  Read(kBibliographic, {{"245", "10\x1F" "cC\x1F" "aA"}, {"100", "1 \x1F" "aN"}, {"500", "  \x1F" "aX"}});
  EXPECT_EQ(Tags(), "245 100 500");
  EXPECT_EQ(Text("245"), "$aA$cC");  // subfield orders are built in from the start
  EXPECT_FALSE(record_.MarcRecordModified());
  EXPECT_EQ(record_.SfdMax(), 169);
  EXPECT_EQ(record_.SummarizeFieldOrderInstructions("B"),
            "000-999 in generic order\r\n001-999 in generic order");

  record_.SetDefaultFldOrderBib();  // ignored: the record holds fields
  EXPECT_EQ(record_.SummarizeFieldOrderInstructions("B"),
            "000-999 in generic order\r\n001-999 in generic order");
  record_.SetMarcRecordIn("");
  record_.SetDefaultFldOrderBib();
  Read(kBibliographic, {{"245", "10\x1F" "aA"}, {"100", "1 \x1F" "aN"}, {"500", "  \x1F" "aX"}});
  EXPECT_EQ(Tags(), "100 245 500");
  EXPECT_TRUE(record_.MarcRecordModified());
  EXPECT_EQ(record_.SummarizeFieldOrderInstructions("B").substr(0, 16), "001-399 by tag\r\n");
}

TEST_F(OrderedRecord, TestFieldOrderAndMakeNoChangeOnlyReport) {
  record_.SetDefaultFldOrderBib();
  const std::vector<TestField> fields = {
      {"245", "10\x1F" "aA"}, {"100", "1 \x1F" "aN"}, {"500", "  \x1F" "aX"}};
  record_.SetTestFieldOrder(false);
  Read(kBibliographic, fields);
  EXPECT_EQ(Tags(), "245 100 500");
  EXPECT_TRUE(record_.FldsOutOfOrder());
  EXPECT_FALSE(record_.MarcRecordModified());

  record_.SetTestFieldOrder(true);
  record_.SetMakeNoChange(true);
  Read(kBibliographic, fields);
  EXPECT_EQ(Tags(), "245 100 500");
  EXPECT_TRUE(record_.FldsOutOfOrder());

  record_.SetMakeNoChange(false);
  Read(kBibliographic, fields);
  EXPECT_EQ(Tags(), "100 245 500");
  EXPECT_FALSE(record_.FldsOutOfOrder());
  EXPECT_TRUE(record_.MarcRecordModified());
}

TEST_F(OrderedRecord, RunsOfEqualKeysAndLinkedFieldsFindTheirPlaces) {
  struct Case {
    const char* name;
    std::vector<TestField> fields;
    const char* want;  // tag and text of each field in record order
  };
  const Case kCases[] = {
      {"reverse order in runs of equal keys",
       {{"700", "1 \x1F" "aD"}, {"700", "1 \x1F" "aC"}, {"650", " 0\x1F" "aB"},
        {"650", " 0\x1F" "aA"}, {"500", "  \x1F" "aY"}, {"504", "  \x1F" "aZ"},
        {"245", "10\x1F" "aT"}, {"100", "1 \x1F" "aN"}, {"001", kId}},
       "001 ocm0000000000000000001|100 $aN|245 $aT|500 $aY|504 $aZ|650 $aB|650 $aA|700 $aD|"
       "700 $aC"},
      {"a run broken by fields of other keys",
       {{"001", kId}, {"650", " 0\x1F" "aA"}, {"500", "  \x1F" "aX"}, {"650", " 0\x1F" "aB"},
        {"500", "  \x1F" "aY"}, {"700", "1 \x1F" "aC"}, {"500", "  \x1F" "aZ"},
        {"100", "1 \x1F" "aN"}, {"504", "  \x1F" "aW"}},
       "001 ocm0000000000000000001|100 $aN|500 $aX|500 $aY|500 $aZ|504 $aW|650 $aA|650 $aB|"
       "700 $aC"},
      {"880 fields after their partners, one out of link order",
       {{"001", kId}, {"245", "10\x1F" "6880-02\x1F" "aT"}, {"700", "1 \x1F" "6880-03\x1F" "aP"},
        {"700", "1 \x1F" "6880-04\x1F" "aQ"}, {"880", "10\x1F" "6245-02/(N\x1F" "aT2"},
        {"880", "1 \x1F" "6700-04/(N\x1F" "aQ2"}, {"880", "1 \x1F" "6700-03/(N\x1F" "aP2"}},
       "001 ocm0000000000000000001|245 $6880-02$aT|880 $6245-02/(N$aT2|700 $6880-03$aP|"
       "880 $6700-03/(N$aP2|700 $6880-04$aQ|880 $6700-04/(N$aQ2"},
  };
  record_.SetDefaultFldOrderBib();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Read(kBibliographic, c.fields);
    std::string got;
    for (bool more = record_.FldMoveTop() && record_.FldMoveNext(true); more;
         more = record_.FldMoveNext(true)) {
      std::string text = record_.FldText();
      for (char& ch : text)
        if (ch == '\x1F') ch = '$';
      got += (got.empty() ? "" : "|") + record_.FldTag() + " " + text;
    }
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(OrderedRecord, Paired880FieldsStandBesideTheirPartners) {
  record_.SetDefaultFldOrderAuth();
  Read(kAuthority, {
                       {"001", kId},
                       {"100", "1 \x1F" "6880-01\x1F" "aSmith"},
                       {"373", "  \x1F" "6880-02\x1F" "aLibrary"},
                       {"400", "1 \x1F" "aSmyth"},
                       {"670", "  \x1F" "aSource"},
                       {"880", "  \x1F" "6373-02/(N\x1F" "aScript two"},
                       {"880", "1 \x1F" "6100-01/(N\x1F" "aScript one"},
                   });
  EXPECT_EQ(Tags(), "001 100 880 373 880 400 670");
  record_.FldFindFirst("880", "");
  EXPECT_EQ(record_.FldText(), "\x1F" "6100-01/(N\x1F" "aScript one");
}

TEST_F(OrderedRecord, OtherFormatsTakeTheirBuiltInOrderAtTheFirstRead) {
  Read(kCommunity, {{"245", "10\x1F" "aA"}, {"100", "1 \x1F" "aN"}, {"005", "20240101"}});
  EXPECT_EQ(record_.MarcRecordFormat(), "Q");
  EXPECT_EQ(Tags(), "005 100 245");
}

TEST_F(OrderedRecord, AddingBesideFieldsOfEqualKey) {
  record_.SetDefaultFldOrderBib();
  const std::vector<TestField> fields = {{"001", kId},
                                         {"100", "1 \x1F" "aN"},
                                         {"245", "10\x1F" "aA"},
                                         {"650", " 0\x1F" "aFirst"},
                                         {"700", "1 \x1F" "aB"}};
  Read(kBibliographic, fields);
  record_.FldAdd("650", " 0", "\x1F" "aSecond", false);
  record_.FldFindFirst("650", "");
  EXPECT_EQ(record_.FldText(), "\x1F" "aFirst");
  Read(kBibliographic, fields);
  record_.FldAdd("650", " 0", "\x1F" "aSecond", true);
  EXPECT_EQ(Tags(), "001 100 245 650 650 700");
  record_.FldFindFirst("650", "");
  EXPECT_EQ(record_.FldText(), "\x1F" "aSecond");
}

TEST_F(OrderedRecord, InsertionsFallBackToTheKeyOrder) {
  record_.SetDefaultFldOrderBib();
  Read(kBibliographic, {{"001", kId}, {"245", "10\x1F" "aA"}, {"500", "  \x1F" "aX"}});
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.FldInsertAfter("100", "1 ", "Name");  // belongs before the 245
  EXPECT_EQ(record_.FldTag(), "100");
  EXPECT_EQ(Tags(), "001 100 245 500");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.FldInsertBefore("246", "3 ", "Other");  // fits only after the 245
  EXPECT_EQ(Tags(), "001 100 245 246 500");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.FldInsertAfter("246", "3 ", "Another");
  EXPECT_EQ(Tags(), "001 100 245 246 246 500");
  record_.FldFindFirst("246", "");
  EXPECT_EQ(record_.FldText(), "\x1F" "aAnother");
}

TEST_F(OrderedRecord, ShiftsOnlyAmongEqualKeys) {
  record_.SetDefaultFldOrderBib();
  Read(kBibliographic, {{"001", kId}, {"500", "  \x1F" "aA"}, {"504", "  \x1F" "aB"}, {"650", " 0\x1F" "aC"}});
  ASSERT_TRUE(record_.FldFindFirst("504", ""));
  record_.FldShiftUp();  // 500 and 504 share the generic key of the 4XX-5XX rule
  EXPECT_EQ(Tags(), "001 504 500 650");
  ASSERT_TRUE(record_.FldFindFirst("504", ""));
  record_.FldShiftDown();
  EXPECT_EQ(Tags(), "001 500 504 650");
  ASSERT_TRUE(record_.FldFindFirst("650", ""));
  record_.FldShiftUp();
  EXPECT_EQ(Tags(), "001 500 504 650");
}

TEST_F(OrderedRecord, LocalSubfield5PlacesAnAuthorityFieldAgain) {
  record_.SetDefaultFldOrderAuth();
  record_.SetNuc("DLC DNLM");
  const std::vector<TestField> fields = {{"001", kId},
                                         {"100", "1 \x1F" "aName"},
                                         {"642", "  \x1F" "a1\x1F" "5XX"},
                                         {"642", "  \x1F" "a2"},
                                         {"670", "  \x1F" "aSource"}};
  Read(kAuthority, fields);
  ASSERT_TRUE(record_.FldFindFirst("642", "") && record_.FldFindNext("642", ""));
  record_.SfdAdd("5", "DLC");  // its own code: the field comes first among its kind
  EXPECT_EQ(Tags(), "001 100 642 642 670");
  EXPECT_EQ(Text("642"), "$a2$5DLC");
  Read(kAuthority, fields);
  ASSERT_TRUE(record_.FldFindFirst("642", "") && record_.FldFindNext("642", ""));
  record_.SfdAdd("5", "ZZ");  // another institution's code: the field stays
  EXPECT_EQ(Text("642"), "$a1$5XX");
  ASSERT_TRUE(record_.FldFindNext("642", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "a2\x1F" "5ZZ");

  // Placed again, the field is stored as it was held: its indicators as
  // they were given to it, a letter too, which an added field would lose.
  Read(kAuthority, fields);
  ASSERT_TRUE(record_.FldFindFirst("642", "") && record_.FldFindNext("642", ""));
  record_.SetFldInd("x1");
  const int slot = record_.FldPointer();
  record_.SfdAdd("5", "DLC");
  EXPECT_NE(record_.FldPointer(), slot);
  EXPECT_EQ(record_.FldInd(), "x1");
  EXPECT_EQ(record_.FldText(), "\x1F" "a2\x1F" "5DLC");
  EXPECT_EQ(Text("642"), "$a2$5DLC");

  // A field its own code takes past what a field holds cannot be added
  // again: it stays where it is, with the code, as any field a subfield
  // takes that far does, and the write says why it cannot be written.
  std::vector<TestField> long_fields = fields;
  long_fields[3] = {"642", "  \x1F" "a" + std::string(9990, 'q')};
  Read(kAuthority, long_fields);
  ASSERT_TRUE(record_.FldFindFirst("642", "") && record_.FldFindNext("642", ""));
  record_.SfdAdd("5", "DLC");
  EXPECT_EQ(Tags(), "001 100 642 642 670");
  ASSERT_TRUE(record_.FldFindFirst("642", "") && record_.FldFindNext("642", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "a" + std::string(9990, 'q') + "\x1F" "5DLC");
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(record_.MarcRecordOut(), "");
  EXPECT_EQ(record_.IsMarcErrorText(),
            "Record could not be written: Field 642 would be 10000 octets long in character set U; a field "
            "holds at most 9999");
}

// --- Subfield order ---

TEST_F(OrderedRecord, InsertionIntoAFreeGroupIsInOrder) {
  Read(kBibliographic, {{"001", kId}, {"245", "10\x1F" "aA\x1F" "cC"}});
  On("245", "a");
  record_.SfdInsertAfter("b", "B");
  EXPECT_EQ(Text("245"), "$aA$bB$cC");
  EXPECT_FALSE(record_.SfdOrderChanged());
  EXPECT_FALSE(record_.SubfieldsOutOfOrder());
  EXPECT_EQ(record_.FldsWithSfdsOutOfOrder(), "");
}

// A change that the field's length refuses leaves no trace: not in the
// subfield, and not in where a repeated code inserted behind it is filed.
TEST_F(OrderedRecord, ARefusedChangeToATitleSubfieldLeavesTheFieldAsItWas) {
  const std::vector<TestField> fields = {{"001", kId}, {"700", "1 \x1F" "aName,\x1F" "d1900-\x1F" "ex"}};
  Read(kBibliographic, fields);
  On("700", "d");
  record_.SfdInsertAfter("k", "Selections");
  const int place = record_.SfdPointer();
  const std::string unchanged = Text("700");

  Read(kBibliographic, fields);
  On("700", "d");
  record_.SfdChange("t", std::string(10000, 'y'));
  EXPECT_EQ(record_.SfdCode(), "d");
  EXPECT_EQ(record_.SfdText(), "1900-");
  record_.SfdInsertAfter("k", "Selections");
  EXPECT_EQ(record_.SfdPointer(), place);
  EXPECT_EQ(Text("700"), unchanged);
}

TEST_F(OrderedRecord, LinkageSubfieldMovesToTheFront) {
  const std::vector<TestField> fields = {{"001", kId}, {"100", "1 \x1F" "aA\x1F" "dD"}};
  Read(kBibliographic, fields);
  On("100", "d");
  record_.SfdInsertBefore("6", "880-01");
  EXPECT_EQ(record_.SfdText(), "880-01");
  EXPECT_EQ(Text("100"), "$6880-01$aA$dD");
  EXPECT_TRUE(record_.SfdOrderChanged());
  EXPECT_FALSE(record_.SubfieldsOutOfOrder());
  EXPECT_EQ(record_.FldsWithSfdsOutOfOrder(), " 100");

  record_.SetMakeNoChange(true);
  Read(kBibliographic, fields);
  On("100", "d");
  record_.SfdInsertBefore("6", "880-01");
  EXPECT_EQ(Text("100"), "$aA$6880-01$dD");
  EXPECT_FALSE(record_.SfdOrderChanged());
  EXPECT_TRUE(record_.SubfieldsOutOfOrder());
  EXPECT_EQ(record_.FldsWithSfdsOutOfOrder(), " 100");

  record_.SetMakeNoChange(false);
  Read(kBibliographic, fields);
  On("100", "a");
  record_.SfdInsertAfter("6", "880-01");
  EXPECT_EQ(Text("100"), "$6880-01$aA$dD");
  EXPECT_EQ(record_.FldsWithSfdsOutOfOrder(), "100");
}

TEST_F(OrderedRecord, SubfieldWMovesWithoutBeingReported) {
  Read(kAuthority, {{"001", kId}, {"400", "1 \x1F" "aSmith\x1F" "wnnaa"}});
  EXPECT_EQ(Text("400"), "$wnnaa$aSmith");
  EXPECT_FALSE(record_.SfdOrderChanged());
  EXPECT_EQ(record_.FldsWithSfdsOutOfOrder(), "");
  record_.SetTestSubfieldOrder(false);
  Read(kAuthority, {{"001", kId}, {"400", "1 \x1F" "aSmith\x1F" "wnnaa"}});
  EXPECT_EQ(Text("400"), "$aSmith$wnnaa");
  EXPECT_FALSE(record_.SubfieldsOutOfOrder());
  EXPECT_EQ(record_.FldsWithSfdsOutOfOrder(), "");
}

TEST_F(OrderedRecord, AuthorityNameSubfieldsAsRead) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case kCases[] = {
      {"1 \x1F" "aA\x1F" "fF\x1F" "tT", "$aA$tT$fF"},            // the led group wants $t first
      {"1 \x1F" "aA\x1F" "44\x1F" "uU", "$aA$uU$44"},            // the ordered group {u4}
      {"1 \x1F" "aA\x1F" "kK1\x1F" "tT\x1F" "kK2", "$aA$kK1$tT$kK2"},  // $k after $t joins it
      {"1 \x1F" "zZ\x1F" "aA\x1F" "66", "$66$aA$zZ"},
      {"1 \x1F" "aA\x1F" "9x\x1F" "AUpper", "$aA$9x$AUpper"},   // codes beyond the pattern are free
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.want);
    Read(kAuthority, {{"001", kId}, {"100", c.text}});
    EXPECT_EQ(Text("100"), c.want);
  }
  record_.SetMakeNoChange(true);
  Read(kAuthority, {{"001", kId}, {"100", "1 \x1F" "aA\x1F" "fF\x1F" "tT"}});
  EXPECT_EQ(Text("100"), "$aA$fF$tT");
  EXPECT_TRUE(record_.SubfieldsOutOfOrder());
  EXPECT_EQ(record_.FldsWithSfdsOutOfOrder(), "100");
}

TEST_F(OrderedRecord, ShiftingMovesBackIntoOrder) {
  Read(kBibliographic, {{"001", kId}, {"245", "10\x1F" "aA\x1F" "cC"}});
  On("245", "c");
  record_.SfdShiftLeft();
  EXPECT_EQ(record_.SfdText(), "C");
  EXPECT_EQ(Text("245"), "$aA$cC");
  On("245", "a");
  record_.SfdShiftLeft();  // the first subfield has no predecessor
  EXPECT_EQ(Text("245"), "$aA$cC");
  On("245", "c");
  record_.SfdShiftRight();  // nor the last a successor
  EXPECT_EQ(Text("245"), "$aA$cC");
  EXPECT_FALSE(record_.SfdOrderChanged());

  record_.SetIgnoreSfdOrder(true);
  On("245", "c");
  record_.SfdShiftLeft();
  EXPECT_EQ(Text("245"), "$cC$aA");
  On("245", "c");
  record_.SfdShiftRight();
  EXPECT_EQ(Text("245"), "$aA$cC");
}

// A shift is an edit taken only where it leaves the field otherwise than it
// was: it takes the subfield past one held otherwise (another code, another
// text, or one deleted and the other not). Past one held alike, sent back by
// the subfield order, or without a neighbour, it is no edit, and a refused
// edit's reason stays.
TEST_F(OrderedRecord, AShiftIsAnEditWhereTheSubfieldsItSwapsDiffer) {
  struct Case {
    const char* name;
    const char* tag;
    const char* text;      // as read; the 590's subfields are in no order
    int deleted;           // the index of a subfield deleted first, or -1
    int also_deleted;      // another, or -1
    int current;           // the index of the subfield shifted
    bool left;             // SfdShiftLeft, else SfdShiftRight
    bool taken;
    const char* after;     // the field's text, "$" for each delimiter
    const char* deleted_after;  // "d" for each subfield deleted, "-" for others, in order
  };
  const Case kCases[] = {
      {"alike", "590", "  \x1F" "aX\x1F" "aX", -1, -1, 1, true, false, "$aX$aX", "--"},
      {"alike to the right", "590", "  \x1F" "aX\x1F" "aX", -1, -1, 0, false, false, "$aX$aX", "--"},
      {"other text", "590", "  \x1F" "aX\x1F" "aY", -1, -1, 1, true, true, "$aY$aX", "--"},
      {"other code", "590", "  \x1F" "aX\x1F" "bX", -1, -1, 1, true, true, "$bX$aX", "--"},
      {"other code to the right", "590", "  \x1F" "aX\x1F" "bX", -1, -1, 0, false, true, "$bX$aX", "--"},
      {"other text, longer", "590", "  \x1F" "aX\x1F" "aXX", -1, -1, 1, true, true, "$aXX$aX", "--"},
      // The same code and text, one deleted: the text written stays, the
      // subfields held do not.
      {"alike but one deleted", "590", "  \x1F" "aX\x1F" "aX", 0, -1, 1, true, true, "$aX", "-d"},
      {"alike and both deleted", "590", "  \x1F" "aX\x1F" "aX\x1F" "bZ", 0, 1, 1, true, false, "$bZ", "dd-"},
      {"alike in the middle of others", "590", "  \x1F" "aP\x1F" "aX\x1F" "aX\x1F" "aQ", -1, -1, 2, true, false,
       "$aP$aX$aX$aQ", "----"},
      {"no predecessor", "590", "  \x1F" "aX\x1F" "bY", -1, -1, 0, true, false, "$aX$bY", "--"},
      {"no successor", "590", "  \x1F" "aX\x1F" "bY", -1, -1, 1, false, false, "$aX$bY", "--"},
      {"sent back by the order", "245", "10\x1F" "aA\x1F" "cC", -1, -1, 1, true, false, "$aA$cC", "--"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Read(kBibliographic, {{"001", kId}, {c.tag, c.text}});
    ASSERT_TRUE(record_.FldFindFirst(c.tag, ""));
    for (const int index : {c.deleted, c.also_deleted}) {
      if (index < 0) continue;
      record_.SetSfdPointer(index);
      record_.SfdDelete(false);
    }
    // A refused edit's reason, which only an edit taken takes back.
    record_.FldAdd("5-0", "  ", "x", false);
    const std::string refused = record_.IsMarcErrorText();
    ASSERT_NE(refused, "");
    ASSERT_TRUE(record_.FldFindFirst(c.tag, ""));
    record_.SetSfdPointer(c.current);
    if (c.left) {
      record_.SfdShiftLeft();
    } else {
      record_.SfdShiftRight();
    }
    EXPECT_EQ(record_.IsMarcErrorText(), c.taken ? "" : refused);
    EXPECT_EQ(Text(c.tag), c.after);
    std::string deleted;
    for (bool more = record_.SfdMoveFirst(); more; more = record_.SfdMoveNext()) {
      deleted += record_.SfdDeleted() ? "d" : "-";
    }
    EXPECT_EQ(deleted, c.deleted_after);
  }
}

// Moved on by the subfield order past several subfields, the shift is
// judged from all it passed.
TEST_F(OrderedRecord, AShiftMovedOnByTheOrderIsJudgedFromAllItPassed) {
  record_.SetSfdOrder("B", "590", "abc");
  // Kept as read, out of order.
  record_.SetMakeNoChange(true);
  Read(kBibliographic, {{"001", kId}, {"590", "  \x1F" "bB\x1F" "cC\x1F" "aA"}});
  record_.SetMakeNoChange(false);
  ASSERT_EQ(Text("590"), "$bB$cC$aA");
  record_.FldAdd("5-0", "  ", "x", false);
  ASSERT_NE(record_.IsMarcErrorText(), "");
  On("590", "a");
  record_.SfdShiftLeft();
  EXPECT_EQ(Text("590"), "$aA$bB$cC");
  EXPECT_EQ(record_.IsMarcErrorText(), "");
}

TEST_F(OrderedRecord, IgnoredOrderStoresWhereAsked) {
  Read(kBibliographic, {{"001", kId}, {"245", "10\x1F" "aA\x1F" "cC"}});
  record_.SetIgnoreSfdOrder(true);
  On("245", "a");
  record_.SfdInsertBefore("c", "X");
  EXPECT_EQ(Text("245"), "$cX$aA$cC");
  EXPECT_FALSE(record_.SfdOrderChanged());
  EXPECT_FALSE(record_.SubfieldsOutOfOrder());
}

TEST_F(OrderedRecord, InsertedTextIsTrimmedExceptIn010AndAuthority0) {
  Read(kBibliographic, {{"001", kId}, {"500", "  \x1F" "aX"}, {"010", "  \x1F" "a   85000001 "}});
  On("500", "a");
  record_.SfdInsertAfter("5", "  DLC  ");
  EXPECT_EQ(Text("500"), "$aX$5DLC");
  EXPECT_EQ(Text("010"), "$a   85000001 ");
  On("010", "a");
  record_.SfdInsertAfter("z", " 9 ");
  EXPECT_EQ(Text("010"), "$a   85000001 $z 9 ");
  Read(kAuthority, {{"001", kId}, {"100", "1 \x1F" "aA"}});
  On("100", "a");
  record_.SfdInsertAfter("0", " (x) ");
  EXPECT_EQ(Text("100"), "$aA$0 (x) ");
}

TEST_F(OrderedRecord, InsertionWithoutACurrentSubfieldIsRefused) {
  Read(kBibliographic, {{"001", kId}, {"245", "10\x1F" "aA"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.SetSfdPointer(-1);
  try {
    record_.SfdInsertAfter("b", "B");
    FAIL() << "no error";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), 9);
  }
  EXPECT_EQ(Text("245"), "$aA");
}

TEST_F(OrderedRecord, ClearedSubfieldOrderFreesTheFields) {
  Read(kBibliographic, {{"001", kId}, {"245", "10\x1F" "aA\x1F" "cC"}});
  record_.ClearSfdOrder("B");
  record_.SetSfdOrder("B", "245", "ca");  // ignored: the record holds fields
  On("245", "c");
  record_.SfdInsertAfter("6", "x");
  EXPECT_EQ(Text("245"), "$aA$cC$6x");
  EXPECT_EQ(record_.SfdMax(), 1);
}

TEST_F(OrderedRecord, PatternsSetBeforeAReadApply) {
  record_.SetSfdOrder("B", "245", "6{!cab}");
  record_.SetSfdOrder("B", "590", "ba");
  Read(kBibliographic, {{"001", kId}, {"245", "10\x1F" "aA\x1F" "bB\x1F" "cC"}, {"590", "  \x1F" "aA\x1F" "bB"}});
  EXPECT_EQ(Text("245"), "$cC$aA$bB");
  EXPECT_EQ(Text("590"), "$bB$aA");
  EXPECT_EQ(record_.SfdMax(), 170);
}

TEST_F(OrderedRecord, FieldsReadInARowTakeTheOrderOfTheirOwnTag) {
  record_.SetSfdOrder("B", "590", "ba");
  record_.SetSfdOrder("B", "591", "ab");
  record_.SetSfdOrder("B", "592", "6{#ab}");
  record_.SetSfdOrder("B", "880", "6ab");
  // Runs of one tag, a tag seen before, a tag without an entry, and an 880
  // keyed apart from the as-added rule.
  Read(kBibliographic, {{"001", kId},
                        {"590", "  \x1F" "aA\x1F" "bB"},
                        {"590", "  \x1F" "aA2\x1F" "bB2"},
                        {"591", "  \x1F" "bB\x1F" "aA"},
                        {"590", "  \x1F" "aA3\x1F" "bB3"},
                        {"592", "  \x1F" "bB\x1F" "aA\x1F" "66"},
                        {"593", "  \x1F" "bB\x1F" "aA"},
                        {"590", "  \x1F" "aA4\x1F" "bB4"},
                        {"880", "  \x1F" "6591-01\x1F" "bB\x1F" "aA"}});
  const std::vector<std::string> want = {"001 " + std::string(kId),
                                         "590 $bB$aA",
                                         "590 $bB2$aA2",
                                         "591 $aA$bB",
                                         "590 $bB3$aA3",
                                         "592 $66$bB$aA",
                                         "593 $bB$aA",
                                         "590 $bB4$aA4",
                                         "880 $6591-01$aA$bB"};
  EXPECT_EQ(Fields(), want);
}

TEST_F(OrderedRecord, AnOrderSetBetweenReadsAppliesToTheNextRead) {
  // The 590 first: no field before it selects an order.
  const std::vector<TestField> fields = {{"590", "  \x1F" "aA\x1F" "bB"},
                                         {"599", std::string("  \x1F") + "a" + kId}};
  record_.SetSfdOrder("B", "590", "ba");
  Read(kBibliographic, fields);
  EXPECT_EQ(Text("590"), "$bB$aA");
  record_.SetMarcRecordIn("");
  record_.SetSfdOrder("B", "590", "ab");
  Read(kBibliographic, fields);
  EXPECT_EQ(Text("590"), "$aA$bB");
  // A record of another group, then this one's again.
  Read(kAuthority,
       {{"590", "  \x1F" "bB\x1F" "aA"}, {"599", std::string("  \x1F") + "a" + kId}});
  EXPECT_EQ(Text("590"), "$bB$aA");
  Read(kBibliographic, fields);
  EXPECT_EQ(Text("590"), "$aA$bB");
}

TEST_F(OrderedRecord, SubfieldsReadOutOfOrderSortStablyAndReportOnce) {
  record_.SetSfdOrder("B", "590", "ba");
  record_.SetSfdOrder("B", "591", "{#ab}c");
  record_.SetSfdOrder("B", "592", "wab");
  record_.SetSfdOrder("B", "593", "x{cba}");
  struct Case {
    const char* name;
    const char* tag;
    const char* text;
    const char* want;
    const char* reported;  // FldsWithSfdsOutOfOrder
  };
  const Case kCases[] = {
      {"equal keys keep their order", "590", "  \x1F" "a1\x1F" "b1\x1F" "a2\x1F" "b2\x1F" "a3",
       "$b1$b2$a1$a2$a3", "590"},
      {"a free group's codes are equal", "591", "  \x1F" "cC\x1F" "b1\x1F" "aA\x1F" "b2",
       "$b1$aA$b2$cC", "591"},
      {"the last subfield alone", "590", "  \x1F" "bB\x1F" "b2\x1F" "aA\x1F" "b3", "$bB$b2$b3$aA", "590"},
      {"places in an ordered group", "593", "  \x1F" "aA\x1F" "cC\x1F" "bB", "$cC$bB$aA", "593"},
      {"a $w moves unreported", "592", "  \x1F" "aA\x1F" "wW", "$wW$aA", ""},
      {"a $w first, then a reported code", "592", "  \x1F" "bB\x1F" "wW\x1F" "aA", "$wW$aA$bB", "592"},
      {"a code beyond the index", "590", "  \x1F" "AUpper\x1F" "aA\x1F" "bB", "$bB$aA$AUpper", "590"},
      {"in order", "590", "  \x1F" "bB\x1F" "aA\x1F" "aA2", "$bB$aA$aA2", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Read(kBibliographic, {{"001", kId}, {c.tag, c.text}});
    EXPECT_EQ(Text(c.tag), c.want);
    EXPECT_EQ(record_.FldsWithSfdsOutOfOrder(), c.reported);
    EXPECT_EQ(record_.SfdOrderChanged(), std::string(c.reported) != "");
  }
  // Fields of as many subfields as a row sorts at once, and one more; and
  // fields whose order steps back or on by 127 elements at once, or more
  // (every third a $b among 200; a $b behind 127, 128 or 150 $a), walked
  // both ways.
  struct Row {
    int count;
    int b_every;  // subfield i is a $b when i % b_every == b_at
    int b_at;
  };
  for (const Row row : {Row{31, 3, 0}, Row{32, 3, 0}, Row{33, 3, 0}, Row{64, 3, 0}, Row{200, 3, 0},
                        Row{128, 128, 127}, Row{129, 129, 128}, Row{151, 151, 150}}) {
    SCOPED_TRACE(row.count);
    std::string text = "  ";
    std::string want_b;
    std::string want_a;
    for (int i = 0; i < row.count; ++i) {
      const std::string number = std::to_string(i);
      const bool b = i % row.b_every == row.b_at;
      text += std::string("\x1F") + (b ? "b" : "a") + number;
      (b ? want_b : want_a) += (b ? "$b" : "$a") + number;
    }
    Read(kBibliographic, {{"001", kId}, {"590", text}});
    EXPECT_EQ(Text("590"), want_b + want_a);
    EXPECT_EQ(record_.FldsWithSfdsOutOfOrder(), "590");
    std::string back;
    ASSERT_TRUE(record_.FldFindFirst("590", ""));
    for (bool on = record_.SfdMoveLast(); on; on = record_.SfdMovePrev())
      back.insert(0, "$" + record_.SfdCode() + std::string(record_.SfdText()));
    EXPECT_EQ(back, want_b + want_a);
  }
}

// --- Switches, results and text helpers ---

TEST_F(OrderedRecord, SwitchesAndResultsOfANewObject) {
  EXPECT_TRUE(record_.TestFieldOrder());
  EXPECT_TRUE(record_.TestSubfieldOrder());
  EXPECT_FALSE(record_.MakeNoChange());
  EXPECT_FALSE(record_.FldsOutOfOrder());
  EXPECT_FALSE(record_.SubfieldsOutOfOrder());
  EXPECT_EQ(record_.FldsWithSfdsOutOfOrder(), "");
  EXPECT_FALSE(record_.MarcRecordModified());
  EXPECT_FALSE(record_.FldOrderChanged());
  EXPECT_FALSE(record_.SfdOrderChanged());
  record_.SetTestFieldOrder(false);
  record_.SetTestSubfieldOrder(false);
  record_.SetMakeNoChange(true);
  EXPECT_FALSE(record_.TestFieldOrder());
  EXPECT_FALSE(record_.TestSubfieldOrder());
  EXPECT_TRUE(record_.MakeNoChange());
  EXPECT_EQ(record_.SummarizeFieldOrderInstructions("D"), "");
}

// What a caller sees of the filing of a record's fields: each field and its
// subfields in record order, the walk back, and the record written.
std::string Filing(Utf8MarcRecordClass& record) {
  std::string seen;
  for (bool more = record.FldMoveFirst(false); more; more = record.FldMoveNext(false)) {
    seen += std::to_string(record.FldPointer()) + " " + record.FldTag() + " [" + record.FldInd() +
            "] " + record.FldText() + " ctl=" + std::to_string(record.FldIsControl()) + "\n";
    for (bool sub = record.SfdMoveFirst(); sub; sub = record.SfdMoveNext()) {
      seen += "  " + std::to_string(record.SfdPointer()) + " " + record.SfdCode() + " " +
              std::string(record.SfdText()) + "\n";
    }
  }
  seen += "back";
  for (bool more = record.FldMoveLast(false); more; more = record.FldMovePrev(false)) {
    seen += " " + std::to_string(record.FldPointer());
  }
  return seen + "\nout " + record.MarcRecordOut() + "\n";
}

// A field read is filed, keyed and placed as the same field added by a
// caller is: 880s under the as-added order, control fields and data fields
// under orders that key them by tag or indicators, and the fields whose keys
// need their texts. Fields added afterwards find their places among them by
// the keys the read gave.
TEST(ReadFiling, FieldsReadAreFiledAsTheSameFieldsAdded) {
  struct Case {
    std::string name;
    std::function<void(Utf8MarcRecordClass&)> set_up;
    const char* leader;
    std::vector<TestField> fields;
    // Read, the fields are filed as the same fields added; otherwise the
    // case only shows that a read into used slots files them alike.
    bool filed_as_added = true;
  };
  const auto as_added = [](Utf8MarcRecordClass&) {};
  const auto forced = [](Utf8MarcRecordClass& r) { r.SetForceInvalidIndicatorValues(true); };
  const auto bibliographic = [](Utf8MarcRecordClass& r) { r.SetDefaultFldOrderBib(); };
  const auto authority = [](Utf8MarcRecordClass& r) { r.SetDefaultFldOrderAuth(); };
  const auto holdings = [](Utf8MarcRecordClass& r) { r.SetDefaultFldOrderHold(); };
  // Keyed by tag, 880s among them, none paired.
  const auto by_tag = [](Utf8MarcRecordClass& r) {
    r.ClearFldOrder("B");
    r.SetFldOrder("B", "001", "999", 6);
  };
  // Keyed by the first indicator: the key of a field read is that of its
  // tag and its own first indicator.
  const auto by_first_indicator = [](Utf8MarcRecordClass& r) {
    for (const char* letter : {"B", "O"}) {
      r.ClearFldOrder(letter);
      r.SetFldOrder(letter, "001", "999", 11);
    }
  };
  // Keyed as added, and 880s paired with their partners all the same.
  const auto as_added_paired = [](Utf8MarcRecordClass& r) {
    r.ClearFldOrder("B");
    r.SetFldOrder("B", "000", "999", 9);
    r.SetFldOrder("B", "880", "880", 8);
  };
  const std::vector<TestField> with_880s = {
      {"880", "1 \x1F" "6100-01/(N\x1F" "aScript first"},
      {"001", kId},
      {"100", "1 \x1F" "6880-01\x1F" "aSmith"},
      {"245", "10\x1F" "6880-02\x1F" "aTitle\x1F" "bSub"},
      {"880", "10\x1F" "6245-02/(N\x1F" "bScript sub\x1F" "aScript title"},
      {"650", " 0\x1F" "aSubject"},
      {"880", "1X\x1F" "aNo link, an indicator not valid"},
      {"880", "  \x1F" "a Blanks around \x1F" "t\x1F" "tTitle"},
      {"700", "1 \x1F" "aOther\x1F" "tT"},
      {"880", "  \x1F" "6700-03\x1F" "aLast"},
  };
  const std::vector<TestField> keyed = {
      {"500", "  \x1F" "aNote"},
      {"005", "20240101"},
      {"001", kId},
      {"700", "1 \x1F" "aName\x1F" "tTitle"},
      {"245", "1X\x1F" "aTitle"},
      {"650", " 7\x1F" "aS\x1F" "2mesh"},
      {"650", " 0\x1F" "aT"},
      {"100", "1 \x1F" "aName"},
      {"003", "DLC"},
      {"740", "0 \x1F" "aAdded"},
      {"600", "10\x1F" "6880-04\x1F" "aLinked"},
      {"710", "2 \x1F" "6880-05\x1F" "aBody"},
      {"655", " 4\x1F" "aForm"},
      {"020", "  \x1F" "a123"},
  };
  const std::vector<TestField> holdings_fields = {
      {"866", "  \x1F" "81\x1F" "av.1"},
      {"852", "  \x1F" "bMain"},
      {"001", kId},
      {"853", "  \x1F" "81\x1F" "av."},
      {"004", "x1"},
      {"900", "  \x1F" "aLocal"},
  };
  std::vector<Case> cases = {
      {"880s, as added", as_added, kBibliographic, with_880s},
      {"880s, as added, indicators forced valid", forced, kBibliographic, with_880s},
      {"880s, by tag, not paired", by_tag, kBibliographic, with_880s},
      {"880s, as added, paired", as_added_paired, kBibliographic, with_880s, false},
      // Read second, the 880 is no partner of an 880 added: it keeps its
      // link. Read after it, the 650 takes its slot, without its link.
      {"880s first, as added, paired", as_added_paired, kBibliographic,
       {{"880", "1 \x1F" "6100-01\x1F" "aScript name"},
        {"880", "10\x1F" "6245-02\x1F" "aScript title"},
        {"001", kId},
        {"100", "1 \x1F" "6880-01\x1F" "aName"},
        {"245", "10\x1F" "6880-02\x1F" "aTitle"}},
       false},
      {"an 880 first, as added, paired", as_added_paired, kBibliographic,
       {{"880", "1 \x1F" "6100-01\x1F" "aScript name"},
        {"650", " 0\x1F" "aSubject"},
        {"001", kId},
        {"100", "1 \x1F" "6880-01\x1F" "aName"}},
       false},
      // Paired, an 880 without a link goes behind the one before it, not
      // behind the field of its key that has a link.
      {"880s without links, paired", bibliographic, kBibliographic,
       {{"001", kId},
        {"880", "1 \x1F" "aNo link A"},
        {"800", "1 \x1F" "6880-07\x1F" "aSeries"},
        {"880", "1 \x1F" "aNo link B"}}},
      // Control fields first in the record (no key noted yet), a second
      // 008, a tag that is not three digits, among others.
      {"control fields, as added", as_added, kBibliographic,
       {{"008", std::string(40, '8')},
        {"001", kId},
        {"00A", "not a tag"},
        {"005", "20240101"},
        {"008", std::string(40, '9')},
        {"245", "10\x1F" "aTitle"},
        {"007", "ta"}}},
      {"by tag and generic, bibliographic", bibliographic, kBibliographic, keyed},
      {"by tag and reference, authority", authority, kAuthority, keyed},
      {"by tag and field link, holdings", holdings, kHoldings, holdings_fields},
      {"other group", as_added, kCommunity, keyed},
      {"other group, indicators forced valid", forced, kCommunity, keyed},
      {"by first indicator, bibliographic", by_first_indicator, kBibliographic, keyed},
      {"by first indicator, other group", by_first_indicator, kCommunity, keyed},
  };
  // An 008 read of another length than its format's is fitted to it, cut
  // whole and filled with blanks, and keyed and filed by that text. The
  // texts of the records in MARC-8 are ASCII.
  struct Fitted {
    const char* name;
    std::string text;
    bool utf8_only;
  };
  const Fitted kFitted008s[] = {
      {"short 008", "850101s1985", false},
      {"long 008", std::string(40, '1') + "23456", false},
      {"008 of one octet", "x", false},
      {"008 of 39 octets", std::string(39, 'n'), false},
      {"008 of 41 octets", std::string(41, 'n'), false},
      {"008 cut in a character", std::string(39, 'x') + "Ã©" "yy", true},
      {"008 cut behind a character", std::string(38, 'x') + "Ã©" "yy", true},
  };
  const struct {
    const char* name;
    std::function<void(Utf8MarcRecordClass&)> set_up;
    const char* leader;
  } kFittedUnder[] = {
      {"as added", as_added, kBibliographic},
      {"bibliographic order", bibliographic, kBibliographic},
      {"by tag", by_tag, kBibliographic},
      {"holdings, of 32 octets", holdings, kHoldings},
      {"holdings as added", as_added, kHoldings},
      {"other group", as_added, kCommunity},
  };
  for (const Fitted& fitted : kFitted008s) {
    for (const auto& under : kFittedUnder) {
      if (fitted.utf8_only && under.leader != kBibliographic) continue;
      cases.push_back({fitted.name + std::string(", ") + under.name, under.set_up, under.leader,
                       {{"005", "20240101"},
                        {"001", kId},
                        {"008", fitted.text},
                        {"245", "10\x1F" "aTitle"},
                        {"003", "DLC"}}});
    }
  }
  const std::vector<TestField> added = {
      {"650", " 0\x1F" "aAdded subject"}, {"008", std::string(40, '0')}, {"100", "1 \x1F" "aN2"},
      {"880", "1 \x1F" "aAdded script"},  {"040", "  \x1F" "aDLC"},      {"999", "  \x1F" "aZ"},
      {"880", "10\x1F" "6245-02\x1F" "aAdded linked"},
      {"246", "1 \x1F" "6880-04\x1F" "aAdded partner"},
  };
  // A record read into an object that read others before reuses the slots
  // they left: slots of control fields, of fields keyed otherwise, of 880s.
  // It is filed as in an object of its own, after every other record read
  // (and after these: control fields where the others hold data fields,
  // and data fields alone, their indicators not valid), and last after
  // the record of the case before.
  std::vector<std::pair<const char*, std::vector<TestField>>> before;
  for (const Case& c : cases) before.emplace_back(c.leader, c.fields);
  before.emplace_back(kBibliographic, std::vector<TestField>{{"001", kId},
                                                             {"003", "DLC"},
                                                             {"005", "20240101"},
                                                             {"006", "a"},
                                                             {"007", "ta"},
                                                             {"008", std::string(40, '0')},
                                                             {"035", "  \x1F" "a(X)1"},
                                                             {"245", "10\x1F" "aTitle"}});
  before.emplace_back(kAuthority, std::vector<TestField>{{"100", "1 \x1F" "aName"},
                                                         {"400", "1 \x1F" "aOther"},
                                                         {"670", "  \x1F" "aSource"},
                                                         {"675", "  \x1F" "aNot found"}});
  before.emplace_back(kBibliographic, std::vector<TestField>{{"245", "X\x7F\x1F" "aTitle"},
                                                             {"500", "AB\x1F" "aNote"},
                                                             {"880", "  \x1F" "aScript"},
                                                             {"650", " 0\x1F" "aS"},
                                                             {"651", " 0\x1F" "aP"}});
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    marc::testing::TempSettingsFolder settings;
    Utf8MarcRecordClass read;
    Utf8MarcRecordClass built;
    Utf8MarcRecordClass reused;
    for (Utf8MarcRecordClass* record : {&read, &built, &reused}) {
      record->SetDisableUtf8Decomposition(true);
      c.set_up(*record);
    }
    read.SetMarcRecordIn(BuildRecord(c.leader, c.fields));
    ASSERT_EQ(read.IsMarcErrorText(), "");
    for (const auto& [leader, fields] : before) reused.SetMarcRecordIn(BuildRecord(leader, fields));
    // Last the record of the case before, whose slots this one reuses.
    if (i > 0) reused.SetMarcRecordIn(BuildRecord(cases[i - 1].leader, cases[i - 1].fields));
    reused.SetMarcRecordIn(BuildRecord(c.leader, c.fields));
    ASSERT_EQ(reused.IsMarcErrorText(), "");
    built.SetMarcRecordIn(BuildRecord(c.leader, {}));
    ASSERT_EQ(built.IsMarcErrorText(), "");
    for (const TestField& field : c.fields) {
      const bool control = field.tag < "010";
      built.FldAdd(field.tag, control ? "" : field.body.substr(0, 2),
                   control ? field.body : field.body.substr(2), false);
    }
    if (c.filed_as_added) {
      EXPECT_EQ(Filing(read), Filing(built));
    }
    EXPECT_EQ(Filing(reused), Filing(read)) << "read after other records";
    for (const TestField& field : added) {
      const bool control = field.tag < "010";
      for (Utf8MarcRecordClass* record : {&read, &built, &reused}) {
        record->FldAdd(field.tag, control ? "" : field.body.substr(0, 2),
                       control ? field.body : field.body.substr(2), false);
      }
    }
    if (c.filed_as_added) {
      EXPECT_EQ(Filing(read), Filing(built)) << "fields added after the read";
    }
    EXPECT_EQ(Filing(reused), Filing(read)) << "fields added after the read after other records";
  }
}

// Records of every group read one after the other into one object, the
// field orders changed between some of them, are filed as each record read
// alone by an object given the same orders: the keys a read gives the
// fields of a tag hold for that group and those rules only. The same tags
// come in each group, in and out of key order, repeated, with indicators
// that key them, with links, and with control fields among them.
TEST(ReadFiling, RecordsReadOneAfterAnotherAreFiledAsEachAlone) {
  using SetUp = std::function<void(Utf8MarcRecordClass&)>;
  struct Step {
    const char* name;
    SetUp change;  // applied to the empty record before the read
    const char* leader;
    std::vector<TestField> fields;
  };
  const SetUp none = [](Utf8MarcRecordClass&) {};
  // The group of `letter` ordered by one rule from `begin` to 999.
  const auto one_rule = [](const char* letter, const char* begin, int type) -> SetUp {
    return [=](Utf8MarcRecordClass& r) {
      r.ClearFldOrder(letter);
      r.SetFldOrder(letter, begin, "999", type);
    };
  };
  // Fields of tags every group keys, most of them by tag or indicator.
  const std::vector<TestField> mixed = {
      {"680", "0 \x1F" "aNote"},
      {"100", "9 \x1F" "aName"},
      {"005", "20240101"},
      {"153", "1 \x1F" "aA1"},
      {"001", kId},
      {"153", "0 \x1F" "aA0"},
      {"008", std::string(40, '8')},
      {"453", "  \x1F" "wnnaa\x1F" "aRef"},
      {"700", " 0\x1F" "aX"},
      {"680", "  \x1F" "61\x1F" "aLinked"},
      {"153", "2 \x1F" "81.1\x1F" "aLinked field"},
      {"008", std::string(40, '9')},
      {"100", "1 \x1F" "aLater"},
  };
  const std::vector<TestField> short_008 = {
      {"153", "1 \x1F" "aA"}, {"008", "short"}, {"001", kId}, {"100", "0 \x1F" "aN"}};
  const Step kSteps[] = {
      {"other group, built-in order", none, "00000nw  a2200000n  4500", mixed},
      {"authority, built-in order", [](Utf8MarcRecordClass& r) { r.SetDefaultFldOrderAuth(); },
       kAuthority, mixed},
      {"bibliographic, as added", none, kBibliographic, mixed},
      {"other group, by first indicator", one_rule("O", "001", 11), "00000nw  a2200000n  4500", mixed},
      {"bibliographic, by first indicator", one_rule("B", "001", 11), kBibliographic, mixed},
      {"authority again", none, kAuthority, mixed},
      {"other group, by tag from 100 on", one_rule("O", "100", 6), "00000nw  a2200000n  4500", mixed},
      {"bibliographic, built-in order", [](Utf8MarcRecordClass& r) { r.SetDefaultFldOrderBib(); },
       kBibliographic, mixed},
      {"authority, as added", [](Utf8MarcRecordClass& r) { r.ClearFldOrder("A"); },
       kAuthority, short_008},
      {"other group, short 008", none, "00000nw  a2200000n  4500", short_008},
      {"bibliographic, generic from 001 on", one_rule("B", "001", 2), kBibliographic, mixed},
  };
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass reused;
  reused.SetDisableUtf8Decomposition(true);
  for (std::size_t i = 0; i < std::size(kSteps); ++i) {
    const Step& step = kSteps[i];
    SCOPED_TRACE(step.name);
    reused.SetMarcRecordIn("");
    step.change(reused);
    const std::string raw = BuildRecord(step.leader, step.fields);
    reused.SetMarcRecordIn(raw);
    ASSERT_EQ(reused.IsMarcErrorText(), "");
    Utf8MarcRecordClass alone;
    alone.SetDisableUtf8Decomposition(true);
    for (std::size_t k = 0; k <= i; ++k) kSteps[k].change(alone);
    alone.SetMarcRecordIn(raw);
    ASSERT_EQ(alone.IsMarcErrorText(), "");
    EXPECT_EQ(Filing(reused), Filing(alone));
  }
}

// Read under an order by an indicator with indicators forced valid, a
// field is keyed by the indicator it is written with: one not valid is read
// as a blank, and the field stands where the written record, read again,
// puts it.
TEST(ReadFiling, IndicatorForcedValidKeysTheFieldAsWritten) {
  struct Case {
    const char* name;
    int order_type;
    std::vector<TestField> want;
  };
  const Case kCases[] = {
      {"by first indicator", 11,
       {{"001", kId},
        {"500", "  \x1F" "aNote"},
        {"246", " 0\x1F" "aVariant"},
        {"130", "0 \x1F" "aUniform"},
        {"100", "1 \x1F" "aName"}}},
      // A blank second indicator keys after every digit.
      {"by second indicator", 3,
       {{"001", kId},
        {"246", " 0\x1F" "aVariant"},
        {"500", "  \x1F" "aNote"},
        {"130", "0 \x1F" "aUniform"},
        {"100", "1 \x1F" "aName"}}},
  };
  const char* leader = "00000nw  a2200000n  4500";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    marc::testing::TempSettingsFolder settings;
    Utf8MarcRecordClass record;
    record.SetDisableUtf8Decomposition(true);
    record.SetForceInvalidIndicatorValues(true);
    record.ClearFldOrder("O");
    record.SetFldOrder("O", "001", "999", c.order_type);
    record.SetMarcRecordIn(BuildRecord(leader, {{"500", "  \x1F" "aNote"},
                                                {"246", "X0\x1F" "aVariant"},
                                                {"001", kId},
                                                {"130", "0X\x1F" "aUniform"},
                                                {"100", "1 \x1F" "aName"}}));
    ASSERT_EQ(record.IsMarcErrorText(), "");
    const std::string written = record.MarcRecordOut();
    EXPECT_EQ(written, BuildRecord(leader, c.want));
    record.SetMarcRecordIn(written);
    EXPECT_EQ(record.MarcRecordOut(), written) << "written again differently";
  }
}

// Keying a field of an other-group record yields to the event queue once,
// however the key is made: a read of such a record yields once more for
// each field more, data or control field, with a link or without, while a
// record of a group keyed as added yields alike whatever its fields.
TEST(ReadFiling, EachFieldKeyedForAnOtherGroupRecordYieldsOnce) {
  marc::testing::TempSettingsFolder settings;
  const std::vector<TestField> base = {{"001", kId}, {"153", "  \x1F" "aA"}};
  std::vector<TestField> more = base;
  more.push_back({"005", "20240101"});
  more.push_back({"680", "  \x1F" "aNote"});
  more.push_back({"153", "  \x1F" "61\x1F" "aLinked"});
  more.push_back({"453", "0 \x1F" "aRef"});
  for (const char* leader : {"00000nw  a2200000n  4500", kBibliographic}) {
    SCOPED_TRACE(leader);
    int yields[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      Utf8MarcRecordClass record;
      record.SetDisableUtf8Decomposition(true);
      const std::string raw = BuildRecord(leader, i == 0 ? base : more);
      marc::testing::YieldCounter counter;
      record.SetMarcRecordIn(raw);
      ASSERT_EQ(record.IsMarcErrorText(), "");
      yields[i] = counter.count();
    }
    EXPECT_EQ(yields[1] - yields[0], leader == kBibliographic ? 0 : 4);
  }
}

// A record in MARC-8 is filed again once its texts are translated, each
// field keyed by its text as written: a field added afterwards is placed
// among those keys, as it is in the written record read again. Keyed by
// their $c, the translation raises the key of a field (MARC-8's L with a
// stroke, 0xA1, becomes 0xC5 0x81), lowers another's (a combining acute,
// 0xE2, goes behind its letter), or leaves them in their order; the field
// added falls between the keys of the MARC-8 texts and those written.
TEST(ReadFiling, FieldAddedAfterATranslatedReadIsPlacedByTheKeysAsWritten) {
  constexpr const char* kMarc8 = "00000nam  2200000 a 4500";
  struct Case {
    const char* name;
    std::vector<TestField> fields;
  };
  const Case kCases[] = {
      {"a key raised", {{"001", kId}, {"500", "  \x1F" "aX\x1F" "c\xA1"}}},
      {"keys raised in a row",
       {{"001", kId}, {"500", "  \x1F" "c\xA1" "a"}, {"510", "  \x1F" "c\xA1" "b"}}},
      {"a key lowered", {{"001", kId}, {"500", "  \x1F" "c\xE2" "e"}}},
      {"a key raised past another",
       {{"001", kId}, {"500", "  \x1F" "c\xA1"}, {"510", "  \x1F" "c\xB0"}}},
  };
  const std::vector<TestField> added = {
      {"590", "  \x1F" "aAdded\x1F" "c\xC3\xA0"}, {"591", "  \x1F" "c\xC5\x82"},
      {"592", "  \x1F" "cz"}};
  // The fields that stand, in record order (the translation replaced some
  // of the fields read), and the record written.
  const auto standing = [](Utf8MarcRecordClass& record) {
    std::string seen;
    for (bool more = record.FldMoveTop() && record.FldMoveNext(true); more;
         more = record.FldMoveNext(true)) {
      seen += record.FldTag() + " " + record.FldText() + "\n";
    }
    return seen + "out " + record.MarcRecordOut();
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    marc::testing::TempSettingsFolder settings;
    Utf8MarcRecordClass read;
    Utf8MarcRecordClass again;
    for (Utf8MarcRecordClass* record : {&read, &again}) {
      record->SetDisableUtf8Decomposition(true);
      record->ClearFldOrder("B");
      record->SetFldOrder("B", "001", "999", 13);
    }
    read.SetMarcRecordIn(BuildRecord(kMarc8, c.fields));
    ASSERT_EQ(read.IsMarcErrorText(), "");
    again.SetMarcRecordIn(read.MarcRecordOut());
    ASSERT_EQ(again.IsMarcErrorText(), "");
    for (const TestField& field : added) {
      for (Utf8MarcRecordClass* record : {&read, &again}) {
        record->FldAdd(field.tag, field.body.substr(0, 2), field.body.substr(2), false);
      }
      EXPECT_EQ(standing(read), standing(again)) << "after the " << field.tag;
    }
  }
}

// The indicators of a data field read are kept as they came, or, where
// invalid ones are forced valid, each that is not a digit or a blank is
// made a blank; a control octet, which no indicator written can be, is made
// a blank either way: every ASCII octet a field may hold, in either place,
// under the as-added order and under one that keys fields by their
// indicators. (What a record in UTF-8 makes of other octets is its
// character set's business.)
TEST(ReadFiling, IndicatorsReadAreForcedValidOctetByOctet) {
  struct SetUp {
    const char* name;
    bool force;
    bool keyed;
  };
  const SetUp kSetUps[] = {
      {"forced, as added", true, false},
      {"forced, keyed", true, true},
      {"kept, as added", false, false},
      {"kept, keyed", false, true},
  };
  for (const SetUp& set_up : kSetUps) {
    SCOPED_TRACE(set_up.name);
    marc::testing::TempSettingsFolder settings;
    Utf8MarcRecordClass record;
    record.SetDisableUtf8Decomposition(true);
    record.SetForceInvalidIndicatorValues(set_up.force);
    if (set_up.keyed) record.SetDefaultFldOrderBib();
    for (int octet = 1; octet < 128; ++octet) {
      const char c = static_cast<char>(octet);
      // The terminators end a field.
      if (c == '\x1D' || c == '\x1E') continue;
      const bool valid = (c >= '0' && c <= '9') || c == ' ';
      const bool control = octet < 0x20 || octet == 0x7F;
      const char kept = (set_up.force && !valid) || control ? ' ' : c;
      for (const bool first : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "octet " << octet << (first ? " first" : " second"));
        const std::string indicators = first ? std::string{c, '4'} : std::string{'0', c};
        record.SetMarcRecordIn(BuildRecord(
            kBibliographic, {{"001", kId}, {"245", indicators + "\x1F" "aTitle"}, {"500", "  \x1F" "aNote"}}));
        ASSERT_EQ(record.IsMarcErrorText(), "");
        ASSERT_TRUE(record.FldFindFirst("245", ""));
        const std::string want = first ? std::string{kept, '4'} : std::string{'0', kept};
        EXPECT_EQ(record.FldInd(), want);
        ASSERT_TRUE(record.FldFindFirst("500", ""));
        EXPECT_EQ(record.FldInd(), "  ");
      }
    }
  }
}

// A read files nearly every data field after its first in one go, asking
// what the read fixes for all its fields once; the rule for duplicate OCLC
// numbers has every field filed the general way. Records without an 035
// must come out alike either way, whatever their fields hold and wherever
// they stand, read one after another by one object.
TEST(ReadFiling, FieldsAfterTheFirstAreFiledAsTheGeneralWayFilesThem) {
  std::string many = "0 ";
  for (int i = 0; i < 40; ++i) many += std::string("\x1F") + (i % 3 == 0 ? "t" : i % 3 == 1 ? "r" : "g") + "T" + std::to_string(i);
  std::string backwards = "  ";
  for (const char c : std::string("zyxwvutsrqponmlkjihgfedcba9876543210")) backwards += std::string("\x1F") + c + "X";
  // $a and $6 by turns: keys that fall, and equal keys that keep the order
  // they came in; up to the most subfields a row sorts in its own room and
  // one past.
  const auto by_turns = [](int count) {
    std::string body = "  ";
    for (int i = 0; i < count; ++i) body += std::string("\x1F") + (i % 2 == 0 ? "a" : "6") + std::to_string(i);
    return body;
  };
  const std::vector<TestField> kFields = {
      {"650", " 0\x1F" "aA\x1F" "xB\x1F" "zC"},           // in order
      {"650", " 0\x1F" "xA\x1F" "vB\x1F" "aC"},           // put in order
      {"650", " 0\x1F" "xA\x1F" "aC\x1F" "vB\x1F" "aD"},
      {"600", "10\x1F" "aA\x1F" "tB\x1F" "nC\x1F" "dD"},  // a title before a repeated code
      {"600", "10\x1F" "aA\x1F" "tB\x1F" "gC\x1F" "dD"},  // its group changed by the title
      {"700", "1 \x1F" "aA\x1F" "kB\x1F" "tC\x1F" "kD"},
      {"600", "10\x1F" "tA\x1F" "aB\x1F" "tC"},           // a title first
      {"700", "1 \x1F" "aA\x1F" "nB\x1F" "tC"},           // a title last
      {"245", "10\x1F" "aA\x1F" "XB\x1F" "bC"},           // codes outside the index
      {"245", "10\x1F" "\xFF" "A\x1F" "bC"},
      {"245", "10\x1F" "bA\x1F" "!B"},
      {"650", " 0\x1F" "a\x1F" "xB"},                     // no text first
      {"650", " 0\x1F" "a"},
      {"650", " 0\x1F" "aA\x1F" "xB \x1F" "z C"},         // blanks: not plain
      {"650", " 0\x1F" "aA\x1F" " B"},
      {"010", "  \x1F" "a  85012345 \x1F" "z x "},        // blanks kept
      {"020", "  \x1F" "a 123 \x1F" "c x "},
      {"880", "10\x1F" "6245-01\x1F" "aA"},
      {"650", " 0\x1F" "6880-02\x1F" "aA"},
      {"500", "  \x1F" "aA"},                             // one subfield
      {"505", many},
      {"999", backwards},
      {"500", "  \x1F" "a" + std::string(600, 'n') + "\x1F" "5X"},
      {"650", " 0\x1F" "aA\xCA\xBE" "B\x1F" "xC"},        // a right half ring mended
      {"245", "14\x1F" "bX\x1F" "aThe end, at last"},     // the forms of a later $a
      {"100", "1 \x1F" "dD\x1F" "aSmith, J.\x1F" "qQ"},
      {"500", "  \x1F" "aA\x1F" "wB\x1F" "6C"},           // the first to fall a $w (authority)
      {"500", "  \x1F" "aA\x1F" "wB"},
      {"700", "1 \x1F" "wA\x1F" "aB\x1F" "3C\x1F" "wD"},
      {"650", " 0\x1F" "xA\x1F" "aB\x1F" "xC\x1F" "aD\x1F" "bE"},  // equal keys
      {"500", by_turns(2)},
      {"500", by_turns(32)},
      {"500", by_turns(33)},
  };
  struct SetUp {
    const char* name;
    std::function<void(Utf8MarcRecordClass&)> apply;
  };
  const SetUp kSetUps[] = {
      {"defaults", [](Utf8MarcRecordClass&) {}},
      {"order ignored", [](Utf8MarcRecordClass& r) { r.SetIgnoreSfdOrder(true); }},
      {"order not tested", [](Utf8MarcRecordClass& r) { r.SetTestSubfieldOrder(false); }},
      {"no change", [](Utf8MarcRecordClass& r) { r.SetMakeNoChange(true); }},
      {"decomposition off", [](Utf8MarcRecordClass& r) { r.SetDisableUtf8Decomposition(true); }},
      // An entry of more elements than its index holds.
      {"a 650 of 300 elements",
       [](Utf8MarcRecordClass& r) {
         std::string pattern;
         while (pattern.size() < 300) pattern += "zyxwvutsrqponmlkjihgfedcba9876543210";
         r.SetSfdOrder("B", "650", pattern.substr(0, 300));
       }},
  };
  // The OCLC rule set below is kept in the settings folder: a folder of the
  // test's own keeps it from the user's settings and from later tests.
  marc::testing::TempSettingsFolder settings;
  marc::testing::ScopedEnv dump_array("MARC_DUMP_ARRAY", "1");
  for (const SetUp& set_up : kSetUps) {
    SCOPED_TRACE(set_up.name);
    Utf8MarcRecordClass rows;
    Utf8MarcRecordClass general;
    set_up.apply(rows);
    set_up.apply(general);
    rows.SetRemoveDuplicateOclcNumbers(false);
    general.SetRemoveDuplicateOclcNumbers(true);
    for (const char* leader : {kBibliographic, kAuthority, "00000nam  2200000 a 4500"}) {
      for (const TestField& field : kFields) {
        SCOPED_TRACE(std::string(leader) + " " + field.tag + " " + field.body);
        for (const std::vector<TestField>& fields :
             {std::vector<TestField>{{"001", kId}, field},
              {{"001", kId}, {"100", "1 \x1F" "aN\x1F" "dD"}, field, field, {"500", "  \x1F" "aZ"}},
              {{"245", "10\x1F" "aT"}, field, {"008", std::string(40, ' ')}, field}}) {
          const std::string record = BuildRecord(leader, fields);
          std::string by_rows;
          std::string by_general;
          marc::testing::DumpRead(rows, record, by_rows);
          marc::testing::DumpRead(general, record, by_general);
          ASSERT_EQ(by_rows, by_general);
          // The trace shows each element's place in the subfield order.
          for (Utf8MarcRecordClass* r : {&rows, &general}) {
            ::testing::internal::CaptureStderr();
            r->DumpArray("", true);
            (r == &rows ? by_rows : by_general) += ::testing::internal::GetCapturedStderr();
          }
          ASSERT_EQ(by_rows, by_general);
          // Subfields added find their places by the order each element
          // was filed with.
          for (Utf8MarcRecordClass* r : {&rows, &general}) {
            std::string& out = r == &rows ? by_rows : by_general;
            r->SetMarcRecordIn(record);
            for (bool more = r->FldMoveFirst(false); more; more = r->FldMoveNext(false)) {
              if (r->FldIsControl()) continue;
              for (const char* code : {"n", "a", "t", "d", "X"}) r->SfdAdd(code, "N");
              out += r->FldText() + "\n";
            }
          }
          ASSERT_EQ(by_rows, by_general);
        }
      }
    }
  }
  // Under the rule an 035 after other data fields has its number taken.
  Utf8MarcRecordClass oclc;
  oclc.SetRemoveDuplicateOclcNumbers(true);
  oclc.SetMarcRecordIn(BuildRecord(kBibliographic, {{"001", kId}, {"100", "1 \x1F" "aN"},
                                                    {"035", "  \x1F" "a(OCoLC)ocm00012345\x1F" "zX1"}}));
  ASSERT_TRUE(oclc.FldFindFirst("035", ""));
  EXPECT_EQ(oclc.FldText(), "\x1F" "a(OCoLC)ocm12345\x1F" "zX1");
}

// The subfield of a control field read is filed as that of the same field
// added outside a read: its code, text, place in the subfield order and
// comparison forms alike, however many reads the object made before (each
// read asks its notes afresh) and wherever the control field stands.
TEST(ReadFiling, FirstSubfieldsReadAreFiledAsThoseOfFieldsAdded) {
  const std::vector<std::string> kTexts = {
      "ocm00012345 ",  "DLC",         "20240101120000.0", "ta, Ab.-c/d ",  "a&b [c] (d); e:f",
      "Caf\xC3\xA9 \xC3\x85sa", "t",  " lead,ing",        "x\x1B(Ny",      std::string(40, '0'),
  };
  // A MARC-8 record's texts are translated as they are read, not as they
  // are added; a record held in MARC-8 has its fields read before it is
  // translated and fields added after: ASCII texts alone are alike there.
  struct SetUp {
    const char* name;
    std::function<void(Utf8MarcRecordClass&)> apply;
    bool ascii_only;
  };
  const SetUp kSetUps[] = {
      {"defaults", [](Utf8MarcRecordClass&) {}, false},
      {"scheme P", [](Utf8MarcRecordClass& r) { r.SetNormalizationScheme("P"); }, false},
      {"MARC-8 out", [](Utf8MarcRecordClass& r) { r.SetCharacterSetOut("M"); }, true},
      {"order ignored", [](Utf8MarcRecordClass& r) { r.SetIgnoreSfdOrder(true); }, false},
      {"order not tested", [](Utf8MarcRecordClass& r) { r.SetTestSubfieldOrder(false); }, false},
      {"no change", [](Utf8MarcRecordClass& r) { r.SetMakeNoChange(true); }, false},
      {"decomposition off", [](Utf8MarcRecordClass& r) { r.SetDisableUtf8Decomposition(true); }, false},
      // The control fields' code placed by other entries: past the elements
      // a subfield element's order octet holds, in an ordered group and in
      // a led group.
      {"control tags of their own order",
       [](Utf8MarcRecordClass& r) {
         for (const char* format : {"B", "A", "H"}) {
           r.SetSfdOrder(format, "001",
                         "abcdefghijklmnopqrstuvwxyz012345678ABCDEFGHIJKLMNOPQRSTUVWXYZ-=+*&%$~9");
           r.SetSfdOrder(format, "003", "b{a9}");
           r.SetSfdOrder(format, "005", "{!9a}b");
           r.SetSfdOrder(format, "007", "{!a9}");
         }
       },
       false},
  };
  // Each field's subfields with their forms, and each one's place in the
  // subfield order as the trace gives it. (Fields whose subfields are filed
  // one by one, as a read without the order check files them, have their
  // first filed as a control field's.)
  const auto controls = [](Utf8MarcRecordClass& r) {
    std::string seen;
    for (bool more = r.FldMoveFirst(false); more; more = r.FldMoveNext(false)) {
      seen += r.FldTag() + " " + r.FldText() + "\n";
      for (bool sub = r.SfdMoveFirst(); sub; sub = r.SfdMoveNext()) {
        seen += "  " + std::to_string(r.SfdPointer()) + " " + r.SfdCode() + " " + std::string(r.SfdText()) +
                " | " + r.SfdNorm() + " | " + r.SfdNormNaco() + "\n";
      }
    }
    ::testing::internal::CaptureStderr();
    r.DumpArray("", true);
    return seen + ::testing::internal::GetCapturedStderr();
  };
  marc::testing::TempSettingsFolder settings;
  marc::testing::ScopedEnv dump_array("MARC_DUMP_ARRAY", "1");
  for (const SetUp& set_up : kSetUps) {
    SCOPED_TRACE(set_up.name);
    Utf8MarcRecordClass read;
    set_up.apply(read);
    for (const char* leader : {kBibliographic, kAuthority, kHoldings, "00000nam  2200000 a 4500"}) {
      for (std::size_t t = 0; t < kTexts.size(); ++t) {
        const std::string& text = kTexts[t];
        const std::string& other = kTexts[(t + 3) % kTexts.size()];
        SCOPED_TRACE(std::string(leader) + " " + text);
        const auto ascii = [](const std::string& s) {
          return std::all_of(s.begin(), s.end(), [](char c) { return c >= ' ' && c <= '~'; });
        };
        if ((set_up.ascii_only || leader[9] == ' ') && !(ascii(text) && ascii(other))) continue;
        for (const std::vector<TestField>& fields :
             {std::vector<TestField>{{"001", text}},
              {{"001", text}, {"003", other}, {"005", text}, {"007", other}},
              {{"245", "10\x1F" "aT"}, {"001", text}, {"500", "  \x1F" "aN"}, {"007", other}},
              {{"100", "1 \x1F" "aN"}, {"006", text}, {"245", "10\x1F" "aT\x1F" "bS"}},
              {{"001", text}, {"600", "10\x1F" "tA\x1F" "aB\x1F" "gC\x1F" "tD\x1F" "nE"}}}) {
          read.SetMarcRecordIn(BuildRecord(leader, fields));
          ASSERT_EQ(read.IsMarcErrorText(), "");
          Utf8MarcRecordClass built;
          set_up.apply(built);
          built.SetMarcRecordIn(BuildRecord(leader, {}));
          ASSERT_EQ(built.IsMarcErrorText(), "");
          for (const TestField& field : fields) {
            const bool control = field.tag < "010";
            built.FldAdd(field.tag, control ? "" : field.body.substr(0, 2),
                         control ? field.body : field.body.substr(2), false);
          }
          ASSERT_EQ(controls(read), controls(built));
        }
      }
    }
  }
  // A read that mends a right half ring files texts that lie in a copy of
  // the record: its control fields come out as those of the record read
  // as mended.
  Utf8MarcRecordClass mended;
  Utf8MarcRecordClass as_mended;
  for (const char* leader : {kBibliographic, kAuthority}) {
    SCOPED_TRACE(leader);
    const auto fields = [](const std::string& ring) {
      return std::vector<TestField>{{"001", "A" + ring + "B"}, {"005", "20240101"},
                                    {"245", "10\x1F" "aT" + ring}, {"007", ring + "C"}};
    };
    mended.SetMarcRecordIn(BuildRecord(leader, fields("\xCA\xBE")));
    as_mended.SetMarcRecordIn(BuildRecord(leader, fields("\xCA\xBC")));
    EXPECT_EQ(controls(mended), controls(as_mended));
  }
}

TEST_F(OrderedRecord, SummariesOfTheBuiltInOrders) {
  record_.SetDefaultFldOrderHold();
  EXPECT_EQ(record_.SummarizeFieldOrderInstructions("H"),
            "001-852 by tag\r\n853-869 in generic order\r\n870-999 by tag");
  record_.SetDefaultFldOrderAuth();
  const std::string lines = record_.SummarizeFieldOrderInstructions("A");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 11);
  EXPECT_NE(lines.find("\r\n700-799 by second indicator\r\n"), std::string::npos);
  record_.ClearFldOrder("A");
  EXPECT_EQ(record_.SummarizeFieldOrderInstructions("A"), "");
}

TEST_F(OrderedRecord, TextHelpersAndSubfield6Pieces) {
  EXPECT_EQ(record_.AddSpacesAroundDelimiters("\x1F" "aA\x1F" "bB"), "\x1F" "a A \x1F" "b B");
  EXPECT_EQ(record_.RemoveSpacesAroundDelimiters("\x1F" "a A \x1F" "b B "), "\x1F" "aA\x1F" "bB");
  EXPECT_EQ(record_.RemoveSpaces(" a b "), "ab");
  EXPECT_EQ(record_.RemoveDelimiters("\x1F" "aAAA\x1F" "bBBB", "|"), "|aAAA|bBBB");
  std::string text;
  EXPECT_EQ(record_.ExtractSubfield("\x1F" "aAAA\x1F" "b BBB \x1F" "cC", "b", text, 1), 8);
  EXPECT_EQ(text, "BBB");
  std::string tag, sequence, suffix;
  record_.IdentifySubfield6Pieces("245-01/(N", tag, sequence, suffix);
  EXPECT_EQ(tag + "|" + sequence + "|" + suffix, "245|01|/(N");
}

}  // namespace
}  // namespace marc
