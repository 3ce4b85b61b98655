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
#include <wx/log.h>
#include <wx/mstream.h>

#include "Folders.h"
#include "SimpleLogger.h"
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

const char* const kVersionGroup = "Settings";
const char* const kVersionKey = "Config Version";
const char* const kCurrentVersion = "5";

// Collects what the toolkit reports while a store parses a file, so that a malformed file
// is reported in one log line instead of one message per bad line.
// The toolkit's consistency checks about odd files (two sections whose names differ only in
// case) are silenced for the same reason: a hand-edited file must not stop start-up.
class ParseReportCollector : public wxLog {
 public:
  ParseReportCollector()
      : previous_(wxLog::SetActiveTarget(this)), previousAssert_(wxSetAssertHandler(nullptr)) {}
  ~ParseReportCollector() override {
    wxSetAssertHandler(previousAssert_);
    wxLog::SetActiveTarget(previous_);
  }
  size_t count() const { return count_; }
  const wxString& first() const { return first_; }

 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override {
    if (count_++ == 0)
      first_ = msg;
  }

 private:
  wxLog* previous_;
  wxAssertHandler_t previousAssert_;
  size_t count_ = 0;
  wxString first_;
};

// Reads a whole file. False when it cannot be opened or read (a folder, no permission, an
// input/output error); a missing file is the caller's business.
bool ReadWholeFile(const wxString& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.utf8_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      ::close(fd);
      return false;
    }
    if (n == 0)
      break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

std::unique_ptr<wxFileConfig> StoreFromBytes(const std::string& bytes, const wxString& path) {
  ParseReportCollector report;
  wxMemoryInputStream in(bytes.data(), bytes.size());
  auto store = std::make_unique<wxFileConfig>(in, wxConvAuto());
  store->SetExpandEnvVars(false);
  if (report.count() > 0)
    QM_LOG << "Config file " << path << ": " << report.count()
           << " malformed line(s) kept as they are, first: " << report.first() << std::endl;
  return store;
}

std::unique_ptr<wxFileConfig> EmptyStore() {
  return StoreFromBytes(std::string(), wxString());
}

// Writes `bytes` as the new content of `path`: a temporary file in the same folder is
// written, flushed to disk and given the old file's mode (and owner, where allowed), then
// renamed over the old file. On any failure the old file stays as it was.
bool ReplaceFileContent(const wxString& path, const std::string& bytes) {
  const std::string target(path.utf8_str());
  struct stat old {};
  const bool hadOld = ::stat(target.c_str(), &old) == 0;
  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(&temp[0]);
  if (fd < 0)
    return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  if (ok) {
    mode_t mode;
    if (hadOld) {
      mode = old.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ok = ::fchmod(fd, mode) == 0;
    if (ok && hadOld && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
      // Only permitted to a privileged user; otherwise the new file is ours.
      if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      }
    }
  }
  if (ok)
    ok = ::fsync(fd) == 0;
  if (::close(fd) != 0)
    ok = false;
  if (ok)
    ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok)
    ::unlink(temp.c_str());
  return ok;
}

// Creates an empty file with mode 0666 less the process's mask; false when it cannot.
bool CreateEmptyFile(const wxString& path) {
  const int fd = ::open(path.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    return false;
  ::close(fd);
  return true;
}

wxString KeyPath(const wxString& group, const wxString& key) { return group + "/" + key; }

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
    if (CreateEmptyFile(path)) {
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
  } else if (ReadWholeFile(path, bytes)) {
    store = StoreFromBytes(bytes, path);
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
  const wxString& path = isVolatile ? volatilePath_ : configPath_;
  std::unique_ptr<wxFileConfig>& store = isVolatile ? volatileConfig_ : config_;
  if (!path.empty() && wxFileName::Exists(path, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_ANY)) {
    // The outdated file is kept beside the new one rather than deleted.
    const wxString backup = path + ".old";
    if (::rename(path.utf8_str(), backup.utf8_str()) == 0) {
      QM_LOG << "Outdated config file kept as " << backup << std::endl;
      CreateEmptyFile(path);
    } else {
      QM_LOG << "Unable to keep outdated config file " << path << " as " << backup
             << "; it is left unchanged and not rewritten." << std::endl;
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
  wxMemoryOutputStream out;
  if (!store->Save(out, wxConvUTF8))
    return false;
  std::string bytes(out.GetLength(), '\0');
  if (!bytes.empty())
    out.CopyTo(&bytes[0], bytes.size());
  if (!ReplaceFileContent(path, bytes)) {
    QM_LOG << "Unable to write config file " << path << " (" << wxString(strerror(errno))
           << "); the previous file is unchanged." << std::endl;
    return false;
  }
  return true;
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

void qmConfig::FixUpConfig() {
  // Lists saved when there were ten web searches get the two added since.
  if (webSearchUrls.size() == 10) {
    const qmSettingRow* row = qmFindSettingRow("Web Search", "887");
    wxArrayString defaults;
    if (row)
      FromString(defaults, qmSettingStoredDefault(row->kind, row->defaultValue), wxString(), wxString());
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
