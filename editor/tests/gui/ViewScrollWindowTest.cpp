// The editor view in a frame with a status bar over a file many segments long: Page Down
// through a segment edge shows the file's own lines (as sed prints them), the pane's vertical
// scroll bar stands where the view's scale puts it, and the status text names the caret's line.
// A selection from line 10 stretched with Shift+Page Down over several segments and back keeps
// its start at line 10's offset (as grep -b gives it). QM_VIEW_SCROLL_LINES sets the file's
// length (seq 1 N); with QM_SCREENSHOT_DIR set, the first test leaves a screenshot there.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/statusbr.h>

#include <cstdlib>

#include "DocumentHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ViewInFrame.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {


// The first line the pane shows, as text.
std::string ScrollShownLine(qmTextCtrl* c) {
  std::string s;
  for (long long i = c->GetFirstVisibleLinePos(); i < c->textLength && c->lineData.text[size_t(i)] != L'\n'; ++i)
    s += static_cast<char>(c->lineData.text[size_t(i)]);
  return s;
}

// A view in its frame over the lines of `seq 1 N` (N from QM_VIEW_SCROLL_LINES, else `lines`).
class ViewScrollWindow : public ::testing::Test {
 protected:
  docfake::Links links;
  qmtest::ViewTestFrameLink frames{true};
  std::string path;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* c = nullptr;

  void Open(long long lines) {
    const char* env = std::getenv("QM_VIEW_SCROLL_LINES");
    if (env) lines = std::atoll(env);
    path = qmtest::MakeTempDir("viewscroll") + "/seq.txt";
    ASSERT_EQ(qmtest::Shell("seq 1 " + std::to_string(lines) + " > '" + path + "'").exitCode, 0);
    ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(path, frames, wxSize(600, 380), doc, view, c));
  }
  void TearDown() override { qmtest::CloseViewInFrame(doc, view); }
  // The byte offset of a line of the file, as grep -b prints it.
  long long OffsetOfLine(long long n) {
    const qmtest::RunResult r = qmtest::Shell("grep -b -m1 -x '" + std::to_string(n) + "' '" + path + "'");
    return std::atoll(r.out.c_str());
  }
};

TEST_F(ViewScrollWindow, PageDownAcrossASegmentEdgeShowsTheFilesLines) {
  ASSERT_NO_FATAL_FAILURE(Open(300000));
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
}

TEST_F(ViewScrollWindow, ShiftPageDownAcrossSegmentsKeepsTheSelectionStart) {
  ASSERT_NO_FATAL_FAILURE(Open(100000));
  qmViewData& d = view->ViewData(0);
  // Small segments: every few pages cross an edge.
  d.segBaseSize = d.segReadSize = 20000;
  view->Core().NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
  const long long line10 = OffsetOfLine(10);
  view->SetSelectPos(line10, line10, true, false, false, false, false);
  long long start = d.fileStartPos;
  int segments = 0, pages = 0;
  while (segments < 4 && pages < 5000) {
    ASSERT_TRUE(view->ChangePos(367, true, false));
    ++pages;
    if (d.fileStartPos != start) ++segments, start = d.fileStartPos;
    ASSERT_EQ(d.selStart, line10);
    ASSERT_EQ(d.selEnd, d.caretPos);
  }
  ASSERT_EQ(segments, 4);
  EXPECT_FALSE(view->Core().IsFilePosInSegmentOnPane(0, line10));
  // The end is the caret: at the start of the line a whole number of pages below line 10.
  const long long caretLine = view->Core().GetLineFromFilePosOnPane(0, d.caretPos, false) + 1;
  EXPECT_EQ(d.caretPos, OffsetOfLine(caretLine));
  for (int k = 0; k < pages; ++k) {
    ASSERT_TRUE(view->ChangePos(366, true, false));
    ASSERT_EQ(d.selAnchor, line10);
    ASSERT_EQ(std::min(d.selStart, d.selEnd), std::min(line10, d.caretPos));
  }
  EXPECT_EQ(d.caretPos, line10);
}

// Pixels of the pane's line-number gutter that differ from its background, in the middle half
// of its height (away from the ruler).
int GutterMarks(qmTextCtrl* c) {
  const wxRect pane = qmtest::ScreenRectOf(c);
  const int width = static_cast<int>(c->editor.gutterWidth) - 3;
  if (width <= 0) return 0;
  const qmtest::Shot shot(wxRect(pane.x, pane.y + pane.height / 4, width, pane.height / 2));
  if (!shot.ok()) return -1;
  const qmtest::Pixel background = shot.At(0, 0);
  int n = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) n += !(shot.At(x, y) == background);
  return n;
}

// The middle of a file, far beyond the lines counted at once, is shown before the line index
// exists: the gutter shows no number and the status text no line. When the index arrives the
// numbers come, the true ones (the seq file's line L reads L). With QM_SCREENSHOT_DIR set, the
// pane is saved before and after.
TEST_F(ViewScrollWindow, MiddleShownBeforeTheLineIndexGetsItsNumbersWhenItArrives) {
  ASSERT_NO_FATAL_FAILURE(Open(1500000));
  c->DisplayLineNumbers(true);
  qmtest::Settle(200);
  ASSERT_GT(GutterMarks(c), 0) << "the first segment's numbers";
  qmViewData& d = view->ViewData(0);
  ASSERT_EQ(doc->GetLineIndex().GetLineInfo(), nullptr);
  const long long middle = doc->GetFileSize() / 2;
  view->Core().NewFilePosOnPane(0, middle, qmScreenCentre, true, false, 0);
  const long long index = c->LineIndex(c->LineFromCharEx(view->Core().File2CharPosInSegmentOnPane(0, middle), 0));
  const long long caret = view->Core().Char2FilePosOnPane(0, index);
  view->SetSelectPos(caret, caret, true, false, false, false, false);
  view->Core().UpdateLineNumberOnPane(0);
  frames.frame->SetStatusText(d.lineNumberDisplay);
  qmtest::Settle(300);
  EXPECT_EQ(doc->GetLineIndex().GetLineInfo(), nullptr);
  EXPECT_TRUE(d.segLinesUnknown);
  EXPECT_EQ(d.lineNumberDisplay, L"Ln ?, Col 1");
  EXPECT_EQ(GutterMarks(c), 0);
  const char* dir = std::getenv("QM_SCREENSHOT_DIR");
  if (dir) qmtest::Shell(std::string("import -window root '") + dir + "/view-middle-before-index.png'");

  ASSERT_TRUE(doc->GetLineIndex().ParseContent(0));
  view->UpdateViewParserInfo();
  frames.frame->SetStatusText(d.lineNumberDisplay);
  qmtest::Settle(300);
  EXPECT_FALSE(d.segLinesUnknown);
  EXPECT_GT(GutterMarks(c), 0);
  std::string shown;
  for (long long i = index; i < c->textLength && c->lineData.text[size_t(i)] != L'\n'; ++i)
    shown += static_cast<char>(c->lineData.text[size_t(i)]);
  EXPECT_EQ(c->LineFromCharEx(index, 0) + 1, std::atoll(shown.c_str()));
  EXPECT_EQ(d.lineNumberDisplay, L"Ln " + std::to_wstring(std::atoll(shown.c_str())) + L", Col 1");
  if (dir) qmtest::Shell(std::string("import -window root '") + dir + "/view-middle-after-index.png'");
}

}  // namespace
