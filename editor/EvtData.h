// The command record of the post-and-wait exchange between a worker thread and the main
// thread. The worker makes the record bound to its mutex and condition (which locks the
// mutex), posts an event carrying the record's address, and waits; the main thread acts on the
// record and calls Signal(). The record is signalled exactly once: when the event is dropped
// unhandled (its receiver destroyed, the program shutting down) or the handler forgets to
// signal, the queued event signals on its destruction, so no waiter is left without a way out.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "korCommandEvent.h"
#include "qmFindTypes.h"

class CommonFuncs;

class EvtData {
 public:
  // Either pointer may be null; a record with a mutex holds it from here to its destruction.
  EvtData(wxMutex* mutex, wxCondition* condition);
  ~EvtData();
  EvtData(const EvtData&) = delete;
  EvtData& operator=(const EvtData&) = delete;

  // Wakes the waiting sender. Only the first call has an effect. The caller must not touch
  // the record afterwards: the sender may already have destroyed it.
  void Signal();
  bool IsSignalled() const { return signalled->load(); }
  // Sender side, with the mutex held (as after construction): waits until Signal() was called.
  // Returns at once for a record without a mutex and condition. With `lookFirst`, the sender
  // first looks for the signal that long with the mutex let go (the receiver's answer often
  // comes in microseconds, sooner than a sleeping thread is woken), then waits as without.
  void WaitForSignal(std::chrono::microseconds lookFirst = std::chrono::microseconds(0));

  // Queues an event of `type` whose client data is `record` to `handler`. Should the event be
  // destroyed before anyone signalled the record, it signals it then.
  static void QueueEvent(wxEvtHandler* handler, wxEventType type, EvtData* record, int id = wxID_ANY);

  uint32_t kind = 0;
  bool extend = false;
  uint32_t command = 0;
  uint32_t state = 0;
  AllOpenFiles openFiles;   // find requests over all open files
  FINDSTRUCT request;       // the find or replace request of scripts and macros
  wxString docPath;
  bool flagA = false;
  bool flagB = false;
  bool flagC = false;
  // The four keys of a macro's legacy record 118: option word, first and last column.
  uint32_t keyOptions[4] = {0, 0, 0, 0};
  int32_t keyColumns[4][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  uint8_t byteArg = 0;
  uint32_t intArg = 0;
  uint64_t posArg = 0;
  wxString textA;
  wxString textB;
  CommonFuncs* funcs = nullptr;
  wxString textC;
  int64_t number = -1;
  bool result = false;

 private:
  friend class EvtDataEvent;
  wxCondition* condition;
  wxMutex* mutex;
  // Shared with the queued event, which must learn that the record was signalled without
  // touching the record (it may be gone by then).
  std::shared_ptr<std::atomic<bool>> signalled;
};

// The queued event of EvtData::QueueEvent; copies made by the toolkit do not guard the record.
class EvtDataEvent : public kor::korCommandEvent {
 public:
  EvtDataEvent(wxEventType type, int id, EvtData* record);
  EvtDataEvent(const EvtDataEvent& other);
  ~EvtDataEvent() override;
  wxEvent* Clone() const override { return new EvtDataEvent(*this); }
  // For a handler that answers later (after the event is gone): the event no longer signals
  // the record on its destruction, and the handler must signal it on every path itself.
  void ReleaseRecord() { guarded = nullptr; }

 private:
  EvtData* guarded;
  std::shared_ptr<std::atomic<bool>> signalled;
};
