#pragma once

// The text work of inserting a bracketed medium designation ($h) into a
// title field: the punctuation that ended the preceding subfield moves to
// the end of the $h.

#include <string>
#include <string_view>

namespace marc::recordstore {

struct EndingPunctuation {
  std::string text;         // the subfield text without it
  std::string punctuation;  // in the order it had in the text
};

// Splits off the trailing run of ". , blank / : ; =".
EndingPunctuation SplitEndingPunctuation(std::string_view text);

// "[" in front unless the designation begins with one; "]" at the end unless
// it holds one anywhere.
std::string BracketDesignation(std::string_view designation);

// The $h text: the bracketed designation alone when there is no punctuation;
// otherwise the designation up to its last "]" followed by the punctuation.
std::string SubfieldHText(std::string_view bracketed, std::string_view punctuation);

}  // namespace marc::recordstore
