#pragma once

// Nonfiling characters at the start of a title: counted by a nonfiling
// indicator, or enclosed in nonsort marks.

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::recordstore {

// Which indicator (1 or 2) of `tag` holds the nonfiling count in records of
// `format_letter`; 0 when the tag has none.
int NonfilingIndicator(std::string_view format_letter, std::string_view tag);

// Removes every zone enclosed in nonsort marks (U+0098/U+009C in UTF-8, 0x88/
// 0x89 in the 8-bit sets), the last one first; a zone without its end mark
// runs to the next delimiter or the end, one without its begin mark from the
// start of its subfield. True when a zone was removed.
bool RemoveNonfilingZone(const TextPath& path, std::string& text);

// `field` without its nonfiling characters: the marked zones when there are
// any, otherwise as many characters (octets in the 8-bit sets) after the
// first $a as the nonfiling indicator counts, the rest's first word then
// upper-cased when `uppercase_first_word`. The nonfiling indicator in
// `indicators` is set to "0" so that the characters are not removed twice.
std::string RemoveNonfilingCharacters(const TextPath& path, std::string_view format_letter,
                                      std::string_view tag, std::string& indicators,
                                      std::string_view field, bool uppercase_first_word);

}  // namespace marc::recordstore
