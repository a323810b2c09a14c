/*
 * Checks the recognition of OCLC numbers, the building of NUC codes and search patterns, and two
 * whole-word matches used on number forms. OclcNumberRecognize returns whether it knew the prefix
 * and hands the normalized number back through a reference; the other functions just return their
 * result. Each test stands alone and shares no state with the rest.
 */
#include "recordstore/institution_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace marc::recordstore {
namespace {

TEST(OclcNumberRecognize, RecognisesByPrefixAndNormalizes) {
  struct Case {
    const char* text;
    bool leading_zeroes;
    bool remove_prefix;
    bool recognised;
    const char* want;  // normalized form when recognised
  };
  // The first flag keeps leading zeroes, the second drops the "ocm" part. "(ocolc)" matches in
  // lower case, but "OCM" is refused. A bare prefix is recognised and comes back unchanged. Ten
  // digits after "oc" are written with "on", while "oc" followed by a zero is refused.
  const Case kCases[] = {
      {"(OCoLC)ocm00012345", false, false, true, "(OCoLC)ocm12345"},
      {"(OCoLC)ocm00012345", true, false, true, "(OCoLC)ocm00012345"},
      {"(OCoLC)ocm00012345", false, true, true, "(OCoLC)12345"},
      {"(OCoLC)ocm00012345", true, true, true, "(OCoLC)00012345"},
      {"(ocolc)123", false, false, true, "(OCoLC)ocm123"},
      {"ocm12345", false, false, true, "(OCoLC)ocm12345"},
      {"ocl7 12345", false, false, true, "(OCoLC)ocm712345"},
      {"ocn123456789", false, false, true, "(OCoLC)ocn123456789"},
      {"oc1234567890", false, false, true, "(OCoLC)on1234567890"},
      {"oc", false, false, true, "oc"},
      {"ocm", false, false, true, "ocm"},
      {"(OCoLC)", false, false, true, "(OCoLC)"},
      {"OCM12345", false, false, false, ""},
      {"oc0123", false, false, false, ""},
      {"(DLC)12345", false, false, false, ""},
      {"12345", false, false, false, ""},
      {"", false, false, false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // Preset so that the second check can prove a refused text leaves the caller's string alone.
    std::string normalized = "untouched";
    EXPECT_EQ(OclcNumberRecognize(c.text, c.leading_zeroes, c.remove_prefix, normalized),
              c.recognised);
    EXPECT_EQ(normalized, c.recognised ? c.want : "untouched");
  }
}

TEST(Nuc, ValueAndPatterns) {
  EXPECT_EQ(NucValue("  DLC   DNLM  "), "DLC DNLM");
  // The literals are split after \x1F because a hex escape would otherwise swallow the "5D" that
  // follows.
  EXPECT_EQ(NucPatternsFor("DLC DNLM"), "\x1F" "5DLC \x1F" "5DNLM");
  // Extra blanks give entries with an empty code.
  EXPECT_EQ(NucPatternsFor("DLC  DNLM"), "\x1F" "5DLC \x1F" "5 \x1F" "5DNLM");
  // Blanks alone give no entry at all, unlike the doubled blank between two codes above.
  EXPECT_EQ(NucPatternsFor("   "), "");
  EXPECT_EQ(NucValue(""), "");
}

TEST(ContainsWords, WholeWordsOnly) {
  struct Case {
    const char* form;
    const char* code;
    bool want;
  };
  // A match must be bounded by blanks or the ends of the form. A code may itself hold a blank:
  // "CMALG V" is found before " 12" but not in "CMALG VX". An empty code never matches.
  const Case kCases[] = {
      {"DLC N 79021164", "DLC", true},  {"XDLC 123", "DLC", false},   {"DLCX 123", "DLC", false},
      {"A DLC", "DLC", true},           {"CMALG V 12", "CMALG V", true}, {"CMALG VX 12", "CMALG V", false},
      {"DLC", "", false},               {"", "DLC", false},           {"DNLM 12 DLC", "DLC", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.form) + "/" + c.code);
    EXPECT_EQ(ContainsWords(c.form, c.code), c.want);
  }
}

TEST(StartsWithLcAuthorityPrefix, PrefixAsAWord) {
  struct Case {
    const char* form;
    bool want;
  };
  // The prefix must be followed by a blank, a digit or the end of the form, so "NO2001012345"
  // passes and "NOBEL PRIZE" doesn't.
  const Case kCases[] = {
      {"N 79021164", true}, {"NO2001012345", true}, {"SH 85012345", true}, {"NB 1", true},
      {"NR 1", true},       {"NS 1", true},         {"N", true},           {"NOBEL PRIZE", false},
      {"SHAW", false},      {"H 1", false},         {"O 1", false},        {"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(StartsWithLcAuthorityPrefix(c.form), c.want);
  }
}

}  // namespace
}  // namespace marc::recordstore
