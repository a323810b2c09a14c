// The decomposition of the data fields of a UTF-8 record just read, unless the
// sibling cataloguing tool's preference switches it off.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "decompose/decompose.h"
#include "decompose/decompose_internal.h"
#include "decompose/text_walk.h"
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

// Control fields, whose octets are positions, are left as they are.
inline bool is_decomposed_tag(std::string_view tag) { return !recordstore::IsControlTag(tag); }

// Whether `tag` stands anywhere in `list`, as list.find(tag) tells; a tag
// of three octets, as nearly every one is, is looked for without a call.
bool lists_tag(std::string_view list, std::string_view tag) {
  if (tag.size() != 3) return list.find(tag) != std::string_view::npos;
  for (std::size_t at = 0; at + 3 <= list.size(); ++at) {
    if (list[at] == tag[0] && list[at + 1] == tag[1] && list[at + 2] == tag[2]) return true;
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
  decompose_other_noted_ = -1;
  decompose_pending_fields_.clear();
  decompose_subfield_places_.clear();
  decompose_pending_used_ = 0;
  // Each field is decomposed only while the record, written, keeps within
  // the most a record holds. Nearly every record is far from it: no text
  // grows more than kReplacementGrowth times, and the bound grows by that
  // at once. A record that the decomposition could take past the most is
  // measured first, so that no field is kept as it is for room the record
  // does have, and each field's growth is counted as it is decomposed.
  decompose_near_limit_ =
      read_length_bound_ > recordstore::kMaxRecordLength / decompose::kReplacementGrowth;
  if (decompose_near_limit_) {
    read_length_bound_ = HeldRecordWrittenSize().record;
  } else {
    read_length_bound_ *= decompose::kReplacementGrowth;
  }
  if (!FldMoveTop()) return;
  // The walk of FldMoveNext(true) over the fields, but a field the walk
  // would leave where it stands is passed by without the cursor standing on
  // it: one with nothing to decompose, and one whose texts change in place
  // (DecomposeFieldTexts). The cursor's steps go only to the fields a
  // rebuild may change (and to deleted ones, which it steps past as ever),
  // and the cursor ends as that walk leaves it, past the last field with
  // the last field's subfield order.
  int index = table_.first_field;
  int passed = recordstore::kNone;  // the last field passed by since the cursor stood
  for (;;) {
    // What DecomposeFieldTexts gave the field the cursor is to stand on,
    // where it was asked there (kUnchanged where not), and where the field's
    // texts begin in the room.
    DecomposedField decided = DecomposedField::kUnchanged;
    std::size_t texts_from = 0;
    if (index >= 0 && index < table_.field_count) {
      const FieldSlot& slot = table_.slots[static_cast<std::size_t>(index)];
      if (!slot.deleted) {
        const bool ascii_as_read =
            slot.ascii_as_read && fields_as_read_ && !decomposition_rebuilt_field_;
        DecomposedField done = DecomposedField::kUnchanged;
        if (!ascii_as_read && is_decomposed_tag(slot.tag)) done = DecomposeFieldTexts(index);
        if (done == DecomposedField::kUnchanged || done == DecomposedField::kChanged) {
          if (done == DecomposedField::kChanged) state_.characters_decomposed = true;
          passed = index;
          index = slot.next_field;
          continue;
        }
        decided = done;
        texts_from = decompose_pending_used_;
        // A field to rebuild whole may have left texts of its first
        // subfields: they are not the rebuild's.
        if (done == DecomposedField::kRebuildWhole) {
          decompose_subfield_places_.resize(
              decompose_pending_fields_.empty() ? 0 : decompose_pending_fields_.back().places_end);
        }
      }
    }
    // The texts left are taken before the cursor stands anywhere. Those the
    // field stood on decomposed for its rebuild stay, moved to the room's
    // start, where they stand as a decomposition of the field there leaves them.
    TakeDecomposedTexts();
    if ((decided == DecomposedField::kRebuildFromTexts || decided == DecomposedField::kKeyAsked) &&
        texts_from != 0) {
      std::string& room = decompose_subfield_room_;
      std::copy(room.begin() + static_cast<std::ptrdiff_t>(texts_from),
                room.begin() + static_cast<std::ptrdiff_t>(decompose_facts_.room_used), room.begin());
      for (DecomposedText& text : decompose_subfield_places_) text.at -= texts_from;
      decompose_facts_.room_used -= texts_from;
    }
    if ((index < 0 || index >= table_.field_count) && passed != recordstore::kNone) {
      SetFldPointer(passed);
    }
    SetFldPointer(index);
    if (decided == DecomposedField::kUnchanged) {
      const FieldSlot* slot = CurrentSlotOrNull();
      if (slot != nullptr && slot->deleted) SkipDeleted(true);
    }
    ClearFieldMarks();
    if (!field_cursor_.fld_was_found) break;
    passed = recordstore::kNone;
    // The field decomposed may move, and the walk goes on from where it
    // stood: the fields behind it are decomposed all the same, and a field
    // moved behind them is met again with nothing left to decompose.
    const int next = FldNextIndex();
    if (is_decomposed_tag(CurrentSlot().tag)) {
      decompose_noted_ = -1;
      decompose_other_noted_ = -1;
      if (decided == DecomposedField::kUnchanged) decided = DecomposeFieldTexts(field_cursor_.fld_pointer);
      if (DecomposeCurrentField(decided)) state_.characters_decomposed = true;
    }
    // What the field left in the room is used up.
    decompose_subfield_places_.clear();
    decompose_noted_ = -1;
    decompose_other_noted_ = -1;
    index = next;
  }
}

// The field's text decomposed and stored back through FldText, which
// rebuilds the field; a field without a replacement is never rebuilt. Where
// the rebuild is known to give back the field as it stands with only its
// texts changed, the texts are changed in place instead, which is what the
// rebuild would do at a fraction of its cost.
bool Utf8MarcRecordClass::DecomposeCurrentField(DecomposedField decided) {
  std::string& decomposed = decompose_field_text_;
  const auto build_decomposed = [this, &decomposed] {
    const FieldSlot& slot = CurrentSlot();
    const auto& places = decompose_subfield_places_;
    std::size_t place = 0;
    decomposed.clear();
    for (std::size_t i = 0; i < decompose_facts_.elements; ++i) {
      decomposed.append(1, recordstore::kSubfieldDelimiter).append(subfield_store_.Code(slot.subfields[i]));
      if (place < places.size() && places[place].element == i) {
        decomposed.append(decompose_subfield_room_, places[place].at, places[place].length);
        ++place;
      } else {
        decomposed.append(subfield_store_.Text(slot.subfields[i]));
      }
    }
  };
  // A field whose decomposition would not fit its directory entry, or
  // would take the record past the most it holds, stays as it is.
  if ((decided == DecomposedField::kRebuildFromTexts || decided == DecomposedField::kKeyAsked) &&
      !decompose_facts_.fits) {
    return false;
  }
  switch (decided) {
    case DecomposedField::kUnchanged:
      return false;
    case DecomposedField::kChanged:
      // The texts were changed in place, with the cursor standing on the
      // field: they are taken at once, before the room is used up behind it.
      TakeDecomposedTexts();
      return true;
    case DecomposedField::kRebuildWhole:
      return RebuildDecomposedField();
    case DecomposedField::kRebuildFromTexts:
      build_decomposed();
      break;
    case DecomposedField::kKeyAsked: {
      // The key of a rule other than the as-added one is made from the text
      // decomposed.
      decompose_group_keys_as_added_ = -1;
      build_decomposed();
      const FieldSlot& slot = CurrentSlot();
      const std::string tag = slot.tag;
      const std::string key = FldOrderKey(tag, slot.indicators, decomposed);
      FieldSlot& same_slot = CurrentSlot();
      const std::size_t marker = key.find(recordstore::kLinkageMarker);
      const bool same_key = key.compare(0, marker, same_slot.order_key) == 0 &&
                            (marker == std::string::npos
                                 ? same_slot.linkage_key.empty()
                                 : key.compare(marker, std::string::npos, same_slot.linkage_key) == 0);
      if (decompose_facts_.texts_kept_whole && same_key) {
        PendDecomposedTexts(field_cursor_.fld_pointer, decompose_facts_);
        TakeDecomposedTexts();
        return true;
      }
      break;
    }
  }
  decompose_group_keys_as_added_ = -1;
  if (StoreFldText(decomposed) == Rebuilt::kRefused) return false;
  decomposition_rebuilt_field_ = true;
  return true;
}

Utf8MarcRecordClass::DecomposedField Utf8MarcRecordClass::DecomposeFieldTexts(int index) {
  FieldSlot& slot = table_.slots[static_cast<std::size_t>(index)];
  // A rebuild may do more than store the texts: keep leading numeric
  // subfields, normalize an 035's OCLC number, report a subfield out of
  // order again. Such fields take the rebuild itself.
  if (state_.options.preserve_leading_numeric_subfields || recordstore::TagIs(slot.tag, "035") ||
      lists_tag(state_.flds_with_sfds_out_of_order, slot.tag)) {
    return DecomposedField::kRebuildWhole;
  }
  // The rebuild gives back the same subfields in the same elements when
  // each element links to the next one, none is deleted or empty, and
  // every code is one printable ASCII octet; the links of a field read are
  // its row of elements.
  if (slot.is_control || slot.first_subfield != 0 || slot.subfield_top < 0 ||
      slot.last_subfield != slot.subfield_top ||
      static_cast<std::size_t>(slot.subfield_top) >= slot.subfields.size()) {
    return DecomposedField::kRebuildWhole;
  }
  // Links other than the row are followed before any text is read.
  const auto count = static_cast<std::size_t>(slot.subfield_top) + 1;
  if (slot.subfield_links_kept || slot.subfield_row_last != slot.subfield_top) {
    for (std::size_t i = 0; i < count; ++i) {
      const int at = static_cast<int>(i);
      if (recordstore::PrevSubfield(slot, at) != (i == 0 ? recordstore::kNone : at - 1) ||
          recordstore::NextSubfield(slot, at) != (i + 1 == count ? recordstore::kNone : at + 1)) {
        return DecomposedField::kRebuildWhole;
      }
    }
  }

  // Each text holding a character to replace is decomposed into the room,
  // one after the other; `places` gives where each stands in it.
  std::string& room = decompose_subfield_room_;
  auto& places = decompose_subfield_places_;
  std::size_t used = decompose_pending_used_;
  // Whether a text was replaced, and whether one of a link subfield ($6) was.
  constexpr int kTextReplaced = 1;
  constexpr int kLinkReplaced = 2;
  int texts_replaced = 0;
  bool texts_kept_whole = true;  // no decomposed text empty or with blanks at its ends
  std::size_t size = 0;          // the length of the field's texts, decomposed
  // The length of the texts replaced, as held and as decomposed.
  std::size_t replaced_held = 0;
  std::size_t replaced_decomposed = 0;
  const auto record_at = reinterpret_cast<std::uintptr_t>(state_.raw_record.data());
  const std::uintptr_t record_end = record_at + state_.raw_record.size();
  for (std::size_t i = 0; i < count; ++i) {
    const SubfieldElement& element = slot.subfields[i];
    char code = '\0';
    std::string_view text;
    if (!subfield_store_.PlainSubfield(element, code, text)) {
      const std::string_view wide_code = subfield_store_.Code(element);
      if (element.Deleted() || wide_code.size() != 1) return DecomposedField::kRebuildWhole;
      code = wide_code.front();
      text = subfield_store_.Text(element);
    }
    // Two tests, not one of both: the loop then keeps fewer values at hand.
    if (text.empty()) return DecomposedField::kRebuildWhole;
    if (code <= ' ' || code > '~') return DecomposedField::kRebuildWhole;
    size += text.size();
    // A text read from the record and followed there by sixteen octets more
    // is read sixteen octets at a time.
    const auto text_at = reinterpret_cast<std::uintptr_t>(text.data());
    const bool read_ahead = text_at >= record_at && text_at + text.size() + 16 <= record_end;
    const std::size_t from =
        read_ahead ? decompose::NextNonAsciiAhead(text) : decompose::NextNonAscii(text, 0);
    if (from == text.size()) continue;
    const std::size_t needed = used + decompose::DecompositionRoom(text.size());
    if (room.size() < needed) room.resize(std::max(needed, 2 * room.size()));
    char* const out = room.data() + used;
    const std::size_t length = decompose::DecomposeInto(text, from, out, read_ahead);
    if (length == decompose::kNothingReplaced) continue;
    places.push_back({i, used, length});
    used += length;
    size += length - text.size();
    replaced_held += text.size();
    replaced_decomposed += length;
    texts_replaced |= code == '6' ? kTextReplaced | kLinkReplaced : kTextReplaced;
    if (length == 0 || out[0] == ' ' || out[length - 1] == ' ') texts_kept_whole = false;
  }
  if (texts_replaced == 0) return DecomposedField::kUnchanged;

  DecomposedFieldFacts facts;
  facts.elements = count;
  facts.room_used = used;
  // The field text: the indicators, a delimiter and code before each text,
  // and the terminator.
  facts.fits = 2 + 2 * count + size + 1 <= recordstore::kMaxFieldLength;
  if (decompose_near_limit_) [[unlikely]] {
    // What the texts replaced grow by, and whether the record has room.
    const std::size_t growth = replaced_decomposed > replaced_held ? replaced_decomposed - replaced_held : 0;
    facts.fits = facts.fits && read_length_bound_ + growth <= recordstore::kMaxRecordLength;
    // Counted at once for a field that fits: should its rebuild be refused
    // after all, the bound is only the looser.
    if (facts.fits) read_length_bound_ += growth;
  }
  facts.texts_kept_whole = texts_kept_whole;
  facts.link_changed = texts_replaced > kTextReplaced;
  // A new order key, or a field too long to store, is the rebuild's business,
  // which reads the facts of the field from decompose_facts_.
  // The as-added rule keys the field "*" whatever its text (FldOrderKey).
  if (decompose_group_keys_as_added_ < 0) decompose_group_keys_as_added_ = GroupKeysAsAdded() ? 1 : 0;
  if (decompose_group_keys_as_added_ != 1 || !TagKeyedAsAdded(slot.tag)) {
    decompose_facts_ = facts;
    return DecomposedField::kKeyAsked;
  }
  const bool keyed_star = slot.order_key.size() == 1 && slot.order_key.front() == '*';
  if (!texts_kept_whole || !keyed_star || !slot.linkage_key.empty() || !facts.fits) {
    decompose_facts_ = facts;
    return DecomposedField::kRebuildFromTexts;
  }
  PendDecomposedTexts(index, facts);
  return DecomposedField::kChanged;
}

// Room enough for the texts of the few fields of a record with letters to
// replace: past it, the texts left are taken at once.
constexpr std::size_t kPendingRoom = 4096;

// Made part of each caller: a field's texts are left in a few
// instructions, the taking kept out of line.
[[gnu::always_inline]] inline void Utf8MarcRecordClass::PendDecomposedTexts(int index,
                                                                          const DecomposedFieldFacts& facts) {
  // A link rewritten can name the field's own tag once written.
  decomposition_rebuilt_field_ = decomposition_rebuilt_field_ || facts.link_changed;
  decompose_pending_fields_.push_back({index, decompose_subfield_places_.size(), facts.elements});
  decompose_pending_used_ = facts.room_used;
  if (decompose_pending_used_ > kPendingRoom) TakeDecomposedTexts();
}

[[gnu::noinline]] void Utf8MarcRecordClass::TakeDecomposedTexts() {
  if (decompose_pending_fields_.empty()) return;
  const std::string& room = decompose_subfield_room_;
  const auto& places = decompose_subfield_places_;
  // The decomposed texts go into the store's room at once, and the
  // elements take theirs from there; nothing stored meanwhile may compact
  // the room, which would drop the texts not taken yet.
  const std::size_t room_at =
      subfield_store_.AppendRoomTexts(std::string_view(room.data(), decompose_pending_used_));
  const recordstore::FlagScope no_compaction(subfield_store_.keep_offsets, true);
  // The rebuild stores every subfield afresh: its comparison forms are made
  // again when asked for, by its recipe and scheme at this moment. The
  // subfields of a record share few notes, mostly two: the last two are
  // looked up once for as long as the moment stays. Texts changed in place
  // leave the moment as it is, so it is learned again only after anything
  // else (AutoDecomposeRecord forgets the notes then).
  if (decompose_noted_ < 0 && decompose_other_noted_ < 0) decompose_noted_moment_ = FormsMomentNow();
  // A third note is rare: it is looked up out of the way.
  const auto renoted_now = [this](const SubfieldElement& element) __attribute__((noinline)) {
    const recordstore::FormsNote note = subfield_store_.Note(element);
    return subfield_store_.NoteNumber(note.recipe, note.scheme, decompose_noted_moment_);
  };
  // A text the room cannot take as it is, stored on its own, is rare too.
  const auto own_text = [this, &room](SubfieldElement& element, const DecomposedText& text)
                            __attribute__((noinline)) {
    subfield_store_.SetOwnText(element, std::string_view(room).substr(text.at, text.length));
  };
  int noted = decompose_noted_;
  int other_noted = decompose_other_noted_;
  std::uint16_t renoted = decompose_renoted_;
  std::uint16_t other_renoted = decompose_other_renoted_;
  // What the loop reads is read once: the elements' stores may be taken to
  // change any memory.
  FieldSlot* const slots = table_.slots.data();
  const DecomposedText* const places_at = places.data();
  const DecomposedText* text = places_at;
  const PendingDecomposedField* const pending_end =
      decompose_pending_fields_.data() + decompose_pending_fields_.size();
  for (const PendingDecomposedField* pending = decompose_pending_fields_.data(); pending != pending_end;
       ++pending) {
    FieldSlot& field = slots[pending->index];
    SubfieldElement* const elements = field.subfields.data();
    for (const DecomposedText* const texts_end = places_at + pending->places_end; text != texts_end;
         ++text) {
      SubfieldElement& element = elements[text->element];
      if (!subfield_store_.TakeRoomText(element, room_at + text->at, text->length)) own_text(element, *text);
    }
    SubfieldElement* const elements_end = elements + pending->elements;
    for (SubfieldElement* element = elements; element != elements_end; ++element) {
      const int number = subfield_store_.NoteNumberOf(*element);
      std::uint16_t renumbered = renoted;
      if (number == other_noted) {
        renumbered = other_renoted;
      } else if (number != noted) {
        other_noted = noted;
        other_renoted = renoted;
        noted = number;
        renoted = renoted_now(*element);
        renumbered = renoted;
      }
      subfield_store_.SetNote(*element, renumbered);
    }
    field.changed = true;
  }
  table_.order_changes += decompose_pending_fields_.size();
  decompose_noted_ = noted;
  decompose_other_noted_ = other_noted;
  decompose_renoted_ = renoted;
  decompose_other_renoted_ = other_renoted;
  // Places behind those taken are a field's still to be rebuilt.
  decompose_subfield_places_.erase(
      decompose_subfield_places_.begin(),
      decompose_subfield_places_.begin() +
          static_cast<std::ptrdiff_t>(decompose_pending_fields_.back().places_end));
  decompose_pending_fields_.clear();
  decompose_pending_used_ = 0;
}

// The field's whole text decomposed and stored back through FldText.
bool Utf8MarcRecordClass::RebuildDecomposedField() {
  std::string& decomposed = decompose_field_text_;
  const std::string text = FldText();
  if (!decompose::DecomposeText(text, decomposed)) return false;
  const std::size_t growth =
      decompose_near_limit_ && decomposed.size() > text.size() ? decomposed.size() - text.size() : 0;
  if (read_length_bound_ + growth > recordstore::kMaxRecordLength) return false;
  decompose_group_keys_as_added_ = -1;
  if (StoreFldText(decomposed) == Rebuilt::kRefused) return false;
  decomposition_rebuilt_field_ = true;
  read_length_bound_ += growth;
  return true;
}

}  // namespace marc
