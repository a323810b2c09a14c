// Field texts on plain data: splitting a field's text into subfields and
// joining a slot's subfields back into a field text.

#include <algorithm>
#include <string>

#include "recordstore/recordstore_internal.h"

namespace marc::recordstore {


bool AppendSlotFieldText(const FieldSlot& slot, const SubfieldStore& store, std::string& out,
                         bool as_read_back) {
  const std::size_t room = SlotFieldTextRoom(slot, store);
  if (room == kBadSubfieldLinks) return false;
  const std::size_t start = out.size();
  out.resize(start + room);
  const char* const end = WriteSlotFieldText(slot, store, out.data() + start, as_read_back);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return true;
}

std::string SlotFieldText(const FieldSlot& slot, const SubfieldStore& store) {
  std::string text;
  AppendSlotFieldText(slot, store, text);
  return text;
}

}  // namespace marc::recordstore
