/*
 * Routes pointer and screen requests through one replaceable services object, with a shared
 * default standing in while none is installed. The pointer and centring functions look that object
 * up on each call, so a replacement takes effect from the next call.
 */
#include "util/window_services.h"

#include <stdexcept>

#include "util/yield.h"

namespace marc::util {
namespace {

WindowServices*& installed_services() {
  static WindowServices* services = nullptr;
  return services;
}

// One lasting object, because the default services remember the pointer shape between calls.
WindowServices& default_services() {
  static WindowServices services;
  return services;
}

}  // namespace

WindowServices& CurrentWindowServices() {
  WindowServices* services = installed_services();
  return services != nullptr ? *services : default_services();
}

WindowServices* SetWindowServices(WindowServices* services) {
  WindowServices* previous = installed_services();
  installed_services() = services;
  return previous;
}

}  // namespace marc::util

namespace marc {

void SetBusyPointer(bool bBusy) {
  auto& services = util::CurrentWindowServices();
  const auto wanted = bBusy ? util::PointerShape::kHourglass : util::PointerShape::kArrow;
  if (services.Pointer() == wanted) return;
  services.SetPointer(wanted);
  util::YieldToEvents();
  util::YieldToEvents();
}

void CenterForm(util::Window& frmToCenter) {
  const auto screen = util::CurrentWindowServices().Screen();
  if (!screen) return;
  // Centring is a courtesy: a step that fails leaves that edge where it is.
  try {
    // A screen 1000 wide and a window 400 wide give a left edge of 300.
    frmToCenter.SetLeft((screen->width - frmToCenter.Width()) / 2);
  } catch (const std::exception&) {
  }
  try {
    frmToCenter.SetTop((screen->height - frmToCenter.Height()) / 2);
  } catch (const std::exception&) {
  }
}

}  // namespace marc
