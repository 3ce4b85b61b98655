// The input side of the compare line lists: clicks choose and select lines, double clicks open
// a side's file or the editor, the right button selects in a pane and offers the scaled map in
// a map column, the keys move the selected line or scroll sideways. What a choice means for the
// other lists is the session's (twPaneHost).
#include <algorithm>

#include <wx/menu.h>
#include <wx/utils.h>

#include "CListCtrlText3Ex.h"

namespace {
bool twInputIsActiveLine(int role) { return role == twROLE_ACTIVE1 || role == twROLE_ACTIVE2; }
bool twInputIsMap(int role) { return role == twROLE_MAP_LEFT || role == twROLE_MAP_RIGHT; }
bool twInputIsPane(int role) { return role == twROLE_PANE1 || role == twROLE_PANE2 || role == twROLE_PANE3; }
// The one item of a map column's right-button menu.
constexpr int kScaledMapItem = 1;
}  // namespace

int CListCtrlText3Ex::SubItemHitTest(const wxPoint& point) const {
  if (m_nLineHeight < 1) return -1;
  const int top = twInputIsActiveLine(m_role) ? 0 : m_vScrollInfo.nPos;
  int line = top + std::max(point.y, 0) / m_nLineHeight;
  if (line >= m_nItemCount) line = m_nItemCount - 1;
  return line;
}

void CListCtrlText3Ex::TestSelection(const wxPoint& point, bool invalidate, int line, bool control, bool shift) {
  if (line < 0) line = SubItemHitTest(point);
  if (line < 0) return;
  m_selectedItems.Click(line, control, shift, m_nItemCount);
  Refresh(false);
  if (invalidate) Update();
}

void CListCtrlText3Ex::SelectAllLines() {
  if (!Usable() || !m_pSession->HasController()) return;
  int line = m_selectedItems.FirstWith(twLVIS_SELECTED | twLVIS_FOCUSED);
  if (line < 0) line = m_selectedItems.empty() ? 0 : m_selectedItems.LastLine();
  if (line > m_nItemCount) line = -1;
  if (line < 0) return;
  m_selectedItems.SetLimit(m_nItemCount);
  if (!(m_selectedItems.StateOf(line) & twLVIS_SELECTED)) m_selectedItems.Add(line, 3, m_selectedItems.empty());
  m_pSession->OnLineKey(m_role, line, false);
}

void CListCtrlText3Ex::OnLButtonDown(wxMouseEvent& event) {
  if (!Usable() || !m_pSession->HasController() || m_pSession->IsBusy()) {
    event.Skip();
    return;
  }
  SetFocus();
  if (twInputIsActiveLine(m_role)) return;
  const bool control = event.ControlDown() || wxGetKeyState(WXK_CONTROL);
  const bool shift = event.ShiftDown() || wxGetKeyState(WXK_SHIFT);
  if (twInputIsMap(m_role)) {
    event.Skip();
    if (m_pSession->GetDisplay().scaledMap) return;
    TestSelection(event.GetPosition(), false, -1, false, false);
    const int line = m_selectedItems.FirstLine();
    if (line >= 0) m_pSession->OnLineClicked(m_role, line);
    return;
  }
  TestSelection(event.GetPosition(), false, -1, control, shift);
  const int line = SubItemHitTest(event.GetPosition());
  if (line < 0) {
    event.Skip();
    return;
  }
  m_pSession->OnLineClicked(m_role, line);
  Refresh(false);
}

void CListCtrlText3Ex::OnLButtonDblClk(wxMouseEvent& event) {
  if (!Usable()) {
    event.Skip();
    return;
  }
  if (!m_pSession->HasController()) return;
  const bool third = m_role == twROLE_PANE3 && m_pSession->GetCompareMode() == 4;
  if (!(m_role == twROLE_PANE1 || m_role == twROLE_PANE2 || third || twInputIsActiveLine(m_role))) return;
  SetFocus();
  if (twInputIsActiveLine(m_role)) return;
  const bool control = event.ControlDown() || wxGetKeyState(WXK_CONTROL);
  m_pSession->OnLineDoubleClicked(m_role, SubItemHitTest(event.GetPosition()), control);
}

void CListCtrlText3Ex::OnRMouseDown(wxMouseEvent& event) {
  if (!Usable()) {
    event.Skip();
    return;
  }
  if (twInputIsMap(m_role)) {
    wxMenu menu;
    menu.Append(kScaledMapItem, _("Scaled Map"));
    PopupMenu(&menu, event.GetPosition());
    return;
  }
  if (!twInputIsPane(m_role) || !m_pSession->HasController()) return;
  // A pane shows no menu: the line under the mouse is selected as a left click would.
  OnLButtonDown(event);
}

void CListCtrlText3Ex::OnMenuCommand(wxCommandEvent& event) {
  if (event.GetId() == kScaledMapItem && m_pSession) m_pSession->OnScalescroll();
}

void CListCtrlText3Ex::OnKeyDown(wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  if (!twIsNavigationKey(code)) {
    event.Skip();
    return;
  }
  ProcessKeyData key;
  key.keyCode = code;
  key.rawKeyCode = static_cast<int>(event.GetRawKeyCode());
  key.controlDown = key.controlDown2 = event.ControlDown() ? 1 : 0;
  key.altDown = event.AltDown() ? 1 : 0;
  key.shiftDown = event.ShiftDown() ? 1 : 0;
  if (!ProcessKeyEvent(key)) event.Skip();
}

bool CListCtrlText3Ex::ProcessKeyEvent(ProcessKeyData& key) {
  if (!Usable() || !m_pSession->HasController() || twInputIsActiveLine(m_role)) return false;
  if (!twProcessKey(key)) return false;
  SetFocus();
  const bool pane = twInputIsPane(m_role);
  if (key.apply && !(pane && key.shiftDown)) {
    const int current = GetLastSelectedItem();
    int line = -1;
    if (current >= 0 && twCalculateNewSelectedLine(key.action, current, m_nItemCount, m_nCountPerPage, line)) {
      m_selectedItems.RemoveAll();
      Refresh(false);
      const bool lastLine = key.controlDown && key.keyCode == twKEY_END;
      m_pSession->OnLineKey(m_role, line, lastLine);
      return true;
    }
  }
  // Shift with a moving key, or a sideways key: the pane scrolls horizontally or repaints.
  if (key.hScroll && (m_role == twROLE_PANE1 || m_role == twROLE_PANE2))
    m_pSession->OnHScroll(key.action, 1, m_role == twROLE_PANE1 ? 1 : 2);
  Refresh(false);
  Update();
  m_pSession->UpdateRelPanes(0);
  return true;
}
