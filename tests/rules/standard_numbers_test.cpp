/*
 * Checks the normalising, checking and converting of standard numbers, first on fixed tables and
 * then against an independent implementation. The random half computes its check characters here,
 * in CheckMod11 and CheckEan, so the library under test has no part in making its own input.
 * GeneratedNumbers spoils some numbers and hyphenates others, and the whole list goes to
 * python3-stdnum in one run, one number a line, so answer i belongs to number i. Without that
 * package the comparison is skipped and the tables still run.
 */
#include "rules/standard_numbers.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "oracle.h"
#include "rules/rule_text.h"
#include "rules_test_support.h"
#include "support/test_support.h"

namespace marc::rules {
namespace {

using testing::Marc8Text;
using testing::Utf8Text;

// The tag picks the rule: a hyphen vanishes under 010 and 020, becomes a blank under 022 and stays
// under 035, while text under 245 comes back untouched. Under 035 a leading prefix in parentheses
// is dropped if it is closed, so "(OCoLC 12345" keeps its bracket. The two bytes of the umlaut
// vanish from BRCKNER; that literal is split because the hex escape would otherwise swallow the c
// after it.
TEST(NormalizeStandardNumber, ByTag) {
  struct Case {
    const char* tag;
    const char* text;
    const char* want;
  };
  const Case kCases[] = {
      {"020", "0-306-40615-2 (pbk.)", "0306406152 PBK"},
      {"020", "  978-0-306-40615-7  ", "9780306406157"},
      {"010", "  85-153773 //r86", "85153773 R86"},
      {"022", "0317-8471", "0317 8471"},
      {"022", "0317-847x (print)", "0317 847X PRINT"},
      {"035", "(OCoLC)ocm12345", "OCM12345"},
      {"035", "(OCoLC 12345", "(OCOLC 12345"},
      {"035", "  (DLC)  2001-12345 ", "2001-12345"},
      {"245", "Anything", "Anything"},
      {"020", "", ""},
      {"020", "3-16-148410-0 (Br\xC3\xBC" "ckner)", "3161484100 BRCKNER"},
  };
  Utf8Text utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.text);
    EXPECT_EQ(NormalizeStandardNumber(utf8.path, c.tag, c.text), c.want);
  }
}

// Hyphens aside, the accepted rows have 8, 10 or 13 characters, and the rows of 9, 11 and 12
// digits fail. X passes as the check character of a ten-character ISBN or an ISSN, but not at the
// end of thirteen.
TEST(CheckISXN, CheckCharacters) {
  struct Case {
    const char* text;
    bool want;
  };
  const Case kCases[] = {
      {"0-306-40615-2", true},       {"0-306-40615-3", false},    {"2434-561x", true},
      {"0317-8471", true},           {"978-0-306-40615-7", true}, {"978-0-306-40615-8", false},
      {"M-2306-7118-7", true},       {"M-2306-7118-6", false},    {"0-306-4O615-2", false},
      {"978-0-306-4O615-7", false},  // a letter before the check character
      {"M-23O6-7118-7", false},      // a letter after the M
      {"978-0-306-40615-X", false},  {"030640615", false},        {"03064061521", false},
      {"030640615212", false},       {"", false},                 {"0-8044-2957-X", true},
      {"0-306-40615-?", false},
  };
  Utf8Text utf8;
  Marc8Text marc8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CheckISXN(utf8.path, c.text), c.want);
    // The rows are plain ASCII, which both encodings share, so the verdict must not depend on the
    // path.
    EXPECT_EQ(CheckISXN(marc8.path, c.text), c.want);
  }
}

// Going to ten characters drops a trailing "(pbk.)", going to thirteen keeps it. A 979 number has
// no ten-character form and comes back as given, hyphens included. Nine characters are taken to
// lack a leading zero: 306406152 counts as 0306406152.
TEST(ConvertISBN, TenAndThirteen) {
  EXPECT_EQ(ConvertISBN13To10("978-0-306-40615-7"), "0306406152");
  EXPECT_EQ(ConvertISBN13To10("978-0-306-40615-7 (pbk.)"), "0306406152");
  EXPECT_EQ(ConvertISBN13To10("9780000000002"), "0000000000");
  EXPECT_EQ(ConvertISBN13To10("978-0-8044-2957-3"), "080442957X");
  EXPECT_EQ(ConvertISBN13To10("979-10-90636-07-1"), "979-10-90636-07-1");
  EXPECT_EQ(ConvertISBN13To10("978-0-306"), "978-0-306");
  EXPECT_EQ(ConvertISBN13To10(""), "");
  EXPECT_EQ(ConvertISBN10To13("0-306-40615-2"), "9780306406157");
  EXPECT_EQ(ConvertISBN10To13("0306406152 (pbk.)"), "9780306406157 (pbk.)");
  EXPECT_EQ(ConvertISBN10To13("306406152"), "9780306406157");
  EXPECT_EQ(ConvertISBN10To13("12-345"), "12345");
  EXPECT_EQ(ConvertISBN10To13("080442957X"), "9780804429573");
  EXPECT_EQ(ConvertISBN10To13(""), "");
}

// --- Against python3-stdnum ---

std::string Digits(std::mt19937& rng, int count) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string s;
  for (int i = 0; i < count; ++i) s.push_back(static_cast<char>('0' + digit(rng)));
  return s;
}

// The weights run from n down to 2, so the same loop serves nine-digit ISBN and seven-digit ISSN
// bodies. For 030640615 the sum is 130, 130 % 11 is 9, and the check character is 2.
char CheckMod11(std::string_view body) {
  int sum = 0;
  const int n = static_cast<int>(body.size()) + 1;
  for (std::size_t i = 0; i < body.size(); ++i) sum += (body[i] - '0') * (n - static_cast<int>(i));
  // The outer remainder turns 11 into 0 when the sum divides evenly, as it does for nine zeros.
  const int c = (11 - sum % 11) % 11;
  return c == 10 ? 'X' : static_cast<char>('0' + c);
}

// Weights alternate 1 and 3 from the left: 978030640615 sums to 93, which gives 7.
char CheckEan(std::string_view body) {
  int sum = 0;
  for (std::size_t i = 0; i < body.size(); ++i) sum += (body[i] - '0') * (i % 2 == 0 ? 1 : 3);
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Valid numbers, the same with one digit or the check character changed,
// and any of them with hyphens put in at random places.
std::vector<std::string> GeneratedNumbers() {
  // A fixed seed brings a failing number up again on the next run.
  std::mt19937 rng(2108);
  std::uniform_int_distribution<int> coin(0, 3);
  std::vector<std::string> numbers;
  for (int i = 0; i < 4000; ++i) {
    std::string body;
    std::string number;
    switch (i % 4) {
      case 0:
        body = Digits(rng, 9);
        number = body + CheckMod11(body);
        break;
      case 1:
        body = (coin(rng) == 0 ? "979" : "978") + Digits(rng, 9);
        number = body + CheckEan(body);
        break;
      case 2:
        body = Digits(rng, 7);
        number = body + CheckMod11(body);
        break;
      default: {
        // An ISMN of ten characters: the letter M counts 3, weighted 3.
        body = "M" + Digits(rng, 8);
        // For M23067118 the digits add 64 to this 9, and 73 gives the check digit 7.
        int sum = 9;
        for (std::size_t j = 1; j < body.size(); ++j) sum += (body[j] - '0') * (j % 2 == 1 ? 1 : 3);
        number = body + static_cast<char>('0' + (10 - sum % 10) % 10);
        break;
      }
    }
    if (coin(rng) == 0 && number.back() == 'X') number.back() = 'x';
    const int change = coin(rng);
    if (change == 1) {
      std::uniform_int_distribution<std::size_t> at(number.front() == 'M' ? 1 : 0, number.size() - 2);
      const std::size_t p = at(rng);
      // The step is 1 to 4, so the digit is sure to change.
      number[p] = static_cast<char>('0' + ((number[p] - '0' + 1 + coin(rng)) % 10));
    } else if (change == 2 && number.front() != 'M') {
      const char old = number.back();
      number.back() = old == '9' ? 'X' : old == 'X' || old == 'x' ? '0' : static_cast<char>(old + 1);
    } else if (change == 3 && coin(rng) == 0) {
      number[number.size() / 2] = 'O';  // a letter among the digits
    }
    if (coin(rng) < 2) {
      std::uniform_int_distribution<std::size_t> at(1, number.size() - 1);
      // The range is that of the number before any insertion and starts at 1, which keeps hyphens
      // off both ends. One to four go in, possibly side by side.
      for (int h = coin(rng); h >= 0; --h) number.insert(at(rng), "-");
    }
    numbers.push_back(number);
  }
  return numbers;
}

TEST(StandardNumbers, AgreeWithPythonStdnum) {
  const std::vector<std::string> numbers = GeneratedNumbers();
  std::string input;
  for (const std::string& n : numbers) input += n + "\n";
  const auto run = testing::RunOracle("stdnum_oracle.py", input);
  if (run.absent) GTEST_SKIP() << "python3-stdnum is not installed";
  // The loop indexes the answers by number, so a differing count has to stop the test here.
  ASSERT_EQ(run.lines.size(), numbers.size());
  Utf8Text utf8;
  int valid = 0;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::string& number = numbers[i];
    SCOPED_TRACE(number);
    std::istringstream fields(run.lines[i]);
    int isbn10 = 0, isbn13 = 0, issn = 0, ismn = 0;
    std::string ten;
    fields >> isbn10 >> isbn13 >> issn >> ismn >> ten;
    const bool ours = CheckISXN(utf8.path, number);
    EXPECT_EQ(ours, isbn10 + isbn13 + issn + ismn > 0);
    valid += ours ? 1 : 0;
    // A dash means that there is no ten-character form to compare.
    if (ten != "-") {
      EXPECT_EQ(ConvertISBN13To10(number), ten);
      EXPECT_EQ(ConvertISBN10To13(ten), RemoveIn(number, "-"));
    }
  }
  // Both kinds are well represented.
  EXPECT_GT(valid, 800);
  EXPECT_LT(valid, 3200);
}

TEST(RecordObjectStandardNumbers, Members) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.NormalizeStandardNumber("020", "0-306-40615-2 (pbk.)"), "0306406152 PBK");
  EXPECT_TRUE(record.CheckISXN("2434-561x"));
  EXPECT_EQ(record.ConvertISBN13To10("978-0-306-40615-7"), "0306406152");
  EXPECT_EQ(record.ConvertISBN10To13("0-306-40615-2"), "9780306406157");
}

}  // namespace
}  // namespace marc::rules
