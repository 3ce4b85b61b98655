// Replace all and the finds over all open documents in the main window with real documents in
// tabs: find next walks the tabs to the only match, count reads the total of every document,
// replace all in one document equals sed and is one undo step, and replace all over all open
// documents leaves a locked one alone. With QM_SCREENSHOT_DIR set, the found match in its tab is
// photographed there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../../FindReplace/tests/CancelledReplaceFiles.h"
#include "../../FindReplace/tests/DriverFakes.h"
#include "MainWindowHost.h"
#include "ProgressCancelUser.h"
#include "QmTest.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmFindHostWindow.h"
#include "qmFindReplace.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmViewCore.h"
#include "qmViewFolding.h"

namespace {

// The main window's find host with its boxes recorded and answered.
class ReplaceAllWindowHost : public qmFindHostWindow {
 public:
  using qmFindHostWindow::qmFindHostWindow;
  int ShowMessageBox(const wxString& text, const wxString&, int) override {
    boxes.push_back(text);
    return wxOK;
  }
  std::vector<wxString> boxes;
};

class MainReplaceAll : public qmtest::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("mainreplaceall");
    ASSERT_NE(Open(), nullptr);
    qmConfig::Instance()->frFindMatchCase = true;
    qmConfig::Instance()->frReplaceMatchCase = true;
    host = std::make_unique<ReplaceAllWindowHost>(frame, [this]() -> qmFindView* { return Current(); });
    driver = std::make_unique<qmFindReplace>(&catcher, host.get());
  }
  void TearDown() override {
    driver.reset();
    host.reset();
    if (manager)
      for (wxDocument* d : manager->GetDocumentsVector()) d->Modify(false);
    MainWindowFixture::TearDown();
  }
  qmView* Current() { return dynamic_cast<qmView*>(manager->GetCurrentView()); }
  qmView* ViewOf(qmDocument* doc) { return doc ? dynamic_cast<qmView*>(doc->GetFirstView()) : nullptr; }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  void Press(qmFRType type, qmFRCommand command) {
    driver->DoFindReplaceCommand(type, command, FR_STATE_DIALOG, false, nullptr, nullptr);
    qmtest::Settle(100);
  }
  static std::pair<int64_t, int64_t> Sel(qmView* view) {
    int64_t s = 0, e = 0;
    static_cast<qmFindView*>(view)->GetSelectPos(s, e);
    return {s, e};
  }
  std::vector<wxString> StatusTexts() {
    std::vector<wxString> texts;
    for (const qmOutputBatch& b : catcher.batches)
      if (b.flags == 0x2000)
        for (const OUTWINSTRUCT& r : b.lines) texts.push_back(r.text);
    return texts;
  }

  std::string dir;
  drivertest::BatchCatcher catcher;
  std::unique_ptr<ReplaceAllWindowHost> host;
  std::unique_ptr<qmFindReplace> driver;
};

using Range = std::pair<int64_t, int64_t>;

}  // namespace

TEST_F(MainReplaceAll, FindNextAndCountWalkTheOpenDocuments) {
  qmDocument* first = OpenFile("first.txt", "hay and more hay\n");
  qmDocument* second = OpenFile("second.txt", "straw\nstraw\n");
  qmDocument* third = OpenFile("third.txt", "a needle in here\nand a needle\n");
  ASSERT_TRUE(first && second && third);
  // The first tab active, its caret at its end.
  ViewOf(first)->ActivateFrame();
  qmtest::Settle(200);
  ASSERT_EQ(Current(), ViewOf(first));
  ViewOf(first)->SelectFound(10, 10);

  qmConfig::Instance()->frFindWhere = 2;
  qmConfig::Instance()->frFindWhat = "needle";
  Press(FR_FIND, FR_CMD_FIND_NEXT);
  EXPECT_TRUE(driver->lastResult_);
  EXPECT_EQ(Current(), ViewOf(third));
  EXPECT_EQ(Sel(ViewOf(third)), Range(2, 8));
  EXPECT_EQ(Sel(ViewOf(second)), Range(0, 0));
  EXPECT_TRUE(host->boxes.empty());
  if (const char* out = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Shell(std::string("import -window root '") + out + "/all-open-find.png'");

  Press(FR_FIND, FR_CMD_COUNT_ALL);
  ASSERT_EQ(StatusTexts().size(), 1u);
  EXPECT_EQ(StatusTexts()[0], "2 occurrences found  in 1 files");

  // Nothing anywhere: every tab visited, back to the one it began in, and the box.
  qmConfig::Instance()->frFindWhat = "pin";
  Press(FR_FIND, FR_CMD_FIND_NEXT);
  EXPECT_FALSE(driver->lastResult_);
  EXPECT_EQ(Current(), ViewOf(third));
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0], "Search string 'pin' not found!");
}

TEST_F(MainReplaceAll, ReplaceAllEqualsSedAndUndoesInOneStep) {
  const std::string gpl = "/usr/share/common-licenses/GPL-3";
  if (!wxFileExists(gpl) || !qmtest::HaveProgram("sed")) GTEST_SKIP();
  const std::string original = qmtest::ReadFile(gpl);
  qmDocument* doc = OpenFile("gpl.txt", original);
  ASSERT_NE(doc, nullptr);
  const std::string path = dir + "/gpl.txt";
  const std::string expected =
      qmtest::Run({"sh", "-c", "LC_ALL=C sed -e 's/the/THE--/g' \"$1\"", "sh", path}).out;
  ASSERT_NE(expected, original);
  qmView* view = ViewOf(doc);
  view->SelectFound(100, 100);
  qmConfig::Instance()->frFindWhat = "the";
  qmConfig::Instance()->frReplaceWith = "THE--";
  qmConfig::Instance()->frReplaceFromTop = true;
  Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
  ASSERT_EQ(StatusTexts().size(), 1u);
  EXPECT_TRUE(StatusTexts()[0].EndsWith(" items replaced"));
  ASSERT_TRUE(doc->Save());
  EXPECT_TRUE(qmtest::ReadFile(path) == expected);

  doc->UndoRedo(&view->UndoView(), true);
  ASSERT_TRUE(doc->Save());
  EXPECT_TRUE(qmtest::ReadFile(path) == original);
  doc->UndoRedo(&view->UndoView(), false);
  ASSERT_TRUE(doc->Save());
  EXPECT_TRUE(qmtest::ReadFile(path) == expected);
}

// The case seen in the window: a selection on line 11 of the licence text and every match far
// below it; replace all from the top leaves the selection on the same words, and the pane
// shows them selected.
TEST_F(MainReplaceAll, ReplaceAllFromTheTopLeavesTheSelectionOnItsWords) {
  const std::string gpl = "/usr/share/common-licenses/GPL-3";
  if (!wxFileExists(gpl)) GTEST_SKIP();
  const std::string original = qmtest::ReadFile(gpl);
  qmDocument* doc = OpenFile("gplsel.txt", original);
  ASSERT_NE(doc, nullptr);
  qmView* view = ViewOf(doc);
  const std::string words = "other kinds";
  const size_t at = original.find("software and " + words) + 13;
  ASSERT_LT(at, original.find("you"));
  view->SelectFound(int64_t(at), int64_t(at + words.size()));
  qmConfig::Instance()->frFindWhat = "you";
  qmConfig::Instance()->frReplaceWith = "thou art";
  qmConfig::Instance()->frReplaceFromTop = true;
  Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
  ASSERT_EQ(StatusTexts().size(), 1u);
  EXPECT_TRUE(StatusTexts()[0].EndsWith(" items replaced"));
  EXPECT_EQ(Sel(view), Range(int64_t(at), int64_t(at + words.size())));
  std::vector<wchar_t> chars;
  const long long length = view->GetTextCtrl()->GetSelectedText(chars, 0);
  EXPECT_EQ(wxString(chars.data(), size_t(std::max(length, 0LL))), wxString(words));
  if (const char* out = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Shell(std::string("import -window root '") + out + "/replace-all-selection.png'");
}

TEST_F(MainReplaceAll, ReplaceAllOverOpenDocumentsSkipsALockedOne) {
  qmDocument* first = OpenFile("first.txt", "cat cat\n");
  qmDocument* locked = OpenFile("locked.txt", "cat\n");
  qmDocument* third = OpenFile("third.txt", "dog cat\n");
  ASSERT_TRUE(first && locked && third);
  locked->LockReadOnly();
  qmConfig::Instance()->frReplaceWhere = 2;
  qmConfig::Instance()->frFindWhat = "cat";
  qmConfig::Instance()->frReplaceWith = "lion";
  Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
  locked->UnlockReadOnly();
  ASSERT_EQ(StatusTexts().size(), 1u);
  EXPECT_EQ(StatusTexts()[0], "3 items replaced in 2 files");
  ASSERT_TRUE(first->Save() && third->Save());
  EXPECT_EQ(qmtest::ReadFile(dir + "/first.txt"), "lion lion\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/locked.txt"), "cat\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/third.txt"), "dog lion\n");
}

// Replace one with a Perl expression: the finder rewrites the match in the working file; the
// pane shows the new text, and one undo puts the match back, redo the replacement, in the pane
// and in the saved file alike.
TEST_F(MainReplaceAll, PerlReplaceOneIsOneUndoStep) {
  struct Case {
    const char* name;
    const char* find;
    const char* replace;
    const char* after;  // "one two three two\n" after the first match is replaced
  };
  const Case cases[] = {
      {"grows", "t(w)o", "<$1$1>", "one <ww> three two\n"},
      {"shrinks", "(t)w(o)", "$1$2", "one to three two\n"},
      {"same length", "tw(o)", "TW$1", "one TWo three two\n"},
  };
  const std::string original = "one two three two\n";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "perl" + std::to_string(n++) + ".txt";
    qmDocument* doc = OpenFile(name, original);
    ASSERT_NE(doc, nullptr);
    qmView* view = ViewOf(doc);
    view->ActivateFrame();
    qmtest::Settle(100);
    view->SelectFound(0, 0);
    qmConfig::Instance()->frFindWhat = c.find;
    qmConfig::Instance()->frReplaceWith = c.replace;
    qmConfig::Instance()->frReplaceUseRegex = true;
    qmConfig::Instance()->frReplaceRegexType = 0;
    // The first press selects the match, the second replaces it.
    Press(FR_REPLACE, FR_CMD_REPLACE);
    Press(FR_REPLACE, FR_CMD_REPLACE);
    const std::string path = dir + "/" + name;
    auto paneText = [view]() {
      std::vector<wchar_t> text;
      view->UpdateFile();
      view->GetText(text, 0, view->DocumentFileSize());
      return wxString(text.data(), text.size()).ToStdString();
    };
    EXPECT_EQ(paneText(), c.after);
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(qmtest::ReadFile(path), c.after);

    doc->UndoRedo(&view->UndoView(), true);
    EXPECT_EQ(paneText(), original);
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(qmtest::ReadFile(path), original);
    doc->UndoRedo(&view->UndoView(), false);
    EXPECT_EQ(paneText(), c.after);
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(qmtest::ReadFile(path), c.after);
  }
  EXPECT_TRUE(host->boxes.empty()) << host->boxes[0];
}

// Cancel pressed on screen in the progress of a replace all over a large document
// (QM_REPLACE_ALL_CANCEL_MB megabytes; skipped without it, the loop tests keep a small slowed
// run): no question follows, the saved file holds the first lines replaced and the rest as it
// was, and one undo gives the original back.
TEST_F(MainReplaceAll, CancelOnScreenKeepsWhatWasReplaced) {
  const char* env = std::getenv("QM_REPLACE_ALL_CANCEL_MB");
  const long long megabytes = env ? std::atoll(env) : 0;
  if (megabytes <= 0 || !qmtest::HaveProgram("xdotool") || !qmtest::HaveProgram("import") ||
      !qmtest::HaveProgram("perl") || !qmtest::HaveProgram("cmp"))
    GTEST_SKIP();
  const std::string path = dir + "/large.txt", originalPath = dir + "/large-original";
  const long long lines = cancelledreplace::WriteKeyLines(originalPath, megabytes, 0);
  ASSERT_EQ(qmtest::Run({"cp", originalPath, path}).exitCode, 0);
  auto* doc = dynamic_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent));
  qmtest::Settle(300);
  ASSERT_NE(doc, nullptr);
  qmView* view = ViewOf(doc);
  view->SelectFound(0, 0);
  qmConfig::Instance()->frFindWhat = "key";
  qmConfig::Instance()->frReplaceWith = "KEY-";
  qmConfig::Instance()->frReplaceFromTop = true;

  const std::string shot = qmtest::BuildTreeDir() + "/replace-all-cancel.png";
  const std::string userCommand = ProgressCancelUser(dir, "Searching", shot);
  int userStatus = -1;
  std::thread user([&] { userStatus = std::system(userCommand.c_str()); });
  Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
  user.join();
  EXPECT_EQ(userStatus, 0);
  EXPECT_TRUE(host->boxes.empty());
  ASSERT_TRUE(doc->Save());
  const long long replaced =
      (long long)std::filesystem::file_size(path) - (long long)std::filesystem::file_size(originalPath);
  EXPECT_GT(replaced, 0);
  EXPECT_LT(replaced, lines);
  EXPECT_TRUE(cancelledreplace::FirstLinesReplaced(originalPath, path, replaced, dir + "/large-expected"));
  doc->UndoRedo(&view->UndoView(), true);
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(qmtest::Run({"cmp", "-s", path, originalPath}).exitCode, 0);
  std::printf("%lld MB: %lld of %lld lines replaced before Cancel\n", megabytes, replaced, lines);
  std::fflush(stdout);
  std::remove(originalPath.c_str());
}

// A collapsed fold below a replace all that adds or removes lines hides the lines of its body
// where they now stand; a fold holding a replaced line is opened, a fold above the first line
// the first replaced line stays where it is. 60 lines "row N", some of them also holding " cut"; the control
// holds the whole file, so its display lines are the file's lines.
TEST_F(MainReplaceAll, CollapsedFoldsFollowTheLinesAReplaceAllMoves) {
  const bool allFiles = qmConfig::Instance()->showHideAllFiles;
  const bool useRegex = qmConfig::Instance()->frReplaceUseRegex;
  const int regexType = qmConfig::Instance()->frReplaceRegexType;
  qmConfig::Instance()->showHideAllFiles = true;
  struct Case {
    const char* what;
    std::vector<int> cutRows;
    const char* find;
    const char* replace;
    bool fromTop;
    int caretRow;
    qmHiddenRanges folds;  // collapsed before the replace
    qmHiddenRanges after;  // the document's folds after it
    std::vector<std::pair<int, int>> bodies;  // the rows each fold after it hides, first and last
    bool perl = false;                         // a Perl expression
  } cases[] = {
      {"lines added above", {2, 3, 4, 5}, " cut", " cut\nmore", true, 0, {{30, 39}}, {{34, 43}}, {{30, 39}}},
      {"no line changes", {2, 3, 4, 5}, " cut", " CUT", true, 0, {{30, 39}}, {{30, 39}}, {{30, 39}}},
      {"a replaced line in the fold", {2, 34}, " cut", " cut\nmore", true, 0, {{30, 39}}, {}, {}},
      {"from the caret on", {2, 24}, " cut\n", "", false, 20, {{10, 12}, {30, 39}}, {{10, 12}, {29, 38}},
       {{10, 12}, {30, 39}}},
      {"from the top, the caret below", {2, 3, 4, 5}, " cut\n", "", true, 20, {{10, 12}, {30, 39}},
       {{6, 8}, {26, 35}}, {{10, 12}, {30, 39}}},
      // A line break moved in each of rows 24 and 34: the count stays, lines 34 and 35 change.
      {"lines added and removed, none in all", {24, 34}, " cut\nrow", "\nrow cut", false, 20,
       {{10, 12}, {30, 39}, {45, 47}}, {{10, 12}, {45, 47}}, {{10, 12}, {45, 47}}},
      {"no line changes, a replaced line in the fold", {2, 34}, " cut", " CUT", true, 0, {{30, 39}, {45, 47}},
       {{45, 47}}, {{45, 47}}},
      {"a Perl expression from the caret on", {2, 24}, " cut\\n", "", false, 20, {{10, 12}, {30, 39}},
       {{10, 12}, {29, 38}}, {{10, 12}, {30, 39}}, true},
      {"a Perl expression from the top", {2, 3, 4, 5}, "( cut)\\n", "$1\nmore\n", true, 0, {{30, 39}},
       {{34, 43}}, {{30, 39}}, true},
      {"a Perl expression, a replaced line in the fold", {2, 34}, " cut\\n", "", true, 0, {{10, 12}, {30, 39}, {45, 47}},
       {{43, 45}}, {{45, 47}}, true},
      // The text above the first replaced line is as it was: so are the folds there.
      {"from the top, a fold above the first match", {20, 21}, " cut\n", "", true, 0, {{5, 8}, {30, 39}},
       {{5, 8}, {28, 37}}, {{5, 8}, {30, 39}}},
      {"from the top, a fold above the first match, the caret below", {20, 21}, " cut", " cut\nmore", true, 25,
       {{5, 8}, {30, 39}}, {{5, 8}, {32, 41}}, {{5, 8}, {30, 39}}},
      // Last, for the picture: the fold and the rows above it are in the window.
      {"lines removed above", {2, 3, 4, 5}, " cut\n", "", true, 0, {{14, 17}}, {{10, 13}}, {{14, 17}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    long long caret = 0;
    for (int i = 0; i < 60; ++i) {
      if (i == c.caretRow) caret = (long long)text.size();
      const bool cut = std::find(c.cutRows.begin(), c.cutRows.end(), i) != c.cutRows.end();
      text += "row " + std::to_string(i) + (cut ? " cut" : "") + "\n";
    }
    qmDocument* doc = OpenFile("folds" + std::to_string(n++) + ".txt", text);
    ASSERT_NE(doc, nullptr);
    qmView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    qmTextCtrl* ctrl = view->GetTextCtrl();
    for (const auto& f : c.folds) ASSERT_TRUE(qmViewFolding(view->Core()).HideLines(f.first - 1, f.second + 1));
    for (const auto& f : c.folds) ASSERT_TRUE(ctrl->IsHidden(f.first));
    view->SelectFound(caret, caret);
    qmConfig::Instance()->frFindWhat = c.find;
    qmConfig::Instance()->frReplaceWith = c.replace;
    qmConfig::Instance()->frReplaceFromTop = c.fromTop;
    qmConfig::Instance()->frReplaceUseRegex = c.perl;
    qmConfig::Instance()->frReplaceRegexType = 0;
    Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
    ASSERT_EQ(StatusTexts().size(), size_t(n));
    EXPECT_EQ(doc->hiddenLines.Ranges(), c.after);
    // The stored folds stay those of the file on disk, which the replace has not reached.
    EXPECT_EQ(qmConfig::Instance()->codeFoldingNew[doc->GetFilename()], c.folds);
    // The control hides the lines the document hides, and those lines are the folds' bodies.
    ctrl = view->GetTextCtrl();
    std::vector<wchar_t> all;
    ctrl->GetText(all);
    const wxArrayString lines = wxSplit(wxString(all.data(), all.size()), '\n', 0);
    std::string wrong;
    for (long long k = 0; k < (long long)lines.size() && k < ctrl->GetLineCountDisplay(); ++k)
      if (ctrl->IsHidden(k) != doc->hiddenLines.IsHidden(k)) wrong += " " + std::to_string(k);
    EXPECT_EQ(wrong, "") << "lines hidden in the control or the document only";
    ASSERT_EQ(c.bodies.size(), c.after.size());
    for (size_t k = 0; k < c.after.size(); ++k) {
      const auto& f = c.after[k];
      ASSERT_LT(f.second, (long long)lines.size());
      auto rowOf = [&](long long line) { return lines[size_t(line)].BeforeFirst(' ', nullptr) + " " +
                                                lines[size_t(line)].AfterFirst(' ').BeforeFirst(' '); };
      EXPECT_EQ(rowOf(f.first), "row " + std::to_string(c.bodies[k].first));
      EXPECT_EQ(rowOf(f.second), "row " + std::to_string(c.bodies[k].second));
    }
    qmtest::ScreenshotIfAsked();
    doc->Modify(false);
    manager->CloseDocument(doc, true);
    qmtest::Settle(100);
  }
  qmConfig::Instance()->showHideAllFiles = allFiles;
  qmConfig::Instance()->frReplaceUseRegex = useRegex;
  qmConfig::Instance()->frReplaceRegexType = regexType;
}

// The window split, its lower pane showing a few rows far below a replace all that adds or
// removes lines: the pane shows the same text and numbers its lines where they now stand, in
// the file and in its gutter. 3000 lines "row N", rows 2 to 5 also holding " cut"; both panes
// read segments of 2000 bytes, so the lower one holds none of the replaced lines.
TEST_F(MainReplaceAll, APaneBelowAReplaceAllNumbersItsLinesWhereTheyNowStand) {
  const bool useRegex = qmConfig::Instance()->frReplaceUseRegex;
  const int regexType = qmConfig::Instance()->frReplaceRegexType;
  const int where = qmConfig::Instance()->frReplaceWhere;
  struct Case {
    const char* what;
    int where;  // 1: in the selection of rows 0 to 9
    bool fromTop;
    bool perl;
    const char* find;
    const char* replace;
    const char* replaced;  // what each " cut\n" becomes
  } cases[] = {
      {"lines added in a selection", 1, false, false, " cut", " cut\nmore", " cut\nmore\n"},
      {"lines removed in a selection", 1, false, false, " cut\n", "", ""},
      {"lines added in the document", 0, true, false, " cut", " cut\nmore", " cut\nmore\n"},
      {"lines removed from the caret on", 0, false, false, " cut\n", "", ""},
      {"a Perl expression in the document", 0, true, true, "( cut)\\n", "$1\nmore\n", " cut\nmore\n"},
      {"a Perl expression in a selection", 1, false, true, " cut\\n", "", ""},
  };
  int n = 0;
  for (const bool indexKnown : {true, false})
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(indexKnown ? "the line count known before" : "no line count known before");
    if (!indexKnown && c.perl) continue;  // the Perl finder's replacements count no lines
    std::string text, expected;
    long long selectionEnd = 0;
    for (int i = 0; i < 3000; ++i) {
      if (i == 10) selectionEnd = (long long)text.size();
      const std::string row = "row " + std::to_string(i);
      const bool cut = i >= 2 && i <= 5;
      text += row + (cut ? " cut\n" : "\n");
      expected += row + (cut ? c.replaced : "\n");
    }
    qmDocument* doc = OpenFile("panes" + std::to_string(n++) + ".txt", text);
    ASSERT_NE(doc, nullptr);
    qmView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    wxCommandEvent split(wxEVT_MENU, ID_SPLIT_WINDOW);
    split.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(split);
    qmtest::Settle(100);
    ASSERT_TRUE(view->IsSplit());
    const long long below = (long long)text.find("row 2500\n");
    for (unsigned pane : {0u, 1u}) {
      view->ViewData(pane).segBaseSize = view->ViewData(pane).segReadSize = 2000;
      view->Core().NewFilePosOnPane(pane, pane == 0 ? 0 : below, qmScreenTop, true, false, 0);
    }
    view->Core().SetActivePane(0);
    ASSERT_FALSE(view->Core().IsEntireFileInSegmentOnPane(1));
    ASSERT_GT(view->GetFileStartPosOnPane(1), selectionEnd);
    ASSERT_EQ(view->FirstLineNumberOnPane(1), std::count(text.begin(), text.begin() + view->GetFileStartPosOnPane(1), '\n'));
    if (c.where == 1)
      view->SelectFound(0, selectionEnd);
    else
      view->SelectFound(0, 0);
    qmConfig::Instance()->frReplaceWhere = c.where;
    qmConfig::Instance()->frFindWhat = c.find;
    qmConfig::Instance()->frReplaceWith = c.replace;
    qmConfig::Instance()->frReplaceFromTop = c.fromTop;
    qmConfig::Instance()->frReplaceUseRegex = c.perl;
    qmConfig::Instance()->frReplaceRegexType = 0;
    // Without an index no pane knows the line count before: the replace counts its lines itself,
    // and bringing the panes up to date builds no index (a stall on a large file).
    if (!indexKnown) doc->GetLineIndex().ClearLineInfo();
    Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
    EXPECT_FALSE(!c.perl && doc->GetLineIndex().HasLineInfo()) << "an index built by the replace all";
    ASSERT_EQ(StatusTexts().size(), size_t(n));
    EXPECT_EQ(StatusTexts().back(), "4 items replaced");
    ASSERT_EQ(view->Core().GetFileSizeOnPane(1), (long long)expected.size());

    // The lower pane's segment holds the rows it held, where they now stand.
    const long long start = view->GetFileStartPosOnPane(1);
    ASSERT_GT(start, 0);
    std::vector<wchar_t> shown;
    view->Core().GetTextOnPane(1, shown, start, start + 40);
    EXPECT_EQ(wxString(shown.data(), shown.size()).ToStdString(), expected.substr(size_t(start), 40));
    const long long line = std::count(expected.begin(), expected.begin() + start, '\n');
    EXPECT_EQ(view->FirstLineNumberOnPane(1), line);
    qmTextCtrl* lower = view->GetTextCtrl(1);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->LineFromCharEx(0, 0), line) << "the gutter's first number";
    const long long at = (long long)expected.find("row 2510\n");
    EXPECT_EQ(view->Core().GetLineFromFilePosOnPane(1, at, false),
              std::count(expected.begin(), expected.begin() + at, '\n'));
    qmtest::ScreenshotIfAsked();
    doc->Modify(false);
    manager->CloseDocument(doc, true);
    qmtest::Settle(100);
  }
  qmConfig::Instance()->frReplaceWhere = where;
  qmConfig::Instance()->frReplaceUseRegex = useRegex;
  qmConfig::Instance()->frReplaceRegexType = regexType;
}

// A file far larger than a pane's segment, where the document's line index answers every line
// question: a replace all near the top that adds or removes lines, then its undo. After each the
// document's line count, go to a line below the change, the line of a caret placed there and
// the status bar's number agree with a fresh count of the working file, both at once and once
// the index is built again. 200,000 lines "row N", rows 2 to 5 also holding " cut".
TEST_F(MainReplaceAll, TheLineIndexAnswersForTheLinesAReplaceAllMoves) {
  struct Case {
    const char* what;
    const char* find;
    const char* replace;
  } cases[] = {
      {"lines added", " cut", " cut\nmore"},
      {"lines removed", " cut\n", ""},
  };
  const bool useRegex = qmConfig::Instance()->frReplaceUseRegex;
  const int where = qmConfig::Instance()->frReplaceWhere;
  std::string original;
  for (int i = 0; i < 200000; ++i) original += "row " + std::to_string(i) + (i >= 2 && i <= 5 ? " cut\n" : "\n");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qmDocument* doc = OpenFile("index" + std::to_string(n++) + ".txt", original);
    ASSERT_NE(doc, nullptr);
    qmView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    view->ViewData(0).segBaseSize = view->ViewData(0).segReadSize = 65536;
    view->Core().NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
    ASSERT_FALSE(view->Core().IsEntireFileInSegmentOnPane(0));
    const wxString working = doc->GetWorkingFile().GetPath();
    auto waitForIndex = [&] {
      qmtest::RunLoopUntil([&] { return !frame->IsParsePending(working) && doc->GetLineIndex().GetLineInfo(); },
                           std::chrono::milliseconds(10000));
      ASSERT_NE(doc->GetLineIndex().GetLineInfo(), nullptr);
    };
    waitForIndex();
    ASSERT_EQ(doc->GetLineIndex().LineCount(), 200000);

    // What the document says against the working file on disk, counted afresh.
    auto check = [&](const char* when) {
      SCOPED_TRACE(when);
      doc->UpdateFile();
      const std::string disk = qmtest::ReadFile(working.ToStdString());
      const long long lines = std::count(disk.begin(), disk.end(), '\n');
      EXPECT_EQ(view->Core().GetLineFromFilePosOnPane(0, (long long)disk.size(), false), lines);
      EXPECT_EQ(view->Core().GetLineCountFileOnPane(0), lines);
      EXPECT_EQ(doc->GetLineIndex().LineCount(), lines);
      for (int row : {7, 150000, 199999}) {
        SCOPED_TRACE(row);
        const std::string text = "row " + std::to_string(row) + "\n";
        const size_t found = disk.find("\n" + text);
        ASSERT_NE(found, std::string::npos);
        const long long at = (long long)found + 1;
        const long long line = std::count(disk.begin(), disk.begin() + at, '\n');
        view->GoToLineCol(line, 0, false, false, true);
        qmtest::Settle(20);
        const auto caret = Sel(view);
        EXPECT_EQ(caret.first, at) << "go to line " << line;
        EXPECT_EQ(disk.substr(size_t(caret.first), text.size()), text);
        view->SelectFound(at + 2, at + 2);
        EXPECT_EQ(view->Core().GetLineFromFilePosOnPane(0, at + 2, false), line);
        frame->UpdateStatusBar(view);
        qmtest::Settle(150);
        EXPECT_TRUE(frame->GetQmStatusBar()->GetStatusText(qmSB_POSITION).StartsWith(
            wxString::Format("Ln %lld, Col 3", line + 1)))
            << frame->GetQmStatusBar()->GetStatusText(qmSB_POSITION);
      }
    };

    view->SelectFound(0, 0);
    qmConfig::Instance()->frReplaceWhere = 0;
    qmConfig::Instance()->frFindWhat = c.find;
    qmConfig::Instance()->frReplaceWith = c.replace;
    qmConfig::Instance()->frReplaceFromTop = true;
    qmConfig::Instance()->frReplaceUseRegex = false;
    Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
    ASSERT_EQ(StatusTexts().size(), size_t(n));
    EXPECT_EQ(StatusTexts().back(), "4 items replaced");
    check("after the replace, at once");
    waitForIndex();
    check("after the replace, the index built again");

    doc->UndoRedo(&view->UndoView(), true);
    qmtest::Settle(50);
    check("after the undo, at once");
    waitForIndex();
    check("after the undo, the index built again");
    EXPECT_EQ(doc->GetLineIndex().LineCount(), 200000);
    EXPECT_TRUE(qmtest::ReadFile(working.ToStdString()) == original);

    doc->Modify(false);
    manager->CloseDocument(doc, true);
    qmtest::Settle(100);
  }
  qmConfig::Instance()->frReplaceWhere = where;
  qmConfig::Instance()->frReplaceUseRegex = useRegex;
}
