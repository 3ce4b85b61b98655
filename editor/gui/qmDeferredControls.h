// A side pane whose controls are made when it is first shown, not with the pane: a start makes
// every docked pane, and most of them stay hidden. The pane's accessors make the controls when
// asked, so that the main window and the tests reach them at any time.
#pragma once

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
