// Drags fed to the control as the view's mouse handlers feed them (press, moves, timer ticks,
// release), the wheel, the focus and the keys the control keeps or passes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TextCtrlLinesFakes.h"

using namespace textctrl_test;

namespace {

// Hooks that record the capture and the drag timer.
struct MouseHooks : FakeHooks {
  // The three mouse and timer states are only recorded here; no real capture or timer exists, so a
  // test has to feed the moves and ticks itself.
  void CaptureMouse() override { captured = true; }
  void ReleaseMouse() override { captured = false; }
  void StartMouseTimer(int ms) override {
    timerMs = ms;
    ++timerStarts;
  }
  void StopMouseTimer() override { timerMs = 0; }
  bool captured = false;
  // timerMs is 0 while the timer is stopped, otherwise the interval asked for. timerStarts is
  // never reset, so it shows a timer started more than once.
  int timerMs = 0, timerStarts = 0;
};

// The hooks are set before the text and the rows, so calls made during that set-up already reach
// the recorder. They point into the object itself, which therefore has to stay where it was built.
struct MouseCtrl : LinesCtrl {
  explicit MouseCtrl(const std::wstring& text, long long rows = 10) {
    hooks = &mouse;
    Set(text);
    Show(rows);
  }
  // The left half of character `column` on visible row `row`.
  qmPoint At(long long column, long long row) const {
    // Cells are 8 wide and 16 high. Column 3 on row 1 gives left + 26 and top + 24: two pixels
    // into the cell, so the point falls on the near side of the character, and halfway down the
    // row. Scrolling is not added in.
    return qmPoint{editor.textAreaLeft + column * 8 + 2, editor.textAreaTop + row * 16 + 8};
  }
  std::wstring Selected() const {
    const qmCaret& c = carets[0];
    // The end is exclusive, and building the string from two pointers requires selStart not to lie
    // past selEnd, after drags to the left as well.
    return std::wstring(lineData.text.data() + c.selStart, lineData.text.data() + c.selEnd);
  }
  // A double click as the toolkit reports it: press, release, press, double click; the view
  // selects the word between the second press and the double click.
  void DoubleClick(qmPoint p, long long wordStart, long long wordEnd) {
    LButtonDown(p);
    LButtonUp();
    LButtonDown(p);
    // The caller supplies the word's bounds, so finding the word is not exercised here. The
    // selection has to stand before the double click is reported. No release follows, which leaves
    // the button down for the drag to go on.
    SetSelect(wordStart, wordEnd, 0, false, true, false);
    LButtonDblClk();
  }
  MouseHooks mouse;
};

long long LineStart(const qmTextCtrlCore& ctrl, long long line) {
  return ctrl.lineData.lines[static_cast<size_t>(line)].start;
}

}  // namespace

TEST(MouseDrag, WordSelectionExtendsByWholeWordsBothWays) {
  // In "x foo_bar+1" the word foo_bar covers 2 to 9. Dragging to column 10 takes in the 1 and ends
  // at 11; dragging to column 0 moves the start to 0 and keeps the end at 9. In the last case
  // column 8 is inside beta, so the start goes back to 6, the beginning of that word.
  struct Case {
    const char* name;
    const wchar_t* text;
    long long clickColumn, wordStart, wordEnd, dragColumn;
    const wchar_t* selected;
  } cases[] = {
      {"right onto the 1", L"x foo_bar+1", 4, 2, 9, 10, L"foo_bar+1"},
      {"left onto the x", L"x foo_bar+1", 4, 2, 9, 0, L"x foo_bar"},
      {"first word of the segment, right", L"foo bar baz", 1, 0, 3, 9, L"foo bar baz"},
      {"back into the middle of a word", L"alpha beta gamma", 12, 11, 16, 8, L"beta gamma"},
  };
  for (const Case& t : cases) {
    MouseCtrl ctrl(t.text);
    ctrl.DoubleClick(ctrl.At(t.clickColumn, 0), t.wordStart, t.wordEnd);
    EXPECT_TRUE(ctrl.wordSelecting) << t.name;
    EXPECT_TRUE(ctrl.mouseSelecting) << t.name;
    ctrl.ProcessMouseMove(ctrl.At(t.dragColumn, 0));
    EXPECT_EQ(ctrl.Selected(), t.selected) << t.name;
    // The release ends the word mode and the capture but must leave the selection as the last move
    // made it.
    ctrl.LButtonUp();
    EXPECT_EQ(ctrl.Selected(), t.selected) << t.name;
    EXPECT_FALSE(ctrl.wordSelecting) << t.name;
    EXPECT_FALSE(ctrl.mouse.captured) << t.name;
  }
}

TEST(MouseDrag, PlainDragSelectsCharactersAndMovingBackKeepsTheAnchor) {
  MouseCtrl ctrl(L"abcdefgh\nijklmnop\n");
  ctrl.LButtonDown(ctrl.At(2, 0));
  EXPECT_TRUE(ctrl.mouse.captured);
  EXPECT_FALSE(ctrl.SelectionActive(0));
  // The second line starts at 9, after eight letters and the line end, so column 3 there is
  // position 12 and the selection runs from 2 to 12.
  ctrl.ProcessMouseMove(ctrl.At(3, 1));
  EXPECT_EQ(ctrl.Selected(), L"cdefgh\nijk");
  EXPECT_EQ(ctrl.carets[0].pos, 12);
  // Going to the other side of the anchor swaps the ends: the caret is at 0, the anchor stays at
  // 2, and what was selected to the right is dropped.
  ctrl.ProcessMouseMove(ctrl.At(0, 0));
  EXPECT_EQ(ctrl.Selected(), L"ab");
  EXPECT_EQ(ctrl.carets[0].anchor, 2);
  ctrl.LButtonUp();
  EXPECT_EQ(ctrl.Selected(), L"ab");
  // A move with no button held changes nothing.
  ctrl.ProcessMouseMove(ctrl.At(6, 1));
  EXPECT_EQ(ctrl.Selected(), L"ab");
}

TEST(MouseDrag, GutterDragSelectsWholeLinesWithTheAnchoredLine) {
  // The setting is static and shared by every control, so it is put back at the end for the tests
  // that run later.
  const bool saved = qmTextCtrlCore::cfgSelectLineMouseMargin;
  qmTextCtrlCore::cfgSelectLineMouseMargin = true;
  MouseCtrl ctrl(RowsNumbered(10));
  // An x of 1 lies in the gutter, while the y is borrowed from the middle of row 5.
  const qmPoint gutter5{1, ctrl.At(0, 5).y};
  ctrl.LButtonDown(gutter5);
  EXPECT_TRUE(ctrl.lineSelecting);
  EXPECT_EQ(ctrl.Selected(), L"line 5\n");
  struct Step {
    const char* name;
    long long row;
    long long first, last;  // selected lines, both included
  } steps[] = {
      {"up over two lines", 3, 3, 5},
      {"back onto the anchored line", 5, 5, 5},
      {"down over two lines", 7, 5, 7},
      {"down to the last line", 9, 5, 9},
      {"up again past the anchor", 4, 4, 5},
  };
  for (const Step& s : steps) {
    ctrl.ProcessMouseMove(qmPoint{1, ctrl.At(0, s.row).y});
    EXPECT_EQ(ctrl.carets[0].selStart, LineStart(ctrl, s.first)) << s.name;
    // The selection ends at the start of the line after the last one, so its line end is included.
    // For row 9 this reads entry 10 of the line table, which must exist.
    EXPECT_EQ(ctrl.carets[0].selEnd, LineStart(ctrl, s.last + 1)) << s.name;
  }
  // Into the text the drag goes on by characters.
  ctrl.ProcessMouseMove(ctrl.At(3, 7));
  EXPECT_FALSE(ctrl.lineSelecting);
  EXPECT_EQ(ctrl.carets[0].pos, LineStart(ctrl, 7) + 3);
  ctrl.LButtonUp();
  qmTextCtrlCore::cfgSelectLineMouseMargin = saved;
}

TEST(MouseDrag, PointerBelowTheTextScrollsFromTheThirdTick) {
  MouseCtrl ctrl(RowsNumbered(50), 5);
  ctrl.LButtonDown(ctrl.At(2, 1));
  EXPECT_TRUE(ctrl.mouseTimerRunning);
  // Five rows of 16 make the bottom edge, and the point lies 30 pixels below it.
  const qmPoint below{ctrl.editor.textAreaLeft + 10, ctrl.editor.textAreaTop + 5 * 16 + 30};
  // The move itself selects to the last row shown and starts the timer once the selection
  // is active.
  ctrl.ProcessMouseMove(below);
  EXPECT_EQ(ctrl.mouse.timerMs, 100);
  // The press and the move together start the timer just once.
  EXPECT_EQ(ctrl.mouse.timerStarts, 1);
  EXPECT_EQ(ctrl.editor.firstVisibleLine, 0);
  EXPECT_EQ(ctrl.carets[0].line, 4);
  const long long firstAfterTick[] = {0, 0, 1, 2, 3};
  for (int tick = 1; tick <= 5; ++tick) {
    ctrl.MouseTimerTick(below);
    EXPECT_EQ(ctrl.mouseTimerTicks, tick);
    EXPECT_EQ(ctrl.editor.firstVisibleLine, firstAfterTick[tick - 1]) << "tick " << tick;
    EXPECT_EQ(ctrl.carets[0].line, 4 + firstAfterTick[tick - 1]) << "tick " << tick;
  }
  EXPECT_EQ(ctrl.carets[0].selStart, LineStart(ctrl, 1) + 2);
  ctrl.LButtonUp();
  EXPECT_FALSE(ctrl.mouseTimerRunning);
  EXPECT_EQ(ctrl.mouse.timerMs, 0);
  // The count goes back to zero, so the wait before scrolling does not carry over from this drag.
  EXPECT_EQ(ctrl.mouseTimerTicks, 0);
  EXPECT_FALSE(ctrl.mouseSelecting);
  // A tick after the release does nothing.
  ctrl.MouseTimerTick(below);
  EXPECT_EQ(ctrl.editor.firstVisibleLine, 3);
}

TEST(MouseDrag, MiddleButtonPlacesTheCaretAndPastesNothing) {
  MouseCtrl ctrl(L"abc def\nghi");
  ctrl.SetSelect(0, 3, 0, false, true, false);
  // Cleared after the selection is made, so that the later check sees only what the middle button
  // does.
  ctrl.Modify(false);
  ctrl.MiddleButtonDown(ctrl.At(5, 0));
  ctrl.MiddleButtonUp(ctrl.At(5, 0));
  EXPECT_EQ(std::wstring(ctrl.lineData.text.data(), 11), L"abc def\nghi");
  EXPECT_EQ(ctrl.textLength, 11);
  EXPECT_FALSE(ctrl.IsModified());
  EXPECT_EQ(ctrl.carets[0].pos, 5);
  EXPECT_FALSE(ctrl.SelectionActive(0));
  EXPECT_FALSE(ctrl.mouse.captured);
  EXPECT_FALSE(ctrl.mouseTimerRunning);
  // No drag follows the middle button.
  ctrl.ProcessMouseMove(ctrl.At(1, 1));
  EXPECT_FALSE(ctrl.SelectionActive(0));
}

TEST(MouseDrag, TextDragMovesOnlyTheCaretAndEscapeEndsIt) {
  MouseCtrl ctrl(L"abcdefgh\nijklmnop");
  ctrl.SetSelect(1, 5, 0, false, true, false);
  ctrl.carets[0].goalX = static_cast<int>(ctrl.At(6, 0).x);
  const bool saved = qmTextCtrlCore::cfgNoDragDrop;
  qmTextCtrlCore::cfgNoDragDrop = false;
  // Column 2 lies inside the selection from 1 to 5, so with dragging allowed the press picks up
  // the text instead of starting a new selection.
  ctrl.LButtonDown(ctrl.At(2, 0));
  ASSERT_TRUE(ctrl.draggingText);
  ctrl.ProcessMouseMove(ctrl.At(3, 1));
  EXPECT_EQ(ctrl.Selected(), L"bcde");  // the selection stays while the caret shows the drop place
  EXPECT_EQ(ctrl.carets[0].line, 1);
  // The result tells whether the key is used up, not whether it had an effect: Escape ends the
  // drag and frees the mouse, yet returns false.
  EXPECT_FALSE(ctrl.KeyDown(27, false, false, 0));  // still passed on
  EXPECT_FALSE(ctrl.draggingText);
  EXPECT_FALSE(ctrl.mouse.captured);
  qmTextCtrlCore::cfgNoDragDrop = saved;
}

// The pointer: the I-beam over the text area only, the arrow over the gutter, above the text
// (ruler), past its right edge (document map) and while text is being dragged.
TEST(MousePointer, BeamOnlyOverTheTextAreaAndNotWhileDraggingText) {
  MouseCtrl ctrl(L"abcdefgh\nijklmnop");
  const auto& e = ctrl.editor;
  // Without a gutter the point one pixel left of the text would have a negative x and test nothing
  // useful.
  ASSERT_GT(e.textAreaLeft, 0);
  // The outside points sit right at the edges: one pixel before the left and top, and exactly at
  // left + width and top + height, which no longer belong to the area.
  const struct {
    const char* where;
    qmPoint point;
    bool beam;
  } cases[] = {
      {"text", ctrl.At(2, 1), true},
      {"gutter", {e.textAreaLeft - 1, e.textAreaTop + 8}, false},
      {"above the text", {e.textAreaLeft + 4, e.textAreaTop - 1}, false},
      {"right of the text", {e.textAreaLeft + e.textAreaWidth, e.textAreaTop + 8}, false},
      {"below the text", {e.textAreaLeft + 4, e.textAreaTop + e.textAreaHeight}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ctrl.BeamPointerAt(c.point), c.beam) << c.where;
  // Set by hand, and tried on the same point that showed the beam in the table.
  ctrl.draggingText = true;
  EXPECT_FALSE(ctrl.BeamPointerAt(ctrl.At(2, 1)));
  ctrl.draggingText = false;
}

TEST(MouseWheel, OnlyShiftScrollsSideways) {
  MouseCtrl ctrl(std::wstring(400, L'x') + L"\nshort");
  // The long line is 3,200 pixels wide and the scroll width 3,240, which leaves room for the
  // distances in the table.
  ctrl.editor.scrollWidth = 400 * 8 + 40;
  // The distance is whole notches times lines times the 8-pixel cell: 240 / 120 * 3 * 8 = 48,
  // while 60 makes no whole notch and moves nothing. A wheel turn with Shift counts as handled
  // even when the view stays put.
  struct Case {
    const char* name;
    bool vertical, shiftOnly, control;
    int rotation, lines;
    bool handled;
    long long hScroll;
  } cases[] = {
      {"plain wheel goes to the view", true, false, false, 120, 3, false, 0},
      {"shift, three lines a notch", true, true, false, 120, 3, true, 24},
      {"shift, two notches", true, true, false, 240, 3, true, 48},
      {"shift back", true, true, false, -120, 3, true, 0},
      {"control with shift does nothing", true, true, true, 120, 3, true, 0},
      {"no lines per action", true, true, false, 120, 0, true, 0},
      {"half a notch", true, true, false, 60, 3, true, 0},
      {"a page a notch: the text area less the gutter", true, true, false, 120, -1, true, -1},
  };
  for (const Case& t : cases) {
    ctrl.editor.hScroll = 0;
    // Scrolling back needs somewhere to come from: 24 less one notch of 24 ends at 0.
    if (t.rotation < 0) ctrl.editor.hScroll = 24;
    EXPECT_EQ(ctrl.MouseWheel(t.vertical, t.shiftOnly, t.control, t.rotation, 120, t.lines), t.handled) << t.name;
    const long long page = ctrl.editor.textAreaWidth - ctrl.editor.gutterWidth;
    // An expected -1 is a marker for the page width, which is known only once the control exists;
    // it is not an offset.
    EXPECT_EQ(ctrl.editor.hScroll, t.hScroll == -1 ? page : t.hScroll) << t.name;
  }
}

TEST(MouseFocus, LosingTheFocusRepaintsOnlyASelection) {
  MouseCtrl ctrl(L"abc def");
  for (bool selected : {true, false}) {
    ctrl.HandleSetFocus();
    EXPECT_TRUE(ctrl.hasFocus);
    ctrl.SetSelect(0, selected ? 3 : 0, 0, false, true, false);
    ctrl.shiftSelecting = ctrl.mouseSelecting = true;
    // Taking the focus and selecting may ask for repaints of their own, so the record is emptied
    // just before the focus is lost.
    ctrl.mouse.refreshed.clear();
    ctrl.HandleKillFocus();
    EXPECT_FALSE(ctrl.hasFocus);
    EXPECT_FALSE(ctrl.shiftSelecting);
    EXPECT_FALSE(ctrl.mouseSelecting);
    int whole = 0;
    // Only requests with a width of -1 are counted, so narrower repaints of the text do not fail
    // the test.
    for (const auto& r : ctrl.mouse.refreshed)
      if (r.target == qmRefreshTarget::EditText && r.rect.width == -1) ++whole;
    EXPECT_EQ(whole, selected ? 1 : 0) << selected;
  }
}

TEST(KeyDown, HandledKeysAndKeysLeftToTheNextHandler) {
  // The keys returned as not handled must also leave the text and caret alone. From position 3,
  // Backspace removes the c and steps back to 2, while Delete removes the d and stays.
  struct Case {
    const char* name;
    int key;
    bool shift;
    bool handled;
    const wchar_t* text;        // after the key, the caret at 3 before it
    int selStart, pos, selEnd;  // the caret after it
  } cases[] = {
      {"home", 313, false, false, L"abcdef\nghijkl", 3, 3, 3},
      {"end", 312, false, false, L"abcdef\nghijkl", 3, 3, 3},
      {"escape", 27, false, false, L"abcdef\nghijkl", 3, 3, 3},
      {"a letter", 'A', false, false, L"abcdef\nghijkl", 3, 3, 3},
      {"backspace", 8, false, true, L"abdef\nghijkl", 2, 2, 2},
      {"delete", 127, false, true, L"abcef\nghijkl", 3, 3, 3},
      {"shift", 306, true, true, L"abcdef\nghijkl", 3, 3, 3},
      {"left", 314, false, true, L"abcdef\nghijkl", 2, 2, 2},
      {"shift right", 316, true, true, L"abcdef\nghijkl", 3, 4, 4},
  };
  for (const Case& t : cases) {
    MouseCtrl ctrl(L"abcdef\nghijkl");
    long long at = 3;
    ctrl.GoToPos(at);
    ctrl.SetCaret(3, true, false, 0, -1, -1);
    EXPECT_EQ(ctrl.KeyDown(t.key, t.shift, false, 0), t.handled) << t.name;
    EXPECT_EQ(std::wstring(ctrl.lineData.text.data(), ctrl.textLength), t.text) << t.name;
    EXPECT_EQ(ctrl.shiftSelecting, t.shift) << t.name;
    const qmCaret& c = ctrl.carets[0];
    EXPECT_EQ(c.pos, t.pos) << t.name;
    // The two ends are compared in sorted order, so the check does not depend on which end the
    // caret is at.
    EXPECT_EQ(std::min(c.selStart, c.selEnd), t.selStart) << t.name;
    EXPECT_EQ(std::max(c.selStart, c.selEnd), t.selEnd) << t.name;
  }
  // Backspace at the start of the text deletes nothing; with a selection it deletes that.
  MouseCtrl ctrl(L"abcdef");
  // The key counts as handled even with nothing to delete, so it is not passed on.
  EXPECT_TRUE(ctrl.KeyDown(8, false, false, 0));
  EXPECT_EQ(ctrl.textLength, 6);
  ctrl.SetSelect(1, 4, 0, false, true, false);
  EXPECT_TRUE(ctrl.KeyDown(8, false, false, 0));
  EXPECT_EQ(std::wstring(ctrl.lineData.text.data(), ctrl.textLength), L"aef");
}

TEST(KeyDown, KeypadKeysAndVirtualKeys) {
  // The last three pairs map to themselves: codes without a translation come back unchanged.
  const int keypad[][2] = {{370, 13},  {376, 314}, {377, 315}, {378, 316}, {379, 317}, {380, 366},
                           {381, 367}, {384, 322}, {385, 127}, {375, 375}, {382, 382}, {65, 65}};
  for (const auto& k : keypad) EXPECT_EQ(qmTextCtrlCore::Numpad2Key(k[0]), k[1]) << k[0];
  // 370 and 385 count as virtual keys just as their translations 13 and 127 do, but 375, which has
  // no translation, is in the other list.
  const int virtualKeys[] = {8,   9,   13,  27,  127, 306, 307, 308, 310, 312,   313,   314, 315,
                             316, 317, 322, 340, 345, 351, 366, 367, 383, 31350, 31352, 370, 385};
  for (int k : virtualKeys) EXPECT_TRUE(qmTextCtrlCore::IsVKey(k, false)) << k;
  // Several of these are direct neighbours of virtual keys, such as 339 before 340 and 31351
  // between 31350 and 31352, so a check by one wide range would fail.
  const int characterKeys[] = {32, 65, 'z', 309, 311, 339, 352, 365, 368, 31351, 375};
  for (int k : characterKeys) EXPECT_FALSE(qmTextCtrlCore::IsVKey(k, false)) << k;
}

TEST(TextLock, TakenTwiceOnOneThread) {
  MouseCtrl ctrl(L"x foo_bar+1");
  // Both holds last to the end of the test, so a lock that one thread cannot take again would hang
  // here or in the drag below.
  qmLineTextAccess outer(ctrl.lineData);
  qmLineTextAccess inner(ctrl.lineData);
  // The drag step takes the lock again under both holds.
  ctrl.DoubleClick(ctrl.At(4, 0), 2, 9);
  ctrl.ProcessMouseMove(ctrl.At(10, 0));
  EXPECT_EQ(ctrl.Selected(), L"foo_bar+1");
}
