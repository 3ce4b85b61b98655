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
  // Key Mapping.
  ID_CFG_KEYMAP_MODE,
  ID_CFG_KEY_SORT,
  ID_CFG_KEY_COMMANDS,
  ID_CFG_KEY_EXISTING,
  ID_CFG_KEY_DEFAULTS,
  ID_CFG_KEY_REMOVE,
  ID_CFG_KEY_NEW,
  ID_CFG_KEY_ASSIGN,
  ID_CFG_KEY_DELAY,
  ID_CFG_KEY_TAB,
  ID_CFG_KEY_SORT_BY,
  ID_CFG_KEY_IN_EDITOR,
  // Toolbars / Menus / "Web Search": the twelve template fields, then their "Default" buttons,
  // in row order.
  ID_CFG_WEBSEARCH_FIELD,
  ID_CFG_WEBSEARCH_DEFAULT = ID_CFG_WEBSEARCH_FIELD + 12,
  // "FTP".
  ID_CFG_FTP_STORE_ACCOUNTS = ID_CFG_WEBSEARCH_DEFAULT + 12,
  ID_CFG_FTP_BROWSE,
};
