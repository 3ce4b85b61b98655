// The main window's document notebook.
#include "qmMDIClientWindow.h"

#include "korDockArt.h"
#include "qmConfig.h"
#include "qmTextCtrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(qmMDIClientWindow, kor::AuiMDIClientWindow);

wxBEGIN_EVENT_TABLE(qmMDIClientWindow, kor::AuiMDIClientWindow)
  EVT_CHILD_FOCUS(qmMDIClientWindow::OnChildFocus)
  EVT_SIZE(qmMDIClientWindow::OnSize)
wxEND_EVENT_TABLE()

qmMDIClientWindow::qmMDIClientWindow(kor::AuiMDIParentFrame* parent, long style) {
  if (!CreateClient(parent, style)) return;
  auto* art = new korThemes::korDockArt;
  art->SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 0);
  m_mgr.SetArtProvider(art);
}

bool qmMDIClientWindow::RemovePage(size_t page) {
  // Only the selected page's removal makes the notebook choose another page; the index of any
  // other page removed must not steer a later, unrelated selection.
  removedPage_ = static_cast<int>(page) == GetSelection() ? static_cast<int>(page) : -1;
  return kor::AuiMDIClientWindow::RemovePage(page);
}

int qmMDIClientWindow::SetSelection(size_t page) {
  if (removedPage_ != -1 && qmConfig::Instance()->leftAfterClose) {
    const int removed = removedPage_;
    removedPage_ = -1;
    if (removed > 0 && static_cast<size_t>(removed) <= GetPageCount()) page = static_cast<size_t>(removed - 1);
  }
  return kor::AuiMDIClientWindow::SetSelection(page);
}

void qmMDIClientWindow::OnChildFocus(wxChildFocusEvent& event) {
  OnChildFocusNotebook(event);
  // The pane that took the focus sits in its frame's splitter: the frame is its grandparent. On
  // its way up the event names the notebook's direct child, so the focused window is asked too.
  auto* pane = dynamic_cast<qmTextCtrl*>(event.GetWindow());
  if (!pane) pane = dynamic_cast<qmTextCtrl*>(wxWindow::FindFocus());
  if (!pane || !pane->GetParent()) return;
  const int index = FindPage(pane->GetParent()->GetParent());
  if (index != wxNOT_FOUND && index != GetSelection()) SetSelection(static_cast<size_t>(index));
}

void qmMDIClientWindow::OnSize(wxSizeEvent& event) {
  SetWindowStyleFlag(GetWindowStyleFlag());
  event.Skip();
}
