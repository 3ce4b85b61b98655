// The main window as the receiver of its worker threads: their start and end (the registry the
// close waits on, and the end of a run in files), the commands of command threads with the
// content parser's line index, the settings applied by the Preferences dialog, and the idle
// look at files changed on disk.
#include <wx/window.h>

#include "AutoHideBar.h"

#include "korCommandThread.h"
#include "korRegisteredThread.h"
#include "qmConfig.h"
#include "qmContentParserRequests.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMainWork.h"
#include "qmView.h"

namespace {

// Whether the keyboard focus is inside the view's tab (its panes or its notice bar).
bool MainWorkersViewHasFocus(qmView& view) {
  wxWindow* frame = view.GetChildFrame();
  if (!frame) return false;
  for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
    if (w == frame) return true;
  return false;
}

}  // namespace

// ---- thread start and end ----

void qmMain::OnThreadRegister(kor::korCommandEvent& event) {
  auto* record = dynamic_cast<kor::THREAD_EVENT*>(event.GetClientObject());
  if (record) workerThreads_.Register(record->uuid);
  // The event owns its record and deletes it with itself.
}

void qmMain::OnThreadExit(kor::korCommandEvent& event) {
  auto* record = dynamic_cast<kor::THREAD_EVENT*>(event.GetClientObject());
  if (!record) return;
  // Only the end of the run's own thread is waited for: another worker of the same id ending
  // must not block the window on a run still going.
  if (record->threadId == 0 && work_ && work_->threadedFindReplace &&
      work_->threadedFindReplace->GetUUID() == record->uuid) {
    // The run in files ended: its thread posted this as its last act, so it is joined
    // without dispatching events (a second end cannot come in during the wait).
    std::unique_ptr<qmFindReplace> run = std::move(work_->threadedFindReplace);
    run->Wait(wxTHREAD_WAIT_BLOCK);
    run.reset();
    // The output window comes forward with the run's results (a search that found nothing
    // too, whose only line is its summary) and stays out until the pointer has been on it:
    // a pane that closed at the bar's next tick would be gone before it was seen. The focus
    // stays where it was, as for every write that brings the pane out. A pane the user closed
    // stays closed (a run that wrote nothing to it must not open it). The hold that kept the
    // pane out while the run wrote its batches ends here.
    wxAuiPaneInfo* out = outputPane_ ? &aui_.GetPane(outputPane_) : nullptr;
    if (!out || !out->IsOk()) out = &aui_.GetPane(IDS_OUTPUT_WINDOW_ID);
    if (out->IsOk() && out->HasFlag(kor::AuiPaneInfo::optionAutoHide)) ShowOutputForWrite();
    ReleaseOutputForRun();
    if (kor::AuiPaneInfo* output = aui_.FindAutoHidePane(IDS_OUTPUT_WINDOW_ID); output && output->autohide_shown)
      if (kor::AutoHideBar* bar = aui_.GetAutoHideBar(output->dock_direction)) bar->KeepShown(IDS_OUTPUT_WINDOW_ID);
    FindDialogLink().InFilesStopped();
  }
  workerThreads_.MarkExited(record->uuid);
}

// ---- commands of command threads ----

void qmMain::OnThreadCommandStart(kor::korCommandEvent& event) {
  // Nothing to do: the record goes with the event.
  (void)event;
}

void qmMain::OnThreadCommandAbort(kor::korCommandEvent& event) {
  // A parse taken out of the queue unrun carries only its request. An aborted parse keeps its
  // pending entry: the next request for the file replaces it.
  qmFreeAbortedParse(event);
}

void qmMain::OnThreadCommandEnd(kor::korCommandEvent& event) {
  // The result is this handler's from here: no other copy of the command frees it.
  std::unique_ptr<ContentParserOutput> output = qmTakeParseResult(event);
  if (!output) return;
  if (output->IsOK()) {
    qmDocManager* manager = GetDocManager();
    auto* doc = manager ? dynamic_cast<qmDocument*>(manager->GetDocumentByPath(output->filePath, 3)) : nullptr;
    if (doc && doc->GetLineIndex().SetLineInfo(*output))
      for (wxView* view : doc->GetViewsVector())
        if (auto* editorView = dynamic_cast<qmView*>(view)) editorView->UpdateViewParserInfo();
  }
  parseRequests_.Finished(output->filePath);
}

void qmMain::OnUpdateAllSettings(wxCommandEvent& event) {
  (void)event;
  UpdateAllSettings();
}

// ---- idle: files changed on disk ----

void qmMain::CheckChangedFilesOnIdle() {
  const qmConfig* config = qmConfig::Instance();
  qmDocManager* manager = GetDocManager();
  if (!config || !config->makeChangedFilesActive || !manager || config->autoFileChange == 0) return;
  const long mode = config->autoFileChange;
  for (wxDocument* doc : manager->GetDocumentsVector()) {
    auto* editorDoc = dynamic_cast<qmDocument*>(doc);
    if (!editorDoc) continue;
    qmView* firstView = nullptr;
    for (wxView* view : editorDoc->GetViewsVector()) {
      auto* editorView = dynamic_cast<qmView*>(view);
      if (!editorView) continue;
      if (!firstView) firstView = editorView;
      // A view without the focus checks its file as if it had just gained it (the notice).
      if (mode == 1 && !MainWorkersViewHasFocus(*editorView)) editorView->HandleSetFocus(true);
    }
    if (!editorDoc->HasFileChangedOnDisk()) continue;
    if (editorDoc->IsModified()) {
      // A reload would throw the unsaved edits and their undo away: ask instead.
      if (firstView) firstView->HandleFileHasChanged(true);
    } else {
      editorDoc->ReloadFile(true, true);
    }
  }
}
