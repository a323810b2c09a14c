// The field cursor: moves, finds and tests.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/octet_string.h"
#include "recordstore/recordstore_internal.h"
#include "util/text_utils.h"
#include "util/yield.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::kNone;

namespace {

// One item of a tag list against a tag: equal characters, or an "X" of the
// item; past the end of the tag only an "X" of the item matches. A tag given
// to compare (`field_tag` false) matches with an "X" of its own too. A
// field's tag is read as it stands, its letters in either case, as the
// finds hold their lists upper case: the "X" of a tag such as X10 is a
// letter of its own, which a find for 510 or 1XX must not take.
bool tag_item_matches(std::string_view item, std::string_view tag, bool field_tag) {
  // An empty item would run the loop zero times and match every tag, so it is refused here.
  if (item.empty()) return false;
  // The loop runs over the item's length, so a short item matches as a prefix: "6" takes 650 and
  // 651.
  for (std::size_t i = 0; i < item.size(); ++i) {
    char t = i < tag.size() ? tag[i] : '\0';
    if (field_tag && t >= 'a' && t <= 'z') t = static_cast<char>(t - 'a' + 'A');
    // Item "650" against tag "6XX" matches when `field_tag` is false, since the tag's X stands for
    // any character, and fails when it is true.
    if (item[i] != t && item[i] != 'X' && (field_tag || t != 'X')) return false;
  }
  return true;
}

// Whether an item of the blank-separated list matches `tag`, as
// tag_item_matches says.
bool tag_listed(std::string_view list, std::string_view tag, bool field_tag) {
  while (!list.empty()) {
    const auto blank = list.find(' ');
    const std::string_view item = list.substr(0, blank);
    // Trimming the remainder keeps a run of blanks from producing empty items. After the last item
    // the list becomes empty, which ends the loop.
    list = blank == std::string_view::npos ? std::string_view()
                                           : recordstore::TrimBlanks(list.substr(blank + 1));
    if (tag_item_matches(item, tag, field_tag)) return true;
  }
  return false;
}

std::string upper_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

int Utf8MarcRecordClass::FldPointer() const { return field_cursor_.fld_pointer; }

bool Utf8MarcRecordClass::FldWasFound() const { return field_cursor_.fld_was_found; }

// Clears the subfield marks along with the field marks. A method that depends on a mark has to
// read it before calling this, and one that sets a mark has to do so afterwards.
void Utf8MarcRecordClass::ClearFieldMarks() {
  field_cursor_.before_first_field = false;
  field_cursor_.after_last_field = false;
  subfield_cursor_.before_first_subfield = false;
  subfield_cursor_.after_last_subfield = false;
}

// Steps one field at a time until the cursor stands on an undeleted field or on none. The moves
// are asked not to skip deleted fields themselves, otherwise each step would come back in here.
void Utf8MarcRecordClass::SkipDeleted(bool forward) {
  for (const FieldSlot* slot = CurrentSlotOrNull(); slot != nullptr && slot->deleted;
       slot = CurrentSlotOrNull()) {
    util::YieldToEvents();
    if (forward) {
      FldMoveNext(false);
    } else {
      FldMovePrev(false);
    }
  }
}

bool Utf8MarcRecordClass::FldMoveFirst(bool bSkipDeletedFields) {
  SetFldPointer(table_.first_field);
  if (bSkipDeletedFields) SkipDeleted(true);
  ClearFieldMarks();
  // Read after the skipping, so a record whose fields are all deleted answers false.
  return field_cursor_.fld_was_found;
}

bool Utf8MarcRecordClass::FldMoveNextOther(bool bSkipDeletedFields) {
  // The current field's next one is read at once; FldNextIndex answers for
  // a cursor on no field.
  int next = kNone;
  // After FldMoveTop the cursor already stands on a field but counts as being before it, so the
  // next move goes to the head of the chain and not to the second field. The mark must be read
  // here, before ClearFieldMarks below drops it.
  if (field_cursor_.before_first_field) {
    next = table_.first_field;
  } else if (const FieldSlot* current = CurrentSlotOrNull()) {
    next = current->next_field;
  } else {
    next = FldNextIndex();
  }
  SetFldPointer(next);
  // Nearly every field is undeleted.
  if (bSkipDeletedFields) {
    const FieldSlot* slot = CurrentSlotOrNull();
    if (slot != nullptr && slot->deleted) SkipDeleted(true);
  }
  ClearFieldMarks();
  return field_cursor_.fld_was_found;
}

bool Utf8MarcRecordClass::FldMovePrev(bool bSkipDeletedFields) {
  // Mirror of the forward move: after FldMoveBottom the first step back lands on the last field
  // itself.
  SetFldPointer(field_cursor_.after_last_field ? table_.last_field : FldPrevIndex());
  if (bSkipDeletedFields) SkipDeleted(false);
  ClearFieldMarks();
  return field_cursor_.fld_was_found;
}

bool Utf8MarcRecordClass::FldMoveLast(bool bSkipDeletedFields) {
  SetFldPointer(table_.last_field);
  if (bSkipDeletedFields) SkipDeleted(false);
  ClearFieldMarks();
  return field_cursor_.fld_was_found;
}

bool Utf8MarcRecordClass::FldMoveTop() {
  const bool found = FldMoveFirst(true);
  ClearFieldMarks();
  // Set after the clearing, which would wipe it. When no undeleted field exists the mark stays
  // off, so a mark implies a field under the cursor.
  field_cursor_.before_first_field = found;
  return found;
}

bool Utf8MarcRecordClass::FldMoveBottom() {
  const bool found = FldMoveLast(true);
  ClearFieldMarks();
  field_cursor_.after_last_field = found;
  return found;
}

// An "X" on either side is a wildcard and letters are compared in the case given. With the list
// "1XX 650" and the tag "6XX", the first item fails at '1' against '6', and the second matches.
// The length argument has no effect.
bool Utf8MarcRecordClass::TagCompare(std::string_view sTagWantedOrListOfTags,
                                     std::string_view sComparisonTag,
                                     int iTagWantedLength) const {
  (void)iTagWantedLength;
  return tag_listed(sTagWantedOrListOfTags, sComparisonTag, false);
}

// Only the field's tag is raised to upper case here, so `tags` must be upper case already, as
// TakeTagList leaves it.
bool Utf8MarcRecordClass::FieldTagListed(std::string_view tags, std::string_view field_tag) {
  return tag_listed(tags, field_tag, true);
}

// An empty argument keeps the list of the previous find, which lets a caller repeat a find without
// naming the tags again.
void Utf8MarcRecordClass::TakeTagList(std::string_view tags) {
  if (tags.empty()) return;
  field_cursor_.find_tag_list = upper_ascii(recordstore::RemoveRepeatedCharacters(tags, " "));
}

// `text_in_force` must already be in comparison form, since it is compared as a prefix of the
// field's own form. That form is made last, so fields failing the tag test are not normalized.
bool Utf8MarcRecordClass::FldPassesTests(std::string_view text_in_force) {
  const FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr || slot->deleted) return false;
  if (!FieldTagListed(field_cursor_.find_tag_list, slot->tag)) return false;
  if (text_in_force.empty()) return true;
  return FldNormForFind().starts_with(text_in_force);
}

bool Utf8MarcRecordClass::FldFindFirst(std::string_view sTagToFind,
                                       std::string_view sNormalizedFieldText) {
  util::YieldToEvents();
  ClearFieldMarks();
  // Stored even when no text is given, so the text of an earlier find is replaced. FldFindLast and
  // FldFindStep replace it only when given a text.
  field_cursor_.find_field_text = NormString(sNormalizedFieldText, true, "V");
  const std::string text = field_cursor_.find_field_text;
  TakeTagList(sTagToFind);
  if (field_cursor_.find_tag_list.empty()) {
    SetFldPointer(kNone);
    return false;
  }
  for (FldMoveFirst(true); field_cursor_.fld_was_found; FldMoveNext(true)) {
    if (FldPassesTests(text)) return true;
  }
  SetFldPointer(kNone);
  return false;
}

// Walks backwards from the last field. Without a text it tests by tag alone, yet leaves the stored
// text in place, and a later FldFindPrev without a text applies that stored one.
bool Utf8MarcRecordClass::FldFindLast(std::string_view sTagToFind,
                                      std::string_view sNormalizedFieldText) {
  ClearFieldMarks();
  std::string text;
  if (!sNormalizedFieldText.empty()) {
    field_cursor_.find_field_text = NormString(sNormalizedFieldText, true, "V");
    text = field_cursor_.find_field_text;
  }
  TakeTagList(sTagToFind);
  if (field_cursor_.find_tag_list.empty()) {
    SetFldPointer(kNone);
    return false;
  }
  for (FldMoveLast(true); field_cursor_.fld_was_found; FldMovePrev(true)) {
    if (FldPassesTests(text)) return true;
  }
  SetFldPointer(kNone);
  return false;
}

bool Utf8MarcRecordClass::FldFindStep(std::string_view tags, std::string_view text,
                                      bool forward) {
  // The mark is saved before ClearFieldMarks, because it decides whether the current field itself
  // is still to be tested.
  const bool marked =
      forward ? field_cursor_.before_first_field : field_cursor_.after_last_field;
  ClearFieldMarks();
  if (!text.empty()) field_cursor_.find_field_text = NormString(text, true, "V");
  const std::string text_in_force = field_cursor_.find_field_text;
  TakeTagList(tags);
  // Unlike the finds from either end, a step with no tag list leaves the cursor where it is.
  if (field_cursor_.find_tag_list.empty()) return false;
  if (!field_cursor_.fld_was_found) return false;
  // After FldMoveTop on a 100 field, a find for "1XX" returns that same 100. Without this test the
  // loop would start at the field after it, as the marks are now cleared.
  if (marked && FldPassesTests(text_in_force)) return true;
  while (forward ? FldMoveNext(true) : FldMovePrev(true)) {
    if (FldPassesTests(text_in_force)) return true;
  }
  SetFldPointer(kNone);
  return false;
}

bool Utf8MarcRecordClass::FldFindNext(std::string_view sTagToFind,
                                      std::string_view sNormalizedFieldText) {
  return FldFindStep(sTagToFind, sNormalizedFieldText, true);
}

bool Utf8MarcRecordClass::FldFindPrev(std::string_view sTagToFind,
                                      std::string_view sNormalizedFieldText) {
  return FldFindStep(sTagToFind, sNormalizedFieldText, false);
}

// Runs a real find and then puts back the pointer, tag list and found flag. Direction 0 is first,
// 1 next, -1 previous, and any other value last. The next and previous tests also apply the stored
// find text, because an empty text leaves it in force.
bool Utf8MarcRecordClass::FldTest(std::string_view tag, int direction) {
  const int pointer = field_cursor_.fld_pointer;
  const std::string tag_list = field_cursor_.find_tag_list;
  const bool was_found = field_cursor_.fld_was_found;
  switch (direction) {
    case 0: FldFindFirst(tag, ""); break;
    case 1: FldFindNext(tag, ""); break;
    case -1: FldFindPrev(tag, ""); break;
    default: FldFindLast(tag, ""); break;
  }
  // The answer has to be taken before the restoring below overwrites the flag.
  const bool found = field_cursor_.fld_was_found;
  SetFldPointer(pointer);
  field_cursor_.find_tag_list = tag_list;
  // Restored after SetFldPointer, so that the saved flag is the one that stands.
  field_cursor_.fld_was_found = was_found;
  return found;
}

bool Utf8MarcRecordClass::FldTestFirst(std::string_view sTag) { return FldTest(sTag, 0); }
bool Utf8MarcRecordClass::FldTestNext(std::string_view sTag) { return FldTest(sTag, 1); }
bool Utf8MarcRecordClass::FldTestPrev(std::string_view sTag) { return FldTest(sTag, -1); }
bool Utf8MarcRecordClass::FldTestLast(std::string_view sTag) { return FldTest(sTag, 2); }

std::string Utf8MarcRecordClass::FldNextTag() const {
  const int next = FldNextIndex();
  // An index outside the table means there is no neighbour and gives an empty tag, with no slot
  // read.
  if (next < 0 || next >= table_.field_count) return {};
  return table_.slots[static_cast<std::size_t>(next)].tag;
}

std::string Utf8MarcRecordClass::FldPrevTag() const {
  const int prev = FldPrevIndex();
  if (prev < 0 || prev >= table_.field_count) return {};
  return table_.slots[static_cast<std::size_t>(prev)].tag;
}

}  // namespace marc
