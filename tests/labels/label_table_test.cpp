/*
 * Pins down the label table and its two lookups. The first two tests walk the whole table,
 * checking its size, the place where each group starts and its agreement with the character
 * object's named characters. The other two run lists of cases through the lookup by name and the
 * lookup by Hebrew or Arabic code point, where a null pointer means that there is no label.
 * Conversions elsewhere depend on these exact names, so a changed spelling or a moved entry shows
 * up here first.
 */
#include "labels/label_table.h"

#include <gtest/gtest.h>

#include <string>

#include "charobject/named_characters.h"

namespace marc::labels {
namespace {

TEST(LabelTable, HoldsItsFiveGroupsInOrder) {
  int counts[4] = {};
  // The kind serves as the index, so the four kinds must have the values 0 to 3; a fifth kind
  // would write past the array.
  for (const LabelEntry& entry : LabelTable()) ++counts[static_cast<int>(entry.kind)];
  EXPECT_EQ(LabelTable().size(), 378u);
  EXPECT_EQ(counts[static_cast<int>(LabelKind::kLiteral)], 3);
  EXPECT_EQ(counts[static_cast<int>(LabelKind::kNamed)], 59);
  EXPECT_EQ(counts[static_cast<int>(LabelKind::kBidi)], 7);
  EXPECT_EQ(counts[static_cast<int>(LabelKind::kCodePoint)], 82 + 227);
  // Counts by kind say nothing about order, so the first entry of each group is checked by
  // position. The starts are running sums: 3 literals, then 3 + 59 = 62, 62 + 7 = 69 and 69 + 82 =
  // 151, and 151 + 227 gives the size of 378. The last two groups share the kind kCodePoint, so
  // position is what tells Hebrew from Arabic.
  EXPECT_EQ(LabelTable().front().name, "underscore (spacing)");
  EXPECT_EQ(LabelTable()[3].name, "alif");
  EXPECT_EQ(LabelTable()[62].name, "RTL");
  EXPECT_EQ(LabelTable()[69].name, "Hebrew accent etnahta");
  EXPECT_EQ(LabelTable()[151].name, "Arabic number sign");
  EXPECT_EQ(LabelTable().back().name, "Arabic letter heh with inverted v");
}

// The named entries stand for the characters the character object names.
TEST(LabelTable, NamedEntriesAreTheNamedCharacters) {
  for (const LabelEntry& entry : LabelTable()) {
    if (entry.kind != LabelKind::kNamed && entry.kind != LabelKind::kBidi) continue;
    SCOPED_TRACE(std::string(entry.name));
    const charobject::NamedCharacter& named = charobject::named_character(entry.named);
    EXPECT_EQ(named.code_point, entry.code_point);
    // None of them lies in the Hebrew and Arabic blocks.
    EXPECT_TRUE(entry.code_point < 0x0590 || entry.code_point > 0x06FF);
    if (entry.kind == LabelKind::kNamed) {
      // A named character takes one octet in set M, while a bidirectional control has an empty
      // form there, which is why its label vanishes from 8-bit text.
      EXPECT_EQ(charobject::marc8_form(entry.named, "M").size(), 1u);
    } else {
      EXPECT_EQ(charobject::marc8_form(entry.named, "M"), "");
    }
  }
}

// Case, blanks and spelling all count, and the listed spelling is the key: "Hebrew point sergol"
// finds U+05B6, while "Hebrew point segol" finds nothing.
TEST(FindLabelByName, ComparesExactly) {
  struct Case {
    const char* name;
    char32_t want;  // 0: no label
  };
  const Case kCases[] = {
      {"Thorn", 0x00DE},
      {"thorn", 0x00FE},
      {"THORN", 0},
      {"Acute", 0},
      {"acute", 0x0301},
      {" acute", 0},
      {"acute ", 0},
      {"Arabic  digit 8 extended", 0x06F8},
      {"Arabic digit 8 extended", 0},
      {"Hebrew point sergol", 0x05B6},
      {"Hebrew point segol", 0},
      {"Hebrew sin dot", 0x05C2},
      {"Hebrew point sin dot", 0},
      {"Hebrew geresh muqdam", 0x059D},
      {"Hebrew accent geresh muqdam", 0},
      {"Arabic letter superscirpt alef", 0x0670},
      {"Arabic letterr rreh", 0x0691},
      {"Arabic letter dal with dot below below", 0x068A},
      {"Arabic letter reh with two dots above", 0x0697},
      {"miagkii znak", 0x02B9},
      {"tverdii znak", 0x02BA},
      {"tilde (spacing)", '~'},
      {"tilde (non-spacing)", 0x0303},
      {"? inverted", 0x00BF},
      {"PDF", 0x202C},
      {"", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const LabelEntry* entry = FindLabelByName(c.name);
    EXPECT_EQ(entry == nullptr ? 0 : entry->code_point, c.want);
  }
}

// The cases sit at the edges of the named ranges and in the gaps between them, such as U+05A2
// between U+05A1 and U+05A3. U+0041 and U+0700 check that a code point outside both blocks gives
// null.
TEST(FindHebrewArabicLabel, KnowsTheNamedCodePointsOnly) {
  struct Case {
    char32_t code_point;
    const char* want;  // "" when it has none
  };
  const Case kCases[] = {
      {0x0590, ""},
      {0x0591, "Hebrew accent etnahta"},
      {0x05A1, "Hebrew accent pazer"},
      {0x05A2, ""},
      {0x05A3, "Hebrew accent munah"},
      {0x05B9, "Hebrew point holam"},
      {0x05BA, ""},
      {0x05BB, "Hebrew point qubuts"},
      {0x05C5, ""},
      {0x05D0, "Hebrew letter alef"},
      {0x05EA, "Hebrew letter tav"},
      {0x05EB, ""},
      {0x05F4, "Hebrew punctuation gershayim"},
      {0x05FF, ""},
      {0x0600, "Arabic number sign"},
      {0x060C, "Arabic comma"},
      {0x061F, "Arabic question mark"},
      {0x0620, ""},
      {0x0621, "Arabic letter hamza"},
      {0x063B, ""},
      {0x0659, ""},
      {0x06F8, "Arabic  digit 8 extended"},
      {0x06FF, "Arabic letter heh with inverted v"},
      {0x0700, ""},
      {0x0041, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<unsigned>(c.code_point));
    const LabelEntry* entry = FindHebrewArabicLabel(c.code_point);
    EXPECT_EQ(entry == nullptr ? "" : std::string(entry->name), c.want);
  }
}

}  // namespace
}  // namespace marc::labels
