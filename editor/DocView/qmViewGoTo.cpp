/*
 * Moves the active pane's caret to a place asked for in a dialog or passed by the caller. A pane
 * in hex mode goes to GoToHex at once; otherwise GoTo fills a request from the remembered field
 * and mode, lets the host show it and branches by mode. Jumps recorded for macros are recorded
 * before the caret moves. Page breaks are found by reading the document piece by piece, and
 * AtEndOfFile keeps a position between calls.
 */
#include "qmViewGoTo.h"

#include <algorithm>
#include <vector>

#include <wx/intl.h>

#include "qmGoToText.h"
#include "qmViewBookmarks.h"
#include "qmViewColRules.h"
#include "qmViewCore.h"

int qmViewGoTo::gotoMode = 0;
wxString qmViewGoTo::gotoCur;
wxString qmViewGoTo::gotoHex;
wxArrayString qmViewGoTo::gotoLineHist;
wxArrayString qmViewGoTo::gotoPageHist;

bool qmViewGoTo::GoTo(long long value, long long column, int mode, bool select, bool noDialog) {
  const unsigned pane = core.ActivePane();
  if (core.Data(pane).hexMode) return GoToHex(value, mode, noDialog);

  qmViewData& d = core.Data(pane);
  const long long currentLine = std::max(0LL, core.GetLineFromFilePosOnPane(pane, d.selStart, false));
  long long currentColumn = 0;
  const long long lineStart = core.GetStartOfLineFilePosOnPane(pane, d.selStart);
  if (lineStart >= 0 && lineStart < d.selStart) {
    // The column as the status bar shows it (a tab up to its stop): a column typed or kept
    // counts the same way.
    std::vector<wchar_t> text;
    const long long n = std::max(0LL, core.GetTextOnPane(pane, text, lineStart, d.selStart));
    currentColumn = qmColTextColumn(text.data(), std::min(n, (long long)text.size()), core.TypeSettings().tabStops);
  }

  qmGoToRequest request;
  request.text = gotoCur;
  request.mode = gotoMode;
  // Names go in by list order, so an index found among them below is also the bookmark's index.
  for (size_t i = 0; i < bookmarks.List().size(); ++i) request.bookmarks.Add(bookmarks.GetBookmarkName(static_cast<long long>(i), -1));
  if (!noDialog) {
    // Cancelling returns true, since false stands for a page break that was not found.
    if (!host.GoToDialog(request)) return true;
    if (request.shiftHeld) select = true;
    mode = request.mode;
  }
  gotoMode = mode;
  std::wstring field = request.text.ToStdWstring();
  const int relative = qmGoToRelativeSign(field);

  switch (mode) {
    case qmGoToBookmark: {
      if (!noDialog) {
        // The first of several equal names wins; a name that matches none leaves -1, and nothing
        // is recorded or moved.
        value = -1;
        for (size_t i = 0; i < request.bookmarks.size(); ++i)
          if (request.bookmarks[i] == wxString(field)) {
            value = static_cast<long long>(i);
            break;
          }
      }
      if (value < 0) return true;
      host.Record(kRecordGoToBookmark, value, 1, select, 0);
      bookmarks.GoToBookmark(true, value, select);
      return true;
    }
    case qmGoToCharPosition: {
      const long long target = core.Char2FilePosOnPane(pane, value - 1);
      if (target >= 0) core.SetSelectPosOnPane(pane, target, target, true, false, false, true, true);
      return true;
    }
    case qmGoToPageBreak:
      return GoToPage(wxString(field), relative, value, select, !noDialog);
    default: {
      long long line = value, col = column - 1;
      if (!noDialog) {
        const qmGoToLineCol target = qmParseGoToLineCol(request.text.ToStdWstring(), currentLine + 1, currentColumn);
        line = target.line;
        col = target.column;
      }
      line = std::max(1LL, line);
      col = std::max(0LL, col);
      host.Record(kRecordGoTo, mode, line, col, select);
      core.GoToLineColOnPane(pane, line - 1, col, false, select, true);
      return true;
    }
  }
}

bool qmViewGoTo::GoToHex(long long value, int mode, bool noDialog) {
  const unsigned pane = core.ActivePane();
  wxString text = gotoHex;
  const bool skipDialog = mode == qmGoToHexOffset && noDialog;
  if (!skipDialog && !host.HexGoToDialog(text)) return true;
  gotoHex = text;
  if (!noDialog) value = qmPrefixedNumberValue(text.ToStdWstring());
  value = std::max(0LL, value);
  // Recorded before the cut to the file size: offset 5000 in a file of 100 bytes is recorded as
  // 5000, while the caret goes to 100.
  host.Record(kRecordGoTo, qmGoToHexOffset, value, 0, 0);
  const long long target = std::min(value, core.GetFileSizeOnPane(pane));
  core.SetSelectPosOnPane(pane, target, target, true, true, false, true, true);
  core.NewFilePosOnPane(pane, target, qmScreenRowIfOff, false, false, 0);
  return true;
}

long long qmViewGoTo::ScanCharacter(wchar_t ch, long long n, long long countTo) {
  qmDocumentCore* doc = core.Document();
  if (!doc) return -1;
  const long long size = core.GetFileSizeOnPane(core.ActivePane());
  const long long stop = countTo >= 0 ? std::min(countTo, size) : size;
  long long position = core.BOMSize(), found = 0;
  std::vector<wchar_t> text;
  while (position < stop) {
    long long start = position, end = position;
    const long long count = doc->ReadUniAdjust(position, stop);
    // A piece that ends where it began would keep the loop from advancing, so it counts as a
    // failure: -1, in counting mode too.
    if (count <= 0 || !doc->ReadToUnicode(text, count, start, end) || end <= start) return -1;
    // The count runs on across pieces. With countTo given, the early return is off and n plays no
    // part.
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == ch && ++found == n && countTo < 0) return core.String2FilePos(start, static_cast<long long>(i), text.data());
    position = end;
  }
  return countTo >= 0 ? found : -1;
}

bool qmViewGoTo::GoToPage(const wxString& field, int relative, long long value, bool select, bool fromDialog) {
  const unsigned pane = core.ActivePane();
  if (fromDialog) value = qmPrefixedNumberValue(field.ToStdWstring());
  // Edits are written back first, because the scan reads the document and not the pane's text.
  core.Host().UpdateFile();
  long long n = value;
  if (relative) {
    // With 3 breaks before the caret, a relative of -1 and value 2 give n = 1, the first break;
    // value 5 gives -2, raised to 0, the start of the data. A failed count is taken as 0.
    const long long before = ScanCharacter(host.PageBreakChar(), 0, core.Data(pane).caretPos);
    n = std::max(0LL, std::max(0LL, before) + relative * value);
  }
  host.Record(kRecordGoTo, qmGoToPageBreak, value, 0, select);
  long long target = core.BOMSize();
  if (n > 0) {
    target = ScanCharacter(host.PageBreakChar(), n, -1);
    if (target < 0) {
      host.ShowError(_("Page break ") + wxString::Format("%lld", value) + _(" not found "));
      return false;
    }
  }
  // The range is passed in ascending order and its direction apart: selecting from caret 500 to a
  // break at 200 gives 200..500 with the flag false.
  const long long anchor = select ? core.Data(pane).caretPos : target;
  core.SetSelectPosOnPane(pane, std::min(anchor, target), std::max(anchor, target), target >= anchor, true, false,
                          true, true);
  core.NewFilePosOnPane(pane, target, qmScreenRowIfOff, false, false, 0);
  return true;
}

bool qmViewGoTo::Step(int direction) {
  host.EndIncrementalSearch();
  // The caret's file position, whatever the width of the characters before it.
  const unsigned pane = core.ActivePane();
  core.GetAndSetSelOnPane(pane, 0);
  const long long position = core.Data(pane).selStart;
  return host.GotoHistory(position, direction);
}

bool qmViewGoTo::AtEndOfFile() {
  const unsigned pane = core.ActivePane();
  const long long caret = core.Data(pane).caretPos;
  // A loop whose command no longer moves the caret must end too. At 40 in a file of 100 bytes the
  // first call answers false and keeps 40, a second at 40 answers true and clears it, so a later
  // loop starts afresh.
  if (caret == core.GetFileSizeOnPane(pane) || caret == endOfFileCheckPos) {
    endOfFileCheckPos = -1;
    return true;
  }
  endOfFileCheckPos = caret;
  return false;
}
