// The macro editor: the store's macros, the selected one shown as text (one command a line),
// every command name and the parameter words of the selected command for insertion, New Macro
// (through the macro definition dialog) and Modify (through the macro management dialog).
// Edited text becomes the macro's commands only when it is saved, after a question, on a change
// of macro, on Modify or on Close.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <wx/intl.h>
#include <wx/string.h>

#include "qmDialog.h"

class qmBitmapButton;
class qmMacroFile;
class wxButton;
class wxChoice;
class wxKeyEvent;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

typedef std::map<uint32_t, wxString> MacFnMap;
typedef std::map<wxString, uint8_t> MacFnIDMap;

class EditCreateMacro : public qmDialog {
 public:
  EditCreateMacro() { Init(); }
  EditCreateMacro(wxWindow* parent, wxWindowID id = 10857,
                  const wxString& caption = wxGetTranslation("Edit/Create Macro"),
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL | wxRESIZE_BORDER);
  ~EditCreateMacro() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  void SetMacroFileObj(qmMacroFile* store) { macroFile = store; }
  qmMacroFile* GetMacFileInstance() const { return macroFile; }
  void InitLists();
  void PrepareCmdList();
  void PrepareMacroList();
  // Shows macro `index` of the list as text (no change notice).
  void DisplayMacro(unsigned index);
  // Reads the text into macro `index`; false (after saying which line) when a line does not read.
  bool SaveEditedMacro(int index);
  void DeleteMacro(int index);
  void AddCommand();
  void AddParam();
  static int wxCALLBACK CmdListCompareFunc(wxIntPtr a, wxIntPtr b, wxIntPtr data);

  bool IsChanged() const { return changed; }

  void OnSelectMacro(wxCommandEvent& event);
  void OnItemTextMacroTextUpdated(wxCommandEvent& event);
  void OnAddCommand(wxCommandEvent& event);
  void OnItemListCmdsSelected(wxListEvent& event);
  void OnListDClick(wxListEvent& event);
  void OnAddParams(wxCommandEvent& event);
  void OnParamListDClick(wxListEvent& event);
  void OnCloseClick(wxCommandEvent& event);
  void OnNewMacroClick(wxCommandEvent& event);
  void OnModifyMacroClick(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);
  void OnKeyDown(wxKeyEvent& event);

  static bool ShowToolTips() { return true; }

 private:
  // What an item of the command list carries: its name and the command table row.
  struct CmdItem {
    wxString name;
    long row;
  };
  int Ask(const wxString& text);
  // The store's macro behind item `index` of the macro choice.
  class Macro* MacroAt(int index) const;

  wxChoice* macroChoice;
  wxTextCtrl* macroText;
  qmBitmapButton* addCmdButton;
  wxListCtrl* cmdList;
  qmBitmapButton* addParamButton;
  wxListCtrl* paramList;
  wxButton* modifyButton;
  qmMacroFile* macroFile;
  MacFnMap* macFnMap;
  MacFnIDMap* macFnIDMap;
  bool changed;
  uint32_t currentMacro;
  bool findPending;
  std::vector<std::unique_ptr<CmdItem>> cmdItems;

  wxDECLARE_DYNAMIC_CLASS(EditCreateMacro);
  wxDECLARE_EVENT_TABLE();
};
