// The project settings dialog.
#include "dlgProjectSettings.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <map>

#include "dlgNewFolder.h"
#include "dlgProjectFilter.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmMain.h"
#include "qmProject.h"
#include "qmProjectFile.h"
#include "qmProjectPrompts.h"
#include "qmRemoteFileText.h"

namespace {
const wxString kFolderJoint = " - ";

int StoredFlag(qmProject* project, const wchar_t* key) { return project->GetPInfo(key, false) == "1" ? 1 : 0; }

// The join of a parent folder key and a name: the name alone at the top.
wxString FolderKey(const wxString& parent, const wxString& name) {
  return parent.empty() ? name : parent + kFolderJoint + name;
}

void SortBelow(wxTreeCtrl* tree, const wxTreeItemId& node) {
  if (!tree->ItemHasChildren(node)) return;
  tree->SortChildren(node);
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(node, cookie); child.IsOk(); child = tree->GetNextChild(node, cookie))
    SortBelow(tree, child);
}
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ProjectSettings, qmDialog);

wxBEGIN_EVENT_TABLE(ProjectSettings, qmDialog)
  EVT_CLOSE(ProjectSettings::OnCloseWindow)
  EVT_TREE_SEL_CHANGED(ProjectSettings::ID_TREE, ProjectSettings::OnTreectrlSelChanged)
  EVT_BUTTON(ProjectSettings::ID_BROWSE_PROJDIR, ProjectSettings::OnBrowseProjDir)
  EVT_BUTTON(ProjectSettings::ID_OPEN, ProjectSettings::OnOpen)
  EVT_BUTTON(ProjectSettings::ID_ADD_FOLDER, ProjectSettings::OnAddFolder)
  EVT_BUTTON(ProjectSettings::ID_ADD_GROUP_FOLDER, ProjectSettings::OnAddGroupFolder)
  EVT_BUTTON(ProjectSettings::ID_ADD_FILES, ProjectSettings::OnFileAdd)
  EVT_BUTTON(ProjectSettings::ID_ACTIVE_FILE, ProjectSettings::OnActiveFile)
  EVT_BUTTON(ProjectSettings::ID_ALL_OPEN_FILES, ProjectSettings::OnAddAllOpenFiles)
  EVT_BUTTON(ProjectSettings::ID_REMOVE, ProjectSettings::OnRemove)
  EVT_BUTTON(ProjectSettings::ID_FILTER, ProjectSettings::OnFilter)
  EVT_BUTTON(ProjectSettings::ID_REFRESH, ProjectSettings::OnRefresh)
  EVT_BUTTON(ProjectSettings::ID_BROWSE_WORDFILE, ProjectSettings::OnBrowseWordFile)
  EVT_CHECKBOX(ProjectSettings::ID_CTAGS_SUPPORT, ProjectSettings::OnCTagsSupport)
  EVT_BUTTON(ProjectSettings::ID_BROWSE_CTAGS, ProjectSettings::OnBrowseCTagsFile)
  EVT_CHECKBOX(ProjectSettings::ID_CREATE_CTAG, ProjectSettings::OnCreateCtag)
  EVT_CHECKBOX(ProjectSettings::ID_INCLUDE_SUBFOLDERS, ProjectSettings::OnIncludeSubFolders)
  EVT_BUTTON(wxID_OK, ProjectSettings::OnCloseButtonClick)
  EVT_BUTTON(wxID_HELP, ProjectSettings::OnHelpClick)
wxEND_EVENT_TABLE()

ProjectSettings::ProjectSettings(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

bool ProjectSettings::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void ProjectSettings::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* book = new wxNotebook(this, wxID_ANY);

  // Files/Folders
  auto* files = new wxPanel(book, wxID_ANY);
  auto* filesRow = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(new wxStaticText(files, wxID_STATIC, _("Project Directory:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  projectDir = new wxTextCtrl(files, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(250, -1), wxTE_READONLY);
  left->Add(projectDir, 0, wxEXPAND | wxALL, 5);
  tree = new wxTreeCtrl(files, ID_TREE, wxDefaultPosition, wxSize(250, 310),
                        wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN);
  left->Add(tree, 1, wxEXPAND | wxALL, 5);
  filesRow->Add(left, 1, wxEXPAND, 0);

  auto* buttons = new wxBoxSizer(wxVERTICAL);
  auto addButton = [&](int id, const wxString& caption) {
    auto* button = new wxButton(files, id, caption);
    buttons->Add(button, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    return button;
  };
  browseProjDir = addButton(ID_BROWSE_PROJDIR, _("Browse"));
  openButton = addButton(ID_OPEN, _("Open"));
  addFolder = addButton(ID_ADD_FOLDER, _("Add Folder"));
  addGroupFolder = addButton(ID_ADD_GROUP_FOLDER, _("Add Group Folder"));
  addFiles = addButton(ID_ADD_FILES, _("Add Files..."));
  activeFile = addButton(ID_ACTIVE_FILE, _("+Active File"));
  allOpenFiles = addButton(ID_ALL_OPEN_FILES, _("+All Open Files"));
  removeButton = addButton(ID_REMOVE, _("Remove"));
  buttons->AddStretchSpacer();
  filterButton = addButton(ID_FILTER, _("Filter"));
  refresh = addButton(ID_REFRESH, _("Refresh"));
  buttons->AddSpacer(5);
  openButton->Disable();
  removeButton->Disable();
  filterButton->Disable();
  filesRow->Add(buttons, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
  files->SetSizer(filesRow);
  book->AddPage(files, _("Files/Folders"));

  // Settings
  auto* page = new wxPanel(book, wxID_ANY);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(page, wxID_STATIC, _("Full path to folder containing wordfiles:")), 0,
              wxLEFT | wxRIGHT | wxTOP, 5);
  auto* wordRow = new wxBoxSizer(wxHORIZONTAL);
  wordFileFolder = new wxTextCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(270, -1));
  wordRow->Add(wordFileFolder, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  browseWordFile = new wxButton(page, ID_BROWSE_WORDFILE, _("Browse"));
  wordRow->Add(browseWordFile, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  column->Add(wordRow, 0, wxEXPAND, 0);
  ctagsSupport = new wxCheckBox(page, ID_CTAGS_SUPPORT, _("Legacy Ctags Support"));
  ctagsSupport->SetValue(false);
  ctagsSupport->Hide();
  ctagsSupport->Disable();
  column->Add(ctagsSupport, 0, wxALL, 5);

  auto* tagBox = new wxStaticBoxSizer(wxVERTICAL, page, wxEmptyString);
  tagBox->Add(new wxStaticText(tagBox->GetStaticBox(), wxID_STATIC, _("Ctags File:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  auto* tagRow = new wxBoxSizer(wxHORIZONTAL);
  tagFile = new wxTextCtrl(tagBox->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(240, -1));
  tagRow->Add(tagFile, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  browseTagFile = new wxButton(tagBox->GetStaticBox(), ID_BROWSE_CTAGS, _("Browse"));
  tagRow->Add(browseTagFile, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  tagBox->Add(tagRow, 0, wxEXPAND, 0);
  createCtag = new wxCheckBox(tagBox->GetStaticBox(), ID_CREATE_CTAG, _("Create Ctag on project load"),
                              wxDefaultPosition, wxSize(300, -1));
  createCtag->SetValue(false);
  tagBox->Add(createCtag, 0, wxALL, 5);
  column->Add(tagBox, 0, wxEXPAND | wxALL, 5);

  auto* folderBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Folder Options"));
  auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
  filterRow->Add(new wxStaticText(folderBox->GetStaticBox(), wxID_STATIC, _("Filter: ")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
  projectFilter = new wxTextCtrl(folderBox->GetStaticBox(), wxID_ANY, wxEmptyString);
  filterRow->Add(projectFilter, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  folderBox->Add(filterRow, 0, wxEXPAND, 0);
  includeSubFolders = new wxCheckBox(folderBox->GetStaticBox(), ID_INCLUDE_SUBFOLDERS, _("Include subdirectories"));
  includeSubFolders->SetValue(false);
  folderBox->Add(includeSubFolders, 0, wxALL, 5);
  column->Add(folderBox, 0, wxEXPAND | wxALL, 5);
  page->SetSizer(column);
  book->AddPage(page, _("Settings"));

  top->Add(book, 1, wxEXPAND | wxALL, 5);
  auto* row = new wxStdDialogButtonSizer;
  auto* close = new wxButton(this, wxID_OK, _("Close"));
  close->SetDefault();
  row->AddButton(close);
  row->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  row->Realize();
  top->Add(row, 0, wxEXPAND | wxALL, 5);
  SetSizer(top);

  // Project folders 0, files 2, the root 9, directory folders 10.
  auto* images = new wxImageList(16, 16, true);
  const wxSize size(16, 16);
  const wxBitmap folder = wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, size);
  const wxBitmap file = wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, size);
  const wxBitmap root = wxArtProvider::GetBitmap(wxART_HARDDISK, wxART_OTHER, size);
  const wxBitmap directory = wxArtProvider::GetBitmap(wxART_FOLDER_OPEN, wxART_OTHER, size);
  for (int i = 0; i <= 10; ++i)
    images->Add(i == 0 ? folder : i == 9 ? root : i == 10 ? directory : file);
  tree->AssignImageList(images);
}

void ProjectSettings::LoadSettings() {
  if (!project) return;
  settings.projectDirectory = project->GetPInfo(L"Project Directory", false);
  settings.createTagFile = StoredFlag(project, L"Create Tagfile");
  settings.includeSubDirectories = StoredFlag(project, L"Include Sub Directories");
  settings.ctagsSupport = StoredFlag(project, L"CTags Support");
  settings.tagFile = project->GetPInfo(L"Project Tagfile", false);
  settings.wordFileFolder = project->GetPInfo(L"Project Wordfile", false);
  settings.filter = project->GetPInfo(L"Filter", false);
  UpdateDisplay();
}

void ProjectSettings::UpdateDisplay() {
  createCtag->SetValue(settings.createTagFile == 1);
  ctagsSupport->SetValue(settings.ctagsSupport == 1);
  if (settings.ctagsSupport) {
    settings.ctagsSupport = 1;
    tagFile->Enable();
    browseTagFile->Enable();
    createCtag->Enable();
  }
  includeSubFolders->SetValue(settings.includeSubDirectories == 1);
  tagFile->ChangeValue(settings.tagFile);
  projectFilter->Clear();
  projectFilter->ChangeValue(settings.filter);
  wordFileFolder->ChangeValue(settings.wordFileFolder);
  projectDir->ChangeValue(settings.projectDirectory);
  UpdateTree();
}

void ProjectSettings::WriteSettings() {
  if (!project) return;
  auto flag = [](int value) { return value ? L"1" : L"0"; };
  project->SetPInfo(L"Create Tagfile", flag(settings.createTagFile), false);
  project->SetPInfo(L"Include Sub Directories", flag(settings.includeSubDirectories), false);
  settings.tagFile = tagFile->GetValue();
  project->SetPInfo(L"Project Tagfile", settings.tagFile.wc_str(), false);
  settings.wordFileFolder = wordFileFolder->GetValue();
  project->SetPInfo(L"Project Wordfile", settings.wordFileFolder.wc_str(), false);
  settings.filter = projectFilter->GetValue();
  project->SetPInfo(L"CTags Support", flag(settings.ctagsSupport), false);
  project->SetPInfo(L"Filter", settings.filter.wc_str(), false);
  project->SetPInfo(L"Project Directory", settings.projectDirectory.wc_str(), false);
}

void ProjectSettings::EnableCTagCtrls(bool enable) {
  settings.ctagsSupport = enable ? 1 : 0;
  tagFile->Enable(enable);
  browseTagFile->Enable(enable);
  createCtag->Enable(enable);
}

void ProjectSettings::UpdateTree() {
  tree->DeleteAllItems();
  const wxTreeItemId root = tree->AddRoot(rootLabel, 9, 9, new qmProjectNodeData(kProjectNodeRoot, wxString()));
  if (!project || !project->IsOpen()) return;
  std::map<wxString, wxTreeItemId> folders;
  folders[wxString()] = root;
  qmArray<wxString, const wxString&> keys;
  project->GetFolders(keys, nullptr);
  // The project file names nested folders with its own joint.
  const wxString joint = project->GetSharedFile() ? project->GetSharedFile()->GetFolderSecSep() : kFolderJoint;
  std::vector<wxString> all{wxString()};
  for (int i = 0; i < keys.GetSize(); ++i) {
    // A nested key names its enclosing folders first.
    wxString rest = keys[i], prefix;
    wxTreeItemId parent = root;
    while (!rest.empty()) {
      const int at = rest.Find(joint);
      const wxString part = at == wxNOT_FOUND ? rest : rest.Left(at);
      rest = at == wxNOT_FOUND ? wxString() : rest.Mid(at + joint.length());
      prefix = prefix.empty() ? part : prefix + joint + part;
      auto found = folders.find(prefix);
      if (found == folders.end()) {
        parent = tree->AppendItem(parent, part, 0, 0, new qmProjectNodeData(kProjectNodeFolder, prefix));
        folders[prefix] = parent;
        all.push_back(prefix);
      } else {
        parent = found->second;
      }
    }
  }
  for (const wxString& key : all) {
    qmArray<wxString, const wxString&> entries;
    project->GetFiles(key.empty() ? nullptr : key.wc_str(), entries, false);
    for (int k = 0; k < entries.GetSize(); ++k) {
      const wxString& entry = entries[k];
      if (qmProject::IsDynFolder(entry)) {
        tree->AppendItem(folders[key], entry, 10, 10,
                         new qmProjectNodeData(kProjectNodeDirectory, FolderKey(key, entry), key, entry));
        continue;
      }
      const bool remote = qmNamesRemoteFile(entry);
      const wxString full = remote ? entry : project->GetFullPath(entry.wc_str());
      tree->AppendItem(folders[key], wxFileName(full).GetFullName(), 2, 2,
                       new qmProjectNodeData(remote ? kProjectNodeRemote : kProjectNodeFile, full, key, entry));
    }
  }
  SortBelow(tree, root);
  tree->Expand(root);
}

wxString ProjectSettings::GetFullPath(const wxTreeItemId& node) const {
  if (!node.IsOk()) return wxString();
  auto* data = dynamic_cast<qmProjectNodeData*>(tree->GetItemData(node));
  return data ? data->path : wxString();
}

int ProjectSettings::NodeKind(const wxTreeItemId& node) const {
  if (!node.IsOk()) return 0;
  auto* data = dynamic_cast<qmProjectNodeData*>(tree->GetItemData(node));
  return data ? data->kind : 0;
}

wxTreeItemId ProjectSettings::Selected() const { return tree->GetSelection(); }

wxTreeItemId ProjectSettings::FolderNodeOf(wxTreeItemId node) const {
  while (node.IsOk() && NodeKind(node) != kProjectNodeFolder && NodeKind(node) != kProjectNodeRoot)
    node = tree->GetItemParent(node);
  return node.IsOk() ? node : tree->GetRootItem();
}

void ProjectSettings::OnTreectrlSelChanged(wxTreeEvent&) {
  const wxTreeItemId node = Selected();
  if (!node.IsOk()) return;
  const int kind = NodeKind(node);
  int add = -1;  // -1 leaves the add buttons as they are
  bool open = false, filter = false;
  wxString remove = _("Remove");
  bool removeOn = true;
  switch (kind) {
    case kProjectNodeRoot: add = 1, removeOn = false; break;
    case kProjectNodeFolder: add = 1; break;
    case kProjectNodeFile: add = 0, open = true; break;
    case kProjectNodeDirSub: add = 0, remove = _("Delete"); break;
    case kProjectNodeDirFile: add = 0, open = true, remove = _("Delete"); break;
    case kProjectNodeDirectory: add = 0, filter = true; break;
    default: break;
  }
  if (add >= 0)
    for (wxButton* button : {addFolder, addGroupFolder, addFiles, activeFile, allOpenFiles}) button->Enable(add == 1);
  openButton->Enable(open);
  removeButton->SetLabel(remove);
  removeButton->Enable(removeOn);
  filterButton->Enable(filter);
}

void ProjectSettings::OnBrowseProjDir(wxCommandEvent&) {
  const wxString chosen = wxDirSelector("Choose a Project Location", wxEmptyString, wxDD_DEFAULT_STYLE,
                                        wxDefaultPosition, nullptr);
  if (chosen.empty()) return;
  projectDir->ChangeValue(chosen);
  settings.projectDirectory = chosen;
}

void ProjectSettings::OnOpen(wxCommandEvent&) {
  const wxTreeItemId node = Selected();
  const int kind = NodeKind(node);
  if (kind != kProjectNodeFile && kind != kProjectNodeDirFile) return;
  const wxString path = GetFullPath(node);
  if (!wxFileName::FileExists(path)) {
    wxMessageBox(_("File Not Found!"), "Quillmark", wxOK | wxICON_EXCLAMATION, nullptr);
    return;
  }
  qmMain* main = qmWin();
  if (auto* manager = main ? dynamic_cast<qmDocManager*>(main->GetDocManager()) : nullptr)
    manager->CreateDocument(path, qmDocManager::kSilent);
}

void ProjectSettings::OnAddFolder(wxCommandEvent&) {
  auto* dialog = new NewFolder(this, 10633, _("New Folder"), wxDefaultPosition, wxSize(400, 300),
                               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  dialog->project = project;
  if (dialog->ShowModal() != wxID_OK || !project) {
    dialog->Destroy();
    return;
  }
  wxString dir = dialog->folder->GetValue();
  if (!dir.EndsWith(wxFileName::GetPathSeparator())) dir += wxFileName::GetPathSeparator();
  const wxString parent = GetFullPath(Selected());
  project->AddFile(parent.empty() ? nullptr : parent.wc_str(), dir.wc_str(), false, false, nullptr);
  if (dialog->filter->IsEnabled()) {
    const wxString text = dialog->filter->GetValue();
    project->SetFolderFilter(FolderKey(parent, dir).wc_str(), text.empty() ? L"*.*" : text.wc_str());
  }
  UpdateTree();
  dialog->Destroy();
}

void ProjectSettings::OnAddGroupFolder(wxCommandEvent&) {
  if (!project) return;
  wxTextEntryDialog entry(this, _("Group Folder Name"), _("Add Group Folder"), wxEmptyString,
                          wxOK | wxCANCEL | wxCENTRE);
  if (entry.ShowModal() != wxID_OK) return;
  wxString name = entry.GetValue();
  while (name.Contains(wxFileName::GetPathSeparator())) {
    wxMessageBox(_("The group name ") + name + _(" is invalid.\n Please enter a valid group name."),
                 _("Invalid group folder!"), wxOK | wxICON_WARNING, qmWin());
    if (entry.ShowModal() == wxID_CANCEL) return;
    name = entry.GetValue();
  }
  const wxString parent = GetFullPath(Selected());
  project->AddFolder(FolderKey(parent, name).wc_str());
  UpdateTree();
}

void ProjectSettings::OnFileAdd(wxCommandEvent&) {
  if (!project) return;
  wxArrayString paths;
  if (!qmProjectPrompts::Current().ChooseFiles(paths)) return;
  const wxString folder = GetFullPath(Selected());
  for (const wxString& path : paths)
    project->AddFile(folder.empty() ? nullptr : folder.wc_str(), path.wc_str(), true, false, nullptr);
  project->UpdatePRJFiles();
  UpdateTree();
}

void ProjectSettings::AddOpenDocuments(bool activeOnly) {
  if (!project) return;
  qmMain* main = qmWin();
  wxDocManager* manager = main ? main->GetDocManager() : nullptr;
  const wxTreeItemId node = Selected().IsOk() ? Selected() : tree->GetRootItem();
  const wxString folder = GetFullPath(FolderNodeOf(node));
  std::vector<wxString> paths;
  if (manager && activeOnly) {
    if (wxDocument* doc = manager->GetCurrentDocument()) paths.push_back(doc->GetFilename());
  } else if (manager) {
    for (wxDocument* doc : manager->GetDocumentsVector()) paths.push_back(doc->GetFilename());
  }
  for (const wxString& path : paths)
    if (!path.empty()) project->AddFile(folder.empty() ? nullptr : folder.wc_str(), path.wc_str(), true, false, nullptr);
  project->UpdatePRJFiles();
  UpdateTree();
}

void ProjectSettings::OnActiveFile(wxCommandEvent&) { AddOpenDocuments(true); }

void ProjectSettings::OnAddAllOpenFiles(wxCommandEvent&) { AddOpenDocuments(false); }

void ProjectSettings::OnRemove(wxCommandEvent&) {
  const wxTreeItemId node = Selected();
  auto* data = node.IsOk() ? dynamic_cast<qmProjectNodeData*>(tree->GetItemData(node)) : nullptr;
  if (!project || !data || data->kind == kProjectNodeRoot) return;
  if (data->kind == kProjectNodeFolder)
    project->RemoveFolder(data->path.wc_str(), true);
  else
    project->RemoveFile(data->folder.empty() ? nullptr : data->folder.wc_str(), data->entry.wc_str());
  tree->Delete(node);
  project->UpdatePRJFiles();
}

void ProjectSettings::OnFilter(wxCommandEvent&) {
  const wxTreeItemId node = Selected();
  const int kind = NodeKind(node);
  if (!project || (kind != kProjectNodeFolder && kind != kProjectNodeDirectory)) return;
  filterDialog = new FileFilter(this, 10660, _("File Filter"), wxDefaultPosition, wxSize(400, 300),
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  const wxString key = GetFullPath(node);
  filterDialog->filter->Clear();
  filterDialog->filter->WriteText(project->GetFolderFilter(key.wc_str()));
  if (filterDialog->ShowModal() == wxID_OK) {
    wxString text = filterDialog->filter->GetValue();
    text.Trim(true).Trim(false);
    if (text.empty()) text = "*.*";
    if (!key.empty()) project->SetFolderFilter(key.wc_str(), text.wc_str());
    UpdateTree();
    project->UpdatePRJFiles();
  }
  filterDialog->Destroy();
  filterDialog = nullptr;
}

void ProjectSettings::OnRefresh(wxCommandEvent&) { UpdateTree(); }

void ProjectSettings::OnBrowseWordFile(wxCommandEvent&) {
  const wxString chosen = wxDirSelector(wxDirSelectorPromptStr, qmConfig::Instance()->ConfigPath(true),
                                        wxDD_DEFAULT_STYLE, wxDefaultPosition, nullptr);
  wordFileFolder->ChangeValue(chosen);
  settings.wordFileFolder = chosen;
}

void ProjectSettings::OnCTagsSupport(wxCommandEvent&) { EnableCTagCtrls(ctagsSupport->GetValue()); }

void ProjectSettings::OnBrowseCTagsFile(wxCommandEvent&) {
  const wxString chosen = wxFileSelectorEx(_("Open"), wxEmptyString, wxEmptyString, nullptr, "TagFiles|*", 0, nullptr);
  if (chosen.empty()) return;
  tagFile->ChangeValue(chosen);
  settings.tagFile = chosen;
}

void ProjectSettings::OnCreateCtag(wxCommandEvent&) { settings.createTagFile = createCtag->GetValue() ? 1 : 0; }

void ProjectSettings::OnIncludeSubFolders(wxCommandEvent&) {
  settings.includeSubDirectories = includeSubFolders->GetValue() ? 1 : 0;
}

void ProjectSettings::Finish() {
  WriteSettings();
  if (project) project->UpdatePRJFiles();
  qmEndProjectDialog(this, 0);
}

void ProjectSettings::OnCloseButtonClick(wxCommandEvent&) { Finish(); }

void ProjectSettings::OnCloseWindow(wxCloseEvent&) { Finish(); }

void ProjectSettings::OnHelpClick(wxCommandEvent& event) {
  if (qmMain* main = qmWin()) main->DisplayHelpTopicModal("Project Settings", this);
  event.Skip();
}
