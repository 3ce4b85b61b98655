// The remote Open and Save As commands of the main window and the two reports their transfers
// end in: a file fetched for opening arrives (13014) and opens as a remote document, replacing
// its placeholder tab; an upload finished (13015) and the document is marked saved.
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "NetRecords.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmMDIChildFrame.h"

namespace {

// The open remote document of that account and remote path. A local file of that path, or the
// same path of another account, is another file: the arrived one still opens, in its own tab or
// its placeholder's.
qmDocument* OpenRemoteDocumentOf(qmDocManager& manager, const wxString& account, const wxString& remotePath) {
  for (wxDocument* any : manager.GetDocumentsVector())
    if (auto* doc = dynamic_cast<qmDocument*>(any))
      if (doc->IsRemote() && doc->GetRemoteAccount() == account && doc->GetRemotePath() == remotePath) return doc;
  return nullptr;
}

}  // namespace

bool qmMain::HandleNetOpen() {
  if (remoteNetwork_) remoteNetwork_->ShowOpenDialog(this);
  return true;
}

void qmMain::OnNetOpen(wxCommandEvent& event) {
  (void)event;
  HandleNetOpen();
}

bool qmMain::HandleNetSaveAs() {
  qmDocManager* manager = GetDocManager();
  auto* doc = manager ? dynamic_cast<qmDocument*>(manager->GetCurrentDocument()) : nullptr;
  if (!doc || !remoteNetwork_) return true;
  // The working file takes the text of every changed pane first: it is what is uploaded.
  doc->UpdateFile();
  remoteNetwork_->ShowSaveAsDialog(this, doc->GetWorkingFile().GetPath(), doc->GetRemotePath(),
                                   doc->GetTitleNameOnly(), doc->GetRemoteAccount());
  return true;
}

void qmMain::OnNetSaveAs(wxCommandEvent& event) {
  (void)event;
  HandleNetSaveAs();
}

void qmMain::OnNetFileOpen(kor::korCommandEvent& event) {
  auto* record = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!record) return;
  // The file the reopened session, the command line or a second start asked for: one that
  // fails is noted for the message that names its batch's failures (no tab stands for it), one
  // that arrives opens at its place.
  qmRemoteOpenRequest request;
  const bool asked = TakeRemoteOpenRequest(record->operationId, record->remotePath, request);
  if (record->success) {
    OpenArrivedRemoteFile(*record, request.line, request.column);
  } else if (asked) {
    // Its placeholder tab goes: the file will not come.
    if (qmDocManager* manager = GetDocManager())
      if (auto* placeholder = dynamic_cast<qmRemotePlaceholderDoc*>(manager->GetDocumentByPath(request.text, 0)))
        placeholder->DeleteAllViews();
    // One the user cancelled in the transfer queue is not named as a failure; the others of its
    // batch still are.
    const wxString message = record->message.empty() ? _("The download failed.") : record->message;
    if (!record->aborted) NoteUnopenedRemoteFile(request.batch, request.text, message);
  } else if (qmDocument* reverting = RemoteDocumentReverting(record->operationId)) {
    // A revert whose download did not come leaves the document as it is; the user is told.
    reverting->EndRemoteReload();
    const wxString message = record->message.empty() ? _("The download failed.") : record->message;
    if (!record->aborted) ReportUnfetchedRemoteFile(reverting->GetRemoteAccount(), reverting->GetRemotePath(), message);
  }
  if (asked) RemoteRequestAnswered(request.batch);
}

qmDocument* qmMain::RemoteDocumentReverting(const wxString& requestId) {
  qmDocManager* manager = GetDocManager();
  if (!manager) return nullptr;
  for (wxDocument* any : manager->GetDocumentsVector())
    if (auto* doc = dynamic_cast<qmDocument*>(any))
      if (doc->IsRemoteReloadRequest(requestId)) return doc;
  return nullptr;
}

void qmMain::OpenArrivedRemoteFile(const kor::NetEventData& arrived, long long line, long long column) {
  qmDocManager* manager = GetDocManager();
  if (!manager) return;
  qmDocument* doc = OpenRemoteDocumentOf(*manager, arrived.accountId, arrived.remotePath);
  wxView* current = manager->GetCurrentView();
  bool background = false;
  if (!doc) {
    // The document fetches and saves its file again by the path it keeps, so it keeps the
    // file's full remote path, not the folder that holds it.
    doc = manager->CreateRemoteDocument(arrived.localPath, arrived.remotePath, arrived.remotePath, arrived.accountId,
                                        background, line, column);
  }
  if (!doc) return;
  doc->SetRemoteFiles(dynamic_cast<qmRemoteFiles*>(remoteNetwork_));
  doc->UpdateFrameTitlesInViews();
  const std::list<qmDocumentView*> views = doc->GetQMViews();
  if (!views.empty()) {
    // Only the revert's own download reverts: the same file fetched by another request (opened
    // again from elsewhere) brings the document forward, and the revert still waits for its own.
    if (doc->IsRemoteReloadRequest(arrived.operationId)) {
      doc->RemoteRevert();
    } else if (!background) {
      if (auto* view = dynamic_cast<wxView*>(views.front())) {
        static_cast<wxDocManager*>(manager)->ActivateView(view, true);
        if (auto* frame = dynamic_cast<qmMDIChildFrame*>(view->GetFrame())) {
          frame->Activate();
          frame->SetFocus();
        }
      }
      if (line > 0 || column > 0) ShowOpenedAt(doc, line, column);
    }
  }
  if (background && current && current->GetFrame()) current->GetFrame()->SetFocus();
}

void qmMain::OnNetFileSave(kor::korCommandEvent& event) {
  auto* record = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  qmDocManager* manager = GetDocManager();
  if (!record || !manager) return;
  auto* doc = dynamic_cast<qmDocument*>(manager->GetDocumentByPath(record->localPath, 1));
  if (!doc) return;
  if (record->success) {
    doc->SetRemoteFiles(dynamic_cast<qmRemoteFiles*>(remoteNetwork_));
    // As when it was opened, the document keeps the full remote path it now saves to.
    wxString name = record->name;
    if (name.empty()) name = record->remotePath.AfterLast('/');
    doc->SaveRemoteComplete(record->remotePath, name, record->remotePath, record->accountId, record->savedAs);
    doc->UpdateAllViews();
  } else {
    wxMessageBox(_("Unable to save remote file.\n\nError:\n\n") + record->message, wxMessageBoxCaptionStr,
                 wxOK | wxCENTRE, nullptr);
    if (doc->IsReadOnlyLocked()) doc->UnlockReadOnly();
  }
}
