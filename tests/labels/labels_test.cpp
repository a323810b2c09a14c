/*
 * Converts text between characters and labels of the form "<-name->" in both directions and
 * compares the results octet by octet. The free functions take a LabelSetting that chooses UTF-8
 * or an 8-bit set, and are tested first with fixed cases and then with round trips over the label
 * table and the MARC-8 Hebrew and Arabic sets. The record class tests then reach the same
 * conversions through its members, where the output character set chosen on the record takes the
 * place of the setting. Text that matches no character or label is expected to come back
 * unchanged.
 */
#include "labels/labels.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "charobject/char_codec.h"
#include "charobject/named_characters.h"
#include "labels/label_table.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc::labels {
namespace {

// The flag selects UTF-8, and for 8-bit text the letter decides which octet a character has. The
// script l, for instance, is C1 under M, A0 under V and BE under O. None of these settings
// supplies marc8_form, so Hebrew and Arabic labels need the separate setting built further down.
const LabelSetting kUtf8{true, "U"};
const LabelSetting kMarc8{false, "M"};
const LabelSetting kVariantV{false, "V"};
const LabelSetting kVariantO{false, "O"};

struct Case {
  const char* name;
  std::string in;
  std::string want;
};

// A name in the table is what makes a character a label, so U+05C7 and U+0305 stay as they are.
// Decoding must be strict: the octets E0 97 90 would give U+05D0, alef, if the overlong form were
// accepted, and the text could not be restored from the label. A lead octet without its
// continuation must not swallow the "<" or "_" after it.
TEST(CharactersToLabels, Utf8) {
  const Case kCases[] = {
      {"empty", "", ""},
      {"spacing mark first", "_abc", "<-underscore (spacing)->abc"},
      {"spacing mark alone", "^", "<-circumflex (spacing)->"},
      {"combining mark after its letter", "e\xCC\x81", "e<-acute->"},
      {"precomposed letter stays", "\xC3\xA9", "\xC3\xA9"},
      {"Hebrew letters in order", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
       "<-Hebrew letter shin-><-Hebrew letter lamed-><-Hebrew letter vav-><-Hebrew letter final mem->"},
      {"Arabic with a name of two blanks", "\xDB\xB8", "<-Arabic  digit 8 extended->"},
      {"Hebrew code point without a name", "\xD7\x87", "\xD7\x87"},
      {"outside both blocks", "\xDD\x90", "\xDD\x90"},
      {"right-to-left mark", "\xE2\x80\x8F", "<-RTL->"},
      {"a label stays", "<-acute->", "<-acute->"},
      {"special letters", "\xC5\x81\xC3\xBE\xE2\x84\x93", "<-L slash-><-thorn-><-l script->"},
      {"combining mark without an entry", "a\xCC\x85", "a\xCC\x85"},
      {"other scripts", "\xD0\x94\xE4\xB8\xAD", "\xD0\x94\xE4\xB8\xAD"},
      {"beyond U+FFFF", "\xF0\x9D\x84\x9E", "\xF0\x9D\x84\x9E"},
      // Ill-formed UTF-8: each octet of it stays, and takes nothing with it.
      {"lead octet before a label's octets", "\xD9<-acute->", "\xD9<-acute->"},
      {"lead octet before a spacing mark", "\xD9_", "\xD9<-underscore (spacing)->"},
      {"cut short at the end", "\xCC", "\xCC"},
      {"stray continuation octets", "\xCC\x81\x81_", "<-acute->\x81<-underscore (spacing)->"},
      {"overlong form of a Hebrew letter", "\xE0\x97\x90", "\xE0\x97\x90"},
      {"encoded surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CharactersToLabels(c.in, kUtf8), c.want);
  }
}

// Octets are looked up one at a time, but what they mean depends on the sets in force. An escape
// to G0 governs the low octets and one to G1 the high ones, so E2 is still acute inside a Hebrew
// G0 run but not while extended Cyrillic is in G1. The subfield delimiter 1F also ends a run: the
// "_" before it stays, and the one after it gets a label.
TEST(CharactersToLabels, EightBit) {
  struct SetCase {
    const char* name;
    std::string in;
    LabelSetting setting;
    std::string want;
  };
  // Some literals are split because a hex escape takes in every hex digit that follows it. Without
  // the break, the "e" after \xE2 or the "a" after \x1F would become part of the escape.
  const SetCase kCases[] = {
      {"empty", "", kMarc8, ""},
      {"acute", "\xE2", kMarc8, "<-acute->"},
      {"degree under M", "\xC0", kMarc8, "<-degree->"},
      {"degree under V", "\x90", kVariantV, "<-degree->"},
      {"C0 under V", "\xC0", kVariantV, "\xC0"},
      {"l script under M, O and V", "\xC1\xBE\xA0", kMarc8, "<-l script->\xBE\xA0"},
      {"l script under O", "\xC1\xBE", kVariantO, "\xC1<-l script->"},
      {"l script under V", "\xA0\xC1", kVariantV, "<-l script->\xC1"},
      {"one octet each", "a\xE2" "e_", kMarc8, "a<-acute->e<-underscore (spacing)->"},
      {"UTF-8 octets read one by one", "\xE2\x80\x8F\xD7\x90", kMarc8,
       "<-acute->\x80\x8F\xD7\x90"},
      {"code page 1252 is read as MARC-8", "\xE2", LabelSetting{false, "L"}, "<-acute->"},
      // Escape sequences and runs of other scripts are passed over.
      {"Greek symbol escape", "\x1Bg" "a\x1Bs_", kMarc8, "\x1Bg" "a\x1Bs<-underscore (spacing)->"},
      {"Hebrew run", "\x1B(2_^`\x1B(B^", kMarc8, "\x1B(2_^`\x1B(B<-circumflex (spacing)->"},
      {"extended Cyrillic in G1", "\x1B)Q\xE2\x1B)!E\xE2", kMarc8, "\x1B)Q\xE2\x1B)!E<-acute->"},
      {"East Asian run", "\x1B$1!^_\x1B(B_", kMarc8, "\x1B$1!^_\x1B(B<-underscore (spacing)->"},
      {"Hebrew with Latin diacritics", "\x1B(2`\xE2\x1B(B", kMarc8, "\x1B(2`<-acute->\x1B(B"},
      {"another script ends with its subfield", "\x1B(N_\x1F" "a_", kMarc8, "\x1B(N_\x1F" "a<-underscore (spacing)->"},
      {"escape sequence of variant V", "\x1Bp2\x1Bs\x90", kVariantV, "\x1Bp2\x1Bs<-degree->"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CharactersToLabels(c.in, c.setting), c.want);
  }
}

// A closing mark pairs with the nearest "<-" before it, so "<-<-acute->" keeps its first "<-" and
// converts the rest. Replacing an inner label can leave an outer pair whose content is no name, as
// in "<-ac<-RTL->ute->", where the control's octets remain between "ac" and "ute". Anything that
// fails to match, including an empty name or a missing closing mark, has to survive octet for
// octet.
TEST(LabelsToCharacters, Utf8) {
  const Case kCases[] = {
      {"empty", "", ""},
      {"acute", "<-acute->", "\xCC\x81"},
      {"inside a word", "Gode<-umlaut->l", "Gode\xCC\x88l"},
      {"at the start", "<-grave->x", "\xCC\x80x"},
      {"spacing tilde", "<-tilde (spacing)->", "~"},
      {"capital thorn", "<-Thorn->", "\xC3\x9E"},
      {"small thorn", "<-thorn->", "\xC3\xBE"},
      {"no label: upper case", "<-THORN->", "<-THORN->"},
      {"no label: capital", "<-Acute->", "<-Acute->"},
      {"no label: blank before", "<- acute->", "<- acute->"},
      {"no label: blank after", "<-acute ->", "<-acute ->"},
      {"no closing mark", "<-acute", "<-acute"},
      {"arrow alone", "<->", "<->"},
      {"empty name", "<-->", "<-->"},
      {"opening at the end", "x<-", "x<-"},
      {"closing mark twice", "<-acute->->", "\xCC\x81->"},
      {"opening twice", "<-<-acute->", "<-\xCC\x81"},
      {"outer pair holds a character", "<-x<-acute->->", "<-x\xCC\x81->"},
      {"two labels", "<-acute-><-grave->", "\xCC\x81\xCC\x80"},
      {"right-to-left mark", "<-RTL->", "\xE2\x80\x8F"},
      {"label around a control stays", "<-ac<-RTL->ute->", "<-ac\xE2\x80\x8Fute->"},
      {"Hebrew", "<-Hebrew letter alef->", "\xD7\x90"},
      {"Arabic", "<-Arabic comma->", "\xD8\x8C"},
      {"two blanks", "<-Arabic  digit 8 extended->", "\xDB\xB8"},
      {"longer than any label", "<-" + std::string(62, 'a') + "->", "<-" + std::string(62, 'a') + "->"},
      {"closing mark too far on", "<-acute" + std::string(70, 'x') + "->", "<-acute" + std::string(70, 'x') + "->"},
      {"a label before one that never closes near", "<-acute-><-" + std::string(70, 'x') + "->",
       "\xCC\x81<-" + std::string(70, 'x') + "->"},
      {"many labels", "e<-acute->e<-acute->e<-acute->e<-acute->",
       "e\xCC\x81" "e\xCC\x81" "e\xCC\x81" "e\xCC\x81"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LabelsToCharacters(c.in, kUtf8), c.want);
  }
}

TEST(LabelsToCharacters, EightBit) {
  EXPECT_EQ(LabelsToCharacters("<-acute->", kMarc8), "\xE2");
  EXPECT_EQ(LabelsToCharacters("<-degree->", kMarc8), "\xC0");
  EXPECT_EQ(LabelsToCharacters("<-degree->", kVariantV), "\x90");
  EXPECT_EQ(LabelsToCharacters("<-l script->", kVariantO), "\xBE");
  EXPECT_EQ(LabelsToCharacters("<-tilde (spacing)->", kVariantV), "~");
  // The directional controls have no octet in MARC-8, so their labels are replaced by nothing. The
  // text on both sides then meets, which is what lets the next cases form a new label.
  EXPECT_EQ(LabelsToCharacters("a<-RTL->b", kMarc8), "ab");
  // The control's label goes first; the "<-" before it then meets the last "->".
  EXPECT_EQ(LabelsToCharacters("<-ac<-RTL->ute->", kMarc8), "\xE2");
  // An empty character joins "-" and ">" into a closing mark.
  EXPECT_EQ(LabelsToCharacters("<-acute-<-RTL->>", kMarc8), "\xE2");
  // An empty character at the very end leaves nothing behind the walk.
  EXPECT_EQ(LabelsToCharacters("x<-RTL->", kMarc8), "x");
  // Once the control is gone, a bare "<-" ends the text, with nothing after it to search for a
  // closing mark.
  EXPECT_EQ(LabelsToCharacters("<-<-RTL->", kMarc8), "<-");
  EXPECT_EQ(LabelsToCharacters("<-RTL-><-LTR->", kMarc8), "");
}

// With the MARC-8 form of each character at hand, a Hebrew or Arabic label
// in an 8-bit set is written inside the escapes to its set and back.
TEST(LabelsToCharacters, HebrewAndArabicInMarc8FormWithinTheirEscapes) {
  LabelSetting setting{false, "M"};
  // Stands in for the real conversion. It returns the octets to write and the designation of their
  // set without the escape character: "(2" and "(3" for G0, ")4" for G1. The fallback pairs a
  // fixed character reference with "(B", because a reference is written in Latin letters.
  setting.marc8_form = [](std::string_view utf8) -> Marc8Form {
    if (utf8 == "\xD7\x90") return {"`", "(2"};       // alef
    if (utf8 == "\xD7\x91") return {"a", "(2"};       // bet
    if (utf8 == "\xD8\x8C") return {",", "(3"};       // Arabic comma
    if (utf8 == "\xDA\x86") return {"\xB1", ")4"};    // tcheh, in G1
    return {"&#x0591;", "(B"};                        // MARC-8 lacks it
  };
  // An escape is written where the set needed differs from the one in force, and afterwards the
  // earlier set is restored, not simply Latin: within a "(N" run, bet becomes ESC (2 a ESC (N. A
  // label inside a run of its own set adds no escapes. A G1 set returns with ")!E" instead of
  // "(B". Neighbouring labels each keep their own pair of escapes, so two Hebrew letters in Latin
  // text give two short runs.
  const Case kCases[] = {
      {"Hebrew in Latin text", "a<-Hebrew letter alef->b", "a\x1B(2`\x1B(Bb"},
      {"Basic Arabic", "<-Arabic comma->", "\x1B(3,\x1B(B"},
      {"Extended Arabic in G1", "<-Arabic letter tcheh->", "\x1B)4\xB1\x1B)!E"},
      {"inside a run of its own set", "\x1B(2`<-Hebrew letter bet->\x1B(B", "\x1B(2`a\x1B(B"},
      {"inside a run of another script", "\x1B(N_<-Hebrew letter bet->\x1B(B", "\x1B(N_\x1B(2a\x1B(N\x1B(B"},
      {"a reference in a Hebrew run", "\x1B(2`<-Hebrew accent etnahta->\x1B(B",
       "\x1B(2`\x1B(B&#x0591;\x1B(2\x1B(B"},
      {"a reference in Latin text", "<-Hebrew accent etnahta->", "&#x0591;"},
      {"two labels", "<-Hebrew letter alef-><-Hebrew letter bet->", "\x1B(2`\x1B(B\x1B(2a\x1B(B"},
      // The labels are read from the end: the piece each stands in is
      // found again for each one, from the one after it.
      {"labels in several runs", "\x1B(2`<-Hebrew letter bet->\x1B(Bx<-Hebrew letter alef->\x1B(2a\x1B(B<-Arabic comma->",
       "\x1B(2`a\x1B(Bx\x1B(2`\x1B(B\x1B(2a\x1B(B\x1B(3,\x1B(B"},
      {"a label before the first escape", "<-Hebrew letter bet->\x1B(2`<-Hebrew letter alef->\x1B(B",
       "\x1B(2a\x1B(B\x1B(2``\x1B(B"},
      {"other labels as before", "<-acute-><-RTL->", "\xE2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LabelsToCharacters(c.in, setting), c.want);
  }
}

// Every character of the table goes to its label and back unchanged.
TEST(Labels, EveryEntryGoesToItsLabelAndBack) {
  for (const LabelEntry& entry : LabelTable()) {
    SCOPED_TRACE(std::string(entry.name));
    const std::string label = "<-" + std::string(entry.name) + "->";
    const std::string utf8 = charobject::code_point_to_utf8(entry.code_point);
    EXPECT_EQ(CharactersToLabels(utf8, kUtf8), label);
    EXPECT_EQ(LabelsToCharacters(label, kUtf8), utf8);
    // With a letter on each side, the conversion must stop exactly at the character's edges and
    // leave its neighbours alone.
    EXPECT_EQ(LabelsToCharacters(CharactersToLabels("x" + utf8 + "y", kUtf8), kUtf8), "x" + utf8 + "y");
    // Controls are left out because their 8-bit form is empty and could not come back. Hebrew and
    // Arabic entries are left out because these settings have no marc8_form; they get tests of
    // their own.
    if (entry.kind != LabelKind::kLiteral && entry.kind != LabelKind::kNamed) continue;
    for (const LabelSetting& setting : {kMarc8, kVariantO, kVariantV}) {
      SCOPED_TRACE(setting.set_letter);
      // A literal is the same octet in each of the three sets, while a named character's octet is
      // looked up for the set at hand, such as C0 for degree under M and 90 under V.
      const std::string octet = entry.kind == LabelKind::kLiteral
                                    ? std::string(1, entry.literal)
                                    : std::string(charobject::marc8_form(entry.named, setting.set_letter));
      EXPECT_EQ(CharactersToLabels(octet, setting), label);
      EXPECT_EQ(LabelsToCharacters(label, setting), octet);
    }
  }
}

// Hebrew and Arabic characters in their MARC-8 form have no label in an
// 8-bit set, and go to labels and back unchanged: every octet of the basic
// Hebrew and Arabic sets in G0 and of the extended Arabic set in G1.
TEST(Labels, Marc8HebrewAndArabicGoToLabelsAndBackUnchanged) {
  struct Set {
    const char* designation;  // the escape sequence without its escape
    const char* back;         // the one that ends the run
    int first;
    int last;
  };
  // Each range holds 94 octets. The two G0 sets use 21 to 7E and end with a return to "(B", while
  // the G1 set uses the same positions with the high bit set, A1 to FE, and ends with ")!E".
  const Set kSets[] = {{"(2", "(B", 0x21, 0x7E}, {"(3", "(B", 0x21, 0x7E}, {")4", ")!E", 0xA1, 0xFE}};
  int labelled = 0;
  for (const Set& set : kSets) {
    for (int octet = set.first; octet <= set.last; ++octet) {
      std::string utf8;
      bool changed = false;
      bool error = false;
      Utf8CharClass::TranslateMarc2Utf8OneCharacter("M", set.designation, std::string(1, static_cast<char>(octet)),
                                                    utf8, changed, error);
      const charobject::Utf8Character c = utf8.empty() ? charobject::Utf8Character{} : charobject::read_utf8(utf8, 0);
      // Octets that yield no character, or one without a name, are skipped. The count below keeps
      // the test from passing when the translation yields next to nothing.
      if (c.length == 0 || FindHebrewArabicLabel(c.code_point) == nullptr) continue;
      ++labelled;
      SCOPED_TRACE(std::string(FindHebrewArabicLabel(c.code_point)->name));
      // The closing "_" shows that the G0 runs really end: it would stay as it is inside the
      // Hebrew or Arabic set, and becomes a label once "(B" is back in force. The octet within the
      // run must not change in either direction.
      const std::string marc8 = "x\x1B" + std::string(set.designation) + std::string(1, static_cast<char>(octet)) +
                                "\x1B" + set.back + "_";
      const std::string want = "x\x1B" + std::string(set.designation) + std::string(1, static_cast<char>(octet)) +
                               "\x1B" + set.back + "<-underscore (spacing)->";
      EXPECT_EQ(CharactersToLabels(marc8, kMarc8), want);
      EXPECT_EQ(LabelsToCharacters(want, kMarc8), marc8);
    }
  }
  // The MARC-8 repertoire of the two scripts that the table names.
  EXPECT_GT(labelled, 150);
  // Puts the exact count into the test report, since the check above sets just a lower bound.
  RecordProperty("labelled", labelled);
}

// Members are built in the order of declaration, so the temporary settings folder is there before
// the record is constructed and is removed after it. Each test gets a new fixture, so an output
// set chosen in one test does not carry over to the next.
class LabelMembers : public ::testing::Test {
 protected:
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

// The first two checks run before any set is chosen and so show that a new record works in UTF-8.
// After the change to M the same labelled text loses its RTL control, and acute becomes the single
// octet E2.
TEST_F(LabelMembers, FollowTheOutputSet) {
  EXPECT_EQ(record_.TranslateDiacriticsIntoLabels("e\xCC\x81\xE2\x80\x8F"), "e<-acute-><-RTL->");
  EXPECT_EQ(record_.TranslateLabelsIntoDiacritics("e<-acute-><-RTL->"), "e\xCC\x81\xE2\x80\x8F");
  record_.SetCharacterSetOut("M");
  EXPECT_EQ(record_.TranslateDiacriticsIntoLabels("e\xE2"), "e<-acute->");
  EXPECT_EQ(record_.TranslateLabelsIntoDiacritics("e<-acute-><-RTL->"), "e\xE2");
  record_.SetCharacterSetOut("V");
  EXPECT_EQ(record_.TranslateLabelsIntoDiacritics("<-degree->"), "\x90");
}

// In an 8-bit set of MARC-8 the record writes a Hebrew or Arabic label in
// the character's MARC-8 form, never as UTF-8 octets.
TEST_F(LabelMembers, HebrewAndArabicInMarc8Form) {
  for (const char* set : {"M", "V"}) {
    SCOPED_TRACE(set);
    record_.SetCharacterSetOut(set);
    EXPECT_EQ(record_.TranslateLabelsIntoDiacritics("a<-Hebrew letter alef->b"), "a\x1B(2`\x1B(Bb");
    EXPECT_EQ(record_.TranslateLabelsIntoDiacritics("<-Arabic comma->"), "\x1B(3,\x1B(B");
    EXPECT_EQ(record_.TranslateLabelsIntoDiacritics("<-Arabic letter tcheh->"), "\x1B)4\xB1\x1B)!E");
    EXPECT_EQ(record_.TranslateLabelsIntoDiacritics("<-Hebrew accent etnahta->"), "&#x0591;");
  }
  // L is an 8-bit set outside MARC-8, so no escapes are written for it, and alef is expected as
  // its two UTF-8 octets.
  record_.SetCharacterSetOut("L");
  EXPECT_EQ(record_.TranslateLabelsIntoDiacritics("<-Hebrew letter alef->"), "\xD7\x90");
}

// Every Hebrew and Arabic label goes to MARC-8, in the character's MARC-8
// form or, where MARC-8 lacks it, as a character reference, and, in UTF-8,
// back to the same character and label.
TEST_F(LabelMembers, HebrewAndArabicLabelsThroughMarc8AndBack) {
  int written = 0;
  for (const LabelEntry& entry : LabelTable()) {
    if (entry.kind != LabelKind::kCodePoint) continue;
    SCOPED_TRACE(std::string(entry.name));
    const std::string label = "<-" + std::string(entry.name) + "->";
    // Has to be set again for each entry, because the end of the loop body leaves the record in
    // UTF-8.
    record_.SetCharacterSetOut("M");
    const std::string marc8 = record_.TranslateLabelsIntoDiacritics("x" + label + "y");
    // Raw UTF-8 octets between "x" and "y" would mean that the MARC-8 form was bypassed. The later
    // steps would then make no sense, so this check ends the test instead of going on.
    ASSERT_NE(marc8, "x" + charobject::code_point_to_utf8(entry.code_point) + "y");
    // A character MARC-8 lacks is written as a character reference.
    if (marc8.find("&#x") == std::string::npos) ++written;
    // The MARC-8 text has no label of its own, and reads back as the character.
    EXPECT_EQ(record_.TranslateDiacriticsIntoLabels(marc8), marc8);
    std::string indicators = "  ";
    std::string field = marc8;
    bool changed = false;
    bool error = false;
    // Rewrites field in place from MARC-8 to UTF-8. Both outcomes of the first step come together
    // here: an escaped run and a character reference must each yield the original code point.
    record_.TranslateMarc2Utf8OneField("B", "245", indicators, field, changed, error);
    EXPECT_FALSE(error);
    record_.SetCharacterSetOut("U");
    EXPECT_EQ(field, "x" + charobject::code_point_to_utf8(entry.code_point) + "y");
    EXPECT_EQ(record_.TranslateDiacriticsIntoLabels(field), "x" + label + "y");
  }
  // Of the 309 Hebrew and Arabic entries, more than 150 must have a real MARC-8 form. Without this
  // bound the test would still pass if each label were turned into a reference.
  EXPECT_GT(written, 150);
  RecordProperty("written", written);
}

// Each member labels its own script and returns other characters unchanged: Arabic alef passes
// through the Hebrew member as D8 A7 and gets its label from the Arabic one. A Hebrew code point
// without a name, a Latin letter, a four-octet character and an empty object also come back as
// they were.
TEST_F(LabelMembers, OneHebrewOrArabicCharacter) {
  Utf8CharClass held;
  held.SetUtf8Char("\xD8\xA7");  // Arabic letter alef
  EXPECT_EQ(record_.TranslateDiacriticsIntoLabels_OneHebrewCharacter(held), "\xD8\xA7");
  EXPECT_EQ(record_.TranslateDiacriticsIntoLabels_OneArabicCharacter(held), "<-Arabic letter alef->");
  held.SetUtf8Char("\xD7\x90");
  EXPECT_EQ(record_.TranslateDiacriticsIntoLabels_OneHebrewCharacter(held), "<-Hebrew letter alef->");
  held.SetUtf8Char("\xD7\x87");  // no name
  EXPECT_EQ(record_.TranslateDiacriticsIntoLabels_OneHebrewCharacter(held), "\xD7\x87");
  held.SetUtf8Char("A");
  EXPECT_EQ(record_.TranslateDiacriticsIntoLabels_OneArabicCharacter(held), "A");
  held.SetUtf8Char("\xF0\x9D\x84\x9E");
  EXPECT_EQ(record_.TranslateDiacriticsIntoLabels_OneArabicCharacter(held), "\xF0\x9D\x84\x9E");
  const Utf8CharClass empty;
  EXPECT_EQ(record_.TranslateDiacriticsIntoLabels_OneHebrewCharacter(empty), "");
}

}  // namespace
}  // namespace marc::labels
