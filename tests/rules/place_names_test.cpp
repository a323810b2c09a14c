/*
 * Drives the place-name rules in both directions: abbreviations to full names, headings to their
 * indirect subdivision form, and full names back to abbreviations. The tests built on the fixture
 * go through a record object, and a setting made on that object lasts from one case to the next.
 * The last test calls the functions in the rules namespace directly with a setting of its own,
 * because in the 8-bit set the acute accent stands before its letter and not after it.
 */
#include "rules/place_names.h"

#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "support/test_support.h"

namespace marc {
namespace {

// The settings folder is declared before the record, so it is created first and removed last and
// is there for the record's whole life.
class PlaceNames : public ::testing::Test {
 protected:
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(PlaceNames, ExpandAbbreviation) {
  struct Case {
    const char* name;
    const char* place;
    bool australian;
    const char* want;
    // True when the call must store the heading in its third argument, false when that argument
    // must keep its text.
    bool field_set;
  };
  // An Australian state has two outcomes. Without the practice "N.S.W." turns the place into
  // "Australia" and the heading goes to the field; with it the place becomes "New South Wales" and
  // the field is left alone. "D.C." empties the place and keeps only the heading. Text that
  // matches no row comes back unchanged.
  const Case kCases[] = {
      {"state", "Mass.", false, "Massachusetts", false},
      {"small first letter", "mass.", false, "Massachusetts", false},
      {"two letters with stops", "N.Y.", false, "New York (State)", false},
      {"full name is no key", "Texas", false, "Texas", false},
      {"Australian without the practice", "N.S.W.", false, "Australia", true},
      {"Australian with the practice", "N.S.W.", true, "New South Wales", false},
      {"District of Columbia", "D.C.", false, "", true},
      {"leading blank matches no group", " Mass.", false, " Mass.", false},
      {"bracket matches no group", "[Mass.]", false, "[Mass.]", false},
      {"Quebec with a real acute accent", "Quebec", false, "Que\xCC\x81" "bec (Province)", false},
      {"U S in capitals", "U.S.", false, "UNITED STATES", false},
      {"Yukon", "Yukon Territory", false, "Yukon", false},
      {"letter outside the row's group", "Nfld", false, "Newfoundland", false},
      {"empty", "", false, "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The record is shared by all cases, so the practice is set again for each one.
    record_.SetAustralianSubdivisionPractice(c.australian);
    std::string place = c.place;
    // A marker text is needed here: an empty start could not tell a field left alone from one that
    // was cleared.
    std::string field = "untouched";
    record_.ExpandPlaceAbbreviation(place, "old heading", field);
    EXPECT_EQ(place, c.want);
    EXPECT_EQ(field, c.field_set ? "old heading" : "untouched");
  }
}

TEST_F(PlaceNames, IndirectSubdivisionForm) {
  struct Case {
    const char* name;
    const char* heading;
    bool australian;
    const char* want;
  };
  // The qualifier moves in front of the place: "Cambridge (Mass.)" gives $z Massachusetts, then $z
  // Cambridge. A qualifier that is only a jurisdiction word returns the heading without any $z. In
  // a two-part qualifier the jurisdiction word is dropped on whichever side of the colon it
  // stands. Literals are split after \x1F or \x81 where the next letter is a hex digit, which the
  // escape would otherwise take in.
  const Case kCases[] = {
      {"state qualifier", "Cambridge (Mass.)", false, "\x1FzMassachusetts\x1FzCambridge"},
      {"unmatched qualifier as written", "\x1F" "aParis (France)", false, "\x1FzFrance\x1FzParis"},
      {"District of Columbia", "Washington (D.C.)", false, "\x1FzWashington (D.C.)"},
      {"Australian without the practice", "Sydney (N.S.W.)", false,
       "\x1FzAustralia\x1FzSydney (N.S.W.)"},
      {"Australian with the practice", "Sydney (N.S.W.)", true, "\x1FzNew South Wales\x1FzSydney"},
      {"jurisdiction qualifier", "Washington (State)", false, "Washington (State)"},
      {"two-part qualifier", "Springfield (Ill. : Township)", false,
       "\x1FzIllinois\x1FzSpringfield"},
      {"jurisdiction first", "Lincoln (Township : Neb.)", false, "\x1FzNebraska\x1FzLincoln"},
      {"neither part a jurisdiction", "Kent (Ohio : County)", false,
       "\x1FzOhio : County\x1FzKent"},
      {"no qualifier", "Europe", false, "\x1FzEurope"},
      {"accented place and qualifier", "\x1F" "aMontre\xCC\x81" "al (Que\xCC\x81" "bec)", false,
       "\x1FzQue\xCC\x81" "bec (Province)\x1FzMontre\xCC\x81" "al"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetAustralianSubdivisionPractice(c.australian);
    EXPECT_EQ(record_.IndirectSubdivisionForm(c.heading), c.want);
  }
}

// The comparison is with whole words in capitals: "TOWN" matches, but "TOWNSHIPS" and "state" do
// not.
TEST_F(PlaceNames, JurisdictionWords) {
  EXPECT_TRUE(record_.IndirectSubdivisionFormIsJurisdiction("UNITED KINGDOM"));
  EXPECT_TRUE(record_.IndirectSubdivisionFormIsJurisdiction("EXTINCT CITY"));
  EXPECT_TRUE(record_.IndirectSubdivisionFormIsJurisdiction("DEMOCRATIC REPUBLIC"));
  EXPECT_TRUE(record_.IndirectSubdivisionFormIsJurisdiction("TOWN"));
  EXPECT_FALSE(record_.IndirectSubdivisionFormIsJurisdiction("TOWNSHIPS"));
  EXPECT_FALSE(record_.IndirectSubdivisionFormIsJurisdiction("state"));
  EXPECT_FALSE(record_.IndirectSubdivisionFormIsJurisdiction(""));
}

TEST_F(PlaceNames, Abbreviate) {
  struct Case {
    const char* name;
    const char* full;
    bool only;
    const char* want;
  };
  // With the last argument true, a name that could only lose its qualifier stays whole, as Congo
  // shows. Case is ignored in the lookup, and a name without a row is returned as given.
  const Case kCases[] = {
      {"state", "Massachusetts", false, "Mass."},
      {"qualified name", "New York (State)", false, "N.Y."},
      {"no row", "Ohio", false, "Ohio"},
      {"Quebec in the output set", "Quebec (Province)", false, "Que\xCC\x81" "bec"},
      {"Congo", "Congo (Brazzaville)", false, "Congo"},
      {"Congo, abbreviations only", "Congo (Brazzaville)", true, "Congo (Brazzaville)"},
      {"West Virginia", "west virginia", true, "W.Va."},
      {"empty", "", false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record_.AbbreviatePlaceName(c.full, c.only), c.want);
  }
}

TEST(PlaceNamesEightBit, AcuteStandsBeforeItsLetter) {
  recordstore::CharPropsJudge judge;
  // The judge is held by address, so it must outlive this setting. The final member is the octet
  // written for the acute accent.
  const rules::PlaceNameSetting marc8{{false, 'M', 'M', &judge}, false, "\xE2"};
  EXPECT_EQ(rules::AbbreviatePlaceName(marc8, "Quebec (Province)", false), "Qu\xE2" "ebec");
  std::string place = "Quebec";
  std::string field;
  rules::ExpandPlaceAbbreviation(marc8, place, "", field);
  EXPECT_EQ(place, "Qu\xE2" "ebec (Province)");
}

}  // namespace
}  // namespace marc
