// The translation of a held record when its output set changes: which
// translator runs for each pair of the old and the new set letter.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"

namespace marc {

namespace {

// The member that translates from the old set to the new one; nullptr where
// nothing is to be done. The record store keeps "ULC" as "U" and "Y" as "M".
using Translator = void (Utf8MarcRecordClass::*)();

}  // namespace

void Utf8MarcRecordClass::TranslateRecordCharacterSet() {
  state_.marc_record_translated = false;
  const std::string old_letter = CharacterSetIn();
  const std::string& new_letter = state_.charset.character_set_out;
  if (old_letter.size() != 1 || new_letter.size() != 1) return;
  const char from = old_letter.front();
  const char to = new_letter.front();
  Translator translator = nullptr;
  switch (from) {
    case 'M':
    case 'O':
    case 'V':
      // A record of the MARC-8 family whose output becomes "L" keeps its octets.
      if (to == 'U') {
        translator = &Utf8MarcRecordClass::TranslateRecordToUtf8;
      } else if (from == 'M') {
        translator = to == 'O' ? &Utf8MarcRecordClass::TranslateRecordM2O
                   : to == 'V' ? &Utf8MarcRecordClass::TranslateRecordM2V
                               : nullptr;
      } else if (from == 'O') {
        translator = to == 'M' ? &Utf8MarcRecordClass::TranslateRecordO2M
                   : to == 'V' ? &Utf8MarcRecordClass::TranslateRecordO2V
                               : nullptr;
      } else {
        translator = to == 'M' ? &Utf8MarcRecordClass::TranslateRecordV2M
                   : to == 'O' ? &Utf8MarcRecordClass::TranslateRecordV2O
                               : nullptr;
      }
      break;
    case 'L':
      if (to == 'M' || to == 'O' || to == 'V') {
        translator = &Utf8MarcRecordClass::TranslateRecordMsoftAscii2Marc;
      } else if (to == 'U') {
        translator = &Utf8MarcRecordClass::TranslateRecordMsoftAscii2Utf8;
      }
      break;
    case 'U':
      // From UTF-8 every new letter goes through the MARC-8 writer, "L" too.
      if (to != 'U') translator = &Utf8MarcRecordClass::TranslateRecordFromUtf8;
      break;
    default:
      break;
  }
  if (translator != nullptr) (this->*translator)();
}

// The translations from UTF-8 and from code page 1252 are not here yet: the
// record stays as it is, and MarcRecordTranslated stays false.
void Utf8MarcRecordClass::TranslateRecordFromUtf8() {}
void Utf8MarcRecordClass::TranslateRecordMsoftAscii2Marc() {}
void Utf8MarcRecordClass::TranslateRecordMsoftAscii2Utf8() {}

}  // namespace marc
