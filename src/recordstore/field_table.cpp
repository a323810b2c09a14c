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

void Utf8MarcRecordClass::SlotOutOfRange() { subscript_out_of_range(); }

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
  // The slots stay allocated for the next record; a slot taken again is
  // started afresh by GrowFieldTable.
  ForgetWalkElement();
  table_.field_count = 0;
  table_.first_field = kNone;
  table_.last_field = kNone;
  table_.fld008_index = kNone;
  table_.highest_order_key.clear();
  table_.reusable_from = 0;
  ++table_.order_changes;
  subfield_store_.Empty();
  // The notes a read keeps are numbers in the store just emptied.
  read_notes_ready_ = 0;
}

bool Utf8MarcRecordClass::FieldTableFull() const { return table_.field_count >= kMaxIndex; }

int Utf8MarcRecordClass::GrowFieldTable() {
  ++table_.slots_taken;
  FieldSlot& slot = table_.field_count < kMaxIndex ? TakeFieldSlot() : TakeSlotOfACopy();
  slot.tag.clear();
  slot.indicators.clear();
  slot.order_key.clear();
  slot.linkage_key.clear();
  return static_cast<int>(&slot - table_.slots.data());
}

[[gnu::noinline]] FieldSlot& Utf8MarcRecordClass::TakeSlotOfACopy() {
  // Where the table is full, moves leave no copy (see FileCurrentFieldAgain):
  // the copies left before, out of record order, only dwindle, and are
  // looked for from the last slot taken on.
  int n = table_.reusable_from;
  while (n < table_.field_count && !table_.slots[static_cast<std::size_t>(n)].moved_away) ++n;
  if (n >= table_.field_count) {
    --table_.slots_taken;
    overflow();
  }
  table_.reusable_from = n + 1;
  // A copy given the 008's tag (rebuilt where it stands) names the 008 no
  // longer once its slot holds another field.
  if (table_.fld008_index == n) table_.fld008_index = kNone;
  // A selection due for the copy that stood here is made with its tag.
  if (sfd_order_due_field_ == n) SelectDueSfdOrder();
  ForgetWalkElement();
  return recordstore::StartSlotAfresh(table_.slots[static_cast<std::size_t>(n)]);
}

[[gnu::noinline]] FieldSlot& Utf8MarcRecordClass::TakeFieldSlotTheLongWay() {
  if (table_.field_count >= kMaxIndex) overflow();
  const auto n = static_cast<std::size_t>(table_.field_count);
  if (n >= table_.slots.size()) {
    ForgetWalkElement();
    ++table_.field_count;
    return table_.slots.emplace_back();
  }
  // A selection due for the field that stood here is made with its tag.
  if (sfd_order_due_field_ == table_.field_count) SelectDueSfdOrder();
  ++table_.field_count;
  return recordstore::StartSlotAfresh(table_.slots[n]);
}

void Utf8MarcRecordClass::WidenSubfields(FieldSlot& slot) {
  if (slot.subfield_top >= kMaxIndex) overflow();
  if (slot.subfield_bound > kMaxIndex - 5) overflow();
  slot.subfield_bound += 5;
  const auto wanted = static_cast<std::size_t>(slot.subfield_bound) + 1;
  if (slot.subfields.size() < wanted) {
    ForgetWalkElement();
    slot.subfields.resize(wanted);
  }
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
      lines << "  element " << j << " order " << recordstore::SubfieldOrderElement(slot, j) << " type "
            << recordstore::SubfieldOrderType(slot, j) << " prev " << recordstore::PrevSubfield(slot, j)
            << " next " << recordstore::NextSubfield(slot, j) << '\n';
    }
  }
  if (wanted) std::cerr << lines.str();
}

}  // namespace marc
