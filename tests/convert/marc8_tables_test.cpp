// The one-character tables against the published MARC 21 code tables, read
// from the XML file itself, and the positions the record object reads beyond
// them.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "charobject/Utf8CharClass.h"
#include "convert/convert_internal.h"
#include "code_tables_xml.h"
#include "support/test_support.h"

namespace marc {
namespace {

using convert::Marc8Table;
using testing::OctetsOfHex;
using testing::PublishedCode;
using testing::ReadPublishedCodes;
using testing::Utf8Of;

// The set codes under which the record object reads each published set, and
// how the published octet is written under each (its G0 or its G1 form).
struct Reading {
  const char* set_code;
  int add;  // added to the published octet
};

const std::map<std::string, std::vector<Reading>> kReadings = {
    {"42", {{"1", 0}, {"s", 0}, {"(B", 0}}},
    {"45", {{"1", 0}, {")!E", 0}, {"(!E", -0x80}}},
    {"67", {{"g", 0}, {"2", 0}}},
    {"62", {{"b", 0}, {"3", 0}}},
    {"70", {{"p", 0}, {"4", 0}}},
    {"32", {{"(2", 0}, {"5", 0}, {")2", 0x80}}},
    {"4E", {{"(N", 0}, {"6", 0}, {")N", 0x80}}},
    {"51", {{")Q", 0}, {":", 0}, {"(Q", -0x80}}},
    {"33", {{"(3", 0}, {"7", 0}, {")3", 0x80}}},
    {"34", {{")4", 0}, {";", 0}, {"(4", -0x80}}},
    {"53", {{"(S", 0}, {"8", 0}, {")S", 0x80}}},
    {"31", {{"$1", 0}, {"9", 0}}},
};

// Where the record object reads a published position otherwise: the halves
// of the double-wide diacritics stay the half marks, the code table's
// alternative, which is how the combining-mark classes list them.
struct Difference {
  const char* iso;
  const char* marc;
  char32_t want;
};
const Difference kDifferences[] = {
    {"45", "EB", 0xFE20}, {"45", "EC", 0xFE21}, {"45", "FA", 0xFE22}, {"45", "FB", 0xFE23},
};

TEST(Marc8CodeTables, EveryPublishedCodeReadsAsItsUcsCharacter) {
  const std::vector<PublishedCode> codes = ReadPublishedCodes();
  ASSERT_EQ(codes.size(), 16400u);
  std::size_t checked = 0;
  for (const PublishedCode& code : codes) {
    SCOPED_TRACE(code.iso + " " + code.marc);
    char32_t want = code.ucs.empty() ? 0 : static_cast<char32_t>(std::stoul(code.ucs, nullptr, 16));
    for (const Difference& d : kDifferences) {
      if (code.iso == d.iso && code.marc == d.marc) {
        ASSERT_FALSE(code.alt.empty());
        EXPECT_EQ(std::stoul(code.alt, nullptr, 16), d.want);
        want = d.want;
      }
    }
    ASSERT_NE(want, 0u);
    const auto readings = kReadings.find(code.iso);
    ASSERT_NE(readings, kReadings.end());
    for (const Reading& reading : readings->second) {
      std::string octets = OctetsOfHex(code.marc);
      if (reading.add != 0) {
        octets[0] = static_cast<char>(static_cast<unsigned char>(octets[0]) + reading.add);
      }
      std::string utf8;
      bool changed = false;
      bool error = true;
      Utf8CharClass::TranslateMarc2Utf8OneCharacter("M", reading.set_code, octets, utf8, changed,
                                                    error);
      EXPECT_FALSE(error) << reading.set_code;
      EXPECT_EQ(utf8, Utf8Of(want)) << reading.set_code;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 33430u);
}

TEST(Marc8CodeTables, VersionOfTheCodeTables) {
  EXPECT_EQ(convert::Marc8CodeTablesVersion(), "December 2007");
}

// Positions the published tables leave empty, read as the 8-bit variants
// write them, and the blank inside runs of other scripts.
TEST(Marc8CodeTables, AdditionsBeyondThePublishedTables) {
  struct Case {
    const char* set_code;
    unsigned char octet;
    char32_t want;
  };
  const Case kCases[] = {
      {"1", 0xAF, 0x03B1}, {"1", 0xBE, 0x2113}, {"1", 0xBF, 0x03B3}, {"1", 0xC9, 0x2079},
      {"1", 0xCA, 0x207A}, {"1", 0xCB, 0x207B}, {"1", 0xCC, 0x207D}, {"1", 0xCD, 0x207E},
      {"1", 0xD0, 0x2080}, {"1", 0xD9, 0x2089}, {"1", 0xDA, 0x208A}, {"1", 0xDB, 0x208B},
      {"1", 0xDC, 0x208D}, {"1", 0xDD, 0x208E}, {"5", 0x20, 0x0020}, {"6", 0x20, 0x0020},
      {":", 0xA0, 0x0020}, {"7", 0x20, 0x0020}, {"7", 0x8E, 0x200C}, {";", 0xA0, 0x0020},
      {";", 0x8E, 0x200C}, {"8", 0x20, 0x0020},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.set_code) + " " + std::to_string(c.octet));
    std::string utf8;
    bool changed = false;
    bool error = true;
    Utf8CharClass::TranslateMarc2Utf8OneCharacter("M", c.set_code, std::string(1, static_cast<char>(c.octet)),
                                                  utf8, changed, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(utf8, Utf8Of(c.want));
  }
}

TEST(Marc8CodeTables, VariantVReadsItsOwnOctets) {
  struct Case {
    unsigned char octet;
    char32_t want;
  };
  const Case kCases[] = {
      {0x90, 0x00B0}, {0x92, 0x2117}, {0x93, 0x00A9}, {0x94, 0x266F}, {0x95, 0x00BF},
      {0x96, 0x00A1}, {0xA0, 0x2113}, {0xBE, 0x03B2}, {0xC0, 0x2070}, {0xC1, 0x00B9},
      {0xC2, 0x00B2}, {0xC3, 0x00B3}, {0xC4, 0x2074}, {0xC5, 0x2075}, {0xC6, 0x2076},
      {0xC7, 0x2077}, {0xC8, 0x2078},
      // Read as in the plain form.
      {0xAF, 0x03B1}, {0xBF, 0x03B3}, {0xC9, 0x2079}, {0xDD, 0x208E}, {0xA1, 0x0141},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.octet));
    EXPECT_EQ(convert::LookupOctet(Marc8Table::kLatin, true, c.octet).view(), Utf8Of(c.want));
  }
  EXPECT_EQ(convert::LatinVariantVRows().size(), 17u);
}

// The three EACC codes whose characters lie beyond U+FFFF are read as those
// characters, not as the characters of their first four hexadecimal digits.
TEST(Marc8CodeTables, EaccRowsIncludingExtensionB) {
  struct Case {
    std::uint32_t code;
    char32_t want;
  };
  const Case kCases[] = {
      {0x212320, 0x3000}, {0x212321, 0x3000}, {0x212328, 0xFF08}, {0x213021, 0x4E00},
      {0x212A21, 0xE8D0}, {0x6F7723, 0xE8CA}, {0x213538, 0x53F0}, {0x27542B, 0x53F0},
      {0x27605D, 0x53F0}, {0x283B7D, 0x53F0}, {0x707771, 0x9EE2}, {0x217559, 0x212C4},
      {0x222A34, 0x2251B}, {0x223339, 0x22C4D},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(convert::LookupEacc(c.code).view(), Utf8Of(c.want));
  }
  EXPECT_TRUE(convert::LookupEacc(0x217031).empty());
  EXPECT_TRUE(convert::LookupEacc(0).empty());
  EXPECT_EQ(convert::EaccRows().size(), 15739u);
}

}  // namespace
}  // namespace marc
