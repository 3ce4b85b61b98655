// The word count, convert-to-hard-returns and rename dialogs of the view.
#include "dlgViewDocument.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "dlgColumn.h"
#include "qmMessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(dlgWrdCnt, qmDialog);
wxIMPLEMENT_DYNAMIC_CLASS(dlgConvertToReturn, qmDialog);
wxIMPLEMENT_DYNAMIC_CLASS(dlgRenameFile, qmDialog);

dlgWrdCnt::dlgWrdCnt(wxWindow* parent, int id, const wxString& title, const wxPoint& position, const wxSize& size,
                     long style) {
  Create(parent, id, title, position, size, style);
}

bool dlgWrdCnt::Create(wxWindow* parent, int id, const wxString& title, const wxPoint& position, const wxSize& size,
                       long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, title, position, size, style)) return false;
  CreateControls();
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void dlgWrdCnt::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _(" Statistic "));
  auto* grid = new wxFlexGridSizer(5, 3, 0, 0);
  grid->Add(5, 5, 0, wxALL, 5);
  grid->Add(new wxStaticText(box->GetStaticBox(), wxID_STATIC, _("Total")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  grid->Add(new wxStaticText(box->GetStaticBox(), wxID_STATIC, _("Selected")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL,
            5);
  const wxString rows[4] = {_("Words:"), _("Lines:"), _("Characters (no spaces)"), _("Characters (with spaces)")};
  for (int row = 0; row < 4; ++row) {
    grid->Add(new wxStaticText(box->GetStaticBox(), wxID_STATIC, rows[row]), 0,
              wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    for (int column = 0; column < 2; ++column) {
      values[row][column] = new wxStaticText(box->GetStaticBox(), wxID_STATIC, _("00000000"), wxDefaultPosition,
                                             wxDefaultSize, wxALIGN_RIGHT);
      grid->Add(values[row][column], 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
  }
  box->Add(grid, 0, wxALL, 0);
  top->Add(box, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* buttons = new wxStdDialogButtonSizer();
  auto* close = new wxButton(this, wxID_OK, _("Close"));
  close->SetDefault();
  buttons->AddButton(close);
  buttons->Realize();
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  SetSizer(top);
}

void dlgWrdCnt::SetStats(const WORDCOUNTSTATS& stats) {
  // The record keeps the count with white space before the one without; the rows show the one
  // without first.
  const long long* figures[4] = {stats.words, stats.lines, stats.nonWhiteChars, stats.chars};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 2; ++column)
      values[row][column]->SetLabel(wxString::Format("%lld", figures[row][column]));
  Layout();
  GetSizer()->Fit(this);
}

dlgConvertToReturn::dlgConvertToReturn(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                                       const wxSize& size, long style) {
  Create(parent, id, title, position, size, style);
}

bool dlgConvertToReturn::Create(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                                const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, title, position, size, style)) return false;
  CreateControls();
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void dlgConvertToReturn::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, 10033, _("How to Convert?")), 0, wxALL, 5);
  windowChoice = new wxRadioButton(this, 10034, _("Add Returns at Window boundary"), wxDefaultPosition, wxDefaultSize,
                                   wxRB_GROUP);
  windowChoice->SetValue(false);
  top->Add(windowChoice, 0, wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  columnChoice = new wxRadioButton(this, 10102, _("Add Returns at column #"));
  columnChoice->SetValue(false);
  row->Add(columnChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  columnField = new wxTextCtrl(this, 10104, _("80"), wxDefaultPosition, wxSize(40, -1));
  columnField->SetMaxLength(5);
  row->Add(columnField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(row, 0, wxALL, 0);
  auto* buttons = new wxStdDialogButtonSizer();
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  auto* apply = new wxButton(this, wxID_APPLY, _("&Apply"));
  apply->SetDefault();
  buttons->AddButton(apply);
  buttons->Realize();
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  SetSizer(top);
  Bind(wxEVT_BUTTON, &dlgConvertToReturn::OnApply, this, wxID_APPLY);
}

void dlgConvertToReturn::OnApply(wxCommandEvent&) {
  if (IsModal())
    EndModal(wxID_APPLY);
  else {
    SetReturnCode(wxID_APPLY);
    Hide();
  }
}

long long dlgConvertToReturn::Column() const {
  if (!columnChoice->GetValue()) return 0;
  return std::max(0LL, qmColumnDialogNumber(columnField->GetValue(), 10));
}

dlgRenameFile::dlgRenameFile(wxWindow* parent, int id, const wxString& caption, const wxPoint& position,
                             const wxSize& size, long style) {
  Create(parent, id, caption, position, size, style);
}

bool dlgRenameFile::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& position,
                           const wxSize& size, long style) {
  m_currentNameLabel = nullptr;
  m_newNameCtrl = nullptr;
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, position, size, style, "dialog")) return false;
  CreateControls();
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void dlgRenameFile::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, 10008, _("Rename:")), 0, wxALL, 5);
  m_currentNameLabel = new wxStaticText(this, 10183, wxEmptyString);
  top->Add(m_currentNameLabel, 0, wxALL, 5);
  top->Add(new wxStaticText(this, wxID_STATIC, _("To:")), 0, wxALL, 5);
  m_newNameCtrl = new wxTextCtrl(this, 10009, wxEmptyString);
  m_newNameCtrl->SetMaxLength(255);
  top->Add(m_newNameCtrl, 0, wxEXPAND | wxALL, 5);
  auto* note = new wxStaticText(this, wxID_STATIC, _("Enter valid filename only, no path."));
  note->Enable(false);
  top->Add(note, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  wxStdDialogButtonSizer* buttons = qmOkCancelButtons(this);
  top->Add(buttons, 0, wxEXPAND | wxALL, 5);
  SetSizer(top);
  Bind(wxEVT_BUTTON, &dlgRenameFile::OnOkClick, this, wxID_OK);
}

void dlgRenameFile::OnOkClick(wxCommandEvent& event) {
  // The typed text's last component in the file's folder: a folder part typed with it does not
  // count.
  wxFileName candidate = wxFileName::DirName(m_renameDirectory, wxPATH_NATIVE);
  candidate.SetFullName(m_newNameCtrl->GetValue());
  if (wxFileName::FileExists(candidate.GetFullPath())) {
    qmMessageBox(_("File already exists: ") + m_newNameCtrl->GetValue() + _("\n\nPlease try another name."),
                 _("File Rename Conflict"), wxOK | wxICON_EXCLAMATION);
    return;
  }
  event.Skip();
}
