/*
 * Connects the library's window, pointer and yield hooks to Qt and converts between twips and
 * pixels. Constructing DesktopServices registers the adapters and keeps the former ones, which its
 * destructor restores. In between, pointer changes end up on Qt's stack of override cursors, and a
 * yield runs PumpEventsWithoutUserInput.
 */
#include "reviewapp/qt/desktop_services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <utility>

namespace marc::reviewapp::qt {
namespace {

constexpr double kTwipsPerInch = 1440.0;

}  // namespace

void QtWindowServices::SetPointer(util::PointerShape shape) {
  // Read ahead of the base call, so that the comparison below is with the shape set before this
  // one.
  const util::PointerShape before = Pointer();
  util::WindowServices::SetPointer(shape);
  if (shape == before) return;
  // One override cursor at most, so every hourglass is taken back by one arrow.
  if (shape == util::PointerShape::kHourglass)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

std::optional<util::ScreenSize> QtWindowServices::Screen() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return std::nullopt;
  const QRect area = screen->geometry();
  return util::ScreenSize{static_cast<float>(area.width()), static_cast<float>(area.height())};
}

float WidgetWindow::Width() const { return static_cast<float>(widget_.frameGeometry().width()); }

float WidgetWindow::Height() const { return static_cast<float>(widget_.frameGeometry().height()); }

void WidgetWindow::SetLeft(float left) {
  // move() places the corner of the frame, so the coordinate that stays is taken from
  // frameGeometry() as well.
  widget_.move(static_cast<int>(std::lround(left)), widget_.frameGeometry().top());
}

void WidgetWindow::SetTop(float top) {
  widget_.move(widget_.frameGeometry().left(), static_cast<int>(std::lround(top)));
}

void PumpEventsWithoutUserInput() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

DesktopServices::DesktopServices()
    : previous_services_(util::SetWindowServices(&services_)),
      previous_hook_(util::SetYieldHook(PumpEventsWithoutUserInput)) {}

DesktopServices::~DesktopServices() {
  // Leave no hourglass behind.
  services_.SetPointer(util::PointerShape::kArrow);
  // Both go back while services_ still exists, so the library is not left with a pointer to a
  // destroyed object.
  util::SetYieldHook(std::move(previous_hook_));
  util::SetWindowServices(previous_services_);
}

int TwipsToPixels(int twips, double dots_per_inch) {
  return static_cast<int>(std::lround(twips * dots_per_inch / kTwipsPerInch));
}

int PixelsToTwips(int pixels, double dots_per_inch) {
  // Guards the division below. At 96 dots per inch, 8 pixels are 8 * 1440 / 96 = 120 twips.
  if (dots_per_inch <= 0) return 0;
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / dots_per_inch));
}

}  // namespace marc::reviewapp::qt
