// The character properties of Utf8CharClass: thin calls into the lookups of
// char_properties.h, keyed on the held character.
#include "charobject/Utf8CharClass.h"
#include "charprops/char_properties.h"

namespace marc {

std::string Utf8CharClass::Utf8CharCategory() {
  if (!category_cached_) {
    cached_category_ = std::string(charprops::general_category(Utf8CharAsc()));
    category_cached_ = true;
  }
  return cached_category_;
}

std::string Utf8CharClass::Utf8CharLCase() const {
  return charprops::lower_case_form(Utf8CharAsc(), utf8_char_);
}

std::string Utf8CharClass::Utf8CharUCase() const {
  return charprops::upper_case_form(Utf8CharAsc(), utf8_char_);
}

std::string Utf8CharClass::Utf8CharNorm(std::string_view sScheme) {
  if (!category_cached_) Utf8CharCategory();
  return charprops::normalized_form(cached_category_, Utf8CharAsc(), utf8_char_, sScheme,
                                    normalization_scheme_);
}

std::string Utf8CharClass::NormalizationScheme() const { return normalization_scheme_; }

void Utf8CharClass::SetNormalizationScheme(std::string_view vNewValue) {
  normalization_scheme_ = charprops::normalization_scheme_letter(vNewValue);
}

int Utf8CharClass::Utf8CharVal(std::string_view sChar) {
  // Setting the same character again would only throw the cached category away.
  if (utf8_char_ != sChar) SetUtf8Char(sChar);
  if (!category_cached_) Utf8CharCategory();
  return charprops::digit_value(cached_category_, Utf8CharAsc());
}

}  // namespace marc
