// Event types of the editor. Workers, dialogs, panes and the single-instance link hand a request
// or a result to the window that acts on it with one of these, on the main thread.
//
// Types that a worker thread raises, or that carry a client object, are of the base library's
// kor::korCommandEvent: it is safe to queue across threads and owns its client object, so the
// record goes with the last copy of the event whether or not a handler took it. The others are
// plain command events, raised on the main thread.
#pragma once
#include <wx/event.h>

#include "korCommandEvent.h"

#define QM_EVENT_TYPE(name, EventClass) wxDECLARE_EVENT(name, EventClass);
#include "qmEventTypes.inc"
#undef QM_EVENT_TYPE

// The remote account manager closed (posted by the account manager's window, whose library
// defines the type: NetAccountManager.h).
wxDECLARE_EVENT(ACCOUNT_MANAGER_CLOSING, wxCommandEvent);

// Every editor event type above in the order of its creation, for checks that count them.
struct qmEventTypeName {
  wxEventType type;
  const char* name;
};
const qmEventTypeName* qmEditorEventTypes(size_t* count);
