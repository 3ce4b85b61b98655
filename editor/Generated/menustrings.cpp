// Titles of the main menu's menus and submenus: looked up once, on first use.
#include "menustrings.h"

#include <wx/translation.h>

#include <array>

const wxString& GetMenuTitle(qmMenuTitle title) {
  static const std::array<wxString, MENU_STR_COUNT> titles = [] {
    std::array<wxString, MENU_STR_COUNT> t;
    size_t i = 0;
#define QM_MENU_TITLE_LOOKUP(id, text) t[i++] = wxGetTranslation(text);
    QM_MENU_TITLES(QM_MENU_TITLE_LOOKUP)
#undef QM_MENU_TITLE_LOOKUP
    return t;
  }();
  static const wxString none;
  return (title >= 0 && title < MENU_STR_COUNT) ? titles[title] : none;
}
