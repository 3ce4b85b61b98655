// The controller's column widths, the compare font, the difference maps' sizes and marks, the
// enable queries and status of the main window, and the merge, undo, save and bookmark
// operations, which this program has but which do nothing.
#include <algorithm>

#include <wx/settings.h>
#include <wx/string.h>
#include <wx/window.h>

#include "CListCtrlText3Ex.h"
#include "CTextModes.h"
#include "MainTextWrapper.h"
#include "twMDIChildFrame.h"
#include "twSessionDetails.h"
#include "twSessionPaneHost.h"
#include "twTextSessionLayout.h"
#include "twTextViewParts.h"
#include "twxTextCompareFrm.h"

namespace {

// The width of a map that shows all of its lines: its one column and the border.
constexpr int kTwMapWidth = 28;

// The width of a vertical scroll bar's arrow (17 when the system gives none).
int ScrollArrowWidth() {
  // wxSystemSettings answers -1 for a metric the platform lacks, so the test catches that as well
  // as 0. Without it a map of 28 with a scroll bar would come out 27 wide.
  const int width = wxSystemSettings::GetMetric(wxSYS_VSCROLL_ARROW_X);
  return width < 1 ? 17 : width;
}

}  // namespace

// False when there is no frame or the frame holds no details; most operations below return early
// on it, so they can be called before a session is set up.
bool CTextModes::HasSessionDetails() const { return m_pFrame && m_pFrame->GetSessionDetails(); }

// No frame, no run and a run that has finished all count as "not running".
bool CTextModes::IsCompareRunning() const { return m_pFrame && m_pFrame->GetRun() && m_pFrame->GetRun()->IsRunning(); }

// ---- Column widths and the font ----

void CTextModes::SetColumnWidthForAll() {
  if (!HasSessionDetails() || !m_pPaneHost) return;
  m_pPaneHost->Panes().SetColumnWidthForAll();
  // The right map is set here and not left to the panes' own pass, and only while m_bMap23 is set.
  // Its column takes 27 of the 28 in kTwMapWidth, which leaves 1 for the border.
  if (CListCtrlText3Ex* right = m_pPaneHost->GetList(twROLE_MAP_RIGHT); right && m_bMap23)
    right->SetColumnWidth(0, 27);
}

void CTextModes::CalcColsWidthInChars(int keep) {
  if (m_pPaneHost) m_pPaneHost->Panes().CalcColsWidthInChars(keep != 0);
}

void CTextModes::ResetColsWidthInChars() {
  if (m_pPaneHost) m_pPaneHost->Panes().ResetColsWidthInChars();
}

void CTextModes::OnFontChanged(twMDIChildFrame* tab) {
  // The panes take the font first; m_fontCompare is copied from them only when they report
  // success, so otherwise it keeps its earlier value.
  if (!HasSessionDetails() || !m_pPaneHost) return;
  // Without the tab the font is only taken; the panes keep theirs until the next change.
  if (m_pPaneHost->Panes().OnFontChanged(tab != nullptr))
    m_fontCompare = m_pPaneHost->Panes().GetCompareFont();
}

void CTextModes::OnViewShowAdditionalFrames() {
  twSessionDetails* d = m_pFrame ? m_pFrame->GetSessionDetails() : nullptr;
  if (!d || !m_pPaneHost) return;
  const bool on = m_pPaneHost->GetDisplay().showActiveLineWindow;
  CListCtrlText3Ex* windows[2] = {m_pPaneHost->GetList(twROLE_ACTIVE1), m_pPaneHost->GetList(twROLE_ACTIVE2)};
  // Both windows are shown or hidden before the early return below: hidden windows need no column
  // widths.
  for (CListCtrlText3Ex* w : windows)
    if (w) w->Show(on);
  if (!on) return;
  // Measures with the pane's own text extent, since the number column must fit the digits in that
  // font. A missing pane gives 0, so the other one decides the width.
  auto numberWidth = [](CListCtrlText3Ex* pane, int64_t lines) {
    return pane ? twNumberColumnWidth(lines, true, [pane](const wxString& s) { return pane->GetStringWidth(s); }) : 0;
  };
  const int w1 = numberWidth(m_pPaneHost->GetList(twROLE_PANE1), m_nLines1);
  const int w2 = numberWidth(m_pPaneHost->GetList(twROLE_PANE2), m_nLines2);
  // Both windows share the wider number column, so their texts start at the same x: widths 30 and
  // 38 give 38 for both. With line numbers off the column shrinks to 0.
  const int number = m_pPaneHost->GetDisplay().showLineNumbers ? std::max(w1, w2) : 0;
  for (CListCtrlText3Ex* w : {windows[1], windows[0]}) {
    if (!w) continue;
    w->SetColumnWidth(0, number);
    // The text column takes what is left: a client width of 500 with a number column of 38 gives
    // 452. In a window only 40 wide the sum is -8, and the clamp turns it into 0.
    w->SetColumnWidth(1, std::max(w->GetClientSize().x - number - 10, 0));
  }
  CalcColsWidthInChars(1);
}

void CTextModes::UpdateBottomListControls(bool invalidate) {
  if (!m_pPaneHost) return;
  for (int role : {twROLE_ACTIVE1, twROLE_ACTIVE2})
    if (CListCtrlText3Ex* w = m_pPaneHost->GetList(role)) {
      w->Refresh();
      // Refresh only queues a repaint. With invalidate set it waits for the next paint event;
      // otherwise Update paints the window before this returns.
      if (!invalidate) w->Update();
    }
}

// ---- Maps ----

int CTextModes::GetDiffMapWidth(int map) const {
  twSessionDetails* d = m_pFrame ? m_pFrame->GetSessionDetails() : nullptr;
  if (!d || !m_pPaneHost) return 0;
  const int show = m_pFrame->GetShowMode();
  // Show modes 1 and 2 leave no room for a map, whichever side is asked for.
  if (show == 1 || show == 2) return 0;
  const bool scaled = d->m_bScaledMap != 0;
  CListCtrlText3Ex* list = nullptr;
  // Indexes of the wrapper's line counts: 0 and 1 for the left map, replaced by 2 and 3 for the
  // right one.
  int tables[2] = {0, 1};
  if (map == 1) {
    if (!m_bLoaded1 || !m_bLoaded2) return 0;
    list = m_pPaneHost->GetList(twROLE_MAP_LEFT);
    // The line counts can be read only from an initialised wrapper and the page size only from a
    // list, so until both exist the plain width is the answer. A scaled map never needs a scroll
    // bar.
    if (scaled || !list || !m_pWrapper || !m_pWrapper->GetInited()) return kTwMapWidth;
  } else if (map == 3) {
    if (!m_bLoaded3 || !m_bLoaded2) return 0;
    if (scaled) return kTwMapWidth;
    list = m_pPaneHost->GetList(twROLE_MAP_RIGHT);
    if (!list || !m_pWrapper || !m_pWrapper->GetInited()) return kTwMapWidth;
    tables[0] = 2;
    tables[1] = 3;
  } else {
    return kTwMapWidth;
  }
  const int64_t lines = std::max(m_pWrapper->GetAllCount(tables[0]), m_pWrapper->GetAllCount(tables[1]));
  // The longer of the two tables decides. With 40 lines per page, 40 lines still fit and give 28;
  // 41 lines with an arrow width of 17 give 45.
  return list->GetCountPerPage() >= lines ? kTwMapWidth : kTwMapWidth + ScrollArrowWidth();
}

void CTextModes::UpdateMaps(bool erase) {
  twSessionDetails* d = m_pFrame ? m_pFrame->GetSessionDetails() : nullptr;
  twTextSessionLayout* layout = GetLayout();
  // Repaints the left map only, choosing the scaled window or the line list by m_bScaledMap.
  if (!d || !m_bMap12 || !layout) return;
  if (wxWindow* map = d->m_bScaledMap ? layout->GetScaledMap(1) : layout->GetList(kTwPaneLeftMap))
    map->Refresh(erase);
}

void CTextModes::UpdateScrollableMap(int which, bool show, bool reset, int line) {
  CListCtrlText3Ex* map = m_pPaneHost ? m_pPaneHost->GetList(which == 1 ? twROLE_MAP_LEFT : twROLE_MAP_RIGHT) : nullptr;
  if (!map) return;
  // A reset takes precedence over show: the list is emptied and scrolled to its top, its width
  // stays, and show then decides below whether it is visible.
  if (reset) {
    map->SetItemCountEx(0, 0);
    map->EnsureVisible(0, true);
  } else if (!show) {
    map->Hide();
    map->Refresh();
    return;
  } else {
    // Only the minimum width follows the current line counts; the height is kept.
    map->SetMinSize(wxSize(GetDiffMapWidth(which == 1 ? 1 : 3), map->GetMinSize().y));
  }
  map->Show(show);
  if (show) {
    twTextSessionLayout* layout = GetLayout();
    // One map frame serves both maps, so `which` picks the list it brings up.
    if (twxTextCompareFrm* frame = layout ? layout->GetMapFrame(1) : nullptr) {
      if (which == 1) frame->ShowLeftList();
      else frame->ShowRightList();
    }
    map->SelectSingleLine(line);
    map->EnsureVisibleCenter(line);
  }
  map->Refresh();
}

void CTextModes::UpdateLeftScrollableMap(bool show, bool reset, int line) { UpdateScrollableMap(1, show, reset, line); }

void CTextModes::UpdateRightScrollableMap(bool show, bool reset, int line) {
  // A session without a third side leaves the right map alone.
  if (m_b3Way) UpdateScrollableMap(3, show, reset, line);
}

void CTextModes::UpdateLeftScalableMap(bool show, bool) {
  twTextSessionLayout* layout = GetLayout();
  wxWindow* map = layout ? layout->GetScaledMap(1) : nullptr;
  if (!map) return;
  map->Show(show);
  if (!show) return;
  // Repaints the parent, or the map itself when it has none, and at once. Hiding returns before
  // this.
  wxWindow* host = map->GetParent() ? map->GetParent() : map;
  host->Refresh(true);
  host->Update();
}

void CTextModes::UpdateRightScalableMap(bool show, bool) {
  twTextSessionLayout* layout = GetLayout();
  wxWindow* map = layout && m_b3Way ? layout->GetScaledMap(2) : nullptr;
  if (!map) return;
  map->Show(show);
  if (!show) return;
  map->Refresh(true);
  map->Update();
}

// The lists keep one selected line: there is no range to extend.
void CTextModes::UpdateTXTControlOnScaleScroll(CListCtrlText3Ex* list, int line, bool) {
  // A negative line means there is none to show, and the list keeps its selection.
  if (!list || line < 0) return;
  list->SelectSingleLine(line);
  list->EnsureVisible(line, true);
  list->Refresh();
}

void CTextModes::SetDiffMapsActiveLine(int line1, int line2) {
  twSessionDetails* d = m_pFrame ? m_pFrame->GetSessionDetails() : nullptr;
  const int mode = m_pFrame ? m_pFrame->GetCompareMode() : 0;
  // Acts only in compare modes 3 and 4 while pair 1-2 is active.
  if (!d || (mode != 3 && mode != 4) || m_nViewMode != 1 || !m_pPaneHost) return;
  if (!d->m_bScaledMap) {
    if (CListCtrlText3Ex* map = m_pPaneHost->GetList(twROLE_MAP_LEFT)) {
      UpdateLeftScrollableMap(true, false, line1);
      map->Refresh(true);
    }
  }
  // The active pane is moved last: with pane 2 active, pane 1 goes to line1 first and then pane 2
  // to line2.
  if (m_nActiveView == 2) {
    UpdateTXTControlOnScaleScroll(GetPane(1), line1, false);
    UpdateTXTControlOnScaleScroll(GetPane(2), line2, true);
  } else {
    UpdateTXTControlOnScaleScroll(GetPane(2), line2, false);
    UpdateTXTControlOnScaleScroll(GetPane(1), line1, true);
  }
  // Comes after both panes have scrolled, as the bounds depend on where they ended up.
  m_pPaneHost->UpdatePageBounds(1, true);
}

void CTextModes::GetDiffMapsActiveLines(int& line1, int& line2) {
  // Callers get 0 and 0 when pair 2-3 is active.
  line1 = line2 = 0;
  if (m_nViewMode != 1) return;
  line1 = static_cast<int>(GetBottomLineOf(1));
  // A negative line from the active-line window means it shows none, so the pane's selected line
  // stands in.
  if (line1 < 0) line1 = GetSelectedLine(1);
  line2 = static_cast<int>(GetBottomLineOf(2));
  if (line2 < 0) line2 = GetSelectedLine(2);
  const twSessionDetails* d = m_pFrame ? m_pFrame->GetSessionDetails() : nullptr;
  // Without relation lines both sides share the active pane's line: 12 and 15 with pane 2 active
  // become 15 and 15. With them each side keeps its own.
  if (d && !d->m_bRelationLines) {
    if (m_nActiveView == 2) line1 = line2;
    else line2 = line1;
  }
}

// ---- Enable queries and the status bar ----

bool CTextModes::OnUpdateSavers() const {
  // A loaded but empty side is enough to refuse.
  return m_nViewMode == 1 && !IsCompareRunning() && m_bLoaded1 && m_bLoaded2 && m_nLines1 > 0 && m_nLines2 > 0;
}

bool CTextModes::OnUpdatePrintPreview(int kind) const {
  if (!HasSessionDetails() || IsCompareRunning()) return false;
  // Kinds 1 to 3 ask for a single side, 4 for pair 1-2 and 5 for pair 2-3.
  switch (kind) {
    case 1: return m_bLoaded1 && m_nLines1 > 0;
    case 2: return m_bLoaded2 && m_nLines2 > 0;
    case 3: return m_bLoaded3 && m_nLines3 > 0;
    case 4: return m_bLoaded1 && m_bLoaded2 && m_nLines1 > 0 && m_nLines2 > 0;
    case 5: return m_bLoaded2 && m_bLoaded3 && m_nLines3 > 0 && m_nLines2 > 0;
    default: return false;
  }
}

unsigned char CTextModes::GetStatusBarSet() const {
  // The bits add up: a failed side that also leaves the pair incomplete gives 1 + 16 = 17. Bits 4
  // and 16 exclude each other, and two present but different sides give 0.
  unsigned char set = 0;
  if (m_bFailed12) set |= 1;
  if (!m_bNotBoth12 && m_bSame12) set |= 4;
  if (m_bNotBoth12) set |= 16;
  return set;
}

// ---- Merging, undo, saving and bookmarks: not built in this program ----

void CTextModes::MergeLeftToRight() {}
void CTextModes::MergeRightToLeft() {}
void CTextModes::MergeLeftToRight_LineMode() {}
void CTextModes::MergeRightToLeft_LineMode() {}

void CTextModes::DisableWithDetails(wxUpdateUIEvent& event) const {
  // Without details the event is left untouched, so the command keeps its present state.
  if (HasSessionDetails()) event.Enable(false);
}

void CTextModes::UpdateMergeLeftToRight(wxUpdateUIEvent& event) { DisableWithDetails(event); }
void CTextModes::UpdateMergeRightToLeft(wxUpdateUIEvent& event) { DisableWithDetails(event); }
void CTextModes::UpdateMergeLeftToRightBefore(wxUpdateUIEvent& event) { DisableWithDetails(event); }
void CTextModes::UpdateMergeLeftToRightAfter(wxUpdateUIEvent& event) { DisableWithDetails(event); }
void CTextModes::UpdateMergeRightToLeftBefore(wxUpdateUIEvent& event) { DisableWithDetails(event); }
void CTextModes::UpdateMergeRightToLeftAfter(wxUpdateUIEvent& event) { DisableWithDetails(event); }
void CTextModes::OnUpdateViewBookmark(wxUpdateUIEvent& event) { DisableWithDetails(event); }

void CTextModes::EditDeleteSelectedLine() {}
void CTextModes::EditMergeUndoRedo() {}
void CTextModes::ToOriginal() {}
void CTextModes::OnMSave() {}
bool CTextModes::OnUpdateMSave() const { return HasSessionDetails(); }
void CTextModes::OnViewBookmark() {}
void CTextModes::OnBookmarks() {}

// Any view mode other than 1 answers for pair 2-3.
int CTextModes::TestUndoEnable() const { return m_nViewMode == 1 ? m_bUndo12 : m_bUndo23; }

int* CTextModes::UndoCounter(bool leftToRight, int pair) {
  // Pair 0 is resolved first, so it follows the active pair. Any other unknown pair yields null,
  // on which the setters do nothing and the getters return 0. The pointer leads into this object,
  // so writing through it changes the member.
  if (pair == 0) pair = m_nViewMode;
  if (pair == 1) return leftToRight ? &m_nLRUndo12 : &m_nRLUndo12;
  if (pair == 2) return leftToRight ? &m_nLRUndo23 : &m_nRLUndo23;
  return nullptr;
}

void CTextModes::SetLRUndo(int n, int pair) {
  if (int* counter = UndoCounter(true, pair)) *counter = n;
}
void CTextModes::SetRLUndo(int n, int pair) {
  if (int* counter = UndoCounter(false, pair)) *counter = n;
}
int CTextModes::GetLRUndo(int pair) {
  const int* counter = UndoCounter(true, pair);
  return counter ? *counter : 0;
}
int CTextModes::GetRLUndo(int pair) {
  const int* counter = UndoCounter(false, pair);
  return counter ? *counter : 0;
}

int CTextModes::CanDeleteLine(int pane) const {
  switch (pane) {
    case 3: return m_bLoaded3 && m_nActiveLine23 >= 0 ? 1 : 0;
    case 2:
      if (m_nViewMode == 2) return m_bLoaded2 && m_nActiveLine23 >= 0 ? 1 : 0;
      return m_bLoaded2 && m_nActiveLine12 >= 0 ? 1 : 0;
    case 1: return m_bLoaded1 && m_nActiveLine12 >= 0 ? 1 : 0;
    default: return 0;
  }
}

void CTextModes::reload(int, bool compare, int) {
  // Only `compare` has an effect; the other two arguments are ignored.
  if (compare && m_pFrame) m_pFrame->Compare(0);
}

int CTextModes::EnterPress() { return 1; }
