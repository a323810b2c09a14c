// The record object's character labels.

#include <string>
#include <string_view>

#include "labels/labels.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace marc {

namespace {

labels::LabelSetting setting_of(const recordstore::CharacterSetState& charset) {
  return {charset.utf8_output, charset.character_set_out};
}

}  // namespace

std::string Utf8MarcRecordClass::TranslateDiacriticsIntoLabels(std::string_view sText) const {
  return labels::CharactersToLabels(sText, setting_of(state_.charset));
}

std::string Utf8MarcRecordClass::TranslateDiacriticsIntoLabels_OneHebrewCharacter(
    const Utf8CharClass& LocalCharacterObject) const {
  std::string label = labels::HebrewLabel(LocalCharacterObject.UcsHex());
  return label.empty() ? LocalCharacterObject.Utf8Char() : label;
}

std::string Utf8MarcRecordClass::TranslateDiacriticsIntoLabels_OneArabicCharacter(
    const Utf8CharClass& LocalCharacterObject) const {
  std::string label = labels::ArabicLabel(LocalCharacterObject.UcsHex());
  return label.empty() ? LocalCharacterObject.Utf8Char() : label;
}

std::string Utf8MarcRecordClass::TranslateLabelsIntoDiacritics(std::string_view sText) const {
  return labels::LabelsToCharacters(sText, setting_of(state_.charset));
}

}  // namespace marc
