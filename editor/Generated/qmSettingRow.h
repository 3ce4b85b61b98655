// The settings rows as constant data: what each row of qmSettingsRows.inc says, for code
// that walks the settings (search in Preferences, checks) instead of touching one member.
#pragma once

#include <cstddef>
#include <wx/string.h>

enum class qmSettingKind {
  INT, BOOL, TEXT, TEXTLIST, RECT, BYTE, ENCODING, SORT,
  BOOKMARKMAP, FILESTATEMAP, LINERANGEMAP, FILTERLIST
};

struct qmSettingRow {
  const char* member;
  qmSettingKind kind;
  const char* group;
  const char* key;
  const char* defaultValue;  // plain text for TEXT and TEXTLIST rows, else the stored form
  const char* hint1;
  const char* hint2;
  bool isVolatile;
  bool loaded;  // read by LoadFromConfig
  bool saved;   // written by SaveToConfig
};

extern const qmSettingRow kQmSettingRows[];
extern const size_t kQmSettingRowCount;

// The row of a group and key (the first one when two rows share the key), or null.
const qmSettingRow* qmFindSettingRow(const char* group, const char* key);
// True for the kinds stored as a whole group (maps and the filter list).
bool qmSettingIsGroup(qmSettingKind kind);
// The row's default as it is compared with and read from the stores: TEXT defaults in
// their hex form, TEXTLIST defaults as the hex forms of their items joined by "|".
wxString qmSettingStoredDefault(qmSettingKind kind, const char* defaultValue);
