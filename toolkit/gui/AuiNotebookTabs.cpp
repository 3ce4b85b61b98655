// Our docking notebook: what the tab strips report (clicks, buttons, double-clicks, drags),
// splitting into new strips and keyboard page navigation.
#include "AuiNotebook.h"

#include <wx/utils.h>

namespace kor {

void AuiNotebook::OnTabClicked(wxAuiNotebookEvent& evt) {
  auto* ctrl = static_cast<AuiTabCtrl*>(evt.GetEventObject());
  wxWindow* wnd = ctrl->GetWindowFromIdx(evt.GetSelection());
  if (wnd) SetSelectionToWindow(wnd);
}

void AuiNotebook::OnTabBeginDrag(wxAuiNotebookEvent&) { m_lastDragX = 0; }

void AuiNotebook::OnTabDragMotion(wxAuiNotebookEvent& evt) {
  const wxPoint screenPt = ::wxGetMousePosition();
  const wxPoint clientPt = ScreenToClient(screenPt);
  auto* src = static_cast<AuiTabCtrl*>(evt.GetEventObject());
  AuiTabCtrl* dest = GetTabCtrlFromPoint(clientPt);

  if (dest == src) {
    m_mgr.HideHint();
    src->SetCursor(wxCursor(wxCURSOR_ARROW));
    // A drag inside one strip moves the tab to the place under the pointer.
    const wxPoint pt = dest->ScreenToClient(screenPt);
    wxWindow* under = nullptr;
    if (!(m_flags & wxAUI_NB_TAB_MOVE) || !dest->TabHitTest(pt.x, pt.y, &under)) return;
    const int srcIdx = evt.GetSelection();
    const int destIdx = dest->GetIdxFromWindow(under);
    // Moving a tab wider than its neighbour would swap them back and forth: wait until the
    // pointer has passed the point of the last move.
    if (srcIdx == destIdx || destIdx == -1 || (srcIdx > destIdx && m_lastDragX <= pt.x) ||
        (srcIdx < destIdx && m_lastDragX >= pt.x)) {
      m_lastDragX = pt.x;
      return;
    }
    // Onto the first tab shown in a scrolled strip: scroll one tab to the left.
    if (!dest->IsMultiRow() && destIdx == static_cast<int>(dest->GetTabOffset()) && dest->GetTabOffset() != 0)
      dest->SetTabOffset(static_cast<size_t>(destIdx - 1));
    wxWindow* moving = dest->GetWindowFromIdx(srcIdx);
    wxWindow* current = m_tabs.GetWindowFromIdx(m_curPage);
    dest->MovePage(moving, static_cast<size_t>(destIdx));
    const int nbDest = m_tabs.GetIdxFromWindow(under);
    m_tabs.MovePage(moving, static_cast<size_t>(nbDest));
    m_curPage = current ? m_tabs.GetIdxFromWindow(current) : -1;
    dest->SetActivePage(static_cast<size_t>(destIdx));
    SetSelection(static_cast<size_t>(m_tabs.GetIdxFromWindow(moving)));
    dest->DoShowHide();
    dest->Refresh();
    m_lastDragX = pt.x;
    return;
  }

  // Over another notebook's strip: ask its owner whether the tab may go there.
  if (m_flags & wxAUI_NB_TAB_EXTERNAL_MOVE) {
    AuiNotebook* otherBook = nullptr;
    if (OtherNotebookStripAt(screenPt, &otherBook)) {
      const bool allowed = AskDropAllowed(otherBook, evt.GetSelection());
      src->SetCursor(wxCursor(allowed ? wxCURSOR_ARROW : wxCURSOR_NO_ENTRY));
      return;
    }
  }
  if (!(m_flags & wxAUI_NB_TAB_SPLIT)) return;
  if (dest) {
    // Over another strip of this notebook: show where the tab would go.
    wxRect hint = dest->wxWindow::GetRect();
    ClientToScreen(&hint.x, &hint.y);
    m_mgr.ShowHint(hint);
  } else {
    m_mgr.DrawHintRect(m_dummyWnd, clientPt, wxPoint(0, 0));
  }
}

AuiTabCtrl* AuiNotebook::OtherNotebookStripAt(const wxPoint& screenPt, AuiNotebook** book) {
  auto* strip = dynamic_cast<AuiTabCtrl*>(::wxFindWindowAtPoint(screenPt));
  auto* owner = strip ? dynamic_cast<AuiNotebook*>(strip->GetParent()) : nullptr;
  if (!owner || owner == this) return nullptr;
  *book = owner;
  return strip;
}

bool AuiNotebook::AskDropAllowed(AuiNotebook* target, int selection) {
  // The receiving owner must allow the drop; the dragging notebook rides as client data.
  wxAuiNotebookEvent e(wxEVT_AUINOTEBOOK_ALLOW_DND, target->GetId());
  e.SetSelection(selection);
  e.SetOldSelection(selection);
  e.SetEventObject(target);
  e.SetClientData(this);
  e.Veto();
  target->GetEventHandler()->ProcessEvent(e);
  return e.IsAllowed();
}

void AuiNotebook::MovePageToTabCtrl(AuiTabCtrl* src, wxWindow* page, AuiTabCtrl* dest, int destIdx) {
  const int srcIdx = src->GetIdxFromWindow(page);
  if (srcIdx < 0) return;
  wxAuiNotebookPage info = src->GetPage(srcIdx);
  info.active = false;
  src->RemovePage(page);
  if (src->GetPageCount() > 0) {
    if (src->GetActivePage() < 0) src->SetActivePage(std::min<size_t>(srcIdx, src->GetPageCount() - 1));
    src->DoShowHide();
    src->Refresh();
  }
  if (destIdx < 0 || destIdx >= static_cast<int>(dest->GetPageCount()))
    dest->AddPage(page, info);
  else
    dest->InsertPage(page, info, static_cast<size_t>(destIdx));
  dest->SetActivePage(page);
}

void AuiNotebook::OnTabEndDrag(wxAuiNotebookEvent& evt) {
  m_mgr.HideHint();
  auto* src = static_cast<AuiTabCtrl*>(evt.GetEventObject());
  wxWindow* page = src->GetWindowFromIdx(evt.GetSelection());
  if (!page) return;
  src->SetCursor(wxCursor(wxCURSOR_ARROW));
  const wxPoint screenPt = ::wxGetMousePosition();
  const wxPoint clientPt = ScreenToClient(screenPt);
  AuiTabCtrl* dest = GetTabCtrlFromPoint(clientPt);

  if (!dest && (m_flags & wxAUI_NB_TAB_EXTERNAL_MOVE)) {
    // Dropped on another notebook's strip: the page moves there if its owner allows it.
    AuiNotebook* otherBook = nullptr;
    if (AuiTabCtrl* other = OtherNotebookStripAt(screenPt, &otherBook)) {
      if (!AskDropAllowed(otherBook, evt.GetSelection())) return;
      const int nbIdx = m_tabs.GetIdxFromWindow(page);
      const wxString caption = GetPageText(nbIdx);
      const wxString tip = GetPageToolTip(nbIdx);
      const wxBitmapBundle bitmap = m_tabs.GetPage(nbIdx).bitmap;
      RemovePage(nbIdx);
      const wxPoint pt = other->ScreenToClient(screenPt);
      wxWindow* under = nullptr;
      int at = other->TabHitTest(pt.x, pt.y, &under) ? other->GetIdxFromWindow(under) : -1;
      if (at < 0) at = static_cast<int>(other->GetPageCount());
      // The same index in the receiving strip and in the receiving notebook's page list.
      otherBook->InsertPage(static_cast<size_t>(at), page, caption, true, bitmap);
      otherBook->SetPageToolTip(static_cast<size_t>(otherBook->FindPage(page)), tip);
      otherBook->SendNotebookEvent(wxEVT_AUINOTEBOOK_DRAG_DONE, otherBook->FindPage(page));
      return;
    }
  }
  if (dest == src) return;  // moved inside its own strip while dragging

  if (dest) {
    const wxPoint pt = dest->ScreenToClient(screenPt);
    wxWindow* under = nullptr;
    const int at = dest->TabHitTest(pt.x, pt.y, &under) ? dest->GetIdxFromWindow(under) : -1;
    MovePageToTabCtrl(src, page, dest, at);
  } else {
    if (!(m_flags & wxAUI_NB_TAB_SPLIT)) return;
    // Dropped by an edge: a new strip there, if the manager has room for it.
    if (m_mgr.CalculateHintRect(m_dummyWnd, clientPt, wxPoint(0, 0)).IsEmpty()) return;
    AuiTabFrame* frame = nullptr;
    dest = CreateTabFrame(&frame);
    m_mgr.AddPane(frame, wxAuiPaneInfo().Bottom().CaptionVisible(false), clientPt);
    m_mgr.Update();
    MovePageToTabCtrl(src, page, dest, -1);
    frame->SetTabCtrlHeight(dest->CalculateTabCtrlHeight(m_requestedBmpSize));
  }
  RemoveEmptyTabFrames();
  DoSizing();
  dest->DoShowHide();
  dest->Refresh();
  m_curPage = -1;  // select again so that strips, pages and events all follow
  SetSelectionToWindow(page);
  UpdateHintWindowSize();
  SendNotebookEvent(wxEVT_AUINOTEBOOK_DRAG_DONE, m_tabs.GetIdxFromWindow(page));
  UpdateTabCtrlHeight(false);
}

void AuiNotebook::OnTabCancelDrag(wxAuiNotebookEvent& evt) {
  m_mgr.HideHint();
  if (auto* src = static_cast<AuiTabCtrl*>(evt.GetEventObject())) src->SetCursor(wxCursor(wxCURSOR_ARROW));
}

void AuiNotebook::Split(size_t page, int direction) {
  const wxSize client = GetClientSize();
  wxWindow* wnd = m_tabs.GetWindowFromIdx(page);
  AuiTabCtrl* src = nullptr;
  int srcIdx = 0;
  if (!wnd || !FindTab(wnd, &src, &srcIdx)) return;

  const wxSize split = GetTabFrames().size() < 2 ? client / 2 : CalculateNewSplitSize();
  AuiTabFrame* frame = nullptr;
  AuiTabCtrl* dest = CreateTabFrame(&frame);
  wxAuiPaneInfo info;
  if (direction == wxLEFT)
    info.Left();
  else if (direction == wxRIGHT)
    info.Right();
  else if (direction == wxTOP)
    info.Top();
  else
    info.Bottom();
  info.BestSize(split).CaptionVisible(false);
  m_mgr.AddPane(frame, info);
  m_mgr.Update();

  MovePageToTabCtrl(src, wnd, dest, -1);
  frame->SetTabCtrlHeight(dest->CalculateTabCtrlHeight(m_requestedBmpSize));
  frame->DoSizing();

  RemoveEmptyTabFrames();
  DoSizing();
  src = nullptr;
  for (AuiTabCtrl* c : GetTabCtrls()) c->DoShowHide();
  m_curPage = -1;
  SetSelectionToWindow(wnd);
  UpdateHintWindowSize();
  UpdateTabCtrlHeight(false);
}

bool AuiNotebook::ClosePageAsked(int idx) {
  if (idx < 0 || idx >= static_cast<int>(GetPageCount())) return false;
  bool allowed = true;
  SendNotebookEvent(wxEVT_AUINOTEBOOK_PAGE_CLOSE, idx, -1, &allowed);
  if (!allowed) return false;
  // The owner's handler may have removed pages: close the window it was asked about.
  wxWindow* wnd = m_tabs.GetWindowFromIdx(idx);
  if (!wnd) return false;
  DeletePage(static_cast<size_t>(idx));
  SendNotebookEvent(wxEVT_AUINOTEBOOK_PAGE_CLOSED, idx);
  return true;
}

void AuiNotebook::OnTabButton(wxAuiNotebookEvent& evt) {
  auto* ctrl = static_cast<AuiTabCtrl*>(evt.GetEventObject());
  if (evt.GetInt() != wxAUI_BUTTON_CLOSE) {
    evt.Skip();
    return;
  }
  int sel = evt.GetSelection();
  if (sel == -1) sel = ctrl->GetActivePage();  // the strip's close button closes the active tab
  wxWindow* wnd = ctrl->GetWindowFromIdx(sel);
  if (!wnd) return;
  CloseLater(wnd);
}

void AuiNotebook::CloseLater(wxWindow* wnd) {
  // The click may come from a strip that goes with its last page: let its event end first.
  const int idx = m_tabs.GetIdxFromWindow(wnd);
  CallAfter([this, wnd, idx] {
    if (m_tabs.GetIdxFromWindow(wnd) == idx) ClosePageAsked(idx);
  });
}

int AuiNotebook::ForwardTabEvent(wxAuiNotebookEvent& evt, bool* handled, bool* allowed) {
  auto* ctrl = static_cast<AuiTabCtrl*>(evt.GetEventObject());
  const int idx = m_tabs.GetIdxFromWindow(ctrl->GetWindowFromIdx(evt.GetSelection()));
  const bool h = SendNotebookEvent(evt.GetEventType(), idx, -1, allowed);
  if (handled) *handled = h;
  return idx;
}

void AuiNotebook::OnTabMiddleDown(wxAuiNotebookEvent& evt) { ForwardTabEvent(evt); }

void AuiNotebook::OnTabMiddleUp(wxAuiNotebookEvent& evt) {
  bool handled = false;
  bool allowed = true;
  const int idx = ForwardTabEvent(evt, &handled, &allowed);
  // The owner may handle the click itself; otherwise a middle click can close the tab.
  if (handled || !allowed || idx < 0) return;
  if (m_flags & wxAUI_NB_MIDDLE_CLICK_CLOSE) CloseLater(m_tabs.GetWindowFromIdx(idx));
}

void AuiNotebook::OnTabRightDown(wxAuiNotebookEvent& evt) { ForwardTabEvent(evt); }

void AuiNotebook::OnTabRightUp(wxAuiNotebookEvent& evt) { ForwardTabEvent(evt); }

void AuiNotebook::OnTabBgDClick(wxAuiNotebookEvent&) {
  SendNotebookEvent(wxEVT_AUINOTEBOOK_BG_DCLICK, -1);
}

void AuiNotebook::OnTabDClick(wxAuiNotebookEvent& evt) {
  auto* ctrl = static_cast<AuiTabCtrl*>(evt.GetEventObject());
  int idx = -1;
  if (evt.GetSelection() != -1) {
    if (wxWindow* wnd = ctrl->GetWindowFromIdx(evt.GetSelection())) idx = m_tabs.GetIdxFromWindow(wnd);
  }
  SendNotebookEvent(korEVT_AUINOTEBOOK_TAB_DCLICK, idx);
}

void AuiNotebook::OnNavigationKeyNotebook(wxNavigationKeyEvent& event) {
  if (!event.IsWindowChange()) {
    event.Skip();
    return;
  }
  // Ctrl+Tab: the next or previous tab of the strip showing the selected page, wrapping.
  AuiTabCtrl* ctrl = GetActiveTabCtrl();
  if (!ctrl || ctrl->GetPageCount() < 2) return;
  const int count = static_cast<int>(ctrl->GetPageCount());
  int i = ctrl->GetActivePage();
  i = event.GetDirection() ? (i + 1) % count : (i - 1 + count) % count;
  SetSelectionToWindow(ctrl->GetWindowFromIdx(static_cast<size_t>(i)));
}

}  // namespace kor
