/*
 * Lets scripts drive the output window, which they never touch directly: each call fills an
 * EvtData record, posts it to the executor and blocks until it is answered. Methods go through
 * This and PostForRetVal and read their answer from the record's number; property reads take it
 * from result. Writing an empty text is answered here without a request. SetAppObj and
 * JSConstructor have to run first, as they supply the executor and the helper object that travels
 * with each request.
 */
#include "jsoutputwindow.h"

#include "CommonFuncs.h"
#include "EvtData.h"
#include "jsobject.h"
#include "jsrequests.h"
#include "jsutil.h"

#include <js/Conversions.h>

wxEvtHandler* JSOutputWindow::qmapp = nullptr;
wxMutex* JSOutputWindow::m_mutex = nullptr;
wxCondition* JSOutputWindow::m_condition = nullptr;
// One helper serves the whole class, not one per object: JSConstructor replaces it and
// JSDestructor frees it and resets the pointer to null.
CommonFuncs* JSOutputWindow::cf = nullptr;

namespace {
const JSClassOps outputWindowOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    &JSOutputWindow::JSDestructor, nullptr, nullptr, nullptr};

// The private record: it only marks an object as made by the construct hook.
struct OutputWindowRecord {};
}  // namespace

// Only slot 0 is reserved, so jsObject::SetParent stores no parent on this object and GetParent
// returns null for it.
const JSClass JSOutputWindow::outputWindowClass = {
    "outputWindow", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &outputWindowOps, nullptr, nullptr, nullptr};

// The counts only set each function's script-visible length; they do not limit what a script
// passes. showWindow says 0 here yet accepts exactly one boolean.
const JSFunctionSpec JSOutputWindow::outputWindow_methods[] = {
    JS_FN("clear", JSOutputWindow::Clear, 0, JSPROP_ENUMERATE),
    JS_FN("copy", JSOutputWindow::Copy, 0, JSPROP_ENUMERATE),
    JS_FN("showWindow", JSOutputWindow::ShowWindow, 0, JSPROP_ENUMERATE),
    JS_FN("write", JSOutputWindow::Write, 1, JSPROP_ENUMERATE),
    JS_FS_END,
};

// "visible" has no setter, so id 2 reaches JSGetProperty only.
const JSPropertySpec JSOutputWindow::outputWindow_properties[] = {
    JS_PSGS("showOutput", JSOutputWindow::Getter<0>, JSOutputWindow::Setter<0>, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PSGS("showStatus", JSOutputWindow::Getter<1>, JSOutputWindow::Setter<1>, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PSG("visible", JSOutputWindow::Getter<2>, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PS_END,
};

void JSOutputWindow::SetAppObj(wxEvtHandler* executor, wxMutex* mutex, wxCondition* condition) {
  qmapp = executor;
  m_mutex = mutex;
  m_condition = condition;
}

bool JSOutputWindow::JSConstructor(JSContext*, JS::HandleObject obj) {
  if (!obj) return false;
  delete cf;
  cf = new CommonFuncs;
  // The record is empty, but its address is not null, and that is what the property hooks test
  // through jsObject::Private.
  jsObject::SetPrivate(obj, new OutputWindowRecord);
  return true;
}

void JSOutputWindow::JSDestructor(JS::GCContext*, JSObject* obj) {
  delete JS::GetMaybePtrFromReservedSlot<OutputWindowRecord>(obj, 0);
  delete cf;
  cf = nullptr;
}

// JS_InstanceOf reports the engine error only when it is given the call's arguments, and it wants
// them non-const, hence the copy. It checks the class, not the record in slot 0.
bool JSOutputWindow::This(JSContext* cx, const JS::CallArgs& args, JS::MutableHandleObject self) {
  if (!args.computeThis(cx, self)) return false;
  JS::CallArgs copy = args;
  return JS_InstanceOf(cx, self, &outputWindowClass, &copy);
}

// Attaches the shared helper, so callers fill in only what their request needs. Requests that
// answer in result, like the property reads, call PostRequest themselves.
bool JSOutputWindow::PostForRetVal(int id, EvtData& record) {
  record.funcs = cf;
  jsObject::PostRequest(qmapp, id, record);
  return record.number != 0;
}

bool JSOutputWindow::Clear(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  EvtData record(m_mutex, m_condition);
  args.rval().setBoolean(PostForRetVal(jsRequest::ClearOutputWin, record));
  return true;
}

bool JSOutputWindow::Copy(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  EvtData record(m_mutex, m_condition);
  args.rval().setBoolean(PostForRetVal(jsRequest::CopyOutputWin, record));
  return true;
}

bool JSOutputWindow::ShowWindow(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  // Only a real boolean is accepted: showWindow(1) returns false and posts nothing.
  if (args.length() != 1 || !args[0].isBoolean()) {
    args.rval().setBoolean(false);
    return true;
  }
  EvtData record(m_mutex, m_condition);
  // result carries the wish to show or hide on the way out; the answer comes back in number.
  record.result = args[0].toBoolean();
  args.rval().setBoolean(PostForRetVal(jsRequest::ShowHideOutputWin, record));
  return true;
}

bool JSOutputWindow::Write(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  if (args.length() != 1 || !args[0].isString()) {
    args.rval().setBoolean(false);
    return true;
  }
  const std::wstring text = FromJSString(cx, args[0].toString());
  // An empty text counts as written, so the script gets true without a wait for the executor.
  if (text.empty()) {
    args.rval().setBoolean(true);
    return true;
  }
  EvtData record(m_mutex, m_condition);
  record.textC = text;
  args.rval().setBoolean(PostForRetVal(jsRequest::WritetoOutputWin, record));
  return true;
}

bool JSOutputWindow::JSGetProperty(JSContext*, JS::HandleObject obj, int tinyId, JS::MutableHandleValue vp) {
  // Fails for an object of another class and for one that JSConstructor never marked.
  if (!jsObject::Private<OutputWindowRecord>(obj, &outputWindowClass)) return false;
  int id = 0;
  switch (tinyId) {
    case 0: id = jsRequest::GetShowOutputInOPWin; break;
    case 1: id = jsRequest::GetShowStatusInOPWin; break;
    case 2: id = jsRequest::OutputWindowIsVisible; break;
    default: return true;
  }
  EvtData record(m_mutex, m_condition);
  record.funcs = cf;
  jsObject::PostRequest(qmapp, id, record);
  vp.setBoolean(record.result);
  return true;
}

bool JSOutputWindow::JSSetProperty(JSContext*, JS::HandleObject obj, int tinyId, JS::HandleValue vp) {
  if (!jsObject::Private<OutputWindowRecord>(obj, &outputWindowClass)) return false;
  int id = 0;
  switch (tinyId) {
    case 0: id = jsRequest::ShowOutputInOutputWin; break;
    case 1: id = jsRequest::ShowStatusInOutputWin; break;
    // An id without a setter is accepted and changes nothing.
    default: return true;
  }
  EvtData record(m_mutex, m_condition);
  record.funcs = cf;
  // Values other than the booleans count by the language's own truth.
  record.result = JS::ToBoolean(vp);
  jsObject::PostRequest(qmapp, id, record);
  return true;
}

// One instance for each tiny id in the property table, since the engine passes an accessor no id.
// The class check is left to JSGetProperty.
template <int tinyId>
bool JSOutputWindow::Getter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self)) return false;
  return JSGetProperty(cx, self, tinyId, args.rval());
}

template <int tinyId>
bool JSOutputWindow::Setter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self)) return false;
  args.rval().setUndefined();
  // A call without a value passes undefined, which JSSetProperty turns into false.
  return JSSetProperty(cx, self, tinyId, args.get(0));
}
