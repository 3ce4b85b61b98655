// What every script object shares: its native record in reserved slot 0 of its engine object,
// the table functions that give it its methods and properties, and the post-and-wait of one
// request to the executor.
#pragma once
#include <jsapi.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>

class EvtData;
class wxEvtHandler;

namespace jsObject {
// The native record of an object of `clasp`; null for another class or a bare object.
template <typename T>
T* Private(JSObject* obj, const JSClass* clasp) {
  if (!obj || JS::GetClass(obj) != clasp) return nullptr;
  return JS::GetMaybePtrFromReservedSlot<T>(obj, 0);
}
inline void SetPrivate(JSObject* obj, void* record) { JS::SetReservedSlot(obj, 0, JS::PrivateValue(record)); }
// The objects above `obj` in the tree that scripts see (the engine keeps no parents of its own):
// level 1 the parent, level 2 the parent's parent, in reserved slots 1 and 2 of the classes
// that have them; null when none was set.
void SetParent(JSObject* obj, JSObject* parent, unsigned level = 1);
JSObject* GetParent(JSObject* obj, unsigned level = 1);

// Posts the request `id` with `record` to `executor` and waits for its answer; without an
// executor nothing is posted and the record keeps its values.
void PostRequest(wxEvtHandler* executor, int id, EvtData& record);
// The same for a find or replace request: a qmEVT_FINDREPLACE event with the id -1.
void PostFindRequest(wxEvtHandler* executor, EvtData& record);
}  // namespace jsObject

// The attributes of the objects held by the application object and its children.
constexpr unsigned kJSPropEnumPerm = JSPROP_ENUMERATE | JSPROP_PERMANENT;
constexpr unsigned kJSPropEnumReadOnlyPerm = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
