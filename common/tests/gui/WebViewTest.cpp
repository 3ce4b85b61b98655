// Web views made through the module beside the program: the same library's event types and
// WebKit's view, loaded once.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/webview.h>

#include "QmTest.h"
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
