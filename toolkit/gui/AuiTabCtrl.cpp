// Painting and input of one tab strip of our docking notebook.
#include "AuiTabCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>

// Turns paint, mouse and key input on the strip into notebook events that the control sends from
// itself; switching or closing pages is left to the handlers of those events. Hit tests read the
// click areas that the last Render worked out, so they first go through UpdateTabAreas, which
// draws off screen when those areas no longer hold. A left press records the tab, the point and
// the button under it; motion may then turn it into a drag, and the release either ends the drag
// or fires the button. Captions of a multi-row strip are changed by comparing the row layout
// before and after, so that only the rows that differ are repainted.
wxDEFINE_EVENT(korEVT_AUINOTEBOOK_CANCEL_DRAG, wxAuiNotebookEvent);
wxDEFINE_EVENT(korEVT_AUINOTEBOOK_TAB_DCLICK, wxAuiNotebookEvent);

namespace kor {

wxBEGIN_EVENT_TABLE(AuiTabCtrl, wxControl)
  EVT_PAINT(AuiTabCtrl::OnPaint)
  EVT_ERASE_BACKGROUND(AuiTabCtrl::OnEraseBackground)
  EVT_SIZE(AuiTabCtrl::OnSize)
  EVT_LEFT_DOWN(AuiTabCtrl::OnLeftDown)
  EVT_LEFT_DCLICK(AuiTabCtrl::OnLeftDClick)
  EVT_LEFT_UP(AuiTabCtrl::OnLeftUp)
  EVT_MIDDLE_DOWN(AuiTabCtrl::OnMiddleDown)
  EVT_MIDDLE_UP(AuiTabCtrl::OnMiddleUp)
  EVT_RIGHT_DOWN(AuiTabCtrl::OnRightDown)
  EVT_RIGHT_UP(AuiTabCtrl::OnRightUp)
  EVT_MOTION(AuiTabCtrl::OnMotion)
  EVT_LEAVE_WINDOW(AuiTabCtrl::OnLeaveWindow)
  EVT_AUINOTEBOOK_BUTTON(wxID_ANY, AuiTabCtrl::OnButton)
  EVT_SET_FOCUS(AuiTabCtrl::OnSetFocus)
  EVT_KILL_FOCUS(AuiTabCtrl::OnKillFocus)
  EVT_CHAR(AuiTabCtrl::OnChar)
  EVT_MOUSE_CAPTURE_LOST(AuiTabCtrl::OnCaptureLost)
  EVT_SYS_COLOUR_CHANGED(AuiTabCtrl::OnSysColourChanged)
wxEND_EVENT_TABLE()

AuiTabCtrl::AuiTabCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
    : KeptDefaultAttributes(parent, id, pos, size, style | wxBORDER_NONE) {
  SetName("AuiTabCtrl");
  // wxAutoBufferedPaintDC in OnPaint requires this background style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

AuiTabCtrl::~AuiTabCtrl() {
  // wxWidgets must not be left holding a capture for a window that is being destroyed.
  if (HasCapture()) ReleaseMouse();
}

// Handlers run before this returns, so they may change pages or drag state under the caller. The
// result is whether one of them processed the event. The old selection is the page active at the
// moment of sending; extra carries the button id for button events and is read back with GetInt.
bool AuiTabCtrl::SendTabEvent(wxEventType type, int selection, int extra) {
  wxAuiNotebookEvent e(type, GetId());
  e.SetSelection(selection);
  e.SetOldSelection(GetActivePage());
  e.SetInt(extra);
  e.SetEventObject(this);
  return GetEventHandler()->ProcessEvent(e);
}

// Also stores m_rowHeight, which is the whole strip's height with one row but the tallest tab's
// height with several, while the result is the full height in both cases. The requested bitmap
// size counts only for the one-row strip. Without art the result is 0 and the stored row height
// stays as it was.
int AuiTabCtrl::CalculateTabCtrlHeight(wxSize requestedBitmapSize) {
  if (!m_art) return 0;
  if (!IsMultiRow()) {
    const int h = m_art->GetBestTabCtrlSize(this, m_pages, requestedBitmapSize);
    m_rowHeight = h;
    return h;
  }
  int tallest = 0;
  const TabRows rows = LayoutRows(nullptr, this, GetSize().x, &tallest);
  m_rowHeight = tallest;
  return TabRowsHeight(rows, tallest);
}

// Draws at once, without a paint event. m_paintClip is empty outside OnPaint, so the whole strip
// is drawn.
void AuiTabCtrl::PaintNow() {
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  Render(&dc, this);
}

// Renders into a bitmap that is thrown away, just for the click areas that drawing works out. This
// matters when a click arrives after a change but before the repaint: the hit test would otherwise
// use the old positions.
void AuiTabCtrl::UpdateTabAreas() {
  if (TabAreasHold() || !m_art) return;
  const wxRect& strip = GetStripRect();
  // GetRight and GetBottom are inclusive: a strip of 300 by 24 at the origin gives 299 and 23,
  // hence the + 1 below. An unsized strip at the origin gives -1 and has nothing to draw.
  if (strip.GetRight() < 0 || strip.GetBottom() < 0) return;
  wxBitmap room;
  if (!room.CreateWithDIPSize(wxSize(strip.GetRight() + 1, strip.GetBottom() + 1), GetDPIScaleFactor())) return;
  wxMemoryDC dc(room);
  dc.SetFont(GetFont());
  Render(&dc, this);
}

// Hides the container's method, which is not virtual: a call through an AuiTabContainer pointer or
// reference skips the refresh of the areas.
bool AuiTabCtrl::TabHitTest(int x, int y, wxWindow** hit) {
  UpdateTabAreas();
  return AuiTabContainer::TabHitTest(x, y, hit);
}

bool AuiTabCtrl::ButtonHitTest(int x, int y, wxAuiTabContainerButton** hit) {
  UpdateTabAreas();
  return AuiTabContainer::ButtonHitTest(x, y, hit);
}

void AuiTabCtrl::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetFont(GetFont());
  m_paintClip = GetUpdateRegion().GetBox();
  // An empty clip stands for the whole strip, so a box covering all of the client area is turned
  // into one.
  if (m_paintClip == wxRect(GetClientSize())) m_paintClip = wxRect();
  Render(&dc, this);
  // Reset so that drawing outside a paint event, as in PaintNow and UpdateTabAreas, is not limited
  // to this event's part.
  m_paintClip = wxRect();
}

// Returns true when the whole strip was refreshed: with one row, without art, or when the row
// count or tallest tab changed. Returns false for an index out of range, and when the height
// stayed and at most some rows were repainted.
bool AuiTabCtrl::SetCaptionAndRefresh(size_t idx, const wxString& caption) {
  if (idx >= GetPageCount()) return false;
  // The renamed tab is painted before this returns; in a frozen notebook the thaw paints it,
  // and asking now would only wait for the X server.
  auto paintNow = [this] {
    if (!InFrozenNotebook()) Update();
  };
  if (!IsMultiRow() || !m_art) {
    SetPageCaption(idx, caption);
    Refresh();
    paintNow();
    return true;
  }
  const int width = GetSize().x;
  TabRows before, after;
  int tallestBefore = 0, tallest = 0;
  // This call also sets the caption, so SetPageCaption is not needed on this path.
  LayoutRowsAroundCaption(this, width, idx, caption, before, tallestBefore, after, tallest);
  if (before.rowCount != after.rowCount || tallest != tallestBefore) {
    Refresh();  // the strip changes height: all of it moves
    paintNow();
    return true;
  }
  // Rows above the renamed tab cannot change; below it the rows settle again once a row
  // starts with the same tab at the same place.
  int firstRow = after.row[idx];
  // The range starts as the renamed tab's own row, which needs painting even if no tab moves. Both
  // layouts widen it: if the tab moves up from row 1 to row 0, the range becomes 0 to 1, since the
  // row it left must be redrawn too. With rows 24 high, a range of 1 to 2 gives a rectangle at y
  // 24, 48 high.
  int lastRow = firstRow;
  for (size_t i = idx; i < after.row.size(); ++i) {
    if (before.row[i] != after.row[i] || before.x[i] != after.x[i] || before.width[i] != after.width[i]) {
      firstRow = std::min({firstRow, before.row[i], after.row[i]});
      lastRow = std::max({lastRow, before.row[i], after.row[i]});
    }
  }
  // The row height is -1 until CalculateTabCtrlHeight has run; the tallest tab stands in for it.
  const int rowHeight = m_rowHeight > 0 ? m_rowHeight : tallest;
  // Rows that the windows around the strip hide are painted when they come into view.
  wxRect changed(0, firstRow * rowHeight, width, (lastRow - firstRow + 1) * rowHeight);
  changed.Intersect(ShownPart());
  if (changed.IsEmpty()) return false;
  RefreshRect(changed);
  paintNow();
  return false;
}

// The part of the strip not cut off by the client areas of its ancestors, in the strip's own
// coordinates; empty when they hide it all. The walk ends at the top-level window, whose position
// is relative to the screen and not to a parent.
wxRect AuiTabCtrl::ShownPart() const {
  wxRect shown(GetClientSize());
  // Each window's client area in the strip's coordinates, from the strip's parent outwards.
  wxPoint origin;
  for (const wxWindow* w = this; !w->IsTopLevel() && w->GetParent(); w = w->GetParent()) {
    origin -= w->GetPosition();
    // For a strip of 390 by 120 placed at (10, -40) in a parent of 400 by 100, origin is (-10,
    // 40), and the part left is 390 by 80 starting at (0, 40).
    shown.Intersect(wxRect(origin, w->GetParent()->GetClientSize()));
    if (shown.IsEmpty()) break;
  }
  return shown;
}

// Left empty without Skip, so no default erase runs before OnPaint and the strip does not flicker.
void AuiTabCtrl::OnEraseBackground(wxEraseEvent&) {}

// Only a new width calls back. The height set as a result of recalculating would otherwise ask for
// yet another calculation.
void AuiTabCtrl::OnSize(wxSizeEvent& evt) {
  const wxSize s = evt.GetSize();
  SetRect(wxRect(0, 0, s.x, s.y));
  // A multi-row strip that changes width may need another number of rows; the notebook
  // recalculates the heights after this size change has settled.
  if (IsMultiRow() && m_lastWidth != s.x && m_onWidthChange) m_onWidthChange();
  m_lastWidth = s.x;
  evt.Skip();
}

void AuiTabCtrl::OnLeftDown(wxMouseEvent& evt) {
  // With the capture, motion and the release still arrive when the pointer leaves the strip during
  // a drag.
  CaptureMouse();
  m_clickPt = wxDefaultPosition;
  m_isDragging = false;
  m_clickTab = nullptr;
  m_pressedButton = nullptr;

  wxWindow* wnd = nullptr;
  if (TabHitTest(evt.m_x, evt.m_y, &wnd)) {
    // Also for the active tab: the notebook then gives its page the focus.
    SendTabEvent(wxEVT_AUINOTEBOOK_PAGE_CHANGING, GetIdxFromWindow(wnd));
    m_clickPt = evt.GetPosition();
    m_clickTab = wnd;
  }
  if (m_hoverButton) {
    m_pressedButton = m_hoverButton;
    m_pressedButton->curState = wxAUI_BUTTON_STATE_PRESSED;
    Refresh();
    Update();
  }
}

// The capture is already gone here, so it is not released. The drag flag is cleared before the
// event is sent, and m_clickTab after it, because the event still needs the tab's index.
void AuiTabCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) {
  if (m_isDragging) {
    m_isDragging = false;
    SendTabEvent(korEVT_AUINOTEBOOK_CANCEL_DRAG, GetIdxFromWindow(m_clickTab));
  }
  m_clickTab = nullptr;
  m_clickPt = wxDefaultPosition;
}

void AuiTabCtrl::OnLeftUp(wxMouseEvent& evt) {
  // Released before any event goes out, so handlers run without the capture.
  if (HasCapture()) ReleaseMouse();
  if (m_isDragging) {
    m_isDragging = false;
    SendTabEvent(wxEVT_AUINOTEBOOK_END_DRAG, GetIdxFromWindow(m_clickTab));
    m_clickTab = nullptr;
    m_clickPt = wxDefaultPosition;
    return;
  }
  // A press without a hover before it recorded no button: take the one under the release.
  if (!m_pressedButton) {
    wxAuiTabContainerButton* under = nullptr;
    if (ButtonHitTest(evt.m_x, evt.m_y, &under)) m_pressedButton = under;
  }
  if (m_pressedButton) {
    wxAuiTabContainerButton* button = nullptr;
    // The button fires only if the release is over the one that was pressed; moving off it before
    // releasing cancels the click.
    if (ButtonHitTest(evt.m_x, evt.m_y, &button) && button == m_pressedButton &&
        !(button->curState & wxAUI_BUTTON_STATE_DISABLED)) {
      m_pressedButton->curState = wxAUI_BUTTON_STATE_NORMAL;
      Refresh();
      Update();
      // A close button on a tab closes that tab; the strip's buttons act on the active one.
      int idx = GetActivePage();
      // Close buttons are matched to pages by position: the one at index 2 sends selection 2 even
      // while page 0 is active.
      for (size_t i = 0; i < m_tabCloseButtons.GetCount(); ++i) {
        if (&m_tabCloseButtons.Item(i) == button) idx = static_cast<int>(i);
      }
      if (button->location == wxCENTER && m_clickTab) idx = GetIdxFromWindow(m_clickTab);
      SendTabEvent(wxEVT_AUINOTEBOOK_BUTTON, idx, button->id);
    } else if (m_pressedButton) {
      m_pressedButton->curState = wxAUI_BUTTON_STATE_NORMAL;
      Refresh();
    }
    m_pressedButton = nullptr;
  }
  m_clickPt = wxDefaultPosition;
  m_clickTab = nullptr;
}

void AuiTabCtrl::SendForTabAt(const wxMouseEvent& evt, wxEventType type) {
  wxWindow* wnd = nullptr;
  if (TabHitTest(evt.m_x, evt.m_y, &wnd)) SendTabEvent(type, GetIdxFromWindow(wnd));
}

void AuiTabCtrl::OnMiddleDown(wxMouseEvent& evt) { SendForTabAt(evt, wxEVT_AUINOTEBOOK_TAB_MIDDLE_DOWN); }
void AuiTabCtrl::OnMiddleUp(wxMouseEvent& evt) { SendForTabAt(evt, wxEVT_AUINOTEBOOK_TAB_MIDDLE_UP); }
void AuiTabCtrl::OnRightDown(wxMouseEvent& evt) { SendForTabAt(evt, wxEVT_AUINOTEBOOK_TAB_RIGHT_DOWN); }
void AuiTabCtrl::OnRightUp(wxMouseEvent& evt) { SendForTabAt(evt, wxEVT_AUINOTEBOOK_TAB_RIGHT_UP); }

// A double click on a strip button sends the same event as one on a tab, but with selection -1, so
// handlers must check the selection before using it as an index.
void AuiTabCtrl::OnLeftDClick(wxMouseEvent& evt) {
  wxWindow* wnd = nullptr;
  wxAuiTabContainerButton* button = nullptr;
  if (TabHitTest(evt.m_x, evt.m_y, &wnd)) {
    SendTabEvent(korEVT_AUINOTEBOOK_TAB_DCLICK, GetIdxFromWindow(wnd));
  } else if (ButtonHitTest(evt.m_x, evt.m_y, &button)) {
    SendTabEvent(korEVT_AUINOTEBOOK_TAB_DCLICK, -1);
  } else {
    SendTabEvent(wxEVT_AUINOTEBOOK_BG_DCLICK, -1);
  }
}

// Writes to m_pages directly, since GetPage would drop the kept row layout on every call. Null
// clears the hover of every tab that has a window, and the strip is repainted only if some tab's
// state changed.
void AuiTabCtrl::SetHoverTab(wxWindow* wnd) {
  bool changed = false;
  for (size_t i = 0; i < m_pages.GetCount(); ++i) {
    wxAuiNotebookPage& page = m_pages.Item(i);
    const bool hover = page.window == wnd;
    if (page.hover != hover) {
      page.hover = hover;
      changed = true;
    }
  }
  if (changed) Refresh();
}

void AuiTabCtrl::OnMotion(wxMouseEvent& evt) {
  const wxPoint pos = evt.GetPosition();

  // Hover state of the buttons.
  wxAuiTabContainerButton* button = nullptr;
  if (ButtonHitTest(pos.x, pos.y, &button) && !(button->curState & wxAUI_BUTTON_STATE_DISABLED)) {
    if (m_hoverButton && button != m_hoverButton) {
      m_hoverButton->curState = wxAUI_BUTTON_STATE_NORMAL;
      m_hoverButton = nullptr;
      Refresh();
    }
    // A button being held down is not switched to the hover look.
    if (button->curState != wxAUI_BUTTON_STATE_HOVER && button != m_pressedButton) {
      button->curState = wxAUI_BUTTON_STATE_HOVER;
      Refresh();
    }
    m_hoverButton = button;
  } else if (m_hoverButton) {
    m_hoverButton->curState = wxAUI_BUTTON_STATE_NORMAL;
    m_hoverButton = nullptr;
    Refresh();
  }

  // The tab under the pointer shows its tooltip.
  wxWindow* wnd = nullptr;
  if (!evt.LeftIsDown() || !m_clickTab) {
    if (TabHitTest(pos.x, pos.y, &wnd)) {
      const wxString& tip = m_pages.Item(GetIdxFromWindow(wnd)).tooltip;
      // Set only when the text differs, so moving within one tab does not reset its tooltip.
      if (GetToolTipText() != tip) SetToolTip(tip);
    } else {
      UnsetToolTip();
    }
    SetHoverTab(wnd);
    return;
  }

  if (m_isDragging) {
    SendTabEvent(wxEVT_AUINOTEBOOK_DRAG_MOTION, GetIdxFromWindow(m_clickTab));
    return;
  }
  const int dx = wxSystemSettings::GetMetric(wxSYS_DRAG_X, this);
  const int dy = wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this);
  // The pointer must move more than the larger of the system's drag distance and 3 pixels on
  // either axis: with a system value of 4, a move of 4 is still a click and 5 starts a drag. An
  // unsupported metric is reported as -1, and 3 then applies.
  if (m_clickPt != wxDefaultPosition &&
      (std::abs(pos.x - m_clickPt.x) > std::max(dx, 3) || std::abs(pos.y - m_clickPt.y) > std::max(dy, 3))) {
    m_isDragging = true;
    SendTabEvent(wxEVT_AUINOTEBOOK_BEGIN_DRAG, GetIdxFromWindow(m_clickTab));
    // Checked again because handling the begin event can end the drag, for instance through a lost
    // capture.
    if (m_isDragging) SendTabEvent(wxEVT_AUINOTEBOOK_DRAG_MOTION, GetIdxFromWindow(m_clickTab));
  }
}

void AuiTabCtrl::OnLeaveWindow(wxMouseEvent&) {
  if (m_hoverButton) {
    m_hoverButton->curState = wxAUI_BUTTON_STATE_NORMAL;
    m_hoverButton = nullptr;
    Refresh();
  }
  SetHoverTab(nullptr);
}

// Receives the event this control sends to itself in OnLeftUp. Scrolling and the window list are
// dealt with here; other buttons, such as close, are skipped so that the event travels on to the
// parents.
void AuiTabCtrl::OnButton(wxAuiNotebookEvent& evt) {
  const int button = evt.GetInt();
  if (button == wxAUI_BUTTON_LEFT || button == wxAUI_BUTTON_RIGHT) {
    if (button == wxAUI_BUTTON_LEFT) {
      // The offset is unsigned, so going below 0 would wrap to a huge value.
      if (m_tabOffset > 0) {
        SetTabOffset(m_tabOffset - 1);
        Refresh();
        Update();
      }
    } else if (m_tabOffset + 1 < m_pages.GetCount()) {
      // The last page can become the first one shown, but no further: with 5 pages the offset
      // stops at 4.
      SetTabOffset(m_tabOffset + 1);
      Refresh();
      Update();
    }
  } else if (button == wxAUI_BUTTON_WINDOWLIST) {
    const int idx = m_art ? m_art->ShowDropDown(this, m_pages, GetActivePage()) : -1;
    // A page picked from the list goes the same way as a click on its tab; -1 means there is
    // nothing to switch to.
    if (idx != -1) SendTabEvent(wxEVT_AUINOTEBOOK_PAGE_CHANGING, idx);
  } else {
    evt.Skip();
  }
}

void AuiTabCtrl::OnSetFocus(wxFocusEvent&) {
  // The strip never keeps the focus: it goes on to the page shown.
  const int active = GetActivePage();
  if (active >= 0) {
    wxWindow* page = GetWindowFromIdx(active);
    if (page) page->SetFocus();
  }
  Refresh();
}

void AuiTabCtrl::OnKillFocus(wxFocusEvent&) { Refresh(); }

void AuiTabCtrl::OnChar(wxKeyEvent& evt) {
  const int key = evt.GetKeyCode();
  if (GetActivePage() == -1 || (key != WXK_LEFT && key != WXK_RIGHT)) {
    evt.Skip();
    return;
  }
  const int count = static_cast<int>(GetPageCount());
  // The arrows wrap around: with 4 pages, right from page 3 gives 4 and then 0, and left from page
  // 0 gives -1 and then 3.
  int next = GetActivePage() + (key == WXK_RIGHT ? 1 : -1);
  if (next < 0) next = count - 1;
  if (next >= count) next = 0;
  SendTabEvent(wxEVT_AUINOTEBOOK_PAGE_CHANGING, next);
}

void AuiTabCtrl::OnSysColourChanged(wxSysColourChangedEvent& evt) {
  if (m_art) m_art->UpdateColoursFromSystem();
  Refresh();
  evt.Skip();
}

}  // namespace kor
