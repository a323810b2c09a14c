// Writing the record in ISO 2709 from the live field table.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/character_tables.h"
#include "recordstore/octet_string.h"
#include "recordstore/recordstore_internal.h"

namespace marc {

using recordstore::kNone;

namespace {

inline constexpr std::size_t kFirst = std::string::npos;

// The octets of `record` that a data field's subfields stand in as they
// were read, when writing the subfields (WriteSlotFieldText, as read back)
// gives exactly those octets: each subfield in order is a delimiter, its
// code of one octet and its text, right behind the one before, none of them
// deleted and none without text (the writer leaves such a subfield out, and
// a text of none lies nowhere in the record). Empty when that is not so, as
// once a subfield is edited, moved, deleted, trimmed or decomposed: it is
// found from the subfields as they are now, so no edit has to note it.
std::string_view SubfieldsAsRead(const recordstore::FieldSlot& slot,
                                 const recordstore::SubfieldStore& store, std::string_view record) {
  // Only subfields in the row a read files them in, elements 0 to
  // subfield_row_last one after the other, can so stand.
  const int last = slot.subfield_row_last;
  if (slot.subfield_links_kept || slot.first_subfield != 0 || last < 0 ||
      static_cast<std::size_t>(last) >= slot.subfields.size()) {
    return {};
  }
  const recordstore::SubfieldElement* element = slot.subfields.data();
  const recordstore::SubfieldElement* const past_last = element + last + 1;
  const char* const begin = record.data();
  const auto begin_address = reinterpret_cast<std::uintptr_t>(begin);
  const std::size_t size = record.size();
  // The text of the subfield before ends at `run_end`; the next one's
  // delimiter must stand there.
  std::size_t run_end = kFirst;
  std::size_t run_start = 0;
  for (; element != past_last; ++element) {
    if (element->Deleted()) return {};
    const std::string_view code = store.Code(*element);
    const std::string_view text = store.Text(*element);
    // Where the text begins within the record; past its end for a text
    // that does not lie in it.
    const std::size_t at = reinterpret_cast<std::uintptr_t>(text.data()) - begin_address;
    if (text.empty() || code.size() != 1 || at >= size || text.size() > size - at || at < 2 ||
        (run_end != kFirst && at != run_end + 2) || begin[at - 2] != recordstore::kSubfieldDelimiter ||
        begin[at - 1] != code.front()) {
      return {};
    }
    if (run_end == kFirst) run_start = at - 2;
    run_end = at + text.size();
  }
  return record.substr(run_start, run_end - run_start);
}

}  // namespace

std::string Utf8MarcRecordClass::MarcRecordOut() {
  const int pointer = field_cursor_.fld_pointer;
  // A record read without fields is still a record, and is written as one:
  // what was read is written back.
  if ((table_.field_count < 1 || table_.first_field == kNone) && state_.raw_record.empty()) {
    return {};
  }

  // The record is written in place: leader, room for a directory entry per
  // field the table holds, then the data; the entries are filled in as the
  // fields are written, and room left over is closed up at the end.
  const auto live = [](const recordstore::FieldSlot& slot) {
    // A tag of another length has no place in the directory.
    return !slot.deleted && slot.tag.size() == 3;
  };
  // A dissertation note (502) among the fields to write has the notes
  // recast first, which may change fields: when the write meets one, the
  // notes are recast and the write begins again. So does a write that
  // meets more fields than the table counts, with room for all it holds.
  bool notes_recast = false;
  std::size_t candidates = table_.field_count > 0 ? static_cast<std::size_t>(table_.field_count) : 0;
  const auto count_live = [&] {
    std::size_t count = 0;
    std::size_t steps = 0;
    for (int f = table_.first_field; f != kNone && steps < table_.slots.size(); ++steps) {
      const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
      if (live(slot)) ++count;
      f = slot.next_field;
    }
    return count;
  };
  // The record is written into room the object keeps from record to record
  // (it only grows), so that no octet is filled before it is written; the
  // record given back is one copy of the octets written. The record read
  // again fits the room made at once; a record grown by edits makes more
  // as it goes. Each field is sized before it is written, so that its
  // octets go through a pointer of their own.
  std::string& room = written_record_room_;
  char* out = room.data();
  const auto make_room = [&room, &out](std::size_t end, std::size_t wanted) {
    if (room.size() - end < wanted) {
      room.resize(std::max(2 * room.size(), end + wanted));
      out = room.data();
    }
  };
  std::size_t base_room = 0;
  std::size_t end = 0;
  std::size_t entries = 0;
  bool fits = true;
  for (bool again = true; again;) {
    again = false;
    base_room = recordstore::kLeaderLength + candidates * recordstore::kDirectoryEntryLength + 1;
    make_room(0, std::max(base_room, state_.raw_record.size()) + 64);
    end = base_room;
    entries = 0;
    fits = true;
    std::size_t steps = 0;
    for (int f = table_.first_field; f != kNone && steps < table_.slots.size(); ++steps) {
      const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
      f = slot.next_field;
      if (!live(slot)) continue;
      if (!notes_recast && recordstore::TagIs(slot.tag, "502")) {
        RecastAllThesisNotes();
        notes_recast = true;
        again = true;
        break;
      }
      const bool control = slot.is_control || recordstore::IsControlTag(slot.tag);
      // The subfields of a data field that stand as they were read are
      // copied in one piece, with the indicators when those stand in front
      // of them unchanged.
      const std::string_view as_read =
          control ? std::string_view() : SubfieldsAsRead(slot, subfield_store_, state_.raw_record);
      char* field;
      char* text;
      char* field_end;
      if (!as_read.empty()) {
        const std::string& indicators = slot.indicators;
        const char* const run = as_read.data();
        const bool indicators_in_front = indicators.size() == 2 && run - state_.raw_record.data() >= 2 &&
                                         run[-2] == indicators[0] && run[-1] == indicators[1];
        make_room(end, indicators.size() + as_read.size() + 1);
        field = out + end;
        if (indicators_in_front) {
          text = field + 2;
          field_end = recordstore::CopyOctets(field, std::string_view(run - 2, as_read.size() + 2));
        } else {
          text = recordstore::CopyOctets(field, indicators);
          field_end = recordstore::CopyOctets(text, as_read);
        }
      } else if (recordstore::IsControlTag(slot.tag)) {
        // A control field's text is that of its one subfield; without one
        // it has none.
        const bool has_text =
            slot.first_subfield >= 0 && static_cast<std::size_t>(slot.first_subfield) < slot.subfields.size();
        const std::string_view control_text =
            has_text ? subfield_store_.Text(slot.subfields[static_cast<std::size_t>(slot.first_subfield)])
                     : std::string_view();
        make_room(end, control_text.size() + 1);
        field = out + end;
        text = field;
        field_end = has_text ? recordstore::CopyOctets(field, control_text) : field;
      } else {
        const std::size_t text_room = recordstore::SlotFieldTextRoom(slot, subfield_store_);
        // A field whose subfields cannot be followed is left out.
        if (text_room == recordstore::kBadSubfieldLinks) continue;
        make_room(end, (control ? 0 : slot.indicators.size()) + text_room + 1);
        field = out + end;
        text = control ? field : recordstore::CopyOctets(field, slot.indicators);
        field_end = recordstore::WriteSlotFieldText(slot, subfield_store_, text, true);
      }
      // Indicators alone do not make a field.
      if (field_end == text) continue;
      if (entries == candidates) {
        candidates = count_live();
        again = true;
        break;
      }
      if (field_end[-1] != recordstore::kFieldTerminator) *field_end++ = recordstore::kFieldTerminator;
      const auto length = static_cast<std::size_t>(field_end - field);
      fits = fits && length <= recordstore::kMaxFieldLength;
      recordstore::WriteDirectoryEntry(
          out + recordstore::kLeaderLength + entries * recordstore::kDirectoryEntryLength, slot.tag, length,
          end - base_room);
      end += length;
      ++entries;
    }
  }
  if (entries < candidates) {
    // The room of the entries not written is closed up.
    const std::size_t unused = (candidates - entries) * recordstore::kDirectoryEntryLength;
    std::memmove(out + base_room - unused, out + base_room, end - base_room);
    end -= unused;
  }
  const std::size_t base = recordstore::kLeaderLength + entries * recordstore::kDirectoryEntryLength + 1;
  out[base - 1] = recordstore::kFieldTerminator;
  make_room(end, 1);
  out[end++] = recordstore::kRecordTerminator;
  std::string record(out, end);
  // A record much greater than any the format allows is not kept room for.
  if (room.size() > 2 * (recordstore::kMaxRecordLength + 1)) std::string().swap(room);
  // The same length, so the directory stays right.
  if (state_.charset.utf8_output &&
      record.find(recordstore::kUtf8RightHalfRing, base) != std::string::npos) {
    const std::string data = recordstore::ReplaceCharacters(
        std::string_view(record).substr(base, record.size() - 1 - base), recordstore::kUtf8RightHalfRing,
        recordstore::kUtf8ModifierApostrophe);
    record.replace(base, record.size() - 1 - base, data);
  }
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
