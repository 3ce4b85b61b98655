// The new-folder dialog.
#include "dlgNewFolder.h"

#include <initializer_list>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dlgProjectFilter.h"
#include "qmProject.h"

wxIMPLEMENT_DYNAMIC_CLASS(NewFolder, qmDialog);

wxBEGIN_EVENT_TABLE(NewFolder, qmDialog)
  EVT_BUTTON(NewFolder::ID_FOLDER_BROWSE, NewFolder::OnBrowseFolder)
  EVT_BUTTON(NewFolder::ID_FILTER_BROWSE, NewFolder::OnBrowseFolderFilter)
  EVT_CHECKBOX(NewFolder::ID_LINK, NewFolder::OnLinkCheck)
  EVT_BUTTON(wxID_OK, NewFolder::OnOK)
  EVT_BUTTON(wxID_CANCEL, NewFolder::OnCancel)
  EVT_MENU(wxID_ANY, NewFolder::OnMenuCommand)
wxEND_EVENT_TABLE()

NewFolder::NewFolder(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                     long style) {
  Create(parent, id, caption, pos, size, style);
}

NewFolder::~NewFolder() { delete menu; }

bool NewFolder::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                       long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void NewFolder::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, ID_FOLDER_LABEL, _("Folder:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
  folder = new wxTextCtrl(this, ID_FOLDER, wxEmptyString, wxDefaultPosition, wxSize(250, -1));
  folderRow->Add(folder, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  folderBrowse = new wxButton(this, ID_FOLDER_BROWSE, _("Browse"));
  folderRow->Add(folderBrowse, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(folderRow, 0, wxEXPAND, 0);

  filterLabel = new wxStaticText(this, ID_FILTER_LABEL, _("Filter:"));
  top->Add(filterLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
  auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
  filter = new wxTextCtrl(this, ID_FILTER, wxEmptyString, wxDefaultPosition, wxSize(250, -1));
  filterRow->Add(filter, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  filterBrowse = new wxButton(this, ID_FILTER_BROWSE, _("Browse"));
  filterRow->Add(filterBrowse, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(filterRow, 0, wxEXPAND, 0);

  link = new wxCheckBox(this, ID_LINK, _("Link Folder to FTP/SFTP location"), wxDefaultPosition, wxSize(250, -1));
  top->Add(link, 0, wxALL, 5);
  accountLabel = new wxStaticText(this, ID_ACCOUNT_LABEL, _("FTP/SFTP Account:"));
  top->Add(accountLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
  account = new wxComboBox(this, ID_ACCOUNT, wxEmptyString, wxDefaultPosition, wxSize(330, -1), 0, nullptr,
                           wxCB_DROPDOWN);
  top->Add(account, 0, wxALL, 5);
  remoteLabel = new wxStaticText(this, ID_REMOTE_LABEL, _("Remote Path:"));
  top->Add(remoteLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
  remote = new wxTextCtrl(this, ID_REMOTE, wxEmptyString, wxDefaultPosition, wxSize(330, -1));
  top->Add(remote, 0, wxALL, 5);
  auto* recursionRow = new wxBoxSizer(wxHORIZONTAL);
  recursionLabel = new wxStaticText(this, ID_RECURSION_LABEL, _("Maximum Recursion Level:"));
  recursionRow->Add(recursionLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  recursion = new wxTextCtrl(this, ID_RECURSION, wxEmptyString);
  recursionRow->Add(recursion, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(recursionRow, 0, 0, 0);

  auto* buttons = qmOkCancelButtons(this);
  okButton = buttons->GetAffirmativeButton();
  cancelButton = buttons->GetCancelButton();
  top->Add(buttons, 0, wxEXPAND | wxALL, 5);
  SetSizer(top);

  link->SetValue(false);
  for (wxWindow* w : std::initializer_list<wxWindow*>{link, accountLabel, account, remoteLabel, remote, recursionLabel,
                                                      recursion}) {
    w->Disable();
    w->Hide();
  }
}

void NewFolder::EnableLinkControls(bool enable) {
  if (!enable) ClearLinkFields();
  for (wxWindow* w : std::initializer_list<wxWindow*>{accountLabel, account, remoteLabel, remote, recursionLabel,
                                                      recursion})
    w->Enable(enable);
}

void NewFolder::EnableControls(bool enable) { link->Enable(enable); }

void NewFolder::ClearLinkFields() {
  account->SetValue(wxEmptyString);
  remote->Clear();
  recursion->Clear();
}

bool NewFolder::CheckFilters() { return qmExtensionGroupsCheck(groupsPath, wxICON_EXCLAMATION); }

void NewFolder::WriteSettings() {
  if (project) project->UpdatePRJFiles();
}

void NewFolder::OnBrowseFolder(wxCommandEvent&) {
  const wxString chosen = wxDirSelector("Add New Folder", wxEmptyString, wxDD_DEFAULT_STYLE, wxDefaultPosition, nullptr);
  if (!chosen.empty()) folder->SetValue(chosen);
}

void NewFolder::BuildMenu(bool popup) {
  filters.clear();
  if (!CheckFilters()) return;
  delete menu;
  menu = qmExtensionGroupsMenu(groupsPath, filters, true);
  if (popup) PopupMenu(menu);
}

void NewFolder::OnBrowseFolderFilter(wxCommandEvent&) { BuildMenu(true); }

void NewFolder::OnMenuCommand(wxCommandEvent& event) {
  const int id = event.GetId();
  wxString chosen;
  if (id >= kExtensionEntryFirst && !filters.empty() && id - kExtensionEntryFirst < static_cast<int>(filters.size()))
    chosen = filters[id - kExtensionEntryFirst];
  if (id == kExtensionCancel) return;
  if (id == kExtensionEditList) {
    editor = new FolderExtensions(this, kExtensionEditList, _("New Folder  - Extension Groups"), wxDefaultPosition,
                                  wxSize(400, 300),
                                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    editor->ShowModal();
    editor->Destroy();
    editor = nullptr;
    return;
  }
  filter->Clear();
  filter->WriteText(chosen);
}

void NewFolder::OnLinkCheck(wxCommandEvent&) {
  if (link->GetValue()) {
    EnableLinkControls(true);
  } else {
    EnableLinkControls(false);
  }
}

void NewFolder::OnOK(wxCommandEvent&) {
  wxString text = folder->GetValue();
  text.Trim(true).Trim(false);
  if (!text.Contains("/")) text.Replace("-", "_");
  folder->Clear();
  folder->WriteText(text);
  if (text.empty() || !text.Contains("/")) {
    wxMessageBox(_("You must enter a valid folder Name\nEnter a valid name or press 'Cancel'\n"), "Quillmark",
                 wxOK | wxICON_EXCLAMATION, nullptr);
    return;
  }
  if (wxFileName::DirExists(text)) {
    WriteSettings();
    qmEndProjectDialog(this, wxID_OK);
    return;
  }
  wxMessageDialog(this, text + _(" is an invalid path."), _("Invalid path!"), wxOK | wxICON_EXCLAMATION).ShowModal();
}

void NewFolder::OnCancel(wxCommandEvent&) { qmEndProjectDialog(this, wxID_CANCEL); }
