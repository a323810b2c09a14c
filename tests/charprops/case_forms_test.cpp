#include <gtest/gtest.h>

#include <string>

#include "charprops/char_properties.h"
#include "charprops_test_support.h"

namespace marc::charprops {
namespace {

using testing::hex_of;
using testing::key_of;

struct Case {
  const char* utf8;
  const char* want;
};

TEST(LowerCaseForm, KnownCharacters) {
  const Case kCases[] = {
      {"A", "a"},
      {"Z", "z"},
      {"a", "a"},
      {"1", "1"},
      {" ", " "},
      {"\xC3\x80", "\xC3\xA0"},          // U+00C0
      {"\xC3\x9E", "\xC3\xBE"},          // U+00DE
      {"\xC3\x97", "\xC3\x97"},          // U+00D7 multiplication sign
      {"\xC3\x9F", "\xC3\x9F"},          // U+00DF
      {"\xC4\xB0", "i"},                 // U+0130: the simple mapping, one octet
      {"\xC5\xB8", "\xC3\xBF"},          // U+0178 -> U+00FF
      {"\xE2\x84\xAA", "k"},             // U+212A kelvin sign
      {"\xE2\x84\xA6", "\xCF\x89"},      // U+2126 ohm sign -> U+03C9
      {"\xE2\x84\xAB", "\xC3\xA5"},      // U+212B angstrom sign -> U+00E5
      {"\xC7\x84", "\xC7\x86"},          // U+01C4 -> U+01C6
      {"\xC7\x85", "\xC7\x86"},          // U+01C5 -> U+01C6
      {"\xC6\x81", "\xC9\x93"},          // U+0181 -> U+0253
      {"\xC7\xB6", "\xC6\x95"},          // U+01F6 -> U+0195
      {"\xCE\x86", "\xCE\xAC"},          // U+0386 -> U+03AC
      {"\xD0\x80", "\xD1\x90"},          // U+0400 -> U+0450
      {"\xD4\xB1", "\xD5\xA1"},          // U+0531 -> U+0561
      {"\xE1\xBE\x88", "\xE1\xBE\x80"},  // U+1F88 -> U+1F80
      {"\xE1\xBF\xBC", "\xE1\xBF\xB3"},  // U+1FFC -> U+1FF3
      {"\xE2\x85\xA0", "\xE2\x85\xB0"},  // U+2160 -> U+2170
      {"\xE2\x92\xB6", "\xE2\x93\x90"},  // U+24B6 -> U+24D0
      {"\xEF\xBC\xA1", "\xEF\xBD\x81"},  // U+FF21 -> U+FF41
      // Mappings added after Unicode 3.0 do not apply.
      {"\xC8\xA0", "\xC8\xA0"},          // U+0220
      {"\xCF\xB4", "\xCF\xB4"},          // U+03F4
      {"\xE1\xBA\x9E", "\xE1\xBA\x9E"},  // U+1E9E
      {"\xE1\x82\xA0", "\xE1\x82\xA0"},  // U+10A0
      {"\xE1\x8E\xA0", "\xE1\x8E\xA0"},  // U+13A0
      {"\xE2\xB0\x80", "\xE2\xB0\x80"},  // U+2C00
      {"\xE2\x84\xB2", "\xE2\x84\xB2"},  // U+2132
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\x80"},  // U+10400, beyond U+FFFF
      // Nothing held, and octets that are no character.
      {"", ""},
      {"\x85", "\x85"},
      {"\xC3", "\xC3"},
      {"\xC3\xC3", "\xC3\xC3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex_of(c.utf8));
    EXPECT_EQ(hex_of(lower_case_form(key_of(c.utf8), c.utf8)), hex_of(c.want));
  }
}

TEST(UpperCaseForm, KnownCharacters) {
  const Case kCases[] = {
      {"a", "A"},
      {"z", "Z"},
      {"i", "I"},
      {"A", "A"},
      {"1", "1"},
      {" ", " "},
      {"\xC3\xA0", "\xC3\x80"},          // U+00E0
      {"\xC3\xBE", "\xC3\x9E"},          // U+00FE
      {"\xC3\xBF", "\xC5\xB8"},          // U+00FF -> U+0178
      {"\xC3\xB7", "\xC3\xB7"},          // U+00F7 division sign
      {"\xC3\x9F", "\xC3\x9F"},          // U+00DF: only a full mapping
      {"\xC2\xB5", "\xCE\x9C"},          // U+00B5 micro sign -> U+039C
      {"\xC4\xB1", "I"},                 // U+0131 dotless i
      {"\xC5\xBF", "S"},                 // U+017F long s
      {"\xE1\xBE\xBE", "\xCE\x99"},      // U+1FBE -> U+0399
      {"\xCD\x85", "\xCE\x99"},          // U+0345 -> U+0399
      {"\xC7\x85", "\xC7\x84"},          // U+01C5 -> U+01C4
      {"\xC7\x86", "\xC7\x84"},          // U+01C6 -> U+01C4
      {"\xCF\x82", "\xCE\xA3"},          // U+03C2 final sigma -> U+03A3
      {"\xCF\xB2", "\xCE\xA3"},          // U+03F2 lunate sigma -> U+03A3, not U+03F9
      {"\xC7\x9D", "\xC6\x8E"},          // U+01DD -> U+018E
      {"\xC9\x93", "\xC6\x81"},          // U+0253 -> U+0181
      {"\xCA\x92", "\xC6\xB7"},          // U+0292 -> U+01B7
      {"\xE1\xBA\x9B", "\xE1\xB9\xA0"},  // U+1E9B -> U+1E60
      {"\xE1\xBE\x80", "\xE1\xBE\x88"},  // U+1F80 -> U+1F88
      {"\xE1\xBE\xB3", "\xE1\xBE\xBC"},  // U+1FB3 -> U+1FBC
      {"\xE1\xBF\xA5", "\xE1\xBF\xAC"},  // U+1FE5 -> U+1FEC
      {"\xE2\x85\xB0", "\xE2\x85\xA0"},  // U+2170 -> U+2160
      {"\xEF\xBD\x81", "\xEF\xBC\xA1"},  // U+FF41 -> U+FF21
      {"\xE1\xBE\x88", "\xE1\xBE\x88"},  // U+1F88 title case stays
      {"\xC5\x89", "\xC5\x89"},          // U+0149
      {"\xEF\xAC\x80", "\xEF\xAC\x80"},  // U+FB00
      // Mappings added after Unicode 3.0 do not apply.
      {"\xC6\x80", "\xC6\x80"},          // U+0180
      {"\xC6\x9E", "\xC6\x9E"},          // U+019E
      {"\xE1\x83\x90", "\xE1\x83\x90"},  // U+10D0
      {"\xE2\xB0\xB0", "\xE2\xB0\xB0"},  // U+2C30
      {"\xEA\x99\x81", "\xEA\x99\x81"},  // U+A641
      {"\xF0\x90\x90\xA8", "\xF0\x90\x90\xA8"},  // U+10428, beyond U+FFFF
      {"", ""},
      {"\x85", "\x85"},
      {"\xE1\xBE", "\xE1\xBE"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex_of(c.utf8));
    EXPECT_EQ(hex_of(upper_case_form(key_of(c.utf8), c.utf8)), hex_of(c.want));
  }
}

TEST(CaseForms, KeysOutsideTheRangeComeBackUnchanged) {
  EXPECT_EQ(lower_case_form(-1, "A"), "A");
  EXPECT_EQ(upper_case_form(0x1'0000'0061, "a"), "a");
}

}  // namespace
}  // namespace marc::charprops
