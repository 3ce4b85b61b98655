/*
 * Runs a list of script files one after another behind a modal dialog. Showing the dialog fires
 * its init event, which starts the first script: the file and its includes are written to a
 * temporary copy, and jsThread gets the executor and the path through static members before the
 * thread starts. The end of a script comes back through the executor as a queued kNextScript
 * event, and OnNextScript then starts the next script or ends the modal loop. The list must be set
 * before the dialog is shown, because the init event starts nothing when it is empty.
 */
#include "canceljs.h"

#include <memory>

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "jsThread.h"
#include "jserr.h"
#include "jsfunc.h"
#include "jsinclude.h"
#include "jsstatdocument.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "korHelpers.h"
#include "qmConfig.h"
#include "qmMain.h"

wxIMPLEMENT_DYNAMIC_CLASS(CancelJS, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CancelJS, wxDialog)
  EVT_BUTTON(CancelJS::kCancelId, CancelJS::OnCancelJS)
  EVT_INIT_DIALOG(CancelJS::OnDialogActivate)
  EVT_BUTTON(jsThread::kNextScript, CancelJS::OnNextScript)
  EVT_CLOSE(CancelJS::OnCloseWindow)
wxEND_EVENT_TABLE()
// clang-format on

CancelJS::CancelJS() : executor(new JSFunc) {}

CancelJS::CancelJS(wxWindow* parent, JSErr* err, int id, const wxString& caption, const wxPoint& pos,
                   const wxSize& size, long style)
    : executor(new JSFunc) {
  Create(parent, id, caption, pos, size, style);
  errRecord = err;
  if (qmMain* main = qmWin()) main->SetScriptStatus(true);
}

// The dialog owns the executor and must delete it itself, since the executor is given no parent
// window that would do so.
CancelJS::~CancelJS() {
  delete executor;
  if (qmMain* main = qmWin()) main->SetScriptStatus(false);
}

bool CancelJS::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                      long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog")) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void CancelJS::CreateControls() {
  auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
  SetSizer(grid);
  auto* box = new wxBoxSizer(wxVERTICAL);
  grid->Add(box, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  box->Add(new wxStaticText(this, wxID_STATIC, _("Press CANCEL to abort \n the current operation ....")), 0,
           wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  box->Add(new wxButton(this, kCancelId, _("Cancel")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void CancelJS::ScanAndAddIncludeFiles(const wxString& path, wxFFile& out) { ::ScanAndAddIncludeFiles(path, out); }

void CancelJS::PostFailure() {
  auto* record = new JSErr;
  record->error = true;
  wxCommandEvent event(wxEVT_BUTTON, jsThread::kNextScript);
  event.SetClientData(record);
  // Queued rather than called, so OnNextScript runs from the event loop after StartScriptThread
  // has returned and let go of its mutex.
  static_cast<wxEvtHandler*>(executor)->AddPendingEvent(event);
}

void CancelJS::StartScriptThread() {
  if (scriptList.empty()) return;
  jsThread::qmapp = executor;
  executor->SetCanceldlgObj(this);

  qmConfig* config = qmConfig::Instance();
  const wxString tempPath = (config ? config->TempPath(true) : wxString()) + kor::GenerateUUID() + ".js";
  {
    // The inner block closes the copy before the thread is told its path, so the script is
    // complete on disk when it is read.
    wxLogNull quiet;
    wxFFile out(tempPath, "w");
    if (!out.IsOpened()) {
      // No copy, no run: the run ends and the caller's record stays as it is.
      if (IsModal())
        EndModal(wxID_CANCEL);
      else
        Destroy();
      return;
    }
    ScanAndAddIncludeFiles(scriptList[0], out);
  }
  jsThread::script_path = tempPath;
  TakeOpenDocuments();

  wxMutexLocker lock(mutex);
  thread = new jsThread;
  executor->SetThreadObj(thread);
  if (thread->RunIt() != wxTHREAD_NO_ERROR) {
    // A thread that never ran does not delete itself.
    delete thread;
    thread = nullptr;
    PostFailure();
  }
}

// With A and B listed, the end of A leaves B at index 0 and starts it; the end of B empties the
// list and closes the dialog with wxID_OK.
void CancelJS::OnNextScript(wxCommandEvent& event) {
  std::unique_ptr<JSErr> record(static_cast<JSErr*>(event.GetClientData()));
  thread = nullptr;
  if (!scriptList.empty()) scriptList.RemoveAt(0);
  // An error does not stop the list, and a later script that succeeds does not clear it from the
  // caller's record.
  if (record && record->error && errRecord) {
    errRecord->SetError(true);
    errRecord->SetLineBuf(record->lineBuf);
    errRecord->SetLineNo(record->lineNo);
    errRecord->SetAbort(record->abort);
  }
  if (!scriptList.empty())
    StartScriptThread();
  else if (IsModal())
    EndModal(wxID_OK);
}

void CancelJS::TakeOpenDocuments() {
  std::vector<statDocument> documents;
  wxString current;
  qmMain* main = qmWin();
  if (qmDocManager* manager = main ? main->GetDocManager() : nullptr) {
    for (wxDocument* doc : manager->GetDocumentsVector())
      if (auto* editorDoc = dynamic_cast<qmDocument*>(doc))
        documents.emplace_back(editorDoc->GetFilename(), editorDoc->GetFileSize());
    if (auto* currentDoc = dynamic_cast<qmDocument*>(manager->GetCurrentDocument())) current = currentDoc->GetFilename();
  }
  jsRun::SetOpenDocuments(documents, current);
}

// The dialog is not ended here; that is left to OnNextScript.
void CancelJS::OnCancelJS(wxCommandEvent&) { jsThread::Abort(); }

// The window stays until the script has ended.
void CancelJS::OnCloseWindow(wxCloseEvent&) { jsThread::Abort(); }

void CancelJS::OnDialogActivate(wxInitDialogEvent& event) {
  event.Skip();
  if (!scriptList.empty()) StartScriptThread();
}
