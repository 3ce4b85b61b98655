// The tabs that are open when the editor closes, reopened at the next start, and the layout of
// every dockable pane kept across hiding and showing.
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/weakref.h>
#include <wx/wupdlock.h>

#include <set>

#include "AuiManager.h"
#include "SimpleLogger.h"
#include "korContainers.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEncodingDetection.h"
#include "qmMain.h"
#include "qmRemoteFileText.h"
#include "qmView.h"
#include "qmWelcomePageDoc.h"

#define QM_SESSION_LOG SimpleLogger(__FILE__, __LINE__, true)

const wxString& qmMain::welcomePageEntry = qmWelcomePageDocNAME;
const wxString qmMain::remotePlaceholderEntry = "***REMOTE_PLACEHOLDER***";

namespace {

const wxString kSessionWelcomeDocClass = "qmWelcomePageDoc";

// The view a tab of the notebook shows.
wxView* SessionViewOfPage(qmDocManager& manager, wxWindow* page) {
  for (wxDocument* doc : manager.GetDocumentsVector())
    for (wxView* view : doc->GetViewsVector()) {
      if (view->GetFrame() == page) return view;
      if (auto* editorView = dynamic_cast<qmView*>(view))
        if (editorView->GetChildFrame() == page) return view;
    }
  return nullptr;
}

wxDocTemplate* SessionTemplateOfClass(qmDocManager& manager, const wxString& className) {
  for (wxDocTemplate* docTemplate : manager.GetTemplatesVector()) {
    wxClassInfo* info = docTemplate->GetDocClassInfo();
    if (info && className == info->GetClassName()) return docTemplate;
  }
  return nullptr;
}

// The running number of new documents' names ("Edit1", "Edit2", ...): the placeholders that
// hold places during a restore give theirs back, so that the next new document is named as if
// they had never been.
struct SessionNameCounter : wxDocManager {
  static int& Of(wxDocManager& manager) { return manager.*(&SessionNameCounter::m_defaultDocumentNameCounter); }
};

// The remote file a remote text names, alike for each of its name forms ("account|address",
// "KORNET::account::address", an address with or without escapes): the account and path it
// downloads; a text for the tree's lookup is its own name.
wxString SessionRemoteFileOf(const wxString& text) {
  const qmRemoteFileRequest request = qmParseRemoteFileText(text);
  if (request.kind == qmRemoteFileRequest::download) return request.account + "|" + request.path;
  return text;
}

// The remote files that have a tab already: open remote documents and the placeholders of files
// still on their way.
std::set<wxString> SessionRemoteFilesOpen(qmDocManager& manager) {
  std::set<wxString> files;
  for (wxDocument* doc : manager.GetDocumentsVector()) {
    if (auto* placeholder = dynamic_cast<qmRemotePlaceholderDoc*>(doc))
      files.insert(SessionRemoteFileOf(placeholder->GetPlaceholderName()));
    else if (auto* editorDoc = dynamic_cast<qmDocument*>(doc))
      if (editorDoc->IsRemote())
        files.insert(SessionRemoteFileOf(editorDoc->GetRemoteAccount() + "|" + editorDoc->GetRemotePath()));
  }
  return files;
}


}  // namespace

void qmMain::GetOpenFilesAndPerspective(wxArrayString& files, wxString& perspective) {
  files.clear();
  perspective.clear();
  qmDocManager* manager = GetDocManager();
  if (wxTheApp->GetTopWindow() != this || !manager || !GetNotebook()) return;
  for (size_t i = 0; i < GetNotebook()->GetPageCount(); ++i) {
    wxView* view = SessionViewOfPage(*manager, GetNotebook()->GetPage(i));
    wxDocument* doc = view ? view->GetDocument() : nullptr;
    if (!doc) continue;
    if (auto* placeholder = dynamic_cast<qmRemotePlaceholderDoc*>(doc))
      files.Add(remotePlaceholderEntry + placeholder->GetPlaceholderName());
    else if (dynamic_cast<qmDocument*>(doc))
      files.Add(GetRemoteFriendlyFileName(doc));
    else if (doc->GetClassInfo() && kSessionWelcomeDocClass == doc->GetClassInfo()->GetClassName())
      files.Add(welcomePageEntry);
  }
  perspective = GetNotebook()->SaveNotebookPerspective();
}

void qmMain::RestoreNotebookPerspective(const wxString& text) {
  if (GetNotebook()) GetNotebook()->RestoreNotebookPerspective(text);
}

wxDocument* qmMain::CreateEmptyPlaceholder(const wxString& entry) {
  (void)entry;
  qmDocManager* manager = GetDocManager();
  return manager ? manager->CreateDocument(wxString(), wxDOC_NEW) : nullptr;
}

void qmMain::SetRestoringOpenFiles(bool on) {
  restoringOpenFiles_ = on;
  if (on) return;
  if (titleAfterRestore_) {
    titleAfterRestore_ = false;
    wxDocument* doc = titleDocumentAfterRestore_.get();
    titleDocumentAfterRestore_ = nullptr;
    SetTitleForDocument(doc);
  }
  if (openDocsAfterRestore_) {
    openDocsAfterRestore_ = false;
    OpenDocUpdate();
  }
  if (!statusBarAfterRestore_) return;
  statusBarAfterRestore_ = false;
  qmDocManager* manager = GetDocManager();
  UpdateStatusBar(manager ? manager->GetCurrentView() : nullptr);
}

void qmMain::RestoreOpenFilesAndPerspective(const wxArrayString& files, const wxString& perspective,
                                            const wxString& lastFile, int viewIndex) {
  qmDocManager* manager = GetDocManager();
  if (!manager) return;
  struct Restoring {
    qmMain& main;
    explicit Restoring(qmMain& m) : main(m) { main.SetRestoringOpenFiles(true); }
    ~Restoring() { main.SetRestoringOpenFiles(false); }
  } restoring(*this);

  const int nameNumber = SessionNameCounter::Of(*manager);
  // Weak: opening a file replaces the only document when it is an untouched new one, and a
  // placeholder can be that document.
  std::vector<wxWeakRef<wxDocument>> placeholders;
  // Each remote entry and the tab that holds its place until its file arrives.
  wxArrayString remoteEntries;
  std::vector<wxWeakRef<wxDocument>> remoteTabs;
  // A remote file listed again (under any of its name forms), or open before the restore, gets
  // no second tab, as a local file does not: one download fills one tab.
  std::set<wxString> remoteFiles = SessionRemoteFilesOpen(*manager);
  auto holdPlace = [&](const wxString& entry) {
    if (wxDocument* doc = CreateEmptyPlaceholder(entry)) placeholders.push_back(doc);
  };
  // The files' encodings are detected ahead on other threads while the documents open here
  // one after the other.
  std::vector<wxString> localFiles;
  for (const wxString& entry : files)
    if (entry != welcomePageEntry && !entry.StartsWith(remotePlaceholderEntry) && !qmIsRemoteFileText(entry) &&
        wxIsAbsolutePath(entry))
      localFiles.push_back(entry);
  const qmEncodingDetectionAhead detectionAhead(localFiles);
  {
    // Nothing renames or replaces files while the documents open here: each document's file is
    // looked at once, not again for every file opened after it.
    const qmDocManager::KnownFilesScope knownFiles(*manager);
    const qmDocManager::HistoryMenusScope historyMenus(*manager);
    // The tabs are measured and laid out once, when every document has its page, not again
    // for each page added.
    wxWindowUpdateLocker tabsFrozen;
    if (GetNotebook()) tabsFrozen.Lock(GetNotebook());
    for (const wxString& entry : files) {
      if (entry == welcomePageEntry) {
        wxDocTemplate* welcome = SessionTemplateOfClass(*manager, kSessionWelcomeDocClass);
        if (qmConfig::Instance()->doNotShowTheWelcomePage != 0 || !welcome) {
          QM_SESSION_LOG << "Creating placeholder file the welcome page." << std::endl;
          holdPlace(entry);
        } else {
          QM_SESSION_LOG << "Opening welcome page." << std::endl;
          welcome->CreateDocument(welcomePageEntry, wxDOC_SILENT);
        }
      } else if (entry.StartsWith(remotePlaceholderEntry) || qmIsRemoteFileText(entry)) {
        // A remote file is never opened as a local one: it is fetched once the tabs stand.
        const wxString text =
            entry.StartsWith(remotePlaceholderEntry) ? entry.Mid(remotePlaceholderEntry.length()) : entry;
        if (!remoteFiles.insert(SessionRemoteFileOf(text)).second) {
          QM_SESSION_LOG << "Remote file listed before: " << text.utf8_string() << std::endl;
          continue;
        }
        remoteEntries.Add(text);
        wxDocument* tab = CreateRemoteFilePlaceholder(text);
        remoteTabs.emplace_back(tab);
        if (!tab) holdPlace(entry);
      } else if (wxIsAbsolutePath(entry) && wxFileName::FileExists(entry)) {
        // Stored entries are full paths: an untitled document's name ("Edit1") is never looked
        // up in the working folder.
        QM_SESSION_LOG << "Opening file: " << entry.utf8_string() << std::endl;
        if (!manager->CreateDocument(entry, wxDOC_SILENT)) holdPlace(entry);
      } else {
        QM_SESSION_LOG << "Creating placeholder file for: " << entry.utf8_string() << std::endl;
        holdPlace(entry);
      }
    }
  }

  RestoreNotebookPerspective(perspective);

  if (!lastFile.empty() && files.Index(lastFile, true) != wxNOT_FOUND) {
    wxDocument* doc = manager->GetDocumentByPath(lastFile, 3);
    if (doc) {
      QM_SESSION_LOG << "Activating last active file." << std::endl;
      const wxViewVector views = doc->GetViewsVector();
      if (!views.empty()) {
        wxView* view = (viewIndex >= 0 && static_cast<size_t>(viewIndex) < views.size()) ? views[viewIndex] : views[0];
        auto* editorView = dynamic_cast<qmView*>(view);
        wxWindow* frame = editorView ? editorView->GetChildFrame() : view->GetFrame();
        if (frame && GetNotebook()) {
          const int page = GetNotebook()->GetPageIndex(frame);
          if (page != wxNOT_FOUND) GetNotebook()->SetSelection(page);
        }
        view->Activate(true);
        if (lastFile != welcomePageEntry && wxFileName::FileExists(lastFile)) quickOpenLastPath_ = lastFile;
        if (editorView) ActivatingView(view);
      }
    }
  }

  for (wxDocument* doc : placeholders) {
    if (!doc) continue;
    doc->Modify(false);
    doc->DeleteAllViews();
  }
  if (!placeholders.empty()) {
    SessionNameCounter::Of(*manager) = nameNumber;
    if (GetNotebook()) GetNotebook()->DoShowHide();
  }

  // The remote files are asked for together: those that cannot be had (a file that cannot even
  // be asked for loses its tab at once) are named in one message once the last has answered.
  const unsigned batch = OpenRemoteBatch(true);
  for (size_t i = 0; i < remoteEntries.size(); ++i) {
    const wxString& entry = remoteEntries[i];
    wxString requestId;
    if (!RequestRemoteFile(entry, requestId)) {
      NoteUnopenedRemoteFile(batch, entry, wxString());
      if (wxDocument* tab = remoteTabs[i]) tab->DeleteAllViews();
    } else {
      KeepRemoteOpenRequest(requestId, {entry, true, 0, 0, batch});
    }
  }
  CloseRemoteBatch(batch);
}

// ---- pane layouts ----

void qmMain::SavePaneInfo(const wxString& name) {
  wxAuiPaneInfo& pane = aui_.GetPane(name);
  if (!pane.IsOk() || !pane.window) return;
  pane.BestSize(pane.window->GetSize());
  qmConfig::Instance()->SetWindowState(name, aui_.SavePaneInfo(pane));
}

void qmMain::LoadPaneInfo(const wxString& name) {
  wxAuiPaneInfo& pane = aui_.GetPane(name);
  if (!pane.IsOk() || !pane.window) return;
  const wxString layout = qmConfig::Instance()->WindowState(name);
  if (!layout.empty()) aui_.LoadPaneInfo(layout, pane);
}

void qmMain::ToggleDockableWindowVisibility(const wxString& name) {
  wxAuiPaneInfo& pane = aui_.GetPane(name);
  if (pane.IsOk()) {
    if (pane.HasFlag(kor::AuiPaneInfo::optionAutoHide)) {
      aui_.ShowAutoHidePane(name);
    } else {
      const bool shown = pane.IsShown();
      if (shown) SavePaneInfo(name);
      // The stored layout carries its own hidden bit: the visibility is set after it.
      if (!shown) LoadPaneInfo(name);
      aui_.GetPane(name).Show(!shown);
    }
  }
  aui_.Update();
}

void qmMain::OnDockableWindowClose(wxAuiManagerEvent& event) {
  if (wxAuiPaneInfo* pane = event.GetPane())
    if (pane->IsOk()) SavePaneInfo(pane->name);
  event.Skip();
}
