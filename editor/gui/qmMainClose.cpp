// Closing the main window: the vetoable close that closes the documents, stops the workers,
// waits for the worker threads and saves the working state, then hands the window to the
// application; and the window's destruction.
#include <signal.h>

#include <wx/app.h>
#include <wx/filehistory.h>
#include <wx/msgdlg.h>
#include <wx/time.h>

#include "BkMrkList.h"
#include "qmMainLayout.h"

#include "Backup.h"
#include "FavoriteExp.h"
#include "SimpleLogger.h"
#include "dlgFindandReplace.h"
#include "korContainers.h"
#include "placeListCtrl.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmMainWork.h"
#include "qmPlacesPanel.h"
#include "qmProject.h"
#include "qmShutdownFiles.h"
#include "qmToolProcess.h"
#include "qmTreeCtrl.h"
#include "qmView.h"
#include "qmXmlManager.h"
#include "qmMessageBox.h"

#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

namespace {

std::function<void(bool)>& MainCloseAppHandler() {
  static std::function<void(bool)> handler;
  return handler;
}

// One close attempt a short while after a close had to wait for worker threads; the attempt
// runs from the event loop, so the threads' exit events are delivered in between.
class MainCloseRetryTimer : public wxTimer {
 public:
  explicit MainCloseRetryTimer(qmMain& main) : main_(main) {}
  void Notify() override { main_.Close(false); }

 private:
  qmMain& main_;
};

class MainCloseNoParts : public qmMainCloseParts {};

constexpr int kMainCloseRetryMs = 50;

// Whether a document's auto-save waits for its backup copy: the save is made when the copy
// reports, and a document closed before would drop it.
bool MainCloseDocumentWaitsForBackup(qmDocManager* manager) {
  if (!manager) return false;
  for (wxDocument* doc : manager->GetDocumentsVector())
    if (auto* editorDoc = dynamic_cast<qmDocument*>(doc))
      if (editorDoc->GetBackupMode() == qmDocument::kWaitingForBackup) return true;
  return false;
}

}  // namespace

int qmMainCloseParts::AskStopConnections(const wxString& message, const wxString& caption) {
  return qmMessageBox(message, caption, wxYES_NO | wxICON_QUESTION);
}

void qmMain::SetApplicationCloseHandler(std::function<void(bool)> handler) {
  MainCloseAppHandler() = std::move(handler);
}

qmMainCloseParts& qmMain::CloseParts() {
  static MainCloseNoParts none;
  return closeParts_ ? *closeParts_ : none;
}

std::unique_ptr<qmMainService>& qmMain::ServiceSlot(qmMainServiceKind kind) {
  switch (kind) {
    case qmMainServiceKind::network: return networkManager_;
    case qmMainServiceKind::findReplace: return findReplace_;
    case qmMainServiceKind::contentParser: return contentParser_;
    case qmMainServiceKind::codeFolding: break;
  }
  return codeFolding_;
}

void qmMain::SetMainService(qmMainServiceKind kind, std::unique_ptr<qmMainService> service) {
  std::unique_ptr<qmMainService>& slot = ServiceSlot(kind);
  // The remote network the window uses goes with the network service that was it.
  if (kind == qmMainServiceKind::network && remoteNetwork_ &&
      dynamic_cast<qmMainRemoteNetwork*>(slot.get()) == remoteNetwork_)
    remoteNetwork_ = dynamic_cast<qmMainRemoteNetwork*>(service.get());
  slot = std::move(service);
}

qmMainService* qmMain::GetMainService(qmMainServiceKind kind) { return ServiceSlot(kind).get(); }

bool qmMain::CheckAllWorkerThreadsHaveExited() {
  if (workerThreads_.AnyRunning()) return false;
  // Backup copies report to their documents only: they are counted apart.
  if (Backup::GetRunningCount() > 0) return false;
  return !networkManager_ || networkManager_->IsShutdownComplete();
}

void qmMain::OnAppExit(wxCommandEvent&) {
  quitAfterClose_ = true;
  Close(false);
}

void qmMain::OnCloseWindow(wxCloseEvent& event) {
  if (closed_) return;
  if (closing_) {
    if (event.CanVeto()) event.Veto();
    return;
  }
  if (IsFullScreen()) {
    ShowFullScreen(false, wxFULLSCREEN_ALL);
    if (event.CanVeto()) event.Veto();
    return;
  }
  struct Closing {
    bool& flag;
    explicit Closing(bool& f) : flag(f) { flag = true; }
    ~Closing() { flag = false; }
  } closing(closing_);
  const bool canVeto = event.CanVeto();
  if (event.GetEventType() == wxEVT_END_SESSION || event.GetEventType() == wxEVT_QUERY_END_SESSION)
    quitAfterClose_ = true;

  if (!closeRetryPending_ && !closeBackupWaitPending_) {
    StoreOpenFiles();
    if (networkManager_ && networkManager_->IsBusy()) {
      const int answer = CloseParts().AskStopConnections(
          _("There are active remote connections. Do you want to stop all connections and close the application?"),
          _("Active Remote Connections"));
      if (answer != wxYES) {
        if (canVeto) event.Veto();
        return;
      }
    }
  }

  // The documents whose auto-save waits for its backup copy are closed once the copy has
  // reported and the save is made, within the limit of the wait for worker threads. A close that
  // cannot be refused does not wait: those documents keep their text in a recovery copy.
  if (canVeto && MainCloseDocumentWaitsForBackup(GetDocManager()) && CloseMayWaitLonger()) {
    closeBackupWaitPending_ = true;
    ArmCloseRetry();
    event.Veto();
    return;
  }
  closeBackupWaitPending_ = false;

  if (!CloseAllDocuments(!canVeto)) {
    quitAfterClose_ = false;
    workerWaitStartMs_ = -1;  // a new close waits as long again
    if (canVeto) event.Veto();
    return;
  }
  // The menu bar stays with the window: there is no window-less menu bar to hand it to.

  if (!closeRetryPending_) {
    if (qmConfig::Instance()->warnOnExitMacro != 0) CloseParts().PromptMacroSave();
    // The wait for the workers runs from their stop: the time a backup copy or a question took
    // before is not taken from it.
    workerWaitStartMs_ = -1;
  }
  StopWorkers();

  if (!CheckAllWorkerThreadsHaveExited()) {
    if (CloseMayWaitLonger()) {
      closeRetryPending_ = true;
      ArmCloseRetry();
      if (canVeto) event.Veto();
      return;
    }
    for (const wxString& uuid : workerThreads_.Running())
      QM_LOG << "Closing without waiting for worker thread " << uuid << ", still running after "
             << workerWaitLimitMs_ / 1000.0 << " s." << std::endl;
    if (networkManager_ && !networkManager_->IsShutdownComplete())
      QM_LOG << "Closing without waiting for the network manager's shut-down." << std::endl;
    if (const int backups = Backup::GetRunningCount())
      QM_LOG << "Closing without waiting for the backup copies still being made (" << backups << ")." << std::endl;
  }
  closeRetryPending_ = false;
  if (closeRetryTimer_) closeRetryTimer_->Stop();

  SaveWorkingState();
  TerminateAllExternalProcesses();
  CloseParts().DestroyToolDialogs();
  dlgFindandReplace::DeleteInstance();

  if (MainCloseAppHandler())
    MainCloseAppHandler()(quitAfterClose_);
  else
    StoreRectangleAndDestroy();
  networkManager_.reset();
  closed_ = true;
}

bool qmMain::CloseMayWaitLonger() {
  const long long now = wxGetLocalTimeMillis().GetValue();
  if (workerWaitStartMs_ < 0) workerWaitStartMs_ = now;
  return now - workerWaitStartMs_ < workerWaitLimitMs_;
}

void qmMain::ArmCloseRetry() {
  if (!closeRetryTimer_) closeRetryTimer_ = std::make_unique<MainCloseRetryTimer>(*this);
  closeRetryTimer_->StartOnce(kMainCloseRetryMs);
}

void qmMain::StoreOpenFiles() {
  qmConfig* config = qmConfig::Instance();
  wxArrayString files;
  wxString perspective;
  bool known = true;
  if (closeParts_)
    known = closeParts_->GetOpenFilesAndPerspective(files, perspective);
  else
    GetOpenFilesAndPerspective(files, perspective);
  if (known) {
    config->filesOpenFilesList = files;
    config->filesOpenFilesPerspective = perspective;
    // The open project reopens the same files with itself.
    if (IsProjectOpen()) GetProject()->SetOpenFiles(files, perspective);
  }
  qmDocManager* manager = GetDocManager();
  wxView* view = manager ? manager->GetCurrentView() : nullptr;
  auto* doc = view ? dynamic_cast<qmDocument*>(view->GetDocument()) : nullptr;
  if (!doc) return;
  config->currentOpenFile = GetRemoteFriendlyFileName(doc);
  if (auto* editorView = dynamic_cast<qmView*>(view)) config->currentOpenFileViewIndex = editorView->GetIndexInViews();
}

bool qmMain::CloseAllDocuments(bool force) {
  qmDocManager* manager = GetDocManager();
  if (!manager) return true;
  // The documents with changes go first, each after its question: a cancelled question leaves
  // every unchanged tab open too. A close that cannot be refused goes on whatever the user
  // answers: a document whose question was cancelled keeps its changes in a recovery copy
  // instead of losing them.
  for (wxDocument* doc : manager->GetDocumentsVector()) {
    auto* editorDoc = dynamic_cast<qmDocument*>(doc);
    if (editorDoc && editorDoc->GetBackupMode() == qmDocument::kWaitingForBackup) {
      // Its save waits for a backup copy that the close no longer waits for: closing the
      // document drops that save, so its text is kept first.
      editorDoc->AbandonSaveWaitingForBackup();
      continue;
    }
    if (!doc->IsModified()) continue;
    if (doc->OnSaveModified()) {
      if (!manager->CloseDocument(doc, force) && !force) return false;
      continue;
    }
    if (!force) return false;
    if (editorDoc) editorDoc->KeepRecoveryCopy();
    doc->Modify(false);
  }
  return manager->Clear(force);
}

void qmMain::StopWorkers() {
  // A find in files still going is stopped: its results go with the window, and its end (the
  // file it is at) is waited for like any other worker's, instead of the close waiting for the
  // whole walk. A replace in files is left to finish the files the user asked it to change.
  if (work_ && work_->threadedFindReplace && work_->threadedFindReplace->type_ == FR_FIND_IN_FILES)
    work_->threadedFindReplace->Abort();
  if (findReplace_) {
    findReplace_->Stop();
    findReplace_.reset();
  }
  CloseParts().StopFunctionList();
  StopFunctionListWindow();
  if (contentParser_) {
    contentParser_->Stop();
    contentParser_.reset();
  }
  if (codeFolding_) {
    codeFolding_->Stop();  // waits for the thread
    if (dynamic_cast<qmCodeFoldingRequests*>(codeFolding_.get()) == codeFoldingRequests_) codeFoldingRequests_ = nullptr;
    codeFolding_.reset();
  }
  if (networkManager_) networkManager_->Stop();  // kept until the close completes
}

void qmMain::SaveWorkingState() {
  qmConfig* config = qmConfig::Instance();
  SaveColors();
  qmDocManager* manager = GetDocManager();
  if (manager) {
    wxArrayString recent;
    if (wxFileHistory* history = manager->GetFileHistory())
      for (size_t i = 0; i < history->GetCount(); ++i) recent.Add(history->GetHistoryFile(i));
    config->filesRecentFileList = recent;
  }
  qmRemoteDialogValues remote;
  if (CloseParts().GetRemoteValues(remote)) {
    config->remoteDialogCloseAfterTransfer = remote.dialogCloseAfterTransfer;
    config->remoteDialogLastAccount = remote.dialogLastAccount;
    config->remoteDialogHideRemoteDirectories = remote.dialogHideRemoteDirectories;
    config->remoteDialogSortType = remote.dialogSortType;
    config->remoteBrowserLastAccount = remote.browserLastAccount;
    config->remoteBrowserHideRemoteDirectories = remote.browserHideRemoteDirectories;
    config->remoteBrowserRemoteSortType = remote.browserRemoteSortType;
    // Read at start like the others: written too, so that a change made in this run is kept.
    config->remoteBrowserSortRemoteListing = remote.browserSortRemoteListing;
    config->remoteBrowserLocalSortType = remote.browserLocalSortType;
    config->remoteDialogSortRemoteListing = remote.dialogSortRemoteListing;
  }
  if (manager) config->recentRemoteFiles = manager->GetRemoteFileHistoryArray();
  if (CloseParts().GetRemoteValues(remote)) config->remoteCollapseRemoteTree = remote.collapseRemoteTree;
  qmPlacesTreeValues places;
  if (GetPlacesTreeValues(places)) {
    config->firstVisibleExplorerItem = places.firstVisibleItem;
    config->explorerHorizontalScrollPosition = places.horizontalScrollPosition;
    config->explorerFolder = places.folder;
    config->explorerFilter = places.filter;
    config->defaultExplorerPath = places.defaultPath;
    config->defaultExplorerFilter = places.defaultFilter;
  }
  wxString project;
  const bool projectActive =
      IsProjectOpen() ? (project = GetProject()->GetProjectFile(), true) : CloseParts().GetActiveProject(project);
  config->activeProject = projectActive ? project : wxString();
  CloseParts().CloseProject();
  CloseWindowProject();
  if (GetWorkspace()) config->activeWorkspacePanel = GetWorkspace()->GetSelection();
  config->startMaximized = IsMaximized();
  config->framesPerspectiveNew = aui_.SavePerspective();
  wxString toolbarConfig;
  if (CloseParts().GetToolbarConfig(toolbarConfig)) config->lastToolbarConfig = toolbarConfig;
  SaveFavorites();
  SaveBookMrkList();
  SavePlaceList();
  SaveXmlManagerList();
  wxString quickOpen;
  if (closeParts_ ? closeParts_->GetQuickOpenLastPath(quickOpen) : !(quickOpen = quickOpenLastPath_).empty())
    config->quickOpenLastPath = quickOpen;
}

void qmMain::SaveFavorites() {
  wxArrayString favoriteFiles, fileList;
  qmConfig* config = qmConfig::Instance();
  // Close parts given to the window speak for the pane; otherwise the window's own pane does.
  if (closeParts_ || !favoritesPane_) {
    if (!CloseParts().GetFavorites(favoriteFiles, fileList)) return;
    config->filesFavoriteFiles = favoriteFiles;
    config->filesFileList = fileList;
    CloseParts().SaveFavoriteNodeState();
  } else if (config) {
    config->filesFavoriteFiles = favoritesPane_->GetFileList(TI_FAV_ROOT);
    config->filesFileList = favoritesPane_->GetFileList(TI_FAV_GROUP);
    favoritesPane_->SaveNodeState();
  }
}

void qmMain::SaveBookMrkList() {
  // A list never made leaves the settings it would have read as they are.
  if (auto* list = dynamic_cast<BkMrkList*>(bookmarkListPane_)) list->SetSettingsValues();
  CloseParts().SaveBookmarkList();
}

void qmMain::SavePlaceList() {
  // Close parts given to the window speak for the pane, as for the favourites.
  if (closeParts_ || !placesPanel_)
    CloseParts().SavePlaceList();
  // A list never made leaves the column widths it would have read as they are.
  else if (placesPanel_->PlacesListMade())
    placesPanel_->GetPlacesListCtrl()->SetSettings();
}

// Close parts given to the window speak for the pane; otherwise the window's own pane stores
// its column widths.
void qmMain::SaveXmlManagerList() {
  if (closeParts_ || !xmlManagerWindow_)
    CloseParts().SaveXmlManager();
  else
    xmlManagerWindow_->SetSettings();
}

void qmMain::TerminateAllExternalProcesses() {
  // Every listed run leads its own process group: the group ends, and with it whatever the run
  // started. Only listed ids are signalled (never 0 or 1, which would reach far more).
  auto end = [](long pid) {
    if (pid <= 1) return;
    if (::kill(static_cast<pid_t>(-pid), SIGKILL) != 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
  };
  for (const auto& process : processList_) end(process->GetPid());
  for (const qmExternalProcessEntry& row : externalProcesses_) end(row.pid);
  for (const auto& process : processList_) process->Cleanup();
  processList_.clear();
  externalProcesses_.clear();
}

void qmMain::StoreRectangleAndDestroy() {
  if (!IsMaximized() && !IsIconized())
    qmConfig::Instance()->mainWindowState = wxRect(GetScreenPosition(), GetSize());
  Destroy();
}

bool qmMain::Destroy() {
  if (closeRetryTimer_) closeRetryTimer_->Stop();
  autoSaveTimer_.Stop();
  // The recent-file lists must not keep the menus that go with the window. The desktop's list
  // takes the files that wait for it now, while the event loop still runs: the toolkit writes
  // that list out when its loop ends, and the window itself may go only after that.
  if (qmDocManager* manager = GetDocManager()) {
    manager->RemoveAllHistoryMenus();
    manager->ReleaseDesktopRecentFiles();
  }
  return qmMDIParentFrame::Destroy();
}
