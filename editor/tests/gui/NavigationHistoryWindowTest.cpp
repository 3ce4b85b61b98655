// Back and Forward over the main window's own navigation history: an edit in a UTF-8 file with
// two-byte characters, a jump away, and Back returns the caret to the edit's byte.
#include <gtest/gtest.h>

#include <string>

#include "MainWindowHost.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

class NavigationHistoryWindow : public qmtest::MainWindowFixture {};

TEST_F(NavigationHistoryWindow, BackAfterAJumpReturnsToTheEditsByte) {
  ASSERT_TRUE(Open());
  std::string text;
  for (int i = 0; i < 40; ++i) text += "\xc3\xa9\xc3\xa9\xc3\xa9 line\n";  // 12 bytes a line
  qmDocument* doc = qmtest::OpenEditorFile(*manager, qmtest::MakeTempDir("navhist"), "utf8.txt", text);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstQMView());
  ASSERT_NE(view, nullptr);
  qmViewCore& core = view->Core();
  const unsigned pane = core.ActivePane();

  // Typed after the three two-byte characters of line 4: the history keeps the byte after it.
  const long long typedAt = 3 * 12 + 6;
  core.SetSelectPosOnPane(pane, typedAt, typedAt, true, false, false, true, true);
  ASSERT_TRUE(core.ProcessChar(L'x', false, false, 0));
  const long long afterTyped = typedAt + 1;
  ASSERT_EQ(core.GetFileSelStartPosOnPane(pane, 0), afterTyped);

  // A jump far down the file, then Back: the caret stands on that byte again.
  const long long far = 30 * 12 + 3;
  core.SetSelectPosOnPane(pane, far, far, true, false, false, true, true);
  ASSERT_TRUE(view->OnBack());
  qmtest::Settle(50);
  EXPECT_EQ(core.GetFileSelStartPosOnPane(pane, 0), afterTyped);
  EXPECT_EQ(core.GetFileSelEndPosOnPane(pane, 0), afterTyped);

  // Edits in one view are one entry that follows the latest: typed again further on, a jump,
  // and Back goes to the later edit.
  const long long second = 20 * 12 + 1;
  core.SetSelectPosOnPane(pane, second, second, true, false, false, true, true);
  ASSERT_TRUE(core.ProcessChar(L'y', false, false, 0));
  core.SetSelectPosOnPane(pane, 2, 2, true, false, false, true, true);
  ASSERT_TRUE(view->OnBack());
  EXPECT_EQ(core.GetFileSelStartPosOnPane(pane, 0), second + 1);

  ASSERT_TRUE(view->UpdateFile());
  std::string want = text;
  want.insert(size_t(typedAt), "x");
  want.insert(size_t(second), "y");
  EXPECT_EQ(qmtest::ReadFile(doc->GetWorkingFile().GetPath().utf8_string()), want);
  doc->Modify(false);
}

}  // namespace
