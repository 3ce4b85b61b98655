// The tree-list header: column titles in the theme's header colours, border dragging and
// double clicks that size columns, and list column events to the control.
#include <wx/dcbuffer.h>
#include <wx/listctrl.h>
#include <wx/settings.h>

#include <cstdlib>

#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "treelistctrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(korTreeListHeaderWindow, wxWindow);

wxBEGIN_EVENT_TABLE(korTreeListHeaderWindow, wxWindow)
  EVT_PAINT(korTreeListHeaderWindow::OnPaint)
  EVT_ERASE_BACKGROUND(korTreeListHeaderWindow::OnEraseBackground)
  EVT_MOUSE_EVENTS(korTreeListHeaderWindow::OnMouse)
  EVT_SET_FOCUS(korTreeListHeaderWindow::OnSetFocus)
  EVT_MOUSE_CAPTURE_LOST(korTreeListHeaderWindow::OnCaptureLost)
wxEND_EVENT_TABLE()

korTreeListHeaderWindow::korTreeListHeaderWindow() { Init(); }

korTreeListHeaderWindow::korTreeListHeaderWindow(wxWindow* parent, wxWindowID id, korTreeListMainWindow* owner,
                                                 const wxPoint& pos, const wxSize& size, long style,
                                                 const wxString& name) {
  // Runs before the owner and the cursor are set, so Init must not rely on either.
  Init();
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxWindow::Create(parent, id, pos, size, style, name);
  m_owner = owner;
  m_resizeCursor = new wxCursor(wxCURSOR_SIZEWE);
}

korTreeListHeaderWindow::~korTreeListHeaderWindow() { delete m_resizeCursor; }

void korTreeListHeaderWindow::Init() {
  m_currentCursor = nullptr;
  m_isDragging = false;
  m_hotColumn = -1;
  m_lineX = -1;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

// ---------------------------------------------------------------------------------------------
// Columns (kept by the main window)

size_t korTreeListHeaderWindow::GetColumnCount() const { return m_owner ? m_owner->GetColumnCount() : 0; }

// 0 without an owner, the same answer as for a tree that has no columns.
int korTreeListHeaderWindow::GetTotalColumnWidth() const { return m_owner ? m_owner->GetTotalColumnWidth() : 0; }

void korTreeListHeaderWindow::SetColumnWidth(int column, int width) {
  if (m_owner) m_owner->SetColumnWidth(column, width);
}

void korTreeListHeaderWindow::AddColumn(const korTreeListColumnInfo& info) {
  if (m_owner) m_owner->AddColumn(info);
}

void korTreeListHeaderWindow::InsertColumn(int before, const korTreeListColumnInfo& info) {
  if (m_owner) m_owner->InsertColumn(before, info);
}

void korTreeListHeaderWindow::RemoveColumn(int column) {
  if (m_owner) m_owner->RemoveColumn(column);
}

void korTreeListHeaderWindow::SetColumn(int column, const korTreeListColumnInfo& info) {
  if (m_owner) m_owner->SetColumn(column, info);
}

void korTreeListHeaderWindow::SetColumnText(int column, const wxString& text) {
  // The test is made here because the title is written through a reference to the column. The
  // assignment asks for no repaint; RefreshColLabel does that.
  if (!m_owner || column < 0 || static_cast<size_t>(column) >= GetColumnCount()) return;
  m_owner->GetColumn(column).m_text = text;
}

wxString korTreeListHeaderWindow::GetColumnText(int column) const {
  if (!m_owner || column < 0 || static_cast<size_t>(column) >= GetColumnCount()) return wxString();
  return m_owner->GetColumns()[column].m_text;
}

// Adds up the widths of the shown columns until the sum passes x. With widths 100, 50 (hidden) and
// 80, x = 99 gives column 0, x = 100 gives column 2 and x = 180 gives -1.
int korTreeListHeaderWindow::XToCol(int x) const {
  if (!m_owner) return -1;
  int right = 0;
  const wxArrayTreeListColumnInfo& columns = m_owner->GetColumns();
  for (size_t c = 0; c < columns.GetCount(); ++c) {
    if (!columns[c].m_shown) continue;
    right += columns[c].m_width;
    if (x < right) return static_cast<int>(c);
  }
  return -1;
}

int korTreeListHeaderWindow::ScrollOffsetX() const {
  if (!m_owner) return 0;
  int ux = 0, uy = 0, sx = 0, sy = 0;
  m_owner->GetScrollPixelsPerUnit(&ux, &uy);
  m_owner->GetViewStart(&sx, &sy);
  // The view start counts scroll units, not pixels: 10 pixels per unit and a start of 4 make an
  // offset of 40.
  return ux * sx;
}

void korTreeListHeaderWindow::RefreshColLabel(int column) {
  if (!m_owner || column < 0 || static_cast<size_t>(column) > GetColumnCount()) return;
  if (static_cast<size_t>(column) == GetColumnCount()) return;
  const wxArrayTreeListColumnInfo& columns = m_owner->GetColumns();
  int x = 0;
  for (int c = 0; c < column; ++c)
    if (columns[c].m_shown) x += columns[c].m_width;
  // The sum of the widths is an unscrolled x, while RefreshRect wants client coordinates, so the
  // scroll offset is taken off.
  RefreshRect(wxRect(x - ScrollOffsetX(), 0, columns[column].m_width, GetSize().y), true);
}

void korTreeListHeaderWindow::AdjustDC(wxDC& dc) { dc.SetDeviceOrigin(-ScrollOffsetX(), 0); }

void korTreeListHeaderWindow::SendListEvent(wxEventType type, const wxPoint& pos) {
  wxWindow* parent = GetParent();
  if (!parent) return;
  wxListEvent event(type, parent->GetId());
  event.SetEventObject(parent);
  event.m_pointDrag = pos;
  // Makes y relative to the header's bottom edge, where the rows begin. In a header 24 high, a
  // click at y = 10 is reported as -14.
  event.m_pointDrag.y -= GetSize().y;
  event.m_col = m_column;
  parent->GetEventHandler()->ProcessEvent(event);
}

// The resize line is painted by the header and the main window at its x; moving it repaints
// the two narrow strips where it was and where it goes.
void korTreeListHeaderWindow::RefreshLineStrip(int x) {
  if (x < 0 || !m_owner) return;
  // The strip is 5 pixels wide and centred on the line, enough for its 2-pixel pen. A line at 100
  // with a scroll offset of 40 repaints client x 58 to 62.
  const int dx = x - ScrollOffsetX();
  RefreshRect(wxRect(dx - 2, 0, 5, GetSize().y), false);
  m_owner->RefreshRect(wxRect(dx - 2, 0, 5, m_owner->GetClientSize().y), false);
}

void korTreeListHeaderWindow::DrawCurrent() {
  // The line is hidden in the last 6 pixels of the visible width. Scrolled by 40 in a client width
  // of 300, the limit is 334: x = 333 still shows it, x = 334 does not.
  const int limit = ScrollOffsetX() + GetClientSize().x - 6;
  const int next = m_isDragging && m_currentX < limit ? m_currentX : -1;
  if (next == m_lineX) return;
  // The old strip must be refreshed before m_lineX is overwritten, or the old line would stay on
  // the screen. For -1 the call does nothing.
  RefreshLineStrip(m_lineX);
  m_lineX = next;
  if (m_owner) m_owner->SetResizeLine(next);
  RefreshLineStrip(m_lineX);
}

// The line stands out on the header and on the rows: the theme's header text colour, black
// without a theme.
wxColour korTreeListHeaderWindow::ResizeLineColour() {
  auto* library = korThemes::ThemeLibrary::GetPtr();
  const korThemes::Theme* theme = library ? library->GetCurrent() : nullptr;
  return theme ? korThemes::wxCol(theme->windowLayout.headerText.GetColor()) : *wxBLACK;
}

// Draws a raised frame with white at the top and left and two shades at the right and bottom. The
// outer shade lies one pixel outside the given size: for x = 0 and width 100 it is at x = 100, the
// inner one at 99.
void korTreeListHeaderWindow::DoDrawRect(wxDC* dc, int x, int y, int width, int height) {
  dc->SetBrush(*wxTRANSPARENT_BRUSH);
  dc->SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID));
  dc->DrawLine(x + width, y, x + width, y + height);
  dc->DrawRectangle(x, y + height, width + 1, 1);
  dc->SetPen(wxPen(wxColour(136, 136, 136), 1, wxPENSTYLE_SOLID));
  dc->DrawLine(x + width - 1, y, x + width - 1, y + height);
  dc->DrawRectangle(x + 1, y + height - 1, width - 2, 1);
  dc->SetPen(*wxWHITE_PEN);
  dc->DrawRectangle(x, y, width, 1);
  dc->DrawRectangle(x, y, 1, height);
  dc->DrawLine(x, y + height - 1, x + 1, y + height - 1);
  dc->DrawLine(x + width - 1, y, x + width - 1, y + 1);
}

void korTreeListHeaderWindow::OnPaint(wxPaintEvent&) {
  // Has to come before the early return: a paint handler must create a paint DC even if it draws
  // nothing, or on some platforms the paint event keeps coming back.
  wxAutoBufferedPaintDC dc(this);
  if (!m_owner || !m_owner->GetOwner()) return;
  const wxRect rect = GetClientRect();
  auto* library = korThemes::ThemeLibrary::GetPtr();
  const korThemes::Theme* theme = library ? library->GetCurrent() : nullptr;
  if (theme) {
    const korThemes::WindowLayout& wl = theme->windowLayout;
    const korThemes::Gradient& g = wl.headerBackgroundGradient.GetGradient();
    dc.GradientFillLinear(rect, korThemes::wxCol(g.start), korThemes::wxCol(g.finish), wxUP);
    dc.SetPen(wxPen(korThemes::wxCol(wl.headerBorder.GetColor()), 1, wxPENSTYLE_SOLID));
    dc.SetTextBackground(wxColour(0, 0, 0, 0));
    dc.SetTextForeground(korThemes::wxCol(wl.headerText.GetColor()));
  } else {
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
  }
  dc.SetFont(GetFont());
  int tw = 0, th = 0;
  dc.GetTextExtent("Ay", &tw, &th);
  // Centres the text on its height: a header 24 high and text 16 high give 23 / 2 - 8 = 3.
  const int textY = (2 * rect.y + rect.height - 1) / 2 - th / 2;
  int xWidth = 0, xHeight = 0;
  dc.GetTextExtent("X", &xWidth, &xHeight);
  // Called after the background is filled, so the gradient stays fixed to the window while titles,
  // separators and the resize line move with the rows.
  AdjustDC(dc);
  const wxArrayTreeListColumnInfo& columns = m_owner->GetColumns();
  int x = 0;
  for (size_t c = 0; c < columns.GetCount(); ++c) {
    const korTreeListColumnInfo& info = columns[c];
    if (!info.m_shown || info.m_width <= 0) continue;
    const int width = info.m_width;
    dc.DrawLine(x + width, rect.y, x + width, rect.y + rect.height - 1);
    // Shortens the title to the column's width less one "X", which leaves room for the 5-pixel
    // indent. The clipping region below keeps what is still too long off the separator.
    const wxString title = korThemes::ChopText(dc, info.m_text, width - xWidth);
    dc.SetClippingRegion(x, rect.y, width - 2, rect.height);
    dc.DrawText(title, x + 5, textY);
    dc.DestroyClippingRegion();
    x += width;
  }
  // Drawn last, so that the line lies over the titles. m_lineX is unscrolled, which fits the
  // shifted origin.
  if (m_lineX >= 0) {
    dc.SetPen(wxPen(ResizeLineColour(), 2, wxPENSTYLE_SOLID));
    dc.DrawLine(m_lineX, 0, m_lineX, rect.height);
  }
}

void korTreeListHeaderWindow::OnSetFocus(wxFocusEvent&) {
  // The keyboard belongs to the rows, so the header hands the focus on at once.
  if (m_owner) m_owner->SetFocus();
}

void korTreeListHeaderWindow::OnMouse(wxMouseEvent& event) {
  if (!m_owner) return;
  const int x = event.GetX() + ScrollOffsetX();
  const wxArrayTreeListColumnInfo& columns = m_owner->GetColumns();

  // Moving() is true only while no button is held, so the hot column does not change during a
  // drag. Both the old and the new title are repainted.
  if (event.Moving()) {
    const int column = XToCol(x);
    if (column != m_hotColumn) {
      RefreshColLabel(column);
      if (m_hotColumn >= 0) RefreshColLabel(m_hotColumn);
      m_hotColumn = column;
    }
  } else if (event.Leaving() && m_hotColumn >= 0) {
    RefreshColLabel(m_hotColumn);
    m_hotColumn = -1;
  }

  // A drag handles the event and returns before the search below, which would otherwise move
  // m_column and m_minX to whatever column the pointer is over.
  if (m_isDragging) {
    SendListEvent(wxEVT_LIST_COL_DRAGGING, event.GetPosition());
    if (event.ButtonUp()) {
      // Cleared before DrawCurrent, which then takes the line away instead of drawing it again.
      m_isDragging = false;
      if (HasCapture()) ReleaseMouse();
      DrawCurrent();
      // The column was found when the drag began, and handlers of the list events may have removed
      // columns since, so the index is tested again.
      if (m_column >= 0 && static_cast<size_t>(m_column) < columns.GetCount()) {
        m_owner->SetColumnWidth(m_column, m_currentX - m_minX);
      }
      Refresh();
      SendListEvent(wxEVT_LIST_COL_END_DRAG, event.GetPosition());
    } else {
      // Keeps the border at least 7 pixels right of the column's left edge. For a column that
      // starts at 100, dragging to x = 95 gives 107, a width of 7.
      m_currentX = std::max(m_minX + 7, x);
      DrawCurrent();
    }
    return;
  }

  m_minX = 0;
  bool onBorder = false;
  for (size_t c = 0; c < columns.GetCount(); ++c) {
    if (!columns[c].m_shown) continue;
    const int right = m_minX + columns[c].m_width;
    m_column = static_cast<int>(c);
    // A border can be grabbed within 2 pixels on either side: for one at 100, x from 98 to 102.
    // The column to its left is the one resized, since the search runs from left to right and
    // stops there.
    if (std::abs(x - right) < 3) {
      onBorder = true;
      break;
    }
    if (x < right) break;
    // Reached only when x is past this column. To the right of the last one, m_column stays on the
    // last shown column, which click events then report.
    m_minX = right;
  }

  if (event.LeftDown() && onBorder) {
    m_isDragging = true;
    // With the mouse captured, moves and the release still arrive here when the pointer leaves the
    // header.
    CaptureMouse();
    m_currentX = x;
    DrawCurrent();
    SendListEvent(wxEVT_LIST_COL_BEGIN_DRAG, event.GetPosition());
  } else if (event.LeftDown()) {
    SendListEvent(wxEVT_LIST_COL_CLICK, event.GetPosition());
  } else if (event.RightUp()) {
    SendListEvent(wxEVT_LIST_COL_RIGHT_CLICK, event.GetPosition());
  } else if (event.LeftDClick() && onBorder) {
    // The first click of the double click has already begun and ended a drag by now, so this width
    // is the one that stays.
    const int best = m_owner->GetBestColumnWidth(m_column, wxTreeItemId());
    m_owner->SetColumnWidth(m_column, best);
    Refresh();
  } else if (event.Moving()) {
    m_currentCursor = onBorder ? m_resizeCursor : wxSTANDARD_CURSOR;
    SetCursor(*m_currentCursor);
  }
}
