// Repairing the display-line table after an edit: the display lines around the edit are
// broken again with the rebuild's own step until a new display line meets an old one in the
// same state; the old records from there on only move. The repaired table therefore equals a
// rebuild of the new text in every field a rebuild sets.
#include <algorithm>
#include <new>
#include <stdexcept>

#include "SimpleLogger.h"
#include "qmBreakState.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

namespace {

// The start state two records share, apart from the switches a line's own scan writes.
bool qmRepairSameStartState(const LS& a, const LS& b) {
  LS x = a;
  x.hasSwitches = b.hasSwitches;
  std::copy(std::begin(b.switches), std::end(b.switches), std::begin(x.switches));
  return x == b;
}

}  // namespace

bool qmTextCtrlCore::AdjustSpellTargets(long long pos, long long removed, long long delta) {
  if (spellTargets.empty()) return true;
  // A misspelling the edit touched goes (also one of the removed text); the later ones move.
  const long long editEnd = pos + std::max<long long>(removed, 0);
  std::vector<SPELLTARGETS> kept;
  kept.reserve(spellTargets.size());
  for (SPELLTARGETS t : spellTargets) {
    if (t.start <= editEnd && pos <= t.end) continue;
    if (t.start > pos) {
      t.start += delta;
      t.end += delta;
    }
    kept.push_back(t);
  }
  spellTargets.swap(kept);
  repaintAll = true;
  return true;
}

void qmTextCtrlCore::AdjustSpellChecked(long long pos, long long removed, long long delta) {
  if (spellChecked.empty()) return;
  // In the old text: the removed characters and one on either side (a word that the edit
  // joined or split, a line it broke or joined) are no longer checked; what follows moves.
  const long long cutFrom = pos - 1, cutTo = pos + std::max<long long>(removed, 0) + 1;
  std::vector<std::pair<long long, long long>> kept;
  kept.reserve(spellChecked.size() + 1);
  for (const auto& [s, e] : spellChecked) {
    if (s < cutFrom) kept.emplace_back(s, std::min(e, cutFrom));
    if (e > cutTo) kept.emplace_back(std::max(s, cutTo) + delta, e + delta);
  }
  spellChecked.swap(kept);
}

bool qmTextCtrlCore::UpdateLineNumbers(long long pos, long long charDelta, long long lineDelta, bool atLineStart,
                                       int caretIndex, long long removed) {
  (void)caretIndex;
  qmLineTextAccess access(lineData);
  std::vector<LB>& R = lineData.lines;
  const long long startCount = lineCount;
  if (removed < 0) removed = std::max<long long>(-charDelta, 0);
  pos = std::clamp<long long>(pos, 0, textLength);
  const long long editEnd = pos + removed;  // in the old text

  // Positions that follow the text.
  qmCaret& p = actCaret();
  if (persistentSelectionActive && 0 <= p.selStart && p.selStart < p.selEnd && p.selEnd <= textLength) {
    const bool anchorAtStart = p.anchor == p.selStart;
    if (p.selStart >= pos) p.selStart += static_cast<int>(charDelta);
    if (p.selEnd > pos) p.selEnd += static_cast<int>(charDelta);
    p.anchor = anchorAtStart ? p.selStart : p.selEnd;
  }
  for (int i = 0; i < 2; ++i)
    if (braceMatch[i] >= pos) braceMatch[i] += charDelta;

  try {
    if (!GrowLines(static_cast<size_t>(lineCount + std::max<long long>(lineDelta, 0) + 10))) return false;

    // The display line of the edit in the old table.
    const long long u = DisplayLineAt(pos);
    // Display lines before the edit whose break scan can reach it are broken again: at least
    // two, and every one of the edited file line that starts less than a scan window before
    // the edit (a scan ends at its file line's terminator, so earlier file lines never see
    // the edit; a wrapped display line looks no further than what fits the wrap width).
    const long long window = (wordWrap ? std::min(GetMaxWrapCol(), cfgMaxColumns) : cfgMaxColumns) + 2;
    long long editedLine = u;
    while (editedLine > 0 && R[static_cast<size_t>(editedLine)].continuation) --editedLine;
    long long a = std::max<long long>(u - 2, 0);
    while (a > editedLine && pos - R[static_cast<size_t>(a)].start <= window) --a;
    // A display line that begins with a shown page break may have been marked by its own
    // step: start before it.
    if (showPageBreaks)
      while (a > 0 && lineData.text[static_cast<size_t>(R[static_cast<size_t>(a)].start)] ==
                          static_cast<wchar_t>(cfgPageChar))
        --a;
    long long f = a;  // first display line of a's file line
    while (f > 0 && R[static_cast<size_t>(f)].continuation) --f;

    BreakState st;
    st.t = eolLength;
    BreakStateAt(st, R[static_cast<size_t>(a)]);
    const wchar_t* text = lineData.text.data();
    if (a > 0) {
      // The terminator length the display line before a found.
      const long long from = R[static_cast<size_t>(a - 1)].start;
      EndOfLine(text + from, std::min(st.limit, textLength - from), cfgMaxColumns, st.t);
    }
    if (a > f) {
      // The indentation of the file line, for its continuations.
      if (wordWrap && cfgAutoIndentWrappedLines) {
        const long long first = R[static_cast<size_t>(f)].start;
        long long ignored = st.t, k = 0;
        const long long n = EndOfLine(text + first, std::min(st.limit, textLength - first), cfgMaxColumns, ignored);
        WrapLine(text + first, n, wrapColumn, &k);
        if (k > 0) {
          st.indentChars = k;
          st.indentPixels = MyGetTabbedTextExtent(text + first, k);
          st.indentFrom = first;
        }
      }
    }

    // Break again from a until a new display line meets an old one in the same state.
    std::vector<LB> fresh;
    fresh.push_back(R[static_cast<size_t>(a)]);
    // The first record starts as the rebuild starts it (a page break marks it in its step).
    if (a == 0) fresh[0].continuation = false;
    long long j = u + 1;
    while (j < lineCount && R[static_cast<size_t>(j)].start < editEnd) ++j;
    long long joinAt = -1, lineShift = 0;
    const wchar_t pageChar = static_cast<wchar_t>(cfgPageChar);
    while (BreakLoopGoesOn(st, fresh.back().start)) {
      LB next;
      BreakStep(st, fresh.back(), next);
      fresh.push_back(std::move(next));
      const LB& n = fresh.back();
      while (j < lineCount && R[static_cast<size_t>(j)].start + charDelta < n.start) ++j;
      // Only a record the rebuild goes on from can meet an old one: at the end of the text
      // the closing record follows from the pass itself.
      if (j >= lineCount || !BreakLoopGoesOn(st, n.start)) continue;
      const LB& old = R[static_cast<size_t>(j)];
      if (old.start + charDelta != n.start || old.continuation != n.continuation ||
          old.terminatorBefore != n.terminatorBefore || !qmRepairSameStartState(lineData.Syntax(n), lineData.Syntax(old)))
        continue;
      if (showPageBreaks && n.start < textLength && text[n.start] == pageChar) continue;
      if ((n.lineNumber == segLineNumber) != (old.lineNumber == segLineNumber)) continue;
      if (old.continuation && wordWrap && cfgAutoIndentWrappedLines &&
          old.wrapIndent != (st.indentChars > 0 ? st.IndentPixels(*this, text) : 0))
        continue;
      joinAt = j;
      lineShift = n.lineNumber - old.lineNumber;
      break;
    }

    // Bookmarks of the replaced first display lines, by where their text now starts.
    const long long oldEnd = joinAt >= 0 ? joinAt : lineCount;
    std::vector<long long> marks;
    bool anyHidden = R[static_cast<size_t>(lineCount)].hiddenBefore > 0;
    for (long long k = a + 1; k < oldEnd; ++k) {
      const LB& r = R[static_cast<size_t>(k)];
      anyHidden = anyHidden || r.hidden;
      if (!r.bookmark) continue;
      if (r.start < pos)
        marks.push_back(r.start);
      else if (r.start > editEnd || (r.start == editEnd && (removed == 0 || r.start == pos)))
        marks.push_back(r.start + charDelta);
      else if (atLineStart)
        marks.push_back(pos);  // a joined line keeps the bookmark of the line it took in
    }

    // Hidden marks stay with the display lines that start where they started.
    {
      long long k = a + 1;
      for (size_t i = 1; i < fresh.size(); ++i) {
        LB& n = fresh[i];
        for (; k < oldEnd; ++k) {
          const long long was = R[static_cast<size_t>(k)].start;
          if (was >= pos && was < editEnd) continue;
          if ((was < pos ? was : was + charDelta) >= n.start) break;
        }
        if (k >= oldEnd) break;
        const LB& o = R[static_cast<size_t>(k)];
        const long long was = o.start < pos ? o.start : o.start + charDelta;
        if (was == n.start && !(o.start >= pos && o.start < editEnd) && o.continuation == n.continuation)
          n.hidden = o.hidden;
      }
    }

    long long newSpan;
    if (joinAt >= 0) {
      if (!GrowLines(static_cast<size_t>(lineCount + static_cast<long long>(fresh.size()) + 3))) return false;
      for (long long k = joinAt; k <= lineCount; ++k) {
        R[static_cast<size_t>(k)].start += charDelta;
        R[static_cast<size_t>(k)].lineNumber += lineShift;
      }
      fresh.pop_back();  // the old record it met stays
      newSpan = static_cast<long long>(fresh.size());
      const long long oldSpan = joinAt - a;
      // The old records from the meeting one to the closing one move into place within the
      // table's spare records.
      if (newSpan != oldSpan)
        MoveLineBreaksSafely(&R[static_cast<size_t>(a + newSpan)], &R[static_cast<size_t>(joinAt)],
                             lineCount - joinAt + 1);
      for (long long i = 0; i < newSpan; ++i) R[static_cast<size_t>(a + i)] = std::move(fresh[static_cast<size_t>(i)]);
      lineCount += newSpan - oldSpan;
    } else {
      const long long c = a + static_cast<long long>(fresh.size()) - 1;
      if (!GrowLines(static_cast<size_t>(c + 3))) return false;
      LB closing;
      const long long count = BreakClose(st, fresh.back(), closing, c);
      newSpan = static_cast<long long>(fresh.size());
      for (long long i = 0; i < newSpan; ++i) R[static_cast<size_t>(a + i)] = std::move(fresh[static_cast<size_t>(i)]);
      R[static_cast<size_t>(c + 1)] = std::move(closing);
      lineCount = count;
    }
    if (!GrowLines(static_cast<size_t>(lineCount + 3))) return false;

    for (long long k = a + 1; k < a + newSpan && k < lineCount; ++k) R[static_cast<size_t>(k)].bookmark = false;
    for (long long at : marks) {
      long long k = a;
      while (k + 1 < a + newSpan && k + 1 < lineCount && R[static_cast<size_t>(k + 1)].start <= at) ++k;
      while (k > 0 && R[static_cast<size_t>(k)].continuation) --k;
      R[static_cast<size_t>(k)].bookmark = true;
    }
    if (anyHidden) RecomputeVisibility();
    if (lineData.states.size() > lineData.lines.size() + 4096) lineData.DropUnusedStates();

    // The rows show visible lines only: a marking from a hidden line starts at the next shown.
    auto shown = [&](long long k) {
      while (k < lineCount && R[static_cast<size_t>(k)].hidden) ++k;
      return k;
    };
    if (lineCount != startCount || newSpan > 2)
      MarkLines(shown(std::max(a, editor.firstVisibleLine)), static_cast<long long>(editor.rows.size()));
    else
      MarkLines(shown(u), std::max<long long>(lineDelta, 1));
    GutterWidthStep();
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true)("display lines: %s", e.what());
    if (outOfMemoryNotice) outOfMemoryNotice();
    return false;
  }
  return wordWrap && lineCount != startCount;
}

bool qmTextCtrlCore::ReplaceText(const wchar_t* text, long long count, long long from, long long to) {
  qmLineTextAccess access(lineData);
  from = std::clamp<long long>(from, 0, textLength);
  to = std::clamp<long long>(to, from, textLength);
  count = std::max<long long>(count, 0);
  const long long removed = to - from, delta = count - removed;
  const qmWideRoom& buf = lineData.text;
  const wchar_t eol = static_cast<wchar_t>(eolChar);
  const long long lineDelta = std::count(text, text + count, eol) - std::count(buf.begin() + from, buf.begin() + to, eol);
  // Typing at a line start, or Backspace there.
  const bool atLineStart = lineData.lines[static_cast<size_t>(LineNumber(to))].start == to;
  if (!SpliceText(text, count, from, to)) return false;
  UpdateLineNumbers(from, delta, std::clamp<long long>(lineDelta, -1, 1), atLineStart, 0, removed);
  return true;
}
