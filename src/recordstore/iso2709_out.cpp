// Writing the record in ISO 2709 from the live field table.

#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/character_tables.h"
#include "recordstore/octet_string.h"
#include "recordstore/recordstore_internal.h"

namespace marc {

using recordstore::kNone;

std::string Utf8MarcRecordClass::MarcRecordOut() {
  const int pointer = field_cursor_.fld_pointer;
  RecastAllThesisNotes();
  // A record read without fields is still a record, and is written as one:
  // what was read is written back.
  if ((table_.field_count < 1 || table_.first_field == kNone) && state_.raw_record.empty()) {
    return {};
  }

  std::vector<recordstore::OutputField> fields;
  fields.reserve(static_cast<std::size_t>(table_.field_count));
  std::string data;
  std::size_t steps = 0;
  for (int f = table_.first_field; f != kNone && steps < table_.slots.size(); ++steps) {
    const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
    f = slot.next_field;
    // A tag of another length has no place in the directory.
    if (slot.deleted || slot.tag.size() != 3) continue;
    const std::size_t start = data.size();
    const bool control = slot.is_control || recordstore::IsControlTag(slot.tag);
    if (!control) data.append(slot.indicators);
    const std::size_t text_start = data.size();
    recordstore::AppendSlotFieldText(slot, data, true);
    // Indicators alone do not make a field.
    if (data.size() == text_start) {
      data.resize(start);
      continue;
    }
    if (data.back() != recordstore::kFieldTerminator) data.push_back(recordstore::kFieldTerminator);
    fields.push_back({slot.tag, data.size() - start});
  }
  if (state_.charset.utf8_output &&
      data.find(recordstore::kUtf8RightHalfRing) != std::string::npos) {
    data = recordstore::ReplaceCharacters(data, recordstore::kUtf8RightHalfRing,
                                          recordstore::kUtf8ModifierApostrophe);
  }
  SetFldPointer(pointer);

  // The leader says how the record is written: two indicators, a delimiter
  // and one octet for a subfield code, 4 digits of field length, 5 of
  // starting position, nothing implementation-defined.
  std::string leader = state_.leader_text;
  if (leader.size() == recordstore::kLeaderLength) {
    leader.replace(10, 2, "22");
    leader.replace(20, 4, "4500");
  }
  auto record = recordstore::BuildIso2709(leader, fields, data);
  // A record the format cannot express is not written at all.
  if (!record) return {};
  state_.leader_text = leader;
  return std::move(*record);
}

}  // namespace marc
