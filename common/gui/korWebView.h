// The platform's web view (WebKit) made through a module beside the program, loaded when the
// first web view is made: a program that shows no web page never loads the web engine's
// libraries, whose loading and linking would otherwise be part of every start.
#pragma once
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
};

// The module's file, in the program's own folder.
wxString WebViewModulePath();

// A new web view on WebKit (as wxWebView::New with that backend) showing `url`; null when the
// module or the web engine cannot be had (the first failure is logged).
wxWebView* NewWebView(wxWindow* parent, wxWindowID id, const wxString& url, const wxString& name);

// The event types of the web view (the module is loaded for them); null when it cannot be.
const WebViewModule* WebViews();

// The event types as binding tags; wxEVT_NULL's when the module cannot be loaded.
wxEventTypeTag<wxWebViewEvent> WebViewNavigatingEvent();
wxEventTypeTag<wxWebViewEvent> WebViewNewWindowEvent();

}  // namespace kor

// The module's one entry point.
extern "C" const kor::WebViewModule* kor_web_view_module();
