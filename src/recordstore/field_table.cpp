// The field table: growth of the slot and subfield arrays, the link readers
// and the trace of the links.

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"
#include "util/marc_error.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::kNone;
using recordstore::SubfieldElement;

namespace {

constexpr int kMaxIndex = 32767;

[[noreturn]] void subscript_out_of_range() {
  throw MarcError(kErrSubscriptOutOfRange, "Utf8MarcRecordClass", "Subscript out of range");
}

[[noreturn]] void overflow() { throw MarcError(kErrOverflow, "Utf8MarcRecordClass", "Overflow"); }

}  // namespace

const FieldSlot* Utf8MarcRecordClass::CurrentSlotOrNull() const {
  const int p = field_cursor_.fld_pointer;
  if (p < 0 || p >= table_.field_count) return nullptr;
  return &table_.slots[static_cast<std::size_t>(p)];
}

FieldSlot& Utf8MarcRecordClass::CurrentSlot() {
  const int p = field_cursor_.fld_pointer;
  if (p < 0 || p >= table_.field_count) subscript_out_of_range();
  return table_.slots[static_cast<std::size_t>(p)];
}

const SubfieldElement* Utf8MarcRecordClass::CurrentElementOrNull() const {
  const FieldSlot* slot = CurrentSlotOrNull();
  const int s = subfield_cursor_.sfd_pointer;
  if (slot == nullptr || s < 0 || s > slot->subfield_top ||
      static_cast<std::size_t>(s) >= slot->subfields.size()) {
    return nullptr;
  }
  return &slot->subfields[static_cast<std::size_t>(s)];
}

SubfieldElement* Utf8MarcRecordClass::CurrentElementOrNull() {
  return const_cast<SubfieldElement*>(std::as_const(*this).CurrentElementOrNull());
}

int Utf8MarcRecordClass::FldNextIndex() const {
  if (field_cursor_.fld_pointer == kNone) return kNone;
  const FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) {
    DumpArray("", true);
    return kNone;
  }
  return slot->next_field;
}

int Utf8MarcRecordClass::FldPrevIndex() const {
  if (field_cursor_.fld_pointer == kNone) return kNone;
  const FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) subscript_out_of_range();
  return slot->prev_field;
}

void Utf8MarcRecordClass::EmptyFieldTable() {
  table_.slots.clear();
  table_.field_count = 0;
  table_.first_field = kNone;
  table_.last_field = kNone;
  table_.fld008_index = kNone;
  table_.highest_order_key.clear();
}

int Utf8MarcRecordClass::GrowFieldTable() {
  if (table_.field_count >= kMaxIndex) overflow();
  table_.slots.emplace_back();
  ++table_.field_count;
  return table_.field_count - 1;
}

int Utf8MarcRecordClass::GrowSubfields(FieldSlot& slot) {
  if (slot.subfield_top >= kMaxIndex) overflow();
  const int top = slot.subfield_top + 1;
  if (top > slot.subfield_bound || slot.subfield_bound < 1) {
    if (slot.subfield_bound > kMaxIndex - 5) overflow();
    slot.subfield_bound += 5;
    slot.subfields.resize(static_cast<std::size_t>(slot.subfield_bound) + 1);
  }
  slot.subfield_top = top;
  // A rebuilt field reuses the elements from 0 on: start this one afresh.
  SubfieldElement& element = slot.subfields[static_cast<std::size_t>(top)];
  element.next_subfield = kNone;
  element.prev_subfield = kNone;
  element.deleted = false;
  element.boolean1 = false;
  element.boolean2 = false;
  return top;
}

void Utf8MarcRecordClass::DumpArray(std::string_view sTagList,
                                    bool bIncludeSubfieldDetails) const {
  // A debugging trace; it goes to the standard error stream only when asked
  // for through the environment.
  const bool wanted = std::getenv("MARC_DUMP_ARRAY") != nullptr;
  std::ostringstream lines;
  for (int i = 0; i < table_.field_count; ++i) {
    const FieldSlot& slot = table_.slots[static_cast<std::size_t>(i)];
    if (!sTagList.empty() && sTagList.find(slot.tag) == std::string_view::npos) continue;
    lines << "slot " << i << " tag " << slot.tag << " deleted " << slot.deleted << " prev "
          << slot.prev_field << " next " << slot.next_field << " first " << slot.first_subfield
          << " last " << slot.last_subfield << '\n';
    if (!bIncludeSubfieldDetails) continue;
    for (int j = 0; j <= slot.subfield_top && static_cast<std::size_t>(j) < slot.subfields.size();
         ++j) {
      const SubfieldElement& element = slot.subfields[static_cast<std::size_t>(j)];
      lines << "  element " << j << " order " << element.order_element << " type "
            << element.order_element_type << " prev " << element.prev_subfield << " next "
            << element.next_subfield << '\n';
    }
  }
  if (wanted) std::cerr << lines.str();
}

}  // namespace marc
