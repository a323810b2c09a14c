// The record object's members for new records, leader and fixed fields,
// comparison forms, character tests, nonfiling characters, institutions and
// the bracketed 245 $h, each under a UTF-8 ("U") and a MARC-8 ("M") output
// set where the operation reads characters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "record_builder.h"

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc {
namespace {

using marc::testing::FixedClock;
using marc::testing::TempSettingsFolder;

// Drives one record object through its public members and compares what it reads back with literal
// octets. Records come from NewRecord followed by FldAdd, or from SetMarcRecordIn on text that
// BuildRecord makes; most edits and reads then act on the object's current field or subfield, so a
// find or an add has to come first. Many tests run a table of cases over the same object, choosing
// the output set before the record is made or the text is handled. The clock is held at one
// instant so that dates in 005 and 008 can be written out in the expectations.
constexpr util::LocalTime kInstant{2026, 3, 4, 5, 6, 7};
// The 34 octets after the six date digits of a new bibliographic 008. With the date they make 40,
// so the closing "d" is position 39.
const std::string kB008Tail = "n                      000 0     d";

// GoogleTest builds a new fixture for each test, so no record or setting in it passes from one
// test to the next. Members are built in the order declared and destroyed in reverse: the settings
// folder and the clock are in place before the record exists and outlive it.
class RecordForms : public ::testing::Test {
 protected:
  TempSettingsFolder settings_;
  FixedClock clock_{kInstant};
  Utf8MarcRecordClass record_;

  // Moves the record's field cursor to the first field with this tag, so an edit of the current
  // field after this call acts on that field. "(none)" tells a missing field from one whose text
  // is empty.
  std::string FieldText(std::string_view tag) {
    return record_.FldFindFirst(tag, "") ? record_.FldText() : "(none)";
  }
};

// Every subfield's tag, code and two comparison forms, field by field; of
// the fields of `tags` alone when given.
std::string AllForms(Utf8MarcRecordClass& record, const std::vector<std::string>& tags = {}) {
  std::string forms;
  // The walk uses the record's own field and subfield cursors, so a caller that needs a current
  // field must find it again afterwards. A record without fields gives an empty string.
  for (bool field = record.FldMoveTop() && record.FldMoveNext(true); field; field = record.FldMoveNext(true)) {
    // The continue still runs the loop's FldMoveNext, so a field that is left out is passed over
    // and the walk goes on.
    if (!tags.empty() && std::find(tags.begin(), tags.end(), record.FldTag()) == tags.end()) continue;
    for (bool subfield = record.SfdMoveFirst(); subfield; subfield = record.SfdMoveNext()) {
      // One line a subfield, such as "600t CAFE|CAFE": tag and code run together, then the two
      // forms, so a difference in either one makes the whole strings differ.
      forms += record.FldTag() + record.SfdCode() + " " + record.SfdNorm() + "|" + record.SfdNormNaco() + "\n";
    }
  }
  return forms;
}

// A read files the subfields of all its fields under the settings it
// found at its start: an object that read other records under other
// settings before, or files a field after the read under others again,
// gives the forms a new object gives.
TEST_F(RecordForms, SubfieldsReadTakeTheFormsOfTheirOwnRead) {
  struct Reading {
    const char* name;
    const char* leader;
    const char* scheme;
  };
  const Reading kReadings[] = {
      {"bibliographic V", "00000nam a2200000 a 4500", "V"},
      {"authority V", "00000nz  a2200000n  4500", "V"},
      {"bibliographic P", "00000nam a2200000 a 4500", "P"},
      {"authority P", "00000nz  a2200000n  4500", "P"},
      {"holdings V", "00000nx  a2200000   4500", "V"},
  };
  // The literals are broken after \x1F because a hex escape takes in every hex digit that follows:
  // "\x1Fa" would be read as the single value 1FA. The second indicator 4 of the 245 covers "The
  // ".
  const std::vector<marc::testing::TestField> fields = {
      {"001", "ocm0000000000000000001"},
      {"100", "1 \x1F" "aSmith, John,\x1F" "d1900-"},
      {"245", "14\x1F" "aThe title @ #1 :\x1F" "bthe rest, \"part\" /\x1F" "cby J. Smith."},
      {"650", " 0\x1F" "aA subject\x1F" "xTopic @ here."},
  };
  const auto read = [&fields](Utf8MarcRecordClass& record, const Reading& reading) {
    // The scheme has to be set before the record goes in, because the read files the comparison
    // forms as it goes.
    record.SetNormalizationScheme(reading.scheme);
    record.SetMarcRecordIn(marc::testing::BuildRecord(reading.leader, fields));
    // A failed ASSERT returns from this lambda only; the test itself runs on, and the reading's
    // name tells which call failed.
    ASSERT_EQ(record.IsMarcErrorText(), "") << reading.name;
  };
  std::vector<std::string> fresh_forms;
  for (const Reading& reading : kReadings) {
    // A new object for each reading gives the expected forms, untouched by any earlier record or
    // scheme.
    Utf8MarcRecordClass fresh;
    read(fresh, reading);
    fresh_forms.push_back(AllForms(fresh));
  }
  // The settings show in the forms: each reading's differ from the one before.
  for (std::size_t i = 1; i < fresh_forms.size(); ++i) EXPECT_NE(fresh_forms[i], fresh_forms[i - 1]) << i;
  // Forwards, backwards, and each reading twice in a row.
  const std::size_t kOrder[] = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 0, 2, 2, 1, 1, 3, 3};
  for (const std::size_t i : kOrder) {
    SCOPED_TRACE(kReadings[i].name);
    read(record_, kReadings[i]);
    EXPECT_EQ(AllForms(record_), fresh_forms[i]);
  }
  // A field filed after the read, once the record is held in MARC-8, takes
  // its forms under that set, as a field filed in a new record does.
  for (const std::size_t i : {std::size_t{0}, std::size_t{2}}) {
    SCOPED_TRACE(kReadings[i].name);
    read(record_, kReadings[i]);
    // Set after the read on purpose: the record was filed under its first set, is changed to
    // MARC-8 as a whole, and only then gets the 600.
    record_.SetCharacterSetOut("M");
    Utf8MarcRecordClass fresh;
    fresh.SetCharacterSetOut("M");
    fresh.SetNormalizationScheme(kReadings[i].scheme);
    // Readings 0 and 2 are the bibliographic ones, under V and P, so a new record of type "a" is
    // of the same kind and the forms can be compared.
    fresh.NewRecord("a", "m");
    for (Utf8MarcRecordClass* record : {&record_, &fresh}) {
      // An acute accent before its "e", as MARC-8 writes it.
      record->FldAdd("600", "10", "\x1F" "aJos\xE2" "e, Ann,\x1F" "d1950-\x1F" "tCaf\xE2" "e", false);
    }
    const std::string added = AllForms(record_, {"600"});
    EXPECT_EQ(added, AllForms(fresh, {"600"}));
    // Equal forms alone would also pass if both were empty or wrong in the same way. This pins one
    // of them: the MARC-8 acute before the "e" leaves no trace in either form.
    EXPECT_NE(added.find("600t CAFE|CAFE"), std::string::npos) << added;
  }
}

// A control field takes the forms of a field's first subfield wherever the
// read meets it: behind data fields as ahead of them.
TEST_F(RecordForms, ControlFieldsReadBehindDataFieldsTakeTheFormsOfAFirstSubfield) {
  const marc::testing::TestField kControl = {"009", "ab, c'd @ #1 - \"e\" / f. (g) [h] !$%&*+;<=>?^_`{|}~ 1,000 \xC3\x9F \xC3\xA6 \xC3\xB8 \xC3\xA9 \xE2\x99\xAD \xC2\xA9 \xCA\xBB"};
  const std::vector<marc::testing::TestField> kData = {
      {"100", "1 \x1F" "aSmith, John,\x1F" "d1900-"},
      {"245", "10\x1F" "aThe title :\x1F" "bthe rest /\x1F" "cby J. Smith."},
  };
  for (const char* scheme : {"V", "P"}) {
    SCOPED_TRACE(scheme);
    std::vector<std::string> forms;
    for (const bool control_first : {true, false}) {
      std::vector<marc::testing::TestField> fields = kData;
      // Each pass copies the data fields first, so the two records hold the same three fields and
      // differ only in where the 009 stands.
      fields.insert(control_first ? fields.begin() : fields.end(), kControl);
      Utf8MarcRecordClass record;
      record.SetNormalizationScheme(scheme);
      record.SetMarcRecordIn(marc::testing::BuildRecord("00000nam a2200000 a 4500", fields));
      ASSERT_EQ(record.IsMarcErrorText(), "");
      forms.push_back(AllForms(record, {"009"}));
    }
    // Were the 009 not found, both strings would be empty and the comparison below would pass
    // without testing anything.
    EXPECT_FALSE(forms[0].empty());
    EXPECT_EQ(forms[1], forms[0]);
  }
}

// --- New records and default 008 ---

TEST_F(RecordForms, NewRecordUnderUtf8) {
  record_.NewRecord("a", "m");
  EXPECT_EQ(record_.Leader(), "00000nam a2200000n  4500");
  EXPECT_EQ(record_.MarcRecordFormat(), "B");
  EXPECT_EQ(FieldText("005"), "20260304050607.0");
  EXPECT_EQ(FieldText("008"), "260304" + kB008Tail);
  EXPECT_EQ(record_.CharacterSetOut(), "U");
}

// The set is chosen before NewRecord because the new leader takes position 09 from it: "a" for
// UTF-8, blank for MARC-8.
TEST_F(RecordForms, NewRecordUnderMarc8KeepsLeader09Blank) {
  record_.SetCharacterSetOut("M");
  record_.NewRecord("a", "m");
  EXPECT_EQ(record_.Leader(), "00000nam  2200000n  4500");
  EXPECT_EQ(record_.CharacterSetOut(), "M");
}

TEST_F(RecordForms, NewRecordKinds) {
  struct Case {
    const char* type;
    const char* level;
    const char* leader;
    const char* format;
    std::string f008;
  };
  // The type goes to leader/06. The level reaches leader/07 in the "c" case alone: the authority,
  // holdings and untyped records leave that position blank although a level is passed.
  const Case kCases[] = {
      {"z", "n", "00000nz  a2200000n  4500", "A", "260304n| aaannaabn          |n ana     d"},
      {"u", "m", "00000nu  a2200000n  4500", "H", "2603040u    8   1001uu   0260304"},
      {"c", "m", "00000ncm a2200000n  4500", "M", "260304n           |||                  d"},
      {"", "m", "00000n   a2200000n  4500", "?", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type);
    record_.NewRecord(c.type, c.level);
    EXPECT_EQ(record_.Leader(), c.leader);
    EXPECT_EQ(record_.MarcRecordFormat(), c.format);
    // An empty f008 means that the case makes no claim about the 008, not that the field must be
    // missing.
    if (!c.f008.empty()) {
      EXPECT_EQ(FieldText("008"), c.f008);
    }
  }
}

TEST_F(RecordForms, NewRecordTakes005And008FromOneInstant) {
  // The clock moves on a day between two readings; a new record reads it once.
  int readings = 0;
  // SetClockSource hands back the source it replaces. The lambda refers to the local counter, so
  // the old source has to be put back before that counter goes out of scope.
  const util::ClockSource previous = util::SetClockSource([&readings] {
    ++readings;
    // The second reading falls in the next year, so an 008 dated by a reading of its own would
    // begin "270101" beside a 005 of 2026.
    return readings == 1 ? util::LocalTime{2026, 12, 31, 23, 59, 59}
                         : util::LocalTime{2027, 1, 1, 0, 0, 0};
  });
  record_.NewRecord("a", "m");
  util::SetClockSource(previous);
  EXPECT_EQ(FieldText("005"), "20261231235959.0");
  EXPECT_EQ(FieldText("008").substr(0, 6), "261231");
  EXPECT_EQ(readings, 1);
}

TEST_F(RecordForms, Default008) {
  EXPECT_EQ(record_.Default008("B", "991231"), "991231" + kB008Tail);
  // An empty date is filled from the clock; a date that is given is used as it stands.
  EXPECT_EQ(record_.Default008("B", ""), "260304" + kB008Tail);
  // Community information 15 octets, classification 14, each of its own
  // codes: kind of record "a" (a schedule record) and the rest at 008/06-13.
  EXPECT_EQ(record_.Default008("Q", "991231"), "991231uuuuuuunk");
  EXPECT_EQ(record_.Default008("W", "991231"), "991231aaaaaaaa");
  // The letters that name a format are matched by case: "b" is none of them and gives an empty
  // 008.
  EXPECT_EQ(record_.Default008("b", "991231"), "");
}

// --- Leader and 008 values ---

TEST_F(RecordForms, LeaderChanges) {
  record_.NewRecord("a", "m");
  // A change at leader/06 derives the format anew, here from B to D. The second "m" read back
  // below is the level that NewRecord put at 07.
  record_.ChangeLeaderValue(6, "m");
  EXPECT_EQ(record_.GetLeaderValue(6, 2), "mm");
  EXPECT_EQ(record_.MarcRecordFormat(), "D");
  // A bibliographic record does not become an authority or holdings record this way: both changes
  // are ignored and 06 keeps its "m".
  record_.ChangeLeaderValue(6, "z");
  record_.ChangeLeaderValue(6, "u");
  EXPECT_EQ(record_.GetLeaderValue(6, 1), "m");
  record_.ChangeLeaderValue(5, "cam");
  EXPECT_EQ(record_.GetLeaderValue(5, 3), "cam");
  EXPECT_EQ(record_.MarcRecordFormat(), "D");  // a change from 05 derives nothing
  // Two octets at 23 would pass the end of the leader and -1 lies before its start. Each change is
  // dropped whole, with no part of "xy" written, and a read past the end likewise gives "" and not
  // the one octet that exists.
  record_.ChangeLeaderValue(23, "xy");
  record_.ChangeLeaderValue(-1, "a");
  EXPECT_EQ(record_.Leader(), "00000cam a2200000n  4500");
  EXPECT_EQ(record_.GetLeaderValue(0, 5), "00000");
  EXPECT_EQ(record_.GetLeaderValue(23, 2), "");
}

TEST_F(RecordForms, Leader09SwitchesTheOutputSet) {
  record_.NewRecord("a", "m");
  // Position 09 selects the output set here: "b" switches to V and the leader itself then shows a
  // blank, while "a" switches back to UTF-8.
  record_.ChangeLeaderValue(9, "b");
  EXPECT_EQ(record_.GetLeaderValue(9, 1), " ");
  EXPECT_EQ(record_.CharacterSetOut(), "V");
  record_.ChangeLeaderValue(9, "a");
  EXPECT_EQ(record_.CharacterSetOut(), "U");
}

TEST_F(RecordForms, LeaderLet) {
  record_.NewRecord("a", "m");
  record_.SetLeader("00000nam a2200000n  450");  // 23 octets: ignored
  EXPECT_EQ(record_.Leader(), "00000nam a2200000n  4500");
  // The level "s" at 07 makes the format S although the type at 06 is still "a", so setting a
  // whole leader derives the format from both positions.
  record_.SetLeader("01234cas a2200289 i 4500");
  EXPECT_EQ(record_.Leader(), "01234cas a2200289 i 4500");
  EXPECT_EQ(record_.MarcRecordFormat(), "S");
  // Only a leader that is too short is refused. A longer one is kept whole, 24 octets and "extra"
  // making 29.
  record_.SetLeader("01234cas a2200289 i 4500extra");
  EXPECT_EQ(record_.Leader().size(), 29u);
}

TEST_F(RecordForms, The008ByPosition) {
  EXPECT_EQ(record_.Get008Value(0, 6), "");  // no record
  record_.NewRecord("a", "m");
  // The two 008 members find the field themselves, whatever field is current; GetFixedField and
  // ChangeFixedField work on the current field.
  record_.Change008Value(7, "1999");
  EXPECT_EQ(record_.Get008Value(7, 4), "1999");
  EXPECT_EQ(record_.Get008Value(39, 1), "d");
  EXPECT_EQ(record_.Get008Value(38, 3), "");
  // Positions 38 to 40 reach one octet past the end, so nothing is written and the "d" at 39
  // survives. The reason stays in IsMarcErrorText until an edit is made.
  record_.Change008Value(38, "eng");
  EXPECT_EQ(record_.Get008Value(35, 5), "    d");
  EXPECT_EQ(record_.IsMarcErrorText(),
            "Field could not be changed: Field 008 positions 38 to 40 lie past the 40 octets of an 008");

  // A holdings 008 holds 32 octets: a change past them is refused.
  record_.NewRecord("u", "m");
  record_.Change008Value(35, "a");
  EXPECT_EQ(FieldText("008"), "2603040u    8   1001uu   0260304");
  EXPECT_EQ(record_.IsMarcErrorText(),
            "Field could not be changed: Field 008 position 35 lies past the 32 octets of an 008 in a holdings record");
  // Position 31 is the last of the 32 octets, so this change is made, and it clears the message of
  // the refused one.
  record_.Change008Value(31, "5");
  EXPECT_EQ(FieldText("008"), "2603040u    8   1001uu   0260305");
  EXPECT_EQ(record_.IsMarcErrorText(), "");
}

// --- Fixed-field positions ---

TEST_F(RecordForms, FixedFieldsFromEmpty) {
  record_.NewRecord("a", "m");
  record_.FldAdd("007", "", "x", false);
  record_.SfdAdd("", "");  // the 007 now holds an empty text
  // Writing the category at position 0 of an empty 007 also sets its length: "c" is filled out
  // with blanks to 14 octets.
  record_.ChangeFixedField(0, 1, "c");
  EXPECT_EQ(FieldText("007"), "c" + std::string(13, ' '));
  EXPECT_EQ(record_.GetFixedField(0, 1), "c");

  ASSERT_TRUE(record_.FldFindFirst("008", ""));
  record_.SfdAdd("", "");
  // An empty 008 is built up to 40 octets around the value: the clock's date in 0 to 5, 29 blanks
  // up to position 34, "eng" in 35 to 37 and two blanks.
  record_.ChangeFixedField(35, 3, "eng");
  EXPECT_EQ(FieldText("008"), "260304" + std::string(29, ' ') + "eng  ");
  // A value shorter than the positions named is padded with blanks, so "19" over four positions
  // overwrites all four and the octets behind them do not move.
  record_.ChangeFixedField(7, 4, "19");  // the field keeps its 40 octets
  EXPECT_EQ(record_.GetFixedField(7, 4), "19  ");
  EXPECT_EQ(FieldText("008").size(), 40u);

  record_.FldAdd("245", "10", "\x1F" "aTitle", false);
  // The 245 is current now. A data field has no fixed positions, so the change does nothing and
  // the read gives "".
  record_.ChangeFixedField(0, 1, "x");
  EXPECT_EQ(record_.GetFixedField(0, 1), "");
  EXPECT_EQ(FieldText("245"), "\x1F" "aTitle");
}

TEST_F(RecordForms, FixedFieldKeepsItsCharactersWholeInUtf8) {
  // A 007 whose position 1 holds "é": a value over its first octet
  // blanks the second, which alone would be no character.
  record_.NewRecord("a", "m");
  record_.FldAdd("007", "", "c\xC3\xA9" "d", false);
  ASSERT_EQ(record_.FldTag(), "007");
  record_.ChangeFixedField(1, 1, "r");
  EXPECT_EQ(FieldText("007"), "cr d");
  // The character needs three octets and has two positions. No part of it is written, and both
  // positions become blank, the "d" at 3 included.
  record_.ChangeFixedField(2, 2, "\xE2\x82\xAC");  // cut before the character it cannot hold
  EXPECT_EQ(FieldText("007"), "cr  ");
}

TEST_F(RecordForms, FixedFieldWithoutItsTextIsAnError) {
  record_.NewRecord("a", "m");
  // Added with no text, this 006 has nothing to read a position from and raises an error, unlike
  // the 007 above, whose SfdAdd gave it an empty text.
  record_.FldAdd("006", "", "", false);
  ASSERT_EQ(record_.FldTag(), "006");
  try {
    record_.GetFixedField(0, 1);
    FAIL() << "no error";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), 9);
  }
}

// --- Comparison forms ---

TEST_F(RecordForms, ComparisonFormsUnderBothSets) {
  struct Case {
    const char* set;
    std::string text;
    std::string want;
  };
  // A delimiter is treated differently by set: in UTF-8 it is dropped and its code stays
  // ("ASMITH"), in MARC-8 delimiter and code together become one blank ("A X"). The escape case
  // shows that the "B" of the escape sequence stays in the form as a letter.
  const Case kCases[] = {
      {"U", "\x1F" "aSmith", "ASMITH"},
      {"U", "O'Brien, Pat.", "OBRIEN PAT"},
      {"M", "a\x1F" "bx", "A X"},
      {"M", "\x1B(Bx", "BX"},
      {"M", "\xA4orn", "THORN"},
      {"V", "\xC3", "3"},
      {"L", "Caf\xE9", "CAFE"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.set + c.text);
    record_.SetCharacterSetOut(c.set);
    EXPECT_EQ(record_.NormString(c.text, true, "V"), c.want);
    EXPECT_TRUE(record_.IsTrue(" yes "));
  }
}

TEST_F(RecordForms, NacoFormUnderBothSets) {
  // In UTF-8 the form keeps two marks that carry meaning: the comma after a surname in $a and the
  // hyphen that ends an open date in $d. A hyphen between two dates becomes a blank, and the last
  // comma goes.
  EXPECT_EQ(record_.NormStringNaco("Smith, John,", true, "P", "A", "100", "a"), "SMITH, JOHN");
  EXPECT_EQ(record_.NormStringNaco("1900-1990", true, "P", "A", "100", "d"), "1900 1990");
  EXPECT_EQ(record_.NormStringNaco("1900-", true, "P", "A", "100", "d"), "1900-");
  // Under MARC-8 the same calls keep neither the comma nor the open date's hyphen.
  record_.SetCharacterSetOut("M");
  EXPECT_EQ(record_.NormStringNaco("Smith, John,", true, "P", "A", "100", "a"), "SMITH JOHN");
  EXPECT_EQ(record_.NormStringNaco("1900-", true, "P", "A", "100", "d"), "1900");
}

TEST_F(RecordForms, WholeFieldFormsOfTheCurrentField) {
  for (const char* set : {"U", "M"}) {
    SCOPED_TRACE(set);
    record_.SetCharacterSetOut(set);
    record_.NewRecord("z", "n");
    record_.FldAdd("100", "1 ", "\x1F" "aSmith, John,\x1F" "d1900-", false);
    ASSERT_TRUE(record_.FldFindFirst("100", ""));
    EXPECT_EQ(record_.FldNorm(), "SMITH JOHN 1900");
    EXPECT_EQ(record_.FldTextNormalizable(), "\x1F" "aSmith, John,\x1F" "d1900-");
    EXPECT_EQ(record_.NormalizationScheme(), "V");
  }
  record_.SetCharacterSetOut("U");
  record_.NewRecord("z", "n");
  // The $w is there to be left out: neither the forms nor the text loaded below contain it.
  record_.FldAdd("100", "1 ", "\x1F" "aSmith, John,\x1F" "d1900-\x1F" "wa", false);
  ASSERT_TRUE(record_.FldFindFirst("100", ""));
  EXPECT_EQ(record_.FldNormNaco(), "\x1F" "aSMITH, JOHN\x1F" "d1900-");
  // Under "Q" only the comma of a personal name stays, not the open date.
  EXPECT_EQ(record_.FldNormNacoAlmost(), "\x1F" "aSMITH, JOHN\x1F" "d1900");
  std::string tag, indicators, field;
  record_.FldLoadInfoNormalizable(tag, indicators, field);
  EXPECT_EQ(tag + "|" + indicators + "|" + field, "100|1 |\x1F" "aSmith, John,\x1F" "d1900-");
  // The calls above must leave the scheme as they found it, including the one that works under
  // "Q".
  EXPECT_EQ(record_.NormalizationScheme(), "V");

  std::string returned;
  // Two results come back. The return value is the comparison form, "CAT"; the last argument
  // receives readable text with its capital and slash. Both lose the four nonfiling characters
  // that indicator 4 counts, and $c.
  EXPECT_EQ(record_.NormalizeWholeField("V", "B", "245", "14", "\x1F" "aThe cat /\x1F" "cby me.",
                                        returned),
            "CAT");
  EXPECT_EQ(returned, "\x1F" "aCat /");
  EXPECT_EQ(record_.ListSubfieldsForNormalization("B", "651"), "avxyz");

  // With no current field the forms are empty strings, not errors.
  record_.SetFldPointer(-1);
  EXPECT_EQ(record_.FldNorm(), "");
  EXPECT_EQ(record_.FldTextNormalizable(), "");
}

TEST_F(RecordForms, FieldFindsFilterByTheFieldForm) {
  record_.NewRecord("a", "m");
  record_.FldAdd("245", "14", "\x1F" "aThe cat in the hat /\x1F" "cby me.", false);
  record_.FldAdd("650", " 0", "\x1F" "aCats\x1F" "xHistory.", false);
  record_.FldAdd("650", " 0", "\x1F" "aDogs\x1F" "xHistory.", false);
  EXPECT_TRUE(record_.FldFindFirst("245", "cat in"));   // the article is not filed
  EXPECT_FALSE(record_.FldFindFirst("245", "the cat"));
  EXPECT_FALSE(record_.FldFindFirst("245", "cat in the hat by"));  // $c takes no part
  // The text sought is brought to a comparison form too, so lower case and the dashes do not
  // matter. The find passes over the first 650, whose form begins with cats.
  ASSERT_TRUE(record_.FldFindFirst("650", "dogs -- history"));
  EXPECT_EQ(record_.FldText(), "\x1F" "aDogs\x1F" "xHistory.");
  EXPECT_FALSE(record_.FldFindNext("", ""));
}

// --- Character tests and case ---

TEST_F(RecordForms, CharacterTestsUnderBothSets) {
  struct Case {
    const char* set;
    std::string ch;
    const char* category;
    bool alpha;
    bool upper;
    bool lower;
    bool numeric;
  };
  // The same octet means different things by set: C3 begins a two-octet letter in UTF-8 and is a
  // punctuation character of its own in MARC-8. A combining mark is neither a letter nor of either
  // case.
  const Case kCases[] = {
      {"U", "\xC3\xA9", "Ll", true, false, true, false},
      {"U", "\xC3\x89", "Lu", true, true, false, false},
      {"U", "\xCC\x81", "Mn", false, false, false, false},
      {"U", "7", "Nd", false, false, false, true},
      {"M", "\xE2", "Mn", false, false, false, false},
      {"M", "\xA2", "Lu", true, true, false, false},
      {"M", "\xB2", "Ll", true, false, true, false},
      {"M", "\xD3", "Nd", false, false, false, true},
      {"M", "\xC3", "Po", false, false, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.set + c.ch);
    record_.SetCharacterSetOut(c.set);
    EXPECT_EQ(record_.CharCategory(c.ch), c.category);
    EXPECT_EQ(record_.CharIsAlpha(c.ch), c.alpha);
    EXPECT_EQ(record_.CharIsUpper(c.ch), c.upper);
    EXPECT_EQ(record_.CharIsLower(c.ch), c.lower);
    int value = -99;
    EXPECT_EQ(record_.CharIsNumeric(c.ch, value), c.numeric);
  }
  record_.SetCharacterSetOut("M");
  int value = 0;
  EXPECT_TRUE(record_.CharIsNumeric("\xD3", value));
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(record_.StringIsNumeric("12-3", "-"));
  // MARC-8 writes a mark before its letter, so the last octet is already the letter. UTF-8 writes
  // marks after it, so two have to be passed over to reach the "e" in the case below.
  EXPECT_EQ(record_.LastNondiacriticCharacter("a\xE2" "e"), "e");
  record_.SetCharacterSetOut("U");
  EXPECT_TRUE(record_.StringIsNumeric("1.5", "."));
  EXPECT_EQ(record_.LastNondiacriticCharacter("ae\xCC\x81\xCC\x88"), "e");
}

TEST_F(RecordForms, CaseUnderBothSets) {
  struct Case {
    const char* set;
    std::string text;
    std::string upper;
    std::string lower;
    std::string first_upper;
    std::string first_lower;
  };
  // Delimiter and code are never changed: the "a" of "\x1F" "a" stays small while the text is
  // raised. The first-word members skip leading punctuation, delimiter and code to reach the first
  // letter, and change that one alone, so "O\xA2" becomes "o\xA2" there but "o\xB2" in full lower
  // case.
  const Case kCases[] = {
      {"U", "\x1F" "acaf\xC3\xA9", "\x1F" "aCAF\xC3\x89", "\x1F" "acaf\xC3\xA9", "\x1F" "aCaf\xC3\xA9",
       "\x1F" "acaf\xC3\xA9"},
      {"U", ". \x1F" "bxyz", ". \x1F" "bXYZ", ". \x1F" "bxyz", ". \x1F" "bXyz", ". \x1F" "bxyz"},
      {"M", "\x1F" "aO\xA2", "\x1F" "aO\xA2", "\x1F" "ao\xB2", "\x1F" "aO\xA2", "\x1F" "ao\xA2"},
      {"M", "\xB2" "st", "\xB2" "ST", "\xB2" "st", "\xA2" "st", "\xB2" "st"},
      {"M", ". \x1F" "bxyz", ". \x1F" "bXYZ", ". \x1F" "bxyz", ". \x1F" "bXyz", ". \x1F" "bxyz"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.set + c.text);
    record_.SetCharacterSetOut(c.set);
    EXPECT_EQ(record_.SafeUCase(c.text), c.upper);
    EXPECT_EQ(record_.SafeLCase(c.text), c.lower);
    EXPECT_EQ(record_.UCaseFirstWord(c.text, false), c.first_upper);
    EXPECT_EQ(record_.LCaseFirstWord(c.text), c.first_lower);
  }
  record_.SetCharacterSetOut("U");
  // With the second argument true, the letter after a hyphen is raised as well.
  EXPECT_EQ(record_.UCaseFirstWord("jean-paul", true), "Jean-Paul");
}

// --- Nonfiling characters ---

TEST_F(RecordForms, NonfilingCharactersUnderBothSets) {
  struct Case {
    const char* set;
    std::string field;
    const char* indicators;
    std::string want;
    const char* want_indicators;
  };
  // The second indicator gives the number of characters to take off, and comes back as 0 once they
  // are gone. "L'" before e and its mark counts 2 in UTF-8, but 3 in MARC-8, where the mark
  // precedes the letter and goes with the article. In the last two cases control characters
  // enclose the article and are removed with it.
  const Case kCases[] = {
      {"U", "The cat", "14", "Cat", "10"},
      {"M", "The cat", "14", "Cat", "10"},
      {"U", "L'e\xCC\x81t\xC3\xA9", "12", "E\xCC\x81t\xC3\xA9", "10"},
      {"M", "L'\xE2" "ete", "13", "Ete", "10"},  // three octets: the mark counts
      {"U", "\xC2\x98The \xC2\x9C" "cat", "14", "Cat", "10"},
      {"M", "\x88The \x89" "cat", "14", "Cat", "10"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.set + c.field);
    record_.SetCharacterSetOut(c.set);
    // The call changes the indicators in place, so each case works on a copy of its own.
    std::string indicators = c.indicators;
    EXPECT_EQ(record_.RemoveNonfilingCharacters("B", "245", indicators, c.field, true), c.want);
    EXPECT_EQ(indicators, c.want_indicators);
  }
  record_.SetCharacterSetOut("U");
  std::string zone = "\x1F" "a\xC2\x98" "Les \xC2\x9C" "miserables";
  EXPECT_TRUE(record_.RemoveNonfilingZone(zone));
  EXPECT_EQ(zone, "\x1F" "aMiserables");
}

TEST_F(RecordForms, FirstSubfieldFormsLeaveOutNonfilingCharacters) {
  record_.NewRecord("a", "m");
  record_.FldAdd("245", "14", "\x1F" "aThe cat.", false);
  ASSERT_TRUE(record_.SfdFindFirst("a", ""));
  // Only the comparison form leaves out "The ", which indicator 4 covers; the subfield's text and
  // the indicators stay as they were added.
  EXPECT_EQ(record_.SfdNorm(), "CAT");
  EXPECT_EQ(record_.SfdText(), "The cat.");
  EXPECT_EQ(record_.FldInd(), "14");
}

// --- Institution codes and OCLC numbers ---

TEST_F(RecordForms, NucReadsBackFolded) {
  EXPECT_EQ(record_.Nuc(), "");
  record_.SetNuc("  DLC   DNLM  ");
  EXPECT_EQ(record_.Nuc(), "DLC DNLM");
}

TEST_F(RecordForms, DuplicateOclcNumbers) {
  record_.SetRemoveDuplicateOclcNumbers(true);
  record_.NewRecord("a", "m");
  record_.FldAdd("035", "  ", "\x1F" "a(OCoLC)ocm00012345", false);
  EXPECT_FALSE(record_.FldDeleted());
  // The number is compared without its leading zeros, so this one repeats ocm00012345. FldAdd also
  // supplies the missing "(OCoLC)", and the repeated field is stored but marked deleted, with its
  // text still readable.
  record_.FldAdd("035", "  ", "\x1F" "aocm12345", false);
  EXPECT_EQ(record_.FldText(), "\x1F" "a(OCoLC)ocm12345");
  EXPECT_TRUE(record_.FldDeleted());
  record_.FldAdd("035", "  ", "\x1F" "a(OCoLC)ocm99", false);
  EXPECT_FALSE(record_.FldDeleted());
  record_.FldAdd("035", "  ", "\x1F" "a(DLC)12345", false);
  EXPECT_EQ(record_.FldText(), "\x1F" "a(DLC)12345");

  // With the option off, the same text is stored as given: no prefix is added and no duplicate is
  // marked.
  record_.SetRemoveDuplicateOclcNumbers(false);
  record_.FldAdd("035", "  ", "\x1F" "aocm12345", false);
  EXPECT_EQ(record_.FldText(), "\x1F" "aocm12345");
  EXPECT_FALSE(record_.FldDeleted());
}

TEST_F(RecordForms, NationalAuthorityRecordComparesWholeWords) {
  struct Case {
    const char* a035;
    bool want;
  };
  const Case kCases[] = {
      {"(DLC)n  79021164", true},
      {"(XDLCX)123", false},       // "DLC" only inside a longer code
      {"(CMalG-V)4711", true},     // a code whose form is two words
      {"n  79021164", true},
      {"sh 85012345", true},
      {"Nobel Prize", false},      // begins with "NO" but is no number
      {"(OCoLC)12345", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.a035);
    record_.NewRecord("z", "n");
    record_.FldAdd("035", "  ", std::string("\x1F" "a") + c.a035, false);
    // Starts with old content to show that the call empties the string when it finds no national
    // number.
    std::string number = "stale";
    EXPECT_EQ(record_.NationalAuthorityRecord(number), c.want);
    EXPECT_EQ(number, c.want ? std::string("035: ") + c.a035 : "");
  }
  // The list is stored in capitals with single blanks between codes, yet the mixed-case "(UkLU)"
  // in the record still matches.
  record_.SetNationalAuthorityInstitutions("dlc  UkLU");
  EXPECT_EQ(record_.NationalAuthorityInstitutions(), "DLC UKLU");
  record_.NewRecord("z", "n");
  record_.FldAdd("035", "  ", "\x1F" "a(UkLU)77", false);
  std::string number;
  EXPECT_TRUE(record_.NationalAuthorityRecord(number));
}

// --- Inserting a bracketed 245 $h ---

TEST_F(RecordForms, BracketedSubfieldH) {
  struct Case {
    const char* name;
    const char* tag;
    std::string field;
    const char* designation;
    std::string want;
  };
  // The $h goes in behind $a, with brackets supplied where missing. Ending punctuation of $a moves
  // behind the bracket, so "Title :" becomes "Title", "[videorecording] :", and it replaces any
  // text after the bracket; with no punctuation to move, that text stays. Only a 245 with nothing
  // after $a is given a full stop. A field that already has $h, or does not begin with $a, is left
  // alone.
  const Case kCases[] = {
      {"before $b", "245", "\x1F" "aTitle :\x1F" "bsub /\x1F" "cby me.", "videorecording",
       "\x1F" "aTitle\x1F" "h[videorecording] :\x1F" "bsub /\x1F" "cby me."},
      {"before $c", "245", "\x1F" "aTitle /\x1F" "cby me.", "videorecording",
       "\x1F" "aTitle\x1F" "h[videorecording] /\x1F" "cby me."},
      {"alone, supplied stop", "245", "\x1F" "aTitle", "videorecording",
       "\x1F" "aTitle\x1F" "h[videorecording]."},
      {"alone, moved stop", "245", "\x1F" "aTitle.", "[videorecording]",
       "\x1F" "aTitle\x1F" "h[videorecording]."},
      {"text after the bracket dropped", "245", "\x1F" "aTitle.", "[sound] (disc)",
       "\x1F" "aTitle\x1F" "h[sound]."},
      {"text after the bracket dropped before $b", "245", "\x1F" "aTitle :\x1F" "bsub", "[sound] (disc)",
       "\x1F" "aTitle\x1F" "h[sound] :\x1F" "bsub"},
      {"already has $h", "245", "\x1F" "aTitle\x1F" "h[map] :\x1F" "bsub", "videorecording",
       "\x1F" "aTitle\x1F" "h[map] :\x1F" "bsub"},
      {"other field", "246", "\x1F" "aOther title /", "map", "\x1F" "aOther title\x1F" "h[map] /"},
      {"other field, no stop supplied", "246", "\x1F" "aOther title", "map",
       "\x1F" "aOther title\x1F" "h[map]"},
      {"$b first", "245", "\x1F" "bsub", "map", "\x1F" "bsub"},
      {"text after the bracket kept", "245", "\x1F" "aTitle\x1F" "bsub", "[sound] (disc)",
       "\x1F" "aTitle\x1F" "h[sound] (disc)\x1F" "bsub"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.NewRecord("a", "m");
    record_.FldAdd(c.tag, "10", c.field, false);
    // Works on the current field, which is the one FldAdd has just added.
    record_.FldInsertSubfieldH(c.designation);
    EXPECT_EQ(FieldText(c.tag), c.want);
  }
}

TEST_F(RecordForms, BracketedSubfieldHFollowsTheLastLiveSubfield) {
  struct Case {
    const char* name;
    const char* tag;
    std::string field;
    const char* deleted_code;
    const char* designation;
    std::string want;
  };
  // A deleted $h does not block the new one and is gone from the text read back; "sound]" gets
  // only the bracket it lacks. With $b deleted, $a counts as the last subfield, and its " /" moves
  // behind the $h.
  const Case kCases[] = {
      {"deleted $h does not count", "245", "\x1F" "aTitle :\x1F" "h[map] :\x1F" "bsub", "h", "sound]",
       "\x1F" "aTitle\x1F" "h[sound] :\x1F" "bsub"},
      {"deleted last subfield", "246", "\x1F" "aOther title /\x1F" "bX.", "b", "map",
       "\x1F" "aOther title\x1F" "h[map] /"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.NewRecord("a", "m");
    record_.FldAdd(c.tag, "10", c.field, false);
    // The find makes the subfield current, and SfdDelete then acts on it.
    ASSERT_TRUE(record_.SfdFindFirst(c.deleted_code, ""));
    record_.SfdDelete(false);
    record_.FldInsertSubfieldH(c.designation);
    EXPECT_EQ(FieldText(c.tag), c.want);
  }
}

}  // namespace
}  // namespace marc
