#include "macrothread.h"

wxDEFINE_EVENT(qmEVT_MACRO_REQUEST, kor::korCommandEvent);

wxEvtHandler* MacThread::qmapp = nullptr;
std::vector<Macro*> MacThread::macroList;
const Macro* MacThread::macro = nullptr;
std::atomic<bool> MacThread::abort_{false};

namespace {

// The thread's side of the executor: every request goes to the main thread and the thread
// waits until it has been carried out.
class MacThreadExecutor : public qmMacroExecutor {
 public:
  explicit MacThreadExecutor(wxEvtHandler* target) : target_(target), condition_(mutex_) {}
  void Execute(int request, EvtData& record) override {
    if (!target_ || MacThread::abort_.load()) return;
    qmMacroCrossing crossing(&mutex_, &condition_, request, record);
    EvtData::QueueEvent(target_, qmEVT_MACRO_REQUEST, &crossing, request);
    crossing.WaitForSignal(kMacroHandOverLook);
  }

 private:
  wxEvtHandler* target_;
  wxMutex mutex_;
  wxCondition condition_;
};

}  // namespace

MacThread::MacThread()
    : wxThread(wxTHREAD_DETACHED),
      target_(qmapp),
      macro_(macro),
      running_(std::make_shared<std::atomic<bool>>(true)) {}

bool MacThread::RunIt() {
  if (Create() != wxTHREAD_NO_ERROR || Run() != wxTHREAD_NO_ERROR) {
    running_->store(false);
    delete this;
    return false;
  }
  return true;
}

wxThread::ExitCode MacThread::Entry() {
  {
    MacThreadExecutor executor(target_);
    qmMacroPlayback playback(executor, &macroList, &abort_);
    playback.PlayMacro(macro_);
  }
  if (!abort_.load() && target_) target_->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, kNextMacro));
  running_->store(false);
  return nullptr;
}
