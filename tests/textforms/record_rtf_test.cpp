#include "textforms/record_rtf.h"

#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc::textforms {
namespace {

// Everything a document of size 10 holds before its body. RTF counts font sizes in half points,
// hence "\fs20", and the blank at the end closes that control word, so the body can start with any
// character.
constexpr const char* kDocument10 =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial "
    "Unicode MS;}}\\viewkind4\\uc1\\pard\\f0\\fs20 ";

TEST(Utf8TextToRecordRtf, WritesTheVocabulary) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  const Case kCases[] = {
      {"empty", "", ""},
      {"field with braces", "\x1F" "aCaf\xC3\xA9\x1F" "bx{y}",
       "\\u8225?aCaf\\u233?\\u8225?bx\\u123?y\\u125?"},
      {"backslash", "a\\b", "a\\u92?b"},
      {"above 32767 unsigned", "\xE9\xBE\x8D", "\\u40845?"},
      {"beyond U+FFFF as a surrogate pair", "\xF0\x9D\x84\x9E", "\\u55348?\\u56606?"},
      {"combining mark", "Cafe\xCC\x81", "Cafe\\u769?"},
      {"delimiter at the end", "x\x1F", "x\\u8225?"},
      {"a code that is a brace is escaped", "\x1F{x", "\\u8225?\\u123?x"},
      {"a code that is a letter is copied", "\x1F" "9x", "\\u8225?9x"},
      {"a code from 0x80 up is a character", "\x1F\xC3\xA9", "\\u8225?\\u233?"},
      {"control octet as it is", "a\x1E" "b", "a\x1E" "b"},
      {"stray continuation octet", "\xA9", "\\u169?"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8TextToRecordRtf(c.text), c.want);
  }
}

// The size is doubled and must then fit in 16 signed bits. 16383 gives 32766 and passes, 16384
// gives 32768 and overflows; on the other side -16384 gives exactly -32768, and -16385 goes beyond
// it.
TEST(OneFieldRtfDocument, WrapsTheBodyAtTheSize) {
  EXPECT_EQ(OneFieldRtfDocument("", 10), std::string(kDocument10) + "\\par}");
  EXPECT_EQ(OneFieldRtfDocument("x", 12),
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
            "Arial Unicode MS;}}\\viewkind4\\uc1\\pard\\f0\\fs24 x\\par}");
  EXPECT_NE(OneFieldRtfDocument("", 16383).find("\\fs32766 "), std::string::npos);
  EXPECT_NE(OneFieldRtfDocument("", -16384).find("\\fs-32768 "), std::string::npos);
  for (const int size : {16384, -16385}) {
    SCOPED_TRACE(size);
    // Caught by hand rather than with EXPECT_THROW, because the number and the message are checked
    // too.
    try {
      (void)OneFieldRtfDocument("", size);
      // Reached only when the call returns, so a missing error cannot pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const MarcError& e) {
      EXPECT_EQ(e.number(), kErrOverflow);
      EXPECT_STREQ(e.what(), "Overflow");
    }
  }
}

TEST(RecordRtfToText, CutsTheLineAndDecodesItsEscapes) {
  struct Case {
    const char* name;
    std::string rtf;
    int char_set;
    std::string want;
  };
  const Case kCases[] = {
      {"one-field document", std::string(kDocument10) + "\\u8225?aCaf\\u233?\\par}", 0,
       "\x1F" "aCaf\xC3\xA9"},
      {"braces closed by a blank", "\\u123 x\\u125 ", 0, "{x}"},
      {"braces closed by a stand-in", "\\u123?x\\u125?y", 0, "{x}y"},
      {"backslash", "\\u92?", 0, "\\"},
      {"escaped text is not read again", "\\u92?u233?", 0, "\\u233?"},
      {"negative counts from 65536", "\\u-24691?", 0, "\xE9\xBE\x8D"},
      {"surrogate pair", "\\u55348?\\u56606?", 0, "\xF0\x9D\x84\x9E"},
      {"surrogate pair written negative", "\\u-10188?\\u-8930?", 0, "\xF0\x9D\x84\x9E"},
      {"lone high surrogate", "\\u55348?x", 0, "\xEF\xBF\xBDx"},
      {"lone low surrogate", "\\u56606?", 0, "\xEF\xBF\xBD"},
      {"no structural octet from an escape", "\\u31?\\u30?\\u29?\\u0?\\'1f", 0,
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"the underline word is markup", "a\\ul b\\ulnone c", 0, "a\\ul b\\ulnone c"},
      {"u without a number is markup", "\\u?", 0, "\\u?"},
      {"escaped symbols", "\\\\ \\{\\}", 0, "\\ {}"},
      {"stand-in of another length", "\\uc2\\u233ab", 0, "\\uc2\xC3\xA9"},
      {"stand-in code-page escape", "\\u1488\\'e0x", 177, "\xD7\x90x"},
      {"groups and other markup stay", "{\\b x}", 0, "{\\b x}"},
      {"Arabic table", "\\'c7\\'C7\\'dc\\'81\\'ff", 178, "\xD8\xA7\xD8\xA7\xD9\x80\xD9\xBE\xDB\x92"},
      {"Arabic code page Latin letter", "\\'E0\\'e0", 178, "\xC3\xA0\xC3\xA0"},
      {"Hebrew", "\\'e0\\'c0\\'fa\\'d4", 177, "\xD7\x90\xD6\xB0\xD7\xAA\xD7\xB0"},
      {"Hebrew upper-case digits", "\\'E0", 177, "\xD7\x90"},
      {"Hebrew undefined octet reads as Latin-1", "\\'8e", 177, "\xC2\x8E"},
      {"Western", "\\'e9\\'80", 0, "\xC3\xA9\xE2\x82\xAC"},
      {"Western undefined octet reads as Latin-1", "\\'81", 0, "\xC2\x81"},
      {"code-page escape without digits stays", "\\'zz", 0, "\\'zz"},
      {"no \\fs: nothing cut at the front", "  ab \\par x", 0, "  ab "},
      {"\\fswiss is no \\fs", "{\\f0\\fswiss Arial;}\\pard x\\par}", 0, "{\\f0\\fswiss Arial;}\\pard x"},
      {"blanks trimmed after \\fs", "\\fs20   text  ", 0, "text"},
      {"markup after \\fs up to its blank", "\\f0\\fs20\\cf1 text\\par}", 0, "text"},
      {"\\fs ends where an escape begins", "\\fs20\\u8225?ab\\par", 0, "\x1F" "ab"},
      {"text runs up to \\par, not \\pard", "\\fs20 a\\pard b\\par c", 0, "a\\pard b"},
      {"\\par at the start", "\\fs20 \\par x", 0, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecordRtfToText(c.rtf, c.char_set, true), c.want);
  }
}

// With the last argument false the line is still cut out of its document, but its escapes are
// copied unread. That is why a number far out of range raises no error here.
TEST(RecordRtfToText, LeavesEscapesInAnEightBitSet) {
  EXPECT_EQ(RecordRtfToText(std::string(kDocument10) + "\\u8225?aCaf\\u233?\\par}", 0, false),
            "\\u8225?aCaf\\u233?");
  EXPECT_EQ(RecordRtfToText("\\u-99999?", 0, false), "\\u-99999?");
}

// Accepted numbers run from -32768 to 65535, signed and unsigned 16-bit values together. The rows
// stand just outside both limits or far beyond them, and the last line takes the two limits
// themselves: -32768 reads as 32768, U+8000.
TEST(RecordRtfToText, RaisesErrorFiveOutsideSixteenBits) {
  // The "?" or blank that ends the escape stands within 20 octets of its backslash.
  for (const char* rtf : {"\\u65536?", "\\u-32769?", "\\u99999999999?", "\\u+65536?", "\\u65536x and more",
                          "\\u12345678901234567?"}) {
    SCOPED_TRACE(rtf);
    try {
      (void)RecordRtfToText(rtf, 0, true);
      ADD_FAILURE() << "no error";
    } catch (const MarcError& e) {
      EXPECT_EQ(e.number(), kErrInvalidProcedureCall);
      EXPECT_STREQ(e.what(), "Invalid procedure call or argument");
    }
  }
  EXPECT_EQ(RecordRtfToText("\\u65535?\\u-32768?", 0, true), "\xEF\xBF\xBF\xE8\x80\x80");
}

// A "\u" whose number is no 16-bit unit and that no "?" or blank ends
// within 20 octets of its backslash is no escape: the backslash becomes "?"
// and the rest is text. A number that is a unit is read as an escape with
// its stand-in, as before.
TEST(RecordRtfToText, AnEscapeOutsideSixteenBitsWithNoEndNearIsText) {
  struct Case {
    const char* name;
    std::string rtf;
    std::string want;
  };
  const Case kCases[] = {
      {"twenty digits", "\\u12345678901234567890x", "?u12345678901234567890x"},
      {"negative, at the end", "\\u-99999", "?u-99999"},
      {"the end just out of reach", "\\u123456789012345678?", "?u123456789012345678?"},
      {"escapes after it are read", "\\u77777\\'e9\\'e9\\'e9x", "?u77777\xC3\xA9\xC3\xA9\xC3\xA9x"},
      {"inside a line", "\\fs20 a\\u99999b\\par", "a?u99999b"},
      {"a unit is read with its stand-in", "\\u233e", "\xC3\xA9"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecordRtfToText(c.rtf, 0, true), c.want);
  }
}

// The number of "\u" is an optional sign, plus or minus, and digits.
TEST(RecordRtfToText, TheNumberMayCarryAPlusSign) {
  EXPECT_EQ(RecordRtfToText("\\u+65?", 0, true), "A");
  // The blank that ends the second escape belongs to it and is consumed, so "A" and "y" stand
  // together.
  EXPECT_EQ(RecordRtfToText("\\u+233?x\\u+65 y", 0, true), "\xC3\xA9xAy");
  EXPECT_EQ(RecordRtfToText("\\u+8225?a", 0, true), "\x1F" "a");
  // A sign without digits is no number, so the whole stays as markup.
  EXPECT_EQ(RecordRtfToText("\\u+?", 0, true), "\\u+?");
}

TEST(RecordRtf, ReadsBackWhatItWrites) {
  const std::string texts[] = {
      "\x1F" "aCaf\xC3\xA9\x1F" "bx{y}\\z",
      "\x1F" "6880-01\x1F" "a\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xA7\xD9\x84",
      "\xF0\x9D\x84\x9E \xE9\xBE\x8D",
      "\x1F{\x1F}\x1F\\",
      "{\\u233?}",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string body = Utf8TextToRecordRtf(text);
    // The bare body has no "\fs" and no "\par", so this tests the decoding alone; the next line
    // adds the cutting.
    EXPECT_EQ(RecordRtfToText(body, 0, true), text);
    EXPECT_EQ(RecordRtfToText(OneFieldRtfDocument(body, 10), 0, true), text);
  }
}

// The delimiter is shown as the double dagger, so a double dagger of the
// text reads back as a delimiter.
TEST(RecordRtf, DoubleDaggerReadsBackAsTheDelimiter) {
  EXPECT_EQ(Utf8TextToRecordRtf("a\xE2\x80\xA1" "b"), "a\\u8225?b");
  EXPECT_EQ(RecordRtfToText("a\\u8225?b", 0, true), "a\x1F" "b");
}

class RecordRtfMembers : public ::testing::Test {
 protected:
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

// The wrapper is written even around an empty field. Without it the size is ignored: 30000 would
// double to 60000 and overflow if a document were asked for.
TEST_F(RecordRtfMembers, WriteAndReadInUtf8) {
  EXPECT_EQ(record_.TranslateMarc2RTF("", false, 10), "");
  EXPECT_EQ(record_.TranslateMarc2RTF("", true, 10), std::string(kDocument10) + "\\par}");
  EXPECT_EQ(record_.TranslateMarc2RTF("\x1F" "aCaf\xC3\xA9", true, 10),
            std::string(kDocument10) + "\\u8225?aCaf\\u233?\\par}");
  // No wrapper: the size is not looked at.
  EXPECT_EQ(record_.TranslateMarc2RTF("x", false, 30000), "x");
  EXPECT_EQ(record_.TranslateRTF2Marc(std::string(kDocument10) + "\\u8225?aCaf\\u233?\\par}", 0),
            "\x1F" "aCaf\xC3\xA9");
  // The character set reaches the code-page escapes: C7 is the Arabic alef under 178.
  EXPECT_EQ(record_.TranslateRTF2Marc("\\'c7", 178), "\xD8\xA7");
  EXPECT_EQ(record_.TranslateRTF2Marc("\\u12345678901234567890x", 0), "?u12345678901234567890x");
  EXPECT_EQ(record_.TranslateRTF2Marc("\\u+65?", 0), "A");
}

TEST_F(RecordRtfMembers, WriteInMarc8ConvertsToUtf8First) {
  record_.SetCharacterSetOut("M");
  // The combining acute follows its letter once converted.
  EXPECT_EQ(record_.TranslateMarc2RTF("Caf\xE2" "e", false, 10), "Cafe\\u769?");
  EXPECT_EQ(record_.TranslateMarc2RTF("\x1F" "aCaf\xE2" "e \xA5", true, 10),
            std::string(kDocument10) + "\\u8225?aCafe\\u769? \\u198?\\par}");
  // Greek symbols by their escape, Hebrew by its set.
  EXPECT_EQ(record_.TranslateMarc2RTF("\x1B" "ga\x1Bs", false, 10), "\\u945?");
  EXPECT_EQ(record_.TranslateMarc2RTF("\x1B(2`\x1B(B", false, 10), "\\u1488?");
}

TEST_F(RecordRtfMembers, ReadInMarc8LeavesTheEscapes) {
  record_.SetCharacterSetOut("M");
  EXPECT_EQ(record_.TranslateRTF2Marc(std::string(kDocument10) + "\\u8225?aCaf\\u233?\\par}", 0),
            "\\u8225?aCaf\\u233?");
}

}  // namespace
}  // namespace marc::textforms
