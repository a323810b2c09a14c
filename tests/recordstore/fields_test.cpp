#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "record_builder.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/generated_texts.h"
#include "support/held_fields.h"
#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc {
namespace {

using marc::testing::BuildRecord;
using marc::testing::TestField;

constexpr const char* kLeader = "00000nam a2200000 a 4500";
// Long enough that a record of it alone passes the length test.
constexpr const char* kId = "ocm0000000000000000001";

class Fields : public ::testing::Test {
 protected:
  void Read(const std::vector<TestField>& fields) {
    record_.SetMarcRecordIn(BuildRecord(kLeader, fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
  }
  // Tags of the undeleted fields in record order; the cursor stays.
  std::string Tags() { return Tags(record_); }
  static std::string Tags(Utf8MarcRecordClass& record) {
    const int pointer = record.FldPointer();
    std::string tags;
    for (bool more = record.FldMoveTop() && record.FldMoveNext(true); more;
         more = record.FldMoveNext(true)) {
      tags += (tags.empty() ? "" : " ") + record.FldTag();
    }
    record.SetFldPointer(pointer);
    return tags;
  }
  // Reads `fields` into `record`, under the built-in order or the order
  // fields come in.
  static void ReadInOrder(Utf8MarcRecordClass& record, bool built_in_order, const std::vector<TestField>& fields) {
    if (built_in_order) record.SetDefaultFldOrderBib();
    record.SetMarcRecordIn(BuildRecord(kLeader, fields));
    ASSERT_EQ(record.IsMarcErrorText(), "");
  }
  // The 008 of the record written and read again, as Get008Value gives it,
  // with what the read said it did not keep; the read's reason when it
  // refuses the record.
  std::string The008ReadBack() {
    Utf8MarcRecordClass again;
    again.SetMarcRecordIn(record_.MarcRecordOut());
    if (!again.IsMarcErrorText().empty()) return again.IsMarcErrorText();
    return again.Get008Value(0, 40) + again.MarcRecordInLosses();
  }
  // Codes and texts of the current field's subfields in order, deleted ones
  // in brackets.
  std::string Subfields() {
    std::string out;
    for (bool more = record_.SfdMoveTop() && record_.SfdMoveNext(); more;
         more = record_.SfdMoveNext()) {
      const std::string one = "$" + record_.SfdCode() + std::string(record_.SfdText());
      out += record_.SfdDeleted() ? "[" + one + "]" : one;
    }
    return out;
  }

  marc::testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(Fields, AddRewritesTagIndicatorsAndText) {
  Read({{"001", kId}});
  record_.FldAdd("245", "1", "Title", false);
  EXPECT_EQ(record_.FldTag(), "245");
  EXPECT_EQ(record_.FldInd(), "1 ");
  EXPECT_EQ(record_.FldText(), "\x1F" "aTitle");
  EXPECT_TRUE(record_.FldChanged());

  record_.FldAdd("246", "1x3", "\x1F" "aOther", false);
  EXPECT_EQ(record_.FldInd(), "1 ");  // the letter forced to a blank, the third dropped
  record_.SetForceInvalidIndicatorValues(false);
  record_.FldAdd("247", "1x", "\x1F" "aOther", false);
  EXPECT_EQ(record_.FldInd(), "1x");

  record_.FldAdd("001", "12", "\x1F" "a123", false);
  EXPECT_EQ(record_.FldText(), "123");
  EXPECT_EQ(record_.FldInd(), "");
  EXPECT_EQ(Tags(), "001 245 246 247 001");
}

// A tag no read would keep adds nothing, and IsMarcErrorText says why; an
// octet that would not show as itself is shown in hex.
TEST_F(Fields, AddRefusesBadTagsAndSaysWhy) {
  struct Case {
    const char* tag;
    const char* message;
  };
  const Case kCases[] = {
      {"24", "Field could not be added: tag '24' is not three ASCII letters or digits"},
      {"2-5", "Field could not be added: tag '2-5' is not three ASCII letters or digits"},
      {"2 5", "Field could not be added: tag '2 5' is not three ASCII letters or digits"},
      {"2\xC3\x85", "Field could not be added: tag '2<C3><85>' is not three ASCII letters or digits"},
      {"2\xE9" "5", "Field could not be added: tag '2<E9>5' is not three ASCII letters or digits"},
      {"2450", "Field could not be added: tag '2450' is not three ASCII letters or digits"},
      {"", "Field could not be added: tag '' is not three ASCII letters or digits"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tag);
    Read({{"001", kId}});
    record_.FldAdd(c.tag, "  ", "\x1F" "aX", false);
    EXPECT_EQ(Tags(), "001");
    EXPECT_EQ(record_.IsMarcErrorText(), c.message);
    record_.FldInsertAfter(c.tag, "  ", "\x1F" "aX");
    EXPECT_EQ(Tags(), "001");
    EXPECT_EQ(record_.IsMarcErrorText(), c.message);
  }
}

TEST_F(Fields, SubfieldSixNamingItsOwnTagMakesAn880) {
  Read({{"001", kId}});
  record_.FldAdd("245", "10", "\x1F" "6245-01\x1F" "aTitle", false);
  EXPECT_EQ(record_.FldTag(), "880");
  record_.FldAdd("245", "10", "\x1F" "6880-01\x1F" "aTitle", false);
  EXPECT_EQ(record_.FldTag(), "245");
  record_.FldAdd("245", "10", "\x1F" "624", false);  // too short to name a tag
  EXPECT_EQ(record_.FldTag(), "245");
}

TEST_F(Fields, Field008IsFittedAndChangedInPlace) {
  Read({{"001", kId}});
  record_.FldAdd("008", "", "abc", false);
  EXPECT_EQ(record_.FldText(), "abc" + std::string(37, ' '));
  record_.FldMoveFirst(true);
  record_.FldAdd("008", "", "xyz", false);
  EXPECT_EQ(record_.FldTag(), "001");  // no slot added, the cursor stays
  ASSERT_TRUE(record_.FldFindFirst("008", ""));
  EXPECT_EQ(record_.FldText(), "xyz" + std::string(37, ' '));
  EXPECT_FALSE(record_.FldTestNext("008"));
  record_.Change008Value(35, "eng");
  record_.Change008Value(38, "eng");  // past position 40: nothing
  record_.Change008Value(40, "a");
  EXPECT_EQ(record_.FldText(), "xyz" + std::string(32, ' ') + "eng  ");
}

// The text an 008 is given as its subfield, in place of its own or where
// it had none, is held at the length of the record's format too, and reads
// back as held.
TEST_F(Fields, An008GivenTextBySfdAddHasTheLengthOfItsFormat) {
  struct Case {
    const char* name;
    const char* leader;
    bool with_text;  // the 008 has text before
    const char* given;
    std::string held;
  };
  const Case kCases[] = {
      {"bibliographic", kLeader, true, "240101s2024", "240101s2024" + std::string(29, ' ')},
      {"bibliographic, an 008 without text", kLeader, false, "240101s2024", "240101s2024" + std::string(29, ' ')},
      {"classification", "00000nw  a2200000 a 4500", true, "910215acaaaaaa12345", "910215acaaaaaa"},
      {"community information", "00000nq  a2200000 a 4500", false, "910215", "910215" + std::string(9, ' ')},
      {"holdings", "00000nx  a2200000 a 4500", true, "0u    8   1001uu   0", "0u    8   1001uu   0" + std::string(12, ' ')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<TestField> fields = {{"001", kId}};
    if (c.with_text) fields.push_back({"008", "850101s1985    xx            000 0 eng d"});
    record_.SetMarcRecordIn(BuildRecord(c.leader, fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    if (!c.with_text) record_.FldAdd("008", "", "", false);
    ASSERT_TRUE(record_.FldFindFirst("008", ""));
    record_.SfdAdd("a", c.given);
    EXPECT_EQ(record_.FldText(), c.held);
    EXPECT_EQ(record_.Get008Value(0, 40), c.held);
    EXPECT_EQ(The008ReadBack(), c.held);
  }
}

// An 008 emptied and then changed by position is written again at the
// length of its record's format, as the record read again holds it.
TEST_F(Fields, An008EmptiedAndChangedByPositionComesToTheLengthOfItsFormat) {
  struct Case {
    const char* name;
    const char* leader;
    std::string held;
  };
  const Case kCases[] = {
      {"bibliographic", kLeader, std::string(9, ' ') + "a" + std::string(30, ' ')},
      {"classification", "00000nw  a2200000 a 4500", std::string(9, ' ') + "a" + std::string(4, ' ')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetMarcRecordIn(BuildRecord(c.leader, {{"001", kId}, {"008", "850101s1985    xx"}}));
    ASSERT_TRUE(record_.FldFindFirst("008", ""));
    record_.SfdAdd("a", "");
    ASSERT_EQ(record_.FldText(), "");
    record_.Change008Value(9, "a");
    EXPECT_EQ(record_.FldText(), c.held);
    EXPECT_EQ(The008ReadBack(), c.held);
  }
}

TEST_F(Fields, HoldingsFixedFieldIs32AndNoChangeReachesPastIt) {
  record_.SetMarcRecordIn(BuildRecord("00000nx  a2200000 a 4500", {{"001", kId}}));
  EXPECT_EQ(record_.MarcRecordFormat(), "H");
  record_.FldAdd("008", "", "abc", false);
  EXPECT_EQ(record_.FldText(), "abc" + std::string(29, ' '));
  record_.Change008Value(35, "a");
  EXPECT_EQ(record_.FldText(), "abc" + std::string(29, ' '));
  EXPECT_EQ(record_.IsMarcErrorText(),
            "Field could not be changed: Field 008 position 35 lies past the 32 octets of an 008 in a holdings record");
}

// A change by position that reaches past the length of the record's 008
// would be written and then lost when the record is read: it is refused
// with the reason, by Change008Value and by ChangeFixedField on the 008
// alike, and the 008 written reads back as it is held.
TEST_F(Fields, AChangePastThe008sLengthIsRefusedWithTheReason) {
  struct Case {
    const char* name;
    const char* leader;
    int position;
    const char* value;
    std::string held;     // the 008 after the change
    std::string message;  // IsMarcErrorText after it
  };
  const std::string fixed40 = "850101s1985    xx            000 0 eng d";
  const char* const kPast = "Field could not be changed: Field 008 positions ";
  const Case kCases[] = {
      {"classification, past 14", "00000nw  a2200000 a 4500", 35, "fre", fixed40.substr(0, 14),
       std::string(kPast) + "35 to 37 lie past the 14 octets of an 008 in a classification record"},
      {"classification, the last octets", "00000nw  a2200000 a 4500", 12, "bc", fixed40.substr(0, 12) + "bc", ""},
      {"classification, one past", "00000nw  a2200000 a 4500", 12, "bcd", fixed40.substr(0, 14),
       std::string(kPast) + "12 to 14 lie past the 14 octets of an 008 in a classification record"},
      {"community information, past 15", "00000nq  a2200000 a 4500", 14, "ab", fixed40.substr(0, 15),
       std::string(kPast) + "14 to 15 lie past the 15 octets of an 008 in a community-information record"},
      {"holdings, past 32", "00000nx  a2200000 a 4500", 35, "fre", fixed40.substr(0, 32),
       std::string(kPast) + "35 to 37 lie past the 32 octets of an 008 in a holdings record"},
      {"holdings, the last octets", "00000nx  a2200000 a 4500", 30, "ab", fixed40.substr(0, 30) + "ab", ""},
      {"bibliographic, past 40", kLeader, 38, "fre", fixed40,
       std::string(kPast) + "38 to 40 lie past the 40 octets of an 008"},
      {"bibliographic, inside", kLeader, 35, "fre", fixed40.substr(0, 35) + "fre d", ""},
  };
  for (const Case& c : kCases) {
    for (const bool fixed_field : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (fixed_field ? ", ChangeFixedField" : ", Change008Value"));
      record_.SetMarcRecordIn(BuildRecord(c.leader, {{"001", kId}, {"008", fixed40}}));
      ASSERT_EQ(record_.IsMarcErrorText(), "");
      // A refused edit's reason before: taken, the change takes it back.
      record_.FldAdd("5-0", "  ", "x", false);
      ASSERT_NE(record_.IsMarcErrorText(), "");
      if (fixed_field) {
        ASSERT_TRUE(record_.FldFindFirst("008", ""));
        record_.ChangeFixedField(c.position, static_cast<int>(std::string_view(c.value).size()), c.value);
      } else {
        record_.Change008Value(c.position, c.value);
      }
      EXPECT_EQ(record_.Get008Value(0, 40), c.held);
      if (c.message.empty()) {
        EXPECT_EQ(record_.IsMarcErrorText(), "");
      } else {
        EXPECT_EQ(record_.IsMarcErrorText(), c.message);
      }
      EXPECT_EQ(The008ReadBack(), c.held);
    }
  }
}

// Every 008 a record holds has the length MARC 21 gives it in the record's
// format, whether read, added, inserted, rebuilt or made for a new record:
// 40 octets, 32 in a holdings record, 15 in a community-information record,
// 14 in a classification record, cut or filled with blanks.
TEST_F(Fields, The008HasTheLengthOfItsRecordsFormat) {
  struct Case {
    const char* name;
    const char* leader;
    std::string read;  // the 008 of the record read, as held
    std::string added;  // an 008 "abc" added or rebuilt
    std::string made;   // the 008 of a new record of the type, after its date
  };
  const Case kCases[] = {
      {"bibliographic", "00000nam a2200000 a 4500", "240101s2024    xx" + std::string(23, ' '),
       "abc" + std::string(37, ' '), "n                      000 0     d"},
      {"holdings", "00000nx  a2200000 a 4500", "240101s2024    xx" + std::string(15, ' '),
       "abc" + std::string(29, ' '), "0u    8   1001uu   0240305"},
      {"community information", "00000nq  a2200000 a 4500", "240101s2024    ", "abc" + std::string(12, ' '),
       "uuuuuuunk"},
      {"classification", "00000nw  a2200000 a 4500", "240101s2024   ", "abc" + std::string(11, ' '), "aaaaaaaa"},
  };
  const marc::testing::FixedClock clock(util::LocalTime{2024, 3, 5, 14, 7, 9});
  const std::vector<std::function<void(Utf8MarcRecordClass&)>> kAdds = {
      [](Utf8MarcRecordClass& r) { r.FldAdd("008", "", "abc", false); },
      [](Utf8MarcRecordClass& r) {
        ASSERT_TRUE(r.FldFindFirst("001", ""));
        r.FldInsertAfter("008", "", "abc");
      },
      [](Utf8MarcRecordClass& r) {
        ASSERT_TRUE(r.FldFindFirst("001", ""));
        r.FldChange("008", "", "abc");
      },
      // An 008 without text given its text as a subfield.
      [](Utf8MarcRecordClass& r) {
        r.FldAdd("008", "", "", false);
        ASSERT_TRUE(r.FldFindFirst("008", ""));
        r.SfdAdd("a", "abc");
      },
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetMarcRecordIn(BuildRecord(c.leader, {{"001", kId}, {"008", "240101s2024    xx"}}));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    ASSERT_TRUE(record_.FldFindFirst("008", ""));
    EXPECT_EQ(record_.FldText(), c.read);
    EXPECT_EQ(record_.Fld008Length(), 17);
    for (std::size_t i = 0; i < kAdds.size(); ++i) {
      SCOPED_TRACE(i);
      record_.SetMarcRecordIn(BuildRecord(c.leader, {{"001", kId}}));
      kAdds[i](record_);
      ASSERT_TRUE(record_.FldFindFirst("008", ""));
      EXPECT_EQ(record_.FldText(), c.added);
      EXPECT_EQ(record_.IsMarcErrorText(), "");
    }
    record_.NewRecord(std::string(1, c.leader[6]), " ");
    ASSERT_TRUE(record_.FldFindFirst("008", ""));
    EXPECT_EQ(record_.FldText(), "240305" + c.made);
  }
}

TEST_F(Fields, SplittingTrimsExceptControlFieldsAnd010) {
  Read({{"001", kId},
        {"010", "  \x1F" "a   85012345 "},
        {"500", "  xyz\x1F" "aA"},
        {"501", "  no delimiter"},
        {"502", "  \x1F"},
        {"503", "  \x1F" "aX\x1F" "b"},
        {"504", "  \x1F" "a\x1F" "bX"},
        {"853", "  \x1F" "aX\x1F" "b\x1F" "cY"}});
  ASSERT_TRUE(record_.FldFindFirst("010", ""));
  EXPECT_EQ(Subfields(), "$a   85012345 ");
  // Text before the first delimiter becomes a subfield a when a field is added.
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  EXPECT_EQ(Subfields(), "$axyz$aA");
  ASSERT_TRUE(record_.FldFindFirst("501", ""));
  EXPECT_EQ(Subfields(), "$ano delimiter");
  ASSERT_TRUE(record_.FldFindFirst("502", ""));
  EXPECT_EQ(Subfields(), "$9");
  ASSERT_TRUE(record_.FldFindFirst("503", ""));
  EXPECT_EQ(Subfields(), "$aX");
  ASSERT_TRUE(record_.FldFindFirst("504", ""));
  EXPECT_EQ(Subfields(), "$a$bX");
  ASSERT_TRUE(record_.FldFindFirst("853", ""));
  EXPECT_EQ(Subfields(), "$aX$cY");
  ASSERT_TRUE(record_.FldFindFirst("001", ""));
  EXPECT_EQ(Subfields(), "$9ocm0000000000000000001");
  // A changed text is split as it stands, blanks before its first
  // delimiter dropped; text before it, or a text without one, becomes a
  // subfield a, in the field's slot as when it is added.
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.FldChange("245", "10", "  \x1F" "aAAA  \x1F" "b BBB ");
  EXPECT_EQ(Subfields(), "$aAAA$bBBB");
  record_.FldChange("245", "10", "xyz\x1F" "aA");
  EXPECT_EQ(Subfields(), "$axyz$aA");
  record_.FldChange("245", "10", "no delimiter");
  EXPECT_EQ(Subfields(), "$ano delimiter");
  EXPECT_EQ(record_.FldText(), "\x1F" "ano delimiter");
  record_.FldChange("245", "10", "   ");
  EXPECT_EQ(Subfields(), "");
  EXPECT_EQ(record_.FldText(), "");
}

// A field that a change moves to another place is added again, a data
// field's text without a leading delimiter with "$a" in front: a text the
// "$a" would take past 9,999 octets is refused before the field is taken
// away, and the field stays as it was and says why.
TEST_F(Fields, AChangeThatMovesAFieldIsRefusedWhereItsAddWouldBe) {
  struct Case {
    std::size_t length;   // of the text without a delimiter
    const char* tags;     // afterwards
    const char* message;  // IsMarcErrorText afterwards
  };
  // Indicators, "$a", the text and the terminator: 9,994 octets fill 9,999.
  const Case kCases[] = {{9994, "001 100 300 500", ""},
                         {9995, "001 100 245 300",
                          "Field could not be changed: Field 500 would be 10000 octets long in character set U; "
                          "a field holds at most 9999"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.length);
    // Fields ordered by tag: a 500 does not fit between 100 and 300.
    record_.SetMarcRecordIn("");
    record_.SetDefaultFldOrderBib();
    Read({{"001", kId}, {"100", "1 \x1F" "aName"}, {"245", "10\x1F" "aTitle"}, {"300", "  \x1F" "a1 v."}});
    ASSERT_TRUE(record_.FldFindFirst("245", ""));
    record_.FldChange("500", "  ", std::string(c.length, 'q'));
    EXPECT_EQ(Tags(), c.tags);
    if (std::string_view(c.tags).ends_with("500")) {
      ASSERT_TRUE(record_.FldFindFirst("500", ""));
      EXPECT_EQ(record_.FldText().size(), c.length + 2);
    } else {
      ASSERT_TRUE(record_.FldFindFirst("245", ""));
      EXPECT_EQ(record_.FldText(), "\x1F" "aTitle");
    }
    EXPECT_EQ(record_.IsMarcErrorText(), c.message);
    EXPECT_FALSE(record_.MarcRecordOut().empty());
  }
}

// A field given a data field's tag by a change keeps its text, in its slot
// as when the change moves it and it is added again: a text without a
// leading delimiter (a control field's, a bare text) is stored behind "$a",
// where split as it stands it would give no subfield. A field given a
// control field's tag keeps its text past its leading delimiter and code,
// either way. A field does not become a second 008 either way. Under the
// built-in order the change moves the field; under the order fields come in
// it stays in its slot; the field comes out the same, and reads back so.
TEST_F(Fields, AChangeOfTagKeepsTheTextInItsSlotAsWhenTheFieldMoves) {
  struct Case {
    const char* name;
    const char* from;  // the tag of the field changed
    std::function<void(Utf8MarcRecordClass&)> change;
    const char* tag;  // the field as changed
    const char* indicators;
    const char* text;
    const char* moved;  // its place after the change under the built-in order
  };
  const Case kCases[] = {
      {"control field to a data field", "005", [](Utf8MarcRecordClass& r) { r.SetFldTag("500"); }, "500", "  ",
       "\x1F" "a20240101", "001 008 100 245 500 500"},
      {"a bare text", "500", [](Utf8MarcRecordClass& r) { r.FldChange("100", "1 ", "Smith"); }, "100", "1 ",
       "\x1F" "aSmith", "001 005 008 100 100 245"},
      {"text before the first delimiter", "500",
       [](Utf8MarcRecordClass& r) { r.FldChange("100", "1 ", "Smith,\x1F" "d1900-"); }, "100", "1 ",
       "\x1F" "aSmith,\x1F" "d1900-", "001 005 008 100 100 245"},
      {"the 008 to a data field", "008", [](Utf8MarcRecordClass& r) { r.SetFldTag("500"); }, "500", "  ",
       "\x1F" "a850101s1985    xx            000 0 eng d", "001 005 100 245 500 500"},
      {"data field to a control field", "100", [](Utf8MarcRecordClass& r) { r.SetFldTag("003"); }, "003", "",
       "Name,\x1F" "d1900-", "001 003 005 008 245 500"},
      {"data field to a second 008", "500", [](Utf8MarcRecordClass& r) { r.SetFldTag("008"); }, "500", "  ",
       "\x1F" "aNote", "001 005 008 100 245 500"},
  };
  const std::vector<TestField> fields = {{"001", kId},
                                         {"005", "20240101"},
                                         {"008", "850101s1985    xx            000 0 eng d"},
                                         {"100", "1 \x1F" "aName,\x1F" "d1900-"},
                                         {"245", "10\x1F" "aTitle"},
                                         {"500", "  \x1F" "aNote"}};
  for (const Case& c : kCases) {
    for (const bool built_in_order : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (built_in_order ? ", built-in order" : ", order as they come"));
      Utf8MarcRecordClass record;
      ReadInOrder(record, built_in_order, fields);
      ASSERT_TRUE(record.FldFindFirst(c.from, ""));
      const int slot = record.FldPointer();
      c.change(record);
      EXPECT_EQ(record.FldTag(), c.tag);
      EXPECT_EQ(record.FldInd(), c.indicators);
      EXPECT_EQ(record.FldText(), c.text);
      // Only the second 008 is refused, and says why.
      EXPECT_EQ(record.IsMarcErrorText(), std::string_view(c.from) == c.tag
                                              ? "Field could not be changed: the record has an 008 already"
                                              : "");
      if (built_in_order) {
        std::string tags;
        const int pointer = record.FldPointer();
        for (bool more = record.FldMoveTop() && record.FldMoveNext(true); more; more = record.FldMoveNext(true)) {
          tags += (tags.empty() ? "" : " ") + record.FldTag();
        }
        record.SetFldPointer(pointer);
        EXPECT_EQ(tags, c.moved);
      } else {
        EXPECT_EQ(record.FldPointer(), slot);
      }
      // Read again, the record holds the field as changed.
      Utf8MarcRecordClass again;
      again.SetMarcRecordIn(record.MarcRecordOut());
      ASSERT_EQ(again.IsMarcErrorText(), "");
      std::string found;
      for (bool more = again.FldFindFirst(c.tag, ""); more; more = again.FldFindNext(c.tag, "")) {
        if (again.FldText() == c.text) found = again.FldInd() + again.FldText();
      }
      EXPECT_EQ(found, std::string(c.indicators) + c.text);
    }
  }
}

// The 008 given another tag in its slot is no longer the record's 008: a
// change of the 008 leaves the field alone, and an 008 added is added.
TEST_F(Fields, The008GivenAnotherTagInItsSlotIsThe008NoLonger) {
  const std::string fixed = "850101s1985    xx            000 0 eng d";
  Read({{"001", kId}, {"008", fixed}, {"245", "10\x1F" "aTitle"}});
  ASSERT_TRUE(record_.FldFindFirst("008", ""));
  record_.SetFldTag("500");
  EXPECT_EQ(record_.Get008Value(0, 6), "");
  record_.Change008Value(0, "zz");
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "a" + fixed);
  record_.FldAdd("008", "", "abc", false);
  EXPECT_EQ(Tags(), "001 500 245 008");
  EXPECT_EQ(record_.FldText(), "abc" + std::string(37, ' '));
  EXPECT_EQ(record_.Get008Value(0, 3), "abc");
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "a" + fixed);
}

// An 008 deleted, or given another tag, is the record's 008 no longer: an
// 008 added then is a field of its own, which the record is written with
// and a read gives back, and a later 008 added changes it. So whether the
// field stays in its slot (the order fields come in) or moves (the
// built-in order).
TEST_F(Fields, ANew008AfterTheOldOneWentIsWrittenAndReadBack) {
  const std::string old_008 = "850101s1985    xx            000 0 eng d";
  const std::string new_008 = "991231s2000    fr            000 0 fre d";
  struct Case {
    const char* name;
    bool built_in_order;
    std::function<void(Utf8MarcRecordClass&)> remove;  // on the 008
    const char* tags;                                   // written, read back
  };
  const Case kCases[] = {
      {"deleted", false, [](Utf8MarcRecordClass& r) { r.FldDelete(); }, "001 245 008"},
      {"deleted, built-in order", true, [](Utf8MarcRecordClass& r) { r.FldDelete(); }, "001 008 245"},
      {"retagged in its slot", false, [](Utf8MarcRecordClass& r) { r.SetFldTag("590"); }, "001 590 245 008"},
      {"retagged and moved", true, [](Utf8MarcRecordClass& r) { r.SetFldTag("590"); }, "001 008 245 590"},
      {"changed and moved", true, [](Utf8MarcRecordClass& r) { r.FldChange("590", "  ", "Note"); },
       "001 008 245 590"},
      {"reset and moved", true, [](Utf8MarcRecordClass& r) { r.FldReset("590", "  ", "Note"); },
       "001 008 245 590"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    if (c.built_in_order) record.SetDefaultFldOrderBib();
    record.SetMarcRecordIn(BuildRecord(kLeader, {{"001", kId}, {"008", old_008}, {"245", "10\x1F" "aTitle"}}));
    ASSERT_EQ(record.IsMarcErrorText(), "");
    ASSERT_TRUE(record.FldFindFirst("008", ""));
    c.remove(record);
    record.FldAdd("008", "", new_008, false);
    EXPECT_EQ(record.IsMarcErrorText(), "");
    EXPECT_EQ(record.FldTag(), "008");
    EXPECT_EQ(record.Get008Value(0, 40), new_008);
    // A second 008 added changes the new one.
    record.FldAdd("008", "", "991230", false);
    EXPECT_EQ(record.Get008Value(0, 40), "991230" + new_008.substr(6));

    Utf8MarcRecordClass again;
    again.SetMarcRecordIn(record.MarcRecordOut());
    ASSERT_EQ(again.IsMarcErrorText(), "");
    std::string tags;
    for (bool more = again.FldMoveTop() && again.FldMoveNext(true); more; more = again.FldMoveNext(true)) {
      tags += (tags.empty() ? "" : " ") + again.FldTag();
    }
    EXPECT_EQ(tags, c.tags);
    ASSERT_TRUE(again.FldFindFirst("008", ""));
    EXPECT_EQ(again.FldText(), "991230" + new_008.substr(6));
    EXPECT_EQ(again.Get008Value(0, 6), "991230");
  }
}

// A deleted 008 is no 008, as the record is written without it:
// Get008Value gives "" and Change008Value is refused with the reason,
// changing nothing. It comes back with FldUndelete, as it was. Beside a
// live 008 it stays deleted: the record would be written with two.
TEST_F(Fields, ADeleted008ComesBackOnlyWhileNoOtherLives) {
  const std::string old_008 = "850101s1985    xx            000 0 eng d";
  Read({{"001", kId}, {"008", old_008}, {"245", "10\x1F" "aTitle"}});
  ASSERT_TRUE(record_.FldFindFirst("008", ""));
  const int old_slot = record_.FldPointer();
  record_.FldDelete();
  EXPECT_EQ(record_.Get008Value(0, 6), "");
  record_.Change008Value(0, "86");
  EXPECT_EQ(record_.IsMarcErrorText(), "Field could not be changed: the record's 008 is deleted");
  EXPECT_EQ(record_.Get008Value(0, 6), "");
  EXPECT_EQ(Tags(), "001 245");
  EXPECT_EQ(record_.MarcRecordOut().find("86"), std::string::npos);
  record_.FldUndelete();
  EXPECT_FALSE(record_.FldDeleted());
  EXPECT_EQ(Tags(), "001 008 245");
  EXPECT_EQ(record_.Get008Value(0, 6), "850101");
  EXPECT_EQ(record_.FldText(), old_008);

  record_.FldDelete();
  record_.FldAdd("008", "", "991231", false);
  record_.SetFldPointer(old_slot);
  record_.FldUndelete();
  EXPECT_TRUE(record_.FldDeleted());
  EXPECT_EQ(record_.IsMarcErrorText(), "Field could not be changed: the record has an 008 already");
  EXPECT_EQ(Tags(), "001 245 008");
  EXPECT_EQ(record_.Get008Value(0, 6), "991231");
}

// A change of the tag of the 008 to another tag that moves the field leaves
// no record without its 008 behind: no second 008 becomes the record's
// either, but one rebuilt as an 008 where the 008 was deleted does.
TEST_F(Fields, AFieldBecomesThe008OnlyWhereNoOtherLives) {
  const std::string fixed = "850101s1985    xx            000 0 eng d";
  record_.SetDefaultFldOrderBib();
  Read({{"001", kId}, {"008", fixed}, {"245", "10\x1F" "aTitle"}, {"500", "  \x1F" "aNote"}});
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.FldChange("008", "", "991231");
  EXPECT_EQ(record_.IsMarcErrorText(), "Field could not be changed: the record has an 008 already");
  EXPECT_EQ(Tags(), "001 008 245 500");
  EXPECT_EQ(record_.Get008Value(0, 6), "850101");
  ASSERT_TRUE(record_.FldFindFirst("008", ""));
  record_.FldDelete();
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.FldChange("008", "", "991231");
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(Tags(), "001 008 245");
  EXPECT_EQ(record_.Get008Value(0, 6), "991231");
}

// A field is stored as its rebuild decides it, whether it stays in its
// slot (the order fields come in) or is filed again elsewhere (the
// built-in order, when its tag changes): the indicators as given, letters
// too, which only an added field loses to ForceInvalidIndicatorValues;
// an 008 with text at the length of its record's format; a bare text
// behind "$a"; a control field without its subfield start.
TEST_F(Fields, ARebuiltFieldIsStoredAlikeWhetherItStaysOrMoves) {
  const std::string fixed = "850101s1985    xx            000 0 eng d";
  struct Case {
    const char* name;
    const char* on;  // the tag of the field edited
    bool moves;      // under the built-in order
    std::function<void(Utf8MarcRecordClass&)> edit;
    const char* tag;  // the field as stored
    const char* indicators;
    std::string subfields;
    bool deleted;
  };
  const Case kCases[] = {
      {"FldChange with letters in the indicators", "650", true,
       [](Utf8MarcRecordClass& r) { r.FldChange("100", "x1", "\x1F" "aSmith"); }, "100", "x1", "$aSmith", false},
      {"FldReset with a letter in the indicators", "500", true,
       [](Utf8MarcRecordClass& r) { r.FldReset("700", "1x", "Name"); }, "700", "1x", "$aName", false},
      {"SetFldTag of a field with a letter in its indicators", "245", true,
       [](Utf8MarcRecordClass& r) {
         r.SetFldInd("1y");
         r.SetFldTag("740");
       },
       "740", "1y", "$aTitle", false},
      {"SetFldInd alone", "650", false, [](Utf8MarcRecordClass& r) { r.SetFldInd("zz"); }, "650", "zz", "$aSubject", false},
      {"SetFldText of the 008", "008", false, [](Utf8MarcRecordClass& r) { r.SetFldText("991231s2000"); }, "008",
       "", "$9991231s2000" + std::string(29, ' '), false},
      {"FldChange of the 008 too long", "008", false,
       [&](Utf8MarcRecordClass& r) { r.FldChange("008", "", fixed + "extra"); }, "008", "", "$9" + fixed, false},
      {"a note made the 008 where it went", "500", true,
       [](Utf8MarcRecordClass& r) {
         ASSERT_TRUE(r.FldFindFirst("008", ""));
         r.FldDelete();
         ASSERT_TRUE(r.FldFindFirst("500", ""));
         r.FldChange("008", "", "\x1F" "a991231s2000");
       },
       "008", "", "$9991231s2000" + std::string(29, ' '), false},
      {"the 008 made a note", "008", true, [](Utf8MarcRecordClass& r) { r.SetFldTag("500"); }, "500", "  ",
       "$a" + fixed, false},
      {"a data field made a control field", "650", true, [](Utf8MarcRecordClass& r) { r.SetFldTag("007"); },
       "007", "", "$9Subject", false},
      {"a deleted field changed", "500", true,
       [](Utf8MarcRecordClass& r) {
         r.FldDelete();
         r.FldChange("700", "1x", "\x1F" "aNote");
       },
       "700", "1x", "$aNote", true},
  };
  const std::vector<TestField> fields = {{"001", kId},           {"005", "20240101"},
                                         {"008", fixed},         {"245", "10\x1F" "aTitle"},
                                         {"500", "  \x1F" "aNote"}, {"650", " 0\x1F" "aSubject"}};
  for (const Case& c : kCases) {
    for (const bool built_in_order : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (built_in_order ? ", built-in order" : ", order as they come"));
      Utf8MarcRecordClass record;
      ReadInOrder(record, built_in_order, fields);
      ASSERT_TRUE(record.FldFindFirst(c.on, ""));
      const int slot = record.FldPointer();
      c.edit(record);
      EXPECT_EQ(record.IsMarcErrorText(), "");
      EXPECT_EQ(record.FldPointer() != slot, built_in_order && c.moves);
      EXPECT_EQ(record.FldTag(), c.tag);
      EXPECT_EQ(record.FldInd(), c.indicators);
      std::string subfields;
      for (bool more = record.SfdMoveTop() && record.SfdMoveNext(); more; more = record.SfdMoveNext()) {
        subfields += "$" + record.SfdCode() + std::string(record.SfdText());
      }
      EXPECT_EQ(subfields, c.subfields);
      EXPECT_EQ(record.FldDeleted(), c.deleted);
    }
  }
}

// A change without a tag keeps the field as it is, its leading numeric
// subfields once: they are part of the text it keeps, also when they are
// kept in front of a text given. Such a change stays in its slot.
TEST_F(Fields, AChangeWithoutATagKeepsTheFieldWithItsLinkOnce) {
  for (const bool built_in_order : {false, true}) {
    SCOPED_TRACE(built_in_order ? "built-in order" : "order as they come");
    Utf8MarcRecordClass record;
    record.SetPreserveLeadingNumericSubfields(true);
    ReadInOrder(record, built_in_order,
                {{"001", kId}, {"100", "1 \x1F" "6880-01\x1F" "aName"}, {"245", "10\x1F" "aTitle"}, {"500", "  \x1F" "aNote"}});
    for (const char* tag : {"100", "500"}) {
      ASSERT_TRUE(record.FldFindFirst(tag, ""));
      const int slot = record.FldPointer();
      const std::string text = record.FldText();
      record.FldChange("", "1 ", "Smith");
      record.FldChange("", "1 ", "Smith");
      EXPECT_EQ(record.FldPointer(), slot);
      EXPECT_EQ(record.FldTag(), tag);
      EXPECT_EQ(record.FldText(), text);
    }
    ASSERT_TRUE(record.FldFindFirst("100", ""));
    EXPECT_EQ(record.FldText(), "\x1F" "6880-01\x1F" "aName");
    EXPECT_EQ(Tags(record), "001 100 245 500");
  }
}

// Where no slot is left to file a field again in (32,767 of them, the
// deleted slots of earlier moves among them), a change that moves the
// field files it again in its own slot: the field is never deleted and
// then lost, and no error is raised. A field added there takes the slot of
// a copy an earlier move left; with none left, adding fails.
TEST_F(Fields, AMoveWhereTheTableIsFullKeepsTheField) {
  record_.SetDefaultFldOrderBib();
  Read({{"001", kId}, {"245", "10\x1F" "aTitle"}, {"500", "  \x1F" "aNote"}, {"650", " 0\x1F" "aSubject"}});
  // Slots 0 to 32,764, each move one slot more: the two moves below take
  // the last two, as 32,762 moves from 500 to 700 and back would.
  for (int slot = 4; slot < 32765; ++slot) record_.FldAdd("999", "  ", "x", false);
  ASSERT_EQ(record_.FldPointer(), 32764);
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.FldChange("700", "  ", "Note");
  record_.FldChange("500", "  ", "Note");
  ASSERT_EQ(record_.FldPointer(), 32766);
  for (const char* tag : {"700", "500", "700"}) {
    SCOPED_TRACE(tag);
    record_.FldChange(tag, "  ", "Note");
    EXPECT_EQ(record_.FldPointer(), 32766);
    EXPECT_EQ(record_.FldTag(), tag);
    EXPECT_EQ(record_.FldText(), "\x1F" "aNote");
    EXPECT_FALSE(record_.FldDeleted());
    EXPECT_EQ(record_.IsMarcErrorText(), "");
  }
  EXPECT_TRUE(record_.FldMoveNext(true));
  EXPECT_EQ(record_.FldTag(), "999");
  ASSERT_TRUE(record_.FldMovePrev(true));
  ASSERT_TRUE(record_.FldMovePrev(true));
  EXPECT_EQ(record_.FldTag(), "650");
  // The record holds the note as a 700, once.
  EXPECT_FALSE(record_.FldFindFirst("500", ""));
  ASSERT_TRUE(record_.FldFindFirst("700", ""));
  EXPECT_EQ(record_.FldPointer(), 32766);
  EXPECT_FALSE(record_.FldFindNext("700", ""));
  // The copies the two moves with room left: the 500's first slot and 32,765.
  record_.FldAdd("500", "  ", "More", false);
  EXPECT_EQ(record_.FldPointer(), 2);
  EXPECT_EQ(record_.FldText(), "\x1F" "aMore");
  EXPECT_FALSE(record_.FldDeleted());
  record_.FldInsertAfter("500", "  ", "Still more");
  EXPECT_EQ(record_.FldPointer(), 32765);
  EXPECT_EQ(record_.FldText(), "\x1F" "aStill more");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  ASSERT_TRUE(record_.FldMoveNext(true));
  EXPECT_EQ(record_.FldText(), "\x1F" "aMore");
  ASSERT_TRUE(record_.FldMoveNext(true));
  EXPECT_EQ(record_.FldText(), "\x1F" "aStill more");
  ASSERT_TRUE(record_.FldMoveNext(true));
  EXPECT_EQ(record_.FldTag(), "650");
  try {
    record_.FldAdd("500", "  ", "Yet more", false);
    ADD_FAILURE() << "no overflow";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), kErrOverflow);
  }
  EXPECT_FALSE(record_.FldFindFirst("500", "yet more"));
}

// A field filed again leaves a deleted copy in its slot, outside record
// order: no walk comes to it and FldUndelete leaves it deleted; a step from
// it goes on where the field stood; a shift from it changes nothing, an
// insertion goes in as with no current field, and a change rebuilds it
// where it stands.
TEST_F(Fields, ACopyAMoveLeavesStandsOutsideRecordOrder) {
  record_.SetDefaultFldOrderBib();
  Read({{"001", kId}, {"245", "10\x1F" "aTitle"}, {"500", "  \x1F" "aNote"}, {"650", " 0\x1F" "aSubject"}});
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.SetFldTag("100");
  EXPECT_EQ(record_.FldPointer(), 4);
  EXPECT_EQ(Tags(), "001 100 245 650");
  const auto slots_in_order = [this] {
    std::string slots;
    for (bool more = record_.FldMoveFirst(false); more; more = record_.FldMoveNext(false)) {
      slots += std::to_string(record_.FldPointer()) + " ";
    }
    return slots;
  };
  EXPECT_EQ(slots_in_order(), "0 4 1 3 ");
  record_.SetFldPointer(2);
  EXPECT_EQ(record_.FldTag(), "500");
  EXPECT_TRUE(record_.FldDeleted());
  record_.FldUndelete();
  EXPECT_TRUE(record_.FldDeleted());
  EXPECT_EQ(Tags(), "001 100 245 650");
  ASSERT_TRUE(record_.FldMoveNext(true));
  EXPECT_EQ(record_.FldTag(), "650");
  record_.SetFldPointer(2);
  ASSERT_TRUE(record_.FldMovePrev(true));
  EXPECT_EQ(record_.FldTag(), "245");
  record_.SetFldPointer(2);
  record_.FldShiftUp();
  record_.FldShiftDown();
  EXPECT_EQ(slots_in_order(), "0 4 1 3 ");
  record_.SetFldPointer(2);
  record_.FldInsertAfter("700", "1 ", "Jones");
  EXPECT_EQ(Tags(), "001 100 245 650 700");
  record_.SetFldPointer(2);
  record_.SetFldTag("600");
  EXPECT_EQ(record_.FldPointer(), 2);
  EXPECT_EQ(record_.FldTag(), "600");
  EXPECT_TRUE(record_.FldDeleted());
  EXPECT_EQ(slots_in_order(), "0 4 1 3 5 ");
}

// A subject with the source code `code`, five digits: under the built-in
// bibliographic order a 650 with the second indicator 7 is keyed by it.
std::string Subject(int code) {
  std::string digits = std::to_string(code);
  digits.insert(0, 5 - std::min<std::size_t>(5, digits.size()), '0');
  return "\x1F" "aSubject\x1F" "2" + digits;
}

// Moves the first of the two 650s that end `record` past the other `moves`
// times, each time with a source code above the other's, from `code` on:
// each move files the field last, with no walk, and leaves a copy in its
// slot while the table has room. Gives the next code.
int LeapfrogLast650s(Utf8MarcRecordClass& record, int moves, int code) {
  for (int move = 0; move < moves; ++move, ++code) {
    record.FldMoveLast(true);
    record.FldMovePrev(true);
    record.FldChange("650", " 7", Subject(code));
  }
  return code;
}

// A move files a field again in a new slot while the table has room,
// leaving a deleted copy in its old one, and in its own slot where the
// table is full. No placement counts those copies, so the same edits give
// the same record either way: a field changed in place beside where
// another stood before it moved, a shift or an insertion there, and a
// field added where the table is full, which takes the slot of a copy.
TEST_F(Fields, TheSameEditsGiveTheSameRecordWhetherTheTableHasRoomOrIsFull) {
  Utf8MarcRecordClass full;
  full.SetDefaultFldOrderBib();
  full.SetMarcRecordIn(BuildRecord(kLeader, {{"001", kId},
                                             {"100", "1 \x1F" "aSmith"},
                                             {"245", "10\x1F" "aTitle"},
                                             {"246", "1 \x1F" "aOther title"},
                                             {"500", "  \x1F" "aNote"},
                                             {"504", "  \x1F" "aBibliography"},
                                             {"650", " 7" + Subject(1)},
                                             {"650", " 7" + Subject(2)}}));
  ASSERT_EQ(full.IsMarcErrorText(), "");
  // Eight fields and 32,759 copies fill the table's 32,767 slots.
  LeapfrogLast650s(full, 32759, 3);
  ASSERT_EQ(full.FldPointer(), 32766);
  Utf8MarcRecordClass& room = record_;
  room.SetDefaultFldOrderBib();
  room.SetMarcRecordIn(full.MarcRecordOut());
  ASSERT_EQ(room.IsMarcErrorText(), "");
  ASSERT_EQ(room.MarcRecordOut(), full.MarcRecordOut());

  struct Step {
    const char* name;
    const char* at;  // the tag of the field the edit starts on
    std::function<void(Utf8MarcRecordClass&)> edit;
    const char* tags;
  };
  const Step kSteps[] = {
      {"the 246 moves last", "246", [](Utf8MarcRecordClass& r) { r.SetFldTag("740"); },
       "001 100 245 500 504 650 650 740"},
      // Beside the 500 it fits in place, where the 246 stood.
      {"the 245 becomes a 590", "245", [](Utf8MarcRecordClass& r) { r.SetFldTag("590"); },
       "001 100 590 500 504 650 650 740"},
      {"a 510 after the 590", "590", [](Utf8MarcRecordClass& r) { r.FldInsertAfter("510", "  ", "Citation"); },
       "001 100 590 510 500 504 650 650 740"},
      {"the 500 moves", "500", [](Utf8MarcRecordClass& r) { r.SetFldTag("700"); },
       "001 100 590 510 504 650 650 700 740"},
      // Past where the 500 stood.
      {"the 504 shifts up", "504", [](Utf8MarcRecordClass& r) { r.FldShiftUp(); },
       "001 100 590 504 510 650 650 700 740"},
      {"a 600 added", "001", [](Utf8MarcRecordClass& r) { r.FldAdd("600", " 0", "Topic", false); },
       "001 100 590 504 510 600 650 650 700 740"},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    for (Utf8MarcRecordClass* r : {&room, &full}) {
      ASSERT_TRUE(r->FldFindFirst(step.at, ""));
      step.edit(*r);
      EXPECT_EQ(r->IsMarcErrorText(), "");
    }
    EXPECT_EQ(Tags(room), step.tags);
    EXPECT_EQ(Tags(full), step.tags);
    ASSERT_EQ(full.MarcRecordOut(), room.MarcRecordOut());
  }

  // Edits of every kind that places fields, on fields found by tag or by
  // steps, the same dice for both.
  const std::vector<std::string> tags = {"100", "245", "246", "500", "504", "590", "600",
                                         "650", "651", "700", "710", "740", "880"};
  const std::vector<std::string> indicators = {"  ", "10", " 0", " 7", "04"};
  const std::vector<std::string> texts = {
      "\x1F" "aA", "\x1F" "aB\x1F" "tT", "\x1F" "aC\x1F" "2lcsh", "\x1F" "6700-01\x1F" "aD",
      "\x1F" "6880-01\x1F" "aE", "plain"};
  testing::Dice room_dice(97);
  testing::Dice full_dice(97);
  for (int step = 0; step < 150; ++step) {
    SCOPED_TRACE(step);
    for (Utf8MarcRecordClass* r : {&room, &full}) {
      testing::Dice& dice = r == &room ? room_dice : full_dice;
      if (dice.OneIn(2)) {
        if (r->FldMoveTop()) {
          for (std::size_t moves = dice.Below(10); moves > 0 && r->FldMoveNext(true); --moves) {
          }
        }
      } else {
        r->FldFindFirst(dice.Pick(tags).substr(0, 1 + dice.Below(3)), "");
      }
      const std::string tag = dice.Pick(tags);
      const std::string ind = dice.Pick(indicators);
      const std::string text = dice.Pick(texts);
      switch (dice.Below(12)) {
        case 0: case 1: r->FldChange(tag, ind, text); break;
        case 2: r->SetFldTag(tag); break;
        case 3: r->SetFldInd(ind); break;
        case 4: if (r->FldPointer() >= 0) r->SfdAdd("2", "lcsh"); break;
        case 5: r->FldAdd(tag, ind, text, dice.OneIn(3)); break;
        case 6: r->FldInsertAfter(tag, ind, text); break;
        case 7: r->FldInsertBefore(tag, ind, text); break;
        case 8: r->FldDelete(); break;
        case 9: r->FldShiftUp(); break;
        case 10: r->FldShiftDown(); break;
        default: r->SetFldText(text); break;
      }
    }
    ASSERT_EQ(full.MarcRecordOut(), room.MarcRecordOut());
  }
}

// However many times a field moves, the table has room for a field added:
// where it is full, the field takes the slot of a copy an earlier move
// left.
TEST_F(Fields, RepeatedMovesLeaveRoomToAddFields) {
  record_.SetDefaultFldOrderBib();
  Read({{"001", kId},
        {"100", "1 \x1F" "aSmith"},
        {"245", "10\x1F" "aTitle"},
        {"500", "  \x1F" "aNote"},
        {"650", " 7" + Subject(1)},
        {"650", " 7" + Subject(2)}});
  const int code = LeapfrogLast650s(record_, 40000, 3);
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  // The first copy is that of the 650 read into slot 4.
  record_.FldAdd("600", " 0", "Topic", false);
  EXPECT_EQ(record_.FldPointer(), 4);
  EXPECT_EQ(record_.FldText(), "\x1F" "aTopic");
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.FldInsertAfter("504", "  ", "Bibliography");
  EXPECT_EQ(record_.FldPointer(), 5);
  EXPECT_EQ(record_.FldText(), "\x1F" "aBibliography");
  EXPECT_EQ(Tags(), "001 100 245 500 504 600 650 650");
  Utf8MarcRecordClass again;
  again.SetMarcRecordIn(record_.MarcRecordOut());
  ASSERT_EQ(again.IsMarcErrorText(), "");
  ASSERT_TRUE(again.FldFindLast("650", ""));
  EXPECT_EQ(again.FldText(), Subject(code - 1));
  ASSERT_TRUE(again.FldFindPrev("650", ""));
  EXPECT_EQ(again.FldText(), Subject(code - 2));
}

// A long field rebuilt again and again, so that the texts stored for it
// outgrow what the record keeps for them many times over: each rebuild is
// judged by the subfields the field showed before it, an edit taken where
// they change and none where they stay, deleted subfields aside.
TEST_F(Fields, RebuildsOfALongFieldAreJudgedAlikeAgainAndAgain) {
  std::string text;
  for (int i = 0; i < 450; ++i) {
    text += std::string("\x1F") + static_cast<char>('a' + i % 26) + "text" + std::to_string(i);
  }
  ASSERT_LT(text.size(), 9000u);
  Read({{"001", kId}, {"590", "  " + text}});
  ASSERT_TRUE(record_.FldFindFirst("590", ""));
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(record_.FldFindFirst("590", ""));
    record_.SetSfdPointer(0);
    record_.SfdDelete(false);
    // A refused edit's reason, which only an edit taken takes back.
    record_.FldAdd("5-0", "  ", "x", false);
    const std::string refused = record_.IsMarcErrorText();
    ASSERT_NE(refused, "");
    ASSERT_TRUE(record_.FldFindFirst("590", ""));
    record_.SetFldText(record_.FldText());
    EXPECT_EQ(record_.IsMarcErrorText(), refused);
    record_.SetSfdPointer(200);
    record_.SfdChange(record_.SfdCode(), record_.SfdText());
    EXPECT_EQ(record_.IsMarcErrorText(), refused);
    record_.SetSfdText(std::string(record_.SfdText()) + "+");
    EXPECT_EQ(record_.IsMarcErrorText(), "");
    record_.SetSfdText(std::string(record_.SfdText()).substr(0, record_.SfdText().size() - 1));
    EXPECT_EQ(record_.IsMarcErrorText(), "");
  }
  // Each round's deletion of the first subfield went with the rebuild after it.
  ASSERT_TRUE(record_.FldFindFirst("590", ""));
  EXPECT_EQ(record_.FldText().substr(0, 16), "\x1F" "otext40\x1F" "ptext41");
}

// The 008 given another tag is the record's 008 no longer, whether it
// stays in its slot or is filed again: Get008Value gives nothing, and a
// change of the 008 reaches no field and is no edit taken.
TEST_F(Fields, The008RetaggedAwayIsNoneWhetherItStaysOrMoves) {
  const std::string fixed = "850101s1985    xx            000 0 eng d";
  for (const bool built_in_order : {false, true}) {
    SCOPED_TRACE(built_in_order ? "built-in order" : "order as they come");
    Utf8MarcRecordClass record;
    ReadInOrder(record, built_in_order, {{"001", kId}, {"008", fixed}, {"245", "10\x1F" "aTitle"}, {"500", "  \x1F" "aNote"}});
    ASSERT_TRUE(record.FldFindFirst("008", ""));
    const int slot = record.FldPointer();
    record.SetFldTag("590");
    EXPECT_EQ(record.FldPointer() != slot, built_in_order);
    // A refused edit's reason, which an edit that changes nothing leaves.
    record.FldAdd("5-0", "  ", "x", false);
    const std::string refused = record.IsMarcErrorText();
    ASSERT_NE(refused, "");
    record.Change008Value(35, "fre");
    EXPECT_EQ(record.Get008Value(35, 3), "");
    EXPECT_EQ(record.Get008Value(0, 6), "");
    EXPECT_EQ(record.IsMarcErrorText(), refused);
    ASSERT_TRUE(record.FldFindFirst("590", ""));
    EXPECT_EQ(record.FldText(), "\x1F" "a" + fixed);
    const std::string written = record.MarcRecordOut();
    EXPECT_EQ(written.find("fre"), std::string::npos);
    EXPECT_EQ(written.substr(24, 12).substr(0, 3), "001");
  }
}

// A field that is not written, an 008 without text, is not the record's
// 008: the 008 deleted comes back beside it, a field becomes the 008, and
// an 008 added is added. Such an 008 given text beside the record's 008 is
// refused, and one undeleted beside it comes back unwritten.
TEST_F(Fields, An008WithoutTextIsNotTheRecords008) {
  const std::string fixed = "850101s1985    xx            000 0 eng d";
  struct Case {
    const char* name;
    std::function<void(Utf8MarcRecordClass&)> make;  // leaves an 008 without text
    std::function<void(Utf8MarcRecordClass&)> edit;
    const char* tags;   // of the record written
    std::string fixed;  // its 008
    const char* message = "";  // IsMarcErrorText afterwards
  };
  const auto read = [&](Utf8MarcRecordClass& r) {
    r.SetMarcRecordIn(BuildRecord(kLeader, {{"001", kId}, {"008", fixed}, {"245", "10\x1F" "aTitle"}}));
  };
  // The 008 read deleted, and an 008 without text added.
  const auto deleted_beside_an_empty_one = [&](Utf8MarcRecordClass& r) {
    read(r);
    ASSERT_TRUE(r.FldFindFirst("008", ""));
    r.FldDelete();
    r.FldAdd("008", "", "", false);
  };
  // The 008 read emptied, and an 008 added beside it.
  const auto emptied_beside_a_new_one = [&](Utf8MarcRecordClass& r) {
    read(r);
    ASSERT_TRUE(r.FldFindFirst("008", ""));
    r.SfdAdd("", "");
    r.FldAdd("008", "", "991231", false);
  };
  const Case kCases[] = {
      {"the 008 deleted comes back",
       deleted_beside_an_empty_one,
       [](Utf8MarcRecordClass& r) {
         r.SetFldPointer(1);  // the 008 read, which finds pass over
         r.FldUndelete();
       },
       "001 008 245", "850101s1985    xx            000 0 eng d"},
      {"an 008 added",
       deleted_beside_an_empty_one,
       [](Utf8MarcRecordClass& r) { r.FldAdd("008", "", "991231", false); }, "001 245 008",
       "991231" + std::string(34, ' ')},
      {"SetFldTag of a new record without a template",
       [](Utf8MarcRecordClass& r) { r.NewRecord("", ""); },
       [](Utf8MarcRecordClass& r) {
         ASSERT_TRUE(r.FldFindFirst("005", ""));
         r.SetFldTag("008");
       },
       "008", "20240305140709.0" + std::string(24, ' ')},
      {"FldReset of a new record without a template",
       [](Utf8MarcRecordClass& r) { r.NewRecord("", ""); },
       [](Utf8MarcRecordClass& r) {
         ASSERT_TRUE(r.FldFindFirst("005", ""));
         r.FldReset("008", "", "991231");
       },
       "008", "991231" + std::string(34, ' ')},
      // Given text again beside the record's 008, an 008 emptied would be
      // written with it: refused, as a second 008 is.
      {"SfdAdd to the 008 emptied beside the new one",
       emptied_beside_a_new_one,
       [](Utf8MarcRecordClass& r) {
         r.SetFldPointer(1);
         r.SfdAdd("", "abc");
       },
       "001 245 008", "991231" + std::string(34, ' '), "Field could not be changed: the record has an 008 already"},
      {"ChangeFixedField of the 008 emptied beside the new one",
       emptied_beside_a_new_one,
       [](Utf8MarcRecordClass& r) {
         r.SetFldPointer(1);
         r.ChangeFixedField(35, 3, "fre");
       },
       "001 245 008", "991231" + std::string(34, ' '), "Field could not be changed: the record has an 008 already"},
      {"SfdAdd to the empty 008 of a new record beside the one added",
       [](Utf8MarcRecordClass& r) {
         r.NewRecord("", "");
         r.FldAdd("008", "", "991231", false);
       },
       [](Utf8MarcRecordClass& r) {
         r.SetFldPointer(1);
         r.SfdAdd("", "abc");
       },
       "005 008", "991231" + std::string(34, ' '), "Field could not be changed: the record has an 008 already"},
      {"an empty 008 undeleted beside the record's",
       [&](Utf8MarcRecordClass& r) {
         read(r);
         r.FldAdd("001", "", "", false);
         r.SetFldTag("008");
         r.FldDelete();
       },
       [](Utf8MarcRecordClass& r) {
         r.SetFldPointer(3);
         r.FldUndelete();
         EXPECT_FALSE(r.FldDeleted());
       },
       "001 008 245", "850101s1985    xx            000 0 eng d"},
  };
  const marc::testing::FixedClock clock(util::LocalTime{2024, 3, 5, 14, 7, 9});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    c.make(record);
    c.edit(record);
    EXPECT_EQ(record.IsMarcErrorText(), c.message);
    Utf8MarcRecordClass again;
    again.SetMarcRecordIn(record.MarcRecordOut());
    ASSERT_EQ(again.IsMarcErrorText(), "");
    EXPECT_EQ(Tags(again), c.tags);
    EXPECT_EQ(again.Get008Value(0, 40), c.fixed);
  }
}

// A tag no read keeps is refused by every member that sets a field's tag,
// also where the field could stay in its slot: the record as it was, and
// IsMarcErrorText says why. An empty tag keeps the field's own.
TEST_F(Fields, AChangeToATagNoReadKeepsIsRefusedAndSaysWhy) {
  struct Member {
    const char* name;
    std::function<void(Utf8MarcRecordClass&, const std::string&)> set_tag;
  };
  const Member kMembers[] = {
      {"SetFldTag", [](Utf8MarcRecordClass& r, const std::string& tag) { r.SetFldTag(tag); }},
      {"FldChange", [](Utf8MarcRecordClass& r, const std::string& tag) { r.FldChange(tag, "  ", "Note"); }},
      {"FldReset", [](Utf8MarcRecordClass& r, const std::string& tag) { r.FldReset(tag, "  ", "Note"); }},
  };
  struct Case {
    const char* tag;
    const char* shown;  // as IsMarcErrorText shows it
  };
  const Case kCases[] = {
      {"5-0", "'5-0'"},
      {"5 0", "'5 0'"},
      {"C-T", "'C-T'"},
      {"5\xC3\xA9", "'5<C3><A9>'"},  // "5" and e with acute: four octets
      {"5\xE9" "0", "'5<E9>0'"},     // an octet past ASCII
      {"\xC3\xA9" "5", "'<C3><A9>5'"},
      {"50", "'50'"},
  };
  const std::string raw =
      BuildRecord(kLeader, {{"001", kId}, {"245", "10\x1F" "aTitle"}, {"500", "  \x1F" "aOld"}});
  for (const Member& m : kMembers) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(m.name) + " " + c.shown);
      record_.SetMarcRecordIn(raw);
      ASSERT_TRUE(record_.FldFindFirst("500", ""));
      const std::vector<testing::HeldField> held = testing::Fields(record_);
      const int pointer = record_.FldPointer();
      m.set_tag(record_, c.tag);
      EXPECT_EQ(testing::Fields(record_), held);
      EXPECT_EQ(record_.FldPointer(), pointer);
      EXPECT_EQ(record_.IsMarcErrorText(),
                std::string("Field could not be changed: tag ") + c.shown + " is not three ASCII letters or digits");
      EXPECT_TRUE(record_.MarcRecordOut() == raw);
    }
    // Three letters are a tag a read keeps.
    SCOPED_TRACE(m.name);
    record_.SetMarcRecordIn(raw);
    ASSERT_TRUE(record_.FldFindFirst("500", ""));
    m.set_tag(record_, "CAT");
    EXPECT_EQ(record_.FldTag(), "CAT");
    EXPECT_EQ(record_.IsMarcErrorText(), "");
  }
  record_.SetMarcRecordIn(raw);
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.FldChange("", "1 ", "New");
  EXPECT_EQ(record_.FldTag(), "500");
  EXPECT_EQ(record_.FldText(), "\x1F" "aOld");
  EXPECT_EQ(record_.IsMarcErrorText(), "");
}

TEST_F(Fields, CodeReplacedBy9MarksTheRecordModified) {
  Read({{"001", kId}, {"500", "  \x1F" "aA"}});
  EXPECT_FALSE(record_.MarcRecordIn().empty());
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.SfdAdd(" ", "blank code");
  record_.SfdAdd("ab", "two octets");
  EXPECT_EQ(Subfields(), "$aA$9blank code$9two octets");
  // A record read with an empty last subfield code is marked too.
  Read({{"001", kId}, {"502", "  \x1F"}});
  record_.SetMarcRecordIn(BuildRecord(kLeader, {{"001", kId}, {"500", "  \x1F" "aA"}}));
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  EXPECT_EQ(record_.SfdCode(), "a");
}

TEST_F(Fields, SubfieldArrayGrowsInStepsOfFive) {
  Read({{"001", kId}});
  record_.FldAdd("500", "  ", "\x1F" "a1\x1F" "b2\x1F" "c3\x1F" "d4\x1F" "e5\x1F" "f6\x1F" "g7", false);
  EXPECT_EQ(record_.FldText(), "\x1F" "a1\x1F" "b2\x1F" "c3\x1F" "d4\x1F" "e5\x1F" "f6\x1F" "g7");
  record_.SetSfdPointer(6);
  EXPECT_TRUE(record_.SfdWasFound());
  record_.SetSfdPointer(7);
  EXPECT_EQ(record_.SfdPointer(), -1);
  EXPECT_FALSE(record_.SfdWasFound());
}

TEST_F(Fields, AddWithoutACurrentFieldIsError9) {
  Read({{"001", kId}});
  record_.SetFldPointer(-1);
  try {
    record_.SfdAdd("a", "text");
    FAIL() << "no error";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), 9);
  }
  EXPECT_THROW(record_.FldDeleted(), MarcError);
  EXPECT_THROW(record_.FldReset("500", "  ", "x"), MarcError);
}

TEST_F(Fields, SubfieldFinds) {
  Read({{"001", kId}, {"500", "  \x1F" "aX\x1F" "bY\x1F" "aZ"}});
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.SfdMoveTop();
  EXPECT_TRUE(record_.SfdFindNext("a", ""));
  EXPECT_EQ(record_.SfdText(), "X");
  EXPECT_TRUE(record_.SfdFindNext("a", ""));
  EXPECT_EQ(record_.SfdText(), "Z");
  EXPECT_FALSE(record_.SfdFindNext("a", ""));
  EXPECT_EQ(record_.SfdPointer(), -1);

  EXPECT_TRUE(record_.SfdFindFirst("a", ""));
  EXPECT_EQ(record_.SfdText(), "X");
  EXPECT_TRUE(record_.SfdFindNext("", ""));
  EXPECT_EQ(record_.SfdText(), "Z");

  record_.SfdMoveBottom();
  EXPECT_TRUE(record_.Sfdfindprev("a", ""));
  EXPECT_EQ(record_.SfdText(), "Z");
  EXPECT_TRUE(record_.SfdFindFirst("ba", ""));
  EXPECT_EQ(record_.SfdText(), "X");
  EXPECT_TRUE(record_.SfdFindLast("b", ""));
  EXPECT_EQ(record_.SfdText(), "Y");
  EXPECT_TRUE(record_.SfdFindFirst("a", "z"));
  EXPECT_EQ(record_.SfdText(), "Z");
  EXPECT_TRUE(record_.SfdFindFirst("a", "..."));  // an empty form filters nothing
  EXPECT_EQ(record_.SfdText(), "X");
}

TEST_F(Fields, SubfieldTestsLeaveTheCursor) {
  Read({{"001", kId}, {"500", "  \x1F" "aX\x1F" "bY"}});
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.SfdMoveLast();
  EXPECT_FALSE(record_.SfdTestFirst("z"));
  EXPECT_EQ(record_.SfdPointer(), 1);
  EXPECT_TRUE(record_.SfdWasFound());
  EXPECT_TRUE(record_.SfdTestPrev("a"));
  EXPECT_EQ(record_.SfdPointer(), 1);
  record_.SfdMoveTop();
  EXPECT_TRUE(record_.SfdTestNext("a"));
  EXPECT_TRUE(record_.SfdMoveNext());  // the mark was cleared: on to the second
  EXPECT_EQ(record_.SfdText(), "Y");
}

TEST_F(Fields, SubfieldMovesAndMarks) {
  Read({{"001", kId}, {"500", "  \x1F" "aX\x1F" "bY"}, {"501", ""}});
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  EXPECT_TRUE(record_.SfdMoveTop());
  EXPECT_EQ(record_.SfdCode(), "");  // before the first subfield
  EXPECT_FALSE(record_.SfdMovePrev());
  record_.SfdMoveBottom();
  EXPECT_FALSE(record_.SfdMoveNext());
  EXPECT_FALSE(record_.SfdMovePrev());  // from no subfield nowhere
  EXPECT_TRUE(record_.SfdMoveLast());
  EXPECT_FALSE(record_.SfdMoveNext());
  record_.FldAdd("501", "  ", "", false);
  EXPECT_TRUE(record_.SfdMoveTop());
  EXPECT_FALSE(record_.SfdMoveNext());
  EXPECT_FALSE(record_.SfdMoveBottom());
}

TEST_F(Fields, DeletedSubfieldIsVisitedButNotFound) {
  // A local field: no subfield order applies to it.
  Read({{"001", kId}, {"590", "  \x1F" "aX\x1F" "bY\x1F" "aZ"}});
  ASSERT_TRUE(record_.FldFindFirst("590", ""));
  record_.SfdDelete(false);
  EXPECT_EQ(Subfields(), "[$aX]$bY$aZ");
  EXPECT_TRUE(record_.SfdFindFirst("a", ""));
  EXPECT_EQ(record_.SfdText(), "Z");
  EXPECT_EQ(record_.FldText(), "\x1F" "bY\x1F" "aZ");
}

TEST_F(Fields, ChangingSubfields) {
  Read({{"001", kId}, {"500", "  \x1F" "aX\x1F" "bY"}});
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.SfdMoveLast();
  record_.SetSfdText("\x1F" "cNew");
  EXPECT_EQ(record_.FldText(), "\x1F" "aX\x1F" "cNew");
  record_.SetSfdText(" Newer ");
  EXPECT_EQ(record_.FldText(), "\x1F" "aX\x1F" "cNewer");
  record_.SetSfdCode("d");
  EXPECT_EQ(record_.FldText(), "\x1F" "aX\x1F" "dNewer");
  EXPECT_EQ(record_.SfdPointer(), 1);
  // A code that is not one octet, or a structural character, changes nothing.
  record_.SfdChange("de", "x");
  record_.SfdChange("", "x");
  record_.SfdChange("\x1E", "x");
  EXPECT_EQ(record_.FldText(), "\x1F" "aX\x1F" "dNewer");
  EXPECT_TRUE(record_.FldChanged());
}

// A blank at a subfield's edge that carries a combining mark stays through
// every edit that trims: in UTF-8 one followed by a mark (U+0306 breve), in
// MARC-8 one with a mark in front of it (E6 breve).
TEST_F(Fields, EditsKeepABlankThatCarriesAMarkAtASubfieldEdge) {
  enum class Edit { kChange, kInsertAfterLast, kInsertBeforeLast, kFieldChange };
  struct Case {
    const char* name;
    const char* set;
    Edit edit;
    std::string text;  // the subfield's data given, or the field's text
    std::string want;  // the field's text after the edit
  };
  const Case kCases[] = {
      {"change, breve on the opening blank", "U", Edit::kChange, "  \xCC\x86x ", "\x1F" "a \xCC\x86x\x1F" "bY"},
      {"change, blanks without a mark", "U", Edit::kChange, " x ", "\x1F" "ax\x1F" "bY"},
      {"insert after, breve on a blank alone", "U", Edit::kInsertAfterLast, "  \xCC\x86 ",
       "\x1F" "aX\x1F" "bY\x1F" "c \xCC\x86"},
      {"insert before, breve on the opening blank", "U", Edit::kInsertBeforeLast, " \xCC\x86x",
       "\x1F" "aX\x1F" "c \xCC\x86x\x1F" "bY"},
      {"field change, breve on the opening blank", "U", Edit::kFieldChange,
       "\x1F" "a \xCC\x86x \x1F" "b  y", "\x1F" "a \xCC\x86x\x1F" "by"},
      {"change, breve on the closing blank", "M", Edit::kChange, " x\xE6  ", "\x1F" "ax\xE6 \x1F" "bY"},
      {"change, blanks without a mark", "M", Edit::kChange, " x ", "\x1F" "ax\x1F" "bY"},
      {"insert after, breve on a blank alone", "M", Edit::kInsertAfterLast, "\xE6  ",
       "\x1F" "aX\x1F" "bY\x1F" "c\xE6 "},
      {"insert before, breve on the closing blank", "M", Edit::kInsertBeforeLast, "x\xE6 ",
       "\x1F" "aX\x1F" "cx\xE6 \x1F" "bY"},
      {"field change, breve on the closing blank", "M", Edit::kFieldChange, "\x1F" "ax\xE6  \x1F" "b y ",
       "\x1F" "ax\xE6 \x1F" "by"},
      // A G1 set designated in one subfield can reach the next: the octets of
      // a closing blank's subfield are not judged alone there.
      {"field change, a G1 set designated", "M", Edit::kFieldChange, "\x1F" "a\x1B)2\x60\x1F" "bx\xE6 ",
       "\x1F" "a\x1B)2\x60\x1F" "bx\xE6"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.set) + ": " + c.name);
    marc::testing::HoldRecord(record_, c.set, BuildRecord(kLeader, {{"001", kId}, {"500", "  \x1F" "aX\x1F" "bY"}}));
    ASSERT_TRUE(record_.FldFindFirst("500", ""));
    switch (c.edit) {
      case Edit::kChange:
        record_.SfdMoveFirst();
        record_.SfdChange("a", c.text);
        break;
      case Edit::kInsertAfterLast:
        record_.SfdMoveLast();
        record_.SfdInsertAfter("c", c.text);
        break;
      case Edit::kInsertBeforeLast:
        record_.SfdMoveLast();
        record_.SfdInsertBefore("c", c.text);
        break;
      case Edit::kFieldChange:
        record_.FldChange("500", "  ", c.text);
        break;
    }
    EXPECT_EQ(record_.FldText(), c.want);
  }
}

TEST_F(Fields, Deleting245hMovesItsClosingPunctuation) {
  Read({{"001", kId},
        {"245", "10\x1F" "aTitle\x1F" "h[videorecording] :\x1F" "bsubtitle"},
        {"246", "10\x1F" "aTitle\x1F" "h[videorecording]"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  ASSERT_TRUE(record_.SfdFindFirst("h", ""));
  record_.SfdDelete(true);
  EXPECT_EQ(record_.FldText(), "\x1F" "aTitle :\x1F" "bsubtitle");
  Read({{"001", kId}, {"245", "10\x1F" "aTitle\x1F" "h[videorecording]"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  ASSERT_TRUE(record_.SfdFindFirst("h", ""));
  record_.SfdDelete(true);
  EXPECT_EQ(record_.FldText(), "\x1F" "aTitle.");
  Read({{"001", kId}, {"245", "10\x1F" "aTitle :\x1F" "h[map] :\x1F" "bsub"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  ASSERT_TRUE(record_.SfdFindFirst("h", ""));
  record_.SfdDelete(true);
  EXPECT_EQ(record_.FldText(), "\x1F" "aTitle :\x1F" "bsub");
  // A deleted subfield in front of the $h does not take the punctuation away.
  Read({{"001", kId}, {"245", "10\x1F" "aTitle\x1F" "bX\x1F" "h[map] :\x1F" "csub"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  ASSERT_TRUE(record_.SfdFindFirst("b", ""));
  record_.SfdDelete(false);
  ASSERT_TRUE(record_.SfdFindFirst("h", ""));
  record_.SfdDelete(true);
  EXPECT_EQ(record_.FldText(), "\x1F" "aTitle :\x1F" "csub");
}

TEST_F(Fields, SfdMakeAndSfdDelim) {
  std::string code = "\x1F" "b";
  std::string text = "x";
  EXPECT_EQ(record_.SfdMake(code, text), "\x1F" "bx");
  EXPECT_EQ(code, "b");
  std::string empty;
  EXPECT_EQ(record_.SfdMake(code, empty), "");
  std::string blank_code = "  ";
  EXPECT_EQ(record_.SfdMake(blank_code, text), "");
  std::string long_code = " cd ";
  EXPECT_EQ(record_.SfdMake(long_code, text), "\x1F" "cx");
  EXPECT_EQ(record_.SfdDelim("abc"), "\x1F" "a");
  EXPECT_EQ(record_.SfdDelim(""), "\x1F");
}

TEST_F(Fields, FormsOfAnotherRecordReadAreItsOwn) {
  // The elements of one record are taken again by the next: forms made for
  // the first must not answer for the second.
  Read({{"001", kId}, {"245", "10\x1F" "aFirst title\x1F" "bof one"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  EXPECT_EQ(record_.SfdNorm(), "FIRST TITLE");
  ASSERT_TRUE(record_.SfdMoveNext());
  EXPECT_EQ(record_.SfdNormNaco(), "OF ONE");
  Read({{"001", kId}, {"245", "10\x1F" "aSecond\x1F" "bof two"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  EXPECT_EQ(record_.SfdNorm(), "SECOND");
  EXPECT_TRUE(record_.SfdFindFirst("b", "of two"));
  EXPECT_FALSE(record_.SfdFindFirst("b", "of one"));
}

TEST_F(Fields, FirstSubfieldForms) {
  Read({{"001", kId}, {"100", "1 \x1F" "aSmith, John\x1F" "d1900-"}, {"110", "2 \x1F" "aSmith,"}});
  ASSERT_TRUE(record_.FldFindFirst("100", ""));
  EXPECT_EQ(record_.SfdNorm(), "SMITH JOHN");
  EXPECT_EQ(record_.SfdNormNaco(), "SMITH, JOHN");
  ASSERT_TRUE(record_.FldFindFirst("110", ""));
  EXPECT_EQ(record_.SfdNorm(), "SMITH");
  EXPECT_EQ(record_.SfdNormNaco(), "SMITH");
  record_.SetFldPointer(-1);
  EXPECT_EQ(record_.SfdNorm(), "");
  EXPECT_TRUE(record_.SfdDeleted());
}

TEST_F(Fields, SubfieldSixGoesFirst) {
  Read({{"001", kId}, {"100", "1 \x1F" "aSmith\x1F" "d1900-"}});
  ASSERT_TRUE(record_.FldFindFirst("100", ""));
  record_.SfdAdd("6", "880-01");
  EXPECT_EQ(record_.FldText(), "\x1F" "6880-01\x1F" "aSmith\x1F" "d1900-");
}

TEST_F(Fields, InsertionsBesideTheCurrentSubfield) {
  Read({{"001", kId}, {"245", "10\x1F" "aA\x1F" "cC"}, {"010", "  \x1F" "a1"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.SfdInsertAfter("b", " B ");
  EXPECT_EQ(record_.FldText(), "\x1F" "aA\x1F" "bB\x1F" "cC");
  EXPECT_EQ(record_.SfdText(), "B");
  // The subfield order of the 245 moves the $6 to the front.
  record_.SfdInsertBefore("6", "880-01");
  EXPECT_EQ(record_.FldText(), "\x1F" "6880-01\x1F" "aA\x1F" "bB\x1F" "cC");
  record_.SfdInsertAfter("x", "");  // an empty text stores nothing
  EXPECT_EQ(record_.FldText(), "\x1F" "6880-01\x1F" "aA\x1F" "bB\x1F" "cC");
  ASSERT_TRUE(record_.FldFindFirst("010", ""));
  record_.SfdInsertAfter("z", " 2 ");
  EXPECT_EQ(record_.FldText(), "\x1F" "a1\x1F" "z 2 ");
}

TEST_F(Fields, SubfieldsPutInOrderOnReadAreWalkedBothWaysAndEdited) {
  // The 650 takes $a before $x: the read puts them in order, each element
  // keeping the place it came in.
  Read({{"001", kId}, {"650", " 0\x1F" "x1\x1F" "a2\x1F" "x3\x1F" "a4"}});
  ASSERT_TRUE(record_.FldFindFirst("650", ""));
  EXPECT_EQ(Subfields(), "$a2$a4$x1$x3");
  std::string forward;
  for (bool more = record_.SfdMoveTop() && record_.SfdMoveNext(); more; more = record_.SfdMoveNext())
    forward += std::to_string(record_.SfdPointer());
  EXPECT_EQ(forward, "1302");
  std::string backward;
  for (bool more = record_.SfdMoveBottom() && record_.SfdMovePrev(); more; more = record_.SfdMovePrev())
    backward += std::to_string(record_.SfdPointer());
  EXPECT_EQ(backward, "2031");
  // From the middle, a step each way.
  record_.SetSfdPointer(0);
  EXPECT_TRUE(record_.SfdMovePrev());
  EXPECT_EQ(record_.SfdPointer(), 3);
  EXPECT_TRUE(record_.SfdMoveNext());
  EXPECT_TRUE(record_.SfdMoveNext());
  EXPECT_EQ(record_.SfdPointer(), 2);
  EXPECT_FALSE(record_.SfdMoveNext());
  ASSERT_TRUE(record_.SfdMoveFirst());
  ASSERT_TRUE(record_.SfdMoveNext());
  record_.SfdInsertAfter("a", "5");
  EXPECT_EQ(record_.SfdPointer(), 4);
  EXPECT_EQ(Subfields(), "$a2$a4$a5$x1$x3");
  EXPECT_EQ(record_.FldText(), "\x1F" "a2\x1F" "a4\x1F" "a5\x1F" "x1\x1F" "x3");
  std::string after_edit;
  for (bool more = record_.SfdMoveBottom() && record_.SfdMovePrev(); more; more = record_.SfdMovePrev())
    after_edit += std::to_string(record_.SfdPointer());
  EXPECT_EQ(after_edit, "20431");
}

TEST_F(Fields, FieldsWhoseSubfieldsStopBeingPlainHalfWayAreFiledAsAnyOther) {
  // A read files the subfields of a field in one go while each is plain: a
  // code of one octet other than a blank, a text behind every one but the
  // first. A field that stops being plain after its first subfield is filed
  // the way every other field is, from its first subfield on.
  struct Case {
    const char* what;
    bool oclc_rule;
    TestField field;
    const char* tag;
    const char* subfields;
    const char* text;
    bool modified;
  };
  const Case cases[] = {
      {"blank code", false, {"650", " 0\x1F" "aA\x1F" "xB\x1F" " C"}, "650", "$aA$xB$9C", "\x1F" "aA\x1F" "xB\x1F" "9C", true},
      {"no text", false, {"650", " 0\x1F" "aA\x1F" "xB\x1F" "v\x1F" "zD"}, "650", "$aA$xB$zD", "\x1F" "aA\x1F" "xB\x1F" "zD", false},
      {"delimiter at the end", false, {"650", " 0\x1F" "aA\x1F" "xB\x1F"}, "650", "$aA$xB", "\x1F" "aA\x1F" "xB", false},
      {"OCLC number", true, {"035", "  \x1F" "zX1\x1F" "a(OCoLC)ocm00012345"}, "035", "$a(OCoLC)ocm12345$zX1", "\x1F" "a(OCoLC)ocm12345\x1F" "zX1", false},
      {"OCLC rule, no number", true, {"035", "  \x1F" "zX1\x1F" "9X2"}, "035", "$zX1$9X2", "\x1F" "zX1\x1F" "9X2", false},
      {"delimiter as a code", false, {"650", " 0\x1F" "aA\x1F\x1F" "B\x1F" "xC"}, "650", "$aA$xC$\x1F" "B", "\x1F" "aA\x1F" "xC\x1F\x1F" "B", true},
      {"code 6 late", false, {"650", " 0\x1F" "aA\x1F" "xB\x1F" "6880-01"}, "650", "$6880-01$aA$xB", "\x1F" "6880-01\x1F" "aA\x1F" "xB", false},
      {"code 6 naming its own tag", false, {"650", " 0\x1F" "aA\x1F" "6650-01"}, "880", "$aA$6650-01", "\x1F" "aA\x1F" "6650-01", false},
      {"put in order", false, {"650", " 0\x1F" "xA\x1F" "vB\x1F" "aC"}, "650", "$aC$xA$vB", "\x1F" "aC\x1F" "xA\x1F" "vB", false},
      // Put in order, the first element is followed by the third.
      {"put in order, out of sequence", false, {"650", " 0\x1F" "xA\x1F" "aC\x1F" "vB"}, "650", "$aC$xA$vB", "\x1F" "aC\x1F" "xA\x1F" "vB", true},
      {"title before a repeated code", false, {"600", "10\x1F" "aA\x1F" "tB\x1F" "nC\x1F" "dD"}, "600", "$aA$dD$tB$nC", "\x1F" "aA\x1F" "dD\x1F" "tB\x1F" "nC", true},
      {"blanks kept", false, {"010", "  \x1F" "a  85012345 \x1F" "z x "}, "010", "$a  85012345 $z x ", "\x1F" "a  85012345 \x1F" "z x ", false},
      {"blanks around a text", false, {"650", " 0\x1F" "aA\x1F" "xB \x1F" "z C"}, "650", "$aA$xB$zC", "\x1F" "aA\x1F" "xB\x1F" "zC", false},
      {"a blank at the end", false, {"650", " 0\x1F" "aA\x1F" "xB "}, "650", "$aA$xB", "\x1F" "aA\x1F" "xB", false},
      {"no text first", false, {"650", " 0\x1F" "a\x1F" "xB"}, "650", "$a$xB", "\x1F" "a\x1F" "xB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record_.SetRemoveDuplicateOclcNumbers(c.oclc_rule);
    Read({{"001", kId}, c.field});
    ASSERT_TRUE(record_.FldMoveTop() && record_.FldMoveNext(true) && record_.FldMoveNext(true));
    EXPECT_EQ(record_.FldTag(), c.tag);
    EXPECT_EQ(Subfields(), c.subfields);
    EXPECT_EQ(record_.FldText(), c.text);
    EXPECT_EQ(record_.MarcRecordModified(), c.modified);
  }
}

TEST_F(Fields, FieldStepsPassOverDeletedFieldsOnlyWhenAsked) {
  Read({{"001", kId}, {"100", "1 \x1F" "aA"}, {"245", "10\x1F" "aT"}, {"500", "  \x1F" "aN"},
        {"650", " 0\x1F" "aS\x1F" "xX"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.FldDelete();
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.FldDelete();
  EXPECT_EQ(Tags(), "001 100 650");
  // Every step lands on the field's first subfield.
  const auto steps = [this](bool skip) {
    std::string seen;
    for (bool more = record_.FldMoveTop() && record_.FldMoveNext(skip); more; more = record_.FldMoveNext(skip)) {
      seen += record_.FldTag() + ":" + std::to_string(record_.SfdPointer()) +
              (record_.SfdWasFound() ? "" : "?") + " ";
    }
    return seen + std::to_string(record_.FldPointer()) + (record_.FldWasFound() ? "" : "-");
  };
  EXPECT_EQ(steps(true), "001:0 100:0 650:0 -1-");
  EXPECT_EQ(steps(false), "001:0 100:0 245:0 500:0 650:0 -1-");
  // From a field before deleted ones, and with the last field deleted.
  ASSERT_TRUE(record_.FldFindFirst("100", ""));
  ASSERT_TRUE(record_.SfdMoveLast());
  EXPECT_TRUE(record_.FldMoveNext(true));
  EXPECT_EQ(record_.FldTag(), "650");
  EXPECT_EQ(record_.SfdCode(), "a");
  record_.FldDelete();
  ASSERT_TRUE(record_.FldFindFirst("100", ""));
  EXPECT_FALSE(record_.FldMoveNext(true));
  EXPECT_EQ(record_.FldPointer(), -1);
  EXPECT_EQ(record_.FldTag(), "");
  EXPECT_FALSE(record_.FldMoveNext(true));  // from no field
  EXPECT_EQ(record_.FldPointer(), -1);
}

TEST_F(Fields, SubfieldStepsSeeEditsMadeBetweenThem) {
  Read({{"001", kId}, {"245", "10\x1F" "aT\x1F" "bB\x1F" "cC"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  ASSERT_EQ(Subfields(), "$aT$bB$cC");
  // A text changed, then a subfield deleted, between two steps.
  ASSERT_TRUE(record_.SfdMoveTop() && record_.SfdMoveNext());
  record_.SetSfdText("T2");
  ASSERT_TRUE(record_.SfdMoveNext());
  EXPECT_EQ(record_.SfdCode() + std::string(record_.SfdText()), "bB");
  record_.SfdDelete(false);
  ASSERT_TRUE(record_.SfdMoveNext());
  EXPECT_EQ(record_.SfdCode() + std::string(record_.SfdText()), "cC");
  EXPECT_FALSE(record_.SfdMoveNext());
  EXPECT_EQ(record_.SfdCode(), "");
  EXPECT_EQ(record_.SfdText(), "");
  EXPECT_EQ(Subfields(), "$aT2[$bB]$cC");
  // The field cut to fewer subfields under a cursor on its last one.
  ASSERT_TRUE(record_.SfdMoveLast());
  ASSERT_EQ(record_.SfdPointer(), 2);
  record_.SetFldText("\x1F" "aOne");
  record_.SetSfdPointer(0);
  EXPECT_FALSE(record_.SfdMoveNext());
  EXPECT_EQ(record_.SfdCode(), "");
  // A subfield added behind the last extends a walk that reached it.
  ASSERT_TRUE(record_.SfdMoveFirst());
  record_.SfdAdd("c", "Added");
  record_.SetSfdPointer(0);
  ASSERT_TRUE(record_.SfdMoveNext());
  EXPECT_EQ(record_.SfdCode() + std::string(record_.SfdText()), "cAdded");
  // A new read between two steps: the old field's elements are gone.
  record_.SetSfdPointer(0);
  Read({{"001", kId}, {"245", "10\x1F" "aOther"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  EXPECT_FALSE(record_.SfdMoveNext());
  EXPECT_EQ(record_.FldText(), "\x1F" "aOther");
  ASSERT_TRUE(record_.FldFindFirst("001", ""));
  EXPECT_EQ(record_.FldText(), kId);
}

// An edit made between two subfield steps is seen by SfdCode, SfdText and
// the next SfdMoveNext, whatever the step kept of the subfield it found.
TEST_F(Fields, SubfieldReadsAfterAStepSeeEveryEdit) {
  struct Case {
    const char* name;
    std::function<void(Utf8MarcRecordClass&)> edit;
    const char* now;   // code and text right after the edit
    const char* next;  // code and text after the next step, "-" when it finds none
  };
  const std::string other =
      BuildRecord(kLeader, {{"001", "ocm0000000000000000009"}, {"245", "00\x1F" "xX\x1F" "yY"}});
  const std::vector<Case> cases = {
      {"text changed", [](Utf8MarcRecordClass& r) { r.SetSfdText("B2"); }, "bB2", "cC"},
      {"code changed", [](Utf8MarcRecordClass& r) { r.SetSfdCode("d"); }, "dB", "-"},
      {"deleted", [](Utf8MarcRecordClass& r) { r.SfdDelete(false); }, "bB", "cC"},
      {"inserted before", [](Utf8MarcRecordClass& r) { r.SfdInsertBefore("a", "New"); }, "aNew", "bB"},
      {"inserted after", [](Utf8MarcRecordClass& r) { r.SfdInsertAfter("d", "D"); }, "dD", "-"},
      {"many inserted after",
       [](Utf8MarcRecordClass& r) {
         for (int i = 0; i < 12; ++i) r.SfdInsertAfter("e", "E");
       },
       "eE", "-"},
      {"added", [](Utf8MarcRecordClass& r) { r.SfdAdd("e", "E"); }, "eE", "-"},
      {"field text rewritten", [](Utf8MarcRecordClass& r) { r.SetFldText("\x1F" "aOne"); }, "", "-"},
      {"field text longer",
       [](Utf8MarcRecordClass& r) { r.SetFldText("\x1F" "aP\x1F" "bQ\x1F" "cR\x1F" "dS"); }, "bQ", "cR"},
      {"shifted left", [](Utf8MarcRecordClass& r) { r.SfdShiftLeft(); }, "bB", "cC"},
      {"shifted right", [](Utf8MarcRecordClass& r) { r.SfdShiftRight(); }, "bB", "-"},
      {"pointer set", [](Utf8MarcRecordClass& r) { r.SetSfdPointer(2); }, "cC", "-"},
      {"pointer set out of range", [](Utf8MarcRecordClass& r) { r.SetSfdPointer(7); }, "", "-"},
      {"moved to top", [](Utf8MarcRecordClass& r) { r.SfdMoveTop(); }, "", "aT"},
      {"moved back", [](Utf8MarcRecordClass& r) { r.SfdMovePrev(); }, "aT", "bB"},
      {"next field", [](Utf8MarcRecordClass& r) { r.FldMoveNext(true); }, "aS", "-"},
      {"field pointer set", [](Utf8MarcRecordClass& r) { r.SetFldPointer(0); }, "9ocm0000000000000000001", "-"},
      {"field deleted", [](Utf8MarcRecordClass& r) { r.FldDelete(); }, "bB", "cC"},
      {"new read", [&other](Utf8MarcRecordClass& r) { r.SetMarcRecordIn(other); }, "9ocm0000000000000000009", "-"},
      {"order ignored", [](Utf8MarcRecordClass& r) { r.SetIgnoreSfdOrder(true); }, "bB", "cC"},
  };
  const auto now = [this] {
    return record_.SfdCode() + std::string(record_.SfdText());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read({{"001", kId}, {"245", "10\x1F" "aT\x1F" "bB\x1F" "cC"}, {"650", " 0\x1F" "aS"}});
    ASSERT_TRUE(record_.FldFindFirst("245", ""));
    ASSERT_TRUE(record_.SfdMoveTop() && record_.SfdMoveNext() && record_.SfdMoveNext());
    ASSERT_EQ(now(), "bB");
    c.edit(record_);
    EXPECT_EQ(now(), c.now);
    EXPECT_EQ(record_.SfdMoveNext() ? now() : std::string("-"), c.next);
  }
}

// A step from a subfield that the step before found goes the short way
// along the row of a field read. Every step after any edit, from every
// subfield, must answer as the step that finds the subfield again first
// (SetSfdPointer to where the cursor stands forgets what a step found).
TEST_F(Fields, StepsFromAFoundSubfieldAnswerAsStepsThatLookItUpAgain) {
  struct Edit {
    const char* name;
    std::function<void(Utf8MarcRecordClass&)> edit;
  };
  const std::vector<Edit> edits = {
      {"none", [](Utf8MarcRecordClass&) {}},
      {"text changed", [](Utf8MarcRecordClass& r) { r.SetSfdText("New"); }},
      {"own text again", [](Utf8MarcRecordClass& r) { r.SetSfdText(r.SfdText()); }},
      {"code changed to a", [](Utf8MarcRecordClass& r) { r.SetSfdCode("a"); }},
      {"code changed to z", [](Utf8MarcRecordClass& r) { r.SetSfdCode("z"); }},
      {"code of two octets", [](Utf8MarcRecordClass& r) { r.SetSfdCode("zz"); }},
      {"deleted", [](Utf8MarcRecordClass& r) { r.SfdDelete(false); }},
      {"deleted and undeleted",
       [](Utf8MarcRecordClass& r) {
         r.SfdDelete(false);
         r.SfdUndelete();
       }},
      {"shifted left", [](Utf8MarcRecordClass& r) { r.SfdShiftLeft(); }},
      {"shifted right", [](Utf8MarcRecordClass& r) { r.SfdShiftRight(); }},
      {"shifted right twice",
       [](Utf8MarcRecordClass& r) {
         r.SfdShiftRight();
         r.SfdShiftRight();
       }},
      {"inserted after", [](Utf8MarcRecordClass& r) { r.SfdInsertAfter("b", "In"); }},
      {"inserted before", [](Utf8MarcRecordClass& r) { r.SfdInsertBefore("b", "In"); }},
      {"added", [](Utf8MarcRecordClass& r) { r.SfdAdd("b", "Added"); }},
      {"added twice",
       [](Utf8MarcRecordClass& r) {
         r.SfdAdd("z", "Z1");
         r.SfdAdd("a", "A1");
       }},
      {"field text with more subfields",
       [](Utf8MarcRecordClass& r) { r.SetFldText("\x1F" "aP\x1F" "bQ\x1F" "cR\x1F" "dS\x1F" "eT"); }},
      {"field text with fewer subfields", [](Utf8MarcRecordClass& r) { r.SetFldText("\x1F" "aOne"); }},
      {"indicators changed", [](Utf8MarcRecordClass& r) { r.SetFldInd("01"); }},
      {"tag changed", [](Utf8MarcRecordClass& r) { r.SetFldTag("651"); }},
      {"moved to the bottom", [](Utf8MarcRecordClass& r) { r.SfdMoveBottom(); }},
      {"moved back", [](Utf8MarcRecordClass& r) { r.SfdMovePrev(); }},
      {"moved to the top", [](Utf8MarcRecordClass& r) { r.SfdMoveTop(); }},
      {"code tested", [](Utf8MarcRecordClass& r) { r.SfdTestNext("c"); }},
      {"order ignored", [](Utf8MarcRecordClass& r) { r.SetIgnoreSfdOrder(true); }},
  };
  // Fields in a row as read, and one that the read puts in order.
  const std::vector<TestField> fields = {
      {"001", kId},
      {"245", "10\x1F" "aT\x1F" "bB\x1F" "cC\x1F" "nN"},
      {"500", "  \x1F" "aOnly"},
      {"650", " 0\x1F" "xX\x1F" "aA\x1F" "vV\x1F" "zZ"},
      {"600", "10\x1F" "aA\x1F" "dD"},
  };
  // What `f` gives, or the error it raises.
  const auto answer = [](const std::function<std::string()>& f) {
    try {
      return f();
    } catch (const std::exception& error) {
      return std::string("!") + error.what();
    }
  };
  // Every step to the field's end: what it answers and leaves. After
  // `probe_after` steps, the marks the steps left show instead: the subfield
  // looked up again from the pointer alone (before the first, it has no
  // code), and a step back (after the last, it goes to the last subfield).
  const auto walk_on = [this, &answer](bool look_up_again, int probe_after) {
    std::string trace;
    for (int step = 0; step < 20; ++step) {
      if (step == probe_after) {
        record_.SetSfdPointer(record_.SfdPointer());
        trace += "?$" + record_.SfdCode();
        const bool back = record_.SfdMovePrev();
        return trace + (back ? "<+" : "<-") + std::to_string(record_.SfdPointer()) + "$" + record_.SfdCode();
      }
      if (look_up_again) record_.SetSfdPointer(record_.SfdPointer());
      const bool found = record_.SfdMoveNext();
      trace += std::string(found ? "+" : "-") + std::to_string(record_.SfdPointer()) +
               (record_.SfdWasFound() ? "f" : "n") + "$" + record_.SfdCode() + std::string(record_.SfdText()) +
               answer([this] { return std::string(record_.SfdDeleted() ? "[d]" : ""); }) + " ";
      if (!found) break;
    }
    return trace + record_.FldText();
  };
  for (const char* tag : {"245", "500", "650", "600"}) {
    for (int from = 1; from <= 5; ++from) {
      for (const Edit& e : edits) {
        // Probed after 1 to 3 steps, or walked to the end.
        for (const int probe_after : {1, 2, 3, 20}) {
          SCOPED_TRACE(std::string(tag) + " from subfield " + std::to_string(from) + ", " + e.name +
                       ", probed after " + std::to_string(probe_after));
          std::string traces[2];
          for (const bool look_up_again : {false, true}) {
            Read(fields);
            ASSERT_TRUE(record_.FldFindFirst(tag, ""));
            bool on = record_.SfdMoveTop();
            for (int k = 0; k < from && on; ++k) on = record_.SfdMoveNext();
            const std::string edited = answer([&e, this] {
              e.edit(record_);
              return std::string();
            });
            traces[look_up_again ? 1 : 0] = edited + walk_on(look_up_again, probe_after);
          }
          EXPECT_EQ(traces[0], traces[1]);
        }
      }
    }
  }
}

TEST_F(Fields, StepsToTheNextFieldLeaveTheSubfieldCursorAsSettingTheFieldPointerDoes) {
  // The 650 is put in order, so its first subfield is not its first element.
  const std::vector<TestField> fields = {
      {"001", kId},
      {"245", "10\x1F" "aT\x1F" "bB"},
      {"500", "  \x1F" "aOnly"},
      {"650", " 0\x1F" "xX\x1F" "aA"},
  };
  struct Edit {
    const char* name;
    std::function<void(Utf8MarcRecordClass&)> edit;
    const char* shown;  // what the walk shows of the edit, when it must
  };
  const std::vector<Edit> edits = {
      {"none", [](Utf8MarcRecordClass&) {}, "650:1f$aA>0 "},
      {"500 $a deleted",
       [](Utf8MarcRecordClass& r) {
         r.FldFindFirst("500", "");
         r.SfdMoveFirst();
         r.SfdDelete(false);
       },
       ""},
      {"245 text shortened",
       [](Utf8MarcRecordClass& r) {
         r.FldFindFirst("245", "");
         r.SetFldText("\x1F" "aOne");
       },
       "245:0f$aOne>- "},
      {"500 deleted",
       [](Utf8MarcRecordClass& r) {
         r.FldFindFirst("500", "");
         r.FldDelete();
       },
       ""},
      // Fields without any subfield.
      {"500 emptied",
       [](Utf8MarcRecordClass& r) {
         r.FldFindFirst("500", "");
         r.FldChange("500", "  ", "");
       },
       "500:-1n$>- "},
      {"empty 005 added", [](Utf8MarcRecordClass& r) { r.FldAdd("005", "", "", false); }, "005:-1n$>- "},
  };
  // At every field of the walk: the subfield cursor, and a step from it.
  const auto walk = [this](bool skip_deleted, bool set_again) {
    std::string trace;
    for (bool on = record_.FldMoveTop() && record_.FldMoveNext(skip_deleted); on;
         on = record_.FldMoveNext(skip_deleted)) {
      const int pointer = record_.FldPointer();
      if (set_again) record_.SetFldPointer(pointer);
      trace += record_.FldTag() + ":" + std::to_string(record_.SfdPointer()) +
               (record_.SfdWasFound() ? "f" : "n") + "$" + record_.SfdCode() + std::string(record_.SfdText());
      const bool stepped = record_.SfdMoveNext();
      trace += stepped ? ">" : ">-";
      if (stepped) trace += std::to_string(record_.SfdPointer());
      trace += ' ';
      record_.SetFldPointer(pointer);
    }
    return trace;
  };
  for (const Edit& e : edits) {
    for (const bool skip_deleted : {true, false}) {
      SCOPED_TRACE(std::string(e.name) + (skip_deleted ? ", deleted passed over" : ""));
      std::string traces[2];
      for (const bool set_again : {false, true}) {
        Read(fields);
        e.edit(record_);
        traces[set_again ? 1 : 0] = walk(skip_deleted, set_again);
      }
      EXPECT_EQ(traces[0], traces[1]);
      EXPECT_NE(traces[0].find(e.shown), std::string::npos) << traces[0];
    }
  }
}

TEST_F(Fields, FieldWalksAndFinds) {
  Read({{"001", kId}, {"100", "1 \x1F" "aA"}, {"245", "10\x1F" "aT"}, {"650", " 0\x1F" "aS1"},
        {"651", " 0\x1F" "aS2"}, {"700", "1 \x1F" "aB"}});
  EXPECT_EQ(Tags(), "001 100 245 650 651 700");
  record_.FldMoveTop();
  std::string found;
  while (record_.FldFindNext("6", "")) found += record_.FldTag() + " ";
  EXPECT_EQ(found, "650 651 ");
  EXPECT_EQ(record_.FldPointer(), -1);
  found.clear();
  record_.FldMoveBottom();
  while (record_.FldFindPrev("6XX 7XX", "")) found += record_.FldTag() + " ";
  EXPECT_EQ(found, "700 651 650 ");
  EXPECT_TRUE(record_.FldFindFirst("65x", "s2"));
  EXPECT_EQ(record_.FldTag(), "651");
  EXPECT_TRUE(record_.FldFindFirst("6", "s"));
  EXPECT_TRUE(record_.FldFindNext("", ""));  // keeps both the tag list and the text
  EXPECT_EQ(record_.FldTag(), "651");
  EXPECT_FALSE(record_.FldFindNext("", ""));
  EXPECT_TRUE(record_.FldFindFirst("", ""));  // the remembered list
  EXPECT_EQ(record_.FldTag(), "650");
  EXPECT_FALSE(record_.FldFindFirst("   ", ""));  // a list of blanks matches no tag
  EXPECT_EQ(record_.FldPointer(), -1);
}

TEST_F(Fields, FieldTestsLeaveTheCursor) {
  Read({{"001", kId}, {"245", "10\x1F" "aT"}, {"650", " 0\x1F" "aS1"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  EXPECT_TRUE(record_.FldTestNext("650"));
  EXPECT_FALSE(record_.FldTestPrev("650"));
  EXPECT_TRUE(record_.FldTestFirst("001"));
  EXPECT_TRUE(record_.FldTestLast("6"));
  EXPECT_EQ(record_.FldTag(), "245");
  EXPECT_EQ(record_.SfdPointer(), 0);
  EXPECT_TRUE(record_.FldWasFound());
  EXPECT_EQ(record_.FldNextTag(), "650");
  EXPECT_EQ(record_.FldPrevTag(), "001");
}

TEST_F(Fields, DeletedFieldsAreSkippedWhenAsked) {
  Read({{"001", kId}, {"245", "10\x1F" "aT"}});
  record_.FldDelete();
  EXPECT_EQ(Tags(), "245");
  EXPECT_TRUE(record_.FldMoveTop());
  EXPECT_EQ(record_.FldTag(), "245");
  EXPECT_TRUE(record_.FldMoveFirst(false));
  EXPECT_EQ(record_.FldTag(), "001");
  EXPECT_TRUE(record_.FldDeleted());
  record_.SetFldPointer(0);
  EXPECT_TRUE(record_.FldWasFound());
  record_.SetFldPointer(2);
  EXPECT_EQ(record_.FldPointer(), -1);
  EXPECT_FALSE(record_.FldMoveNext(false));
  EXPECT_EQ(record_.FldNextTag(), "");
}

TEST_F(Fields, TagCompare) {
  struct Case {
    const char* list;
    const char* tag;
    bool want;
  };
  const Case kCases[] = {{"6", "650", true},       {"6XX 7XX", "700", true}, {"24X", "24", true},
                         {"245", "2X5", true},     {"245", "24", false},     {" 245", "245", true},
                         {"100 245", "245", true}, {"", "245", false},       {"x45", "245", false}};
  for (const auto& c : kCases) {
    EXPECT_EQ(record_.TagCompare(c.list, c.tag, 3), c.want) << c.list << "|" << c.tag;
  }
}

TEST_F(Fields, IndicatorsAndText) {
  Read({{"001", kId}, {"008", std::string(40, ' ')}, {"245", "10\x1F" "aT"}});
  ASSERT_TRUE(record_.FldFindFirst("008", ""));
  EXPECT_EQ(record_.FldInd(), "");
  EXPECT_TRUE(record_.FldIsControl());
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  EXPECT_EQ(record_.FldInd1(), "1");
  EXPECT_EQ(record_.FldInd2(), "0");
  record_.SetFldInd1("");
  EXPECT_EQ(record_.FldInd(), " 0");
  record_.SetFldInd2("4");
  EXPECT_EQ(record_.FldInd(), " 4");
  record_.SetFldInd("12");
  EXPECT_EQ(record_.FldInd(), "12");
  record_.SetFldText("Plain");
  EXPECT_EQ(record_.FldText(), "\x1F" "aPlain");
  record_.SetFldTag("246");
  EXPECT_EQ(record_.FldTag(), "246");
  record_.SetFldTag("24");  // not written as a tag: refused
  EXPECT_EQ(record_.FldTag(), "246");
  record_.SetFldText("");
  EXPECT_EQ(record_.FldText(), "");
  EXPECT_FALSE(record_.FldDeleted());
  std::string tag, indicators, text;
  record_.FldGetInfo(tag, indicators, text);
  EXPECT_EQ(tag + "|" + indicators + "|" + text, "246|12|");
}

// An indicator that is not an ASCII graphic character or a blank (the
// delimiter, another control octet, an octet from 80 on, a character of
// several octets) is refused with the reason by every member that takes
// indicators, whether the field would stay in its slot or move, with
// ForceInvalidIndicatorValues on or off; the record stays as it was.
TEST_F(Fields, IndicatorsNoRecordCanHoldAreRefusedWithTheReason) {
  constexpr const char* kAdded = "Field could not be added: indicators '";
  constexpr const char* kChanged = "Field could not be changed: indicators '";
  constexpr const char* kWhy = "' hold an octet that is not an ASCII graphic character or a blank";
  struct Bad {
    const char* name;
    std::string indicators;
    // As the refusal shows the two indicators the field would hold: those
    // given, or (SetFldInd1, SetFldInd2) the first octet given beside the
    // field's own other indicator.
    const char* both;
    const char* first;
    const char* second;
  };
  const Bad kBad[] = {
      {"delimiter", "\x1F" "a", "<1F>a", "<1F>0", "1<1F>"},
      {"e acute", "\xC3\xA9", "<C3><A9>", "<C3>0", "1<C3>"},
      {"control octet", "\x01" "0", "<01>0", "<01>0", "1<01>"},
      {"delete", "\x7F" "1", "<7F>1", "<7F>0", "1<7F>"},
      {"octet 80 alone", "\x80", "<80> ", "<80>0", "1<80>"},
  };
  enum Shown { kBoth, kFirst, kSecond };
  struct Member {
    const char* name;
    std::function<void(Utf8MarcRecordClass&, const std::string&)> edit;
    const char* prefix;
    Shown shown;
  };
  const Member kMembers[] = {
      {"FldAdd", [](Utf8MarcRecordClass& r, const std::string& i) { r.FldAdd("700", i, "Jones", false); },
       kAdded, kBoth},
      {"FldAddGeneric", [](Utf8MarcRecordClass& r, const std::string& i) { r.FldAddGeneric("700", i, "Jones", 3); },
       kAdded, kBoth},
      {"FldInsertAfter", [](Utf8MarcRecordClass& r, const std::string& i) { r.FldInsertAfter("246", i, "Other"); },
       kAdded, kBoth},
      {"FldInsertBefore", [](Utf8MarcRecordClass& r, const std::string& i) { r.FldInsertBefore("240", i, "Other"); },
       kAdded, kBoth},
      {"FldChange in its slot", [](Utf8MarcRecordClass& r, const std::string& i) { r.FldChange("246", i, "Title"); },
       kChanged, kBoth},
      {"FldChange moving", [](Utf8MarcRecordClass& r, const std::string& i) { r.FldChange("700", i, "Title"); },
       kChanged, kBoth},
      {"FldReset", [](Utf8MarcRecordClass& r, const std::string& i) { r.FldReset("245", i, "Title"); }, kChanged,
       kBoth},
      {"SetFldInd", [](Utf8MarcRecordClass& r, const std::string& i) { r.SetFldInd(i); }, kChanged, kBoth},
      {"SetFldInd1", [](Utf8MarcRecordClass& r, const std::string& i) { r.SetFldInd1(i); }, kChanged, kFirst},
      {"SetFldInd2", [](Utf8MarcRecordClass& r, const std::string& i) { r.SetFldInd2(i); }, kChanged, kSecond},
  };
  for (const bool force : {true, false}) {
    record_.SetForceInvalidIndicatorValues(force);
    for (const Member& member : kMembers) {
      for (const Bad& bad : kBad) {
        SCOPED_TRACE(::testing::Message() << member.name << ", " << bad.name << (force ? ", forced" : ", kept"));
        record_.SetDefaultFldOrderBib();
        Read({{"001", kId}, {"245", "10\x1F" "aTitle"}, {"500", "  \x1F" "aNote"}});
        const std::string before = record_.MarcRecordOut();
        ASSERT_TRUE(record_.FldFindFirst("245", ""));
        const int slot = record_.FldPointer();
        member.edit(record_, bad.indicators);
        const char* shown = member.shown == kBoth ? bad.both : member.shown == kFirst ? bad.first : bad.second;
        EXPECT_EQ(record_.IsMarcErrorText(), member.prefix + std::string(shown) + kWhy);
        EXPECT_EQ(record_.FldPointer(), slot);
        EXPECT_EQ(record_.FldInd(), "10");
        EXPECT_EQ(record_.MarcRecordOut(), before);
      }
    }
  }
  record_.SetForceInvalidIndicatorValues(true);
}

// A read blanks an indicator no record can hold, with
// ForceInvalidIndicatorValues off too, which keeps letters: the delimiter
// and an octet from 80 on in a record held in MARC-8. The record written
// and its MARCXML carry blanks.
TEST_F(Fields, AReadBlanksIndicatorsNoRecordCanHold) {
  record_.SetForceInvalidIndicatorValues(false);
  record_.SetCharacterSetIn("M");
  record_.SetCharacterSetOut("M");
  record_.SetMarcRecordIn(BuildRecord("00000nam  2200000 a 4500", {{"001", kId},
                                                                   {"100", "\x1F" "x\x1F" "aSmith"},
                                                                   {"245", "\xE1" "0\x1F" "aTitle"},
                                                                   {"246", "1x\x1F" "aOther"}}));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  ASSERT_TRUE(record_.FldFindFirst("100", ""));
  EXPECT_EQ(record_.FldInd(), " x");
  EXPECT_EQ(record_.FldText(), "\x1F" "aSmith");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  EXPECT_EQ(record_.FldInd(), " 0");
  ASSERT_TRUE(record_.FldFindFirst("246", ""));
  EXPECT_EQ(record_.FldInd(), "1x");
  const std::string written = record_.MarcRecordOut();
  EXPECT_NE(written.find("\x1E x\x1F" "aSmith\x1E 0\x1F" "aTitle\x1E" "1x\x1F" "aOther\x1E"), std::string::npos);
  const std::string xml = record_.XMLRecordOut(0);
  EXPECT_NE(xml.find("tag=\"100\" ind1=\" \" ind2=\"x\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("tag=\"245\" ind1=\" \" ind2=\"0\""), std::string::npos) << xml;
}

TEST_F(Fields, TextWithOnlyCertainSubfields) {
  // A local field keeps its subfields as given.
  Read({{"001", kId}, {"690", "10\x1F" "6880-01\x1F" "aA\x1F" "AUpper\x1F" "0id\x1F" "vForm"}});
  ASSERT_TRUE(record_.FldFindFirst("690", ""));
  EXPECT_EQ(record_.FldTextWithOnlyCertainSubfields("", "6"), "\x1F" "aA\x1F" "0id\x1F" "vForm");
  EXPECT_EQ(record_.FldTextWithOnlyCertainSubfields("av", "v"), "\x1F" "aA");
}

TEST_F(Fields, PreserveLeadingNumericSubfields) {
  // A local field, so that the $8 stays before the $a.
  Read({{"001", kId}, {"690", " 0\x1F" "6880-01\x1F" "81\\c\x1F" "aOld"}});
  record_.SetPreserveLeadingNumericSubfields(true);
  ASSERT_TRUE(record_.FldFindFirst("690", ""));
  record_.SetFldText("\x1F" "aNew");
  EXPECT_EQ(record_.FldText(), "\x1F" "6880-01\x1F" "81\\c\x1F" "aNew");
}

// A control field has no subfields to keep: its text is changed whole, not
// doubled behind its old one, and a data field given a control field's tag
// keeps none of its subfields in front of its new text.
TEST_F(Fields, PreserveLeadingNumericSubfieldsChangesControlFieldsWhole) {
  const std::string new_008 = "991231s2000    fr            000 0 fre d";
  struct Case {
    const char* name;
    const char* on;
    std::function<void(Utf8MarcRecordClass&)> change;
    const char* tag;
    std::string text;
  };
  const Case kCases[] = {
      {"SetFldText of the 008", "008", [&](Utf8MarcRecordClass& r) { r.SetFldText(new_008); }, "008", new_008},
      {"SetFldInd1 of the 001", "001", [](Utf8MarcRecordClass& r) { r.SetFldInd1("1"); }, "001", kId},
      {"a linked field to a control field", "100", [](Utf8MarcRecordClass& r) { r.FldChange("003", "", "abc"); },
       "003", "abc"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetPreserveLeadingNumericSubfields(true);
    Read({{"001", kId},
          {"008", "850101s1985    xx            000 0 eng d"},
          {"100", "1 \x1F" "6880-01\x1F" "aName"},
          {"245", "10\x1F" "aTitle"}});
    ASSERT_TRUE(record_.FldFindFirst(c.on, ""));
    c.change(record_);
    EXPECT_EQ(record_.FldTag(), c.tag);
    EXPECT_EQ(record_.FldText(), c.text);
  }
}

// A text without a leading delimiter goes behind "$a" behind the leading
// subfields kept, in its slot or moved: the link is not run into the text,
// and a second change keeps it as the first did.
TEST_F(Fields, ABareTextGoesBehindSubfieldAAfterTheKeptLeadingSubfields) {
  struct Case {
    const char* name;
    bool built_in_order;
    TestField field;
    std::function<void(Utf8MarcRecordClass&)> change;
    const char* tag;  // of the field changed
    const char* text;
    bool moves;  // added again in a slot of its own
  };
  const Case kCases[] = {
      {"a link kept", false, {"100", "1 \x1F" "6880-01\x1F" "aName"},
       [](Utf8MarcRecordClass& r) { r.FldChange("100", "1 ", "Smith"); }, "100", "\x1F" "6880-01\x1F" "aSmith", false},
      {"a link kept, changed twice", false, {"100", "1 \x1F" "6880-01\x1F" "aName"},
       [](Utf8MarcRecordClass& r) {
         r.FldChange("100", "1 ", "Smith");
         r.FldChange("100", "1 ", "Jones");
       },
       "100", "\x1F" "6880-01\x1F" "aJones", false},
      {"a link kept, text before a delimiter", false, {"100", "1 \x1F" "6880-01\x1F" "aName"},
       [](Utf8MarcRecordClass& r) { r.FldChange("100", "1 ", "Smith,\x1F" "d1900-"); }, "100",
       "\x1F" "6880-01\x1F" "aSmith,\x1F" "d1900-", false},
      {"a link kept, blanks before a delimiter", false, {"100", "1 \x1F" "6880-01\x1F" "aName"},
       [](Utf8MarcRecordClass& r) { r.FldChange("100", "1 ", "  \x1F" "aSmith"); }, "100",
       "\x1F" "6880-01\x1F" "aSmith", false},
      {"a link kept, built-in order", true, {"100", "1 \x1F" "6880-01\x1F" "aName"},
       [](Utf8MarcRecordClass& r) { r.FldChange("100", "1 ", "Smith"); }, "100", "\x1F" "6880-01\x1F" "aSmith", false},
      // Local fields, whose $8 stays before their $a.
      {"a field link kept, the field moved", true, {"690", " 0\x1F" "81\\c\x1F" "aTopic"},
       [](Utf8MarcRecordClass& r) { r.FldChange("590", "  ", "Note"); }, "590", "\x1F" "81\\c\x1F" "aNote", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    if (c.built_in_order) record.SetDefaultFldOrderBib();
    record.SetPreserveLeadingNumericSubfields(true);
    record.SetMarcRecordIn(
        BuildRecord(kLeader, {{"001", kId}, {"245", "10\x1F" "aTitle"}, c.field, {"600", "10\x1F" "aSubject"}}));
    ASSERT_EQ(record.IsMarcErrorText(), "");
    ASSERT_TRUE(record.FldFindFirst(c.field.tag, ""));
    const int slot = record.FldPointer();
    c.change(record);
    EXPECT_EQ(record.FldPointer() != slot, c.moves);
    EXPECT_EQ(record.IsMarcErrorText(), "");
    EXPECT_EQ(record.FldTag(), c.tag);
    EXPECT_EQ(record.FldText(), c.text);
    // Read again, the record holds the field as changed.
    Utf8MarcRecordClass again;
    again.SetMarcRecordIn(record.MarcRecordOut());
    ASSERT_EQ(again.IsMarcErrorText(), "");
    ASSERT_TRUE(again.FldFindFirst(c.tag, ""));
    EXPECT_EQ(again.FldText(), c.text);
  }
}

TEST_F(Fields, ShiftsAmongEqualKeys) {
  Read({{"001", kId}, {"500", "  \x1F" "aA"}, {"501", "  \x1F" "aB"}, {"502", "  \x1F" "aC"}});
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.FldShiftUp();
  EXPECT_EQ(Tags(), "500 001 501 502");
  ASSERT_TRUE(record_.FldFindFirst("502", ""));
  record_.FldShiftUp();
  EXPECT_EQ(Tags(), "500 001 502 501");
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.FldShiftDown();
  EXPECT_EQ(Tags(), "001 500 502 501");
  EXPECT_EQ(record_.FldTag(), "500");
}

TEST_F(Fields, ChangedFlagsClearedAndCursorKept) {
  Read({{"001", kId}, {"500", "  \x1F" "aA"}, {"501", "  \x1F" "aB"}});
  record_.FldMoveFirst(true);
  record_.SetFldChanged(true);
  ASSERT_TRUE(record_.FldFindFirst("501", ""));
  record_.SetFldText("\x1F" "aC");
  EXPECT_TRUE(record_.FldChanged());
  record_.FldChangedClearAll();
  EXPECT_EQ(record_.FldTag(), "501");
  EXPECT_FALSE(record_.FldChanged());
  record_.FldMoveFirst(true);
  EXPECT_FALSE(record_.FldChanged());
}

TEST_F(Fields, ReadingMakesNoYieldPerFieldClearingAllDoes) {
  const marc::testing::YieldCounter yields;
  Read({{"001", kId}, {"245", "10\x1F" "aA"}, {"500", "  \x1F" "aB"}, {"501", "  \x1F" "aC"}});
  EXPECT_EQ(yields.count(), 0);
  record_.FldChangedClearAll();
  EXPECT_EQ(yields.count(), 4);
  EXPECT_EQ(record_.FldTag(), "001");
}

TEST_F(Fields, InsertAfterAndBefore) {
  Read({{"001", kId}, {"500", "  \x1F" "aA"}});
  ASSERT_TRUE(record_.FldFindFirst("001", ""));
  record_.FldInsertAfter("090", "", "\x1F" "aX");
  EXPECT_EQ(Tags(), "001 090 500");
  EXPECT_EQ(record_.FldInd(), "  ");
  record_.FldInsertBefore("080", "1 ", "Y");
  EXPECT_EQ(Tags(), "001 080 090 500");
  EXPECT_EQ(record_.FldText(), "\x1F" "aY");
  record_.FldInsertAfter("081", "1", "Z");  // one indicator: refused
  record_.FldInsertAfter("082", "1a", "Z");
  EXPECT_EQ(Tags(), "001 080 090 500");
  record_.SetFldPointer(-1);
  record_.FldInsertBefore("499", "  ", "W");  // before the last field
  EXPECT_EQ(Tags(), "001 080 090 499 500");
  record_.FldInsertAfter("505", "  ", "");
  EXPECT_EQ(record_.FldText(), "");
}

TEST_F(Fields, CodesOfSeveralOctetsAndLongTextsAreKeptWhole) {
  Read({{"001", kId}, {"245", "10\x1F" "aA"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.SfdInsertAfter("xy", "Z");
  EXPECT_EQ(record_.SfdCode(), "xy");
  EXPECT_EQ(record_.SfdText(), "Z");
  EXPECT_EQ(record_.FldText(), "\x1F" "aA\x1F" "xyZ");
  // A text longer than an element's length field holds.
  const std::string long_text = "L" + std::string(70000, 'q') + "M";
  record_.SfdInsertAfter("b", long_text);
  EXPECT_EQ(record_.SfdCode(), "b");
  EXPECT_EQ(record_.SfdText(), long_text);
  EXPECT_EQ(record_.FldText(), "\x1F" "aA\x1F" "b" + long_text + "\x1F" "xyZ");
}

TEST_F(Fields, LongEditSessionKeepsEveryText) {
  Read({{"001", kId}, {"245", "10\x1F" "aA\x1F" "bB"}, {"500", "  \x1F" "aNote\x1F" "5DLC"}});
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  ASSERT_TRUE(record_.SfdMoveFirst());
  const std::string filler(200, 'x');
  for (int i = 0; i < 3000; ++i) record_.SetSfdText("Text " + std::to_string(i) + filler);
  EXPECT_EQ(record_.SfdText(), "Text 2999" + filler);
  EXPECT_EQ(record_.FldText(), "\x1F" "aText 2999" + filler + "\x1F" "5DLC");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "aA\x1F" "bB");
}

TEST_F(Fields, ARecordGivenAsASubfieldsOwnTextIsReadFromACopy) {
  Read({{"001", kId}, {"500", "  \x1F" "aNote"}});
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  ASSERT_TRUE(record_.SfdMoveFirst());
  record_.SetSfdText("00026nam a2200000 a 4500");
  const std::string copy(record_.SfdText());
  Utf8MarcRecordClass other;
  other.SetMarcRecordIn(copy);
  record_.SetMarcRecordIn(record_.SfdText());
  EXPECT_EQ(record_.IsMarcErrorText(), other.IsMarcErrorText());
  EXPECT_EQ(record_.Leader(), other.Leader());
}

}  // namespace
}  // namespace marc
