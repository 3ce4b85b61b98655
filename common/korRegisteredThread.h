// The worker-thread base of both programs: every worker gets a UUID and a numeric id and
// announces its start and end to one event handler with korEVT_THREAD_EVENT events.
#pragma once
#include <memory>

#include <wx/event.h>
#include <wx/clntdata.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "korCommandEvent.h"

// Events posted by worker threads; the event id tells the kind (see kor::ThreadEventId), the
// client object carries a record that the receiver deletes after handling the event.
wxDECLARE_EVENT(korEVT_THREAD_EVENT, kor::korCommandEvent);
// Queued by a modeless dialog to its parent window (event id 0) when the user closes it.
wxDECLARE_EVENT(korEVT_DIALOG, wxCommandEvent);

namespace kor {

// Event ids of korEVT_THREAD_EVENT.
enum ThreadEventId {
  THREAD_EVENT_ENDED = 10000,            // kor::THREAD_EVENT
  THREAD_EVENT_STARTED = 10001,          // kor::THREAD_EVENT
  THREAD_EVENT_COMMAND_STARTED = 10002,  // kor::ThreadCommandEventData
  THREAD_EVENT_COMMAND_ENDED = 10003,    // kor::ThreadCommandEventData
  THREAD_EVENT_COMMAND_ABORTED = 10004,  // kor::ThreadCommandEventData
};

class korRegisteredThread;
class SystemThreadEnd;

// Held by the record of an end event. When the last holder lets it go on another thread than
// the worker, it waits until the worker's system thread has finished: the worker's own
// clean-up and the toolkit's end-of-thread work included. A receiver may then exit, or destroy
// what the worker used, as soon as it has handled the end event. Let go on the worker itself
// (a receiver that drops the event there), it does not wait.
class ThreadEndWait {
 public:
  explicit ThreadEndWait(SystemThreadEnd* end);
  ~ThreadEndWait();
  ThreadEndWait(const ThreadEndWait&) = delete;
  ThreadEndWait& operator=(const ThreadEndWait&) = delete;

  // Whether the worker's system thread has finished; does not wait.
  bool Finished() const;

 private:
  SystemThreadEnd* end;  // one of its holders
};

// Client object of the start and end events (ids 10000 and 10001).
class THREAD_EVENT : public wxClientData {
 public:
  THREAD_EVENT() = default;
  THREAD_EVENT(korRegisteredThread* thread, const wxString& uuid, int threadId, int eventId);
  THREAD_EVENT(const THREAD_EVENT& other);
  THREAD_EVENT& operator=(THREAD_EVENT other);
  void Swap(THREAD_EVENT& other);

  // The thread that sent the event. A detached thread may already be gone when the end event
  // is handled: identify threads by uuid or threadId.
  korRegisteredThread* thread = nullptr;
  wxString uuid;
  int threadId = 0;
  int eventId = 0;
  // Set on the end event of a running thread; copies share it.
  std::shared_ptr<ThreadEndWait> endWait;
};

class korRegisteredThread : public wxThread {
 public:
  // handler may be null: then nothing is posted. The creator (or a subclass) creates and runs
  // the system thread.
  korRegisteredThread(wxEvtHandler* handler, int id, wxThreadKind kind = wxTHREAD_DETACHED);

  wxString GetUUID() const { return uuid; }
  int GetId() const { return id; }
  wxEvtHandler* GetEventHandler() const { return handler; }

 protected:
  // Posts the start event. A subclass that overrides Entry calls this first.
  ExitCode Entry() override;
  // A wait for the end of the calling worker's system thread, for those that must know when it
  // has finished though no end event reaches them (a worker without a handler, or whose end
  // event is dropped). Called on the worker, in its body.
  static std::shared_ptr<ThreadEndWait> WatchSystemThreadEnd();
  // Posts the end event, on the worker thread after the body returned. The event is the only
  // holder of its record, so that its receiver waits for the system thread's end (see
  // ThreadEndWait) when it lets the event go.
  void OnExit() override;

 private:
  void PostThreadEvent(int eventId);

  wxEvtHandler* handler;
  wxString uuid;
  int id;
};

}  // namespace kor
