// The text control's window: a themed control over the control's core that measures in its
// own fonts and paints the rows of the editing area from their paint records, drawing a row
// from its cached glyph line while its text is unchanged.
#pragma once
#include <array>
#include <functional>
#include <wx/arrstr.h>
#include <wx/timer.h>

#include <string>
#include <vector>

#include "EncodingLookup.h"
#include "LCIVisibleRange.h"
#include "PlainTable.h"
#include "korControl.h"
#include "qmPaintStruct.h"
#include "qmPaneFonts.h"
#include "qmTextCtrlCore.h"

class LCIDocument;
class UserCB;
class korImageList;
struct MenuStruct;
class wxMenu;
class wxListBox;
class wxDataObject;
class qmTextCtrl;
class qmTextCtrlOverlay;

// What a text control asks of the view that owns it.
class qmTextCtrlView {
 public:
  virtual ~qmTextCtrlView() = default;
  // Adds a caret as a copy of the primary one (its place and line given, or -1 for the
  // primary caret's); false when none was added.
  virtual bool AddCaret(long long pos, long long line, bool keyboard) = 0;
  // Drops every caret but the primary one.
  virtual void ReleaseAllCarets() = 0;
  // A click in the folding column at a point of the control: opens or closes the fold there.
  virtual void OnLeftDownGutter(const wxPoint& point) = 0;
  // Right button in the gutter or the text, the point in the control's coordinates.
  virtual void OnRButtonDown(wxMouseEvent& event) = 0;
  virtual void OnRButtonUp(wxMouseEvent& event) = 0;
  // The document map's menu commands (qmDocMapCommand).
  virtual void OnDocMapCommand(int id) = 0;
  // Keys pressed while an overlay had the focus.
  virtual void OnKeyDown(wxKeyEvent& event) = 0;
  virtual void OnKeyUp(wxKeyEvent& event) = 0;
  virtual void OnChar(wxKeyEvent& event) = 0;
  // The control is about to paint its text: what the text's marks need comes in now.
  virtual void TextAboutToPaint() {}
};

// What a text control asks of the main window.
class qmTextCtrlMainWindow {
 public:
  virtual ~qmTextCtrlMainWindow() = default;
  // Returns once the code-folding thread no longer uses the control.
  virtual void NotifyTextControlDeletion(qmTextCtrl* ctrl) = 0;
  // The clipboard copies and pastes use: 0 the system clipboard, 1 to 9 a user clipboard,
  // and the user clipboard of an index (null when there is none).
  virtual int GetActiveClipboard() const { return 0; }
  virtual UserCB* GetUserClipboard(int /*index*/) { return nullptr; }
  // The root of the editor's context-menu configuration (null: none), and the popup menu the
  // menu configuration opens at when customised from a context menu.
  virtual const MenuStruct* GetViewPopupMenu() { return nullptr; }
  virtual void SetPopupMenuToSelect(const wxString& /*name*/) {}
};

// The document map's menu commands.
enum qmDocMapCommand {
  qmDocMapZoomIn = 20517,
  qmDocMapZoomOut = 20518,
  qmDocMapClose = 20519,
  qmDocMapShowActiveLine = 20520,
  qmDocMapShowBookmarks = 20521,
  qmDocMapShowFolding = 20522,
  qmDocMapRepositionCaret = 20523,
};

// The themed base of the editor's panes (theme context 1: the editor's text panes).

class qmCtrl : public korThemes::korControl {
 public:
  qmCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
};

class qmTextCtrl : public qmCtrl, public qmTextCtrlCore {
 public:
  // The control takes its first metrics from `firstFont`, the font it is about to be given;
  // without one, from the 10-point monospace font.
  explicit qmTextCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, const wxFont& firstFont = wxNullFont);
  ~qmTextCtrl() override;

  // The editing font and the row spacing ("DisplayLineSpacing"); the rows are laid out anew.
  void SetTextFont(const wxFont& font, int lineSpacing);
  // Replaces the text, keeping the first visible line where the new text has it.
  void SetText(const wchar_t* text, long long length);
  // SetText of the text written into the control's room (see qmTextCtrlCore::SetTextInRoom).
  void SetTextInRoom(long long length, bool ascii);
  // Shows display lines from `line` on.
  void ScrollToLine(long long line);
  // The scroll request (qmScrollType) of a scroll-bar event.
  static int ScrollTypeOf(const wxScrollWinEvent& event);
  // The view that owns the control, and the main window; null without one (not owned).
  qmTextCtrlView* view = nullptr;
  static qmTextCtrlMainWindow* mainWindow;
  // The document's ascending foldable lines (null: none), which mark the fold column.
  std::function<const qmFoldableLines*()> foldableLinesSource;
  // The I-beam pointer shape of every control (made by the first one).
  static wxCursor* beamCursor;
  // Sets the pointer for a client point: the I-beam in the text area, the arrow elsewhere and
  // while text is dragged.
  bool CheckCursorPos(const wxPoint& point);

  // The overlays' places in the client area; empty for the map's parts while it is hidden.
  wxRect GetRulerRect(bool forDocMap) const;
  wxRect GetGutterRect(bool forDocMap) const;
  wxRect GetDocMapRect() const;
  // Shows, hides, moves and sizes the overlays after a change of size, map, ruler or gutter.
  void NotifyClientSizeChanged();
  // The overlays are made with the control's window (a tab restored behind others has none until
  // it is first shown), or when asked for before; then they take the latest layout.
  void MakeOverlays();
  qmTextCtrlOverlay* RulerOverlay() {
    MakeOverlays();
    return rulerOverlay_;
  }
  qmTextCtrlOverlay* GutterOverlay(bool forDocMap) {
    MakeOverlays();
    return forDocMap ? docMapGutterOverlay_ : gutterOverlay_;
  }
  qmTextCtrlOverlay* DocMapTextOverlay() {
    MakeOverlays();
    return docMapTextOverlay_;
  }

  // Painting of the overlays.
  void DoPaintGutter(wxDC& dc, qmTextCtrlOverlay& overlay);
  void DoPaintRuler(wxDC& dc, qmTextCtrlOverlay& overlay);
  void DoPaintDocMapLocation(wxDC& dc, qmTextCtrlOverlay& overlay, bool inGutter);
  void PaintDocMapText(wxDC& dc);
  // The frame of the editing area's rows inside a document-map overlay; empty when none.
  wxRect GetDocMapLocation(qmTextCtrlOverlay& overlay) const;

  // The mouse handlers the view calls with the control's events (the steps are the core's);
  // the file line of a bookmarked line under a point of the control, or -1.
  void OnLButtonDown(wxMouseEvent& event);
  void OnLButtonUp(wxMouseEvent& event);
  void OnLButtonDblClk(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnMiddleButtonDown(wxMouseEvent& event);
  void OnMiddleButtonUp(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  // The context menu: the configured items, a separator and "Customize Menu..." (20495).
  void OnRButtonUp(wxMouseEvent& event);
  wxMenu* CreateContextMenu();
  // Fills `menu` from the node's children in order (submenus, commands with their images,
  // separators); the active clipboard's item is checked.
  static wxMenu* CreateMenuItems(const MenuStruct* node, wxMenu* menu, korImageList* images,
                                 korImageList* disabledImages);
  long long BookmarkClick(const wxPoint& p) const;
  bool MouseTimerRunning() const { return mouseTimer_.IsRunning(); }
  // Repaints the text and every overlay.
  void RefreshWindows();

  // Input-method text being composed before the primary caret, and how it is shown (0 on a
  // marked background, else in that styled font).
  std::wstring markedText;
  int markedStyle = 0;

  // ---- Clipboard: text, and raw bytes under the private format "qmraw" (the bytes alone).
  // The active user clipboard takes the place of the system clipboard, unless the primary
  // selection is used. Stores are true when the data was stored; reads give the number of
  // characters (a zero after them) or bytes (four zero bytes after them), 0 with an empty
  // output when nothing usable is there.
  bool SetClipboardData(const wchar_t* text, long long length, bool append);
  // The same for well-formed UTF-8 text, which holds no stand-ins.
  bool SetClipboardUtf8(const char* text, long long length, bool append);
  // The same with the text's bytes handed over whole, replacing what the clipboard holds: the
  // system clipboard keeps them as they lie.
  bool SetClipboardUtf8(qmPlainTable<char>&& text);
  bool SetClipboardData(wxString& text, bool append);
  bool SetClipboardData(const char* bytes, long long length, bool append);
  long long GetClipboardData(std::vector<wchar_t>& out);
  long long GetClipboardData(wxString& out);
  long long GetClipboardData(std::vector<char>& out);
  // Mode 0 cut, 1 copy, 3 cut and append, 4 copy and append of a caret's selection.
  bool CutCopy(unsigned mode, int caret, bool append);
  bool Copy(int caret) { return CutCopy(1, caret, false); }
  bool Cut(int caret) { return CutCopy(0, caret, false); }
  bool CopyAppend(int caret) { return CutCopy(4, caret, true); }
  bool CutAppend(int caret) { return CutCopy(3, caret, true); }
  bool Paste(int caret);
  // Exchanges caret 0's selection with the clipboard's text.
  bool PasteCopy();
  void ClearPrimarySelection() {}
  // Command forms; the control binds none of them, so menu commands pass on to the view.
  void OnCopy(wxCommandEvent& event);
  void OnCut(wxCommandEvent& event);
  void OnCopyAppend(wxCommandEvent& event);
  void OnCutAppend(wxCommandEvent& event);
  void OnPaste(wxCommandEvent& event);
  void OnPasteCopy(wxCommandEvent& event);
  // Copies and pastes go through the primary selection while set.
  bool primarySelection = false;
  // The pane's encoding: raw bytes become text and text bytes with it.
  qmFileEncoding fileEncoding = qmENCODING_UTF8;

  // Themes the window and its scroll bar, then takes the text colours of the current theme and
  // lays the rows out again in them.
  void ApplyTheme() override;

  // The vertical scroll in visible lines: the first visible line's index among them, and the
  // largest first line (visible lines less the rows shown).
  long long ScrollPosition() const;
  long long ScrollRange() const;
  void SetScrollPosition(long long position);
  // Sets the vertical scroll bar (as SetScrollbar does). A control whose window is not made yet
  // (a tab not shown since it was opened) takes the last numbers when it is: the toolkit works
  // out a bar's style at its first setting, which a reopened session's unseen tabs need not pay.
  void SetVScrollNumbers(int position, int thumb, int range);
  // How many times SetVScrollNumbers has set the bar of the made window.
  unsigned VScrollBarSets() const { return barSets_; }
  // While a hold lives (a burst of macro requests, each stepping the caret), the bars of the made
  // windows keep the numbers they are given and take the last of them once, when the last hold
  // ends or before their control paints: each setting lays out and repaints the bar.
  class ScrollBarHold {
   public:
    ScrollBarHold();
    ~ScrollBarHold();
    ScrollBarHold(const ScrollBarHold&) = delete;
    ScrollBarHold& operator=(const ScrollBarHold&) = delete;
  };
  // Selects display line `line` with the primary caret.
  void SelectDisplayLine(long long line);
  // Shows or hides the document map at the right edge; nothing when it already is.
  void ShowDocMap(bool show);
  // The document map's font size (3, 6 or 9) and whether it marks the caret line, bookmarked
  // lines and the folding column; each repaints the map.
  void SetDocMapFontSize(int size);
  void SetDocMapShowActiveLine(bool show);
  void SetDocMapShowBookmarks(bool show);
  void SetDocMapShowCodeFolding(bool show);
  // Both drawing areas take the font (the row spacing stays); false for a font that is not
  // valid. Column mode needs a font whose characters are all one width.
  bool SetFont(const wxFont& font) override;
  // The frame of the editing area's rows across the whole document map, in the control's
  // coordinates; empty when there is none.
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

  // ---- the auto-complete list (qmTextCtrlAutoComplete.cpp): a 300 x 100 list below or above
  // the main caret; a pick sends qmEVT_AUTOCOMPLETE with the entry ----
  bool AutoCompletePopup(const wxArrayString& words, const wxString& prefix);
  bool UpdateAutoCompleteSelection(const wxString& typed);
  bool KillAutoComplete();
  wxString GetAutoCompleteSelection() const;
  bool IsAutoCompleteActive() const;
  wxListBox* AutoCompleteList() const { return autoCompleteList_; }

 private:
  wxListBox* autoCompleteList_ = nullptr;
  void OnAutoCompleteCharHook(wxKeyEvent& event);
  void OnAutoCompleteKeyDown(wxKeyEvent& event);
  void OnAutoCompleteChar(wxKeyEvent& event);
  void OnAutoCompleteDblClk(wxCommandEvent& event);
  void OnAutoCompleteKillFocus(wxFocusEvent& event);
  void AutoCompletePick();

 private:
  // Stores UTF-8 text in the active user clipboard, or on the system clipboard: appended to its
  // text, or as the data object `bytesObject` makes of the bytes.
  bool StoreClipboardUtf8(const char* text, size_t n, bool append, const std::function<wxDataObject*()>& bytesObject);

 private:
  // Numbers for the vertical bar kept until the window is made: position, thumb, range.
  bool barPending_ = false;
  int barNumbers_[3] = {0, 0, 0};
  // The numbers last set on the made window's bar and what the bar showed for them.
  std::array<int, 3> barAsked_ = {-1, -1, -1}, barShown_ = {-1, -1, -1};
  unsigned barSets_ = 0;
  std::array<int, 3> ShownVScrollNumbers() const;
  // Sets the made window's bar unless it already shows what the numbers make of it.
  void SetMadeVScrollNumbers(const std::array<int, 3>& asked);
  // Numbers kept by a hold, and the controls holding some.
  bool barHeld_ = false;
  std::array<int, 3> barHeldNumbers_ = {0, 0, 0};
  void TakeHeldVScrollNumbers();
  static int barHolds_;
  static std::vector<qmTextCtrl*> heldBars_;

 protected:
  // The client size. While the window is not made (a tab not shown since it was opened) and no
  // scroll bar of the toolkit's takes room, it is the size less the border, worked out here:
  // the toolkit would first work out the scrolled window's whole style, for the spacing of a
  // bar that is not there.
  void DoGetClientSize(int* width, int* height) const override;

 private:
  class Hooks;
  friend class qmTextCtrlOverlay;
  void LayoutRows();
  // The theme's part that is the control's own: its text colours, the rows laid out again in
  // them and repainted (the window and its scroll bar are themed by the base).
  void TakeThemeColours();
  void OnPaint(wxPaintEvent& event);
  // Lays out and paints the rows of one drawing area.
  void PaintArea(wxDC& dc, ScreenPart& part, const qmPaneFonts& fonts);
  // Replays row `r` of the editing area with its selections, find targets, brace highlights
  // and caret bars in their theme colours.
  void RebuildRow(PaintStruct& ps, const mlLine& row, int& findIndex);
  // The row up to the primary caret with the marked text before it shown as composed.
  void ReplayMarkedText(PaintStruct& ps, const mlLine& row, int rowLength);
  // Hex mode: the byte index every third column above the hex digits.
  void DoPaintHexRuler(wxDC& dc, const ScreenPart& part, int h);
  // A fold box at the folding column: a minus for an open block, a plus for a folded one.
  static void DrawFoldBox(wxDC& dc, int foldX, int y, int width, bool collapsed, const wxColour& fill,
                          const wxColour& outline);
  void OnSize(wxSizeEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  // The input method's composition: the whole text being composed, and whether underlined.
  void OnInputMethod(wxCommandEvent& event);
  // After a whole text was set: the composition open before (`wasComposing`) ended with the
  // text it was typed into.
  void EndReplacedComposition(bool wasComposing);
  void OnScroll(wxScrollWinEvent& event);
  void OnCaretTimer(wxTimerEvent& event);
  void OnMouseTimer(wxTimerEvent& event);
  void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  void OnDocMapCommand(wxCommandEvent& event);
  // Every caret's colour for the coming paint.
  void CaptureCaret();
  // Whether the active line is highlighted: a theme with it on and no text drag.
  bool ActiveLineHighlighted() const;

  qmPaneFonts editorFonts_;
  qmPaneFonts mapFonts_;
  int lineSpacing_ = 0;
  long long shapedRows_ = 0;
  Hooks* windowHooks_;
  wxTimer caretTimer_;
  wxTimer mouseTimer_;
  LCIVisibleRange lciRange_;
  qmTextCtrlOverlay* rulerOverlay_ = nullptr;
  qmTextCtrlOverlay* gutterOverlay_ = nullptr;
  qmTextCtrlOverlay* docMapGutterOverlay_ = nullptr;
  qmTextCtrlOverlay* docMapTextOverlay_ = nullptr;
  // A layout was asked for before the overlays were made.
  bool overlaysPlaced_ = false;
  int caretsDrawn_ = 0;
  bool inputMethodOn_ = false;
};
