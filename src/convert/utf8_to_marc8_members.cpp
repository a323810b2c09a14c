// The members of the record object and of the character object that write
// MARC-8: records, fields and single characters from UTF-8.

#include <string>
#include <string_view>

#include "charobject/Utf8CharClass.h"
#include "convert/convert.h"
#include "convert/convert_internal.h"
#include "convert/held_fields.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"
#include "util/false_warnings.h"

namespace marc {

namespace {

// Whether a field can change on its way to MARC-8 (or code page 1252): not
// when its codes and texts hold graphic ASCII only.
bool may_change(const recordstore::FieldSlot& slot, const recordstore::SubfieldStore& store) {
  for (const recordstore::SubfieldElement& element : recordstore::SubfieldsInUse(slot)) {
    if (element.Deleted()) continue;
    if (convert::NeedsMarc8Writing(store.Code(element)) || convert::NeedsMarc8Writing(store.Text(element)))
      return true;
  }
  return false;
}

}  // namespace

// --- Record object ---

void Utf8MarcRecordClass::TranslateRecordFromUtf8() {
  const int pointer = FldPointer();
  // Code page 1252 is written as such, never as MARC-8 octets under its name.
  const bool code_page = state_.charset.character_set_out == "L";
  std::string codes;
  std::string text;
  std::string subfields;
  const bool written = RewriteHeldFields([&](const recordstore::FieldSlot& slot, convert::TranslatedField& field) {
    if (recordstore::IsControlTag(slot.tag) || !may_change(slot, subfield_store_)) return false;
    FldLoadInfo(field.tag, field.indicators, text);
    field.text = text;
    bool changed = false;
    bool error = false;
    // A deleted field is not written: the 066 names none of its sets.
    std::string deleted_codes;
    if (code_page) {
      field.text = convert::Utf8ToCodePage1252(text, error);
    } else {
      TranslateUtf82MarcOneField(slot.deleted ? deleted_codes : codes, field.tag, field.text, changed, error);
    }
    return field.text != text;
  }, "066", [&] {
    // The 066 lists the sets of other scripts that the 880 fields use (runs
    // of blanks in the list give nothing); the record must have room for it.
    subfields = convert::ScriptCodesToDesignations(codes, "\x1F" "c");
    return subfields.empty() ? 0 : recordstore::kDirectoryEntryLength + 2 + subfields.size() + 1;
  });
  if (written) {
    while (FldFindFirst("066", "")) FldDelete();
    if (!subfields.empty()) FldAddGeneric("066", "  ", subfields, 0);
    if (state_.leader_text.size() > 9) state_.leader_text[9] = ' ';
  }
  SetFldPointer(pointer);
}

void Utf8MarcRecordClass::TranslateUtf82MarcOneField(std::string& sMarc8CharacterSetCodes,
                                                     std::string_view sTag, std::string& sText,
                                                     bool& bChanged, bool& bError) {
  const convert::Marc8Writing writing{state_.charset.character_set_out, Utf8MarkClasses(), pending_marks_};
  convert::TranslateFieldToMarc8(writing, sTag, sText, bChanged, bError, sMarc8CharacterSetCodes);
}

void Utf8MarcRecordClass::TranslateUtf8Text2Marc(std::string&, std::string&) const {}

std::string Utf8MarcRecordClass::TranslateUtf82MarcShortCodeToLong(
    std::string_view sShortCharacterSetCode) const {
  return convert::ShortCodeToDesignation(sShortCharacterSetCode);
}

// --- Character object ---

void Utf8CharClass::TranslateUtf82MarcOneCharacter(std::string_view sCharacterSetOut,
                                                   std::string& sTableName,
                                                   std::string_view sUtf8Character,
                                                   std::string& sMarc8Character, bool& bChanged,
                                                   bool& bCharacterError) {
  // GCC 12 warns falsely of the string copy it inlines here (see util/false_warnings.h).
  MARC_FALSE_WARNING_OFF("-Wrestrict")
  sTableName = "1";
  MARC_FALSE_WARNING_ON
  const auto marc8 = convert::Utf8CharacterToMarc8(sUtf8Character, sCharacterSetOut);
  bCharacterError = !marc8.has_value();
  if (!marc8) {
    sMarc8Character.clear();
    return;
  }
  sMarc8Character = marc8->octets;
  sTableName.assign(1, marc8->set_code);
  bChanged = sMarc8Character != sUtf8Character;
}

}  // namespace marc
