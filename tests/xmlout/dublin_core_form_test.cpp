// Forms 2 and 4, Dublin Core in RDF and OAI Dublin Core: the documents,
// the sources of each element, and LC's MARC21slim2SRWDC.xsl on our MARCXML
// of the same records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lc_comparison.h"
#include "xml_test_support.h"

namespace marc {
namespace {

using testing::kBibLeader;
using testing::XmlFormTest;
using testing::XmlTestField;

constexpr int kRdf = 2;
constexpr int kOai = 4;

// There is no line end after the root tag because each element line, and the closing tag too,
// begins with its own "\r\n". The blank before the first line end is part of the expected bytes.
const std::string kRdfHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
    "<!DOCTYPE rdf:RDF PUBLIC \"-//DUBLIN CORE//DCMES DTD 2001 11 28//EN\" "
    "\"http://dublincore.org/documents/2001/11/28/dcmes-xml-cdmes-xml-dtd.dtd\">\r\n"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\r\n"
    "     xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\r\n"
    "     xmlns:dcq=\"http://purl.org/dc/qualifiers/1.0/\">";
// Unlike the RDF head this one has no DOCTYPE and names a schema instead. It too stops right after
// the root tag's ">".
const std::string kOaiHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
    "<oai_dc:dc xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\r\n"
    "     xmlns:oai_dc=\"http://www.openarchives.org/OAI/2.0/oai_dc/\"\r\n"
    "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "     xsi:schemaLocation=\"http://www.openarchives.org/OAI/2.0/oai_dc/ "
    "http://www.openarchives.org/OAI/2.0/oai_dc.xsd\">";

// Data fields begin with two indicator characters, then subfields, each marked by "$" and a code;
// the control fields 001 and 008 have neither. In the 008 the date stands at positions 7 to 10 and
// the language at 35 to 37, counted from 0, which gives "1993" and "eng" in the documents below.
const std::vector<XmlTestField> kRecord = {
    {"001", "92005291"},
    {"008", "920219s1993    caua   j      000 0 eng  "},
    {"020", "  $a0152038655 :$c$15.95"},
    {"050", "00$aPS3537.A618$bA88 1993"},
    {"100", "1 $aSandburg, Carl,$d1878-1967."},
    {"245", "10$aArithmetic /$cCarl Sandburg."},
    {"260", "  $aSan Diego :$bHarcourt,$cc1993."},
    {"300", "  $a1 v. :$bill."},
    {"500", "  $aOne sheet in pocket."},
    {"650", " 0$aArithmetic$vJuvenile poetry."},
    {"700", "1 $aRand, Ted,$eill."},
};

using DublinCore = XmlFormTest;

// The RDF form leaves out the 001 and the ISBN, and wraps each subject in a description that names
// its kind. It writes two dates, "c1993." from the 260 and "1993" from the 008. The 300 gives its
// $a alone, so "ill." does not appear, while the title and names join their subfields with a
// blank.
TEST_F(DublinCore, WholeRdfDocument) {
  Load(kBibLeader, kRecord);
  EXPECT_EQ(record_.XMLRecordOut(kRdf),
            kRdfHead +
                "\r\n<dc:title>Arithmetic / Carl Sandburg.</dc:title>"
                "\r\n<dc:creator>Sandburg, Carl, 1878-1967.</dc:creator>"
                "\r\n<dc:contributor>Rand, Ted, ill.</dc:contributor>"
                "\r\n<dc:subject><rdf:Description><dcq:subjectQualifier>class</dcq:subjectQualifier>"
                "<rdf:value>PS3537.A618 A88 1993</rdf:value></rdf:Description></dc:subject>"
                "\r\n<dc:subject><rdf:Description><dcq:subjectQualifier>topical</dcq:subjectQualifier>"
                "<rdf:value>Arithmetic -- Juvenile poetry.</rdf:value></rdf:Description></dc:subject>"
                "\r\n<dc:description>One sheet in pocket.</dc:description>"
                "\r\n<dc:publisher>San Diego :</dc:publisher>"
                "\r\n<dc:publisher>Harcourt,</dc:publisher>"
                "\r\n<dc:date>c1993.</dc:date>"
                "\r\n<dc:date>1993</dc:date>"
                "\r\n<dc:type>Text data</dc:type>"
                "\r\n<dc:format>1 v. :</dc:format>"
                "\r\n<dc:language>eng</dc:language>"
                "\r\n</rdf:RDF>");
}

// From the same record the OAI form adds the 001 and the ISBN as identifiers and writes subjects
// as plain text. The 008 date is absent here because the 260 already gives one. The 020's $a is
// "0152038655 :", and only the number goes into the URN.
TEST_F(DublinCore, WholeOaiDocument) {
  Load(kBibLeader, kRecord);
  EXPECT_EQ(record_.XMLRecordOut(kOai),
            kOaiHead +
                "\r\n<dc:title>Arithmetic / Carl Sandburg.</dc:title>"
                "\r\n<dc:creator>Sandburg, Carl, 1878-1967.</dc:creator>"
                "\r\n<dc:contributor>Rand, Ted, ill.</dc:contributor>"
                "\r\n<dc:identifier>92005291</dc:identifier>"
                "\r\n<dc:identifier>URN:ISBN:0152038655</dc:identifier>"
                "\r\n<dc:subject>PS3537.A618 A88 1993</dc:subject>"
                "\r\n<dc:subject>Arithmetic -- Juvenile poetry.</dc:subject>"
                "\r\n<dc:description>One sheet in pocket.</dc:description>"
                "\r\n<dc:publisher>San Diego :</dc:publisher>"
                "\r\n<dc:publisher>Harcourt,</dc:publisher>"
                "\r\n<dc:date>c1993.</dc:date>"
                "\r\n<dc:type>Text data</dc:type>"
                "\r\n<dc:format>1 v. :</dc:format>"
                "\r\n<dc:language>eng</dc:language>"
                "\r\n</oai_dc:dc>");
}

// The element lines of a document between its root tags.
std::vector<std::string> Elements(const std::string& document) {
  std::vector<std::string> lines;
  // The search starts at the ">" that closes the root tag, since the head has line breaks of its
  // own that would otherwise count as elements. Looking for "<rdf:RDF" with its bracket passes
  // over the DOCTYPE, which names rdf:RDF without one.
  std::size_t start = document.find('>', document.find("<rdf:RDF") != std::string::npos
                                            ? document.find("<rdf:RDF")
                                            : document.find("<oai_dc:dc"));
  // p stands on the line break before a line, so the line begins at p + 2 and runs to the next
  // break, or to the end of the document for the last one.
  for (std::size_t p = document.find("\r\n", start); p != std::string::npos;) {
    const std::size_t next = document.find("\r\n", p + 2);
    const std::string line = document.substr(p + 2, next == std::string::npos ? std::string::npos : next - p - 2);
    // Only the closing root tag is left out. Empty lines stay in the list, because an element with
    // no text is expected as "" by one of the tests below.
    if (line != "</rdf:RDF>" && line != "</oai_dc:dc>") lines.push_back(line);
    p = next;
  }
  return lines;
}

// One record with the full list of lines expected from each form. The lists are compared in order,
// so a case fixes the sequence of the elements as well as their text.
struct SourceCase {
  const char* name;
  std::vector<XmlTestField> fields;
  std::vector<std::string> rdf;  // every element line of form 2
  std::vector<std::string> oai;  // every element line of form 4
};

class DublinCoreSources : public XmlFormTest {
 protected:
  // The record is loaded once and written in both forms, so this also shows that writing form 2
  // leaves the record fit for form 4.
  void Check(const SourceCase& c, const char* leader = kBibLeader) {
    SCOPED_TRACE(c.name);
    Load(leader, c.fields);
    EXPECT_EQ(Elements(record_.XMLRecordOut(kRdf)), c.rdf);
    EXPECT_EQ(Elements(record_.XMLRecordOut(kOai)), c.oai);
  }
};

// The 008 of the records below: date 1993, language "eng".
const XmlTestField k008 = {"008", "920219s1993    caua   j      000 0 eng  "};

TEST_F(DublinCoreSources, TitlesCreatorsContributors) {
  // The 245 comes first although the 130 has the lower tag, and the other titles follow. Subfields
  // with a numeric code are skipped: $6 and $8 vanish from the 245 and $4 from the 700, which
  // leaves "Main : sub / by me." and "One".
  Check({"245 joins lettered subfields only, further titles follow",
         {{"001", "1"},
          k008,
          {"130", "0 $aUniform."},
          {"245", "10$6880-01$aMain :$bsub /$cby me.$8x"},
          {"246", "3 $aVariant"},
          {"700", "1 $aOne$4prf"},
          {"710", "2 $aBody."},
          {"740", "02$aAnalytic."}},
         {"<dc:title>Main : sub / by me.</dc:title>", "<dc:title>Uniform.</dc:title>",
          "<dc:title>Variant</dc:title>", "<dc:title>Analytic.</dc:title>",
          "<dc:contributor>One</dc:contributor>", "<dc:contributor>Body.</dc:contributor>",
          "<dc:date>1993</dc:date>", "<dc:type>Text data</dc:type>", "<dc:language>eng</dc:language>"},
         {"<dc:title>Main : sub / by me.</dc:title>", "<dc:title>Uniform.</dc:title>",
          "<dc:title>Variant</dc:title>", "<dc:title>Analytic.</dc:title>",
          "<dc:contributor>One</dc:contributor>", "<dc:contributor>Body.</dc:contributor>",
          "<dc:identifier>1</dc:identifier>", "<dc:date>1993</dc:date>",
          "<dc:type>Text data</dc:type>", "<dc:language>eng</dc:language>"}});
}

TEST_F(DublinCoreSources, EmptyBuilderResultsGiveEmptyLines) {
  // The 700 holds no lettered subfield, so its text is empty. The line break is written all the
  // same but no contributor tags, hence the "" where the contributor would stand.
  Check({"a 700 with only a numeric subfield",
         {{"001", "1"}, k008, {"700", "1 $4prf"}},
         {"", "<dc:date>1993</dc:date>", "<dc:type>Text data</dc:type>", "<dc:language>eng</dc:language>"},
         {"", "<dc:identifier>1</dc:identifier>", "<dc:date>1993</dc:date>",
          "<dc:type>Text data</dc:type>", "<dc:language>eng</dc:language>"}});
}

// Dublin Core elements carry no display label: a Tab ends the text it
// stands in and what follows it is dropped.
TEST_F(DublinCoreSources, LabelsAfterTabsAreDropped) {
  // The cut ends with the subfield, not with the field: "Main", Tab, "Title label" followed by $b
  // "sub" gives "Main sub". In the 650 the Tab stands in $x, so "Topic -- Sub" keeps the
  // subdivision and loses only its label.
  Check({"a Tab in a title, a note and a subject",
         {{"001", "1"},
          k008,
          {"245", "10$aMain\tTitle label$bsub"},
          {"500", "  $aA note\tNote label"},
          {"650", " 0$aTopic$xSub\tSubject label"}},
         {"<dc:title>Main sub</dc:title>",
          "<dc:subject><rdf:Description><dcq:subjectQualifier>topical</dcq:subjectQualifier>"
          "<rdf:value>Topic -- Sub</rdf:value></rdf:Description></dc:subject>",
          "<dc:description>A note</dc:description>", "<dc:date>1993</dc:date>", "<dc:type>Text data</dc:type>",
          "<dc:language>eng</dc:language>"},
         {"<dc:title>Main sub</dc:title>", "<dc:identifier>1</dc:identifier>", "<dc:subject>Topic -- Sub</dc:subject>",
          "<dc:description>A note</dc:description>", "<dc:date>1993</dc:date>", "<dc:type>Text data</dc:type>",
          "<dc:language>eng</dc:language>"}});
}

TEST_F(DublinCoreSources, Subjects) {
  // The tag decides the qualifier in RDF: 600 namePersonal, 630 titleUniform, 650 topical, 651
  // geographic. Subfields $v, $x, $y and $z are set off by " -- " and the others by a blank, so
  // "Name,", "1900-" and "Criticism." become "Name, 1900- -- Criticism.", where the first hyphen
  // belongs to the open date. OAI has the same text without the qualifier.
  Check({"qualified subjects; 653 and 655 give none",
         {{"001", "1"},
          k008,
          {"600", "10$aName,$d1900-$xCriticism."},
          {"630", "00$aBible.$pN.T.$vCommentaries."},
          {"650", " 0$aTopic$xSub$zPlace."},
          {"651", " 0$aPlace$yEra."},
          {"653", "  $aFree term"},
          {"655", " 7$aGenre$2gft"}},
         {"<dc:subject><rdf:Description><dcq:subjectQualifier>namePersonal</dcq:subjectQualifier>"
          "<rdf:value>Name, 1900- -- Criticism.</rdf:value></rdf:Description></dc:subject>",
          "<dc:subject><rdf:Description><dcq:subjectQualifier>titleUniform</dcq:subjectQualifier>"
          "<rdf:value>Bible. N.T. -- Commentaries.</rdf:value></rdf:Description></dc:subject>",
          "<dc:subject><rdf:Description><dcq:subjectQualifier>topical</dcq:subjectQualifier>"
          "<rdf:value>Topic -- Sub -- Place.</rdf:value></rdf:Description></dc:subject>",
          "<dc:subject><rdf:Description><dcq:subjectQualifier>geographic</dcq:subjectQualifier>"
          "<rdf:value>Place -- Era.</rdf:value></rdf:Description></dc:subject>",
          "<dc:date>1993</dc:date>", "<dc:type>Text data</dc:type>", "<dc:language>eng</dc:language>"},
         {"<dc:identifier>1</dc:identifier>", "<dc:subject>Name, 1900- -- Criticism.</dc:subject>",
          "<dc:subject>Bible. N.T. -- Commentaries.</dc:subject>",
          "<dc:subject>Topic -- Sub -- Place.</dc:subject>", "<dc:subject>Place -- Era.</dc:subject>",
          "<dc:date>1993</dc:date>", "<dc:type>Text data</dc:type>", "<dc:language>eng</dc:language>"}});
}

TEST_F(DublinCoreSources, NotesAndRights) {
  // In OAI the 540 appears twice, as rights ahead of the descriptions and again among them, while
  // RDF writes it nowhere. The 506 and the 530 give no element in either form. The 546 counts as a
  // language and not as a note, and it comes before the code from the 008.
  Check({"540 is rights, and a description in OAI only",
         {{"001", "1"},
          k008,
          {"500", "  $aNote."},
          {"506", "  $aRestricted."},
          {"530", "  $aAlso online."},
          {"540", "  $aUse freely.$bLC"},
          {"546", "  $aIn English."}},
         {"<dc:description>Note.</dc:description>", "<dc:date>1993</dc:date>",
          "<dc:type>Text data</dc:type>", "<dc:language>In English.</dc:language>",
          "<dc:language>eng</dc:language>"},
         {"<dc:identifier>1</dc:identifier>", "<dc:rights>Use freely. LC</dc:rights>",
          "<dc:description>Note.</dc:description>", "<dc:description>Use freely. LC</dc:description>",
          "<dc:date>1993</dc:date>", "<dc:type>Text data</dc:type>",
          "<dc:language>In English.</dc:language>", "<dc:language>eng</dc:language>"}});
}

TEST_F(DublinCoreSources, PublisherAndDates) {
  // The empty $b at the start of the 260 gives no publisher. Its $g makes a date of its own, and
  // the two $c are joined as "1993 1994". The 533 supplies a note from all its subfields, a date
  // from $d and a format from $e; with that "2 reels." present, the 300's "300 p." is not written.
  // RDF adds the 008 date at the end of the dates, and OAI does not.
  Check({"publisher parts, date from 260 $g and $c, 533 $d (a 533 is a note too)",
         {{"001", "1"},
          k008,
          {"260", "  $b$aParis :$bGallimard,$gprinted 1995$c1993$c1994"},
          {"533", "  $aMicrofilm.$d1999.$e2 reels."},
          {"300", "  $a300 p."}},
         {"<dc:description>Microfilm. 1999. 2 reels.</dc:description>",
          "<dc:publisher>Paris :</dc:publisher>", "<dc:publisher>Gallimard,</dc:publisher>",
          "<dc:date>printed 1995</dc:date>", "<dc:date>1993 1994</dc:date>", "<dc:date>1999.</dc:date>",
          "<dc:date>1993</dc:date>", "<dc:type>Text data</dc:type>", "<dc:format>2 reels.</dc:format>",
          "<dc:language>eng</dc:language>"},
         {"<dc:identifier>1</dc:identifier>", "<dc:description>Microfilm. 1999. 2 reels.</dc:description>",
          "<dc:publisher>Paris :</dc:publisher>",
          "<dc:publisher>Gallimard,</dc:publisher>", "<dc:date>printed 1995</dc:date>",
          "<dc:date>1993 1994</dc:date>", "<dc:date>1999.</dc:date>", "<dc:type>Text data</dc:type>",
          "<dc:format>2 reels.</dc:format>", "<dc:language>eng</dc:language>"}});
  // Without a 260 or a 533 the OAI form does take its date from the 008, and the 300 gives the
  // format.
  Check({"no 260: the 008 date in both forms",
         {{"001", "1"}, k008, {"300", "  $a300 p."}},
         {"<dc:date>1993</dc:date>", "<dc:type>Text data</dc:type>", "<dc:format>300 p.</dc:format>",
          "<dc:language>eng</dc:language>"},
         {"<dc:identifier>1</dc:identifier>", "<dc:date>1993</dc:date>", "<dc:type>Text data</dc:type>",
          "<dc:format>300 p.</dc:format>", "<dc:language>eng</dc:language>"}});
}

TEST_F(DublinCoreSources, TypesFromTheLeader) {
  struct Case {
    const char* leader;
    std::vector<std::string> types;
  };
  // Leader position 6, counted from 0, holds the record type and position 7 the bibliographic
  // level. Types a and t give text, e and k image, j sound, and m nothing. Level s adds
  // "collection" after the type word, so "00000cas" gives two elements where "00000cam" gives one.
  const Case kCases[] = {
      {"00000cam a2200000 a 4500", {"<dc:type>Text data</dc:type>"}},
      {"00000ctm a2200000 a 4500", {"<dc:type>Text data</dc:type>"}},
      {"00000cem a2200000 a 4500", {"<dc:type>image</dc:type>"}},
      {"00000ckm a2200000 a 4500", {"<dc:type>image</dc:type>"}},
      {"00000cjm a2200000 a 4500", {"<dc:type>sound</dc:type>"}},
      {"00000cmm a2200000 a 4500", {}},
      {"00000cas a2200000 a 4500", {"<dc:type>Text data</dc:type>", "<dc:type>collection</dc:type>"}},
      {"00000cpc a2200000 a 4500", {"<dc:type>collection</dc:type>"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.leader);
    Load(c.leader, {{"001", "1"}, {"245", "00$aT"}});
    std::vector<std::string> types;
    // The other lines are passed over, so the cases need not list what a record without an 008
    // gives for date and language.
    for (const auto& line : Elements(record_.XMLRecordOut(kRdf))) {
      if (line.starts_with("<dc:type>")) types.push_back(line);
    }
    EXPECT_EQ(types, c.types);
  }
}

TEST_F(DublinCoreSources, FormatsLocationsSourcesLanguages) {
  // The codes of the 041 are cut into groups of three: "engfr" gives "eng", and the two letters
  // left over are dropped. The 008's "eng" still follows, so a language can appear twice. From the
  // 856, $q is the format and $u the identifier with "&" escaped, and both come before the format
  // of the 300. The 786 uses $t and $o but not the author in $a, and the 340 gives its $a only.
  Check({"856, 340, 786, 546 and 041",
         {{"001", "1"},
          k008,
          {"041", "0 $aengfr$bger$hrus"},
          {"300", "  $a1 v."},
          {"340", "  $apaper$bcm"},
          {"546", "  $bCyrillic."},
          {"786", "0 $aAuthor.$tSource title.$oNo. 1"},
          {"856", "40$qtext/html$uhttp://x.org/a?b=1&c=2$zFree"}},
         {"<dc:date>1993</dc:date>", "<dc:type>Text data</dc:type>", "<dc:format>text/html</dc:format>",
          "<dc:identifier>http://x.org/a?b=1&amp;c=2</dc:identifier>", "<dc:format>1 v.</dc:format>",
          "<dc:format>paper</dc:format>", "<dc:source>Source title. No. 1</dc:source>",
          "<dc:language>Cyrillic.</dc:language>", "<dc:language>eng</dc:language>",
          "<dc:language>ger</dc:language>", "<dc:language>rus</dc:language>",
          "<dc:language>eng</dc:language>"},
         {"<dc:identifier>1</dc:identifier>", "<dc:date>1993</dc:date>", "<dc:type>Text data</dc:type>",
          "<dc:format>text/html</dc:format>", "<dc:identifier>http://x.org/a?b=1&amp;c=2</dc:identifier>",
          "<dc:format>1 v.</dc:format>", "<dc:format>paper</dc:format>",
          "<dc:source>Source title. No. 1</dc:source>", "<dc:language>Cyrillic.</dc:language>",
          "<dc:language>eng</dc:language>", "<dc:language>ger</dc:language>",
          "<dc:language>rus</dc:language>", "<dc:language>eng</dc:language>"}});
}

TEST_F(DublinCoreSources, LanguageCodesAreCutBeforeTheyAreEscaped) {
  // Here "e&gx<<" is cut into "e&g" and "x<<", and only then escaped. Escaping first would make
  // the text "e&amp;gx&lt;&lt;", whose first three characters are "e&a", so the entities would be
  // torn apart.
  Load(kBibLeader, {{"001", "1"}, {"041", "0 $ae&gx<<"}});
  std::vector<std::string> languages;
  for (const auto& line : Elements(record_.XMLRecordOut(kOai))) {
    if (line.starts_with("<dc:language>")) languages.push_back(line);
  }
  // The last one is the 008's, empty without an 008.
  EXPECT_EQ(languages, (std::vector<std::string>{"<dc:language>e&amp;g</dc:language>",
                                                 "<dc:language>x&lt;&lt;</dc:language>",
                                                 "<dc:language></dc:language>"}));
}

TEST_F(DublinCoreSources, IsbnShapes) {
  struct Case {
    const char* a;
    const char* want;  // "" for no identifier
  };
  // What stands before the first blank must have 10 or 13 characters. With 9 or 11 no identifier
  // is written, and a note such as "(pbk.)" after the number does no harm.
  const Case kCases[] = {
      {"0152038655", "URN:ISBN:0152038655"},
      {"9780152038656", "URN:ISBN:9780152038656"},
      {"0152038655 (pbk.)", "URN:ISBN:0152038655"},
      {"9780152038656 (alk. paper)", "URN:ISBN:9780152038656"},
      {"015203865", ""},
      {"01520386551 (pbk.)", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.a);
    // The two blanks in front are the field's indicators; without them "$a" would stand in their
    // place.
    Load(kBibLeader, {{"001", "1"}, {"020", std::string("  $a") + c.a}});
    std::vector<std::string> isbns;
    // The 001 is an identifier in OAI as well, so the lines are picked by "URN:ISBN" and not by
    // their tag. An identifier written for a refused number would still be caught.
    for (const auto& line : Elements(record_.XMLRecordOut(kOai))) {
      if (line.find("URN:ISBN") != std::string::npos) isbns.push_back(line);
    }
    if (*c.want == '\0') {
      EXPECT_TRUE(isbns.empty());
    } else {
      EXPECT_EQ(isbns, std::vector<std::string>{std::string("<dc:identifier>") + c.want + "</dc:identifier>"});
    }
    // RDF writes no ISBN.
    EXPECT_EQ(record_.XMLRecordOut(kRdf).find("URN:ISBN"), std::string::npos);
  }
}

// LC's stylesheet makes SRW Dublin Core with its own choices; every
// difference between its elements and ours is one of these, for the reason
// given. A new difference fails the test.
const testing::Explanation kDcExplanations[] = {
    {testing::Side::kOurs, "title", testing::Relation::kWordsWithinOther, "title",
     "the Part joins every lettered subfield of 245 ($c included), where LC takes $abfghk"},
    {testing::Side::kLc, "title", testing::Relation::kWordsWithinOther, "title",
     "LC takes 245 $abfghk only"},
    {testing::Side::kOurs, "title", testing::Relation::kFromTags, "130 210 240 242 246 730 740",
     "the Part writes the further title fields as titles"},
    {testing::Side::kLc, "creator", testing::Relation::kWordsWithinOther, "creator contributor",
     "LC writes 1XX and 7XX as creator, from every subfield"},
    {testing::Side::kOurs, "contributor", testing::Relation::kWordsWithinOther, "creator",
     "the Part writes 7XX as contributor"},
    {testing::Side::kOurs, "creator", testing::Relation::kWordsWithinOther, "creator",
     "the Part takes lettered subfields only"},
    {testing::Side::kOurs, "type", testing::Relation::kAny, "",
     "the Part's own type words (Text data, image, sound, collection)"},
    {testing::Side::kLc, "type", testing::Relation::kAny, "", "LC's type vocabulary and its 655 types"},
    {testing::Side::kOurs, "publisher", testing::Relation::kWordsWithinOther, "publisher",
     "the Part writes 260 $a and $b as two publishers"},
    {testing::Side::kLc, "publisher", testing::Relation::kWordsWithinAllOther, "publisher",
     "LC joins 260 $a and $b in field order in one publisher; the Part writes every $a, then every $b"},
    {testing::Side::kLc, "identifier", testing::Relation::kLiteral, "URN:ISBN:",
     "LC writes an ISBN for a 020 without $a"},
    {testing::Side::kOurs, "subject", testing::Relation::kWordsWithinOther, "subject coverage",
     "the Part joins every lettered subfield, subdivisions after \" -- \""},
    {testing::Side::kLc, "subject", testing::Relation::kWordsWithinOther, "subject",
     "LC takes fewer subfields, subdivisions after \"--\""},
    {testing::Side::kLc, "subject", testing::Relation::kFromTags, "653",
     "653 gives no subject in the Part"},
    {testing::Side::kOurs, "subject", testing::Relation::kFromTags, "050 080 082",
     "the Part writes class numbers as subjects"},
    {testing::Side::kLc, "coverage", testing::Relation::kWordsWithinOther, "subject",
     "651 is a geographic subject in the Part, coverage in LC"},
    {testing::Side::kLc, "coverage", testing::Relation::kFromTags, "662 752",
     "662 and 752 give no element in the Part"},
    {testing::Side::kOurs, "identifier", testing::Relation::kFromTags, "001",
     "the Part writes the 001 in OAI"},
    {testing::Side::kOurs, "identifier", testing::Relation::kWordsWithinOther, "identifier",
     "the Part writes the ISBN from the normalized 020 $a"},
    {testing::Side::kLc, "identifier", testing::Relation::kWordsWithinOther, "identifier",
     "LC writes \"URN:ISBN:\" and the whole 020 $a"},
    {testing::Side::kLc, "identifier", testing::Relation::kFromTags, "020",
     "LC writes every 020, the Part only those with an ISBN of 10 or 13 characters"},
    {testing::Side::kOurs, "format", testing::Relation::kAny, "",
     "the Part writes formats from 300, 340, 533 and 856; LC none"},
    {testing::Side::kOurs, "language", testing::Relation::kFromTags, "041 546",
     "the Part writes the languages of 041 and 546 too"},
    {testing::Side::kOurs, "date", testing::Relation::kFromTags, "008 260 533",
     "the Part writes the 008 date, 260 $g and 533 $d, and joins the $c of a 260"},
    {testing::Side::kLc, "date", testing::Relation::kFromTags, "260",
     "LC writes each 260 $c of every 260"},
    {testing::Side::kOurs, "description", testing::Relation::kWordsWithinOther, "description",
     "the Part joins every lettered subfield of a note"},
    {testing::Side::kLc, "description", testing::Relation::kWordsWithinOther, "description",
     "LC takes $a of a note"},
    {testing::Side::kLc, "relation", testing::Relation::kAny, "",
     "LC writes 530 and linking entries as relations; the Part none"},
    {testing::Side::kOurs, "source", testing::Relation::kFromTags, "786",
     "the Part writes 786 as source"},
    {testing::Side::kLc, "rights", testing::Relation::kFromTags, "506 540",
     "LC writes 506 and 540 $a as rights in SRW; the Part 540 in OAI only"},
};

// Each fixture record is compared with what the stylesheet makes of it, and differences covered by
// the table above are accepted. Whatever is left comes back as text, so an empty string means full
// agreement and a failure prints the differences themselves.
TEST_F(DublinCore, DiffersFromLcsStylesheetOnlyAsExplained) {
  const auto dir = testing::LcStylesheetDir();
  // This test depends on tools outside the program, so a machine that lacks them skips it and does
  // not report a failure. GTEST_SKIP returns from the test at once.
  if (dir.empty() || !testing::HaveCommand("xsltproc")) GTEST_SKIP() << "LC's stylesheets or xsltproc missing";
  int records = 0;
  for (const auto& [file, raw] : testing::FixtureRecords()) {
    record_.SetMarcRecordIn(raw);
    // A record that yields no OAI document has nothing to compare. It is not counted either, so it
    // cannot help to reach the minimum at the end.
    if (record_.XMLRecordOut(kOai).empty()) continue;
    // FldFindFirst has to run before FldText, because the text is that of the field it found. The
    // conditional keeps this order and gives an empty string for a record without a 001. The trace
    // thus names the file and the record of a failure.
    SCOPED_TRACE(file + " " + (record_.FldFindFirst("001", "") ? record_.FldText() : std::string()));
    const std::string unexplained =
        testing::UnexplainedDifferences(record_, kOai, dir / "MARC21slim2SRWDC.xsl", kDcExplanations);
    EXPECT_EQ(unexplained, "");
    ++records;
  }
  // Without a minimum the test would pass when no fixture was found or all of them were passed
  // over. At least 51 records must really have been compared.
  EXPECT_GT(records, 50);
}

}  // namespace
}  // namespace marc
