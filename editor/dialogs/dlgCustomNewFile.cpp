// The new-custom-file dialog.
#include "dlgCustomNewFile.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "EncodingNames.h"
#include "qmConfig.h"

namespace {

constexpr int kNewFileEncodingListId = 10123;
constexpr int kNewFileEolListId = 10124;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(dlgCustomNewFile, qmDialog);

wxBEGIN_EVENT_TABLE(dlgCustomNewFile, qmDialog)
  EVT_BUTTON(wxID_OK, dlgCustomNewFile::OnOkClick)
  EVT_BUTTON(wxID_CANCEL, dlgCustomNewFile::OnCancelClick)
wxEND_EVENT_TABLE()

dlgCustomNewFile::dlgCustomNewFile(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool dlgCustomNewFile::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                              const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void dlgCustomNewFile::Init() {
  m_encodingList = nullptr;
  m_eolList = nullptr;
}

void dlgCustomNewFile::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  top->Add(new wxStaticText(this, wxID_STATIC, _("Encoding:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  m_encodingList = new wxComboBox(this, kNewFileEncodingListId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  nullptr, wxCB_READONLY);
  top->Add(m_encodingList, 0, wxEXPAND | wxALL, 5);
  top->Add(new wxStaticText(this, wxID_STATIC, _("Line Terminator:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  m_eolList = new wxComboBox(this, kNewFileEolListId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             wxCB_READONLY);
  top->Add(m_eolList, 0, wxEXPAND | wxALL, 5);
  top->Add(qmOkCancelButtons(this), 0, wxEXPAND | wxALL, 5);

  const qmConfig* config = qmConfig::Instance();
  wxArrayString names;
  GetAvailableEncodingNames(names);
  m_encodingList->Clear();
  m_encodingList->Append(names);
  // Of several entries of the default encoding the last is the one selected.
  for (unsigned i = 0; i < m_encodingList->GetCount(); ++i)
    if (GetEncodingIdFromFullName(m_encodingList->GetString(i)) == config->defaultFileEncoding)
      m_encodingList->SetSelection(static_cast<int>(i));

  // An entry's position is its terminator's value.
  m_eolList->Clear();
  m_eolList->Append(_("Windows (CRLF)"));
  m_eolList->Append(_("Unix (LF)"));
  m_eolList->Append(_("Classic Mac (CR)"));
  if (config->defaultEOL >= 0 && config->defaultEOL < static_cast<int>(m_eolList->GetCount()))
    m_eolList->SetSelection(config->defaultEOL);
}

void dlgCustomNewFile::OnOkClick(wxCommandEvent& event) {
  (void)event;
  // Nothing selected is no encoding (the name lookup would take the empty text for the first
  // row without a name).
  m_newFileEncoding = m_encodingList->GetSelection() == wxNOT_FOUND
                          ? qmENCODING_NONE
                          : GetEncodingIdFromFullName(m_encodingList->GetValue());
  // The entries are shown translated: the selected position names the terminator whatever the
  // catalogue made of its text.
  const int eol = m_eolList->GetSelection();
  m_newFileEol = eol >= 0 && eol <= qmEOL_CR ? qmFileEOL(eol) : GetEOLTypeFromDescription(m_eolList->GetValue());
  EndModal(wxID_OK);
}

void dlgCustomNewFile::OnCancelClick(wxCommandEvent& event) {
  (void)event;
  EndModal(wxID_CANCEL);
}
