// The themed art of docking toolbars: gradient background, tool faces for hover, pressed and
// checked tools, gripper dots, separators and the overflow arrow in theme colours. With the
// classic theme current everything but the overflow button is the toolkit's default art.
#pragma once
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>

#include <vector>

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
  // The default art's size of a tool. A toolbar showing labels asks it for every tool at each
  // of its layouts (two a realize), and each answer measures the label and a line's height in
  // the art's font (some 80,000 instructions a tool); the answers for the toolbar's own window
  // are kept while nothing they are made of changes.
  wxSize GetToolSize(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item) override;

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

  // What a kept tool size was made of: the art's settings, the window's scale and the desktop's
  // text resolution and font options, then per tool its label, kind, drop-down arrow, least size
  // and the sizes of its picture.
  struct SizeSettings {
    wxWindow* window = nullptr;
    unsigned int flags = 0;
    int textOrientation = 0;
    wxFont font;
    int elements[4] = {};
    double dpiScale = 0;
    double contentScale = 0;
    double textResolution = 0;
    unsigned long fontOptions = 0;
  };
  struct KeptToolSize {
    wxString label;
    int kind;
    bool dropDown;
    bool hasBitmap;
    wxSize bitmap;
    wxSize bitmapDefault;
    wxSize minSize;
    wxSize size;
  };
  SizeSettings SizeSettingsNow(wxWindow* wnd) const;
  SizeSettings keptSettings_;
  std::vector<KeptToolSize> keptSizes_;
};

}  // namespace korThemes
