// The control's side of the view's selections and marks: a caret's selection set and read in
// character positions (hex display positions converted), the persistent selection, hiding and
// freezing carets, paragraph limits, the display switches, the find and misspelling highlight
// lists, hidden lines and bookmark flags of the display-line records.
#include <algorithm>
#include <cwctype>

#include "qmTextCtrlCore.h"

namespace {

// A range overlaps [start, end): its end lies after start and not after end, or its start lies
// at or after start and before end.
bool SpellOverlaps(const SPELLTARGETS& t, long long start, long long end) {
  return (t.end > start && t.end <= end) || (t.start >= start && t.start < end);
}

}  // namespace

// ---- Selections --------------------------------------------------------------------------------

void qmTextCtrlCore::ECSetSel(long long start, long long end, bool noScroll, bool forward, bool columnSelect,
                              bool activeLook, int caretIndex) {
  selectionActiveLook = activeLook;
  if (caretIndex < 0) {
    caretIndex = 0;
    const qmCaret& c = carets[0];
    // A negative index means caret 0. The range is compared in sorted order, so asking again for
    // the selection caret 0 already has, in either direction, leaves the other carets alone.
    if (carets.size() > 1 && (std::min(start, end) != c.selStart || std::max(start, end) != c.selEnd))
      RemoveCaret(-1);
  }
  if (caretIndex >= static_cast<int>(carets.size())) caretIndex = 0;
  // The conversion always runs with forward true, which keeps start and end in the order given;
  // the direction goes to SetSelect on its own.
  if (hexMode) SelCharToHex(start, end, true);
  SetSelect(start, end, caretIndex, noScroll, forward, columnSelect);
}

bool qmTextCtrlCore::ECGetSel(long long& start, long long& end, unsigned caretIndex, bool includePersistent) const {
  const qmCaret& c = GetCaret(caretIndex);
  // A persistent selection the caller didn't ask for is answered as an empty range at the caret.
  // The direction below still comes from the caret's own anchor.
  if (PersistentSelectionActive() && !includePersistent) {
    start = end = c.pos;
  } else {
    start = c.selStart;
    end = c.selEnd;
  }
  const bool forward = c.anchor == c.selStart;
  SelHexToChar(start, end);
  return forward;
}

void qmTextCtrlCore::SelHexToChar(long long& start, long long& end) const {
  if (!hexMode) return;
  // The order is taken while both bounds are still hex positions; after the next line start would
  // be a character position and the two could not be compared.
  const bool roundEnd = end >= start;
  start = HexToChar(start, false);
  end = HexToChar(end, roundEnd);
}

void qmTextCtrlCore::SelCharToHex(long long& start, long long& end, bool forward) const {
  if (!hexMode) return;
  const qmCaret& c = carets[0];
  long long s = CharToHex(start), e = CharToHex(end);
  // CharToHex gives one position for a character, while the caret may stand one place beside it.
  // With selStart at 61, a converted bound of 60 stays 61; one of 58 is taken as a real move.
  if (!hexAsciiMode) {
    // A bound on the same byte keeps the digit the caret stands on.
    if (std::llabs(s - c.selStart) <= 1) s = c.selStart;
    if (std::llabs(e - c.selEnd) <= 1) e = c.selEnd;
  }
  start = forward ? s : e;
  end = forward ? e : s;
}

// Turning the mode off over a non-empty selection keeps that selection as the persistent one, with
// its anchor saved; turning it on again takes the anchor back. A selection anchored at 10 can so
// be extended from 10 after the caret has moved elsewhere. With none kept, the anchor starts at
// the caret. Answers the mode as it was before.
bool qmTextCtrlCore::SetPerSelection(bool on) {
  const bool was = persistentSelectionMode;
  if (was == on) return was;
  qmCaret& c = carets[0];
  if (on) {
    if (persistentSelectionActive) {
      persistentSelectionActive = false;
      c.anchor = persistentAnchor;
    } else {
      c.anchor = c.pos;
    }
  } else if (c.selStart != c.selEnd) {
    persistentSelectionActive = true;
    persistentAnchor = c.anchor;
  }
  persistentSelectionMode = on;
  return was;
}

bool qmTextCtrlCore::GetPerSelection() const { return PersistentSelectionActive(); }

bool qmTextCtrlCore::ECKillPersistentSelection() {
  if (!KillPersistentSelection()) return false;
  MarkAllLines();
  PaintScreen(true);
  return true;
}

bool qmTextCtrlCore::ConditionallyKillPersistentSelection() {
  if (!PersistentSelectionActive()) return false;
  const qmCaret& c = carets[0];
  // With the caret on either edge only the flag is dropped: the bounds stay as they are and
  // nothing is repainted. Anywhere else the selection is killed and the area painted again.
  if (c.pos == c.selStart || c.pos == c.selEnd) {
    persistentSelectionActive = false;
    return true;
  }
  return ECKillPersistentSelection();
}

void qmTextCtrlCore::SetColSel(long long anchorColumn, long long caretColumn) {
  if (!columnMode) return;
  qmCaret& c = carets[0];
  c.colSelStartCol = static_cast<int>(anchorColumn);
  c.column = c.colSelEndCol = static_cast<int>(caretColumn);
  // The width is that of ten columns, so the division by 10 comes after the multiplication and
  // keeps the fraction: with a width of 75, column 3 lies at 225 / 10 = 22, where a column width
  // cut to 7 would give 21.
  const long long width = fixedPitch ? std::max<long long>(1, editor.sampleWidth) : editor.charWidth * 10;
  c.xPos = static_cast<int>(caretColumn * width / 10 + editor.gutterWidth + 2 - editor.overhang / 2 + 1);
  c.goalX = -1;
}

bool qmTextCtrlCore::SetSelectInversion(long long start, long long end, long long firstColumn, long long lastColumn) {
  selInvertStart = start;
  selInvertEnd = end;
  selInvertFirstColumn = firstColumn;
  selInvertLastColumn = std::min(lastColumn, cfgMaxColumns);
  return true;
}

bool qmTextCtrlCore::GetParagraphLimits(long long& start, long long& end) const {
  qmLineTextAccessConst access(lineData);
  const qmCaret& c = carets[0];
  // A line of nothing but white space counts as blank and parts paragraphs just as an empty one
  // does.
  auto hasText = [&](long long line) {
    const wchar_t* t = lineData.text.data() + lineData.lines[static_cast<size_t>(line)].start;
    const long long n = LineLength(line, false);
    for (long long i = 0; i < n; ++i)
      if (!std::iswspace(static_cast<wint_t>(t[i]))) return true;
    return false;
  };
  long long first, last;
  if (SelectionActive(c)) {
    first = LineNumber(c.selStart);
    last = LineNumber(c.selEnd) + 1;
  } else {
    first = LineNumber(c.pos);
    while (first > 0 && hasText(first - 1)) --first;
    last = LineNumber(c.pos);
    while (last < lineCount && hasText(last)) ++last;
  }
  start = OffsetOfLine(first, true);
  end = OffsetOfLine(std::min(last, lineCount), true);
  return true;
}

// ---- Carets and painting -----------------------------------------------------------------------

void qmTextCtrlCore::HideAllCarets() {
  // With several carets painting is frozen as well; ShowAllCarets undoes it through ThawEC.
  if (carets.size() > 1) frozen = true;
  InvalidateCarets();
  caretsHidden = true;
}

void qmTextCtrlCore::ShowAllCarets() {
  // This has to come before ThawEC, which leaves the carets alone while they are hidden.
  caretsHidden = false;
  ThawEC();
  if (hasFocus) {
    InvalidateCarets();
    caretBlinkOn = true;
  }
}

// Answers whether painting was frozen already, so that a nested caller can leave the thaw to the
// outer one.
bool qmTextCtrlCore::FreezeEC() {
  const bool was = frozen;
  frozen = true;
  return was;
}

bool qmTextCtrlCore::ThawEC() {
  if (!frozen && !autoThawPending) return false;
  // PaintLines and PaintScreen both return early on a frozen area, so the flag is cleared before
  // either is called. PaintLines resets repaintAll when it ends, which is why PaintScreen is given
  // true again.
  frozen = false;
  repaintAll = true;
  MarkAllLines();
  PaintLines(true, false);
  PaintScreen(true);
  if (hasFocus && !caretsHidden) {
    InvalidateCarets();
    caretBlinkOn = true;
  }
  return true;
}

// Visits only the lines MarkGlyphCache noted, not the whole table. A line stays on the list while
// either of its caches still carries a mark after the clearing, as one with highlights does when
// withHighlights is false.
void qmTextCtrlCore::ClearGlyphCacheWithActiveLineAndHighlights(bool withHighlights) {
  qmLineTextAccess access(lineData);
  auto clear = [withHighlights](CachedLineData& cache) {
    if (cache.activeLine || (withHighlights && cache.highlights)) cache.Clear();
    return cache.activeLine || cache.highlights;
  };
  std::vector<long long> kept;
  for (long long line : markedGlyphLines) {
    if (line < 0 || line >= static_cast<long long>(lineData.lines.size())) continue;
    if (!lineData.lines[static_cast<size_t>(line)].caches.Held()) continue;  // cleared since it was marked
    const bool editorMarked = clear(lineData.Cache(static_cast<size_t>(line), false));
    const bool mapMarked = clear(lineData.Cache(static_cast<size_t>(line), true));
    if (editorMarked || mapMarked) kept.push_back(line);
  }
  // A line may have been marked several times with others between, so duplicates need not be
  // neighbours until the list is sorted.
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  markedGlyphLines.swap(kept);
}

void qmTextCtrlCore::MarkGlyphCache(long long line, bool docMap, bool activeLine, bool highlights) {
  qmLineTextAccess access(lineData);
  if (line < 0 || line >= static_cast<long long>(lineData.lines.size())) return;
  // A line without caches holds no marks to take back.
  if (!activeLine && !highlights && !lineData.lines[static_cast<size_t>(line)].caches.Held()) return;
  CachedLineData& cache = lineData.Cache(static_cast<size_t>(line), docMap);
  // Both flags are overwritten, so a call with false for both takes earlier marks back. The line's
  // entry in the list stays until the next clearing drops it.
  cache.activeLine = activeLine;
  cache.highlights = highlights;
  if (!activeLine && !highlights) return;
  if (!markedGlyphLines.empty() && markedGlyphLines.back() == line) return;
  markedGlyphLines.push_back(line);
  // Repaints without moves mark the same rows again: now and then keep each line once.
  const size_t n = markedGlyphLines.size();
  // The test holds for powers of two only: 4096, 8192, 16384 and on. A list that stays long
  // because its lines differ is thus sorted again only after it has grown to the next power, not
  // at every mark.
  if (n >= 4096 && (n & (n - 1)) == 0) {
    std::sort(markedGlyphLines.begin(), markedGlyphLines.end());
    markedGlyphLines.erase(std::unique(markedGlyphLines.begin(), markedGlyphLines.end()), markedGlyphLines.end());
  }
}

// ---- Display switches --------------------------------------------------------------------------

bool qmTextCtrlCore::SetShowCodes(bool spaces, bool lineEnds, bool pageBreaks) {
  // In hex mode all three switches go off whatever was asked, and the answer is false.
  showSpacesTabs = !hexMode && spaces;
  showLineEndings = !hexMode && lineEnds;
  showPageBreaks = !hexMode && pageBreaks;
  return !hexMode;
}

bool qmTextCtrlCore::SetWordWrap(bool on, long long mode, long long column) {
  on = on && !hexMode;
  // The caret's row and the first position shown are read before the lines are broken again, since
  // line indexes from before then mean nothing; a text position still does.
  const long long row = LinePosFromFirstVisibleLine(carets[0].line, -1);
  const bool caretShown = row >= 0 && row < editor.visibleRows;
  const long long firstShown = GetFirstVisibleLinePos();
  const bool changed = on != wordWrap;
  const long long oldMode = wrapMode, oldColumn = wrapColumn;
  wordWrap = on;
  wrapMode = on ? mode : 0;
  // A column is kept only for mode 1; otherwise it is -1, so that the comparison below sees no
  // change in a column that has no use.
  wrapColumn = on && mode == 1 ? column : -1;
  if (!changed) {
    // A new wrap column or method wraps the lines again at once.
    if (on && textSet && (wrapMode != oldMode || wrapColumn != oldColumn)) SetLineBreaks();
    return true;
  }
  if (on) {
    // Wrapped lines are shown from the left edge, and the scroll bar is given a range no wider
    // than the text area.
    editor.hScroll = 0;
    Hooks().SetHorzScrollBar(0, editor.textAreaWidth, editor.textAreaWidth);
  }
  if (textSet) SetLineBreaks();
  autoThawPending = true;
  for (qmCaret& c : carets) SetCaret(c.pos, true, false, c, -1, -1);
  // Caret 0 keeps its row on screen; with the caret off screen the first line shown stays.
  if (caretShown) {
    const long long first = carets[0].line + IncrementalNumVisibleLines(carets[0].line, -row, nullptr);
    UpdateVisibleLines(std::max<long long>(first, 0), true);
  } else {
    UpdateVisibleLines(LineNumber(firstShown), true);
  }
  // The loop above placed the carets before the first visible line was chosen, so caret 0 is set
  // once more against the final rows.
  SetCaret(carets[0].pos, true, true, carets[0], wordWrap ? -1 : carets[0].xPos, -1);
  repaintAll = true;
  MarkAllLines();
  PaintScreen(true);
  return true;
}

// Taken before the width changes and handed to RewrapToWidth afterwards, which can then put the
// caret's row, or the first text shown, back in place.
qmTextCtrlCore::qmRowsPlace qmTextCtrlCore::RowsPlace() const {
  qmRowsPlace p;
  p.caretRow = LinePosFromFirstVisibleLine(carets[0].line, -1);
  p.caretShown = p.caretRow >= 0 && p.caretRow < editor.visibleRows;
  p.firstShown = GetFirstVisibleLinePos();
  return p;
}

void qmTextCtrlCore::RewrapToWidth(const qmRowsPlace& before) {
  // Only mode 0 is wrapped again here. wrapMode is also 0 with wrapping off, so wordWrap has to be
  // tested too.
  if (!textSet || !wordWrap || wrapMode != 0) return;
  SetLineBreaks();
  for (qmCaret& c : carets) SetCaret(c.pos, true, false, c, -1, -1);
  if (before.caretShown) {
    const long long first = carets[0].line + IncrementalNumVisibleLines(carets[0].line, -before.caretRow, nullptr);
    UpdateVisibleLines(std::max<long long>(first, 0), true);
  } else {
    UpdateVisibleLines(LineNumber(before.firstShown), true);
  }
  // Nothing is painted here: the rows are marked and repaintAll stays set for the caller's next
  // paint.
  repaintAll = true;
  MarkAllLines();
}

// Type 0 gives a length of 2 with character 10, type 2 a length of 1 with 13, and any other type a
// length of 1 with 10.
int qmTextCtrlCore::SetLineType(int type) {
  eolLength = type == 0 ? 2 : 1;
  eolChar = type == 2 ? 13 : 10;
  return eolChar;
}

// ---- Find and misspelling highlights -----------------------------------------------------------

bool qmTextCtrlCore::ClearAllFindTargets() {
  findTargets.clear();
  ClearGlyphCache();
  return true;
}

// Ranges are expected in ascending order, as only the last one is looked at for a merge: 10 to 15
// followed by 15 to 20 becomes 10 to 20. An empty range or one past the text is passed over, still
// with true.
bool qmTextCtrlCore::AddFindTarget(long long start, long long end) {
  if (start >= end || end > textLength) return true;
  if (!findTargets.empty() && start >= findTargets.back().start && findTargets.back().end >= start) {
    findTargets.back().end = std::max(findTargets.back().end, end);
  } else {
    findTargets.push_back(qmFindTarget{start, end});
  }
  return true;
}

bool qmTextCtrlCore::ClearAllMisspelledWords() {
  if (spellTargets.empty()) return true;
  spellTargets.clear();
  PaintScreen(true);
  return true;
}

bool qmTextCtrlCore::AddSpellTarget(long long start, long long end) {
  if (start >= end) return true;
  // If the last range ends before the new one starts there is nothing to replace, and the pass
  // over the list is spared.
  if (!spellTargets.empty() && spellTargets.back().end >= start) RemoveSpellTarget(start, end);
  const auto at = std::find_if(spellTargets.begin(), spellTargets.end(),
                               [&](const SPELLTARGETS& t) { return t.end >= start; });
  spellTargets.insert(at, SPELLTARGETS{start, end});
  return true;
}

bool qmTextCtrlCore::RemoveSpellTarget(long long start, long long end) {
  const size_t before = spellTargets.size();
  spellTargets.erase(std::remove_if(spellTargets.begin(), spellTargets.end(),
                                    [&](const SPELLTARGETS& t) { return SpellOverlaps(t, start, end); }),
                     spellTargets.end());
  // The area is repainted only when a range really went, which is also what the answer tells.
  if (spellTargets.size() == before) return false;
  PaintScreen(true);
  return true;
}

// spellChecked is kept sorted, with a gap between any two ranges; SpellUnchecked depends on that
// for its search. With 10 to 20 and 30 to 40 in the list, marking 20 to 30 touches both and leaves
// the single range 10 to 40.
void qmTextCtrlCore::MarkSpellChecked(long long start, long long end) {
  start = std::max<long long>(start, 0), end = std::min(end, textLength);
  if (start >= end) return;
  // Every range that overlaps or touches the new one merges into it.
  auto first = std::lower_bound(spellChecked.begin(), spellChecked.end(), start,
                                [](const std::pair<long long, long long>& r, long long at) { return r.second < at; });
  auto last = first;
  while (last != spellChecked.end() && last->first <= end) {
    start = std::min(start, last->first);
    end = std::max(end, last->second);
    ++last;
  }
  first = spellChecked.erase(first, last);
  // The insertion goes where the merged ranges were taken out, so the order holds without a sort.
  spellChecked.insert(first, {start, end});
}

// Answers the parts of the range that no checked range covers, in order. With 10 to 20 and 30 to
// 40 checked, asking for 15 to 50 moves `at` to 20, notes 20 to 30, moves on to 40 and ends with
// 40 to 50.
std::vector<std::pair<long long, long long>> qmTextCtrlCore::SpellUnchecked(long long start, long long end) const {
  std::vector<std::pair<long long, long long>> gaps;
  auto r = std::lower_bound(spellChecked.begin(), spellChecked.end(), start,
                            [](const std::pair<long long, long long>& c, long long at) { return c.second <= at; });
  for (long long at = start; at < end; ++r) {
    if (r == spellChecked.end() || r->first >= end) {
      gaps.emplace_back(at, end);
      break;
    }
    if (r->first > at) gaps.emplace_back(at, r->first);
    // The first range may begin before `at`, but the search made sure that it ends after it, so
    // each turn moves `at` forward.
    at = std::max(at, r->second);
  }
  return gaps;
}

bool qmTextCtrlCore::ShownTextRange(long long& start, long long& end) const {
  start = end = 0;
  if (!textSet || !editor.laidOut || editor.visibleRows <= 0 || lineCount <= 0) return false;
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  const long long first = std::clamp<long long>(editor.firstVisibleLine, 0, lineCount - 1);
  // This steps down by visibleRows, one more than LastVisibleLineFrom does, so the range takes in
  // a visible line below the last row where there is one. Text of hidden lines in between is
  // included, as the answer is one unbroken range.
  const long long last =
      std::min(first + IncrementalNumVisibleLines(first, editor.visibleRows, nullptr), lineCount - 1);
  start = R[static_cast<size_t>(first)].start;
  end = last + 1 < lineCount ? R[static_cast<size_t>(last + 1)].start : textLength;
  return true;
}

// Finds the line of the text itself, whatever the wrapping, without its line end. In "ab", 13, 10,
// "cd" position 5 gives 4 to 6, while position 3, between the two break characters, gives an empty
// range.
void qmTextCtrlCore::TextLineAround(long long pos, long long& start, long long& end) const {
  qmLineTextAccessConst access(lineData);
  const wchar_t* text = lineData.text.data();
  auto isBreak = [](wchar_t ch) { return ch == 13 || ch == 10; };
  pos = std::clamp<long long>(pos, 0, textLength);
  start = end = pos;
  while (start > 0 && !isBreak(text[static_cast<size_t>(start - 1)])) --start;
  while (end < textLength && !isBreak(text[static_cast<size_t>(end)])) ++end;
}

bool qmTextCtrlCore::GetSpellTarget(long long pos, long long& start, long long& end) const {
  for (const SPELLTARGETS& t : spellTargets) {
    // The end counts as inside, so a caret just behind the word's last character still finds it.
    // Without a match start and end are left untouched.
    if (t.start <= pos && pos <= t.end) {
      start = t.start;
      end = t.end;
      return true;
    }
  }
  return false;
}

// ---- Hidden lines and bookmarks ----------------------------------------------------------------

bool qmTextCtrlCore::HideorShowLines(long long firstLine, long long lastLine, bool hide) {
  qmLineTextAccess access(lineData);
  std::vector<LB>& R = lineData.lines;
  long long k = LineFromRealLineNumber(firstLine);
  // No record of the segment falls in the range: nothing is changed and the visibility isn't
  // computed again.
  if (k >= lineCount || R[static_cast<size_t>(k)].lineNumber > lastLine) return false;
  if (hide) {
    // Records that continue a wrapped line are hidden along with it, so no tail of a hidden line
    // stays on screen.
    for (; k < lineCount && (R[static_cast<size_t>(k)].lineNumber <= lastLine || R[static_cast<size_t>(k)].continuation); ++k)
      R[static_cast<size_t>(k)].hidden = true;
  } else {
    for (; k < lineCount && R[static_cast<size_t>(k)].lineNumber <= lastLine; ++k) R[static_cast<size_t>(k)].hidden = false;
    // Lines folded with the block stay shown up to a fold of their own.
    for (; k < lineCount && R[static_cast<size_t>(k)].hidden && !R[static_cast<size_t>(k)].foldable; ++k)
      R[static_cast<size_t>(k)].hidden = false;
  }
  // Scrolling goes by hiddenBefore, nextVisible and prevVisible rather than by the flags alone, so
  // this has to follow every change of them. The rows themselves are brought up to date by
  // UpdateHiddenCount.
  RecomputeVisibility();
  return true;
}

void qmTextCtrlCore::UpdateHiddenCount(bool repaint) {
  RecomputeVisibility();
  UpdateVisibleLines(editor.firstVisibleLine, true);
  // While frozen, the visible lines are already brought up to date but the carets and the paint
  // are left out.
  if (!repaint || frozen) return;
  autoThawPending = true;
  for (qmCaret& c : carets) SetCaret(c.pos, false, false, c, c.xPos, -1);
  MarkAllLines();
  PaintScreen(true);
}

bool qmTextCtrlCore::SetBookmark(long long line, bool on) {
  qmLineTextAccess access(lineData);
  std::vector<LB>& R = lineData.lines;
  if (lineCount <= 0 || line < R[0].lineNumber || line > R[static_cast<size_t>(lineCount - 1)].lineNumber) return false;
  // A wrapped file line has several records with one number; the flag goes on the one that begins
  // it. If the segment holds only continuations of the line, the answer is false.
  for (long long k = LineFromRealLineNumber(line); k < lineCount && R[static_cast<size_t>(k)].lineNumber == line; ++k) {
    if (R[static_cast<size_t>(k)].continuation) continue;
    R[static_cast<size_t>(k)].bookmark = on;
    return true;
  }
  return false;
}

bool qmTextCtrlCore::ClearAllBookmarks(bool repaint) {
  {
    // The block ends the hold on the line table before any painting or hook call below.
    qmLineTextAccess access(lineData);
    for (LB& r : lineData.lines) r.bookmark = false;
  }
  // With a full repaint already due the whole area is painted; otherwise refreshing the gutters is
  // enough.
  if (repaint && repaintAll)
    PaintScreen(true);
  else if (repaint)
    Hooks().RefreshGutters();
  return true;
}
