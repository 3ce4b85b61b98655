// The table of default keys, expanded from the command list as constant data.
#include "qmStr.h"

#include <cstdint>

namespace {

// QM_COMMAND pastes its inKeyTable argument onto QM_ROW_, so in commands.inc that argument must be
// the bare digit 0 or 1. With 1 the command becomes a row; with 0 it expands to nothing and takes
// up no index.
const wxReStrItem restritems[] = {
#define QM_COMMAND(idName, id, inKeyTable, dotted, display, category, toolbar, k0, k1, k2, k3, k4, \
                   menuKind, image, help, menuText)                                              \
  QM_ROW_##inKeyTable(id, dotted, k0, k1, k2, k3, k4, help)
#define QM_ROW_1(id, dotted, k0, k1, k2, k3, k4, help) {id, dotted, {k0, k1, k2, k3, k4}, L"", help},
#define QM_ROW_0(id, dotted, k0, k1, k2, k3, k4, help)
#define QM_KEY_ROW_ONLY(id, dotted, k0, k1, k2, k3, k4, help) \
  QM_ROW_1(id, dotted, k0, k1, k2, k3, k4, help)
#include "commands.inc"
#undef QM_COMMAND
#undef QM_ROW_1
#undef QM_ROW_0
#undef QM_KEY_ROW_ONLY
    {0, nullptr, {nullptr, nullptr, nullptr, nullptr, nullptr}, nullptr, nullptr},
};

// The closing row of nulls is left out, so the last valid index is this count minus one.
const uint64_t restritems_count = sizeof(restritems) / sizeof(restritems[0]) - 1;

}  // namespace

bool wxGetReStrAcc(int index, int& id, const wchar_t*& text, int keymap) {
  if (index < 0 || index >= static_cast<int32_t>(restritems_count)) return false;
  const wxReStrItem& row = restritems[index];
  // For another key map the caller's text stays as it was, though the row's id is still given.
  if (keymap >= 0 && keymap <= 4) text = row.keys[keymap];
  id = row.id;
  return true;
}

const wchar_t* wxGetReStr(int, wxReStrType) { return nullptr; }

const wxReStrItem* wxReStrRows() { return restritems; }
size_t wxReStrRowCount() { return static_cast<size_t>(restritems_count); }
