// The context-menu customisation dialog.
#include "PopupMenuConfig.h"

#include <wx/button.h>
#include <wx/image.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "CommandData.h"
#include "commandid.h"
#include "korImageList.h"
#include "qmBitmapButton.h"
#include "qmCommandListImages.h"
#include "qmMenuConfig.h"
#include "qmRes.h"
#include "qmTreeCtrl.h"
#include "qmfunc.h"

// Edits a private tree of nested menu vectors and mirrors it in three controls: a tree of
// sub-menus, a list of one menu's entries and a list of commands. Tree items hold plain pointers
// into those vectors, so an insert, erase or swap can leave them pointing at the wrong entry. The
// editing handlers therefore follow one order: change the vector, bring the positions up to date,
// rebuild the affected tree section, then fill the entry list again. Filling the entry list also
// rebuilds the command list, which leaves out commands the entry list already shows. `shown` names
// the menu on display, and a row number in the entry list is an index into its children.
PopupMenuConfig* PopupMenuConfig::popupMenuInst = nullptr;

// Carries a menu pointer through the tree control's client data. It does not own the menu, and it
// is good only while the vector holding that menu keeps its elements in place. The MenuRef objects
// themselves belong to `refs`.
class PopupMenuConfig::MenuRef : public wxClientData {
 public:
  explicit MenuRef(MenuStruct* m) : menu(m) {}
  MenuStruct* menu;
};

wxIMPLEMENT_DYNAMIC_CLASS(PopupMenuConfig, qmDialog);

wxBEGIN_EVENT_TABLE(PopupMenuConfig, qmDialog)
  EVT_CHOICE(qmID_POPUPMENU_CATEGORY, PopupMenuConfig::OnChoiceCategoySelect)
  EVT_TEXT(qmID_POPUPMENU_FIND, PopupMenuConfig::OnQuickSearchCmds)
  EVT_BUTTON(qmID_POPUPMENU_MENU_UP, PopupMenuConfig::OnMoveMenuUp)
  EVT_BUTTON(qmID_POPUPMENU_MENU_ADD, PopupMenuConfig::OnAddMenu)
  EVT_BUTTON(qmID_POPUPMENU_MENU_RENAME, PopupMenuConfig::OnMenuLabelEdit)
  EVT_BUTTON(qmID_POPUPMENU_MENU_REMOVE, PopupMenuConfig::OnRemoveMenu)
  EVT_BUTTON(qmID_POPUPMENU_MENU_DOWN, PopupMenuConfig::OnMoveMenuDown)
  EVT_BUTTON(qmID_POPUPMENU_ITEM_UP, PopupMenuConfig::OnMoveItemUp)
  EVT_BUTTON(qmID_POPUPMENU_ITEM_ADD, PopupMenuConfig::OnAddCommands)
  EVT_BUTTON(qmID_POPUPMENU_ITEM_RENAME, PopupMenuConfig::OnCommandEdit)
  EVT_BUTTON(qmID_POPUPMENU_ITEM_REMOVE, PopupMenuConfig::OnRemoveCommands)
  EVT_BUTTON(qmID_POPUPMENU_ITEM_DOWN, PopupMenuConfig::OnMoveItemDown)
  EVT_LIST_BEGIN_LABEL_EDIT(qmID_POPUPMENU_ITEMS, PopupMenuConfig::OnBeginLabelEdit)
  EVT_LIST_END_LABEL_EDIT(qmID_POPUPMENU_ITEMS, PopupMenuConfig::OnEndLabelEdit)
  EVT_INIT_DIALOG(PopupMenuConfig::OnDialogActivate)
  EVT_BUTTON(wxID_OK, PopupMenuConfig::OnPopupCfgOK)
  EVT_BUTTON(wxID_CANCEL, PopupMenuConfig::OnPopupCfgCancel)
wxEND_EVENT_TABLE()

namespace {

// The categories of the command list; the first lists every command.
const char* const kPopupCategories[] = {"All Commands", "FILE",   "EDIT",      "SEARCH",   "INSERT",
                                        "PROJECT",      "VIEW",   "FORMAT",    "COLUMN",   "MACRO",
                                        "SCRIPTING",    "ADVANCED", "HELP"};

void PopupRemoveAll(wxString& text, const wxString& what) { text.Replace(what, wxString()); }

}  // namespace

PopupMenuConfig::PopupMenuConfig(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

// The order matters: the CommandData objects are freed while the command list still exists to hand
// out their pointers, and the tree items go before `refs`, a member destroyed after this body,
// frees the MenuRef objects they point to.
PopupMenuConfig::~PopupMenuConfig() {
  DeleteCmdList();
  if (menuTree) menuTree->DeleteAllItems();
  working.children.clear();
}

bool PopupMenuConfig::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style) {
  // The cast goes sideways from the window to its menu interface and gives null when the parent
  // does not offer one. The dialog then starts with an empty menu, and OK stores nothing.
  models = dynamic_cast<qmMenuModels*>(parent);
  // Runs before any control exists, so it only fills `working`; CreateControls below builds the
  // tree from it and needs it ready.
  PrepareMenuList();
  // Command events of the controls stop at this dialog instead of travelling on to the parent
  // window's handlers.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

// The arguments count only for the call that creates the dialog; later calls return the existing
// one unchanged. Without a parent nothing is created. `popupMenuInst` is set after the constructor
// has returned, so a call without a parent that arrives while the controls are being built still
// gets null.
PopupMenuConfig* PopupMenuConfig::GetInstance(wxWindow* parent, wxWindowID id, const wxString& caption,
                                              const wxPoint& pos, const wxSize& size, long style) {
  if (!popupMenuInst && parent) popupMenuInst = new PopupMenuConfig(parent, id, caption, pos, size, style);
  return popupMenuInst;
}

void PopupMenuConfig::DestroyInstance() {
  if (!popupMenuInst) return;
  PopupMenuConfig* dialog = popupMenuInst;
  // Cleared before Destroy(), because wxWidgets may delete a top-level window later, from idle
  // time. From here on GetInstance no longer returns the dialog that is going away.
  popupMenuInst = nullptr;
  dialog->Destroy();
}

// ---- shown forms ----

wxString PopupMenuConfig::TreeLabel(const wxString& label) {
  wxString shown = label;
  PopupRemoveAll(shown, "&");
  return shown;
}

// Keeps a literal ampersand visible while dropping the mnemonic marks. For "Paste && &Copy" the
// search finds "& " at index 7; `before` is the first 6 characters, "Paste ", and `after` is "
// &Copy", which loses its mark. Joined with one "&" they give "Paste & Copy". Labels without "& "
// take the same form as in the tree.
wxString PopupMenuConfig::ListLabel(const wxString& label) {
  const size_t p = label.find("& ");
  if (p == wxString::npos) return TreeLabel(label);
  // "Paste && &Copy": the ampersand pair before the blank stands for one "&".
  wxString before = p == 0 ? wxString() : label.Left(p - 1);
  wxString after = label.Mid(p + 1);
  PopupRemoveAll(before, "&");
  PopupRemoveAll(after, "&");
  return before + "&" + after;
}

// ---- the working copy and the tree ----

void PopupMenuConfig::SetPositions(MenuStruct& menu) {
  // Numbers all children, not just sub-menus, from 0 in vector order and at every depth. Code that
  // reorders or removes entries calls this afterwards so that `position` agrees with the index
  // again.
  for (size_t i = 0; i < menu.children.size(); ++i) {
    menu.children[i].position = static_cast<int>(i);
    SetPositions(menu.children[i]);
  }
}

void PopupMenuConfig::PrepareMenuList() {
  // Tree items go first, since they point to the MenuRef objects that the next line frees. `shown`
  // is reset because it may point into the old content of `working`, which is about to be
  // replaced.
  if (menuTree) menuTree->DeleteAllItems();
  refs.clear();
  shown = nullptr;
  working = MenuStruct();
  const MenuStruct* source = models ? models->GetViewPopupMenu() : nullptr;
  if (!source) return;
  // A deep enough copy is what lets Cancel simply drop the dialog: edits go to `working`, and the
  // source is reached again only through the OK handler.
  working = *source;
  SetPositions(working);
}

// `menu` must be the element inside its parent's vector, not a copy, because its address is
// stored. The MenuRef is put into `refs` first, so it has an owner before the tree item refers to
// it.
wxTreeItemId PopupMenuConfig::AppendMenuItem(const wxTreeItemId& parent, MenuStruct& menu, bool bold) {
  refs.push_back(std::make_unique<MenuRef>(&menu));
  const wxTreeItemId item = menuTree->AppendItem(parent, TreeLabel(menu.label), -1, -1, TI_PLAIN, refs.back().get());
  if (bold) menuTree->SetItemBold(item, true);
  return item;
}

// Only entries of style "Menu" get a tree item; plain commands and separators appear in the entry
// list alone. The n-th child item in the tree is therefore the n-th sub-menu, not the n-th entry
// of the vector.
void PopupMenuConfig::AddSubmenus(MenuStruct& menu, const wxTreeItemId& item) {
  for (MenuStruct& entry : menu.children) {
    if (entry.style != "Menu") continue;
    const wxTreeItemId child = AppendMenuItem(item, entry, false);
    AddSubmenus(entry, child);
  }
}

void PopupMenuConfig::RefreshMenuTree() {
  // With no entries at all the tree gets no root item either, so callers have to check the root id
  // before using it.
  if (!menuTree || working.children.empty()) return;
  menuTree->DeleteAllItems();
  refs.clear();
  // The root carries no MenuRef; MenuOfItem recognises it by its id and answers with `working`.
  // First-level sub-menus are bold, deeper ones are not.
  const wxTreeItemId root = menuTree->AddRoot(TreeLabel(working.label));
  for (MenuStruct& entry : working.children) {
    if (entry.style != "Menu") continue;
    AddSubmenus(entry, AppendMenuItem(root, entry, true));
  }
  menuTree->Expand(root);
  const wxTreeItemId selected = SelectedTreeItem();
  if (selected.IsOk()) UpdateItemList(menuTree->GetItemText(selected), MenuOfItem(selected));
}

void PopupMenuConfig::RefreshTreeSection(const wxTreeItemId& item, int select) {
  MenuStruct* menu = MenuOfItem(item);
  if (!menu) return;
  // The old items are removed, but their MenuRef objects stay in `refs` until the whole tree is
  // rebuilt or the dialog ends. Nothing the tree may still refer to is freed here.
  menuTree->DeleteChildren(item);
  const bool top = item == menuTree->GetRootItem();
  for (MenuStruct& entry : menu->children) {
    if (entry.style != "Menu") continue;
    AddSubmenus(entry, AppendMenuItem(item, entry, top));
  }
  if (top || menuTree->IsExpanded(item)) menuTree->Expand(item);
  // `select` counts sub-menu items only. With entries Copy, Menu A, Paste, Menu B, a `select` of 1
  // picks Menu B. A number past the last child leaves the selection alone.
  if (select >= 0) {
    wxTreeItemIdValue cookie;
    wxTreeItemId child = menuTree->GetFirstChild(item, cookie);
    for (int i = 0; child.IsOk() && i < select; ++i) child = menuTree->GetNextChild(item, cookie);
    if (child.IsOk()) menuTree->SelectItem(child);
  }
}

// The result points into `working` and stays usable only until the vector that holds the menu
// changes. Fetch it again after an edit of the parent menu. An item without a MenuRef gives null,
// which the callers treat as nothing to do.
MenuStruct* PopupMenuConfig::MenuOfItem(const wxTreeItemId& item) const {
  if (!menuTree || !item.IsOk()) return nullptr;
  if (item == menuTree->GetRootItem()) return const_cast<MenuStruct*>(&working);
  const qmTreeItemData* data = menuTree->GetData(item);
  auto* ref = data ? dynamic_cast<MenuRef*>(data->GetMiscData()) : nullptr;
  return ref ? ref->menu : nullptr;
}

wxTreeItemId PopupMenuConfig::SelectedTreeItem() const {
  if (!menuTree) return wxTreeItemId();
  return menuTree->GetSelection();
}

// ---- the controls ----

int PopupMenuConfig::ListImage(int commandId) { return listImages ? listImages->Index(commandId) : -1; }

void PopupMenuConfig::CreateControls() {
  // Must come before the lists are filled, since ListImage answers -1 without it. The dialog keeps
  // ownership of the image list: SetImageList below, unlike AssignImageList, does not hand it to
  // the control, so both lists can share it.
  listImages = std::make_unique<qmCommandListImages>();
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  // Five columns in the first row: tree, menu buttons, entry list, entry buttons, commands. Only
  // the three wide columns grow with the dialog; the button columns keep their width.
  auto* grid = new wxFlexGridSizer(2, 5, 0, 0);
  grid->AddGrowableRow(0);
  grid->AddGrowableCol(0);
  grid->AddGrowableCol(2);
  grid->AddGrowableCol(4);
  top->Add(grid, 1, wxGROW | wxALL, 5);

  menuTree = new qmTreeCtrl(0, this, qmID_POPUPMENU_TREE, wxDefaultPosition, wxSize(180, 360),
                            wxTR_HAS_BUTTONS | wxTR_FULL_ROW_HIGHLIGHT | wxTR_EDIT_LABELS | wxTR_SINGLE |
                                wxBORDER_SIMPLE);
  // In the colours of the dialog's two lists rather than those of the docked panes.
  menuTree->SetColors(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX),
                      wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
  grid->Add(menuTree, 1, wxGROW | wxALL, 5);

  auto button = [this](int id, int command) { return qmCommandPictureButton(this, id, command); };
  // Pairs the two arrays by index, so the button id and the command that supplies its picture must
  // stand at the same place in both.
  auto column = [&](const int (&ids)[5], const int (&commands)[5]) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer();
    for (int i = 0; i < 5; ++i) sizer->Add(button(ids[i], commands[i]), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    sizer->AddStretchSpacer();
    return sizer;
  };
  grid->Add(column({qmID_POPUPMENU_MENU_UP, qmID_POPUPMENU_MENU_ADD, qmID_POPUPMENU_MENU_RENAME,
                    qmID_POPUPMENU_MENU_REMOVE, qmID_POPUPMENU_MENU_DOWN},
                   {ID_UP, ID_PLUS, ID_EDIT_LABEL, ID_DELETE, ID_DOWN}),
            0, wxGROW | wxALL, 2);

  itemList = new wxListCtrl(this, qmID_POPUPMENU_ITEMS, wxDefaultPosition, wxSize(240, 360),
                            wxLC_REPORT | wxLC_EDIT_LABELS);
  itemList->SetImageList(listImages->GetList(), wxIMAGE_LIST_SMALL);
  itemList->InsertColumn(0, _("Menu Commands"), wxLIST_FORMAT_LEFT, 236);
  grid->Add(itemList, 1, wxGROW | wxALL, 5);

  grid->Add(column({qmID_POPUPMENU_ITEM_UP, qmID_POPUPMENU_ITEM_ADD, qmID_POPUPMENU_ITEM_RENAME,
                    qmID_POPUPMENU_ITEM_REMOVE, qmID_POPUPMENU_ITEM_DOWN},
                   {ID_UP, ID_BACK, ID_EDIT_LABEL, ID_FORWARD, ID_DOWN}),
            0, wxGROW | wxALL, 2);

  auto* commands = new wxBoxSizer(wxVERTICAL);
  auto* categoryRow = new wxBoxSizer(wxHORIZONTAL);
  categoryRow->Add(new wxStaticText(this, wxID_STATIC, _("New Menu: ")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  wxArrayString categories;
  for (const char* text : kPopupCategories) categories.Add(wxGetTranslation(text));
  category = new wxChoice(this, qmID_POPUPMENU_CATEGORY, wxDefaultPosition, wxDefaultSize, categories);
  category->SetSelection(0);
  categoryRow->Add(category, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  commands->Add(categoryRow, 0, wxGROW);
  cmdList = new wxListCtrl(this, qmID_POPUPMENU_COMMANDS, wxDefaultPosition, wxSize(270, 320),
                           wxLC_REPORT | wxLC_EDIT_LABELS);
  cmdList->SetImageList(listImages->GetList(), wxIMAGE_LIST_SMALL);
  cmdList->InsertColumn(0, _("Commands"), wxLIST_FORMAT_LEFT, 170);
  cmdList->InsertColumn(1, _("Group"), wxLIST_FORMAT_LEFT, 96);
  commands->Add(cmdList, 1, wxGROW | wxALL, 5);
  grid->Add(commands, 1, wxGROW);

  // Four empty cells fill the second row up to its last column, which puts the find field and the
  // buttons under the command list.
  for (int i = 0; i < 4; ++i) grid->AddSpacer(0);
  auto* bottom = new wxBoxSizer(wxVERTICAL);
  auto* findRow = new wxBoxSizer(wxHORIZONTAL);
  findRow->Add(new wxStaticText(this, wxID_STATIC, _("Find Command:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  findField = new wxTextCtrl(this, qmID_POPUPMENU_FIND, wxString());
  findRow->Add(findField, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  bottom->Add(findRow, 0, wxGROW);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALL, 5);
  auto* ok = new wxButton(this, wxID_OK, _("&OK"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxALL, 5);
  bottom->Add(buttons, 0, wxGROW);
  grid->Add(bottom, 0, wxGROW);

  RefreshMenuTree();
  // Needed even though filling the entry list does the same: with an empty menu or no selected
  // tree item, RefreshMenuTree returns without touching the command list.
  PrepareCommandList();
}

// ---- the two lists ----

std::vector<long> PopupMenuConfig::SelectedRows(wxListCtrl* list) const {
  std::vector<long> rows;
  for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
       row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    rows.push_back(row);
  return rows;
}

// The one place that ties `shown` to the rows on display. Each child gets exactly one row at its
// own index, whatever its style; skipping an entry here would make every handler that indexes
// `shown->children` by row act on the wrong one.
void PopupMenuConfig::UpdateItemList(const wxString& name, MenuStruct* menu) {
  if (!itemList) return;
  itemList->DeleteAllItems();
  shown = menu;
  shownName = name;
  wxListItem header;
  // With only the text in the mask, the column keeps its width and format.
  header.SetMask(wxLIST_MASK_TEXT);
  header.SetText(_("Menu Commands - [") + name.Upper() + _("]"));
  itemList->SetColumn(0, header);
  if (menu) {
    wxFont bold = itemList->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    for (size_t i = 0; i < menu->children.size(); ++i) {
      const MenuStruct& entry = menu->children[i];
      wxString text = ListLabel(entry.label);
      while (text.StartsWith(".")) text.Remove(0, 1);
      while (text.EndsWith(".")) text.RemoveLast();
      const long row = itemList->InsertItem(static_cast<long>(i), text, ListImage(wxStrToId(entry.name)));
      if (entry.style == "Menu") itemList->SetItemFont(row, bold);
    }
  }
  // The commands left out depend on the rows just filled in. This frees the CommandData of all
  // command rows, so no pointer taken from them may be used after this call.
  PrepareCommandList();
}

// Filling the list loses the selection, so the handlers pass the rows to select as they are after
// the edit. Rows outside the list are ignored.
void PopupMenuConfig::ShowEntries(const std::vector<long>& select) {
  UpdateItemList(shown ? shown->label : shownName, shown);
  for (long row : select) {
    if (row < 0 || row >= itemList->GetItemCount()) continue;
    itemList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    itemList->EnsureVisible(row);
  }
}

// The list control does not free its item data, so the CommandData objects are deleted here before
// the rows go. Clearing the command list with DeleteAllItems alone would leak them.
void PopupMenuConfig::DeleteCmdList() {
  if (!cmdList) return;
  for (long row = 0; row < cmdList->GetItemCount(); ++row)
    delete reinterpret_cast<CommandData*>(cmdList->GetItemData(row));
  cmdList->DeleteAllItems();
}

void PopupMenuConfig::PrepareCommandList() {
  // The controls are created one after another; until all three exist there is nothing to fill or
  // to filter by.
  if (!cmdList || !category || !findField) return;
  DeleteCmdList();
  const wxString chosen = category->GetStringSelection();
  const wxString filter = findField->GetValue().Lower();
  const wxString separator = _("Separator");
  // The separator is always row 0, whatever the filter, the category or the entries already
  // present, so a menu can take several.
  long row = cmdList->InsertItem(0, separator, ListImage(ID_SEPARATOR));
  cmdList->SetItem(row, 1, wxString());
  cmdList->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(new CommandData("ID_SEPARATOR", separator, "Sep", "M",
                                                                            wxString())));
  // Compares the text the entry list shows, in lower case, not the command id. An entry shown as
  // "Copy" hides the catalogue command "copy", and a renamed entry no longer hides its command.
  std::vector<wxString> taken;
  for (long i = 0; i < itemList->GetItemCount(); ++i) taken.push_back(itemList->GetItemText(i).Lower());
  // The choice control holds translated texts, so this has to be translated the same way to be
  // recognised as the selected one.
  const wxString allCommands = wxGetTranslation("All Commands");
  const wxString separatorLower = _("separator").Lower();
  const std::vector<qmCommandIdTable>* catalogue = GetCommandIdLookupTable();
  if (!catalogue) return;
  for (const qmCommandIdTable& record : *catalogue) {
    const wxString lower = record.name.Lower();
    if (record.name.empty() || std::find(taken.begin(), taken.end(), lower) != taken.end()) continue;
    if (record.toolbarKind != "Button" && record.toolbarKind != "Check") continue;
    if (!filter.empty() && !lower.Contains(filter)) continue;
    // The separator already has its own row at the top; a catalogue record of that name would list
    // it twice.
    if (lower == separatorLower) continue;
    if (chosen != allCommands && record.category.Upper() != chosen) continue;
    row = cmdList->InsertItem(cmdList->GetItemCount(), record.name, ListImage(record.id));
    cmdList->SetItem(row, 1, record.category);
    cmdList->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(new CommandData(record.idName, record.name,
                                                                              record.toolbarKind, record.menuKind,
                                                                              record.help)));
  }
}

// ---- handlers ----

void PopupMenuConfig::OnChoiceCategoySelect(wxCommandEvent&) { PrepareCommandList(); }

void PopupMenuConfig::OnQuickSearchCmds(wxCommandEvent&) { PrepareCommandList(); }

// The menu tree has no move-up of its own: a sub-menu moves up as its neighbour moves down.
void PopupMenuConfig::OnMoveMenuUp(wxCommandEvent&) {}

// Without a selection the new sub-menu goes to the top level. If the tree has no root, AddMenu
// finds no menu for the invalid id and does nothing.
void PopupMenuConfig::OnAddMenu(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  AddMenu(item.IsOk() ? item : menuTree->GetRootItem());
}

void PopupMenuConfig::OnMenuLabelEdit(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  if (item.IsOk() && item != menuTree->GetRootItem()) menuTree->EditLabel(item);
}

void PopupMenuConfig::OnRemoveMenu(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  RemoveMenu(item.IsOk() ? item : menuTree->GetRootItem());
}

void PopupMenuConfig::AddMenu(const wxTreeItemId& item) {
  MenuStruct* menu = MenuOfItem(item);
  if (!menu) return;
  MenuStruct added;
  added.label = "New Menu";
  added.style = "Menu";
  added.kind = ' ';
  added.user = true;
  // Taken before the push, so the size is the index the new entry will get. The entry goes at the
  // end, and the others keep their positions.
  added.position = static_cast<int>(menu->children.size());
  menu->children.push_back(std::move(added));
  // The entries of `menu` may have moved in memory: its sub-menu items are made again.
  int index = 0;
  // Turns the new entry's place into a sub-menu number for RefreshTreeSection. With Menu A, Copy,
  // Menu B and the new one the count is 3, and `select` becomes 2.
  for (const MenuStruct& entry : menu->children)
    if (entry.style == "Menu") ++index;
  menuTree->Expand(item);
  RefreshTreeSection(item, index - 1);
  const wxTreeItemId made = SelectedTreeItem();
  // If the selection did not move to a child, nothing is put into rename mode, so the parent is
  // not renamed by mistake.
  if (made.IsOk() && made != item) menuTree->EditLabel(made);
}

void PopupMenuConfig::RemoveMenu(const wxTreeItemId& item) {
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
  // The next sibling moves into the removed one's number. Of three, removing number 1 selects 1
  // again, formerly number 2; removing number 2, the last, selects 1. For an only child it is -1,
  // and the parent is selected instead.
  const int select = count <= 1 ? -1 : (index + 1 < count ? index : index - 1);
  // Found by address, not by label, because two sub-menus may have the same name.
  const auto at = std::find_if(owner->children.begin(), owner->children.end(),
                               [menu](const MenuStruct& entry) { return &entry == menu; });
  if (at == owner->children.end()) return;
  if (shown && (shown == menu || shown == owner)) shown = nullptr;
  // Moves the selection off the item before its menu is erased. After the erase `menu` no longer
  // points to the removed sub-menu and must not be used; later siblings have shifted too, so the
  // section is rebuilt.
  menuTree->SelectItem(parent);
  owner->children.erase(at);
  SetPositions(*owner);
  RefreshTreeSection(parent, select);
  if (select < 0 || !SelectedTreeItem().IsOk()) menuTree->SelectItem(parent);
  const wxTreeItemId now = SelectedTreeItem();
  UpdateItemList(now.IsOk() ? menuTree->GetItemText(now) : wxString(), MenuOfItem(now));
}

void PopupMenuConfig::RenameMenu(const wxTreeItemId& item, const wxString& label) {
  MenuStruct* menu = MenuOfItem(item);
  // An empty label is refused, so the sub-menu keeps its old name. The stored label keeps its "&"
  // marks; only the tree text loses them.
  if (!menu || item == menuTree->GetRootItem() || label.empty()) return;
  menu->label = label;
  menuTree->SetItemText(item, TreeLabel(label));
  menuTree->SetItemBold(item, menuTree->GetItemParent(item) == menuTree->GetRootItem());
  UpdateItemList(TreeLabel(label), menu);
}

void PopupMenuConfig::OnMoveMenuDown(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  if (!item.IsOk() || item == menuTree->GetRootItem()) return;
  const wxTreeItemId next = menuTree->GetNextSibling(item);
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
  const bool expanded = menuTree->IsExpanded(item);
  // The two sub-menus trade places; the entries between them stay where they are.
  std::swap(*a, *b);
  // The swap exchanged whole entries, positions included, so they are numbered again. For Menu A,
  // Copy, Menu B the result is Menu B, Copy, Menu A, with positions 0, 1, 2.
  SetPositions(*owner);
  // After the swap these addresses hold the other sub-menu. The call to UpdateItemList at the end
  // sets `shown` from the item selected by then.
  if (shown == a || shown == b) shown = nullptr;
  menuTree->SelectItem(parent);
  RefreshTreeSection(parent, index + 1);
  const wxTreeItemId moved = SelectedTreeItem();
  if (moved.IsOk() && expanded) menuTree->Expand(moved);
  UpdateItemList(moved.IsOk() ? menuTree->GetItemText(moved) : wxString(), MenuOfItem(moved));
}

void PopupMenuConfig::OnMoveItemUp(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  if (!item.IsOk() || !shown) return;
  const std::vector<long> rows = SelectedRows(itemList);
  // A selection that includes the top row does not move at all, which keeps the selected rows in
  // their relative order.
  if (rows.empty() || rows.front() == 0) return;
  std::vector<long> select;
  // Works from the top down, so a block moves as one. With a, b, c, d and rows 1 and 2 selected,
  // the swaps give b, a, c, d and then b, c, a, d, and rows 0 and 1 are selected afterwards.
  for (long s : rows) {
    if (s >= static_cast<long>(shown->children.size())) break;
    std::swap(shown->children[s - 1], shown->children[s]);
    select.push_back(s - 1);
  }
  SetPositions(*shown);
  // Only the children were changed, so the address of the menu itself still holds. It is saved and
  // put back so that the list shows the edited menu whatever the tree rebuild does to `shown`.
  MenuStruct* menu = shown;
  RefreshTreeSection(item);
  shown = menu;
  ShowEntries(select);
}

void PopupMenuConfig::OnMoveItemDown(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  if (!item.IsOk() || !shown) return;
  const std::vector<long> rows = SelectedRows(itemList);
  const long last = itemList->GetItemCount() - 1;
  if (rows.empty() || rows.back() >= last || rows.back() + 1 >= static_cast<long>(shown->children.size())) return;
  std::vector<long> select;
  // From the bottom up, the mirror image of moving up. With a, b, c, d and rows 1 and 2 selected,
  // c passes d first, then b does, giving a, d, b, c with rows 3 and 2 selected.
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

void PopupMenuConfig::OnAddCommands(wxCommandEvent&) {
  const wxTreeItemId item = SelectedTreeItem();
  MenuStruct* menu = MenuOfItem(item);
  if (!menu) return;
  shown = menu;
  const std::vector<long> commands = SelectedRows(cmdList);
  if (commands.empty()) return;
  const std::vector<long> rows = SelectedRows(itemList);
  // New entries go after the first selected row, or at the end when none is selected. With row 1
  // selected, two commands land at 2 and 3, in the order of the command list.
  long at = rows.empty() ? static_cast<long>(menu->children.size()) : rows.front() + 1;
  at = std::min(at, static_cast<long>(menu->children.size()));
  std::vector<long> added;
  for (long row : commands) {
    const auto* data = reinterpret_cast<const CommandData*>(cmdList->GetItemData(row));
    if (!data) continue;
    MenuStruct entry;
    entry.label = data->GetCmdName();
    entry.name = data->GetCmdId();
    const wxString type = data->GetCmdType();
    // Both button types become "Item"; another type, such as the separator's "Sep", is taken over
    // as the style.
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
  // An added command usually drops out of the rebuilt command list and its successor takes its
  // row, so selecting the same row again lets the user add one after the other. After adding
  // several, row 0 is selected.
  const long pick = commands.size() > 1 ? 0 : std::min(first, static_cast<long>(cmdList->GetItemCount()) - 1);
  if (pick >= 0) cmdList->SetItemState(pick, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void PopupMenuConfig::OnRemoveCommands(wxCommandEvent&) {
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
  // Selects the entry that followed the last removed one. Removing rows 1 and 3 of six gives 3 - 2
  // + 1 = 2, where old row 4 now stands. If the tail was removed it falls back to the last entry,
  // and an empty menu gives -1, no selection.
  const long select = std::min(rows.back() - static_cast<long>(rows.size()) + 1, count - 1);
  ShowEntries(select >= 0 ? std::vector<long>{select} : std::vector<long>());
}

void PopupMenuConfig::OnCommandEdit(wxCommandEvent&) {
  const std::vector<long> rows = SelectedRows(itemList);
  if (!rows.empty()) itemList->EditLabel(rows.front());
}

void PopupMenuConfig::OnBeginLabelEdit(wxListEvent& event) {
  const long row = event.GetIndex();
  if (!shown || row < 0 || row >= static_cast<long>(shown->children.size())) {
    event.Veto();
    return;
  }
  // The edit shows the stored label with its marks.
  itemList->SetItemText(row, shown->children[row].label);
  // ChangeValue puts the text in without sending a text event, which SetValue would do.
  if (wxTextCtrl* edit = itemList->GetEditControl()) edit->ChangeValue(shown->children[row].label);
}

void PopupMenuConfig::OnEndLabelEdit(wxListEvent& event) {
  const long row = event.GetIndex();
  // Vetoed in every case, so the control does not write the typed text into the row by itself; the
  // row text is set below from the stored label.
  event.Veto();
  if (!shown || row < 0 || row >= static_cast<long>(shown->children.size())) return;
  MenuStruct& entry = shown->children[row];
  const wxString text = event.IsEditCancelled() ? wxString() : event.GetLabel();
  if (!text.empty()) entry.label = text;
  wxString display = text.empty() ? TreeLabel(entry.label) : ListLabel(entry.label);
  PopupRemoveAll(display, ".");
  itemList->SetItemText(row, display);
  // Only a sub-menu has a tree item whose text can be out of date; for other entries the tree is
  // left alone.
  if (!text.empty() && entry.style == "Menu") {
    MenuStruct* menu = shown;
    RefreshTreeSection(SelectedTreeItem());
    shown = menu;
  }
}

void PopupMenuConfig::OnDialogActivate(wxInitDialogEvent& event) {
  event.Skip();
  if (!menuTree) return;
  const wxTreeItemId root = menuTree->GetRootItem();
  if (!root.IsOk()) return;
  wxTreeItemId target = root;
  if (!preselect.empty()) {
    // A name that is not in the tree leaves the root selected.
    const wxTreeItemId found = menuTree->FindItemByString(root, preselect);
    if (found.IsOk()) target = found;
  }
  menuTree->SelectItem(target);
  // The selection event may not come when the item was already selected.
  UpdateItemList(menuTree->GetItemText(target), MenuOfItem(target));
}

void PopupMenuConfig::OnPopupCfgOK(wxCommandEvent&) {
  if (models) {
    models->SetPopupMenu(&working);
    // A failed write only brings up the warning. The dialog still closes with wxID_OK, since the
    // menu has already been handed over by then.
    if (!models->FlushPopupMenuCfg())
      wxMessageBox(wxString::Format(_("The context menu could not be written to %s. It is used until the program "
                                      "ends."),
                                    models->GetPopupMenuPath()),
                   _("Popup Menu Configuration"), wxOK | wxICON_WARNING, this);
  }
  EndModal(wxID_OK);
}

void PopupMenuConfig::OnPopupCfgCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }
