/*
 * Checks text helpers that take items off a delimited list, turn octets into hex digits and back,
 * and bring OCLC numbers into a chosen shape. The cases sit in tables of input and expected
 * output, with separate tests for what a table shows badly: loops, one string passed twice, and a
 * full round trip. The hex and OCLC functions share a limit of 32767 characters of input, past
 * which they throw a MarcError.
 */
#include "util/text_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/marc_error.h"

namespace marc {
namespace {

// The call changes both strings: head receives what stands before the first delimiter and text
// keeps what follows it. Without a match head takes everything and text becomes empty, so "x;" and
// "x" give the same result. In "a,b, c" the comma at index 1 has no blank after it, so the split
// comes at index 3.
TEST(SplitAtDelimiter, TakesOneItemOffTheFront) {
  struct Case { const char* text; const char* delimiter; const char* head; const char* rest; };
  const Case kCases[] = {
      {"a;b;c", ";", "a", "b;c"},
      {"abc", ";", "abc", ""},
      {";x", ";", "", "x"},
      {"x;", ";", "x", ""},
      {"", ";", "", ""},
      {"one, two, three", ", ", "one", "two, three"},  // a two-character delimiter goes whole
      {"a,b, c", ", ", "a,b", "c"},
      {"aXbxc", "x", "aXb", "c"},                       // exact, case-sensitive
      {"abc", "", "abc", ""},                           // empty delimiter: not found
      {"", "", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " at '" + c.delimiter + "'");
    std::string text = c.text;
    // A leftover value shows whether head is really overwritten when the item is empty, as for
    // ";x".
    std::string head = "old";
    SplitAtDelimiter(text, head, c.delimiter);
    EXPECT_EQ(head, c.head);
    EXPECT_EQ(text, c.rest);
  }
}

TEST(SplitAtDelimiter, LoopOverAListEndsEvenWithAnEmptyDelimiter) {
  std::string text = "x@y.org;z@w.org";
  std::string head;
  std::vector<std::string> items;
  while (!text.empty()) {
    SplitAtDelimiter(text, head, ";");
    items.push_back(head);
  }
  EXPECT_EQ(items, (std::vector<std::string>{"x@y.org", "z@w.org"}));

  text = "abc";
  int calls = 0;
  // The count bounds the loop, so a call that left text unchanged would fail the test instead of
  // hanging it.
  while (!text.empty() && calls < 3) {
    SplitAtDelimiter(text, head, "");
    ++calls;
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(head, "abc");
}

// With one string in both roles the head has to be stored last. Were the rest stored last, "a;b"
// would end as "b" and "abc" as an empty string.
TEST(SplitAtDelimiter, OneStringForTextAndHeadEndsAsTheHead) {
  std::string s = "a;b";
  SplitAtDelimiter(s, s, ";");
  EXPECT_EQ(s, "a");
  s = "abc";
  SplitAtDelimiter(s, s, ";");
  EXPECT_EQ(s, "abc");
}

TEST(HexPairsToText, ReadsPairsUpToTheirFirstNonDigit) {
  // Both fields are strings and not pointers because expected results can hold zero octets, which
  // would end a C string early.
  struct Case { std::string hex; std::string want; };
  // Two characters make one octet, and a last one without a partner stands alone: "41424" gives
  // 41, 42 and 04. Within a pair reading stops at the first character that is no hex digit, so
  // "4G" is 4 and "G4" is 0, and the next pair is read afresh. The literal "\x00" "A" is split
  // because the escape would otherwise take in the A as a third digit.
  const Case kCases[] = {
      {"", ""},
      {"00E9", std::string("\x00\xE9", 2)},
      {"F", "\x0F"},
      {"41424", std::string("AB\x04")},
      {"c3a9", "\xC3\xA9"},                   // lower-case digits count
      {"C3a9", "\xC3\xA9"},
      {"4G", "\x04"},                         // stops at G
      {"G4", std::string("\x00", 1)},         // begins with a non-digit: 0
      {"zz41", std::string("\x00" "A", 2)},
      {" 4", std::string("\x00", 1)},
      {"FF", "\xFF"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(HexPairsToText(c.hex), c.want);
  }
}

// Octets from 80 up must be treated as unsigned. Where char is signed, "\x80" is negative and
// could otherwise widen to more than two digits.
TEST(TextToHex, TwoUpperCaseDigitsPerOctet) {
  struct Case { std::string text; const char* want; };
  const Case kCases[] = {
      {"", ""},
      {"\xC3\xA9", "C3A9"},
      {std::string("\x00\x01\x7F\x80\xFF", 5), "00017F80FF"},
      {"Az", "417A"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(TextToHex(c.text), c.want);
  }
}

TEST(TextToHex, RoundTripsThroughHexPairsToText) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(HexPairsToText(TextToHex(all)), all);
}

// The limit counts input, not output: 32767 characters may give 65534 digits. Read as hex, the
// same length makes 16383 pairs and one single digit, hence 16384 octets. The OCLC call returns
// its text unchanged because it holds no digits.
TEST(HexText, LongerThan32767IsAnOverflow) {
  const std::string longest(32767, 'A');
  EXPECT_EQ(TextToHex(longest).size(), 65534u);
  EXPECT_EQ(HexPairsToText(longest).size(), 16384u);
  EXPECT_EQ(NormalizeOclcNumber(longest, true, true, true), longest);

  const std::string too_long(32768, 'A');
  // The unary plus turns each lambda into a plain function pointer, which gives the list the
  // single element type it needs.
  for (auto call : {+[](const std::string& s) { (void)TextToHex(s); },
                    +[](const std::string& s) { (void)HexPairsToText(s); },
                    +[](const std::string& s) { (void)NormalizeOclcNumber(s, true, true, true); }}) {
    try {
      call(too_long);
      ADD_FAILURE() << "no error";
    } catch (const MarcError& e) {
      EXPECT_EQ(e.number(), kErrOverflow);
      EXPECT_STREQ(e.what(), "Overflow");
    }
  }
}

struct OclcCase {
  const char* name;
  const char* number;
  // These are passed to NormalizeOclcNumber in this order: pad with zeros, put ocm, ocn or on in
  // front, put "(OCoLC)" in front.
  bool leading_zeroes, alphabetic_prefix, ocolc_prefix;
  const char* want;
};

class NormalizeOclcNumberTest : public testing::TestWithParam<OclcCase> {};

TEST_P(NormalizeOclcNumberTest, Gives) {
  const auto& c = GetParam();
  EXPECT_EQ(NormalizeOclcNumber(c.number, c.leading_zeroes, c.alphabetic_prefix, c.ocolc_prefix),
            c.want);
}

// Leading zeros are dropped before the digits are counted: up to 8 take "ocm", 9 take "ocn", 10 or
// more take "on". Padding fills to 8, so 12345 becomes 00012345 and nine digits stay as they are.
// The text before the first ")" decides whether the number is handled: OCLC, OCoLC or nothing
// there is accepted, while "(DLC)123" comes back unchanged. So does input with no digit other than
// zero, whatever the flags say.
const OclcCase kOclcCases[] = {
    {"AllFlags", "(OCoLC)ocm00012345", true, true, true, "(OCoLC)ocm00012345"},
    {"NoLeadingZeroes", "(OCoLC)ocm00012345", false, true, true, "(OCoLC)ocm12345"},
    {"OcolcPrefixOnly", "(OCoLC)ocm00012345", false, false, true, "(OCoLC)12345"},
    {"NoFlags", "(OCoLC)ocm00012345", false, false, false, "12345"},
    {"PaddedWithoutAlphabeticPrefix", "(OCoLC)12345", true, false, false, "00012345"},
    {"NineDigits", "ocn123456789", true, true, true, "(OCoLC)ocn123456789"},
    {"TenDigits", "on1234567890", true, true, true, "(OCoLC)on1234567890"},
    {"EightDigitsLargest", "99999999", false, true, false, "ocm99999999"},
    {"NineDigitsSmallest", "100000000", false, true, false, "ocn100000000"},
    {"NineDigitsLargest", "999999999", true, true, false, "ocn999999999"},
    {"TenDigitsSmallest", "1000000000", true, true, false, "on1000000000"},
    {"NinePaddedNotPadded", "123456789", true, false, true, "(OCoLC)123456789"},
    // Far beyond any machine integer: kept as digits.
    {"TwentyFiveDigits", "(OCoLC)1234567890123456789012345", true, true, true,
     "(OCoLC)on1234567890123456789012345"},
    {"LeadingZerosOfALongNumber", "000000000001234567890", false, true, false, "on1234567890"},
    {"OtherAgency", "(DLC)123", true, true, true, "(DLC)123"},
    {"NoDigits", "abc", true, true, true, "abc"},
    {"OnlyZeros", "0000", true, true, true, "0000"},
    {"ParenthesisFirst", ")0042", true, true, true, "(OCoLC)ocm00000042"},
    {"PrefixOclcAnyCase", "(oclc)42", true, true, true, "(OCoLC)ocm00000042"},
    {"PrefixOcolcWithText", "x(OCOLC )7", false, false, false, "7"},
    {"PrefixWithoutOpeningParenthesis", "OCoLC)7", false, true, false, "ocm7"},
    {"NothingAfterPrefix", "(OCoLC)", true, true, true, "(OCoLC)"},
    {"OnlyZerosAfterPrefix", "(OCoLC)000", true, true, true, "(OCoLC)000"},
    {"DigitsScattered", "(OCoLC) 12-34 5", true, true, true, "(OCoLC)ocm00012345"},
    {"OnlyTheFirstParenthesisCounts", "(OCoLC)1)2", false, false, false, "12"},
    {"Empty", "", true, true, true, ""},
};

INSTANTIATE_TEST_SUITE_P(All, NormalizeOclcNumberTest, testing::ValuesIn(kOclcCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace marc
