#pragma once

// Character tests and case changes in the record's output set: whole UTF-8
// characters judged by their general category, or octets of an 8-bit MARC
// set judged by fixed strings. A subfield delimiter and the code after it
// are never changed in case.

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::recordstore {

// Value of `digit_value` that asks the numeric test not to report the value.
inline constexpr int kNoDigitValue = -99;

// Two-letter category of the first character; "Cc" for an empty text.
std::string CharCategory(const TextPath& path, std::string_view ch);

// True for a decimal digit (in 8-bit sets also the subscript digits, and a
// digit after a two-octet escape sequence). Unless `digit_value` holds
// kNoDigitValue on entry, it receives the digit's value.
bool CharIsNumeric(const TextPath& path, std::string_view ch, int& digit_value);

bool CharIsAlpha(const TextPath& path, std::string_view ch);
bool CharIsUpper(const TextPath& path, std::string_view ch);
bool CharIsLower(const TextPath& path, std::string_view ch);

// True when every character is a digit or occurs in `allowed`; true for "".
bool StringIsNumeric(const TextPath& path, std::string_view text, std::string_view allowed);

// The last character that is not a combining mark ("" when there is none);
// in 8-bit sets simply the last octet, since marks come before their letter.
std::string LastNondiacriticCharacter(const TextPath& path, std::string_view text);

std::string SafeUCase(const TextPath& path, std::string_view text);
std::string SafeLCase(const TextPath& path, std::string_view text);

// Upper-cases the first letter of the first word, passing over a leading
// delimiter and code (and a leading $6 linkage subfield); a capital, a digit
// or a sign ends the search unchanged. Later delimiters and their codes are
// passed over, never changed. With `at_hyphens` (UTF-8 only) every small
// letter after a "-" up to the next delimiter is upper-cased as well.
std::string UCaseFirstWord(const TextPath& path, std::string_view text, bool at_hyphens);

// Lower-cases the first letter of the first word in the same way.
std::string LCaseFirstWord(const TextPath& path, std::string_view text);

// The steps of those searches, for callers that search many times over one
// text. FirstWordFront gives how much of `text` is set aside in front of the
// search: a leading delimiter and its code and, with `pass_linkage` (as
// upper-casing has it), a leading $6 up to and including the next delimiter
// and its code.
std::size_t FirstWordFront(std::string_view text, bool pass_linkage);

// One step of the search at octet `at` (below text.size()): a delimiter and
// its code, or a character that neither ends nor decides the search, to
// pass over; or the character that ends it, as a small letter, a capital,
// or a digit or sign. `length` counts the octets of the character found,
// which are cut at the end of the text, or those to pass over, which are
// not: a delimiter's step is 2 and a UTF-8 character's its lead octet's
// count, either of which can reach past the end, so callers stop at it.
struct FirstWordStep {
  enum class Kind { kPass, kLower, kUpper, kStop };
  Kind kind;
  std::size_t length;
};
FirstWordStep FirstWordStepAt(const TextPath& path, std::string_view text, std::size_t at);

// The capital of a small letter found by such a step.
std::string UpperOfLetter(const TextPath& path, std::string_view letter);

}  // namespace marc::recordstore
