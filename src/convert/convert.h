#pragma once

// What other folders may call of the character-set conversion directly,
// without a record object.

#include <optional>
#include <string>
#include <string_view>

namespace marc::convert {

// One character in MARC-8: its octets (one, three for EACC, none for the
// direction marks U+200E and U+200F) and the one-character code of its set:
// "1" Basic and Extended Latin, "3" subscripts, "4" superscripts, "5" Hebrew,
// "6" Basic and ":" Extended Cyrillic, "7" Basic and ";" Extended Arabic, "8"
// Greek, "9" EACC. Octets of ":" and ";" are those of G1 (from 0x80).
struct Marc8Character {
  std::string octets;
  char set_code = '1';
};

// The MARC-8 form of exactly one UTF-8 character written in the 8-bit set
// `set_letter` (exactly "V" or "O" select the variant's own octets; any other
// text plain MARC-8). Nothing for a text that is not one well-formed
// character, a control character other than escape and the structural
// characters, and a character MARC-8 lacks (a precomposed letter among them).
std::optional<Marc8Character> Utf8CharacterToMarc8(std::string_view utf8_character,
                                                   std::string_view set_letter);

// "&#x", the code point in lower-case hexadecimal (at least four digits) and
// ";": what a character without a MARC-8 form becomes.
std::string NumericReference(char32_t code_point);

// Whether the blank that ends `data`, one subfield's data held in MARC-8 or
// its 8-bit variant `set_letter` ("M", "O" or "V"), carries combining marks,
// as MARC-8 writes a mark on a blank (a spacing mark): whether the octet
// right in front of it is a mark of the set in force there, or, where the
// blank follows an escape sequence, marks of Extended Latin end the text in
// front of that, which the reader of MARC-8 carries over to the blank. The
// data is read from the default sets (see Marc8DesignatesG1Set). False for
// data that does not end in a blank, and for a blank that an escape sequence
// takes as its own.
bool Marc8BlankCarriesMarks(std::string_view data, std::string_view set_letter);

// Whether the blank that opens `data`, such data, carries a combining mark
// in the forms MARC-8 writes one behind a blank: a numeric reference to a
// mark (a mark MARC-8 lacks), or a run of marks of another script's set
// behind the escape into it; the reader of MARC-8 writes the mark right
// behind the blank.
bool Marc8OpeningBlankCarriesMark(std::string_view data, std::string_view set_letter);

// Whether a MARC-8 text holds an escape sequence that designates a G1 set
// other than the default one. Such a set can stay in force from one
// subfield into the next, so that a subfield's own data no longer tells how
// its octets read.
bool Marc8DesignatesG1Set(std::string_view text);

// The UTF-8 of a code page 1252 text, octet for character, as the code page
// defines it; the five octets it leaves undefined give their numeric
// references ("&#x0081;").
std::string CodePage1252ToUtf8(std::string_view in);

}  // namespace marc::convert
