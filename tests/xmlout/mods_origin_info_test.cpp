// The MODS originInfo element: its children, their order, and the key date
// of the profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "xml_test_support.h"

namespace marc {
namespace {

using testing::ChildLines;
using testing::Field008;
using testing::ModsTest;
using testing::TopLevel;
using testing::XmlTestField;

// The complete line as ChildLines returns it, since OriginInformation looks it up by equality.
const std::string kMonographic = "<issuance>monographic</issuance>";

TEST_F(ModsTest, OriginInformation) {
  // The children but the issuance, which is monographic in every case.
  const testing::ModsCase kCases[] = {
      {"place code, 260 with ISBD punctuation, 008 date",
       {{"008", Field008({{6, "s1993"}, {15, "cau"}})},
        {"245", "10$aT"},
        {"260", "  $aSan Diego :$bHarcourt,$cc1993."}},
       {"<place><placeTerm type=\"code\" authority=\"marccountry\">cau</placeTerm></place>",
        "<place><placeTerm type=\"text\" authority=\"marccountry\">San Diego :</placeTerm></place>",
        "<publisher>Harcourt,</publisher>", "<dateIssued>c1993.</dateIssued>",
        "<dateIssued encoding=\"marc\">1993</dateIssued>"}},
      {"place code of blanks or with a fill character: none",
       {{"008", Field008({{15, "xx|"}})}, {"044", "  $aIt's <here>"}},
       {"<place><placeTerm type=\"text\" authority=\"marccountry\">It&apos;s &lt;here&gt;</placeTerm></place>"}},
      {"a code with a trailing blank keeps it; the 044 follows",
       {{"008", Field008({{15, "it "}})}, {"044", "  $aitb$ait"}, {"044", "  $afr"}},
       {"<place><placeTerm type=\"code\" authority=\"marccountry\">it </placeTerm></place>",
        "<place><placeTerm type=\"text\" authority=\"marccountry\">itb</placeTerm></place>"}},
      {"245 $f before $g, before the 260 children",
       {{"008", Field008({})}, {"245", "10$aT$f1900-1950$g1920"}, {"260", "  $bPub"}},
       {"<dateIssued>1900-1950</dateIssued>", "<publisher>Pub</publisher>"}},
      {"245 $g alone, cut at a Tab", {{"008", Field008({})}, {"245", "10$aT$g1920\tbulk"}},
       {"<dateIssued>1920</dateIssued>"}},
      {"every 260 after the 245: the first of each code, and $g",
       {{"008", Field008({})},
        {"245", "10$aT"},
        {"260", "  $aA$bB$aA2$b[B2]$c[c1990]$g1991"},
        {"260", "  $cLater"}},
       {"<place><placeTerm type=\"text\" authority=\"marccountry\">A</placeTerm></place>", "<publisher>B</publisher>",
        "<dateIssued>[c1990]</dateIssued>", "<dateCreated>1991</dateCreated>", "<dateIssued>Later</dateIssued>"}},
      {"no 245: no 260 children", {{"008", Field008({})}, {"260", "  $aPlace$bPub"}}, {}},
      {"single date: date 2 never written",
       {{"008", Field008({{6, "e19930612"}})}},
       {"<dateIssued encoding=\"marc\">1993</dateIssued>"}},
      {"multiple dates: start and end",
       {{"008", Field008({{6, "m19901995"}})}},
       {"<dateIssued encoding=\"marc\" point=\"start\">1990</dateIssued>",
        "<dateIssued encoding=\"marc\" point=\"end\">1995</dateIssued>"}},
      {"a date of blanks is not written", {{"008", Field008({{6, "m1990"}})}},
       {"<dateIssued encoding=\"marc\" point=\"start\">1990</dateIssued>"}},
      {"questionable dates, written as they stand",
       {{"008", Field008({{6, "q19uu||||"}})}},
       {"<dateIssued qualifier=\"questionable\" encoding=\"marc\" point=\"start\">19uu</dateIssued>",
        "<dateIssued qualifier=\"questionable\" encoding=\"marc\" point=\"end\">||||</dateIssued>"}},
      {"publication and copyright date",
       {{"008", Field008({{6, "t19921990"}})}},
       {"<dateIssued encoding=\"marc\">1992</dateIssued>", "<copyrightDate>1990</copyrightDate>"}},
      {"no dates for b", {{"008", Field008({{6, "b1990"}})}}, {}},
      {"no dates for the fill character", {{"008", Field008({{6, "|1990"}})}}, {}},
      {"profile: the first date written is the key date",
       {{"008", Field008({{6, "t19921990"}})}},
       {"<dateIssued keyDate=\"yes\" encoding=\"marc\">1992</dateIssued>", "<copyrightDate>1990</copyrightDate>"},
       5},
      {"profile: date 2 is the key date when date 1 is blank",
       {{"008", Field008({{6, "t    1990"}})}},
       {"<copyrightDate keyDate=\"yes\">1990</copyrightDate>"},
       5},
      {"profile: questionable, the start only",
       {{"008", Field008({{6, "q19001999"}})}},
       {"<dateIssued keyDate=\"yes\" qualifier=\"questionable\" encoding=\"marc\" point=\"start\">1900</dateIssued>",
        "<dateIssued qualifier=\"questionable\" encoding=\"marc\" point=\"end\">1999</dateIssued>"},
       5},
      {"profile: other dates carry no key date",
       {{"008", Field008({{6, "n"}})}, {"245", "10$aT$f1900"}, {"046", "  $b1900"}},
       {"<dateIssued>1900</dateIssued>", "<dateIssued encoding=\"marc\" point=\"start\">1900</dateIssued>"},
       5},
      {"captured dates by the first indicator",
       {{"008", Field008({})},
        {"033", "2 $a19900101$a19900105$a19900110"},
        {"033", "0 $a1991$a1992"},
        {"033", "1 $a1993"},
        {"033", "  $a1994"},
        {"033", "2 $b1995"}},
       {"<dateCaptured encoding=\"iso8601\" point=\"start\">19900101</dateCaptured>",
        "<dateCaptured encoding=\"iso8601\" point=\"end\">19900105</dateCaptured>",
        "<dateCaptured encoding=\"iso8601\" point=\"start\">1991</dateCaptured>",
        "<dateCaptured encoding=\"iso8601\" point=\"start\">1993</dateCaptured>"}},
      {"coded dates of 046, in the order of their codes",
       {{"008", Field008({})}, {"046", "  $n4$m3$l2$k1$j0$d-1$b-2$b-3"}},
       {"<dateIssued encoding=\"marc\" point=\"start\">-2</dateIssued>",
        "<dateIssued encoding=\"marc\" point=\"end\">-1</dateIssued>", "<dateModified>0</dateModified>",
        "<dateCreated point=\"start\">1</dateCreated>", "<dateCreated point=\"end\">2</dateCreated>",
        "<dateValid point=\"start\">3</dateValid>", "<dateValid point=\"end\">4</dateValid>"}},
      {"edition of the first 250", {{"008", Field008({})}, {"250", "  $a2nd ed. &c"}, {"250", "  $aother"}},
       {"<edition>2nd ed. &amp;c</edition>"}},
      {"frequency after the issuance: 310 from $a, each 321 after it",
       {{"008", Field008({})}, {"321", "  $aWeekly,$b1990-"}, {"310", "  $aMonthly$b<1995->"}, {"321", "  $bfrom 1980"}},
       {"<frequency>Monthly &lt;1995-&gt;</frequency>", "<frequency>Weekly, 1990-</frequency>",
        "<frequency>from 1980</frequency>"}},
      {"frequency: a Tab ends the text; a frequency has no display label",
       {{"008", Field008({})}, {"310", "  $aMonthly\tCurrent"}},
       {"<frequency>Monthly</frequency>"}},
  };
  // Some cases list subfields or fields out of output order on purpose. The 046 runs from $n4 down
  // to $b-2, yet the expected values rise from -2 to 4, since the order of the codes counts; the
  // second $b, -3, is dropped. Likewise the 310 is written before a 321 that precedes it in the
  // record. For 033 the first indicator decides: 2 gives a start and an end and drops the third
  // $a, 0 and 1 give the first $a only, and blank gives nothing.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> children = ChildLines(Mods(c.fields, c.form), "originInfo");
    // The issuance is searched for because its place varies: the frequencies follow it and the
    // other children come before it.
    const auto issuance = std::find(children.begin(), children.end(), kMonographic);
    // Erasing the end iterator would be undefined, so a missing issuance has to stop here. The
    // assertion leaves the whole test, and the cases after the failing one do not run.
    ASSERT_NE(issuance, children.end());
    // This removes one occurrence only, so an issuance written twice would still fail the
    // comparison. Where the issuance stood is lost with it; OriginInformationLayout checks its
    // position.
    children.erase(issuance);
    EXPECT_EQ(children, c.want);
  }
}

// The bibliographic level is the character at leader position 7: in "00000nas" that is s. The
// levels s, b and i give continuing, while m, a and a blank give monographic.
TEST_F(ModsTest, IssuanceByTheBibliographicLevel) {
  struct Case {
    const char* leader;
    // Only the word itself is held here; the comparison below puts the element around it.
    const char* issuance;
  };
  const Case kCases[] = {
      {"00000nas a2200000 a 4500", "continuing"}, {"00000nab a2200000 a 4500", "continuing"},
      {"00000nai a2200000 a 4500", "continuing"}, {"00000nam a2200000 a 4500", "monographic"},
      {"00000naa a2200000 a 4500", "monographic"}, {"00000na  a2200000 a 4500", "monographic"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.leader);
    // A blank 008 and a 245 with nothing but $a give no other child, so the list must consist of
    // the issuance alone. A place or date written for blanks would show up here as a second entry.
    EXPECT_EQ(ChildLines(Mods({{"008", Field008({})}, {"245", "00$aT"}}, 1, c.leader), "originInfo"),
              (std::vector<std::string>{std::string("<issuance>") + c.issuance + "</issuance>"}));
  }
}

// The helpers return lines without their surroundings, so line ends, Tabs and the position of the
// issuance are checked here against the raw document.
TEST_F(ModsTest, OriginInformationLayout) {
  // This record has no 008, and the place code is then written as an empty element. With a blank
  // 008, as in the last check of this test, there is no place at all.
  const std::string document = Mods({{"250", "  $aEd."}});
  // The opening tag stands alone on its line at two Tabs; the children are one level deeper and
  // not part of this list.
  EXPECT_EQ(TopLevel(document, "originInfo"), std::vector<std::string>{"<originInfo>"});
  // One unbroken text is searched for, so the place, edition and issuance must follow one another
  // directly, each at three Tabs after a carriage return and line feed, with the closing tag back
  // at two. On failure the whole document is printed, as a failed search alone would not show
  // where it differs.
  EXPECT_NE(document.find("\r\n\t\t<originInfo>\r\n\t\t\t<place><placeTerm type=\"code\" authority=\"marccountry\">"
                          "</placeTerm></place>\r\n\t\t\t<edition>Ed.</edition>\r\n\t\t\t"
                          "<issuance>monographic</issuance>\r\n\t\t</originInfo>\r\n"),
            std::string::npos)
      << document;
  // The frequency is the one child after the issuance.
  EXPECT_EQ(ChildLines(Mods({{"008", Field008({})}, {"310", "  $aMonthly"}, {"250", "  $aEd."}}), "originInfo"),
            (std::vector<std::string>{"<edition>Ed.</edition>", "<issuance>monographic</issuance>",
                                      "<frequency>Monthly</frequency>"}));
}

}  // namespace
}  // namespace marc
