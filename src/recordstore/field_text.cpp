// Field texts on plain data: splitting a field's text into subfields and
// joining a slot's subfields back into a field text.

#include <algorithm>
#include <string>

#include "recordstore/recordstore_internal.h"

namespace marc::recordstore {


bool AppendSlotFieldText(const FieldSlot& slot, std::string& out, bool as_read_back) {
  const auto in_array = [&slot](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < slot.subfields.size();
  };
  if (IsControlTag(slot.tag)) {
    if (in_array(slot.first_subfield)) {
      out.append(slot.subfields[static_cast<std::size_t>(slot.first_subfield)].text);
    }
    return true;
  }
  const std::size_t start = out.size();
  const bool is_853 = TagIs(slot.tag, "853");
  // Where the subfields without text at the end begin, past the first.
  std::size_t empty_end = std::string::npos;
  // A walk longer than the array means the links run in a circle.
  std::size_t steps = 0;
  for (int i = slot.first_subfield; i != kNone; ++steps) {
    if (!in_array(i) || steps > slot.subfields.size()) {
      out.resize(start);
      return false;
    }
    const SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    i = element.next_subfield;
    if (element.deleted) continue;
    if (as_read_back && element.text.empty() && out.size() != start) {
      // Read again, a subfield without text is stored only as its field's
      // first, or as an 853 $a that other subfields follow.
      if (!is_853 || element.code != "a") continue;
      if (empty_end == std::string::npos) empty_end = out.size();
    } else if (!element.text.empty()) {
      empty_end = std::string::npos;
    }
    if (element.code.size() == 1) {
      const char start_of_subfield[2] = {kSubfieldDelimiter, element.code.front()};
      out.append(start_of_subfield, 2);
    } else {
      out.push_back(kSubfieldDelimiter);
      out.append(element.code);
    }
    out.append(element.text);
  }
  if (as_read_back && empty_end != std::string::npos) out.resize(empty_end);
  return true;
}

std::string SlotFieldText(const FieldSlot& slot) {
  std::string text;
  AppendSlotFieldText(slot, text);
  return text;
}

}  // namespace marc::recordstore
