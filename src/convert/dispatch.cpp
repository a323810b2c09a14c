// The translation of a held record when its output set changes: which
// translator runs for each pair of the old and the new set letter.

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/held_field_to_utf8.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_types.h"

namespace marc {

namespace {

// The member that translates from the old set to the new one; nullptr where
// nothing is to be done. The record store keeps "ULC" as "U" and "Y" as "M".
using Translator = void (Utf8MarcRecordClass::*)();

}  // namespace

bool convert::HeldFieldToUtf8(Utf8MarcRecordClass& record, const recordstore::FieldSlot& slot,
                              const recordstore::SubfieldStore& store, char from,
                              std::string_view format, std::string& scratch, TranslatedField& field) {
  switch (from) {
    case 'M':
    case 'O':
    case 'V':
      return Marc8FieldToUtf8(record, slot, store, format, false, scratch, field);
    case 'L':
      return CodePage1252FieldToUtf8(record, slot, scratch, field);
    default:
      return false;
  }
}

void Utf8MarcRecordClass::TranslateRecordCharacterSet() {
  state_.marc_record_translated = false;
  const std::string old_letter = CharacterSetIn();
  const std::string& new_letter = state_.charset.character_set_out;
  if (old_letter.size() != 1 || new_letter.size() != 1) return;
  const char from = old_letter.front();
  const char to = new_letter.front();
  Translator translator = nullptr;
  switch (from) {
    case 'M':
    case 'O':
    case 'V':
      if (to == 'U') {
        translator = &Utf8MarcRecordClass::TranslateRecordToUtf8;
      } else if (to == 'L') {
        // Code page 1252 holds its own octets, never MARC-8 ones under its name.
        translator = &Utf8MarcRecordClass::TranslateRecordMarc8ToMsoftAscii;
      } else if (from == 'M') {
        translator = to == 'O' ? &Utf8MarcRecordClass::TranslateRecordM2O
                   : to == 'V' ? &Utf8MarcRecordClass::TranslateRecordM2V
                               : nullptr;
      } else if (from == 'O') {
        translator = to == 'M' ? &Utf8MarcRecordClass::TranslateRecordO2M
                   : to == 'V' ? &Utf8MarcRecordClass::TranslateRecordO2V
                               : nullptr;
      } else {
        translator = to == 'M' ? &Utf8MarcRecordClass::TranslateRecordV2M
                   : to == 'O' ? &Utf8MarcRecordClass::TranslateRecordV2O
                               : nullptr;
      }
      break;
    case 'L':
      if (to == 'M' || to == 'O' || to == 'V') {
        translator = &Utf8MarcRecordClass::TranslateRecordMsoftAscii2Marc;
      } else if (to == 'U') {
        translator = &Utf8MarcRecordClass::TranslateRecordMsoftAscii2Utf8;
      }
      break;
    case 'U':
      // From UTF-8 every new letter goes through the writer of MARC-8 and of
      // code page 1252.
      if (to != 'U') translator = &Utf8MarcRecordClass::TranslateRecordFromUtf8;
      break;
    default:
      break;
  }
  if (translator != nullptr) (this->*translator)();
}

void Utf8MarcRecordClass::ForEachHeldField(const std::function<void(const recordstore::FieldSlot&)>& visit) {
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

bool Utf8MarcRecordClass::RewriteHeldFields(
    const std::function<bool(const recordstore::FieldSlot&, convert::TranslatedField&)>& translate) {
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
  for (const convert::TranslatedField& rewrite : rewrites) {
    const std::size_t length = (rewrite.control ? 0 : 2) + rewrite.text.size() + 1;
    if (length > recordstore::kMaxFieldLength) {
      untranslated_field_ = "Field " + rewrite.tag + " would be " + std::to_string(length) +
                            " octets long in character set " + state_.charset.character_set_out +
                            "; a field holds at most " + std::to_string(recordstore::kMaxFieldLength);
      return false;
    }
  }
  for (const convert::TranslatedField& rewrite : rewrites) {
    SetFldPointer(rewrite.slot);
    ReplaceCurrentField(rewrite.tag, rewrite.indicators, rewrite.text);
    state_.marc_record_translated = true;
  }
  return true;
}

}  // namespace marc
