// The horizontal scroll bar of a compare frame.
#include "TWScrollBar.h"

#include "CTextModes.h"
#include "MainTextWrapper.h"
#include "TwinlensXFrame.h"
#include "twMDIChildFrame.h"

// Thumb release and the final change share one handler with the other scroll events; the event
// type passed on lets the controller tell them apart.
wxBEGIN_EVENT_TABLE(TWScrollBar, korThemes::korScrollBar)
  EVT_SCROLL_TOP(TWScrollBar::OnHScroll)
  EVT_SCROLL_BOTTOM(TWScrollBar::OnHScroll)
  EVT_SCROLL_LINEUP(TWScrollBar::OnHScroll)
  EVT_SCROLL_LINEDOWN(TWScrollBar::OnHScroll)
  EVT_SCROLL_PAGEUP(TWScrollBar::OnHScroll)
  EVT_SCROLL_PAGEDOWN(TWScrollBar::OnHScroll)
  EVT_SCROLL_THUMBTRACK(TWScrollBar::OnHScroll)
  EVT_SCROLL_THUMBRELEASE(TWScrollBar::OnHScroll)
  EVT_SCROLL_CHANGED(TWScrollBar::OnHScroll)
wxEND_EVENT_TABLE()

TWScrollBar::TWScrollBar(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
    : korThemes::korScrollBar(1, parent, id, pos, size, style) {}

// The main window's active tab is looked up only while no session is stored. A failed lookup
// stores null, so the next call tries again; a session once found stays even if another tab
// becomes active.
twMDIChildFrame* TWScrollBar::FindSession() {
  if (m_pSession) return m_pSession;
  TwinlensXFrame* main = TwinlensXFrame::Existing();
  if (main) m_pSession = main->GetActiveSessionTab();
  return m_pSession;
}

void TWScrollBar::OnHScroll(wxScrollEvent& event) {
  // Skipped before the checks, so the event goes on to other handlers even when there is no
  // session to scroll.
  event.Skip();
  twMDIChildFrame* session = FindSession();
  if (!session || !session->GetSessionDetails()) return;
  if (CTextModes* c = CTextModes::Of(session)) c->OnHScroll(event.GetEventType(), event.GetPosition(), this, 0);
}

int TWScrollBar::SetScrollPosNew(int pos, int flag, int) {
  if (flag) return 0;
  twMDIChildFrame* session = FindSession();
  if (!session || !session->GetSessionDetails()) return 0;
  CTextModes* c = CTextModes::Of(session);
  // The thumb stays put until the text wrapper reports that it is initialised.
  if (!c || !c->m_pWrapper || !c->m_pWrapper->GetInited()) return 0;
  SetThumbPosition(pos);
  return 1;
}

int TWScrollBar::SetScrollInfo(tagSCROLLINFO* info, int) {
  if (!info) return 0;
  const int page = static_cast<int>(info->nPage);
  // One page value serves as both thumb size and page step. With nMax 100 and nPage 20 the thumb
  // covers a fifth of the bar, and the highest position it can reach is 80. The record's minimum
  // is not read, as the range starts at 0.
  SetScrollbar(info->nPos, page, info->nMax, page, true);
  SetThumbPosition(info->nPos);
  SetScrollPos(wxHORIZONTAL, info->nPos, true);
  return 1;
}

int TWScrollBar::GetScrollInfo(tagSCROLLINFO* info, unsigned) {
  // A null record answers 0. The mask is ignored: position, maximum and page are filled in
  // whatever it asks for.
  if (!info) return 0;
  info->nPos = GetThumbPosition();
  info->nMax = GetRange();
  info->nPage = static_cast<uint32_t>(GetPageSize());
  return 1;
}
