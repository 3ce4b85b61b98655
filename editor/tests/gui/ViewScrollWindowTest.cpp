// The editor view in a frame with a status bar over a file many segments long: Page Down
// through a segment edge shows the file's own lines (as sed prints them), the pane's vertical
// scroll bar stands where the view's scale puts it, and the status text names the caret's line.
// QM_VIEW_SCROLL_LINES sets the file's length (seq 1 N); with QM_SCREENSHOT_DIR set, the last
// step leaves a screenshot there.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/statusbr.h>

#include <cstdlib>

#include "DocumentHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

class StatusFrameLink : public qmViewFrameLink {
 public:
  wxFrame* CreateChildFrame(qmDocument*, qmView*) override {
    frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(20, 20), wxSize(640, 460));
    frame->CreateStatusBar();
    return frame;
  }
  wxFrame* frame = nullptr;
};

// The first line the pane shows, as text.
std::string ScrollShownLine(qmTextCtrl* c) {
  std::string s;
  for (long long i = c->GetFirstVisibleLinePos(); i < c->textLength && c->lineData.text[size_t(i)] != L'\n'; ++i)
    s += static_cast<char>(c->lineData.text[size_t(i)]);
  return s;
}

TEST(ViewScrollWindow, PageDownAcrossASegmentEdgeShowsTheFilesLines) {
  docfake::Links links;
  StatusFrameLink frames;
  qmView::SetFrameLink(&frames);
  const char* env = std::getenv("QM_VIEW_SCROLL_LINES");
  const long long lines = env ? std::atoll(env) : 300000;
  const std::string path = qmtest::MakeTempDir("viewscroll") + "/seq.txt";
  ASSERT_EQ(qmtest::Shell("seq 1 " + std::to_string(lines) + " > '" + path + "'").exitCode, 0);
  auto* doc = new qmDocument;
  doc->openEncoding = qmENCODING_UTF8;
  ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
  auto* view = new qmView;
  view->SetDocument(doc);
  ASSERT_TRUE(view->OnCreate(doc, 0));
  qmTextCtrl* c = view->CreateTextCtrl(view->GetChildFrame(), doc, wxSize(600, 380), 0);
  ASSERT_NE(c, nullptr);
  qmtest::ShowOnScreen(view->GetChildFrame());
  view->GetChildFrame()->SendSizeEvent();
  qmtest::Settle(200);

  // At the top the bar stands at 0 with a small thumb.
  EXPECT_EQ(c->GetScrollRange(wxVERTICAL), 1000);
  EXPECT_EQ(c->GetScrollPos(wxVERTICAL), 0);
  EXPECT_LT(c->GetScrollThumb(wxVERTICAL), 100);
  const qmViewData& d = view->ViewData(0);
  ASSERT_LT(d.fileEndPos, doc->GetFileSize());
  const long long firstSegmentStart = d.fileStartPos;
  int pagesAfterRead = -1;
  for (int k = 0; k < 100000 && pagesAfterRead < 2; ++k) {
    ASSERT_TRUE(view->ChangePos(367, false, false));
    if (pagesAfterRead >= 0 || d.fileStartPos != firstSegmentStart) ++pagesAfterRead;
  }
  ASSERT_EQ(pagesAfterRead, 2) << "no segment edge reached";
  frames.frame->SetStatusText(d.lineNumberDisplay);
  qmtest::Settle(200);

  // The first line shown is the file's own line there, as sed prints it.
  const long long first = view->Core().GetLineFromFilePosOnPane(0, view->Core().FileFirstVisLinePosOnPane(0), false);
  const qmtest::RunResult sed = qmtest::Shell("sed -n '" + std::to_string(first + 1) + "p' '" + path + "'");
  EXPECT_EQ(ScrollShownLine(c) + "\n", sed.out);
  // The bar shows the view's scale; the status text names the caret's line, first column.
  EXPECT_EQ(c->GetScrollThumb(wxVERTICAL), d.scrollThumb);
  EXPECT_GT(c->GetScrollPos(wxVERTICAL), 1);
  EXPECT_LT(c->GetScrollPos(wxVERTICAL), 996);
  EXPECT_EQ(c->GetScrollRange(wxVERTICAL), 1000);
  const long long caretLine = view->Core().GetLineFromFilePosOnPane(0, d.caretPos, false);
  EXPECT_EQ(d.lineNumberDisplay, L"Ln " + std::to_wstring(caretLine + 1) + L", Col 1");
  EXPECT_EQ(frames.frame->GetStatusBar()->GetStatusText(), wxString(d.lineNumberDisplay));
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Shell(std::string("import -window root '") + dir + "/view-scroll.png'");

  doc->Modify(false);
  view->OnClose(true);
  delete view;
  qmView::SetFrameLink(nullptr);
}

}  // namespace
