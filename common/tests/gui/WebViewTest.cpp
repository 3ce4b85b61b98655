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

// The readying for the first web view goes in steps, each reported as done (false) until none
// is left: the module with the engine's libraries, then the schemes served (the engine's first
// view). A process that has made web views before has fewer or none left; once ready, it stays
// ready and asks for nothing more.
TEST(WebViewModule, ReadiesTheFirstWebViewOneStepAtATime) {
  int steps = 0;
  while (!kor::PrepareWebViewsStep()) {
    ++steps;
    ASSERT_LE(steps, 2);
    // After the first step the module is there without a further load.
    if (steps == 1) EXPECT_NE(kor::WebViews(), nullptr);
  }
  EXPECT_TRUE(kor::PrepareWebViewsStep());
  ASSERT_NE(kor::WebViews(), nullptr);
  EXPECT_TRUE(kor::ServeWebViewSchemes());
  EXPECT_TRUE(kor::PrepareWebViewsStep());
}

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

namespace {

// A web view of its own in a frame on the screen, and its page's loads.
class WebViewPageTest : public ::testing::Test {
 protected:
  wxFrame* frame = nullptr;
  wxWebView* view = nullptr;
  int loads = 0;

  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "web view page", wxPoint(40, 40), wxSize(420, 320));
    view = kor::NewWebView(frame, wxID_ANY, "about:blank", "page");
    ASSERT_NE(view, nullptr);
    view->Bind(kor::WebViewLoadedEvent(), [this](wxWebViewEvent& e) {
      ++loads;
      e.Skip();
    });
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    qmtest::Settle(50);
  }
  // Shows `page` and waits until its text is there.
  void Show(const std::string& page, const std::string& expect) {
    kor::SetWebViewPage(view, page, wxString());
    qmtest::RunLoopUntil([&] { return loads > 0 && Text() == expect; }, std::chrono::milliseconds(20000));
  }
  std::string Text() {
    wxString text;
    if (!view->RunScript("document.body ? document.body.textContent : '<no body>'", &text)) return "<script failed>";
    return std::string(text.utf8_str());
  }
};

}  // namespace

// Every byte of a page reaches the engine, those after a zero byte too; the engine's parser
// takes the zero byte out of the text as it does in any page it reads, and keeps the other
// control characters, as it does too.
TEST_F(WebViewPageTest, APageIsShownWhole) {
  struct Case {
    std::string page, text;
  };
  const Case cases[] = {
      {std::string("<p>before</p>\0<p>after</p>", 26), "beforeafter"},
      {std::string("<p>a\0b\x01" "c</p>", 12), "ab\x01" "c"},
      {std::string("<p>\xc3\xa9t\xc3\xa9 \xe2\x82\xac</p>"), "\xc3\xa9t\xc3\xa9 \xe2\x82\xac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Show(c.page, c.text);
    EXPECT_EQ(Text(), c.text);
  }
}

// The view's own background fills what the page leaves unpainted, from the first paint on.
TEST_F(WebViewPageTest, ShowsItsBackgroundWherePageLeavesItUnpainted) {
  const wxColour colour(0x20, 0x90, 0x40);
  ASSERT_TRUE(kor::SetWebViewBackground(view, colour));
  qmtest::ShowOnScreen(frame);
  Show("<html><body><p></p></body></html>", "");
  qmtest::Settle(300);
  const qmtest::Shot shot(qmtest::ScreenRectOf(view));
  ASSERT_TRUE(shot.ok());
  EXPECT_GT(shot.Count(colour), shot.width() * shot.height() * 9 / 10);
}
