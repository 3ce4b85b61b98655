// Re-indent and XML line breaking of one line.
#include "qmReIndentLines.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <new>

#include "qmTextCtrlCore.h"

void qmCheckIndentsReformat(const wchar_t* text, long long length, bool& indent, bool& unindent, LS& ls,
                            long long lang, const std::vector<long long>& tabStops) {
  indent = unindent = false;
  if (!text || length <= 0 || length > qmREINDENT_MAX_LINE) return;
  long long balance = -1;
  bool open = false;
  if (!qmTextCtrlCore::MatchIndentMarksInLine(text, length, balance, indent, unindent, open, ls, lang, tabStops)) {
    // The matcher works on its own zero-terminated copy, whose room is kept between lines.
    thread_local std::wstring copy;
    copy.assign(text, size_t(length));
    long long pos = 0;
    open = qmTextCtrlCore::MatchOpenCloseIndentInLine(&copy[0], length, balance, pos, &indent, &unindent, true, ls,
                                                      true, lang, false, tabStops);
  }
  if (!open) {
    if (balance == -1)
      indent = unindent = false;
    else if (balance >= 0)
      unindent = false;
  }
}

long long qmReIndentWidth(bool spaces, long long indentSize, const std::vector<long long>& tabStops) {
  const long long w = spaces ? indentSize : (tabStops.empty() ? 8 : tabStops.front());
  return w > 0 ? w : 8;
}

qmReIndenter::qmReIndenter(long long width, bool spaces, qmIndentCheck check)
    : width(width > 0 ? width : 8), spaces(spaces), check(std::move(check)) {}

void qmReIndenter::Line(const wchar_t* line, long long length, std::vector<wchar_t>& out,
                        std::vector<qmTextRun>& runs) {
  if (length <= 0) return;
  if (length > qmREINDENT_MAX_LINE) {
    out.insert(out.end(), line, line + length);
    return;
  }
  long long blanks = 0;
  while (blanks < length && (line[blanks] == L' ' || line[blanks] == L'\t')) ++blanks;
  if (blanks == length) {
    // White space only: the line becomes empty, the depth stays.
    qmAddTextRun(runs, 0, blanks, (long long)out.size(), 0);
    return;
  }
  bool opens = false, closes = false;
  if (check) check(line + blanks, length - blanks, opens, closes);
  if (closes) current = current > width ? current - width : 0;
  const long long cells = spaces ? current : current / width;
  if (blanks > 0 || cells > 0) qmAddTextRun(runs, 0, blanks, (long long)out.size(), cells);
  // The new indent and the rest of the line in one growth of the buffer, written by the
  // library's wide fill and its copy of bytes (an indent is tens of characters deep in nested
  // code; the library's wide copy only calls the copy of bytes).
  const size_t at = out.size();
  out.resize(at + size_t(cells) + size_t(length - blanks));
  wchar_t* put = out.data() + at;
  std::wmemset(put, spaces ? L' ' : L'\t', size_t(cells));
  std::memcpy(put + cells, line + blanks, sizeof(wchar_t) * size_t(length - blanks));
  if (opens && current < qmREINDENT_MAX_COLUMN) current += width;
}

qmXmlExtent qmXmlControlExtent() {
  return [](const wchar_t* text, long long length) {
    long long extent = length;
    qmTextCtrlCore::FindXmlLineExtent(text, extent, length);
    return extent;
  };
}

std::vector<long long> qmXmlLinePieces(const wchar_t* line, long long length, const qmXmlExtent& extent) {
  std::vector<long long> ends;
  for (long long at = 0; at < length;) {
    const long long rest = length - at;
    long long n = extent ? extent(line + at, rest) : rest;
    if (n < 1 || n > rest) n = rest;
    at += n;
    ends.push_back(at);
  }
  return ends;
}

bool qmXmlBreakPieces(const wchar_t* line, const std::vector<long long>& ends, const std::wstring& eol,
                      bool moreFollows, std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) {
  bool inserted = false;
  long long from = 0;
  for (size_t k = 0; k < ends.size(); ++k) {
    out.insert(out.end(), line + from, line + ends[k]);
    from = ends[k];
    if (k + 1 < ends.size() || moreFollows) {
      qmAddTextRun(runs, from, 0, (long long)out.size(), (long long)eol.size());
      out.insert(out.end(), eol.begin(), eol.end());
      inserted = true;
    }
  }
  return inserted;
}

bool qmXmlBreakLine(const wchar_t* line, long long length, const std::wstring& eol, bool moreFollows,
                    const qmXmlExtent& extent, std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) {
  return qmXmlBreakPieces(line, qmXmlLinePieces(line, length, extent), eol, moreFollows, out, runs);
}
