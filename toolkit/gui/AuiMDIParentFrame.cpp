// The tabbed MDI parent frame.
#include "AuiMDIParentFrame.h"

#include <wx/menu.h>
#include <wx/sizer.h>

namespace kor {

// Runs a frame whose children are pages of one client notebook, and lends the active child its
// menu bar and first claim on commands. Create makes the notebook; from then on the client window
// reports the active child through SetActiveChild and SetChildMenuBar. TryBefore offers menu and
// update events to that child before the frame handles them. Closing the frame closes the children
// one by one first.
wxBEGIN_EVENT_TABLE(AuiMDIParentFrame, wxFrame)
  EVT_CLOSE(AuiMDIParentFrame::OnCloseWindow)
  EVT_SIZE(AuiMDIParentFrame::OnSize)
wxEND_EVENT_TABLE()

AuiMDIParentFrame::AuiMDIParentFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, long style,
                                     const wxString& name) {
  Create(parent, id, title, pos, size, style, name);
}

AuiMDIParentFrame::~AuiMDIParentFrame() {
  // The children go first, while the client window they need still stands.
  if (m_clientWindow) {
    // A page leaves the notebook before it is deleted, so the notebook holds no dead page. The
    // child's destructor may still call SetActiveChild and SetChildMenuBar on this frame.
    while (m_clientWindow->GetPageCount() > 0) {
      wxWindow* page = m_clientWindow->GetPage(0);
      m_clientWindow->RemovePage(0);
      delete page;
    }
  }
  m_activeChild = nullptr;
  // The own bar is deleted here when a child's bar stands in for it; while it is attached, wxFrame
  // deletes it.
  if (m_ownMenuBar && m_ownMenuBar != GetMenuBar()) delete m_ownMenuBar;
  if (GetMenuBar() && GetMenuBar() != m_ownMenuBar) DetachMenuBar();  // a child's: not ours
}

bool AuiMDIParentFrame::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name) {
  if (!wxFrame::Create(parent, id, title, pos, size, style, name)) return false;
  m_clientWindow = OnCreateClient();
  return m_clientWindow != nullptr;
}

AuiMDIClientWindow* AuiMDIParentFrame::OnCreateClient() {
  auto* client = new AuiMDIClientWindow(this);
  if (!client->GetHandle()) {
    delete client;
    return nullptr;
  }
  return client;
}

void AuiMDIParentFrame::SetArtProvider(AuiTabArt* provider) {
  if (m_clientWindow) m_clientWindow->SetArtProvider(provider);
}

AuiTabArt* AuiMDIParentFrame::GetArtProvider() {
  return m_clientWindow ? m_clientWindow->GetArtProvider() : nullptr;
}

void AuiMDIParentFrame::SetMenuBar(wxMenuBar* menuBar) {
  wxMenuBar* shown = GetMenuBar();
  // A bar still attached to the frame must not be deleted here, since the frame would go on using
  // it.
  if (m_ownMenuBar && m_ownMenuBar != menuBar && m_ownMenuBar != shown) delete m_ownMenuBar;
  m_ownMenuBar = menuBar;
  // While a child shows its own menu bar, the frame's waits.
  if (!m_activeChild || !m_activeChild->GetMenuBar()) wxFrame::SetMenuBar(menuBar);
}

void AuiMDIParentFrame::SetChildMenuBar(AuiMDIChildFrame* child) {
  wxMenuBar* wanted = child && child->GetMenuBar() ? child->GetMenuBar() : m_ownMenuBar;
  if (GetMenuBar() == wanted) return;
  // Detaching does not delete the bar, so it can be put up again when its child is next activated.
  if (GetMenuBar()) DetachMenuBar();
  if (wanted) wxFrame::SetMenuBar(wanted);
}

void AuiMDIParentFrame::ActivateNext() {
  if (!m_clientWindow || m_clientWindow->GetSelection() == wxNOT_FOUND) return;
  const size_t count = m_clientWindow->GetPageCount();
  // The remainder wraps the index: with 3 pages and page 2 selected, (2 + 1) % 3 gives page 0.
  const size_t next = (static_cast<size_t>(m_clientWindow->GetSelection()) + 1) % count;
  m_clientWindow->SetSelection(next);
}

void AuiMDIParentFrame::ActivatePrevious() {
  if (!m_clientWindow || m_clientWindow->GetSelection() == wxNOT_FOUND) return;
  const size_t count = m_clientWindow->GetPageCount();
  const int sel = m_clientWindow->GetSelection();
  // Page 0 is a case of its own because subtracting 1 from an unsigned 0 would overflow; with 3
  // pages it leads to page 2.
  m_clientWindow->SetSelection(sel == 0 ? count - 1 : static_cast<size_t>(sel) - 1);
}

bool AuiMDIParentFrame::TryBefore(wxEvent& event) {
  // Commands go to the active child first; an event coming back up from that child (or
  // already being offered to it) is not offered again.
  if (m_activeChild && m_forwarding != &event &&
      (event.GetEventType() == wxEVT_MENU || event.GetEventType() == wxEVT_UPDATE_UI)) {
    bool fromChild = false;
    for (auto* w = dynamic_cast<wxWindow*>(event.GetEventObject()); w; w = w->GetParent()) {
      if (w == m_activeChild) {
        fromChild = true;
        break;
      }
    }
    if (!fromChild) {
      // Handling the event may send another one through here, so the outer pointer is put back
      // afterwards instead of being cleared.
      wxEvent* outer = m_forwarding;
      m_forwarding = &event;
      // Local processing does not climb to the parent windows, so an unhandled event carries on
      // below to the frame's own handlers.
      const bool done = m_activeChild->GetEventHandler()->ProcessEventLocally(event);
      m_forwarding = outer;
      if (done) return true;
    }
  }
  return wxFrame::TryBefore(event);
}

void AuiMDIParentFrame::OnCloseWindow(wxCloseEvent& evt) {
  // Every child is asked; one that refuses keeps the frame open.
  while (m_clientWindow && m_clientWindow->GetPageCount() > 0) {
    auto* child = dynamic_cast<AuiMDIChildFrame*>(m_clientWindow->GetPage(0));
    if (!child) {
      m_clientWindow->DeletePage(0);
      continue;
    }
    const size_t before = m_clientWindow->GetPageCount();
    // The page count is compared as well, since a child's handler may accept the close and yet
    // keep its tab. A close that can be vetoed then stops; a forced one destroys the child.
    if (!child->Close(!evt.CanVeto()) || m_clientWindow->GetPageCount() == before) {
      if (evt.CanVeto()) {
        evt.Veto();
        return;
      }
      child->Destroy();
    }
  }
  evt.Skip();
}

void AuiMDIParentFrame::OnSize(wxSizeEvent& evt) {
  // Size events can arrive while wxFrame::Create is still running, before the client window
  // exists.
  if (m_clientWindow) m_clientWindow->SetSize(GetClientSize());
  evt.Skip();
}

}  // namespace kor
