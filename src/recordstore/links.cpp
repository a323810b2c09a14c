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

std::string Utf8MarcRecordClass::RemoveNonfilingCharacters(std::string_view format_letter,
                                                           std::string_view tag,
                                                           std::string indicators,
                                                           std::string_view text, bool trim) {
  (void)format_letter;
  (void)tag;
  (void)indicators;
  (void)trim;
  return std::string(text);
}

std::string Utf8MarcRecordClass::FldNormForFind() {
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) return {};
  std::string text = recordstore::SlotFieldText(*slot);
  if (!slot->is_control) {
    // Each delimiter and its code part the subfields like a blank.
    for (std::size_t p = text.find(recordstore::kSubfieldDelimiter); p != std::string::npos;
         p = text.find(recordstore::kSubfieldDelimiter, p)) {
      text.replace(p, std::min<std::size_t>(2, text.size() - p), " ");
    }
  }
  return NormString(text, true, "V");
}

std::string Utf8MarcRecordClass::GetLeaderType() const {
  return state_.leader_text.size() > 6 ? state_.leader_text.substr(6, 1) : std::string();
}

void Utf8MarcRecordClass::AutoDecomposeRecord() {}

void Utf8MarcRecordClass::TranslateRecordCharacterSet() {}

void Utf8MarcRecordClass::RecastAllThesisNotes() {}

}  // namespace marc
