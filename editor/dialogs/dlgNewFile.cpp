// The new-file dialog.
#include "dlgNewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dlgProjectFilter.h"

wxString qmNewFileCleanName(wxString name) {
  name.Replace("/", "");
  name.Replace("\\", "");
  name.Trim(true).Trim(false);
  return name;
}

wxString qmNewFileCompleteFolder(wxString folder) {
  if (!folder.empty() && folder.Last() != '/' && folder.Last() != '\\') folder += wxFileName::GetPathSeparator();
  return folder;
}

wxIMPLEMENT_DYNAMIC_CLASS(NewFile, qmDialog);

wxBEGIN_EVENT_TABLE(NewFile, qmDialog)
  EVT_INIT_DIALOG(NewFile::OnInitDialog)
  EVT_TEXT(NewFile::ID_NAME, NewFile::OnTextChange)
  EVT_BUTTON(NewFile::ID_BROWSE, NewFile::OnBrowseDir)
  EVT_BUTTON(wxID_OK, NewFile::OnOK)
  EVT_BUTTON(wxID_CANCEL, NewFile::OnCancel)
wxEND_EVENT_TABLE()

NewFile::NewFile(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                 long style) {
  Create(parent, id, caption, pos, size, style);
}

bool NewFile::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                     long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void NewFile::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, ID_NAME_LABEL, _("Filename:")), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
  name = new wxTextCtrl(this, ID_NAME, wxEmptyString, wxDefaultPosition, wxSize(250, -1));
  top->Add(name, 0, wxEXPAND | wxALL, 5);
  top->Add(new wxStaticText(this, ID_PATH_LABEL, _("Path:")), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  path = new wxTextCtrl(this, ID_PATH, wxEmptyString, wxDefaultPosition, wxSize(170, -1));
  row->Add(path, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new wxButton(this, ID_BROWSE, _("Browse")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(row, 0, wxEXPAND, 0);
  auto* buttons = qmOkCancelButtons(this);
  okButton = buttons->GetAffirmativeButton();
  okButton->Disable();
  top->Add(buttons, 0, wxEXPAND | wxALL, 5);
  SetSizer(top);
}

void NewFile::OnInitDialog(wxInitDialogEvent&) { path->ChangeValue(projectDirectory); }

void NewFile::OnTextChange(wxCommandEvent&) {
  const wxString folder = path->GetValue();
  if (folder.empty()) {
    okButton->Disable();
    return;
  }
  const wxString clean = qmNewFileCleanName(name->GetValue());
  const wxString full = qmNewFileCompleteFolder(folder) + clean;
  okButton->Enable(!clean.empty() && !wxFileName::Exists(full));
}

void NewFile::OnBrowseDir(wxCommandEvent&) {
  const wxString chosen =
      wxDirSelector("Choose a Project Location", projectDirectory, wxDD_DEFAULT_STYLE, wxDefaultPosition, nullptr);
  if (!chosen.empty()) {
    path->Clear();
    path->WriteText(chosen);
  }
  if (!name->GetValue().empty()) okButton->Enable();
}

void NewFile::OnOK(wxCommandEvent&) {
  const wxString folder = path->GetValue();
  if (!wxFileName::DirExists(folder)) {
    wxMessageDialog(this, _("Invalid path specified!"), "Error", wxOK | wxICON_ERROR).ShowModal();
    return;
  }
  if (!wxFileName::IsDirWritable(folder)) {
    wxMessageDialog(this, _("Invalid path specified!\nYou do not have write permissions."), "Error", wxOK | wxICON_ERROR)
        .ShowModal();
    return;
  }
  const wxString full = qmNewFileCompleteFolder(folder) + qmNewFileCleanName(name->GetValue());
  // Never replaces a file that is there.
  const int fd = ::open(full.fn_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd >= 0) ::close(fd);
  qmEndProjectDialog(this, wxID_OK);
}

void NewFile::OnCancel(wxCommandEvent&) { qmEndProjectDialog(this, wxID_CANCEL); }
