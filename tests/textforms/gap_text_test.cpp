#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "textforms/textforms_internal.h"

namespace marc::textforms {
namespace {

TEST(GapText, ChangesAsAStringDoes) {
  GapText text("abcdef");
  EXPECT_EQ(text.size(), 6u);
  text.replace(4, 1, "XYZ");  // abcdXYZf
  text.insert(0, "<");        // <abcdXYZf
  text.replace(2, 2, "");     // <adXYZf
  EXPECT_EQ(text[0], '<');
  EXPECT_EQ(text[3], 'X');
  EXPECT_EQ(text[6], 'f');
  EXPECT_EQ(text.substr(2, 3), "dXY");
  EXPECT_EQ(text.substr(5, 9), "Zf");  // cut at the end
  EXPECT_EQ(text.prefix(4), "<adX");
  text.replace(6, 5, "gh");  // more octets than there are: those there are
  text.insert(text.size(), "!");
  text.replace(99, 1, "?");  // past the end: at the end
  EXPECT_EQ(text.size(), 10u);
  EXPECT_EQ(std::move(text).str(), "<adXYZgh!?");
}

TEST(GapText, EmptyText) {
  GapText text("");
  EXPECT_EQ(text.size(), 0u);
  EXPECT_EQ(text.prefix(0), "");
  EXPECT_EQ(text.substr(0, 3), "");
  text.insert(0, "b");
  text.insert(0, "a");
  EXPECT_EQ(std::move(text).str(), "ab");
}

// Random changes at places moving mostly from the end to the start, as the
// walks make them, and now and then anywhere: the same text as std::string
// gives for the same changes.
TEST(GapText, RandomChangesGiveWhatAStringGives) {
  std::uint64_t state = 54;
  const auto next = [&state](std::size_t below) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>(state >> 33) % below;
  };
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::string model(next(40), 'x');
    for (std::size_t i = 0; i < model.size(); ++i) model[i] = static_cast<char>('a' + next(26));
    GapText text(model);
    std::size_t at = model.size();
    for (int change = 0; change < 60; ++change) {
      at = next(5) == 0 ? next(model.size() + 1) : (at > 2 ? at - next(3) : at);
      at = std::min(at, model.size());
      const std::size_t count = next(4);
      const std::string with(next(4), static_cast<char>('A' + next(26)));
      model.replace(at, count, with);
      text.replace(at, count, with);
      ASSERT_EQ(text.size(), model.size());
      const std::size_t probe = next(model.size() + 1);
      if (probe < model.size()) {
        ASSERT_EQ(text[probe], model[probe]);
      }
      ASSERT_EQ(text.substr(probe, 3), model.substr(probe, 3));
      ASSERT_EQ(text.prefix(probe), model.substr(0, probe));
    }
    EXPECT_EQ(std::move(text).str(), model);
  }
}

}  // namespace
}  // namespace marc::textforms
