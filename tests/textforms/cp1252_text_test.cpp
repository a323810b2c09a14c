/*
 * Checks how MARC text is turned into Windows text, in code page 1252 or in UTF-8 depending on a
 * flavor number. Tables of cases feed the free function, which is told outright whether to read
 * MARC-8 or UTF-8 and which set letter applies. One test hands the result to iconv as an outside
 * judge of the octets. The member function of the record is tested separately, because it takes
 * the reading from the record's output set and decomposes UTF-8 letters before converting them.
 */
#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "textforms/textforms_internal.h"

namespace marc::textforms {
namespace {

// U+2022 takes three octets in UTF-8, while code page 1252 has it as the one octet 95. Expected
// texts use this form where the flavor writes UTF-8.
constexpr const char* kBulletUtf8 = "\xE2\x80\xA2";

// A hex escape swallows all hex digits after it, so a literal is split where the next letter could
// be one: "\xE2" "e" is two octets, while an unsplit \xE2e would be a single value out of range.
struct Case {
  const char* name;
  std::string in;
  int flavor;
  std::string want;
};

// In MARC-8 a mark stands before its letter. In E2 E3 a, the circumflex E3 joins the a and gives
// octet E2, and the acute E2 in front is left without a letter: flavor 1 drops it, flavor 2 writes
// the bullet 95. The E2 in the result is therefore the composed letter, not the mark that came in.
TEST(Marc2MsoftAscii, Marc8Reading) {
  const Case kCases[] = {
      {"empty", "", 1, ""},
      {"empty flavor 2", "", 2, ""},
      {"acute e composes", "caf\xE2" "e", 1, "caf\xE9"},
      {"acute e composes, flavor 2", "caf\xE2" "e", 2, "caf\xE9"},
      {"acute e composes, flavor 9", "caf\xE2" "e", 9, "caf\xE9"},
      {"no acute n: dropped", "\xE2n", 1, "n"},
      {"no acute n: bullet", "\xE2n", 2, "\x95n"},
      {"no acute n: bullet, flavor 9", "\xE2n", 9, "\x95n"},
      {"only the mark next to the letter composes", "\xE2\xE3" "a", 1, "\xE2"},
      {"the mark before a composed letter is a bullet", "\xE2\xE3" "a", 2, "\x95\xE2"},
      {"diacritic at the end", "x\xE2", 2, "x\x95"},
      {"every diacritic of the table", "\xE1u\xE2Y\xE3o\xE4N\xE8y\xE9z\xEA" "A\xF0" "c", 1,
       "\xF9\xDD\xF4\xD1\xFF\x9E\xC5\xE7"},
      {"diaeresis Y", "\xE8Y", 1, "\x9F"},
      {"letter case counts", "\xF0" "C\xF0" "c\xF0" "x", 1, "\xC7\xE7x"},
      {"pound before a digit", "\xB9" "5", 1, "\xA3" "5"},
      {"special letters", "\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA9\xAA\xAB\xAC\xAD\xAE\xB0", 1,
       "L\xD8\xD0\xDE\xC6\x8C\x92" "flat\xAE\xB1OU''"},
      {"small special letters", "\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xBA\xBC\xBD", 1,
       "l\xF8" "d\xFE\xE6\x9C\x94i\xF0ou"},
      {"alpha and gamma", "\xAF\xBF", 1, " alpha gamma "},
      {"variant signs", "\x90\x91\x92\x93\x94\x95\x96\xA0", 1, "\xB0l(p)\xA9#\xBF\xA1l"},
      {"subscripts", "\xD0\xD9\xDA\xDB\xDC\xDD", 1, "09+-()"},
      {"underscore keeps its letter", "\xF6" "a", 1, "_a"},
      {"non-sort marks dropped", "\x88The\x89", 1, "The"},
      {"non-sort marks as bullets", "\x88The\x89", 9, "\x95The\x95"},
      {"uncovered octets", "\x80\x97\xA8\xBB\xCE\xDE\xE0\xE5\xFF", 2, "\x95\x95\x95\x95\x95\x95\x95\x95\x95"},
      {"flavor 0 reads as flavor 1", "\xE2n\x88", 0, "n"},
      {"delimiter between letters", "x\x1F" "ay", 1, "x |a y"},
      {"delimiter at the end", "x\x1F", 1, "x | "},
      {"delimiter text passed in again", "x |a y", 1, "x |a y"},
      {"escape sequences are not read", "\x1Bg" "a\x1Bs", 1, "\x1Bg" "a\x1Bs"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // False selects the MARC-8 reading. Here flavor 2 writes code page 1252 octets too; its UTF-8
    // output belongs to the UTF-8 reading.
    EXPECT_EQ(Marc2MsoftAscii(c.in, c.flavor, false, 'M'), c.want);
  }
}

// The signs of MARC-8 at C0 to C8 are read as MARC-8 writes them, except in
// the variant "V", which holds its superscripts there.
TEST(Marc2MsoftAscii, OctetsC0ToC8FollowTheSet) {
  const std::string signs = "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xBE";
  // In this set C0 to C9 give the digits 0 to 9 in order and CA to CD the signs after them; BE,
  // last in the input, gives DF.
  EXPECT_EQ(Marc2MsoftAscii(signs, 1, false, 'V'), "0123456789+-()\xDF");
  // Only C0 to C8 change against the line before: C9 is still 9, and (p) shows that one octet may
  // become several characters.
  EXPECT_EQ(Marc2MsoftAscii(signs, 1, false, 'M'), "\xB0l(p)\xA9#\xBF\xA1\xDF\x80" "9+-()\xDF");
  // The set "O" differs from "M" in BE alone, which gives the letter l in place of DF.
  EXPECT_EQ(Marc2MsoftAscii(signs, 1, false, 'O'), "\xB0l(p)\xA9#\xBF\xA1\xDF\x80" "9+-()l");
  EXPECT_EQ(Marc2MsoftAscii(signs, 1, false, 'L'), Marc2MsoftAscii(signs, 1, false, 'M'));
}

// Here a mark follows its letter. Flavor 1 writes one octet per composed letter, flavors 0 and 2
// write UTF-8, and flavor 9 leaves the letter bare and shows the mark as 95. Characters are cut by
// their lead octet, so E2 a b counts as one character of three octets and gives one bullet. A
// one-octet character at the very end passes unchanged, which is why a closing delimiter stays 1F.
TEST(Marc2MsoftAscii, Utf8Reading) {
  // A std::string, because the table joins it to literals with +, which two character pointers do
  // not allow.
  const std::string bullet = kBulletUtf8;
  const Case kCases[] = {
      {"empty", "", 1, ""},
      {"combining acute composes", "cafe\xCC\x81", 1, "caf\xE9"},
      {"composed in UTF-8", "cafe\xCC\x81", 2, "caf\xC3\xA9"},
      {"no composition in flavor 9", "cafe\xCC\x81", 9, "cafe\x95"},
      {"hacek S", "S\xCC\x8C", 1, "\x8A"},
      {"hacek S in UTF-8 keeps the letter", "S\xCC\x8C", 2, "S"},
      {"only the first mark composes", "a\xCC\x81\xCC\x82", 1, "\xE1"},
      {"the later mark is a bullet", "a\xCC\x81\xCC\x82", 2, "\xC3\xA1" + bullet},
      {"mark at the start", "\xCC\x81x", 2, bullet + "x"},
      {"mark after a letter without a composition", "q\xCC\x81", 9, "q\x95"},
      {"thorn", "\xC3\xBE", 1, "\xFE"},
      {"thorn in UTF-8", "\xC3\xBE", 2, "\xC3\xBE"},
      {"pound", "\xC2\xA3" "5", 1, "\xA3" "5"},
      {"pound in UTF-8", "\xC2\xA3" "5", 2, "\xC2\xA3" "5"},
      {"superscripts zero to four", "\xE2\x81\xB0\xC2\xB9\xC2\xB2\xC2\xB3\xE2\x81\xB4", 1, "\xBA\xB9\xB2\xB3" "4"},
      {"superscripts in UTF-8", "\xE2\x81\xB0\xC2\xB9", 2, "0\xC2\xB9"},
      {"beta", "\xCE\xB2", 1, "\xDF"},
      {"beta in UTF-8", "\xCE\xB2", 2, "beta"},
      {"soft and hard signs", "\xCA\xB9\xCA\xBA", 1, "\x92\x94"},
      {"soft and hard signs in UTF-8", "\xCA\xB9\xCA\xBA", 2, "'\""},
      {"ligatures in UTF-8", "\xC5\x92\xC5\x93", 2, "OEoe"},
      {"d with stroke", "\xC4\x91\xC4\x90", 1, "\xF0\xD0"},
      {"eth, eszett and euro", "\xC3\xB0\xC3\x9F\xE2\x82\xAC", 1, "\xF0\xDF\x80"},
      {"eth, eszett and euro in UTF-8", "\xC3\xB0\xC3\x9F\xE2\x82\xAC", 2, "\xC3\xB0\xC3\x9F\xE2\x82\xAC"},
      {"Cyrillic dropped", "\xD0\x94\xD0\x94", 1, ""},
      {"Cyrillic as bullets", "\xD0\x94\xD0\x94", 9, "\x95\x95"},
      {"Cyrillic as UTF-8 bullets", "\xD0\x94\xD0\x94", 2, bullet + bullet},
      {"flavor 0 drops what is not covered", "\xD0\x94" "e\xCC\x81", 0, "\xC3\xA9"},
      {"delimiter between letters", "x\x1F" "ay", 1, "x |a y"},
      {"delimiter at the end stays", "xy\x1F", 1, "xy\x1F"},
      {"a last one-octet character is not looked at", "\xC3\xBE\xA9", 1, "\xFE\xA9"},
      {"a text of one octet is", "\xC3", 2, bullet},
      {"a lead octet takes the octets it announces", "\xE2" "ab", 9, "\x95"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Marc2MsoftAscii(c.in, c.flavor, true, 'U'), c.want);
  }
}

// What flavor 1 writes for the whole MARC-8 table decodes as code page 1252
// to the characters meant.
TEST(Marc2MsoftAscii, DecodesWithIconvAsCodePage1252) {
  // The skip leaves the test at once, so a machine without the tool reports it as skipped, not
  // failed.
  if (!testing::HaveCommand("iconv")) GTEST_SKIP() << "iconv is not installed";
  // Holds octets whose result is a single sign or letter above 7F, then marks before letters that
  // compose. BE counts as the eszett here because the set passed below is "V"; under "O" it would
  // be an l.
  const std::string marc8 =
      "\x90\x93\x95\x96\xA2\xA3\xA4\xA5\xA6\xA7\xAA\xAB\xB2\xB4\xB5\xB6\xB7\xB9\xBA\xBE"
      " \xE1" "a\xE2" "E\xE3i\xE4N\xE8u\xE9S\xE9z\xEA" "A\xF0" "c\xE8Y";
  const std::string want =
      "°©¿¡ØÐÞÆŒ’®±øþæœ”£ðß àÉîÑüŠžÅçŸ";
  testing::TempDir dir;
  testing::WriteFileBytes(dir.path() / "in.txt", Marc2MsoftAscii(marc8, 1, false, 'V'));
  // Starts at a value other than 0, so a command that never reports a status cannot pass for a
  // success.
  int status = -1;
  const std::string decoded =
      testing::RunCommand("iconv -f CP1252 -t UTF-8 '" + (dir.path() / "in.txt").string() + "'", &status);
  // iconv ends with a nonzero status at an octet it cannot decode, so this stops the test before a
  // partial text is compared.
  ASSERT_EQ(status, 0);
  EXPECT_EQ(decoded, want);

  const std::string utf8 = "cafe\xCC\x81 S\xCC\x8C \xC3\xBE\xC2\xA3\xE2\x81\xB0\xC2\xB9\xCA\xB9\xC5\x93\xC3\xB0\xE2\x82\xAC";
  testing::WriteFileBytes(dir.path() / "in2.txt", Marc2MsoftAscii(utf8, 1, true, 'U'));
  const std::string decoded2 =
      testing::RunCommand("iconv -f CP1252 -t UTF-8 '" + (dir.path() / "in2.txt").string() + "'", &status);
  ASSERT_EQ(status, 0);
  // The superscript zero comes back as the ordinal sign º, because code page 1252 has superscripts
  // for one, two and three but not for zero.
  EXPECT_EQ(decoded2, "café Š þ£º¹’œð€");
}

TEST(Marc2MsoftAsciiMember, ReadsByTheOutputSet) {
  // Declared before the record, so it is in place when the record is constructed and is destroyed
  // after it.
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // No output set has been chosen yet, and the text is read as UTF-8.
  EXPECT_EQ(record.Marc2MsoftAscii("cafe\xCC\x81", 1), "caf\xE9");
  // A precomposed letter is decomposed first, not dropped.
  EXPECT_EQ(record.Marc2MsoftAscii("caf\xC3\xA9 \xC3\x85ngstr\xC3\xB6m \xC5\xA0", 1), "caf\xE9 \xC5ngstr\xF6m \x8A");
  EXPECT_EQ(record.Marc2MsoftAscii("caf\xC3\xA9", 2), "caf\xC3\xA9");
  // Flavor 9 does not compose, so even a letter that code page 1252 has comes out as its base
  // letter and a bullet.
  EXPECT_EQ(record.Marc2MsoftAscii("caf\xC3\xA9", 9), "cafe\x95");
  // A letter code page 1252 lacks keeps its base letter.
  EXPECT_EQ(record.Marc2MsoftAscii("\xC4\x85", 1), "a");
  // The ogonek split off by the decomposition finds no composed letter; flavor 1 above drops it,
  // flavor 2 shows it as a bullet.
  EXPECT_EQ(record.Marc2MsoftAscii("\xC4\x85", 2), "a\xE2\x80\xA2");
  // From here the same record reads eight-bit text, with the mark before the letter. C0 is the
  // degree sign under "M" and the digit 0 under "V", so a change of set takes effect at the next
  // call.
  record.SetCharacterSetOut("M");
  EXPECT_EQ(record.Marc2MsoftAscii("caf\xE2" "e\xC0", 1), "caf\xE9\xB0");
  record.SetCharacterSetOut("V");
  EXPECT_EQ(record.Marc2MsoftAscii("caf\xE2" "e\xC0", 1), "caf\xE9" "0");
}

// The blank after a code never splits the character that stands there: in
// UTF-8 output a code's bullet stays whole.
TEST(Marc2MsoftAscii, BlankAfterACodeOfSeveralOctets) {
  EXPECT_EQ(Marc2MsoftAscii("x\x1F\xCE\xB7 y", 2, true, 'U'), "x |\xE2\x80\xA2 y");
  // Gives the same text as the input that already had a blank: one is added only where none
  // follows the code.
  EXPECT_EQ(Marc2MsoftAscii("x\x1F\xCE\xB7y", 2, true, 'U'), "x |\xE2\x80\xA2 y");
  EXPECT_EQ(Marc2MsoftAscii("x\x1F" "ay", 2, true, 'U'), "x |a y");
  EXPECT_EQ(Marc2MsoftAscii("x\x1F\xCE\xB7", 2, true, 'U'), "x |\xE2\x80\xA2 ");
}

// Eth, eszett and the euro sign of a UTF-8 record take their own code page
// 1252 letters in every flavour (in UTF-8 where the flavour writes UTF-8),
// though the decomposition that runs first has "ss" for the eszett; what
// the decomposition does to other characters stays.
TEST(Marc2MsoftAsciiMember, EthEszettAndEuroKeepTheirLetters) {
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // Flavors 1 and 9 give these three letters as one octet, flavors 0, 2 and 5 as UTF-8. In the
  // mixed rows the en dash turns into a plain hyphen, and flavor 9 splits the é into e and 95
  // while the eszett beside it stays DF.
  const Case kCases[] = {
      {"eszett flavour 0", "\xC3\x9F", 0, "\xC3\x9F"},
      {"eszett flavour 1", "\xC3\x9F", 1, "\xDF"},
      {"eszett flavour 2", "\xC3\x9F", 2, "\xC3\x9F"},
      {"eszett flavour 5", "\xC3\x9F", 5, "\xC3\x9F"},
      {"eszett flavour 9", "\xC3\x9F", 9, "\xDF"},
      {"eszett in a word", "Stra\xC3\x9F" "e", 1, "Stra\xDF" "e"},
      {"eth flavour 0", "\xC3\xB0", 0, "\xC3\xB0"},
      {"eth flavour 1", "\xC3\xB0", 1, "\xF0"},
      {"eth flavour 2", "\xC3\xB0", 2, "\xC3\xB0"},
      {"eth flavour 5", "\xC3\xB0", 5, "\xC3\xB0"},
      {"eth flavour 9", "\xC3\xB0", 9, "\xF0"},
      {"euro flavour 0", "\xE2\x82\xAC", 0, "\xE2\x82\xAC"},
      {"euro flavour 1", "\xE2\x82\xAC", 1, "\x80"},
      {"euro flavour 2", "\xE2\x82\xAC", 2, "\xE2\x82\xAC"},
      {"euro flavour 5", "\xE2\x82\xAC", 5, "\xE2\x82\xAC"},
      {"euro flavour 9", "\xE2\x82\xAC", 9, "\x80"},
      {"all three beside decomposed letters and a dash", "\xC3\xA9\xC3\x9F\xC3\xB0\xE2\x80\x93\xE2\x82\xAC", 1,
       "\xE9\xDF\xF0-\x80"},
      {"the same in UTF-8", "\xC3\xA9\xC3\x9F\xC3\xB0\xE2\x80\x93\xE2\x82\xAC", 2,
       "\xC3\xA9\xC3\x9F\xC3\xB0-\xE2\x82\xAC"},
      {"the same in flavour 9", "\xC3\xA9\xC3\x9F\xC3\xB0\xE2\x80\x93\xE2\x82\xAC", 9,
       "e\x95\xDF\xF0-\x80"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record.Marc2MsoftAscii(c.in, c.flavor), c.want);
  }
}

}  // namespace
}  // namespace marc::textforms
