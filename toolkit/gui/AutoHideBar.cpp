// The auto-hide edge bar (see AutoHideBar.h).
#include "AutoHideBar.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include "AuiManager.h"
#include "AutoHidePanel.h"

namespace kor {

wxIMPLEMENT_CLASS(AutoHideBar, wxPanel);

wxBEGIN_EVENT_TABLE(AutoHideBar, wxPanel)
  EVT_PAINT(AutoHideBar::OnPaint)
  EVT_SIZE(AutoHideBar::OnSize)
  EVT_MOTION(AutoHideBar::OnMotion)
  EVT_TIMER(wxID_ANY, AutoHideBar::OnTimer)
  EVT_WINDOW_DESTROY(AutoHideBar::OnDestroy)
  EVT_LEFT_DOWN(AutoHideBar::OnLeftDown)
wxEND_EVENT_TABLE()

AutoHideBar::AutoHideBar(wxWindow* parent, AuiManager* mgr, int dock, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name), m_mgr(mgr), m_timer(new wxTimer(this)), m_dock(dock) {}

AutoHideBar::~AutoHideBar() {
  m_timer->Stop();
  delete m_timer;
}

std::vector<wxSize> AutoHideBar::MeasureCaptions(wxDC& dc, int* tallest) const {
  dc.SetFont(GetFont());
  std::vector<wxSize> sizes;
  *tallest = 0;
  for (const wxString& name : m_paneNames) {
    wxSize size(0, 0);
    if (AuiPaneInfo* pane = m_mgr->FindAutoHidePane(name)) size = dc.GetTextExtent(pane->caption);
    sizes.push_back(size);
    *tallest = std::max(*tallest, size.y);
  }
  return sizes;
}

void AutoHideBar::SetPaneNames(const wxArrayString& names) {
  m_paneNames = names;
  wxClientDC dc(this);
  int h = 0;
  MeasureCaptions(dc, &h);
  if (h <= 0) return;
  const wxRect r = GetRect();
  if (m_dock == wxAUI_DOCK_LEFT || m_dock == wxAUI_DOCK_RIGHT)
    SetSize(r.x, r.y, h + (m_dock == wxAUI_DOCK_RIGHT ? 6 : 7), r.height);
  else
    SetSize(r.x, r.y, r.width, h + 7);
}

void AutoHideBar::ResetTimer() {
  m_timer->Stop();
  m_timer->Start(kHoverMillis);
}

void AutoHideBar::KeepShown(const wxString& name) {
  m_keptName = name;
  if (!m_timer->IsRunning()) ResetTimer();
}

void AutoHideBar::HoldShown(const wxString& name) { m_heldName = name; }

void AutoHideBar::ReleaseShown() {
  if (m_heldName.empty()) return;
  const wxString name = m_heldName;
  m_heldName.clear();
  AuiPaneInfo* pane = m_mgr->FindAutoHidePane(name);
  if (pane && pane->autohide_shown) KeepShown(name);
}

void AutoHideBar::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  m_tabRects.clear();
  if (m_paneNames.empty()) return;
  int h = 0;
  const std::vector<wxSize> captions = MeasureCaptions(dc, &h);
  const wxSize size = GetSize();
  const int W = size.x, H = size.y;

  wxColour back1(204, 204, 204), back2(168, 168, 168), border(100, 100, 100, 200), text(50, 50, 50);
  if (AuiDockArt* art = m_mgr->GetArtProvider(); art && art->IsThemed()) {
    back1 = art->GetThemeColorAutoHideBarBackground1();
    back2 = art->GetThemeColorAutoHideBarBackground2();
    border = art->GetThemeColorAutoHideBarTabBorder();
    text = art->GetThemeColorAutoHideBarTabText();
  }
  const bool vertical = m_dock == wxAUI_DOCK_LEFT || m_dock == wxAUI_DOCK_RIGHT;
  dc.GradientFillLinear(wxRect(0, 0, W, H), back1, back2, vertical ? wxEAST : wxSOUTH);

  const wxPen oldPen = dc.GetPen();
  dc.SetPen(wxPen(border, 1, wxPENSTYLE_SOLID));
  dc.SetTextForeground(text);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  int p = 5;
  for (size_t i = 0; i < m_paneNames.size(); ++i) {
    const int w = captions[i].x, L = w + 12, T = h + 2;
    AuiPaneInfo* pane = m_mgr->FindAutoHidePane(m_paneNames[i]);
    const wxString caption = pane ? pane->caption : wxString();
    wxRect fill;
    switch (m_dock) {
      case wxAUI_DOCK_LEFT:
        m_tabRects.emplace_back(1, p, T, L);
        dc.DrawLine(0, p, h + 3, p);
        dc.DrawLine(h + 3, p + 1, h + 3, p + L);
        dc.DrawLine(0, p + L, h + 3, p + L);
        fill = wxRect(0, p + 1, h + 3, L - 1);
        break;
      case wxAUI_DOCK_RIGHT:
        m_tabRects.emplace_back(W - h - 3, p, T, L);
        dc.DrawLine(W, p, W - h - 3, p);
        dc.DrawLine(W - h - 3, p + 1, W - h - 3, p + L);
        dc.DrawLine(W, p + L, W - h - 3, p + L);
        fill = wxRect(W - h - 2, p + 1, h + 2, L - 1);
        break;
      case wxAUI_DOCK_TOP:
        m_tabRects.emplace_back(p, 1, L, T);
        dc.DrawLine(p, 0, p, h + 3);
        dc.DrawLine(p + 1, h + 3, p + L, h + 3);
        dc.DrawLine(p + L, 0, p + L, h + 3);
        fill = wxRect(p + 1, 0, L - 1, h + 3);
        break;
      default:
        m_tabRects.emplace_back(p, H - h - 3, L, T);
        dc.DrawLine(p, H - h - 2, p, H);
        dc.DrawLine(p + 1, H - h - 3, p + L, H - h - 3);
        dc.DrawLine(p + L, H - h - 2, p + L, H);
        fill = wxRect(p + 1, H - h - 2, L - 1, h + 1);
        break;
    }
    dc.GradientFillLinear(fill, back2, back2, wxSOUTH);
    switch (m_dock) {
      case wxAUI_DOCK_LEFT: dc.DrawRotatedText(caption, h + 2, p + 7, 270); break;
      case wxAUI_DOCK_RIGHT: dc.DrawRotatedText(caption, h + 6, p + 7, 270); break;
      case wxAUI_DOCK_TOP: dc.DrawText(caption, p + 7, 2); break;
      default: dc.DrawText(caption, p + 7, 6); break;
    }
    p += w + 21;
  }
  dc.SetPen(oldPen);
}

void AutoHideBar::OnSize(wxSizeEvent& event) { event.Skip(); }

void AutoHideBar::OnMotion(wxMouseEvent& event) {
  event.Skip();
  if (m_tabRects.empty()) return;
  const wxPoint pt = event.GetPosition();
  size_t k = 0;
  while (k < m_tabRects.size() && !m_tabRects[k].Contains(pt)) ++k;
  if (k == m_tabRects.size()) {
    m_hoverName.clear();
    return;
  }
  if (k >= m_paneNames.size()) return;
  const wxString name = m_paneNames[k];
  bool opened = false;
  const wxDateTime now = wxDateTime::UNow();
  if (m_hoverName == name && m_hoverTime.IsValid() && (now - m_hoverTime).GetMilliseconds() > kHoverMillis) {
    if (AuiPaneInfo* pane = m_mgr->FindAutoHidePane(name)) {
      pane->autohide_shown = true;
      opened = true;
    }
  }
  m_hoverName = name;
  m_hoverTime = now;
  ResetTimer();
  if (opened) m_mgr->Update();
}

void AutoHideBar::OnLeftDown(wxMouseEvent& event) {
  const wxPoint pt = event.GetPosition();
  for (size_t k = 0; k < m_tabRects.size(); ++k) {
    if (!m_tabRects[k].Contains(pt)) continue;
    if (k < m_paneNames.size()) {
      if (AuiPaneInfo* pane = m_mgr->FindAutoHidePane(m_paneNames[k])) {
        pane->autohide_shown = true;
        m_mgr->Update();
      }
    }
    break;
  }
}

wxRect AutoHideBar::TabScreenRect(size_t i) const {
  const wxRect& r = m_tabRects[i];
  const wxPoint topLeft = ClientToScreen(r.GetTopLeft());
  const wxPoint bottomRight = ClientToScreen(wxPoint(r.x + r.width - 1, r.y + r.height - 1));
  return wxRect(topLeft, bottomRight);
}

void AutoHideBar::OnTimer(wxTimerEvent&) {
  const wxPoint mouse = wxGetMousePosition();
  // Update may rebuild the list; work on a copy.
  const wxArrayString names = m_paneNames;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i >= m_tabRects.size()) continue;
    AuiPaneInfo* pane = m_mgr->FindAutoHidePane(names[i]);
    if (!pane) continue;
    const bool onTab = TabScreenRect(i).Contains(mouse);
    const bool kept = names[i] == m_keptName;
    if (pane->autohide_shown && names[i] == m_heldName) continue;
    if (pane->autohide_shown) {
      const bool onPanel = pane->autohide_panel && pane->autohide_panel->GetScreenRect().Contains(mouse);
      if (onPanel || onTab) {
        if (kept) m_keptName.clear();  // seen: it closes once the pointer leaves
        continue;
      }
      if (kept) continue;
      pane->autohide_shown = false;
      m_mgr->Update();
      // A pane kept out still needs the ticks that see the pointer come to it.
      if (m_keptName.empty() && m_heldName.empty()) m_timer->Stop();
    } else if (kept) {
      m_keptName.clear();
    } else if (onTab && m_hoverName == names[i]) {
      pane->autohide_shown = true;
      m_mgr->Update();
    }
  }
}

void AutoHideBar::OnDestroy(wxWindowDestroyEvent& event) {
  if (event.GetEventObject() == this) m_timer->Stop();
  event.Skip();
}

}  // namespace kor
