// The themed toolbar art.
#include "korToolBarArt.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"

namespace korThemes {

namespace {
// Paints AUI toolbars in the theme's colours and keeps measured tool sizes so that equal labels
// need not be laid out again. GetToolSize compares the present settings from SizeSettingsNow with
// those the kept sizes were measured under, and starts a new list when one differs. Apart from
// DrawOverflowButton, the drawing overrides hand over to wxAuiDefaultToolBarArt under the classic
// theme. DrawButton and DrawDropDownButton get their positions from Layout, then paint face,
// bitmap and label in that order.
int Half(int n) { return n / 2; }
}  // namespace

korToolBarArt::korToolBarArt() : ThemableControl(0), property_(0) {
  SetFont(*wxSMALL_FONT);
}

bool korToolBarArt::Classic() { return ThemeLibrary::IsCurrentClassicTheme(); }

// The new art starts with the small font and no kept sizes; flags and text orientation are not
// carried over and have to be set on it.
wxAuiToolBarArt* korToolBarArt::Clone() { return new korToolBarArt; }

// A font set from outside gives way to the small font here. If that changes m_font, the next
// cached GetToolSize notices and drops its sizes.
void korToolBarArt::ApplyTheme() { SetFont(*wxSMALL_FONT); }

// Collects what a measured size depends on besides the tool itself. A new influence has to be
// added both here and to the comparison in GetToolSize, or outdated sizes would be returned. wnd
// must not be null, which GetToolSize checks first.
korToolBarArt::SizeSettings korToolBarArt::SizeSettingsNow(wxWindow* wnd) const {
  SizeSettings now;
  now.window = wnd;
  now.flags = m_flags;
  now.textOrientation = m_textOrientation;
  now.font = m_font;
  now.elements[0] = m_separatorSize;
  now.elements[1] = m_gripperSize;
  now.elements[2] = m_overflowSize;
  now.elements[3] = m_dropdownSize;
  now.dpiScale = wnd->GetDPIScaleFactor();
  now.contentScale = wnd->GetContentScaleFactor();
  // Text is laid out at the desktop's text resolution and with its font options, which the
  // user can change while the program runs (text scaling, hinting) with the font kept.
  if (GdkScreen* screen = gdk_screen_get_default()) {
    now.textResolution = gdk_screen_get_resolution(screen);
    const cairo_font_options_t* options = gdk_screen_get_font_options(screen);
    // Kept as a hash because the options belong to the screen; 0 means that none are set.
    now.fontOptions = options ? cairo_font_options_hash(options) : 0;
  }
  return now;
}

wxSize korToolBarArt::GetToolSize(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item) {
  // Only the measuring of labels is worth keeping, and only on the window's own DC (another
  // kind of DC may lay text out differently).
  if (!wnd || !(m_flags & wxAUI_TB_TEXT) || !wxDynamicCast(&dc, wxClientDC) || dc.GetWindow() != wnd)
    return wxAuiDefaultToolBarArt::GetToolSize(dc, wnd, item);
  const SizeSettings now = SizeSettingsNow(wnd);
  const SizeSettings& was = keptSettings_;
  if (now.window != was.window || now.flags != was.flags || now.textOrientation != was.textOrientation ||
      !(now.font == was.font) || !std::equal(now.elements, now.elements + 4, was.elements) ||
      now.dpiScale != was.dpiScale || now.contentScale != was.contentScale ||
      now.textResolution != was.textResolution || now.fontOptions != was.fontOptions) {
    // The kept sizes hold only for keptSettings_, so the two must change together.
    keptSizes_.clear();
    keptSettings_ = now;
  }
  const wxBitmapBundle& bundle = item.GetBitmapBundle();
  const bool hasBitmap = bundle.IsOk();
  const wxSize bitmap = hasBitmap ? bundle.GetPreferredLogicalSizeFor(wnd) : wxSize();
  const wxSize bitmapDefault = hasBitmap ? bundle.GetDefaultSize() : wxSize();
  // Tools that agree in all these values share one entry, so two buttons with the same label, kind
  // and bitmap sizes are measured once. Whatever else comes to affect a tool's size must join this
  // test and the entry stored below.
  for (const KeptToolSize& kept : keptSizes_) {
    if (kept.kind == item.GetKind() && kept.dropDown == item.HasDropDown() && kept.hasBitmap == hasBitmap &&
        kept.bitmap == bitmap && kept.bitmapDefault == bitmapDefault && kept.minSize == item.GetMinSize() &&
        kept.label == item.GetLabel()) {
      // The DC is left in the art's font, as the measuring leaves it.
      dc.SetFont(m_font);
      return kept.size;
    }
  }
  const wxSize size = wxAuiDefaultToolBarArt::GetToolSize(dc, wnd, item);
  keptSizes_.push_back({item.GetLabel(), item.GetKind(), item.HasDropDown(), hasBitmap, bitmap, bitmapDefault,
                        item.GetMinSize(), size});
  return size;
}

void korToolBarArt::DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) {
  if (Classic()) return wxAuiDefaultToolBarArt::DrawBackground(dc, wnd, rect);
  // wxNORTH makes the gradient run upwards, from start at the bottom to finish at the top.
  dc.GradientFillLinear(rect, wxCol(property_.background.start), wxCol(property_.background.finish), wxNORTH);
}

void korToolBarArt::DrawPlainBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) {
  if (Classic()) return wxAuiDefaultToolBarArt::DrawPlainBackground(dc, wnd, rect);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxCol(property_.background.Average())));
  dc.DrawRectangle(rect);
}

void korToolBarArt::DrawLabel(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) {
  if (Classic()) return wxAuiDefaultToolBarArt::DrawLabel(dc, wnd, item, rect);
  dc.SetFont(m_font);
  dc.SetTextForeground(wxCol(property_.text));
  wxCoord tw = 0, th = 0;
  // The height comes from a fixed sample with tall and hanging letters rather than from the label,
  // so that all labels sit on the same line whatever letters they contain.
  dc.GetTextExtent("ABCDHgj", &tw, &th);
  dc.DrawText(item.GetLabel(), rect.x, rect.y + Half(rect.height) - Half(th));
}

// Works out where the bitmap and the text go, without painting. Only text to the right and text
// below are placed; another orientation leaves both points at 0,0. buttonWidth is the part the
// bitmap is centred in, which is narrower than rect for a drop-down tool.
void korToolBarArt::Layout(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect,
                           int buttonWidth, wxPoint* bitmapAt, wxPoint* textAt) const {
  int textWidth = 0, textHeight = 0;
  if (m_flags & wxAUI_TB_TEXT) {
    dc.SetFont(m_font);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent("ABCDHgj", &w, &h);
    textHeight = h;
    dc.GetTextExtent(item.GetLabel(), &w, &h);
    textWidth = w;
  }
  const wxBitmap bmp = item.GetBitmapFor(wnd);
  // Turns bitmap pixels into logical units: a bitmap 48 wide with scale factor 2 counts as 24.
  const double scale = bmp.IsOk() ? bmp.GetScaleFactor() : 1.0;
  const double w = bmp.IsOk() ? bmp.GetWidth() / scale : 0.0;
  const double h = bmp.IsOk() ? bmp.GetHeight() / scale : 0.0;
  *bitmapAt = wxPoint();
  *textAt = wxPoint();
  // For a rect at 10,0 and 24 high with a 16 by 16 bitmap, text on the right puts the bitmap at
  // 13,4 and the text at x 32, 3 pixels after it. With text below, the bitmap is centred in the
  // height the text leaves free: 40 high with text of 15 gives 12 - 8 = 4, and the text starts at
  // 24.
  if (m_textOrientation == wxAUI_TBTOOL_TEXT_RIGHT) {
    *bitmapAt = wxPoint(rect.x + 3, static_cast<int>(rect.y + Half(rect.height) - 0.5 * h));
    *textAt = wxPoint(static_cast<int>(rect.x + 6 + w), rect.y + Half(rect.height) - Half(textHeight));
  } else if (m_textOrientation == wxAUI_TBTOOL_TEXT_BOTTOM) {
    *bitmapAt = wxPoint(static_cast<int>(rect.x + Half(buttonWidth) - 0.5 * w),
                        static_cast<int>(rect.y + Half(rect.height - textHeight) - 0.5 * h));
    *textAt = wxPoint(rect.x + Half(rect.width) - Half(textWidth) + 1, rect.y + rect.height - 1 - textHeight);
  }
}

void korToolBarArt::DrawItemLabel(wxDC& dc, const wxAuiToolBarItem& item, const wxPoint& at) const {
  const bool disabled = (item.GetState() & wxAUI_BUTTON_STATE_DISABLED) != 0;
  dc.SetTextForeground(wxCol(disabled ? property_.textDisabled : property_.text));
  // Uses the same font and the same flag as Layout, since the position was worked out from them.
  if ((m_flags & wxAUI_TB_TEXT) && !item.GetLabel().empty()) {
    dc.SetFont(m_font);
    dc.DrawText(item.GetLabel(), at);
  }
}

void korToolBarArt::DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) {
  if (Classic()) return wxAuiDefaultToolBarArt::DrawButton(dc, wnd, item, rect);
  wxPoint bmpAt, textAt;
  Layout(dc, wnd, item, rect, rect.width, &bmpAt, &textAt);
  const int state = item.GetState();
  // The first state that matches decides the face: disabled has none, pressed hides a checked
  // state, and hover or sticky comes before plain checked.
  if (state & wxAUI_BUTTON_STATE_DISABLED) {
    // no face
  } else if (state & wxAUI_BUTTON_STATE_PRESSED) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxCol(property_.buttonPressedBackground)));
    dc.DrawRectangle(rect);
  } else if ((state & wxAUI_BUTTON_STATE_HOVER) || item.IsSticky()) {
    if (state & wxAUI_BUTTON_STATE_CHECKED) {
      // A checked button under the mouse keeps its toggle colours, made lighter; 100 would leave
      // them unchanged.
      dc.SetPen(wxPen(wxCol(property_.buttonToggleBorder).ChangeLightness(110)));
      dc.SetBrush(wxBrush(wxCol(property_.buttonToggleBackground).ChangeLightness(110)));
    } else {
      dc.SetPen(wxPen(wxCol(property_.buttonHighlightBorder)));
      dc.SetBrush(wxBrush(wxCol(property_.buttonHighlightBackground)));
    }
    dc.DrawRectangle(rect);
  } else if (state & wxAUI_BUTTON_STATE_CHECKED) {
    dc.SetPen(wxPen(wxCol(property_.buttonToggleBorder)));
    dc.SetBrush(wxBrush(wxCol(property_.buttonToggleBackground)));
    dc.DrawRectangle(rect);
  }
  // Layout placed this by the normal bitmap's size, whichever of the two is drawn.
  const wxBitmap bmp =
      (state & wxAUI_BUTTON_STATE_DISABLED) ? item.GetDisabledBitmapFor(wnd) : item.GetBitmapFor(wnd);
  if (bmp.IsOk()) dc.DrawBitmap(bmp, bmpAt, true);
  DrawItemLabel(dc, item, textAt);
}

void korToolBarArt::DrawDropDownButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item,
                                       const wxRect& rect) {
  if (Classic()) return wxAuiDefaultToolBarArt::DrawDropDownButton(dc, wnd, item, rect);
  const wxRect button(rect.x, rect.y, rect.width - 10, rect.height);
  // Shares one column with the button part, so their borders fall on each other: in a rect 40 wide
  // the button covers 0 to 29 and the arrow 29 to 39.
  const wxRect arrow(rect.x + rect.width - 11, rect.y, 11, rect.height);
  wxPoint bmpAt, textAt;
  Layout(dc, wnd, item, rect, rect.width - 10, &bmpAt, &textAt);
  const int state = item.GetState();
  if (state & wxAUI_BUTTON_STATE_PRESSED) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxCol(property_.buttonPressedBackground)));
    dc.DrawRectangle(button);
    dc.SetBrush(wxBrush(wxCol(property_.buttonPressedBackground).ChangeLightness(130)));
    dc.DrawRectangle(arrow);
  } else if ((state & wxAUI_BUTTON_STATE_HOVER) || item.IsSticky() || (state & wxAUI_BUTTON_STATE_CHECKED)) {
    // Hover and sticky take the plain highlight fill, while a tool that is only checked gets a
    // lighter one, which tells them apart.
    const bool hover = (state & wxAUI_BUTTON_STATE_HOVER) || item.IsSticky();
    dc.SetPen(wxPen(wxCol(property_.buttonHighlightBorder)));
    const wxColour fill = wxCol(property_.buttonHighlightBackground);
    dc.SetBrush(wxBrush(hover ? fill : fill.ChangeLightness(120)));
    dc.DrawRectangle(button);
    dc.DrawRectangle(arrow);
  }
  const bool disabled = (state & wxAUI_BUTTON_STATE_DISABLED) != 0;
  const wxBitmap bmp = disabled ? item.GetDisabledBitmapFor(wnd) : item.GetBitmapFor(wnd);
  if (!item.GetBitmapFor(wnd).IsOk()) return;
  const wxBitmap arrowBmp = (disabled ? m_disabledButtonDropDownBmp : m_buttonDropDownBmp).GetBitmapFor(wnd);
  // The normal arrow sets the position even when the disabled one is drawn, so the arrow stays put
  // when the state changes. Its centre is at width - 6, which is 34 in a rect 40 wide and the
  // middle of the arrow part.
  const wxBitmap normalArrow = m_buttonDropDownBmp.GetBitmapFor(wnd);
  const double aw = normalArrow.IsOk() ? normalArrow.GetWidth() / normalArrow.GetScaleFactor() : 0;
  const double ah = normalArrow.IsOk() ? normalArrow.GetHeight() / normalArrow.GetScaleFactor() : 0;
  if (bmp.IsOk()) dc.DrawBitmap(bmp, bmpAt, true);
  if (arrowBmp.IsOk())
    dc.DrawBitmap(arrowBmp, static_cast<int>(rect.x + rect.width - 6 - 0.5 * aw),
                  static_cast<int>(rect.y + Half(rect.height) - 0.5 * ah), true);
  DrawItemLabel(dc, item, textAt);
}

void korToolBarArt::DrawControlLabel(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) {
  if (Classic()) return wxAuiDefaultToolBarArt::DrawControlLabel(dc, wnd, item, rect);
  if (!(m_flags & wxAUI_TB_TEXT) || m_textOrientation != wxAUI_TBTOOL_TEXT_BOTTOM) return;
  dc.SetFont(m_font);
  wxCoord w = 0, textHeight = 0, textWidth = 0;
  // The height comes from the sample and the width from the label; w only takes the values not
  // needed.
  dc.GetTextExtent("ABCDHgj", &w, &textHeight);
  dc.GetTextExtent(item.GetLabel(), &textWidth, &w);
  // A label too wide for its control is left out altogether instead of being cut or running into
  // its neighbours.
  if (textWidth > rect.width) return;
  dc.SetTextForeground(wxCol((item.GetState() & wxAUI_BUTTON_STATE_DISABLED) ? property_.textDisabled
                                                                              : property_.text));
  if (!item.GetLabel().empty())
    dc.DrawText(item.GetLabel(), rect.x + Half(rect.width) - Half(textWidth) + 1,
                rect.y + rect.height - 1 - textHeight);
}

void korToolBarArt::DrawSeparator(wxDC& dc, wxWindow* wnd, const wxRect& rect) {
  if (Classic()) return wxAuiDefaultToolBarArt::DrawSeparator(dc, wnd, rect);
  dc.SetPen(wxPen(wxCol(property_.separator)));
  // A vertical toolbar stacks its tools, so its separator is a horizontal line; a horizontal
  // toolbar gets an upright one.
  if (m_flags & wxAUI_TB_VERTICAL) {
    const int y = Half(2 * rect.y + rect.height - 1);
    dc.DrawLine(rect.x, y, rect.x + rect.width - 1, y);
  } else {
    const int x = Half(2 * rect.x + rect.width - 1);
    dc.DrawLine(x, rect.y, x, rect.y + rect.height - 1);
  }
}

void korToolBarArt::DrawGripper(wxDC& dc, wxWindow* wnd, const wxRect& rect) {
  if (Classic()) return wxAuiDefaultToolBarArt::DrawGripper(dc, wnd, rect);
  const wxPen main(wxCol(property_.gripper), 2);
  const wxPen shadow(wxCol(property_.gripperShadow), 1);
  // The shadow goes first, one pixel right and down, so that the thicker main dot lies over it.
  auto dot = [&](int x, int y) {
    dc.SetPen(shadow);
    dc.DrawPoint(x + 1, y + 1);
    dc.SetPen(main);
    dc.DrawPoint(x, y);
  };
  if (m_flags & wxAUI_TB_VERTICAL) {
    const int y = rect.y + 3;
    for (int x = rect.x + 2 + 4; x <= rect.x + rect.width - 6; x += 4) dot(x, y);
  } else {
    const int x = rect.x + 3;
    // A gripper 30 high gets dots at 7, 12, 17 and 22; below a height of 13 the loop draws none.
    // The vertical toolbar's loop steps by 4 instead.
    for (int y = rect.y + 2 + 5; y <= rect.y + rect.height - 6; y += 5) dot(x, y);
  }
}

void korToolBarArt::DrawOverflowButton(wxDC& dc, wxWindow*, const wxRect& rect, int state) {
  // Themed also under the classic theme.
  const Gradient& g = (state & (wxAUI_BUTTON_STATE_HOVER | wxAUI_BUTTON_STATE_PRESSED))
                          ? property_.customizeButtonHighlight
                          : property_.customizeButton;
  dc.GradientFillLinear(rect, wxCol(g.start), wxCol(g.finish), wxNORTH);
  dc.SetPen(wxPen(wxCol(property_.customizeButtonIcon)));
  dc.SetBrush(wxBrush(wxCol(property_.customizeButtonIcon)));
  // Scales the triangle to the shorter side. A rect of 12 by 24 at 0,0 gives s 108, a 2 and b 5,
  // so x0 is 3 and y0 is 9, with corners at 4,10 and 8,10 and the tip at 6,14. Taking off a, about
  // half of b, keeps the icon near the centre.
  const int s = 9 * std::min(rect.width, rect.height);
  const int a = s / 40;
  const int b = s / 20;
  const int x0 = Half(2 * rect.x + rect.width - 1) - a;
  const int y0 = Half(2 * rect.y + rect.height - 1) - a;
  const wxPoint pts[] = {{x0 + 1, y0 + 1}, {x0 + b, y0 + 1}, {Half(2 * x0 + b + 1), y0 + b}, {x0 + 1, y0 + 1}};
  dc.DrawPolygon(4, pts, 0, 0, wxODDEVEN_RULE);
}

}  // namespace korThemes
