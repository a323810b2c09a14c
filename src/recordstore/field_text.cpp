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

namespace {

// The first and the last element of a field whose subfields stand in a row
// (no links kept), each linked behind the one before; false for any other.
bool row_of(const FieldSlot& slot, std::size_t& first, std::size_t& last) {
  if (slot.subfield_links_kept || slot.first_subfield < 0) return false;
  first = static_cast<std::size_t>(slot.first_subfield);
  last = static_cast<std::size_t>(std::max(slot.first_subfield, slot.subfield_row_last));
  return last < slot.subfields.size();
}

// Calls `each` with every element of `slot` in subfield order, deleted
// ones too, until it gives false; a bad link ends the walk.
template <typename Each>
void for_each_element(const FieldSlot& slot, Each&& each) {
  std::size_t first = 0;
  std::size_t last = 0;
  if (row_of(slot, first, last)) {
    for (std::size_t i = first; i <= last; ++i) {
      if (!each(static_cast<int>(i), slot.subfields[i])) return;
    }
    return;
  }
  std::size_t steps = 0;
  for (int i = slot.first_subfield;
       i >= 0 && static_cast<std::size_t>(i) < slot.subfields.size() && steps <= slot.subfields.size(); ++steps) {
    if (!each(i, slot.subfields[static_cast<std::size_t>(i)])) return;
    i = NextSubfield(slot, i);
  }
}

// Whether two undeleted elements hold the same code and text.
bool held_alike(const SubfieldStore& store, const SubfieldElement& a, const SubfieldElement& b) {
  char code_a = 0;
  char code_b = 0;
  std::string_view text_a;
  std::string_view text_b;
  if (store.PlainSubfield(a, code_a, text_a) && store.PlainSubfield(b, code_b, text_b)) {
    return code_a == code_b && text_a == text_b;
  }
  return store.Code(a) == store.Code(b) && store.Text(a) == store.Text(b);
}

}  // namespace

ShownSubfields::ShownSubfields(const FieldSlot& slot, SubfieldStore& store, const SubfieldBefore* touched)
    : store_(store), kept_offsets_(store.keep_offsets) {
  // The room is compacted, if it is due, before it is kept as it is.
  store_.CompactIfDue();
  store_.keep_offsets = true;
  if (touched != nullptr) touched_ = *touched;
  // Deleted elements are kept too, and passed over when compared.
  std::size_t first = 0;
  std::size_t last = 0;
  if (row_of(slot, first, last)) {
    kept_.assign(slot.subfields.begin() + static_cast<std::ptrdiff_t>(first),
                 slot.subfields.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    if (touched_.element >= 0 && static_cast<std::size_t>(touched_.element) >= first &&
        static_cast<std::size_t>(touched_.element) <= last) {
      touched_at_ = static_cast<std::size_t>(touched_.element) - first;
    }
    return;
  }
  kept_.reserve(static_cast<std::size_t>(std::max(slot.subfield_top + 1, 0)));
  for_each_element(slot, [this](int i, const SubfieldElement& element) {
    if (i == touched_.element) touched_at_ = kept_.size();
    kept_.push_back(element);
    return true;
  });
}

ShownSubfields::~ShownSubfields() { store_.keep_offsets = kept_offsets_; }

bool ShownSubfields::SameAs(const FieldSlot& slot) const {
  std::size_t k = 0;
  bool same = true;
  for_each_element(slot, [&](int, const SubfieldElement& element) {
    if (element.Deleted()) return true;
    while (k < kept_.size() && kept_[k].Deleted()) ++k;
    if (k == kept_.size()) {
      same = false;
    } else if (k == touched_at_) {
      same = store_.Code(element) == touched_.code && store_.Text(element) == touched_.text;
    } else {
      same = held_alike(store_, element, kept_[k]);
    }
    ++k;
    return same;
  });
  while (same && k < kept_.size() && kept_[k].Deleted()) ++k;
  return same && k == kept_.size();
}

std::string SlotFieldText(const FieldSlot& slot, const SubfieldStore& store) {
  std::string text;
  AppendSlotFieldText(slot, store, text);
  return text;
}

}  // namespace marc::recordstore
