// Field texts on plain data: splitting a field's text into subfields and
// joining a slot's subfields back into a field text.

#include <algorithm>
#include <string>

#include "recordstore/recordstore_internal.h"

namespace marc::recordstore {


std::size_t SlotFieldTextRoom(const FieldSlot& slot) {
  const auto in_array = [&slot](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < slot.subfields.size();
  };
  if (IsControlTag(slot.tag)) {
    return in_array(slot.first_subfield)
               ? slot.subfields[static_cast<std::size_t>(slot.first_subfield)].text.size()
               : 0;
  }
  std::size_t room = 0;
  // A walk longer than the array means the links run in a circle.
  std::size_t steps = 0;
  for (int i = slot.first_subfield; i != kNone; ++steps) {
    if (!in_array(i) || steps > slot.subfields.size()) return kBadSubfieldLinks;
    const SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    i = element.next_subfield;
    if (!element.deleted) room += 1 + element.code.size() + element.text.size();
  }
  return room;
}

char* WriteSlotFieldText(const FieldSlot& slot, char* at, bool as_read_back) {
  if (IsControlTag(slot.tag)) {
    if (slot.first_subfield >= 0 &&
        static_cast<std::size_t>(slot.first_subfield) < slot.subfields.size()) {
      at = CopyOctets(at, slot.subfields[static_cast<std::size_t>(slot.first_subfield)].text);
    }
    return at;
  }
  char* const start = at;
  const bool is_853 = TagIs(slot.tag, "853");
  // Where the subfields without text at the end begin, past the first.
  char* empty_end = nullptr;
  for (int i = slot.first_subfield; i != kNone;) {
    const SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    i = element.next_subfield;
    if (element.deleted) continue;
    if (as_read_back && element.text.empty() && at != start) {
      // Read again, a subfield without text is stored only as its field's
      // first, or as an 853 $a that other subfields follow.
      if (!is_853 || element.code != "a") continue;
      if (empty_end == nullptr) empty_end = at;
    } else if (!element.text.empty()) {
      empty_end = nullptr;
    }
    *at++ = kSubfieldDelimiter;
    if (element.code.size() == 1) {
      *at++ = element.code.front();
    } else {
      at = CopyOctets(at, element.code);
    }
    at = CopyOctets(at, element.text);
  }
  return as_read_back && empty_end != nullptr ? empty_end : at;
}

bool AppendSlotFieldText(const FieldSlot& slot, std::string& out, bool as_read_back) {
  const std::size_t room = SlotFieldTextRoom(slot);
  if (room == kBadSubfieldLinks) return false;
  const std::size_t start = out.size();
  out.resize(start + room);
  const char* const end = WriteSlotFieldText(slot, out.data() + start, as_read_back);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return true;
}

std::string SlotFieldText(const FieldSlot& slot) {
  std::string text;
  AppendSlotFieldText(slot, text);
  return text;
}

}  // namespace marc::recordstore
