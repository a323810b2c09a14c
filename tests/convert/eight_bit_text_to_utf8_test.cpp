// A text held in an 8-bit set to UTF-8 octet by octet, as the XML forms take
// the texts of such a record.

#include <gtest/gtest.h>

#include <string>

#include "convert/convert_internal.h"
#include "support/test_support.h"

namespace marc {
namespace {

// The record's list of UTF-8 marks: the Latin ones in the order of MARC-8 E0
// to FB and FE, with their classes.
const convert::MarkClasses& Classes() {
  static const convert::MarkClasses classes(
      "\xCC\x89" "230\xCC\x80" "230\xCC\x81" "230\xCC\x82" "230\xCC\x83" "230\xCC\x84" "230\xCC\x86"
      "230\xCC\x87" "230\xCC\x88" "230\xCC\x8C" "230\xCC\x8A" "230\xEF\xB8\xA0" "230\xEF\xB8\xA1"
      "230\xCC\x95" "232\xCC\x8B" "230\xCC\x90" "230\xCC\xA7" "202\xCC\xA8" "202\xCC\xA3" "220\xCC\xA4"
      "220\xCC\xA5" "220\xCC\xB3" "220\xCC\xB2" "220\xCC\xA6" "220\xCC\x9C" "220\xCC\xAE" "220\xEF\xB8\xA2"
      "220\xEF\xB8\xA3" "220\xCC\x93" "230");
  return classes;
}

std::string Translate(const char* letter, std::string text, bool* changed_out = nullptr) {
  convert::PendingMarks pending;
  const convert::Marc8Reading reading{letter, Classes(), pending};
  bool changed = false;
  convert::SpecialScriptToUtf8(reading, text, changed);
  if (changed_out != nullptr) *changed_out = changed;
  return text;
}

TEST(EightBitTextToUtf8, Table) {
  struct Case {
    const char* name;
    const char* letter;
    std::string in;
    std::string want;
    bool changed;
  };
  const Case kCases[] = {
      {"Basic Latin unchanged", "M", "abc 123", "abc 123", false},
      {"mark after its letter", "M", "\xE2" "e", "e\xCC\x81", true},
      {"marks below before above", "M", "\xE2\xF0" "c", "c\xCC\xA7\xCC\x81", true},
      {"superscript two in V", "V", "\xC2", "\xC2\xB2", true},
      {"subscript two in V", "V", "\xD2", "\xE2\x82\x82", true},
      {"sound recording copyright in M", "M", "\xC2", "\xE2\x84\x97", true},
      {"D2 in M: nothing", "M", "x\xD2", "x", false},
      {"BE in O", "O", "\xBE", "\xE2\x84\x93", true},
      {"BE in V", "V", "\xBE", "\xCE\xB2", true},
      {"BE in M: nothing", "M", "x\xBE", "x", false},
      {"subscript run", "M", "\x1B" "b23\x1Bs", "\xE2\x82\x82\xE2\x82\x83", true},
      {"empty Greek run", "M", "\x1Bg\x1Bs" "abc", "abc", false},
      {"Greek symbol run", "M", "\x1Bg" "abc\x1Bs", "\xCE\xB1\xCE\xB2\xCE\xB3", true},
      {"octets without a character give nothing", "M", "a\x80" "b", "ab", false},
      {"middle dot", "M", "\xA8", "\xC2\xB7", true},
      {"non-sort marks", "M", "\x88" "The \x89" "x", "\xC2\x98The \xC2\x9Cx", true},
      {"mark in front of a superscript run", "M", "\xE2\x1Bp2\x1Bs", "\xC2\xB2\xCC\x81", true},
      // The runs of other scripts through their code tables.
      {"Cyrillic run", "M", "\x1B(Nwoj\x1B(Bz", "\xD0\x92\xD0\x9E\xD0\x99z", true},
      {"Hebrew run", "M", "\x1B(2`a\x1B(B", "\xD7\x90\xD7\x91", true},
      {"an escape of no set drops its run", "M", "a\x1Bx?yz\x1Bsb", "ab", false},
      // Text held in "V" is read as "V" whatever set it came from.
      {"degree in V", "V", "\x90", "\xC2\xB0", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    bool changed = false;
    EXPECT_EQ(Translate(c.letter, c.in, &changed), c.want);
    EXPECT_EQ(changed, c.changed);
  }
}

// Two marks above one letter come out as the record translation gives them,
// in the order they stand: circumflex and acute over e (Vietnamese).
TEST(EightBitTextToUtf8, StackedMarksAsTheRecordTranslationGivesThem) {
  EXPECT_EQ(Translate("M", "\xE3\xE2" "e"), "e\xCC\x82\xCC\x81");
  EXPECT_EQ(Translate("M", "\xE2\xE3" "e"), "e\xCC\x81\xCC\x82");
}

}  // namespace
}  // namespace marc
