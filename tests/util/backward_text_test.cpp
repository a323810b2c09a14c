/*
 * Tests a text that is built from its end to its front, so that what is prepended last is read
 * first, and that can be filled again once emptied.
 */
#include "util/backward_text.h"

#include <gtest/gtest.h>

#include <string>

namespace marc::util {
namespace {

TEST(BackwardText, BuiltFromItsEndReadsInOrder) {
  BackwardText text;
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(text.TakeText(), "");
  text.Prepend('d');
  text.Prepend("bc");
  text.Prepend('a');
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(text[0], 'a');
  EXPECT_EQ(text[3], 'd');
  EXPECT_TRUE(text.StartsWith("abc"));
  EXPECT_TRUE(text.StartsWith(""));
  EXPECT_FALSE(text.StartsWith("abd"));
  EXPECT_FALSE(text.StartsWith("abcde"));
  EXPECT_EQ(text.TakeText(), "abcd");
  EXPECT_TRUE(text.empty());
}

TEST(BackwardText, SlicesAndDropsAtTheFront) {
  BackwardText text(16);
  text.Prepend("0123456789");
  EXPECT_EQ(text.Slice(0, 3), "012");
  EXPECT_EQ(text.Slice(7, 3), "789");
  EXPECT_EQ(text.Slice(8, 5), "89");   // fewer at the end
  // A slice that starts just at the end is allowed and is empty.
  EXPECT_EQ(text.Slice(10, 2), "");
  EXPECT_EQ(text.Slice(3, 0), "");
  text.DropFront(4);
  EXPECT_EQ(text.Slice(0, 2), "45");
  text.Prepend("x");
  // Seven octets are left here, "x456789"; a larger count empties the text.
  text.DropFront(20);  // more than there is
  EXPECT_TRUE(text.empty());
  text.Prepend("yz");
  EXPECT_EQ(text.TakeText(), "yz");
}

}  // namespace
}  // namespace marc::util
