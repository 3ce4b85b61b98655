// The toolbar customisation dialog: the toolbars of the main window, the tools of the chosen
// one, and the command catalogue to take new tools from. It edits copies of the main window's
// toolbars; OK hands them over (the main window makes its toolbars again, writes the toolbar
// file and builds its menu bar), Cancel throws them away. "Defaults" asks through
// RestoreDefTB whether to bring back the built-in toolbars and to remove the user's.
#pragma once
#include <memory>
#include <vector>

#include <wx/clntdata.h>

#include "ToolbarStruct.h"
#include "qmDialog.h"

class qmBitmapButton;
class qmMain;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

// The ids of the dialog and of its controls.
enum : int {
  qmID_TOOLBARCFG = 10126,
  qmID_TOOLBARCFG_LABEL = 5105,
  qmID_TOOLBARCFG_TOOLBARS = 10127,
  qmID_TOOLBARCFG_ITEMS = 10128,
  qmID_TOOLBARCFG_NAME = 10129,
  qmID_TOOLBARCFG_ADD_TOOLBAR = 10130,
  qmID_TOOLBARCFG_CATEGORY = 10131,
  qmID_TOOLBARCFG_COMMANDS = 10132,
  qmID_TOOLBARCFG_FIND = 10133,
  qmID_TOOLBARCFG_OK = 5100,
  qmID_TOOLBARCFG_CANCEL = 5101,
  qmID_TOOLBARCFG_DEFAULTS = 10136,
  qmID_TOOLBARCFG_DELETE = 10137,
  qmID_TOOLBARCFG_UP = 10138,
  qmID_TOOLBARCFG_ADD = 10139,
  qmID_TOOLBARCFG_REMOVE = 10140,
  qmID_TOOLBARCFG_DOWN = 10141,
  qmID_RESTOREDEFTB = 10716,
};

// The order of the command list: by display name, by character codes.
int wxCALLBACK wxSortListFunction(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData);

class ToolbarCfg : public qmDialog, public wxClientData {
 public:
  // The built-in toolbars as the restore reads them: by name in upper case.
  typedef ::ToolBarMap ToolBarMap;

  ToolbarCfg() = default;
  // `toolbarName` is the toolbar shown first (empty: "Main"); the toolbars are those of the
  // main window `parent` is or belongs to.
  ToolbarCfg(wxWindow* parent, wxString toolbarName, int id = qmID_TOOLBARCFG, const wxString& caption = wxString(),
             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(580, 530),
             long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  ~ToolbarCfg() override;
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& position, const wxSize& size,
              long style);

  void CreateControls();
  // The answers of the restore dialog.
  void SetTBRestoreFlags(bool removeUserToolbars, bool restoreDefaultToolbars) {
    removeUser = removeUserToolbars;
    restoreDefaults = restoreDefaultToolbars;
  }
  bool GetRemoveUserFlag() const { return removeUser; }
  bool GetRestoreDefaultsFlag() const { return restoreDefaults; }

  // Copies the main window's toolbars into the toolbar box and shows the first one.
  void PrepareToolbarMap();
  // Shows the working copy of the toolbar box's entry in the items list (none: empty).
  void UpdateToolsList(int entry);
  // The command list built again by the category and the find text; `typing`: as the find
  // field builds it (buttons and switches only, in catalogue order).
  void PrepareCommandList(bool typing = false);
  void DeleteCmdList();
  // The tool at `position` taken out and released; the later ones close up.
  static void ShiftUp(ToolBarAttr* toolbar, int position);
  // `item` (owned from now on) put at `position`, the tools from there on one further; nothing
  // (the item released) for a null toolbar or a position past the end.
  static void ShiftDown(ToolBarAttr* toolbar, ToolStruct* item, int position);
  // Releases every working copy and empties the toolbar box.
  void DeleteToolBars();

  // The built-in toolbars read from `text` (none for a null or empty text) and the command map.
  void LoadDefaultToolBar(const wchar_t* text);
  static bool ReadToolLine(const wchar_t* line, wxString& name, wchar_t& type, bool& closing, wxString& cmdId);
  void DeleteDefaultTBMap();
  ToolBarMap* GetDefaultToolBars() const { return defaultToolBars.get(); }
  const ToolbarCommandMap* GetCommandMap() const { return commandMap.get(); }

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  // The working copy of an entry of the toolbar box; null outside it.
  ToolBarAttr* WorkingCopy(int entry) const;
  // The working copy of the selected entry; null when none is selected.
  ToolBarAttr* SelectedToolbar() const;
  const wxArrayString& GetToolbarNames() const { return toolbarNames; }

  wxChoice* GetToolbarBox() const { return toolbarBox; }
  wxListCtrl* GetItemsList() const { return itemsList; }
  wxListCtrl* GetCommandList() const { return cmdList; }
  wxChoice* GetCategoryBox() const { return categoryBox; }
  wxTextCtrl* GetFindField() const { return findField; }
  wxTextCtrl* GetNameField() const { return nameField; }

  void OnToolbarSelect(wxCommandEvent& event);
  void OnAddNewToolbar(wxCommandEvent& event);
  void OnCategorySelect(wxCommandEvent& event);
  void OnListColBeginDrag(wxListEvent& event);
  void OnListColEndDrag(wxListEvent& event);
  void OnFilterCmdList(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnRestoreDefaults(wxCommandEvent& event);
  void OnMoveItemUp(wxCommandEvent& event);
  void OnAddCommands(wxCommandEvent& event);
  void OnRemoveItems(wxCommandEvent& event);
  void OnMoveItemDown(wxCommandEvent& event);
  void OnDelSingleTB(wxCommandEvent& event);
  void OnToolbarItemDblClick(wxListEvent& event);

 private:
  // A working copy as the toolbar box's entry holds it.
  class Working;
  static std::vector<long> SelectedRows(wxListCtrl* list);
  void SelectRows(wxListCtrl* list, const std::vector<long>& rows, bool scroll);
  void AppendToolbar(const wxString& name, std::unique_ptr<ToolBarAttr> copy);

  qmMain* main = nullptr;
  wxString toolbarName;
  wxArrayString toolbarNames;
  bool removeUser = false;
  bool restoreDefaults = false;
  std::unique_ptr<ToolBarMap> defaultToolBars;
  std::unique_ptr<ToolbarCommandMap> commandMap;

  wxChoice* toolbarBox = nullptr;
  qmBitmapButton* deleteButton = nullptr;
  wxListCtrl* itemsList = nullptr;
  wxTextCtrl* nameField = nullptr;
  wxChoice* categoryBox = nullptr;
  wxListCtrl* cmdList = nullptr;
  wxTextCtrl* findField = nullptr;

  wxDECLARE_DYNAMIC_CLASS(ToolbarCfg);
  wxDECLARE_EVENT_TABLE();
};

// The small dialog of "Defaults": whether to restore the built-in toolbars and whether to
// remove the user's toolbars. It hands both answers to the toolbar dialog and does nothing
// itself.
class RestoreDefTB : public qmDialog {
 public:
  RestoreDefTB() = default;
  RestoreDefTB(wxWindow* parent, ToolbarCfg* cfg, int id = qmID_RESTOREDEFTB, const wxString& caption = wxString(),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  wxCheckBox* GetRestoreDefaultsBox() const { return restoreDefaultsBox; }
  wxCheckBox* GetRemoveUserBox() const { return removeUserBox; }

  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

 private:
  wxCheckBox* restoreDefaultsBox = nullptr;
  wxCheckBox* removeUserBox = nullptr;
  ToolbarCfg* toolbarCfg = nullptr;

  wxDECLARE_DYNAMIC_CLASS(RestoreDefTB);
  wxDECLARE_EVENT_TABLE();
};

// The dialog maker of the main window (qmMain::SetToolbarDialog): the dialog made with these
// arguments, shown modally and destroyed.
void qmShowToolbarCfg(wxWindow* parent, const wxString& toolbarName, int id, const wxString& caption,
                      const wxPoint& position, const wxSize& size, long style);
