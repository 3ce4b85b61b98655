// The transfer queue and its rows in the theme's colours and fonts: the dockable panes'
// background and font, and the theme's scroll bars for the queue.
#pragma once

#include "NetQueueControl.h"
#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korNetQueueControl : public NetQueueControl, public ThemableControl {
 public:
  korNetQueueControl();
  korNetQueueControl(int controlId, kor::ControlsObjectFactory* factory, kor::NetManager* manager, wxWindow* parent,
                     int id, const wxPoint& pos, const wxSize& size, long style);

  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void ApplyThemeLocal();

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyScrollWindow property_;

  wxDECLARE_DYNAMIC_CLASS(korNetQueueControl);
  wxDECLARE_EVENT_TABLE();
};

class korNetQueueItem : public NetQueueItem, public ThemableControl {
 public:
  korNetQueueItem();
  korNetQueueItem(int controlId, NetQueueControl* owner, int id, const wxPoint& pos, const wxSize& size, long style);

  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void ApplyThemeLocal();

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyNetQueueItem property_;

  wxDECLARE_DYNAMIC_CLASS(korNetQueueItem);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
