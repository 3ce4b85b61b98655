// The theme switch over every registered themed object: windows are refreshed after their
// colours are applied, and transfer queues refit their rows once everything is reloaded.
#include <wx/scrolwin.h>
#include <wx/window.h>

#include "ThemableControl.h"

namespace korThemes {

namespace {
void RefreshIfWindow(ThemableControl* object) {
  if (auto* window = dynamic_cast<wxWindow*>(object)) window->Refresh(false, nullptr);
}

// The themed transfer queue is found by its class name, so that this library does not
// depend on the remote-file controls.
void RefitIfQueue(ThemableControl* object) {
  static const wxClassInfo* const queue = wxClassInfo::FindClass(wxT("korNetQueueControl"));
  if (!queue) return;
  auto* window = dynamic_cast<wxScrolledWindow*>(object);
  if (window && window->IsKindOf(queue)) window->FitInside();
}
}  // namespace

void ThemableControl::ApplyThemes() { WalkRegistry(RefreshIfWindow, RefitIfQueue); }

}  // namespace korThemes
