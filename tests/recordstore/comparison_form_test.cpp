#include "recordstore/comparison_form.h"

#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_types.h"
#include "support/test_support.h"

namespace marc::recordstore {
namespace {

TEST(IsTrue, ReadsYesNoSettings) {
  struct Case {
    const char* input;
    bool want;
  };
  const Case kCases[] = {
      {"True", true}, {" yes ", true}, {"y", true},  {"T", true},      {"1", true},
      {"Yes.", true}, {"-1", true},    {"on", false}, {"0", false},    {"False", false},
      {"", false},    {"TRUE", true},  {"no", false}, {"yes no", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(IsTrue(c.input), c.want);
  }
}

TEST(ComparisonFormUtf8, CharacterByCharacter) {
  struct Case {
    const char* text;
    bool trim;
    const char* scheme;
    char char_scheme;
    const char* want;
  };
  const Case kCases[] = {
      {"", true, "V", 'V', ""},
      {" . . ", true, "V", 'V', ""},
      {" . . ", false, "V", 'V', " "},
      {"\x1F" "aSmith", true, "V", 'V', "ASMITH"},      // the delimiter goes, the code stays
      {"\x1F" "aSmith", true, "V", 'P', "\x1F" "ASMITH"},  // kept while the object's scheme is P
      {"Caf\xC3\xA9 au lait", true, "V", 'V', "CAF AU LAIT"},  // a precomposed small letter goes
      {"Cafe\xCC\x81", true, "V", 'V', "CAFE"},          // a combining mark is dropped
      {"a@b", true, "V", 'V', "A B"},
      {"a@b", true, "P", 'V', "A@B"},
      {"  Smith,   John  ", true, "V", 'V', "SMITH JOHN"},
      {"\xC3", true, "V", 'V', ""},                       // a lone lead octet
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ComparisonFormUtf8(c.text, c.trim, c.scheme, c.char_scheme), c.want);
  }
}

}  // namespace
}  // namespace marc::recordstore

namespace marc {
namespace {

TEST(RemoveTextFromFront, CutsByComparisonForm) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  struct Case {
    const char* remove;
    const char* from;
    bool nulls;
    bool want;
    const char* left;
  };
  const Case kCases[] = {
      {"The", "The cat", false, true, "cat"},
      {"The", "Theory", false, true, "ory"},   // no word boundary needed
      {"the", "THE  cat ", false, true, "cat"},
      {"The", ". cat", false, false, ". cat"},
      {"The", "The. cat", true, true, "cat"},
      {"The", "The. cat", false, true, ". cat"},
      {"Les", "Les 'amis", true, true, "amis"},
      {"Cafe\xCC\x81", "Cafe\xCC\x81 noir", false, true, "\xCC\x81 noir"},
      {"Cafe\xCC\x81", "Cafe\xCC\x81 noir", true, true, "noir"},
      // Marks and blanks between them go one by one; the text may run out.
      {"Title", "Title \xCC\x81\xCC\x81 \xCC\x81rest ", true, true, "rest"},
      {"Title", "Title \xCC\x81 \xCC\x81  ", true, true, ""},
      {"Title", "Title  ", true, true, ""},
      {"Title", "Title \xF0\x9D\x84\x9E\xF0\x9D\x84\x9E x", true, true, "x"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.remove) + "|" + c.from);
    std::string text = c.from;
    EXPECT_EQ(record.RemoveTextFromFront(c.remove, text, c.nulls), c.want);
    EXPECT_EQ(text, c.left);
  }
  // The front to cut may be a view of the text it is cut from.
  std::string own = "Le \xCC\x81" "chat";
  EXPECT_TRUE(record.RemoveTextFromFront(std::string_view(own).substr(0, 2), own, true));
  EXPECT_EQ(own, "chat");
  record.SetCharacterSetOut("M");
  std::string text = "The cat";
  EXPECT_FALSE(record.RemoveTextFromFront("The", text, false));
  EXPECT_EQ(text, "The cat");
}

}  // namespace
}  // namespace marc
