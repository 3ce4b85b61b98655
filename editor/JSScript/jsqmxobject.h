// The application object "Quillmark": its native record, its engine class, and the table
// functions every script object uses.
#pragma once
#include <cstdint>

#include <jsapi.h>

class CommonFuncs;
class wxEvtHandler;
class wxMutex;
class wxCondition;

class JSQmxObject {
 public:
  static const JSClass qmClass;

  // The executor and the script thread's pair, for the requests of this run.
  static void SetAppObj(wxEvtHandler* executor, wxMutex* mutex, wxCondition* condition);
  // Gives `obj` its native record and a new CommonFuncs; false when either cannot be made.
  static bool JSConstructor(JSContext* cx, JS::HandleObject obj);
  static void JSDestructor(JS::GCContext* gcx, JSObject* obj);

  static bool defineFunctions(JSContext* cx, JS::HandleObject obj, const JSFunctionSpec* fs);
  static bool defineProperties(JSContext* cx, JS::HandleObject obj, const JSPropertySpec* ps);

  static wxEvtHandler* qmapp;
  static wxMutex* m_mutex;
  static wxCondition* m_condition;
  static CommonFuncs* cf;
  // The scripts' regular-expression type: 0 Perl, 1 Unix, 2 the editor's own; kept across runs.
  static int32_t regexType;

  static const JSFunctionSpec qm_methods[];
  static const JSPropertySpec qm_properties[];

 private:
  static bool qmReOn(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool unixReOn(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool perlReOn(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool SetRegex(JSContext* cx, unsigned argc, JS::Value* vp, int32_t type);
  static bool GetRegexMode(JSContext* cx, unsigned argc, JS::Value* vp);
};
