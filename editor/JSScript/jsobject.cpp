/*
 * Hands requests to the executor and blocks until they are answered, and keeps the objects' tree
 * links in reserved slots.
 */
#include "jsobject.h"

#include "EvtData.h"
#include "qmEventTypes.h"

void jsObject::PostRequest(wxEvtHandler* executor, int id, EvtData& record) {
  if (!executor) return;
  EvtData::QueueEvent(executor, wxEVT_MENU, &record, id);
  record.WaitForSignal();
}

void jsObject::PostFindRequest(wxEvtHandler* executor, EvtData& record) {
  if (!executor) return;
  EvtData::QueueEvent(executor, qmEVT_FINDREPLACE, &record, -1);
  record.WaitForSignal();
}

// A level without a slot is ignored: a class with one slot has only index 0, so level 1 stores
// nothing.
void jsObject::SetParent(JSObject* obj, JSObject* parent, unsigned level) {
  if (obj && parent && JSCLASS_RESERVED_SLOTS(JS::GetClass(obj)) > level)
    JS::SetReservedSlot(obj, level, JS::ObjectValue(*parent));
}

JSObject* jsObject::GetParent(JSObject* obj, unsigned level) {
  if (!obj || JSCLASS_RESERVED_SLOTS(JS::GetClass(obj)) <= level) return nullptr;
  const JS::Value v = JS::GetReservedSlot(obj, level);
  return v.isObject() ? &v.toObject() : nullptr;
}
