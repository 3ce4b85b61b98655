// The tree of the menu customisation dialogs: selecting a menu shows its entries, its menu adds,
// deletes and renames menus, and a rename starts from the stored label.
#include <wx/intl.h>

#include "MenubarCfg.h"
#include "PopupMenuConfig.h"
#include "qmTreeCtrl.h"

qmMenuTreeDialog* qmTreeCtrl::ConfigDialog() const {
  if (GetId() == qmTREE_MENU_CONFIG) return MenubarCfg::GetInstance();
  if (GetId() == qmTREE_POPUP_CONFIG) return PopupMenuConfig::GetInstance();
  return nullptr;
}

void qmTreeCtrl::OnSelChanged(wxTreeEvent& event) {
  event.Skip();
  if (!IsPopupConfigRole()) return;
  qmMenuTreeDialog* dialog = ConfigDialog();
  const wxTreeItemId item = event.GetItem();
  // The menu bar's root holds no entries of its own: choosing it leaves the entry list as it
  // is; the button released over it empties the list (OnMouseUp).
  if (GetId() == qmTREE_MENU_CONFIG && item == GetRootItem()) return;
  if (dialog && item.IsOk()) dialog->ShowItemEntries(item);
}

std::vector<Mitem> qmTreeCtrl::PopupConfigMenuEntries(const wxTreeItemId& item) {
  if (item == GetRootItem()) return {{qmTREE_CMD_MENU_ADD, _("Add New"), -1}};
  SelectItem(item);
  return {{qmTREE_CMD_MENU_ADD, _("Add New"), -1},
          {qmTREE_CMD_MENU_DELETE, _("Delete"), -1},
          {qmTREE_CMD_MENU_RENAME, _("Rename"), -1}};
}

void qmTreeCtrl::RunPopupConfigCommand(int id) {
  qmMenuTreeDialog* dialog = ConfigDialog();
  const wxTreeItemId clicked = m_rclickItem;
  if (!dialog || !clicked.IsOk()) return;
  switch (id) {
    case qmTREE_CMD_MENU_ADD:
      dialog->AddMenu(clicked);
      break;
    case qmTREE_CMD_MENU_DELETE:
      dialog->RemoveMenu(clicked);
      break;
    case qmTREE_CMD_MENU_RENAME:
      StartLabelEdit(clicked);
      break;
    default:
      break;
  }
}

bool qmTreeCtrl::PopupConfigBeginEdit(const wxTreeItemId& item) {
  qmMenuTreeDialog* dialog = ConfigDialog();
  const MenuStruct* menu = dialog ? dialog->MenuOfItem(item) : nullptr;
  if (!menu) return false;
  // The edit field opens on the item's text: the stored label, marks included.
  m_oldLabel = menu->label;
  SetItemText(item, menu->label);
  return true;
}

void qmTreeCtrl::PopupConfigEndEdit(const wxTreeItemId& item, const wxString& label) {
  qmMenuTreeDialog* dialog = ConfigDialog();
  if (!dialog || !item.IsOk()) return;
  wxString text = label;
  text.Trim(true).Trim(false);
  if (text.empty()) text = m_oldLabel;
  if (text.empty()) {
    const MenuStruct* menu = dialog->MenuOfItem(item);
    SetItemText(item, qmMenuTreeDialog::TreeLabel(menu ? menu->label : wxString()));
    return;
  }
  dialog->RenameMenu(item, text);
}
