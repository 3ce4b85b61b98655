#include "jsfindreplace.h"

#include <js/Conversions.h>

#include "EvtData.h"
#include "jsdocument.h"
#include "jsobject.h"
#include "jsqmxobject.h"
#include "jsutil.h"

wxEvtHandler* JSFindReplace::qmapp = nullptr;
wxMutex* JSFindReplace::m_mutex = nullptr;
wxCondition* JSFindReplace::m_condition = nullptr;

namespace {
const JSClassOps findReplaceOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   &JSFindReplace::JSDestructor, nullptr, nullptr, nullptr};
constexpr uint64_t Bit(int n) { return uint64_t(1) << n; }
// The request kinds and commands of the find driver.
constexpr uint32_t kFind = 0, kReplace = 2, kFindNext = 1, kReplaceOne = 3, kReplaceAll = 4;
constexpr unsigned kFindPropAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
}  // namespace

const JSClass JSFindReplace::findReplaceClass = {
    "findReplace", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE, &findReplaceOps, nullptr, nullptr, nullptr};

const JSFunctionSpec JSFindReplace::findReplace_methods[] = {
    JS_FN("find", JSFindReplace::find, 1, JSPROP_ENUMERATE),
    JS_FN("replace", JSFindReplace::replace, 2, JSPROP_ENUMERATE),
    JS_FS_END,
};

#define QM_FR_PROP(name, id) JS_PSGS(name, JSFindReplace::Getter<id>, JSFindReplace::Setter<id>, kFindPropAttrs)
const JSPropertySpec JSFindReplace::findReplace_properties[] = {
    QM_FR_PROP("replaceAll", 2),     QM_FR_PROP("replaceInAllOpen", 3), QM_FR_PROP("mode", 0),
    QM_FR_PROP("fromCol", 1),        QM_FR_PROP("regExp", 4),           QM_FR_PROP("matchWord", 5),
    QM_FR_PROP("matchCase", 6),      QM_FR_PROP("searchDown", 7),       QM_FR_PROP("searchInColumn", 8),
    QM_FR_PROP("searchAscii", 9),    QM_FR_PROP("toCol", 10),           QM_FR_PROP("preserveCase", 11),
    QM_FR_PROP("selectText", 12),    JS_PS_END,
};
#undef QM_FR_PROP

void JSFindReplace::SetAppObj(wxEvtHandler* executor, wxMutex* mutex, wxCondition* condition) {
  qmapp = executor;
  m_mutex = mutex;
  m_condition = condition;
}

bool JSFindReplace::JSConstructor(JSContext*, JS::HandleObject obj) {
  if (!obj || JS::GetClass(obj) != &findReplaceClass) return false;
  jsObject::SetPrivate(obj, new JSFindReplace);
  return true;
}

void JSFindReplace::JSDestructor(JS::GCContext*, JSObject* obj) {
  delete JS::GetMaybePtrFromReservedSlot<JSFindReplace>(obj, 0);
}

uint64_t JSFindReplace::FindOptions() const {
  uint64_t o = Bit(14);
  if (regExp) o |= Bit(3);
  if (matchWord) o |= Bit(4);
  if (matchCase) o |= Bit(2);
  if (!searchDown) o |= Bit(17);
  if (mode == 1) o |= Bit(24);
  if (mode == 2) o |= Bit(32);
  if (searchInColumn) o |= Bit(41);
  return o;
}

uint64_t JSFindReplace::ReplaceOptions() const {
  uint64_t o = Bit(20);
  if (mode == 1) o |= Bit(24);
  if (mode == 2) o |= Bit(32);
  if (regExp) o |= Bit(3);
  if (matchWord) o |= Bit(4);
  if (matchCase) o |= Bit(2);
  if (selectText) o = (o & ~Bit(32)) | Bit(24);
  if (selectText || replaceAll) o |= Bit(21);
  if (preserveCase) o |= Bit(7);
  if (replaceInAllOpen) {
    o &= ~Bit(24);
    if (mode != 0 && !(o & Bit(32))) o |= Bit(32) | Bit(21);
  }
  if (!(o & Bit(24)) && searchInColumn) o |= Bit(41);
  return o;
}

namespace {
// The find object a method was called on; else "Illegal calling object." goes to the engine.
JSFindReplace* CallingObject(JSContext* cx, const JS::CallArgs& args, JS::MutableHandleObject self) {
  if (!args.computeThis(cx, self)) return nullptr;
  JSFindReplace* fr = jsObject::Private<JSFindReplace>(self, &JSFindReplace::findReplaceClass);
  if (!fr) JS_ReportErrorASCII(cx, "Illegal calling object.");
  return fr;
}

void FillRequest(EvtData& record, uint64_t options, const JSFindReplace& fr, const std::wstring& find,
                 const std::wstring& replacement, JSObject* parent) {
  record.request.flags = options;
  record.request.SetFindString(find);
  record.request.SetReplaceString(replacement);
  record.request.regexType = JSQmxObject::regexType;
  if (options & Bit(41)) {
    record.request.startColumn = fr.fromCol;
    record.request.endColumn = fr.toCol;
  }
  record.state = 2;
  record.extend = false;
  if (JSDocument* doc = JSDocument::Of(parent)) record.docPath = doc->GetDocPath();
}
}  // namespace

bool JSFindReplace::find(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  if (args.length() != 1 || !args[0].isString()) {
    args.rval().setBoolean(false);
    return true;
  }
  const std::wstring text = FromJSString(cx, args[0].toString());
  JS::RootedObject self(cx);
  JSFindReplace* fr = CallingObject(cx, args, &self);
  if (!fr) return false;
  JSObject* parent = jsObject::GetParent(self);
  {
    EvtData record(m_mutex, m_condition);
    FillRequest(record, fr->FindOptions(), *fr, text, std::wstring(), parent);
    record.kind = kFind;
    record.command = kFindNext;
    jsObject::PostFindRequest(qmapp, record);
    JSDocument* doc = JSDocument::Of(parent);
    if (!doc) {
      JS_ReportErrorASCII(cx, "Illegal parent object.");
      return false;
    }
    doc->found = record.result;
  }
  args.rval().setBoolean(true);
  return true;
}

bool JSFindReplace::replace(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  if (args.length() != 2 || !args[0].isString() || !args[1].isString()) {
    args.rval().setBoolean(false);
    return true;
  }
  const std::wstring text = FromJSString(cx, args[0].toString());
  const std::wstring replacement = FromJSString(cx, args[1].toString());
  JS::RootedObject self(cx);
  JSFindReplace* fr = CallingObject(cx, args, &self);
  if (!fr) return false;
  EvtData record(m_mutex, m_condition);
  FillRequest(record, fr->ReplaceOptions(), *fr, text, replacement, jsObject::GetParent(self));
  record.kind = kReplace;
  record.command = fr->replaceAll ? kReplaceAll : kReplaceOne;
  jsObject::PostFindRequest(qmapp, record);
  args.rval().setBoolean(true);
  return true;
}

bool JSFindReplace::JSGetProperty(JSContext*, JS::HandleObject obj, int tinyId, JS::MutableHandleValue vp) {
  if (tinyId < 0 || tinyId > 12) return true;
  JSFindReplace* fr = jsObject::Private<JSFindReplace>(obj, &findReplaceClass);
  if (!fr) return false;
  switch (tinyId) {
    case 0: vp.setInt32(fr->mode); break;
    case 1: vp.setInt32(fr->fromCol); break;
    case 2: vp.setBoolean(fr->replaceAll); break;
    case 3: vp.setBoolean(fr->replaceInAllOpen); break;
    case 4: vp.setBoolean(fr->regExp); break;
    case 5: vp.setBoolean(fr->matchWord); break;
    case 6: vp.setBoolean(fr->matchCase); break;
    case 7: vp.setBoolean(fr->searchDown); break;
    case 8: vp.setBoolean(fr->searchInColumn); break;
    case 9: vp.setBoolean(fr->searchAscii); break;
    case 10: vp.setInt32(fr->toCol); break;
    case 11: vp.setBoolean(fr->preserveCase); break;
    case 12: vp.setBoolean(fr->selectText); break;
  }
  return true;
}

bool JSFindReplace::JSSetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::HandleValue vp) {
  if (tinyId < 0 || tinyId > 12) return true;
  JSFindReplace* fr = jsObject::Private<JSFindReplace>(obj, &findReplaceClass);
  if (!fr) return false;
  // A flag is on only for the boolean true; a number is read as an integer.
  const bool on = vp.isBoolean() && vp.toBoolean();
  int32_t n = 0;
  if ((tinyId == 0 || tinyId == 1 || tinyId == 10) && !JS::ToInt32(cx, vp, &n)) return false;
  switch (tinyId) {
    case 0: fr->mode = n; break;
    case 1: fr->fromCol = n; break;
    case 2: fr->replaceAll = on; break;
    case 3: fr->replaceInAllOpen = on; break;
    case 4: fr->regExp = on; break;
    case 5: fr->matchWord = on; break;
    case 6: fr->matchCase = on; break;
    case 7: fr->searchDown = on; break;
    case 8: fr->searchInColumn = on; break;
    case 9: fr->searchAscii = on; break;
    case 10: fr->toCol = n; break;
    case 11: fr->preserveCase = on; break;
    case 12: fr->selectText = on; break;
  }
  return true;
}

template <int tinyId>
bool JSFindReplace::Getter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self)) return false;
  return JSGetProperty(cx, self, tinyId, args.rval());
}

template <int tinyId>
bool JSFindReplace::Setter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self)) return false;
  args.rval().setUndefined();
  return JSSetProperty(cx, self, tinyId, args.get(0));
}
