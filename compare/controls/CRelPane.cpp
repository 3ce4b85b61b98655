// The relation strip between the compare frames.
#include "CRelPane.h"

#include <wx/dcbuffer.h>

#include "Compare.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "twMDIChildFrame.h"
#include "twTextSessionLayout.h"

namespace {
// The current theme, or null (the compare colours then fall back to the fixed ones).
const korThemes::Theme* CurrentTheme() {
  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr();
  return library ? library->GetCurrent() : nullptr;
}
}  // namespace

wxBEGIN_EVENT_TABLE(CRelPane, korThemes::korControl)
  EVT_ERASE_BACKGROUND(CRelPane::OnEraseBkgnd)
  EVT_SIZE(CRelPane::OnResize)
  EVT_PAINT(CRelPane::OnPaint)
  EVT_LEFT_DOWN(CRelPane::OnLeftDown)
  // The second press of a quick pair comes as a double click alone: it starts a drag too.
  EVT_LEFT_DCLICK(CRelPane::OnLeftDown)
  EVT_LEFT_UP(CRelPane::OnLeftUp)
  EVT_MOUSE_CAPTURE_LOST(CRelPane::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

CRelPane::CRelPane(twMDIChildFrame* tab, wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
    : korThemes::korControl(0, parent, id, pos, size, style | wxBORDER_NONE), m_pTab(tab) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

CRelPane::~CRelPane() {
  if (HasCapture()) ReleaseMouse();
}

bool CRelPane::CreateEx(unsigned long, const wxString&, unsigned long, const wxRect& rect, wxWindow* parent, int id) {
  if (GetHandle()) return false;  // already created
  return Create(0, parent, id, wxPoint(rect.GetLeft(), rect.GetTop()), wxSize(10, rect.GetBottom()), 0);
}

void CRelPane::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  if (!m_pTab || !m_pTab->GetSessionDetails()) return;
  const wxSize size = GetClientSize();
  wxBrush brush(GetBackgroundColour());
  dc.SetBackground(brush);
  dc.Clear();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(brush);
  dc.DrawRectangle(0, 0, size.x, size.y);
  if (m_nSwitchOn) {
    const korThemes::Compare& colours = korThemes::GetCompare(CurrentTheme());
    dc.SetBrush(wxBrush(korThemes::wxCol(colours.text3WaySplitter)));
    dc.DrawRectangle(0, 0, size.x, size.y);
  }
}

void CRelPane::OnLeftDown(wxMouseEvent&) {
  if (!m_pTab) return;
  if (!HasCapture()) CaptureMouse();
  m_nDrag = 1;
}

void CRelPane::OnLeftUp(wxMouseEvent&) {
  if (HasCapture()) ReleaseMouse();
  // Only the release of a drag begun here moves the split: after a lost capture the drag is
  // over, and a release that comes without it (the press was elsewhere) moves nothing.
  const bool dragging = m_nDrag != 0;
  m_nDrag = 0;
  if (!dragging || !m_pTab) return;
  if (twTextSessionLayout* layout = twTextSessionLayout::Of(m_pTab)) layout->MoveRelPane(this);
}

void CRelPane::OnMouseCaptureLost(wxMouseCaptureLostEvent& event) {
  m_nDrag = 0;
  event.Skip();
}
