// The headers as programs written for the short form include them: the
// installed package keeps include/tallyglass on the include path for them.
#include "charobject/Utf8CharClass.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "util/marc_error.h"

int ShortFormReadsTheRecordObject() {
  marc::Utf8MarcRecordClass record;
  return record.FldMoveFirst(true) ? 1 : marc::kErrSubscriptOutOfRange;
}
