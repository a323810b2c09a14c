// Field texts on plain data: splitting a field's text into subfields and
// joining a slot's subfields back into a field text.

#include <algorithm>
#include <string>

#include "recordstore/recordstore_internal.h"

namespace marc::recordstore {

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

bool IsControlTag(std::string_view tag) { return tag.size() >= 2 && tag[0] == '0' && tag[1] == '0'; }

bool IsThreeDigitTag(std::string_view tag) {
  return tag.size() == 3 && std::all_of(tag.begin(), tag.end(), [](char c) {
           return c >= '0' && c <= '9';
         });
}

std::string SlotFieldText(const FieldSlot& slot) {
  const auto in_array = [&slot](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < slot.subfields.size();
  };
  if (IsControlTag(slot.tag)) {
    return in_array(slot.first_subfield)
               ? slot.subfields[static_cast<std::size_t>(slot.first_subfield)].text
               : std::string();
  }
  std::string text;
  // A walk longer than the array means the links run in a circle.
  std::size_t steps = 0;
  for (int i = slot.first_subfield; i != kNone; ++steps) {
    if (!in_array(i) || steps > slot.subfields.size()) return {};
    const SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    if (!element.deleted) {
      text.push_back(kSubfieldDelimiter);
      text.append(element.code);
      text.append(element.text);
    }
    i = element.next_subfield;
  }
  return text;
}

std::vector<SplitSubfield> SplitDataFieldText(std::string_view tag, std::string_view text) {
  // Control fields and the 010 keep their blanks: the 010 holds a number
  // whose blanks are part of it.
  const bool trim = std::string_view(tag) >= std::string_view("011");
  const auto trimmed = [trim](std::string_view t) { return trim ? TrimBlanks(t) : t; };
  std::vector<SplitSubfield> subfields;
  const auto p = text.find(kSubfieldDelimiter);
  if (p == std::string_view::npos) return subfields;
  std::string_view code = text.substr(p + 1, p + 1 < text.size() ? 1 : 0);
  std::string_view rest = p + 2 < text.size() ? trimmed(text.substr(p + 2)) : std::string_view();
  while (true) {
    const auto q = rest.find(kSubfieldDelimiter);
    std::string_view next_code;
    std::string_view subfield_text;
    if (q == std::string_view::npos) {
      subfield_text = rest;
      rest = {};
    } else {
      next_code = trimmed(rest.substr(q + 1, 1));
      subfield_text = trimmed(rest.substr(0, q));
      rest = q + 2 < rest.size() ? trimmed(rest.substr(q + 2)) : std::string_view();
    }
    subfields.push_back({code, subfield_text});
    if (rest.empty()) break;
    code = next_code;
  }
  return subfields;
}

}  // namespace marc::recordstore
