/*
 * Checks the NACO form made from raw field text and the judgement on a full stop at the end of a
 * heading. That judgement has two stages: JudgeFinalFullStop decides from the text alone or names
 * a word to look for, and the record object then searches its own fields for that word. The tests
 * take the stages in turn, first without a record loaded, then with one, then the rule by itself.
 */
#include "rules/naco_raw_text.h"

#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc {
namespace {

class NacoRawText : public ::testing::Test {
 protected:
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(NacoRawText, SubfieldBySubfield) {
  struct Case {
    const char* name;
    const char* tag;
    const char* field;
    const char* want;
  };
  // One comma in $a survives, but not as the last character: "Sandburg, Carl," loses the second. A
  // hyphen between two years becomes a blank, while the one that closes an open date stays. Codes
  // are matched by case, so $W is kept and $w dropped.
  const Case kCases[] = {
      {"no delimiter is $a", "100", "Smith, John", "\x1F" "aSMITH, JOHN"},
      {"$6 dropped, $a keeps its comma, $d in NACO form", "100",
       "\x1F" "6880-01\x1F" "aSandburg, Carl,\x1F" "d1878-1967.",
       "\x1F" "aSANDBURG, CARL\x1F" "d1878 1967"},
      {"open date keeps its hyphen", "100", "\x1F" "aSmith, Jo\x1F" "d1950-",
       "\x1F" "aSMITH, JO\x1F" "d1950-"},
      {"comma as last character", "100", "\x1F" "aSmith,", "\x1F" "aSMITH"},
      {"$W kept, $w and digits dropped", "150",
       "\x1F" "aX\x1FWabc\x1Fwnnaa\x1F" "0n123\x1F" "9local", "\x1F" "aX\x1FWABC"},
      {"$i before $a stays in front", "700", "\x1FiContainer of:\x1F" "aSmith, J.",
       "\x1FiCONTAINER OF\x1F" "aSMITH, J"},
      {"empty last subfield adds nothing", "100", "\x1F" "aX\x1F" "d", "\x1F" "aX"},
      {"diacritics dropped", "151", "\x1F" "aQue\xCC\x81" "bec (Province)",
       "\x1F" "aQUEBEC PROVINCE"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record_.GenerateNacoFormFromRaw(c.tag, c.field), c.want);
  }
}

TEST_F(NacoRawText, FullStopFromTheTextAlone) {
  struct Case {
    const char* name;
    const char* text;
    // The answer is 1 for an initial, a known abbreviation or a text without a final full stop, 2
    // for a numeral, and 3 where the text gives no evidence and no record is there to search.
    int want;
  };
  const Case kCases[] = {
      {"no full stop", "Smith, John", 1},
      {"empty", "", 1},
      {"initial after a blank", "Smith, J.", 1},
      {"initial behind a closing quote", "Smith, J.\"", 1},
      {"quote after the full stop only", "\"Smith, J.'\"", 1},
      {"numeral", "Washington, 1990.", 2},
      {"abbreviation", "Acme Inc.", 1},
      {"abbreviation in small letters", "acme inc.", 1},
      {"two-character last subfield", "\x1F" "aSmith\x1F" "bY.", 3},
      {"capital inside a word", "McD.", 3},
      {"nothing before the capital", "\x1F" "aJ. R.", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record_.IsTheFullStopAtTheEndProbablyIntegral(c.text), c.want);
  }
}

TEST_F(NacoRawText, FullStopLooksForTheWordElsewhere) {
  // Each field sets up one outcome of the search. GADGETS in capitals before a comma shows that
  // the word can stand without a full stop, which gives 2. WIDGETS is judged by its first
  // occurrence, which has a full stop, Gizmos is not in capitals, and the comma after SPROCKETS
  // has nothing behind it, so these give 3.
  record_.SetMarcRecordIn(testing::BuildRecord(
      "00000cam a2200000 a 4500",
      {{"001", "x"},
       {"245", "10\x1F" "aWIDGETS. WIDGETS, and more"},
       {"650", " 0\x1F" "aGADGETS, history\x1FxGizmos, etc"},
       {"651", " 0\x1F" "aSPROCKETS,"}}));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  ASSERT_TRUE(record_.FldFindFirst("650", ""));
  ASSERT_TRUE(record_.SfdFindFirst("x", ""));
  // Noted because the search goes through other fields and must put the caller's position back
  // afterwards.
  const int field = record_.FldPointer();
  const int subfield = record_.SfdPointer();
  struct Case {
    const char* name;
    const char* text;
    int want;
  };
  const Case kCases[] = {
      {"capitals followed by a comma", "Acme gadgets.", 2},
      {"only in mixed case", "Acme gizmos.", 3},
      {"first occurrence followed by a full stop", "Acme widgets.", 3},
      {"comma is the field's last character", "Acme sprockets.", 3},
      {"nowhere", "Acme thingummies.", 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record_.IsTheFullStopAtTheEndProbablyIntegral(c.text), c.want);
    EXPECT_EQ(record_.FldPointer(), field);
    EXPECT_EQ(record_.SfdPointer(), subfield);
  }
}

// Only the live subfields of a field are looked in.
TEST_F(NacoRawText, FullStopLooksOnlyInLiveSubfields) {
  record_.SetMarcRecordIn(testing::BuildRecord(
      "00000cam a2200000 a 4500",
      {{"001", "x"}, {"650", " 0\x1F" "aGADGETS, history\x1F" "xGIZMOS, etc"}}));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(record_.IsTheFullStopAtTheEndProbablyIntegral("Acme gadgets."), 2);
  ASSERT_TRUE(record_.FldFindFirst("650", ""));
  ASSERT_TRUE(record_.SfdFindFirst("a", ""));
  // Takes GADGETS out of the search while GIZMOS in the same field can still be found, so the
  // answers become 3 and 2.
  record_.SfdDelete(false);
  EXPECT_EQ(record_.IsTheFullStopAtTheEndProbablyIntegral("Acme gadgets."), 3);
  EXPECT_EQ(record_.IsTheFullStopAtTheEndProbablyIntegral("Acme gizmos."), 2);
}

TEST(JudgeFinalFullStop, EightBitSetsReadOctets) {
  recordstore::CharPropsJudge judge;
  const recordstore::TextPath marc8{false, 'M', 'M', &judge};
  EXPECT_EQ(rules::JudgeFinalFullStop(marc8, "Smith, J.").judgement, 1);
  EXPECT_EQ(rules::JudgeFinalFullStop(marc8, "vol. 2.").judgement, 2);
  const rules::FullStopEvidence search = rules::JudgeFinalFullStop(marc8, "Acme gadgets.");
  // 0 means that the text did not settle it. The word comes back in capitals without its full
  // stop, which is how the record search looks for it.
  EXPECT_EQ(search.judgement, 0);
  EXPECT_EQ(search.word, "GADGETS");
  // A run of stray continuation octets before the full stop is no letter.
  const recordstore::TextPath utf8{true, 'U', 'U', &judge};
  // Octets of 0x96 with no lead octet before them form no UTF-8 character, so they must not pass
  // for an initial; the answer stays 0.
  const std::string stray = "Sm " + std::string(22, '\x96') + ".";
  EXPECT_EQ(rules::JudgeFinalFullStop(utf8, stray).judgement, 0);
  // A lone full stop as the last word gives nothing to look for.
  EXPECT_EQ(rules::JudgeFinalFullStop(marc8, "abc .").judgement, 3);
}

}  // namespace
}  // namespace marc
