#pragma once

#include <array>
#include <string>
#include <string_view>

// Letter case that the search forgives, in every script our character
// tables know (those of Unicode 3.0).
namespace marc::reviewapp {

// The case-folded form of `c`: the lower case of its upper case. Characters
// without case, and every character beyond U+FFFF, stay as they are.
char32_t FoldCase(char32_t c);

// FoldCase of the octets 0 to 127, by octet.
const std::array<char, 128>& AsciiFoldTable();

// `text` (UTF-8) with every character in its case-folded form: the lower case
// of its upper case, so "DVOŘÁK", "Dvořák" and "dvořák" read alike, as do
// "ſ" and "s" or "ς" and "σ". Octets that are not UTF-8 stay as they are.
// The result is appended to `folded`.
void AppendCaseFolded(std::string_view text, std::string& folded);

}  // namespace marc::reviewapp
