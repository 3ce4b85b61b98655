/*
 * Function-local statics, built on first use, hold the session makers and the main window's parts;
 * each twMake call looks up its maker anew, so a swap affects only later calls.
 */
#include "twSessionParts.h"

#include <utility>

namespace {
twSessionParts& Parts() {
  static twSessionParts parts;
  return parts;
}
std::unique_ptr<twMainWindowParts>& WindowParts() {
  static std::unique_ptr<twMainWindowParts> parts = std::make_unique<twMainWindowParts>();
  return parts;
}
}  // namespace

twSessionParts twSetSessionParts(twSessionParts parts) {
  std::swap(Parts(), parts);
  return parts;
}

std::unique_ptr<twTextController> twMakeTextController(twMDIChildFrame& tab) {
  return Parts().controller ? Parts().controller(tab) : std::make_unique<twTextController>();
}

std::unique_ptr<twSessionLayout> twMakeSessionLayout(twMDIChildFrame& tab) {
  return Parts().layout ? Parts().layout(tab) : std::make_unique<twSessionLayout>();
}

std::unique_ptr<twSessionRun> twMakeSessionRun(twMDIChildFrame& tab) {
  return Parts().run ? Parts().run(tab) : std::make_unique<twSessionRun>();
}

std::unique_ptr<twMainWindowParts> twSetMainWindowParts(std::unique_ptr<twMainWindowParts> parts) {
  // Null becomes a fresh base object, so the held pointer is never empty and twGetMainWindowParts
  // can dereference it unchecked.
  if (!parts) parts = std::make_unique<twMainWindowParts>();
  std::swap(WindowParts(), parts);
  return parts;
}

// After a replacement, an earlier reference lasts only as long as the owner twSetMainWindowParts
// returned.
twMainWindowParts& twGetMainWindowParts() { return *WindowParts(); }
