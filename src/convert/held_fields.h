#pragma once

// The walk of a record translation over the fields the record holds, and
// the rewrite of those it changes. Templates, so that the step each
// translation takes for a field is called directly, field by field.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/convert_state.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_types.h"

namespace marc {

template <class Visit>
void Utf8MarcRecordClass::ForEachHeldField(Visit&& visit) {
  // While a record is read, the 035s that the rule for duplicate OCLC
  // numbers deleted before this walk are visited too, after the others: a
  // judgement in the written order can let one of them stand
  // (JudgeOclcDuplicatesAsWritten), and it must then hold its text in the
  // set of the record. They stay deleted and in their slots (see
  // ReplaceCurrentField). Those the walk's own rewrites delete were visited.
  std::vector<int> deleted;
  if (noting_read_deletions_) {
    for (const int at : oclc_duplicates_read_) {
      if (at >= 0 && at < table_.field_count && table_.slots[static_cast<std::size_t>(at)].deleted &&
          std::find(deleted.begin(), deleted.end(), at) == deleted.end()) {
        deleted.push_back(at);
      }
    }
  }
  const int slots = table_.field_count;
  FldMoveTop();
  while (FldMoveNext(true)) {
    const int at = field_cursor_.fld_pointer;
    const recordstore::FieldSlot* slot = CurrentSlotOrNull();
    if (at < slots && slot != nullptr && !slot->deleted) visit(*slot);
    // The walk goes on in record order from the field just visited, even
    // when a change placed it in a new slot.
    SetFldPointer(at);
  }
  for (const int at : deleted) {
    SetFldPointer(at);
    visit(table_.slots[static_cast<std::size_t>(at)]);
  }
}

template <class Translate>
bool Utf8MarcRecordClass::RewriteHeldFields(Translate&& translate) {
  return RewriteHeldFields(std::forward<Translate>(translate), "");
}

template <class Translate>
bool Utf8MarcRecordClass::RewriteHeldFields(Translate&& translate, std::string_view dropped_tag) {
  return RewriteHeldFields(std::forward<Translate>(translate), dropped_tag, [] { return std::size_t{0}; });
}

template <class Translate, class Added>
bool Utf8MarcRecordClass::RewriteHeldFields(Translate&& translate, std::string_view dropped_tag, Added&& added) {
  // The record is held in one set or the other, never in both: every field
  // is translated first, and written only once all of them fit.
  untranslated_field_.clear();
  // Kept on this thread from record to record: the list, and the room of
  // the texts it held, which a rewrite gives back (ReplaceCurrentField). A
  // field whose text went to the list takes one of them for the next field,
  // so that reading a field's text seldom allocates. Only a few rooms of
  // common sizes are kept.
  constexpr std::size_t kKeptRooms = 32;
  constexpr std::size_t kKeptRoomSize = 2048;
  thread_local std::vector<convert::TranslatedField> rewrites;
  thread_local std::vector<std::string> rooms;
  rewrites.clear();
  convert::TranslatedField field;
  ForEachHeldField([&](const recordstore::FieldSlot& slot) {
    field.slot = field_cursor_.fld_pointer;
    field.control = slot.is_control;
    if (field.text.empty() && !rooms.empty() && field.text.capacity() < rooms.back().capacity()) {
      field.text.swap(rooms.back());
      rooms.pop_back();
    }
    if (translate(slot, field)) rewrites.push_back(std::move(field));
  });
  const bool written = WriteHeldFieldRewrites(rewrites, dropped_tag, added());
  for (convert::TranslatedField& rewrite : rewrites) {
    if (rooms.size() < kKeptRooms && rewrite.text.capacity() <= kKeptRoomSize) {
      rewrite.text.clear();
      rooms.push_back(std::move(rewrite.text));
    }
  }
  rewrites.clear();
  return written;
}

}  // namespace marc
