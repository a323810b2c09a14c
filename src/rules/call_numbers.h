#pragma once

// Sorting keys of call numbers, and the test of a holdings call-number field
// for a placeholder. A key compared octet by octet puts the call numbers of
// one classification scheme into shelf order.

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::rules {

// The characters that the Dewey and Library of Congress keys read: one reads
// each character of the call number, one holds the previous character and
// one looks at the next. The record object answers through three character
// objects of its own; tests may pass one judge for all three.
struct CallNumberReaders {
  recordstore::CharacterJudge* current = nullptr;
  recordstore::CharacterJudge* previous = nullptr;
  recordstore::CharacterJudge* next = nullptr;
};

// The sorting key of `call_number` under the scheme `scheme`: "1" or "D"
// Dewey; "0", "2", "L" or "N" Library of Congress and National Library of
// Medicine; "3" or "S" Superintendent of Documents; any other code the call
// number upper-cased with its blanks folded and trimmed. The Dewey and
// Library of Congress keys read whole UTF-8 characters; the Superintendent
// of Documents key reads whole characters when `path.utf8` and octets
// otherwise. A key whose arithmetic runs past its limits (five or more digits
// right after the first dash of a Library of Congress number) is "".
std::string NormalizeCallNumber(const recordstore::TextPath& path,
                                const CallNumberReaders& readers, std::string_view call_number,
                                std::string_view scheme);
// As above with `path.judge` reading every character.
std::string NormalizeCallNumber(const recordstore::TextPath& path, std::string_view call_number,
                                std::string_view scheme);

// Whether a holdings call-number field holds a real call number: a field
// with a $i (in comparison form not empty) always does; one without a $h, or
// with an empty one, never does. Otherwise only a field whose first
// indicator is "8" or blank, from the catalogue "TGLDB", is judged by its
// $h: a placeholder word ("INQUIRE", "IN PROCESS", "LANGUAGE MAT",
// "ON ORDER", "APPRO", "YANK") anywhere in its comparison form means none.
bool TestForCallNumber(const recordstore::TextPath& path, std::string_view indicators,
                       std::string_view field, std::string_view catalogue);

// The Library of Congress key; "" when its arithmetic runs past its limits.
std::string LcCallNumberKey(const recordstore::TextPath& path, const CallNumberReaders& readers,
                            std::string_view call_number);

}  // namespace marc::rules
