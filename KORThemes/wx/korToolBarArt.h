// The themed art of docking toolbars: gradient background, tool faces for hover, pressed and
// checked tools, gripper dots, separators and the overflow arrow in theme colours. With the
// classic theme current everything but the overflow button is the toolkit's default art.
#pragma once
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korToolBarArt : public wxAuiDefaultToolBarArt, public ThemableControl {
 public:
  korToolBarArt();

  wxAuiToolBarArt* Clone() override;
  void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  void DrawPlainBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  void DrawLabel(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) override;
  void DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) override;
  void DrawDropDownButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) override;
  void DrawControlLabel(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) override;
  void DrawSeparator(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  void DrawGripper(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  void DrawOverflowButton(wxDC& dc, wxWindow* wnd, const wxRect& rect, int state) override;

  // A theme change resets any font the toolbar gave the art.
  void ApplyTheme() override;
  ThemeProperty* GetThemeProperty() override { return &property_; }

 private:
  static bool Classic();
  // Bitmap and label positions of a tool (the label only with the text flag).
  void Layout(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect, int buttonWidth,
              wxPoint* bitmapAt, wxPoint* textAt) const;
  void DrawItemLabel(wxDC& dc, const wxAuiToolBarItem& item, const wxPoint& at) const;
  ThemePropertyToolBarArt property_;
};

}  // namespace korThemes
