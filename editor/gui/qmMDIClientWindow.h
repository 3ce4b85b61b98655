// The main window's document notebook: one tab per child frame. After a tab is closed it can
// select the tab to the left of the closed one ("LeftAfterClose"), and it selects the tab whose
// editing pane takes the keyboard focus.
#pragma once
#include "AuiMDIClientWindow.h"

class qmMDIClientWindow : public kor::AuiMDIClientWindow {
 public:
  qmMDIClientWindow() = default;
  // Creates the notebook (style 0) with the themed dock art inside it, borders of 0.
  explicit qmMDIClientWindow(kor::AuiMDIParentFrame* parent, long style = 0);

  bool RemovePage(size_t page) override;
  int SetSelection(size_t page) override;
  // The index of the page removed last, -1 when none is remembered.
  int GetRemovedPage() const { return removedPage_; }

 private:
  void OnChildFocus(wxChildFocusEvent& event);
  void OnSize(wxSizeEvent& event);

  int removedPage_ = -1;

  wxDECLARE_DYNAMIC_CLASS(qmMDIClientWindow);
  wxDECLARE_EVENT_TABLE();
};
