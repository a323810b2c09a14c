// The record object's character labels.

#include <string>
#include <string_view>

#include "charobject/char_codec.h"
#include "convert/convert.h"
#include "labels/labels.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace marc {

namespace {

// The comparison is exact: a lower-case letter, an empty string or a longer name is not of the
// family.
bool is_marc8_family(std::string_view set_letter) {
  return set_letter == "M" || set_letter == "O" || set_letter == "V";
}

}  // namespace

// Both directions of the label translation get their setting here, so they follow the same output
// character set. With UTF-8 output, or a set outside M, O and V, `marc8_form` is left as the
// constructor made it.
labels::LabelSetting Utf8MarcRecordClass::LabelSettingOfOutput() const {
  const recordstore::CharacterSetState& charset = state_.charset;
  labels::LabelSetting setting(charset.utf8_output, charset.character_set_out);
  if (charset.utf8_output || !is_marc8_family(charset.character_set_out)) return setting;
  // Hebrew and Arabic go out in MARC-8 as the conversion writes them; a
  // character MARC-8 lacks as its numeric reference, in ASCII.
  setting.marc8_form = [this](std::string_view utf8) -> labels::Marc8Form {
    // The function holds `this` and reads the output set when it is called, not when the setting
    // is built. The setting must therefore not outlive the record object.
    if (const auto marc8 = convert::Utf8CharacterToMarc8(utf8, state_.charset.character_set_out))
      return {marc8->octets, TranslateUtf82MarcShortCodeToLong(std::string(1, marc8->set_code))};
    return {convert::NumericReference(charobject::read_utf8(utf8, 0).code_point), "(B"};
  };
  return setting;
}

std::string Utf8MarcRecordClass::TranslateDiacriticsIntoLabels(std::string_view sText) const {
  return labels::CharactersToLabels(sText, LabelSettingOfOutput());
}

// A character without a Hebrew label comes back as its own UTF-8 octets, so an empty label never
// reaches the caller as a lost character.
std::string Utf8MarcRecordClass::TranslateDiacriticsIntoLabels_OneHebrewCharacter(
    const Utf8CharClass& LocalCharacterObject) const {
  std::string label = labels::HebrewLabel(LocalCharacterObject.UcsHex());
  return label.empty() ? LocalCharacterObject.Utf8Char() : label;
}

// Works as the Hebrew method does, with the Arabic names: no label means the character itself is
// returned.
std::string Utf8MarcRecordClass::TranslateDiacriticsIntoLabels_OneArabicCharacter(
    const Utf8CharClass& LocalCharacterObject) const {
  std::string label = labels::ArabicLabel(LocalCharacterObject.UcsHex());
  return label.empty() ? LocalCharacterObject.Utf8Char() : label;
}

std::string Utf8MarcRecordClass::TranslateLabelsIntoDiacritics(std::string_view sText) const {
  return labels::LabelsToCharacters(sText, LabelSettingOfOutput());
}

}  // namespace marc
