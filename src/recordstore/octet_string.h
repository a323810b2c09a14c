#pragma once

// Octet-string primitives of the record object. Positions are 1-based octet
// positions; every comparison is exact, octet for octet. The record object's
// members of the same names forward here.

#include <cstdint>
#include <string>
#include <string_view>

namespace marc::recordstore {

// Replaces `length_to_remove` octets at `start` with `replacement`; a length of
// 0 or less inserts before `start`. A start before the text puts the
// replacement in front, a start past the end appends it. Never throws and never
// drops text: a removal running past the end removes up to the end.
std::string SafeStuff(std::string_view original, std::int64_t start, int length_to_remove,
                      std::string_view replacement);

// Position of the last occurrence of `find` in `source`; 0 when there is none
// or either text is empty. Yields to the event queue once per position tried.
int Rat(std::string_view source, std::string_view find);

// Replaces every occurrence of `remove` by `replacement`, scanning from the
// end so that a match may take in octets of a replacement already made. An
// empty `remove`, or a replacement equal to it, leaves the text alone. With
// `fold_blanks` and a single-blank replacement, runs of blanks fold to one.
// Throws error 6 when `remove` is longer than 32767 octets.
std::string ReplaceCharacters(std::string_view in, std::string_view remove,
                              std::string_view replacement = "", bool fold_blanks = false);

// Folds every run of adjacent copies of `single` to one copy. An empty
// `single` leaves the text alone. Throws error 6 when `single` is longer than
// 32767 octets.
std::string RemoveRepeatedCharacters(std::string_view original, std::string_view single = " ");

}  // namespace marc::recordstore
