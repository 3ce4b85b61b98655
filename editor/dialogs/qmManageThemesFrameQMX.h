// The editor's theme manager window: the themes library's window with the editor's hooks (its
// main window applies themes and lists them in its menu, its configuration keeps the chosen
// theme and the window's place) and a "Syntax" page with a row per colour group of one
// language, or of all languages at once.
#pragma once
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include "ThemeColorsWx.h"
#include "qmManageThemesFrame.h"
#include "qmThemeSyntaxEdit.h"

class qmConfig;

// What the window needs of the editor's main window and application object.
class qmThemeManagerEditorHooks {
 public:
  virtual ~qmThemeManagerEditorHooks() = default;
  virtual void ApplyNewTheme() = 0;       // every themed window takes the current theme
  virtual void AddThemesToMenuBar() = 0;  // the themes menu is rebuilt from the library
  virtual wxString GetDefaultThemeDir() = 0;
  virtual wxString GetCustomThemeDir() = 0;
};

// The language of an entry of the language list; -1 for "All Languages".
class wxLanguageClientData : public wxClientData {
 public:
  explicit wxLanguageClientData(int languageIndex) : languageIndex(languageIndex) {}
  int languageIndex;
};

class qmManageThemesFrameQMX : public qmManageThemesFrame {
 public:
  qmManageThemesFrameQMX(qmThemeManagerEditorHooks& hooks, qmConfig& config,
                         const qmThemeLanguages& languages = qmLoadedThemeLanguages(),
                         bool highResolution = korThemes::isRetinaDisplayAttached());

  bool Create(wxWindow* parent, CATEGORY category, int id = 10000,
              const wxString& title = wxGetTranslation("Manage Themes"), const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300),
              long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_FLOAT_ON_PARENT |
                           wxTAB_TRAVERSAL) override;

  void ThemeData2Ctrls() override;
  void ApplyNewTheme() override { hooks_.ApplyNewTheme(); }
  void AddThemesToMenuBar() override { hooks_.AddThemesToMenuBar(); }
  wxString GetDefaultThemeDir() override { return hooks_.GetDefaultThemeDir(); }
  wxString GetCustomThemeDir() override { return hooks_.GetCustomThemeDir(); }
  void cfgSetSelectedTheme(const wxString& name) override;
  wxRect cfgGetThemeManagerDialogPosition() override;
  void cfgSetThemeManagerDialogPosition(const wxRect& rect) override;

  void CreateSyntaxPage();
  void FillLanguagesCombo();
  void ThemeData2CtrlsSyntax();
  void OnChooseLanguage(wxCommandEvent& event);
  void OnButtonResetSyntax(wxCommandEvent& event);

  wxChoice* GetLanguageChoice() const { return languageChoice; }
  wxButton* GetResetButton() const { return resetButton; }
  wxScrolledWindow* GetSyntaxItemsWindow() const { return syntaxItemsWindow; }
  int GetSyntaxRowCount() const { return syntaxRowCount; }

 private:
  int SelectedLanguage(bool* valid) const;

  qmThemeManagerEditorHooks& hooks_;
  qmConfig& config_;
  const qmThemeLanguages& languages_;
  wxChoice* languageChoice = nullptr;
  wxButton* resetButton = nullptr;
  wxScrolledWindow* syntaxItemsWindow = nullptr;
  wxBoxSizer* syntaxItemsSizer = nullptr;
};
