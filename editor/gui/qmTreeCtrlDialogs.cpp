// The project tree's commands that show the project dialogs: a new file, files chosen on disk,
// a folder's filter, the list of the project's files and the project settings, each at the
// right-clicked item.
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "dlgNewFile.h"
#include "dlgOpenFilesProj.h"
#include "dlgProjectFilter.h"
#include "dlgProjectSettings.h"
#include "qmMain.h"
#include "qmProject.h"
#include "qmProjectPrompts.h"
#include "qmTraverser.h"
#include "qmTreeCtrl.h"

// Runs the project tree's dialog commands, giving up at once when no project is loaded. The adding
// and filtering commands read the user's choice after the dialog or chooser returns, pass it to
// m_project, then bring the tree into step by appending items or by Rebuild. Listing the project's
// files only reads the project: each stored directory goes through CollectDirectory, which relies
// on m_includeSubDirs and m_filterDotFiles having been set just before.
void qmTreeCtrl::AddNewFile(const wxTreeItemId& clicked) {
  if (!m_project || !clicked.IsOk()) return;
  auto* dialog = new NewFile(this, 10652, _("New File"), wxDefaultPosition, wxSize(400, 300),
                             wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  dialog->SetProjDirectory(m_project->GetProjectDirectory());
  // The key is looked up in m_itemPathMap, not worked out here, so it must have been recorded
  // before this command runs. The new file's item is given the same key below.
  const wxString folder = m_itemPathMap[clicked];
  if (dialog->ShowModal() == wxID_OK) {
    wxString dir = dialog->path->GetValue();
    // Adds a separator only where one is needed: "/p/src" and "a.c" give "/p/src/a.c", as does
    // "/p/src/". An empty directory stays empty, so the path is then the bare name.
    if (!dir.empty() && dir.Last() != wxFileName::GetPathSeparator() && dir.Last() != '/')
      dir += wxFileName::GetPathSeparator();
    const wxString name = dialog->name->GetValue();
    const wxString path = dir + name;
    m_project->AddFile(folder.wc_str(), path.wc_str(), true, false, nullptr);
    const wxTreeItemId item = AppendItem(clicked, name, 2, -1, TI_FILE, nullptr);
    m_itemPathMap[item] = folder;
    m_curItemData = GetData(item);
    if (m_curItemData) {
      m_curItemData->SetRelativePath(m_project->GetRelativeFilePath(path, false));
      m_curItemData->SetFullPath(path);
    }
  }
  dialog->Destroy();
}

// A cancelled chooser leaves tree and project unchanged. Each chosen path is added both as a child
// of the clicked item and as a project entry under that item's key.
void qmTreeCtrl::AddFilesToProject(const wxTreeItemId& clicked) {
  if (!m_project || !clicked.IsOk()) return;
  wxArrayString paths;
  if (!qmProjectPrompts::Current().ChooseFiles(paths)) return;
  const wxString folder = GetFullPath(clicked);
  for (const wxString& path : paths) {
    const wxTreeItemId item = AppendItem(clicked, path, 2, -1, TI_FILE, nullptr);
    m_project->AddFile(folder.wc_str(), path.wc_str(), true, false, nullptr);
    m_curItemData = GetData(item);
    if (m_curItemData) {
      m_curItemData->SetRelativePath(GetRelativePath(path));
      m_curItemData->SetFullPath(path);
    }
  }
  paths.clear();
  m_project->UpdatePRJFiles();
}

void qmTreeCtrl::FilterFolder(const wxTreeItemId& clicked, const wxString& rootText) {
  if (!m_project || !clicked.IsOk()) return;
  const wxString key = m_itemPathMap[clicked];
  m_filterDlg = new FileFilter(this, 10660, _("File Filter"), wxDefaultPosition, wxSize(400, 300),
                               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  m_filterDlg->filter->Clear();
  m_filterDlg->filter->ChangeValue(m_project->GetFolderFilter(key.wc_str()));
  if (m_filterDlg->ShowModal() == wxID_OK) {
    const wxString text = m_filterDlg->filter->GetValue();
    // An empty filter is stored as "*.*", because look-ups take an empty filter to mean that none
    // is set and go on to a parent folder.
    m_project->SetFolderFilter(key.wc_str(), text.empty() ? L"*.*" : text.wc_str());
    // The filter must be stored before this, since listing a folder reads it back from the
    // project.
    Rebuild(rootText);
    m_project->UpdatePRJFiles();
  }
  m_filterDlg->Destroy();
  m_filterDlg = nullptr;
}

// Appends the files found under one stored directory to the list. The key is taken by value
// because the search for a filter cuts it down.
void qmTreeCtrl::CollectDirectory(const wxString& dir, wxString key, wxArrayString& list) {
  wxString filter;
  if (m_includeSubDirs && !key.empty()) {
    // Each pass drops the part after the last dash, then asks for that folder's filter:
    // "Src-Lib-inc/" asks "Src-Lib", then "Src", then the empty key, which ends the loop.
    do {
      const int dash = key.Find('-', true);
      key = dash == wxNOT_FOUND ? wxString() : key.Left(dash);
      key.Trim(true).Trim(false);
      filter = m_project->GetFolderFilter(key.wc_str());
    } while (filter.empty() && !key.empty());
  }
  // The project-wide filter applies when no folder supplied one, or when sub-directories are off
  // and the walk was not made.
  if (filter.empty()) filter = m_project->GetPInfo(L"Filter", false);
  const wxString full = m_project->GetFullPath(dir.wc_str());
  wxDir listing(full);
  if (!listing.IsOpened()) return;
  qmTraverser traverser(list, m_filterDotFiles, filter, m_includeSubDirs);
  listing.Traverse(traverser, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
}

void qmTreeCtrl::ListProjectFiles() {
  if (!m_project) return;
  m_openFilesDlg = new OpenFilesProj(this, 10671, _("Open File(s) in Project"), wxDefaultPosition, wxSize(400, 300),
                                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  wxArrayString list;
  qmArray<wxString, const wxString&> folders;
  m_project->GetFolders(folders, nullptr);
  // Read once before the walk, because CollectDirectory takes both settings from the members.
  m_includeSubDirs = m_project->GetPInfo(L"Include Sub Directories", false) == "1";
  m_filterDotFiles = m_project->GetPInfo(L"Filter Dot Files", false) == "1";
  // A folder's own entries: plain files as stored, directories by the files they hold.
  auto visit = [&](const wxString& folder) {
    qmArray<wxString, const wxString&> entries;
    m_project->GetFiles(folder.wc_str(), entries, false);
    for (int i = 0; i < entries.GetSize(); ++i) {
      const wxString entry = entries[i];
      // With "/" as separator, "a.c" and "src/a.c" are listed as they stand, while "src/" has no
      // file name after its last separator and is replaced by the files inside it.
      if (!entry.Contains(wxFileName::GetPathSeparator()))
        list.Add(entry);
      else if (wxFileName(entry).GetFullName().empty())
        CollectDirectory(entry, folder.empty() ? entry : folder + "-" + entry, list);
      else
        list.Add(entry);
    }
  };
  for (int i = 0; i < folders.GetSize(); ++i) visit(folders[i]);
  visit(wxString());
  for (size_t row = 0; row < list.size(); ++row) {
    m_openFilesDlg->FillRow(static_cast<int>(row), m_project->GetFullPath(list[row].wc_str()));
    m_openFilesDlg->grid->AppendRows(1);
  }
  // The grid shows full paths while this keeps the stored ones, in the same order, so row i
  // belongs to files[i].
  m_openFilesDlg->files = list;
  m_openFilesDlg->ShowModal();
  m_openFilesDlg->Destroy();
  m_openFilesDlg = nullptr;
}

void qmTreeCtrl::EditProjectSettings() {
  if (!m_project) return;
  wxWindow* parent = qmWin();
  if (!parent) parent = wxGetTopLevelParent(this);
  auto* dialog = new ProjectSettings(parent, 10608, _("Project Settings"), wxDefaultPosition, wxSize(400, 300),
                                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  const wxString file = wxFileName(m_project->GetProjectFile()).GetFullName();
  // Only the last extension is cut: "app.main.prj" becomes "app.main", and a name without a dot is
  // kept whole.
  const int dot = file.Find('.', true);
  const wxString name = dot == wxNOT_FOUND ? file : file.Left(dot);
  dialog->SetProject(m_project);
  dialog->SetRootLabel(name);
  dialog->LoadSettings();
  dialog->SetRootLabel(name);
  dialog->ShowModal();
  // The tree is rebuilt however the dialog was closed. The dialog is destroyed last, because its
  // settings are still read on the next line.
  Rebuild(name);
  if (qmMain* main = qmWin()) main->LoadProjectWordFiles(dialog->settings.wordFileFolder);
  dialog->Destroy();
}
