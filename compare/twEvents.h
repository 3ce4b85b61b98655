// The compare program's own event types. Workers post kor::korCommandEvent (the base library's
// command event, safe to queue across threads); the types only windows send carry the
// toolkit's command event. All are made once, at static initialisation.
#pragma once
#include <wx/event.h>

#include "korCommandEvent.h"

#define TW_EVENT_PUBLIC(name, cls) wxDECLARE_EVENT(name, cls);
#define TW_EVENT_PRIVATE(name, cls)
#define TW_EVENT(name, cls, visibility) TW_EVENT_##visibility(name, cls)
#include "twEventTypes.inc"
#undef TW_EVENT
#undef TW_EVENT_PRIVATE
#undef TW_EVENT_PUBLIC

// Every type made here, the private ones included, in the order they were made.
const wxEventType* twGetEventTypes(int& count);
