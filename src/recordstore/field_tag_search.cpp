// A search for the first field of one tag that knows a record without such a
// field from its table.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"
#include "util/yield.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::kNone;

namespace {

bool three_digits(std::string_view tag) {
  return tag.size() == 3 && tag[0] >= '0' && tag[0] <= '9' && tag[1] >= '0' && tag[1] <= '9' &&
         tag[2] >= '0' && tag[2] <= '9';
}

// Whether a search for `tag` (three digits) can stop at a field tagged
// `field_tag`: the same tag, or one that is not three octets or holds an
// "X", which the tag comparison reads as any character.
bool may_match(std::string_view tag, std::string_view field_tag) {
  return field_tag.size() != 3 || field_tag == tag || field_tag.find('X') != std::string_view::npos;
}

}  // namespace

bool Utf8MarcRecordClass::FldFindFirstOfTag(std::string_view tag) {
  if (!three_digits(tag)) return FldFindFirst(tag, "");
  // The fields in record order, as FldFindFirst walks them. One that may
  // be found is left to that walk.
  int last = kNone;
  int deleted = 0;
  for (int f = table_.first_field; f != kNone;) {
    const FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
    if (slot.deleted) {
      ++deleted;
    } else if (may_match(tag, slot.tag)) {
      return FldFindFirst(tag, "");
    }
    last = f;
    f = slot.next_field;
  }
  // What the failed walk leaves: its yield, one more for each deleted field
  // it passed over, the search's text (the form of an empty text is empty)
  // and tag list, and the cursor past the last field.
  util::YieldToEvents();
  ClearFieldMarks();
  field_cursor_.find_field_text.clear();
  TakeTagList(tag);
  for (; deleted > 0; --deleted) util::YieldToEvents();
  LeaveFieldWalkAt(last);
  return false;
}

}  // namespace marc
