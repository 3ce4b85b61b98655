// The compare program's extended message box.
#include "CMessageBoxEx.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "twDialog.h"
#include "twDialogImages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMessageBoxEx, wxDialog);

namespace {

struct ButtonRow {
  int id;
  const char* name;
  const char* label;
  int result;
  void (CMessageBoxEx::*handler)(wxCommandEvent&);
};

// In the order they stand in the button row.
const ButtonRow kButtons[12] = {
    {IDC_OK_BTN, "IDC_OK_BTN", wxTRANSLATE("&OK"), kTwAnswerOk, &CMessageBoxEx::Onm_btnOKClick},
    {IDC_ABORT_BTN, "IDC_ABORT_BTN", wxTRANSLATE("&Abort"), kTwAnswerAbort, &CMessageBoxEx::Onm_btnAbortClick},
    {IDC_YNYANAC_YES_TO_ALL, "IDC_YNYANAC_YES_TO_ALL", wxTRANSLATE("Yes to All"), kTwAnswerYesToAll, &CMessageBoxEx::Onm_btnYesToAllClick},
    {IDC_YNYANAC_NO_TO_ALL, "IDC_YNYANAC_NO_TO_ALL", wxTRANSLATE("N&o to All"), kTwAnswerNoToAll, &CMessageBoxEx::Onm_btnNotoAllClick},
    {IDC_YNYANAC_CANCEL, "IDC_YNYANAC_CANCEL", wxTRANSLATE("&Cancel"), kTwAnswerCancel, &CMessageBoxEx::Onm_btnYNYANACCancelClick},
    {IDC_YNYANAC_NO, "IDC_YNYANAC_NO", wxTRANSLATE("&No"), kTwAnswerNo, &CMessageBoxEx::Onm_btnYNYANACNoClick},
    {IDC_YNYANAC_YES, "IDC_YNYANAC_YES", wxTRANSLATE("&Yes"), kTwAnswerYes, &CMessageBoxEx::Onm_btnYNYANANCYesClick},
    {IDC_YNC_CANCEL, "IDC_YNC_CANCEL", wxTRANSLATE("&Cancel"), kTwAnswerCancel, &CMessageBoxEx::Onm_btnYNCCancelClick},
    {IDC_YNC_NO, "IDC_YNC_NO", wxTRANSLATE("&No"), kTwAnswerNo, &CMessageBoxEx::Onm_btnYNCNoClick},
    {IDC_YNC_YES, "IDC_YNC_YES", wxTRANSLATE("&Yes"), kTwAnswerYes, &CMessageBoxEx::Onm_btnYNCYesClick},
    {IDC_YESNO_NO, "IDC_YESNO_NO", wxTRANSLATE("&No"), kTwAnswerNo, &CMessageBoxEx::Onm_btnYESNONoClick},
    {IDC_YESNO_YES, "IDC_YESNO_YES", wxTRANSLATE("&Yes"), kTwAnswerYes, &CMessageBoxEx::Onm_btnYNYesClick},
};

int IconIndex(int iconKind) {
  switch (iconKind) {
    case wxICON_EXCLAMATION:
      return 2;
    case wxICON_ERROR:
      return 0;
    case wxICON_QUESTION:
      return 3;
    default:
      return 5;
  }
}

}  // namespace

CMessageBoxEx::CMessageBoxEx() { Init(); }

CMessageBoxEx::CMessageBoxEx(const wchar_t* message, int buttons, int iconKind, bool showAbort, wxWindow* parent,
                             wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                             long style)
    : m_text(message ? wxString(message) : wxString()),
      m_buttonSet(buttons),
      m_iconKind(iconKind),
      m_showAbort(showAbort) {
  Init();
  doNotShowAgain = false;
  Create(parent, id, caption, pos, size, style);
}

void CMessageBoxEx::Init() {
  m_icon = nullptr;
  m_message = nullptr;
  m_doNotShow = nullptr;
  std::fill(std::begin(m_buttons), std::end(m_buttons), nullptr);
}

bool CMessageBoxEx::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style) {
  twCreateDialogWindow(this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
  SetTitle(_("TwinlensX Lite"));
  return true;
}

int CMessageBoxEx::ResultOfButton(int id) {
  for (const ButtonRow& row : kButtons)
    if (row.id == id) return row.result;
  return 0;
}

void CMessageBoxEx::HideButton(int id) {
  if (wxWindow* w = FindWindow(id)) {
    w->Disable();
    w->Hide();
  }
}

void CMessageBoxEx::ShowButton(int id) {
  if (wxWindow* w = FindWindow(id)) {
    w->Enable();
    w->Show();
  }
}

void CMessageBoxEx::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* upper = new wxBoxSizer(wxHORIZONTAL);
  top->Add(upper, 1, wxEXPAND | wxALL, 5);
  m_icon = new wxStaticBitmap(this, IDC_MESSAGE_ICON, wxNullBitmap);
  m_icon->SetName("IDC_MESSAGE_ICON");
  upper->Add(m_icon, 0, wxEXPAND | wxALL, 5);
  m_message = new wxStaticText(this, IDC_MESSAGE_STATIC, _("Label"));
  m_message->SetName("IDC_MESSAGE_STATIC");
  upper->Add(m_message, 1, wxEXPAND | wxALL, 5);

  auto* lower = new wxBoxSizer(wxHORIZONTAL);
  top->Add(lower, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  m_doNotShow = new wxCheckBox(this, IDC_DN_SHOW_CHECK, _("Do not show this message again"));
  m_doNotShow->SetName("IDC_DN_SHOW_CHECK");
  m_doNotShow->SetValue(false);
  lower->Add(m_doNotShow, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  for (int i = 0; i < 12; ++i) {
    m_buttons[i] = new wxButton(this, kButtons[i].id, wxGetTranslation(kButtons[i].label));
    m_buttons[i]->SetName(kButtons[i].name);
    lower->Add(m_buttons[i], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    Bind(wxEVT_BUTTON, kButtons[i].handler, this, kButtons[i].id);
  }
  Bind(wxEVT_CHECKBOX, &CMessageBoxEx::Onm_bDoNotShowAgainClick, this, IDC_DN_SHOW_CHECK);
  Bind(wxEVT_CLOSE_WINDOW, &CMessageBoxEx::OnClose, this);

  for (int id : {IDC_YNYANAC_YES, IDC_YNYANAC_NO, IDC_YNYANAC_CANCEL, IDC_YNYANAC_YES_TO_ALL, IDC_YNYANAC_NO_TO_ALL})
    HideButton(id);
  switch (m_buttonSet) {
    case kTwMsgYesNoAll:
      for (int id : {IDC_YESNO_YES, IDC_YESNO_NO, IDC_YNC_YES, IDC_YNC_NO, IDC_YNC_CANCEL, IDC_DN_SHOW_CHECK, IDC_OK_BTN,
                     IDC_ABORT_BTN})
        HideButton(id);
      for (int id : {IDC_YNYANAC_YES, IDC_YNYANAC_NO, IDC_YNYANAC_YES_TO_ALL, IDC_YNYANAC_NO_TO_ALL, IDC_YNYANAC_CANCEL})
        ShowButton(id);
      break;
    case kTwMsgYesNoCancel:
      for (int id : {IDC_OK_BTN, IDC_ABORT_BTN, IDC_YESNO_YES, IDC_YESNO_NO}) HideButton(id);
      break;
    case kTwMsgYesNo:
      for (int id : {IDC_OK_BTN, IDC_ABORT_BTN, IDC_YNC_YES, IDC_YNC_NO, IDC_YNC_CANCEL}) HideButton(id);
      FindWindow(IDC_YESNO_YES)->SetFocus();
      break;
    default:
      for (int id : {IDC_YESNO_YES, IDC_YESNO_NO, IDC_YNC_YES, IDC_YNC_NO, IDC_YNC_CANCEL}) HideButton(id);
      if (!m_showAbort) HideButton(IDC_ABORT_BTN);
  }
  m_message->SetLabel(m_text);
  UpdateWindowHeight();
  const wxBitmap icon = twMessagesIcon(IconIndex(m_iconKind));
  if (icon.IsOk()) m_icon->SetBitmap(icon);
  doNotShowAgain = false;
  m_doNotShow->SetValue(false);
}

int CMessageBoxEx::CountMessageLines(const wxString& message, double available,
                                     const std::function<int(const wxString&)>& textWidth) {
  std::vector<wxString> pieces;
  const int first = message.Find('\n');
  if (first <= 0) {
    pieces.push_back(message);
  } else {
    pieces.push_back(message.Left(first));
    size_t from = first;
    for (size_t next = message.find('\n', from + 1); next != wxString::npos; next = message.find('\n', from + 1)) {
      pieces.push_back(message.Mid(from, next - from));
      from = next;
    }
    pieces.push_back(message.Mid(from));
  }
  int lines = 0;
  for (const wxString& piece : pieces) lines += static_cast<int>(std::ceil(textWidth(piece) / available));
  return std::max(lines, 2);
}

void CMessageBoxEx::UpdateWindowHeight() {
  if (!m_message) return;
  const wxRect label = m_message->GetRect();
  const double available = label.width > 5 ? label.width - 4 : label.width;
  if (available <= 0) return;
  wxClientDC dc(m_message);
  dc.SetFont(m_message->GetFont());
  const int lineHeight = dc.GetTextExtent("W").GetHeight();
  const int lines = CountMessageLines(m_text, available, [&](const wxString& s) { return dc.GetTextExtent(s).GetWidth(); });
  const int textHeight = (lineHeight + 2) * lines;
  if (textHeight <= 0) return;
  m_message->SetSize(label.x, label.y, label.width, textHeight + 6);
  const int growth = textHeight + 6 - label.height;
  const wxRect dialog = GetRect();
  for (int id : {IDC_DN_SHOW_CHECK, IDC_OK_BTN, IDC_ABORT_BTN, IDC_YESNO_YES, IDC_YESNO_NO, IDC_YNC_YES, IDC_YNC_NO,
                 IDC_YNC_CANCEL, IDC_YNYANAC_YES, IDC_YNYANAC_NO, IDC_YNYANAC_YES_TO_ALL, IDC_YNYANAC_NO_TO_ALL,
                 IDC_YNYANAC_CANCEL})
    UpdateItemRectOnDLG(FindWindow(id), &dialog, growth);
  wxWindow* ok = FindWindow(IDC_OK_BTN);
  wxWindow* abort = FindWindow(IDC_ABORT_BTN);
  if (m_buttonSet == kTwMsgOk && !m_showAbort && ok && abort) {
    const wxRect where = abort->GetRect();
    abort->Hide();
    ok->SetSize(where);
  }
  SetMinSize(wxSize(dialog.width, dialog.height + growth));
  SetSize(dialog.x, dialog.y, dialog.width, dialog.height + growth);
}

void CMessageBoxEx::UpdateItemRectOnDLG(wxWindow* window, const wxRect* dialogRect, int delta) {
  if (!window || !dialogRect) return;
  const wxRect r = window->GetRect();
  window->SetSize(r.x, r.y + delta, r.width, r.height);
}

wxBitmap CMessageBoxEx::GetBitmapResource(const wxString&) { return wxNullBitmap; }
wxIcon CMessageBoxEx::GetIconResource(const wxString&) { return wxNullIcon; }

void CMessageBoxEx::Onm_btnOKClick(wxCommandEvent&) { EndModal(kTwAnswerOk); }
void CMessageBoxEx::Onm_btnAbortClick(wxCommandEvent&) { EndModal(kTwAnswerAbort); }
void CMessageBoxEx::Onm_btnYesToAllClick(wxCommandEvent&) { EndModal(kTwAnswerYesToAll); }
void CMessageBoxEx::Onm_btnNotoAllClick(wxCommandEvent&) { EndModal(kTwAnswerNoToAll); }
void CMessageBoxEx::Onm_btnYNYANACCancelClick(wxCommandEvent&) { EndModal(kTwAnswerCancel); }
void CMessageBoxEx::Onm_btnYNYANACNoClick(wxCommandEvent&) { EndModal(kTwAnswerNo); }
void CMessageBoxEx::Onm_btnYNYANANCYesClick(wxCommandEvent&) { EndModal(kTwAnswerYes); }
void CMessageBoxEx::Onm_btnYNCYesClick(wxCommandEvent&) { EndModal(kTwAnswerYes); }
void CMessageBoxEx::Onm_btnYNCNoClick(wxCommandEvent&) { EndModal(kTwAnswerNo); }
void CMessageBoxEx::Onm_btnYNCCancelClick(wxCommandEvent&) { EndModal(kTwAnswerCancel); }
void CMessageBoxEx::Onm_btnYNYesClick(wxCommandEvent&) { EndModal(kTwAnswerYes); }
void CMessageBoxEx::Onm_btnYESNONoClick(wxCommandEvent&) { EndModal(kTwAnswerNo); }

void CMessageBoxEx::Onm_bDoNotShowAgainClick(wxCommandEvent&) { doNotShowAgain = m_doNotShow->GetValue(); }

void CMessageBoxEx::OnClose(wxCloseEvent&) { EndModal(kTwAnswerAbort); }
