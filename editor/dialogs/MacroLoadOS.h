// The two macro start-up dialogs: MacroLoadOS names the macro file loaded at start-up and the
// macro played from it then (with a count); RunMacroOnOpen names a macro file and the macros
// played from it on a file just opened and on a file about to be saved (each with a count).
// Both write their settings when OK is pressed.
#pragma once

#include <wx/intl.h>

#include "qmDialog.h"

class wxButton;
class wxTextCtrl;

class MacroLoadOS : public qmDialog {
 public:
  MacroLoadOS() { Init(); }
  MacroLoadOS(wxWindow* parent, wxWindowID id = 10513,
              const wxString& caption = wxGetTranslation("Specify Macro File to Load on Startup"),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  void OnBrowseMacroFile(wxCommandEvent& event);
  void OnLoadOSOK(wxCommandEvent& event);
  void OnLoadOSCancel(wxCommandEvent& event);
  void OnDialogActivate(wxInitDialogEvent& event);

  static bool ShowToolTips() { return true; }

 private:
  wxTextCtrl* fileField;
  wxButton* browseButton;
  wxTextCtrl* nameField;
  wxTextCtrl* countField;

  wxDECLARE_DYNAMIC_CLASS(MacroLoadOS);
  wxDECLARE_EVENT_TABLE();
};

class RunMacroOnOpen : public qmDialog {
 public:
  RunMacroOnOpen() { Init(); }
  RunMacroOnOpen(wxWindow* parent, wxWindowID id = 10520,
                 const wxString& caption = wxGetTranslation("Specify Macro to run on load/save"),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  void OnItemBrowseExecMac(wxCommandEvent& event);
  void OnExecMacOnOpenOK(wxCommandEvent& event);
  void OnExecMaconOpenCancel(wxCommandEvent& event);
  void OnDialogActivate(wxInitDialogEvent& event);

  static bool ShowToolTips() { return true; }

 private:
  wxTextCtrl* fileField;
  wxButton* browseButton;
  wxTextCtrl* loadNameField;
  wxTextCtrl* loadCountField;
  wxTextCtrl* saveNameField;
  wxTextCtrl* saveCountField;

  wxDECLARE_DYNAMIC_CLASS(RunMacroOnOpen);
  wxDECLARE_EVENT_TABLE();
};

// The macro file the Browse buttons choose ("Select a Macro", in the macro folder when that
// exists); empty when the choice is cancelled. Tests replace the chooser.
wxString qmChooseStartupMacroFile();
void qmSetStartupMacroChooser(wxString (*chooser)(const wxString& folder));
// A count field's text into a count setting: unchanged when the text holds no number; bounded
// to the setting's range.
void qmStoreMacroCount(const wxString& text, int& setting);
