#pragma once

// Which graphic sets the octets of an 8-bit MARC text are read in, for
// readers outside the conversion: the text cut into pieces by the one reader
// of MARC-8 escape sequences.

#include <string>
#include <string_view>
#include <vector>

namespace marc::convert {

struct Marc8Piece {
  std::string_view text;    // octets read in one pair of graphic sets
  bool basic_latin;         // G0 is ASCII: the octets below 0x80 are themselves
  bool extended_latin;      // G1 is Extended Latin: the octets from 0x80 up are its own
  std::string_view escape;  // the escape sequence after the piece; "" when none
  // The sets in force, as the escape that designates each names it after
  // its escape octet: "s" for ASCII and the default sets, "g", "b", "p" for
  // the Greek symbols, subscripts and superscripts, "(2", ")4", "$1" and so
  // on for the others.
  std::string g0;
  std::string g1;
};

// The pieces of `text` in order; together with their escapes they cover the
// text. A set other than ASCII ends with its subfield, as MARC-8 has it.
std::vector<Marc8Piece> Marc8Pieces(std::string_view text);

}  // namespace marc::convert
