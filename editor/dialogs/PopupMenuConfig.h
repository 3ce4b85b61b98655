// The context-menu customisation dialog: the editor's context menu as a tree of its sub-menus,
// the entries of the chosen menu, and the command catalogue to take new entries from. It edits
// a copy of the main window's context menu; OK hands the copy back and has it written to the
// context-menu file, Cancel throws it away.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include <wx/imaglist.h>
#include <wx/treebase.h>

#include "MenuStruct.h"
#include "qmDialog.h"

class qmBitmapButton;
class qmCommandListImages;
class qmMenuModels;
class qmTreeCtrl;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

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

class PopupMenuConfig : public qmDialog {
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
  // Shows the entries of `menu` (none: an empty list) under a header built from `name`, then
  // rebuilds the command list.
  void UpdateItemList(const wxString& name, MenuStruct* menu);
  // A new sub-menu "New Menu" at the end of the menu of `item`, its tree item in rename mode.
  void AddMenu(const wxTreeItemId& item);
  // Drops the sub-menu of `item` with everything below it; nothing for the root.
  void RemoveMenu(const wxTreeItemId& item);
  // The end of an in-place rename of a tree item: `label` (not empty) becomes the sub-menu's.
  void RenameMenu(const wxTreeItemId& item, const wxString& label);
  // The menu a tree item stands for: the working copy for the root; null for no item.
  MenuStruct* MenuOfItem(const wxTreeItemId& item) const;

  void CreateControls();
  void PrepareMenuList();
  void RefreshMenuTree();
  void PrepareCommandList();
  void DeleteCmdList();

  // The shown forms of a label: in the tree (every "&" removed) and in the entry list.
  static wxString TreeLabel(const wxString& label);
  static wxString ListLabel(const wxString& label);

  MenuStruct& GetWorkingCopy() { return working; }
  qmTreeCtrl* GetMenuTree() const { return menuTree; }
  wxListCtrl* GetItemList() const { return itemList; }
  wxListCtrl* GetCommandList() const { return cmdList; }
  wxChoice* GetCategoryChoice() const { return category; }
  wxTextCtrl* GetFindField() const { return findField; }
  // The menu whose entries the entry list shows (null: none).
  MenuStruct* GetShownMenu() const { return shown; }

  void OnChoiceCategoySelect(wxCommandEvent& event);
  void OnQuickSearchCmds(wxCommandEvent& event);
  void OnMoveMenuUp(wxCommandEvent& event);
  void OnAddMenu(wxCommandEvent& event);
  void OnMenuLabelEdit(wxCommandEvent& event);
  void OnRemoveMenu(wxCommandEvent& event);
  void OnMoveMenuDown(wxCommandEvent& event);
  void OnMoveItemUp(wxCommandEvent& event);
  void OnAddCommands(wxCommandEvent& event);
  void OnCommandEdit(wxCommandEvent& event);
  void OnRemoveCommands(wxCommandEvent& event);
  void OnMoveItemDown(wxCommandEvent& event);
  void OnBeginLabelEdit(wxListEvent& event);
  void OnEndLabelEdit(wxListEvent& event);
  void OnDialogActivate(wxInitDialogEvent& event);
  void OnPopupCfgOK(wxCommandEvent& event);
  void OnPopupCfgCancel(wxCommandEvent& event);

 private:
  static PopupMenuConfig* popupMenuInst;

  // The tree items' link to their sub-menus.
  class MenuRef;
  wxTreeItemId AppendMenuItem(const wxTreeItemId& parent, MenuStruct& menu, bool bold);
  void AddSubmenus(MenuStruct& menu, const wxTreeItemId& item);
  // Builds the sub-menu items below `item` again from its menu, selecting the `select`-th of
  // them afterwards when given (entries may have moved, so the old items are stale).
  void RefreshTreeSection(const wxTreeItemId& item, int select = -1);
  // The entries of the menu shown again, these rows selected and scrolled into view.
  void ShowEntries(const std::vector<long>& select);
  std::vector<long> SelectedRows(wxListCtrl* list) const;
  wxTreeItemId SelectedTreeItem() const;
  void SetPositions(MenuStruct& menu);
  // The main window's menus (the parent); null for a dialog made without one.
  qmMenuModels* models = nullptr;
  // The command pictures the two lists show, taken from the command images as rows need them:
  // the list index of each command image row (-1: none).
  int ListImage(int commandId);
  std::unique_ptr<qmCommandListImages> listImages;
  MenuStruct working;
  std::vector<std::unique_ptr<MenuRef>> refs;
  MenuStruct* shown = nullptr;
  wxString shownName;
  wxString preselect;

  qmTreeCtrl* menuTree = nullptr;
  wxListCtrl* itemList = nullptr;
  wxListCtrl* cmdList = nullptr;
  wxChoice* category = nullptr;
  wxTextCtrl* findField = nullptr;

  wxDECLARE_DYNAMIC_CLASS(PopupMenuConfig);
  wxDECLARE_EVENT_TABLE();
};
