// The configuration object: its two stores and files, the version check, access to single
// texts, the fix-up passes after loading, and the safe rewrite of both files at shut-down.
#include "qmConfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <iostream>
#include <string>

#include <wx/fileconf.h>
#include <wx/filename.h>

#include "Folders.h"
#include "SimpleLogger.h"
#include "korConfigStore.h"
#include "korHelpers.h"
#include "qmSettingRow.h"

#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

qmConfig* qmConfig::instance_ = nullptr;
wxString qmConfig::configPath_;
wxString qmConfig::volatilePath_;
wxString qmConfig::sessionId_;
wxString qmConfig::tempDir_;
wxString qmConfig::binDir_;
wxString qmConfig::shareDir_;
wxString qmConfig::commonConfigDir_;

namespace {

// What each of the settings object's two files held when it was read or last written, so that
// a save of the same bytes to the same file is left out. There is one settings object at a
// time, and each object marks its files afresh as it reads them.
kor::StoreFileMark& ConfigFileWritten(bool isVolatile) {
  static kor::StoreFileMark main, remembered;
  return isVolatile ? remembered : main;
}

const char* const kVersionGroup = "Settings";
const char* const kVersionKey = "Config Version";
const char* const kCurrentVersion = "5";

std::unique_ptr<wxFileConfig> EmptyStore() { return kor::StoreFromBytes(std::string(), wxString()); }

// A wide separator: a narrow one is converted through the locale at each of the five hundred
// reads of a start.
wxString KeyPath(const wxString& group, const wxString& key) { return group + L'/' + key; }

}  // namespace

namespace qmConfigDetail {

wxString IndexKey(size_t index) { return kor::ToHexString(wxString::Format("%zu", index)); }

long long KeyIndex(const wxString& key) {
  const wxString text = kor::FromHexString(key);
  if (text.empty() || text.length() > 18)
    return -1;
  long long value = 0;
  for (wxUniChar c : text) {
    if (c < '0' || c > '9')
      return -1;
    value = value * 10 + (c.GetValue() - '0');
  }
  return value;
}

}  // namespace qmConfigDetail

qmConfig* qmConfig::Instance() {
  if (!instance_) {
    // A constructor that throws releases its memory and leaves instance_ null.
    instance_ = new qmConfig();
  }
  return instance_;
}

void qmConfig::Cleanup() {
  qmConfig* config = instance_;
  instance_ = nullptr;
  delete config;
}

qmConfig::qmConfig() {
  OpenStore(false);
  OpenStore(true);

  QM_LOG << "Loading all settings from configuration file." << std::endl;
  LoadFromConfig();
  FixUpConfig();

  tempDir_ = CreateSessionTempDir();
  if (tempDir_.empty()) {
    QM_LOG << "Unable to determine a valid temp directory." << std::endl;
    if (wxConfigBase::Get(false) == volatileConfig_.get())
      wxConfigBase::Set(nullptr);
    throw std::runtime_error("Unable to determine a valid temp directory.");
  }
  // Toolkit components that keep data of their own in the default configuration object
  // keep it in the volatile file.
  wxConfigBase::Set(volatileConfig_.get());
}

void qmConfig::OpenStore(bool isVolatile) {
  std::unique_ptr<wxFileConfig>& store = isVolatile ? volatileConfig_ : config_;
  bool& unreadable = isVolatile ? volatileUnreadable_ : mainUnreadable_;
  ConfigFileWritten(isVolatile).valid = false;
  if (!isVolatile) {
    if (configPath_.empty()) {
      QM_LOG << "Using default file config." << std::endl;
      store = std::make_unique<wxFileConfig>("qmx", "KOR", wxString(), wxString(),
                                             wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
      store->SetExpandEnvVars(false);
      return;
    }
    if (!wxFileName::DirExists(wxFileName(configPath_).GetPath()))
      SetupPaths(wxString(), wxString());
  } else if (volatilePath_.empty()) {
    store = std::make_unique<wxFileConfig>("qmx_vol", "KOR", wxString(), wxString(),
                                           wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
    store->SetExpandEnvVars(false);
    return;
  }

  const wxString& path = isVolatile ? volatilePath_ : configPath_;
  if (isVolatile)
    QM_LOG << "Using volatile config file: " << path << std::endl;
  QM_LOG << (isVolatile ? "Checking if volatile config file exists." : "Checking if config file exists.")
         << std::endl;
  bool isNew = false;
  struct stat st {};
  if (::lstat(path.utf8_str(), &st) != 0) {
    if (!isVolatile) {
      QM_LOG << "Config file does not exist." << std::endl;
      QM_LOG << "Creating new config file: " << path << std::endl;
    }
    if (kor::CreateEmptyFile(path)) {
      QM_LOG << (isVolatile ? "New volatile config file created successfully."
                            : "New config file created successfully.")
             << std::endl;
      isNew = true;
    } else {
      QM_LOG << (isVolatile ? "Unable to create volatile config file." : "Unable to create config file.")
             << std::endl;
    }
  }

  std::string bytes;
  if (isNew || !wxFileName::Exists(path, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_ANY)) {
    store = EmptyStore();
  } else if (kor::ReadWholeFile(path, bytes)) {
    store = kor::StoreFromBytes(bytes, path);
    // A run that changes nothing saves the bytes it read: the exit then leaves the file as it is.
    kor::MarkStoreFile(ConfigFileWritten(isVolatile), path, bytes);
    // An empty file is the one a start made and never saved into: no outdated version to
    // keep aside (keeping it made one more copy on every start of a program that never saves).
    if (bytes.empty())
      isNew = true;
  } else {
    // Not ours to discard: run with defaults and leave the file exactly as it is.
    QM_LOG << "Unable to read config file " << path << " (" << wxString(strerror(errno))
           << "); using default settings, the file is left unchanged." << std::endl;
    unreadable = true;
    store = EmptyStore();
    isNew = true;
  }

  if (isNew) {
    store->Write(KeyPath(kVersionGroup, kVersionKey), kCurrentVersion);
  } else if (GetString(kVersionGroup, kVersionKey, "0", isVolatile) != kCurrentVersion) {
    UpgradeConfig(isVolatile);
  }
}

void qmConfig::UpgradeConfig(bool isVolatile) {
  upgraded_ = true;
  ConfigFileWritten(isVolatile).valid = false;
  const wxString& path = isVolatile ? volatilePath_ : configPath_;
  std::unique_ptr<wxFileConfig>& store = isVolatile ? volatileConfig_ : config_;
  if (!path.empty() && wxFileName::Exists(path, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_ANY)) {
    // The outdated file is kept beside the new one rather than deleted, under a name of its own.
    wxString backup;
    if (kor::KeepAside(path, backup)) {
      QM_LOG << "Outdated config file kept as " << backup << std::endl;
      kor::CreateEmptyFile(path);
    } else {
      QM_LOG << "Unable to keep outdated config file " << path << " beside it (" << wxString(strerror(errno))
             << "); it is left unchanged and not rewritten." << std::endl;
      (isVolatile ? volatileUnreadable_ : mainUnreadable_) = true;
    }
  }
  store = EmptyStore();
  store->Write(KeyPath(kVersionGroup, kVersionKey), kCurrentVersion);
}

bool qmConfig::WriteStoreFile(bool isVolatile) {
  wxFileConfig* store = Store(isVolatile);
  const wxString& path = isVolatile ? volatilePath_ : configPath_;
  if (!store || path.empty())
    return false;
  if (isVolatile ? volatileUnreadable_ : mainUnreadable_)
    return false;
  return kor::WriteStoreFile(*store, path, &ConfigFileWritten(isVolatile));
}

qmConfig::~qmConfig() {
  SaveToConfig();
  if (!configPath_.empty()) {
    const wxString dir = wxFileName(configPath_).GetPath();
    if (!wxFileName::DirExists(dir))
      platform::MakePrivateDirs(dir);
  }
  WriteStoreFile(false);
  WriteStoreFile(true);
  if (wxConfigBase::Get(false) == volatileConfig_.get())
    wxConfigBase::Set(nullptr);
  config_.reset();
  volatileConfig_.reset();
}

bool qmConfig::WriteString(const wxString& group, const wxString& key, const wxString& value,
                           bool isVolatile) {
  wxFileConfig* store = Store(isVolatile);
  return store && store->Write(KeyPath(group, key), value);
}

wxString qmConfig::GetString(const wxString& group, const wxString& key,
                             const wxString& defaultValue, bool isVolatile) const {
  wxFileConfig* store = Store(isVolatile);
  if (!store)
    return defaultValue;
  wxString value;
  // Environment variable references are never expanded (the stores are set up so): a
  // stored text comes back exactly as it was written.
  if (!store->Read(KeyPath(group, key), &value))
    return defaultValue;
  return value;
}

bool qmConfig::DeleteString(const wxString& group, const wxString& key, bool isVolatile) {
  wxFileConfig* store = Store(isVolatile);
  // A value stored later under the key is the program's own: it is written.
  readAs_.erase(ReadAsKey(group, key, isVolatile));
  return store && store->DeleteEntry(KeyPath(group, key), true);
}

void qmConfig::GetGroupKeys(const wxString& group, std::vector<wxString>& keys,
                            bool isVolatile) const {
  wxFileConfig* store = Store(isVolatile);
  if (!store)
    return;
  const wxString previous = store->GetPath();
  const wxString absolute = "/" + group;
  if (store->HasGroup(absolute)) {
    store->SetPath(absolute);
    wxString name;
    long cookie = 0;
    for (bool more = store->GetFirstEntry(name, cookie); more; more = store->GetNextEntry(name, cookie))
      keys.push_back(name);
  }
  store->SetPath(previous.empty() ? wxString("/") : previous);
}

wxString qmConfig::WindowState(const wxString& name) const {
  return GetString("Dockable Windows", name, wxString(), true);
}

void qmConfig::SetWindowState(const wxString& name, const wxString& layout) {
  WriteString("Dockable Windows", name, layout, true);
}

void qmConfig::EraseFileStateKey(const wxString& path) {
  fileState.erase(path);
  DeleteString("File State", kor::ToHexString(path), true);
}

void qmConfig::EraseFileStateAltKey(const wxString& path) {
  fileStateAlt.erase(path);
  DeleteString("File State Alt", kor::ToHexString(path), true);
}

void qmConfig::EraseBookmarksKey(const wxString& path) {
  bookmarks.erase(path);
  DeleteString("Bookmarks", kor::ToHexString(path), true);
}

void qmConfig::EraseBookmarksAltKey(const wxString& path) {
  bookmarksAlt.erase(path);
  DeleteString("Bookmarks Alt", kor::ToHexString(path), true);
}

void qmConfig::FixConfig() {
  // Script command ids moved down by 28500; lists saved with the old ids are renumbered.
  wxArrayString ids = scriptUID;
  for (wxString& item : ids) {
    const std::wstring text = item.ToStdWstring();
    wchar_t* end = nullptr;
    errno = 0;
    long value = std::wcstol(text.c_str(), &end, 10);
    if (errno == ERANGE)
      value = 0;
    if (value >= 60000)
      item = wxString::Format("%ld", value - 28500);
  }
  scriptUID = ids;
}

wxArrayString qmConfig::DefaultWebSearchUrls() {
  const qmSettingRow* row = qmFindSettingRow("Web Search", "887");
  wxArrayString defaults;
  if (row)
    FromString(defaults, qmSettingStoredDefault(row->kind, row->defaultValue), wxString(), wxString());
  return defaults;
}

void qmConfig::FixUpConfig() {
  // Lists saved when there were ten web searches get the two added since.
  if (webSearchUrls.size() == 10) {
    const wxArrayString defaults = DefaultWebSearchUrls();
    for (size_t i = 10; i < 12 && i < defaults.size(); ++i)
      webSearchUrls.push_back(defaults[i]);
  }
  // Remote favourites once lost a slash after the scheme.
  for (wxString& item : filesFavoriteFiles) {
    if (item.StartsWith("ftp:/") && !item.StartsWith("ftp://"))
      item.Replace("ftp:/", "ftp://");
    if (item.StartsWith("sftp:/") && !item.StartsWith("sftp://"))
      item.Replace("sftp:/", "sftp://");
  }
}
