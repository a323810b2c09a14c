#pragma once

// Standard numbers: the comparison form of a number by the tag of its field
// (010, 020, 022, 035), the check-character test of ISBN, ISSN and ISMN,
// and the conversions between ten- and thirteen-character ISBNs.

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::rules {

// "020" and "0-306-40615-2 (pbk.)" give "0306406152 PBK"; "022" and
// "0317-8471" give "0317 8471"; "035" and "(OCoLC)ocm12345" give "OCM12345";
// any other tag gives the text trimmed.
std::string NormalizeStandardNumber(const recordstore::TextPath& path, std::string_view tag,
                                    std::string_view text);

// True when the number, hyphens removed and upper-cased, has 8 (ISSN), 10
// (ISBN-10) or 13 (ISBN-13) characters, only digits before its check
// character, and a right check character; an ISMN begins with "M".
bool CheckISXN(const recordstore::TextPath& path, std::string_view number);

// A "978" ISBN-13 as its ten characters, no hyphens, whatever followed the
// number dropped; any other text as passed.
std::string ConvertISBN13To10(std::string_view isbn13);

// An ISBN-10 (or its nine characters without the leading 0) as its
// thirteen digits, whatever followed the number kept; any other text
// without its hyphens.
std::string ConvertISBN10To13(std::string_view isbn10);

}  // namespace marc::rules
