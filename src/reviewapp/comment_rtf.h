#pragma once

#include <string>
#include <string_view>

namespace marc::reviewapp {

// `utf8` as text of an RTF line in the record RTF vocabulary: "\" as
// "\u92?", "{" and "}" as "\u123 " and "\u125 ", every character from 128 up
// as "\u" and its decimal code point and "?" (a surrogate pair beyond
// U+FFFF). An octet that is not part of a valid UTF-8 character stands for
// U+FFFD. Other ASCII characters are kept.
std::string EscapeCommentForRtf(std::string_view utf8);

}  // namespace marc::reviewapp
