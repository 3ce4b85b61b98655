// The "Uploads/Downloads" window.
#include "NetRemoteQueueDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "NetManager.h"
#include "NetQueueControl.h"
#include "korRegisteredThread.h"

namespace {
constexpr int kQueueDialogClearList = 10086;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(NetRemoteQueueDialog, korDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(NetRemoteQueueDialog, korDialog)
  EVT_CLOSE(NetRemoteQueueDialog::OnCloseWindow)
  EVT_BUTTON(kQueueDialogClearList, NetRemoteQueueDialog::OnBtnClearList)
wxEND_EVENT_TABLE()
// clang-format on

bool NetRemoteQueueDialog::Create(kor::NetManager* manager, wxWindow* parent, int id, const wxString& caption,
                                  const wxPoint& pos, const wxSize& size, long style) {
  netManager = manager;
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  korDialog::Create(parent, id, caption, pos, size, style, "dialog");
  // The rows' cancel buttons carry the toolkit's Cancel id: Escape and the close box would
  // press the first of them and cancel its transfer. They close the window instead.
  SetEscapeId(wxID_CLOSE);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void NetRemoteQueueDialog::CreateControls() {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(sizer);
  auto* clear = new wxButton(this, kQueueDialogClearList, _("Clear List"), wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "button");
  sizer->Add(clear, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  NetQueueControl* control = netManager ? netManager->GetNetQueueControl(this) : nullptr;
  // A control that another window holds stays there; the button still clears it.
  queueControl = control;
  if (control && control->GetParent() == this) {
    sizer->Insert(0, control, 1, wxEXPAND | wxALL, 5);
    control->SetFocus();
  }
}

void NetRemoteQueueDialog::OnBtnClearList(wxCommandEvent& event) {
  (void)event;
  if (queueControl) queueControl->ClearList();
}

void NetRemoteQueueDialog::OnCloseWindow(wxCloseEvent& event) {
  // The parent gives the keyboard focus back to its current document.
  if (wxWindow* parent = GetParent()) {
    wxCommandEvent notice(korEVT_DIALOG, 0);
    parent->GetEventHandler()->AddPendingEvent(notice);
  }
  event.Skip();
}
