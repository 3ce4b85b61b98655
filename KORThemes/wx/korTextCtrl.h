// Themed text fields: the native field without border or focus ring in the theme's colours,
// and the panel that draws a one-pixel outline around it.
#pragma once
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korTextCtrlOutlineContainer;

class korTextCtrl : public wxTextCtrl, public ThemableControl {
 public:
  korTextCtrl();
  korTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
  korTextCtrl(int context, wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

  // The outline (border colour, blended when disabled), then the native colours.
  void ApplyTheme() override;
  ThemeProperty* GetThemeProperty() override { return &property_; }
  // Text, caret and background colours on the native field; no frame, no focus ring.
  void ApplyThemeLocal();

  korTextCtrlOutlineContainer* GetContainer() const { return container_; }
  void SetContainer(korTextCtrlOutlineContainer* container) { container_ = container; }
  const ThemePropertyTextCtrl& GetProperty() const { return property_; }

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyTextCtrl property_;
  korTextCtrlOutlineContainer* container_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(korTextCtrl);
  wxDECLARE_EVENT_TABLE();
};

// A panel whose background shows as a one-pixel ring around the borderless field inside it.
class korTextCtrlOutlineContainer : public wxPanel {
 public:
  korTextCtrlOutlineContainer(int context, wxWindow* parent, wxWindowID id, const wxString& value,
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  korTextCtrlOutlineContainer(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                              const wxSize& size = wxDefaultSize, long style = 0);

  korTextCtrl* GetTextControl() const { return text_; }
  // The field fills the panel's height too (multi-line fields).
  void MakeExpanded();

 private:
  void PostConstructor();
  korTextCtrl* text_ = nullptr;

  wxDECLARE_CLASS(korTextCtrlOutlineContainer);
};

// The outline panel's colour: `border` when enabled, else blended towards the background
// behind the panel.
void SetOutlineColour(wxWindow* panel, const Color& border);

}  // namespace korThemes
