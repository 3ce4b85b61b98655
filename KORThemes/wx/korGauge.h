// A gauge that takes part in theme switches but keeps the platform's look.
#pragma once
#include <wx/gauge.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korGauge : public wxGauge, public ThemableControl {
 public:
  korGauge();
  korGauge(int context, wxWindow* parent, wxWindowID id, int range, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxGA_HORIZONTAL);

  void ApplyTheme() override {}
  void ApplyThemeLocal() {}
  ThemeProperty* GetThemeProperty() override { return &property_; }

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyGauge property_;

  wxDECLARE_DYNAMIC_CLASS(korGauge);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
