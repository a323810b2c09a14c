#include "recordstore/comparison_form.h"

#include <gtest/gtest.h>

namespace marc::recordstore {
namespace {

TEST(IsTrue, ReadsYesNoSettings) {
  struct Case {
    const char* input;
    bool want;
  };
  const Case kCases[] = {
      {"True", true}, {" yes ", true}, {"y", true},  {"T", true},      {"1", true},
      {"Yes.", true}, {"-1", true},    {"on", false}, {"0", false},    {"False", false},
      {"", false},    {"TRUE", true},  {"no", false}, {"yes no", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(IsTrue(c.input), c.want);
  }
}

}  // namespace
}  // namespace marc::recordstore
