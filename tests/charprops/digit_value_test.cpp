#include <gtest/gtest.h>

#include "charprops/char_properties.h"
#include "charprops_test_support.h"

namespace marc::charprops {
namespace {

using testing::hex_of;
using testing::key_of;

TEST(DigitValue, DecimalDigitsOfEveryScript) {
  struct Case {
    const char* utf8;
    int want;
  };
  const Case kCases[] = {
      {"7", 7},
      {"0", 0},
      {"9", 9},
      {"\xD9\xA9", 9},       // U+0669 Arabic-Indic nine
      {"\xDB\xB4", 4},       // U+06F4
      {"\xE0\xA5\xA6", 0},   // U+0966 Devanagari zero
      {"\xE0\xA7\xA7", 1},   // U+09E7 Bengali one
      {"\xE0\xA9\xA8", 2},   // U+0A68 Gurmukhi two
      {"\xE0\xAB\xAF", 9},   // U+0AEF Gujarati nine
      {"\xE0\xAD\xAB", 5},   // U+0B6B Oriya five
      {"\xE0\xAF\xA6", 0},   // U+0BE6 Tamil zero
      {"\xE0\xAF\xAF", 9},   // U+0BEF Tamil nine
      {"\xE0\xB1\xAF", 9},   // U+0C6F Telugu nine
      {"\xE0\xB3\xA9", 3},   // U+0CE9 Kannada three
      {"\xE0\xB5\xAE", 8},   // U+0D6E Malayalam eight
      {"\xE0\xB9\x95", 5},   // U+0E55 Thai five
      {"\xE0\xBB\x96", 6},   // U+0ED6 Lao six
      {"\xE0\xBC\xA7", 7},   // U+0F27 Tibetan seven
      {"\xE1\x81\x81", 1},   // U+1041 Myanmar one
      {"\xE1\x8D\xA9", 1},   // U+1369 Ethiopic one
      {"\xE1\x8D\xB1", 9},   // U+1371 Ethiopic nine
      {"\xE1\x9F\xA4", 4},   // U+17E4 Khmer four
      {"\xE1\xA0\x99", 9},   // U+1819 Mongolian nine
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex_of(c.utf8));
    EXPECT_EQ(digit_value("Nd", key_of(c.utf8)), c.want);
  }
}

TEST(DigitValue, AnythingButADecimalDigitGivesZero) {
  struct Case {
    const char* category;
    const char* utf8;
  };
  const Case kCases[] = {
      {"Ll", "a"},
      {"Zs", " "},
      {"Pd", "-"},
      {"ZZ", "\xC2\xB2"},       // U+00B2 superscript two
      {"ZZ", "\xEF\xBC\x95"},   // U+FF15 fullwidth five
      {"Nl", "\xE2\x85\xA0"},   // U+2160 Roman numeral one
      {"", ""},
      {"Nd", "\xE1\x8D\xA8"},   // U+1368 would be Ethiopic zero; no digit row holds it
      {"Nd", "\xE1\x8D\xB2"},   // U+1372 Ethiopic ten
      {"Nd", "\xEF\xBC\x95"},   // an "Nd" outside every row
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex_of(c.utf8));
    EXPECT_EQ(digit_value(c.category, key_of(c.utf8)), 0);
  }
}

}  // namespace
}  // namespace marc::charprops
