// Titles of the main menu's menus and submenus: looked up whenever asked, so that they follow
// the message catalogue loaded last.
#include "menustrings.h"

#include <wx/translation.h>

wxString GetMenuTitle(qmMenuTitle title) {
  static const char* const texts[] = {
#define QM_MENU_TITLE_TEXT(id, text) text,
      QM_MENU_TITLES(QM_MENU_TITLE_TEXT)
#undef QM_MENU_TITLE_TEXT
  };
  static_assert(sizeof texts / sizeof texts[0] == MENU_STR_COUNT, "one text per title");
  if (title < 0 || title >= MENU_STR_COUNT) return wxString();
  return wxGetTranslation(texts[title]);
}
