// MODS language elements and the physicalDescription element.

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

// Builds the line expected for one language. The code is inserted as given, so a caller has to
// pass it already escaped, as the last case of Languages does.
std::string Language(const std::string& code, const std::string& authority = "iso639-2b") {
  return "<language><languageTerm type=\"code\" authority=\"" + authority + "\">" + code +
         "</languageTerm></language>";
}

// Codes are cut from the subfield three characters at a time: "engfre" gives eng and fre, "engfr"
// gives eng and loses the rest, yet "it" standing alone is kept. By the same cut "en-US" becomes
// "en-". Once there is an 041, the 008 is not consulted, even when an 041 writes nothing.
TEST_F(ModsTest, Languages) {
  // In the short 008 the letters "fr" end up at 35 and 36, and the padding supplies the blank at
  // 37, hence the expected "fr " with its blank. In the last case the first two bytes are one
  // UTF-8 character, so the first code is that character with the ampersand and the less-than
  // sign. Cutting by bytes, or after escaping, would split it elsewhere.
  const testing::ModsCase kCases[] = {
      {"008/35-37 without 041", {{"008", Field008({{35, "eng"}})}}, {Language("eng")}},
      {"008/35-37 blank", {{"008", Field008({})}}, {}},
      {"008/35-37 with a fill character", {{"008", Field008({{35, "en|"}})}}, {}},
      {"a short 008 is padded with blanks by the record store",
       {{"008", "920219s1993    cau                 fr"}},
       {Language("fr ")}},
      {"codes run together, then $d, in subfield order; $b and $h not read",
       {{"008", Field008({{35, "fre"}})}, {"041", "1 $aengfre$bger$dita$hlat"}},
       {Language("eng"), Language("fre"), Language("ita")}},
      {"a rest of one or two characters dropped; a short code kept",
       {{"041", "0 $aengfr$dit"}},
       {Language("eng"), Language("it")}},
      {"rfc3066 from $2; any other $2 writes nothing, and 008 is not used",
       {{"008", Field008({{35, "eng"}})}, {"041", "07$aen-US$2rfc3066"}, {"041", "07$afra$2iso639-3"}},
       {Language("en-", "rfc3066")}},
      {"codes cut by characters before they are escaped",
       {{"041", "0 $a\xC3\xB8&<de>f"}},
       {Language("\xC3\xB8&amp;&lt;"), Language("de&gt;")}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The whole list is compared, so an empty expectation means that no language element may
    // appear.
    EXPECT_EQ(TopLevel(Mods(c.fields), "language"), c.want);
  }
}

// The cases need their own leader, since the record type at position 6 decides where the form is
// read: 008/23 for a book, 008/29 for a map. The map case fills both positions, a at 23 and b at
// 29, and only the microfiche of position 29 may appear.
TEST_F(ModsTest, PhysicalDescription) {
  struct Case {
    const char* name;
    const char* leader;
    std::vector<XmlTestField> fields;
    std::vector<std::string> want;
    // Form 1 unless a case says otherwise; the profile case gives 5 as its last member.
    int form = 1;
  };
  const char* kBook = "00000nam a2200000 a 4500";
  const char* kComputerFile = "00000nmm a2200000 a 4500";
  // Each 007 begins with its category, and the position of its last character matters: the a in
  // the first computer file case stands at 11, the p and a of the reformatting case at 13. The 007
  // beginning with h has its p at 13 too but gives no quality. For 300, each field gives an
  // extent, while the notes come from the first one alone: $n "scale//1:100" is split at the
  // slashes into type and text, and the second $n is ignored.
  const Case kCases[] = {
      {"book in print", kBook, {{"008", Field008({{23, "r"}})}},
       {"<form authority=\"marcform\">print</form>"}},
      {"book in braille; o and q give none", kBook, {{"008", Field008({{23, "f"}})}},
       {"<form authority=\"marcform\">braille</form>"}},
      {"book, 008/23 o", kBook, {{"008", Field008({{23, "o"}})}}, {}},
      {"map and visual material read 008/29", "00000nem a2200000 a 4500",
       {{"008", Field008({{23, "a"}, {29, "b"}})}},
       {"<form authority=\"marcform\">microfiche</form>"}},
      {"notated music: blank is print", "00000ncm a2200000 a 4500", {{"008", Field008({})}},
       {"<form authority=\"marcform\">print</form>"}},
      {"sound recording: blank is not print, braille is", "00000njm a2200000 a 4500",
       {{"008", Field008({{23, "f"}})}},
       {"<form authority=\"marcform\">braille</form>"}},
      {"sound recording, blank", "00000njm a2200000 a 4500", {{"008", Field008({})}}, {}},
      {"serial: no form from 008", "00000nas a2200000 a 4500", {{"008", Field008({{23, "r"}})}}, {}},
      {"computer file: digital origin, form, electronic", kComputerFile,
       {{"007", "co ||||||||a"}, {"007", "cr ||||||||b"}, {"008", Field008({{23, "s"}})}},
       {"<digitalOrigin>reformatted digital</digitalOrigin>", "<form authority=\"marcform\">electronic</form>",
        "<form authority=\"marcform\">electronic</form>"}},
      {"computer file: a short 007 or another category is no digital origin", kComputerFile,
       {{"007", "cr"}, {"007", "ta ||||||||a"}, {"008", Field008({{23, "o"}})}},
       {"<form authority=\"marcform\">electronic</form>"}},
      {"general material designation of 242, 245, 246 only", kBook,
       {{"240", "10$aU$hno"}, {"245", "10$aT$h[sound recording] :"}, {"246", "1 $aV$h[gmd & co]"}},
       {"<form authority=\"gmd\">[sound recording] :</form>", "<form authority=\"gmd\">[gmd &amp; co]</form>"}},
      {"profile: media type and origin after the gmd, before 256", kBook,
       {{"008", Field008({{23, "r"}})}, {"245", "10$aT$h[gmd]"}, {"256", "  $aComputer data."}},
       {"<form authority=\"marcform\">print</form>", "<form authority=\"gmd\">[gmd]</form>",
        "<internetMediaType>image</internetMediaType>", "<digitalOrigin>reformatted digital</digitalOrigin>",
        "<form>Computer data.</form>"},
       5},
      {"extent of each 300: Tab cuts, makes no label", kBook,
       {{"300", "  $a1 v. :$bill. ;$c26 cm.\tlabel$e1 map"}, {"300", "  $c30 cm."}},
       {"<extent>1 v. : ill. ; 26 cm. 1 map</extent>", "<extent>30 cm.</extent>"}},
      {"media types of 856 $q, reformatting quality of electronic 007s", kBook,
       {{"007", "cr ||||||||||p"}, {"007", "cr ||||||||||a"}, {"007", "hd ||||||||||p"},
        {"856", "40$uhttp://x$qtext/html"}, {"856", "40$qimage/jpeg"}},
       {"<internetMediaType>text/html</internetMediaType>", "<internetMediaType>image/jpeg</internetMediaType>",
        "<reformattingQuality>preservation</reformattingQuality>", "<reformattingQuality>access</reformattingQuality>"}},
      {"notes of the first 300", kBook,
       {{"300", "  $a1 v.$dfacets & more$nscale//1:100$nsecond//no"}, {"300", "  $a2 v.$dother"}},
       {"<extent>1 v.</extent>", "<extent>2 v.</extent>", "<note type=\"scale\">1:100</note>",
        "<note displayLabel=\"Physical facets\">facets &amp; more</note>"}},
      {"a note without // or with an empty half is not written", kBook,
       {{"300", "  $a1 v.$nno delimiter"}}, {"<extent>1 v.</extent>"}},
      {"a note type is escaped", kBook, {{"300", "  $n\"a\"&b//text"}},
       {"<note type=\"&quot;a&quot;&amp;b\">text</note>"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // An empty expectation says only that there are no children. Whether the element itself is
    // left out is checked in the next test.
    EXPECT_EQ(ChildLines(Mods(c.fields, c.form, c.leader), "physicalDescription"), c.want);
  }
}

// Checks the raw line ends and Tabs, which ChildLines does not show, and when the element is
// written at all.
TEST_F(ModsTest, PhysicalDescriptionLayoutAndAbsence) {
  const std::string document = Mods({{"300", "  $a1 v."}});
  EXPECT_NE(document.find("\r\n\t\t<physicalDescription>\r\n\t\t\t<extent>1 v.</extent>\r\n\t\t"
                          "</physicalDescription>\r\n"),
            std::string::npos);
  // A serial that gives no child gets no element; in the profile every
  // record gets one.
  const std::vector<XmlTestField> serial = {{"008", Field008({{23, "r"}})}, {"245", "00$aT"}};
  // The serial has an r at 008/23, which would give a book the form print, so this also shows that
  // the code is not read for serials.
  EXPECT_TRUE(TopLevel(Mods(serial, 1, "00000nas a2200000 a 4500"), "physicalDescription").empty());
  // The record is the same as above and only the form changes, so the element comes from the
  // profile and not from the fields.
  EXPECT_EQ(TopLevel(Mods(serial, 5, "00000nas a2200000 a 4500"), "physicalDescription").size(), 1U);
}

}  // namespace
}  // namespace marc
