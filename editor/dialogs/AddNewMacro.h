// The macro definition dialog shown before a recording: the macro's name, the hot key that is
// to start it (captured from the key pressed in its field) and the macro's two options. OK
// asks before a macro of the same name is replaced or a key is taken from another command.
#pragma once

#include <wx/intl.h>

#include "qmDialog.h"

class qmMacroFile;
class wxCheckBox;
class wxKeyEvent;
class wxTextCtrl;

class AddNewMacro : public qmDialog {
 public:
  AddNewMacro() { Init(); }
  AddNewMacro(wxWindow* parent, wxWindowID id = 10880, const wxString& caption = wxGetTranslation("Macro Definition"),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL | wxRESIZE_BORDER);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  void SetMacroFileObj(qmMacroFile* store) { macroStore = store; }
  wxString GetMacName() const;
  wxString GetHotKey() const;
  bool ShowCancelDlg() const;
  bool ContinueOnSearchStr() const;
  bool ReplaceExisting() const { return replaceExisting; }
  int GetReplaceIndex() const { return replaceIndex; }

  void OnOKClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);
  void OnHKeyPress(wxKeyEvent& event);
  void OnHKeyUp(wxKeyEvent& event);

  static bool ShowToolTips() { return true; }

 private:
  wxTextCtrl* nameField;
  wxCheckBox* showCancelBox;
  wxCheckBox* continueBox;
  wxTextCtrl* hotKeyField;
  qmMacroFile* macroStore;
  bool replaceExisting;
  int replaceIndex;

  wxDECLARE_DYNAMIC_CLASS(AddNewMacro);
  wxDECLARE_EVENT_TABLE();
};

// What a key pressed in a hot-key field writes there: the key's text with its modifiers
// ("Cmd + Shift + F7"); Backspace or Delete alone empties the field; a modifier let go alone
// takes its prefix away again.
void qmHotKeyFieldKeyDown(wxTextCtrl* field, wxKeyEvent& event);
void qmHotKeyFieldKeyUp(wxTextCtrl* field, wxKeyEvent& event);
