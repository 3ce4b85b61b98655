/*
 * Turns script calls into search and replace requests for the find driver. Property accessors
 * store the options in one native record per engine object; the two methods pack that record into
 * a 64-bit option word, and PostInFiles sends it with the texts, folder and file filter and waits
 * for the answer. SetAppObj has to supply the executor, mutex and condition first, since without
 * an executor nothing is posted. The regular expression type is no option of this object: it is
 * read from JSQmxObject::regexType when the request is built.
 */
#include "jsfrinfiles.h"

#include <js/Conversions.h>

#include "EvtData.h"
#include "jsobject.h"
#include "jsqmxobject.h"
#include "jsutil.h"

wxEvtHandler* JSFRInFiles::qmapp = nullptr;
wxMutex* JSFRInFiles::m_mutex = nullptr;
wxCondition* JSFRInFiles::m_condition = nullptr;

namespace {
const JSClassOps frInFilesOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 &JSFRInFiles::JSDestructor, nullptr, nullptr, nullptr};
// The cast comes before the shift because bits 33, 34, 40 and 46 lie beyond a 32-bit int.
constexpr uint64_t Bit(int n) { return uint64_t(1) << n; }
constexpr unsigned kFilesPropAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
// The request kinds and commands of the find driver.
constexpr uint32_t kFindInFiles = 1, kReplaceInFiles = 3, kStartInFiles = 5, kReplaceAll = 4;
}  // namespace

// Slot 0 holds the native record and slot 1 the parent that findInFiles asks for. Foreground
// finalizing keeps JSDestructor off the engine's background threads.
const JSClass JSFRInFiles::frInFilesClass = {
    "frInFiles", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE, &frInFilesOps, nullptr, nullptr, nullptr};

const JSFunctionSpec JSFRInFiles::frInFiles_methods[] = {
    JS_FN("find", JSFRInFiles::findInFiles, 1, JSPROP_ENUMERATE),
    JS_FN("replace", JSFRInFiles::replaceInFiles, 2, JSPROP_ENUMERATE),
    JS_FS_END,
};

// The number is a tiny id, not an option bit: reverseSearch has id 7 but sends bit 33, and
// preserveCase has id 8 but sends bit 7.
#define QM_FIF_PROP(name, id) JS_PSGS(name, JSFRInFiles::Getter<id>, JSFRInFiles::Setter<id>, kFilesPropAttrs)
const JSPropertySpec JSFRInFiles::frInFiles_properties[] = {
    QM_FIF_PROP("regExp", 3),           QM_FIF_PROP("searchSubs", 0),
    QM_FIF_PROP("useOutputWindow", 1),  QM_FIF_PROP("matchCase", 2),
    QM_FIF_PROP("matchWord", 4),        QM_FIF_PROP("logChanges", 5),
    QM_FIF_PROP("unicodeSearch", 6),    QM_FIF_PROP("reverseSearch", 7),
    QM_FIF_PROP("displayLinesDoNotMatch", 13), QM_FIF_PROP("ignoreHiddenSubs", 12),
    QM_FIF_PROP("preserveCase", 8),     QM_FIF_PROP("filesToSearch", 9),
    QM_FIF_PROP("directoryStart", 10),  QM_FIF_PROP("searchInFilesTypes", 11),
    JS_PS_END,
};
#undef QM_FIF_PROP

void JSFRInFiles::SetAppObj(wxEvtHandler* executor, wxMutex* mutex, wxCondition* condition) {
  qmapp = executor;
  m_mutex = mutex;
  m_condition = condition;
}

// Run it once for each object, since SetPrivate overwrites the slot without freeing an earlier
// record. An object of another class is refused before anything is allocated.
bool JSFRInFiles::JSConstructor(JSContext*, JS::HandleObject obj) {
  if (!obj || JS::GetClass(obj) != &frInFilesClass) return false;
  jsObject::SetPrivate(obj, new JSFRInFiles);
  return true;
}

// The engine object owns its record. If none was ever set, the slot reads as null and the delete
// does nothing.
void JSFRInFiles::JSDestructor(JS::GCContext*, JSObject* obj) {
  delete JS::GetMaybePtrFromReservedSlot<JSFRInFiles>(obj, 0);
}

// Gives exactly one scope bit for whatever number a script stored: 2 gives bit 34, while 4, -1 and
// 99 all fall to bit 11.
uint64_t JSFRInFiles::ScopeBit() const {
  switch (filesToSearch) {
    case 0: return Bit(8);
    case 1: return Bit(9);
    case 2: return Bit(34);
    case 3: return Bit(10);
    default: return Bit(11);
  }
}

// With searchSubs and matchCase on and filesToSearch 0, the word is 256 + 1 + 4 = 261. logChanges
// and preserveCase travel only in ReplaceOptions.
uint64_t JSFRInFiles::FindOptions() const {
  uint64_t o = ScopeBit();
  if (searchSubs) o |= Bit(0);
  if (useOutputWindow) o |= Bit(1);
  if (matchCase) o |= Bit(2);
  if (regExp) o |= Bit(3);
  if (matchWord) o |= Bit(4);
  if (unicodeSearch) o |= Bit(6);
  if (reverseSearch) o |= Bit(33);
  if (displayLinesDoNotMatch) o |= Bit(46);
  if (ignoreHiddenSubs) o |= Bit(40);
  return o;
}

// Leaves out useOutputWindow, reverseSearch and displayLinesDoNotMatch, so these do not change a
// replace request. With matchWord and preserveCase on and filesToSearch 1, the word is 512 + 16 +
// 128 = 656.
uint64_t JSFRInFiles::ReplaceOptions() const {
  uint64_t o = ScopeBit();
  if (searchSubs) o |= Bit(0);
  if (matchCase) o |= Bit(2);
  if (regExp) o |= Bit(3);
  if (matchWord) o |= Bit(4);
  if (logChanges) o |= Bit(5);
  if (unicodeSearch) o |= Bit(6);
  if (preserveCase) o |= Bit(7);
  if (ignoreHiddenSubs) o |= Bit(40);
  return o;
}

namespace {
// Returns null with an exception pending, so callers must return false at once. An object of the
// right class that never went through JSConstructor is refused too, because its slot holds no
// record.
JSFRInFiles* CallingObject(JSContext* cx, const JS::CallArgs& args, JS::MutableHandleObject self) {
  if (!args.computeThis(cx, self)) return nullptr;
  JSFRInFiles* f = jsObject::Private<JSFRInFiles>(self, &JSFRInFiles::frInFilesClass);
  if (!f) JS_ReportErrorASCII(cx, "Illegal calling object.");
  return f;
}

void PostInFiles(const JSFRInFiles& f, uint64_t options, uint32_t kind, uint32_t command, const std::wstring& find,
                 const std::wstring& replacement) {
  // The record lives on this stack frame, which stays in place while PostFindRequest waits for the
  // signal.
  EvtData record(JSFRInFiles::m_mutex, JSFRInFiles::m_condition);
  record.request.flags = options;
  record.request.SetFindString(find);
  record.request.SetReplaceString(replacement);
  record.request.regexType = JSQmxObject::regexType;
  record.request.fileFilter = f.searchInFilesTypes;
  record.request.folders = f.directoryStart;
  record.kind = kind;
  record.command = command;
  record.state = 2;
  record.extend = false;
  jsObject::PostFindRequest(JSFRInFiles::qmapp, record);
}
}  // namespace

bool JSFRInFiles::findInFiles(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self)) return false;
  // Find runs only on an object whose slot 1 links to the application object; a detached one fails
  // here, before its arguments are looked at.
  JSObject* parent = jsObject::GetParent(self);
  if (!parent || JS::GetClass(parent) != &JSQmxObject::qmClass) return false;
  JSFRInFiles* f = CallingObject(cx, args, &self);
  if (!f) return false;
  // Wrong arguments are no script error: the call returns false and posts nothing.
  if (args.length() != 1 || !args[0].isString()) {
    args.rval().setBoolean(false);
    return true;
  }
  PostInFiles(*f, f->FindOptions(), kFindInFiles, kStartInFiles, FromJSString(cx, args[0].toString()), std::wstring());
  // True means that the request was made, not that something was found: no result is read back
  // from the record.
  args.rval().setBoolean(true);
  return true;
}

bool JSFRInFiles::replaceInFiles(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  if (args.length() != 2 || !args[0].isString() || !args[1].isString()) {
    args.rval().setBoolean(false);
    return true;
  }
  const std::wstring find = FromJSString(cx, args[0].toString());
  const std::wstring replacement = FromJSString(cx, args[1].toString());
  JS::RootedObject self(cx);
  JSFRInFiles* f = CallingObject(cx, args, &self);
  if (!f) return false;
  PostInFiles(*f, f->ReplaceOptions(), kReplaceInFiles, kReplaceAll, find, replacement);
  args.rval().setBoolean(true);
  return true;
}

bool JSFRInFiles::JSGetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::MutableHandleValue vp) {
  // An unknown id counts as handled and leaves the value alone.
  if (tinyId < 0 || tinyId > 13) return true;
  JSFRInFiles* f = jsObject::Private<JSFRInFiles>(obj, &frInFilesClass);
  if (!f) return false;
  switch (tinyId) {
    case 0: vp.setBoolean(f->searchSubs); break;
    case 1: vp.setBoolean(f->useOutputWindow); break;
    case 2: vp.setBoolean(f->matchCase); break;
    case 3: vp.setBoolean(f->regExp); break;
    case 4: vp.setBoolean(f->matchWord); break;
    case 5: vp.setBoolean(f->logChanges); break;
    case 6: vp.setBoolean(f->unicodeSearch); break;
    case 7: vp.setBoolean(f->reverseSearch); break;
    case 8: vp.setBoolean(f->preserveCase); break;
    case 9: vp.setInt32(f->filesToSearch); break;
    case 10: vp.setString(ToJSString(cx, f->directoryStart.ToStdWstring())); break;
    case 11: vp.setString(ToJSString(cx, f->searchInFilesTypes.ToStdWstring())); break;
    case 12: vp.setBoolean(f->ignoreHiddenSubs); break;
    case 13: vp.setBoolean(f->displayLinesDoNotMatch); break;
  }
  return true;
}

bool JSFRInFiles::JSSetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::HandleValue vp) {
  if (tinyId < 0 || tinyId > 13) return true;
  JSFRInFiles* f = jsObject::Private<JSFRInFiles>(obj, &frInFilesClass);
  if (!f) return false;
  // Only the boolean true switches an option on; 1 or "true" switches it off.
  const bool on = vp.isBoolean() && vp.toBoolean();
  // No range check is made here: ScopeBit maps numbers it does not know.
  if (tinyId == 9) return JS::ToInt32(cx, vp, &f->filesToSearch);
  if (tinyId == 10 || tinyId == 11) {
    // Converting a value can run script code and allocate, so the string is rooted. If it throws,
    // the field keeps its old text and the exception goes on to the script.
    JS::RootedString s(cx, JS::ToString(cx, vp));
    if (!s) return false;
    (tinyId == 10 ? f->directoryStart : f->searchInFilesTypes) = FromJSString(cx, s);
    return true;
  }
  switch (tinyId) {
    case 0: f->searchSubs = on; break;
    case 1: f->useOutputWindow = on; break;
    case 2: f->matchCase = on; break;
    case 3: f->regExp = on; break;
    case 4: f->matchWord = on; break;
    case 5: f->logChanges = on; break;
    case 6: f->unicodeSearch = on; break;
    // Files without a match and lines without a match exclude each other.
    case 7:
      // Switching off is accepted regardless; switching on is silently ignored while the other
      // option is on. After displayLinesDoNotMatch = true, reverseSearch = true leaves
      // reverseSearch false.
      if (!on || !f->displayLinesDoNotMatch) f->reverseSearch = on;
      break;
    case 8: f->preserveCase = on; break;
    case 12: f->ignoreHiddenSubs = on; break;
    case 13:
      if (!on || !f->reverseSearch) f->displayLinesDoNotMatch = on;
      break;
  }
  return true;
}

// An engine accessor is not told which property it serves, so each tiny id gets its own instance
// with the id built in.
template <int tinyId>
bool JSFRInFiles::Getter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self)) return false;
  return JSGetProperty(cx, self, tinyId, args.rval());
}

template <int tinyId>
bool JSFRInFiles::Setter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self)) return false;
  args.rval().setUndefined();
  // get(0) yields undefined when the setter is called without a value, so no argument is read out
  // of bounds.
  return JSSetProperty(cx, self, tinyId, args.get(0));
}
