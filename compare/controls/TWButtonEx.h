// A small themed button that paints itself: a vertical gradient of the theme's colours with one
// merge-button image centred on it, in its enabled or disabled form. It follows the mouse for
// hover and keeps the arrow cursor; its label is kept but not painted.
#pragma once
#include "korControl.h"
#include "twWinRecords.h"

class CTWButtonEx : public korThemes::korControl {
 public:
  // The two 8-bit arguments are kept and not used; `drawBackground` 0 paints nothing.
  CTWButtonEx(wxWindow* parent, unsigned id, unsigned char a, unsigned char b, int drawBackground);

  // Another image (negative: none), repainted at once.
  void SetIconNew(int icon);
  // Both fields, without repainting.
  void SetStyles(int drawBackground, int icon) {
    m_bDrawBackground = drawBackground;
    m_nIcon = icon;
  }
  void SetText(const wchar_t* text);
  void EnableWindow(int on) { Enable(on != 0); }
  // Strictly inside the client rectangle: the outermost pixel rows and columns are outside.
  bool HitTestItem(wxPoint p) const;
  // The hover state from the point (screen coordinates; the mouse position when null),
  // repainting when it changed.
  void TestSelection(wxPoint* p);
  bool IsHover() const { return m_bHover != 0; }
  int GetIcon() const { return m_nIcon; }

  static tagRECT ToRECT(wxRect r);
  static wxRect ToCRect(tagRECT r);
  // Where an image of `size` pixels starts to sit centred in the span [start, start + span).
  static int CentredOrigin(int size, int start, int span);

  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent&) {}
  void OnEraseBkgnd(wxEraseEvent& event) { event.Skip(); }
  void OnMouseMove(wxMouseEvent& event);

 private:
  int m_bDrawBackground;
  int m_nIcon = -1;
  unsigned char m_bHover = 0;
  unsigned char m_cArg1, m_cArg2;

  wxDECLARE_EVENT_TABLE();
};
