#include "recordstore/marked_blanks.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert.h"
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
    std::string rewritten;
    EXPECT_EQ(TrimSubfieldBlanks(c.data, c.set, field, rewritten), c.want);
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
      {"escape sequence takes the blank", 'M', "x\xE6\x1B( ", "x\xE6\x1B( "},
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
      {"escape that took the blank as its designation is as it came", 'M', "x\x1B( ", "x\x1B( "},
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

// A blank is a character, not an octet: the octet 20 that ends an East
// Asian character (U+3000, 21 23 20), those an escape sequence takes as its
// own, and those a set reads as another character are none, and the trim
// takes no part of any. Octets 20 behind the last East Asian character
// that make none are blanks. 21 30 34 is U+4E2D.
TEST(TrimSubfieldBlanks, TakesBlanksAsCharactersNotOctets) {
  const Case kCases[] = {
      {"ideographic space ending the data", 'M', "\x1B$1!04!# ", "\x1B$1!04!# "},
      {"ideographic space ending the data, O", 'O', "\x1B$1!04!# ", "\x1B$1!04!# "},
      {"ideographic space ending the data, V", 'V', "\x1B$1!04!# ", "\x1B$1!04!# "},
      {"ideographic space alone", 'M', "\x1B$1!# ", "\x1B$1!# "},
      {"ideographic space, an escape into Greek and blanks behind it", 'M', "\x1B$1!04!# \x1B(S  ",
       "\x1B$1!04!# "},
      {"ideographic space, an escape back to Basic Latin and blanks", 'M', "\x1B$1!04!# \x1B(B  ",
       "\x1B$1!04!# \x1B(B"},
      {"ideographic space and a blank behind it", 'M', "\x1B$1!04!#  ", "\x1B$1!04!# "},
      {"ideographic space behind a reference of eight octets", 'M', "\x1B$1&#x0041;!# ", "\x1B$1&#x0041;!# "},
      {"two octets 20 left over behind the last character", 'M', "\x1B$1!04  ", "\x1B$1!04"},
      {"three octets 20 behind the last character", 'M', "\x1B$1!04   ", "\x1B$1!04"},
      // Extended Latin read into G0 reads the octet 20 as no character, but
      // as a letter (U+2113) in the variant V.
      {"octets 20 of Extended Latin read into G0", 'M', "x\x1B(!E  \x1B(B  ", "x"},
      {"octets 20 of Extended Latin read into G0, V", 'V', "x\x1B(!E  \x1B(B  ", "x\x1B(!E  \x1B(B"},
      {"octets 20 of Extended Latin read into G0 ending the data, V", 'V', "x\x1B(!E  ", "x\x1B(!E  "},
      {"an escape that takes two blanks", 'M', "x\x1B(Ny\x1B  ", "x\x1B(Ny\x1B  "},
      {"an escape that takes a blank", 'M', "x\x1B(Ny\x1B ", "x\x1B(Ny\x1B "},
      {"an escape that takes two blanks, a third behind it", 'M', "x\x1B(Ny\x1B   ", "x\x1B(Ny"},
      {"an escape that takes two blanks, in a field that designates a G1 set", 'M', "x\x1B(Ny\x1B   ",
       "x\x1B(Ny\x1B   ", "\x1F" "a\x1B)2\x60\x1F" "bx\x1B(Ny\x1B   "},
      {"ideographic space in a field that designates a G1 set", 'M', "\x1B$1!04!# \x1B(B  ",
       "\x1B$1!04!# \x1B(B", "\x1F" "a\x1B)2\x60\x1F" "b\x1B$1!04!# \x1B(B  "},
  };
  ExpectTrimmed(kCases);
}

// Escape sequences at the edges stand among the blanks the trim takes: those
// in front of the text stay, for the text, and the blanks between them and
// the text go; at the end those right behind the text stay, but for one
// into other sets, and the others go with the blanks, unless the data as it
// came ends in one into other sets, which the next subfield is read in:
// then its end stays as it came.
TEST(TrimSubfieldBlanks, TakesTheBlanksAmongEscapeSequencesAtTheEdges) {
  const Case kCases[] = {
      {"blanks on both sides of an escape back to Basic Latin", 'M', "x  \x1B(B  ", "x"},
      {"blanks on both sides of an escape back to Basic Latin, V", 'V', "x  \x1B(B  ", "x"},
      {"blanks in front of an escape back to Basic Latin", 'M', "x  \x1B(B", "x"},
      {"blanks in front of Arabic's escape back", 'M', "x\x1B(3G  \x1Bs ", "x\x1B(3G"},
      {"blanks behind an escape into Greek at the front", 'M', "\x1B(S  ab", "\x1B(Sab"},
      {"blanks behind an escape into Greek at the front, O", 'O', "\x1B(S  ab", "\x1B(Sab"},
      {"blanks on both sides of it", 'M', "  \x1B(S  ab", "\x1B(Sab"},
      {"Greek with blanks at both edges", 'M', "  \x1B(S  ab  \x1B(B  ", "\x1B(Sab"},
      {"blanks between two escapes at the front", 'M', "\x1B(S \x1B(N y", "\x1B(S\x1B(Ny"},
      {"a blank behind the escape into the superscripts", 'M', "\x1Bp 1\x1Bs", "\x1Bp1\x1Bs"},
      {"East Asian blanks behind the escape at the front", 'M', "\x1B$1   !04", "\x1B$1!04"},
      {"a blank carrying a Hebrew point behind the escape", 'M', "\x1B(2 \x40\x1B(Bx", "\x1B(2 \x40\x1B(Bx"},
      {"blanks in front of the blank carrying it", 'M', "\x1B(2  \x40\x1B(Bx", "\x1B(2 \x40\x1B(Bx"},
      {"the blank carrying it, in a field that designates a G1 set", 'M', "\x1B(2  \x40\x1B(Bx",
       "\x1B(2\x40\x1B(Bx", "\x1F" "a\x1B)2\x60\x1F" "b\x1B(2  \x40\x1B(Bx"},
      {"blanks in front of a Hebrew point on a letter", 'M', "\x1B(2  \x40\x60", "\x1B(2\x40\x60"},
      {"blanks behind the escape at the front, in a field that designates a G1 set", 'M', "\x1B(S  ab",
       "\x1B(Sab", "\x1F" "a\x1B)2\x60\x1F" "b\x1B(S  ab"},
      // The next subfield is read in the set that ends the data as it came.
      {"a blank in front of an escape into Greek that ends the data", 'M', "x \x1B(S", "x \x1B(S"},
      {"blanks among escapes into other sets that end the data", 'M', "x \x1B(S \x1B(N", "x \x1B(S \x1B(N"},
      {"blanks in front of an escape back to Basic Latin that ends the data", 'M', "x \x1B(3G  \x1Bs",
       "x \x1B(3G"},
      // An escape octet that the reader reads no designation behind leaves
      // the sets in force as they were where the data began.
      {"a blank in front of an escape octet that ends the data", 'M', "x \x1B", "x \x1B"},
      {"blanks on both sides of an escape back, in a field that designates a G1 set", 'M', "x  \x1B(B  ",
       "x  \x1B(B", "\x1F" "a\x1B)2\x60\x1F" "bx  \x1B(B  "},
      {"only blanks and escape sequences", 'M', " \x1B(S  \x1B(B ", ""},
      {"blanks behind the escape at the front of data that holds a delimiter behind them", 'M',
       "\x1Bs  \x1F" "6x", "\x1Bs  \x1F" "6x"},
      {"UTF-8 has no escape sequences", 'U', "\x1B(S  ab", "\x1B(S  ab"},
  };
  ExpectTrimmed(kCases);
}

// Read in MARC-8 or a variant and held in it, a field's subfields read as
// the same record read into UTF-8 holds them: the blanks beside escape
// sequences at their edges go alike, and an East Asian character keeps its
// octets. Written and read again into UTF-8, the record gives the fields the
// UTF-8 hold gives, also where an escape sequence at a subfield's end keeps
// its blanks and the set it leaves runs on into the next subfield.
TEST(TrimSubfieldBlanks, HeldInMarc8ReadsAsHeldInUtf8) {
  struct Field {
    const char* text;
    bool subfields_read_alone;  // each subfield reads alone as it reads in the field
  };
  const Field kFields[] = {
      {"\x1F" "ax  \x1B(B  \x1F" "btab", true},
      {"\x1F" "a\x1B(S  ab\x1F" "btab", true},
      {"\x1F" "a  \x1B(S  ab  \x1B(B  \x1F" "bx", true},
      {"\x1F" "a\x1B$1!04!# \x1F" "bx", true},
      {"\x1F" "a\x1B$1!04!# \x1B(S  \x1F" "bx", true},
      {"\x1F" "ax \x1B(3G \x1B(B \x1F" "by", true},
      {"\x1F" "ax\x1B(Ny\x1B  \x1F" "btab", false},
  };
  for (const char* set : {"M", "O", "V"}) {
    for (const Field& field : kFields) {
      SCOPED_TRACE(std::string(set) + ": " + field.text);
      const std::string raw = testing::BuildRecord(
          "00000nam  2200000   4500",
          {{"008", "000101s2000    xx            000 0 eng d"}, {"500", std::string("  ") + field.text}});
      Utf8MarcRecordClass held;
      testing::HoldRecord(held, set, raw);
      Utf8MarcRecordClass utf8;
      utf8.SetCharacterSetIn(set);
      utf8.SetCharacterSetOut("U");
      utf8.SetMarcRecordIn(raw);
      ASSERT_EQ(utf8.IsMarcErrorText(), "");
      ASSERT_TRUE(held.FldFindFirst("500", "") && utf8.FldFindFirst("500", ""));
      for (bool more = field.subfields_read_alone && held.SfdMoveTop() && held.SfdMoveNext() && utf8.SfdMoveTop() &&
                       utf8.SfdMoveNext();
           more; more = held.SfdMoveNext() && utf8.SfdMoveNext()) {
        EXPECT_EQ(convert::Marc8SubfieldDataToUtf8(held.SfdText(), set), utf8.SfdText()) << held.SfdCode();
      }
      Utf8MarcRecordClass again;
      again.SetCharacterSetIn(set);
      again.SetCharacterSetOut("U");
      again.SetMarcRecordIn(held.MarcRecordOut());
      ASSERT_EQ(again.IsMarcErrorText(), "");
      EXPECT_EQ(testing::Fields(again), testing::Fields(utf8));
    }
  }
}

// A record read in MARC-8 or a variant: an East Asian character that ends
// in an octet 20 keeps it, and an escape sequence that takes the blanks in
// front of the delimiter keeps them, so that the next subfield is read in
// the set it designates, as the data came.
TEST(TrimSubfieldBlanks, ReadRecordKeepsCharactersAndEscapeSequencesWhole) {
  const testing::Marc8FieldRead kReads[] = {
      {"ideographic space", "\x1F" "a\x1B$1!04!# \x1F" "bx", "\x1F" "a\x1B$1!04!# \x1F" "bx",
       "\x1F" "a\xE4\xB8\xAD\xE3\x80\x80\x1F" "bx"},
      {"ideographic space, an escape into Greek and blanks", "\x1F" "a\x1B$1!04!# \x1B(S  \x1F" "bx",
       "\x1F" "a\x1B$1!04!# \x1F" "bx", "\x1F" "a\xE4\xB8\xAD\xE3\x80\x80\x1F" "bx"},
      {"an escape that takes two blanks", "\x1F" "ax\x1B(Ny\x1B  \x1F" "btab",
       "\x1F" "ax\x1B(Ny\x1B  \x1F" "btab", "\x1F" "ax\xD0\xAB\x1F" "b[MARC+74][MARC+61][MARC+62]"},
      {"blanks behind the escape at the front", "\x1F" "a\x1B(S  ab\x1F" "btab", "\x1F" "a\x1B(Sab\x1F" "btab",
       "\x1F" "a\xCE\xB1\xCE\xB2\x1F" "btab"},
      // A field that links: the link is read from the field's text, not
      // from a text written afresh.
      {"blanks behind the escape at the front, behind a link", "\x1F" "6245-01\x1F" "a\x1B(S  ab",
       "\x1F" "6245-01\x1F" "a\x1B(Sab", "\x1F" "6245-01\x1F" "a\xCE\xB1\xCE\xB2"},
  };
  for (const char* set : {"M", "O", "V"}) testing::ExpectMarc8FieldsRead(kReads, set);
}

// A subfield behind one whose data ends in an escape sequence into other
// sets is read in them: its octets 20 may be part of a character there (the
// last octet of an ideographic space, an octet of a character the East
// Asian set has no code for). A field that holds such data keeps the blanks
// of all its subfields, wherever they stand, as they may be put in another
// order; one whose escape sequences at the subfields' ends bring Basic Latin
// back is trimmed. So does a field whose blanks keep a code "&" from
// beginning a numeric reference with the text behind them.
TEST(TrimSubfieldBlanks, FieldWhoseSetsRunOnIntoTheNextSubfieldKeepsItsBlanks) {
  const testing::Marc8FieldRead kReads[] = {
      {"ideographic space ending the subfield", "\x1F" "ax\x1B$1\x1F" "b!04!# \x1F" "cx",
       "\x1F" "ax\x1B$1\x1F" "b!04!# \x1F" "cx", "\x1F" "ax\x1F" "b\xE4\xB8\xAD\xE3\x80\x80\x1F" "cx"},
      {"octets 20 opening a character", "\x1F" "ax\x1B$1\x1F" "b  2!04\x1F" "c y ",
       "\x1F" "ax\x1B$1\x1F" "b  2!04\x1F" "c y ", "\x1F" "ax\x1F" "b[MARC+202032]\xE4\xB8\xAD\x1F" "cy"},
      {"an escape octet alone behind the East Asian set", "\x1F" "a\x1B$1!04\x1B\x1F" "b!04!# \x1B\x1F" "c!# ",
       "\x1F" "a\x1B$1!04\x1B\x1F" "b!04!# \x1B\x1F" "c!# ",
       "\x1F" "a\xE4\xB8\xAD\x1F" "b\xE4\xB8\xAD\xE3\x80\x80\x1F" "c\xE3\x80\x80"},
      {"a subfield in front of the one that ends in the escape", "\x1F" "a y \x1F" "bx\x1B(S\x1F" "c ab ",
       "\x1F" "a y \x1F" "bx\x1B(S\x1F" "c ab ", "\x1F" "ay\x1F" "bx\x1F" "c\xCE\xB1\xCE\xB2"},
      {"the last subfield ending in the escape", "\x1F" "a y \x1F" "bx\x1B(S", "\x1F" "a y \x1F" "bx\x1B(S",
       "\x1F" "ay\x1F" "bx"},
      {"Basic Latin brought back", "\x1F" "ax\x1B$1!04\x1B(B\x1F" "b y ", "\x1F" "ax\x1B$1!04\x1B(B\x1F" "by",
       "\x1F" "ax\xE4\xB8\xAD\x1F" "by"},
      // A code "&" is read with the text behind it: without the blank, "&"
      // and "#x0334;" would read as one character, the field's as it came.
      {"blanks between a code & and what would end a reference with it", "\x1F" "ax \x1F" "& #x0334;z ",
       "\x1F" "ax \x1F" "& #x0334;z ", "\x1F" "ax \x1F" "& #x0334;z "},
      {"repeated codes", "\x1F" "ax\x1B$1\x1F" "a!04!# \x1F" "a  2!04", "\x1F" "ax\x1B$1\x1F" "a!04!# \x1F" "a  2!04",
       "\x1F" "ax\x1F" "a\xE4\xB8\xAD\xE3\x80\x80\x1F" "a2!04"},
  };
  for (const char* set : {"M", "O", "V"}) testing::ExpectMarc8FieldsRead(kReads, set);
}

// The ends of the subfields' data are looked at, not the codes: an escape
// that is a subfield's code ends no data.
TEST(SubfieldEndsInEscapeIntoOtherSets, LooksAtTheEndOfEachSubfieldsData) {
  struct FieldText {
    const char* name;
    std::string text;
    bool want;
  };
  const FieldText kCases[] = {
      {"into Greek", "\x1F" "ax\x1B(S\x1F" "by", true},
      {"the last subfield's", "\x1F" "ay\x1F" "bx\x1B(S", true},
      {"an escape octet alone", "\x1F" "ax\x1B\x1F" "by", true},
      {"text in front of the first delimiter", "x\x1B(S\x1F" "ab", true},
      {"back to Basic Latin", "\x1F" "ax\x1B(S\x1B(B\x1F" "by", false},
      {"back to Basic Latin, s", "\x1F" "ax\x1Bs\x1F" "by", false},
      {"a blank behind the escape", "\x1F" "ax\x1B(S \x1F" "by", false},
      {"an escape as a subfield's code", "\x1F" "ax\x1F\x1B\x1F" "5 ab", false},
      {"an escape as the code behind a delimiter taken as a code", "\x1F" "ax\x1F\x1F\x1B(S", false},
      {"an escape sequence cut short by the end of the data", "\x1F" "ax\x1B(\x1F" "by", true},
      {"an escape octet alone in front of one back to Basic Latin", "\x1F" "ax\x1B\x1Bs\x1F" "by", false},
      {"an escape sequence that takes two blanks", "\x1F" "ax\x1B  \x1F" "by", true},
      {"none", "\x1F" "ax\x1F" "by", false},
      {"empty", "", false},
  };
  for (const FieldText& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SubfieldEndsInEscapeIntoOtherSets(c.text), c.want);
  }
}

// Such a field's subfields put in order (the 245's $a first) keep their
// blanks where they come to stand: written and read again, the record is
// written as it was.
TEST(TrimSubfieldBlanks, FieldWhoseSetsRunOnKeepsItsBlanksPutInOrder) {
  struct Read {
    const char* field;
    const char* held;
  };
  const Read kReads[] = {
      {"10\x1F" "c z \x1F" "ax\x1B(S\x1F" "b ab ", "\x1F" "ax\x1B(S\x1F" "c z \x1F" "b ab "},
      {"10\x1F" "bx\x1B(S\x1F" "a ab ", "\x1F" "a ab \x1F" "bx\x1B(S"},
  };
  for (const char* set : {"M", "O", "V"}) {
    for (const Read& r : kReads) {
      SCOPED_TRACE(std::string(set) + ": " + r.field);
      const std::string raw = testing::BuildRecord(
          "00000nam  2200000   4500", {{"008", "000101s2000    xx            000 0 eng d"}, {"245", r.field}});
      Utf8MarcRecordClass held;
      testing::HoldRecord(held, set, raw);
      ASSERT_TRUE(held.FldFindFirst("245", ""));
      EXPECT_EQ(held.FldText(), r.held);
      const std::string written = held.MarcRecordOut();
      Utf8MarcRecordClass again;
      testing::HoldRecord(again, set, written);
      EXPECT_EQ(again.MarcRecordOut(), written);
    }
  }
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
