// The compare program's settings object: every setting as a typed member, kept in two
// configuration files, the main "twx.conf" and its volatile twin "twx.conf_vol".
//
//   twConfig::SetupPaths("", "");              // once at start-up
//   twConfig::Instance()->tabStopValue_ = 4;   // read and change members directly
//   twConfig::Instance()->Flush();             // write both files
//   twConfig::Cleanup();                       // at exit: saves everything
#pragma once
#include <map>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "korConfigStore.h"
#include "twValueForms.h"

class wxFileConfig;

class twConfig {
 public:
  static twConfig* Instance();
  // Destroys the object (which saves every setting and rewrites both files).
  static void Cleanup();

  // Paths, set at start-up before the first Instance(). An empty configuration location means
  // "twx.conf" in the program's user data folder.
  static void SetupPaths(const wxString& executablePath, const wxString& configLocation);
  // Makes this run's private temporary folder (mode 0700, named by a new upper-case UUID).
  // Empty when none could be made.
  static wxString CreateSessionTempDir();
  // Removes the session folders this process made, with their content, never following links.
  // True when all are gone.
  static bool RemoveSessionTempDir();

  static wxString TempPath(bool withSeparator);
  static wxString BinPath(bool withSeparator);
  static wxString SharePath(bool withSeparator);
  static wxString CommonConfigPath(bool withSeparator);
  // The folder holding the main file.
  static wxString ConfigPath(bool withSeparator);
  static const wxString& MainFilePath() { return configPath_; }
  static const wxString& VolatileFilePath() { return volatilePath_; }
  static const wxString& SessionId() { return sessionId_; }

  // Raw entries, addressed by group "/" key ("/" inside either opens a nested group).
  // `found` (when given) tells whether the entry is there.
  wxString GetString(const wxString& group, const wxString& key, const wxString& defaultText,
                     bool isVolatile, bool* found = nullptr) const;
  bool WriteString(const wxString& group, const wxString& key, const wxString& value,
                   bool isVolatile);
  bool DeleteString(const wxString& group, const wxString& key, bool isVolatile);
  // Appends the entry names of a group (not of its subgroups).
  void GetGroupKeys(const wxString& group, std::vector<wxString>& keys, bool isVolatile);

  // Starts a file afresh with only its version entry; the old file is kept as "<file>.old".
  void UpgradeConfig(bool isVolatile);
  void LoadFromConfig();
  void SaveToConfig();
  // Saves every setting and writes both files; a file whose text is the same as at its last
  // write, and that nobody changed since, is left as it is. False when a file could not be
  // written (it then keeps its previous content).
  bool Flush();

  wxString PSFontFaceNew() const;
  int PSFontFamilyNew() const;

  template <typename T>
  void LoadSetting(T& value, const wxString& group, const wxString& key,
                   const wxString& defaultText, const wxString& range1, const wxString& range2,
                   bool isVolatile) {
    bool found = false;  // one look-up of the entry gives its text and whether it is there
    const wxString stored = GetString(group, key, defaultText, isVolatile, &found);
    FromString(value, stored, range1, range2);
    const wxString mark = UnreadMark(group, key, isVolatile);
    if (found && !twValueText::IsReadableForm<T>(stored)) {
      wxString text;
      ToString(value, text, range1, range2);
      unreadAs_[mark] = text;
    } else {
      unreadAs_.erase(mark);
    }
  }
  template <typename T>
  void SaveSetting(const T& value, const wxString& group, const wxString& key,
                   const wxString& defaultText, const wxString& range1, const wxString& range2,
                   bool isVolatile) {
    wxString text;
    ToString(value, text, range1, range2);
    // An entry the load could not read keeps the user's text while the setting still holds the
    // value it fell back on; once the setting changes, the entry takes the setting's own text.
    const auto unread = unreadAs_.find(UnreadMark(group, key, isVolatile));
    if (unread != unreadAs_.end()) {
      if (unread->second == text) return;
      unreadAs_.erase(unread);
    }
    if (text != GetString(group, key, defaultText, isVolatile))
      WriteString(group, key, text, isVolatile);
  }

  // True when the main or the volatile file did not exist and was created for this run.
  bool newConfigFile_ = false;
  // Which of the two files were created for this run (each also sets newConfigFile_).
  bool mainFileCreated_ = false;
  bool volatileFileCreated_ = false;

#define TW_SETTING(type, member, group, key, def, hint, file, use) type member{};
#include "twSettingsRows.inc"
#undef TW_SETTING

 private:
  twConfig();
  ~twConfig();
  twConfig(const twConfig&) = delete;
  twConfig& operator=(const twConfig&) = delete;

  wxFileConfig* Store(bool isVolatile) const;
  bool HasEntry(const wxString& group, const wxString& key, bool isVolatile) const;
  static wxString UnreadMark(const wxString& group, const wxString& key, bool isVolatile) {
    return (isVolatile ? wxS("v/") : wxS("m/")) + group.Lower() + wxS("/") + key.Lower();
  }
  void OpenFile(bool isVolatile);
  bool WriteFile(bool isVolatile);

  std::unique_ptr<wxFileConfig> config_;
  std::unique_ptr<wxFileConfig> volatileConfig_;
  // A file that exists but could not be read is never overwritten.
  bool mainUnreadable_ = false;
  bool volatileUnreadable_ = false;
  // What each file got at its last write: the close of the main window, the history's save at
  // exit and the destructor each write both files, and a file whose text has not changed since
  // is not written again.
  kor::StoreFileMark mainWritten_;
  kor::StoreFileMark volatileWritten_;
  // The entries whose stored text is in no form of their type (a hand-edited mistake, a newer
  // program's form), by file, group and key: the text of the value they read as.
  std::map<wxString, wxString> unreadAs_;

  static twConfig* instance_;
  static wxString configPath_;
  static wxString volatilePath_;
  static wxString binDir_;
  static wxString shareDir_;
  static wxString commonConfigDir_;
  static wxString sessionId_;
  static wxString tempDir_;
  static std::vector<wxString> createdTempDirs_;
};
