// The subfield model: splitting a field into subfields, storing, changing
// and deleting subfields, and the small subfield text builders.

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "convert/convert.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/octet_string.h"
#include "recordstore/recordstore_internal.h"
#include "util/marc_error.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::FlagScope;
using recordstore::FormRecipe;
using recordstore::kNone;
using recordstore::kSubfieldDelimiter;
using recordstore::SubfieldElement;

namespace {

[[noreturn]] void subscript_out_of_range() {
  throw MarcError(kErrSubscriptOutOfRange, "Utf8MarcRecordClass", "Subscript out of range");
}

bool is_structural(char c) {
  return c == recordstore::kSubfieldDelimiter || c == recordstore::kFieldTerminator ||
         c == recordstore::kRecordTerminator;
}

SubfieldElement& element_at(FieldSlot& slot, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= slot.subfields.size()) {
    subscript_out_of_range();
  }
  return slot.subfields[static_cast<std::size_t>(index)];
}

// Links the new element `index` into subfield order after (or before) the
// element at `place`; both must exist.
void link_new_subfield(FieldSlot& slot, int index, int place, bool after) {
  element_at(slot, index);
  element_at(slot, place);
  if (after) {
    recordstore::LinkSubfieldAfter(slot, index, place);
  } else {
    recordstore::LinkSubfieldBefore(slot, index, place);
  }
}

// No subfield in `slot`, with room for `count` of them at once: growing by
// steps would hold the old and the new room together each time, which a
// field of many subfields feels. The elements grow five at a time, hence
// the five over.
__attribute__((always_inline)) inline void start_filing(FieldSlot& slot, std::size_t count) {
  recordstore::EmptySubfieldOrder(slot);
  slot.subfield_top = kNone;
  slot.title_codes = 0;
  const std::size_t room = count + 6;
  if (slot.subfields.capacity() < room) slot.subfields.reserve(room);
}

static_assert(recordstore::kNarrowSfdOrderElements == recordstore::SubfieldOrders::kWideElement);

// Whether a G1 set that one subfield of `slot`, with `data` stored in it as
// well, designates may stay in force into the next (SetsCrossSubfields).
bool sets_cross_subfields(const FieldSlot& slot, const recordstore::SubfieldStore& store,
                          std::string_view data, char held_set) {
  if (recordstore::SetsCrossSubfields(data, held_set)) return true;
  // Asked of each subfield added to a long field, where no text of the
  // record could say yes.
  if (!store.MayDesignateG1Set()) return false;
  for (const SubfieldElement& element : recordstore::SubfieldsInUse(slot)) {
    if (!element.Deleted() && recordstore::SetsCrossSubfields(store.Text(element), held_set)) return true;
  }
  return false;
}

// `data` trimmed of the blanks at its edges that carry no mark, to be
// stored in a subfield of `slot`: a view of `data`, or of `rewritten` where
// the trim writes it afresh.
std::string_view trimmed_for(const FieldSlot& slot, const recordstore::SubfieldStore& store,
                             std::string_view data, char held_set, std::string& rewritten) {
  return recordstore::TrimSubfieldBlanks(
      data, held_set, [&slot, &store, data, held_set] { return sets_cross_subfields(slot, store, data, held_set); },
      rewritten);
}

}  // namespace

void Utf8MarcRecordClass::FldSplitIntoSubfields(int field_index, std::string_view field_text) {
  if (field_index < 0 || field_index >= table_.field_count) subscript_out_of_range();
  FieldSlot& slot = table_.slots[static_cast<std::size_t>(field_index)];
  if (slot.is_control) {
    recordstore::EmptySubfieldOrder(slot);
    ForgetWalkElement();
    slot.subfield_top = kNone;
    slot.title_codes = 0;
    FlagScope splitting(state_.splitting);
    AddSubfield("", field_text);
    return;
  }
  // A split started while another files its subfields has room of its own.
  std::vector<recordstore::SplitSubfield> own;
  std::vector<recordstore::SplitSubfield>& subfields = split_scratch_busy_ ? own : split_scratch_;
  subfields.clear();
  split_plain_ = false;
  if (!recordstore::SplitSubfield::Fits(field_text)) {
    throw std::length_error("field text too long to split");
  }
  std::string own_rewritten;
  recordstore::ForEachSplitSubfield(
      slot.tag, field_text, state_.charset.character_set_out.front(),
      [&subfields](std::string_view code, std::string_view text) { subfields.emplace_back(code, text); },
      recordstore::SearchDelimiter, split_scratch_busy_ ? own_rewritten : split_rewritten_);
  FileSplitSubfields(field_index, subfields);
}

__attribute__((always_inline)) inline const recordstore::SfdOrderEntry& Utf8MarcRecordClass::SfdOrderOfFiledField(
    const FieldSlot& slot, int field_index) {
  // The selection due for the field being filed, the current one, made at
  // once: nearly every field read finds its entry where the table noted it.
  // Whether a field has the tag of the one before cannot be foretold, so
  // the noted entry answers either way: within the selection's generation
  // it is the entry selected before for that tag, or a copy detached from
  // it that no change has followed. Otherwise, and while the selection in
  // force is of another table, CurrentSfdOrder makes it.
  const recordstore::SfdOrderTable& table = recordstore::TableOf(sfd_order_, record_format_group_);
  const std::uint64_t generation = table.generation;
  if (sfd_order_due_field_ == field_index && generation == selected_sfd_order_generation_ &&
      generation != 0 && table.positions_generation == generation &&
      selected_sfd_order_tag_.size() == 3) {
    const int tag_slot = recordstore::SfdOrderTagSlotOfHeld(slot.tag);
    if (tag_slot >= 0) {
      const int position = table.positions[static_cast<std::size_t>(tag_slot)];
      if (position >= 0) {
        sfd_order_due_field_ = kNone;
        // Three octets and the terminator both strings hold.
        std::memcpy(selected_sfd_order_tag_.data(), slot.tag.c_str(), 4);
        sfd_order_lookup_pending_ = false;
        current_sfd_order_ = &table.entries[static_cast<std::size_t>(position)];
        return *current_sfd_order_;
      }
    }
  }
  return CurrentSfdOrder();
}

void Utf8MarcRecordClass::AskSplitNotes(bool reading) {
  std::uint16_t first = 0;
  std::uint16_t later = 0;
  subfield_store_.SplitNoteNumbers(state_.normalization_scheme.front(), FormsMomentNow(), first, later);
  // Notes asked outside a read under another moment are not those the
  // reads keep.
  if (first != read_first_note_ || (read_notes_kept_ >= kReadBothNotes && later != read_later_note_)) {
    read_notes_kept_ = 0;
  }
  read_first_note_ = first;
  read_later_note_ = later;
  if (!reading) {
    read_notes_ready_ = 0;
    return;
  }
  // The subfield order is kept (the notes are asked only then) and the
  // read changes none of what decides the rest.
  const bool rows = !state_.options.remove_duplicate_oclc_numbers &&
                    subfield_store_.CanFileReadUnder(read_first_note_, read_later_note_);
  NoteReadNotesReady(rows ? kReadRowNotes : kReadBothNotes);
}

std::uint64_t Utf8MarcRecordClass::ReadNotesKey() const {
  const recordstore::FormsMoment moment = FormsMomentNow();
  const auto octet = [](char c) { return static_cast<std::uint64_t>(static_cast<unsigned char>(c)); };
  return octet(state_.normalization_scheme.front()) | octet(moment.set) << 8 | octet(moment.format) << 16 |
         std::uint64_t{moment.authority} << 24 |
         std::uint64_t{state_.options.remove_duplicate_oclc_numbers} << 25 |
         std::uint64_t{PutsSplitSubfieldsInOrder()} << 26 |
         std::uint64_t{subfield_store_.CanFileReadUnder(0, 0)} << 27 |
         std::uint64_t{subfield_store_.NotesRenumbered()} << 32 | 1u << 28;
}

__attribute__((always_inline)) inline void Utf8MarcRecordClass::EndSplitRow(
    FieldSlot& slot, int count, int titles, bool in_order, bool regroup, bool as_they_came,
    const recordstore::SfdOrderEntry* read_row) {
  // The elements stand in a row, each linked behind the one before.
  // Subfields whose order keys never fall, none of them a title subfield
  // or none of them with a code that a title subfield regroups, are in
  // order as they come; others are put in order.
  slot.title_codes = titles;
  const int top = count - 1;
  recordstore::SubfieldOrderInRow(slot, top);
  if (top > 0) {
    slot.changed = true;
    subfield_cursor_.before_first_subfield = false;
    subfield_cursor_.after_last_subfield = false;
  }
  SetSfdPointerIn(&slot, top);
  if (!in_order || regroup) {
    if (read_row != nullptr && !regroup) {
      PutReadRowInOrder(slot, *read_row);
    } else {
      PutSplitSubfieldsInOrder();
    }
    as_they_came = false;
  }
  filed_as_they_came_ = as_they_came;
}

__attribute__((always_inline)) inline bool Utf8MarcRecordClass::FileSplitSubfieldsInRow(
    FieldSlot& slot, int field_index, const std::vector<recordstore::SplitSubfield>& subfields) {
  // What the filing one subfield at a time gives, when every subfield takes
  // the plain way (see FileSplitSubfield) and their order is settled at the
  // end: the elements in a row, each linked behind the one before.
  if (subfields.empty() || slot.is_control || field_cursor_.fld_pointer != field_index) return false;
  const bool oclc_035 =
      state_.options.remove_duplicate_oclc_numbers && recordstore::TagIs(slot.tag, "035");
  // The split of a field read has told already whether its subfields are
  // plain but for the OCLC numbers.
  const bool known_plain = &subfields == &split_scratch_ && split_plain_;
  for (std::size_t i = 0; (oclc_035 || !known_plain) && i < subfields.size(); ++i) {
    const std::string_view code = subfields[i].code();
    if (code.size() != 1 || code.front() == ' ' || (i > 0 && subfields[i].text().empty()) ||
        (oclc_035 && code.front() == 'a'))
      return false;
  }
  start_filing(slot, subfields.size());
  ForgetWalkElement();
  // The split has trimmed every text already unless the tag keeps blanks;
  // the 010 keeps them all, an authority record's $0 too.
  const bool trim = recordstore::TagBelow011(slot.tag) && !recordstore::TagIs(slot.tag, "010");
  const bool authority_format = trim && state_.record_format_letter == "A";
  const char held_set = state_.charset.character_set_out.front();
  const recordstore::SfdOrderEntry& entry = SfdOrderOfFiledField(slot, field_index);
  // Each code is asked of the entry's index once; an entry too long for
  // the index is walked for each.
  const bool indexed = entry.elements.size() < recordstore::kNoSfdOrderElement;
  // The notes are asked for at the first field of a read, and kept for the
  // others.
  const bool reading = FilingTheRead();
  if (!reading || read_notes_ready_ < kReadBothNotes) AskSplitNotes(reading);
  const std::uint16_t first_note = read_first_note_;
  const std::uint16_t later_note = read_later_note_;
  // The split gives its subfields in the order they lie in one text: when
  // that text from the first code to the last text lies in the record,
  // so does every text, and it is asked once.
  const recordstore::SplitSubfield& last = subfields.back();
  const char* const from = subfields.front().code().data();
  const char* const to = last.text().data() + last.text().size();
  const std::string_view texts(from, from <= to ? static_cast<std::size_t>(to - from) : 0);
  const bool within = from <= to && subfield_store_.CanFileReadWithin(texts, first_note, later_note);
  // Room for every element at once (the field holds none yet).
  const int count = static_cast<int>(subfields.size());
  RoomForSubfields(slot, count);
  slot.subfield_top = count - 1;
  SubfieldElement* const elements = slot.subfields.data();
  bool in_order = true;
  bool as_they_came = true;  // no text trimmed
  // The kinds of every code together: whether any is a repeated code.
  std::uint8_t kinds = 0;
  int titles = 0;
  std::uint64_t greatest = 0;
  std::uint16_t note = first_note;
  std::string rewritten;
  recordstore::SetsCrossAskedOnce sets_cross_subfields([&subfields, held_set] {
    return std::any_of(subfields.begin(), subfields.end(), [held_set](const recordstore::SplitSubfield& other) {
      return recordstore::SetsCrossSubfields(other.text(), held_set);
    });
  });
  for (int index = 0; index < count; ++index) {
    const recordstore::SplitSubfield& subfield = subfields[static_cast<std::size_t>(index)];
    const std::string_view code = subfield.code();
    const char c = code.front();
    const recordstore::SfdOrderCode facts = entry.codes[static_cast<unsigned char>(c)];
    const std::uint64_t key = facts.key != recordstore::kNoSfdOrderKey
                                  ? recordstore::SfdOrderKeyOf(facts.key)
                                  : recordstore::WalkSfdOrderKey(entry, code);
    in_order = in_order & (key >= greatest);
    greatest = std::max(greatest, key);
    kinds |= facts.kind;
    // A title subfield before a repeated code can change its element.
    if (indexed && facts.element != recordstore::kNoSfdOrderElement &&
        !(titles > 0 && facts.Repeated())) {
      recordstore::SetSubfieldOrder(slot, index, facts.element, facts.Type());
    } else {
      const recordstore::SfdOrderPlace order = recordstore::SfdOrderLookup(entry, code, titles > 0);
      recordstore::SetSubfieldOrder(slot, index, order.element, order.type);
    }
    std::string_view text = subfield.text();
    if (trim && index > 0 && !(authority_format && c == '0')) {
      // The text lies in the record or in `rewritten`, never in the
      // element: no assignment's check for an overlap is needed.
      rewritten.clear();
      const std::string_view trimmed =
          recordstore::TrimSubfieldBlanks(text, held_set, sets_cross_subfields, rewritten);
      as_they_came = as_they_came && trimmed.size() == text.size();
      text = trimmed;
    }
    SubfieldElement& element = elements[index];
    // A text the split or the trim wrote afresh lies outside the others.
    if (within && (text.empty() || recordstore::LiesWithin(text, texts))) {
      subfield_store_.FileReadWithin(element, c, text, note);
    } else if (!subfield_store_.FileRead(element, c, text, note)) {
      StartSubfieldAfresh(slot, index);
      subfield_store_.Set(element, code, text);
      subfield_store_.SetNote(element, note);
    }
    note = later_note;
    if (c == 't') ++titles;
  }
  const bool repeated = (kinds & recordstore::SfdOrderCode::kRepeatedSfdOrderCode) != 0;
  EndSplitRow(slot, count, titles, in_order, titles > 0 && repeated, as_they_came, nullptr);
  return true;
}

__attribute__((always_inline)) inline bool Utf8MarcRecordClass::FileReadSubfieldsInRow(
    FieldSlot& slot, int field_index, const std::vector<recordstore::SplitSubfield>& subfields) {
  // The read's first data field has told that the subfield order is kept,
  // no OCLC number is taken, and both notes and the record fit an element
  // (kReadRowNotes); the split that its subfields are plain. What is left
  // to ask is asked of this field alone: a data field, the current one, of
  // a tag whose texts are filed as the split gave them (not below 011 but
  // the 010, which keeps every blank), its texts in the record, its entry indexed,
  // each code placed by the index in an element's octet, no title before a
  // repeated code. Each element is made in one piece, and the order keys
  // compared as the index holds them. At the first subfield that is not
  // so, false: FileSplitSubfieldsInRow files the field again.
  if (read_notes_ready_ != kReadRowNotes || &subfields != &split_scratch_ || !split_plain_ ||
      slot.is_control || field_cursor_.fld_pointer != field_index || !FilingTheRead() ||
      (recordstore::TagBelow011(slot.tag) && !recordstore::TagIs(slot.tag, "010"))) {
    return false;
  }
  const recordstore::SplitSubfield* const split = subfields.data();
  const int count = static_cast<int>(subfields.size());
  if (count <= 0) return false;
  const std::string_view last_text = split[count - 1].text();
  if (!subfield_store_.LiesInRecord(split[0].code().data(), last_text.data() + last_text.size())) {
    return false;
  }
  start_filing(slot, subfields.size());
  ForgetWalkElement();
  // An entry too long for its index marks every code outside an element's
  // octet: the first code's test below leaves it to the general way.
  const recordstore::SfdOrderEntry& entry = SfdOrderOfFiledField(slot, field_index);
  RoomForSubfields(slot, count);
  slot.subfield_top = count - 1;
  SubfieldElement* const elements = slot.subfields.data();
  const char* const record = subfield_store_.RecordData();
  // The first subfield, the only one whose text may be empty, takes the
  // first note; the others the later one.
  const char first_code = split[0].code().front();
  const recordstore::SfdOrderCode first = entry.codes[static_cast<unsigned char>(first_code)];
  if ((first.kind & recordstore::SfdOrderCode::kOutsideOctetSfdOrderCode) != 0) return false;
  const std::string_view first_text = split[0].text();
  elements[0] = recordstore::SubfieldStore::ReadElement(
      first_text.empty() ? 0u : static_cast<std::uint32_t>(first_text.data() - record),
      first_text.size(), first_code, recordstore::SubfieldOrders::Octet(first.element, first.Type()),
      read_first_note_);
  int titles = first_code == 't' ? 1 : 0;
  // The marks that leave a code to FileSplitSubfieldsInRow: after a title
  // subfield, a repeated code's too.
  std::uint8_t off_plain = titles > 0 ? recordstore::SfdOrderCode::kOutsideOctetSfdOrderCode |
                                            recordstore::SfdOrderCode::kRepeatedSfdOrderCode
                                      : recordstore::SfdOrderCode::kOutsideOctetSfdOrderCode;
  std::uint16_t greatest_key = first.key;
  bool keys_in_order = true;
  std::uint8_t all_kinds = first.kind;
  const std::uint16_t later_note = read_later_note_;
  for (int index = 1; index < count; ++index) {
    const std::string_view text = split[index].text();
    const char c = split[index].code().front();
    const recordstore::SfdOrderCode facts = entry.codes[static_cast<unsigned char>(c)];
    if ((facts.kind & off_plain) != 0) return false;
    if (c == 't') {
      ++titles;
      off_plain |= recordstore::SfdOrderCode::kRepeatedSfdOrderCode;
    }
    keys_in_order = keys_in_order & (facts.key >= greatest_key);
    greatest_key = std::max(greatest_key, facts.key);
    all_kinds |= facts.kind;
    // The split found every text but the first's not empty.
    elements[index] = recordstore::SubfieldStore::ReadElement(
        static_cast<std::uint32_t>(text.data() - record), text.size(), c,
        recordstore::SubfieldOrders::Octet(facts.element, facts.Type()), later_note);
  }
  const bool repeated = (all_kinds & recordstore::SfdOrderCode::kRepeatedSfdOrderCode) != 0;
  EndSplitRow(slot, count, titles, keys_in_order, titles > 0 && repeated, true, &entry);
  return true;
}

void Utf8MarcRecordClass::FileSplitSubfields(
    int field_index, const std::vector<recordstore::SplitSubfield>& subfields) {
  if (field_index < 0 || field_index >= table_.field_count) subscript_out_of_range();
  FieldSlot& slot = table_.slots[static_cast<std::size_t>(field_index)];
  if (FileReadSubfieldsInRow(slot, field_index, subfields)) return;
  FileSplitSubfieldsApart(slot, field_index, subfields);
}

void Utf8MarcRecordClass::FileSplitSubfieldsApart(
    FieldSlot& slot, int field_index, const std::vector<recordstore::SplitSubfield>& subfields) {
  const bool reorder = PutsSplitSubfieldsInOrder();
  // The first field of a read that FileSplitSubfieldsInRow would file asks
  // for the read's notes as it would; then the way of the fields after it
  // may serve it too.
  if (reorder && !subfields.empty() && !slot.is_control && field_cursor_.fld_pointer == field_index &&
      read_notes_ready_ < kReadBothNotes && FilingTheRead()) {
    AskSplitNotes(true);
    if (FileReadSubfieldsInRow(slot, field_index, subfields)) return;
  }
  if (reorder && FileSplitSubfieldsInRow(slot, field_index, subfields)) return;
  // Apart, so that the filing of nearly every field read keeps no frame
  // for it.
  const auto one_by_one = [this, &slot, &subfields, reorder]() __attribute__((noinline)) {
    start_filing(slot, subfields.size());
    ForgetWalkElement();
    filed_as_they_came_ = false;
    {
      FlagScope busy(split_scratch_busy_, true);
      FlagScope defer(defer_subfield_order_);
      if (!reorder) defer_subfield_order_ = false;
      for (const recordstore::SplitSubfield& subfield : subfields) {
        FlagScope splitting(state_.splitting);
        if (FileSplitSubfield(slot, subfield.code(), subfield.text())) continue;
        AddSubfield(subfield.code(), subfield.text());
      }
    }
    if (reorder) PutSplitSubfieldsInOrder();
  };
  one_by_one();
}

bool Utf8MarcRecordClass::FileSplitSubfield(FieldSlot& slot, std::string_view code,
                                            std::string_view text) {
  // What SfdAdd does with a subfield of the field being split, for the
  // plain cases: a code of one octet other than a blank, no OCLC number to
  // take, the field current and not a control field. The first subfield is
  // filed as SfdAdd files it; one behind the last (SfdMoveLast, then
  // SfdInsertAfter) needs a text. The others go through SfdAdd.
  if (slot.is_control || code.size() != 1 || code.front() == ' ' || CurrentSlotOrNull() != &slot)
    return false;
  if (state_.options.remove_duplicate_oclc_numbers && code.front() == 'a' &&
      recordstore::TagIs(slot.tag, "035"))
    return false;
  if (slot.subfield_top < 0) {
    FileFirstSubfield(slot, code, text);
    return true;
  }
  if (text.empty()) return false;
  const int place = slot.last_subfield;
  if (place < 0 || place > slot.subfield_top) return false;
  slot.changed = true;
  subfield_cursor_.before_first_subfield = false;
  subfield_cursor_.after_last_subfield = false;
  // Behind the last subfield a title subfield stands before it when the
  // field has one at all.
  const int index = NewSubfield(slot, SfdOrderLookup(code, slot.title_codes > 0), code, text,
                                FormRecipe::kInsertedAfter);
  link_new_subfield(slot, index, place, true);
  KeepInsertedSubfieldInOrder(true);
  return true;
}

int Utf8MarcRecordClass::NewSubfield(FieldSlot& slot, const recordstore::SfdOrderPlace& order,
                                     std::string_view code, std::string_view text,
                                     FormRecipe recipe) {
  // Trimmed while the field's subfields are those it had: the new element
  // holds nothing yet. A text a field's split hands over is trimmed as its
  // tag and the field ask already: trimmed again on its own, a text of a
  // field whose sets run on from one subfield into the next would lose the
  // blanks the split kept (SubfieldEndsInEscapeIntoOtherSets).
  const bool keep_blanks = recordstore::TagIs(slot.tag, "010") ||
                           (state_.record_format_letter == "A" && code == "0") ||
                           (state_.splitting && !recordstore::TagBelow011(slot.tag));
  std::string rewritten;
  const std::string_view data = keep_blanks ? text
                                            : trimmed_for(slot, subfield_store_, text,
                                                          state_.charset.character_set_out.front(), rewritten);
  const int index = GrowSubfields(slot);
  SetSfdPointer(index);
  SubfieldElement& element = slot.subfields[static_cast<std::size_t>(index)];
  recordstore::SetSubfieldOrder(slot, index, order.element, order.type);
  subfield_store_.Set(element, code, data);
  if (code == "t") ++slot.title_codes;
  StoreForms(element, recipe, state_.normalization_scheme.front());
  return index;
}

void Utf8MarcRecordClass::SfdAdd(std::string_view sSubfieldCode, std::string_view sSubfieldText) {
  // A caller's code and text may be the record's own (SfdCode, SfdText),
  // which storing the subfield can move: they are read from copies.
  const std::string code(sSubfieldCode);
  const std::string text(sSubfieldText);
  MakeEdit(recordstore::kUnchangedField, [&] { return AddSubfield(code, text); });
}

bool Utf8MarcRecordClass::AddSubfield(std::string_view sSubfieldCode,
                                      std::string_view sSubfieldText) {
  // What a field's split hands over was checked with the field.
  if (!state_.splitting && (recordstore::HoldsRecordStructure(sSubfieldCode) ||
                            recordstore::HoldsRecordStructure(sSubfieldText))) {
    return false;
  }
  std::string code(sSubfieldCode);
  const FieldSlot* current = CurrentSlotOrNull();
  const std::string_view tag = current == nullptr ? std::string_view() : std::string_view(current->tag);

  // An OCLC number in an 035 $a is stored normalized, and makes its field a
  // duplicate when another 035 already has it.
  std::string oclc_number;
  if (tag == "035" && code == "a" && state_.options.remove_duplicate_oclc_numbers) {
    oclc_number.assign(sSubfieldText);
    TakeOclcNumberOf035(oclc_number);
    sSubfieldText = oclc_number;
  }
  if (code == "6" && !state_.splitting) {
    // A linkage subfield goes first; its key part places the field.
    const std::string key = FldOrderKey(std::string(tag), FldInd(),
                                        "\x1F" "6" + std::string(sSubfieldText) + FldText());
    const auto marker = key.find(recordstore::kLinkageMarker);
    CurrentSlot().linkage_key = marker == std::string::npos ? std::string() : key.substr(marker);
    ++table_.order_changes;
    SfdMoveFirst();
    return SfdInsert(code, sSubfieldText, false);
  }
  if (recordstore::CodeStoredAsNine(code)) {
    code.assign(1, '9');
    if (!recordstore::IsControlTag(tag)) state_.marc_record_modified = true;
  }
  FieldSlot& slot = CurrentSlot();
  // An 008 given text has the length of its record's format, as every 008
  // added or read has (a split hands over one fitted already). Undeleted,
  // it is written: the record's 008, unless another is.
  std::string fitted;
  if (slot.is_control && !state_.splitting && recordstore::TagIs(slot.tag, "008") && !sSubfieldText.empty()) {
    sSubfieldText = Fitted008(sSubfieldText, fitted, false);
    // Judged before the 008 is made the record's.
    if (!May008Hold(sSubfieldText)) return false;
    if (!slot.deleted && !Make008TheRecords(field_cursor_.fld_pointer)) return false;
  }
  if (slot.is_control && slot.subfield_top >= 0) {
    slot.changed = true;
    SubfieldElement& element = element_at(slot, slot.first_subfield);
    const bool differs = subfield_store_.Text(element) != sSubfieldText;
    subfield_store_.SetText(element, sSubfieldText);
    StoreForms(element, FormRecipe::kControlText, state_.normalization_scheme.front());
    return differs;
  }
  // A $5 naming the institution itself may give an authority field a
  // place of its own.
  const bool local_rule = state_.record_format_letter == "A" && code == "5" &&
                          recordstore::IsLocalInstitutionKey(field_order_, slot.order_key);
  if (slot.subfield_top >= 0) {
    slot.changed = true;
    SfdMoveLast();
    const bool stored = SfdInsert(code, sSubfieldText, true);
    if (local_rule && !state_.splitting && !state_.options.nuc.empty())
      PlaceAgainForLocalCode(sSubfieldText);
    return stored;
  }

  FileFirstSubfield(slot, code, sSubfieldText);
  return true;
}

void Utf8MarcRecordClass::FileFirstSubfield(FieldSlot& slot, std::string_view code,
                                            std::string_view text) {
  // The selection is made as for any field being filed when `slot` is the
  // current field (every caller's); IgnoreSfdOrder asks for none.
  const recordstore::SfdOrderEntry* entry = nullptr;
  if (!state_.options.ignore_sfd_order) {
    const int field_index = field_cursor_.fld_pointer;
    const bool current = field_index >= 0 && table_.slots.data() + field_index == &slot;
    entry = current ? &SfdOrderOfFiledField(slot, field_index) : &CurrentSfdOrder();
  }
  // A read keeps the note of its fields' first subfields (see
  // FileSplitSubfieldsInRow), asked for at the first.
  const bool reading = FilingTheRead();
  if (reading && read_notes_ready_ == 0) {
    read_first_note_ = subfield_store_.NoteNumber(FormRecipe::kFirstSubfield, 'V', FormsMomentNow());
    NoteReadNotesReady(kReadFirstNote);
  }
  // The subfield of nearly every control field read (a code of one octet,
  // a text in the record, a field with no subfield in order yet, an order
  // element the element holds) is made in one piece, as the steps further
  // down make it. The entry's index places the code as SfdOrderLookup
  // would, unless it marks the code outside an element's octet.
  if (reading && code.size() == 1 && slot.subfield_top == kNone && slot.subfield_row_last == kNone &&
      !slot.subfield_links_kept &&
      subfield_store_.CanFileReadUnder(read_first_note_, read_first_note_) &&
      (text.empty() || subfield_store_.LiesInRecord(text.data(), text.data() + text.size()))) {
    const char c = code.front();
    const recordstore::SfdOrderCode facts =
        entry != nullptr ? entry->codes[static_cast<unsigned char>(c)] : recordstore::SfdOrderCode{};
    const recordstore::SfdOrderPlace unordered;
    const bool placed = entry != nullptr
                            ? (facts.kind & recordstore::SfdOrderCode::kOutsideOctetSfdOrderCode) == 0
                            : unordered.element < recordstore::SubfieldOrders::kWideElement;
    if (placed) {
      const std::uint8_t order =
          entry != nullptr ? recordstore::SubfieldOrders::Octet(facts.element, facts.Type())
                           : recordstore::SubfieldOrders::Octet(unordered.element, unordered.type);
      RoomForSubfields(slot, 1);
      slot.subfield_top = 0;
      slot.subfields.front() = recordstore::SubfieldStore::ReadElement(
          text.empty() ? 0u : static_cast<std::uint32_t>(text.data() - subfield_store_.RecordData()),
          text.size(), c, order, read_first_note_);
      if (c == 't') ++slot.title_codes;
      recordstore::SubfieldOrderInRow(slot, 0);
      SetSfdPointer(0);
      return;
    }
  }
  const recordstore::SfdOrderPlace place =
      entry != nullptr ? recordstore::SfdOrderLookup(*entry, code, false) : recordstore::SfdOrderPlace{};
  const int index = GrowSubfields(slot);
  SubfieldElement& element = slot.subfields[static_cast<std::size_t>(index)];
  recordstore::SetSubfieldOrder(slot, index, place.element, place.type);
  element.SetDeleted(false);
  subfield_store_.Set(element, code, text);
  if (code == "t") ++slot.title_codes;
  subfield_store_.SetNote(element, reading ? read_first_note_
                                           : subfield_store_.NoteNumber(FormRecipe::kFirstSubfield, 'V',
                                                                        FormsMomentNow()));
  recordstore::LinkOnlySubfield(slot, index);
  SetSfdPointer(index);
}

bool Utf8MarcRecordClass::TitleSubfieldBefore(const FieldSlot& slot, int place, bool after) {
  if (after && place == slot.last_subfield) return slot.title_codes > 0;
  // A field without a title code has none for the walk to meet: subfields
  // inserted one after another in the middle of a field would walk it each
  // time.
  if (slot.title_codes == 0) return false;
  std::size_t steps = 0;
  for (int i = slot.first_subfield; i != kNone && steps <= slot.subfields.size(); ++steps) {
    if (i < 0 || static_cast<std::size_t>(i) >= slot.subfields.size()) break;
    if (!after && i == place) break;
    if (subfield_store_.Code(slot.subfields[static_cast<std::size_t>(i)]) == "t") return true;
    if (i == place) break;
    i = recordstore::NextSubfield(slot, i);
  }
  return false;
}

bool Utf8MarcRecordClass::SfdInsert(std::string_view code, std::string_view text, bool after) {
  FieldSlot& slot = CurrentSlot();
  if (slot.is_control) return false;
  if (!state_.splitting &&
      (recordstore::HoldsRecordStructure(code) || recordstore::HoldsRecordStructure(text))) {
    return false;
  }
  const bool empty_853a = after && text.empty() && code == "a" && recordstore::TagIs(slot.tag, "853");
  if (code.empty() || (text.empty() && !empty_853a)) return false;
  const int place = subfield_cursor_.sfd_pointer;
  // With subfields but no current one there is nowhere to link to.
  if (slot.subfield_top >= 0 && (place < 0 || place > slot.subfield_top)) {
    subscript_out_of_range();
  }
  slot.changed = true;
  subfield_cursor_.before_first_subfield = false;
  subfield_cursor_.after_last_subfield = false;
  // Whether a title subfield stands before the place counts only for a
  // repeated code (see SfdOrderLookup): for any other it is not walked for.
  const bool title = !state_.options.ignore_sfd_order &&
                     recordstore::IsRepeatedSfdOrderCode(CurrentSfdOrder(), code) &&
                     TitleSubfieldBefore(slot, place, after);
  const int index = NewSubfield(slot, SfdOrderLookup(code, title), code, text,
                                after ? FormRecipe::kInsertedAfter : FormRecipe::kInsertedBefore);
  if (index == 0) {
    recordstore::LinkOnlySubfield(slot, 0);
    return true;
  }
  link_new_subfield(slot, index, place, after);
  KeepInsertedSubfieldInOrder(after);
  return true;
}

void Utf8MarcRecordClass::SfdInsertAfter(std::string_view sSubfieldCode,
                                         std::string_view sSubfieldText) {
  // The new element can move the subfields a caller's code and text lie in.
  const std::string code(sSubfieldCode);
  const std::string text(sSubfieldText);
  MakeEdit(recordstore::kUnchangedField, [&] { return SfdInsert(code, text, true); });
}

void Utf8MarcRecordClass::SfdInsertBefore(std::string_view sSubfieldCode,
                                          std::string_view sSubfieldText) {
  const std::string code(sSubfieldCode);
  const std::string text(sSubfieldText);
  MakeEdit(recordstore::kUnchangedField, [&] { return SfdInsert(code, text, false); });
}

void Utf8MarcRecordClass::SfdChange(std::string_view sSubfieldCode,
                                    std::string_view sSubfieldText) {
  MakeEdit(recordstore::kUnchangedField,
           [&] { return ChangeSubfield(sSubfieldCode, sSubfieldText, true) == Rebuilt::kChanged; });
}

Utf8MarcRecordClass::Rebuilt Utf8MarcRecordClass::ChangeSubfield(std::string_view code,
                                                                 std::string_view text_given, bool judge) {
  const FieldSlot* current = CurrentSlotOrNull();
  SubfieldElement* element = CurrentElementOrNull();
  if (current == nullptr || element == nullptr || current->is_control) return Rebuilt::kRefused;
  // A code must be one octet that can stand after a delimiter, or the
  // rebuilt text would read back as other subfields.
  if (code.size() != 1 || is_structural(code.front())) return Rebuilt::kRefused;
  if (recordstore::HoldsRecordStructure(text_given)) return Rebuilt::kRefused;
  // The code is stored before the text is read, and either may be the
  // current subfield's own (SfdCode, SfdText): the text is read from a copy.
  const std::string text(text_given);
  const bool keep_blanks = recordstore::TagIs(current->tag, "010") ||
                           (state_.record_format_letter == "A" && code.front() == '0');
  // The field is rebuilt from its subfields with the new one stored; a
  // rebuild refused (a field past 9,999 octets) leaves the subfield as it
  // was, as a refused SetFldText leaves the field.
  const std::string old_code(subfield_store_.Code(*element));
  const std::string old_text(subfield_store_.Text(*element));
  const int field = field_cursor_.fld_pointer;
  const int touched = subfield_cursor_.sfd_pointer;
  std::string rewritten;
  subfield_store_.Set(*element, code.substr(0, 1),
                      keep_blanks ? std::string_view(text)
                                  : trimmed_for(*current, subfield_store_, text,
                                                state_.charset.character_set_out.front(), rewritten));
  const std::string tag = current->tag;
  const std::string indicators = current->indicators;
  // What the field showed before the subfield was given its new code and
  // text, kept once the rebuild is taken (one refused keeps nothing), to
  // tell whether the rebuild changed it.
  std::optional<recordstore::ShownSubfields> shown_before;
  const recordstore::SubfieldBefore before{touched, old_code, old_text};
  const auto keep_shown = [&] { shown_before.emplace(CurrentSlot(), subfield_store_, &before); };
  const Rebuilt rebuilt =
      RebuildCurrentField(tag, indicators, recordstore::SlotFieldText(*current, subfield_store_), nullptr, false,
                          judge ? std::function<void()>(std::ref(keep_shown)) : std::function<void()>());
  if (rebuilt == Rebuilt::kRefused) {
    subfield_store_.Set(*element, old_code, old_text);
    return Rebuilt::kRefused;
  }
  if (shown_before && field_cursor_.fld_pointer == field && shown_before->SameAs(CurrentSlot())) {
    return Rebuilt::kUnchanged;
  }
  return Rebuilt::kChanged;
}

void Utf8MarcRecordClass::SetSfdCode(std::string_view vNewValue) {
  if (CurrentElementOrNull() == nullptr) return;
  SfdChange(vNewValue, SfdText());
}

void Utf8MarcRecordClass::SetSfdText(std::string_view vNewValue) {
  MakeEdit(recordstore::kUnchangedField, [&] { return StoreSfdText(vNewValue, true) == Rebuilt::kChanged; });
}

Utf8MarcRecordClass::Rebuilt Utf8MarcRecordClass::StoreSfdText(std::string_view text, bool judge) {
  if (CurrentElementOrNull() == nullptr) return Rebuilt::kRefused;
  if (!text.empty() && text.front() == kSubfieldDelimiter) {
    return ChangeSubfield(text.substr(1, 1), text.size() > 2 ? text.substr(2) : "", judge);
  }
  return ChangeSubfield(SfdCode(), text, judge);
}

std::string Utf8MarcRecordClass::SfdNorm() {
  SubfieldElement* element = CurrentElementOrNull();
  if (element == nullptr) return {};
  return MakeForms(CurrentSlot(), *element).norm;
}

std::string Utf8MarcRecordClass::SfdNormNaco() {
  SubfieldElement* element = CurrentElementOrNull();
  if (element == nullptr) return {};
  return MakeForms(CurrentSlot(), *element).naco;
}

void Utf8MarcRecordClass::SfdDelete(bool bConsider245HPunctuation) {
  MakeEdit(recordstore::kUnchangedField, [&] { return DeleteSubfield(bConsider245HPunctuation); });
}

bool Utf8MarcRecordClass::DeleteSubfield(bool bConsider245HPunctuation) {
  SubfieldElement* element = CurrentElementOrNull();
  if (element == nullptr) return false;
  FieldSlot& slot = CurrentSlot();
  const bool closing_245h = bConsider245HPunctuation && recordstore::TagIs(slot.tag, "245") &&
                            subfield_store_.Code(*element) == "h";
  std::string closing;
  if (closing_245h) {
    // What follows the bracketed medium (" :", " /" ...) belongs to the
    // subfield before it once the medium goes.
    int p = recordstore::Rat(subfield_store_.Text(*element), "]");
    if (p == 0) {
      const std::string& norm = MakeForms(slot, *element).norm;
      std::string last = norm.empty() ? std::string() : norm.substr(norm.size() - 1);
      if (!last.empty() && last[0] >= 'A' && last[0] <= 'Z') last[0] = static_cast<char>(last[0] - 'A' + 'a');
      p = recordstore::Rat(subfield_store_.Text(*element), last);
    }
    if (p >= 1) closing = subfield_store_.Text(*element).substr(static_cast<std::size_t>(p));
  }
  const bool deleted = !element->Deleted();
  element->SetDeleted(true);
  slot.changed = true;
  if (!closing_245h) return deleted;
  bool punctuated = false;
  if (!closing.empty()) {
    const int remembered = subfield_cursor_.sfd_pointer;
    // The punctuation goes to the nearest live subfield: one already deleted
    // would take it away with it at the rebuild.
    bool on = SfdMovePrev();
    while (on && SfdDeleted()) on = SfdMovePrev();
    if (on) {
      const std::string text(subfield_store_.Text(*CurrentElementOrNull()));
      if (!std::string_view(text).ends_with(closing)) {
        punctuated = StoreSfdText(text + closing, false) == Rebuilt::kChanged;
      }
    }
    SetSfdPointer(remembered);
    return deleted || punctuated;
  }
  const std::string field_text = FldText();
  if (!field_text.empty()) {
    const char last = field_text.back();
    const bool letter_or_digit = (last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z') ||
                                 (last >= '0' && last <= '9');
    if (letter_or_digit) punctuated = StoreFldText(field_text + ".") == Rebuilt::kChanged;
  }
  return deleted || punctuated;
}

void Utf8MarcRecordClass::SfdUndelete() {
  MakeEdit(recordstore::kUnchangedField, [this] {
    SubfieldElement* element = CurrentElementOrNull();
    if (element == nullptr || !element->Deleted()) return false;
    element->SetDeleted(false);
    CurrentSlot().changed = true;
    return true;
  });
}

bool Utf8MarcRecordClass::SfdDeleted() const {
  const SubfieldElement* element = CurrentElementOrNull();
  return element == nullptr || element->Deleted();
}

bool Utf8MarcRecordClass::SfdBoolean1() const {
  const SubfieldElement* element = CurrentElementOrNull();
  return element != nullptr && element->Boolean1();
}

void Utf8MarcRecordClass::SetSfdBoolean1(bool vNewValue) {
  if (SubfieldElement* element = CurrentElementOrNull()) element->SetBoolean1(vNewValue);
}

bool Utf8MarcRecordClass::Sfdboolean2() const {
  const SubfieldElement* element = CurrentElementOrNull();
  return element != nullptr && element->Boolean2();
}

void Utf8MarcRecordClass::SetSfdboolean2(bool vNewValue) {
  if (SubfieldElement* element = CurrentElementOrNull()) element->SetBoolean2(vNewValue);
}

std::string Utf8MarcRecordClass::SfdDelim(std::string_view sSubfieldCode) const {
  std::string delim(1, kSubfieldDelimiter);
  if (!sSubfieldCode.empty()) delim.push_back(sSubfieldCode.front());
  return delim;
}

std::string Utf8MarcRecordClass::SfdMake(std::string& sSubfieldCode,
                                         std::string& sSubfieldText) const {
  sSubfieldCode = std::string(recordstore::TrimBlanks(sSubfieldCode));
  if (sSubfieldCode.empty()) return {};
  if (sSubfieldCode.size() > 1) {
    sSubfieldCode = sSubfieldCode.substr(sSubfieldCode.front() == kSubfieldDelimiter ? 1 : 0, 1);
  }
  if (sSubfieldText.empty()) return {};
  return std::string(1, kSubfieldDelimiter) + sSubfieldCode + sSubfieldText;
}

}  // namespace marc

namespace marc::recordstore {

const std::string& SubfieldStore::LongCode(const SubfieldElement& e) const {
  long_code_.assign(Code(e));
  return long_code_;
}

void SubfieldStore::SetWide(SubfieldElement& e, std::string_view code, std::string_view text,
                            std::uint16_t note) {
  if (code.size() > kMaxOffset || text.size() > kMaxOffset) throw std::length_error("subfield too long");
  // A code or text of the room's own is copied first, as the room grows.
  std::string held;
  if (HoldsText(code) || HoldsText(text)) {
    held.assign(code).append(text);
    code = std::string_view(held).substr(0, code.size());
    text = std::string_view(held).substr(code.size());
  }
  const WideHead head{static_cast<std::uint32_t>(code.size()), static_cast<std::uint32_t>(text.size()),
                      note};
  const std::size_t at = RoomFor(sizeof head + code.size() + text.size(), {});
  char head_octets[sizeof head];
  std::memcpy(head_octets, &head, sizeof head);
  room_.append(head_octets, sizeof head).append(code).append(text);
  e.flags_ = static_cast<std::uint8_t>((e.flags_ & ~SubfieldElement::kHasCode) | SubfieldElement::kWide |
                                       SubfieldElement::kInRoom);
  e.code_ = '\0';
  e.SetOffset(static_cast<std::uint32_t>(at));
  e.size_ = 0;
  e.note_ = static_cast<std::uint8_t>(note < kWideNote ? note : kWideNote);
}

void SubfieldStore::SetWideNote(SubfieldElement& e, std::uint16_t note) {
  // The code of one octet lies in the element, which keeps it until the
  // head and texts are in the room.
  SetWide(e, Code(e), Text(e), note);
}

std::size_t SubfieldStore::RoomFor(std::size_t size, std::string_view text) {
  const std::size_t end = room_.size() + size;
  if (CompactionDue(end) && !HoldsText(text)) Compact();
  if (room_.size() > kMaxOffset) throw std::length_error("subfield texts too long");
  return room_.size();
}

void SubfieldStore::Compact() {
  std::string kept;
  for (int f = 0; f < static_cast<int>(table_->slots.size()); ++f) {
    FieldSlot& slot = table_->slots[static_cast<std::size_t>(f)];
    for (int i = 0; i < static_cast<int>(slot.subfields.size()); ++i) {
      SubfieldElement& e = slot.subfields[static_cast<std::size_t>(i)];
      if (!e.Has(SubfieldElement::kInRoom)) continue;
      // Elements past a field's top, or of no field, are left from fields
      // gone: their texts go, as may those of elements about to be stored.
      std::size_t size = e.size_;
      const std::size_t offset = e.Offset();
      if (e.Has(SubfieldElement::kWide) && offset + sizeof(WideHead) <= room_.size()) {
        const WideHead head = HeadOf(e);
        size = sizeof head + head.code_size + head.text_size;
      }
      if (f >= table_->field_count || i > slot.subfield_top || offset + size > room_.size()) {
        // A note number held in the head goes with it.
        if (WideNoted(e)) e.note_ = kNoNote;
        e.flags_ = static_cast<std::uint8_t>(e.flags_ & ~(SubfieldElement::kInRoom | SubfieldElement::kWide));
        e.SetOffset(0);
        e.size_ = 0;
        continue;
      }
      const std::size_t at = kept.size();
      kept.append(room_, offset, size);
      e.SetOffset(static_cast<std::uint32_t>(at));
    }
  }
  room_.swap(kept);
  compacted_size_ = room_.size();
  // Texts that lay apart may lie side by side now.
  ForgetRoomLookedAt();
}

bool SubfieldStore::MayDesignateG1Set() const {
  if (!room_may_designate_g1_ && room_looked_at_ < room_.size()) {
    // An escape sequence may begin in what was looked through and end in
    // what was added since: from the longest such sequence's length back.
    constexpr std::size_t kLongestG1Escape = 3;
    const std::size_t from = room_looked_at_ > kLongestG1Escape ? room_looked_at_ - kLongestG1Escape : 0;
    room_may_designate_g1_ = convert::Marc8MayDesignateG1Set(std::string_view(room_).substr(from));
    room_looked_at_ = room_.size();
  }
  return room_may_designate_g1_ || convert::Marc8MayDesignateG1Set(*record_);
}

std::size_t SubfieldStore::NoteIndex(const FormsNote& note) {
  for (std::size_t i = 0; i < notes_.size(); ++i) {
    if (notes_[i] == note) {
      last_note_ = i;
      return i;
    }
  }
  if (notes_.size() > 0xFFFF) throw std::length_error("too many ways of making comparison forms");
  notes_.push_back(note);
  last_note_ = notes_.size() - 1;
  return last_note_;
}

}  // namespace marc::recordstore
