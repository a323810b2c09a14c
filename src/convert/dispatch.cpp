// The translation of a held record when its output set changes: which
// translator runs for each pair of the old and the new set letter.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "convert/held_field_to_utf8.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_types.h"
#include "recordstore/recordstore_internal.h"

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

std::size_t Utf8MarcRecordClass::HeldFieldsWrittenLength(
    std::string_view tag, const std::vector<convert::TranslatedField>& rewrites) const {
  std::size_t length = 0;
  for (int f = 0; f < table_.field_count; ++f) {
    const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
    if (slot.deleted || slot.tag != tag) continue;
    // A field rewritten is counted with its rewrite: what it held is not
    // what its deletion gives back.
    const auto rewritten = [f](const convert::TranslatedField& rewrite) { return rewrite.slot == f; };
    if (std::any_of(rewrites.begin(), rewrites.end(), rewritten)) continue;
    length += HeldFieldWrittenLength(f);
  }
  return length;
}

bool Utf8MarcRecordClass::WriteHeldFieldRewrites(std::vector<convert::TranslatedField>& rewrites,
                                                 std::string_view dropped_tag, std::size_t added) {
  const std::string& set = state_.charset.character_set_out;
  // The texts rewritten, as they will be, and the fields added.
  std::size_t rewritten = added;
  for (const convert::TranslatedField& rewrite : rewrites) {
    const std::size_t length = (rewrite.control ? 0 : 2) + rewrite.text.size() + 1;
    if (length > recordstore::kMaxFieldLength) {
      untranslated_field_ = recordstore::FieldLengthProblem(rewrite.tag, length, set);
      return false;
    }
    rewritten += rewrite.text.size();
  }
  // The record grows by what its rewritten texts grow by. While a record is
  // read, one that cannot pass the most a record holds whatever those texts
  // held before is not measured: nearly every record read.
  const std::size_t bound = read_length_bound_;
  if (bound != recordstore::kUnknownLength && bound + rewritten <= recordstore::kMaxRecordLength) {
    read_length_bound_ = bound + rewritten;
  } else {
    // What the rewritten texts hold now, and the fields the translation
    // deletes once they are written.
    std::size_t held = dropped_tag.empty() ? 0 : HeldFieldsWrittenLength(dropped_tag, rewrites);
    for (const convert::TranslatedField& rewrite : rewrites) {
      held += HeldFieldTextLength(rewrite.slot);
    }
    if (rewritten > held) {
      // A change that adds nothing, net of what it deletes, is never what
      // makes a record too long; one that adds is measured against the
      // record as it is written now, where what its fields hold leaves no
      // room enough.
      const std::size_t growth = rewritten - held;
      std::size_t length = (bound == recordstore::kUnknownLength ? HeldRecordLengthBound() : bound) + growth;
      if (length > recordstore::kMaxRecordLength) length = HeldRecordWrittenSize().record + growth;
      if (length > recordstore::kMaxRecordLength) {
        untranslated_field_ = recordstore::RecordLengthProblem(length, set);
        return false;
      }
      if (bound != recordstore::kUnknownLength) read_length_bound_ = length;
    }
  }
  for (convert::TranslatedField& rewrite : rewrites) {
    SetFldPointer(rewrite.slot);
    ReplaceCurrentField(rewrite.tag, rewrite.indicators, rewrite.text, &rewrite.text);
    state_.marc_record_translated = true;
  }
  return true;
}

}  // namespace marc
