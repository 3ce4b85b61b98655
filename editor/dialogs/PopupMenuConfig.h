// The context-menu customisation dialog: the editor's context menu as a tree of its sub-menus,
// the entries of the chosen menu, and the command catalogue to take new entries from. It edits
// a copy of the main window's context menu; OK hands the copy back and has it written to the
// context-menu file, Cancel throws it away.
#pragma once
#include "qmMenuTreeDialog.h"

// The ids of the dialog and of its controls.
enum : int {
  qmID_POPUPMENU_CONFIG = 10087,
  qmID_POPUPMENU_TREE = 10104,
  qmID_POPUPMENU_ITEMS = 10105,
  qmID_POPUPMENU_COMMANDS = 10106,
  qmID_POPUPMENU_CATEGORY = 10107,
  qmID_POPUPMENU_FIND = 10108,
  qmID_POPUPMENU_MENU_UP = 10109,
  qmID_POPUPMENU_MENU_ADD = 10110,
  qmID_POPUPMENU_MENU_RENAME = 10111,
  qmID_POPUPMENU_MENU_REMOVE = 10112,
  qmID_POPUPMENU_MENU_DOWN = 10113,
  qmID_POPUPMENU_ITEM_UP = 10114,
  qmID_POPUPMENU_ITEM_ADD = 10115,
  qmID_POPUPMENU_ITEM_RENAME = 10116,
  qmID_POPUPMENU_ITEM_REMOVE = 10117,
  qmID_POPUPMENU_ITEM_DOWN = 10118,
};

class PopupMenuConfig : public qmMenuTreeDialog {
 public:
  PopupMenuConfig() = default;
  PopupMenuConfig(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                  long style);
  ~PopupMenuConfig() override;
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);

  // The single dialog, made on first use with these arguments; the tree control asks without
  // any and gets the open dialog (null when none is open).
  static PopupMenuConfig* GetInstance(wxWindow* parent = nullptr, wxWindowID id = qmID_POPUPMENU_CONFIG,
                                      const wxString& caption = wxString(), const wxPoint& pos = wxDefaultPosition,
                                      const wxSize& size = wxDefaultSize, long style = 0);
  static PopupMenuConfig* Existing() { return popupMenuInst; }
  static void DestroyInstance();

  // The sub-menu selected when the dialog is initialised (empty: the root).
  void SetSelection(const wxString& name) { preselect = name; }

  void CreateControls();
  void PrepareMenuList();

  void OnChoiceCategoySelect(wxCommandEvent& event) { OnCmdGroupSelect(event); }
  void OnQuickSearchCmds(wxCommandEvent& event) { OnFilterCmdList(event); }
  void OnMoveMenuUp(wxCommandEvent& event);
  void OnRemoveCommands(wxCommandEvent& event) { OnRemoveItems(event); }
  void OnDialogActivate(wxInitDialogEvent& event);
  void OnPopupCfgOK(wxCommandEvent& event);
  void OnPopupCfgCancel(wxCommandEvent& event);

 protected:
  // The root is the context menu itself; without one the tree stays empty.
  wxString RootLabel() const override { return working.label; }
  bool ShowsEmptyTree() const override { return false; }
  bool RootShowsEntries() const override { return true; }
  wxBitmap ButtonPicture(bool menuColumn, int slot) override;
  void AddDialogButtons(wxBoxSizer* findColumn, wxBoxSizer* dialogColumn) override;

 private:
  static PopupMenuConfig* popupMenuInst;
  wxString preselect;

  wxDECLARE_DYNAMIC_CLASS(PopupMenuConfig);
  wxDECLARE_EVENT_TABLE();
};
