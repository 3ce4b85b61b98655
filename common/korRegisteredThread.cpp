// The registered worker-thread base and the thread event types of the common library.
#include "korRegisteredThread.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "korHelpers.h"

wxDEFINE_EVENT(korEVT_THREAD_EVENT, kor::korCommandEvent);
wxDEFINE_EVENT(korEVT_DIALOG, wxCommandEvent);

namespace kor {

// Whether a worker's system thread has finished, told by the worker's last act. Held by the
// worker and by the waits made for its end; its holders are counted under its own lock, so the
// last one to let go (on whichever thread) frees it after everything the others did with it.
class SystemThreadEnd {
 public:
  void Finish() {
    std::lock_guard<std::mutex> hold(lock);
    done = true;
    finished.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> hold(lock);
    finished.wait(hold, [this] { return done; });
  }
  bool Done() {
    std::lock_guard<std::mutex> hold(lock);
    return done;
  }
  void Hold() {
    std::lock_guard<std::mutex> hold(lock);
    ++holders;
  }
  static void Release(SystemThreadEnd* end) {
    bool last;
    {
      std::lock_guard<std::mutex> hold(end->lock);
      last = --end->holders == 0;
    }
    if (last) delete end;
  }
  const std::thread::id worker = std::this_thread::get_id();

 private:
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  int holders = 1;  // the worker
};

namespace {

// Kept in the worker's thread-local storage: its destructor runs as the system thread finishes,
// after the toolkit has deleted the thread object and done its own end-of-thread work. Made
// when the thread starts, so that the thread-local objects made later by the worker's code
// (converters and caches) are destroyed before it.
struct SystemThreadEndMark {
  SystemThreadEnd* end = nullptr;
  ~SystemThreadEndMark() {
    if (!end) return;
    end->Finish();
    SystemThreadEnd::Release(end);
  }
};

thread_local SystemThreadEndMark systemThreadEndMark;

SystemThreadEnd* CurrentSystemThreadEnd() {
  if (!systemThreadEndMark.end) systemThreadEndMark.end = new SystemThreadEnd;
  return systemThreadEndMark.end;
}

}  // namespace

ThreadEndWait::ThreadEndWait(SystemThreadEnd* e) : end(e) { end->Hold(); }

ThreadEndWait::~ThreadEndWait() {
  // The worker cannot wait for its own end.
  if (std::this_thread::get_id() != end->worker) end->Wait();
  SystemThreadEnd::Release(end);
}

bool ThreadEndWait::Finished() const { return end->Done(); }

THREAD_EVENT::THREAD_EVENT(korRegisteredThread* t, const wxString& u, int tid, int eid)
    : thread(t), uuid(u), threadId(tid), eventId(eid) {}

THREAD_EVENT::THREAD_EVENT(const THREAD_EVENT& other)
    : wxClientData(),
      thread(other.thread),
      uuid(other.uuid),
      threadId(other.threadId),
      eventId(other.eventId),
      endWait(other.endWait) {}

THREAD_EVENT& THREAD_EVENT::operator=(THREAD_EVENT other) {
  Swap(other);
  return *this;
}

void THREAD_EVENT::Swap(THREAD_EVENT& other) {
  std::swap(thread, other.thread);
  uuid.swap(other.uuid);
  std::swap(threadId, other.threadId);
  std::swap(eventId, other.eventId);
  endWait.swap(other.endWait);
}

korRegisteredThread::korRegisteredThread(wxEvtHandler* h, int i, wxThreadKind kind)
    : wxThread(kind), handler(h), uuid(GenerateUUID()), id(i) {}

wxThread::ExitCode korRegisteredThread::Entry() {
  CurrentSystemThreadEnd();
  PostThreadEvent(THREAD_EVENT_STARTED);
  return 0;
}

std::shared_ptr<ThreadEndWait> korRegisteredThread::WatchSystemThreadEnd() {
  return std::make_shared<ThreadEndWait>(CurrentSystemThreadEnd());
}

void korRegisteredThread::OnExit() { PostThreadEvent(THREAD_EVENT_ENDED); }

void korRegisteredThread::PostThreadEvent(int eventId) {
  if (!handler) return;
  auto* record = new THREAD_EVENT(this, uuid, id, eventId);
  if (eventId == THREAD_EVENT_ENDED) record->endWait = WatchSystemThreadEnd();
  // Queued without a copy kept here: were the worker's copy the last one, the wait would be
  // skipped.
  auto* event = new korCommandEvent(korEVT_THREAD_EVENT, eventId);
  event->SetClientObject(record);
  handler->QueueEvent(event);
}

}  // namespace kor
