// The document manager: opening paths into documents, finding open documents again, the open
// dialogs, names of new documents and the recent-file histories.
#include "qmDocManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/hashmap.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "FileFilters.h"
#include "FileUtilities.h"
#include "FirstDraw.h"
#include "korFileIO.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmDocumentView.h"
#include "qmLangSyntax.h"
#include "qmWordFileFolders.h"

wxIMPLEMENT_DYNAMIC_CLASS(qmRemotePlaceholderDoc, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(qmDocManager, wxDocManager);

wxBEGIN_EVENT_TABLE(qmDocManager, wxDocManager)
  EVT_MENU(wxID_OPEN, qmDocManager::OnFileOpen)
  EVT_MENU(wxID_CLOSE, qmDocManager::OnFileClose)
  EVT_UPDATE_UI(wxID_CLOSE, qmDocManager::OnUpdateFileClose)
  EVT_UPDATE_UI(wxID_SAVEAS, qmDocManager::OnUpdateSaveAs)
  EVT_UPDATE_UI(wxID_REVERT, qmDocManager::OnUpdateRevertToSaved)
wxEND_EVENT_TABLE()

const wchar_t* const qmDocManager::kUnknownFormat = L"Sorry, the format for this file is unknown";
const wchar_t* const qmDocManager::kCouldNotOpen = L"Sorry, could not open this file";

namespace {

qmOpenDialogs* g_openDialogs = nullptr;

// Menu ids of the two histories' entries.
constexpr int kProjectHistoryBase = 31062;
constexpr int kRemoteHistoryBase = 31366;
constexpr size_t kHistorySize = 9;

// The file a path names, by device and inode; false when it cannot be looked at.
bool FileIdentity(const wxString& path, dev_t& device, ino_t& inode) {
  if (path.empty()) return false;
  struct stat st {};
  if (::stat(kor::PathBytes(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  device = st.st_dev;
  inode = st.st_ino;
  return true;
}

}  // namespace

// What FileIdentity answered for each name while a KnownFilesScope stands.
class qmKnownFiles {
 public:
  bool Identity(const wxString& path, dev_t& device, ino_t& inode) {
    auto found = files_.find(path);
    if (found == files_.end()) {
      File file;
      file.known = FileIdentity(path, file.device, file.inode);
      found = files_.emplace(path, file).first;
    }
    device = found->second.device;
    inode = found->second.inode;
    return found->second.known;
  }
  // The names and files of the open documents, each noted when it opened (those open before
  // the scope when it began). A path that is none of the names and names none of the files is
  // open in no document: a reopen of many files need not hold each against all the documents
  // opened before it. A document noted may have closed since; a path it names is held against
  // the documents there are.
  void Note(const wxString& name) {
    names_.insert(name);
    dev_t device = 0;
    ino_t inode = 0;
    if (Identity(name, device, inode)) opened_.insert({device, inode});
  }
  bool MayBeOpen(const wxString& path) {
    if (names_.count(path)) return true;
    dev_t device = 0;
    ino_t inode = 0;
    return Identity(path, device, inode) && opened_.count({device, inode});
  }

 private:
  struct File {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
  };
  std::unordered_map<wxString, File, wxStringHash, wxStringEqual> files_;
  std::unordered_set<wxString, wxStringHash, wxStringEqual> names_;
  std::set<std::pair<dev_t, ino_t>> opened_;
};

namespace {

// A path held against the names of the open documents. The file it names is looked at once,
// when first needed, not once per document: reopening 500 files looked at them 250,000 times.
// With `known` the files of the documents' names are remembered between paths too.
class SameFileAs {
 public:
  SameFileAs(const wxString& path, qmKnownFiles* known) : path_(path), known_(known) {}
  // Whether `name` names the path's file: the same text, or the same file on disk.
  bool Names(const wxString& name) {
    if (path_ == name) return true;
    if (!looked_) {
      looked_ = true;
      found_ = Identity(path_, device_, inode_);
    }
    dev_t device = 0;
    ino_t inode = 0;
    return found_ && Identity(name, device, inode) && device == device_ && inode == inode_;
  }

 private:
  bool Identity(const wxString& path, dev_t& device, ino_t& inode) {
    return known_ ? known_->Identity(path, device, inode) : FileIdentity(path, device, inode);
  }

  const wxString& path_;
  qmKnownFiles* known_;
  bool looked_ = false;
  bool found_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

wxString FolderOf(const wxString& path) { return wxFileName(path).GetPath(wxPATH_GET_VOLUME); }

void RemoveAllMenus(wxFileHistory* history) {
  if (!history) return;
  std::vector<wxMenu*> menus;
  for (wxList::compatibility_iterator node = history->GetMenus().GetFirst(); node; node = node->GetNext())
    menus.push_back(static_cast<wxMenu*>(node->GetData()));
  for (wxMenu* menu : menus) history->RemoveMenu(menu);
}

}  // namespace

// ---- the file dialogs ----

wxString qmOpenDialogs::FileSelectorEx(const wxString& title, const wxString& folder, const wxString& name,
                                       int* filterIndex, const wxString& filters, int style, wxWindow* parent,
                                       qmFileOptions*) {
  wxFileDialog dialog(parent, title, folder, name, filters, style == 1 ? wxFD_OPEN : wxFD_SAVE);
  if (filterIndex && *filterIndex >= 0) dialog.SetFilterIndex(*filterIndex);
  if (dialog.ShowModal() != wxID_OK) return wxString();
  if (filterIndex) *filterIndex = dialog.GetFilterIndex();
  return dialog.GetPath();
}

wxArrayString qmOpenDialogs::FileSelectorExMultiple(const wxString& title, const wxString& folder,
                                                    const wxString& name, int* filterIndex, const wxString& filters,
                                                    int, wxWindow* parent, qmFileOptions*) {
  wxFileDialog dialog(parent, title, folder, name, filters, wxFD_OPEN | wxFD_MULTIPLE);
  if (filterIndex && *filterIndex >= 0) dialog.SetFilterIndex(*filterIndex);
  wxArrayString paths;
  if (dialog.ShowModal() == wxID_OK) dialog.GetPaths(paths);
  return paths;
}

void qmSetOpenDialogs(qmOpenDialogs* dialogs) { g_openDialogs = dialogs; }

qmOpenDialogs& qmOpenDialogsInUse() {
  static qmOpenDialogs standard;
  return g_openDialogs ? *g_openDialogs : standard;
}

// ---- construction ----

// Its own call when it goes off: the manager passes the events it gets to the current view first.
class qmDocManager::ReleaseTimer : public wxTimer {
 public:
  explicit ReleaseTimer(qmDocManager& manager) : manager_(manager) {}
  void Notify() override { manager_.ReleaseDesktopRecentFiles(); }

 private:
  qmDocManager& manager_;
};

qmDocManager::qmDocManager() : wxDocManager(0, true) {
  projectHistory = new wxFileHistory(kHistorySize, kProjectHistoryBase);
  remoteHistory = new wxFileHistory(kHistorySize, kRemoteHistoryBase);
}

qmDocManager::~qmDocManager() {
  ReleaseDesktopRecentFiles();
  desktopRecentTimer.reset();
  delete projectHistory;
  projectHistory = nullptr;
  delete remoteHistory;
  remoteHistory = nullptr;
  remoteEntries.clear();
}

wxWindow* qmDocManager::MessageParent() {
  for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
    if (w->IsTopLevel()) return w;
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

qmDocumentView* qmDocManager::FirstEditorView(wxDocument* doc) {
  if (!doc) return nullptr;
  for (wxList::compatibility_iterator node = doc->GetViews().GetFirst(); node; node = node->GetNext())
    if (auto* view = dynamic_cast<qmDocumentView*>(static_cast<wxView*>(node->GetData()))) return view;
  return nullptr;
}

void qmDocManager::ActivateView(qmDocumentView* view) {
  if (!view) return;
  if (auto* toolkitView = dynamic_cast<wxView*>(view)) toolkitView->Activate(true);
  view->ActivateFrame();
}

// ---- names of new documents ----

wxString qmDocManager::MakeNewDocumentName() {
  const wxString name = GetNextNewDocumentName();
  ++m_defaultDocumentNameCounter;
  return name;
}

wxString qmDocManager::GetNextNewDocumentName() {
  return wxGetTranslation("Edit") + wxString::Format("%d", m_defaultDocumentNameCounter);
}

// ---- opening ----

wxDocument* qmDocManager::CreateDocument(const wxString& path, long flags) {
  fileChangesOk = false;
  bool alreadyOpen = false;
  wxDocument* made = CreateDocumentInternal(path, flags, alreadyOpen);
  auto* doc = dynamic_cast<qmDocument*>(made);
  if (qmDocumentView* view = FirstEditorView(doc)) {
    if (alreadyOpen) {
      ActivateView(view);
    } else {
      doc->UpdateAllViews();
      if (!(flags & kRemote)) {
        doc->UpdateAllSettings(doc->RestoreFileState(doc->GetFilename()));
      } else {
        doc->UpdateAllSettings(false);
      }
      // Only now do the panes hold the file and show its language's folding column: the
      // analysis the open asked for found no pane to show folds in.
      qmDocumentMainWindow().InitiateCFAnalysis(*doc, false);
    }
    qmDocumentMainWindow().RequestUserAttention();
    view->LoadBookmark();
  }
  fileChangesOk = true;
  return doc;
}

wxDocument* qmDocManager::CreateDocumentInternal(const wxString& path, long flags, bool& alreadyOpen) {
  alreadyOpen = false;
  std::vector<wxDocTemplate*> visible;
  for (wxList::compatibility_iterator node = GetTemplates().GetFirst(); node; node = node->GetNext()) {
    auto* templ = static_cast<wxDocTemplate*>(node->GetData());
    if (templ->IsVisible()) visible.push_back(templ);
  }
  if (visible.empty()) return nullptr;
  if (m_maxDocsOpen > 0 && int(GetDocuments().GetCount()) >= m_maxDocsOpen) {
    auto* first = static_cast<wxDocument*>(GetDocuments().GetFirst()->GetData());
    if (!CloseDocument(first)) return nullptr;
  }

  if (flags & kNew) {
    wxDocTemplate* templ = visible.size() == 1 ? visible[0] : SelectDocumentType(visible.data(), int(visible.size()));
    if (!templ) return nullptr;
    wxDocument* made = templ->CreateDocument(path, flags);
    if (!made) return nullptr;
    made->SetDocumentName(templ->GetDocumentName());
    made->SetDocumentTemplate(templ);
    auto* doc = dynamic_cast<qmDocument*>(made);
    qmConfig* config = qmConfig::Instance();
    bool ok = false;
    if (doc && (flags & kNewWithOptions)) {
      ok = doc->OnNewDocument(fileOptions.encoding, static_cast<qmFileEOL>(fileOptions.lineTerminator), 0);
    } else if (doc && (flags & kNewNamed)) {
      ok = doc->OnNewDocument(config->defaultFileEncoding, static_cast<qmFileEOL>(config->defaultEOL), kNewNamed);
      if (ok) {
        doc->SetTitle(path);
        doc->SetFilename(path, true);
        doc->UpdateFrameTitlesInViews();
      }
    } else {
      ok = made->OnNewDocument();
      if (ok && doc && !path.empty() && !wxFileName::Exists(path)) doc->NameNewDocument(path);
    }
    if (!ok) {
      made->DeleteAllViews();
      return nullptr;
    }
    return made;
  }

  // An existing file: the path as it was given. A folder, a pipe, a socket or a device is no file
  // to edit: it is named in the message and nothing opens (no working copy could be made of a
  // folder and one edited in place would read nothing; reading a pipe waits for a writer for
  // ever). The open dialog answers with files only.
  if ((flags & kSilent) && !path.empty() && !wxFileName::FileExists(path) && wxFileName::Exists(path)) {
    const bool folder = wxFileName::DirExists(path);
    const wchar_t* what = folder ? L"\nIt is a folder." : L"\nIt is a pipe, socket or device.";
    qmDocumentPrompts().ShowNotice(wxGetTranslation(L"Sorry, could not open this file: \n\t") + path +
                                       wxGetTranslation(what),
                                   "Quillmark", wxICON_WARNING, MessageParent());
    return nullptr;
  }
  if (qmConfig::Instance()->firstOpenDirectory.empty()) {
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    const wxString folder = name.GetPath(wxPATH_GET_VOLUME);
    if (!folder.empty() && wxFileName::DirExists(folder)) qmConfig::Instance()->firstOpenDirectory = folder;
  }

  wxString chosen = path;
  wxDocTemplate* templ = nullptr;
  if (flags & kSilent) {
    templ = FindTemplateForPath(chosen);
    if (!templ) {
      qmDocumentPrompts().ShowNotice(wxGetTranslation(kUnknownFormat), wxGetTranslation("Open File"), wxICON_WARNING,
                                     MessageParent());
      return nullptr;
    }
  } else {
    templ = SelectDocumentPath(visible.data(), int(visible.size()), chosen, flags);
    if (!templ) return nullptr;
  }

  // Already open: by its name, or as the same file under another spelling.
  wxDocument* replaceable = nullptr;
  SameFileAs sameFile(chosen, knownFiles.get());
  const size_t count = GetDocuments().GetCount();
  const bool mayBeOpen = count <= 1 || !knownFiles || knownFiles->MayBeOpen(chosen);
  for (wxList::compatibility_iterator node = mayBeOpen ? GetDocuments().GetFirst() : nullptr; node;
       node = node->GetNext()) {
    auto* doc = dynamic_cast<qmDocument*>(static_cast<wxDocument*>(node->GetData()));
    if (!doc) continue;
    if (count == 1 && !doc->IsModified() && doc->IsFirstNew()) replaceable = doc;
    if (doc->IsNew() || doc->IsRemote() || !sameFile.Names(doc->GetFilename())) continue;
    alreadyOpen = true;
    if (FirstEditorView(doc)) return doc;  // CreateDocument brings its view forward
  }

  wxDocument* made = templ->CreateDocument(chosen, flags);
  if (!made) return nullptr;
  made->SetDocumentName(templ->GetDocumentName());
  made->SetDocumentTemplate(templ);
  auto* doc = dynamic_cast<qmDocument*>(made);
  if (doc) {
    if (flags & kRemote) doc->SetRemote(true);
    doc->openEncoding = fileOptions.encoding;
    doc->openReadOnly = fileOptions.readOnly;
  }
  if (!made->OnOpenDocument(chosen)) {
    if (doc && doc->IsNoReadLocked()) HandleFilePrivileges(2, chosen);
    made->DeleteAllViews();
    return nullptr;
  }
  if (!HasFileWriteAccess(chosen) && !qmConfig::Instance()->disableReadOnlyPrompt) {
    if (HandleFilePrivileges(1, chosen)) {
      made->DeleteAllViews();
      return nullptr;
    }
  }
  if (replaceable && replaceable != made) CloseDocument(replaceable, true);
  if (!(flags & kRemote) && templ->FileMatchesTemplate(chosen)) AddFileToHistory(made->GetFilename());
  if (knownFiles) knownFiles->Note(made->GetFilename());
  return made;
}

qmDocument* qmDocManager::CreateDocumentAtPosition(const wxString& path, long long position) {
  auto* doc = dynamic_cast<qmDocument*>(CreateDocument(path, kSilent));
  if (!doc) return nullptr;
  std::list<qmDocumentView*> views = doc->GetQMViews();
  if (!views.empty()) {
    qmDocumentView* view = views.back();
    qmUndoView& undo = view->UndoView();
    undo.SetSelectPos(position, position, true, true, false, true, true);
    undo.NewFilePos(position, 3, false, false, 0);
    ActivateView(view);
  }
  return doc;
}

qmDocument* qmDocManager::CreateDocumentAtLine(const wxString& path, long long line) {
  auto* doc = dynamic_cast<qmDocument*>(CreateDocument(path, kSilent));
  GoToInLastView(doc, line, 0, true);
  return doc;
}

qmDocument* qmDocManager::CreateDocumentAtLineColumn(const wxString& path, long long line, long long column,
                                                     long flags, bool readOnly, bool activate) {
  auto* doc = dynamic_cast<qmDocument*>(CreateDocument(path, flags));
  if (!doc) return nullptr;
  doc->SetReadOnly(readOnly, false);
  GoToInLastView(doc, line, column, activate);
  return doc;
}

void qmDocManager::GoToInLastView(qmDocument* doc, long long line, long long column, bool activate) {
  if (!doc) return;
  std::list<qmDocumentView*> views = doc->GetQMViews();
  if (views.empty()) return;
  qmDocumentView* view = views.back();
  view->Panes().GoToLineColOnPane(view->GetActivePaneId(), line, column, false, false, true);
  if (activate) ActivateView(view);
}

qmDocument* qmDocManager::CreateRemoteDocument(const wxString& localPath, const wxString& remotePath,
                                               const wxString& name, const wxString& account, bool& background,
                                               long long line, long long column) {
  // A placeholder tab that waits for this file is replaced by the main window when it has one.
  qmMainWindowLink& main = qmDocumentMainWindow();
  qmDocument* doc = nullptr;
  if (main.HasRemotePlaceholder(name, account)) {
    doc = main.ReplaceRemotePlaceholder(*this, localPath, name, account, line, column, background);
  } else {
    doc = CreateDocumentAtLineColumn(localPath, line, column, kRemote | kSilent, false, false);
  }
  if (!doc) return nullptr;
  AddRemoteFileToHistory(name, account);
  doc->SetTitle(name);
  doc->SetFilename(name, false);
  doc->SetRemoteFile(nullptr, account, remotePath, name);
  doc->RestoreFileState(name);
  return doc;
}

qmDocument* qmDocManager::NewDocument(const wxString& name, qmFileEncoding encoding, qmFileEOL eol) {
  fileOptions.encoding = encoding;
  fileOptions.lineTerminator = int(eol);
  auto* doc = dynamic_cast<qmDocument*>(CreateDocument(name, kNew | kNewWithOptions));
  ResetFileOptions();
  return doc;
}

bool qmDocManager::HandleFileOpen() {
  wxArrayString paths;
  SelectDocumentPathMultiple(paths);
  bool any = false;
  for (const wxString& path : paths) {
    if (CreateDocument(path, kSilent))
      any = true;
    else
      OnOpenFileFailure();
  }
  ResetFileOptions();
  return any;
}

// ---- dialogs ----

wxString qmDocManager::StartFolder(const wxString& folder) {
  qmConfig* config = qmConfig::Instance();
  if (config->directoryUsage == 1) {
    if (auto* doc = dynamic_cast<qmDocument*>(GetCurrentDocument())) {
      const wxString own = FolderOf(doc->GetFilename());
      if (!own.empty() && wxFileName::DirExists(own)) return own;
    }
  } else if (config->directoryUsage == 2) {
    return config->firstOpenDirectory;
  }
  return folder;
}

wxDocTemplate* qmDocManager::SelectDocumentPath(wxDocTemplate**, int, wxString& path, long, bool) {
  const wxString filters = qmFileFilterProvider::GetCurrentFiltersString();
  wxWindow* parent = MessageParent();
  const wxString folder = StartFolder(m_lastDirectory);
  int filterIndex = -1;
  const wxString chosen = qmOpenDialogsInUse().FileSelectorEx(wxGetTranslation("Select a file"), folder, wxString(),
                                                              &filterIndex, filters, 1, parent, &fileOptions);
  if (chosen.empty()) {
    path.clear();
    return nullptr;
  }
  if (wxFileName::FileExists(chosen)) {
    m_lastDirectory = FolderOf(chosen);
    path = chosen;
    wxDocTemplate* templ = FindTemplateForPath(chosen);
    if (!templ)
      qmDocumentPrompts().ShowNotice(wxGetTranslation(kUnknownFormat), wxGetTranslation("Open File"), wxICON_WARNING,
                                     parent);
    return templ;
  }
  qmDocumentPrompts().ShowNotice(wxGetTranslation(kCouldNotOpen), "Quillmark", wxICON_WARNING, parent);
  path.clear();
  return nullptr;
}

void qmDocManager::SelectDocumentPathMultiple(wxArrayString& paths) {
  const wxString filters = qmFileFilterProvider::GetCurrentFiltersString();
  wxWindow* parent = MessageParent();
  const wxString defaultFolder = qmConfig::Instance()->defaultOpenDirectory;
  const wxString folder = StartFolder(!defaultFolder.empty() && wxFileName::DirExists(defaultFolder) ? defaultFolder
                                                                                                  : m_lastDirectory);
  int filterIndex = -1;
  const wxArrayString chosen = qmOpenDialogsInUse().FileSelectorExMultiple(
      wxGetTranslation("Select a file"), folder, wxString(), &filterIndex, filters, 1, parent, &fileOptions);
  paths.clear();
  for (const wxString& each : chosen) {
    if (each.empty()) continue;
    if (wxFileName::FileExists(each)) {
      m_lastDirectory = FolderOf(each);
      paths.push_back(each);
    } else {
      qmDocumentPrompts().ShowNotice(wxGetTranslation(L"Sorry, could not open this file: \n\t") + each, "Quillmark",
                                     wxICON_WARNING, parent);
    }
  }
}

bool qmDocManager::HandleFilePrivileges(int kind, const wxString& path) {
  wxString message = wxGetTranslation(L"Sorry, could not open this file: \n\t") + path;
  if (kind == 1) message += wxGetTranslation(L" for writing.");
  qmDocumentPrompts().ShowNotice(message, "Quillmark", wxICON_WARNING, MessageParent());
  return false;
}

// ---- finding documents ----

wxDocument* qmDocManager::GetDocumentByPath(const wxString& path, int flags) {
  // The names as written first: a document named so is found without looking at any file on
  // disk (the parse results of many open documents each looked at every document before theirs),
  // and before one whose file only now is the same file under another name.
  for (wxList::compatibility_iterator node = GetDocuments().GetFirst(); node; node = node->GetNext()) {
    auto* any = static_cast<wxDocument*>(node->GetData());
    if (auto* placeholder = dynamic_cast<qmRemotePlaceholderDoc*>(any)) {
      if (placeholder->GetPlaceholderName() == path) return placeholder;
      continue;
    }
    auto* doc = dynamic_cast<qmDocument*>(any);
    if (!doc) continue;
    if ((flags & 1) && path == doc->GetPathName()) return doc;
    if ((flags & 2) && path == doc->GetFilename()) return doc;
    // A remote document is also known by its stored text, account id, "|" and remote path.
    if ((flags & 2) && doc->IsRemote() && path == doc->GetRemoteAccount() + "|" + doc->GetRemotePath()) return doc;
  }
  if (!(flags & 2)) return nullptr;
  SameFileAs sameFile(path, knownFiles.get());
  for (wxList::compatibility_iterator node = GetDocuments().GetFirst(); node; node = node->GetNext()) {
    auto* doc = dynamic_cast<qmDocument*>(static_cast<wxDocument*>(node->GetData()));
    if (doc && !doc->IsNew() && !doc->IsRemote() && sameFile.Names(doc->GetFilename())) return doc;
  }
  return nullptr;
}

qmDocManager::KnownFilesScope::KnownFilesScope(qmDocManager& manager) : manager_(manager) {
  if (manager_.knownFilesScopes++ != 0) return;
  manager_.knownFiles = std::make_unique<qmKnownFiles>();
  for (wxList::compatibility_iterator node = manager_.GetDocuments().GetFirst(); node; node = node->GetNext())
    if (auto* doc = dynamic_cast<qmDocument*>(static_cast<wxDocument*>(node->GetData())))
      manager_.knownFiles->Note(doc->GetFilename());
}

qmDocManager::KnownFilesScope::~KnownFilesScope() {
  if (--manager_.knownFilesScopes == 0) manager_.knownFiles.reset();
}

qmDocManager::HistoryMenusScope::HistoryMenusScope(qmDocManager& manager) : manager_(manager) {
  if (manager_.historyMenusScopes++ != 0) return;
  wxFileHistory* history = manager_.GetFileHistory();
  if (!history) return;
  for (wxList::compatibility_iterator node = history->GetMenus().GetFirst(); node; node = node->GetNext()) {
    auto* menu = static_cast<wxMenu*>(node->GetData());
    if (menu->GetMenuItemCount() == history->GetCount()) manager_.heldHistoryMenus.push_back(menu);
  }
  for (wxMenu* menu : manager_.heldHistoryMenus) history->RemoveMenu(menu);
  manager_.historyFilesHeld = history->GetMenus().GetCount() == 0;
}

qmDocManager::HistoryMenusScope::~HistoryMenusScope() {
  if (--manager_.historyMenusScopes != 0) return;
  manager_.AddHeldHistoryFiles();
  const std::vector<wxMenu*> menus = std::move(manager_.heldHistoryMenus);
  manager_.heldHistoryMenus.clear();
  wxFileHistory* history = manager_.GetFileHistory();
  if (!history) return;
  for (wxMenu* menu : menus) {
    while (menu->GetMenuItemCount() > 0) menu->Destroy(menu->FindItemByPosition(0));
    history->UseMenu(menu);
    history->AddFilesToMenu(menu);
  }
  // The items' texts as an update for each file leaves them (a name alone where the folder is
  // the first entry's): the list writes them anew when its path style changes.
  if (!menus.empty()) {
    const wxFileHistoryMenuPathStyle style = history->GetMenuPathStyle();
    history->SetMenuPathStyle(style == wxFH_PATH_SHOW_NEVER ? wxFH_PATH_SHOW_ALWAYS : wxFH_PATH_SHOW_NEVER);
    history->SetMenuPathStyle(style);
  }
}

void qmDocManager::AddFileToHistory(const wxString& file) {
  wxFileHistory* history = GetFileHistory();
  if (!history) return;
  // The list's own part of the addition here, the desktop's part when that list is free.
  if (historyFilesHeld)
    heldHistoryFiles.push_back(file);
  else
    history->wxFileHistoryBase::AddFileToHistory(file);
  AddToDesktopRecent(file);
}

void qmDocManager::AddToDesktopRecent(const wxString& file) {
#ifdef __WXGTK__
  // The address as the file's name gives it now: a relative name is the current folder's.
  const wxString full = wxFileName(file).GetFullPath();
  gchar* uri = g_filename_to_uri(full.fn_str(), nullptr, nullptr);
  if (!uri) return;
  if (desktopRecentHeld)
    heldDesktopRecent.emplace_back(uri);
  else
    gtk_recent_manager_add_item(gtk_recent_manager_get_default(), uri);
  g_free(uri);
#else
  (void)file;
#endif
}

void qmDocManager::HoldDesktopRecentFiles() {
  if (desktopRecentHeld) return;
  desktopRecentHeld = true;
  if (!desktopRecentTimer) desktopRecentTimer = std::make_unique<ReleaseTimer>(*this);
  // The time allowed counts from the event loop's first turn: a start's own work before it,
  // however long, must not end the wait before the window could be drawn.
  const std::weak_ptr<bool> manager = alive;
  auto start = [this, manager] {
    if (!manager.expired() && desktopRecentHeld) desktopRecentTimer->StartOnce(kDesktopRecentHoldMaxMs);
  };
  if (wxTheApp)
    wxTheApp->CallAfter(start);
  else
    start();
}

void qmDocManager::HoldDesktopRecentFilesUntilFirstDraw(wxTopLevelWindow* window) {
  HoldDesktopRecentFiles();
  const std::weak_ptr<bool> manager = alive;
  platform::AfterFirstDraw(window, [this, manager] {
    if (!manager.expired()) ReleaseDesktopRecentFiles();
  });
  window->Bind(wxEVT_DESTROY, [this, manager, window](wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() == window && !manager.expired()) ReleaseDesktopRecentFiles();
  });
}

void qmDocManager::ReleaseDesktopRecentFiles() {
  if (desktopRecentTimer) desktopRecentTimer->Stop();
  if (!desktopRecentHeld) return;
  desktopRecentHeld = false;
  const std::vector<std::string> uris = std::move(heldDesktopRecent);
  heldDesktopRecent.clear();
#ifdef __WXGTK__
  if (uris.empty()) return;
  GtkRecentManager* recent = gtk_recent_manager_get_default();
  for (const std::string& uri : uris) AddToDesktopRecentNow(recent, uri.c_str());
#endif
}

#ifdef __WXGTK__
void qmDocManager::AddToDesktopRecentNow(GtkRecentManager* recent, const char* uri) {
  // What the list's plain addition records (the file's type as its name tells it, this
  // program and its command line), here and now: a quit right after the release must not
  // lose it to a look at the file still under way.
  gchar* mime = nullptr;
  GFile* file = g_file_new_for_uri(uri);
  if (GFileInfo* info =
          g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_FAST_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE, nullptr, nullptr)) {
    if (const char* type = g_file_info_get_attribute_string(info, G_FILE_ATTRIBUTE_STANDARD_FAST_CONTENT_TYPE))
      mime = g_content_type_get_mime_type(type);
    g_object_unref(info);
  }
  g_object_unref(file);
  gchar* exec = g_strjoin(" ", g_get_prgname(), "%u", nullptr);
  gchar* app = g_strdup(g_get_application_name());
  GtkRecentData data = {};
  data.mime_type = mime ? mime : const_cast<gchar*>("application/octet-stream");
  data.app_name = app;
  data.app_exec = exec;
  gtk_recent_manager_add_full(recent, uri, &data);
  g_free(app);
  g_free(exec);
  g_free(mime);
}
#endif

void qmDocManager::FileHistoryUseMenu(wxMenu* menu) {
  // A menu taken while the list waits starts from the list with every file added.
  AddHeldHistoryFiles();
  wxDocManager::FileHistoryUseMenu(menu);
}

void qmDocManager::AddHeldHistoryFiles() {
  historyFilesHeld = false;
  const std::vector<wxString> files = std::move(heldHistoryFiles);
  heldHistoryFiles.clear();
  wxFileHistory* history = GetFileHistory();
  if (!history || files.empty()) return;
  // The list's own part of each addition, the system's list having had its part already.
  auto add = [history](const wxString& file) { history->wxFileHistoryBase::AddFileToHistory(file); };
  const size_t most = size_t(std::max(history->GetMaxFiles(), 0));
  if (files.size() > most && most > 0) {
    // A full list of the last files, each its own entry, newest first, is what adding every one
    // of them gives: each file added takes the top and a file added again takes its new name.
    // Where the list finds two of them the same file, every one is added after all.
    std::vector<wxString> before;
    for (size_t i = 0; i < history->GetCount(); ++i) before.push_back(history->GetHistoryFile(i));
    for (size_t i = files.size() - most; i < files.size(); ++i) add(files[i]);
    bool same = history->GetCount() == most;
    for (size_t i = 0; same && i < most; ++i) same = history->GetHistoryFile(i) == files[files.size() - 1 - i];
    if (same) return;
    while (history->GetCount() > 0) history->RemoveFileFromHistory(history->GetCount() - 1);
    for (size_t i = before.size(); i-- > 0;) add(before[i]);
  }
  for (const wxString& file : files) add(file);
}

bool qmDocManager::GetRealFileName(const wxString& workPath, wxString& name) {
  for (wxList::compatibility_iterator node = GetDocuments().GetFirst(); node; node = node->GetNext()) {
    auto* doc = dynamic_cast<qmDocument*>(static_cast<wxDocument*>(node->GetData()));
    if (doc && doc->GetPathName() == workPath) {
      name = doc->GetFilename();
      return true;
    }
  }
  return false;
}

void qmDocManager::GetAllOpenFiles(wxArrayString& paths, bool workFiles) {
  for (wxList::compatibility_iterator node = GetDocuments().GetFirst(); node; node = node->GetNext())
    if (auto* doc = dynamic_cast<qmDocument*>(static_cast<wxDocument*>(node->GetData())))
      paths.push_back(workFiles ? doc->GetPathName() : doc->GetFilename());
}

// ---- histories ----

void qmDocManager::AddProjectFileToHistory(const wxString& path) {
  if (!projectHistory) return;
  projectHistory->wxFileHistoryBase::AddFileToHistory(path);
  AddToDesktopRecent(path);
}

void qmDocManager::UseMenuForProjectFileHistory(wxMenu* menu) {
  if (projectHistory && menu) projectHistory->UseMenu(menu);
}

void qmDocManager::AddProjectFilesToMenu() {
  if (projectHistory) projectHistory->AddFilesToMenu();
}

wxString qmDocManager::GetProjectHistoryFile(int index) const {
  if (!projectHistory || index < 0 || size_t(index) >= projectHistory->GetCount()) return wxString();
  return projectHistory->GetHistoryFile(size_t(index));
}

void qmDocManager::AddRemoteFileToHistory(const wxString& name, const wxString& account) {
  if (!remoteHistory) return;
  while (remoteEntries.size() > kHistorySize - 1) remoteEntries.pop_back();
  const std::pair<wxString, wxString> entry(name, account);
  for (auto it = remoteEntries.begin(); it != remoteEntries.end();)
    it = *it == entry ? remoteEntries.erase(it) : it + 1;
  remoteEntries.push_front(entry);
  // A name on a server, not a file here: the desktop's list of local files never hears of it.
  remoteHistory->wxFileHistoryBase::AddFileToHistory(name);
}

void qmDocManager::UseMenuForRemoteFileHistory(wxMenu* menu) {
  if (remoteHistory && menu) remoteHistory->UseMenu(menu);
}

void qmDocManager::AddRemoteFilesToMenu() {
  if (remoteHistory) remoteHistory->AddFilesToMenu();
}

void qmDocManager::GetRemoteHistoryFile(int index, wxString& name, wxString& account) const {
  if (index < 0 || size_t(index) >= remoteEntries.size()) return;
  name = remoteEntries[size_t(index)].first;
  account = remoteEntries[size_t(index)].second;
}

wxArrayString qmDocManager::GetRemoteFileHistoryArray() const {
  wxArrayString texts;
  for (const auto& entry : remoteEntries) texts.push_back(entry.second + "|" + entry.first);
  return texts;
}

void qmDocManager::SetRemotefileHistoryArray(const wxArrayString& texts) {
  for (size_t i = texts.size(); i-- > 0;) {
    const int bar = texts[i].Find('|');
    if (bar == wxNOT_FOUND) continue;
    AddRemoteFileToHistory(texts[i].Mid(size_t(bar) + 1), texts[i].Left(size_t(bar)));
  }
}

void qmDocManager::RemoveAllHistoryMenus() {
  RemoveAllFileHistoryMenus();
  RemoveAllProjectFileHistoryMenus();
  RemoveAllRemoteFileHistoryMenus();
}

void qmDocManager::RemoveAllFileHistoryMenus() {
  // A menu held back by a HistoryMenusScope is let go as well: it may be deleted next. The
  // list takes the files it waited for first.
  AddHeldHistoryFiles();
  heldHistoryMenus.clear();
  RemoveAllMenus(GetFileHistory());
}
void qmDocManager::RemoveAllProjectFileHistoryMenus() { RemoveAllMenus(projectHistory); }
void qmDocManager::RemoveAllRemoteFileHistoryMenus() { RemoveAllMenus(remoteHistory); }

// ---- menu events ----

void qmDocManager::OnFileOpen(wxCommandEvent&) { HandleFileOpen(); }

void qmDocManager::OnFileClose(wxCommandEvent&) {
  wxDocument* doc = GetCurrentDocument();
  if (!doc) {
    if (wxTheApp && wxTheApp->GetTopWindow()) wxTheApp->GetTopWindow()->Close();
    return;
  }
  wxView* view = GetCurrentView();
  if (doc->GetViews().GetCount() >= 2 && view && view->GetFrame()) {
    if (view->Close(true)) {
      doc->RemoveView(view);
      if (auto* qdoc = dynamic_cast<qmDocument*>(doc)) qdoc->UpdateFrameTitlesInViews();
    }
    return;
  }
  CloseDocument(doc);
}

void qmDocManager::OnUpdateFileClose(wxUpdateUIEvent& event) { event.Enable(true); }

void qmDocManager::OnUpdateSaveAs(wxUpdateUIEvent& event) {
  if (dynamic_cast<qmDocument*>(GetCurrentDocument()))
    event.Skip();
  else
    event.Enable(false);
}

void qmDocManager::OnUpdateRevertToSaved(wxUpdateUIEvent& event) {
  auto* doc = dynamic_cast<qmDocument*>(GetCurrentDocument());
  if (doc && doc->IsRemote())
    event.Enable(true);
  else
    event.Skip();
}

void RefreshAll(wxWindow* window) {
  if (!window) return;
  for (wxWindow* child : window->GetChildren()) RefreshAll(child);
  window->Refresh();
  window->Update();
}

// ---- languages after the word files were read again ----

const wchar_t* const qmDocManager::kProjectWordFilesError = L"Error loading project word files: ";

void qmDocManager::RedetectSyntaxFileTypes() {
  for (wxList::compatibility_iterator node = GetDocuments().GetFirst(); node; node = node->GetNext()) {
    auto* doc = dynamic_cast<qmDocument*>(static_cast<wxDocument*>(node->GetData()));
    if (!doc || doc->GetFilename().empty() || !wxFileName::FileExists(doc->GetFilename())) continue;
    const long long detected = qmDocument::DetectSyntaxFileType(doc->GetFilename());
    const wxString name = qmLangSyntax::IsSyntaxFileType(detected) ? qmLangSyntax::GetLanguageName(detected) : wxString();
    if (detected == doc->GetSyntaxFileType() && name == doc->GetSyntaxLangName()) continue;
    doc->SetSyntaxFileType(detected);
    doc->UpdateAllSettings(true);
  }
}

bool qmDocManager::LoadProjectWordFiles(const wxString& dir) {
  if (dir.empty()) return false;
  if (!wxFileName::DirExists(dir)) {
    qmDocumentPrompts().ShowNotice(wxGetTranslation(kProjectWordFilesError) + dir, "Quillmark", wxICON_ERROR,
                                   MessageParent());
    return false;
  }
  qmLoadProjectWordFiles(dir);
  RedetectSyntaxFileTypes();
  return true;
}
