// The column commands' worker: a command on the active pane's selection turned into one run of
// the block engine over the selection's lines, or down to the end of the file from the caret's
// line, and the change announced to the other panes.
#include <algorithm>
#include <cwchar>
#include <string>

#include "qmDocumentUndo.h"
#include "qmViewCol.h"
#include "qmViewCore.h"
#include "qmUndoView.h"

bool qmViewCol::ColInsertDeleteWorker(int cmd, const wchar_t* text, long long count, bool flag,
                                      const qmColumnNumbers* numbers) {
  qmDocumentCore* doc = core.Document();
  if (!doc) return false;
  if (cmd == qmColInsert && (!text || count == 0)) return false;
  if (cmd == qmColNumbers && !numbers) return false;
  const unsigned pane = core.ActivePane();
  qmViewData& d = core.Data(pane);
  const long long size = core.GetFileSizeOnPane(pane);
  const long long selStart = core.GetFileSelStartPosOnPane(pane, 0);
  const long long selEnd = core.GetFileSelEndPosOnPane(pane, 0);
  const long long anchor = d.selAnchor;
  const bool justify = cmd == qmColLeft || cmd == qmColCentre || cmd == qmColRight;

  // Without a block over several lines the command runs from the caret's line to the file's end.
  long long end = selEnd;
  if (!justify && (selStart == selEnd || core.GetLineFromFilePosOnPane(pane, selStart, false) ==
                                             core.GetLineFromFilePosOnPane(pane, selEnd, false)))
    end = size;
  long long start = selStart;
  long long columnStart = d.columnStart, columnEnd = d.columnEnd;
  const bool anchorAtEnd = anchor == end;
  if ((anchorAtEnd && columnStart < columnEnd) || (anchor == selStart && columnEnd < columnStart))
    start += GetOffsetFromColumnOnPane(pane, anchor, anchorAtEnd ? columnStart : columnEnd, false);
  start = std::max(0LL, std::min(start, size));

  if ((cmd == qmColCut || cmd == qmColDelete) && count > 0) {
    columnStart = std::min(columnStart, columnEnd);
    columnEnd = columnStart + count;
  }

  if (cmd == qmColInsert && ColMultilineSelectOnPane(pane, true)) {
    const long long g = std::max(0LL, std::min(columnStart, columnEnd));
    const long long h = g + qmColTextWidth(text, static_cast<long long>(std::wcslen(text)), g, Tabs());
    if (h == columnEnd) {
      CutCopyPasteColumn(qmColInsert, start, end, columnStart, columnEnd, text, flag);
    } else {
      // The block gives way to the text: removed, the text put in at its left edge, and the
      // inserted block selected, as one undo step.
      long long line1 = 0, line2 = 0;
      GetColumnLines(start, end, line1, line2);
      qmUndoView* undo = host.ColumnUndoView();
      if (undo) doc->SaveUndo(undo, UNDO_GROUP_BEGIN, 0, false, true, -1, -1, 0, 0);
      host.FreezePane(pane);
      CutCopyPasteColumn(qmColDelete, start, end, columnStart, columnEnd, nullptr, false);
      SetColumnSelection(line1, line2, g, g, false, true);
      CutCopyPasteColumn(qmColInsert, start, core.GetFileSelEndPosOnPane(pane, 0), g, g, text, false);
      SetColumnSelection(line1, line2, g, h, false, true);
      host.ThawPane(pane);
      if (undo) doc->SaveUndo(undo, UNDO_GROUP_END, 0, false, true, -1, -1, 0, 0);
    }
  } else if (cmd == qmColNumbers) {
    // The pad text: twenty blanks, the first a zero with leading zeros.
    static const wchar_t kBlanks[] = L"                    ";
    static const wchar_t kZeros[] = L"0                   ";
    qmColumnNumbers series = *numbers;
    series.pad = series.leadingZeros ? kZeros : kBlanks;
    CutCopyPasteColumn(qmColNumbers, start, end, columnStart, columnEnd, nullptr, flag, &series);
  } else {
    CutCopyPasteColumn(cmd, start, end, columnStart, columnEnd, cmd == qmColInsert ? text : nullptr, flag);
  }
  core.Host().NotifyDocumentChange(pane, start, start, nullptr, 0, core.GetFileSizeOnPane(pane) - size, 0, true);
  return true;
}
