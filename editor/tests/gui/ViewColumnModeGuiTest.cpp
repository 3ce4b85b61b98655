// Column mode of a real view on screen: a proportional column font keeps the pane out of column
// mode with the fixed-font message and the text font back; a fixed one switches it on and word
// wrap off, and a block shows selected; hex mode refuses; automatic column mode ends with its
// selection but never ends a mode the user chose; the arrows move a zero-width block as a whole;
// a copied block reaches other programs through the X clipboard. The file types come from the
// settings' texts as they stand at each settings pass.
// With QM_SCREENSHOT_DIR set, each step leaves a screenshot there.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "DocumentHost.h"
#include "FileTypeSettings.h"
#include "FileTypes.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ViewInFrame.h"
#include "XclipHelpers.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

void ColStep(const std::string& name) {
  qmtest::Settle(200);
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Shell(std::string("import -window root '") + dir + "/column-" + name + ".png'");
}

class ColFrameLink : public qmViewFrameLink {
 public:
  wxFrame* CreateChildFrame(qmDocument*, qmView*) override {
    return new wxFrame(nullptr, wxID_ANY, "column mode", wxPoint(20, 20), wxSize(640, 420));
  }
};

// The one file type: the text font and the column font by face.
void ColFileType(const char* textFace, const char* columnFace) {
  qmFileType t;
  t.extensions = "Default";
  t.tabStops = "8";
  t.fontFace = textFace;
  t.pointSize = 12;
  t.columnFont.ok = true;
  t.columnFont.faceName = columnFace;
  t.columnFont.pointSize = 12;
  qmtest::UseFileTypes({t});
}

class ViewColumnModeTest : public ::testing::Test {
 protected:
  docfake::Links links;
  ColFrameLink frames;
  qmDocument* doc = new qmDocument;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;
  wxArrayString savedTypes;
  std::string path;

  void SetUp() override {
    savedTypes = qmConfig::Instance()->fileTypes;
    ColFileType("DejaVu Sans Mono", "DejaVu Sans");
    path = qmtest::MakeTempDir("colview") + "/block.txt";
    ASSERT_EQ(qmtest::Shell("printf 'abcdef\\nab\\nabcdefgh\\n\\tindented line\\nlast line\\n' > '" + path + "'").exitCode,
              0);
    qmtest::OpenViewInSplitter(path, frames, wxSize(600, 380), doc, view, pane);
  }
  void TearDown() override {
    qmtest::CloseViewInFrame(doc, view);
    qmConfig::Instance()->fileTypes = savedTypes;
  }
};

TEST_F(ViewColumnModeTest, FontsHexAndAutomaticMode) {
  qmViewCol& col = view->ColumnMode();
  const qmViewData& d = view->ViewData(0);
  ASSERT_TRUE(pane->fixedPitch);

  // A proportional column font: refused, the text font back.
  wxString message;
  EXPECT_FALSE(col.EditColumnsOnPane(0, true, false, &message));
  EXPECT_EQ(message, "A fixed width font is required for Column Mode");
  EXPECT_FALSE(d.columnMode);
  EXPECT_FALSE(pane->columnMode);
  EXPECT_TRUE(pane->fixedPitch);
  ColStep("1-refused");

  // A fixed column font: on, and word wrap off (and it stays off afterwards).
  ColFileType("DejaVu Sans Mono", "DejaVu Sans Mono");
  view->SetFileTypeSettingsOnPane(0, 0);
  view->WordWrapOnPane(0, true);
  ASSERT_TRUE(view->IsWordWrapOnPane(0));
  message.clear();
  EXPECT_TRUE(col.EditColumnsOnPane(0, true, false, &message));
  EXPECT_TRUE(message.empty());
  EXPECT_TRUE(pane->columnMode);
  EXPECT_FALSE(view->IsWordWrapOnPane(0));
  col.SetColumnSelection(0, 2, 2, 5, false, false);
  EXPECT_EQ(d.columnStart, 2);
  EXPECT_EQ(d.columnEnd, 5);
  EXPECT_TRUE(col.ColMultilineSelect(true));
  ColStep("2-block");
  EXPECT_FALSE(col.EditColumnsOnPane(0, false, false, nullptr));
  EXPECT_FALSE(pane->columnMode);
  EXPECT_FALSE(view->IsWordWrapOnPane(0));

  // Hex mode refuses.
  view->EditHexOnPane(0, true);
  message.clear();
  EXPECT_FALSE(col.EditColumnsOnPane(0, true, false, &message));
  EXPECT_EQ(message, "This operation not supported in HEX mode");
  view->EditHexOnPane(0, false);

  // Automatic column mode ends with its selection.
  view->Core().SetSelectPosOnPane(0, 0, 0, true, false, false, true, true);
  col.SetColumnSelectPos(1, view->Core().GetOffsetOfLineOnPane(0, 2) + 4, true, false);
  EXPECT_TRUE(d.columnMode);
  EXPECT_TRUE(d.columnModeAuto);
  ColStep("3-automatic");
  col.ReleaseAutoColumnMode();
  EXPECT_TRUE(d.columnMode);  // the selection is still there
  col.SetColumnSelectPos(3, 3, false, false);  // a click: a caret and no block
  col.ReleaseAutoColumnMode();
  EXPECT_FALSE(d.columnMode);
  EXPECT_FALSE(pane->columnMode);

  // A mode the user chose stays.
  EXPECT_TRUE(col.EditColumnsOnPane(0, true, false, nullptr));
  col.ReleaseAutoColumnMode();
  EXPECT_TRUE(d.columnMode);
  EXPECT_TRUE(pane->columnMode);
}

// Each settings pass takes the file types from the settings' texts as they stand then: a type
// found by extension in any case, the default type for any other, a changed field, a type added
// in front and the texts put back all decide the next pass.
TEST_F(ViewColumnModeTest, FileTypesFollowTheSettingsTexts) {
  using Types = std::vector<std::pair<const char*, int>>;  // extensions, text point size
  struct Step {
    Types types;
    const char* extension;
    int pointSize;
  };
  const Types first = {{"c h", 11}, {"Default", 12}};
  const Step steps[] = {
      {first, "C", 11},
      {first, "txt", 12},
      {{{"c h", 14}, {"Default", 12}}, "c", 14},
      {{{"txt", 9}, {"c h", 14}, {"Default", 12}}, "txt", 9},
      {first, "txt", 12},
      {first, "h", 11},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.extension) + " at " + std::to_string(s.pointSize));
    std::vector<qmFileType> types;
    for (const auto& [extensions, size] : s.types) {
      qmFileType t;
      t.extensions = extensions;
      t.tabStops = "8";
      t.fontFace = "DejaVu Sans Mono";
      t.pointSize = size;
      types.push_back(t);
    }
    qmtest::UseFileTypes(types);
    ASSERT_TRUE(view->SetFileTypeSettingsOnPane(0, wxString(s.extension)));
    EXPECT_EQ(view->GetFont().GetPointSize(), s.pointSize);
  }
}

TEST_F(ViewColumnModeTest, ArrowsMoveAZeroWidthBlockAsAWhole) {
  ColFileType("DejaVu Sans Mono", "DejaVu Sans Mono");
  view->SetFileTypeSettingsOnPane(0, 0);
  qmViewCol& col = view->ColumnMode();
  const qmViewData& d = view->ViewData(0);
  const bool savedMulti = qmConfig::Instance()->multiCaretMode;
  qmConfig::Instance()->multiCaretMode = true;
  ASSERT_TRUE(col.EditColumnsOnPane(0, true, false, nullptr));
  col.SetColumnSelection(0, 2, 3, 3, false, false);
  // Right, Right, Left: the block of three lines stands at column 4, caret and all.
  const long long want[] = {4, 5, 4};
  const int keys[] = {316, 316, 314};
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(view->ChangePos(keys[k], false, false));
    EXPECT_EQ(d.columnStart, want[k]);
    EXPECT_EQ(d.columnEnd, want[k]);
    EXPECT_TRUE(col.ColMultilineSelect(false));
  }
  ColStep("4-block-moved");
  qmConfig::Instance()->multiCaretMode = savedMulti;
}

// Delete over a block removes it from every line and leaves the block's lines selected, no
// wider than a caret, where the removed columns began: the control shows that block, and the
// next Delete, Backspace or typed character acts on every line again.
TEST_F(ViewColumnModeTest, DeleteOverABlockLeavesACaretOnEachOfItsLines) {
  ColFileType("DejaVu Sans Mono", "DejaVu Sans Mono");
  view->SetFileTypeSettingsOnPane(0, 0);
  qmViewCol& col = view->ColumnMode();
  const qmViewData& d = view->ViewData(0);
  ASSERT_TRUE(col.EditColumnsOnPane(0, true, false, nullptr));
  col.SetColumnSelection(0, 2, 1, 3, false, false);
  ColStep("6-block-before-delete");
  const struct {
    const char* what;
    int key;  // 0: type an x
    const char* text;
    long long column;
    const char* shot;
  } steps[] = {
      {"Delete over the block", WXK_DELETE, "adef\na\nadefgh\n", 1, "7-block-deleted"},
      {"Delete again", WXK_DELETE, "aef\na\naefgh\n", 1, nullptr},
      {"Backspace", WXK_BACK, "ef\n\nefgh\n", 0, nullptr},
      {"a typed character", 0, "xef\nx\nxefgh\n", 1, "8-typed-after-delete"},
  };
  const std::string rest = "\tindented line\nlast line\n";
  for (const auto& st : steps) {
    SCOPED_TRACE(st.what);
    if (st.key)
      ASSERT_TRUE(view->Core().ProcessKey(st.key, false, false, false));
    else
      ASSERT_TRUE(view->Core().ProcessCharMulti(L'x', false));
    qmtest::Settle(50);
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(qmtest::ReadFile(path), st.text + rest);
    EXPECT_TRUE(col.ColMultilineSelect(false));
    ASSERT_TRUE(col.GetColumnSelectionOnPane(0));  // what the control shows
    EXPECT_EQ(d.columnStart, st.column);
    EXPECT_EQ(d.columnEnd, st.column);
    EXPECT_EQ(view->Core().GetLineFromFilePosOnPane(0, view->Core().GetFileSelEndPosOnPane(0, 0), false), 2);
    if (st.shot) ColStep(st.shot);
  }
}

// A selection set by code in column mode (find, go to, undo) brings its own columns: a caret
// starts a zero-width column at its own column (after a tab too), a selection moves the column
// end to its caret's column and keeps the column start; the control shows those columns, never
// the anchor column of the block it showed before.
TEST_F(ViewColumnModeTest, ASelectionSetByCodeTakesItsOwnColumns) {
  ColFileType("DejaVu Sans Mono", "DejaVu Sans Mono");
  view->SetFileTypeSettingsOnPane(0, 0);
  qmViewCol& col = view->ColumnMode();
  const qmViewData& d = view->ViewData(0);
  ASSERT_TRUE(col.EditColumnsOnPane(0, true, false, nullptr));
  auto at = [&](long long line, long long offset) { return view->Core().GetOffsetOfLineOnPane(0, line) + offset; };
  struct Step {
    const char* what;
    long long anchor, caret;  // file positions
    long long columnStart, columnEnd;
  };
  // Lines: "abcdef", "ab", "abcdefgh", "\tindented line", "last line".
  const Step steps[] = {
      {"a caret in the last line", at(4, 6), at(4, 6), 6, 6},
      {"a caret after the tab", at(3, 3), at(3, 3), 10, 10},
      {"a caret, then a selection up to line 2", at(0, 1), at(2, 4), 1, 4},
      {"a caret in line 0", at(0, 3), at(0, 3), 3, 3},
      {"a selection with the caret at its start (the block's start stays)", at(4, 7), at(2, 1), 2, 1},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    col.SetColumnSelection(0, 2, 2, 5, false, false);  // the block shown before
    if (st.anchor != st.caret && std::string(st.what).find("then") != std::string::npos)
      view->SetSelectPos(st.anchor, st.anchor, true, true, false, true, true);
    view->SetSelectPos(std::min(st.anchor, st.caret), std::max(st.anchor, st.caret), st.caret >= st.anchor, true,
                       false, true, true);
    qmtest::Settle(50);
    EXPECT_EQ(d.columnStart, st.columnStart);
    EXPECT_EQ(d.columnEnd, st.columnEnd);
    // What the control shows, read back.
    ASSERT_TRUE(col.GetColumnSelectionOnPane(0));
    EXPECT_EQ(d.columnStart, st.columnStart) << "the control's column start";
    EXPECT_EQ(d.columnEnd, st.columnEnd) << "the control's column end";
  }
  ColStep("5-set-by-code");
}

// The block goes to the clipboard as UTF-8; other programs read its lines, the short line
// padded to the block's width.
TEST_F(ViewColumnModeTest, ACopiedBlockReachesTheXClipboard) {
  if (!qmtest::HaveProgram("xclip")) GTEST_SKIP() << "xclip is a test dependency";
  ColFileType("DejaVu Sans Mono", "DejaVu Sans Mono");
  view->SetFileTypeSettingsOnPane(0, 0);
  qmViewCol& col = view->ColumnMode();
  ASSERT_TRUE(col.EditColumnsOnPane(0, true, false, nullptr));
  col.SetColumnSelection(0, 2, 2, 5, false, false);
  col.CutCopyPasteColumn(qmColCopy, view->Core().GetOffsetOfLineOnPane(0, 0), view->Core().GetOffsetOfLineOnPane(0, 2),
                         2, 5, nullptr, false);
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "cde\n   \ncde\n");
}

}  // namespace
