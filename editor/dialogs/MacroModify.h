// The macro management dialog: the store's macros, each to be marked for deletion (and the mark
// taken back), renamed, or given a new hot key and new values of its two options. It works on
// copies of the store's key and flag lists, which the caller reads after OK; OK writes the row
// names into the store.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/intl.h>

#include "qmDialog.h"
#include "qmKey.h"

class qmMacroFile;
class wxButton;
class wxCheckBox;
class wxKeyEvent;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class MacroModify : public qmDialog {
 public:
  MacroModify() { Init(); }
  MacroModify(wxWindow* parent, wxWindowID id = 10868, const wxString& caption = wxGetTranslation("Macro Modify"),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  void SetMacroFileObj(qmMacroFile* store) { macroStore = store; }
  // Fills the dialog from the store and selects `row`.
  void PrepareMacroList(int row);
  // After OK: the rows marked for deletion, ascending (empty after Cancel).
  std::vector<int> GetDelMacList() const { return pendingDeletions; }
  std::vector<uint32_t> GetMacroHotKeys() const { return hotKeys; }
  std::vector<uint32_t> GetMacroChords() const { return chords; }
  std::vector<uint32_t> GetMacroFlags() const { return flags; }
  void SelectMacro(int row);

  void OnInit(wxInitDialogEvent& event);
  void OnLISTMACROsSelected(wxListEvent& event);
  void OnDelMacroClick(wxCommandEvent& event);
  void OnRenameMacroClick(wxCommandEvent& event);
  void OnChanged(wxCommandEvent& event);
  void OnMacOKClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnHKeyPress(wxKeyEvent& event);
  void OnHKeyUp(wxKeyEvent& event);

  static bool ShowToolTips() { return true; }

 private:
  void DisplayMacroDetails(int row);
  // Stores the shown row's hot key and options into the copies; false: the dialog stays open.
  bool SaveLastSelection();
  long SelectedRow() const;
  bool Marked(long row) const;
  void CancelMarks();

  wxListCtrl* macroList;
  wxButton* deleteButton;
  wxButton* renameButton;
  wxCheckBox* showCancelBox;
  wxCheckBox* continueBox;
  wxTextCtrl* hotKeyField;
  wxButton* okButton;
  qmMacroFile* macroStore;
  std::vector<uint32_t> hotKeys;
  std::vector<uint32_t> chords;
  std::vector<uint32_t> flags;
  std::vector<int> pendingDeletions;
  long lastRow;
  _wxKeyPress currentFirst;
  _wxKeyPress currentSecond;

  wxDECLARE_DYNAMIC_CLASS(MacroModify);
  wxDECLARE_EVENT_TABLE();
};

class RenameMacro : public qmDialog {
 public:
  RenameMacro() { Init(); }
  RenameMacro(wxWindow* parent, wxWindowID id = 10869, const wxString& caption = wxGetTranslation("Rename Macro"),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  void SetOldMacName(const wxString& name);
  wxString GetNewMacName() const;

  static bool ShowToolTips() { return true; }

 private:
  wxTextCtrl* nameField;

  wxDECLARE_DYNAMIC_CLASS(RenameMacro);
  wxDECLARE_EVENT_TABLE();
};

// The text a hot-key word is shown by in the macro dialogs ("Ctrl" for the Control key); empty
// for no key.
wxString qmMacroHotKeyText(uint32_t word);
