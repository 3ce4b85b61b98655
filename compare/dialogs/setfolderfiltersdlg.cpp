// The folder filter dialog: one text field, kept by "OK".
#include "setfolderfiltersdlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

// Asks for one filter text and keeps it in a string when OK is pressed. The constructors run Init
// and then Create, which makes the window, fills it through CreateControls, fits it to its sizer
// and centres it. The field is the working copy and m_strFilter the result, so a caller reads the
// result after an OK answer.
wxIMPLEMENT_DYNAMIC_CLASS(CSetFolderFiltersDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CSetFolderFiltersDlg, wxDialog)
  EVT_BUTTON(wxID_OK, CSetFolderFiltersDlg::OnOkClick)
wxEND_EVENT_TABLE()
// clang-format on

CSetFolderFiltersDlg::CSetFolderFiltersDlg() { Init(); }

CSetFolderFiltersDlg::CSetFolderFiltersDlg(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                                           const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

// The filter can be shown only after Create, because CreateControls is what makes the field.
// m_strFilter is not set here, so Cancel leaves it empty even when a filter was passed in.
CSetFolderFiltersDlg::CSetFolderFiltersDlg(wxWindow* parent, const wxString& filter, int id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
  if (m_filterText) m_filterText->SetValue(filter);
}

bool CSetFolderFiltersDlg::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                                  const wxSize& size, long style) {
  // Keeps command events of the controls from travelling on to the parent window.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  // The qualified name is needed: this class's own Create hides the one of wxDialog.
  wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  // The sizer exists once CreateControls has run. SetSizeHints makes the fitted size the smallest
  // the user can drag to, and centring waits until the size is final.
  if (GetSizer()) {
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
  }
  Centre(wxBOTH);
  return true;
}

void CSetFolderFiltersDlg::Init() { m_filterText = nullptr; }

void CSetFolderFiltersDlg::CreateControls() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  SetSizer(column);
  column->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  column->Add(new wxStaticText(this, wxID_STATIC, _("Show only files that match the filter:")), 0, wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, wxGROW | wxALL, 5);
  row->Add(5, 5, 0, wxALL, 5);
  // The field starts 290 pixels wide, with -1 leaving the height to the platform, and takes the
  // spare width of its row.
  m_filterText = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(290, -1));
  row->Add(m_filterText, 1, wxALL, 5);
  column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxLEFT | wxRIGHT, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  buttons->Add(new wxButton(this, wxID_OK, _("OK")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // Cancel has no entry in the event table above; wxDialog's default handling of wxID_CANCEL
  // closes the dialog.
  buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// Copies the text before Skip lets wxDialog close with wxID_OK.
void CSetFolderFiltersDlg::OnOkClick(wxCommandEvent& event) {
  m_strFilter = m_filterText->GetValue();
  event.Skip();
}
