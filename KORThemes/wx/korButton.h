// Themed push and toggle buttons, painted whole (gradient face, one-pixel border, centred
// label in colours by state), and the static box whose label takes the theme's colour. The
// painting routines are static so that other buttons share them.
#pragma once
#include <wx/anybutton.h>
#include <wx/button.h>
#include <wx/dc.h>
#include <wx/statbox.h>
#include <wx/tglbtn.h>

#include "Color.h"
#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

// Flags of a button's drawing state: 0 normal, 1 pressed (or switched on), 2 disabled.
enum ButtonRenderState { BUTTON_NORMAL = 0, BUTTON_PRESSED = 1, BUTTON_DISABLED = 2 };
// Which parts DrawBackground paints.
enum { BUTTON_PART_FILL = 1, BUTTON_PART_BORDER = 2 };

class korButton : public wxButton, public ThemableControl {
 public:
  korButton();
  korButton(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
  korButton(int context, wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

  void ApplyTheme() override { Refresh(false); }
  ThemeProperty* GetThemeProperty() override { return &property_; }

  // x = -ox, y = -oy, width = w + 2·ox, height = h + 3·oy for the client origin (ox, oy) and
  // client size (w, h).
  static wxRect GetButtonPaintRect(wxAnyButton* button);
  // The face (gradient, start at the bottom) and the border for the state; a disabled face
  // is blended towards the parent's background. The compare program's buttons blend towards
  // the dockable-window background instead and end all four border lines on the rectangle's
  // last pixel.
  static void DrawBackground(const Color& parentBackground, const ThemePropertyButton& property, wxDC& dc,
                             const wxRect& rect, int state, int parts);
  // The label centred on one line, in the colour for the state (pressed before disabled).
  static void DrawText(const Color& parentBackground, const ThemePropertyButton& property, wxDC& dc,
                       const wxString& label, const wxRect& rect, int state);

  void CommonPaint(wxDC& dc);
  // 2 disabled, 1 held down, else 0.
  int GetRenderState();

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyButton property_;

  wxDECLARE_DYNAMIC_CLASS(korButton);
  wxDECLARE_EVENT_TABLE();
};

class korToggleButton : public wxToggleButton, public ThemableControl {
 public:
  korToggleButton();
  korToggleButton(int context, wxWindow* parent, wxWindowID id, const wxString& label,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

  void ApplyTheme() override { Refresh(false); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  // Switched on draws as pressed, also while disabled.
  void CommonPaint(wxDC& dc);
  // 1 held down, else 0; never the disabled state.
  int GetRenderState();

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyButton property_;

  wxDECLARE_DYNAMIC_CLASS(korToggleButton);
  wxDECLARE_EVENT_TABLE();
};

// The native frame, with the label in the theme's colour (blended when disabled).
class korStaticBox : public wxStaticBox, public ThemableControl {
 public:
  korStaticBox();
  korStaticBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0);
  korStaticBox(int context, wxWindow* parent, wxWindowID id, const wxString& label,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void ApplyThemeLocal();
  bool Enable(bool enable = true) override;

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyStaticBox property_;

  wxDECLARE_DYNAMIC_CLASS(korStaticBox);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
