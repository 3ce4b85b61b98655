// Folding and bookmarks in the editor view on screen. Collapse-all of a 200 MB generated C file
// shows its progress dialog after half a second, and Cancel pressed through the X server leaves
// no fold. On a small C file collapse-all folds every block; with a bookmark set the gutter
// shows its mark. Screenshots go to the build tree.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "DocumentHost.h"
#include "BuiltinWordFiles.h"
#include "QmTest.h"
#include "ProgressCancelScript.h"
#include "ScreenProbe.h"
#include "ViewInFrame.h"
#include "qmStartupSettings.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmWordFileStore.h"

namespace {


// C functions of 13 nested blocks each, to at least `minBytes`.
void FoldWriteSource(const std::string& path, long long minBytes) {
  std::string seed = "int f() {\n";
  for (int i = 1; i <= 3; ++i) {
    seed += "  if (a == " + std::to_string(i) + ") {\n    // a stray } in a comment\n";
    for (int j = 1; j <= 3; ++j) seed += "    while (b) {\n      x = f(" + std::to_string(j) + ");\n      y++;\n    }\n";
    seed += "  }\n";
  }
  seed += "}\n";
  std::ofstream out(path, std::ios::binary);
  for (long long n = 0; n < minBytes; n += static_cast<long long>(seed.size())) out << seed;
}

class ViewFoldingWindow : public ::testing::Test {
 protected:
  docfake::Links links;
  qmtest::ViewTestFrameLink frames;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* c = nullptr;

  void Open(const std::string& path) {
    qmtest::LoadBuiltinWordFiles("foldwords");
    ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(path, frames, wxSize(600, 400), doc, view, c, [](qmDocument& d) {
      d.SetSyntaxFileType(qmLangSyntax::LangToFileType(wxT("C/C++")));
    }));
  }
  void TearDown() override { qmtest::CloseViewInFrame(doc, view); }
};

TEST_F(ViewFoldingWindow, CollapseAllShowsProgressAndCancelLeavesNoFold) {
  if (!qmtest::HaveProgram("xdotool") || !qmtest::HaveProgram("import")) GTEST_SKIP();
  const std::string dir = qmtest::MakeTempDir("foldprogress");
  const std::string path = dir + "/big.c";
  FoldWriteSource(path, 200LL << 20);
  Open(path);
  const std::string shot = qmtest::BuildTreeDir() + "/fold-progress.png";
  std::remove(shot.c_str());
  const std::string script = dir + "/user.sh";
  std::ofstream(script) << qmtest::ProgressCancelScript("Collapse All", shot, 300);
  int userStatus = -1;
  std::thread user([&] { userStatus = std::system(("bash '" + script + "'").c_str()); });
  const bool done = view->CollapseAll();
  user.join();
  EXPECT_EQ(userStatus, 0);
  EXPECT_FALSE(done);
  EXPECT_TRUE(doc->hiddenLines.Empty());
  EXPECT_EQ(access(shot.c_str(), F_OK), 0);
}

TEST_F(ViewFoldingWindow, CollapsedViewAndABookmarkedGutterRow) {
  const std::string dir = qmtest::MakeTempDir("foldsmall");
  const std::string path = dir + "/small.c";
  FoldWriteSource(path, 1500);  // three functions
  Open(path);
  view->Bookmarks().SetBookmark(0);
  ASSERT_TRUE(view->CollapseAll());
  // Each function's body and every block inside it are folded.
  EXPECT_EQ(doc->hiddenLines.Count(), 3u * 13u);
  view->Bookmarks().UpdateBookmarks(true);
  qmtest::Settle(300);
  qmtest::Shell("import -window root '" + qmtest::BuildTreeDir() + "/fold-collapsed.png'");
  ASSERT_TRUE(view->ExpandAll());
  EXPECT_TRUE(doc->hiddenLines.Empty());
}

}  // namespace
