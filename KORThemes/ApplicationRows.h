// The rows of the theme manager's "Application" page: per category, in the order shown, the
// label and the value of a theme that each row edits.
#pragma once
#include <cstddef>
#include <vector>

#include "Theme.h"

namespace korThemes {

// The value a row edits inside one theme; exactly one pointer is set.
struct ApplicationRowValue {
  ApplicationRowValue() = default;
  explicit ApplicationRowValue(Font& value) : font(&value) {}
  explicit ApplicationRowValue(Color& value) : colour(&value) {}
  explicit ApplicationRowValue(Gradient& value) : gradient(&value) {}
  explicit ApplicationRowValue(ColorBgFg& value) : pair(&value) {}

  Font* font = nullptr;
  Color* colour = nullptr;
  Gradient* gradient = nullptr;
  ColorBgFg* pair = nullptr;
};

struct ApplicationRow {
  enum KIND { FONT, COLOUR, GRADIENT, PAIR };
  int category;       // 0 dockable panes, 1 tabs, 2 toolbars, 3 controls, 4 text editor, 5 menus
  const char* label;  // untranslated
  KIND kind;
  ApplicationRowValue (*value)(Theme& theme);
  bool onlyWithoutSyntax;  // shown only in the mode without syntax colours (MODE_EDITOR_NO_SYNTAX)
};

// Every row of the table, in table order.
const std::vector<ApplicationRow>& AllApplicationRows();
// The rows a category shows in the program's theme mode; none for a category above 5.
std::vector<const ApplicationRow*> ApplicationRowsOf(int category);

}  // namespace korThemes
