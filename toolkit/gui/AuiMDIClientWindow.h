// The client area of a tabbed MDI parent frame: our notebook whose pages are the child
// frames. Selecting a page activates its child frame (and puts its menu bar up); closing a
// tab closes the child frame through its close event.
#pragma once
#include "AuiNotebook.h"

namespace kor {

class AuiMDIParentFrame;
class AuiMDIChildFrame;

class AuiMDIClientWindow : public AuiNotebook {
 public:
  AuiMDIClientWindow() = default;
  AuiMDIClientWindow(AuiMDIParentFrame* parent, long style = 0);

  virtual bool CreateClient(AuiMDIParentFrame* parent, long style = wxVSCROLL | wxHSCROLL);

  int SetSelection(size_t page) override;
  AuiMDIChildFrame* GetActiveChild();
  void SetActiveChild(AuiMDIChildFrame* child);

 protected:
  void ActivateShownChildFrames() override;
  void PageChanged(int oldSelection, int newSelection);
  void OnPageClose(wxAuiNotebookEvent& evt);
  void OnPageChanged(wxAuiNotebookEvent& evt);
};

}  // namespace kor
