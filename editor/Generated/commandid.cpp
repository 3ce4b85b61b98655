// The command catalogue: built once from the command list, in the user interface language.
#include "commandid.h"

#include <wx/translation.h>

namespace {

struct CommandRow {
  const wchar_t* idName;
  int id;
  const wchar_t* name;
  const wchar_t* category;
  const wchar_t* toolbarKind;
  const wchar_t* keys[5];
  const wchar_t* menuKind;
  const wchar_t* image;
  const wchar_t* help;
  const wchar_t* menuText;
};

const CommandRow kRows[] = {
#define QM_COMMAND(idName, id, inKeyTable, dotted, display, category, toolbar, k0, k1, k2, k3, k4, \
                   menuKind, image, help, menuText)                                              \
  {L## #idName, id, display, category, toolbar, {k0, k1, k2, k3, k4}, menuKind, image, help, menuText},
#define QM_KEY_ROW_ONLY(id, dotted, k0, k1, k2, k3, k4, help)
#include "commands.inc"
#undef QM_COMMAND
#undef QM_KEY_ROW_ONLY
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == QM_COMMAND_COUNT, "one row per command");

std::vector<qmCommandIdTable> translatedCmdTable;

// The text in the user interface language; an empty text is not looked up (it would find a
// catalogue's header). A text that no loaded catalogue holds is the text itself, taken as it is:
// the toolkit's lookup would first add it to its own store of untranslated texts, which nothing
// here reads (an insertion for each of the two thousand texts at every start).
wxString Translated(const wchar_t* text) {
  if (!text || !*text) return wxString();
  const wxString key(text);
  const wxTranslations* translations = wxTranslations::Get();
  const wxString* found = translations ? translations->GetTranslatedString(key) : nullptr;
  return found ? *found : key;
}

}  // namespace

wxString qmCommandIdTable::GetBestDescription() const {
  if (!help.empty()) return help.BeforeFirst('\n');
  if (!menuText.empty()) return menuText;
  return name;
}

void InitCommandStrings() {
  std::vector<qmCommandIdTable> built(QM_COMMAND_COUNT);
  for (size_t i = 0; i < QM_COMMAND_COUNT; ++i) {
    const CommandRow& row = kRows[i];
    qmCommandIdTable& r = built[i];
    r.idName = row.idName;
    r.id = row.id;
    r.name = Translated(row.name);
    r.category = Translated(row.category);
    r.toolbarKind = row.toolbarKind;
    for (int k = 0; k < 5; ++k) r.keys[k] = row.keys[k];
    r.menuKind = row.menuKind;
    r.image = row.image;
    r.help = Translated(row.help);
    r.menuText = Translated(row.menuText);
  }
  // The first build takes the rows as they are; a later one keeps the rows where they are.
  if (translatedCmdTable.empty()) {
    translatedCmdTable.swap(built);
    return;
  }
  translatedCmdTable.clear();
  translatedCmdTable.resize(built.size());
  for (size_t i = 0; i < built.size(); ++i) translatedCmdTable[i] = built[i];
}

const std::vector<qmCommandIdTable>* GetCommandIdLookupTable() { return &translatedCmdTable; }
