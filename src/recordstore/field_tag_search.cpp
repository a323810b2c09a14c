// A search for the first field of one tag that finds it, or knows a record
// without one, from the table rather than by moving the cursor.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"
#include "util/yield.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::kNone;

namespace {

// Whether a search for `tag` (three digits) can stop at a field tagged
// `field_tag`: one that is not three octets, or the tag itself (a find
// reads a field's tag as it stands, see FieldTagListed).
bool may_match(std::string_view tag, std::string_view field_tag) {
  return field_tag.size() != 3 || field_tag == tag;
}

}  // namespace

bool Utf8MarcRecordClass::FldFindFirstOfTag(std::string_view tag) {
  if (!recordstore::IsThreeDigitTag(tag)) return FldFindFirst(tag, "");
  // The fields in record order, as FldFindFirst walks them, up to the first
  // that may be found. One whose tag is read as a pattern is left to that
  // walk.
  int last = kNone;
  int found = kNone;
  int deleted = 0;
  for (int f = table_.first_field; f != kNone;) {
    const FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
    if (slot.deleted) {
      ++deleted;
    } else if (may_match(tag, slot.tag)) {
      if (slot.tag != tag) return FldFindFirst(tag, "");
      found = f;
      break;
    }
    last = f;
    f = slot.next_field;
  }
  // What the walk leaves: its yield, one more for each deleted field it
  // passed over, the search's text (the form of an empty text is empty) and
  // tag list (three digits stand as they are), and the cursor on the field
  // found, or past the last field.
  util::YieldToEvents();
  ClearFieldMarks();
  field_cursor_.find_field_text.clear();
  field_cursor_.find_tag_list.assign(tag);
  for (; deleted > 0; --deleted) util::YieldToEvents();
  if (found != kNone) {
    SetFldPointer(found);
    return true;
  }
  LeaveFieldWalkAt(last);
  return false;
}

}  // namespace marc
