/*
 * Builds a $h in three steps: the designation is bracketed, the preceding text gives up its ending
 * punctuation, and the two are joined.
 */
#include "recordstore/subfield_h.h"

namespace marc::recordstore {

EndingPunctuation SplitEndingPunctuation(std::string_view text) {
  constexpr std::string_view kEnding = "., /:;=";
  // "Title /" splits into "Title" and " /".
  std::size_t end = text.size();
  while (end > 0 && kEnding.find(text[end - 1]) != std::string_view::npos) --end;
  return {std::string(text.substr(0, end)), std::string(text.substr(end))};
}

std::string BracketDesignation(std::string_view designation) {
  std::string bracketed;
  bracketed.reserve(designation.size() + 2);
  if (!designation.starts_with('[')) bracketed += '[';
  bracketed += designation;
  if (bracketed.find(']') == std::string::npos) bracketed += ']';
  return bracketed;
}

std::string SubfieldHText(std::string_view bracketed, std::string_view punctuation) {
  if (punctuation.empty()) return std::string(bracketed);
  const std::size_t close = bracketed.rfind(']');
  // Anything after the last "]" is dropped: "[map] :" with " /" gives "[map] /".
  std::string h(bracketed.substr(0, close == std::string_view::npos ? 0 : close + 1));
  return h.append(punctuation);
}

}  // namespace marc::recordstore
