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
  // The six "Browse" buttons of the Folders page, in row order.
  ID_CFG_BROWSE_SAVE_DIR,
  ID_CFG_BROWSE_MACRO_DIR,
  ID_CFG_BROWSE_TEMPLATE_DIR,
  ID_CFG_BROWSE_OPEN_DIR,
  ID_CFG_BROWSE_PROJ_FILE_DIR,
  ID_CFG_BROWSE_TEMP_DIR,
  // File Handling / "Encoding/Terminator".
  ID_CFG_AUTO_DETECT_CODE_PAGE,
  // File Filters: the list and its six buttons.
  ID_CFG_FILTER_LIST,
  ID_CFG_FILTER_INSERT,
  ID_CFG_FILTER_REPLACE,
  ID_CFG_FILTER_DELETE,
  ID_CFG_FILTER_DEFAULTS,
  ID_CFG_FILTER_UP,
  ID_CFG_FILTER_DOWN,
};
