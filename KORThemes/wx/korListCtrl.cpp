// The themed list (see korListCtrl.h).
#include "korListCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "SelectionColours.h"
#include "Theme.h"
#include "ThemeColorsWx.h"
#include "ThemeHooks.h"

namespace korThemes {

// Themes the toolkit's generic list and replaces its header painting. Both ways of making the
// window, the constructors with a parent and Create, end in Constructor, which finds the header
// child, binds the paint handlers and applies the theme. A header paint goes through OnPaintHeader
// to PaintHeader, which draws the columns itself in compare mode and otherwise leaves each one to
// PaintHeaderColumn. The scroll offset stored at each header paint is what the rows' handler
// compares against to keep the two aligned.
wxIMPLEMENT_DYNAMIC_CLASS(korListCtrl, wxListCtrl);

wxBEGIN_EVENT_TABLE(korListCtrl, wxListCtrl)
  EVT_WINDOW_DESTROY(korListCtrl::OnWindowDestroy)
wxEND_EVENT_TABLE()

korListCtrl::korListCtrl() : ThemableControl(0), property_(0) {}

korListCtrl::korListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : korListCtrl(0, parent, id, pos, size, style) {}

korListCtrl::korListCtrl(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style)
    : wxListCtrl(parent, id, pos, size, style, wxDefaultValidator, "listCtrl"),
      ThemableControl(context),
      property_(context) {
  Constructor();
}

bool korListCtrl::Create(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style) {
  // The default constructor left context 0 in place, so the context and its property are loaded
  // before Constructor applies them to the new window.
  SetThemeContext(context);
  property_.Load(context);
  const bool created = wxGenericListCtrl::Create(parent, id, pos, size, style, wxDefaultValidator, "listCtrl");
  if (created) Constructor();
  return created;
}

void korListCtrl::Constructor() {
  // The header window's class is private to the toolkit: find it among the children.
  header_ = nullptr;
  wxWindow* rows = nullptr;
  for (wxWindow* child : GetChildren()) {
    // Compared as plain addresses because the header's type is not available here. A list without
    // a header leaves header_ null, and then neither handler is bound.
    if (m_headerWin && static_cast<const void*>(child) == static_cast<const void*>(m_headerWin)) header_ = child;
    if (m_mainWin && static_cast<const void*>(child) == static_cast<const void*>(m_mainWin)) rows = child;
  }
  if (header_) {
    header_->Bind(wxEVT_PAINT, &korListCtrl::OnPaintHeader, this);
    // However the rows were scrolled sideways (bar, keys, wheel, a call), the header follows
    // at the rows' next repaint.
    if (rows)
      rows->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        // Refreshing only on a changed offset keeps ordinary row repaints from repainting the
        // header. Skip lets the toolkit's own handler still paint the rows.
        if (GetHeaderScrollOffset() != paintedOffset_) header_->Refresh(false);
        event.Skip();
      });
  }
  ApplyThemeLocal();
}

void korListCtrl::ApplyThemeLocal() {
  SetBackgroundColour(wxCol(property_.background));
  wxGenericListCtrl::SetTextColour(wxCol(property_.text));
  // The order matters: text then background for the active selection, then the same pair for the
  // inactive one.
  kor::SetSelectionColours(this, {wxCol(property_.itemHighlightText), wxCol(property_.itemHighlightBackground),
                                  wxCol(property_.itemHighlightInactiveText),
                                  wxCol(property_.itemHighlightInactiveBackground)});
  SetFont(GetWxFont(property_.font));
  ThemeOwnScrollBars(this, property_.scrollBar, property_.background);
  Refresh(false);
}

int korListCtrl::GetHeaderScrollOffset() const {
  int unit = 0, start = 0;
  GetScrollPixelsPerUnit(&unit, nullptr);
  GetViewStart(&start, nullptr);
  // The view start is counted in scroll units: 3 units of 10 pixels give 30.
  return unit * start;
}

void korListCtrl::OnPaintHeader(wxPaintEvent&) {
  // The event is not skipped, so the toolkit's header painting does not run over this one.
  wxPaintDC dc(header_);
  paintedOffset_ = GetHeaderScrollOffset();
  PaintHeader(dc, wxRect(header_->GetClientAreaOrigin(), header_->GetClientSize()));
}

void korListCtrl::PaintHeader(wxDC& dc, const wxRect& rect) {
  const ThemePropertyHeader& header = property_.header;
  // The compare program's older header: one gradient, a separator per column, labels drawn
  // straight on the window.
  const bool compareLook = Theme::mode == Theme::MODE_COMPARE;
  if (compareLook) dc.GradientFillLinear(rect, wxCol(header.background.start), wxCol(header.background.finish), wxNORTH);
  // Columns follow the rows when they are scrolled sideways.
  int x = rect.x - GetHeaderScrollOffset();
  for (int i = 0; i < GetColumnCount(); ++i) {
    const int width = GetColumnWidth(i);
    if (width > 0) {
      wxListItem item;
      item.SetMask(wxLIST_MASK_TEXT);
      if (GetColumn(i, item)) {
        const wxRect column(x, rect.y, width, rect.height);
        if (!compareLook) {
          PaintHeaderColumn(dc, column, item.GetText());
        } else {
          dc.SetPen(wxPen(wxCol(header.border), 1, wxPENSTYLE_SOLID));
          dc.DrawLine(x + width, rect.y, x + width, rect.y + rect.height);
          dc.SetFont(GetWxFont(property_.font));
          dc.SetTextForeground(wxCol(header.text));
          // Despite its name this is the full text height, which the line below halves to centre
          // the label.
          const int ascent = dc.GetTextExtent("Ay").y;
          wxDCClipper clip(dc, wxRect(x, rect.y, width - 2, rect.height));
          dc.DrawText(ChopText(dc, item.GetText(), width - dc.GetTextExtent("X").x), x + 5,
                      rect.y + (rect.height - 1) / 2 - ascent / 2);
        }
      }
    }
    x += width;
  }
  if (compareLook) return;
  const wxRect filler(wxPoint(x, rect.y), wxPoint(rect.x + rect.width - 1, rect.y + rect.height - 1));
  if (filler.width > 0 && filler.height > 0)
    dc.GradientFillLinear(filler, wxCol(header.background.start), wxCol(header.background.finish), wxNORTH);
}

void korListCtrl::PaintHeaderColumn(wxDC& dc, const wxRect& rect, const wxString& label) {
  // A bitmap cannot be made with an empty size.
  if (rect.width <= 0 || rect.height <= 0) return;
  const ThemePropertyHeader& header = property_.header;
  wxBitmap bitmap(rect.width, rect.height);
  {
    wxMemoryDC memory(bitmap);
    const wxFont font = GetWxFont(property_.font);
    memory.SetFont(font);
    memory.SetPen(wxPen(wxCol(header.border), 1, wxPENSTYLE_SOLID));
    memory.SetTextBackground(wxColour(0, 0, 0, 0));
    memory.SetTextForeground(wxCol(header.text));
    const int ascent = memory.GetTextExtent("Ay").y;
    const wxRect local(0, 0, rect.width, rect.height);
    memory.GradientFillLinear(local, wxCol(header.background.start), wxCol(header.background.finish), wxNORTH);
    memory.DrawLine(0, 0, 0, rect.height);
    memory.DrawLine(rect.width - 2, 0, rect.width - 2, rect.height);
    // One X of room is held back: at width 100 and an X of 8 the label gets 92, so from 5 it ends
    // by 97, just before the line at 98.
    const wxString shown = ChopText(memory, label, rect.width - memory.GetTextExtent("X").x);
    SetFont(font);
    memory.DrawText(shown, 5, (rect.height - 1) / 2 - ascent / 2);
  }
  // The memory DC is gone by now, which frees the bitmap for drawing; composing it first avoids
  // flicker.
  dc.DrawBitmap(bitmap, rect.x, rect.y, false);
}

void korListCtrl::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
