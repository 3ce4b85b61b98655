// The macro thread: one macro played on a worker thread of its own, its requests carried out on
// the main thread by the executor the thread posts them to.
#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include <wx/event.h>
#include <wx/thread.h>

#include "EvtData.h"
#include "macro.h"
#include "macthread.h"

// A request of a macro thread on its way to the main thread: the record the interpreter filled
// and the request id. It travels as the client data of a qmEVT_MACRO_REQUEST event queued to
// the executor, whose handler carries the request out and signals it.
struct qmMacroCrossing : EvtData {
  qmMacroCrossing(wxMutex* mutex, wxCondition* condition, int requestId, EvtData& requestRecord)
      : EvtData(mutex, condition), request(requestId), record(requestRecord) {}
  int request;
  EvtData& record;
};
wxDECLARE_EVENT(qmEVT_MACRO_REQUEST, kor::korCommandEvent);

// How long each side of the hand-over looks for the other's part before it sleeps until woken:
// about what a step of a macro takes on the main thread. Most requests and answers come within
// it, sooner than a sleeping thread is woken (which takes about as long again, twice a step);
// a side whose partner is busy for longer (a save, a search) does not spend a core meanwhile.
inline constexpr std::chrono::microseconds kMacroHandOverLook{50};

// The thread one macro plays on. The run context is set before each thread is made, and the
// thread takes `qmapp` and `macro` over when it is made: `qmapp` receives the requests (as
// qmEVT_MACRO_REQUEST events) and, unless the run was aborted, the next-macro notification (a
// button event of id kNextMacro) once the macro has played to its end. `macroList`, searched by
// PlayMacro commands, is read where it stands: a run of thousands of repetitions holds as many
// entries, and a copy for every thread made the run's time grow with the square of its length.
// It is written only between threads (the run dialog writes it before its first one; a run
// ends its threads before the next run's dialog comes). The thread is detached and deletes
// itself when its body returns.
class MacThread : public wxThread {
 public:
  static constexpr int kNextMacro = 15;

  static wxEvtHandler* qmapp;
  static std::vector<Macro*> macroList;
  static const Macro* macro;
  static std::atomic<bool> abort_;

  MacThread();
  // Creates and runs the thread; false (and the object deleted) when it cannot be started.
  bool RunIt();
  // True until the thread's body has returned; outlives the thread object.
  std::shared_ptr<std::atomic<bool>> RunningFlag() const { return running_; }

 protected:
  ExitCode Entry() override;

 private:
  wxEvtHandler* target_;
  const Macro* macro_;
  std::shared_ptr<std::atomic<bool>> running_;
};
