// A worker thread that executes a queue of commands one at a time through a command target,
// reporting the start and end of each command, and each command removed by an abort, as
// korEVT_THREAD_EVENT events (ids 10002, 10003, 10004).
#pragma once
#include <deque>

#include <wx/clntdata.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "korRegisteredThread.h"

namespace kor {

// A command type. Every instance made with the default constructor takes the next id of the
// process-wide counter, so command types are unique; they compare by id.
struct ThreadCommand {
  ThreadCommand() : id(counter_++) {}
  explicit constexpr ThreadCommand(int fixedId) : id(fixedId) {}
  bool operator==(const ThreadCommand& other) const { return id == other.id; }
  bool operator!=(const ThreadCommand& other) const { return id != other.id; }

  int id;
  static int counter_;  // next id to hand out; 2 at start
};

extern ThreadCommand ThreadExitCmd;  // id 0: ends the thread's loop
extern ThreadCommand ThreadIdleCmd;  // id 1: nothing to do

// Untyped holders of a command's input and output records; the records are not owned here.
class ThreadCommandInput {
 public:
  virtual ~ThreadCommandInput() = default;
  void* data = nullptr;
};

class ThreadCommandOutput {
 public:
  virtual ~ThreadCommandOutput() = default;
  void* data = nullptr;
};

// One command. Copies share the input and output records (only the pointers are copied); who
// frees them is agreed between the creator, the target and the receiver of the end event.
class ThreadCommandParams {
 public:
  ThreadCommandParams() = default;
  explicit ThreadCommandParams(ThreadCommand* type) : command(type) {}
  ThreadCommandParams(const ThreadCommandParams& other) = default;
  ThreadCommandParams& operator=(ThreadCommandParams other) {
    Swap(other);
    return *this;
  }
  virtual ~ThreadCommandParams() = default;
  void Swap(ThreadCommandParams& other);

  wxString name;
  wxString threadUUID;
  wxString operationId;
  ThreadCommand* command = nullptr;
  ThreadCommandInput input;
  ThreadCommandOutput output;
  bool flag = false;
};

// Client object of the command events: a copy of the command concerned.
class ThreadCommandEventData : public wxClientData {
 public:
  ThreadCommandEventData() = default;
  explicit ThreadCommandEventData(const ThreadCommandParams& p) : params(p) {}
  ThreadCommandEventData(const ThreadCommandEventData& other) : wxClientData(), params(other.params) {}
  ThreadCommandEventData& operator=(ThreadCommandEventData other) {
    Swap(other);
    return *this;
  }
  void Swap(ThreadCommandEventData& other) { params.Swap(other.params); }

  ThreadCommandParams GetThreadCommandParams() const { return params; }
  void SetThreadCommandParams(const ThreadCommandParams& p) { params = p; }

 private:
  ThreadCommandParams params;
};

// The object that executes commands on the worker thread.
class ThreadCommandTarget {
 public:
  // Asks the running command to stop soon; called from another thread than ExecuteCommand.
  virtual void Abort() = 0;
  virtual ~ThreadCommandTarget() = 0;
  // Executes one command; false when it failed or is not handled.
  virtual bool ExecuteCommand(ThreadCommandParams* command) = 0;
  virtual bool IsValidCommand(ThreadCommandParams* command) = 0;
};

class korCommandThread : public korRegisteredThread {
 public:
  // Makes the synchronisation objects and creates the system thread; the owner calls Run.
  korCommandThread(wxEvtHandler* handler, int id, wxThreadKind kind = wxTHREAD_DETACHED);
  // Commands still queued are destroyed without events.
  ~korCommandThread() override = 0;

  // Takes ownership and queues the command; resumes a paused thread.
  wxThreadError PushCommand(ThreadCommandParams* command);
  // Removes and returns the front command, or null.
  ThreadCommandParams* PopCommand();

  // Aborts everything queued and running, then queues the exit command; the loop ends once
  // the running command (if any) has finished.
  virtual wxThreadError Stop();
  virtual void Abort(const wxString& operationId);
  virtual void AbortAll();
  virtual void ExecuteCommand(ThreadCommandParams* command);
  void ForceResume();

  bool GetAbort();
  bool IsBusy();
  bool IsExecutingLongCommand();
  size_t GetCommandQueueLength();
  ThreadCommand* GetCurrentCommand();
  wxString GetCurrentOperationId();
  ThreadCommandParams GetCurrentCommandParams();
  ThreadCommand* GetCommandAtIndex(size_t index);
  wxString GetOperationAtIndex(size_t index);
  ThreadCommandParams GetCommandParamsAtIndex(size_t index);
  bool IsOperationRunning(const wxString& operationId);

  wxMutex* GetMutex() { return mutex; }
  wxCondition* GetCondition() { return condition; }
  wxCriticalSection* GetCriticalSection() { return &criticalSection; }

 protected:
  ExitCode Entry() override;
  void PostCommandEvent(int eventId, const ThreadCommandParams& command);

  wxMutex* mutex;
  wxCondition* condition;
  // Recursive: AbortAll calls the virtual Abort while holding it.
  wxCriticalSection criticalSection;
  ThreadCommandParams* currentCommand = nullptr;
  std::deque<ThreadCommandParams*> queue;
  ThreadCommandTarget* target = nullptr;  // owned by the subclass
  bool abort = false;
  bool busy = false;
  bool longCommand = false;  // set by subclasses while a long command runs
  bool pushed = false;       // under mutex: a command came since the loop last found none
};

}  // namespace kor
