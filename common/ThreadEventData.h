// The post-and-wait envelope of a request that a worker thread hands to the main thread: the
// worker makes the envelope (shared, so that it outlives a worker that stops waiting), queues
// it on a handler with QueueEvent and waits; the main thread fills in the answer and calls
// Signal(). The envelope is signalled exactly once: when the queued event is dropped without
// being handled (its receiver destroyed, the program shutting down) or the handler forgets to
// signal, the event signals on its destruction, so no waiter is left without a way out. The
// envelope carries its own mutex and condition, so a late answer after the worker gave up
// touches nothing the worker owned.
#pragma once
#include <chrono>
#include <functional>
#include <memory>

#include <wx/event.h>
#include <wx/thread.h>

#include "korCommandEvent.h"

namespace kor {

// The generic part of the envelope: the signal and the wait.
class ThreadEventBase {
 public:
  ThreadEventBase();
  virtual ~ThreadEventBase();
  ThreadEventBase(const ThreadEventBase&) = delete;
  ThreadEventBase& operator=(const ThreadEventBase&) = delete;

  // Wakes the waiter. Only the first call has an effect.
  void Signal();
  bool IsSignalled() const;

  // Waits until Signal() was called, or until `stop` (asked every `slice`) returns true.
  // True when signalled. Without `stop` it waits for the signal alone.
  bool WaitForSignal(const std::function<bool()>& stop = std::function<bool()>(),
                     std::chrono::milliseconds slice = std::chrono::milliseconds(50));

  // Queues an event of `type` and `id` whose client data is the envelope. The event keeps the
  // envelope alive and signals it if destroyed while still unsignalled. False (and the
  // envelope signalled) without a handler.
  static bool QueueEvent(wxEvtHandler* handler, wxEventType type,
                         const std::shared_ptr<ThreadEventBase>& envelope, int id = wxID_ANY);

 private:
  mutable wxMutex mutex;
  wxCondition condition;
  bool signalled = false;
};

// The envelope of one request record.
template <typename T>
class ThreadEventData : public ThreadEventBase {
 public:
  ThreadEventData() = default;
  explicit ThreadEventData(const T& request) : data(request) {}

  T* GetData() { return &data; }
  const T* GetData() const { return &data; }

 private:
  T data;
};

// The queued event of ThreadEventBase::QueueEvent; copies made by the toolkit share the
// envelope but do not signal it.
class ThreadEventDataEvent : public korCommandEvent {
 public:
  ThreadEventDataEvent(wxEventType type, int id, std::shared_ptr<ThreadEventBase> envelope);
  ThreadEventDataEvent(const ThreadEventDataEvent& other);
  ~ThreadEventDataEvent() override;
  wxEvent* Clone() const override { return new ThreadEventDataEvent(*this); }

 private:
  std::shared_ptr<ThreadEventBase> envelope;
  bool signalsOnDestruction;
};

}  // namespace kor
