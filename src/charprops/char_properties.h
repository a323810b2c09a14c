#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Properties of one character, looked up by its key: the character's UTF-8
// octets read as one big-endian number ("A" is 0x41, U+00E0 is 0xC3A0). The
// data is that of Unicode 3.0; characters assigned later, and every character
// beyond U+FFFF, have no category and no case form. The character object's
// members are thin calls into these.
namespace marc::charprops {

// The Unicode version whose database gave the category values.
std::string_view CategoryDataVersion();

// The two-letter general category of the character with this key: "Lu", "Nd",
// ...; "ZZ" for a character with a compatibility decomposition; "" for a key
// that no row holds (later characters, four-octet keys, most keys that are no
// UTF-8 at all). Range rows also answer for the keys between their ends, so
// the ill-formed key 0xDFC0 gives "Mn". Keys outside 0..0xFFFFFFFF give "".
std::string_view general_category(std::int64_t key);

// Whether the character of the UTF-8 octets `utf8` is a nonspacing mark
// ("Mn"); false for "" and for octets no row holds.
bool is_nonspacing_mark(std::string_view utf8);

// Whether the character `utf8` begins with is a combining mark ("Mn", "Mc"
// or "Me"), of Unicode 3.0 or of a later version (UnicodeData.txt of the
// tables' generator); false for "", for octets that begin no well-formed
// character, and for every other character.
bool begins_with_combining_mark(std::string_view utf8);

// The simple lower-case form of the character `utf8` whose key is `key`: the
// mapped character's octets, or `utf8` itself when it has no mapping ("" for
// ""). U+0130 gives "i", U+212A gives "k".
std::string lower_case_form(std::int64_t key, std::string_view utf8);

// The simple upper-case form, likewise: U+01C5 and U+01C6 give U+01C4,
// U+00DF comes back unchanged.
std::string upper_case_form(std::int64_t key, std::string_view utf8);

// The comparison form of the character `utf8` (key `key`) whose general
// category is `category`: "" (dropped), " ", a replacement text, or `utf8`
// itself. `scheme` decides only "@": kept when it is exactly "P", a blank
// otherwise. `object_scheme` decides only the subfield delimiter 0x1F: kept
// when it is "P", dropped otherwise. An empty or unknown category gives "".
std::string normalized_form(std::string_view category, std::int64_t key, std::string_view utf8,
                            std::string_view scheme, std::string_view object_scheme);

// The value 0 to 9 of a decimal digit ("Nd") of one of nineteen scripts;
// 0 for anything else, a digit zero included.
int digit_value(std::string_view category, std::int64_t key);

// The scheme letter that a new value of the normalization scheme stores: the
// first character of the value without leading and trailing blanks, in upper
// case, when that is "P" or "V"; "V" for anything else, "" included.
std::string normalization_scheme_letter(std::string_view value);

}  // namespace marc::charprops
