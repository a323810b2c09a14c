// The compatibility decomposition of one character.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "decompose/decompose.h"
#include "python_oracle.h"

namespace marc {
namespace {

// Checks decompose::CompatibilityDecomposition in two ways. A hand-written table covers edges of
// its ranges, letters with plain forms of their own, and inputs that come back unchanged. The
// second test works out an expected text for each code point below U+10000 except the surrogates,
// from Python's mappings corrected by two exception lists, and compares it with the result. That
// test needs the interpreter the build found and is skipped without one.
struct Case {
  const char* name;
  std::string input;
  std::string want;
};

TEST(CompatibilityDecomposition, Table) {
  // The input is looked up as a whole, not walked character by character. The two subscript
  // parentheses together are six octets whose last four, 8D E2 82 8E, are no key, so both stay,
  // while each one alone is replaced. The row with a zero octet passes the length 3, because a
  // string built from the bare literal would end at that zero. Literals are split where a hex
  // digit follows an escape, since the escape would take the digit in.
  const Case kCases[] = {
      {"no-break space", "\xC2\xA0", " "},
      {"diaeresis", "\xC2\xA8", " \xCC\x88"},
      {"one half", "\xC2\xBD", "1\xE2\x81\x84" "2"},
      {"fi ligature", "\xEF\xAC\x81", "fi"},
      {"fullwidth A", "\xEF\xBC\xA1", "A"},
      {"ideographic space", "\xE3\x80\x80", " "},
      {"parenthesized one", "\xE2\x91\xB4", "(1)"},
      {"number ten full stop", "\xE2\x92\x91", "10."},
      {"superscript zero", "\xE2\x81\xB0", "0"},
      {"superscript plus", "\xE2\x81\xBA", "+"},
      {"subscript parentheses", "\xE2\x82\x8D\xE2\x82\x8E", "\xE2\x82\x8D\xE2\x82\x8E"},
      {"subscript left parenthesis", "\xE2\x82\x8D", "("},
      {"subscript right parenthesis", "\xE2\x82\x8E", ")"},
      {"rupee", "\xE2\x82\xA8", "Rs"},
      {"a right half ring", "\xE1\xBA\x9A", "a\xCA\xBE"},
      {"last row of the third range", "\xE3\x8B\xBE", "\xE3\x83\xB2"},
      {"first key of the fourth range", "\xE3\x8B\xBF", "\xE3\x8B\xBF"},
      {"one level deep: DZ caron", "\xC7\x84", "D\xC5\xBD"},
      {"one level deep: square apaato", "\xE3\x8C\x80", "\xE3\x82\xA2\xE3\x83\x91\xE3\x83\xBC\xE3\x83\x88"},
      {"one level deep: Tibetan", "\xE0\xBD\xB7", "\xE0\xBE\xB2\xE0\xBE\x81"},
      {"longest result",
       "\xEF\xB7\xBA",
       "\xD8\xB5\xD9\x84\xD9\x89 \xD8\xA7\xD9\x84\xD9\x84\xD9\x87 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x87 "
       "\xD9\x88\xD8\xB3\xD9\x84\xD9\x85"},
      {"en space", "\xE2\x80\x82", " "},
      {"hair space", "\xE2\x80\x8A", " "},
      {"Arabic ligature, isolated", "\xEF\xAF\xB6", "\xD8\xA6\xDB\x90"},
      {"Arabic ligature, final", "\xEF\xAF\xB8", "\xD8\xA6\xDB\x90"},
      {"halfwidth katakana", "\xEF\xBD\xB1", "\xE3\x82\xA2"},
      {"last row", "\xEF\xBF\xAE", "\xE2\x97\x8B"},
      // Letters Unicode does not decompose by compatibility.
      {"AE", "\xC3\x86", "AE"},
      {"O slash", "\xC3\x98", "O"},
      {"thorn capital", "\xC3\x9E", "TH"},
      {"eth gives capital D", "\xC3\xB0", "D"},
      {"d with stroke", "\xC4\x91", "d"},
      {"dotless i", "\xC4\xB1", "i"},
      {"oe", "\xC5\x93", "oe"},
      {"O horn without horn", "\xC6\xA0", "O"},
      {"u horn without horn", "\xC6\xB0", "u"},
      {"capital eth has no row", "\xC3\x90", "\xC3\x90"},
      // Characters without a row come back unchanged.
      {"A", "A", "A"},
      {"e acute", "\xC3\xA9", "\xC3\xA9"},
      {"compatibility ideograph", "\xEF\xA4\x80", "\xEF\xA4\x80"},
      {"added in Unicode 3.2", "\xE2\x81\x87", "\xE2\x81\x87"},
      {"empty", "", ""},
      // Mend: a character beyond U+FFFF comes back unchanged, no error.
      {"mathematical bold A", "\xF0\x9D\x90\x80", "\xF0\x9D\x90\x80"},
      {"longer text with a high last four", "x\xC3\xA9\xC3\xA9", "x\xC3\xA9\xC3\xA9"},
      // The key is the last four octets: zero octets in front do not count.
      {"zero octet and no-break space", std::string("\0\xC2\xA0", 3), " "},
      {"letter and no-break space", "a\xC2\xA0", "a\xC2\xA0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decompose::CompatibilityDecomposition(c.input), c.want);
  }
}

// Every character of the Basic Multilingual Plane against the decomposition
// mappings of Python's unicodedata.ucd_3_2_0, one level deep.
TEST(CompatibilityDecomposition, EveryCharacterAgainstPython) {
#ifndef MARC_PYTHON3
  GTEST_SKIP() << "no Python interpreter";
#else
  // Python gives a compatibility mapping as a tag followed by code points: for U+00BD the tag
  // fraction, then 0031 2044 0032. Without the tag and encoded, that prints as BD 31e2818432.
  // Canonical mappings carry no tag and are not printed, so e acute is expected back unchanged.
  const std::string script =
      "import unicodedata\n"
      "d = unicodedata.ucd_3_2_0\n"
      "for c in range(0x10000):\n"
      "  m = d.decomposition(chr(c))\n"
      "  if m.startswith('<'):\n"
      "    print('%X %s' % (c, ''.join(chr(int(p, 16)) for p in m.split()[1:]).encode().hex()))\n";
  const std::map<unsigned, std::string> tagged = marc::testing::RunPythonOracle(script);
  // The map is empty when the script gives nothing. Stopping here keeps that from being reported
  // as a mismatch for each tagged character.
  ASSERT_GT(tagged.size(), 2000u);

  // Tagged decompositions that Unicode 3.2 added, which have no row.
  auto added_in_3_2 = [](unsigned c) {
    return c == 0x03F4 || c == 0x03F5 || c == 0x2047 || c == 0x2057 || c == 0x205F ||
           c == 0x2071 || (c >= 0x213D && c <= 0x2140) || (c >= 0x2145 && c <= 0x2149) ||
           c == 0x2A0C || (c >= 0x2A74 && c <= 0x2A76) || c == 0x309F || c == 0x30FF ||
           (c >= 0x3251 && c <= 0x325F) || (c >= 0x32B1 && c <= 0x32BF) || c == 0xFDFC ||
           c == 0xFF5F || c == 0xFF60;
  };
  const std::map<unsigned, std::string> kLetters = {
      {0x00C6, "AE"}, {0x00D8, "O"},  {0x00DE, "TH"}, {0x00E6, "ae"}, {0x00F0, "D"},
      {0x00F8, "o"},  {0x00FE, "th"}, {0x0110, "D"},  {0x0111, "d"},  {0x0131, "i"},
      {0x0141, "L"},  {0x0142, "l"},  {0x0152, "OE"}, {0x0153, "oe"}, {0x01A0, "O"},
      {0x01A1, "o"},  {0x01AF, "U"},  {0x01B0, "u"}};
  int rows = 0;
  for (unsigned cp = 0; cp < 0x10000; ++cp) {
    // Surrogates are not characters, and Utf8Of would turn them into ill-formed octets.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string utf8 = marc::testing::Utf8Of(cp);
    std::string want = utf8;
    // The letters come first and so win over Python's mapping. A character found in neither map,
    // or listed in added_in_3_2, keeps its own octets as the expected text.
    if (const auto letter = kLetters.find(cp); letter != kLetters.end()) {
      want = letter->second;
    } else if (const auto t = tagged.find(cp); t != tagged.end() && !added_in_3_2(cp)) {
      want = t->second;
    }
    // Counted from the expected text, not from the result, so the total below also guards the
    // exception lists and Python's data against a silent change.
    if (want != utf8) ++rows;
    const std::string got = decompose::CompatibilityDecomposition(utf8);
    if (got != want) ADD_FAILURE() << "U+" << std::hex << cp;
  }
  EXPECT_EQ(rows, 2190);
#endif
}

}  // namespace
}  // namespace marc
