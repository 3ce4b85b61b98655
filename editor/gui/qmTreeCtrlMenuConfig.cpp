// The tree of the context-menu customisation dialog: selecting a sub-menu shows its entries, its
// menu adds, deletes and renames sub-menus, and a rename starts from the stored label.
#include <wx/intl.h>

#include "PopupMenuConfig.h"
#include "qmTreeCtrl.h"

void qmTreeCtrl::OnSelChanged(wxTreeEvent& event) {
  event.Skip();
  if (!IsPopupConfigRole()) return;
  PopupMenuConfig* dialog = PopupMenuConfig::GetInstance();
  const wxTreeItemId item = event.GetItem();
  if (dialog && item.IsOk()) dialog->UpdateItemList(GetItemText(item), dialog->MenuOfItem(item));
}

std::vector<Mitem> qmTreeCtrl::PopupConfigMenuEntries(const wxTreeItemId& item) {
  if (item == GetRootItem()) return {{qmTREE_CMD_MENU_ADD, _("Add New"), -1}};
  SelectItem(item);
  return {{qmTREE_CMD_MENU_ADD, _("Add New"), -1},
          {qmTREE_CMD_MENU_DELETE, _("Delete"), -1},
          {qmTREE_CMD_MENU_RENAME, _("Rename"), -1}};
}

void qmTreeCtrl::RunPopupConfigCommand(int id) {
  PopupMenuConfig* dialog = PopupMenuConfig::GetInstance();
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
  PopupMenuConfig* dialog = PopupMenuConfig::GetInstance();
  const MenuStruct* menu = dialog ? dialog->MenuOfItem(item) : nullptr;
  if (!menu) return false;
  // The edit field opens on the item's text: the stored label, marks included.
  m_oldLabel = menu->label;
  SetItemText(item, menu->label);
  return true;
}

void qmTreeCtrl::PopupConfigEndEdit(const wxTreeItemId& item, const wxString& label) {
  PopupMenuConfig* dialog = PopupMenuConfig::GetInstance();
  if (!dialog || !item.IsOk()) return;
  wxString text = label;
  text.Trim(true).Trim(false);
  if (text.empty()) text = m_oldLabel;
  if (text.empty()) {
    const MenuStruct* menu = dialog->MenuOfItem(item);
    SetItemText(item, PopupMenuConfig::TreeLabel(menu ? menu->label : wxString()));
    return;
  }
  dialog->RenameMenu(item, text);
}
