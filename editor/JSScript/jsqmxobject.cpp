/*
 * Provides the application object through which scripts open, save and switch documents, prompt
 * the user and use the clipboards. A typical method checks its object with This, checks its
 * arguments, fills an EvtData record, posts it to the executor, blocks, and then turns the
 * record's result, number or text into the return value. Opening or creating a file also extends
 * the script's own "document" array and moves "activeDocument" along. The regular expression type
 * is plain static state that later requests read. Apart from this, a locked snapshot of the open
 * documents is passed between threads by copy.
 */
#include "jsqmxobject.h"

#include <mutex>

#include <js/Array.h>
#include <js/Conversions.h>

#include <wx/filename.h>
#include <wx/log.h>

#include "CommonFuncs.h"
#include "EvtData.h"
#include "jsdocument.h"
#include "jsfindreplace.h"
#include "jsobject.h"
#include "jsrequests.h"
#include "jsutil.h"

wxEvtHandler* JSQmxObject::qmapp = nullptr;
wxMutex* JSQmxObject::m_mutex = nullptr;
wxCondition* JSQmxObject::m_condition = nullptr;
CommonFuncs* JSQmxObject::cf = nullptr;
// Shared by all script objects and kept until a script changes it: 0 is set by perlReOn, 1 by
// unixReOn and 2 by qmReOn.
int32_t JSQmxObject::regexType = 0;

namespace {
const JSClassOps qmClassOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &JSQmxObject::JSDestructor,
                               nullptr, nullptr, nullptr};

// The snapshot of the open documents that the run dialog takes on the main thread.
std::mutex g_documentsLock;
// The list and the path below are touched only under g_documentsLock.
std::vector<statDocument> g_documents;
wxString g_currentPath;


// Accepts whole numbers however the engine stores them: 3 and 3.0 pass, while 3.5 fails because it
// truncates to 3, which differs from 3.5.
bool IsIntegerValue(const JS::Value& v) {
  return v.isInt32() || (v.isDouble() && v.toDouble() == double(int32_t(v.toDouble())));
}

// Call it only after IsIntegerValue has accepted the value; it does no check of its own and would
// cut off a fraction.
int32_t IntegerOf(const JS::Value& v) { return v.isInt32() ? v.toInt32() : int32_t(v.toDouble()); }

// Any value as text, as the engine converts it; empty when the conversion fails.
wxString TextOf(JSContext* cx, JS::HandleValue v) {
  JS::RootedString s(cx, JS::ToString(cx, v));
  if (!s) {
    // The exception is dropped so that a value whose conversion throws, such as a symbol, does not
    // stop the script: it counts as empty text.
    JS_ClearPendingException(cx);
    return wxString();
  }
  return FromJSString(cx, s);
}

// Passing the arguments makes JS_InstanceOf report an error on a wrong object, so methods can
// simply return false.
bool This(JSContext* cx, const JS::CallArgs& args, JS::MutableHandleObject self) {
  if (!args.computeThis(cx, self)) return false;
  JS::CallArgs copy = args;
  return JS_InstanceOf(cx, self, &JSQmxObject::qmClass, &copy);
}

// Sets the path of the document object held by "activeDocument" of `holder`, when it holds one.
void SetActivePath(JSContext* cx, JS::HandleObject holder, const wxString& path) {
  JS::RootedValue active(cx);
  if (!JS_GetProperty(cx, holder, "activeDocument", &active) || !active.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  // The object itself is kept and only its path changes, so a variable in which a script holds
  // activeDocument follows the switch.
  JS::RootedObject activeObj(cx, &active.toObject());
  JS::RootedValue text(cx, JS::StringValue(ToJSString(cx, path.ToStdWstring())));
  JSDocument::JSSetProperty(cx, activeObj, 0, text);
}
}  // namespace

// One slot for the record and none for a parent, as this object is the top of the tree.
// JSFRInFiles::findInFiles recognises its parent by the address of this class.
const JSClass JSQmxObject::qmClass = {"Quillmark", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                                      &qmClassOps, nullptr, nullptr, nullptr};

// The counts are only the functions' script-visible length. saveAs says 0 but needs one string;
// each method judges its own arguments.
const JSFunctionSpec JSQmxObject::qm_methods[] = {
    JS_FN("open", JSQmxObject::open, 1, JSPROP_ENUMERATE),
    JS_FN("newFile", JSQmxObject::NewFile, 1, JSPROP_ENUMERATE),
    JS_FN("closeFile", JSQmxObject::CloseFile, 2, JSPROP_ENUMERATE),
    JS_FN("save", JSQmxObject::SaveFile, 0, JSPROP_ENUMERATE),
    JS_FN("saveAs", JSQmxObject::SaveFileAs, 0, JSPROP_ENUMERATE),
    JS_FN("selectClipboard", JSQmxObject::SelectClipboard, 0, JSPROP_ENUMERATE),
    JS_FN("clearClipboard", JSQmxObject::ClearClipboard, 0, JSPROP_ENUMERATE),
    JS_FN("messageBox", JSQmxObject::MessageBox, 0, JSPROP_ENUMERATE),
    JS_FN("getString", JSQmxObject::GetString, 2, JSPROP_ENUMERATE),
    JS_FN("getValue", JSQmxObject::GetValue, 2, JSPROP_ENUMERATE),
    JS_FN("nextWindow", JSQmxObject::NextWindow, 2, JSPROP_ENUMERATE),
    JS_FN("prevWindow", JSQmxObject::PrevWindow, 2, JSPROP_ENUMERATE),
    JS_FN("qmReOn", JSQmxObject::qmReOn, 0, JSPROP_ENUMERATE),
    JS_FN("unixReOn", JSQmxObject::unixReOn, 0, JSPROP_ENUMERATE),
    JS_FN("perlReOn", JSQmxObject::perlReOn, 0, JSPROP_ENUMERATE),
    JS_FN("runTool", JSQmxObject::RunTool, 0, JSPROP_ENUMERATE),
    JS_FN("insertMode", JSQmxObject::InsertMode, 0, JSPROP_ENUMERATE),
    JS_FN("overStrikeMode", JSQmxObject::OverStrikeMode, 0, JSPROP_ENUMERATE),
    JS_FS_END,
};

// The numbers are the tiny ids that the two property hooks switch on; id 1 is not in use.
const JSPropertySpec JSQmxObject::qm_properties[] = {
    // Read-only: no setter.
    JS_PSG("clipboardIdx", JSQmxObject::Getter<0>, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PSG("regexMode", JSQmxObject::Getter<2>, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PSGS("clipboardContent", JSQmxObject::Getter<3>, JSQmxObject::Setter<3>, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PS_END,
};

void JSQmxObject::SetAppObj(wxEvtHandler* executor, wxMutex* mutex, wxCondition* condition) {
  qmapp = executor;
  m_mutex = mutex;
  m_condition = condition;
}

bool JSQmxObject::JSConstructor(JSContext*, JS::HandleObject obj) {
  if (!obj) return false;
  // The helper is shared by the class, so a new application object replaces the one before it.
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

// Replaces list and path under one lock, so no reader sees a half-written pair.
void jsRun::SetOpenDocuments(const std::vector<statDocument>& documents, const wxString& currentPath) {
  std::lock_guard<std::mutex> lock(g_documentsLock);
  g_documents = documents;
  g_currentPath = currentPath;
}

// Returns a copy made under the lock, so the caller can walk it while the snapshot is replaced.
// CurrentDocumentPath locks separately, so two calls in a row may see two different snapshots.
std::vector<statDocument> jsRun::OpenDocuments() {
  std::lock_guard<std::mutex> lock(g_documentsLock);
  return g_documents;
}

wxString jsRun::CurrentDocumentPath() {
  std::lock_guard<std::mutex> lock(g_documentsLock);
  return g_currentPath;
}

// Appends to what the caller's vector already holds; it does not clear it.
void JSQmxObject::getDocumentInfo(std::vector<statDocument>& documents) {
  const std::vector<statDocument> open = jsRun::OpenDocuments();
  documents.insert(documents.end(), open.begin(), open.end());
}

// Builds the script object for one document and appends it to the "document" array of `app`. It
// returns nothing and clears its exceptions: a failure leaves the script running, with the entry
// missing or incomplete. The new objects are rooted because later allocations may trigger a
// garbage collection.
void JSQmxObject::AddDocument(JSContext* cx, JS::HandleObject app, const statDocument& document, bool makeActive) {
  JS::RootedValue list(cx);
  bool isArray = false;
  // A missing property reads as undefined rather than failing, so both cases have to be tested.
  if (!JS_GetProperty(cx, app, "document", &list) || !list.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::RootedObject array(cx, &list.toObject());
  if (!JS::IsArrayObject(cx, array, &isArray) || !isArray) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::RootedObject doc(cx, JS_NewObject(cx, &JSDocument::documentClass));
  if (!doc) {
    JS_ClearPendingException(cx);
    return;
  }
  // Level 1 is the array and level 2 the application object, so code that starts from a document
  // can reach both.
  jsObject::SetParent(doc, array);
  jsObject::SetParent(doc, app, 2);
  defineFunctions(cx, doc, JSDocument::document_methods);
  defineProperties(cx, doc, JSDocument::document_properties);
  JSDocument::JSConstructor(cx, doc);
  uint32_t length = 0;
  // Writing at the index equal to the length appends: with three documents the new one goes to
  // index 3. If this fails, the path, findReplace and activeDocument are left untouched.
  if (!JS::GetArrayLength(cx, array, &length) || !JS_SetElement(cx, array, length, doc)) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::RootedValue path(cx, JS::StringValue(ToJSString(cx, document.path.ToStdWstring())));
  JSDocument::JSSetProperty(cx, doc, 0, path);
  JS::RootedObject fr(cx, JS_NewObject(cx, &JSFindReplace::findReplaceClass));
  // If the search object cannot be made or attached, the document stays in the list without it,
  // and the active path is still updated below.
  if (fr && JS_DefineProperty(cx, doc, "findReplace", fr, kJSPropEnumReadOnlyPerm)) {
    jsObject::SetParent(fr, doc);
    // These are static members, so repeating this for every document just stores the same three
    // pointers again.
    JSFindReplace::SetAppObj(qmapp, m_mutex, m_condition);
    defineFunctions(cx, fr, JSFindReplace::findReplace_methods);
    defineProperties(cx, fr, JSFindReplace::findReplace_properties);
    JSFindReplace::JSConstructor(cx, fr);
  }
  if (makeActive) SetActivePath(cx, app, document.path);
  JS_ClearPendingException(cx);
}

// ---- the methods ----

bool JSQmxObject::open(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  if (args.length() != 1 || !args[0].isString()) {
    args.rval().setBoolean(false);
    return true;
  }
  const wxString path = FromJSString(cx, args[0].toString());
  EvtData record(m_mutex, m_condition);
  record.textC = path;
  record.funcs = cf;
  jsObject::PostRequest(qmapp, jsRequest::OpenFile, record);
  // A refused request adds no entry, so the array grows only after the executor reports success.
  if (record.result) {
    // The document is named by the path the executor opened: for the clipboard and selection
    // markers that is the text they stood for, not the marker, which names no document.
    const wxString opened = record.textC.empty() ? path : record.textC;
    int64_t size = 0;
    {
      // Keeps the library from logging a message when the size cannot be read; the size then stays
      // 0. The inner block ends the silence straight after the query.
      wxLogNull quiet;
      const wxULongLong bytes = wxFileName::GetSize(opened);
      if (bytes != wxInvalidSize) size = int64_t(bytes.GetValue());
    }
    AddDocument(cx, self, statDocument(opened, size), true);
  }
  args.rval().setBoolean(record.result);
  return true;
}

bool JSQmxObject::NewFile(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  EvtData record(m_mutex, m_condition);
  jsObject::PostRequest(qmapp, jsRequest::NewFile, record);
  // The executor puts the new document's name into textC. There is no file to measure yet, so the
  // size is 0.
  if (record.result) AddDocument(cx, self, statDocument(record.textC, 0), true);
  args.rval().setBoolean(record.result);
  return true;
}

bool JSQmxObject::CloseFile(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  // Takes a path alone or a path and a whole number: ("a.txt", 1) passes, ("a.txt", "1") and
  // ("a.txt", 1.5) return false.
  const bool ok = (args.length() == 1 && args[0].isString()) ||
                  (args.length() == 2 && args[0].isString() && IsIntegerValue(args[1]));
  if (!ok) {
    args.rval().setBoolean(false);
    return true;
  }
  EvtData record(m_mutex, m_condition);
  record.textA = FromJSString(cx, args[0].toString());
  // A missing second argument is sent as 0, so the two calls ("a.txt") and ("a.txt", 0) are the
  // same request.
  record.number = args.length() == 2 ? IntegerOf(args[1]) : 0;
  record.funcs = cf;
  jsObject::PostRequest(qmapp, jsRequest::CloseFile, record);
  args.rval().setBoolean(record.result);
  return true;
}

bool JSQmxObject::SaveFile(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  EvtData record(m_mutex, m_condition);
  jsObject::PostRequest(qmapp, jsRequest::SaveFile, record);
  // The answer is in number here but in result for SaveFileAs: which field counts depends on the
  // request.
  args.rval().setBoolean(record.number != 0);
  return true;
}

bool JSQmxObject::SaveFileAs(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  // A missing, surplus or non-string argument becomes an empty name, so one test below turns away
  // all of these and the empty string.
  const wxString name = args.length() == 1 && args[0].isString() ? wxString(FromJSString(cx, args[0].toString())) : wxString();
  if (name.empty()) {
    args.rval().setBoolean(false);
    return true;
  }
  EvtData record(m_mutex, m_condition);
  record.textA = name;
  record.funcs = cf;
  jsObject::PostRequest(qmapp, jsRequest::SaveFileAs, record);
  args.rval().setBoolean(record.result);
  return true;
}

bool JSQmxObject::SelectClipboard(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  // A value that is not an integer selects nothing.
  if (args.length() != 1 || !IsIntegerValue(args[0])) {
    args.rval().setBoolean(false);
    return true;
  }
  EvtData record(m_mutex, m_condition);
  // number carries the wanted clipboard out and the success flag back, so the index is gone after
  // the wait.
  record.number = IntegerOf(args[0]);
  jsObject::PostRequest(qmapp, jsRequest::SetClipboard, record);
  args.rval().setBoolean(record.number != 0);
  return true;
}

bool JSQmxObject::ClearClipboard(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  EvtData record(m_mutex, m_condition);
  jsObject::PostRequest(qmapp, jsRequest::ClearClipboard, record);
  args.rval().setBoolean(record.number != 0);
  return true;
}

bool JSQmxObject::MessageBox(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  if (args.length() < 1 || args.length() > 2) {
    args.rval().setBoolean(false);
    return true;
  }
  EvtData record(m_mutex, m_condition);
  // Unlike most methods here, this one takes values of any type: messageBox(5) sends the text "5".
  record.textC = TextOf(cx, args[0]);
  if (args.length() == 2) record.textA = TextOf(cx, args[1]);
  jsObject::PostRequest(qmapp, jsRequest::MessageBox, record);
  args.rval().setBoolean(record.number != 0);
  return true;
}

// The common body of getString and getValue. The user's entry does not come back in the record but
// through the shared helper, which is why record.funcs must be set. Wrong arguments return
// undefined, not false.
bool JSQmxObject::Prompt(JSContext* cx, unsigned argc, JS::Value* vp, bool text) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  args.rval().setUndefined();
  const bool ok = (args.length() == 1 && args[0].isString()) ||
                  (args.length() == 2 && args[0].isString() && IsIntegerValue(args[1]));
  if (!ok) return true;
  EvtData record(m_mutex, m_condition);
  record.textC = FromJSString(cx, args[0].toString());
  // Kept in a local because the test after the wait needs the caller's value, whatever the request
  // has done to record.number.
  const int32_t mode = args.length() == 2 ? IntegerOf(args[1]) : 0;
  record.number = mode;
  // Tells the executor which kind of entry is wanted: true for text, false for a number.
  record.result = text;
  record.funcs = cf;
  jsObject::PostRequest(qmapp, jsRequest::GetString, record);
  // With mode 0, also the default, the request is still carried out, but the script gets undefined
  // instead of the entry.
  if (mode == 0) return true;
  const wxString entry = cf ? cf->GetStringFnValue() : wxString();
  if (text) {
    args.rval().setString(ToJSString(cx, entry.ToStdWstring()));
  } else {
    // Read as wxString::ToLong reads: leading blanks and a sign, then what the digits give.
    long value = 0;
    // For " -42px" the blank is trimmed, the sign and two digits move `end` to 3, and "-42" gives
    // -42.
    wxString digits = entry;
    digits.Trim(false);
    size_t end = 0;
    if (end < digits.size() && (digits[end] == '+' || digits[end] == '-')) ++end;
    while (end < digits.size() && digits[end] >= '0' && digits[end] <= '9') ++end;
    // ToLong fails if anything follows the digits, hence the cut at `end`. It also fails for an
    // empty text, a lone sign and a number too large for long; all of these give 0.
    if (!digits.Left(end).ToLong(&value)) value = 0;
    // A long may exceed 32 bits, so the value goes through double instead of setInt32.
    args.rval().setNumber(double(value));
  }
  return true;
}

bool JSQmxObject::GetString(JSContext* cx, unsigned argc, JS::Value* vp) { return Prompt(cx, argc, vp, true); }
bool JSQmxObject::GetValue(JSContext* cx, unsigned argc, JS::Value* vp) { return Prompt(cx, argc, vp, false); }

// Serves both directions. It returns true even when no window was switched to: an empty textC just
// leaves activeDocument as it was.
bool JSQmxObject::SwitchWindow(JSContext* cx, unsigned argc, JS::Value* vp, int request) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  EvtData record(m_mutex, m_condition);
  jsObject::PostRequest(qmapp, request, record);
  if (!record.textC.empty()) SetActivePath(cx, self, record.textC);
  args.rval().setBoolean(true);
  return true;
}

bool JSQmxObject::NextWindow(JSContext* cx, unsigned argc, JS::Value* vp) {
  return SwitchWindow(cx, argc, vp, jsRequest::NextWindow);
}
bool JSQmxObject::PrevWindow(JSContext* cx, unsigned argc, JS::Value* vp) {
  return SwitchWindow(cx, argc, vp, jsRequest::PrevWindow);
}

bool JSQmxObject::RunTool(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  // The tool is named by exactly one string; without it nothing is posted.
  if (args.length() != 1 || !args[0].isString()) {
    args.rval().setBoolean(false);
    return true;
  }
  EvtData record(m_mutex, m_condition);
  record.textC = FromJSString(cx, args[0].toString());
  record.funcs = cf;
  jsObject::PostRequest(qmapp, jsRequest::RunTool, record);
  args.rval().setBoolean(record.result);
  return true;
}

bool JSQmxObject::InsertOrOverstrike(JSContext* cx, unsigned argc, JS::Value* vp, bool insert) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  EvtData record(m_mutex, m_condition);
  // result goes out as the wanted mode, true for insert, and the success flag comes back in
  // number.
  record.result = insert;
  record.funcs = cf;
  jsObject::PostRequest(qmapp, jsRequest::InsertOvrMode, record);
  args.rval().setBoolean(record.number != 0);
  return true;
}

bool JSQmxObject::InsertMode(JSContext* cx, unsigned argc, JS::Value* vp) {
  return InsertOrOverstrike(cx, argc, vp, true);
}
bool JSQmxObject::OverStrikeMode(JSContext* cx, unsigned argc, JS::Value* vp) {
  return InsertOrOverstrike(cx, argc, vp, false);
}

// Posts nothing, as the type is only remembered here. In-files requests copy it when they are
// built, so a change affects the next request and not one already sent.
bool JSQmxObject::SetRegex(JSContext* cx, unsigned argc, JS::Value* vp, int32_t type) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!This(cx, args, &self)) return false;
  regexType = type;
  args.rval().setBoolean(true);
  return true;
}

bool JSQmxObject::qmReOn(JSContext* cx, unsigned argc, JS::Value* vp) { return SetRegex(cx, argc, vp, 2); }
bool JSQmxObject::unixReOn(JSContext* cx, unsigned argc, JS::Value* vp) { return SetRegex(cx, argc, vp, 1); }
bool JSQmxObject::perlReOn(JSContext* cx, unsigned argc, JS::Value* vp) { return SetRegex(cx, argc, vp, 0); }

// ---- the properties ----

bool JSQmxObject::JSGetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::MutableHandleValue vp) {
  if (!jsObject::Private<JSQmxObject>(obj, &qmClass)) return false;
  switch (tinyId) {
    case 0: {
      EvtData record(m_mutex, m_condition);
      record.funcs = cf;
      jsObject::PostRequest(qmapp, jsRequest::GetActiveCB, record);
      // Sent as a number of its own accord by setNumber, which stores an int32 when the value
      // fits.
      vp.setNumber(double(record.number));
      return true;
    }
    case 2:
      // Scripts see the type in reverse: 2 from qmReOn reads as 0, 1 from unixReOn as 1, and 0
      // from perlReOn, also the start value, as 2. The range test keeps other values from giving a
      // number outside 0 to 2.
      vp.setInt32((regexType >= 0 && regexType <= 2) ? 2 - regexType : 0);
      return true;
    case 3: {
      EvtData record(m_mutex, m_condition);
      record.funcs = cf;
      jsObject::PostRequest(qmapp, jsRequest::GetClipboardData, record);
      // The text comes back in textC and is copied into a new engine string, so it does not depend
      // on the record, which ends with this block.
      vp.setString(ToJSString(cx, record.textC.ToStdWstring()));
      return true;
    }
    default: return true;
  }
}

bool JSQmxObject::JSSetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::HandleValue vp) {
  if (!jsObject::Private<JSQmxObject>(obj, &qmClass)) return false;
  // Only clipboardContent can be set; other ids are accepted without effect.
  if (tinyId != 3) return true;
  EvtData record(m_mutex, m_condition);
  // Numbers and objects are stored as their text, and a value that cannot be converted is sent as
  // empty text.
  record.textC = TextOf(cx, vp);
  jsObject::PostRequest(qmapp, jsRequest::SetClipboardData, record);
  return true;
}

// The tiny id is a template argument because the engine calls an accessor without naming the
// property. JSGetProperty then refuses objects that have no record.
template <int tinyId>
bool JSQmxObject::Getter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self)) return false;
  return JSGetProperty(cx, self, tinyId, args.rval());
}

template <int tinyId>
bool JSQmxObject::Setter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self)) return false;
  // A setter has no value to hand back, so the return slot is cleared before the work; a missing
  // argument arrives as undefined.
  args.rval().setUndefined();
  return JSSetProperty(cx, self, tinyId, args.get(0));
}
