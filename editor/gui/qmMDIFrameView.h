// What a document tab's child frame needs of its editor view: the toolkit view it is (activated,
// asked to close, deleted), its one or two panes, and the split and focus steps the frame runs.
// The editor view implements it beside the toolkit's view.
#pragma once
#include <wx/gdicmn.h>

#include <vector>

#include "ValueTextForms.h"

class wxView;
class wxWindow;
class qmDocument;
class qmTextCtrl;

class qmMDIFrameView {
 public:
  virtual ~qmMDIFrameView() = default;
  virtual wxView* GetWxView() = 0;
  // The text control of the active pane, of pane 0 or 1; null when there is none.
  virtual qmTextCtrl* GetActivePane() = 0;
  virtual qmTextCtrl* GetPane(int index) = 0;
  virtual bool IsSplit() const = 0;
  virtual bool IsHexMode() const = 0;
  // Makes the other pane of a split view the active one.
  virtual void ActivateNextPane() = 0;
  // Gives the caret focus to the active pane, or takes it away.
  virtual void HandleSetFocus(bool fromKeyboard) = 0;
  virtual void HandleKillFocus(bool fromKeyboard) = 0;
  // A pane's text control, child of `parent` (mode 0 the first pane, 1 the second of a
  // horizontal split, 2 of a vertical split).
  virtual qmTextCtrl* CreateTextCtrl(wxWindow* parent, qmDocument* document, const wxSize& size, int splitMode) = 0;
  // Destroys a pane that a split gave up (null when the window was not a text control).
  virtual void DestroyTextCtrl(qmTextCtrl* ctrl) = 0;
  // The new second pane takes the first pane's position and modes; true on success.
  virtual bool OnSplitWindow() = 0;
  // The second pane takes a saved state.
  virtual void OnSplitRestore(const FILESTATE& state, const std::vector<BOOKMARK>& bookmarks) = 0;
  virtual void ShowDocMap(bool show) = 0;
  virtual void RefreshAll() = 0;
  // Gives the keyboard focus to the page the browser view shows over the panes; false, doing
  // nothing, while it is off.
  virtual bool FocusBrowserPage() { return false; }
};
