// The Project menu's commands that make a project and change the open one: create a project
// file and edit its settings, edit the settings, and add files, a folder or a group folder.
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <vector>

#include "dlgNewFolder.h"
#include "dlgProjectSettings.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmMain.h"
#include "qmProject.h"
#include "qmProjectPrompts.h"
#include "qmTreeCtrl.h"

namespace {
// The project's name: the file name without its last extension.
wxString ProjectNameOf(const wxString& path) {
  const wxString fileName = wxFileName(path).GetFullName();
  const int dot = fileName.Find('.', true);
  return dot == wxNOT_FOUND ? fileName : fileName.Left(dot);
}

// The project keys the add commands work on: for each selected item of the project tree, the
// group folder it is or lies in (the root's key is empty); the top level alone without a
// selection.
std::vector<wxString> FolderTargets(qmTreeCtrl* tree) {
  std::vector<wxString> keys;
  wxArrayTreeItemIds selected;
  if (tree && tree->GetRootItem().IsOk()) tree->GetSelections(selected);
  for (wxTreeItemId item : selected) {
    while (item.IsOk() && item != tree->GetRootItem() && tree->GetItemType(item) != TI_GROUP_FOLDER)
      item = tree->GetItemParent(item);
    const wxString key = item.IsOk() ? tree->GetFullPath(item) : wxString();
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  if (keys.empty()) keys.push_back(wxString());
  return keys;
}

// Edits the project's settings; returns the word-file folder the dialog ends with.
wxString EditProjectSettings(qmMain& frame, qmProject* project, const wxString& name) {
  auto* dialog = new ProjectSettings(&frame, 10608, _("Project Settings"), wxDefaultPosition, wxSize(400, 300),
                                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  dialog->SetProject(project);
  dialog->SetRootLabel(name);
  frame.ProjectParts().RebuildProjectTree(project, name);
  dialog->LoadSettings();
  dialog->ShowModal();
  const wxString wordFiles = dialog->settings.wordFileFolder;
  dialog->Destroy();
  return wordFiles;
}
}  // namespace

void qmMain::OnProjectCreate(wxCommandEvent&) {
  qmConfig* config = qmConfig::Instance();
  const wxString start = !config->defaultProjectFileDirectory.empty() && wxFileName::DirExists(config->defaultProjectFileDirectory)
                             ? config->defaultProjectFileDirectory
                             : config->projectOpenLastPath;
  wxString path;
  for (;;) {
    path = qmProjectPrompts::Current().ChooseNewProject(start);
    if (path.empty()) return;
    const wxString dir = wxFileName(path).GetPath();
    config->projectOpenLastPath = dir;
    if (wxFileName::DirExists(dir) && wxFileName::IsDirWritable(dir)) break;
    if (wxMessageBox(_("Project Cannot be created in this location\nPermission Denied. Retry?"), "Permission Denied",
                     wxYES_NO | wxICON_ERROR, this) != wxYES)
      return;
  }
  if (!path.Lower().Contains(".prj")) path += ".prj";

  project_ = qmProject::GetInstance();
  if (project_->IsOpen()) project_->CloseProject(false);
  if (!project_->CreateProject(path.wc_str(), true)) {
    ProjectParts().ShowMessage(_("Unable to open the the Project file."), _("File Read Error"), wxOK | wxICON_EXCLAMATION);
    return;
  }
  projectName_ = ProjectNameOf(path);
  if (!projectPathSource_) projectPathSource_ = [this] { return IsProjectOpen() ? project_->GetProjectFile() : wxString(); };

  const wxString wordFiles = EditProjectSettings(*this, project_, projectName_);
  ProjectParts().RebuildProjectTree(project_, projectName_);
  LoadProjectWordFiles(wordFiles);
  SetTitle(static_cast<wxView*>(nullptr));
  if (auto* manager = dynamic_cast<qmDocManager*>(GetDocManager())) manager->AddProjectFileToHistory(path);
}

void qmMain::OnProjectSettings(wxCommandEvent&) {
  if (!IsProjectOpen()) return;
  const wxString wordFiles = EditProjectSettings(*this, project_, projectName_);
  ProjectParts().RebuildProjectTree(project_, projectName_);
  LoadProjectWordFiles(wordFiles);
}

void qmMain::OnProjectAddFiles(wxCommandEvent&) {
  if (!IsProjectOpen()) return;
  wxArrayString paths;
  if (!qmProjectPrompts::Current().ChooseFiles(paths)) return;
  // The window's tree offers no selection here: the files go to the project's top level.
  for (const wxString& path : paths) project_->AddFile(nullptr, path.wc_str(), true, false, nullptr);
  ProjectParts().RebuildProjectTree(project_, projectName_);
  project_->UpdatePRJFiles();
}

void qmMain::OnProjectAddFolder(wxCommandEvent&) { AddFolder(); }

void qmMain::OnProjectAddGroupFolder(wxCommandEvent&) { AddGroupFolder(); }

void qmMain::AddFolder() {
  if (!IsProjectOpen()) return;
  auto* dialog = new NewFolder(this, 10633, _("New Folder"), wxDefaultPosition, wxSize(400, 300),
                               wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
  dialog->project = project_;
  if (dialog->ShowModal() != wxID_OK) {
    dialog->Destroy();
    return;
  }
  wxString dir = dialog->folder->GetValue();
  if (!dir.EndsWith(wxFileName::GetPathSeparator())) dir += wxFileName::GetPathSeparator();
  for (const wxString& parent : FolderTargets(GetProjectTree())) {
    project_->AddFile(parent.empty() ? nullptr : parent.wc_str(), dir.wc_str(), false, false, nullptr);
    if (dialog->filter->IsEnabled()) {
      const wxString filter = dialog->filter->GetValue();
      const wxString key = parent.empty() ? dir : parent + " - " + dir;
      project_->SetFolderFilter(key.wc_str(), filter.empty() ? L"*.*" : filter.wc_str());
    }
  }
  ProjectParts().RebuildProjectTree(project_, projectName_);
  dialog->Destroy();
}

void qmMain::AddGroupFolder() {
  if (!IsProjectOpen()) return;
  wxTextEntryDialog entry(this, _("Group Folder Name"), _("Add Group Folder"), wxEmptyString,
                          wxOK | wxCANCEL | wxCENTRE);
  if (entry.ShowModal() != wxID_OK) return;
  wxString name = entry.GetValue();
  name.Replace("-", "_");
  while (name.Contains(wxFileName::GetPathSeparator())) {
    wxMessageBox(_("The group name ") + name + _(" is invalid.\n Please enter a valid group name."),
                 _("Invalid group folder!"), wxOK | wxICON_EXCLAMATION, this);
    if (entry.ShowModal() == wxID_CANCEL) return;
    name = entry.GetValue();
    name.Replace("-", "_");
  }
  bool added = false;
  for (const wxString& parent : FolderTargets(GetProjectTree())) {
    const wxString key = parent.empty() ? name : parent + " - " + name;
    // The XML form answers 0 for a new folder; the INI form answers the folder's place in
    // "Group", 0 only for the first, so a new one there is one the count of groups grew by.
    const int groups = project_->GetFolders();
    const int result = project_->AddFolder(key.wc_str());
    if (result == 0 || (result > 0 && project_->GetFolders() > groups)) added = true;
  }
  if (added) ProjectParts().RebuildProjectTree(project_, projectName_);
}

