// Builds the toolkit menus of the encodings menu model.
#include "EncodingsMenu.h"

#include <wx/intl.h>
#include <wx/menu.h>

#include "EncodingNames.h"
#include "commandid.h"

void CreateEncodingsMenu(wxMenu* menu, int baseId) {
  for (const qmEncodingMenuGroup& group : GetEncodingsMenuGroups(baseId)) {
    wxMenu* sub = new wxMenu;
    for (const qmEncodingMenuItem& item : group.items) sub->Append(item.commandId, item.label, wxString());
    menu->Append(0, group.title, sub, wxString());
  }
}

void qmAppendConversionMenu(wxMenu* menu) {
  if (!menu) return;
  CreateEncodingsMenu(menu, ID_FILE_CONVERT_START);
  auto* terminators = new wxMenu;
  terminators->Append(ID_FILE_CONVERT_TOCRLF, _("Windows (CRLF)"));
  terminators->Append(ID_FILE_CONVERT_TOLF, _("Unix (LF)"));
  terminators->Append(ID_FILE_CONVERT_TOCR, _("Classic Mac (CR)"));
  menu->Insert(0, wxID_ANY, _("Line Terminator"), terminators);
}
