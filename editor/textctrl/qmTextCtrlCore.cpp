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
  cfgAllowLowAscii = c->allowLowAscii;
  // A value below 1 (a damaged configuration) would make every position a line end.
  cfgMaxColumns = std::clamp(c->maxColumns, 1, 20000) + 1;
  qmWordFiles().CfgUpdate();
}

const korThemes::Theme* qmTextCtrlCore::CurrentTheme() {
  const korThemes::ThemeLibrary* lib = korThemes::ThemeLibrary::GetPtr();
  return lib ? lib->GetCurrent() : nullptr;
}
