// Subfield order kept by the insertions and the shifts: the check of the
// current subfield against its neighbours, the moves it asks for, and the
// results the order checks report.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/order_checks.h"
#include "recordstore/recordstore_internal.h"
#include "recordstore/subfield_order.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::kNone;
using recordstore::SubfieldElement;
using recordstore::ValidSubfieldElement;

namespace {

SubfieldElement& element(FieldSlot& slot, int i) {
  return slot.subfields[static_cast<std::size_t>(i)];
}

using recordstore::NextSubfield;
using recordstore::PrevSubfield;
using recordstore::SetNextSubfield;
using recordstore::SetPrevSubfield;

// Swaps subfield `c` with its predecessor in subfield order; false when it
// has none. Only links change: indices, and so the cursor, stay.
bool swap_with_predecessor(FieldSlot& slot, int c) {
  if (!ValidSubfieldElement(slot, c)) return false;
  const int p = PrevSubfield(slot, c);
  if (!ValidSubfieldElement(slot, p)) return false;
  SetPrevSubfield(slot, c, PrevSubfield(slot, p));
  if (ValidSubfieldElement(slot, PrevSubfield(slot, p)))
    SetNextSubfield(slot, PrevSubfield(slot, p), c);
  else
    slot.first_subfield = c;
  SetNextSubfield(slot, p, NextSubfield(slot, c));
  if (ValidSubfieldElement(slot, NextSubfield(slot, c)))
    SetPrevSubfield(slot, NextSubfield(slot, c), p);
  else
    slot.last_subfield = p;
  SetNextSubfield(slot, c, p);
  SetPrevSubfield(slot, p, c);
  return true;
}

bool swap_with_successor(FieldSlot& slot, int c) {
  if (!ValidSubfieldElement(slot, c)) return false;
  return swap_with_predecessor(slot, NextSubfield(slot, c));
}

// Takes subfield `c` out of subfield order, mending the links around it.
void unlink_subfield(FieldSlot& slot, int c) {
  if (ValidSubfieldElement(slot, PrevSubfield(slot, c)))
    SetNextSubfield(slot, PrevSubfield(slot, c), NextSubfield(slot, c));
  else
    slot.first_subfield = NextSubfield(slot, c);
  if (ValidSubfieldElement(slot, NextSubfield(slot, c)))
    SetPrevSubfield(slot, NextSubfield(slot, c), PrevSubfield(slot, c));
  else
    slot.last_subfield = PrevSubfield(slot, c);
  SetPrevSubfield(slot, c, kNone);
  SetNextSubfield(slot, c, kNone);
}

bool has_title_subfield(const FieldSlot& slot, const recordstore::SubfieldStore& store) {
  if (slot.title_codes == 0) return false;
  for (int i = 0; ValidSubfieldElement(slot, i); ++i)
    if (store.Code(slot.subfields[static_cast<std::size_t>(i)]) == "t") return true;
  return false;
}

// The subfields of a field in subfield order, into `order`; an empty list
// for links that run outside the array or in a circle.
void linked_subfields(const FieldSlot& slot, std::vector<int>& order) {
  order.clear();
  for (int i = slot.first_subfield; i != kNone; i = NextSubfield(slot, i)) {
    if (!ValidSubfieldElement(slot, i) || order.size() > static_cast<std::size_t>(slot.subfield_top)) {
      order.clear();
      return;
    }
    order.push_back(i);
  }
}

// Whether two subfield elements of a field are held alike: both deleted or
// neither, with the same code and the same text.
bool held_alike(const SubfieldElement& a, const SubfieldElement& b, const recordstore::SubfieldStore& store) {
  return a.Deleted() == b.Deleted() && store.Code(a) == store.Code(b) && store.Text(a) == store.Text(b);
}

// What a walk from a moved subfield back to a neighbour it had found
// between the two.
enum class Passed { kAlike, kDiffers, kNotMet };

// Walks from subfield `moved` towards the field's end (`after`) or its
// start to subfield `stop` (kNone: past the last or the first): whether
// every subfield between the two is held alike with `moved`, or the walk
// ended before it met `stop`.
Passed passed_alike(const FieldSlot& slot, const recordstore::SubfieldStore& store, int moved, int stop,
                    bool after) {
  const SubfieldElement& mover = slot.subfields[static_cast<std::size_t>(moved)];
  bool alike = true;
  std::size_t steps = 0;
  for (int i = after ? NextSubfield(slot, moved) : PrevSubfield(slot, moved); i != stop;
       i = after ? NextSubfield(slot, i) : PrevSubfield(slot, i)) {
    if (!ValidSubfieldElement(slot, i) || ++steps > slot.subfields.size()) return Passed::kNotMet;
    alike = alike && held_alike(mover, slot.subfields[static_cast<std::size_t>(i)], store);
  }
  return alike ? Passed::kAlike : Passed::kDiffers;
}

}  // namespace

int Utf8MarcRecordClass::SfdOrderCheck() {
  if (state_.options.ignore_sfd_order) return 0;
  const FieldSlot* slot = CurrentSlotOrNull();
  const SubfieldElement* current = CurrentElementOrNull();
  if (slot == nullptr || current == nullptr) return 0;
  const auto code_at = [this, slot](int i) -> std::optional<std::string_view> {
    if (!ValidSubfieldElement(*slot, i)) return std::nullopt;
    return subfield_store_.Code(slot->subfields[static_cast<std::size_t>(i)]);
  };
  const int me = subfield_cursor_.sfd_pointer;
  const std::optional<std::string_view> predecessor = code_at(PrevSubfield(*slot, me));
  const std::optional<std::string_view> successor = code_at(NextSubfield(*slot, me));
  if (!predecessor && !successor) return 0;
  const recordstore::SfdOrderEntry& entry = CurrentSfdOrder();
  bool title = false;
  // Only a repeated code changes its group after a title subfield, so only
  // then are the subfields before it looked at.
  const std::string_view code = subfield_store_.Code(*current);
  if (recordstore::IsRepeatedSfdOrderCode(entry, code)) {
    title = TitleSubfieldBefore(*slot, subfield_cursor_.sfd_pointer, false);
    subfield_cursor_.before_first_subfield = false;
    subfield_cursor_.after_last_subfield = false;
  }
  return recordstore::SfdOrderCheck(entry, code, predecessor, successor, title);
}

void Utf8MarcRecordClass::NoteSubfieldOrder(std::string_view code, std::string_view tag,
                                            bool moved, bool trim_list) {
  if (!recordstore::IsReportedSubfieldCode(code)) return;
  (moved ? state_.sfd_order_changed : state_.subfields_out_of_order) = true;
  recordstore::AddTagToSfdsOutOfOrder(state_.flds_with_sfds_out_of_order, tag, trim_list);
}

void Utf8MarcRecordClass::KeepInsertedSubfieldInOrder(bool after) {
  // A field being split is put in order once, when all its subfields are in.
  if (defer_subfield_order_) return;
  FieldSlot& slot = CurrentSlot();
  const int me = subfield_cursor_.sfd_pointer;
  if (!ValidSubfieldElement(slot, me)) return;
  // Shifts change links only, so the slot and its elements stay put.
  const std::string_view code = subfield_store_.Code(element(slot, me));
  const std::string_view tag = slot.tag;
  // Most subfields come in order behind the last one: their group follows
  // their predecessor's, or is the same group and leaves its codes free.
  if (!state_.options.ignore_sfd_order) {
    const int prev = PrevSubfield(slot, me);
    const recordstore::SfdOrderEntry& entry = CurrentSfdOrder();
    if (NextSubfield(slot, me) == kNone && ValidSubfieldElement(slot, prev) &&
        !recordstore::IsRepeatedSfdOrderCode(entry, code)) {
      const std::size_t own = recordstore::SfdOrderElementOf(entry, code);
      const std::size_t before =
          recordstore::SfdOrderElementOf(entry, subfield_store_.Code(element(slot, prev)));
      const int type = entry.elements.empty() ? recordstore::kFreeGroup : entry.elements[own].type;
      if (before < own || (before == own && (own == 0 || (type != recordstore::kOrderedGroup &&
                                                          type != recordstore::kLedGroup))))
        return;
    }
  }
  // Unless a title subfield can change the group of the subfield's code, the
  // order is that of the order keys: the subfield moves straight to the far
  // end of the neighbours that belong on its other side, which is where the
  // moves one place at a time below would take it.
  if (!state_.options.ignore_sfd_order && state_.test_subfield_order && !state_.make_no_change &&
      (!recordstore::IsRepeatedSfdOrderCode(CurrentSfdOrder(), code) || !has_title_subfield(slot, subfield_store_))) {
    PlaceInsertedByKey(after);
    return;
  }
  // Every move takes the subfield at least one place. Patterns whose checks
  // disagree could send it back and forth for ever; after as many moves as
  // the field has subfields it stays where it stands, reported out of order.
  const int most_moves = slot.subfield_top + 1;
  for (int moves = 0;; ++moves) {
    const int result = SfdOrderCheck();
    if (result == 0) return;
    if ((result < 0 ? PrevSubfield(slot, me) : NextSubfield(slot, me)) == kNone) return;
    const bool trim_list = after && result < 0;
    if (moves >= most_moves || !state_.test_subfield_order || state_.make_no_change) {
      NoteSubfieldOrder(code, tag, false, trim_list);
      return;
    }
    if (result < 0) {
      SfdShift(true);
      NoteSubfieldOrder(code, tag, true, trim_list);
    } else {
      NoteSubfieldOrder(code, tag, true, trim_list);
      SfdShift(false);
    }
  }
}

void Utf8MarcRecordClass::PlaceInsertedByKey(bool after) {
  FieldSlot& slot = CurrentSlot();
  const int me = subfield_cursor_.sfd_pointer;
  const recordstore::SfdOrderEntry& entry = CurrentSfdOrder();
  const std::string_view code = subfield_store_.Code(element(slot, me));
  const std::uint64_t own = recordstore::SfdOrderKey(entry, code);
  const auto key_of = [&](int i) {
    return recordstore::SfdOrderKey(entry, subfield_store_.Code(element(slot, i)));
  };
  const auto prev_of = [&](int i) { return PrevSubfield(slot, i); };
  const auto next_of = [&](int i) { return NextSubfield(slot, i); };
  if (const int p = prev_of(me); ValidSubfieldElement(slot, p) && key_of(p) > own) {
    int stop = p;
    while (ValidSubfieldElement(slot, prev_of(stop)) && key_of(prev_of(stop)) > own) stop = prev_of(stop);
    unlink_subfield(slot, me);
    recordstore::LinkSubfieldBefore(slot, me, stop);
    NoteSubfieldOrder(code, slot.tag, true, after);
    return;
  }
  if (const int n = next_of(me); ValidSubfieldElement(slot, n) && key_of(n) < own) {
    int stop = n;
    while (ValidSubfieldElement(slot, next_of(stop)) && key_of(next_of(stop)) < own) stop = next_of(stop);
    unlink_subfield(slot, me);
    recordstore::LinkSubfieldAfter(slot, me, stop);
    NoteSubfieldOrder(code, slot.tag, true, false);
  }
}

void Utf8MarcRecordClass::PutSplitSubfieldsInOrder() {
  FieldSlot& slot = CurrentSlot();
  // A field as a read files it stands in a row, its elements 0 to the top:
  // their order needs no list of them.
  const bool row = !slot.subfield_links_kept && slot.first_subfield == 0 &&
                   slot.subfield_row_last == slot.subfield_top &&
                   slot.last_subfield == slot.subfield_top &&
                   static_cast<std::size_t>(slot.subfield_top) < slot.subfields.size();
  std::vector<int>& added = order_scratch_;
  if (row) {
    added.clear();
  } else {
    linked_subfields(slot, added);
  }
  const std::size_t count = row ? static_cast<std::size_t>(slot.subfield_top + 1) : added.size();
  const auto added_at = [row, &added](std::size_t k) { return row ? static_cast<int>(k) : added[k]; };
  if (count < 2) return;
  const recordstore::SfdOrderEntry& entry = CurrentSfdOrder();
  bool repeated = false;
  bool title = false;
  bool sorted = true;
  // A row of few subfields, each code of one octet keyed in the entry's
  // index, is sorted by the keys as the index holds them (see
  // KeepRowInKeyOrder).
  std::array<std::uint32_t, kFewRowSubfields> few_keys;
  bool few = row && count <= kFewRowSubfields;
  // The first subfield behind a greater key whose code is reported; `count`
  // for none.
  std::size_t reported = count;
  std::uint64_t greatest = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::string_view code = subfield_store_.Code(element(slot, added_at(k)));
    repeated = repeated || recordstore::IsRepeatedSfdOrderCode(entry, code);
    title = title || code == "t";
    if (few) {
      const std::uint16_t packed =
          code.size() == 1 ? entry.codes[static_cast<unsigned char>(code.front())].key : recordstore::kNoSfdOrderKey;
      few = packed != recordstore::kNoSfdOrderKey;
      few_keys[k] = static_cast<std::uint32_t>(packed) << 16 | static_cast<std::uint32_t>(k);
    }
    const std::uint64_t key = recordstore::SfdOrderKey(entry, code);
    if (key < greatest) {
      sorted = false;
      if (reported == count && recordstore::IsReportedSubfieldCode(code)) reported = k;
    }
    greatest = std::max(greatest, key);
  }
  if (repeated && title) {
    // A title subfield may change the group of a repeated code as the
    // subfields come in: each is put in order as it would have been at once.
    // The subfields still to come are out of reach, as they were then.
    if (row) linked_subfields(slot, added);
    const int top = slot.subfield_top;
    bool in_index_order = true;
    for (std::size_t k = 0; k < added.size(); ++k) in_index_order = in_index_order && added[k] == static_cast<int>(k);
    slot.first_subfield = kNone;
    slot.last_subfield = kNone;
    for (const int i : added) {
      if (in_index_order) slot.subfield_top = i;
      SetPrevSubfield(slot, i, slot.last_subfield);
      SetNextSubfield(slot, i, kNone);
      if (slot.last_subfield == kNone)
        slot.first_subfield = i;
      else
        SetNextSubfield(slot, slot.last_subfield, i);
      slot.last_subfield = i;
      if (i == added.front()) continue;
      SetSfdPointer(i);
      KeepInsertedSubfieldInOrder(true);
    }
    slot.subfield_top = top;
    return;
  }
  // Subfields that came in order stay where they are.
  if (sorted) return;
  // Each subfield coming in behind the others would move in front of every
  // one with a greater key: a stable sort by key, and a report for each
  // subfield that comes after a greater key; the reports after the first
  // name the same tag again, which changes nothing. Equal keys keep the
  // order they came in by their place in it.
  if (reported < count) {
    NoteSubfieldOrder(subfield_store_.Code(element(slot, added_at(reported))), slot.tag, true, true);
  }
  // A field read keeps its order as a list of its elements, sorted in room
  // kept from field to field; another has its links set.
  if (row && few) {
    KeepRowInKeyOrder(slot, std::span<std::uint32_t>(few_keys.data(), count));
    return;
  }
  if (row) {
    std::vector<std::uint16_t>& list = order_list_scratch_;
    list.clear();
    list.reserve(count);
    for (std::size_t k = 0; k < count; ++k) list.push_back(static_cast<std::uint16_t>(k));
    const auto key_of = [this, &slot, &entry](int i) {
      return recordstore::SfdOrderKey(entry, subfield_store_.Code(element(slot, i)));
    };
    std::sort(list.begin(), list.end(), [&key_of](std::uint16_t a, std::uint16_t b) {
      const std::uint64_t key_a = key_of(a);
      const std::uint64_t key_b = key_of(b);
      return key_a != key_b ? key_a < key_b : a < b;
    });
    recordstore::SubfieldLinks::KeepList(slot, list);
    return;
  }
  std::vector<std::pair<std::uint64_t, int>>& keyed = keyed_scratch_;
  keyed.clear();
  for (std::size_t k = 0; k < count; ++k) {
    const std::string_view code = subfield_store_.Code(element(slot, added[k]));
    keyed.emplace_back(recordstore::SfdOrderKey(entry, code), static_cast<int>(k));
  }
  std::sort(keyed.begin(), keyed.end());
  int previous = kNone;
  for (const auto& [key, k] : keyed) {
    const int i = added[static_cast<std::size_t>(k)];
    SetPrevSubfield(slot, i, previous);
    SetNextSubfield(slot, i, kNone);
    if (previous == kNone)
      slot.first_subfield = i;
    else
      SetNextSubfield(slot, previous, i);
    previous = i;
  }
  slot.last_subfield = previous;
}

void Utf8MarcRecordClass::KeepRowInKeyOrder(FieldSlot& slot, std::span<std::uint32_t> keys) {
  // The keys as the index holds them sort as the keys they stand for; each
  // with its element below it, sorted as numbers they give the order at
  // once, stable.
  std::sort(keys.begin(), keys.end());
  std::vector<std::uint16_t>& list = order_list_scratch_;
  list.resize(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) list[k] = static_cast<std::uint16_t>(keys[k] & 0xFFFF);
  recordstore::SubfieldLinks::KeepList(slot, list);
}

void Utf8MarcRecordClass::PutReadRowInOrder(FieldSlot& slot, const recordstore::SfdOrderEntry& entry) {
  // What PutSplitSubfieldsInOrder finds of such a row, each code's key
  // asked of the index once: no title rule to follow, keys that fall, and
  // the first subfield behind a greater key whose code is reported.
  const auto count = static_cast<std::size_t>(slot.subfield_top + 1);
  if (count > kFewRowSubfields) {
    PutSplitSubfieldsInOrder();
    return;
  }
  std::array<std::uint32_t, kFewRowSubfields> keys;
  const SubfieldElement* reported = nullptr;
  std::uint16_t greatest = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const SubfieldElement& e = slot.subfields[k];
    const std::uint16_t key = entry.codes[static_cast<unsigned char>(subfield_store_.Code(e).front())].key;
    if (key < greatest && reported == nullptr && recordstore::IsReportedSubfieldCode(subfield_store_.Code(e)))
      reported = &e;
    greatest = std::max(greatest, key);
    keys[k] = static_cast<std::uint32_t>(key) << 16 | static_cast<std::uint32_t>(k);
  }
  if (reported != nullptr) NoteSubfieldOrder(subfield_store_.Code(*reported), slot.tag, true, true);
  KeepRowInKeyOrder(slot, std::span<std::uint32_t>(keys.data(), count));
}

void Utf8MarcRecordClass::SfdShiftLeft() {
  MakeEdit(recordstore::kUnchangedField, [this] { return ShiftChangesSubfieldOrder(true); });
}

void Utf8MarcRecordClass::SfdShiftRight() {
  MakeEdit(recordstore::kUnchangedField, [this] { return ShiftChangesSubfieldOrder(false); });
}

bool Utf8MarcRecordClass::ShiftChangesSubfieldOrder(bool towards_start) {
  const FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) return false;
  // Every move of a shift takes the current subfield one place, past one
  // neighbour; the others keep their order. The subfields it ends up past
  // stand between it and the neighbour it had on the side it left. A shift
  // that the subfield order sends back passes none, and one past subfields
  // held alike with it (so each alike with the next) leaves the field as
  // it was: it is judged from those alone, not from the whole field.
  const int moved = subfield_cursor_.sfd_pointer;
  const int predecessor = ValidSubfieldElement(*slot, moved) ? PrevSubfield(*slot, moved) : kNone;
  const int successor = ValidSubfieldElement(*slot, moved) ? NextSubfield(*slot, moved) : kNone;
  // Shifts change links only: the slot stays where it is.
  if (!SfdShift(towards_start)) return false;
  Passed passed = passed_alike(*slot, subfield_store_, moved, towards_start ? successor : predecessor, towards_start);
  // Had the subfield order taken it the other way, it would have passed
  // those between its old neighbour on the other side and it.
  if (passed == Passed::kNotMet) {
    passed = passed_alike(*slot, subfield_store_, moved, towards_start ? predecessor : successor, !towards_start);
  }
  return passed != Passed::kAlike;
}

bool Utf8MarcRecordClass::SfdShift(bool towards_start) {
  if (CurrentSlotOrNull() == nullptr) return false;
  FieldSlot& slot = CurrentSlot();
  const int c = subfield_cursor_.sfd_pointer;
  if (!(towards_start ? swap_with_predecessor(slot, c) : swap_with_successor(slot, c))) return false;
  // A nested shift makes its one move; the outer one checks.
  if (state_.sfd_shift_in_progress) {
    state_.sfd_shift_in_progress = false;
    return true;
  }
  const int onward = towards_start ? -1 : 1;
  const int most_moves = slot.subfield_top + 1;
  for (int moves = 0; moves < most_moves; ++moves) {
    const int result = SfdOrderCheck();
    if (result == 0) return true;
    const bool has_neighbour = (result < 0 ? PrevSubfield(slot, c) : NextSubfield(slot, c)) != kNone;
    if (!has_neighbour) return true;
    state_.sfd_shift_in_progress = true;
    SfdShift(result < 0);
    state_.sfd_shift_in_progress = false;
    // A check that sends it back ends the shift after that one move.
    if (result != onward) return true;
  }
  return true;
}

}  // namespace marc

namespace marc::recordstore {

void SubfieldLinks::KeepList(FieldSlot& slot, std::span<const std::uint16_t> order) {
  std::vector<std::int8_t>& list = slot.subfield_order_list;
  // Elements 0 to 127 step by one octet each; a field of more may take
  // long steps, counted first.
  std::size_t size = order.size();
  int before = 0;
  const bool counted = slot.subfield_top >= kShortStepElements;
  if (counted) {
    size = 0;
    for (const std::uint16_t element : order) {
      const int step = element - before;
      size += step < -127 || step > 127 ? kLongStepSize : 1;
      before = element;
    }
  }
  // Sized once and written in place: the steps fill it exactly.
  list.clear();
  list.resize(size);
  std::int8_t* at = list.data();
  before = 0;
  for (const std::uint16_t element : order) {
    const int step = element - before;
    if (step < -127 || step > 127) {
      if (!counted) {
        // Only an element past the field's top gives a long step here:
        // room is made for it rather than written past the list.
        const auto done = static_cast<std::size_t>(at - list.data());
        list.resize(list.size() + kLongStepSize - 1);
        at = list.data() + done;
      }
      const auto octets = static_cast<std::uint16_t>(step);
      at[0] = kLongStep;
      at[1] = static_cast<std::int8_t>(octets & 0xFF);
      at[2] = static_cast<std::int8_t>(octets >> 8);
      at[3] = kLongStep;
      at += kLongStepSize;
    } else {
      *at++ = static_cast<std::int8_t>(step);
    }
    before = element;
  }
  Hint(slot, order.empty() ? 0 : order.front(), 0);
  slot.subfield_order_listed = !order.empty();
  slot.subfield_links_kept = slot.subfield_order_listed;
  slot.subfield_links.clear();
  slot.subfield_row_last = kNone;
  slot.first_subfield = slot.subfield_order_listed ? order.front() : kNone;
  slot.last_subfield = slot.subfield_order_listed ? order.back() : kNone;
}

}  // namespace marc::recordstore
