// The text control core: construction, the cached settings and the small shared helpers.
#include "qmTextCtrlCore.h"

#include <algorithm>

#include "ThemeLibrary.h"
#include "qmConfig.h"
#include "qmWordFileStore.h"

const wchar_t qmTextCtrlCore::sSpace = L' ';
const wchar_t qmTextCtrlCore::sTab = L'\t';

// Defaults until the first CfgUpdate.
unsigned char qmTextCtrlCore::cfgPageChar = 12;
bool qmTextCtrlCore::cfgCountWrappedLineNumbers = false;
bool qmTextCtrlCore::cfgAllowPosBeyondLineEnd = false;
bool qmTextCtrlCore::cfgStopAtUnderscore = false;
bool qmTextCtrlCore::cfgStopAtCamelCase = false;
bool qmTextCtrlCore::cfgBreakHyphen = true;
bool qmTextCtrlCore::cfgAutoIndent = true;
bool qmTextCtrlCore::cfgAutoIndentWrappedLines = true;
bool qmTextCtrlCore::cfgNoDragDrop = false;
bool qmTextCtrlCore::cfgCursorOffSelection = false;
bool qmTextCtrlCore::cfgDisableLeftCursorToPrevLine = false;
bool qmTextCtrlCore::cfgHomeKeyToFirstCol = false;
bool qmTextCtrlCore::cfgSelectLineMouseMargin = true;
bool qmTextCtrlCore::cfgOneBasedRuler = true;
bool qmTextCtrlCore::cfgShowLastLine = true;
bool qmTextCtrlCore::cfgBraceMatchInComments = false;
bool qmTextCtrlCore::cfgAutoBraceMatch = true;
long long qmTextCtrlCore::cfgMaxColumns = 4097;
std::function<void()> qmTextCtrlCore::outOfMemoryNotice;

std::recursive_mutex qmLineTextData::criticalSection;

qmTextCtrlCore::qmTextCtrlCore() : editor(this, false), docMap(this, true) {}

void qmTextCtrlCore::ClassInit(bool) { CfgUpdate(); }

void qmTextCtrlCore::CfgUpdate() {
  const qmConfig* c = qmConfig::Instance();
  cfgPageChar = c->printPageBreakChar;
  cfgCountWrappedLineNumbers = c->countWrappedLineNumbers;
  cfgAllowPosBeyondLineEnd = c->cursorBeyoundLineEnd;
  cfgStopAtUnderscore = c->stopAtUnderscore;
  cfgStopAtCamelCase = c->stopAtCamelCase;
  cfgBreakHyphen = c->reformatBreakHyphens;
  cfgAutoIndent = c->autoIndent;
  cfgAutoIndentWrappedLines = c->autoIndentWrappedLines;
  cfgNoDragDrop = c->noDragDrop;
  cfgCursorOffSelection = c->cursorOffSelection;
  cfgDisableLeftCursorToPrevLine = c->noLeftCursorToPrevLine;
  cfgHomeKeyToFirstCol = c->absoluteHome;
  cfgSelectLineMouseMargin = c->allowLineSelect;
  cfgOneBasedRuler = c->oneBasedRuler;
  cfgShowLastLine = c->showHideLastLine;
  cfgBraceMatchInComments = c->braceMatchInComments;
  cfgAutoBraceMatch = c->autoBraceMatching;
  // A value below 1 (a damaged configuration) would make every position a line end.
  cfgMaxColumns = std::clamp(c->maxColumns, 1, 20000) + 1;
  qmWordFiles().CfgUpdate();
}

const korThemes::Theme* qmTextCtrlCore::CurrentTheme() {
  const korThemes::ThemeLibrary* lib = korThemes::ThemeLibrary::GetPtr();
  return lib ? lib->GetCurrent() : nullptr;
}

bool ValidColumn(int column, const int ranges[10]) {
  if (ranges[0] == 0 && ranges[1] == 0) return true;
  for (int k = 0; k < 5; ++k)
    if (ranges[2 * k] - 1 <= column && column < ranges[2 * k + 1]) return true;
  return false;
}

long long qmTabCells(long long column, const std::vector<long long>& tabStops) {
  if (tabStops.empty()) return 1;
  long long stop = 0;
  for (size_t i = 0;; ++i) {
    const long long w = std::max<long long>(1, tabStops[i]);
    if (i + 1 >= tabStops.size() || stop + w > column) return w - (column - stop) % w;
    stop += w;
  }
}
