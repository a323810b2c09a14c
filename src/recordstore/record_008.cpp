// The record's 008: which slot it is, the length of its format, and what an
// edit of it may do. Every member that reads, changes, adds, rebuilds or
// brings back an 008 asks here.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/leader_008.h"
#include "recordstore/octet_string.h"
#include "recordstore/recordstore_internal.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::kNone;

int Utf8MarcRecordClass::Held008Index() const {
  const int index = table_.fld008_index;
  if (index == kNone || table_.slots[static_cast<std::size_t>(index)].deleted) return kNone;
  return index;
}

int Utf8MarcRecordClass::Live008Index() const {
  const int index = Held008Index();
  // An 008 without text is not written, as no empty field is.
  return index != kNone && ControlFieldHasText(index) ? index : kNone;
}

bool Utf8MarcRecordClass::ControlFieldHasText(int n) const {
  const FieldSlot& slot = table_.slots[static_cast<std::size_t>(n)];
  const auto first = static_cast<std::size_t>(slot.first_subfield);
  return slot.first_subfield >= 0 && first < slot.subfields.size() &&
         !subfield_store_.Text(slot.subfields[first]).empty();
}

void Utf8MarcRecordClass::NoteRefusedSecond008() { refused_edit_reason_ = recordstore::kSecond008Problem; }

bool Utf8MarcRecordClass::May008BeWritten(int n) {
  // Beside a live 008 the record would be written with two, and read again
  // the second would be written over the first.
  const int live = Live008Index();
  if (live != kNone && live != n) {
    NoteRefusedSecond008();
    return false;
  }
  return true;
}

bool Utf8MarcRecordClass::Make008TheRecords(int n) {
  if (!May008BeWritten(n)) return false;
  table_.fld008_index = n;
  return true;
}

std::size_t Utf8MarcRecordClass::Fixed008LengthOf(std::string_view format_letter) {
  return recordstore::Fixed008Length(format_letter);
}

std::string_view Utf8MarcRecordClass::Cut008(std::string_view text, bool read) {
  const std::size_t length = Fixed008Length();
  if (text.size() <= length) return text;
  // In UTF-8 a character the cut would split goes whole.
  const std::string_view kept = recordstore::CutWhole(text, length, state_.charset.utf8_output);
  // Blanks past the length are the fill of a longer 008; anything else is
  // text the record came with and is held without.
  const std::string_view lost = recordstore::Cut008Loss(text, kept.size());
  if (read && !lost.empty()) {
    NoteReadLoss("Field 008 cut to " + std::to_string(length) + " octets: " + recordstore::QuotedText(lost) +
                 " not kept");
  }
  return kept;
}

std::string_view Utf8MarcRecordClass::Fitted008(std::string_view text, std::string& room, bool read) {
  const std::size_t length = Fixed008Length();
  if (text.size() == length) return text;
  room.assign(Cut008(text, read));
  room.resize(length, ' ');
  return room;
}

void Utf8MarcRecordClass::Give008Text(std::string_view text, bool read) {
  const std::string held = read ? Get008Value(0, 40) : std::string();
  Change008Value(0, Cut008(recordstore::WithoutSubfieldStarts(text, state_.charset.utf8_output), read));
  if (!read) return;
  later_008_read_ = true;
  // The record's first 008 gave way: a reader learns what of it went.
  if (Get008Value(0, 40) != held) {
    NoteReadLoss("Field not kept: the 008 " + recordstore::QuotedText(held) +
                 ", which a later 008 of the record replaced");
  }
}

bool Utf8MarcRecordClass::Fixed008RangeFits(int position, std::size_t octets) {
  std::string problem = recordstore::Fixed008RangeProblem(position, octets, state_.record_format_letter);
  if (problem.empty()) return true;
  refused_edit_reason_ = std::move(problem);
  return false;
}

bool Utf8MarcRecordClass::Change008Text(int position, std::string_view value) {
  // An empty value and a negative position are refused without a word, as
  // is a change while the record has no 008.
  if (value.empty() || position < 0 || recordstore::HoldsRecordStructure(value) || table_.fld008_index == kNone) {
    return false;
  }
  const int n = Held008Index();
  if (n == kNone) {
    refused_edit_reason_ = recordstore::kDeleted008Problem;
    return false;
  }
  // Past the 008's length the value would be written, and lost when the
  // record is read again.
  if (!Fixed008RangeFits(position, value.size())) return false;
  FieldSlot& slot = table_.slots[static_cast<std::size_t>(n)];
  const int first = slot.first_subfield;
  if (first < 0 || static_cast<std::size_t>(first) >= slot.subfields.size()) return false;
  recordstore::SubfieldElement& element = slot.subfields[static_cast<std::size_t>(first)];
  auto changed = recordstore::Changed008Text(subfield_store_.Text(element), position, value,
                                             state_.charset.utf8_output, Fixed008Length());
  if (!changed) return false;
  // An 008 without text given some is written, as the record's 008; one
  // shorter than its length (emptied, or held before the record's format
  // changed) comes to it, as a read of it would fill it.
  if (subfield_store_.Text(element).empty() && !Make008TheRecords(n)) return false;
  if (changed->size() < Fixed008Length()) changed->resize(Fixed008Length(), ' ');
  const bool differs = *changed != subfield_store_.Text(element);
  // The forms keep describing the text as it was stored.
  MakeForms(slot, element);
  subfield_store_.SetText(element, *changed);
  slot.changed = true;
  return differs;
}

}  // namespace marc
