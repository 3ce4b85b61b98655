// The HTML page dialog under Xvfb: the web view fills a dialog without a sizer, and a link with a
// new-window target goes to the default browser (a stand-in registered as the http handler in
// the test's XDG folders) while the page stays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include <wx/uiaction.h>
#include <wx/webview.h>

#include "QmTest.h"
#include "htmlmessagedialog.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(HtmlMessageDialog, KnownByNameAndEmptyUntilCreated) {
  wxObject* made = wxCreateDynamicObject("korHtmlMessageDialog");
  auto* dialog = dynamic_cast<korHtmlMessageDialog*>(made);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetWebView(), nullptr);
  delete made;
}

TEST(HtmlMessageDialog, NewWindowLinkGoesToTheBrowserAndThePageStays) {
  const std::string dir = qmtest::MakeTempDir("page");
  const std::string record = dir + "/opened.txt";
  qmtest::RegisterStandInBrowser(record, false);
  const std::string page = dir + "/ipm_QM.html";
  qmtest::WriteFile(page,
                    "<html><body style='margin:0'>"
                    "<a id='l' href='http://example.invalid/next' target='_blank' "
                    "style='display:block;width:100vw;height:100vh;background:#cde'>About the editor</a>"
                    "</body></html>");

  auto* dialog = new korHtmlMessageDialog(nullptr, wxID_ANY, "Quillmark", wxDefaultPosition, wxSize(480, 360));
  wxWebView* view = dialog->GetWebView();
  ASSERT_NE(view, nullptr);
  bool loaded = false;  // the page itself, not the empty start page
  view->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent& e) {
    if (e.GetURL().EndsWith("ipm_QM.html")) loaded = true;
    e.Skip();
  });
  dialog->SetPage(page);
  dialog->Show();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return loaded && dialog->IsShownOnScreen(); },
                                   std::chrono::milliseconds(20000)));
  // No sizer: the web view alone fills the client area.
  EXPECT_EQ(view->GetSize(), dialog->GetClientSize());
  const wxString shownPage = view->GetCurrentURL();
  EXPECT_TRUE(shownPage.EndsWith("ipm_QM.html")) << shownPage;
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(500));  // let it paint

  wxUIActionSimulator sim;
  const wxRect r = view->GetScreenRect();
  sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
  sim.MouseClick();
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return Exists(record); }, std::chrono::milliseconds(15000)));
  EXPECT_EQ(qmtest::ReadFile(record), "http://example.invalid/next");
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(view->GetCurrentURL(), shownPage);
  dialog->Destroy();
}
