#pragma once

// The institution settings of the record object and the recognition of OCLC
// control numbers in 035 fields.

#include <string>
#include <string_view>

namespace marc::recordstore {

// The stored value of `Nuc`: blanks trimmed at both ends, runs folded to one.
std::string NucValue(std::string_view value);

// The "$5" patterns of the codes in `value`: each code behind a subfield
// delimiter and "5", the entries separated by blanks. Built from the value as
// given, so extra blanks give entries with an empty code, which no search for
// a code can match. "" for a value that is empty after trimming.
std::string NucPatternsFor(std::string_view value);

// True when `text` is an OCLC control number: it starts with "(OCoLC)" in any
// letter case, or exactly with "ocm", "ocl", "ocn", or "oc" and a digit 1-9
// (or nothing). `normalized` then receives its normalized form, always behind
// "(OCoLC)"; otherwise it is left alone.
bool OclcNumberRecognize(std::string_view text, bool leading_zeroes, bool remove_alphabetic_prefix,
                         std::string& normalized);

// True when the blank-separated words of `code_form` stand as whole words,
// one after another, in `form` (both comparison forms). "DLC" is found in
// "DLC N 79021164" but not in "DLCX 1" or "XDLC 1"; an empty code is found
// nowhere.
bool ContainsWords(std::string_view form, std::string_view code_form);

// True when a comparison form begins with one of the prefixes of Library of
// Congress authority numbers as a word of its own: "SH", "N", "NO", "NB",
// "NR" or "NS", followed by a digit, a blank or nothing ("N 79021164",
// "NO2001012345"; not "NOBEL PRIZE", "H 1").
bool StartsWithLcAuthorityPrefix(std::string_view form);

}  // namespace marc::recordstore
