/*
 * Checks how text is reduced to the form used for comparing it: capitals, single blanks, and no
 * marks or brackets. One table of eight-bit cases runs through both the direct call and the path
 * call, so the two must agree. Another table tests the single-octet maps alone, where a result can
 * still be an intermediate octet. UTF-8 text takes the same path call, but its outcome rests on
 * the judge held by the path.
 */
#include "recordstore/comparison_8bit.h"

#include <gtest/gtest.h>

#include <string>

#include "recordstore/fake_judge.h"
#include "util/marc_error.h"

namespace marc::recordstore {
namespace {

using testing::EightBitPath;
using testing::FakeJudge;
using testing::Utf8Path;

struct FormCase {
  const char* name;
  // Selects the octet rules: under 'V' 0xC3 gives 3, under 'L' 0xE9 gives E.
  char set;
  std::string text;
  bool trim;
  std::string want;
};

TEST(NormString8Bit, ComparisonFormsOfEightBitText) {
  // Literals are split after a hex escape because C++ would read a following hex digit, such as
  // the b in "\x1F" "bx", as part of it. For " . . " the stops turn into blanks and the run
  // shrinks to one, which only trimming removes.
  const FormCase kCases[] = {
      {"empty", 'M', "", true, ""},
      {"blanks and stops trimmed", 'M', " . . ", true, ""},
      {"blanks and stops untrimmed", 'M', " . . ", false, " "},
      {"delimiter and code become one blank", 'M', "a\x1F" "bx", true, "A X"},
      {"capital thorn", 'M', "\xA4", true, "TH"},
      {"small thorn", 'M', "\xB4", true, "TH"},
      {"small ae and oe", 'M', "\xB5\xB6", true, "AEOE"},
      {"mark before its letter", 'M', "\xE2" "e", true, "E"},
      {"degree sign", 'M', "\xC0", true, "L"},
      {"script l", 'M', "\xC1", true, "L"},
      {"musical flat stays", 'M', "B\xA9", true, "B\xA9"},
      {"apostrophe dropped", 'M', "O'Brien", true, "OBRIEN"},
      {"punctuation to blanks", 'M', "Smith, John,", true, "SMITH JOHN"},
      {"kept signs", 'M', "C# & C++", true, "C# & C++"},
      {"brackets dropped", 'M', "[sic]", true, "SIC"},
      {"control octet dropped", 'M', "a\x05" "b", true, "AB"},
      {"greek zone", 'M', "\x1Bg" "a\x1Bs", true, "A"},
      {"greek zone beta gamma", 'M', "\x1Bg" "bcx\x1Bs" "d", true, "BGD"},
      {"final octet of a three-octet escape", 'M', "\x1B(Bx", true, "BX"},
      {"two-octet escape", 'M', "\x1B" "b2", true, "2"},
      {"escape as the last octet", 'M', "x\x1B", true, "X"},
      {"delimiter ends a greek zone", 'M', "\x1Bg" "ab\x1F" "cz", true, "AB Z"},
      {"same rules in O", 'O', "a\x1F" "bx", true, "A X"},
      {"variant superscript three", 'V', "\xC3", true, "3"},
      {"variant subscript five", 'V', "\xD5", true, "5"},
      {"variant script l", 'V', "\xA0", true, "L"},
      {"variant alpha", 'V', "\xAF", true, "A"},
      {"variant small l with stroke", 'V', "\xB1", true, "L"},
      {"variant after an escape", 'V', "ab\x1B(3cd", true, "AB3CD"},
      {"variant keeps control octets as blanks", 'V', "a\x05" "b", true, "A B"},
      {"variant opening brace", 'V', "a\x87" "b", true, "A B"},
      {"code page 1252 accents", 'L', "Caf\xE9", true, "CAFE"},
      {"code page 1252 sharp s", 'L', "Stra\xDF" "e", true, "STRASSE"},
      {"code page 1252 yes", 'L', " True ", true, "TRUE"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormString8Bit(c.text, c.set, c.trim), c.want);
    // EightBitPath holds a null judge, so this route must reach the same result from the set
    // letter alone.
    EXPECT_EQ(NormStringOnPath(EightBitPath(c.set), c.text, c.trim, "V"), c.want);
  }
}

TEST(NormString8Bit, TextBeyondSixteenBitPositionsOverflows) {
  // 32767 is the highest signed 16-bit value, so this is the longest text accepted; one more octet
  // raises error 6.
  EXPECT_NO_THROW(NormString8Bit(std::string(32767, 'a'), 'M', true));
  try {
    NormString8Bit(std::string(32768, 'a'), 'M', true);
    FAIL() << "no error";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), 6);
  }
}

TEST(NormMaps, SingleOctets) {
  struct Case {
    // Returns a string because one octet may yield nothing or two letters, as 0xA6 does with OE.
    std::string (*map)(unsigned char);
    unsigned char octet;
    std::string want;
  };
  // NormMapMarc8 takes 0xBD to 0xAD, which NormMapFinal takes to U. NormMapFinal blanks 'a' but
  // keeps 'A', so letters must be capitals before reaching it.
  const Case kCases[] = {
      {NormMapVariantV, 'a', "A"},      {NormMapVariantV, 0x05, "\x05"}, {NormMapVariantV, '^', ""},
      {NormMapVariantV, 0x90, "\xC0"},  {NormMapVariantV, 0x94, "\xC4"}, {NormMapVariantV, 0xB8, "I"},
      {NormMapVariantV, 0xC9, "9"},     {NormMapVariantV, 0xDB, "\xCB"}, {NormMapVariantV, 0xDE, ""},
      {NormMapVariantV, 0xBC, "\xAC"},  {NormMapVariantV, 0xFF, ""},     {NormMapMarc8, 0x05, ""},
      {NormMapMarc8, '~', ""},          {NormMapMarc8, 0xA0, ""},        {NormMapMarc8, 0xA6, "OE"},
      {NormMapMarc8, 0xBD, "\xAD"},     {NormMapMarc8, 0xC4, "\xC4"},    {NormMapMarc8, 0xC7, ""},
      {NormMapMarc8, 0xAB, ""},         {NormMapFinal, 'A', "A"},        {NormMapFinal, 'a', " "},
      {NormMapFinal, 0xAD, "U"},        {NormMapFinal, 0xBA, "D"},       {NormMapFinal, 0xBF, "G"},
      {NormMapFinal, 0xB9, " "},        {NormMapFinal, 0xCC, " "},       {NormMapFinal, 0xC3, ""},
      {NormMapFinal, '|', ""},          {NormMapFinal, '~', ""},         {NormMapFinal, 0xE5, ""},
      {NormMapFinal, '{', " "},         {NormMapFinal, '"', " "},        {NormMapFinal, 0xAE, ""},
      {NormMapCp1252, 0xC6, "AE"},      {NormMapCp1252, 0x9C, "OE"},     {NormMapCp1252, 0xD7, " "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.octet));
    EXPECT_EQ(c.map(c.octet), c.want);
  }
}

TEST(NormStringOnPath, Utf8TextGoesThroughTheCharacterJudge) {
  FakeJudge judge;
  const TextPath path = Utf8Path(judge);
  // Only the delimiter goes here; the code stays as a letter, unlike in eight-bit text, where both
  // become one blank.
  EXPECT_EQ(NormStringOnPath(path, "\x1F" "aSmith", true, "V"), "ASMITH");
  EXPECT_EQ(NormStringOnPath(path, "Caf\xC3\xA9  au lait.", true, "V"), "CAFE AU LAIT");
  EXPECT_EQ(NormStringOnPath(path, " x ", false, "V"), " X ");
  EXPECT_EQ(NormStringOnPath(path, "a@b", true, "P"), "A@B");
  // The delimiter follows the judge's own scheme, not the argument: it now survives although "V"
  // is still passed.
  judge.object_scheme = "P";
  EXPECT_EQ(NormStringOnPath(path, "\x1F" "aSmith", true, "V"), "\x1F" "ASMITH");
}

}  // namespace
}  // namespace marc::recordstore
