// Records of the editor's events (see qmEventRecords.h).
#include "qmEventRecords.h"

#include "qmEventTypes.h"

void qmQueueRecordEvent(wxEvtHandler* handler, wxEventType type, int id, wxClientData* record) {
  auto* event = new kor::korCommandEvent(type, id);
  // Attached before the null check, so deleting the event below frees the record too.
  event->SetClientObject(record);
  if (!handler) {
    delete event;
    return;
  }
  // wxQueueEvent takes ownership of the event, so neither it nor the record may be touched
  // afterwards.
  wxQueueEvent(handler, event);
}

void PostOutput(wxEvtHandler* handler, const wxString& text, const wxString& unused, int64_t line, int32_t column,
                int64_t position, uint32_t flags) {
  PostOutputAs(qmEVT_OUTPUT, handler, text, unused, line, column, position, flags);
}

void PostOutput(wxEvtHandler* handler, std::vector<OUTWINSTRUCT>& queue, uint32_t flags) {
  // The queue passes by non-const reference: callers should not count on its contents afterwards.
  PostOutputAs(qmEVT_OUTPUT, handler, queue, flags);
}
