// The element builders: escaping, quoting, tags, and one element from a run
// of subfields of the current field.

#include <gtest/gtest.h>

#include <string>

#include "util/marc_error.h"
#include "xml_test_support.h"

namespace marc {
namespace {

using testing::kBibLeader;
using testing::XmlFormTest;

using XmlConditionText = XmlFormTest;

// The alias only gives these tests their own suite name; the fixture is XmlFormTest.
TEST_F(XmlConditionText, EscapesMarkupAndDropsWhatXmlCannotHold) {
  struct Case {
    std::string in;
    std::string want;
  };
  // Literals such as "a\x01" "b" are split because a hex escape swallows every hex digit after it:
  // "\x01b" would be read as one escape. Tab, line feed and carriage return pass unchanged, while
  // other control characters and octets that do not form UTF-8 vanish without a mark.
  const Case kCases[] = {
      {"", ""},
      {"<&\"'>", "&lt;&amp;&quot;&apos;&gt;"},
      {"a < b & c > d", "a &lt; b &amp; c &gt; d"},
      {"&lt;", "&amp;lt;"},  // an entity already there is escaped again
      {"caf\xC3\xA9\tx\ny\r", "caf\xC3\xA9\tx\ny\r"},
      {"a\x01" "b\x1F" "c", "abc"},
      {"ill\xC3" "formed\xFF", "illformed"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(record_.XmlConditionText(c.in), c.want);
  }
}

// With the output set at "M" an octet such as E2 need not begin a UTF-8 sequence, and the escape
// character 1B has to survive because it switches MARC-8 character sets. Markup is still escaped,
// and a control character such as 02 is still dropped.
TEST_F(XmlConditionText, InAnEightBitSetKeepsMarc8Octets) {
  record_.SetCharacterSetOut("M");
  EXPECT_EQ(record_.XmlConditionText("\xE2" "ecole <\x1B" "b2\x1Bs>\x02"),
            "\xE2" "ecole &lt;\x1B" "b2\x1Bs&gt;");
}

TEST_F(XmlConditionText, OverflowBeyond32767Octets) {
  // The limit is on the text passed in, not on the result: 32767 ampersands pass and grow to five
  // octets each, 163835 in all, whereas 32768 plain letters fail though none would grow.
  EXPECT_EQ(record_.XmlConditionText(std::string(32767, '&')).size(), 32767u * 5);
  try {
    record_.XmlConditionText(std::string(32768, 'a'));
    // Reached only if the call returns, so that a missing exception fails the test instead of
    // slipping through.
    FAIL() << "no overflow";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), kErrOverflow);
  }
}

// A quote or "<" inside the value comes out as it went in, so a value meant for an attribute has
// to be escaped before it is passed.
TEST_F(XmlFormTest, AddQuotesPutsDoubleQuotesAroundAndEscapesNothing) {
  EXPECT_EQ(record_.AddQuotes("1.0"), "\"1.0\"");
  EXPECT_EQ(record_.AddQuotes(""), "\"\"");
  EXPECT_EQ(record_.AddQuotes("a\"<b"), "\"a\"<b\"");
}

// The closing tag takes the name up to its first space, which lets a caller pass attributes along
// with it. The content is copied unescaped, so it must be escaped already, and empty content gives
// a pair of tags, not a self-closing one.
TEST_F(XmlFormTest, XmlTagsClosesWithTheBareName) {
  EXPECT_EQ(record_.XmlTags("dc:title", "T & <x>"), "<dc:title>T & <x></dc:title>");
  EXPECT_EQ(record_.XmlTags("identifier type=\"isbn\"", "123"),
            "<identifier type=\"isbn\">123</identifier>");
  EXPECT_EQ(record_.XmlTags("marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\"", ""),
            "<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\"></marc:datafield>");
  EXPECT_EQ(record_.XmlTags("", "x"), "<>x</>");
}

// Whether `run` fails with error 6 ("Overflow").
template <typename Run>
bool Overflows(Run run) {
  try {
    run();
  } catch (const MarcError& e) {
    // A MarcError with another number counts as no overflow; an exception of another type is not
    // caught here and reaches the test.
    return e.number() == kErrOverflow;
  }
  return false;
}

TEST_F(XmlFormTest, XmlTagsOverflowsBeyond32767Octets) {
  const std::string longest(32767, 'x');
  const std::string too_long(32768, 'x');
  EXPECT_EQ(record_.XmlTags("a", longest), "<a>" + longest + "</a>");
  // Name and content are each held to the limit, the result is not: the name appears twice, and
  // "<", ">", "</" and ">" add five octets.
  EXPECT_EQ(record_.XmlTags(longest, "").size(), 2u * 32767 + 5);
  EXPECT_TRUE(Overflows([&] { record_.XmlTags("a", too_long); }));
  EXPECT_TRUE(Overflows([&] { record_.XmlTags(too_long, "x"); }));
}

// Tests here call OnField and then Build. Build works from the subfield cursor and moves it, so a
// second Build goes on where the first stopped unless the cursor is set back.
class ElementFromSubfields : public XmlFormTest {
 protected:
  // Reads a bibliographic record with one field `tag` and puts the cursor on
  // its first subfield.
  void OnField(const char* tag, const std::string& body) {
    Load(kBibLeader, {{"001", "1"}, {tag, body}});
    // A failed ASSERT returns from this helper only; the calling test would run on.
    ASSERT_TRUE(record_.FldFindFirst(tag, ""));
  }
  // `take` lists the subfield codes whose text is joined, `stop` the codes that end the run, and
  // `nonfiling` is how much of the start goes to nonSort. `name` may carry attributes and nested
  // elements, as in "location><url".
  std::string Build(std::string_view name, int nonfiling, std::string_view take,
                    std::string_view stop, std::string_view separators, bool trim = false,
                    bool no_label = false) {
    return XmlOutTestAccess::ElementFromSubfields(record_, name, nonfiling, take, stop, separators,
                                                  trim, no_label);
  }
};

// The count of 4 covers "The" and its blank. $b is in neither list, so it is passed over without
// ending the run.
TEST_F(ElementFromSubfields, NonfilingCharactersGoIntoNonSort) {
  OnField("245", "14$aThe title :$bsubtitle");
  EXPECT_EQ(Build("title", 4, "adhklmor", "np", " "),
            "<nonSort>The </nonSort><title>title :</title>");
}

TEST_F(ElementFromSubfields, SeparatorsByCode) {
  struct Case {
    const char* name;
    const char* separators;
    const char* want;
  };
  // A letter in the separators names a code, and the text after it is put before a subfield of
  // that code. With "x -- ", $x gets " -- " and $y, which is not named, gets a single blank.
  // Without letters the whole string goes between subfields.
  const Case kCases[] = {
      {"by code", "v -- x -- y -- z -- ", "<topic>A -- X -- Y</topic>"},
      {"one for all", " ", "<topic>A X Y</topic>"},
      {"no letters", ", ", "<topic>A, X, Y</topic>"},
      {"empty", "", "<topic>AXY</topic>"},
      {"code not named", "x -- ", "<topic>A -- X Y</topic>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The field is loaded again for each case because the previous run left the cursor past the
    // last subfield.
    OnField("650", " 0$aA$xX$yY");
    EXPECT_EQ(Build("topic", 0, "axy", "", c.separators), c.want);
  }
}

TEST_F(ElementFromSubfields, StopCodeEndsTheRunOnTheSubfieldBefore) {
  OnField("245", "10$aA$bB$nN$pP");
  EXPECT_EQ(Build("title", 0, "abnp", "np", " "), "<title>A B</title>");
  // The cursor rests on $b, not on the $n that ended the run, so one SfdMoveNext brings the next
  // run to $n.
  EXPECT_EQ(record_.SfdCode(), "b");
  // The subfield a run starts at is never tested against the stop codes.
  record_.SfdMoveNext();
  EXPECT_EQ(Build("partNumber", 0, "n", "np", " "), "<partNumber>N</partNumber>");
  EXPECT_EQ(record_.SfdCode(), "n");
}

TEST_F(ElementFromSubfields, FromBeforeTheFirstSubfield) {
  OnField("650", " 0$aA$xX");
  record_.SfdMoveTop();
  EXPECT_EQ(Build("topic", 0, "ax", "", " "), "<topic>A X</topic>");
  // A stop code on the first subfield ends the run before anything is taken.
  record_.SfdMoveTop();
  EXPECT_EQ(Build("topic", 0, "ax", "a", " "), "");
}

TEST_F(ElementFromSubfields, SecondRunAfterTheEndTakesNothing) {
  OnField("650", " 0$aA$xX");
  EXPECT_EQ(Build("topic", 0, "ax", "", " "), "<topic>A X</topic>");
  // A run that uses up the field leaves the pointer at -1, and another does not wrap round to $a;
  // SfdMoveFirst or SfdMoveTop is needed first.
  EXPECT_EQ(record_.SfdPointer(), -1);
  EXPECT_EQ(Build("topic", 0, "ax", "", " "), "");
}

TEST_F(ElementFromSubfields, TitleTrimming) {
  struct Case {
    const char* name;
    bool trim;
    const char* want;
  };
  // Trimming depends on the element name as well as the flag: partName keeps its " :" even with
  // the flag set.
  const Case kCases[] = {
      {"title", true, "<title>Title</title>"},
      {"subTitle", true, "<subTitle>Title</subTitle>"},
      {"partName", true, "<partName>Title :</partName>"},
      {"title", false, "<title>Title :</title>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    OnField("245", "00$aTitle :");
    EXPECT_EQ(Build(c.name, 0, "a", "", " ", c.trim), c.want);
  }
  OnField("245", "00$a Title /");
  EXPECT_EQ(Build("title", 0, "a", "", " ", true), "<title>Title</title>");
  OnField("245", "00$aTitle ; ");
  // Only the outer blank goes; a semicolon, unlike the colon and slash above, is kept.
  EXPECT_EQ(Build("title", 0, "a", "", " ", true), "<title>Title ;</title>");
}

TEST_F(ElementFromSubfields, TextAfterATabIsTheDisplayLabel) {
  OnField("500", "  $aNote text\tShown as");
  EXPECT_EQ(Build("note", 0, "a", "", " "), "<note displayLabel=\"Shown as\">Note text</note>");
  record_.SfdMoveFirst();
  // Without the label the text still ends at the Tab, so "Shown as" does not leak into the note.
  EXPECT_EQ(Build("note", 0, "a", "", " ", false, true), "<note>Note text</note>");
  // The label stands on the innermost element and is escaped.
  OnField("856", "40$uhttp://x.org/?a=1&b=2\tA \"quoted\" <label>");
  EXPECT_EQ(Build("location><url", 0, "u", "", " "),
            "<location><url displayLabel=\"A &quot;quoted&quot; &lt;label&gt;\">"
            "http://x.org/?a=1&amp;b=2</url></location>");
  // A Tab with nothing after it gives an empty label.
  OnField("500", "  $aText\t");
  EXPECT_EQ(Build("note", 0, "a", "", " "), "<note displayLabel=\"\">Text</note>");
}

// Only the elements whose schemas give them a display label get one; on
// any other the label is dropped and the text still ends at the Tab.
TEST_F(ElementFromSubfields, LabelOnlyWhereTheSchemasAllowOne) {
  struct Case {
    const char* name;
    const char* want;
  };
  // The innermost element decides, whatever its attributes: "location><physicalLocation" is judged
  // as physicalLocation. The label is written after attributes already present.
  const Case kCases[] = {
      {"note", "<note displayLabel=\"Label\">Text</note>"},
      {"abstract", "<abstract displayLabel=\"Label\">Text</abstract>"},
      {"accessCondition type=\"restrictionOnAccess\"",
       "<accessCondition type=\"restrictionOnAccess\" displayLabel=\"Label\">Text</accessCondition>"},
      {"classification authority=\"lcc\"",
       "<classification authority=\"lcc\" displayLabel=\"Label\">Text</classification>"},
      {"identifier type=\"issn\"", "<identifier type=\"issn\" displayLabel=\"Label\">Text</identifier>"},
      {"location><physicalLocation",
       "<location><physicalLocation displayLabel=\"Label\">Text</physicalLocation></location>"},
      {"part><text", "<part><text displayLabel=\"Label\">Text</text></part>"},
      {"tableOfContents", "<tableOfContents displayLabel=\"Label\">Text</tableOfContents>"},
      {"title", "<title>Text</title>"},
      {"partNumber", "<partNumber>Text</partNumber>"},
      {"namePart type=\"date\"", "<namePart type=\"date\">Text</namePart>"},
      {"role><roleTerm type=\"code\"", "<role><roleTerm type=\"code\">Text</roleTerm></role>"},
      {"genre authority=\"lcsh\"", "<genre authority=\"lcsh\">Text</genre>"},
      {"topic", "<topic>Text</topic>"},
      {"frequency", "<frequency>Text</frequency>"},
      {"targetAudience", "<targetAudience>Text</targetAudience>"},
      {"dc:title", "<dc:title>Text</dc:title>"},
      {"rdf:value", "<rdf:value>Text</rdf:value>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    OnField("500", "  $aText\tLabel");
    EXPECT_EQ(Build(c.name, 0, "a", "", " "), c.want);
  }
}

TEST_F(ElementFromSubfields, OnlyTheLastTakenSubfieldsLabelCounts) {
  OnField("500", "  $aOne\tFirst$bTwo");
  // Each text is cut at its own Tab before joining, so "First" disappears once $b is taken.
  EXPECT_EQ(Build("note", 0, "ab", "", " "), "<note>One Two</note>");
  OnField("500", "  $aOne$bTwo\tSecond");
  EXPECT_EQ(Build("note", 0, "ab", "", " "), "<note displayLabel=\"Second\">One Two</note>");
}

TEST_F(ElementFromSubfields, NonfilingCountsCharactersInUtf8) {
  // "\xC3\x86" (AE) takes two octets: two characters are three octets.
  OnField("245", "12$a\xC3\x86" "b rest");
  EXPECT_EQ(Build("title", 2, "a", "", " "),
            "<nonSort>\xC3\x86" "b</nonSort><title> rest</title>");
}

TEST_F(ElementFromSubfields, NonfilingCountsOctetsInAnEightBitSet) {
  record_.SetCharacterSetOut("M");
  record_.SetMarcRecordIn(testing::BuildXmlTestRecord(
      "00000nam  2200000 a 4500", {{"001", "1"}, {"245", "12$a\xA5\xA5" "ab cd"}}));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  // Three octets went to the nonSort element, whatever they become in UTF-8.
  const std::string element = Build("title", 3, "a", "", " ");
  // The middle is left unchecked: the count of 3 takes A5, A5 and "a", leaving "b cd" for the
  // title.
  EXPECT_TRUE(element.starts_with("<nonSort>")) << element;
  EXPECT_TRUE(element.ends_with("</nonSort><title>b cd</title>")) << element;
}

// A count equal to the text's length or beyond it yields no element at all, not a nonSort alone.
TEST_F(ElementFromSubfields, NonfilingCountCoveringTheTextGivesNothing) {
  OnField("245", "13$aThe");
  EXPECT_EQ(Build("title", 3, "a", "", " "), "");
  OnField("245", "19$aThe");
  EXPECT_EQ(Build("title", 9, "a", "", " "), "");
}

TEST_F(ElementFromSubfields, EmptyNameGivesTheEscapedTextAlone) {
  OnField("500", "  $aA & B$bC");
  EXPECT_EQ(Build("", 0, "ab", "", " "), "A &amp; B C");
  OnField("245", "14$aThe A");
  // With no element to write, the nonfiling "The " is dropped instead of being put in a nonSort.
  EXPECT_EQ(Build("<>", 4, "a", "", " "), "A");
}

TEST_F(ElementFromSubfields, TextIsEscapedAfterItIsCut) {
  // The nonfiling count ends inside what becomes an entity; the cut is made
  // on the text, so neither element holds half an entity.
  OnField("245", "12$a&<b>");
  EXPECT_EQ(Build("title", 2, "a", "", " "), "<nonSort>&amp;&lt;</nonSort><title>b&gt;</title>");
}

TEST_F(ElementFromSubfields, DeletedSubfieldsAreNeitherTakenNorStops) {
  OnField("245", "10$aA$nN$bB");
  record_.SfdFindFirst("n", "");
  record_.SfdDelete(false);
  record_.SfdMoveFirst();
  // A live $n would end the run at "A", since a stop code wins over the same code in the take
  // list.
  EXPECT_EQ(Build("title", 0, "abn", "n", " "), "<title>A B</title>");
}

TEST_F(ElementFromSubfields, NestedNamesCloseInReverseOrder) {
  OnField("852", "  $bMain");
  EXPECT_EQ(Build("<location><physicalLocation type=\"code\">", 0, "b", "", " "),
            "<location><physicalLocation type=\"code\">Main</physicalLocation></location>");
}

TEST_F(ElementFromSubfields, OverflowsBeyond32767Octets) {
  // A separator long enough to carry the joined text past the limit, and
  // one that brings it exactly to it.
  OnField("500", "  $aA$bB");
  // "A", 32766 hyphens and "B" make 32768 octets, one too many; 32765 hyphens make exactly 32767.
  // The tags are not counted.
  EXPECT_TRUE(Overflows([&] { Build("note", 0, "ab", "", std::string(32766, '-')); }));
  record_.SfdMoveFirst();
  EXPECT_EQ(Build("note", 0, "ab", "", std::string(32765, '-')),
            "<note>A" + std::string(32765, '-') + "B</note>");
  // Each of the four string arguments is made too long in turn while the others keep harmless
  // values, which shows that each is checked by itself.
  for (const std::size_t argument : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(argument);
    std::string texts[] = {"note", "ab", "", " "};
    texts[argument] = std::string(32768, 'x');
    record_.SfdMoveFirst();
    EXPECT_TRUE(Overflows([&] { Build(texts[0], 0, texts[1], texts[2], texts[3]); }));
  }
}

}  // namespace
}  // namespace marc
