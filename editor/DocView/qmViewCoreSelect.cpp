// Selections of a pane in file positions: the main selection and, with several carets, one entry
// per caret sorted by start. The control is master for moves inside its segment (its carets are
// read back), the view for selections set from file positions and for ends outside the segment
// (they are written into the control). A selection end beyond the loaded segment is known only
// here: the control reports the segment's edge for it, and the stored value is kept.
#include <algorithm>

#include "qmViewCol.h"
#include "qmViewCore.h"

namespace {

void Normalise(qmViewData& d) {
  d.selStart = std::min(d.selAnchor, d.caretPos);
  d.selEnd = std::max(d.selAnchor, d.caretPos);
}

qmFileSelect* EntryById(qmViewData& d, long long id) {
  for (qmFileSelect& s : d.multiSelects)
    if (s.id == id) return &s;
  return nullptr;
}

}  // namespace

qmFileSelect qmViewCore::SelectFor(unsigned pane, int caret) const {
  const qmViewData& d = Data(pane);
  qmFileSelect r;
  r.start = d.selStart, r.end = d.selEnd, r.anchor = d.selAnchor, r.caret = d.caretPos;
  if (caret > 0 && caret < static_cast<int>(d.multiSelects.size())) {
    for (const qmFileSelect& s : d.multiSelects)
      if (s.id == caret) return s;
  }
  return r;
}

bool qmViewCore::GetSelDirOnPane(unsigned pane, int caret) const {
  const qmFileSelect s = SelectFor(pane, caret);
  return s.anchor == s.start || s.anchor != s.end;
}

void qmViewCore::SetSelectPosOnPane(unsigned pane, long long start, long long end, bool caretAtEnd, bool noScroll,
                                    bool activeLook, bool setColumns, bool skipBOM) {
  qmViewData& d = Data(pane);
  const long long low = skipBOM ? BOMSize() : 0;
  const long long high = std::max(low, GetFileSizeOnPane(pane));
  const long long s = std::clamp(start, low, high), e = std::clamp(end, low, high);
  d.showSelectionActive = activeLook && s != e;
  // A caret set in column mode starts a column selection of its own; a selection moves the
  // column end to its caret's end and keeps the column start.
  qmViewColumnCommands* columns = d.columnMode && setColumns ? host.ColumnCommands() : nullptr;
  if (columns) {
    const long long column = columns->GetColumnFromFilePosOnPane(pane, caretAtEnd || s == e ? e : s);
    if (column >= 0) {
      if (s == e) d.columnStart = column;
      d.columnEnd = column;
    }
  }
  d.selAnchor = caretAtEnd ? s : e;
  d.caretPos = caretAtEnd ? e : s;
  // The control takes anchor and caret as a forward pair.
  d.selStart = d.selAnchor;
  d.selEnd = d.caretPos;
  UpdateECSelectsOnPane(pane, noScroll, false, -1);
  Normalise(d);
}

void qmViewCore::UpdateECSelectsOnPane(unsigned pane, bool noScroll, bool columnSelect, int caret) {
  qmViewData& d = Data(pane);
  qmViewCaretCtrl* carets = CaretsOf(pane);
  if (!carets) return;
  // The control's column selection is the view's, not one it kept from before.
  if (!columnSelect && d.columnMode && d.columnStart >= 0 && d.columnEnd >= 0)
    if (qmViewColumnCommands* columns = host.ColumnCommands()) columns->SetColSelOnPane(pane, d.columnStart, d.columnEnd);
  const long long a = File2CharPosInSegmentOnPane(pane, d.selStart);
  const long long b = File2CharPosInSegmentOnPane(pane, d.selEnd);
  carets->ECSetSel(a, b, noScroll, GetSelDirOnPane(pane, 0), columnSelect, d.showSelectionActive, caret);
  if (d.numCarets != carets->ECNumCarets()) UpdateMultiSelectsOnPane(pane);
}

bool qmViewCore::GetAndSetSelOnPane(unsigned pane, int caret) {
  qmViewData& d = Data(pane);
  qmViewCaretCtrl* carets = CaretsOf(pane);
  if (d.ecLocked) return true;
  if (carets) {
    long long s = 0, e = 0;
    const bool forward = carets->ECGetSel(s, e, caret, false);
    UpdateFileSelectsOnPane(pane, s, e, forward, caret);
  }
  SetScrollPositionsOnPane(pane);
  UpdateLineNumberOnPane(pane);
  return true;
}

void qmViewCore::UpdateFileSelectsOnPane(unsigned pane, long long s, long long e, bool forward, int caret) {
  qmViewData& d = Data(pane);
  qmViewCaretCtrl* carets = CaretsOf(pane);
  const long long bom = BOMSize();
  const long long size = doc ? doc->GetFileSize() : 0;
  const long long len = GetTextLengthOnPane(pane);
  const bool firstSegment = d.fileStartPos <= bom;
  const bool lastSegment = d.fileEndPos >= size;

  d.numCarets = carets ? carets->ECNumCarets() : 1;
  if (d.numCarets != static_cast<int>(d.multiSelects.size())) UpdateMultiSelectsOnPane(pane);

  const qmFileSelect old = SelectFor(pane, caret);
  long long start, end;
  if (s <= 0)
    start = firstSegment ? d.fileStartPos : old.start;
  else if (s < len)
    start = Char2FilePosOnPane(pane, s);
  else
    start = lastSegment ? Char2FilePosOnPane(pane, s) : old.start;
  if (e >= len)
    end = lastSegment ? GetFileSizeOnPane(pane) : old.end;  // the size with the segment's unsaved edits
  else if (e > 0)
    end = Char2FilePosOnPane(pane, e);
  else
    end = firstSegment ? Char2FilePosOnPane(pane, e) : old.end;

  long long anchor = old.anchor, caretPos = old.caret;
  if (start != old.start || end != old.end) {
    anchor = forward ? start : end;
    caretPos = forward ? end : start;
  }

  const bool noTargets = !HasFindTargetsOnPane(pane);
  if (!d.ecLocked && caret >= 0 && caret < d.numCarets &&
      static_cast<int>(d.multiSelects.size()) == d.numCarets) {
    if (qmFileSelect* entry = EntryById(d, caret)) {
      if (d.numCarets > 1 || caret != d.activeCaretIndex || (s == e && noTargets)) entry->showSelectionActive = false;
      const bool wasSelection = entry->start != entry->end;
      entry->start = start, entry->anchor = anchor, entry->caret = caretPos;
      if (start == end) {
        entry->end = start;
        if (wasSelection) CheckSelectionActiveOnPane(pane);
      } else {
        entry->end = end;
        d.multiSelectionActive = true;
      }
    }
  }
  if (caret > 0) return;
  if (s == e && noTargets) d.showSelectionActive = false;
  d.selStart = start, d.selEnd = end, d.selAnchor = anchor, d.caretPos = caretPos;
}

bool qmViewCore::UpdateMultiSelectsOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  qmViewCaretCtrl* carets = CaretsOf(pane);
  if (d.ecLocked) return false;
  const int n = carets ? carets->ECNumCarets() : 1;
  d.numCarets = n;
  d.multiSelectionActive = false;
  if (n >= 2) {
    d.multiSelects.clear();
    for (int k = 0; k < n; ++k) {
      long long s = 0, e = 0;
      const bool forward = carets->ECGetSel(s, e, k, false);
      qmFileSelect entry;
      entry.id = k;
      entry.start = Char2FilePosOnPane(pane, s);
      entry.end = Char2FilePosOnPane(pane, e);
      entry.anchor = forward ? entry.start : entry.end;
      entry.caret = forward ? entry.end : entry.start;
      if (entry.start != entry.end) d.multiSelectionActive = true;
      // Before existing entries with the same start.
      const auto at = std::find_if(d.multiSelects.begin(), d.multiSelects.end(),
                                   [&](const qmFileSelect& x) { return x.start >= entry.start; });
      d.multiSelects.insert(at, entry);
    }
  } else if (d.multiSelects.size() >= 2) {
    qmFileSelect one;
    const qmFileSelect& first = d.multiSelects.front();
    if (first.id == d.activeCaretIndex) {
      one = first;
    } else {
      one.start = d.selStart, one.end = d.selEnd, one.anchor = d.selAnchor, one.caret = d.caretPos;
    }
    one.id = 0;
    one.showSelectionActive = d.showSelectionActive;
    d.multiSelects.assign(1, one);
    d.numCarets = 1;
  }
  return d.multiSelects.size() > 1;
}

bool qmViewCore::UpdateECCaretsOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  qmViewCaretCtrl* carets = CaretsOf(pane);
  if (!carets) return true;
  if (d.numCarets >= 2 && static_cast<int>(d.multiSelects.size()) == d.numCarets) {
    carets->RemoveCaret(-1);
    const qmFileSelect* main = nullptr;
    bool placed = false;
    auto set = [&](const qmFileSelect& s, bool noScroll) {
      carets->ECSetSel(File2CharPosInSegmentOnPane(pane, s.start), File2CharPosInSegmentOnPane(pane, s.end), noScroll,
                         s.anchor == s.start, false, false, 0);
    };
    for (const qmFileSelect& s : d.multiSelects) {
      if (!IsFilePosInSegmentOnPane(pane, s.start) || !IsFilePosInSegmentOnPane(pane, s.end)) continue;
      if (s.id == 0) {
        main = &s;
        continue;
      }
      if (placed) carets->AddCaret();
      placed = true;
      set(s, true);
    }
    if (main) {
      if (placed) carets->AddCaret();
      set(*main, false);
    }
  } else {
    UpdateECSelectsOnPane(pane, true, false, -1);
    if (d.numCarets >= 2) {
      carets->RemoveCaret(-1);
      UpdateMultiSelectsOnPane(pane);
    }
  }
  return true;
}

bool qmViewCore::AddCaretOnPane(unsigned pane, long long anchor, long long caret, bool last) {
  qmViewData& d = Data(pane);
  qmViewCaretCtrl* carets = CaretsOf(pane);
  bool added = false;
  if (anchor == -1 || caret == -1 || (IsFilePosInSegmentOnPane(pane, anchor) && IsFilePosInSegmentOnPane(pane, caret)))
    added = carets && carets->AddCaret();
  if ((added || last) && anchor != -1 && caret != -1) {
    d.selAnchor = d.selStart = anchor;
    d.caretPos = d.selEnd = caret;
    UpdateECSelectsOnPane(pane, !last, false, d.activeCaretIndex);
    GetAndSetSelOnPane(pane, 0);
  }
  return added;
}

void qmViewCore::RemoveCaretOnPane(unsigned pane, int caret) {
  qmViewData& d = Data(pane);
  qmViewCaretCtrl* carets = CaretsOf(pane);
  if (d.numCarets < 2 || !carets) return;
  carets->RemoveCaret(caret);
  UpdateMultiSelectsOnPane(pane);
}

void qmViewCore::ReleaseAllCaretsOnPane(unsigned pane) { RemoveCaretOnPane(pane, -1); }

bool qmViewCore::CheckDuplicateCaretOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  qmViewCaretCtrl* carets = CaretsOf(pane);
  for (bool again = true; again;) {
    again = false;
    if (d.numCarets < 2 || d.multiSelects.size() < 2) break;
    for (size_t i = 0; i + 1 < d.multiSelects.size(); ++i) {
      qmFileSelect& p = d.multiSelects[i];
      qmFileSelect& q = d.multiSelects[i + 1];
      size_t victim;
      if (p.start == q.start && p.end == q.end) {
        victim = p.id > q.id ? i : i + 1;
      } else if (p.start != p.end && q.start <= p.end) {
        const size_t survivor = p.id < q.id ? i : i + 1;
        victim = survivor == i ? i + 1 : i;
        const long long start = p.start, end = std::max(p.end, q.end);
        qmFileSelect& keep = d.multiSelects[survivor];
        if (carets && IsFilePosInSegmentOnPane(pane, start) && IsFilePosInSegmentOnPane(pane, end))
          carets->ECSetSel(File2CharPosInSegmentOnPane(pane, start), File2CharPosInSegmentOnPane(pane, end), false,
                             true, false, false, static_cast<int>(keep.id));
        keep.start = start, keep.end = end, keep.anchor = start, keep.caret = end;
      } else {
        continue;
      }
      const qmFileSelect gone = d.multiSelects[victim];
      if (carets && IsFilePosInSegmentOnPane(pane, gone.start) && IsFilePosInSegmentOnPane(pane, gone.end))
        carets->RemoveCaret(static_cast<int>(gone.id));
      d.multiSelects.erase(d.multiSelects.begin() + static_cast<long>(victim));
      --d.numCarets;
      for (qmFileSelect& s : d.multiSelects)
        if (s.id > gone.id) --s.id;
      again = true;
      break;
    }
  }
  return true;
}

void qmViewCore::AdjustMultiSelectsOnPane(unsigned pane, long long position, long long delta, int skipId) {
  qmViewData& d = Data(pane);
  auto shift = [&](long long& v) {
    if (v > position) v += delta;
  };
  if (delta != 0 && skipId != -1 && d.numCarets >= 2 && static_cast<int>(d.multiSelects.size()) == d.numCarets) {
    for (qmFileSelect& s : d.multiSelects) {
      if (s.id == skipId) continue;
      shift(s.start), shift(s.end), shift(s.anchor), shift(s.caret);
    }
  }
  if (skipId != 0) shift(d.selStart), shift(d.selEnd), shift(d.selAnchor), shift(d.caretPos);
}

bool qmViewCore::IsSelectionActiveOnPane(unsigned pane, int caret) const {
  const qmViewData& d = Data(pane);
  qmViewCaretCtrl* carets = CaretsOf(pane);
  auto askControl = [&](int k) {
    long long s = 0, e = 0;
    if (!carets) return false;
    carets->ECGetSel(s, e, k, false);
    return s != e;
  };
  if (d.numCarets < 2 || caret == d.activeCaretIndex) {
    if (caret <= 0 && d.activeCaretIndex == 0)
      return d.columnMode ? d.columnStart != d.columnEnd : d.selStart != d.selEnd;
    return askControl(caret <= 0 ? d.activeCaretIndex : caret);
  }
  if (caret == -1) return d.multiSelectionActive;
  return askControl(caret);
}

bool qmViewCore::CheckSelectionActiveOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  if (d.numCarets == 1) {
    d.multiSelectionActive = IsSelectionActiveOnPane(pane, d.activeCaretIndex);
  } else {
    d.multiSelectionActive = std::any_of(d.multiSelects.begin(), d.multiSelects.end(),
                                         [](const qmFileSelect& s) { return s.start != s.end; });
  }
  return d.multiSelectionActive;
}

bool qmViewCore::AdjustFindTargetsOnPane(unsigned pane, long long position, long long delta) {
  Data(pane).findTargets.Adjust(position, delta);
  return true;
}

bool qmViewCore::SetPosDeltaOnPane(unsigned pane, bool history, long long position, long long delta, int skipId) {
  if (delta == 0) return false;
  if (history) host.RecordHistory(position, delta);
  AdjustMultiSelectsOnPane(pane, position, delta, skipId);
  return AdjustFindTargetsOnPane(pane, position, delta);
}

void qmViewCore::CaretsFollowSegmentOnPane(unsigned pane) {
  // The control's carets follow the view's selection into the new segment.
  if (!Ctrl(pane) || !IsFilePosInSegmentOnPane(pane, Data(pane).caretPos)) return;
  UpdateECCaretsOnPane(pane);
}
