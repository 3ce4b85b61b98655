// The main window's code-folding service: runs the folding worker, forwards the requests and
// hands each finished analysis to its document's panes.
#include "qmMainCodeFolding.h"

#include "qmCodeFoldingThread.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmLangSyntax.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmViewPaneLocation.h"

namespace {

class qmCodeFoldingService : public qmMainService, public qmCodeFoldingRequests {
 public:
  explicit qmCodeFoldingService(qmMain& main) : main(main) {}
  ~qmCodeFoldingService() override { Stop(); }

  bool Start() override {
    worker = new qmCodeFoldingThread(&main);
    if (worker->Run() != wxTHREAD_NO_ERROR) {
      delete worker;
      worker = nullptr;
      return false;
    }
    main.Bind(qmEVT_CF_ANALYSIS_DONE, &qmCodeFoldingService::OnAnalysisDone, this);
    // A word-file reload frees the language table the worker reads: stop it first.
    qmCodeFoldingThread* running = worker;
    qmLangSyntax::SetBeforeSwapHook([running] { running->SendAbortParserAndWait(); });
    return true;
  }

  void Stop() override {
    if (!worker) return;
    qmLangSyntax::SetBeforeSwapHook(nullptr);
    main.Unbind(qmEVT_CF_ANALYSIS_DONE, &qmCodeFoldingService::OnAnalysisDone, this);
    worker->SendExit();
    worker->Wait();
    delete worker;
    worker = nullptr;
  }

  void SendRestartParser(qmDocument* document, bool flag) override {
    if (worker) worker->SendRestartParser(document, flag);
  }

  void ReleaseTextControl(qmTextCtrl* control) override {
    if (worker && control) worker->SendTextControlDeletionNotificationAndWait(control);
  }

 private:
  void OnAnalysisDone(kor::korCommandEvent& event) {
    (void)event;
    if (!worker) return;
    std::vector<long long> lines;
    const wxString name = worker->GetReturnValue(lines);
    qmDocManager* manager = main.GetDocManager();
    if (!manager || name.empty()) return;
    for (wxDocument* doc : manager->GetDocumentsVector()) {
      auto* document = dynamic_cast<qmDocument*>(doc);
      if (!document || document->GetFilename() != name) continue;
      document->foldableLines = lines;
      for (qmViewPaneLocation& where : document->GetViewPaneLocations(qmViewPaneLocation())) where.UpdateFoldableLines();
    }
  }

  qmMain& main;
  qmCodeFoldingThread* worker = nullptr;
};

}  // namespace

std::unique_ptr<qmMainService> qmMakeCodeFoldingService(qmMain& main, qmCodeFoldingRequests*& requests) {
  auto service = std::make_unique<qmCodeFoldingService>(main);
  if (!requests) requests = service.get();
  return service;
}
