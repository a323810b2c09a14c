// Every document names its schema in xsi:schemaLocation; every form of
// every record validates against the copy of that schema under schemas/
// (MARCXML, MODS 3.2, MADS, OAI Dublin Core), found through the catalog
// there with no network. Dublin Core in RDF names a DTD and is held to
// being well-formed.
//
// The records: the fixture files, the hostile records, and records built to
// reach every element each form writes, once plain and once with every text
// made hostile (markup characters, controls, ill-formed UTF-8, a Tab and a
// label after it).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml_test_support.h"

namespace marc {
namespace {

using testing::FixtureRecords;
using testing::HostileRecords;
using testing::IsWellFormed;
using testing::kAuthLeader;
using testing::kBibLeader;
using testing::kNastyText;
using testing::MarcXmlStructureConforms;
using testing::SchemaNamedBy;
using testing::ValidatesAgainstNamedSchema;
using testing::XmlFormTest;
using testing::XmlTestField;

// The arguments ExpectEveryFormValid gives to XMLRecordOut. 0 is MARCXML, 1 is MODS for a
// bibliographic record and MADS for an authority record, 2 is Dublin Core in RDF, which names no
// schema, and 4 is OAI Dublin Core. A number added here is held to schema validation in the tests
// that call that method, unless it gets a branch of its own there as 2 has.
constexpr int kForms[] = {0, 1, 2, 3, 4, 5};

// The name and leader are borrowed pointers. The builders below fill them from string literals and
// the leader constants, which outlive the functions that return the records; a pointer into a
// local std::string would dangle.
struct BuiltRecord {
  const char* name;
  const char* leader;
  std::vector<XmlTestField> fields;
};

// An 008 of books (date type, dates, place, audience, form of item, nature
// of contents, conference, festschrift, literary form, biography, language).
const std::string kBooks008 = testing::Field008({{0, "920219t19931992cau"},
                                                 {18, "a"},
                                                 {22, "jrbi"},
                                                 {29, "11"},
                                                 {33, "fdeng"}});

// A bibliographic record with every field and subfield the MODS and Dublin
// Core forms read, links, labels after Tabs and 880 fields among them.
std::vector<XmlTestField> EveryBibliographicField() {
  // Control fields (00X) hold bare text; the other bodies hold two indicators and then subfields,
  // a layout MadeHostile depends on. A Tab parts a text from the label after it. The $6 links work
  // in pairs: the 100 points to 880-01 and the first 880 points back with 100-01, and likewise 02
  // for the 245 and 03 for the 440, so a number must be changed on both sides. The 008 is a
  // stand-by value, which BibliographicRecords replaces for each kind of record.
  return {
      {"001", "ocm12345"},
      {"003", "OCoLC"},
      {"005", "19940223151047.0"},
      {"007", "cr cn ---aaapa"},
      {"007", "ad canzn"},
      {"008", kBooks008},
      {"010", "  $a   93012345 $z   92000001 "},
      {"020", "  $a0152038655 (pbk.)$c$15.95$z0152038656"},
      {"022", "0 $a1234-5678$z8765-4321"},
      {"024", "0 $aUS-ABC-93-00001"},
      {"024", "2 $aM-2306-7118-7"},
      {"028", "02$aMP 1234$bPublisher"},
      {"028", "40$aVID 1"},
      {"033", "20$a1993----$a1994----"},
      {"033", "00$a19950101"},
      {"034", "1 $aa$b22000000$dW1800000$eE1800000$fN0840000$gS0700000"},
      {"037", "  $aSN 123$bDistributor"},
      {"040", "  $aDLC$beng$cDLC$dOCoLC"},
      {"041", "1 $aengfre$dger$eita$hrus"},
      {"041", "07$aen$2rfc3066"},
      {"043", "  $an-us---$ae-fr---$cus"},
      {"045", "2 $b d1993$b d1994"},
      {"046", "  $bd1990$dd1991$jd1992$kd1993$ld1994$md1995$nd1996"},
      {"050", "00$aPS3537.A618$bA88 1993"},
      {"060", "00$aW 1$bA1"},
      {"080", "  $a821.111$x(02.053.2)"},
      {"082", "00$a811/.52$220"},
      {"084", "  $aKB 1$2rvk"},
      {"086", "0 $aA 1.1:"},
      {"086", "1 $aCS1-1"},
      {"086", "  $aXX 1$2ordocs"},
      {"100", "1 $6880-01$aSandburg, Carl,$qC.$bIII,$cSir,$d1878-1967,$eauthor.$4aut$uUniversity$9Carl "
              "Sandburg\tForm label"},
      {"110", "2 $aUnited States.$bCongress.$bSenate,$cWashington$d1993$n1st$eissuing body.$4isb"},
      {"111", "2 $aConference$n(2nd :$d1993 :$cParis)$eCommittee$q(Paris)$4orm"},
      {"130", "0 $aBible.$pN.T.$lEnglish.$sAuthorized.$f1993.$nPart 1"},
      {"210", "0 $aArith. poems"},
      {"240", "10$aArithmetic.$lFrench"},
      {"242", "10$aArithmetique$nvol. 1$pLes nombres$yfre"},
      {"245", "14$6880-02$aThe arithmetic\tMain title /$bpoems : for counting$cCarl Sandburg\tResponsibility"
              "$f1900-1950$g1920$h[sound recording] :$kletters$n1.$pFirst part"},
      {"246", "31$iAlso known as:$aArithmetic poems$bsubtitle"},
      {"246", "11$aArithmetic translated"},
      {"250", "  $a1st ed."},
      {"255", "  $aScale 1:24,000$bPolyconic proj.$c(W 120--W 110/N 45--N 40)"},
      {"256", "  $aComputer data (1 file)"},
      {"260", "  $aSan Diego :$bHarcourt Brace,$cc1993.$gFirst printing 1994"},
      {"300", "  $a1 v. (unpaged) :$bcol. ill. ;$c27 cm +$e1 CD$ntype//note text$dphysical facets"},
      {"300", "  $b2 maps"},
      {"310", "  $aMonthly\tFrequency label$b1993-"},
      {"321", "  $aWeekly$b1990-1992"},
      {"440", " 0$6880-03$aSeries title ;$v1$xISSN 1234-5678"},
      {"490", "0 $aUntraced series ;$v2$aAnother series"},
      {"490", "1 $aTraced series"},
      {"500", "  $3Label part\tNote label$aGeneral note\tignored"},
      {"504", "  $aIncludes bibliographical references$bp. 10"},
      {"505", "0 $tFirst poem$rSandburg$g(1 p.)$uhttp://example.org/toc"},
      {"506", "  $aRestricted$bDonor$cApply$dStaff$3Part$5DLC"},
      {"511", "0 $aRead by the author$uhttp://example.org/perf"},
      {"518", "  $aRecorded in 1993"},
      {"520", "  $aPoems about numbers\tSummary$bMore$uhttp://example.org/abstract"},
      {"521", "8 $aAges 5-8.$bSource"},
      {"530", "  $aAlso available as microfilm"},
      {"533", "  $aMicrofilm.$bWashington :$cLC,$d1994.$e1 reel"},
      {"534", "  $pOriginal:$aSandburg, Carl.$tArithmetic.$bFirst ed.$cNew York, 1950$v1$xISSN 1111-2222"
              "$z0152038655"},
      {"540", "  $aUse freely$bOwner$cLaw$dPublic$3Part$5DLC"},
      {"546", "  $aIn English$bRoman"},
      {"600", "10$aLincoln, Abraham,$qA.$bII,$cPresident,$d1809-1865$eauthor$4aut$uUniversity$tSpeeches"
              "$vJuvenile poetry\tGenre label$xHistory$yCivil War$zIllinois"},
      {"610", "20$aUnited States.$bArmy$bCorps$cWashington$d1990$n3rd$pPart$eauthor$4aut$vPeriodicals$xHistory"},
      {"611", "20$aOlympic Games$n(23rd :$d1984 :$cLos Angeles)$eCommittee$qGames$pPart$4orm$xHistory"},
      {"630", "07$aBible.$nPart 1.$pN.T.$lEnglish$dYear$fDate$hText$kSelections$oArr$rKey$4prf$xCriticism"
              "$2fast"},
      {"650", " 0$aArithmetic\tTopic label$bStudy$cPlace$dDates$vJuvenile poetry$xStudy$yModern$zUnited States"},
      {"650", " 7$aMathematics$2fast"},
      {"650", " 4$aCounting"},
      {"651", " 0$aIllinois$aChicago$vMaps$xHistory$y1990$zSouth"},
      {"653", "  $aNumbers$aPoems"},
      {"655", " 7$aPoetry\tGenre label$bForm$vJuvenile$xCriticism$yModern$zUS$2gsafd"},
      {"655", " 0$aChildren's poetry"},
      {"656", " 7$aPoet$2lcsh"},
      {"700", "1 $aFrost, Robert,$d1874-1963.$tPoems.$nNo. 1.$pSelections.$fYear$kExtract$lEnglish$mPiano$oArr"
              "$rC major$sVersion$eeditor.$4edt$uCollege$9Frost"},
      {"700", "1 $aSmith, Jane,$eillustrator."},
      {"710", "2 $aPoetry Society.$bBranch$tAnthology.$nVol. 2$pPart$eauthor$4aut"},
      {"711", "2 $aPoetry Congress$d1990$tProceedings.$nNo. 3$4orm"},
      {"720", "1 $aDoe, John$eeditor"},
      {"720", "  $aCorporate body"},
      {"730", "02$aBeowulf.$nPart 1.$pFirst part.$lEnglish$hSound recording$xISSN 3333-4444"},
      {"730", "0 $aTitle added entry"},
      {"740", "02$aPoems of numbers.$nNo. 1.$pSums.$hText"},
      {"740", "0 $aAnother title"},
      {"752", "  $aUnited States$bIllinois$cCook$dChicago"},
      {"760", "0 $aMain series author$tMain series$gvol. 1$w(DLC)sn 1$x1234-5678$ivia:$oReport 1"},
      {"765", "0 $tOriginal title$eger$hText$nNote$iTranslation of:"},
      {"770", "0 $tSupplement$pSuppl.$gNo. 1"},
      {"772", "0 $tParent$sUniform parent$dPublisher$bEdition$hExtent$z0152038655"},
      {"773", "0 $3Host label$aHost author$tHost title$v2$pAbbrev host$gvol. 3, no. 4$sUniform host"
              "$dNew York : Publisher$bEd.$hExtent$nNote$x1234-5678$z0152038655$w(DLC)123$9doi:10.1000/1"
              "$q12:3:4:5<6>"},
      {"773", "0 $tTitle with a label\tHost title label$9hdl:1234/5$qNo colon"},
      {"773", "0 $tOther host$9urn:doi:10.1/2"},
      {"774", "0 $tConstituent$gp. 5"},
      {"775", "0 $tOther edition$fnyu$eeng$bSecond ed.$dPublisher$iOther edition:"},
      {"776", "0 $tOther format$hOnline"},
      {"777", "0 $tIssued with"},
      {"780", "00$tEarlier title$x1111-1111"},
      {"785", "00$tLater title$x2222-2222"},
      {"786", "0 $tData source$jd1990$ohuh"},
      {"787", "0 $tRelated$iRelated to:"},
      {"800", "1 $aSandburg, Carl.$tPoems ;$v3$nPart 2$pSelections"},
      {"810", "2 $aSociety.$bBranch.$tSeries ;$v4"},
      {"811", "2 $aMeeting.$tProceedings ;$v5"},
      {"830", " 0$aSeries uniform title ;$v6$nPart 1$pFirst$hText$xISSN 5555-6666"},
      {"852", "  $3Label\tignored$aDLC$bMain$jPS3537$eWashington"},
      {"852", "  $aSecond location"},
      {"856", "40$3Finding aid$uhttp://example.org/a b?c=1&d=<2>$qtext/html$yLink text"},
      {"856", "42$qimage/jpeg"},
      {"856", "40$uhdl:1234/5678$zNote"},
      {"856", "40$udoi:10.1000/182"},
      {"856", "4 $9ark-1234"},
      {"856", "40$uhttp://x.org/%zz[1]#one#two$u:::"},
      {"880", "10$6100-01/(N$a\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBB"},
      {"880", "10$6245-02/(N$a\xD0\x90\xD1\x80\xD0\xB8\xD1\x84"},
      {"880", " 0$6440-03/(N$a\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x8F"},
  };
}

// The same fields under each leader and 008 that choose another type of
// resource, genres or form terms.
std::vector<BuiltRecord> BibliographicRecords() {
  struct Kind {
    const char* name;
    const char* leader;
    std::string f008;
  };
  // Leader position 6 holds the type of record and position 7 the level: "00000cas" is type a,
  // level s, and "00000njm" is type j, level m. Each 008 is built from pairs of a position and the
  // text that starts there, so {35, "eng"} puts the language at 35 to 37. Position 6 of the 008,
  // the date type, varies as well: t, c, s, q, m, e, i, k and u all occur. The map and the three
  // dimensional record set no language.
  const Kind kKinds[] = {
      {"books", kBibLeader, kBooks008},
      {"serial", "00000cas a2200000 a 4500",
       testing::Field008({{0, "920219c19939999nyuqr p  bis  1"}, {35, "eng"}})},
      {"collection of manuscripts", "00000ntc a2200000 a 4500", kBooks008},
      {"music", "00000njm a2200000 a 4500",
       testing::Field008({{0, "920219s1993    nyumunj "}, {30, "ki"}, {35, "eng"}})},
      {"spoken word", "00000nim a2200000 a 4500",
       testing::Field008({{0, "920219s1993    nyunnn"}, {30, "ab"}, {35, "eng"}})},
      {"score", "00000ncm a2200000 a 4500", testing::Field008({{0, "920219q19901993nyumun r"}, {35, "eng"}})},
      {"visual", "00000ngm a2200000 a 4500",
       testing::Field008({{0, "920219s1993    nyu010 g"}, {29, "s"}, {33, "v"}, {35, "eng"}})},
      {"computer file", "00000nmm a2200000 a 4500",
       testing::Field008({{0, "920219m19901993nyu"}, {22, "es  e"}, {35, "eng"}})},
      {"map", "00000nem a2200000 a 4500", testing::Field008({{0, "920219e19930101nyu"}, {25, "z"}, {29, "r"}})},
      {"mixed", "00000npc a2200000 a 4500", testing::Field008({{0, "920219i19901993nyu"}, {35, "eng"}})},
      {"three dimensional", "00000nrm a2200000 a 4500", testing::Field008({{0, "920219k19901993nyu"}})},
      {"other type", "00000nom a2200000 a 4500", testing::Field008({{0, "920219u19901993|||"}, {35, "|||"}})},
  };
  std::vector<BuiltRecord> records;
  for (const Kind& kind : kKinds) {
    std::vector<XmlTestField> fields = EveryBibliographicField();
    // The loop takes a reference because it edits this kind's own copy of the fields in place; the
    // 008 is found by its tag, so its place in the list does not matter.
    for (XmlTestField& field : fields) {
      if (field.tag == "008") field.body = kind.f008;
    }
    records.push_back({kind.name, kind.leader, fields});
  }
  // A record with no fields but its number, and one whose fields hold only
  // links and empty subfields.
  records.push_back({"bare", kBibLeader, {{"001", "1"}}});
  // Differs from the bare record in that the fields are there but mostly yield no text. A form
  // that opens an element on seeing the tag, before it knows of any content, could break the
  // schema here and nowhere in the bare record.
  records.push_back({"links only",
                     kBibLeader,
                     {{"001", "1"},
                      {"100", "1 $6880-01"},
                      {"245", "00$6880-02$a"},
                      {"440", " 0$6880-03"},
                      {"600", "10$6880-04"},
                      {"630", "00$6880-05"},
                      {"700", "1 $t"},
                      {"730", "02$6880-06"},
                      {"740", "02$h"},
                      {"773", "0 $w(OCoLC)1"},
                      {"830", " 0$x"},
                      {"856", "4 $u"}}});
  return records;
}

// An authority record of each heading kind with every field the MADS form
// reads.
std::vector<BuiltRecord> AuthorityRecords() {
  // The part common to the authority records with headings. It has no 1XX, so that the loop below
  // can add exactly one heading to each copy.
  const std::vector<XmlTestField> kShared = {
      {"001", "n  00015403"},
      {"003", "DLC"},
      {"005", "20000906094500.0"},
      {"008", "000906n| acannaabn          |n aba      "},
      {"010", "  $an  00015403 $zn  99000001 "},
      {"020", "  $a0152038655"},
      {"022", "  $a1234-5678"},
      {"040", "  $aDLC$beng$cDLC$fnaf"},
  };
  // The 4XX are variants and the 5XX related headings, whose $w runs through a, b, g, h and r, an
  // empty $w and no $w. The second indicators of the 7XX take the values 0, 1, 2, 3, 5, 6 and 7,
  // and 7 comes both with and without a $2 to name the source. The addresses in the 856 hold a
  // space, a broken percent escape and a second '#', which cannot stand as they are in a valid
  // URI.
  const std::vector<XmlTestField> kLinks = {
      {"400", "1 $aWatson, G.\tVariant label$wd"},
      {"410", "2 $aSociety$bBranch$bSection"},
      {"411", "2 $aMeeting$d1990"},
      {"430", " 0$aUniform$nPart 1$pFirst"},
      {"448", "  $a1990-1999"},
      {"450", "  $aTopic$bMore$vForm$xGeneral$yPeriod$zPlace$wnnaa"},
      {"451", "  $aPlace$zSubplace"},
      {"455", "  $aGenre$vForm"},
      {"480", "  $xGeneral subdivision"},
      {"485", "  $vForm subdivision"},
      {"500", "1 $wa$aEarlier, Name$d1900-$tWorks"},
      {"510", "2 $wb$aLater body"},
      {"511", "2 $wg$aBroader meeting"},
      {"530", " 0$wh$aNarrower title$nPart"},
      {"548", "  $w$a1990s"},
      {"550", "  $wr$aRelated topic$xSub"},
      {"551", "  $aRelated place"},
      {"555", "  $aRelated genre"},
      {"580", "  $xRelated subdivision"},
      {"700", "10$aLink, Personal$d1900-"},
      {"710", "21$aLink body$bBranch"},
      {"711", "22$aLink meeting"},
      {"730", "03$aLink title$pPart"},
      {"750", "05$aLink topic$vForm$xSub$yPeriod$zPlace"},
      {"751", "06$aLink place"},
      {"755", "07$aLink genre$2gsafd"},
      {"755", "07$aLink genre without source"},
      {"748", "00$aNot written"},
      {"856", "40$uhttp://example.org/auth a%zz#x#y$zPublic note"},
      {"856", "40$3Materials$uhttp://example.org/b"},
      {"856", "40$zNo address"},
  };
  // The first indicator of the 100 sets apart a personal name (1), a given name (0) and a family
  // name (3). The last three rows are the edge cases: a heading with nothing but a $6 link, once
  // as a topic and once as a name, and a tag, 162, outside the kinds above.
  const std::pair<const char*, XmlTestField> kHeadings[] = {
      {"personal", {"100", "1 $6880-01$aWatson, George,$qG.$bII,$cSir,$d1900-1980.$tWorks.$nNo. 1.$pSelections."
                           "$vCriticism$xHistory$y20th century$zEngland"}},
      {"given name", {"100", "0 $aGeorge$d1900-"}},
      {"family name", {"100", "3 $aWatson family"}},
      {"corporate", {"110", "2 $aSociety$bBranch$bSection$c(London)$d1990$n2nd$pPart$tRules"}},
      {"meeting", {"111", "2 $aCongress$n(1st :$d1990 :$cParis)$eCommittee$qShort$pPart"}},
      {"uniform title", {"130", " 0$aBible.$nPart 1.$pN.T.$lEnglish.$dYear$fDate$hText$kSel$oArr$rKey"
                                "$vForm$xSub"}},
      {"chronological", {"148", "  $a1990-1999$vForm$xSub$yPeriod$zPlace"}},
      {"topical", {"150", "  $aTopic$bMore$cPlace$dDates$vForm$xGeneral$yPeriod$zPlace"}},
      {"geographic", {"151", "  $aPlace$aSecond$vForm$xSub$yPeriod$zSubplace"}},
      {"genre", {"155", "  $aGenre$vForm$xSub"}},
      {"general subdivision", {"180", "  $xCriticism, interpretation, etc.$yHistory"}},
      {"geographic subdivision", {"181", "  $zEngland"}},
      {"chronological subdivision", {"182", "  $y20th century"}},
      {"form subdivision", {"185", "  $vDictionaries$xFrench"}},
      {"heading without text", {"150", "  $6880-01"}},
      {"name without parts", {"100", "1 $6880-01"}},
      {"heading of no kind", {"162", "  $aMedium of performance"}},
  };
  std::vector<BuiltRecord> records;
  for (const auto& [name, heading] : kHeadings) {
    std::vector<XmlTestField> fields = kShared;
    fields.push_back(heading);
    fields.insert(fields.end(), kLinks.begin(), kLinks.end());
    records.push_back({name, kAuthLeader, fields});
  }
  // Without a heading, and then with nothing but a number, the record must still give documents
  // that validate.
  records.push_back({"no heading", kAuthLeader, kShared});
  records.push_back({"number only", kAuthLeader, {{"001", "1"}}});
  // No 010: the first NLM number.
  records.push_back({"NLM number",
                     kAuthLeader,
                     {{"001", "1"}, {"035", "  $a(OCoLC)1"}, {"035", "  $a(DNLM)123"}, {"150", "  $aTopic"}}});
  return records;
}

// The record with every text of its fields made hostile: kNastyText before
// and a Tab and kNastyText after each subfield text and each control field
// text but the 008, whose positions the forms read.
std::vector<XmlTestField> MadeHostile(const std::vector<XmlTestField>& fields) {
  // Cuts each body at its '$' signs and builds a new one, so inserted text is not itself cut. For
  // "10$aCats$xH", at is 2 and next is 8; the text is the 8 - 2 - 2 = 4 characters from 4 on,
  // "Cats". Then at becomes 8, next is npos, the text is the rest, "H", and at moves to the end.
  // Two octets are taken as '$' and code, so a code must be a single octet, and a '$' that ends a
  // body would make substr throw.
  std::vector<XmlTestField> hostile;
  for (const XmlTestField& field : fields) {
    XmlTestField changed = field;
    // This test has to come before the one for "00", which an 008 would match too.
    if (field.tag == "008") {
      // As it was.
    } else if (field.tag.starts_with("00")) {
      // A control field has no indicators or subfields to keep apart, so the hostile text goes in
      // front of the whole. That shifts the positions of a coded field such as the 007.
      changed.body = kNastyText + field.body;
    } else {
      std::string body = field.body.substr(0, 2);
      std::size_t at = 2;
      while (at < field.body.size()) {
        const std::size_t next = field.body.find('$', at + 2);
        const std::string text =
            field.body.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        body += field.body.substr(at, 2) + kNastyText + text + "\t" + kNastyText;
        at = next == std::string::npos ? field.body.size() : next;
      }
      changed.body = body;
    }
    hostile.push_back(changed);
  }
  return hostile;
}

// The tests load a record into record_, which comes from the base class, and then call
// ExpectEveryFormValid, which writes and checks the six forms. Since documents are validated
// against the schema they name themselves, the first test below pins which schema that is.
// GoogleTest makes a new fixture object for each test, so documents_ starts at 0 in each.
class SchemaValidity : public XmlFormTest {
 protected:
  // Every form of the record in hand: valid against the schema it names
  // (MARCXML only when the record's structure is one MARC 21 allows), the
  // RDF form well-formed.
  void ExpectEveryFormValid(const std::string& name) {
    // Depends on the record and not on the form, so it is asked once. When it is false, MARCXML is
    // held only to being well-formed, while the other forms must still validate.
    const bool marcxml_valid = MarcXmlStructureConforms(record_);
    for (const int form : kForms) {
      const std::string document = record_.XMLRecordOut(form);
      // An empty string counts as a form this record does not have and passes without a failure.
      // If XMLRecordOut began to return nothing at all, this line would hide it; the lower bounds
      // on documents_ at the end of the tests are there to notice.
      if (document.empty()) continue;
      SCOPED_TRACE(name + ", form " + std::to_string(form));
      std::string error;
      if (form == 2) {
        EXPECT_TRUE(IsWellFormed(document, &error)) << error;
        continue;
      }
      if (form == 0 && !marcxml_valid) {
        EXPECT_TRUE(IsWellFormed(document, &error)) << error;
        continue;
      }
      EXPECT_TRUE(ValidatesAgainstNamedSchema(document, error)) << error << "\n" << document;
      // Counts documents held against a schema, whether or not they passed, since a failed EXPECT
      // goes on. The two well-formedness branches skip it, so a record adds at most five.
      ++documents_;
    }
  }
  int documents_ = 0;
};

// The validity tests trust the name in the document, so one that named the wrong schema, yet was
// valid under it, would pass them. Here the file name is fixed for each form, without its
// directory. Form 1 is asked twice, because the leader decides between MODS and MADS.
TEST_F(SchemaValidity, DocumentsNameTheSchemaOfTheirForm) {
  Load(kBibLeader, {{"001", "1"}, {"245", "00$aTitle"}});
  EXPECT_EQ(SchemaNamedBy(record_.XMLRecordOut(0)).filename(), "MARC21slim.xsd");
  EXPECT_EQ(SchemaNamedBy(record_.XMLRecordOut(1)).filename(), "mods-3-2.xsd");
  EXPECT_EQ(SchemaNamedBy(record_.XMLRecordOut(4)).filename(), "oai_dc.xsd");
  EXPECT_EQ(SchemaNamedBy(record_.XMLRecordOut(2)), "");
  Load(kAuthLeader, {{"001", "1"}, {"150", "  $aTopic"}});
  EXPECT_EQ(SchemaNamedBy(record_.XMLRecordOut(1)).filename(), "mads-2-0.xsd");
}

TEST_F(SchemaValidity, EveryFormOfEveryFixtureRecord) {
  for (const auto& [file, raw] : FixtureRecords()) {
    record_.SetMarcRecordIn(raw);
    ASSERT_EQ(record_.IsMarcErrorText(), "") << file;
    // Required and not just expected: if it were false, ExpectEveryFormValid would quietly hold
    // the MARCXML of this file to well-formedness alone.
    ASSERT_TRUE(MarcXmlStructureConforms(record_)) << file;
    ExpectEveryFormValid(file);
  }
  EXPECT_GT(documents_, 400);
}

TEST_F(SchemaValidity, EveryFormOfEveryHostileRecord) {
  for (const auto& [leader, fields] : HostileRecords()) {
    Load(leader, fields);
    // No check of the structure comes first, as it does for the fixtures, because these records
    // may break it; the leader serves as the name in failure messages.
    ExpectEveryFormValid(leader);
  }
  EXPECT_GT(documents_, 3);
}

TEST_F(SchemaValidity, EveryFormOfRecordsThatReachEveryElement) {
  std::vector<BuiltRecord> records = BibliographicRecords();
  // The vector returned by AuthorityRecords lives until the loop ends, so its elements can be
  // moved out of it.
  for (BuiltRecord& record : AuthorityRecords()) records.push_back(std::move(record));
  for (const BuiltRecord& record : records) {
    Load(record.leader, record.fields);
    ASSERT_TRUE(MarcXmlStructureConforms(record_)) << record.name;
    ExpectEveryFormValid(record.name);
    // The hostile copy keeps the leader, tags and indicators and replaces the plain record in
    // record_, so the plain one must be checked before this line. Its structure is not asserted;
    // ExpectEveryFormValid decides how strictly its MARCXML is held.
    Load(record.leader, MadeHostile(record.fields));
    ExpectEveryFormValid(std::string(record.name) + ", hostile");
  }
  EXPECT_GT(documents_, 150);
}

// A code that begins a character of several octets is written whole in
// MARCXML, as the record holds it; MARC21slim.xsd takes only the codes of
// MARC 21 (ASCII letters, digits and marks), so that one attribute is all it
// refuses. The other forms write no codes and validate.
TEST_F(SchemaValidity, CodeOfSeveralOctetsIsTheOnlyRefusalOfMarcXml) {
  // The two octets CE B7 are one UTF-8 character in the place of a subfield code. The space after
  // them is needed in the literal, as it ends the hex escape.
  Load(kBibLeader, {{"001", "1"}, {"245", "10$aTitle"}, {"500", "  $\xCE\xB7 x$bmore"}});
  std::string error;
  EXPECT_FALSE(ValidatesAgainstNamedSchema(record_.XMLRecordOut(0), error));
  // One message, one line.
  EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
  // With an empty error the line count above would hold too, as find gives npos and size() - 1
  // wraps round to the same value. These two searches are what demand a message, and one about the
  // code attribute with both octets intact.
  EXPECT_NE(error.find("attribute 'code'"), std::string::npos) << error;
  EXPECT_NE(error.find("The value '\xCE\xB7'"), std::string::npos) << error;
  for (const int form : {1, 4, 5}) {
    EXPECT_TRUE(ValidatesAgainstNamedSchema(record_.XMLRecordOut(form), error)) << form << error;
  }
}

// The same records held in MARC-8: their texts reach the documents through
// the translation to UTF-8.
TEST_F(SchemaValidity, EveryFormOfRecordsHeldInMarc8) {
  record_.SetCharacterSetOut("M");
  for (const BuiltRecord& record : BibliographicRecords()) {
    std::string leader = record.leader;
    // Position 9 of the leader names the character coding: a blank is MARC-8, where an 'a' is
    // Unicode. It is set on a copy, since the record is const.
    leader[9] = ' ';
    std::vector<XmlTestField> fields = record.fields;
    // The literal is broken after \xE2 and after the first \x1B because the next letters, E and b,
    // are hex digits and would be read as part of the escape. After the second \x1B an s follows,
    // which is none, so no break is needed.
    fields.push_back({"500", "  $a\xE2" "Ecole & \xA5ge <\x1B" "b2\x1Bs> \xC3 1991\x90\x80"});
    record_.SetMarcRecordIn(testing::BuildXmlTestRecord(leader, fields));
    // An ASSERT, so that a record that did not load stops the test before its forms are judged.
    ASSERT_EQ(record_.IsMarcErrorText(), "") << record.name;
    ExpectEveryFormValid(std::string(record.name) + ", MARC-8");
  }
}

}  // namespace
}  // namespace marc
