// The view operations of the controller: switching panes, scroll bars, show modes and
// horizontal scrolling, over the session's line lists (twSessionPaneHost).
#include "CListCtrlText3Ex.h"
#include "CNavigation.h"
#include "CTextModes.h"
#include "twMDIChildFrame.h"
#include "twSessionPaneHost.h"

void CTextModes::SwitchPanes(int pane, bool) {
  if (pane >= 1 && pane <= 3) m_nActiveView = pane;
}

void CTextModes::ResetScrollBars() {
  if (!m_pPaneHost) return;
  m_pPaneHost->AttachLists();
  if (m_pPaneHost->GetResultModel()) m_pPaneHost->SetHRanges();
}

void CTextModes::ShowResult() {
  if (!m_pPaneHost) return;
  // A new result: no current difference, no picked line, no selection from the last one.
  SetNavigator(m_pFrame ? m_pFrame->GetCompareMode() : 3, m_nViewMode);
  m_bClick12 = m_bClick23 = 0;
  for (int pane : {1, 2, 3})
    if (CListCtrlText3Ex* l = GetPane(pane)) l->DeselectAll();
  m_pPaneHost->ShowResult();
  OnUpdateGoNP(1);
}

void CTextModes::ApplyShowMode(int mode) {
  if (m_pFrame) m_pFrame->SetShowMode(mode);
  if (m_pPaneHost && m_pPaneHost->GetResultModel() && !m_bInitialUpdate) m_pPaneHost->Panes().ApplyShowMode();
}

void CTextModes::OnShowAll(twMDIChildFrame*) { ApplyShowMode(0); }
void CTextModes::OnShowDiff() { ApplyShowMode(1); }
void CTextModes::OnShowMatch() { ApplyShowMode(2); }

int CTextModes::OnHScroll(int eventType, int position, TWScrollBar* bar, int) {
  if (!m_pPaneHost || !m_pPaneHost->GetResultModel()) return 0;
  m_pPaneHost->OnBarEvent(eventType, position, bar);
  return 1;
}
