#pragma once

#include <QWidget>
#include <optional>

#include "util/window_services.h"
#include "util/yield.h"

// What the library's window hooks mean in the desktop program: the busy
// pointer is Qt's override cursor, the screen is the primary screen, and a
// yield to the event queue repaints without taking user input.
namespace marc::reviewapp::qt {

// The hourglass as Qt's application-wide override cursor.
class QtWindowServices : public util::WindowServices {
 public:
  void SetPointer(util::PointerShape shape) override;
  // The primary screen's size in pixels; nothing without a screen.
  std::optional<util::ScreenSize> Screen() const override;
};

// A top-level widget as CenterForm sees it: its frame, in pixels.
class WidgetWindow : public util::Window {
 public:
  explicit WidgetWindow(QWidget& widget) : widget_(widget) {}
  float Width() const override;
  float Height() const override;
  void SetLeft(float left) override;
  void SetTop(float top) override;

 private:
  QWidget& widget_;
};

// Handles pending events except keyboard and mouse input, so the window
// repaints and shows progress while no other command can start.
void PumpEventsWithoutUserInput();

// Installs the yield hook and the window services for the lifetime of the
// object, and puts back what was there before.
class DesktopServices {
 public:
  DesktopServices();
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

 private:
  QtWindowServices services_;
  util::WindowServices* previous_services_ = nullptr;
  util::YieldHook previous_hook_;
};

// Twips (1440 to the inch) and pixels at `dots_per_inch`, rounded to the
// nearest whole unit.
int TwipsToPixels(int twips, double dots_per_inch);
int PixelsToTwips(int pixels, double dots_per_inch);

}  // namespace marc::reviewapp::qt
