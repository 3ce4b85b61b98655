/*
 * Paints a gradient button with an optional centred image and keeps a hover flag. SetStyles() and
 * SetIconNew() choose what OnPaint() draws, while TestSelection() derives the flag through
 * HitTestItem() and asks for a repaint when it flips.
 */
#include "TWButtonEx.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include <cmath>

#include "CTextModes.h"
#include "ThemeColorsWx.h"
#include "twBmpProvider.h"

// clang-format off
wxBEGIN_EVENT_TABLE(CTWButtonEx, korThemes::korControl)
  EVT_PAINT(CTWButtonEx::OnPaint)
  EVT_LEFT_DOWN(CTWButtonEx::OnLeftDown)
  EVT_ERASE_BACKGROUND(CTWButtonEx::OnEraseBkgnd)
  EVT_MOTION(CTWButtonEx::OnMouseMove)
wxEND_EVENT_TABLE()
// clang-format on

CTWButtonEx::CTWButtonEx(wxWindow* parent, unsigned id, unsigned char a, unsigned char b, int drawBackground)
    // Without a border from the start: set later, the toolkit keeps the border it made.
    : korThemes::korControl(0, parent, static_cast<wxWindowID>(id), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_bDrawBackground(drawBackground),
      m_cArg1(a),
      m_cArg2(b) {
  // wxAutoBufferedPaintDC in OnPaint() requires this style; without it the toolkit could also
  // erase the background first and cause flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void CTWButtonEx::SetIconNew(int icon) {
  m_nIcon = icon;
  // Refresh() only marks the window dirty; Update() then paints before the call returns.
  Refresh(true);
  Update();
}

void CTWButtonEx::SetText(const wchar_t* text) {
  if (text) SetLabel(text);
}

bool CTWButtonEx::HitTestItem(wxPoint p) const {
  const wxSize size = GetClientSize();
  // In a client area 20 pixels wide, x from 1 to 18 hits; an area 2 pixels wide or less has no hit
  // at all.
  return p.x > 0 && p.x < size.x - 1 && p.y > 0 && p.y < size.y - 1;
}

void CTWButtonEx::TestSelection(wxPoint* p) {
  const wxPoint client = ScreenToClient(p ? *p : wxGetMousePosition());
  const unsigned char hover = HitTestItem(client) ? 1 : 0;
  // Callers may poll with every mouse position, since an unchanged state costs no repaint.
  if (hover == m_bHover) return;
  m_bHover = hover;
  Refresh(false);
}

tagRECT CTWButtonEx::ToRECT(wxRect r) { return CTextModes::ToRECT(r); }
wxRect CTWButtonEx::ToCRect(tagRECT r) { return CTextModes::ToCRect(r); }

int CTWButtonEx::CentredOrigin(int size, int start, int span) {
  // Twice the middle pixel of the span, kept whole. For size 16, start 0, span 24 it is 23, and
  // the origin is -8 + 11 + 1 = 4, leaving 4 pixels on both sides.
  const int twice = 2 * start + span - 1;
  if (size == twice) return 0;
  return static_cast<int>(size * -0.5 + std::floor(twice / 2.0) + 1);
}

void CTWButtonEx::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  if (!m_bDrawBackground) return;
  const wxRect r(wxPoint(0, 0), GetClientSize());
  dc.GradientFillLinear(r, korThemes::wxCol(property_.gradient.start), korThemes::wxCol(property_.gradient.finish),
                        wxDOWN);
  // A negative icon or an invalid bitmap leaves the bare gradient.
  if (m_nIcon < 0) return;
  const wxBitmap bitmap = twBmpProvider::GetRLMBBmp(m_nIcon, IsEnabled());
  if (!bitmap.IsOk()) return;
  // Scaled sizes are in the same logical units as the client rectangle, so the image stays centred
  // on a high-density display.
  const int w = static_cast<int>(bitmap.GetScaledWidth());
  const int h = static_cast<int>(bitmap.GetScaledHeight());
  dc.DrawBitmap(bitmap, CentredOrigin(w, r.x, r.width), CentredOrigin(h, r.y, r.height), false);
}

void CTWButtonEx::OnMouseMove(wxMouseEvent&) { SetCursor(wxCursor(wxCURSOR_ARROW)); }
