// A bitmap button painted by the theme: the button face in its normal state, the bitmap
// centred (shifted by an offset) and the border over it.
#pragma once
#include <wx/bmpbuttn.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korBitmapButton : public wxBitmapButton, public ThemableControl {
 public:
  korBitmapButton();
  korBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0);
  korBitmapButton(int context, wxWindow* parent, wxWindowID id, const wxPoint& offset, const wxBitmap& bitmap,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
  korBitmapButton(wxWindow* parent, wxWindowID id, const wxPoint& offset, const wxBitmap& bitmap,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

  void ApplyTheme() override { Refresh(false, nullptr); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void CommonPaint(wxDC& dc);

  // Where the bitmap goes inside the paint rectangle (integer halves of the rectangle's
  // extent minus half the bitmap, plus the offset).
  static wxPoint BitmapPosition(const wxRect& rect, double logicalWidth, double logicalHeight, const wxPoint& offset);

  wxPoint bitmapOffset;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyButton property_;

  wxDECLARE_DYNAMIC_CLASS(korBitmapButton);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
