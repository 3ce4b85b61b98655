// The themed grid (cells, lines, column labels, scroll bars and font from the theme), the
// attribute provider and column-label renderer it draws its labels through, and the themed
// HTML list box.
#pragma once
#include <wx/grid.h>
#include <wx/htmllbox.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korGrid : public wxGrid, public ThemableControl {
 public:
  korGrid();
  korGrid(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
          const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS);

  // Colours, fonts, row and label heights (unless fixedSizes_) and scroll bars; the grid
  // shows the toolkit's colours until the first call.
  void ApplyTheme() override;
  ThemeProperty* GetThemeProperty() override { return &property_; }
  const ThemePropertyGrid& GetProperty() const { return property_; }

  wxPen GetDefaultGridLinePen() override;
  void DrawColLabels(wxDC& dc, const wxArrayInt& cols) override;

  // The owner sizes rows and labels itself.
  bool fixedSizes_ = false;

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyGrid property_;

  wxDECLARE_DYNAMIC_CLASS(korGrid);
  wxDECLARE_EVENT_TABLE();
};

// Column labels of a korGrid: header gradient framed in the border colour, text in the header
// text colour. Draws nothing for other grids.
class korGridColumnHeaderRenderer : public wxGridColumnHeaderRenderer {
 public:
  void DrawBorder(const wxGrid& grid, wxDC& dc, wxRect& rect) const override;
  void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect, int horizAlign,
                 int vertAlign, int textOrientation) const override;
};

// Hands every column of every grid the one shared renderer above.
class korGridCellArtProvider : public wxGridCellAttrProvider {
 public:
  const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int col) override;
};

// An HTML list whose background, font and scroll bars follow the theme; subclasses give the
// items.
class korHtmlListBox : public wxHtmlListBox, public ThemableControl {
 public:
  korHtmlListBox();
  korHtmlListBox(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0);

  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void ApplyThemeLocal();

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyHtmlListBox property_;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
