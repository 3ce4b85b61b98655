// Column mode: switching, geometry and the column selection.
#include "qmViewCol.h"

#include <algorithm>
#include <new>
#include <string>

#include <wx/intl.h>

#include "EncodingLookup.h"
#include "UnicodeConverter.h"
#include "qmViewCore.h"

namespace {

const char* const kColHexRefusal = "This operation not supported in HEX mode";
const char* const kColFixedFont = "A fixed width font is required for Column Mode";

}  // namespace

bool qmViewColHost::SetClipboardUtf8(const char* text, long long length, bool append) {
  std::wstring wide;
  try {
    wide.resize(size_t(std::max(0LL, length)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  size_t produced = 0;
  if (DecodeWellFormedUtf8Prefix(text, wide.size(), &wide[0], nullptr, L'\0', produced) != wide.size()) return false;
  return SetClipboardData(wide.data(), static_cast<long long>(produced), append);
}

const std::vector<long long>& qmViewCol::Tabs() const { return core.TypeSettings().tabStops; }

bool qmViewCol::IsColumnModeOnPane(unsigned pane) const { return core.Data(pane).columnMode; }

// ---- mode ----

void qmViewCol::OnColumnMode() {
  const unsigned pane = core.ActivePane();
  EditColumnsOnPane(pane, !IsColumnModeOnPane(pane), false, nullptr);
  host.RecordColumnModeCommand();
  host.ReleaseExtraCarets(pane);
  host.FocusPane(pane);
}

bool qmViewCol::EditColumns(bool on, bool automatic, wxString* message) {
  return EditColumnsOnPane(core.ActivePane(), on, automatic, message);
}

bool qmViewCol::EditColumnsOnPane(unsigned pane, bool on, bool automatic, wxString* message) {
  qmViewData& d = core.Data(pane);
  wxString refusal;
  if (on && d.hexMode) {
    refusal = wxGetTranslation(kColHexRefusal);
  } else if (on != d.columnMode) {
    host.FreezePane(pane);
    bool refused = false;
    if (on) {
      host.SetPaneFont(pane, true);
      if (host.IsProportionalFontOnPane(pane)) {
        refusal = wxGetTranslation(kColFixedFont);
        host.SetPaneFont(pane, false);
        refused = true;
      }
    }
    if (!refused) {
      if (d.wordWrap) core.WordWrapOnPane(pane, false);
      if (d.ctrl && host.CtrlSetColumnMode(pane, on)) {
        d.columnMode = on;
        d.columnModeAuto = on && automatic;
        host.SetPaneFont(pane, on);
      } else if (on) {
        host.SetPaneFont(pane, false);
      }
    }
    host.ThawPane(pane);
  }
  if (!refusal.empty()) {
    if (message)
      *message = refusal;
    else
      host.StatusMessage(refusal);
  }
  return d.columnMode;
}

bool qmViewCol::SetColumnModeOnPane(unsigned pane, bool on) {
  if (!core.Ctrl(pane)) return false;
  return host.CtrlSetColumnMode(pane, on);
}

bool qmViewCol::SetColumnMode(bool on) { return SetColumnModeOnPane(core.ActivePane(), on); }

void qmViewCol::ReleaseAutoColumnModeOnPane(unsigned pane) {
  const qmViewData& d = core.Data(pane);
  if (!d.columnModeAuto) return;
  if (core.IsSelectionActiveOnPane(pane, 0) || ColMultilineSelectOnPane(pane, false)) return;
  EditColumnsOnPane(pane, false, false, nullptr);
  core.Data(pane).columnModeAuto = false;
}

void qmViewCol::ReleaseAutoColumnMode() { ReleaseAutoColumnModeOnPane(core.ActivePane()); }

// ---- geometry ----

bool qmViewCol::ReadLineAt(unsigned pane, long long pos, long long limit, std::vector<wchar_t>& text,
                           long long& lineStart) {
  lineStart = core.GetStartOfLineFilePosOnPane(pane, pos);
  const long long size = core.GetFileSizeOnPane(pane);
  const long long to = std::min(size, lineStart + limit);
  text.clear();
  if (to <= lineStart) return false;
  return core.GetTextOnPane(pane, text, lineStart, to) > 0;
}

long long qmViewCol::GetColumnFromFilePosOnPane(unsigned pane, long long pos) {
  const long long lineStart = core.GetStartOfLineFilePosOnPane(pane, pos);
  std::vector<wchar_t> text;
  if (pos <= lineStart || core.GetTextOnPane(pane, text, lineStart, pos) <= 0) return 0;
  return qmColTextColumn(text.data(), static_cast<long long>(text.size()), Tabs());
}

long long qmViewCol::GetColumnFromFilePos(long long pos) { return GetColumnFromFilePosOnPane(core.ActivePane(), pos); }

long long qmViewCol::GetOffsetFromColumnOnPane(unsigned pane, long long pos, long long column, bool tabsAsOne) {
  std::vector<wchar_t> text;
  long long lineStart = 0;
  if (!ReadLineAt(pane, pos, 20000, text, lineStart)) return 0;
  const long long index =
      qmColOffsetOfColumn(text.data(), static_cast<long long>(text.size()), column, tabsAsOne, Tabs());
  return core.String2FilePos(lineStart, index, text.data()) - pos;
}

long long qmViewCol::GetOffsetFromColumn(long long pos, long long column, bool tabsAsOne) {
  return GetOffsetFromColumnOnPane(core.ActivePane(), pos, column, tabsAsOne);
}

long long qmViewCol::ColumnNumberOnPane(unsigned pane) const {
  const qmViewPaneCtrl* c = core.Ctrl(pane);
  return c ? c->GetColumn(0) : 0;
}

long long qmViewCol::ColumnNumber() const { return ColumnNumberOnPane(core.ActivePane()); }

bool qmViewCol::GetColumnLines(long long pos1, long long pos2, long long& line1, long long& line2) {
  const unsigned pane = core.ActivePane();
  line1 = std::max(0LL, core.GetLineFromFilePosOnPane(pane, pos1, false));
  line2 = pos2 == pos1 ? line1 : std::max(0LL, core.GetLineFromFilePosOnPane(pane, pos2, false));
  return true;
}

void qmViewCol::GetColumnBlockLines(unsigned pane, long long pos1, long long pos2, long long& line1,
                                    long long& line2, long long& lastLineEnd, bool countLines) {
  lastLineEnd = -1;
  line1 = std::max(0LL, core.GetLineFromFilePosOnPane(pane, pos1, false));
  if (pos2 == pos1) {
    line2 = line1;
    return;
  }
  qmDocumentCore* doc = core.Document();
  const qmViewData& d = core.Data(pane);
  // A block's last line outside the pane's text would be found in the line index, which is
  // built over the whole file when it is not there yet: without one, the block's lines are
  // counted from its first line's start and its last line's end found from pos2, which reads no
  // more than the block (the line index's own count, so the numbers are the same). A position
  // inside a character is left to the index.
  const long long bom = core.BOMSize();
  if (doc && !d.hexMode && !doc->GetLineIndex().HasLineInfo() && pos2 > bom &&
      (pos2 - bom) % std::max(1, GetMinCharSize(doc->GetEncoding())) == 0 &&
      !core.IsEntireFileInSegmentOnPane(pane) && !(d.ctrl && core.IsFilePosInSegmentOnPane(pane, pos2))) {
    const long long rangeStart = core.GetOffsetOfLineOnPane(pane, line1);
    if (!doc->GetLineIndex().HasLineInfo() && core.Host().UpdateFile()) {
      qmLineIndex& index = doc->GetLineIndex();
      line2 = countLines ? line1 + index.NumberOfLines(rangeStart, pos2) : -1;
      lastLineEnd = index.OffsetOfLine(pos2, 1);
      if (lastLineEnd < 0) lastLineEnd = doc->GetFileSize();
      return;
    }
  }
  line2 = std::max(0LL, core.GetLineFromFilePosOnPane(pane, pos2, false));
}

// ---- the column selection ----

bool qmViewCol::SetColumnSelection(long long line1, long long line2, long long column1, long long column2,
                                   bool autoColumn, bool flag) {
  const unsigned pane = core.ActivePane();
  qmViewData& d = core.Data(pane);
  if (autoColumn && !d.columnMode && !d.columnModeAuto && column1 != column2)
    EditColumnsOnPane(pane, true, true, nullptr);
  const long long size = core.GetFileSizeOnPane(pane);
  const auto lineStart = [&](long long line) { return line < 0 ? size : core.GetOffsetOfLineOnPane(pane, line); };
  long long start = lineStart(line1);
  const long long second = lineStart(line2);
  long long end;
  if (d.columnMode) {
    // Each end stands at the boundary before its column, where a block command leaves the caret.
    start += GetOffsetFromColumnOnPane(pane, start, column1 - 1, false);
    end = second + GetOffsetFromColumnOnPane(pane, second, column2 - 1, false);
    d.columnStart = column1;
    d.columnEnd = column2;
  } else {
    end = second + GetOffsetFromColumnOnPane(pane, second, 20000, false);
  }
  core.SetSelectPosOnPane(pane, start, end, true, flag, false, false, true);
  if (d.columnMode) host.CtrlSetColSel(pane, d.columnStart, d.columnEnd);
  return true;
}

bool qmViewCol::SetColumnSelectPos(long long pos1, long long pos2, bool autoColumn, bool flag) {
  const unsigned pane = core.ActivePane();
  qmViewData& d = core.Data(pane);
  const long long column1 = GetColumnFromFilePosOnPane(pane, pos1);
  const long long column2 = pos2 == pos1 ? column1 : GetColumnFromFilePosOnPane(pane, pos2);
  if (autoColumn && !d.columnMode && !d.columnModeAuto && column1 != column2)
    EditColumnsOnPane(pane, true, true, nullptr);
  if (d.columnMode) {
    d.columnStart = std::min(column1, column2);
    d.columnEnd = std::max(column1, column2);
  }
  core.SetSelectPosOnPane(pane, pos1, pos2, true, flag, false, false, true);
  if (d.columnMode) host.CtrlSetColSel(pane, d.columnStart, d.columnEnd);
  return true;
}

bool qmViewCol::GetColumnSelectionOnPane(unsigned pane) {
  if (!core.Ctrl(pane)) return false;
  long long start = 0, end = 0;
  if (host.CtrlGetColumnSelection(pane, start, end)) {
    core.Data(pane).columnStart = start;
    core.Data(pane).columnEnd = end;
  }
  return true;
}

bool qmViewCol::GetColumnSelection() { return GetColumnSelectionOnPane(core.ActivePane()); }

bool qmViewCol::GetColumns(long long& start, long long& end) {
  const qmViewData& d = core.Data(core.ActivePane());
  start = d.columnStart, end = d.columnEnd;
  if (start == -1 && end == -1) start = end = 0;
  return true;
}

bool qmViewCol::SetColSelOnPane(unsigned pane, long long start, long long end) {
  if (!core.Ctrl(pane)) return false;
  return host.CtrlSetColSel(pane, start, end);
}

bool qmViewCol::SetColSel(long long start, long long end) { return SetColSelOnPane(core.ActivePane(), start, end); }

bool qmViewCol::ColMultilineSelectOnPane(unsigned pane, bool nonEmpty) {
  const qmViewData& d = core.Data(pane);
  if (!d.ctrl || !d.columnMode) return false;
  const long long s = core.GetFileSelStartPosOnPane(pane, 0), e = core.GetFileSelEndPosOnPane(pane, 0);
  if (s == e) return false;
  if (nonEmpty && d.columnStart == d.columnEnd) return false;
  return core.GetLineFromFilePosOnPane(pane, s, false) != core.GetLineFromFilePosOnPane(pane, e, false);
}

bool qmViewCol::ColMultilineSelect(bool nonEmpty) { return ColMultilineSelectOnPane(core.ActivePane(), nonEmpty); }

bool qmViewCol::MoveColumnSelect(bool right) {
  const unsigned pane = core.ActivePane();
  const qmViewData& d = core.Data(pane);
  if (!host.MultiCaretSetting() || !d.columnMode || !d.ctrl || !ColMultilineSelectOnPane(pane, false) ||
      d.columnStart != d.columnEnd)
    return false;
  const long long last = std::min<long long>(host.MaxColumns(), 20000) - 1;
  long long column = d.columnStart;
  if (right && column < last)
    ++column;
  else if (!right && column > 0)
    --column;
  if (column != d.columnStart) {
    long long line1 = 0, line2 = 0;
    GetColumnLines(core.GetFileSelStartPosOnPane(pane, 0), core.GetFileSelEndPosOnPane(pane, 0), line1, line2);
    SetColumnSelection(line1, line2, column, column, false, false);
  }
  return true;
}

long long qmViewCol::JustifyLine(int cmd, std::wstring& buffer, long long count, long long left, long long right) {
  return qmColJustify(cmd, buffer, count, left, right, Tabs());
}
