// The themed list: background, text, selected rows, scroll bars and font from the theme, and
// a column header it paints itself (header gradient, text and border colours).
#pragma once
#include <wx/listctrl.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korListCtrl : public wxListCtrl, public ThemableControl {
 public:
  korListCtrl();
  korListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);
  korListCtrl(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);
  bool Create(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void ApplyThemeLocal();

  // The columns from the rows' horizontal scroll position on, then the gradient up to the
  // right edge.
  void PaintHeader(wxDC& dc, const wxRect& rect);
  // One column composed off-screen: gradient, border lines at its first and second-to-last
  // pixel columns, the label (shortened with "...") 5 pixels in.
  void PaintHeaderColumn(wxDC& dc, const wxRect& rect, const wxString& label);
  // How far the rows are scrolled sideways, in pixels.
  int GetHeaderScrollOffset() const;
  wxWindow* GetHeaderWindow() const { return header_; }

 private:
  void Constructor();
  void OnPaintHeader(wxPaintEvent& event);
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyListCtrl property_;
  wxWindow* header_ = nullptr;
  int paintedOffset_ = 0;  // the scroll offset the header was last painted with

  wxDECLARE_DYNAMIC_CLASS(korListCtrl);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
