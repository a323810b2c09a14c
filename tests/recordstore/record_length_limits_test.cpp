// Records that a change of character set, a read, or the decomposition of a
// read would take past what an ISO 2709 directory and leader can say (9,999
// octets a field, 99,999 a record): the change and the read are refused
// with the reason, the decomposition keeps such fields as they are, and a
// record taken can always be written.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/generated_texts.h"
#include "support/held_fields.h"
#include "support/test_support.h"

namespace marc {
namespace {

using testing::BuildRecord;
using testing::Fields;
using testing::HeldField;
using testing::Repeated;
using testing::TestField;

const std::string kMarc8Leader = "00000nam  2200000   4500";
const std::string kUtf8Leader = "00000nam a2200000   4500";

// A record of `leader` that is `length` octets long: `fields`, the first of
// them a 001, with a note of plain letters behind the 001 that makes up the
// length (its entry, indicators, delimiter, code and terminator 17 octets).
std::string RecordOfLength(const std::string& leader, std::size_t length, std::vector<TestField> fields) {
  const std::size_t letters = length - BuildRecord(leader, fields).size() - 17;
  fields.insert(fields.begin() + 1, {"599", "  \x1F" "a" + std::string(letters, 'f')});
  return BuildRecord(leader, fields);
}

// A 001, then `count` notes of `body`.
std::vector<TestField> NoteFields(int count, const std::string& body) {
  std::vector<TestField> fields = {{"001", "x"}};
  for (int i = 0; i < count; ++i) fields.push_back({"500", "  \x1F" "a" + body});
  return fields;
}

// `count` notes "500" of `body` behind a 001, in a record of `leader`.
std::string Notes(const std::string& leader, int count, const std::string& body) {
  return BuildRecord(leader, NoteFields(count, body));
}

std::string RefusedChange(const char* length, const char* set) {
  return std::string("Record could not be translated: the record would be ") + length +
         " octets long in character set " + set + "; a record holds at most 99999";
}

std::string RefusedRead(const char* length, const char* set) {
  return std::string("Record could not be read: the record would be ") + length + " octets long in character set " +
         set + "; a record holds at most 99999";
}

// A record held in the set `from`, changed to the set `to`; `length` is what
// the record would be written in `to`, "" where the change is made.
struct SetChange {
  const char* name;
  const char* from;
  const char* to;
  std::string record;
  const char* length;
};

// Fourteen notes of 3,300 acutes on e ("E2" "e", two octets) make a MARC-8
// record of 92,678 octets; each acute takes one octet more in UTF-8 (e, CC 81),
// 46,200 in all. Fourteen notes of 1,200 smiling faces (three octets) make a
// UTF-8 record of 50,678 octets; MARC-8 and code page 1252 lack the face and
// write it as "&#x263A;", five octets more, 84,000 in all. Sharp s, C7 in
// MARC-8, is "&#x00DF;" in "V": seven more, 117,600 for 14 x 1,200 on a
// record of 17,078. An e with acute of code page 1252 (E9) is three octets
// in UTF-8: 92,400 more for 14 x 3,300 on a record of 46,478.
std::vector<SetChange> SetChanges() {
  const std::string acutes = Notes(kMarc8Leader, 14, Repeated("\xE2" "e", 3300));
  const std::string faces = Notes(kUtf8Leader, 14, Repeated("\xE2\x98\xBA", 1200));
  const std::string sharp_s = Notes(kMarc8Leader, 14, std::string(1200, '\xC7'));
  const std::string cp1252 = Notes(kMarc8Leader, 14, std::string(3300, '\xE9'));
  // 69,999 octets and 30,000 acutes: 99,999 in UTF-8, the most a record
  // holds; one octet more is one too many.
  const std::string most = RecordOfLength(kMarc8Leader, 69999, NoteFields(10, Repeated("\xE2" "e", 3000)));
  const std::string one_over = RecordOfLength(kMarc8Leader, 70000, NoteFields(10, Repeated("\xE2" "e", 3000)));
  return {
      {"MARC-8 acutes to UTF-8", "M", "U", acutes, "138878"},
      {"variant O acutes to UTF-8", "O", "U", acutes, "138878"},
      {"variant V acutes to UTF-8", "V", "U", acutes, "138878"},
      {"UTF-8 faces to MARC-8", "U", "M", faces, "134678"},
      {"UTF-8 faces to variant O", "U", "O", faces, "134678"},
      {"UTF-8 faces to variant V", "U", "V", faces, "134678"},
      {"UTF-8 faces to code page 1252", "U", "L", faces, "134678"},
      {"MARC-8 sharp s to variant V", "M", "V", sharp_s, "134678"},
      {"code page 1252 e acute to UTF-8", "L", "U", cp1252, "138878"},
      {"the most a record holds", "M", "U", most, ""},
      {"one octet over the most", "M", "U", one_over, "100000"},
  };
}

// Every bibliographic field keyed by its tag and text, so that a field whose
// text changes is keyed anew.
void KeyByText(Utf8MarcRecordClass& record) {
  record.ClearFldOrder("B");
  record.SetFldOrder("B", "000", "999", 1);
}

class RecordLengthLimits : public ::testing::Test {
 protected:
  // Reads `raw` into the set it is held in, `letter`.
  void Hold(const char* letter, const std::string& raw) {
    testing::HoldRecord(record_, letter, raw);
    // Compared as a whole: a record this long is not printed.
    ASSERT_TRUE(record_.MarcRecordOut() == raw);
  }

  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(RecordLengthLimits, SetChangesCheckTheRecordTheyWouldMake) {
  ASSERT_EQ(Notes(kMarc8Leader, 14, Repeated("\xE2" "e", 3300)).size(), 92678u);
  ASSERT_EQ(Notes(kUtf8Leader, 14, Repeated("\xE2\x98\xBA", 1200)).size(), 50678u);
  ASSERT_EQ(Notes(kMarc8Leader, 14, std::string(1200, '\xC7')).size(), 17078u);
  ASSERT_EQ(Notes(kMarc8Leader, 14, std::string(3300, '\xE9')).size(), 46478u);
  for (const SetChange& c : SetChanges()) {
    SCOPED_TRACE(c.name);
    Hold(c.from, c.record);
    record_.SetFldPointer(2);
    const testing::HeldRecordSnapshot held = testing::TakeSnapshot(record_);
    ASSERT_EQ(held.pointer, 2);
    record_.SetCharacterSetOut(c.to);
    if (*c.length == '\0') {
      EXPECT_EQ(record_.IsMarcErrorText(), "");
      EXPECT_EQ(record_.CharacterSetOut(), c.to);
      EXPECT_EQ(record_.MarcRecordOut().size(), 99999u);
      continue;
    }
    // The record stays wholly in its set, as it was, and says why.
    EXPECT_EQ(record_.IsMarcErrorText(), RefusedChange(c.length, c.to));
    ASSERT_EQ(held.set, c.from);
    ASSERT_TRUE(held.written == c.record);
    testing::ExpectAsSnapshot(record_, held);
  }
}

TEST_F(RecordLengthLimits, ReadsIntoASetCheckTheRecordTheyWouldMake) {
  for (const SetChange& c : SetChanges()) {
    SCOPED_TRACE(c.name);
    // What the object held before the read is of no account.
    Hold(c.from, c.record);
    const bool translated = record_.MarcRecordTranslated();
    record_.SetMarcRecordIn("");
    record_.SetCharacterSetOut(c.to);
    record_.SetMarcRecordIn(c.record);
    if (*c.length == '\0') {
      EXPECT_EQ(record_.IsMarcErrorText(), "");
      EXPECT_EQ(record_.MarcRecordOut().size(), 99999u);
      continue;
    }
    // Refused as a failed read is: no fields, the sets as they were.
    EXPECT_EQ(record_.IsMarcErrorText(), RefusedRead(c.length, c.to));
    EXPECT_FALSE(record_.FldMoveFirst(false));
    EXPECT_EQ(record_.MarcRecordOut(), "");
    EXPECT_EQ(record_.CharacterSetIn(), c.from);
    EXPECT_EQ(record_.CharacterSetOut(), c.to);
    EXPECT_EQ(record_.MarcRecordTranslated(), translated);
  }
}

// Edits may take a record taken past what ISO 2709 holds; the write then
// gives nothing and says why, until the record fits again. The reason of a
// refused change of set is no reason of the write's, and stays.
TEST_F(RecordLengthLimits, AWriteEditsTookPastTheLimitsSaysWhy) {
  Hold("M", Notes(kMarc8Leader, 10, std::string(9000, 'f')));
  record_.FldAdd("500", "  ", "\x1F" "a" + std::string(9000, 'g'), false);
  record_.FldAdd("500", "  ", "\x1F" "a" + std::string(9000, 'h'), false);
  EXPECT_EQ(record_.MarcRecordOut(), "");
  EXPECT_EQ(record_.IsMarcErrorText(),
            "Record could not be written: the record would be 108244 octets long in character set M; "
            "a record holds at most 99999");
  record_.FldDelete();
  EXPECT_EQ(record_.MarcRecordOut().size(), 99227u);
  EXPECT_EQ(record_.IsMarcErrorText(), "");

  // A subfield added past what a field's entry can say.
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.SfdAdd("b", std::string(1000, 'k'));
  EXPECT_EQ(record_.MarcRecordOut(), "");
  EXPECT_EQ(record_.IsMarcErrorText(),
            "Record could not be written: Field 500 would be 10007 octets long in character set M; "
            "a field holds at most 9999");
  // An edit that field refuses says so, and the write after it says its own
  // reason again; an edit made elsewhere does not take the write's back.
  record_.SetFldInd("10");
  EXPECT_EQ(record_.IsMarcErrorText(),
            "Field could not be changed: Field 500 would be 10007 octets long in character set M; "
            "a field holds at most 9999");
  EXPECT_EQ(record_.MarcRecordOut(), "");
  ASSERT_TRUE(record_.FldFindNext("500", ""));
  record_.SetFldInd("10");
  EXPECT_EQ(record_.FldInd(), "10");
  EXPECT_EQ(record_.IsMarcErrorText(),
            "Record could not be written: Field 500 would be 10007 octets long in character set M; "
            "a field holds at most 9999");

  const std::string acutes = Notes(kMarc8Leader, 14, Repeated("\xE2" "e", 3300));
  Hold("M", acutes);
  record_.SetCharacterSetOut("U");
  ASSERT_EQ(record_.IsMarcErrorText(), RefusedChange("138878", "U"));
  EXPECT_TRUE(record_.MarcRecordOut() == acutes);
  EXPECT_EQ(record_.IsMarcErrorText(), RefusedChange("138878", "U"));
}

// Every edit that would take a field past 9,999 octets is refused: the
// record stays as it was, and IsMarcErrorText says why, as it does for a
// refused read, change of set or write. The next edit of a field that is
// made takes the reason back, and so do a write and a read; an edit refused
// without a reason of its own leaves it. A change of a field's tag, indicators or
// subfield code refuses a field that subfields added took past the limit
// already; SetFldText and FldChange judge the text as stored, "$a" in front.
TEST_F(RecordLengthLimits, AnEditPastTheFieldLimitLeavesTheRecordAndSaysWhy) {
  // The 500 is 9,009 octets: indicators, "$aab", "$b" and 9,000 octets, its
  // terminator. The 005 is 9,997 with its terminator.
  const std::string field = "\x1F" "aab\x1F" "b" + std::string(9000, 'x');
  const std::string raw = BuildRecord(
      kUtf8Leader,
      {{"001", "x"}, {"005", std::string(9996, '1')}, {"245", "10\x1F" "aTitle"}, {"500", "  " + field}});
  const std::string too_long(2000, 'y');
  const std::string bare(9995, 'z');
  const std::string coded = "\x1F" "a" + std::string(9997, 'z');
  const auto changed = [](const char* length) {
    return std::string("Field could not be changed: Field 500 would be ") + length +
           " octets long in character set U; a field holds at most 9999";
  };
  const auto added = [](const char* tag, const char* length) {
    return std::string("Field could not be added: Field ") + tag + " would be " + length +
           " octets long in character set U; a field holds at most 9999";
  };
  using Edit = std::function<void(Utf8MarcRecordClass&)>;
  struct Case {
    const char* name;
    const char* on;        // the field the edit is made on: 500 (its $a), 005, or 500 grown
    Edit refused;
    std::string message;
    Edit taken;            // the same member on the 245 (its $a), which fits
  };
  const Case kCases[] = {
      {"SfdChange", "500", [&](Utf8MarcRecordClass& r) { r.SfdChange("t", too_long); }, changed("11007"),
       [](Utf8MarcRecordClass& r) { r.SfdChange("t", "New"); }},
      {"SetSfdText", "500", [&](Utf8MarcRecordClass& r) { r.SetSfdText(too_long); }, changed("11007"),
       [](Utf8MarcRecordClass& r) { r.SetSfdText("New"); }},
      {"SetSfdText with a code", "500", [&](Utf8MarcRecordClass& r) { r.SetSfdText("\x1F" "t" + too_long); },
       changed("11007"), [](Utf8MarcRecordClass& r) { r.SetSfdText("\x1F" "tNew"); }},
      {"SetSfdCode", "500 grown", [](Utf8MarcRecordClass& r) { r.SetSfdCode("t"); }, changed("10011"),
       [](Utf8MarcRecordClass& r) { r.SetSfdCode("t"); }},
      {"SetFldText", "500", [&](Utf8MarcRecordClass& r) { r.SetFldText(coded); }, changed("10002"),
       [](Utf8MarcRecordClass& r) { r.SetFldText("\x1F" "aNew"); }},
      {"SetFldText without a code", "500", [&](Utf8MarcRecordClass& r) { r.SetFldText(bare); }, changed("10000"),
       [](Utf8MarcRecordClass& r) { r.SetFldText("New"); }},
      {"FldChange", "500", [&](Utf8MarcRecordClass& r) { r.FldChange("500", "  ", coded); }, changed("10002"),
       [](Utf8MarcRecordClass& r) { r.FldChange("245", "00", "\x1F" "aNew"); }},
      {"FldChange without a code", "500", [&](Utf8MarcRecordClass& r) { r.FldChange("500", "  ", bare); },
       changed("10000"), [](Utf8MarcRecordClass& r) { r.FldChange("245", "00", "New"); }},
      {"FldReset", "500", [&](Utf8MarcRecordClass& r) { r.FldReset("500", "  ", bare); }, changed("10000"),
       [](Utf8MarcRecordClass& r) { r.FldReset("245", "00", "New"); }},
      {"SetFldTag of a control field", "005", [](Utf8MarcRecordClass& r) { r.SetFldTag("500"); },
       changed("10001"), [](Utf8MarcRecordClass& r) { r.SetFldTag("246"); }},
      {"SetFldTag", "500 grown", [](Utf8MarcRecordClass& r) { r.SetFldTag("500"); }, changed("10011"),
       [](Utf8MarcRecordClass& r) { r.SetFldTag("246"); }},
      {"SetFldInd", "500 grown", [](Utf8MarcRecordClass& r) { r.SetFldInd("10"); }, changed("10011"),
       [](Utf8MarcRecordClass& r) { r.SetFldInd("00"); }},
      {"SetFldInd1", "500 grown", [](Utf8MarcRecordClass& r) { r.SetFldInd1("1"); }, changed("10011"),
       [](Utf8MarcRecordClass& r) { r.SetFldInd1("0"); }},
      {"SetFldInd2", "500 grown", [](Utf8MarcRecordClass& r) { r.SetFldInd2("0"); }, changed("10011"),
       [](Utf8MarcRecordClass& r) { r.SetFldInd2("4"); }},
      {"FldAdd", "500", [&](Utf8MarcRecordClass& r) { r.FldAdd("500", "  ", coded, false); },
       added("500", "10002"), [](Utf8MarcRecordClass& r) { r.FldAdd("500", "  ", "\x1F" "aNew", false); }},
      {"FldAdd without a code", "500", [&](Utf8MarcRecordClass& r) { r.FldAdd("590", "  ", bare, true); },
       added("590", "10000"), [](Utf8MarcRecordClass& r) { r.FldAdd("590", "  ", "New", true); }},
      {"FldAddGeneric", "500", [&](Utf8MarcRecordClass& r) { r.FldAddGeneric("500", "  ", coded, 3); },
       added("500", "10002"), [](Utf8MarcRecordClass& r) { r.FldAddGeneric("500", "  ", "\x1F" "aNew", 3); }},
      {"FldInsertAfter", "500", [&](Utf8MarcRecordClass& r) { r.FldInsertAfter("590", "  ", coded); },
       added("590", "10002"), [](Utf8MarcRecordClass& r) { r.FldInsertAfter("246", "  ", "\x1F" "aNew"); }},
      {"FldInsertBefore without a code", "500", [&](Utf8MarcRecordClass& r) { r.FldInsertBefore("490", "  ", bare); },
       added("490", "10000"), [](Utf8MarcRecordClass& r) { r.FldInsertBefore("240", "  ", "New"); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Hold("U", raw);
    ASSERT_TRUE(record_.FldFindFirst(std::string(c.on).substr(0, 3), ""));
    if (std::string(c.on) == "500 grown") {
      // 1,002 octets more: the field is 10,011 octets long.
      record_.SfdAdd("c", std::string(1000, 'k'));
      ASSERT_TRUE(record_.FldFindFirst("500", ""));
    }
    if (std::string(c.on) != "005") {
      ASSERT_TRUE(record_.SfdFindFirst("a", ""));
    }
    const int subfield = record_.SfdPointer();
    const std::vector<HeldField> held = Fields(record_);
    const int pointer = record_.FldPointer();
    c.refused(record_);
    EXPECT_EQ(record_.IsMarcErrorText(), c.message);
    EXPECT_EQ(Fields(record_), held);
    EXPECT_EQ(record_.FldPointer(), pointer);
    EXPECT_EQ(record_.SfdPointer(), subfield);
    if (std::string(c.on) == "500") {
      EXPECT_EQ(record_.SfdText(), "ab");
    }
    // An edit refused without a reason of its own (indicators that are not
    // two digits or blanks) leaves the reason there.
    record_.FldInsertAfter("590", "1x", "\x1F" "aNote");
    EXPECT_EQ(record_.IsMarcErrorText(), c.message);
    // The same member, made, takes it back.
    ASSERT_TRUE(record_.FldFindFirst("245", ""));
    ASSERT_TRUE(record_.SfdFindFirst("a", ""));
    const std::vector<HeldField> before = Fields(record_);
    c.taken(record_);
    EXPECT_NE(Fields(record_), before);
    EXPECT_EQ(record_.IsMarcErrorText(), "");
  }

  // A write takes the reason back, and so does a read.
  Hold("U", raw);
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.SetFldText(coded);
  ASSERT_EQ(record_.IsMarcErrorText(), changed("10002"));
  EXPECT_TRUE(record_.MarcRecordOut() == raw);
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  record_.FldAdd("500", "  ", coded, false);
  ASSERT_EQ(record_.IsMarcErrorText(), added("500", "10002"));
  record_.SetMarcRecordIn(raw);
  EXPECT_EQ(record_.IsMarcErrorText(), "");

  // The most that fits: indicators, two delimiters and codes, the 9,000
  // octets of $b and the terminator leave 992.
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  ASSERT_TRUE(record_.SfdFindFirst("a", ""));
  record_.SfdChange("t", std::string(992, 'y'));
  EXPECT_EQ(record_.SfdText(), std::string(992, 'y'));
  EXPECT_EQ(record_.MarcRecordOut().size(), raw.size() + 990);
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  // A text without a code is judged with the "$a" it is stored behind:
  // 9,994 octets fill the field.
  record_.FldChange("500", "  ", std::string(9994, 'z'));
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(record_.FldText(), "\x1F" "a" + std::string(9994, 'z'));
}

// The reason an edit was refused stays until an edit is made: every member
// that changes the record's fields, subfields, leader or 008 takes it back
// when it changes something, and leaves it when it changes nothing.
TEST_F(RecordLengthLimits, EveryEditTakenTakesTheReasonOfARefusedOneBack) {
  const std::string raw = BuildRecord(kUtf8Leader, {{"001", "x"},
                                                    {"008", "850101s1985    xx            000 0 eng d"},
                                                    {"040", "  \x1F" "aDLC\x1F" "beng\x1F" "cDLC"},
                                                    {"245", "10\x1F" "aTitle"},
                                                    {"500", "  \x1F" "aA"},
                                                    {"500", "  \x1F" "aB\x1F" "hx"},
                                                    {"590", "  \x1F" "aC\x1F" "bD"}});
  // The slots of the fields read.
  constexpr int k001 = 0;
  constexpr int k008 = 1;
  constexpr int k040 = 2;
  constexpr int k500A = 4;
  constexpr int k500B = 5;
  constexpr int k590 = 6;
  const std::string refused =
      "Field could not be changed: Field 245 would be 10002 octets long in character set U; a field holds at most "
      "9999";
  using Edit = std::function<void(Utf8MarcRecordClass&)>;
  const auto at = [](int slot, Edit edit) {
    return [slot, edit](Utf8MarcRecordClass& r) {
      r.SetFldPointer(slot);
      edit(r);
    };
  };
  // Deletes the last subfield of the field in `slot`.
  const auto delete_last = [at](int slot) {
    return at(slot, [](Utf8MarcRecordClass& r) {
      r.SfdMoveLast();
      r.SfdDelete(false);
    });
  };
  struct Case {
    const char* name;
    Edit before;  // made before the refused edit; none when empty
    Edit taken;   // changes the record
    Edit nothing;  // the same member, changing nothing
  };
  const Case kCases[] = {
      {"FldDelete", at(k500A, [](Utf8MarcRecordClass& r) { r.FldDelete(); }),
       at(k500B, [](Utf8MarcRecordClass& r) { r.FldDelete(); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.FldDelete(); })},
      {"FldUndelete", at(k500A, [](Utf8MarcRecordClass& r) { r.FldDelete(); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.FldUndelete(); }),
       at(k500B, [](Utf8MarcRecordClass& r) { r.FldUndelete(); })},
      {"FldShiftUp", {}, at(k500B, [](Utf8MarcRecordClass& r) { r.FldShiftUp(); }),
       at(k001, [](Utf8MarcRecordClass& r) { r.FldShiftUp(); })},
      {"FldShiftDown", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.FldShiftDown(); }),
       at(k590, [](Utf8MarcRecordClass& r) { r.FldShiftDown(); })},
      {"SfdAdd", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.SfdAdd("b", "New"); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.SfdAdd("b", ""); })},
      {"SfdInsertAfter", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.SfdInsertAfter("b", "New"); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.SfdInsertAfter("b", ""); })},
      {"SfdInsertBefore", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.SfdInsertBefore("3", "New"); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.SfdInsertBefore("3", ""); })},
      {"SfdDelete", at(k500A, [](Utf8MarcRecordClass& r) { r.SfdDelete(false); }),
       at(k500B, [](Utf8MarcRecordClass& r) { r.SfdDelete(false); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.SfdDelete(false); })},
      {"SfdUndelete", at(k500A, [](Utf8MarcRecordClass& r) { r.SfdDelete(false); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.SfdUndelete(); }),
       at(k500B, [](Utf8MarcRecordClass& r) { r.SfdUndelete(); })},
      {"SfdShiftLeft", {}, at(k590, [](Utf8MarcRecordClass& r) {
         r.SfdMoveLast();
         r.SfdShiftLeft();
       }),
       at(k590, [](Utf8MarcRecordClass& r) { r.SfdShiftLeft(); })},
      {"SfdShiftRight", {}, at(k590, [](Utf8MarcRecordClass& r) { r.SfdShiftRight(); }),
       at(k590, [](Utf8MarcRecordClass& r) {
         r.SfdMoveLast();
         r.SfdShiftRight();
       })},
      {"FldInsertSubfieldH", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.FldInsertSubfieldH("medium"); }),
       at(k500B, [](Utf8MarcRecordClass& r) { r.FldInsertSubfieldH("medium"); })},
      {"SetLeader", {}, [](Utf8MarcRecordClass& r) { r.SetLeader("00000cam a2200000   4500"); },
       [](Utf8MarcRecordClass& r) { r.SetLeader(r.Leader()); }},
      {"ChangeLeaderValue", {}, [](Utf8MarcRecordClass& r) { r.ChangeLeaderValue(5, "c"); },
       [](Utf8MarcRecordClass& r) { r.ChangeLeaderValue(5, r.GetLeaderValue(5, 1)); }},
      {"Change008Value", {}, [](Utf8MarcRecordClass& r) { r.Change008Value(35, "fre"); },
       [](Utf8MarcRecordClass& r) { r.Change008Value(35, "eng"); }},
      {"ChangeFixedField", {}, at(k008, [](Utf8MarcRecordClass& r) { r.ChangeFixedField(35, 3, "fre"); }),
       at(k008, [](Utf8MarcRecordClass& r) { r.ChangeFixedField(35, 3, "eng"); })},
      {"SetFldText", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.SetFldText("\x1F" "aNew"); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.SetFldText("\x1F" "aNew\x1D" "x"); })},
      // A field rebuilt as it was, by any member, changes nothing.
      {"SetFldText of its own text", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.SetFldText("New"); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.SetFldText(r.FldText()); })},
      {"SetFldText of its own text in a control field", {},
       at(k001, [](Utf8MarcRecordClass& r) { r.SetFldText("y"); }),
       at(k001, [](Utf8MarcRecordClass& r) { r.SetFldText(r.FldText()); })},
      {"SetFldTag", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.SetFldTag("501"); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.SetFldTag("500"); })},
      {"SetFldInd", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.SetFldInd("1 "); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.SetFldInd("  "); })},
      {"SetFldInd of a control field", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.SetFldInd("1"); }),
       at(k001, [](Utf8MarcRecordClass& r) { r.SetFldInd("1 "); })},
      {"SetFldInd1", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.SetFldInd1("1"); }),
       at(k001, [](Utf8MarcRecordClass& r) { r.SetFldInd1("1"); })},
      {"SetFldInd2", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.SetFldInd2("2"); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.SetFldInd2(" "); })},
      {"FldChange", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.FldChange("500", "  ", "New"); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.FldChange("500", "  ", "\x1F" "aA"); })},
      {"FldChange without a tag", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.FldChange("500", "1 ", "A"); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.FldChange("", "1 ", "New"); })},
      {"FldReset", {}, at(k500A, [](Utf8MarcRecordClass& r) { r.FldReset("500", "  ", "New"); }),
       at(k500A, [](Utf8MarcRecordClass& r) { r.FldReset("500", "  ", "A"); })},
      {"SfdChange", {}, at(k590, [](Utf8MarcRecordClass& r) { r.SfdChange("a", "New"); }),
       at(k590, [](Utf8MarcRecordClass& r) { r.SfdChange("a", "C"); })},
      {"SetSfdText", {}, at(k590, [](Utf8MarcRecordClass& r) { r.SetSfdText("New"); }),
       at(k590, [](Utf8MarcRecordClass& r) { r.SetSfdText(r.SfdText()); })},
      {"SetSfdCode", {}, at(k590, [](Utf8MarcRecordClass& r) { r.SetSfdCode("c"); }),
       at(k590, [](Utf8MarcRecordClass& r) { r.SetSfdCode("a"); })},
      // A deleted subfield is not shown: the rebuild that drops it changes
      // nothing the record shows.
      {"SetFldText of its own text beside a deleted subfield", delete_last(k500B),
       at(k500B, [](Utf8MarcRecordClass& r) { r.SetFldText("New"); }),
       at(k500B, [](Utf8MarcRecordClass& r) { r.SetFldText(r.FldText()); })},
      {"FldChange of its own text beside a deleted subfield", delete_last(k500B),
       at(k500B, [](Utf8MarcRecordClass& r) { r.FldChange("500", "  ", "New"); }),
       at(k500B, [](Utf8MarcRecordClass& r) { r.FldChange("500", "  ", r.FldText()); })},
      {"SetFldInd of its own indicators beside a deleted subfield", delete_last(k500B),
       at(k500B, [](Utf8MarcRecordClass& r) { r.SetFldInd("1 "); }),
       at(k500B, [](Utf8MarcRecordClass& r) { r.SetFldInd("  "); })},
      {"SfdChange beside a deleted subfield", delete_last(k590),
       at(k590, [](Utf8MarcRecordClass& r) { r.SfdChange("a", "New"); }),
       at(k590, [](Utf8MarcRecordClass& r) { r.SfdChange("a", "C"); })},
      {"SetSfdText of its own text beside a deleted subfield", delete_last(k590),
       at(k590, [](Utf8MarcRecordClass& r) { r.SetSfdText("New"); }),
       at(k590, [](Utf8MarcRecordClass& r) { r.SetSfdText(r.SfdText()); })},
      {"SfdAdd to a control field", {}, at(k001, [](Utf8MarcRecordClass& r) { r.SfdAdd("", "y"); }),
       at(k001, [](Utf8MarcRecordClass& r) { r.SfdAdd("", "x"); })},
      // Shifted out of the subfield order, the subfield is shifted back.
      {"SfdShiftLeft sent back", {}, at(k590, [](Utf8MarcRecordClass& r) {
         r.SfdMoveLast();
         r.SfdShiftLeft();
       }),
       at(k040, [](Utf8MarcRecordClass& r) {
         r.SfdMoveLast();
         r.SfdShiftLeft();
       })},
      {"FldAdd", {}, [](Utf8MarcRecordClass& r) { r.FldAdd("500", "  ", "New", false); },
       [](Utf8MarcRecordClass& r) { r.FldAdd("008", "", "850101", false); }},
  };
  for (const Case& c : kCases) {
    for (const bool changes : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (changes ? ", taken" : ", changing nothing"));
      Hold("U", raw);
      if (c.before) c.before(record_);
      ASSERT_TRUE(record_.FldFindFirst("245", ""));
      record_.SetFldText("\x1F" "a" + std::string(9997, 'z'));
      ASSERT_EQ(record_.IsMarcErrorText(), refused);
      const std::vector<HeldField> held = Fields(record_);
      const std::string leader = record_.Leader();
      (changes ? c.taken : c.nothing)(record_);
      EXPECT_EQ(Fields(record_) != held || record_.Leader() != leader, changes);
      EXPECT_EQ(record_.IsMarcErrorText(), changes ? "" : refused);
    }
  }
  // Flags and cursors are no edit of the record.
  Hold("U", raw);
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.SetFldText("\x1F" "a" + std::string(9997, 'z'));
  record_.SetFldChanged(false);
  record_.SetFldBoolean1(true);
  record_.SetSfdBoolean1(true);
  record_.FldChangedClearAll();
  record_.FldMoveFirst(true);
  EXPECT_EQ(record_.IsMarcErrorText(), refused);
}

// A 245 $h inserted into a field already past 9,999 octets (subfields added
// to it): the ending punctuation of the subfield before it, which cannot be
// changed, is neither lost nor given to the $h twice.
TEST_F(RecordLengthLimits, ADesignationBesideASubfieldThatCannotChangeKeepsItsPunctuation) {
  Hold("U", BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", "10\x1F" "aTitle /\x1F" "cby me."}}));
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.SfdAdd("c", std::string(9990, 'z'));
  record_.FldInsertSubfieldH("medium");
  EXPECT_TRUE(record_.FldText() ==
              "\x1F" "aTitle /\x1F" "h[medium]\x1F" "cby me.\x1F" "c" + std::string(9990, 'z'));
}

// A change of leader/09 is a change of set: one the record cannot take leaves
// leader/09, the set and the record as they were.
TEST_F(RecordLengthLimits, ALeaderNamingASetTheRecordWouldOutgrowKeepsLeader09) {
  const std::string acutes = Notes(kMarc8Leader, 14, Repeated("\xE2" "e", 3300));
  Hold("M", acutes);
  const std::string leader = record_.Leader();
  ASSERT_EQ(leader.substr(9, 1), " ");
  record_.ChangeLeaderValue(9, "a");
  EXPECT_EQ(record_.Leader(), leader);
  EXPECT_EQ(record_.CharacterSetOut(), "M");
  EXPECT_EQ(record_.IsMarcErrorText(), RefusedChange("138878", "U"));
  EXPECT_TRUE(record_.MarcRecordOut() == acutes);
}

// A change from UTF-8 to MARC-8 adds an 066 naming the sets its 880 fields
// use once every field is written: the record must have room for it too.
TEST_F(RecordLengthLimits, TheSetsFieldAChangeAddsCountsWithTheRecord) {
  // Alef (D7 90) is ESC "(2" "`" ESC "(B" in MARC-8, five octets more; the
  // 066 is an entry of 12 and "  " 1F "c(2" 1E, 19 octets in all. A record
  // of 99,975 octets comes to 99,999; one of 99,976 would fit but for the 066.
  std::vector<TestField> fields = NoteFields(10, std::string(9000, 'n'));
  fields.push_back({"880", "  \x1F" "6500-01/(2/r\x1F" "a\xD7\x90"});
  for (const std::size_t length : {99975u, 99976u}) {
    SCOPED_TRACE(length);
    const std::string raw = RecordOfLength(kUtf8Leader, length, fields);
    Hold("U", raw);
    record_.SetCharacterSetOut("M");
    if (length == 99975u) {
      EXPECT_EQ(record_.IsMarcErrorText(), "");
      EXPECT_EQ(record_.MarcRecordOut().size(), 99999u);
      ASSERT_TRUE(record_.FldFindFirst("066", ""));
      EXPECT_EQ(record_.FldText(), "\x1F" "c(2");
      ASSERT_TRUE(record_.FldFindFirst("880", ""));
      EXPECT_EQ(record_.FldText(), "\x1F" "6500-01/(2/r\x1F" "a\x1B(2`\x1B(B");
    } else {
      EXPECT_EQ(record_.IsMarcErrorText(), RefusedChange("100000", "M"));
      EXPECT_TRUE(record_.MarcRecordOut() == raw);
    }
  }
}

TEST_F(RecordLengthLimits, ReadsWhoseFieldsWouldPassTheMostARecordHoldsAreRefused) {
  // Entries may point at one field more than once; each is written. A note
  // of 205 octets (its terminator with it) pointed at `entries` times comes
  // to 24 + 12 x entries + 1 + 205 x entries + 1 octets.
  const std::string note = "  \x1F" "a" + std::string(200, 'x') + "\x1E";
  const auto pointed_at = [&](int entries) {
    std::string directory;
    for (int i = 0; i < entries; ++i) directory += "500020500000";
    std::string text = kUtf8Leader + directory + "\x1E" + note + "\x1D";
    text.replace(0, 5, testing::Digits(text.size(), 5));
    text.replace(12, 5, testing::Digits(24 + directory.size() + 1, 5));
    return text;
  };
  record_.SetMarcRecordIn(pointed_at(1000));
  EXPECT_EQ(record_.IsMarcErrorText(), RefusedRead("217026", "U"));
  EXPECT_FALSE(record_.FldMoveFirst(false));
  // 460 entries come to 99,846 octets.
  record_.SetMarcRecordIn(pointed_at(460));
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(record_.MarcRecordOut().size(), 99846u);

}

// A field is filed with what its entry need not hold: two indicators, "$a"
// before a text that has no code, an 007 filled out to the length of its
// category. One that would then pass the most a field holds is not dropped
// without a word: the record is refused.
TEST_F(RecordLengthLimits, ReadsWhoseFieldsFiledWouldPassTheMostAFieldHoldsAreRefused) {
  const std::string refused_500 =
      "Record could not be read: Field 500 would be 10000 octets long in character set U; a field holds at "
      "most 9999";
  const std::string refused_007 =
      "Record could not be read: Field 007 would be 10000 octets long in character set U; a field holds at "
      "most 9999";
  // The 007 of a map ("m", 23 octets) takes its $4 at its 18th position,
  // after 16 fill characters: a field text of 3 + n octets is filed as
  // 17 + n.
  const std::string map_007 = "m" + std::string(16, '|');
  struct Case {
    const char* name;
    TestField field;
    std::string want;   // the message; "" where the field is filed
    std::string filed;  // the field as filed, its indicators in front
  };
  const Case kCases[] = {
      {"no indicators, 9,997 octets and its terminator", {"500", "\x1F" "a" + std::string(9995, 'x')}, refused_500,
       ""},
      {"no indicators, 9,996 octets", {"500", "\x1F" "a" + std::string(9994, 'x')}, "",
       "  \x1F" "a" + std::string(9994, 'x')},
      {"no code, 9,997 octets", {"500", "  " + std::string(9995, 'x')}, refused_500, ""},
      {"no code, 9,996 octets", {"500", "  " + std::string(9994, 'x')}, "", "  \x1F" "a" + std::string(9994, 'x')},
      {"007 filled out to 9,999 octets", {"007", "m\x1F" "4" + std::string(9982, 'v')}, refused_007, ""},
      {"007 filled out to 9,998 octets", {"007", "m\x1F" "4" + std::string(9981, 'v')}, "",
       map_007 + std::string(9981, 'v')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "x"}, c.field}));
    EXPECT_EQ(record_.IsMarcErrorText(), c.want);
    if (!c.want.empty()) {
      EXPECT_FALSE(record_.FldMoveFirst(false));
      continue;
    }
    ASSERT_TRUE(record_.FldFindFirst(c.field.tag, ""));
    EXPECT_TRUE(record_.FldInd() + record_.FldText() == c.filed);
    // Leader, two entries, the directory's terminator, the 001, the field
    // and its terminator, the record's terminator.
    EXPECT_EQ(record_.MarcRecordOut().size(), 24 + 24 + 1 + 2 + c.filed.size() + 1 + 1);
  }
}

// The decomposition of a read takes a field only where the field, and the
// record with it, can still be written; any other stays as it came, and the
// read says it decomposed only where it did.
TEST_F(RecordLengthLimits, DecompositionTakesFieldsOnlyWhileTheRecordHoldsThem) {
  // Each note of 3,300 e with acute (C3 A9) grows by 3,300 octets decomposed
  // (e, CC 81): on a record of 92,678 octets the first two fit, 99,278 in all.
  const std::string precomposed = Repeated("\xC3\xA9", 3300);
  const std::string decomposed = Repeated("e\xCC\x81", 3300);
  record_.SetMarcRecordIn(Notes(kUtf8Leader, 14, precomposed));
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_TRUE(record_.CharactersDecomposed());
  const std::vector<HeldField> fields = Fields(record_);
  ASSERT_EQ(fields.size(), 15u);
  for (std::size_t f = 1; f < fields.size(); ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(fields[f].text, "\x1F" "a" + (f <= 2 ? decomposed : precomposed));
  }
  EXPECT_EQ(record_.MarcRecordOut().size(), 99278u);

  // Ten fields of 3,000 grow by 30,000: a record of 69,999 octets comes to
  // the most a record holds, one of 70,000 keeps its last field as it came.
  // Each takes another way through the decomposition: notes filed as added
  // have their texts changed in place, notes keyed by their texts are keyed
  // anew, 035s are rebuilt whole.
  const std::string three_thousand = Repeated("\xC3\xA9", 3000);
  struct Way {
    const char* name;
    const char* tag;
    bool keyed;
  };
  for (const Way& way : {Way{"in place", "500", false}, Way{"keyed", "500", true}, Way{"rebuilt", "035", false}}) {
    Utf8MarcRecordClass record;
    if (way.keyed) KeyByText(record);
    for (const std::size_t length : {69999u, 70000u}) {
      SCOPED_TRACE(std::string(way.name) + " " + std::to_string(length));
      std::vector<TestField> tagged = NoteFields(10, three_thousand);
      for (std::size_t f = 1; f < tagged.size(); ++f) tagged[f].tag = way.tag;
      record.SetMarcRecordIn(RecordOfLength(kUtf8Leader, length, tagged));
      EXPECT_EQ(record.IsMarcErrorText(), "");
      EXPECT_TRUE(record.CharactersDecomposed());
      EXPECT_EQ(record.MarcRecordOut().size(), length == 69999u ? 99999u : 97000u);
      int kept = 0;
      for (bool found = record.FldFindFirst(way.tag, ""); found; found = record.FldFindNext(way.tag, "")) {
        kept += record.FldText() == "\x1F" "a" + three_thousand ? 1 : 0;
      }
      EXPECT_EQ(kept, length == 69999u ? 0 : 1);
    }
  }
}

TEST_F(RecordLengthLimits, AFieldTooLongDecomposedIsKeptAndNotCountedDecomposed) {
  // 4,900 e with acute: a field of 9,805 octets, 14,705 decomposed, on each
  // way through the decomposition: texts changed in place (a note, a title),
  // a field keyed anew by its text, fields rebuilt whole (an 035, a heading
  // whose subfields are out of order, a note that keeps its leading numeric
  // subfields).
  const std::string long_text = Repeated("\xC3\xA9", 4900);
  struct Case {
    const char* name;
    TestField field;
    bool preserve_numeric;
    bool keyed;
    std::string filed;  // as the read files it, never decomposed
  };
  const Case kCases[] = {
      {"note", {"500", "  \x1F" "a" + long_text}, false, false, "  \x1F" "a" + long_text},
      {"title", {"245", "10\x1F" "a" + long_text}, false, false, "10\x1F" "a" + long_text},
      {"keyed by its text", {"500", "  \x1F" "a" + long_text}, false, true, "  \x1F" "a" + long_text},
      {"035", {"035", "  \x1F" "a" + long_text}, false, false, "  \x1F" "a" + long_text},
      // A heading's subfields are put in order, a note's source last.
      {"subfields out of order", {"650", " 0\x1F" "x" + long_text + "\x1F" "aZ"}, false, false,
       " 0\x1F" "aZ\x1F" "x" + long_text},
      {"leading numeric subfields kept", {"500", "  \x1F" "5DLC\x1F" "a" + long_text}, true, false,
       "  \x1F" "a" + long_text + "\x1F" "5DLC"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string& filed = c.filed;
    Utf8MarcRecordClass record;
    if (c.keyed) KeyByText(record);
    record.SetPreserveLeadingNumericSubfields(c.preserve_numeric);
    const std::string raw = BuildRecord(kUtf8Leader, {{"001", "x"}, c.field});
    record.SetMarcRecordIn(raw);
    EXPECT_EQ(record.IsMarcErrorText(), "");
    EXPECT_FALSE(record.CharactersDecomposed());
    ASSERT_TRUE(record.FldFindFirst(c.field.tag, ""));
    EXPECT_TRUE(record.FldInd() + record.FldText() == filed);
    // Beside a field that is decomposed, the read says so.
    record.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "x"}, c.field, {"590", "  \x1F" "aCaf\xC3\xA9"}}));
    EXPECT_TRUE(record.CharactersDecomposed());
    ASSERT_TRUE(record.FldFindFirst(c.field.tag, ""));
    EXPECT_TRUE(record.FldInd() + record.FldText() == filed);
    ASSERT_TRUE(record.FldFindFirst("590", ""));
    EXPECT_EQ(record.FldText(), "\x1F" "aCafe\xCC\x81");
  }
}

// A change that deletes the 066 the record holds has that field's room
// too: from UTF-8 the 066 is written anew, into other sets it goes.
TEST_F(RecordLengthLimits, TheSetsFieldAChangeDeletesCountsWithTheRecord) {
  // Each 066 here is an entry of 12 and "  " 1F "c(2" 1E, 19 octets. Alef
  // (D7 90) is five octets more in MARC-8, and the new 066 takes the room
  // of the old: 99,994 octets come to 99,999. An acute on e ("E2" "e") is
  // one octet more in UTF-8, an e with acute of code page 1252 (E9) two
  // more (e, CC 81): 3,000 octets more, less the 066, take 97,018 octets to
  // 99,999.
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    TestField changed;  // beside ten notes of 9,000 letters and the 066
    std::size_t most;
  };
  const Case kCases[] = {
      {"UTF-8 to MARC-8", "U", "M", {"880", "  \x1F" "6500-01/(2/r\x1F" "a\xD7\x90"}, 99994},
      {"MARC-8 to UTF-8", "M", "U", {"590", "  \x1F" "a" + Repeated("\xE2" "e", 3000)}, 97018},
      {"code page 1252 to UTF-8", "L", "U", {"590", "  \x1F" "a" + std::string(1500, '\xE9')}, 97018},
  };
  for (const Case& c : kCases) {
    for (const std::size_t length : {c.most - 1, c.most, c.most + 1}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(length));
      std::vector<TestField> fields = NoteFields(10, std::string(9000, 'n'));
      fields.push_back({"066", "  \x1F" "c(2"});
      fields.push_back(c.changed);
      const std::string raw =
          RecordOfLength(c.from == std::string("U") ? kUtf8Leader : kMarc8Leader, length, fields);
      Hold(c.from, raw);
      record_.SetCharacterSetOut(c.to);
      if (length <= c.most) {
        EXPECT_EQ(record_.IsMarcErrorText(), "");
        EXPECT_EQ(record_.CharacterSetOut(), c.to);
        EXPECT_EQ(record_.MarcRecordOut().size(), length + 99999 - c.most);
      } else {
        EXPECT_EQ(record_.IsMarcErrorText(), RefusedChange("100000", c.to));
        EXPECT_EQ(record_.CharacterSetOut(), c.from);
        EXPECT_TRUE(record_.MarcRecordOut() == raw);
      }
    }
  }
}

}  // namespace
}  // namespace marc
