// A held record translated when its output set changes: MARC-8 read with the
// output "U" or "ULC", and the passes between "M", "O" and "V".

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "recordstore/record_observables.h"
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
const std::string k008 = "000101s2000    xx            000 0 eng d";


class RecordTranslation : public ::testing::Test {
 protected:
  void Read(const std::vector<TestField>& fields, const char* set_in, const char* set_out) {
    record_.SetCharacterSetIn(set_in);
    record_.SetCharacterSetOut(set_out);
    record_.SetMarcRecordIn(BuildRecord(kMarc8Leader, fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
  }

  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

// The road of a MARC-8 record read with the output set "U".
TEST_F(RecordTranslation, Marc8RecordReadAsUtf8) {
  Read({{"001", "ocm\xE2" "1"},
        {"005", "20000101120000.0"},
        {"008", k008},
        {"066", "  \x1F" "c(N"},
        {"245", "13\x1F" "aL'\xE2" "Ecole /\x1F" "cby Zo\xE8" "e."},
        {"880", "13\x1F" "6245-01/(N\x1F" "a\x1B(Nwoj\x1B(B"},
        {"500", "  \x1F" "aPlain."}},
       "M", "U");
  EXPECT_EQ(record_.CharacterSetIn(), "M");
  EXPECT_EQ(record_.CharacterSetOut(), "U");
  EXPECT_TRUE(record_.MarcRecordTranslated());
  EXPECT_EQ(record_.Leader().substr(9, 1), "a");
  EXPECT_EQ(record_.FldTag(), "001");
  const std::vector<HeldField> want = {
      {"001", "", "ocm1\xCC\x81"},
      {"005", "", "20000101120000.0"},
      {"008", "", k008},
      {"245", "12", "\x1F" "aL'E\xCC\x81" "cole /\x1F" "cby Zoe\xCC\x88."},
      {"880", "13", "\x1F" "6245-01/(N\x1F" "a\xD0\x92\xD0\x9E\xD0\x99"},
      {"500", "  ", "\x1F" "aPlain."},
  };
  EXPECT_EQ(Fields(record_), want);
  const std::string out = record_.MarcRecordOut();
  EXPECT_EQ(out.substr(9, 1), "a");
  EXPECT_NE(out.find("L'E\xCC\x81" "cole"), std::string::npos);
  EXPECT_EQ(out.find("066"), std::string::npos);
}

// A field of graphic ASCII alone keeps its text, and its nonfiling count
// unless that runs past the text: then the count is lowered to the text's
// length, and the record is translated for it.
TEST_F(RecordTranslation, PlainFieldsKeepTheirNonfilingCountUnlessItRunsPastTheEnd) {
  Read({{"008", k008},
        {"130", "4 \x1F" "aA"},
        {"222", " 3\x1F" "aabc"},
        {"240", "19\x1F" "aabc"},
        {"245", "14\x1F" "aThe title"},
        {"500", "  \x1F" "aPlain."},
        {"830", " 2\x1F" "a"}},
       "M", "U");
  const std::vector<HeldField> want = {
      {"008", "", k008},
      {"130", "1 ", "\x1F" "aA"},
      {"222", " 3", "\x1F" "aabc"},
      {"240", "13", "\x1F" "aabc"},
      {"245", "14", "\x1F" "aThe title"},
      {"500", "  ", "\x1F" "aPlain."},
      {"830", " 0", "\x1F" "a"},
  };
  EXPECT_EQ(Fields(record_), want);
  EXPECT_TRUE(record_.MarcRecordTranslated());

  struct Case {
    const char* name;
    std::string indicators;
    std::string want_indicators;
    bool translated;
  };
  // "The end" follows the code: seven characters.
  const Case kCases[] = {
      {"a count within the text", "14", "14", false},
      {"a count to the text's end", "17", "17", false},
      {"one past the end", "18", "17", true},
      {"two past the end", "19", "17", true},
      {"no count", "10", "10", false},
      {"a blank", "1 ", "1 ", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Read({{"008", k008}, {"245", c.indicators + "\x1F" "aThe end"}, {"500", "  \x1F" "aPlain."}}, "M", "U");
    ASSERT_TRUE(record_.FldFindFirst("245", ""));
    EXPECT_EQ(record_.FldInd(), c.want_indicators);
    EXPECT_EQ(record_.FldText(), "\x1F" "aThe end");
    EXPECT_EQ(record_.MarcRecordTranslated(), c.translated);
  }
}

TEST_F(RecordTranslation, LcPatternAppliesTo880FieldsUnderUlc) {
  Read({{"008", k008},
        {"245", "10\x1F" "6880-01\x1F" "aTitle"},
        {"880", "10\x1F" "6245-01/(2/r\x1F" "a\x1B(2`a\x1B(B"}},
       "M", "ULC");
  EXPECT_EQ(record_.CharacterSetOut(), "U");
  const std::string rlm = "\xE2\x80\x8F";
  const std::vector<HeldField> want = {
      {"008", "", k008},
      {"245", "10", "\x1F" "6880-01\x1F" "aTitle"},
      {"880", "10", "\x1F" "6245-01/(2/r" + rlm + "\x1F" "a" + rlm + "\xD7\x90\xD7\x91"},
  };
  EXPECT_EQ(Fields(record_), want);
}

TEST_F(RecordTranslation, ChangingTheOutputOfAHeldRecordKeepsTheCursor) {
  Read({{"008", k008}, {"100", "1 \x1F" "aZo\xE8" "e"}, {"245", "10\x1F" "a\xC1"}}, "M", "M");
  EXPECT_EQ(Fields(record_)[1].text, "\x1F" "aZo\xE8" "e");
  record_.SetFldPointer(2);
  record_.SetCharacterSetOut("U");
  EXPECT_EQ(record_.FldPointer(), 2);
  EXPECT_TRUE(record_.MarcRecordTranslated());
  EXPECT_EQ(Fields(record_)[1].text, "\x1F" "aZoe\xCC\x88");
  EXPECT_EQ(Fields(record_)[2].text, "\x1F" "a\xE2\x84\x93");
}

// A change of the output set writes the record first, whether the set
// changes or not: its dissertation note is recast and its leader takes the
// fixed entries of a record written.
TEST_F(RecordTranslation, AChangeOfTheOutputSetWritesTheRecordFirst) {
  const std::string kNote = "  \x1F" "aThesis (Ph. D.)--University of X, 1990.";
  const std::string kRecast = "\x1F" "bPh. D.\x1F" "cUniversity of X\x1F" "d1990";
  for (const char* set_out : {"M", "U"}) {
    SCOPED_TRACE(set_out);
    Read({{"008", k008}, {"245", "10\x1F" "aA study."}, {"502", kNote}}, "M", "M");
    EXPECT_EQ(Fields(record_)[2].text, kNote.substr(2));
    record_.SetCharacterSetOut(set_out);
    EXPECT_EQ(Fields(record_)[2].text, kRecast);

    Read({{"008", k008}, {"245", "10\x1F" "aA study."}}, "M", "M");
    std::string leader = record_.Leader();
    leader.replace(10, 2, "33");
    leader.replace(20, 4, "5600");
    record_.SetLeader(leader);
    ASSERT_EQ(record_.Leader().substr(10, 2), "33");
    record_.SetFldPointer(1);
    record_.SetCharacterSetOut(set_out);
    EXPECT_EQ(record_.Leader().substr(10, 2), "22");
    EXPECT_EQ(record_.Leader().substr(20, 4), "4500");
    EXPECT_EQ(record_.FldPointer(), 1);
    record_.SetCharacterSetOut("M");
  }
}

// A field whose texts are plain but whose code is not is translated all the
// same: its code octet is read like any other.
TEST_F(RecordTranslation, ACodeThatIsNotPlainIsTranslated) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  const Case kCases[] = {
      {"plain", "\x1F" "abc", "\x1F" "abc"},
      {"script l", "\x1F\xC1" "bc", "\x1F\xE2\x84\x93" "bc"},  // U+2113
      {"reference", "\x1F&#x41;bc", "\x1F" "Abc"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Read({{"008", k008}, {"245", "10" + c.text}}, "M", "U");
    EXPECT_EQ(Fields(record_)[1].text, c.want);
  }
}

// A field is left as it is only when every code and text is plain: one
// octet to translate, at any place of a subfield text of any length, has the
// field translated.
TEST_F(RecordTranslation, AnOctetToTranslateAnywhereInASubfieldIsTranslated) {
  for (std::size_t length = 1; length <= 20; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (const bool second_subfield : {false, true}) {
        std::string text(length, 'b');
        std::string want = text;
        text[at] = '\xC1';                         // script small l
        want.replace(at, 1, "\xE2\x84\x93");      // U+2113
        const std::string before = second_subfield ? "\x1F" "axyz\x1F" "b" : "\x1F" "a";
        SCOPED_TRACE(std::to_string(at) + " of " + std::to_string(length) +
                     (second_subfield ? " in the second subfield" : ""));
        Read({{"008", k008}, {"500", "  " + before + text}}, "M", "U");
        EXPECT_EQ(Fields(record_)[1].text, before + want);
      }
    }
  }
}

TEST_F(RecordTranslation, BetweenTheEightBitSets) {
  Read({{"001", "\xC1"}, {"008", k008}, {"245", "10\x1F" "a\xC1\xC0"}}, "M", "M");
  struct Step {
    const char* letter;
    std::string want_001;
    std::string want_245;
    bool translated;
  };
  // Control fields are never translated by the passes between the 8-bit
  // sets. Code page 1252 holds its own octets, never MARC-8 ones: script
  // small l, which it lacks, becomes its reference, and the degree sign its
  // octet; 001 is translated like any other field on that way.
  const Step kSteps[] = {
      {"O", "\xC1", "\x1F" "a\xBE\xC0", true},
      {"M", "\xC1", "\x1F" "a\xC1\xC0", true},
      {"V", "\xC1", "\x1F" "a\xA0\x90", true},
      {"O", "\xC1", "\x1F" "a\xBE\xC0", true},
      {"V", "\xC1", "\x1F" "a\xA0\x90", true},
      {"M", "\xC1", "\x1F" "a\xC1\xC0", true},
      {"L", "&#x2113;", "\x1F" "a&#x2113;\xB0", true},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.letter);
    record_.SetCharacterSetOut(step.letter);
    EXPECT_EQ(Fields(record_)[2].text, step.want_245);
    EXPECT_EQ(record_.MarcRecordTranslated(), step.translated);
    EXPECT_EQ(Fields(record_)[0].text, step.want_001);
  }
}

// "V" reads C7 and C8 as superscript seven and eight: the sharp s and the
// euro sign of "M" and "O" go there as their references, as they do from
// UTF-8, and read back as themselves.
TEST_F(RecordTranslation, SharpSAndEuroGoToVAsFromUtf8) {
  for (const char* letter : {"M", "O"}) {
    SCOPED_TRACE(letter);
    record_.SetMarcRecordIn("");
    Read({{"008", k008}, {"245", "10\x1F" "aStra\xC7" "e \xC8 5"}}, letter, letter);
    record_.SetCharacterSetOut("V");
    EXPECT_EQ(Fields(record_)[1].text, "\x1F" "aStra&#x00df;e &#x20ac; 5");
    record_.SetCharacterSetOut("U");
    EXPECT_EQ(Fields(record_)[1].text, "\x1F" "aStra\xC3\x9F" "e \xE2\x82\xAC 5");
  }
  // Read without decomposing, which would give "ss" for the sharp s.
  record_.SetMarcRecordIn("");
  record_.SetDisableUtf8Decomposition(true);
  record_.SetCharacterSetOut("V");
  record_.SetMarcRecordIn(BuildRecord("00000nam a2200000   4500",
                                      {{"008", k008}, {"245", "10\x1F" "aStra\xC3\x9F" "e \xE2\x82\xAC 5"}}));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(Fields(record_)[1].text, "\x1F" "aStra&#x00df;e &#x20ac; 5");
}

// The substitutions of the decomposition apply on every read of UTF-8, the
// library's own included: a sharp s read from MARC-8 is written to UTF-8 as
// itself and read again as "ss", the curly quotation marks of the Greek set
// as '"'. Switched off, the written record reads as it is.
TEST_F(RecordTranslation, TheLibrarysOwnUtf8IsDecomposedAgainWhenRead) {
  Read({{"008", k008}, {"245", "10\x1F" "aStra\xC7" "e \x1B(S\x32" "a\x33\x1B(B"}}, "M", "U");
  const std::string as_read = "\x1F" "aStra\xC3\x9F" "e \xE2\x80\x9C\xCE\xB1\xE2\x80\x9D";
  EXPECT_EQ(Fields(record_)[1].text, as_read);
  const std::string written = record_.MarcRecordOut();
  record_.SetMarcRecordIn(written);
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(Fields(record_)[1].text, "\x1F" "aStrasse \"\xCE\xB1\"");
  record_.SetDisableUtf8Decomposition(true);
  record_.SetMarcRecordIn(written);
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(Fields(record_)[1].text, as_read);
}

TEST_F(RecordTranslation, ANewRecordInVGoesToOButNotToM) {
  record_.SetCharacterSetOut("V");
  record_.NewRecord("a", "m");
  record_.FldAdd("245", "10", "\x1F" "a\xC2", false);
  Utf8MarcRecordClass other;
  other.SetCharacterSetOut("V");
  other.NewRecord("a", "m");
  other.FldAdd("245", "10", "\x1F" "a\xC2", false);

  record_.SetCharacterSetOut("M");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "a\xC2");
  EXPECT_FALSE(record_.MarcRecordTranslated());

  other.SetCharacterSetOut("O");
  ASSERT_TRUE(other.FldFindFirst("245", ""));
  EXPECT_EQ(other.FldText(), "\x1F" "a\x1Bp2\x1Bs");
  EXPECT_TRUE(other.MarcRecordTranslated());
}

// A UTF-8 record whose output set becomes 8-bit: MARC-8 for "M", code page
// 1252 for "L"; the 066 fields go (none is needed without 880 fields) and
// leader/09 becomes a blank.
TEST_F(RecordTranslation, FromUtf8ToMarc8AndCodePage1252) {
  struct Case {
    const char* letter;
    std::string want_245;
  };
  const Case kCases[] = {
      {"M", "\x1F" "aZo\xE8" "e \xA5\x1F" "b\xE2" "e \x1Bp2\x1Bs"},
      {"V", "\x1F" "aZo\xE8" "e \xA5\x1F" "b\xE2" "e \xC2"},
      {"L", "\x1F" "aZo\xEB \xC6\x1F" "b\xE9 \xB2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.letter);
    record_.SetCharacterSetOut("U");
    record_.SetMarcRecordIn(BuildRecord("00000nam a2200000   4500",
                                        {{"008", k008},
                                         {"066", "  \x1F" "c(N"},
                                         {"245", "10\x1F" "aZo\xC3\xAB \xC3\x86\x1F" "b\xC3\xA9 \xC2\xB2"},
                                         {"500", "  \x1F" "aPlain."}}));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    record_.SetCharacterSetOut(c.letter);
    EXPECT_TRUE(record_.MarcRecordTranslated());
    EXPECT_EQ(record_.Leader().substr(9, 1), " ");
    const std::vector<HeldField> want = {
        {"008", "", k008},
        {"245", "10", c.want_245},
        {"500", "  ", "\x1F" "aPlain."},
    };
    EXPECT_EQ(Fields(record_), want);
  }
}

TEST_F(RecordTranslation, RealMarc8SampleBecomesValidUtf8) {
  const auto records = testing::SplitRecords(
      testing::ReadFileBytes(testing::RecordFixturesDir() / "zebra_marc8_sample.mrc"));
  ASSERT_EQ(records.size(), 10u);
  record_.SetCharacterSetIn("M");
  for (const std::string& raw : records) {
    record_.SetMarcRecordIn(raw);
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    EXPECT_EQ(record_.Leader().substr(9, 1), "a");
    for (const HeldField& field : Fields(record_)) {
      SCOPED_TRACE(field.tag + " " + field.text);
      EXPECT_EQ(field.text.find("[MARC+"), std::string::npos);
      EXPECT_EQ(field.tag == "066", false);
      // Every octet from 0x80 belongs to a well-formed UTF-8 sequence.
      for (std::size_t p = 0; p < field.text.size();) {
        const auto lead = static_cast<unsigned char>(field.text[p]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        ASSERT_NE(length, 0u);
        ASSERT_LE(p + length, field.text.size());
        for (std::size_t k = 1; k < length; ++k) {
          ASSERT_EQ(static_cast<unsigned char>(field.text[p + k]) & 0xC0, 0x80);
        }
        p += length;
      }
    }
  }
}

// A held record whose field the new set would make longer than a field can
// hold keeps its set, its leader and every field, and says which field; the
// record is never half in one set and half in the other. Reading the record
// straight into the new set is refused alike.
struct SetChange {
  const char* from;
  const char* to;
  std::string body;  // of field 505, in the set `from`
  std::string want;  // the message; "" when the change is made
};

std::string RefusedFor(const char* length, const char* to) {
  return std::string("Record could not be translated: Field 505 would be ") + length +
         " octets long in character set " + to + "; a field holds at most 9999";
}

class HeldRecordSetChange : public RecordTranslation {
 protected:
  // Reads a record with field 505 `body` held in its own set `letter`.
  void Hold(const char* letter, const std::string& body) {
    const bool utf8 = std::string(letter) == "U";
    testing::HoldRecord(record_, letter,
                        BuildRecord(utf8 ? "00000nam a2200000   4500" : kMarc8Leader,
                                    {{"001", "x"}, {"008", k008}, {"505", body}, {"500", "  \x1F" "aEnd."}}));
  }

  void ExpectRefusedOrDone(const SetChange& c) {
    Hold(c.from, c.body);
    record_.SetFldPointer(2);
    const testing::HeldRecordSnapshot held = testing::TakeSnapshot(record_);
    ASSERT_EQ(held.pointer, 2);
    record_.SetCharacterSetOut(c.to);
    EXPECT_EQ(record_.IsMarcErrorText(), c.want);
    if (c.want.empty()) {
      EXPECT_EQ(record_.CharacterSetOut(), c.to);
      EXPECT_NE(Fields(record_), held.fields);
      EXPECT_EQ(record_.Leader().substr(9, 1), std::string(c.to) == "U" ? "a" : " ");
      return;
    }
    testing::ExpectAsSnapshot(record_, held);
  }
};

TEST_F(HeldRecordSetChange, EveryPairOfSetsWritesEveryFieldOrNone) {
  // Field 505 as its set holds it: what grows in each direction. An acute on
  // e takes three octets in UTF-8; sharp s goes to "V" as a reference of
  // eight; script small l, which code page 1252 lacks, likewise; a
  // superscript of "V" is an escape run of five in "M" and "O"; e with acute
  // of code page 1252 two octets in MARC-8; a smiling face, which MARC-8 and
  // code page 1252 lack, a reference of eight where UTF-8 has three.
  const std::string acutes = "0 \x1F" "a" + Repeated("\xE2" "e", 3400);
  const std::string sharp_s = "0 \x1F" "a" + Repeated("\xC7", 1300);
  const std::string script_l = "0 \x1F" "a" + Repeated("\xC1", 1300);
  const std::string script_l_o = "0 \x1F" "a" + Repeated("\xBE", 1300);
  const std::string script_l_v = "0 \x1F" "a" + Repeated("\xA0", 1300);
  const std::string superscripts = "0 \x1F" "a" + Repeated("\xC2", 2000);
  const std::string e_acute = "0 \x1F" "a" + Repeated("\xE9", 5000);
  const std::string e_acute_3400 = "0 \x1F" "a" + Repeated("\xE9", 3400);
  const std::string faces = "0 \x1F" "a" + Repeated("\xE2\x98\xBA", 1500);
  const SetChange kCases[] = {
      {"M", "U", acutes, RefusedFor("10205", "U")},
      {"M", "V", sharp_s, RefusedFor("10405", "V")},
      {"M", "L", script_l, RefusedFor("10405", "L")},
      {"O", "U", acutes, RefusedFor("10205", "U")},
      {"O", "V", sharp_s, RefusedFor("10405", "V")},
      {"O", "L", script_l_o, RefusedFor("10405", "L")},
      {"V", "M", superscripts, RefusedFor("10005", "M")},
      {"V", "O", superscripts, RefusedFor("10005", "O")},
      {"V", "U", acutes, RefusedFor("10205", "U")},
      {"V", "L", script_l_v, RefusedFor("10405", "L")},
      {"L", "M", e_acute, RefusedFor("10005", "M")},
      {"L", "O", e_acute, RefusedFor("10005", "O")},
      {"L", "V", e_acute, RefusedFor("10005", "V")},
      {"L", "U", e_acute_3400, RefusedFor("10205", "U")},
      {"U", "M", faces, RefusedFor("12005", "M")},
      {"U", "O", faces, RefusedFor("12005", "O")},
      {"U", "V", faces, RefusedFor("12005", "V")},
      {"U", "L", faces, RefusedFor("12005", "L")},
      // Between "M" and "O" an octet stays one octet: nothing can outgrow.
      {"M", "O", "0 \x1F" "a" + Repeated("\xC1", 9994), ""},
      {"O", "M", "0 \x1F" "a" + Repeated("\xBE", 9994), ""},
      // At the most a field holds, and one octet over it.
      {"M", "U", "0 \x1F" "ax" + Repeated("\xE2" "e", 3331), ""},
      {"M", "U", "0 \x1F" "axx" + Repeated("\xE2" "e", 3331), RefusedFor("10000", "U")},
  };
  for (const SetChange& c : kCases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to + ", " + std::to_string(c.body.size()) + " octets");
    ExpectRefusedOrDone(c);
  }
}

// Leader/09 names the set: a change of it that the record cannot take leaves
// it as it was, through either leader operation; the other positions of a
// whole leader are stored as given.
TEST_F(HeldRecordSetChange, ALeaderThatWouldNameASetTheRecordCannotTakeKeepsLeader09) {
  const std::string acutes = "0 \x1F" "a" + Repeated("\xE2" "e", 3400);
  const std::string refused = RefusedFor("10205", "U");
  Hold("M", acutes);
  const std::vector<HeldField> fields = Fields(record_);
  record_.ChangeLeaderValue(9, "a");
  EXPECT_EQ(record_.Leader().substr(9, 1), " ");
  EXPECT_EQ(record_.CharacterSetOut(), "M");
  EXPECT_EQ(record_.IsMarcErrorText(), refused);
  EXPECT_EQ(Fields(record_), fields);

  std::string leader = record_.Leader();
  leader[5] = 'c';
  leader[9] = 'a';
  record_.SetLeader(leader);
  EXPECT_EQ(record_.Leader().substr(5, 5), "cam  ");
  EXPECT_EQ(record_.CharacterSetOut(), "M");
  EXPECT_EQ(Fields(record_), fields);

  // From UTF-8 to the 8-bit set leader/09 asks for.
  const std::string faces = "0 \x1F" "a" + Repeated("\xE2\x98\xBA", 1500);
  Hold("U", faces);
  record_.ChangeLeaderValue(9, "b");
  EXPECT_EQ(record_.Leader().substr(9, 1), "a");
  EXPECT_EQ(record_.CharacterSetOut(), "U");
  EXPECT_EQ(record_.IsMarcErrorText(), RefusedFor("12005", "V"));
  leader = record_.Leader();
  leader[9] = 'b';
  record_.SetLeader(leader);
  EXPECT_EQ(record_.Leader().substr(9, 1), "a");

  // A leader/09 the record can take is stored as given, as before.
  Hold("U", "0 \x1F" "aZo\xC3\xAB");
  leader = record_.Leader();
  leader[9] = 'b';
  record_.SetLeader(leader);
  EXPECT_EQ(record_.Leader().substr(9, 1), "b");
  EXPECT_EQ(record_.CharacterSetOut(), "V");
  EXPECT_EQ(record_.IsMarcErrorText(), "");
}

// The reason of a refused change stays until the next change of the record's
// set, which is made once the field fits.
TEST_F(HeldRecordSetChange, TheNextChangeThatIsMadeClearsTheReason) {
  Hold("M", "0 \x1F" "a" + Repeated("\xE2" "e", 3400));
  record_.SetCharacterSetOut("U");
  EXPECT_EQ(record_.IsMarcErrorText(), RefusedFor("10205", "U"));
  ASSERT_TRUE(record_.FldFindFirst("505", ""));
  record_.SetFldText("\x1F" "aZo\xE8" "e");
  record_.SetCharacterSetOut("U");
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(record_.CharacterSetOut(), "U");
  ASSERT_TRUE(record_.FldFindFirst("505", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "aZoe\xCC\x88");
}

// The rewrite of a translated record keeps, on its thread, the room of the
// texts it wrote for the fields of the records after it. Each MARC-8 record
// read after the others in one object gives what it gives read first, in an
// object of its own on a thread of its own: real records, records of many
// rewritten fields (more than the rooms kept), of long fields (rooms too
// large to keep) and of short ones, an 035 the rule for duplicate OCLC
// numbers deletes, fields the rewrite moves, and one left as it was.
TEST(HeldRecordRooms, ARecordReadAfterOthersGivesWhatItGivesFirst) {
  testing::TempSettingsFolder settings;
  std::vector<std::string> records = testing::SplitRecords(
      testing::ReadFileBytes(testing::RecordFixturesDir() / "zebra_marc8_sample.mrc"));
  ASSERT_EQ(records.size(), 10u);
  std::vector<TestField> many = {{"001", "m1"}, {"008", k008}};
  for (int n = 0; n < 45; ++n) {
    many.push_back({n % 3 == 0 ? "650" : "500",
                    " 0\x1F" "a" + std::string(static_cast<std::size_t>(n * 7), 'q') + "\xE2" "e " +
                        std::to_string(n) + "\x1F" "xZo\xE8" "e"});
  }
  records.push_back(BuildRecord(kMarc8Leader, many));
  records.push_back(BuildRecord(
      kMarc8Leader, {{"001", "ocm7"},
                     {"008", k008},
                     {"035", "  \x1F" "a(OCoLC)7"},
                     {"035", "  \x1F" "a(OCoLC)ocm7\xE2"},
                     {"245", "10\x1F" "a" + std::string(5000, 'L') + "\xE2" "e"},
                     {"500", "  \x1F" "a" + std::string(1500, 'l') + "\xF0" "c"},
                     {"700", "1 \x1F" "aZ\xE8" "ola\x1F" "6880-01"},
                     {"100", "1 \x1F" "a\xE2" "Ab"},
                     {"880", "1 \x1F" "6100-01/(N\x1F" "a\x1B(Nwoj\x1B(B"}}));
  records.push_back(BuildRecord(kMarc8Leader, {{"001", "p"}, {"008", k008}, {"500", "  \x1F" "aPlain."}}));
  records.push_back(BuildRecord(kMarc8Leader, {{"008", k008}, {"245", "00\x1F" "a\xE2" "e"}, {"500", "  \x1F" "a\xE8" "e"}}));
  const auto read = [](Utf8MarcRecordClass& record, const std::string& raw) {
    std::string out;
    record.SetCharacterSetIn("M");
    testing::DumpRead(record, raw, out);
    return out;
  };
  std::vector<std::string> alone;
  for (const std::string& raw : records) {
    std::thread([&] {
      Utf8MarcRecordClass record;
      alone.push_back(read(record, raw));
    }).join();
  }
  ASSERT_EQ(alone.size(), records.size());
  EXPECT_NE(alone[10].find("Zo"), std::string::npos);
  Utf8MarcRecordClass record;
  for (const bool backwards : {false, true, false}) {
    for (std::size_t n = 0; n < records.size(); ++n) {
      const std::size_t i = backwards ? records.size() - 1 - n : n;
      SCOPED_TRACE("record " + std::to_string(i) + (backwards ? " backwards" : ""));
      EXPECT_EQ(read(record, records[i]), alone[i]);
    }
  }
}

}  // namespace
}  // namespace marc
