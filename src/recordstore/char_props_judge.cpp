/*
 * Answers the same questions by table lookup: each call turns the octets into a number and passes
 * it on, with the category found first where the lookup needs it.
 */
#include "recordstore/char_props_judge.h"

#include <cstdint>

#include "charprops/char_properties.h"

namespace marc::recordstore {

namespace {

// The key of the character tables: the octets read as one big-endian number.
std::int64_t key_of(std::string_view ch) {
  std::int64_t key = 0;
  // The cast keeps octets from 0x80 up positive where char is signed: C3 A9 gives 195 * 256 + 169
  // = 50089.
  for (const char c : ch) key = key * 256 + static_cast<unsigned char>(c);
  return key;
}

}  // namespace

std::string CharPropsJudge::Category(std::string_view ch) {
  return std::string(charprops::general_category(key_of(ch)));
}

std::string CharPropsJudge::UCase(std::string_view ch) {
  return charprops::upper_case_form(key_of(ch), ch);
}

std::string CharPropsJudge::LCase(std::string_view ch) {
  return charprops::lower_case_form(key_of(ch), ch);
}

int CharPropsJudge::DigitValue(std::string_view ch) {
  const std::int64_t key = key_of(ch);
  return charprops::digit_value(charprops::general_category(key), key);
}

std::string CharPropsJudge::Norm(std::string_view ch, std::string_view scheme) {
  const std::int64_t key = key_of(ch);
  // The scheme is viewed in place as a one-letter text, with no terminator after it.
  return charprops::normalized_form(charprops::general_category(key), key, ch, scheme,
                                    std::string_view(&object_scheme_, 1));
}

}  // namespace marc::recordstore
