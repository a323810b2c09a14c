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

// Octets in the UTF-8 character that `lead` begins, decided by that octet
// alone: 1 for 00-7F and for a stray continuation octet 80-BF, 2 for C0-DF,
// 3 for E0-EF, 4 for F0-FF. Never 0, so a walk that steps by it advances.
int Utf8SequenceLength(char lead);

// The first `length` octets of `text` (all of it when shorter); in `utf8`
// text without the character the cut would split.
std::string_view CutWhole(std::string_view text, std::size_t length, bool utf8);

// Writes `value` over `text` from `start`, which lies inside it or at its
// end, growing it where the value runs past it. In `utf8` text a character
// the value overwrites only in part is blanked whole, octet by octet, so
// that no lead octet is left without its tail nor a tail without its lead.
void Overwrite(std::string& text, std::size_t start, std::string_view value, bool utf8);

// As Rat. `comparison_type` 1 tries the same positions without yielding.
int RatExtended(std::string_view source, std::string_view find, int comparison_type);

// The middle of `source`: `length` characters (octets when `utf8` is false)
// from `start`; -1 takes the rest. A start below 1 is 1; past the end, or a
// length below 1, gives "". In UTF-8 mode `start` is an octet position, even
// inside a character, unless `start_in_characters` makes it a character
// number; each character is measured by its first octet and the result is
// cut at the end of the text.
std::string SafeMid(std::string_view source, int start, int length, bool start_in_characters,
                    bool utf8);

// The last `length` characters (octets when `utf8` is false); the whole text
// when it is shorter. In UTF-8 mode every octet outside 80-BF begins a
// character, and a length of 0 or less gives the last character. Throws
// error 5 for a negative length in octet mode.
std::string SafeRight(std::string_view source, int length, bool utf8);

// Characters in `text` (octets when `utf8` is false); a lead octet whose
// character runs past the end still counts as one.
int SafeLen(std::string_view text, bool utf8);

// Octet position of the first difference of two texts, 0 when the shorter is
// a prefix of the longer; an empty `first` gives 0, an empty `second` 1. In
// UTF-8 mode whole characters are compared and the position is that of the
// character that differs.
int CLCL(std::string_view first, std::string_view second, bool utf8);

// The lesser of two positions, 0 standing for "not found".
int LesserNonZero(int first, int second);

// Every repetition of `remove` cut from the start, or from the end, of the
// text. An empty `remove` leaves the text alone.
std::string RemoveLeadingCharacter(std::string_view original, std::string_view remove);
std::string RemoveTrailingCharacter(std::string_view original, std::string_view remove);

// The last `length` octets of `length` copies of the first octet of `pad`
// followed by `in`: "7" in 3 gives "007", "12345" in 3 gives "345". Throws
// error 5 for a negative length or an empty `pad`.
std::string LeftPad(std::string_view in, int length, std::string_view pad = "0");
// As LeftPad with the decimal form of `number` ("-" in front when negative).
std::string LeftPadNumber(std::int64_t number, int length, std::string_view pad = "0");

// Removes from `text` every octet that does not occur in `keep`. Throws
// error 6 for a text longer than 32767 octets.
void KeepOnlyCharacters(std::string& text, std::string_view keep);

// `text` from the first run of four digits that does not begin with "0";
// the text unchanged when it holds none. Throws error 6 for a text longer
// than 32770 octets.
std::string FindDateInString(std::string_view text);

}  // namespace marc::recordstore
