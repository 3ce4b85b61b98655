// The hide-lines command through the view's binding and the folding column's click through the
// pane's gutter: the folds land in the document and the pane, show again, keep nested folds,
// follow edits and undo, and never change the file.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/weakref.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BuiltinWordFiles.h"
#include "DocumentHost.h"
#include "Generated/commandid.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"
#include "qmTextCtrl.h"
#include "qmTextCtrlOverlay.h"
#include "qmView.h"

namespace {

const char kFoldText[] =
    "int f() {\n"         // 0
    "  if (a) {\n"        // 1
    "    x = 1;\n"        // 2
    "    y = 2;\n"        // 3
    "  }\n"               // 4
    "  return x;\n"       // 5
    "}\n"                 // 6
    "int g() {\n"         // 7
    "  return 2;\n"       // 8
    "  return 3;\n"       // 9
    "}\n"                 // 10
    "/* end */\n";        // 11

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ViewFoldCommands : public ::testing::Test {
 protected:
  docfake::Links links;
  qmtest::RoutingFrameLink frames;
  std::string path;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;

  void SetUp() override {
    qmtest::LoadBuiltinWordFiles("foldwords");
    path = qmtest::MakeTempDir("viewfolds") + "/folds.c";
    qmtest::WriteFile(path, kFoldText);
    ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(path, frames, wxSize(560, 340), doc, view, pane, [](qmDocument& d) {
      d.SetSyntaxFileType(qmLangSyntax::LangToFileType(wxT("C/C++")));
    }));
    ASSERT_TRUE(pane->editor.showFolding);
  }
  void TearDown() override { qmtest::CloseViewInFrame(doc, view); }
  bool Command(int id) { return qmtest::SendViewCommand(view, id); }
  void Caret(long long line) { view->GoToLineColOnPane(0, line, 0, false, false, true); }
  void Select(long long from, long long to) {
    const long long a = view->Core().GetOffsetOfLineOnPane(0, from), b = view->Core().GetOffsetOfLineOnPane(0, to) + 1;
    view->Core().SetSelectPosOnPane(0, a, b, true, true, false, true, true);
  }
  // A press on the folding column at a display row, through the pane's gutter.
  void ClickFold(int row) {
    qmTextCtrlOverlay* gutter = pane->GutterOverlay(false);
    const int h = static_cast<int>(pane->editor.lineHeight);
    const int x = static_cast<int>(pane->editor.gutterWidth - pane->editor.foldingWidth / 2);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(x, row * h + h / 2));
    down.SetEventObject(gutter);
    gutter->GetEventHandler()->ProcessEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(down.GetPosition());
    up.SetEventObject(gutter);
    gutter->GetEventHandler()->ProcessEvent(up);
    qmtest::Settle(30);
  }
  // The file lines a pane hides (the first pane's without one).
  std::vector<long long> PaneHidden(qmTextCtrl* ctrl = nullptr) {
    if (!ctrl) ctrl = pane;
    std::vector<long long> out;
    for (long long k = 0; k < ctrl->lineCount; ++k)
      if (ctrl->IsHidden(k)) out.push_back(ctrl->lineData.lines[static_cast<size_t>(k)].lineNumber);
    return out;
  }
};

std::vector<long long> Lines(long long first, long long last) {
  std::vector<long long> out;
  for (long long l = first; l <= last; ++l) out.push_back(l);
  return out;
}

// Each step acts on what the steps before it left: the document's ranges and the pane's hidden
// lines after it.
TEST_F(ViewFoldCommands, HideLinesAndTheFoldingColumnFoldAndShowAgain) {
  struct Step {
    const char* what;
    std::function<void()> act;
    qmHiddenRanges ranges;
    std::vector<long long> hidden;
  };
  const Step steps[] = {
      {"hide at the caret's block", [&] { Caret(1); ASSERT_TRUE(Command(ID_HIDE_LINES)); }, {{2, 3}}, Lines(2, 3)},
      {"hide again shows it", [&] { Caret(1); ASSERT_TRUE(Command(ID_HIDE_LINES)); }, {}, {}},
      {"hide a selection's inner lines", [&] { Select(7, 10); ASSERT_TRUE(Command(ID_HIDE_LINES)); }, {{8, 9}}, Lines(8, 9)},
      {"click the folded header", [&] { ClickFold(7); }, {}, {}},
      {"click an inner block", [&] { ClickFold(1); }, {{2, 3}}, Lines(2, 3)},
      {"click its outer block", [&] { ClickFold(0); }, {{1, 5}, {2, 3}}, Lines(1, 5)},
      {"click the outer again: the inner stays folded", [&] { ClickFold(0); }, {{2, 3}}, Lines(2, 3)},
      {"click a plain line (row 3: line 5)", [&] { ClickFold(3); }, {{2, 3}}, Lines(2, 3)},
      {"click the inner again", [&] { ClickFold(1); }, {}, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(doc->hiddenLines, s.ranges);
    EXPECT_EQ(PaneHidden(), s.hidden);
  }
  EXPECT_FALSE(doc->IsModified());
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(FileText(path), kFoldText);
}

TEST_F(ViewFoldCommands, FoldsFollowAnEditAboveThemAndItsUndo) {
  ClickFold(7);
  ASSERT_EQ(doc->hiddenLines, qmHiddenRanges({{8, 9}}));
  // A line duplicated above the fold moves it down a line; the undo moves it back.
  Caret(5);
  ASSERT_TRUE(Command(ID_DUPLICATE_LINE));
  EXPECT_EQ(doc->hiddenLines, qmHiddenRanges({{9, 10}}));
  EXPECT_EQ(PaneHidden(), Lines(9, 10));
  ASSERT_TRUE(doc->Save());
  std::string expected = kFoldText;
  expected.insert(expected.find("}\nint g"), "  return x;\n");
  EXPECT_EQ(FileText(path), expected);
  ASSERT_TRUE(Command(ID_EDIT_UNDO));
  EXPECT_EQ(doc->hiddenLines, qmHiddenRanges({{8, 9}}));
  EXPECT_EQ(PaneHidden(), Lines(8, 9));
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(FileText(path), kFoldText);
  // Word wrap on and off: the pane builds its lines anew and keeps the fold.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Command(ID_WORD_WRAP));
    qmtest::Settle(50);
    EXPECT_EQ(PaneHidden(), Lines(8, 9)) << round;
  }
}

TEST_F(ViewFoldCommands, BothPanesOfASplitShowTheFolds) {
  qmTextCtrl* second = view->CreateTextCtrl(pane->GetParent(), doc, wxSize(500, 150), 1);
  ASSERT_NE(second, nullptr);
  qmtest::Settle(100);
  view->OnSplitWindow();
  ASSERT_TRUE(view->IsSplit());
  // Folded from the first pane's column, and from the second pane by the command; shown again
  // from the first.
  ClickFold(7);
  EXPECT_EQ(PaneHidden(), Lines(8, 9));
  EXPECT_EQ(PaneHidden(second), Lines(8, 9));
  view->CheckActivePane(second, true);
  view->GoToLineColOnPane(1, 1, 0, false, false, true);
  ASSERT_TRUE(Command(ID_HIDE_LINES));
  EXPECT_EQ(doc->hiddenLines, qmHiddenRanges({{2, 3}, {8, 9}}));
  EXPECT_EQ(PaneHidden(), (std::vector<long long>{2, 3, 8, 9}));
  EXPECT_EQ(PaneHidden(second), (std::vector<long long>{2, 3, 8, 9}));
  ClickFold(5);  // the first pane's row 5: line 7
  EXPECT_EQ(PaneHidden(), Lines(2, 3));
  EXPECT_EQ(PaneHidden(second), Lines(2, 3));
  view->DestroyTextCtrl(second);
}

TEST_F(ViewFoldCommands, AMatchOrAGoToInFoldedLinesOpensTheFoldsHoldingIt) {
  // Lines 1..5 folded over 2..3 and 8..9, in both panes of a split. A find's match (the view's
  // unhide of the match's line) or a Go To on a folded line opens the folds holding that line in
  // the document and in both panes; the folds beside it stay.
  struct Case {
    const char* what;
    std::function<void()> act;
    qmHiddenRanges ranges;
    std::vector<long long> hidden;
  } cases[] = {
      {"a match on the inner fold's line", [&] { view->UnhideLine(3); }, {{8, 9}}, Lines(8, 9)},
      {"a match on the outer fold's own line", [&] { view->UnhideLine(5); }, {{2, 3}, {8, 9}},
       (std::vector<long long>{2, 3, 8, 9})},
      {"a match on a visible line", [&] { view->UnhideLine(6); }, {{1, 5}, {2, 3}, {8, 9}},
       (std::vector<long long>{1, 2, 3, 4, 5, 8, 9})},
      {"a Go To", [&] { view->GoToLineColOnPane(0, 4, 1, false, false, true); }, {{2, 3}, {8, 9}},
       (std::vector<long long>{2, 3, 8, 9})},
  };
  qmTextCtrl* second = view->CreateTextCtrl(pane->GetParent(), doc, wxSize(500, 150), 1);
  ASSERT_NE(second, nullptr);
  qmtest::Settle(100);
  view->OnSplitWindow();
  ASSERT_TRUE(view->IsSplit());
  view->CheckActivePane(pane, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(view->ExpandAll());
    ClickFold(7);
    ClickFold(1);
    ClickFold(0);
    ASSERT_EQ(doc->hiddenLines, qmHiddenRanges({{1, 5}, {2, 3}, {8, 9}}));
    c.act();
    EXPECT_EQ(doc->hiddenLines, c.ranges);
    EXPECT_EQ(PaneHidden(), c.hidden);
    EXPECT_EQ(PaneHidden(second), c.hidden);
  }
  view->DestroyTextCtrl(second);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewFoldCommands, HideLinesWaitsForTheSettings) {
  qmConfig* config = qmConfig::Instance();
  const bool before = config->showHideFoldLines;
  config->showHideFoldLines = false;
  Caret(1);
  EXPECT_TRUE(Command(ID_HIDE_LINES));
  EXPECT_TRUE(doc->hiddenLines.Empty());
  config->showHideFoldLines = before;
}

}  // namespace
