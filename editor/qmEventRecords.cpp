// Records of the editor's events (see qmEventRecords.h).
#include "qmEventRecords.h"

void qmQueueRecordEvent(wxEvtHandler* handler, wxEventType type, int id, wxClientData* record) {
  auto* event = new kor::korCommandEvent(type, id);
  event->SetClientObject(record);
  if (!handler) {
    delete event;
    return;
  }
  wxQueueEvent(handler, event);
}
