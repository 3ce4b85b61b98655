#include "jsobject.h"

#include "EvtData.h"

void jsObject::PostRequest(wxEvtHandler* executor, int id, EvtData& record) {
  if (!executor) return;
  EvtData::QueueEvent(executor, wxEVT_MENU, &record, id);
  record.WaitForSignal();
}
