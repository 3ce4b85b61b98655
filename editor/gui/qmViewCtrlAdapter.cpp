// The view core's pane control over the text control window.
#include "qmViewCtrlAdapter.h"

#include <algorithm>

#include "UnicodeConverter.h"

bool qmViewCtrlAdapter::SetText(const wchar_t* text, long long length) {
  c->SetText(text, length);
  changed = true;
  modified = false;
  return true;
}

long long qmViewCtrlAdapter::GetTextRange(std::vector<wchar_t>& out, long long from, long long to) const {
  qmLineTextAccessConst access(c->lineData);
  from = std::clamp(from, 0LL, c->textLength);
  to = std::clamp(to, from, c->textLength);
  out.assign(c->lineData.text.begin() + from, c->lineData.text.begin() + to);
  return to - from;
}

bool qmViewCtrlAdapter::GetOffsetData(qmFileEncoding enc, std::vector<uint8_t>& bytes, std::vector<int32_t>& table) {
  std::vector<wchar_t> text;
  GetTextRange(text, 0, c->textLength);
  bytes.clear();
  table.clear();
  if (text.empty()) return true;
  std::vector<char> b;
  std::vector<int> t;
  long long consumed = 0, produced = 0;
  if (!FromUnicode(enc, text, b, consumed, produced, &t)) return false;
  bytes.assign(b.begin(), b.end());
  table.assign(t.begin(), t.end());
  return true;
}

bool qmViewCtrlAdapter::IsModifiedSinceLastCheck() {
  const bool was = changed;
  changed = false;
  return was;
}

void qmViewCtrlAdapter::Modify(bool on) {
  modified = on;
  if (on) changed = true;
}

long long qmViewCtrlAdapter::LineFromChar(long long index) const {
  const long long display = c->LineNumber(index);
  qmLineTextAccessConst access(c->lineData);
  return c->lineData.lines[size_t(std::clamp(display, 0LL, c->lineCount))].lineNumber;
}

long long qmViewCtrlAdapter::LineIndex(long long line) const {
  const long long display = c->LineFromRealLineNumber(line);
  qmLineTextAccessConst access(c->lineData);
  return c->lineData.lines[size_t(std::clamp(display, 0LL, c->lineCount))].start;
}

long long qmViewCtrlAdapter::LastLineNumber() const {
  qmLineTextAccessConst access(c->lineData);
  if (c->lineCount < 1) return c->segLineNumber;
  return c->lineData.lines[size_t(c->lineCount - 1)].lineNumber;
}

long long qmViewCtrlAdapter::LinesPerPage(bool partial) const {
  const long long rows = std::max<long long>(c->editor.visibleRows, 1);
  return partial ? std::max(rows, c->docMapShown ? c->docMap.visibleRows : 0) : rows;
}

void qmViewCtrlAdapter::SetFirstVisibleLinePos(long long index) {
  c->ScrollToLine(c->LineNumber(index));
}

long long qmViewCtrlAdapter::LinePositionFromFirstVisibleLine(long long index) const {
  return c->LinePositionFromFirstVisibleLine(index);
}

bool qmViewCtrlAdapter::LineScroll(long long rows) {
  c->SetScrollPosition(c->ScrollPosition() + rows);
  return true;
}

bool qmViewCtrlAdapter::MinScrollReloadPos(bool up, long long& index) const {
  index = up ? 0 : c->textLength;
  return true;
}

void qmViewCtrlAdapter::Thaw() {
  c->frozen = false;
  c->Refresh(false);
}

void qmViewCtrlAdapter::SetFileType(long long language, long long documentLanguage) {
  c->segFileType = language;
  c->fileType = documentLanguage;
}

void qmViewCtrlAdapter::SetLineType(int type) {
  c->eolChar = type == 2 ? 13 : 10;
  c->eolLength = type == 0 ? 2 : 1;
}

void qmViewCtrlAdapter::SetShowCodes(bool spacesTabs, bool lineEnds, bool pageBreaks) {
  c->showSpacesTabs = spacesTabs;
  c->showLineEndings = lineEnds;
  c->showPageBreaks = pageBreaks;
}

void qmViewCtrlAdapter::SetRulerOptions(bool r, bool markers) {
  ruler = r;
  (void)markers;
}

bool qmViewCtrlAdapter::SetWordWrap(bool on, long long method, long long column) {
  c->wordWrap = on;
  c->wrapMode = method;
  c->wrapColumn = column;
  if (c->textSet) c->SetLineBreaks();
  return true;
}

void qmViewCtrlAdapter::SetTabStops(const std::vector<long long>& stops) {
  c->tabStops = stops;
  if (c->textSet) c->SetLineBreaks();
}
