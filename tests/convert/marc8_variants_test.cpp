// The single-octet tables between "M", "O" and "V" and the translation of a
// field's text by them.

#include <gtest/gtest.h>

#include <string>

#include "convert/convert_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc::convert {
namespace {

// Checks the single-octet translation tables and the text pass that reads them. A test builds a
// TranslationState with SetUpVariantTable, then either looks at single entries or hands the state
// to TranslateVariantText, which rewrites the string in place and returns whether it changed. The
// last test takes the same path through the record object. The numbers 0 to 5 are what
// SetUpVariantTable accepts, and the state's mode spells the direction with the source set first.
enum Direction { kM2O = 0, kM2V = 1, kO2M = 2, kO2V = 3, kV2M = 4, kV2O = 5 };

TranslationState TableFor(int direction) {
  TranslationState state;
  SetUpVariantTable(state, direction);
  return state;
}

// Counts the flags themselves, since state.count is 255 for each direction however few rows are
// active.
int ActiveEntries(const TranslationState& state) {
  int active = 0;
  for (const TranslationTableEntry& entry : state.entries) active += entry.active ? 1 : 0;
  return active;
}

TEST(VariantTables, EachDirectionHoldsItsRows) {
  struct Case {
    int direction;
    const char* mode;
    int active;
  };
  const Case kCases[] = {{kM2O, "M2O", 1}, {kM2V, "M2V", 9},  {kO2M, "O2M", 1},
                         {kO2V, "O2V", 9}, {kV2M, "V2M", 38}, {kV2O, "V2O", 38}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mode);
    const TranslationState state = TableFor(c.direction);
    EXPECT_EQ(state.mode, c.mode);
    EXPECT_EQ(state.count, 255);
    EXPECT_EQ(ActiveEntries(state), c.active);
    // An octet 0 therefore has no row and passes through; the text case "octet 0 stays" relies on
    // this.
    EXPECT_FALSE(state.entries[0].active);
  }
  // The two single-row tables mirror each other: C1 becomes BE, and BE becomes C1 again.
  const TranslationState m2o = TableFor(kM2O);
  EXPECT_EQ(m2o.entries[0xC1].replacement, "\xBE");
  const TranslationState o2m = TableFor(kO2M);
  EXPECT_EQ(o2m.entries[0xBE].replacement, "\xC1");
  for (const int direction : {kM2V, kO2V}) {
    const TranslationState state = TableFor(direction);
    EXPECT_EQ(state.entries[0xC5].replacement, "\x95");
    // "V" reads C7 and C8 as superscript seven and eight: the sharp s and the
    // euro sign go there as their references.
    EXPECT_EQ(state.entries[0xC7].replacement, "&#x00df;");
    EXPECT_EQ(state.entries[0xC8].replacement, "&#x20ac;");
  }
  const TranslationState v2m = TableFor(kV2M);
  // One octet of "V" can become a whole escape run: BF turns into the five octets ESC g c ESC s,
  // so a text may grow.
  EXPECT_EQ(v2m.entries[0xBF].replacement, "\x1B" "gc\x1Bs");
  EXPECT_EQ(v2m.entries[0xBE].replacement, "\x1B" "gb\x1Bs");
  EXPECT_EQ(v2m.entries[0xCC].replacement, "\x1Bp(\x1Bs");
  // The literal must be split here: b is a hex digit, and unsplit it would be read as part of the
  // escape \x1B.
  EXPECT_EQ(v2m.entries[0xDB].replacement, "\x1B" "b-\x1Bs");
  EXPECT_EQ(v2m.entries[0xA0].replacement, "\xC1");
  EXPECT_FALSE(v2m.entries[0x91].active);
  EXPECT_EQ(TableFor(kV2O).entries[0xA0].replacement, "\xBE");
}

TEST(VariantTables, SetUpChangesOnlyForANewDirection) {
  TranslationState state;
  SetUpVariantTable(state, kM2V);
  // The same direction again is not built again: a change stays.
  state.entries[0x41].active = true;
  SetUpVariantTable(state, kM2V);
  EXPECT_TRUE(state.entries[0x41].active);
  // Numbers outside 0 to 5 change nothing.
  SetUpVariantTable(state, 6);
  SetUpVariantTable(state, -1);
  EXPECT_EQ(state.mode, "M2V");
  EXPECT_TRUE(state.entries[0x41].active);
  // Another direction starts from fresh entries.
  SetUpVariantTable(state, kO2V);
  EXPECT_EQ(state.mode, "O2V");
  EXPECT_FALSE(state.entries[0x41].active);
  // C1 in "M" and BE in "O" stand for each other, so an active C1 here would be a row left over
  // from the earlier direction.
  EXPECT_FALSE(state.entries[0xC1].active);
  EXPECT_EQ(state.entries[0xBE].replacement, "\xA0");
}

struct TextCase {
  const char* name;
  int direction;
  bool fold;
  // Held as std::string because one case contains an octet 0; that case gives its length, as a
  // plain literal would end at the zero.
  std::string text;
  std::string want;
  bool changed;
};

void ExpectTranslations(const TextCase* begin, const TextCase* end) {
  for (const TextCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    // The translation writes into its argument, so each case works on a copy and the table is
    // built afresh for it.
    std::string text = c->text;
    EXPECT_EQ(TranslateVariantText(TableFor(c->direction), c->fold, text), c->changed);
    EXPECT_EQ(text, c->want);
  }
}

TEST(VariantText, TablePassAndFolding) {
  // With folding, ESC p 2 ESC s becomes the single octet C2, and an x in a Greek run is dropped
  // for want of an octet. The pass goes over the text once: from "V" to "M", 92 gives C2 and stops
  // there, although C2 in the source would itself become ESC p 2 ESC s.
  const TextCase kCases[] = {
      {"M to O", kM2O, false, "a\xC1", "a\xBE", true},
      {"O to M", kO2M, false, "a\xBE", "a\xC1", true},
      {"runs fold into single octets", kM2V, true, "10\xC0" "C\x1Bp2\x1Bs.", "10\x90" "C\xC2.", true},
      {"Greek symbols", kM2V, true, "\x1Bgabc\x1Bs", "\xAF\xBE\xBF", true},
      {"what a run cannot hold is dropped", kM2V, true, "\x1Bgax\x1Bs", "\xAF", true},
      {"an empty run leaves no escapes", kM2V, true, "a\x1Bg\x1Bsb", "ab", true},
      {"a run ends with its subfield", kM2V, true, "\x1Bp2\x1F" "b3", "\xC2\x1F" "b3", true},
      {"ESC ( B ends a run too", kO2V, true, "x\x1Bp2\x1B(By", "x\xC2y", true},
      {"nothing to translate: the escapes stay", kM2V, true, "a\x1Bsb\x1B(Bc", "a\x1Bsb\x1B(Bc", false},
      {"V to M", kV2M, false, "\xC2", "\x1Bp2\x1Bs", true},
      {"a replacement is not translated again", kV2M, false, "\x92", "\xC2", true},
      {"V to O", kV2O, false, "\xA0\xAF", "\xBE\x1Bga\x1Bs", true},
      {"octet 0 stays", kV2M, false, std::string("\0\xC0", 2), std::string("\0\x1Bp0\x1Bs", 6), true},
      {"unchanged text", kV2M, false, "abc", "abc", false},
  };
  ExpectTranslations(std::begin(kCases), std::end(kCases));
}

// Only the octets of the Latin sets are translated; the runs of other
// scripts keep their octets and their escapes.
TEST(VariantText, OtherScriptsStayAsTheyAre) {
  // The same octet can fare differently within one text: in the first case the C1 between ESC ( N
  // and ESC ( B stays, while the one after it becomes BE.
  const TextCase kCases[] = {
      {"Extended Cyrillic octets stay, the Latin one after the run is translated", kM2O, false,
       "\x1F" "a\x1B(N\xC1\x1B(B\xC1", "\x1F" "a\x1B(N\xC1\x1B(B\xBE", true},
      {"folding keeps another script's run and its escapes", kM2V, true,
       "\x1F" "a\x1B(Nwo\xC0\x1B(B\xC0", "\x1F" "a\x1B(Nwo\xC0\x1B(B\x90", true},
      {"880: the Hebrew run stays, the text after ESC ( B is Latin", kM2V, false,
       "abc\xC0\x1B(2qtx\x1B(B" "def\xC0", "abc\x90\x1B(2qtx\x1B(B" "def\x90", true},
      {"880: a superscript run keeps its escapes", kM2V, false, "a\x1Bp2\x1Bs", "a\x1Bp2\x1Bs", false},
      {"880 ending in ESC s keeps it", kM2V, false, "a\xC0\x1Bs", "a\x90\x1Bs", true},
      {"an East Asian run stays", kV2M, false, "\x1B$1\x21\x30\x21\x1B(B\xC2",
       "\x1B$1\x21\x30\x21\x1B(B\x1Bp2\x1Bs", true},
      // Inside a Hebrew run G1 is still Extended Latin: a Greek symbol of "V"
      // becomes an escape run that returns to Hebrew, not to ASCII.
      {"a run put in returns to the set in force", kV2M, false, "\x1B(2q\xAFt",
       "\x1B(2q\x1Bga\x1B(2t", true},
      {"an unknown designation is not repeated", kV2M, false, "\x1B" "0x\xAF",
       "\x1B" "0x\x1Bga\x1Bs", true},
  };
  ExpectTranslations(std::begin(kCases), std::end(kCases));
}

TEST(VariantText, UnknownModeChangesNothing) {
  TranslationState state;
  std::string text = "\xC1";
  EXPECT_FALSE(TranslateVariantText(state, false, text));
  // Shaped like a mode but none of the six, so it must be refused just as the unset mode is. Both
  // calls share one text, and the final check covers both.
  state.mode = "L2M";
  EXPECT_FALSE(TranslateVariantText(state, false, text));
  EXPECT_EQ(text, "\xC1");
}

TEST(VariantText, PieceOfAn880FieldThroughTheRecord) {
  // Declared before the record so that it exists when the record is constructed and is destroyed
  // after it.
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  record.SetUpTranslation(kM2V);
  std::string piece = "abc\xC0\xC7";
  // The call sets this flag but does not clear it, so it must start as false; one flag can then
  // gather the result over several pieces.
  bool changed = false;
  record.Translate880FieldTranslateThePiece(piece, changed);
  EXPECT_EQ(piece, "abc\x90&#x00df;");
  EXPECT_TRUE(changed);
  std::string plain = "abc";
  record.Translate880FieldTranslateThePiece(plain, changed);
  EXPECT_EQ(plain, "abc");
  EXPECT_TRUE(changed);  // only ever set
}

}  // namespace
}  // namespace marc::convert
