// A child frame of the tabbed MDI parent frame.
#include "AuiMDIChildFrame.h"

#include <gtk/gtk.h>
#include <wx/app.h>

#include "AuiMDIClientWindow.h"
#include "AuiMDIParentFrame.h"

namespace kor {

wxBEGIN_EVENT_TABLE(AuiMDIChildFrame, wxPanel)
  EVT_CLOSE(AuiMDIChildFrame::OnCloseWindow)
  EVT_MENU_HIGHLIGHT_ALL(AuiMDIChildFrame::OnMenuHighlight)
wxEND_EVENT_TABLE()

AuiMDIChildFrame::AuiMDIChildFrame(AuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name) {
  Create(parent, id, title, pos, size, style, name);
}

AuiMDIChildFrame::~AuiMDIChildFrame() {
  if (m_parent) {
    if (m_parent->GetActiveChild() == this) {
      m_parent->SetActiveChild(nullptr);
      m_parent->SetChildMenuBar(nullptr);
    }
  }
  delete m_menuBar;
}

AuiMDIClientWindow* AuiMDIChildFrame::GetClient() const {
  return m_parent ? m_parent->GetClientWindow() : nullptr;
}

bool AuiMDIChildFrame::CreatePanel(AuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                   const wxSize& size, long style, const wxString& name) {
  AuiMDIClientWindow* client = parent ? parent->GetClientWindow() : nullptr;
  if (!client) return false;
  // A minimised frame does not take the selection when it is created.
  if (style & wxMINIMIZE) m_activateOnCreate = false;
  // Made hidden and off screen (beside the client area), so that it never flashes up before
  // its tab: the notebook shows it when its tab is selected, a frame behind the selection is
  // never put on the screen.
  const wxSize cs = client->GetClientSize();
  Hide();
  if (!wxPanel::Create(client, id, wxPoint(cs.x + 1, cs.y + 1), size, wxNO_BORDER, name)) return false;
  // Windows put into a realized parent are realized at once, each with its own window on the
  // display and its style worked out. A frame stays unrealized, with everything made in it,
  // until it is first shown: reopening many files does not pay for the tabs never looked at.
  gtk_widget_unrealize(GetHandle());
  m_parent = parent;
  m_title = title;
  return true;
}

bool AuiMDIChildFrame::Create(AuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                              const wxPoint&, const wxSize& size, long style, const wxString& name) {
  if (!CreatePanel(parent, id, title, size, style, name)) return false;
  AuiMDIClientWindow* client = GetClient();
  client->AddPage(this, title, m_activateOnCreate);
  client->Refresh();
  return true;
}

bool AuiMDIChildFrame::CreateButDontAddTab(AuiMDIParentFrame* parent, wxWindowID id,
                                           const wxString& title, const wxPoint&, const wxSize& size,
                                           long style, const wxString& name) {
  return CreatePanel(parent, id, title, size, style, name);
}

void AuiMDIChildFrame::SetMenuBar(wxMenuBar* menuBar) {
  wxMenuBar* old = m_menuBar;
  m_menuBar = menuBar;
  if (m_parent && m_parent->GetActiveChild() == this) m_parent->SetChildMenuBar(this);
  if (old && old != menuBar) {
    if (m_parent && m_parent->GetMenuBar() == old) m_parent->SetChildMenuBar(this);
    delete old;
  }
}

void AuiMDIChildFrame::SetTitle(const wxString& title) {
  m_title = title;
  if (AuiMDIClientWindow* client = GetClient()) {
    const int idx = client->FindPage(this);
    if (idx != wxNOT_FOUND) client->SetPageText(static_cast<size_t>(idx), title);
  }
}

void AuiMDIChildFrame::SetIcons(const wxIconBundle& icons) {
  m_icons = icons;
  m_icon = icons.IsEmpty() ? wxIcon() : icons.GetIconOfExactSize(wxSize(16, 16));
  if (!m_icon.IsOk() && !icons.IsEmpty()) m_icon = icons.GetIconByIndex(0);
  if (AuiMDIClientWindow* client = GetClient()) {
    const int idx = client->FindPage(this);
    if (idx != wxNOT_FOUND) {
      wxBitmap bmp;
      if (m_icon.IsOk()) bmp.CopyFromIcon(m_icon);
      client->SetPageBitmap(static_cast<size_t>(idx), bmp);
    }
  }
}

void AuiMDIChildFrame::Activate() {
  AuiMDIClientWindow* client = GetClient();
  if (!client) return;
  const int idx = client->FindPage(this);
  if (idx != wxNOT_FOUND) client->SetSelection(static_cast<size_t>(idx));
}

bool AuiMDIChildFrame::Destroy() {
  if (m_destroying) return true;
  m_destroying = true;
  if (AuiMDIClientWindow* client = GetClient()) {
    const int idx = client->FindPage(this);
    if (idx != wxNOT_FOUND) client->RemovePage(static_cast<size_t>(idx));
  }
  if (m_parent && m_parent->GetActiveChild() == this) {
    m_parent->SetActiveChild(nullptr);
    m_parent->SetChildMenuBar(nullptr);
  }
  Hide();
  // The close may come from this frame's own event: it is deleted once that is over.
  wxTheApp->ScheduleForDestruction(this);
  return true;
}

void AuiMDIChildFrame::OnCloseWindow(wxCloseEvent&) { Destroy(); }

void AuiMDIChildFrame::OnMenuHighlight(wxMenuEvent& evt) {
  // Help texts of the child's menus go to the parent's status bar.
  if (m_parent) m_parent->GetEventHandler()->ProcessEvent(evt);
}

}  // namespace kor
