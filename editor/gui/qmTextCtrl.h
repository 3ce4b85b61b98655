// The text control's window: a themed control over the control's core that measures in its
// own fonts and paints the rows of the editing area from their paint records, drawing a row
// from its cached glyph line while its text is unchanged.
#pragma once
#include <wx/timer.h>

#include <vector>

#include "LCIVisibleRange.h"
#include "korControl.h"
#include "qmPaintStruct.h"
#include "qmPaneFonts.h"
#include "qmTextCtrlCore.h"

// The themed base of the editor's panes (theme context 1: the editor's text panes).
class LCIDocument;
class wxMenu;

class qmCtrl : public korThemes::korControl {
 public:
  qmCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
};

class qmTextCtrl : public qmCtrl, public qmTextCtrlCore {
 public:
  explicit qmTextCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize);
  ~qmTextCtrl() override;

  // The editing font and the row spacing ("DisplayLineSpacing"); the rows are laid out anew.
  void SetTextFont(const wxFont& font, int lineSpacing);
  // Replaces the text and shows it from its first line.
  void SetText(const wchar_t* text, long long length);
  // Shows display lines from `line` on.
  void ScrollToLine(long long line);

  // Takes the text colours of the current theme and lays the rows out again in them.
  void ApplyTheme() override;

  // The vertical scroll in visible lines: the first visible line's index among them, and the
  // largest first line (visible lines less the rows shown).
  long long ScrollPosition() const;
  long long ScrollRange() const;
  void SetScrollPosition(long long position);
  // Selects display line `line` with the primary caret.
  void SelectDisplayLine(long long line);
  // Shows or hides the document map at the right edge; nothing when it already is.
  void ShowDocMap(bool show);
  // Both drawing areas take the font (the row spacing stays); false for a font that is not
  // valid. Column mode needs a font whose characters are all one width.
  bool SetFont(const wxFont& font) override;
  // The frame of the editing area's rows inside the document map; empty when there is none.
  wxRect GetDocMapLocation() const;
  // The document map's context menu in the state the settings give.
  static wxMenu* CreateDocMapMenu(int fontSize, bool repositionCaret, bool showActiveLine, bool showBookmarks,
                                  bool showFolding);
  int docMapWidth = 120;

  // Places every caret on the screen after the text, its layout or the scroll changed.
  void PlaceCarets();
  // Fills each caret that blinks when `on`; whether any caret takes part in blinking.
  bool DrawCaret(wxDC& dc, bool on);
  // Carets drawn by the last paint, and whether the blink timer runs.
  int CaretsDrawn() const { return caretsDrawn_; }
  bool CaretTimerRunning() const { return caretTimer_.IsRunning(); }

  const qmPaneFonts& EditorFonts() const { return editorFonts_; }
  // The document's line change indicator the gutter shows; null without a document.
  LCIDocument* lciDocument = nullptr;  // not owned

  // Glyph lines shaped since the control was made (a row drawn from its cache shapes none).
  long long ShapedRows() const { return shapedRows_; }

 private:
  class Hooks;
  void LayoutRows();
  void OnPaint(wxPaintEvent& event);
  // Lays out and paints the rows of one drawing area.
  void PaintArea(wxDC& dc, ScreenPart& part, const qmPaneFonts& fonts);
  void DoPaintDocMapLocation(wxDC& dc);
  // Replays row `r` of the editing area with its selections, find targets, brace highlights
  // and caret bars in their theme colours.
  void RebuildRow(PaintStruct& ps, const mlLine& row, int& findIndex);
  // Column numbers and ticks above the text, with the primary caret's column marked.
  void DoPaintRuler(wxDC& dc);
  // Line numbers and bookmarks of the editing area's rows, left of the text.
  void DoPaintGutter(wxDC& dc);
  // A fold box at the folding column: a minus for an open block, a plus for a folded one.
  static void DrawFoldBox(wxDC& dc, int foldX, int y, int width, bool collapsed, const wxColour& fill,
                          const wxColour& outline);
  void OnSize(wxSizeEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  // A click in the gutter selects the display line beside it; with Ctrl it adds a caret that
  // selects it, keeping the carets there were.
  void OnLeftDown(wxMouseEvent& event);
  // The document map: a press in the frame starts dragging it, elsewhere pages toward the
  // press; the drag scrolls the editing area in proportion; a right click shows the menu.
  void OnLeftDownDocMap(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void EndDrag();
  void OnKillFocus(wxFocusEvent& event);
  void OnCaretTimer(wxTimerEvent& event);
  // Every caret's colour for the coming paint.
  void CaptureCaret();

  qmPaneFonts editorFonts_;
  qmPaneFonts mapFonts_;
  int lineSpacing_ = 0;
  long long shapedRows_ = 0;
  Hooks* windowHooks_;
  wxTimer caretTimer_;
  LCIVisibleRange lciRange_;
  struct MapDrag {
    bool active = false;
    int startY = 0;
    wxRect frame;
    long long startPosition = 0;
  } mapDrag_;
  int caretsDrawn_ = 0;
};
