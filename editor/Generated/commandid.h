// Command ids of the editor: one enumerator per row of the command list (commands.inc).
// Rows that give a command a further default key repeat its number under a second name.
#pragma once

enum qmCommandId : int {
#define QM_COMMAND(idName, id, inKeyTable, dotted, display, category, toolbar, k0, k1, k2, k3, k4, \
                   menuKind, image, help, menuText)                                              \
  idName = id,
#define QM_KEY_ROW_ONLY(id, dotted, k0, k1, k2, k3, k4, help)
#include "commands.inc"
#undef QM_COMMAND
#undef QM_KEY_ROW_ONLY
};

// First id of the macro hot keys: a macro's hot key raises this id plus the macro's index.
constexpr int ID_MACRO_HOTKEY_FIRST = 40000;

#include <wx/string.h>

#include <vector>

// One command of the catalogue. Display name, category, help and menu text are in the user
// interface language; the rest is as listed.
class qmCommandIdTable {
 public:
  qmCommandIdTable() = default;
  qmCommandIdTable(const qmCommandIdTable&) = default;
  qmCommandIdTable& operator=(const qmCommandIdTable&) = default;

  // The help's first line; the menu text when there is no help; else the display name.
  wxString GetBestDescription() const;

  wxString idName;       // "ID_FILE_SAVE"
  int id = 0;            // command id; rows giving a command a further key repeat it
  wxString name;         // display name ("Save"), may be empty
  wxString category;     // "File", "Edit", ... or empty
  wxString toolbarKind;  // "Button", "Check", "Combo", "Sep", "KM" or empty
  wxString keys[5];      // default key texts of key maps 0 to 4; " " is no key
  wxString menuKind;     // "M", "C" or empty
  wxString image;        // image index in decimal; "999999" is none
  wxString help;         // status text, a line feed and a tooltip; or one text; or empty
  wxString menuText;     // menu caption with its "&" mnemonic, or empty
};

// Builds the catalogue in the user interface language. Called once at start-up, after the
// translation catalogues are loaded.
void InitCommandStrings();

// The catalogue, in table order; empty until InitCommandStrings has run.
const std::vector<qmCommandIdTable>* GetCommandIdLookupTable();

// Number of commands in the catalogue.
constexpr size_t QM_COMMAND_COUNT = 0
#define QM_COMMAND(idName, id, inKeyTable, dotted, display, category, toolbar, k0, k1, k2, k3, k4, \
                   menuKind, image, help, menuText)                                              \
  +1
#define QM_KEY_ROW_ONLY(id, dotted, k0, k1, k2, k3, k4, help)
#include "commands.inc"
#undef QM_COMMAND
#undef QM_KEY_ROW_ONLY
    ;
