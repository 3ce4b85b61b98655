// Builds the toolkit menus of the encodings menu model.
#include "EncodingsMenu.h"

#include <wx/menu.h>

#include "EncodingNames.h"

void CreateEncodingsMenu(wxMenu* menu, int baseId) {
  for (const qmEncodingMenuGroup& group : GetEncodingsMenuGroups(baseId)) {
    wxMenu* sub = new wxMenu;
    for (const qmEncodingMenuItem& item : group.items) sub->Append(item.commandId, item.label, wxString());
    menu->Append(0, group.title, sub, wxString());
  }
}
