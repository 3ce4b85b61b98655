// The ids of the Preferences dialog's controls that a handler or the change dispatch names.
#pragma once

enum {
  ID_CFG_LIMIT_WINDOW_SIZE = 11200,
  ID_CFG_ENABLE_AUTOSAVE,
  ID_CFG_TEMP_FILES,
};
