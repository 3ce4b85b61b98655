// Vertical scrolling of a pane over the whole file: the scroll bar on its 0-1000 scale in
// display lines, file lines or bytes; line, page and thumb scrolls, re-reading the segment
// when a scroll comes near its edge so that the text on screen stays in place; and the caret
// status text.
#include <algorithm>

#include "qmSegmentReadAhead.h"
#include "qmTextCtrlCore.h"
#include "qmViewCol.h"
#include "qmViewCore.h"
#include "qmViewScroll.h"

void qmViewCore::SetScrollPositionsOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  qmViewPaneCtrl* c = Ctrl(pane);
  if (!c) return;
  const long long size = GetFileSizeOnPane(pane);
  if (size <= 0) {
    d.scrollThumb = 999;
    c->SetVScrollBar(0, 999, 1000);
    return;
  }
  const long long len = d.hexMode ? d.fileEndPos - d.fileStartPos : GetTextLengthOnPane(pane);
  const long long first = c->GetFirstVisibleLinePos();
  const long long page = LinesPerPageOnPane(pane, false);
  long long pos = 0, count = 0;
  c->PosToScrollInfo(first, pos, count);
  double top, bottom, total;
  if (IsEntireFileInSegmentOnPane(pane)) {
    top = double(pos);
    bottom = double(pos + page - 1);
    total = double(count);
  } else if (HasCompleteLineIndex() && !d.hexMode && !d.wordWrap && SettleSegmentLinesOnPane(pane)) {
    top = double(d.firstLineNumber + pos);
    bottom = top + double(page - 1);
    total = double(LineCount());
  } else {
    const long long perLine = std::max(1LL, d.hexMode ? hexBytesPerLine : len / std::max(1LL, page / 2 + count));
    top = double(Char2FilePosOnPane(pane, first));
    bottom = double(Char2FilePosOnPane(pane, std::min(first + perLine * page / 2, len)));
    total = double(size);
  }
  const qmScrollBarPos bar = qmScrollScale(top, bottom, total, pos, count, page);
  d.scrollThumb = bar.thumb;
  c->SetVScrollBar(bar.position, bar.thumb, 1000);
}

// Rows a scroll of `page` rows must leave below the first visible line for the segment to
// serve without a new read.
static long long PageScrollLimit(long long page) { return page == 1 ? page + 2 : 2 * page + 1; }

void qmViewPaneCtrl::LinePreparer(std::unique_ptr<qmPreparedLines>& builder) { builder.reset(); }

void qmViewCore::ReadAheadOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  qmViewPaneCtrl* c = d.ctrl;
  // Only a plain text segment of a local file read straight into the control's room, away from
  // the file's end, while the next read's place follows from the rows alone.
  if (!c || !doc || d.hexMode || !c->TextRoom() || host.IsRemoteDocument() || HasCompleteLineIndex() ||
      HasHiddenLinesOnPane(pane) || IsEntireFileInSegmentOnPane(pane) || IsLastSegmentOnPane(pane))
    return;
  qmFile& file = doc->GetWorkingFile();
  if (!file.IsOpened() || file.GetEncoding() != qmENCODING_UTF8) return;
  const long long page = LinesPerPageOnPane(pane, false);
  long long keepIndex = 0, reloadIndex = 0;
  if (page <= 0 || !c->ForecastPageDownRead(page, PageScrollLimit(page), keepIndex, reloadIndex)) return;
  long long start = 0, length = 0;
  NextSegmentRequestOnPane(pane, Char2FilePosOnPane(pane, keepIndex), reloadIndex, true, start, length);
  long long bytes = length * MinCharSize();
  bool early = false;
  AlignSegmentRead(start, bytes, early);
  if (!readAhead) readAhead = std::make_unique<qmSegmentReadAhead>();
  // The display lines of the segment are built along with it where the control's settings
  // allow and the segment is numbered from its start in characters (see SegmentFirstLineOnPane);
  // the control takes them only when they are what it would build. A segment of a file of CR LF
  // ends, read from the character before, is rid of that character first, as it is shown. The
  // builder last used for the pane builds again in the room of the table it was given.
  std::unique_ptr<qmPreparedLines> lines = std::move(spareLines[pane]);
  if (start - BOMSize() > kLineCountAhead && doc->GetFileSize() > kLineCountAhead && BookmarksOf(pane).empty())
    c->LinePreparer(lines);
  else
    lines.reset();
  readAhead->Start(pane, file, start, bytes, std::move(lines), BOMSize(), MinCharSize(), early);
}

bool qmViewCore::ScrollVertOnPane(unsigned pane, int type, long long amount) {
  qmViewPaneCtrl* c = Ctrl(pane);
  if (!c) return true;
  const long long page = LinesPerPageOnPane(pane, false);
  long long lines = 0, limit = page + 2;
  switch (type) {
    case qmScrollLineUp:
      lines = -1;
      break;
    case qmScrollLineDown:
      lines = 1;
      break;
    case qmScrollPageUp:
    case qmScrollPageDown:
      if (page <= 0) return true;
      lines = type == qmScrollPageUp ? -page : page;
      limit = PageScrollLimit(page);
      break;
    case qmScrollTop:
      NewFilePosOnPane(pane, 0, qmScreenTop, false, false, 0);
      return true;
    case qmScrollBottom:
      NewFilePosOnPane(pane, GetFileSizeOnPane(pane), qmScreenBottom, false, false, 0);
      return true;
    case qmScrollKeepCaret:
    case qmScrollLines:
      lines = amount;
      if (lines != 1 && lines != -1) limit = 2 * page + 1;
      break;
    default:
      return true;
  }
  if (lines == 0) return true;
  const bool down = lines > 0;
  const long long n = down ? lines : -lines;
  const long long avail = c->NextPosScrollInfo(down);
  const bool segmentEnd = down ? IsLastSegmentOnPane(pane) : Data(pane).fileStartPos <= BOMSize();
  if (avail - n > limit || IsEntireFileInSegmentOnPane(pane) || segmentEnd) {
    LineScrollOnPane(pane, down ? std::min(n, avail) : -std::min(n, avail));
    SetScrollPositionsOnPane(pane);
    return true;
  }
  // Near the segment's edge: scroll, then read a segment around the line that must stay put
  // (the first visible line going up, the last going down).
  c->Freeze();
  const long long keep = Char2FilePosOnPane(pane, down ? c->GetLastVisibleLinePos() : c->GetFirstVisibleLinePos());
  LineScrollOnPane(pane, lines);
  GetAndSetSelOnPane(pane, 0);
  const long long startBefore = Data(pane).fileStartPos;
  GetSegmentOnPane(pane, keep, lines, false);
  if (!down && n >= page) ReachDownToOnPane(pane, keep, n);
  c->Thaw();
  SetScrollPositionsOnPane(pane);
  // Page by page down the file, each segment read is followed by the next.
  if (type == qmScrollPageDown && Data(pane).fileStartPos != startBefore) ReadAheadOnPane(pane);
  return true;
}

// The rows of a line longer than a row holds are cut from where the segment starts when the line
// began before it, so a segment read going up may cut them elsewhere than the one shown before:
// the page it shows from the row kept on top would end before `position`, where the page before
// began, and the text between would be shown on neither. The page is moved down until it
// reaches the position (the row that holds it shown whole), never so far that the caret leaves
// the top.
void qmViewCore::ReachDownToOnPane(unsigned pane, long long position, long long page) {
  qmViewPaneCtrl* c = Ctrl(pane);
  if (!c || page <= 0 || !IsFilePosInSegmentOnPane(pane, position)) return;
  const long long index = File2CharPosInSegmentOnPane(pane, position);
  if (index <= 0) return;
  const long long row = c->LinePositionFromFirstVisibleLine(index);
  const bool inside = c->LinePositionFromFirstVisibleLine(index - 1) == row;
  long long down = row - page + (inside ? 1 : 0);
  const long long caret = Data(pane).caretPos;
  if (IsFilePosInSegmentOnPane(pane, caret))
    down = std::min(down, c->LinePositionFromFirstVisibleLine(File2CharPosInSegmentOnPane(pane, caret)));
  if (down > 0) LineScrollOnPane(pane, down);
}

void qmViewCore::DoVScrollOnPane(unsigned pane, int type, long long position, long long barPosition) {
  qmViewData& d = Data(pane);
  qmViewPaneCtrl* c = Ctrl(pane);
  if (!c) return;
  if (type == qmScrollThumbRelease && position == barPosition) return;
  if (type != qmScrollThumbTrack && type != qmScrollThumbRelease) {
    ScrollVertOnPane(pane, type, position);
    return;
  }
  const double x = qmScrollThumbFraction(position, d.scrollThumb);
  if (IsEntireFileInSegmentOnPane(pane)) {
    long long pos = 0, count = 0;
    c->PosToScrollInfo(c->GetFirstVisibleLinePos(), pos, count);
    ScrollVertOnPane(pane, qmScrollLines, static_cast<long long>(x * double(count - 1)) - pos);
    return;
  }
  const long long current = FileFirstVisLinePosOnPane(pane);
  const long long size = GetFileSizeOnPane(pane);
  long long target = -1;
  bool reread = false;
  if (!d.hexMode && HasCompleteLineIndex()) {
    const long long count = LineCount();
    const long long line = static_cast<long long>(x * double(count - 1));
    target = GetOffsetOfLineOnPane(pane, line);
    const long long n = LinesPerPageOnPane(pane, true);
    const long long before = GetOffsetOfLineOnPane(pane, std::max(line - n, 0LL));
    const long long after = GetOffsetOfLineOnPane(pane, std::min(line + n, count - 1));
    reread = !(IsFilePosInSegmentOnPane(pane, before) && IsFilePosInSegmentOnPane(pane, after));
  }
  if (target < 0) target = static_cast<long long>(double(size) * x);
  if (target != current) NewFilePosOnPane(pane, target, qmScreenTop, reread, false, 0);
}

void qmViewCore::CaretLineFieldsOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  qmViewPaneCtrl* c = Ctrl(pane);
  if (c && IsFilePosInSegmentOnPane(pane, d.caretPos)) {
    const long long index = c->GetCurPos(0);
    const long long line = c->LineFromChar(index);
    // A line not known yet is -1 (shown as such), never the segment's stand-in number.
    d.lineNumber = d.segLinesUnknown ? -1 : line;
    // The block the user selected in the control is the one the column commands work on.
    if (qmViewColumnCommands* columns = host.ColumnCommands()) columns->GetColumnSelectionOnPane(pane);
    // Counted from the start of the file line: the pieces of a wrapped or cut line before the
    // caret's piece are added.
    // The segment's own rows count from its start: the columns of the line before it are added.
    d.columnNumber = c->GetColumn(0) + (line == d.firstLineNumber ? SegmentLeadColumnsOnPane(pane) : 0);
    d.lineNumberDisplay = qmCaretStatusText(d.hexMode, d.caretPos, d.lineNumber, d.columnNumber);
  }
}

void qmViewCore::UpdateLineNumberOnPane(unsigned pane) {
  CaretLineFieldsOnPane(pane);
  host.UpdateLineNumberOnPane(pane);
}
