// The script thread: one engine context per thread, one global (realm) per run.
#include "jsThread.h"

#include <pthread.h>

#include <condition_variable>
#include <mutex>

#include <js/Array.h>
#include <js/CompilationAndEvaluation.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/SourceText.h>
#include <js/Stack.h>
#include <jsapi.h>

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/log.h>

#include "jserr.h"
#include "jsobject.h"
#include "jsdocument.h"
#include "jsfindreplace.h"
#include "jsfrinfiles.h"
#include "jsoutputwindow.h"
#include "jsqmxobject.h"
#include "jsutil.h"

wxEvtHandler* jsThread::qmapp = nullptr;
wxString jsThread::script_path;
wxString jsThread::lineBuf;
uint32_t jsThread::lineNum = 0;
std::atomic<bool> jsThread::abort_{false};

namespace {
// The engine collects garbage after this many bytes.
constexpr uint32_t kGCBytes = 8388608;

const JSClass globalClass = {"Global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

// The context of the running script, so that Abort can interrupt it from another thread.
std::mutex g_liveLock;
// Guarded by g_liveLock. Entry sets it once the context is ready and clears it before the context
// is destroyed, so code that finds it non-null under the lock holds a live context.
JSContext* g_live = nullptr;

// The jsThread objects that exist.
std::mutex g_countLock;
std::condition_variable g_countDone;
// Guarded by g_countLock. It counts objects from constructor to destructor, not running threads:
// an object that was made but not started holds up WaitForAll too.
int g_count = 0;

// Returning false makes the engine end the script with an error that the script's own catch blocks
// cannot take; true lets it run on. An interrupt that arrives while abort_ is clear therefore
// changes nothing.
bool InterruptCallback(JSContext*) { return !jsThread::abort_.load(); }

// The engine stops a script's recursion this far before the end of the thread's stack; it does
// not know the stack's size by itself, and would otherwise run past a small one.
constexpr size_t kStackMargin = 64 * 1024;

// Measures the calling thread's own stack, so it has to run on the script thread itself. It gives
// 0 when the size cannot be read, and Entry then leaves the engine's quota as it is.
size_t ThreadStackSize() {
  pthread_attr_t attributes;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  if (pthread_attr_getstacksize(&attributes, &size) != 0) size = 0;
  pthread_attr_destroy(&attributes);
  return size;
}
}  // namespace

// A detached thread deletes its own object when it ends, so nobody can join it; the count is what
// tells WaitForAll that it is gone. The condition is built on *mutex, which is why the mutex has
// to be declared before it in the class.
jsThread::jsThread() : wxThread(wxTHREAD_DETACHED), mutex(new wxMutex), condition(new wxCondition(*mutex)) {
  std::lock_guard<std::mutex> lock(g_countLock);
  ++g_count;
}

jsThread::~jsThread() {
  // The condition refers to the mutex, so it has to go first.
  delete condition;
  delete mutex;
  std::lock_guard<std::mutex> lock(g_countLock);
  if (--g_count == 0) g_countDone.notify_all();
}

// Once Run has succeeded the thread may end and delete this object at any moment, so the caller
// must not touch its pointer afterwards.
wxThreadError jsThread::RunIt() {
  const wxThreadError created = Create(0);
  if (created != wxTHREAD_NO_ERROR) return created;
  return Run();
}

void jsThread::Abort() {
  // The flag is set before g_live is looked at, while Entry sets g_live before it looks at the
  // flag. Whichever side comes first, a stop during start-up is noticed by one of them.
  abort_.store(true);
  std::lock_guard<std::mutex> lock(g_liveLock);
  if (g_live) JS_RequestInterruptCallback(g_live);
}

void jsThread::WaitForAll() {
  std::unique_lock<std::mutex> lock(g_countLock);
  g_countDone.wait(lock, [] { return g_count == 0; });
}

// Gives false only when the application object, its native part or the "document" array cannot be
// set up. A failure with "frInFiles", "outputWindow" or "activeDocument" leaves out that object
// and what hangs under it, and the rest is still built.
bool jsThread::InitJS(JSContext* cx, JSObject* globalObj, JSObject* appObj, JSObject*) {
  JS::RootedObject global(cx, globalObj);
  JS::RootedObject app(cx, appObj);
  if (!app || !JS_DefineProperty(cx, global, "Quillmark", app, kJSPropEnumReadOnlyPerm)) return false;
  JSQmxObject::SetAppObj(qmapp, mutex, condition);
  JSQmxObject::defineFunctions(cx, app, JSQmxObject::qm_methods);
  JSQmxObject::defineProperties(cx, app, JSQmxObject::qm_properties);
  if (!JSQmxObject::JSConstructor(cx, app)) return false;

  // "activeDocument" comes before the array's elements take their find objects: every
  // document object of the run shares the class-wide pointers set here.
  JSDocument::SetAppObj(qmapp, mutex, condition);
  JSFindReplace::SetAppObj(qmapp, mutex, condition);

  JS::RootedObject list(cx, JS::NewArrayObject(cx, 0));
  if (!list || !JS_DefineProperty(cx, app, "document", list, kJSPropEnumPerm)) return false;

  JS::RootedObject files(cx, JS_NewObject(cx, &JSFRInFiles::frInFilesClass));
  if (files && JS_DefineProperty(cx, app, "frInFiles", files, kJSPropEnumPerm)) {
    jsObject::SetParent(files, app);
    JSFRInFiles::SetAppObj(qmapp, mutex, condition);
    JSQmxObject::defineFunctions(cx, files, JSFRInFiles::frInFiles_methods);
    JSQmxObject::defineProperties(cx, files, JSFRInFiles::frInFiles_properties);
    JSFRInFiles::JSConstructor(cx, files);
  }

  JSOutputWindow::SetAppObj(qmapp, mutex, condition);
  JS::RootedObject output(cx, JS_NewObject(cx, &JSOutputWindow::outputWindowClass));
  if (output && JS_DefineProperty(cx, app, "outputWindow", output, kJSPropEnumPerm)) {
    JSQmxObject::defineFunctions(cx, output, JSOutputWindow::outputWindow_methods);
    JSQmxObject::defineProperties(cx, output, JSOutputWindow::outputWindow_properties);
    JSOutputWindow::JSConstructor(cx, output);
  }

  JS::RootedObject active(cx, JS_NewObject(cx, &JSDocument::documentClass));
  if (active && JS_DefineProperty(cx, app, "activeDocument", active, kJSPropEnumPerm)) {
    jsObject::SetParent(active, app);
    JSQmxObject::defineFunctions(cx, active, JSDocument::document_methods);
    JSQmxObject::defineProperties(cx, active, JSDocument::document_properties);
    JSDocument::JSConstructor(cx, active);
    const wxString current = jsRun::CurrentDocumentPath();
    // The path can be stored only now that JSConstructor has attached the native part; before that
    // JSSetProperty would find none and drop the value. Its id 0 stands for "path".
    if (!current.empty()) {
      JS::RootedValue path(cx, JS::StringValue(ToJSString(cx, current.ToStdWstring())));
      JSDocument::JSSetProperty(cx, active, 0, path);
    }
    JS::RootedObject fr(cx, JS_NewObject(cx, &JSFindReplace::findReplaceClass));
    if (fr && JS_DefineProperty(cx, active, "findReplace", fr, kJSPropEnumPerm)) {
      jsObject::SetParent(fr, active);
      JSQmxObject::defineFunctions(cx, fr, JSFindReplace::findReplace_methods);
      JSQmxObject::defineProperties(cx, fr, JSFindReplace::findReplace_properties);
      JSFindReplace::JSConstructor(cx, fr);
    }
  }

  std::vector<statDocument> documents;
  JSQmxObject::getDocumentInfo(documents);
  for (const statDocument& document : documents) JSQmxObject::AddDocument(cx, app, document, false);
  return true;
}

void jsThread::TakeException(JSContext* cx) {
  // Stealing the exception also clears it from the context. The report is built without side
  // effects, so no script code, such as a toString of the thrown object, runs here.
  JS::ExceptionStack stack(cx);
  if (!JS::StealPendingExceptionStack(cx, &stack)) return;
  JS::ErrorReportBuilder report(cx);
  if (!report.init(cx, stack, JS::ErrorReportBuilder::NoSideEffects) || !report.report()) {
    JS_ClearPendingException(cx);
    return;
  }
  const JSErrorReport* r = report.report();
  lineNum = r->lineno;
  // The line is UTF-16 and its length counts code units, while wxString wants bytes here: 12 units
  // are passed as 24.
  lineBuf = r->linebuf() ? wxString(reinterpret_cast<const char*>(r->linebuf()), wxMBConvUTF16(),
                                    r->linebufLength() * 2)
                         : wxString();
}

bool jsThread::RunScript(JSContext* cx) {
  JS::RealmOptions options;
  JS::RootedObject global(cx, JS_NewGlobalObject(cx, &globalClass, nullptr, JS::FireOnNewGlobalHook, options));
  if (!global) return false;
  JSAutoRealm realm(cx, global);
  bool ok = JS::InitRealmStandardClasses(cx);
  JS::RootedObject app(cx, JS_NewObject(cx, &JSQmxObject::qmClass));
  InitJS(cx, global, app, nullptr);
  // Failures while the tree is built are not reported.
  if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);

  // A file that cannot be opened runs as an empty script, without a message.
  wxLogNull quiet;
  wxFFile file(script_path, "r");
  if (file.IsOpened()) {
    wxString text;
    // wxConvAuto picks the encoding from the file's byte order mark, if there is one; the text is
    // then turned into UTF-8 for the engine.
    file.ReadAll(&text, wxConvAuto());
    file.Close();
    const wxScopedCharBuffer bytes = text.utf8_str();
    const wxScopedCharBuffer name = script_path.utf8_str();
    JS::CompileOptions compile(cx);
    compile.setFileAndLine(name.data(), 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    JS::RootedScript script(cx);
    // Borrowed means that the engine does not take over the buffer, so `bytes` has to outlive the
    // compilation.
    if (source.init(cx, bytes.data(), bytes.length(), JS::SourceOwnership::Borrowed))
      script = JS::Compile(cx, compile, source);
    if (script) {
      JS::RootedValue result(cx);
      ok = JS_ExecuteScript(cx, script, &result);
    } else {
      ok = false;
    }
    // A script stopped through the interrupt callback fails with no exception pending, so there is
    // nothing to take in that case.
    if (!ok && JS_IsExceptionPending(cx)) TakeException(cx);
  }
  return ok;
}

// The notification at the end is built whichever step failed, even when the engine could not be
// initialised; ok is then still false and the record says error.
wxThread::ExitCode jsThread::Entry() {
  bool ok = false;
  if (jsEngine::Init()) {
    runtime = JS_NewContext(kGCBytes);
    const size_t stack = ThreadStackSize();
    // With an 8 MiB stack the quota becomes 8388608 - 65536 = 8323072 bytes. A stack of 128 KiB or
    // less, or of unknown size (0), sets no quota.
    if (runtime && stack > 2 * kStackMargin) JS_SetNativeStackQuota(runtime, stack - kStackMargin);
    if (runtime && JS::InitSelfHostedCode(runtime) && JS_AddInterruptCallback(runtime, InterruptCallback)) {
      {
        std::lock_guard<std::mutex> lock(g_liveLock);
        g_live = runtime;
      }
      // A stop asked for before the context existed takes effect at the first check point.
      if (abort_.load()) JS_RequestInterruptCallback(runtime);
      ok = RunScript(runtime);
    }
    if (runtime) {
      {
        std::lock_guard<std::mutex> lock(g_liveLock);
        // Cleared under the lock before the context goes: an Abort on another thread has either
        // finished its interrupt request by now or will find null.
        g_live = nullptr;
      }
      JS_DestroyContext(runtime);
      runtime = nullptr;
    }
  }

  wxCommandEvent event(wxEVT_BUTTON, kNextScript);
  JSErr* record = new JSErr;
  if (!ok) {
    record->error = true;
    record->lineBuf = lineBuf;
    record->lineNo = lineNum;
    record->abort = abort_.load();
  }
  // The queue copies the event but not what its client data points to, so the record passes to the
  // receiver as a bare pointer. With no receiver it is deleted below.
  event.SetClientData(record);
  // Cleared for the next run only after the record has copied it; any earlier, a stopped script
  // would be reported as an ordinary error.
  abort_.store(false);
  if (qmapp)
    qmapp->AddPendingEvent(event);
  else
    delete record;
  return 0;
}
