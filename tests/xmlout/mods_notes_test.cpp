// MODS abstracts, tables of contents, target audiences, notes and the
// statement of responsibility.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "xml_test_support.h"

namespace marc {
namespace {

using testing::Field008;
using testing::ModsTest;
using testing::XmlTestField;

// The lines at two Tabs that this section writes, empty ones included,
// without their Tabs: every such line but those of the other sections.
std::vector<std::string> NoteLines(const std::string& document) {
  // These are prefixes rather than whole tags, so a line with attributes matches as well: a name
  // element with a type is skipped like a bare one. The closing tags are listed for elements that
  // spread over several lines and close at two Tabs again. A section newly added to the output has
  // to be added here, or its lines turn up in the lists compared below.
  static constexpr std::string_view kOtherSections[] = {
      "<titleInfo",   "<name",           "<typeOfResource", "<genre",      "<originInfo",
      "</originInfo", "<language",       "<physicalDescription", "</physicalDescription",
      "<subject",     "<classification", "<relatedItem",    "<identifier", "<location",
      "<accessCondition", "<recordInfo", "</recordInfo"};
  std::vector<std::string> lines;
  // The non-const reference lets a kept line be moved out of the list instead of copied. An empty
  // line matches no prefix and so is kept as an empty string.
  for (std::string& line : testing::LinesAtTwoTabs(document)) {
    bool other = false;
    for (const std::string_view prefix : kOtherSections) other = other || line.starts_with(prefix);
    if (!other) lines.push_back(std::move(line));
  }
  return lines;
}

// Each case compares the complete list of lines, so a missing line, an extra one and a wrong order
// all fail. An expected list holding one empty string is not the same as an empty list: the first
// demands a blank line, the second no line at all.
TEST_F(ModsTest, AbstractsContentsAudiencesAndNotes) {
  // In the field texts the first two characters are the indicators, and $ with the character after
  // it opens a subfield. A Tab inside a subfield parts its text from a display label. For the 500
  // with $3 "Cover", Tab, "On cover" and $a "Printed.", the label comes from $3, the text from $a,
  // and neither "Cover" nor the $5 is written.
  const testing::ModsCase kCases[] = {
      {"abstracts in field order, the link of $u as xlink:href",
       {{"520", "  $aFirst.$uhttp://x.org/?a=1&b=2"}, {"520", "  $aSecond$bmore."}},
       {"<abstract xlink:href=\"http://x.org/?a=1&amp;b=2\">First.</abstract>",
        "<abstract>Second more.</abstract>"}},
      {"an abstract of $u alone leaves an empty line", {{"520", "  $uhttp://x"}}, {""}},
      {"table of contents: $t $r $g in field order",
       {{"505", "00$tOne /$rA. -- $gpt. 2."}},
       {"<tableOfContents>One / A. -- pt. 2.</tableOfContents>"}},
      {"target audience note: no authority, indicators not read",
       {{"521", "8 $aAges 3-5.$bSource."}},
       {"<targetAudience>Ages 3-5. Source.</targetAudience>"}},
      {"target audience code after the notes of 521",
       {{"008", Field008({{22, "j"}})}, {"521", "  $aAdults"}},
       {"<targetAudience>Adults</targetAudience>", "<targetAudience authority=\"marctarget\">juvenile</targetAudience>"}},
      {"general note: $a only, label from the first subfield",
       {{"500", "  $3Cover\tOn cover$aPrinted.$5DLC"}},
       {"<note displayLabel=\"On cover\">Printed.</note>"}},
      {"general note: a Tab in $a cuts it and labels the note",
       {{"500", "  $aText & more\tLabel"}},
       {"<note displayLabel=\"Label\">Text &amp; more</note>"}},
      {"other notes: every subfield but $u $6 $8, link first, then type",
       {{"504", "  $aBibliography:$bp. 10."},
        {"511", "0 $aCast:$uhttp://c"},
        {"518", "  $aRecorded live."},
        {"530", "  $aAlso available online.$uhttp://o$8x"}},
       {"<note>Bibliography: p. 10.</note>",
        "<note xlink:href=\"http://c\" type=\"performers\">Cast:</note>",
        "<note type=\"venue\">Recorded live.</note>", "<note xlink:href=\"http://o\">Also available online.</note>"}},
      {"the fields of their own sections give no note",
       {{"506", "  $aOpen."}, {"510", "4 $aCited."}, {"539", "  $aFixed."}, {"540", "  $aUse."}}, {}},
      {"a note of $u alone leaves an empty line", {{"555", "  $uhttp://f"}}, {""}},
      {"also available as: a note in form 1", {{"530", "  $aAlso available as microfilm."}},
       {"<note>Also available as microfilm.</note>"}},
      {"also available as: none in the profile", {{"530", "  $aAlso available as microfilm."}}, {}, 5},
      {"also available in print: a note in the profile too", {{"530", "  $aAlso available in print."}},
       {"<note>Also available in print.</note>"}, 5},
      {"statement of responsibility after every note, label after its Tab",
       {{"245", "10$aT /$cby A & B\tResponsibility"}, {"500", "  $aA note."}},
       {"<note>A note.</note>",
        "<note type=\"statement of responsibility\" displayLabel=\"Responsibility\">by A &amp; B</note>"}},
      {"the first $c of the first 245", {{"245", "10$aT /$cby A$cand B"}},
       {"<note type=\"statement of responsibility\">by A</note>"}},
  };
  // The two 530 cases with form 5 belong together: "Also available as" gives no line there while
  // "Also available in print" does, so the wording decides and not the tag alone.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NoteLines(Mods(c.fields, c.form)), c.want);
  }
}

// Whether 008/22 is read depends on the leader. With "nam" at positions 5 to 7 code c gives
// juvenile, but with "nas", "nem" or "npm" code j gives nothing. Blank and the fill character give
// nothing even for a book.
TEST_F(ModsTest, TargetAudienceCodeByFormat) {
  struct Case {
    const char* leader;
    char code;
    std::vector<std::string> want;
  };
  // The codes b and c both come out as this one term, as j does in the test above.
  const std::string kJuvenile = "<targetAudience authority=\"marctarget\">juvenile</targetAudience>";
  const Case kCases[] = {
      {"00000nam a2200000 a 4500", 'a', {"<targetAudience authority=\"marctarget\">preschool</targetAudience>"}},
      {"00000nam a2200000 a 4500", 'c', {kJuvenile}},
      {"00000nmm a2200000 a 4500", 'b', {kJuvenile}},
      {"00000ngm a2200000 a 4500", 'd', {"<targetAudience authority=\"marctarget\">adolescent</targetAudience>"}},
      {"00000njm a2200000 a 4500", 'e', {"<targetAudience authority=\"marctarget\">adult</targetAudience>"}},
      {"00000ncm a2200000 a 4500", 'f', {"<targetAudience authority=\"marctarget\">specialized</targetAudience>"}},
      {"00000nam a2200000 a 4500", 'g', {"<targetAudience authority=\"marctarget\">general</targetAudience>"}},
      {"00000nam a2200000 a 4500", ' ', {}},
      {"00000nam a2200000 a 4500", '|', {}},
      {"00000nas a2200000 a 4500", 'j', {}},
      {"00000nem a2200000 a 4500", 'j', {}},
      {"00000npm a2200000 a 4500", 'j', {}},
  };
  for (const auto& c : kCases) {
    // Several cases share a leader, so the trace needs the code as well to tell them apart.
    SCOPED_TRACE(std::string(c.leader) + " " + c.code);
    // Field008 is given a C string, so the single character needs a terminated string around it.
    // The parentheses matter: with braces this would be a string of two characters, the first of
    // them with the value 1.
    const std::string code(1, c.code);
    EXPECT_EQ(NoteLines(Mods({{"008", Field008({{22, code.c_str()}})}}, 1, c.leader)), c.want);
  }
}

// Writing the document cuts $c at its Tab for the note, and that cut must not reach the stored
// field.
TEST_F(ModsTest, StatementOfResponsibilityLeavesTheFieldWhole) {
  // The returned document is not needed here; the call is made for the record it leaves in
  // record_.
  Mods({{"245", "10$aT /$cby A\tlabel"}});
  // The subfield search names no field and relies on the one found here, hence assertions that end
  // the test when either search fails.
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  ASSERT_TRUE(record_.SfdFindFirst("c", ""));
  EXPECT_EQ(record_.SfdText(), "by A\tlabel");
}

}  // namespace
}  // namespace marc
