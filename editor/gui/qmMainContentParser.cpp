// The main window's content-parser service: runs the parser thread with the window as the
// receiver of its events (qmMain::OnThreadCommandEnd hands each result to its document).
#include "qmMainContentParser.h"

#include "qmContentParserRequests.h"
#include "qmMain.h"

namespace {

class qmContentParserService : public qmMainService {
 public:
  qmContentParserService(qmMain& main, qmParseRequestQueue*& slot) : main(main), queue(&main), slot(slot) {
    if (!slot) slot = &queue;
  }
  ~qmContentParserService() override {
    if (slot == &queue) slot = nullptr;
    Stop();
  }

  bool Start() override {
    if (!queue.Start()) return false;
    threadId = queue.GetThread()->GetUUID();
    return true;
  }
  // Returns once the thread is gone; its own report of the exit may still be queued, so the
  // window's registry learns it here and a close need not wait for it.
  void Stop() override {
    queue.Stop();
    if (!threadId.empty()) main.GetWorkerThreads().MarkExited(threadId);
    threadId.clear();
  }

 private:
  qmMain& main;
  qmContentParserQueue queue;
  qmParseRequestQueue*& slot;
  wxString threadId;
};

}  // namespace

std::unique_ptr<qmMainService> qmMakeContentParserService(qmMain& main, qmParseRequestQueue*& queue) {
  return std::make_unique<qmContentParserService>(main, queue);
}
