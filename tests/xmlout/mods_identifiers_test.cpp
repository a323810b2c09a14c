// MODS identifiers, locations, access conditions and record information.

#include <gtest/gtest.h>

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

// The lines at two Tabs from the first identifier, location or access
// condition up to the record information, without their Tabs; empty lines
// included. The records here have no related items.
std::vector<std::string> LastSectionLines(const std::string& document) {
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string& line : testing::LinesAtTwoTabs(document)) {
    // Checked before the push, so the recordInfo line itself stays out; its content has tests of
    // its own below.
    if (line == "<recordInfo>") break;
    // Once set, inside stays set, so a line of another kind after the first match is kept and
    // shows up as a mismatch. An empty line opens the section too: an 852 with nothing to take
    // writes just that, and its case expects {""}. This relies on the earlier sections leaving no
    // empty line at two Tabs.
    inside = inside || line.starts_with("<identifier") || line.starts_with("<location") ||
             line.starts_with("<accessCondition") || line.empty();
    if (inside) lines.push_back(std::move(line));
  }
  return lines;
}

// The order tested is that of the section, not of the record: with a 540 ahead of two 506 fields,
// both restrictions on access still come first. The 856 fields likewise give their identifiers
// before any location, so three of them yield hdl, doi and then three URLs.
TEST_F(ModsTest, IdentifiersLocationsAndAccessConditions) {
  // The cases also pin what is left out: the second $a of 020, the $y of 022, a 024 with first
  // indicator 1, a 028 with 5 and the $h of 852. An 852 or 506 with nothing to take leaves an
  // empty line, while a skipped 024 or 028 leaves none.
  const testing::ModsCase kCases[] = {
      {"standard numbers, valid before cancelled",
       {{"010", "  $a   92005291 $zsp 90001"},
        {"020", "  $a0152038655 :$a0152038663$z123"},
        {"022", "0 $a1234-5678$y1111-1111$z2222-2222"}},
       {"<identifier type=\"lccn\">   92005291 </identifier>",
        "<identifier type=\"lccn\" invalid=\"yes\">sp 90001</identifier>",
        "<identifier type=\"isbn\">0152038655 :</identifier>",
        "<identifier type=\"isbn\" invalid=\"yes\">123</identifier>",
        "<identifier type=\"issn\">1234-5678</identifier>",
        "<identifier type=\"issn\" invalid=\"yes\">2222-2222</identifier>"}},
      {"024 for ISRC and ISMN only",
       {{"024", "0 $aUSRC17607839"}, {"024", "1 $a794044129925"}, {"024", "2 $aM571100511"}},
       {"<identifier type=\"isrc\">USRC17607839</identifier>", "<identifier type=\"ismn\">M571100511</identifier>"}},
      {"publisher numbers and stock numbers join $a and $b",
       {{"028", "22$aCDA67447$bHyperion"},
        {"028", "00$bLabel only"},
        {"028", "52$aX"},
        {"037", "  $aST-1 &$bSupplier"}},
       {"<identifier type=\"music publisher\">CDA67447 Hyperion</identifier>",
        "<identifier type=\"issue number\">Label only</identifier>",
        "<identifier type=\"stock number\">ST-1 &amp; Supplier</identifier>"}},
      {"856: DOI and handle identifiers first, then every URL as a location",
       {{"856", "40$uhdl:2027/x$yHandle"}, {"856", "40$udoi:10.1/y"}, {"856", "40$uhttp://a.org/?x=1&y=2$3Part"}},
       {"<identifier type=\"hdl\">:2027/x</identifier>", "<identifier type=\"doi\">:10.1/y</identifier>",
        "<location><url displayLabel=\"Handle\">hdl:2027/x</url></location>", "<location><url>doi:10.1/y</url></location>",
        "<location><url displayLabel=\"Part\">http://a.org/?x=1&amp;y=2</url></location>"}},
      {"856 with a $9 and no $u: two identifiers, no location",
       {{"856", "40$9obj<1>"}},
       {"<identifier displayLabel=\"Object ID\" type=\"local\">obj&lt;1&gt;</identifier>",
        "<identifier displayLabel=\"Handle\" type=\"hdl\">https://hdl.handle.net/20.500.12345/repository-obj&lt;1&gt;"
        "</identifier>"}},
      {"profile: the first 856 is the primary display",
       {{"856", "40$uhttp://a$yA$zB$3C"}, {"856", "40$uhttp://b"}},
       {"<location><url displayLabel=\"A C\" usage=\"primary display\">http://a</url></location>",
        "<location><url>http://b</url></location>"},
       5},
      {"profile: spent on a first 856 without $u",
       {{"856", "40$9x"}, {"856", "40$uhttp://b"}},
       {"<identifier displayLabel=\"Object ID\" type=\"local\">x</identifier>",
        "<identifier displayLabel=\"Handle\" type=\"hdl\">https://hdl.handle.net/20.500.12345/repository-x</identifier>",
        "<location><url>http://b</url></location>"},
       5},
      {"the first 852 as a physical location with the label of $3",
       {{"852", "  $3Vol. 1 & 2$aDLC$bMain$hPN1$jX 1$eAddress"}, {"852", "  $aOther"}},
       {"<location><physicalLocation displayLabel=\"Vol. 1 &amp; 2\">DLC Main X 1 Address</physicalLocation>"
        "</location>"}},
      {"852 label kept when a subfield holds a Tab too",
       {{"852", "  $3Label$aDLC\tother"}},
       {"<location><physicalLocation displayLabel=\"Label\">DLC</physicalLocation></location>"}},
      {"852 with nothing to take: an empty line", {{"852", "  $hPN1"}}, {""}},
      {"access conditions: 506 then 540, empty ones as empty lines",
       {{"540", "  $aUse freely."}, {"506", "  $aOpen$5DLC"}, {"506", "  $uhttp://x"}},
       {"<accessCondition type=\"restrictionOnAccess\">Open DLC</accessCondition>", "",
        "<accessCondition type=\"useAndReproduction\">Use freely.</accessCondition>"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The form is 5 in the profile cases. There the first 856 uses up the primary display mark
    // even when it has no $u, so the URL of the second goes without it.
    EXPECT_EQ(LastSectionLines(Mods(c.fields, c.form)), c.want);
  }
}

TEST_F(ModsTest, RecordInformation) {
  // The creation date is the first six characters of the 008, "010203" in the first case; without
  // an 008 its element is still written, but empty. A missing 005 or 040 $a leaves out its element
  // instead. The profile writes one language: the 040 $b if there is one, otherwise eng. The
  // identifier 1 appears where a case lists no 001, since Mods supplies one.
  const testing::ModsCase kCases[] = {
      {"every child, in order",
       {{"001", "rec&1"}, {"003", "D\"LC"}, {"005", "20010101000000.0"}, {"008", Field008({{0, "010203"}})},
        {"040", "  $aDLC$beng"}},
       {"<recordContentSource authority=\"marcorg\">DLC</recordContentSource>",
        "<recordCreationDate encoding=\"marc\">010203</recordCreationDate>",
        "<recordChangeDate encoding=\"iso8601\">20010101000000.0</recordChangeDate>",
        "<recordIdentifier source=\"D&quot;LC\">rec&amp;1</recordIdentifier>",
        "<languageOfCataloging><languageTerm authority=\"iso639-2b\">eng</languageTerm></languageOfCataloging>"}},
      {"profile with a 040 $b: no second language", {{"040", "  $bfre"}},
       {"<recordCreationDate encoding=\"marc\"></recordCreationDate>", "<recordIdentifier>1</recordIdentifier>",
        "<languageOfCataloging><languageTerm authority=\"iso639-2b\">fre</languageTerm></languageOfCataloging>"},
       5},
      {"profile without: English",
       {{"245", "00$aTitle"}},
       {"<recordCreationDate encoding=\"marc\"></recordCreationDate>", "<recordIdentifier>1</recordIdentifier>",
        "<languageOfCataloging><languageTerm authority=\"iso639-2b\">eng</languageTerm></languageOfCataloging>"},
       5},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChildLines(Mods(c.fields, c.form), "recordInfo"), c.want);
  }
}

// Loads the record directly, because Mods would add a 001. The 003 is written as the source
// attribute of the identifier, so it disappears along with it. Without 040 there is no content
// source or language either, which leaves the empty creation date as the one child.
TEST_F(ModsTest, RecordInformationWithoutAnIdentifier) {
  // 003 without 001: no identifier, no source.
  Load(testing::kBibLeader, {{"003", "DLC"}, {"245", "00$aA title long enough for a record"}});
  EXPECT_EQ(ChildLines(record_.XMLRecordOut(1), "recordInfo"),
            std::vector<std::string>{"<recordCreationDate encoding=\"marc\"></recordCreationDate>"});
}

// Searches the raw text, line ends and Tabs included, which the lists of the other tests do not
// show. One unbroken match proves that no blank line stands in place of the content source and
// that the end of mods follows recordInfo directly.
TEST_F(ModsTest, RecordInformationWithoutContentSourceBeginsWithTheCreationDate) {
  const std::string document = Mods({{"008", Field008({{0, "990101"}})}});
  EXPECT_NE(document.find("\r\n\t\t<recordInfo>\r\n\t\t\t<recordCreationDate encoding=\"marc\">990101"
                          "</recordCreationDate>\r\n\t\t\t<recordIdentifier>1</recordIdentifier>\r\n\t\t</recordInfo>"
                          "\r\n\t</mods>"),
            std::string::npos)
      << document;
  // The search would also succeed if another recordInfo stood earlier in the document; the count
  // rules that out.
  EXPECT_EQ(TopLevel(document, "recordInfo").size(), 1U);
}

}  // namespace
}  // namespace marc
