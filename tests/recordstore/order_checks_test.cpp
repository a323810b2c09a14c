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
    EXPECT_EQ(MovesFieldsIntoPlace({c.test, true, c.make_no_change}), c.moves);
    EXPECT_EQ(MovesSubfieldsIntoPlace({true, c.test, c.make_no_change}), c.moves);
  }
  const OrderSwitches fresh;
  EXPECT_TRUE(fresh.test_field_order);
  EXPECT_TRUE(fresh.test_subfield_order);
  EXPECT_FALSE(fresh.make_no_change);
}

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

}  // namespace
}  // namespace marc::recordstore
