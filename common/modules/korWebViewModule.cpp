// The web view module (kor_webview.so, beside the programs): the one piece that links the
// toolkit's web view and through it WebKit. The programs load it when they make their first web
// view (korWebView.h).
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

}  // namespace

extern "C" __attribute__((visibility("default"))) const kor::WebViewModule* kor_web_view_module() {
  static const kor::WebViewModule module = {MakeWebView, wxEVT_WEBVIEW_NAVIGATING, wxEVT_WEBVIEW_NEWWINDOW,
                                             wxEVT_WEBVIEW_LOADED, AddSchemeHandlers,
                                             wxEVT_WEBVIEW_TITLE_CHANGED, wxEVT_WEBVIEW_ERROR,
                                             wxEVT_WEBVIEW_SCRIPT_RESULT};
  return &module;
}
