#include <gtest/gtest.h>

#include <string>
#include <iterator>
#include <string_view>

#include "charprops/char_properties.h"
#include "charprops_test_support.h"

namespace marc::charprops {
namespace {

using testing::hex_of;
using testing::key_of;

// The comparison form of one character, its category looked up as callers do.
std::string norm(std::string_view utf8, std::string_view scheme = "V",
                 std::string_view object_scheme = "V") {
  const auto key = key_of(utf8);
  return normalized_form(general_category(key), key, utf8, scheme, object_scheme);
}

struct Case {
  const char* utf8;
  const char* want;
};

void expect_forms(const Case* begin, const Case* end) {
  for (const auto* c = begin; c != end; ++c) {
    SCOPED_TRACE(hex_of(c->utf8));
    EXPECT_EQ(hex_of(norm(c->utf8)), hex_of(c->want));
  }
}

TEST(NormalizedForm, PunctuationAndSymbols) {
  const Case kCases[] = {
      {",", " "},   {"&", "&"},   {"#", "#"},  {"'", ""},   {"!", " "},  {"\"", " "},
      {"%", " "},   {"*", " "},   {".", " "},  {"/", " "},  {":", " "},  {";", " "},
      {"?", " "},   {"\\", " "},  {"(", " "},  {")", " "},  {"[", ""},   {"]", ""},
      {"{", " "},   {"}", " "},   {"$", " "},  {" ", " "},  {"-", " "},  {"_", " "},
      {"^", " "},   {"`", " "},   {"+", "+"},  {"|", ""},   {"<", " "},  {"=", " "},
      {">", " "},   {"~", " "},
      {"\xC2\xA1", " "},          // U+00A1
      {"\xC2\xBF", " "},          // U+00BF
      {"\xC2\xB7", ""},           // U+00B7 middle dot
      {"\xC2\xA7", "\xC2\xA7"},   // U+00A7 section sign (So) stays
      {"\xC2\xAD", "\xC2\xAD"},   // U+00AD soft hyphen (Pd) stays
      {"\xE2\x80\x90", "\xE2\x80\x90"},  // U+2010 stays
      {"\xE2\x80\x94", "\xE2\x80\x94"},  // U+2014 stays
      {"\xE3\x80\x88", " "},      // U+3008
      {"\xE3\x80\x89", " "},      // U+3009
      {"\xE3\x80\x8A", "\xE3\x80\x8A"},  // U+300A stays
      {"\xC2\xAB", "\xC2\xAB"},   // U+00AB (Pi) stays
      {"\xC2\xBB", "\xC2\xBB"},   // U+00BB (Pf) stays
      {"\xCA\xB9", ""},           // U+02B9
      {"\xCA\xBA", ""},           // U+02BA
      {"\xCB\x86", "\xCB\x86"},   // U+02C6 (Sk) stays
      {"\xC2\xAC", " "},          // U+00AC not sign
      {"\xC2\xB1", " "},          // U+00B1
      {"\xC3\x97", " "},          // U+00D7
      {"\xC3\xB7", " "},          // U+00F7
      {"\xE2\x81\x84", " "},      // U+2044 fraction slash
      {"\xE2\x86\x92", " "},      // U+2192 arrow
      {"\xE2\x88\xA8", ""},       // U+2228 logical or
      {"\xE2\x99\xAF", "\xE2\x99\xAF"},  // U+266F music sharp sign stays
      {"\xC2\xA9", " "},          // U+00A9
      {"\xC2\xAE", " "},          // U+00AE
      {"\xE2\x84\x97", " "},      // U+2117
      {"\xC2\xB0", "0"},          // U+00B0 degree sign
      {"\xC2\xA6", "\xC2\xA6"},   // U+00A6 (So) stays
      {"\xE2\x82\xAC", " "},      // U+20AC euro sign (Sc)
  };
  expect_forms(std::begin(kCases), std::end(kCases));
}

TEST(NormalizedForm, CompatibilityCharacters) {
  const Case kCases[] = {
      {"\xC2\xA0", ""},           // U+00A0 no-break space: dropped, not a blank
      {"\xE3\x80\x80", ""},       // U+3000 ideographic space
      {"\xC2\xA8", ""},           // U+00A8
      {"\xC2\xBD", ""},           // U+00BD
      {"\xE2\x80\x82", ""},       // U+2002
      {"\xC2\xB9", "1"},          // U+00B9
      {"\xC2\xB2", "2"},          // U+00B2
      {"\xC2\xB3", "3"},          // U+00B3
      {"\xE2\x81\xB0", "0"},      // U+2070
      {"\xE2\x81\xB4", "4"},      // U+2074
      {"\xE2\x81\xB9", "9"},      // U+2079
      {"\xE2\x81\xBA", " "},      // U+207A
      {"\xE2\x81\xBB", " "},      // U+207B
      {"\xE2\x81\xBC", ""},       // U+207C superscript equals
      {"\xE2\x81\xBD", " "},      // U+207D
      {"\xE2\x81\xBE", " "},      // U+207E
      {"\xE2\x82\x80", "0"},      // U+2080
      {"\xE2\x82\x89", "9"},      // U+2089
      {"\xE2\x82\x8A", " "},      // U+208A
      {"\xE2\x82\x8B", " "},      // U+208B
      {"\xE2\x82\x8C", ""},       // U+208C
      {"\xE2\x82\x8D", " "},      // U+208D
      {"\xE2\x82\x8E", " "},      // U+208E
      {"\xE2\x84\x93", "L"},      // U+2113 script small l
      {"\xEF\xBC\xA1", ""},       // U+FF21 fullwidth A
      {"\xC4\xB2", ""},           // U+0132 ligature IJ
  };
  expect_forms(std::begin(kCases), std::end(kCases));
}

TEST(NormalizedForm, ControlsMarksAndOtherLetters) {
  const Case kCases[] = {
      {"", ""},                   // nothing held: category Cc
      {"\x0A", ""},
      {"\x1E", ""},
      {"\xC2\x98", ""},           // U+0098 non-sort begin
      {"\xCC\x81", ""},           // U+0301 combining acute (Mn)
      {"\xCA\xBB", ""},           // U+02BB (Lm)
      {"\xE2\x80\x8C", ""},       // U+200C (Cf)
      {"\xEE\x80\x80", ""},       // U+E000 (Co)
      {"\xED\xA0\x80", ""},       // U+D800 (Cs)
      {"\xD7\x90", "\xD7\x90"},   // U+05D0 Hebrew alef (Lo)
      {"\xD9\xA3", "\xD9\xA3"},   // U+0663 Arabic-Indic three (Nd)
      {"7", "7"},
      {"\xE2\x85\xA0", ""},       // U+2160 Roman numeral one is ZZ
      {"\xE3\x80\x87", "\xE3\x80\x87"},  // U+3007 (Nl) stays
      {"\xC2\xBC", ""},           // U+00BC is ZZ
      {"\xE0\xA4\x83", "\xE0\xA4\x83"},  // U+0903 (Mc) stays
      {"\xE2\x83\x9D", "\xE2\x83\x9D"},  // U+20DD (Me) stays
      {"\xE1\xBE\x88", "\xE1\xBE\x88"},  // U+1F88 (Lt) stays
      {"\xE2\x80\xA8", "\xE2\x80\xA8"},  // U+2028 (Zl) stays
      {"\xE2\x80\xA9", "\xE2\x80\xA9"},  // U+2029 (Zp) stays
      {"\xE2\x80\x80", " "},      // U+2000 (Zs)
      {"\xC8\xA0", ""},           // U+0220: no category
      {"\xF0\x9D\x84\x9E", ""},   // U+1D11E: no category
      {"\x85", ""},               // no character
  };
  expect_forms(std::begin(kCases), std::end(kCases));
}

TEST(NormalizedForm, CommercialAtFollowsTheArgument) {
  struct SchemeCase {
    const char* scheme;
    const char* want;
  };
  const SchemeCase kCases[] = {{"P", "@"}, {"V", " "}, {"p", " "}, {"", " "}, {"PP", " "}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.scheme);
    EXPECT_EQ(norm("@", c.scheme, "V"), c.want);
    EXPECT_EQ(norm("@", c.scheme, "P"), c.want);
  }
}

TEST(NormalizedForm, DelimiterFollowsTheObjectsScheme) {
  struct SchemeCase {
    const char* scheme;
    const char* object_scheme;
    const char* want;
  };
  const SchemeCase kCases[] = {
      {"V", "V", ""},
      {"P", "V", ""},         // the argument does not keep it
      {"P", "P", "\x1F"},
      {"V", "P", "\x1F"},
      {"", "P", "\x1F"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.scheme) + "/" + c.object_scheme);
    EXPECT_EQ(norm("\x1F", c.scheme, c.object_scheme), c.want);
  }
  EXPECT_EQ(norm("\x1E", "P", "P"), "");
}

TEST(NormalizedForm, SmallLetters) {
  const Case kCases[] = {
      {"a", "A"},
      {"z", "Z"},
      {"\xC3\x9F", "SS"},          // U+00DF
      {"\xC3\xA6", "AE"},          // U+00E6
      {"\xC3\xB0", "D"},           // U+00F0
      {"\xC3\xB8", "O"},           // U+00F8
      {"\xC3\xBE", "TH"},          // U+00FE
      {"\xC4\x91", "D"},           // U+0111
      {"\xC4\xB1", "I"},           // U+0131
      {"\xC4\xB8", "K"},           // U+0138
      {"\xC5\x82", "L"},           // U+0142
      {"\xC5\x93", "OE"},          // U+0153
      {"\xC6\xA1", "O"},           // U+01A1
      {"\xC6\xB0", "U"},           // U+01B0
      {"\xC3\xA9", ""},            // U+00E9 precomposed: dropped
      {"\xC4\x81", ""},            // U+0101
      {"\xC5\x8B", ""},            // U+014B
      {"\xC5\x9F", ""},            // U+015F
      {"\xC8\x99", ""},            // U+0219
      {"\xC8\x9B", ""},            // U+021B
      {"\xC9\x99", ""},            // U+0259 IPA
      {"\xE1\xB8\x81", ""},        // U+1E01
      {"\xE1\xBC\x80", ""},        // U+1F00
      {"\xCE\xB1", "\xCE\x91"},    // U+03B1 -> U+0391
      {"\xCF\x89", "\xCE\xA9"},    // U+03C9 -> U+03A9
      {"\xCF\x82", "\xCE\xA3"},    // U+03C2 -> U+03A3
      {"\xCF\x83", "\xCE\xA3"},    // U+03C3 -> U+03A3
      {"\xCE\xAC", "\xCE\x91"},    // U+03AC -> U+0391
      {"\xCE\x90", "\xCE\x99"},    // U+0390 -> U+0399
      {"\xCF\x8A", "\xCE\x99"},    // U+03CA -> U+0399
      {"\xCE\xB0", "\xCE\xA5"},    // U+03B0 -> U+03A5
      {"\xCF\x8E", "\xCE\xA9"},    // U+03CE -> U+03A9
      {"\xCF\x9B", "\xCE\xA3"},    // U+03DB -> U+03A3
      {"\xCF\x97", "\xCF\x97"},    // U+03D7 stays
      {"\xCF\xB3", "\xCF\xB3"},    // U+03F3 stays
      {"\xCF\xAF", "\xCF\xAE"},    // U+03EF -> U+03EE
      {"\xD0\xB0", "\xD0\x90"},    // U+0430 -> U+0410
      {"\xD0\xB9", "\xD0\x98"},    // U+0439 -> U+0418
      {"\xD1\x90", "\xD0\x95"},    // U+0450 -> U+0415
      {"\xD1\x91", "\xD0\x95"},    // U+0451 -> U+0415, its base letter
      {"\xD1\x93", "\xD0\x93"},    // U+0453 -> U+0413
      {"\xD1\x97", "\xD0\x86"},    // U+0457 -> U+0406
      {"\xD1\x92", "\xD0\x82"},    // U+0452 -> U+0402
      {"\xD1\x9F", "\xD0\x8F"},    // U+045F -> U+040F
      {"\xD1\xA1", ""},            // U+0461
      {"\xD2\x8D", ""},            // U+048D
      {"\xD1\xB7", "\xD1\xB4"},    // U+0477 -> U+0474
      {"\xD2\x93", "\xD2\x92"},    // U+0493 -> U+0492
      {"\xD3\x82", "\xD3\x81"},    // U+04C2 -> U+04C1
      {"\xD3\x88", "\xD3\x87"},    // U+04C8 -> U+04C7
      {"\xD3\x91", "\xD0\x90"},    // U+04D1 -> U+0410
      {"\xD3\x95", "\xD3\x94"},    // U+04D5 -> U+04D4
      {"\xD3\xB9", "\xD0\xAB"},    // U+04F9 -> U+042B
      {"\xD5\xA1", "\xD4\xB1"},    // U+0561 -> U+0531
  };
  expect_forms(std::begin(kCases), std::end(kCases));
}

TEST(NormalizedForm, Capitals) {
  const Case kCases[] = {
      {"A", "A"},
      {"Z", "Z"},
      {"\xC3\x80", ""},            // U+00C0
      {"\xC3\x89", ""},            // U+00C9
      {"\xC3\x90", ""},            // U+00D0
      {"\xC3\x86", "AE"},          // U+00C6
      {"\xC3\x98", "O"},           // U+00D8
      {"\xC3\x9E", "TH"},          // U+00DE
      {"\xC4\x80", "A"},           // U+0100
      {"\xC4\x92", "E"},           // U+0112
      {"\xC4\xB0", "I"},           // U+0130
      {"\xC4\x90", "D"},           // U+0110
      {"\xC5\x8A", "NG"},          // U+014A
      {"\xC5\x92", "OE"},          // U+0152
      {"\xC7\xBA", "A"},           // U+01FA
      {"\xC7\x95", "U"},           // U+01D5
      {"\xC8\x98", "S"},           // U+0218
      {"\xC6\xA2", "OI"},          // U+01A2
      {"\xC6\xA6", "YR"},          // U+01A6
      {"\xC6\x8F", ""},            // U+018F
      {"\xCE\x86", "\xCE\x91"},    // U+0386 -> U+0391
      {"\xCE\x8F", "\xCE\xA9"},    // U+038F -> U+03A9
      {"\xCE\xAA", "\xCE\xAA"},    // U+03AA keeps its dialytika
      {"\xCF\x93", "\xCE\xA5"},    // U+03D3 -> U+03A5
      {"\xCF\x9A", "\xCF\x9A"},    // U+03DA stays
      {"\xD0\x80", "\xD0\x95"},    // U+0400 -> U+0415
      {"\xD0\x81", "\xD0\x95"},    // U+0401 -> U+0415, its base letter
      {"\xD0\x87", "\xD0\x86"},    // U+0407 -> U+0406
      {"\xD0\x8C", "\xD0\x9A"},    // U+040C -> U+041A
      {"\xD0\x83", "\xD0\x83"},    // U+0403 stays
      {"\xD0\x99", "\xD0\x99"},    // U+0419 stays
      {"\xD1\xA0", "\xD1\xA0"},    // U+0460 stays
      {"\xD1\xB6", "\xD1\xB4"},    // U+0476 -> U+0474
      {"\xD1\xBC", "\xD1\xA0"},    // U+047C -> U+0460
      {"\xD3\x81", "\xD0\x96"},    // U+04C1 -> U+0416
      {"\xD3\x87", "\xD3\x87"},    // U+04C7 stays
      {"\xD3\xB8", "\xD0\xAB"},    // U+04F8 -> U+042B
      {"\xD4\xB1", "\xD4\xB1"},    // U+0531 stays
      {"\xE1\x82\xA0", ""},        // U+10A0 Georgian
      {"\xE1\xB8\x80", ""},        // U+1E00
      {"\xE1\xBC\x88", ""},        // U+1F08
      {"\xE1\xBF\xAC", ""},        // U+1FEC
      {"\xE2\x84\xA6", ""},        // U+2126 ohm sign
      {"\xE2\x84\xAA", ""},        // U+212A kelvin sign
  };
  expect_forms(std::begin(kCases), std::end(kCases));
}

TEST(NormalizedForm, DecomposedLettersKeepTheirBaseLetter) {
  // "e" then U+0301, one character at a time, as callers walk a text.
  EXPECT_EQ(norm("e") + norm("\xCC\x81"), "E");
  EXPECT_EQ(norm("\xC3\xA9"), "");
}

TEST(NormalizedForm, UnknownCategoriesGiveNothing) {
  EXPECT_EQ(normalized_form("Cn", 0x41, "A", "V", "V"), "");
  EXPECT_EQ(normalized_form("lu", 0x41, "A", "V", "V"), "");
  EXPECT_EQ(normalized_form("", 0x41, "A", "V", "V"), "");
  EXPECT_EQ(normalized_form("Lux", 0x41, "A", "V", "V"), "");
}

TEST(NormalizationSchemeLetter, KeepsPOrVAndTurnsAllElseIntoV) {
  struct SchemeCase {
    const char* value;
    const char* want;
  };
  const SchemeCase kCases[] = {
      {"P", "P"},  {"V", "V"},  {"p", "P"},   {"v", "V"},  {" p", "P"}, {" v ", "V"},
      {"Pq", "P"}, {"Q", "V"},  {"", "V"},    {"   ", "V"}, {"x", "V"}, {"\tP", "V"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(normalization_scheme_letter(c.value), c.want);
  }
}

}  // namespace
}  // namespace marc::charprops
