#include "recordstore/comparison_form.h"

#include <string>

namespace marc::recordstore {

namespace {

// Comparison form of plain ASCII text: letters upper-cased, digits kept,
// everything else a blank, blanks folded and trimmed. Characters beyond ASCII
// take the full per-character normalization once the character properties
// are wired in.
std::string AsciiComparisonForm(std::string_view text) {
  std::string form;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    char mapped = ' ';
    if (c >= 'a' && c <= 'z') mapped = static_cast<char>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) mapped = static_cast<char>(c);
    else if (c == '-' || c == '\'' || c == '.') continue;  // dropped, not blanked
    if (mapped == ' ' && (form.empty() || form.back() == ' ')) continue;
    form.push_back(mapped);
  }
  while (!form.empty() && form.back() == ' ') form.pop_back();
  return form;
}

}  // namespace

bool IsTrue(std::string_view input) {
  const std::string form = AsciiComparisonForm(input);
  return form == "TRUE" || form == "YES" || form == "Y" || form == "T" || form == "1" ||
         form == "-1";
}

}  // namespace marc::recordstore
