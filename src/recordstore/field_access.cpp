// Reading and changing the current field: tag, indicators, text, flags,
// deletion, and its place among neighbours with the same order key.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"
#include "util/marc_error.h"
#include "util/yield.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::kNone;
using recordstore::kSubfieldDelimiter;
using recordstore::SubfieldElement;

namespace {

[[noreturn]] void subscript_out_of_range() {
  throw MarcError(kErrSubscriptOutOfRange, "Utf8MarcRecordClass", "Subscript out of range");
}

std::string char_at(std::string_view text, std::size_t i) {
  return i < text.size() ? std::string(1, text[i]) : std::string();
}

// `out` becomes the text FldText gives for `slot` ("" for no slot), in the
// room `out` has already.
void assign_field_text(const FieldSlot* slot, const recordstore::SubfieldStore& store,
                       std::string& out) {
  out.clear();
  if (slot == nullptr) return;
  if (recordstore::IsControlTag(slot->tag)) {
    const auto first = static_cast<std::size_t>(slot->first_subfield);
    if (first < slot->subfields.size()) out.assign(store.Text(slot->subfields[first]));
    return;
  }
  recordstore::AppendSlotFieldText(*slot, store, out);
}

}  // namespace

void Utf8MarcRecordClass::NoteRefusedFieldLength(std::string_view tag, std::size_t length) {
  refused_edit_reason_ = recordstore::FieldLengthProblem(tag, length, CharacterSetOut());
}

void Utf8MarcRecordClass::NoteRefusedTag(std::string_view tag) {
  refused_edit_reason_ = recordstore::FieldTagProblem(tag);
}

void Utf8MarcRecordClass::NoteRefusedIndicators(std::string_view indicators) {
  // The two the field would hold, blanks for those not given.
  std::string two(indicators.substr(0, 2));
  two.resize(2, ' ');
  refused_edit_reason_ = recordstore::IndicatorsProblem(two);
}

void Utf8MarcRecordClass::EndEdit(bool taken, std::string_view prefix) {
  // Only a refused edit's reason goes: that of a write or a read stays
  // until the next write or read.
  if (taken) {
    if (recordstore::IsRefusedEditMessage(state_.is_marc_message)) state_.is_marc_message.clear();
  } else if (!refused_edit_reason_.empty()) {
    state_.is_marc_message.assign(prefix).append(refused_edit_reason_);
  }
}

void Utf8MarcRecordClass::SetFldTag(std::string_view vNewValue) {
  MakeEdit(recordstore::kUnchangedField, [&] {
    return CurrentSlotOrNull() != nullptr &&
           RebuildCurrentField(vNewValue, FldInd(), FldText(), nullptr, true) == Rebuilt::kChanged;
  });
}

void Utf8MarcRecordClass::SetFldInd(std::string_view vNewValue) {
  MakeEdit(recordstore::kUnchangedField, [&] {
    const FieldSlot* slot = CurrentSlotOrNull();
    return slot != nullptr && RebuildCurrentField(FldTag(), slot->is_control ? std::string_view() : vNewValue,
                                                  FldText(), nullptr, true) == Rebuilt::kChanged;
  });
}

std::string Utf8MarcRecordClass::FldInd1() const {
  const FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr || slot->is_control) return {};
  return char_at(slot->indicators, 0);
}

std::string Utf8MarcRecordClass::FldInd2() const {
  const FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr || slot->is_control) return {};
  return char_at(slot->indicators, 1);
}

void Utf8MarcRecordClass::SetFldInd1(std::string_view vNewValue) {
  MakeEdit(recordstore::kUnchangedField, [&] {
    const FieldSlot* slot = CurrentSlotOrNull();
    if (slot == nullptr) return false;
    if (slot->is_control) return RebuildCurrentField(FldTag(), "", FldText(), nullptr, true) == Rebuilt::kChanged;
    const std::string indicators =
        (vNewValue.empty() ? std::string(" ") : std::string(1, vNewValue.front())) +
        char_at(FldInd(), 1);
    return RebuildCurrentField(FldTag(), indicators, FldText(), nullptr, true) == Rebuilt::kChanged;
  });
}

void Utf8MarcRecordClass::SetFldInd2(std::string_view vNewValue) {
  MakeEdit(recordstore::kUnchangedField, [&] {
    const FieldSlot* slot = CurrentSlotOrNull();
    if (slot == nullptr) return false;
    if (slot->is_control) return RebuildCurrentField(FldTag(), "", FldText(), nullptr, true) == Rebuilt::kChanged;
    std::string indicators = char_at(FldInd(), 0);
    indicators.push_back(vNewValue.empty() ? ' ' : vNewValue.front());
    return RebuildCurrentField(FldTag(), indicators, FldText(), nullptr, true) == Rebuilt::kChanged;
  });
}

std::string Utf8MarcRecordClass::DataFieldText(const FieldSlot& slot) const {
  return recordstore::SlotFieldText(slot, subfield_store_);
}

void Utf8MarcRecordClass::SetFldText(std::string_view vNewValue) {
  MakeEdit(recordstore::kUnchangedField, [&] { return StoreFldText(vNewValue, true) == Rebuilt::kChanged; });
}

Utf8MarcRecordClass::Rebuilt Utf8MarcRecordClass::StoreFldText(std::string_view text, bool judge) {
  const FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) return Rebuilt::kRefused;
  if (!text.empty()) {
    std::string stored(text);
    if (stored.front() != kSubfieldDelimiter && !recordstore::IsControlTag(slot->tag)) {
      stored.insert(0, "\x1F" "a");
    }
    return RebuildCurrentField(FldTag(), FldInd(), stored, nullptr, judge);
  }
  bool deleted = false;
  SfdMoveFirst();
  do {
    deleted = DeleteSubfield(true) || deleted;
  } while (SfdMoveNext());
  return deleted ? Rebuilt::kChanged : Rebuilt::kUnchanged;
}

std::string Utf8MarcRecordClass::FldTextWithOnlyCertainSubfields(
    std::string_view sSubfieldsToInclude, std::string_view sSubfieldsToExclude) const {
  const FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) return {};
  if (recordstore::IsControlTag(slot->tag)) return recordstore::SlotFieldText(*slot, subfield_store_);
  const std::string_view include = sSubfieldsToInclude.empty()
                                       ? std::string_view("0123456789abcdefghijklmnopqrstuvwxyz")
                                       : sSubfieldsToInclude;
  std::string text;
  std::size_t steps = 0;
  for (int i = slot->first_subfield; i != kNone; ++steps) {
    if (i < 0 || static_cast<std::size_t>(i) >= slot->subfields.size() ||
        steps > slot->subfields.size()) {
      subscript_out_of_range();
    }
    const SubfieldElement& element = slot->subfields[static_cast<std::size_t>(i)];
    const std::string_view code = subfield_store_.Code(element);
    if (!element.Deleted() && include.find(code) != std::string_view::npos &&
        sSubfieldsToExclude.find(code) == std::string_view::npos) {
      text.push_back(kSubfieldDelimiter);
      text.append(code);
      text.append(subfield_store_.Text(element));
    }
    i = recordstore::NextSubfield(*slot, i);
  }
  return text;
}

void Utf8MarcRecordClass::FldGetInfo(std::string& sTag, std::string& sIndicators,
                                     std::string& sField) const {
  sTag = FldTag();
  sIndicators = FldInd();
  assign_field_text(CurrentSlotOrNull(), subfield_store_, sField);
}

void Utf8MarcRecordClass::FldLoadInfo(std::string& sTag, std::string& sIndicators,
                                      std::string& sField) const {
  FldGetInfo(sTag, sIndicators, sField);
}

bool Utf8MarcRecordClass::FldChanged() const {
  const FieldSlot* slot = CurrentSlotOrNull();
  return slot != nullptr && slot->changed;
}

void Utf8MarcRecordClass::SetFldChanged(bool vNewValue) {
  if (CurrentSlotOrNull() != nullptr) CurrentSlot().changed = vNewValue;
}

bool Utf8MarcRecordClass::FldBoolean1() const {
  const FieldSlot* slot = CurrentSlotOrNull();
  return slot != nullptr && slot->boolean1;
}

void Utf8MarcRecordClass::SetFldBoolean1(bool vNewValue) {
  if (CurrentSlotOrNull() != nullptr) CurrentSlot().boolean1 = vNewValue;
}

bool Utf8MarcRecordClass::FldBoolean2() const {
  const FieldSlot* slot = CurrentSlotOrNull();
  return slot != nullptr && slot->boolean2;
}

void Utf8MarcRecordClass::SetFldBoolean2(bool vNewValue) {
  if (CurrentSlotOrNull() != nullptr) CurrentSlot().boolean2 = vNewValue;
}

bool Utf8MarcRecordClass::FldDeleted() const {
  const FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) subscript_out_of_range();
  return slot->deleted;
}

void Utf8MarcRecordClass::FldDelete() {
  MakeEdit(recordstore::kUnchangedField, [this] { return DeleteCurrentField(); });
}

bool Utf8MarcRecordClass::DeleteCurrentField() {
  if (CurrentSlotOrNull() == nullptr) return false;
  FieldSlot& slot = CurrentSlot();
  const bool was_deleted = slot.deleted;
  slot.deleted = true;
  ++table_.order_changes;
  return !was_deleted;
}

void Utf8MarcRecordClass::FldUndelete() {
  MakeEdit(recordstore::kUnchangedField, [this] {
    if (CurrentSlotOrNull() == nullptr) return false;
    FieldSlot& slot = CurrentSlot();
    // A copy a move left, outside record order, is no field of the record.
    if (!slot.deleted || slot.moved_away) return false;
    // An 008 with text comes back as the record's 008; one without is not
    // written, and is none.
    const int n = field_cursor_.fld_pointer;
    if (recordstore::TagIs(slot.tag, "008") && ControlFieldHasText(n) && !Make008TheRecords(n)) return false;
    slot.deleted = false;
    ++table_.order_changes;
    return true;
  });
}

void Utf8MarcRecordClass::FldChange(std::string_view sTag, std::string_view sIndicators,
                                    std::string_view sField) {
  MakeEdit(recordstore::kUnchangedField, [&] {
    return CurrentSlotOrNull() != nullptr &&
           RebuildCurrentField(sTag, sIndicators, sField, nullptr, true) == Rebuilt::kChanged;
  });
}

void Utf8MarcRecordClass::FldReset(std::string_view sTag, std::string_view sIndicators,
                                   std::string_view sField) {
  if (CurrentSlotOrNull() == nullptr) subscript_out_of_range();
  MakeEdit(recordstore::kUnchangedField,
           [&] { return RebuildCurrentField(sTag, sIndicators, sField, nullptr, true) == Rebuilt::kChanged; });
}

void Utf8MarcRecordClass::FldChangedClearAll() { ClearChangedFlags(true); }

void Utf8MarcRecordClass::ClearChangedFlags(bool yield_per_field) {
  // Goes down the links rather than moving the cursor field by field, which
  // would select each field's subfield order on the way. The yields are
  // those of that walk: each pass over the deleted fields at the front
  // yields once a field, and once more when it starts from before the first
  // field (that step lands on the first field again); every later field
  // yields once.
  const int pointer = field_cursor_.fld_pointer;
  if (!yield_per_field) {
    // Without the yields only the fields the walk clears and the field it
    // ends on count. The record order links every slot below the field
    // count, and only those, once each, and ends at the last field: one pass
    // over the slots clears the same fields.
    const auto count = static_cast<std::size_t>(std::max(table_.field_count, 0));
    FieldSlot* const slots = table_.slots.data();
    const auto clear = [](FieldSlot& slot) { slot.changed &= slot.deleted; };
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
      clear(slots[i]);
      clear(slots[i + 1]);
      clear(slots[i + 2]);
      clear(slots[i + 3]);
    }
    for (; i < count; ++i) clear(slots[i]);
    // The cursor put back on a field sets every part of it that the walk's
    // end on the last field set, but the marks.
    if (pointer >= 0 && pointer < table_.field_count) {
      ClearFieldMarks();
    } else {
      LeaveFieldWalkAt(table_.last_field);
    }
    SetFldPointer(pointer);
    return;
  }
  const bool from_before_first = field_cursor_.before_first_field;
  const auto slot_at = [this](int f) -> FieldSlot& {
    return table_.slots[static_cast<std::size_t>(f)];
  };
  const auto yield = [yield_per_field] {
    if (yield_per_field) util::YieldToEvents();
  };
  int last = kNone;
  int top = table_.first_field;
  for (; top != kNone && slot_at(top).deleted; top = slot_at(top).next_field) {
    last = top;
    yield();
  }
  const bool deleted_front = top != table_.first_field;
  if (deleted_front && from_before_first) yield();
  if (top != kNone) {
    for (int f = table_.first_field; f != top; f = slot_at(f).next_field) {
      yield();
    }
    if (deleted_front) yield();
    for (int f = top; f != kNone; f = slot_at(f).next_field) {
      FieldSlot& slot = slot_at(f);
      if (!slot.deleted) slot.changed = false;
      last = f;
      yield();
    }
  }
  LeaveFieldWalkAt(last);
  SetFldPointer(pointer);
}

void Utf8MarcRecordClass::LeaveFieldWalkAt(int last) {
  if (last != kNone) SetFldPointer(last);
  SetFldPointer(kNone);
  ClearFieldMarks();
}

void Utf8MarcRecordClass::FldShiftUp() {
  MakeEdit(recordstore::kUnchangedField, [this] { return ShiftCurrentFieldUp(); });
}

bool Utf8MarcRecordClass::ShiftCurrentFieldUp() {
  // A copy a move left stands outside record order: it has no neighbour to
  // change places with.
  const FieldSlot* current = CurrentSlotOrNull();
  if (current == nullptr || current->moved_away || current->prev_field == kNone) return false;
  const int a = field_cursor_.fld_pointer;
  const int b = current->prev_field;
  FieldSlot& slot_a = table_.slots[static_cast<std::size_t>(a)];
  FieldSlot& slot_b = table_.slots[static_cast<std::size_t>(b)];
  if (slot_a.order_key != slot_b.order_key) return false;
  ++table_.order_changes;
  const int p = slot_b.prev_field;
  const int n = slot_a.next_field;
  if (p == kNone) {
    table_.first_field = a;
  } else {
    table_.slots[static_cast<std::size_t>(p)].next_field = a;
  }
  if (n == kNone) {
    table_.last_field = b;
  } else {
    table_.slots[static_cast<std::size_t>(n)].prev_field = b;
  }
  slot_b.next_field = n;
  slot_a.next_field = b;
  slot_a.prev_field = p;
  slot_b.prev_field = a;
  return true;
}

void Utf8MarcRecordClass::FldShiftDown() {
  MakeEdit(recordstore::kUnchangedField, [this] {
    const FieldSlot* current = CurrentSlotOrNull();
    if (current == nullptr || current->moved_away || FldNextIndex() == kNone) return false;
    const int remembered = field_cursor_.fld_pointer;
    const bool shifted = FldMoveNext(true) && ShiftCurrentFieldUp();
    SetFldPointer(remembered);
    return shifted;
  });
}

bool Utf8MarcRecordClass::ReplaceCurrentField(std::string_view tag, std::string_view indicators,
                                              std::string_view text) {
  return RebuildCurrentField(tag, indicators, text, nullptr, false) != Rebuilt::kRefused;
}

bool Utf8MarcRecordClass::ReplaceCurrentField(std::string_view tag, std::string_view indicators,
                                              std::string_view text, std::string* own_text) {
  return RebuildCurrentField(tag, indicators, text, own_text, false) != Rebuilt::kRefused;
}

Utf8MarcRecordClass::Rebuilt Utf8MarcRecordClass::RebuildCurrentField(std::string_view tag,
                                                                      std::string_view indicators,
                                                                      std::string_view text,
                                                                      std::string* own_text,
                                                                      bool judge,
                                                                      const std::function<void()>& when_taken) {
  // The field is decided once: its tag, its indicators, its text as stored,
  // its length and whether it may be the record's 008. Only then is it
  // placed, rebuilt in its slot or filed again where its key puts it, and
  // stored as decided either way.
  const int c = field_cursor_.fld_pointer;
  const int remembered = subfield_cursor_.sfd_pointer;
  // A tag no read keeps is refused before anything changes: the record
  // would be written with it, and the field lost when read. An empty tag
  // keeps the field's own.
  if (!tag.empty() && !recordstore::IsFieldTag(tag)) {
    NoteRefusedTag(tag);
    return Rebuilt::kRefused;
  }

  // Leading numeric subfields are kept from a data field for a data field
  // given a text: a control field has none, its one element, coded "9", is
  // its text, which kept in front of the new text would double it; and
  // without a tag the field keeps its own text, those subfields in it.
  std::string kept;
  if (state_.options.preserve_leading_numeric_subfields && !tag.empty() && !CurrentSlot().is_control &&
      !recordstore::IsControlTag(tag)) {
    SfdMoveTop();
    while (SfdMoveNext()) {
      const SubfieldElement& element = *CurrentElementOrNull();
      const std::string_view code = subfield_store_.Code(element);
      if (code > "9") break;
      const std::string marker = std::string(1, kSubfieldDelimiter).append(code);
      if (code >= "0" && text.find(marker) == std::string_view::npos) {
        kept.append(marker).append(subfield_store_.Text(element));
      }
    }
    SetSfdPointer(remembered);
  }
  std::string new_tag;
  std::string new_indicators;
  std::string new_text;
  bool text_taken = false;
  if (tag.empty()) {
    new_tag = FldTag();
    new_indicators = FldInd();
    new_text = FldText();
  } else {
    new_tag.assign(tag);
    new_indicators.assign(indicators);
    if (own_text != nullptr && kept.empty() && !recordstore::IsControlTag(new_tag) &&
        !(text.empty() || text.back() == recordstore::kFieldTerminator)) {
      // The caller's own copy is taken as it is: nothing before the key
      // is made changes it. The key is made from it where it now lies.
      new_text = std::move(*own_text);
      text = new_text;
      text_taken = true;
    } else {
      new_text.reserve(kept.size() + text.size());
      new_text.append(kept).append(text);
    }
  }
  if (!new_text.empty() && new_text.back() == recordstore::kFieldTerminator) new_text.pop_back();
  const bool control = recordstore::IsControlTag(new_tag);
  // A control field keeps its text as it reads back, without subfield
  // starts in front (see AddField).
  if (control) {
    new_text.erase(0, new_text.size() -
                          recordstore::WithoutSubfieldStarts(new_text, state_.charset.utf8_output).size());
  }
  // An 008 with text has the length of its record's format, as every 008
  // added or read has.
  const bool becomes_008 = recordstore::TagIs(new_tag, "008");
  if (becomes_008 && !new_text.empty() && new_text.size() != Fixed008Length()) {
    std::string fitted;
    Fitted008(new_text, fitted, false);
    new_text.swap(fitted);
  }
  // Two indicators, blanks for those not given; kept as given, whether the
  // field stays in its slot or is filed again. An octet no indicator can be
  // is refused: the record written would read back otherwise.
  std::string stored_indicators;
  if (!control) {
    stored_indicators.assign(new_indicators, 0, 2);
    stored_indicators.resize(2, ' ');
    if (!recordstore::AreIndicatorOctets(stored_indicators)) {
      NoteRefusedIndicators(stored_indicators);
      return Rebuilt::kRefused;
    }
  }
  // A data field's text given with more than blanks before its first
  // delimiter, or with none, is stored behind "$a", behind the leading
  // subfields kept: split as it stands, what comes before the first
  // delimiter would be dropped, and a text without one would give no
  // subfield at all (see AddField). Blanks alone there are dropped, as
  // blanks around every subfield are. The field is judged by the text it
  // is stored with, and stored so wherever it goes.
  bool subfield_a_in_front = false;
  std::size_t blanks_in_front = 0;
  if (!control) {
    const std::string_view given = std::string_view(new_text).substr(kept.size());
    const std::string_view before_first_delimiter = given.substr(0, given.find(kSubfieldDelimiter));
    subfield_a_in_front = !recordstore::TrimBlanks(before_first_delimiter).empty();
    if (!subfield_a_in_front) blanks_in_front = before_first_delimiter.size();
  }
  const std::size_t stored_length = recordstore::EncodedFieldLength(stored_indicators, new_text) +
                                    (subfield_a_in_front ? 2 : 0) - blanks_in_front;
  if (stored_length > recordstore::kMaxFieldLength) {
    NoteRefusedFieldLength(new_tag, stored_length);
    return Rebuilt::kRefused;
  }
  if (recordstore::HoldsRecordStructure(new_tag) || recordstore::HoldsRecordStructure(new_text)) {
    return Rebuilt::kRefused;
  }
  // Nor does a field become a second 008: the record written would hold
  // two, and read again the second would be written over the first. The
  // 008 itself, or one deleted or without text, leaves room for it.
  if (becomes_008 && !May008BeWritten(c)) return Rebuilt::kRefused;

  // A control field is keyed by the text it keeps, as a read keys it; a
  // data field by the text as given, as AddField keys it; a field that
  // keeps its own tag by what it keeps.
  // The key up to its linkage marker, and the linkage part from it on.
  const std::string key =
      tag.empty() ? FldOrderKey(new_tag, new_indicators, new_text)
                  : FldOrderKey(tag, indicators, control ? std::string_view(new_text) : text);
  const std::string_view whole_key = key;
  const std::string_view key_part = whole_key.substr(0, whole_key.find(recordstore::kLinkageMarker));
  const std::string_view linkage_part = whole_key.substr(key_part.size());

  bool in_place;
  {
    const FieldSlot& slot = CurrentSlot();
    if (noting_read_deletions_ && slot.deleted) {
      // An 035 that the rule for duplicate OCLC numbers deleted, rewritten
      // while the record is read (see ForEachHeldField): added again, it
      // would stand. A read places its fields again after the rewrites.
      in_place = true;
    } else if (slot.moved_away) {
      // A copy a move left stands outside record order, and stays there.
      in_place = true;
    } else if (new_text.find(recordstore::kLinkageMarker) != std::string::npos) {
      in_place = true;
    } else if (key_part == slot.order_key && linkage_part == slot.linkage_key) {
      in_place = true;
    } else if (linkage_part == slot.linkage_key || linkage_part.empty() || slot.linkage_key.empty()) {
      const bool next_fits =
          slot.next_field == kNone ||
          table_.slots[static_cast<std::size_t>(slot.next_field)].order_key >= key_part;
      const bool prev_fits =
          slot.prev_field == kNone ||
          table_.slots[static_cast<std::size_t>(slot.prev_field)].order_key <= key_part;
      in_place = next_fits && prev_fits;
    } else {
      in_place = false;
    }
  }

  SelectSfdOrderForTag(new_tag);
  // The arguments may lie in the record (FldTag, FldInd) or in the text
  // below: none is read from here on.
  if (subfield_a_in_front) {
    new_text.insert(kept.size(), "\x1F" "a");
  } else if (blanks_in_front > 0) {
    new_text.erase(kept.size(), blanks_in_front);
  }
  // A field rebuilt in its slot with the tag, indicators and subfields it
  // shows is changed in nothing the record shows: the edit is not taken.
  // The deleted subfields it drops were not shown.
  std::optional<recordstore::ShownSubfields> shown_before;
  if (judge && in_place && CurrentSlot().tag == new_tag && CurrentSlot().is_control == control &&
      CurrentSlot().indicators == stored_indicators) {
    shown_before.emplace(CurrentSlot(), subfield_store_);
  }
  if (when_taken) when_taken();
  const int fld008 = table_.fld008_index;
  CurrentSlot().changed = true;
  if (in_place) {
    HoldRebuiltField(c, new_tag, stored_indicators, key);
    NoteOrderKey(CurrentSlot().order_key);
    FldSplitIntoSubfields(c, new_text);
    if (becomes_008) table_.fld008_index = c;
  } else {
    // Keyed as a field added is keyed by what it is given, it is placed
    // where an added field goes.
    const bool was_control = recordstore::IsControlTag(CurrentSlot().tag);
    FileCurrentFieldAgain(new_tag, stored_indicators, new_text,
                          FldOrderKey(new_tag, was_control ? std::string_view() : std::string_view(new_indicators),
                                      new_text));
  }
  // The 008 rebuilt with another tag is the 008 no longer, in its slot or
  // filed again: a change of the 008 would change this field's text, or
  // the deleted slot left behind, which is not written.
  if (!becomes_008 && fld008 == c) table_.fld008_index = kNone;
  // The subfield cursor goes back to its index when the rebuilt field
  // still has one there.
  const FieldSlot* rebuilt = CurrentSlotOrNull();
  if (rebuilt != nullptr && remembered >= 0 && remembered <= rebuilt->subfield_top) {
    ForgetWalkElement();
    subfield_cursor_.sfd_pointer = remembered;
  } else {
    SetSfdPointer(kNone);
  }
  // The room of the caller's copy goes back to it, for its next text.
  if (text_taken) {
    new_text.clear();
    own_text->swap(new_text);
  }
  if (shown_before && shown_before->SameAs(CurrentSlot())) return Rebuilt::kUnchanged;
  return Rebuilt::kChanged;
}

}  // namespace marc
