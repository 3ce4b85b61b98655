// The text control's context menu, built from the user's context-menu configuration.
#include <wx/intl.h>
#include <wx/menu.h>

#include <memory>

#include "MenuStruct.h"
#include "korImageList.h"
#include "qmConfig.h"
#include "qmRes.h"
#include "qmTextCtrl.h"
#include "qmfunc.h"

namespace {
// The ids run on from this one, so subtracting it from a clipboard item's id gives the number
// GetActiveClipboard returns for that clipboard.
constexpr int kMenuClipboardFirst = 30028;        // ID_CLIPBOARD_NORMAL; 1 to 9 follow
constexpr int kMenuOpenPathToThisFile = 31362;    // ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH
constexpr int kMenuCustomize = 20495;
}  // namespace

// Walks the configuration tree depth first, calling itself for each submenu, and returns the menu
// it was given. A null node leaves that menu as it was, so a missing configuration still gives a
// menu that can be shown.
wxMenu* qmTextCtrl::CreateMenuItems(const MenuStruct* node, wxMenu* menu, korImageList* images,
                                    korImageList* disabledImages) {
  if (!node || !menu) return menu;
  const qmConfig* cfg = qmConfig::Instance();
  const int activeClipboard = mainWindow ? mainWindow->GetActiveClipboard() : 0;
  for (const MenuStruct& child : node->children) {
    if (child.style == "Menu") {
      auto* sub = CreateMenuItems(&child, new wxMenu, images, disabledImages);
      // The parent menu owns the submenu from here on, so deleting the top menu frees the whole
      // tree.
      menu->Append(0, child.label, sub, wxString());
    } else if (child.style == "Item") {
      if (child.label.empty()) continue;
      const int id = wxStrToId(child.name);
      const wxItemKind kind = child.kind == 'R' ? wxITEM_RADIO : child.kind == 'C' ? wxITEM_CHECK : wxITEM_NORMAL;
      wxMenuItem* item = menu->Append(id, child.label, wxString(), kind);
      wxSetMenuItemMargin(item, 24);
      const int image = wxCmd2ImgList(id);
      if (image >= 0 && kind != wxITEM_CHECK && images && disabledImages) {
        wxBitmap normal = images->GetAlphaBitmap(image);
        wxBitmap disabled = disabledImages->GetAlphaBitmap(image);
        wxBitmap checked;
        wxSetMenuItemBitmaps(item, normal, disabled, checked);
      }
      // With user clipboard 3 active, the item with id 30031 gets the tick, since 30031 - 30028 =
      // 3. Without a main window the number is 0 and the tick goes to 30028. A plain item is
      // skipped because the toolkit asserts when it is checked.
      if (child.name.StartsWith("ID_CLIPBOARD") && id - kMenuClipboardFirst == activeClipboard && item->IsCheckable())
        item->Check(true);
      if (id == kMenuOpenPathToThisFile) item->Enable(!(cfg && cfg->directoryUsage == 1));
    } else if (child.style == "Sep") {
      menu->AppendSeparator();
    }
  }
  return menu;
}

// The caller owns the result. The separator and the customize entry are added whatever the
// configuration holds.
wxMenu* qmTextCtrl::CreateContextMenu() {
  auto* menu = new wxMenu;
  const MenuStruct* root = mainWindow ? mainWindow->GetViewPopupMenu() : nullptr;
  CreateMenuItems(root, menu, qmResImgLists::GetImageList(0, 0), qmResImgLists::GetImageList(1, 0));
  menu->AppendSeparator();
  menu->Append(kMenuCustomize, _("Customize Menu..."));
  return menu;
}

void qmTextCtrl::OnRButtonUp(wxMouseEvent& event) {
  std::unique_ptr<wxMenu> menu(new wxMenu);
  // PopupMenu returns only once the menu is closed, so the flag stays set while the menu is up.
  contextMenuOpen = true;
  ProcessMouseUnclick(qmPoint{event.GetX(), event.GetY()});
  // Customising from this menu opens the editor's context menu.
  if (mainWindow) mainWindow->SetPopupMenuToSelect(wxString());
  // Built anew for each click, so the tick and the greyed entry follow the settings of the moment.
  menu.reset(CreateContextMenu());
  PopupMenu(menu.get(), event.GetPosition());
  contextMenuOpen = false;
}
