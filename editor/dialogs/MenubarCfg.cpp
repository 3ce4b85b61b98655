// The menu customisation dialog.
#include "MenubarCfg.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>

#include "ResDefMenubars.h"
#include "commandid.h"
#include "qmBmpProvider.h"
#include "qmConfig.h"
#include "qmMain.h"
#include "qmMenuConfig.h"
#include "qmMenuText.h"
#include "qmRes.h"

MenubarCfg* MenubarCfg::menubarInst = nullptr;

wxIMPLEMENT_DYNAMIC_CLASS(MenubarCfg, qmDialog);

wxBEGIN_EVENT_TABLE(MenubarCfg, qmDialog)
  EVT_BUTTON(qmID_MENUBAR_OK, MenubarCfg::OnMenuokClick)
  EVT_BUTTON(qmID_MENUBAR_CANCEL, MenubarCfg::OnMenucancelClick)
  EVT_CHOICE(qmID_MENUBAR_CATEGORY, MenubarCfg::OnCmdGroupSelect)
  EVT_TEXT(qmID_MENUBAR_FIND, MenubarCfg::OnFilterCmdList)
  EVT_BUTTON(qmID_MENUBAR_ITEM_UP, MenubarCfg::OnMoveItemUp)
  EVT_BUTTON(qmID_MENUBAR_ITEM_DOWN, MenubarCfg::OnMoveItemDown)
  EVT_BUTTON(qmID_MENUBAR_ITEM_ADD, MenubarCfg::OnAddCommands)
  EVT_BUTTON(qmID_MENUBAR_ITEM_REMOVE, MenubarCfg::OnRemoveItems)
  EVT_BUTTON(qmID_MENUBAR_ITEM_RENAME, MenubarCfg::OnCommandEdit)
  EVT_LIST_BEGIN_LABEL_EDIT(qmID_MENUBAR_ITEMS, MenubarCfg::OnBeginLabelEdit)
  EVT_LIST_END_LABEL_EDIT(qmID_MENUBAR_ITEMS, MenubarCfg::OnEndLabelEdit)
  EVT_BUTTON(qmID_MENUBAR_MENU_UP, MenubarCfg::OnMoveMenuUp)
  EVT_BUTTON(qmID_MENUBAR_MENU_DOWN, MenubarCfg::OnMoveMenuDown)
  EVT_BUTTON(qmID_MENUBAR_MENU_ADD, MenubarCfg::OnAddMenu)
  EVT_BUTTON(qmID_MENUBAR_MENU_REMOVE, MenubarCfg::OnRemoveMenu)
  EVT_BUTTON(qmID_MENUBAR_MENU_RENAME, MenubarCfg::OnMenuLabelEdit)
  EVT_BUTTON(qmID_MENUBAR_DEFAULTS, MenubarCfg::OnRestoreDefaults)
wxEND_EVENT_TABLE()

MenubarCfg::MenubarCfg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

MenubarCfg::~MenubarCfg() {
  if (menubarInst == this) menubarInst = nullptr;
}

bool MenubarCfg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style) {
  // The main window's menus, also when the dialog is opened from another of its dialogs.
  models = dynamic_cast<qmMenuModels*>(parent);
  if (!models) models = qmWin();
  PrepareMenuList();
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style, "dialog")) return false;
  SetAffirmativeId(qmID_MENUBAR_OK);
  SetEscapeId(qmID_MENUBAR_CANCEL);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  const qmConfig* config = qmConfig::Instance();
  const wxString name = config && !config->lastMenuConfig.empty() ? config->lastMenuConfig : _("Default");
  SetTitle(_("Menu Configuration - ") + "[" + name + "]");
  return true;
}

MenubarCfg* MenubarCfg::GetInstance(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                    const wxSize& size, long style) {
  if (!menubarInst && parent) menubarInst = new MenubarCfg(parent, id, caption, pos, size, style);
  return menubarInst;
}

void MenubarCfg::DestroyInstance() {
  if (!menubarInst) return;
  MenubarCfg* dialog = menubarInst;
  menubarInst = nullptr;
  dialog->Destroy();
}

wxString MenubarCfg::RootLabel() const { return _("Menus"); }

void MenubarCfg::PrepareMenuList() {
  ClearMenuTree();
  working = MenuStruct();
  working.style = "Menu";
  if (models) working.children = models->GetMenubars();
  SetPositions(working);
}

void MenubarCfg::CreateControls() {
  Layout layout;
  layout.treeId = qmID_MENUBAR_TREE;
  layout.itemsId = qmID_MENUBAR_ITEMS;
  layout.commandsId = qmID_MENUBAR_COMMANDS;
  layout.categoryId = qmID_MENUBAR_CATEGORY;
  layout.findId = qmID_MENUBAR_FIND;
  const int menuButtons[5] = {qmID_MENUBAR_MENU_UP, qmID_MENUBAR_MENU_ADD, qmID_MENUBAR_MENU_RENAME,
                              qmID_MENUBAR_MENU_REMOVE, qmID_MENUBAR_MENU_DOWN};
  const int itemButtons[5] = {qmID_MENUBAR_ITEM_UP, qmID_MENUBAR_ITEM_ADD, qmID_MENUBAR_ITEM_RENAME,
                              qmID_MENUBAR_ITEM_REMOVE, qmID_MENUBAR_ITEM_DOWN};
  std::copy(menuButtons, menuButtons + 5, layout.menuButtons);
  std::copy(itemButtons, itemButtons + 5, layout.itemButtons);
  layout.treeSize = wxSize(180, 400);
  layout.itemsSize = wxSize(240, 400);
  layout.itemsWidth = 238;
  layout.categoryLabel = _("Category:");
  layout.categories = {"All Commands", "FILE",   "EDIT",  "SEARCH",    "INSERT", "PROJECT", "VIEW",
                       "FORMAT",       "COLUMN", "MACRO", "SCRIPTING", "TOOLS",  "HELP"};
  layout.commandsSize = wxSize(260, 360);
  layout.commandsHeader = _("Available Commands");
  layout.commandsWidth = 160;
  layout.groupWidth = 100;
  layout.commandsStyle = wxLC_REPORT;
  qmMenuTreeDialog::CreateControls(layout);
}

wxBitmap MenubarCfg::ButtonPicture(bool menuColumn, int slot) {
  switch (slot) {
    case 0:
      return CommandPicture(ID_UP);
    case 2:
      return CommandPicture(ID_EDIT_LABEL);
    case 4:
      return CommandPicture(ID_DOWN);
    case 1:
      return qmBmpProvider::GetBmp(menuColumn ? QMBMP_ADD : QMBMP_ARROW_LEFT, IST_16, ILIS_NORMAL);
    default:
      return qmBmpProvider::GetBmp(menuColumn ? QMBMP_REMOVE : QMBMP_ARROW_RIGHT, IST_16, ILIS_NORMAL);
  }
}

void MenubarCfg::AddDialogButtons(wxBoxSizer*, wxBoxSizer* dialogColumn) {
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, qmID_MENUBAR_OK, _("&OK"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxALL, 5);
  buttons->Add(new wxButton(this, qmID_MENUBAR_CANCEL, _("Cancel")), 0, wxALL, 5);
  buttons->Add(new wxButton(this, qmID_MENUBAR_DEFAULTS, _("Defaults")), 0, wxALL, 5);
  dialogColumn->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

void MenubarCfg::LoadDefaultMenubars(const wxString& text) {
  MenuStructList read;
  qmReadMenuText(text, read);
  defaults = std::move(read);
}

void MenubarCfg::LoadSubMenu(qmMenuTextCursor& cursor, MenuStruct& record) { wxLoadSubMenu(cursor, record); }

bool MenubarCfg::ReadMenuLine(const wxString& line, wxString& label, wxChar& letter, bool& last, wxString& command) {
  return wxReadMenuLine(line, label, letter, last, command);
}

void MenubarCfg::OnMoveMenuUp(wxCommandEvent&) { MoveMenu(true); }

void MenubarCfg::OnRestoreDefaults(wxCommandEvent&) {
  {
    ResDefMenubars question(this, this, qmID_RESDEF_MENUBARS, _("Restore Default Menus"), wxDefaultPosition,
                            wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    if (question.ShowModal() != wxID_OK) return;
  }
  LoadDefaultMenubars(qmBuiltinMenuBarText());
  // The built-in menus go; the user's own stay unless they are to go too.
  MenuStructList menus;
  for (MenuStruct& menu : working.children)
    if (menu.user && !removeUserMenus) menus.push_back(std::move(menu));
  ClearMenuTree();
  for (const MenuStruct& menu : defaults) menus.push_back(menu);
  // In the order of the places they had: a kept menu before the default menu of its place.
  std::stable_sort(menus.begin(), menus.end(),
                   [](const MenuStruct& a, const MenuStruct& b) { return a.position < b.position; });
  working.children = std::move(menus);
  RefreshMenuTree();
  UpdateItemList(wxString(), nullptr);
}

void MenubarCfg::OnMenuokClick(wxCommandEvent&) {
  if (models) {
    models->UpdateMenubar(working.children);
    if (!models->FlushMenubarCfg())
      wxMessageBox(wxString::Format(_("The menus could not be written to %s. They are used until the program ends."),
                                    models->GetMenuPath()),
                   _("Menu Configuration"), wxOK | wxICON_WARNING, this);
  }
  EndModal(wxID_OK);
}

void MenubarCfg::OnMenucancelClick(wxCommandEvent&) { EndModal(wxID_CANCEL); }
