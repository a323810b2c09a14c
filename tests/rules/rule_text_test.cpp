#include "rules/rule_text.h"

#include <gtest/gtest.h>

#include "recordstore/comparison_8bit.h"
#include "rules_test_support.h"
#include "util/marc_error.h"

namespace marc::rules {
namespace {

using testing::Marc8Text;
using testing::Utf8Text;

// The rules' comparison form is the record store's, octet for octet: every
// ASCII octet alone and between letters, and texts with other characters.
TEST(Norm, SameAsTheRecordStoresComparisonForm) {
  std::vector<std::string> texts = {
      "", " ", "  Thesis (Ph. D.)--University of X, 1990.  ", "Universit\xC3\xA4t Z\xC3\xBCrich",
      "Ine\xCC\x81s", "a\x1F" "bc", "\xCE\xB1\xCE\xB2", "x\xE2\x80\x93y", "\xF0\x9D\x84\x9E",
      "\xC3", "a@b", "[1990]-?",
  };
  for (int c = 0; c < 128; ++c) {
    texts.push_back(std::string(1, static_cast<char>(c)));
    texts.push_back("A" + std::string(1, static_cast<char>(c)) + "b");
  }
  Utf8Text utf8;
  recordstore::CharPropsJudge judge_p('P');
  const recordstore::TextPath utf8_p{true, 'U', 'U', &judge_p};
  Marc8Text marc8;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Norm(utf8.path, text), recordstore::NormStringOnPath(utf8.path, text, true, "V"));
    EXPECT_EQ(Norm(utf8_p, text), recordstore::NormStringOnPath(utf8_p, text, true, "V"));
    EXPECT_EQ(Norm(marc8.path, text), recordstore::NormStringOnPath(marc8.path, text, true, "V"));
  }
}

// The front of the form: the whole form when it is no longer than asked
// for, else more than asked for and the front of the whole form; the blank
// a cut leaves at its end goes.
TEST(NormFront, FrontOfTheComparisonForm) {
  struct Case {
    std::string text;
    std::size_t count;
    std::string want;
  };
  std::string marks;
  for (int i = 0; i < 300; ++i) marks += "\xCC\x81";
  const Case kCases[] = {
      {"ab  cd ef", 100, "AB CD EF"},
      {"ab  cd ef", 1, "AB"},
      {"ab  cd ef", 2, "AB C"},
      {"ab  cd ef", 5, "AB CD E"},
      {"  ab", 1, "AB"},
      {"Ine\xCC\x81s Ine\xCC\x81s", 3, "INES"},
      {"a" + marks + "bcd", 2, "ABCD"},
      {"", 0, ""},
  };
  Utf8Text utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text + "|" + std::to_string(c.count));
    EXPECT_EQ(NormFront(utf8.path, c.text, c.count), c.want);
  }
  // An 8-bit text: fronts twice as long each time until the form holds
  // enough; combining marks (0xE2) give nothing. Over 32,767 octets the
  // text is refused as Norm refuses it.
  Marc8Text marc8;
  EXPECT_EQ(NormFront(marc8.path, "ab  cd ef", 1), "AB CD EF");
  EXPECT_EQ(NormFront(marc8.path, "ab  cd ef" + std::string(30000, 'x'), 2), "AB CD EF" + std::string(11, 'X'));
  EXPECT_EQ(NormFront(marc8.path, std::string(100, '\xE2') + "abc" + std::string(30000, 'x'), 2),
            "ABC" + std::string(57, 'X'));
  EXPECT_THROW(NormFront(marc8.path, std::string(40000, 'a'), 1), MarcError);
}

TEST(LeadingValue, DigitsAndBlanks) {
  EXPECT_EQ(LeadingValue("20TH"), 20);
  EXPECT_EQ(LeadingValue("  1 9 9 0x"), 1990);
  EXPECT_EQ(LeadingValue("X1"), 0);
  EXPECT_EQ(LeadingValue(""), 0);
  EXPECT_EQ(LeadingValue("99999999999999999999"), kLargestValue);
}

TEST(TrimInPlace, BlanksAtBothEndsOnly) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case kCases[] = {
      {"", ""}, {"   ", ""}, {"a", "a"}, {"  a b  ", "a b"}, {"a  ", "a"}, {"  a", "a"}, {"\ta ", "\ta"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    TrimInPlace(text);
    EXPECT_EQ(text, c.want);
  }
}

TEST(LastOfZeroFilled, Widths) {
  EXPECT_EQ(LastOfZeroFilled("7", 4), "0007");
  EXPECT_EQ(LastOfZeroFilled("12345", 4), "2345");
  EXPECT_EQ(LastOfZeroFilled("-1", 4), "00-1");
}

TEST(FindNoCase, AsciiLettersOnly) {
  EXPECT_EQ(FindNoCase("xx--University", "--university"), 2u);
  EXPECT_EQ(RFindNoCase("june JUNE", "June"), 5u);
  EXPECT_EQ(FindNoCase("\xC3\xA4", "\xC3\x84"), std::string_view::npos);
  EXPECT_TRUE(StartsWithNoCase("THESIS (mba), brind", "Thesis (MBA), Brind"));
  EXPECT_EQ(AsciiUpper("a\xC3\xA4z"), "A\xC3\xA4Z");
}

}  // namespace
}  // namespace marc::rules
