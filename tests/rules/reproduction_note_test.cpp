#include "rules/reproduction_note.h"

#include <gtest/gtest.h>

namespace marc::rules {
namespace {

TEST(Convert533Sfd7To539, FullWidthPartsOnly) {
  struct Case {
    const char* name;
    const char* subfield7;
    const char* want;
  };
  const Case kCases[] = {
      {"with delimiter and code", "\x1F" "7s1990    xxu  m",
       "\x1F" "as\x1F" "b1990\x1F" "dxxu\x1F" "gm"},
      {"bare", "s1990    xxu  m", "\x1F" "as\x1F" "b1990\x1F" "dxxu\x1F" "gm"},
      {"trailing blanks after the delimiter dropped", "\x1F" "7s1990    xxu  m  ",
       "\x1F" "as\x1F" "b1990\x1F" "dxxu\x1F" "gm"},
      {"nine characters reach $c at most", "s19901991", "\x1F" "as\x1F" "b1990\x1F" "c1991"},
      {"inner blank kept", "s19 u", "\x1F" "as\x1F" "b19 u"},
      {"short date left out", "s19  ", "\x1F" "as"},
      {"fill characters are data", "s||||||||||||||", "\x1F" "as\x1F" "b||||\x1F" "c||||\x1F" "d|||\x1F" "e|\x1F" "f|\x1F" "g|"},
      {"two-letter place left out", "s19901991nz rxm", "\x1F" "as\x1F" "b1990\x1F" "c1991\x1F" "er\x1F" "fx\x1F" "gm"},
      {"empty", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert533Sfd7To539(c.subfield7), c.want);
  }
}

TEST(Convert539To533Sfd7, FifteenCharacters) {
  struct Case {
    const char* name;
    const char* field;
    const char* want;
  };
  const Case kCases[] = {
      {"some parts", "\x1F" "as\x1F" "b1990\x1F" "dnyu\x1F" "gm", "s1990    nyu  m"},
      {"short date filled", "\x1F" "b19", " 19||          "},
      {"long date cut", "\x1F" "b1990x", " 1990          "},
      {"empty text is an empty $a", "", "|              "},
      {"text before the first delimiter is $a", "s\x1F" "b1990", "s1990          "},
      {"second $b wins", "\x1F" "b1990\x1F" "b2000", " 2000          "},
      {"final delimiter and code without text", "\x1F" "as\x1Fg", "s              "},
      {"other codes ignored", "\x1F" "as\x1F" "h9\x1FGx", "s              "},
      {"trailing blanks removed before filling", "\x1F" "dxx ", "         xx|   "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert539To533Sfd7(c.field), c.want);
  }
}

TEST(ReproductionNote, FullCodeRoundTrip) {
  const char* const kCodes[] = {"s19901991nyuarm", "m1850uuuuenkzzb", "||||||||||||||||"};
  for (const char* code : kCodes) {
    SCOPED_TRACE(code);
    const std::string code15 = std::string(code).substr(0, 15);
    EXPECT_EQ(Convert539To533Sfd7(Convert533Sfd7To539(code15)), code15);
  }
}

}  // namespace
}  // namespace marc::rules
