// The client notebook of a tabbed MDI parent frame.
#include "AuiMDIClientWindow.h"

#include "AuiMDIChildFrame.h"
#include "AuiMDIParentFrame.h"

namespace kor {

// Keeps the selected notebook tab and the parent frame's active child in step. CreateClient binds
// the notebook's page events; a new selection reaches PageChanged, which deactivates the old
// child, updates the parent and its menu bar, then activates the new child. Closing a tab is
// turned into a close event for its child frame, whose Destroy takes the page out.
AuiMDIClientWindow::AuiMDIClientWindow(AuiMDIParentFrame* parent, long style) {
  CreateClient(parent, style);
}

bool AuiMDIClientWindow::CreateClient(AuiMDIParentFrame* parent, long) {
  const wxSize size = parent->GetClientSize();
  if (!AuiNotebook::Create(parent, wxID_ANY, wxPoint(0, 0), size,
                           wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_WINDOWLIST_BUTTON | wxNO_BORDER))
    return false;
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
  Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &AuiMDIClientWindow::OnPageClose, this, GetId());
  Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &AuiMDIClientWindow::OnPageChanged, this, GetId());
  return true;
}

int AuiMDIClientWindow::SetSelection(size_t page) { return AuiNotebook::SetSelection(page); }

AuiMDIChildFrame* AuiMDIClientWindow::GetActiveChild() {
  const int sel = GetSelection();
  return sel == wxNOT_FOUND ? nullptr : dynamic_cast<AuiMDIChildFrame*>(GetPage(static_cast<size_t>(sel)));
}

void AuiMDIClientWindow::SetActiveChild(AuiMDIChildFrame* child) {
  const int idx = FindPage(child);
  if (idx != wxNOT_FOUND && idx != GetSelection()) SetSelection(static_cast<size_t>(idx));
}

void AuiMDIClientWindow::PageChanged(int oldSelection, int newSelection) {
  auto* parent = dynamic_cast<AuiMDIParentFrame*>(GetParent());
  auto childAt = [this](int i) -> AuiMDIChildFrame* {
    if (i < 0 || static_cast<size_t>(i) >= GetPageCount()) return nullptr;
    return dynamic_cast<AuiMDIChildFrame*>(GetPage(static_cast<size_t>(i)));
  };
  // The parent's record is used rather than oldSelection where possible, because an index may name
  // another page once pages have been removed.
  AuiMDIChildFrame* before = parent ? parent->GetActiveChild() : childAt(oldSelection);
  AuiMDIChildFrame* after = childAt(newSelection);
  // With a parent, a repeated notification stops here: the parent already names the new child, so
  // no second pair of activation events is sent.
  if (before == after) return;
  if (before) {
    wxActivateEvent e(wxEVT_ACTIVATE, false, before->GetId());
    e.SetEventObject(before);
    before->GetEventHandler()->ProcessEvent(e);
  }
  // Done between the two events: a deactivation handler still finds the old child active, an
  // activation handler finds the new one with its menu bar up. A null child brings back the
  // parent's own bar.
  if (parent) {
    parent->SetActiveChild(after);
    parent->SetChildMenuBar(after);
  }
  if (after) {
    wxActivateEvent e(wxEVT_ACTIVATE, true, after->GetId());
    e.SetEventObject(after);
    after->GetEventHandler()->ProcessEvent(e);
  }
}

void AuiMDIClientWindow::OnPageChanged(wxAuiNotebookEvent& evt) {
  PageChanged(evt.GetOldSelection(), evt.GetSelection());
  evt.Skip();
}

void AuiMDIClientWindow::OnPageClose(wxAuiNotebookEvent& evt) {
  // A child frame closes through its own close event (which may refuse); the tab goes when
  // the frame is destroyed.
  const int idx = evt.GetSelection();
  if (idx < 0 || static_cast<size_t>(idx) >= GetPageCount()) return;
  if (auto* child = dynamic_cast<AuiMDIChildFrame*>(GetPage(static_cast<size_t>(idx)))) {
    evt.Veto();
    child->Close();
    return;
  }
  evt.Skip();
}

void AuiMDIClientWindow::ActivateShownChildFrames() {
  // Each tab control has an active page of its own, so the selection may pass through several
  // children here.
  for (AuiTabCtrl* ctrl : GetTabCtrls()) {
    const int active = ctrl->GetActivePage();
    if (active < 0) continue;
    if (auto* child = dynamic_cast<AuiMDIChildFrame*>(ctrl->GetWindowFromIdx(static_cast<size_t>(active))))
      child->Activate();
  }
}

}  // namespace kor
