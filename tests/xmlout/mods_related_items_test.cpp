// MODS related items: series, constituent works, the original, linking
// entries and related media types.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "xml_test_support.h"

namespace marc {
namespace {

using testing::ModsTest;
using testing::XmlTestField;

// The related items of the document, as written: from the first item break
// before a relatedItem up to the locations or the record information (the
// records here have no identifiers or access conditions). "|" stands for an
// item break.
std::string RelatedItems(const std::string& document) {
  // The item break is part of the search, so only a relatedItem at two Tabs is found. The break
  // also stays in the result, which is why each expected text begins with "|".
  const auto start = document.find("\r\n\t\t<relatedItem");
  if (start == std::string::npos) return {};
  // A search that fails returns npos, the largest value of its type, so the minimum picks
  // whichever section is present, or the earlier of the two. Were both absent, substr would stop
  // at the end of the document.
  const auto end = std::min(document.find("\r\n\t\t<location>", start), document.find("\r\n\t\t<recordInfo>", start));
  std::string items = document.substr(start, end - start);
  // The four characters replaced are the carriage return, the line feed and two Tabs. The search
  // can go on from the same place, because the "|" now there cannot match again. A line at three
  // Tabs would show as "|" followed by a Tab and so would not pass for an item.
  for (auto at = items.find("\r\n\t\t"); at != std::string::npos; at = items.find("\r\n\t\t", at)) {
    items.replace(at, 4, "|");
  }
  return items;
}

// The items are compared as one text, not as lines, so that blanks inside tags, the order of
// elements and the breaks between them all count. An item of a 700, 710, 711, 800 or 810 has one
// break inside it, before the name; in the other cases here an item stays on one line.
TEST_F(ModsTest, RelatedItems) {
  struct Case {
    const char* name;
    std::vector<XmlTestField> fields;
    // The empty string means that the fields give no related item.
    const char* want;
  };
  // The 490 with $aA$v1$aB shows how titles and numbers pair up: A takes the 1 and its item has no
  // type, while B, as the last title, has no number and is the series. In the 710 the leading role
  // comes from $4, so "isb" is used there and again as the code, and "issuer" from $e becomes a
  // namePart. A 700 or 800 without either falls back to Contributor; a 711 or 810 gets no leading
  // role. The second indicator 2 makes a 730, a 740 or an 856 with $q an item.
  const Case kCases[] = {
      {"440: form D1, part number after the title, two blanks before the type",
       {{"440", " 0$aSeries ;$v12$xISSN"}},
       "|<relatedItem  type=\"series\"><titleInfo><title>Series ;</title><partNumber>12</partNumber></titleInfo>"
       "</relatedItem>"},
      {"440 paired with an 880: the title from the $a after the link",
       {{"440", " 0$6880-03$aSeries ;$v12"}},
       "|<relatedItem  type=\"series\"><titleInfo><title>Series ;</title><partNumber>12</partNumber></titleInfo>"
       "</relatedItem>"},
      {"440 led by its links", {{"440", " 0$83\\p$6880-03$aSeries"}},
       "|<relatedItem  type=\"series\"><titleInfo><title>Series</title></titleInfo></relatedItem>"},
      {"440 of links alone", {{"440", " 0$6880-03"}},
       "|<relatedItem  type=\"series\"><titleInfo></titleInfo></relatedItem>"},
      {"440 without $a and $v: still an item", {{"440", " 0$xISSN"}},
       "|<relatedItem  type=\"series\"><titleInfo></titleInfo></relatedItem>"},
      {"490 traced: nothing", {{"490", "1 $aSeries"}}, ""},
      {"490 untraced: $a with its $v untyped, the last title a series",
       {{"490", "0 $aA$v1$aB"}},
       "|<relatedItem><titleInfo><title>A</title><partNumber>1</partNumber></titleInfo></relatedItem>"
       "|<relatedItem  type=\"series\"><titleInfo><title>B</title></titleInfo></relatedItem>"},
      {"490: a title followed by a title", {{"490", "0 $aA$aB"}},
       "|<relatedItem><titleInfo><title>A</title></titleInfo></relatedItem>"
       "|<relatedItem  type=\"series\"><titleInfo><title>B</title></titleInfo></relatedItem>"},
      {"534: title information, name with its part, origin, identifiers",
       {{"534", "  $pOriginal:$tTitle$aAuthor$cPlace : Pub$bEd.$xISSN$zISBN"}},
       "|<relatedItem type=\"original\"><titleInfo><title>Title</title></titleInfo><name><namePart>Author"
       "</namePart></name><originInfo><publisher>Place : Pub"
       "</publisher><edition>Ed.</edition></originInfo><identifier type=\"issn\">ISSN</identifier>"
       "<identifier type=\"isbn\">ISBN</identifier></relatedItem>"},
      {"700 without $t: nothing", {{"700", "1 $aDoe"}}, ""},
      {"700 with $t: title information, then the name on a line of its own",
       {{"700", "12$aDoe, Jane.$tWorks.$nNo. 1.$pSelections."}},
       "|<relatedItem type=\"constituent\"><titleInfo><title>Works.</title><partNumber>No. 1.</partNumber>"
       "<partName>Selections.</partName></titleInfo>|<name type=\"personal\" authority=\"naf\"><role>"
       "<roleTerm type=\"text\">Contributor</roleTerm></role><namePart>Doe, Jane.</namePart></name></relatedItem>"},
      {"700: the role of $e", {{"700", "12$aDoe.$eed.$tWorks."}},
       "|<relatedItem type=\"constituent\"><titleInfo><title>Works.</title></titleInfo>|<name type=\"personal\" "
       "authority=\"naf\"><role><roleTerm type=\"text\">ed.</roleTerm></role><namePart>Doe.</namePart></name>"
       "</relatedItem>"},
      {"710: $4 after $e", {{"710", "22$aBody.$eissuer$4isb$tReport."}},
       "|<relatedItem type=\"constituent\"><titleInfo><title>Report.</title></titleInfo>|<name type=\"corporate\" "
       "authority=\"naf\"><role><roleTerm type=\"text\">isb</roleTerm></role><namePart>Body.</namePart>"
       "<namePart>issuer</namePart><role><roleTerm type=\"code\">isb</roleTerm></role></name></relatedItem>"},
      {"711 without $4: no role", {{"711", "22$aMeeting$tProceedings."}},
       "|<relatedItem type=\"constituent\"><titleInfo><title>Proceedings.</title></titleInfo>|<name "
       "type=\"conference\" authority=\"naf\"><namePart>Meeting</namePart></name></relatedItem>"},
      {"730 analytical: the title and its parts in title information, then the form and the ISSN",
       {{"730", "02$aWork.$nPart 1.$hSound recording.$xISSN"}},
       "|<relatedItem type=\"constituent\"><titleInfo><title>Work.</title><partNumber>Part 1.</partNumber>"
       "</titleInfo><physicalDescription><form>Sound recording.</form></physicalDescription>"
       "<identifier type=\"issn\">ISSN</identifier></relatedItem>"},
      {"730 and 740 otherwise: titles only", {{"730", "0 $aWork."}, {"740", "0 $aOther."}}, ""},
      {"740 analytical: the form after the title information", {{"740", "02$aTitle.$nPart.$hgmd"}},
       "|<relatedItem type=\"constituent\"><titleInfo><title>Title.</title><partNumber>Part.</partNumber>"
       "</titleInfo><physicalDescription><form>gmd</form></physicalDescription></relatedItem>"},
      {"740 of a form alone", {{"740", "02$hgmd"}},
       "|<relatedItem type=\"constituent\"><physicalDescription><form>gmd</form></physicalDescription>"
       "</relatedItem>"},
      {"800: part number after the title",
       {{"800", "1 $aDoe.$tSeries ;$v3."}},
       "|<relatedItem type=\"series\"><titleInfo><title>Series ;</title><partNumber>3.</partNumber></titleInfo>"
       "|<name type=\"personal\" authority=\"naf\"><role><roleTerm type=\"text\">Contributor</roleTerm></role>"
       "<namePart>Doe.</namePart></name></relatedItem>"},
      {"810 without $t: the part number alone",
       {{"810", "2 $aBody.$v4"}},
       "|<relatedItem type=\"series\"><titleInfo><partNumber>4</partNumber></titleInfo>|<name type=\"corporate\" "
       "authority=\"naf\"><namePart>Body.</namePart></name></relatedItem>"},
      {"830: form D4, the ISSN after the titleInfo",
       {{"830", " 0$aSeries.$pSub.$v2$xISSN"}},
       "|<relatedItem  type=\"series\"><titleInfo><title>Series.</title><partNumber>2</partNumber>"
       "<partName>Sub.</partName></titleInfo><identifier type=\"issn\">ISSN</identifier></relatedItem>"},
      {"830 of an ISSN alone: the titleInfo stays", {{"830", " 0$xISSN"}},
       "|<relatedItem  type=\"series\"><titleInfo></titleInfo><identifier type=\"issn\">ISSN</identifier>"
       "</relatedItem>"},
      {"856 with second indicator 2 and $q", {{"856", "42$uhttp://x$qimage/gif"}, {"856", "40$qtext/html"}},
       "|<relatedItem><physicalDescription><internetMediaType>image/gif</internetMediaType>"
       "</physicalDescription></relatedItem>"},
      {"510 and 761 and 778: nothing", {{"510", "4 $aCited."}, {"761", "0 $tT"}, {"778", "0 $tT"}}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The form is left at the default of Mods, as RelatedItemsAreTheSameInEveryForm covers the
    // profile.
    EXPECT_EQ(RelatedItems(Mods(c.fields)), c.want);
  }
}

// A field whose tag holds a letter is held (its MARCXML shows it) but is no
// related item, though "76A" lies between 760 and 787 as text.
TEST_F(ModsTest, TagsWithLettersAreNoRelatedItems) {
  // The 785 is the control: it is a proper linking entry in the same record, so the writer must
  // pass over the three others and still reach it.
  const std::string document =
      Mods({{"76A", "0 $tLinked"}, {"80A", "1 $aDoe.$tSeries"}, {"82z", " 0$aSeries."}, {"785", "00$tLater"}});
  // Comparing the complete text, rather than searching for the 785, is what proves that the other
  // three tags gave nothing.
  EXPECT_EQ(RelatedItems(document),
            "|<relatedItem type=\"succeeding\"><titleInfo ><title>Later</title></titleInfo></relatedItem>");
  // This reads the record that the call of Mods above left in record_, so it has to come after
  // that call.
  const std::string marcxml = record_.XMLRecordOut(0);
  for (const char* tag : {"76A", "80A", "82z"}) {
    // Without this check the test would also pass if the fields had been refused when the record
    // was built, and would then say nothing about the related items.
    EXPECT_NE(marcxml.find(std::string("<marc:datafield tag=\"") + tag + "\""), std::string::npos) << tag;
  }
}

// A field paired with an 880 begins with its $6 (and may have a $8): no
// title or part is lost to it, in the related items or in any other title.
TEST_F(ModsTest, TitlesBeginPastLeadingLinks) {
  // One field per case is enough here, and the expected text is only a fragment of the document.
  struct Case {
    const char* name;
    XmlTestField field;
    const char* want;
  };
  // In "$6880-01" the code is 6 and the data "880-01", so $6 is the first subfield, and code that
  // expects $a or $t in first place would miss the title. The fragments run from the title
  // straight into the part, so a part that lands in another titleInfo, or a title left empty, does
  // not match. The 700, 773 and 800 take their title from $t, the 534 too, the others from $a.
  const Case kCases[] = {
      {"440", {"440", " 0$6880-01$83\\p$aSeries ;$v2"}, "<title>Series ;</title><partNumber>2</partNumber>"},
      {"490", {"490", "0 $6880-01$aSeries ;$v2"}, "<title>Series ;</title><partNumber>2</partNumber>"},
      {"534", {"534", "  $6880-01$pOriginal:$tSeries"}, "<title>Series</title>"},
      {"700", {"700", "12$6880-01$aDoe.$tSeries.$nNo. 2"}, "<title>Series.</title><partNumber>No. 2</partNumber>"},
      {"730", {"730", "02$6880-01$aSeries.$nNo. 2"}, "<title>Series.</title><partNumber>No. 2</partNumber>"},
      {"740", {"740", "02$6880-01$aSeries.$nNo. 2"}, "<title>Series.</title><partNumber>No. 2</partNumber>"},
      {"773", {"773", "0 $6880-01$tSeries$gNo. 2"}, "<title>Series</title><partNumber>No. 2</partNumber>"},
      {"800", {"800", "1 $6880-01$aDoe.$tSeries ;$v2"}, "<title>Series ;</title><partNumber>2</partNumber>"},
      {"830", {"830", " 0$6880-01$aSeries ;$v2"}, "<title>Series ;</title><partNumber>2</partNumber>"},
      {"245", {"245", "10$6880-01$aSeries.$nNo. 2"}, "<title>Series.</title><partNumber>No. 2</partNumber>"},
      {"130", {"130", "0 $6880-01$aSeries.$pPart"}, "<title>Series.</title><partName>Part</partName>"},
      {"630", {"630", "00$6880-01$aSeries.$pPart"}, "<title>Series.</title><partName>Part</partName>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string document = Mods({c.field});
    // The whole document is searched, not just the related items, because 245, 130 and 630 write
    // their titles in other sections.
    EXPECT_NE(document.find(c.want), std::string::npos) << document;
  }
}

// Covers the fields from 760 to 787. The blank in the opening tag of a plain titleInfo is part of
// the expected output, as is the empty titleInfo that remains when a field has no title.
TEST_F(ModsTest, LinkingEntries) {
  struct Case {
    const char* name;
    std::vector<XmlTestField> fields;
    const char* want;
    // The institution's code that $w is compared with. It is empty for the cases that have no $w.
    const char* nuc = "";
  };
  // In the host case $q "12:3:4:5:6" is split at its first three colons into the levels 12, 3 and
  // 4, and the rest, "5:6", is the start of the extent; "7" alone gives level 1 only. $g is
  // written twice, as part number and as part text. For $9 the value begins right after the
  // scheme, so its colon stays: "hdl:1/2" gives ":1/2". The scheme may also stand further in, as
  // in "urn:doi:10.2/y", but then no item break comes before the identifier.
  const Case kCases[] = {
      {"relation, label of $i, name, title, origin, notes and identifiers",
       {{"780", "00$iContinues:$aBody.$tOld title$dPlace : Pub$bEd.$hv.$nNote & c$x1234-5678$z0123456789"}},
       "|<relatedItem type=\"preceding\" displayLabel=\"Continues:\"><name><namePart>Body.</namePart><role>"
       "<roleTerm type=\"text\">creator</roleTerm></role></name><titleInfo ><title>Old title</title></titleInfo>"
       "<originInfo><publisher>Place : Pub</publisher><edition>Ed.</edition></originInfo><physicalDescription>"
       "<extent>v.</extent></physicalDescription><note>Note &amp; c</note><identifier type=\"issn\">1234-5678"
       "</identifier><identifier type=\"isbn\">0123456789</identifier></relatedItem>"},
      {"abbreviated and uniform titles one after the other, none within another; $g a part number",
       {{"776", "08$tT$pAbbr.$sUniform$gv. 1"}},
       "|<relatedItem type=\"otherFormat\"><titleInfo type=\"abbreviated\"><title>T</title><title>Abbr.</title>"
       "</titleInfo><titleInfo type=\"uniform\"><title>Uniform</title></titleInfo><titleInfo ><partNumber>v. 1"
       "</partNumber></titleInfo></relatedItem>"},
      {"a uniform title without a part number: no plain title information",
       {{"776", "08$tT$sUniform"}},
       "|<relatedItem type=\"otherFormat\"><titleInfo type=\"uniform\"><title>T</title><title>Uniform</title>"
       "</titleInfo></relatedItem>"},
      {"775: place code and language", {{"775", "0 $tT$fxx$efre"}},
       "|<relatedItem type=\"otherVersion\"><titleInfo ><title>T</title></titleInfo><originInfo><place>"
       "<placeTerm type=\"code\">xx</placeTerm></place></originInfo><language><languageTerm type=\"code\" "
       "authority=\"iso639-2b\">fre</languageTerm></language></relatedItem>"},
      {"786: temporal subject; 760: other identifier",
       {{"760", "0 $tSeries$oo1"}, {"786", "0 $tSource$j1900"}},
       "|<relatedItem type=\"series\"><titleInfo ><title>Series</title></titleInfo><identifier>o1</identifier>"
       "</relatedItem>|<relatedItem type=\"original\"><titleInfo ><title>Source</title></titleInfo><subject>"
       "<temporal encoding=\"iso8601\">1900</temporal></subject></relatedItem>"},
      {"765: no type", {{"765", "0 $tOriginal"}},
       "|<relatedItem><titleInfo ><title>Original</title></titleInfo></relatedItem>"},
      {"$w holding the institution's code: a local identifier, empty titleInfo kept",
       {{"770", "0 $w(DLC)123"}},
       "|<relatedItem type=\"constituent\"><titleInfo ></titleInfo><identifier type=\"local\">(DLC)123</identifier>"
       "</relatedItem>",
       "DLC"},
      {"$w without the institution's code: no identifier", {{"770", "0 $w(OCoLC)123"}},
       "|<relatedItem type=\"constituent\"><titleInfo ></titleInfo></relatedItem>", "DLC"},
      {"host: label of $3, part text, levels of $q, handle",
       {{"773", "0 $3Part 1$tHost$gv. 2 (1990)$q12:3:4:5:6$9hdl:1/2"}},
       "|<relatedItem type=\"host\" displayLabel=\"Part 1\"><titleInfo ><title>Host</title><partNumber>v. 2 (1990)"
       "</partNumber></titleInfo><identifier type=\"hdl\">:1/2</identifier><part><text>v. 2 (1990)</text></part>"
       "<part><detail level=\"1\"><number>12</number></detail><detail level=\"2\"><number>3</number></detail>"
       "<detail level=\"3\"><number>4</number></detail><extent><start>5:6</start></extent></part></relatedItem>"},
      {"host without $3 and $i: the Tab of $t ends the title, no label",
       {{"773", "0 $tHost\tlabel$q7"}},
       "|<relatedItem type=\"host\"><titleInfo ><title>Host</title></titleInfo><part><detail level=\"1\">"
       "<number>7</number></detail></part></relatedItem>"},
      {"host: a DOI on a line of its own; other texts unknown",
       {{"773", "0 $tA$9doi:10.1/x"}, {"773", "0 $tB$9urn:doi:10.2/y"}, {"773", "0 $tC$9<x>"}},
       "|<relatedItem type=\"host\"><titleInfo ><title>A</title></titleInfo>|<identifier type=\"doi\">:10.1/x"
       "</identifier></relatedItem>|<relatedItem type=\"host\"><titleInfo ><title>B</title></titleInfo>"
       "<identifier type=\"doi\">:10.2/y</identifier></relatedItem>|<relatedItem type=\"host\"><titleInfo ><title>C"
       "</title></titleInfo><identifier type=\"unknown\">&lt;x&gt;</identifier></relatedItem>"},
  };
  // The 776 cases show where $t goes. With $p it joins the abbreviated title, and the uniform
  // title holds $s alone; without $p it moves into the uniform title. A plain titleInfo is added
  // only for the part number of $g.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Set before Mods, since the code is compared while the document is written. It is set for
    // each case, the empty ones included, so that DLC from one case cannot carry over into the
    // next.
    record_.SetNuc(c.nuc);
    EXPECT_EQ(RelatedItems(Mods(c.fields)), c.want);
  }
}

// The form changes other sections, such as the notes and the physical description, but must leave
// the related items alone.
TEST_F(ModsTest, RelatedItemsAreTheSameInEveryForm) {
  // The fields take different routes to an item: a 490 split by titles, a 700 with its name on a
  // separate line, a host with a part text, and a series added entry.
  const std::vector<XmlTestField> fields = {
      {"490", "0 $aA$v1"}, {"700", "12$aDoe.$tWorks."}, {"773", "0 $tHost$gv. 1"}, {"830", " 0$aSeries."}};
  // Kept as a string of its own, so the second call of Mods below cannot change what it is
  // compared with.
  const std::string form1 = RelatedItems(Mods(fields, 1));
  // Two empty texts would be equal as well, so the comparison below means something only once form
  // 1 is known to give items.
  EXPECT_NE(form1, "");
  EXPECT_EQ(RelatedItems(Mods(fields, 5)), form1);
}

}  // namespace
}  // namespace marc
