// The menu tree, the entry list and the command list of the menu customisation dialogs.
#include "qmMenuTreeDialog.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "CommandData.h"
#include "qmBitmapButton.h"
#include "qmCommandList.h"
#include "qmMenuConfig.h"
#include "qmTreeCtrl.h"

// Shows the menus nested inside `working` as a tree, the chosen menu's entries in a list beside
// it, and the commands that can be added in a third list. Handlers take the selected tree item,
// find its MenuStruct through a MenuRef, change the `children` vector there, renumber the
// positions, and then rebuild the tree section and the lists from the data. `shown` is the menu
// behind the entry list, and a row number there is an index into its `children`. MenuRef and
// `shown` are raw pointers into those vectors, so inserting, erasing or swapping entries must be
// followed by a rebuild of the tree items below.
class qmMenuTreeDialog::MenuRef : public wxClientData {
 public:
  explicit MenuRef(MenuStruct* m) : menu(m) {}
  MenuStruct* menu;
};

namespace {

void MenuTreeRemoveAll(wxString& text, const wxString& what) { text.Replace(what, wxString()); }

// The menu tree in the colours of the dialog's two lists rather than those of the docked panes,
// also after a theme switch while the dialog is open: the theme gives the tree its font, the
// dialog its colours.
class MenuTreeInListColours : public qmTreeCtrl {
 public:
  using qmTreeCtrl::qmTreeCtrl;
  // The base class goes first because it applies the theme's own look; the list colours then
  // replace what it set.
  void ApplyTheme() override {
    qmTreeCtrl::ApplyTheme();
    UseListColours();
  }
  void UseListColours() {
    SetColors(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX), wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
    // Its chosen item as the lists draw theirs, also while another control has the focus: the
    // theme's selection colours are made for the panes' background, not for this one.
    const wxColour selection = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour selectionText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    SetThemeColors(selectionText, selection, selectionText, selection);
  }
};

}  // namespace

qmMenuTreeDialog::qmMenuTreeDialog() = default;

// The tree items point at MenuRef objects owned by `refs`, a member that is destroyed before the
// base class destroys the child windows. Emptying the tree here means no item outlives its link.
qmMenuTreeDialog::~qmMenuTreeDialog() {
  DeleteCmdList();
  if (menuTree) menuTree->DeleteAllItems();
  working.children.clear();
}

// ---- shown forms ----

wxString qmMenuTreeDialog::TreeLabel(const wxString& label) {
  wxString shown = label;
  MenuTreeRemoveAll(shown, "&");
  return shown;
}

wxString qmMenuTreeDialog::ListLabel(const wxString& label) {
  // In a stored label "&&" stands for a visible ampersand and a single "&" marks the access key.
  // In "Paste && &Copy" the search finds p = 7, the second of the pair; `before` becomes "Paste "
  // and `after` " &Copy", and the result is "Paste & Copy". At p = 0 there is nothing before it,
  // and p - 1 would wrap round to a huge length.
  const size_t p = label.find("& ");
  if (p == wxString::npos) return TreeLabel(label);
  // "Paste && &Copy": the ampersand pair before the blank stands for one "&".
  wxString before = p == 0 ? wxString() : label.Left(p - 1);
  wxString after = label.Mid(p + 1);
  MenuTreeRemoveAll(before, "&");
  MenuTreeRemoveAll(after, "&");
  return before + "&" + after;
}

// ---- the working copy and the tree ----

void qmMenuTreeDialog::SetPositions(MenuStruct& menu) {
  // Position equals index at every level, so this has to run after each change to the order or
  // number of entries.
  for (size_t i = 0; i < menu.children.size(); ++i) {
    menu.children[i].position = static_cast<int>(i);
    SetPositions(menu.children[i]);
  }
}

wxTreeItemId qmMenuTreeDialog::AppendMenuItem(const wxTreeItemId& parent, MenuStruct& menu, bool bold) {
  // The tree gets a plain pointer while `refs` keeps ownership. Each MenuRef is allocated
  // separately, so its address stays the same when `refs` grows.
  refs.push_back(std::make_unique<MenuRef>(&menu));
  const wxTreeItemId item = menuTree->AppendItem(parent, TreeLabel(menu.label), -1, -1, TI_PLAIN, refs.back().get());
  if (bold) menuTree->SetItemBold(item, true);
  return item;
}

void qmMenuTreeDialog::AddSubmenus(MenuStruct& menu, const wxTreeItemId& item) {
  for (MenuStruct& entry : menu.children) {
    // Only entries of style "Menu" get a tree item, so an item's place among its siblings is
    // usually not its index in `children`.
    if (entry.style != "Menu") continue;
    const wxTreeItemId child = AppendMenuItem(item, entry, false);
    AddSubmenus(entry, child);
  }
}

void qmMenuTreeDialog::ClearMenuTree() {
  // Items go before `refs`, since they still point at the MenuRef objects freed on the next line.
  if (menuTree) menuTree->DeleteAllItems();
  refs.clear();
  shown = nullptr;
}

void qmMenuTreeDialog::RefreshMenuTree() {
  // With an empty working copy and a dialog that doesn't show an empty tree, whatever the tree
  // holds is left as it is.
  if (!menuTree || (working.children.empty() && !ShowsEmptyTree())) return;
  ClearMenuTree();
  SetPositions(working);
  const wxTreeItemId root = menuTree->AddRoot(TreeLabel(RootLabel()));
  for (MenuStruct& entry : working.children) {
    if (entry.style != "Menu") continue;
    // Menus directly below the root are bold; deeper ones, added by AddSubmenus, are not.
    AddSubmenus(entry, AppendMenuItem(root, entry, true));
  }
  menuTree->Expand(root);
  // A new single-choice tree has its root chosen already; a root that holds no entries of its
  // own leaves the entry list under the header it has ("Menu Commands" at the opening).
  const wxTreeItemId selected = SelectedTreeItem();
  if (selected.IsOk() && (selected != root || RootShowsEntries())) ShowItemEntries(selected);
}

// `item` itself survives and only its descendants are replaced, so the caller's item id stays
// usable afterwards while ids of items below it do not. The MenuRefs of the deleted items remain
// in `refs` until ClearMenuTree.
void qmMenuTreeDialog::RefreshTreeSection(const wxTreeItemId& item, int select) {
  MenuStruct* menu = MenuOfItem(item);
  if (!menu) return;
  menuTree->DeleteChildren(item);
  const bool top = item == menuTree->GetRootItem();
  for (MenuStruct& entry : menu->children) {
    if (entry.style != "Menu") continue;
    AddSubmenus(entry, AppendMenuItem(item, entry, top));
  }
  if (top || menuTree->IsExpanded(item)) menuTree->Expand(item);
  if (select >= 0) {
    wxTreeItemIdValue cookie;
    wxTreeItemId child = menuTree->GetFirstChild(item, cookie);
    // `select` counts sub-menu items, not entries: 2 means the third sub-menu, reached by two
    // steps from the first child. If there are fewer, the walk ends on an invalid item and the
    // selection is left alone.
    for (int i = 0; child.IsOk() && i < select; ++i) child = menuTree->GetNextChild(item, cookie);
    if (child.IsOk()) menuTree->SelectItem(child);
  }
}

MenuStruct* qmMenuTreeDialog::MenuOfItem(const wxTreeItemId& item) const {
  if (!menuTree || !item.IsOk()) return nullptr;
  // The root has no MenuRef, as it stands for `working` itself. The cast is needed because this
  // const method hands out a menu that callers edit.
  if (item == menuTree->GetRootItem()) return const_cast<MenuStruct*>(&working);
  const qmTreeItemData* data = menuTree->GetData(item);
  // Null comes back for an item without data or whose data is not a MenuRef, so callers have to
  // check the result.
  auto* ref = data ? dynamic_cast<MenuRef*>(data->GetMiscData()) : nullptr;
  return ref ? ref->menu : nullptr;
}

MenuStruct* qmMenuTreeDialog::EntriesOfItem(const wxTreeItemId& item) const {
  if (menuTree && item.IsOk() && item == menuTree->GetRootItem() && !RootShowsEntries()) return nullptr;
  return MenuOfItem(item);
}

void qmMenuTreeDialog::ShowItemEntries(const wxTreeItemId& item) {
  MenuStruct* menu = EntriesOfItem(item);
  UpdateItemList(menu ? menuTree->GetItemText(item) : wxString(), menu);
}

wxTreeItemId qmMenuTreeDialog::SelectedTreeItem() const {
  if (!menuTree) return wxTreeItemId();
  return menuTree->GetSelection();
}

// ---- the controls ----

wxBitmap qmMenuTreeDialog::CommandPicture(int commandId) { return qmCommandPicture(commandId); }

void qmMenuTreeDialog::CreateControls(const Layout& layout) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* grid = new wxFlexGridSizer(2, 5, 0, 0);
  // Columns 0, 2 and 4 hold the tree and the two lists and share any extra width; the button
  // columns 1 and 3 keep their size.
  grid->AddGrowableRow(0);
  grid->AddGrowableCol(0);
  grid->AddGrowableCol(2);
  grid->AddGrowableCol(4);
  top->Add(grid, 1, wxGROW | wxALL, 5);

  auto* tree = new MenuTreeInListColours(0, this, layout.treeId, wxDefaultPosition, layout.treeSize,
                                         wxTR_HAS_BUTTONS | wxTR_FULL_ROW_HIGHLIGHT | wxTR_EDIT_LABELS |
                                             wxTR_SINGLE | wxBORDER_SIMPLE);
  tree->UseListColours();
  menuTree = tree;
  grid->Add(menuTree, 1, wxGROW | wxALL, 5);

  // Builds one column of five buttons, with a stretch spacer at each end to keep them vertically
  // centred beside the list.
  auto column = [this](const int (&ids)[5], bool menuColumn) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer();
    for (int i = 0; i < 5; ++i)
      sizer->Add(new qmBitmapButton(this, ids[i], qmButtonFace(ButtonPicture(menuColumn, i)), wxDefaultPosition,
                                    wxSize(32, 32), wxBU_AUTODRAW),
                 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    sizer->AddStretchSpacer();
    return sizer;
  };
  grid->Add(column(layout.menuButtons, true), 0, wxGROW | wxALL, 2);

  itemList = new wxListCtrl(this, layout.itemsId, wxDefaultPosition, layout.itemsSize, wxLC_REPORT | wxLC_EDIT_LABELS);
  qmShowCommandImages(itemList);
  itemList->InsertColumn(0, _("Menu Commands"), wxLIST_FORMAT_LEFT, layout.itemsWidth);
  grid->Add(itemList, 1, wxGROW | wxALL, 5);

  grid->Add(column(layout.itemButtons, false), 0, wxGROW | wxALL, 2);

  auto* commands = new wxBoxSizer(wxVERTICAL);
  auto* categoryRow = new wxBoxSizer(wxHORIZONTAL);
  categoryRow->Add(new wxStaticText(this, wxID_STATIC, layout.categoryLabel), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  wxArrayString categories;
  for (const char* text : layout.categories) categories.Add(wxGetTranslation(text));
  category = new wxChoice(this, layout.categoryId, wxDefaultPosition, wxDefaultSize, categories);
  // A category has to be chosen before PrepareCommandList reads the selected text for its filter.
  category->SetSelection(0);
  categoryRow->Add(category, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  commands->Add(categoryRow, 0, wxGROW);
  cmdList = new wxListCtrl(this, layout.commandsId, wxDefaultPosition, layout.commandsSize, layout.commandsStyle);
  qmShowCommandImages(cmdList);
  cmdList->InsertColumn(0, layout.commandsHeader, wxLIST_FORMAT_LEFT, layout.commandsWidth);
  cmdList->InsertColumn(1, _("Group"), wxLIST_FORMAT_LEFT, layout.groupWidth);
  commands->Add(cmdList, 1, wxGROW | wxALL, 5);
  grid->Add(commands, 1, wxGROW);

  // Four empty cells fill the second row up to its last column, which puts the find field under
  // the command list.
  for (int i = 0; i < 4; ++i) grid->AddSpacer(0);
  auto* bottom = new wxBoxSizer(wxVERTICAL);
  auto* findRow = new wxBoxSizer(wxHORIZONTAL);
  findRow->Add(new wxStaticText(this, wxID_STATIC, _("Find Command:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  findField = new wxTextCtrl(this, layout.findId, wxString());
  findRow->Add(findField, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  bottom->Add(findRow, 0, wxGROW);
  grid->Add(bottom, 0, wxGROW);
  AddDialogButtons(bottom, top);

  // This comes last because it may fill the entry list and the command list. When the root is
  // selected but shows no entries, it stops short of that, so the command list is filled
  // explicitly afterwards.
  RefreshMenuTree();
  PrepareCommandList();
}

// ---- the two lists ----

std::vector<long> qmMenuTreeDialog::SelectedRows(wxListCtrl* list) const {
  // The rows come out in ascending order. The move, add and remove handlers depend on this when
  // they use front() as the topmost row and back() as the lowest.
  std::vector<long> rows;
  for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
       row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    rows.push_back(row);
  return rows;
}

void qmMenuTreeDialog::UpdateItemList(const wxString& name, MenuStruct* menu) {
  if (!itemList) return;
  itemList->DeleteAllItems();
  // Remembered even when `menu` is null, so that ShowEntries can later repeat the same header and
  // the empty list.
  shown = menu;
  shownName = name;
  wxListItem header;
  header.SetMask(wxLIST_MASK_TEXT);
  header.SetText(_("Menu Commands - [") + name.Upper() + _("]"));
  itemList->SetColumn(0, header);
  if (menu) {
    wxFont bold = itemList->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    // One row per entry in the same order, with none skipped, is what lets the handlers use a row
    // number as an index into `children`.
    for (size_t i = 0; i < menu->children.size(); ++i) {
      const MenuStruct& entry = menu->children[i];
      // Full stops at either end are dropped from the shown text only, so "Open..." appears as
      // "Open" while the stored label keeps them.
      wxString text = ListLabel(entry.label);
      while (text.StartsWith(".")) text.Remove(0, 1);
      while (text.EndsWith(".")) text.RemoveLast();
      const long row = itemList->InsertItem(static_cast<long>(i), text, qmCommandRowImage(entry.name));
      if (entry.style == "Menu") itemList->SetItemFont(row, bold);
    }
  }
  // The filter takes account of the commands in the entry list, so the command list has to follow
  // each change there.
  PrepareCommandList();
}

void qmMenuTreeDialog::ShowEntries(const std::vector<long>& select) {
  // Rebuilding the list loses its selection, which is why the rows to select are passed in. Rows
  // outside the new list are skipped.
  UpdateItemList(shown ? shown->label : shownName, shown);
  for (long row : select) {
    if (row < 0 || row >= itemList->GetItemCount()) continue;
    itemList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    itemList->EnsureVisible(row);
  }
}

void qmMenuTreeDialog::DeleteCmdList() { qmDeleteCommandRows(cmdList); }

void qmMenuTreeDialog::PrepareCommandList() {
  // Does nothing until all three controls exist, as UpdateItemList can call this while the dialog
  // is still being built.
  if (!cmdList || !category || !findField) return;
  qmCommandListFilter filter;
  filter.kinds = {"Button", "Check"};
  filter.category = category->GetStringSelection();
  // The choice holds translated category names, so the name for all commands is translated as well
  // to be comparable with the selection.
  filter.allCommands = wxGetTranslation("All Commands");
  filter.find = findField->GetValue();
  filter.taken = qmCommandListTaken(itemList);
  qmFillCommandList(cmdList, filter);
}

// ---- handlers ----

void qmMenuTreeDialog::OnCmdGroupSelect(wxCommandEvent&) { PrepareCommandList(); }

void qmMenuTreeDialog::OnFilterCmdList(wxCommandEvent&) { PrepareCommandList(); }

// The menu tree has no move-up of its own: a sub-menu moves up as its neighbour moves down.
void qmMenuTreeDialog::OnAddMenu(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  // Without a selection the new menu goes to the top level.
  AddMenu(item.IsOk() ? item : menuTree->GetRootItem());
}

void qmMenuTreeDialog::OnMenuLabelEdit(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  if (item.IsOk() && item != menuTree->GetRootItem()) menuTree->EditLabel(item);
}

void qmMenuTreeDialog::OnRemoveMenu(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  RemoveMenu(item.IsOk() ? item : menuTree->GetRootItem());
}

void qmMenuTreeDialog::AddMenu(const wxTreeItemId& item) {
  MenuStruct* menu = MenuOfItem(item);
  if (!menu) return;
  MenuStruct added;
  added.label = "New Menu";
  added.style = "Menu";
  added.kind = ' ';
  added.user = true;
  // The old size is the index the new entry is about to get, so the positions stay right without
  // renumbering.
  added.position = static_cast<int>(menu->children.size());
  menu->children.push_back(std::move(added));
  // The entries of `menu` may have moved in memory: its sub-menu items are made again.
  int index = 0;
  for (const MenuStruct& entry : menu->children)
    if (entry.style == "Menu") ++index;
  menuTree->Expand(item);
  // `index` counted all sub-menus including the new one, which is the last. With Item, Menu, Item
  // and the new Menu it is 2, so sub-menu item 1 is selected.
  RefreshTreeSection(item, index - 1);
  const wxTreeItemId made = SelectedTreeItem();
  // Rename mode starts only if the selection really moved to the new item, so the parent's label
  // is never opened by mistake.
  if (made.IsOk() && made != item) menuTree->EditLabel(made);
}

void qmMenuTreeDialog::RemoveMenu(const wxTreeItemId& item) {
  if (!item.IsOk() || item == menuTree->GetRootItem()) return;
  const wxTreeItemId parent = menuTree->GetItemParent(item);
  MenuStruct* owner = MenuOfItem(parent);
  MenuStruct* menu = MenuOfItem(item);
  if (!owner || !menu) return;
  // Which sub-menu item is selected afterwards: the next one, else the one before.
  int index = 0, count = 0;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = menuTree->GetFirstChild(parent, cookie); child.IsOk();
       child = menuTree->GetNextChild(parent, cookie), ++count)
    if (child == item) index = count;
  // With three sub-menus, removing the first gives 0, the former second one; removing the last
  // gives 1, the one before it. Removing the only one gives -1, and the parent is selected further
  // down.
  const int select = count <= 1 ? -1 : (index + 1 < count ? index : index - 1);
  // The entry is found by address, because labels need not be unique.
  const auto at = std::find_if(owner->children.begin(), owner->children.end(),
                               [menu](const MenuStruct& entry) { return &entry == menu; });
  if (at == owner->children.end()) return;
  if (shown && (shown == menu || shown == owner)) shown = nullptr;
  // The selection leaves the item while its menu still exists; after the erase its MenuRef no
  // longer points at that menu.
  menuTree->SelectItem(parent);
  owner->children.erase(at);
  SetPositions(*owner);
  RefreshTreeSection(parent, select);
  if (select < 0 || !SelectedTreeItem().IsOk()) menuTree->SelectItem(parent);
  const wxTreeItemId now = SelectedTreeItem();
  ShowItemEntries(now);
}

void qmMenuTreeDialog::RenameMenu(const wxTreeItemId& item, const wxString& label) {
  MenuStruct* menu = MenuOfItem(item);
  // An empty label leaves the old name in place, and the root cannot be renamed since its text
  // comes from RootLabel.
  if (!menu || item == menuTree->GetRootItem() || label.empty()) return;
  // The menu keeps the label with its "&" marks; only the tree and the header show it without
  // them.
  menu->label = label;
  menuTree->SetItemText(item, TreeLabel(label));
  menuTree->SetItemBold(item, menuTree->GetItemParent(item) == menuTree->GetRootItem());
  UpdateItemList(TreeLabel(label), menu);
}

void qmMenuTreeDialog::OnMoveMenuDown(wxCommandEvent&) { MoveMenu(false); }

void qmMenuTreeDialog::MoveMenu(bool up) {
  const wxTreeItemId item = SelectedTreeItem();
  if (!item.IsOk() || item == menuTree->GetRootItem()) return;
  const wxTreeItemId next = up ? menuTree->GetPrevSibling(item) : menuTree->GetNextSibling(item);
  if (!next.IsOk()) return;
  const wxTreeItemId parent = menuTree->GetItemParent(item);
  MenuStruct* owner = MenuOfItem(parent);
  MenuStruct* a = MenuOfItem(item);
  MenuStruct* b = MenuOfItem(next);
  if (!owner || !a || !b) return;
  // The index of the moved item among the sub-menu items, for the selection afterwards.
  int index = 0;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = menuTree->GetFirstChild(parent, cookie); child.IsOk() && child != item;
       child = menuTree->GetNextChild(parent, cookie))
    ++index;
  // Read now because the rebuild replaces this item by a new one, which is opened again at the
  // end.
  const bool expanded = menuTree->IsExpanded(item);
  // The two sub-menus trade places; the entries between them stay where they are.
  std::swap(*a, *b);
  // The swap exchanged contents, so `a` and `b` now each address the other menu and the tree items
  // are out of date. For Item, A, Item, B, moving A down gives Item, B, Item, A, and the selected
  // sub-menu goes from 0 to 1.
  SetPositions(*owner);
  if (shown == a || shown == b) shown = nullptr;
  menuTree->SelectItem(parent);
  RefreshTreeSection(parent, up ? index - 1 : index + 1);
  const wxTreeItemId moved = SelectedTreeItem();
  if (moved.IsOk() && expanded) menuTree->Expand(moved);
  ShowItemEntries(moved);
}

void qmMenuTreeDialog::OnMoveItemUp(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  if (!item.IsOk() || !shown) return;
  const std::vector<long> rows = SelectedRows(itemList);
  // If the top row is selected, nothing moves, which keeps a multiple selection from being
  // squeezed together.
  if (rows.empty() || rows.front() == 0) return;
  std::vector<long> select;
  for (long s : rows) {
    if (s >= static_cast<long>(shown->children.size())) break;
    // Going from the top down moves a block as a whole: with rows 2 and 3 of A B C D, the swaps
    // give A C B D and then A C D B.
    std::swap(shown->children[s - 1], shown->children[s]);
    select.push_back(s - 1);
  }
  SetPositions(*shown);
  MenuStruct* menu = shown;
  RefreshTreeSection(item);
  // Set again after the tree rebuild so that ShowEntries lists the edited menu, whatever happened
  // to `shown` in between.
  shown = menu;
  ShowEntries(select);
}

void qmMenuTreeDialog::OnMoveItemDown(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  if (!item.IsOk() || !shown) return;
  const std::vector<long> rows = SelectedRows(itemList);
  const long last = itemList->GetItemCount() - 1;
  if (rows.empty() || rows.back() >= last || rows.back() + 1 >= static_cast<long>(shown->children.size())) return;
  std::vector<long> select;
  // Going from the bottom up is essential here: with rows 1 and 2 of A B C D, the swaps give A B D
  // C and then A D B C. From the top down, B would be carried past C and the block torn apart.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    std::swap(shown->children[*it], shown->children[*it + 1]);
    select.push_back(*it + 1);
  }
  SetPositions(*shown);
  MenuStruct* menu = shown;
  RefreshTreeSection(item);
  shown = menu;
  ShowEntries(select);
}

void qmMenuTreeDialog::OnAddCommands(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  MenuStruct* menu = EntriesOfItem(item);
  if (!menu) return;
  shown = menu;
  const std::vector<long> commands = SelectedRows(cmdList);
  if (commands.empty()) return;
  const std::vector<long> rows = SelectedRows(itemList);
  // New entries go below the topmost selected row, or at the end without a selection. With rows 2
  // and 5 selected, the first goes to index 3 and the next to 4, in the order of the command list.
  long at = rows.empty() ? static_cast<long>(menu->children.size()) : rows.front() + 1;
  at = std::min(at, static_cast<long>(menu->children.size()));
  std::vector<long> added;
  for (long row : commands) {
    // The row's item data is a pointer to its CommandData. It is read before ShowEntries, which
    // rebuilds the command list.
    const auto* data = reinterpret_cast<const CommandData*>(cmdList->GetItemData(row));
    if (!data) continue;
    MenuStruct entry;
    entry.label = data->GetCmdName();
    entry.name = data->GetCmdId();
    const wxString type = data->GetCmdType();
    // "Button" and "Check", the two kinds the command list is filtered for, both become "Item" in
    // a menu; other types are kept as they are.
    entry.style = type == "Button" || type == "Check" ? wxString("Item") : type;
    entry.kind = data->GetMenuStyle().empty() ? wxChar(0) : wxChar(data->GetMenuStyle()[0]);
    menu->children.insert(menu->children.begin() + at, std::move(entry));
    added.push_back(at++);
  }
  SetPositions(*menu);
  RefreshTreeSection(item);
  shown = menu;
  ShowEntries(added);
  const long first = commands.front();
  // The command list has been rebuilt by now. A single added command leaves the selection at the
  // same row number, or at the last row if the list became shorter; after several it goes to the
  // top. An empty list gives -1 and selects nothing.
  const long pick = commands.size() > 1 ? 0 : std::min(first, static_cast<long>(cmdList->GetItemCount()) - 1);
  if (pick >= 0) cmdList->SetItemState(pick, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void qmMenuTreeDialog::OnRemoveItems(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  if (!item.IsOk() || !shown || itemList->GetItemCount() == 0) return;
  const std::vector<long> rows = SelectedRows(itemList);
  if (rows.empty()) return;
  // From the bottom up, so that the rows above keep their indices.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it < static_cast<long>(shown->children.size())) shown->children.erase(shown->children.begin() + *it);
  SetPositions(*shown);
  MenuStruct* menu = shown;
  RefreshTreeSection(item);
  shown = menu;
  const long count = static_cast<long>(menu->children.size());
  // Selects the entry that followed the lowest removed row. Removing rows 2 and 3 of 6 gives 3 - 2
  // + 1 = 2, the former row 4. Removing row 5 of 6 is limited to 4, the new last row, and removing
  // everything gives -1.
  const long select = std::min(rows.back() - static_cast<long>(rows.size()) + 1, count - 1);
  ShowEntries(select >= 0 ? std::vector<long>{select} : std::vector<long>());
}

void qmMenuTreeDialog::OnCommandEdit(wxCommandEvent&) {
  const std::vector<long> rows = SelectedRows(itemList);
  if (!rows.empty()) itemList->EditLabel(rows.front());
}

void qmMenuTreeDialog::OnBeginLabelEdit(wxListEvent& event) {
  const long row = event.GetIndex();
  if (!shown || row < 0 || row >= static_cast<long>(shown->children.size())) {
    event.Veto();
    return;
  }
  // The edit shows the stored label with its marks.
  itemList->SetItemText(row, shown->children[row].label);
  // The edit field may already hold the shortened text, so it is set as well; ChangeValue does
  // this without sending a text event.
  if (wxTextCtrl* edit = itemList->GetEditControl()) edit->ChangeValue(shown->children[row].label);
}

void qmMenuTreeDialog::OnEndLabelEdit(wxListEvent& event) {
  const long row = event.GetIndex();
  // The control must not store the typed text itself, because the row shows a form of the label
  // without its marks. The row text is set below instead, also after a cancel, since
  // OnBeginLabelEdit put the raw label there.
  event.Veto();
  if (!shown || row < 0 || row >= static_cast<long>(shown->children.size())) return;
  MenuStruct& entry = shown->children[row];
  const wxString text = event.IsEditCancelled() ? wxString() : event.GetLabel();
  if (!text.empty()) entry.label = text;
  wxString display = text.empty() ? TreeLabel(entry.label) : ListLabel(entry.label);
  MenuTreeRemoveAll(display, ".");
  itemList->SetItemText(row, display);
  // Only a renamed sub-menu has a tree item whose text must change.
  if (!text.empty() && entry.style == "Menu") {
    MenuStruct* menu = shown;
    RefreshTreeSection(SelectedTreeItem());
    shown = menu;
  }
}

