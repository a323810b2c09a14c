#include "reviewapp/case_fold.h"

#include <gtest/gtest.h>

#include <string>

namespace marc::reviewapp {
namespace {

TEST(AppendCaseFolded, FoldsEveryScriptWithCase) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case kCases[] = {
      {"", ""},
      {"Smith, JOHN 1900-", "smith, john 1900-"},
      {"DVO\xC5\x98\xC3\x81K", "dvo\xC5\x99\xC3\xA1k"},                  // DVOŘÁK
      {"\xC3\x80\xC3\x9E\xC3\x9F", "\xC3\xA0\xC3\xBE\xC3\x9F"},          // ÀÞß: ß has no simple upper case
      {"\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90",               // МОСКВА
       "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
      {"\xCE\xA3\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82",                       // Σοφος with final sigma
       "\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x83"},
      {"\xC5\xBF", "s"},                // long s
      {"\xE2\x84\xAA", "k"},            // Kelvin sign
      {"\xC4\xB0\xC4\xB1", "ii"},       // dotted capital I, dotless small i
      {"\xC2\xB5", "\xCE\xBC"},         // micro sign reads as Greek mu
      {"\xE2\x80\xA1" "a", "\xE2\x80\xA1" "a"},  // the delimiter has no case
      {"\xE5\xB7\x9D", "\xE5\xB7\x9D"},  // CJK
      {"\xF0\x9D\x90\x80", "\xF0\x9D\x90\x80"},  // beyond U+FFFF: unchanged
      {"A\xC3" "B\xFF", "a\xC3" "b\xFF"},  // octets that are no UTF-8 stay
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string folded = "=";
    AppendCaseFolded(c.text, folded);
    EXPECT_EQ(folded, std::string("=") + c.want);
  }
}

// The RTF reader folds 7-bit text by this rule alone.
TEST(FoldCase, SevenBitIsTheLowerCaseOfAToZ) {
  for (char32_t c = 0; c < 0x80; ++c) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_EQ(FoldCase(c), c >= 'A' && c <= 'Z' ? c + 0x20 : c);
  }
}

TEST(FoldCase, Characters) {
  EXPECT_EQ(FoldCase(0x0158), 0x0159u);   // Ř
  EXPECT_EQ(FoldCase(0x03C2), 0x03C3u);   // final sigma
  EXPECT_EQ(FoldCase(0x01C5), 0x01C6u);   // title-case Dž
  EXPECT_EQ(FoldCase(0x00DF), 0x00DFu);   // ß
  EXPECT_EQ(FoldCase(0x2021), 0x2021u);   // the delimiter
  EXPECT_EQ(FoldCase(0x1D400), 0x1D400u);  // beyond U+FFFF
}

}  // namespace
}  // namespace marc::reviewapp
