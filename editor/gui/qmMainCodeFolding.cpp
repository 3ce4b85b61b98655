// The main window's code-folding service: runs the folding worker, forwards the requests and
// gives the main window each finished analysis (qmMain::OnCodeFoldingAnalysisDoneEvent).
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

// `worker` is null before Start, after a failed Start and after Stop. Each request method tests
// it, so a request outside the running time does nothing or returns an empty result.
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
    // A word-file reload frees the language table the worker reads: stop it first.
    qmCodeFoldingThread* running = worker;
    // The hook holds a bare copy of the thread pointer, so it must not outlive the thread object.
    qmLangSyntax::SetBeforeSwapHook([running] { running->SendAbortParserAndWait(); });
    return true;
  }

  void Stop() override {
    if (!worker) return;
    // The hook is taken out first: a reload after the delete would call into a freed thread. Wait
    // then has to return before the delete, because the thread still uses its object until it
    // ends.
    qmLangSyntax::SetBeforeSwapHook(nullptr);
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

  wxString GetReturnValue(std::vector<long long>& lines) override {
    lines.clear();
    return worker ? worker->GetReturnValue(lines) : wxString();
  }

 private:
  qmMain& main;
  qmCodeFoldingThread* worker = nullptr;
};

}  // namespace

// `requests` receives a bare pointer into the returned service. The owner has to clear it before
// the service goes, as qmMain::StopWorkers does with codeFoldingRequests_.
std::unique_ptr<qmMainService> qmMakeCodeFoldingService(qmMain& main, qmCodeFoldingRequests*& requests) {
  auto service = std::make_unique<qmCodeFoldingService>(main);
  if (!requests) requests = service.get();
  return service;
}
