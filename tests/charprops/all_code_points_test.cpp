#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charprops/char_properties.h"
#include "charprops_test_support.h"

// Every code point of the Basic Multilingual Plane through every property,
// checked against the ages of the Unicode Character Database (DerivedAge.txt
// of Debian's unicode-data), an independent source for what Unicode 3.0 had.
namespace marc::charprops {
namespace {

using testing::key_of;
using testing::name_of;
using testing::utf8_of;

constexpr char kDerivedAgePath[] = "/usr/share/unicode/DerivedAge.txt";

// The code points that Unicode 3.0 or an earlier version assigned, up to U+FFFF.
std::vector<bool> read_unicode_3_0_repertoire() {
  std::vector<bool> assigned(0x10000, false);
  std::ifstream in(kDerivedAgePath);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    const auto semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    std::string range = line.substr(0, semicolon);
    std::istringstream age(line.substr(semicolon + 1));
    int major = 0;
    int minor = 0;
    char dot = 0;
    age >> major >> dot >> minor;
    if (major > 3 || (major == 3 && minor > 0)) continue;
    const auto dots = range.find("..");
    const unsigned long first = std::stoul(range.substr(0, dots), nullptr, 16);
    const unsigned long last =
        dots == std::string::npos ? first : std::stoul(range.substr(dots + 2), nullptr, 16);
    for (unsigned long c = first; c <= last && c < 0x10000; ++c) assigned[c] = true;
  }
  return assigned;
}

class AllCodePoints : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::ifstream(kDerivedAgePath)) GTEST_SKIP() << kDerivedAgePath << " missing (unicode-data)";
    in_3_0_ = read_unicode_3_0_repertoire();
    ASSERT_TRUE(in_3_0_[0x0041] && in_3_0_[0x20AC] && !in_3_0_[0x0220] && in_3_0_[0x20AF] && !in_3_0_[0x20B0]);
  }

  static std::string_view category(char32_t c) { return general_category(key_of(utf8_of(c))); }
  static std::string lower(char32_t c) { return lower_case_form(key_of(utf8_of(c)), utf8_of(c)); }
  static std::string upper(char32_t c) { return upper_case_form(key_of(utf8_of(c)), utf8_of(c)); }
  static std::string norm(std::string_view utf8, std::string_view scheme) {
    const auto key = key_of(utf8);
    return normalized_form(general_category(key), key, utf8, scheme, scheme);
  }

  // The code point of a text that is exactly one character below U+10000, or -1.
  static std::int64_t code_point_of(const std::string& utf8) {
    std::int64_t c = 0;
    for (char octet : utf8) c = c * 256 + static_cast<unsigned char>(octet);
    const std::int64_t cp = utf8.size() == 1   ? c
                            : utf8.size() == 2 ? ((c >> 8) & 0x1F) << 6 | (c & 0x3F)
                            : utf8.size() == 3
                                ? ((c >> 16) & 0x0F) << 12 | ((c >> 8) & 0x3F) << 6 | (c & 0x3F)
                                : -1;
    if (cp < 0 || cp > 0xFFFF || utf8_of(static_cast<char32_t>(cp)) != utf8) return -1;
    return cp;
  }

  std::vector<bool> in_3_0_;
};

// Unicode 3.0 characters that, by our rules, have no category: the two
// noncharacters, and the object and replacement characters.
const std::set<char32_t> kWithoutCategory = {0xFFFC, 0xFFFD, 0xFFFE, 0xFFFF};
// Later characters that take part in the rows as if they were 3.0 characters.
bool counts_as_3_0(char32_t c) { return c == 0x0BE6 || (c >= 0xFA2E && c <= 0xFA6A); }

TEST_F(AllCodePoints, LaterCharactersHaveACategoryOnlyInsideARangeRow) {
  // A later code point gives a category only when a range row of that category
  // spans it: the nearest 3.0 characters on both sides then have it too.
  auto is_entry = [this](char32_t c) {
    return (in_3_0_[c] && !kWithoutCategory.contains(c) && !(c >= 0xFDD0 && c <= 0xFDEF)) ||
           counts_as_3_0(c);
  };
  int later_with_category = 0;
  for (char32_t c = 0; c < 0x10000; ++c) {
    const auto got = category(c);
    if (is_entry(c)) {
      EXPECT_NE(got, "") << name_of(c);
      continue;
    }
    if (got.empty()) continue;
    ++later_with_category;
    EXPECT_NE(got, "ZZ") << name_of(c);
    char32_t before = c;
    while (before > 0 && !is_entry(before)) --before;
    char32_t after = c;
    while (after < 0xFFFF && !is_entry(after)) ++after;
    EXPECT_EQ(category(before), got) << name_of(c) << " after " << name_of(before);
    EXPECT_EQ(category(after), got) << name_of(c) << " before " << name_of(after);
  }
  // The ideographs U+4DB6-U+4DFF and U+9FA6-U+9FFF alone are 164 of them.
  EXPECT_GT(later_with_category, 164);
  for (char32_t c : kWithoutCategory) EXPECT_EQ(category(c), "") << name_of(c);
}

TEST_F(AllCodePoints, CaseFormsStayWithinUnicode30AndRoundTrip) {
  // Mappings that lead away from a pair: a title-case letter, a compatibility
  // sign, or a letter whose other case maps back to another letter.
  const std::set<char32_t> kLowerOneWay = {0x0130, 0x01C5, 0x01C8, 0x01CB,
                                           0x01F2, 0x2126, 0x212A, 0x212B};
  const std::set<char32_t> kUpperOneWay = {0x00B5, 0x0131, 0x017F, 0x01C5, 0x01C8, 0x01CB,
                                           0x01F2, 0x0345, 0x03C2, 0x03D0, 0x03D1, 0x03D5,
                                           0x03D6, 0x03F0, 0x03F1, 0x03F2, 0x1E9B, 0x1FBE};
  int lowered = 0;
  int uppered = 0;
  for (char32_t c = 0; c < 0x10000; ++c) {
    const std::string self = utf8_of(c);
    const std::string lo = lower(c);
    const std::string up = upper(c);
    if (!in_3_0_[c]) {
      EXPECT_EQ(lo, self) << name_of(c);
      EXPECT_EQ(up, self) << name_of(c);
      continue;
    }
    if (lo != self) {
      ++lowered;
      const auto d = code_point_of(lo);
      ASSERT_GE(d, 0) << name_of(c);
      EXPECT_TRUE(in_3_0_[static_cast<std::size_t>(d)]) << name_of(c);
      if (!kLowerOneWay.contains(c))
        EXPECT_EQ(upper(static_cast<char32_t>(d)), self) << name_of(c) << " round trip";
      else
        EXPECT_NE(upper(static_cast<char32_t>(d)), self) << name_of(c) << " is listed one-way";
    }
    if (up != self) {
      ++uppered;
      const auto d = code_point_of(up);
      ASSERT_GE(d, 0) << name_of(c);
      EXPECT_TRUE(in_3_0_[static_cast<std::size_t>(d)]) << name_of(c);
      if (!kUpperOneWay.contains(c))
        EXPECT_EQ(lower(static_cast<char32_t>(d)), self) << name_of(c) << " round trip";
      else
        EXPECT_NE(lower(static_cast<char32_t>(d)), self) << name_of(c) << " is listed one-way";
    }
  }
  EXPECT_EQ(lowered, 696);
  EXPECT_EQ(uppered, 706);
}

TEST_F(AllCodePoints, NormalizedFormsAreFixedPoints) {
  // Normalizing the characters of a normalized form again changes nothing, and
  // a character without a category is dropped. Two small Cyrillic letters go to
  // their own capital, which itself goes on to its base letter: U+047D gives
  // U+047C (which gives U+0460), U+04C2 gives U+04C1 (which gives U+0416).
  const std::set<char32_t> kSmallGoesToAnotherCapital = {0x047D, 0x04C2};
  for (const char* scheme : {"V", "P"}) {
    for (char32_t c = 0; c < 0x10000; ++c) {
      const std::string self = utf8_of(c);
      const std::string form = norm(self, scheme);
      if (category(c).empty()) {
        EXPECT_EQ(form, "") << name_of(c);
        continue;
      }
      if (form == self || form.empty()) continue;
      if (static_cast<unsigned char>(form[0]) < 0x80) {
        for (char octet : form) {
          const std::string one(1, octet);
          EXPECT_TRUE(octet >= ' ' && octet < 0x7F) << name_of(c);
          EXPECT_EQ(norm(one, scheme), one) << name_of(c) << " gives " << form;
        }
      } else {
        EXPECT_GE(code_point_of(form), 0) << name_of(c) << " gives more than one character";
        if (kSmallGoesToAnotherCapital.contains(c)) continue;
        EXPECT_EQ(norm(form, scheme), form) << name_of(c);
      }
    }
  }
}

TEST_F(AllCodePoints, EveryDecimalDigitHasItsValue) {
  std::array<int, 10> count_by_value{};
  int digits = 0;
  for (char32_t c = 0; c < 0x10000; ++c) {
    const auto key = key_of(utf8_of(c));
    const auto cat = category(c);
    const int value = digit_value(cat, key);
    if (cat != "Nd") {
      EXPECT_EQ(value, 0) << name_of(c);
      continue;
    }
    ++digits;
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 9);
    ++count_by_value[static_cast<std::size_t>(value)];
  }
  // Nineteen scripts, Ethiopic without a zero.
  EXPECT_EQ(digits, 189);
  EXPECT_EQ(count_by_value[0], 18);
  for (int v = 1; v <= 9; ++v) EXPECT_EQ(count_by_value[static_cast<std::size_t>(v)], 19) << v;
}

}  // namespace
}  // namespace marc::charprops
