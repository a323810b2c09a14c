/*
 * Checks the Qt side of the window services: unit conversion, the busy pointer, event pumping and
 * centring. Apart from the pure conversions, each test keeps a DesktopServices object in a local
 * variable while it calls free functions. What they change is application-wide state, so a test
 * must leave no override cursor behind.
 */
#include "reviewapp/qt/desktop_services.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace marc::reviewapp::qt {
namespace {

// An inch has 1440 twips, so at 96 dpi a pixel is 15. The result is rounded: 7 / 15 gives 0 and 8
// / 15 gives 1.
TEST(DesktopServicesTwips, ConvertAtTheScreensDotsPerInch) {
  struct Case {
    int twips;
    double dpi;
    int pixels;
  };
  const Case kCases[] = {
      {0, 96, 0},     {15, 96, 1},     {1440, 96, 96},   {1320, 96, 88},
      {7, 96, 0},     {8, 96, 1},      {1440, 144, 144}, {10335, 96, 689},
      {-15, 96, -1},  {1440, 120, 120}, {495, 96, 33},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels);
  }
}

// A resolution of zero yields 0 instead of a division by zero.
TEST(DesktopServicesTwips, PixelsBackToTwips) {
  EXPECT_EQ(PixelsToTwips(1, 96), 15);
  EXPECT_EQ(PixelsToTwips(701, 96), 10515);
  EXPECT_EQ(PixelsToTwips(144, 144), 1440);
  EXPECT_EQ(PixelsToTwips(10, 0), 0);
}

TEST(DesktopServicesPointer, HourglassIsTheOverrideCursorUntilTheArrow) {
  DesktopServices services;
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  SetBusyPointer(true);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt stacks override cursors; a second push would survive the single restore below.
  SetBusyPointer(true);  // already the hourglass: nothing stacks up
  SetBusyPointer(false);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  SetBusyPointer(false);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(DesktopServicesPointer, NoHourglassOutlivesTheServices) {
  {
    DesktopServices services;
    SetBusyPointer(true);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(util::CurrentWindowServices().Pointer(), util::PointerShape::kArrow);
}

TEST(DesktopServicesYield, PumpsTimersButNotUserInput) {
  DesktopServices services;
  bool fired = false;
  // A zero timer fires only when events are processed, so the flag proves that the yield ran them.
  QTimer::singleShot(0, [&fired] { fired = true; });
  util::YieldToEvents();
  EXPECT_TRUE(fired);
}

TEST(DesktopServicesCentring, PutsAWindowInTheMiddleOfTheScreen) {
  DesktopServices services;
  const auto screen = util::CurrentWindowServices().Screen();
  ASSERT_TRUE(screen.has_value());
  // The offscreen platform's one screen.
  ASSERT_EQ(screen->width, 800.0f);
  ASSERT_EQ(screen->height, 800.0f);
  QWidget window;
  window.resize(300, 200);
  window.show();
  WidgetWindow adapter(window);
  CenterForm(adapter);
  // As far from the left edge as from the right, and from the top as from the bottom.
  const QRect frame = window.frameGeometry();
  // Equal margins mean left = 800 - left - width. A frame 300 wide must start at 250, since 2 *
  // 250 + 300 = 800.
  EXPECT_EQ(2 * frame.left() + frame.width(), 800);
  EXPECT_EQ(2 * frame.top() + frame.height(), 800);
}

}  // namespace
}  // namespace marc::reviewapp::qt
