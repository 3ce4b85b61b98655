// The macro play dialog: one macro of the store, how many times to play it and whether to play
// it to the end of the file; it delivers the playing list (the chosen macro repeated).
#pragma once

#include <cstdint>

#include <wx/dynarray.h>
#include <wx/intl.h>

#include "qmDialog.h"

class qmMacroFile;
class wxCheckBox;
class wxListCtrl;
class wxTextCtrl;

class MacroPlayAny : public qmDialog {
 public:
  MacroPlayAny() { Init(); }
  MacroPlayAny(wxWindow* parent, wxWindowID id = 10775, const wxString& caption = wxGetTranslation("Macro Play"),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  void SetMacroFileObj(qmMacroFile* store) { macroStore = store; }
  int GetSelectedMacro() const { return selectedIndex; }
  bool PlayToEnd() const { return playToEnd; }
  int64_t GetNumOfTimes() const { return repeatCount; }
  // The chosen macro's record once per repetition; read before the dialog is destroyed.
  wxArrayPtrVoid GetMacroData() const;

  void OnMacroPlayAnyOK(wxCommandEvent& event);
  void OnMacroPlayAnyCancel(wxCommandEvent& event);
  void OnDialogActivate(wxInitDialogEvent& event);

  static bool ShowToolTips() { return true; }

  // The row selected on opening; -1 selects the last.
  int preselectIndex;

 private:
  wxListCtrl* macroList;
  wxTextCtrl* countField;
  wxCheckBox* toEndBox;
  qmMacroFile* macroStore;
  bool playToEnd;
  int selectedIndex;
  int64_t repeatCount;

  wxDECLARE_DYNAMIC_CLASS(MacroPlayAny);
  wxDECLARE_EVENT_TABLE();
};

// Reads a count as the count fields do: white space, an optional sign, decimal digits up to the
// first other character. False (and `value` untouched) without a digit or on overflow.
bool qmParseMacroCount(const wxString& text, int64_t& value);
