// The script object "outputWindow": writes lines to the editor's output window, clears, copies,
// shows or hides it, and switches whether writes and status lines appear. Each method and
// property is one request to the executor.
#pragma once
#include <jsapi.h>

class CommonFuncs;
class EvtData;
class wxEvtHandler;
class wxMutex;
class wxCondition;

class JSOutputWindow {
 public:
  static const JSClass outputWindowClass;

  static void SetAppObj(wxEvtHandler* executor, wxMutex* mutex, wxCondition* condition);
  static bool JSConstructor(JSContext* cx, JS::HandleObject obj);
  static void JSDestructor(JS::GCContext* gcx, JSObject* obj);
  // The property hooks by tiny id: 0 showOutput, 1 showStatus, 2 visible.
  static bool JSGetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::MutableHandleValue vp);
  static bool JSSetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::HandleValue vp);

  static bool Clear(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool Copy(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool ShowWindow(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool Write(JSContext* cx, unsigned argc, JS::Value* vp);

  static const JSFunctionSpec outputWindow_methods[];
  static const JSPropertySpec outputWindow_properties[];

  static wxEvtHandler* qmapp;
  static wxMutex* m_mutex;
  static wxCondition* m_condition;
  static CommonFuncs* cf;

 private:
  template <int tinyId>
  static bool Getter(JSContext* cx, unsigned argc, JS::Value* vp);
  template <int tinyId>
  static bool Setter(JSContext* cx, unsigned argc, JS::Value* vp);
  // The object a method was called on, when it is an output window; else an engine error.
  static bool This(JSContext* cx, const JS::CallArgs& args, JS::MutableHandleObject self);
  // Posts `id` with the record filled by the caller; true when retVal is not 0.
  static bool PostForRetVal(int id, EvtData& record);
};
