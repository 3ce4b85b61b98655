// The archive password dialog.
#include "Passwordrequired.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Asks for a password and keeps the current answer in m_strPassword, which the caller reads once
// the modal loop has ended. Each text event copies the field into that member, and the state of
// the OK button is then worked out from the member, not from the field. The buttons and the Return
// key end the loop with the OK or Cancel code.
wxIMPLEMENT_DYNAMIC_CLASS(Passwordrequired, twDialog);

wxBEGIN_EVENT_TABLE(Passwordrequired, twDialog)
  EVT_INIT_DIALOG(Passwordrequired::OnInitDialog)
  EVT_TEXT(ID_PASSWORDREQUIRED_TEXT, Passwordrequired::OnPasswordTextChange)
  EVT_BUTTON(ID_PASSWORDREQUIRED_OK, Passwordrequired::OnBtnOkClick)
  EVT_BUTTON(ID_PASSWORDREQUIRED_CANCEL, Passwordrequired::OnBtnCancelClick)
  EVT_WINDOW_DESTROY(Passwordrequired::OnDestroy)
wxEND_EVENT_TABLE()

Passwordrequired::Passwordrequired(const wxString& password, bool repack, wxWindow* parent, wxWindowID id,
                                   const wxString& caption, const wxPoint& pos, const wxSize& size, long style) {
  // Init clears both the password and the repack flag, so the arguments are stored after it and
  // before Create, which reads the flag.
  Init();
  m_strPassword = password;
  m_bRepack = repack;
  Create(parent, id, caption, pos, size, style);
}

void Passwordrequired::Init() {
  m_pLabel = nullptr;
  m_pText = nullptr;
  m_pOk = nullptr;
  m_pCancel = nullptr;
  m_strPassword.clear();
  m_bRepack = false;
}

bool Passwordrequired::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                              const wxSize& size, long style) {
  twCreateDialogWindow(this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
  // Replaces the caption passed in; it has to wait until the window exists.
  if (m_bRepack) SetTitle(_("Password required to repack archive!"));
  return true;
}

void Passwordrequired::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  m_pLabel = new wxStaticText(this, wxID_STATIC, _("Password:"));
  top->Add(m_pLabel, 0, wxALL, 5);
  // Starts empty: an initial password lives only in m_strPassword.
  m_pText = new wxTextCtrl(this, ID_PASSWORDREQUIRED_TEXT, wxEmptyString, wxDefaultPosition, wxSize(250, -1),
                           wxTE_PASSWORD | wxWANTS_CHARS);
  top->Add(m_pText, 0, wxEXPAND | wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxEXPAND | wxALL, 5);
  row->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pOk = new wxButton(this, ID_PASSWORDREQUIRED_OK, _("&OK"));
  row->Add(m_pOk, 1, wxEXPAND | wxALL, 5);
  m_pCancel = new wxButton(this, ID_PASSWORDREQUIRED_CANCEL, _("&Cancel"));
  row->Add(m_pCancel, 1, wxEXPAND | wxALL, 5);

  Bind(wxEVT_DESTROY, &Passwordrequired::OnDestroy, this, ID_PASSWORDREQUIRED);
  // Mouse motion and key events do not travel up to the parent window, so each control needs its
  // own binding.
  m_pLabel->Bind(wxEVT_MOTION, &Passwordrequired::OnStaticMotion, this);
  m_pText->Bind(wxEVT_MOTION, &Passwordrequired::OnTextMotion, this);
  m_pOk->Bind(wxEVT_MOTION, &Passwordrequired::OnBtnOKMotion, this);
  m_pCancel->Bind(wxEVT_MOTION, &Passwordrequired::OnBtnCancelMotion, this);
  m_pText->Bind(wxEVT_KEY_UP, &Passwordrequired::OnTextKeyUp, this);
}

void Passwordrequired::UpdateOKBtnState() {
  if (m_pOk) m_pOk->Enable(!m_strPassword.empty());
}

void Passwordrequired::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  SetCursor(wxCursor(wxCURSOR_ARROW));
  // A password given to the constructor enables OK although the field is blank; without one OK
  // stays off until something is typed.
  UpdateOKBtnState();
}

void Passwordrequired::OnPasswordTextChange(wxCommandEvent& event) {
  event.Skip();
  // The whole text is copied, so the first edit replaces an initial password, and deleting the
  // last character turns OK off again.
  if (m_pText) m_strPassword = m_pText->GetValue();
  UpdateOKBtnState();
}

void Passwordrequired::OnBtnOkClick(wxCommandEvent& event) {
  event.Skip();
  EndModal(wxID_OK);
}

void Passwordrequired::OnBtnCancelClick(wxCommandEvent& event) {
  event.Skip();
  EndModal(wxID_CANCEL);
}

void Passwordrequired::OnTextKeyUp(wxKeyEvent& event) {
  // Return is acted on when the key is released; other keys go on to the field's normal handling.
  if (event.GetKeyCode() == WXK_RETURN) {
    EndModal(wxID_OK);
    return;
  }
  event.Skip();
}

// Shared body of the four motion handlers. Skipping the event leaves the control's own mouse
// handling working.
void Passwordrequired::ArrowCursor(wxMouseEvent& event) {
  event.Skip();
  SetCursor(wxCursor(wxCURSOR_ARROW));
}
