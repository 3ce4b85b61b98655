// The context-menu customisation dialog.
#include "PopupMenuConfig.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/listctrl.h>

#include <algorithm>

#include "commandid.h"
#include "qmMenuConfig.h"
#include "qmTreeCtrl.h"

PopupMenuConfig* PopupMenuConfig::popupMenuInst = nullptr;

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

PopupMenuConfig::PopupMenuConfig(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

PopupMenuConfig::~PopupMenuConfig() = default;

bool PopupMenuConfig::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style) {
  models = dynamic_cast<qmMenuModels*>(parent);
  PrepareMenuList();
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

PopupMenuConfig* PopupMenuConfig::GetInstance(wxWindow* parent, wxWindowID id, const wxString& caption,
                                              const wxPoint& pos, const wxSize& size, long style) {
  if (!popupMenuInst && parent) popupMenuInst = new PopupMenuConfig(parent, id, caption, pos, size, style);
  return popupMenuInst;
}

void PopupMenuConfig::DestroyInstance() {
  if (!popupMenuInst) return;
  PopupMenuConfig* dialog = popupMenuInst;
  popupMenuInst = nullptr;
  dialog->Destroy();
}

void PopupMenuConfig::PrepareMenuList() {
  ClearMenuTree();
  working = MenuStruct();
  const MenuStruct* source = models ? models->GetViewPopupMenu() : nullptr;
  if (!source) return;
  working = *source;
  SetPositions(working);
}

void PopupMenuConfig::CreateControls() {
  Layout layout;
  layout.treeId = qmID_POPUPMENU_TREE;
  layout.itemsId = qmID_POPUPMENU_ITEMS;
  layout.commandsId = qmID_POPUPMENU_COMMANDS;
  layout.categoryId = qmID_POPUPMENU_CATEGORY;
  layout.findId = qmID_POPUPMENU_FIND;
  const int menuButtons[5] = {qmID_POPUPMENU_MENU_UP, qmID_POPUPMENU_MENU_ADD, qmID_POPUPMENU_MENU_RENAME,
                              qmID_POPUPMENU_MENU_REMOVE, qmID_POPUPMENU_MENU_DOWN};
  const int itemButtons[5] = {qmID_POPUPMENU_ITEM_UP, qmID_POPUPMENU_ITEM_ADD, qmID_POPUPMENU_ITEM_RENAME,
                              qmID_POPUPMENU_ITEM_REMOVE, qmID_POPUPMENU_ITEM_DOWN};
  std::copy(menuButtons, menuButtons + 5, layout.menuButtons);
  std::copy(itemButtons, itemButtons + 5, layout.itemButtons);
  layout.treeSize = wxSize(180, 360);
  layout.itemsSize = wxSize(240, 360);
  layout.itemsWidth = 236;
  layout.categoryLabel = _("New Menu: ");
  // The categories of the command list; the first lists every command.
  layout.categories = {"All Commands", "FILE",   "EDIT",   "SEARCH", "INSERT",    "PROJECT",  "VIEW",
                       "FORMAT",       "COLUMN", "MACRO",  "SCRIPTING", "ADVANCED", "HELP"};
  layout.commandsSize = wxSize(270, 320);
  layout.commandsHeader = _("Commands");
  layout.commandsWidth = 170;
  layout.groupWidth = 96;
  layout.commandsStyle = wxLC_REPORT | wxLC_EDIT_LABELS;
  qmMenuTreeDialog::CreateControls(layout);
}

wxBitmap PopupMenuConfig::ButtonPicture(bool menuColumn, int slot) {
  static const int menuCommands[5] = {ID_UP, ID_PLUS, ID_EDIT_LABEL, ID_DELETE, ID_DOWN};
  static const int itemCommands[5] = {ID_UP, ID_BACK, ID_EDIT_LABEL, ID_FORWARD, ID_DOWN};
  return CommandPicture(menuColumn ? menuCommands[slot] : itemCommands[slot]);
}

void PopupMenuConfig::AddDialogButtons(wxBoxSizer* findColumn, wxBoxSizer*) {
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALL, 5);
  auto* ok = new wxButton(this, wxID_OK, _("&OK"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxALL, 5);
  findColumn->Add(buttons, 0, wxGROW);
}

// The menu tree has no move-up of its own: a sub-menu moves up as its neighbour moves down.
void PopupMenuConfig::OnMoveMenuUp(wxCommandEvent&) {}

void PopupMenuConfig::OnDialogActivate(wxInitDialogEvent& event) {
  event.Skip();
  if (!GetMenuTree()) return;
  const wxTreeItemId root = GetMenuTree()->GetRootItem();
  if (!root.IsOk()) return;
  wxTreeItemId target = root;
  if (!preselect.empty()) {
    const wxTreeItemId found = GetMenuTree()->FindItemByString(root, preselect);
    if (found.IsOk()) target = found;
  }
  GetMenuTree()->SelectItem(target);
  // The selection event may not come when the item was already selected.
  ShowItemEntries(target);
}

void PopupMenuConfig::OnPopupCfgOK(wxCommandEvent&) {
  if (models) {
    models->SetPopupMenu(&working);
    if (!models->FlushPopupMenuCfg())
      wxMessageBox(wxString::Format(_("The context menu could not be written to %s. It is used until the program "
                                      "ends."),
                                    models->GetPopupMenuPath()),
                   _("Popup Menu Configuration"), wxOK | wxICON_WARNING, this);
  }
  EndModal(wxID_OK);
}

void PopupMenuConfig::OnPopupCfgCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }
