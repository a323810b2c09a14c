/*
 * Tests how Utf8CharClass holds one character and converts between its UTF-8 octets, UTF-16
 * octets, hexadecimal digits and numeric key. The setters accept different input forms, and
 * expect_held reads the result back through all the getters to show that the forms agree. The
 * static conversions are tested separately with tables that include cut-short, overlong and
 * out-of-range input, since most of it yields a defined result and not an error. Two cases do
 * raise MarcError: a key outside four octets and an overlong text given to Hex2Char.
 */
#include "charobject/Utf8CharClass.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/marc_error.h"

namespace marc {
namespace {

using namespace std::string_literals;

// Octets as upper-case hexadecimal, so that failures print readably.
std::string hex(std::string_view octets) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : octets) {
    // Without the cast, an octet above 7F could be negative and the shift would index before the
    // table. C3 gives digits 12 and 3, hence "C3".
    const auto o = static_cast<unsigned char>(c);
    out += kDigits[o >> 4];
    out += kDigits[o & 0x0F];
  }
  return out;
}

TEST(Utf8CharClass, NewObjectHoldsNothing) {
  const Utf8CharClass ch;
  EXPECT_EQ(ch.Utf8Char(), "");
  EXPECT_EQ(ch.UcsChar(), "");
  EXPECT_EQ(ch.UcsHex(), "");
  EXPECT_EQ(ch.Utf8CharHex(), "");
  EXPECT_EQ(ch.Utf8CharAsc(), 0);
  EXPECT_EQ(ch.Utf8CharOctets(""), 0);
  EXPECT_FALSE(ch.Utf8CharNonRoman());
}

// The expected state of an object after a setter, in the forms its getters return.
struct Held {
  std::string utf8;
  std::string ucs_hex;
  // Needs 64 bits: a four-octet key such as F09D849E does not fit a signed 32-bit integer.
  std::int64_t key;
  // The count announced by the lead octet, which can exceed the octets held: a lone E2 counts as
  // 3.
  int octets;
};

void expect_held(const Utf8CharClass& ch, const Held& want) {
  EXPECT_EQ(hex(ch.Utf8Char()), hex(want.utf8));
  EXPECT_EQ(ch.Utf8CharHex(), hex(want.utf8));
  EXPECT_EQ(ch.UcsHex(), want.ucs_hex);
  // The raw UTF-16 octets and the hexadecimal text must describe the same value, so one expected
  // string checks both.
  EXPECT_EQ(hex(ch.UcsChar()), want.ucs_hex);
  EXPECT_EQ(ch.Utf8CharAsc(), want.key);
  EXPECT_EQ(ch.Utf8CharOctets(""), want.octets);
}

TEST(SetUtf8Char, HoldsTheFirstCharacterInEveryForm) {
  struct Case { std::string input; Held want; };
  // For the pair row, U+1D11E less 10000 is D11E; its upper ten bits, 34, give D834 and its lower
  // ten, 11E, give DD1E. In the row E2 82 only two octets are present, so they decode as a
  // two-octet form: (02 << 6) | 02 = 82.
  const Case kCases[] = {
      {"Abc", {"A", "0041", 0x41, 1}},
      {"\xC3\xA9z\xC3\xA9", {"\xC3\xA9", "00E9", 0xC3A9, 2}},
      {"\xEF\xBC\xBA", {"\xEF\xBC\xBA", "FF3A", 0xEFBCBA, 3}},
      {"\xF0\x9D\x84\x9E!", {"\xF0\x9D\x84\x9E", "D834DD1E", 0xF09D849E, 4}},
      {"\xF4\x8F\xBF\xBF", {"\xF4\x8F\xBF\xBF", "DBFFDFFF", 0xF48FBFBF, 4}},
      {"\0A"s, {"\0"s, "0000", 0, 1}},
      {"\x7F", {"\x7F", "007F", 0x7F, 1}},
      {"\xE2", {"\xE2", "00E2", 0xE2, 3}},                   // cut short: held as far as it goes
      {"\xC3", {"\xC3", "00C3", 0xC3, 2}},
      {"\xE2\x82", {"\xE2\x82", "0082", 0xE282, 3}},
      {"\x85\x85", {"\x85", "0085", 0x85, 1}},               // a lone continuation octet is one character
      {"\xFF\x80\x80\x80\x80", {"\xFF\x80\x80\x80", "DAC0DC00", 0xFF808080, 4}},
      {"\xF0\x80\x80\x80", {"\xF0\x80\x80\x80", "DBC0DC00", 0xF0808080, 4}},  // overlong: still two surrogates
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex(c.input));
    Utf8CharClass ch;
    ch.SetUtf8Char(c.input);
    expect_held(ch, c.want);
  }
}

TEST(SetUtf8Char, EmptyTextKeepsTheOctetCount) {
  Utf8CharClass ch;
  ch.SetUtf8Char("\xC3\xA9");
  ch.SetUtf8Char("");
  // The text forms and the key are cleared, but the count 2 from the previous character remains. A
  // caller cannot use the count to detect an empty object.
  expect_held(ch, {"", "", 0, 2});
  ch.SetUtf8Char("A");
  EXPECT_EQ(ch.Utf8CharOctets(""), 1);
}

TEST(Utf8CharOctets, LeadOctetAloneDecides) {
  struct Case { std::string text; int want; };
  // The rows mark the borders: 00 to BF count as 1, C0 to DF as 2, E0 to EF as 3 and F0 upward as
  // 4. Following octets are not examined, so C3 before a plain A still counts as 2.
  const Case kCases[] = {
      {"A", 1}, {"\0"s, 1}, {"\x7F", 1}, {"\x80", 1}, {"\xBF", 1}, {"\xC0", 2}, {"\xDF", 2},
      {"\xE0", 3}, {"\xEF", 3}, {"\xF0", 4}, {"\xF7", 4}, {"\xFF", 4}, {"\xC3" "A", 2}, {"A\xC3\xA9", 1},
  };
  Utf8CharClass ch;
  ch.SetUtf8Char("\xE2\x82\xAC");
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex(c.text));
    EXPECT_EQ(ch.Utf8CharOctets(c.text), c.want);
  }
  EXPECT_EQ(ch.Utf8CharOctets(""), 3);
  EXPECT_EQ(ch.Utf8Char(), "\xE2\x82\xAC");  // an argument does not change the held character
}

TEST(SetUcsChar, TakesTwoOrFourOctets) {
  struct Case { std::string input; Held want; };
  // Two octets are one big-endian code unit, and four are a surrogate pair. Literals with zero
  // octets need the s suffix, or the text would end at the first zero.
  const Case kCases[] = {
      {"\x00\xE9"s, {"\xC3\xA9", "00E9", 0xC3A9, 2}},
      {"\x00\x41"s, {"A", "0041", 0x41, 1}},
      {"\xD8\x34\xDD\x1E", {"\xF0\x9D\x84\x9E", "D834DD1E", 0xF09D849E, 4}},
      {"\xD8\x00"s, {"\xED\xA0\x80", "D800", 0xEDA080, 3}},                    // a lone surrogate is not checked
      {"\x00\x41\x00\x42\x00\x43"s, {"A", "0041", 0x41, 1}},                   // more than four: first two
      {"\x00\x00"s, {"\0"s, "0000", 0, 1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex(c.input));
    Utf8CharClass ch;
    ch.SetUcsChar(c.input);
    expect_held(ch, c.want);
  }
}

TEST(SetUcsChar, OneOrThreeOctetsKeepTheOldValue) {
  for (const std::string& odd : {"A"s, "\x00\x41\x42"s}) {
    SCOPED_TRACE(hex(odd));
    Utf8CharClass ch;
    ch.SetUcsChar("\x00\xE9"s);
    // An unusable length is ignored without an error, so the value set just before must still be
    // there.
    ch.SetUcsChar(odd);
    expect_held(ch, {"\xC3\xA9", "00E9", 0xC3A9, 2});
  }
}

TEST(SetUcsChar, EmptyTextEmptiesEveryForm) {
  Utf8CharClass ch;
  ch.SetUcsChar("\x00\xE9"s);
  ch.SetUcsChar("");
  expect_held(ch, {"", "", 0, 2});
}

TEST(SetUcsHex, HoldsTheCodePoint) {
  struct Case { const char* input; Held want; };
  // Input may be lower case or short, but UcsHex reads back in upper case with at least four
  // digits: e9 becomes 00E9. A code point above FFFF reads back as a surrogate pair.
  const Case kCases[] = {
      {"D834DD1E", {"\xF0\x9D\x84\x9E", "D834DD1E", 0xF09D849E, 4}},
      {"00E9", {"\xC3\xA9", "00E9", 0xC3A9, 2}},
      {"e9", {"\xC3\xA9", "00E9", 0xC3A9, 2}},
      {"1F600", {"\xF0\x9F\x98\x80", "D83DDE00", 0xF09F9880, 4}},
      {"", {"", "", 0, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    Utf8CharClass ch;
    ch.SetUcsHex(c.input);
    expect_held(ch, c.want);
  }
}

TEST(SetUtf8CharAsc, HoldsTheFirstCharacterOfTheKeysOctets) {
  struct Case { std::int64_t value; Held want; };
  // The key is split into octets from the highest non-zero one, and only the first character is
  // kept. 41C3 becomes 41 C3 and holds just A. E20041 keeps all three octets because E2 announces
  // three, and decodes to (2 << 12) | (0 << 6) | 1 = 2001.
  const Case kCases[] = {
      {0xC3A9, {"\xC3\xA9", "00E9", 0xC3A9, 2}},
      {0x41C3, {"A", "0041", 0x41, 1}},
      {0, {"\0"s, "0000", 0, 1}},
      {0x41, {"A", "0041", 0x41, 1}},
      {0xFF, {"\xFF", "00FF", 0xFF, 4}},
      {0x100, {"\x01", "0001", 0x01, 1}},
      {0xEFBCBA, {"\xEF\xBC\xBA", "FF3A", 0xEFBCBA, 3}},
      {0x10041, {"\x01", "0001", 0x01, 1}},                   // 01 00 41: the zero octet is written
      {0xE20041, {"\xE2\x00\x41"s, "2001", 0xE20041, 3}},
      {0xF09D849E, {"\xF0\x9D\x84\x9E", "D834DD1E", 0xF09D849E, 4}},
      {0xFFFFFFFF, {"\xFF\xFF\xFF\xFF", "DBBFDFFF", 0xFFFFFFFF, 4}},
      {0x1000000, {"\x01", "0001", 0x01, 1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    Utf8CharClass ch;
    ch.SetUtf8CharAsc(c.value);
    expect_held(ch, c.want);
  }
}

TEST(SetUtf8CharAsc, AcceptsEveryKeyItsGetterGives) {
  Utf8CharClass ch;
  for (const char* text : {"A", "\xC3\xA9", "\xEF\xBC\xBA", "\xF0\x9D\x84\x9E", "\xF4\x8F\xBF\xBF"}) {
    SCOPED_TRACE(hex(text));
    ch.SetUtf8Char(text);
    const std::int64_t key = ch.Utf8CharAsc();
    // Replaces the held character, so that the comparison below succeeds only if the key really
    // restores it.
    ch.SetUtf8Char("z");
    ch.SetUtf8CharAsc(key);
    EXPECT_EQ(ch.Utf8Char(), text);
    EXPECT_EQ(ch.Utf8CharAsc(), key);
  }
}

TEST(SetUtf8CharAsc, RefusesKeysOutsideFourOctets) {
  // Tests just outside both ends of the range 0 to FFFFFFFF, and the most negative value.
  for (const std::int64_t value : {std::int64_t{-1}, std::int64_t{0x100000000}, std::int64_t{INT64_MIN}}) {
    SCOPED_TRACE(value);
    Utf8CharClass ch;
    ch.SetUtf8Char("\xC3\xA9");
    try {
      ch.SetUtf8CharAsc(value);
      ADD_FAILURE() << "no error";
    } catch (const MarcError& e) {
      EXPECT_EQ(e.number(), 380);
      EXPECT_STREQ(e.what(), "Invalid value for Utf8CharAsc property");
    }
    // The refusal happens before anything is changed: all forms still describe the earlier
    // character.
    expect_held(ch, {"\xC3\xA9", "00E9", 0xC3A9, 2});
  }
}

TEST(Ucs2Utf8, ByLengthOfTheUcsOctets) {
  struct Case { std::string ucs; std::string want; };
  // The rows on either side of 7F/80 and 7FF/800 fix where the result grows by an octet. For 00 41
  // 00 42, the pair arithmetic gives 10000 + (41 << 10) + 42 = 20442, which encodes as F0 A0 91
  // 82.
  const Case kCases[] = {
      {"", ""},
      {"\x00\x00"s, "\0"s},
      {"\x00\x7F"s, "\x7F"},
      {"\x00\x80"s, "\xC2\x80"},
      {"\x07\xFF", "\xDF\xBF"},
      {"\x08\x00"s, "\xE0\xA0\x80"},
      {"\xFF\x3A", "\xEF\xBC\xBA"},
      {"\xFF\xFF", "\xEF\xBF\xBF"},
      {"\xD8\x00"s, "\xED\xA0\x80"},
      {"\xD8\x34\xDD\x1E", "\xF0\x9D\x84\x9E"},
      {"\xD8\x00\xDC\x00"s, "\xF0\x90\x80\x80"},
      {"\xDB\xFF\xDF\xFF", "\xF4\x8F\xBF\xBF"},
      {"\x00\x41\x00\x42"s, "\xF0\xA0\x91\x82"},  // any four octets are read as a pair
      {"A", "A"},                                  // other lengths: first two octets unchanged
      {"ABC", "AB"},
      {"ABCDEF", "AB"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex(c.ucs));
    EXPECT_EQ(hex(Utf8CharClass::Ucs2Utf8(c.ucs)), hex(c.want));
  }
}

TEST(Utf82Ucs, ByLengthOfTheUtf8Octets) {
  struct Case { std::string utf8; std::string want; };
  // The length of the text picks the decoding, not the lead octet. AB is therefore read as a
  // two-octet form: (01 << 6) | 02 = 42. In the overlong row, 0 less 10000 is negative; ten bits
  // of it, 3C0, give the high half DBC0.
  const Case kCases[] = {
      {"", ""},
      {"A", "\x00\x41"s},
      {"\xC3\xA9", "\x00\xE9"s},
      {"\xDF\xBF", "\x07\xFF"},
      {"\xEF\xBC\xBA", "\xFF\x3A"},
      {"\xF0\x9D\x84\x9E", "\xD8\x34\xDD\x1E"},
      {"\xF4\x8F\xBF\xBF", "\xDB\xFF\xDF\xFF"},
      {"AB", "\x00\x42"s},                  // marker bits are not checked
      {"\xF0\x80\x80\x80", "\xDB\xC0\xDC\x00"s},
      {"ABCDE", "A"},                       // five or more: the first octet alone
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex(c.utf8));
    EXPECT_EQ(hex(Utf8CharClass::Utf82Ucs(c.utf8)), hex(c.want));
  }
}

TEST(Utf8Asc, LastFourOctetsAsOneNumber) {
  struct Case { std::string utf8; std::int64_t want; };
  // Octets are joined with the first one highest. With five octets the leading 41 drops out,
  // leaving C3A9E280.
  const Case kCases[] = {
      {"", 0},
      {"A", 0x41},
      {"\xC3\xA0", 0xC3A0},
      {"\xEF\xBC\xBA", 0xEFBCBA},
      {"\xF0\x9D\x84\x9E", 0xF09D849E},
      {"\xFF\xFF\xFF\xFF", 0xFFFFFFFF},
      {"\x41\xC3\xA9\xE2\x80", 0xC3A9E280},
      {std::string(32767, 'A'), 0x41414141},
      {std::string(32768, 'A'), 0},         // too long to count: 0
  };
  for (const auto& c : kCases) {
    // Long texts are traced by size, since their hexadecimal form would fill the failure message.
    SCOPED_TRACE(c.utf8.size() > 8 ? std::to_string(c.utf8.size()) + " octets" : hex(c.utf8));
    EXPECT_EQ(Utf8CharClass::Utf8Asc(c.utf8), c.want);
  }
}

TEST(UcsHex2Utf8, ReadsDigitsAsACodePoint) {
  struct Case { const char* digits; std::string want; };
  // Short input acts as if padded with zeros on the left, so 41G is read as 04 and 1G; the second
  // pair stops at G and gives 1, hence U+0401, or D0 81.
  const Case kCases[] = {
      {"", ""},
      {"0098", "\xC2\x98"},
      {"e9", "\xC3\xA9"},
      {"E9", "\xC3\xA9"},
      {"7", "\x07"},
      {"3A9", "\xCE\xA9"},
      {"00E9", "\xC3\xA9"},
      {"0000", "\0"s},
      {"FE20", "\xEF\xB8\xA0"},
      {"D800", "\xED\xA0\x80"},
      {"D834DD1E", "\xF0\x9D\x84\x9E"},
      {"d834dd1e", "\xF0\x9D\x84\x9E"},
      // Five and six digits are a code point up to U+10FFFF.
      {"1F600", "\xF0\x9F\x98\x80"},
      {"01F600", "\xF0\x9F\x98\x80"},
      {"000E9", "\xC3\xA9"},
      {"10000", "\xF0\x90\x80\x80"},
      {"10FFFF", "\xF4\x8F\xBF\xBF"},
      // Beyond U+10FFFF, and other lengths: the first four digits.
      {"110000", "\xE1\x84\x80"},
      {"FFFFFF", "\xEF\xBF\xBF"},
      {"1234567", "\xE1\x88\xB4"},
      {"0041004200", "\x41"},
      // A pair is read up to its first non-digit.
      {"41G", "\xD0\x81"},
      {"zz", "\0"s},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(hex(Utf8CharClass::UcsHex2Utf8(c.digits)), hex(c.want));
  }
}

TEST(UcsNumericToUtf8, EncodesEveryCodePoint) {
  struct Case { int value; std::string want; };
  // For values outside the code space the low 16 bits count: 110041 gives 0041, and INT_MIN,
  // 80000000, gives 0000.
  const Case kCases[] = {
      {0, "\0"s},
      {0x41, "A"},
      {0xE9, "\xC3\xA9"},
      {0x3A9, "\xCE\xA9"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      // Outside the code space: the last four hexadecimal digits.
      {-1, "\xEF\xBF\xBF"},
      {0x110041, "A"},
      {INT_MAX, "\xEF\xBF\xBF"},
      {INT_MIN, "\0"s},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(hex(Utf8CharClass::UcsNumericToUtf8(c.value)), hex(c.want));
  }
}

TEST(Char2Hex, FirstOctetAsTwoDigits) {
  struct Case { std::string text; const char* want; };
  const Case kCases[] = {
      {"", ""}, {"\x0A", "0A"}, {"\0"s, "00"}, {"A", "41"}, {"\xFF\x00"s, "FF"}, {"\xC3\xA9", "C3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex(c.text));
    EXPECT_EQ(Utf8CharClass::Char2Hex(c.text), c.want);
  }
}

TEST(Hex2Char, LastTwoDigitsAsOneOctet) {
  struct Case { const char* digits; std::string want; };
  // Digits are taken from the right, so 1FF loses its 1 and C3A9 yields only A9.
  const Case kCases[] = {
      {"", ""},
      {"7", "\x07"},
      {"00", "\0"s},
      {"41", "A"},
      {"1FF", "\xFF"},
      {"C3A9", "\xA9"},
      {"ff", "\xFF"},  // lower-case letters are digits
      {"e9", "\xE9"},
      {"a0", "\xA0"},
      {"Ab", "\xAB"},
      {"G1", "\xF1"},  // any other character reads as F
      {"XY", "\xFF"},
      {"1 ", "\x1F"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(hex(Utf8CharClass::Hex2Char(c.digits)), hex(c.want));
  }
}

TEST(Hex2Char, RefusesTextsLongerThan32767) {
  // The longest text accepted still gives its last two digits, 11; one more character raises error
  // 6.
  EXPECT_EQ(Utf8CharClass::Hex2Char(std::string(32767, '1')), "\x11");
  try {
    Utf8CharClass::Hex2Char(std::string(32768, '1'));
    ADD_FAILURE() << "no error";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), 6);
  }
}

TEST(Utf8CharFindFirstOctet, FindsTheLeadOctet) {
  struct Case { std::string text; int position; int want; };
  // Positions count from 1. The search steps back over continuation octets, so position 3 in 61 C3
  // A9 leads to the C3 at 2. Zero acts as 1 for non-empty text, a negative position comes back
  // unchanged, and empty text gives 0.
  const Case kCases[] = {
      {"a\xC3\xA9", 3, 2},
      {"a\xC3\xA9", 2, 2},
      {"a\xC3\xA9", 9, 2},  // past the end: from the last octet
      {"a\xC3\xA9", 1, 1},
      {"a\xC3\xA9", 0, 1},
      {"a\xC3\xA9", -5, -5},
      {"", 3, 0},
      {"", -5, 0},
      {"\xE2\x82\xAC", 3, 1},
      {"ab", 2, 2},
      {"\x85\x85\x85", 3, 1},  // continuation octets only: the first position
      {"\xF0\x9D\x84\x9E" "b", 4, 1},
      {"\xF0\x9D\x84\x9E" "b", 5, 5},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex(c.text) + " at " + std::to_string(c.position));
    EXPECT_EQ(Utf8CharClass::Utf8CharFindFirstOctet(c.text, c.position), c.want);
  }
}

TEST(Utf8CharNonRoman, FromGreekUpExceptSuperscriptsAndHalfMarks) {
  struct Case { std::string utf8; bool want; };
  // The rows sit on both sides of each border: true starts at U+0370, with U+2070 to U+209F and
  // U+FE20 to U+FE23 excepted.
  const Case kCases[] = {
      {"", false},
      {"A", false},
      {"\xCD\xAF", false},          // U+036F
      {"\xCD\xB0", true},           // U+0370
      {"\xE2\x81\xAF", true},       // U+206F
      {"\xE2\x81\xB0", false},      // U+2070
      {"\xE2\x82\x9F", false},      // U+209F
      {"\xE2\x82\xA0", true},       // U+20A0
      {"\xEF\xB8\x9F", true},       // U+FE1F
      {"\xEF\xB8\xA0", false},      // U+FE20
      {"\xEF\xB8\xA3", false},      // U+FE23
      {"\xEF\xB8\xA4", true},       // U+FE24
      {"\xF0\x9D\x84\x9E", true},   // U+1D11E
  };
  Utf8CharClass ch;
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex(c.utf8));
    // The same object is reused, so the answer must follow the newly held character each time.
    ch.SetUtf8Char(c.utf8);
    EXPECT_EQ(ch.Utf8CharNonRoman(), c.want);
  }
}

}  // namespace
}  // namespace marc
