// The view core's pane control over the text control window.
#include "qmViewCtrlAdapter.h"

#include <algorithm>


// Modify(false) comes after the text goes in, so the control ends up unmodified whatever the load
// did to its flag, and ModifyCheck runs on the cleared state.
bool qmViewCtrlAdapter::SetText(const wchar_t* text, long long length) {
  c->SetText(text, length);
  c->Modify(false);
  c->ModifyCheck();
  return true;
}

long long qmViewCtrlAdapter::GetTextRange(std::vector<wchar_t>& out, long long from, long long to) const {
  return c->GetText(out, from, to);
}

// The control fills vectors of char and int, so the results are copied element by element into the
// caller's types. On failure both output vectors keep what they held.
bool qmViewCtrlAdapter::GetOffsetData(qmFileEncoding enc, std::vector<uint8_t>& bytes, std::vector<int32_t>& table) {
  std::vector<char> b;
  std::vector<int> t;
  if (!c->GetOffsetData(enc, b, t)) return false;
  bytes.assign(b.begin(), b.end());
  table.assign(t.begin(), t.end());
  return true;
}

void qmViewCtrlAdapter::SetFirstVisibleLinePos(long long index) {
  c->ScrollToLine(c->LineNumber(index));
}

long long qmViewCtrlAdapter::LinePositionFromFirstVisibleLine(long long index) const {
  return c->LinePositionFromFirstVisibleLine(index);
}

// The flag is cleared before the refresh is asked for, so the repaint finds the control no longer
// frozen.
void qmViewCtrlAdapter::Thaw() {
  c->frozen = false;
  c->Refresh(false);
}

// Type 0 gives character 10 with length 2, type 2 gives 13 with length 1, and other types give 10
// with length 1.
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
  // Before a text is set, the three wrap settings are only stored; with one in place its lines are
  // broken again at once.
  if (c->textSet) c->SetLineBreaks();
  return true;
}

