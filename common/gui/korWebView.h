// The platform's web view (WebKit) made through a module beside the program, loaded when the
// first web view is made: a program that shows no web page never loads the web engine's
// libraries, whose loading and linking would otherwise be part of every start.
#pragma once
#include <cstddef>
#include <string>

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/window.h>

class wxWebView;
class wxWebViewEvent;

namespace kor {

// What the module hands over: its maker of web views and the web view's event types, read
// where the library defines them (they are numbered when it is loaded).
struct WebViewModule {
  wxWebView* (*make)(wxWindow* parent, wxWindowID id, const wxString& url, const wxString& name);
  wxEventType navigating;
  wxEventType newWindow;
  wxEventType loaded;
  // Registers on a web view the handlers of the schemes "wxfs" (files in archives) and "memory"
  // (the toolkit's in-memory file system).
  void (*addSchemeHandlers)(wxWebView* view);
  wxEventType titleChanged;
  wxEventType error;
  wxEventType scriptResult;
  // Loads `size` bytes of `data` (of the type `mimeType`, in UTF-8) with the base address
  // `baseUri` (none when empty); false when the web engine has no such call.
  bool (*loadBytes)(wxWebView* view, const char* data, size_t size, const char* mimeType, const char* baseUri);
  // Fills the view with `colour` where its page paints nothing, also before its first paint;
  // false when the web engine has no such call.
  bool (*setBackground)(wxWebView* view, const wxColour& colour);
};

// The module's file, in the program's own folder.
wxString WebViewModulePath();

// A new web view on WebKit (as wxWebView::New with that backend) showing `url`; null when the
// module or the web engine cannot be had (the first failure is logged).
wxWebView* NewWebView(wxWindow* parent, wxWindowID id, const wxString& url, const wxString& name);

// Shows the HTML page `utf8` (UTF-8) whose relative addresses resolve against `base`, all its
// bytes: a zero byte in it is handed to the web engine as any other byte, not taken for the
// page's end. Without the module's byte loader, the toolkit's page setter.
void SetWebViewPage(wxWebView* view, const std::string& utf8, const wxString& base);

// The view's background, which it shows until its page paints and wherever the page paints
// nothing: no light flash before a dark page. False when it cannot be set.
bool SetWebViewBackground(wxWebView* view, const wxColour& colour);

// Serves the schemes "wxfs" (files in archives) and "memory" (the toolkit's in-memory file
// system) to every web view of the process from now on; false when the module cannot be loaded.
// WebKit takes a scheme once per process and calls back the web view it was registered on, so
// the handlers are registered once, on a web view of their own that lives as long as the program
// (in a hidden window that does not keep the program from ending): a page asking for one of the
// schemes after the first web view was closed would otherwise reach a destroyed window.
bool ServeWebViewSchemes();

// The event types of the web view (the module is loaded for them); null when it cannot be.
const WebViewModule* WebViews();

// Starts loading the web engine's libraries (not the module, nor the toolkit's web view library)
// on a worker, so that the module's load, the first step below, finds them loaded and holds the
// GUI thread for its own part only. False when nothing was started: a load begun before, the
// module loaded already, or no engine library known to the build. While that load runs, the
// first step below does nothing and returns false.
bool LoadWebEngineAhead();
// The load begun ahead ended with the engine's libraries loaded.
bool WebEngineLoadedAhead();
// The first step below waits for that load (which is still running).
bool WebViewsWaitForEngine();

// Readies the process for its first web view one step at a time, each holding the calling (GUI)
// thread for a while: first the module and the web engine's libraries are loaded, then the
// schemes are served (which makes the engine's first web view). Does the next step not done yet
// and returns false, or returns true at once when none is left (also when the module cannot be
// had: NewWebView then says so). A caller that lets the event loop run between the steps has what
// came meanwhile (a click on another tab, that tab's paint) handled before the next one.
bool PrepareWebViewsStep();

// The event types as binding tags; wxEVT_NULL's when the module cannot be loaded.
wxEventTypeTag<wxWebViewEvent> WebViewNavigatingEvent();
wxEventTypeTag<wxWebViewEvent> WebViewNewWindowEvent();
wxEventTypeTag<wxWebViewEvent> WebViewLoadedEvent();
wxEventTypeTag<wxWebViewEvent> WebViewTitleChangedEvent();
wxEventTypeTag<wxWebViewEvent> WebViewErrorEvent();
wxEventTypeTag<wxWebViewEvent> WebViewScriptResultEvent();

}  // namespace kor

// The module's one entry point.
extern "C" const kor::WebViewModule* kor_web_view_module();
