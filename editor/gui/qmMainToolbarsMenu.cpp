// The View menu's toolbars submenu: one check item per toolbar, then the image size, the label
// style and the show-all items. Their check marks follow the toolbars (qmMainUpdateUI.cpp).
#include <wx/intl.h>
#include <wx/menu.h>

#include "commandid.h"
#include "qmConfig.h"
#include "qmMain.h"
#include "qmMainEventList.h"

void qmMain::AddToolbarMenu(wxMenu* menu) {
  if (!menu) return;
  // The toolbars in name order; a toolbar beyond the range of their ids gets no item.
  const wxArrayString names = GetToolBarNames();
  for (size_t i = 0; i < names.size() && ID_VIEW_TOOLBAR1 + int(i) <= qmID_VIEW_TOOLBAR_LAST; ++i)
    menu->AppendCheckItem(ID_VIEW_TOOLBAR1 + int(i), names[i], wxString());
  menu->AppendSeparator();
  menu->AppendCheckItem(ID_LARGE_ICONS, _("Large Icons"));
  menu->AppendCheckItem(ID_SMALL_ICONS, _("Small Icons"));
  menu->AppendSeparator();
  menu->AppendRadioItem(ID_TOOLBAR_ICONANDTEXT, _("Icon and Text"));
  menu->AppendRadioItem(ID_TOOLBAR_ICONONLY, _("Icon Only"));
  menu->AppendRadioItem(ID_TOOLBAR_TEXTONLY, _("Text Only"));
  const qmConfig* config = qmConfig::Instance();
  const int state = config ? config->toolbarIconTextState : 0;
  menu->Check(state == 2 ? ID_TOOLBAR_TEXTONLY : state == 1 ? ID_TOOLBAR_ICONONLY : ID_TOOLBAR_ICONANDTEXT, true);
  menu->AppendSeparator();
  menu->AppendCheckItem(ID_SHOWALL_TOOLBARS, _("Show all toolbars"));
}
