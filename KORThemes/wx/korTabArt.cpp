// The themed tab art.
#include "korTabArt.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/menu.h>

#include <algorithm>

#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"

namespace korThemes {

// Measures and paints notebook tabs, strip buttons and the window list menu in the current theme's
// colours. The drawing and measuring overrides first ask Classic() and hand the call to
// AuiDefaultTabArt when it is true; otherwise they work from property_ and the stored fonts. The
// setters keep flags, sizes and fonts here and pass them to the base as well, so both paths are
// ready when the theme changes. DrawTab takes its size from GetTabSize, so tabs are painted at the
// width that layout measured unless the caller forces another.
const wxString korTabArt::modifiedStr = L"*";

namespace {
bool Has(int state, int bit) { return (state & bit) != 0; }
}  // namespace

// measuringFont_ copies selectedFont_, which works because selectedFont_ is declared before it and
// so is initialised first.
korTabArt::korTabArt(int themeControlId)
    : ThemableControl(themeControlId),
      property_(themeControlId),
      normalFont_(*wxNORMAL_FONT),
      selectedFont_(*wxNORMAL_FONT),
      measuringFont_(selectedFont_) {}

// Asked afresh on each call and never cached, so a theme switch takes effect at the next measuring
// or drawing.
bool korTabArt::Classic() { return ThemeLibrary::IsCurrentClassicTheme(); }

// The new art shares only the theme context; its flags, sizes and fonts hold the constructor's
// defaults until the setters are called on it.
kor::AuiTabArt* korTabArt::Clone() { return new korTabArt(GetThemeContext()); }

void korTabArt::SetFlags(unsigned int flags) {
  // Kept here because the themed GetTabSize tests the fixed-width bit itself.
  flags_ = flags;
  AuiDefaultTabArt::SetFlags(flags);
}

// Shares the strip's width out among the tabs for fixed-width mode. Under a flat theme a strip 804
// wide has total 800: 4 tabs get 200 each, 10 tabs would get 80 and are raised to 100, and a
// single tab is held to the cap of 400. With no tabs the width is 100, which also avoids dividing
// by zero.
void korTabArt::SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount, int rowHeight) {
  AuiDefaultTabArt::SetSizingInfo(tabCtrlSize, tabCount, rowHeight);
  themedFixedWidth_ = 100;
  const int total = tabCtrlSize.x - GetIndentSize() - 4;
  const int width = tabCount > 0 ? total / static_cast<int>(tabCount) : 100;
  // The floor of 220 keeps the cap positive for the unsigned comparison below: a strip 0 wide with
  // one tab gives width -4, which counts as huge and so ends at 220.
  const int cap = std::max(total / 2, 220);
  // Compared as unsigned, as the sizes always were: a negative width counts as huge.
  if (static_cast<unsigned>(width) < 100u)
    themedFixedWidth_ = 100;
  else
    themedFixedWidth_ = static_cast<int>(std::min(static_cast<unsigned>(width), static_cast<unsigned>(cap)));
  tabCtrlHeight_ = tabCtrlSize.y;
  rowHeight_ = rowHeight;
}

// This font also sets the size of the close, scroll and window list buttons, so changing it
// resizes them along with the inactive captions.
void korTabArt::SetNormalFont(const wxFont& font) {
  normalFont_ = font;
  AuiDefaultTabArt::SetNormalFont(font);
}

void korTabArt::SetSelectedFont(const wxFont& font) {
  selectedFont_ = font;
  selectedFont_.SetWeight(wxFONTWEIGHT_NORMAL);  // active tabs are never bold
  // The base receives the font with its weight unchanged, so only the themed tabs lose the bold.
  AuiDefaultTabArt::SetSelectedFont(font);
}

// Themed tab sizes come from this font whichever font the caption is drawn in, so a tab does not
// change size when it becomes active.
void korTabArt::SetMeasuringFont(const wxFont& font) {
  measuringFont_ = font;
  AuiDefaultTabArt::SetMeasuringFont(font);
}

void korTabArt::SetColour(const wxColour& colour) { AuiDefaultTabArt::SetColour(colour); }
void korTabArt::SetActiveColour(const wxColour& colour) { AuiDefaultTabArt::SetActiveColour(colour); }

// SetSizingInfo subtracts this too, so the themed tabs share the strip's full width less 4 pixels.
int korTabArt::GetIndentSize() { return Classic() ? AuiDefaultTabArt::GetIndentSize() : 0; }

int korTabArt::GetBorderWidth(wxWindow* wnd) {
  return Classic() ? AuiDefaultTabArt::GetBorderWidth(wnd) : 0;
}

int korTabArt::GetAdditionalBorderSpace(wxWindow* wnd) {
  return Classic() ? AuiDefaultTabArt::GetAdditionalBorderSpace(wnd) : 0;
}

void korTabArt::DrawBorder(wxDC& dc, wxWindow* wnd, const wxRect& rect) {
  if (Classic()) return AuiDefaultTabArt::DrawBorder(dc, wnd, rect);
  dc.SetPen(wxPen(*wxRED, 1));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(rect);
}

void korTabArt::DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) {
  if (Classic()) return AuiDefaultTabArt::DrawBackground(dc, wnd, rect);
  // With wxNORTH the colour runs upwards: start is at the bottom edge and finish at the top.
  // DrawTab fills its tabs the same way.
  dc.GradientFillLinear(rect, wxCol(property_.stripBackground.start), wxCol(property_.stripBackground.finish),
                        wxNORTH);
}

// Leaves the DC in the font it measured with, so callers must set their own font before they draw.
// A null font means the measuring font. "a.txt" and "a.txt*" both measure as "a.txt*".
wxSize korTabArt::GetTextSize(wxDC& dc, const wxString& text, const wxFont* font) const {
  dc.SetFont(font ? *font : measuringFont_);
  wxString measured = text;
  if (text.empty())
    measured = "XYj";
  else if (!text.EndsWith(modifiedStr))
    measured += modifiedStr;
  wxCoord w = 0, h = 0;
  dc.GetTextExtent(measured, &w, &h);
  return wxSize(w, h);
}

// The larger side of an "X" makes the button square. GetTabSize reserves this size and DrawTab
// draws with it, so the two must keep using the same measure. The DC is left in the normal font.
int korTabArt::GetCloseButtonSize(wxDC& dc) const {
  dc.SetFont(normalFont_);
  wxCoord w = 0, h = 0;
  dc.GetTextExtent("X", &w, &h);
  return std::max(w, h);
}

int korTabArt::GetLeftRightButtonSize(wxDC& dc) const {
  dc.SetFont(normalFont_);
  return 2 * dc.GetTextExtent("A").x;
}

int korTabArt::GetWindowListButtonSize(wxDC& dc) const {
  dc.SetFont(normalFont_);
  return dc.GetTextExtent("W").x;
}

// Any orientation but wxLEFT aligns to the right with one pixel to spare: x 100, width 50 and size
// 15 give 134, so the button covers 134 to 148 and column 149 stays free.
int korTabArt::GetButtonPositionLeft(const wxRect& rect, int orientation, int size) const {
  return orientation == wxLEFT ? rect.x : rect.x + rect.width - size - 1;
}

// A caption measuring 60 by 15 with a close button of 15 gives 60 + 15 + 3 + 16 = 94 by 23. Only a
// hidden close button gives up its room; a disabled one keeps it although DrawTab leaves it out.
// In fixed-width mode the shared width replaces the whole sum.
wxSize korTabArt::GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption,
                             const wxBitmapBundle& bitmap, bool active, int closeButtonState,
                             int* xExtent) {
  if (Classic()) return AuiDefaultTabArt::GetTabSize(dc, wnd, caption, bitmap, active, closeButtonState, xExtent);
  wxSize s = GetTextSize(dc, caption, &measuringFont_);
  int w = s.x;
  if (!Has(closeButtonState, wxAUI_BUTTON_STATE_HIDDEN)) w += GetCloseButtonSize(dc) + 3;
  if (flags_ & wxAUI_NB_TAB_FIXED_WIDTH)
    w = themedFixedWidth_;
  else
    w += 16;
  // GetCloseButtonSize may have switched to the normal font, so the DC is put back into the
  // measuring font.
  dc.SetFont(measuringFont_);
  if (xExtent) *xExtent = w;
  return wxSize(w, s.y + 8);
}

int korTabArt::GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages,
                                  const wxSize& requiredBmpSize) {
  if (Classic()) return AuiDefaultTabArt::GetBestTabCtrlSize(wnd, pages, requiredBmpSize);
  wxClientDC dc(wnd);
  dc.SetFont(measuringFont_);
  wxBitmapBundle forced;
  // wxDefaultSize, or a size with a zero or negative side, leaves the bundle empty, so no bitmap
  // size is forced.
  if (requiredBmpSize.x != -1 && requiredBmpSize.y != -1 && requiredBmpSize.x > 0 && requiredBmpSize.y > 0)
    forced = wxBitmap(requiredBmpSize);
  return TallestSampleTab(dc, wnd, pages, forced);
}

void korTabArt::DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect,
                        int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent,
                        int* forcedWidth) {
  if (Classic())
    return AuiDefaultTabArt::DrawTab(dc, wnd, page, inRect, closeButtonState, outTabRect, outButtonRect,
                                     xExtent, forcedWidth);
  int extent = 0;
  const wxSize size = GetTabSize(dc, wnd, page.caption, page.bitmap, page.active, closeButtonState, &extent);
  int w = size.x;
  const int h = size.y;
  if (forcedWidth) {
    // The extent moves by the same amount as the width: a natural 94 forced to 120 adds 26 to
    // both.
    extent += *forcedWidth - w;
    w = *forcedWidth;
  }
  if (xExtent) *xExtent = extent;
  // Clips to one pixel short of inRect's right edge when the tab would reach it: in a rectangle
  // 100 wide, a tab of 94 keeps its width and one of 120 is cut to 99. An empty inRect would give
  // -1, hence the clamp to 0.
  const int clipW = inRect.x + w <= inRect.x + inRect.width - 1 ? w : inRect.width - 1;
  dc.SetClippingRegion(wxRect(inRect.x, inRect.y, std::max(clipW, 0), h));
  const wxRect t(inRect.x, inRect.y, w, h);
  // The full width is reported even when the painting is clipped.
  if (outTabRect) *outTabRect = t;
  const Gradient& fill = page.active ? property_.activeBackground : property_.background;
  dc.GradientFillLinear(t, wxCol(fill.start), wxCol(fill.finish), wxNORTH);

  dc.SetFont(measuringFont_);
  // Halving and doubling rounds down to an even padding: an "X" 9 wide gives 8.
  const int pad = (dc.GetTextExtent("X").x / 2) * 2;
  if (!page.active) {
    dc.SetPen(wxPen(wxCol(property_.borderAccent), 1));
    const wxPoint outline[] = {{t.x + t.width - 1, t.y + t.height - 1},
                               {t.x + t.width - 1, t.y},
                               {t.x, t.y},
                               {t.x, t.y + t.height - 1},
                               {t.x + t.width - 1, t.y + t.height - 1}};
    dc.DrawLines(5, outline);
  }
  // Where the caption must end; a drawn close mark moves this to its own left edge, so the mark
  // has to be placed before the text.
  int limit = t.x + t.width - pad - 1;
  // When the mark is not drawn, *outButtonRect is reset to an empty rectangle, so the caller does
  // not keep the place of an earlier one.
  if (!Has(closeButtonState, wxAUI_BUTTON_STATE_DISABLED) && !Has(closeButtonState, wxAUI_BUTTON_STATE_HIDDEN)) {
    const int cs = GetCloseButtonSize(dc);
    // For a tab at 0,0 of 94 by 23 and a mark of 15, x is 94 - 15 - 1 - 3 = 75 and the centre y is
    // 22 / 2 + 1 = 12.
    const wxRect r = DrawCloseButton(dc, t.x + t.width - cs - 1 - cs / 4, (2 * t.y + t.height - 1) / 2 + 1, cs,
                                     closeButtonState == wxAUI_BUTTON_STATE_PRESSED,
                                     closeButtonState == wxAUI_BUTTON_STATE_HOVER);
    if (outButtonRect) *outButtonRect = r;
    limit = r.x;
  } else if (outButtonRect) {
    *outButtonRect = wxRect();
  }
  dc.SetTextBackground(wxColour(0, 0, 0, 0));
  dc.SetTextForeground(wxCol(page.active ? property_.activeText : property_.text));
  const wxFont& font = page.active ? selectedFont_ : normalFont_;
  // Only the height is used, to centre the line; the room for the text comes from limit.
  const wxSize ts = GetTextSize(dc, page.caption, &font);
  const int tx = t.x + pad;
  // Ellipsize measures with the DC's current font, so the caption's own font has to be set before
  // it.
  dc.SetFont(font);
  const wxString shown = wxControl::Ellipsize(page.caption, dc, wxELLIPSIZE_END, std::max(limit - tx, 0));
  dc.DrawText(shown, tx, (2 * t.y + t.height - 1) / 2 - ts.y / 2 + 1);
  // Without this the next tab drawn on the same DC would be clipped to this one's area.
  dc.DestroyClippingRegion();
}

wxRect korTabArt::DrawCloseButton(wxDC& dc, int x, int y, int size, bool pressed, bool hover) {
  const int r = size / 2;
  bool disc = false;
  // Pressed wins over hover here, while PrepareStripButton lets hover win.
  if (hover && !pressed) {
    dc.SetBrush(wxBrush(wxCol(property_.closeMarkHover)));
    disc = true;
  } else if (pressed) {
    dc.SetBrush(wxBrush(wxCol(property_.closeMarkPressed)));
    disc = true;
  }
  if (disc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawEllipse(x, y - r, 2 * r, 2 * r);
  }
  dc.SetPen(wxPen(wxCol(property_.closeMark), 1));
  // For size 15 the disc is 14 across and the cross reaches 3 pixels to each side of its centre.
  const int q = size / 4;
  const int cx = x + r;
  dc.DrawLine(cx - q, y - q, cx + q, y + q);
  dc.DrawLine(cx - q, y + q, cx + q, y - q);
  return wxRect(x, y - r, size, size);
}

// Leaves its pen and brush on the DC for the polygon drawn next, so nothing may change them in
// between. The transparent brush turns a disabled button's triangle into a bare outline.
void korTabArt::PrepareStripButton(wxDC& dc, int x, int y, int size, int height, bool pressed, bool hover,
                                   bool disabled) {
  if (!disabled && (hover || pressed)) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxCol(hover ? property_.stripButtonHover : property_.stripButtonPressed)));
    dc.DrawRectangle(x + size / 6, y - size / 2, size - size / 3, height);
  }
  dc.SetPen(wxPen(wxCol(property_.stripButtons), 1));
  if (disabled)
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
  else
    dc.SetBrush(wxBrush(wxCol(property_.stripButtons)));
}

// For size 24 the left arrow has its tip at x + 8 and its base at x + 14, reaching 6 above and
// below y; the right arrow mirrors it between the same columns.
wxRect korTabArt::DrawButtonLeftRight(bool left, wxDC& dc, int x, int y, int size, bool pressed,
                                      bool hover, bool disabled) {
  PrepareStripButton(dc, x, y, size, size, pressed, hover, disabled);
  const int t = size / 4;
  const int ox = x + size / 3;
  if (left) {
    const wxPoint pts[] = {{ox + t, y + t}, {ox, y}, {ox + t, y - t}};
    dc.DrawPolygon(3, pts, 0, 0, wxODDEVEN_RULE);
  } else {
    const wxPoint pts[] = {{ox, y + t}, {ox + t, y}, {ox, y - t}};
    dc.DrawPolygon(3, pts, 0, 0, wxODDEVEN_RULE);
  }
  return wxRect(x, y - size / 2, size, size);
}

wxRect korTabArt::DrawButtonWindowList(wxDC& dc, int x, int y, int size, bool pressed, bool hover,
                                       bool disabled) {
  PrepareStripButton(dc, x, y, size, 7 * size / 8, pressed, hover, disabled);
  // The points are relative to the offset given to DrawPolygon: size 16 puts the top edge from x +
  // 4 to x + 12 at y - 2 and the tip at x + 8, y + 2.
  const wxPoint pts[] = {{0, 0}, {size / 2, 0}, {size / 4, size / 4}};
  dc.DrawPolygon(3, pts, x + size / 4, y - size / 6, wxODDEVEN_RULE);
  return wxRect(x, y - size / 2, size, size);
}

// *outRect is written only when a button was drawn; each early return leaves it as the caller set
// it.
void korTabArt::DrawButton(wxDC& dc, wxWindow* wnd, const wxRect& inRect, int bitmapId, int buttonState,
                           int orientation, wxRect* outRect) {
  if (Classic()) return AuiDefaultTabArt::DrawButton(dc, wnd, inRect, bitmapId, buttonState, orientation, outRect);
  if (bitmapId < wxAUI_BUTTON_CLOSE || bitmapId > wxAUI_BUTTON_RIGHT) return;
  // Before the strip has a row height the buttons centre on the whole strip.
  const int row = rowHeight_ > 0 ? rowHeight_ : std::max(tabCtrlHeight_, 0);
  const int yc = inRect.y + row / 2 - 1;
  const bool pressed = Has(buttonState, wxAUI_BUTTON_STATE_PRESSED);
  const bool hover = Has(buttonState, wxAUI_BUTTON_STATE_HOVER);
  const bool disabled = Has(buttonState, wxAUI_BUTTON_STATE_DISABLED);
  wxRect r;
  switch (bitmapId) {
    case wxAUI_BUTTON_CLOSE: {
      if (disabled) return;
      const int size = GetCloseButtonSize(dc);
      r = DrawCloseButton(dc, GetButtonPositionLeft(inRect, orientation, size), yc, size, pressed, hover);
      break;
    }
    case wxAUI_BUTTON_WINDOWLIST: {
      const int size = GetWindowListButtonSize(dc);
      r = DrawButtonWindowList(dc, GetButtonPositionLeft(inRect, orientation, size), yc, size, pressed, hover,
                               disabled);
      break;
    }
    case wxAUI_BUTTON_LEFT:
    case wxAUI_BUTTON_RIGHT: {
      const int size = GetLeftRightButtonSize(dc);
      r = DrawButtonLeftRight(bitmapId == wxAUI_BUTTON_LEFT, dc, GetButtonPositionLeft(inRect, orientation, size),
                              yc, size, pressed, hover, disabled);
      break;
    }
    default:
      return;  // maximise, minimise, pin, options: nothing in a tab strip
  }
  if (outRect) *outRect = r;
}

// Returns the index of the chosen page, or -1 when the menu is dismissed. Page i has the command
// 1000 + i, so 1002 means index 2, and the capture's initial 0 falls below that range.
int korTabArt::ShowDropDown(wxWindow* wnd, const wxAuiNotebookPageArray& items, int activeIdx) {
  if (Classic()) return AuiDefaultTabArt::ShowDropDown(wnd, items, activeIdx);
  wxMenu menu;
  for (size_t i = 0; i < items.GetCount(); ++i) {
    const wxAuiNotebookPage& page = items.Item(i);
    // wxWidgets accepts an empty label only for stock ids, so a page without a caption is listed
    // as a space.
    auto* item = new wxMenuItem(&menu, 1000 + static_cast<int>(i), page.caption.empty() ? wxString(" ") : page.caption);
    if (page.bitmap.IsOk()) item->SetBitmap(page.bitmap);
    menu.Append(item);
  }
  const wxPoint mouse = wnd->ScreenToClient(wxGetMousePosition());
  const wxPoint at(mouse.x, wnd->GetClientAreaOrigin().y + wnd->GetClientSize().y);
  auto* capture = new wxAuiCommandCapture;
  wnd->PushEventHandler(capture);
  wnd->PopupMenu(&menu, at);
  // Read before the handler is popped, because PopEventHandler(true) deletes the capture.
  const int command = capture->GetCommandId();
  wnd->PopEventHandler(true);
  return command >= 1000 ? command - 1000 : -1;
}

// Menu commands stop here, so the window's own handlers never see the ids from 1000 up; other
// events go on down the handler chain.
bool wxAuiCommandCapture::ProcessEvent(wxEvent& evt) {
  if (evt.GetEventType() == wxEVT_MENU) {
    lastId_ = evt.GetId();
    return true;
  }
  if (GetNextHandler()) return GetNextHandler()->ProcessEvent(evt);
  return false;
}

}  // namespace korThemes
