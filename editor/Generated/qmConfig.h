// The editor's configuration object: every setting as a public member, loaded from the
// main and volatile configuration files at start-up and written back at shut-down, plus
// the locations the editor works with and the session's temporary folder.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "qmGNUSortData.h"
#include "ValueTextForms.h"

class wxFileConfig;

// Value types of the setting kinds of qmSettingsRows.inc.
#define QM_SETTING_TYPE_INT int
#define QM_SETTING_TYPE_BOOL bool
#define QM_SETTING_TYPE_TEXT wxString
#define QM_SETTING_TYPE_TEXTLIST wxArrayString
#define QM_SETTING_TYPE_RECT wxRect
#define QM_SETTING_TYPE_BYTE unsigned char
#define QM_SETTING_TYPE_ENCODING qmFileEncoding
#define QM_SETTING_TYPE_SORT qmGNUSortData
#define QM_SETTING_TYPE_BOOKMARKMAP std::map<wxString, std::vector<BOOKMARK>>
#define QM_SETTING_TYPE_FILESTATEMAP std::map<wxString, FILESTATE>
#define QM_SETTING_TYPE_LINERANGEMAP std::map<wxString, std::vector<std::pair<long long, long long>>>
#define QM_SETTING_TYPE_FILTERLIST std::vector<FILEFILTER>

class qmConfig {
 public:
  // The one object, constructed (both files read, the session folder made) on the first
  // call. A construction that throws leaves no object and passes the exception on.
  static qmConfig* Instance();
  // Destroys the object (which writes both files); does nothing when there is none.
  static void Cleanup();

  // Paths. Init logs and calls SetupPaths; the application calls it once before Instance().
  static void Init(const wxString& programPath, const wxString& alternateConfig);
  static void SetupPaths(const wxString& programPath, const wxString& alternateConfig);
  // The configuration file chosen for a "config" command-line value: "qmx.conf" in the
  // folder part of `alternateConfig` when that file exists, else `defaultFile`.
  static wxString ResolveConfigFile(const wxString& defaultFile, const wxString& alternateConfig);

  wxString TempPath(bool withSeparator) const;
  wxString BinPath(bool withSeparator) const;
  wxString SharePath(bool withSeparator) const;
  wxString CommonConfigPath(bool withSeparator) const;
  wxString ConfigPath(bool withSeparator) const;
  static const wxString& ConfigFile() { return configPath_; }
  static const wxString& VolatileFile() { return volatilePath_; }
  static const wxString& SessionId() { return sessionId_; }

  // Makes this run's temporary folder (mode 0700, a fresh name, never one that existed)
  // and returns its path, or "" when no usable folder could be made.
  wxString CreateSessionTempDir();
  // Removes the session folders this process made, with their contents; symbolic links
  // inside are removed, never followed. Does nothing when this process made none.
  static void RemoveSessionTempDir();

  // Called with the folder whose permissions keep the session folder from being made;
  // the application shows the message box, the default only logs.
  static void SetPermissionsProblemHandler(std::function<void(const wxString& dir)> handler);
  static wxString PermissionsProblemMessage(const wxString& dir);

  // Single texts by group and key, in the main store or the volatile one.
  bool WriteString(const wxString& group, const wxString& key, const wxString& value, bool isVolatile);
  wxString GetString(const wxString& group, const wxString& key, const wxString& defaultValue,
                     bool isVolatile) const;
  bool DeleteString(const wxString& group, const wxString& key, bool isVolatile);
  void GetGroupKeys(const wxString& group, std::vector<wxString>& keys, bool isVolatile) const;

  // Layout texts of dockable windows (volatile group "Dockable Windows").
  wxString WindowState(const wxString& name) const;
  void SetWindowState(const wxString& name, const wxString& layout);

  // Forget one file in a per-file map and delete its entry from the volatile store.
  void EraseFileStateKey(const wxString& path);
  void EraseFileStateAltKey(const wxString& path);
  void EraseBookmarksKey(const wxString& path);
  void EraseBookmarksAltKey(const wxString& path);

  void UpgradeConfig(bool isVolatile);
  void FixConfig();
  void FixUpConfig();
  // The web-search templates of the setting's default, in command order.
  static wxArrayString DefaultWebSearchUrls();
  void LoadFromConfig();
  void SaveToConfig();

  // Typed load and save of one row.
  template <typename T>
  void LoadSetting(T& value, const wxString& group, const wxString& key, const wxString& defaultText,
                   const wxString& param1, const wxString& param2, bool isVolatile);
  template <typename T>
  void SaveSetting(const T& value, const wxString& group, const wxString& key,
                   const wxString& defaultText, const wxString& param1, const wxString& param2,
                   bool isVolatile);
  template <typename V>
  void LoadSettingAsMap(std::map<wxString, V>& map, const wxString& group, const wxString& key,
                        const wxString& defaultText, const wxString& param1, const wxString& param2,
                        bool isVolatile);
  template <typename V>
  void SaveSettingAsMap(const std::map<wxString, V>& map, const wxString& group, const wxString& key,
                        const wxString& defaultText, const wxString& param1, const wxString& param2,
                        bool isVolatile);
  template <typename V>
  void LoadSettingAsVector(std::vector<V>& list, const wxString& group, const wxString& key,
                           const wxString& defaultText, const wxString& param1,
                           const wxString& param2, bool isVolatile);
  template <typename V>
  void SaveSettingAsVector(const std::vector<V>& list, const wxString& group, const wxString& key,
                           const wxString& defaultText, const wxString& param1,
                           const wxString& param2, bool isVolatile);

  ~qmConfig();
  qmConfig(const qmConfig&) = delete;
  qmConfig& operator=(const qmConfig&) = delete;

  // Set by the application once its start-up is complete.
  bool initialized_ = false;
  // Set when a file was discarded for its version; the application then rebuilds key maps.
  bool upgraded_ = false;

  // The settings, one member per row of qmSettingsRows.inc, in row order.
#define QM_SETTING(kind, member, group, key, def, hint1, hint2, file, passes) \
  QM_SETTING_TYPE_##kind member{};
#include "qmSettingsRows.inc"
#undef QM_SETTING

 private:
  qmConfig();
  // Opens one file into a store: creates a missing file, reads it, checks its version.
  void OpenStore(bool isVolatile);
  wxFileConfig* Store(bool isVolatile) const { return isVolatile ? volatileConfig_.get() : config_.get(); }
  bool WriteStoreFile(bool isVolatile);

  std::unique_ptr<wxFileConfig> config_;
  std::unique_ptr<wxFileConfig> volatileConfig_;
  // A file that exists but could not be read is left alone and not written at exit.
  bool mainUnreadable_ = false;
  bool volatileUnreadable_ = false;
  // Entries whose stored text did not read back as itself (malformed, or written in another
  // form): the text of the value they gave, by file, group and key. Such an entry keeps its
  // stored text until its setting is changed, so a file the user edited by hand is not
  // rewritten with the values the program fell back on.
  std::map<wxString, wxString> readAs_;
  // The same for the items of a list kept as a whole group, whose keys follow the items' places:
  // by the key of the item's place, the text it read as and the entry's own text.
  std::map<wxString, std::pair<wxString, wxString>> listReadAs_;
  static wxString ReadAsKey(const wxString& group, const wxString& key, bool isVolatile) {
    return (isVolatile ? wxS("v/") : wxS("m/")) + group.Lower() + wxS("/") + key.Lower();
  }

  static qmConfig* instance_;
  static wxString configPath_;
  static wxString volatilePath_;
  static wxString sessionId_;
  static wxString tempDir_;
  static wxString binDir_;
  static wxString shareDir_;
  static wxString commonConfigDir_;
};

#include "qmConfigTyped.h"
