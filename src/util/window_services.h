#pragma once

#include <optional>

// The few things the library asks of the screen: the shape of the mouse
// pointer, the screen's size, and moving a window. The desktop program
// installs its own services; the default ones keep the pointer shape in
// memory and have no screen.
namespace marc::util {

enum class PointerShape { kArrow, kHourglass };

// A window as far as centring needs it, in the screen's units.
class Window {
 public:
  virtual ~Window() = default;
  virtual float Width() const = 0;
  virtual float Height() const = 0;
  virtual void SetLeft(float left) = 0;
  virtual void SetTop(float top) = 0;
};

struct ScreenSize {
  float width = 0;
  float height = 0;
};

class WindowServices {
 public:
  virtual ~WindowServices() = default;
  // The shape of the screen's pointer, not that of one window.
  virtual PointerShape Pointer() const { return pointer_; }
  virtual void SetPointer(PointerShape shape) { pointer_ = shape; }
  // The size of the screen that windows are centred on; none by default,
  // and centring then leaves windows where they are.
  virtual std::optional<ScreenSize> Screen() const { return std::nullopt; }

 private:
  PointerShape pointer_ = PointerShape::kArrow;
};

// The installed services (the default ones when none is installed).
WindowServices& CurrentWindowServices();

// Installs `services` (nullptr restores the default) and returns the
// services it replaced (nullptr for the default). The caller keeps
// `services` alive while it is installed.
WindowServices* SetWindowServices(WindowServices* services);

}  // namespace marc::util

namespace marc {

// Sets the screen's pointer to the hourglass (`bBusy`) or the arrow, and then
// yields to the event queue twice; when the pointer already has that shape,
// nothing happens and nothing yields.
void SetBusyPointer(bool bBusy);

// Puts `frmToCenter` in the middle of the screen: left edge first, then top
// edge, each (screen size - window size) / 2, negative for a window larger
// than the screen. An error in either step is ignored and the other step
// still runs.
void CenterForm(util::Window& frmToCenter);

}  // namespace marc
