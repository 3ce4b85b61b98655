#include "twSettingRow.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

namespace {
template <typename T>
constexpr twSettingType TypeOf();
template <>
constexpr twSettingType TypeOf<bool>() { return twSettingType::Bool; }
template <>
constexpr twSettingType TypeOf<int>() { return twSettingType::Int; }
template <>
constexpr twSettingType TypeOf<wxString>() { return twSettingType::Text; }
template <>
constexpr twSettingType TypeOf<wxArrayString>() { return twSettingType::List; }
template <>
constexpr twSettingType TypeOf<wxRect>() { return twSettingType::Rect; }
}  // namespace

#define TW_FILE_MAIN false
#define TW_FILE_VOLATILE true
#define TW_USE_BOTH true
#define TW_USE_LOAD false

const twSettingRow kTwSettingRows[] = {
#define TW_SETTING(type, member, group, key, def, hint, file, use) \
  {group, key, TypeOf<type>(), def, hint, TW_FILE_##file, TW_USE_##use},
#include "twSettingsRows.inc"
#undef TW_SETTING
};

const size_t kTwSettingRowCount = sizeof kTwSettingRows / sizeof kTwSettingRows[0];
