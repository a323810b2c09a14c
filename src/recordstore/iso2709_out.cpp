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

// The most write room kept from record to record, about twice the longest
// record the format allows: room that a much greater record grew is let go
// rather than held by an object that goes on to write small ones.
constexpr std::size_t kMostRoomKept = 2 * (recordstore::kMaxRecordLength + 1);

// The room a record is written in, kept by the object from record to record
// (it only grows, so that no octet is filled before it is written), and a
// pointer to its octets, which moves when it grows.
struct WriteRoom {
  std::string& room;
  char* out;
  // Makes room for `wanted` octets from `end` on.
  void Make(std::size_t end, std::size_t wanted) {
    if (room.size() - end < wanted) {
      room.resize(std::max(2 * room.size(), end + wanted));
      out = room.data();
    }
  }
  // Copies `octets` to `at`, where room was made for them; where they end.
  // Most texts are short: up to 16 octets are copied in two pieces that may
  // overlap, each read and written at once, without a call.
  std::size_t Copy(std::size_t at, std::string_view octets) const {
    char* const to = out + at;
    const char* const from = octets.data();
    const std::size_t size = octets.size();
    if (size > 16) {
      std::memcpy(to, from, size);
    } else if (size >= 8) {
      CopyTwoPieces<std::uint64_t>(to, from, size);
    } else if (size >= 4) {
      CopyTwoPieces<std::uint32_t>(to, from, size);
    } else if (size > 0) {
      // One to three octets: the first, the middle and the last.
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    }
    return at + size;
  }
  // The first and the last sizeof(Piece) octets of `size`, which is at least
  // one piece and at most two.
  template <typename Piece>
  static void CopyTwoPieces(char* to, const char* from, std::size_t size) {
    Piece first;
    Piece last;
    std::memcpy(&first, from, sizeof first);
    std::memcpy(&last, from + size - sizeof last, sizeof last);
    std::memcpy(to, &first, sizeof first);
    std::memcpy(to + size - sizeof last, &last, sizeof last);
  }
  // Copies the two octets at `two` to `at`; where they end.
  std::size_t CopyTwo(std::size_t at, const char* two) const {
    std::memcpy(out + at, two, 2);
    return at + 2;
  }
  // Puts `octet` at `at`.
  void Put(std::size_t at, char octet) const { out[at] = octet; }
  // Puts a field terminator at `end` unless the octet before it is one;
  // where the field then ends.
  std::size_t EndField(std::size_t end) const {
    if (out[end - 1] != recordstore::kFieldTerminator) out[end++] = recordstore::kFieldTerminator;
    return end;
  }
  // Nothing to note: every octet written stays.
  void NoteEnd() const {}
};

// A room that keeps no octet, with the members of WriteRoom the writer
// calls: what is written into it is only measured, so that the length of a
// record written is known without holding a copy of it. The one octet written
// that counts is the one before the end of a field, which EndField looks at:
// the last octet written, or the last one before the subfields without text
// that the writer leaves out at the end of a field, noted where they begin
// (NoteEnd).
class LengthRoom {
 public:
  void Make(std::size_t, std::size_t) const {}
  std::size_t Copy(std::size_t at, std::string_view octets) {
    if (!octets.empty()) Wrote(at + octets.size(), octets.back());
    return at + octets.size();
  }
  std::size_t CopyTwo(std::size_t at, const char* two) {
    Wrote(at + 2, two[1]);
    return at + 2;
  }
  void Put(std::size_t at, char octet) { Wrote(at + 1, octet); }
  // `end` is where the last octet written ends, or the place noted last.
  std::size_t EndField(std::size_t end) {
    const char before = end == last_end_ ? last_ : noted_;
    if (before == recordstore::kFieldTerminator) return end;
    Put(end, recordstore::kFieldTerminator);
    return end + 1;
  }
  // Notes the octet before where the last octet written ends.
  void NoteEnd() { noted_ = last_; }

 private:
  void Wrote(std::size_t end, char last) {
    last_end_ = end;
    last_ = last;
  }
  std::size_t last_end_ = 0;
  char last_ = '\0';
  char noted_ = '\0';
};

// A place in the room or the record not (yet) known.
inline constexpr std::size_t kNoPlace = std::string::npos;
// Returned by WriteDataField for a link outside the subfield array.
inline constexpr std::size_t kBadLinks = kNoPlace;

// Writes a data field at `at` in `room`: its indicators (none for a slot
// noted a control field), then delimiter, code and text of every undeleted
// subfield in subfield order, but for the subfields without text that
// reading the record again would not store (all but a first one and an 853
// $a that other subfields follow). Gives where the field ends, without its
// terminator, room made for that; kBadLinks when the links run outside the
// array or in a circle. One walk: the subfields from the first on that
// stand in the record read as they are written -- each a delimiter, its
// code of one octet and its text, right behind the one before -- are
// copied as one run; from the first that does not on, each is written by
// itself. `record` is the store's kept record, which the offsets of the
// texts read are into. Called for every field written: inlined.
template <typename Room>
[[gnu::always_inline]] inline std::size_t WriteDataField(const recordstore::FieldSlot& slot, bool control,
                                                        const recordstore::SubfieldStore& store,
                                                        std::string_view record, Room& room, std::size_t at) {
  // The subfields of a field read stand in a row, elements `first` to the
  // row's last: no links to follow or check on the way. Any others are
  // followed by their links, each checked.
  const recordstore::SubfieldElement* const elements = slot.subfields.data();
  int i = slot.first_subfield;
  const bool row = !slot.subfield_links_kept && i >= 0;
  const int row_last = std::max(i, slot.subfield_row_last);
  // Asked as an address, without dividing the array's length in octets by
  // the size of an element.
  if (row && elements + row_last >= std::to_address(slot.subfields.end())) return kBadLinks;
  // A walk longer than the array means the links run in a circle.
  std::size_t steps = 0;
  const auto bad_link = [&] {
    const std::size_t count = slot.subfields.size();
    return !row && (i < 0 || static_cast<std::size_t>(i) >= count || steps > count);
  };
  const auto step = [&] {
    i = row ? (i < row_last ? i + 1 : kNone) : recordstore::NextSubfield(slot, i);
    ++steps;
  };
  // The run as read, from the first subfield on: where it begins and ends
  // within the record (no run while it ends at 0).
  const char* const begin = record.data();
  const std::size_t record_size = record.size();
  std::size_t run_start = 0;
  std::size_t run_end = 0;
  // Whether the element extends the run; the run extended when it does.
  // `first` says there is no run yet (run_end is 0): the first subfield may
  // stand anywhere in the record, each later one only right behind the run.
  // A text of one octet or more ends within the record exactly when its
  // offset and size add up to no more than the record's size.
  const auto extends_run = [&](const recordstore::SubfieldElement& element, bool first)
                               __attribute__((always_inline)) {
    char code;
    std::size_t in_record;
    std::size_t size;
    if (!store.SubfieldInRecord(element, code, in_record, size) || size == 0) return false;
    if (first ? in_record < 2 : in_record != run_end + 2) return false;
    if (in_record + size > record_size) return false;
    // Delimiter and code, compared as one piece.
    const char written[2] = {recordstore::kSubfieldDelimiter, code};
    if (std::memcmp(begin + in_record - 2, written, sizeof written) != 0) return false;
    if (first) run_start = in_record - 2;
    run_end = in_record + size;
    return true;
  };
  if (row) {
    const recordstore::SubfieldElement* element = elements + i;
    const recordstore::SubfieldElement* const past_last = elements + row_last + 1;
    if (element != past_last && extends_run(*element, true)) {
      ++element;
      while (element != past_last && extends_run(*element, false)) ++element;
    }
    i = element == past_last ? kNone : static_cast<int>(element - elements);
  } else {
    for (; i != kNone && !bad_link() && extends_run(elements[i], run_end == 0); step()) {
    }
  }
  const std::string_view run =
      run_end == 0 ? std::string_view() : std::string_view(begin + run_start, run_end - run_start);
  const std::string_view indicators = control ? std::string_view() : std::string_view(slot.indicators);
  room.Make(at, indicators.size() + run.size() + 1);
  if (indicators.size() == 2) {
    at = room.CopyTwo(at, indicators.data());
  } else {
    at = room.Copy(at, indicators);
  }
  const std::size_t start = at;
  if (!run.empty()) {
    at = room.Copy(at, run);
    if (i == kNone) return at;
  }
  // The rest, from the subfield that ended the run on. Where the subfields
  // without text at the end begin, past the first.
  std::size_t empty_end = kNoPlace;
  const auto write = [&](const recordstore::SubfieldElement& element) __attribute__((always_inline)) {
    char one_octet;
    std::string_view code;
    std::string_view text;
    if (store.PlainSubfield(element, one_octet, text)) {
      code = std::string_view(&one_octet, 1);
    } else {
      if (element.Deleted()) return;
      code = store.Code(element);
      text = store.Text(element);
    }
    if (text.empty() && at != start) {
      // Read again, a subfield without text is stored only as its field's
      // first, or as an 853 $a that other subfields follow.
      if (!recordstore::TagIs(slot.tag, "853") || code != "a") return;
      if (empty_end == kNoPlace) {
        empty_end = at;
        room.NoteEnd();
      }
    } else if (!text.empty()) {
      empty_end = kNoPlace;
    }
    room.Make(at, 1 + code.size() + text.size() + 1);
    room.Put(at, recordstore::kSubfieldDelimiter);
    if (code.size() == 1) {
      room.Put(at + 1, code.front());
      at += 2;
    } else {
      at = room.Copy(at + 1, code);
    }
    at = room.Copy(at, text);
  };
  if (row) {
    const recordstore::SubfieldElement* const past_last = elements + row_last + 1;
    for (const recordstore::SubfieldElement* element = elements + i; element != past_last; ++element) {
      write(*element);
    }
  } else {
    for (; i != kNone; step()) {
      if (bad_link()) return kBadLinks;
      write(elements[i]);
    }
  }
  return empty_end != kNoPlace ? empty_end : at;
}

// Writes the live field of `slot` at `at` in `room`, with its terminator;
// where it ends, or kNoPlace for a field the record written leaves out.
template <typename Room>
[[gnu::always_inline]] inline std::size_t WriteField(const recordstore::FieldSlot& slot,
                                                     const recordstore::SubfieldStore& store,
                                                     std::string_view record, Room& room, std::size_t at) {
  std::size_t field_end;
  if (recordstore::IsControlTag(slot.tag)) {
    // A control field's text is that of its one subfield; without one it
    // has none.
    const bool has_text =
        slot.first_subfield >= 0 && static_cast<std::size_t>(slot.first_subfield) < slot.subfields.size();
    const std::string_view control_text =
        has_text ? store.Text(slot.subfields[static_cast<std::size_t>(slot.first_subfield)]) : std::string_view();
    room.Make(at, control_text.size() + 1);
    field_end = room.Copy(at, control_text);
    // Indicators alone do not make a field; nor does no text.
    if (field_end == at) return kNoPlace;
  } else {
    field_end = WriteDataField(slot, slot.is_control, store, record, room, at);
    // A field whose subfields cannot be followed is left out; so is one
    // of indicators alone.
    if (field_end == kBadLinks || field_end == at + (slot.is_control ? 0 : slot.indicators.size())) return kNoPlace;
  }
  return room.EndField(field_end);
}

// Whether the record written holds the field of `slot`: a tag of another
// length than three has no place in the directory.
bool is_written(const recordstore::FieldSlot& slot) { return !slot.deleted && slot.tag.size() == 3; }

// The base address of a record of `entries` directory entries.
constexpr std::size_t base_address_for(std::size_t entries) {
  return recordstore::kLeaderLength + entries * recordstore::kDirectoryEntryLength + 1;
}

// Notes in `size` the field written `length` octets long, tagged `tag`,
// where it is the first longer than its directory entry can say.
void note_long_field(recordstore::WrittenSize& size, std::string_view tag, std::size_t length) {
  if (length > recordstore::kMaxFieldLength && size.long_field == 0) {
    std::copy(tag.begin(), tag.end(), size.long_field_tag.begin());
    size.long_field = length;
  }
}

}  // namespace

namespace recordstore {

std::string FieldLengthProblem(std::string_view tag, std::size_t length, std::string_view set) {
  if (length <= kMaxFieldLength) return {};
  return "Field " + std::string(tag) + " would be " + std::to_string(length) + " octets long in character set " +
         std::string(set) + "; a field holds at most " + std::to_string(kMaxFieldLength);
}

std::string RecordLengthProblem(std::size_t length, std::string_view set) {
  if (length <= kMaxRecordLength) return {};
  return "the record would be " + std::to_string(length) + " octets long in character set " + std::string(set) +
         "; a record holds at most " + std::to_string(kMaxRecordLength);
}

std::string WrittenSizeProblem(const WrittenSize& size, std::string_view set) {
  if (size.long_field != 0) {
    return FieldLengthProblem(std::string_view(size.long_field_tag.data(), size.long_field_tag.size()),
                              size.long_field, set);
  }
  return RecordLengthProblem(size.record, set);
}

}  // namespace recordstore

std::string Utf8MarcRecordClass::MarcRecordOut() {
  const int pointer = field_cursor_.fld_pointer;
  if (!HoldsARecordToWrite()) return {};
  std::size_t base = 0;
  recordstore::WrittenSize size;
  const std::size_t end = WriteRecordIntoRoom(base, size);
  std::string record(written_record_room_.data(), end);
  // A record much greater than any the format allows is not kept room for.
  if (written_record_room_.size() > kMostRoomKept) {
    std::string().swap(written_record_room_);
  }
  // The same length, so the directory stays right.
  if (state_.charset.utf8_output &&
      record.find(recordstore::kUtf8RightHalfRing, base) != std::string::npos) {
    const std::string data = recordstore::ReplaceCharacters(
        std::string_view(record).substr(base, record.size() - 1 - base), recordstore::kUtf8RightHalfRing,
        recordstore::kUtf8ModifierApostrophe);
    record.replace(base, record.size() - 1 - base, data);
  }
  SetFldPointer(pointer);

  // A record the format cannot express is not written at all. Edits can take
  // a record taken past what ISO 2709 holds; the caller learns why nothing
  // was written, and the reason goes once a write succeeds again.
  if (size.long_field != 0 || !recordstore::FinishIso2709(record, state_.leader_text, base)) {
    std::string problem = recordstore::WrittenSizeProblem(size, CharacterSetOut());
    if (problem.empty()) problem = "the leader is not " + std::to_string(recordstore::kLeaderLength) + " octets long";
    state_.is_marc_message = std::string(recordstore::kUnwrittenRecord) + problem;
    return {};
  }
  // So does the reason an edit was refused: the record written is the one
  // the caller now has.
  if (state_.is_marc_message.starts_with(recordstore::kUnwrittenRecord) ||
      recordstore::IsRefusedEditMessage(state_.is_marc_message)) {
    state_.is_marc_message.clear();
  }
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

recordstore::WrittenSize Utf8MarcRecordClass::HeldRecordWrittenSize() const {
  recordstore::WrittenSize size;
  if (!HoldsARecordToWrite()) return size;
  // The fields are written as MarcRecordOut writes them, in its order, into
  // a room that keeps none of their octets: a record near the most a record
  // holds is measured without a copy beside the one a read keeps.
  LengthRoom room;
  std::size_t entries = 0;
  std::size_t end = 0;
  std::size_t steps = 0;
  for (int f = table_.first_field; f != kNone && steps < table_.slots.size(); ++steps) {
    const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
    f = slot.next_field;
    if (!is_written(slot)) continue;
    const std::size_t field_end = WriteField(slot, subfield_store_, state_.raw_record, room, end);
    if (field_end == kNoPlace) continue;
    note_long_field(size, slot.tag, field_end - end);
    end = field_end;
    ++entries;
  }
  // The record's terminator ends it.
  size.record = base_address_for(entries) + end + 1;
  return size;
}

std::size_t Utf8MarcRecordClass::HeldRecordLengthBound() const {
  // Every live field written is at most its indicators, the delimiter, code
  // and text of each undeleted subfield in use, in whatever order, and its
  // terminator; the subfields are counted as they lie, without following
  // their order.
  std::size_t length = recordstore::kLeaderLength + 2;
  for (int f = 0; f < table_.field_count; ++f) {
    const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
    if (slot.deleted || slot.tag.size() != 3) continue;
    length += recordstore::kDirectoryEntryLength + slot.indicators.size() + 1;
    for (const recordstore::SubfieldElement& element : recordstore::SubfieldsInUse(slot)) {
      char code = '\0';
      std::string_view text;
      if (subfield_store_.PlainSubfield(element, code, text)) {
        length += 2 + text.size();
      } else if (!element.Deleted()) {
        length += 1 + subfield_store_.Code(element).size() + subfield_store_.Text(element).size();
      }
    }
  }
  return length;
}

std::size_t Utf8MarcRecordClass::HeldFieldWrittenLength(int index) const {
  if (index < 0 || index >= table_.field_count) return 0;
  const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(index)];
  if (!is_written(slot)) return 0;
  LengthRoom room;
  const std::size_t field_end = WriteField(slot, subfield_store_, state_.raw_record, room, 0);
  return field_end == kNoPlace ? 0 : recordstore::kDirectoryEntryLength + field_end;
}

std::size_t Utf8MarcRecordClass::HeldFieldTextLength(int index) const {
  if (index < 0 || index >= table_.field_count) return 0;
  const std::size_t length =
      recordstore::SlotFieldTextRoom(table_.slots[static_cast<std::size_t>(index)], subfield_store_);
  return length == recordstore::kBadSubfieldLinks ? 0 : length;
}

std::size_t Utf8MarcRecordClass::WriteRecordIntoRoom(std::size_t& base, recordstore::WrittenSize& size) {
  // The record is written in place: leader, room for a directory entry per
  // field the table holds, then the data; the entries are filled in as the
  // fields are written, and room left over is closed up at the end.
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
      if (is_written(slot)) ++count;
      f = slot.next_field;
    }
    return count;
  };
  // The record is written into room the object keeps from record to record;
  // the record given back is one copy of the octets written. The record
  // read again fits the room made at once; a record grown by edits makes
  // more as it goes.
  WriteRoom room{written_record_room_, written_record_room_.data()};
  std::size_t base_room = 0;
  std::size_t end = 0;
  std::size_t entries = 0;
  for (bool again = true; again;) {
    again = false;
    base_room = base_address_for(candidates);
    room.Make(0, std::max(base_room, state_.raw_record.size()) + 64);
    end = base_room;
    entries = 0;
    size.long_field = 0;
    // A pass ends where the table may change.
    const recordstore::FieldSlot* const slots = table_.slots.data();
    const std::size_t slot_count = table_.slots.size();
    std::size_t steps = 0;
    for (int f = table_.first_field; f != kNone && steps < slot_count; ++steps) {
      const recordstore::FieldSlot& slot = slots[static_cast<std::size_t>(f)];
      f = slot.next_field;
      if (!is_written(slot)) continue;
      // Held here: each octet written would have the compiler read it again.
      const std::string_view tag = slot.tag;
      if (!notes_recast && recordstore::TagIs(tag, "502")) {
        RecastAllThesisNotes();
        notes_recast = true;
        again = true;
        break;
      }
      const std::size_t field_end = WriteField(slot, subfield_store_, state_.raw_record, room, end);
      if (field_end == kNoPlace) continue;
      if (entries == candidates) {
        candidates = count_live();
        again = true;
        break;
      }
      const std::size_t length = field_end - end;
      note_long_field(size, tag, length);
      recordstore::WriteDirectoryEntry(
          room.out + recordstore::kLeaderLength + entries * recordstore::kDirectoryEntryLength, tag, length,
          end - base_room);
      end += length;
      ++entries;
    }
  }
  room.Make(end, 1);
  char* const out = room.out;
  if (entries < candidates) {
    // The room of the entries not written is closed up.
    const std::size_t unused = (candidates - entries) * recordstore::kDirectoryEntryLength;
    std::memmove(out + base_room - unused, out + base_room, end - base_room);
    end -= unused;
  }
  base = base_address_for(entries);
  out[base - 1] = recordstore::kFieldTerminator;
  out[end++] = recordstore::kRecordTerminator;
  size.record = end;
  return end;
}

}  // namespace marc
