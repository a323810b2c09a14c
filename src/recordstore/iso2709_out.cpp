// Writing the record in ISO 2709 from the live field table.

#include <algorithm>
#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/character_tables.h"
#include "recordstore/octet_string.h"
#include "recordstore/recordstore_internal.h"

namespace marc {

using recordstore::kNone;

std::string Utf8MarcRecordClass::MarcRecordOut() {
  const int pointer = field_cursor_.fld_pointer;
  // A record read without fields is still a record, and is written as one:
  // what was read is written back.
  if ((table_.field_count < 1 || table_.first_field == kNone) && state_.raw_record.empty()) {
    return {};
  }

  // The record is written in place: leader, room for a directory entry per
  // field that may be written, then the data; the entries are filled in as
  // the fields are written, and room left over is closed up at the end.
  const auto live = [](const recordstore::FieldSlot& slot) {
    // A tag of another length has no place in the directory.
    return !slot.deleted && slot.tag.size() == 3;
  };
  // The count of the fields to write also tells whether a dissertation note
  // (502) is among them; only then are the notes recast, which may change
  // fields, and the fields counted again. A record without one costs no
  // walk of its own.
  std::size_t candidates = 0;
  bool thesis_note = false;
  const auto count_live = [&] {
    candidates = 0;
    thesis_note = false;
    std::size_t steps = 0;
    for (int f = table_.first_field; f != kNone && steps < table_.slots.size(); ++steps) {
      const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
      if (live(slot)) {
        ++candidates;
        thesis_note = thesis_note || recordstore::TagIs(slot.tag, "502");
      }
      f = slot.next_field;
    }
  };
  count_live();
  if (thesis_note) {
    RecastAllThesisNotes();
    count_live();
  }
  const std::size_t base_room =
      recordstore::kLeaderLength + candidates * recordstore::kDirectoryEntryLength + 1;
  // Each field is sized before it is written, so that its octets go
  // through a pointer of their own. The record read again is written into
  // room made once; a record grown by edits makes more as it goes.
  std::string record(std::max(base_room, state_.raw_record.size()) + 64, ' ');
  std::size_t end = base_room;
  std::size_t entries = 0;
  bool fits = true;
  std::size_t steps = 0;
  for (int f = table_.first_field; f != kNone && steps < table_.slots.size(); ++steps) {
    const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
    f = slot.next_field;
    if (!live(slot)) continue;
    const std::size_t text_room = recordstore::SlotFieldTextRoom(slot, subfield_store_);
    // A field whose subfields cannot be followed is left out.
    if (text_room == recordstore::kBadSubfieldLinks) continue;
    const bool control = slot.is_control || recordstore::IsControlTag(slot.tag);
    const std::size_t room = (control ? 0 : slot.indicators.size()) + text_room + 1;
    if (record.size() - end < room) record.resize(std::max(2 * record.size(), end + room));
    char* const field = record.data() + end;
    char* const text = control ? field : recordstore::CopyOctets(field, slot.indicators);
    char* field_end = recordstore::WriteSlotFieldText(slot, subfield_store_, text, true);
    // Indicators alone do not make a field.
    if (field_end == text) continue;
    if (field_end[-1] != recordstore::kFieldTerminator) *field_end++ = recordstore::kFieldTerminator;
    const auto length = static_cast<std::size_t>(field_end - field);
    fits = fits && length <= recordstore::kMaxFieldLength;
    recordstore::WriteDirectoryEntry(record, recordstore::kLeaderLength + entries * recordstore::kDirectoryEntryLength,
                                     slot.tag, length, end - base_room);
    end += length;
    ++entries;
  }
  record.resize(end);
  if (entries < candidates) {
    record.erase(recordstore::kLeaderLength + entries * recordstore::kDirectoryEntryLength,
                 (candidates - entries) * recordstore::kDirectoryEntryLength);
  }
  const std::size_t base = recordstore::kLeaderLength + entries * recordstore::kDirectoryEntryLength + 1;
  record[base - 1] = recordstore::kFieldTerminator;
  // The same length, so the directory stays right.
  if (state_.charset.utf8_output &&
      record.find(recordstore::kUtf8RightHalfRing, base) != std::string::npos) {
    const std::string data = recordstore::ReplaceCharacters(
        std::string_view(record).substr(base), recordstore::kUtf8RightHalfRing,
        recordstore::kUtf8ModifierApostrophe);
    record.replace(base, std::string::npos, data);
  }
  record.push_back(recordstore::kRecordTerminator);
  SetFldPointer(pointer);

  // A record the format cannot express is not written at all.
  if (!fits || !recordstore::FinishIso2709(record, state_.leader_text, base)) return {};
  // The leader says how the record is written: two indicators, a delimiter
  // and one octet for a subfield code, 4 digits of field length, 5 of
  // starting position, nothing implementation-defined. The record's leader
  // and the one held say so alike; neither length nor base address lies in
  // these places.
  for (std::string* leader : {&record, &state_.leader_text}) {
    leader->replace(10, 2, "22");
    leader->replace(20, 4, "4500");
  }
  return record;
}

}  // namespace marc
