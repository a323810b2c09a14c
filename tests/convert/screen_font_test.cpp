// The screen-font form of a field and the way back.

#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc {
namespace {

// Runs short texts through Marc2OclcScreenFont and OclcScreenFont2Marc and compares the octets
// that come out. Both helpers set the output character set on the shared record object before they
// convert, so a row never depends on the letter the row before it left behind. Going to the screen
// form, the delimiter 1F becomes DF and combining marks move from in front of their letter to
// behind it; going back undoes both.
class ScreenFont : public ::testing::Test {
 protected:
  std::string To(const char* letter, const std::string& text) {
    record_.SetCharacterSetOut(letter);
    return record_.Marc2OclcScreenFont(text);
  }
  std::string Back(const char* letter, const std::string& text) {
    record_.SetCharacterSetOut(letter);
    return record_.OclcScreenFont2Marc(text);
  }
  // Declared before record_, so it is constructed first and outlives the record object.
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

struct Case {
  const char* name;
  const char* letter;
  // Literals are split after an octet where the next character is a hex digit, since "\xE2ex"
  // would read the e as part of the escape.
  std::string in;
  std::string want;
};

// Marks above the letter come out reversed, with those below after them: E1 F0 E8 before b gives
// b, E8 E1, then F0.
TEST_F(ScreenFont, ToTheScreenForm) {
  const Case kCases[] = {
      {"delimiter and a mark behind its letter", "V", "\x1F" "a\xE2" "ex", "\xDF" "ae\xE2x"},
      {"alpha", "V", "\xAF", "[alpha]"},
      {"copyright", "V", "\x93", "(c)"},
      {"degree", "V", "\x90", "\x80"},
      {"superscript one", "V", "\xC1", "\x81"},
      {"subscript two", "V", "\xD2", "\x92"},
      {"script l", "V", "\xA0", "\xBE"},
      {"three marks reversed", "V", "\x1F" "b\xE2\xE3\xE4z", "\xDF" "bz\xE4\xE3\xE2"},
      {"above first, then below", "V", "a\xE1\xF0\xE8" "b", "ab\xE8\xE1\xF0"},
      {"marks opening the text", "V", "\xE2\xF0" "ec", "e\xE2\xF0" "c"},
      {"marks in front of a label go behind its first octet", "V", "x\xE2\xAF", "x[\xE2" "alpha]"},
      {"marks in front of a delimiter follow the screen's", "V", "\xE2\x1F" "a", "\xDF\xE2" "a"},
      {"only marks", "V", "\xE2\xF0\xE3", "\xE3\xE2\xF0"},
      {"a trailing mark", "V", "ab\xE2", "ab\xE2"},
      {"UTF-8 unchanged", "U", "\x1F" "a\xE2" "e", "\x1F" "a\xE2" "e"},
      {"code page 1252 unchanged", "L", "\x1F" "a\xE2" "e", "\x1F" "a\xE2" "e"},
      {"MARC-8 is folded to V first", "M", "\xC0" "10\x1Bp2\x1Bs", "\x80" "10\x82"},
      {"O is folded to V first", "O", "\xBE", "\xBE"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(To(c.letter, c.in), c.want);
  }
}

// A run of marks keeps its order on the way back: b F0 E8 E1 becomes F0 E8 E1 b. Marks pass over
// an alif (02) to reach the letter before it.
TEST_F(ScreenFont, BackFromTheScreenForm) {
  const Case kCases[] = {
      {"delimiter and a mark before its letter", "V", "\xDF" "ae\xE2x", "\x1F" "a\xE2" "ex"},
      {"screen octets", "V", "\x81\x92\x02\xBE\xC1\xDF", "\xC1\xD2\xAE\xA0\xAF\x1F"},
      {"marks below first", "V", "ab\xF0\xE8\xE1", "a\xF0\xE8\xE1" "b"},
      {"above first in front of a mapped octet", "V", "\x81\xE2\xF0", "\xE2\xF0\xC1"},
      {"an opening mark stays", "V", "\xE2x", "\xE2x"},
      {"FC counts as a mark", "V", "e\xFC", "\xFC" "e"},
      {"alif does not take the marks", "V", "x\x02\xE2", "\xE2x\xAE"},
      {"marks and alifs opening the text: the marks first", "V", "\x02\xE2\x02" "b", "\xE2\xAE\xAE" "b"},
      {"labels stay text", "V", "[alpha]", "[alpha]"},
      {"screen 80 is superscript zero", "V", "\x80", "\xC0"},
      {"back to MARC-8", "M", "\x92", "\x1B" "b2\x1Bs"},
      {"back to O", "O", "\xBE", "\xBE"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Back(c.letter, c.in), c.want);
  }
}

}  // namespace
}  // namespace marc
