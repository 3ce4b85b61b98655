// The docking manager of the main window's panes. Floating pane frames stay on screen while
// another program is active: GTK never hides them on deactivation, so nothing is added to the
// docking manager's own floating frames.
#pragma once
#include "AuiManager.h"

class qmAuiManager : public kor::AuiManager {
 public:
  // Allow floating, transparent hint, hint fade, no venetian-blinds fade.
  static constexpr unsigned int kDefaultFlags = 0xC9;
  explicit qmAuiManager(wxWindow* managedWindow = nullptr, unsigned int flags = kDefaultFlags,
                        kor::AuiDockArt* art = nullptr)
      : kor::AuiManager(managedWindow, flags, art) {}
};
