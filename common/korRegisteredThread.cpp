// The registered worker-thread base and the thread event types of the common library.
#include "korRegisteredThread.h"

#include <utility>

#include "korHelpers.h"

wxDEFINE_EVENT(korEVT_THREAD_EVENT, kor::korCommandEvent);
wxDEFINE_EVENT(korEVT_DIALOG, wxCommandEvent);

namespace kor {

THREAD_EVENT::THREAD_EVENT(korRegisteredThread* t, const wxString& u, int tid, int eid)
    : thread(t), uuid(u), threadId(tid), eventId(eid) {}

THREAD_EVENT::THREAD_EVENT(const THREAD_EVENT& other)
    : wxClientData(),
      thread(other.thread),
      uuid(other.uuid),
      threadId(other.threadId),
      eventId(other.eventId) {}

THREAD_EVENT& THREAD_EVENT::operator=(THREAD_EVENT other) {
  Swap(other);
  return *this;
}

void THREAD_EVENT::Swap(THREAD_EVENT& other) {
  std::swap(thread, other.thread);
  uuid.swap(other.uuid);
  std::swap(threadId, other.threadId);
  std::swap(eventId, other.eventId);
}

korRegisteredThread::korRegisteredThread(wxEvtHandler* h, int i, wxThreadKind kind)
    : wxThread(kind), handler(h), uuid(GenerateUUID()), id(i) {}

wxThread::ExitCode korRegisteredThread::Entry() {
  PostThreadEvent(THREAD_EVENT_STARTED);
  return 0;
}

void korRegisteredThread::OnExit() { PostThreadEvent(THREAD_EVENT_ENDED); }

void korRegisteredThread::PostThreadEvent(int eventId) {
  if (!handler) return;
  korCommandEvent event(korEVT_THREAD_EVENT, eventId);
  event.SetClientObject(new THREAD_EVENT(this, uuid, id, eventId));
  handler->AddPendingEvent(event);
}

}  // namespace kor
