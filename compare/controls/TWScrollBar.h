// The horizontal scroll bar under a compare frame's line list and under the active-line
// window. It scrolls nothing itself: every scroll event goes to the session's text compare
// controller, which sets the thumb back through the scroll record.
#pragma once
#include "korAuiMDIChildFrame.h"
#include "twWinRecords.h"

class twMDIChildFrame;

class TWScrollBar : public korThemes::korScrollBar {
 public:
  TWScrollBar(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxSB_HORIZONTAL);
  ~TWScrollBar() override = default;

  // The session whose controller gets the events and the bar's number (1-3 frames, 4 the
  // active-line window).
  void SetSessionAndFrame(twMDIChildFrame* session, unsigned char frame) {
    m_pSession = session;
    m_nFrame = frame;
  }
  twMDIChildFrame* GetSession() const { return m_pSession; }
  unsigned char GetFrame() const { return m_nFrame; }

  void OnHScroll(wxScrollEvent& event);
  // Moves the thumb and answers 1; 0 (nothing moves) for a non-zero flag or without a session
  // that has a text result.
  int SetScrollPosNew(int pos, int flag, int unused = -1);
  // Range from the maximum, thumb and page from the page size, then the position; 1.
  int SetScrollInfo(tagSCROLLINFO* info, int redraw = 1);
  // Position, maximum (the range) and page; the other fields stay; 1.
  int GetScrollInfo(tagSCROLLINFO* info, unsigned mask = 0);

 private:
  // The stored session, else the main window's active session tab (stored from then on).
  twMDIChildFrame* FindSession();

  twMDIChildFrame* m_pSession = nullptr;
  unsigned char m_nFrame = 0;

  wxDECLARE_EVENT_TABLE();
};
