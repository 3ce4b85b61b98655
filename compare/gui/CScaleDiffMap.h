// The scaled difference map: the whole file squeezed into the map's height, one pixel row per
// range of lines (left half side 1, right half side 2), with a red outline around the part the
// panes show. A click moves the panes to the line under the mouse; the right button offers the
// scrollable map instead.
#pragma once
#include <wx/window.h>

#include "twPaneHost.h"
#include "twWinRecords.h"

class CScaleDiffMap : public wxWindow {
 public:
  CScaleDiffMap(twPaneHost* host, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

  void SetTWSession(twPaneHost* host) { m_pSession = host; }
  void SetLeftMap(bool left) {
    m_bLeftMap = left ? 1 : 0;
    m_bRightMap = left ? 0 : 1;
  }
  bool IsLeftMap() const { return m_bLeftMap != 0; }

  bool Create(const tagRECT& rect);
  bool Show(bool show = true) override;
  int ShowWindow(int command) {
    Show(command == 5);
    return command == 5;
  }
  // Displayed lines of the pair (the larger of the two sides), 0 without data.
  int GetAllCount(int pair) const;
  // Draws the rows of `count` lines into rect (right and bottom inclusive).
  void DrawScaleMap(int64_t count, wxDC& dc, const tagRECT& rect, int side);
  // The red outline of the panes' visible lines.
  void setViewRgn(wxDC& dc);
  // Paints everything into dc (the paint handler's buffered context, or a capture).
  void PaintMap(wxDC& dc);
  // The rows the outline covers, from the map's top.
  double GetViewTop() const { return m_leftViewTop; }
  double GetViewBottom() const { return m_leftViewBottom; }
  // The line a click at y (client) reaches.
  int64_t LineAt(int y) const;
  // The menu item of the right button.
  void OnMenuCommand(wxCommandEvent& event);
  void OnLButtonDown(wxMouseEvent& event);
  void OnRMouseDown(wxMouseEvent& event);

  // The colour of rows past the last line: the system's workspace colour, or a middle grey
  // where that colour is the match background (it would not show).
  static wxColour BeyondColour();

  static tagRECT ToRECT(const wxRect& r);
  static wxRect ToCRect(const tagRECT& r);

 private:
  bool Paintable() const;
  void OnPaint(wxPaintEvent& event);
  void OnEraseBkgnd(wxEraseEvent&) {}
  void OnResize(wxSizeEvent& event);

  double m_leftViewTop = 0, m_leftViewBottom = 0;
  double m_rightViewTop = 0, m_rightViewBottom = 0;
  twPaneHost* m_pSession;
  unsigned char m_bLeftMap = 0, m_bRightMap = 0;

  wxDECLARE_EVENT_TABLE();
};
