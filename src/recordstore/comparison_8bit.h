#pragma once

// The comparison form of text held in one of the 8-bit sets: octet by octet
// through two stages of fixed maps. The first stage depends on the set and
// turns each octet into capitals, digits, kept punctuation or a handful of
// MARC-8 special letters; the second turns that into plain capitals, digits
// and blanks (keeping "#", "&", "+" and the musical flat).

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::recordstore {

// First stage of the set "V", one octet.
std::string NormMapVariantV(unsigned char octet);
// First stage of the sets "M" and "O", one octet.
std::string NormMapMarc8(unsigned char octet);
// First stage of the set "L" (code page 1252), one octet: ASCII as in "M",
// accented letters as their plain capitals, other signs as blanks.
std::string NormMapCp1252(unsigned char octet);
// Second stage, one octet of the intermediate text.
std::string NormMapFinal(unsigned char octet);

// The first stage over a whole text in the set `set_letter`, with the
// handling of subfield delimiters (one blank, the code skipped) and escape
// sequences (skipped; a Greek-symbol zone keeps alpha, beta and gamma).
std::string NormFirstStage8Bit(std::string_view text, char set_letter);

// The comparison form of 8-bit text: both stages, blanks folded, and trimmed
// when `trim`. Throws error 6 for a text of more than 32767 octets.
std::string NormString8Bit(std::string_view text, char set_letter, bool trim);

// The comparison form along `path`: per character through its judge for
// UTF-8, NormString8Bit otherwise.
std::string NormStringOnPath(const TextPath& path, std::string_view text, bool trim,
                             std::string_view scheme);

// Runs of blanks folded to one; with `trim` no blank at either end.
std::string FoldBlanks(std::string_view text, bool trim);

}  // namespace marc::recordstore
