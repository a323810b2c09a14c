#pragma once

#include <string>
#include <string_view>

namespace marc::recordstore {

// The comparison form of UTF-8 text, character by character: each character
// is replaced by its normalized form under `scheme` ("V" or "P"), then runs
// of blanks fold to one and, with `trim`, blanks at the ends go.
// `char_scheme` is the character object's own scheme, which decides whether
// a subfield delimiter is kept ("P") or dropped.
std::string ComparisonFormUtf8(std::string_view text, bool trim, std::string_view scheme,
                               char char_scheme);

// True when the comparison form of `input` (trimmed, scheme "V") is "TRUE",
// "YES", "Y", "T", "1" or "-1"; every yes/no setting is read through it.
bool IsTrue(std::string_view input);

}  // namespace marc::recordstore
