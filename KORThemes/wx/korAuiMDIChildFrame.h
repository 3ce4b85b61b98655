// A tabbed MDI child frame painted with the theme's dockable-window background, following
// theme switches while it is open.
#pragma once
#include <wx/scrolbar.h>

#include "AuiMDIChildFrame.h"
#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korAuiMDIChildFrame : public kor::AuiMDIChildFrame, public ThemableControl {
 public:
  korAuiMDIChildFrame();
  korAuiMDIChildFrame(int themeId, kor::AuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_FRAME_STYLE);

  bool Destroy() override;
  void ApplyTheme() override { ApplyThemeLocal(); }
  void ApplyThemeLocal();
  ThemeProperty* GetThemeProperty() override { return &property_; }

 private:
  ThemePropertyAuiMDIChildFrame property_;

  wxDECLARE_DYNAMIC_CLASS(korAuiMDIChildFrame);
};

// A scroll bar control whose knob, highlighted knob and track follow the theme. Theme id 1
// (the compare panes) takes its track from the compare text's match colour; any other id black.
class korScrollBar : public wxScrollBar, public ThemableControl {
 public:
  korScrollBar();
  korScrollBar(int themeId, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxSB_HORIZONTAL);

  void ApplyTheme() override { ApplyThemeLocal(); }
  void ApplyThemeLocal();
  ThemeProperty* GetThemeProperty() override { return &property_; }

  // The reader as the compare scroll bars read it.
  class Property : public ThemePropertyScrollBar {
   public:
    explicit Property(int id) : ThemePropertyScrollBar(id) { Load(id); }
    void Load(int id) override;
  };
  const Property& GetProperty() const { return property_; }

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  Property property_;

  wxDECLARE_DYNAMIC_CLASS(korScrollBar);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
