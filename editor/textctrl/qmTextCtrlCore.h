// The text control's logic without windows: the cached settings, the segment text and its
// display lines, the per-line syntax scanners, the embedded-language switches, the paint
// record writers and the line painters. The window class qmTextCtrl derives from it.
//
// The static scanners (IsBlockCommentOn, IsBlockCommentOnSyntax, CheckLineSyntax,
// LineSyntaxPush, LineSyntaxPop) read only what they are given, the cached settings and the
// word-file store; they take no lock and keep no state, so the code-folding thread runs them.
#pragma once
#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Color.h"
#include "FindTargets.h"
#include "FoldableLines.h"
#include "ScreenPart.h"
#include "qmColumns.h"
#include "qmCommentStruct.h"
#include "qmLineSyntax.h"
#include "qmHexAccess.h"
#include "qmLineTextData.h"
#include "qmPaintRecords.h"
#include "qmSpellTargets.h"
#include "qmViewPanes.h"

enum qmFileEncoding : int32_t;

namespace korThemes {
class Theme;
}
class wxString;
struct qmPoint;
class FINDSTRUCT;
class qmByteOwners;

// The windows a repaint can name: the editing area's text, the document map's text overlay,
// the ruler and the two gutter overlays.
enum class qmRefreshTarget { EditText, DocMapText, Ruler, Gutter, DocMapGutter };

// What the display-line table tells the window half and the view. Every call has a default
// that does nothing, so a core without windows (tests, printing) needs none.
class qmTextCtrlHooks {
 public:
  virtual ~qmTextCtrlHooks() = default;
  // After every full rebuild, synchronously: the view applies its hidden ranges and bookmarks
  // to the pane again (the control's qmEVT_UPDATEHIDDENLINES).
  virtual void UpdateHiddenLines() {}
  // The gutter overlays of the editing area and, while it is shown, of the document map.
  virtual void RefreshGutters() {}
  // Repaint everything (the control's PaintScreen(false)).
  virtual void PaintScreen() {}
  // The overlays follow a new gutter width or ruler (ScreenPart::NotifyClientSizeChanged).
  virtual void ClientSizeChanged(bool /*docMap*/) {}
  // The horizontal scroll bar: position, thumb and range in pixels.
  virtual void SetHorzScrollBar(long long /*position*/, long long /*thumb*/, long long /*range*/) {}
  // The document's ascending foldable file lines; null without a document.
  virtual const qmFoldableLines* FoldableLines() const { return nullptr; }
  // Invalidates a rectangle of one window (window pixels), or the whole window when `rect`
  // is null; the next paint redraws it.
  virtual void Refresh(qmRefreshTarget /*target*/, const qmPaintRect* /*rect*/) {}
  // A warning box captioned with the program's name.
  virtual void ShowWarning(const wxString& /*message*/) {}
  // An error box captioned with the program's name.
  virtual void ShowError(const wxString& /*message*/) {}
  // Scrolls the editing area by `rows` visible rows (negative: up).
  virtual void ScrollVert(long long /*rows*/) {}
  // Mouse tracking: the window's capture, the repeating drag timer (its id 3332), the pointer
  // shape over a point of the control, and whether a point of the control lies over this
  // control's own window (not over another window above it).
  virtual void CaptureMouse() {}
  virtual void ReleaseMouse() {}
  virtual void StartMouseTimer(int /*milliseconds*/) {}
  virtual void StopMouseTimer() {}
  virtual void UpdatePointer(const qmPoint& /*point*/) {}
  virtual bool IsOverControl(const qmPoint& /*point*/) const { return true; }
};

// What the document-map placement asks of the view and the document. Null in the control
// means no document: the map keeps its own first line.
class qmVisibleLinesSource {
 public:
  virtual ~qmVisibleLinesSource() = default;
  // The whole file is in the pane's segment.
  virtual bool IsEntireFileInSegment() const = 0;
  // File position of a segment position, and the file's size in bytes.
  virtual long long Char2FilePos(long long pos) const = 0;
  virtual long long FileSize() const = 0;
  // The document's line index holds the file's lines; their number.
  virtual bool HasLineIndex() const = 0;
  virtual long long FileLineCount() const = 0;
  // The document's hidden lines: file lines of first..last that are not hidden, and the line
  // reached by moving `count` visible lines from `line`.
  virtual long long GetVisibleLineCount(long long first, long long last) const = 0;
  virtual long long GetVisibleLine(long long line, long long count) const = 0;
};

// Scroll requests: the window's scroll bar events, and two that carry a number of lines.
enum qmScrollType : int {
  qmScrollKeepCaret = -1,  // scroll by lines and keep the primary caret in view
  qmScrollLines = -2,      // plain scroll by lines
  qmScrollTop = 1,
  qmScrollBottom,
  qmScrollLineUp,
  qmScrollLineDown,
  qmScrollPageUp,
  qmScrollPageDown,
  qmScrollThumbTrack,
  qmScrollThumbRelease,
  qmScrollOther,
};

// A point in the control's window, in pixels.
struct qmPoint {
  long long x = 0;
  long long y = 0;
};

// A found range of the segment text, highlighted until the next edit over it.
struct qmFindTarget {
  long long start = 0;
  long long end = 0;
};

// The span cursor of one row: the next selection, find target, brace or caret over it.
struct nextSelect {
  const wchar_t* text = nullptr;
  bool more = false;
  bool tabsExpanded = false;
  bool lineEndShown = false;
  int32_t startColumn = 20000;
  int32_t endColumn = 20000;
  // 0 none, 1 selection, 2 selection without the focus, 3 brace highlight, 4 find target.
  int32_t kind = 0;
  // Where the last column was found on the row's text (the offset, its column and the row's
  // characters before its terminator): the spans of a row come in order, so its characters
  // are walked once, not from the row's start for every span.
  mutable const wchar_t* walkedText = nullptr;
  mutable int32_t walkedOffset = 0;
  mutable long long walkedColumn = 0;
  mutable long long rowChars = 0;
};

// One caret with its selection; element 0 of the control's list is the primary caret.
struct qmCaret {
  bool drawn = false;
  bool onScreen = false;
  long long line = 0;
  int lineStart = 0;
  int lineLength = 0;
  int xPos = -1;
  int goalX = 0;
  int offsetInLine = 0;
  int column = 0;
  int anchor = 0;
  int selStart = 0;
  int pos = 0;
  int selEnd = 0;
  int braceMatchPos = -1;
  int colSelStartCol = 0;
  int colSelEndCol = 0;
  int hexSelStart = 0;
  int hexSelEnd = 0;
  int screenX = 0;
  int screenY = 0;
  int padColumns = 0;
  korThemes::Color colour;
};


// Encodes text[0..length] (the text and the zero at text[length]) into `bytes`, with owners[k]
// the character of byte k; false when the encoding cannot hold a character. The segment's
// offset table, as a pane makes it.
bool qmSegmentOffsetData(const wchar_t* text, long long length, qmFileEncoding encoding, std::vector<uint8_t>& bytes,
                         qmByteOwners& owners);

class qmPreparedLines;

class qmTextCtrlCore : public qmPaneTextCtrl {
 public:
  qmTextCtrlCore();
  virtual ~qmTextCtrlCore() = default;
  // The drawing areas point back at their control: a control is never copied.
  qmTextCtrlCore(const qmTextCtrlCore&) = delete;
  qmTextCtrlCore& operator=(const qmTextCtrlCore&) = delete;

  // ---- Class set-up and cached settings -------------------------------------------------
  static const wchar_t sSpace;
  static const wchar_t sTab;

  static unsigned char cfgPageChar;
  static bool cfgCountWrappedLineNumbers;
  static bool cfgAllowPosBeyondLineEnd;
  static bool cfgStopAtUnderscore;
  static bool cfgStopAtCamelCase;
  static bool cfgBreakHyphen;
  static bool cfgAutoIndent;
  static bool cfgAutoIndentWrappedLines;
  static bool cfgNoDragDrop;
  static bool cfgCursorOffSelection;
  static bool cfgDisableLeftCursorToPrevLine;
  static bool cfgHomeKeyToFirstCol;
  static bool cfgSelectLineMouseMargin;
  static bool cfgOneBasedRuler;
  static bool cfgShowLastLine;
  static bool cfgBraceMatchInComments;
  static bool cfgAutoBraceMatch;
  // "Max Columns" limited to 1 .. 20,000, plus one.
  static long long cfgMaxColumns;

  // Reads the cached settings (ClassInit once at start-up, CfgUpdate after every change of
  // settings), then has the word-file store re-read its settings.
  static void ClassInit(bool);
  static void CfgUpdate();
  static void SetAutoIndent(bool on) { cfgAutoIndent = on; }

  // Shown when a record buffer cannot grow (the window half installs a message box); the
  // failure is logged in any case.
  static std::function<void()> outOfMemoryNotice;

  // ---- Per-line syntax state -------------------------------------------------------------
  static long long IsBlockCommentOn(const wchar_t* text, qmCommentStruct* cs, long long length, long long state,
                                    long long* flags, long long* lastCode, long long language,
                                    const std::vector<long long>& tabStops);
  static long long IsBlockCommentOnSyntax(const wchar_t* text, qmCommentStruct& cs, long long length,
                                          long long* flags, long long* lastCode, LS& ls,
                                          const std::vector<long long>& tabStops);
  static bool CheckLineSyntax(const wchar_t* text, LS& ls, long long length, qmCommentStruct* cs,
                              const std::vector<long long>& tabStops, long long fileType);
  static long long LineSyntaxPush(long long language, long long index, long long position, LS& ls);
  static long long LineSyntaxPop(long long language, long long index, long long position, LS& ls);

  bool CheckBlockComment(const wchar_t* text, long long length, bool state, long long* flags, long long* lastCode,
                         long long language) const;
  void CheckLineSyntaxML(const wchar_t* text, long long length, PaintText& pt) const;

  // ---- Paint record writers (false when the buffer cannot grow or the record is refused) --
  static bool ReAllocScreenDataCheck(int at, int need, PaintText& pt);
  static bool AddMLRecord(mlRecordType type, PaintText& pt, int extra);
  static bool SaveMLRecord(int length, PaintText& pt);
  static bool TextOutML(const wchar_t* text, int n, int column, int x, PaintText& pt);
  static bool ColorOutML(const qmPaintColour& fg, const qmPaintColour& bg, PaintText& pt);
  static bool FontOutML(unsigned style, PaintText& pt);
  static bool FuncFillWrapML(int width, PaintText& pt);
  static bool FuncLineML(int width, int y, const qmPaintColour& colour, PaintText& pt);
  static uint32_t ColourToUint(const korThemes::Color& c) {
    return uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16;
  }
  static bool CheckStyleToStyledFont(unsigned style) { return style < 4; }

  // ---- Line painting -----------------------------------------------------------------------
  // The line a block of text for printing ended in, for the block after it to go on with: the
  // line's text from its start and the line state there. `held` is false when the block did not
  // end inside a line, or when the line is longer than `kMaxHeldLine` characters or began before
  // the text held of it (the next block then goes on from the state the block before left).
  struct PrintOpenLine {
    static constexpr size_t kMaxHeldLine = size_t(1) << 16;
    bool held = false;
    std::vector<wchar_t> text;
    LS start;
    // Given by the caller of a block that ends inside a line: the rest of that line after the
    // block (up to its line end, the held length at most), scanned so that a word or mark the
    // block's end cuts is seen whole, and painted by the block after.
    std::vector<wchar_t> ahead;
  };
  // A block of text for printing. A block may end inside a line and the next one go on with it:
  // `firstColumn` is then the column the block before ended at, which the tabs of the block's
  // first line count on from (a line that starts in the block starts at column 0), and with
  // `goesOn` that line's comment and string go on from the state the block before left. With
  // `open` held from the block before, the line is scanned again from its start, so that a word,
  // number or comment mark cut by the block's end is seen whole, and only the new part is
  // painted; `open` is then set for the block after this one.
  bool TextToML(PaintText& pt, const wchar_t* text, long long count, const ScreenPart& part,
                int32_t firstColumn = 0, bool goesOn = false, PrintOpenLine* open = nullptr) const;
  // One line of such a block, its display column starting at `column`; with `goesOn` the rest of
  // a line whose start was painted before (its line comment and string are not restarted). The
  // characters before `paintFrom` and from `paintTo` on (-1: none) are scanned but not painted:
  // the columns of those before are counted.
  bool LineToML(const wchar_t* text, long long count, PaintText& pt, const ScreenPart& part,
                int32_t column = 0, bool goesOn = false, long long paintFrom = 0, long long paintTo = -1) const;
  bool PaintPartialLineSyntax(const korThemes::Theme* theme, const wchar_t* text, long long start, long long count,
                              PaintText& pt, const ScreenPart& part, long long paintFrom = 0,
                              long long paintTo = -1) const;
  bool PaintPartialLine(const korThemes::Theme* theme, const wchar_t* text, long long start, long long count,
                        PaintText& pt, const ScreenPart& part, long long paintFrom = 0,
                        long long paintTo = -1) const;
  // Counts the columns of characters scanned but not painted, as painting them would.
  void SkipPaintCells(const wchar_t* text, long long count, PaintText& pt) const;
  // Characters [skip, stop) of a text no word file colours, painted with or without their codes
  // shown; those before `skip` only count their columns.
  void PaintPlainPart(const wchar_t* text, long long skip, long long stop, PaintText& pt,
                      const ScreenPart& part) const;
  bool MyTabbedTextOut(const wchar_t* text, long long count, PaintText& pt, const ScreenPart& part) const;
  bool PaintPartialLineWithCodes(const wchar_t* text, long long count, PaintText& pt, const ScreenPart& part,
                                 bool lineEnd) const;

  // The theme the painters colour with: the theme library's current one, or null.
  static const korThemes::Theme* CurrentTheme();

  // ---- Segment text (all under the text lock) ---------------------------------------------
  // Replaces the text (a zero character becomes its stand-in), rebuilds the display lines, keeps
  // the first visible line where it can and repaints unless painting is suspended. When the
  // buffer cannot grow, the old text stays.
  void SetText(const wchar_t* text, long long length);
  // The room a new text is written into to be taken by SetTextInRoom, the control's own: the
  // text shown stays as it is until then. Only the thread that sets the text uses it.
  qmWideRoom& TextRoom() { return textRoom; }
  // SetText of the room's first `length` characters, which hold no zero, taken as they stand
  // (the room gets the old text's buffer); `ascii` tells whether they are ASCII. When the room
  // is too small for them and their terminator, nothing changes.
  void SetTextInRoom(long long length, bool ascii);
  // The rest of SetText once the new text of `length` characters stands in the buffer.
  void TextReplaced(long long length);
  // The default colours from the current theme and, in hex mode, the hex layout.
  void DisplayInit();
  // Makes room for `extra` more characters; the buffer's (new) size, -1 when it cannot grow.
  long long ReAllocCheck(long long extra, wchar_t** text = nullptr);
  long long ReAlloc(long long size);
  // The text and table half of an edit: replaces the characters from..to by `count`
  // characters and repairs the display lines. The edit counts as made at a line start when `to` starts a display line (typing
  // there, or Backspace joining the line to the one before). Returns false when the text
  // cannot grow; nothing changes then.
  bool ReplaceText(const wchar_t* text, long long count, long long from, long long to);

  // ---- Line ends and wrap points ---------------------------------------------------------
  // Characters of the line's content from `text` on (at most `count` scanned, cut at
  // `maxColumn` columns); `eolLen` becomes the terminator's length where one ends it. With
  // `columns`, the columns of the characters scanned.
  long long EndOfLine(const wchar_t* text, long long count, long long maxColumn, long long& eolLen,
                      long long* columns = nullptr) const;
  template <bool kColumns>
  long long ScanLineEnd(const wchar_t* text, long long count, long long maxColumn, long long& eolLen,
                        long long* columns) const;
  // Characters on the display line; 1 .. count (0 only for an empty text).
  long long WrapLine(const wchar_t* text, long long count, long long wrapColumn, long long* indent) const;
  long long ClipLine(const wchar_t* text, long long count) const;
  long long LineLengthFromTextExtent(const wchar_t* text, long long count, long long maxWidth,
                                     long long* expandedLength, long long* width, long long* lastCharWidth) const;
  long long GetMaxWrapCol() const;
  // Pixels of `n` characters in the editing font with tabs expanded.
  long long MyGetTabbedTextExtent(const wchar_t* text, long long n) const;

  // ---- Display lines ------------------------------------------------------------------------
  void SetLineBreaks();
  // The next SetLineBreaks takes the table of `prepared` in place of its own build when it was
  // built for the text it finds, under the settings it finds (see qmPreparedLines); null
  // withdraws the offer. The offer goes with that SetLineBreaks, taken or not.
  void OfferPreparedLines(qmPreparedLines* prepared) { offeredLines = prepared; }
  // Whether the last SetLineBreaks took an offered table.
  bool TookPreparedLines() const { return tookPreparedLines; }
  // For tests and benchmarks: with `checkPreparedLines`, a SetLineBreaks that takes an offered
  // table builds its own as well first and compares every record of it and its states, line
  // count and widest line with the offered one's, counting the tables compared and those that
  // differ.
  static bool checkPreparedLines;
  static std::atomic<long long> preparedLinesChecked;
  static std::atomic<long long> preparedLinesDiffering;
  // Repairs the table after an edit at `pos`: the text and textLength hold the new state;
  // `charDelta` is the change of length, `lineDelta` the terminators added or removed, and
  // `removed` the characters that were replaced at pos (-1: a pure insertion or deletion).
  // True when word wrap is on and the number of display lines changed.
  bool UpdateLineNumbers(long long pos, long long charDelta, long long lineDelta, bool atLineStart, int caretIndex,
                         long long removed = -1);
  // The misspellings and the checked text after an edit at `pos` that took `removed`
  // characters and changed the length by `delta` (every edit of the text makes them).
  bool AdjustSpellTargets(long long pos, long long removed, long long delta);
  void AdjustSpellChecked(long long pos, long long removed, long long delta);
  void ClearGlyphCache();
  // Empties the painted forms that show the active line (with `withHighlights`, also those
  // showing any other highlight); caret moves call it so that no stale row outlives them.
  void ClearGlyphCacheWithActiveLineAndHighlights(bool withHighlights);
  // The painter tells what a display line's painted form (of the document map with `docMap`)
  // shows; the lines so marked are remembered, so the clearing above never walks the table.
  void MarkGlyphCache(long long line, bool docMap, bool activeLine, bool highlights);
  void MoveLineBreaksSafely(LB* destination, LB* source, long long count);
  void UpdateFoldableLines(bool refresh) override;
  void MarkAllLines();
  void MarkLines(long long line, long long count);
  void SetScrollPositions();
  void SetSegLineNum(long long line, bool atFileStart, bool atFileEnd);
  // Stand-in line numbers (false) are not painted; the gutter repaints when this changes.
  void SetSegLineNumKnown(bool known);
  void RecountLineNumbers(long long delta) override;
  bool IsFoldingEnabled() const override { return editor.showFolding; }
  void PaintGutter();
  void SetColumnMarkers(const long long columns[12], const bool enabled[12]);
  void ShowColumnMarkers(bool show) { editor.showColumnMarkers = show; }
  void SetNoScrollColumnMarkers(bool on) { noScrollColumnMarkers = on; }
  void DisplayLineNumbers(bool show);
  void ShowHideFolding(bool show);
  void ShowBookmarks(bool bookmarks, bool lineNumbers, bool changeIndicator);
  bool SetLineNumWidth();

  // ---- Lines, positions and visible lines ---------------------------------------------------
  long long LineNumber(long long pos) const;
  long long IncrementalNumVisibleLines(long long start, long long count, long long* visited) const;
  // The first visible line after a scroll of `amount` scroll lines from `first` (ScrollVert).
  long long ScrolledFirstLine(long long first, long long amount) const {
    return std::min(std::max<long long>(first + IncrementalNumVisibleLines(first, amount, nullptr), 0), lineCount - 1);
  }
  // The text area's last visible line when `first` is its first.
  long long LastVisibleLineFrom(long long first) const { return editor.LastVisibleLineFrom(first); }
  // MinScrollReloadPos from the display line `first`.
  long long ReloadPosFrom(long long first, bool down) const;
  bool NextLine(bool forward, long long& line) const;
  long long LineLengthUnwrapped(long long line) const;
  long long EolLength(long long line) const;
  long long OffsetOfLine(long long line, bool logical) const;
  long long LineLength(long long line, bool unwrapped) const;

  // ---- Word and character access ------------------------------------------------------------
  long long GetExactWord(long long type, long long& pos, std::wstring& out, bool toLineEnd,
                         bool onlyIfCaseDiffers) const;
  static bool CheckWordDelimiters(long long type, const wchar_t* lineText, bool find, long long& start,
                                  long long& end);
  long long GetLineStartChars(long long lineDelta, wchar_t* dst, long long dstSize) const;
  wchar_t GetPrevChar(long long& offset) const;
  wchar_t GetNextChar(long long& offset) const;

  qmCaret& actCaret() { return carets[0]; }
  const qmCaret& actCaret() const { return carets[0]; }
  qmCaret& GetCaret(long long n) { return n >= 0 && n < static_cast<long long>(carets.size()) ? carets[n] : carets[0]; }

  // ---- Carets and selections ---------------------------------------------------------------
  const qmCaret& GetCaret(long long n) const {
    return n >= 0 && n < static_cast<long long>(carets.size()) ? carets[n] : carets[0];
  }
  // Appends a copy of the primary caret; false (logged) when the list cannot grow.
  bool AddCaret();
  // Removes caret `index`, or every caret but the primary with -1. The list never empties.
  void RemoveCaret(long long index);
  // After the primary caret was placed where the user added a caret: merges selections, or
  // toggles a caret off (and with addEolCarets puts carets at the ends of a selection's lines).
  void CheckRemoveActiveCaret(bool addEolCarets, bool selectionInSegment);
  bool AddEolCarets(long long firstLine, long long lastLine, bool reuseFirstCaret);
  // Caret size for the insert or overtype mode; every caret drawn.
  void CreateCaret();
  void DestroyCaret();
  void ShowCaret();
  void HideCaret() { InvalidateCarets(); }
  void RequestCaretRefresh() { InvalidateCarets(); }
  // Invalidates the rectangle of every drawn caret.
  void InvalidateCarets();
  void RefreshAll();
  // Computes a caret's screen place (and may scroll horizontally); draws nothing.
  void SetCaret(long long pos, bool updateLine, bool scroll, qmCaret& caret, long long xPos, long long otherEnd);
  void SetCaret(long long pos, bool updateLine, bool scroll, long long index, long long xPos, long long otherEnd) {
    SetCaret(pos, updateLine, scroll, GetCaret(index), xPos, otherEnd);
  }
  void SetCaret(bool keepX, bool updateLine, bool scroll);
  void SetCaretPos(long long x, long long y, qmCaret& caret) {
    caret.screenX = static_cast<int>(x);
    caret.screenY = static_cast<int>(y);
    caret.onScreen = x >= 0 && y >= 0;
  }
  void SetCaretPos(long long x, long long y, long long index) { SetCaretPos(x, y, GetCaret(index)); }
  void SetCaretInSeg(bool in) { caretInSegment = in; }
  // Screen column of a position (line -1) or of an offset in `line`, tabs expanded; an
  // offset beyond the line's end counts its excess as virtual columns.
  long long ColumnNum(long long posOrOffset, long long line) const;
  bool SelectionActive(const qmCaret& c) const {
    return c.selStart != c.selEnd && c.selStart >= 0 && c.selEnd > c.selStart && c.selEnd <= textLength;
  }
  bool SelectionActive(long long index) const { return SelectionActive(GetCaret(index)); }
  bool PersistentSelectionActive() const { return persistentSelectionActive && SelectionActive(carets[0]); }
  bool DynamicSelectionActive(const qmCaret& c) const { return !PersistentSelectionActive() && SelectionActive(c); }
  bool DynamicSelectionActive(long long index) const { return DynamicSelectionActive(GetCaret(index)); }
  void SetSelect(long long first, long long second, long long index, bool noScroll, bool firstIsAnchor,
                 bool columnSelect);
  bool UpdateSelect(long long index);
  bool KillPersistentSelection();
  void UpdatePersistentSelection(long long editPos, long long delta);
  void LimitHexSelect();
  void CheckReverseSelection(int key, long long index);
  void SetPosDelta(long long editPos, long long delta, long long index);
  bool AdjustFindTargets(long long editPos, long long delta);
  void AdjustMultiSelects(long long editPos, long long delta, long long index);

  // ---- Visible lines, hex positions and clicks ----------------------------------------------
  long long LineFromRealLineNumber(long long fileLine) const;
  bool NextPage(bool down, long long& line) const;
  bool IsHidden(long long line) const;
  bool IsVisible(long long line) const { return line >= editor.firstVisibleLine && line <= editor.lastVisibleLine; }
  long long GetLineCountDisplay() const;
  long long LinePosFromFirstVisibleLine(long long line, long long target) const;
  long long LinePositionFromFirstVisibleLine(long long pos) const;
  long long GetFirstVisibleLinePos() const;
  long long GetLastVisibleLinePos() const;
  void SetFirstVisibleLinePos(long long pos) { UpdateVisibleLines(LineNumber(CharToHex(pos)), true); }
  void UpdateVisibleLines(long long first, bool force);
  long long GetLineLength(long long fileLine) const;
  long long GetWrappedLineOffset(long long line) const;
  long long CharToHex(long long pos) const;
  // Outside hex mode a position is its own character: that case is answered inline, the
  // visible-line queries of every scrolled page ask it.
  long long HexToChar(long long pos, bool roundUp) const { return hexMode ? HexPosToChar(pos, roundUp) : pos; }
  long long HexPosToChar(long long pos, bool roundUp) const;
  long long TextExtentFromPoint(long long& ref, const wchar_t* text, long long line, long long count, long long x,
                                int caretIndex);
  void ColumnFromPoint(long long x, int caretIndex);

  // ---- Braces ------------------------------------------------------------------------------
  void MatchBraceAuto();
  int FindBrace(long long& pos, wchar_t* open, wchar_t* close, bool nearCaret) const;
  bool MatchBrace(long long& pos, long long& match, const wchar_t* open, const wchar_t* close, bool backward) const;
  bool MatchBraceInLine(wchar_t* text, long long& depth, long long& index, const wchar_t* open, const wchar_t* close,
                        LS& ls, bool backward) const;

  // ---- Folding and indents -----------------------------------------------------------------
  // `closeCount`, when given, receives how many times the scan stepped the balance down.
  static bool MatchOpenCloseIndentInLine(const wchar_t* line, long long len, long long& balance, long long& pos,
                                               bool* opened, bool* closed, bool indentMode, LS& ls,
                                               bool reportClose, long long lang, bool xhtml,
                                               const std::vector<long long>& tabStops, long long* closeCount = nullptr);
  // MatchOpenCloseIndentInLine in indent mode from balance -1, reporting closes (the re-indent's
  // question), as one scan of the line that pauses only before its indent strings, where these
  // are one character each that the line's scan keeps a state before, or before each '<' of an
  // XML line: false, with nothing read or changed, where that does not apply. `open` receives
  // what the match returns. The line needs no terminator.
  static bool MatchIndentMarksInLine(const wchar_t* line, long long len, long long& balance, bool& opened,
                                     bool& closed, bool& open, LS& ls, long long lang,
                                     const std::vector<long long>& tabStops);
  static bool FindOpenIndentInLine(const wchar_t* line, long long len, long long& pos, LS& ls, long long lang,
                                   bool xhtml, const std::vector<long long>& tabStops);
  static bool CheckIndentInXMLLine(const wchar_t* line, long long& balance, long long& pos, bool* opened,
                                   bool* closed, LS& ls, qmCommentStruct* cs, bool reportClose,
                                   const std::vector<long long>& tabStops);
  static bool IgnoreOpenIndent(long long langType, const wchar_t* at, bool xhtml);
  long long FindUnmatchedIndentInLine(const wchar_t* line, long long& pos, bool& opened, bool& closed, LS& ls,
                                      bool reportClose) const;
  bool FindOpenIndent(long long pos, long long& openPos) const;
  bool FindCloseIndent(long long openPos, long long& closePos, bool nearOnly) const;
  bool FoldLines(long long line, long long& openPos) const;
  // `point` in control pixels, or null for the primary caret's line.
  bool FoldLinesPt(long long& fileLine, long long& openPos, const qmPaintRect* point) const;
  bool IsLineFoldable(long long line) const;
  long long FirstLineWrapped(long long line) const;
  long long NextLineWrapped(long long line) const;

  // ---- Syntax at a position ----------------------------------------------------------------
  long long GetSyntaxInfo(long long offset, long long* style, long long* langType) const;

  // ---- Rows and paint requests -------------------------------------------------------------
  // Lays out the out-of-date rows of `sp` into its record stream (the caller holds the lock).
  void TextToScreen(const wchar_t* text, ScreenPart& sp);
  bool LineToScreen(const korThemes::Theme* theme, long long line, const wchar_t* text, PaintText& pt,
                    const ScreenPart& part) const;
  void PaintScreen(bool all);
  void PaintAll();
  void PaintAllLines();
  void PaintLines(bool allRows, bool firstOfTwo);
  void HScrollRangeCheck();

  // ---- Scrolling ---------------------------------------------------------------------------
  // Scrolls by a page (page types) or by `lines` visible lines (qmScrollKeepCaret and
  // qmScrollLines); other types only place the carets again. True when it scrolled.
  bool ScrollVert(int type, long long lines);
  // Scrolls sideways by a scroll bar event, or to `pos` for a negative type.
  void ScrollHorz(int type, long long pos);
  // The largest horizontal offset: the scroll range less the text area's width.
  long long HorzScrollLimit() const;

  // ---- Points and positions ---------------------------------------------------------------
  // The text position under a point of the window for a caret; with autoScroll a point above
  // or below the rows scrolls one line toward it. Sets the caret's line and x.
  long long ConvertPoint(qmPoint& point, bool autoScroll, unsigned caret);
  // Moves the primary caret to `pos` without a selection (in hex mode onto a byte, and `pos`
  // receives where it went). The caller places the caret.
  void GoToPos(long long& pos);

  // ---- Mouse tracking and keys -------------------------------------------------------------
  // The steps the view's mouse handlers run, each with a point in the control's client
  // pixels. A press places the primary caret (a press left of the text selects the display
  // line, one inside the selection arms a drag of the text) and starts tracking; moves and
  // timer ticks extend the selection by characters, words or lines, scrolling toward a
  // pointer beyond the text from the third tick on; the release ends tracking.
  bool ProcessMouseClick(qmPoint point, bool extend, bool dragAllowed);
  void LButtonDown(qmPoint point);
  bool ProcessMouseMove(qmPoint point);
  // The pointer shape at a client point: the I-beam inside the editing text area, unless text is
  // being dragged; the arrow elsewhere (gutter, ruler, document map).
  bool BeamPointerAt(qmPoint point) const {
    return !draggingText && point.x >= editor.textAreaLeft && point.y >= editor.textAreaTop &&
           point.x < editor.textAreaLeft + editor.textAreaWidth && point.y < editor.textAreaTop + editor.textAreaHeight;
  }
  // One tick of the drag timer with the pointer's current place.
  void MouseTimerTick(qmPoint pointer);
  void LButtonUp();
  // After the view selected the word under a double click: the drag goes on by words.
  void LButtonDblClk();
  // The middle button places the caret and pastes nothing.
  void MiddleButtonDown(qmPoint point);
  void MiddleButtonUp(qmPoint point);
  // Ends a drag of the text after the toolkit's drag loop; the pointer's place given.
  bool ReleaseDragDrop(qmPoint pointer);
  void StartMouseTimer();
  void StopMouseTimer();
  void CheckAndCaptureMouse();
  // Back to idle but for the selecting flag: capture, timer, text drag, word and line modes.
  void CheckAndReleaseMouse();
  bool ProcessMouseUnclick(qmPoint point);
  // The display line under a y of the control, limited to the rows shown with clamp.
  long long LineFromPoint(long long y, bool clamp) const;
  // Shift with the wheel scrolls sideways; false leaves a plain vertical wheel to the view.
  bool MouseWheel(bool vertical, bool shiftOnly, bool controlDown, int rotation, int wheelDelta, int linesPerAction);
  // Losing and gaining the keyboard focus.
  void HandleKillFocus();
  void HandleSetFocus();
  // A key press at a caret; false leaves the key to the next handler (the view, the menus).
  bool KeyDown(int key, bool shift, bool control, unsigned caret);
  // Navigation, editing and function keys, as opposed to characters.
  static bool IsVKey(int key, bool ignored);
  // A numeric-keypad key as its ordinary key.
  static int Numpad2Key(int key);

  int mouseTimerTicks = 0;
  bool mouseTimerRunning = false;
  bool mouseCaptured = false;
  bool wordSelecting = false;
  bool lineSelecting = false;
  // Start of the display line a line selection began on.
  long long lineSelectAnchor = 0;
  bool contextMenuOpen = false;

  // ---- Caret moves -------------------------------------------------------------------------
  // Moves one caret by a move code (the arrow and page keys, 31331/31332 scroll a line keeping
  // the caret on screen, 31350/31352 next and previous line); returns the display rows still to
  // scroll (negative: up). With deferScroll the caller scrolls, otherwise the control has.
  // A move across the segment's first or last display line is refused and returns 0.
  long long ChangePos(int code, bool shift, bool ctrl, unsigned caret, bool deferScroll);
  // The finishing step of every move: clamps and places the caret (recompute: line and x from
  // the position, else both kept), keeps the column anchors, orders or collapses the selection
  // and, with scroll, brings caret 0 into view or repaints.
  bool PostProcessChangePos(bool recompute, unsigned caret, bool scroll);
  // Hex-mode Left and Right of caret 0; true when handled.
  bool ChangePosHex(int code);
  // Caret to the start or end of its display line (position, x and column offset).
  void SetLineColPos(bool start, unsigned caret);
  // Home (toggling between the first non-blank and the line start) and End.
  bool GoToStartEndOfLine(bool start, bool shift, unsigned caret, bool firstColumn);
  bool GoToStartEndOfLineHex(bool start, bool shift);
  // To the next or previous word start (camel-case and underscore stops by the settings), or
  // word end.
  bool GoToNextWord(bool next, bool shift, unsigned caret);
  bool GoToNextWordEnd(bool next, bool shift, unsigned caret);
  // Caret 0 to a position without touching the selection bounds; its column number.
  long long SetCurPos(long long pos);
  long long GetCurPos(unsigned caret) const;
  // A 1-based column (tabs expanded) of a display line (-1: the caret's): position and
  // selection bounds there, the anchor kept; the caller places the caret.
  void SetColPos(long long column, long long line, unsigned caret);
  // The caret's offset from the start of its text line (over wrapped continuations).
  long long CharOffsetFromSOL(unsigned caret) const;
  // Whether a move extends the selection (mouse or Shift selecting, or selection mode).
  bool Extending() const;

  // ---- The view's selections, marks and targets ---------------------------------------------
  // Sets caret `caret`'s selection in character positions (-1: caret 0, dropping the other
  // carets when its selection changes); forward puts the anchor at start.
  void ECSetSel(long long start, long long end, bool noScroll, bool forward, bool columnSelect, bool activeLook,
                int caret);
  // A caret's selection in character positions (the caret twice under a persistent selection
  // unless includePersistent); true when the anchor is at the start.
  bool ECGetSel(long long& start, long long& end, unsigned caret, bool includePersistent) const;
  // Hex mode: display positions to characters and back (the caret's digit kept on its byte).
  void SelHexToChar(long long& start, long long& end) const;
  void SelCharToHex(long long& start, long long& end, bool forward) const;
  // Selection mode: every move extends; leaving it with a selection makes it persistent.
  // Returns the previous mode.
  bool SetPerSelection(bool on);
  bool GetPerSelection() const;
  bool ECKillPersistentSelection();
  // Only ends the persistent state when caret 0 stands at one of its ends.
  bool ConditionallyKillPersistentSelection();
  void SetColSel(long long anchorColumn, long long caretColumn);
  bool SetSelectInversion(long long start, long long end, long long firstColumn, long long lastColumn);
  // The paragraph around caret 0 (or the lines of its selection) as start..end offsets.
  bool GetParagraphLimits(long long& start, long long& end) const;
  void HideAllCarets();
  void ShowAllCarets();
  // Suspends painting (true when it was already); ThawEC repaints everything when it was.
  bool FreezeEC();
  bool ThawEC();
  // The display switches; false in hex mode, where they stay off.
  bool SetShowCodes(bool spaces, bool lineEnds, bool pageBreaks);
  bool SetWordWrap(bool on, long long mode, long long column);
  // Where caret 0 and the rows stood before the editing area changed its width.
  struct qmRowsPlace {
    long long caretRow = -1;
    bool caretShown = false;
    long long firstShown = 0;
  };
  qmRowsPlace RowsPlace() const;
  // With word wrap at the window's edge, cuts the segment's rows again for the editing area's
  // width: caret 0 stays on the row it held when it was on screen, else the first character
  // shown stays on the top row.
  void RewrapToWidth(const qmRowsPlace& before);
  // 0 CR LF, 1 LF, 2 CR; returns the terminator character.
  int SetLineType(int type);
  // Find highlights in ascending order (touching ranges merge) and misspellings (an added one
  // replaces those it overlaps).
  bool ClearAllFindTargets();
  bool AddFindTarget(long long start, long long end);
  // The search of the segment text for a find request under the text lock (qmSegmentScan).
  bool FindNext(long long first, long long end, FINDSTRUCT* request, long long& matchStart,
                long long& matchEnd) const;
  bool ClearAllMisspelledWords();
  bool AddSpellTarget(long long start, long long end);
  bool RemoveSpellTarget(long long start, long long end);
  bool GetSpellTarget(long long pos, long long& start, long long& end) const;
  // The text the spell checks have looked at since the text was set (ascending, disjoint
  // ranges): an edit takes the text it touched, and a character on either side, out of it.
  void MarkSpellChecked(long long start, long long end);
  void ClearSpellChecked() { spellChecked.clear(); }
  std::vector<std::pair<long long, long long>> SpellUnchecked(long long start, long long end) const;
  const std::vector<std::pair<long long, long long>>& SpellChecked() const { return spellChecked; }
  // The text of the lines the editing area shows, the row below its last full one included:
  // from the first one's start to the end of the last; false while nothing is laid out.
  bool ShownTextRange(long long& start, long long& end) const;
  // The file line around `pos`: from after the line break before it up to its own line break.
  void TextLineAround(long long pos, long long& start, long long& end) const;
  // Hides (folds) or shows file lines first..last; showing goes on through lines folded with
  // them up to a fold of their own.
  bool HideorShowLines(long long firstLine, long long lastLine, bool hide);
  void UpdateHiddenCount(bool repaint);
  // The bookmark flag of a file line of the segment; false outside it.
  bool SetBookmark(long long line, bool on);
  bool ClearAllBookmarks(bool repaint);

  // ---- Row spans ---------------------------------------------------------------------------
  bool GetNextSelect(int lineStart, int consumed, int& lineLength, int& findIndex, nextSelect& span,
                     bool afterCaret) const;
  long long GetNextCaretSelect(int from, int to) const;
  int ColumnFromOffset(int offset, const nextSelect& span) const;
  int OffsetFromColumn(int column, const nextSelect& span) const;


  // ---- Editing primitives (under the text lock; each sets the modified flag) ---------------
  // Types one character at a caret (13: the control's line terminator); fills virtual space
  // before the caret with spaces first.
  void InsertChar(wchar_t ch, unsigned caret);
  // Backspace (false) or Delete (true) of one character; a CR LF pair counts as one.
  void DeleteChar(bool forward, unsigned caret);
  // Removes the caret's selection; nothing without one.
  void DeleteSelection(unsigned caret);
  // Replaces start..end (the caret's selection when either is -1); false only for a start
  // outside the text.
  bool ReplaceSelect(const wchar_t* text, long long length, unsigned caret, long long start, long long end,
                     bool keepHighlights);
  // Replaces any range without scrolling; with moveCaret the caret's selection follows.
  bool ReplaceText(const wchar_t* text, long long length, long long start, long long end, bool moveCaret,
                   unsigned caret);
  // The modified flag the view reads and clears, and the flag that asks it to build its offset
  // table again (set by every change of the text).
  void Modify(bool modified) {
    this->modified = modified;
    if (modified) modifiedSinceCheck = true;
  }
  bool IsModified() const { return modified; }
  void ModifyCheck() { modifiedSinceCheck = true; }
  // Reads and clears the flag.
  bool IsModifiedSinceLastCheck() {
    const bool was = modifiedSinceCheck;
    modifiedSinceCheck = false;
    return was;
  }

  // ---- Queries of the editing commands -----------------------------------------------------
  // A file line of the segment, zero-terminated in out; its length, 0 beyond the segment.
  long long GetLine(long long line, std::vector<wchar_t>& out) const;
  // Start of a file line (-1: caret 0's display line).
  long long LineIndex(long long line) const;
  // Display line of a position (-1 caret 0's position, -2 its selection start).
  long long LineFromCharExDisplay(long long pos) const;
  // Leading spaces and tabs of the caret's text line.
  long long GetLineStart(std::vector<wchar_t>& out, unsigned caret) const;
  bool GetCharAt(long long offset, wchar_t& ch, unsigned caret) const;
  long long GetSelectedText(std::vector<wchar_t>& out, unsigned caret) const;
  long long SelectedReturns(unsigned caret) const;
  // Virtual-space padding: columns between the line end and a caret beyond it.
  bool IsPadded(unsigned caret) const { return PadCount(GetCaret(caret)) > 0; }
  long long GetPad(std::vector<wchar_t>& out, unsigned caret, bool consume);
  // Rows caret 0's line lies off the page (negative above); scrolls there unless onlyMeasure.
  long long CheckLinePos(bool onlyMeasure);
  long long GetLineSyntax(long long line, LS& out) const;
  long long GetOffsetSyntax(long long pos) const;
  bool IsLineBlockCommented(long long line) const;
  int GetStringType() const;
  // The line with one indentation level removed, zero-terminated in out; its length, or 0
  // when nothing changes.
  long long SetRemoveIndent(const wchar_t* previous, long long previousLength, const wchar_t* line,
                            long long lineLength, long long step, std::vector<wchar_t>& out) const;
  // Where the first XML element of text ends (the caller breaks the line there).
  static bool FindXmlLineExtent(const wchar_t* text, long long& extent, long long length);

  // ---- Text access and modes -----------------------------------------------------------------
  wxString GetText() const;
  long long GetText(std::vector<wchar_t>& out) const;
  long long GetText(std::vector<wchar_t>& out, long long from, long long to) const;
  long long GetTextLength() const { return textLength; }
  // Copies count characters, a zero character as its stand-in (qmZeroStandIn), and ends them
  // with a zero; `ascii`, when given, tells whether the characters copied were ASCII without a
  // zero.
  static bool ReplaceNulls(wchar_t* destination, const wchar_t* source, long long count, bool* ascii = nullptr);
  bool ProcessChar(wchar_t ch, int ignored, unsigned caret);
  bool SetMarkedText(const wxString& text, unsigned marking);
  bool SetTabStops(const std::vector<long long>& stops);
  const std::vector<long long>& GetTabStops() const { return tabStops; }
  void SetInsertMode(bool insert);
  void SetHexMode(bool on);
  // ---- The byte under caret 0 in hex mode (qmTextCtrlHex.cpp) ----
  // The character-column flag; setting it repaints.
  void SetHexAsciiMode(bool on);
  bool GetHexAsciiMode() const { return hexAsciiMode; }
  // Fills the digits, the character, the column flag and the caret's place on the byte.
  bool GetCharHex(HAC* hac) const;
  // Writes the record's digits and character into the dump text (modified when anything
  // changed) and, on the digits, places the caret by the record's caret state.
  bool SetCharHex(HAC* hac);
  // Word moves of caret 0: on the digits byte by byte, in the character column by words.
  bool GoToNextWordHex(bool next, bool shift);
  bool SetFileType(long long segmentStartType, long long type);
  long long GetFileType() const { return fileType; }
  // False when refused (the message goes through the hooks) or when nothing changed.
  bool SetColumnMode(bool on);
  void SetXHTMLMode(bool on) { xhtmlOverride = on; }
  bool GetXHTMLOverride() const { return xhtmlOverride; }
  bool SetCommentType(long long type) {
    segCommentType = type;
    return true;
  }
  unsigned GetDelayedTextChangeCounter() const { return delayedTextChangeCounter; }
  void SetDelayedTextChangeCounter(unsigned counter) { delayedTextChangeCounter = counter; }
  // Offset to add to caret 0's position for one step (+1, -1) in hex mode.
  long long NextHexCharPos(long long step);
  void GetColumnSelection(long long& first, long long& last) const;
  long long GetColumnNumber(unsigned caret) const;
  bool ColMultilineSelect(bool needWidth) const;

  // ---- File offsets of the segment text ------------------------------------------------------
  // Encodes the text and its terminating zero: bytes holds exactly the bytes produced and
  // owners[k] the character of byte k.
  bool GetOffsetData(qmFileEncoding encoding, std::vector<uint8_t>& bytes, qmByteOwners& owners) const;
  // The character whose bytes begin at filePosition; (0, false) when none does. Safe on any
  // thread: converts in chunks, letting edits in between, and fails when the text changed.
  std::pair<long long, bool> File2CharPos(qmFileEncoding encoding, long long segmentStart,
                                          long long filePosition) const;
  // Appends display line `line` (from `from` when beyond its start) with its terminator, out
  // holding at most maxLength characters; advances line. True while more lines follow.
  bool AppendLocalLine(std::vector<wchar_t>& out, long long& line, long long from, unsigned long maxLength) const;
  // Advanced by every change of the text and every move of its buffer (under the text lock).
  unsigned long long TextGeneration() const { return textGeneration; }

  // ---- Scroll information ----------------------------------------------------------------------
  bool LineScroll(long long lines);
  void SetHorzScrollPos(long long pos);
  long long GetHorzScrollPos() const { return editor.hScroll; }
  long long GetHorzScrollBoxSize() const { return std::min(editor.scrollWidth, editor.textAreaWidth); }
  void SetNoScrolling(bool on) { noScrolling = on; }
  void DisableNextLineCacheCheck();
  bool FreezeAutoThaw();
  void PosToScrollInfo(long long pos, long long& line, long long& count) const;
  void NextPosScrollInfo(bool down, bool page, long long& lines) const;
  bool NextScrollLinePos(bool down, bool page, long long& pos) const;
  void MinScrollReloadPos(bool down, long long& pos) const;
  // Where page scrolls down of `page` lines from the first visible line stop being plain scrolls:
  // at the first that leaves no more than `limit` scroll lines from its first visible line to the
  // segment's end (the view reads its next segment there). `keep` gets that scroll's last
  // visible line's start before it scrolls, `reload` MinScrollReloadPos up from where it
  // scrolls to. False when the segment has hidden lines or no such scroll comes.
  bool ForecastPageDownRead(long long page, long long limit, long long& keep, long long& reload) const;
  // File line of a position (-1 the caret's position, -2 its selection start).
  long long LineFromCharEx(long long pos, unsigned caret) const;
  long long LastLineNumber() const;
  long long LinesPerPage(bool withDocMap) const;

  bool modified = false;
  unsigned delayedTextChangeCounter = 0;
  unsigned long long textGeneration = 0;
  // The input-method composition typed into the text, and its marking (3 underlined).
  std::wstring markedText;
  unsigned marking = 0;
  // "AllowLowAscii": control characters other than tab and new line may be typed.
  static bool cfgAllowLowAscii;

  // ---- Members -------------------------------------------------------------------------------
  qmLineTextData lineData;
  ScreenPart editor;
  ScreenPart docMap;
  bool wordWrap = false;
  long long fileType = -1;
  std::vector<long long> tabStops{4};
  bool fixedPitch = false;
  bool showSpacesTabs = false;
  bool showLineEndings = false;
  bool showPageBreaks = false;
  // Without a syntax scan, the state after a display line is taken from the last line that
  // began in the same state and ended the same way, instead of being made and looked up for
  // every line (off only to compare the two).
  bool reuseLineEndStates = true;
  long long segCommentType = 0;
  long long segFileType = -1;
  korThemes::Color backgroundColour{255, 255, 255};
  korThemes::Color textColour{0, 0, 0};
  int eolChar = 10;
  long long eolLength = 1;
  long long textLength = 0;
  long long wrapMode = 0;
  long long wrapColumn = -1;
  bool hexMode = false;
  long long maxLineLength = 1;
  long long segLineNumber = 0;
  bool segLineNumKnown = true;
  long long lineCount = 1;
  bool segAtFileStart = true;
  bool segAtFileEnd = true;
  bool textSet = false;
  // Whether the text the last SetText copied in was ASCII without a zero (edits since do not
  // change it: it answers for that text only).
  bool setTextAscii = false;
  qmWideRoom textRoom;
  // Set by every change of the whole text; the view clears it when it rebuilds its offsets.
  bool modifiedSinceCheck = false;
  // Where the hex text ends in the last display line.
  long long hexEndPos = 0;
  bool repaintAll = false;
  bool noScrollColumnMarkers = false;
  bool docMapShown = false;
  // The document map marks bookmarked lines (while the editing area's gutter shows them).
  bool docMapBookmarks = true;
  bool hasFocus = false;
  long long hScroll = 0;
  long long braceMatch[4] = {-1, -1, 0, 0};
  std::vector<qmCaret> carets{qmCaret()};
  bool persistentSelectionActive = false;
  bool persistentSelectionMode = false;
  int persistentAnchor = 0;
  qmFindTargets<qmFindTarget> findTargets;
  // Display lines whose painted form was marked since the last clearing (an edit may have moved
  // them: the clearing only empties a cache that still carries a mark).
  std::vector<long long> markedGlyphLines;
  long long caretWidth = 1;
  long long caretHeight = 0;
  bool caretBlinkOn = false;
  bool caretsHidden = false;
  bool caretVisible = false;
  bool caretInSegment = true;
  bool insertMode = true;
  bool hexAsciiMode = false;
  bool columnMode = false;
  bool noScrolling = false;
  bool draggingText = false;
  bool dragPending = false;
  bool mouseSelecting = false;
  bool shiftSelecting = false;
  bool ignoreKeyboard = false;
  bool frozen = false;
  bool autoThawPending = false;
  bool xhtmlOverride = false;
  int clickState = 0;
  long long hexBytesPerLine = 16;
  long long hexCharColumn = 59;
  long long hexLastColumn = 0x7fffffff;
  // A selection shown inverted, as character positions; -1 none.
  long long selInvertStart = -1;
  long long selInvertEnd = -1;
  long long selInvertFirstColumn = -1;
  long long selInvertLastColumn = -1;
  // Paint the selection in the active style even without the focus.
  bool selectionActiveLook = false;
  qmVisibleLinesSource* visibleSource = nullptr;  // not owned
  std::vector<SPELLTARGETS> spellTargets;
  std::vector<std::pair<long long, long long>> spellChecked;
  qmTextCtrlHooks* hooks = nullptr;  // not owned

 private:
  struct BreakState;
  // One display line of a rebuild: breaks the line that `cur` starts, writes the record after
  // it into `next` (and the line's own switches, indent and page mark into `cur`).
  void BreakStep(BreakState& st, LB& cur, LB& next);
  void BreakStateAt(BreakState& st, const LB& first) const;
  bool BreakLoopGoesOn(const BreakState& st, long long pos) const;
  // From record `c` on, the display lines of an unwrapped rebuild without a syntax scan that are
  // whole file lines in the state the one before left, writing records up to `lastNext` at
  // most; returns the record it stopped at (`c` when it took none).
  long long PlainLineRun(BreakState& st, long long c, long long lastNext);
  // The same for a wrapped rebuild that finds line ends with the inert test of their
  // characters: the file lines from record `c` on that the test finds inert and closed by their
  // terminator short of the wrap column, in the state the one before left.
  long long InertLineRun(BreakState& st, long long c, long long lastNext);
  // The closing record after the loop; returns the number of display lines.
  long long BreakClose(BreakState& st, const LB& last, LB& closing, long long c);
  bool GrowLines(size_t atLeast);
  long long PadCount(const qmCaret& c) const;
  // Inserts spaces up to a caret standing in virtual space; false when the text cannot grow.
  bool FillVirtualSpace(qmCaret& c, bool bookmarkFollows, bool* wider);
  // Puts text (which may lie in the buffer) in place of start..end; false when the buffer
  // cannot grow. The display lines are the caller's.
  bool SpliceText(const wchar_t* text, long long length, long long start, long long end);
  // Whether replacing start..end needs a full rebuild of the display lines.
  bool ReplaceNeedsRebuild(const wchar_t* text, long long length, long long start, long long end,
                           long long lineLength) const;
  // The display lines after a replacement, rebuilt or repaired; true when the repair changed
  // more than the edited line.
  bool ReplacedTable(bool full, long long start, long long delta, bool atLineStart, unsigned caret, long long removed);
  void RaiseLongestLine(const qmCaret& c);
  // The shared end of an edit: first visible line, highlights, other carets, the caret.
  void EditTail(long long point, long long delta, qmCaret& c, bool scroll);
  void KeepCaretInView(bool toEnd, bool keepHighlights);
  // The display line holding pos by the table's starts alone (the caller holds the lock).
  long long DisplayLineAt(long long pos) const;
  void GutterWidthStep();
  // The width of one character cell in virtual space.
  long long CharCellWidth() const;
  // With word wrap at the window edge, the caret stands within one cell of the right edge.
  bool CaretAtWrapEdge(const qmCaret& c) const;
  // Rows line lies above (negative) or below the page; 0 on it.
  long long CaretRowOffPage(long long line) const;
  // The caret onto another display line at its kept x; true when its position changed.
  bool MoveToLineKeepingX(qmCaret& c, long long line);
  // Hex mode: the caret's position at the start or end of its dump line.
  void HexLineEnd(bool start, bool shift, qmCaret& c);
  // The word scans of GoToNextWord: the new position from pos in the text.
  long long NextWordStart(long long pos, bool next, bool fromLineStart) const;
  // A word move in hex mode (caret 0), with the painted forms it leaves stale dropped.
  bool WordMoveHex(bool next, bool shift);

 public:
  // hiddenBefore, nextVisible and prevVisible of every display line from the hidden marks.
  void RecomputeVisibility();

 private:
  friend class qmPreparedLines;
  qmTextCtrlHooks& Hooks() const;
  // The records, syntax states, lineCount and maxLineLength SetLineBreaks builds for the text,
  // with the text lock held by the caller or the table the control's alone; false when the
  // table cannot grow.
  bool BuildLineRecords();
  // The settings that shape the records BuildLineRecords builds, from `from`; whether they are
  // the same as those of `other`.
  void TakeLineBuildSettings(const qmTextCtrlCore& from);
  bool SameLineBuildSettings(const qmTextCtrlCore& other) const;
  // See checkPreparedLines.
  void CheckPreparedLines(const qmTextCtrlCore& built);
  long long closingRecord = 1;  // the closing record the last BuildLineRecords wrote
  qmPreparedLines* offeredLines = nullptr;
  bool tookPreparedLines = false;
  // Whether a record of the table may be marked foldable (UpdateFoldableLines marked some and
  // has not cleared them since); it goes with the table to a qmPreparedLines that takes it.
  bool foldableMarked = false;

  // The embedded-language search of CheckLineSyntax: fills the line's switches and stack and
  // returns the language in effect at the line end.
  static long long FindLanguageSwitches(const wchar_t* text, long long length, LS& ls, long long startLanguage,
                                        qmCommentStruct& startDefs, const std::vector<long long>& tabStops,
                                        long long fileType);
};

// The display-line table of a text built away from its control, on any thread, while the
// control shows another: the records, syntax states, line count and widest line that the
// control's SetLineBreaks would build for that text under the settings the control had when
// this was made. Only for settings whose build reads nothing but the text and those settings
// (no wrap, no syntax scan, not hex, a fixed pitch). The control takes the table instead of
// building (OfferPreparedLines) only when its text is the one built for, of the same length,
// and the settings are still the same; otherwise it builds as ever.
class qmPreparedLines {
 public:
  // Whether a table can be built away for the settings `live` has now.
  static bool Possible(const qmTextCtrlCore& live);
  // The settings of `live`, taken on the control's thread.
  explicit qmPreparedLines(const qmTextCtrlCore& live);
  // Takes the settings of `live` anew for another text, keeping the room of the table (a table
  // taken by a control is that control's last one, whose room is in use already).
  void Renew(const qmTextCtrlCore& live);
  ~qmPreparedLines();
  qmPreparedLines(const qmPreparedLines&) = delete;
  qmPreparedLines& operator=(const qmPreparedLines&) = delete;
  // Builds the table for the first `length` characters of `text` (a zero after them), the
  // segment's first line numbered `firstLine`. Touches nothing of any control: any one thread.
  void Build(qmWideRoom& text, long long length, long long firstLine);
  bool Built() const { return built; }
  // Whether `live` (its text, length and settings) is what the table was built for.
  bool Fits(const qmTextCtrlCore& live) const;

 private:
  friend class qmTextCtrlCore;
  std::unique_ptr<qmTextCtrlCore> builder;  // its table is the prepared one
  long long maxColumns = 0;
  unsigned char pageChar = 0;
  const wchar_t* text = nullptr;
  long long length = -1;
  bool built = false;
};

// Case type of a string: 0 no cased letter, 1 lower case only, 2 upper case only, 3 both.
// A length of -1 reads up to the terminating zero.
int GetStringType(const char* s, int length);
int GetStringTypeU(const wchar_t* s, int length);
// 'A' to 'Z', and unless asciiOnly also 192 to 222.
bool IsUpperCase(wchar_t c, bool asciiOnly);
// The first c among the first n characters of s, or null.
const wchar_t* findWideChar(const wchar_t* s, wchar_t c, size_t n);
