/*
 * Keeps one character in parallel forms: UTF-8 octets, UCS octets, a numeric key and an octet
 * count. The setters here all end in hold_utf8, which cuts its input to one character, derives
 * count and key, and drops the cached category. Setting by hex or by key converts to UTF-8 and
 * goes through SetUtf8Char; setting by UCS stores that form first and derives the UTF-8 from it.
 * The remaining conversions hand their argument to the codec and leave the held character alone.
 */
#include "charobject/Utf8CharClass.h"

#include "charobject/char_codec.h"
#include "util/marc_error.h"
#include "util/text_utils.h"

namespace marc {

using charobject::utf8_length_of_lead;

std::string Utf8CharClass::Utf8Char() const { return utf8_char_; }

void Utf8CharClass::SetUtf8Char(std::string_view vNewValue) {
  hold_utf8(vNewValue);
  // Reads the held octets, not the argument, so hold_utf8 must run first: whatever it cut off
  // stays out of the UCS form too.
  ucs_char_ = charobject::utf8_to_ucs(utf8_char_);
}

std::string Utf8CharClass::UcsChar() const { return ucs_char_; }

void Utf8CharClass::SetUcsChar(std::string_view vNewValue) {
  // One or three octets are no UCS form; the old one stays and is held again.
  if (vNewValue.size() == 0 || vNewValue.size() == 2 || vNewValue.size() == 4)
    ucs_char_ = vNewValue;
  else if (vNewValue.size() > 4)
    ucs_char_ = vNewValue.substr(0, 2);
  hold_utf8(charobject::ucs_to_utf8(ucs_char_));
}

std::string Utf8CharClass::UcsHex() const { return TextToHex(ucs_char_); }

void Utf8CharClass::SetUcsHex(std::string_view vNewValue) { SetUtf8Char(charobject::ucs_hex_to_utf8(vNewValue)); }

std::int64_t Utf8CharClass::Utf8CharAsc() const { return utf8_char_asc_; }

void Utf8CharClass::SetUtf8CharAsc(std::int64_t vNewValue) {
  constexpr std::int64_t kLargestKey = 0xFFFFFFFF;
  // Checked before the cast, which would otherwise wrap -1 to 0xFFFFFFFF and drop the high bits of
  // larger numbers.
  if (vNewValue < 0 || vNewValue > kLargestKey)
    throw MarcError(kErrInvalidPropertyValue, "Utf8CharClass", "Invalid value for Utf8CharAsc property");
  SetUtf8Char(charobject::key_to_octets(static_cast<std::uint32_t>(vNewValue)));
}

// An empty argument asks for the count kept with the held character.
int Utf8CharClass::Utf8CharOctets(std::string_view sChar) const {
  if (sChar.empty()) return octet_count_;
  return utf8_length_of_lead(static_cast<unsigned char>(sChar.front()));
}

std::string Utf8CharClass::Utf8CharHex() const { return TextToHex(utf8_char_); }

bool Utf8CharClass::Utf8CharNonRoman() const { return charobject::is_non_roman_key(utf8_char_asc_); }

std::string Utf8CharClass::Ucs2Utf8(std::string_view sUcsCharacter) { return charobject::ucs_to_utf8(sUcsCharacter); }

std::string Utf8CharClass::Utf82Ucs(std::string_view sUtf8Character) { return charobject::utf8_to_ucs(sUtf8Character); }

std::int64_t Utf8CharClass::Utf8Asc(std::string_view sUtf8Character) { return charobject::utf8_key(sUtf8Character); }

std::string Utf8CharClass::UcsHex2Utf8(std::string_view sInput) { return charobject::ucs_hex_to_utf8(sInput); }

std::string Utf8CharClass::UcsNumericToUtf8(int lInputValue) { return charobject::numeric_to_utf8(lInputValue); }

std::string Utf8CharClass::Char2Hex(std::string_view sChar) { return charobject::octet_to_hex(sChar); }

std::string Utf8CharClass::Hex2Char(std::string_view sString) { return charobject::hex_to_octet(sString); }

int Utf8CharClass::Utf8CharFindFirstOctet(std::string_view sIn, int lPtr) {
  return charobject::utf8_first_octet_position(sIn, lPtr);
}

void Utf8CharClass::hold_utf8(std::string_view octets) {
  // An empty text announces nothing, so the count of the last character stays.
  if (!octets.empty()) octet_count_ = utf8_length_of_lead(static_cast<unsigned char>(octets.front()));
  // A character cut short is held as far as it goes.
  utf8_char_ = octets.substr(0, octets.empty() ? 0 : static_cast<std::size_t>(octet_count_));
  // Taken from the cut text, so the octets C3 A0 41 give the key 0xC3A0.
  utf8_char_asc_ = charobject::utf8_key(utf8_char_);
  category_cached_ = false;
}

}  // namespace marc
