// Collapsed folds after the commands that write straight into the working file rather than
// through the pane's control: a Base64 encode and decode in chunks, their undo and redo (a run of
// replacements played back in the file), a paste too long for the control and its undo, a hex
// write, a column delete and a wrap to line ends (a conversion of the selected lines). The folds after the changed lines move by the change of the line
// count, a fold holding a changed line opens, the control hides the document's folds, and the
// stored folds stay those of the file on disk. With QM_SCREENSHOT_DIR set, the pane is
// photographed at a fold after each step.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DocumentHost.h"
#include "Generated/commandid.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmViewCol.h"
#include "qmViewCore.h"
#include "qmViewFolding.h"

namespace {

class ViewFileChangeFolds : public ::testing::Test {
 protected:
  docfake::Links links;
  qmtest::ViewTestFrameLink frames{false, wxSize(600, 400)};
  std::string path;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;
  bool allFiles = false;

  void SetUp() override {
    allFiles = qmConfig::Instance()->showHideAllFiles;
    qmConfig::Instance()->showHideAllFiles = true;
  }
  void TearDown() override {
    qmtest::CloseViewInFrame(doc, view);
    qmConfig::Instance()->showHideAllFiles = allFiles;
  }
  qmViewCore& Core() { return view->Core(); }
  long long Offset(long long line) { return Core().GetOffsetOfLineOnPane(0, line); }
  // The pane's segment made smaller than the file, read again from the file's start: the
  // commands below go through the file.
  void Chunked() {
    doc->UpdateFile();
    view->ViewData(0).segBaseSize = view->ViewData(0).segReadSize = 2000;
    Core().NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
  }
  // The row a line of the file holds ("row N"), read from the file.
  std::string RowOf(long long line) {
    std::vector<wchar_t> text;
    Core().GetTextOnPane(0, text, Offset(line), Offset(line) + 12);
    const std::string s = wxString(text.data(), text.size()).BeforeFirst('.').ToStdString();
    return s.substr(0, s.find('\n'));
  }
};

// 300 lines "row N" filled with dots to 40 characters; three folds collapsed, then each step in
// turn on the same document.
TEST_F(ViewFileChangeFolds, CollapsedFoldsFollowTheLinesAChangeInTheFileMoves) {
  std::string text;
  for (int i = 0; i < 300; ++i) {
    std::string row = "row " + std::to_string(i);
    text += row + std::string(39 - row.size(), '.') + "\n";
  }
  path = qmtest::MakeTempDir("filechangefolds") + "/rows.txt";
  qmtest::WriteFile(path, text);
  ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(path, frames, wxSize(560, 340), doc, view, pane));
  const qmHiddenRanges folds{{5, 9}, {30, 35}, {200, 209}};
  for (const auto& f : folds) ASSERT_TRUE(qmViewFolding(Core()).HideLines(f.first - 1, f.second + 1));
  ASSERT_EQ(doc->hiddenLines.Ranges(), folds);
  const qmHiddenRanges stored = qmConfig::Instance()->codeFoldingNew[doc->GetFilename()];
  ASSERT_EQ(stored, folds);

  std::wstring pasted;
  for (int i = 0; i < 300; ++i) pasted += L"pasted line " + std::to_wstring(i) + L"\n";
  auto select = [&](long long from, long long to) {
    Chunked();
    view->SetSelectPos(int64_t(from), int64_t(to), false);
  };
  struct Step {
    const char* what;
    std::function<void()> run;
    qmHiddenRanges after;                     // the document's folds after the step
    std::vector<std::pair<int, int>> bodies;  // the rows each of them hides, first and last
  } steps[] = {
      // Rows 20 to 139 become one line of Base64: 119 lines fewer; the fold over rows 30 to 35
      // held a changed line and opens, the one above stays.
      {"a Base64 encode in chunks",
       [&] {
         select(Offset(20), Offset(140) - 1);
         ASSERT_FALSE(Core().IsFileRangeInSegmentOnPane(0, Offset(20), Offset(140) - 1));
         ASSERT_TRUE(qmtest::SendViewCommand(view, ID_EDIT_ENCODE64));
       },
       {{5, 9}, {81, 90}},
       {{5, 9}, {200, 209}}},
      {"its undo, played back in the file", [&] { ASSERT_TRUE(qmtest::SendViewCommand(view, ID_EDIT_UNDO)); },
       {{5, 9}, {200, 209}}, {{5, 9}, {200, 209}}},
      {"its redo", [&] { ASSERT_TRUE(qmtest::SendViewCommand(view, ID_EDIT_REDO)); }, {{5, 9}, {81, 90}},
       {{5, 9}, {200, 209}}},
      {"a Base64 decode in chunks",
       [&] {
         select(Offset(20), Offset(21) - 1);
         ASSERT_TRUE(qmtest::SendViewCommand(view, ID_EDIT_DECODE64));
       },
       {{5, 9}, {200, 209}}, {{5, 9}, {200, 209}}},
      {"a paste too long for the control",
       [&] {
         select(Offset(50), Offset(50));
         ASSERT_GT((long long)pasted.size(), 2 * view->ViewData(0).segReadSize) << "too long for the control";
         ASSERT_TRUE(Core().PasteSelect(pasted.c_str(), (long long)pasted.size()));
       },
       {{5, 9}, {500, 509}}, {{5, 9}, {200, 209}}},
      {"its undo through the file", [&] { ASSERT_TRUE(qmtest::SendViewCommand(view, ID_EDIT_UNDO)); },
       {{5, 9}, {200, 209}}, {{5, 9}, {200, 209}}},
      {"two line ends written in hex mode",
       [&] {
         Chunked();
         view->EditHexOnPane(0, true);
         ASSERT_TRUE(Core().ReplaceSelect("\n\n", 2, false, false, Offset(50), Offset(50)));
         view->EditHexOnPane(0, false);
       },
       {{5, 9}, {202, 211}}, {{5, 9}, {200, 209}}},
      // A block three columns wide over rows 40 to 60: the lines stay, and so do the folds.
      {"a column delete above the fold",
       [&] {
         select(Offset(40), Offset(60) + 3);
         view->ViewData(0).columnMode = true;
         view->ViewData(0).columnStart = 0, view->ViewData(0).columnEnd = 3;
         ASSERT_TRUE(view->ColumnCommands()->ColInsertDeleteWorker(qmColDelete, nullptr, 0, false));
         view->ViewData(0).columnMode = false;
       },
       {{5, 9}, {202, 211}}, {{5, 9}, {200, 209}}},
      // Each of the ten rows 20 to 29 wrapped at column 20 in the file, into three lines.
      {"a wrap of rows 20 to 29 at column 20",
       [&] {
         select(Offset(20), Offset(30) - 1);
         ASSERT_EQ(Core().WrapToReturn(20), qmConversionOutcome::Converted);
       },
       {{5, 9}, {222, 231}}, {{5, 9}, {200, 209}}},
  };
  int shot = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_NO_FATAL_FAILURE(step.run());
    qmtest::Settle(50);
    EXPECT_EQ(doc->hiddenLines.Ranges(), step.after);
    // The stored folds stay those of the file on disk, which the change has not reached.
    EXPECT_EQ(qmConfig::Instance()->codeFoldingNew[doc->GetFilename()], stored);
    ASSERT_EQ(step.bodies.size(), step.after.size());
    size_t k = 0;
    for (const auto& f : step.after) {
      EXPECT_EQ(RowOf(f.first), "row " + std::to_string(step.bodies[k].first));
      EXPECT_EQ(RowOf(f.second), "row " + std::to_string(step.bodies[k].second));
      ++k;
    }
    // Around each fold, the control hides the lines the document hides.
    for (const auto& f : step.after) {
      // The caret on the fold's header line, the window at its left edge.
      view->SetSelectPos(int64_t(Offset(f.first - 1)), int64_t(Offset(f.first - 1)), false);
      Core().NewFilePosOnPane(0, Offset(f.first - 3), qmScreenTop, true, false, 0);
      std::string wrong;
      qmViewPaneCtrl* lines = Core().Ctrl(0);
      ASSERT_NE(lines, nullptr);
      for (long long line = lines->LineFromChar(0); line <= lines->LastLineNumber(); ++line)
        if (pane->IsHidden(pane->LineFromRealLineNumber(line)) != doc->hiddenLines.IsHidden(line))
          wrong += " " + std::to_string(line);
      EXPECT_EQ(wrong, "") << "lines hidden in the control or the document only";
      if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) {
        qmtest::Settle(100);
        qmtest::Shell(std::string("import -window root '") + dir + "/filechange-folds-" + std::to_string(shot++) +
                      ".png'");
      }
    }
  }
}

}  // namespace
