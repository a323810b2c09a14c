/*
 * Checks the octet-level conversions under the character codec: numeric keys to octets, code
 * points to UTF-8 and UTF-16BE and back, and the readers that judge whether octets are well-formed
 * UTF-8. Most tests walk a table of named cases and put the case into the failure message with
 * SCOPED_TRACE. Two go further: one runs through all Unicode scalar values and compares the result
 * with iconv, the other moves characters and broken sequences through texts of growing length. The
 * tests share no state, so they may run in any order.
 */
#include "charobject/char_codec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>

namespace marc::charobject {
namespace {

using namespace std::string_literals;

// Key 0 still gives one octet, a NUL, not an empty string. Above that the highest non-zero octet
// comes first, and zero octets below it stay: 0x10041 gives 01 00 41.
TEST(KeyToOctets, HighOctetFirstWithoutLeadingZeros) {
  struct Case { std::uint32_t key; std::string want; };
  // The s suffix is needed where the expected octets contain a NUL. Without it the string would be
  // built from a C string and end there, so "\x01\x00" would hold one octet instead of two.
  const Case kCases[] = {
      {0, "\0"s},
      {0x41, "A"},
      {0xFF, "\xFF"},
      {0x100, "\x01\x00"s},
      {0xC3A9, "\xC3\xA9"},
      {0x10041, "\x01\x00\x41"s},
      {0xE20000, "\xE2\x00\x00"s},
      {0x1000000, "\x01\x00\x00\x00"s},
      {0xF09D849E, "\xF0\x9D\x84\x9E"},
      {0xFFFFFFFF, "\xFF\xFF\xFF\xFF"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(key_to_octets(c.key), c.want);
  }
}

// Converts a whole buffer with glibc's iconv, our independent oracle.
std::string iconv_convert(const char* to, const char* from, const std::string& input) {
  // iconv_open takes the target set first and the source set second, the same order as this
  // function's parameters.
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string in = input;
  // From UTF-16BE to UTF-8 the text grows at most from two octets to three, and a surrogate pair
  // stays at four, so twice the input leaves room to convert in a single call.
  std::string out(input.size() * 2 + 16, '\0');
  // iconv moves these pointers forward and counts the lengths down as it works, which is why it
  // gets a writable copy of the input and separate counters.
  char* in_ptr = in.data();
  char* out_ptr = out.data();
  std::size_t in_left = in.size();
  std::size_t out_left = out.size();
  const std::size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  EXPECT_NE(rc, static_cast<std::size_t>(-1));
  // out_left is the room iconv did not use; cutting it off leaves just the converted octets.
  out.resize(out.size() - out_left);
  return out;
}

// Every scalar value: our UCS and UTF-8 forms against iconv's UTF-16BE and
// UTF-8, and each converter undoes the other.
TEST(UcsAndUtf8, AgreeWithIconvForEveryScalarValue) {
  // Both forms of all characters are gathered into two long strings, so that iconv is opened and
  // run once instead of for each code point.
  std::string ucs_all;
  std::string utf8_all;
  std::size_t mismatches = 0;
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates are not scalar values and have no UTF-8 form. Skipping these 2,048 leaves
    // 1,112,064 values to check.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string ucs;
    if (cp < 0x10000) {
      ucs = {static_cast<char>(cp >> 8), static_cast<char>(cp & 0xFF)};
    } else {
      // Above U+FFFF the expected form is a surrogate pair. For U+1D11E, v is 0xD11E; its upper
      // bits give 0xD800 + 0x34 = 0xD834 and its low ten bits 0xDC00 + 0x11E = 0xDD1E.
      const std::uint32_t v = cp - 0x10000;
      const std::uint32_t high = 0xD800 + (v >> 10), low = 0xDC00 + (v & 0x3FF);
      ucs = {static_cast<char>(high >> 8), static_cast<char>(high & 0xFF), static_cast<char>(low >> 8),
             static_cast<char>(low & 0xFF)};
    }
    const std::string utf8 = ucs_to_utf8(ucs);
    // Differences are counted, not reported one by one, since a general error would otherwise
    // print over a million messages.
    if (utf8_to_ucs(utf8) != ucs || code_point_to_utf8(cp) != utf8) ++mismatches;
    ucs_all += ucs;
    utf8_all += utf8;
  }
  EXPECT_EQ(mismatches, 0U);
  // EXPECT_TRUE on the comparison keeps a failure short; EXPECT_EQ would try to print both
  // strings, which are megabytes long.
  EXPECT_TRUE(iconv_convert("UTF-8", "UTF-16BE", ucs_all) == utf8_all);
}

}  // namespace
}  // namespace marc::charobject

namespace marc::charobject {
namespace {

TEST(ReadUtf8, TakesWellFormedSequencesOnly) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t at;
    char32_t code_point;
    std::size_t length;  // 0: no well-formed character there
  };
  const Case kCases[] = {
      {"ASCII", "a", 0, U'a', 1},
      {"NUL", std::string(1, '\0'), 0, U'\0', 1},
      {"two octets", "\xC3\xA9", 0, 0xE9, 2},
      {"three octets", "x\xE2\x80\xA1", 1, 0x2021, 3},
      {"four octets", "\xF0\x9D\x84\x9E", 0, 0x1D11E, 4},
      {"last code point", "\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0, 0},
      {"stray continuation", "\xA9", 0, 0, 0},
      {"overlong two octets", "\xC1\x9F", 0, 0, 0},
      {"overlong three octets", "\xE0\x97\x90", 0, 0, 0},
      {"surrogate", "\xED\xA0\x80", 0, 0, 0},
      {"cut short", "\xE2\x80", 0, 0, 0},
      {"broken by ASCII", "\xD9<", 0, 0, 0},
      {"lead F8", "\xF8\x88\x80\x80\x80", 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Utf8Character got = read_utf8(c.text, c.at);
    EXPECT_EQ(got.length, c.length);
    // Where no character is found only the length 0 is fixed. The code point 0 in those rows is a
    // filler and is not compared.
    if (c.length != 0) {
      EXPECT_EQ(got.code_point, c.code_point);
    }
  }
}

TEST(Utf8Form, EveryCharacterMustBeAWellFormedSequence) {
  constexpr Utf8Form kAscii = Utf8Form::kAscii;
  constexpr Utf8Form kWell = Utf8Form::kWellFormed;
  constexpr Utf8Form kIll = Utf8Form::kIllFormed;
  struct Case {
    const char* name;
    std::string text;
    Utf8Form want;
  };
  // One bad sequence makes the whole text ill-formed, however many good ones come before it. In
  // the MARC-8 row, E8 announces three octets but an ASCII letter follows. That literal is split
  // because "a" is a hexadecimal digit and would otherwise be read as part of the escape.
  const Case kCases[] = {
      {"empty", "", kAscii},
      {"ASCII with controls", "abc\x1B\x1E\x1D\x7F", kAscii},
      {"NUL", std::string(1, '\0'), kAscii},
      {"two octets", "M\xC3\xA4kel\xC3\xA4", kWell},
      {"three octets", "\xE4\xB8\xAD", kWell},
      {"four octets", "\xF0\x9D\x84\x9E", kWell},
      {"last code point", "\xF4\x8F\xBF\xBF", kWell},
      {"MARC-8 mark before its letter", "M\xE8" "akel\xE8" "a", kIll},
      {"lead octet C1", "\xC1\x9F", kIll},
      {"overlong two octets", "\xC0\xAF", kIll},
      {"overlong three octets", "\xE0\x80\xAF", kIll},
      {"overlong four octets", "\xF0\x80\x80\xAF", kIll},
      {"surrogate", "\xED\xA0\x80", kIll},
      {"past U+10FFFF", "\xF4\x90\x80\x80", kIll},
      {"lead F5", "\xF5\x80\x80\x80", kIll},
      {"stray continuation", "a\xA9", kIll},
      {"cut short at the end", "Caf\xC3", kIll},
      {"cut short before a terminator", "\xE2\x80\x1E", kIll},
      {"well-formed but for the last octet", "M\xC3\xA4kel\xC3\xA4\xBE", kIll},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8_form(c.text), c.want);
  }
}

// A character, and octets that begin none, at every place of texts long
// enough for each way the walk passes over ASCII (sixty-four, sixteen and
// eight octets at a time, and one by one), and two characters far apart.
TEST(Utf8Form, FindsEachOctetAboveAsciiWhereverItStands) {
  // Lengths up to 150 cover two blocks of sixty-four and every remainder after a block: 150 is 128
  // + 16 + 6.
  for (std::size_t length = 0; length <= 150; ++length) {
    const std::string ascii(length, 'a');
    // ASSERT ends the test at the first failure; the loops visit 11,476 places, and one fault
    // could fail at thousands of them.
    ASSERT_EQ(utf8_form(ascii), Utf8Form::kAscii) << length;
    for (std::size_t at = 0; at <= length; ++at) {
      std::string with = ascii;
      with.insert(at, "\xF0\x9D\x84\x9E");
      ASSERT_EQ(utf8_form(with), Utf8Form::kWellFormed) << length << " " << at;
      // A second place, before or after the character.
      const std::size_t second = length - at > at ? length - at + 4 : length - at;
      // The second place mirrors the first, and the 4 added steps over the character already
      // inserted, so that it is never split. With length 10 and at 3, the mirror 7 becomes 11;
      // with at 7 it is 3, before the character.
      std::string two = with;
      two.insert(second, "\xC3\xA4");
      ASSERT_EQ(utf8_form(two), Utf8Form::kWellFormed) << length << " " << at;
      two = with;
      // C3 needs a continuation octet, but here it meets an "a", the F0 of the other character or
      // the end of the text.
      two.insert(second, "\xC3");
      ASSERT_EQ(utf8_form(two), Utf8Form::kIllFormed) << length << " " << at;
      with = ascii;
      with.insert(at, "\xE2\x80");
      ASSERT_EQ(utf8_form(with), Utf8Form::kIllFormed) << length << " " << at;
      with = ascii;
      with.insert(at, "\x80");
      ASSERT_EQ(utf8_form(with), Utf8Form::kIllFormed) << length << " " << at;
    }
  }
}

// A subfield code is held as one octet, so when the code is a longer UTF-8 character its remaining
// octets stand at the start of the text. The result says how many belong to the code: E2 followed
// by 82 AC gives 2. It is 0 when code and text together form no well-formed character, and also
// when the code is not exactly one octet.
TEST(SubfieldCodeTail, TheOctetsThatCompleteACodesCharacter) {
  struct Case {
    const char* name;
    std::string code;
    std::string text;
    std::size_t want;
  };
  const Case kCases[] = {
      {"ASCII code", "a", "\xB7 x", 0},
      {"two octets", "\xCE", "\xB7 x", 1},
      {"two octets, nothing after", "\xCE", "\xB7", 1},
      {"three octets", "\xE2", "\x82\xACuro", 2},
      {"four octets", "\xF0", "\x9D\x84\x9E clef", 3},
      {"text that does not complete it", "\xCE", "x", 0},
      {"text cut short", "\xE2", "\x82", 0},
      {"empty text", "\xCE", "", 0},
      {"surrogate", "\xED", "\xA0\x80", 0},
      {"overlong", "\xC1", "\x9F", 0},
      {"a continuation octet as the code", "\xB7", "\xB7", 0},
      {"empty code", "", "\xB7", 0},
      {"code of two octets", "\xCE\xB7", "\xB7", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(subfield_code_tail(c.code, c.text), c.want);
  }
}

}  // namespace
}  // namespace marc::charobject
