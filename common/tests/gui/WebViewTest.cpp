// Web views made through the module beside the program: the same library's event types and
// WebKit's view, loaded once; the schemes served to all of them.
#include <gtest/gtest.h>

#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/fs_mem.h>
#include <wx/webview.h>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "korWebView.h"

TEST(WebViewModule, MakesWebKitViewsWithTheLibrarysEventTypes) {
  EXPECT_TRUE(kor::WebViewModulePath().EndsWith("/kor_webview.so"));
  const kor::WebViewModule* module = kor::WebViews();
  ASSERT_NE(module, nullptr) << kor::WebViewModulePath();
  EXPECT_EQ(kor::WebViews(), module);  // loaded once
  // The module's library is the one this program links: one set of event types.
  EXPECT_EQ(module->navigating, wxEVT_WEBVIEW_NAVIGATING);
  EXPECT_EQ(module->newWindow, wxEVT_WEBVIEW_NEWWINDOW);
  EXPECT_EQ(static_cast<wxEventType>(kor::WebViewNavigatingEvent()), wxEVT_WEBVIEW_NAVIGATING);
  EXPECT_EQ(static_cast<wxEventType>(kor::WebViewNewWindowEvent()), wxEVT_WEBVIEW_NEWWINDOW);
  EXPECT_EQ(static_cast<wxEventType>(kor::WebViewTitleChangedEvent()), wxEVT_WEBVIEW_TITLE_CHANGED);
  EXPECT_EQ(static_cast<wxEventType>(kor::WebViewErrorEvent()), wxEVT_WEBVIEW_ERROR);
  EXPECT_EQ(static_cast<wxEventType>(kor::WebViewScriptResultEvent()), wxEVT_WEBVIEW_SCRIPT_RESULT);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "web view");
  wxWebView* view = kor::NewWebView(frame, 4242, "about:blank", "page");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetId(), 4242);
  EXPECT_EQ(view->GetName(), "page");
  EXPECT_EQ(view->GetParent(), frame);
  EXPECT_TRUE(view->IsKindOf(wxCLASSINFO(wxWebView)));
  EXPECT_STREQ(view->GetClassInfo()->GetClassName(), L"wxWebViewWebKit");
  bool navigating = false;
  view->Bind(kor::WebViewNavigatingEvent(), [&](wxWebViewEvent& e) {
    if (e.GetURL().StartsWith("data:")) navigating = true;
    e.Skip();
  });
  frame->Show();
  view->LoadURL("data:text/html,<p>x</p>");
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return navigating; }, std::chrono::milliseconds(20000)));
  frame->Destroy();
}

// The schemes "memory" and "wxfs" reach every web view, also after the one they were first
// served to has gone: WebKit calls back the web view a scheme was registered on.
TEST(WebViewModule, ServesTheMemorySchemeToWebViewsMadeAfterOthersWentAway) {
  if (!wxFileSystem::HasHandlerForPath("memory:x")) wxFileSystem::AddHandler(new wxMemoryFSHandler);
  wxMemoryFSHandler::AddFile("kor-webview-test.html", wxString("<html><body>from memory</body></html>"));
  auto* frame = new wxFrame(nullptr, wxID_ANY, "web views");
  frame->Show();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    wxWebView* view = kor::NewWebView(frame, wxID_ANY, "about:blank", "page");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(kor::ServeWebViewSchemes());
    bool loaded = false;
    view->Bind(kor::WebViewLoadedEvent(), [&](wxWebViewEvent& e) {
      if (e.GetURL().StartsWith("memory:")) loaded = true;
      e.Skip();
    });
    view->LoadURL("memory:kor-webview-test.html");
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return loaded; }, std::chrono::milliseconds(20000)));
    wxString text;
    EXPECT_TRUE(view->RunScript("document.body.innerText", &text));
    EXPECT_EQ(text, "from memory");
    // The first web view goes: the second round is served all the same.
    view->Destroy();
    qmtest::Settle(100);
  }
  wxMemoryFSHandler::RemoveFile("kor-webview-test.html");
  frame->Destroy();
}
