// The scaled difference map (see CScaleDiffMap.h).
#include "CScaleDiffMap.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "CListCtrlText3Ex.h"
#include "Compare.h"
#include "MainTextWrapper.h"
#include "ThemeColorsWx.h"
#include "TWUniDraw.h"
#include "twScaleMapRows.h"

// The erase handler is empty, so the background comes only from the paint handler, which avoids
// flicker. EVT_MENU takes any id because the right button's popup menu reports its choice to this
// window; OnMenuCommand does the filtering.
wxBEGIN_EVENT_TABLE(CScaleDiffMap, wxWindow)
  EVT_PAINT(CScaleDiffMap::OnPaint)
  EVT_ERASE_BACKGROUND(CScaleDiffMap::OnEraseBkgnd)
  EVT_LEFT_DOWN(CScaleDiffMap::OnLButtonDown)
  EVT_MENU(wxID_ANY, CScaleDiffMap::OnMenuCommand)
  EVT_RIGHT_DOWN(CScaleDiffMap::OnRMouseDown)
  EVT_SIZE(CScaleDiffMap::OnResize)
wxEND_EVENT_TABLE()

namespace {
// The one item of the right button's menu.
constexpr int kScrollableMapItem = 1;

struct MapColours {
  wxColour match, diff, beyond;
};
// Read again for each paint, so a theme change shows at the next repaint. The difference colour is
// the theme's background made 20 darker per channel and stopped at 0: 255 becomes 235, while 12
// becomes 0 instead of wrapping to a bright value.
MapColours CurrentMapColours() {
  const korThemes::Compare& c = korThemes::GetCompare(twCurrentCompareTheme());
  MapColours m;
  m.match = korThemes::wxCol(c.textMatchPair.background);
  const wxColour d = korThemes::wxCol(c.textDifferencePair.background);
  auto darker = [](unsigned char v) { return static_cast<unsigned char>(v > 20 ? v - 20 : 0); };
  m.diff = wxColour(darker(d.Red()), darker(d.Green()), darker(d.Blue()));
  m.beyond = CScaleDiffMap::BeyondColour();
  return m;
}
}  // namespace

// A resize must repaint everything, because the lines each pixel row stands for depend on the
// height. The paint background style is what wxAutoBufferedPaintDC requires.
CScaleDiffMap::CScaleDiffMap(twPaneHost* host, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE, "panel"), m_pSession(host) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

wxColour CScaleDiffMap::BeyondColour() {
  const wxColour system = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
  const wxColour match = korThemes::wxCol(korThemes::GetCompare(twCurrentCompareTheme()).textMatchPair.background);
  return system.IsOk() && system != match ? system : wxColour(127, 127, 127);
}

tagRECT CScaleDiffMap::ToRECT(const wxRect& r) { return CListCtrlText3Ex::ToRECT(r); }
wxRect CScaleDiffMap::ToCRect(const tagRECT& r) { return CListCtrlText3Ex::ToCRect(r); }

// The window exists since the constructor; this only gives it its place and size.
bool CScaleDiffMap::Create(const tagRECT& rect) {
  SetSize(ToCRect(rect));
  return true;
}

// The containing window follows the map's visibility. A top-level parent is left alone, otherwise
// hiding the map would hide the whole frame.
bool CScaleDiffMap::Show(bool show) {
  if (GetParent() && !GetParent()->IsTopLevel()) GetParent()->Show(show);
  return wxWindow::Show(show);
}

// Any pair other than 1 has lines only in compare mode 3. The 0 in the maximum keeps a negative
// count from reaching the scale calculations.
int CScaleDiffMap::GetAllCount(int pair) const {
  if (!m_pSession || !m_pSession->HasSessionData()) return 0;
  const CMainTextWrapper* model = m_pSession->GetResultModel();
  if (!model) return 0;
  if (pair != 1 && m_pSession->GetCompareMode() != 3) return 0;
  return std::max({model->GetAllCount(0), model->GetAllCount(1), 0});
}

// In mode 4 pane 3 can stand in for a missing pane 1, but pane 2 is needed in both modes. A
// filtered view is refused, so such a map stays a plain surface.
bool CScaleDiffMap::Paintable() const {
  if (!m_pSession || !m_pSession->HasSessionData() || !m_pSession->HasController()) return false;
  const int mode = m_pSession->GetCompareMode();
  if (mode != 3 && mode != 4) return false;
  const bool left = m_pSession->GetList(twROLE_PANE1) || (mode == 4 && m_pSession->GetList(twROLE_PANE3));
  const CMainTextWrapper* model = m_pSession->GetResultModel();
  return left && m_pSession->GetList(twROLE_PANE2) && model && model->GetInited() &&
         m_pSession->GetShowMode() == twSHOW_ALL;
}

void CScaleDiffMap::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  PaintMap(dc);
}

// The surface is cleared before the Paintable test, so a map without data still shows the match
// colour and no stale rows. The outline comes last because the rows would cover it.
void CScaleDiffMap::PaintMap(wxDC& dc) {
  const MapColours colours = CurrentMapColours();
  dc.SetBackground(wxBrush(colours.match));
  dc.Clear();
  if (!Paintable()) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  const wxSize size = GetClientSize();
  tagRECT rect;
  rect.left = 0;
  rect.top = 0;
  rect.right = size.x - 1;
  rect.bottom = size.y - 1;
  if (m_bLeftMap && m_pSession->GetSidePresent(1) && m_pSession->GetSidePresent(2)) {
    DrawScaleMap(GetAllCount(1), dc, rect, 1);
  } else {
    dc.SetBrush(wxBrush(colours.match));
    dc.DrawRectangle(0, 0, size.x - 1, size.y - 1);
  }
  setViewRgn(dc);
}

// Each pixel row asks the row model for the state of its range of lines. A range that ends past
// `count` is drawn as beyond, even when it starts inside the text.
void CScaleDiffMap::DrawScaleMap(int64_t count, wxDC& dc, const tagRECT& rect, int) {
  if (!m_pSession) return;
  const twScaleMapRows* rows = m_pSession->GetScaleRows();
  if (!rows) return;
  const MapColours colours = CurrentMapColours();
  const wxPen pens[3] = {wxPen(colours.beyond, 1), wxPen(colours.match, 1), wxPen(colours.diff, 1)};
  const int h = static_cast<int>(rect.bottom - rect.top);
  const double scale = twScaleMapRows::Scale(count, h);
  const int mid = static_cast<int>(rect.right / 2);
  for (int row = 0; row < h; ++row) {
    int64_t from, to;
    twScaleMapRows::RowRange(scale, row, from, to);
    const int state = to > count ? twScaleMapRows::kBeyond : rows->State(from, to);
    // The pens are ordered for states from -1 to 1: beyond, match, difference. A new state needs a
    // pen here too.
    const wxPen& pen = pens[state + 1];
    const int y = static_cast<int>(rect.top) + row;
    dc.SetPen(pen);
    // DrawLine leaves out its end point, so the second half starts at `mid` without a gap or an
    // overlap.
    dc.DrawLine(static_cast<int>(rect.left), y, mid, y);
    dc.DrawLine(mid, y, static_cast<int>(rect.right), y);
  }
}

// Pane 1's scroll position stands for both sides. With 1000 lines and a height of 101 the scale is
// 10 lines per row, so a top line of 250 with 40 lines per page is outlined from row 25 to row 29.
// The scale never drops below 1, so a short file takes one row per line. A height below 2 would
// divide by zero.
void CScaleDiffMap::setViewRgn(wxDC& dc) {
  if (!m_bLeftMap || !Paintable() || m_pSession->IsBusy()) return;
  if (!m_pSession->GetSidePresent(1) || !m_pSession->GetSidePresent(2)) return;
  CListCtrlText3Ex* left = m_pSession->GetList(twROLE_PANE1);
  if (!left) return;
  const wxSize size = GetClientSize();
  const int right = size.x - 1;
  const int h = size.y;
  if (h < 2) return;
  const double scale = std::max(static_cast<double>(GetAllCount(1)) / (h - 1), 1.0);
  const int top = left->GetTopIndex();
  m_leftViewTop = m_rightViewTop = std::ceil(top / scale);
  m_leftViewBottom = m_rightViewBottom = std::ceil((top + left->GetCountPerPage()) / scale);
  const int y0 = static_cast<int>(m_leftViewTop), y1 = static_cast<int>(m_leftViewBottom);
  dc.SetPen(wxPen(*wxRED, 1));
  dc.DrawLine(1, y0, right - 1, y0);
  dc.DrawLine(right - 1, y0, right - 1, y1);
  dc.DrawLine(1, y1, right - 1, y1);
  dc.DrawLine(1, y1, 1, y0);
}

int64_t CScaleDiffMap::LineAt(int y) const {
  const int h = GetClientSize().y;
  const double scale = std::max(static_cast<double>(GetAllCount(1)) / std::max(h - 1, 1), 1.0);
  return static_cast<int64_t>(std::ceil(y * scale));
}

void CScaleDiffMap::OnLButtonDown(wxMouseEvent& event) {
  if (!m_pSession || !m_pSession->HasSessionData()) {
    event.Skip();
    return;
  }
  const int mode = m_pSession->GetCompareMode();
  if ((mode != 3 && mode != 4) || !m_pSession->HasController() || !m_pSession->GetList(twROLE_PANE1) ||
      !m_pSession->GetList(twROLE_PANE2) || !m_pSession->GetResultModel())
    return;
  const int w = GetClientSize().x;
  const bool rightHalf = event.GetX() > (w - 1) / 2;
  // The left map serves pair 1-2: the right half moves pane 2, the left half pane 1.
  const int frame = m_bLeftMap ? (rightHalf ? 2 : 1) : 1;
  // The pane is activated before the show mode is tested, so a click in a filtered view still
  // switches panes but scrolls nothing.
  if (m_pSession->GetActiveFrame() != frame) m_pSession->SwitchFrames(frame);
  if (!m_bLeftMap || m_pSession->GetShowMode() != twSHOW_ALL) return;
  const int64_t count = GetAllCount(1);
  int64_t line = LineAt(event.GetY());
  if (count > 0 && line >= count) line = count - 1;
  m_pSession->OnScaledMapClick(frame, static_cast<int>(line));
}

void CScaleDiffMap::OnRMouseDown(wxMouseEvent& event) {
  wxMenu menu;
  menu.Append(kScrollableMapItem, _("Scrollable Map"));
  PopupMenu(&menu, event.GetPosition());
}

// The scrollable map's own menu makes the same session call, so one handler switches in both
// directions.
void CScaleDiffMap::OnMenuCommand(wxCommandEvent& event) {
  if (event.GetId() == kScrollableMapItem && m_pSession) m_pSession->OnScalescroll();
}

// Skip lets the default size handling run as well.
void CScaleDiffMap::OnResize(wxSizeEvent& event) {
  Refresh(true);
  event.Skip();
}
