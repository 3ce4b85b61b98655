// The compare program's settings as constant rows, expanded from twSettingsRows.inc.
#pragma once
#include <cstddef>

enum class twSettingType { Bool, Int, Text, List, Rect };

struct twSettingRow {
  const char* group;
  const char* key;
  twSettingType type;
  const char* defaultText;  // stored form; texts as lower-case hex
  const char* hint;         // first range text; the second is always empty
  bool isVolatile;          // true: "twx.conf_vol"
  bool isSaved;             // false: loaded only, never written by the settings writer
};

extern const twSettingRow kTwSettingRows[];
extern const size_t kTwSettingRowCount;
