#pragma once

// The coded data of a reproduction note in its two MARC 21 forms: 533 $7,
// one 15-character code, and field 539, the same seven elements as $a-$g.

#include <string>
#include <string_view>

namespace marc::rules {

// Positions count octets. In `utf8` text no character is cut: the parts
// take whole characters only, so well-formed UTF-8 in gives well-formed
// UTF-8 out; in the 8-bit sets every octet keeps its position.

// The 539 subfields of a 533 $7 text (with or without its delimiter and
// code in front): each element that the text reaches, written only when it
// has its full width after trimming. In `utf8` text an element whose
// positions begin or end inside a character takes none of that character,
// and so falls short of its width.
std::string Convert533Sfd7To539(std::string_view subfield7, bool utf8);

// The 15-octet $7 of a 539's subfield text; text before the first delimiter
// counts as $a, short elements are filled with "|", positions no subfield
// fills stay blank. In `utf8` text a value cut to its width keeps only the
// characters that fit whole, and the fill takes the rest.
std::string Convert539To533Sfd7(std::string_view field539, bool utf8);

}  // namespace marc::rules
