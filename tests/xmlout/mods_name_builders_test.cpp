// The MODS name builders called directly: the parts each kind of name field
// gives, the role, and the name element around them.

#include <gtest/gtest.h>

#include <string>

#include "xml_test_support.h"

namespace marc {
namespace {

using testing::kBibLeader;
using testing::XmlFormTest;

// Runs one name builder on one field and shows exactly what it appends. The builders read the
// field under the cursor, so each call loads a fresh record and finds the field before it calls
// the builder. The "|" stands where the document has a line end and Tabs, and a result of just
// "before" means that nothing was written.
class ModsNameBuilders : public XmlFormTest {
 protected:
  enum class Kind { kPersonal, kCorporate, kConference };

  // What the builder of `kind` appends for the one field `tag` `body`.
  std::string Build(Kind kind, const std::string& tag, const std::string& body, const std::string& role = "",
                    const std::string& type = "t", const std::string& authority = "") {
    Load(kBibLeader, {{"001", "1"}, {tag, body}});
    // Does not stop the test: if the tag is not found, the mismatch reported after this is a
    // consequence.
    EXPECT_TRUE(record_.FldFindFirst(tag, ""));
    std::string out = "before";
    // There is no default branch, so a kind added to the enum without a case here would return
    // "before" and look like a builder that wrote nothing.
    switch (kind) {
      case Kind::kPersonal:
        record_.XmlModsAssembleNamePersonal(out, role, type, "|", authority);
        break;
      case Kind::kCorporate:
        record_.XmlModsAssembleNameCorporate(out, role, type, "|", authority);
        break;
      case Kind::kConference:
        record_.XmlModsAssembleNameConference(out, role, type, "|", authority);
        break;
    }
    return out;
  }
};

// $a has to be present: without it nothing is written, whatever else the field holds. An empty $a
// lets the builder go on, and then a $4 is enough to make an element.
TEST_F(ModsNameBuilders, NamePartsOfEachKind) {
  struct Case {
    const char* name;
    Kind kind;
    const char* tag;
    const char* body;
    const char* want;
  };
  // Parts follow the builder's order: in the first case $c stands before $d, yet the date precedes
  // the terms of address. A role text goes before the name parts, a $4 code after them. Pieces of
  // one part are joined with a blank, as in "(2nd : 1990 : Rome)". The kinds differ over $e: a
  // role for a person, a name part of its own for a corporate body, a piece of the single part for
  // a conference.
  const Case kCases[] = {
      {"personal: $a $q together, date, terms of address, role code, affiliation, display form", Kind::kPersonal,
       "700", "1 $aDoe, J.$q(Jane),$cDr.,$d1950-$uUniv.$4aut$9Jane Doe",
       "before|<name type=\"t\"><namePart>Doe, J. (Jane),</namePart><namePart type=\"date\">1950-</namePart>"
       "<namePart type=\"termsOfAddress\">Dr.,</namePart><role><roleTerm type=\"code\">aut</roleTerm></role>"
       "<affiliation>Univ.</affiliation><displayForm>Jane Doe</displayForm></name>"},
      {"personal: $b and $c joined from the first $b", Kind::kPersonal, "100", "0 $aJohn$bII,$cKing",
       "before|<name type=\"t\"><namePart>John</namePart><namePart type=\"termsOfAddress\">II, King</namePart>"
       "</name>"},
      {"personal: the first $e is the role when none is given", Kind::kPersonal, "700",
       "1 $aDoe$eed.$etr.",
       "before|<name type=\"t\"><role><roleTerm type=\"text\">ed.</roleTerm></role><namePart>Doe</namePart>"
       "</name>"},
      {"corporate: $a, each $b, then $n $d $c together from the first of them, then $e", Kind::kCorporate,
       "710", "2 $aBody.$bOne.$bTwo.$n(2nd :$d1990 :$cRome)$eorganizer.$4orm",
       "before|<name type=\"t\"><namePart>Body.</namePart><namePart>One.</namePart><namePart>Two.</namePart>"
       "<namePart>(2nd : 1990 : Rome)</namePart><namePart>organizer.</namePart>"
       "<role><roleTerm type=\"code\">orm</roleTerm></role></name>"},
      {"corporate: $e never becomes a role", Kind::kCorporate, "110", "2 $aBody$eauthor",
       "before|<name type=\"t\"><namePart>Body</namePart><namePart>author</namePart></name>"},
      {"conference: one part of $a $c $d $e $n $q", Kind::kConference, "711",
       "2 $aMeeting$n(1st :$d1980 :$cParis)$esponsor$4x",
       "before|<name type=\"t\"><namePart>Meeting (1st : 1980 : Paris) sponsor</namePart>"
       "<role><roleTerm type=\"code\">x</roleTerm></role></name>"},
      {"no $a: nothing", Kind::kPersonal, "700", "1 $d1900-", "before"},
      {"no $a: nothing (corporate)", Kind::kCorporate, "710", "2 $bSub", "before"},
      {"$a empty: the role code alone", Kind::kConference, "711", "2 $a$4x",
       "before|<name type=\"t\"><role><roleTerm type=\"code\">x</roleTerm></role></name>"},
      {"$a empty and nothing else: nothing", Kind::kConference, "711", "2 $a", "before"},
      {"escaped parts", Kind::kPersonal, "700", "1 $aA & B <C>",
       "before|<name type=\"t\"><namePart>A &amp; B &lt;C&gt;</namePart></name>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Build(c.kind, c.tag, c.body), c.want);
  }
}

// Here the authority is a plain code, which the builder turns into an escaped attribute; the next
// test passes a ready one.
TEST_F(ModsNameBuilders, RoleTypeAndAuthority) {
  // A role passed in wins over $e; type and authority on the start tag.
  EXPECT_EQ(Build(Kind::kPersonal, "700", "1 $aDoe$eed.", "Contributor", "personal", "naf"),
            "before|<name type=\"personal\" authority=\"naf\"><role><roleTerm type=\"text\">Contributor</roleTerm>"
            "</role><namePart>Doe</namePart></name>");
  // Without a type the attributes are trimmed; the blank after the name stays.
  EXPECT_EQ(Build(Kind::kCorporate, "710", "2 $aBody", "", "", "naf"),
            "before|<name authority=\"naf\"><namePart>Body</namePart></name>");
  EXPECT_EQ(Build(Kind::kCorporate, "710", "2 $aBody", "", "", ""), "before|<name ><namePart>Body</namePart></name>");
  // Role and authority texts are escaped.
  EXPECT_EQ(Build(Kind::kConference, "711", "2 $aM", "<r> & 'q'", "conference", "a&b"),
            "before|<name type=\"conference\" authority=\"a&amp;b\"><role><roleTerm type=\"text\">"
            "&lt;r&gt; &amp; &apos;q&apos;</roleTerm></role><namePart>M</namePart></name>");
}

// Needs no loaded record, since the parts arrive as finished markup and go in unescaped. An
// authority text that is already an attribute is copied as it stands, which lets usage travel with
// it.
TEST_F(ModsNameBuilders, GenericTakesAReadyAuthorityAttribute) {
  std::string out;
  record_.XmlModsAssembleNameGeneric(out, "<namePart>X</namePart>", "personal", "", "\r\n\t\t",
                                     " authority=\"lcnaf\" usage=\"primary\"");
  EXPECT_EQ(out,
            "\r\n\t\t<name type=\"personal\" authority=\"lcnaf\" usage=\"primary\"><namePart>X</namePart></name>");
  // Empty parts write nothing, even with a role given, so out must still hold the result of the
  // first call.
  record_.XmlModsAssembleNameGeneric(out, "", "personal", "Creator", "\r\n\t\t", "naf");
  EXPECT_EQ(out,
            "\r\n\t\t<name type=\"personal\" authority=\"lcnaf\" usage=\"primary\"><namePart>X</namePart></name>");
}

// The record does have a 700, but the builder does not look for it: with the cursor at -1, on no
// field, it leaves the text alone.
TEST_F(ModsNameBuilders, WithoutCurrentFieldNothingIsWritten) {
  Load(kBibLeader, {{"001", "1"}, {"700", "1 $aDoe"}});
  record_.SetFldPointer(-1);
  std::string out = "x";
  record_.XmlModsAssembleNamePersonal(out, "", "personal", "|", "");
  EXPECT_EQ(out, "x");
}

}  // namespace
}  // namespace marc
