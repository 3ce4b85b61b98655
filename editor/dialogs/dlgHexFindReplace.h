// The modeless "Hex Find/Replace" dialog: byte strings to find and replace in a document shown in
// hex mode. Its pages "Find" and "Replace" keep their texts and options in the settings and send
// the main window a find request of type hex find (4) or hex replace (5); the find driver reads
// the texts back from the settings.
#pragma once
#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/icon.h>

#include "qmDialog.h"

class wxBookCtrlEvent;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxFocusEvent;
class wxNotebook;
class wxPanel;

class dlgHexFindReplace : public qmDialog {
 public:
  enum {
    ID_DLGHEXFINDREPLACE = 10593,
    ID_NOTEBOOK_HEXFINDREPLACE = 10594,
    ID_PANEL_FIND = 10595,
    ID_PANEL_REPLACE = 10596,
    ID_FIND_WHAT = 10764,
    ID_FIND_ASCII = 10765,
    ID_FIND_MATCHCASE = 10766,
    ID_FIND_USEREGEX = 10767,
    ID_FIND_REGEXTYPE = 10005,
    ID_FIND_PREVIOUS = 10768,
    ID_FIND_NEXT = 10769,
    ID_REPLACE_FIND_WHAT = 10000,
    ID_REPLACE_WITH = 10001,
    ID_REPLACE_ASCII = 10002,
    ID_REPLACE_MATCHCASE = 10003,
    ID_REPLACE_USEREGEX = 10004,
    ID_REPLACE_REGEXTYPE = 10016,
    ID_REPLACE_NEXT = 10806,
    ID_REPLACE_REPLACE = 10807,
    ID_REPLACE_ALL = 10808,
  };

  dlgHexFindReplace() { Init(); }
  ~dlgHexFindReplace() override;

  // Builds the dialog, hidden, and loads the settings; an empty title is the translated
  // "Hex Find/Replace".
  bool Create(wxWindow* parent, wxWindowID id = ID_DLGHEXFINDREPLACE, const wxString& title = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(300, -1),
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  void Init();
  void CreateControls();

  // Page "Find" for type 4, else "Replace", reloaded from the settings, then shown.
  void ShowType(int type);
  void LoadSettings();
  void SaveSettings();
  // Puts `text` first in `history`, dropping equal texts, and keeps the 50 newest; an empty text
  // changes nothing.
  static void AddToHistory(const wxString& text, wxArrayString& history);
  // The replace text selected (Replace page), then the find text selected and focused.
  void SelectFindReplaceText();
  // The current page's "Next" becomes the default button.
  void UpdatePaneDependencies();
  // The dialog fitted to the current page.
  void ResizeToFit();
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  int GetCurrentType() const { return currentType; }
  bool IsCreated() const { return created; }

  // Where the buttons read the keyboard's modifiers (wxMOD_* bits); tests give their own.
  typedef int (*ModifierSource)();
  static void SetModifierSource(ModifierSource source);

  // ---- the controls (public for the dialog's tests) ----
  wxNotebook* notebook = nullptr;
  wxPanel* findPage = nullptr;
  wxPanel* replacePage = nullptr;
  wxComboBox* findWhat = nullptr;
  wxCheckBox* findAscii = nullptr;
  wxCheckBox* findMatchCase = nullptr;
  wxCheckBox* findUseRegex = nullptr;
  wxComboBox* findRegexType = nullptr;
  wxButton* findNext = nullptr;
  wxComboBox* replaceFindWhat = nullptr;
  wxComboBox* replaceWith = nullptr;
  wxCheckBox* replaceAscii = nullptr;
  wxCheckBox* replaceMatchCase = nullptr;
  wxCheckBox* replaceUseRegex = nullptr;
  wxComboBox* replaceRegexType = nullptr;
  wxButton* replaceNext = nullptr;

  wxArrayString findHistory;
  wxArrayString replaceHistory;

  void OnInitDialog(wxInitDialogEvent& event);
  void OnNotebookHexFindReplacePageChanging(wxBookCtrlEvent& event);
  void OnNotebookHexfindreplacePageChanged(wxBookCtrlEvent& event);
  void OnButtonHexFindPreviousClick(wxCommandEvent& event);
  void OnButtonHexFindNextClick(wxCommandEvent& event);
  void OnButtonHexReplaceNextClick(wxCommandEvent& event);
  void OnButtonHexReplaceClick(wxCommandEvent& event);
  void OnButtonReplaceAllClick(wxCommandEvent& event);
  void OnComboBoxUpdate(wxCommandEvent& event);
  void OnSetFocus(wxFocusEvent& event);

 private:
  // Histories and settings taken from the page of `type`, then the request sent to the parent.
  void SendRequest(int type, int command, bool extendAllowed);
  void SelectTextOfPage(int type);
  wxComboBox* FindWhatOf(int type) const { return type == 4 ? findWhat : replaceFindWhat; }

  int currentType = 4;
  bool created = false;

  wxDECLARE_DYNAMIC_CLASS(dlgHexFindReplace);
  wxDECLARE_EVENT_TABLE();
};
