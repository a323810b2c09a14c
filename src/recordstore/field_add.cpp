// Adding fields: FldAdd and the two insertions, with the placement of a new
// field in record order by its order key.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/octet_string.h"
#include "recordstore/order_key_compare.h"
#include "recordstore/recordstore_internal.h"
#include "util/false_warnings.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::FieldTable;
using recordstore::kNone;
using recordstore::kSubfieldDelimiter;

namespace {

FieldSlot& slot_at(FieldTable& table, int index) {
  return table.slots[static_cast<std::size_t>(index)];
}

// Takes slot n out of record order, mending the links around it; n keeps
// its own, so that a step from it goes on where it stood.
void leave_record_order(FieldTable& table, int n) {
  ++table.order_changes;
  const FieldSlot& slot = slot_at(table, n);
  if (slot.prev_field == kNone) {
    if (table.first_field == n) table.first_field = slot.next_field;
  } else {
    slot_at(table, slot.prev_field).next_field = slot.next_field;
  }
  if (slot.next_field == kNone) {
    if (table.last_field == n) table.last_field = slot.prev_field;
  } else {
    slot_at(table, slot.next_field).prev_field = slot.prev_field;
  }
}

// Takes slot n out of record order, mending the links around it.
void unlink(FieldTable& table, int n) {
  leave_record_order(table, n);
  FieldSlot& slot = slot_at(table, n);
  slot.prev_field = kNone;
  slot.next_field = kNone;
}

void link_before(FieldTable& table, int n, int f) {
  ++table.order_changes;
  FieldSlot& slot = slot_at(table, n);
  FieldSlot& before = slot_at(table, f);
  slot.prev_field = before.prev_field;
  slot.next_field = f;
  if (before.prev_field == kNone) {
    table.first_field = n;
  } else {
    slot_at(table, before.prev_field).next_field = n;
  }
  before.prev_field = n;
}

void link_after(FieldTable& table, int n, int f) {
  ++table.order_changes;
  FieldSlot& slot = slot_at(table, n);
  FieldSlot& after = slot_at(table, f);
  slot.next_field = after.next_field;
  slot.prev_field = f;
  if (after.next_field == kNone) {
    table.last_field = n;
  } else {
    slot_at(table, after.next_field).prev_field = n;
  }
  after.next_field = n;
}

// Links the new slot n behind the last field. The fields before it stay as
// they were, so this is no change that a placement hint must hear of.
void append_at_end(FieldTable& table, int n) {
  FieldSlot& slot = slot_at(table, n);
  slot.next_field = kNone;
  slot.prev_field = table.last_field;
  if (table.last_field == kNone) {
    table.first_field = n;
  } else {
    slot_at(table, table.last_field).next_field = n;
  }
  table.last_field = n;
}

// The order of two order keys by sign, as std::string's compare gives it. Nearly
// every key of a record read is the one-octet key of the as-added order:
// the placement of every field compares it without a library call.
[[gnu::always_inline]] inline int compare_keys(const std::string& a, const std::string& b) {
  if (a.size() == 1 && b.size() == 1) {
    return static_cast<int>(static_cast<unsigned char>(a.front())) -
           static_cast<int>(static_cast<unsigned char>(b.front()));
  }
  return recordstore::CompareOrderKeys(a, b);
}

// Whether the linkage key `linkage` names the link `of` names: the same
// occurrence number, or an 880's " G" behind it. A number is three digits
// but for "00", the key of a link without one: it must not take the links
// 001 to 009 for its own, as a prefix would, or a field of such a link would
// be filed behind it on one read and not on the next.
bool same_link(std::string_view linkage, std::string_view of) {
  return linkage.starts_with(of) && (linkage.size() == of.size() || linkage[of.size()] == ' ');
}

bool hint_holds(const FieldTable& table, const recordstore::PlacementHint& hint) {
  return hint.placed != kNone && hint.changes == table.order_changes;
}

// FileAtEnd of a field read keyed "*", without a link, not paired and not
// forced first, when the highest key noted is "*" too: such a field stays
// at the end, where it is linked, and notes no new key. So it does when no
// key has been noted yet, as the first field of a record, and notes its
// own. False, with nothing done, when another key has been noted.
[[gnu::noinline]] void note_first_key_as_added(std::string& highest) { highest.assign(1, '*'); }

[[gnu::always_inline]] inline bool append_keyed_as_added(FieldTable& table, int n) {
  std::string& highest = table.highest_order_key;
  if (highest.size() == 1 ? highest.front() != '*' : !highest.empty()) return false;
  append_at_end(table, n);
  if (highest.empty()) note_first_key_as_added(highest);
  return true;
}

// Whether FileAtEnd, filing the fields of `order` again one by one behind
// each other in a table emptied of them, leaves each at the end, where it
// is linked: none is paired or has a linkage key, and no key is below the
// highest before it. Then the links, which `order` follows, come out as
// they are, and the highest key noted is the greatest of them, which this
// notes. False, with nothing done, when a field would be placed elsewhere.
bool stays_in_key_order(FieldTable& table, const std::vector<int>& order, bool paired_group) {
  const std::string* highest = &recordstore::kNoText;
  int before = kNone;
  for (const int n : order) {
    const FieldSlot& slot = slot_at(table, n);
    if (slot.prev_field != before || !slot.linkage_key.empty() ||
        (paired_group && recordstore::TagIs(slot.tag, "880"))) {
      return false;
    }
    before = n;
    const int compared = compare_keys(slot.order_key, *highest);
    if (compared < 0) return false;
    if (compared > 0) highest = &slot.order_key;
  }
  table.highest_order_key = *highest;
  return true;
}

// Whether a field linked last, without a link, not paired and not forced
// first, stays there: keyed as the highest key noted, where every field
// read under the as-added order goes, no field holds a greater key; keyed
// above it, PlaceByKey would not move it, and its key is the highest now.
[[gnu::always_inline]] inline bool stays_last(FieldTable& table, const FieldSlot& slot) {
  const int order = compare_keys(slot.order_key, table.highest_order_key);
  if (order > 0) recordstore::OverwriteKey(table.highest_order_key, slot.order_key);
  return order >= 0;
}

void note_hint(FieldTable& table, recordstore::PlacementHint& hint, int placed, int resume) {
  hint.placed = placed;
  hint.resume = resume;
  hint.changes = table.order_changes;
}

// The encoded length of a field (indicators, text, terminator) must fit the
// four digits of a directory entry.
bool fits_iso2709(std::string_view indicators, std::string_view text) {
  return recordstore::EncodedFieldLength(indicators, text) <= recordstore::kMaxFieldLength;
}

// Gives the field the order key and linkage key that `key` joins (see
// FldOrderKey); false when they are those it has.
bool assign_keys(FieldSlot& slot, std::string_view key) {
  const auto marker = key.find(recordstore::kLinkageMarker);
  const std::string_view order_key = key.substr(0, marker);
  const std::string_view linkage_key =
      marker == std::string_view::npos ? std::string_view() : key.substr(marker);
  if (order_key == slot.order_key && linkage_key == slot.linkage_key) return false;
  slot.order_key.assign(order_key);
  slot.linkage_key.assign(linkage_key);
  return true;
}

// Gives `text` the value `value`. A slot taken again mostly holds a text
// of the length N of that value already: then its octets are overwritten in
// place, without the library's call.
[[gnu::noinline]] void assign_text(std::string& text, std::string_view value) { text.assign(value); }

template <std::size_t N>
void hold_text(std::string& text, std::string_view value) {
  if (text.size() == N && value.size() == N) {
    std::memcpy(text.data(), value.data(), N);
  } else {
    assign_text(text, value);
  }
}

// The octets an indicator may be: a digit or a blank. Every data field read
// asks of both its indicators, so they are looked up.
constexpr std::array<bool, 256> kValidIndicators = [] {
  std::array<bool, 256> valid{};
  for (char c = '0'; c <= '9'; ++c) valid[static_cast<unsigned char>(c)] = true;
  valid[static_cast<unsigned char>(' ')] = true;
  return valid;
}();

bool valid_indicator(char c) { return kValidIndicators[static_cast<unsigned char>(c)]; }

// What ForceInvalidIndicatorValues asks: every indicator that is not a digit
// or a blank becomes a blank.
void blank_invalid_indicators(std::string& indicators) {
  for (char& c : indicators) {
    if (!valid_indicator(c)) c = ' ';
  }
}

// An octet no indicator can be becomes a blank where a read finds it: the
// record written would read back otherwise.
void blank_unwritable_indicators(std::string& indicators) {
  for (char& c : indicators) {
    if (!recordstore::IsIndicatorOctet(c)) c = ' ';
  }
}

// Each octet as an indicator read keeps it: itself, or a blank where
// blank_unwritable_indicators puts one, or, forced valid (the second
// table), where blank_invalid_indicators does. Looked up, so that no read
// branches on its indicators.
constexpr std::array<std::array<char, 256>, 2> kIndicatorsAsRead = [] {
  std::array<std::array<char, 256>, 2> kept{};
  for (std::size_t octet = 0; octet < 256; ++octet) {
    const auto c = static_cast<char>(octet);
    kept[0][octet] = recordstore::IsIndicatorOctet(c) ? c : ' ';
    kept[1][octet] = kValidIndicators[octet] ? c : ' ';
  }
  return kept;
}();

// The two indicators of a data field read into its slot.
[[gnu::always_inline]] inline void hold_indicators(FieldSlot& slot, std::string_view indicators,
                                                  bool force_valid) {
  const std::array<char, 256>& kept = kIndicatorsAsRead[force_valid ? 1 : 0];
  const char first = kept[static_cast<unsigned char>(indicators[0])];
  const char second = kept[static_cast<unsigned char>(indicators[1])];
  if (slot.indicators.size() != 2) [[unlikely]] assign_text(slot.indicators, indicators);
  slot.indicators[0] = first;
  slot.indicators[1] = second;
}

// The linkage subfield of a split text whose codes are no delimiters: such
// a text has a subfield at each of its delimiters, so the first subfield
// coded 6 with text other than blanks is the one (see LinkageSubfieldAt).
const recordstore::SplitSubfield* linkage_subfield(
    const std::vector<recordstore::SplitSubfield>& split) {
  for (const recordstore::SplitSubfield& subfield : split) {
    if (subfield.code() == "6" && !recordstore::TrimBlanks(subfield.text()).empty()) {
      return &subfield;
    }
  }
  return nullptr;
}

// Where a field text's linkage subfield starts; a code of a split is a view
// into the text.
std::size_t linkage_marker_at(std::string_view text,
                              const std::vector<recordstore::SplitSubfield>* split) {
  if (split == nullptr) return recordstore::LinkageSubfieldAt(text);
  const recordstore::SplitSubfield* linkage = linkage_subfield(*split);
  if (linkage == nullptr) return std::string_view::npos;
  return static_cast<std::size_t>(linkage->code().data() - text.data()) - 1;
}

// Whether the field's link, found as a read finds it, names the field's own
// tag: a control field's from the text it keeps, without its leading
// subfield starts. The link is read as its order key reads it, past its
// leading blanks as the subfield is stored.
bool link_names_own_tag(std::string_view tag, std::string_view text, bool utf8,
                        const std::vector<recordstore::SplitSubfield>* split) {
  const bool control = recordstore::IsControlTag(tag);
  if (!control && split != nullptr) {
    // The link read from the text past the code, as LinkageText reads it:
    // only its first three characters are compared, so no more is cut.
    const recordstore::SplitSubfield* linkage = linkage_subfield(*split);
    if (linkage == nullptr) return false;
    const char* const from = linkage->code().data() + 1;
    const std::string_view link =
        recordstore::TrimBlanks(
            std::string_view(from, static_cast<std::size_t>(text.data() + text.size() - from)))
            .substr(0, 3);
    return link.substr(0, link.find(recordstore::kSubfieldDelimiter)) == tag;
  }
  const std::string_view linked = control ? recordstore::WithoutSubfieldStarts(text, utf8) : text;
  const auto p = linkage_marker_at(linked, control ? nullptr : split);
  return p != std::string::npos && recordstore::LinkageText(linked, p).substr(0, 3) == tag;
}

// False when the subfields of the field show that its written text holds no
// link naming its own tag: every code is one octet other than a delimiter
// (the texts of a read hold none) and the first subfield coded 6 whose text
// is not all blanks names another tag, or there is none. A control field
// may link only when its text holds a delimiter followed by "6".
bool may_link_own_tag(const FieldSlot& slot, const recordstore::SubfieldStore& store) {
  if (slot.is_control) {
    // Its text is that of its first element (see WriteSlotFieldText).
    const auto first = static_cast<std::size_t>(slot.first_subfield);
    return slot.first_subfield >= 0 && first < slot.subfields.size() &&
           store.Text(slot.subfields[first]).find(recordstore::kLinkageMarker) != std::string::npos;
  }
  std::size_t steps = 0;
  for (int i = slot.first_subfield; i != kNone; ++steps) {
    if (i < 0 || static_cast<std::size_t>(i) >= slot.subfields.size() ||
        steps > slot.subfields.size()) {
      return true;
    }
    const recordstore::SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    i = recordstore::NextSubfield(slot, i);
    if (element.Deleted()) continue;
    const std::string_view code = store.Code(element);
    if (code.size() != 1 || code.front() == kSubfieldDelimiter) return true;
    if (code.front() != '6') continue;
    const std::string_view link = recordstore::TrimBlanks(store.Text(element));
    if (!link.empty()) return link.substr(0, 3) == slot.tag;
  }
  return false;
}

}  // namespace

void Utf8MarcRecordClass::LinkBefore(int n, int f) {
  unlink(table_, n);
  link_before(table_, n, f);
}

void Utf8MarcRecordClass::LinkAfter(int n, int f) {
  if (slot_at(table_, f).next_field == n) return;
  unlink(table_, n);
  link_after(table_, n, f);
}

template <typename Add>
void Utf8MarcRecordClass::AddFieldAsAnEdit(std::string_view tag, const Add& add) {
  MakeEdit(recordstore::kUnaddedField, [&] {
    const std::uint64_t taken = table_.slots_taken;
    // An 008 given while the record has a live one changes that one in its
    // place.
    const bool into_008 = recordstore::TagIs(tag, "008") && Live008Index() != kNone;
    const std::string held_008 = into_008 ? Get008Value(0, 40) : std::string();
    add();
    return table_.slots_taken != taken || (into_008 && Get008Value(0, 40) != held_008);
  });
}

void Utf8MarcRecordClass::FldAdd(std::string_view sNewTag, std::string_view sNewIndicators,
                                 std::string_view sNewFieldText, bool bForceToFirstPosition) {
  // A caller's texts may be the record's own (FldTag, SfdText), which a new
  // slot can move: they are read from copies.
  const std::string tag(sNewTag);
  const std::string indicators(sNewIndicators);
  const std::string text(sNewFieldText);
  AddFieldAsAnEdit(tag, [&] { AddField(tag, indicators, text, bForceToFirstPosition, false, nullptr); });
}

void Utf8MarcRecordClass::AddField(std::string_view sNewTag, std::string_view sNewIndicators,
                                   std::string_view sNewFieldText, bool bForceToFirstPosition,
                                   bool from_record,
                                   const std::vector<recordstore::SplitSubfield>* split) {
  if (from_record && split != nullptr &&
      FileReadDataField(sNewTag, sNewIndicators, sNewFieldText, *split)) {
    return;
  }
  AddFieldAsked(sNewTag, sNewIndicators, sNewFieldText, bForceToFirstPosition, from_record, split);
}

void Utf8MarcRecordClass::AddFieldAsked(std::string_view sNewTag, std::string_view sNewIndicators,
                                        std::string_view sNewFieldText, bool bForceToFirstPosition,
                                        bool from_record,
                                        const std::vector<recordstore::SplitSubfield>* split) {
  std::string_view tag = sNewTag;
  const std::string_view indicators = sNewIndicators;
  const std::string_view text =
      from_record ? sNewFieldText : recordstore::WithoutFieldTerminator(sNewFieldText);
  if (!from_record && recordstore::HoldsRecordStructure(text)) return;

  // A field whose subfield 6 names its own tag is the 880 of that tag, read
  // so that the field is tagged alike when read again.
  if (!recordstore::TagIs(tag, "880") &&
      link_names_own_tag(tag, text, state_.charset.utf8_output, split)) {
    tag = "880";
  }
  const bool paired = recordstore::TagIs(tag, "880") && PairedFieldOrderOfGroup();
  // A deleted 008 is the record's no longer (see Live008Index): another is
  // added. A read deletes no 008 it holds.
  if (recordstore::TagIs(tag, "008") && Live008Index() != kNone) {
    Give008Text(text, from_record);
    return;
  }
  if (!recordstore::IsFieldTag(tag)) {
    if (from_record) {
      NoteReadLoss("Field not kept: " + recordstore::FieldTagProblem(tag));
    } else {
      NoteRefusedTag(tag);
    }
    return;
  }

  const bool has_text = !text.empty();
  std::string stored_indicators;
  // The text as stored: the caller's own unless it must be rewritten.
  std::string rewritten;
  std::string_view stored_text = text;
  if (recordstore::IsControlTag(tag)) {
    stored_text = recordstore::WithoutSubfieldStarts(stored_text, state_.charset.utf8_output);
    if (recordstore::TagIs(tag, "008")) stored_text = Fitted008(stored_text, rewritten, from_record);
  } else {
    // GCC 12 warns falsely of the string copy it inlines here (see util/false_warnings.h).
    MARC_FALSE_WARNING_OFF("-Wmaybe-uninitialized")
    stored_indicators.assign(indicators.substr(0, 2));
    MARC_FALSE_WARNING_ON
    stored_indicators.resize(2, ' ');
    if (from_record) {
      blank_unwritable_indicators(stored_indicators);
    } else if (!recordstore::AreIndicatorOctets(stored_indicators)) {
      NoteRefusedIndicators(stored_indicators);
      return;
    }
    if (state_.options.force_invalid_indicator_values) blank_invalid_indicators(stored_indicators);
    if (has_text && stored_text.front() != kSubfieldDelimiter) {
      rewritten = "\x1F" "a" + std::string(text);
      stored_text = rewritten;
    }
  }
  if (!fits_iso2709(stored_indicators, stored_text)) {
    // A field read comes to more than its entry said once filed with two
    // indicators, "$a" before a text without a code, or an 007 or 008
    // filled out: the record is refused rather than read without it.
    if (from_record) RefuseFieldRead(tag, recordstore::EncodedFieldLength(stored_indicators, stored_text));
    NoteRefusedFieldLength(tag, recordstore::EncodedFieldLength(stored_indicators, stored_text));
    return;
  }

  // A control field is keyed by the text it keeps, which is the text it
  // reads back with: the subfield starts it loses in front could hold a link.
  // A field read under the as-added rule is keyed "*" without asking (but
  // an 880 and a tag with a letter, which that rule does not hold); its
  // subfield order is selected as the cursor comes to it below.
  std::string key =
      reading_keys_as_added_ && TagKeyedAsAdded(tag)
          ? std::string(1, '*')
          : FldOrderKey(tag, indicators, recordstore::IsControlTag(tag) ? stored_text : text);
  const int n = GrowFieldTable();
  FieldSlot& slot = slot_at(table_, n);
  slot.tag.assign(tag);
  slot.indicators = stored_indicators;
  slot.is_control = recordstore::IsControlTag(tag);
  const auto marker = key.find(recordstore::kLinkageMarker);
  if (marker == std::string::npos) {
    slot.order_key = std::move(key);
  } else {
    slot.order_key = key.substr(0, marker);
    slot.linkage_key = key.substr(marker);
  }
  SetFldPointer(n);
  if (recordstore::TagIs(tag, "008")) table_.fld008_index = n;

  FileAtEnd(n, paired, from_record, bForceToFirstPosition);
  if (!has_text) return;
  // The split trims as its tag asks; a tag changed to 880 may ask otherwise.
  if (split != nullptr && stored_text.data() == text.data() && stored_text.size() == text.size() &&
      recordstore::TagBelow011(tag) == recordstore::TagBelow011(sNewTag)) {
    FileSplitSubfields(n, *split);
    // Blanks the split trimmed are not written either.
    filed_as_they_came_ = filed_as_they_came_ && split_whole_;
  } else {
    FldSplitIntoSubfields(n, stored_text);
    // Filed from another text than the one it was keyed by.
    filed_as_they_came_ = false;
  }
  if (!from_record || slot_at(table_, n).is_control) return;
  const bool as_they_came = filed_as_they_came_;
  if (!as_they_came) FileAgainAsWritten(n);
  // Read again, the field is keyed by its text as written: trimmed, its
  // subfields in order, without the empty ones that are not written.
  const FieldSlot& filed = slot_at(table_, n);
  if (filed.order_key != "*" && (!as_they_came || filed.indicators != indicators)) {
    KeyAsWritten(n, paired, indicators, text);
  }
}

// Called for every field read: inlined into each filing.
[[gnu::always_inline]] inline int Utf8MarcRecordClass::TakeReadSlot(std::string_view tag) {
  return HoldReadSlot(TakeFieldSlot(), tag);
}

[[gnu::always_inline]] inline int Utf8MarcRecordClass::HoldReadSlot(FieldSlot& slot,
                                                                   std::string_view tag) {
  const int n = table_.field_count - 1;
  hold_text<3>(slot.tag, tag);
  // SetFldPointer(n) of a slot just taken, which holds no subfield yet (its
  // first subfield is kNone): the subfield pointer is unset without a look.
  ForgetWalkElement();
  field_cursor_.fld_pointer = n;
  field_cursor_.fld_was_found = true;
  subfield_cursor_.sfd_pointer = kNone;
  subfield_cursor_.sfd_was_found = false;
  sfd_order_due_field_ = n;
  return n;
}

[[gnu::always_inline]] inline int Utf8MarcRecordClass::FileReadIntoReusedSlot(FieldSlot& reused,
                                                                             std::string_view tag) {
  // TakeFieldSlot, TakeReadSlot and FileReadAsAdded of a field read into
  // the slot at the count of fields, reused as it stands, whose key is of
  // one octet, with "*" the highest key: its key is "*" and it goes last.
  ++table_.field_count;
  FieldSlot& slot = recordstore::StartSlotAfresh(reused);
  const int n = HoldReadSlot(slot, tag);
  slot.order_key.front() = '*';
  slot.linkage_key.clear();
  append_at_end(table_, n);
  return n;
}

[[gnu::always_inline]] inline void Utf8MarcRecordClass::FileReadAsAdded(int n) {
  FieldSlot& slot = slot_at(table_, n);
  hold_text<1>(slot.order_key, "*");
  slot.linkage_key.clear();
  if (!append_keyed_as_added(table_, n)) FileAtEnd(n, false, true, false);
}

int Utf8MarcRecordClass::TakeKeyedReadSlot(std::string_view tag, std::string_view indicators,
                                           std::string_view text, bool may_link) {
  // A field without a link is keyed by its tag and indicators under most
  // rules: the key its tag was given before is written into the slot. Its
  // subfield order is selected as the split comes to it, as under the
  // as-added order (FldOrderKey would select it now, to have it made
  // again then). A key that needs the text is asked for before the slot is
  // taken, as AddField asks it: asking makes the subfield order selection
  // due for the field before.
  const recordstore::ReadTagKey* tag_key = nullptr;
  if (!may_link && tag.size() == 3) {
    tag_key = &read_keys_->Find(field_order_, record_format_group_, tag);
    if (!tag_key->tag_alone) tag_key = nullptr;
  }
  std::string key;
  if (tag_key != nullptr) {
    recordstore::YieldAsFieldKeyed(record_format_group_);
  } else {
    key = FldOrderKey(tag, indicators, text);
  }
  const int n = TakeReadSlot(tag);
  FieldSlot& slot = slot_at(table_, n);
  if (tag_key != nullptr) {
    recordstore::WriteReadTagKey(*tag_key, indicators, slot.order_key);
    slot.linkage_key.clear();
    // FileAtEnd of a field without a link, inline.
    append_at_end(table_, n);
    if (!stays_last(table_, slot)) PlaceFiledAtEnd(n, false, true, false);
    return n;
  }
  assign_keys(slot, key);
  FileAtEnd(n, false, true, false);
  return n;
}

bool Utf8MarcRecordClass::FileReadDataField(std::string_view tag, std::string_view indicators,
                                            std::string_view text,
                                            const std::vector<recordstore::SplitSubfield>& split) {
  // Nearly every field read under the as-added order holds no 880 tag and
  // no link, and reuses a slot no selection is due for, whose texts are of
  // the lengths this one's take, while "*" is the highest key noted. Filed
  // so, it makes no call before that of its subfields; FileReadAsAdded
  // leaves it at the end, noting no key.
  if (!reading_keys_as_added_ || indicators.size() != 2 || tag.size() != 3 ||
      SplitMayLink(split) || !NextSlotReusable()) [[unlikely]] {
    return FileReadDataFieldTheLongWay(tag, indicators, text, split);
  }
  FieldSlot& reused = table_.slots[static_cast<std::size_t>(table_.field_count)];
  const std::string& highest = table_.highest_order_key;
  // Whether the tag is 880 is asked of its first two octets at once: tags
  // that begin with an 8 come and go in no order a branch could learn,
  // while those that begin with 88 are rare.
  std::uint16_t front = 0;
  std::memcpy(&front, tag.data(), 2);
  const bool tagged_880 =
      front == static_cast<std::uint16_t>(recordstore::LiteralTagOctets("880")) && tag[2] == '0';
  if (tagged_880 || reused.tag.size() != 3 || reused.indicators.size() != 2 ||
      reused.order_key.size() != 1 || highest.size() != 1 || highest.front() != '*') [[unlikely]] {
    return FileReadDataFieldTheLongWay(tag, indicators, text, split);
  }
  const int n = FileReadIntoReusedSlot(reused, tag);
  hold_indicators(reused, indicators, state_.options.force_invalid_indicator_values);
  FileSplitSubfields(n, split);
  if (!filed_as_they_came_ || !split_whole_) FileAgainAsWritten(n);
  return true;
}

bool Utf8MarcRecordClass::FileReadDataFieldTheLongWay(
    std::string_view tag, std::string_view indicators, std::string_view text,
    const std::vector<recordstore::SplitSubfield>& split) {
  // What AddField does with such a field, without the questions whose
  // answers are known: the tag stays, the text is stored as it came and
  // fits, the key is "*" (a link does not key a field read so) unless the
  // order keys fields by their texts. An 880 is filed so too, unless 880s
  // are paired with their partners: then its link keys and places it.
  if (indicators.size() != 2) return false;
  if (recordstore::TagIs(tag, "880")) {
    if (PairedFieldOrderOfGroup()) return false;
  } else if (SplitMayLink(split) && link_names_own_tag(tag, text, state_.charset.utf8_output, &split)) {
    return false;
  }
  if (!reading_keys_as_added_) {
    FileReadKeyedDataField(tag, indicators, text, split);
    return true;
  }
  const int n = TakeReadSlot(tag);
  FileReadAsAdded(n);
  hold_indicators(slot_at(table_, n), indicators, state_.options.force_invalid_indicator_values);
  FileSplitSubfields(n, split);
  if (!filed_as_they_came_ || !split_whole_) FileAgainAsWritten(n);
  return true;
}

void Utf8MarcRecordClass::FileReadKeyedDataField(
    std::string_view tag, std::string_view indicators, std::string_view text,
    const std::vector<recordstore::SplitSubfield>& split) {
  const int n = TakeKeyedReadSlot(tag, indicators, text, SplitMayLink(split));
  hold_indicators(slot_at(table_, n), indicators, state_.options.force_invalid_indicator_values);
  FileSplitSubfields(n, split);
  filed_as_they_came_ = filed_as_they_came_ && split_whole_;
  if (!filed_as_they_came_) FileAgainAsWritten(n);
  // Read again, the field is keyed by its text as written. Its indicators
  // are two, kept or blanked: they are compared octet by octet.
  const FieldSlot& filed = slot_at(table_, n);
  const std::string& key = filed.order_key;
  const std::string& kept = filed.indicators;
  if ((key.size() != 1 || key.front() != '*') &&
      (!filed_as_they_came_ || kept.size() != 2 || kept[0] != indicators[0] || kept[1] != indicators[1])) {
    KeyAsWritten(n, false, indicators, text);
  }
}

bool Utf8MarcRecordClass::FileReadControlField(std::string_view tag, std::string_view text) {
  // Nearly every control field read under the as-added order has text, is
  // no 008 or the first of its length, and reuses a slot no selection is
  // due for, whose tag and key are of the lengths this one's take, while
  // "*" is the highest key noted or none is yet. Filed so, it makes no call
  // before that of its subfield.
  if (!reading_keys_as_added_ || tag.size() != 3 || text.empty() || !fits_iso2709("", text) ||
      !NextSlotReusable()) [[unlikely]] {
    return FileReadControlFieldTheLongWay(tag, text);
  }
  // The tag is asked of as one number of its three octets (see TagOctets).
  const std::uint32_t octets = static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 16;
  const bool fld008 = octets == recordstore::LiteralTagOctets("008");
  FieldSlot& reused = table_.slots[static_cast<std::size_t>(table_.field_count)];
  std::string& highest = table_.highest_order_key;
  if (!recordstore::TagOctetsAreDigits(octets) ||
      (fld008 && (table_.fld008_index != kNone || text.size() != Fixed008Length())) ||
      reused.tag.size() != 3 || reused.order_key.size() != 1 || highest.size() > 1 ||
      (highest.size() == 1 && highest.front() != '*')) [[unlikely]] {
    return FileReadControlFieldTheLongWay(tag, text);
  }
  const int n = FileReadIntoReusedSlot(reused, tag);
  FieldSlot& slot = reused;
  if (highest.empty()) note_first_key_as_added(highest);
  slot.indicators.clear();
  slot.is_control = true;
  if (fld008) table_.fld008_index = n;
  FileFirstSubfield(slot, "9", text);
  filed_as_they_came_ = false;
  return true;
}

bool Utf8MarcRecordClass::FileReadControlFieldTheLongWay(std::string_view tag, std::string_view text) {
  // Without a delimiter the text is stored as it came, holds no link and
  // is split into the one subfield every control field has.
  const bool fld008 = recordstore::TagIs(tag, "008");
  if (!recordstore::IsFieldTag(tag) || !fits_iso2709("", text) ||
      (fld008 && table_.fld008_index != kNone)) {
    return false;
  }
  // Filed with the text as stored, which keys it. An empty one keeps no
  // subfield.
  const auto file = [&](std::string_view stored) __attribute__((always_inline)) {
    // The text holds no delimiter, and so no link.
    int n;
    if (reading_keys_as_added_ && TagKeyedAsAdded(tag)) {
      n = TakeReadSlot(tag);
      FileReadAsAdded(n);
    } else {
      n = TakeKeyedReadSlot(tag, "", stored, false);
    }
    FieldSlot& slot = slot_at(table_, n);
    slot.indicators.clear();
    slot.is_control = true;
    if (fld008) table_.fld008_index = n;
    if (text.empty()) return true;
    FileFirstSubfield(slot, "9", stored);
    filed_as_they_came_ = false;
    return true;
  };
  // An 008 of another length is fitted to its own as AddField fits it.
  if (fld008 && text.size() != Fixed008Length()) [[unlikely]] {
    std::string fitted;
    return file(Fitted008(text, fitted, true));
  }
  return file(text);
}

void Utf8MarcRecordClass::FileAgainAsWritten(int n) {
  // A title subfield without text that is not written (see
  // WriteSlotFieldText) regrouped the codes behind it when the subfields
  // were put in order; read again, the field has it not. Such a field is
  // filed again from its text as written, as the read of the written record
  // files it.
  const FieldSlot& slot = slot_at(table_, n);
  if (slot.title_codes == 0) return;
  bool unwritten = false;
  for (int i = 0; i <= slot.subfield_top && !unwritten; ++i) {
    const recordstore::SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    unwritten = i != slot.first_subfield && !element.Deleted() &&
                subfield_store_.Text(element).empty() && subfield_store_.Code(element) == "t";
  }
  if (!unwritten) return;
  std::string& written = written_field_text_;
  written.clear();
  const std::size_t room = recordstore::SlotFieldTextRoom(slot, subfield_store_);
  if (room == recordstore::kBadSubfieldLinks || !recordstore::AppendSlotFieldText(slot, subfield_store_, written, true) ||
      written.size() == room) {
    return;
  }
  // What the first filing noted of the order of its subfields stands.
  const std::size_t noted = state_.flds_with_sfds_out_of_order.size();
  const std::string text = written;
  // The copy's texts stay where they lie in the store while it is held.
  const recordstore::FlagScope keep_offsets(subfield_store_.keep_offsets, true);
  const FieldSlot as_filed = slot;
  FldSplitIntoSubfields(n, text);
  state_.flds_with_sfds_out_of_order.resize(noted);
  // Where the order comes out the same, the field stays as it was filed.
  written.clear();
  if (recordstore::AppendSlotFieldText(slot_at(table_, n), subfield_store_, written, true) && written == text) {
    slot_at(table_, n) = as_filed;
  }
}

void Utf8MarcRecordClass::KeyAsWritten(int n, bool paired, std::string_view keyed_indicators,
                                       std::string_view keyed_text) {
  std::string& written = written_field_text_;
  written.clear();
  if (!recordstore::AppendSlotFieldText(slot_at(table_, n), subfield_store_, written, true)) return;
  const std::string tag = slot_at(table_, n).tag;
  const std::string indicators = slot_at(table_, n).indicators;
  if (written == keyed_text && indicators == keyed_indicators) return;
  if (!assign_keys(slot_at(table_, n), FldOrderKey(tag, indicators, written))) return;
  // Placed again as if filed with that key: it is the last field filed.
  unlink(table_, n);
  FileAtEnd(n, paired, true, false);
}

void Utf8MarcRecordClass::FileAtEnd(int n, bool paired, bool from_record, bool force_first) {
  append_at_end(table_, n);
  const FieldSlot& slot = slot_at(table_, n);
  if (!force_first && !paired && slot.linkage_key.empty() && stays_last(table_, slot)) return;
  PlaceFiledAtEnd(n, paired, from_record, force_first);
}

void Utf8MarcRecordClass::PlaceFiledAtEnd(int n, bool paired, bool from_record, bool force_first) {
  const FieldSlot& slot = slot_at(table_, n);
  if (!slot.deleted && slot.prev_field != kNone) {
    if (!slot.linkage_key.empty()) {
      PlaceByLinkage(n, from_record);
    } else if (paired) {
      PlaceByPartner(n, from_record);
    } else {
      PlaceByKey(n, force_first);
    }
  }
  NoteOrderKey(slot_at(table_, n).order_key);
}

void Utf8MarcRecordClass::HoldRebuiltField(int n, std::string_view tag, std::string_view indicators,
                                           std::string_view key) {
  FieldSlot& slot = slot_at(table_, n);
  recordstore::EmptySubfieldOrder(slot);
  ForgetWalkElement();
  slot.subfield_top = kNone;
  slot.tag.assign(tag);
  assign_keys(slot, key);
  ++table_.order_changes;
  slot.is_control = recordstore::IsControlTag(tag);
  slot.indicators.assign(indicators);
}

void Utf8MarcRecordClass::FileCurrentFieldAgain(std::string_view tag, std::string_view indicators,
                                                std::string_view text, std::string_view key) {
  const int c = field_cursor_.fld_pointer;
  // A copy a move left stands outside record order: it is rebuilt where it
  // is, still deleted.
  if (slot_at(table_, c).moved_away) {
    HoldRebuiltField(c, tag, indicators, key);
    FldSplitIntoSubfields(c, text);
    SetFldPointer(c);
    return;
  }
  // A deleted field rebuilt stays deleted, as it does in its slot.
  const bool was_deleted = slot_at(table_, c).deleted;
  DeleteCurrentField();
  int n;
  if (FieldTableFull()) {
    // No slot is left to add: the field is filed again in its own, taken
    // out of record order first, and leaves no deleted copy behind. Every
    // other slot keeps its field, so an index a caller holds still names
    // the field it named.
    unlink(table_, c);
    slot_at(table_, c).deleted = false;
    n = c;
  } else {
    // The field goes to a new slot and leaves a deleted copy in its own,
    // out of record order: no walk meets it and no placement counts it, as
    // where the table is full and there is none. The same edits give the
    // same record either way. A step from the copy goes on where the field
    // stood.
    n = GrowFieldTable();
    leave_record_order(table_, c);
    slot_at(table_, c).moved_away = true;
  }
  HoldRebuiltField(n, tag, indicators, key);
  SetFldPointer(n);
  if (recordstore::TagIs(tag, "008")) table_.fld008_index = n;
  FileAtEnd(n, recordstore::TagIs(tag, "880") && PairedFieldOrderOfGroup(), false, false);
  FldSplitIntoSubfields(n, text);
  slot_at(table_, n).deleted = was_deleted;
  SetFldPointer(n);
}

void Utf8MarcRecordClass::TakeBackLastField() {
  if (table_.field_count == 0) return;
  const int n = table_.field_count - 1;
  unlink(table_, n);
  if (table_.fld008_index == n) table_.fld008_index = kNone;
  // The slot is made afresh when the table grows again.
  ForgetWalkElement();
  --table_.field_count;
}

bool Utf8MarcRecordClass::FileAgainAs880sOfTheirOwnTag() {
  // A read tags a field 880 when its link names its own tag (see AddField),
  // asking the text as it came. A text rewritten in place can come to hold
  // such a link only then. In a text with a delimiter taken as a code, the
  // first delimiter followed by "6" can be that code and the start of its
  // subfield's text, while the link stands behind it; written, the link
  // goes first. Either way the written record, read again, would tag the
  // field 880. Such a field is filed again from its text as written, as
  // that read files it, at the place it stood; the slot it leaves is
  // deleted, and not written.
  // A field the translation of the read noted as left without a link is
  // passed by: it is as may_link_own_tag would find it.
  const int fields = table_.field_count;
  const std::vector<std::uint8_t>& unlinked = read_fields_left_unlinked_;
  const std::size_t noted = unlinked.size();
  int added = 0;
  std::string text;
  for (int n = 0; n < fields; ++n) {
    const FieldSlot& slot = slot_at(table_, n);
    if (static_cast<std::size_t>(n) < noted && unlinked[static_cast<std::size_t>(n)] != 0) continue;
    if (slot.deleted || recordstore::TagIs(slot.tag, "880") || !may_link_own_tag(slot, subfield_store_)) continue;
    text.clear();
    if (!recordstore::AppendSlotFieldText(slot, subfield_store_, text, true) ||
        !link_names_own_tag(slot.tag, text, state_.charset.utf8_output, nullptr)) {
      continue;
    }
    const std::string tag = slot.tag;
    const std::string indicators = slot.is_control ? std::string() : slot.indicators;
    SetFldPointer(n);
    FldDelete();
    const int fld008_index = table_.fld008_index;
    if (fld008_index == n) table_.fld008_index = kNone;
    AddField(tag, indicators, text, false, true, nullptr);
    if (table_.field_count == fields + added) {
      // Refused as an 880, the field stays as it was.
      slot_at(table_, n).deleted = false;
      table_.fld008_index = fld008_index;
      continue;
    }
    LinkBefore(fields + added, n);
    ++added;
  }
  read_fields_left_unlinked_.clear();
  return added > 0;
}

void Utf8MarcRecordClass::FileFieldsAgain() {
  if (table_.field_count < 2) return;
  // The fields in record order, as the record is written.
  std::vector<int>& order = refile_order_;
  order.clear();
  for (int f = table_.first_field; f != kNone; f = slot_at(table_, f).next_field) order.push_back(f);
  // Each is keyed by its text as written, as the read of the written record
  // keys it. The keys made before were made under the set the record came
  // in, whose comparison forms differ from UTF-8's (a grave accent is left
  // out, not a blank), or from a rewritten text whose subfields were then
  // put in another order. (Under the as-added rule the key of all but an
  // 880 and a tag with a letter is "*" whatever its text.)
  std::string& written = written_field_text_;
  const bool as_added = GroupKeysAsAdded();
  for (const int n : order) {
    if (slot_at(table_, n).deleted || (as_added && TagKeyedAsAdded(slot_at(table_, n).tag))) continue;
    written.clear();
    if (!recordstore::AppendSlotFieldText(slot_at(table_, n), subfield_store_, written, true)) continue;
    const std::string key = FldOrderKey(slot_at(table_, n).tag, slot_at(table_, n).indicators, written);
    assign_keys(slot_at(table_, n), key);
  }
  // Filed again in that order, each placed as a read places it: the order
  // the written record reads back in. A deleted field, which is not
  // written, keeps its place behind the field before it.
  const bool paired_group = PairedFieldOrderOfGroup();
  ++table_.order_changes;
  if (stays_in_key_order(table_, order, paired_group)) return;
  table_.first_field = kNone;
  table_.last_field = kNone;
  table_.highest_order_key.clear();
  for (const int n : order) {
    FileAtEnd(n, paired_group && recordstore::TagIs(slot_at(table_, n).tag, "880"), true, false);
  }
}

std::string_view recordstore::WithoutSubfieldStarts(std::string_view text, bool utf8) {
  while (!text.empty() && text.front() == kSubfieldDelimiter) {
    std::size_t start = std::min<std::size_t>(2, text.size());
    if (utf8 && start == 2 && static_cast<unsigned char>(text[1]) >= 0xC0) {
      const auto length = static_cast<std::size_t>(recordstore::Utf8SequenceLength(text[1]));
      while (start < text.size() && start < 1 + length &&
             (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        ++start;
      }
    }
    text.remove_prefix(start);
  }
  return text;
}

void Utf8MarcRecordClass::NoteOrderKey(const std::string& key) {
  // Under the as-added order every key is "*": the same key again is no news.
  if (key.size() == 1 && table_.highest_order_key.size() == 1 &&
      key.front() == table_.highest_order_key.front())
    return;
  if (key > table_.highest_order_key) recordstore::OverwriteKey(table_.highest_order_key, key);
}

void Utf8MarcRecordClass::PlaceByKey(int n, bool force_first) {
  const std::string& key = slot_at(table_, n).order_key;
  // No field holds a greater key: the walk below would end without a stop.
  if (!force_first && compare_keys(key, table_.highest_order_key) >= 0) return;
  // Every undeleted field before the stop of the last walk had a key not
  // above the key placed then, so none of them stops a key not below it:
  // the walk goes on from that stop. Fields in reverse order come in runs
  // of equal keys, each placed at once.
  int start = table_.first_field;
  const recordstore::PlacementHint& hint = table_.key_hint;
  if (!force_first && hint_holds(table_, hint) &&
      compare_keys(key, slot_at(table_, hint.placed).order_key) >= 0)
    start = hint.resume;
  int stop = kNone;
  for (int f = start; f != kNone; f = slot_at(table_, f).next_field) {
    if (f == n) continue;
    const FieldSlot& slot = slot_at(table_, f);
    const int order = compare_keys(slot.order_key, key);
    if ((!slot.deleted && order > 0) || (force_first && order == 0)) {
      stop = f;
      break;
    }
  }
  if (stop == kNone) return;
  if (!state_.test_field_order || state_.make_no_change) {
    state_.flds_out_of_order = true;
    if (!force_first) note_hint(table_, table_.key_hint, n, stop);
    return;
  }
  state_.marc_record_modified = true;
  LinkBefore(n, stop);
  if (!force_first) note_hint(table_, table_.key_hint, n, stop);
}

void Utf8MarcRecordClass::PlaceByPartner(int n, bool from_record) {
  const std::string key = slot_at(table_, n).order_key;
  for (int f = table_.first_field; f != kNone; f = slot_at(table_, f).next_field) {
    const FieldSlot& slot = slot_at(table_, f);
    if (f != n && !slot.deleted && slot.order_key == key && slot.linkage_key.empty()) {
      // A field being read goes behind the fields right behind its partner
      // that share its key, so that such fields keep the order they came
      // in and a record read again is filed as it was written.
      int last = f;
      for (int g = slot.next_field; from_record && g != kNone && g != n;
           g = slot_at(table_, g).next_field) {
        const FieldSlot& behind = slot_at(table_, g);
        if (behind.order_key != key || !behind.linkage_key.empty()) break;
        last = g;
      }
      LinkAfter(n, last);
      return;
    }
  }
  // A field being read without a partner yet is placed by its key, as any
  // other. Left at the end, it would stand behind fields of greater keys, and
  // a partner read after it would take its place before them, so the written
  // record read again would put it elsewhere. One added by a caller stays
  // where it was added.
  if (from_record) PlaceByKey(n, false);
}

void Utf8MarcRecordClass::PlaceByLinkage(int n, bool from_record) {
  // Links change below, texts do not: the references stay good.
  const std::string& key = slot_at(table_, n).order_key;
  const std::string& linkage = slot_at(table_, n).linkage_key;
  // Deleted fields keep their place in the links and count here as well,
  // but not for a field being read: they are not written, and the written
  // record read again would place the field without them.
  const auto counts = [from_record](const FieldSlot& slot) {
    return !from_record || !slot.deleted;
  };
  const auto note = [this, from_record](int placed, int resume) {
    note_hint(table_, table_.linkage_hint, placed, resume);
    table_.linkage_hint.deleted_passed = from_record;
  };
  // The fields the last walk passed stop no field whose key is greater than
  // the one placed then, or equal with a linkage key not below its own (a
  // passed linkage key is below that one and names another link, so it is
  // below the new one and names another link than it too): the walk goes on from
  // where the last one stopped. 880 fields in the order of their links are
  // placed without a walk from the first field each.
  int start = table_.first_field;
  const recordstore::PlacementHint& hint = table_.linkage_hint;
  if (hint_holds(table_, hint) && (from_record || !hint.deleted_passed)) {
    const FieldSlot& placed = slot_at(table_, hint.placed);
    if (key > placed.order_key || (key == placed.order_key && linkage >= placed.linkage_key))
      start = hint.resume;
  }
  for (int f = start; f != kNone; f = slot_at(table_, f).next_field) {
    const FieldSlot& slot = slot_at(table_, f);
    if (f == n || !counts(slot)) continue;
    const int order = compare_keys(slot.order_key, key);
    bool before = order > 0;
    if (order == 0) {
      if (!slot.linkage_key.empty() && !linkage.empty() && same_link(linkage, slot.linkage_key)) {
        // The new field goes behind f and the fields right behind it that
        // share f's link (others with the same link, their 880s): fields
        // with equal links keep the order they came in, so that a record
        // read again is filed as it was written.
        int last = f;
        for (int g = slot.next_field; g != kNone && g != n; g = slot_at(table_, g).next_field) {
          const FieldSlot& behind = slot_at(table_, g);
          if (!counts(behind)) continue;
          if (behind.order_key != key || !same_link(behind.linkage_key, slot.linkage_key)) break;
          last = g;
        }
        LinkAfter(n, last);
        note(n, f);
        return;
      }
      if (!slot.linkage_key.empty() && !linkage.empty() && slot.linkage_key > linkage) {
        before = true;
      }
    }
    if (before) {
      state_.marc_record_modified = true;
      LinkBefore(n, f);
      note(n, n);
      return;
    }
  }
  note(n, n);
}

void Utf8MarcRecordClass::FldInsert(std::string_view sNewTag, std::string_view sNewInd,
                                    std::string_view sNewFieldText, bool after) {
  std::string tag(sNewTag);
  std::string indicators(sNewInd);
  std::string text(recordstore::WithoutFieldTerminator(sNewFieldText));
  if (recordstore::HoldsRecordStructure(text)) return;
  if (table_.field_count == 0 ||
      (recordstore::TagIs(tag, "880") && text.find(recordstore::kLinkageMarker) != std::string::npos)) {
    AddField(tag, indicators, text, false, false, nullptr);
    return;
  }
  if (recordstore::TagIs(tag, "008") && Live008Index() != kNone) {
    Give008Text(text, false);
    return;
  }
  if (!recordstore::IsFieldTag(tag)) {
    NoteRefusedTag(tag);
    return;
  }
  if (recordstore::IsControlTag(tag)) {
    indicators.clear();
    text.erase(0, text.size() - recordstore::WithoutSubfieldStarts(text, state_.charset.utf8_output).size());
    // An 008 with text has the length of its record's format, next to the
    // current field as where its key puts it.
    if (recordstore::TagIs(tag, "008") && !text.empty() && text.size() != Fixed008Length()) {
      std::string fitted;
      Fitted008(text, fitted, false);
      text.swap(fitted);
    }
  } else {
    // An octet no indicator can be is refused as by FldAdd, which says so
    // of the two indicators it would store; a letter, or indicators not
    // two, are refused without a word.
    if (!recordstore::AreIndicatorOctets(std::string_view(indicators).substr(0, 2))) [[unlikely]] {
      NoteRefusedIndicators(indicators);
      return;
    }
    if (!indicators.empty() &&
        (indicators.size() != 2 || !std::all_of(indicators.begin(), indicators.end(), valid_indicator))) {
      return;
    }
    // A data field always carries two indicators in the record written.
    if (indicators.empty()) indicators = "  ";
    if (!text.empty() && text.front() != kSubfieldDelimiter) text.insert(0, "\x1F" "a");
  }
  if (!fits_iso2709(indicators, text)) {
    NoteRefusedFieldLength(tag, recordstore::EncodedFieldLength(indicators, text));
    return;
  }

  // A copy a move left stands outside record order: with the cursor on
  // one the field goes in as with no current field.
  int current = field_cursor_.fld_pointer;
  if (CurrentSlotOrNull() == nullptr || CurrentSlot().moved_away) {
    FldMoveLast(true);
    current = field_cursor_.fld_pointer;
    if (CurrentSlotOrNull() == nullptr) {
      AddField(tag, indicators, text, false, false, nullptr);
      return;
    }
  }

  const std::string key = FldOrderKey(tag, indicators, text);
  const auto marker = key.find(recordstore::kLinkageMarker);
  const std::string order_key = key.substr(0, marker);
  const std::string& compared = after ? order_key : key;
  const FieldSlot& reference = slot_at(table_, current);
  bool fits;
  if (after) {
    fits = reference.order_key <= compared &&
           (reference.next_field == kNone ||
            compared <= slot_at(table_, reference.next_field).order_key);
  } else {
    fits = compared <= reference.order_key &&
           (reference.prev_field == kNone ||
            slot_at(table_, reference.prev_field).order_key <= compared);
  }
  if (!fits) {
    AddField(tag, indicators, text, false, false, nullptr);
    return;
  }

  const int n = GrowFieldTable();
  FieldSlot& slot = slot_at(table_, n);
  slot.tag = tag;
  slot.indicators = indicators;
  slot.is_control = recordstore::IsControlTag(tag);
  slot.order_key = order_key;
  slot.linkage_key = marker == std::string::npos ? std::string() : key.substr(marker);
  if (recordstore::TagIs(tag, "008")) table_.fld008_index = n;
  if (after) {
    link_after(table_, n, current);
  } else {
    link_before(table_, n, current);
  }
  NoteOrderKey(order_key);
  SetFldPointer(n);
  if (!text.empty()) FldSplitIntoSubfields(n, text);
}

void Utf8MarcRecordClass::FldInsertAfter(std::string_view sNewTag, std::string_view sNewInd,
                                         std::string_view sNewFieldText) {
  AddFieldAsAnEdit(sNewTag, [&] { FldInsert(sNewTag, sNewInd, sNewFieldText, true); });
}

void Utf8MarcRecordClass::FldInsertBefore(std::string_view sNewTag, std::string_view sNewInd,
                                          std::string_view sNewFieldText) {
  AddFieldAsAnEdit(sNewTag, [&] { FldInsert(sNewTag, sNewInd, sNewFieldText, false); });
}

void Utf8MarcRecordClass::FldAddGeneric(std::string_view sNewTag, std::string_view sNewIndicators,
                                        std::string_view sNewFieldText, int iForceTagLength) {
  (void)iForceTagLength;
  FldAdd(sNewTag, sNewIndicators, sNewFieldText, false);
}

}  // namespace marc
