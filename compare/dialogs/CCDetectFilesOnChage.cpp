#include "CCDetectFilesOnChage.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "twMDIChildFrame.h"
#include "twSessionDetails.h"

wxIMPLEMENT_DYNAMIC_CLASS(CCDetectFilesOnChage, twDialog);

wxBEGIN_EVENT_TABLE(CCDetectFilesOnChage, twDialog)
  EVT_INIT_DIALOG(CCDetectFilesOnChage::OnInitDialog)
  EVT_BUTTON(wxID_OK, CCDetectFilesOnChage::OnYesClick)
  EVT_BUTTON(wxID_NO, CCDetectFilesOnChage::OnNoClick)
  EVT_BUTTON(ID_CCDETECTFILESONCHAGE_ALL, CCDetectFilesOnChage::OnAllClick)
  EVT_BUTTON(wxID_CANCEL, CCDetectFilesOnChage::OnNoneClick)
wxEND_EVENT_TABLE()

namespace {
// The modification time of an existing file; invalid otherwise.
wxDateTime FileTime(const wxString& path) {
  if (path.empty() || !wxFileName::FileExists(path)) return wxDateTime();
  return wxFileName(path).GetModificationTime();
}
}  // namespace

CCDetectFilesOnChage::CCDetectFilesOnChage(wxWindow* parent, twMDIChildFrame* tab, wxWindowID id,
                                           const wxString& caption, const wxPoint& pos, const wxSize& size,
                                           long style) {
  Init();
  m_pTab = tab;
  Create(parent, id, caption, pos, size, style);
}

void CCDetectFilesOnChage::Init() {
  m_pText = nullptr;
  m_pYes = m_pNo = m_pAll = m_pNone = nullptr;
  m_pTab = nullptr;
}

bool CCDetectFilesOnChage::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                  const wxSize& size, long style) {
  twCreateDialogWindow(this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
  return true;
}

void CCDetectFilesOnChage::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  m_pText = new wxStaticText(this, ID_CCDETECTFILESONCHAGE_TEXT, wxString(), wxDefaultPosition, wxSize(300, 200),
                             wxALIGN_CENTRE_HORIZONTAL);
  top->Add(m_pText, 1, wxEXPAND | wxALL, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  m_pYes = new wxButton(this, wxID_OK, _("&Yes"));
  m_pNo = new wxButton(this, wxID_NO, _("&No"));
  m_pAll = new wxButton(this, ID_CCDETECTFILESONCHAGE_ALL, _("&All"));
  m_pNone = new wxButton(this, wxID_CANCEL, _("None"));
  for (wxButton* b : {m_pYes, m_pNo, m_pAll, m_pNone}) buttons->Add(b, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

wxString CCDetectFilesOnChage::MessageFor(const wxString& path) {
  wxString text;
  for (size_t at = 0; at < path.length(); at += 61) {
    if (at) text += _("\n");
    text += path.Mid(at, 61);
  }
  return text + "\n\n" + _("has been changed by another application.\n\nDo you want to reload it?");
}

wxString CCDetectFilesOnChage::GetMessage() const { return m_pText ? m_pText->GetLabel() : wxString(); }

void CCDetectFilesOnChage::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  twSessionDetails* d = m_pTab ? m_pTab->GetSessionDetails() : nullptr;
  if (!d || !m_pText) return;
  const wxString paths[2] = {d->m_szFileName1, d->m_szFileName2};
  wxDateTime* recorded[2] = {&d->m_dtFile1, &d->m_dtFile2};
  for (int side = 0; side < 2; ++side) {
    const wxDateTime now = FileTime(paths[side]);
    if (!now.IsValid() || now == *recorded[side]) continue;
    m_pText->SetLabel(MessageFor(paths[side]));
    *recorded[side] = now;
    Layout();
    return;
  }
}

void CCDetectFilesOnChage::RecordTimesAndReloadAll() {
  twSessionDetails* d = m_pTab ? m_pTab->GetSessionDetails() : nullptr;
  if (!d) return;
  const wxString paths[2] = {d->m_szFileName1, d->m_szFileName2};
  wxDateTime* recorded[2] = {&d->m_dtFile1, &d->m_dtFile2};
  for (int side = 0; side < 2; ++side) {
    const wxDateTime now = FileTime(paths[side]);
    if (now.IsValid()) *recorded[side] = now;
  }
  m_pTab->SetReloadAll(true);
}

void CCDetectFilesOnChage::OnYesClick(wxCommandEvent&) {
  if (m_pTab) m_pTab->SetReloadAll(false);
  EndModal(wxID_OK);
}

void CCDetectFilesOnChage::OnNoClick(wxCommandEvent&) {
  if (m_pTab) m_pTab->SetReloadAll(false);
  // Closing goes on as None.
  wxCommandEvent none(wxEVT_BUTTON, wxID_CANCEL);
  OnNoneClick(none);
}

void CCDetectFilesOnChage::OnAllClick(wxCommandEvent&) {
  RecordTimesAndReloadAll();
  EndModal(wxID_OK);
}

void CCDetectFilesOnChage::OnNoneClick(wxCommandEvent&) {
  RecordTimesAndReloadAll();
  EndModal(wxID_CANCEL);
}
