#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "charprops/char_properties.h"
#include "charprops_test_support.h"

namespace marc::charprops {
namespace {

using testing::key_of;
using testing::utf8_of;

struct CodePointCase {
  char32_t cp;
  const char* want;
};

void expect_categories(const CodePointCase* begin, const CodePointCase* end) {
  for (const auto* c = begin; c != end; ++c) {
    SCOPED_TRACE(testing::name_of(c->cp));
    EXPECT_EQ(general_category(key_of(utf8_of(c->cp))), c->want);
  }
}

TEST(GeneralCategory, DataComesFromUnicode320) { EXPECT_EQ(CategoryDataVersion(), "3.2.0"); }

TEST(GeneralCategory, BasicLatinAndLatin1) {
  const CodePointCase kCases[] = {
      {0x0000, "Cc"}, {U'A', "Lu"},   {U'_', "Pc"},   {U'$', "Sc"},   {U'~', "Sm"},
      {U'^', "Sk"},   {U'`', "Sk"},   {0x007F, "Cc"}, {0x0080, "Cc"}, {0x00A0, "ZZ"},
      {0x00A8, "ZZ"}, {0x00AA, "ZZ"}, {0x00B2, "ZZ"}, {0x00BC, "ZZ"}, {0x0132, "ZZ"},
      {0x01C4, "ZZ"}, {0x01C5, "ZZ"}, {0x00C0, "Lu"}, {0x00DF, "Ll"},
      // Values of the 3.2.0 database that later versions changed.
      {0x00A7, "So"}, {0x00B6, "So"}, {0x00AD, "Pd"},
  };
  expect_categories(std::begin(kCases), std::end(kCases));
}

TEST(GeneralCategory, NothingHeldIsAControlCharacter) { EXPECT_EQ(general_category(0), "Cc"); }

TEST(GeneralCategory, RangeRowsAnswerForLaterCharactersBetweenTheirEnds) {
  const CodePointCase kCases[] = {
      {0x0233, "Ll"}, {0x0237, "Ll"}, {0x0241, "Ll"}, {0x024F, "Ll"},  // row U+0233-U+02AD
      {0x0220, ""},   {0x0221, ""},                                    // later, no row
      {0x0660, "Nd"}, {0x03F4, ""},
      {0x07C0, "Mn"}, {0x0800, "Mn"}, {0x0902, "Mn"},                  // row U+07A6-U+0902
      {0x0903, "Mc"}, {0x0904, ""},
      {0x0BE6, "Nd"}, {0x0BE7, "Nd"},                                  // Tamil zero joins
      {0x0F0D, "Po"}, {0x0F12, "Po"},
      {0x18A9, "Mn"}, {0x18AA, ""},  {0x1DFF, ""},                     // last row U+18A9
      {0x27C0, "So"}, {0x2900, "So"}, {0x2E9A, "So"},                  // row U+2794-U+2E9E
      {0x2E9F, "ZZ"}, {0x2EF3, "ZZ"}, {0x2EF4, ""},  {0x2EFF, ""},     // last row U+2EF3
  };
  expect_categories(std::begin(kCases), std::end(kCases));
}

TEST(GeneralCategory, ExceptionsAndValuesOfTheOldDatabase) {
  const CodePointCase kCases[] = {
      {0x06DD, "Me"}, {0x0B83, "Mc"}, {0x16EE, "No"}, {0x16F0, "No"}, {0x17D7, "Po"},
      {0x17DC, "Po"}, {0x180B, "Cf"}, {0x180D, "Cf"}, {0x0294, "Ll"}, {0x02B9, "Sk"},
      {0x02BA, "Sk"}, {0x02C6, "Sk"}, {0x02CF, "Sk"}, {0x02EC, "Sk"}, {0x0374, "Sk"},
      {0x05BE, "Po"}, {0x06DE, "Me"}, {0x0F14, "So"}, {0x10D0, "Lo"}, {0x10F6, "Lo"},
      {0x13A0, "Lo"}, {0x13F4, "Lo"}, {0x1369, "Nd"}, {0x1371, "Nd"}, {0x166D, "Po"},
      {0x17B4, "Mc"}, {0x17B5, "Mc"}, {0x1885, "Lo"}, {0x1886, "Lo"}, {0x200B, "Zs"},
      {0x2118, "So"}, {0x2132, "So"}, {0x2183, "Nl"}, {0x2308, "Sm"}, {0x230B, "Sm"},
  };
  expect_categories(std::begin(kCases), std::end(kCases));
}

TEST(GeneralCategory, LatinExtendedAdditionalToCjkRadicals) {
  const CodePointCase kCases[] = {
      {0x1E00, "Lu"}, {0x1E9B, "Ll"}, {0x1FFE, "ZZ"}, {0x2000, "Zs"}, {0x2002, "ZZ"},
      {0x2028, "Zl"}, {0x2029, "Zp"}, {0x2070, "ZZ"}, {0x2160, "ZZ"}, {0x2126, "Lu"},
      {0x20AC, "Sc"}, {0x20AF, "Sc"}, {0x20B0, ""},
  };
  expect_categories(std::begin(kCases), std::end(kCases));
}

TEST(GeneralCategory, FromU2F00Up) {
  const CodePointCase kCases[] = {
      {0x2F00, "ZZ"}, {0x3000, "ZZ"}, {0x3001, "Po"}, {0x302E, "Mn"}, {0x30FB, "Pc"},
      {0x327F, "So"}, {0x3280, "ZZ"}, {0x3400, "Lo"}, {0x4DC0, "Lo"}, {0x9FA5, "Lo"},
      {0x9FFF, "Lo"}, {0xA015, "Lo"}, {0xA3B2, "Lo"}, {0xA3B3, "Lo"}, {0xA4A2, "So"},
      {0xAC00, "Lo"}, {0xD7A3, "Lo"}, {0xD800, "Cs"}, {0xDFFF, "Cs"}, {0xE000, "Co"},
      {0xF8FF, "Co"}, {0xFA2E, "Lo"}, {0xFA6A, "Lo"}, {0xFB37, "Lo"}, {0xFB1E, "Mn"},
      {0xFCFF, "ZZ"}, {0xFD00, "ZZ"}, {0xFD3E, "Ps"}, {0xFD3F, "Pe"}, {0xFEFF, "Cf"},
      {0xFF01, "ZZ"}, {0xFFF9, "Cf"},
      {0x2FD6, ""},   {0x303B, ""},   {0x31F0, ""},   {0x3377, ""},   {0xA48D, ""},
      {0xA4C7, ""},   {0xABFF, ""},   {0xD7A4, ""},   {0xFA6B, ""},   {0xFDD0, ""},
      {0xFE00, ""},   {0xFF00, ""},   {0xFFFC, ""},   {0xFFFD, ""},   {0xFFFE, ""},
      {0xFFFF, ""},   {0x10000, ""},  {0x20000, ""},  {0x10FFFF, ""},
  };
  expect_categories(std::begin(kCases), std::end(kCases));
}

TEST(GeneralCategory, KeysThatAreNoCharacter) {
  struct Case {
    std::int64_t key;
    const char* want;
  };
  const Case kCases[] = {
      {0x80, ""},         // continuation octet alone
      {0xBF, ""},
      {0xC0, ""},         // lead octet alone
      {0xF8, ""},
      {0xC080, ""},       // overlong NUL
      {0xC27F, ""},       // last key before U+0080
      {0xC280, "Cc"},     // U+0080
      {0xDFC0, "Mn"},     // inside the row U+07A6-U+0902
      {0xE0A480, "Mn"},   // U+0900, assigned later, inside that row
      {0xE390C0, "Lo"},   // inside the row U+3400-U+A3B2
      {0xEDA080, "Cs"},   // U+D800 as UTF-8
      {0xEDBFBF, "Cs"},   // U+DFFF as UTF-8
      {0xF09D849E, ""},   // U+1D11E
      {0xFFFFFFFF, ""},   // largest key
      {-1, ""},           // outside the range of keys
      {0x100000000, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::hex_of_key(c.key));
    EXPECT_EQ(general_category(c.key), c.want);
  }
}

TEST(GeneralCategory, EveryBoundKeyReachesItsOwnTable) {
  // The first key of each table and the key just below it.
  struct Case {
    std::int64_t key;
    const char* want;
  };
  const Case kCases[] = {
      {0x7F, "Cc"},     {0x80, ""},       {0xC7BF, "Ll"},   {0xC880, "Lu"},
      {0xE0A482, "Mn"}, {0xE0A483, "Mc"}, {0xE1B7BF, ""},   {0xE1B880, "Lu"},
      {0xE1BFBF, ""},   {0xE28080, "Zs"}, {0xE2BBBF, ""},   {0xE2BC80, "ZZ"},
      {0xE389BF, "So"}, {0xE38A80, "ZZ"}, {0xEA8EB2, "Lo"}, {0xEA8EB3, "Lo"},
      {0xEFB3BF, "ZZ"}, {0xEFB480, "ZZ"}, {0xEFBC80, ""},   {0xEFBC81, "ZZ"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::hex_of_key(c.key));
    EXPECT_EQ(general_category(c.key), c.want);
  }
}

// Only a nonspacing mark waits for a base; spacing and enclosing marks,
// letters and octets no row holds do not.
TEST(NonspacingMark, OnlyCategoryMn) {
  struct Case {
    const char* utf8;
    bool want;
  };
  const Case kCases[] = {
      {"\xCC\x81", true},          // U+0301 combining acute
      {"\xCC\x9B", true},          // U+031B combining horn
      {"\xCD\xA1", true},          // U+0361 double inverted breve
      {"\xEF\xB8\xA3", true},     // U+FE23 double tilde right half
      {"\xE0\xA4\x83", false},    // U+0903 Devanagari visarga: Mc
      {"\xE2\x83\x9D", false},    // U+20DD enclosing circle: Me
      {"a", false},
      {"\xC3\xA9", false},         // U+00E9
      {"", false},
      {"\xF0\x9D\x85\xA5", false},  // U+1D165, four octets: no row
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::hex_of_key(key_of(c.utf8)));
    EXPECT_EQ(is_nonspacing_mark(c.utf8), c.want);
  }
}

}  // namespace
}  // namespace marc::charprops
