/*
 * Checks the conversion between the fixed-width code of 533 $7 and the separate subfields of 539,
 * in both directions. The code has 15 positions: $a 1, $b 4, $c 4, $d 3, and $e, $f and $g 1 each.
 * Most tables run once for UTF-8 and once for the 8-bit sets, since widths count octets and only
 * UTF-8 has characters that must not be split. The last test reaches the same functions through a
 * record object.
 */
#include "rules/reproduction_note.h"

#include <gtest/gtest.h>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc::rules {
namespace {

TEST(Convert533Sfd7To539, FullWidthPartsOnly) {
  struct Case {
    const char* name;
    const char* subfield7;
    const char* want;
  };
  // A part is written only when it fills its width after trailing blanks are removed. "s1990
  // xxu  m" gives $a s, $b 1990, $d xxu and $g m, with the blank parts left out; "nz " shrinks to
  // two letters and is dropped. A blank inside a part stays, as in "19 u", and fill characters
  // count as data.
  const Case kCases[] = {
      {"with delimiter and code", "\x1F" "7s1990    xxu  m",
       "\x1F" "as\x1F" "b1990\x1F" "dxxu\x1F" "gm"},
      {"bare", "s1990    xxu  m", "\x1F" "as\x1F" "b1990\x1F" "dxxu\x1F" "gm"},
      {"trailing blanks after the delimiter dropped", "\x1F" "7s1990    xxu  m  ",
       "\x1F" "as\x1F" "b1990\x1F" "dxxu\x1F" "gm"},
      {"nine characters reach $c at most", "s19901991", "\x1F" "as\x1F" "b1990\x1F" "c1991"},
      {"inner blank kept", "s19 u", "\x1F" "as\x1F" "b19 u"},
      {"short date left out", "s19  ", "\x1F" "as"},
      {"fill characters are data", "s||||||||||||||", "\x1F" "as\x1F" "b||||\x1F" "c||||\x1F" "d|||\x1F" "e|\x1F" "f|\x1F" "g|"},
      {"two-letter place left out", "s19901991nz rxm", "\x1F" "as\x1F" "b1990\x1F" "c1991\x1F" "er\x1F" "fx\x1F" "gm"},
      {"empty", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // ASCII codes read the same in UTF-8 and in the 8-bit sets.
    EXPECT_EQ(Convert533Sfd7To539(c.subfield7, true), c.want);
    EXPECT_EQ(Convert533Sfd7To539(c.subfield7, false), c.want);
  }
}

TEST(Convert539To533Sfd7, FifteenCharacters) {
  struct Case {
    const char* name;
    const char* field;
    const char* want;
  };
  // A part that is absent becomes blanks, but one that is present and too short is filled with
  // '|': $b 19 gives "19||". Longer text is cut to the width, and a repeated code overwrites the
  // earlier value. An empty field text counts as an empty $a and so begins with '|', while a code
  // at the very end without text is ignored.
  const Case kCases[] = {
      {"some parts", "\x1F" "as\x1F" "b1990\x1F" "dnyu\x1F" "gm", "s1990    nyu  m"},
      {"short date filled", "\x1F" "b19", " 19||          "},
      {"long date cut", "\x1F" "b1990x", " 1990          "},
      {"empty text is an empty $a", "", "|              "},
      {"text before the first delimiter is $a", "s\x1F" "b1990", "s1990          "},
      {"second $b wins", "\x1F" "b1990\x1F" "b2000", " 2000          "},
      {"final delimiter and code without text", "\x1F" "as\x1Fg", "s              "},
      {"other codes ignored", "\x1F" "as\x1F" "h9\x1FGx", "s              "},
      {"trailing blanks removed before filling", "\x1F" "dxx ", "         xx|   "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert539To533Sfd7(c.field, true), c.want);
    EXPECT_EQ(Convert539To533Sfd7(c.field, false), c.want);
  }
}

TEST(ReproductionNote, FullCodeRoundTrip) {
  // The round trip holds only for codes with every part at full width; a short part would be
  // dropped on the way to 539 and come back as blanks.
  const char* const kCodes[] = {"s19901991nyuarm", "m1850uuuuenkzzb", "||||||||||||||||"};
  for (const char* code : kCodes) {
    SCOPED_TRACE(code);
    const std::string code15 = std::string(code).substr(0, 15);
    EXPECT_EQ(Convert539To533Sfd7(Convert533Sfd7To539(code15, true), true), code15);
  }
}

// Positions count octets. In UTF-8 a part whose positions begin or end
// inside a character takes none of that character, and a value cut to its
// width keeps only whole characters, the rest filled; in the 8-bit sets
// every octet stands where its position puts it.
TEST(ReproductionNote, Utf8CharactersAreNeverCut) {
  struct Case {
    const char* name;
    const char* text;
    const char* utf8;
    const char* eight_bit;
  };
  // In "s199\xC3\xA9" "991" the two-octet character lies across the last position of $b and the
  // first of $c. UTF-8 gives it to neither, which leaves both three octets long and so omitted.
  // The 8-bit reading puts one octet in each. A two-octet code after the delimiter is skipped
  // whole in UTF-8, but in the 8-bit sets its second octet becomes $a.
  const Case k533To539[] = {
      {"one character wider than $a", "\xC3\xA9", "", "\x1F" "a\xC3"},
      {"character inside date 1", "s19\xC3\xA9" "1991", "\x1F" "as\x1F" "b19\xC3\xA9\x1F" "c1991",
       "\x1F" "as\x1F" "b19\xC3\xA9\x1F" "c1991"},
      {"character across dates 1 and 2", "s199\xC3\xA9" "991", "\x1F" "as",
       "\x1F" "as\x1F" "b199\xC3\x1F" "c\xA9" "991"},
      {"three octets filling the place", "s19901991\xE2\x82\xAC" "abc",
       "\x1F" "as\x1F" "b1990\x1F" "c1991\x1F" "d\xE2\x82\xAC\x1F" "ea\x1F" "fb\x1F" "gc",
       "\x1F" "as\x1F" "b1990\x1F" "c1991\x1F" "d\xE2\x82\xAC\x1F" "ea\x1F" "fb\x1F" "gc"},
      {"code of two octets dropped whole", "\x1F\xC3\xA9" "s1990", "\x1F" "as\x1F" "b1990",
       "\x1F" "a\xA9\x1F" "bs199"},
  };
  for (const auto& c : k533To539) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert533Sfd7To539(c.text, true), c.utf8);
    EXPECT_EQ(Convert533Sfd7To539(c.text, false), c.eight_bit);
  }
  // Cutting $b 199\xC3\xA9 to four octets would split the last character, so UTF-8 keeps 199 and
  // fills with '|', while the 8-bit sets keep the octet \xC3. Three octets fit the place exactly
  // but not the single position of the frequency.
  const Case k539To533[] = {
      {"one character wider than $a", "\x1F" "a\xC3\xA9", "|              ",
       "\xC3              "},
      {"character inside date 1", "\x1F" "b19\xC3\xA9", " 19\xC3\xA9          ",
       " 19\xC3\xA9          "},
      {"character past date 1", "\x1F" "b199\xC3\xA9", " 199|          ",
       " 199\xC3          "},
      {"three octets filling the place", "\x1F" "d\xE2\x82\xAC" "x", "         \xE2\x82\xAC   ",
       "         \xE2\x82\xAC   "},
      {"three octets past the frequency", "\x1F" "e\xE2\x82\xAC", "            |  ",
       "            \xE2  "},
  };
  for (const auto& c : k539To533) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert539To533Sfd7(c.text, true), c.utf8);
    EXPECT_EQ(Convert539To533Sfd7(c.text, false), c.eight_bit);
  }
}

// The members read the record's output set.
TEST(ReproductionNote, MembersFollowTheOutputSet) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.Convert533Sfd7To539("\xC3\xA9"), "");
  EXPECT_EQ(record.Convert539To533Sfd7("\x1F" "a\xC3\xA9"), "|              ");
  // The same inputs give the UTF-8 results before this call and the 8-bit results after it, so the
  // members look up the output set at each call.
  record.SetCharacterSetOut("M");
  EXPECT_EQ(record.Convert533Sfd7To539("\xC3\xA9"), "\x1F" "a\xC3");
  EXPECT_EQ(record.Convert539To533Sfd7("\x1F" "a\xC3\xA9"), "\xC3              ");
}

}  // namespace
}  // namespace marc::rules
