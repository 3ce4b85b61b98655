// The post-and-wait command record.
#include "EvtData.h"

#include <thread>

EvtData::EvtData(wxMutex* m, wxCondition* c)
    : condition(c), mutex(m), signalled(std::make_shared<std::atomic<bool>>(false)) {
  if (mutex) mutex->Lock();
}

EvtData::~EvtData() {
  if (mutex) mutex->Unlock();
}

void EvtData::Signal() {
  if (!mutex || !condition) {
    signalled->store(true);
    return;
  }
  const bool locked = mutex->Lock() == wxMUTEX_NO_ERROR;
  if (!signalled->exchange(true)) condition->Signal();
  if (locked) mutex->Unlock();
}

void EvtData::WaitForSignal(std::chrono::microseconds lookFirst) {
  if (!mutex || !condition) return;
  if (lookFirst.count() > 0 && !signalled->load()) {
    // Signal() takes the mutex: it is let go while looking, and the answer is read again under
    // it below, so a signal given meanwhile is neither lost nor waited for.
    mutex->Unlock();
    const auto until = std::chrono::steady_clock::now() + lookFirst;
    while (!signalled->load() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    mutex->Lock();
  }
  // The predicate guards against spurious wake-ups.
  while (!signalled->load()) condition->Wait();
}

void EvtData::QueueEvent(wxEvtHandler* handler, wxEventType type, EvtData* record, int id) {
  if (!handler) return;
  handler->QueueEvent(new EvtDataEvent(type, id, record));
}

EvtDataEvent::EvtDataEvent(wxEventType type, int id, EvtData* record)
    : korCommandEvent(type, id), guarded(record), signalled(record ? record->signalled : nullptr) {
  SetClientData(record);
}

EvtDataEvent::EvtDataEvent(const EvtDataEvent& other)
    : korCommandEvent(other), guarded(nullptr), signalled(nullptr) {}

EvtDataEvent::~EvtDataEvent() {
  // Runs on the thread that drops the event; the record is alive as long as it is unsignalled,
  // because its sender waits for the signal.
  if (guarded && signalled && !signalled->load()) guarded->Signal();
}
