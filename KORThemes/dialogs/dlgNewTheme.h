// The new-theme dialog: a name, and the theme whose working copy the new theme starts from.
// OK is enabled only for a name that can be a theme file name while a theme is chosen.
#pragma once
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "ThemeManagerCore.h"

class dlgNewTheme : public wxDialog {
 public:
  dlgNewTheme();
  dlgNewTheme(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300),
              long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  korThemes::Theme* GetSelectedExistingTheme() const { return selectedTheme_; }
  const std::string& GetThemeName() const { return themeName_; }

  // "A theme with this name already exists." (caption "Save Theme Changes"), untranslated.
  static void ShowDuplicateNameMessageBox(wxWindow* parent);
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  // Where the duplicate-name message goes; a message box when none is set (for tests).
  void SetPrompts(korThemes::ThemeManagerPrompts* prompts) { prompts_ = prompts; }
  wxTextCtrl* GetNameField() const { return nameField_; }
  wxChoice* GetThemeChoice() const { return themeChoice_; }
  wxButton* GetOkButton() const { return okButton_; }
  wxStaticText* GetNameProblem() const { return nameProblem_; }

  void OnNameChanged(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);

 private:
  void UpdateOkButton();

  wxTextCtrl* nameField_ = nullptr;
  wxChoice* themeChoice_ = nullptr;
  wxButton* okButton_ = nullptr;
  wxStaticText* nameProblem_ = nullptr;
  korThemes::Theme* selectedTheme_ = nullptr;
  std::string themeName_;
  korThemes::ThemeManagerPrompts* prompts_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(dlgNewTheme);
};
