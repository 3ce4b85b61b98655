// The sliding panel of an auto-hidden pane (see AutoHidePanel.h).
#include "AutoHidePanel.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include "AuiManager.h"

namespace kor {

wxIMPLEMENT_CLASS(AutoHidePanel, wxFrame);

wxBEGIN_EVENT_TABLE(AutoHidePanel, wxFrame)
  EVT_PAINT(AutoHidePanel::OnPaint)
  EVT_SIZE(AutoHidePanel::OnSize)
  EVT_MOTION(AutoHidePanel::OnMotion)
  EVT_TIMER(wxID_ANY, AutoHidePanel::OnTimer)
  EVT_WINDOW_DESTROY(AutoHidePanel::OnDestroy)
  EVT_LEFT_DOWN(AutoHidePanel::OnLeftDown)
  EVT_RIGHT_DOWN(AutoHidePanel::OnRightDown)
wxEND_EVENT_TABLE()

AutoHidePanel::AutoHidePanel(wxWindow* parent, AuiManager* mgr, const AuiPaneInfo& pane, wxWindowID id,
                             const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxFrame(parent, id, wxEmptyString, pos, size, style, name),
      m_mgr(mgr),
      m_paneWindow(pane.window),
      m_paneName(pane.name) {
  Bind(wxEVT_LEFT_DOWN, &AutoHidePanel::OnLeftDown, this, GetId());
  Bind(wxEVT_MOTION, &AutoHidePanel::OnMotion, this, GetId());
  AuiDockArt* art = m_mgr->GetArtProvider();
  const int caption = art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
  const int border = art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
  if (m_paneWindow && m_paneWindow->GetParent() != this) m_paneWindow->Reparent(this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(GetClientSize().x - 2 * border, caption, 0);
  if (m_paneWindow) sizer->Add(m_paneWindow, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
  SetSizer(sizer);
  Layout();
}

void AutoHidePanel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  AuiPaneInfo* pane = m_mgr->FindAutoHidePane(m_paneName);
  AuiDockArt* art = m_mgr->GetArtProvider();
  if (!pane || !art) return;
  const wxPoint origin = GetClientAreaOrigin();
  const wxSize client = GetClientSize();
  const int caption = art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
  const int button = art->GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
  m_captionRect = wxRect(origin.x, origin.y, client.x, caption);
  art->DrawCaption(dc, m_paneWindow, pane->caption, m_captionRect, *pane);
  art->DrawBorder(dc, m_paneWindow, m_captionRect, *pane);
  art->DrawBorder(dc, m_paneWindow, wxRect(origin.x, origin.y + caption, client.x, client.y - caption), *pane);
  m_closeRect = wxRect(client.x - button, origin.y, button, caption);
  m_pinRect = wxRect(client.x - 2 * button, origin.y, button, caption);
  art->DrawPaneButton(dc, m_paneWindow, AUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_NORMAL, m_closeRect, *pane);
  art->DrawPaneButton(dc, m_paneWindow, AUI_BUTTON_PIN, wxAUI_BUTTON_STATE_NORMAL, m_pinRect, *pane);
}

void AutoHidePanel::OnSize(wxSizeEvent& event) {
  if (m_paneWindow && m_paneWindow->GetParent() == this) {
    AuiDockArt* art = m_mgr->GetArtProvider();
    const int caption = art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const int border = art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    const wxSize client = GetClientSize();
    m_paneWindow->SetSize(border, caption + border, client.x - 2 * border, client.y - caption - 2 * border);
  }
  event.Skip();
}

void AutoHidePanel::OnMotion(wxMouseEvent& event) { event.Skip(); }

void AutoHidePanel::OnTimer(wxTimerEvent& event) { event.Skip(); }

void AutoHidePanel::OnDestroy(wxWindowDestroyEvent& event) { event.Skip(); }

void AutoHidePanel::OnLeftDown(wxMouseEvent& event) {
  const wxPoint pt = event.GetPosition();
  if (m_closeRect.Contains(pt))
    m_mgr->CloseAutoHidePane(m_paneName);  // destroys this panel (deferred)
  else if (m_pinRect.Contains(pt))
    m_mgr->PinAutoHidePane(m_paneName);
}

void AutoHidePanel::OnRightDown(wxMouseEvent&) {}

}  // namespace kor
