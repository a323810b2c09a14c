// UTF-8 to MARC-8: the tables made from the code tables, one character, one
// subfield with its escapes, the rearrangement of 880 escapes, one field, and
// every character of the published repertoire there and back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "charobject/Utf8CharClass.h"
#include "code_tables_xml.h"
#include "convert/convert.h"
#include "convert/convert_internal.h"
#include "decompose/decompose.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc {
namespace {

using convert::Marc8Table;
using convert::Utf8ToMarc8Row;

Marc8Table TableOfSet(char set_code) {
  switch (set_code) {
    case '1': return Marc8Table::kLatin;
    case '3': return Marc8Table::kSubscripts;
    case '4': return Marc8Table::kSuperscripts;
    case '5': return Marc8Table::kBasicHebrew;
    case '6': return Marc8Table::kBasicCyrillic;
    case ':': return Marc8Table::kExtendedCyrillic;
    case '7': return Marc8Table::kBasicArabic;
    case ';': return Marc8Table::kExtendedArabic;
    case '8': return Marc8Table::kBasicGreek;
    default: return Marc8Table::kNone;
  }
}

// The character a code table gives an octet as its own (not as a position an
// 8-bit variant added); 0 for none.
char32_t OwnCharacterAt(Marc8Table table, std::uint8_t octet) {
  for (const convert::Marc8Row& row : convert::Marc8Rows(table)) {
    if (row.octet == octet && row.origin != convert::RowOrigin::kAddition) return row.ucs;
  }
  return 0;
}

TEST(Utf8ToMarc8Tables, MainTableAndTheCodeTablesAgreeBothWays) {
  const auto main = convert::Utf8ToMarc8MainRows();
  ASSERT_EQ(main.size(), 468u);
  EXPECT_TRUE(std::is_sorted(main.begin(), main.end(),
                             [](const Utf8ToMarc8Row& a, const Utf8ToMarc8Row& b) { return a.ucs < b.ucs; }));
  // Each pair of the main table is a position of the code table of its set;
  // the one pair beyond them writes the right half ring as the alif.
  for (const Utf8ToMarc8Row& row : main) {
    SCOPED_TRACE(std::to_string(row.ucs));
    const char32_t reads = OwnCharacterAt(TableOfSet(row.set_code), row.octet);
    EXPECT_EQ(reads, row.ucs == 0x02BE ? char32_t{0x02BC} : row.ucs);
  }
  // Each position of a code table whose character the main table writes in
  // that set is the octet it writes.
  int positions = 0;
  for (const char set_code : {'1', '3', '4', '5', '6', ':', '7', ';', '8'}) {
    for (const convert::Marc8Row& position : convert::Marc8Rows(TableOfSet(set_code))) {
      if (position.origin == convert::RowOrigin::kAddition) continue;
      const auto it = std::find_if(main.begin(), main.end(), [&](const Utf8ToMarc8Row& row) {
        return row.ucs == position.ucs && row.set_code == set_code;
      });
      if (it == main.end()) continue;
      EXPECT_EQ(it->octet, position.octet) << set_code << " " << static_cast<unsigned>(position.ucs);
      ++positions;
    }
  }
  EXPECT_EQ(positions, 467);
  // The characters of each set.
  struct Count {
    char set_code;
    long want;
  };
  for (const Count& c : {Count{'1', 70}, Count{'3', 14}, Count{'4', 14}, Count{'5', 48}, Count{'6', 63},
                         Count{':', 39}, Count{'7', 65}, Count{';', 88}, Count{'8', 67}}) {
    EXPECT_EQ(std::count_if(main.begin(), main.end(), [&](const Utf8ToMarc8Row& r) { return r.set_code == c.set_code; }),
              c.want)
        << c.set_code;
  }
}

TEST(Utf8ToMarc8Tables, VariantRowsAreTheVariantsOwnPositions) {
  const auto v = convert::Utf8ToMarc8VariantVRows();
  ASSERT_EQ(v.size(), 38u);
  const convert::Utf8Octets* v_table = convert::OctetTable(Marc8Table::kLatin, true);
  for (const Utf8ToMarc8Row& row : v) {
    SCOPED_TRACE(std::to_string(row.ucs));
    EXPECT_EQ(row.set_code, '1');
    EXPECT_GE(row.octet, 0x90);
    EXPECT_EQ(v_table[row.octet].view(), testing::Utf8Of(row.ucs));
  }
  const auto o = convert::Utf8ToMarc8VariantORows();
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].ucs, 0x2113u);
  EXPECT_EQ(o[0].octet, 0xBE);
}

struct OneCharacterCase {
  const char* name;
  const char* letter;
  std::string utf8;
  std::string want;  // the MARC-8 octets; "" with an error
  const char* want_set;
  bool error;
};

TEST(Utf8ToMarc8OneCharacter, Table) {
  const OneCharacterCase kCases[] = {
      {"ASCII letter", "M", "A", "A", "1", false},
      {"subfield delimiter", "M", "\x1F", "\x1F", "1", false},
      {"escape", "M", "\x1B", "\x1B", "1", false},
      {"tab", "M", "\t", "", "1", true},
      {"delete", "M", "\x7F", "", "1", true},
      {"empty", "M", "", "", "1", true},
      {"two characters", "M", "AB", "", "1", true},
      {"cut UTF-8", "M", "\xC3", "", "1", true},
      {"right-to-left mark", "M", "\xE2\x80\x8F", "", "1", false},
      {"left-to-right mark", "M", "\xE2\x80\x8E", "", "1", false},
      {"acute", "M", "\xCC\x81", "\xE2", "1", false},
      {"rough breathing", "M", "\xCC\x94", "\x26", "8", false},
      {"precomposed e acute", "M", "\xC3\xA9", "", "1", true},
      {"alpha", "M", "\xCE\xB1", "\x61", "8", false},
      {"alpha in V", "V", "\xCE\xB1", "\xAF", "1", false},
      {"script l", "M", "\xE2\x84\x93", "\xC1", "1", false},
      {"script l in L", "L", "\xE2\x84\x93", "\xC1", "1", false},
      {"script l in O", "O", "\xE2\x84\x93", "\xBE", "1", false},
      {"script l in V", "V", "\xE2\x84\x93", "\xA0", "1", false},
      {"script l in v", "v", "\xE2\x84\x93", "\xC1", "1", false},
      {"superscript two", "M", "\xC2\xB2", "\x32", "4", false},
      {"superscript two in V", "V", "\xC2\xB2", "\xC2", "1", false},
      {"superscript nine", "M", "\xE2\x81\xB9", "\x39", "4", false},
      {"subscript nine", "M", "\xE2\x82\x89", "\x39", "3", false},
      {"superscript nine in V", "V", "\xE2\x81\xB9", "\xC9", "1", false},
      {"subscript nine in V", "V", "\xE2\x82\x89", "\xD9", "1", false},
      {"Cyrillic a", "M", "\xD0\xB0", "\x41", "6", false},
      {"Cyrillic io", "M", "\xD1\x91", "\xC4", ":", false},
      {"Cyrillic big yus", "M", "\xD1\xAA", "\xF3", ":", false},
      {"Arabic alef", "M", "\xD8\xA7", "\x47", "7", false},
      {"Arabic keheh", "M", "\xDA\xA9", "\xD8", ";", false},
      {"left double quotation mark", "M", "\xE2\x80\x9C", "\x7A", "7", false},
      {"Coptic small sampi", "M", "\xCF\xA1", "\x7E", "8", false},
      {"Coptic sampi", "M", "\xCF\xA0", "\x5E", "8", false},
      {"right half ring", "M", "\xCA\xBE", "\xAE", "1", false},
      {"apostrophe", "M", "\xCA\xBC", "\xAE", "1", false},
      {"sharp s", "M", "\xC3\x9F", "\xC7", "1", false},
      // V reads 0xC7 and 0xC8 as superscripts seven and eight and has no
      // position of its own for these two.
      {"sharp s in V", "V", "\xC3\x9F", "", "1", true},
      {"euro in V", "V", "\xE2\x82\xAC", "", "1", true},
      {"ideograph one", "M", "\xE4\xB8\x80", "\x21\x30\x21", "9", false},
      {"ideographic space: the lower code", "M", "\xE3\x80\x80", "\x21\x23\x20", "9", false},
      {"beyond U+FFFF", "M", "\xF0\x9F\x98\x80", "", "1", true},
      {"A with macron", "M", "\xC4\x80", "", "1", true},
      // MARC-8 has no dagger: 0xBB, which no MARC-8 reader reads, is not
      // written for it.
      {"dagger", "M", "\xE2\x80\xA0", "", "1", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string set = "5";
    std::string marc8 = "x";
    bool changed = false;
    bool error = !c.error;
    Utf8CharClass::TranslateUtf82MarcOneCharacter(c.letter, set, c.utf8, marc8, changed, error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(marc8, c.want);
    EXPECT_EQ(set, c.want_set);
    EXPECT_EQ(changed, !c.error && c.want != c.utf8);

    const auto free = convert::Utf8CharacterToMarc8(c.utf8, c.letter);
    ASSERT_EQ(free.has_value(), !c.error);
    if (free) {
      EXPECT_EQ(free->octets, c.want);
      EXPECT_EQ(std::string(1, free->set_code), c.want_set);
    }
  }
}

TEST(Utf8ToMarc8OneCharacter, ChangedStaysAsPassedWithoutAForm) {
  for (const bool passed : {false, true}) {
    std::string set;
    std::string marc8;
    bool changed = passed;
    bool error = false;
    Utf8CharClass::TranslateUtf82MarcOneCharacter("M", set, "\xE2\x98\xBA", marc8, changed, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(changed, passed);
    EXPECT_EQ(set, "1");
  }
}

TEST(NumericReference, LowerCaseDigitsAtLeastFour) {
  EXPECT_EQ(convert::NumericReference(0x0100), "&#x0100;");
  EXPECT_EQ(convert::NumericReference(0x263A), "&#x263a;");
  EXPECT_EQ(convert::NumericReference(0x9), "&#x0009;");
  // Beyond U+FFFF the code point itself, not a pair of surrogates.
  EXPECT_EQ(convert::NumericReference(0x1F600), "&#x1f600;");
  EXPECT_EQ(convert::NumericReference(0x10FFFF), "&#x10ffff;");
}

class Utf8ToMarc8Field : public ::testing::Test {
 protected:
  struct Result {
    std::string text;
    bool changed = false;
    bool error = false;
    std::string codes;
  };
  template <class Cases>
  void Expect(const Cases& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const Result r = Translate(c.tag, c.utf8, c.letter);
      EXPECT_EQ(r.text, c.want);
      EXPECT_EQ(r.changed, c.changed);
      EXPECT_EQ(r.error, c.error);
    }
  }
  Result Translate(const std::string& tag, const std::string& utf8, const char* letter = "M") {
    record_.SetCharacterSetOut(letter);
    Result r;
    r.text = utf8;
    record_.TranslateUtf82MarcOneField(r.codes, tag, r.text, r.changed, r.error);
    return r;
  }
  // A 245 in MARC-8 read back into UTF-8.
  std::string ReadBack(const std::string& marc8) {
    record_.SetCharacterSetIn("M");
    std::string indicators = "00";
    std::string back = marc8;
    bool changed = false;
    bool error = false;
    record_.TranslateMarc2Utf8OneField("B", "245", indicators, back, changed, error);
    return back;
  }

  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

const std::string kAlef = "\xD7\x90";
const std::string kBet = "\xD7\x91";
const std::string kGimel = "\xD7\x92";
const std::string kArabicKaf = "\xD9\x83";
const std::string kArabicLam = "\xD9\x84";

struct SubfieldCase {
  const char* name;
  const char* tag;
  std::string utf8;
  std::string want;
  bool changed;
  bool error;
  const char* letter = "M";
};

TEST_F(Utf8ToMarc8Field, Subfields) {
  const SubfieldCase kCases[] = {
      {"plain ASCII", "245", "\x1F" "aabc", "\x1F" "aabc", false, false},
      {"Cyrillic run closed back to Basic Latin", "245", "\x1F" "a\xD0\x98\xD0\xB2\xD0\xB0",
       "\x1F" "a\x1B(N\x69\x57\x41\x1B(B", true, false},
      {"subscript inside Latin", "245", "\x1F" "aH\xE2\x82\x82O", "\x1F" "aH\x1B" "b2\x1B(BO", true, false},
      {"superscript at the end", "245", "\x1F" "ax\xC2\xB2", "\x1F" "ax\x1Bp2\x1Bs", true, false},
      {"superscript at the end in V", "245", "\x1F" "ax\xC2\xB2", "\x1F" "ax\xC2", true, false, "V"},
      {"mark before its letter", "245", "\x1F" "ae\xCC\x81", "\x1F" "a\xE2" "e", true, false},
      {"Latin mark before the escape into Cyrillic", "245", "\x1F" "a\xD0\xB1\xCC\x81",
       "\x1F" "a\xE2\x1B(N\x42\x1B(B", true, false},
      {"Latin mark on Greek", "880", "\x1F" "a\xCE\xB1\xCC\x81", "\x1F" "a\xE2\x1B(Sa\x1B(B", true, false},
      {"no form: its reference", "245", "\x1F" "ax\xE2\x98\xBAy", "\x1F" "ax&#x263a;y", false, true},
      {"beyond U+FFFF: the code point", "245", "\x1F" "a\xF0\x9F\x98\x80", "\x1F" "a&#x1f600;", false, true},
      {"direction mark leaves an empty Latin run", "880",
       "\x1F" "a" + kAlef + kBet + "\xE2\x80\x8F" + kGimel,
       "\x1F" "a\x1B(2`\x1B(B\x1B(2ab\x1B(B", true, false},
      {"Hebrew words around blanks and digits join", "880",
       "\x1F" "a" + kAlef + kBet + " 12 " + kGimel, "\x1F" "a\x1B(2`a 12 b\x1B(B", true, false},
      {"the same outside 880 switches for each", "245",
       "\x1F" "a" + kAlef + kBet + " 12 " + kGimel, "\x1F" "a\x1B(2`a\x1B(B 12 \x1B(2b\x1B(B", true, false},
      {"Arabic: only the digits in Basic Latin", "880", "\x1F" "a" + kArabicKaf + " 12 " + kArabicLam,
       "\x1F" "a\x1B(3c \x1B(B12\x1B(3 d\x1B(B", true, false},
      {"Arabic: a lone comma stays Latin", "880", "\x1F" "a" + kArabicKaf + "," + kArabicLam,
       "\x1F" "a\x1B(3c\x1B(B,\x1B(3d\x1B(B", true, false},
      {"Arabic ending in digits and a full stop", "880", "\x1F" "a" + kArabicKaf + " 12.",
       "\x1F" "a\x1B(3c \x1B(B12.", true, false},
      {"empty subfield stays", "245", "\x1F" "a\x1F" "bx", "\x1F" "a\x1F" "bx", false, false},
  };
  Expect(kCases);
}

// What this writer does beyond the letter of MARC-8 output as first laid
// down, so that a text reads back as it was.
TEST_F(Utf8ToMarc8Field, Mends) {
  const SubfieldCase kCases[] = {
      // A precomposed letter without a MARC-8 form of its own is written
      // decomposed, whether the record was decomposed on input or not.
      {"precomposed letter", "245", "\x1F" "aZo\xC3\xAB", "\x1F" "aZo\xE8" "e", true, false},
      {"precomposed letter with two marks", "245", "\x1F" "a\xE1\xBB\x87", "\x1F" "a\xF2\xE3" "e", true, false},
      // A typographic character keeps what it is: its reference, not the
      // plain form decomposition would give.
      {"typographic dash", "245", "\x1F" "a1\xE2\x80\x93" "2", "\x1F" "a1&#x2013;2", false, true},
      {"soft hyphen", "245", "\x1F" "aa\xC2\xAD" "b", "\x1F" "aa&#x00ad;b", false, true},
      // A reference stands in Basic Latin whatever set is around it, so that
      // its digits are not read as letters of that set.
      {"reference inside a Cyrillic run", "245", "\x1F" "a\xD0\xB0\xE2\x98\xBA\xD0\xB0",
       "\x1F" "a\x1B(NA\x1B(B&#x263a;\x1B(NA\x1B(B", true, true},
      // The extended Cyrillic and Arabic sets go into G0, so that the escape
      // back to Basic Latin leaves G1 at Extended Latin for the mark after it.
      {"extended Cyrillic, then a Latin mark", "245", "\x1F" "a\xD0\x81\x1F" "be\xCC\x81",
       "\x1F" "a\x1B(Qd\x1B(B\x1F" "b\xE2" "e", true, false},
      {"extended Arabic", "245", "\x1F" "a\xDA\xA9", "\x1F" "a\x1B(4X\x1B(B", true, false},
      // Text in front of the first delimiter that opens in another script
      // opens with its escape.
      {"leading run of another script", "245", "\xD0\xB0", "\x1B(NA\x1B(B", true, false},
      // Octets that are no UTF-8 are named one by one.
      {"ill-formed octets", "245", "\x1F" "a\xC3x\x80", "\x1F" "a&#x00c3;x&#x0080;", false, true},
      // Two marks above one letter keep their order, the one nearest the
      // letter first; so do marks below.
      {"stacked marks above", "245", "\x1F" "au\xCC\x88\xCC\x81", "\x1F" "a\xE8\xE2u", true, false},
      {"marks below and above", "245", "\x1F" "ae\xCC\xA3\xCC\x82", "\x1F" "a\xF2\xE3" "e", true, false},
      {"marks below keep their order", "245", "\x1F" "ae\xCC\xA3\xCC\xB2", "\x1F" "a\xF2\xF6" "e", true, false},
      // The marks of another script's own set go in front of their letter,
      // in every field.
      {"Hebrew point in 880", "880", "\x1F" "a" + kAlef + "\xD6\xB8", "\x1F" "a\x1B(2A`\x1B(B", true, false},
      {"Hebrew point outside 880", "245", "\x1F" "a" + kAlef + "\xD6\xB8", "\x1F" "a\x1B(2A`\x1B(B", true, false},
      {"Greek breathing outside 880", "245", "\x1F" "a\xCE\xB1\xCC\x94", "\x1F" "a\x1B(S&a\x1B(B", true, false},
      // Blanks, digits and signs join a run of another script only where its
      // set reads them as themselves: Basic Hebrew has the maqaf at the
      // hyphen's octet, Basic Arabic its own comma.
      {"Hebrew words around a hyphen", "880", "\x1F" "a" + kAlef + " - " + kBet,
       "\x1F" "a\x1B(2` \x1B(B-\x1B(2 a\x1B(B", true, false},
      {"Arabic words around a comma and a blank", "880", "\x1F" "a" + kArabicKaf + ", " + kArabicLam,
       "\x1F" "a\x1B(3c\x1B(B,\x1B(3 d\x1B(B", true, false},
      {"Greek breathing in 880", "880", "\x1F" "a\xCE\xB1\xCC\x94", "\x1F" "a\x1B(S&a\x1B(B", true, false},
      // A mark of another script on a Latin letter stays in a run of its own,
      // so that the reader does not give it to the next letter.
      {"Hebrew point on a Latin letter in 880", "880", "\x1F" "ax\xD6\xB8" + kAlef,
       "\x1F" "ax\x1B(2A\x1B(2`\x1B(B", true, false},
      {"Hebrew point on a Latin letter before digits in 880", "880", "\x1F" "a\xD6\xBB" "880",
       "\x1F" "a\x1B(2F\x1B(B880", true, false},
      // An escape in the data would change the set of the text after it.
      {"stray escape", "245", "\x1F" "aa\x1B(Nb", "\x1F" "aa&#x001b;(Nb", false, true},
      {"stray escape in a Cyrillic run", "245", "\x1F" "a\xD0\xB1\x1B",
       "\x1F" "a\x1B(NB\x1B(B&#x001b;", true, true},
      // A mark over two letters goes out as its two halves, each in front of
      // its letter, as yaz writes them: the first after the marks of its
      // letter, the second before them.
      {"double inverted breve", "245", "\x1F" "apami\xCD\xA1" "ati", "\x1F" "apam\xEBi\xEC" "ati", true, false},
      {"double inverted breve, a mark on the second letter", "245", "\x1F" "ai\xCD\xA1" "a\xCC\x81",
       "\x1F" "a\xEBi\xEC\xE2" "a", true, false},
      {"double inverted breve, a mark on the first letter", "245", "\x1F" "ai\xCC\x81\xCD\xA1" "a",
       "\x1F" "a\xE2\xEBi\xEC" "a", true, false},
      {"double inverted breve at the end", "245", "\x1F" "ai\xCD\xA1", "\x1F" "a\xEBi\xEC", true, false},
      {"double inverted breve before a Cyrillic letter", "245", "\x1F" "ai\xCD\xA1\xD0\xB1",
       "\x1F" "a\xEBi\xEC\x1B(NB\x1B(B", true, false},
      {"double tilde", "245", "\x1F" "at\xCD\xA0s", "\x1F" "a\xFAt\xFBs", true, false},
  };
  Expect(kCases);
}

// A mark over two letters whose first letter carries a mark of another
// script after it: that mark stays in its run behind the first letter, and
// the second half goes in front of the second letter, not in front of the
// run, so that each comes back on its own letter; the halves of a second
// mark over the same two letters likewise. Marks of two scripts on the
// first letter stand in two runs, and the second half goes behind both,
// with the Latin marks met between them on the first letter.
TEST_F(Utf8ToMarc8Field, DoubleMarkBehindAMarkOfAnotherScriptComesBackOnItsLetters) {
  const std::string sheva = "\xD6\xB0";
  const std::string fatha = "\xD9\x8E";
  const std::string acute = "\xCC\x81";
  const std::string first_half = "\xEF\xB8\xA2";
  const std::string second_half = "\xEF\xB8\xA3";
  struct Case {
    const char* name;
    std::string utf8;
    std::string marc8;
    std::string back;
  };
  const Case kCases[] = {
      {"letters", "t\xCD\xA0" + sheva + "s", "\xFAt\x1B(2G\x1B(B\xFBs", "t" + first_half + sheva + "s" + second_half},
      {"a blank second", "t\xCD\xA0" + sheva + " s", "\xFAt\x1B(2G\x1B(B\xFB s",
       "t" + first_half + sheva + " " + second_half + "s"},
      {"no first letter", "\xCD\xA0" + sheva + " s", "&#xfe22;\x1B(2G\x1B(B\xFB s",
       first_half + sheva + " " + second_half + "s"},
      {"two marks over the letters", "t\xCD\xA0\xCD\xA1" + sheva + "s", "\xFA\xEBt\x1B(2G\x1B(B\xFB\xECs",
       "t" + first_half + "\xEF\xB8\xA0" + sheva + "s" + second_half + "\xEF\xB8\xA1"},
      {"marks of two scripts", "t\xCD\xA0" + fatha + sheva + "s", "\xFAt\x1B(3n\x1B(2G\x1B(B\xFBs",
       "t" + first_half + fatha + sheva + "s" + second_half},
      {"marks of two scripts, a Latin mark between them, a blank second", "t\xCD\xA0" + sheva + fatha + acute + " s",
       "\xFAt\x1B(2G\x1B(B\xE2\x1B(3n\x1B(B\xFB s", "t" + first_half + sheva + fatha + acute + " " + second_half + "s"},
      {"two marks over the letters and marks of two scripts", "t\xCD\xA0" + sheva + fatha + "\xCD\xA1" + acute + "s",
       "\xFAt\x1B(2G\x1B(B\xE2\xEB\x1B(3n\x1B(B\xFB\xECs",
       "t" + first_half + sheva + fatha + acute + "\xEF\xB8\xA0" + "s" + second_half + "\xEF\xB8\xA1"},
      // Behind the runs the text goes on in another set, or ends: the half
      // goes in Basic Latin all the same.
      {"marks of two scripts, an Arabic letter second", "t\xCD\xA0" + sheva + fatha + acute + "\xD8\xA8s",
       "\xFAt\x1B(2G\x1B(B\xE2\x1B(3n\x1B(B\xFB\x1B(3H\x1B(Bs",
       "t" + first_half + sheva + fatha + acute + "\xD8\xA8" + second_half + "s"},
      {"marks of two scripts at the end", "t\xCD\xA0" + sheva + fatha + acute,
       "\xFAt\x1B(2G\x1B(B\xE2\x1B(3n\x1B(B\xFB", "t" + first_half + sheva + fatha + acute + second_half},
      {"two marks over the letter and marks of two scripts at the end", "t\xCD\xA0\xCD\xA1" + sheva + fatha,
       "\xFA\xEBt\x1B(2G\x1B(3n\x1B(B\xFB\xEC", "t" + first_half + "\xEF\xB8\xA0" + sheva + fatha + second_half + "\xEF\xB8\xA1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Result r = Translate("245", "\x1F" "a" + c.utf8);
    EXPECT_EQ(r.text, "\x1F" "a" + c.marc8);
    EXPECT_EQ(ReadBack(r.text), "\x1F" "a" + c.back);
  }
}

// The Greek letters with tonos or dialytika go out as the letter in the
// Greek set and its marks, as yaz writes their decomposed forms, and read
// back decomposed.
TEST_F(Utf8ToMarc8Field, GreekLettersWithTonosOrDialytikaGoOutDecomposed) {
  struct Case {
    const char* name;
    std::string letter;
    std::string marc8;
    std::string decomposed;
  };
  const Case kCases[] = {
      {"U+0386", "\xCE\x86", "\xE2\x1B(SA\x1B(B", "\xCE\x91\xCC\x81"},
      {"U+0388", "\xCE\x88", "\xE2\x1B(SF\x1B(B", "\xCE\x95\xCC\x81"},
      {"U+0389", "\xCE\x89", "\xE2\x1B(SJ\x1B(B", "\xCE\x97\xCC\x81"},
      {"U+038A", "\xCE\x8A", "\xE2\x1B(SL\x1B(B", "\xCE\x99\xCC\x81"},
      {"U+038C", "\xCE\x8C", "\xE2\x1B(SR\x1B(B", "\xCE\x9F\xCC\x81"},
      {"U+038E", "\xCE\x8E", "\xE2\x1B(SY\x1B(B", "\xCE\xA5\xCC\x81"},
      {"U+038F", "\xCE\x8F", "\xE2\x1B(S]\x1B(B", "\xCE\xA9\xCC\x81"},
      {"U+0390", "\xCE\x90", "\xE8\xE2\x1B(Sl\x1B(B", "\xCE\xB9\xCC\x88\xCC\x81"},
      {"U+03AA", "\xCE\xAA", "\xE8\x1B(SL\x1B(B", "\xCE\x99\xCC\x88"},
      {"U+03AB", "\xCE\xAB", "\xE8\x1B(SY\x1B(B", "\xCE\xA5\xCC\x88"},
      {"U+03AC", "\xCE\xAC", "\xE2\x1B(Sa\x1B(B", "\xCE\xB1\xCC\x81"},
      {"U+03AD", "\xCE\xAD", "\xE2\x1B(Sf\x1B(B", "\xCE\xB5\xCC\x81"},
      {"U+03AE", "\xCE\xAE", "\xE2\x1B(Sj\x1B(B", "\xCE\xB7\xCC\x81"},
      {"U+03AF", "\xCE\xAF", "\xE2\x1B(Sl\x1B(B", "\xCE\xB9\xCC\x81"},
      {"U+03B0", "\xCE\xB0", "\xE8\xE2\x1B(Sy\x1B(B", "\xCF\x85\xCC\x88\xCC\x81"},
      {"U+03CA", "\xCF\x8A", "\xE8\x1B(Sl\x1B(B", "\xCE\xB9\xCC\x88"},
      {"U+03CB", "\xCF\x8B", "\xE8\x1B(Sy\x1B(B", "\xCF\x85\xCC\x88"},
      {"U+03CC", "\xCF\x8C", "\xE2\x1B(Sr\x1B(B", "\xCE\xBF\xCC\x81"},
      {"U+03CD", "\xCF\x8D", "\xE2\x1B(Sy\x1B(B", "\xCF\x85\xCC\x81"},
      {"U+03CE", "\xCF\x8E", "\xE2\x1B(S}\x1B(B", "\xCF\x89\xCC\x81"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Result r = Translate("245", "\x1F" "a" + c.letter);
    EXPECT_EQ(r.text, "\x1F" "a" + c.marc8);
    EXPECT_TRUE(r.changed);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(Translate("245", "\x1F" "a" + c.decomposed).text, "\x1F" "a" + c.marc8);
    EXPECT_EQ(ReadBack(r.text), "\x1F" "a" + c.decomposed);
  }
}

TEST_F(Utf8ToMarc8Field, ScriptCodeOfSubfield6) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string want;
    const char* want_codes;
  };
  const std::string cyrillic = "\xD0\xB0";
  const std::string ideograph = "\xE4\xB8\x80";
  const Case kCases[] = {
      {"Hebrew", "\x1F" "6245-01\x1F" "a" + kAlef, "\x1F" "6245-01/(2/r\x1F" "a\x1B(2`\x1B(B", " 1  5 "},
      {"Cyrillic", "\x1F" "6245-01\x1F" "a" + cyrillic, "\x1F" "6245-01/(N\x1F" "a\x1B(NA\x1B(B", " 1  6 "},
      {"Chinese", "\x1F" "6245-01\x1F" "a" + ideograph, "\x1F" "6245-01/$1\x1F" "a\x1B$1!0!\x1B(B", " 1  9 "},
      {"an earlier code and orientation go", "\x1F" "6245-01/(3/r\x1F" "a" + kAlef,
       "\x1F" "6245-01/(2/r\x1F" "a\x1B(2`\x1B(B", " 1  5 "},
      {"Latin only keeps subfield 6", "\x1F" "6245-01/(N\x1F" "aabc", "\x1F" "6245-01/(N\x1F" "aabc", " 1 "},
      {"extended Cyrillic alone names no script", "\x1F" "6245-01\x1F" "a\xD1\x91",
       "\x1F" "6245-01\x1F" "a\x1B(QD\x1B(B", " 1  : "},
      {"the first script in text order", "\x1F" "6245-01\x1F" "a" + cyrillic + kAlef,
       "\x1F" "6245-01/(N\x1F" "a\x1B(NA\x1B(2`\x1B(B", " 1  5  6 "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Result r = Translate("880", c.utf8);
    EXPECT_EQ(r.text, c.want);
    EXPECT_EQ(r.codes, c.want_codes);
  }
  // Outside 880 fields nothing is gathered.
  EXPECT_EQ(Translate("245", "\x1F" "a" + cyrillic).codes, "");
}

TEST(AdjustEscapesOf880, LeavesOtherTextsAlone) {
  struct Case {
    std::string in;
    std::string want;
  };
  const Case kCases[] = {
      {"abc", "abc"},
      {"\x1B(Sa\x1B(B 1 \x1B(Sb\x1B(B", "\x1B(Sa\x1B(B 1 \x1B(Sb\x1B(B"},  // Greek has no digits of its own
      {"\x1B(Na\x1B(Bx\x1B(Nb\x1B(B", "\x1B(Na\x1B(Bx\x1B(Nb\x1B(B"},       // a letter is no ASCII segment
      {"\x1B(Na\x1B(B \x1B(2b\x1B(B", "\x1B(Na\x1B(B \x1B(2b\x1B(B"},       // another script follows
      {"\x1B(Na\x1B(B \x1B(Nb\x1B(B", "\x1B(Na b\x1B(B"},
      {"\x1B(Na\x1B(B.", "\x1B(Na.\x1B(B"},
      {"\x1B(3a\x1B(B12\x1B(3b\x1B(B", "\x1B(3a\x1B(B12\x1B(3b\x1B(B"},      // digits alone stay
      {"\x1B(3a\x1B(B;\x1B(3b\x1B(B", "\x1B(3a\x1B(B;\x1B(3b\x1B(B"},
      {"\x1B(3a\x1B(B, 1-2 \x1B(3b\x1B(B", "\x1B(3a\x1B(B, 1-2\x1B(3 b\x1B(B"},
      {"\x1B(2a\x1B(B - \x1B(2b\x1B(B", "\x1B(2a \x1B(B-\x1B(2 b\x1B(B"},
      {"\x1B(Na\x1B(B - \x1B(Nb\x1B(B", "\x1B(Na - b\x1B(B"},
  };
  for (const auto& c : kCases) {
    std::string text = c.in;
    convert::AdjustEscapesOf880(text);
    EXPECT_EQ(text, c.want) << ::testing::PrintToString(c.in);
  }
}

TEST(ClassifyEscapeBytes, ThreeKinds) {
  const auto blank_digits = convert::ClassifyEscapeBytes(" 12");
  EXPECT_TRUE(blank_digits.punctuation && blank_digits.digits_and_signs && !blank_digits.other);
  const auto empty = convert::ClassifyEscapeBytes("");
  EXPECT_FALSE(empty.punctuation || empty.digits_and_signs || empty.other);
  const auto letter = convert::ClassifyEscapeBytes("a");
  EXPECT_TRUE(!letter.punctuation && !letter.digits_and_signs && letter.other);
}

TEST(ScriptCodes, DesignationsBehindAPrefix) {
  EXPECT_EQ(convert::ScriptCodesToDesignations(" 5  1  7  :  9 ", "/"), "/(2/(3/$1");
  EXPECT_EQ(convert::ScriptCodesToDesignations(" 5  1  7  :  9 ", "\x1F" "c"), "\x1F" "c(2\x1F" "c(3\x1F" "c$1");
  EXPECT_EQ(convert::ScriptCodesToDesignations(" 6 6 (Q s P 8", "/"), "/(N/(N/(Q/(S");
  EXPECT_EQ(convert::ScriptCodesToDesignations("", "/"), "");
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.TranslateUtf82MarcShortCodeToLong("2"), "g");
  EXPECT_EQ(record.TranslateUtf82MarcShortCodeToLong("6"), "(N");
  EXPECT_EQ(record.TranslateUtf82MarcShortCodeToLong(":"), ")Q");
  EXPECT_EQ(record.TranslateUtf82MarcShortCodeToLong("x"), "x");
  EXPECT_EQ(record.TranslateUtf82MarcShortCodeToLong(""), "");
  std::string in = "abc";
  std::string out = "def";
  record.TranslateUtf8Text2Marc(in, out);
  EXPECT_EQ(in, "abc");
  EXPECT_EQ(out, "def");
}

// Every character of the published code tables, in decomposed form, in a
// subfield of a 245 and of an 880: to MARC-8 and back gives it unchanged.
TEST_F(Utf8ToMarc8Field, EveryPublishedCharacterGoesThereAndBack) {
  const std::vector<testing::PublishedCode> codes = testing::ReadPublishedCodes();
  ASSERT_EQ(codes.size(), 16400u);
  int checked = 0;
  for (const testing::PublishedCode& code : codes) {
    // The halves of the double-wide marks are read as the half marks.
    const std::string& hex = code.marc == "EB" || code.marc == "EC" || code.marc == "FA" || code.marc == "FB"
                                 ? (code.iso == "45" ? code.alt : code.ucs)
                                 : code.ucs;
    const auto cp = static_cast<char32_t>(std::stoul(hex, nullptr, 16));
    // A lone escape always begins an escape sequence.
    if (cp == 0x1B) continue;
    const std::string character = testing::Utf8Of(cp);
    std::string decomposed;
    if (!decompose::DecomposeText(character, decomposed)) decomposed = character;
    // A mark on a letter of its set; anything else between two letters.
    // Three EACC codes name characters beyond U+FFFF, which the EACC table
    // of the record object does not carry: they go as their references.
    convert::Marc8Form form;
    const bool carried = convert::CodePointToMarc8(cp, "M", form);
    EXPECT_EQ(carried, cp <= 0xFFFF) << hex;
    std::string text = "\x1F" "ax" + decomposed + "y";
    if (carried && (form.combining_class != 0 || (form.set_code == '1' && static_cast<unsigned char>(form.octets[0]) >= 0xE0))) {
      const char* base = form.set_code == '5'   ? "\xD7\x90"
                         : form.set_code == '8' ? "\xCE\xB1"
                         : form.set_code == '7' ? "\xD8\xA8"
                                                : "e";
      text = "\x1F" "a" + std::string(base) + decomposed;
    }
    for (const char* tag : {"245", "880"}) {
      SCOPED_TRACE(code.iso + " " + code.marc + " " + tag);
      Result r = Translate(tag, text);
      EXPECT_EQ(r.error, !carried);
      std::string indicators = "  ";
      bool changed = false;
      bool error = false;
      record_.SetCharacterSetIn("M");
      record_.TranslateMarc2Utf8OneField("B", tag, indicators, r.text, changed, error);
      EXPECT_FALSE(error);
      EXPECT_EQ(r.text, text);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 32798);
}

}  // namespace
}  // namespace marc
