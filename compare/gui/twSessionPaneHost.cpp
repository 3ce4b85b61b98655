// The session tab's side of the line lists.
#include "twSessionPaneHost.h"

#include <algorithm>
#include <cstdint>

#include "CListCtrlText3Ex.h"
#include "CNavigation.h"
#include "CScaleDiffMap.h"
#include "CTextModes.h"
#include "TwinlensXFrame.h"
#include "twEditViewCommands.h"
#include "twxTextCompareFrm.h"
#include "MainTextWrapper.h"
#include "TWScrollBar.h"
#include "TextFile.h"
#include "twLineFormat.h"
#include "twMDIChildFrame.h"
#include "twSessionDetails.h"
#include "twTextSessionLayout.h"
#include "twTextViewParts.h"
#include "twxAuiToolBar.h"

twSessionPaneHost::~twSessionPaneHost() {
  // The lists outlive the controller by a little while the tab closes: they must not reach it.
  if (twTextSessionLayout* layout = m_c.GetLayout())
    for (int role = 0; role < twROLE_COUNT; ++role)
      if (auto* list = dynamic_cast<CListCtrlText3Ex*>(layout->GetList(role))) list->SetTWSession(nullptr);
}

void twSessionPaneHost::AttachLists() {
  twTextSessionLayout* layout = m_c.GetLayout();
  if (!layout) return;
  for (int role = 0; role < twROLE_COUNT; ++role)
    if (auto* list = dynamic_cast<CListCtrlText3Ex*>(layout->GetList(role))) {
      list->SetTWSession(this);
      list->SetRole(role);
    }
  for (int which : {1, 2})
    if (auto* map = dynamic_cast<CScaleDiffMap*>(layout->GetScaledMap(which))) {
      map->SetTWSession(this);
      map->SetLeftMap(which == 1);
    }
}

void twSessionPaneHost::ShowResult() {
  // The maps shown and the fonts set resize the path bars: they are painted with the rest of
  // the result, once it is laid out.
  twxAuiToolBar::DeferredRepaints deferred;
  twMDIChildFrame* tab = m_c.GetTab();
  twSessionDetails* d = tab ? tab->GetSessionDetails() : nullptr;
  if (d) {
    m_display.showLineNumbers = d->m_bShowLineNumbers != 0;
    m_display.showTabs = d->m_bShowSpaces != 0;
    m_display.showLineTerminators = d->m_bShowLineTerminators != 0;
    m_display.tabStop = std::max(1, d->m_nTabStop);
    m_display.markEmptyLines = d->m_bMarkEmptyLines != 0;
    m_display.wrapLongLines = d->m_bWrapLongLines != 0;
    m_display.relationLines = d->m_bRelationLines != 0;
    m_display.scaledMap = d->m_bScaledMap != 0;
  }
  AttachLists();
  if (CMainTextWrapper* w = GetResultModel()) {
    const int64_t count = std::max({w->GetAllCount(0), w->GetAllCount(1), 0});
    // Each displayed line's type straight from the model's rows, as GetDiff answers it.
    int64_t rowCount = 0;
    const twVirtualRow* rows = w->GetVirtualRows(0, rowCount);
    m_scaleRows.Build(count, [rows, rowCount](int64_t line) {
      return rows && line >= 1 && line <= rowCount ? static_cast<int>(rows[line].type) : 0;
    });
  } else {
    m_scaleRows.Clear();
  }
  // The map column of the kind chosen shows from the first result on.
  ShowMaps();
  m_panes.SetLineCounts(m_c.m_nLines1, m_c.m_nLines2);
  m_panes.OnFontChanged(true);
  if (tab) tab->Layout();
  m_panes.ApplyShowMode();
  SetHRanges();
  for (int role = 0; role < twROLE_COUNT; ++role)
    if (CListCtrlText3Ex* list = GetList(role)) list->Refresh();
}

void twSessionPaneHost::SetHRanges() {
  CMainTextWrapper* w = GetResultModel();
  if (!w) return;
  for (int bar : {1, 2, 4}) {
    TWScrollBar* b = Bar(bar);
    if (!b) continue;
    const int slot = bar == 2 ? 1 : 0;
    const int range = static_cast<int>(std::min<uint64_t>(w->GetMaxLineLength(slot, 1) + 1, INT32_MAX));
    b->SetScrollbar(0, 10, std::max(range, 11), 10);
  }
  m_nLastHPos = -1;
}

void twSessionPaneHost::OnBarEvent(int eventType, int position, TWScrollBar* bar) {
  if (!bar) return;
  int code = -1;
  if (eventType == wxEVT_SCROLL_LINEUP) code = twHS_TK_LINEUP;
  else if (eventType == wxEVT_SCROLL_LINEDOWN) code = twHS_TK_LINEDOWN;
  else if (eventType == wxEVT_SCROLL_PAGEUP) code = twHS_TK_PAGEUP;
  else if (eventType == wxEVT_SCROLL_PAGEDOWN) code = twHS_TK_PAGEDOWN;
  else if (eventType == wxEVT_SCROLL_THUMBTRACK) code = twHS_TK_THUMBTRACK;
  else if (eventType == wxEVT_SCROLL_THUMBRELEASE) code = twHS_TK_THUMBRELEASE;
  else if (eventType == wxEVT_SCROLL_TOP) code = twHS_TK_TOP;
  else if (eventType == wxEVT_SCROLL_BOTTOM) code = twHS_TK_BOTTOM;
  if (code < 0 || !GetResultModel()) return;
  twOnHScroll(*this, code, position, bar->GetFrame(), false, m_nLastHPos);
}

// ---- twPaneHost ----

bool twSessionPaneHost::HasSessionData() const {
  return m_c.GetTab() && m_c.GetTab()->GetSessionDetails();
}

bool twSessionPaneHost::IsBusy() const { return m_c.GetTab() && !m_c.GetTab()->m_bCommandsEnabled; }

int twSessionPaneHost::GetCompareMode() const {
  twSessionDetails* d = m_c.GetTab() ? m_c.GetTab()->GetSessionDetails() : nullptr;
  return d ? d->m_nCompareMode : 3;
}

int twSessionPaneHost::GetShowMode() const {
  const int mode = m_c.GetTab() ? m_c.GetTab()->GetShowMode() : 0;
  return mode >= 0 && mode <= 2 ? mode : 0;
}

void twSessionPaneHost::SetShowMode(int mode) {
  if (m_c.GetTab()) m_c.GetTab()->SetShowMode(mode);
}

int twSessionPaneHost::GetSidePresent(int side) const {
  // A side's file object stays after its file was closed, for the empty path.
  const std::unique_ptr<CTextFile>* file = side == 1 ? &m_c.m_pFile1 : side == 2 ? &m_c.m_pFile2
                                         : side == 3 ? &m_c.m_pFile3 : nullptr;
  return file && *file && !(*file)->GetFilePath().empty() ? 1 : 0;
}

bool twSessionPaneHost::BothPathsSet() const {
  twSessionDetails* d = m_c.GetTab() ? m_c.GetTab()->GetSessionDetails() : nullptr;
  return d && d->m_bPath1Given && d->m_bPath2Given;
}

CListCtrlText3Ex* twSessionPaneHost::GetList(int role) const {
  twTextSessionLayout* layout = m_c.GetLayout();
  return layout ? dynamic_cast<CListCtrlText3Ex*>(layout->GetList(role)) : nullptr;
}

CMainTextWrapper* twSessionPaneHost::GetResultModel() const {
  // The panes paint, scroll and measure nothing while a compare's worker rewrites the model.
  if (m_c.IsBuildingResult()) return nullptr;
  CMainTextWrapper* w = m_c.m_pWrapper.get();
  return w && w->GetInited() && m_c.m_pResult12 ? w : nullptr;
}

int twSessionPaneHost::GetActivePair() const { return m_c.m_nViewMode; }
int twSessionPaneHost::GetActiveFrame() const { return m_c.m_nActiveView; }
void twSessionPaneHost::SwitchFrames(int frame) { m_c.SwitchPanes(frame, true); }

int twSessionPaneHost::GetHScrollPos(int frame) const {
  TWScrollBar* b = Bar(frame == 5 ? 4 : frame);
  return b ? b->GetThumbPosition() : 0;
}

void twSessionPaneHost::OnHScroll(int code, int position, int bar) {
  if (bar && GetResultModel()) twOnHScroll(*this, code, position, bar, false, m_nLastHPos);
}

bool twSessionPaneHost::LeftMapInUse() const { return GetSidePresent(1) && GetSidePresent(2); }

int twSessionPaneHost::GetActiveLineRight() const {
  CListCtrlText3Ex* top = GetList(twROLE_ACTIVE1);
  return top ? top->GetClientSize().x - 1 : 0;
}

void twSessionPaneHost::OnListResized(int) {
  // No model while a run's worker rebuilds it: the run sets the columns when it hands its result
  // over, and a new width after that sets them again.
  if (GetResultModel()) m_panes.SetColumnWidthForAll();
}

int twSessionPaneHost::FormatStrNew(const char* text, int length, wchar_t* out, int capacity, unsigned& decoded,
                                    int, int keepTabs, int loneCrLine, int firstColumn, int windowOn,
                                    int startColumn, stSelDrawParams* selection) {
  twSessionDetails* d = m_c.GetTab() ? m_c.GetTab()->GetSessionDetails() : nullptr;
  return ::FormatStrNew(d, text, length, out, capacity, decoded, keepTabs, loneCrLine, firstColumn, windowOn,
                        startColumn, selection);
}

int twSessionPaneHost::GetNewOffset(const char* text, int length, int characters, int& tabColumns,
                                    int& extraBytes) {
  twSessionDetails* d = m_c.GetTab() ? m_c.GetTab()->GetSessionDetails() : nullptr;
  return ::GetNewOffset(d, text, length, characters, tabColumns, extraBytes);
}

// ---- twHScrollHost ----

TWScrollBar* twSessionPaneHost::Bar(int bar) const {
  twTextSessionLayout* layout = m_c.GetLayout();
  return layout && bar >= 1 && bar <= 4 ? layout->GetScrollBar(bar) : nullptr;
}

bool twSessionPaneHost::GetBarInfo(int bar, tagSCROLLINFO& info) {
  TWScrollBar* b = Bar(bar);
  if (!b) return false;
  info.nMin = 0;
  info.nMax = b->GetRange();
  info.nPage = b->GetPageSize();
  info.nPos = info.nTrackPos = b->GetThumbPosition();
  return true;
}

void twSessionPaneHost::SetBarPosition(int bar, int position) {
  TWScrollBar* b = Bar(bar);
  if (!b) return;
  b->SetThumbPosition(std::max(position, 0));
  // The toolkit places the thumb when it next lays the bar out; a pane that paints at once (the
  // sideways keys update their pane before returning) has the bar drawn before that, with the
  // thumb where it was, and nothing draws it again. The bar is drawn anew once it is laid out.
  b->CallAfter([b] { b->Refresh(); });
}

void twSessionPaneHost::RepaintAfterHScroll(int bar) {
  if (bar >= 1 && bar <= 3)
    if (CListCtrlText3Ex* l = GetList(bar - 1)) l->Refresh();
  if (bar == 4)
    for (int role : {twROLE_ACTIVE1, twROLE_ACTIVE2, twROLE_MAP_LEFT})
      if (CListCtrlText3Ex* l = GetList(role)) l->Refresh();
}

// ---- Active lines, the navigator's positions and the input of the lists ----

const twPaneDisplay& twSessionPaneHost::GetDisplay() const {
  if (TwinlensXFrame* main = TwinlensXFrame::Existing()) {
    m_display.verticalSynch = main->m_nVerticalScrollSynch != 0;
    m_display.horizontalSynch = main->m_nHorizontalScrollSynch != 0;
    m_display.bottomSynch = main->m_nBottomScrollSynch != 0;
    m_display.showActiveLineWindow = main->m_nActiveLineWindow != 0;
    m_display.indicateDifferences = main->IndicatesDifferences();
  }
  if (twSessionDetails* d = m_c.GetTab() ? m_c.GetTab()->GetSessionDetails() : nullptr) {
    m_display.showLineNumbers = d->m_bShowLineNumbers != 0;
    m_display.scaledMap = d->m_bScaledMap != 0;
    m_display.showTabs = d->m_bShowSpaces != 0;
    m_display.showLineTerminators = d->m_bShowLineTerminators != 0;
    m_display.tabStop = std::max(1, d->m_nTabStop);
  }
  return m_display;
}

int64_t twSessionPaneHost::GetBottomLine(int pane) const { return m_c.GetBottomLineOf(pane); }
int twSessionPaneHost::GetBottomDiff(int pane) const { return m_c.GetBottomDiffOf(pane); }
int twSessionPaneHost::GetViewMode() const { return m_c.m_nViewMode; }
int twSessionPaneHost::GetDiffPos1(int view) const {
  return m_c.GetNavigator() ? m_c.GetNavigator()->GetDiffPos1(view) : -1;
}
int twSessionPaneHost::GetDiffPos2(int view) const {
  return m_c.GetNavigator() ? m_c.GetNavigator()->GetDiffPos2(view) : -1;
}

void twSessionPaneHost::UpdateRelPanes(int erase) {
  if (twTextSessionLayout* layout = m_c.GetLayout()) layout->UpdateRelPanes(3, erase != 0, nullptr, nullptr);
}

void twSessionPaneHost::ShowMaps() {
  twTextSessionLayout* layout = m_c.GetLayout();
  if (!layout) return;
  const bool scaled = GetDisplay().scaledMap;
  if (twxTextCompareFrm* f = layout->GetMapFrame(1)) f->Show(!scaled);
  if (twxTextCompareFrm* f = layout->GetMapFrame(2)) f->Show(scaled);
  if (wxWindow* map = layout->GetList(twROLE_MAP_LEFT)) map->Show(!scaled);
  if (wxWindow* map = layout->GetScaledMap(1)) map->Show(scaled);
  if (m_c.GetTab()) m_c.GetTab()->Layout();
}

void twSessionPaneHost::RefreshScaledMaps() {
  if (twTextSessionLayout* layout = m_c.GetLayout())
    for (int which : {1, 2})
      if (wxWindow* map = layout->GetScaledMap(which); map && map->IsShown()) map->Refresh(false);
}

void twSessionPaneHost::SelectIn(int role, int line) {
  CListCtrlText3Ex* list = GetList(role);
  if (!list || line < 0) return;
  list->SelectSingleLine(line);
  list->EnsureVisible(line, true);
  list->Refresh(true);
}

void twSessionPaneHost::SyncCompareFrameSelectLine(int fromRole, int line) {
  const bool linked = GetDisplay().verticalSynch;
  const bool threeWay = GetCompareMode() == 4;
  if (fromRole == twROLE_PANE1 || fromRole == twROLE_MAP_LEFT) {
    SelectIn(twROLE_PANE1, line);
    if (linked) SelectIn(twROLE_PANE2, line);
    if (linked && threeWay) SelectIn(twROLE_PANE3, line);
  } else if (fromRole == twROLE_PANE2) {
    SelectIn(twROLE_PANE2, line);
    if (linked) SelectIn(twROLE_PANE1, line);
    if (linked && threeWay) SelectIn(twROLE_PANE3, line);
  } else if (fromRole == twROLE_PANE3 || fromRole == twROLE_MAP_RIGHT) {
    SelectIn(twROLE_PANE3, line);
    if (linked && threeWay) {
      SelectIn(twROLE_PANE1, line);
      SelectIn(twROLE_PANE2, line);
    }
  }
}

void twSessionPaneHost::DiffMapsSelectLine(int fromRole, int line) {
  const twPaneDisplay& d = GetDisplay();
  if (d.scaledMap) {
    RefreshScaledMaps();
    return;
  }
  const bool both = d.verticalSynch || (fromRole == twROLE_PANE2 && GetCompareMode() == 4);
  for (int role : {twROLE_MAP_LEFT, twROLE_MAP_RIGHT}) {
    const bool wanted = both || (role == twROLE_MAP_LEFT && fromRole == twROLE_PANE1) ||
                        (role == twROLE_MAP_RIGHT && fromRole == twROLE_PANE3 && GetCompareMode() == 4);
    if (!wanted) continue;
    if (CListCtrlText3Ex* map = GetList(role)) {
      map->SelectSingleLine(line);
      map->EnsureVisible(line, true);
      m_panes.RedrawPageBounds(role == twROLE_MAP_LEFT ? 1 : 2, true);
      map->Refresh(false);
    }
  }
}

void twSessionPaneHost::ActiveLineWindowsSelectLine(int fromRole, int line) {
  if (!GetDisplay().showActiveLineWindow) return;
  int slot = 0;
  if (fromRole == twROLE_PANE1 || fromRole == twROLE_MAP_LEFT) slot = 1;
  else if (fromRole == twROLE_PANE2) slot = 2;
  else if (fromRole == twROLE_PANE3 || fromRole == twROLE_MAP_RIGHT) slot = 3;
  if (slot) m_c.SetBottomLine(slot, line, 1, 0, 1, 0);
}

void twSessionPaneHost::ScrollableMapMoveToLine(int fromRole, int line) {
  CListCtrlText3Ex* map = GetList(fromRole);
  if (!map || line < 0) return;
  map->SelectSingleLine(line);
  for (int role : {twROLE_PANE1, twROLE_PANE2})
    if (CListCtrlText3Ex* pane = GetList(role)) {
      pane->EnsureVisible(line, true);
      pane->SelectSingleLine(line);
      pane->Refresh(false);
      pane->Update();
    }
  map->EnsureVisible(line, true);
  m_panes.RedrawPageBounds(1, true);
}

void twSessionPaneHost::OnLineClicked(int role, int line) {
  twMDIChildFrame* tab = m_c.GetTab();
  if (!tab || !tab->GetSessionDetails() || IsBusy()) return;
  const bool threeWay = GetCompareMode() == 4;
  const int frame = role == twROLE_PANE2 ? 2 : role == twROLE_PANE3 && threeWay ? 3 : 1;
  if (role == twROLE_PANE1 || role == twROLE_MAP_LEFT) m_c.m_nViewMode = 1;
  else if (threeWay && (role == twROLE_PANE3 || role == twROLE_MAP_RIGHT)) m_c.m_nViewMode = 2;
  tab->enableGotoNext(0);
  tab->enableGotoPrev(0);
  if (role == twROLE_MAP_LEFT || role == twROLE_MAP_RIGHT) {
    m_c.m_nActiveLine12 = m_c.m_nActiveLine23 = line;
    if (role == twROLE_MAP_LEFT) {
      ActiveLineWindowsSelectLine(role, line);
      ScrollableMapMoveToLine(role, line);
      SyncCompareFrameSelectLine(role, line);
    }
    m_c.SwitchPanes(frame, true);
    if (CListCtrlText3Ex* pane = GetList(frame - 1)) m_c.SetBottomLine(frame, pane->GetFirstSelected(), 1, 0, 1, 0);
    UpdateRelPanes(1);
    return;
  }
  CListCtrlText3Ex* list = GetList(role);
  const int first = list ? list->GetSelectedList().FirstLine() : -1;
  if (first >= 0) {
    DiffMapsSelectLine(role, first);
    ActiveLineWindowsSelectLine(role, first);
  }
  m_c.SetClick(1);
  if (m_c.m_nViewMode == 1 && ((role == twROLE_PANE1 && GetSidePresent(1)) || (role == twROLE_PANE2 && GetSidePresent(2))))
    m_c.m_nActiveLine12 = line;
  else if (m_c.m_nViewMode == 2 && ((role == twROLE_PANE3 && GetSidePresent(3)) || (role == twROLE_PANE2 && GetSidePresent(2))))
    m_c.m_nActiveLine23 = line;
  m_c.SwitchPanes(frame, true);
  m_c.SetBottomLine(frame, line, 1, 0, 1, 0);
}

void twSessionPaneHost::OnLineDoubleClicked(int role, int line, bool control) {
  twMDIChildFrame* tab = m_c.GetTab();
  twSessionDetails* d = tab ? tab->GetSessionDetails() : nullptr;
  if (!d) return;
  // Double and triple clicks belong to word and line selection while those are switched on.
  if (!control && (d->m_bDblClickWord || d->m_bTripleClickLine)) return;
  int side = 1;
  if (role == twROLE_PANE1) m_c.m_nViewMode = 1;
  else if (role == twROLE_PANE2) side = 2;
  else if (role == twROLE_PANE3) {
    m_c.m_nViewMode = 2;
    side = 3;
  }
  if (!GetSidePresent(side)) {
    // An empty side asks for its file.
    twGetTextLoading().LoadFileText(m_c, side, wxString(), false);
    return;
  }
  m_c.SwitchPanes(side, true);
  const bool loaded = m_c.m_nViewMode == 1 ? GetSidePresent(1) || GetSidePresent(2) : GetSidePresent(2) || GetSidePresent(3);
  if (line >= 0 && loaded) twOpenSessionInEditor(*tab);
}

void twSessionPaneHost::OnLineKey(int role, int line, bool lastLine) {
  if (!m_c.GetTab() || !m_c.GetTab()->GetSessionDetails() || line < 0) return;
  if (role == twROLE_MAP_LEFT || role == twROLE_MAP_RIGHT) {
    ActiveLineWindowsSelectLine(role, line);
    ScrollableMapMoveToLine(role, line);
  } else {
    ActiveLineWindowsSelectLine(role, line);
    DiffMapsSelectLine(role, line);
    SyncCompareFrameSelectLine(role, line);
    (m_c.m_nViewMode == 1 ? m_c.m_nActiveLine12 : m_c.m_nActiveLine23) = line;
    if (lastLine) return;
  }
  if (GetDisplay().relationLines) UpdateRelPanes(1);
}

void twSessionPaneHost::OnScalescroll() {
  if (m_c.GetTab()) m_c.GetTab()->OnScalescroll(true);
}

void twSessionPaneHost::OnScaledMapClick(int pane, int line) {
  if (!m_c.GetTab() || line < 0) return;
  CListCtrlText3Ex* target = GetList(pane == 2 ? twROLE_PANE2 : twROLE_PANE1);
  if (!target) return;
  target->EnsureVisibleCenter(line);
  m_c.m_nActiveView = pane;
  m_c.SetBottomLine(pane, line, 1, 0, 1, 0);
  m_c.SetBottomLine(pane == 2 ? 1 : 2, line, 1, 0, 1, 0);
  for (int role : {twROLE_PANE1, twROLE_PANE2}) SelectIn(role, line);
  RefreshScaledMaps();
  UpdateRelPanes(1);
}
