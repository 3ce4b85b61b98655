// Titles of the main menu's menus and submenus, in the user interface language.
#pragma once
#include <wx/string.h>

#define QM_MENU_TITLES(X)                                                           \
  X(MENU_STR_FILE, "&File")                                                          \
  X(MENU_STR_PRINTSETUPCONFIGURATION, "Print Setup/Confi&guration")                  \
  X(MENU_STR_CONVERTTO, "Convert To")                                                \
  X(MENU_STR_RECENTFILES, "Recent F&iles")                                           \
  X(MENU_STR_RECENTPROJECTS, "Recent Projects")                                      \
  X(MENU_STR_EDIT, "&Edit")                                                          \
  X(MENU_STR_CLIPBOARDS, "Clip&boards")                                              \
  X(MENU_STR_DELETE, "D&elete")                                                      \
  X(MENU_STR_HEXFUNCTIONS, "HE&X Functions")                                         \
  X(MENU_STR_SEARCH, "&Search")                                                      \
  X(MENU_STR_INSERT, "I&nsert")                                                      \
  X(MENU_STR_INDIVIDUALTEMPLATES, "Individual Templates")                            \
  X(MENU_STR_PROJECT, "&Project")                                                    \
  X(MENU_STR_ADDTOPROJECT, "&Add To Project")                                        \
  X(MENU_STR_VIEW, "&View")                                                          \
  X(MENU_STR_VIEWSLISTS, "&Views/Lists")                                             \
  X(MENU_STR_TOOLBARS, "&Toolbars")                                                  \
  X(MENU_STR_VIEWASHIGHLIGHTINGFILETYPE, "&View As (Highlighting File Type)")        \
  X(MENU_STR_VIEWASFILEENCODING, "View As (File Encoding)")                          \
  X(MENU_STR_SPACING, "&Spacing")                                                    \
  X(MENU_STR_HIDESHOWLINES, "H&ide/Show Lines")                                      \
  X(MENU_STR_FORMAT1, "Forma&t")                                                     \
  X(MENU_STR_COLUMN, "Co&lumn")                                                      \
  X(MENU_STR_MACRO, "&Macro")                                                        \
  X(MENU_STR_SCRIPTING, "Scr&ipting")                                                \
  X(MENU_STR_TOOLS, "&Tools")                                                        \
  X(MENU_STR_HELP, "&Help")                                                          \
  X(MENU_STR_SORT, "So&rt")                                                          \
  X(MENU_STR_REMOTEFILES, "Remote Files")                                            \
  X(MENU_STR_SELECT, "&Select")                                                      \
  X(MENU_STR_SETFONT, "Set &Font")                                                   \
  X(MENU_STR_FORMAT2, "F&ormat")                                                     \
  X(MENU_STR_ENCODING, "Encoding:")                                                  \
  X(MENU_STR_ENABLE, "Enable:")                                                      \
  X(MENU_STR_OPENASBINARY, "Open as binary")                                         \
  X(MENU_STR_OPENASREADONLY, "Open as read only")                                    \
  X(MENU_STR_SHOWHIDDENFILES, "Show hidden files")                                   \
  X(MENU_STR_FORMAT3, "Format:")                                                     \
  X(MENU_STR_LINETERMINATOR, "Line Terminator:")                                     \
  X(MENU_STR_WRITEBOM, "Write BOM (Unicode Only)")                                   \
  X(MENU_STR_ENCRYPTION, "Encr&yption")                                              \
  X(MENU_STR_PARAGRAPH_FORMATTING, "Paragraph &Formatting")

enum qmMenuTitle {
#define QM_MENU_TITLE_ENUM(id, text) id,
  QM_MENU_TITLES(QM_MENU_TITLE_ENUM)
#undef QM_MENU_TITLE_ENUM
      MENU_STR_COUNT
};

// The title in the language of the message catalogue loaded last (looked up at every call).
wxString GetMenuTitle(qmMenuTitle title);
