// The subfield cursor: moves, finds and tests within the current field.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::kNone;
using recordstore::SubfieldElement;

int Utf8MarcRecordClass::SfdPointer() const { return subfield_cursor_.sfd_pointer; }

bool Utf8MarcRecordClass::SfdWasFound() const { return subfield_cursor_.sfd_was_found; }

// A remembered walk element saves the lookup. It points into a field's own elements, so the code
// that files a field afresh must call ForgetWalkElement.
const std::string& Utf8MarcRecordClass::SfdCodeLookedUp() const {
  const SubfieldElement* element = walk_element_;
  if (element == nullptr && !CurrentSubfieldElement(element)) return recordstore::kNoText;
  return subfield_store_.CodeString(*element);
}

// The step follows the links, not the element numbers: if a subfield inserted after element 0 is
// stored as element 2, the order runs 0, 2, 1 and the next of 0 is 2. An element implies a current
// field, so the slot needs no null test of its own.
int Utf8MarcRecordClass::SfdNextIndex() const {
  const SubfieldElement* element = CurrentElementOrNull();
  return element == nullptr ? kNone : recordstore::NextSubfield(*CurrentSlotOrNull(), subfield_cursor_.sfd_pointer);
}

int Utf8MarcRecordClass::SfdPrevIndex() const {
  const SubfieldElement* element = CurrentElementOrNull();
  return element == nullptr ? kNone : recordstore::PrevSubfield(*CurrentSlotOrNull(), subfield_cursor_.sfd_pointer);
}

namespace {

void clear_subfield_marks(recordstore::SubfieldCursor& cursor) {
  cursor.before_first_subfield = false;
  cursor.after_last_subfield = false;
}

}  // namespace

// The result tells whether there is a current field, not whether it holds a subfield; SfdFindFirst
// therefore loops on sfd_was_found.
bool Utf8MarcRecordClass::SfdMoveFirst() {
  const FieldSlot* slot = CurrentSlotOrNull();
  SetSfdPointer(slot == nullptr ? kNone : slot->first_subfield);
  clear_subfield_marks(subfield_cursor_);
  return slot != nullptr;
}

bool Utf8MarcRecordClass::SfdMoveLast() {
  const FieldSlot* slot = CurrentSlotOrNull();
  SetSfdPointer(slot == nullptr ? kNone : slot->last_subfield);
  clear_subfield_marks(subfield_cursor_);
  return subfield_cursor_.sfd_was_found;
}

bool Utf8MarcRecordClass::SfdMovePrev() {
  const FieldSlot* slot = CurrentSlotOrNull();
  int prev = kNone;
  if (slot != nullptr && subfield_cursor_.sfd_pointer != kNone) {
    // After SfdMoveBottom the pointer already stands on the last subfield, so the first step back
    // yields that one: with elements 0, 1, 2 in order it gives 2, then 1. A pointer of kNone stays
    // kNone and does not wrap to the end.
    prev = subfield_cursor_.after_last_subfield ? slot->last_subfield : SfdPrevIndex();
  }
  SetSfdPointer(prev);
  clear_subfield_marks(subfield_cursor_);
  return subfield_cursor_.sfd_was_found;
}

bool Utf8MarcRecordClass::SfdMoveBottom() {
  const bool found = SfdMoveLast();
  // Set after the move, because SfdMoveLast clears both marks; a field without subfields gets no
  // mark.
  subfield_cursor_.after_last_subfield = found;
  return found;
}

// The moves stop at deleted subfields too, so they are turned away here. The code list is a set,
// "ab" accepting $a or $b, and the text need only begin the normalized form, so the filter must be
// normalized already.
bool Utf8MarcRecordClass::SfdMatches(std::string_view text_filter) {
  FieldSlot* slot = field_cursor_.fld_pointer >= 0 ? &CurrentSlot() : nullptr;
  SubfieldElement* element = CurrentElementOrNull();
  if (slot == nullptr || element == nullptr || element->Deleted()) return false;
  if (subfield_cursor_.find_code_list.find(subfield_store_.Code(*element)) == std::string::npos) return false;
  if (text_filter.empty()) return true;
  return std::string_view(MakeForms(*slot, *element).norm).starts_with(text_filter);
}

// An empty argument reuses the list of the previous find, which needs a found field and a list
// that is not empty. False refuses the find before the pointer moves.
bool Utf8MarcRecordClass::TakeCodeList(std::string_view codes) {
  if (!codes.empty()) {
    subfield_cursor_.find_code_list = std::string(codes);
    return true;
  }
  return field_cursor_.fld_was_found && !subfield_cursor_.find_code_list.empty();
}

bool Utf8MarcRecordClass::SfdFindFirst(std::string_view sSubfieldCode,
                                       std::string_view sNormalizedSubfieldText) {
  clear_subfield_marks(subfield_cursor_);
  subfield_cursor_.find_subfield_text = NormString(sNormalizedSubfieldText, true, "V");
  const std::string filter = subfield_cursor_.find_subfield_text;
  if (!TakeCodeList(sSubfieldCode)) return false;
  SfdMoveFirst();
  while (subfield_cursor_.sfd_was_found) {
    if (SfdMatches(filter)) return true;
    SfdMoveNext();
  }
  SetSfdPointer(kNone);
  return false;
}

// The codes are settled before the text, so a refused find keeps the remembered text; SfdFindFirst
// has replaced it by then.
bool Utf8MarcRecordClass::SfdFindLast(std::string_view sSubfieldCode,
                                      std::string_view sNormalizedSubfieldText) {
  clear_subfield_marks(subfield_cursor_);
  if (!TakeCodeList(sSubfieldCode)) return false;
  subfield_cursor_.find_subfield_text = NormString(sNormalizedSubfieldText, true, "V");
  const std::string filter = subfield_cursor_.find_subfield_text;
  SfdMoveLast();
  while (subfield_cursor_.sfd_was_found) {
    if (SfdMatches(filter)) return true;
    SfdMovePrev();
  }
  SetSfdPointer(kNone);
  return false;
}

// The move comes before the test, so the current subfield is skipped, except going backwards after
// SfdMoveBottom. A search that runs out leaves the pointer at kNone, while a refused one leaves it
// in place.
bool Utf8MarcRecordClass::SfdFindStep(std::string_view codes, std::string_view text,
                                      bool forward) {
  // A find backwards settles its code list before its text.
  std::string filter;
  // Empty text does not bring back the remembered one: the filter stays empty and codes alone
  // decide.
  if (forward && !text.empty()) {
    subfield_cursor_.find_subfield_text = NormString(text, true, "V");
    filter = subfield_cursor_.find_subfield_text;
  }
  if (!TakeCodeList(codes)) {
    clear_subfield_marks(subfield_cursor_);
    return false;
  }
  if (!forward && !text.empty()) {
    subfield_cursor_.find_subfield_text = NormString(text, true, "V");
    filter = subfield_cursor_.find_subfield_text;
  }
  while (forward ? SfdMoveNext() : SfdMovePrev()) {
    if (SfdMatches(filter)) return true;
  }
  SetSfdPointer(kNone);
  return false;
}

bool Utf8MarcRecordClass::SfdFindNext(std::string_view sSubfieldCode,
                                      std::string_view sNormalizedSubfieldText) {
  return SfdFindStep(sSubfieldCode, sNormalizedSubfieldText, true);
}

bool Utf8MarcRecordClass::Sfdfindprev(std::string_view sSubfieldCode,
                                      std::string_view sNormalizedSubfieldText) {
  return SfdFindStep(sSubfieldCode, sNormalizedSubfieldText, false);
}

// The find runs on the real cursor, whose pointer, found flag and code list are then put back.
// Direction 0 searches from the first subfield, a positive one forwards and a negative one
// backwards from the current.
bool Utf8MarcRecordClass::SfdTest(std::string_view codes, int direction) {
  const int pointer = subfield_cursor_.sfd_pointer;
  const bool was_found = subfield_cursor_.sfd_was_found;
  const std::string code_list = subfield_cursor_.find_code_list;
  if (direction == 0) {
    SfdFindFirst(codes, "");
  } else {
    SfdFindStep(codes, "", direction > 0);
  }
  const bool found = subfield_cursor_.sfd_was_found;
  SetSfdPointer(pointer);
  // Restored after the pointer, since SetSfdPointer settles this flag itself.
  subfield_cursor_.sfd_was_found = was_found;
  subfield_cursor_.find_code_list = code_list;
  return found;
}

bool Utf8MarcRecordClass::SfdTestFirst(std::string_view sSubfieldCode) {
  return SfdTest(sSubfieldCode, 0);
}
bool Utf8MarcRecordClass::SfdTestNext(std::string_view sSubfieldCode) {
  return SfdTest(sSubfieldCode, 1);
}
bool Utf8MarcRecordClass::SfdTestPrev(std::string_view sSubfieldCode) {
  return SfdTest(sSubfieldCode, -1);
}

}  // namespace marc
