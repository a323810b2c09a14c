#pragma once

// Roman numerals: the value of one, and whether a text is one in an
// accepted form. Every digit of the value may be written subtractively (IV,
// XC, CM) or additively (IIII, LXXXX, DCCCC), each on its own.

#include <cstdint>
#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::rules {

// The value of the text read from its end: I, V, X, L, C, D, M (upper case
// only) add, or subtract when worth less than the largest letter met so
// far; blanks are passed over. 0 for an empty text or any other character.
// The form is not checked: "IIX" is 8, "IC" 99. Held at INT32_MAX.
std::int32_t RomanNumberValue(std::string_view text);

// True when the comparison form of the text (along `path`) is a numeral in
// an accepted form: "xiv", "MCCCCXCIIII" and "MMMM" are, "IIX", "IC" and
// "X IV" are not.
bool IsThisARomanNumeral(const recordstore::TextPath& path, std::string_view text);

// One decimal digit of `value` as Roman letters; "" for a digit 0. Thousands
// repeat "M" without limit.
std::string RomanThousands(std::int32_t value);
std::string RomanHundreds(std::int32_t value);
std::string RomanHundredsAdditive(std::int32_t value);
std::string RomanTens(std::int32_t value);
std::string RomanTensAdditive(std::int32_t value);
std::string RomanUnits(std::int32_t value);
std::string RomanUnitsAdditive(std::int32_t value);

}  // namespace marc::rules
