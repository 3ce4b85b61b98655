// A side pane whose controls are made when it is first shown, not with the pane: a start makes
// every docked pane, and most of them stay hidden. The pane's accessors make the controls when
// asked, so that the main window and the tests reach them at any time.
#pragma once

#include <functional>

#include "korContainers.h"

class wxAuiManager;
class wxWindow;

class qmDeferredControls {
 public:
  virtual ~qmDeferredControls() = default;
  // Makes the pane's controls now when they are not made yet, and gives them and the pane the
  // current theme, as the start gave every window made with the main window.
  void BuildControls();
  bool ControlsBuilt() const { return built_; }
  // Makes the controls of the manager's panes that are shown now (after the layout).
  static void BuildShownPanes(wxAuiManager& manager);
  // Gives `window` and every window below it the current theme, as the start gave every window
  // made with the main window (for a control made after its pane's others).
  static void ApplyCurrentTheme(wxWindow* window);

 protected:
  // Makes the controls when `pane` is first shown or painted.
  void BuildOnFirstShow(wxWindow* pane);
  // The pane's own making of its controls; called once.
  virtual void MakeControls() = 0;
  // Called once the controls made have the current theme.
  virtual void ControlsThemed() {}

 private:
  wxWindow* pane_ = nullptr;
  bool built_ = false;
};

// A docked pane of one control (a list) that stands in a themed panel until the pane is first
// shown or the control is asked for; the control then fills the panel. The control is made by
// `make` with the panel for parent, and then takes the current theme; `themed` runs after that.
class qmDeferredPane : public korThemes::korPanel, public qmDeferredControls {
 public:
  qmDeferredPane(wxWindow* parent, std::function<wxWindow*(wxWindow* parent)> make,
                 std::function<void()> themed = {});
  // The control, made now when it is not made yet.
  wxWindow* GetControl();
  // The control of `window` when it is such a pane (made now when it is not), else `window`.
  static wxWindow* ControlOf(wxWindow* window);

 private:
  void MakeControls() override;
  void ControlsThemed() override;
  std::function<wxWindow*(wxWindow*)> make_;
  std::function<void()> themed_;
  wxWindow* control_ = nullptr;
};
