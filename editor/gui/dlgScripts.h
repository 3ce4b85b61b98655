// The Scripts dialog: the registered script files in a grid with their hot keys, where scripts
// are added, opened for editing and removed, described, and given hot keys. While a hot key is
// typed the dialog shows the command that key is bound to already. OK writes the "Scripting"
// settings and binds the keys in the application key table; Cancel changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/hashmap.h>

#include "ScriptData.h"
#include "qmDialog.h"

class wxFileDialog;
class wxGridEvent;
class wxGridEditorCreatedEvent;
class wxTextCtrl;
namespace korThemes {
class korGrid;
}

class Scripts : public qmDialog {
 public:
  // The window ids of the dialog's controls.
  enum : int {
    kGridId = 10960,
    kAddId,
    kEditId,
    kRemoveId,
    kDescriptionId,
    kAssignmentId,
  };
  // The grid's columns.
  enum : int { kScriptColumn = 0, kHotkeyColumn = 1 };

  Scripts() { Init(); }
  Scripts(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
          long style);
  ~Scripts() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
              long style);
  void Init();
  void CreateControls();
  void InitGrid();

  static bool ShowToolTips() { return true; }

  // The command a key text is bound to in the application key table, shown in the assignment
  // field (emptied when none).
  void ShowCurrentAssignment(const wxString& text);
  // Binds a key text (and a second key) to the command id in `idText` in the application key
  // table and saves and reloads the table; an empty or unreadable key takes the id's bindings.
  void AppendKeyTable(const ScriptData* entry, const wxString& keyText, const wxString& chordText,
                      const wxString& idText);

  void OnInitDialog(wxInitDialogEvent& event);
  void OnLCellClick(wxGridEvent& event);
  void OnSelectCell(wxGridEvent& event);
  void OnCellEdit(wxGridEditorCreatedEvent& event);
  void OnCellEndEdit(wxGridEvent& event);
  void OnGridKeyDown(wxKeyEvent& event);
  void OnKeyPress(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnAddScripts(wxCommandEvent& event);
  void OnEditScripts(wxCommandEvent& event);
  void OnRemoveScripts(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);
  void OnDesc(wxCommandEvent& event);

  korThemes::korGrid* GetGrid() const { return grid; }
  wxTextCtrl* GetDescriptionField() const { return description; }
  wxTextCtrl* GetAssignmentField() const { return assignment; }
  const std::vector<std::unique_ptr<ScriptData>>& GetRecords() const { return records; }

 private:
  int FirstSelectedRow() const;
  void SelectWholeRow(int row);
  // The key table saved to the key map's file and read back from it.
  static void SaveAndReloadKeyTable();

  std::vector<std::unique_ptr<ScriptData>> records;
  korThemes::korGrid* grid = nullptr;
  wxTextCtrl* description = nullptr;
  wxTextCtrl* assignment = nullptr;
  // The editor of a "Hotkey" cell while it is open, and the cell edited last.
  wxTextCtrl* keyEditor = nullptr;
  int editRow = -1;
  int editColumn = -1;
  // The removed scripts: id and the text their "Hotkey" cell showed, in removal order.
  std::vector<std::pair<wxString, wxString>> removed;
  // Command id -> display name, and default key text of the key map in force -> command id.
  std::unordered_map<int, wxString> cmdMap;
  std::unordered_map<wxString, int, wxStringHash, wxStringEqual> hotkeyMap;

  wxDECLARE_DYNAMIC_CLASS(Scripts);
  wxDECLARE_EVENT_TABLE();
};

// The file an open-file dialog ended with: its path, or, while the toolkit's chooser holds none
// (a dialog answered without being shown), the folder and the name it was given.
wxString qmChosenFile(const wxFileDialog& chooser);
