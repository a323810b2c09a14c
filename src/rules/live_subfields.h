#pragma once

// The rules read a field's subfields as the field's text reads them: a
// deleted subfield has left the field. The first subfield is the first live
// one, and a walk passes over the deleted ones.

#include "recordstore/Utf8MarcRecordClass.h"

namespace marc::rules {

// The subfield cursor on the next live subfield after the current one;
// false, with the cursor -1, when there is none.
inline bool SfdMoveNextLive(Utf8MarcRecordClass& record) {
  bool found = record.SfdMoveNext();
  while (found && record.SfdDeleted()) found = record.SfdMoveNext();
  return found;
}

// The subfield cursor on the current field's first live subfield; false,
// with the cursor -1, when the field has none or no field is current.
inline bool SfdMoveFirstLive(Utf8MarcRecordClass& record) {
  if (!record.SfdMoveFirst() || record.SfdPointer() < 0) return false;
  return !record.SfdDeleted() || SfdMoveNextLive(record);
}

}  // namespace marc::rules
