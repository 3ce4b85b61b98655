// The text control's window on screen: a real header file painted in a fixed-pitch font, rows
// drawn from their cached glyph lines when the view scrolls, and the screenshot written to the
// build tree for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <gtk/gtk.h>

#include <memory>

#include <unistd.h>

#include <fstream>

#include "BuiltinWordFiles.h"
#include "LCIDocument.h"
#include "QmTest.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"
#include "qmWordFileStore.h"
#include "Theme.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "ScreenProbe.h"
#include "ScrollBarTheme.h"
#include "ThemableControl.h"
#include "qmTextCtrl.h"
#include "InputMethod.h"
#include "qmTextCtrlOverlay.h"

namespace {

std::string WindowTestBuildDir() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string p(exe, size_t(n > 0 ? n : 0));
  p = p.substr(0, p.rfind('/'));  // bin
  return p.substr(0, p.rfind('/'));
}

std::wstring ReadHeader(const char* path) {
  const std::string bytes = qmtest::ReadFile(path);
  return std::wstring(bytes.begin(), bytes.end());  // the header is ASCII
}

// A document's change marks with nothing else of the document.
class ChangeMarks : public LCIDocument {
 public:
  uint32_t LCISaveNotifyUndoInfo() override { return ++stamp; }
  uint32_t stamp = 0;
};

}  // namespace

TEST(TextCtrlWindow, ShowsAHeaderAndRedrawsOnlyNewRowsOnScroll) {
  const std::wstring text = ReadHeader("/usr/include/stdio.h");
  ASSERT_FALSE(text.empty());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "stdio.h", wxPoint(0, 0), wxSize(900, 600));
  using korThemes::ThemeLibrary;
  // A library this test makes goes at its end: a later test finds the library as without it.
  const bool madeLibrary = ThemeLibrary::GetPtr() == nullptr;
  if (madeLibrary) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  const korThemes::Editor& colours = ThemeLibrary::Get()->GetCurrent()->editor;
  const wxColour textBg = korThemes::wxCol(colours.plainText.background);
  const wxColour gutterBg = korThemes::wxCol(colours.lineNumbersAndRuler.background);
  const wxColour bookmark = korThemes::wxCol(colours.bookmarks);
  qmtest::LoadBuiltinWordFiles();
  auto* ctrl = new qmTextCtrl(frame);
  ctrl->fileType = ctrl->segFileType = qmWordFiles().LangOfType(qmSyntax::C_LANG);
  ASSERT_GE(ctrl->fileType, 0);
  EXPECT_EQ(korThemes::wxCol(ctrl->backgroundColour), textBg);
  ctrl->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
  EXPECT_TRUE(ctrl->fixedPitch);
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  {
    qmLineTextAccess access(ctrl->lineData);
    ctrl->lineData.lines[9].bookmark = true;  // the tenth line, on the tenth row
    const std::vector<LB>& R = ctrl->lineData.lines;
    // " *  ISO C99 Standard..." selected from its fourth character to its twentieth.
    ctrl->carets[0].selStart = static_cast<int>(R[19].start + 3);
    ctrl->carets[0].selEnd = ctrl->carets[0].pos = static_cast<int>(R[19].start + 20);
    // "_STDIO_H" of "#ifndef _STDIO_H" found.
    ctrl->findTargets.push_back({R[22].start + 8, R[22].start + 16});
    // The angle brackets of "#include <bits/libc-header-start.h>" matched.
    ctrl->braceMatch[0] = R[26].start + 9;
    ctrl->braceMatch[1] = R[26].start + 34;
    ctrl->braceMatch[2] = ctrl->braceMatch[3] = 1;
    // Lines 31 and 32 folded under line 30 ("#define __need_size_t" shows a plus box).
    ctrl->lineData.lines[31].hidden = ctrl->lineData.lines[32].hidden = true;
    ctrl->RecomputeVisibility();
    // Three more carets, in the ninth column of three lines.
    for (int line : {23, 25, 28}) {
      ASSERT_TRUE(ctrl->AddCaret());
      qmCaret& c = ctrl->carets.back();
      c.pos = c.anchor = c.selStart = c.selEnd = static_cast<int>(R[line].start + 8);
    }
  }
  ctrl->ShowHideFolding(true);
  // Lines 24 and 25 (counted from 1) changed and not saved.
  ChangeMarks marks;
  LCIUndoInfo changed;
  changed.markFirst = 24;
  changed.specials.resize(2, LCIUndoInfo::NOTHING_SPECIAL);
  marks.LCIMarkLines(0, changed);
  ctrl->lciDocument = &marks;
  ctrl->ScrollToLine(0);
  ctrl->PlaceCarets();
  ctrl->hasFocus = true;
  qmtest::ShowOnScreen(frame);
  ASSERT_GT(ctrl->editor.visibleRows, 10);
  ctrl->Update();
  qmtest::Settle(200);
  const long long first = ctrl->ShapedRows();
  EXPECT_GT(first, ctrl->editor.visibleRows / 2);  // every row with text was shaped once

  // The text area shows the background and, where the text is, other pixels.
  {
    const wxRect area = qmtest::ScreenRectOf(ctrl);
    qmtest::Shot shot(area);
    ASSERT_TRUE(shot.ok());
    EXPECT_GT(shot.Count(textBg), shot.width() * shot.height() / 2);
    EXPECT_GT(shot.Count(korThemes::wxCol(colours.plainText.foreground), 40), 200);
    // The gutter's background below the text's, and the bookmarked number on its colour.
    EXPECT_TRUE(shot.At(2, 5 + 2 * static_cast<int>(ctrl->editor.lineHeight)).Near(gutterBg));
    int marked = 0;
    const int y0 = static_cast<int>(ctrl->editor.textAreaTop + 9 * ctrl->editor.lineHeight);
    for (int y = y0; y < y0 + ctrl->editor.lineHeight; ++y)
      for (int x = 0; x < ctrl->editor.gutterWidth; ++x) marked += shot.At(x, y).Near(bookmark);
    EXPECT_GT(marked, 10);
    // The fold box in the folding column on the row of line 30 (row 30 is below: rows 0..29 hold
    // lines 0..29), so its row is checked after the scroll below; here no row before it has one.
    const wxColour foldFill = korThemes::wxCol(colours.foldingControls.background);
    const int foldX = static_cast<int>(ctrl->editor.gutterWidth - ctrl->editor.foldingWidth);
    EXPECT_TRUE(shot.At(foldX + 2, static_cast<int>(ctrl->editor.textAreaTop) + 3).Near(foldFill));
    // The change strip right of the gutter: rows of lines 24 and 25 (rows 23, 24) only.
    const wxColour unsaved = korThemes::wxCol(colours.lciUnsaved);
    const int strip = static_cast<int>(ctrl->editor.gutterWidth);
    for (int row : {22, 23, 24, 25}) {
      const int y = static_cast<int>(ctrl->editor.textAreaTop + row * ctrl->editor.lineHeight +
                                     ctrl->editor.lineHeight / 2);
      EXPECT_EQ(shot.At(strip, y).Near(unsaved), row == 23 || row == 24) << row;
    }
    // The ruler: a tick under column 10 (one-based), none between ticks, a line along its foot.
    const wxColour rulerFg = korThemes::wxCol(colours.lineNumbersAndRuler.foreground);
    const wxColour rulerBg = korThemes::wxCol(colours.lineNumbersAndRuler.background);
    const int foot = static_cast<int>(ctrl->editor.rulerHeight);
    const int tick = static_cast<int>(ctrl->editor.gutterWidth + 2 + ctrl->editor.WidthFromCount(9, false, 0));
    EXPECT_TRUE(shot.At(tick, foot - 3).Near(rulerFg, 40));
    EXPECT_TRUE(shot.At(tick + 3, foot - 3).Near(rulerBg));
    EXPECT_TRUE(shot.At(tick + 3, foot - 1).Near(rulerFg, 40));
    // Selection, find target and brace highlight in their theme colours on their rows.
    auto inRow = [&](int row, const wxColour& c) {
      int n = 0;
      const int top = static_cast<int>(ctrl->editor.textAreaTop + row * ctrl->editor.lineHeight);
      for (int y = top; y < top + ctrl->editor.lineHeight; ++y)
        for (int x = static_cast<int>(ctrl->editor.textAreaLeft); x < shot.width(); ++x) n += shot.At(x, y).Near(c);
      return n;
    };
    const int cell = static_cast<int>(ctrl->editor.charWidth * (ctrl->editor.lineHeight - 4));
    EXPECT_GT(inRow(19, korThemes::wxCol(colours.selectedText.background)), 8 * cell);
    EXPECT_GT(inRow(22, korThemes::wxCol(colours.highlightAll.background)), 4 * cell);
    EXPECT_GT(inRow(26, korThemes::wxCol(colours.braceHighlight.background)), cell);
    EXPECT_EQ(inRow(21, korThemes::wxCol(colours.selectedText.background)), 0);
  }

  // Two paints with the focus draw the carets in opposite phases and re-arm the blink timer.
  {
    const qmCaret& c = ctrl->carets[1];
    ASSERT_TRUE(c.onScreen) << c.screenX << "," << c.screenY << " line " << c.line << " rows " << ctrl->editor.visibleRows << " first " << ctrl->editor.firstVisibleLine << " xPos " << c.xPos;
    const wxColour caretColour = korThemes::wxCol(c.colour);
    const wxRect area = qmtest::ScreenRectOf(ctrl);
    int drawn[2] = {0, 0};
    bool shown[2] = {false, false};
    for (int paint = 0; paint < 2; ++paint) {
      ctrl->Refresh();
      ctrl->Update();
      qmtest::Settle(30);
      drawn[paint] = ctrl->CaretsDrawn();
      EXPECT_TRUE(ctrl->CaretTimerRunning());
      qmtest::Shot shot(area);
      shown[paint] = shot.At(c.screenX, c.screenY + static_cast<int>(ctrl->editor.lineHeight) / 2).Near(caretColour);
    }
    EXPECT_EQ(drawn[0] + drawn[1], 3);  // the caret with a selection does not blink
    EXPECT_EQ(drawn[0] * drawn[1], 0);
    EXPECT_NE(shown[0], shown[1]);
    // Losing the focus stops the timer at the next paint.
    wxFocusEvent lost(wxEVT_KILL_FOCUS, ctrl->GetId());
    ctrl->ProcessWindowEvent(lost);
    EXPECT_FALSE(ctrl->hasFocus);
    ctrl->Refresh();
    ctrl->Update();
    qmtest::Settle(30);
    EXPECT_FALSE(ctrl->CaretTimerRunning());
    EXPECT_EQ(ctrl->CaretsDrawn(), 0);
    ctrl->hasFocus = true;
  }

  // Scrolling by one row shapes at most the row that came into view (none for an empty line).
  long long shaped = 0;
  for (int step = 1; step <= 6; ++step) {
    const long long before = ctrl->ShapedRows();
    ctrl->ScrollToLine(ctrl->editor.firstVisibleLine + 1);
    ctrl->Update();
    qmtest::Settle(50);
    EXPECT_LE(ctrl->ShapedRows() - before, 1) << step;
    shaped += ctrl->ShapedRows() - before;
  }
  EXPECT_GE(shaped, 3);

  // After six rows of scrolling line 30 stands on row 24 with its plus box, and line 33 follows.
  {
    ASSERT_EQ(ctrl->editor.rows[24].line, 30);
    EXPECT_EQ(ctrl->editor.rows[25].line, 33);
    const wxColour numberFg = korThemes::wxCol(colours.lineNumbersAndRuler.foreground);
    const int foldX = static_cast<int>(ctrl->editor.gutterWidth - 1 - ctrl->editor.foldingWidth);
    const int rowTop = static_cast<int>(ctrl->editor.textAreaTop + 24 * ctrl->editor.lineHeight);
    qmtest::Shot shot(qmtest::ScreenRectOf(ctrl));
    int outline = 0;
    for (int y = rowTop; y < rowTop + ctrl->editor.lineHeight; ++y)
      for (int x = foldX; x < foldX + ctrl->editor.foldingWidth + 1; ++x) outline += shot.At(x, y).Near(numberFg, 30);
    EXPECT_GT(outline, 2 * (ctrl->editor.foldingWidth - 2));
  }

  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  const wxRect area = qmtest::ScreenRectOf(frame);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x, area.y, area.width,
                                                 area.height);
  if (pixbuf) {
    gdk_pixbuf_save(pixbuf, (WindowTestBuildDir() + "/textctrl-window.png").c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
  }
  ctrl->lciDocument = nullptr;
  frame->Destroy();
  qmtest::Settle(50);
  if (madeLibrary) ThemeLibrary::Done();
}

namespace {

// The whole file in the control's segment, as a small document is.
class WholeFile : public qmVisibleLinesSource {
 public:
  bool IsEntireFileInSegment() const override { return true; }
  long long Char2FilePos(long long pos) const override { return pos; }
  long long FileSize() const override { return 0; }
  bool HasLineIndex() const override { return false; }
  long long FileLineCount() const override { return 0; }
  long long GetVisibleLineCount(long long first, long long last) const override { return last - first + 1; }
  long long GetVisibleLine(long long line, long long count) const override { return line + count; }
};

}  // namespace

TEST(TextCtrlWindow, DocumentMapShowsTheTextAndTheVisibleRows) {
  const std::wstring text = ReadHeader("/usr/include/stdio.h");
  auto* frame = new wxFrame(nullptr, wxID_ANY, "map", wxPoint(0, 0), wxSize(900, 600));
  auto* ctrl = new qmTextCtrl(frame);
  WholeFile whole;
  ctrl->visibleSource = &whole;
  ctrl->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  ctrl->ShowDocMap(true);
  qmtest::ShowOnScreen(frame);
  ASSERT_GT(ctrl->docMap.visibleRows, 2 * ctrl->editor.visibleRows);
  EXPECT_EQ(ctrl->editor.textAreaWidth + ctrl->editor.textAreaLeft + ctrl->docMapWidth, ctrl->GetClientSize().x);

  // The frame covers the editing area's rows at the map's row height, from the top.
  wxRect location = ctrl->GetDocMapLocation();
  EXPECT_EQ(location.y, 0);
  EXPECT_EQ(location.height, ctrl->editor.visibleRows * ctrl->docMap.lineHeight);
  EXPECT_EQ(location.width, ctrl->docMapWidth);

  // Scrolled down, the frame follows the first visible line.
  ctrl->ScrollToLine(200);
  ctrl->Update();
  qmtest::Settle(50);
  location = ctrl->GetDocMapLocation();
  ASSERT_FALSE(location.IsEmpty());
  EXPECT_EQ(location.y, (200 - ctrl->docMap.firstVisibleLine) * ctrl->docMap.lineHeight);
  {
    qmtest::Shot shot(qmtest::ScreenRectOf(ctrl));
    const wxColour textFg = korThemes::wxCol(ctrl->textColour);
    EXPECT_TRUE(shot.At(location.x + location.width / 2, location.y).Near(textFg, 10));
    // Text drawn in the map's small font beside the frame.
    const wxColour bg = korThemes::wxCol(ctrl->backgroundColour);
    int ink = 0;
    for (int y = 0; y < location.y; ++y)
      for (int x = location.x + 20; x < location.GetRight(); ++x) ink += !shot.At(x, y).Near(bg, 40);
    EXPECT_GT(ink, 50);
  }

  // Dragging the frame down by half the map's free height scrolls by half the range.
  ctrl->ScrollToLine(0);
  ctrl->Update();
  qmtest::Settle(50);
  {
    const wxRect start = ctrl->GetDocMapLocation();
    ASSERT_EQ(ctrl->ScrollPosition(), 0);
    const wxRect area = qmtest::ScreenRectOf(ctrl);
    const int x = area.x + start.x + start.width / 2, y = area.y + start.y + start.height / 2;
    const int dy = static_cast<int>((ctrl->docMap.textAreaHeight - start.height) / 2);
    qmtest::Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"});
    qmtest::Settle(100);
    for (int step = 1; step <= 4; ++step) {
      qmtest::Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y + dy * step / 4)});
      qmtest::Settle(60);
    }
    qmtest::Run({"xdotool", "mouseup", "1"});
    qmtest::Settle(100);
    const long long expected = static_cast<long long>(dy) * ctrl->ScrollRange() / (ctrl->docMap.textAreaHeight - start.height);
    EXPECT_EQ(ctrl->ScrollPosition(), expected);
    EXPECT_NEAR(static_cast<double>(ctrl->ScrollPosition()), ctrl->ScrollRange() / 2.0, 1.0);
  }

  // A right click on the map at font size 9 shows its menu with zooming in disabled.
  {
    ctrl->docMap.docMapFontSize = 9;
    int opened = 0;
    bool zoomIn = true, zoomOut = false;
    // The map's text window shows the menu.
    ASSERT_NE(ctrl->DocMapTextOverlay(), nullptr);
    ctrl->DocMapTextOverlay()->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
      if (wxMenu* m = e.GetMenu(); m && m->FindItem(20517)) {
        ++opened;
        zoomIn = m->IsEnabled(20517);
        zoomOut = m->IsEnabled(20518);
      }
      e.Skip();
    });
    const wxRect area = qmtest::ScreenRectOf(ctrl);
    const int x = area.x + area.width - ctrl->docMapWidth / 2, y = area.y + 40;
    // The menu runs its own loop: a helper closes it after it has shown.
    qmtest::Shell("(sleep 1; xdotool key Escape; sleep 0.5; xdotool key Escape) >/dev/null 2>&1 &");
    qmtest::Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "3"});
    qmtest::RunLoopUntil([&] { return opened > 0; }, std::chrono::milliseconds(3000));
    qmtest::Settle(1500);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(zoomIn);
    EXPECT_TRUE(zoomOut);
  }

  // The map's menu: zooming in stops at 9 points, zooming out at 3.
  for (int size : {3, 6, 9}) {
    std::unique_ptr<wxMenu> menu(qmTextCtrl::CreateDocMapMenu(size, true, false, true, false));
    EXPECT_EQ(menu->IsEnabled(20517), size < 9) << size;
    EXPECT_EQ(menu->IsEnabled(20518), size > 3) << size;
    EXPECT_EQ(menu->FindItem(20517)->GetItemLabelText(), "Zoom in (show less)");
    EXPECT_TRUE(menu->IsChecked(20523));
    EXPECT_TRUE(menu->IsChecked(20521));
    EXPECT_FALSE(menu->IsChecked(20520));
  }
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  const wxRect area = qmtest::ScreenRectOf(frame);
  if (GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x, area.y, area.width,
                                                     area.height)) {
    gdk_pixbuf_save(pixbuf, (WindowTestBuildDir() + "/textctrl-map.png").c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
  }
  ctrl->visibleSource = nullptr;
  frame->Destroy();
  qmtest::Settle(50);
}

TEST(TextCtrlWindow, GutterClicksSelectLinesAndCtrlAddsCarets) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  const std::wstring text = ReadHeader("/usr/include/stdio.h");
  auto* frame = new wxFrame(nullptr, wxID_ANY, "clicks", wxPoint(0, 0), wxSize(700, 500));
  auto* ctrl = new qmTextCtrl(frame);
  ctrl->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  qmtest::ShowOnScreen(frame);
  const wxRect area = qmtest::ScreenRectOf(ctrl);
  auto clickRow = [&](int row, bool ctrlKey) {
    const int x = area.x + 5;
    const int y = area.y + static_cast<int>(ctrl->editor.textAreaTop + row * ctrl->editor.lineHeight +
                                            ctrl->editor.lineHeight / 2);
    std::vector<std::string> argv{"xdotool", "mousemove", std::to_string(x), std::to_string(y)};
    if (ctrlKey) argv.insert(argv.end(), {"keydown", "ctrl"});
    argv.insert(argv.end(), {"click", "1"});
    if (ctrlKey) argv.insert(argv.end(), {"keyup", "ctrl"});
    qmtest::Run(argv);
    qmtest::Settle(150);
  };
  auto lineRange = [&](long long line) {
    qmLineTextAccessConst access(ctrl->lineData);
    return std::make_pair(static_cast<int>(ctrl->lineData.lines[line].start),
                          static_cast<int>(ctrl->lineData.lines[line + 1].start));
  };
  clickRow(4, false);
  ASSERT_EQ(ctrl->carets.size(), 1u);
  EXPECT_EQ(std::make_pair(ctrl->carets[0].selStart, ctrl->carets[0].selEnd), lineRange(4));
  clickRow(7, true);
  ASSERT_EQ(ctrl->carets.size(), 2u);
  EXPECT_EQ(std::make_pair(ctrl->carets[0].selStart, ctrl->carets[0].selEnd), lineRange(7));
  EXPECT_EQ(std::make_pair(ctrl->carets[1].selStart, ctrl->carets[1].selEnd), lineRange(4));
  // A plain click again leaves one caret.
  clickRow(2, false);
  EXPECT_EQ(ctrl->carets.size(), 1u);
  EXPECT_EQ(std::make_pair(ctrl->carets[0].selStart, ctrl->carets[0].selEnd), lineRange(2));
  frame->Destroy();
  qmtest::Settle(50);
}

namespace {

// The view and the main window as the control sees them: calls are counted, carets go to the
// control as the view would put them there.
class ViewHost : public qmTextCtrlView, public qmTextCtrlMainWindow {
 public:
  qmTextCtrl* ctrl = nullptr;
  int added = 0, released = 0, rightDowns = 0, rightUps = 0, keys = 0;
  std::vector<wxPoint> foldClicks;
  std::vector<wxPoint> rightPoints;
  std::vector<int> commands;
  std::vector<qmTextCtrl*> deleted;
  bool AddCaret(long long, long long, bool) override {
    ++added;
    return ctrl->AddCaret();
  }
  void ReleaseAllCarets() override {
    ++released;
    ctrl->RemoveCaret(-1);
  }
  void OnLeftDownGutter(const wxPoint& p) override { foldClicks.push_back(p); }
  void OnRButtonDown(wxMouseEvent&) override { ++rightDowns; }
  void OnRButtonUp(wxMouseEvent& e) override {
    ++rightUps;
    rightPoints.push_back(e.GetPosition());
  }
  void OnDocMapCommand(int id) override { commands.push_back(id); }
  void OnKeyDown(wxKeyEvent&) override { ++keys; }
  void OnKeyUp(wxKeyEvent&) override {}
  void OnChar(wxKeyEvent&) override {}
  void NotifyTextControlDeletion(qmTextCtrl* c) override { deleted.push_back(c); }
};

}  // namespace

TEST(TextCtrlWindow, GutterAndMapTalkToTheViewAndTheMainWindow) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  const std::wstring text = ReadHeader("/usr/include/stdio.h");
  // Windows an earlier test destroyed are deleted at the next idle: let that happen before this
  // host stands in as the main window, so only this test's control reports its deletion here.
  qmtest::Settle(50);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(800, 500));
  ViewHost host;
  qmTextCtrl::mainWindow = &host;
  auto* ctrl = new qmTextCtrl(frame);
  host.ctrl = ctrl;
  ctrl->view = &host;
  WholeFile whole;
  ctrl->visibleSource = &whole;
  ctrl->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  ctrl->ShowHideFolding(true);
  ctrl->ShowDocMap(true);
  qmtest::ShowOnScreen(frame);
  const wxRect area = qmtest::ScreenRectOf(ctrl);
  const int h = static_cast<int>(ctrl->editor.lineHeight);
  auto rowY = [&](int row) { return area.y + static_cast<int>(ctrl->editor.textAreaTop) + row * h + h / 2; };
  auto click = [&](int x, int y, const char* button, bool ctrlKey) {
    std::vector<std::string> argv{"xdotool", "mousemove", std::to_string(x), std::to_string(y)};
    if (ctrlKey) argv.insert(argv.end(), {"keydown", "ctrl"});
    argv.insert(argv.end(), {"click", button});
    if (ctrlKey) argv.insert(argv.end(), {"keyup", "ctrl"});
    qmtest::Run(argv);
    qmtest::Settle(150);
  };

  // The gutter: a plain click releases the extra carets through the view, Ctrl adds one.
  click(area.x + 5, rowY(3), "1", false);
  click(area.x + 5, rowY(6), "1", true);
  EXPECT_EQ(host.released, 1);
  EXPECT_EQ(host.added, 1);
  EXPECT_EQ(ctrl->carets.size(), 2u);
  EXPECT_FALSE(ctrl->HasCapture());  // the button went up where the control held the mouse
  EXPECT_FALSE(ctrl->MouseTimerRunning());
  EXPECT_FALSE(ctrl->mouseSelecting);
  // The folding column goes to the view's fold toggle and leaves the carets alone.
  const int foldX = area.x + static_cast<int>(ctrl->editor.gutterWidth - ctrl->editor.foldingWidth / 2);
  click(foldX, rowY(4), "1", false);
  ASSERT_EQ(host.foldClicks.size(), 1u);
  EXPECT_EQ(host.foldClicks[0].y, rowY(4) - area.y);  // in the control's coordinates
  EXPECT_EQ(ctrl->carets.size(), 2u);
  // A right click in the gutter reaches the view at the control's point.
  click(area.x + 5, rowY(2), "3", false);
  EXPECT_EQ(host.rightDowns, 1);
  ASSERT_EQ(host.rightPoints.size(), 1u);
  EXPECT_EQ(host.rightPoints[0], wxPoint(5, rowY(2) - area.y));

  // A bookmarked line under a gutter point, and none beside it.
  {
    qmLineTextAccess access(ctrl->lineData);
    ctrl->lineData.lines[5].bookmark = true;
  }
  EXPECT_EQ(ctrl->BookmarkClick(wxPoint(3, rowY(5) - area.y)), 5);
  EXPECT_EQ(ctrl->BookmarkClick(wxPoint(3, rowY(4) - area.y)), -1);
  EXPECT_EQ(ctrl->BookmarkClick(wxPoint(static_cast<int>(ctrl->editor.gutterWidth), rowY(5) - area.y)), -1);

  // The map: a press below the frame pages down and puts the caret on the middle row.
  {
    const wxRect frameRect = ctrl->GetDocMapLocation();
    ASSERT_FALSE(frameRect.IsEmpty());
    const long long before = ctrl->editor.firstVisibleLine;
    click(area.x + frameRect.x + frameRect.width / 2, area.y + frameRect.GetBottom() + 20, "1", false);
    EXPECT_EQ(ctrl->editor.firstVisibleLine, before + ctrl->editor.visibleRows);
    const long long middle = ctrl->LineFromPoint(ctrl->editor.textAreaTop + (ctrl->editor.textAreaHeight - 1) / 2, true);
    EXPECT_EQ(ctrl->carets[0].line, middle);
    EXPECT_FALSE(ctrl->HasCapture());
  }

  // The map's menu commands reach the view.
  wxCommandEvent zoom(wxEVT_MENU, qmDocMapZoomOut);
  ctrl->DocMapTextOverlay()->GetEventHandler()->ProcessEvent(zoom);
  EXPECT_EQ(host.commands, std::vector<int>{qmDocMapZoomOut});

  // Scroll bar events scroll the text: a page down, then the top.
  {
    const long long before = ctrl->editor.firstVisibleLine;
    wxScrollWinEvent page(wxEVT_SCROLLWIN_PAGEDOWN, 0, wxVERTICAL);
    ctrl->ProcessWindowEvent(page);
    EXPECT_EQ(ctrl->editor.firstVisibleLine, before + ctrl->editor.visibleRows);
    wxScrollWinEvent right(wxEVT_SCROLLWIN_LINEDOWN, 0, wxHORIZONTAL);
    ctrl->ProcessWindowEvent(right);
    EXPECT_EQ(ctrl->editor.hScroll, ctrl->editor.charWidth);
  }

  frame->Destroy();
  qmtest::Settle(50);
  EXPECT_EQ(host.deleted, std::vector<qmTextCtrl*>{ctrl});
  qmTextCtrl::mainWindow = nullptr;
}

// Rows of thousands of characters with a mark on every word are drawn about as fast as the same
// rows without marks: misspelled words, and find targets between tabs (the rows' columns counted
// with tab stops). Each underline stands where the row's text up to its word measures.
TEST(TextCtrlWindow, LongRowsOfManyMarksAreDrawnAsFastAsWithout) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "long rows", wxPoint(0, 0), wxSize(700, 900));
  auto* ctrl = new qmTextCtrl(frame);
  ctrl->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
  qmtest::ShowOnScreen(frame);
  const struct {
    const char* name;
    wchar_t gap;
    bool misspelled;
  } cases[] = {{"misspelled words", L' ', true}, {"find targets between tabs", L'\t', false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring text;
    std::vector<std::pair<long long, long long>> words;
    while (text.size() < 160000) {
      words.emplace_back(static_cast<long long>(text.size()), static_cast<long long>(text.size()) + 4);
      text += L"wrod";
      text += c.gap;
    }
    text += L"\n";
    ctrl->SetText(text.data(), static_cast<long long>(text.size()));
    double seconds[2] = {0, 0};
    for (int marked = 0; marked < 2; ++marked) {
      {
        qmLineTextAccess access(ctrl->lineData);
        ctrl->spellTargets.clear();
        ctrl->findTargets.clear();
        for (const auto& [a, b] : words) {
          if (!marked) break;
          if (c.misspelled)
            ctrl->spellTargets.push_back({a, b});
          else
            ctrl->findTargets.push_back({a, b});
        }
      }
      ctrl->ClearGlyphCache();
      const auto t0 = std::chrono::steady_clock::now();
      ctrl->RefreshWindows();
      ctrl->Update();
      seconds[marked] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    EXPECT_LT(seconds[1], 3 * seconds[0] + 0.2) << seconds[0] << " s unmarked, " << seconds[1] << " s marked";

    // Every row shown holds its marks. An underline runs from the width of the row's text before
    // its word to the width up to the word's end; a find target's background covers its word.
    qmLineTextAccess access(ctrl->lineData);
    const wxColour bg = korThemes::wxCol(ctrl->backgroundColour);
    int rowsSeen = 0;
    for (const mlLine& row : ctrl->editor.rows) {
      if (row.line < 0 || row.line + 1 >= static_cast<long long>(ctrl->lineData.lines.size())) continue;
      const long long start = ctrl->lineData.lines[static_cast<size_t>(row.line)].start;
      const long long next = ctrl->lineData.lines[static_cast<size_t>(row.line) + 1].start;
      std::vector<std::pair<long long, long long>> onRow;
      for (const auto& [a, b] : words)
        if (b > start && a < next) onRow.emplace_back(std::max(a, start) - start, std::min(b, next) - start);
      if (onRow.empty()) continue;  // the empty line after the text
      ++rowsSeen;
      const CachedLineData& cache = ctrl->lineData.Cache(static_cast<size_t>(row.line), false);
      ASSERT_TRUE(cache.glyphs);
      const qmAttributedText& painted = cache.glyphs->text;
      if (!c.misspelled) {
        size_t found = 0;
        for (const TextAttributeBackgroundColor& run : painted.backgrounds) {
          if (run.colour == bg) continue;
          ++found;
          const std::wstring marked = painted.text.substr(run.first, run.last - run.first + 1);
          EXPECT_EQ(marked.find_first_not_of(L"wrod"), std::wstring::npos)
              << "at " << run.first << ": \"" << std::string(marked.begin(), marked.end()) << "\"";
        }
        EXPECT_EQ(found, onRow.size());
        continue;
      }
      ASSERT_EQ(painted.misspellings.size(), onRow.size());
      const wchar_t* rowText = ctrl->lineData.text.data() + start;
      for (size_t k = 0; k < onRow.size(); k += 1 + k % 97) {
        SCOPED_TRACE(k);
        EXPECT_EQ(painted.misspellings[k].first, ctrl->editor.TextWidth(rowText, size_t(onRow[k].first), 0));
        EXPECT_EQ(painted.misspellings[k].second, ctrl->editor.TextWidth(rowText, size_t(onRow[k].second), 0));
      }
    }
    EXPECT_GT(rowsSeen, 20);
    qmtest::ScreenshotIfAsked();
  }
  frame->Destroy();
  qmtest::Settle(50);
}

// A misspelling's dotted underline runs under its word's glyphs as drawn: past a tab, which
// stands for the cells up to its stop, and past the indent of a wrapped continuation row, where
// a find target's background covers its word too.
TEST(TextCtrlWindow, MarksStandUnderTheirWordsPastTabsAndWrapIndents) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "underlines", wxPoint(0, 0), wxSize(700, 300));
  auto* ctrl = new qmTextCtrl(frame);
  ctrl->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
  ctrl->SetTabStops({4});
  // Line 1 wraps at column 30 and its continuation row, indented as the line, holds the word.
  const std::wstring text = L"\tbadwrod x\n    some words words words words badwrod x\nab\t\tbadwrod\n";
  ctrl->SetWordWrap(true, 1, 30);
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  {
    qmLineTextAccess access(ctrl->lineData);
    for (size_t at = text.find(L"badwrod"); at != std::wstring::npos; at = text.find(L"badwrod", at + 1))
      ctrl->spellTargets.push_back({static_cast<long long>(at), static_cast<long long>(at) + 7});
  }
  qmtest::ShowOnScreen(frame);
  ctrl->SetHorzScrollPos(0);  // every row from its first column
  ctrl->ClearGlyphCache();
  ctrl->RefreshWindows();
  ctrl->Update();
  qmtest::Settle(100);
  const int h = static_cast<int>(ctrl->editor.lineHeight);
  const int top = static_cast<int>(ctrl->editor.textAreaTop);
  const int left = static_cast<int>(ctrl->editor.textAreaLeft);
  const int origin = static_cast<int>(ctrl->editor.textAreaLeft - ctrl->editor.hScroll);
  const int cw = static_cast<int>(ctrl->editor.charWidth);
  const wxColour bg = korThemes::wxCol(ctrl->backgroundColour);
  qmtest::Shot shot(qmtest::ScreenRectOf(ctrl));
  ASSERT_TRUE(shot.ok());
  struct Seen {
    bool tabs;
    int32_t indent;
  };
  std::vector<Seen> seen;
  for (size_t r = 0; r < ctrl->editor.rows.size(); ++r) {
    const mlLine& row = ctrl->editor.rows[r];
    if (row.line < 0 || row.line + 1 >= static_cast<long long>(ctrl->lineData.lines.size())) continue;
    const CachedLineData& cache = ctrl->lineData.Cache(static_cast<size_t>(row.line), false);
    if (!cache.glyphs) continue;
    const qmAttributedText& painted = cache.glyphs->text;
    const size_t column = painted.text.find(L"badwrod");
    if (column == std::wstring::npos) continue;
    SCOPED_TRACE("row " + std::to_string(r));
    seen.push_back({row.tabsExpanded, painted.xOffset});
    // The word's cells as the glyph line places them: the row's origin, its indent, the text
    // before the word in the row's drawn form.
    const int start = origin + painted.xOffset + static_cast<int>(column) * cw;
    const int end = start + 7 * cw;
    const int y0 = top + static_cast<int>(r) * h;
    // Its first glyph's ink begins in the word's first cell.
    int ink = -1;
    for (int x = start - cw; x < start + cw && ink < 0; ++x)
      for (int y = y0; y < y0 + h - 2 && ink < 0; ++y)
        if (!shot.At(x, y).Near(bg, 60)) ink = x;
    EXPECT_GE(ink, start);
    EXPECT_LT(ink, start + cw / 2);
    // The red dots of the row's last pixel line span the same cells.
    int first = -1, last = -1;
    for (int x = left; x < shot.width(); ++x)
      if (shot.At(x, y0 + h - 1).Near(wxColour(220, 0, 0), 40)) {
        if (first < 0) first = x;
        last = x;
      }
    EXPECT_NEAR(first, start, 1);
    EXPECT_GE(last, end - 4);
    EXPECT_LE(last, end);
  }
  // The rows tried: tabs before the word, and a wrapped row with its indent.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].tabs && seen[0].indent == 0);
  EXPECT_TRUE(!seen[1].tabs && seen[1].indent > 0);
  EXPECT_TRUE(seen[2].tabs && seen[2].indent == 0);

  // The wrapped row's word found: its cells, not the indent's width before them, are filled.
  {
    qmLineTextAccess access(ctrl->lineData);
    const long long at = static_cast<long long>(text.find(L"badwrod x", 20));
    ctrl->findTargets.push_back({at, at + 7});
  }
  ctrl->ClearGlyphCache();
  ctrl->RefreshWindows();
  ctrl->Update();
  qmtest::Settle(100);
  qmtest::ScreenshotIfAsked();
  {
    qmtest::Shot found(qmtest::ScreenRectOf(ctrl));
    const int start = origin + seen[1].indent + 5 * cw;  // "words badwrod x"
    const int y0 = top + 2 * h;
    // Without a theme a find target is shown inverted: filled in the text colour.
    const wxColour fill = korThemes::wxCol(ctrl->textColour);
    auto filled = [&](int x0, int x1) {
      int n = 0;
      for (int y = y0 + 2; y < y0 + h - 2; ++y)
        for (int x = x0; x < x1; ++x) n += found.At(x, y).Near(fill, 8);
      return n;
    };
    const int cells = (h - 4) * cw;  // pixels of one cell's band
    EXPECT_GT(filled(start, start + 7 * cw), 7 * cells / 2);
    EXPECT_LT(filled(start - 4 * cw, start - 1), 4 * cells / 3) << "the glyphs of \"ords\", not a fill";
  }
  frame->Destroy();
  qmtest::Settle(50);
}

// While an input method composes text before the caret, the misspelling after the composition
// keeps its dotted underline under its own word's glyphs: composed on the marked background and
// underlined, in the text font's letters and in wider ones the text font lacks.
TEST(TextCtrlWindow, MarksAfterAComposedTextStandUnderTheirWords) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "composing", wxPoint(0, 0), wxSize(700, 300));
  auto* ctrl = new qmTextCtrl(frame);
  ctrl->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
  ctrl->SetTabStops({4});
  qmtest::ShowOnScreen(frame);
  const struct {
    const char* name;
    const wchar_t* composed;
    bool underlined;
  } cases[] = {{"on the marked background", L"xyz", false},
               {"underlined", L"xyz", true},
               {"wide letters underlined", L"\u65e5\u672c\u8a9e", true},
               {"wide letters on the marked background", L"\u65e5\u672c", false}};
  const std::wstring text = L"ab\tbadwrod lnie x\nsecond line\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ctrl->SetText(text.data(), static_cast<long long>(text.size()));
    {
      qmLineTextAccess access(ctrl->lineData);
      for (const wchar_t* word : {L"badwrod", L"lnie"}) {
        const long long at = static_cast<long long>(text.find(word));
        ctrl->spellTargets.push_back({at, at + static_cast<long long>(std::wcslen(word))});
      }
      qmCaret& caret = ctrl->carets[0];
      caret.pos = caret.anchor = caret.selStart = caret.selEnd = 2;  // after "ab"
    }
    ctrl->SetHorzScrollPos(0);
    ctrl->PlaceCarets();
    // The composition as the platform's input method hands it to the control.
    wxCommandEvent compose(wxEVT_INPUT_METHOD, ctrl->GetId());
    compose.SetEventObject(ctrl);
    compose.SetString(c.composed);
    compose.SetInt(c.underlined ? 1 : 0);
    ctrl->GetEventHandler()->ProcessEvent(compose);
    ASSERT_EQ(ctrl->markedText, c.composed);
    ctrl->ClearGlyphCache();
    ctrl->RefreshWindows();
    ctrl->Update();
    qmtest::Settle(100);
    qmtest::ScreenshotIfAsked();
    const int h = static_cast<int>(ctrl->editor.lineHeight);
    const int top = static_cast<int>(ctrl->editor.textAreaTop);
    const int left = static_cast<int>(ctrl->editor.textAreaLeft);
    const wxColour bg = korThemes::wxCol(ctrl->backgroundColour);
    const wxColour marked(250, 220, 67);
    qmtest::Shot shot(qmtest::ScreenRectOf(ctrl));
    ASSERT_TRUE(shot.ok());
    // The dotted runs of the row's last pixel line, from their first to their last red dot.
    std::vector<std::pair<int, int>> dotted;
    for (int x = left, gap = 0; x < shot.width(); ++x) {
      if (!shot.At(x, top + h - 1).Near(wxColour(220, 0, 0), 40)) {
        ++gap;
        continue;
      }
      if (dotted.empty() || gap > 4)
        dotted.emplace_back(x, x);
      else
        dotted.back().second = x;
      gap = 0;
    }
    // The ink of the row's words: runs of columns holding a glyph's pixels above the last line,
    // the composition's background and the caret bar not counted.
    std::vector<std::pair<int, int>> words;
    for (int x = left, gap = 0; x < shot.width(); ++x) {
      bool ink = false;
      for (int y = top + 1; y < top + h - 3 && !ink; ++y) {
        const qmtest::Pixel p = shot.At(x, y);
        ink = !p.Near(bg, 60) && !p.Near(marked, 30);
      }
      if (!ink) {
        ++gap;
        continue;
      }
      if (words.empty() || gap >= static_cast<int>(ctrl->editor.charWidth) / 2 + 2)
        words.emplace_back(x, x);
      else
        words.back().second = x;
      gap = 0;
    }
    // "ab" with the composition's glyphs, then "badwrod", "lnie" and "x".
    ASSERT_GE(words.size(), 4u);
    const std::pair<int, int> misspelled[2] = {words[words.size() - 3], words[words.size() - 2]};
    ASSERT_EQ(dotted.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k == 0 ? "badwrod" : "lnie");
      EXPECT_NEAR(dotted[k].first, misspelled[k].first, 2);
      EXPECT_NEAR(dotted[k].second, misspelled[k].second, static_cast<int>(ctrl->editor.charWidth) / 2 + 1);
    }
    // The input method ends the composition: its text goes.
    wxCommandEvent done(wxEVT_INPUT_METHOD, ctrl->GetId());
    ctrl->GetEventHandler()->ProcessEvent(done);
    EXPECT_TRUE(ctrl->markedText.empty());
  }
  frame->Destroy();
  qmtest::Settle(50);
}

// A control shown for the first time with word wrap on, at the window edge and at a column, is
// not scrolled sideways: every row's first glyph stands in the text area's first cell, right of
// the gutter, not under it.
TEST(TextCtrlWindow, AFreshWrappedControlShowsEachRowFromItsFirstCell) {
  for (long long mode : {0LL, 1LL}) {
    SCOPED_TRACE("wrap mode " + std::to_string(mode));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "wrapped", wxPoint(0, 0), wxSize(700, 300));
    auto* ctrl = new qmTextCtrl(frame);
    ctrl->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
    // One glyph, then blanks past the gutter's width: a row scrolled by the gutter shows no ink
    // in its first cell.
    const std::wstring text = L"M              end\nM              end\nM              end\n";
    ctrl->SetWordWrap(true, mode, 30);
    ctrl->SetText(text.data(), static_cast<long long>(text.size()));
    qmtest::ShowOnScreen(frame);
    ctrl->Update();
    qmtest::Settle(100);
    qmtest::ScreenshotIfAsked();
    EXPECT_EQ(ctrl->editor.hScroll, 0);
    const int h = static_cast<int>(ctrl->editor.lineHeight);
    const int top = static_cast<int>(ctrl->editor.textAreaTop);
    const int left = static_cast<int>(ctrl->editor.textAreaLeft);
    const int cw = static_cast<int>(ctrl->editor.charWidth);
    ASSERT_GT(left, 0);  // a gutter stands left of the text
    const wxColour bg = korThemes::wxCol(ctrl->backgroundColour);
    qmtest::Shot shot(qmtest::ScreenRectOf(ctrl));
    ASSERT_TRUE(shot.ok());
    // Rows 1 and 2: row 0's first cell holds the caret.
    for (int r = 1; r < 3; ++r) {
      SCOPED_TRACE("row " + std::to_string(r));
      int ink = -1;
      for (int x = left; x < left + 3 * cw && ink < 0; ++x)
        for (int y = top + r * h; y < top + (r + 1) * h - 2 && ink < 0; ++y)
          if (!shot.At(x, y).Near(bg, 60)) ink = x;
      EXPECT_GE(ink, left);
      EXPECT_LT(ink, left + cw);
    }
    frame->Destroy();
    qmtest::Settle(50);
  }
}

TEST(TextCtrlWindow, ActiveLineMisspellingsComposedTextAndHexRuler) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "marks", wxPoint(0, 0), wxSize(700, 300));
  using korThemes::ThemeLibrary;
  // A library this test makes goes at its end: a later test finds the library as without it.
  const bool madeLibrary = ThemeLibrary::GetPtr() == nullptr;
  if (madeLibrary) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  korThemes::Editor& colours = ThemeLibrary::Get()->GetCurrent()->editor;
  colours.activeLineEnabled = true;
  auto* ctrl = new qmTextCtrl(frame);
  ctrl->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
  const std::wstring text = L"first line\nsecond lnie here\nthird line\n";
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  {
    qmLineTextAccess access(ctrl->lineData);
    const long long second = ctrl->lineData.lines[1].start;
    ctrl->spellTargets.push_back({second + 7, second + 11});  // "lnie"
    qmCaret& c = ctrl->carets[0];
    c.pos = c.anchor = c.selStart = c.selEnd = static_cast<int>(ctrl->lineData.lines[2].start + 5);
  }
  ctrl->PlaceCarets();
  qmtest::ShowOnScreen(frame);
  ctrl->Update();
  qmtest::Settle(100);
  const wxRect area = qmtest::ScreenRectOf(ctrl);
  const int h = static_cast<int>(ctrl->editor.lineHeight);
  const int top = static_cast<int>(ctrl->editor.textAreaTop);
  const int left = static_cast<int>(ctrl->editor.textAreaLeft);
  const int cw = static_cast<int>(ctrl->editor.charWidth);
  auto count = [&](const qmtest::Shot& shot, int row, const wxColour& c, int x0, int x1, int tolerance) {
    int n = 0;
    for (int y = top + row * h; y < top + (row + 1) * h; ++y)
      for (int x = x0; x < x1; ++x) n += shot.At(x, y).Near(c, tolerance);
    return n;
  };
  {
    qmtest::Shot shot(area);
    // The caret's row is filled in the active line's colour across the text area; the others not.
    const wxColour fill = korThemes::wxCol(colours.activeLine.background);
    const int far = left + 40 * cw;
    EXPECT_GT(count(shot, 2, fill, far, far + 100, 0), 90 * h / 2);
    EXPECT_EQ(count(shot, 0, fill, far, far + 100, 0), 0);
    // The misspelled word is underlined in red dots on its row's last pixel line.
    int red = 0;
    const int y = top + 2 * h - 1;
    for (int x = left; x < left + 20 * cw; ++x) red += shot.At(x, y).Near(wxColour(220, 0, 0), 40);
    EXPECT_GE(red, 4 * cw / 2 - 2);
    EXPECT_LE(red, 4 * cw / 2 + 2);
  }
  // Text being composed before the caret stands on the marked background.
  ctrl->markedText = L"thi";
  {
    qmLineTextAccess access(ctrl->lineData);
    ctrl->carets[0].pos = static_cast<int>(ctrl->lineData.lines[0].start + 3);
    ctrl->carets[0].anchor = ctrl->carets[0].selStart = ctrl->carets[0].selEnd = ctrl->carets[0].pos;
  }
  ctrl->PlaceCarets();
  ctrl->ClearGlyphCache();
  ctrl->RefreshWindows();
  ctrl->Update();
  qmtest::Settle(100);
  {
    qmtest::Shot shot(area);
    const wxColour marked(250, 220, 67);
    EXPECT_GT(count(shot, 0, marked, left, left + 3 * cw, 0), 3 * cw * (h - 6) / 2);
    EXPECT_EQ(count(shot, 0, marked, left + 3 * cw + 2, left + 10 * cw, 0), 0);
    EXPECT_EQ(count(shot, 1, marked, left, left + 20 * cw, 0), 0);
  }
  ctrl->markedText.clear();
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  const wxRect frameArea = qmtest::ScreenRectOf(frame);
  if (GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), frameArea.x, frameArea.y,
                                                     frameArea.width, frameArea.height)) {
    gdk_pixbuf_save(pixbuf, (WindowTestBuildDir() + "/textctrl-marks.png").c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
  }

  // Hex mode: the ruler numbers the bytes in hexadecimal above their digits.
  const std::wstring row = L"00000000:  " + std::wstring(48, L'0') + L"  " + std::wstring(16, L'.') + L"\n";
  ctrl->hexMode = true;
  ctrl->SetText((row + row).data(), static_cast<long long>(2 * row.size()));
  ctrl->Update();
  qmtest::Settle(100);
  {
    qmtest::Shot shot(qmtest::ScreenRectOf(ctrl->RulerOverlay()));
    const wxColour fg = korThemes::wxCol(colours.lineNumbersAndRuler.foreground);
    const int foot = static_cast<int>(ctrl->editor.rulerHeight) - 3;
    const int gutter = static_cast<int>(ctrl->editor.gutterWidth) + 2;
    // Ticks between the two digits of bytes 0 and 15, none one column further.
    for (int byte : {0, 15}) {
      const int x = gutter + static_cast<int>(ctrl->editor.WidthFromCount(12 + 3 * byte, false, 0));
      EXPECT_TRUE(shot.At(x, foot).Near(fg, 40)) << byte;
      EXPECT_FALSE(shot.At(x + cw, foot).Near(fg, 40)) << byte;
    }
    // "f" above byte 15.
    const int x15 = gutter + static_cast<int>(ctrl->editor.WidthFromCount(12 + 45, false, 0));
    int ink = 0;
    for (int y = 0; y < foot - 2; ++y)
      for (int x = x15 - cw; x < x15 + cw; ++x) ink += shot.At(x, y).Near(fg, 60);
    EXPECT_GT(ink, 3);
  }
  if (GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), frameArea.x, frameArea.y,
                                                     frameArea.width, frameArea.height)) {
    gdk_pixbuf_save(pixbuf, (WindowTestBuildDir() + "/textctrl-hex.png").c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
  }
  frame->Destroy();
  qmtest::Settle(50);
  if (madeLibrary) ThemeLibrary::Done();
}

// The real pointer over the text shows the controls' shared I-beam; over the gutter the arrow.
TEST(TextCtrlWindow, PointerIsTheBeamOverTheTextAndTheArrowOverTheGutter) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "pointer", wxPoint(0, 0), wxSize(500, 300));
  auto* ctrl = new qmTextCtrl(frame);
  const std::wstring text = L"first line\nsecond line\nthird line\n";
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  qmtest::ShowOnScreen(frame);
  ASSERT_NE(qmTextCtrl::beamCursor, nullptr);
  ASSERT_TRUE(qmTextCtrl::beamCursor->IsOk());
  const wxRect area = qmtest::ScreenRectOf(ctrl);
  const int y = area.y + static_cast<int>(ctrl->editor.textAreaTop + ctrl->editor.lineHeight / 2);
  // The pointer shape the display shows: that of the window under the pointer.
  auto shapeAt = [&](long long x) {
    wxUIActionSimulator sim;
    sim.MouseMove(area.x + static_cast<int>(x), y);
    qmtest::Settle(150);
    wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition());
    return under ? under->GetCursor() : wxCursor();
  };
  const struct {
    const char* where;
    long long x;
    bool beam;
  } cases[] = {{"text", ctrl->editor.textAreaLeft + 20, true},
               {"gutter", ctrl->editor.textAreaLeft - 6, false},
               {"text again", ctrl->editor.textAreaLeft + 30, true}};
  for (const auto& c : cases) {
    const wxCursor shape = shapeAt(c.x);
    EXPECT_TRUE(shape.IsOk()) << c.where;
    EXPECT_EQ(shape.IsSameAs(*qmTextCtrl::beamCursor), c.beam) << c.where;
  }
  frame->Destroy();
  qmtest::Settle(50);
}

namespace {

// Whether a window's GTK window is made.
bool Made(wxWindow* w) { return gtk_widget_get_realized(static_cast<GtkWidget*>(w->GetHandle())) != 0; }

// A hidden page of `parent` whose window is not made, as a tab restored behind others: what is
// made in it has no window until the page is shown.
wxPanel* PageNotMade(wxWindow* parent, const wxPoint& at, const wxSize& size) {
  auto* page = new wxPanel(parent, wxID_ANY, at, size);
  page->Hide();
  gtk_widget_unrealize(static_cast<GtkWidget*>(page->GetHandle()));
  return page;
}

}  // namespace

// A control made in a window not yet on the display (a tab opened in a frozen notebook) keeps
// the scroll bar's numbers until its window is made, then shows the last ones as a control given
// every one of them at once does; once made, it takes them at once, toolkit corrections and all.
TEST(TextCtrlWindow, ScrollBarNumbersGivenBeforeTheWindowIsMadeShowWhenItIs) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bars", wxPoint(0, 0), wxSize(600, 400));
  frame->Show();
  qmtest::Settle(30);
  auto* direct = new qmTextCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(280, 300));
  auto* page = PageNotMade(frame, wxPoint(300, 0), wxSize(280, 300));
  auto* later = new qmTextCtrl(page, wxID_ANY, wxPoint(0, 0), wxSize(280, 300));
  auto numbers = [](wxWindow* w) {
    return std::vector<int>{w->GetScrollPos(wxVERTICAL), w->GetScrollThumb(wxVERTICAL), w->GetScrollRange(wxVERTICAL)};
  };
  ASSERT_TRUE(Made(direct));
  ASSERT_FALSE(Made(later));
  const std::vector<int> unset = numbers(later);
  // A file's opening (no size yet, then its page), the same again, scrolled, past the end
  // (corrected by the toolkit), and with no range or no thumb (corrected too).
  const std::vector<std::vector<int>> steps = {{0, 999, 1000}, {0, 8, 1000}, {0, 8, 1000}, {120, 30, 1000},
                                               {990, 30, 1000}, {0, 0, 0},     {5, 10, 0},   {40, 0, 1000},
                                               {300, 25, 1000}};
  for (const std::vector<int>& s : steps) {
    later->SetVScrollNumbers(s[0], s[1], s[2]);
    direct->SetScrollbar(wxVERTICAL, s[0], s[1], s[2], true);
    EXPECT_EQ(numbers(later), unset) << "the bar of a window not made is not set";
  }
  page->Show();
  qmtest::Settle(50);
  ASSERT_TRUE(Made(later));
  EXPECT_EQ(numbers(later), numbers(direct)) << "the last numbers show once the window is made";
  for (const std::vector<int>& s : steps) {
    later->SetVScrollNumbers(s[0], s[1], s[2]);
    direct->SetScrollbar(wxVERTICAL, s[0], s[1], s[2], true);
    EXPECT_EQ(numbers(later), numbers(direct)) << s[0] << " " << s[1] << " " << s[2];
  }
  frame->Destroy();
  qmtest::Settle(50);
}

// Caret steps give the bar the same numbers again and again: only numbers that change what it
// shows set it, and what it shows is always what a setting of every step would show, a thumb the
// toolkit pulls inside the range and a bar moved by hand included.
TEST(TextCtrlWindow, ScrollBarIsSetOnlyWhenItsNumbersChange) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bar sets", wxPoint(0, 0), wxSize(600, 400));
  frame->Show();
  qmtest::Settle(30);
  auto* ctrl = new qmTextCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(280, 300));
  auto* direct = new qmTextCtrl(frame, wxID_ANY, wxPoint(300, 0), wxSize(280, 300));
  ASSERT_TRUE(Made(ctrl));
  auto numbers = [](wxWindow* w) {
    return std::vector<int>{w->GetScrollPos(wxVERTICAL), w->GetScrollThumb(wxVERTICAL), w->GetScrollRange(wxVERTICAL)};
  };
  struct Step {
    std::vector<int> bar;
    unsigned sets;  // settings of the bar this step makes
  };
  const std::vector<Step> steps = {
      {{120, 30, 1000}, 1}, {{120, 30, 1000}, 0}, {{120, 30, 1000}, 0}, {{121, 30, 1000}, 1},
      {{121, 31, 1000}, 1}, {{121, 31, 900}, 1},  {{121, 31, 900}, 0},  {{1000, 30, 1000}, 1},
      {{1000, 30, 1000}, 0}, {{0, 999, 1000}, 1}, {{0, 999, 1000}, 0},
  };
  for (const Step& s : steps) {
    const unsigned before = ctrl->VScrollBarSets();
    ctrl->SetVScrollNumbers(s.bar[0], s.bar[1], s.bar[2]);
    direct->SetScrollbar(wxVERTICAL, s.bar[0], s.bar[1], s.bar[2], true);
    EXPECT_EQ(ctrl->VScrollBarSets() - before, s.sets) << s.bar[0] << " " << s.bar[1] << " " << s.bar[2];
    EXPECT_EQ(numbers(ctrl), numbers(direct)) << s.bar[0] << " " << s.bar[1] << " " << s.bar[2];
  }
  // The bar moved by other means than these numbers takes them again.
  ctrl->SetVScrollNumbers(300, 25, 1000);
  ctrl->SetScrollPos(wxVERTICAL, 500);
  const unsigned before = ctrl->VScrollBarSets();
  ctrl->SetVScrollNumbers(300, 25, 1000);
  EXPECT_EQ(ctrl->VScrollBarSets(), before + 1);
  EXPECT_EQ(numbers(ctrl), (std::vector<int>{300, 25, 1000}));
  frame->Destroy();
  qmtest::Settle(50);
}

// A burst of steps under a hold sets each bar once, with the last numbers, when the last hold
// ends; a control that paints meanwhile takes its numbers first, and one destroyed meanwhile is
// forgotten.
TEST(TextCtrlWindow, ScrollBarHeldThroughABurstIsSetOnceAtItsEnd) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bar holds", wxPoint(0, 0), wxSize(900, 400));
  frame->Show();
  qmtest::Settle(30);
  auto* ctrl = new qmTextCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(280, 300));
  auto* direct = new qmTextCtrl(frame, wxID_ANY, wxPoint(300, 0), wxSize(280, 300));
  auto* gone = new qmTextCtrl(frame, wxID_ANY, wxPoint(600, 0), wxSize(280, 300));
  qmtest::Settle(30);
  ASSERT_TRUE(Made(ctrl) && Made(gone));
  auto numbers = [](wxWindow* w) {
    return std::vector<int>{w->GetScrollPos(wxVERTICAL), w->GetScrollThumb(wxVERTICAL), w->GetScrollRange(wxVERTICAL)};
  };
  ctrl->SetVScrollNumbers(100, 30, 1000);
  const std::vector<int> before = numbers(ctrl);
  const unsigned sets = ctrl->VScrollBarSets();
  {
    const qmTextCtrl::ScrollBarHold burst;
    for (int step = 101; step <= 110; ++step) {
      const qmTextCtrl::ScrollBarHold nested;  // a request's own hold ends inside the burst
      ctrl->SetVScrollNumbers(step, 30, 1000);
      gone->SetVScrollNumbers(step, 30, 1000);
    }
    EXPECT_EQ(ctrl->VScrollBarSets(), sets) << "nothing set while held";
    EXPECT_EQ(numbers(ctrl), before);
    gone->Destroy();
  }
  direct->SetScrollbar(wxVERTICAL, 110, 30, 1000, true);
  EXPECT_EQ(ctrl->VScrollBarSets(), sets + 1) << "set once, at the burst's end";
  EXPECT_EQ(numbers(ctrl), numbers(direct));
  {
    const qmTextCtrl::ScrollBarHold burst;
    ctrl->SetVScrollNumbers(110, 30, 1000);
    EXPECT_EQ(ctrl->VScrollBarSets(), sets + 1);
    ctrl->SetVScrollNumbers(400, 30, 1000);
    ctrl->Refresh();
    qmtest::RunLoopUntil([&] { return ctrl->VScrollBarSets() == sets + 2; }, std::chrono::seconds(3));
    direct->SetScrollbar(wxVERTICAL, 400, 30, 1000, true);
    EXPECT_EQ(ctrl->VScrollBarSets(), sets + 2) << "a paint takes the held numbers";
    EXPECT_EQ(numbers(ctrl), numbers(direct));
  }
  EXPECT_EQ(ctrl->VScrollBarSets(), sets + 2) << "nothing left to set";
  // Without a hold every change sets the bar at once.
  ctrl->SetVScrollNumbers(401, 30, 1000);
  EXPECT_EQ(ctrl->VScrollBarSets(), sets + 3);
  frame->Destroy();
  qmtest::Settle(50);
}

TEST(TextCtrlWindow, ClientSizeOfAControlWhoseWindowIsNotMadeIsTheToolkits) {
  // The control's client size beside the toolkit's own answer for the same window.
  struct Sizes : qmTextCtrl {
    using qmTextCtrl::qmTextCtrl;
    wxSize Toolkits() const {
      int w = -1, h = -1;
      qmCtrl::DoGetClientSize(&w, &h);
      return {w, h};
    }
  };
  auto* frame = new wxFrame(nullptr, wxID_ANY, "client sizes", wxPoint(0, 0), wxSize(700, 560));
  frame->Show();
  qmtest::Settle(30);
  auto* page = PageNotMade(frame, wxPoint(0, 0), wxSize(650, 520));
  auto* direct = new Sizes(frame, wxID_ANY, wxPoint(0, 0), wxSize(280, 300));
  auto* later = new Sizes(page, wxID_ANY, wxPoint(0, 0), wxSize(280, 300));
  ASSERT_TRUE(Made(direct));
  ASSERT_FALSE(Made(later));
  const std::vector<wxSize> sizes = {{280, 300}, {600, 500}, {37, 13}, {1, 1}, {0, 0}, {640, 40}};
  auto check = [&](const char* state) {
    for (const wxSize& size : sizes) {
      for (Sizes* c : {direct, later}) c->SetSize(size);
      EXPECT_EQ(later->GetClientSize(), later->Toolkits()) << state << " " << size.x << "x" << size.y;
      EXPECT_EQ(direct->GetClientSize(), direct->Toolkits()) << state << " " << size.x << "x" << size.y;
    }
  };
  check("no bar numbers");
  // Numbers kept for the window to come leave the bar as it was.
  for (Sizes* c : {direct, later}) c->SetVScrollNumbers(120, 30, 1000);
  check("bar numbers kept");
  EXPECT_EQ(later->GetClientSize(), later->GetSize()) << "no bar takes room in a window not made";
  // A bar given its numbers through the toolkit takes its room before the window is made too.
  for (Sizes* c : {direct, later}) c->SetScrollbar(wxVERTICAL, 120, 30, 1000, true);
  check("bar set");
  EXPECT_LT(later->GetClientSize().x, later->GetSize().x) << "the bar takes room";
  for (Sizes* c : {direct, later}) c->SetScrollbar(wxVERTICAL, 0, 1000, 1000, true);
  check("bar set, all in view");
  page->Show();
  qmtest::Settle(50);
  ASSERT_TRUE(Made(later));
  check("window made");
  frame->Destroy();
  qmtest::Settle(50);
}

TEST(TextCtrlWindow, OverlaysOfAControlMadeBehindOthersComeWithItsWindowAsTheyWouldAtOnce) {
  // One control made in a shown frame, its twin in a page whose window is not made yet (a tab
  // restored behind others): the same text, font, ruler, map and size changes on both.
  const std::wstring text = ReadHeader("/usr/include/stdio.h");
  auto* frame = new wxFrame(nullptr, wxID_ANY, "overlays", wxPoint(0, 0), wxSize(1240, 520));
  frame->Show();
  qmtest::Settle(30);
  auto* page = PageNotMade(frame, wxPoint(620, 0), wxSize(600, 500));
  auto* direct = new qmTextCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(600, 500));
  auto* later = new qmTextCtrl(page, wxID_ANY, wxPoint(0, 0), wxSize(600, 500));
  auto* other = new wxPanel(frame, wxID_ANY, wxPoint(0, 500), wxSize(300, 20));
  auto* stillHidden = PageNotMade(frame, wxPoint(0, 0), wxSize(300, 200));
  auto* asked = new qmTextCtrl(stillHidden, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
  WholeFile whole;
  ASSERT_TRUE(Made(direct));
  ASSERT_FALSE(Made(later));
  EXPECT_EQ(direct->GetChildren().size(), 4u);
  for (qmTextCtrl* c : {direct, later}) {
    c->visibleSource = &whole;
    c->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
    c->SetText(text.data(), static_cast<long long>(text.size()));
    c->ShowDocMap(true);
    c->SetSize(wxSize(560, 470));
  }
  EXPECT_TRUE(later->GetChildren().empty()) << "a control whose window is not made has no overlays yet";
  // Overlays asked for before the window is made take the layout at once.
  ASSERT_NE(asked->GutterOverlay(false), nullptr);
  EXPECT_EQ(asked->GutterOverlay(false)->GetRect(), asked->GetGutterRect(false));
  EXPECT_EQ(asked->RulerOverlay()->IsShown(), asked->editor.rulerShown);
  EXPECT_FALSE(asked->DocMapTextOverlay()->IsShown()) << "the map is hidden";

  page->Show();
  qmtest::Settle(200);
  ASSERT_TRUE(Made(later));
  ASSERT_EQ(later->GetChildren().size(), 4u);
  auto overlays = [](qmTextCtrl* c) {
    return std::vector<qmTextCtrlOverlay*>{c->RulerOverlay(), c->GutterOverlay(false), c->GutterOverlay(true),
                                           c->DocMapTextOverlay()};
  };
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(overlays(later)[i]->GetRect(), overlays(direct)[i]->GetRect()) << i;
    EXPECT_EQ(overlays(later)[i]->IsShown(), overlays(direct)[i]->IsShown()) << i;
  }
  EXPECT_EQ(later->GetDocMapLocation(), direct->GetDocMapLocation());
  // The window shows the same pixels as its twin made at once: ruler, gutter, text and map.
  other->SetFocus();
  qmtest::Settle(50);
  direct->Update();
  later->Update();
  qmtest::Settle(50);
  qmtest::Shot a(qmtest::ScreenRectOf(direct));
  qmtest::Shot b(qmtest::ScreenRectOf(later));
  int differing = 0;
  for (int y = 0; y < direct->GetSize().y; ++y)
    for (int x = 0; x < direct->GetSize().x; ++x)
      if (!(a.At(x, y) == b.At(x, y))) ++differing;
  EXPECT_EQ(differing, 0);
  frame->Destroy();
  qmtest::Settle(50);
}

TEST(TextCtrlWindow, RowsPaintedFarDownGoWhenAShorterTextIsSet) {
  // The painter's forms of rows near the end of a header, then a text of five lines: none of
  // the records past the new table keeps a form of the old text, painted or marked.
  const std::wstring text = ReadHeader("/usr/include/stdio.h");
  ASSERT_FALSE(text.empty());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "painted", wxPoint(0, 0), wxSize(700, 400));
  auto* ctrl = new qmTextCtrl(frame);
  ctrl->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  qmtest::ShowOnScreen(frame);
  ASSERT_GT(ctrl->editor.visibleRows, 5);
  const long long far = ctrl->lineCount - ctrl->editor.visibleRows - 10;
  ASSERT_GT(far, 500);
  ctrl->ScrollToLine(far);
  ctrl->Refresh();
  ctrl->Update();
  qmtest::Settle(100);
  auto held = [&](size_t from) {
    qmLineTextAccess access(ctrl->lineData);
    std::vector<size_t> out;
    for (size_t k = from; k < ctrl->lineData.lines.size(); ++k)
      if (ctrl->lineData.lines[k].caches.Held()) out.push_back(k);
    return out;
  };
  const std::vector<size_t> painted = held(0);
  ASSERT_FALSE(painted.empty());
  EXPECT_GE(painted.back(), static_cast<size_t>(far)) << "the rows shown were painted";
  const std::wstring shorter = L"one\ntwo\nthree\nfour\nfive";
  ctrl->SetText(shorter.data(), static_cast<long long>(shorter.size()));
  ctrl->Refresh();
  ctrl->Update();
  qmtest::Settle(50);
  EXPECT_EQ(held(static_cast<size_t>(ctrl->lineCount) + 1), std::vector<size_t>{});
  frame->Destroy();
  qmtest::Settle(50);
}

// A control themed once as it is made looks as one themed a second time (the theme's whole
// application: window, scroll bar, text colours): its background, text colours, scroll bars
// and every pixel on screen, in the default theme and a light one, made before and after a
// theme change at run time, and after that change reaches the controls already made.
TEST(TextCtrlWindow, AControlThemedAsItIsMadeLooksAsOneThemedAgain) {
  using korThemes::ThemeLibrary;
  // A library this test makes goes at its end: a later test finds the library as without it.
  const bool madeLibrary = ThemeLibrary::GetPtr() == nullptr;
  if (madeLibrary) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  setenv("GTK_OVERLAY_SCROLLING", "0", 1);  // the bars always on screen, to be compared
  std::wstring text;
  for (int i = 1; i <= 400; ++i) text += L"line " + std::to_wstring(i) + L" of the text\n";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "themed", wxPoint(0, 0), wxSize(940, 360));
  qmtest::ShowOnScreen(frame);
  int slot = 0;
  // A control in the next place of the frame with a scroll bar to show; `again` gives it the
  // theme's whole application once more.
  auto make = [&](bool again) {
    auto* ctrl = new qmTextCtrl(frame, wxID_ANY, wxPoint(10 + 310 * (slot++ % 3), 10), wxSize(300, 300));
    if (again) ctrl->ApplyTheme();
    ctrl->SetScrollbar(wxVERTICAL, 120, 30, 400, true);
    return ctrl;
  };
  auto setText = [&](qmTextCtrl* ctrl) {
    ctrl->SetText(text.data(), static_cast<long long>(text.size()));
    ctrl->ScrollToLine(0);
  };
  struct Look {
    wxColour window;
    korThemes::Color background, text;
    bool barsThemed[2];
    std::vector<qmtest::Pixel> pixels;
  };
  auto look = [](qmTextCtrl* ctrl) {
    Look l{ctrl->GetBackgroundColour(), ctrl->backgroundColour, ctrl->textColour,
           {kor::IsScrollBarThemed(ctrl, wxVERTICAL), kor::IsScrollBarThemed(ctrl, wxHORIZONTAL)}, {}};
    const qmtest::Shot shot(qmtest::ScreenRectOf(ctrl));
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) l.pixels.push_back(shot.At(x, y));
    return l;
  };
  auto expectSame = [](const Look& a, const Look& b, const char* what) {
    EXPECT_EQ(a.window.GetAsString(wxC2S_HTML_SYNTAX), b.window.GetAsString(wxC2S_HTML_SYNTAX)) << what;
    EXPECT_TRUE(a.background == b.background && a.text == b.text) << what;
    EXPECT_EQ(a.barsThemed[0], b.barsThemed[0]) << what;
    EXPECT_EQ(a.barsThemed[1], b.barsThemed[1]) << what;
    ASSERT_EQ(a.pixels.size(), b.pixels.size()) << what;
    size_t different = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) different += !(a.pixels[i] == b.pixels[i]);
    EXPECT_EQ(different, 0u) << what;
  };
  Look previous;
  for (const char* name : {ThemeLibrary::MIDNIGHT, ThemeLibrary::MODERN_LIGHT}) {
    SCOPED_TRACE(name);
    ThemeLibrary::Get()->LoadDefaultThemes(name);
    const korThemes::Editor& colours = ThemeLibrary::Get()->GetCurrent()->editor;
    qmTextCtrl* once = make(false);
    qmTextCtrl* twice = make(true);
    qmtest::Settle(300);
    // As they are made, before they have text, and with it.
    Look a = look(once);
    auto html = [](const korThemes::Color& c) { return korThemes::wxCol(c).GetAsString(wxC2S_HTML_SYNTAX); };
    EXPECT_EQ(html(a.background), html(colours.plainText.background));
    EXPECT_EQ(html(a.text), html(colours.plainText.foreground));
    EXPECT_TRUE(a.barsThemed[0]) << "the vertical bar in the theme's colours";
    expectSame(a, look(twice), "made");
    setText(once);
    setText(twice);
    qmtest::Settle(300);
    a = look(once);
    expectSame(a, look(twice), "made, with text");
    if (!previous.pixels.empty()) {
      EXPECT_FALSE(previous.pixels == a.pixels) << "the themes look alike";
    }
    previous = a;
    if (name == ThemeLibrary::MODERN_LIGHT) break;
    // The theme changes while both are on screen: both take it as a control made in it.
    ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent(ThemeLibrary::MODERN_LIGHT));
    korThemes::ThemableControl::ApplyThemes();
    qmTextCtrl* fresh = make(false);
    setText(fresh);
    qmtest::Settle(300);
    const Look c = look(fresh);
    expectSame(look(once), c, "changed at run time, themed once when made");
    expectSame(look(twice), c, "changed at run time, themed twice when made");
    for (wxWindow* w : {static_cast<wxWindow*>(once), static_cast<wxWindow*>(twice), static_cast<wxWindow*>(fresh)})
      w->Destroy();
    ThemeLibrary::Get()->SetCurrent(ThemeLibrary::MIDNIGHT);
    korThemes::ThemableControl::ApplyThemes();
    slot = 0;
  }
  frame->Destroy();
  qmtest::Settle(50);
  ThemeLibrary::Get()->LoadDefaultThemes(ThemeLibrary::MIDNIGHT);
  unsetenv("GTK_OVERLAY_SCROLLING");
  if (madeLibrary) ThemeLibrary::Done();
}

namespace {

// The contrast of two colours as a reader sees it: the ratio of their relative luminances
// (each lifted by 0.05), from 1 (the same) to 21 (black on white).
double GutterContrast(int r1, int g1, int b1, int r2, int g2, int b2) {
  auto luminance = [](int r, int g, int b) {
    auto channel = [](int v) {
      const double c = v / 255.0;
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
  };
  const double a = luminance(r1, g1, b1) + 0.05, b = luminance(r2, g2, b2) + 0.05;
  return a > b ? a / b : b / a;
}

}  // namespace

// In every shipped theme, dark and light, a bookmarked line's number reads on its bookmark
// colour (the digits' pixels stand out from the cell's fill at least 3 to 1, as the numbers do
// on the gutter), and the bookmark mark of a gutter without numbers stands out from the gutter.
TEST(TextCtrlWindow, ABookmarkedLinesNumberReadsOnItsColourInEveryTheme) {
  using korThemes::ThemeLibrary;
  const bool madeLibrary = ThemeLibrary::GetPtr() == nullptr;
  if (madeLibrary) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  if (ThemeLibrary::Get()->begin() == ThemeLibrary::Get()->end()) ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  const ThemeLibrary::iterator previous = ThemeLibrary::Get()->GetCurrentIterator();
  std::wstring text;
  for (int i = 1; i <= 40; ++i) text += L"line " + std::to_wstring(i) + L"\n";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bookmarks", wxPoint(0, 0), wxSize(500, 400));
  qmtest::ShowOnScreen(frame);
  int themes = 0;
  for (ThemeLibrary::iterator it = ThemeLibrary::Get()->begin(); it != ThemeLibrary::Get()->end(); ++it) {
    if (!(*it)->IsBuiltIn()) continue;
    const std::string name = (*it)->name_;
    SCOPED_TRACE(name);
    ++themes;
    ThemeLibrary::Get()->SetCurrentIterator(it);
    const korThemes::Editor& colours = ThemeLibrary::Get()->GetCurrent()->editor;
    const wxColour bookmark = korThemes::wxCol(colours.bookmarks);
    const wxColour gutter = korThemes::wxCol(colours.lineNumbersAndRuler.background);
    for (bool numbers : {true, false}) {
      auto* ctrl = new qmTextCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(480, 360));
      ctrl->ApplyTheme();
      ctrl->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
      ctrl->SetText(text.data(), static_cast<long long>(text.size()));
      ctrl->ShowBookmarks(true, numbers, false);
      {
        qmLineTextAccess access(ctrl->lineData);
        ctrl->lineData.lines[7].bookmark = true;  // "8" on the eighth row
      }
      ctrl->ScrollToLine(0);
      ctrl->Refresh();
      ctrl->Update();
      qmtest::Settle(200);
      const qmtest::Shot shot(qmtest::ScreenRectOf(ctrl));
      ASSERT_TRUE(shot.ok());
      const int top = static_cast<int>(ctrl->editor.textAreaTop + 7 * ctrl->editor.lineHeight);
      const int width = static_cast<int>(ctrl->editor.gutterWidth - ctrl->editor.foldingWidth);
      // The fill's extent (the number's text box, or the mark), and inside it the digits: the
      // pixels that are not the fill.
      int fill = 0, left = width, right = -1, above = top + static_cast<int>(ctrl->editor.lineHeight), below = -1;
      for (int y = top; y < top + ctrl->editor.lineHeight; ++y)
        for (int x = 0; x < width; ++x)
          if (shot.At(x, y).Near(bookmark, 2)) {
            ++fill;
            left = std::min(left, x), right = std::max(right, x);
            above = std::min(above, y), below = std::max(below, y);
          }
      double most = 1;
      for (int y = above; y <= below; ++y)
        for (int x = left; x <= right; ++x) {
          const qmtest::Pixel p = shot.At(x, y);
          most = std::max(most, GutterContrast(p.r, p.g, p.b, bookmark.Red(), bookmark.Green(), bookmark.Blue()));
        }
      EXPECT_GT(fill, 20) << (numbers ? "the number's cell" : "the mark");
      if (numbers)
        EXPECT_GE(most, 3.0) << "the digits on the bookmark colour";
      else
        EXPECT_GE(GutterContrast(bookmark.Red(), bookmark.Green(), bookmark.Blue(), gutter.Red(), gutter.Green(),
                                 gutter.Blue()),
                  3.0)
            << "the mark on the gutter";
      if (numbers) {
        if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
          qmtest::Shell(std::string("import -window root -crop 200x260+0+0 '") + dir + "/bookmark-" + name + ".png'");
      }
      ctrl->Destroy();
      qmtest::Settle(50);
    }
  }
  EXPECT_GE(themes, 9);
  ThemeLibrary::Get()->SetCurrentIterator(previous);
  frame->Destroy();
  qmtest::Settle(50);
  if (madeLibrary) ThemeLibrary::Done();
}
