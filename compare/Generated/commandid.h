// The compare program's command ids, its command record, the command table and the map from
// id to row. Every row comes from CommandTable.inc.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>

enum twCommandId : int {
#define TW_COMMAND(ident, idName, id, label, menuText, description, group, style, defaultKeys, \
                   customKeys, imageIdText)                                                    \
  ident = id,
#include "CommandTable.inc"
#undef TW_COMMAND
};

// Number of command rows in the table, the two marker rows included.
constexpr int TW_COMMAND_COUNT = 0
#define TW_COMMAND(ident, idName, id, label, menuText, description, group, style, defaultKeys, \
                   customKeys, imageIdText)                                                    \
  +1
#include "CommandTable.inc"
#undef TW_COMMAND
    ;

// Null records that close the table.
constexpr int TW_COMMAND_TABLE_NULL_RECORDS = 3;

// One row of the command table. The ten text pointers point at constant or toolkit-kept texts
// and are never freed by the record; an empty column is an empty text, never null. A
// value-initialised record (all pointers null) is the null record that ends the table.
struct Commands {
  const wchar_t* label = nullptr;        // in the interface language; may hold "&" marks
  const wchar_t* idName = nullptr;       // "ID_FILE_OPEN_FIRST"; unique, kept byte for byte
  const wchar_t* idText = nullptr;       // "30001"
  const wchar_t* defaultKeys = nullptr;  // "GNOME:KDE:Windows:Emacs:Mac" key texts
  const wchar_t* customKeys = nullptr;   // same format; empty or colons only in the table
  const wchar_t* style = nullptr;        // "Normal", "Check" or empty
  const wchar_t* description = nullptr;  // status-bar text, in the interface language
  const wchar_t* group = nullptr;        // "File", "Edit", ... "InternalUseOnly"
  const wchar_t* imageIdText = nullptr;  // id of the command whose picture is shown; "0"/"" none
  const wchar_t* menuText = nullptr;     // shown by menus instead of the label when not empty
  int32_t id = 0;                        // value of idText, once InitCommandStrings has run
  wxString plainLabel;                   // label without any "&", once InitCommandStrings has run
  int64_t imageId = 0;                   // value of imageIdText, once InitCommandStrings has run
};

typedef std::map<int, Commands> CmdIDToCmdDataMap;

// Translates labels and descriptions through the translation catalogue, fills id, imageId and
// plainLabel of every row and rebuilds the id map. Called once by the language set-up, after
// the catalogues are added.
void InitCommandStrings();

// The first record of the command table; step record by record up to the first record whose
// idName is null. Before InitCommandStrings the texts are English and the ids 0.
Commands* GetCommandIdLookupTable();

// A copy of the id map (empty before InitCommandStrings); changing it leaves the map as it is.
CmdIDToCmdDataMap GetCommandIdToDataMap();

// The decimal reading used for id texts: leading blanks skipped, an optional sign, the digits
// up to the first other character; no digits (or a null text) give 0. The value is taken
// modulo 2^32, as a 32-bit reading would.
int32_t CommandTextToInt(const wchar_t* text);
