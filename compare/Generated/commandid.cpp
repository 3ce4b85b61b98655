// The command table, built on first use from CommandTable.inc, and the map from id to row.
#include "commandid.h"

#include <wx/translation.h>

#include <cwctype>
#include <string>

namespace {

// The constant columns of one row, as CommandTable.inc lists them.
struct CommandRow {
  const wchar_t* label;
  const wchar_t* idName;
  const wchar_t* idText;
  const wchar_t* defaultKeys;
  const wchar_t* customKeys;
  const wchar_t* style;
  const wchar_t* description;
  const wchar_t* group;
  const wchar_t* imageIdText;
  const wchar_t* menuText;
};

#define TW_WIDE_TEXT(x) L## #x
#define TW_ID_TEXT(x) TW_WIDE_TEXT(x)

constexpr CommandRow kRows[] = {
#define TW_COMMAND(ident, idName, id, label, menuText, description, group, style, defaultKeys, \
                   customKeys, imageIdText)                                                    \
  {label, idName, TW_ID_TEXT(id), defaultKeys, customKeys, style, description, group, imageIdText, menuText},
#include "CommandTable.inc"
#undef TW_COMMAND
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == TW_COMMAND_COUNT, "one row per command");

// The table and the id map live together; the map is declared last so that it is destroyed
// first, before the plain labels of the table.
struct CommandStore {
  Commands table[TW_COMMAND_COUNT + TW_COMMAND_TABLE_NULL_RECORDS];
  // The translated label and description of each row; the table's pointers point here, so
  // they outlive the catalogue that gave them.
  std::wstring translated[TW_COMMAND_COUNT][2];
  CmdIDToCmdDataMap map;

  CommandStore() {
    for (int i = 0; i < TW_COMMAND_COUNT; ++i) {
      const CommandRow& r = kRows[i];
      Commands& c = table[i];
      c.label = r.label;
      c.idName = r.idName;
      c.idText = r.idText;
      c.defaultKeys = r.defaultKeys;
      c.customKeys = r.customKeys;
      c.style = r.style;
      c.description = r.description;
      c.group = r.group;
      c.imageIdText = r.imageIdText;
      c.menuText = r.menuText;
    }
  }
};

// Built on first use, so that nothing touches the toolkit during static initialisation.
CommandStore& TheCommandStore() {
  static CommandStore store;
  return store;
}

// The text in the interface language. An empty text stays empty without a lookup: looking up
// the empty text would find a catalogue's header.
std::wstring Translated(const wchar_t* text) {
  if (!text || !*text) return std::wstring();
  return wxGetTranslation(wxString(text)).ToStdWstring();
}

}  // namespace

int32_t CommandTextToInt(const wchar_t* text) {
  if (!text) return 0;
  while (std::iswspace(static_cast<wint_t>(*text))) ++text;
  bool negative = false;
  if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
  uint32_t value = 0;
  for (; *text >= L'0' && *text <= L'9'; ++text)
    value = value * 10u + static_cast<uint32_t>(*text - L'0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

void InitCommandStrings() {
  CommandStore& store = TheCommandStore();
  store.map.clear();
  for (int i = 0; i < TW_COMMAND_COUNT; ++i) {
    Commands* c = &store.table[i];
    // Always from the built-in English texts, so that a second pass in another language
    // translates afresh.
    store.translated[i][0] = Translated(kRows[i].label);
    store.translated[i][1] = Translated(kRows[i].description);
    c->label = store.translated[i][0].c_str();
    c->description = store.translated[i][1].c_str();
    wxString plain(c->label);
    plain.Replace(wxS("&"), wxEmptyString, true);
    c->plainLabel = plain;
    c->id = CommandTextToInt(c->idText);
    c->imageId = static_cast<int64_t>(CommandTextToInt(c->imageIdText));
    store.map[c->id] = *c;
  }
}

Commands* GetCommandIdLookupTable() { return TheCommandStore().table; }

CmdIDToCmdDataMap GetCommandIdToDataMap() { return TheCommandStore().map; }
