// The pane settings of a file type, the column-marker and tab-stop texts, the reformat options,
// the routing of recordable view actions to the macro recorder, and the moves to a line and
// column and the reload of a pane.
#include <algorithm>

#include <wx/tokenzr.h>

#include "commandid.h"
#include "qmColumnMarkerGroups.h"
#include "qmConfig.h"
#include "qmViewColRules.h"
#include "qmViewCore.h"
#include "qmViewFolding.h"

long long qmLeadingNumber(const wxString& text) {
  const std::wstring s = text.ToStdWstring();
  size_t i = 0;
  while (i < s.size() && (s[i] == L' ' || s[i] == L'\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == L'-' || s[i] == L'+')) negative = s[i++] == L'-';
  long long value = 0;
  for (; i < s.size() && s[i] >= L'0' && s[i] <= L'9'; ++i) {
    if (value > (LLONG_MAX - 9) / 10) break;
    value = value * 10 + (s[i] - L'0');
  }
  return negative ? -value : value;
}

void qmParseColumnMarkers(long long index, const std::vector<wxString>& groups, long long columns[12],
                          bool enabled[12]) {
  for (int i = 0; i < 12; ++i) {
    columns[i] = -1;
    enabled[i] = false;
  }
  if (static_cast<unsigned long long>(index) >= groups.size()) return;
  wxString name;
  std::vector<qmColumnMarkerRow> markers;
  qmReadColumnMarkerGroup(groups[size_t(index)], name, markers);
  for (size_t i = 0; i < markers.size() && i < 12; ++i) {
    columns[i] = qmLeadingNumber(markers[i].column);
    enabled[i] = qmLeadingNumber(markers[i].enabled) != 0;
  }
}

std::vector<long long> qmParseTabStops(const wxString& text) {
  std::vector<long long> stops;
  wxStringTokenizer tokens(text, ",");
  while (tokens.HasMoreTokens() && stops.size() < 12) stops.push_back(qmLeadingNumber(tokens.GetNextToken()));
  if (stops.empty()) stops.push_back(8);
  return stops;
}

bool qmGetParagraphSettings(PARAGRAPHSETTINGS& s) {
  const qmConfig* config = qmConfig::Instance();
  if (!config) return true;
  s.hangingIndent = config->reformatChkBoxHangingIndent;
  s.specifyMargin = !config->reformatRdbLeftMargin;
  s.alignment = config->reformatAlignmentValue;
  s.hangingIndentColumns = int32_t(qmLeadingNumber(config->reformatHangingIndent));
  s.leftMargin = int32_t(qmLeadingNumber(config->reformatSpecifyMargin));
  s.rightMargin = int32_t(qmLeadingNumber(config->reformatRightMarginValue));
  return true;
}

bool qmMacroRecordFor(int id, long long first, long long second, long long third, long long fourth,
                      const wchar_t* text, qmMacroRecord& r, bool& handled) {
  r = qmMacroRecord();
  handled = true;
  switch (id) {
    case ID_COLUMN_CUT: r.code = qmMacroColumnCut; r.first = int32_t(first); return true;
    case ID_COLUMN_DELETE: r.code = qmMacroColumnDelete; r.first = int32_t(first); return true;
    case ID_COLUMN_INSERT:
      r.code = qmMacroColumnInsert;
      r.first = int32_t(first);
      r.text = text ? wxString(text) : wxString();
      return true;
    case ID_COLUMN_NUMBER: {
      r.code = qmMacroColumnInsertNum;
      r.first = int32_t(first);
      r.second = second;
      const bool a = third != 0, b = fourth != 0;
      r.third = a && b ? -1 : a ? -3 : b ? 0 : -2;
      return true;
    }
    case ID_GOTO:
      r.code = qmMacroGotoLine;
      r.first = int32_t(first);
      r.second = int32_t(second);
      r.third = int32_t(third);
      r.flag = fourth != 0;
      return true;
    case ID_WRAP_TO_RETURN: r.code = qmMacroWrapToReturn; r.third = int32_t(first); return true;
    case ID_GOTO_BOOKMARK: {
      const bool forward = int32_t(second) != 0, select = int32_t(third) != 0;
      r.code = forward ? (select ? qmMacroGotoBookMarkSelect : qmMacroGotoBookMark)
                       : (select ? qmMacroPreviousBookmarkSelect : qmMacroPreviousBookmark);
      r.third = forward ? int32_t(first) : -1;
      r.flag = true;
      return true;
    }
    case ID_HEX_INSERT:
      r.code = qmMacroHexInsert;
      r.first = int32_t(first);
      r.flag = int32_t(second) == 0;
      return true;
    case ID_PROCESS_KEY:
    case ID_PROCESS_CHAR: {
      const int32_t key = int32_t(first);
      if (key >= 306 && key <= 308) return false;  // a modifier key alone
      r.code = (id == ID_PROCESS_KEY && key != 9 && key != 13) ? qmMacroKey : qmMacroTypedText;
      r.first = key;
      r.shift = int32_t(second) != 0;
      r.control = int32_t(third) != 0;
      return true;
    }
    default: handled = false; return false;
  }
}

void qmRecordViewFunc(qmMacroRecorder& recorder, int id, long long first, long long second, long long third,
                      long long fourth, const wchar_t* text) {
  if (!recorder.IsRecording() || recorder.IsScriptRunning() || recorder.IsMacroPlaying()) return;
  qmMacroRecord record;
  bool handled = false;
  if (qmMacroRecordFor(id, first, second, third, fourth, text, record, handled))
    recorder.AppendRecord(record);
  else if (!handled)
    recorder.AddGenFunc(id);
}

void qmViewCore::ApplyTypeSettingsOnPane(unsigned pane, const qmViewTypeSettings& s) {
  typeSettings = s;
  typeSettings.wrapColumn = s.wrapMethod != 0 ? s.wrapColumnSetting : -1;
  typeSettings.indentWidth = s.useSpaces ? s.indentSpaces : (s.tabStops.empty() ? 8 : s.tabStops[0]);
  qmViewData& d = Data(pane);
  d.wordWrap = d.wordWrap || s.wordWrapDefault;
  if (qmViewPaneCtrl* c = d.ctrl) {
    c->SetWordWrap(d.wordWrap, typeSettings.wrapMethod, typeSettings.wrapColumn);
    c->SetTabStops(typeSettings.tabStops);
  }
}

bool qmViewCore::WordWrapOnPane(unsigned pane, bool on) {
  qmViewData& d = Data(pane);
  if (d.hexMode && on) return false;
  if (on && d.columnMode) d.columnMode = false;
  if (d.ctrl && d.ctrl->SetWordWrap(on, typeSettings.wrapMethod, typeSettings.wrapColumn)) d.wordWrap = on;
  return true;
}

void qmViewCore::GoToLineColOnPane(unsigned pane, long long line, long long column, bool tabsAsOne, bool select,
                                   bool show) {
  host.UpdateFile();
  const long long size = GetFileSizeOnPane(pane);
  long long start = GetOffsetOfLineOnPane(pane, line);
  if (start == -1) start = size;
  long long target = start;
  if (column > 0 && start < size) {
    // The column within the line, stopping before its terminator. Counted as the status bar
    // counts it, a tab up to its next stop (a column inside a tab goes after the tab), unless
    // tabs count as one column. Every character is a column at least, so the column's character
    // lies within the first column + 1 characters.
    std::vector<wchar_t> text;
    const long long n = GetTextOnPane(pane, text, start, std::min(size, start + (column + 2) * 4));
    const std::vector<long long>& tabs = TypeSettings().tabStops;
    long long i = 0, at = 0;
    while (i < n && at < column && text[size_t(i)] != L'\r' && text[size_t(i)] != L'\n') {
      at += tabsAsOne ? 1 : qmColTextWidth(&text[size_t(i)], 1, at, tabs);
      ++i;
    }
    target = std::min(String2FilePos(start, i, text.data()), size);
  }
  // The control's caret follows too, so that a scroll that takes the caret back from the control
  // keeps the target.
  const long long anchor = select ? Data(pane).caretPos : target;
  SetSelectPosOnPane(pane, std::min(anchor, target), std::max(anchor, target), target >= anchor, true, false, true, true);
  // A caret left in folded lines would be drawn on the fold's header while typing went into
  // the lines no one sees: the folds holding its line open (the folds nested beside it stay).
  if (show && host.ShowAutoUnhide() && HasHiddenLinesOnPane(pane)) {
    const long long caretLine = GetLineFromFilePosOnPane(pane, target, false);
    if (qmViewFolding(*this).UnHideLinesOnPane(pane, caretLine, caretLine, true, true)) host.DocumentFoldsChanged();
  }
  NewFilePosOnPane(pane, target, show ? qmScreenCentreIfOff : qmScreenNone, false, false, 0);
}

void qmViewCore::ReloadViewOnPane(unsigned pane, bool toLineCol, long long delta) {
  qmViewData& d = Data(pane);
  const long long firstVisible = FileFirstVisLinePosOnPane(pane);
  const long long line = toLineCol ? CaretLineOnPane(pane) : d.lineNumber;
  const long long column = d.columnNumber;
  d.columnModeAuto = false;
  d.findTargets.clear();
  const long long length = d.hexMode ? d.fileEndPos - d.fileStartPos : GetTextLengthOnPane(pane);
  ReadSegmentOnPane(pane, d.fileStartPos, length + delta);
  if (toLineCol)
    GoToLineColOnPane(pane, line, column, true, false, true);
  else
    NewFilePosOnPane(pane, firstVisible + delta, qmScreenTop, false, false, 0);
}
