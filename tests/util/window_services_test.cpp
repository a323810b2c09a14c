#include "util/window_services.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "util/yield.h"

namespace marc {
namespace {

// Records pointer changes and yields in one log, in order.
class FakeServices : public util::WindowServices {
 public:
  // Only a reference to the log is kept, so the log must be declared before the services and
  // outlive them.
  explicit FakeServices(std::vector<std::string>& log) : log_(log) {}
  util::PointerShape Pointer() const override { return shape_; }
  void SetPointer(util::PointerShape shape) override {
    shape_ = shape;
    // Logged on every call, even for a shape already set, so a needless change would be seen.
    log_.push_back(shape == util::PointerShape::kHourglass ? "hourglass" : "arrow");
  }
  std::optional<util::ScreenSize> Screen() const override { return screen_; }
  // Public so that a test can change or clear it; an empty value means that there is no screen.
  std::optional<util::ScreenSize> screen_ = util::ScreenSize{1920, 1080};

 private:
  std::vector<std::string>& log_;
  util::PointerShape shape_ = util::PointerShape::kArrow;
};

// Installs services for the lifetime of the object.
class InstalledServices {
 public:
  // SetWindowServices hands back the services it replaces, and the destructor reinstates them.
  // Declare this object after the services it installs, so that it is destroyed first and no
  // pointer to a dead object stays in place.
  explicit InstalledServices(util::WindowServices& services)
      : previous_(util::SetWindowServices(&services)) {}
  ~InstalledServices() { util::SetWindowServices(previous_); }
  InstalledServices(const InstalledServices&) = delete;
  InstalledServices& operator=(const InstalledServices&) = delete;

 private:
  util::WindowServices* previous_;
};

class FakeWindow : public util::Window {
 public:
  FakeWindow(float width, float height) : width_(width), height_(height) {}
  float Width() const override {
    if (fail_width) throw std::runtime_error("no width");
    return width_;
  }
  float Height() const override { return height_; }
  void SetLeft(float left) override { left_ = left; }
  void SetTop(float top) override { top_ = top; }
  bool fail_width = false;
  // No case expects an edge at -1000, so finding it afterwards means that the setter was not
  // called.
  float left_ = -1000;
  float top_ = -1000;

 private:
  float width_;
  float height_;
};

// Four calls make two changes, each followed by two yields, which gives six entries. The repeated
// calls find the shape already set and add nothing, not even a yield.
TEST(SetBusyPointer, ChangesThePointerOnlyWhenItDiffersAndThenYieldsTwice) {
  std::vector<std::string> log;
  FakeServices services(log);
  InstalledServices installed(services);
  {
    const testing::ScopedYieldHook hook([&] { log.push_back("yield"); });
    SetBusyPointer(true);
    SetBusyPointer(true);
    SetBusyPointer(false);
    SetBusyPointer(false);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"hourglass", "yield", "yield", "arrow", "yield", "yield"}));
}

TEST(SetBusyPointer, DefaultServicesKeepTheShape) {
  testing::YieldCounter yields;
  SetBusyPointer(true);
  EXPECT_EQ(util::CurrentWindowServices().Pointer(), util::PointerShape::kHourglass);
  SetBusyPointer(true);
  SetBusyPointer(false);
  EXPECT_EQ(util::CurrentWindowServices().Pointer(), util::PointerShape::kArrow);
  // Two changes with two yields each; the repeated call for the hourglass adds none.
  EXPECT_EQ(yields.count(), 4);
}

TEST(CenterForm, PutsTheWindowInTheMiddleOfTheScreen) {
  struct Case { float width, height, left, top; };
  // Each edge is half of what the screen leaves over: (1920 - 800) / 2 = 560 and (1080 - 600) / 2
  // = 240. A window 2000 wide gives (1920 - 2000) / 2 = -40, with no clamping to zero.
  const Case kCases[] = {
      {800, 600, 560, 240},
      {801, 601, 559.5f, 239.5f},   // single precision, no rounding
      {1920, 1080, 0, 0},
      {2000, 1200, -40, -60},       // larger than the screen: negative
      {0, 0, 960, 540},
  };
  std::vector<std::string> log;
  FakeServices services(log);
  InstalledServices installed(services);
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    FakeWindow window(c.width, c.height);
    CenterForm(window);
    EXPECT_FLOAT_EQ(window.left_, c.left);
    EXPECT_FLOAT_EQ(window.top_, c.top);
  }
}

// The exception from Width() must not escape CenterForm nor keep the top edge from being set.
// Without a screen neither edge can be worked out, so both keep their first value.
TEST(CenterForm, AFailedStepLeavesItsEdgeAndTheOtherStepRuns) {
  std::vector<std::string> log;
  FakeServices services(log);
  InstalledServices installed(services);
  FakeWindow window(800, 600);
  window.fail_width = true;
  CenterForm(window);
  EXPECT_FLOAT_EQ(window.left_, -1000);
  EXPECT_FLOAT_EQ(window.top_, 240);

  services.screen_.reset();
  FakeWindow unmoved(800, 600);
  CenterForm(unmoved);
  EXPECT_FLOAT_EQ(unmoved.left_, -1000);
  EXPECT_FLOAT_EQ(unmoved.top_, -1000);
}

TEST(CenterForm, DefaultServicesHaveNoScreenAndMoveNothing) {
  FakeWindow window(800, 600);
  CenterForm(window);
  EXPECT_FLOAT_EQ(window.left_, -1000);
  EXPECT_FLOAT_EQ(window.top_, -1000);
}

}  // namespace
}  // namespace marc
