/*
 * Exercises the rules that order a record's fields, from instruction words and files through the
 * rule tables to the finished keys. A numbered key opens with the last three digits of the number
 * of the rule its tag takes, followed by what that rule's type adds, so comparing keys as text
 * orders the fields; the as-added key is a bare "*". FldOrderKey serves as the reference for the
 * shorter paths that work from tag and indicators alone. One of these, ReadKeyCache, must be told
 * to forget whenever the rules change. Pairing flags are kept beside the tables.
 */
#include "recordstore/field_order.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recordstore/order_key_compare.h"
#include "recordstore/recordstore_internal.h"
#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc::recordstore {

// GoogleTest finds this printer by argument-dependent lookup, which does not look into the unnamed
// namespace below, so it has to stay in the namespace of FldOrderRule. Failed comparisons of rule
// tables then show ranges and types in place of raw bytes.
void PrintTo(const FldOrderRule& rule, std::ostream* os) {
  *os << rule.begin_tag << "-" << rule.end_tag << " type " << rule.order_type;
}

namespace {

// Shows which text a key took the comparison form of.
std::string bracketed(void* /*owner*/, std::string_view text) { return "[" + std::string(text) + "]"; }

// With both code strings empty no $5 can match an own code, so local rules add no digit. The final
// "9" is the indicator a 653 with blank indicators sorts by.
FieldKeyContext plain_context() { return FieldKeyContext{bracketed, nullptr, "", "", "9"}; }

// Fills the table of one group and leaves the other three as constructed, which is why a key asked
// for in another group falls back to the answer for a table without rules.
FieldOrderRules built_in(FormatGroup group) {
  FieldOrderRules rules;
  SetDefaultFldOrder(rules, group);
  return rules;
}

// The rules a new record object starts with: every field keyed "*".
FieldOrderRules as_constructed() {
  FieldOrderRules rules;
  // The other group is left out on purpose of the data: its table has then never held a rule, and
  // its key is the empty string, not "*".
  for (const char* letter : {"A", "B", "H"}) {
    ClearFldOrder(rules, letter);
    SetFldOrder(rules, letter, "000", "999", kOrderAsAdded);
  }
  return rules;
}

// Letter case is ignored but blanks are not trimmed, so "tag" gives 6 while " tag" and "TAG " give
// 2, as unknown and empty words do. A digit is a keyword in its own right and not the number of
// the type: "7" gives 1, "5" gives 4 and "1" gives 11.
TEST(ParseFldOrderInstruction, KeywordsInAnyCase) {
  struct Case {
    const char* word;
    int want;
  };
  const Case kCases[] = {
      {"tag", 6},       {"T", 6},          {" tag", 2},        {"", 2},         {"Generic", 2},
      {"7", 1},         {"INDICATOR2", 3}, {"2", 3},           {"ind2", 3},     {"Indic2", 3},
      {"LOCAL", 4},     {"5", 4},          {"nuc", 4},         {"Reference", 5}, {"REF", 5},
      {"SFD8", 7},      {"paired", 8},     {"P", 8},           {"PAIR", 8},     {"Pair Lc", 10},
      {"PAIREDLC", 10}, {"plc", 10},       {"P LC", 10},       {"PAIRLC", 10},  {"PAIRED LC", 10},
      {"Indicator1", 11}, {"1", 11},       {"IND1", 11},       {"INDIC1", 11},  {"rda33x", 12},
      {"SubfieldC", 13}, {"TAG ", 2},      {"bogus", 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(ParseFldOrderInstruction(c.word), c.want);
  }
}

struct KeyCase {
  const char* name;
  const char* letter;
  const char* tag;
  const char* indicators;
  const char* text;
  std::string want;
};

// Runs a table of fields against one set of rules, so that a test can change the rules or the
// context between two calls and state the new keys alone.
void ExpectKeys(const FieldOrderRules& rules, const FieldKeyContext& context,
                const std::vector<KeyCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FldOrderKey(rules, context, c.letter, c.tag, c.indicators, c.text), c.want);
  }
}

TEST(FldOrderKey, AsConstructedEveryFieldIsKeyedAlike) {
  FieldOrderRules rules = as_constructed();
  rules.paired[0] = true;  // pairing adds nothing to the as-added key
  ExpectKeys(rules, plain_context(),
             {
                 {"authority 100", "A", "100", "1 ", "\x1F" "aSmith", "*"},
                 {"authority 880", "A", "880", "1 ", "\x1F" "6100-01/(N\x1F" "aX", "*"},
                 {"bibliographic 245", "B", "245", "10", "\x1F" "aTitle", "*"},
                 {"holdings 852", "H", "852", "  ", "\x1F" "bMain", "*"},
                 // The other group has no table until its first rule.
                 {"other 245", "Q", "245", "  ", "\x1F" "aTitle", ""},
             });
}

// A 100 falls in rule 1, by tag, giving "001" and "100". An 880 is keyed under the tag in its $6,
// then gets "\x1F" "6", the occurrence number and " G". The 100 linked to the same occurrence has
// the same key without " G", so it sorts just ahead of its 880. Occurrence 01 becomes 001, 1234
// keeps its last three digits 234, and 00 stays at two digits.
TEST(FldOrderKey, BuiltInAuthorityOrder) {
  // Rules 2 and 3 order references: "0024n[ Smith, John]" is rule 002, the tag's first digit 4,
  // the first letter of $w and the comparison form of the remaining text without its $5. A missing
  // $w counts as n.
  const FieldOrderRules rules = built_in(FormatGroup::kAuthority);
  ExpectKeys(rules, plain_context(),
             {
                 {"100", "A", "100", "1 ", "\x1F" "aSmith", "001100"},
                 {"001", "A", "001", "", "n 123", "001001"},
                 {"880 of a 100", "A", "880", "1 ", "\x1F" "6100-01/(N\x1F" "aX",
                  "001100\x1F" "6001 G"},
                 {"100 of an 880", "A", "100", "1 ", "\x1F" "6880-01\x1F" "aX", "001100\x1F" "6001"},
                 {"880 with occurrence 00", "A", "880", "1 ", "\x1F" "6100-00/(N\x1F" "aX",
                  "001100\x1F" "600 G"},
                 {"880 without occurrence", "A", "880", "1 ", "\x1F" "6100\x1F" "aX", "001100"},
                 {"occurrence beyond 999", "A", "100", "1 ", "\x1F" "6880-1234", "001100\x1F" "6234"},
                 {"700 second indicator", "A", "700", " 0", "\x1F" "aSmith", "0110"},
                 {"800", "A", "800", "  ", "\x1F" "aX", "012800"},
                 {"642 without Nuc", "A", "642", "  ", "\x1F" "a1\x1F" "5DLC", "005642"},
                 {"400 reference with $w first", "A", "400", "1 ",
                  "\x1F" "wnnaa\x1F" "aSmith, John\x1F" "5DLC", "0024n[ Smith, John]"},
                 {"400 reference with $w later", "A", "400", "1 ", "\x1F" "aSmith\x1F" "wa",
                  "0024a[ Smith]"},
                 {"500 reference without $w", "A", "500", "1 ", "\x1F" "aSmith\x1F" "5DLC",
                  "0035n[ Smith]"},
                 {"$w as the only subfield", "A", "400", "1 ", "\x1F" "wb", "0024b[b]"},
             });
}

TEST(FldOrderKey, BuiltInBibliographicOrder) {
  FieldOrderRules rules = built_in(FormatGroup::kBibliographic);
  // Rule 3 sorts by second indicator. With indicator 7, $2 lcsh is keyed as 0 and mesh as 2, while
  // other codes follow the 7 as they stand; "lcsh " with its blank is not recognised and stays
  // "7lcsh ". A blank indicator becomes "\xFF" and sorts last. Tag 655 lies in both rule 3 and
  // rule 4, and the earlier one wins. Under rule 5 a 700 without $t ends in a blank, which sorts
  // before the T of one with $t.
  std::vector<KeyCase> cases = {
      {"650 second indicator 0", "B", "650", " 0", "\x1F" "aCats", "0030"},
      {"650 7 lcsh", "B", "650", " 7", "\x1F" "aCats\x1F" "2lcsh", "00370"},
      {"650 7 fast", "B", "650", " 7", "\x1F" "aCats\x1F" "2fast", "0037fast"},
      {"650 7 mesh", "B", "650", " 7", "\x1F" "aCats\x1F" "2mesh\x1F" "0x", "00372"},
      {"650 7 untrimmed", "B", "650", " 7", "\x1F" "aCats\x1F" "2lcsh ", "0037lcsh "},
      {"650 7 without $2", "B", "650", " 7", "\x1F" "aCats", "0037"},
      {"653 blank", "B", "653", "  ", "\x1F" "aCats", "0039"},
      {"650 blank", "B", "650", "  ", "\x1F" "aCats", "003\xFF"},
      {"654 blank with $2", "B", "654", "  ", "\x1F" "aCats\x1F" "2rvm", "003\xFF" "6"},
      {"655 takes the earlier rule", "B", "655", " 0", "\x1F" "aX", "0030"},
      {"656", "B", "656", " 0", "\x1F" "aX", "004656"},
      {"700 without $t", "B", "700", "1 ", "\x1F" "aSmith", "0057 "},
      {"700 with $t", "B", "700", "1 ", "\x1F" "aSmith\x1F" "tWorks", "0057T"},
      {"701 in no range", "B", "701", "1 ", "\x1F" "aSmith", "0107"},
      {"245", "B", "245", "10", "\x1F" "aTitle", "001245"},
      {"500", "B", "500", "  ", "\x1F" "aNote", "0025"},
      {"D letter", "D", "500", "  ", "\x1F" "aNote", "0025"},
      {"880 of a 245", "B", "880", "10", "\x1F" "6245-02/$1\x1F" "aX", "001245\x1F" "6002 G"},
      {"880 of a 650 with second indicator 4", "B", "880", " 4", "\x1F" "6650-03\x1F" "aX",
       "0034\x1F" "6003 G"},
  };
  ExpectKeys(rules, plain_context(), cases);
  // Before this call 701 lies in no range and borrows number 10 and the generic type of the last
  // rule, giving "010" and the tag's first digit 7. The appended 001-999 rule is number 11 and
  // holds the tag itself, hence "0117".
  AppendGenericFldOrder(rules.table(FormatGroup::kBibliographic));
  ExpectKeys(rules, plain_context(),
             {{"701 after the catch-all rule", "B", "701", "1 ", "\x1F" "aSmith", "0117"}});
}

TEST(FldOrderKey, PairedLcKeysAn880OfA6XXWithSecondIndicator4As0) {
  FieldOrderRules rules = built_in(FormatGroup::kBibliographic);
  // Pairing given for tag 880 sets the flags and adds no range, so the rule numbers in the keys
  // below are still those of the built-in table. Only the 880 changes: with second indicator 4 it
  // is keyed "0030", while the 650 it is linked to remains "0034".
  SetFldOrder(rules, "B", "880", "", kOrderPairedLc);
  ExpectKeys(rules, plain_context(),
             {
                 {"880 of a 650", "B", "880", " 4", "\x1F" "6650-03\x1F" "aX", "0030\x1F" "6003 G"},
                 {"650 itself", "B", "650", " 4", "\x1F" "6880-03\x1F" "aX", "0034\x1F" "6003"},
                 {"880 of a 700", "B", "880", "14", "\x1F" "6700-04\x1F" "aX",
                  "0057 \x1F" "6004 G"},
             });
}

TEST(FldOrderKey, BuiltInHoldingsAndOtherOrders) {
  // Rule 2 keys 853-869 by $8. The number before the point is padded to three digits, and the
  // point, the part after it and the tag follow: 12.3 in an 863 gives "002", "012", ".3" and
  // "863". Numbers of four digits are kept whole, and no number counts as 000. A $8 without a
  // point adds no tag, so "002001" for an 853 sorts directly before "002001.1863".
  ExpectKeys(built_in(FormatGroup::kHoldings), plain_context(),
             {
                 {"853 $8 1", "H", "853", "  ", "\x1F" "81\x1F" "av.", "002001"},
                 {"863 $8 1.1", "H", "863", "  ", "\x1F" "8 1.1 \x1F" "a5", "002001.1863"},
                 {"863 $8 12.3", "H", "863", "  ", "\x1F" "812.3", "002012.3863"},
                 {"863 $8 1234.5", "H", "863", "  ", "\x1F" "81234.5", "0021234.5863"},
                 {"866 $8 .5", "H", "866", "  ", "\x1F" "8.5", "002000.5866"},
                 {"853 without $8", "H", "853", "  ", "\x1F" "av.", "002000"},
                 {"853 $8 4567", "H", "853", "  ", "\x1F" "84567", "0024567"},
                 {"852", "H", "852", "  ", "\x1F" "bMain", "001852"},
                 {"other group has no table yet", "Q", "245", "  ", "\x1F" "aX", ""},
             });
  // Format letters are matched with their case, so "b" is keyed by the rules of the other group
  // and not by the bibliographic ones.
  ExpectKeys(built_in(FormatGroup::kOther), plain_context(),
             {
                 {"005", "Q", "005", "", "20240101", "001005"},
                 {"245", "Q", "245", "  ", "\x1F" "aTitle", "0022"},
                 {"lower-case letter", "b", "245", "  ", "\x1F" "aTitle", "0022"},
             });
}

// A tag outside the ranges still gets a key. The bibliographic table lends it the number and type
// of its last rule, here rule 2 by second indicator, so indicator 0 gives "0020". The other group
// lends the type but counts one further: after its single by-tag rule, 245 becomes "002245".
TEST(FldOrderKey, RulesThatMatchNoTag) {
  FieldOrderRules rules;
  SetFldOrder(rules, "B", "100", "199", kOrderByTag);
  SetFldOrder(rules, "B", "600", "699", kOrderBySecondIndicator);
  SetFldOrder(rules, "Q", "100", "199", kOrderByTag);
  ExpectKeys(rules, plain_context(),
             {
                 {"bibliographic: number and type of the last rule", "B", "700", " 0",
                  "\x1F" "aX", "0020"},
                 {"bibliographic: last rule for a tag before every range", "B", "245", " 0",
                  "\x1F" "aX", "0020"},
                 {"other: one beyond the last rule", "Q", "245", "  ", "\x1F" "aX", "002245"},
             });
  // Clearing leaves a table without rules but not as if it had never had one. The other group then
  // gives "001", one beyond a count of zero, where a table never filled gives an empty key; the
  // bibliographic group gives "000".
  ClearFldOrder(rules, "B");
  ClearFldOrder(rules, "Q");
  ExpectKeys(rules, plain_context(),
             {
                 {"emptied bibliographic table", "B", "650", " 0", "\x1F" "aX", "000"},
                 {"emptied other table", "Q", "245", "  ", "\x1F" "aX", "001"},
             });
}

// Bounds compare octet by octet, and a string that is the front of another comes first. So "1"
// lies before "100" and is taken by rule 2, "200" lies past the bound "2", and "1000" lies between
// "100" and "199" and is taken by rule 1. "\xC3" must count as above "9": compared as signed
// characters it would fall before the digits and miss rule 3.
TEST(FldOrderKey, RuleBoundsHoldTagsAsTextOfUnsignedOctets) {
  FieldOrderRules rules;
  SetFldOrder(rules, "B", "100", "199", kOrderByTag);
  SetFldOrder(rules, "B", "1", "2", kOrderByTag);
  SetFldOrder(rules, "B", "900", "\xFF\xFF\xFF", kOrderGeneric);
  SetFldOrder(rules, "B", "A00", "A99", kOrderByTag);
  ExpectKeys(rules, plain_context(),
             {
                 {"first of a range", "B", "100", "  ", "\x1F" "aX", "001100"},
                 {"last of a range", "B", "199", "  ", "\x1F" "aX", "001199"},
                 {"a short tag before a range of three", "B", "1", "  ", "\x1F" "aX", "0021"},
                 {"a short bound", "B", "2", "  ", "\x1F" "aX", "0022"},
                 {"past a short bound", "B", "200", "  ", "\x1F" "aX", "004200"},
                 {"before every range", "B", "099", "  ", "\x1F" "aX", "004099"},
                 {"high octets after the digits", "B", "\xC3\xA9x", "  ", "\x1F" "aX", "003\xC3"},
                 {"a longer tag", "B", "1000", "  ", "\x1F" "aX", "0011000"},
             });
}

TEST(FldOrderKey, OtherGroupYieldsOncePerKey) {
  const FieldOrderRules rules = built_in(FormatGroup::kOther);
  // Counting starts after the rules are built, so what building them may yield is not included.
  // The second key is for a bibliographic field and must leave the count at 1.
  marc::testing::YieldCounter yields;
  FldOrderKey(rules, plain_context(), "Q", "245", "  ", "\x1F" "aX");
  EXPECT_EQ(yields.count(), 1);
  FldOrderKey(built_in(FormatGroup::kBibliographic), plain_context(), "B", "245", "  ", "\x1F" "aX");
  EXPECT_EQ(yields.count(), 1);
}

// A field without a link is keyed by its tag and indicators alone under the
// rules that need no text: the key FldOrderKey gives, without its text.
TEST(FldOrderKeyWithoutLink, KeysAsFldOrderKeyUnderTheRulesThatNeedNoText) {
  struct RuleCase {
    const char* name;
    FieldOrderRules rules;
    // This states the answer for tag 245 alone. Other fields under the same rules may differ, so
    // the loop below checks them against whatever the function reports.
    bool answers;  // whether a bibliographic 245 is keyed without its text
  };
  // The type under test holds bibliographic 100-399, and a by-tag rule comes last, so a
  // bibliographic tag outside both ranges borrows a type that needs no text. In the other group
  // the tested rule stands alone, and tags beyond 099 borrow its type.
  const auto one_rule = [](int order_type) {
    FieldOrderRules rules;
    SetFldOrder(rules, "B", "100", "399", order_type);
    SetFldOrder(rules, "B", "600", "699", kOrderByTag);
    SetFldOrder(rules, "Q", "001", "099", order_type);
    return rules;
  };
  // Rule numbers of three and four digits: the key keeps the last three.
  const auto behind_rules = [](int count, int order_type) {
    // The filler rules hold A00 alone, which none of the fields below has, so they do nothing but
    // raise the number of the rule that follows. After 120 of them it is rule 121, and after 1205
    // it is rule 1206, whose keys start with "206".
    FieldOrderRules rules;
    for (const char* letter : {"B", "Q"}) {
      for (int i = 0; i < count; ++i) SetFldOrder(rules, letter, "A00", "A00", kOrderByTag);
      SetFldOrder(rules, letter, "001", "999", order_type);
    }
    return rules;
  };
  // Kept apart from the case without rules because the other group tells the two states apart: an
  // emptied table numbers its fields "001", while one that never held a rule gives an empty key.
  FieldOrderRules emptied = one_rule(kOrderByTag);
  ClearFldOrder(emptied, "B");
  ClearFldOrder(emptied, "Q");
  FieldOrderRules paired = built_in(FormatGroup::kBibliographic);
  // The flag is set directly, without SetFldOrder, so the rules stay the built-in ones. It bears
  // on linked 880 fields, and as the fields here have no link their keys must come out the same.
  paired.paired_lc[static_cast<std::size_t>(FormatGroup::kBibliographic)] = true;
  const RuleCase kRules[] = {
      {"as constructed", as_constructed(), true},
      {"built-in authority", built_in(FormatGroup::kAuthority), true},
      {"built-in bibliographic", built_in(FormatGroup::kBibliographic), true},
      {"built-in bibliographic, paired LC", paired, true},
      {"built-in holdings", built_in(FormatGroup::kHoldings), true},
      {"built-in other", built_in(FormatGroup::kOther), true},
      {"no rules at all", FieldOrderRules{}, true},
      {"emptied tables", emptied, true},
      {"type 0", one_rule(0), true},
      {"by LCRI", one_rule(kOrderByLcri), false},
      {"generic", one_rule(kOrderGeneric), true},
      {"by second indicator", one_rule(kOrderBySecondIndicator), false},
      {"local first", one_rule(kOrderLocalFirst), false},
      {"reference", one_rule(kOrderReference), false},
      {"by tag", one_rule(kOrderByTag), true},
      {"by field link", one_rule(kOrderByFieldLink), false},
      {"as added", one_rule(kOrderAsAdded), true},
      {"by first indicator", one_rule(kOrderByFirstIndicator), true},
      {"RDA 33X", one_rule(kOrderRda33x), false},
      {"by subfield c", one_rule(kOrderBySubfieldC), false},
      {"unknown type", one_rule(99), true},
      {"by tag, rule 121", behind_rules(120, kOrderByTag), true},
      {"generic, rule 1206", behind_rules(1205, kOrderGeneric), true},
      {"by first indicator, rule 1206", behind_rules(1205, kOrderByFirstIndicator), true},
  };
  struct FieldCase {
    const char* letter;
    const char* tag;
    const char* indicators;
    const char* text;
  };
  // Texts with every subfield a rule can look at, but no link.
  const FieldCase kFields[] = {
      {"B", "245", "14", "\x1F" "aT\x1F" "tX\x1F" "2nal\x1F" "5DLC\x1F" "81.2\x1F" "3 Maps\x1F" "c9 cm"},
      {"B", "650", " 7", "\x1F" "aA\x1F" "2mesh"},
      {"B", "700", "1 ", "\x1F" "aN\x1F" "tT"},
      {"B", "880", "10", "\x1F" "aScript"},
      {"B", "008", "", "240101s2024"},
      {"B", "099", "", "x"},
      {"B", "1", "  ", "\x1F" "aX"},
      {"B", "\xC3\xA9x", "  ", "\x1F" "aX"},
      {"A", "400", "1 ", "\x1F" "wnnaa\x1F" "aSmyth"},
      {"A", "645", "  ", "\x1F" "aA\x1F" "5DLC"},
      {"H", "863", "  ", "\x1F" "81.1\x1F" "a5"},
      {"H", "852", "  ", "\x1F" "bMain"},
      {"Q", "005", "", "20240101"},
      {"Q", "245", "  ", "\x1F" "aTitle"},
      {"b", "500", "  ", "\x1F" "aNote"},
      {"", "100", "1 ", "\x1F" "aN"},
      {"B", "2450", "10", "\x1F" "aTitle"},
      {"Q", "0099", "", "x"},
  };
  // One cache for all the rules, forgotten at each change of them, as the
  // record object keeps it.
  ReadKeyCache kept;
  for (const RuleCase& r : kRules) {
    SCOPED_TRACE(r.name);
    // The cache looks entries up by group and tag, so without this a tag met under the previous
    // rules would still be answered with the key made for them.
    kept.Forget();
    std::string bib = "kept";
    EXPECT_EQ(FldOrderKeyWithoutLink(r.rules, "B", "245", "10", bib), r.answers);
    // A refusal must not touch the output, since the caller goes on to build the key from the
    // field's text.
    if (!r.answers) {
      EXPECT_EQ(bib, "kept") << "a key not given leaves the room as it was";
    }
    for (const FieldCase& f : kFields) {
      SCOPED_TRACE(std::string(f.letter) + " " + f.tag);
      std::string key = "kept";
      marc::testing::YieldCounter yields;
      const bool answered = FldOrderKeyWithoutLink(r.rules, f.letter, f.tag, f.indicators, key);
      // Saved before FldOrderKey runs on the same counter, so that the yields of the two can be
      // compared. For a field of the other group that is 1 here and 2 afterwards, and 2 - 1
      // matches.
      const int yielded = yields.count();
      const std::string want = FldOrderKey(r.rules, plain_context(), f.letter, f.tag, f.indicators, f.text);
      if (answered) {
        EXPECT_EQ(key, want);
        EXPECT_EQ(yielded, yields.count() - yielded) << "yields as FldOrderKey does";
      } else {
        // A field that cannot be keyed by its tag yields nothing here, because the full
        // FldOrderKey that has to follow does its own yield; yielding in both would count the
        // field twice.
        EXPECT_EQ(key, "kept");
        EXPECT_EQ(yielded, 0);
      }
      // In two steps, the key written over a room of any length, as a slot
      // taken again holds: empty, shorter, as long as, and longer than it.
      TagAloneRule rule;
      const int before = yields.count();
      // Finding the rule carries the whole yield of the one-step call, as the count is taken again
      // before a key is written. ASSERT_EQ stops the test on a mismatch because rule would not be
      // usable in the writes below.
      ASSERT_EQ(TagAloneKeyRule(r.rules, f.letter, f.tag, rule), answered);
      EXPECT_EQ(yields.count() - before, answered ? yielded : 0);
      if (!answered) continue;
      // The lengths surround those of real keys: "*" has one octet, "0022" four, "001245" six and
      // "0012450", for the tag 2450, seven. A writer that overwrites in place and forgets to
      // shorten or lengthen the string would leave x's or digits of the old content behind.
      for (const std::string& room : {std::string(), std::string("7"), std::string("0123"),
                                     std::string("012345"), std::string("0123456"),
                                     std::string(20, 'x')}) {
        std::string written = room;
        WriteTagAloneKey(rule, f.tag, f.indicators, written);
        EXPECT_EQ(written, want) << "over \"" << room << "\"";
      }
    }
    // A read keys a field of a tag of three octets by the key kept for its
    // tag, made on the first look, found on the second.
    for (int look = 0; look < 2; ++look) {
      for (const FieldCase& f : kFields) {
        // Tags such as "1", "2450" and "0099" are passed over because the cache is looked up by
        // tags of exactly three octets. "\xC3\xA9x" has three and is kept in.
        if (std::string_view(f.tag).size() != 3) continue;
        SCOPED_TRACE(std::string(f.letter) + " " + f.tag + (look == 0 ? ", made" : ", found"));
        std::string key = "kept";
        const bool answered = FldOrderKeyWithoutLink(r.rules, f.letter, f.tag, f.indicators, key);
        const ReadTagKey& entry = kept.Find(r.rules, FormatGroupOf(f.letter), f.tag);
        // The entry carries its own refusal: where tag_alone is false there is no key to write,
        // and the field has to be keyed from its text.
        ASSERT_EQ(entry.tag_alone, answered);
        if (!answered) continue;
        for (const std::string& room : {std::string(), std::string("7"), std::string("0123"),
                                       std::string("012345"), std::string(20, 'x')}) {
          std::string written = room;
          WriteReadTagKey(entry, f.indicators, written);
          EXPECT_EQ(written, key) << "over \"" << room << "\"";
        }
      }
    }
  }
}

// The keys kept for the tags read are those of their group's rules: every
// tag of three digits in every group, each group keyed otherwise, looked up
// in turn in one cache (whose few entries each tag shares with others) and
// looked up again, with indicators and without.
TEST(ReadKeyCache, KeepsTheKeyOfEachTagInEachGroup) {
  // Each group gets different rules so that an entry handed to the wrong group would show. Tag 245
  // is keyed "001245" for A, by its first indicator for B, "*" for H and "0022" for the other
  // group.
  FieldOrderRules rules;
  SetDefaultFldOrder(rules, FormatGroup::kAuthority);
  SetFldOrder(rules, "B", "001", "499", kOrderByFirstIndicator);
  SetFldOrder(rules, "B", "500", "999", kOrderGeneric);
  SetFldOrder(rules, "H", "000", "999", kOrderAsAdded);
  SetDefaultFldOrder(rules, FormatGroup::kOther);
  ReadKeyCache cache;
  int compared = 0;
  for (int look = 0; look < 2; ++look) {
    for (int t = 0; t <= 999; ++t) {
      char tag[4];
      std::snprintf(tag, sizeof tag, "%03d", t);
      for (const char* letter : {"A", "B", "H", "x"}) {
        // The empty string stands for a control field without indicators; a rule by first
        // indicator then has no character to add and must not read one.
        for (const char* indicators : {"", "7 ", " 4"}) {
          SCOPED_TRACE(std::string(letter) + " " + tag + " [" + indicators + "]");
          std::string want;
          const bool answered = FldOrderKeyWithoutLink(rules, letter, tag, indicators, want);
          const ReadTagKey& entry = cache.Find(rules, FormatGroupOf(letter), tag);
          ASSERT_EQ(entry.tag_alone, answered);
          if (!answered) continue;
          // The string starts with four characters of other content, so a key that is shorter,
          // such as "*", has to cut it down.
          std::string written = "room";
          WriteReadTagKey(entry, indicators, written);
          ASSERT_EQ(written, want);
          ++compared;
        }
      }
    }
  }
  // The authority rules by reference, local $5 and second indicator need
  // the text; every other rule keys by the tag alone.
  EXPECT_GT(compared, 2 * 3 * 3500);
}

// Told to forget, the cache gives the keys of the rules as they are now.
TEST(ReadKeyCache, ForgottenAfterAChangeOfTheRules) {
  FieldOrderRules rules = built_in(FormatGroup::kOther);
  ReadKeyCache cache;
  std::string key;
  // Tag 153 falls in the second, generic rule of the other group, which gives "002" and the first
  // digit of the tag.
  WriteReadTagKey(cache.Find(rules, FormatGroup::kOther, "153"), "1 ", key);
  EXPECT_EQ(key, "0021");
  // The table is emptied first because the earliest rule that holds a tag wins, and a rule added
  // behind the built-in ones would not be reached. The new rule is then number 1, and first
  // indicator 1 makes "0011".
  ClearFldOrder(rules, "x");
  SetFldOrder(rules, "x", "001", "999", kOrderByFirstIndicator);
  cache.Forget();
  WriteReadTagKey(cache.Find(rules, FormatGroup::kOther, "153"), "1 ", key);
  EXPECT_EQ(key, "0011");
  ClearFldOrder(rules, "x");
  // A reference key is built from the field's text, so after this change the cache has to report
  // that the tag alone does not decide, even though it gave keys for 153 twice before.
  SetFldOrder(rules, "x", "100", "199", kOrderReference);
  cache.Forget();
  EXPECT_FALSE(cache.Find(rules, FormatGroup::kOther, "153").tag_alone);
}

// Order keys compared as numbers of four octets order by sign as
// std::string's compare orders them: keys of every length up to ten, each
// differing from the others in one octet at any place (by the lowest and the
// highest octets, and octets about a digit and the sign bit), or in length,
// one the front of the other.
TEST(CompareOrderKeys, OrdersAsTheLibraryCompares) {
  // Ten octets make two full groups of four and a rest of two, so keys cut at each length cover
  // every rest from none to three, with and without full groups before it.
  const std::string full = "0011000245";
  std::vector<std::string> keys;
  for (std::size_t length = 0; length <= full.size(); ++length) {
    const std::string base = full.substr(0, length);
    keys.push_back(base);
    for (std::size_t at = 0; at < length; ++at) {
      // '/' and '1' are the neighbours of '0', and "\x7F" and "\x80" lie on either side of the
      // sign bit, where a signed comparison would turn the order round. Where the key already has
      // a '1', setting it again gives an equal key, so equal pairs of separate strings occur too.
      for (const char octet : {'\x00', '\x01', '/', '1', '\x7F', '\x80', '\xFF'}) {
        std::string key = base;
        key[at] = octet;
        keys.push_back(key);
      }
    }
  }
  // Both comparisons promise a sign and not a particular value, so each result is reduced to -1, 0
  // or 1 before they are compared.
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  const auto shown = [](const std::string& key) {
    std::string text;
    for (const char c : key) {
      char hex[4];
      // The cast keeps "\xFF" from being widened to a negative int, which would print as eight
      // digits and be cut off by the four-character buffer.
      std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(c));
      text += hex;
    }
    return "[" + text + "]";
  };
  int wrong = 0;
  for (const std::string& a : keys) {
    for (const std::string& b : keys) {
      const int want = sign(a.compare(b));
      const int got = sign(CompareOrderKeys(a, b));
      // The left side is tested first, so wrong grows on a mismatch and not otherwise. The first
      // ten are printed in full, and later ones are just counted: 396 keys make 156,816 pairs,
      // which could flood the output.
      if (got != want && ++wrong <= 10) {
        ADD_FAILURE() << shown(a) << " against " << shown(b) << ": " << got << ", not " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << keys.size() * keys.size() << " pairs";
}

// The rule a field of `tag` takes, walking the rules with the bounds compared
// as text: the first that holds it, else the last rule's type numbered as the
// last rule (one further for the other group), none where the other group's
// table never held a rule.
TagAloneRule RuleByWalk(const FldOrderTable& table, FormatGroup group, std::string_view tag) {
  TagAloneRule rule;
  for (std::size_t n = 0; n < table.rules.size(); ++n) {
    const FldOrderRule& r = table.rules[n];
    if (std::string_view(r.begin_tag) <= tag && tag <= std::string_view(r.end_tag)) {
      rule.number = static_cast<int>(n) + 1;
      rule.order_type = r.order_type;
      rule.ruled = true;
      return rule;
    }
  }
  // Returns the rule as default-constructed with ruled unset, the state in which FldOrderKey gives
  // an empty key. An emptied table passes this test and is numbered one beyond its zero rules.
  if (group == FormatGroup::kOther && !table.ever_held_rule) return rule;
  const int count = static_cast<int>(table.rules.size());
  rule.number = group == FormatGroup::kOther ? count + 1 : count;
  rule.order_type = table.rules.empty() ? 0 : table.rules.back().order_type;
  rule.ruled = true;
  return rule;
}

// The rule found by the bounds packed as numbers is the one the walk finds
// first, for every tag of three digits and tags of other lengths and octets,
// under the built-in rules of each group (every rule made to key by the tag,
// so that each is answered), rules of bounds of other lengths, overlapping
// and backward ranges, and tables emptied or never set. A tag with a letter
// is left to FldOrderKey, which looks for it in other rules.
TEST(TagAloneKeyRule, PackedBoundsFindTheRuleTheWalkFinds) {
  std::vector<std::string> tags;
  for (int t = 0; t <= 999; ++t) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", t);
    tags.emplace_back(digits);
  }
  // These lie around the packed width of three octets: empty, shorter and longer tags, some with a
  // blank inside or at the end, letters, and octets with the sign bit set.
  for (const char* odd : {"", "1", "10", "1000", "0a0", "00", "0000", "99", "9999", "A00",
                          "a99", "\xff\xff\xff", "\x80" "00", "5 0", "50 "})
    tags.emplace_back(odd);

  struct Set {
    const char* name;
    FieldOrderRules rules;
  };
  std::vector<Set> sets;
  for (const FormatGroup g : {FormatGroup::kAuthority, FormatGroup::kBibliographic,
                              FormatGroup::kHoldings, FormatGroup::kOther}) {
    FieldOrderRules rules = built_in(g);
    // Keeps the bounds and replaces the type by one that needs no text. Under the types as built
    // in, TagAloneKeyRule would decline many of these tags, and the rule number it found could not
    // be compared.
    for (FldOrderRule& r : rules.table(g).rules) r = FldOrderRule(r.begin_tag, r.end_tag, kOrderByTag);
    sets.push_back({"built-in keyed by tag", std::move(rules)});
    sets.push_back({"built-in", built_in(g)});
  }
  FieldOrderRules odd_bounds;
  for (const char* letter : {"A", "B", "H", "x"}) {
    // As text "5"-"59" holds 500-589 but not 590, because "59" is the front of "590" and so comes
    // before it. In the same way "0a"-"2000" holds 100-200 but not 201, "6000"-"7" holds 601-699
    // but not 600, and "900"-"99" ends at 989. The pair of empty bounds holds the empty tag alone,
    // and 350 is already taken by 300-399.
    SetFldOrder(odd_bounds, letter, "5", "59", kOrderByTag);
    SetFldOrder(odd_bounds, letter, "100", "050", kOrderGeneric);
    SetFldOrder(odd_bounds, letter, "", "", kOrderByFirstIndicator);
    SetFldOrder(odd_bounds, letter, "0a", "2000", kOrderByTag);
    SetFldOrder(odd_bounds, letter, "300", "399", kOrderByFirstIndicator);
    SetFldOrder(odd_bounds, letter, "350", "350", kOrderByTag);
    SetFldOrder(odd_bounds, letter, "6000", "7", kOrderGeneric);
    SetFldOrder(odd_bounds, letter, "800", "899", kOrderByLcri);
    SetFldOrder(odd_bounds, letter, "900", "99", kOrderGeneric);
  }
  sets.push_back({"bounds of other lengths", std::move(odd_bounds)});
  FieldOrderRules emptied = built_in(FormatGroup::kOther);
  // The x table did hold rules before this, so the set differs from the never-set one that
  // follows: its tags are ruled with number 1, while there they are not ruled at all.
  for (const char* letter : {"A", "B", "H", "x"}) ClearFldOrder(emptied, letter);
  sets.push_back({"emptied", std::move(emptied)});
  sets.push_back({"never set", FieldOrderRules{}});

  for (const Set& set : sets) {
    for (const char* letter : {"A", "B", "H", "x"}) {
      const FormatGroup group = FormatGroupOf(letter);
      for (const std::string& tag : tags) {
        SCOPED_TRACE(std::string(set.name) + " " + letter + " \"" + tag + "\"");
        const TagAloneRule want = RuleByWalk(set.rules.table(group), group, tag);
        TagAloneRule got;
        const bool answered = TagAloneKeyRule(set.rules, letter, tag, got);
        // Checked before the walk's result is used, since RuleByWalk treats a letter like any
        // other octet and its answer does not apply to such tags.
        if (IsLetterTag(tag)) {
          EXPECT_FALSE(answered);
          continue;
        }
        // Declining is accepted for just those types whose keys depend on more than tag and
        // indicators. Naming them here keeps a tag that was wrongly declined from passing
        // unnoticed.
        if (!answered) {
          EXPECT_TRUE(want.ruled);
          EXPECT_TRUE(want.order_type == kOrderByLcri || want.order_type == kOrderBySecondIndicator ||
                      want.order_type == kOrderLocalFirst || want.order_type == kOrderReference ||
                      want.order_type == kOrderByFieldLink || want.order_type == kOrderRda33x ||
                      want.order_type == kOrderBySubfieldC)
              << "type " << want.order_type;
          continue;
        }
        EXPECT_EQ(got.ruled, want.ruled);
        EXPECT_EQ(got.number, want.number);
        EXPECT_EQ(got.order_type, want.order_type);
      }
    }
  }
}

// The tags the as-added rule keys "*" whatever their text: all that rule's
// range holds as text, but an 880 and a tag with a letter.
TEST(TagKeyedAsAdded, TheTagsOfTheAsAddedRangeButAn880) {
  struct Case {
    const char* tag;
    bool want;
  };
  // Places are compared from the left: "88\xFF" is below "999" at its first octet, while "99:" is
  // above it at the last, ':' being the character after '9'. Length matters as well. "9" and
  // "0000" would lie between "000" and "999" as plain text, yet they are not keyed as added.
  const Case kCases[] = {
      {"000", true},  {"001", true},   {"245", true},   {"999", true},  {"880", false},
      {"879", true},  {"881", true},   {"0A0", false},  {"9/9", true},  {"99:", false},
      {"9z9", false}, {"00a", false},  {"0A ", true},   {"0A-", true},
      {"/99", false}, {":00", false},  {"00", false},   {"0000", false}, {"", false},
      {"\xFF" "00", false}, {"8\x80" "0", true}, {"88\xFF", true}, {"9", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(TagKeyedAsAdded(c.tag), c.want);
    // The range as the tag comparisons of the record store read it.
    EXPECT_EQ(TagKeyedAsAdded(c.tag),
              TagInRange(c.tag, "000", "999") && !TagIs(c.tag, "880") && !IsLetterTag(c.tag));
  }
}

TEST(FldOrderSortKey, EachOrderType) {
  // Own codes are listed once as words, with one in parentheses, and once as $5 subfields. Against
  // them a local rule adds 5 for the code in parentheses, 6 for the plain code DLC, even when
  // followed by "-B", and 9 for a foreign code or none, so own fields sort first under the same
  // tag.
  const FieldKeyContext context{bracketed, nullptr, "DLC (XY) DNLM",
                                "\x1F" "5DLC \x1F" "5XY \x1F" "5DNLM", "7"};
  struct Case {
    const char* name;
    int number;
    int type;
    const char* tag;
    const char* indicators;
    const char* text;
    std::string want;
  };
  // Number and type are passed in, so no table is consulted. Rule 1234 is cut to "234". Where a
  // field lacks what its type sorts by, a filler takes its place: "*" for a missing $3 and eight
  // zeros for a missing $c. Types without a part of their own, such as 0, 8 and 99, leave just the
  // number.
  const Case kCases[] = {
      {"generic", 2, 2, "245", "10", "\x1F" "aX", "0022"},
      {"number beyond 999", 1234, 6, "245", "10", "", "234245"},
      {"653 blank uses the sorting indicator", 3, 3, "653", "  ", "", "0037"},
      {"one indicator", 3, 3, "650", "1", "", "003"},
      {"local: own code in parentheses", 5, 4, "642", "  ", "\x1F" "a1\x1F" "5 XY ", "005642" "5"},
      {"local: own code", 5, 4, "642", "  ", "\x1F" "a1\x1F" "5DLC-B\x1F" "9x", "005642" "6"},
      {"local: last $5 counts", 5, 4, "642", "  ", "\x1F" "5DLC\x1F" "5ZZ", "005642" "9"},
      {"local: other code", 5, 4, "642", "  ", "\x1F" "a1\x1F" "5ZZ", "005642" "9"},
      {"local: no $5", 5, 4, "642", "  ", "\x1F" "a1", "005642" "9"},
      {"first indicator", 1, 11, "245", "14", "", "0011"},
      {"materials", 1, 12, "336", "  ", "\x1F" "3 Maps \x1F" "atext", "001[ Maps ]336"},
      {"no materials", 1, 12, "336", "  ", "\x1F" "atext", "001*336"},
      {"subfield c", 1, 13, "300", "  ", "\x1F" "a1\x1F" "c 12 cm", "001 12 cm"},
      {"no subfield c", 1, 13, "300", "  ", "\x1F" "a1", "00100000000"},
      {"as added", 7, 9, "245", "10", "", "*"},
      {"type 0", 4, 0, "245", "10", "\x1F" "aX", "004"},
      {"pairing types add nothing", 4, 8, "245", "10", "\x1F" "aX", "004"},
      {"unknown type", 4, 99, "245", "10", "\x1F" "aX", "004"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FldOrderSortKey(context, c.number, c.type, c.tag, c.indicators, c.text), c.want);
  }
}

TEST(FldOrderSortKey, SubfieldBeyondSixteenBitPositionsIsAnOverflow) {
  // With 32,765 characters in front, the delimiter is the 32,766th and the data after the "8"
  // begins at 32,768, one more than a signed 16-bit number can hold. The later text is one
  // character shorter, starts its data at 32,767 and still gets its key.
  const std::string text = std::string(32765, 'x') + "\x1F" "81.1";
  try {
    FldOrderSortKey(plain_context(), 2, kOrderByFieldLink, "863", "  ", text);
    FAIL() << "no error";
  } catch (const MarcError& e) {
    // MarcError number 6 is the overflow error; the full rule table reports the same number.
    EXPECT_EQ(e.number(), 6);
  }
  const std::string near = std::string(32764, 'x') + "\x1F" "81.1";
  EXPECT_EQ(FldOrderSortKey(plain_context(), 2, kOrderByFieldLink, "863", "  ", near),
            "002001.1863");
}

TEST(SetFldOrder, PairingSetsFlagsAndAddsAGenericRange) {
  FieldOrderRules rules;
  // Index 0 of the flag arrays is authority, 1 bibliographic and 2 holdings. A pairing type is not
  // stored as the type of the range: 600-699 goes into the table as generic, type 2, and the
  // pairing is remembered in the flag alone.
  SetFldOrder(rules, "B", "600", "699", kOrderPaired);
  EXPECT_TRUE(rules.paired[1]);
  EXPECT_FALSE(rules.paired_lc[1]);
  ASSERT_EQ(rules.table(FormatGroup::kBibliographic).rules.size(), 1u);
  EXPECT_EQ(rules.table(FormatGroup::kBibliographic).rules[0], (FldOrderRule{"600", "699", 2}));

  SetFldOrder(rules, "O", "880", "", kOrderPairedLc);  // the other group pairs through holdings
  EXPECT_TRUE(rules.paired[2]);
  EXPECT_TRUE(rules.paired_lc[2]);
  EXPECT_TRUE(rules.table(FormatGroup::kOther).rules.empty());

  ClearFldOrder(rules, "Q");  // does not touch the holdings flags
  EXPECT_TRUE(rules.paired[2]);
  // The flags go with the table of the group that owns them, so clearing holdings also ends the
  // pairing that was set through "O" above.
  ClearFldOrder(rules, "H");
  EXPECT_FALSE(rules.paired[2]);
  EXPECT_FALSE(rules.paired_lc[2]);
  ClearFldOrder(rules, "M");
  EXPECT_FALSE(rules.paired[1]);
  EXPECT_TRUE(rules.table(FormatGroup::kBibliographic).rules.empty());
}

TEST(SetFldOrder, TableHoldsAtMost32765Rules) {
  FieldOrderRules rules;
  // Identical rules are accepted one after another, as the table does not look for duplicates. The
  // call after the last must fail before it adds anything, which the size check at the end
  // confirms.
  for (std::size_t i = 0; i < kMaxFldOrderRules; ++i) SetFldOrder(rules, "A", "100", "199", 6);
  try {
    SetFldOrder(rules, "A", "100", "199", 6);
    FAIL() << "no error";
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), 6);
  }
  EXPECT_EQ(rules.table(FormatGroup::kAuthority).rules.size(), kMaxFldOrderRules);
}

// A second call in a row adds nothing, so the catch-all rule can be asked for repeatedly. Just the
// last rule is looked at: a 001-999 rule further up, even though it already holds those tags, does
// not stop a new one from being added.
TEST(AppendGenericFldOrder, OnlyWhenTheLastRuleIsNotTheWholeRange) {
  FldOrderTable table;
  AppendGenericFldOrder(table);
  AppendGenericFldOrder(table);
  EXPECT_EQ(table.rules, (std::vector<FldOrderRule>{{"001", "999", 2}}));
  table.rules = {{"001", "999", 6}, {"100", "199", 6}};
  AppendGenericFldOrder(table);
  AppendGenericFldOrder(table);
  EXPECT_EQ(table.rules.size(), 3u);
}

TEST(SummarizeFieldOrderInstructions, LinesOfEachGroup) {
  FieldOrderRules rules = as_constructed();
  // The as-added type has no wording of its own and reads like the generic one, so this text
  // cannot be used to tell the two apart.
  EXPECT_EQ(SummarizeFieldOrderInstructions(rules, "A"), "000-999 in generic order");
  EXPECT_EQ(SummarizeFieldOrderInstructions(rules, "H"), "000-999 in generic order");
  SetDefaultFldOrder(rules, FormatGroup::kHoldings);
  // Lines follow the order of the rules and are joined by "\r\n" without one at the end. Ranges
  // are given as stored, so overlapping ones such as 600-655 and 652-699 both appear in the
  // bibliographic summary.
  EXPECT_EQ(SummarizeFieldOrderInstructions(rules, "H"),
            "001-852 by tag\r\n853-869 in generic order\r\n870-999 by tag");
  SetDefaultFldOrder(rules, FormatGroup::kAuthority);
  EXPECT_EQ(SummarizeFieldOrderInstructions(rules, "A"),
            "001-399 by tag\r\n400-499 in reference order\r\n500-599 in reference order\r\n"
            "600-641 by tag\r\n642-642 local $5 comes first\r\n643-643 by tag\r\n"
            "644-644 local $5 comes first\r\n645-645 local $5 comes first\r\n"
            "646-646 local $5 comes first\r\n647-699 by tag\r\n"
            "700-799 by second indicator\r\n800-999 by tag");
  SetDefaultFldOrder(rules, FormatGroup::kBibliographic);
  EXPECT_EQ(SummarizeFieldOrderInstructions(rules, "B"),
            "001-399 by tag\r\n400-599 in generic order\r\n600-655 by second indicator\r\n"
            "652-699 by tag\r\n700-700 by LCRI 21.30J\r\n710-711 by LCRI 21.30J\r\n"
            "730-740 by tag\r\n741-799 in generic order\r\n800-840 in generic order\r\n"
            "850-999 in generic order");
  SetFldOrder(rules, "B", "100", "199", kOrderByFirstIndicator);
  EXPECT_TRUE(SummarizeFieldOrderInstructions(rules, "B").ends_with("\r\n100-199 by first indicator"));
  // D and M share the bibliographic rules when fields are keyed, but a summary is given for the
  // letters A, B and H alone.
  for (const char* other : {"D", "M", "a", "O", "", "AB"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(SummarizeFieldOrderInstructions(rules, other), "");
  }
  ClearFldOrder(rules, "A");
  EXPECT_EQ(SummarizeFieldOrderInstructions(rules, "A"), "");
}

std::string fixture(const char* name) {
  return (marc::testing::TestDataDir() / "order" / name).string();
}

TEST(LoadFldOrderFromFile, ExtendedSectionGivesRangesAndInstructions) {
  // Starts from the built-in table to show that loading replaces it: none of its ten rules is left
  // in front of those from the file.
  FieldOrderRules rules = built_in(FormatGroup::kBibliographic);
  LoadFldOrderFromFile(rules, "B", fixture("bibsup.cfg"));
  // Sequence matters here: 245 stands before 200-299, so it is keyed by its own rule 3 and the
  // rest of the range by rule 4. The closing 001-999 rule catches tags such as 500 that the file
  // does not mention.
  EXPECT_EQ(rules.table(FormatGroup::kBibliographic).rules,
            (std::vector<FldOrderRule>{{"001", "099", 6},
                                       {"100", "199", 2},
                                       {"245", "245", 6},
                                       {"200", "299", 6},
                                       {"600", "655", 3},
                                       {"700", "711", 1},
                                       {"001", "999", 2}}));
  EXPECT_TRUE(rules.paired[1]);
  EXPECT_TRUE(rules.paired_lc[1]);
}

TEST(LoadFldOrderFromFile, FieldOrderSectionGivesHundreds) {
  FieldOrderRules rules;
  // The table was empty before the call. Tags 001-009 and 010-099 come out as two rules, and the
  // hundreds that get no rule, such as 100-799, are left to the catch-all at the end.
  LoadFldOrderFromFile(rules, "H", fixture("holdsup.cfg"));
  EXPECT_EQ(rules.table(FormatGroup::kHoldings).rules,
            (std::vector<FldOrderRule>{{"001", "009", 6},
                                       {"010", "099", 6},
                                       {"800", "899", 7},
                                       {"900", "999", 2},
                                       {"001", "999", 2}}));
}

TEST(LoadFldOrderFromFile, NoFieldOrderLeavesTheCatchAllRuleAlone) {
  FieldOrderRules rules = built_in(FormatGroup::kAuthority);
  const std::string path = InstructionFilePath(
      (marc::testing::TestDataDir() / "order").string() + "/", "authsup.cfg");
  EXPECT_TRUE(path.ends_with("/AUTHSUP.CFG"));  // found in any letter case
  LoadFldOrderFromFile(rules, "A", path);
  EXPECT_EQ(rules.table(FormatGroup::kAuthority).rules,
            (std::vector<FldOrderRule>{{"001", "999", 2}}));
  // The pairing that comes with the built-in authority order is dropped along with its rules, even
  // though the file has no instruction to put in their place.
  EXPECT_FALSE(rules.paired[0]);
  // A file that is not there raises no error and has the same result as one without field order:
  // the catch-all rule by itself.
  LoadFldOrderFromFile(rules, "A", fixture("missing.cfg"));
  EXPECT_EQ(rules.table(FormatGroup::kAuthority).rules,
            (std::vector<FldOrderRule>{{"001", "999", 2}}));
}

// A lone tag becomes a range of one and, with no instruction, is generic. "650-" keeps an empty
// end, below which no tag can lie, so that rule holds nothing. PAIRED on 700-799 sets the flag and
// adds a generic range, while P on 880 sets the flag alone. The line without a name before "="
// gives no rule.
TEST(LoadFldOrderFromFile, RangeLines) {
  marc::testing::TempDir dir;
  marc::testing::WriteFileBytes(dir.path() / "x.cfg",
                                "[ExtendedFieldOrder]\n"
                                "a=600\n"
                                "b=650- TAG\n"
                                "c=700-799 PAIRED\n"
                                "d=880-880 P\n"
                                "=100 TAG\n");
  FieldOrderRules rules;
  LoadFldOrderFromFile(rules, "M", (dir.path() / "x.cfg").string());
  EXPECT_EQ(rules.table(FormatGroup::kBibliographic).rules,
            (std::vector<FldOrderRule>{{"600", "600", 2},
                                       {"650", "", 6},
                                       {"700", "799", 2},
                                       {"001", "999", 2}}));
  EXPECT_TRUE(rules.paired[1]);
}

// The sequence is padded to two digits, so "5" gives "05", and longer ones like "123" are kept.
// "245-01 (N " shows that a suffix without its slash gets one and loses the blanks around it.
TEST(IdentifySubfield6Pieces, TagSequenceAndSuffix) {
  struct Case {
    const char* text;
    const char* tag;
    const char* sequence;
    const char* suffix;
  };
  const Case kCases[] = {
      {"245-01/(N", "245", "01", "/(N"},
      {"880-5", "880", "05", ""},
      {"100-123/r", "100", "123", "/r"},
      {"245-01 (N ", "245", "01", "/(N"},
      {"245-01/", "245", "01", "/"},
      {"245-/(N", "245", "00", ""},  // no digits: everything up to them is dropped
      {"88", "88", "00", ""},
      {"", "", "00", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // The three strings start as "x" so that a piece that is missing from the text has to be
    // overwritten, with an empty string or "00".
    std::string tag = "x", sequence = "x", suffix = "x";
    IdentifySubfield6Pieces(c.text, tag, sequence, suffix);
    EXPECT_EQ(tag, c.tag);
    EXPECT_EQ(sequence, c.sequence);
    EXPECT_EQ(suffix, c.suffix);
  }
}

}  // namespace
}  // namespace marc::recordstore

namespace marc::recordstore {
namespace {

TEST(LoadOrderInstructions, ReadsTheThreeFilesOfAFolder) {
  FieldOrderRules rules = as_constructed();
  // The subfield tables are filled with their defaults first, so that the counts below show which
  // of them the files replaced and which stayed as they were.
  SfdOrderTables sfd;
  for (FormatGroup g : {FormatGroup::kAuthority, FormatGroup::kBibliographic,
                        FormatGroup::kHoldings, FormatGroup::kOther})
    SetDefaultSfdOrder(TableOf(sfd, g), g);
  LoadOrderInstructions(rules, sfd, (marc::testing::TestDataDir() / "order").string() + "/");
  EXPECT_EQ(rules.table(FormatGroup::kBibliographic).rules.size(), 7u);
  EXPECT_EQ(rules.table(FormatGroup::kHoldings).rules.size(), 5u);
  EXPECT_EQ(rules.table(FormatGroup::kAuthority).rules,
            (std::vector<FldOrderRule>{{"001", "999", 2}}));
  EXPECT_TRUE(PairedFieldOrder(rules, "B"));
  EXPECT_FALSE(PairedFieldOrder(rules, "H"));
  EXPECT_FALSE(PairedFieldOrder(rules, "Q"));
  EXPECT_EQ(TableOf(sfd, FormatGroup::kBibliographic).entries.size(), 3u);
  ASSERT_EQ(TableOf(sfd, FormatGroup::kHoldings).entries.size(), 1u);
  // Entries are compared in compiled form, by compiling the expected instruction in the same way,
  // so the test does not depend on how an entry is laid out.
  EXPECT_EQ(TableOf(sfd, FormatGroup::kHoldings).entries[0], CompileSfdOrderEntry("852", "8b{#hij}z"));
  ASSERT_EQ(TableOf(sfd, FormatGroup::kAuthority).entries.size(), 1u);
  EXPECT_EQ(TableOf(sfd, FormatGroup::kAuthority).entries[0], CompileSfdOrderEntry("100", "a{#dq}"));
  // The other group is never read from a file.
  EXPECT_EQ(TableOf(sfd, FormatGroup::kOther).entries.size(), 1u);
  EXPECT_TRUE(rules.table(FormatGroup::kOther).rules.empty());

  // Goes back to the built-in field rules and their pairing but leaves the subfield tables alone:
  // the three bibliographic entries read from the file are still there at the end.
  RestoreBuiltInFieldOrders(rules);
  EXPECT_EQ(rules.table(FormatGroup::kBibliographic).rules.size(), 10u);
  EXPECT_EQ(rules.table(FormatGroup::kAuthority).rules.size(), 12u);
  EXPECT_EQ(rules.table(FormatGroup::kHoldings).rules.size(), 3u);
  EXPECT_TRUE(PairedFieldOrder(rules, "A"));
  EXPECT_TRUE(PairedFieldOrder(rules, "Q"));  // through the holdings flag
  EXPECT_EQ(TableOf(sfd, FormatGroup::kBibliographic).entries.size(), 3u);
}

TEST(PrepareOrderTables, BuiltInForEmptyTablesCatchAllOtherwise) {
  FieldOrderRules rules = as_constructed();
  SfdOrderTables sfd;
  SetDefaultSfdOrder(TableOf(sfd, FormatGroup::kBibliographic), FormatGroup::kBibliographic);
  // False means that the table had a rule already, here the as-added one, and was merely completed
  // with the catch-all. True means that it was empty and took the built-in order.
  EXPECT_FALSE(PrepareOrderTables(rules, sfd, FormatGroup::kBibliographic));
  EXPECT_EQ(rules.table(FormatGroup::kBibliographic).rules,
            (std::vector<FldOrderRule>{{"000", "999", 9}, {"001", "999", 2}}));
  // The subfield table is completed by the same call, so the count covers the defaults set above
  // together with what preparing them added.
  EXPECT_EQ(TableOf(sfd, FormatGroup::kBibliographic).entries.size(), 169u);
  // Under the as-added rule the catch-all rule holds no tag of its own.
  EXPECT_EQ(FldOrderKey(rules, plain_context(), "B", "245", "10", "\x1F" "aX"), "*");

  EXPECT_TRUE(PrepareOrderTables(rules, sfd, FormatGroup::kOther));
  // The built-in order pairs the other group, not the holdings group whose
  // flag the other group reads.
  EXPECT_TRUE(PairedFieldOrder(rules, "Q"));
  EXPECT_FALSE(PairedFieldOrder(rules, "H"));
  EXPECT_EQ(SummarizeFieldOrderInstructions(rules, "B"),
            "000-999 in generic order\r\n001-999 in generic order");
  EXPECT_EQ(rules.table(FormatGroup::kOther).rules.size(), 2u);
  EXPECT_EQ(TableOf(sfd, FormatGroup::kOther).entries.size(), 1u);  // completed on selection
  // The built-in rules of the first call now count as existing ones, so this call returns false
  // and adds the catch-all as third rule and a second subfield entry.
  EXPECT_FALSE(PrepareOrderTables(rules, sfd, FormatGroup::kOther));
  EXPECT_EQ(rules.table(FormatGroup::kOther).rules.size(), 3u);
  EXPECT_EQ(TableOf(sfd, FormatGroup::kOther).entries.size(), 2u);
  ClearFldOrder(rules, "Q");  // the pairing went with the table
  EXPECT_FALSE(PairedFieldOrder(rules, "Q"));

  // An empty holdings table readied likewise leaves the flag the caller set
  // for both groups alone.
  ClearFldOrder(rules, "H");
  // Gives the other group a rule without pairing, so that any pairing found for it afterwards must
  // have come from readying the holdings table.
  SetFldOrder(rules, "Q", "100", "199", kOrderByTag);
  EXPECT_TRUE(PrepareFieldOrder(rules, FormatGroup::kHoldings));
  EXPECT_TRUE(PairedFieldOrder(rules, "H"));
  EXPECT_FALSE(PairedFieldOrder(rules, "Q"));
  // Sets the pairing explicitly after the holdings table was readied; the second PrepareFieldOrder
  // call has to leave it in place.
  SetFldOrder(rules, "Q", "880", "", kOrderPaired);
  EXPECT_TRUE(PairedFieldOrder(rules, "Q"));
  EXPECT_FALSE(PrepareFieldOrder(rules, FormatGroup::kHoldings));
  EXPECT_TRUE(PairedFieldOrder(rules, "Q"));
}

}  // namespace
}  // namespace marc::recordstore

namespace marc::recordstore {
namespace {

// The whole string must be a single capital letter that is known. "AB" does not pass for A, and
// lower-case, empty and unknown letters all go to the other group, so each input has an answer.
TEST(FormatGroupOf, LettersOfEachGroup) {
  struct Case {
    const char* letter;
    FormatGroup want;
  };
  const Case kCases[] = {
      {"A", FormatGroup::kAuthority},     {"B", FormatGroup::kBibliographic},
      {"D", FormatGroup::kBibliographic}, {"F", FormatGroup::kBibliographic},
      {"M", FormatGroup::kBibliographic}, {"P", FormatGroup::kBibliographic},
      {"S", FormatGroup::kBibliographic}, {"U", FormatGroup::kBibliographic},
      {"H", FormatGroup::kHoldings},      {"O", FormatGroup::kOther},
      {"Q", FormatGroup::kOther},         {"?", FormatGroup::kOther},
      {"a", FormatGroup::kOther},         {"", FormatGroup::kOther},
      {"AB", FormatGroup::kOther},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.letter);
    EXPECT_EQ(FormatGroupOf(c.letter), c.want);
  }
}

}  // namespace
}  // namespace marc::recordstore

namespace marc::recordstore {
namespace {

// The first three characters are read as a rule number, and that rule's type decides. "0056429"
// starts with 005, the rule for 642, and "009" names the rule for 646; both put the local $5
// first. The built-in authority order has twelve rules, so "013" names none, and "*" and the empty
// key have no number to read.
TEST(IsLocalInstitutionKey, ByTheRuleNumberOfTheKey) {
  const FieldOrderRules rules = built_in(FormatGroup::kAuthority);
  EXPECT_TRUE(IsLocalInstitutionKey(rules, "0056429"));   // rule 5: 642
  EXPECT_FALSE(IsLocalInstitutionKey(rules, "004600"));   // rule 4: by tag
  EXPECT_TRUE(IsLocalInstitutionKey(rules, "009"));
  EXPECT_FALSE(IsLocalInstitutionKey(rules, "*"));
  EXPECT_FALSE(IsLocalInstitutionKey(rules, "013"));      // beyond the rules
  EXPECT_FALSE(IsLocalInstitutionKey(rules, ""));
}

}  // namespace
}  // namespace marc::recordstore
