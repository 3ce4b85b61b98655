// The difference navigator (see CNavigation.h).
#include "CNavigation.h"

#include <algorithm>

#include <wx/intl.h>

#include "MainTextWrapper.h"

// The value goes to the pair that the view mode names; in any view mode but 1 and 2 nothing is
// stored and GetClick3Mode returns 0.
void CNavigation::SetClick3Mode(int v) {
  if (m_nViewMode == 1) m_nClick3Mode12 = v;
  else if (m_nViewMode == 2) m_nClick3Mode23 = v;
}

int CNavigation::GetClick3Mode() const {
  return m_nViewMode == 1 ? m_nClick3Mode12 : m_nViewMode == 2 ? m_nClick3Mode23 : 0;
}

void CNavigation::SetFirstNext3Mode(int flag12, int flag23, int which) {
  if (which != 2) m_nFirstNext12 = flag12;
  if (which != 1) m_nFirstNext23 = flag23;
}

// Raising both first flags makes the next forward move start at the head of its list; the
// current-difference positions and the picked flags stay as they are.
void CNavigation::InitVariables() {
  for (int& m : m_merge) m = 0;
  m_nFirstNext12 = m_nFirstNext23 = 1;
}

void CNavigation::EnableGotoNext(int on) {
  m_bCanGoNext = on;
  if (m_pFrame) m_pFrame->EnableGotoNext(on ? 1 : 0);
}

void CNavigation::EnableGotoPrev(int on) {
  m_bCanGoPrev = on;
  if (m_pFrame) m_pFrame->EnableGotoPrev(on ? 1 : 0);
}

int64_t CNavigation::GetValidVirtualLine(unsigned char table, int64_t realLine, int& fillerStart) const {
  CMainTextWrapper* model = m_pFrame && m_pFrame->HasSession() ? m_pFrame->GetModel() : nullptr;
  if (!model) return 0;
  int64_t v = realLine > 0 ? model->GetVirtualLineNum(table, realLine) : 0;
  fillerStart = 0;
  const int64_t count = model->GetAllCount(table);
  if (v >= count) return v;
  auto typeAt = [&](int64_t line) { return line >= 1 && line <= count ? model->GetDiff(table, line, 0) : 0; };
  const int t = typeAt(v + 1);
  if (t >= 5) {
    do ++v;
    while (typeAt(v) > 4);
    return v;
  }
  if (t >= 2 && t <= 4 && typeAt(v) == 0) fillerStart = 1;
  return v;
}

int64_t CNavigation::Position(int table, int64_t firstLine) const {
  int filler = 0;
  const int64_t v = GetValidVirtualLine(static_cast<unsigned char>(table), firstLine, filler);
  return v + filler;
}

int64_t CNavigation::ActiveStart(const Pair& p, const change_info* c) const {
  CMainTextWrapper* model = m_pFrame->GetModel();
  const int64_t real = ActiveStartReal(p, c);
  return model && real > 0 ? model->GetVirtualLineNum(p.activeTable, real) : 0;
}

bool CNavigation::SetUpPair(Pair& p) const {
  if (!m_pFrame || !m_pFrame->HasSession() || !m_pFrame->HasPane(2)) return false;
  if (m_nViewMode == 1) {
    if (!m_pFrame->HasPane(1) || !m_pResult12 || (m_nActiveView != 1 && m_nActiveView != 2)) return false;
    // The middle pane shows table 1 in this pair but table 2 in the other. The assignment also
    // resets the state fields, so they are filled in afterwards.
    p = Pair{1, 2, 3, 0, 1, m_nActiveView == 1 ? 0 : 1, m_nActiveView == 1, m_pResult12};
  } else if (m_nViewMode == 2) {
    if (m_nCompareMode != 4 || !m_pFrame->HasPane(3) || !m_pResult23 || (m_nActiveView != 2 && m_nActiveView != 3))
      return false;
    p = Pair{2, 3, 1, 2, 3, m_nActiveView == 2 ? 2 : 3, m_nActiveView == 2, m_pResult23};
  } else {
    return false;
  }
  p.oldA = GetDiffPos1(m_nViewMode);
  p.oldB = GetDiffPos2(m_nViewMode);
  p.picked = m_nViewMode == 2 ? m_nClick3Mode23 : m_nClick3Mode12;
  p.first = m_nViewMode == 2 ? m_nFirstNext23 : m_nFirstNext12;
  return true;
}


// Starts over from one end of the list, whatever block was current. Items count from 0 and
// displayed lines from 1: with item 9 selected, a forward search stops at a start of 10 or more, a
// backward one at 9 or less.
change_info* CNavigation::FindFromPicked(const Pair& p, bool forward) {
  twxResult* list = p.list;
  const int pane = m_nActiveView;
  const int s = forward ? m_pFrame->FirstSelected(pane) : m_pFrame->LastSelected(pane);
  if (forward) list->Reset();
  else list->ResetToEnd();
  auto step = [list, forward] { return forward ? list->MoveToNext(1) : list->MoveToPrev(1); };
  change_info* c = list->GetCurrent();
  if (c && c->IsIgnored()) c = step();
  if (s >= 0) {
    // Forward: the first block that begins on or after the selected line; backward: the last
    // one that begins before it.
    while (c && (ActiveStart(p, c) <= s) == forward) c = step();
  } else {
    // Without a selection the line the active-line window shows counts.
    const int64_t b = std::max<int64_t>(m_pFrame->GetBottomLine(pane), 0);
    while (c && (ActiveStartReal(p, c) <= b) == forward) c = step();
  }
  return c;
}

void CNavigation::GoNext3Mode() {
  Pair p;
  if (!SetUpPair(p)) return;
  const int oldA = p.oldA, oldB = p.oldB, picked = p.picked, first = p.first;
  twxResult* list = p.list;
  // Next is disabled only when Reset or the plain step finds no block; after a failed picked
  // search it stays as it was.
  auto endOfList = [&](bool disable) {
    m_pFrame->Message(_("No next difference"));
    list->ResetToEnd();
    if (disable) EnableGotoNext(0);
  };
  if (picked || first) {
    if (!list->Reset()) return endOfList(true);
  } else if (!list->MoveToNext(1)) {
    return endOfList(true);
  }
  if (first) FirstFlag() = 0;
  change_info* c = list->GetCurrent();
  if (c && c->IsIgnored()) c = list->MoveToNext(1);
  if (!c) return endOfList(false);
  const int mode = m_pFrame->GetCompareMode();
  if (mode != 3 && mode != 4) return;
  if (picked) {
    c = FindFromPicked(p, true);
    if (!c) return endOfList(false);
  }
  int a, b;
  if (oldA != -1 || c->first0 != 0) {
    a = static_cast<int>(Position(p.tableA, c->first0));
    m_nLastLine1 = c->first0;
  } else {
    a = 1;
  }
  if (oldB != -1 || c->first1 != 0) {
    b = static_cast<int>(Position(p.tableB, c->first1));
    m_nLastLine2 = c->first1;
  } else {
    b = 1;
  }
  if (!picked) {
    // A side that did not advance is moved as far as the other one: from 10 and 10 to a = 10, b =
    // 14, a becomes 14. A picked move may go backwards, so it is left alone.
    if (a <= oldA && b > oldB) a = oldA + (b - oldB);
    if (b <= oldB && a > oldA) b = oldB + (a - oldA);
  }
  // Cleared only once a block is found, so a failed search leaves the pick in force for the next
  // try.
  PickedFlag() = 0;
  Show(p, a, b, oldA, oldB);
}

void CNavigation::GoPrev3Mode() {
  Pair p;
  if (!SetUpPair(p)) return;
  const int oldA = p.oldA, oldB = p.oldB, picked = p.picked, first = p.first;
  twxResult* list = p.list;
  const wxString none = _("No previous difference");
  // No move has been made yet and nothing is selected, so there is no place to go back from.
  if (first && m_pFrame->FirstSelected(p.paneA) < 0 && m_pFrame->FirstSelected(p.paneB) < 0) {
    m_pFrame->Message(none);
    return;
  }
  change_info* c = list->MoveToPrev(1);
  if (!c && !picked) {
    list->Reset();
    m_pFrame->Message(none);
    EnableGotoPrev(0);
    return;
  }
  // Takes back the step made above, so that the block that was current counts itself. A picked
  // move searches the list again below in any case.
  if (picked || first) {
    c = list->MoveToNext(1);
    FirstFlag() = 0;
  }
  if (!c) {
    list->ResetToEnd();
    c = list->MoveToPrev(1);
    if (!c) c = list->GetCurrent();
  }
  const int mode = m_pFrame->GetCompareMode();
  if (mode != 3 && mode != 4) return;
  if (picked) {
    c = FindFromPicked(p, false);
    if (!c) {
      list->Reset();
      m_pFrame->Message(none);
      return;
    }
  }
  if (!c) return;
  int a = static_cast<int>(Position(p.tableA, c->first0));
  m_nLastLine1 = c->first0;
  int b = static_cast<int>(Position(p.tableB, c->first1));
  m_nLastLine2 = c->first1;
  if (!picked) {
    // A side that stays where it was gets -1; for side A this makes Show leave out selecting and
    // centring.
    if (a == oldA) a = -1;
    if (b == oldB) b = -1;
  }
  PickedFlag() = 0;
  Show(p, a, b, oldA, oldB);
}

void CNavigation::Show(const Pair& p, int a, int b, int oldA, int oldB) {
  const int view = m_nViewMode;
  // The new positions are stored before any repaint, because the line drawing colours by them; the
  // old lines are repainted too, to lose their colour.
  SetDiffPos1(a, view);
  SetDiffPos2(b, view);
  twNavPanes& f = *m_pFrame;
  if (a > 0) {
    if (p.activeOnA) f.SelectSingle(p.paneA, a - 1);
    f.CentreItem(p.paneA, a - 1);
  }
  f.RepaintItem(p.paneA, oldA - 1);
  f.RefreshPane(p.paneA);
  f.RedrawPageBounds(view);
  if (a > 0) {
    // The lines of a pair are aligned: pane B follows position A.
    if (!p.activeOnA) f.SelectSingle(p.paneB, a - 1);
    f.CentreItem(p.paneB, a - 1);
    f.RepaintItem(p.paneB, a - 1);
  }
  f.RepaintItem(p.paneB, oldB - 1);
  f.RefreshPane(p.paneB);
  f.RedrawPageBounds(view);
  m_nActiveLine = a - 1;
  if (f.ShowActiveLineWindow()) f.RefreshActiveLineWindows();
  // Must follow the centring, which decides the top item read here.
  f.MapFollowPane(view, f.TopIndex(p.paneA), f.CountPerPage(p.paneA));
  f.RedrawPageBounds(view);
  f.SetBottomLine(p.paneA, a - 1, m_nActiveView == p.paneA ? 1 : 0);
  f.SetBottomLine(p.paneB, b - 1, m_nActiveView == p.paneB ? 1 : 0);
  if (f.VerticalSynch() && f.HasPane(p.third)) {
    const int line = view == 1 ? a - 1 : b - 1;
    if (line >= 0) f.CentreItem(p.third, line);
    f.RepaintItem(p.third, line);
    f.RedrawPageBounds(1);
  }
}
