// Find and replace on a real view in its frame: find next wraps to a match before the caret, the
// continuation question stands over the frame until Cancel (the caret stays), a search in a
// selection keeps the selection highlighted, a find on a 2 GiB file reaches a match far outside
// the loaded segment, and highlight all on a 10 MB file marks every match under the busy cursor.
// With QM_SCREENSHOT_DIR set, the question and the selection search are photographed there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include <wx/filefn.h>

#include "../../FindReplace/tests/DriverFakes.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ViewInFrame.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmFindHostWindow.h"
#include "qmFindReplace.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

// The view counts the busy cursors it is asked for.
class FindWindowView : public qmView {
 public:
  void BusyCursor(bool on) override {
    if (on) ++busyShown;
    qmView::BusyCursor(on);
  }
  int busyShown = 0;
};

// The windows host over the view's frame, with the find dialog's highlight-all option offered.
class FindWindowHost : public qmFindHostWindow {
 public:
  using qmFindHostWindow::qmFindHostWindow;
  bool HighlightAllEnabled() override { return true; }
};

class ViewFindWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts from the default settings: the stores of the one before are removed.
    qmConfig::Cleanup();
    RemoveStores();
    qmConfig::Init("", "");
    config = qmConfig::Instance();
    config->frFindMatchCase = true;
    dir = qmtest::MakeTempDir("viewfindwin");
  }
  void TearDown() override {
    driver.reset();
    host.reset();
    if (view) {
      doc->Modify(false);
      view->OnClose(true);
      delete view;
      view = nullptr;
    }
    qmView::SetFrameLink(nullptr);
    qmConfig::Cleanup();
    RemoveStores();
  }
  static void RemoveStores() {
    for (const wxString& f : {qmConfig::ConfigFile(), qmConfig::VolatileFile()})
      if (!f.empty() && wxFileExists(f)) wxRemoveFile(f);
  }
  void Open(const std::string& path) {
    qmView::SetFrameLink(&frames);
    doc = new qmDocument;
    doc->openEncoding = qmENCODING_UTF8;
    ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
    view = new FindWindowView;
    view->SetDocument(doc);
    ASSERT_TRUE(view->OnCreate(doc, 0));
    pane = view->CreateTextCtrl(view->GetChildFrame(), doc, wxSize(740, 380), 0);
    ASSERT_NE(pane, nullptr);
    qmtest::ShowOnScreen(view->GetChildFrame());
    view->GetChildFrame()->SendSizeEvent();
    qmtest::Settle(200);
    host = std::make_unique<FindWindowHost>(frames.frame, [this]() -> qmFindView* { return view; });
    driver = std::make_unique<qmFindReplace>(&catcher, host.get());
  }
  void Press(qmFRCommand command, bool keep = false) {
    driver->DoFindReplaceCommand(FR_FIND, command, keep ? FR_STATE_DIALOG | FR_STATE_KEEP : FR_STATE_DIALOG, false,
                                 nullptr, nullptr);
  }
  std::pair<int64_t, int64_t> Sel() {
    int64_t s = 0, e = 0;
    static_cast<qmFindView*>(view)->GetSelectPos(s, e);
    return {s, e};
  }
  void Shot(const std::string& name) {
    if (const char* out = std::getenv("QM_SCREENSHOT_DIR"))
      qmtest::Shell(std::string("import -window root '") + out + "/" + name + "'");
  }

  qmtest::ViewTestFrameLink frames{true, wxSize(780, 480)};
  drivertest::BatchCatcher catcher;
  qmConfig* config = nullptr;
  std::string dir;
  qmDocument* doc = nullptr;
  FindWindowView* view = nullptr;
  qmTextCtrl* pane = nullptr;
  std::unique_ptr<FindWindowHost> host;
  std::unique_ptr<qmFindReplace> driver;
};

using Range = std::pair<int64_t, int64_t>;

}  // namespace

TEST_F(ViewFindWindow, WrapQuestionAndSelectionSearch) {
  const std::string gpl = "/usr/share/common-licenses/GPL-3";
  if (!wxFileExists(gpl) || !qmtest::HaveProgram("xdotool")) GTEST_SKIP();
  const std::string text = qmtest::ReadFile(gpl);
  const std::string path = dir + "/GPL-3.txt";
  qmtest::WriteFile(path, text);
  Open(path);
  const int64_t size = int64_t(text.size());
  const int64_t first = int64_t(text.find("GNU"));
  const int64_t last = int64_t(text.rfind("GNU"));

  // "AllowRewind" on: from after the last match the wrap pass selects the first one, unasked.
  config->frFindWhat = "GNU";
  view->SelectFound(last + 3, last + 3);
  Press(FR_CMD_FIND_NEXT);
  EXPECT_EQ(Sel(), Range(first, first + 3));

  // Off: the question stands over the frame; Cancel keeps the caret.
  config->frAllowRewind = false;
  driver = std::make_unique<qmFindReplace>(&catcher, host.get());
  view->SelectFound(last + 3, last + 3);
  const std::string shot = dir + "/question.png";
  std::ofstream(dir + "/user.sh") << "for i in $(seq 100); do\n"
                                     "  w=$(xdotool search --onlyvisible --name \"^Search string 'GNU' not found!$\" "
                                     "2>/dev/null | head -1)\n"
                                     "  [ -n \"$w\" ] && break; sleep 0.1\n"
                                     "done\n"
                                     "[ -n \"$w\" ] || exit 1\n"
                                     "sleep 0.7\n"
                                     "import -window root '" + shot + "'\n"
                                     "[ -n \"$QM_SCREENSHOT_DIR\" ] && cp '" + shot + "' \"$QM_SCREENSHOT_DIR/view-find-question.png\"\n"
                                     "eval $(xdotool getwindowgeometry --shell \"$w\")\n"
                                     "xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Escape\n"
                                     "sleep 2\n"
                                     "xdotool search --onlyvisible --name \"^Search string\" >/dev/null 2>&1 && "
                                     "xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 25)) click 1\n"
                                     "exit 0\n";
  std::thread user([&] { qmtest::Shell("bash '" + dir + "/user.sh'"); });
  Press(FR_CMD_FIND_NEXT);
  user.join();
  EXPECT_TRUE(wxFileExists(shot));
  EXPECT_EQ(Sel(), Range(last + 3, last + 3));
  EXPECT_FALSE(driver->lastResult_);

  // In a selection: each match inside it is selected while the selection stays the find range.
  config->frAllowRewind = true;
  config->frFindWhere = 1;
  config->frFindWhat = "License";
  driver = std::make_unique<qmFindReplace>(&catcher, host.get());
  const int64_t from = int64_t(text.find("  The GNU General"));
  const int64_t to = int64_t(text.find("\n\n", from + 400));
  view->SelectFound(from, to);
  std::vector<Range> seen;
  for (int press = 0; press < 12; ++press) {
    Press(FR_CMD_FIND_NEXT, press > 0);
    seen.push_back(Sel());
    const qmViewData& d = view->GetViewDataOnPane(0);
    EXPECT_EQ(d.findRangeStart, from) << press;
    EXPECT_EQ(d.findRangeEnd, to) << press;
  }
  qmtest::Settle(200);
  Shot("view-find-selection.png");
  std::vector<Range> expected;
  for (size_t p = text.find("License", size_t(from)); p != std::string::npos && int64_t(p) + 7 <= to;
       p = text.find("License", p + 1))
    expected.push_back({int64_t(p), int64_t(p) + 7});
  ASSERT_GE(expected.size(), 2u);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], expected[i % expected.size()]) << i;
  (void)size;
}

TEST_F(ViewFindWindow, FindBeyondTheSegmentOfALargeFile) {
  const std::string path = dir + "/large.txt";
  {
    std::string head;
    for (int i = 0; i < 20000; ++i) head += "line " + std::to_string(i) + " of plain text\n";
    qmtest::WriteFile(path, head);
    const int64_t tail = (int64_t(2) << 30) - 4096;
    ASSERT_EQ(truncate(path.c_str(), tail), 0);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << "\nthe needle is here\nend\n";
  }
  const int64_t needle = (int64_t(2) << 30) - 4096 + 5;
  // Edited in place: no temporary copy of 2 GiB, and no question about one.
  config->tempFileForEdit = 2;
  config->noTempThreshold = 1000;
  Open(path);
  EXPECT_FALSE(view->RangeInSegment(needle, needle + 6));
  config->frFindWhat = "needle";
  view->SelectFound(0, 0);
  Press(FR_CMD_FIND_NEXT);
  EXPECT_EQ(Sel(), Range(needle, needle + 6));
  EXPECT_TRUE(view->RangeInSegment(needle, needle + 6));
}

TEST_F(ViewFindWindow, HighlightAllMarksEveryMatchOfATenMegabyteFile) {
  const std::string path = dir + "/ten.txt";
  std::string text;
  size_t matches = 0;
  for (int i = 0; text.size() < 10u * 1000 * 1000; ++i) {
    if (i % 97 == 0) {
      text += "a marker line " + std::to_string(i) + "\n";
      ++matches;
    } else {
      text += "an ordinary line of text " + std::to_string(i) + "\n";
    }
  }
  qmtest::WriteFile(path, text);
  Open(path);
  config->frFindWhat = "marker";
  config->frFindHighlightAll = true;
  view->SelectFound(0, 0);
  Press(FR_CMD_FIND_NEXT);
  const qmViewData& d = view->GetViewDataOnPane(0);
  EXPECT_EQ(d.findTargets.size(), matches);
  EXPECT_EQ(Sel(), Range(int64_t(text.find("marker")), int64_t(text.find("marker")) + 6));
  EXPECT_GT(view->busyShown, 0);
  qmtest::Settle(200);
  Shot("view-find-highlight-all.png");
}
