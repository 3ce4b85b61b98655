// The spans laid over a row when it is painted: selections (normal, column and hex), find
// targets, the brace highlight and caret bars, one after another, and the row's columns.
#include <algorithm>

#include "qmColumns.h"
#include "qmTextCtrlCore.h"

namespace {

// Characters of the row text from `text` on, up to its terminator or the end of the text.
long long qmSpanRowLimit(const qmLineTextData& data, long long textLength, const wchar_t* text) {
  const long long from = text - data.text.data();
  long long n = 0;
  while (from + n < textLength && text[n] != L'\n' && text[n] != L'\r') ++n;
  return n;
}

}  // namespace

int qmTextCtrlCore::ColumnFromOffset(int offset, const nextSelect& span) const {
  if (!span.text) return offset;
  if (offset <= 0) return 0;
  if (span.walkedText != span.text) {
    span.walkedText = span.text;
    span.rowChars = qmSpanRowLimit(lineData, textLength, span.text);
    span.walkedOffset = 0;
    span.walkedColumn = 0;
  }
  long long i = 0, column = 0;
  if (offset >= span.walkedOffset) i = span.walkedOffset, column = span.walkedColumn;
  for (; i < offset; ++i) column += i < span.rowChars && span.text[i] == sTab ? qmTabCells(column, tabStops) : 1;
  span.walkedOffset = offset;
  span.walkedColumn = column;
  return static_cast<int>(column);
}

int qmTextCtrlCore::OffsetFromColumn(int column, const nextSelect& span) const {
  if (!span.text) return column;
  const long long limit = qmSpanRowLimit(lineData, textLength, span.text);
  long long c = 0, i = 0;
  while (c < column) {
    c += i < limit && span.text[i] == sTab ? qmTabCells(c, tabStops) : 1;
    ++i;
  }
  return static_cast<int>(i);
}

long long qmTextCtrlCore::GetNextCaretSelect(int from, int to) const {
  if (carets.size() < 2) return 0;
  long long best = -1;
  for (size_t k = 0; k < carets.size(); ++k) {
    const qmCaret& c = carets[k];
    const bool reaches = (c.selEnd > from || (c.selEnd == from && c.selStart == c.selEnd)) && c.selStart <= to;
    if (!reaches) continue;
    if (best < 0 || c.selStart < carets[static_cast<size_t>(best)].selStart) best = static_cast<long long>(k);
  }
  return best < 0 ? 0 : best;
}

bool qmTextCtrlCore::GetNextSelect(int lineStart, int consumed, int& lineLength, int& findIndex, nextSelect& span,
                                   bool afterCaret) const {
  const long long N = static_cast<long long>(lineStart) + consumed;
  const long long O = static_cast<long long>(lineStart) + lineLength;
  auto column = [&](long long pos) {
    const int offset = static_cast<int>(pos - lineStart);
    return span.tabsExpanded ? ColumnFromOffset(offset, span) : offset;
  };
  span.more = false;
  auto none = [&] {
    span.startColumn = column(N);
    span.endColumn = 20001;
    span.kind = 0;
    return false;
  };
  if (O < N) return none();

  // Candidates as [start, end) in positions; columns for the column selection.
  bool haveSel = false, selColumns = false;
  long long ss = 0, se = 0;
  int scol = 0, ecol = 0;
  const qmCaret& c = carets[static_cast<size_t>(GetNextCaretSelect(static_cast<int>(N), static_cast<int>(O)))];
  const bool invert = selInvertStart >= 0 && selInvertEnd > selInvertStart;
  const long long s = invert ? selInvertStart : c.selStart, e = invert ? selInvertEnd : c.selEnd;
  if ((N < e || (N == e && (consumed == 0 || s == e))) && s <= O) {
    const bool multiRow = LineNumber(s) != LineNumber(e);
    if (columnMode && (s != e || multiRow)) {
      const int a = c.colSelStartCol;
      const int b = PersistentSelectionActive() ? c.colSelEndCol : c.column;
      if (a != b || !afterCaret) {
        haveSel = selColumns = true;
        scol = std::min(a, b);
        ecol = std::max(a, b);
        ss = lineStart + std::min(span.tabsExpanded ? OffsetFromColumn(scol, span) : scol, lineLength);
        se = lineStart + std::min(span.tabsExpanded ? OffsetFromColumn(ecol, span) : ecol, lineLength);
      }
    } else if (!columnMode || s == e) {
      haveSel = true;
      ss = std::max(s, N);
      se = std::min(e, O);
    }
  }
  bool haveHex = false;
  long long hs = 0, he = 0;
  bool haveBrace = false;
  long long bs = 0, be = 0;
  bool haveFind = false;
  long long fs = 0, fe = 0;
  if (N < O) {
    if (hexMode && c.hexSelEnd > c.hexSelStart && c.hexSelEnd > N && c.hexSelStart < O) {
      haveHex = true;
      hs = std::max<long long>(c.hexSelStart, N);
      he = std::min<long long>(c.hexSelEnd, O);
      // Clipped to the area it starts in: the hex digits, or the characters.
      const long long startCol = hs - lineStart;
      if (startCol < hexCharColumn) {
        hs = std::max<long long>(hs, lineStart + 11);
        he = std::min<long long>(he, lineStart + hexCharColumn - 1);
      } else {
        hs = std::max<long long>(hs, lineStart + hexCharColumn + 2);
        he = std::min<long long>(he, lineStart + hexCharColumn + 2 + hexBytesPerLine);
      }
      haveHex = he > hs;
    }
    for (int k = 0; k < 2; ++k) {
      const long long b = braceMatch[k], len = braceMatch[2 + k];
      if (b >= N && b < O && len > 0 && (!haveBrace || b < bs)) {
        haveBrace = true;
        bs = b;
        be = std::min(b + len, O);
      }
    }
    size_t k = static_cast<size_t>(std::max(findIndex, 0));
    while (k < findTargets.size() && findTargets[k].end <= N) ++k;
    findIndex = static_cast<int>(k);
    if (k < findTargets.size() && findTargets[k].start <= O) {
      haveFind = true;
      fs = std::max(findTargets[k].start, N);
      fe = std::min(findTargets[k].end, O);
    }
  }

  const int kindSel = hasFocus ? 1 : 2;
  // A find target that begins before the selection and runs into it: its part before the
  // selection comes first, and the caller continues from where the selection starts.
  if (haveSel && !selColumns && haveFind && fs < ss && fe >= ss) {
    span.startColumn = column(fs);
    span.endColumn = column(ss);
    span.kind = 4;
    span.more = true;
    lineLength = static_cast<int>(ss - lineStart);
    return true;
  }
  // The earliest candidate; at one place the selection, then a find target, then a brace.
  long long best = -1, bestEnd = 0;
  int kind = 0;
  auto consider = [&](bool have, long long from, long long to, int k) {
    if (have && (best < 0 || from < best)) {
      best = from;
      bestEnd = to;
      kind = k;
    }
  };
  consider(haveSel && !selColumns, ss, se, kindSel);
  consider(haveHex, hs, he, kindSel);
  consider(haveFind, fs, fe, 4);
  consider(haveBrace, bs, be, 3);
  if (haveSel && selColumns && (best < 0 || ss <= best)) {
    span.startColumn = scol;
    span.endColumn = ecol;
    span.kind = kindSel;
    lineLength = static_cast<int>(se - lineStart);
    return true;
  }
  if (best < 0) return none();
  span.startColumn = column(best);
  span.endColumn = column(bestEnd);
  span.kind = kind;
  if (kind == kindSel && haveSel && best == ss && bestEnd == se) {
    // A selection going on past the row's end takes the terminator's mark with it.
    if (e > O && span.lineEndShown) ++span.endColumn;
  }
  lineLength = static_cast<int>(bestEnd - lineStart);
  return true;
}
