#pragma once

// The coded data of a reproduction note in its two MARC 21 forms: 533 $7,
// one 15-character code, and field 539, the same seven elements as $a-$g.

#include <string>
#include <string_view>

namespace marc::rules {

// The 539 subfields of a 533 $7 text (with or without its delimiter and
// code in front): each element that the text reaches, written only when it
// has its full width after trimming.
std::string Convert533Sfd7To539(std::string_view subfield7);

// The 15-character $7 of a 539's subfield text; text before the first
// delimiter counts as $a, short elements are filled with "|", positions no
// subfield fills stay blank.
std::string Convert539To533Sfd7(std::string_view field539);

}  // namespace marc::rules
