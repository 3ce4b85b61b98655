// The theme manager window: a modeless frame listing the themes, with the add, delete, export and
// revert buttons, the pages that edit the selected theme's working copy, the preview toggle and
// OK, Cancel and Apply. The logic lives in ThemeManagerCore; the program derives a window that
// implements the hooks (applying a theme, its theme menu, the two theme folders and settings).
#pragma once
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clntdata.h>
#include <wx/colordlg.h>
#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <vector>

#include "ThemeChangedEvent.h"
#include "ThemeManagerCore.h"
#include "qmBitmapButton.h"

// The position of one theme in the library, carried by each entry of the theme list.
class wxThemeClientData : public wxClientData {
 public:
  explicit wxThemeClientData(const korThemes::ThemeLibrary::iterator& position) : position(position) {}
  korThemes::ThemeLibrary::iterator position;
};

// The questions, messages, file choosers and colour and font dialogs of the system.
class qmThemeManagerSystemPrompts : public korThemes::ThemeManagerPrompts {
 public:
  explicit qmThemeManagerSystemPrompts(wxWindow* parent) : parent_(parent) {}
  bool AskYesNo(const wxString& message, const wxString& caption) override;
  void ShowMessage(const wxString& message, const wxString& caption) override;
  wxString AskOpenPath(const wxString& message, const wxString& wildcard) override;
  wxString AskSavePath(const wxString& message, const wxString& wildcard) override;
  bool AskNewTheme(std::string& name, const korThemes::Theme*& copyFrom) override;
  bool AskColour(korThemes::Color& colour) override;
  bool AskFont(korThemes::Font& font) override;

 private:
  wxWindow* parent_;
  wxColourData colourData_;  // shared by every colour swatch: custom colours stay
};

class qmManageThemesFrame : public wxFrame, public korThemes::ThemeManagerCore {
 public:
  enum CATEGORY {
    CATEGORY_DOCKABLE_PANES = 0,
    CATEGORY_TABS = 1,
    CATEGORY_TOOLBARS = 2,
    CATEGORY_CONTROLS = 3,
    CATEGORY_TEXT_EDITOR = 4,
    CATEGORY_MENUS = 5,
  };

  class wxCategoryClientData : public wxClientData {
   public:
    explicit wxCategoryClientData(CATEGORY category) : category(category) {}
    CATEGORY category;
  };

  explicit qmManageThemesFrame(bool highResolution);
  ~qmManageThemesFrame() override;

  void Init();
  virtual bool Create(wxWindow* parent, CATEGORY category, int id = wxID_ANY,
                      const wxString& title = wxGetTranslation("Theme Manager"),
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  void CreateControls();

  // The window rectangle in the program's settings.
  virtual wxRect cfgGetThemeManagerDialogPosition() = 0;
  virtual void cfgSetThemeManagerDialogPosition(const wxRect& rect) = 0;

  // Where the answers of questions and dialogs come from; the system's dialogs by default.
  void UsePrompts(korThemes::ThemeManagerPrompts* prompts) { SetPrompts(prompts ? prompts : &systemPrompts_); }

  CATEGORY GetCurrentCategory() const;
  void FillCategoriesCombo(CATEGORY category);
  void SavePosition() { cfgSetThemeManagerDialogPosition(GetRect()); }
  void RestorePosition();

  void ThemeData2Ctrls() override;
  void ThemeData2CtrlsApplication();
  void AddApplicationScrollerItem(const wxString& label, korThemes::Font& font);
  void AddApplicationScrollerItem(const wxString& label, korThemes::Color& colour);
  void AddApplicationScrollerItem(const wxString& label, korThemes::Gradient& gradient);
  void AddApplicationScrollerItem(const wxString& label, korThemes::ColorBgFg& pair);

  wxBitmap GetBitmapResource(const wxString& name);
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }
  static bool ShowToolTips() { return true; }
  static wxBitmap GetContentScaledBitmap16x16_PNG(const std::vector<unsigned char>& png16,
                                                  const std::vector<unsigned char>& png32, bool highResolution);
  static wxBitmap GetContentScaledBitmap16x16_XPM(const char** xpm16, const char** xpm32, bool highResolution);

  // The controls, for the program's window and for tests.
  wxChoice* GetThemeChoice() const { return themeChoice; }
  wxChoice* GetCategoryChoice() const { return categoryChoice; }
  wxNotebook* GetNotebook() const { return notebook; }
  wxButton* GetSaveButton() const { return saveButton; }
  wxCheckBox* GetActiveLineCheckBox() const { return activeLineCheckBox; }
  wxScrolledWindow* GetScroller() const { return scroller; }
  qmBitmapButton* GetDeleteButton() const { return deleteButton; }
  qmBitmapButton* GetRevertButton() const { return revertButton; }
  qmBitmapButton* GetExportButton() const { return exportButton; }
  qmBitmapButton* GetPreviewButton() const { return previewButton; }

 protected:
  void ThemeListChanged() override;
  void SaveButtonStateChanged(bool enabled) override;
  void ButtonStatesChanged(const ButtonStates& states) override;

  void OnCloseWindow(wxCloseEvent& event);
  void OnSelectTheme(wxCommandEvent& event);
  void OnButtonAddTheme(wxCommandEvent& event);
  void OnSelectAddNewTheme(wxCommandEvent& event);
  void OnSelectAddExistingTheme(wxCommandEvent& event);
  void OnButtonDeleteTheme(wxCommandEvent& event);
  void OnButtonExportTheme(wxCommandEvent& event);
  void OnButtonRevertToDefaults(wxCommandEvent& event);
  void OnChooseCategory(wxCommandEvent& event);
  void OnCheckEnableActiveLineColoring(wxCommandEvent& event);
  void OnClickedPreviewButton(wxCommandEvent& event);
  void OnThemeManagerOkButtonClick(wxCommandEvent& event);
  void OnThemeManagerCancelButtonClick(wxCommandEvent& event);
  void OnThemeManagerSaveButtonClick(wxCommandEvent& event);
  void OnThemeDataChanged(wxCommandEvent& event);

  bool highResolution;
  int currentCategory = 0;
  int syntaxRowCount = 0;
  wxBoxSizer* scrollerSizer = nullptr;
  wxBitmap previewBitmap;
  wxBitmap previewBitmapDisabled;
  wxChoice* themeChoice = nullptr;
  qmBitmapButton* addButton = nullptr;
  qmBitmapButton* deleteButton = nullptr;
  qmBitmapButton* exportButton = nullptr;
  qmBitmapButton* revertButton = nullptr;
  wxNotebook* notebook = nullptr;
  wxChoice* categoryChoice = nullptr;
  wxScrolledWindow* scroller = nullptr;
  wxCheckBox* activeLineCheckBox = nullptr;
  qmBitmapButton* previewButton = nullptr;
  wxButton* saveButton = nullptr;

 private:
  qmThemeManagerSystemPrompts systemPrompts_;

  wxDECLARE_ABSTRACT_CLASS(qmManageThemesFrame);
  wxDECLARE_EVENT_TABLE();
};
