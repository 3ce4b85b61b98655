// The themed grid and HTML list (see korGrid.h).
#include "korGrid.h"

#include <wx/dcclient.h>

#include "ThemeColorsWx.h"
#include "ThemeHooks.h"

namespace korThemes {

namespace {
// Carries theme colours and fonts into a grid and an HTML list. ApplyTheme sets what the toolkit
// paints by itself, while column labels are painted in two layers: DrawColLabels lays a gradient
// over the label window, then the toolkit draws each label through this shared renderer. The
// renderer holds no state and reads the colours from the grid it is given.
const korGridColumnHeaderRenderer columnHeaderRenderer;
}

wxIMPLEMENT_DYNAMIC_CLASS(korGrid, wxGrid);

wxBEGIN_EVENT_TABLE(korGrid, wxGrid)
  EVT_WINDOW_DESTROY(korGrid::OnWindowDestroy)
wxEND_EVENT_TABLE()

korGrid::korGrid() : ThemableControl(0), property_(0) {}

korGrid::korGrid(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxGrid(parent, id, pos, size, style, "grid"), ThemableControl(context), property_(context) {}

void korGrid::ApplyTheme() {
  SetDefaultCellTextColour(wxCol(property_.cellText));
  SetCellHighlightColour(wxCol(property_.gridLines));
  SetDefaultCellBackgroundColour(wxCol(property_.cellBackground));
  const wxFont font = GetWxFont(property_.font);
  SetDefaultCellFont(font);
  SetLabelFont(font);
  if (!fixedSizes_) {
    wxClientDC dc(this);
    dc.SetFont(font);
    const int height = dc.GetTextExtent("Xy").y;
    // The 5 extra pixels are padding: text 16 high gives rows and labels of 21. Passing false
    // leaves rows that were sized individually at their own height.
    SetDefaultRowSize(height + 5, false);
    SetColLabelSize(height + 5);
  }
  ThemeOwnScrollBars(this, property_.scrollBar, property_.cellBackground);
}

wxPen korGrid::GetDefaultGridLinePen() { return wxPen(wxCol(property_.gridLines), 1, wxPENSTYLE_SOLID); }

void korGrid::DrawColLabels(wxDC& dc, const wxArrayInt& cols) {
  wxWindow* labels = GetGridColLabelWindow() ? GetGridColLabelWindow() : static_cast<wxWindow*>(this);
  const Gradient& gradient = property_.header.background;
  // Filled before the base call, so the strip to the right of the last column has the header look
  // too and the labels land on top.
  dc.GradientFillLinear(wxRect(labels->GetClientAreaOrigin(), labels->GetClientSize()), wxCol(gradient.start),
                        wxCol(gradient.finish), wxNORTH);
  wxGrid::DrawColLabels(dc, cols);
}

void korGrid::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

void korGridColumnHeaderRenderer::DrawBorder(const wxGrid& grid, wxDC& dc, wxRect& rect) const {
  // The renderer is shared, so the colours must come from the grid being drawn. The rect is not
  // shrunk, which leaves DrawLabel the full cell.
  const auto* themed = dynamic_cast<const korGrid*>(&grid);
  if (!themed) return;
  const ThemePropertyGrid& p = themed->GetProperty();
  dc.GradientFillLinear(rect, wxCol(p.header.background.start), wxCol(p.header.background.finish), wxNORTH);
  dc.SetPen(wxPen(wxCol(p.gridLines), 1, wxPENSTYLE_SOLID));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(rect);
}

void korGridColumnHeaderRenderer::DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect,
                                            int horizAlign, int vertAlign, int textOrientation) const {
  const auto* themed = dynamic_cast<const korGrid*>(&grid);
  if (!themed) return;
  // DrawBorder has already filled the cell, and an opaque text background would cover its
  // gradient.
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(wxCol(themed->GetProperty().header.text));
  dc.SetFont(grid.GetLabelFont());
  grid.DrawTextRectangle(dc, value, rect, horizAlign, vertAlign, textOrientation);
}

// The caller gets a reference, so the renderer has to outlive the call; the file-level object
// does.
const wxGridColumnHeaderRenderer& korGridCellArtProvider::GetColumnHeaderRenderer(int) { return columnHeaderRenderer; }

wxBEGIN_EVENT_TABLE(korHtmlListBox, wxHtmlListBox)
  EVT_WINDOW_DESTROY(korHtmlListBox::OnWindowDestroy)
wxEND_EVENT_TABLE()

korHtmlListBox::korHtmlListBox() : ThemableControl(0), property_(0) {}

korHtmlListBox::korHtmlListBox(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               long style)
    : wxHtmlListBox(parent, id, pos, size, style, "htmlListBox"), ThemableControl(context), property_(context) {
  // The property is initialised by now, so the list is themed from its first paint, unlike
  // korGrid, which waits for ApplyTheme.
  ApplyThemeLocal();
}

void korHtmlListBox::ApplyThemeLocal() {
  SetBackgroundColour(wxCol(property_.background));
  SetFont(GetWxFont(property_.font));
  ThemeOwnScrollBars(this, property_.scrollBar, property_.background);
  Refresh(false);
}

void korHtmlListBox::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
