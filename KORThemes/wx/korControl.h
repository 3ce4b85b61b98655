// The themed custom-control base: a toolkit control whose background and scroll bars follow
// the theme for its theme context (1 for the editor's text and hex panes, 2 to 4 for the
// compare views, 0 for the application's chrome).
#pragma once
#include <wx/control.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korControl : public wxControl, public ThemableControl {
 public:
  korControl();
  korControl(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0);
  bool Create(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);

  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void ApplyThemeLocal();

  const ThemePropertyControl& GetProperty() const { return property_; }

 protected:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  void GTKHandleRealized() override;
  ThemePropertyControl property_;

 private:
  // The background colour is known to the window but not yet given to its widget, which has
  // not been realized: it is given when the widget is.
  bool backgroundPending_ = false;

  wxDECLARE_DYNAMIC_CLASS(korControl);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
