// The editor view in a frame of its own over a real document: the first pane shows the file,
// a split takes the first pane's position and modes, a third pane is refused, closing either pane
// leaves the survivor's state in pane 0, the second view of a modified file is titled with the
// marker and its number, the view-pane locations reach the real view's panes, and copies and
// pastes at three carets meet the X clipboard. With QM_SCREENSHOT_DIR set, every step leaves a
// screenshot there.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/splitter.h>

#include <cstdlib>

#include "BuiltinWordFiles.h"
#include "DocumentHost.h"
#include "FileTypeSettings.h"
#include "FileTypes.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "XclipHelpers.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "qmConfig.h"
#include "qmLangSyntax.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmViewFolding.h"
#include "qmViewPaneLocation.h"

namespace {

void Step(const std::string& name) {
  qmtest::Settle(200);
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Shell(std::string("import -window root '") + dir + "/view-" + name + ".png'");
}

// The main window's part: a frame with a splitter for each view.
class FrameLink : public qmViewFrameLink {
 public:
  int titles = 0;
  wxFrame* CreateChildFrame(qmDocument*, qmView*) override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(20 + 40 * int(frames.size()), 20), wxSize(640, 420));
    frames.push_back(frame);
    return frame;
  }
  void UpdatingViewTitle(qmView*) override { ++titles; }
  std::vector<wxFrame*> frames;
  // The status bar's message field.
  wxString status;
  void ShowStatusMessage(const wxString& text) override { status = text; }
  void FlushStatusMessage() override { status.clear(); }
};

struct ViewWindow {
  qmView* view = new qmView;
  wxSplitterWindow* splitter = nullptr;
  qmTextCtrl* first = nullptr;

  bool Create(qmDocument* doc) {
    view->SetDocument(doc);
    if (!view->OnCreate(doc, 0)) return false;
    splitter = new wxSplitterWindow(view->GetChildFrame(), wxID_ANY);
    first = view->CreateTextCtrl(splitter, doc, wxSize(600, 380), 0);
    splitter->Initialize(first);
    qmtest::ShowOnScreen(view->GetChildFrame());
    view->GetChildFrame()->SendSizeEvent();
    qmtest::Settle(200);
    return first != nullptr;
  }
  qmTextCtrl* Split() {
    qmTextCtrl* second = view->CreateTextCtrl(splitter, view->GetDocument(), wxSize(600, 190), 1);
    if (!second) return nullptr;
    splitter->SplitHorizontally(view->GetTextCtrl(0), second);
    splitter->UpdateSize();
    qmtest::Settle(200);
    view->OnSplitWindow();
    return second;
  }
  void Unsplit(qmTextCtrl* gone) {
    splitter->Unsplit(gone);
    view->DestroyTextCtrl(gone);
    splitter->UpdateSize();
  }
};

// The first line the pane shows, as text.
std::wstring FirstShownLine(qmView& v, unsigned pane) {
  qmTextCtrl* c = v.GetTextCtrl(pane);
  std::wstring s;
  for (long long i = c->GetFirstVisibleLinePos(); i < c->textLength && c->lineData.text[size_t(i)] != L'\n'; ++i)
    s += c->lineData.text[size_t(i)];
  return s;
}

class ViewPanesTest : public ::testing::Test {
 protected:
  docfake::Links links;
  FrameLink frames;
  qmDocument* doc = new qmDocument;
  std::vector<ViewWindow> windows;
  std::string path;

  void SetUp() override {
    qmView::SetFrameLink(&frames);
    const std::string dir = qmtest::MakeTempDir("view");
    path = dir + "/notes.txt";
    ASSERT_EQ(qmtest::Shell("seq -f 'note line %g' 1 3000 > '" + path + "'").exitCode, 0);
    doc->openEncoding = qmENCODING_UTF8;
    ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
  }
  void TearDown() override {
    doc->Modify(false);
    for (ViewWindow& w : windows) {
      w.view->OnClose(true);
      delete w.view;
    }
    qmView::SetFrameLink(nullptr);
  }
  ViewWindow& NewWindow() {
    windows.emplace_back();
    EXPECT_TRUE(windows.back().Create(doc));
    return windows.back();
  }
};

// A new pane's control is made with the font the view's settings then give it, the file type's
// text font: the default type's, a type of the document's extension, a bold serif type for
// every file, a type naming no face; a second pane would be made with the font the first has.
TEST_F(ViewPanesTest, APaneIsMadeWithTheFontItsSettingsGiveIt) {
  const wxArrayString saved = qmConfig::Instance()->fileTypes;
  const struct {
    const char* extensions;
    const char* face;
    int points, weight;
  } cases[] = {{nullptr, nullptr, 0, 0},
               {"txt", "DejaVu Sans Mono", 17, 90},
               {"Default", "DejaVu Serif", 9, 92},
               {"txt", "", 0, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face ? std::string(c.face) + " " + std::to_string(c.points) : std::string("the default type"));
    if (c.extensions) {
      qmFileType t;
      t.extensions = c.extensions;
      t.fontFace = c.face;
      t.pointSize = c.points;
      t.weight = c.weight;
      qmtest::UseFileTypes({t});
    }
    // Each view stays open to the end of the test, which closes the document's views.
    windows.emplace_back();
    qmView* view = windows.back().view;
    view->SetDocument(doc);
    ASSERT_TRUE(view->OnCreate(doc, 0));
    const wxFont first = view->FirstTextFont();
    ASSERT_NE(view->CreateTextCtrl(view->GetChildFrame(), doc, wxSize(600, 380), 0), nullptr);
    const wxFont given = view->GetFont();
    EXPECT_EQ(first.IsOk(), given.IsOk());
    if (given.IsOk()) {
      EXPECT_EQ(first.GetNativeFontInfoDesc(), given.GetNativeFontInfoDesc());
    }
    if (c.face && *c.face) {
      EXPECT_EQ(given.GetFaceName(), c.face);
    }
    EXPECT_EQ(view->FirstTextFont().GetNativeFontInfoDesc(), given.GetNativeFontInfoDesc());
  }
  qmConfig::Instance()->fileTypes = saved;
}

// A laid-out pane takes its settings again (each settings pass gives it its file type's font):
// the same settings leave every measure and the layout as they were; a new size of the type's
// font, a new line spacing, and a gutter grown or a ruler switched behind the fonts' back each
// reach the pane, its rows and its layout.
TEST_F(ViewPanesTest, SettingsTakenAgainReachALaidOutPaneOnlyWhenTheyChangeIt) {
  const wxArrayString savedTypes = qmConfig::Instance()->fileTypes;
  const long long savedSpacing = qmConfig::Instance()->displayLineSpacing;
  ViewWindow& w = NewWindow();
  qmView& v = *w.view;
  qmTextCtrl* c = w.first;
  auto layout = [c] {
    return std::vector<long long>{c->editor.lineHeight,    c->editor.charWidth,   c->editor.gutterWidth,
                                  c->editor.textAreaLeft,  c->editor.textAreaTop, c->editor.textAreaWidth,
                                  c->editor.textAreaHeight, c->editor.visibleRows, c->editor.rulerHeight,
                                  c->docMap.lineHeight,    c->EditorFonts().Font(0).GetPointSize()};
  };
  // The layout follows the measures the pane holds.
  auto consistent = [c] {
    const long long rows = qmConfig::Instance()->displayLineSpacing == 2 ? 2 : 1;
    EXPECT_EQ(c->editor.lineHeight, c->EditorFonts().Height() * rows);
    EXPECT_EQ(c->editor.textAreaLeft, c->editor.gutterWidth + 2);
    EXPECT_EQ(c->editor.textAreaTop, c->editor.rulerShown ? c->editor.rulerHeight : 0);
    EXPECT_EQ(c->editor.visibleRows, c->editor.textAreaHeight / c->editor.lineHeight);
  };
  consistent();
  const std::vector<long long> first = layout();
  v.UpdateAllSettings(false);
  qmtest::Settle(50);
  EXPECT_EQ(layout(), first);
  EXPECT_EQ(FirstShownLine(v, 0), L"note line 1");

  const struct {
    const char* what;
    int points;     // the default file type's text font size, 0 to leave the types
    int spacing;    // "DisplayLineSpacing"
    bool folding;   // the folding column shown behind the fonts' back
    bool ruler;     // the ruler switched behind the fonts' back
  } cases[] = {{"a larger font", 19, 0, false, false},
               {"double line spacing", 0, 2, false, false},
               {"a wider gutter", 0, 2, true, false},
               {"the ruler switched", 0, 2, false, true}};
  std::vector<long long> before = first;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    if (k.points) {
      qmFileType t;
      t.extensions = "Default";
      t.fontFace = "DejaVu Sans Mono";
      t.pointSize = k.points;
      qmtest::UseFileTypes({t});
    }
    qmConfig::Instance()->displayLineSpacing = k.spacing;
    if (k.folding || k.ruler) {
      if (k.folding) c->editor.showFolding = !c->editor.showFolding;
      if (k.ruler) c->editor.rulerShown = !c->editor.rulerShown;
      c->SetTextFont(v.GetFont(), k.spacing);
    } else {
      v.UpdateAllSettings(false);
    }
    qmtest::Settle(50);
    const std::vector<long long> now = layout();
    EXPECT_NE(now, before);
    if (k.points) {
      EXPECT_EQ(c->EditorFonts().Font(0).GetPointSize(), k.points);
    }
    if (k.folding) {
      EXPECT_NE(c->editor.gutterWidth, before[2]);
    }
    consistent();
    EXPECT_EQ(FirstShownLine(v, 0), L"note line 1");
    before = now;
  }
  qmConfig::Instance()->fileTypes = savedTypes;
  qmConfig::Instance()->displayLineSpacing = savedSpacing;
}

TEST_F(ViewPanesTest, SplitUnsplitAndClosingPaneZeroKeepEachPanesState) {
  ViewWindow& w = NewWindow();
  qmView& v = *w.view;
  EXPECT_EQ(FirstShownLine(v, 0), L"note line 1");
  Step("1-opened");

  v.GoToLineCol(999, 0, true, false, true);
  v.WordWrapOnPane(0, true);
  const long long caret0 = v.ViewData(0).caretPos;
  ASSERT_NE(v.GetTextCtrl(0)->GetFirstVisibleLinePos(), 0);
  Step("2-line-1000");

  qmTextCtrl* second = w.Split();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(v.IsSplit());
  EXPECT_EQ(v.GetActivePaneId(), 1u);
  EXPECT_TRUE(v.IsWordWrapOnPane(1));
  EXPECT_EQ(FirstShownLine(v, 1), FirstShownLine(v, 0));
  EXPECT_EQ(v.ViewData(1).caretPos, v.Core().FileFirstVisLinePosOnPane(0));
  EXPECT_EQ(v.ViewData(0).caretPos, caret0);
  // A third pane is refused and changes nothing.
  EXPECT_EQ(v.CreateTextCtrl(w.splitter, doc, wxSize(100, 100), 2), nullptr);
  EXPECT_EQ(v.GetPaneIds(), (std::vector<unsigned>{0, 1}));
  Step("3-split");

  // Pane 1 moves on; the panes keep their own positions.
  v.GoToLineCol(2499, 0, true, false, true);
  v.EditHexOnPane(1, false);
  v.ViewData(1).columnMode = true;
  const long long caret1 = v.ViewData(1).caretPos;
  EXPECT_NE(caret1, caret0);
  EXPECT_EQ(v.ViewData(0).caretPos, caret0);
  const std::wstring shown1 = FirstShownLine(v, 1);
  EXPECT_NE(shown1, FirstShownLine(v, 0));
  Step("4-panes-apart");

  // Closing pane 0: pane 1's control, position, modes and caret become pane 0's.
  w.Unsplit(w.first);
  EXPECT_FALSE(v.IsSplit());
  EXPECT_EQ(v.GetTextCtrl(0), second);
  EXPECT_EQ(v.GetTextCtrl(1), nullptr);
  EXPECT_EQ(v.ViewData(0).caretPos, caret1);
  EXPECT_TRUE(v.IsColumnModeOnPane(0));
  EXPECT_EQ(FirstShownLine(v, 0), shown1);
  EXPECT_EQ(v.GetActivePaneId(), 0u);
  Step("5-pane-0-closed");

  // Split again and close the new pane 1: pane 0 keeps its state.
  qmTextCtrl* third = w.Split();
  ASSERT_NE(third, nullptr);
  v.GoToLineCol(9, 0, true, false, true);
  Step("6-split-again");
  w.Unsplit(third);
  EXPECT_EQ(v.GetTextCtrl(0), second);
  EXPECT_EQ(v.ViewData(0).caretPos, caret1);
  EXPECT_EQ(FirstShownLine(v, 0), shown1);
  w.first = second;
  Step("7-pane-1-closed");
}

// A file whose type turns word wrap on opens unscrolled sideways, at the window edge and at a
// column: the first glyph of each row is drawn in the text area's first cell, right of the
// gutter.
TEST_F(ViewPanesTest, AFileOpenedWithWordWrapShowsEachRowFromItsFirstCell) {
  const wxArrayString saved = qmConfig::Instance()->fileTypes;
  for (int method : {0, 1}) {
    SCOPED_TRACE("wrap method " + std::to_string(method));
    qmFileType t;
    t.extensions = "txt";
    t.fontFace = "DejaVu Sans Mono";
    t.pointSize = 12;
    t.wordWrap = true;
    t.wrapMethod = method;
    t.wrapColumn = 40;
    qmtest::UseFileTypes({t});
    ViewWindow& w = NewWindow();
    qmTextCtrl* c = w.first;
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(w.view->IsWordWrapOnPane(0));
    EXPECT_EQ(c->editor.hScroll, 0);
    Step("wrapped-" + std::to_string(method));
    const int left = static_cast<int>(c->editor.textAreaLeft);
    const int top = static_cast<int>(c->editor.textAreaTop);
    const int h = static_cast<int>(c->editor.lineHeight);
    const int cw = static_cast<int>(c->editor.charWidth);
    ASSERT_GT(left, 0);
    const wxColour bg = korThemes::wxCol(c->backgroundColour);
    qmtest::Shot shot(qmtest::ScreenRectOf(c));
    ASSERT_TRUE(shot.ok());
    // "note line 2" (row 0's first cell holds the caret): the "n" begins in the first cell.
    int ink = -1;
    for (int x = left; x < left + 3 * cw && ink < 0; ++x)
      for (int y = top + h; y < top + 2 * h - 2 && ink < 0; ++y)
        if (!shot.At(x, y).Near(bg, 60)) ink = x;
    EXPECT_GE(ink, left);
    EXPECT_LT(ink, left + cw);
  }
  qmConfig::Instance()->fileTypes = saved;
}

TEST_F(ViewPanesTest, SecondViewOfAModifiedFileIsTitledWithMarkerAndNumber) {
  ViewWindow& a = NewWindow();
  a.view->UpdateViewFrameTitle("notes.txt");
  EXPECT_EQ(a.view->GetChildFrame()->GetLabel(), "notes.txt");
  EXPECT_EQ(a.view->GetIndexInViews(), 0);
  windows.reserve(2);
  ViewWindow& b = NewWindow();
  doc->Modify(true);
  windows[0].view->UpdateViewFrameTitle("notes.txt");
  b.view->UpdateViewFrameTitle("notes.txt");
  EXPECT_EQ(windows[0].view->GetChildFrame()->GetLabel(), "notes.txt*:1");
  EXPECT_EQ(b.view->GetChildFrame()->GetLabel(), "notes.txt*:2");
  EXPECT_EQ(b.view->GetIndexInViews(), 1);
  EXPECT_GE(frames.titles, 3);
  // The document finds both as its editor views.
  EXPECT_EQ(doc->GetQMViews().size(), 2u);
  Step("8-second-view");
}

TEST_F(ViewPanesTest, PaneLocationsReachTheRealView) {
  ViewWindow& w = NewWindow();
  qmView& v = *w.view;
  ASSERT_NE(w.Split(), nullptr);
  for (unsigned pane : {0u, 1u}) {
    qmViewPaneLocation location(&v, pane);
    EXPECT_EQ(&location.GetViewData(), &v.ViewData(pane));
    EXPECT_EQ(location.GetSegmentEndFilePos(), v.GetFileEndPosOnPane(pane));
    EXPECT_EQ(v.GetCtrl(pane), static_cast<qmPaneTextCtrl*>(v.GetTextCtrl(pane)));
  }
  EXPECT_EQ(v.GetCtrl(0) == v.GetCtrl(1), false);
}

// The setting of the split-pane edit tests below: a theme, the built-in word files and the
// documents' links, let go at the end; C sources of eight-line functions opened in a window.
struct SplitBlocksScene {
  SplitBlocksScene() : madeLibrary(korThemes::ThemeLibrary::GetPtr() == nullptr) {
    using korThemes::ThemeLibrary;
    if (madeLibrary) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
    if (ThemeLibrary::Get()->begin() == ThemeLibrary::Get()->end()) ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    qmtest::LoadBuiltinWordFiles("panewords");
    qmView::SetFrameLink(&frames);
  }
  ~SplitBlocksScene() {
    qmView::SetFrameLink(nullptr);
    if (madeLibrary) korThemes::ThemeLibrary::Done();
  }
  // Eight lines a function: "int fN(int a) {" on line 8k, "  if (...) {" on line 8k + 2.
  static std::string Source(int functions) {
    std::string source;
    for (int k = 0; k < functions; ++k)
      source += "int f" + std::to_string(k) + "(int a) {\n  int x = a;\n  if (x > 1) {\n    x -= 1;\n  }\n" +
                "  return x;\n}\n\n";
    return source;
  }
  // Types the text at pane 0's caret (a line break with the Return key), counting the lines added.
  static void Type(qmViewCore& core, const wchar_t* typed, long long& added) {
    added = 0;
    for (const wchar_t* p = typed; *p; ++p) {
      if (*p == L'\n') {
        core.ProcessKey(WXK_RETURN, false, false, false);
        ++added;
      } else {
        ASSERT_TRUE(core.ProcessChar(*p, false, false, 0));
      }
    }
  }
  const bool madeLibrary;
  docfake::Links links;
  FrameLink frames;
};

// The other pane of a C file after lines typed in one pane above its blocks: its fold marks stay
// on the lines that open a block, and its caret's row alone is coloured as the active line, on
// the screen as in its line records. Each case types at a line of pane 0 with pane 1's caret on
// a line below (or at) the edit.
TEST(ViewPanesEdit, TheOtherPaneKeepsFoldMarksAndActiveLineOnTheirLines) {
  using korThemes::ThemeLibrary;
  SplitBlocksScene scene;
  const std::string path = qmtest::MakeTempDir("panefold") + "/blocks.c";
  const int functions = 6;
  const std::string source = SplitBlocksScene::Source(functions);
  const struct {
    const char* what;
    long long typedAt;       // line of pane 0 where a line is typed (the text goes before it)
    const wchar_t* typed;    // ending in a line break: one line more
    long long otherCaret;    // pane 1's caret line before the edit
  } cases[] = {
      {"a line before a function", 8, L"int q;\n", 9},
      {"two lines at a blank line", 7, L"int y;\nint z;\n", 8},
      {"a line at a block's start", 10, L"  x++;\n", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qmtest::WriteFile(path, source);
    auto* doc = new qmDocument;
    doc->openEncoding = qmENCODING_UTF8;
    ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
    doc->SetSyntaxFileType(qmLangSyntax::LangToFileType(wxT("C/C++")));
    ViewWindow w;
    ASSERT_TRUE(w.Create(doc));
    qmView& v = *w.view;
    qmTextCtrl* other = w.Split();
    ASSERT_NE(other, nullptr);
    qmViewCore& core = v.Core();
    // The analysis's blocks, as the folding thread gives them.
    auto opening = [&](long long line) { return line < functions * 8 && (line % 8 == 0 || line % 8 == 2); };
    doc->foldableLines.clear();
    for (long long line = 0; line < functions * 8; ++line)
      if (opening(line)) doc->foldableLines.push_back(line);
    for (qmViewPaneLocation& pane : doc->GetViewPaneLocations(qmViewPaneLocation())) pane.UpdateFoldableLines();
    core.SetActivePane(1);
    // The pane shows a few lines above the edit, and its caret's line after it.
    core.NewFilePosOnPane(1, core.GetOffsetOfLineOnPane(1, c.typedAt - 2), qmScreenTop, false, false, 0);
    const long long otherAt = core.GetOffsetOfLineOnPane(1, c.otherCaret) + 2;
    core.SetSelectPosOnPane(1, otherAt, otherAt, true, false, false, true, true);
    core.SetActivePane(0);
    const long long at = core.GetOffsetOfLineOnPane(0, c.typedAt);
    core.SetSelectPosOnPane(0, at, at, true, false, false, true, true);
    long long added = 0;
    ASSERT_NO_FATAL_FAILURE(SplitBlocksScene::Type(core, c.typed, added));
    other->Refresh();
    qmtest::Settle(300);
    // An opening line before the edit keeps its number, one after it moves by the lines added.
    auto opensAfterEdit = [&](long long line) {
      if (line < c.typedAt) return opening(line);
      if (line < c.typedAt + added) return false;
      return opening(line - added);
    };
    {
      qmLineTextAccess access(other->lineData);
      for (long long i = 0; i < other->lineCount; ++i) {
        const LB& lb = other->lineData.lines[static_cast<size_t>(i)];
        EXPECT_EQ(lb.foldable, opensAfterEdit(lb.lineNumber)) << "file line " << lb.lineNumber + 1;
      }
    }
    // The other pane's caret went down with its text.
    const long long caretLine = c.otherCaret + (c.otherCaret >= c.typedAt ? added : 0);
    EXPECT_EQ(v.GetLineNumberOnPane(1), caretLine);
    EXPECT_EQ(other->carets[0].line, caretLine) << "the caret's display line";
    // On the screen: the active line's colour at the right end of each row, on the caret's row
    // only; a fold box in the folding column of each opening line's row.
    const korThemes::Editor& colours = ThemeLibrary::Get()->GetCurrent()->editor;
    const wxColour active = korThemes::wxCol(colours.activeLine.background);
    const wxColour box = korThemes::wxCol(colours.lineNumbersAndRuler.foreground);
    qmtest::Shot shot(qmtest::ScreenRectOf(other));
    ASSERT_TRUE(shot.ok());
    // Right of the text of every line, inside the text area.
    const int rightX = static_cast<int>(other->editor.textAreaLeft + 25 * other->editor.charWidth);
    ASSERT_LT(rightX, static_cast<int>(other->editor.textAreaLeft + other->editor.textAreaWidth));
    bool caretRowChecked = false;
    const int foldX = static_cast<int>(other->editor.gutterWidth - 1 - other->editor.foldingWidth);
    const size_t rowsShown = static_cast<size_t>(other->editor.textAreaHeight / other->editor.lineHeight);
    for (size_t r = 0; r < other->editor.rows.size() && r < rowsShown; ++r) {
      const long long line = other->editor.rows[r].line;
      if (line < 0 || line >= other->lineCount) break;
      const long long fileLine = other->lineData.lines[static_cast<size_t>(line)].lineNumber;
      const int top = static_cast<int>(other->editor.textAreaTop + r * other->editor.lineHeight);
      EXPECT_EQ(shot.At(rightX, top + static_cast<int>(other->editor.lineHeight) / 2).Near(active, 4),
                fileLine == caretLine)
          << "row of file line " << fileLine + 1;
      caretRowChecked = caretRowChecked || fileLine == caretLine;
      int outline = 0;
      for (int y = top; y < top + other->editor.lineHeight; ++y)
        for (int x = foldX; x < foldX + other->editor.foldingWidth + 1; ++x) outline += shot.At(x, y).Near(box, 30);
      EXPECT_EQ(outline > 0, opensAfterEdit(fileLine)) << "fold box of file line " << fileLine + 1;
    }
    EXPECT_TRUE(caretRowChecked) << "the caret's row is on the screen";
    Step(std::string("panes-edited-") + std::to_string(c.typedAt));
    doc->Modify(false);
    w.view->OnClose(true);
    delete w.view;
  }
}

// A pane whose segment lies wholly after an edit of the other pane marks the blocks on their
// lines: 40,000 functions of eight lines, the lower pane around line 300,000, one or two lines
// typed into the upper pane near the top (a line break moves every block below it).
TEST(ViewPanesEdit, APaneBehindTheEditMarksItsBlocksOnTheirLines) {
  SplitBlocksScene scene;
  const std::string path = qmtest::MakeTempDir("panebehind") + "/blocks.c";
  const int functions = 40000;
  const std::string source = SplitBlocksScene::Source(functions);
  auto opening = [&](long long line) { return line < functions * 8 && (line % 8 == 0 || line % 8 == 2); };
  const struct {
    const char* what;
    long long typedAt;
    const wchar_t* typed;
  } cases[] = {
      {"a line before a function", 8, L"int q;\n"},
      {"two lines inside a block", 11, L"x++;\ny++;\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qmtest::WriteFile(path, source);
    auto* doc = new qmDocument;
    doc->openEncoding = qmENCODING_UTF8;
    ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
    doc->SetSyntaxFileType(qmLangSyntax::LangToFileType(wxT("C/C++")));
    ASSERT_TRUE(doc->GetLineIndex().ParseContent(0));
    ViewWindow w;
    ASSERT_TRUE(w.Create(doc));
    qmView& v = *w.view;
    qmTextCtrl* other = w.Split();
    ASSERT_NE(other, nullptr);
    qmViewCore& core = v.Core();
    doc->foldableLines.clear();
    for (long long line = 0; line < functions * 8; ++line)
      if (opening(line)) doc->foldableLines.push_back(line);
    core.SetActivePane(1);
    core.NewFilePosOnPane(1, core.GetOffsetOfLineOnPane(1, 300000), qmScreenTop, false, false, 0);
    const long long otherAt = core.GetOffsetOfLineOnPane(1, 300003) + 2;
    core.SetSelectPosOnPane(1, otherAt, otherAt, true, false, false, true, true);
    core.SetActivePane(0);
    for (qmViewPaneLocation& pane : doc->GetViewPaneLocations(qmViewPaneLocation())) pane.UpdateFoldableLines();
    const long long at = core.GetOffsetOfLineOnPane(0, c.typedAt);
    core.SetSelectPosOnPane(0, at, at, true, false, false, true, true);
    ASSERT_GT(core.Data(1).fileStartPos, at + 100) << "the lower pane's segment lies after the edit";
    long long added = 0;
    ASSERT_NO_FATAL_FAILURE(SplitBlocksScene::Type(core, c.typed, added));
    qmtest::Settle(100);
    ASSERT_GT(core.Data(1).fileStartPos, at) << "still after it";
    EXPECT_EQ(v.GetLineNumberOnPane(1), 300003 + added);
    {
      qmLineTextAccess access(other->lineData);
      ASSERT_GT(other->lineCount, 50);
      EXPECT_EQ(other->lineData.lines[0].lineNumber, core.Data(1).firstLineNumber);
      for (long long i = 0; i < other->lineCount; ++i) {
        const LB& lb = other->lineData.lines[static_cast<size_t>(i)];
        ASSERT_EQ(lb.foldable, opening(lb.lineNumber - added)) << "file line " << lb.lineNumber + 1;
      }
    }
    doc->Modify(false);
    w.view->OnClose(true);
    delete w.view;
  }
}

}  // namespace

// Typing, the editing keys and an edit reaching beyond the segment, made on a real pane: the
// control shows the edited text and the working file receives exactly it.
// Delete, Backspace and Return over a column block in one pane: the other pane shows the block's
// columns gone from every line, on the lines they were on, its bookmarks and the document's
// folds where they were. 40 lines "row N abcdef"; the block is columns 4 to 7 of lines 2 to 6.
TEST(ViewPanesEdit, TheOtherPaneShowsAColumnBlockDeleted) {
  SplitBlocksScene scene;
  const std::string path = qmtest::MakeTempDir("panecolumns") + "/rows.txt";
  std::string text, expected;
  for (int i = 0; i < 40; ++i) {
    const std::string row = "row " + std::to_string(i) + " abcdef";
    text += row + "\n";
    expected += (i >= 2 && i <= 6 ? row.substr(0, 4) + row.substr(7) : row) + "\n";
  }
  const struct {
    const char* what;
    int key;
  } cases[] = {{"Delete", WXK_DELETE}, {"Backspace", WXK_BACK}, {"Return", WXK_RETURN}};
  // Folds are kept for every file, not for those of a syntax alone.
  const bool allFiles = qmConfig::Instance()->showHideAllFiles;
  qmConfig::Instance()->showHideAllFiles = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qmtest::WriteFile(path, text);
    auto* doc = new qmDocument;
    doc->openEncoding = qmENCODING_UTF8;
    ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
    ViewWindow w;
    ASSERT_TRUE(w.Create(doc));
    qmView& v = *w.view;
    qmTextCtrl* other = w.Split();
    ASSERT_NE(other, nullptr);
    qmViewCore& core = v.Core();
    const qmHiddenRanges folds{{20, 24}};
    core.SetActivePane(0);
    for (const auto& f : folds) ASSERT_TRUE(qmViewFolding(core).HideLines(f.first - 1, f.second + 1));
    ASSERT_EQ(doc->hiddenLines.Ranges(), folds);
    core.Data(1).bookmarks.clear();
    for (long long line : {4, 30}) {
      BOOKMARK b;
      b.line = line;
      core.Data(1).bookmarks.push_back(b);
    }
    core.SetActivePane(0);
    core.SetSelectPosOnPane(0, core.GetOffsetOfLineOnPane(0, 2) + 4, core.GetOffsetOfLineOnPane(0, 6) + 7, true,
                            false, false, true, true);
    v.ViewData(0).columnMode = true;
    v.ViewData(0).columnStart = 4, v.ViewData(0).columnEnd = 7;
    core.ProcessKey(c.key, false, false, false);
    qmtest::Settle(100);
    std::vector<wchar_t> shown;
    v.GetTextCtrl(0)->GetText(shown);
    EXPECT_EQ(wxString(shown.data(), shown.size()).ToStdString(), expected) << "the edited pane";
    other->GetText(shown);
    EXPECT_EQ(wxString(shown.data(), shown.size()).ToStdString(), expected) << "the other pane";
    EXPECT_EQ(core.GetLineFromFilePosOnPane(1, (long long)expected.find("row 30 "), false), 30);
    std::vector<long long> marks;
    for (const BOOKMARK& b : core.Data(1).bookmarks) marks.push_back(b.line);
    EXPECT_EQ(marks, (std::vector<long long>{4, 30}));
    EXPECT_EQ(doc->hiddenLines.Ranges(), folds);
    Step(std::string("column-block-") + c.what);
    v.ViewData(0).columnMode = false;
    doc->Modify(false);
    w.view->OnClose(true);
    delete w.view;
  }
  qmConfig::Instance()->showHideAllFiles = allFiles;
}

TEST_F(ViewPanesTest, TypedTextAndKeysReachThePaneAndTheFile) {
  ViewWindow& w = NewWindow();
  qmView& v = *w.view;
  qmViewCore& core = v.Core();
  core.Data(0).segBaseSize = core.Data(0).segReadSize = 2000;  // a small segment: edits beyond it go through the file
  core.NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
  // The start of line 3 ("note line 3").
  const long long line3 = 24;
  core.SetSelectPosOnPane(0, line3, line3, true, false, false, true, true);
  for (wchar_t ch : std::wstring(L"Typed here: caf\u00e9 \U0001F600 "))
    ASSERT_TRUE(core.ProcessChar(ch, false, false, 0));
  core.ProcessKey(WXK_RETURN, false, false, false);
  core.ProcessKey(WXK_TAB, false, false, false);
  for (wchar_t ch : std::wstring(L"tabbed")) core.ProcessChar(ch, false, false, 0);
  core.ProcessKey(WXK_BACK, false, false, false);
  // The lines from "note line 4" up to "note line 1999" (far beyond the segment) replaced by one
  // line break.
  const long long from = core.GetOffsetOfLineOnPane(0, 4), to = core.GetOffsetOfLineOnPane(0, 1999);
  ASSERT_GT(to, core.Data(0).fileEndPos);
  core.SetSelectPosOnPane(0, from, to, true, false, false, true, true);
  core.ProcessKey(WXK_RETURN, false, false, false);
  core.NewFilePosOnPane(0, 0, qmScreenTop, false, false, 0);
  v.GetTextCtrl(0)->Refresh();
  Step("4-typed");

  std::string want;
  for (int i = 1; i <= 3000; ++i) {
    if (i == 3) want += "Typed here: caf\xC3\xA9 \xF0\x9F\x98\x80 \n\ttabbe";
    if (i == 4) want += "\n";
    if (i >= 4 && i < 1999) continue;
    want += "note line " + std::to_string(i) + "\n";
  }
  ASSERT_TRUE(v.UpdateFile());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(qmtest::ReadFile(doc->GetPathName().ToStdString()) == want);
  const std::wstring shown = v.GetTextCtrl(0)->GetText().ToStdWstring();
  const std::wstring top = L"note line 1\nnote line 2\nTyped here: caf\u00e9 \U0001F600 \n\ttabbenote line 3\n\nnote line 1999\n";
  EXPECT_EQ(shown.substr(0, top.size()), top);
}

// Copy at three carets reaches the X clipboard as three lines; three lines another program put
// there are pasted one per caret.
TEST_F(ViewPanesTest, CopyAndPasteAtThreeCaretsThroughTheXClipboard) {
  if (!qmtest::HaveProgram("xclip")) GTEST_SKIP() << "xclip is a test dependency";
  ViewWindow& w = NewWindow();
  qmView& v = *w.view;
  qmViewCore& core = v.Core();
  // "note line 1", "note line 2" and "note line 3" selected, one caret each.
  core.SetSelectPosOnPane(0, 0, 11, true, false, false, true, true);
  core.AddCaretOnPane(0, 12, 23, true);
  core.AddCaretOnPane(0, 24, 35, true);
  ASSERT_EQ(core.Data(0).numCarets, 3);
  EXPECT_TRUE(v.EditCopy(false));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "note line 1\nnote line 2\nnote line 3\n");

  // Carets at the starts of lines 5, 6 and 7.
  core.ReleaseAllCaretsOnPane(0);
  const long long l5 = core.GetOffsetOfLineOnPane(0, 4), l6 = core.GetOffsetOfLineOnPane(0, 5),
                  l7 = core.GetOffsetOfLineOnPane(0, 6);
  core.SetSelectPosOnPane(0, l5, l5, true, false, false, true, true);
  core.AddCaretOnPane(0, l6, l6, true);
  core.AddCaretOnPane(0, l7, l7, true);
  ASSERT_EQ(core.Data(0).numCarets, 3);
  XclipOwns("clipboard", "alpha: \nbeta: \ngamma: \n");
  EXPECT_TRUE(v.EditPaste());
  v.GetTextCtrl(0)->Refresh();
  Step("5-pasted-at-three-carets");

  std::string want;
  for (int i = 1; i <= 3000; ++i) {
    if (i == 5) want += "alpha: ";
    if (i == 6) want += "beta: ";
    if (i == 7) want += "gamma: ";
    want += "note line " + std::to_string(i) + "\n";
  }
  ASSERT_TRUE(v.UpdateFile());
  EXPECT_TRUE(qmtest::ReadFile(doc->GetPathName().ToStdString()) == want);
  const std::wstring shown = v.GetTextCtrl(0)->GetText().ToStdWstring();
  const std::wstring top = L"note line 4\nalpha: note line 5\nbeta: note line 6\ngamma: note line 7\n";
  EXPECT_NE(shown.find(top), std::wstring::npos);
}

// Highlight all and incremental search on a real pane: the pane shows the marked words and the
// selected match, the status bar field the search text.
TEST_F(ViewPanesTest, HighlightAllAndIncrementalSearchOnAPane) {
  ViewWindow& w = NewWindow();
  qmView& v = *w.view;
  qmViewCore& core = v.Core();
  qmTextCtrl* c = v.GetTextCtrl(0);
  // The caret inside "line" of line 3: every "line" of the file is marked, the pane shows its own.
  const long long l3 = core.GetOffsetOfLineOnPane(0, 2);
  core.SetSelectPosOnPane(0, l3 + 6, l3 + 6, true, false, false, true, true);
  EXPECT_TRUE(v.HighlightAllActive(false));
  EXPECT_EQ(core.Data(0).findTargets.size(), 3000u);
  EXPECT_GE(c->findTargets.size(), 30u);
  EXPECT_EQ(c->findTargets.front().start, 5);
  EXPECT_EQ(c->findTargets.front().end, 9);
  c->Refresh();
  Step("search-1-highlight-all");

  EXPECT_TRUE(v.ReleaseFindHighlight());
  EXPECT_TRUE(c->findTargets.empty());
  core.SetSelectPosOnPane(0, 0, 0, true, false, false, true, true);
  v.ToggleIncrementalSearch();
  EXPECT_EQ(frames.status, "Incremental Search: ");
  for (wchar_t ch : std::wstring(L"line 12")) core.ProcessChar(ch, false, false, 0);
  const long long l12 = core.GetOffsetOfLineOnPane(0, 11);
  EXPECT_EQ(core.GetFileSelStartPosOnPane(0, 0), l12 + 5);
  EXPECT_EQ(core.GetFileSelEndPosOnPane(0, 0), l12 + 12);
  EXPECT_EQ(frames.status, "Incremental Search: line 12");
  c->Refresh();
  Step("search-2-incremental");
  // No "line 12x": the search keeps "line 12" and its selection.
  core.ProcessChar(L'x', false, false, 0);
  EXPECT_EQ(frames.status, "Incremental Search: line 12");
  EXPECT_EQ(core.GetFileSelStartPosOnPane(0, 0), l12 + 5);
  EXPECT_TRUE(core.ProcessKey(WXK_ESCAPE, false, false, false));
  EXPECT_FALSE(v.GetIncrementalSearch());
  EXPECT_EQ(frames.status, "");
  ASSERT_TRUE(v.UpdateFile());
  EXPECT_EQ(qmtest::ReadFile(doc->GetPathName().ToStdString()).substr(0, 24), "note line 1\nnote line 2\n");
}

// The auto-complete list on a real pane: all words listed with the first match selected, below a
// caret near the top and above one on the last visible line; Escape closes it without editing,
// Backspace closes it and deletes, Return picks and the view replaces the partial word.
TEST_F(ViewPanesTest, AutoCompleteListOnAPane) {
  ViewWindow& w = NewWindow();
  qmView& v = *w.view;
  qmViewCore& core = v.Core();
  qmTextCtrl* c = v.GetTextCtrl(0);
  auto keyDown = [&](int key) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = key;
    e.SetEventObject(c->AutoCompleteList());
    c->AutoCompleteList()->GetEventHandler()->ProcessEvent(e);
    qmtest::Settle(50);
  };
  const long long l3 = core.GetOffsetOfLineOnPane(0, 2);
  core.SetSelectPosOnPane(0, l3 + 4, l3 + 4, true, false, false, true, true);
  c->PlaceCarets();
  wxArrayString words;
  words.Add("Alpha");
  words.Add("alphabet");
  words.Add("Beta");
  ASSERT_TRUE(c->AutoCompletePopup(words, "ALP"));
  wxListBox* list = c->AutoCompleteList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(c->IsAutoCompleteActive());
  EXPECT_EQ(list->GetCount(), 3u);
  EXPECT_EQ(list->GetSelection(), 0);
  EXPECT_EQ(list->GetSize(), wxSize(300, 100));
  EXPECT_GT(list->GetPosition().y, c->actCaret().screenY) << "below the caret near the top";
  Step("autocomplete-1-below");
  keyDown(WXK_ESCAPE);
  EXPECT_FALSE(c->IsAutoCompleteActive());
  EXPECT_EQ(list->GetCount(), 0u);

  // The caret on the last visible line: the list opens above it.
  const long long last = core.Char2FilePosOnPane(0, c->GetLastVisibleLinePos());
  core.SetSelectPosOnPane(0, last + 4, last + 4, true, true, false, true, true);
  c->PlaceCarets();
  ASSERT_TRUE(c->AutoCompletePopup(words, "be"));
  EXPECT_EQ(list->GetSelection(), 2);
  EXPECT_LT(list->GetPosition().y, c->actCaret().screenY) << "above the caret on the last line";
  Step("autocomplete-2-above");
  EXPECT_TRUE(c->UpdateAutoCompleteSelection("Bet"));
  EXPECT_EQ(list->GetCount(), 3u);
  EXPECT_FALSE(c->UpdateAutoCompleteSelection("Beta")) << "an entry equal to the typed text goes";
  EXPECT_EQ(list->GetCount(), 2u);
  keyDown(WXK_BACK);
  EXPECT_FALSE(c->IsAutoCompleteActive());
  ASSERT_TRUE(v.UpdateFile());
  std::string text = qmtest::ReadFile(doc->GetPathName().ToStdString());
  EXPECT_EQ(text.substr(size_t(last), 9), "not line ") << "Backspace deleted the e before the caret";

  // Through the view: "lin" typed at a line start offers "line"; Return picks it.
  const long long l20 = core.GetOffsetOfLineOnPane(0, 19);
  core.SetSelectPosOnPane(0, l20, l20, true, false, false, true, true);
  for (wchar_t ch : std::wstring(L"lin ")) core.ProcessChar(ch, false, false, 0);
  core.SetSelectPosOnPane(0, l20 + 3, l20 + 3, true, false, false, true, true);
  c->PlaceCarets();
  ASSERT_TRUE(v.AutoComplete(L'n', true));
  ASSERT_EQ(qmView::autoCompletePopupText.size(), 1u);
  EXPECT_EQ(qmView::autoCompletePopupText[0], "line");
  Step("autocomplete-3-view");
  keyDown(WXK_RETURN);
  EXPECT_FALSE(c->IsAutoCompleteActive());
  ASSERT_TRUE(v.UpdateFile());
  text = qmtest::ReadFile(doc->GetPathName().ToStdString());
  EXPECT_EQ(text.substr(size_t(l20), 22), "line note line 20\nnote");
}
