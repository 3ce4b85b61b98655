// The editor view's command table as data: each entry's event type, id or id range, the id's
// name and the handler it reaches (see qmViewCommandTable.inc).
#pragma once

#include <vector>

#include <wx/event.h>

struct qmViewCommandEntry {
  wxEventType type;
  int first;          // wxID_ANY for an event of any id
  int last;           // the last id of a range; -1 for one id
  const char* name;   // the id's name (the event type's for any id)
  const char* handler;
};

// The entries in the order they are looked up.
const std::vector<qmViewCommandEntry>& qmViewCommandEntries();
