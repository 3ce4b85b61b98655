// The relation strip between the two compare frames of a text session: a flat band in the
// themed control colour, lit in the theme's splitter colour while switched on, and the handle
// that moves the split (a press captures the mouse; the release asks the tab to move the split
// to the mouse).
#pragma once
#include "korControl.h"

class twMDIChildFrame;

// Window ids of the two relation panes.
constexpr int kTwRelPane12Id = 12023;
constexpr int kTwRelPane23Id = 12024;

class CRelPane : public korThemes::korControl {
 public:
  CRelPane(twMDIChildFrame* tab, wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = 0x200000);
  ~CRelPane() override;

  // Stores the switch state; the caller repaints.
  void SetSwitchOn(int on) { m_nSwitchOn = on; }
  int GetSwitchOn() const { return m_nSwitchOn; }
  // Keeps values above 0 only.
  void SetSplitWidth(int width) {
    if (width > 0) m_nSplitWidth = width;
  }
  int GetSplitWidth() const { return m_nSplitWidth; }
  int GetDragState() const { return m_nDrag; }
  twMDIChildFrame* GetTab() const { return m_pTab; }

  bool CreateEx(unsigned long exStyle, const wxString& className, unsigned long style, const wxRect& rect,
                wxWindow* parent, int id);
  void ResizeControl() {}

  void OnEraseBkgnd(wxEraseEvent& event) { event.Skip(); }
  void OnResize(wxSizeEvent& event) { event.Skip(); }
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
  void OnLButtonDblClk(unsigned flags, const wxPoint& point) {}

 private:
  twMDIChildFrame* m_pTab = nullptr;
  int m_nDrag = 0;
  int m_nSplitWidth = 0;
  int m_nSwitchOn = 0;

  wxDECLARE_EVENT_TABLE();
};
