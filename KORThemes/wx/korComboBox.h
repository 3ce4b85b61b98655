// The themed editable combo box: the native combo box without frame or focus ring, its field,
// caret, button gradient and arrow in the theme's colours, and the panel that draws a
// one-pixel outline around it.
#pragma once
#include <wx/combobox.h>
#include <wx/panel.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korComboBoxOutlineContainer;

class korComboBox : public wxComboBox, public ThemableControl {
 public:
  korComboBox();
  korComboBox(int context, wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
              const wxSize& size, int count, const wxString choices[], long style = 0);
  korComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
              int count, const wxString choices[], long style = 0);
  korComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
              const wxArrayString& choices, long style = 0);
  korComboBox(int context, wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
              const wxSize& size, const wxArrayString& choices, long style = 0);

  void ApplyTheme() override;
  ThemeProperty* GetThemeProperty() override { return &property_; }
  // Field text and caret, field background, button gradient (start at the bottom) and arrow,
  // each blended towards the field background when disabled; no frame, no focus ring.
  void ApplyThemeLocal();
  bool Enable(bool enable = true) override;

  korComboBoxOutlineContainer* GetContainer() const { return container_; }
  void SetContainer(korComboBoxOutlineContainer* container) { container_ = container; }
  const ThemePropertyComboBox& GetProperty() const { return property_; }

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyComboBox property_;
  korComboBoxOutlineContainer* container_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(korComboBox);
  wxDECLARE_EVENT_TABLE();
};

class korComboBoxOutlineContainer : public wxPanel {
 public:
  // Only the panel: the caller makes the combo box inside it and hands it to Init.
  korComboBoxOutlineContainer(wxWindow* parent, wxWindowID id, const wxSize& size);
  korComboBoxOutlineContainer(int context, wxWindow* parent, wxWindowID id, const wxString& value,
                              const wxPoint& pos, const wxSize& size, int count, const wxString choices[],
                              long style = 0);
  korComboBoxOutlineContainer(int context, wxWindow* parent, wxWindowID id, const wxString& value,
                              const wxPoint& pos, const wxSize& size, const wxArrayString& choices, long style = 0);
  korComboBoxOutlineContainer(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                              long style = 0);

  korComboBox* GetComboBox() const { return combo_; }
  void Init(korComboBox* combo);

 private:
  void Init();
  korComboBox* combo_ = nullptr;

  wxDECLARE_CLASS(korComboBoxOutlineContainer);
};

}  // namespace korThemes
