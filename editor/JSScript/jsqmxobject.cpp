#include "jsqmxobject.h"

#include "CommonFuncs.h"
#include "jsobject.h"

wxEvtHandler* JSQmxObject::qmapp = nullptr;
wxMutex* JSQmxObject::m_mutex = nullptr;
wxCondition* JSQmxObject::m_condition = nullptr;
CommonFuncs* JSQmxObject::cf = nullptr;
int32_t JSQmxObject::regexType = 0;

namespace {
const JSClassOps qmClassOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &JSQmxObject::JSDestructor,
                               nullptr, nullptr, nullptr};
}  // namespace

const JSClass JSQmxObject::qmClass = {"Quillmark", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                                      &qmClassOps, nullptr, nullptr, nullptr};

const JSFunctionSpec JSQmxObject::qm_methods[] = {
    JS_FN("qmReOn", JSQmxObject::qmReOn, 0, JSPROP_ENUMERATE),
    JS_FN("unixReOn", JSQmxObject::unixReOn, 0, JSPROP_ENUMERATE),
    JS_FN("perlReOn", JSQmxObject::perlReOn, 0, JSPROP_ENUMERATE),
    JS_FS_END,
};

const JSPropertySpec JSQmxObject::qm_properties[] = {
    JS_PSG("regexMode", JSQmxObject::GetRegexMode, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PS_END,
};

void JSQmxObject::SetAppObj(wxEvtHandler* executor, wxMutex* mutex, wxCondition* condition) {
  qmapp = executor;
  m_mutex = mutex;
  m_condition = condition;
}

bool JSQmxObject::JSConstructor(JSContext*, JS::HandleObject obj) {
  if (!obj) return false;
  delete cf;
  cf = new CommonFuncs;
  jsObject::SetPrivate(obj, new JSQmxObject);
  return true;
}

void JSQmxObject::JSDestructor(JS::GCContext*, JSObject* obj) {
  delete JS::GetMaybePtrFromReservedSlot<JSQmxObject>(obj, 0);
  delete cf;
  cf = nullptr;
}

bool JSQmxObject::defineFunctions(JSContext* cx, JS::HandleObject obj, const JSFunctionSpec* fs) {
  return JS_DefineFunctions(cx, obj, fs);
}

bool JSQmxObject::defineProperties(JSContext* cx, JS::HandleObject obj, const JSPropertySpec* ps) {
  return JS_DefineProperties(cx, obj, ps);
}

bool JSQmxObject::SetRegex(JSContext* cx, unsigned argc, JS::Value* vp, int32_t type) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self) || !JS_InstanceOf(cx, self, &qmClass, &args)) return false;
  regexType = type;
  args.rval().setBoolean(true);
  return true;
}

bool JSQmxObject::qmReOn(JSContext* cx, unsigned argc, JS::Value* vp) { return SetRegex(cx, argc, vp, 2); }
bool JSQmxObject::unixReOn(JSContext* cx, unsigned argc, JS::Value* vp) { return SetRegex(cx, argc, vp, 1); }
bool JSQmxObject::perlReOn(JSContext* cx, unsigned argc, JS::Value* vp) { return SetRegex(cx, argc, vp, 0); }

bool JSQmxObject::GetRegexMode(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self) || !jsObject::Private<JSQmxObject>(self, &qmClass)) return false;
  const int32_t mode = (regexType >= 0 && regexType <= 2) ? 2 - regexType : 0;
  args.rval().setInt32(mode);
  return true;
}
