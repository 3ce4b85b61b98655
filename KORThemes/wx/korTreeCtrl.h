// A tree control in the dockable panes' colours and font, with the theme's colours for the
// selected item with and without the focus.
#pragma once
#include <wx/treectrl.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korTreeCtrl : public wxTreeCtrl, public ThemableControl {
 public:
  korTreeCtrl();
  korTreeCtrl(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE);

  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void ApplyThemeLocal();

  // Selected item: text and background with the focus, then without it.
  void SetThemeColors(const wxColour& highlightText, const wxColour& highlightBackground,
                      const wxColour& inactiveHighlightText, const wxColour& inactiveHighlightBackground);
  const wxColour& GetThemeHighlightText(bool focused) const { return focused ? highlightText_ : inactiveHighlightText_; }
  wxColour GetThemeHighlightBackground(bool focused) const;

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyTreeCtrl property_;
  wxColour highlightText_ = *wxWHITE;
  wxColour inactiveHighlightText_ = *wxWHITE;

  wxDECLARE_DYNAMIC_CLASS(korTreeCtrl);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
