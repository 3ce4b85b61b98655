/*
 * Keeps the program's settings in two text files, a main one and a volatile one, and works out the
 * folders the program uses. SetupPaths has to run before the first Instance call, because the
 * constructor opens the files at the paths it sets. The constructor parses both files into
 * wxFileConfig stores and copies the settings into members; Flush and the destructor copy the
 * members back and write the files. A file that could not be read or set aside is flagged and not
 * written again by that instance. Paths and the list of temporary folders are static, so they
 * outlive the instance.
 */
#include "twConfig.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include "Folders.h"
#include "SimpleLogger.h"
#include "korConfigStore.h"
#include "korHelpers.h"

twConfig* twConfig::instance_ = nullptr;
wxString twConfig::configPath_;
wxString twConfig::volatilePath_;
wxString twConfig::binDir_;
wxString twConfig::shareDir_;
wxString twConfig::commonConfigDir_;
wxString twConfig::sessionId_;
wxString twConfig::tempDir_;
std::vector<wxString> twConfig::createdTempDirs_;

// Each row of twSettingsRows.inc names its file and use by suffix, which the TW_SETTING macros
// below paste onto these prefixes. A row marked LOAD is read at start but not saved.
#define TW_FILE_MAIN false
#define TW_FILE_VOLATILE true
#define TW_USE_BOTH true
#define TW_USE_LOAD false

namespace {

const char kVersionGroup[] = "Settings";
const char kVersionKey[] = "Config Version";
// The versions are compared for inequality only. Changing either value makes existing files of
// that kind be set aside on the next start, and their settings begin again from the defaults.
const char kMainVersion[] = "5";
const char kVolatileVersion[] = "6";
const int kSessionDirAttempts = 16;

wxString WithSeparator(const wxString& path, bool withSeparator) {
  return withSeparator ? path + "/" : path;
}

// Unescapes a name as the file format writes it: a backslash keeps the next character. Trailing
// white space that was not escaped is dropped; `escapedTail` tells whether the name ends in an
// escaped blank.
wxString UnescapeName(const wxString& raw, bool* escapedTail) {
  wxString name;
  size_t keep = 0;  // length of the name up to its last escaped or non-blank character
  for (size_t i = 0; i < raw.length(); ++i) {
    wxUniChar c = raw[i];
    bool escaped = false;
    // A backslash at the very end has nothing to escape and stays in the name.
    if (c == '\\' && i + 1 < raw.length()) {
      c = raw[++i];
      escaped = true;
    }
    name += c;
    if (escaped || !(c == ' ' || c == '\t')) {
      keep = name.length();
      // Updated at every kept character, so the last one decides. A raw name "a", backslash,
      // blank, blank gives "a " and true; "a b" with two plain blanks after it gives "a b" and
      // false.
      if (escapedTail) *escapedTail = escaped && (c == ' ' || c == '\t');
    }
  }
  name.Truncate(keep);
  return name;
}

// The file format drops a trailing blank of an entry name when it reads the file back, although
// it writes the blank escaped. Entries whose stored name ends in an escaped blank get their full
// name back after parsing; the entries that follow them in their group are written again after
// them, so that the group keeps its order.
void RestoreTrailingBlanks(wxFileConfig& store, const wxString& text) {
  struct Group {
    std::vector<std::pair<wxString, bool>> entries;  // full name, ends in an escaped blank
    bool fixed = false;
  };
  // The map finds a group that appears again later in the text; `order` remembers first
  // appearance, so the groups are repaired in file order.
  std::map<wxString, Group> groups;
  std::vector<wxString> order;
  wxString group;
  size_t start = 0;
  while (start < text.length()) {
    size_t end = text.find('\n', start);
    if (end == wxString::npos) end = text.length();
    wxString line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.Last() == '\r') line.RemoveLast();
    line.Trim(false);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      // The scan steps over a backslash together with the character after it, so an escaped "]"
      // does not end the group name. The search for "=" below works the same way.
      size_t close = 1;
      while (close < line.length() && line[close] != ']') close += line[close] == '\\' ? 2 : 1;
      group = UnescapeName(line.substr(1, close - 1), nullptr);
      continue;
    }
    size_t eq = 0;
    while (eq < line.length() && line[eq] != '=') eq += line[eq] == '\\' ? 2 : 1;
    bool escapedTail = false;
    const wxString name = UnescapeName(line.substr(0, eq), &escapedTail);
    Group& entry = groups[group];
    if (entry.entries.empty() && !entry.fixed) order.push_back(group);
    entry.entries.push_back({name, escapedTail});
    entry.fixed = entry.fixed || escapedTail;
  }
  for (const wxString& path : order) {
    const Group& entry = groups[path];
    if (!entry.fixed) continue;
    std::set<wxString> plain;
    for (const auto& e : entry.entries)
      if (!e.second) plain.insert(e.first);
    store.SetPath("/" + path);
    // Rewriting starts at the first renamed entry. With entries "a", "b " and "c" the parsed group
    // holds "a", "b", "c"; "b" is removed and added as "b ", then "c" is removed and added again,
    // which restores the order.
    bool moving = false;
    for (const auto& e : entry.entries) {
      wxString parsed = e.first;
      if (e.second) {
        parsed.Trim(true);
        if (plain.count(parsed)) continue;  // a separate entry holds the trimmed name
      }
      moving = moving || e.second;
      if (!moving || !store.HasEntry(parsed)) continue;
      wxString value;
      store.Read(parsed, &value);
      // False keeps the group even when this was its only entry; otherwise the current path would
      // vanish before the write below.
      store.DeleteEntry(parsed, false);
      store.Write(e.first, value);
    }
  }
  // The other methods address entries as "group/key" relative to the current path, so the store
  // must be left at its root.
  store.SetPath("/");
}

std::unique_ptr<wxFileConfig> StoreFromBytes(const std::string& bytes, const wxString& path) {
  return kor::StoreFromBytes(bytes, path, [&bytes](wxFileConfig& store) {
    if (!bytes.empty()) RestoreTrailingBlanks(store, kor::DecodeSettingsText(bytes));
  });
}

// Removes `name` inside the open folder `dirFd` with everything in it; links are removed, never
// followed.
bool RemoveTreeAt(int dirFd, const char* name) {
  // This call removes files and links but fails on a folder, which then goes through the steps
  // below. O_NOFOLLOW makes the open fail should the name be a link by then.
  if (::unlinkat(dirFd, name, 0) == 0) return true;
  const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    // After a successful fdopendir the stream owns the descriptor and closedir releases it; only
    // this failure path closes it directly.
    return false;
  }
  bool ok = true;
  while (dirent* entry = ::readdir(dir)) {
    // Without this test the recursion would go into the folder itself and its parent.
    if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
    // A failure does not stop the loop, so as much as possible is removed, but the result stays
    // false.
    if (!RemoveTreeAt(::dirfd(dir), entry->d_name)) ok = false;
  }
  ::closedir(dir);
  return ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 && ok;
}

}  // namespace

twConfig* twConfig::Instance() {
  if (!instance_) instance_ = new twConfig();
  return instance_;
}

void twConfig::Cleanup() {
  twConfig* config = instance_;
  // Cleared before the delete, so the object cannot be reached through instance_ while its
  // destructor saves. A later Instance call builds a new object from the files.
  instance_ = nullptr;
  delete config;
}

void twConfig::SetupPaths(const wxString& executablePath, const wxString& configLocation) {
  const wxString dataDir = platform::UserDataDir(platform::kCompareProduct);
  if (!wxFileName::DirExists(dataDir)) platform::MakePrivateDirs(dataDir);
  wxString mainFile = dataDir + "/twx.conf";
  if (!configLocation.empty()) {
    // Only the folder part of configLocation counts: "/opt/a/my.ini" looks for "/opt/a/twx.conf",
    // and so does "/opt/a/". If there is no such file, the one in the user's data folder is used.
    const wxString candidate = wxFileName(configLocation).GetPath() + "/twx.conf";
    if (wxFileName::FileExists(candidate)) mainFile = candidate;
  }
  configPath_ = mainFile;
  volatilePath_ = configPath_.empty() ? wxString() : configPath_ + "_vol";

  binDir_ = kor::GetAppPath(false);
  // Fallback when GetAppPath gives nothing: the folder of the executable, after following one
  // link.
  if (binDir_.empty() && !executablePath.empty()) {
    wxFileName exe(executablePath);
    exe.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    if (exe.Exists(wxFILE_EXISTS_SYMLINK)) {
      char target[1024];
      // readlink writes no terminating zero, so one byte of the buffer is held back for it.
      const ssize_t n = ::readlink(exe.GetFullPath().fn_str(), target, sizeof target - 1);
      if (n > 0) {
        target[n] = '\0';
        wxFileName linked(wxString(target, *wxConvFileName));
        // A relative link target counts from the link's folder, not the working folder:
        // "/usr/bin/twx" pointing to "../lib/app/twx" gives "/usr/lib/app/twx".
        linked.MakeAbsolute(exe.GetPath());
        exe = linked;
      }
    }
    wxFileName dir = wxFileName::DirName(exe.GetPath());
    dir.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    binDir_ = dir.GetPath();
  }
  shareDir_ = platform::SharedResourcesDir(platform::kCompareProduct);

  commonConfigDir_ = platform::CommonDir();
  if (!wxFileName::DirExists(commonConfigDir_) && !platform::MakePrivateDirs(commonConfigDir_))
    SimpleLogger(__FILE__, __LINE__, true)("Unable to create common configuration path.");
}

// The folder's name doubles as the session id. Each failed attempt draws a new id; when all of
// them fail the result is empty, and so is tempDir_.
wxString twConfig::CreateSessionTempDir() {
  const wxString base = wxFileName::GetTempDir();
  if (!wxFileName::DirExists(base)) platform::MakePrivateDirs(base);
  for (int attempt = 0; attempt < kSessionDirAttempts; ++attempt) {
    const wxString id = kor::GenerateUUID();
    const wxString path = base + "/" + id;
    // An exclusive create: a folder that is already there (someone else's) is never taken.
    if (::mkdir(path.fn_str(), 0700) != 0) continue;
    // A folder that was made but cannot be used by this process, for example because the umask
    // took owner rights away, is removed and another one tried.
    if (::access(path.fn_str(), R_OK | W_OK | X_OK) != 0) {
      ::rmdir(path.fn_str());
      continue;
    }
    sessionId_ = id;
    createdTempDirs_.push_back(path);
    return path;
  }
  SimpleLogger(__FILE__, __LINE__, true)
      << "Unable to create the session's temporary folder in " << base << ": "
      << wxString(std::strerror(errno)) << std::endl;
  return wxString();
}

// The destructor does not remove these folders, so this has to be called separately. It covers the
// folders of every instance made in this run.
bool twConfig::RemoveSessionTempDir() {
  std::vector<wxString> left;
  for (const wxString& path : createdTempDirs_) {
    // A folder that is already gone leaves errno at ENOENT and counts as removed.
    if (!RemoveTreeAt(AT_FDCWD, path.fn_str()) && errno != ENOENT) {
      SimpleLogger(__FILE__, __LINE__, true)
          << "Unable to remove the session's temporary folder " << path << ": "
          << wxString(std::strerror(errno)) << std::endl;
      left.push_back(path);
    }
  }
  // Folders that could not be removed stay listed, so another call tries them again.
  createdTempDirs_.swap(left);
  return createdTempDirs_.empty();
}

wxString twConfig::TempPath(bool withSeparator) { return WithSeparator(tempDir_, withSeparator); }
wxString twConfig::BinPath(bool withSeparator) { return WithSeparator(binDir_, withSeparator); }
wxString twConfig::SharePath(bool withSeparator) {
  return WithSeparator(shareDir_, withSeparator);
}
wxString twConfig::CommonConfigPath(bool withSeparator) {
  return WithSeparator(commonConfigDir_, withSeparator);
}
wxString twConfig::ConfigPath(bool withSeparator) {
  return WithSeparator(wxFileName(configPath_).GetPath(), withSeparator);
}

twConfig::twConfig() {
  // Both stores must be open before LoadFromConfig, since the setting rows draw on either file.
  OpenFile(false);
  OpenFile(true);
  LoadFromConfig();
  tempDir_ = CreateSessionTempDir();
  // Code that asks wxWidgets for the global config now gets the volatile store. This object still
  // owns it.
  wxConfigBase::Set(volatileConfig_.get());
}

twConfig::~twConfig() {
  // The members go into the stores first, because WriteFile writes only what the stores hold.
  SaveToConfig();
  if (!configPath_.empty()) {
    const wxString dir = wxFileName(configPath_).GetPath();
    if (!wxFileName::DirExists(dir)) platform::MakePrivateDirs(dir);
  }
  WriteFile(false);
  WriteFile(true);
  // The global pointer must not outlive the store freed below. It is cleared only if it still
  // points there, so a config set by other code stays in place.
  if (wxConfigBase::Get(false) == volatileConfig_.get()) wxConfigBase::Set(nullptr);
  config_.reset();
  volatileConfig_.reset();
}

wxFileConfig* twConfig::Store(bool isVolatile) const {
  return isVolatile ? volatileConfig_.get() : config_.get();
}

void twConfig::OpenFile(bool isVolatile) {
  const wxString& path = isVolatile ? volatilePath_ : configPath_;
  std::unique_ptr<wxFileConfig>& store = isVolatile ? volatileConfig_ : config_;
  if (path.empty()) {
    store = std::make_unique<wxFileConfig>(isVolatile ? "twx_vol" : "twx", "KOR", wxEmptyString,
                                           wxEmptyString,
                                           wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE,
                                           wxConvAuto());
    // Values are read back as written: a "$HOME" inside a setting stays that text.
    store->SetExpandEnvVars(false);
    return;
  }
  // The symlink flag tests the link itself, so a link with a missing target counts as present and
  // no empty file is created for it.
  if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_SYMLINK)) {
    kor::CreateEmptyFile(path);
    newConfigFile_ = true;
    (isVolatile ? volatileFileCreated_ : mainFileCreated_) = true;
  }
  std::string bytes;
  // A failed read matters only if the file exists. The flag then keeps WriteFile from replacing
  // content that was never loaded; a file that has vanished simply starts empty and can be
  // written.
  if (!kor::ReadWholeFile(path, bytes) && wxFileName::Exists(path, wxFILE_EXISTS_ANY)) {
    SimpleLogger(__FILE__, __LINE__, true)
        << "Unable to read config file " << path << " (" << wxString(std::strerror(errno))
        << "); defaults are used and the file is left unchanged." << std::endl;
    (isVolatile ? volatileUnreadable_ : mainUnreadable_) = true;
    bytes.clear();
  }
  store = StoreFromBytes(bytes, path);
  // A run that changes nothing saves the bytes it read: its exit then leaves the file as it is.
  kor::StoreFileMark& mark = isVolatile ? volatileWritten_ : mainWritten_;
  mark.valid = false;
  if (!(isVolatile ? volatileUnreadable_ : mainUnreadable_)) kor::MarkStoreFile(mark, path, bytes);
  // An absent version reads as "0", so a new, empty file also passes through UpgradeConfig, which
  // then only stamps it. The store must be assigned before this call, as GetString reads from it.
  if (GetString(kVersionGroup, kVersionKey, "0", isVolatile) !=
      (isVolatile ? kVolatileVersion : kMainVersion))
    UpgradeConfig(isVolatile);
}

void twConfig::UpgradeConfig(bool isVolatile) {
  const wxString& path = isVolatile ? volatilePath_ : configPath_;
  std::unique_ptr<wxFileConfig>& store = isVolatile ? volatileConfig_ : config_;
  bool& unreadable = isVolatile ? volatileUnreadable_ : mainUnreadable_;
  struct stat st {};
  // Only a readable file with content is set aside; an empty one has nothing to keep.
  if (!path.empty() && !unreadable && ::stat(path.fn_str(), &st) == 0 && st.st_size > 0) {
    // The outdated file is kept beside the new one rather than deleted, under a name of its own.
    wxString backup;
    if (kor::KeepAside(path, backup)) {
      SimpleLogger(__FILE__, __LINE__, true)
          << "Outdated config file kept as " << backup << std::endl;
      kor::CreateEmptyFile(path);
    } else {
      SimpleLogger(__FILE__, __LINE__, true)
          << "Unable to keep outdated config file " << path << " beside it (" << wxString(std::strerror(errno))
          << "); it is left unchanged and not rewritten." << std::endl;
      // The flag now also means "do not write": the old file stays as it is, and this run's
      // settings remain in memory.
      unreadable = true;
    }
  }
  // No old setting is carried over, so LoadFromConfig finds just the version entry in this store.
  // The mark is dropped because it described the old file's bytes.
  store = StoreFromBytes(std::string(), path);
  (isVolatile ? volatileWritten_ : mainWritten_).valid = false;
  WriteString(kVersionGroup, kVersionKey, isVolatile ? kVolatileVersion : kMainVersion,
              isVolatile);
}

// False also covers a store without a path and a file flagged as unreadable, so Flush reports
// failure in those cases too.
bool twConfig::WriteFile(bool isVolatile) {
  wxFileConfig* store = Store(isVolatile);
  const wxString& path = isVolatile ? volatilePath_ : configPath_;
  if (!store || path.empty() || (isVolatile ? volatileUnreadable_ : mainUnreadable_))
    return false;
  return kor::WriteStoreFile(*store, path, isVolatile ? &volatileWritten_ : &mainWritten_);
}

bool twConfig::Flush() {
  SaveToConfig();
  // The two results are kept separately so that the volatile file is written even when the main
  // one fails.
  const bool mainOk = WriteFile(false);
  const bool volatileOk = WriteFile(true);
  return mainOk && volatileOk;
}

// `found` tells a stored value that equals the default from an absent entry.
wxString twConfig::GetString(const wxString& group, const wxString& key,
                             const wxString& defaultText, bool isVolatile, bool* found) const {
  if (found) *found = false;
  wxFileConfig* store = Store(isVolatile);
  if (!store) return defaultText;
  wxString value;
  if (!store->Read(group + "/" + key, &value, defaultText)) return defaultText;
  if (found) *found = true;
  return value;
}

bool twConfig::HasEntry(const wxString& group, const wxString& key, bool isVolatile) const {
  wxFileConfig* store = Store(isVolatile);
  return store && store->HasEntry(group + "/" + key);
}

bool twConfig::WriteString(const wxString& group, const wxString& key, const wxString& value,
                           bool isVolatile) {
  wxFileConfig* store = Store(isVolatile);
  // This changes the store in memory; the file follows at the next Flush or in the destructor.
  return store && store->Write(group + "/" + key, value);
}

bool twConfig::DeleteString(const wxString& group, const wxString& key, bool isVolatile) {
  wxFileConfig* store = Store(isVolatile);
  // True also removes the group once its last entry is gone.
  return store && store->DeleteEntry(group + "/" + key, true);
}

// Names are added to `keys` without clearing it, and a missing group adds none.
void twConfig::GetGroupKeys(const wxString& group, std::vector<wxString>& keys,
                            bool isVolatile) {
  wxFileConfig* store = Store(isVolatile);
  if (!store) return;
  const wxString previous = store->GetPath();
  // Tested first because SetPath would create a missing group, and a mere query would then change
  // the store.
  if (store->HasGroup("/" + group)) {
    store->SetPath("/" + group);
    wxString name;
    long cookie = 0;
    for (bool more = store->GetFirstEntry(name, cookie); more;
         more = store->GetNextEntry(name, cookie))
      keys.push_back(name);
  }
  // Restored because the other methods use paths relative to the current one.
  store->SetPath(previous);
}

// One fixed stored text is replaced by "DejaVu Serif"; other face names are returned unchanged.
wxString twConfig::PSFontFaceNew() const {
  return printPSFontFace_ == "{3071B352-9A9B-46B4-8BEF-4B4A3AD511AA}" ? wxString("DejaVu Serif")
                                                                        : printPSFontFace_;
}

// A negative stored family means none was chosen and gives 70; 0 and above pass through.
int twConfig::PSFontFamilyNew() const { return printPSFontFamily_ < 0 ? 70 : printPSFontFamily_; }

void twConfig::LoadFromConfig() {
// The included rows expand into one LoadSetting call each. Loading and saving share the same rows,
// so a setting added there is handled by both, and the #undef frees the macro name for
// SaveToConfig.
#define TW_SETTING(type, member, group, key, def, hint, file, use) \
  LoadSetting(member, group, key, def, hint, wxString(), TW_FILE_##file);
#include "twSettingsRows.inc"
#undef TW_SETTING
}

void twConfig::SaveToConfig() {
#define TW_SETTING(type, member, group, key, def, hint, file, use) \
  if (TW_USE_##use) SaveSetting(member, group, key, def, hint, wxString(), TW_FILE_##file);
#include "twSettingsRows.inc"
#undef TW_SETTING
}
