// Forms 1, 3 and 5 of authority records, MADS: the document, the heading
// kinds, related headings, variants, identifiers and record information, and
// LC's MARC21slim2MADS.xsl on our MARCXML of the same records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lc_comparison.h"
#include "xml_test_support.h"

namespace marc {
namespace {

using testing::kAuthLeader;
using testing::XmlFormTest;
using testing::XmlTestField;

// Ends at the mads start tag with no line break after it, so each expected piece that follows
// begins with its own \r\n. The blank before the first \r\n is part of the text compared.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
    "<madsCollection xmlns:xlink=\"http://www.w3.org/1999/xlink\"\r\n"
    "     xmlns=\"http://www.loc.gov/mads/v2\"\r\n"
    "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "     xsi:schemaLocation=\"http://www.loc.gov/mads/v2 http://www.loc.gov/standards/mads/mads.xsd\">\r\n"
    "\t<mads>";
// Besides closing the expected document, its length is used in MadsRecordInformation to cut the
// end off a document, so it must match the written ending to the character.
const std::string kTail = "\r\n\t</mads>\r\n</madsCollection>";

// 008/11 "a" (LC subject headings), created 000906.
const std::string k008 = "000906n| acannaabn          |n aba      ";

using Mads = XmlFormTest;

// The output follows its own order, not that of the fields: the 500 and 710 come out as related
// headings before the 400's variant, then the 856 address, the 010 number and the record
// information. $w at the start of its value picks the type, "a" giving earlier and "d" acronym.
// The 700 has second indicator 4 and is not written, while the 710 has 0 and gets authority lcsh.
TEST_F(Mads, WholeDocument) {
  Load(kAuthLeader, {{"001", "n  00015403"},
                     {"003", "DLC"},
                     {"005", "20010915063228.0"},
                     {"008", k008},
                     {"010", "  $an  00015403"},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"100", "1 $aWatson, George,$d1900-"},
                     {"400", "1 $aWatson, G.$wd"},
                     {"500", "1 $aWatson, Jane$wa"},
                     {"700", "14$aNot written"},
                     {"710", "20$aWatson Company"},
                     {"856", "40$uhttp://x.org/?id=1&a=2$zInfo"}});
  // One comparison of the whole text, so blanks and line breaks count too: a linking heading keeps
  // the blank in "<related >" where a type would stand, the url follows the variant's end tag
  // without a line break, and the & of the address becomes &amp;.
  EXPECT_EQ(record_.XMLRecordOut(1),
            kHead +
                "\r\n\t\t<authority>"
                "\r\n<name type=\"personal\" authority=\"naf\"><namePart>Watson, George,</namePart>"
                "<namePart type=\"date\">1900-</namePart></name>"
                "\r\n\t\t</authority>"
                "\r\n\t\t<related type=\"earlier\">"
                "\r\n<name type=\"personal\"><namePart>Watson, Jane</namePart></name>"
                "\r\n\t\t</related>"
                "\r\n\t\t<related >"
                "\r\n<name type=\"corporate\" authority=\"lcsh\"><namePart>Watson Company</namePart></name>"
                "\r\n\t\t</related>"
                "\r\n\t\t<variant type=\"acronym\">"
                "\r\n<name type=\"personal\"><namePart>Watson, G.</namePart></name>"
                "\r\n\t\t</variant>"
                "\t\t\t<url displayLabel=\"Info\">http://x.org/?id=1&amp;a=2</url>"
                "\r\n\t\t\t<identifier type=\"lccn\">n  00015403</identifier>"
                "\r\n\t\t<recordInfo>"
                "\r\n\t\t\t<recordContentSource authority=\"marcorg\">DLC</recordContentSource>"
                "\r\n\t\t\t<recordCreationDate encoding=\"marc\">000906</recordCreationDate>"
                "\r\n\t\t\t<recordChangeDate encoding=\"iso8601\">20010915063228.0</recordChangeDate>"
                "\r\n\t\t\t<recordIdentifier source=\"DLC\">n  00015403</recordIdentifier>"
                "\r\n\t\t\t<languageOfCataloging><languageTerm authority=\"iso639-2b\">eng</languageTerm>"
                "</languageOfCataloging>"
                "\r\n\t\t</recordInfo>" +
                kTail);
}

// The content of the authority element, "" when there is none.
std::string AuthorityContent(const std::string& document) {
  // The line break belongs to the searched text, so the content returned starts at the heading
  // element itself.
  const auto start = document.find("<authority>\r\n");
  if (start == std::string::npos) return {};
  const auto end = document.find("\r\n\t\t</authority>", start);
  // 13 is the length of "<authority>" (11) and the \r\n behind it (2). With "<topic></topic>" as
  // content and start 0, end is 28 and the length 28 - 0 - 13 = 15, exactly that element. The line
  // break and tabs before the end tag stay out.
  return document.substr(start + 13, end - start - 13);
}

// Adds to the shared form fixture a way to see one heading alone, without the rest of the
// document.
class MadsHeadings : public XmlFormTest {
 protected:
  // Body is the field as the tests write it: two indicator characters, then subfields each opened
  // by $. The 008 defaults to the one with "a" at position 11, on which the naf and lcsh values in
  // the table below rest.
  std::string Heading(const std::string& tag, const std::string& body,
                      const std::string& f008 = k008) {
    // The record has nothing but 001, 008 and the field under test, so no 040 or 550 can sway the
    // authority value.
    Load(kAuthLeader, {{"001", "1"}, {"008", f008}, {tag, body}});
    return AuthorityContent(record_.XMLRecordOut(1));
  }
};

// Each row compares the entire content of the authority element, so an element too many, a changed
// order or a lost punctuation mark fails as surely as a wrong text.
TEST_F(MadsHeadings, HeadingKinds) {
  // One heading field and the exact markup expected of it; name only labels the row in a failure
  // message.
  struct Case {
    const char* name;
    const char* tag;
    const char* body;
    const char* want;
  };
  // With this 008 the names and the uniform title get naf and the other main headings lcsh; the
  // elements made from subdivisions carry no authority. Subdivisions come out by kind, not in
  // field order: $z Left Bank stands before $y 1900 in the 151, yet the temporal element is
  // written first. In the 111, $n, $d and $c all run into the name part, while the part number
  // stops before $c: "(1st : 1980 :". In the 100 with $t, $n and $p go to the title and not to the
  // name.
  const Case kCases[] = {
      {"surname first, plain name part", "100", "1 $aDoe, Jane,$cDr.$d1950-",
       "<name type=\"personal\" authority=\"naf\"><namePart>Doe, Jane,</namePart>"
       "<namePart type=\"termsOfAddress\">Dr.</namePart><namePart type=\"date\">1950-</namePart></name>"},
      {"forename", "100", "0 $aJane,$bII,$cQueen$qJ.",
       "<name type=\"personal\" authority=\"naf\"><namePart type=\"given\">Jane, J.</namePart>"
       "<namePart type=\"termsOfAddress\">II, Queen</namePart></name>"},
      {"family name", "100", "3 $aDoe family.",
       "<name type=\"personal\" authority=\"naf\"><namePart type=\"family\">Doe family.</namePart></name>"},
      {"no name subfield still a name, with an empty name part", "100", "1 $eauthor.",
       "<name type=\"personal\" authority=\"naf\"><namePart></namePart></name>"},
      {"each $b its own part", "110", "2 $aA.$bB.$bC.",
       "<name type=\"corporate\" authority=\"naf\"><namePart>A.</namePart><namePart>B.</namePart>"
       "<namePart>C.</namePart></name>"},
      {"corporate $n written twice", "110", "2 $aBody.$bMeeting$n(2nd :$d1990)",
       "<name type=\"corporate\" authority=\"naf\"><namePart>Body.</namePart><namePart>Meeting</namePart>"
       "<namePart>(2nd : 1990)</namePart></name><titleInfo><partNumber>(2nd : 1990)</partNumber></titleInfo>"},
      {"meeting", "111", "2 $aConference$n(1st :$d1980 :$cParis)",
       "<name type=\"conference\" authority=\"naf\"><namePart>Conference (1st : 1980 : Paris)</namePart></name>"
       "<titleInfo><partNumber>(1st : 1980 :</partNumber></titleInfo>"},
      {"name and title", "100", "1 $aDoe, Jane.$tWorks.$nNo. 1,$pSelections.",
       "<name type=\"personal\" authority=\"naf\"><namePart>Doe, Jane.</namePart></name>"
       "<titleInfo><title>Works.</title><partNumber>No. 1,</partNumber><partName>Selections.</partName>"
       "</titleInfo>"},
      {"uniform title: the authority on the title information", "130", " 0$aBible.$pN.T.$lLatin.",
       "<titleInfo authority=\"naf\"><title>Bible.</title><partName>N.T. Latin.</partName></titleInfo>"},
      {"chronological term", "148", "  $a1900-1999$xHistory",
       "<temporal authority=\"lcsh\">1900-1999</temporal><topic>History</topic>"},
      {"topical term, every $v before every $x", "150", "  $aCats$xBehavior$vJuvenile literature",
       "<topic authority=\"lcsh\">Cats</topic><genre>Juvenile literature</genre><topic>Behavior</topic>"},
      {"geographic with authority", "151", "  $aParis (France)$aCity$zLeft Bank$y1900",
       "<geographic authority=\"lcsh\">Paris (France) City</geographic><temporal>1900</temporal>"
       "<geographic>Left Bank</geographic>"},
      {"geographic without $a keeps only subdivisions", "151", "  $xHistory",
       "<topic>History</topic>"},
      {"genre", "155", "  $aDrama$vEarly works",
       "<genre authority=\"lcsh\">Drama</genre><genre>Early works</genre>"},
      {"180: the subdivisions are the heading", "180", "  $xInventory control$y1990", "<topic>Inventory control</topic>"
       "<temporal>1990</temporal>"},
      {"181", "181", "  $zEngland", "<geographic>England</geographic>"},
      {"182", "182", "  $y20th century", "<temporal>20th century</temporal>"},
      {"185", "185", "  $vJuvenile literature", "<genre>Juvenile literature</genre>"},
      {"185 without subdivisions: an empty genre", "185", "  $6880-01", "<genre></genre>"},
      {"heading without text: the empty element of its kind", "150", "  $6880-01", "<topic></topic>"},
      {"heading of no kind: an empty topic", "162", "  $aViolin", "<topic></topic>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A non-fatal check, so one failing row does not hide the results of those after it.
    EXPECT_EQ(Heading(c.tag, c.body), c.want);
  }
}

// A MADS record holds an authority element whatever its headings: without
// a 1XX field it holds an empty topic.
TEST_F(MadsHeadings, RecordWithoutAHeadingStillHasAnAuthority) {
  // The 450 is a see-from tracing and must turn into a variant, not be taken for the missing
  // heading.
  Load(kAuthLeader, {{"001", "1"}, {"008", k008}, {"450", "  $aFelines"}});
  const std::string document = record_.XMLRecordOut(1);
  // The searched text runs unbroken from the mads start tag to the variant, which pins both the
  // place of the empty heading and that its topic has no authority attribute, although the 008
  // code is "a".
  EXPECT_NE(document.find("\r\n\t<mads>\r\n\t\t<authority>\r\n<topic></topic>\r\n\t\t</authority>"
                          "\r\n\t\t<variant type=\"other\">"),
            std::string::npos)
      << document;
}

// The code at 008/11 decides first. With "a", a name heading is naf unless it has a subdivision or
// the record has a 550, and then it is lcsh, as a topical heading is. With "c" it is mesh. With
// the other code tried here, the value comes from the first 040 $f, so gnd wins over second.
TEST_F(MadsHeadings, AuthorityOfTheMainHeading) {
  struct Case {
    const char* name;
    // What the record holds besides its 001, the 008 included, since the code in it is part of the
    // case.
    std::vector<XmlTestField> fields;
    const char* want;
  };
  // Counted from 0, position 11 is the character after "000906n| ac": "c" here and "z" in the next
  // string. Both otherwise equal k008, so only that code can change the result.
  const std::string k008c = "000906n| accnnaabn          |n aba      ";
  const std::string k008z = "000906n| acznnaabn          |n aba      ";
  const Case kCases[] = {
      {"LC name heading", {{"008", k008}, {"100", "1 $aDoe, Jane"}}, "naf"},
      {"with a subdivision", {{"008", k008}, {"100", "1 $aDoe, Jane$xCriticism"}}, "lcsh"},
      {"record with a 550", {{"008", k008}, {"151", "  $aParis"}, {"550", "  $aCities"}}, "lcsh"},
      {"topical heading", {{"008", k008}, {"150", "  $aCats"}}, "lcsh"},
      {"MeSH", {{"008", k008c}, {"100", "1 $aDoe, Jane"}}, "mesh"},
      {"other code: the 040 $f", {{"008", k008z}, {"040", "  $aXX$fgnd$fsecond"}, {"100", "1 $aDoe"}}, "gnd"},
      {"other code, no 040 $f", {{"008", k008z}, {"100", "1 $aDoe"}}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<XmlTestField> fields = {{"001", "1"}};
    // Appended behind the 001 in the order of the row, which keeps the record's fields in the
    // order the case lists them.
    fields.insert(fields.end(), c.fields.begin(), c.fields.end());
    Load(kAuthLeader, fields);
    const std::string content = AuthorityContent(record_.XMLRecordOut(1));
    // The closing > is part of the searched text, so the authority must be the last attribute of
    // its start tag: naf gives authority="naf"> with a blank before it.
    const std::string attribute = *c.want == '\0' ? ">" : std::string(" authority=\"") + c.want + "\">";
    EXPECT_NE(content.find(attribute), std::string::npos) << content;
  }
}

// The lines of the document between the authority element (or the mads
// start) and the record information.
std::string Middle(const std::string& document) {
  auto start = document.find("</authority>");
  // Steps over the tag found, 12 characters for "</authority>" and 6 for "<mads>", so the result
  // begins with the line break or tabs of whatever follows.
  start = start == std::string::npos ? document.find("<mads>") + 6 : start + 12;
  // Relies on the document holding a recordInfo element after start. When that follows the
  // authority directly, the result is empty, which is how a test states that nothing was written
  // between them.
  return document.substr(start, document.find("\r\n\t\t<recordInfo>") - start);
}

// $w gives the type of a 5XX: n equivalent, g broader, h narrower, r other; the 450 without $w
// becomes a variant of type other. For a 7XX the second indicator names the source: 7 takes it
// from $2 (ram) and 6 means rvm. Fields that must leave no trace stand among them: the subdivision
// tracings 480, 485 and 580, the 748 and 785, a 700 with indicator 4, and a 710 with 7 but no $2.
TEST_F(XmlFormTest, MadsRelatedAndVariants) {
  Load(kAuthLeader, {{"001", "1"},
                     {"008", k008},
                     {"150", "  $aCats"},
                     {"450", "  $aFelines"},
                     {"480", "  $xHistory"},
                     {"485", "  $vJuvenile"},
                     {"500", "1 $aDoe$wn"},
                     {"550", "  $aAnimals$wg"},
                     {"550", "  $aKittens$wh"},
                     {"550", "  $aPets$wr"},
                     {"580", "  $xPets"},
                     {"700", "04$aNot written"},
                     {"710", "27$aNo source"},
                     {"748", "00$a1900"},
                     {"750", "07$aChats$2ram"},
                     {"751", "06$aParis"},
                     {"785", "00$aNot written"}});
  // Equality over the whole stretch is what proves those fields absent. It also fixes the order:
  // 5XX, then 7XX, then the 4XX, although the 450 comes before them in the record.
  EXPECT_EQ(Middle(record_.XMLRecordOut(1)),
            "\r\n\t\t<related type=\"equivalent\">\r\n<name type=\"personal\"><namePart>Doe</namePart></name>"
            "\r\n\t\t</related>"
            "\r\n\t\t<related type=\"broader\">\r\n<topic>Animals</topic>\r\n\t\t</related>"
            "\r\n\t\t<related type=\"narrower\">\r\n<topic>Kittens</topic>\r\n\t\t</related>"
            "\r\n\t\t<related type=\"other\">\r\n<topic>Pets</topic>\r\n\t\t</related>"
            "\r\n\t\t<related >\r\n<topic authority=\"ram\">Chats</topic>\r\n\t\t</related>"
            "\r\n\t\t<related >\r\n<geographic authority=\"rvm\">Paris</geographic>\r\n\t\t</related>"
            "\r\n\t\t<variant type=\"other\">\r\n<topic>Felines</topic>\r\n\t\t</variant>");
}

// The rows have no tracings or linking fields, so all that can stand between the authority and the
// record information comes from the 856 and number fields.
TEST_F(XmlFormTest, MadsElectronicLocationsAndIdentifiers) {
  struct Case {
    const char* name;
    std::vector<XmlTestField> fields;
    const char* want;
  };
  // A 010 shuts out the NLM number by being there at all: with only $z in it nothing is written,
  // even though a (DNLM) 035 follows. Without a 010, the 035 with another prefix is passed over,
  // the first (DNLM) one is taken with its prefix, and the second is ignored. Cancelled $z numbers
  // and the 024 give no identifier.
  const Case kCases[] = {
      {"856 label from $3 without $z; none without $u",
       {{"856", "40$3Finding aid$uhttp://x.org/a"}, {"856", "40$zNo address"}},
       "\t\t\t<url displayLabel=\"Finding aid\">http://x.org/a</url>"},
      {"LCCN, then ISBN and ISSN in record order",
       {{"010", "  $an 123$zold"}, {"020", "  $a0152038655"}, {"022", "  $a1234-5678"}, {"024", "  $ax"}},
       "\r\n\t\t\t<identifier type=\"lccn\">n 123</identifier>"
       "\r\n\t\t\t<identifier type=\"isbn\">0152038655</identifier>"
       "\r\n\t\t\t<identifier type=\"issn\">1234-5678</identifier>"},
      {"no 010: the first NLM number",
       {{"035", "  $a(OCoLC)1"}, {"035", "  $a(DNLM)123$zx"}, {"035", "  $a(DNLM)456"}},
       "\r\n\t\t\t<identifier type=\"dnlm\">(DNLM)123</identifier>"},
      {"010 without $a: neither it nor a NLM number", {{"010", "  $zold"}, {"035", "  $a(DNLM)123"}}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<XmlTestField> fields = {{"001", "1"}, {"008", k008}, {"100", "1 $aDoe"}};
    fields.insert(fields.end(), c.fields.begin(), c.fields.end());
    Load(kAuthLeader, fields);
    EXPECT_EQ(Middle(record_.XMLRecordOut(1)), c.want);
  }
}

// Tells apart the parts that vanish when their field is missing from the creation date, which is
// written even when it has to be empty.
TEST_F(XmlFormTest, MadsRecordInformation) {
  struct Case {
    const char* name;
    // The complete record. Unlike in the tests above, no 001 is put in front, because its absence
    // is one of the cases.
    std::vector<XmlTestField> fields;
    const char* want;
  };
  // The first row escapes the 001 text and, with no 003, writes the identifier without a source
  // attribute; its date is the first six characters of the 008. The second has a 003 but no 001,
  // so there is no identifier at all, and a 040 without $a gives a language but no content source.
  const Case kCases[] = {
      {"no 040, no 003",
       {{"001", "<1>"}, {"008", k008}},
       "\r\n\t\t<recordInfo>\r\n\t\t\t<recordCreationDate encoding=\"marc\">000906</recordCreationDate>"
       "\r\n\t\t\t<recordIdentifier>&lt;1&gt;</recordIdentifier>\r\n\t\t</recordInfo>"},
      {"no 008: empty creation date",
       {{"003", "DLC"}, {"040", "  $bfre"}},
       "\r\n\t\t<recordInfo>\r\n\t\t\t<recordCreationDate encoding=\"marc\"></recordCreationDate>"
       "\r\n\t\t\t<languageOfCataloging><languageTerm authority=\"iso639-2b\">fre</languageTerm>"
       "</languageOfCataloging>\r\n\t\t</recordInfo>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Load(kAuthLeader, c.fields);
    const std::string document = record_.XMLRecordOut(1);
    // Takes everything from the recordInfo element up to the document's closing lines. The length
    // is the document's size less the tail and less the starting position, so anything written
    // after recordInfo would show up in the comparison.
    EXPECT_EQ(document.substr(document.find("\r\n\t\t<recordInfo>"),
                              document.size() - kTail.size() - document.find("\r\n\t\t<recordInfo>")),
              c.want);
  }
}

// The 4XX and 5XX tags, in the blank-separated form an Explanation takes. Four rows below use it,
// to allow topic, geographic, genre and temporal elements that we alone write, provided their text
// comes from one of these fields; 7XX fields are not covered.
constexpr const char* kTracings =
    "400 410 411 430 448 450 451 455 480 481 482 485 500 510 511 530 548 550 551 555 580 581 582 585";

// LC's MADS 2.0 stylesheet; every difference between its elements and ours
// is one of these, for the reason given. A new difference fails the test.
const testing::Explanation kMadsExplanations[] = {
    {testing::Side::kLc, "note", testing::Relation::kAny, "",
     "LC writes the 6XX notes; the Part writes no notes"},
    {testing::Side::kLc, "note@type", testing::Relation::kAny, "", "LC's note types"},
    {testing::Side::kLc, "languageTerm@type", testing::Relation::kAny, "",
     "LC marks the language term a code; the Part writes no type"},
    {testing::Side::kOurs, "title@authority", testing::Relation::kAny, "",
     "the Part puts the authority on the title element"},
    {testing::Side::kLc, "titleInfo@authority", testing::Relation::kAny, "",
     "LC puts the authority on titleInfo"},
    {testing::Side::kLc, "recordOrigin", testing::Relation::kAny, "", "LC's own stamp"},
    {testing::Side::kLc, "descriptionStandard", testing::Relation::kAny, "",
     "LC writes the description standard; the Part does not"},
    {testing::Side::kLc, "classification", testing::Relation::kAny, "",
     "LC writes 053 and the other class numbers; the Part does not"},
    {testing::Side::kOurs, "recordCreationDate", testing::Relation::kFromTags, "008",
     "the Part writes the 008 creation date; LC's MADS 2.0 does not"},
    {testing::Side::kLc, "namePart", testing::Relation::kWordsWithinOther, "namePart",
     "LC chops closing punctuation and splits parts otherwise"},
    {testing::Side::kOurs, "namePart", testing::Relation::kWordsWithinOther, "namePart",
     "the Part keeps closing punctuation and joins $a $q, $b $c"},
    {testing::Side::kOurs, "namePart", testing::Relation::kWordsWithinAllOther, "namePart partNumber partName",
     "the Part writes a corporate or meeting $n $p as a name part too"},
    {testing::Side::kOurs, "title", testing::Relation::kWordsWithinOther, "title",
     "the Part takes its own title subfields, punctuation kept"},
    {testing::Side::kLc, "title", testing::Relation::kWordsWithinOther, "title",
     "LC takes fewer title subfields and chops punctuation"},
    {testing::Side::kOurs, "partNumber", testing::Relation::kWordsWithinOther, "partNumber namePart",
     "the Part runs a part to the next $n or $p and takes $d $f $h $k $l $m $o $r"},
    {testing::Side::kLc, "partNumber", testing::Relation::kWordsWithinOther, "partNumber",
     "LC takes $n alone"},
    {testing::Side::kOurs, "partName", testing::Relation::kWordsWithinOther, "partName",
     "the Part runs a part to the next $n or $p"},
    {testing::Side::kLc, "partName", testing::Relation::kWordsWithinOther, "partName",
     "LC takes $p alone"},
    {testing::Side::kLc, "topic", testing::Relation::kRecordHasTag, "180 181 182 185",
     "LC writes the headings of subdivision records its own way; the Part writes none"},
    {testing::Side::kOurs, "topic", testing::Relation::kWordsWithinOther, "topic",
     "the Part joins $a $b $c $d of a topical term"},
    {testing::Side::kLc, "topic", testing::Relation::kWordsWithinOther, "topic",
     "LC takes the topical subfields one by one"},
    {testing::Side::kOurs, "topic", testing::Relation::kFromTags, kTracings,
     "LC writes no subdivisions of see and see-also tracings"},
    {testing::Side::kOurs, "geographic", testing::Relation::kFromTags, kTracings,
     "LC writes no subdivisions of see and see-also tracings"},
    {testing::Side::kOurs, "genre", testing::Relation::kFromTags, kTracings,
     "LC writes no subdivisions of see and see-also tracings"},
    {testing::Side::kOurs, "temporal", testing::Relation::kFromTags, kTracings,
     "LC writes no subdivisions of see and see-also tracings"},
    {testing::Side::kOurs, "namePart@type", testing::Relation::kLiteral, "given",
     "the Part types the name part of a forename heading; LC does not"},
    {testing::Side::kLc, "topic@authority", testing::Relation::kRecordHasTag, "180 181 182 185",
     "LC gives the headings of subdivision records an authority"},
    {testing::Side::kLc, "variant@type", testing::Relation::kRecordHasTag, "180 181 182 185",
     "LC writes the variants of subdivision records, which have no heading in the Part"},
    {testing::Side::kLc, "identifier", testing::Relation::kFromTags, "010 024",
     "LC writes cancelled 010 $z and 024; the Part does not"},
};

// Runs each authority record among the fixtures through both our writer and LC's stylesheet. A row
// added to the table to quiet one record loosens the check for all of them, so its relation should
// be as narrow as the difference permits.
TEST_F(Mads, DiffersFromLcsStylesheetOnlyAsExplained) {
  const auto dir = testing::LcStylesheetDir();
  // Without the stylesheets or the command there is nothing to compare with, and the test is
  // reported as skipped instead of failed.
  if (dir.empty() || !testing::HaveCommand("xsltproc")) GTEST_SKIP() << "LC's stylesheets or xsltproc missing";
  int records = 0;
  for (const auto& [file, raw] : testing::FixtureRecords()) {
    record_.SetMarcRecordIn(raw);
    // The format is asked of the record object, so the record has to be read in first. Other
    // formats are passed over and do not count towards the total.
    if (record_.MarcRecordFormat() != "A") continue;
    // FldText gives the text of the field that FldFindFirst has just found, so it is called only
    // when the 001 exists; a record without one is labelled by its file alone.
    SCOPED_TRACE(file + " " + (record_.FldFindFirst("001", "") ? record_.FldText() : std::string()));
    // The function returns the unexplained differences as text, one a line, so a failure prints
    // them directly; the loop then goes on to the next record.
    EXPECT_EQ(testing::UnexplainedDifferences(record_, 1, dir / "MARC21slim2MADS.xsl", kMadsExplanations),
              "");
    ++records;
  }
  // Keeps the test from passing on an empty or shrunken set of fixtures, where the loop would find
  // no difference because it compared little or nothing.
  EXPECT_GE(records, 40);
}

}  // namespace
}  // namespace marc
