// The post-and-wait envelope.
#include "ThreadEventData.h"

#include <utility>

namespace kor {

ThreadEventBase::ThreadEventBase() : condition(mutex) {}

ThreadEventBase::~ThreadEventBase() = default;

void ThreadEventBase::Signal() {
  wxMutexLocker lock(mutex);
  if (signalled) return;
  signalled = true;
  condition.Broadcast();
}

bool ThreadEventBase::IsSignalled() const {
  wxMutexLocker lock(mutex);
  return signalled;
}

bool ThreadEventBase::WaitForSignal(const std::function<bool()>& stop,
                                    std::chrono::milliseconds slice) {
  wxMutexLocker lock(mutex);
  // The flag is tested under the mutex that Signal also takes, so a signal sent before the wait is
  // not missed and a spurious wake-up only loops again.
  while (!signalled) {
    if (!stop) {
      condition.Wait();
      continue;
    }
    condition.WaitTimeout(static_cast<unsigned long>(slice.count() > 0 ? slice.count() : 1));
    if (signalled) break;
    // `stop` runs with the mutex held, so it must not call Signal or IsSignalled on this envelope.
    // A signal that arrived during the slice wins over it.
    if (stop()) return false;
  }
  return true;
}

bool ThreadEventBase::QueueEvent(wxEvtHandler* handler, wxEventType type,
                                 const std::shared_ptr<ThreadEventBase>& envelope, int id) {
  if (!envelope) return false;
  if (!handler) {
    envelope->Signal();
    return false;
  }
  handler->QueueEvent(new ThreadEventDataEvent(type, id, envelope));
  return true;
}

ThreadEventDataEvent::ThreadEventDataEvent(wxEventType type, int id,
                                           std::shared_ptr<ThreadEventBase> record)
    : korCommandEvent(type, id), envelope(std::move(record)), signalsOnDestruction(true) {
  // Read from the member because `record` has been moved from. The pointer stored is a
  // ThreadEventBase*, so a receiver must cast it back to that type first.
  SetClientData(envelope.get());
}

// A copy that signalled when destroyed could wake the waiter before the request is answered.
ThreadEventDataEvent::ThreadEventDataEvent(const ThreadEventDataEvent& other)
    : korCommandEvent(other), envelope(other.envelope), signalsOnDestruction(false) {}

ThreadEventDataEvent::~ThreadEventDataEvent() {
  if (signalsOnDestruction && envelope) envelope->Signal();
}

}  // namespace kor
