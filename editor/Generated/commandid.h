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
