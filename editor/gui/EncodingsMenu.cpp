// Builds the toolkit menus of the encodings menu model.
#include "EncodingsMenu.h"

#include <wx/intl.h>
#include <wx/menu.h>

#include <memory>
#include <utility>
#include <vector>

#include "EncodingNames.h"
#include "commandid.h"

void CreateEncodingsMenu(wxMenu* menu, int baseId) {
  for (const qmEncodingMenuGroup& group : GetEncodingsMenuGroups(baseId)) {
    wxMenu* sub = new wxMenu;
    for (const qmEncodingMenuItem& item : group.items) sub->Append(item.commandId, item.label, wxString());
    menu->Append(0, group.title, sub, wxString());
  }
}

void CreateEncodingsMenuFilledOnOpen(wxMenu* menu, int baseId) {
  // The submenus and the items each is to hold, until the first opening fills them; the items'
  // labels are made then too.
  auto pending = std::make_shared<std::vector<std::pair<wxMenu*, std::vector<qmEncodingMenuItem>>>>();
  for (qmEncodingMenuGroup& group : GetEncodingsMenuGroups(baseId, false)) {
    wxMenu* sub = new wxMenu;
    menu->Append(0, group.title, sub, wxString());
    pending->emplace_back(sub, std::move(group.items));
  }
  menu->Bind(wxEVT_MENU_OPEN, [pending, baseId](wxMenuEvent& event) {
    for (const auto& [sub, items] : *pending) {
      for (const qmEncodingMenuItem& item : items)
        sub->Append(item.commandId, GetEncodingMenuLabel(qmFileEncoding(item.commandId - baseId)), wxString());
    }
    pending->clear();
    event.Skip();
  });
}

void qmAppendConversionMenu(wxMenu* menu, bool encodingsOnOpen) {
  if (!menu) return;
  if (encodingsOnOpen)
    CreateEncodingsMenuFilledOnOpen(menu, ID_FILE_CONVERT_START);
  else
    CreateEncodingsMenu(menu, ID_FILE_CONVERT_START);
  auto* terminators = new wxMenu;
  terminators->Append(ID_FILE_CONVERT_TOCRLF, _("Windows (CRLF)"));
  terminators->Append(ID_FILE_CONVERT_TOLF, _("Unix (LF)"));
  terminators->Append(ID_FILE_CONVERT_TOCR, _("Classic Mac (CR)"));
  menu->Insert(0, wxID_ANY, _("Line Terminator"), terminators);
}
