// Forms 1, 3 and 5 of bibliographic records, MODS: the whole document, its
// titles and names, what the profile changes, and LC's
// MARC21slim2MODS3-7.xsl on our MARCXML of the same records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lc_comparison.h"
#include "xml_test_support.h"

namespace marc {
namespace {

using testing::ChildLines;
using testing::kBibLeader;
using testing::ModsTest;
using testing::TopLevel;
using testing::XmlTestField;

// Everything up to and including the mods start tag, byte for byte, with the blank before the
// first line end and CRLF line ends. It stops without a line break because each section that
// follows begins with its own CRLF and two tabs. EveryBibliographicFormatGetsMods also uses its
// length to cut the start off a document, so text that varies from record to record cannot go in
// here.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
    "<modsCollection xmlns:xlink=\"http://www.w3.org/1999/xlink\"\r\n"
    "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "     xmlns=\"http://www.loc.gov/mods/v3\"\r\n"
    "     xsi:schemaLocation=\"http://www.loc.gov/mods/v3 "
    "http://www.loc.gov/standards/mods/v3/mods-3-2.xsd\">\r\n"
    "\t<mods>";
// Begins with the line break that closes the last section, for the same reason that kHead ends
// without one. Nothing follows the final end tag, so a trailing CRLF in the output would fail the
// whole document comparisons.
const std::string kTail = "\r\n\t</mods>\r\n</modsCollection>";

// 008: entered 920219, single date 1993, California, juvenile, book in
// print, English.
const std::string k008 = "920219s1993    caua   j      000 0 eng  ";

// Data fields begin with their two indicators, blanks included, and $ marks a subfield; control
// fields such as 001 hold their text only. Three tests share this record and quote pieces of its
// output: the full text in WholeDocument, the four replaced pieces in
// ProfileChangesOnlyItsOwnPoints, and the 260 $b in CursorsAndRecordAreLeftAlone. A change to a
// field here has to be carried into all of them.
const std::vector<XmlTestField> kBook = {
    {"001", "rec1"},
    {"003", "DLC"},
    {"005", "20200101120000.0"},
    {"008", k008},
    {"040", "  $aDLC$beng"},
    {"100", "1 $aSandburg, Carl,$d1878-1967."},
    {"245", "10$aArithmetic /$cCarl Sandburg."},
    {"260", "  $aSan Diego :$bHarcourt,$cc1993."},
    {"300", "  $a1 v. :$bill. ;$c26 cm."},
    {"650", " 0$aArithmetic$vJuvenile poetry."},
};

// Pins the order of the sections as well as their text. The order is that of MODS output, not of
// the tags: the 245 title comes before the 100 name, while the statement of responsibility from
// the same 245 appears only after the target audience.
TEST_F(ModsTest, WholeDocument) {
  // Several values come from fixed positions of k008, counted from 0: 920219 at 0-5 is the
  // creation date, 1993 at 7-10 the date with encoding marc, cau at 15-17 the place code, the
  // blank at 23 the form print, and eng at 35-37 the language. The 260 $c gives a second
  // dateIssued, c1993., exactly as it stands. Closing punctuation stays throughout in this form,
  // as in Harcourt, and San Diego :.
  EXPECT_EQ(Mods(kBook),
            kHead +
                "\r\n\t\t<titleInfo><title>Arithmetic /</title></titleInfo>"
                "\r\n\t\t<name type=\"personal\"><role><roleTerm type=\"text\">Creator</roleTerm></role>"
                "<namePart>Sandburg, Carl,</namePart><namePart type=\"date\">1878-1967.</namePart></name>"
                "\r\n\t\t<typeOfResource>text</typeOfResource>"
                "\r\n\t\t<originInfo>"
                "\r\n\t\t\t<place><placeTerm type=\"code\" authority=\"marccountry\">cau</placeTerm></place>"
                "\r\n\t\t\t<place><placeTerm type=\"text\" authority=\"marccountry\">San Diego :</placeTerm></place>"
                "\r\n\t\t\t<publisher>Harcourt,</publisher>"
                "\r\n\t\t\t<dateIssued>c1993.</dateIssued>"
                "\r\n\t\t\t<dateIssued encoding=\"marc\">1993</dateIssued>"
                "\r\n\t\t\t<issuance>monographic</issuance>"
                "\r\n\t\t</originInfo>"
                "\r\n\t\t<language><languageTerm type=\"code\" authority=\"iso639-2b\">eng</languageTerm></language>"
                "\r\n\t\t<physicalDescription>"
                "\r\n\t\t\t<form authority=\"marcform\">print</form>"
                "\r\n\t\t\t<extent>1 v. : ill. ; 26 cm.</extent>"
                "\r\n\t\t</physicalDescription>"
                "\r\n\t\t<targetAudience authority=\"marctarget\">juvenile</targetAudience>"
                "\r\n\t\t<note type=\"statement of responsibility\">Carl Sandburg.</note>"
                "\r\n\t\t<subject authority=\"lcsh\"><topic>Arithmetic</topic><genre>Juvenile poetry.</genre></subject>"
                "\r\n\t\t<recordInfo>"
                "\r\n\t\t\t<recordContentSource authority=\"marcorg\">DLC</recordContentSource>"
                "\r\n\t\t\t<recordCreationDate encoding=\"marc\">920219</recordCreationDate>"
                "\r\n\t\t\t<recordChangeDate encoding=\"iso8601\">20200101120000.0</recordChangeDate>"
                "\r\n\t\t\t<recordIdentifier source=\"DLC\">rec1</recordIdentifier>"
                "\r\n\t\t\t<languageOfCataloging><languageTerm authority=\"iso639-2b\">eng</languageTerm>"
                "</languageOfCataloging>"
                "\r\n\t\t</recordInfo>" +
                kTail);
}

// Builds the expected profile document (form 5) by editing the form 1 output, so that everything
// not edited is required to stay equal. A change to the base form that shows up in both therefore
// needs no new text here, unless it touches one of the quoted pieces.
TEST_F(ModsTest, ProfileChangesOnlyItsOwnPoints) {
  const std::string form1 = Mods(kBook, 1);
  // Form 3 has no differences of its own for this record, so a plain comparison is enough.
  EXPECT_EQ(Mods(kBook, 3), form1);
  std::string want = form1;
  // Replaces the first occurrence only, so each search text has to be long enough to hit the right
  // element. The one for the date includes its encoding attribute and so passes over the first
  // dateIssued, c1993., which must stay without a keyDate.
  const auto change = [&want](const std::string& from, const std::string& to) {
    const auto at = want.find(from);
    // Guards the replace below, which would throw if given npos as its position. A fatal assertion
    // inside a lambda returns from the lambda only: the test is marked as failed, but the later
    // changes and the final comparison still run, so one missing piece can produce a second
    // failure at the end.
    ASSERT_NE(at, std::string::npos) << from;
    want.replace(at, from.size(), to);
  };
  // The slash goes together with the blank before it. Only the title is trimmed: the comma of
  // Harcourt, and the colon of San Diego : stay in form 5 too, since no change is made for them.
  change("<title>Arithmetic /</title>", "<title>Arithmetic</title>");
  // Only the start tag changes. The main entry keeps its role Creator in the profile, unlike an
  // added personal name, whose role becomes Contributor there.
  change("<name type=\"personal\">", "<name type=\"personal\" authority=\"naf\">");
  change("<dateIssued encoding=\"marc\">", "<dateIssued keyDate=\"yes\" encoding=\"marc\">");
  // This is an insertion, not a substitution: the replacement ends with the start tag that was
  // searched for. The two new elements stand between the form and the extent, each on a line of
  // its own with the same indent.
  change("<extent>",
         "<internetMediaType>image</internetMediaType>\r\n\t\t\t"
         "<digitalOrigin>reformatted digital</digitalOrigin>\r\n\t\t\t<extent>");
  // Compares the whole document, so a fifth difference between form 1 and form 5, wherever it is,
  // fails here.
  EXPECT_EQ(Mods(kBook, 5), want);
}

// Shows which parts depend on their source and which do not. Without 008 the place code, the
// language and the creation date are still written, but empty; without 003, 005 and 040 the source
// attribute, the change date, the content source and the language of cataloging are left out
// altogether. Physical description and target audience disappear as well.
TEST_F(ModsTest, RecordWithoutTitlesOrNamesHasTheFrameAndTheLaterSections) {
  // The 001 holds markup characters on purpose: the identifier has to come out escaped, or the
  // document would no longer be well formed.
  EXPECT_EQ(Mods({{"001", "<1>"}, {"500", "  $aA note."}}),
            kHead +
                "\r\n\t\t<typeOfResource>text</typeOfResource>"
                "\r\n\t\t<originInfo>"
                // No 008: the empty place code is still written.
                "\r\n\t\t\t<place><placeTerm type=\"code\" authority=\"marccountry\"></placeTerm></place>"
                "\r\n\t\t\t<issuance>monographic</issuance>"
                "\r\n\t\t</originInfo>"
                "\r\n\t\t<language><languageTerm type=\"code\" authority=\"iso639-2b\"></languageTerm></language>"
                "\r\n\t\t<note>A note.</note>"
                "\r\n\t\t<recordInfo>"
                "\r\n\t\t\t<recordCreationDate encoding=\"marc\"></recordCreationDate>"
                "\r\n\t\t\t<recordIdentifier>&lt;1&gt;</recordIdentifier>"
                "\r\n\t\t</recordInfo>" +
                kTail);
}

TEST_F(ModsTest, EveryBibliographicFormatGetsMods) {
  // The leaders differ only at positions 6 and 7, counted from 0: am, as, cm, em, gm, mm and pc.
  // Between them they cover text, serial, music, map, projected medium, computer file and mixed
  // material.
  for (const char* leader : {"00000nam a2200000 a 4500", "00000nas a2200000 a 4500",
                             "00000ncm a2200000 a 4500", "00000nem a2200000 a 4500",
                             "00000ngm a2200000 a 4500", "00000nmm a2200000 a 4500",
                             "00000npc a2200000 a 4500"}) {
    SCOPED_TRACE(leader);
    // Only the opening is compared, because the sections after it may differ with the format. If
    // the output is shorter than kHead or empty, substr returns what there is and the comparison
    // fails without an exception.
    EXPECT_EQ(Mods({{"245", "00$aT"}}, 1, leader).substr(0, kHead.size()), kHead);
  }
}

// Each row gives a label, the fields, the titleInfo elements wanted in order, and, where it ends
// in 5, the profile. The other rows leave the form to the default of the case type. A row holds
// only the fields it needs, so the rest of the document is ignored.
TEST_F(ModsTest, TitleInformation) {
  // The nonSort rows trace the second indicator. With 14 the first four characters, The and its
  // blank, are split off. With 13 the three characters of the Scandinavian article are split off
  // although they take four bytes in UTF-8, so a count of bytes would cut too early. The accented
  // E is stored decomposed, so letter, combining mark, l and blank make four, and the indicator
  // has to be 4 and not 3. The expected bytes show the n with tilde decomposed in the same way.
  const testing::ModsCase kCases[] = {
      {"article in nonSort, blank kept",
       {{"245", "14$aThe cat /$cby me."}},
       {"<titleInfo><nonSort>The </nonSort><title>cat /</title></titleInfo>"}},
      {"blank second indicator: no nonSort", {{"245", "1 $aThe cat"}}, {"<titleInfo><title>The cat</title></titleInfo>"}},
      {"nonSort counts characters",
       {{"245", "13$a\xC3\x98l ni\xC3\xB1o"}},
       {"<titleInfo><nonSort>\xC3\x98l </nonSort><title>nin\xCC\x83o</title></titleInfo>"}},
      {"nonSort counts a combining mark of a decomposed letter",
       {{"245", "14$a\xC3\x89l ni\xC3\xB1o"}},
       {"<titleInfo><nonSort>E\xCC\x81l </nonSort><title>nin\xCC\x83o</title></titleInfo>"}},
      {"profile trims a final slash and its blank",
       {{"245", "10$aArithmetic /$cCarl."}},
       {"<titleInfo><title>Arithmetic</title></titleInfo>"},
       5},
      {"profile trims the subtitle too, not the part name",
       {{"245", "10$aA :$bB /$pC /"}},
       {"<titleInfo><title>A</title><subTitle>B</subTitle><partName>C /</partName></titleInfo>"},
       5},
      {"title, subtitle, part number, part name in that order",
       {{"245", "10$aMain.$bsub$nNo. 1,$pPart one."}},
       {"<titleInfo><title>Main.</title><subTitle>sub</subTitle><partNumber>No. 1,</partNumber>"
        "<partName>Part one.</partName></titleInfo>"}},
      {"$h before $b in the title only",
       {{"245", "10$aMain$h[gmd] :$bsub"}},
       {"<titleInfo><title>Main [gmd] :</title><subTitle>sub</subTitle></titleInfo>"}},
      {"$h after $b in title and subtitle",
       {{"245", "10$aMain :$bsub$h[gmd]$nNo. 2"}},
       {"<titleInfo><title>Main : [gmd]</title><subTitle>sub [gmd]</subTitle><partNumber>No. 2</partNumber>"
        "</titleInfo>"}},
      {"each $n and $p gives its own part, with what follows it (the store puts $l last)",
       {{"245", "10$aT$nN1$pP1$lLat.$nN2"}},
       {"<titleInfo><title>T</title><partNumber>N1</partNumber><partName>P1</partName>"
        "<partNumber>N2 Lat.</partNumber></titleInfo>"}},
      {"246: translated, alternative, $i as label",
       {{"246", "31$aParallel"}, {"246", "3 $aOther"}, {"246", "1 $iCover title:$aOn cover"}},
       {"<titleInfo type=\"translated\"><title>Parallel</title></titleInfo>",
        "<titleInfo type=\"alternative\"><title>Other</title></titleInfo>",
        "<titleInfo type=\"alternative\" displayLabel=\"Cover title:\"><title>On cover</title></titleInfo>"}},
      {"label after a Tab in $a; the title ends at the Tab",
       {{"245", "00$aTitle\tSpine & back"}},
       {"<titleInfo displayLabel=\"Spine &amp; back\"><title>Title</title></titleInfo>"}},
      {"$i label is escaped and wins over a Tab label",
       {{"246", "1 $i\"A\" <b>$aT\tlabel"}},
       {"<titleInfo type=\"alternative\" displayLabel=\"&quot;A&quot; &lt;b&gt;\"><title>T</title></titleInfo>"}},
      {"types of the other title fields, in record order",
       {{"130", "0 $aUniform."},
        {"210", "0 $aAbbr."},
        {"240", "10$aUniform 2."},
        {"242", "00$aTranslated."},
        {"730", "0 $aAdded uniform."},
        {"740", "0 $aAdded title."}},
       {"<titleInfo type=\"uniform\"><title>Uniform.</title></titleInfo>",
        "<titleInfo type=\"abbreviated\"><title>Abbr.</title></titleInfo>",
        "<titleInfo type=\"uniform\"><title>Uniform 2.</title></titleInfo>",
        "<titleInfo type=\"translated\"><title>Translated.</title></titleInfo>",
        "<titleInfo type=\"uniform\"><title>Added uniform.</title></titleInfo>",
        "<titleInfo type=\"alternative\"><title>Added title.</title></titleInfo>"}},
      {"740 takes no nonSort; analytical 730 and 740 are related items",
       {{"245", "14$aThe one"}, {"730", "02$aAnalytic"}, {"740", "04$aThe other"}, {"740", "02$aAnalytic 2"}},
       {"<titleInfo><nonSort>The </nonSort><title>one</title></titleInfo>",
        "<titleInfo type=\"alternative\"><title>The other</title></titleInfo>"}},
      {"no usable text: no titleInfo", {{"245", "10$c"}, {"246", "1 $g"}}, {}},
  };
  // Each case builds a new record through Mods, so no field carries over from the row before.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Compares the whole list, so an extra, missing or reordered titleInfo fails, and an empty
    // list means that none may be written. That is how the analytical 730 and 740 are checked:
    // their titles belong to related items and must not turn up among the titles of the record
    // itself.
    EXPECT_EQ(TopLevel(Mods(c.fields, c.form), "titleInfo"), c.want);
  }
}

// The Tab splits the title from its display label in the XML only. Writing the XML must not cut
// the field in the record, or a later save would lose the label.
TEST_F(ModsTest, TitleFieldKeepsItsTabAndLabel) {
  // The returned XML is not needed here. The call matters because it loads the fields into record_
  // and writes the XML from them; the lines below then read the same record.
  Mods({{"245", "00$aTitle\tlabel"}});
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  // The field text comes back without indicators and begins with the subfield delimiter, which $
  // stood for in the input. The literal is split in two because the a after it is a hexadecimal
  // digit: written as one string, the escape would take it in and name a different character.
  EXPECT_EQ(record_.FldText(), "\x1F" "aTitle\tlabel");
}

// Covers where a name gets its role, which depends on tag, form and subfields. The text of $8
// wins; after it, a main entry is Creator in every form, and an added personal name takes its $e
// in forms 1 and 3 but Contributor in the profile. An added corporate name has no role unless $8
// gives one, and its $e becomes a further name part.
TEST_F(ModsTest, MainAndAddedNames) {
  // The row with names and titles wants text that runs on into the end tag of the related item,
  // because that tag follows the name on the same line. It also shows that such names carry the
  // authority naf, and the personal one the role Contributor, without the profile being asked for.
  // In the 720 rows the blank inside the start tag is part of the expected output when no
  // attribute follows it.
  const testing::ModsCase kCases[] = {
      {"main entries: Creator in every form",
       {{"100", "1 $aDoe, Jane,$d1950-"}, {"110", "2 $aBody."}, {"111", "2 $aMeeting"}},
       {"<name type=\"personal\"><role><roleTerm type=\"text\">Creator</roleTerm></role>"
        "<namePart>Doe, Jane,</namePart><namePart type=\"date\">1950-</namePart></name>",
        "<name type=\"corporate\"><role><roleTerm type=\"text\">Creator</roleTerm></role>"
        "<namePart>Body.</namePart></name>",
        "<name type=\"conference\"><role><roleTerm type=\"text\">Creator</roleTerm></role>"
        "<namePart>Meeting</namePart></name>"}},
      {"profile: authority naf",
       {{"100", "1 $aDoe"}},
       {"<name type=\"personal\" authority=\"naf\"><role><roleTerm type=\"text\">Creator</roleTerm></role>"
        "<namePart>Doe</namePart></name>"},
       5},
      {"added personal name: its $e in forms 1 and 3",
       {{"700", "1 $aRand, Ted,$eill."}},
       {"<name type=\"personal\"><role><roleTerm type=\"text\">ill.</roleTerm></role>"
        "<namePart>Rand, Ted,</namePart></name>"}},
      {"added personal name: Contributor in the profile",
       {{"700", "1 $aRand, Ted,$eill."}},
       {"<name type=\"personal\" authority=\"naf\"><role><roleTerm type=\"text\">Contributor</roleTerm></role>"
        "<namePart>Rand, Ted,</namePart></name>"},
       5},
      {"added corporate name: no role, $e a name part",
       {{"710", "2 $aBody.$eissuing body."}},
       {"<name type=\"corporate\"><namePart>Body.</namePart><namePart>issuing body.</namePart></name>"}},
      {"$8 is the role, before the default and $e",
       {{"100", "1 $aDoe$8<Author> & co$eignored"}, {"710", "2 $aBody$81\\c"}},
       {"<name type=\"personal\"><role><roleTerm type=\"text\">&lt;Author&gt; &amp; co</roleTerm></role>"
        "<namePart>Doe</namePart></name>",
        "<name type=\"corporate\"><role><roleTerm type=\"text\">1\\c</roleTerm></role><namePart>Body</namePart></name>"}},
      {"a name with a title is a related item, its name on a line of its own",
       {{"700", "1 $aDoe$tWorks."}, {"711", "2 $aMeet$tT"}},
       {"<name type=\"personal\" authority=\"naf\"><role><roleTerm type=\"text\">Contributor</roleTerm></role>"
        "<namePart>Doe</namePart></name></relatedItem>",
        "<name type=\"conference\" authority=\"naf\"><namePart>Meet</namePart></name></relatedItem>"}},
      {"720: personal only with first indicator 1; the start tag keeps its blank",
       {{"720", "1 $aOne"}, {"720", "2 $aTwo"}},
       {"<name type=\"personal\"><namePart>One</namePart></name>", "<name ><namePart>Two</namePart></name>"}},
      {"720 in the profile: only the authority",
       {{"720", "2 $aTwo"}},
       {"<name authority=\"naf\"><role><roleTerm type=\"text\">Contributor</roleTerm></role>"
        "<namePart>Two</namePart></name>"},
       5},
      {"no $a: no name", {{"100", "1 $dx"}, {"700", "1 $eauthor"}}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // As with the titles, the list must match in number and order. The row without any $a wants an
    // empty list: a date or a role alone does not make a name.
    EXPECT_EQ(TopLevel(Mods(c.fields, c.form), "name"), c.want);
  }
}

// A caller may be in the middle of walking through the fields when it asks for the XML. The field
// cursor, the subfield cursor and the record itself therefore have to be the same after the call
// as before it, in each of the three forms.
TEST_F(ModsTest, CursorsAndRecordAreLeftAlone) {
  Load(kBibLeader, kBook);
  // Taken before the first XML is written and never refreshed, so a change made by one form would
  // also show in the rounds after it.
  const std::string before = record_.MarcRecordOut();
  for (const int form : {1, 3, 5}) {
    // Both cursors are set again in every round, so a form is tested from a known place even if
    // the one before it moved them. The field has to be found first, since the subfield search
    // works within the current field.
    ASSERT_TRUE(record_.FldFindFirst("260", ""));
    ASSERT_TRUE(record_.SfdFindFirst("b", ""));
    // Only the side effects count here, so the result is dropped.
    record_.XMLRecordOut(form);
    EXPECT_EQ(record_.FldTag(), "260");
    EXPECT_EQ(record_.SfdText(), "Harcourt,");
    // Comes after the two cursor checks, so that writing the record out cannot influence what they
    // see.
    EXPECT_EQ(record_.MarcRecordOut(), before);
  }
}

// A find may carry a text to match, and that text belongs to the caller's search. If the XML
// writer's own searches picked it up, fields that do not contain it, here 245, 655 and 856, could
// drop out of the output.
TEST_F(ModsTest, CallersFindWithATextChangesNothing) {
  const std::vector<XmlTestField> fields = {{"245", "10$aT"}, {"650", " 0$aArithmetic"}, {"655", " 0$aPoetry"},
                                            {"856", "40$uhttp://x"}};
  // This text is compared with an explicit form 1 below, so the test relies on Mods using form 1
  // when no form is given.
  const std::string plain = Mods(fields);
  // The capitals are deliberate: the field holds Arithmetic, so the find must ignore case to
  // succeed. The search runs on the record that Mods has just loaded, and it is still in force
  // when the XML is written again.
  ASSERT_TRUE(record_.FldFindFirst("650", "ARITHMETIC"));
  EXPECT_EQ(record_.XMLRecordOut(1), plain);
  // The output alone could be right while the caller's place was lost, so the cursor is checked as
  // well.
  EXPECT_EQ(record_.FldTag(), "650");
}

// LC's MODS 3.7 stylesheet; every difference between its elements and ours
// is one of these, for the reason given. A new difference fails the test.
using testing::Relation;
using testing::Side;
// A row names the side that has the odd value, the element or element@attribute, a relation, its
// argument and the reason. The argument depends on the relation: element names, a literal value,
// or tags, with several separated by blanks. One difference often needs two rows: Harcourt, on our
// side and Harcourt on LC's are each unmatched. An element that only one side writes needs rows
// for its attributes too, as with placeTerm and placeTerm@type for a repeated 260 $a. Choose the
// narrowest relation that fits, since a kAny row accepts whatever value appears.
const testing::Explanation kModsExplanations[] = {
    // Punctuation and the subfields taken.
    {Side::kOurs, "title", Relation::kWordsWithinOther, "title",
     "the Part keeps closing punctuation and takes $h $d $k $l $m $o $r into a title"},
    {Side::kLc, "title", Relation::kWordsInOther, "title", "LC chops closing punctuation"},
    {Side::kOurs, "subTitle", Relation::kWordsWithinOther, "subTitle", "the Part keeps closing punctuation"},
    {Side::kLc, "subTitle", Relation::kWordsInOther, "subTitle", "LC chops closing punctuation"},
    {Side::kOurs, "partNumber", Relation::kWordsWithinOther, "partNumber",
     "the Part keeps punctuation and runs a part to the next $n or $p"},
    {Side::kLc, "partNumber", Relation::kWordsInOther, "partNumber", "LC chops punctuation"},
    {Side::kLc, "partNumber", Relation::kWordsWithinAllOther, "partNumber title",
     "LC joins each $n of a name and title with what follows; the Part gives each $n alone and the rest "
     "to the title"},
    {Side::kOurs, "partName", Relation::kWordsWithinOther, "partName",
     "the Part keeps punctuation and runs a part to the next $n or $p"},
    {Side::kLc, "partName", Relation::kWordsInOther, "partName", "LC chops punctuation"},
    {Side::kLc, "partName", Relation::kWordsWithinAllOther, "partName",
     "LC joins the $p of a subject title; the Part gives each $p its own part"},
    {Side::kOurs, "partName", Relation::kFromTags, "130 240 730",
     "LC writes the first $p of a uniform title only"},
    {Side::kOurs, "namePart", Relation::kWordsWithinOther, "namePart",
     "the Part keeps closing punctuation and joins $a $q"},
    {Side::kLc, "namePart", Relation::kWordsInOther, "namePart", "LC chops closing punctuation"},
    {Side::kOurs, "placeTerm", Relation::kWordsWithinOther, "placeTerm", "the Part keeps closing punctuation"},
    {Side::kLc, "placeTerm", Relation::kWordsInOther, "placeTerm", "LC chops closing punctuation"},
    {Side::kLc, "placeTerm", Relation::kFromTags, "260", "LC writes every 260 $a; the Part the first"},
    {Side::kLc, "placeTerm@type", Relation::kLiteral, "text", "LC writes every 260 $a; the Part the first"},
    {Side::kOurs, "placeTerm@authority", Relation::kLiteral, "marccountry",
     "the Part gives a place text the authority marccountry"},
    {Side::kOurs, "publisher", Relation::kWordsWithinOther, "publisher", "the Part keeps closing punctuation"},
    {Side::kLc, "publisher", Relation::kWordsInOther, "publisher", "LC chops closing punctuation"},
    {Side::kLc, "publisher", Relation::kFromTags, "260", "LC writes every 260 $b; the Part the first"},
    {Side::kOurs, "dateIssued", Relation::kWordsWithinOther, "dateIssued", "the Part keeps closing punctuation"},
    {Side::kLc, "dateIssued", Relation::kWordsInOther, "dateIssued", "LC chops closing punctuation"},
    {Side::kOurs, "topic", Relation::kWordsWithinOther, "topic", "the Part keeps closing punctuation"},
    {Side::kLc, "topic", Relation::kWordsInOther, "topic", "LC chops closing punctuation"},
    {Side::kOurs, "geographic", Relation::kWordsWithinOther, "geographic", "the Part keeps closing punctuation"},
    {Side::kLc, "geographic", Relation::kWordsInOther, "geographic", "LC chops closing punctuation"},
    {Side::kOurs, "temporal", Relation::kWordsWithinOther, "temporal", "the Part keeps closing punctuation"},
    {Side::kLc, "temporal", Relation::kWordsInOther, "temporal", "LC chops closing punctuation"},
    {Side::kOurs, "genre", Relation::kWordsWithinOther, "genre",
     "the Part keeps closing punctuation and joins 655 subdivisions with \" - \""},
    {Side::kLc, "genre", Relation::kWordsInOther, "genre", "LC chops closing punctuation"},
    {Side::kOurs, "genre", Relation::kSameLetters, "genre", "the Part joins 655 subdivisions with \" - \""},
    {Side::kLc, "genre", Relation::kSameLetters, "genre", "LC joins 655 subdivisions with \"-\""},
    {Side::kLc, "genre", Relation::kLiteral, "government publication",
     "LC writes the government publication of 008/28; the Part does not"},
    {Side::kLc, "genre@authority", Relation::kLiteral, "marcgt",
     "LC writes the government publication of 008/28; the Part does not"},

    // Names and roles.
    {Side::kOurs, "roleTerm", Relation::kLiteral, "Creator", "the Part gives a main entry the role Creator"},
    {Side::kOurs, "roleTerm", Relation::kLiteral, "Contributor",
     "the Part gives the name of a related item without $e the role Contributor"},
    {Side::kOurs, "roleTerm", Relation::kWordsWithinOther, "roleTerm", "the Part keeps the punctuation of $e"},
    {Side::kLc, "roleTerm", Relation::kWordsInOther, "roleTerm namePart",
     "LC chops the punctuation of $e and writes $4 as a role code"},
    {Side::kOurs, "roleTerm@type", Relation::kLiteral, "text", "the Part gives main entries and $e text roles"},
    {Side::kOurs, "roleTerm", Relation::kFromTags, "630",
     "the Part writes the relator code of a subject title, in a name of its own; LC does not"},
    {Side::kOurs, "roleTerm@type", Relation::kLiteral, "code",
     "the Part writes the relator code of a subject title, and of a personal name whose first indicator is 2; "
     "LC does not"},
    {Side::kLc, "roleTerm@type", Relation::kLiteral, "code", "LC writes $4 as a role code"},
    {Side::kLc, "roleTerm@authority", Relation::kLiteral, "marcrelator", "LC writes $4 as a role code"},
    {Side::kOurs, "name@authority", Relation::kLiteral, "naf",
     "the Part gives the names of related items the authority naf"},
    {Side::kOurs, "namePart", Relation::kFromTags, "100 700",
     "LC writes no personal name whose first indicator is 2; the Part does"},
    {Side::kOurs, "namePart@type", Relation::kLiteral, "date",
     "LC writes no personal name whose first indicator is 2; the Part does"},
    {Side::kOurs, "name@type", Relation::kLiteral, "personal",
     "LC writes no personal name whose first indicator is 2; the Part does"},
    {Side::kOurs, "roleTerm", Relation::kFromTags, "100 700",
     "LC writes no personal name whose first indicator is 2; the Part does"},
    {Side::kLc, "title", Relation::kFromTags, "600 610 611",
     "LC writes the title of a name and title subject; the Part writes no $t there"},
    {Side::kLc, "titleInfo@type", Relation::kLiteral, "alternative",
     "LC writes an analytical 740 as a title as well; the Part as a related item only"},
    {Side::kOurs, "relatedItem@type", Relation::kLiteral, "constituent",
     "the Part types a name and title added entry as a constituent; LC leaves it untyped"},
    {Side::kLc, "relatedItem@type", Relation::kLiteral, "series",
     "the Part writes a 490 title with its part number untyped"},

    // Type of resource, genre, language and physical description.
    {Side::kOurs, "genre", Relation::kLiteral, "catalog",
     "the Part writes every nature of contents of 008/24-27; LC the first"},
    {Side::kOurs, "genre@authority", Relation::kLiteral, "marcgt",
     "the Part writes every nature of contents of 008/24-27; LC the first"},
    {Side::kOurs, "languageTerm", Relation::kFromTags, "041", "the Part takes 041 $a $d $e"},
    {Side::kOurs, "languageTerm@type", Relation::kLiteral, "code", "the Part writes every code of 041 $a $d $e"},
    {Side::kOurs, "languageTerm@authority", Relation::kLiteral, "iso639-2b",
     "the Part writes every code of 041 $a $d $e"},
    {Side::kLc, "languageTerm", Relation::kFromTags, "008 041",
     "LC writes 008/35-37 beside 041 and the other 041 codes with their object parts"},
    {Side::kLc, "languageTerm@type", Relation::kLiteral, "code", "LC writes the other 041 codes"},
    {Side::kLc, "languageTerm@authority", Relation::kLiteral, "iso639-2b", "LC writes the other 041 codes"},
    {Side::kOurs, "form", Relation::kWordsWithinOther, "form", "the Part writes the 245 $h whole"},
    {Side::kLc, "form", Relation::kWordsInOther, "form", "LC chops the brackets of a 245 $h"},
    {Side::kOurs, "form", Relation::kLiteral, "print", "the Part reads a blank 008/23 of a computer file as print"},
    {Side::kOurs, "form@authority", Relation::kLiteral, "marcform",
     "the Part reads a blank 008/23 of a computer file as print"},
    {Side::kLc, "form", Relation::kRecordHasTag, "007",
     "LC writes the category and material designation of a 007 as forms; the Part does not"},
    {Side::kLc, "form@authority", Relation::kLiteral, "marccategory", "LC writes 007 forms"},
    {Side::kLc, "form@authority", Relation::kLiteral, "marcsmd", "LC writes 007 forms"},

    // Origin of continuing resources.
    {Side::kOurs, "issuance", Relation::kLiteral, "continuing", "the MODS 3.2 term"},
    {Side::kLc, "issuance", Relation::kLiteral, "serial", "the MODS 3.7 term"},
    {Side::kLc, "frequency", Relation::kWordsInOther, "frequency",
     "LC writes the frequency of 008/18 beside that of 310"},
    {Side::kLc, "frequency@authority", Relation::kLiteral, "marcfrequency",
     "LC writes the frequency of 008/18 beside that of 310"},
    {Side::kLc, "form", Relation::kLiteral, "print",
     "LC writes the form of item of a continuing resource; the Part does not"},
    {Side::kLc, "form@authority", Relation::kLiteral, "marcform",
     "LC writes the form of item of a continuing resource; the Part does not"},

    // Maps, 880 fields and hosts, in the built records.
    {Side::kOurs, "coordinates", Relation::kFromTags, "034", "LC writes no coordinates of 034"},
    {Side::kOurs, "coordinates", Relation::kLiteral, "",
     "the Part writes an empty coordinates element beside the scale of 255"},
    {Side::kOurs, "partNumber", Relation::kFromTags, "773", "the Part writes 773 $g as a part number too"},
    {Side::kLc, "number", Relation::kLiteral, "", "LC reads 773 $q as volume:issue<page and leaves parts empty"},
    {Side::kLc, "start", Relation::kLiteral, "", "LC reads 773 $q as volume:issue<page and leaves parts empty"},
    {Side::kLc, "title", Relation::kRecordHasTag, "880", "LC writes 880 fields beside their pairs; the Part none"},
    {Side::kLc, "name@type", Relation::kRecordHasTag, "880", "LC writes 880 fields beside their pairs; the Part none"},
    {Side::kLc, "namePart", Relation::kRecordHasTag, "880", "LC writes 880 fields beside their pairs; the Part none"},
    {Side::kLc, "namePart@type", Relation::kRecordHasTag, "880",
     "LC writes 880 fields beside their pairs; the Part none"},
    {Side::kLc, "note", Relation::kRecordHasTag, "880", "LC writes 880 fields beside their pairs; the Part none"},
    {Side::kLc, "placeTerm", Relation::kRecordHasTag, "880", "LC writes 880 fields beside their pairs; the Part none"},
    {Side::kLc, "placeTerm@type", Relation::kRecordHasTag, "880",
     "LC writes 880 fields beside their pairs; the Part none"},
    {Side::kLc, "publisher", Relation::kRecordHasTag, "880", "LC writes 880 fields beside their pairs; the Part none"},
    {Side::kLc, "issuance", Relation::kRecordHasTag, "880", "LC writes 880 fields beside their pairs; the Part none"},

    // Classification, notes, identifiers and record information.
    {Side::kOurs, "classification", Relation::kWordsWithinAllOther, "classification",
     "the Part joins every $a and $b of a class number field"},
    {Side::kLc, "classification", Relation::kWordsInOther, "classification",
     "LC writes a classification for each $a"},
    {Side::kLc, "classification@authority", Relation::kLiteral, "lcc", "LC writes a classification for each $a"},
    {Side::kOurs, "classification", Relation::kFromTags, "086",
     "LC's template for 086 looks for the field below the field and finds none"},
    {Side::kOurs, "classification@authority", Relation::kLiteral, "sudocs",
     "LC's template for 086 looks for the field below the field and finds none"},
    {Side::kLc, "note@type", Relation::kAny, "", "LC types the notes by tag; the Part types 511 and 518 only"},
    {Side::kLc, "note", Relation::kFromTags, "362", "LC writes the 362 designation as a note; the Part does not"},
    {Side::kLc, "identifier", Relation::kFromTags, "760 762 765 767 770 772 773 774 775 776 777 780 785 786 787",
     "LC writes every $w of a linking entry; the Part the first when it holds the institution's code"},
    {Side::kLc, "identifier@type", Relation::kLiteral, "local",
     "LC writes every $w of a linking entry; the Part the first when it holds the institution's code"},
    {Side::kLc, "identifier", Relation::kFromTags, "022", "LC writes 022 $y as an invalid ISSN; the Part $z only"},
    {Side::kLc, "identifier@type", Relation::kLiteral, "issn",
     "LC writes 022 $y as an invalid ISSN; the Part $z only"},
    {Side::kLc, "recordContentSource", Relation::kLiteral, "", "LC writes a 040 without $a as an empty source"},
    {Side::kLc, "recordContentSource@authority", Relation::kLiteral, "marcorg",
     "LC writes a 040 without $a as an empty source"},
    {Side::kLc, "identifier", Relation::kFromTags, "024 035",
     "LC writes a UPC (024 first indicator 1) and the OCLC number of 035; the Part neither"},
    {Side::kLc, "identifier@type", Relation::kLiteral, "upc", "LC writes a UPC; the Part none"},
    {Side::kLc, "identifier@type", Relation::kLiteral, "oclc", "LC writes the OCLC number of 035"},
    {Side::kLc, "descriptionStandard", Relation::kAny, "", "LC writes the description standard of leader/18"},
    {Side::kLc, "recordOrigin", Relation::kAny, "", "LC's own stamp"},
};

// Runs the sample records through both our writer and LC's stylesheet and lets the table above
// account for what differs. Only form 1 is compared.
TEST_F(ModsTest, DiffersFromLcsStylesheetOnlyAsExplained) {
  const auto dir = testing::LcStylesheetDir();
  // A machine without the stylesheets or the command reports the test as skipped, not failed, and
  // GTEST_SKIP leaves the test at once. A run without failures therefore does not prove that the
  // comparison took place.
  if (dir.empty() || !testing::HaveCommand("xsltproc")) GTEST_SKIP() << "LC's stylesheets or xsltproc missing";
  int records = 0;
  for (const auto& [file, raw] : testing::FixtureRecords()) {
    record_.SetMarcRecordIn(raw);
    // Records of format A and records for which form 1 gives no XML have nothing to compare. They
    // are passed over before the counter, so they do not help to reach the minimum below.
    if (record_.MarcRecordFormat() == "A" || record_.XMLRecordOut(1).empty()) continue;
    // Names the file and, where there is one, the 001 of the record, since a file may hold many.
    // The find has to come first because FldText reads the field it stops at. The parentheses are
    // needed as well: + binds more tightly than the conditional operator.
    SCOPED_TRACE(file + " " + (record_.FldFindFirst("001", "") ? record_.FldText() : std::string()));
    // The differences come back as text and are compared with an empty string, so a failure prints
    // them directly. The loop goes on after a failure, and one run lists the problems of all
    // records.
    EXPECT_EQ(testing::UnexplainedDifferences(record_, 1, dir / "MARC21slim2MODS3-7.xsl", kModsExplanations),
              "");
    ++records;
  }
  // Without this floor the test would pass when no samples are found, because the loop would never
  // run. It also catches a change that makes the writer return nothing for many records, which the
  // loop would skip silently.
  EXPECT_GE(records, 75);
}

// The samples hold no map, no 880 and few links; these records, built in
// code, stand in for them.
TEST_F(ModsTest, BuiltRecordsDifferFromLcsStylesheetOnlyAsExplained) {
  const auto dir = testing::LcStylesheetDir();
  if (dir.empty() || !testing::HaveCommand("xsltproc")) GTEST_SKIP() << "LC's stylesheets or xsltproc missing";
  // The map brings 034 and 255 for the coordinates rows of the table. In the second record $6 ties
  // each field to its 880 by tag and number, 880-01 in the 100 and 100-01 in the 880, so both ends
  // have to be edited together. The third has a $h in brackets, a 007, a blank 008/23 that our
  // side reads as print, and a 773 whose $g and $q feed the rows for partNumber, number and start.
  const std::pair<const char*, std::vector<XmlTestField>> kRecords[] = {
      {"00000cem a2200000 a 4500",
       {{"001", "map1"},
        {"007", "aj canzn"},
        {"008", "850101s1985    meu      a  f  0   eng d"},
        {"034", "1 $aa$b24000$dW0700000$eW0690000$fN0450000$gN0440000"},
        {"043", "  $an-us-me"},
        {"052", "  $a3734$bP6"},
        {"110", "1 $aGeological Survey (U.S.)"},
        {"245", "10$aPortland quadrangle, Maine /$cmapped by the Geological Survey."},
        {"255", "  $aScale 1:24,000 ;$bpolyconic proj.$c(W 70 00--W 69 00/N 45 00--N 44 00)."},
        {"260", "  $aReston, Va. :$bThe Survey,$c1985."},
        {"300", "  $a1 map :$bcol. ;$c58 x 46 cm."},
        {"490", "0 $a7.5 minute series (topographic)"},
        {"500", "  $aRelief shown by contours."},
        {"651", " 0$aPortland (Me.)$vMaps, Topographic."},
        {"752", "  $aUnited States$bMaine$dPortland"}}},
      {"00000cam a2200000 a 4500",
       {{"001", "cyr1"},
        {"008", "990101s1999    ru            000 0 rus d"},
        {"066", "  $c(N"},
        {"100", "1 $6880-01$aTolstoy, Leo,$d1828-1910."},
        {"245", "10$6880-02$aVoina i mir /$cL. Tolstoi."},
        {"260", "  $6880-03$aMoskva :$bNauka,$c1999."},
        {"300", "  $a2 v. ;$c22 cm."},
        {"880", "1 $6100-01/(N$aÐ¢Ð¾Ð»ÑÑÐ¾Ð¹, ÐÐµÐ²,$d1828-1910."},
        {"880", "10$6245-02/(N$aÐÐ¾Ð¹Ð½Ð° Ð¸ Ð¼Ð¸Ñ /"
                "$cÐ. Ð¢Ð¾Ð»ÑÑÐ¾Ð¹."},
        {"880", "  $6260-03/(N$aÐÐ¾ÑÐºÐ²Ð° :$bÐÐ°ÑÐºÐ°,"
                "$c1999."}}},
      {"00000cmm a2200000 a 4500",
       {{"001", "web1"},
        {"007", "cr cn |||||||"},
        {"008", "020101c20029999dcu        s f0   eng d"},
        {"245", "00$aWhite House$h[electronic resource]."},
        {"256", "  $aComputer data."},
        {"260", "  $aWashington :$bWhite House,$c2002-"},
        {"520", "  $aThe President's site.$uhttp://www.whitehouse.gov/about"},
        {"538", "  $aMode of access: World Wide Web."},
        {"773", "0 $tUnited States government web sites$gv. 1$q1:2"},
        {"856", "40$uhttp://www.whitehouse.gov/$qtext/html"}}},
  };
  // The records are fixed in the code, so unlike the samples they need neither a format check nor
  // a minimum count.
  for (const auto& [leader, fields] : kRecords) {
    Load(leader, fields);
    // Labels the record with the text of its first field, which works because each list begins
    // with its 001. A new record should keep that order, or failures will carry a misleading
    // label.
    SCOPED_TRACE(fields.front().body);
    // Uses the same table as the sample records. A row that looks unnecessary in one of the two
    // tests may be needed by the other, so run both before removing it.
    EXPECT_EQ(testing::UnexplainedDifferences(record_, 1, dir / "MARC21slim2MODS3-7.xsl", kModsExplanations),
              "");
  }
}

}  // namespace
}  // namespace marc
