#pragma once

// Text helpers that read a text as field text in MARC form (delimiter 0x1F,
// a one-octet code, the subfield text, repeated) without a field table.
// Positions are 1-based octet positions; only blanks (0x20) are trimmed.

#include <string>
#include <string_view>

namespace marc::recordstore {

// A blank after every delimiter's code and, except at the start, a blank in
// front of every delimiter; a delimiter in the last octet is left alone.
// Blanks are added whether or not some are there already.
std::string AddSpacesAroundDelimiters(std::string_view text);

// Removes the blanks in front of each delimiter, after each code, and at
// both ends of the text where they touch a subfield. Throws error 6 for a
// text longer than 32,767 octets or with a delimiter at octet 32,766 or later.
std::string RemoveSpacesAroundDelimiters(std::string_view text);

// The text without any blank (0x20); other white space stays. Throws error 6
// when a blank stands beyond octet 32,767.
std::string RemoveSpaces(std::string_view text);

// With `replacement` "" or one blank, every delimiter and the code after it
// become one blank; with any other replacement the codes stay and each
// delimiter becomes the replacement (a replacement that is the delimiter
// itself becomes "$"). Each delimiter of the text is replaced once: what a
// replacement brings in is not searched again.
std::string RemoveDelimiters(std::string_view text, std::string_view replacement);

// Finds subfield `code` (a one-octet code, or a longer text searched as it
// stands, such as the delimiter and the code) in `field` from
// `starting_position` on. Returns the position two octets after the start of
// the match, and sets `subfield_text` to the text from there, trimmed and cut
// before the next delimiter; 0 and "" when not found, when `code` is empty or
// when the start lies beyond the field. Throws error 5 for a start below 1.
int ExtractSubfield(std::string_view field, std::string_view code, std::string& subfield_text,
                    int starting_position);

}  // namespace marc::recordstore
