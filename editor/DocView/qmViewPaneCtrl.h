// What the view's core asks of a pane's text control: the segment text and its lines, the
// visible lines and scrolling, the carets, the modified flags, the byte table of the segment in
// the file's encoding, and the display settings. The window half of the view adapts the real
// control to it; tests use a fake. Positions here are character indices in the segment.
#pragma once

#include <memory>
#include <vector>

#include "AsciiText.h"
#include "EncodingLookup.h"
#include "ZeroedRoom.h"
#include "qmLineSyntax.h"
#include "qmHexAccess.h"
#include "qmViewCaretCtrl.h"

class FINDSTRUCT;
class qmByteOwners;
class qmPreparedLines;

class qmViewPaneCtrl {
 public:
  virtual ~qmViewPaneCtrl() = default;

  // ---- text ----
  virtual bool SetText(const wchar_t* text, long long length) = 0;
  // SetText that also tells whether the text was ASCII without a zero; a control whose copy
  // finds that on the way answers without reading the text again.
  virtual bool SetTextAsciiChecked(const wchar_t* text, long long length, bool& ascii) {
    ascii = IsAsciiText(text, static_cast<size_t>(length > 0 ? length : 0));
    return SetText(text, length);
  }
  // A room the control takes a new text from as it stands, the control's own (its contents are
  // no text until SetTextInRoom), or null for a control that takes texts by copy only.
  virtual qmWideRoom* TextRoom() { return nullptr; }
  // SetText of the room's first `length` characters, which hold no zero; `ascii` tells whether
  // they are ASCII. False when the control has no room or it is too small for them.
  virtual bool SetTextInRoom(long long /*length*/, bool /*ascii*/) { return false; }
  // Makes `builder` a builder of the display lines of a text to come under the settings the
  // control has now, for a control whose lines can be built away from it (see
  // qmPreparedLines): the one it holds, last used for this control, renewed, or a new one.
  // Leaves it empty for another control.
  virtual void LinePreparer(std::unique_ptr<qmPreparedLines>& builder);
  // The next text set takes its lines from `lines` where they were built for it (null: none).
  virtual void OfferLines(qmPreparedLines* /*lines*/) {}
  virtual long long GetTextLength() const = 0;
  // Characters from..to of the segment (limited to it).
  virtual long long GetTextRange(std::vector<wchar_t>& out, long long from, long long to) const = 0;
  // The segment text converted to `encoding` and, per byte, the index of its character.
  virtual bool GetOffsetData(qmFileEncoding encoding, std::vector<uint8_t>& bytes, qmByteOwners& table) = 0;
  // The text changed since the last call (the first call answers true).
  virtual bool IsModifiedSinceLastCheck() = 0;
  virtual bool IsModified() const = 0;
  virtual void Modify(bool on) = 0;

  // ---- editing (each sets the modified flag; refused edits change nothing) ----
  // Replaces start..end (caret `caret`'s selection when either is -1); the caret ends after the
  // text and the other carets follow the change. False when refused (start outside the text).
  virtual bool ReplaceSelect(const wchar_t* text, long long length, int caret, long long start, long long end,
                             bool keepHighlights) {
    (void)text, (void)length, (void)caret, (void)start, (void)end, (void)keepHighlights;
    return false;
  }
  // Replaces any range without scrolling; with moveCaret caret `caret`'s selection follows.
  virtual bool ReplaceText(const wchar_t* text, long long length, long long start, long long end, bool moveCaret,
                           int caret) {
    (void)text, (void)length, (void)start, (void)end, (void)moveCaret, (void)caret;
    return false;
  }
  // The spaces between the end of caret `caret`'s line and the caret standing beyond it
  // (virtual space); `consume` clears the padding. Their number.
  virtual long long GetPad(std::vector<wchar_t>& out, int caret, bool consume) {
    (void)caret, (void)consume;
    out.clear();
    return 0;
  }
  // Display column of caret `caret` (tabs expanded, virtual space counted).
  virtual long long GetColumn(int caret) const { (void)caret; return 0; }
  // The characters of the first display row the control cuts from `count` characters of one
  // line's text (no line end among them) when it does not wrap; `count` when they end before
  // the row is full.
  virtual long long RowLength(const wchar_t* text, long long count) const {
    (void)text;
    return count;
  }

  // ---- lines (logical lines of the segment, counted from the segment's first line number) ----
  virtual long long LineFromChar(long long index) const = 0;
  virtual long long LineIndex(long long line) const = 0;
  virtual long long LastLineNumber() const = 0;
  virtual void SetSegLineNum(long long firstLine, bool atFileStart, bool atFileEnd) = 0;
  // Whether the segment's line numbers are true ones (shown) or stand-ins (not shown). When they
  // become known every line of the segment moves by `delta` to its true number.
  virtual void SetSegLineNumKnown(bool known, long long delta) = 0;
  virtual bool IsLastSegment() const = 0;

  // ---- visible lines and scrolling ----
  virtual long long LinesPerPage(bool partial) const = 0;
  virtual long long GetFirstVisibleLinePos() const = 0;
  virtual long long GetLastVisibleLinePos() const = 0;
  virtual void SetFirstVisibleLinePos(long long index) = 0;
  // Display rows from the first visible row to the row of `index` (negative above it).
  virtual long long LinePositionFromFirstVisibleLine(long long index) const = 0;
  // Where the row (display line) that holds `index` begins; -1 where the rows are not known.
  virtual long long RowStartOf(long long index) const {
    (void)index;
    return -1;
  }
  virtual bool LineScroll(long long rows) = 0;
  // Where a segment read in a direction starts or ends: the start of the line one page and two
  // lines from the first visible line, toward the end of the text (`down`) or its start.
  virtual bool MinScrollReloadPos(bool down, long long& index) const = 0;
  // Where page scrolls down of `page` rows stop being plain scrolls, at the first that leaves no
  // more than `limit` scroll lines from its first visible line to the segment's end: `keep`
  // gets that scroll's last visible line's start before it scrolls, `reload` MinScrollReloadPos
  // up from where it scrolls to. False when the control cannot tell.
  virtual bool ForecastPageDownRead(long long /*page*/, long long /*limit*/, long long& /*keep*/,
                                    long long& /*reload*/) const {
    return false;
  }
  // The scroll line of a character and the scroll lines of the segment (display lines).
  virtual void PosToScrollInfo(long long index, long long& line, long long& count) const {
    const long long first = LineFromChar(0);
    line = LineFromChar(index) - first;
    count = LastLineNumber() - first + 1;
  }
  // Scroll lines above the first visible line (up), or from it to the segment's end.
  virtual long long NextPosScrollInfo(bool down) const {
    long long line = 0, count = 0;
    PosToScrollInfo(GetFirstVisibleLinePos(), line, count);
    return down ? count - line : line;
  }
  // The vertical scroll bar: position and thumb on a range.
  virtual void SetVScrollBar(long long position, long long thumb, long long range) {
    (void)position, (void)thumb, (void)range;
  }

  // ---- carets ----
  virtual long long NumCarets() const = 0;
  virtual long long GetCurPos(long long caret) const = 0;
  virtual void RemoveCaret(long long index) = 0;
  // The control's carets with their selections; null when the control keeps only one.
  virtual qmViewCaretCtrl* Carets() { return nullptr; }

  // ---- painting and state ----
  virtual bool IsFrozen() const = 0;
  virtual void Freeze() = 0;
  virtual void Thaw() = 0;
  virtual bool IsInited() const = 0;
  virtual void PaintAll() = 0;

  // ---- find targets, the find range and the search of the segment ----
  virtual void ClearFindTargets() {}
  virtual void AddFindTarget(long long start, long long end) { (void)start, (void)end; }
  // The range shown inverted (-1 for none; columns -1 for whole lines).
  virtual void SetFindRange(long long start, long long end, long long firstColumn, long long lastColumn) {
    (void)start, (void)end, (void)firstColumn, (void)lastColumn;
  }
  // The next match of a request in the segment text after `first` (upward: before it), not beyond
  // `end`; the match as segment indices.
  virtual bool FindNext(long long first, long long end, FINDSTRUCT* request, long long& matchStart,
                        long long& matchEnd) {
    (void)first, (void)end, (void)request, (void)matchStart, (void)matchEnd;
    return false;
  }

  // ---- settings ----
  virtual void SetFileType(long long language, long long documentLanguage) = 0;
  virtual void SetCommentType(long long type) = 0;
  virtual void SetLineType(int type) = 0;
  virtual void SetEncoding(qmFileEncoding encoding) = 0;
  virtual void SetInsertMode(bool on) = 0;
  virtual void SetShowCodes(bool spacesTabs, bool lineEnds, bool pageBreaks) = 0;
  virtual void DisplayLineNumbers(bool on) = 0;
  virtual void SetRulerOptions(bool ruler, bool markers) = 0;
  virtual void SetColumnMarkers(const long long columns[12], const bool enabled[12]) = 0;
  virtual void ShowColumnMarkers(bool on) = 0;
  virtual void SetNoScrollColumnMarkers(bool on) = 0;
  virtual bool SetWordWrap(bool on, long long method, long long column) = 0;
  virtual void SetTabStops(const std::vector<long long>& stops) = 0;
  // How many of `count` characters stay on a line that soft wrap at `column` (0: the window's
  // width) would break; -1 when the pane has no measure of its own.
  virtual long long ClipLine(const wchar_t* text, long long count, long long column) const {
    (void)text, (void)count, (void)column;
    return -1;
  }

  // ---- language state ----
  // The syntax state at the start of a line of the segment; false when the control keeps none.
  virtual bool GetLineSyntax(long long line, LS& out) const {
    (void)line, (void)out;
    return false;
  }

  // ---- hex mode: the dump layout, the column the caret is in and the byte under it ----
  virtual void SetHexMode(bool on) { (void)on; }
  virtual bool GetHexAsciiMode() const { return false; }
  virtual void SetHexAsciiMode(bool on) { (void)on; }
  virtual bool GetCharHex(HAC* hac) { (void)hac; return false; }
  virtual bool SetCharHex(HAC* hac) { (void)hac; return false; }
};
