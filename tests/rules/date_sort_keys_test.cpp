/*
 * Checks the sort keys made from date texts, first by fixed examples and then by order. Tables pin
 * the whole keys for $d and $y and the helpers for era marks, qualifiers, months and the word TO.
 * The last two tests generate random dates together with the period each one means, build the
 * keys, sort by them and compare neighbours by period. A change of key layout therefore fails the
 * tables, while a change that breaks chronology also fails the generated tests.
 */
#include "rules/date_sort_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "rules_test_support.h"

namespace marc::rules {
namespace {

using testing::Marc8Text;
using testing::Utf8Text;

struct KeyCase {
  const char* text;
  const char* want;
};

TEST(SfdSortingFormD, Keys) {
  // A key is the start, a letter and the end, with the end year taken from 9999 so that later ends
  // sort first: 1900-1980 gives 1900, 00, D, 8019, 00. An open end gets 9999 and sorts last. A
  // B.C. start is taken from 99999 behind 0000, so 500 gives 99499 and earlier years come first. A
  // range from B.C. into A.D. has C in place of D, which puts it ahead of ranges with the same
  // start that end B.C.
  const KeyCase kCases[] = {
      {"1900-1980", "190000D801900"},
      {"1900-1990", "190000D800900"},
      {"1900-", "190000D999900"},
      {"1900", "190000D809900"},
      {"b. 1900", "190000D809900"},
      {"d. 1980", "198000D801900"},
      {"fl. 1850-1870", "185000D812900"},
      {"ca. 1900-1980", "190000D801900"},
      {"active 1900-1980", "190000D801900"},
      {"1900-1980.", "190000D801900"},
      {"20th cent.", "190000D800000"},
      {"17th-18th centuries", "160000D820000"},
      {"500 B.C.", "00009949900D0000050000"},
      {"500 B.C.E.", "00009949900C949900"},
      {"100-44 B.C.", "00009989900D0000004400"},
      {"44 B.C.-14", "00009995500C998500"},
      {"44 B.C.-14 A.D.", "00009995500C998500"},
      {"1900 Jan. 5-1980", "19000105D801900"},
      {"1900 (?)", "190000D80990000"},
      {"[1900-1980]", "190000D801900"},
      {"", "000100D999900"},
      {"unknown", "000100D999900"},
      {"x  y 1980", "198000D801900"},
      {"\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", "000100D999900"},
      {"ca. ca. 1900", "190000D809900"},
  };
  Utf8Text text;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SfdSortingFormD(text.path, c.text), c.want);
  }
}

TEST(SfdSortingFormD, EightBitTextGivesTheSameKeys) {
  Marc8Text text;
  EXPECT_EQ(SfdSortingFormD(text.path, "1900 Jan. 5-1980"), "19000105D801900");
  EXPECT_EQ(SfdSortingFormD(text.path, "500 B.C."), "00009949900D0000050000");
}

TEST(SfdSortingFormDExtension, MonthAndDay) {
  // The month has to come first, so "5 JAN" gives 0000, and a month without a day gets 00 for the
  // day. SEPT is accepted here, although SortingFormMonthNumber refuses it.
  const KeyCase kCases[] = {
      {"JAN", "0100"},  {"JANUARY 15", "0115"}, {"5 JAN", "0000"},
      {"Dec. 31", "1231"}, {"SEPT 105", "0905"}, {"", ""},
  };
  Utf8Text text;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SfdSortingFormDExtension(text.path, c.text), c.want);
  }
}

TEST(SortingFormEraFlags, MarksAndCommas) {
  struct Case {
    const char* text;
    bool bc;
    bool ad;
    const char* after;
  };
  // A comma before an era mark is removed and one blank is left between number and mark. "44
  // B.C.-14" sets both flags though no A.D. mark is written, and plain years set neither.
  const Case kCases[] = {
      {"500, B.C.", true, false, "500 B.C."},
      {"500,B.C.", true, false, "500 B.C."},
      {"500 B. C.", true, false, "500 B. C."},
      {"500 BC", true, false, "500 BC"},
      {"500, BC", true, false, "500 BC"},
      {"A.D. 500", false, true, "A.D. 500"},
      {"500,C.E.", false, true, "500 C.E."},
      {"500 B.C.E.", true, true, "500 B.C.E."},
      {"100-44 B.C.", true, false, "100-44 B.C."},
      {"44 B.C.-14", true, true, "44 B.C.-14"},
      {"1900-1980", false, false, "1900-1980"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // A copy that can be changed, because the call edits the text in place as well as returning
    // the flags.
    std::string text = c.text;
    const EraFlags flags = SortingFormEraFlags(text);
    EXPECT_EQ(flags.bc, c.bc);
    EXPECT_EQ(flags.ad, c.ad);
    EXPECT_EQ(text, c.after);
  }
}

TEST(SortingFormStripQualifiers, Removes) {
  const KeyCase kCases[] = {
      {"CA. 1900-1980", "1900-1980"},
      {"1900 CA.-1980", "1900 -1980"},
      {"FL. 1850", "1850"},
      {"ACTIVE 1850", "1850"},
      {"500 B.C.", "500"},
      {"A.D. 500", "500"},
      {"(1900-[1980])", "1900-1980"},
      {"1900,", "1900"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SortingFormStripQualifiers(c.text), c.want);
  }
}

TEST(SfdSortingFormY, Keys) {
  // The end is again taken from 9999: 1939-1945 ends in 8054, since 9999 - 1945 = 8054. Unlike in
  // $d, an open end is 0000 and sorts first, and a B.C. start is taken from 9999, so 500 gives
  // 9499. Centuries are widened to their years, the 5th B.C. to 500 through 401. "To 1500" starts
  // with eight zeros, ahead of any dated start. A text without a date becomes its own key in
  // capitals.
  const KeyCase kCases[] = {
      {"20th century", "1900D8000"},
      {"Early 20th century", "1900D8000"},
      {"1st century", "0001D9900"},
      {"16th-18th centuries", "1500D8200"},
      {"16th and 17th centuries", "1500D8300"},
      {"1939-1945", "1939D8054"},
      {"1950-", "1950D0000"},
      {"1950-1960", "1950D8039"},
      {"To 1500", "00000000C8499"},
      {"Ancient to 1500", "00000000C8499"},
      {"Before 1500", "00000000C8499"},
      {"Early works to 1500", "00000000C8499"},
      {"-1500", "00009999C8499"},
      {"Middle Ages, 600-1500", "0600D8499"},
      {"Revolution, 1775-1783", "1775D8216"},
      {"1945 (May 8)", "1945E0508D8054"},
      {"1914-1918 (World War)", "1914D8081"},
      {"1500 to 1600", "15001600D8499"},
      {"Reformation period", "REFORMATION PERIOD"},
      {"Riots, May 4 1970", "1970E0504D8029"},
      {"Siege of 1870", "1870D8129"},
      {"500 B.C.", "00009499D00000500"},
      {"5th century B.C.", "00009499D00000401"},
      {"5th-3rd centuries B.C.", "00009499D00000201"},
      {"Century", "CENTURY"},
      {"", ""},
  };
  Utf8Text text;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SfdSortingFormY(text.path, c.text), c.want);
  }
}

TEST(SortingFormMonthNumber, FullNameOrThreeLetters) {
  struct Case {
    const char* text;
    bool ok;
    const char* month;
  };
  const Case kCases[] = {
      {"MAY", true, "05"},      {"MAYBE", false, ""},     {"JAN.", true, "01"},
      {"JAN 1945", true, "01"}, {"JANUARY 1945", true, "01"}, {"JANUS", false, ""},
      {"SEPT", false, ""},      {"DECEMBER", true, "12"}, {"XYZ", false, ""},
  };
  Utf8Text text;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // Filled beforehand so that the refused rows prove that a failure empties the month and does
    // not leave the old value.
    std::string month = "old";
    EXPECT_EQ(SortingFormMonthNumber(text.path, c.text, month), c.ok);
    EXPECT_EQ(month, c.month);
  }
  // Only the front of a long text decides; characters of empty form may
  // stand between the month's letters and what follows them.
  const std::string tail(20000, 'X');
  std::string marks;
  for (int i = 0; i < 1000; ++i) marks += "\xCC\x81";
  struct LongCase {
    std::string text;
    bool ok;
    const char* month;
  };
  const LongCase kLongCases[] = {
      {"JAN 15 " + tail, true, "01"},
      {"JANUARY" + tail, false, ""},
      {"MAY" + marks + "BE" + tail, false, ""},
      {"MAY" + marks + " 4" + tail, true, "05"},
  };
  for (const auto& c : kLongCases) {
    SCOPED_TRACE(c.text.substr(0, 8));
    std::string month = "old";
    EXPECT_EQ(SortingFormMonthNumber(text.path, c.text, month), c.ok);
    EXPECT_EQ(month, c.month);
  }
}

TEST(SortingFormDigitFollows, PositionsOfTo) {
  // Position 6 belongs to the TO in these texts. The end of the text right after TO counts as a
  // digit, a leading 0 does not.
  EXPECT_TRUE(SortingFormDigitFollows("EARLY TO 1500", 6));
  EXPECT_FALSE(SortingFormDigitFollows("EARLY TO THE END", 6));
  EXPECT_TRUE(SortingFormDigitFollows("EARLY TO", 6));
  EXPECT_FALSE(SortingFormDigitFollows("EARLY TO 0500", 6));
  EXPECT_FALSE(SortingFormDigitFollows("EARLY TO 1500", 0));
}

// --- Chronological order of generated dates ---

// A generated date text with its period: years before the common era are
// negative; `open_end` ranges have no end year.
struct Period {
  std::string text;
  int start;
  int end;
  // When this is set, end is a filler of 0 that the ranking does not read.
  bool open_end = false;
  bool open_start = false;
};

// Expects the negative year that Period uses: Bc(-44) gives "44 B.C.".
std::string Bc(int year) { return std::to_string(-year) + " B.C."; }

// The caller's generator is advanced by each draw, so its seed fixes the list for a given standard
// library; the distributions may give other values with another one.
std::vector<Period> HeadingDates(std::mt19937& rng) {
  std::uniform_int_distribution<int> ad(1000, 2020);
  std::uniform_int_distribution<int> bc(1, 999);
  std::uniform_int_distribution<int> span(0, 90);
  std::uniform_int_distribution<int> form(0, 8);
  std::vector<Period> periods;
  for (int i = 0; i < 3000; ++i) {
    const int y = ad(rng);
    const int e = y + span(rng);
    switch (form(rng)) {
      case 0: periods.push_back({std::to_string(y), y, y}); break;
      case 1: periods.push_back({std::to_string(y) + "-" + std::to_string(e), y, e}); break;
      case 2: periods.push_back({std::to_string(y) + "-", y, 0, true}); break;
      case 3: periods.push_back({"b. " + std::to_string(y), y, y}); break;
      case 4: periods.push_back({"fl. " + std::to_string(y) + "-" + std::to_string(e), y, e}); break;
      case 5: periods.push_back({"ca. " + std::to_string(y) + "-" + std::to_string(e) + ".", y, e}); break;
      case 6: {
        const int b = bc(rng);
        periods.push_back({Bc(-b), -b, -b});
        break;
      }
      case 7: {
        const int b = bc(rng);
        // Held at 1 because there is no year 0: a start of 30 B.C. with a span of 50 ends in 1
        // B.C.
        const int b_end = std::max(1, b - span(rng));
        periods.push_back({std::to_string(b) + "-" + Bc(-b_end), -b, -b_end});
        break;
      }
      default: {
        const int b = bc(rng);
        // Adding 1 gives the years 1 to 91, again leaving out a year 0.
        const int a = span(rng) + 1;
        periods.push_back({Bc(-b) + "-" + std::to_string(a) + " A.D.", -b, a});
        break;
      }
    }
  }
  return periods;
}

std::vector<Period> ChronologicalSubdivisions(std::mt19937& rng) {
  std::uniform_int_distribution<int> ad(1000, 2020);
  std::uniform_int_distribution<int> bc(1, 999);
  std::uniform_int_distribution<int> span(0, 90);
  std::uniform_int_distribution<int> century(11, 21);
  std::uniform_int_distribution<int> form(0, 7);
  const char* const kSuffix[] = {"th", "st", "nd", "rd"};
  const auto ordinal = [&](int n) {
    const int last = n % 10;
    // The tens digit is tested first, so 11, 12 and 13 take "th" while 21 takes "st". The index
    // stays between 1 and 3 here.
    return std::to_string(n) + ((n / 10) % 10 != 1 && last >= 1 && last <= 3 ? kSuffix[last] : "th");
  };
  std::vector<Period> periods;
  for (int i = 0; i < 3000; ++i) {
    const int y = ad(rng);
    const int e = y + span(rng);
    switch (form(rng)) {
      case 0: periods.push_back({std::to_string(y), y, y}); break;
      case 1: periods.push_back({std::to_string(y) + "-" + std::to_string(e), y, e}); break;
      case 2: periods.push_back({"Reign of X, " + std::to_string(y) + "-" + std::to_string(e), y, e}); break;
      case 3: {
        const int n = century(rng);
        // Counts the 20th century as 1900 to 1999, the same span that its key 1900D8000 stands
        // for.
        periods.push_back({ordinal(n) + " century", (n - 1) * 100, (n - 1) * 100 + 99});
        break;
      }
      case 4: periods.push_back({"To " + std::to_string(y), 0, y, false, true}); break;
      case 5: {
        const int b = bc(rng);
        periods.push_back({Bc(-b), -b, -b});
        break;
      }
      // Month and day put an E behind the year, so this key sorts after the D keys of the same
      // start year. The ranking agrees, because a period that ends in its start year has the
      // earliest end possible.
      case 6: periods.push_back({std::to_string(y) + " (June 4)", y, y}); break;
      default: periods.push_back({"War of " + std::to_string(y), y, y}); break;
    }
  }
  return periods;
}

// Sorted by key, the periods come by their start (open starts first), and
// among equal starts by their end, the later first (an open end where the
// key puts it: last for $d, first for $y).
void ExpectChronological(std::vector<std::pair<std::string, Period>> keyed, bool open_end_first) {
  // Sorts a copy, as the list is passed by value. Equal keys stay in the order they were
  // generated, so periods that share a key should also share a rank.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto rank = [open_end_first](const Period& p) {
    // The end is negated to put later ends first: -1980 comes before -1950. The value 100000 lies
    // beyond the generated years, so an open end goes before or behind all of them.
    const int end_rank = p.open_end ? (open_end_first ? -100000 : 100000) : -p.end;
    if (p.open_start) return std::make_tuple(0, 0, -p.end);
    return std::make_tuple(1, p.start, end_rank);
  };
  // Neighbours are enough, since the order of ranks is transitive.
  for (std::size_t i = 1; i < keyed.size(); ++i) {
    const Period& before = keyed[i - 1].second;
    const Period& after = keyed[i].second;
    EXPECT_LE(rank(before), rank(after))
        << before.text << " (" << keyed[i - 1].first << ") sorts before " << after.text << " ("
        << keyed[i].first << ")";
  }
}

TEST(DateSortKeys, HeadingDatesSortChronologically) {
  std::mt19937 rng(1900);
  Utf8Text text;
  std::vector<std::pair<std::string, Period>> keyed;
  for (const Period& p : HeadingDates(rng)) keyed.emplace_back(SfdSortingFormD(text.path, p.text), p);
  ExpectChronological(keyed, false);
}

TEST(DateSortKeys, ChronologicalSubdivisionsSortChronologically) {
  std::mt19937 rng(1945);
  Utf8Text text;
  std::vector<std::pair<std::string, Period>> keyed;
  for (const Period& p : ChronologicalSubdivisions(rng)) {
    keyed.emplace_back(SfdSortingFormY(text.path, p.text), p);
  }
  // True because an open end is 0000 in $y keys; $d keys use 9999 and need false.
  ExpectChronological(keyed, true);
}

}  // namespace
}  // namespace marc::rules
