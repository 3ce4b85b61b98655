// The web view module (kor_webview.so, beside the programs): the one piece that links the
// toolkit's web view and through it WebKit. The programs load it when they make their first web
// view (korWebView.h).
#include <dlfcn.h>
#include <gdk/gdk.h>
#include <glib.h>

#include <wx/colour.h>
#include <wx/webview.h>
#include <wx/webviewarchivehandler.h>
#include <wx/webviewfshandler.h>

#include "korWebView.h"

namespace {

wxWebView* MakeWebView(wxWindow* parent, wxWindowID id, const wxString& url, const wxString& name) {
  return wxWebView::New(parent, id, url, wxDefaultPosition, wxDefaultSize, wxWebViewBackendWebKit, 0, name);
}

// The schemes a page of the editor's browser view may use: "wxfs" for files inside archives and
// "memory" for the toolkit's in-memory file system.
void AddSchemeHandlers(wxWebView* view) {
  if (!view) return;
  view->RegisterHandler(wxSharedPtr<wxWebViewHandler>(new wxWebViewArchiveHandler("wxfs")));
  view->RegisterHandler(wxSharedPtr<wxWebViewHandler>(new wxWebViewFSHandler("memory")));
}

// A function of the web engine, looked up where this module's own libraries find it: the
// engine comes with the toolkit's web view library, whose headers hide its own calls.
void* EngineFunction(const char* name) {
  Dl_info self{};
  if (!dladdr(reinterpret_cast<void*>(&kor_web_view_module), &self) || !self.dli_fname) return nullptr;
  void* module = dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (!module) return nullptr;
  void* function = dlsym(module, name);
  dlclose(module);
  return function;
}

using LoadBytesCall = void (*)(void* webView, GBytes* bytes, const char* mimeType, const char* encoding,
                               const char* baseUri);
using SetBackgroundCall = void (*)(void* webView, const GdkRGBA* rgba);

// The page's bytes with their length: a zero byte in it does not end the page there, as it
// does for the toolkit's page setter, which hands the engine a C string.
bool LoadPageBytes(wxWebView* view, const char* data, size_t size, const char* mimeType, const char* baseUri) {
  static const auto load = reinterpret_cast<LoadBytesCall>(EngineFunction("webkit_web_view_load_bytes"));
  void* native = view ? view->GetNativeBackend() : nullptr;
  if (!load || !native) return false;
  GBytes* bytes = g_bytes_new(data, size);
  load(native, bytes, mimeType, "UTF-8", baseUri && *baseUri ? baseUri : nullptr);
  g_bytes_unref(bytes);
  return true;
}

// The colour the engine fills the view with where (and before) a page paints nothing.
bool SetBackground(wxWebView* view, const wxColour& colour) {
  static const auto set = reinterpret_cast<SetBackgroundCall>(EngineFunction("webkit_web_view_set_background_color"));
  void* native = view ? view->GetNativeBackend() : nullptr;
  if (!set || !native || !colour.IsOk()) return false;
  const GdkRGBA rgba = {colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, colour.Alpha() / 255.0};
  set(native, &rgba);
  return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const kor::WebViewModule* kor_web_view_module() {
  static const kor::WebViewModule module = {MakeWebView, wxEVT_WEBVIEW_NAVIGATING, wxEVT_WEBVIEW_NEWWINDOW,
                                             wxEVT_WEBVIEW_LOADED, AddSchemeHandlers,
                                             wxEVT_WEBVIEW_TITLE_CHANGED, wxEVT_WEBVIEW_ERROR,
                                             wxEVT_WEBVIEW_SCRIPT_RESULT, LoadPageBytes, SetBackground};
  return &module;
}
