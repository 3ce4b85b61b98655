// The folder filter dialog, the extension groups editor and the group menu.
#include "dlgProjectFilter.h"

#include <fcntl.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/convauto.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "qmConfig.h"
#include "wxIni.h"

void qmEndProjectDialog(wxDialog* dialog, int code) {
  if (dialog->IsModal()) {
    dialog->EndModal(code);
  } else {
    dialog->SetReturnCode(code);
    dialog->Hide();
  }
}

wxString qmExtensionGroupsPath() { return qmConfig::Instance()->ConfigPath(true) + "nfgroups.lst"; }

wxString qmExtensionGroupsDefaultText() {
  return _("[C/C++ Files]\nSource Files=*.c;*.cpp;*.cxx;\nHeader Files=*.h;*.hpp;*.hxx;\n\n[Assembler Files]\nSource "
           "Files=*.asm;*.nsm;*.s;\nHeader Files=*.inc;\n");
}

bool qmExtensionGroupsCheck(wxString& path, long icon) {
  if (path.empty()) path = qmExtensionGroupsPath();
  if (wxFileName::FileExists(path)) return true;
  const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
    return true;
  }
  wxMessageBox(_("Unable to retrieve filter list"), "Quillmark", wxOK | icon, nullptr);
  return false;
}

wxMenu* qmExtensionGroupsMenu(const wxString& path, wxArrayString& patterns, bool separatorAlways) {
  wxIni ini(path.wc_str(), wxIni::openReadOnly);
  qmArray<wxString, const wxString&> names;
  ini.GetSectionNames(names);
  auto* menu = new wxMenu;
  for (int i = 0; i < names.GetSize(); ++i) {
    wxSection* section = ini.GetSection(names[i]);
    if (!section) continue;
    auto* sub = new wxMenu;
    __qmNode* position = section->GetStartPosition();
    wxString* key = nullptr;
    wxString* value = nullptr;
    while (position && section->GetNextKey(position, key, value)) {
      patterns.Add(value ? *value : wxString());
      sub->Append(kExtensionEntryFirst + static_cast<int>(patterns.size()) - 1, key ? *key : wxString());
    }
    menu->AppendSubMenu(sub, names[i]);
  }
  if (separatorAlways || names.GetSize() > 0) menu->AppendSeparator();
  menu->Append(kExtensionEditList, "Edit List...");
  menu->Append(kExtensionCancel, "Cancel");
  return menu;
}

// ---- FolderExtensions ----

wxIMPLEMENT_DYNAMIC_CLASS(FolderExtensions, qmDialog);

wxBEGIN_EVENT_TABLE(FolderExtensions, qmDialog)
  EVT_BUTTON(FolderExtensions::ID_DEFAULTS, FolderExtensions::OnDefaultList)
  EVT_BUTTON(wxID_OK, FolderExtensions::OnOK)
  EVT_BUTTON(wxID_CANCEL, FolderExtensions::OnCancel)
wxEND_EVENT_TABLE()

FolderExtensions::FolderExtensions() { path = qmExtensionGroupsPath(); }

FolderExtensions::FolderExtensions(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style) {
  path = qmExtensionGroupsPath();
  Create(parent, id, caption, pos, size, style);
  GetFileContents();
}

bool FolderExtensions::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                              const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void FolderExtensions::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  text = new wxTextCtrl(this, ID_TEXT, wxEmptyString, wxDefaultPosition, wxSize(300, 200), wxTE_MULTILINE);
  top->Add(text, 1, wxEXPAND | wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxButton(this, ID_DEFAULTS, _("Defaults")), 0, wxALL, 5);
  row->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, _("&OK"));
  ok->SetDefault();
  row->Add(ok, 0, wxALL, 5);
  row->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALL, 5);
  top->Add(row, 0, wxEXPAND, 0);
  SetSizer(top);
}

void FolderExtensions::GetFileContents() {
  wxFile file;
  if (!wxFileName::FileExists(path) || !file.Open(path, wxFile::read)) return;
  wxString contents;
  if (!file.ReadAll(&contents, wxConvAuto())) return;
  if (contents.empty()) contents = qmExtensionGroupsDefaultText();
  text->Clear();
  text->WriteText(contents);
}

void FolderExtensions::OnDefaultList(wxCommandEvent&) { GetFileContents(); }

void FolderExtensions::OnOK(wxCommandEvent& event) {
  wxFile file;
  if (file.Open(path, wxFile::write)) {
    file.Write(text->GetValue(), wxConvUTF8);
    file.Close();
  }
  event.Skip();
}

void FolderExtensions::OnCancel(wxCommandEvent& event) { event.Skip(); }

// ---- FileFilter ----

wxIMPLEMENT_DYNAMIC_CLASS(FileFilter, qmDialog);

wxBEGIN_EVENT_TABLE(FileFilter, qmDialog)
  EVT_BUTTON(FileFilter::ID_BROWSE, FileFilter::OnBrowseFilter)
  EVT_BUTTON(wxID_OK, FileFilter::OnOK)
  EVT_BUTTON(wxID_CANCEL, FileFilter::OnCancel)
  EVT_MENU(wxID_ANY, FileFilter::OnMenuCommand)
wxEND_EVENT_TABLE()

FileFilter::FileFilter(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                       long style) {
  Create(parent, id, caption, pos, size, style);
}

FileFilter::~FileFilter() { delete menu; }

bool FileFilter::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                        long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void FileFilter::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
  box->Add(new wxStaticText(box->GetStaticBox(), ID_LABEL, _("Filter")), 0, wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  filter = new wxTextCtrl(box->GetStaticBox(), ID_FILTER, wxEmptyString, wxDefaultPosition, wxSize(200, -1));
  row->Add(filter, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new wxButton(box->GetStaticBox(), ID_BROWSE, _("Browse")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  box->Add(row, 0, wxEXPAND, 0);
  top->Add(box, 1, wxEXPAND | wxALL, 5);
  top->Add(qmOkCancelButtons(this), 0, wxEXPAND | wxALL, 5);
  SetSizer(top);
}

bool FileFilter::CheckFilters() { return qmExtensionGroupsCheck(groupsPath, wxICON_WARNING); }

void FileFilter::BuildMenu(bool popup) {
  if (!CheckFilters()) return;
  delete menu;
  menu = qmExtensionGroupsMenu(groupsPath, patterns, false);
  if (popup) PopupMenu(menu);
}

void FileFilter::OnBrowseFilter(wxCommandEvent&) { BuildMenu(true); }

void FileFilter::OnMenuCommand(wxCommandEvent& event) {
  const int id = event.GetId();
  wxString chosen;
  if (id >= kExtensionEntryFirst && id - kExtensionEntryFirst < static_cast<int>(patterns.size()))
    chosen = patterns[id - kExtensionEntryFirst];
  if (id == kExtensionCancel) return;
  if (id == kExtensionEditList) {
    editor = new FolderExtensions(this, kExtensionEditList, _("New Folder  - Extension Groups"), wxDefaultPosition,
                                  wxSize(400, 300),
                                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    editor->ShowModal();
    editor->Destroy();
    editor = nullptr;
    return;
  }
  filter->Clear();
  filter->WriteText(chosen);
}
