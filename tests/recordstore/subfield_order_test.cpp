#include "recordstore/subfield_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc::recordstore {

void PrintTo(const SfdOrderElement& element, std::ostream* os) {
  *os << "(" << element.type << ", \"" << element.codes << "\")";
}

namespace {

using Elements = std::vector<SfdOrderElement>;

// The entries of every group's built-in table once completed, and, where
// asked, as they stand before completion too.
std::vector<SfdOrderEntry> BuiltInSfdOrderEntries(bool before_completion_too) {
  std::vector<SfdOrderEntry> entries;
  for (const FormatGroup group : {FormatGroup::kAuthority, FormatGroup::kBibliographic,
                                  FormatGroup::kHoldings, FormatGroup::kOther}) {
    SfdOrderTable table;
    SetDefaultSfdOrder(table, group);
    if (before_completion_too)
      entries.insert(entries.end(), table.entries.begin(), table.entries.end());
    CompleteSfdOrderTable(table);
    entries.insert(entries.end(), table.entries.begin(), table.entries.end());
  }
  return entries;
}

TEST(CompileSfdOrderEntry, PatternsGiveTheirElementsAndRepeatedCodes) {
  struct Case {
    const char* pattern;
    Elements want;
    const char* repeated;
  };
  const Case kCases[] = {
      {"6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}",
       {{0, "6"}, {0, "a"}, {1, "qbcdek"}, {0, "u4"}, {2, "tkfghlmnoprs"}, {1, "vxyz"}},
       "k"},
      {"{6}{w}{a}{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}",
       {{0, "6"}, {0, "w"}, {0, "a"}, {1, "bcdgkn"}, {0, "eu4"}, {2, "tfhldgknmoprs"}, {1, "vxyz"}},
       "dgkn"},
      {"6{^xvyz}", {{0, "6"}, {3, "xvyz"}}, ""},
      {"{@ab}c", {{4, "ab"}, {0, "c"}}, ""},
      {"9{638}{abcdefghijklmnouvwxyz}", {{0, "9"}, {0, "638"}, {0, "abcdefghijklmnouvwxyz"}}, ""},
      {"{abc}", {{0, "abc"}}, ""},
      {"", {{0, ""}}, ""},                       // one element without codes
      {"{#ab", {{1, "ab"}}, ""},                 // a group left open ends with the pattern
      {"a}b", {{0, "a"}, {0, "b"}}, ""},         // a stray "}" does nothing
      {"{#ab{cd}", {{1, "ab"}, {0, "cd"}}, ""},  // "{" inside a group closes it
      {"a#!b", {{0, "a"}, {0, "#"}, {0, "!"}, {0, "b"}}, ""},  // markers only after "{"
      {"{aa}", {{0, "aa"}}, "a"},
      {"a{a}b", {{0, "a"}, {0, "a"}, {0, "b"}}, ""},  // codes outside braces are not counted
      {"{ab}{#ba}{b}", {{0, "ab"}, {1, "ba"}, {0, "b"}}, "bab"},
      {"{AB}", {{0, "AB"}}, ""},                 // any character serves as a code
      // A marker whose group stays empty keeps its type for the next element.
      {"{#}a", {{1, "a"}}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pattern);
    const SfdOrderEntry entry = CompileSfdOrderEntry("100", c.pattern);
    EXPECT_EQ(entry.tag, "100");
    EXPECT_EQ(entry.elements, c.want);
    EXPECT_EQ(entry.repeated_codes, c.repeated);
  }
}

TEST(SfdOrderTable, SettingATagAgainReplacesItsEntryInPlace) {
  SfdOrderTable table;
  CompileSfdOrderPattern(table, "245", "6a{#bc}");
  CompileSfdOrderPattern(table, "100", "a");
  CompileSfdOrderPattern(table, "245", "ab");
  ASSERT_EQ(table.entries.size(), 2u);
  EXPECT_EQ(table.entries[0].tag, "245");
  EXPECT_EQ(table.entries[0].elements, (Elements{{0, "a"}, {0, "b"}}));
  EXPECT_EQ(table.entries[1].tag, "100");
}

TEST(SfdOrderTable, BuiltInPatternsOfEachGroup) {
  struct Case {
    FormatGroup group;
    std::size_t count;
    const char* first_tag;
    const char* last_tag;
    const char* last_pattern;
  };
  const Case kCases[] = {
      {FormatGroup::kAuthority, 67, "010", "788", "6{#ai}25"},
      {FormatGroup::kBibliographic, 168, "010", "891", "9{638}{abcdefghijklmnouvwxyz}"},
      {FormatGroup::kHoldings, 1, "999", "999", "{#abcdefghijklmnopqrstuvwxyz0123456789}"},
      {FormatGroup::kOther, 1, "999", "999", "{#abcdefghijklmnopqrstuvwxyz0123456789}"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.first_tag);
    const auto patterns = BuiltInSfdOrderPatterns(c.group);
    ASSERT_EQ(patterns.size(), c.count);
    EXPECT_EQ(patterns.front().tag, c.first_tag);
    EXPECT_EQ(patterns.back().tag, c.last_tag);
    EXPECT_EQ(patterns.back().pattern, c.last_pattern);
    SfdOrderTable table;
    CompileSfdOrderPattern(table, "001", "a");  // emptied first
    SetDefaultSfdOrder(table, c.group);
    EXPECT_EQ(table.entries.size(), c.count);
    EXPECT_FALSE(IsSfdOrderTableComplete(table));
  }
}

TEST(SfdOrderTable, SomeBuiltInPatternsAsWritten) {
  struct Case {
    FormatGroup group;
    const char* tag;
    const char* pattern;
  };
  const Case kCases[] = {
      {FormatGroup::kAuthority, "100", "6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}"},
      {FormatGroup::kAuthority, "410", "{6}{w}{a}{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}"},
      {FormatGroup::kAuthority, "066", "{abc}"},
      {FormatGroup::kAuthority, "700", "68wa{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}205"},
      {FormatGroup::kBibliographic, "245", "6a{#bcfghknps}"},
      {FormatGroup::kBibliographic, "246", "6{i}{!abfghnp}5"},
      {FormatGroup::kBibliographic, "600", "63a{#bcdgq}{eu4}{!tfgklmnoprs}{#vxyz}20"},
      {FormatGroup::kBibliographic, "650", "63a{#bcde}{#vxyz}2"},
      {FormatGroup::kBibliographic, "773", "673{#abdghikmnoprstuwxyz}"},
      {FormatGroup::kBibliographic, "830", "63a{#nplfksdhmorgt}vx"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.tag);
    bool found = false;
    for (const SfdOrderPattern& p : BuiltInSfdOrderPatterns(c.group)) {
      if (p.tag != c.tag) continue;
      EXPECT_EQ(p.pattern, c.pattern);
      found = true;
    }
    EXPECT_TRUE(found);
  }
}

TEST(SfdOrderTable, CompletingEndsEveryEntryWithAllCodesOnce) {
  SfdOrderTable table;
  CompileSfdOrderPattern(table, "245", "6a{#bc}");
  CompileSfdOrderPattern(table, "999", "{#abcdefghijklmnopqrstuvwxyz0123456789}");
  CompleteSfdOrderTable(table);
  ASSERT_EQ(table.entries.size(), 3u);
  EXPECT_TRUE(IsSfdOrderTableComplete(table));
  EXPECT_EQ(table.entries[0].elements,
            (Elements{{0, "6"}, {0, "a"}, {1, "bc"}, {1, "abcdefghijklmnopqrstuvwxyz0123456789"}}));
  // Already ending with the all-codes group: unchanged.
  EXPECT_EQ(table.entries[1].elements, (Elements{{1, "abcdefghijklmnopqrstuvwxyz0123456789"}}));
  EXPECT_EQ(table.entries[2].tag, "XXX");
  EXPECT_EQ(table.entries[2].elements, (Elements{{1, "abcdefghijklmnopqrstuvwxyz0123456789"}}));
  EXPECT_EQ(table.entries[2].repeated_codes, "");

  const SfdOrderTable before = table;
  CompleteSfdOrderTable(table);
  EXPECT_EQ(table.entries, before.entries);
}

TEST(SfdOrderTable, BibliographicTableHolds169EntriesOnceComplete) {
  SfdOrderTable table;
  SetDefaultSfdOrder(table, FormatGroup::kBibliographic);
  EXPECT_EQ(table.entries.size(), 168u);
  SelectSfdOrderEntry(table, "245");
  EXPECT_EQ(table.entries.size(), 169u);
}

TEST(SelectSfdOrderEntry, ExactTagElseTheCatchAllEntry) {
  SfdOrderTable table;
  SetDefaultSfdOrder(table, FormatGroup::kAuthority);
  EXPECT_EQ(SelectSfdOrderEntry(table, "100").elements.size(), 7u);
  EXPECT_EQ(SelectSfdOrderEntry(table, "100").repeated_codes, "k");
  EXPECT_EQ(SelectSfdOrderEntry(table, "880").tag, "XXX");
  EXPECT_EQ(SelectSfdOrderEntry(table, "990").tag, "XXX");
  EXPECT_EQ(SelectSfdOrderEntry(table, "1").tag, "XXX");  // no prefixes or wildcards
  // An empty table completes to the catch-all entry alone.
  SfdOrderTable empty;
  EXPECT_EQ(SelectSfdOrderEntry(empty, "245").tag, "XXX");
  EXPECT_EQ(empty.entries.size(), 1u);
}

SfdOrderEntry authority_100() {
  SfdOrderTable table;
  SetDefaultSfdOrder(table, FormatGroup::kAuthority);
  return SelectSfdOrderEntry(table, "100");
}

SfdOrderEntry bibliographic(const char* tag) {
  SfdOrderTable table;
  SetDefaultSfdOrder(table, FormatGroup::kBibliographic);
  return SelectSfdOrderEntry(table, tag);
}

TEST(SfdOrderLookup, ElementOfANewSubfield) {
  struct Case {
    const char* code;
    bool title_before;
    int element;
    int type;
    const char* codes;
  };
  const Case kCases[] = {
      {"6", false, 0, 0, "6"},
      {"a", false, 1, 0, "a"},
      {"k", false, 2, 1, "qbcdek"},        // before any $t
      {"k", true, 4, 2, "tkfghlmnoprs"},   // after a $t: the led group
      {"q", true, 2, 1, "qbcdek"},         // the title counts only for repeated codes
      {"4", false, 3, 0, "u4"},
      {"z", false, 5, 1, "vxyz"},
      {"9", false, 6, 1, "abcdefghijklmnopqrstuvwxyz0123456789"},
      {"A", false, 1, 2, ""},              // in no element
      {"$", true, 1, 2, ""},
  };
  const SfdOrderEntry entry = authority_100();
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.code) + (c.title_before ? " after t" : ""));
    const SfdOrderPlace place = SfdOrderLookup(entry, c.code, c.title_before);
    EXPECT_EQ(place.element, c.element);
    EXPECT_EQ(place.type, c.type);
    EXPECT_EQ(place.codes, c.codes);
  }
}

TEST(SfdOrderLookup, RepeatedCodeWithoutATitleGroupFallsBackToALaterElement) {
  SfdOrderTable table;
  CompileSfdOrderPattern(table, "100", "{k}{#ka}");
  const SfdOrderEntry& entry = SelectSfdOrderEntry(table, "100");
  // Every element holding k lacks "t" except the all-codes group, which has it.
  EXPECT_EQ(SfdOrderLookup(entry, "k", true).element, 2);
  SfdOrderTable upper;
  CompileSfdOrderPattern(upper, "100", "{K}{#KA}");
  // No element with "t" holds K: the later fallback is taken, never element 0.
  const SfdOrderPlace place = SfdOrderLookup(SelectSfdOrderEntry(upper, "100"), "K", true);
  EXPECT_EQ(place.element, 1);
  EXPECT_EQ(place.type, 1);
  EXPECT_EQ(place.codes, "KA");
  SfdOrderTable first_only;
  CompileSfdOrderPattern(first_only, "100", "{KK}");
  EXPECT_EQ(SfdOrderLookup(SelectSfdOrderEntry(first_only, "100"), "K", true).codes, "");
}

TEST(SfdOrderCheck, PlaceBetweenNeighbours) {
  struct Case {
    const char* name;
    SfdOrderEntry entry;
    const char* code;
    std::optional<std::string_view> predecessor;
    std::optional<std::string_view> successor;
    bool title_before;
    int want;
  };
  const SfdOrderEntry a100 = authority_100();
  const SfdOrderEntry b245 = bibliographic("245");
  SfdOrderTable auth;
  SetDefaultSfdOrder(auth, FormatGroup::kAuthority);
  const SfdOrderEntry a066 = SelectSfdOrderEntry(auth, "066");
  const SfdOrderEntry catch_all = SelectSfdOrderEntry(auth, "990");
  SfdOrderTable empty_pattern;
  CompileSfdOrderPattern(empty_pattern, "500", "");
  const SfdOrderEntry e500 = SelectSfdOrderEntry(empty_pattern, "500");
  const Case kCases[] = {
      {"led group wants t first", a100, "t", "f", std::nullopt, false, -1},
      {"f after t", a100, "f", "t", std::nullopt, false, 0},
      {"f before t", a100, "f", std::nullopt, "t", false, 1},
      {"4 before u", a100, "4", "a", "u", false, 1},
      {"u after 4", a100, "u", "4", std::nullopt, false, -1},
      {"k after t is in the led group", a100, "k", "t", std::nullopt, true, 0},
      {"k without title flag", a100, "k", "t", std::nullopt, false, -1},
      {"q after a", a100, "q", "a", "k", false, 0},
      {"a after z", a100, "a", "z", std::nullopt, false, -1},
      {"no neighbours", a100, "z", std::nullopt, std::nullopt, false, 0},
      {"066 c before a", a066, "c", std::nullopt, "a", false, 0},
      {"066 a after c", a066, "a", "c", std::nullopt, false, 0},
      {"245 b before c", b245, "b", "a", "c", false, 0},
      {"245 c after b", b245, "c", "b", std::nullopt, false, 0},
      {"245 a after c", b245, "a", "c", std::nullopt, false, -1},
      {"245 c before a", b245, "c", std::nullopt, "a", false, 1},
      {"245 6 after a", b245, "6", "a", std::nullopt, false, -1},
      {"unknown code last", b245, "A", "c", std::nullopt, false, 0},
      {"catch-all entry", catch_all, "a", "z", "1", false, 0},
      {"empty pattern", e500, "a", "z", "b", false, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SfdOrderCheck(c.entry, c.code, c.predecessor, c.successor, c.title_before), c.want);
  }
}

// Every entry of every built-in table, hand-written entries of each group
// type, and every pair of codes: the key orders two codes as the check does.
TEST(SfdOrderKey, OrdersEveryPairOfCodesAsTheCheckDoes) {
  std::vector<SfdOrderEntry> entries = BuiltInSfdOrderEntries(false);
  for (const char* pattern : {"", "abc", "{abc}{#de}", "{!tfk}{^xy}{@z}", "a{!bcb}{cd}", "{dcba}"})
    entries.push_back(CompileSfdOrderEntry("999", pattern));
  // Past what the index holds: a code at place 261 of its group, and more
  // elements than the index counts.
  entries.push_back(CompileSfdOrderEntry("998", "{" + std::string(260, 'a') + "bc}d"));
  entries.push_back(CompileSfdOrderEntry("997", std::string(300, 'e') + "f"));
  std::string codes = "abcdefghijklmnopqrstuvwxyz0123456789 A-|";
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.tag);
    for (const char own : codes) {
      const std::string_view code(&own, 1);
      EXPECT_EQ(SfdOrderKey(entry, code), WalkSfdOrderKey(entry, code)) << code;
      for (const char other : codes) {
        const std::string_view neighbour(&other, 1);
        const bool above = SfdOrderKey(entry, neighbour) > SfdOrderKey(entry, code);
        const bool below = SfdOrderKey(entry, neighbour) < SfdOrderKey(entry, code);
        EXPECT_EQ(SfdOrderCheck(entry, code, neighbour, std::nullopt, false) == -1, above)
            << code << " after " << neighbour;
        EXPECT_EQ(SfdOrderCheck(entry, code, std::nullopt, neighbour, false) == 1, below)
            << code << " before " << neighbour;
      }
    }
  }
}

TEST(LoadSfdOrderFromFile, ReadsKeyLinesWithATagOfThree) {
  SfdOrderTable table;
  CompileSfdOrderPattern(table, "001", "a");
  LoadSfdOrderFromFile(table, (marc::testing::TestDataDir() / "order" / "bibsup.cfg").string());
  ASSERT_EQ(table.entries.size(), 3u);
  EXPECT_EQ(table.entries[0], CompileSfdOrderEntry("245", "6a{#bcfghknps}"));
  EXPECT_EQ(table.entries[1], CompileSfdOrderEntry("100", "6a{#bcdgq}{eu4}"));
  EXPECT_EQ(table.entries[2], CompileSfdOrderEntry("650", "a{#vxyz}{2}"));
}

TEST(LoadSfdOrderFromFile, MissingFileOrSectionLeavesTheTableEmpty) {
  marc::testing::TempDir dir;
  const char* kFiles[] = {"none.cfg", "empty.cfg"};
  marc::testing::WriteFileBytes(dir.path() / "empty.cfg", "[FieldOrder]\r\n1=TAG\r\n");
  for (const char* name : kFiles) {
    SCOPED_TRACE(name);
    SfdOrderTable table;
    CompileSfdOrderPattern(table, "245", "a");
    LoadSfdOrderFromFile(table, (dir.path() / name).string());
    EXPECT_TRUE(table.entries.empty());
  }
}

TEST(LoadSfdOrderFromFile, ReadsNoMoreThanTheSectionRoom) {
  marc::testing::TempDir dir;
  std::string text = "[SubfieldOrder]\r\n";
  // 2,000 lines of 15 octets and a separator each: 32,000 octets fit exactly.
  for (int i = 0; i < 2001; ++i) {
    const std::string tag = std::to_string(100 + i % 900);
    text += tag + "=abcdefghijk\r\n";
  }
  marc::testing::WriteFileBytes(dir.path() / "big.cfg", text);
  const auto lines = ReadInstructionSection((dir.path() / "big.cfg").string(), "SubfieldOrder");
  EXPECT_EQ(lines.size(), 2000u);
}

}  // namespace
}  // namespace marc::recordstore

namespace marc::recordstore {
namespace {

TEST(SfdOrderTagSlot, ThreeDigitTagsOnly) {
  struct Case {
    const char* tag;
    int want;
  };
  const Case kCases[] = {
      {"000", 0},    {"009", 9},    {"090", 90},   {"100", 100},  {"245", 245},
      {"999", 999},  {"/00", -1},   {"0:0", -1},   {"00/", -1},   {":99", -1},
      {"00:", -1},   {"24A", -1},   {"24", -1},    {"2450", -1},  {"", -1},
      {"LDR", -1},   {"2 5", -1},
      {"\xB2" "45", -1},  // an octet that would pass as a digit taken as signed
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(SfdOrderTagSlot(c.tag), c.want);
  }
}

TEST(SfdOrderTagSlot, HeldTagsTakeTheSlotOfTheOctetByOctetTest) {
  // Every octet in each of the three places, the others a digit each (0 or
  // 9, the ends of the range), and tags of other lengths.
  std::vector<std::string> tags = {"", "0", "24", "2450", "24 ", "LDR", "999", "000"};
  for (int place = 0; place < 3; ++place) {
    for (const char other : {'0', '9'}) {
      for (int octet = 0; octet < 256; ++octet) {
        std::string tag(3, other);
        tag[static_cast<std::size_t>(place)] = static_cast<char>(octet);
        tags.push_back(tag);
      }
    }
  }
  // Octets out of range in two places at once, below and above: a borrow
  // or a carry from one reaches the other.
  for (const char low : {'\0', '/', ':', '\x7F', '\x80', '\xAF', '\xB0', '\xFF'}) {
    for (const char high : {'\0', '/', '0', '5', '9', ':', '\x80', '\xFF'}) {
      tags.push_back(std::string{high, low, '1'});
      tags.push_back(std::string{high, '1', low});
      tags.push_back(std::string{'1', high, low});
      tags.push_back(std::string{low, high, '1'});
    }
  }
  for (int slot = 0; slot < 1000; ++slot) tags.push_back(std::to_string(1000 + slot).substr(1));
  for (const std::string& tag : tags) {
    SCOPED_TRACE(::testing::PrintToString(tag));
    EXPECT_EQ(SfdOrderTagSlotOfHeld(tag), SfdOrderTagSlot(tag));
  }
}

TEST(IndexSfdOrderEntry, MarksTheCodesASubfieldElementCannotPlaceByItsOwnOctet) {
  // Seventy elements of one code each: a subfield element's order octet
  // holds the first 63 of them.
  const std::string pattern =
      "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-=+*&%$~";
  const SfdOrderEntry entry = CompileSfdOrderEntry("500", pattern);
  ASSERT_EQ(entry.elements.size(), 70u);
  struct Case {
    char code;
    bool outside;
    int type;
  };
  const Case kCases[] = {
      {'a', false, kOrderedGroup},  // element 0
      {'Z', false, kOrderedGroup},  // element 61
      {'-', false, kOrderedGroup},  // element 62, the last an octet holds
      {'=', true, kOrderedGroup},   // element 63
      {'~', true, kOrderedGroup},   // element 69
      {'?', true, kLedGroup},       // in no element
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    const SfdOrderCode& code = entry.codes[static_cast<unsigned char>(c.code)];
    EXPECT_EQ((code.kind & SfdOrderCode::kOutsideOctetSfdOrderCode) != 0, c.outside);
    EXPECT_EQ(code.Type(), c.type);
  }
  // The mark leaves the type and the repeated mark as they are.
  const SfdOrderEntry free = CompileSfdOrderEntry("500", "{#abca}");
  EXPECT_EQ(free.codes['a'].Type(), kFreeGroup);
  EXPECT_TRUE(free.codes['a'].Repeated());
  EXPECT_EQ(free.codes['a'].kind & SfdOrderCode::kOutsideOctetSfdOrderCode, 0);
  // An entry too long for the index marks every code.
  EXPECT_EQ(CompileSfdOrderEntry("500", std::string(254, 'a')).codes['a'].kind &
                SfdOrderCode::kOutsideOctetSfdOrderCode,
            0);
  EXPECT_NE(CompileSfdOrderEntry("500", std::string(255, 'a')).codes['a'].kind &
                SfdOrderCode::kOutsideOctetSfdOrderCode,
            0);
}

// The index holds the key of every octet an element holds, as the walk
// gives it, unless the walk's key does not fit: in every built-in entry,
// complete, and in entries of each group type, of codes repeated inside and
// across groups, and of places and elements past what the index holds.
TEST(IndexSfdOrderEntry, HoldsTheWalksKeyOfEveryCodeThatFits) {
  std::vector<SfdOrderEntry> entries = BuiltInSfdOrderEntries(true);
  for (const char* pattern : {"", "abc", "{abc}{#de}", "{!tfk}{^xy}{@z}", "a{!bcb}{cd}", "{dcba}",
                              "x{dcba}", "x{!dcbad}{#a}{!ea}", "ab{ba}{ab}", "x{\xFF\x01 \x1F}"})
    entries.push_back(CompileSfdOrderEntry("999", pattern));
  // A code at place 255 of its group fits, one at 256 does not; an entry
  // of 254 elements is indexed, one of 255 not.
  std::string long_group = "x{";
  long_group.append(254, 'a').append("bcd}e");
  entries.push_back(CompileSfdOrderEntry("998", long_group));
  entries.push_back(CompileSfdOrderEntry("997", std::string(252, 'e').append("fg")));
  entries.push_back(CompileSfdOrderEntry("996", std::string(253, 'e').append("fg")));
  int keys = 0;
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.tag);
    std::string held;
    for (const SfdOrderElement& element : entry.elements) held += element.codes;
    for (int octet = 0; octet < 256; ++octet) {
      const char own = static_cast<char>(octet);
      const std::string_view code(&own, 1);
      const std::uint16_t key = entry.codes[static_cast<unsigned char>(own)].key;
      const std::uint64_t walked = WalkSfdOrderKey(entry, code);
      const bool fits = held.find(own) != std::string::npos &&
                        entry.elements.size() < kNoSfdOrderElement && (walked & 0xFFFFFFFFu) <= 0xFF;
      if (!fits) {
        EXPECT_EQ(key, kNoSfdOrderKey) << octet;
        continue;
      }
      ++keys;
      ASSERT_NE(key, kNoSfdOrderKey) << octet;
      EXPECT_EQ(SfdOrderKeyOf(key), walked) << octet;
    }
  }
  EXPECT_GT(keys, 10000);
  // The places at the edge, worked out by hand: "b" at 255, "c" at 256.
  const SfdOrderEntry& edge = entries[entries.size() - 3];
  EXPECT_EQ(edge.codes['a'].key, (1 << 8) | 1);
  EXPECT_EQ(edge.codes['b'].key, (1 << 8) | 255);
  EXPECT_EQ(edge.codes['c'].key, kNoSfdOrderKey);
  EXPECT_EQ(edge.codes['e'].key, (2 << 8) | 1);
  EXPECT_EQ(entries[entries.size() - 2].codes['g'].key, (253 << 8) | 1);
  EXPECT_EQ(entries.back().codes['g'].key, kNoSfdOrderKey);
}

// Completing a table indexes only the codes its all-codes group adds: the
// index must come out as the whole entry indexed afresh gives it, for every
// built-in entry and for entries whose codes, groups, repeats and lengths
// reach each edge of the index.
TEST(IndexAppendedAllCodesGroup, GivesTheIndexOfTheWholeEntry) {
  std::vector<SfdOrderEntry> entries = BuiltInSfdOrderEntries(false);
  SfdOrderTable table;
  for (const FormatGroup group : {FormatGroup::kAuthority, FormatGroup::kBibliographic,
                                  FormatGroup::kHoldings, FormatGroup::kOther}) {
    SetDefaultSfdOrder(table, group);
    entries.insert(entries.end(), table.entries.begin(), table.entries.end());
  }
  for (const char* pattern :
       {"", "abc", "{abc}{#de}", "{!tfk}{^xy}{@z}", "a{!bcb}{cd}", "{dcba}", "x{dcba}",
        "x{!dcbad}{#a}{!ea}", "ab{ba}{ab}", "x{\xFF\x01 \x1F}", "{#9z}", "{0a}{!9b}{@8c}",
        "ABC{#XYZ}", "{t}{aa}{#tt}"})
    entries.push_back(CompileSfdOrderEntry("999", pattern));
  // Elements 63 and on are outside an element's octet; an entry of 254
  // elements is indexed, one of 255 not.
  for (const std::size_t length : {61u, 62u, 63u, 64u, 100u, 252u, 253u, 254u, 255u}) {
    std::string pattern(length, 'A');
    pattern[0] = 'a';
    pattern[length / 2] = 'q';
    entries.push_back(CompileSfdOrderEntry("998", pattern));
  }
  std::string long_group = "x{";
  long_group.append(254, 'a').append("bcd}e");
  entries.push_back(CompileSfdOrderEntry("997", long_group));
  int codes_added = 0;
  for (SfdOrderEntry entry : entries) {
    SCOPED_TRACE(entry.tag + " of " + std::to_string(entry.elements.size()));
    entry.elements.push_back({kFreeGroup, std::string(kAllSubfieldCodes)});
    SfdOrderEntry whole = entry;
    IndexSfdOrderEntry(whole);
    const SfdOrderEntry before = entry;
    IndexAppendedAllCodesGroup(entry);
    for (std::size_t octet = 0; octet < 256; ++octet) {
      ASSERT_EQ(entry.codes[octet], whole.codes[octet]) << octet;
      codes_added += entry.codes[octet] != before.codes[octet] ? 1 : 0;
    }
  }
  EXPECT_GT(codes_added, 1000);
  // An entry whose last element is not the all-codes group is indexed whole.
  SfdOrderEntry other = CompileSfdOrderEntry("500", "ab");
  other.elements.push_back({kOrderedGroup, "cd"});
  SfdOrderEntry whole = other;
  IndexSfdOrderEntry(whole);
  IndexAppendedAllCodesGroup(other);
  EXPECT_EQ(other, whole);
}

TEST(SfdOrderElementOf, FirstHoldingElementElseTheLast) {
  SfdOrderTable table;
  SetDefaultSfdOrder(table, FormatGroup::kAuthority);
  const SfdOrderEntry& entry = SelectSfdOrderEntry(table, "100");
  EXPECT_EQ(SfdOrderElementOf(entry, "6"), 0u);
  EXPECT_EQ(SfdOrderElementOf(entry, "k"), 2u);   // no title rule
  EXPECT_EQ(SfdOrderElementOf(entry, "t"), 4u);
  EXPECT_EQ(SfdOrderElementOf(entry, "9"), 6u);   // the all-codes group
  EXPECT_EQ(SfdOrderElementOf(entry, "A"), 6u);   // in no element: the last
  EXPECT_EQ(SfdOrderElementOf(entry, "ab"), 6u);  // not a one-octet code
}

}  // namespace
}  // namespace marc::recordstore
