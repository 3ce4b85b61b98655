// The main window's open-file request: every way a file reaches the editor from outside the
// document manager (the single-instance link, drops, lists that point into files) ends here.
#include "korCommandEvent.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmDocumentView.h"
#include "qmEventRecords.h"
#include "qmMain.h"
#include "qmRemoteFileText.h"
#include "qmTextCtrl.h"
#include "qmView.h"

void qmMain::OnOpenFileEx(kor::korCommandEvent& event) {
  // The record belongs to the event and goes with it.
  const OPENFILE_EVENT* request = qmEventRecord<OPENFILE_EVENT>(event);
  auto* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager());
  if (!request || !manager || request->path.empty()) return;
  const wxString& path = request->path;
  if (qmIsRemoteFileText(path)) {
    // A remote file already open is known by its address or its "account|path" text, not by its
    // local copy: it comes forward at the place instead of being fetched again.
    if (auto* open = dynamic_cast<qmDocument*>(manager->GetDocumentByPath(path, 2))) {
      ShowOpenedAt(open, request->line, request->column);
      return;
    }
    OpenRemoteFileAt(path, request->line, request->column);
    return;
  }
  qmDocument* doc =
      manager->CreateDocumentAtLineColumn(path, request->line, request->column, qmDocManager::kSilent, false, true);
  if (doc) ShowOpenedAt(doc, request->line, request->column);
}

void qmMain::ShowOpenedAt(qmDocument* doc, long long line, long long column) {
  if (!doc) return;
  // Once its view is current, the caret goes to the place again with the view's pane active:
  // a pane that becomes active after the move puts its own caret back.
  const std::list<qmDocumentView*> views = doc->GetQMViews();
  if (views.empty()) return;
  auto* view = dynamic_cast<qmView*>(views.back());
  ActivateGoToLineCol(view, line + 1, column + 1);
  if (view) {
    if (view->GetTextCtrl()) view->GetTextCtrl()->Refresh();
    UpdateStatusBar(view);
  }
}
