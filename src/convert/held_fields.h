#pragma once

// The walk of a record translation over the fields the record holds, and
// the rewrite of those it changes. Templates, so that the step each
// translation takes for a field is called directly, field by field.

#include <algorithm>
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
    const int at = FldPointer();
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
  // The record is held in one set or the other, never in both: every field
  // is translated first, and written only once all of them fit.
  untranslated_field_.clear();
  std::vector<convert::TranslatedField> rewrites;
  convert::TranslatedField field;
  ForEachHeldField([&](const recordstore::FieldSlot& slot) {
    field.slot = FldPointer();
    field.control = slot.is_control;
    if (translate(slot, field)) rewrites.push_back(std::move(field));
  });
  return WriteHeldFieldRewrites(rewrites);
}

}  // namespace marc
