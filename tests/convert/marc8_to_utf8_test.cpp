// MARC-8 to UTF-8: one character, one piece, one field, the right-to-left
// pattern of 880 fields and the Latin-only converter of the character object.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>
#include <thread>
#include <vector>

#include "charobject/Utf8CharClass.h"
#include "convert/convert_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc {
namespace {

const std::string kAcute = "\xCC\x81";
const std::string kMacron = "\xCC\x84";
const std::string kDotBelow = "\xCC\xA3";
const std::string kRlm = "\xE2\x80\x8F";
const std::string kLre = "\xE2\x80\xAA";
const std::string kPdf = "\xE2\x80\xAC";

// --- One character ---------------------------------------------------------

TEST(Marc8ToUtf8OneCharacter, SetsFormsAndShifts) {
  struct Case {
    const char* name;
    const char* set_in;
    const char* set_code;
    std::string character;
    std::string want;  // "" when untranslatable
    bool changed;
  };
  const Case kCases[] = {
      {"ASCII letter", "M", "1", "A", "A", false},
      {"delimiter", "M", "1", "\x1F", "\x1F", false},
      {"line feed", "M", "1", "\x0A", "", false},
      {"non-sort end", "M", "1", "\x89", "\xC2\x9C", true},
      {"non-sort begin", "M", "1", "\x88", "\xC2\x98", true},
      {"grave", "M", "1", "\xE1", "\xCC\x80", true},
      {"degree in M", "M", "1", "\xC0", "\xC2\xB0", true},
      {"superscript zero in V", "V", "1", "\xC0", "\xE2\x81\xB0", true},
      {"O reads like M", "O", "1", "\xC0", "\xC2\xB0", true},
      {"lower-case v reads like M", "v", "1", "\xC0", "\xC2\xB0", true},
      {"sharp s in M", "M", "1", "\xC7", "\xC3\x9F", true},
      {"superscript seven in V", "V", "1", "\xC7", "\xE2\x81\xB7", true},
      {"degree in V", "V", "1", "\x90", "\xC2\xB0", true},
      {"0x90 in M", "M", "1", "\x90", "", false},
      {"script l in M", "M", "1", "\xBE", "\xE2\x84\x93", true},
      {"script l in O", "O", "1", "\xBE", "\xE2\x84\x93", true},
      {"beta in V", "V", "1", "\xBE", "\xCE\xB2", true},
      {"superscript nine in M", "M", "1", "\xC9", "\xE2\x81\xB9", true},
      {"superscript nine in V", "V", "1", "\xC9", "\xE2\x81\xB9", true},
      {"superscript set", "M", "p", "9", "\xE2\x81\xB9", true},
      {"subscript set", "M", "b", "9", "\xE2\x82\x89", true},
      {"Hebrew digit", "M", "5", "9", "9", false},
      {"Extended Latin read into G0", "M", "(!E", "\x61", "\xCC\x80", true},
      {"Extended Latin in G1", "M", ")!E", "\xE1", "\xCC\x80", true},
      {"Hebrew in G1", "M", ")2", "\xE0", "\xD7\x90", true},
      {"Hebrew in G1, G0 octet", "M", ")2", "\x60", "\xD7\x90", true},
      {"Hebrew in G1, two octets", "M", ")2", "\xE0\x41", "\xD7\x90", true},
      {"two octets without a shift", "M", "1", "\x41\x42", "", false},
      {"Extended Cyrillic in G0", "M", "(Q", "\x40", "\xD2\x91", true},
      {"Extended Cyrillic by name", "M", ":", "\xC0", "\xD2\x91", true},
      {"Extended Arabic", "M", ")4", "\xF3", "\xDB\x8B", true},
      {"Basic Greek", "M", "8", "\x7E", "\xCF\xA1", true},
      {"non-joiner in Basic Arabic", "M", "7", "\x8E", "\xE2\x80\x8C", true},
      {"Basic Cyrillic by name", "M", "6", "\x41", "\xD0\xB0", true},
      {"Basic Cyrillic", "M", "(N", "\x41", "\xD0\xB0", true},
      {"sign of Basic Cyrillic in G1", "M", ")N", "\xA1", "!", false},
      {"EACC", "M", "$1", "\x21\x30\x21", "\xE4\xB8\x80", true},
      {"EACC blank", "M", "9", " ", " ", false},
      {"EACC code not in the table", "M", "$1", "\x21\x70\x31", "", false},
      {"EACC single octet", "M", "$1", "\x21", "", false},
      {"EACC beyond U+FFFF", "M", "$1", "\x21\x75\x59", "\xF0\xA1\x8B\x84", true},
      {"unknown set", "M", "x", "A", "", false},
      {"empty set code", "M", "", "A", "", false},
      {"empty character", "M", "1", "", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string utf8 = "left over";
    bool changed = !c.changed;
    bool error = !c.want.empty();
    Utf8CharClass::TranslateMarc2Utf8OneCharacter(c.set_in, c.set_code, c.character, utf8,
                                                  changed, error);
    EXPECT_EQ(utf8, c.want);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(error, c.want.empty());
  }
}

TEST(Marc8ToUtf8OneCharacter, Marc8CharHoldsTheCharacter) {
  // Each value in turn; "" where the held character must stay as it was.
  struct Step {
    const char* name;
    std::string value;
    const char* want_ucs_hex;
  };
  const Step kSteps[] = {
      {"one octet: the Latin table", "\xE1", "0300"},
      {"set letter, set code, octet", "M8a", "03B1"},
      {"one octet is read as the variant V reads it", "\xC2", "00B2"},
      {"unknown set code", "Mx\x41", ""},
      {"no octet", "M1", ""},
      {"empty value", "", ""},
      {"a code of two characters cannot be given", "M(Aab", ""},
      {"characters after the third are ignored", "Mpab", ""},
      {"superscript two", "Mp2b", "00B2"},
      {"subscript two", "Mb2b", "2082"},
  };
  Utf8CharClass ch;
  std::string held;
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    ch.SetMarc8Char(step.value);
    if (*step.want_ucs_hex != '\0') held = step.want_ucs_hex;
    EXPECT_EQ(ch.UcsHex(), held);
  }
  ch.SetMarc8Char("M8a");
  EXPECT_EQ(ch.Utf8Char(), "\xCE\xB1");
}

// --- Pieces ------------------------------------------------------------------

class Marc8ToUtf8Record : public ::testing::Test {
 protected:
  struct Translated {
    std::string text;
    bool changed = false;
    bool error = false;
  };

  Translated Piece(std::string g0, std::string g1, std::string text, std::string tag = "245") {
    Translated out;
    record_.TranslateMarc2Utf8Text(g0, g1, tag, text, out.changed, out.error);
    out.text = text;
    return out;
  }

  struct Field {
    std::string indicators;
    std::string text;
    bool changed = false;
    bool error = false;
  };

  Field Translate(std::string format, std::string tag, std::string indicators, std::string text) {
    Field out{std::move(indicators), std::move(text)};
    record_.TranslateMarc2Utf8OneField(format, tag, out.indicators, out.text, out.changed,
                                       out.error);
    return out;
  }

  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(Marc8ToUtf8Record, PieceMovesMarksBehindTheirBase) {
  struct Case {
    const char* name;
    std::string g0;
    std::string text;
    std::string tag;
    std::string want;
  };
  const Case kCases[] = {
      {"acute", "s", "\xE2" "e", "245", "e" + kAcute},
      {"two marks above keep the order they stand in", "s", "\xE2\xE5" "a", "245", "a" + kAcute + kMacron},
      {"circumflex and acute over e: Vietnamese", "s", "\xE3\xE2" "e", "245", "e\xCC\x82" + kAcute},
      {"below before above", "s", "\xE2\xF2" "a", "245", "a" + kDotBelow + kAcute},
      {"a mark before an untranslatable octet waits", "s", "\xE2\x80" "e", "245", "[MARC+80]e" + kAcute},
      {"a delimiter ends the subfield's marks", "s", "a\xE2\x1F" "bc", "245", "a" + kAcute + "\x1F" "bc"},
      {"a mark at the end", "s", "a\xE2", "245", "a" + kAcute},
      {"Greek mark outside 880 moves too", "(S", "\x22\x61", "245", "\xCE\xB1" + kAcute},
      {"Greek mark in 880 moves", "(S", "\x22\x61", "880", "\xCE\xB1" + kAcute},
      {"rough breathing in 880 moves", "(S", "\x26\x49", "880", "\xCE\x96\xCC\x94"},
      {"Hebrew point in 880 moves", "(2", "\x43\x71", "880", "\xD7\xA1\xD6\xB5"},
      {"Arabic short vowel in 880 moves", "(3", "\x70\x63", "880", "\xD9\x83\xD9\x90"},
      {"Hebrew point outside 880 moves too", "(2", "\x43\x71", "245", "\xD7\xA1\xD6\xB5"},
      {"Arabic short vowel outside 880 moves too", "(3", "\x70\x63", "500", "\xD9\x83\xD9\x90"},
      {"two Greek marks keep their order", "(S", "\x26\x22\x61", "245", "\xCE\xB1\xCC\x94" + kAcute},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string g1 = c.g0 == "s" ? "s" : ")!E";
    EXPECT_EQ(Piece(c.g0, g1, c.text, c.tag).text, c.want);
  }
}

TEST_F(Marc8ToUtf8Record, PieceFlagsAndPlaceholders) {
  struct Case {
    const char* name;
    const char* g0;
    std::string text;
    std::string want;
    bool changed;
    bool error;
  };
  const Case kCases[] = {
      {"plain ASCII", "s", "abc", "abc", false, false},
      {"empty", "s", "", "", false, false},
      {"seven East Asian octets: two characters and one left over", "$1",
       "\x21\x30\x21\x21\x30\x21\x21", "\xE4\xB8\x80\xE4\xB8\x80[MARC+21]", true, true},
      {"octets without a character", "s", "a\x80\x1C", "a[MARC+80][MARC+1C]", false, true},
      {"a set no table reads", "(Z", "ab", "[MARC+61][MARC+62]", false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Translated got = Piece(c.g0, c.g0 == std::string("s") ? "s" : c.g0, c.text);
    EXPECT_EQ(got.text, c.want);
    EXPECT_EQ(got.changed, c.changed);
    EXPECT_EQ(got.error, c.error);
  }
}

// The subfield delimiter and its code stay themselves in every set.
TEST_F(Marc8ToUtf8Record, PieceKeepsADelimiterAndItsCodeInEverySet) {
  EXPECT_EQ(Piece("(N", ")Q", "\x1F" "bwoj").text, "\x1F" "b\xD0\x92\xD0\x9E\xD0\x99");
  EXPECT_EQ(Piece("$1", "$1", "\x1F" "a\x21\x30\x21").text, "\x1F" "a\xE4\xB8\x80");
  EXPECT_EQ(Piece("p", "s", "\x1F" "b3").text, "\x1F" "b\xC2\xB3");
}

TEST_F(Marc8ToUtf8Record, PieceDecodesNumericReferences) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  const Case kCases[] = {
      {"four digits", "a&#x00E9;b", "a\xC3\xA9" "b"},
      {"lower-case digits", "&#x00e9;", "\xC3\xA9"},
      {"beyond U+FFFF", "&#x1F600;", "\xF0\x9F\x98\x80"},
      {"surrogate pair of an older file", "&#xD83DDE00;", "\xF0\x9F\x98\x80"},
      {"marks waiting go behind it", "\xE2&#x0065;", "e" + kAcute},
      {"no semicolon: left for the field", "&#x00E9 x", "&#x00E9 x"},
      {"upper-case X: left for the field", "&#X41;", "&#X41;"},
      {"a delimiter is never made", "&#x1F;", "&#x1F;"},
      {"nor a field terminator", "&#x001E;", "&#x001E;"},
      {"nor NUL", "&#x0;", "&#x0;"},
      {"nor a lone surrogate", "&#xD800;", "&#xD800;"},
      {"nor anything past U+10FFFF", "&#x110000;", "&#x110000;"},
      {"digits must be hexadecimal", "&#xZZ; text;", "&#xZZ; text;"},
      {"no digits", "&#x;", "&#x;"},
      {"eight digits at most", "&#x0000000041;", "&#x0000000041;"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Piece("s", "s", c.text).text, c.want);
  }
}

TEST(Marc8ToUtf8References, RemainingReferencesOfAField) {
  struct Case {
    std::string text;
    std::string want;
  };
  const Case kCases[] = {
      {"&#X41;", "A"},
      {"&#x00E9 x", "\xC3\xA9 x"},
      {"&#x42;&#x43;", "BC"},
      {"&#x41", "&#x41"},              // the text ends first
      {"&#x0041424344;", "&#x0041424344;"},  // ";" too far
      {"&#x12345;", "&#x12345;"},      // five digits: ";" at position 6
      {"&#x000041 ", "&#x000041 "},    // six digits without ";"
      {"&#x1F;", "&#x1F;"},            // no structural character
      {"&#x;", "&#x;"},                // no NUL
      {"&#xdc00;", "&#xdc00;"},        // no lone surrogate
      {"&#xG1;", "&#xG1;"},            // digits must be hexadecimal
      {"&#x26;#x41;", "&#x41;"},       // a reference decoded is not read again
      {"&#x41&#x3B;", "A"},            // a ";" decoded ends the reference in front
      {"&#x41 xy;", "&#x41 xy;"},      // a ";" further on: none is read without one
      {"no reference", "no reference"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    convert::DecodeNumericReferences(text);
    EXPECT_EQ(text, c.want);
  }
}

// --- Fields --------------------------------------------------------------------

// The indicator that counts nonfiling characters, for every tag of three
// digits in each kind of record, and none for a tag of any other shape.
TEST(Marc8ToUtf8NonfilingIndicator, EveryTagInEachFormat) {
  struct Case {
    const char* format;
    std::vector<std::string> first;   // tags counted by the first indicator
    std::vector<std::string> second;  // by the second
  };
  const std::vector<std::string> kBibliographicFirst = {"130", "430", "630", "730"};
  const std::vector<std::string> kBibliographicSecond = {"222", "240", "242", "243", "245", "440", "830"};
  const Case kCases[] = {
      {"A", {}, {"130", "430", "530"}},
      {"H", {}, {}},
      {"B", kBibliographicFirst, kBibliographicSecond},
      {"S", kBibliographicFirst, kBibliographicSecond},
      {"M", kBibliographicFirst, kBibliographicSecond},
      {"", kBibliographicFirst, kBibliographicSecond},
      {"AA", kBibliographicFirst, kBibliographicSecond},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("format \"") + c.format + "\"");
    int counted = 0;
    for (int number = 0; number <= 999; ++number) {
      std::string tag = std::to_string(number);
      tag.insert(0, 3 - tag.size(), '0');
      const auto in = [&tag](const std::vector<std::string>& tags) {
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
      };
      const int want = in(c.first) ? 1 : in(c.second) ? 2 : 0;
      ASSERT_EQ(convert::NonfilingIndicator(c.format, tag), want) << tag;
      counted += want != 0 ? 1 : 0;
    }
    EXPECT_EQ(counted, static_cast<int>(c.first.size() + c.second.size()));
    const std::string_view kOthers[] = {"",    "13",  "1300", "13a", "a30",
                                        "X45", " 245", "24 ", std::string_view("\0" "30", 3)};
    for (const std::string_view other : kOthers) {
      EXPECT_EQ(convert::NonfilingIndicator(c.format, other), 0) << other;
    }
  }
}

TEST_F(Marc8ToUtf8Record, FieldRecountsNonfilingCharactersEndingInMarks) {
  struct Case {
    const char* name;
    const char* format;
    const char* tag;
    std::string indicators;
    std::string text;
    std::string want_indicators;
  };
  const Case kCases[] = {
      {"zone ends in a mark", "B", "245", "13", "\x1F" "aL'\xE2" "Ecole", "12"},
      {"holdings records keep their indicators", "H", "245", "13", "\x1F" "aL'\xE2" "Ecole", "13"},
      {"authority 130 counts by the second", "A", "130", " 3", "\x1F" "aL'\xE2" "Ecole", " 2"},
      {"authority 130 first indicator untouched", "A", "130", "3 ", "\x1F" "aL'\xE2" "Ecole", "3 "},
      {"bibliographic 130 counts by the first", "B", "130", "3 ", "\x1F" "aL'\xE2" "Ecole", "2 "},
      {"a zone of marks only", "B", "245", "12", "\x1F" "a\xE2\xE3" "abc", "10"},
      {"a count past the field", "B", "245", "19", "\x1F" "aabcde", "15"},
      {"a zone not ending in a mark", "B", "245", "12", "\x1F" "aL'\xE2" "Ecole", "12"},
      {"blank indicator", "B", "245", "1 ", "\x1F" "aL'\xE2" "Ecole", "1 "},
      {"a tag that counts nothing", "B", "100", "13", "\x1F" "aL'\xE2" "Ecole", "13"},
      {"empty indicators", "B", "245", "", "\x1F" "aL'\xE2" "Ecole", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Translate(c.format, c.tag, c.indicators, c.text).indicators, c.want_indicators);
  }
  const Field recounted = Translate("B", "245", "13", "\x1F" "aL'\xE2" "Ecole");
  EXPECT_EQ(recounted.text, "\x1F" "aL'E" + kAcute + "cole");
  EXPECT_TRUE(recounted.changed);
}

TEST_F(Marc8ToUtf8Record, FieldPiecesAndCarriedMarks) {
  struct Case {
    const char* name;
    std::string tag;
    std::string text;
    std::string want;
  };
  const Case kCases[] = {
      {"a mark before an escape goes to the next piece's first character", "245",
       "\x1F" "a\xE2\x1Bga\x1Bs", "\x1F" "a\xCE\xB1" + kAcute},
      {"marks before an escape keep their order", "245",
       "\x1F" "ax\xE2\xE5\x1Bgb\x1Bs", "\x1F" "ax\xCE\xB2" + kAcute + kMacron},
      {"a mark at the very end stays at the end", "245", "\x1F" "aabc\xE2", "\x1F" "aabc" + kAcute},
      {"a mark before a delimiter stays in its subfield", "245",
       "\x1F" "aab\xE2\x1F" "bcd\x1Bp2", "\x1F" "aab" + kAcute + "\x1F" "bcd\xC2\xB2"},
      {"a Cyrillic run, its subfield and back", "880",
       "\x1F" "6245-01/(N\x1F" "a\x1B(Nwoj\x1F" "bx", "\x1F" "6245-01/(N\x1F" "a\xD0\x92\xD0\x9E\xD0\x99\x1F" "bx"},
      {"Extended Cyrillic comes with Basic Cyrillic", "880", "\x1F" "a\x1B(N\xC4\x1B(B.",
       "\x1F" "a\xD1\x91."},
      {"references left by the pieces", "500", "\x1F" "a&#X41; &#x42 ", "\x1F" "aA B "},
      {"an escape at the end is dropped", "500", "\x1F" "aabc\x1B", "\x1F" "aabc"},
      {"control field", "001", "ocm123", "ocm123"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Translate("B", c.tag, "  ", c.text).text, c.want);
  }
}

// Each piece is read with the sets its own codes name, however the codes
// change from one piece to the next: only G1, only G0, away from the default
// sets and back at the subfields. The characters were checked against
// yaz-iconv.
TEST_F(Marc8ToUtf8Record, FieldPiecesReadEachWithTheirOwnSets) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  const Case kCases[] = {
      {"G1 alone changes, and back", "\x1F" "ax\x1B)N\xC1\x1B)!E\xC1\x1B)N\xC1y",
       "\x1F" "ax\xD0\xB0\xE2\x84\x93\xD0\xB0y"},
      {"G0 changes from one script to another", "\x1F" "ax\x1B(Nw\x1B(Sw\x1B(Bw",
       "\x1F" "ax\xD0\x92\xCF\x82w"},
      {"a script, the default sets at the next subfield, the script again",
       "\x1F" "a\x1B(Nwo\x1F" "bwo\x1F" "c\x1B(Nwo",
       "\x1F" "a\xD0\x92\xD0\x9E\x1F" "bwo\x1F" "c\xD0\x92\xD0\x9E"},
      {"two scripts in turn, each at its own subfields",
       "\x1F" "a\x1B(Nw\x1F" "b\x1B(Sw\x1F" "c\x1B(Nw\x1F" "d\x1B(Sw",
       "\x1F" "a\xD0\x92\x1F" "b\xCF\x82\x1F" "c\xD0\x92\x1F" "d\xCF\x82"},
      {"East Asian and back", "\x1F" "a\x1B$1\x21\x30\x21\x1B(Bz", "\x1F" "a\xE4\xB8\x80z"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Translate("B", "880", "  ", c.text).text, c.want);
  }
}

TEST_F(Marc8ToUtf8Record, FieldFlags) {
  const Field ascii = Translate("B", "500", "  ", "\x1F" "aPlain text.");
  EXPECT_FALSE(ascii.changed);
  EXPECT_FALSE(ascii.error);
  const Field bad = Translate("B", "500", "  ", "\x1F" "a\x80");
  EXPECT_EQ(bad.text, "\x1F" "a[MARC+80]");
  EXPECT_TRUE(bad.changed);
  EXPECT_TRUE(bad.error);
}

// --- Right-to-left pattern -------------------------------------------------------

TEST_F(Marc8ToUtf8Record, LcPatternMarksHebrewAndArabic880Fields) {
  const std::string alef = "\xD7\x90";
  const std::string bet = "\xD7\x91";
  struct Case {
    const char* name;
    std::string tag;
    std::string text;
    std::string want;
  };
  const Case kCases[] = {
      {"not an 880", "245", "\x1F" "a" + alef, "\x1F" "a" + alef},
      {"Cyrillic and Greek only", "880", "\x1F" "6245-01/(N\x1F" "a\xD0\xB0\xCE\xB1",
       "\x1F" "6245-01/(N\x1F" "a\xD0\xB0\xCE\xB1"},
      {"subfields 6, a and b", "880", "\x1F" "6245-01/(2/r\x1F" "a" + alef + "\x1F" "b" + bet,
       "\x1F" "6245-01/(2/r" + kRlm + "\x1F" "a" + kRlm + alef + kRlm + "\x1F" "b" + kRlm + bet},
      {"linked to a 260, with a date and a period", "880",
       "\x1F" "6260-02/(2/r\x1F" "a" + alef + "\x1F" "c1990.",
       "\x1F" "6260-02/(2/r" + kRlm + "\x1F" "a" + kRlm + alef + kRlm + "\x1F" "c" + kRlm + kLre +
           "1990" + kPdf + "."},
      {"linked to a 260, no period", "880", "\x1F" "6260-02/(2/r\x1F" "a" + alef + "\x1F" "c1990",
       "\x1F" "6260-02/(2/r" + kRlm + "\x1F" "a" + kRlm + alef + kRlm + "\x1F" "c" + kRlm + kLre +
           "1990" + kPdf},
      {"linked to a 260 without subfield c", "880", "\x1F" "6260-02/(2/r\x1F" "a" + alef,
       "\x1F" "6260-02/(2/r" + kRlm + "\x1F" "a" + kRlm + alef},
      {"Arabic", "880", "\x1F" "a\xD8\xA7", "\x1F" "a" + kRlm + "\xD8\xA7"},
      {"first and last of Arabic", "880", "\x1F" "a\xD8\x80\xDB\xBF", "\x1F" "a" + kRlm + "\xD8\x80\xDB\xBF"},
      {"U+05F5 is not Hebrew", "880", "\x1F" "a\xD7\xB5", "\x1F" "a\xD7\xB5"},
      {"U+05FF is not Hebrew", "880", "\x1F" "a\xD7\xBF", "\x1F" "a\xD7\xBF"},
      {"presentation forms are not Arabic", "880", "\x1F" "a\xEF\xAD\x90", "\x1F" "a\xEF\xAD\x90"},
      {"no delimiter", "880", alef, alef},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string once = record_.TranslateMarc2Utf8OneFieldLcPattern(c.tag, c.text);
    EXPECT_EQ(once, c.want);
  }
  // A second pass over a field whose subfield c comes last changes nothing.
  const std::string once = record_.TranslateMarc2Utf8OneFieldLcPattern(
      "880", "\x1F" "6260-02/(2/r\x1F" "a" + alef + "\x1F" "c1990.");
  EXPECT_EQ(record_.TranslateMarc2Utf8OneFieldLcPattern("880", once), once);
  // A period after the pop already there goes behind it.
  EXPECT_EQ(record_.TranslateMarc2Utf8OneFieldLcPattern(
                "880", "\x1F" "6260-02/(2/r\x1F" "a" + alef + "\x1F" "c" + kRlm + kLre + "1990." + kPdf),
            "\x1F" "6260-02/(2/r" + kRlm + "\x1F" "a" + kRlm + alef + kRlm + "\x1F" "c" + kRlm + kLre +
                "1990" + kPdf + ".");
}

// Every mark goes between two characters, whatever the field holds.
TEST(LcPattern, MarksGoBetweenCharacters) {
  const std::string alef = "\xD7\x90";
  const std::string sigma = "\xCE\xA3";
  // Without a right-to-left mark to follow, the embedding follows the code.
  EXPECT_EQ(convert::LcPattern("880", "\x1F" "6260-02/(2/r\x1F" "a" + alef + "\x1F" "c" + sigma + "1990.", ""),
            "\x1F" "6260-02/(2/r\x1F" "a" + alef + "\x1F" "c" + kLre + sigma + "1990" + kPdf + ".");
  // A subfield c before the subfield 6.
  EXPECT_EQ(convert::LcPattern("880", "\x1F" "c" + sigma + "\x1F" "6260-01/(2\x1F" "a" + alef, kRlm),
            "\x1F" "c" + kRlm + kLre + sigma + kRlm + "\x1F" "6260-01/(2" + kRlm + "\x1F" "a" + kRlm +
                alef + kPdf);
  // A code that is not ASCII is passed over whole.
  EXPECT_EQ(convert::LcPattern("880", "\x1F" + sigma + "x\x1F" "a" + alef, kRlm),
            "\x1F" + sigma + kRlm + "x" + kRlm + "\x1F" "a" + kRlm + alef);
  // A period behind the pop of a subfield c that is not the last moves in
  // front of it there, not at the end of the field.
  EXPECT_EQ(convert::LcPattern("880", "\x1F" "6260-02/(2\x1F" "c" + kLre + "1990." + kPdf + "\x1F" "a" + alef, ""),
            "\x1F" "6260-02/(2\x1F" "c" + kLre + "1990" + kPdf + ".\x1F" "a" + alef);
}

// --- Small helpers -----------------------------------------------------------------

TEST_F(Marc8ToUtf8Record, Hex2CharString) {
  EXPECT_EQ(record_.Hex2CharString(""), "");
  EXPECT_EQ(record_.Hex2CharString("A"), "\x0A");
  EXPECT_EQ(record_.Hex2CharString("4142"), "AB");
  EXPECT_EQ(record_.Hex2CharString("141"), std::string("\x01" "A", 2));
}

TEST_F(Marc8ToUtf8Record, SaveMembersChangeNothing) {
  std::string indicators = "10";
  std::string field = "\x1F" "a\xE2" "e";
  bool changed = false;
  bool error = false;
  record_.TranslateMarc2Utf8OneField_Save("B", "245", indicators, field, changed, error);
  EXPECT_EQ(field, "\x1F" "a\xE2" "e");
  EXPECT_FALSE(changed);
  std::string work = "abc";
  std::string piece;
  std::string set = "s";
  std::string next;
  record_.TranslateMarc2Utf8OneFieldFindBreak_Save(work, piece, set, next);
  EXPECT_EQ(work, "abc");
  EXPECT_EQ(piece, "");
}

// --- Latin-only converter of the character object -------------------------------------

TEST(Marc82Utf8, LatinTextWithItsEscapes) {
  struct Case {
    const char* name;
    std::string in;
    const char* set;
    std::string want;
  };
  const Case kCases[] = {
      {"empty", "", "M", ""},
      {"ASCII", "abc", "M", "abc"},
      {"a tab passes", "\x09", "M", "\x09"},
      {"acute before its letter", "\xE2" "e", "M", "e" + kAcute},
      {"a mark at the end", "a\xE2", "M", "a" + kAcute},
      {"marks keep their order", "\xE2\xE8" "a", "M", "a" + kAcute + "\xCC\x88"},
      {"superscript run", "x\x1Bp2\x1Bsy", "M", "x\xC2\xB2y"},
      {"subscript run", "\x1B" "b2", "M", "\xE2\x82\x82"},
      {"Greek symbols", "\x1Bgabc\x1Bs", "M", "\xCE\xB1\xCE\xB2\xCE\xB3"},
      {"a mark follows the first character of a run", "\xE2\x1Bp2\x1Bs", "M", "\xC2\xB2" + kAcute},
      {"another script's run gives nothing", "\x1B(Nwoj\x1Bsz", "M", "z"},
      {"degree", "\xC0", "M", "\xC2\xB0"},
      {"degree in O", "\xC0", "O", "\xC2\xB0"},
      {"degree in v", "\xC0", "v", "\xC2\xB0"},
      {"superscript zero in V", "\xC0", "V", "\xE2\x81\xB0"},
      {"superscript seven in V", "\xC7", "V", "\xE2\x81\xB7"},
      {"script l in every set", "\xBE", "V", "\xE2\x84\x93"},
      {"non-sort begin", "\x88", "M", "\xC2\x98"},
      {"non-sort end", "\x89", "M", "\xC2\x9C"},
      {"no joiner", "\x8D", "M", ""},
      {"alpha octet gives nothing", "\xAF", "V", ""},
      {"a mark before an octet that gives nothing", "a\xE2\x8D" "b", "M", "a" + kAcute + "b"},
      {"escape with its final at the end", "a\x1Bp", "M", "a"},
      // Standard MARC-8 keeps sharp s and euro at C7 and C8.
      {"sharp s", "\xC7", "M", "\xC3\x9F"},
      {"euro", "\xC8", "O", "\xE2\x82\xAC"},
      // Every escape back to ASCII goes on with the text after it.
      {"ESC ( B", "x\x1Bp2\x1B(By", "M", "x\xC2\xB2y"},
      {"Extended Latin into G1", "x\x1B)!E\xE2y", "M", "xy" + kAcute},
      // A sequence that is not MARC-8 is named and the text goes on.
      {"unknown escape", "a\x1BZZbc", "M", "a[MARC+1B5A5A]bc"},
      {"unknown final at the end", "a\x1Bx", "M", "a[MARC+1B78]"},
      {"a lone escape at the end", "a\x1B", "M", "a[MARC+1B]"},
      {"an unknown escape never takes a delimiter", "a\x1B" "0\x1F" "b", "M", "a[MARC+1B30]\x1F" "b"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8CharClass::Marc82Utf8(c.in, c.set), c.want);
  }
}

// --- Runs of plain octets -----------------------------------------------------------

// Every place of each octet that ends a run, in texts long and short enough
// for every way the scan takes them (sixteen at a time, the last sixteen, one
// at a time), from every start. The text lies in a heap block of its own
// length, so that a read past its end is caught.
TEST(PlainRunEnd, EndsAtTheFirstOctetThatIsNotPlainFromEveryStart) {
  const unsigned char kEnders[] = {0x00, 0x1B, 0x1D, 0x1E, 0x1F, '&', 0x7F, 0x80, 0xE1, 0xFF};
  // Graphic ASCII, with the neighbours of the octets that end a run.
  const std::string kFiller = " ~%'!az09AZ}{";
  for (std::size_t length = 0; length <= 40; ++length) {
    const auto text = std::make_unique<char[]>(length);
    for (std::size_t i = 0; i < length; ++i) text[i] = kFiller[i % kFiller.size()];
    const std::string_view view(text.get(), length);
    for (std::size_t from = 0; from <= length; ++from) {
      EXPECT_EQ(convert::PlainRunEnd(view, from), length) << length << " " << from;
    }
    for (const unsigned char ender : kEnders) {
      for (std::size_t at = 0; at < length; ++at) {
        const char kept = text[at];
        text[at] = static_cast<char>(ender);
        for (std::size_t from = 0; from <= length; ++from) {
          const std::size_t want = from <= at ? at : length;
          ASSERT_EQ(convert::PlainRunEnd(view, from), want)
              << "octet " << int(ender) << " at " << at << " of " << length << " from " << from;
        }
        text[at] = kept;
      }
    }
  }
}

// The whole-text check gives what the run from the start gives, for every
// octet at every place of texts up to 72 long: the shortest texts are read
// as their first, middle and last octets, the others four, eight or sixteen
// octets at a time, the last block overlapping those before it.
TEST(IsPlainText, AgreesWithThePlainRunForEveryOctetAtEveryPlace) {
  const std::string kFiller = " ~%'!az09AZ}{";
  const auto plain_octet = [](unsigned o) { return o >= 0x20 && o <= 0x7E && o != '&'; };
  for (std::size_t length = 0; length <= 72; ++length) {
    // A block of exactly the text's length, so that a read past it is caught.
    const auto text = std::make_unique<char[]>(length);
    for (std::size_t i = 0; i < length; ++i) text[i] = kFiller[i % kFiller.size()];
    const std::string_view view(text.get(), length);
    EXPECT_TRUE(convert::IsPlainText(view)) << length;
    for (unsigned octet = 0; octet <= 0xFF; ++octet) {
      for (std::size_t at = 0; at < length; ++at) {
        const char kept = text[at];
        text[at] = static_cast<char>(octet);
        const bool general = convert::PlainRunEnd(view, 0) == length;
        ASSERT_EQ(convert::IsPlainText(view), general)
            << "octet " << octet << " at " << at << " of " << length;
        ASSERT_EQ(general, plain_octet(octet)) << "octet " << octet;
        text[at] = kept;
      }
    }
  }
}

// Two octets that are not plain in one word: neither hides the other, and a
// borrow from one does not make a plain text of them.
TEST(IsPlainText, TwoOctetsThatAreNotPlain) {
  const unsigned char kOthers[] = {0x00, 0x1F, '&', 0x7F, 0x80, 0xFF};
  for (std::size_t length = 2; length <= 16; ++length) {
    for (const unsigned char first : kOthers) {
      for (const unsigned char second : kOthers) {
        for (std::size_t a = 0; a < length; ++a) {
          for (std::size_t b = a + 1; b < length; ++b) {
            std::string text(length, 'a');
            text[a] = static_cast<char>(first);
            text[b] = static_cast<char>(second);
            ASSERT_FALSE(convert::IsPlainText(text))
                << int(first) << " at " << a << ", " << int(second) << " at " << b << " of " << length;
          }
        }
      }
    }
  }
}

// --- Runs that take the delimiters --------------------------------------------------

// A piece read with the default sets goes out in runs of plain octets and
// delimiters; with those runs switched off, each delimiter is a step of its
// own. The two give the same text, the same changes and the same errors for
// every arrangement of delimiters, marks (before a delimiter, a letter or the
// end), references, letters to translate and octets without a character.
TEST(TranslatePieceTo, RunsThatTakeDelimitersGiveWhatTheStepsGive) {
  // Acute 230, cedilla 202, dot below 220: marks of three classes.
  const convert::MarkClasses classes("\xCC\x81" "230" "\xCC\xA7" "202" "\xCC\xA3" "220");
  const std::vector<std::string> kTokens = {"a",  "\x1F", "\xE2", "\xF0",   "\xF2",
                                            "\xC1", "&",  "&#x41;", "\x7F", "\xA0"};
  const auto hex = [](std::string_view octets) {
    std::string out;
    for (const char c : octets) {
      out += "0123456789ABCDEF"[static_cast<unsigned char>(c) >> 4];
      out += "0123456789ABCDEF"[static_cast<unsigned char>(c) & 0xF];
      out += ' ';
    }
    return out;
  };
  const auto compare = [&](std::string_view piece, std::string_view letter) {
    const convert::PieceSets runs = convert::PieceSetsFor("s", "s", letter);
    ASSERT_TRUE(runs.runs_take_delimiters);
    convert::PieceSets steps = runs;
    steps.runs_take_delimiters = false;
    convert::PendingMarks pending_runs;
    convert::PendingMarks pending_steps;
    const convert::Marc8Reading reading_runs{letter, classes, pending_runs};
    const convert::Marc8Reading reading_steps{letter, classes, pending_steps};
    std::string out_runs = "x";
    std::string out_steps = "x";
    bool changed_runs = false, changed_steps = false, error_runs = false, error_steps = false;
    convert::TranslatePieceTo(reading_runs, runs, piece, out_runs, changed_runs, error_runs);
    convert::TranslatePieceTo(reading_steps, steps, piece, out_steps, changed_steps, error_steps);
    ASSERT_EQ(out_runs, out_steps) << hex(piece) << " in " << letter;
    ASSERT_EQ(changed_runs, changed_steps) << hex(piece) << " in " << letter;
    ASSERT_EQ(error_runs, error_steps) << hex(piece) << " in " << letter;
  };
  // Every text of up to four tokens.
  std::vector<std::string> texts = {""};
  for (std::size_t from = 0, length = 0; length < 4; ++length) {
    const std::size_t to = texts.size();
    for (std::size_t i = from; i < to; ++i) {
      for (const std::string& token : kTokens) texts.push_back(texts[i] + token);
    }
    from = to;
  }
  for (const std::string& text : texts) {
    // In a block of its own length, so that a read past it is caught.
    const auto block = std::make_unique<char[]>(std::max<std::size_t>(text.size(), 1));
    std::copy(text.begin(), text.end(), block.get());
    for (const char* letter : {"M", "V"}) compare(std::string_view(block.get(), text.size()), letter);
  }
  // Texts long enough for the runs to be read sixteen octets at a time: a
  // delimiter with its code at every place, and a mark, a letter to
  // translate or an ampersand at every other.
  for (const std::size_t length : {15u, 16u, 17u, 31u, 32u, 33u, 47u}) {
    const auto block = std::make_unique<char[]>(length);
    const std::string_view view(block.get(), length);
    for (const char other : {'\xE2', '\xC1', '&', '\x1F'}) {
      for (std::size_t d = 0; d < length; ++d) {
        for (std::size_t o = 0; o < length; ++o) {
          for (std::size_t i = 0; i < length; ++i) block[i] = static_cast<char>('b' + i % 20);
          block[d] = '\x1F';
          block[o] = other;
          compare(view, "M");
        }
      }
    }
  }
}

// --- The sets kept for the codes met -------------------------------------------------

// The sets kept for the last codes asked are those PieceSetsFor makes, member
// for member, whatever codes and letters came before: sequences of more codes
// than are kept, each pair met again after others, in each letter; and a
// reference handed out stays good while three other codes are asked.
TEST(PieceSets, RememberedSetsAreThoseTheCodesMake) {
  const auto same = [](const convert::PieceSets& a, const convert::PieceSets& b) {
    return a.selector0.table == b.selector0.table && a.selector0.shift == b.selector0.shift &&
           a.selector1.table == b.selector1.table && a.selector1.shift == b.selector1.shift &&
           a.table0 == b.table0 && a.table1 == b.table1 && a.three_octets == b.three_octets &&
           a.variant_v == b.variant_v && a.g0_keeps_delimiter == b.g0_keeps_delimiter &&
           a.delimiter_as_itself == b.delimiter_as_itself &&
           a.runs_take_delimiters == b.runs_take_delimiters;
  };
  const std::vector<std::string> kG0 = {"s", "(2", "(N", "(3", "$1", "(!E", "b", "p", "g", "(S", "(4"};
  const std::vector<std::string> kG1 = {"s", ")!E", ")Q", ")4", ")2", "$1"};
  const std::vector<std::string> kLetters = {"", "V", "M"};
  struct Asked {
    convert::Marc8Codes codes;
    std::string letter;
  };
  std::vector<Asked> asked;
  for (const std::string& g0 : kG0) {
    for (const std::string& g1 : kG1) {
      for (const std::string& letter : kLetters) {
        Asked a;
        a.codes.g0 = g0;
        a.codes.g1 = g1;
        a.letter = letter;
        asked.push_back(a);
      }
    }
  }
  // Each code met again after 0 to 6 others, in every letter.
  for (std::size_t gap = 0; gap <= 6; ++gap) {
    for (std::size_t i = 0; i + gap < asked.size(); ++i) {
      for (const std::size_t at : {i, i + gap, i}) {
        const Asked& a = asked[at];
        const convert::PieceSets& kept = convert::RememberedPieceSetsFor(a.codes, a.letter);
        ASSERT_TRUE(same(kept, convert::PieceSetsFor(a.codes.g0, a.codes.g1, a.letter)))
            << a.codes.g0.view() << " " << a.codes.g1.view() << " in \"" << a.letter << "\" after a gap of "
            << gap;
      }
    }
  }
  // A reference outlives three other codes.
  for (std::size_t i = 0; i + 3 < asked.size(); ++i) {
    const Asked& first = asked[i];
    const convert::PieceSets& kept = convert::RememberedPieceSetsFor(first.codes, first.letter);
    for (std::size_t other = 1; other <= 3; ++other) {
      const Asked& a = asked[i + other];
      convert::RememberedPieceSetsFor(a.codes, a.letter);
    }
    ASSERT_TRUE(same(kept, convert::PieceSetsFor(first.codes.g0, first.codes.g1, first.letter)))
        << first.codes.g0.view() << " " << first.codes.g1.view() << " in \"" << first.letter << "\"";
  }
}

// Fields translated one after another on one thread, where the translation
// keeps its room from field to field, give what each gives on a thread of
// its own: longer and shorter than the one before, changed and not, with the
// nonfiling count changed, with the 880 pattern, an escape, references and
// marks carried to the end.
TEST(TranslateFieldToUtf8, FieldsAfterOthersGiveWhatEachGivesAlone) {
  const convert::MarkClasses classes("\xCC\x81" "230" "\xCC\xA7" "202" "\xCC\xA3" "220");
  struct Case {
    std::string tag;
    std::string indicators;
    std::string text;
    bool lc_pattern = false;
  };
  const std::string long_plain = "\x1F" "a" + std::string(300, 'p');
  const std::vector<Case> kCases = {
      {"245", "10", "\x1F" "a\xE2" "Ecole" + std::string(200, 'x') + "\x1F" "c\xF0" "c."},
      {"500", "  ", "\x1F" "aPlain."},
      {"500", "  ", "\x1F" "a\xE2" "e"},
      {"245", "14", "\x1F" "aThe\xE2" " title"},
      {"500", "  ", long_plain},
      {"880", "  ", "\x1F" "6245-01/(2/r\x1F" "a\x1B(2" "abc\x1B(B", true},
      {"500", "  ", "\x1F" "a&#x41;&#X42 b"},
      {"500", "  ", "\x1F" "a" + std::string(40, 'y') + "\x1B(N" "wo\x1B(B" "\xE2"},
      {"100", "1 ", "\x1F" "aM\xF2" "uller,\x1F" "d1900-"},
      {"500", "  ", ""},
      {"500", "  ", "\x1F" "a\x80"},
      {"245", "00", long_plain + "\xE5"},
  };
  struct Result {
    std::string indicators;
    std::string text;
    bool changed = false;
    bool error = false;
    bool operator==(const Result&) const = default;
  };
  const auto translate = [&](const Case& c) {
    convert::PendingMarks pending;
    const convert::Marc8Reading reading{"M", classes, pending};
    Result r{c.indicators, c.text};
    convert::TranslateFieldToUtf8(reading, "B", c.tag, r.indicators, r.text, c.lc_pattern, kRlm,
                                  r.changed, r.error);
    return r;
  };
  std::vector<Result> alone;
  for (const Case& c : kCases) {
    std::thread([&] { alone.push_back(translate(c)); }).join();
  }
  ASSERT_EQ(alone.size(), kCases.size());
  // Some change, some do not; the long ones change too.
  EXPECT_TRUE(alone[0].changed);
  EXPECT_FALSE(alone[1].changed);
  EXPECT_TRUE(alone[11].changed);
  for (const bool backwards : {false, true, false}) {
    for (std::size_t n = 0; n < kCases.size(); ++n) {
      const std::size_t i = backwards ? kCases.size() - 1 - n : n;
      SCOPED_TRACE("case " + std::to_string(i) + (backwards ? " backwards" : ""));
      const Result r = translate(kCases[i]);
      EXPECT_EQ(r.text, alone[i].text);
      EXPECT_EQ(r, alone[i]);
    }
  }
}

}  // namespace
}  // namespace marc
