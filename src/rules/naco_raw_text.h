#pragma once

// The NACO comparison form of a heading's raw field text, and the judgement
// whether the full stop that ends a heading or word belongs to the data.

#include <cstdint>
#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::rules {

// Delimiter, code and form of each subfield in order: $a in its comparison
// form (keeping ", " at its first comma when a character follows it), $0-$9
// and $w left out, any other code in its NACO form for an authority field
// of `tag`. Text before the first delimiter is $a; a final delimiter and
// code with no text add nothing.
std::string GenerateNacoFormFromRaw(const recordstore::TextPath& path, std::string_view tag,
                                    std::string_view field);

// What the text alone says about its final full stop: a judgement (1 part
// of the data, 2 punctuation, 3 undecided), or 0 with `word` set when the
// record must be searched for that word followed by punctuation.
struct FullStopEvidence {
  std::int16_t judgement = 0;
  std::string word;
};
FullStopEvidence JudgeFinalFullStop(const recordstore::TextPath& path, std::string_view text);

// Whether `word` stands in `field_text` (first occurrence only) followed by
// one of "])/:;,- " that is not the last character of the field text.
bool WordFollowedByPunctuation(std::string_view field_text, std::string_view word);

}  // namespace marc::rules
