// A static text in the theme's text colour; disabled, the colour fades towards the
// background behind it.
#pragma once
#include <wx/stattext.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

// Joins the toolkit's static text with a property holding its colour; theme switches arrive
// through ApplyTheme, and the constructors with a parent apply the colour at once.
class korStaticText : public wxStaticText, public ThemableControl {
 public:
  korStaticText();
  korStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);
  korStaticText(int context, wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void ApplyThemeLocal();
  // Also recolours the text, since the colour depends on the enabled state, and returns the
  // toolkit's own result.
  bool Enable(bool enable = true) override;

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyStaticText property_;

  wxDECLARE_DYNAMIC_CLASS(korStaticText);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
