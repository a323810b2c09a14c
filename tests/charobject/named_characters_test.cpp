/*
 * Checks the table of named characters and the two lookups that choose a form from it. The first
 * tests look at the rows themselves, the next at how a set letter picks among the 8-bit forms, and
 * the next at the choice between UTF-8 and 8-bit output. The last fixes the structural octets that
 * exist as constants beside the table. A changed row can therefore fail in more than one test.
 */
#include "charobject/named_characters.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace marc::charobject {
namespace {

TEST(NamedCharacterTable, EveryRowKeyedByItsOwnIdWithAUniqueName) {
  const auto table = named_character_table();
  // The size is fixed on purpose of the check: a row added or removed has to be matched here.
  EXPECT_EQ(table.size(), 116U);
  std::set<std::string_view> names;
  for (const auto& row : table) {
    // Addresses are compared, not contents, so the lookup must return this very row. Two rows with
    // the same id could not both pass.
    EXPECT_EQ(&named_character(row.id), &row);
    // insert gives false in second when the name is already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
  }
}

TEST(NamedCharacterTable, RowsGiveNameCodePointAndForms) {
  const NamedCharacter& degree = named_character(NamedChar::kDegree);
  EXPECT_EQ(degree.name, "Degree");
  EXPECT_EQ(degree.code_point, 0xB0U);
  EXPECT_EQ(degree.utf8, "\xC2\xB0");
  EXPECT_EQ(degree.marc8, "\xC0");
  EXPECT_EQ(degree.marc8_v, "\x90");
  // An empty variant column means that the set has no octet of its own for the character;
  // marc8_form then gives the standard one, so the degree sign under "O" is C0.
  EXPECT_EQ(degree.marc8_o, "");
  EXPECT_FALSE(degree.structural);

  const NamedCharacter& mark = named_character(NamedChar::kRightToLeftMarker);
  EXPECT_EQ(mark.utf8, "\xE2\x80\x8F");
  // Here the standard form itself is empty: the character exists in UTF-8 only, and there is
  // nothing to fall back on.
  EXPECT_EQ(mark.marc8, "");

  EXPECT_TRUE(named_character(NamedChar::kNonSortBegin).structural);
  EXPECT_EQ(named_character(NamedChar::kTvyerdiZnak).utf8, "\xCA\xBA");
}

TEST(Marc8Form, ExactLetterSelectsTheVariant) {
  struct Case { NamedChar id; const char* letter; std::string_view want; };
  // Only the exact letters "V" and "O" select a variant; "v", "ULC" and an empty letter all give
  // the standard form. Script l shows three different results: A0 under "V", BE under "O" and C1
  // otherwise. The standard superscript two is five octets long, an escape into the superscript
  // set, the digit and an escape back to ASCII, while "V" has the single octet C2.
  const Case kCases[] = {
      {NamedChar::kDegree, "V", "\x90"},
      {NamedChar::kDegree, "M", "\xC0"},
      {NamedChar::kDegree, "O", "\xC0"},
      {NamedChar::kDegree, "", "\xC0"},
      {NamedChar::kDegree, "v", "\xC0"},
      {NamedChar::kDegree, "ULC", "\xC0"},
      {NamedChar::kLScript, "V", "\xA0"},
      {NamedChar::kLScript, "O", "\xBE"},
      {NamedChar::kLScript, "L", "\xC1"},
      {NamedChar::kSuperscript2, "V", "\xC2"},
      {NamedChar::kSuperscript2, "M", "\x1B" "p2" "\x1B" "s"},
      {NamedChar::kUmlaut, "V", "\xE8"},        // no variant: the standard octet
      {NamedChar::kSLong, "M", ""},             // only in UTF-8
      {NamedChar::kZeroWidthJoiner, "M", ""},   // the MARC-8 joiner belongs to JoinerZeroWidth
      {NamedChar::kJoinerZeroWidth, "M", "\x8D"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(named_character(c.id).name) + " under '" + c.letter + "'");
    EXPECT_EQ(marc8_form(c.id, c.letter), c.want);
  }
}

TEST(RecordOutputForm, FollowsTheOutputSet) {
  struct Case { NamedChar id; bool utf8_output; const char* letter; std::string_view want; };
  // The UTF-8 flag decides first, and the letter matters for 8-bit output alone. Superscript two
  // is C2 B2 in UTF-8, C2 under "V" and the escape sequence under "M" or "L". A character without
  // an 8-bit form gives an empty string there, so callers must expect a result of no octets.
  const Case kCases[] = {
      {NamedChar::kUmlaut, true, "U", "\xCC\x88"},
      {NamedChar::kUmlaut, false, "M", "\xE8"},
      {NamedChar::kUmlaut, false, "V", "\xE8"},
      {NamedChar::kSuperscript2, true, "U", "\xC2\xB2"},
      {NamedChar::kSuperscript2, false, "M", "\x1B" "p2" "\x1B" "s"},
      {NamedChar::kSuperscript2, false, "V", "\xC2"},
      {NamedChar::kSuperscript2, false, "L", "\x1B" "p2" "\x1B" "s"},
      {NamedChar::kLScript, false, "O", "\xBE"},
      {NamedChar::kTvyerdiZnak, true, "U", "\xCA\xBA"},
      {NamedChar::kTvyerdiZnak, false, "M", "\xB7"},
      {NamedChar::kRightToLeftMarker, true, "U", "\xE2\x80\x8F"},
      {NamedChar::kRightToLeftMarker, false, "M", ""},
      {NamedChar::kPopDirectionalFormatting, false, "L", ""},
      // The non-sort marks stay MARC-8 in UTF-8 output; the structural octets are shared.
      {NamedChar::kNonSortBegin, true, "U", "\x88"},
      {NamedChar::kNonSortBegin, false, "M", "\x88"},
      {NamedChar::kNonSortEnd, true, "U", "\x89"},
      {NamedChar::kDelimiter, true, "U", "\x1F"},
      {NamedChar::kEndOfField, false, "V", "\x1E"},
      {NamedChar::kEndOfRecord, true, "U", "\x1D"},
      {NamedChar::kFill, false, "M", "|"},
      {NamedChar::kEscape, true, "U", "\x1B"},
      {NamedChar::kJoinerZeroWidth, true, "U", "\xE2\x80\x8D"},
      {NamedChar::kJoinerZeroWidth, false, "M", "\x8D"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(named_character(c.id).name) + (c.utf8_output ? " UTF-8 " : " 8-bit ") + c.letter);
    EXPECT_EQ(record_output_form(c.id, c.utf8_output, c.letter), c.want);
  }
}

// These constants repeat octets that the table also gives as text, such as 1F for kDelimiter in
// the cases above. Both have to stay equal, or code using the constant would not find what the
// table wrote.
TEST(StructuralConstants, AreTheMarcOctets) {
  EXPECT_EQ(kSubfieldDelimiter, '\x1F');
  EXPECT_EQ(kFieldTerminator, '\x1E');
  EXPECT_EQ(kRecordTerminator, '\x1D');
  EXPECT_EQ(kFillCharacter, '|');
  EXPECT_EQ(kEscapeCharacter, '\x1B');
}

}  // namespace
}  // namespace marc::charobject
