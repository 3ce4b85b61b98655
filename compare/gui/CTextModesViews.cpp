// The least forms of the view operations that the controller's initial update and the scroll
// bars call: the panes' own work (switching panes, scroll ranges, show modes, horizontal
// scrolling) replaces this file.
#include "CTextModes.h"
#include "twMDIChildFrame.h"

void CTextModes::SwitchPanes(int pane, bool) {
  if (pane >= 1 && pane <= 3) m_nActiveView = pane;
}

void CTextModes::ResetScrollBars() {}

void CTextModes::OnShowAll(twMDIChildFrame*) {
  if (m_pFrame) m_pFrame->SetShowMode(0);
}

void CTextModes::OnShowDiff() {
  if (m_pFrame) m_pFrame->SetShowMode(1);
}

void CTextModes::OnShowMatch() {
  if (m_pFrame) m_pFrame->SetShowMode(2);
}

int CTextModes::OnHScroll(int, int, TWScrollBar*, int) { return 0; }
