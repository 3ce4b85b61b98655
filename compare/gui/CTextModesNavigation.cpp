// The controller's difference navigation, active line and active-line windows: it hands its
// state to the navigator (CNavigation) and back, keeps the tab's next and previous states in
// step with the active line, and moves the active pane to a line for the go-to command.
#include <algorithm>

#include <wx/intl.h>

#include "CListCtrlText3Ex.h"
#include "CNavigation.h"
#include "CTextModes.h"
#include "MainTextWrapper.h"
#include "twMDIChildFrame.h"
#include "twCommonText.h"
#include "twMessages.h"
#include "twSessionDetails.h"
#include "twSessionPaneHost.h"
#include "twxResult.h"

namespace {

// Links the controller with the navigator in both directions. Through the adapter class the
// navigator reads and moves the session's lists; around each jump SetBeforeNavigation copies the
// view, results, merge positions and active line in, and GetAfterNavigation copies the changeable
// ones back, so the two must stay a matching pair. Go-to and text search can report their line
// through SetBottomLine, which records it for the active-line windows and may hand it to
// SetGoNextGoPrev, where the next and previous states are worked out. Pane 2 belongs to both
// pairs, so the view mode decides which state and which model table it uses.
int twNavPaneRole(int pane) { return pane == 1 ? twROLE_PANE1 : pane == 2 ? twROLE_PANE2 : pane == 3 ? twROLE_PANE3 : -1; }

// The navigator's view of the session's panes.
class twSessionNavPanes : public twNavPanes {
 public:
  // Keeps a reference to the controller, so the adapter must not outlive it. Lists are looked up
  // again on each call instead of being stored, and a missing list gives -1, 0 or no action.
  explicit twSessionNavPanes(CTextModes& c) : m_c(c) {}

  bool HasSession() const override { return m_c.GetTab() && m_c.GetTab()->GetSessionDetails(); }
  int GetCompareMode() const override { return m_c.GetTab() ? m_c.GetTab()->GetCompareMode() : 0; }
  // Pane 3 counts only in compare mode 4, even if its list object exists.
  bool HasPane(int pane) const override {
    if (pane == 3 && GetCompareMode() != 4) return false;
    return List(pane) != nullptr;
  }
  CMainTextWrapper* GetModel() const override {
    return m_c.GetPaneHost() ? m_c.GetPaneHost()->GetResultModel() : nullptr;
  }
  int FirstSelected(int pane) const override {
    CListCtrlText3Ex* l = List(pane);
    return l ? l->GetFirstSelected() : -1;
  }
  int LastSelected(int pane) const override {
    CListCtrlText3Ex* l = List(pane);
    return l ? l->GetLastSelected() : -1;
  }
  int64_t GetBottomLine(int pane) const override { return m_c.GetBottomLineOf(pane); }
  int TopIndex(int pane) const override {
    CListCtrlText3Ex* l = List(pane);
    return l ? l->GetTopIndex() : 0;
  }
  int CountPerPage(int pane) const override {
    CListCtrlText3Ex* l = List(pane);
    return l ? l->GetCountPerPage() : 0;
  }
  void SelectSingle(int pane, int item) override {
    if (CListCtrlText3Ex* l = List(pane)) l->SelectSingleLine(item);
  }
  void CentreItem(int pane, int item) override {
    if (CListCtrlText3Ex* l = List(pane)) l->EnsureVisibleCenter(item);
  }
  // The item is only a guard here: -1 does nothing, and any other row refreshes the whole list.
  void RepaintItem(int pane, int item) override {
    if (CListCtrlText3Ex* l = List(pane); l && item >= 0) l->Refresh(false);
  }
  void RefreshPane(int pane) override {
    if (CListCtrlText3Ex* l = List(pane)) l->Refresh(false);
  }
  void RedrawPageBounds(int view) override {
    if (m_c.GetPaneHost()) m_c.GetPaneHost()->UpdatePageBounds(view, true);
  }
  bool ShowActiveLineWindow() const override {
    return m_c.GetPaneHost() && m_c.GetPaneHost()->GetDisplay().showActiveLineWindow;
  }
  bool VerticalSynch() const override { return m_c.GetPaneHost() && m_c.GetPaneHost()->GetDisplay().verticalSynch; }
  void RefreshActiveLineWindows() override {
    for (int role : {twROLE_ACTIVE1, twROLE_ACTIVE2})
      if (CListCtrlText3Ex* l = Host() ? Host()->GetList(role) : nullptr) l->Refresh(false);
  }
  // A scaled map is redrawn as a whole and ignores top and perPage. A list map is scrolled
  // instead: with top 100 and perPage 40, item 100 is made visible and then item 139 is centred.
  void MapFollowPane(int view, int top, int perPage) override {
    twSessionPaneHost* h = Host();
    if (!h) return;
    if (h->GetDisplay().scaledMap) {
      h->RefreshScaledMaps();
      return;
    }
    CListCtrlText3Ex* map = h->GetList(view == 2 ? twROLE_MAP_RIGHT : twROLE_MAP_LEFT);
    if (!map) return;
    map->EnsureVisible(top, false);
    if (perPage != 0 && top + perPage > 0) map->EnsureVisibleCenter(top + perPage - 1);
    map->Refresh(false);
  }
  // Passes fromShowMode as 0, so the item is taken as an aligned row without translation, and
  // fromNavigation as 1. isActive becomes updateGo, so a pane that is not active leaves the next
  // and previous states alone.
  void SetBottomLine(int pane, int item, int isActive) override {
    m_c.SetBottomLine(pane, item, 0, 1, isActive, 0);
  }
  void EnableGotoNext(int on) override {
    if (m_c.GetTab()) m_c.GetTab()->enableGotoNext(on);
  }
  void EnableGotoPrev(int on) override {
    if (m_c.GetTab()) m_c.GetTab()->enableGotoPrev(on);
  }
  void Message(const wxString& text) override { twShowMessage(text, _("TwinlensX Lite")); }

 private:
  twSessionPaneHost* Host() const { return m_c.GetPaneHost(); }
  CListCtrlText3Ex* List(int pane) const { return m_c.GetPane(pane); }
  CTextModes& m_c;
};

}  // namespace

std::unique_ptr<twNavPanes> twMakeSessionNavPanes(CTextModes& c) { return std::make_unique<twSessionNavPanes>(c); }

// Gives null for a pane number outside 1 to 3 and also while there is no pane host, so callers
// must test the result.
CListCtrlText3Ex* CTextModes::GetPane(int pane) const {
  const int role = twNavPaneRole(pane);
  return role >= 0 && m_pPaneHost ? m_pPaneHost->GetList(role) : nullptr;
}

void CTextModes::SetBeforeNavigation() {
  CNavigation* n = m_pNavigation.get();
  if (!n) return;
  n->SetViewMode(m_nViewMode);
  n->SetActiveView(m_nActiveView);
  n->SetResults(m_pResult12.get(), m_pResult23.get());
  // Slots run from 11 down to 0, left before right. GetAfterNavigation has to use the same slots
  // in the same order, or a single jump would exchange merge positions.
  n->SetMergeLeftRight(m_nMergePos[11], m_nMergePos[10]);
  n->SetMergeRightLeft(m_nMergePos[9], m_nMergePos[8]);
  n->SetMergeLeftRightBeforeAfter(m_nMergePos[7], m_nMergePos[6], m_nMergePos[3], m_nMergePos[2]);
  n->SetMergeRightLeftBeforeAfter(m_nMergePos[5], m_nMergePos[4], m_nMergePos[1], m_nMergePos[0]);
  // Each pair has its own active line and click flag; the navigator holds one of each, so only
  // those of the current view mode are lent to it.
  if (m_nViewMode == 1) {
    n->SetActiveLine(m_nActiveLine12);
    n->SetClick3Mode(m_bClick12);
  } else {
    n->SetClick3Mode(m_bClick23);
    n->SetActiveLine(m_nActiveLine23);
  }
}

void CTextModes::GetAfterNavigation() {
  CNavigation* n = m_pNavigation.get();
  if (!n) return;
  m_nActiveView = n->GetActiveView();
  n->GetMergeLeftRight(m_nMergePos[11], m_nMergePos[10]);
  n->GetMergeRightLeft(m_nMergePos[9], m_nMergePos[8]);
  n->GetMergeLeftRightBeforeAfter(m_nMergePos[7], m_nMergePos[6], m_nMergePos[3], m_nMergePos[2]);
  n->GetMergeRightLeftBeforeAfter(m_nMergePos[5], m_nMergePos[4], m_nMergePos[1], m_nMergePos[0]);
  (m_nViewMode == 1 ? m_bClick12 : m_bClick23) = n->GetClick3Mode();
  // A negative line means the navigator has none, and the controller then keeps its last active
  // line instead of losing it.
  if (n->GetActiveLine() >= 0) (m_nViewMode == 1 ? m_nActiveLine12 : m_nActiveLine23) = n->GetActiveLine();
}

// Clears the current difference and the active line to -1. ShowResult calls this for a new result,
// so that positions from the previous one are not reused.
void CTextModes::SetNavigator(int compareMode, int viewMode) {
  CNavigation* n = m_pNavigation.get();
  if (!n) return;
  n->SetViewMode(viewMode);
  n->SetCompareMode(compareMode);
  n->SetDiffPos1(-1, viewMode);
  n->SetDiffPos2(-1, viewMode);
  n->SetActiveLine(-1);
  n->SetFirstNext3Mode(1, 1, 3);
}

// The jump works on the navigator's copies, so it must sit between the two transfers. The related
// panes are updated last, when the controller already holds the new line and view.
void CTextModes::OnGoNext() {
  if (!m_pNavigation) return;
  SetBeforeNavigation();
  m_pNavigation->GoNext3Mode();
  GetAfterNavigation();
  if (m_pPaneHost) m_pPaneHost->UpdateRelPanes(0);
}

void CTextModes::OnGoPrev() {
  if (!m_pNavigation) return;
  SetBeforeNavigation();
  m_pNavigation->GoPrev3Mode();
  GetAfterNavigation();
  if (m_pPaneHost) m_pPaneHost->UpdateRelPanes(0);
}

// A line above 0 is compared with the block ranges, 0 stands for a filler row (SetBottomLine
// passes it so), and a negative line turns both directions off. withFillerSide also lets a filler
// block match by the opposite side's range.
void CTextModes::SetGoNextGoPrev(int view, int pane, int64_t line, int withFillerSide) {
  twMDIChildFrame* tab = m_pFrame;
  if (!tab || view < 0 || pane < 0 || !tab->GetSessionDetails()) return;
  twSessionDetails* d = tab->GetSessionDetails();
  twxResult* list = nullptr;
  bool present = false, secondSide = false;
  int* noNext = nullptr;
  int* noPrev = nullptr;
  if (view == 1) {
    list = m_pResult12.get();
    // The pane must belong to the view and have its file; panes 1 and 2 also need their path
    // given, while pane 3 has no such test.
    present = (pane == 1 && m_pFile1 && d->m_bPath1Given) || (pane == 2 && m_pFile2 && d->m_bPath2Given);
    secondSide = pane == 2;
    // Pointing at the pair's own flags lets the rest of the method serve both pairs. They stay
    // null for a view other than 1 or 2.
    noNext = &m_bNoNext12;
    noPrev = &m_bNoPrev12;
  } else if (view == 2) {
    list = m_pResult23.get();
    present = (pane == 3 && m_pFile3) || (pane == 2 && m_pFile2 && d->m_bPath2Given);
    secondSide = pane == 3;
    noNext = &m_bNoNext23;
    noPrev = &m_bNoPrev23;
  }
  // This exit disables the tab's commands but leaves the stored flags of the pair as they were.
  if (!noNext || !present) {
    tab->enableGotoNext(0);
    tab->enableGotoPrev(0);
    return;
  }
  // The old values are saved before the reset because the filler case below may have to put them
  // back.
  const int oldNext = *noNext, oldPrev = *noPrev;
  *noNext = *noPrev = 0;
  change_info* firstBlock = list ? list->GetList(1) : nullptr;
  change_info* lastBlock = list ? list->GetListEnd(1) : nullptr;
  // A first block with a zero letter counts as an empty list, so there is nowhere to go in either
  // direction.
  if (!list || line < 0 || !firstBlock || !firstBlock->letter) {
    *noNext = *noPrev = 1;
  } else {
    auto startOf = [secondSide](const change_info* c) { return secondSide ? c->first1 : c->first0; };
    auto endOf = [secondSide](const change_info* c) { return secondSide ? c->last1 : c->last0; };
    auto otherStart = [secondSide](const change_info* c) { return secondSide ? c->first0 : c->first1; };
    auto otherEnd = [secondSide](const change_info* c) { return secondSide ? c->last0 : c->last1; };
    // A block that exists on this side only as filler lines.
    auto fillerHere = [secondSide](const change_info* c) { return c->letter == (secondSide ? 'd' : 'a'); };
    // The opposite side's range is tried only for a block that is filler here, since it has no
    // lines of its own to match.
    auto inside = [&](const change_info* c) {
      if (line >= startOf(c) && line <= endOf(c)) return true;
      return withFillerSide && fillerHere(c) && line >= otherStart(c) && line <= otherEnd(c);
    };
    const int64_t s = endOf(firstBlock);
    const int64_t e = lastBlock ? endOf(lastBlock) : 0;
    if (line > 0) {
      if (e <= line) *noNext = 1;
      if (s >= line) *noPrev = 1;
      if (!*noNext && lastBlock && inside(lastBlock)) *noNext = 1;
      if (!*noPrev && inside(firstBlock)) *noPrev = 1;
    } else {
      if (!*noNext && lastBlock && fillerHere(lastBlock)) *noNext = oldNext;
      if (!*noPrev && fillerHere(firstBlock)) *noPrev = oldPrev;
    }
  }
  if (m_pPaneHost) m_pPaneHost->UpdatePageBounds(view, true);
  // Show modes 1 and 2 list other items than the aligned rows the navigation walks.
  const bool allLines = tab->GetShowMode() != 1 && tab->GetShowMode() != 2;
  // Only the tab sees the show mode's restriction; the stored flags keep the answer for the
  // aligned rows.
  tab->enableGotoNext(allLines && !*noNext);
  tab->enableGotoPrev(allLines && !*noPrev);
}

void CTextModes::OnUpdateGoNP(int withFillerSide) {
  if (!AllIsHere(1)) return;
  const int s = GetSelectedLine(0);
  if (!withFillerSide && s < 0) return;
  const int64_t line = s >= 0 ? s : 1;
  SetGoNextGoPrev(m_nViewMode, m_nViewMode == 1 ? 1 : 3, line, withFillerSide);
  // Both calls write the same pair of flags and the same tab, so pane 2, done last, has the final
  // say.
  SetGoNextGoPrev(m_nViewMode, 2, line, withFillerSide);
}

void CTextModes::OnCenterDiff() {
  if (!m_pNavigation || m_nViewMode != 1) return;
  CListCtrlText3Ex* p1 = GetPane(1);
  CListCtrlText3Ex* p2 = GetPane(2);
  if (!p1 || !p2) return;
  const int a = m_pNavigation->GetDiffPos1(m_nViewMode);
  const int b = m_pNavigation->GetDiffPos2(m_nViewMode);
  // Positions of 0 or below, such as the -1 set by SetNavigator, leave the pane where it is.
  if (a > 0) p1->EnsureVisible(a, true);
  if (b > 0) p2->EnsureVisible(b, true);
}

// More than a getter: a line found is also stored as pair 1's active line. Pane 0 means the active
// view, and cases outside pair 1 return 0, not -1.
int CTextModes::GetSelectedLine(int pane) {
  if (!AllIsHere(1)) return -1;
  if (pane == 0) pane = m_nActiveView;
  if (pane == 2 && m_nViewMode != 1) return 0;
  if (pane != 1 && pane != 2) return 0;
  CListCtrlText3Ex* own = GetPane(pane);
  CListCtrlText3Ex* other = GetPane(pane == 1 ? 2 : 1);
  int line = own ? own->GetLastSelected() : -1;
  // With nothing selected in the asked pane, the other pane's selection stands in.
  if (line < 0 && other) line = other->GetLastSelected();
  if (line >= 0) m_nActiveLine12 = line;
  return line;
}

void CTextModes::SetActiveLine(int line, int target, int clicked) {
  if (line < 0) return;
  // The click flag follows the active view even when target names a pair, so the line and the flag
  // can go to different pairs.
  if (clicked) {
    if (m_nActiveView == 3) m_bClick23 = 1;
    else if (m_nActiveView == 2) (m_nViewMode == 1 ? m_bClick12 : m_bClick23) = 1;
    else if (m_nActiveView == 1) m_bClick12 = 1;
  }
  // An explicit target wins. Otherwise the active view chooses, and pane 2 is settled by the view
  // mode.
  if (target == 2) m_nActiveLine23 = line;
  else if (target == 1) m_nActiveLine12 = line;
  else if (m_nActiveView == 3) m_nActiveLine23 = line;
  else if (m_nActiveView == 2) (m_nViewMode == 1 ? m_nActiveLine12 : m_nActiveLine23) = line;
  else if (m_nActiveView == 1) m_nActiveLine12 = line;
}

int CTextModes::GetActiveLine(int target) const {
  return target == 2 || m_nViewMode != 1 ? m_nActiveLine23 : m_nActiveLine12;
}

void CTextModes::SetClick(int clicked) { (m_nViewMode == 1 ? m_bClick12 : m_bClick23) = clicked; }

// Turns the item into an aligned row, then into a file line and difference type, and stores all of
// it for the pane. A negative item or a missing session changes nothing.
void CTextModes::SetBottomLine(int pane, int item, int fromShowMode, int fromNavigation, int updateGo, int refreshPane) {
  if (!m_pFrame || !m_pFrame->GetSessionDetails() || item < 0) return;
  CMainTextWrapper* model = m_pPaneHost ? m_pPaneHost->GetResultModel() : nullptr;
  // Pane 2 has two tables, 1 when paired with pane 1 and 2 when paired with pane 3. Pane 1 reads
  // table 0 and pane 3 table 3.
  const int table = pane == 2 ? (m_nViewMode == 1 ? 1 : 2) : pane == 3 ? 3 : 0;
  int64_t v = item;
  if (fromShowMode && model) {
    const int64_t row = twItemToRow(*model, table, m_pFrame->GetShowMode(), item);
    // A negative row means no translation was found, and the item itself is used.
    if (row >= 0) v = row;
  }
  int64_t r = model ? model->GetRealLineNum(table, v + 1) : 0;
  int t = 0;
  if (r >= 0 && model) {
    t = model->GetDiff(table, v + 1, 0);
    if (t > 1) r = 0;  // a filler has no file line
  }
  if (updateGo) SetGoNextGoPrev(m_nViewMode, pane, r, 0);
  m_bBottomFromNavigation = fromNavigation;
  if (pane >= 1 && pane <= 3) {
    // Pane 1 maps to slot 2, pane 2 to slot 1 and pane 3 to slot 0; the getters below use the same
    // formula.
    const int slot = 3 - pane;  // the members hold sides 3, 2, 1
    // A filler keeps the last real line number, and the type stored next tells it apart from a
    // real line.
    if (r > 0) m_nBottomLine[slot] = static_cast<int>(r);
    m_nBottomDiff[slot] = t;
    m_nBottomItem[slot] = item;
  }
  if (refreshPane && (pane != 3 || m_b3Way))
    if (CListCtrlText3Ex* l = GetPane(pane)) l->Refresh(false);
  if (m_pPaneHost)
    for (int role : {twROLE_ACTIVE1, twROLE_ACTIVE2})
      if (CListCtrlText3Ex* l = m_pPaneHost->GetList(role)) l->Refresh(false);
}

int64_t CTextModes::GetBottomLineOf(int pane) const {
  return pane >= 1 && pane <= 3 ? m_nBottomLine[3 - pane] : -1;
}

int CTextModes::GetBottomDiffOf(int pane) const { return pane >= 1 && pane <= 3 ? m_nBottomDiff[3 - pane] : 0; }

// Returns 0 when there is no session, model or third pane to act on, otherwise 1, even if the
// pane's list is missing.
int CTextModes::SetPosLineCol(unsigned line, int, int select, int item) {
  if (!m_pFrame || !m_pFrame->GetSessionDetails()) return 0;
  CMainTextWrapper* model = m_pPaneHost ? m_pPaneHost->GetResultModel() : nullptr;
  int pane = m_nActiveView, table = 0;
  if (pane == 3) {
    if (!m_b3Way) return 0;
    table = 3;
  } else if (pane == 2) {
    table = m_nViewMode == 1 ? 1 : 2;
  } else {
    pane = 1;
  }
  if (!model) return 0;
  const int64_t lines = model->GetRealCount(table);
  int64_t target = std::min<int64_t>(line, lines);
  if (item < 1 || target != 0) item = static_cast<int>(target > 0 ? model->GetVirtualLineNum(table, target) - 1 : 0);
  // The item as the current show mode lists it.
  const int shown = static_cast<int>(twRowToItemNumber(*model, table, m_pFrame->GetShowMode(), item + 1)) - 1;
  // A row the show mode does not list gives a negative number, and the untranslated row is kept.
  if (shown >= 0) item = shown;
  if (!select) {
    SetActiveLine(item, pane == 3 ? 2 : 1, 0);
    return 1;
  }
  CListCtrlText3Ex* list = GetPane(pane);
  if (!list) return 1;
  list->DeselectAll();
  list->EnsureVisibleCenter(item);
  list->SelectSingleLine(item);
  if (item >= 0) (pane == 3 || m_nViewMode == 2 ? m_nActiveLine23 : m_nActiveLine12) = item;
  SetBottomLine(pane, item, 1, 0, 1, 0);
  list->Refresh(false);
  list->Update();
  if (m_pPaneHost) {
    m_pPaneHost->Panes().OnSync();
    m_pPaneHost->UpdateRelPanes(0);
  }
  return 1;
}

// Searches pane 1 or 2, whichever is active, and returns 1 on the first matching line or 0. No
// wrap-around takes place at either end.
int CTextModes::FindNext(const wxString& text, bool matchCase, bool wholeWord, bool forward) {
  CListCtrlText3Ex* p1 = GetPane(1);
  CListCtrlText3Ex* p2 = GetPane(2);
  CMainTextWrapper* model = m_pPaneHost ? m_pPaneHost->GetResultModel() : nullptr;
  if (!m_pFrame || !m_pFrame->GetSessionDetails() || !p1 || !p2 || !model) return 0;
  CListCtrlText3Ex* pane = m_nActiveView == 1 ? p1 : m_nActiveView == 2 ? p2 : nullptr;
  if (!pane) return 0;
  const int table = m_nActiveView == 1 ? 0 : m_nViewMode == 1 ? 1 : 2;
  const int count = pane->GetItemCount();
  if (count < 0) return 0;
  const int selected = pane->GetLastSelected();
  const int start = std::min(selected < 0 ? 0 : selected, count);
  // The forward end is the item count, one past the last index; the range tests on item and row
  // skip positions outside the table.
  const int end = forward ? count : 0;
  if (forward ? start > end : start < end) return 0;
  const int showMode = m_pFrame->GetShowMode();
  const int64_t all = model->GetAllCount(table);
  for (int item = start; forward ? item <= end : item >= end; item += forward ? 1 : -1) {
    if (item >= all) continue;
    const int64_t row = twItemToRow(*model, table, showMode, item);
    if (row < 0 || row >= all) continue;
    if (model->GetDiff(table, row + 1, 0) > 1) continue;  // filler lines hold no text
    const char* bytes = model->GetLine(table, row + 1, 0);
    const int64_t length = model->GetLength(table, row + 1, 0);
    if (!bytes || length <= 0) continue;
    wxString line = wxString::FromUTF8(bytes, static_cast<size_t>(length));
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so such a line is read as
    // ISO 8859-1, where every byte maps to a character.
    if (line.empty()) line = wxString(bytes, wxConvISO8859_1, static_cast<size_t>(length));
    if (!twLineMatches(line, text, matchCase, wholeWord, forward)) continue;
    pane->SetFocus();
    // In pair 1 the same item is recorded for both panes, so both active-line windows follow the
    // match.
    if (m_nViewMode == 1) {
      m_nActiveLine12 = item;
      SetBottomLine(1, item, 1, 0, 1, 0);
      SetBottomLine(2, item, 1, 0, 1, 0);
    }
    pane->SelectSingleLine(item);
    pane->EnsureVisibleCenter(item);
    if (m_pPaneHost) m_pPaneHost->UpdatePageBounds(1, true);
    return 1;
  }
  return 0;
}
