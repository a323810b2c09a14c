#include "recordstore/marked_blanks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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
      {"breve ending the data, no base for it", 'M', " \xE6", "\xE6"},
      {"breve behind a lone escape, no base for it", 'M', " \x1B\xE6", "\x1B\xE6"},
      {"breve behind an escape to Basic Latin, no base for it", 'M', " \x1Bs\xE6", "\x1Bs\xE6"},
      {"breve on a letter behind the opening blank", 'M', " \xE6x", "\xE6x"},
      {"Hebrew point on the opening blank in a field that designates a G1 set", 'M', " \x1B(2\x40\x1B(Bx",
       "\x1B(2\x40\x1B(Bx", "\x1F" "a\x1B)2\x60\x1F" "b \x1B(2\x40\x1B(Bx"},
      {"octet without a character between the breve and the closing blank", 'M', "x\xE6\x80 ", "x\xE6\x80"},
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
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(1, c.set) + ": " + c.name);
    const std::string_view field = c.field.empty() ? std::string_view(c.data) : std::string_view(c.field);
    EXPECT_EQ(TrimSubfieldBlanks(c.data, c.set, field), c.want);
  }
}

}  // namespace
}  // namespace marc::recordstore
