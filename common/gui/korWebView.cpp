#include "korWebView.h"

#include <gmodule.h>

#include <atomic>
#include <mutex>
#include <thread>

#include <wx/dynlib.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stdpaths.h>
#include <wx/webview.h>

#include "SimpleLogger.h"

namespace kor {

namespace {
// The module's file name, as the build names it.
const char* const kWebViewModuleFile = "kor_webview.so";
// The steps done of the readying for the first web view: each is done, or
// was tried and failed, which the first web view's maker reports.
std::atomic<bool> webViewsLoaded{false};
std::atomic<bool> webViewSchemesServed{false};

// The web engine's library as the toolkit's web view library names it (the build reads it from
// that library); empty when the build found none.
#ifdef KOR_WEB_ENGINE_LIBRARY
const char* const kWebEngineLibrary = KOR_WEB_ENGINE_LIBRARY;
#else
const char* const kWebEngineLibrary = "";
#endif

// The loading of the web engine's libraries on a worker (LoadWebEngineAhead). The worker ends
// before the process does: a process ending while the loader is inside a library's start would
// wait for it anyway.
class EngineLoadAhead {
 public:
  ~EngineLoadAhead() { Join(); }
  // False when a load was started before.
  bool Start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_) return false;
    started_ = true;
    worker_ = std::thread([this] {
      // Through GLib's module loader, not dlopen itself: the engine's libraries open modules
      // through it as they start (inside the loader's lock), while the main thread's toolkit
      // opens its own (an image loader for a tree's first paint) through it too, and so takes
      // GLib's lock before the loader's. Opened here the same way, the worker takes the locks in
      // that order as well, and one thread waits for the other's load to end rather than both for ever.
      // Kept to the end of the process, as the module keeps it: its types stay registered.
      loaded_ = g_module_open(kWebEngineLibrary, G_MODULE_BIND_LOCAL) != nullptr;
      done_ = true;
    });
    return true;
  }
  bool Running() const { return started_ && !done_; }
  bool Loaded() const { return loaded_; }
  void Join() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (worker_.joinable()) worker_.join();
  }

 private:
  std::mutex mutex_;
  std::thread worker_;
  std::atomic<bool> started_{false};
  std::atomic<bool> done_{false};
  std::atomic<bool> loaded_{false};
};

EngineLoadAhead& EngineAhead() {
  static EngineLoadAhead ahead;
  return ahead;
}
}  // namespace

bool LoadWebEngineAhead() {
  if (webViewsLoaded || !*kWebEngineLibrary) return false;
  return EngineAhead().Start();
}

bool WebEngineLoadedAhead() { return EngineAhead().Loaded(); }

bool WebViewsWaitForEngine() { return !webViewsLoaded && EngineAhead().Running(); }

wxString WebViewModulePath() {
  return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/" + kWebViewModuleFile;
}

const WebViewModule* WebViews() {
  static const WebViewModule* module = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    // A load of the engine's libraries begun ahead ends first: the module's load then finds them.
    EngineAhead().Join();
    wxDynamicLibrary library;
    const wxString path = WebViewModulePath();
    const char* why = "cannot be loaded";
    if (library.Load(path, wxDL_NOW | wxDL_QUIET)) {
      bool found = false;
      auto entry = reinterpret_cast<decltype(&kor_web_view_module)>(library.GetSymbol("kor_web_view_module", &found));
      module = found && entry ? entry() : nullptr;
      why = "has no entry point";
    }
    if (module) {
      // Kept to the end of the process: its classes and event types stay registered.
      library.Detach();
    } else {
      SimpleLogger(__FILE__, __LINE__, true)("web view module %s %s", static_cast<const char*>(path.utf8_str()), why);
    }
  });
  webViewsLoaded = true;
  return module;
}

bool PrepareWebViewsStep() {
  // The engine's libraries still loading on the worker: this step waits for nothing.
  if (WebViewsWaitForEngine()) return false;
  if (!webViewsLoaded) {
    WebViews();
    return false;
  }
  if (!webViewSchemesServed) {
    ServeWebViewSchemes();
    return false;
  }
  return true;
}

wxWebView* NewWebView(wxWindow* parent, wxWindowID id, const wxString& url, const wxString& name) {
  const WebViewModule* module = WebViews();
  return module && module->make ? module->make(parent, id, url, name) : nullptr;
}

void SetWebViewPage(wxWebView* view, const std::string& utf8, const wxString& base) {
  if (!view) return;
  const WebViewModule* module = WebViews();
  if (module && module->loadBytes &&
      module->loadBytes(view, utf8.data(), utf8.size(), "text/html", static_cast<const char*>(base.utf8_str())))
    return;
  view->SetPage(wxString::FromUTF8(utf8.data(), utf8.size()), base);
}

bool SetWebViewBackground(wxWebView* view, const wxColour& colour) {
  const WebViewModule* module = WebViews();
  return view && module && module->setBackground && module->setBackground(view, colour);
}

namespace {
// The hidden window of the web view the schemes are registered on. It ignores being closed:
// the toolkit closes the windows that do not keep the program from ending when the last one
// that does goes, and the schemes cannot be registered a second time (a program that makes a
// main window again, as the application tests do, would load its pages from a destroyed view).
class SchemeHostFrame : public wxFrame {
 public:
  SchemeHostFrame() : wxFrame(nullptr, wxID_ANY, "web view schemes") {
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent&) {});
  }
  bool ShouldPreventAppExit() const override { return false; }
};
}  // namespace

bool ServeWebViewSchemes() {
  static bool served = false;
  webViewSchemesServed = true;
  if (served) return true;
  const WebViewModule* module = WebViews();
  if (!module || !module->addSchemeHandlers) return false;
  auto* host = new SchemeHostFrame;
  wxWebView* view = NewWebView(host, wxID_ANY, "about:blank", "wxWebView");
  if (!view) {
    host->Destroy();
    return false;
  }
  module->addSchemeHandlers(view);
  served = true;
  return true;
}

wxEventTypeTag<wxWebViewEvent> WebViewNavigatingEvent() {
  const WebViewModule* module = WebViews();
  return wxEventTypeTag<wxWebViewEvent>(module ? module->navigating : wxEVT_NULL);
}

wxEventTypeTag<wxWebViewEvent> WebViewNewWindowEvent() {
  const WebViewModule* module = WebViews();
  return wxEventTypeTag<wxWebViewEvent>(module ? module->newWindow : wxEVT_NULL);
}

wxEventTypeTag<wxWebViewEvent> WebViewLoadedEvent() {
  const WebViewModule* module = WebViews();
  return wxEventTypeTag<wxWebViewEvent>(module ? module->loaded : wxEVT_NULL);
}

wxEventTypeTag<wxWebViewEvent> WebViewTitleChangedEvent() {
  const WebViewModule* module = WebViews();
  return wxEventTypeTag<wxWebViewEvent>(module ? module->titleChanged : wxEVT_NULL);
}

wxEventTypeTag<wxWebViewEvent> WebViewErrorEvent() {
  const WebViewModule* module = WebViews();
  return wxEventTypeTag<wxWebViewEvent>(module ? module->error : wxEVT_NULL);
}

wxEventTypeTag<wxWebViewEvent> WebViewScriptResultEvent() {
  const WebViewModule* module = WebViews();
  return wxEventTypeTag<wxWebViewEvent>(module ? module->scriptResult : wxEVT_NULL);
}

}  // namespace kor
