// The view core's pane control over the text control's core.
#include "qmViewTextCtrlAdapter.h"

#include <algorithm>

#include "ByteOwners.h"

bool qmViewTextCtrlAdapter::SetText(const wchar_t* text, long long length) {
  SetControlText(text, length);
  c->Modify(false);
  c->ModifyCheck();
  return true;
}

bool qmViewTextCtrlAdapter::SetTextInRoom(long long length, bool ascii) {
  if (static_cast<long long>(c->TextRoom().size()) <= std::max<long long>(length, 0)) return false;
  SetControlTextInRoom(length, ascii);
  c->Modify(false);
  c->ModifyCheck();
  return true;
}

bool qmViewTextCtrlAdapter::SetTextAsciiChecked(const wchar_t* text, long long length, bool& ascii) {
  const bool set = SetText(text, length);
  // The control's copy of the text looked at every character.
  ascii = c->setTextAscii;
  return set;
}

long long qmViewTextCtrlAdapter::GetTextRange(std::vector<wchar_t>& out, long long from, long long to) const {
  return c->GetText(out, from, to);
}

bool qmViewTextCtrlAdapter::GetOffsetData(qmFileEncoding enc, std::vector<uint8_t>& bytes, qmByteOwners& table) {
  return c->GetOffsetData(enc, bytes, table);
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

// Only the rows of a line cut at the longest line length are told: a line that fits in a row
// begins its row wherever the text before it starts, and a wrapped line's rows follow the
// window's width and the line's indentation.
long long qmViewTextCtrlAdapter::RowStartOf(long long index) const {
  if (c->wordWrap || c->hexMode) return -1;
  qmLineTextAccessConst access(c->lineData);
  const long long row = c->LineNumber(index);
  const std::vector<LB>& rows = c->lineData.lines;
  if (row < 0 || row >= c->lineCount) return -1;
  const bool cut = rows[size_t(row)].continuation || (row + 1 < c->lineCount && rows[size_t(row + 1)].continuation);
  return cut ? rows[size_t(row)].start : -1;
}

long long qmViewTextCtrlAdapter::NextPosScrollInfo(bool down) const {
  long long lines = 0;
  c->NextPosScrollInfo(down, true, lines);
  return lines;
}

long long qmViewTextCtrlAdapter::LinePositionFromFirstVisibleLine(long long index) const {
  return c->LinePositionFromFirstVisibleLine(index);
}

bool qmViewTextCtrlAdapter::ECGetSel(long long& start, long long& end, int caret, bool includePersistent) const {
  return c->ECGetSel(start, end, static_cast<unsigned>(std::max(caret, 0)), includePersistent);
}

void qmViewTextCtrlAdapter::ECSetSel(long long start, long long end, bool noScroll, bool forward, bool columnSelect,
                                     bool activeLook, int caret) {
  if (caret >= static_cast<int>(c->carets.size())) return;
  c->ECSetSel(start, end, noScroll, forward, columnSelect, activeLook, caret);
}

void qmViewTextCtrlAdapter::Thaw() {
  c->frozen = false;
  Repaint();
}

void qmViewTextCtrlAdapter::SetRulerOptions(bool r, bool markers) {
  ruler = r;
  (void)markers;
}


