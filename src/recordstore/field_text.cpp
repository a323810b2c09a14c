// Field texts on plain data: splitting a field's text into subfields and
// joining a slot's subfields back into a field text.

#include <algorithm>
#include <string>

#include "recordstore/recordstore_internal.h"

namespace marc::recordstore {

namespace {

// AppendSlotFieldText of a data field whose subfields stand in a row as a
// read files them (no links kept), each element either deleted or with a
// code of one octet and a narrow text (that, with `as_read_back`, is not
// empty): the row's elements are read straight from the array, once for the
// room and once to write, with no link followed and no subfield left out.
// False, `out` untouched, for any other field, which takes the general way.
bool append_row_text(const FieldSlot& slot, const SubfieldStore& store, std::string& out,
                     bool as_read_back) {
  const int first = slot.first_subfield;
  if (slot.subfield_links_kept || first < 0 || IsControlTag(slot.tag)) return false;
  // The row goes from the first element to its last; a first at or past the
  // last is the only one.
  const auto last = static_cast<std::size_t>(std::max(first, slot.subfield_row_last));
  if (last >= slot.subfields.size()) return false;
  const SubfieldElement* const begin = slot.subfields.data() + first;
  const SubfieldElement* const end = slot.subfields.data() + last + 1;
  std::size_t room = 0;
  for (const SubfieldElement* e = begin; e != end; ++e) {
    char code = 0;
    std::string_view text;
    if (store.PlainSubfield(*e, code, text)) {
      if (as_read_back && text.empty()) return false;
      room += 2 + text.size();
    } else if (!e->Deleted()) {
      return false;
    }
  }
  const std::size_t start = out.size();
  out.resize(start + room);
  char* at = out.data() + start;
  for (const SubfieldElement* e = begin; e != end; ++e) {
    char code = 0;
    std::string_view text;
    if (!store.PlainSubfield(*e, code, text)) continue;
    at[0] = kSubfieldDelimiter;
    at[1] = code;
    at = CopyOctets(at + 2, text);
  }
  return true;
}

}  // namespace

bool AppendSlotFieldText(const FieldSlot& slot, const SubfieldStore& store, std::string& out,
                         bool as_read_back) {
  if (append_row_text(slot, store, out, as_read_back)) return true;
  const std::size_t room = SlotFieldTextRoom(slot, store);
  if (room == kBadSubfieldLinks) return false;
  const std::size_t start = out.size();
  out.resize(start + room);
  const char* const end = WriteSlotFieldText(slot, store, out.data() + start, as_read_back);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return true;
}

std::string SlotSubfieldsAsHeld(const FieldSlot& slot, const SubfieldStore& store) {
  std::string held;
  std::size_t steps = 0;
  for (int i = slot.first_subfield; i >= 0 && static_cast<std::size_t>(i) < slot.subfields.size() &&
                                    steps <= slot.subfields.size();
       ++steps) {
    const SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    const std::string_view code = store.Code(element);
    const std::string_view text = store.Text(element);
    // Each piece behind its length, so that no code or text runs into the next.
    held.push_back(element.Deleted() ? 'D' : 'L');
    held.append(std::to_string(code.size())).push_back(':');
    held.append(code);
    held.append(std::to_string(text.size())).push_back(':');
    held.append(text);
    i = NextSubfield(slot, i);
  }
  return held;
}

std::string SlotFieldText(const FieldSlot& slot, const SubfieldStore& store) {
  std::string text;
  AppendSlotFieldText(slot, store, text);
  return text;
}

}  // namespace marc::recordstore
