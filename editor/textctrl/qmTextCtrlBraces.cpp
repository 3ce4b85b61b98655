// Brace matching: the brace next to the caret, its partner within two screens of the visible
// lines, and the per-line scan the view's brace commands share.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "qmLineCode.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

namespace {

// Finds the brace at the caret and its partner, and records where both lie so that they can be
// marked. MatchBraceAuto starts it when the caret has moved: FindBrace picks the brace and tells
// its kind, and MatchBrace then goes line by line in the direction that kind calls for.
// MatchBraceInLine does the counting within a line and keeps the depth between calls. Braces may
// be whole words as well as single characters, and those in comments and strings are passed over
// unless cfgBraceMatchInComments is set. FindBrace and MatchBrace read at most kBraceLineMax
// characters of a line.
constexpr long long kBraceLineMax = 20000;

// Whether the occurrence of `s` (length m) at q counts: a whole word, and outside comments
// and strings unless braces there count.
bool qmBraceCounts(const wchar_t* line, long long q, const wchar_t* s, long long m, const wchar_t* plain,
                   const LS& start, long long lang, bool inComments, const std::vector<long long>& tabStops) {
  if (line[q] != s[0] || std::wcsncmp(line + q, s, static_cast<size_t>(m)) != 0) return false;
  long long a = q, b = q + m - 1;
  if (!qmTextCtrlCore::CheckWordDelimiters(lang, line, false, a, b)) return false;
  return inComments || qmLineCode::IsCode(plain, q, start, tabStops);
}

// The next occurrence that counts in line[from .. n), -1 when there is none.
long long qmBraceNext(const wchar_t* line, long long n, long long from, const wchar_t* s, long long m,
                      const wchar_t* plain, const LS& start, long long lang, bool inComments,
                      const std::vector<long long>& tabStops) {
  // An empty brace string would match everywhere, so it is never searched for.
  if (m <= 0) return -1;
  for (long long q = std::max<long long>(from, 0); q + m <= n; ++q)
    if (qmBraceCounts(line, q, s, m, plain, start, lang, inComments, tabStops)) return q;
  return -1;
}

// Occurrences met backward: the last one that counts whose end lies at or before `last`.
long long qmBracePrev(const wchar_t* line, long long last, const wchar_t* s, long long m, const wchar_t* plain,
                      const LS& start, long long lang, bool inComments, const std::vector<long long>& tabStops) {
  if (m <= 0) return -1;
  // The first place tried ends exactly at last: with last 9 and a length of 5 it covers 5 to 9.
  for (long long q = last - m + 1; q >= 0; --q)
    if (qmBraceCounts(line, q, s, m, plain, start, lang, inComments, tabStops)) return q;
  return -1;
}

}  // namespace

// Looks for the brace that brings depth to its end and sets index to that brace's last character.
// For a backward search open and close must come in with their letters reversed, and index counts
// from the end of the line. From depth 1, "a(b)c)" goes to 2 and back to 1, then matches at index
// 5.
bool qmTextCtrlCore::MatchBraceInLine(wchar_t* text, long long& depth, long long& index, const wchar_t* open,
                                      const wchar_t* close, LS& ls, bool backward) const {
  const qmWordFileStore& store = qmWordFiles();
  const long long lang = ls.language;
  qmLineCode::StartOfLine(ls);
  // start keeps the state at the beginning of the line, which the code tests need, while
  // AdvanceLine carries ls over the line. The language switches found on the way are then copied
  // back into start.
  LS start = ls;
  long long len = static_cast<long long>(std::wcslen(text));
  qmLineCode::AdvanceLine(text, ls, len, tabStops, fileType);
  qmLineCode::TakeSwitches(start, ls);
  const bool inComments = cfgBraceMatchInComments;
  // Cuts the line behind its last character of code, so a trailing comment is not searched. A
  // backward index counts from this shortened end.
  if (!inComments) len = qmLineCode::LastCode(text, len, start, tabStops) + 1;
  std::wstring line(text, static_cast<size_t>(std::max<long long>(len, 0)));
  // Only the line is put in lower case here. For a language that ignores case, open and close must
  // already be in lower case to be found.
  if (!store.IsCaseSensitive(lang)) qmLineCode::LowerInPlace(&line[0], len);
  std::wstring o(open), c(close);
  if (backward) {
    // Turns the reversed strings round again, since the line itself is read in its normal order.
    std::reverse(o.begin(), o.end());
    std::reverse(c.begin(), c.end());
  }
  const long long om = static_cast<long long>(o.size()), cm = static_cast<long long>(c.size());
  // An opening word inside its closing word must not count. With "if" and "end if", the "if" at 4
  // lies within the "end if" at 0, so the search for the opening word goes on past it.
  const bool skipInner = cm > 1 && o != c;
  // Forward, cur is the next position to read; backward, the last position still to read.
  long long cur = backward ? len - 1 - index : index;
  while (backward ? cur >= 0 : cur < len) {
    long long qc, qo;
    if (!backward) {
      qc = qmBraceNext(line.c_str(), len, cur, c.c_str(), cm, text, start, lang, inComments, tabStops);
      qo = qmBraceNext(line.c_str(), len, cur, o.c_str(), om, text, start, lang, inComments, tabStops);
      while (qo >= 0 && skipInner && qc >= 0 && qo >= qc && qo + om <= qc + cm)
        qo = qmBraceNext(line.c_str(), len, qo + 1, o.c_str(), om, text, start, lang, inComments, tabStops);
    } else {
      qc = qmBracePrev(line.c_str(), cur, c.c_str(), cm, text, start, lang, inComments, tabStops);
      qo = qmBracePrev(line.c_str(), cur, o.c_str(), om, text, start, lang, inComments, tabStops);
      while (qo >= 0 && skipInner && qc >= 0 && qo >= qc && qo + om <= qc + cm)
        qo = qmBracePrev(line.c_str(), qo + om - 2, o.c_str(), om, text, start, lang, inComments, tabStops);
    }
    if (qc < 0 && qo < 0) return false;
    // The occurrence met first in the reading direction.
    bool isOpen;
    if (qc < 0)
      isOpen = true;
    else if (qo < 0)
      isOpen = false;
    else
      isOpen = backward ? qo + om > qc + cm : qo < qc;
    const long long q = isOpen ? qo : qc, m = isOpen ? om : cm;
    const bool raises = backward ? !isOpen : isOpen;
    // Starting from depth 1, the search ends at the brace that closes the outermost level. A
    // negative depth makes it end at the first brace of the raising kind instead.
    if ((!raises && depth <= 1) || (raises && depth < 0)) {
      index = q + m - 1;
      return true;
    }
    depth += raises ? 1 : -1;
    cur = backward ? q - 1 : q + m;
  }
  // Nothing matched, but depth keeps the count reached, so the next line can go on from there.
  index = backward ? len : len;
  return false;
}

// Returns 1 for an opening brace, -1 for a closing one and 0 for none, with pos at its first
// character. With nearCaret only a brace that starts at the caret or one character before it
// counts; otherwise the search runs on through the following lines. open and close must each have
// room for 128 characters, as o and c do.
int qmTextCtrlCore::FindBrace(long long& pos, wchar_t* open, wchar_t* close, bool nearCaret) const {
  qmLineTextAccessConst access(lineData);
  const qmWordFileStore& store = qmWordFiles();
  const std::vector<LB>& R = lineData.lines;
  const wchar_t* text = lineData.text.data();
  const long long caret = carets[0].pos;
  const bool inComments = cfgBraceMatchInComments;
  long long search = caret;
  std::vector<wchar_t> buffer;
  while (search <= textLength) {
    const long long k = LineNumber(search);
    const long long lineStart = R[static_cast<size_t>(k)].start;
    long long eol = 0;
    const long long lineLength = EndOfLine(text + lineStart, textLength - lineStart, cfgMaxColumns, eol);
    long long n = std::min(lineLength, kBraceLineMax);
    buffer.assign(text + lineStart, text + lineStart + n);
    buffer.push_back(0);
    LS start = lineData.Syntax(static_cast<size_t>(k));
    // The line's own language decides which braces apply; the control's file type steps in when
    // that language has no syntax of its own.
    const long long lang = store.IsSyntaxFileType(start.language) ? start.language : fileType;
    start.language = static_cast<int>(lang);
    {
      // The scan works on a copy, so start still describes the beginning of the line and takes
      // over only the switches.
      LS scanned = start;
      CheckLineSyntax(buffer.data(), scanned, n, nullptr, tabStops, fileType);
      qmLineCode::TakeSwitches(start, scanned);
    }
    if (!inComments) n = std::min(n, qmLineCode::LastCode(buffer.data(), n, start, tabStops) + 1);
    const long long from = search - lineStart;
    long long best = -1, bestLength = 0;
    int kind = 0;
    bool examine = from <= n;
    if (examine && !inComments && from < lineLength) {
      // Nothing is examined from inside a string or a line comment.
      qmCommentStruct cs;
      store.PreLoadCommentStruct(start.language, cs);
      LS ls = start;
      long long flags = ls.flags;
      IsBlockCommentOnSyntax(buffer.data(), cs, from, &flags, nullptr, ls, tabStops);
      if (flags & (qmSyntax::kLineComment | qmSyntax::kString1 | qmSyntax::kString2)) examine = false;
    }
    if (examine) {
      std::wstring line(buffer.data(), static_cast<size_t>(n));
      if (!store.IsCaseSensitive(lang)) qmLineCode::LowerInPlace(&line[0], n);
      wchar_t o[128], c[128];
      for (int pair = 0; store.GetConfigNextBrace(lang, pair, o, c); ++pair) {
        const long long om = static_cast<long long>(std::wcslen(o)), cm = static_cast<long long>(std::wcslen(c));
        const bool skipInner = cm > 1 && std::wcscmp(o, c) != 0;
        std::vector<long long> closes;
        for (long long q = from; (q = qmBraceNext(line.c_str(), n, q, c, cm, buffer.data(), start, lang, inComments,
                                                   tabStops)) >= 0;
             ++q) {
          closes.push_back(q);
          // The earliest brace among all pairs wins; at equal positions the pair listed first
          // keeps its place.
          if (best < 0 || q < best) {
            best = q;
            bestLength = cm;
            kind = -1;
            std::wcscpy(open, o);
            std::wcscpy(close, c);
          }
          // For single-character closings the first one is enough. For longer ones all on the line
          // are gathered, because the search for openings below must skip those that lie inside
          // any of them.
          if (!skipInner) break;
        }
        for (long long q = from; (q = qmBraceNext(line.c_str(), n, q, o, om, buffer.data(), start, lang, inComments,
                                                   tabStops)) >= 0;
             ++q) {
          const bool inner = skipInner && std::any_of(closes.begin(), closes.end(), [&](long long x) {
                               return q >= x && q + om <= x + cm;
                             });
          if (inner) continue;
          if (best < 0 || q < best) {
            best = q;
            bestLength = om;
            kind = 1;
            std::wcscpy(open, o);
            std::wcscpy(close, c);
          }
          break;
        }
      }
    }
    (void)bestLength;
    if (nearCaret) {
      if (best >= 0 && (lineStart + best == caret || lineStart + best == caret - 1)) {
        pos = lineStart + best;
        return kind;
      }
      // The brace that starts at the caret has been tried first. The second try begins one
      // character back, but not across the start of the row.
      if (search == caret && caret > lineStart) {
        search = caret - 1;
        continue;
      }
      return 0;
    }
    if (best >= 0) {
      pos = lineStart + best;
      return kind;
    }
    const long long next = lineStart + lineLength + eol;
    // The first test ends the search when a line brings no progress, the second when the text is
    // used up.
    if (next <= search || next >= textLength) return 0;
    search = next;
  }
  return 0;
}

// Starts at depth 1 for the brace at pos and sets match to the last character of the partner, or
// to -1. backward is meant for a closing brace.
bool qmTextCtrlCore::MatchBrace(long long& pos, long long& match, const wchar_t* open, const wchar_t* close,
                                bool backward) const {
  qmLineTextAccessConst access(lineData);
  match = -1;
  if (lineCount <= 0) return false;
  const std::vector<LB>& R = lineData.lines;
  const wchar_t* text = lineData.text.data();
  const long long rows = editor.visibleRows;
  // Limits the search to two screens on either side: with 40 visible rows and the first at 100,
  // the lowest row is 20. The start of the row after highLine is read below, so the table must
  // have an entry behind the last line.
  const long long lowLine = std::max<long long>(editor.firstVisibleLine - 2 * rows, 0);
  const long long highLine = std::min(editor.lastVisibleLine + 2 * rows, lineCount - 1);
  const long long highPos = R[static_cast<size_t>(highLine + 1)].start;
  std::wstring o(open), c(close);
  if (backward) {
    std::reverse(o.begin(), o.end());
    std::reverse(c.begin(), c.end());
  }
  long long depth = 1;
  long long search = backward ? pos : std::min(pos + 1, textLength);
  bool first = true;
  std::vector<wchar_t> buffer;
  for (;;) {
    long long k = LineNumber(search);
    while (k > 0 && R[static_cast<size_t>(k)].continuation) --k;
    const long long lineStart = R[static_cast<size_t>(k)].start;
    long long eol = 0;
    const long long lineLength = EndOfLine(text + lineStart, textLength - lineStart, cfgMaxColumns, eol);
    long long n = lineLength;
    // On the first line a backward search stops just before pos, so the starting brace is not
    // counted; lines further up are read to their end.
    if (backward && first) n = std::min(n, search - lineStart);
    n = std::min(std::max<long long>(n, 0), kBraceLineMax);
    buffer.assign(text + lineStart, text + lineStart + n);
    buffer.push_back(0);
    LS ls = lineData.Syntax(static_cast<size_t>(k));
    long long index = backward ? 0 : search - lineStart;
    if (MatchBraceInLine(buffer.data(), depth, index, o.c_str(), c.c_str(), ls, backward)) {
      match = index + lineStart;
      return true;
    }
    first = false;
    if (backward) {
      if (k <= lowLine || k == 0) return false;
      search = R[static_cast<size_t>(k - 1)].start;
    } else {
      const long long next = lineStart + lineLength + eol;
      if (next <= search || next >= textLength || next >= highPos) return false;
      search = next;
    }
  }
}

void qmTextCtrlCore::MatchBraceAuto() {
  qmCaret& P = carets[0];
  // Nothing is done while the caret stays where it was last checked.
  if (P.pos == P.braceMatchPos) return;
  P.braceMatchPos = P.pos;
  braceMatch[0] = braceMatch[1] = -1;
  braceMatch[2] = braceMatch[3] = 0;
  if (!persistentSelectionActive && SelectionActive(P)) {
    // Forgets the position, so that the check runs again once the selection is gone, even if the
    // caret has not moved.
    P.braceMatchPos = -1;
    return;
  }
  if (!cfgAutoBraceMatch || !qmWordFiles().IsSyntaxFileType(fileType)) return;
  wchar_t open[128] = {}, close[128] = {};
  long long pos = -1, match = -1;
  const int kind = FindBrace(pos, open, close, true);
  // A closing brace looks backward for its partner and an opening one forward. If either step
  // fails, the cleared values set above remain.
  if (kind == 0 || !MatchBrace(pos, match, open, close, kind < 0)) return;
  const long long lo = static_cast<long long>(std::wcslen(open)), lc = static_cast<long long>(std::wcslen(close));
  braceMatch[2] = lo;
  braceMatch[3] = lc;
  if (kind < 0) {
    // match is the partner's last character, so its start lies its length less one before it: with
    // "begin" ending at 14 the start is 10. Slots 0 and 2 describe the opening brace, 1 and 3 the
    // closing one, whichever of them is at the caret.
    braceMatch[0] = match - lo + 1;
    braceMatch[1] = pos;
  } else {
    braceMatch[0] = pos;
    braceMatch[1] = match - lc + 1;
  }
}
