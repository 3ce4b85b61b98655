// What the two menu customisation dialogs share (the menu bar's and the context menu's): a tree
// of the menus and sub-menus, the entries of the chosen menu, and the command catalogue to take
// new entries from. Both edit a copy of the main window's menus; each says where the copy comes
// from and where OK hands it back.
#pragma once
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/treebase.h>

#include "MenuStruct.h"
#include "qmDialog.h"

class qmMenuModels;
class qmTreeCtrl;
class wxBoxSizer;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class qmMenuTreeDialog : public qmDialog {
 public:
  ~qmMenuTreeDialog() override;

  // Shows the entries of `menu` (none: an empty list) under a header built from `name`, then
  // rebuilds the command list.
  void UpdateItemList(const wxString& name, MenuStruct* menu);
  // Shows the entries of a tree item's menu under the item's text; the root of a tree whose root
  // holds no entries of its own shows none, under an empty name.
  void ShowItemEntries(const wxTreeItemId& item);
  // A new menu "New Menu" at the end of the menu of `item`, its tree item in rename mode.
  void AddMenu(const wxTreeItemId& item);
  // Drops the menu of `item` with everything below it; nothing for the root.
  void RemoveMenu(const wxTreeItemId& item);
  // The end of an in-place rename of a tree item: `label` (not empty) becomes the menu's.
  void RenameMenu(const wxTreeItemId& item, const wxString& label);
  // The menu a tree item stands for: the working copy for the root; null for no item.
  MenuStruct* MenuOfItem(const wxTreeItemId& item) const;

  void RefreshMenuTree();
  void PrepareCommandList();
  void DeleteCmdList();

  // The shown forms of a label: in the tree (every "&" removed) and in the entry list.
  static wxString TreeLabel(const wxString& label);
  static wxString ListLabel(const wxString& label);

  // The working copy: its entries are the menus the tree shows below its root.
  MenuStruct& GetWorkingCopy() { return working; }
  qmTreeCtrl* GetMenuTree() const { return menuTree; }
  wxListCtrl* GetItemList() const { return itemList; }
  wxListCtrl* GetCommandList() const { return cmdList; }
  wxChoice* GetCategoryChoice() const { return category; }
  wxTextCtrl* GetFindField() const { return findField; }
  // The menu whose entries the entry list shows (null: none).
  MenuStruct* GetShownMenu() const { return shown; }

  void OnCmdGroupSelect(wxCommandEvent& event);
  void OnFilterCmdList(wxCommandEvent& event);
  void OnAddMenu(wxCommandEvent& event);
  void OnMenuLabelEdit(wxCommandEvent& event);
  void OnRemoveMenu(wxCommandEvent& event);
  void OnMoveMenuDown(wxCommandEvent& event);
  void OnMoveItemUp(wxCommandEvent& event);
  void OnAddCommands(wxCommandEvent& event);
  void OnCommandEdit(wxCommandEvent& event);
  void OnRemoveItems(wxCommandEvent& event);
  void OnMoveItemDown(wxCommandEvent& event);
  void OnBeginLabelEdit(wxListEvent& event);
  void OnEndLabelEdit(wxListEvent& event);

 protected:
  // How one dialog lays out the shared controls.
  struct Layout {
    int treeId, itemsId, commandsId, categoryId, findId;
    // The button ids of the menu column and of the entry column, top to bottom.
    int menuButtons[5], itemButtons[5];
    wxSize treeSize, itemsSize, commandsSize;
    int itemsWidth;
    wxString categoryLabel;
    std::vector<const char*> categories;
    wxString commandsHeader;
    int commandsWidth, groupWidth;
    long commandsStyle;
  };

  qmMenuTreeDialog();
  // Builds the controls; the dialog's own buttons come from AddDialogButtons.
  void CreateControls(const Layout& layout);
  // The menu of the selected tree item trades places with the sub-menu before (`up`) or after it.
  void MoveMenu(bool up);
  // No tree items and no menu shown, before the working copy is replaced.
  void ClearMenuTree();
  // Every entry's position set to its index, all the way down.
  void SetPositions(MenuStruct& menu);

  // The text of the tree's root item.
  virtual wxString RootLabel() const = 0;
  // Whether the tree shows its root while the working copy holds no entry.
  virtual bool ShowsEmptyTree() const = 0;
  // Whether the root's entries are shown and edited in the entry list like a menu's.
  virtual bool RootShowsEntries() const = 0;
  // The picture of a button of the menu column (`menuColumn`) or the entry column, by its place
  // from the top (0 to 4).
  virtual wxBitmap ButtonPicture(bool menuColumn, int slot) = 0;
  // The dialog's own buttons: under the find field (`findColumn`) or under the grid.
  virtual void AddDialogButtons(wxBoxSizer* findColumn, wxBoxSizer* dialogColumn) = 0;

  // A command's picture at the buttons' size; an empty face of that size without one.
  static wxBitmap CommandPicture(int commandId);

  // The main window's menus; null for a dialog made without one.
  qmMenuModels* models = nullptr;
  MenuStruct working;

 private:
  // The tree items' link to their menus.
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
  // The menu whose entries an item edits: as MenuOfItem, but none for a root without entries.
  MenuStruct* EntriesOfItem(const wxTreeItemId& item) const;
  std::vector<std::unique_ptr<MenuRef>> refs;
  MenuStruct* shown = nullptr;
  wxString shownName;

  qmTreeCtrl* menuTree = nullptr;
  wxListCtrl* itemList = nullptr;
  wxListCtrl* cmdList = nullptr;
  wxChoice* category = nullptr;
  wxTextCtrl* findField = nullptr;
};
