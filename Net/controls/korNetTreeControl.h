// The remote tree in the theme's colours and font: the dockable panes' background, text and
// font, the theme's colours for the selected node with and without the focus, and the theme's
// scroll bars.
#pragma once

#include "NetTreeControl.h"
#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korNetTreeControl : public NetTreeControl, public ThemableControl {
 public:
  korNetTreeControl();
  korNetTreeControl(int controlId, kor::NetManager* manager, wxWindow* parent, int id, const wxPoint& pos,
                    const wxSize& size, long style);

  bool Create(int controlId, kor::NetManager* manager, wxWindow* parent, int id, const wxPoint& pos,
              const wxSize& size, long style);

  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void ApplyThemeLocal();

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyTreeCtrl property_;

  wxDECLARE_DYNAMIC_CLASS(korNetTreeControl);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
