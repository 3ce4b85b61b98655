// The view core's pane control over the text control's core.
#include "qmViewTextCtrlAdapter.h"

#include <algorithm>

bool qmViewTextCtrlAdapter::SetText(const wchar_t* text, long long length) {
  SetControlText(text, length);
  c->Modify(false);
  c->ModifyCheck();
  return true;
}

long long qmViewTextCtrlAdapter::GetTextRange(std::vector<wchar_t>& out, long long from, long long to) const {
  return c->GetText(out, from, to);
}

bool qmViewTextCtrlAdapter::GetOffsetData(qmFileEncoding enc, std::vector<uint8_t>& bytes, std::vector<int32_t>& table) {
  std::vector<char> b;
  std::vector<int> t;
  if (!c->GetOffsetData(enc, b, t)) return false;
  bytes.assign(b.begin(), b.end());
  table.assign(t.begin(), t.end());
  return true;
}

void qmViewTextCtrlAdapter::SetFirstVisibleLinePos(long long index) {
  c->UpdateVisibleLines(c->LineNumber(index), false);
  PlaceCarets();
  Repaint();
}

void qmViewTextCtrlAdapter::PlaceCarets() {
  c->CreateCaret();
  if (!c->textSet) return;
  for (qmCaret& k : c->carets) c->SetCaret(k.pos, true, false, k, -1, -1);
}

long long qmViewTextCtrlAdapter::NextPosScrollInfo(bool down) const {
  long long lines = 0;
  c->NextPosScrollInfo(down, true, lines);
  return lines;
}

long long qmViewTextCtrlAdapter::LinePositionFromFirstVisibleLine(long long index) const {
  return c->LinePositionFromFirstVisibleLine(index);
}

bool qmViewTextCtrlAdapter::ECGetSel(long long& start, long long& end, int caret, bool) const {
  const qmCaret& k = c->GetCaret(caret);
  start = k.selStart;
  end = k.selEnd;
  return k.anchor == k.selStart;
}

void qmViewTextCtrlAdapter::ECSetSel(long long start, long long end, bool, bool forward, bool, bool, int caret) {
  const long long length = c->GetTextLength();
  const int s = static_cast<int>(std::clamp(std::min(start, end), 0LL, length));
  const int e = static_cast<int>(std::clamp(std::max(start, end), 0LL, length));
  if (caret < 0) {
    const qmCaret& main = c->GetCaret(0);
    if (main.selStart != s || main.selEnd != e) c->RemoveCaret(-1);
  }
  if (caret >= static_cast<int>(c->carets.size())) return;
  qmCaret& k = c->carets[static_cast<size_t>(std::max(caret, 0))];
  k.selStart = s;
  k.selEnd = e;
  k.anchor = forward ? s : e;
  k.pos = forward ? e : s;
  PlaceCarets();
}

void qmViewTextCtrlAdapter::Thaw() {
  c->frozen = false;
  Repaint();
}

void qmViewTextCtrlAdapter::SetLineType(int type) {
  c->eolChar = type == 2 ? 13 : 10;
  c->eolLength = type == 0 ? 2 : 1;
}

void qmViewTextCtrlAdapter::SetShowCodes(bool spacesTabs, bool lineEnds, bool pageBreaks) {
  c->showSpacesTabs = spacesTabs;
  c->showLineEndings = lineEnds;
  c->showPageBreaks = pageBreaks;
}

void qmViewTextCtrlAdapter::SetRulerOptions(bool r, bool markers) {
  ruler = r;
  (void)markers;
}

bool qmViewTextCtrlAdapter::SetWordWrap(bool on, long long method, long long column) {
  c->wordWrap = on;
  c->wrapMode = method;
  c->wrapColumn = column;
  if (c->textSet) c->SetLineBreaks();
  return true;
}

