#include "recordstore/marked_blanks.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/held_fields.h"

namespace marc::recordstore {
namespace {

// U+0306 breve (MARC-8 E6), U+0301 acute (E2); Hebrew point 0x40 of the
// Basic Hebrew set.
struct Case {
  const char* name;
  char set;
  std::string data;
  std::string want;
  std::string field = "";  // the field's text where it holds more than the data
};

void ExpectTrimmed(std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.set) + ": " + c.name);
    const std::string_view field = c.field.empty() ? std::string_view(c.data) : std::string_view(c.field);
    EXPECT_EQ(TrimSubfieldBlanks(c.data, c.set, field), c.want);
  }
}

TEST(TrimSubfieldBlanks, KeepsTheBlankThatCarriesAMarkAndNoOther) {
  const Case kCases[] = {
      // --- UTF-8: a blank followed by a combining mark ---
      {"blanks without a mark", 'U', "  x  ", "x"},
      {"breve on the opening blank", 'U', " \xCC\x86x", " \xCC\x86x"},
      {"plain blanks in front of the breve's", 'U', "   \xCC\x86x  ", " \xCC\x86x"},
      {"two marks on the opening blank", 'U', " \xCC\x86\xCC\x81x", " \xCC\x86\xCC\x81x"},
      {"breve on a blank alone", 'U', " \xCC\x86", " \xCC\x86"},
      {"breve on the closing blank", 'U', "x \xCC\x86 ", "x \xCC\x86"},
      {"spacing mark on the opening blank", 'U', " \xE0\xA4\x83x", " \xE0\xA4\x83x"},
      {"enclosing mark on the opening blank", 'U', " \xE2\x83\x9Dx", " \xE2\x83\x9Dx"},
      // Marks that Unicode added after the character tables' version are marks too.
      {"later mark on the opening blank", 'U', " \xE1\xB7\x84x", " \xE1\xB7\x84x"},       // U+1DC4
      {"later mark on a blank alone", 'U', "  \xE1\xAA\xB0", " \xE1\xAA\xB0"},           // U+1AB0
      {"mark beyond U+FFFF on the opening blank", 'U', " \xF0\x9D\x85\xA7x", " \xF0\x9D\x85\xA7x"},  // U+1D167
      {"later letter", 'U', " \xE1\xB4\x80x", "\xE1\xB4\x80x"},                          // U+1D00
      {"letter beyond U+FFFF", 'U', " \xF0\x90\x8C\x80x", "\xF0\x90\x8C\x80x"},         // U+10300
      {"letter of two octets", 'U', " \xC3\xA9x ", "\xC3\xA9x"},
      {"modifier letter", 'U', " \xCA\xBCx", "\xCA\xBCx"},
      {"first octet of a mark alone", 'U', " \xCC", "\xCC"},
      {"reference is text", 'U', " &#x0301;x", "&#x0301;x"},
      {"MARC-8 octets are no marks", 'U', "x\xE6 ", "x\xE6"},
      {"blanks only", 'U', "   ", ""},
      {"empty", 'U', "", ""},
      // --- MARC-8: marks in front of a blank ---
      {"breve on the closing blank", 'M', "x\xE6 ", "x\xE6 "},
      {"plain blanks behind the breve's", 'M', " x\xE6   ", "x\xE6 "},
      {"two marks on the closing blank", 'M', "x\xE6\xE2 ", "x\xE6\xE2 "},
      {"breve on the opening blank", 'M', "  \xE6 x", "\xE6 x"},
      {"breve on a blank alone", 'M', "\xE6 ", "\xE6 "},
      {"breve on a letter", 'M', " \xE6x ", "\xE6x"},
      {"sign that is no mark", 'M', "x\xC5 ", "x\xC5"},
      {"breve carried over the escape to the default sets", 'M', "x\xE6\x1Bs ", "x\xE6\x1Bs "},
      {"breve carried over the escape back to Basic Latin", 'M', "x\xE6\x1B(B ", "x\xE6\x1B(B "},
      {"Hebrew point on the closing blank", 'M', "x\x1B(2\x40 ", "x\x1B(2\x40 "},
      {"Hebrew point ends its run, the blank follows", 'M', "x\x1B(2\x40\x1B(B ", "x\x1B(2\x40\x1B(B"},
      {"Hebrew letter's octet", 'M', "x\x1B(2\x60 ", "x\x1B(2\x60"},
      {"no blank under the superscripts", 'M', "x\x1Bp\xE6 ", "x\x1Bp\xE6"},
      {"escape sequence takes the blank", 'M', "x\xE6\x1B( ", "x\xE6\x1B("},
      {"breve on a blank in a field that designates a G1 set", 'M', "x\xE6 ", "x\xE6",
       "\x1F" "a\x1B)2\x60\x1F" "bx\xE6 "},
      {"breve on a blank in a field that designates Extended Latin into G1", 'M', "x\xE6 ", "x\xE6",
       "\x1F" "a\x1B)!Ex\x1F" "bx\xE6 "},
      {"breve on a blank in a field with a G0 set", 'M', "x\xE6 ", "x\xE6 ", "\x1F" "a\x1B(2\x60\x1F" "bx\xE6 "},
      {"reference to a mark on the opening blank", 'M', "  &#x0334;x", " &#x0334;x"},
      {"reference to a letter", 'M', " &#x0041;x", "&#x0041;x"},
      {"reference to a mark without its semicolon", 'M', " &#x0334x", " &#x0334x"},
      {"reference to a mark with a capital X", 'M', " &#X0334;x", " &#X0334;x"},
      {"reference too long", 'M', " &#x00000334;x", "&#x00000334;x"},
      {"Hebrew point in a run of its own behind the opening blank", 'M', "  \x1B(2\x40\x1B(Bx",
       " \x1B(2\x40\x1B(Bx"},
      {"Arabic fatha in a run of its own behind the opening blank", 'M', " \x1B(3\x6E\x1B(Bx", " \x1B(3\x6E\x1B(Bx"},
      {"Greek perispomeni in a run of its own behind the opening blank", 'M', " \x1B(S\x24\x1B(Bx",
       " \x1B(S\x24\x1B(Bx"},
      {"Hebrew point on a letter behind the opening blank", 'M', " \x1B(2\x40\x60\x1B(B", "\x1B(2\x40\x60\x1B(B"},
      // A mark that ends the data has no base after it: the reader writes it
      // behind the blank in front of it.
      {"breve ending the data", 'M', " \xE6", " \xE6"},
      {"breve behind a lone escape", 'M', " \x1B\xE6", " \x1B\xE6"},
      {"breve behind an escape to Basic Latin", 'M', " \x1Bs\xE6", " \x1Bs\xE6"},
      // Marks of Extended Latin in front of an escape go to the first
      // character behind it, here another script's mark on the blank.
      {"fatha and the acute in front of the escape into Arabic on the opening blank", 'M',
       "  \xE2\x1B(3\x6E\x1B(B x", " \xE2\x1B(3\x6E\x1B(B x"},
      {"fatha and the acute on the opening blank, a letter right behind", 'M', " \xE2\x1B(3\x6E\x1B(Bx",
       " \xE2\x1B(3\x6E\x1B(Bx"},
      {"fatha and the acute on a blank alone", 'M', " \xE2\x1B(3\x6E\x1B(B",
       " \xE2\x1B(3\x6E\x1B(B"},
      {"acute in front of the escape into Arabic on an Arabic letter", 'M', " \xE2\x1B(3\x47\x1B(Bx",
       "\xE2\x1B(3\x47\x1B(Bx"},
      // The Arabic superscript alef is a letter to MARC-8, a mark to Unicode.
      {"Arabic superscript alef on the opening blank", 'M', "  \x1B(3\x74\x1B(Bx", " \x1B(3\x74\x1B(Bx"},
      {"Arabic superscript alef on the opening blank, V", 'V', " \x1B(3\x74\x1B(Bx", " \x1B(3\x74\x1B(Bx"},
      {"Arabic superscript alef on a letter, the closing blank behind it", 'M', "x\x1B(3\x74  ", "x\x1B(3\x74"},
      {"breve on a letter behind the opening blank", 'M', " \xE6x", "\xE6x"},
      {"Hebrew point on the opening blank in a field that designates a G1 set", 'M', " \x1B(2\x40\x1B(Bx",
       "\x1B(2\x40\x1B(Bx", "\x1F" "a\x1B)2\x60\x1F" "b \x1B(2\x40\x1B(Bx"},
      // The marks wait over an octet without a character for the blank.
      {"octet without a character between the breve and the closing blank", 'M', "x\xE6\x80 ", "x\xE6\x80 "},
      {"control octet between the breve and the closing blank", 'M', std::string("x\xE6\x00 ", 4),
       std::string("x\xE6\x00 ", 4)},
      {"two control octets between the breve and the closing blanks", 'M', "x\xE6\x01\x7F  ", "x\xE6\x01\x7F "},
      {"control octet behind a letter in front of the closing blank", 'M', "x\x01 ", "x\x01"},
      {"blanks only", 'M', "   ", ""},
      {"breve on the closing blank, O", 'O', "x\xE6 ", "x\xE6 "},
      {"breve on the closing blank, V", 'V', "x\xE6 ", "x\xE6 "},
      {"superscript one of V", 'V', "x\xC1 ", "x\xC1"},
      {"reference to a mark on the opening blank, V", 'V', " &#x0334;x", " &#x0334;x"},
      {"reference to a later mark on the opening blank", 'M', "  &#x1DC4;x", " &#x1DC4;x"},
      {"reference to a later letter behind the opening blank", 'M', " &#x1D00;x", "&#x1D00;x"},
      // --- Code page 1252 has no marks ---
      {"code page 1252", 'L', " \xCC\x86x\xE6 ", "\xCC\x86x\xE6"},
  };
  ExpectTrimmed(kCases);
}

// An escape sequence that only blanks kept from the next subfield's
// delimiter would lead the reader into the next subfield with the sets it
// designates: the trim takes it with the blanks, or, in a field where G1
// sets may cross subfields, keeps the blanks behind it.
TEST(TrimSubfieldBlanks, LeavesNoEscapeSequenceThatWouldGovernTheNextSubfield) {
  const Case kCases[] = {
      {"Greek set in front of the closing blanks", 'M', "x\x1B(S  ", "x"},
      {"Greek set in front of the closing blanks, O", 'O', "x\x1B(S  ", "x"},
      {"Greek set in front of the closing blanks, V", 'V', "x\x1B(S  ", "x"},
      {"Basic Cyrillic set, blanks in front of it too", 'M', "x \x1B(N ", "x"},
      {"two sets in a row", 'M', "x\x1B(S\x1B(3 ", "x"},
      {"Greek symbols", 'M', "x\x1Bg ", "x"},
      {"East Asian set", 'M', "x\x1B$1   ", "x"},
      {"set of an unknown final", 'M', "x\x1B(Z ", "x"},
      {"an escape sequence alone", 'M', " \x1B(S  ", ""},
      {"Hebrew text, then the escape into Greek", 'M', "x\x1B(2\x60\x1B(S ", "x\x1B(2\x60"},
      {"escape back to Basic Latin stays", 'M', "x\x1B(3\x47\x1B(B  ", "x\x1B(3\x47\x1B(B"},
      {"escape to the default sets stays", 'M', "x\x1B(3\x47\x1Bs ", "x\x1B(3\x47\x1Bs"},
      {"escape back to Basic Latin behind the Greek set", 'M', "x\x1B(S\x1B(B ", "x\x1B(S\x1B(B"},
      {"Basic Latin, then the Greek set", 'M', "x\x1B(B\x1B(S ", "x\x1B(B"},
      {"breve on a blank in front of the trimmed escape", 'M', "x\xE6 \x1B(3  ", "x\xE6 "},
      {"breve on a letter in front of the trimmed escape", 'M', "x\xE6y \x1B(3  ", "x\xE6y"},
      {"breve carried over the escape onto the blank", 'M', "x\xE6\x1B(S ", "x\xE6\x1B(S "},
      {"escape with no blank behind it is as it came", 'M', "x\x1B(S", "x\x1B(S"},
      {"escape that took the blank as its designation is as it came", 'M', "x\x1B( ", "x\x1B("},
      {"escape that took one blank, a second behind it", 'M', "x\x1B(  ", "x"},
      {"escape that took a blank in front of a trimmed one", 'M', "x\x1B( \x1B(S ", "x"},
      {"blank in the Greek set behind a Greek letter", 'M', "x\x1B(S\x61 ", "x\x1B(S\x61"},
      {"UTF-8 has no escape sequences", 'U', "x\x1B(S  ", "x\x1B(S"},
      {"code page 1252 has none", 'L', "x\x1B(S  ", "x\x1B(S"},
      // Where a G1 set may cross subfields, what the next subfield is read
      // in depends on more than this data: an escape into other sets keeps
      // the blanks it had in front of the delimiter.
      {"Greek set in a field that designates a G1 set", 'M', "x\x1B(S  ", "x\x1B(S  ",
       "\x1F" "a\x1B)2\x60\x1F" "bx\x1B(S  \x1F" "c\xE0"},
      {"Hebrew into G1", 'M', "x\x1B)2  ", "x\x1B)2  "},
      {"escape back to Basic Latin in a field that designates a G1 set", 'M', "x\x1B(B  ", "x\x1B(B",
       "\x1F" "a\x1B)2\x60\x1F" "bx\x1B(B  "},
  };
  ExpectTrimmed(kCases);
}

// A long row of escape sequences into another set, each with blanks behind
// it, at the end of the data: the trim takes them all, but for a blank that
// carries marks, which keeps the sequences in front of it.
TEST(TrimSubfieldBlanks, TakesALongRowOfEscapesBehindBlanks) {
  std::string row;
  for (int i = 0; i < 4000; ++i) row += "\x1B(S  ";
  const Case kCases[] = {
      {"escapes into Greek", 'M', "x" + row, "x"},
      {"escapes into Greek, O", 'O', "x" + row, "x"},
      {"the breve carried over the first onto the blank behind it", 'V', "x\xE6" + row, "x\xE6\x1B(S "},
      {"a Hebrew point in front of the last", 'M', "x" + row + "\x1B(2\x40 \x1B(S  ",
       "x" + row + "\x1B(2\x40 "},
      {"in a field that designates a G1 set", 'M', "x" + row, "x" + row, "\x1F" "a\x1B)2\x60\x1F" "bx" + row},
  };
  ExpectTrimmed(kCases);
}

// A record read in MARC-8 or a variant, whose $a ends in an escape sequence
// with blanks behind it: $b reads as it came, held in the set it was read
// in, in UTF-8, and written again and read back.
TEST(TrimSubfieldBlanks, EscapeTheTrimLeavesGovernsNoRecordsNextSubfield) {
  const testing::Marc8FieldRead kReads[] = {
      {"Greek set", "\x1F" "ax\x1B(S  \x1F" "btab", "\x1F" "ax\x1F" "btab", "\x1F" "ax\x1F" "btab"},
      {"Greek set, an escape in a later subfield", "\x1F" "ax\x1B(S \x1F" "btab\x1F" "c\x1B(3G\x1B(B",
       "\x1F" "ax\x1F" "btab\x1F" "c\x1B(3G\x1B(B", "\x1F" "ax\x1F" "btab\x1F" "c\xD8\xA7"},
      {"Basic Cyrillic set in a subfield of its own", "\x1F" "ax\x1F" "b \x1B(N \x1F" "ctab",
       "\x1F" "ax\x1F" "ctab", "\x1F" "ax\x1F" "ctab"},
      // Hebrew in G1 may stay in force into the next subfield.
      {"Greek set in a field that designates a G1 set", "\x1F" "a\x1B)2\xE0\x1F" "bx\x1B(S  \x1F" "ctab",
       "\x1F" "a\x1B)2\xE0\x1F" "bx\x1B(S  \x1F" "ctab", "\x1F" "a\xD7\x90\x1F" "bx\x1F" "ctab"},
  };
  for (const char* set : {"M", "O", "V"}) testing::ExpectMarc8FieldsRead(kReads, set);
}

// A subfield changed or added to a field held in MARC-8 is trimmed alike.
TEST(TrimSubfieldBlanks, EscapeTheTrimLeavesGovernsNoChangedSubfieldsNext) {
  const std::string raw = testing::BuildRecord(
      "00000nam  2200000   4500",
      {{"008", "000101s2000    xx            000 0 eng d"}, {"500", "  \x1F" "ay\x1F" "btab"}});
  Utf8MarcRecordClass record;
  testing::HoldRecord(record, "M", raw);
  ASSERT_TRUE(record.FldFindFirst("500", ""));
  ASSERT_TRUE(record.SfdFindFirst("a", ""));
  record.SfdChange("a", "x\x1B(S  ");
  EXPECT_EQ(record.FldText(), "\x1F" "ax\x1F" "btab");
  record.SfdAdd("c", "z\x1B(N ");
  record.SfdAdd("d", "tab");
  EXPECT_EQ(record.FldText(), "\x1F" "ax\x1F" "btab\x1F" "cz\x1F" "dtab");
}

// A subfield added or changed behind a G1 set that another subfield of the
// field designates keeps the blanks behind its closing escape sequence,
// wherever that other subfield's text lies: in the record read, among the
// texts of edits, or among them after they were moved together.
TEST(TrimSubfieldBlanks, EscapeBehindBlanksStaysWhereAnotherSubfieldDesignatesAG1Set) {
  struct G1Case {
    const char* name;
    const char* a;       // the 500's $a as read
    const char* edited;  // the $a an edit gives it; "" for none
    int edits;  // long texts changed in a 590 first, each asking, to move the edits' texts together
    const char* want;
  };
  const G1Case kCases[] = {
      {"no G1 set", "y", "", 0, "\x1F" "ay\x1F" "bx\x1F" "cz"},
      {"G1 set in the record read", "y\x1B)2", "", 0, "\x1F" "ay\x1B)2\x1F" "bx\x1B(S  \x1F" "cz\x1B(S  "},
      {"G1 set in an edit", "y", "y\x1B)2", 0, "\x1F" "ay\x1B)2\x1F" "bx\x1B(S  \x1F" "cz\x1B(S  "},
      {"G1 set in an edit, texts moved together", "y", "y\x1B)2", 300,
       "\x1F" "ay\x1B)2\x1F" "bx\x1B(S  \x1F" "cz\x1B(S  "},
  };
  for (const G1Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string raw = testing::BuildRecord(
        "00000nam  2200000   4500", {{"008", "000101s2000    xx            000 0 eng d"},
                                     {"500", std::string("  \x1F" "a") + c.a},
                                     {"590", "  \x1F" "anote"}});
    Utf8MarcRecordClass record;
    testing::HoldRecord(record, "M", raw);
    ASSERT_TRUE(record.FldFindFirst("590", ""));
    ASSERT_TRUE(record.SfdFindFirst("a", ""));
    for (int i = 0; i < c.edits; ++i) {
      record.SfdChange("a", std::string(1000, static_cast<char>('a' + i % 26)) + "\x1B(S  ");
    }
    ASSERT_TRUE(record.FldFindFirst("500", ""));
    ASSERT_TRUE(record.SfdFindFirst("a", ""));
    if (*c.edited != '\0') record.SfdChange("a", c.edited);
    record.SfdAdd("b", "x\x1B(S  ");
    record.SfdAdd("c", "z\x1B(S  ");
    EXPECT_EQ(record.FldText(), c.want);
  }
}

}  // namespace
}  // namespace marc::recordstore
