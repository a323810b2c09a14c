// MODS subjects of the 6XX fields, time periods, area codes, places,
// cartographic data, occupations, and the classification numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml_test_support.h"

namespace marc {
namespace {

using testing::ModsTest;
using testing::TopLevel;
using testing::XmlTestField;

// A row's field body starts with two indicators, and each '$' then opens a subfield with a
// one-character code: " 7$aA$2fast & co" has second indicator 7, $a "A" and $2 "fast & co". Mods
// turns the fields into a document, and the top-level subjects of it must equal the wanted strings
// in number, order and text, so an extra or misplaced subject fails too.
TEST_F(ModsTest, SubjectsOf6XX) {
  // For 650, $a $b $c $d are joined with spaces into one topic, and $x, $y, $z and $v become
  // topic, temporal, geographic and genre in the order they stand in the field. The second
  // indicator picks the authority: 0 lcsh, 1 lcshac, 2 mesh, 3 nal, 5 csh, 6 rvm; 4 gives no
  // attribute, and 7 takes $2 or, without one, gives none. An empty wanted list is a real
  // expectation: a 650 with nothing but $2 must not leave an empty subject behind.
  const testing::ModsCase kCases[] = {
      {"topical term with subdivisions in field order",
       {{"650", " 0$aCats$xBehavior$zFrance$vJuvenile literature."}},
       {"<subject authority=\"lcsh\"><topic>Cats</topic><topic>Behavior</topic><geographic>France</geographic>"
        "<genre>Juvenile literature.</genre></subject>"}},
      {"$a $b $c $d in one topic", {{"650", " 0$aA$bB$cC$dD$y1900"}},
       {"<subject authority=\"lcsh\"><topic>A B C D</topic><temporal>1900</temporal></subject>"}},
      {"authority by the second indicator",
       {{"650", " 1$aA"}, {"650", " 2$aB"}, {"650", " 3$aC"}, {"650", " 4$aD"}, {"650", " 5$aE"}, {"650", " 6$aF"}},
       {"<subject authority=\"lcshac\"><topic>A</topic></subject>", "<subject authority=\"mesh\"><topic>B</topic></subject>",
        "<subject authority=\"nal\"><topic>C</topic></subject>", "<subject><topic>D</topic></subject>",
        "<subject authority=\"csh\"><topic>E</topic></subject>", "<subject authority=\"rvm\"><topic>F</topic></subject>"}},
      {"authority from $2, escaped; none without $2",
       {{"650", " 7$aA$2fast & co"}, {"650", " 7$aB"}},
       {"<subject authority=\"fast &amp; co\"><topic>A</topic></subject>", "<subject><topic>B</topic></subject>"}},
      {"personal name: parts, roles, affiliation, then subdivisions; $t not written",
       {{"600", "10$aDoe, Jane,$cDr.,$d1950-$eauthor.$4aut$uUniv.$tWorks.$xCriticism."}},
       {"<subject authority=\"lcsh\"><name type=\"personal\"><namePart>Doe, Jane,</namePart>"
        "<namePart type=\"termsOfAddress\">Dr.,</namePart><namePart type=\"date\">1950-</namePart>"
        "<role><roleTerm type=\"text\">author.</roleTerm></role><role><roleTerm type=\"code\">aut</roleTerm></role>"
        "<affiliation>Univ.</affiliation>"
        "</name><topic>Criticism.</topic></subject>"}},
      {"personal name: $a and $q together", {{"600", "10$aDoe, J.$q(Jane)$tT"}},
       {"<subject authority=\"lcsh\"><name type=\"personal\"><namePart>Doe, J. (Jane)</namePart></name></subject>"}},
      {"corporate name: each $b, then $c $d $n $p together",
       {{"610", "20$aBody.$bOne.$bTwo.$c(Rome)$d1990$vPeriodicals."}},
       {"<subject authority=\"lcsh\"><name type=\"corporate\"><namePart>Body.</namePart><namePart>One.</namePart>"
        "<namePart>Two.</namePart><namePart>(Rome) 1990</namePart></name><genre>Periodicals.</genre></subject>"}},
      {"meeting: one part, $e in it, $4 a role",
       {{"611", "20$aMeeting$n(1st :$d1980 :$cParis)$esponsor$4spn"}},
       {"<subject authority=\"lcsh\"><name type=\"conference\"><namePart>Meeting (1st : 1980 : Paris) sponsor"
        "</namePart><role><roleTerm type=\"code\">spn</roleTerm></role></name></subject>"}},
      {"uniform title: title, part number, part name",
       {{"630", "00$aBible.$nNew Testament.$pJohn$lLatin.$xCriticism."}},
       {"<subject authority=\"lcsh\"><titleInfo><title>Bible.</title><partNumber>New Testament.</partNumber>"
        "<partName>John Latin.</partName></titleInfo><topic>Criticism.</topic></subject>"}},
      {"uniform title: an empty titleInfo stays", {{"630", "00$xCriticism."}},
       {"<subject authority=\"lcsh\"><titleInfo></titleInfo><topic>Criticism.</topic></subject>"}},
      {"geographic name: the first $a only", {{"651", " 0$aParis$aFrance$xHistory"}},
       {"<subject authority=\"lcsh\"><geographic>Paris</geographic><topic>History</topic></subject>"}},
      {"uncontrolled terms: a topic each, no authority", {{"653", "  $aone & two$athree"}},
       {"<subject><topic>one &amp; two</topic><topic>three</topic></subject>"}},
      {"a subdivision alone still makes a subject", {{"650", " 0$xHistory"}},
       {"<subject authority=\"lcsh\"><topic>History</topic></subject>"}},
      {"a Tab ends a text; a topic has no display label", {{"650", " 0$aCats\tCats label$xBehavior"}},
       {"<subject authority=\"lcsh\"><topic>Cats</topic><topic>Behavior</topic></subject>"}},
      {"other 6XX tags give nothing", {{"648", " 7$a1900$2fast"}, {"654", "  $aX"}, {"655", " 0$aY"}, {"690", "  $aZ"}},
       {}},
      {"empty content: no subject", {{"650", " 0$2x"}}, {}},
  };
  for (const auto& c : kCases) {
    // The rows share one EXPECT_EQ line, so only this trace tells in a failure message which row
    // broke.
    SCOPED_TRACE(c.name);
    // An EXPECT and not an ASSERT, so that a failing row does not hide the rows after it.
    EXPECT_EQ(TopLevel(Mods(c.fields), "subject"), c.want);
  }
}

// Guards how many subjects a field gives. Each value of the first 043 makes a subject of its own,
// while a 752 puts its parts into one hierarchicalGeographic and an 034 joins $d $e $f $g with
// spaces into one coordinates text. A 255 is split into a subject for each of $a, $b and $c.
TEST_F(ModsTest, OtherSubjects) {
  // The first indicator of the 045 decides how its $b dates are read. With 2 they are a range: of
  // d1900, d1950 and d1999 the first is the start, the second the end and the third is dropped.
  // With 0 the first date alone is written, with 1 each date gets a subject without a point, and
  // with a blank nothing is written. The scale subject of a 255 must carry an empty coordinates
  // element as well.
  const testing::ModsCase kCases[] = {
      {"time period range, of the first 045 only",
       {{"045", "2 $bd1900$bd1950$bd1999"}, {"045", "0 $bd2000"}},
       {"<subject><temporal encoding=\"iso8601\" point=\"start\">d1900</temporal></subject>",
        "<subject><temporal encoding=\"iso8601\" point=\"end\">d1950</temporal></subject>"}},
      {"time period range with one date", {{"045", "2 $bd1900"}},
       {"<subject><temporal encoding=\"iso8601\" point=\"start\">d1900</temporal></subject>"}},
      {"one date", {{"045", "0 $bd1900$bd1950"}},
       {"<subject><temporal encoding=\"iso8601\">d1900</temporal></subject>"}},
      {"several dates", {{"045", "1 $bd1900$bd1950"}},
       {"<subject><temporal encoding=\"iso8601\">d1900</temporal></subject>",
        "<subject><temporal encoding=\"iso8601\">d1950</temporal></subject>"}},
      {"blank first indicator", {{"045", "  $bd1900"}}, {}},
      {"area codes of the first 043",
       {{"043", "  $an-us---$ae-fr---$cUS"}, {"043", "  $aa-ja---"}},
       {"<subject><geographicCode authority=\"marcgac\">n-us---</geographicCode></subject>",
        "<subject><geographicCode authority=\"marcgac\">e-fr---</geographicCode></subject>",
        "<subject><geographicCode authority=\"iso3166\">US</geographicCode></subject>"}},
      {"hierarchical place", {{"752", "  $aUnited States$bMaine$dPortland"}},
       {"<subject><hierarchicalGeographic><country>United States</country><state>Maine</state>"
        "<city>Portland</city></hierarchicalGeographic></subject>"}},
      {"coded coordinates of each 034", {{"034", "1 $aa$b24000$dW0700000$eW0690000$fN0450000$gN0440000"}},
       {"<subject><cartographics><coordinates>W0700000 W0690000 N0450000 N0440000</coordinates>"
        "</cartographics></subject>"}},
      {"034 without coordinates", {{"034", "0 $aa"}}, {}},
      {"cartographic statement: a subject for each of $a $b $c",
       {{"255", "  $aScale 1:24,000 ;$bTransverse Mercator proj.$c(W 70 00--W 69 00/N 45 00--N 44 00)."}},
       {"<subject><cartographics><scale>Scale 1:24,000 ;</scale><coordinates></coordinates></cartographics></subject>",
        "<subject><cartographics><projection>Transverse Mercator proj.</projection></cartographics></subject>",
        "<subject><cartographics><coordinates>(W 70 00--W 69 00/N 45 00--N 44 00).</coordinates>"
        "</cartographics></subject>"}},
      {"occupation of each 656 with $a", {{"656", " 7$aLibrarians.$2itoamc"}, {"656", " 7$2itoamc"}},
       {"<subject><occupation>Librarians.</occupation></subject>"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TopLevel(Mods(c.fields), "subject"), c.want);
  }
}

// Subjects are grouped by the step that writes them, not by the place of their fields in the
// record. The fields go in as 034, 043, 045, 650, 656, 752 and must come out as 650, 045, 043,
// 752, 034, 656. With one distinct text for each step, swapping two steps fails here.
TEST_F(ModsTest, SubjectsComeInStepOrder) {
  EXPECT_EQ(TopLevel(Mods({{"034", "1 $dW1"}, {"043", "  $an-us---"}, {"045", "0 $bd1"}, {"650", " 4$aT"},
                           {"656", " 7$aO"}, {"752", "  $aC"}}),
                     "subject"),
            (std::vector<std::string>{
                "<subject><topic>T</topic></subject>",
                "<subject><temporal encoding=\"iso8601\">d1</temporal></subject>",
                "<subject><geographicCode authority=\"marcgac\">n-us---</geographicCode></subject>",
                "<subject><hierarchicalGeographic><country>C</country></hierarchicalGeographic></subject>",
                "<subject><cartographics><coordinates>W1</coordinates></cartographics></subject>",
                "<subject><occupation>O</occupation></subject>"}));
}

// Nine fields give eight elements in the first row, because the 090 is not written. The tag alone
// names the scheme for 050, 060, 080 and 082. An 086 takes it from first indicator 0 or 1 and
// otherwise from $2, as an 084 does; with no $2 to name a scheme, the field is dropped.
TEST_F(ModsTest, Classification) {
  // In the 082, "$220" is subfield 2 with the text 20, which becomes the edition. The parts of a
  // number are joined with a space, as in "PS3537.A618 A88 1993". A $2 ends up inside an
  // attribute, where a raw ampersand or less-than sign would make the document ill-formed, so the
  // last row demands the escapes there too.
  const testing::ModsCase kCases[] = {
      {"the schemes in record order",
       {{"050", "00$aPS3537.A618$bA88 1993"},
        {"060", "00$aWB 100"},
        {"080", "  $a821$x(075)$bx"},  // stored $a $b $x
        {"082", "00$a811/.52$220"},
        {"084", "  $aKB 1$2rvk"},
        {"086", "0 $aC 13.10:500"},
        {"086", "1 $aCa1 MT"},
        {"086", "  $aA 1$bB$2ordocs"},
        {"090", "  $aLocal"}},
       {"<classification authority=\"lcc\">PS3537.A618 A88 1993</classification>",
        "<classification authority=\"nlm\">WB 100</classification>",
        "<classification authority=\"udc\">821 x (075)</classification>",
        "<classification authority=\"ddc\" edition=\"20\">811/.52</classification>",
        "<classification authority=\"rvk\">KB 1</classification>",
        "<classification authority=\"sudocs\">C 13.10:500</classification>",
        "<classification authority=\"candocs\">Ca1 MT</classification>",
        "<classification authority=\"ordocs\">A 1</classification>"}},
      {"082 without $2: no edition", {{"082", "04$a811"}}, {"<classification authority=\"ddc\">811</classification>"}},
      {"084 and other 086 without $2: nothing", {{"084", "  $aKB 1"}, {"086", "  $aA 1"}}, {}},
      {"values from $2 escaped in attributes", {{"082", "00$a1$2<22>"}, {"084", "  $a2$2a&b"}},
       {"<classification authority=\"ddc\" edition=\"&lt;22&gt;\">1</classification>",
        "<classification authority=\"a&amp;b\">2</classification>"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TopLevel(Mods(c.fields), "classification"), c.want);
  }
}

}  // namespace
}  // namespace marc
