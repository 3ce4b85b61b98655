// Screen rows: the rows of a drawing area following its visible display lines, the layout of
// out-of-date rows into the area's record stream, the rows a paint request repaints, and the
// syntax question at a position.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>

#include "ProcessorFeatures.h"
#include "SimpleLogger.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

#if defined(QM_HAVE_AVX2_FORMS)
#include <immintrin.h>
#endif

using namespace qmSyntax;

namespace {

void qmRowsLogFailure(const char* what, int line) { SimpleLogger(__FILE__, line, true)("screen rows: %s", what); }

void qmRowsOutOfDate(mlLine& row) {
  row.offset = -1;
  row.right = -1;
  row.complete = false;
}

#if defined(QM_HAVE_AVX2_FORMS) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
static_assert(sizeof(mlLine) == 24 && offsetof(mlLine, line) == 0 && offsetof(mlLine, offset) == 8 &&
                  offsetof(mlLine, length) == 12 && offsetof(mlLine, right) == 16 && offsetof(mlLine, complete) == 20,
              "the rows' steps below write a row's fields by their places");
// Rows `r[0..count)` out of date (qmRowsOutOfDate) showing lines L, L + 1 and on, four rows
// (three 32-byte words) a step: a row's fields written one by one were four stores a row, and a
// page scroll's rows were bound by them. Each word keeps what the rows keep (the lengths, the
// other flags) and takes the rest: a row's line, its offset and right edge -1, `complete`
// false. Answers the rows done, a multiple of four.
__attribute__((target("avx2"))) long long RowsOutOfDateAvx2(mlLine* r, long long count, long long L) {
  const long long H = static_cast<long long>(0xFFFFFFFF00000000ull);  // the length above an offset
  const long long R = static_cast<long long>(0xFFFFFF0000000000ull);  // the flags above `complete`
  const long long F = 0xFFFFFFFFll;                                    // an offset or right edge of -1
  // The three words of four rows: line, offset/length, right/flags of row 0, row 1's line; ...
  const __m256i keep0 = _mm256_setr_epi64x(0, H, R, 0), keep1 = _mm256_setr_epi64x(H, R, 0, H),
                keep2 = _mm256_setr_epi64x(R, 0, H, R);
  __m256i put0 = _mm256_setr_epi64x(L, F, F, L + 1), put1 = _mm256_setr_epi64x(F, F, L + 2, F),
          put2 = _mm256_setr_epi64x(F, L + 3, F, F);
  const __m256i step0 = _mm256_setr_epi64x(4, 0, 0, 4), step1 = _mm256_setr_epi64x(0, 0, 4, 0),
                step2 = _mm256_setr_epi64x(0, 4, 0, 0);
  long long j = 0;
  for (; j + 4 <= count; j += 4) {
    __m256i* w = reinterpret_cast<__m256i*>(r + j);
    const __m256i a = _mm256_loadu_si256(w), b = _mm256_loadu_si256(w + 1), c = _mm256_loadu_si256(w + 2);
    _mm256_storeu_si256(w, _mm256_or_si256(_mm256_and_si256(a, keep0), put0));
    _mm256_storeu_si256(w + 1, _mm256_or_si256(_mm256_and_si256(b, keep1), put1));
    _mm256_storeu_si256(w + 2, _mm256_or_si256(_mm256_and_si256(c, keep2), put2));
    put0 = _mm256_add_epi64(put0, step0);
    put1 = _mm256_add_epi64(put1, step1);
    put2 = _mm256_add_epi64(put2, step2);
  }
  return j;
}
#define QM_ROWS_OUT_OF_DATE_AVX2 1
#endif

// Rows `r[0..count)` out of date showing lines L, L + 1 and on.
void RowsOutOfDate(mlLine* r, long long count, long long L) {
  long long j = 0;
#if defined(QM_ROWS_OUT_OF_DATE_AVX2)
  if (count >= 4 && qmProcessorHasAvx2()) j = RowsOutOfDateAvx2(r, count, L);
#endif
  for (; j < count; ++j) {
    qmRowsOutOfDate(r[j]);
    r[j].line = L + j;
  }
}

}  // namespace

// ---- Rows of a drawing area --------------------------------------------------------------------

long long ScreenPart::LastVisibleLineFrom(long long firstLine) const {
  return firstLine + textCtrl->IncrementalNumVisibleLines(firstLine, std::max<long long>(visibleRows - 1, 0), nullptr);
}

void ScreenPart::UpdateVisibleLines(long long firstLine) {
  firstVisibleLine = firstLine;
  lastVisibleLine = LastVisibleLineFrom(firstLine);
  UpdateMarkedLines();
}

void ScreenPart::UpdateMarkedLines() {
  const size_t old = rows.size();
  const size_t wanted = static_cast<size_t>(std::max<long long>(visibleRows, 1));
  if (old != static_cast<size_t>(std::max<long long>(visibleRows, 0))) {
    try {
      rows.resize(wanted);
    } catch (const std::exception& e) {
      qmRowsLogFailure(e.what(), __LINE__);
    }
  }
  long long L = firstVisibleLine;
  size_t i = 0;
  const long long count = std::min<long long>(std::max<long long>(visibleRows, 0), static_cast<long long>(rows.size()));
  // One hold of the table for the whole walk: a page of rows reads it a row at a time.
  qmLineTextAccessConst access(textCtrl->lineData);
  // Each row's line follows from the record of the row before, read one after another (records
  // the rebuild wrote long before, mostly out of the cache). With no hidden line from the first
  // row's on, which the hidden counts before it and before the end tell, as mostly, every next
  // visible line is the line after.
  const long long n = textCtrl->lineCount;
  const std::vector<LB>& lines = textCtrl->lineData.lines;
  const bool consecutive = n >= 2 && L >= 0 && L + count <= n && !lines[static_cast<size_t>(L)].hidden &&
                           lines[static_cast<size_t>(L)].hiddenBefore == lines[static_cast<size_t>(n)].hiddenBefore;
  // The walk reads through local copies of the vectors' ends: a row written through a reference
  // could otherwise be this part's own fields, to the compiler, and every row would read them again.
  mlLine* const r = rows.data();
  const mlLine* const painted = paintedRows.data();
  const size_t paintedCount = paintedRows.size();
  // A row keeps the record painted for its line, else is laid out again.
  auto take = [&](mlLine& row, size_t j, long long line) {
    if (line == -1 || j >= old || row.offset == -1) {
      qmRowsOutOfDate(row);
    } else {
      while (i < paintedCount && painted[i].line != -1 && painted[i].line < line) ++i;
      if (i < paintedCount && painted[i].line == line) {
        const mlLine& p = painted[i];
        row.offset = p.offset;
        row.length = p.length;
        row.right = p.right;
        row.complete = p.complete;
        row.tabsExpanded = p.tabsExpanded;
        row.lineEndShown = p.lineEndShown;
      } else {
        qmRowsOutOfDate(row);
      }
    }
    row.line = line;
  };
  if (consecutive) {
    // With no painted line among the rows' lines (a scroll by a page or more, an area not
    // painted yet) no row keeps a record, and each is only marked out of date.
    const long long lastShown = L + count - 1;
    bool kept = false;
    for (size_t k = 0; k < paintedCount && !kept; ++k) kept = painted[k].line >= L && painted[k].line <= lastShown;
    if (!kept) {
      RowsOutOfDate(r, count, L);
      return;
    }
    for (long long j = 0; j < count; ++j) take(r[j], static_cast<size_t>(j), L + j);
    return;
  }
  for (long long j = 0; j < count; ++j) {
    take(r[j], static_cast<size_t>(j), L);
    if (L == -1) continue;
    long long next = 0;
    if (n >= 2) {
      const long long step = lines[static_cast<size_t>(L)].nextVisible;
      next = L + step < n && step > 0 ? L + step : L;
    }
    L = next == L ? -1 : next;
  }
}

void ScreenPart::InitEC() {
  lastSelStart = lastSelEnd = 0;
  lastColSelStartCol = lastColSelEndCol = -1;
  lastActiveLine = 0;
  lastBrace1 = lastBrace2 = -1;
}

void ScreenPart::RecordPainted() {
  const qmCaret& P = textCtrl->carets[0];
  lastSelStart = P.selStart;
  lastSelEnd = P.selEnd;
  lastColSelStartCol = P.colSelStartCol;
  lastColSelEndCol = P.colSelEndCol;
  lastActiveLine = P.line;
  lastBrace1 = static_cast<int>(textCtrl->braceMatch[0]);
  lastBrace2 = static_cast<int>(textCtrl->braceMatch[1]);
}

void ScreenPart::PaintSelectRange(long long& firstRow, long long& rowCount) {
  qmTextCtrlCore& t = *textCtrl;
  t.MatchBraceAuto();
  if (t.repaintAll) {
    firstRow = 0;
    rowCount = static_cast<long long>(rows.size());
    return;
  }
  bool have = false;
  long long a = 0, b = 0;
  auto join = [&](long long lo, long long hi) {
    a = have ? std::min(a, lo) : lo;
    b = have ? std::max(b, hi) : hi;
    have = true;
  };
  const qmCaret& P = t.carets[0];
  if (P.selStart != lastSelStart || P.selEnd != lastSelEnd || P.colSelStartCol != lastColSelStartCol ||
      P.colSelEndCol != lastColSelEndCol)
    join(std::min(t.LineNumber(P.selStart), t.LineNumber(lastSelStart)),
         std::max(t.LineNumber(P.selEnd), t.LineNumber(lastSelEnd)));
  const long long b1 = t.braceMatch[0], b2 = t.braceMatch[1];
  if (b1 != lastBrace1 || b2 != lastBrace2) {
    const long long g = b1 != -1 && lastBrace1 != -1 ? std::min(t.LineNumber(b1), t.LineNumber(lastBrace1))
                                                     : t.LineNumber(b1 != -1 ? b1 : lastBrace1);
    const long long h = b2 != -1 && lastBrace2 != -1 ? std::max(t.LineNumber(b2), t.LineNumber(lastBrace2))
                                                     : t.LineNumber(b2 != -1 ? b2 : lastBrace2);
    join(std::min(g, h), std::max(g, h));
  }
  if (lastActiveLine != P.line) join(std::min(lastActiveLine, P.line), std::max(lastActiveLine, P.line));
  firstRow = -1;
  rowCount = 0;
  if (!have || b < firstVisibleLine || a > lastVisibleLine) return;
  const long long s = std::max(a, firstVisibleLine), e = std::min(b, lastVisibleLine);
  // Rows show visible lines only: a range that starts or ends on a hidden line covers the
  // rows of the visible lines inside it.
  size_t r = 0;
  while (r < rows.size() && (rows[r].line == -1 || rows[r].line < s)) ++r;
  if (r == rows.size() || rows[r].line > e) return;
  firstRow = static_cast<long long>(r);
  size_t last = r;
  while (last + 1 < rows.size() && rows[last + 1].line != -1 && rows[last + 1].line <= e) ++last;
  rowCount = static_cast<long long>(last - r + 1);
}

void ScreenPart::PaintScreen(long long firstRow, long long rowCount) {
  qmTextCtrlCore& t = *textCtrl;
  if (isDocMap && !t.docMapShown) return;
  qmTextCtrlHooks none;
  qmTextCtrlHooks& h = t.hooks ? *t.hooks : none;
  const qmRefreshTarget target = isDocMap ? qmRefreshTarget::DocMapText : qmRefreshTarget::EditText;
  if (!t.repaintAll && rowCount > 0 && firstRow >= 0) {
    const qmPaintRect rect{static_cast<int>(textAreaLeft), static_cast<int>(textAreaTop + lineHeight * firstRow),
                           static_cast<int>(textAreaWidth), static_cast<int>(lineHeight * rowCount)};
    h.Refresh(target, &rect);
  } else {
    h.Refresh(target, nullptr);
  }
  if (rulerShown && !isDocMap) h.Refresh(qmRefreshTarget::Ruler, nullptr);
  h.Refresh(isDocMap ? qmRefreshTarget::DocMapGutter : qmRefreshTarget::Gutter, nullptr);
}

void ScreenPart::PaintLines(bool allRows, bool firstOfTwo) {
  qmTextCtrlCore& t = *textCtrl;
  if (t.frozen || !laidOut) return;
  const long long total = static_cast<long long>(rows.size());
  long long d = -1, n = 0;
  if (allRows) {
    d = 0;
    n = total;
  } else {
    long long r = 0;
    while (r < total && rows[static_cast<size_t>(r)].offset != -1) ++r;
    if (r < total) {
      d = r;
      while (r < total && rows[static_cast<size_t>(r)].offset == -1) ++r;
      n = r - d;
      while (r < total && rows[static_cast<size_t>(r)].offset != -1) ++r;
      if (r < total) n = total - d;
    }
  }
  long long s = -1, c = 0;
  {
    qmLineTextAccess access(t.lineData);
    t.TextToScreen(t.lineData.text.data(), *this);
    PaintSelectRange(s, c);
  }
  long long first, count;
  if (c <= 0) {
    first = d;
    count = n;
  } else if (d == -1 || n == 0) {
    first = s;
    count = c;
  } else if (c == 1) {
    first = s;
    count = 0;
    if (s >= 0 && s < total) {
      qmLineTextAccessConst access(t.lineData);
      const std::vector<LB>& R = t.lineData.lines;
      const long long fileLine = R[static_cast<size_t>(rows[static_cast<size_t>(s)].line)].lineNumber;
      for (long long r = s; r < total; ++r) {
        const long long line = rows[static_cast<size_t>(r)].line;
        if (line < 0 || line >= t.lineCount || R[static_cast<size_t>(line)].lineNumber != fileLine) break;
        ++count;
      }
    }
  } else if (c == 2 && firstOfTwo) {
    first = s;
    count = 1;
  } else {
    first = std::min(d, s);
    count = std::max(d + n, s + c) - first;
  }
  PaintScreen(first, allRows ? 0 : count);
}

// ---- Layout of rows ----------------------------------------------------------------------------

void qmTextCtrlCore::TextToScreen(const wchar_t* text, ScreenPart& sp) {
  if (sp.visibleRows <= 0) return;
  qmPaintRect rect;
  PaintText pt;
  pt.rect = &rect;
  pt.showCodes = showSpacesTabs;
  pt.showLineEnds = showLineEndings;
  pt.showPageBreaks = showPageBreaks;
  const korThemes::Theme* theme = CurrentTheme();
  try {
    sp.paintedRows.resize(sp.rows.size());
  } catch (const std::exception& e) {
    qmRowsLogFailure(e.what(), __LINE__);
    if (outOfMemoryNotice) outOfMemoryNotice();
    return;
  }
  if (!ReAllocScreenDataCheck(0, 4000, pt)) return;
  // On a failure every row is left to be laid out again: none refers to an unfinished stream.
  auto fail = [&] {
    for (mlLine& row : sp.rows) qmRowsOutOfDate(row);
    for (mlLine& row : sp.paintedRows) row = mlLine();
  };
  int32_t f = 0;
  for (size_t r = 0; r < sp.rows.size(); ++r) {
    mlLine& row = sp.rows[r];
    mlLine& entry = sp.paintedRows[r];
    entry.line = row.line;
    entry.offset = f;
    entry.right = -1;
    entry.complete = entry.tabsExpanded = entry.lineEndShown = false;
    if (row.offset != -1 && row.offset >= 0 &&
        static_cast<size_t>(row.offset) + static_cast<size_t>(row.length) <= sp.records.size()) {
      if (!ReAllocScreenDataCheck(f, row.length + kMLHeader, pt)) return fail();
      std::memcpy(pt.data.data() + f, sp.records.data() + row.offset, static_cast<size_t>(row.length));
      entry.right = row.right;
      entry.complete = row.complete;
      entry.tabsExpanded = row.tabsExpanded;
      entry.lineEndShown = row.lineEndShown;
      pt.count += row.length;
      std::memset(pt.data.data() + pt.count, 0, kMLHeader);
      pt.data[pt.count + 4] = mlEnd;
    } else {
      rect.x = static_cast<int>(sp.textAreaLeft);
      rect.y = static_cast<int>(sp.textAreaTop + (static_cast<long long>(r) + 1) * sp.lineHeight - sp.textHeight);
      rect.width = static_cast<int>(sp.textAreaWidth);
      rect.height = static_cast<int>(sp.textHeight);
      pt.x = static_cast<int32_t>(sp.textAreaLeft - sp.hScroll);
      pt.lineComplete = pt.tabsExpanded = pt.lineEndShown = false;
      if (row.line >= 0 && row.line < lineCount) LineToScreen(theme, row.line, text, pt, sp);
      if (pt.count == 0 && !AddMLRecord(mlEmpty, pt, 0)) return fail();
      row.complete = entry.complete = pt.lineComplete;
      row.tabsExpanded = entry.tabsExpanded = pt.tabsExpanded;
      row.lineEndShown = entry.lineEndShown = pt.lineEndShown;
    }
    row.offset = f;
    row.length = pt.count - f;
    entry.offset = f;
    entry.length = row.length;
    f = pt.count;
  }
  try {
    const size_t need = static_cast<size_t>(pt.count) + kMLHeader;
    if (sp.records.size() < need) sp.records.resize(need);
  } catch (const std::exception& e) {
    qmRowsLogFailure(e.what(), __LINE__);
    if (outOfMemoryNotice) outOfMemoryNotice();
    return fail();
  }
  std::memcpy(sp.records.data(), pt.data.data(), static_cast<size_t>(pt.count) + kMLHeader);
}

bool qmTextCtrlCore::LineToScreen(const korThemes::Theme* theme, long long line, const wchar_t* text, PaintText& pt,
                                  const ScreenPart& part) const {
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  const LB& cur = R[static_cast<size_t>(line)];
  const LB& next = R[static_cast<size_t>(line + 1)];
  pt.ResetLine(textColour, backgroundColour);
  pt.syntaxType = static_cast<int32_t>(fileType);
  pt.ls = lineData.Syntax(cur);
  const qmWordFileStore& store = qmWordFiles();
  if (store.IsSyntaxFileType(fileType)) {
    if (store.IsSyntaxFileType(pt.ls.language)) pt.syntaxType = pt.ls.language;
    store.PreLoadCommentStruct(pt.syntaxType, pt.cs);
  }
  const long long start = cur.start;
  const long long terminator = line + 1 < lineCount ? next.terminatorBefore : 0;
  const long long count = std::max<long long>(next.start - terminator - start, 0);
  if (wordWrap && cfgAutoIndentWrappedLines && cur.wrapIndent != 0) {
    long long width = cur.wrapIndent;
    if (part.isDocMap) width = width * part.sampleWidth / std::max<long long>(1, editor.sampleWidth);
    FuncFillWrapML(static_cast<int>(width), pt);
    pt.x += static_cast<int32_t>(width - part.overhang);
  }
  if (store.IsSyntaxFileType(pt.syntaxType)) {
    pt.commentState = pt.ls.blockComment;
    pt.stringFlags = static_cast<uint32_t>(pt.ls.flags);
    pt.cs.commentDepth = pt.ls.commentDepth;
    pt.cs.altCommentDepth = pt.ls.altCommentDepth;
    PaintPartialLineSyntax(theme, text + start, 0, count, pt, part);
  } else if (pt.showCodes) {
    PaintPartialLineWithCodes(text + start, count, pt, part, false);
  } else {
    MyTabbedTextOut(text + start, count, pt, part);
  }
  pt.lineComplete = pt.charsDone >= count;
  if (terminator != 0 && pt.showLineEnds && pt.lineComplete) {
    PaintPartialLineWithCodes(text + start + count, 0, pt, part, true);
    pt.lineEndShown = true;
  }
  if (terminator != 0 && pt.showPageBreaks && count > 0 && text[start] == static_cast<wchar_t>(cfgPageChar)) {
    const int height = pt.rect ? pt.rect->height : static_cast<int>(part.textHeight);
    const int width = pt.rect ? pt.rect->width : static_cast<int>(part.textAreaWidth);
    FuncLineML(width - (part.isDocMap ? 1 : 2), height / 2, qmPaintColour(), pt);
  }
  return true;
}

// ---- Paint requests ----------------------------------------------------------------------------

void qmTextCtrlCore::PaintScreen(bool all) {
  repaintAll = repaintAll || all;
  if (frozen) return;
  for (ScreenPart* sp : {&editor, &docMap}) {
    if (sp == &docMap && !docMapShown) continue;
    if (!sp->laidOut) continue;
    long long first = -1, count = 0;
    sp->PaintSelectRange(first, count);
    if (count > 0) sp->PaintScreen(first, count);
  }
  autoThawPending = false;
  repaintAll = false;
}

void qmTextCtrlCore::PaintAll() {
  repaintAll = true;
  PaintAllLines();
}

void qmTextCtrlCore::PaintAllLines() {
  MarkAllLines();
  PaintLines(false, false);
}

void qmTextCtrlCore::PaintLines(bool allRows, bool firstOfTwo) {
  editor.PaintLines(allRows, firstOfTwo);
  if (docMapShown) docMap.PaintLines(allRows, firstOfTwo);
  if (autoThawPending && hasFocus && !caretsHidden) {
    InvalidateCarets();
    caretBlinkOn = true;
  }
  autoThawPending = false;
  repaintAll = false;
}

void qmTextCtrlCore::HScrollRangeCheck() {
  bool any = false;
  for (mlLine& row : editor.rows)
    if (row.line >= 0 && row.line < lineCount && row.offset != -1 && !row.complete) {
      row.offset = -1;
      any = true;
    }
  if (!any) return;
  qmLineTextAccess access(lineData);
  TextToScreen(lineData.text.data(), editor);
}

// ---- Syntax at a position ----------------------------------------------------------------------

long long qmTextCtrlCore::GetSyntaxInfo(long long offset, long long* style, long long* langType) const {
  qmLineTextAccessConst access(lineData);
  const qmWordFileStore& store = qmWordFiles();
  const long long pos = std::min(std::max<long long>(offset + carets[0].pos, 0), textLength);
  const long long k = LineNumber(pos);
  const LB& rec = lineData.lines[static_cast<size_t>(k)];
  LS ls = lineData.Syntax(rec);
  const long long n = std::min<long long>(pos - rec.start, 20000);
  std::vector<wchar_t> buffer(lineData.text.data() + rec.start, lineData.text.data() + rec.start + n);
  buffer.push_back(0);
  CheckLineSyntax(buffer.data(), ls, n, nullptr, tabStops, fileType);
  if (langType) *langType = store.GetSyntaxLangType(ls.language);
  std::wstring word;
  long long at = pos;
  const long long len = GetExactWord(fileType, at, word, true, false);
  // The word list found (0-based) is colour group 5 and up.
  const long long list = len > 0 ? store.WordMatchStyle(word.c_str(), len, ls.language) : -1;
  const long long st = list >= 0 ? store.GetStyleIndex(ls.language, list + 5) : -1;
  if (style) *style = st;
  if (ls.blockComment != 0) return 3;
  if (ls.flags & kLineComment) return 2;
  if (ls.flags & (kString1 | kString2)) return 1;
  return st != -1 ? 4 : 0;
}
