// The decomposition of the data fields of a UTF-8 record just read, unless the
// sibling cataloguing tool's preference switches it off.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "decompose/decompose.h"
#include "decompose/decompose_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"
#include "util/profile.h"

namespace marc {
namespace {

using recordstore::FieldSlot;
using recordstore::SubfieldElement;

// The preference lives in the sibling tool's own settings file.
constexpr std::string_view kPreferenceFile = "Quillbeck.INI";
constexpr std::string_view kPreferenceSection = "Preferences";
constexpr std::string_view kPreferenceKey = "BypassAutoDecompose";

// Only "TRUE", in any letter case, switches the decomposition off; any other
// value, and a missing file or key, leaves it on.
bool bypass_preference_set() {
  std::string value =
      util::ReadProfileString(kPreferenceFile, kPreferenceSection, kPreferenceKey, "", 64);
  for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return value == "TRUE";
}

// Fields 000 to 009 are control fields, whose octets are positions. A tag
// of three octets is told at once.
[[gnu::noinline]] bool is_decomposed_odd_tag(std::string_view tag) { return tag > "009" || tag < "000"; }
inline bool is_decomposed_tag(std::string_view tag) {
  if (tag.size() == 3) return tag[0] != '0' || tag[1] != '0' || tag[2] < '0' || tag[2] > '9';
  return is_decomposed_odd_tag(tag);
}

bool same_moment(const recordstore::FormsMoment& a, const recordstore::FormsMoment& b) {
  return a.set == b.set && a.format == b.format && a.authority == b.authority;
}

// Whether the field's text (see SlotFieldText) holds an octet outside
// ASCII, without which it holds no character to decompose. Subfield links
// that leave the elements count as holding one, so that such a field takes
// the full way.
bool holds_non_ascii(const FieldSlot& slot, const recordstore::SubfieldStore& store) {
  const auto non_ascii = [](std::string_view text) {
    return decompose::NextNonAscii(text, 0) != text.size();
  };
  std::size_t steps = 0;
  for (int i = slot.first_subfield; i != recordstore::kNone;) {
    if (i < 0 || static_cast<std::size_t>(i) >= slot.subfields.size() ||
        ++steps > slot.subfields.size()) {
      return true;
    }
    const SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    if (non_ascii(store.Code(element)) || non_ascii(store.Text(element))) return true;
    i = recordstore::NextSubfield(slot, i);
  }
  return false;
}

}  // namespace

void Utf8MarcRecordClass::AutoDecomposeRecord() {
  state_.characters_decomposed = false;
  decomposition_rebuilt_field_ = false;
  if (decompose_bypass_) return;
  if (!decompose_preference_read_) {
    decompose_preference_read_ = true;
    if (bypass_preference_set()) {
      decompose_bypass_ = true;
      return;
    }
  }
  decompose_group_keys_as_added_ = -1;
  decompose_noted_ = -1;
  if (!FldMoveTop()) return;
  // The walk of FldMoveNext(true) over the fields, but a field with nothing
  // to decompose is passed by without the cursor standing on it: the
  // cursor's steps go only to the fields that may change (and to deleted
  // ones, which it steps past as ever), and the cursor ends as that walk
  // leaves it, past the last field with the last field's subfield order.
  int index = table_.first_field;
  int passed = recordstore::kNone;  // the last field passed by since the cursor stood
  for (;;) {
    if (index >= 0 && index < table_.field_count) {
      const FieldSlot& slot = table_.slots[static_cast<std::size_t>(index)];
      const bool ascii_as_read =
          slot.ascii_as_read && fields_as_read_ && !decomposition_rebuilt_field_;
      if (!slot.deleted &&
          (ascii_as_read || !is_decomposed_tag(slot.tag) || !holds_non_ascii(slot, subfield_store_))) {
        passed = index;
        index = slot.next_field;
        continue;
      }
    } else if (passed != recordstore::kNone) {
      SetFldPointer(passed);
    }
    SetFldPointer(index);
    const FieldSlot* slot = CurrentSlotOrNull();
    if (slot != nullptr && slot->deleted) SkipDeleted(true);
    ClearFieldMarks();
    if (!field_cursor_.fld_was_found) break;
    passed = recordstore::kNone;
    // The field decomposed may move, and the walk goes on from where it
    // stood: the fields behind it are decomposed all the same, and a field
    // moved behind them is met again with nothing left to decompose.
    const int next = FldNextIndex();
    if (is_decomposed_tag(CurrentSlot().tag) && DecomposeCurrentField()) {
      state_.characters_decomposed = true;
    }
    index = next;
  }
}

// The field's text decomposed and stored back through FldText, which
// rebuilds the field; a field without a replacement is never rebuilt. Where
// the rebuild is known to give back the field as it stands with only its
// texts changed, the texts are changed in place instead, which is what the
// rebuild would do at a fraction of its cost.
bool Utf8MarcRecordClass::DecomposeCurrentField() {
  const FieldSlot& slot = CurrentSlot();
  // A rebuild may do more than store the texts: keep leading numeric
  // subfields, normalize an 035's OCLC number, report a subfield out of
  // order again. Such fields take the rebuild itself.
  if (state_.options.preserve_leading_numeric_subfields || slot.tag == "035" ||
      state_.flds_with_sfds_out_of_order.find(slot.tag) != std::string::npos) {
    return RebuildDecomposedField();
  }
  // The rebuild gives back the same subfields in the same elements when
  // each element links to the next one, none is deleted or empty, and
  // every code is one printable ASCII octet; the links of a field read are
  // its row of elements.
  if (slot.is_control || slot.first_subfield != 0 || slot.subfield_top < 0 ||
      slot.last_subfield != slot.subfield_top ||
      static_cast<std::size_t>(slot.subfield_top) >= slot.subfields.size()) {
    return RebuildDecomposedField();
  }
  const bool linked_in_row = !slot.subfield_links_kept && slot.subfield_row_last == slot.subfield_top;

  // Each text holding a character to replace is decomposed into the room,
  // one after the other; `places` gives where each stands in it.
  const auto count = static_cast<std::size_t>(slot.subfield_top) + 1;
  std::string& room = decompose_subfield_room_;
  auto& places = decompose_subfield_places_;
  if (places.size() < count) places.resize(count);
  std::size_t used = 0;
  bool changed = false;
  bool link_changed = false;
  bool texts_kept_whole = true;  // no decomposed text empty or with blanks at its ends
  std::size_t size = 0;          // the field text's length, decomposed
  for (std::size_t i = 0; i < count; ++i) {
    const SubfieldElement& element = slot.subfields[i];
    const std::string_view code = subfield_store_.Code(element);
    const std::string_view text = subfield_store_.Text(element);
    if (element.Deleted() || text.empty() || code.size() != 1 || code.front() <= ' ' ||
        code.front() > '~') {
      return RebuildDecomposedField();
    }
    if (!linked_in_row) {
      const int at = static_cast<int>(i);
      if (recordstore::PrevSubfield(slot, at) != (i == 0 ? recordstore::kNone : at - 1) ||
          recordstore::NextSubfield(slot, at) != (i + 1 == count ? recordstore::kNone : at + 1)) {
        return RebuildDecomposedField();
      }
    }
    places[i].second = decompose::kNothingReplaced;
    size += 2 + text.size();
    const std::size_t from = decompose::NextNonAscii(text, 0);
    if (from == text.size()) continue;
    const std::size_t needed = used + decompose::DecompositionRoom(text.size());
    if (room.size() < needed) room.resize(std::max(needed, 2 * room.size()));
    const std::size_t length = decompose::DecomposeInto(text, from, room.data() + used);
    if (length == decompose::kNothingReplaced) continue;
    places[i] = {used, length};
    used += length;
    size += length - text.size();
    changed = true;
    link_changed = link_changed || code.front() == '6';
    if (length == 0 || room[places[i].first] == ' ' || room[used - 1] == ' ') texts_kept_whole = false;
  }
  if (!changed) return false;

  const auto text_of = [this, &slot, &room](std::size_t i) {
    const auto [at, length] = decompose_subfield_places_[i];
    return length == decompose::kNothingReplaced ? subfield_store_.Text(slot.subfields[i])
                                                 : std::string_view(room).substr(at, length);
  };
  std::string& decomposed = decompose_field_text_;
  const auto build_decomposed = [this, &slot, &decomposed, &text_of, count] {
    decomposed.clear();
    for (std::size_t i = 0; i < count; ++i) {
      decomposed.append(1, recordstore::kSubfieldDelimiter).append(subfield_store_.Code(slot.subfields[i]));
      decomposed.append(text_of(i));
    }
  };
  // A new order key, or a field too long to store, is the rebuild's business.
  // The as-added rule keys the field "*" whatever its text (FldOrderKey);
  // the key of another rule is made from the text decomposed.
  const bool fits = 2 + size + 1 <= recordstore::kMaxFieldLength;
  if (decompose_group_keys_as_added_ < 0) decompose_group_keys_as_added_ = GroupKeysAsAdded() ? 1 : 0;
  const bool keyed_alike = decompose_group_keys_as_added_ == 1 && TagKeyedAsAdded(slot.tag);
  bool same_key = false;
  if (keyed_alike) {
    same_key = slot.order_key == "*" && slot.linkage_key.empty();
  } else {
    decompose_group_keys_as_added_ = -1;
    build_decomposed();
    const std::string tag = slot.tag;
    const std::string key = FldOrderKey(tag, slot.indicators, decomposed);
    const FieldSlot& same_slot = CurrentSlot();
    const std::size_t marker = key.find(recordstore::kLinkageMarker);
    same_key = key.compare(0, marker, same_slot.order_key) == 0 &&
               (marker == std::string::npos
                    ? same_slot.linkage_key.empty()
                    : key.compare(marker, std::string::npos, same_slot.linkage_key) == 0);
  }
  if (!texts_kept_whole || !same_key || !fits) {
    if (keyed_alike) build_decomposed();
    decompose_group_keys_as_added_ = -1;
    decomposition_rebuilt_field_ = true;
    SetFldText(decomposed);
    return true;
  }
  // A link rewritten can name the field's own tag once written.
  decomposition_rebuilt_field_ = decomposition_rebuilt_field_ || link_changed;

  FieldSlot& field = CurrentSlot();
  // The decomposed texts go into the store's room at once, and the
  // elements take theirs from there; nothing stored meanwhile may compact
  // the room, which would drop the texts not taken yet.
  const std::size_t room_at = subfield_store_.AppendRoomTexts(std::string_view(room.data(), used));
  const recordstore::FlagScope no_compaction(subfield_store_.keep_offsets, true);
  // The rebuild stores every subfield afresh: its comparison forms are made
  // again when asked for, by its recipe and scheme at this moment. The
  // subfields of a record share few notes: the last one is looked up once
  // for as long as the moment stays.
  const recordstore::FormsMoment moment = FormsMomentNow();
  if (!same_moment(moment, decompose_noted_moment_)) {
    decompose_noted_ = -1;
    decompose_noted_moment_ = moment;
  }
  for (std::size_t i = 0; i < count; ++i) {
    SubfieldElement& element = field.subfields[i];
    const auto [at, length] = places[i];
    if (length != decompose::kNothingReplaced &&
        !subfield_store_.TakeRoomText(element, room_at + at, length)) {
      subfield_store_.SetOwnText(element, std::string_view(room).substr(at, length));
    }
    if (subfield_store_.NoteNumberOf(element) != decompose_noted_) {
      decompose_noted_ = subfield_store_.NoteNumberOf(element);
      const recordstore::FormsNote note = subfield_store_.Note(element);
      decompose_renoted_ = subfield_store_.NoteNumber(note.recipe, note.scheme, moment);
    }
    subfield_store_.SetNote(element, decompose_renoted_);
  }
  field.changed = true;
  ++table_.order_changes;
  return true;
}

// The field's whole text decomposed and stored back through FldText.
bool Utf8MarcRecordClass::RebuildDecomposedField() {
  std::string& decomposed = decompose_field_text_;
  if (!decompose::DecomposeText(FldText(), decomposed)) return false;
  decompose_group_keys_as_added_ = -1;
  decomposition_rebuilt_field_ = true;
  SetFldText(decomposed);
  return true;
}

}  // namespace marc
