/*
 * Pins the exact text stored for scrambled passwords and checks that it can be read back.
 * Scrambling takes a password and a save counter, which it moves on through its argument.
 * Unscrambling gets the stored text alone, so whatever it needs must be in there. Two tables and
 * one fixed case hold literal strings, and a random run ties both directions together.
 */
#include "reviewapp/password_scrambling.h"

#include <gtest/gtest.h>

#include <random>

namespace marc::reviewapp {
namespace {

// In these rows the fifth number is 70 plus the length without outer blanks: 76 for six letters,
// 80 for ten, 82 for twelve. The others are character codes moved by five, up at odd places and
// down at even ones: '0' (48) gives 53, '1' (49) gives 44. An empty password stores nothing and
// leaves the counter where it was.
TEST(ScramblePassword, StoredForms) {
  struct Case {
    const char* name;
    int counter_before;
    const char* password;
    const char* want;
    int counter_after;
  };
  const Case kCases[] = {
      // Key "5142k7pd3&M": "secret" is coded as "d3&Msecret", marker 76.
      {"short, first key", 0, "secret", "105 46 43 72 76 110 106 94 119 96 121", 1},
      // Key "&r#*Hgpw47+" starting at its sixth character: "gpw47+&r#*H".
      {"short, second key turned", 1, "ab", "57 50 48 33 72 109 40 37 77 92 103", 2},
      {"exactly ten, no key", 0, "0123456789", "53 44 55 46 80 47 58 49 60 51 62", 1},
      {"longer than ten", 4, "correcthorse", "104 106 119 109 82 96 104 111 109 106 119 110 106 FC", 5},
      {"blanks around are dropped", 0, "  0123456789 ", "53 44 55 46 80 47 58 49 60 51 62", 1},
      // The ninth save uses the last key unchanged and starts the counter again.
      {"ninth save", 8, "0123456789", "53 44 55 46 80 47 58 49 60 51 62", 0},
      {"empty", 3, "", "", 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    int counter = c.counter_before;
    EXPECT_EQ(ScramblePassword(c.password, counter), c.want);
    EXPECT_EQ(counter, c.counter_after);
  }
}

// Unlike an empty password, blanks alone do produce numbers: the key fills all ten places and the
// marker 70 says that none of them belongs to the password.
TEST(ScramblePassword, BlanksOnlyGiveElevenNumbersWithMarker70) {
  int counter = 0;
  // Key "5142k7pd3&M": its last ten characters.
  EXPECT_EQ(ScramblePassword("   ", counter), "54 47 55 102 70 50 117 95 56 33 82");
  EXPECT_EQ(UnscramblePassword("54 47 55 102 70 50 117 95 56 33 82"), "");
}

// Text that does not fit the stored form comes back unchanged, outer blanks included. A marker of
// 60 would mean a length of 60 - 70 = -10.
TEST(UnscramblePassword, StoredValues) {
  struct Case {
    const char* name;
    const char* stored;
    const char* want;
  };
  const Case kCases[] = {
      {"short", "105 46 43 72 76 110 106 94 119 96 121", "secret"},
      {"long", "104 106 119 109 82 96 104 111 109 106 119 110 106 FC", "correcthorse"},
      {"long with blanks around", "  104 106 119 109 82 96 104 111 109 106 119 110 106 FC  ",
       "correcthorse"},
      {"empty", "", ""},
      {"typed in clear", "hunter2", "hunter2"},
      {"clear with blanks kept", " pass word ", " pass word "},
      {"a number without a blank", "12345", "12345"},
      {"clear ending in FC", "abc FC", "abc FC"},
      {"fewer than five numbers", "70 80 90", ""},
      // Values no save could have made are taken as typed in clear.
      {"two blanks in a row", "105  46 43 72 76 110", "105  46 43 72 76 110"},
      {"negative length", "105 46 43 72 60 110", "105 46 43 72 60 110"},
      {"code beyond 255", "999 46 43 72 76 110", "999 46 43 72 76 110"},
      {"letters in a number", "105 4x 43 72 76 110", "105 4x 43 72 76 110"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnscramblePassword(c.stored), c.want);
  }
}

TEST(UnscramblePassword, RoundTripOverManyPasswordsAndCounters) {
  std::mt19937 random(20240607);
  std::uniform_int_distribution<int> length(0, 30);
  std::uniform_int_distribution<int> printable(0x20, 0x7E);
  std::uniform_int_distribution<int> octet(1, 255);
  // Lives outside the loop, so successive saves walk through the counter's whole cycle.
  int counter = 0;
  for (int round = 0; round < 5000; ++round) {
    std::string password;
    const int n = length(random);
    for (int i = 0; i < n; ++i)
      password.push_back(static_cast<char>(round % 5 == 0 ? octet(random) : printable(random)));
    // substr(npos) would throw, so a password without a non-blank character is handled apart.
    const std::size_t first = password.find_first_not_of(' ');
    const std::string trimmed =
        first == std::string::npos
            ? ""
            : password.substr(first, password.find_last_not_of(' ') - first + 1);
    const std::string stored = ScramblePassword(password, counter);
    SCOPED_TRACE(stored);
    EXPECT_GE(counter, 0);
    EXPECT_LE(counter, 8);
    EXPECT_EQ(UnscramblePassword(stored), trimmed);
  }
}

}  // namespace
}  // namespace marc::reviewapp
