#pragma once

// Title case and sentence case of a text in the record's output set, whole
// characters at a time; subfield delimiters and their codes pass through.

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::rules {

// Every word lower-cased, then its first letter raised, except words whose
// comparison form stands between "*" in `exempt_words`. A word whose second
// character is its first apostrophe (d'artagnan) is raised in two parts.
// The text unchanged when `exempt_words` is shorter than two octets.
std::string SafeTitleCase(const recordstore::TextPath& path, std::string_view text,
                          std::string_view exempt_words);

// Lower case with a capital at the start and after each ". ". Blanks after a
// full stop, and at either end, shrink to one.
std::string SafeSentenceCase(const recordstore::TextPath& path, std::string_view text);

}  // namespace marc::rules
