// The default tab art of our docking notebook.
#include "AuiTabArt.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace kor {

namespace {

constexpr int kPadding = 8;      // space left and right of a tab's contents
constexpr int kGap = 4;          // between bitmap, caption and close mark

// True when the state shares a bit with the mask. The normal state is the absence of bits, so it
// can't be asked for this way.
bool Has(int state, int bit) { return (state & bit) != 0; }

}  // namespace

// Tabs are measured with the bold font even when they are drawn with the normal one, so a tab
// keeps its width when it becomes active and its neighbours don't shift.
AuiDefaultTabArt::AuiDefaultTabArt() {
  m_normalFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  m_selectedFont = m_normalFont.Bold();
  m_measuringFont = m_selectedFont;
  UpdateColoursFromSystem();
}

void AuiDefaultTabArt::UpdateColoursFromSystem() {
  // The system's settings changed: the font is measured again.
  m_buttonSize = 0;
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
  // ChangeLightness takes 100 as unchanged: 92 gives a strip slightly darker than the face colour,
  // and 70 below a clearly darker border. Colours set earlier through SetColour and
  // SetActiveColour are overwritten here.
  m_baseColour = face.ChangeLightness(92);
  m_activeColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  m_borderColour = face.ChangeLightness(70);
}

// The caller owns the copy. Fonts, colours and the button size go along, but flags, row height and
// fixed tab width start at their defaults, so whoever installs the copy must hand these over
// again, as AuiTabContainer::ReplaceArtCopy does.
AuiTabArt* AuiDefaultTabArt::Clone() {
  auto* art = new AuiDefaultTabArt;
  art->m_normalFont = m_normalFont;
  art->m_selectedFont = m_selectedFont;
  art->m_measuringFont = m_measuringFont;
  art->m_buttonSize = ButtonSize();  // the same font: measured once for every copy
  art->m_baseColour = m_baseColour;
  art->m_activeColour = m_activeColour;
  art->m_borderColour = m_borderColour;
  return art;
}

void AuiDefaultTabArt::SetFlags(unsigned int flags) { m_flags = flags; }

// Shares the strip out evenly for the fixed-width style, from 100 pixels up to half the usable
// strip or 220, whichever is larger. A strip 808 wide leaves 800: four tabs get 200 each, ten
// would get 80 and are raised to 100, and a single one is held at 400.
void AuiDefaultTabArt::SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount, int rowHeight) {
  m_fixedTabWidth = 100;
  const int total = tabCtrlSize.x - GetIndentSize() - 4;
  const int width = tabCount > 0 ? total / static_cast<int>(tabCount) : 100;
  const int cap = std::max(total / 2, 220);
  m_fixedTabWidth = width < 100 ? 100 : std::min(width, cap);
  m_tabCtrlHeight = tabCtrlSize.y;
  m_rowHeight = rowHeight;
}

// The button size follows this font's height, so it goes back to 0 and ButtonSize measures again.
// The selected and measuring fonts have no part in it.
void AuiDefaultTabArt::SetNormalFont(const wxFont& font) {
  m_normalFont = font;
  m_buttonSize = 0;
}
void AuiDefaultTabArt::SetSelectedFont(const wxFont& font) { m_selectedFont = font; }
void AuiDefaultTabArt::SetMeasuringFont(const wxFont& font) { m_measuringFont = font; }
void AuiDefaultTabArt::SetColour(const wxColour& colour) { m_baseColour = colour; }
void AuiDefaultTabArt::SetActiveColour(const wxColour& colour) { m_activeColour = colour; }

int AuiDefaultTabArt::ButtonSize() const {
  // The font's pixel height is measured on a screen device (~90K instructions): once a font.
  if (m_buttonSize > 0) return m_buttonSize;
  const int h = m_normalFont.IsOk() ? m_normalFont.GetPixelSize().y : 0;
  // At least 14, so a cached size is never 0 and 0 can mean "not measured yet". A font 18 pixels
  // high gives 18, one of 11 gives 14.
  m_buttonSize = std::max(14, h > 0 ? h : 14);
  return m_buttonSize;
}

void AuiDefaultTabArt::DrawBorder(wxDC& dc, wxWindow*, const wxRect& rect) {
  dc.SetPen(wxPen(m_borderColour));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(rect);
}

void AuiDefaultTabArt::DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(m_baseColour));
  dc.DrawRectangle(rect.x, rect.y, rect.width + 1, rect.height + 1);
  // A line along the bottom separates the strip from the pages.
  dc.SetPen(wxPen(m_borderColour));
  dc.DrawLine(rect.x, rect.y + rect.height - 1, rect.x + rect.width, rect.y + rect.height - 1);
}

// Adds up the width from left to right and takes the height from the taller of text and bitmap. A
// caption of 60 by 16 with a 16 by 16 bitmap and a close mark of 14 gives 8 + 60 + 8, then 20,
// then 18: 114 wide and 26 high. The active state is ignored, so both states measure the same. The
// DC is left with the measuring font.
wxSize AuiDefaultTabArt::GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption,
                                    const wxBitmapBundle& bitmap, bool, int closeButtonState,
                                    int* xExtent) {
  dc.SetFont(m_measuringFont);
  wxCoord tw = 0, th = 0;
  // An empty caption borrows the height of a sample text, so its tab is as tall as the others; the
  // sample's width is dropped again.
  dc.GetTextExtent(caption.empty() ? wxString("Xj") : caption, &tw, &th);
  if (caption.empty()) tw = 0;
  int w = kPadding + tw + kPadding;
  int h = th;
  if (bitmap.IsOk()) {
    // The window supplies the display scale; without one the bundle's default size has to do.
    const wxSize bs = wnd ? bitmap.GetPreferredLogicalSizeFor(wnd) : bitmap.GetDefaultSize();
    w += bs.x + kGap;
    h = std::max(h, bs.y);
  }
  if (!Has(closeButtonState, wxAUI_BUTTON_STATE_HIDDEN)) w += ButtonSize() + kGap;
  // Comes after the other widths because it replaces the sum: fixed tabs ignore caption, bitmap
  // and close mark. The height still follows the contents.
  if (m_flags & wxAUI_NB_TAB_FIXED_WIDTH) w = m_fixedTabWidth;
  h += 10;
  if (xExtent) *xExtent = w;
  return wxSize(w, h);
}

// Draws one tab and reports where it and its close mark landed, which the container keeps for hit
// tests. The tab rectangle has the full width even where drawing is clipped. A hidden close mark
// reports an empty rectangle, so an old one can't be hit.
void AuiDefaultTabArt::DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page,
                               const wxRect& inRect, int closeButtonState, wxRect* outTabRect,
                               wxRect* outButtonRect, int* xExtent, int* forcedWidth) {
  int extent = 0;
  const wxSize natural =
      GetTabSize(dc, wnd, page.caption, page.bitmap, page.active, closeButtonState, &extent);
  int w = natural.x;
  if (forcedWidth) {
    // A natural width of 114 forced to 150 raises the extent by 36, so the next tab starts after
    // the widened one.
    extent += *forcedWidth - w;
    w = *forcedWidth;
  }
  if (xExtent) *xExtent = extent;
  // Without a row height the tab fills the strip less 3 pixels, the same 3 that GetBestTabCtrlSize
  // adds.
  const int rowH = m_rowHeight > 0 ? m_rowHeight : inRect.height - 3;
  // In a multi-row strip inRect still has the height of the whole strip, so aligning to its bottom
  // would put the tabs of every row on top of each other.
  const bool topAligned = (m_flags & korAUI_NB_MULTIPLE_LINES) && m_rowHeight > 0;
  const int top = topAligned ? inRect.y : inRect.y + inRect.height - rowH;
  const wxRect tab(inRect.x, top, w, rowH);
  if (outTabRect) *outTabRect = tab;

  // The available width may be negative in a very narrow strip, hence the lower bound of 0. The
  // clip ends with this function.
  wxDCClipper clip(dc, wxRect(tab.x, tab.y, std::min(w, std::max(inRect.width, 0)), rowH));
  // Inactive tabs stand a little lower and darker; the active one joins the page below.
  const int inset = page.active ? 0 : 2;
  const wxRect body(tab.x, tab.y + inset, w - 1, rowH - inset - (topAligned ? 1 : 0));
  dc.SetPen(wxPen(m_borderColour));
  dc.SetBrush(wxBrush(page.active ? m_activeColour : m_baseColour.ChangeLightness(106)));
  dc.DrawRectangle(body);
  if (page.active) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    dc.DrawRectangle(body.x + 1, body.y + 1, body.width - 2, 2);
  }
  const int cy = body.y + body.height / 2;
  int x = tab.x + kPadding;
  if (page.bitmap.IsOk()) {
    const wxBitmap bmp = page.bitmap.GetBitmapFor(wnd);
    const wxSize bs = bmp.IsOk() ? bmp.GetLogicalSize() : wxSize();
    if (bmp.IsOk()) dc.DrawBitmap(bmp, x, cy - bs.y / 2, true);
    x += bs.x + kGap;
  }
  // A tab wider than the space it has is ellipsised where it is cut off.
  const int visibleRight = tab.x + std::min(w, std::max(inRect.width, 0));
  int limit = visibleRight - kPadding;
  if (!Has(closeButtonState, wxAUI_BUTTON_STATE_HIDDEN)) {
    const int size = ButtonSize();
    // Placed from the visible edge, so a tab that is cut off still shows its mark. With the edge
    // at 114 and a size of 14 the mark starts at 94, and the caption has to end at 92.
    const wxRect cb(visibleRight - kPadding - size + 2, cy - size / 2, size, size);
    if (Has(closeButtonState, wxAUI_BUTTON_STATE_PRESSED) ||
        Has(closeButtonState, wxAUI_BUTTON_STATE_HOVER)) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(m_borderColour.ChangeLightness(
          Has(closeButtonState, wxAUI_BUTTON_STATE_PRESSED) ? 100 : 130)));
      dc.DrawEllipse(cb);
    }
    const int q = size / 4;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT), 1));
    dc.DrawLine(cb.x + q, cb.y + q, cb.x + size - q, cb.y + size - q);
    // DrawLine leaves out its end point, so this diagonal starts one pixel higher to mirror the
    // first. With size 14 and q 3 they cover (3,3) to (10,10) and (3,10) to (10,3).
    dc.DrawLine(cb.x + q, cb.y + size - q - 1, cb.x + size - q, cb.y + q - 1);
    if (outButtonRect) *outButtonRect = cb;
    limit = cb.x - kGap / 2;
  } else if (outButtonRect) {
    *outButtonRect = wxRect();
  }
  // Must be set before Ellipsize, which measures with the DC's current font.
  dc.SetFont(page.active ? m_selectedFont : m_normalFont);
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  const wxString text = wxControl::Ellipsize(page.caption, dc, wxELLIPSIZE_END, std::max(limit - x, 0));
  wxCoord tw = 0, th = 0;
  dc.GetTextExtent(text.empty() ? wxString("Xj") : text, &tw, &th);
  dc.DrawText(text, x, cy - th / 2);
}

void AuiDefaultTabArt::DrawButton(wxDC& dc, wxWindow*, const wxRect& inRect, int bitmapId,
                                  int buttonState, int orientation, wxRect* outRect) {
  // The test relies on the order of the toolkit's button ids. A rejected id leaves outRect
  // untouched; an id inside the range without a case below gets a rectangle but no glyph.
  if (bitmapId < wxAUI_BUTTON_CLOSE || bitmapId > wxAUI_BUTTON_RIGHT) return;
  const int size = ButtonSize();
  const int rowH = m_rowHeight > 0 ? m_rowHeight : (m_tabCtrlHeight > 0 ? m_tabCtrlHeight : size);
  const int x = orientation == wxLEFT ? inRect.x : inRect.x + inRect.width - size - 1;
  // Centred on the first row rather than on the strip. A rectangle starting at 1 with rows of 28
  // gives a centre of 14.
  const int yc = inRect.y + rowH / 2 - 1;
  const wxRect r(x, yc - size / 2, size, size);
  if (outRect) *outRect = r;
  const bool disabled = Has(buttonState, wxAUI_BUTTON_STATE_DISABLED);
  // A disabled button gets no highlight, even while the mouse is over it.
  if (!disabled && (Has(buttonState, wxAUI_BUTTON_STATE_HOVER) ||
                    Has(buttonState, wxAUI_BUTTON_STATE_PRESSED))) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_borderColour.ChangeLightness(
        Has(buttonState, wxAUI_BUTTON_STATE_PRESSED) ? 100 : 130)));
    dc.DrawRoundedRectangle(r, 2);
  }
  const wxColour ink = disabled ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)
                                : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
  dc.SetPen(wxPen(ink));
  dc.SetBrush(wxBrush(ink));
  const int q = size / 4;
  const int cx = r.x + size / 2;
  const int cy = r.y + size / 2;
  switch (bitmapId) {
    case wxAUI_BUTTON_CLOSE:
      dc.DrawLine(r.x + q, r.y + q, r.x + size - q, r.y + size - q);
      dc.DrawLine(r.x + q, r.y + size - q - 1, r.x + size - q, r.y + q - 1);
      break;
    case wxAUI_BUTTON_LEFT: {
      // The tip lies on the centre line. With size 16 and r at the origin the corners are (10,4),
      // (5,8) and (10,12).
      const wxPoint pts[] = {{cx + q / 2, cy - q}, {cx - q / 2 - 1, cy}, {cx + q / 2, cy + q}};
      dc.DrawPolygon(3, pts);
      break;
    }
    case wxAUI_BUTTON_RIGHT: {
      const wxPoint pts[] = {{cx - q / 2, cy - q}, {cx + q / 2 + 1, cy}, {cx - q / 2, cy + q}};
      dc.DrawPolygon(3, pts);
      break;
    }
    case wxAUI_BUTTON_WINDOWLIST: {
      const wxPoint pts[] = {{cx - q, cy - q / 2}, {cx + q, cy - q / 2}, {cx, cy + q / 2 + 1}};
      dc.DrawPolygon(3, pts);
      break;
    }
    default:
      break;
  }
}

// Offers the pages as a menu under the strip, with the active one ticked. Menu ids are the page
// index plus 1000, so 1002 comes back as 2; a dismissed menu gives an id below 1000 and so -1.
int AuiDefaultTabArt::ShowDropDown(wxWindow* wnd, const wxAuiNotebookPageArray& items,
                                   int activeIdx) {
  wxMenu menu;
  for (size_t i = 0; i < items.GetCount(); ++i) {
    const wxString& caption = items.Item(i).caption;
    // An empty label is accepted for stock ids only, so a page without a caption gets a space.
    menu.AppendCheckItem(1000 + static_cast<int>(i), caption.empty() ? wxString(" ") : caption);
  }
  if (activeIdx >= 0 && static_cast<size_t>(activeIdx) < items.GetCount())
    menu.Check(1000 + activeIdx, true);
  const wxPoint mouse = wnd->ScreenToClient(wxGetMousePosition());
  const int id = wnd->GetPopupMenuSelectionFromUser(menu, wxPoint(mouse.x, wnd->GetClientSize().y));
  return id >= 1000 ? id - 1000 : -1;
}

int AuiDefaultTabArt::GetIndentSize() { return 4; }

int AuiDefaultTabArt::GetBorderWidth(wxWindow*) { return 1; }

int AuiDefaultTabArt::GetAdditionalBorderSpace(wxWindow*) { return 0; }

// The strip height that fits the tallest tab, measured with a sample caption. The first sample
// sets a minimum, so a notebook without pages gets a usable height too.
int AuiDefaultTabArt::GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages,
                                         const wxSize& requiredBmpSize) {
  wxClientDC dc(wnd);
  dc.SetFont(m_measuringFont);
  wxBitmapBundle forced;
  // An empty bitmap of the required size stands in for the pages' own, so the height doesn't
  // depend on which of them have one.
  if (requiredBmpSize.x > 0 && requiredBmpSize.y > 0) forced = wxBitmap(requiredBmpSize);
  int x = 0;
  const int h = GetTabSize(dc, wnd, "ABCDEFGHIj", forced, true, wxAUI_BUTTON_STATE_HIDDEN, &x).y;
  return std::max(h, TallestSampleTab(dc, wnd, pages, forced)) + 3;
}

int AuiDefaultTabArt::TallestSampleTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPageArray& pages,
                                       const wxBitmapBundle& forced) {
  // Measuring a caption costs a text layout: with a thousand tabs, once per tab made adding
  // each of them slower than the one before.
  std::vector<int> measured;  // bitmap heights measured; -1 for none
  int h = 0;
  for (size_t i = 0; i < pages.GetCount(); ++i) {
    const wxBitmapBundle& bmp = forced.IsOk() ? forced : pages.Item(i).bitmap;
    // -1 keeps pages without a bitmap apart from real heights. Bitmaps of 16, 16 and 24 pixels
    // cost two measurements, not three.
    const int key = !bmp.IsOk() ? -1 : (wnd ? bmp.GetPreferredLogicalSizeFor(wnd) : bmp.GetDefaultSize()).y;
    if (std::find(measured.begin(), measured.end(), key) != measured.end()) continue;
    measured.push_back(key);
    int x = 0;
    h = std::max(h, GetTabSize(dc, wnd, "ABCDEFGHIj", bmp, true, wxAUI_BUTTON_STATE_HIDDEN, &x).y);
  }
  return h;
}

}  // namespace kor
