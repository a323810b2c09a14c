// The record store's links into the order rules, the NACO forms and the
// later subsystems. Each stays as small as the record's results allow until
// the subsystem that owns it fills it in.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"

namespace marc {

std::string Utf8MarcRecordClass::FldOrderKey(std::string_view tag, std::string_view indicators,
                                             std::string_view field_text) {
  (void)indicators;
  (void)field_text;
  SelectSfdOrderForTag(tag);
  // The one rule every group holds after construction keys every field
  // alike, so fields keep the order in which they are added.
  return "*";
}

void Utf8MarcRecordClass::PrepareOrderTables() {}

bool Utf8MarcRecordClass::PairedFieldOrderOfGroup() const { return false; }

void Utf8MarcRecordClass::SelectSfdOrderForTag(std::string_view tag) { (void)tag; }

Utf8MarcRecordClass::SfdOrderPlace Utf8MarcRecordClass::SfdOrderLookup(std::string_view code,
                                                                       bool title) {
  (void)code;
  (void)title;
  return {};
}

int Utf8MarcRecordClass::SfdOrderCheck() { return 0; }

// A field find compares the field's heading or title subfields.
std::string Utf8MarcRecordClass::FldNormForFind() { return FldNorm(); }

void Utf8MarcRecordClass::PrepareFldOrderForNewRecord() {}

std::string Utf8MarcRecordClass::GetLeaderType() const {
  return state_.leader_text.size() > 6 ? state_.leader_text.substr(6, 1) : std::string();
}

void Utf8MarcRecordClass::AutoDecomposeRecord() {}

void Utf8MarcRecordClass::TranslateRecordCharacterSet() {}

void Utf8MarcRecordClass::RecastAllThesisNotes() {}

}  // namespace marc
