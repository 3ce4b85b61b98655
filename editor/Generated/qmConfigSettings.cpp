// LoadFromConfig, SaveToConfig and the row table, all expanded from qmSettingsRows.inc.
#include "qmConfig.h"
#include "qmSettingRow.h"

#include <cstring>

#include <wx/tokenzr.h>

#include "korHelpers.h"

namespace {

constexpr bool kLoads_BOTH = true, kLoads_LOAD = true, kLoads_SAVE = false;
constexpr bool kSaves_BOTH = true, kSaves_LOAD = false, kSaves_SAVE = true;
constexpr bool kVolatile_MAIN = false, kVolatile_VOLATILE = true;

}  // namespace

bool qmSettingIsGroup(qmSettingKind kind) {
  switch (kind) {
    case qmSettingKind::BOOKMARKMAP:
    case qmSettingKind::FILESTATEMAP:
    case qmSettingKind::LINERANGEMAP:
    case qmSettingKind::FILTERLIST:
      return true;
    default:
      return false;
  }
}

wxString qmSettingStoredDefault(qmSettingKind kind, const char* defaultValue) {
  const wxString plain = wxString::FromUTF8(defaultValue);
  if (kind == qmSettingKind::TEXT)
    return kor::ToHexString(plain);
  if (kind == qmSettingKind::TEXTLIST) {
    wxString stored;
    wxStringTokenizer items(plain, "|", wxTOKEN_RET_EMPTY_ALL);
    bool first = true;
    while (items.HasMoreTokens()) {
      if (!first)
        stored += '|';
      stored += kor::ToHexString(items.GetNextToken());
      first = false;
    }
    return stored;
  }
  return plain;
}

const qmSettingRow kQmSettingRows[] = {
#define QM_SETTING(kind, member, group, key, def, hint1, hint2, file, passes)              \
  {#member, qmSettingKind::kind, group, key, def, hint1, hint2, kVolatile_##file, kLoads_##passes, \
   kSaves_##passes},
#include "qmSettingsRows.inc"
#undef QM_SETTING
};
const size_t kQmSettingRowCount = sizeof(kQmSettingRows) / sizeof(kQmSettingRows[0]);

const qmSettingRow* qmFindSettingRow(const char* group, const char* key) {
  for (size_t i = 0; i < kQmSettingRowCount; ++i)
    if (std::strcmp(kQmSettingRows[i].group, group) == 0 && std::strcmp(kQmSettingRows[i].key, key) == 0)
      return &kQmSettingRows[i];
  return nullptr;
}

// One typed call per row, chosen by the row's kind.
#define QM_LOAD_FN_INT LoadSetting
#define QM_LOAD_FN_BOOL LoadSetting
#define QM_LOAD_FN_TEXT LoadSetting
#define QM_LOAD_FN_TEXTLIST LoadSetting
#define QM_LOAD_FN_RECT LoadSetting
#define QM_LOAD_FN_BYTE LoadSetting
#define QM_LOAD_FN_ENCODING LoadSetting
#define QM_LOAD_FN_SORT LoadSetting
#define QM_LOAD_FN_BOOKMARKMAP LoadSettingAsMap
#define QM_LOAD_FN_FILESTATEMAP LoadSettingAsMap
#define QM_LOAD_FN_LINERANGEMAP LoadSettingAsMap
#define QM_LOAD_FN_FILTERLIST LoadSettingAsVector
#define QM_SAVE_FN_INT SaveSetting
#define QM_SAVE_FN_BOOL SaveSetting
#define QM_SAVE_FN_TEXT SaveSetting
#define QM_SAVE_FN_TEXTLIST SaveSetting
#define QM_SAVE_FN_RECT SaveSetting
#define QM_SAVE_FN_BYTE SaveSetting
#define QM_SAVE_FN_ENCODING SaveSetting
#define QM_SAVE_FN_SORT SaveSetting
#define QM_SAVE_FN_BOOKMARKMAP SaveSettingAsMap
#define QM_SAVE_FN_FILESTATEMAP SaveSettingAsMap
#define QM_SAVE_FN_LINERANGEMAP SaveSettingAsMap
#define QM_SAVE_FN_FILTERLIST SaveSettingAsVector

// The rows' names and hints are literals: taken as wide ones, they need no conversion at each row.
void qmConfig::LoadFromConfig() {
#define QM_SETTING(kind, member, group, key, def, hint1, hint2, file, passes)                  \
  if (kLoads_##passes)                                                                        \
    QM_LOAD_FN_##kind(member, wxString(L"" group), wxString(L"" key),                          \
                      qmSettingStoredDefault(qmSettingKind::kind, def), wxString(L"" hint1),     \
                      wxString(L"" hint2), kVolatile_##file);
#include "qmSettingsRows.inc"
#undef QM_SETTING
  FixConfig();
}

void qmConfig::SaveToConfig() {
#define QM_SETTING(kind, member, group, key, def, hint1, hint2, file, passes)                  \
  if (kSaves_##passes)                                                                        \
    QM_SAVE_FN_##kind(member, wxString(L"" group), wxString(L"" key),                          \
                      qmSettingStoredDefault(qmSettingKind::kind, def), wxString(L"" hint1),     \
                      wxString(L"" hint2), kVolatile_##file);
#include "qmSettingsRows.inc"
#undef QM_SETTING
}
