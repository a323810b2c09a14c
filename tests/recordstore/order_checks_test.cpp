/*
 * Checks two parts of the order checks that need no record: the switches that decide whether
 * fields and subfields are moved into place, and the list of tags whose subfields were out of
 * order. That list is one string of tags parted by blanks, extended in place by
 * AddTagToSfdsOutOfOrder.
 */
#include "recordstore/order_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace marc::recordstore {
namespace {

TEST(OrderSwitches, MovesOnlyWhenTestingAndChangesAllowed) {
  struct Case {
    bool test;
    bool make_no_change;
    bool moves;
  };
  const Case kCases[] = {{true, false, true}, {true, true, false}, {false, false, false},
                         {false, true, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.test) + std::to_string(c.make_no_change));
    // The other test switch is held true in both calls, so a function that read the wrong one
    // would fail on the row with both flags false.
    EXPECT_EQ(MovesFieldsIntoPlace({c.test, true, c.make_no_change}), c.moves);
    EXPECT_EQ(MovesSubfieldsIntoPlace({true, c.test, c.make_no_change}), c.moves);
  }
  const OrderSwitches fresh;
  EXPECT_TRUE(fresh.test_field_order);
  EXPECT_TRUE(fresh.test_subfield_order);
  EXPECT_FALSE(fresh.make_no_change);
}

// Untrimmed, the first tag leaves a blank at the front, " 100"; the next trimmed addition removes
// it. A tag already listed is not added again.
TEST(AddTagToSfdsOutOfOrder, EachTagOnceBehindABlank) {
  std::string list;
  AddTagToSfdsOutOfOrder(list, "100", false);
  EXPECT_EQ(list, " 100");
  AddTagToSfdsOutOfOrder(list, "245", false);
  AddTagToSfdsOutOfOrder(list, "100", false);
  EXPECT_EQ(list, " 100 245");
  AddTagToSfdsOutOfOrder(list, "650", true);
  EXPECT_EQ(list, "100 245 650");
  AddTagToSfdsOutOfOrder(list, "245", true);
  EXPECT_EQ(list, "100 245 650");
  std::string fresh;
  AddTagToSfdsOutOfOrder(fresh, "100", true);
  EXPECT_EQ(fresh, "100");
  EXPECT_FALSE(IsReportedSubfieldCode("w"));
  EXPECT_TRUE(IsReportedSubfieldCode("a"));
}

// Trimming works on the ends of the joined list, so "100" with "24  " gives "100 24" while a
// double blank inside stays. A tag already listed changes nothing, and " 100 " keeps its blanks
// even with trimming asked for.
TEST(AddTagToSfdsOutOfOrder, TrimmedListHasNoBlankAtEitherEnd) {
  struct Case {
    const char* name;
    std::string list;
    std::string tag;
    std::string trimmed;
  };
  const Case kCases[] = {
      {"first tag", "", "100", "100"},
      {"tag behind a listed one", "100", "245", "100 245"},
      {"blanks before the list", "  100", "245", "100 245"},
      {"blanks inside the list kept", "100  245", "650", "100  245 650"},
      {"tag ending in blanks", "100", "24  ", "100 24"},
      {"tag beginning with blanks", "", "  245", "245"},
      {"tag of blanks only", "", "  ", ""},
      {"first tag ending in blanks", "", "24  ", "24"},
      {"first tag with blanks at both ends and inside", "", " 2 4 ", "2 4"},
      {"first tag empty", "", "", ""},
      {"list of blanks", "  ", "245", "245"},
      {"tag already listed", " 100 ", "100", " 100 "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string list = c.list;
    AddTagToSfdsOutOfOrder(list, c.tag, true);
    EXPECT_EQ(list, c.trimmed);
  }
}

}  // namespace
}  // namespace marc::recordstore
