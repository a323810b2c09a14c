/*
 * Runs heading texts through the normalisation that uppercases them and turns punctuation into
 * blanks, and checks which commas and hyphens survive. NormStringNaco is tried on the UTF-8 path
 * and on the eight-bit path; NacoExceptionsFor is then checked alone for the choice behind a kept
 * comma or hyphen, made from scheme, format, tag and subfield code.
 */
#include "recordstore/naco_form.h"

#include <gtest/gtest.h>

#include "recordstore/fake_judge.h"

namespace marc::recordstore {
namespace {

using testing::EightBitPath;
using testing::FakeJudge;
using testing::Utf8Path;

struct NacoCase {
  const char* name;
  const char* text;
  bool trim;
  const char* scheme;
  const char* format;
  const char* tag;
  const char* code;
  const char* want;
};

// In $a the first comma stays unless it ends the text, so "Smith, John," gives "SMITH, JOHN" and
// "Smith," gives "SMITH". In $d of an X00 field a hyphen stays only at either end, so "1900-1990"
// gives "1900 1990". Both end tests see a trailing blank as text: "Smith, " keeps its comma and
// "1900- " loses its hyphen.
TEST(NormStringNaco, Utf8HeadingExceptions) {
  const NacoCase kCases[] = {
      {"first comma kept", "Smith, John,", true, "P", "A", "100", "a", "SMITH, JOHN"},
      {"trailing comma removed", "Smith,", true, "P", "A", "100", "a", "SMITH"},
      {"comma before a trailing blank kept", "Smith, ", false, "P", "A", "100", "a", "SMITH,"},
      {"no comma", "Smith John", true, "P", "A", "100", "a", "SMITH JOHN"},
      {"open date", "1900-", true, "P", "A", "100", "d", "1900-"},
      {"date open at the front", "-1990", true, "P", "A", "100", "d", "-1990"},
      {"closed date", "1900-1990", true, "P", "A", "100", "d", "1900 1990"},
      {"hyphen before a trailing blank", "1900- ", false, "P", "A", "100", "d", "1900"},
      {"no hyphens outside X00", "1900-", true, "P", "A", "110", "d", "1900"},
      {"bibliographic subject keeps its comma", "Cats, Siamese", true, "P", "B", "650", "a", "CATS, SIAMESE"},
      {"serial format keeps none", "Cats, Siamese", true, "P", "S", "650", "a", "CATS SIAMESE"},
      {"authority 6XX is no heading", "Cats, Siamese", true, "P", "A", "650", "a", "CATS SIAMESE"},
      {"scheme V keeps none", "Smith, John,", true, "V", "A", "100", "a", "SMITH JOHN"},
      {"scheme Q keeps none", "1900-", true, "Q", "A", "100", "d", "1900"},
      {"at sign under P", "a@b", true, "P", "A", "670", "b", "A@B"},
      {"empty", "", true, "P", "A", "100", "a", ""},
  };
  FakeJudge judge;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormStringNaco(Utf8Path(judge), c.text, c.trim, c.scheme, c.format, c.tag, c.code),
              c.want);
  }
}

TEST(NormStringNaco, EightBitTextKeepsNoCommaOrHyphen) {
  // The delimiter and its code b become one blank. That literal is split after \x1F because a hex
  // escape takes every hex digit behind it, and b is one.
  const NacoCase kCases[] = {
      {"comma", "Smith, John,", true, "P", "A", "100", "a", "SMITH JOHN"},
      {"hyphen", "1900-", true, "P", "A", "100", "d", "1900"},
      {"delimiter", "x\x1F" "by", false, "P", "A", "100", "a", "X Y"},
      {"thorn", "\xA4orn", true, "P", "B", "245", "a", "THORN"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormStringNaco(EightBitPath('M'), c.text, c.trim, c.scheme, c.format, c.tag, c.code),
              c.want);
  }
}

TEST(NacoExceptionsFor, HeadingTagsByFormat) {
  struct Case {
    const char* format;
    const char* tag;
    const char* code;
    bool comma;
    bool hyphens;
  };
  const Case kCases[] = {
      {"A", "100", "a", true, false}, {"A", "400", "d", false, true}, {"A", "500", "d", false, true},
      {"A", "510", "d", false, false}, {"A", "200", "a", false, false}, {"B", "800", "d", false, true},
      {"B", "245", "a", true, false}, {"B", "300", "a", false, false}, {"M", "100", "a", false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.format) + c.tag + c.code);
    const NacoExceptions e = NacoExceptionsFor(true, "P", c.format, c.tag, c.code);
    EXPECT_EQ(e.keep_first_comma, c.comma);
    EXPECT_EQ(e.keep_hyphens, c.hyphens);
  }
  // A first argument of false, or scheme V, switches off the comma that the same heading keeps in
  // the first row above.
  EXPECT_FALSE(NacoExceptionsFor(false, "P", "A", "100", "a").keep_first_comma);
  EXPECT_FALSE(NacoExceptionsFor(true, "V", "A", "100", "a").keep_first_comma);
}

}  // namespace
}  // namespace marc::recordstore
