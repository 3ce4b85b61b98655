// The ids of the Preferences dialog's controls that a handler or the change dispatch names.
#pragma once

enum {
  ID_CFG_LIMIT_WINDOW_SIZE = 11200,
  ID_CFG_ENABLE_AUTOSAVE,
  ID_CFG_TEMP_FILES,
  ID_CFG_DEFAULT_FIND_STR,
  // The four switches of the find output format, in table order.
  ID_CFG_OUT_HEADER,
  ID_CFG_OUT_FOUND,
  ID_CFG_OUT_SUMMARY,
  ID_CFG_OUT_TOTALSUM,
  // File Handling / "Backup".
  ID_CFG_BACKUP_ON_SAVE,
  ID_CFG_BACKUP_ON_AUTOSAVE,
  ID_CFG_BACKUP_BROWSE,
  ID_CFG_BACKUP_FORMAT,
  ID_CFG_BACKUP_FLAGS,
  ID_CFG_BACKUP_MAX,
};
