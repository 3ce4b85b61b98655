// The session tab's side of the line lists.
#include "twSessionPaneHost.h"

#include <algorithm>
#include <cstdint>

#include "CListCtrlText3Ex.h"
#include "CTextModes.h"
#include "MainTextWrapper.h"
#include "TWScrollBar.h"
#include "twLineFormat.h"
#include "twMDIChildFrame.h"
#include "twSessionDetails.h"
#include "twTextSessionLayout.h"
#include "twTextViewParts.h"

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
}

void twSessionPaneHost::ShowResult() {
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
  if (twTextSessionLayout* layout = m_c.GetLayout()) {
    // The scrollable map column shows from the first result on.
    if (wxWindow* map = layout->GetList(twROLE_MAP_LEFT)) {
      map->Show();
      if (wxWindow* parent = map->GetParent()) parent->Show();
    }
  }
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
  switch (side) {
    case 1: return m_c.m_pFile1 ? 1 : 0;
    case 2: return m_c.m_pFile2 ? 1 : 0;
    case 3: return m_c.m_pFile3 ? 1 : 0;
    default: return 0;
  }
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
  if (TWScrollBar* b = Bar(bar)) b->SetThumbPosition(std::max(position, 0));
}

void twSessionPaneHost::RepaintAfterHScroll(int bar) {
  if (bar >= 1 && bar <= 3)
    if (CListCtrlText3Ex* l = GetList(bar - 1)) l->Refresh();
  if (bar == 4)
    for (int role : {twROLE_ACTIVE1, twROLE_ACTIVE2, twROLE_MAP_LEFT})
      if (CListCtrlText3Ex* l = GetList(role)) l->Refresh();
}
