// MODS type of resource and genre: the leader's type, the genre terms of the
// format and its fixed fields, and the 655 genres.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml_test_support.h"

namespace marc {
namespace {

using testing::Field008;
using testing::ModsTest;
using testing::TopLevel;
using testing::XmlTestField;

// Builds a 24-character leader with the type at offset 6 and the level at offset 7, counted from
// 0. The table tests below use it to steer Mods to different kinds of material, then compare the
// top-level elements as whole strings, so order and attributes count too. 'e' and 'm', for
// example, give "00000nem a2200000 a 4500".
std::string Leader(char type, char level) {
  std::string leader = "00000nam a2200000 a 4500";
  leader[6] = type;
  leader[7] = level;
  return leader;
}

TEST_F(ModsTest, TypeOfResource) {
  struct Case {
    char type;
    char level;
    // The elements expected. An empty list asserts that there is no typeOfResource at all, which
    // is not the same as an empty element.
    std::vector<std::string> want;
  };
  // Level 'c' adds the collection attribute, and types 't', 'd', 'f' and 'p' add manuscript. The
  // two are independent: 'f' with 'c' has both, with collection first, while 'd' with 'm' has
  // manuscript alone.
  const Case kCases[] = {
      {'a', 'c', {"<typeOfResource collection=\"yes\">text</typeOfResource>"}},
      {'t', 'm', {"<typeOfResource manuscript=\"yes\">text</typeOfResource>"}},
      {'f', 'c', {"<typeOfResource collection=\"yes\" manuscript=\"yes\">cartographic</typeOfResource>"}},
      {'c', 'm', {"<typeOfResource>notated music</typeOfResource>"}},
      {'d', 'm', {"<typeOfResource manuscript=\"yes\">notated music</typeOfResource>"}},
      {'e', 'm', {"<typeOfResource>cartographic</typeOfResource>"}},
      {'g', 'm', {"<typeOfResource>moving image</typeOfResource>"}},
      {'i', 'm', {"<typeOfResource>sound recording-nonmusical</typeOfResource>"}},
      {'j', 'm', {"<typeOfResource>sound recording-musical</typeOfResource>"}},
      {'k', 'm', {"<typeOfResource>still image</typeOfResource>"}},
      {'m', 'm', {"<typeOfResource>software, multimedia</typeOfResource>"}},
      {'p', 'c', {"<typeOfResource collection=\"yes\" manuscript=\"yes\">mixed material</typeOfResource>"}},
      {'r', 'm', {"<typeOfResource>three dimensional object</typeOfResource>"}},
      {'o', 'c', {}},  // a kit: no element, and its attributes lost with it
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(1, c.type) + c.level);
    const std::string leader = Leader(c.type, c.level);
    EXPECT_EQ(TopLevel(Mods({{"245", "00$aT"}}, 1, leader.c_str()), "typeOfResource"), c.want);
  }
}

TEST_F(ModsTest, GenreTermsOfTheFixedFields) {
  struct Case {
    const char* name;
    char type;
    char level;
    std::vector<XmlTestField> fields;
    // Bare terms; the loop wraps each in a genre element with the authority marcgt. Empty means
    // that no genre may be written.
    std::vector<std::string> terms;
  };
  // The leader decides how the 008 is read: 'j' at offset 24 gives "patent" for a book but nothing
  // for a serial. Terms come in the builder's order, not that of the codes: "ib" yields
  // bibliography before index. The short 008 has 18 characters, so offset 24 lies past its end and
  // gives no term. For maps, 'a' or 'd' at 008/25 settles the genre without the 007 fields; with
  // 'z' there, or without an 008, the 007 fields are read in turn.
  const Case kCases[] = {
      {"book: every nature of contents, in table order", 'a', 'm',
       {{"008", Field008({{24, "ib  "}})}},
       {"bibliography", "index"}},
      {"book: patent, conference, festschrift, fiction, biography", 'a', 'm',
       {{"008", Field008({{24, "j"}, {29, "1"}, {30, "1"}, {33, "1"}, {34, "d"}})}},
       {"patent", "conference publication", "festschrift", "fiction", "biography"}},
      {"book: literary form 0 and no biography code", 'a', 'm', {{"008", Field008({{33, "0"}, {34, "e"}})}}, {}},
      {"book: the last nature of contents and literary form", 'a', 'm',
       {{"008", Field008({{24, "zwvt"}, {33, "s"}})}},
       {"technical report", "legal case and case notes", "law report or digest", "treaty", "speech"}},
      {"book without 008", 'a', 'm', {}, {}},
      {"book with a short 008, padded with blanks", 'a', 'm', {{"008", "920219s1993    cau"}}, {}},
      {"serial: periodical, no patent, conference", 'a', 's',
       {{"008", Field008({{21, "p"}, {24, "jb"}, {29, "1"}})}},
       {"periodical", "bibliography", "conference publication"}},
      {"serial: newspaper", 'a', 's', {{"008", Field008({{21, "n"}})}}, {"newspaper"}},
      {"music: humor before instruction", 'i', 'm', {{"008", Field008({{30, "ik"}})}},
       {"humor, satire", "instruction"}},
      {"music: language instruction and interview", 'j', 'm', {{"008", Field008({{30, "tj"}})}},
       {"language instruction", "interview"}},
      {"visual material", 'g', 'm', {{"008", Field008({{33, "v"}})}}, {"videorecording"}},
      {"visual material: kit", 'k', 'm', {{"008", Field008({{33, "b"}})}}, {"kit/graphic"}},
      {"computer file", 'm', 'm', {{"008", Field008({{26, "g"}})}}, {"game"}},
      {"map: 008/25 ends the work", 'e', 'm',
       {{"007", "aj canzn"}, {"008", Field008({{25, "a"}})}},
       {"map"}},
      {"map: globe", 'e', 'm', {{"008", Field008({{25, "d"}})}}, {"globe"}},
      {"map: every 007 in record order", 'e', 'm',
       {{"007", "aj canzn"}, {"007", "ar canzn"}, {"007", "ta"}, {"008", Field008({{25, "z"}})}},
       {"map", "remote sensing image"}},
      {"map without 008: its 007 fields", 'f', 'm', {{"007", "ad"}, {"007", "aq"}}, {"atlas", "model"}},
      {"mixed material: none", 'p', 'm', {{"008", Field008({{24, "b"}, {33, "1"}})}}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Copied because the case is const. The added title gives no genre, so the expected list needs
    // nothing for it.
    std::vector<XmlTestField> fields = c.fields;
    fields.push_back({"245", "00$aT"});
    const std::string leader = Leader(c.type, c.level);
    std::vector<std::string> want;
    for (const auto& term : c.terms) want.push_back("<genre authority=\"marcgt\">" + term + "</genre>");
    EXPECT_EQ(TopLevel(Mods(fields, 1, leader.c_str()), "genre"), want);
  }
}

// Calls the section builder alone. The "x" already in out shows that it appends, and "|" shows
// that the separator goes before the element. The 'z' at 008/25 yields no genre, so the map has to
// come from the 007 "aj".
TEST_F(ModsTest, GenreSectionAppendsToTheTextGiven) {
  Load("00000nem a2200000 a 4500", {{"001", "1"}, {"007", "aj"}, {"008", Field008({{25, "z"}})}});
  // Puts the cursor on a real field first, so that the -1 checked at the end is the work of the
  // section builder and not the starting state.
  record_.FldFindFirst("001", "");
  std::string out = "x";
  EXPECT_EQ(record_.XmlRecordOutGenreSection(out, "|"), "x|<genre authority=\"marcgt\">map</genre>");
  EXPECT_EQ(out, "x|<genre authority=\"marcgt\">map</genre>");
  // The walk over the 007 fields leaves the field cursor on no field.
  EXPECT_EQ(record_.FldPointer(), -1);
}

TEST_F(ModsTest, GenresOf655) {
  // The second character of the body is the second indicator, which names the authority: 0 gives
  // lcsh, 2 gives mesh, and 7 leaves the choice to $2. Subfields are cut at a Tab before they are
  // joined with " - ", so $a and $y of the Tab case become "Form - year". A field with just a $3
  // has no text and writes no element.
  const testing::ModsCase kCases[] = {
      {"authority from $2, subdivisions after \" - \"",
       {{"655", " 7$aDrama$vJuvenile$2gsafd"}},
       {"<genre authority=\"gsafd\">Drama - Juvenile</genre>"}},
      {"second indicators 0 to 6", {{"655", " 0$aA"}, {"655", " 1$aB"}, {"655", " 2$aC"}, {"655", " 3$aD"},
                                    {"655", " 5$aE"}, {"655", " 6$aF"}},
       {"<genre authority=\"lcsh\">A</genre>", "<genre authority=\"lcshac\">B</genre>",
        "<genre authority=\"mesh\">C</genre>", "<genre authority=\"nal\">D</genre>",
        "<genre authority=\"csh\">E</genre>", "<genre authority=\"rvm\">F</genre>"}},
      {"4, and 7 without $2: no authority", {{"655", " 4$aLocal"}, {"655", " 7$aNo source"}},
       {"<genre>Local</genre>", "<genre>No source</genre>"}},
      {"$2 escaped in the attribute", {{"655", " 7$aX$2a&\"b\""}},
       {"<genre authority=\"a&amp;&quot;b&quot;\">X</genre>"}},
      {"a Tab ends a text; a genre has no display label; $c not taken",
       {{"655", " 0$aForm\tLost$cnot taken$yyear\tLabel"}},
       {"<genre authority=\"lcsh\">Form - year</genre>"}},
      {"nothing to take: no genre", {{"655", " 0$3part"}}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TopLevel(Mods(c.fields), "genre"), c.want);
  }
}

// Compares the whole list, so a swap of the two sources or an extra genre fails. The 'd' at 008/24
// becomes "dictionary" under the leader that Mods uses when none is passed.
TEST_F(ModsTest, FixedFieldGenresComeBefore655) {
  EXPECT_EQ(TopLevel(Mods({{"008", Field008({{24, "d"}})}, {"655", " 4$aLocal"}}), "genre"),
            (std::vector<std::string>{"<genre authority=\"marcgt\">dictionary</genre>", "<genre>Local</genre>"}));
}

}  // namespace
}  // namespace marc
