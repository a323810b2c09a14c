// The record store's links into the later subsystems. Each stays as small as
// the record's results allow until the subsystem that owns it fills it in.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"

namespace marc {

// A field find compares the field's heading or title subfields.
std::string Utf8MarcRecordClass::FldNormForFind() { return FldNorm(); }

std::string Utf8MarcRecordClass::GetLeaderType() const {
  return state_.leader_text.size() > 6 ? state_.leader_text.substr(6, 1) : std::string();
}

}  // namespace marc
